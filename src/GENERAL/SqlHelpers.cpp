#include "SqlHelpers.h"

#include <cmath>

#include <QCoreApplication>
#include <QHash>
#include <QLocale>
#include <QThread>

#include "MessageHelpers.h"
#include "Session.h"
#include "app/Text.h"
#include "db/SameTextFront.h"

namespace {

bool OnUiThread()
{
    return QCoreApplication::instance() &&
           QThread::currentThread() == QCoreApplication::instance()->thread();
}

struct MacroValues
{
    QString storeDatabase;
    QString firmDatabase;
    int firm = -1;
    int period = -1;

    bool operator==(const MacroValues &) const = default;
};

// Workers read the published values, the UI thread its own.
MacroValues CurrentMacroValues()
{
    const auto take = [](const SessionValues &s) {
        return MacroValues{s.Local_DatabaseName, s.ErpSql.SQLDBNAME, s.FIRMNR, s.PERIODNR};
    };
    if (OnUiThread())
        return take(Session());
    return take(*SessionSnapshot());
}

// ERP table names carry the firm in three digits and the period in two ("LG_001_01_").
QString Padded(int number, int width)
{
    return number < 0 ? QString::number(number)
                      : QString::number(number).rightJustified(width, QLatin1Char('0'));
}

bool QuotedName(const QString &name, QString &out, QString &error)
{
    if (name.contains(QLatin1Char('"'))) {
        error = Tr("Veritabanı adı geçersiz.");
        return false;
    }
    out = QLatin1Char('"') + name + QLatin1Char('"');
    return true;
}

bool Fail(const QString &message, bool showErrors, QString *error)
{
    if (showErrors)
        ShowWarningMessage(HataMetni(message));
    if (error)
        *error = message;
    return false;
}

Dialect DialectOr(const Dialect *dialect)
{
    if (dialect)
        return *dialect;
    if (Database *local = LocalConnection())
        return local->GetDialect();
    return Dialect(Backend::SqlServer);
}

bool Expand(const QString &sql, const Dialect &dialect, QString &text, QString &error)
{
    error.clear();
    text = ExpandSqlPlaceholders(sql, &error, &dialect);
    return error.isEmpty();
}

} // namespace

QString ExpandSqlPlaceholders(const QString &sql, QString *error, const Dialect *dialect)
{
    if (error)
        error->clear();
    const MacroValues v = CurrentMacroValues();
    const Dialect d = DialectOr(dialect);
    // The texts of a sale come again on every line, with the same values.
    struct Expanded
    {
        MacroValues values;
        Backend backend;
        QString text;
    };
    static thread_local QHash<QString, Expanded> expanded;
    static thread_local SameTextFront<Expanded> same;
    if (const Expanded *e = same.Find(sql); e && e->backend == d.GetBackend() && e->values == v)
        return e->text;
    if (const auto it = expanded.constFind(sql);
        it != expanded.constEnd() && it->backend == d.GetBackend() && it->values == v) {
        same.Put(sql, *it);
        return it->text;
    }
    QString out = sql;
    QString reason;
    const struct
    {
        const char *macro;
        const QString *database;
    } names[] = {{"XXSYSDBXX", &v.storeDatabase}, {"XXFIRMDBXX", &v.firmDatabase}};
    for (const auto &n : names) {
        const QLatin1String macro(n.macro);
        if (!out.contains(macro, Qt::CaseInsensitive))
            continue;
        QString quoted;
        if (!QuotedName(*n.database, quoted, reason)) {
            if (error)
                *error = reason;
            return QString();
        }
        out.replace(macro, quoted, Qt::CaseInsensitive);
    }
    const QString firm = Padded(v.firm, 3);
    const QString period = Padded(v.period, 2);
    out.replace(QLatin1String("XXFXX"), firm, Qt::CaseInsensitive);
    out.replace(QLatin1String("XXFPXX"), firm + QLatin1Char('_') + period, Qt::CaseInsensitive);
    out.replace(QLatin1String("XXTBLXX"), QStringLiteral("BV_"), Qt::CaseInsensitive);
    out.replace(QLatin1String("XXPXX"), period, Qt::CaseInsensitive);
    out = d.ExpandMacros(out);
    if (expanded.size() >= 256)
        expanded.clear();
    expanded.insert(sql, {v, d.GetBackend(), out});
    same.Put(sql, {v, d.GetBackend(), out});
    return out;
}

bool OpenQuery(const QString &sql, Query &query, const SqlParams &params, bool checkConnection,
               bool showErrors, QString *error)
{
    // The cashier left the wait for the server: the statement is not sent.
    if (checkConnection && !EnsureLocalConnection())
        return Fail(BaglantiBeklemesiBirakildiMetni(), showErrors, error);
    QString text, err;
    if (!Expand(sql, query.GetDatabase().GetDialect(), text, err))
        return Fail(err, showErrors, error);
    if (!query.OpenSql(text, params))
        return Fail(query.LastError(), showErrors, error);
    if (error)
        error->clear();
    return query.RecordCount() > 0;
}

bool OpenQueryFD(const QString &sql, Query &query, const SqlParams &params, QString *error)
{
    return OpenQuery(sql, query, params, true, false, error);
}

bool OpenQueryInTransaction(const QString &sql, Query &query, const SqlParams &params,
                            bool checkConnection, bool showErrors, QString *error)
{
    // The cashier left the wait for the server: the statement is not sent.
    if (checkConnection && !EnsureLocalConnection())
        return Fail(BaglantiBeklemesiBirakildiMetni(), showErrors, error);
    Database &db = query.GetDatabase();
    const bool own = !db.InTransaction();
    if (own && !db.BeginTransaction())
        return Fail(db.LastError(), showErrors, error);
    QString err;
    const bool rows = OpenQuery(sql, query, params, false, false, &err);
    if (!err.isEmpty()) {
        if (own)
            db.Rollback();
        return Fail(err, showErrors, error);
    }
    if (own && !db.Commit()) {
        const QString message = db.LastError();
        db.Rollback();
        return Fail(message, showErrors, error);
    }
    if (error)
        error->clear();
    return rows;
}

bool ExecuteSql(const QString &sql, const SqlParams &params, Database *connection,
                bool checkConnection, bool showErrors, QString *error)
{
    // The cashier left the wait for the server: the statement is not sent.
    if (checkConnection && !EnsureLocalConnection())
        return Fail(BaglantiBeklemesiBirakildiMetni(), showErrors, error);
    Database *db = connection ? connection : LocalConnection();
    if (!db)
        return Fail(Tr("Bağlantı Başarısız"), showErrors, error);
    QString text, err;
    if (!Expand(sql, db->GetDialect(), text, err))
        return Fail(err, showErrors, error);
    if (!db->Exec(text, params, &err))
        return Fail(err, showErrors, error);
    if (error)
        error->clear();
    return true;
}

bool SqlCalistirSessiz(const QString &sql, const SqlParams &params)
{
    return ExecuteSql(sql, params, nullptr, true, false, nullptr);
}

bool BaglantidaSqlCalistirSessiz(const QString &sql, Database &connection, const SqlParams &params,
                                 bool checkConnection)
{
    return ExecuteSql(sql, params, &connection, checkConnection, false, nullptr);
}

QString SqlTarihSaatMetni(const QDateTime &value, const Dialect *dialect)
{
    return DialectOr(dialect).DateTimeLiteral(value);
}

QString SqlTarihMetni(const QDateTime &value, const Dialect *dialect)
{
    return DialectOr(dialect).DateLiteral(value.date());
}

QString SayiyiSqlMetnineCevir(bool nullForNonPositive, double value)
{
    // Never NaN or infinity in a statement.
    if (!std::isfinite(value) || (nullForNonPositive && value <= 0))
        return QStringLiteral("NULL");
    if (value == 0)
        return QStringLiteral("0");
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}
