#include "PromotionPackage.h"

#include <QStringList>

#include "PromotionLookups.h"
#include "Staging.h"
#include "db/Database.h"

namespace {

// Every column of the rule table, the key included: the head office's keys
// order the rules and break their ties.
const char *const kKolonlar =
    "LOGICALREF, TYPE_, LINETYPE, FIRSTTOTAL, LASTTOTAL, POINTRATE, AVBLPOINT, AVBLPOINTTOTAL, "
    "SHOPPINGTOTAL, DISCPRICE, DISCRATE, TAKENITEMAMOUNT, GIVEITEMAMOUNT, BEGDATE, ENDDATE, "
    "SELLPRICE, CREATEDDATE, MODIFIEDDATE, PUANCALCTYPE, RYNCODE, CUSTGRPCODE, PAYMENTTYPE, "
    "DISCTYPE, ITEMREF, GIVEITEMREF, FIRSTAMOUNT, LASTAMOUNT, DESCRIPTION_, GROUPTYPE, "
    "GROUPVALUE, MONDAY, TUESDAY, WEDNESDAY, THURSDAY, FRIDAY, SATURDAY, SUNDAY, "
    "FREEGROUPTYPE, FREEGROUPVALUE, CURRCODE, STARTDATE, STARTTIME, STOPDATE, STOPTIME, "
    "LIMITTYPE, LIMITVALUE, TRADINGGRP, PARAM1, UNITCODE";

} // namespace

bool PromosyonKurallariniYaz(Database &db, int tip, QString &hata)
{
    hata.clear();
    const bool turlu = tip == 0 || tip == 1;
    SqlParams p;
    if (turlu)
        p.insert(QStringLiteral("TIP"), tip);
    const QString kosul = turlu ? QStringLiteral(" WHERE TYPE_ = :TIP") : QString();
    const QString kolonlar = QString::fromLatin1(kKolonlar);
    const bool sqlServer = db.GetBackend() == Backend::SqlServer;
    return db.Exec(QStringLiteral("DELETE FROM BV_PROMOTION") + kosul, p, &hata) &&
           (!sqlServer ||
            db.Exec(QStringLiteral("SET IDENTITY_INSERT BV_PROMOTION ON"), {}, &hata)) &&
           db.Exec(QStringLiteral("INSERT INTO BV_PROMOTION (") + kolonlar +
                       QStringLiteral(") SELECT ") + kolonlar +
                       QStringLiteral(" FROM BV_TMPPROMOTION") + kosul,
                   p, &hata) &&
           (!sqlServer ||
            db.Exec(QStringLiteral("SET IDENTITY_INSERT BV_PROMOTION OFF"), {}, &hata));
}

void PromosyonKurallariYazildi(Database &db)
{
    // A PostgreSQL identity does not follow keys written into it.
    if (db.GetBackend() == Backend::PostgreSQL)
        db.Exec(QStringLiteral("SELECT setval(pg_get_serial_sequence('bv_promotion', 'logicalref'),"
                               " GREATEST((SELECT MAX(LOGICALREF) FROM BV_PROMOTION), 1))"));
    PromosyonKurallariDegisti();
}

bool PromosyonPaketiniUygula(Database &db, int tip, QString &hata)
{
    hata.clear();
    const AsamaEki asama(db);
    if (!asama.Tamam()) {
        hata = asama.Hata();
        return false;
    }
    Transaction tx(db);
    if (!tx.IsActive()) {
        hata = db.LastError();
        return false;
    }
    if (!PromosyonKurallariniYaz(db, tip, hata))
        return false;
    if (!tx.Commit()) {
        hata = db.LastError();
        return false;
    }
    PromosyonKurallariYazildi(db);
    return true;
}
