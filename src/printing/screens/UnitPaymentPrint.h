#pragma once

#include <memory>

#include "SelectionForm.h"

class QLineEdit;
class TfrmKeyboard;

namespace Ui {
class TformPaymentPrint;
}

// "Tahsilat Yazdır": one completed sales or return document, found by today's
// receipt number, its barcode, its document number or its invoice number,
// and its collection receipt printed again; "Son Tahsilatlar" lists the
// payments of a period.
class TformPaymentPrint : public TSecimFormu
{
    Q_OBJECT
public:
    explicit TformPaymentPrint(QWidget *parent = nullptr);
    ~TformPaymentPrint() override;

    // Shows the screen modally and frees it; true.
    static bool TahsilatYazdir();

    void FormShow() override;
    void lblButtons_TamamClick();
    void lblButtons_SonTahsilatlarClick();

    QLineEdit *edtSonFisNo = nullptr;
    QLineEdit *edtFisNo = nullptr;
    QLineEdit *edtFisBarkodu = nullptr;
    QLineEdit *edtBelgeNo = nullptr; // DOCNO
    QLineEdit *edtSonBelgeNo = nullptr;
    QLineEdit *edtFaturaNo = nullptr; // RECEIPTNR
    TfrmKeyboard *frmKeyboard1 = nullptr;

private:
    std::unique_ptr<Ui::TformPaymentPrint> ui;
};
