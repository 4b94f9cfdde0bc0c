#include "PgDirect.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <type_traits>
#include <vector>

#include <poll.h>

#include <libpq-fe.h>

#include <QHash>
#include <QSqlDriver>

#include "Database.h"
#include "SameTextFront.h"

namespace {

PGconn *Connection(const Database &db)
{
    if (db.GetBackend() != Backend::PostgreSQL || !db.IsOpen())
        return nullptr;
    const QVariant handle = db.Handle().driver()->handle();
    // Qt names the pointer by the struct behind libpq's typedef.
    if (!handle.isValid() ||
        (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0))
        return nullptr;
    return *static_cast<PGconn *const *>(handle.data());
}

bool IsNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// The text QByteArray::number(d, 'g', 17) gives, written directly for a whole
// number or a multiple of 1/16 below 1e12 (the amounts, rates and counts of a
// sale): Qt's exact conversion takes its slow path for most of them.
bool ShortNumberText(double d, QByteArray &out)
{
    const double sixteenths = d * 16;
    if (!(std::fabs(d) < 1e12) || sixteenths != std::trunc(sixteenths))
        return false;
    const qint64 m = qint64(sixteenths);
    const qint64 magnitude = m < 0 ? -m : m;
    char text[32];
    char *end = text;
    if (m < 0)
        *end++ = '-';
    end = std::to_chars(end, text + sizeof text, magnitude / 16).ptr;
    if (const qint64 rest = magnitude % 16) {
        // A sixteenth is 0.0625: four digits at most, the trailing zeros dropped.
        const int fraction = int(rest * 625);
        char digits[4] = {char('0' + fraction / 1000), char('0' + fraction / 100 % 10),
                          char('0' + fraction / 10 % 10), char('0' + fraction % 10)};
        int count = 4;
        while (digits[count - 1] == '0')
            --count;
        *end++ = '.';
        for (int i = 0; i < count; ++i)
            *end++ = digits[i];
    }
    out.append(text, end - text);
    return true;
}

// The same text for a number with a long binary fraction, by the standard
// library's faster conversion. The two round a tie at the 18th digit apart; a
// tie needs an exact value of 18 digits, so a number whose exact decimal can
// be that short (at most 24 binary fraction digits) is left to Qt, as are
// those Qt writes with an exponent.
bool LongFractionText(double d, QByteArray &out)
{
    const double magnitude = std::fabs(d);
    if (!(magnitude >= 1e-4 && magnitude < 1e15))
        return false;
    int exponent = 0;
    const double mantissa = std::frexp(magnitude, &exponent);
    const auto bits = static_cast<quint64>(std::ldexp(mantissa, 53));
    if (53 - exponent - std::countr_zero(bits) <= 24)
        return false;
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, d, std::chars_format::general, 17);
    out.append(text, end.ptr - text);
    return true;
}

// Appends the text of `d` as QByteArray::number(d, 'g', 17) writes it.
void AppendNumberText(double d, QByteArray &out)
{
    if (!ShortNumberText(d, out) && !LongFractionText(d, out))
        out += QByteArray::number(d, 'g', 17);
}

// Text form of a bound value, as PostgreSQL reads it.
QByteArray ParameterText(const QVariant &v, bool &isNull)
{
    // Null the way Qt's drivers see it: a null string, an invalid date.
    isNull = !v.isValid() || v.isNull();
    switch (v.metaType().id()) {
    case QMetaType::QString:
        isNull = isNull || v.toString().isNull();
        break;
    case QMetaType::QByteArray:
        isNull = isNull || v.toByteArray().isNull();
        break;
    case QMetaType::QDateTime:
        isNull = isNull || !v.toDateTime().isValid();
        break;
    case QMetaType::QDate:
        isNull = isNull || !v.toDate().isValid();
        break;
    case QMetaType::QTime:
        isNull = isNull || !v.toTime().isValid();
        break;
    default:
        break;
    }
    if (isNull)
        return {};
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        QByteArray text;
        AppendNumberText(v.toDouble(), text);
        return text;
    }
    case QMetaType::QByteArray:
        return "\\x" + v.toByteArray().toHex();
    case QMetaType::Bool:
        return v.toBool() ? "1" : "0";
    case QMetaType::Int:
    case QMetaType::LongLong: {
        char text[24];
        const auto end = std::to_chars(text, text + sizeof text, v.toLongLong()).ptr;
        return QByteArray(text, end - text);
    }
    default:
        return v.toString().toUtf8();
    }
}

} // namespace

void DirectTexts::Reserve(qsizetype values, qsizetype bytes)
{
    m_starts.reserve(size_t(values));
    m_buffer.reserve(size_t(bytes));
}

void DirectTexts::AddNull()
{
    m_starts.push_back(-1);
}

void DirectTexts::AddInteger(qint64 value)
{
    char text[24];
    char *const end = std::to_chars(text, text + sizeof text - 1, value).ptr;
    *end = '\0';
    m_starts.push_back(qsizetype(m_buffer.size()));
    m_buffer.append(text, size_t(end + 1 - text));
}

void DirectTexts::Refuse()
{
    if (m_refused < 0)
        m_refused = Count();
    AddNull();
}

void DirectTexts::AddNumber(double value)
{
    if (!std::isfinite(value)) {
        Refuse();
        return;
    }
    QByteArray text;
    AppendNumberText(value, text);
    m_starts.push_back(qsizetype(m_buffer.size()));
    m_buffer.append(text.constData(), size_t(text.size()) + 1);
}

void DirectTexts::AddDouble(double value)
{
    if (!std::isfinite(value)) {
        Refuse();
        return;
    }
    char text[40];
    // Zero as the longer text writes it: a negative zero would be kept as one.
    char *const end =
        value == 0 ? text + 1 : std::to_chars(text, text + sizeof text - 1, value).ptr;
    if (value == 0)
        text[0] = '0';
    *end = '\0';
    m_starts.push_back(qsizetype(m_buffer.size()));
    m_buffer.append(text, size_t(end + 1 - text));
}

void DirectTexts::AddValue(const QVariant &value)
{
    if (!Database::StorableNumber(value)) {
        Refuse();
        return;
    }
    bool isNull = false;
    const QByteArray text = ParameterText(value, isNull);
    if (isNull) {
        AddNull();
        return;
    }
    m_starts.push_back(qsizetype(m_buffer.size()));
    m_buffer.append(text.constData(), size_t(text.size()) + 1);
}

std::vector<const char *> DirectTexts::Pointers() const
{
    std::vector<const char *> pointers(m_starts.size(), nullptr);
    for (size_t i = 0; i < m_starts.size(); ++i) {
        if (m_starts[i] >= 0)
            pointers[i] = m_buffer.data() + m_starts[i];
    }
    return pointers;
}

namespace {

FieldType TypeOfOid(Oid oid)
{
    switch (oid) {
    case 16:
        return FieldType::Boolean;
    case 20:
        return FieldType::LargeInt;
    case 21:
    case 23:
    case 26:
        return FieldType::Integer;
    case 700:
    case 701:
    case 1700:
        return FieldType::Float;
    case 1082:
    case 1114:
    case 1184:
        return FieldType::DateTime;
    case 17:
        return FieldType::Blob;
    default:
        return FieldType::String;
    }
}

// A number as the server writes it, read without a copy; anything else (a
// sign, spaces, an overflow, an infinity or NaN) as Qt reads it.
template <typename T, typename Slow> T NumberOf(const char *text, int length, Slow slow)
{
    T v{};
    const auto [end, ec] = std::from_chars(text, text + length, v);
    if (ec == std::errc() && end == text + length) {
        if constexpr (std::is_floating_point_v<T>) {
            if (std::isfinite(v))
                return v;
        } else {
            return v;
        }
    }
    return slow(QByteArray(text, length));
}

QVariant ValueOf(FieldType type, const char *text, int length)
{
    switch (type) {
    case FieldType::Boolean:
        return length == 1 && text[0] == 't';
    case FieldType::LargeInt:
        return NumberOf<qlonglong>(text, length,
                                   [](const QByteArray &raw) { return raw.toLongLong(); });
    case FieldType::Integer:
        return NumberOf<int>(text, length, [](const QByteArray &raw) { return raw.toInt(); });
    case FieldType::Float:
        return NumberOf<double>(text, length, [](const QByteArray &raw) { return raw.toDouble(); });
    case FieldType::String:
        return QString::fromUtf8(text, length);
    default:
        break;
    }
    const QByteArray raw(text, length);
    switch (type) {
    case FieldType::DateTime: {
        QString s = QString::fromLatin1(raw);
        const int zone = s.indexOf(QLatin1Char('+'), 10);
        if (zone > 0)
            s.truncate(zone);
        QDateTime dt = QDateTime::fromString(s, Qt::ISODateWithMs);
        if (!dt.isValid())
            dt = QDateTime::fromString(s.replace(QLatin1Char(' '), QLatin1Char('T')),
                                       Qt::ISODateWithMs);
        return dt;
    }
    case FieldType::Blob: {
        // Qt's driver switches the session to the escape output; libpq reads both forms.
        size_t length = 0;
        unsigned char *bytes =
            PQunescapeBytea(reinterpret_cast<const unsigned char *>(text), &length);
        if (!bytes)
            return raw;
        QByteArray out(reinterpret_cast<const char *>(bytes), qsizetype(length));
        PQfreemem(bytes);
        return out;
    }
    default:
        return QString::fromUtf8(raw);
    }
}

// RecordParts without the clearing of a failure's parts.
bool ReadRecordParts(const QByteArray &raw, const QList<FieldType> &types, QVariantList &parts)
{
    const char *p = raw.constData();
    const char *const end = p + raw.size();
    if (p == end || *p++ != '(')
        return false;
    QByteArray part;
    for (qsizetype i = 0; i < types.size(); ++i) {
        if (i > 0 && (p == end || *p++ != ','))
            return false;
        // An empty part is null; "" is an empty text. Quotes may open and close
        // anywhere in a part, a doubled one inside them is one quote, and a
        // backslash takes the next character as it is.
        part.clear();
        bool quoted = false, inQuotes = false;
        while (p != end && (inQuotes || (*p != ',' && *p != ')'))) {
            const char c = *p++;
            if (c == '\\') {
                if (p == end)
                    return false;
                part += *p++;
            } else if (c == '"') {
                quoted = true;
                if (inQuotes && p != end && *p == '"')
                    part += *p++;
                else
                    inQuotes = !inQuotes;
            } else {
                part += c;
            }
        }
        if (inQuotes)
            return false;
        parts.append(!quoted && part.isEmpty()
                         ? QVariant()
                         : ValueOf(types.at(i), part.constData(), int(part.size())));
    }
    return p != end && *p++ == ')' && p == end;
}

} // namespace

bool PgDirect::RecordParts(const QString &text, const QList<FieldType> &types, QVariantList &parts)
{
    parts.clear();
    if (ReadRecordParts(text.toUtf8(), types, parts))
        return true;
    parts.clear();
    return false;
}

namespace {

constexpr int kMostPrepared = 400;
constexpr int kMostSeen = 2000;

bool Succeeded(const PGresult *res)
{
    const ExecStatusType status = PQresultStatus(res);
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

QByteArray SqlState(const PGresult *res)
{
    const char *state = PQresultErrorField(res, PG_DIAG_SQLSTATE);
    return state ? QByteArray(state) : QByteArray();
}

// The server plans a statement sent with its text on every run; one it has
// prepared keeps its plan, which for the short lookups of a sale is most of
// the work. A text is prepared at its second run, so one-off texts cost no
// extra round trip, and the number kept per session is bounded.
// Statements this session has prepared on the server, by their text: a text
// seen twice is prepared once and then only bound and run.
struct ServerStatements
{
    QHash<QByteArray, QByteArray> names;
    QHash<QByteArray, int> seen;
    int next = 0;
    // Texts with their macros expanded and their names numbered ($1 …).
    struct Numbered
    {
        QByteArray text;
        QStringList names;
    };
    QHash<QString, Numbered> numbered;
    SameTextFront<Numbered> sameNumbered; // before the hash of a long text
    // The columns a text's answers had, as read: the same answer again gets
    // the same names (no text to convert, and the tables reading it find
    // their field index kept).
    struct Columns
    {
        QList<QByteArray> names;
        QList<Oid> types;
        QList<FieldDef> fields;
    };
    QHash<QByteArray, Columns> columns;
};

PGresult *Run(ServerStatements &cache, PGconn *conn, const QByteArray &text,
              const std::vector<const char *> &values)
{
    const int n = int(values.size());
    const auto known = cache.names.constFind(text);
    if (known != cache.names.constEnd()) {
        PGresult *res =
            PQexecPrepared(conn, known->constData(), n, values.data(), nullptr, nullptr, 0);
        const QByteArray state = Succeeded(res) ? QByteArray() : SqlState(res);
        // Gone with a new session, or its plan no longer fits a changed table.
        if (state != "26000" && state != "0A000")
            return res;
        cache.names.remove(text);
        if (PQtransactionStatus(conn) != PQTRANS_IDLE)
            return res;
        PQclear(res);
        return PQexecParams(conn, text.constData(), n, nullptr, values.data(), nullptr, nullptr, 0);
    }
    if (cache.names.size() < kMostPrepared && PQtransactionStatus(conn) != PQTRANS_INERROR) {
        if (cache.seen.size() > kMostSeen)
            cache.seen.clear();
        if (++cache.seen[text] >= 2) {
            cache.seen.remove(text);
            const QByteArray name = "ruvo_" + QByteArray::number(++cache.next);
            PGresult *prepared = PQprepare(conn, name.constData(), text.constData(), n, nullptr);
            if (!Succeeded(prepared))
                return prepared; // the statement's own fault, reported as its failure
            PQclear(prepared);
            cache.names.insert(text, name);
            return PQexecPrepared(conn, name.constData(), n, values.data(), nullptr, nullptr, 0);
        }
    }
    return PQexecParams(conn, text.constData(), n, nullptr, values.data(), nullptr, nullptr, 0);
}

} // namespace

QString PgDirect::ToPositional(const QString &sql, QStringList &names)
{
    QString out;
    out.reserve(sql.size());
    QHash<QString, int> numbers;
    for (int i = 0; i < names.size(); ++i)
        numbers.insert(names[i], i);
    QChar quote;
    for (int i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (!quote.isNull()) {
            out += c;
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            out += c;
            continue;
        }
        if (c == QLatin1Char(':') && i + 1 < sql.size() && IsNameChar(sql[i + 1]) &&
            (i == 0 || sql[i - 1] != QLatin1Char(':'))) {
            int j = i + 1;
            while (j < sql.size() && IsNameChar(sql[j]))
                ++j;
            const QString name = sql.mid(i + 1, j - i - 1);
            // A multi-row insert has thousands of names: looked up by hash.
            const auto known = numbers.constFind(name);
            const int n = known != numbers.constEnd() ? *known : int(names.size());
            if (n == names.size()) {
                numbers.insert(name, n);
                names << name;
            }
            out += QLatin1Char('$') + QString::number(n + 1);
            i = j - 1;
            continue;
        }
        out += c;
    }
    return out;
}

namespace {

// The text as the server reads it, converted once per session and text.
ServerStatements::Numbered Numbered(ServerStatements &cache, const Database &db, const QString &sql)
{
    if (const ServerStatements::Numbered *same = cache.sameNumbered.Find(sql))
        return *same;
    auto &texts = cache.numbered;
    if (const auto known = texts.constFind(sql); known != texts.constEnd()) {
        cache.sameNumbered.Put(sql, *known);
        return *known;
    }
    if (texts.size() >= 512)
        texts.clear();
    ServerStatements::Numbered n;
    n.text = PgDirect::ToPositional(db.GetDialect().ExpandMacros(sql), n.names).toUtf8();
    texts.insert(sql, n);
    cache.sameNumbered.Put(sql, n);
    return n;
}

DirectResult RunAndRead(ServerStatements &cache, const Database &db, PGconn *conn,
                        const QByteArray &text, const std::vector<const char *> &pointers);

// A statement with its values in the server's text form, ready to be sent.
struct Ready
{
    QByteArray text;
    std::vector<QByteArray> values;
    std::vector<const char *> pointers;
};

// False with the reason (noted as the statement's failure) when the values do
// not fit the text.
template <typename ValueAt>
bool MakeReady(ServerStatements &cache, const Database &db, const QString &sql, int given,
               ValueAt &&valueAt, Ready &ready, QString &error)
{
    const auto numbered = Numbered(cache, db, sql);
    ready.text = numbered.text;
    const QStringList &names = numbered.names;
    if (given >= 0 && given != names.size()) {
        error = QStringLiteral("%1 values for %2 placeholders").arg(given).arg(names.size());
        db.StatementFailed(error);
        return false;
    }
    ready.values.assign(size_t(names.size()), QByteArray());
    ready.pointers.assign(size_t(names.size()), nullptr);
    for (int i = 0; i < names.size(); ++i) {
        const QVariant v = db.GetDialect().ToParameter(valueAt(i, names[i]));
        if (!Database::StorableNumber(v)) {
            error = QStringLiteral("invalid number for :") + names[i];
            db.StatementFailed(error);
            return false;
        }
        bool isNull = false;
        ready.values[size_t(i)] = ParameterText(v, isNull);
        ready.pointers[size_t(i)] = isNull ? nullptr : ready.values[size_t(i)].constData();
    }
    return true;
}

// The same for values whose texts were written beforehand.
bool MakeReadyTexts(ServerStatements &cache, const Database &db, const QString &sql,
                    const DirectTexts &texts, Ready &ready, QString &error)
{
    const auto numbered = Numbered(cache, db, sql);
    ready.text = numbered.text;
    const QStringList &names = numbered.names;
    if (texts.Count() != names.size()) {
        error =
            QStringLiteral("%1 values for %2 placeholders").arg(texts.Count()).arg(names.size());
        db.StatementFailed(error);
        return false;
    }
    if (texts.Refused() >= 0) {
        error = QStringLiteral("invalid number for :") + names[texts.Refused()];
        db.StatementFailed(error);
        return false;
    }
    ready.pointers = texts.Pointers();
    return true;
}

template <typename ValueAt>
DirectResult ExecWith(ServerStatements &cache, const Database &db, const QString &sql, int given,
                      ValueAt &&valueAt)
{
    DirectResult r;
    PGconn *conn = Connection(db);
    if (!conn) {
        r.error = QStringLiteral("no PostgreSQL connection");
        return r;
    }
    if (!db.StatementStarts(r.error))
        return r;
    Ready ready;
    if (!MakeReady(cache, db, sql, given, valueAt, ready, r.error))
        return r;
    return RunAndRead(cache, db, conn, ready.text, ready.pointers);
}

QList<FieldDef> AnswerColumns(ServerStatements &cache, const QByteArray &text, const PGresult *res)
{
    const int columns = PQnfields(res);
    if (columns == 0)
        return {};
    const auto same = [&](const ServerStatements::Columns &k) {
        if (k.names.size() != columns)
            return false;
        for (int c = 0; c < columns; ++c)
            if (k.types.at(c) != PQftype(res, c) || k.names.at(c) != PQfname(res, c))
                return false;
        return true;
    };
    if (const auto it = cache.columns.constFind(text); it != cache.columns.constEnd() && same(*it))
        return it->fields;
    ServerStatements::Columns k;
    for (int c = 0; c < columns; ++c) {
        FieldDef def;
        def.name = QString::fromUtf8(PQfname(res, c));
        // PostgreSQL folds unquoted names to lower case; the system's names are upper case.
        if (def.name == def.name.toLower())
            def.name = def.name.toUpper();
        def.type = TypeOfOid(PQftype(res, c));
        k.fields.append(def);
        k.names.append(QByteArray(PQfname(res, c)));
        k.types.append(PQftype(res, c));
    }
    if (cache.columns.size() >= kMostSeen)
        cache.columns.clear();
    return cache.columns.insert(text, std::move(k))->fields;
}

// The answer of a statement run, its result cleared.
DirectResult ReadResult(ServerStatements &cache, const Database &db, PGconn *conn,
                        const QByteArray &text, PGresult *res)
{
    DirectResult r;
    const ExecStatusType status = PQresultStatus(res);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        QString text = QString::fromUtf8(PQresultErrorMessage(res)).trimmed();
        if (text.isEmpty())
            text = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
        r.state = SqlState(res);
        r.error = db.FailureText(QString::fromLatin1(r.state), text);
        const bool conflict = Database::IsConflictState(r.state);
        PQclear(res);
        db.StatementFailed(r.error, conflict);
        return r;
    }
    r.ok = true;
    r.rowsAffected = QByteArray(PQcmdTuples(res)).toInt();
    const int columns = PQnfields(res);
    r.fields = AnswerColumns(cache, text, res);
    const int rows = PQntuples(res);
    r.rows.reserve(rows);
    for (int row = 0; row < rows; ++row) {
        QVariantList values;
        values.reserve(columns);
        for (int c = 0; c < columns; ++c) {
            if (PQgetisnull(res, row, c))
                values.append(QVariant());
            else
                values.append(ValueOf(r.fields.at(c).type, PQgetvalue(res, row, c),
                                      PQgetlength(res, row, c)));
        }
        r.rows.append(std::move(values));
    }
    if (!r.rows.isEmpty() && !r.rows.first().isEmpty())
        r.key = r.rows.first().first().toLongLong();
    PQclear(res);
    return r;
}

// Runs a statement whose values are ready and reads its answer.
DirectResult RunAndRead(ServerStatements &cache, const Database &db, PGconn *conn,
                        const QByteArray &text, const std::vector<const char *> &pointers)
{
    return ReadResult(cache, db, conn, text, Run(cache, conn, text, pointers));
}

// A row of a read in single-row mode: libpq's text of each value.
class PgRow final : public DirectRow
{
public:
    PGresult *res = nullptr;
    bool IsNull(int column) const override { return PQgetisnull(res, 0, column) != 0; }
    qint64 Integer(int column) const override
    {
        return std::strtoll(PQgetvalue(res, 0, column), nullptr, 10);
    }
    double Number(int column) const override
    {
        return std::strtod(PQgetvalue(res, 0, column), nullptr);
    }
    QString Text(int column) const override
    {
        return QString::fromUtf8(PQgetvalue(res, 0, column), PQgetlength(res, 0, column));
    }
};

// Every answer is read whole (libpq has it in memory once the call returns),
// but for a streamed one, which comes a row at a time.
class PgStatements final : public DirectStatements
{
public:
    explicit PgStatements(const Database &db)
        : m_db(db)
    {
    }

    DirectResult Exec(const QString &sql, const QVariantMap &params, DirectRead read) override
    {
        if (BeginGoesAlong()) {
            DirectStatement one = Statement(sql, DirectStatement::Values::ByName, read);
            one.params = params;
            return WithBegin(std::move(one));
        }
        return ExecWith(m_cache, m_db, sql, -1,
                        [&](int, const QString &name) { return params.value(name); });
    }
    DirectResult ExecValues(const QString &sql, const QVariantList &values,
                            DirectRead read) override
    {
        if (BeginGoesAlong()) {
            DirectStatement one = Statement(sql, DirectStatement::Values::InOrder, read);
            one.values = values;
            return WithBegin(std::move(one));
        }
        return ExecWith(m_cache, m_db, sql, int(values.size()),
                        [&](int i, const QString &) { return values[i]; });
    }
    DirectResult ExecTexts(const QString &sql, const DirectTexts &texts, DirectRead read) override
    {
        if (BeginGoesAlong()) {
            DirectStatement one = Statement(sql, DirectStatement::Values::AsTexts, read);
            one.texts = texts;
            return WithBegin(std::move(one));
        }
        DirectResult r;
        PGconn *conn = Connection(m_db);
        if (!conn) {
            r.error = QStringLiteral("no PostgreSQL connection");
            return r;
        }
        if (!m_db.StatementStarts(r.error))
            return r;
        Ready ready;
        if (!MakeReadyTexts(m_cache, m_db, sql, texts, ready, r.error))
            return r;
        return RunAndRead(m_cache, m_db, conn, ready.text, ready.pointers);
    }
    std::vector<DirectResult> ExecBatch(const std::vector<DirectStatement> &batch) override;
    bool Stream(const QString &sql, const QVariantMap &params,
                const std::function<void(const DirectRow &)> &onRow, QString &error) override
    {
        PGconn *conn = Connection(m_db);
        if (!conn) {
            error = QStringLiteral("no PostgreSQL connection");
            return false;
        }
        if (!m_db.StatementStarts(error))
            return false;
        Ready ready;
        if (!MakeReady(
                m_cache, m_db, sql, -1,
                [&](int, const QString &name) { return params.value(name); }, ready, error))
            return false;
        if (!PQsendQueryParams(conn, ready.text.constData(), int(ready.pointers.size()), nullptr,
                               ready.pointers.data(), nullptr, nullptr, 0)) {
            error = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
            m_db.StatementFailed(error);
            return false;
        }
        PQsetSingleRowMode(conn);
        PgRow row;
        bool ok = true, conflict = false;
        while (PGresult *res = PQgetResult(conn)) {
            const ExecStatusType status = PQresultStatus(res);
            if (status == PGRES_SINGLE_TUPLE && ok) {
                row.res = res;
                onRow(row);
            } else if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK &&
                       status != PGRES_SINGLE_TUPLE && ok) {
                ok = false;
                QString text = QString::fromUtf8(PQresultErrorMessage(res)).trimmed();
                if (text.isEmpty())
                    text = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
                error = m_db.FailureText(QString::fromLatin1(SqlState(res)), text);
                conflict = Database::IsConflictState(SqlState(res));
            }
            PQclear(res);
        }
        if (!ok)
            m_db.StatementFailed(error, conflict);
        return ok;
    }

private:
    static DirectStatement Statement(const QString &sql, DirectStatement::Values kind,
                                     DirectRead read)
    {
        DirectStatement s;
        s.sql = sql;
        s.kind = kind;
        s.read = read;
        return s;
    }
    DirectResult WithBegin(DirectStatement &&s)
    {
        std::vector<DirectStatement> one;
        one.push_back(std::move(s));
        return ExecBatch(one).front();
    }
    // A BEGIN waiting for this statement can go in one pipeline with it.
    bool BeginGoesAlong() const
    {
        if (!m_db.BeginWaiting())
            return false;
        PGconn *conn = Connection(m_db);
        return conn && PQpipelineStatus(conn) == PQ_PIPELINE_OFF;
    }

    const Database &m_db;
    ServerStatements m_cache;
};

// Sent in one pipeline and answered at once: a batch costs the wait of one
// statement. The server runs them as they come and skips the rest of the
// batch after a failure, which leaves an open transaction in its failed state.
std::vector<DirectResult> PgStatements::ExecBatch(const std::vector<DirectStatement> &batch)
{
    PGconn *conn = Connection(m_db);
    // A transaction's BEGIN still waiting goes first in the pipeline.
    const bool begin = !batch.empty() && BeginGoesAlong();
    if ((batch.size() < 2 && !begin) || !conn || PQpipelineStatus(conn) != PQ_PIPELINE_OFF)
        return DirectStatements::ExecBatch(batch);
    std::vector<DirectResult> out(batch.size());
    std::vector<Ready> ready;
    ready.reserve(batch.size());
    for (const DirectStatement &s : batch) {
        DirectResult &r = out[ready.size()];
        if (!m_db.StatementStarts(r.error, begin))
            break;
        Ready one;
        const bool made = [&] {
            switch (s.kind) {
            case DirectStatement::Values::ByName:
                return MakeReady(
                    m_cache, m_db, s.sql, -1,
                    [&](int, const QString &name) { return s.params.value(name); }, one, r.error);
            case DirectStatement::Values::InOrder:
                return MakeReady(
                    m_cache, m_db, s.sql, int(s.values.size()),
                    [&](int i, const QString &) { return s.values[i]; }, one, r.error);
            case DirectStatement::Values::AsTexts:
                break;
            }
            return MakeReadyTexts(m_cache, m_db, s.sql, s.texts, one, r.error);
        }();
        if (!made)
            break;
        ready.push_back(std::move(one));
    }
    const size_t n = ready.size();
    for (size_t i = n + 1; i < batch.size(); ++i)
        out[i] = NotRun();
    if (n == 0)
        return out; // a waiting BEGIN waits on
    const bool pipeline = n + (begin ? 1 : 0) >= 2 && PQenterPipelineMode(conn) == 1;
    if (!pipeline && begin) {
        PGresult *res = PQexec(conn, "BEGIN");
        const bool begun = Succeeded(res);
        m_db.WaitingBeginSent(begun);
        if (!begun) {
            const DirectResult failed = ReadResult(m_cache, m_db, conn, "BEGIN", res);
            for (size_t i = 0; i < n; ++i)
                out[i] = i == 0 ? failed : NotRun();
            return out;
        }
        PQclear(res);
    }
    if (!pipeline) {
        bool failed = false;
        for (size_t i = 0; i < n; ++i) {
            out[i] = failed ? NotRun()
                            : RunAndRead(m_cache, m_db, conn, ready[i].text, ready[i].pointers);
            failed = failed || !out[i].ok;
        }
        return out;
    }
    // A text seen before is prepared on its way, as a single run would.
    std::vector<QByteArray> preparing(n);
    bool sent =
        !begin || PQsendQueryParams(conn, "BEGIN", 0, nullptr, nullptr, nullptr, nullptr, 0);
    for (size_t i = 0; i < n && sent; ++i) {
        const QByteArray &text = ready[i].text;
        const int count = int(ready[i].pointers.size());
        const char *const *values = ready[i].pointers.data();
        QByteArray name = m_cache.names.value(text);
        if (name.isEmpty() && m_cache.names.size() < kMostPrepared &&
            PQtransactionStatus(conn) != PQTRANS_INERROR) {
            if (m_cache.seen.size() > kMostSeen)
                m_cache.seen.clear();
            if (++m_cache.seen[text] >= 2) {
                m_cache.seen.remove(text);
                name = "ruvo_" + QByteArray::number(++m_cache.next);
                preparing[i] = name;
                sent = PQsendPrepare(conn, name.constData(), text.constData(), count, nullptr);
            }
        }
        if (sent)
            sent = name.isEmpty() ? PQsendQueryParams(conn, text.constData(), count, nullptr,
                                                      values, nullptr, nullptr, 0)
                                  : PQsendQueryPrepared(conn, name.constData(), count, values,
                                                        nullptr, nullptr, 0);
    }
    sent = sent && PQpipelineSync(conn);
    const auto drain = [conn] {
        while (PGresult *extra = PQgetResult(conn))
            PQclear(extra);
    };
    if (!sent) {
        const QString error = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
        for (size_t i = 0; i < n; ++i)
            out[i].error = error;
        m_db.StatementFailed(error);
        // What was sent is answered before the pipeline can close.
        for (int guard = 0; guard < 4 * int(n) + 4 && PQexitPipelineMode(conn) != 1; ++guard)
            drain();
        return out;
    }
    // A statement after a failure was not run; the BEGIN's failure is the first's.
    const auto skip = [&out](size_t i) {
        if (out[i].error.isEmpty())
            out[i] = NotRun();
    };
    bool failed = false;
    if (begin) {
        PGresult *res = PQgetResult(conn);
        drain();
        failed = !Succeeded(res);
        // Left waiting when refused: no statement of the transaction runs without it.
        m_db.WaitingBeginSent(!failed);
        if (failed)
            out[0] = ReadResult(m_cache, m_db, conn, "BEGIN", res);
        else
            PQclear(res);
    }
    for (size_t i = 0; i < n; ++i) {
        const QByteArray &text = ready[i].text;
        if (!preparing[i].isEmpty()) {
            PGresult *prepared = PQgetResult(conn);
            drain();
            if (Succeeded(prepared)) {
                PQclear(prepared);
                m_cache.names.insert(text, preparing[i]);
            } else {
                // The statement's own fault, reported as its failure.
                if (failed) {
                    PQclear(prepared);
                    skip(i);
                } else {
                    out[i] = ReadResult(m_cache, m_db, conn, text, prepared);
                }
                failed = true;
                PQclear(PQgetResult(conn)); // its run, skipped
                drain();
                continue;
            }
        }
        PGresult *res = PQgetResult(conn);
        drain();
        if (failed || PQresultStatus(res) == PGRES_PIPELINE_ABORTED) {
            PQclear(res);
            skip(i);
            failed = true;
            continue;
        }
        const QByteArray state = Succeeded(res) ? QByteArray() : SqlState(res);
        // Gone with a new session, or its plan no longer fits a changed table.
        if (state == "26000" || state == "0A000")
            m_cache.names.remove(text);
        out[i] = ReadResult(m_cache, m_db, conn, text, res);
        failed = !out[i].ok;
    }
    PQclear(PQgetResult(conn)); // the sync
    if (PQexitPipelineMode(conn) != 1) {
        drain();
        PQexitPipelineMode(conn);
    }
    return out;
}

} // namespace

bool PgDirect::ConnectionBad(const Database &db)
{
    PGconn *conn = Connection(db);
    return conn && PQstatus(conn) == CONNECTION_BAD;
}

bool PgDirect::InputWaiting(const Database &db)
{
    PGconn *conn = Connection(db);
    if (!conn || PQstatus(conn) == CONNECTION_BAD || PQsocket(conn) < 0)
        return true;
    pollfd p{PQsocket(conn), POLLIN, 0};
    return ::poll(&p, 1, 0) != 0;
}

std::unique_ptr<DirectStatements> PgDirect::Open(const Database &db)
{
    if (!Connection(db))
        return nullptr;
    return std::make_unique<PgStatements>(db);
}
