/*
 * Turns a column value into text that compares equal whichever engine returned it, with the
 * conversion chosen by the column's declared type rather than by the variant's own type.
 */
#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

#include "db/Schema.h"

// A value of one column in a form both engines give back alike.
inline QString AsamaDegeri(const QVariant &v, FieldType type)
{
    if (v.isNull())
        return QStringLiteral("NULL");
    switch (type) {
    case FieldType::Blob:
        return QString::fromLatin1(v.toByteArray().toHex());
    case FieldType::DateTime:
        // A value that arrives as text is parsed from its first 19 characters, such as
        // 2026-03-05T14:07:09, which cuts off fractions of a second.
        return (v.metaType().id() == QMetaType::QDateTime
                    ? v.toDateTime()
                    : QDateTime::fromString(v.toString().left(19), Qt::ISODate))
            .toString(Qt::ISODate);
    case FieldType::Float:
        return QString::number(v.toDouble(), 'g', 12);
    case FieldType::Small:
    case FieldType::Integer:
    case FieldType::LargeInt:
        return QString::number(v.toLongLong());
    default:
        return v.toString();
    }
}
