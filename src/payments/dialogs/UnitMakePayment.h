#pragma once

#include <memory>

#include "PaymentWidgets.h"

namespace Ui {
class TformMakePayment;
}

class QComboBox;
class QGroupBox;

// "Ödeme": the amount of one payment behind a cash-currency or bank-account
// button of the multi-payment screens; for a card also the payment plan and an
// explanation.
class TformMakePayment : public TOdemeDiyalogu
{
    Q_OBJECT
public:
    explicit TformMakePayment(QWidget *parent = nullptr);
    ~TformMakePayment() override;

    // `fltOdenen` takes the amount typed, whatever the result.
    static bool OdemeGirisi(double fltTutar, double &fltOdenen, double fltKalan, double fltKur,
                            const QString &strDovizKodu);
    static bool KrediKartiOdemeGirisi(double fltTutar, int iBankaHesapReferansi, double &fltOdenen,
                                      double fltKalan, double fltKur, const QString &strDovizKodu,
                                      QString &strOdemePlanKodu, QString &strAciklama,
                                      int &iLogoOdemePlanReferansi);

    bool boolKrediKartiOdemesi = false;
    double fltToplamTutar = 0;
    double fltOdenenTutar = 0;
    double fltKalanTutar = 0;
    QString strDovizKodu;
    int prv_iBankaHesapReferansi = 0;

    TTutarKutusu *currEdtToplam = nullptr;
    TTutarKutusu *currEdtOdenen = nullptr;
    TTutarKutusu *currEdtKalan = nullptr;
    QLineEdit *edtDovizTuru = nullptr;
    TTutarKutusu *currEdtTutar = nullptr;
    QGroupBox *grpBoxOdemePlani = nullptr;
    QComboBox *lkpEdtOdemePlani = nullptr;
    QLineEdit *edtAciklama = nullptr;

    void FormShow() override;
    void lblButtons_TamamClick() override;

private:
    std::unique_ptr<Ui::TformMakePayment> ui;
};
