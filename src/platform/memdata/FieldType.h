#pragma once

#include <QString>

// Field kinds shared by memory tables and the schema declarations.
enum class FieldType {
    Small,
    Integer,
    LargeInt,
    Float,
    String, // bounded text, size in characters
    Memo,   // unbounded text
    DateTime,
    Guid, // upper-case braced text
    Boolean,
    Blob,
};

struct FieldDef
{
    QString name;
    FieldType type = FieldType::String;
    int size = 0;
    QString displayFormat;
};
