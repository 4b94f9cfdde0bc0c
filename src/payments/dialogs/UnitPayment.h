#pragma once

#include <memory>

#include "PaymentWidgets.h"

namespace Ui {
class TformPayment;
}

// "Ödeme" of the sub-total key: what the customer hands over, and the change.
class TformPayment : public TOdemeDiyalogu
{
    Q_OBJECT
public:
    explicit TformPayment(QWidget *parent = nullptr);
    ~TformPayment() override;

    // Paid and change are given back in every case (0 when unreadable).
    static bool AraToplamGiris(double fltTutar, double &fltOdenen, double &fltParaUstu);

    double TOTAL = 0;
    TTutarKutusu *dbFltEdtTotal = nullptr;
    TTutarKutusu *dbFltEdtPaidTotal = nullptr;
    TTutarKutusu *dbFltEdtPaybackTotal = nullptr;

    void FormShow() override;
    void lblButtons_TamamClick() override;

private:
    void OdenenDegisti();
    std::unique_ptr<Ui::TformPayment> ui;
};
