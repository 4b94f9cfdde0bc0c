#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

// The value forms of the UBL-TR invoice.

// An amount: up to 15 significant digits, "." as decimal separator, no
// thousands separator, no trailing zeros and never an exponent ("12.5", "100",
// "0", "0.00001"); a value that is not finite gives "0".
QString UblTutarMetni(double value);
// A text value: the characters XML 1.0 forbids removed, then escaped (& < > " ').
QString UblMetni(const QString &text);
// An item name: OzelKarakterleriTemizle, then as UblMetni.
QString UblUrunAdi(const QString &name);
// "yyyy-mm-dd" and "hh:nn:ss" of the document's date.
QString UblTarihMetni(const QDateTime &value);
QString UblSaatMetni(const QDateTime &value);
// The document key: CONTROLGUID without its braces, in upper case.
QString UblBelgeAnahtari(const QVariant &controlGuid);
// Empty after trimming blanks.
bool UblBosMu(const QString &text);
// A document number that can name the document's file: letters and digits,
// "-" and "_" only, at most 100 characters.
bool BelgeNumarasiDosyaAdiOlabilirMi(const QString &receiptNr);
// A document key: the 8-4-4-4-12 upper-case hexadecimal form of a GUID.
bool BelgeAnahtariGecerliMi(const QString &belgeAnahtari);
