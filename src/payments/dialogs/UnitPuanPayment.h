#pragma once

#include <memory>

#include "PaymentWidgets.h"

namespace Ui {
class TformPuanPayment;
}

// "Puanla Ödeme": the part of the document paid with the customer's loyalty
// points, bounded by their money value and by what remains.
class TformPuanPayment : public TOdemeDiyalogu
{
    Q_OBJECT
public:
    explicit TformPuanPayment(QWidget *parent = nullptr);
    ~TformPuanPayment() override;

    // Asks the head office for the card's points first; without usable points
    // it refuses before the dialog opens. `fltOdenen` takes the amount on OK.
    static bool PuanlaOdeme(double fltTutar, double fltKur, double &fltOdenen, double fltKalan);

    double fltToplam = 0;
    double fltOdenen = 0;
    double fltKalan = 0;
    double fltKur = 1;
    double fltPuan = 0;
    double fltPuanTutari = 0;
    TTutarKutusu *currEdtToplam = nullptr;
    TTutarKutusu *currEdtOdenen = nullptr;
    TTutarKutusu *currEdtKalan = nullptr;
    TTutarKutusu *currEdtTutar = nullptr;
    TTutarKutusu *currEdtKullanilabilirPuan = nullptr;
    TTutarKutusu *currEdtKullanilabilirPuanTutar = nullptr;

    void FormShow() override;
    void lblButtons_TamamClick() override;

private:
    std::unique_ptr<Ui::TformPuanPayment> ui;
};
