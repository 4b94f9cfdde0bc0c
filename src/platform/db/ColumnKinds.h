#pragma once

#include <QList>
#include <QVariant>

#include "memdata/FieldType.h"

// The field kind of a column Qt's driver reports with this meta type.
FieldType FieldTypeOfMeta(int metaTypeId);

// A SQLite column's kind: its declared type where it has one, else read off
// its values (SQLite gives computed columns and dates as text, and its
// integers are 64-bit whatever the declaration).
FieldType SqliteColumnKind(int metaTypeId, const QList<QVariantList> &rows, int column);
