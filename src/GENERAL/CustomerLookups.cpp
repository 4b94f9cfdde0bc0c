/*
 * Finds customers by card number, creates the missing ones and tells whether a customer may buy.
 * Creation looks the card up first, then opens a transaction, looks again and only then inserts,
 * so a row made in between is used and not doubled. A failed query is kept apart from an empty
 * result throughout, because only a proven absence may lead to an insert.
 */
#include "CustomerLookups.h"

#include "LookupQuery.h"
#include "RoutinesCrypto.h"
#include "app/Clock.h"
#include "db/Query.h"

namespace {

// Text columns of a customer row that the head office expects as '' rather than NULL.
const char *const kTextColumns[] = {
    "SURNAME",     "TAXOFFICE",   "TAXNR",      "ADDR",         "GRPCODE",    "TOWNCODE",
    "CITYCODE",    "COUNTRYCODE", "HOMETEL",    "MOBILETEL",    "OFFICETEL",  "EMAILADDR",
    "ADDR2",       "TOWNCODE2",   "CITYCODE2",  "COUNTRYCODE2", "COMPANYDEF", "COMPANYTASK",
    "JOB",         "FATHERNAME",  "BIRTHPLACE", "SERIALNO",     "TCNO",       "TOWN",
    "CITY",        "CITIZEN",     "HOMETEL2",   "MOBILETEL2",   "MOBILETEL3", "MOBILETEL4",
    "MOBILETEL5",  "MOBILETEL6",  "OFFICETEL2", "GIVEPLACE",    "SPECODE",    "SPECODE1",
    "SPECODE2",    "SPECODE3",    "SPECODE4",   "SPECODE5",     "STUDENTNR",  "STUDENTCLASS",
    "SHIPLOC_CODE"};

// Fills card only when a row is found; otherwise it keeps the caller's values. A false result
// means "no such customer" only while failed is false too. With duplicate card numbers the lowest
// LOGICALREF wins.
bool MusteriBul(Database &db, const QString &cardNo, MusteriKarti &card, bool &failed)
{
    Query q(db);
    failed = !q.OpenSql(
        db.GetDialect().FirstRows(QStringLiteral("SELECT LOGICALREF, LOGOCRMREF FROM BV_CUSTOMER"
                                                 " WHERE CARDNO = :CARDNO ORDER BY LOGICALREF"),
                                  1),
        {{QStringLiteral("CARDNO"), cardNo}});
    if (failed || q.IsEmpty())
        return false;
    card.iMusteriKartReferansi = q.FieldByIndex(0).AsLargeInt();
    card.iMusteriKartCrmRef = q.FieldByIndex(1).AsInteger();
    return true;
}

} // namespace

bool KartNoMusteriVarMi(const QString &cardNo, Database *connection)
{
    // Trimming serves the blank test only; the query gets the number as it was passed.
    if (cardNo.trimmed().isEmpty())
        return false;
    return KayitVarMi(connection,
                      QStringLiteral("SELECT LOGICALREF FROM BV_CUSTOMER XXNOLOCKXX"
                                     " WHERE CARDNO = :CARDNO"),
                      {{QStringLiteral("CARDNO"), cardNo}});
}

MusteriKarti KartNoIleMusteriGetirVeyaEkle(const QString &cardNo, Database *connection)
{
    MusteriKarti card;
    Database *db = OkunacakBaglanti(connection);
    if (!db || cardNo.trimmed().isEmpty())
        return card;
    bool failed = false;
    // A failed look-up ends here with both references 0; going on could insert a second row for an
    // existing card.
    if (MusteriBul(*db, cardNo, card, failed) || failed)
        return card;

    QStringList columns{
        QStringLiteral("TYPE_"),       QStringLiteral("CARDNO"),     QStringLiteral("NAME_"),
        QStringLiteral("LOGOCLREF"),   QStringLiteral("LOGOCRMREF"), QStringLiteral("LOGOCRMTYPE"),
        QStringLiteral("CREATEDDATE"), QStringLiteral("TRANSFERED"), QStringLiteral("CONTROLGUID")};
    // Each column name doubles as its parameter name, so columns and params must hold the same
    // set: a column added to one list needs its value in the other.
    SqlParams params{{QStringLiteral("TYPE_"), 1},
                     {QStringLiteral("CARDNO"), cardNo},
                     {QStringLiteral("NAME_"), cardNo},
                     {QStringLiteral("LOGOCLREF"), 0},
                     {QStringLiteral("LOGOCRMREF"), 0},
                     {QStringLiteral("LOGOCRMTYPE"), 0},
                     {QStringLiteral("CREATEDDATE"), Clock::CurrentNow()},
                     {QStringLiteral("TRANSFERED"), 0},
                     {QStringLiteral("CONTROLGUID"), GuidOlustur()}};
    for (const char *column : kTextColumns) {
        columns << QLatin1String(column);
        params.insert(QLatin1String(column), BosMetin());
    }
    QStringList values;
    // Gives ":TYPE_, :CARDNO, ..." in the order of columns, which keeps each value under its own
    // column.
    for (const QString &column : columns)
        values << QLatin1Char(':') + column;
    const QString insert =
        QStringLiteral("INSERT INTO BV_CUSTOMER (%1) VALUES (%2)")
            .arg(columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")));

    // Inside a caller's transaction the row joins it; otherwise it commits on its own.
    Transaction tx(*db);
    // No transaction at this point means it could not be started, so nothing is written and the
    // references stay 0.
    if (!db->InTransaction())
        return card;
    // A till of the store may have made the same card meanwhile.
    if (MusteriBul(*db, cardNo, card, failed) || failed)
        return failed ? MusteriKarti() : card;
    Query q(*db);
    const std::optional<qint64> key = q.InsertReturningKey(insert, params);
    // Only a transaction started here is committed. When the caller already had one, tx is not
    // active and the new key holds only if the caller commits.
    if (!key || (tx.IsActive() && !tx.Commit()))
        return MusteriKarti();
    card.iMusteriKartReferansi = *key;
    card.iMusteriKartCrmRef = 0;
    return card;
}

bool MusteriSatisaAcikMi(qint64 customerRef, Database *connection)
{
    // A reference without a row gives null and so counts as open; a caller that needs the customer
    // to exist has to check that separately.
    const QVariant status = IlkDegeriGetir(connection,
                                           QStringLiteral("SELECT SALESTATUS FROM BV_CUSTOMER"
                                                          " XXNOLOCKXX WHERE LOGICALREF = :REF"),
                                           {{QStringLiteral("REF"), customerRef}});
    return status.isNull() || status.toInt() == 0;
}
