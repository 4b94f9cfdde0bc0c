/*
 * Runs SQL for the program in one of two ways: through the connection's direct path when
 * `Direct()` gives one, otherwise through Qt's `QSqlQuery`. `Query` copies a whole result into its
 * in-memory table or runs a statement for its effect or new key, while `SqlReader` and
 * `StreamRows` hand rows out one after another. `InsertRows` packs many rows into a few
 * statements, and `BatchInsert` repeats one prepared insert. Failures come back as a false or
 * empty result with an error text, not as exceptions raised here.
 */
#include "Query.h"

#include "ColumnKinds.h"

#include <algorithm>

#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>

Query::Query(Database &db, QObject *parent)
    : MemTable(parent)
    , m_db(&db)
{
}

// The old rows are closed before the statement runs, so after a failure the table holds no result
// of the previous query. Both paths end in `Load`, which gives callers the same kind of table
// whichever way the rows came.
bool Query::OpenSql(const QString &sql, const SqlParams &params)
{
    m_sql = sql;
    m_error.clear();
    m_rowsAffected = 0;
    Close();

    if (m_db->Direct()) {
        DirectResult r = m_db->DirectExec(sql, params, DirectRead::Rows);
        if (!r.ok) {
            m_error = r.error;
            return false;
        }
        Load(r.fields, r.rows);
        return true;
    }

    struct Column
    {
        QString name;
        int metaType;
    };
    QList<Column> columns;
    // Rows are gathered before the fields are defined, because the SQLite column kind below is
    // worked out from the values as well as the declared type. The inner block also destroys the
    // Qt query before the table is filled.
    QList<QVariantList> rows;
    {
        QSqlQuery q(m_db->Handle());
        // Forward-only lets the driver skip caching rows for scrolling back; the loop reads each
        // row once and keeps its own copy.
        q.setForwardOnly(true);
        if (!m_db->Run(q, sql, params, m_error))
            return false;
        const QSqlRecord record = q.record();
        const int count = record.count();
        for (int i = 0; i < count; ++i)
            columns.append({record.field(i).name(), record.field(i).metaType().id()});
        while (q.next()) {
            QVariantList row;
            row.reserve(count);
            for (int i = 0; i < count; ++i)
                row.append(q.value(i));
            rows.append(std::move(row));
        }
        m_db->StatementEnds();
        // `next()` returns false both at the end of the rows and on a failure halfway, so the
        // error has to be looked at here or a cut-off result would pass as complete.
        if (q.lastError().isValid()) {
            m_error = m_db->ErrorText(q.lastError());
            m_db->StatementFailed(m_error, m_db->IsConflict(q.lastError()));
            return false;
        }
    }
    const bool pg = m_db->GetBackend() == Backend::PostgreSQL;
    QList<FieldDef> fields;
    fields.reserve(columns.size());
    for (int i = 0; i < columns.size(); ++i) {
        FieldDef def;
        def.name = columns[i].name;
        // PostgreSQL folds unquoted names to lower case; the system's names are upper case.
        if (pg && def.name == def.name.toLower())
            def.name = def.name.toUpper();
        def.type = m_db->GetBackend() == Backend::SQLite
                       ? SqliteColumnKind(columns[i].metaType, rows, i)
                       : FieldTypeOfMeta(columns[i].metaType);
        fields.append(def);
    }
    Load(fields, rows);
    return true;
}

// The fields must be set before the table opens, and the table must be open before rows are
// appended. Each row has to hold its values in the order of `fields`.
void Query::Load(const QList<FieldDef> &fields, const QList<QVariantList> &rows)
{
    SetFields(fields);
    Open();
    DisableControls();
    AppendRows(rows);
    EnableControls();
}

// A statement without parameters goes through `Run` even when a direct path exists; with
// parameters it takes the direct path, or else a prepared statement.
bool Query::ExecSql(const QString &sql, const SqlParams &params)
{
    m_sql = sql;
    m_error.clear();
    m_rowsAffected = 0;
    if (m_db->Direct() && !params.isEmpty()) {
        const DirectResult r = m_db->DirectExec(sql, params, DirectRead::Key);
        m_error = r.error;
        m_rowsAffected = r.rowsAffected;
        return r.ok;
    }
    if (!params.isEmpty()) {
        QSqlQuery *prepared = nullptr;
        if (!m_db->RunPrepared(sql, params, prepared, m_error))
            return false;
        m_rowsAffected = prepared->numRowsAffected();
        // The affected count is read first, since finishing gives up the statement's result. The
        // query object came from the database and is not deleted here.
        prepared->finish();
        return true;
    }
    QSqlQuery q(m_db->Handle());
    if (!m_db->Run(q, sql, params, m_error))
        return false;
    m_rowsAffected = q.numRowsAffected();
    return true;
}

std::optional<qint64> Query::InsertReturningKey(const QString &insert, const SqlParams &params,
                                                const QString &keyColumn)
{
    return InsertReturningKeyWith(insert, params, keyColumn);
}

std::optional<qint64> Query::InsertValuesReturningKey(const QString &insert,
                                                      const SqlValues &values,
                                                      const QString &keyColumn)
{
    return InsertReturningKeyWith(insert, values, keyColumn);
}

// One body serves named parameters and values given in order. An empty result means failure, with
// the reason in `m_error`.
template <typename Values>
std::optional<qint64> Query::InsertReturningKeyWith(const QString &insert, const Values &params,
                                                    const QString &keyColumn)
{
    constexpr bool kInOrder = std::is_same_v<Values, SqlValues>;
    m_sql = insert;
    m_error.clear();
    const QString sql = m_db->GetDialect().InsertReturningKey(insert, keyColumn);
    if (m_db->Direct()) {
        // The choice must be made with `if constexpr`: each instantiation compiles just the call
        // that fits its parameter type. The lambda lets the result be const all the same.
        const DirectResult r = [&] {
            if constexpr (kInOrder)
                return m_db->DirectExecValues(sql, params, DirectRead::Key);
            else
                return m_db->DirectExec(sql, params, DirectRead::Key);
        }();
        m_error = r.error;
        m_rowsAffected = r.rowsAffected;
        if (!r.ok)
            return std::nullopt;
        // The statement can succeed and still yield no key, for instance when it inserted no row;
        // callers get an empty result and a text to show.
        if (!r.key)
            m_error = QStringLiteral("no key returned");
        return r.key;
    }
    QSqlQuery *prepared = nullptr;
    const bool ran = [&] {
        if constexpr (kInOrder)
            return m_db->RunPreparedValues(sql, params, prepared, m_error);
        else
            return m_db->RunPrepared(sql, params, prepared, m_error);
    }();
    if (!ran)
        return std::nullopt;
    std::optional<qint64> key;
    // A dialect whose insert returns the key as a row is served by the first branch; otherwise the
    // driver is asked for the last inserted id. Both must be read before `finish()`.
    if (prepared->next())
        key = prepared->value(0).toLongLong();
    else if (const QVariant id = prepared->lastInsertId(); id.isValid())
        key = id.toLongLong();
    prepared->finish(); // an open statement would hold the commit back
    if (!key)
        m_error = QStringLiteral("no key returned");
    return key;
}

SqlReader::SqlReader(Database &db)
    : m_db(db)
    , m_query(db.Handle())
{
}

// Everything from an earlier run is reset, so one reader can be opened repeatedly. It stands
// before the first row afterwards, and `Next` must be called before a value is read.
bool SqlReader::Open(const QString &sql, const SqlParams &params)
{
    m_query = QSqlQuery(m_db.Handle());
    m_query.setForwardOnly(true);
    m_index.clear();
    m_error.clear();
    m_result = DirectResult{};
    m_row = -1;
    // SQLite has no round trip to save, and steps through a large result
    // without holding it whole.
    m_direct = !m_streaming && m_db.Direct() && !params.isEmpty() &&
               m_db.GetBackend() == Backend::PostgreSQL;
    if (m_direct) {
        m_result = m_db.DirectExec(sql, params, DirectRead::Rows);
        if (!m_result.ok) {
            m_error = m_result.error;
            return false;
        }
        // Names are indexed in upper case and looked up the same way, which makes access by name
        // independent of case.
        for (int i = 0; i < m_result.fields.size(); ++i)
            m_index.insert(m_result.fields[i].name.toUpper(), i);
        return true;
    }
    if (!m_db.Run(m_query, sql, params, m_error))
        return false;
    const QSqlRecord r = m_query.record();
    for (int i = 0; i < r.count(); ++i)
        m_index.insert(r.fieldName(i).toUpper(), i);
    return true;
}

bool SqlReader::Next()
{
    // With two rows `m_row` goes from -1 to 0 and 1, then to 2, where the result is false.
    if (m_direct)
        return ++m_row < m_result.rows.size();
    return m_query.next();
}

QVariant SqlReader::Value(const QString &field) const
{
    // An unknown name becomes index -1, which the other overload answers with a null value rather
    // than an error.
    return Value(m_index.value(field.toUpper(), -1));
}

QVariant SqlReader::Value(int index) const
{
    if (!m_direct)
        return index < 0 ? QVariant() : m_query.value(index);
    // Guards reads before the first `Next` and after the last row, as well as columns out of
    // range.
    if (m_row < 0 || m_row >= m_result.rows.size() || index < 0 ||
        index >= m_result.rows[m_row].size())
        return QVariant();
    return m_result.rows[m_row][index];
}

int SqlReader::FieldCount() const
{
    return m_index.size();
}

QString SqlReader::FieldName(int index) const
{
    if (m_direct)
        return index >= 0 && index < m_result.fields.size() ? m_result.fields[index].name.toUpper()
                                                            : QString();
    return m_query.record().fieldName(index).toUpper();
}

namespace {

// Lets a callback written for direct rows read from a `SqlReader`. It holds a reference and no
// data: the reader must outlive it, and its values change with each `Next`.
class ReaderRow final : public DirectRow
{
public:
    explicit ReaderRow(const SqlReader &reader)
        : m_reader(reader)
    {
    }
    bool IsNull(int column) const override { return m_reader.Value(column).isNull(); }
    // A database null reads as 0 here, and as an empty string in `Text`; a callback that must tell
    // them apart has to ask `IsNull`.
    qint64 Integer(int column) const override { return m_reader.Value(column).toLongLong(); }
    double Number(int column) const override { return m_reader.Value(column).toDouble(); }
    QString Text(int column) const override { return m_reader.Value(column).toString(); }

private:
    const SqlReader &m_reader;
};

} // namespace

// `onRow` is called once per row and gets a view of the current one, so it must copy what it wants
// to keep.
bool StreamRows(Database &db, const QString &sql, const SqlParams &params,
                const std::function<void(const DirectRow &)> &onRow, QString &error)
{
    error.clear();
    if (db.GetBackend() != Backend::SqlServer && db.Direct())
        return db.Direct()->Stream(sql, params, onRow, error);
    SqlReader reader(db);
    // Must come before `Open`, which decides there whether the result is held in memory.
    reader.SetStreaming(true);
    if (!reader.Open(sql, params)) {
        error = reader.LastError();
        return false;
    }
    const ReaderRow row(reader);
    while (reader.Next())
        onRow(row);
    return true;
}

namespace {

// SQLite takes at most 32,766 values in a statement and PostgreSQL 65,535; a
// few hundred rows a statement already make the round trips rare.
constexpr int kValuesPerStatement = 30000;
constexpr int kRowsPerStatement = 500;

} // namespace

// `keys` may be null when the new keys aren't wanted; otherwise it ends up with one key per row,
// in the order of `rows`. An empty `rows` succeeds without running a statement. The table and
// column names go into the SQL as given, while the values are bound.
bool InsertRows(Database &db, const QString &table, const QStringList &columns,
                const QList<QVariantList> &rows, QString &error, QList<qint64> *keys,
                const QString &keyColumn)
{
    error.clear();
    if (keys)
        keys->clear();
    if (columns.isEmpty()) {
        error = QStringLiteral("no columns");
        return false;
    }
    // All rows are checked before the first statement, so a row of the wrong length near the end
    // can't stop the work after earlier rows were inserted.
    for (const QVariantList &row : rows) {
        if (row.size() != columns.size()) {
            error = QStringLiteral("column count mismatch");
            return false;
        }
    }
    // The tighter limit wins: 10 columns would allow 3000 rows, so 500 applies; 100 columns allow
    // 300. The lower bound of 1 keeps the loop moving when the division gives 0.
    const int perStatement =
        std::max(1, std::min(kRowsPerStatement, kValuesPerStatement / int(columns.size())));
    const QString head = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") +
                         columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES ");
    QString sql;
    QVariantList values;
    for (int first = 0; first < rows.size(); first += perStatement) {
        // The last statement takes the remainder: 1200 rows of 10 columns go out as 500, 500 and
        // 200.
        const int count = std::min(perStatement, int(rows.size()) - first);
        sql = head;
        values.clear();
        values.reserve(count * columns.size());
        // Numbering runs on across the rows of a statement, so `:V` plus i stands for `values[i]`.
        // Two rows of two columns give `(:V0, :V1), (:V2, :V3)`.
        int n = 0;
        for (int r = first; r < first + count; ++r) {
            sql += r == first ? QStringLiteral("(") : QStringLiteral(", (");
            for (int c = 0; c < columns.size(); ++c) {
                if (c)
                    sql += QStringLiteral(", ");
                sql += QStringLiteral(":V") + QString::number(n++);
                values.append(rows[r][c]);
            }
            sql += QLatin1Char(')');
        }
        if (keys)
            sql = db.GetDialect().InsertReturningKey(sql, keyColumn);
        QList<qint64> made;
        if (db.Direct()) {
            const DirectResult result =
                db.DirectExecValues(sql, values, keys ? DirectRead::Rows : DirectRead::Key);
            if (!result.ok) {
                error = result.error;
                return false;
            }
            if (keys)
                for (const QVariantList &row : result.rows)
                    made.append(row.value(0).toLongLong());
        } else {
            SqlParams params;
            for (int i = 0; i < values.size(); ++i)
                params.insert(QStringLiteral("V") + QString::number(i), values[i]);
            Query q(db);
            if (!(keys ? q.OpenSql(sql, params) : q.ExecSql(sql, params))) {
                error = q.LastError();
                return false;
            }
            if (keys)
                for (q.First(); !q.Eof(); q.Next())
                    made.append(q.FieldByIndex(0).AsLargeInt());
        }
        if (keys) {
            // A wrong number of keys would shift the pairing of keys and rows, so it is refused
            // before anything of this statement is added to `keys`.
            if (made.size() != count) {
                error = QStringLiteral("no key returned");
                return false;
            }
            // Keys are given in the order the rows are stored, which is the
            // order of VALUES; the order RETURNING lists them in is not promised.
            std::sort(made.begin(), made.end());
            keys->append(made);
        }
    }
    return true;
}

// The statement is prepared once, with one `?` per column. A constructor can't return a failure,
// so it is kept in `m_prepared` and `m_error`, and every later `Add` returns false.
BatchInsert::BatchInsert(Database &db, const QString &table, const QStringList &columns)
    : m_db(db)
    , m_query(db.Handle())
    , m_columns(columns)
{
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    const QString sql = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") +
                        columns.join(QLatin1Char(',')) + QStringLiteral(") VALUES (") +
                        marks.join(QLatin1Char(',')) + QLatin1Char(')');
    m_prepared = m_query.prepare(sql);
    if (!m_prepared)
        m_error = m_query.lastError().text().trimmed();
}

// Inserts one row; values must stand in the order of the constructor's columns. `StatementEnds`
// follows `exec` on success and failure alike, and comes before the failure is reported.
bool BatchInsert::Add(const QVariantList &values)
{
    if (!m_prepared)
        return false;
    if (values.size() != m_columns.size()) {
        m_error = QStringLiteral("column count mismatch");
        return false;
    }
    if (!m_db.StatementStarts(m_error))
        return false;
    // Positions count from 0, and every one is bound anew, so no value of the previous row is
    // carried over.
    for (int i = 0; i < values.size(); ++i)
        m_query.bindValue(i, m_db.GetDialect().ToParameter(values[i]));
    const bool ran = m_query.exec();
    m_db.StatementEnds();
    if (!ran) {
        m_error = m_db.ErrorText(m_query.lastError());
        m_db.StatementFailed(m_error, m_db.IsConflict(m_query.lastError()));
        return false;
    }
    // Reached after a successful insert only, so refused or failed rows aren't counted.
    ++m_count;
    return true;
}
