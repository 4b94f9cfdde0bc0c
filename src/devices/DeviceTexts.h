#pragma once

#include <QString>
#include <QVariant>

class Database;

// The small text routines that the device protocols share.

// "12.50" for twelve and a half, "-3.00" for minus three: two decimals and a
// point whatever the decimal separator; empty for Null.
QString TutariNoktaliMetneCevir(const QVariant &value);

// For the device log only: deletes every run of white space, also inside string
// values, and every stretch from two double quotes to two double quotes. A reply
// is never read after this; it is read as received.
QString JsonBosluklariniSil(const QString &text);

// The text's UTF-8 bytes, one character per byte, each read in the Turkish
// Windows code page (1254), so "ğ" gives "ÄŸ". HttpExchange sends UTF-8 itself:
// a request body never goes through this.
QString Utf8BaytlarinaCevir(const QString &text);

// The UBL unit code of a unit: NAME of its BV_CARDS row of TYPE_ 13, or the unit
// code itself when there is none, it is empty or the query fails.
QString UblBirimKoduGetir(const QString &unitCode, Database *connection = nullptr);
