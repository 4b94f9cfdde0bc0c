#pragma once

#include <memory>

#include "BASICFORM.h"
#include "DocumentCodes.h"

class QLineEdit;
class TfrmNumpad;

namespace Ui {
class TformEditDiscount;
}

// "İndirim Girişi": the new value of a discount already on the receipt,
// checked against its kind.
class TformEditDiscount : public TfmBasicForm
{
    Q_OBJECT

public:
    explicit TformEditDiscount(QWidget *parent = nullptr);
    ~TformEditDiscount() override;

    // On OK the edited value in `fltIndirim` and true; otherwise the value
    // stays and false.
    static bool IndirimDuzenleme(double &fltIndirim, double fltSatisTutari,
                                 TIndirimTipleri iIndirimTipi);

    void FormShow() override;

    double prv_fltIndirim = 0;
    double prv_fltSatisTutari = 0;
    TIndirimTipleri prv_iIndirimTipi = itYok;

    QLineEdit *currEdtTutar = nullptr;
    TfrmNumpad *frmNumpad1 = nullptr;

    void lblButtons_TamamClick();
    void lblButtons_VazgecClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<Ui::TformEditDiscount> ui;
};
