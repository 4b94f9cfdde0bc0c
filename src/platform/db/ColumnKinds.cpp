/*
 * Turns the meta types of Qt's driver into field kinds, and for SQLite corrects the answer from
 * the rows already read. FieldTypeOfMeta is the plain mapping; SqliteColumnKind starts from it and
 * looks into the column's values when the mapping says String or Integer. Other kinds stand as
 * mapped.
 */
#include "ColumnKinds.h"

#include <climits>

#include <QRegularExpression>

namespace {

bool LooksLikeDateTime(const QString &s)
{
    // Most texts are names and codes: their length or fifth character already
    // rules them out, without the expression.
    if (s.size() < 16 || s.size() > 23 || s[4] != QLatin1Char('-'))
        return false;
    // Seconds and a fraction of one to three digits may be left out: "2024-05-01 10:30" has 16
    // characters and "2024-05-01T10:30:15.250" has 23, which gives the two bounds above. A date
    // alone, ten characters long, stays text.
    static const QRegularExpression re(
        QStringLiteral("^\\d{4}-\\d\\d-\\d\\d[ T]\\d\\d:\\d\\d(:\\d\\d(\\.\\d{1,3})?)?$"));
    return re.match(s).hasMatch();
}

FieldType InferFromValues(const QList<QVariantList> &rows, int column, FieldType declared)
{
    // The first value that is not null decides; an empty or all-null column keeps the declared
    // kind.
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
        return FieldTypeOfMeta(id);
    }
    return declared;
}

bool NeedsLargeInt(const QList<QVariantList> &rows, int column)
{
    // A null counts as 0 here and so doesn't widen the column; 3000000000 does, being above
    // INT_MAX (2147483647).
    for (const QVariantList &row : rows) {
        const qint64 n = row[column].toLongLong();
        if (n > INT_MAX || n < INT_MIN)
            return true;
    }
    return false;
}

} // namespace

FieldType FieldTypeOfMeta(int id)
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

FieldType SqliteColumnKind(int metaTypeId, const QList<QVariantList> &rows, int column)
{
    const FieldType type = FieldTypeOfMeta(metaTypeId);
    if (type == FieldType::String)
        return InferFromValues(rows, column, type);
    if (type == FieldType::Integer && NeedsLargeInt(rows, column))
        return FieldType::LargeInt;
    return type;
}
