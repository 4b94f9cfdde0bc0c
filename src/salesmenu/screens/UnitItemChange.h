#pragma once

#include <memory>

#include "ItemExchange.h"
#include "SelectionForm.h"

namespace Ui {
class TformItemChange;
}

class GridView;
class QComboBox;
class QLineEdit;
class QPushButton;

// "Ürün Değiştirme": goods taken back on one side, goods sold on the other, of
// equal value; the screen over TUrunDegisimi.
class TformItemChange : public TSecimFormu
{
    Q_OBJECT
public:
    explicit TformItemChange(QWidget *parent = nullptr);
    ~TformItemChange() override;

    // Opens the exchange maximized and modally; what it saves is in the store.
    static void UrunDegisim();

    TUrunDegisimi &Degisim() { return *m_degisim; }

    QLineEdit *edtIadeBarkod = nullptr;
    QLineEdit *edtSatisBarkod = nullptr;
    QLineEdit *edtCustName = nullptr;
    QLineEdit *edtCustCardNo = nullptr;
    QLineEdit *edtIadeToplam = nullptr;
    QLineEdit *edtSatisToplam = nullptr;
    QPushButton *btnMusteriBrowser = nullptr;
    QPushButton *btnMusteriKartNo = nullptr;
    QComboBox *imgCmbStatus = nullptr;
    GridView *cxGrid1 = nullptr; // the sale side
    GridView *cxGrid2 = nullptr; // the return side

    void FormShow() override;
    void FormClose() override;
    void edtIadeBarkodKeyDown();
    void edtSatisBarkodKeyDown();
    void btnMusteriBrowserClick();
    void btnMusteriKartNoClick();
    void lblButtons_TamamClick();
    void lblButtons_VazgecClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BarkodGirildi(TDegisimTarafi taraf);
    void MusteriyiGoster();
    void ToplamlariGoster();
    QLineEdit *BarkodAlani(TDegisimTarafi taraf) const;

    std::unique_ptr<Ui::TformItemChange> ui;
    std::unique_ptr<TUrunDegisimi> m_degisim;
    bool m_kaydedildi = false;
};
