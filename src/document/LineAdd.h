#pragma once

#include <QString>
#include <QUuid>

// The item entry's hooks into its screen, TSatirEklemeEkrani, are declared with
// the entry in EntryParsing.h.
#include "EntryParsing.h"

class TSatisBelgesi;
struct TMalzemeBilgisi;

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

// Enter (key 13) in the entry field: the salesperson code, the item code or
// the barcode path. Other keys and an empty entry do nothing but clear the
// item-found flag.
void edtEntranceKeyDown(TSatisBelgesi &belge, TSatirEklemeEkrani &ekran, int tus);

// A quick-item key: its variant (`varyantRef` above 0) or its item; true when
// a line was added (the screen then starts the item-found sound).
bool HizliTusMalzemesiniEkle(TSatisBelgesi &belge, TSatirEklemeEkrani &ekran, int malzemeRef,
                             int varyantRef);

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
void SatirToplaminiGoster(TSatisBelgesi &belge, const QString &malzemeAdi, const QString &dovizKodu,
                          double dovizliFiyat);
