#pragma once

#include <array>
#include <functional>

#include <QList>
#include <QString>

class TSatisBelgesi;
struct TSatirEklemeEkrani;

// The order file a hand terminal leaves in the hand-terminal folder: one line per
// ordered item, fields separated by ";", numbers with "." as decimal separator.
struct TMobilSiparisSatiri
{
    QString CariRef;    // ERP account reference of the customer
    QString MalzemeRef; // used when the barcode is empty
    QString Barkod;
    double Miktar = 0;
    double BirimFiyat = 0;                    // in the line's currency
    std::array<double, 6> SatirIndirimleri{}; // percent, 0 = none
    double BelgeIndirimi = 0;                 // percent
    QString DovizKodu;                        // empty = the local currency
};

// The file of a scanned order barcode, only when the barcode is a plain file name:
// a name holding a path separator, "." or ".." gives an empty path.
QString MobilSiparisDosyaYolu(const QString &klasor, const QString &dosyaAdi);

// Reads the file's lines in order. A line with fewer than 15 fields ends the
// reading: the lines before it are in `satirlar` and false is returned, as for a
// file that cannot be read.
bool MobilSiparisDosyasiniOku(const QString &yol, QList<TMobilSiparisSatiri> &satirlar);

// Moves a read order file into `logKlasoru` under its own name, or with " (n)"
// before the extension when that name is taken. False when it cannot be moved
// (the file then stays where it is).
bool MobilSiparisDosyasiniTasi(const QString &yol, const QString &logKlasoru);

// The customer of an order file as the sales screen shows it.
struct TMobilSiparisMusterisi
{
    QString AdSoyad;               // edtCustName: name + " " + surname
    QString KartNo;                // edtCustCardNo
    QString MusteriTipi;           // edtMusteriTipi: "Şahıs", "Kurumsal", "Diplomatik", "Diğer"
    bool MerkezBilgisiVar = false; // the figures below came from the head office
    double Puan = 0;               // edtPoint
    double PuanTutari = 0;         // edtPointPrice, in the display currency
    QString BakiyeMetni;           // the balance field: "1.234,50 (A)", "(B)" or no mark at 0
    double RiskLimiti = 0;         // the hidden risk field
};

// What the order load needs of the sales screen beyond the line-add hooks.
struct TMobilSiparisEkrani
{
    // Fills the customer fields, shows the risk figures when RISKLIMITTYPE is 1
    // or 2 and refreshes the customer display; the card number field must then
    // give `KartNo` to the line-add hooks.
    std::function<void(const TMobilSiparisMusterisi &)> MusteriyiGoster;
};

enum class TMobilSiparisSonucu {
    Yuklendi,    // the file was read to its end and moved into Log/
    Reddedildi,  // a sale is open, the file is missing or the sale could not start; shown
    DosyaHatali, // the file could not be read or a line is short: the caller shows
                 // "Hatalı dosya formatı"; the lines before it stay on the receipt
};

// Fills the empty sale from the order file `dosyaAdi` of ELTERMINALDIR (a
// plain file name only): the first customer found, one line per file row at
// the file's quantity, price and currency, the rows' line discounts and the
// last added row's document discount; then moves the file into Log/. A row
// that fails a check is skipped with its message.
TMobilSiparisSonucu MobilSiparisDosyasiniYukle(TSatisBelgesi &belge,
                                               TSatirEklemeEkrani &satirEkrani,
                                               TMobilSiparisEkrani &ekran, const QString &dosyaAdi);
