#pragma once

#include "PartialPayment.h"
#include <memory>

#include "PaymentWidgets.h"

namespace Ui {
class TformCheckPayment;
}

class QDateEdit;
class TSolarDatePicker;

// "Çek ile Ödeme": one customer cheque, its amount and its particulars.
class TformCheckPayment : public TOdemeDiyalogu
{
    Q_OBJECT
public:
    explicit TformCheckPayment(QWidget *parent = nullptr);
    ~TformCheckPayment() override;

    // The results are written only on OK; the amount is in the cheque's currency.
    static bool CekIleOdeme(double fltTutar, double fltOdenen, double fltKalan, TCekSonucu &sonuc);

    double fltToplam = 0;
    double fltOdenen = 0;
    double fltKalan = 0;
    TTutarKutusu *currEdtToplam = nullptr;
    TTutarKutusu *currEdtOdenen = nullptr;
    TTutarKutusu *currEdtKalan = nullptr;
    TParaBirimiBlogu *ParaBirimi = nullptr;
    QDateEdit *dtTarih = nullptr;
    TSolarDatePicker *dtSolarTarih = nullptr; // instead of dtTarih in the solar calendar
    QLineEdit *edtCekNo = nullptr;
    QLineEdit *edtBankaAdi = nullptr;
    QLineEdit *edtSubesi = nullptr;
    QLineEdit *edtHesapNo = nullptr;
    QLineEdit *edtBorclu = nullptr;

    void FormShow() override;
    void lblButtons_TamamClick() override;

private:
    void VadeTarihiniKontrolEt();
    std::unique_ptr<Ui::TformCheckPayment> ui;
};
