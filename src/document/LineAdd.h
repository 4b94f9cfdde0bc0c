#pragma once

#include <functional>

#include <QString>
#include <QUuid>

#include "EntryParsing.h"

class MemTable;
class TSatisBelgesi;
struct TMalzemeBilgisi;

// What the item entry needs of the screen that hosts the sale: its field
// values, its widgets and its own routines, and the dialogs on the way. The
// screen fills it once at creation; an empty hook does nothing (the screen
// routines have the document-only behaviour written beside each).
struct TSatirEklemeEkrani
{
    TSatirEklemeEkrani(); // the dialogs start as their entry routines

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

// The one path by which item lines enter the receipt: checks, look-up, stock
// policy, pricing, serials, calculation, the post to dxMemSatis (which the
// journal mirrors), totals, customer display, compulsory codes and line
// promotions. `aramaTipi` 1 barcode, 2 item reference, 3 variant reference,
// 4 item code; `miktar` above 0 is the line's quantity; `tus` the key that
// triggered it (13 Enter, 0 keys and parcels). True when a line (or every
// line of a parcel) was posted, or in cancel mode when the cancellation took
// place; a refusal has shown its message, if any, and left dxMemSatis as it was.
bool MalzemeSatiraEkle(TSatisBelgesi &belge, TSatirEklemeEkrani &ekran, const QString &aramaDegeri,
                       double miktar, int tus, int aramaTipi);

// A parcel item's contents, each added by item reference with its quantity,
// in the order of `BV_ITMCASE`; stops at the first content that is refused.
bool KoliIceriginiEkle(TSatisBelgesi &belge, TSatirEklemeEkrani &ekran, int koliMalzemeRef);

// The line type and delivery flag of a new line, by DEFAULTDELIVERYCHECK.
int VarsayilanSatirTipi();
int VarsayilanTeslimDurumu();
// The quantity of that item and variant on the receipt's live sale and order lines.
double SatistakiMiktariBul(const TSatisBelgesi &belge, int itemRef, int variantRef);
// The screen's SatisaHazirla, or the document-only preparation when it has none.
bool SatisiHazirla(TSatisBelgesi &belge, TSatirEklemeEkrani &ekran);

// GirilenMiktar back to 1, the calculator cleared, "1x" shown; the entry field
// emptied too when `girisiTemizle`.
void MiktariSifirla(TSatisBelgesi &belge, TSatirEklemeEkrani &ekran, bool girisiTemizle = true);

// What differs between the lines the entry and the order files append; the
// rest of a new line comes from the item and the document's calculator.
struct TYeniSatisSatiri
{
    QUuid Guid;
    QString SatirAciklamasi; // ITEMSERIALNO
    int SatirTipi = 0;
    int Teslim = 0;
    QString DovizKodu;
    double Kur = 0;
    QString Barkod;
    QString Departman;
    double KdvOrani = 0;
    double Fiyat = 0;
    double DovizliFiyat = 0;
    int AktivasyonRef = 0;
};

// The VAT department and rate of the item for the receipt's customer (wholesale
// for a corporate one); a bad department resets the quantity, warns and gives false.
bool KdvDepartmaniniAl(TSatisBelgesi &belge, TSatirEklemeEkrani &ekran, const TMalzemeBilgisi &m,
                       QString &departman, double &kdvOrani);
// The line tables opened and the calculator cleared for a line of that rate.
void HesaplamayiHazirla(TSatisBelgesi &belge, const TMalzemeBilgisi &m, double kdvOrani);
// Appends and posts one sale line from the calculated `belge.Hesapla`; a refused
// post is cancelled and gives false (the journal has shown why).
bool SatisSatiriniYaz(TSatisBelgesi &belge, const TMalzemeBilgisi &m, const TYeniSatisSatiri &y);
// The totals recalculated and the line with the new net total on the customer display.
void SatirToplaminiGoster(TSatisBelgesi &belge, const QString &malzemeAdi,
                          const QString &dovizKodu, double dovizliFiyat);
