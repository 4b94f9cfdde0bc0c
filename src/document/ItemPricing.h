#pragma once

#include <functional>

#include <QString>
#include <QUuid>

class Database;
class TSatisBelgesi;
struct TSatirEklemeEkrani;

// The codes of an item that the line promotions compare, as its rows hold
// them: `RYNCODE`, `GRPCODE`, `PRODUCERCODE`, `SUPPLIERCODE` of its first
// `BV_ITEMS` row and `CODE` to `CODE5` of its first special-code row, whatever
// variant that row is for; untrimmed, empty where there is none.
struct TMalzemeKodlari
{
    QString Reyon;
    QString Grup;
    QString Uretici;
    QString Tedarikci;
    QString OzelKod;
    QString OzelKod2;
    QString OzelKod3;
    QString OzelKod4;
    QString OzelKod5;
};

// The master data of the item an entry names, as the line takes it.
struct TMalzemeBilgisi
{
    int iItemRef = 0;
    int iVariantRef = 0;
    int iType = 0; // 1 parcel
    QString strBarcode;
    QString strItemName;
    QString strItemCode;
    QString strUnitCode;
    QString strKdvDepNr; // "-1" when no department has the item's code
    double fltVat = 0;
    QString strWholeSaleKdvDepNr;
    double fltWholeSaleVat = 0;
    double fltAddTaxRate = 0;
    int iItemStatus = 0;
    int iSeriNoStatus = 0;
    int iPromoStatus = 0;
    QString strRynCode;
    QString strSpecode;
    QString strSpecode2;
    QString strSpecode3;
    QString strSpecode4;
    QString strSpecode5;
    QString strProducerCode;
    QString strCategoryCode;
    QString strSupplierCode;
    double fltConvfact = 1;
    double fltKatsayi1 = 1; // CONVFACT1 and CONVFACT2 of the barcode read
    double fltKatsayi2 = 1;
    int iVariantStatus = 0;
    int iUnitDivided = 0; // of the barcode's unit, else the variant's or the item's
    // The codes as the line promotions compare them, when the read could tell
    // them: the rows it joined were the item's first item and special-code rows.
    bool KodlarKesin = false;
    TMalzemeKodlari Kodlar;

    // The price columns of the barcode, its item and variant, read with the
    // barcode itself so that the standard price needs no read of its own.
    struct TBarkodFiyati
    {
        bool okundu = false;
        QString anahtar; // the barcode searched
        double sellPrice = 0, currSellPrice = 0, sellCurrRate = 0;
        QString sellCurrCode, unitCode, mainUnitCode;
        double itemSellPrice = 0, itemCurrSellPrice = 0, itemSellCurrRate = 0;
        QString itemSellCurrCode;
        bool varyant = false;
        double variantSellPrice = 0;
    } BarkodFiyati;
};

// The row of an entry (1 barcode, 2 item reference, 3 variant reference, 4 item
// code) without the picker or the quantity rule; false when there is none or
// the read failed (its message shown, and `hata` set).
bool MalzemeKaydiniOku(Database *baglanti, const QString &aramaDegeri, int aramaTipi,
                       TMalzemeBilgisi &malzeme, bool *hata = nullptr);

// The codes of the item of the line that SatisSatiriniYaz posted last, kept
// for that line (by its GUID) so that the line promotions that follow its
// entry need not read the item again; false for any other line, or when the
// item read could not tell them. UI thread only.
void SatirinMalzemeKodlariniKoy(const QUuid &satirGuid, const TMalzemeBilgisi &malzeme);
bool SatirinMalzemeKodlari(const QUuid &satirGuid, int &itemRef, TMalzemeKodlari &kodlar);

enum class TMalzemeAramaSonucu {
    Bulundu,
    Bulunamadi, // the caller's message
    Reddedildi, // the picker or the whole-number rule refused, with its message
};

// What the look-up needs of the screen that asks: its store, the quantity the
// whole-number rule checks, the variant picker, and what becomes of its entry
// field after a refusal (emptied and focused).
struct TMalzemeAramaEkrani
{
    Database *Baglanti = nullptr;
    double Miktar = 1;
    std::function<bool(int &iMalzemeReferansi, int &iVaryantReferansi, QString &strBarkod)>
        VaryantGetir;
    std::function<void()> GirisiBirak;
};

// The item of an entry, with the variant picker for items sold by variant only
// (the search then becomes the chosen variant) and the whole-number rule on
// the quantity. `strAramaDegeri` and `iAramaTipi` end as the search that found it.
TMalzemeAramaSonucu MalzemeGetir(const TMalzemeAramaEkrani &ekran, QString &strAramaDegeri,
                                 int &iAramaTipi, TMalzemeBilgisi &malzeme);
// The same for the sale screens: GirilenMiktar and the screen's hooks.
TMalzemeAramaSonucu MalzemeGetir(TSatisBelgesi &belge, TSatirEklemeEkrani &ekran,
                                 QString &strAramaDegeri, int &iAramaTipi,
                                 TMalzemeBilgisi &malzeme);

// A unit price with its currency. `KendiFiyati` (own price): the barcode's own
// or a resolved price, to which a unit factor no longer applies.
struct TFiyatBilgisi
{
    double Fiyat = 0; // local currency
    double DovizliFiyat = 0;
    double Kur = 1;
    QString DovizKodu;
    bool KendiFiyati = false;
    bool MusteriFiyati = false; // from the customer's price list
};

// `okunan`: the item as the entry read it; its barcode prices stand in for a read.
double StandartFiyatGetir(Database *baglanti, const QString &aramaDegeri, int aramaTipi,
                          TFiyatBilgisi &fiyat, const TMalzemeBilgisi *okunan = nullptr);
// The customer's price list (`PRCLINENR` of the card), else the standard price.
double MusteriFiyatiGetir(Database *baglanti, const QString &aramaDegeri, int aramaTipi,
                          const QString &musteriKartNo, TFiyatBilgisi &fiyat,
                          const TMalzemeBilgisi *okunan = nullptr);
// The price type `fiyatTipi` (the BV_CUSTPRICES rows of that PRCLINENR), else
// the standard price. A barcode's own price comes first; a barcode of another
// unit without one takes the list's price only with conversion pricing on.
double FiyatTipiFiyatiGetir(Database *baglanti, const QString &aramaDegeri, int aramaTipi,
                            int fiyatTipi, TFiyatBilgisi &fiyat,
                            const TMalzemeBilgisi *okunan = nullptr);
// Sale state 1: the standard price; 2: the customer's; otherwise 0.
double BirimFiyatGetir(Database *baglanti, const QString &aramaDegeri, int aramaTipi,
                       int satisDurumu, const QString &musteriKartNo, TFiyatBilgisi &fiyat,
                       const TMalzemeBilgisi *okunan = nullptr);

// The last price at which the item was sold to the card (not cancelled, sale
// types, dated before now), with its currency price and rate; 0, 0 and 1 when none.
double MusteriSonSatisFiyatiGetir(Database *baglanti, const QString &musteriKartNo, int itemRef,
                                  double &dovizliFiyat, double &kur);

enum class TFiyatSonucu {
    Tamam,      // the price may still be 0: the caller refuses it with its message
    SessizSonu, // a dialog was cancelled: the add ends without a message
};

// The unit price of a new line in the order the add applies: list price,
// weighed amount, activation price, VAT-exclusive types, return and sale
// dialogs, unit factor. `teraziTutari` is the amount a weighed barcode carried;
// `aktivasyonRef` gets the activation entry the price came from.
TFiyatSonucu SatirBirimFiyatiniBul(TSatisBelgesi &belge, TSatirEklemeEkrani &ekran,
                                   const QString &aramaDegeri, int aramaTipi,
                                   const TMalzemeBilgisi &malzeme, double kdvOrani,
                                   double teraziTutari, TFiyatBilgisi &fiyat, int &aktivasyonRef);
