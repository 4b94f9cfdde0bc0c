#pragma once

#include <memory>

#include "SelectionForm.h"
#include "db/Query.h"

namespace Ui {
class TformRefundSpecodeList;
}

class GridView;
class QLineEdit;

// "Hareket Özelkod": the movement special code (`BV_CARDS` `TYPE_` 1) that a
// return or a sale carries.
class TformRefundSpecodeList : public TSecimFormu
{
    Q_OBJECT
public:
    explicit TformRefundSpecodeList(QWidget *parent = nullptr);
    ~TformRefundSpecodeList() override;

    // True when a code was chosen; the three results are always written.
    static bool IadeOzelkodGetir(int &iOzelkodReferansi, QString &strOzelkodu,
                                 QString &strOzelkodAciklamasi);

    int iOzelkodReferansi = 0;
    QString strOzelkodu;
    QString strOzelkodAciklamasi;
    QLineEdit *edtOzelKodu = nullptr;
    QLineEdit *edtOzelkodAciklamasi = nullptr;
    GridView *grdOzelkod = nullptr;
    MemTable dxMemOzelkod;

    void FormShow() override;
    void lblButtons_TamamClick();
    void lblButtons_TemizleClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Filtrele();
    bool m_temizleniyor = false;
    std::unique_ptr<Ui::TformRefundSpecodeList> ui;
};
