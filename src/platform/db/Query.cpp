#include "Query.h"

#include "PgDirect.h"
#include "SqliteDirect.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>

namespace {

FieldType TypeOfMeta(int id)
{
    switch (id) {
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
        return FieldType::Integer;
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return FieldType::LargeInt;
    case QMetaType::Double:
    case QMetaType::Float:
        return FieldType::Float;
    case QMetaType::QDateTime:
    case QMetaType::QDate:
    case QMetaType::QTime:
        return FieldType::DateTime;
    case QMetaType::Bool:
        return FieldType::Boolean;
    case QMetaType::QByteArray:
        return FieldType::Blob;
    case QMetaType::QUuid:
        return FieldType::Guid;
    default:
        return FieldType::String;
    }
}

bool LooksLikeDateTime(const QString &s)
{
    static const QRegularExpression re(
        QStringLiteral("^\\d{4}-\\d\\d-\\d\\d[ T]\\d\\d:\\d\\d(:\\d\\d(\\.\\d{1,3})?)?$"));
    return re.match(s).hasMatch();
}

// SQLite reports the declared type only for plain columns; computed columns
// and dates come back as text, so their kind is read off the first value.
FieldType InferFromValues(const QList<QVariantList> &rows, int column, FieldType declared)
{
    for (const QVariantList &row : rows) {
        const QVariant &v = row[column];
        if (v.isNull())
            continue;
        const int id = v.metaType().id();
        if (id == QMetaType::QString)
            return LooksLikeDateTime(v.toString()) ? FieldType::DateTime : declared;
        if (id == QMetaType::LongLong || id == QMetaType::Int) {
            const qint64 n = v.toLongLong();
            return (n > INT_MAX || n < INT_MIN) ? FieldType::LargeInt : FieldType::Integer;
        }
        return TypeOfMeta(id);
    }
    return declared;
}

bool NeedsLargeInt(const QList<QVariantList> &rows, int column)
{
    for (const QVariantList &row : rows) {
        const qint64 n = row[column].toLongLong();
        if (n > INT_MAX || n < INT_MIN)
            return true;
    }
    return false;
}

} // namespace

Query::Query(Database &db, QObject *parent)
    : MemTable(parent)
    , m_db(&db)
{
}

bool Query::OpenSql(const QString &sql, const SqlParams &params)
{
    m_sql = sql;
    m_error.clear();
    m_rowsAffected = 0;
    Close();

    if (PgDirect::Available(*m_db)) {
        PgDirect::Result r = PgDirect::Exec(*m_db, sql, params);
        if (!r.ok) {
            m_error = r.error;
            return false;
        }
        for (FieldDef &def : r.fields) {
            if (def.name == def.name.toLower())
                def.name = def.name.toUpper();
        }
        Load(r.fields, r.rows);
        return true;
    }

    QList<SqliteDirect::Column> columns;
    QList<QVariantList> rows;
    if (SqliteDirect::Available(*m_db)) {
        if (!SqliteDirect::Select(*m_db, sql, params, columns, rows, m_error))
            return false;
    } else {
        QSqlQuery q(m_db->Handle());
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
        def.type = TypeOfMeta(columns[i].metaType);
        if (m_db->GetBackend() == Backend::SQLite) {
            if (def.type == FieldType::String)
                def.type = InferFromValues(rows, i, def.type);
            else if (def.type == FieldType::Integer && NeedsLargeInt(rows, i))
                def.type =
                    FieldType::LargeInt; // SQLite integers are 64-bit whatever the declaration
        }
        fields.append(def);
    }
    Load(fields, rows);
    return true;
}

void Query::Load(const QList<FieldDef> &fields, const QList<QVariantList> &rows)
{
    SetFields(fields);
    Open();
    DisableControls();
    AppendRows(rows);
    EnableControls();
}

bool Query::ExecSql(const QString &sql, const SqlParams &params)
{
    m_sql = sql;
    m_error.clear();
    m_rowsAffected = 0;
    if (PgDirect::Available(*m_db) && !params.isEmpty()) {
        const PgDirect::Result r = PgDirect::Exec(*m_db, sql, params);
        m_error = r.error;
        m_rowsAffected = r.rowsAffected;
        return r.ok;
    }
    if (!params.isEmpty() && SqliteDirect::Available(*m_db))
        return SqliteDirect::Exec(*m_db, sql, params, m_rowsAffected, m_error);
    if (!params.isEmpty()) {
        QSqlQuery *prepared = nullptr;
        if (!m_db->RunPrepared(sql, params, prepared, m_error))
            return false;
        m_rowsAffected = prepared->numRowsAffected();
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

template <typename Values>
std::optional<qint64> Query::InsertReturningKeyWith(const QString &insert, const Values &params,
                                                    const QString &keyColumn)
{
    constexpr bool kInOrder = std::is_same_v<Values, SqlValues>;
    m_sql = insert;
    m_error.clear();
    const QString sql = m_db->GetDialect().InsertReturningKey(insert, keyColumn);
    if (PgDirect::Available(*m_db)) {
        const PgDirect::Result r = [&] {
            if constexpr (kInOrder)
                return PgDirect::ExecValues(*m_db, sql, params);
            else
                return PgDirect::Exec(*m_db, sql, params);
        }();
        m_error = r.error;
        if (!r.ok)
            return std::nullopt;
        if (!r.rows.isEmpty() && !r.rows.first().isEmpty())
            return r.rows.first().first().toLongLong();
        m_error = QStringLiteral("no key returned");
        return std::nullopt;
    }
    if (SqliteDirect::Available(*m_db)) {
        std::optional<qint64> key;
        const bool ran = [&] {
            if constexpr (kInOrder)
                return SqliteDirect::Exec(*m_db, sql, params, key, m_error);
            else
                return SqliteDirect::Exec(*m_db, sql, params, m_rowsAffected, m_error, &key);
        }();
        if (!ran)
            return std::nullopt;
        if (!key)
            m_error = QStringLiteral("no key returned");
        return key;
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

bool SqlReader::Open(const QString &sql, const SqlParams &params)
{
    m_query = QSqlQuery(m_db.Handle());
    m_query.setForwardOnly(true);
    m_index.clear();
    if (!m_db.Run(m_query, sql, params, m_error))
        return false;
    const QSqlRecord r = m_query.record();
    for (int i = 0; i < r.count(); ++i)
        m_index.insert(r.fieldName(i).toUpper(), i);
    return true;
}

bool SqlReader::Next()
{
    return m_query.next();
}

QVariant SqlReader::Value(const QString &field) const
{
    const int i = m_index.value(field.toUpper(), -1);
    return i < 0 ? QVariant() : m_query.value(i);
}

QVariant SqlReader::Value(int index) const
{
    return m_query.value(index);
}

int SqlReader::FieldCount() const
{
    return m_index.size();
}

QString SqlReader::FieldName(int index) const
{
    return m_query.record().fieldName(index).toUpper();
}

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
    for (int i = 0; i < values.size(); ++i)
        m_query.bindValue(i, m_db.GetDialect().ToParameter(values[i]));
    const bool ran = m_query.exec();
    m_db.StatementEnds();
    if (!ran) {
        m_error = m_db.ErrorText(m_query.lastError());
        m_db.StatementFailed(m_error, m_db.IsConflict(m_query.lastError()));
        return false;
    }
    ++m_count;
    return true;
}
