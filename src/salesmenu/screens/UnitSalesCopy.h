#pragma once

#include <memory>

#include "SelectionForm.h"
#include "memdata/MemTable.h"

namespace Ui {
class TformSalesCopy;
}

class GridView;
class QLineEdit;

// "Satış Kopyala": the completed sales of the last 30 days to copy one from.
class TformSalesCopy : public TSecimFormu
{
    Q_OBJECT
public:
    explicit TformSalesCopy(QWidget *parent = nullptr);
    ~TformSalesCopy() override;

    // True with the chosen sale's LOGICALREF; 0 otherwise.
    static bool fnSatisiKopyala(int &iFisReferansi);

    int iFisReferansi = 0;
    bool boolClearingInputs = false;
    MemTable ADQueryList;
    GridView *cxGrid1 = nullptr;
    QLineEdit *edtMusteriKodu = nullptr;
    QLineEdit *edtMusteriAdi = nullptr;
    QLineEdit *edtMusteriSoyadi = nullptr;
    QLineEdit *edtFisBarkodu = nullptr;
    QLineEdit *edtBelgeNoSablon = nullptr;
    QLineEdit *edtBelgeNo = nullptr;

    void FormShow() override;
    void lblButtons_TamamClick();
    void lblButtons_TemizleClick();
    void FiltreyiYenile();

private:
    std::unique_ptr<Ui::TformSalesCopy> ui;
};
