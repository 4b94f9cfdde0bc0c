/*
 * Runs one select and hands back its first value, its first row or just whether a row exists. The
 * three readers share OpenFirstRow, which has the dialect cut the select to one row and turns a
 * non-empty error text into the failed flag. Two of them resolve a null connection to the
 * session's own and build their query on it; the row reader takes a query its caller has built.
 */
#include "LookupQuery.h"

#include <QCoreApplication>
#include <QThread>

#include "Connections.h"
#include "SqlHelpers.h"
#include "db/Query.h"

namespace {

// Only the session's own connection is probed and re-established; a caller's
// connection (a worker's, a second till's) is its owner's business.
bool OpenFirstRow(Database *connection, const QString &select, const SqlParams &params,
                  bool showErrors, bool *failed, Query &q)
{
    QString error;
    // The dialect comes from the query's own database; `connection` only tells, by being null,
    // that the session's connection is in use.
    const bool rows = OpenQuery(q.GetDatabase().GetDialect().FirstRows(select, 1), q, params,
                                connection == nullptr, showErrors && MesajGosterilebilir(), &error);
    if (failed)
        *failed = !error.isEmpty();
    return rows;
}

} // namespace

Database *OkunacakBaglanti(Database *connection)
{
    return connection ? connection : LocalConnection();
}

bool MesajGosterilebilir()
{
    const QCoreApplication *app = QCoreApplication::instance();
    // False as well while no application object exists.
    return app && QThread::currentThread() == app->thread();
}

QString BosMetin()
{
    return QStringLiteral("");
}

QVariant IlkDegeriGetir(Database *connection, const QString &select, const SqlParams &params,
                        bool showErrors, bool *failed, bool *found)
{
    if (failed)
        *failed = false;
    if (found)
        *found = false;
    Database *db = OkunacakBaglanti(connection);
    if (!db) {
        // Having no connection counts as a failure, so it is not mistaken for an empty result.
        if (failed)
            *failed = true;
        return QVariant();
    }
    Query q(*db);
    if (!OpenFirstRow(connection, select, params, showErrors, failed, q))
        return QVariant();
    // Set before the value is read: a row holding NULL gives found = true with a null value.
    if (found)
        *found = true;
    return q.FieldByIndex(0).Value();
}

bool IlkSatiriGetir(Database *connection, const QString &select, const SqlParams &params, Query &q,
                    bool showErrors, bool *failed)
{
    return OpenFirstRow(connection, select, params, showErrors, failed, q);
}

bool KayitVarMi(Database *connection, const QString &select, const SqlParams &params,
                bool showErrors, bool *failed)
{
    if (failed)
        *failed = false;
    Database *db = OkunacakBaglanti(connection);
    if (!db) {
        if (failed)
            *failed = true;
        return false;
    }
    Query q(*db);
    return OpenFirstRow(connection, select, params, showErrors, failed, q);
}
