/*
 * Runs SQL on the SQLite connection Qt opened by calling the engine's C library directly, and
 * keeps prepared statements for reuse by their text. Run is the common path: it finds or prepares
 * the statement, has a callback bind the values, steps through the rows and resets the statement
 * for its next use. Exec, ExecValues and Stream differ in how they bind and what they do with a
 * row; Read collects whole rows and settles the kind of each column. The statements belong to one
 * connection handle, so a changed handle empties the cache first.
 */
#include "SqliteDirect.h"

#include <cmath>
#include <vector>

#include <sqlite3.h>

#include <QHash>
#include <QSqlDriver>

#include "ColumnKinds.h"
#include "Database.h"

sqlite3 *SqliteDirect::Handle(const Database &db)
{
    if (db.GetBackend() != Backend::SQLite || !db.IsOpen())
        return nullptr;
    const QVariant handle = db.Handle().driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    // The variant holds the pointer itself, so constData() is the address of a sqlite3*, hence the
    // double pointer. The type name is compared first because another driver's handle would be
    // read here as something it is not.
    return *static_cast<sqlite3 *const *>(handle.constData());
}

QString SqliteDirect::ErrorText(const Database &db, sqlite3 *conn, int code, const char *stage)
{
    // sqlite3_errmsg tells of the connection's latest call, so this has to run before another
    // SQLite call on `conn` replaces the message. The stage follows it: "no such table: T Unable
    // to execute statement".
    const QString text =
        QString::fromUtf8(sqlite3_errmsg(conn)) + QLatin1Char(' ') + QLatin1String(stage);
    return db.FailureText(QString::number(code), text);
}

namespace {

bool IsNull(const QVariant &v)
{
    // In Qt 6 a variant holding a null QString or QByteArray does not itself report null, so these
    // two are looked into below. An empty string that is not null stays a value and is bound as
    // empty text.
    if (v.isNull())
        return true;
    switch (v.metaType().id()) {
    case QMetaType::QString:
        return static_cast<const QString *>(v.constData())->isNull();
    case QMetaType::QByteArray:
        return static_cast<const QByteArray *>(v.constData())->isNull();
    default:
        return false;
    }
}

// The value bound as Qt's SQLite driver binds it.
int Bind(sqlite3_stmt *st, int i, const QVariant &v)
{
    if (IsNull(v))
        return sqlite3_bind_null(st, i);
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::Bool:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return sqlite3_bind_int(st, i, v.toInt());
    // Kinds that may not fit 32 bits are bound as 64: a UInt of 3000000000 would not survive
    // toInt().
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return sqlite3_bind_int64(st, i, v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(st, i, v.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray *b = static_cast<const QByteArray *>(v.constData());
        // SQLITE_TRANSIENT makes SQLite copy the bytes at once; the callers pass a temporary from
        // ToParameter that is gone before the statement is stepped.
        return sqlite3_bind_blob(st, i, b->constData(), int(b->size()), SQLITE_TRANSIENT);
    }
    case QMetaType::QDateTime:
        return sqlite3_bind_text16(st, i, v.toDateTime().toString(Qt::ISODateWithMs).utf16(), -1,
                                   SQLITE_TRANSIENT);
    case QMetaType::QString: {
        const QString *s = static_cast<const QString *>(v.constData());
        // The length is in bytes, not characters: "abc" passes 6.
        return sqlite3_bind_text16(st, i, s->utf16(), int(s->size() * sizeof(QChar)),
                                   SQLITE_TRANSIENT);
    }
    default: {
        const QString s = v.toString();
        return sqlite3_bind_text16(st, i, s.utf16(), int(s.size() * sizeof(QChar)),
                                   SQLITE_TRANSIENT);
    }
    }
}

// The statements prepared once on one SQLite connection, by their text;
// finalized before the connection closes.
class SqliteStatements final : public DirectStatements
{
public:
    explicit SqliteStatements(Database &db)
        : m_db(db)
    {
    }
    ~SqliteStatements() override { Clear(); }

    DirectResult Exec(const QString &sql, const QVariantMap &params, DirectRead read) override;
    DirectResult ExecValues(const QString &sql, const QVariantList &values,
                            DirectRead read) override;
    bool Stream(const QString &sql, const QVariantMap &params,
                const std::function<void(const DirectRow &)> &onRow, QString &error) override;

private:
    template <typename BindAll, typename OnRow, typename OnEnd>
    bool Run(const QString &sql, BindAll &&bind, OnRow &&onRow, OnEnd &&onEnd, int &rowsAffected,
             QString &error);
    template <typename BindAll> DirectResult Read(const QString &sql, BindAll &&bind);
    void Clear();

    // A read's column names and declared kinds, the same at every run of its
    // statement until SQLite prepares it again (a changed schema).
    struct Columns
    {
        // Below any count SQLite reports, so Describe never takes a new entry for a filled one.
        int prepared = -1; // the statement's count of re-preparations
        QList<FieldDef> fields;
        QList<int> declared; // DeclaredMetaType by column
    };
    const Columns &Describe(sqlite3_stmt *st);

    Database &m_db;
    sqlite3 *m_connection = nullptr; // the handle the statements were prepared on
    QHash<QString, sqlite3_stmt *> m_byText;
    QHash<sqlite3_stmt *, Columns> m_columns;
};

void SqliteStatements::Clear()
{
    // Both tables are emptied together: m_columns is keyed by statement address, and a later
    // statement may get the address of a finalized one and would then find the wrong columns.
    for (sqlite3_stmt *st : std::as_const(m_byText))
        sqlite3_finalize(st);
    m_byText.clear();
    m_columns.clear();
}

// Runs `sql` on its cached statement; `bind` binds its values and returns an
// error text, empty when they are bound; `onRow` sees each row, `onEnd` the
// statement once it is done.
template <typename BindAll, typename OnRow, typename OnEnd>
bool SqliteStatements::Run(const QString &sql, BindAll &&bind, OnRow &&onRow, OnEnd &&onEnd,
                           int &rowsAffected, QString &error)
{
    Database &db = m_db;
    rowsAffected = 0;
    error.clear();
    sqlite3 *conn = SqliteDirect::Handle(db);
    if (!conn) {
        error = QStringLiteral("no SQLite connection");
        return false;
    }
    if (!db.StatementStarts(error))
        return false;
    // A statement works only on the connection that prepared it, so a new handle starts with an
    // empty cache.
    if (m_connection != conn) {
        Clear();
        m_connection = conn;
    }
    sqlite3_stmt *st = m_byText.value(sql);
    if (!st) {
        // The cache holds at most 64 texts; the next new one empties it whole. Texts with changing
        // literals in them use up these places, while placeholders keep to one entry.
        if (m_byText.size() >= 64)
            Clear();
        // Macros are expanded only when preparing. The cache key is the text as the caller gave
        // it, so a repeated run skips both steps.
        const QString text = db.GetDialect().ExpandMacros(sql);
        const void *tail = nullptr;
        const int rc = sqlite3_prepare16_v3(conn, text.utf16(), int(text.size() * sizeof(QChar)),
                                            SQLITE_PREPARE_PERSISTENT, &st, &tail);
        // For a text that is empty or only a comment SQLite reports success but gives no
        // statement, hence the second test. Finalizing a null statement does nothing.
        if (rc != SQLITE_OK || !st) {
            error = SqliteDirect::ErrorText(db, conn, rc, "Unable to execute statement");
            sqlite3_finalize(st);
            db.StatementFailed(error);
            return false;
        }
        // Qt's driver refuses a second statement in the text; so does this path.
        const qsizetype used = static_cast<const QChar *>(tail) - text.constData();
        // `tail` points just past the first statement. "SELECT 1; " leaves only a blank and
        // passes; "SELECT 1; SELECT 2" leaves " SELECT 2" and is refused before it enters the
        // cache.
        if (!QStringView(text).mid(used).trimmed().isEmpty()) {
            sqlite3_finalize(st);
            error = QStringLiteral("Unable to execute multiple statements at a time");
            db.StatementFailed(error);
            return false;
        }
        m_byText.insert(sql, st);
    }
    // The error text is built before this is called, as later SQLite calls may replace the
    // connection's message. The reset leaves the cached statement ready for another run even after
    // a failure.
    const auto fail = [&](const QString &text) {
        error = text;
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        db.StatementEnds();
        db.StatementFailed(error);
        return false;
    };
    if (const QString e = bind(conn, st); !e.isEmpty())
        return fail(e);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        onRow(st);
    if (rc != SQLITE_DONE)
        return fail(SqliteDirect::ErrorText(db, conn, rc, "Unable to fetch row"));
    onEnd(st);
    rowsAffected = sqlite3_changes(conn);
    // A reset keeps the bound values, so they are cleared separately and none carries over into
    // the next run.
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    db.StatementEnds();
    return true;
}

// The first column of the first row, read as a key.
auto KeyOfFirstRow(std::optional<qint64> &key)
{
    // Later rows are stepped over, because `key` is already set. Without a row, as with a plain
    // UPDATE, it stays empty; a NULL in the first column reads as 0.
    return [&key](sqlite3_stmt *st) {
        if (!key && sqlite3_column_count(st) > 0)
            key = sqlite3_column_int64(st, 0);
    };
}

// Binds :NAME values; a name the text does not use is left out, and one it
// uses without a value fails, as with Qt's driver.
auto BindByName(Database &db, const SqlParams &params)
{
    return [&db, &params](sqlite3 *conn, sqlite3_stmt *st) -> QString {
        // Parameter indexes start at 1, hence the extra slot in `bound`. A name used twice in the
        // text has one index, so one value serves both places.
        const int count = sqlite3_bind_parameter_count(st);
        std::vector<bool> bound(std::size_t(count) + 1, false);
        int boundCount = 0;
        for (auto it = params.cbegin(); it != params.cend(); ++it) {
            // SQLite's parameter names include the colon, so the key CODE is looked up as :CODE.
            // Index 0 means the text has no such name.
            const int i = sqlite3_bind_parameter_index(
                st, (QLatin1Char(':') + it.key()).toUtf8().constData());
            if (i <= 0)
                continue;
            if (!Database::StorableNumber(it.value()))
                return QStringLiteral("invalid number for :") + it.key();
            if (const int rc = Bind(st, i, db.GetDialect().ToParameter(it.value()));
                rc != SQLITE_OK)
                return SqliteDirect::ErrorText(db, conn, rc, "Unable to bind parameters");
            if (!bound[std::size_t(i)])
                bound[std::size_t(i)] = true, ++boundCount;
        }
        // With :A and :B in the text and only A given, boundCount is 1 against 2. Without this
        // test SQLite would run the statement with NULL for :B.
        if (boundCount != count)
            return QStringLiteral("Parameter count mismatch");
        return {};
    };
}

// The kind Qt's driver gives a column by its declared type; -1 for a column
// without one (an expression), whose kind its first row's value gives.
int DeclaredMetaType(sqlite3_stmt *st, int i)
{
    const char *declared = sqlite3_column_decltype(st, i);
    if (!declared || !*declared)
        return -1;
    const QByteArray t = QByteArray(declared).toLower();
    // Names are compared whole, except NUMERIC, which may carry a precision: NUMERIC(15,2) gives
    // Double. A type not listed, such as VARCHAR(50), counts as text.
    if (t == "integer" || t == "int")
        return QMetaType::Int;
    if (t == "double" || t == "float" || t == "real" || t.startsWith("numeric"))
        return QMetaType::Double;
    if (t == "blob")
        return QMetaType::QByteArray;
    if (t == "boolean" || t == "bool")
        return QMetaType::Bool;
    return QMetaType::QString;
}

// The kind of a column without a declared type, by the first row's value
// (none when there is no row).
int ValueMetaType(sqlite3_stmt *st, int i, bool empty)
{
    // A NULL in the first row tells as little as no row: both give UnknownType.
    switch (empty ? -1 : sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER:
        return QMetaType::Int;
    case SQLITE_FLOAT:
        return QMetaType::Double;
    case SQLITE_BLOB:
        return QMetaType::QByteArray;
    case SQLITE_TEXT:
        return QMetaType::QString;
    default:
        return QMetaType::UnknownType;
    }
}

QVariant ColumnValue(sqlite3_stmt *st, int i)
{
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER:
        return qint64(sqlite3_column_int64(st, i));
    case SQLITE_FLOAT:
        return sqlite3_column_double(st, i);
    case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB: {
        const void *data = sqlite3_column_blob(st, i);
        return QByteArray(static_cast<const char *>(data), sqlite3_column_bytes(st, i));
    }
    default: {
        // The text is fetched before its length, since sqlite3_column_bytes16 measures the UTF-16
        // form this call produces.
        const void *text = sqlite3_column_text16(st, i);
        return QString(static_cast<const QChar *>(text),
                       sqlite3_column_bytes16(st, i) / qsizetype(sizeof(QChar)));
    }
    }
}

} // namespace

const SqliteStatements::Columns &SqliteStatements::Describe(sqlite3_stmt *st)
{
    Columns &c = m_columns[st];
    // SQLite prepares a statement again by itself, inside sqlite3_step, when the schema has
    // changed. A count that differs from the stored one therefore means the columns may differ
    // too, and Describe has to be called after stepping. The final 0 leaves SQLite's counter as it
    // is.
    const int prepared = sqlite3_stmt_status(st, SQLITE_STMTSTATUS_REPREPARE, 0);
    const int n = sqlite3_column_count(st);
    if (c.prepared == prepared && c.fields.size() == n)
        return c;
    c.prepared = prepared;
    c.fields.clear();
    c.declared.clear();
    c.fields.reserve(n);
    c.declared.reserve(n);
    for (int i = 0; i < n; ++i) {
        FieldDef def;
        def.name = QString::fromUtf8(sqlite3_column_name(st, i));
        def.name.remove(QLatin1Char('"'));
        c.fields.append(def);
        c.declared.append(DeclaredMetaType(st, i));
    }
    return c;
}

DirectResult SqliteStatements::ExecValues(const QString &sql, const QVariantList &values,
                                          DirectRead read)
{
    DirectResult r;
    Database &db = m_db;
    const auto bind = [&](sqlite3 *conn, sqlite3_stmt *st) -> QString {
        // Values go by position, values[0] to parameter 1, and the counts must agree: three values
        // for two placeholders fail before anything is bound.
        if (sqlite3_bind_parameter_count(st) != values.size())
            return QStringLiteral("%1 values for %2 placeholders")
                .arg(values.size())
                .arg(sqlite3_bind_parameter_count(st));
        for (int i = 0; i < values.size(); ++i) {
            if (!Database::StorableNumber(values[i]))
                return QStringLiteral("invalid number for value %1").arg(i + 1);
            if (const int rc = Bind(st, i + 1, db.GetDialect().ToParameter(values[i]));
                rc != SQLITE_OK)
                return SqliteDirect::ErrorText(db, conn, rc, "Unable to bind parameters");
        }
        return {};
    };
    if (read == DirectRead::Rows)
        return Read(sql, bind);
    r.ok = Run(
        sql, bind, KeyOfFirstRow(r.key), [](sqlite3_stmt *) {}, r.rowsAffected, r.error);
    return r;
}

DirectResult SqliteStatements::Exec(const QString &sql, const QVariantMap &params, DirectRead read)
{
    if (read == DirectRead::Rows)
        return Read(sql, BindByName(m_db, params));
    DirectResult r;
    r.ok = Run(
        sql, BindByName(m_db, params), KeyOfFirstRow(r.key), [](sqlite3_stmt *) {}, r.rowsAffected,
        r.error);
    return r;
}

template <typename BindAll> DirectResult SqliteStatements::Read(const QString &sql, BindAll &&bind)
{
    DirectResult r;
    QList<int> metaTypes;
    // metaTypes is a copy, so replacing its -1 entries by the kinds of this run's values leaves
    // the cached description unchanged.
    const auto describe = [&](sqlite3_stmt *st, bool empty) {
        const Columns &c = Describe(st);
        r.fields = c.fields;
        metaTypes = c.declared;
        for (int i = 0; i < metaTypes.size(); ++i) {
            if (metaTypes[i] < 0)
                metaTypes[i] = ValueMetaType(st, i, empty);
        }
    };
    r.ok = Run(
        sql, bind,
        [&](sqlite3_stmt *st) {
            // Done at the first row, while its values can be read for columns without a declared
            // type. The row is appended afterwards, so this happens once.
            if (r.rows.isEmpty())
                describe(st, false);
            const int n = int(r.fields.size());
            QVariantList row;
            row.reserve(n);
            for (int i = 0; i < n; ++i)
                row.append(ColumnValue(st, i));
            r.rows.append(std::move(row));
        },
        [&](sqlite3_stmt *st) {
            // An empty result still gets its fields, so the caller can see the columns.
            if (r.rows.isEmpty())
                describe(st, true);
        },
        r.rowsAffected, r.error);
    // Rows read before the failure are dropped, so a failed read does not pass for a short result.
    if (!r.ok) {
        r.fields.clear();
        r.rows.clear();
        return r;
    }
    // The statement's own list stays shared while its kinds hold.
    for (int i = 0; i < r.fields.size(); ++i) {
        // The kind is judged with the collected rows as well as the declared type, so this waits
        // until the last row is in.
        const FieldType kind = SqliteColumnKind(metaTypes[i], r.rows, i);
        if (r.fields.at(i).type != kind)
            r.fields[i].type = kind;
    }
    // The first value converted to a number; text that is no number gives 0, not an empty key.
    if (!r.rows.isEmpty() && !r.rows.first().isEmpty())
        r.key = r.rows.first().first().toLongLong();
    return r;
}

namespace {

// A view of the row the statement stands on, without values of its own: it holds only during
// onRow, as the next step moves it on. Ask IsNull before reading a column, since Integer and
// Number give 0 for NULL and SQLite leaves a column's type undefined once a read has converted it.
class SqliteRow final : public DirectRow
{
public:
    sqlite3_stmt *st = nullptr;
    bool IsNull(int column) const override
    {
        return sqlite3_column_type(st, column) == SQLITE_NULL;
    }
    qint64 Integer(int column) const override { return sqlite3_column_int64(st, column); }
    double Number(int column) const override { return sqlite3_column_double(st, column); }
    QString Text(int column) const override
    {
        const void *text = sqlite3_column_text16(st, column);
        return text ? QString(static_cast<const QChar *>(text),
                              sqlite3_column_bytes16(st, column) / qsizetype(sizeof(QChar)))
                    : QString();
    }
};

} // namespace

bool SqliteStatements::Stream(const QString &sql, const QVariantMap &params,
                              const std::function<void(const DirectRow &)> &onRow, QString &error)
{
    // One row object serves the whole read and no rows are collected here. Rows handed out before
    // a failure are not taken back: false may come after some calls of onRow.
    SqliteRow row;
    int rowsAffected = 0;
    return Run(
        sql, BindByName(m_db, params),
        [&](sqlite3_stmt *st) {
            row.st = st;
            onRow(row);
        },
        [](sqlite3_stmt *) {}, rowsAffected, error);
}

std::unique_ptr<DirectStatements> SqliteDirect::Open(Database &db)
{
    if (!SqliteDirect::Handle(db))
        return nullptr;
    // The object keeps a reference to `db`, which has to outlive it.
    return std::make_unique<SqliteStatements>(db);
}
