#pragma once

#include <functional>

#include <QList>
#include <QString>

#include "JsonValue.h"

class MemTable;

// The sale and money-back document of the cash box without its transports: which
// lines and payments go, the amounts as each service wants them and the request
// bodies. Everything here reads the tables and writes JSON; nothing is sent.
namespace CashBox {

// Document types 2, 3, 6 and 7 (return invoices and dispatches) are returns.
bool IadeBelgesiMi(int belgeTipi);

// One document line (LINETYPE 0 or 3 with NETAMOUNT above 0), in table order.
struct TBelgeSatiri
{
    QString ITEMNAME;
    QString ITEMCODE;
    QString UNITCODE;
    QString SECTIONCODE;   // empty when the table has no such column
    double Miktar = 0;     // NETAMOUNT to two decimals
    double Tutar = 0;      // VATMATRAH + VATAMNT to two decimals
    double BirimFiyat = 0; // Tutar / Miktar to two decimals
    double KdvOrani = 0;   // RATE
};
// Throws IstekHatasi for a line whose quantity is 0.00 to two decimals: its unit
// price would be a division by zero.
QList<TBelgeSatiri> BelgeSatirlari(MemTable &satirlar);

// The VAT groups of the document lines: the rate and the sum of VATAMNT +
// VATMATRAH per rate, rates ascending; a rate whose values are all empty is left out.
struct TKdvGrubu
{
    double Oran = 0;
    double Toplam = 0;
};
QList<TKdvGrubu> KdvGruplari(MemTable &satirlar);

// The payment groups by TYPE_; other types are in none. `bonusSayilir` false
// leaves the bonus group at 0 (points are no payment unless POINTPAYMENTTYPE is 2).
struct TOdemeGruplari
{
    double Nakit = 0;
    double Kart = 0;
    double Cek = 0;
    double Bonus = 0;
    double Kredi = 0;
    double Taksit = 0; // types 9000 and 9001 (in Kredi too)
};
TOdemeGruplari OdemeGruplari(MemTable &odemeler, bool bonusSayilir);

// Brings the groups, in the order given, to `toplam`: a shortfall goes to the first
// group holding at least as much, a surplus comes off the first group holding at
// least as much; when none does nothing changes.
void OdemeleriToplamaEsitle(double toplam, const QList<double *> &gruplar);

// An amount in minor units: two decimals first, so 0.29 gives 29, never 28.
qint64 Kurus(double amount);

// The `data` of the ZeroMQ `createDocument` request.
struct TZmqBelgeGirdisi
{
    bool iade = false;
    QString ustBelgeId;
    QString baslik; // the receipt header markup; only with `baslikVar`
    bool baslikVar = false;
    QString kasiyer;
    QString musteriAdi;
    bool puanOdeme = false; // POINTPAYMENTTYPE 2
};
JsonValue ZmqBelgeVerisi(const TZmqBelgeGirdisi &g, MemTable &satirlar, MemTable &odemeler);
// The receipt header markup from EXP1 to EXP6 of the BV_HEADER row of TYPE_ 0.
QString ZmqBaslikMetni(const QStringList &exp);

// The signed HTTP document, compacted: no white space but the spaces of the item
// names, and texts such as the register code and the cashier's name without theirs.
struct TImzaliBelgeGirdisi
{
    bool iade = false;
    QString ustBelgeId;
    QString belgeNo; // the day's next document number
    QString kasaKodu;
    QString kasiyer;
};
QString ImzaliBelge(const TImzaliBelgeGirdisi &g, MemTable &satirlar, MemTable &odemeler);

// The Webkassa check. `birimKodu` gives the cash box's unit code of a till unit
// code; a unit code that is not a number throws IstekHatasi naming it, since it is
// written into the request as a bare number.
struct TWebkassaGirdisi
{
    bool iade = false;
    QString token;
    QString kasaNo;  // TERMINALID
    QString belgeId; // ExternalCheckNumber
};
JsonValue WebkassaCheck(const TWebkassaGirdisi &g, MemTable &satirlar, MemTable &odemeler,
                        const std::function<QString(const QString &)> &birimKodu);

// The REST JSON sale or money back.
struct TRestJsonGirdisi
{
    bool iade = false;
    QString ustBelgeId;
    QString musteriAdi;
    QString kasiyer;
    QString kullanici;
    QString sifre;
    bool puanOdeme = false;
};
JsonValue RestJsonBelge(const TRestJsonGirdisi &g, MemTable &satirlar, MemTable &odemeler);

} // namespace CashBox
