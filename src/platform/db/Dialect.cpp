#include "Dialect.h"

#include <cmath>

#include <QRegularExpression>

QString Dialect::BackendName(Backend backend)
{
    switch (backend) {
    case Backend::SQLite:
        return QStringLiteral("sqlite");
    case Backend::PostgreSQL:
        return QStringLiteral("psql");
    case Backend::SqlServer:
        return QStringLiteral("mssql");
    }
    return QString();
}

bool Dialect::ParseBackendName(const QString &name, Backend &backend)
{
    const QString n = name.trimmed().toLower();
    if (n == QLatin1String("sqlite"))
        backend = Backend::SQLite;
    else if (n == QLatin1String("psql") || n == QLatin1String("postgresql"))
        backend = Backend::PostgreSQL;
    else if (n == QLatin1String("mssql") || n == QLatin1String("sqlserver"))
        backend = Backend::SqlServer;
    else
        return false;
    return true;
}

QString Dialect::NoLock() const
{
    return m_backend == Backend::SqlServer ? QStringLiteral(" WITH (NOLOCK)") : QString();
}

QString Dialect::Now() const
{
    switch (m_backend) {
    case Backend::SQLite:
        return QStringLiteral("strftime('%Y-%m-%d %H:%M:%f','now','localtime')");
    case Backend::PostgreSQL:
        return QStringLiteral("LOCALTIMESTAMP");
    case Backend::SqlServer:
        return QStringLiteral("GETDATE()");
    }
    return QString();
}

QString Dialect::ExpandMacros(const QString &sql) const
{
    QString out = sql;
    out.replace(QLatin1String("XXNOLOCKXX"), NoLock(), Qt::CaseInsensitive);
    out.replace(QLatin1String("XXNOWXX"), Now(), Qt::CaseInsensitive);
    return out;
}

QString Dialect::Round(const QString &expression, int digits) const
{
    const QString n = QString::number(digits);
    if (m_backend == Backend::PostgreSQL)
        return QStringLiteral("CAST(ROUND(CAST(CAST((%1) AS DOUBLE PRECISION) AS NUMERIC), %2) "
                              "AS DOUBLE PRECISION)")
            .arg(expression, n);
    return QStringLiteral("ROUND((%1), %2)").arg(expression, n);
}

QString Dialect::FirstRows(const QString &select, int n) const
{
    if (m_backend != Backend::SqlServer)
        return select + QStringLiteral(" LIMIT ") + QString::number(n);
    static const QRegularExpression head(QStringLiteral("^\\s*SELECT(\\s+DISTINCT)?\\s"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = head.match(select);
    if (!m.hasMatch())
        return select;
    return select.left(m.capturedEnd()) + QStringLiteral("TOP ") + QString::number(n) +
           QLatin1Char(' ') + select.mid(m.capturedEnd());
}

QString Dialect::StorageDateTimeText(const QDateTime &value)
{
    return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

QString Dialect::DateTimeLiteral(const QDateTime &value) const
{
    if (m_backend == Backend::SqlServer) {
        // Style 101 reads month/day/year whatever the session's separators are.
        return QStringLiteral("convert(DATETIME,'") +
               value.toString(QStringLiteral("MM/dd/yyyy HH:mm:ss")) + QStringLiteral("',101)");
    }
    const QString text = QLatin1Char('\'') + StorageDateTimeText(value) + QLatin1Char('\'');
    return m_backend == Backend::PostgreSQL ? QStringLiteral("TIMESTAMP ") + text : text;
}

QString Dialect::DateLiteral(const QDate &value) const
{
    if (m_backend == Backend::SqlServer) {
        return QStringLiteral("convert(DATETIME,'") + value.toString(QStringLiteral("MM/dd/yyyy")) +
               QStringLiteral("',101)");
    }
    return DateTimeLiteral(value.startOfDay());
}

QString Dialect::InsertReturningKey(const QString &insert, const QString &keyColumn) const
{
    if (m_backend != Backend::SqlServer)
        return insert + QStringLiteral(" RETURNING ") + keyColumn;
    // OUTPUT goes between the column list and VALUES/SELECT.
    int depth = 0;
    bool quoted = false;
    bool seenColumns = false;
    for (int i = 0; i < insert.size(); ++i) {
        const QChar c = insert[i];
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
            continue;
        }
        if (quoted)
            continue;
        if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            if (--depth == 0)
                seenColumns = true;
        } else if (depth == 0 && seenColumns) {
            const QString rest = insert.mid(i).trimmed().toUpper();
            if (rest.startsWith(QLatin1String("VALUES")) ||
                rest.startsWith(QLatin1String("SELECT")))
                return insert.left(i) + QStringLiteral(" OUTPUT INSERTED.") + keyColumn +
                       QLatin1Char(' ') + insert.mid(i);
        }
    }
    return insert;
}

QString Dialect::UpdateReturning(const QString &update, const QString &where,
                                 const QString &column) const
{
    if (m_backend == Backend::SqlServer)
        return update + QStringLiteral(" OUTPUT INSERTED.") + column + where;
    return update + where + QStringLiteral(" RETURNING ") + column;
}

QString Dialect::GuidText(const QUuid &id)
{
    return id.toString(QUuid::WithBraces).toUpper();
}

QVariant Dialect::ToParameter(const QVariant &value) const
{
    if (!value.isValid())
        return QVariant(QMetaType::fromType<QString>());
    if (value.isNull())
        return value;
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    case QMetaType::QUuid:
        return GuidText(value.toUuid());
    case QMetaType::QDateTime:
        if (m_backend == Backend::SqlServer)
            return value;
        return StorageDateTimeText(value.toDateTime());
    case QMetaType::QDate:
        if (m_backend == Backend::SqlServer)
            return value.toDate().startOfDay();
        return StorageDateTimeText(value.toDate().startOfDay());
    default:
        return value;
    }
}
