/*
 * Reads and advances the counters kept in the first row of BV_GENPARAMS and BV_PARAMETERS, and
 * works out the day's next document number from BV_STFICHE. Plain reads go through SayaciOku and
 * reserve nothing. Advances go through SayaciIlerlet, where one UPDATE both changes the counter
 * and returns its new value, so no separate read can pick up another till's change.
 */
#include "ZCounters.h"

#include "LookupQuery.h"
#include "SqlHelpers.h"
#include "app/Clock.h"

namespace {

// Gives 1 for a failed read, an empty table, a null and a stored 0 alike, so the result alone does
// not tell a failure from a real 1; a failed query leaves its text in `error` when the caller
// passes one. `column` goes into the SQL as it is and must be a fixed column name.
int SayaciOku(const QString &column, Database *connection, QString *error = nullptr)
{
    bool failed = false;
    const QString select =
        QStringLiteral("SELECT %1 FROM BV_GENPARAMS XXNOLOCKXX ORDER BY LOGICALREF").arg(column);
    QVariant value;
    if (error) {
        // The caller reports the failure itself (inside its own transaction).
        error->clear();
        Database *db = connection ? connection : LocalConnection();
        if (!db)
            return 1;
        Query q(*db);
        if (!q.OpenSql(db->GetDialect().FirstRows(select, 1))) {
            *error = q.LastError();
            return 1;
        }
        if (q.IsEmpty())
            return 1;
        value = q.FieldByName(column).Value();
    } else {
        value = IlkDegeriGetir(connection, select, {}, true, &failed);
    }
    if (failed || value.isNull())
        return 1;
    const int n = value.toInt();
    return n == 0 ? 1 : n;
}

struct Sayac
{
    QString table;
    QString column;
    QString newValue; // SQL of the new value, e.g. "COALESCE(ZNO, 0) + 1"
    // Must hold a value for each placeholder in newValue; SayaciIlerlet adds CREATEDDATE itself.
    SqlParams params;
    // Also decides which column the INSERT of a missing first row names.
    bool stamp = true; // sets CREATEDDATE
};

// One UPDATE of the table's first row that hands back the new value. A table
// without a row gets one first, as the dataset edit of the old program did;
// should two tills make that row at once, the first row still serves both.
bool SayaciIlerlet(const Sayac &s, Database *connection, qint64 &value)
{
    Database *db = OkunacakBaglanti(connection);
    if (!db)
        return false;
    QString set = QStringLiteral("UPDATE %1 SET %2 = %3").arg(s.table, s.column, s.newValue);
    SqlParams params = s.params;
    if (s.stamp) {
        set += QStringLiteral(", CREATEDDATE = :CREATEDDATE");
        params.insert(QStringLiteral("CREATEDDATE"), Clock::CurrentNow());
    }
    // MIN(LOGICALREF) picks the same row that SayaciOku reads through its ORDER BY, so reading and
    // advancing stay on one counter even if the table has more rows.
    const QString sql = db->GetDialect().UpdateReturning(
        set, QStringLiteral(" WHERE LOGICALREF = (SELECT MIN(LOGICALREF) FROM %1)").arg(s.table),
        s.column);
    const bool show = MesajGosterilebilir();
    // The second pass is for a table that was empty. The first UPDATE then returns no row, an
    // INSERT adds one, and the second UPDATE turns its null counter into COALESCE(NULL, 0) + 1 =
    // 1.
    for (int attempt = 0; attempt < 2; ++attempt) {
        Query q(*db);
        QString error;
        if (OpenQuery(sql, q, params, connection == nullptr, show, &error)) {
            value = q.FieldByIndex(0).AsLargeInt();
            return true;
        }
        // An error text means the statement itself failed, and inserting a row would not help.
        // Without one, the UPDATE simply found no row, which is worth one insert and one retry.
        if (!error.isEmpty() || attempt > 0)
            return false;
        // The INSERT has to name some column: the date where the counter is stamped, otherwise the
        // counter itself with NULL. The retried UPDATE then sets the real value.
        const bool inserted =
            s.stamp
                ? ExecuteSql(QStringLiteral("INSERT INTO %1 (CREATEDDATE) VALUES (:CREATEDDATE)")
                                 .arg(s.table),
                             {{QStringLiteral("CREATEDDATE"),
                               params.value(QStringLiteral("CREATEDDATE"))}},
                             db, false, show)
                : ExecuteSql(
                      QStringLiteral("INSERT INTO %1 (%2) VALUES (NULL)").arg(s.table, s.column),
                      {}, db, false, show);
        if (!inserted)
            return false;
    }
    return false;
}

bool GenelSayaciArttir(const QString &column, Database *connection, int *newValue)
{
    qint64 value = 0;
    if (!SayaciIlerlet({QStringLiteral("BV_GENPARAMS"),
                        column,
                        QStringLiteral("COALESCE(%1, 0) + 1").arg(column),
                        {},
                        true},
                       connection, value))
        return false;
    // Written on success only; after a failure the caller's variable keeps what it held.
    if (newValue)
        *newValue = int(value);
    return true;
}

} // namespace

int ZNoGetir(Database *connection, QString *error)
{
    return SayaciOku(QStringLiteral("ZNO"), connection, error);
}

int EcrZNoGetir(Database *connection)
{
    return SayaciOku(QStringLiteral("ECRZNO"), connection);
}

int PBZNoGetir(Database *connection)
{
    return SayaciOku(QStringLiteral("PBZNO"), connection);
}

bool ZNoArttir(Database *connection, int *newValue)
{
    return GenelSayaciArttir(QStringLiteral("ZNO"), connection, newValue);
}

bool PBZNoArttir(Database *connection, int *newValue)
{
    return GenelSayaciArttir(QStringLiteral("PBZNO"), connection, newValue);
}

// Stores the number after the given report, whatever the counter held before: report 41 sets
// ECRZNO to 42. With a number below 1 there is no report to follow, so the stored counter goes up
// by one instead.
bool EcrZNoArttir(int reportNumber, Database *connection, int *newValue)
{
    if (reportNumber < 1)
        return GenelSayaciArttir(QStringLiteral("ECRZNO"), connection, newValue);
    qint64 value = 0;
    if (!SayaciIlerlet({QStringLiteral("BV_GENPARAMS"),
                        QStringLiteral("ECRZNO"),
                        QStringLiteral(":ECRZNO"),
                        {{QStringLiteral("ECRZNO"), qint64(reportNumber) + 1}},
                        true},
                       connection, value))
        return false;
    if (newValue)
        *newValue = int(value);
    return true;
}

// Each successful call uses up a number, even if the payment is then dropped. An empty string
// means that no number could be taken.
QString OdemeBelgeNoGetir(Database *connection)
{
    qint64 value = 0;
    if (!SayaciIlerlet({QStringLiteral("BV_PARAMETERS"),
                        QStringLiteral("PAYMENTDOCNR"),
                        QStringLiteral("COALESCE(PAYMENTDOCNR, 0) + 1"),
                        {},
                        false},
                       connection, value))
        return QString();
    return QString::number(value);
}

QString PBSonTokenGetir(Database *connection)
{
    const QVariant token = IlkDegeriGetir(
        connection,
        QStringLiteral("SELECT PBLASTTOKEN FROM BV_PARAMETERS XXNOLOCKXX ORDER BY LOGICALREF"), {});
    return token.isNull() ? QString() : token.toString();
}

void PBSonTokenKaydet(const QString &token, Database *connection)
{
    Database *db = OkunacakBaglanti(connection);
    if (!db)
        return;
    // Without a WHERE the token goes to every row, so the first row, which PBSonTokenGetir reads,
    // has it too.
    BaglantidaSqlCalistirSessiz(
        QStringLiteral("UPDATE BV_PARAMETERS SET PBLASTTOKEN = :TOKEN"), *db,
        {{QStringLiteral("TOKEN"), token.isNull() ? BosMetin() : token}}, connection == nullptr);
}

// Takes the largest DOCNO of today plus one: 17 gives 18. The number is not reserved, so until a
// document with it is stored the next call gives the same one.
qint64 GunlukBelgeNoGetir(Database *connection)
{
    // A range on DATE_ rather than its date part: the same day on every engine.
    const QDate today = Clock::CurrentNow().date();
    bool failed = false;
    // The end of the range is exclusive, so a document dated exactly at the next midnight counts
    // for the next day.
    const QVariant largest = IlkDegeriGetir(
        connection,
        QStringLiteral("SELECT MAX(STF.DOCNO) AS DOCNO FROM BV_STFICHE STF XXNOLOCKXX"
                       " WHERE STF.DATE_ >= :DAYSTART AND STF.DATE_ < :NEXTDAY"),
        {{QStringLiteral("DAYSTART"), today.startOfDay()},
         {QStringLiteral("NEXTDAY"), today.addDays(1).startOfDay()}},
        true, &failed);
    if (failed || largest.isNull())
        return 1;
    // The value is parsed as text with its blanks trimmed; one that is not a whole number restarts
    // at 1, as a day without documents does.
    bool number = false;
    const qint64 value = largest.toString().trimmed().toLongLong(&number);
    return number ? value + 1 : 1;
}
