#pragma once

#include "PaymentServices.h"
#include <memory>

#include "PaymentWidgets.h"

namespace Ui {
class TformGiftChequePayment;
}

class LabelButton;

// "Hediye Çeki ile Ödeme": one gift cheque pays what the head office allows of it.
class TformGiftChequePayment : public TOdemeDiyalogu
{
    Q_OBJECT
public:
    explicit TformGiftChequePayment(QWidget *parent = nullptr);
    ~TformGiftChequePayment() override;

    // The out-arguments are written only when a cheque was accepted.
    static bool HediyeCekileOdeme(double fltTutar, bool boolTaksitliSatisEkrani, double &fltOdenen,
                                  double fltKalan, QString &strCekNo);

    double fltToplam = 0;
    double fltOdenen = 0;
    double fltKalan = 0;
    bool boolTaksitliSatisEkrani = false;
    TTutarKutusu *currEdtToplam = nullptr;
    TTutarKutusu *currEdtOdenen = nullptr;
    TTutarKutusu *currEdtKalan = nullptr;
    QLineEdit *edtHediyeCekNo = nullptr;
    TTutarKutusu *currEdtTutar = nullptr;
    LabelButton *lblOperation_HediyeCekiGetir = nullptr;

    void FormShow() override;
    void lblButtons_TamamClick() override {}
    void HediyeCekiniKontrolEt();
    void HediyeCekiOdemesiniOnayla();

    // The cheque's limit on what it may pay of this sale; false with the cashier
    // told when the sale holds lines the cheque may not pay for.
    static bool HarcamaSiniriniBul(const THediyeCekiBilgisi &cek, double &sinir);

private:
    std::unique_ptr<Ui::TformGiftChequePayment> ui;
};
