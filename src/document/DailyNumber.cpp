/*
 * Gives out the day's document numbers from a counter in one row of BV_PARAMETERS, falling back to
 * the largest FICHENO of the day. GunlukFisNoAl raises the counter and reads it back in one
 * statement, while GunlukFisNoGetir only works out the next number. Both use the same SQL pieces
 * and the values of GunlukSayacDegerleri, so the parameter names must match across them.
 */
#include "DailyNumber.h"

#include "LookupQuery.h"
#include "app/Clock.h"
#include "db/Query.h"

namespace {

// Packs the date into one integer to compare with DAILYFICHEDAY: 5 March 2024 becomes 20240305.
int GunNumarasi(const QDate &gun)
{
    return gun.year() * 10000 + gun.month() * 100 + gun.day();
}

// The largest FICHENO of the day, as SQL. A range on DATE_ instead of its date
// part: the same day on every engine, and the index on the column still serves.
QString GununEnBuyugu()
{
    return QStringLiteral("(SELECT MAX(FICHENO) FROM BV_STFICHE XXNOLOCKXX "
                          "WHERE DATE_ >= :GUNBASI AND DATE_ < :ERTESIGUN)");
}

const QString &ParametreSatiri()
{
    // Picks the row with the smallest LOGICALREF, so reading and raising use the same counter even
    // if the table has several rows.
    static const QString kosul =
        QStringLiteral(" WHERE LOGICALREF = (SELECT MIN(LOGICALREF) FROM BV_PARAMETERS)");
    return kosul;
}

} // namespace

QString GunlukSayacAtamasi(int adet)
{
    // The day's documents are read only on the first number of a day.
    return QStringLiteral("DAILYFICHENO = COALESCE(CASE WHEN DAILYFICHEDAY = :GUN THEN "
                          "DAILYFICHENO END, ") +
           GununEnBuyugu() + QStringLiteral(", 0) + %1, DAILYFICHEDAY = :GUN").arg(adet);
}

// GUNBASI and ERTESIGUN bound a half-open range: midnight of the next day already belongs to that
// day.
SqlParams GunlukSayacDegerleri(const QDate &gun)
{
    return {{QStringLiteral("GUN"), GunNumarasi(gun)},
            {QStringLiteral("GUNBASI"), gun.startOfDay()},
            {QStringLiteral("ERTESIGUN"), gun.addDays(1).startOfDay()}};
}

int GunlukFisNoGetir(Database *connection)
{
    bool basarisiz = false;
    const QVariant sonraki = IlkDegeriGetir(
        connection,
        QStringLiteral("SELECT COALESCE((SELECT DAILYFICHENO FROM BV_PARAMETERS XXNOLOCKXX") +
            ParametreSatiri() + QStringLiteral(" AND DAILYFICHEDAY = :GUN), ") + GununEnBuyugu() +
            QStringLiteral(", 0) + 1"),
        GunlukSayacDegerleri(Clock::CurrentNow().date()), true, &basarisiz);
    // A failed read has already been shown by the lookup, so 1 is only a number to display.
    if (basarisiz || sonraki.isNull())
        return 1;
    return sonraki.toInt();
}

bool GunlukFisNoAl(Database &db, const QDate &gun, int &no, QString &hata, int adet)
{
    no = 0;
    const SqlParams degerler = GunlukSayacDegerleri(gun);
    Query q(db);
    if (!q.OpenSql(db.GetDialect().UpdateReturning(
                       QStringLiteral("UPDATE BV_PARAMETERS SET ") + GunlukSayacAtamasi(adet),
                       ParametreSatiri(), QStringLiteral("DAILYFICHENO")),
                   degerler)) {
        hata = q.LastError();
        return false;
    }
    if (!q.IsEmpty()) {
        q.First();
        // The statement returns the last number taken. With the counter at 41 and `adet` 3 it
        // returns 44, and the first number is 44 - 3 + 1 = 42.
        no = q.FieldByIndex(0).AsInteger() - adet + 1;
        return true;
    }
    // No parameters row to count on.
    Query enBuyuk(db);
    // Binds just the two range values, since this statement has no GUN parameter. Nothing is
    // raised or kept here.
    if (!enBuyuk.OpenSql(
            QStringLiteral("SELECT COALESCE(") + GununEnBuyugu() + QStringLiteral(", 0) + 1"),
            {{QStringLiteral("GUNBASI"), degerler.value(QStringLiteral("GUNBASI"))},
             {QStringLiteral("ERTESIGUN"), degerler.value(QStringLiteral("ERTESIGUN"))}})) {
        hata = enBuyuk.LastError();
        return false;
    }
    enBuyuk.First();
    no = enBuyuk.FieldByIndex(0).AsInteger();
    return true;
}
