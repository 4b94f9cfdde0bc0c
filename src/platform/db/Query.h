#pragma once

#include "Database.h"
#include "memdata/MemTable.h"

#include <optional>

#include <QSqlQuery>

// A statement whose whole result is loaded into the table it is (a client-side
// cursor: FieldByName, Eof, Next, First, Locate, RecordCount).
class Query : public MemTable
{
    Q_OBJECT
public:
    explicit Query(Database &db, QObject *parent = nullptr);

    Database &GetDatabase() const { return *m_db; }

    // Runs a SELECT and loads its rows; false on a failure (LastError) — an
    // empty result is not a failure.
    bool OpenSql(const QString &sql, const SqlParams &params = {});
    // Runs any statement; false on a failure.
    bool ExecSql(const QString &sql, const SqlParams &params = {});
    // Runs an INSERT and returns the key the server gave the row.
    std::optional<qint64>
    InsertReturningKey(const QString &insert, const SqlParams &params = {},
                       const QString &keyColumn = QStringLiteral("LOGICALREF"));
    // The same with the values in the order of their placeholders.
    std::optional<qint64>
    InsertValuesReturningKey(const QString &insert, const SqlValues &values,
                             const QString &keyColumn = QStringLiteral("LOGICALREF"));

    const QString &LastError() const { return m_error; }
    int RowsAffected() const { return m_rowsAffected; }
    const QString &Sql() const { return m_sql; }

private:
    template <typename Values>
    std::optional<qint64> InsertReturningKeyWith(const QString &insert, const Values &values,
                                                 const QString &keyColumn);
    void Load(const QList<FieldDef> &fields, const QList<QVariantList> &rows);

    Database *m_db;
    QString m_sql;
    QString m_error;
    int m_rowsAffected = 0;
};

// A forward-only reader for large results (staging, exports, long reports).
// On a server a statement with values is one round trip on the engine's own
// client library, whose answer is in memory once it returns; elsewhere the
// rows are stepped through as the driver gives them.
class SqlReader
{
public:
    explicit SqlReader(Database &db);
    // Rows come a few at a time even with values (a result larger than memory
    // allows), at the cost of the driver's round trips.
    void SetStreaming(bool on) { m_streaming = on; }
    bool Open(const QString &sql, const SqlParams &params = {});
    bool Next();
    QVariant Value(const QString &field) const;
    QVariant Value(int index) const;
    int FieldCount() const;
    QString FieldName(int index) const;
    const QString &LastError() const { return m_error; }

private:
    Database &m_db;
    QSqlQuery m_query;
    QString m_error;
    QHash<QString, int> m_index;
    // The direct answer and the row Next() stands on (-1 before the first).
    bool m_direct = false;
    bool m_streaming = false;
    DirectResult m_result;
    int m_row = -1;
};

// The rows of a long read (a report over months) handed to `onRow` one by
// one, each value read as the caller needs it: on SQLite and PostgreSQL
// straight from the engine's client library, elsewhere through the
// forward-only reader. False with the engine's
// message in `error`.
bool StreamRows(Database &db, const QString &sql, const SqlParams &params,
                const std::function<void(const DirectRow &)> &onRow, QString &error);

// Rows of one table written by multi-row INSERT statements, as many rows in
// each as the engines' limit on values allows: one round trip per few hundred
// rows instead of one per row. `keys`, when given, receives the key the server
// gave each row, in the order of `rows`. Run it in a transaction when the rows
// belong together.
bool InsertRows(Database &db, const QString &table, const QStringList &columns,
                const QList<QVariantList> &rows, QString &error, QList<qint64> *keys = nullptr,
                const QString &keyColumn = QStringLiteral("LOGICALREF"));

// One prepared INSERT executed for many rows; wrap it in a Transaction.
class BatchInsert
{
public:
    BatchInsert(Database &db, const QString &table, const QStringList &columns);
    bool Add(const QVariantList &values);
    const QString &LastError() const { return m_error; }
    int Count() const { return m_count; }

private:
    Database &m_db;
    QSqlQuery m_query;
    QStringList m_columns;
    QString m_error;
    bool m_prepared = false;
    int m_count = 0;
};
