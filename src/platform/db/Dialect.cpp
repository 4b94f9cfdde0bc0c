/*
 * Builds the SQL text and bound values that differ between SQLite, PostgreSQL and SQL Server,
 * choosing by m_backend, the only member state read here. The text builders return new strings and
 * send nothing, so they need no order of calls. Two groups have to stay in step when one of them
 * changes: the SQL from Round with the arithmetic of RoundValue, and the SQLite clock text from
 * Now with the date layout that literals and bound parameters share. An input that a rewrite can't
 * place comes back unchanged instead of raising an error.
 */
#include "Dialect.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstdio>
#include <cstdlib>

#include <sqlite3.h>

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

// Accepts each name BackendName returns plus two longer aliases, ignoring case and outer spaces.
// On false, `backend` keeps its earlier value.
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

// The leading space lets the hint follow a table name directly; the other engines get an empty
// string, so the macro just vanishes.
QString Dialect::NoLock() const
{
    return m_backend == Backend::SqlServer ? QStringLiteral(" WITH (NOLOCK)") : QString();
}

QString Dialect::Now() const
{
    switch (m_backend) {
    case Backend::SQLite:
        // %f prints seconds with three decimals, so this matches StorageDateTimeText character for
        // character and stored texts sort in time order.
        return QStringLiteral("strftime('%Y-%m-%d %H:%M:%f','now','localtime')");
    case Backend::PostgreSQL:
        return QStringLiteral("LOCALTIMESTAMP");
    case Backend::SqlServer:
        return QStringLiteral("GETDATE()");
    }
    return QString();
}

// A plain text replacement that knows no SQL quoting: a macro name inside a string literal is
// expanded too.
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
    // PostgreSQL has a ROUND with a digit count only for NUMERIC. The inner cast to double makes
    // the conversion to NUMERIC go through 15 significant digits, which DecimalRound imitates.
    // Passing both arguments to one arg() call keeps a %1 or %2 inside the expression from being
    // replaced.
    if (m_backend == Backend::PostgreSQL)
        return QStringLiteral("CAST(ROUND(CAST(CAST((%1) AS DOUBLE PRECISION) AS NUMERIC), %2) "
                              "AS DOUBLE PRECISION)")
            .arg(expression, n);
    return QStringLiteral("ROUND((%1), %2)").arg(expression, n);
}

namespace {

// Indexed by the digit count and by `cut`, so both must stay within 0 to 15.
constexpr qint64 kPowers[] = {1,
                              10,
                              100,
                              1000,
                              10000,
                              100000,
                              1000000,
                              10000000,
                              100000000,
                              1000000000,
                              10000000000,
                              100000000000,
                              1000000000000,
                              10000000000000,
                              100000000000000,
                              1000000000000000};

// SQLite's reading of the text its ROUND printed ("-123.45"): the digits as one
// integer divided by the power of ten in long double, then stored as double.
double SqliteTextValue(bool negative, qint64 s, int e)
{
    if (s == 0)
        return negative ? -0.0 : 0.0;
    // Trailing zeros go first, so 2.50 arrives as 250 with e = 2 and is divided as 25 / 10.
    while (e > 0 && s % 10 == 0)
        s /= 10, --e;
    if (negative)
        s = -s;
    if (e == 0)
        return double(s);
    long double scale = 1.0L;
    while (e > 0)
        scale *= 10.0L, --e;
    return double(static_cast<long double>(s) / scale);
}

// SQLite's ROUND(x, n): its printf's "%.nf", read back.
double SqliteRound(double x, int digits)
{
    // From 2^52 on a double has no fraction left to round; infinities leave here as well.
    if (std::isnan(x) || x < -4503599627370496.0 || x > 4503599627370496.0)
        return x;
    // A value already on the grid prints as its own digits.
    if (std::fabs(x) < 1e12) {
        const double scaled = x * double(kPowers[digits]);
        const qint64 k = std::llround(scaled);
        // With x = 2.5 and two digits, k is 250 and 250 / 100 gives x back, so the printing is
        // skipped. The signbit test keeps the sign of a negative zero.
        if (double(k) / double(kPowers[digits]) == x)
            return SqliteTextValue(x < 0 || (k == 0 && std::signbit(x)), k < 0 ? -k : k, digits);
    }
    char text[400];
    // SQLite's own formatter is used because the C library's may choose other digits for the same
    // double.
    sqlite3_snprintf(int(sizeof text), text, "%.*f", digits, x);
    const char *c = text;
    const bool negative = *c == '-';
    if (negative || *c == '+')
        ++c;
    // Below this limit, s * 10 + 9 still fits in 64 bits. Fraction digits past it are dropped and
    // not counted in e.
    constexpr qint64 kLimit = (std::numeric_limits<qint64>::max() - 9) / 10;
    qint64 s = 0;
    int e = 0;
    for (; *c >= '0' && *c <= '9'; ++c) {
        s = s * 10 + (*c - '0');
        if (s >= kLimit) {
            for (++c; *c >= '0' && *c <= '9'; ++c)
                --e;
            break;
        }
    }
    if (*c == '.')
        for (++c; *c >= '0' && *c <= '9'; ++c)
            if (s < kLimit)
                s = s * 10 + (*c - '0'), ++e;
    if (e < 0) // more integer digits than a 64-bit significand: unchanged
        return x;
    return SqliteTextValue(negative, s, e);
}

// PostgreSQL's ROUND over NUMERIC: the double's 15 significant digits, rounded
// half away from zero, read back as the nearest double.
double DecimalRound(double x, int digits)
{
    // NUMERIC has no negative zero, so a zero result is positive here, unlike in SqliteRound.
    if (!std::isfinite(x) || x == 0)
        return x == 0 ? 0.0 : x;
    if (std::fabs(x) < 1e12) {
        const qint64 k = std::llround(x * double(kPowers[digits]));
        if (double(k) / double(kPowers[digits]) == x)
            return k == 0 ? 0.0 : x;
    }
    char text[64];
    // Fifteen digits hide the binary error: 1.005, stored slightly below that, prints as
    // 1.00500000000000e+00. For two digits m = 100500000000000 and cut = 12, so q = 100, the
    // remainder is exactly half and the result is 101e-2 = 1.01.
    std::snprintf(text, sizeof text, "%.14e", x);
    const bool negative = text[0] == '-';
    const char *c = text + (negative ? 1 : 0);
    qint64 m = *c - '0';
    for (c += 2; *c >= '0' && *c <= '9'; ++c)
        m = m * 10 + (*c - '0');
    const int exponent = std::atoi(c + 1) - 14; // x = m * 10^exponent
    const int cut = -(exponent + digits);       // digits of m below the last kept one
    // m has at most 15 digits, so with a larger cut it is under a tenth of the last kept place. At
    // exactly 15 it can still round up: 0.006 to two digits gives 0.01.
    if (cut > 15)
        return 0.0;
    qint64 q = m;
    int scale = exponent;
    if (cut > 0) {
        q = m / kPowers[cut];
        if ((m % kPowers[cut]) * 2 >= kPowers[cut])
            ++q;
        scale = -digits;
    }
    if (q == 0)
        return 0.0;
    // Parsing "101e-2" yields the nearest double in one step, where multiplying by a power of ten
    // could add an error. The text has no decimal point, so the locale doesn't matter.
    std::snprintf(text, sizeof text, "%s%llde%d", negative ? "-" : "", static_cast<long long>(q),
                  scale);
    return std::strtod(text, nullptr);
}

} // namespace

double Dialect::RoundValue(double value, int digits) const
{
    // Keeps the kPowers index in range; a count of 0 or less therefore rounds to one digit. SQL
    // Server shares the PostgreSQL arithmetic.
    digits = std::clamp(digits, 1, 15);
    return m_backend == Backend::SQLite ? SqliteRound(value, digits) : DecimalRound(value, digits);
}

// LIMIT is appended at the very end, so `select` must already carry its ORDER BY. For SQL Server,
// "SELECT DISTINCT A FROM T" with n = 5 becomes "SELECT DISTINCT TOP 5 A FROM T"; a text not
// starting with SELECT gets no row limit.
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

QString Dialect::SmallestSubquery(const QString &column, const QString &fromWhere) const
{
    // SQLite's MIN() runs in fewer steps than its ORDER BY ... LIMIT 1.
    if (m_backend != Backend::PostgreSQL)
        return QStringLiteral("(SELECT MIN(") + column + QStringLiteral(") ") + fromWhere +
               QLatin1Char(')');
    // Ascending order puts NULLs last on PostgreSQL, so the first row agrees with MIN, which skips
    // them. With no rows both forms yield NULL.
    return QLatin1Char('(') +
           FirstRows(QStringLiteral("SELECT ") + column + QLatin1Char(' ') + fromWhere +
                         QStringLiteral(" ORDER BY ") + column,
                     1) +
           QLatin1Char(')');
}

QString Dialect::StorageDateTimeText(const QDateTime &value)
{
    return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

// The SQL Server form stops at whole seconds, while the other two keep the milliseconds.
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
    // Parentheses inside quotes must not count. A doubled quote flips the flag twice and so leaves
    // it as it was.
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
            // Tested only outside parentheses and after the column list has closed: "INSERT INTO T
            // (A) VALUES (:A)" gets its OUTPUT right behind "(A)".
            const QString rest = insert.mid(i).trimmed().toUpper();
            if (rest.startsWith(QLatin1String("VALUES")) ||
                rest.startsWith(QLatin1String("SELECT")))
                return insert.left(i) + QStringLiteral(" OUTPUT INSERTED.") + keyColumn +
                       QLatin1Char(' ') + insert.mid(i);
        }
    }
    return insert;
}

// OUTPUT has to stand before the WHERE and RETURNING after it, which is why `where` comes
// separately. It is joined as it is, so it must bring its own leading space.
QString Dialect::UpdateReturning(const QString &update, const QString &where,
                                 const QString &column) const
{
    if (m_backend == Backend::SqlServer)
        return update + QStringLiteral(" OUTPUT INSERTED.") + column + where;
    return update + where + QStringLiteral(" RETURNING ") + column;
}

// Fixed case and braces give each id a single spelling, so ids compared as text match.
QString Dialect::GuidText(const QUuid &id)
{
    return id.toString(QUuid::WithBraces).toUpper();
}

QVariant Dialect::ToParameter(const QVariant &value) const
{
    // An empty variant has no type to bind, so it becomes a null string.
    if (!value.isValid())
        return QVariant(QMetaType::fromType<QString>());
    // Must come before the switch, where a null bool would turn into 0.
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
