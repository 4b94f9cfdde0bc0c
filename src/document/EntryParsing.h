#pragma once

#include <functional>

#include <QList>
#include <QString>
#include <QUuid>

#include "DocumentCodes.h"

class Database;
class MemTable;
class TSatisBelgesi;

// One scale definition of `BV_SALESDEF`: weighed-item barcodes start with the
// flag FLAG1, then FLAG2 item-code digits, then FLAG3 digits that are grams
// (TYPE_ 0), an amount in cents (1) or a count (2).
struct TTeraziTanimi
{
    int TYPE_ = 0;
    QString FLAG1;
    int FLAG2 = 0;
    int FLAG3 = 0;
};
using TTeraziTanimlari = QList<TTeraziTanimi>;

// Every scale definition, read without locks; a failure gives an empty list.
TTeraziTanimlari TeraziTanimlariniYukle(Database *baglanti = nullptr);

// What the item entry needs of the screen that hosts the sale: its field
// values, its widgets and its own routines, and the dialogs on the way. The
// screen fills it once at creation; an empty hook does nothing (the screen
// routines have the document-only behaviour written beside each, a dialog
// counts as cancelled, and no line promotion runs).
struct TSatirEklemeEkrani
{
    // Fields and widgets of the screen
    std::function<QString()> MusteriKartNo;                  // edtCustCardNo's text
    std::function<QString()> GirisMetni;                     // edtEntrance's text
    std::function<void(const QString &)> GirisMetniniYaz;    // edtEntrance's text
    std::function<void()> GirisAlaniniTemizle;               // edtEntrance emptied
    std::function<void(bool metniSec)> GirisAlaninaOdaklan;  // edtEntrance focused
    std::function<void(const QString &)> MiktarEtiketiniYaz; // lblAmount ("1x")
    std::function<void()> FiyatTipiEtiketiniBosalt;          // Label4, when it shows text
    std::function<bool()> EFaturaPaneliGorunur;              // pnlEFatura shown
    std::function<void(int key)> TusBasildi;                 // edtEntranceKeyPress

    // Routines of the screen. Empty: BelgeAltiIslemVarMi tests the document's
    // discount and surcharge flags; SatisaHazirla checks the system date and
    // opens the sale state only.
    std::function<bool()> BelgeAltiIslemVarMi;
    std::function<bool()> SatisaHazirla;
    std::function<void()> SaticiButonu;          // lblOperation_SaticiClick
    std::function<void()> HareketOzelkoduButonu; // lblOperation_IadeOzelkodClick
    // The cancellation of the entry in cancel mode, with its working table
    // ("dxMemSatisRecID" integer, "AMOUNT" float); true when a line was cancelled.
    std::function<bool(MemTable &calisma, const QString &aramaDegeri, int aramaTipi)>
        MalzemeIptalEt;
    // The line promotions of the screen's sale for its current line (gtSatis
    // after a new line).
    std::function<void(TGirisTipi GirisTipi)> SatiraPromosyonUygula;

    // Dialogs
    std::function<bool(int &iMalzemeReferansi, int &iVaryantReferansi, QString &strBarkod)>
        VaryantGetir;
    std::function<bool(int iMalzemeReferansi, const QUuid &ASatisGuid, int &iSeciliAdet,
                       int &iIslemTipi, int &iSecebilecegiMaksimumAdet, bool boolPromosyondanGelen)>
        SeriNoGiris;
    std::function<bool(QString &strSeriNo)> ManuelSeriNoGiris;
    std::function<double(const QString &strMalzemeKodu, const QString &strMalzemeAciklamasi,
                         const QString &strBirimKodu, double fltSatisFiyati)>
        BirimFiyatGirisi;
    std::function<double(int iItemRef, int iVariantRef, int &iActivationRef)> AktivasyonFiyatGetir;
    std::function<double(const QString &strMalzemeKodu, const QString &strMalzemeAciklamasi,
                         const QString &strBirimi, bool &boolResult)>
        TerazidenBilgiOku;

    // The scale definitions of the screen (qryTeraziTanimlari), read at creation.
    TTeraziTanimlari TeraziTanimlari;
    // Set by an added line; the entry field's key press plays the item-found sound.
    bool boolUrunBulunduSesiCal = false;

    // The hooks above, doing nothing (or giving an empty text) when not set.
    QString KartNoOku() const;
    QString GirisOku() const;
    void GirisiYaz(const QString &metin) const;
    void GirisiTemizle() const;
    void GiriseOdaklan(bool metniSec = false) const;
    void MiktarYaz(const QString &metin) const;
};

// How a weighed-item barcode is laid out, as the split found it.
struct TTeraziBolumu
{
    TMalzemeTipi MalzemeTipi = mtAdetli;
    QString FlagHanesi;
    int KodHanesi = 0;
    int GramAdetHanesi = 0;
    int MiktarBoleni = 1000;
    QString Barkod; // what the item is looked up by: flag and item code, or the scan unchanged
};

// Splits a scan by the definition whose FLAG1 is its first two characters.
// Only texts longer than 12 characters are split; any other text, a text
// without a matching definition or one too short for it stays unchanged.
TTeraziBolumu TeraziBarkodunuBol(const QString &barkod, const TTeraziTanimlari &tanimlar);
// Scans of at most this length are never split.
constexpr int kBolunmeSiniri = 12;

// The path an Enter in the entry field takes.
enum class TGirisYolu { Yok, SaticiKodu, MalzemeKodu, Barkod };

struct TGirisCozumu
{
    TGirisYolu Yol = TGirisYolu::Yok;
    QString AramaDegeri; // the salesperson code, the item code or the barcode to look up
    int AramaTipi = 0;   // 4 item code, 1 barcode; 0 for the salesperson path
    QString OrjinalBarkod;
    TTeraziBolumu Terazi;
};

// The entry text read as the entry field reads it: "STC…" in any case is a
// salesperson code (the whole trimmed text), "*…" an item code, anything else a
// barcode, split when it is a weighed-item barcode. An empty text goes nowhere.
TGirisCozumu GirisMetniniCoz(const QString &metin, const TTeraziTanimlari &tanimlar);

// The document-side forms of the scale routines: they read and set the
// weighed-item fields of the sale (FMalzemeTipi, strTeraziliUrun_FlagHanesi …).
// The definitions are read again when the list is empty.
QString TeraziBarkodunuCoz(TSatisBelgesi &belge, const QString &barkod, TTeraziTanimlari &tanimlar);
// The amount the scanned barcode carries (mtTeraziliTutarli); grams and counts
// go into GirilenMiktar instead and give 0. Unreadable digits give 0.
double TeraziMiktariniBul(TSatisBelgesi &belge);
// The FMalzemeTipi order of the definition matching the barcode's first two
// characters; 0 when none.
int TeraziTipiniBul(const QString &barkod, const TTeraziTanimlari &tanimlar);
// The weight of the online scale for a barcode of a gram definition; `bulundu`
// tells whether a weight was read.
double OnlineTeraziAgirligiAl(TSatisBelgesi &belge, TSatirEklemeEkrani &ekran,
                              const QString &barkod, const QString &malzemeKodu, bool &bulundu,
                              const QString &birimKodu, const QString &malzemeAdi);

// True, after its notice, when the document type is not allowed for the
// receipt's customer (e-invoice users) or outside it (dispatch in fiscal-server mode).
bool fnEFaturaMusteriBelgeTipiKontrolu(const TSatisBelgesi &belge);
// True, after its notice, for a return taken over by a quick return from the head office.
bool fnHizliIadeKontrolu(const TSatisBelgesi &belge);
// The locks an entry field or quick-item key must pass before an item is
// added; false after the first lock's message.
bool GirisKilitleriniGec(TSatisBelgesi &belge, TSatirEklemeEkrani &ekran);

// The "STC" path: the code becomes the salesperson of the following lines and
// of the current line.
void SaticiKoduAta(TSatisBelgesi &belge, TSatirEklemeEkrani &ekran, const QString &saticiKodu);
