#pragma once

#include <memory>

#include "SelectionForm.h"
#include "memdata/MemTable.h"

namespace Ui {
class TformSearchFicheForQuickReturn;
}

class GridView;
class QDateEdit;
class QLineEdit;
class QPushButton;
class TSolarDatePicker;

// The receipt search of the quick return: the completed sales of the head-office
// copy, filtered by till, fiscal register, receipt number, Z number, customer
// card and days; the chosen sale's receipt barcode goes back to the caller.
class TformSearchFicheForQuickReturn : public TSecimFormu
{
    Q_OBJECT
public:
    explicit TformSearchFicheForQuickReturn(QWidget *parent = nullptr);
    ~TformSearchFicheForQuickReturn() override;

    // Shows the search; the chosen sale's FICHEBARCODE, empty when the cashier
    // closed it without choosing.
    static void FisListesi(QString &strFisBarkodu);

    QString prv_strFisBarkodu;
    bool boolClearingInputs = false;
    MemTable ADQueryList;
    GridView *cxGrid1 = nullptr;
    QLineEdit *edtKasaKodu = nullptr;
    QLineEdit *edtSicilNo = nullptr;
    QLineEdit *edtFisNo = nullptr;
    QLineEdit *edtZno = nullptr;
    QLineEdit *edtMusteriKodu = nullptr;
    QPushButton *btnMusteriBrowser = nullptr;
    QDateEdit *dtIlkTarih = nullptr;
    QDateEdit *dtSonTarih = nullptr;
    TSolarDatePicker *dtSolarIlkTarih = nullptr;
    TSolarDatePicker *dtSolarSonTarih = nullptr;

    void FormShow() override;
    void lblButtons_TamamClick(); // "Listele"
    void lblButtons_TemizleClick();
    void btnMusteriBrowserClick();
    // The "Seç" of a row of the list.
    void Sec(int satir);

private:
    std::unique_ptr<Ui::TformSearchFicheForQuickReturn> ui;
};
