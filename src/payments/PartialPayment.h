#pragma once

#include <functional>

#include <QDateTime>
#include <QList>
#include <QString>

#include "memdata/MemTable.h"
#include "bank/BankTerminalResult.h"

class Database;
class TSatisBelgesi;

// What a payment button of the multi-payment screen carries (the properties of
// the `Label_Extend` label class).
struct TOdemeDugmesi
{
    int iDovizTipi = 0;
    QString strDovizKodu;
    QString strDovizAdi;
    int iBankaHesapReferansi = 0;
    QString strBankaHesapKodu;
    QString strBankaHesapAdi;
    int iOrtakPosBankaID = 0;
    QString Baslik; // the caption
};

// The results of the cheque dialog.
struct TCekSonucu
{
    double fltOdenen = 0; // in the cheque's currency
    double fltKur = 0;
    double fltDovizTutari = 0;
    int iDovizTipi = 0;
    QString strDovizKodu;
    QString strCekNo;
    QString strBankaAdi;
    QString strSubesi;
    QString strHesapNo;
    QString strBorclu;
    QDateTime dtVadeTarihi;
};

// The dialogs the kinds open, as the multi-payment screen calls them; the
// defaults are the real dialogs, tests put in their own.
struct TParcaliOdemeDiyaloglari
{
    std::function<bool(double fltTutar, double &fltOdenen, double fltKalan, double fltKur,
                       const QString &strDovizKodu)>
        OdemeGirisi;
    std::function<bool(double fltTutar, int iBankaHesapReferansi, double &fltOdenen,
                       double fltKalan, double fltKur, const QString &strDovizKodu,
                       QString &strOdemePlanKodu, QString &strAciklama,
                       int &iLogoOdemePlanReferansi)>
        KrediKartiOdemeGirisi;
    std::function<bool(double fltTutar, double fltOdenen, double fltKalan, TCekSonucu &sonuc)>
        CekIleOdeme;
    std::function<bool(double fltTutar, double &fltOdenen, double fltKalan, QString &strCekNo)>
        HediyeCekileOdeme;
    std::function<bool(double fltTutar, double fltKur, double &fltOdenen, double fltKalan)>
        PuanlaOdeme;
    // The loyalty service: whether it is in use, and the points of a card
    // (false: not in use, or the failure has been shown).
    std::function<bool()> UmicoKullanilir;
    std::function<bool(const QString &strKartNo, double &fltPuan)> UmicoPuaniGetir;
    // A card payment or refund on the bank terminal (its wait form), for the
    // sale of control GUID `strBelgeGuid`.
    std::function<bool(double fltTutar, quint8 FBelgeTipi, int iTaksitSayisi,
                       TBankaPOSSonucu &sonuc, const QString &strBelgeGuid)>
        BankaPOSIslemi;
};

// The bookkeeping of the multi-payment screen without its widgets: the payment
// table, the currency grid and the points-spend table (copies of the caller's),
// the kinds that add one payment each, deleting a payment and the completion.
// A kind that pays the rest runs the completion itself and, when it passes,
// sets boolTamamlandi: the screen then closes. UI thread only.
class TParcaliOdemeHesabi
{
public:
    TParcaliOdemeHesabi();

    // Copies the caller's tables in (structure and rows); `belge` is the open
    // sale the checks read (may be null: a sale document of no kind).
    void Yukle(MemTable &dovizGrid, MemTable &odenenOdemeler, MemTable &puanHarca,
               bool taksitHareketiVarMi, TSatisBelgesi *belge);

    MemTable dxMemParcaliOdeme;
    MemTable dxMemDovizGrid;
    MemTable dxMemPuanHarca;
    bool boolKisayolTusunaBasildi = false;
    bool boolPuanlaOdemeVar = false;
    bool boolTaksitHareketiVarmi = false;

    // Filled by the screen (ParcaliOdemeDiyaloglari); a dialog used before it
    // is filled is reported, never taken for the cashier's "Vazgeç".
    TParcaliOdemeDiyaloglari Diyaloglar;
    // The completion passed (the screen closes with OK).
    bool boolTamamlandi = false;
    // Store connection of the look-ups (null: the session's local one).
    Database *Baglanti = nullptr;

    // The buttons: the local currency and at most seven foreign ones; at most 24
    // bank accounts.
    QList<TOdemeDugmesi> NakitDugmeleri() const;
    QList<TOdemeDugmesi> BankaDugmeleri() const;

    void OdemeyiDigerDovizlereYansit(int dovizTipi, double tutar, double paraUstu, double kur);
    double YerelKalanTutariGetir();
    bool TaksitHareketiVarMi() const;

    // "Ödeme Sil" on the current payment row.
    void OdemeSil();
    // "Tamam": true when the screen may close with OK.
    bool lblButtons_TamamClick();

    void lblButtons_CashGeneralClick(const TOdemeDugmesi &dugme);
    void lblButtons_CreditGeneralClick(const TOdemeDugmesi &dugme);
    void lblButtons_CekClick();
    void lblButtons_HediyeCekiClick();
    void lblButtons_PuanlaOdeClick();
    // "Umico ile Ödeme": part of the sale paid with the points of the
    // customer's card at the loyalty service (payment type 8).
    void lblButtons_UmicoClick();
    void lblButtons_AcikHesapClick();
    void lblButtons_SipAcikHesapClick();

    bool PuanHarcamasiniMerkezeGonder();
    // The points-spend document as it goes to the head office.
    QString PuanHarcamaXml() const;

private:
    struct Odeme; // one payment being booked

    bool IadeBelgesiMi() const;
    bool HakReddedildi(qint16 satisHakki, qint16 iadeHakki) const;
    QString MusteriKartNo() const;
    bool DovizSatiriniBul(int dovizTipi);
    double DovizKuru(const QString &dovizKodu);
    bool OdemeyiKaydet(Odeme &odeme);
    void Tamamla();
    void DisplayeGonder(bool nakit, double tutar, const QString &dovizKodu);
    bool RiskLimitiKontrol(double tutar);
    bool HediyeCekiNumarasiVarMi(const QString &cekNo) const;
    bool PuanHarcamaTutariYetersizMi(double yerelToplam);
    void AcikHesapOdemesiEkle(int odemeTipi, double tutar);
    void AcikHesapTusu(int hak, int yasakTipi, int odemeTipi, const char *toplamAlani);
    void PuanBayraginiHesapla();
    Database *Db() const;

    TSatisBelgesi *m_belge = nullptr;
};
