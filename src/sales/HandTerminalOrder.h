#pragma once

#include <array>

#include <QList>
#include <QString>

// The order file a hand terminal leaves in the hand-terminal folder: one line per
// ordered item, fields separated by ";", numbers with "." as decimal separator.
struct TMobilSiparisSatiri
{
    QString CariRef;    // ERP account reference of the customer
    QString MalzemeRef; // used when the barcode is empty
    QString Barkod;
    double Miktar = 0;
    double BirimFiyat = 0; // in the line's currency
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
