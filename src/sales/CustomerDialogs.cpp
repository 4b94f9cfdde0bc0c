/*
 * Finds a customer in BV_CUSTOMER by card number or by ERP account reference. Both public finders
 * clear the result, choose the given connection or else the local one, and share one query that
 * copies the first row. A false result from them therefore leaves an empty card, not the previous
 * customer.
 */
#include "CustomerDialogs.h"

#include "Connections.h"
#include "db/Query.h"

namespace {

// The first customer card whose `kolon` holds `deger`.
bool MusteriKartiniBul(const char *kolon, const QVariant &deger, TMusteriKarti &kart,
                       Database *db)
{
    Query q(*db);
    // A column name cannot be a bound parameter, so it is put into the text and must come from a
    // literal in the code; the value is bound. With duplicates the ORDER BY makes the lowest
    // LOGICALREF win every time.
    if (!q.OpenSql(QStringLiteral("SELECT LOGICALREF, LOGOCLREF, LOGOCRMREF, LOGOCRMTYPE, "
                                  "SALESTATUS, CARDNO, NAME_, SURNAME FROM BV_CUSTOMER XXNOLOCKXX "
                                  "WHERE %1 = :DEGER ORDER BY LOGICALREF")
                       .arg(QLatin1String(kolon)),
                   {{QStringLiteral("DEGER"), deger}}) ||
        q.Eof())
        return false;
    // boolCariIptal has no column here and keeps the false that the finders' reset gave it.
    kart.iMusteriReferansi = q.FieldByName(QStringLiteral("LOGICALREF")).AsInteger();
    kart.iMusteriLogoReferansi = q.FieldByName(QStringLiteral("LOGOCLREF")).AsInteger();
    kart.iMusteriCrmReferansi = q.FieldByName(QStringLiteral("LOGOCRMREF")).AsInteger();
    kart.iMusteriKartTipi = q.FieldByName(QStringLiteral("LOGOCRMTYPE")).AsInteger();
    kart.iSatisDurumu = q.FieldByName(QStringLiteral("SALESTATUS")).AsInteger();
    kart.strMusteriKartNo = q.FieldByName(QStringLiteral("CARDNO")).AsString();
    kart.strMusteriAdi = q.FieldByName(QStringLiteral("NAME_")).AsString();
    kart.strMusteriSoyadi = q.FieldByName(QStringLiteral("SURNAME")).AsString();
    return true;
}

} // namespace

bool MusteriKartNoIleBul(const QString &strKartNo, TMusteriKarti &kart, Database *baglanti)
{
    kart = {};
    const QString kartNo = strKartNo.trimmed();
    Database *db = baglanti ? baglanti : LocalConnection();
    if (kartNo.isEmpty() || !db)
        return false;
    return MusteriKartiniBul("CARDNO", kartNo, kart, db);
}

bool MusteriCariRefIleBul(int iCariRef, TMusteriKarti &kart, Database *baglanti)
{
    kart = {};
    Database *db = baglanti ? baglanti : LocalConnection();
    // References of 0 or below are refused before the query, so rows that merely hold 0 in
    // LOGOCLREF are not matched.
    if (iCariRef <= 0 || !db)
        return false;
    return MusteriKartiniBul("LOGOCLREF", iCariRef, kart, db);
}

bool TformCustomerList::MusteriKartiGetir(TMusteriKarti &, bool, int, bool)
{
    return false;
}

bool TformCustomerCardNum::KartNoGirisi(QString &)
{
    return false;
}

bool TformCustomerCardNum::MusteriKartiGetir(TMusteriKarti &kart)
{
    QString kartNo;
    // Without a number the caller's card is left as it was; from the lookup on, it is cleared
    // first.
    if (!KartNoGirisi(kartNo))
        return false;
    return MusteriKartNoIleBul(kartNo, kart);
}

void TformCustomerRiskBalance::MusteriRiskLimitBilgileriGoster(const QString &, const QString &,
                                                               double, double, double, double,
                                                               const QString &)
{
}
