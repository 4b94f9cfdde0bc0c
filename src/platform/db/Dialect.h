#pragma once

#include <QDateTime>
#include <QString>
#include <QUuid>
#include <QVariant>

enum class Backend { SQLite, PostgreSQL, SqlServer };

// What differs between the three database engines, rendered from one SQL text.
class Dialect
{
public:
    explicit Dialect(Backend backend = Backend::SQLite)
        : m_backend(backend)
    {
    }

    Backend GetBackend() const { return m_backend; }
    static QString BackendName(Backend backend); // "sqlite", "psql", "mssql"
    static bool ParseBackendName(const QString &name, Backend &backend);

    // XXNOLOCKXX becomes " WITH (NOLOCK)" on SQL Server and nothing elsewhere;
    // XXNOWXX becomes the server's current local date and time.
    QString ExpandMacros(const QString &sql) const;
    QString NoLock() const;
    QString Now() const;

    // `expression` rounded to `digits` decimals as a floating value, as a person
    // rounds its 15-digit decimal text (1.005 gives 1.01); PostgreSQL rounds only
    // exact numbers, so the value goes through NUMERIC there.
    QString Round(const QString &expression, int digits) const;
    // What Round() gives on this engine for `value`, worked out here to the last
    // bit, for sums too long to make in SQL (digits 1 to 15).
    double RoundValue(double value, int digits) const;

    // "SELECT ..." limited to its first n rows (TOP on SQL Server, LIMIT elsewhere).
    QString FirstRows(const QString &select, int n) const;
    // A scalar subquery of the smallest `column` (one without nulls: a key)
    // among the rows `fromWhere` ("FROM ... WHERE ...") selects. PostgreSQL
    // reads the first row in its order, which carries that one column, where
    // MIN() carries the whole rows into an aggregate; elsewhere it is MIN().
    QString SmallestSubquery(const QString &column, const QString &fromWhere) const;

    // A literal of a date and time (style 101 on SQL Server, ISO text elsewhere).
    QString DateTimeLiteral(const QDateTime &value) const;
    QString DateLiteral(const QDate &value) const;

    // An INSERT that hands back the new key as its one-row result.
    QString InsertReturningKey(const QString &insert, const QString &keyColumn) const;
    // "UPDATE T SET ..." and its " WHERE ..." as one statement that hands back
    // `column` of the rows it changed, as they are after the change.
    QString UpdateReturning(const QString &update, const QString &where,
                            const QString &column) const;

    // A value ready to be bound: dates as the engine's text, GUIDs braced upper-case,
    // booleans as 0/1.
    QVariant ToParameter(const QVariant &value) const;

    static QString GuidText(const QUuid &id);                   // "{XXXXXXXX-...}"
    static QString StorageDateTimeText(const QDateTime &value); // "yyyy-MM-dd HH:mm:ss.zzz"

private:
    Backend m_backend;
};
