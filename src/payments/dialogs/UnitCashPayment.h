#pragma once

#include <memory>

#include "PaymentWidgets.h"

namespace Ui {
class TformCashPayment;
}

// "Nakit Ödeme": one cash payment in the local or a foreign currency, with a
// receipt number and a note.
class TformCashPayment : public TOdemeDiyalogu
{
    Q_OBJECT
public:
    explicit TformCashPayment(QWidget *parent = nullptr);
    ~TformCashPayment() override;

    // The out-arguments are written only on OK.
    static bool NakitOdeme(double fltTutar, bool boolTaksitliSatisEkrani, double &fltOdenen,
                           double &fltKur, double &fltDovizTutari, QString &strDovizKodu,
                           QString &strMakbuzNo, QString &strAciklama);

    double fltToplam = 0;
    double fltOdenen = 0;
    bool boolTaksitliSatisEkrani = false;
    TTutarKutusu *currEdtToplam = nullptr;
    TTutarKutusu *currEdtOdenen = nullptr;
    TTutarKutusu *currEdtKalan = nullptr;
    TParaBirimiBlogu *ParaBirimi = nullptr;
    QLineEdit *edtKasaIslemNo = nullptr;
    QLineEdit *edtAciklama = nullptr;

    void FormShow() override;
    void lblButtons_TamamClick() override;

private:
    std::unique_ptr<Ui::TformCashPayment> ui;
};
