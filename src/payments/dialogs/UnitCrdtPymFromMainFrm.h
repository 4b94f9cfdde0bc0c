#pragma once

#include <memory>

#include "PaymentWidgets.h"

namespace Ui {
class TformCrdtPymFromMainFrm;
}

class QComboBox;

// The card payment results the card dialogs give back.
struct TKartOdemeSonucu
{
    double fltOdenen = 0;
    double fltKur = 0;
    double fltDovizTutari = 0;
    int iDovizTipi = 0;
    int iBankaHesapReferansi = 0;
    QString strDovizKodu;
    QString strOdemePlanKodu;
    QString strAciklama;
};

// "Kredi Kartlı Ödeme" with a list of bank accounts, and in transfer mode
// "Banka Havalesi". The amount must match the total (a transfer may pay less).
class TformCrdtPymFromMainFrm : public TOdemeDiyalogu
{
    Q_OBJECT
public:
    explicit TformCrdtPymFromMainFrm(QWidget *parent = nullptr, bool detay = false);
    ~TformCrdtPymFromMainFrm() override;

    // The out-arguments are written only on OK.
    static bool KrediKartliOdeme(double fltTutar, double &fltOdenen, double &fltKur,
                                 double &fltDovizTutari, int &iDovizTipi, int &iBankaHesapReferansi,
                                 QString &strDovizKodu, QString &strOdemePlanKodu,
                                 QString &strAciklama);
    static bool BankaHavalesiIleOdeme(double fltTutar, double &fltOdenen, double &fltKur,
                                      double &fltDovizTutari, int &iDovizTipi,
                                      int &iBankaHesapReferansi, QString &strDovizKodu,
                                      QString &strOdemePlanKodu, QString &strAciklama);

    bool boolHavale = false;
    double fltToplam = 0;
    // The details dialog: the account is fixed.
    int iSabitBankaHesabi = 0;
    QString strBankaHesapKodu;

    TTutarKutusu *currEdtToplam = nullptr;
    QComboBox *cmbBankaHesap = nullptr;
    TParaBirimiBlogu *ParaBirimi = nullptr;
    QComboBox *lkpEdtOdemePlani = nullptr;
    QLineEdit *edtAciklama = nullptr;

    void FormShow() override;
    void lblButtons_TamamClick() override;
    TKartOdemeSonucu Sonuc() const;

private:
    static bool Ac(bool havale, double fltTutar, TKartOdemeSonucu &sonuc);
    bool m_detay;
    std::unique_ptr<Ui::TformCrdtPymFromMainFrm> ui;
};

// The details behind one bank button of the button dialog, the account fixed.
class TformCrdtPymFromMainFrmBtnDtl : public TformCrdtPymFromMainFrm
{
    Q_OBJECT
public:
    explicit TformCrdtPymFromMainFrmBtnDtl(QWidget *parent = nullptr);

    static bool KrediKartliOdeme(double fltTutar, int iBankaHesapReferansi,
                                 const QString &strBankaHesapKodu, double &fltOdenen,
                                 double &fltKur, double &fltDovizTutari, int &iDovizTipi,
                                 QString &strDovizKodu, QString &strOdemePlanKodu,
                                 QString &strAciklama);
};

enum TAcilisTipi { atAnaForm };

// "Kredi Kartlı Ödeme" with one large button per bank account.
class TformCreditPaymentBtn : public TfmBasicForm
{
    Q_OBJECT
public:
    explicit TformCreditPaymentBtn(QWidget *parent = nullptr);

    static bool KrediKartliOdeme(double fltTutar, TAcilisTipi FAcilisTipi,
                                 bool boolTaksitliSatisEkrani, double &fltOdenen, double &fltKur,
                                 double &fltDovizTutari, int &iDovizTipi, int &iBankaHesapReferansi,
                                 QString &strDovizKodu, QString &strOdemePlanKodu,
                                 QString &strAciklama);

    double fltToplam = 0;
    double fltOdenenGiris = 0;
    TAcilisTipi FAcilisTipi = atAnaForm;
    bool boolTaksitliSatisEkrani = false;
    TKartOdemeSonucu Sonuc;

    void lblButtons_CreditGeneralClick(QWidget *dugme);
};
