#pragma once

#include <memory>

#include "PriceCheck.h"
#include "SelectionForm.h"
#include "memdata/MemTable.h"

namespace Ui {
class TformPriceCheck;
}

class GridView;
class QComboBox;

// "Fiyat Gör": what an item costs, in every currency and price type, without
// touching the receipt.
class TformPriceCheck : public TSecimFormu
{
    Q_OBJECT
public:
    explicit TformPriceCheck(QWidget *parent = nullptr);
    ~TformPriceCheck() override;

    static void FiyatGor();

    double fltSatisFiyati = 0;
    int prv_iFiyatNo = 0;
    bool prv_boolHesapla = true;
    MemTable dxMemDovizGrid;
    QLineEdit *edtBarkod = nullptr;
    QLineEdit *edtMalzemeKodu = nullptr;
    QLineEdit *edtMalzemeAciklamasi = nullptr;
    QLineEdit *edtBirimKodu = nullptr;
    QComboBox *imgCmbFiyatTipi = nullptr;
    GridView *grdDoviz = nullptr;
    TFiyatSorgusu &Sorgu() { return *m_sorgu; }

    void FormShow() override;
    // Enter in the barcode field.
    void BarkodOkut();
    void btnMusteriBrowserClick();
    void FiyatTipiDegisti(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Temizle();
    void Goster(const TFiyatSorgusu::TSonuc &s);
    void BarkodaOdaklan();
    std::unique_ptr<TFiyatSorgusu> m_sorgu;
    std::unique_ptr<Ui::TformPriceCheck> ui;
};
