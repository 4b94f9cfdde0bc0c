#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// The DualConnector terminal's texts: what the till makes of a response.

// The status text of a payment (translatable) or of the end of day (fixed);
// a code without one of its own gets the response text.
QString DualConnectorOdemeDurumMetni(int status, const QString &responseText);
QString DualConnectorGunsonuDurumMetni(int status, const QString &responseText);

// The fields the payment printout carries, found by their labels in the lines
// of the single-byte text; the line with "~0xDA^^" ends the reading.
struct TDualConnectorFisAlanlari
{
    QString kartAdi;
    QString kartSahibi;
    QString aid;
    QString terminalId;
};
TDualConnectorFisAlanlari DualConnectorFisiniOku(const QByteArray &printout);

// "**** **** **** **** " and the last four characters of the trimmed number.
QString DualConnectorKartNoMaskele(const QString &cardNumber);
// "2512" → "25/12".
QString DualConnectorSonKullanmaTarihi(const QString &expiry);
// "yyyymmddhhnnss"; false when the text is no such date and time.
bool DualConnectorTarihiOku(const QString &text, QDateTime &out);

// The end-of-day printout as the till prints it: the Cyrillic look-alikes
// mended, "~" and the code lines gone, the headings in Azerbaijani and English.
QString DualConnectorGunsonuMetni(const QString &printout);
