/*
 * Lets GoogleTest show QString and QVariant as readable text; it finds these overloads by the
 * argument type.
 */
#pragma once

#include <ostream>

#include <QString>
#include <QVariant>

// Readable values in test failures.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

inline void PrintTo(const QVariant &v, std::ostream *os)
{
    *os << "QVariant(" << v.typeName() << ", " << v.toString().toStdString() << ')';
}
