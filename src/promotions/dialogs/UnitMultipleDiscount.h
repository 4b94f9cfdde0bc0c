#pragma once

#include <memory>

#include "BASICFORM.h"

class QLineEdit;
class TfrmNumpad;

namespace Ui {
class TformMultipleDiscount;
}

// "Çoklu İskonto Oran Girişi": up to five successive rates made one equivalent
// rate (10 and 10 give 19). The limits apply where the result is confirmed.
class TformMultipleDiscount : public TfmBasicForm
{
    Q_OBJECT

public:
    explicit TformMultipleDiscount(QWidget *parent = nullptr);
    ~TformMultipleDiscount() override;

    // The equivalent rate; 0 when the cashier leaves with "Vazgeç".
    static void IndirimGirisi(double &fltIndirimOrani);

    // 100 less what the rates above 0 leave of 100, one after the other.
    static double EsdegerOran(const QList<double> &oranlar);

    double prv_fltHesaplananIndirimOrani = 0;
    QLineEdit *edtEntrance = nullptr;
    QLineEdit *edtEntrance2 = nullptr;
    QLineEdit *edtEntrance3 = nullptr;
    QLineEdit *edtEntrance4 = nullptr;
    QLineEdit *edtEntrance5 = nullptr;
    TfrmNumpad *frmNumpad1 = nullptr;

    void lblMenu_MlzYuzdeIndirimClick();
    void lblMenu_VazgecClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<Ui::TformMultipleDiscount> ui;
};
