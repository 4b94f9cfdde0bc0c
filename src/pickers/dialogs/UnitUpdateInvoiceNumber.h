#pragma once

#include <memory>

#include "CustomerSearch.h"
#include "SelectionForm.h"

namespace Ui {
class TformUpdateInvoiceNumber;
}

class QLabel;
class QLineEdit;

// Corrects the next series and number the till gives to a document of one
// type and kind (the counters of BV_PARAMETERS).
class TformUpdateInvoiceNumber : public TSecimFormu
{
    Q_OBJECT
public:
    explicit TformUpdateInvoiceNumber(QWidget *parent = nullptr);
    ~TformUpdateInvoiceNumber() override;

    static void FaturaNoDuzelt(int belgeTipi, int evrakTipi, int musteriKartReferansi);

    quint8 FBelgeTipi = 0;
    quint8 FEvrakTipi = 0;
    int iMusteriKartReferansi = 0;
    QLabel *lblSonFaturaSeriNo = nullptr;
    QLineEdit *edtFaturaSeri = nullptr;
    QLineEdit *edtFaturaNo = nullptr;

    void FormShow() override;
    void lblButtons_TamamClick();

private:
    std::unique_ptr<Ui::TformUpdateInvoiceNumber> ui;
};
