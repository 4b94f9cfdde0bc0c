#pragma once

#include <QString>

#include "JsonValue.h"

// Reads JSON text into a JsonValue without losing what the peers rely on:
// member order, duplicate names (the first one is found) and the literal text
// of numbers. Strict about the grammar, except that control characters inside
// strings are taken as they are; nesting deeper than 512 levels is refused.
class JsonReader
{
public:
    // False, with the reason and its character position in `error`, when
    // `text` is not one JSON value (surrounding white space allowed).
    static bool Parse(const QString &text, JsonValue &value, QString *error = nullptr);

private:
    JsonReader(const QChar *begin, const QChar *end)
        : m_p(begin)
        , m_begin(begin)
        , m_end(end)
    {
    }
    bool ReadValue(JsonValue &value, int depth);
    bool ReadString(QString &text);
    bool ReadNumber(JsonValue &value);
    bool ReadWord(const char *word);
    void SkipSpace();
    bool Fail(const char *reason);

    const QChar *m_p;
    const QChar *m_begin;
    const QChar *m_end;
    QString m_error;
};
