#pragma once

#include <functional>

#include <QString>

#include "DocumentCodes.h"
#include "OtherPrices.h"
#include "PaymentButtons.h"

class MemTable;
class TSatisBelgesi;
struct TSatirEklemeEkrani;

// What the operation buttons need of the sales screen. An empty hook does
// nothing (or reads empty); the dialogs start as their entry routines.
struct TIslemButonlariEkrani
{
    TIslemButonlariEkrani();

    // The entry field `edtEntrance`
    std::function<void(const QString &)> GirisAlaninaYaz; // at the caret, caret moves on
    std::function<void()> GeriSil;                        // a backspace, caret kept
    std::function<void()> EnterBas;                       // focus, Enter pressed and released
    std::function<QString()> GirisMetni;
    std::function<void()> GirisAlaniniTemizle;
    std::function<void()> GirisAlaninaOdaklan;

    // Labels and fields
    std::function<void(const QString &)> MiktarEtiketiniYaz;    // lblAmount
    std::function<void(const QString &)> IslemTipiEtiketiniYaz; // lblIslemTipi
    std::function<void(const QString &)> FiyatTipiEtiketiniYaz; // Label4
    std::function<QString()> MusteriKartNo;                     // edtCustCardNo

    // Routines of the screen
    std::function<void()> EkraniKapat;
    std::function<void()> FaturaNoBilgisiniGetir;
    std::function<void()> UrunBulunduSesiCal;
    std::function<void()> KasaCekmecesiniAc; // the drawer on the screen's serial port
    // The order file named by the barcode read into the sale: 0 read, 1 a silent
    // abort, 2 a failure.
    std::function<int(const QString &strSiparisBarkodu)> MobilSiparisDosyasiniYukle;
    // The item entry of the screen, for "Ürün"; null: no item is added.
    TSatirEklemeEkrani *SatirEkleme = nullptr;
    // The payment buttons' hooks: focus, the document-surcharge check and the
    // removal of payment rows go through them.
    TOdemeButonlariEkrani Odeme;

    // Dialogs
    std::function<void()> FiyatGor;
    std::function<bool(int &, int &, QString &)> MalzemeListesi;
    std::function<void(int, int)> MalzemeDetayi;
    std::function<bool(int &, QString &, QString &)> SaticiGetir;
    std::function<bool(int &, QString &, QString &)> IadeOzelkodGetir;
    std::function<bool(QString &)> MobilSiparisGirisi;
    std::function<bool()> BelgeTipiSec;
    std::function<void(QString &)> SatisMenusu;
    std::function<void()> HizliIadeFisi;
    std::function<void()> UrunDegisim;
    std::function<bool(const TDigerFiyatlarGirdisi &, TDigerFiyatlarSonucu &)> DigerFiyatlariUygula;
    std::function<bool(int &iSecilenAdet, int &iIslemTipi, int iMaksimumAdet)> SeriNoGiris;
};

// The keypad and the operation labels of the sales screen, without widgets. Each
// handler runs its checks in order and stops at the first that refuses (the
// refusal has told the cashier); the screen wraps each call in RunButtonHandler,
// which disables the label and its panel while it runs.
class TIslemButonlari
{
public:
    TIslemButonlari(TSatisBelgesi &belge, TIslemButonlariEkrani ekran);

    TIslemButonlariEkrani &Ekran() { return m_ekran; }

    // Keypad
    void lblCalcClick(const QString &baslik); // "7" … "0", ",", "*", "00", "000"
    void lblBack_4Click();
    void lblEnter_1Click();
    void lblCalc_3Click(); // "Adet"
    void lblCalc_DigerFiyatlarClick();

    // Operations
    void lblOperation_CikisClick();
    void lblOperation_FiyatGorClick();
    void lblOperation_UrunClick();
    void lblOperation_UrunDegisimClick();
    void lblOperation_UrunDetayiClick();
    void lblOperation_UrunIptalClick();
    void lblOperation_VazgecClick();
    void lblOperation_BelgeTipiClick();
    void lblOperation_CekmeceAcClick();
    void lblOperation_IndirimClick();
    void lblOperation_MasrafClick();
    void lblOperation_MenuClick();
    void lblOperation_MobilSiparisClick();
    void lblOperation_OdemeleriSilClick();
    void lblOperation_IadeClick();
    void lblOperation_SaticiClick();
    void lblOperation_IadeOzelkodClick();
    void lblOperation_SerinoGirisiClick();
    void lblOperation_SonUrunIptalClick();

    // Refusals of a document surcharge ("Masraf" kinds 4 and 5); true after the message.
    bool BelgeMasrafiReddedilir(double fltMasrafKdvOrani);
    // The "Diğer Fiyatlar" refusals; true after the message.
    bool DigerFiyatlarReddedilir();

    // Step J: this register's journal payments deleted; false after the message.
    bool GeciciOdemeleriSil();

private:
    bool OrtakKontroller(bool cariZorunlu, bool eFatura, bool eftPos, bool hizliIade);
    bool BelgeAltiIslemVarMi();
    bool HakYok(qint16 hak) const;
    bool SonSatiriIptalEt();
    void MiktariSifirla();
    void Odaklan();
    void Temizle();
    void SatirSil();
    void SondakiAyiraclariSil();
    // The payment display lines go; true when there was one.
    bool OdemeBilgiSatirlariniSil();
    void SatirKoduSecVeYaz(const std::function<bool(int &, QString &, QString &)> &getir,
                           QString &belgeKodu, const char *alan);
    QStringList GeciciHediyeCekleri();

    TSatisBelgesi &m_belge;
    TIslemButonlariEkrani m_ekran;
};

// A keyboard action of the sales screen: a second press while one runs does
// nothing; otherwise, after a short pause that keeps the events flowing, the
// label's handler fires when the label is enabled. True when it fired.
class TKisayolEylemi
{
public:
    bool Calistir(const std::function<bool()> &etiketEtkin, const std::function<void()> &tikla);
    bool CalisiyorMu() const { return m_boolKisayolTusunaBasildi; }

private:
    bool m_boolKisayolTusunaBasildi = false;
};
