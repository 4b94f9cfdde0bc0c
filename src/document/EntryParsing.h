#pragma once

#include <QList>
#include <QString>

#include "DocumentCodes.h"

class Database;
class TSatisBelgesi;
struct TSatirEklemeEkrani;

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

// Enter (key 13) in the entry field: the salesperson code, the item code or
// the barcode path. Other keys and an empty entry do nothing but clear the
// item-found flag.
void edtEntranceKeyDown(TSatisBelgesi &belge, TSatirEklemeEkrani &ekran, int tus);

// A quick-item key: its variant (`varyantRef` above 0) or its item; true when
// a line was added (the screen then starts the item-found sound).
bool HizliTusMalzemesiniEkle(TSatisBelgesi &belge, TSatirEklemeEkrani &ekran, int malzemeRef,
                             int varyantRef);
