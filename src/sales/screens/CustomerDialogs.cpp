/*
 * Finds a customer by card number or account reference, or lets the user pick one through the
 * selection dialogs. The two lookups share one query on BV_CUSTOMER and differ only in the column
 * they compare. Each entry point resets the caller's record first, so a lookup that fails leaves
 * defaults there and not the customer of an earlier call.
 */
#include "CustomerDialogs.h"

#include "Connections.h"
#include "UnitCustomerCardNum.h"
#include "UnitCustomerList.h"
#include "db/Query.h"

namespace {

// The first customer card whose `kolon` holds `deger`.
bool MusteriKartiniBul(const char *kolon, const QVariant &deger, TSecilenMusteri &kart,
                       Database *db)
{
    // The column name goes into the statement as text because a name cannot be bound, so callers
    // must pass a fixed literal. With duplicates the lowest LOGICALREF wins.
    Query q(*db);
    if (!q.OpenSql(QStringLiteral("SELECT LOGICALREF, LOGOCLREF, LOGOCRMREF, LOGOCRMTYPE, "
                                  "SALESTATUS, CARDNO, NAME_, SURNAME FROM BV_CUSTOMER XXNOLOCKXX "
                                  "WHERE %1 = :DEGER ORDER BY LOGICALREF")
                       .arg(QLatin1String(kolon)),
                   {{QStringLiteral("DEGER"), deger}}) ||
        q.Eof())
        return false;
    // Written only once a row exists; boolCariIptal is not touched and stays false.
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

bool MusteriKartNoIleBul(const QString &strKartNo, TSecilenMusteri &kart, Database *baglanti)
{
    kart = {};
    const QString kartNo = strKartNo.trimmed();
    Database *db = baglanti ? baglanti : LocalConnection();
    if (kartNo.isEmpty() || !db)
        return false;
    return MusteriKartiniBul("CARDNO", kartNo, kart, db);
}

bool MusteriCariRefIleBul(int iCariRef, TSecilenMusteri &kart, Database *baglanti)
{
    kart = {};
    Database *db = baglanti ? baglanti : LocalConnection();
    // 0 is the unset account reference of TSecilenMusteri, so it must not be searched for.
    if (iCariRef <= 0 || !db)
        return false;
    return MusteriKartiniBul("LOGOCLREF", iCariRef, kart, db);
}

bool MusteriListesindenSec(TSecilenMusteri &kart, bool boolInceleModu, int iKonumlanmaReferansi,
                           bool boolEvrakTipiSor)
{
    kart = {};
    // The first five arguments are all integers: a swapped pair would still compile and put the
    // wrong reference on the sale.
    return TformCustomerList::MusteriKartiGetir(
        kart.iMusteriLogoReferansi, kart.iMusteriCrmReferansi, kart.iMusteriReferansi,
        kart.iMusteriKartTipi, kart.iSatisDurumu, kart.strMusteriKartNo, kart.strMusteriAdi,
        kart.strMusteriSoyadi, kart.boolCariIptal, boolInceleModu, iKonumlanmaReferansi,
        boolEvrakTipiSor);
}

bool KartNoIleMusteriSec(TSecilenMusteri &kart)
{
    kart = {};
    // This dialog has no removal flag, so boolCariIptal keeps the false of the reset above.
    return TformCustomerCardNum::MusteriKartiGetir(
        kart.iMusteriLogoReferansi, kart.iMusteriCrmReferansi, kart.iMusteriReferansi,
        kart.iMusteriKartTipi, kart.iSatisDurumu, kart.strMusteriKartNo, kart.strMusteriAdi,
        kart.strMusteriSoyadi);
}

void TformCustomerRiskBalance::MusteriRiskLimitBilgileriGoster(const QString &, const QString &,
                                                               double, double, double, double,
                                                               const QString &)
{
}
