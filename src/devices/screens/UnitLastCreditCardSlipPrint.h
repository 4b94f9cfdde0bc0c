#pragma once

#include <memory>

#include "BASICFORM.h"
#include "memdata/MemTable.h"

class GridView;
class QLineEdit;

namespace Ui {
class TformLastCreditCardSlipPrint;
}

// "Son Fişi Yazdır": the latest 50 card payments of the bank terminal's
// payment key that carry a reference number; the slip of the chosen or typed
// reference number prints again from its stored slip detail.
class TformLastCreditCardSlipPrint : public TfmBasicForm
{
    Q_OBJECT

public:
    explicit TformLastCreditCardSlipPrint(QWidget *parent = nullptr);
    ~TformLastCreditCardSlipPrint() override;

    // Shows the screen modally and frees it; true.
    static bool SonKrediKartiSlipYazdir();

    // The reference number of a slip detail: the text after "RefNo=" up to
    // the first ";" of the slip (which begins with "RefNo="); empty without.
    static QString SlipReferansNo(const QString &slipDetay);

    void FormShow() override;
    void lblButtons_TamamClick();
    void lblButtons_SecClick();

    MemTable qrySlipler; // LOGICALREF, STFICHEREF, DATE_, TOTAL, SLIPDTL, REFNO
    GridView *grdSlipler = nullptr;
    QLineEdit *edtReferansNo = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Listele();

    std::unique_ptr<Ui::TformLastCreditCardSlipPrint> ui;
};
