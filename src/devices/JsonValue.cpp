/*
 * Builds, edits and writes JSON values. The static builders set the kind and its content, Append
 * and Add fill containers, and ToJson starts a recursive WriteTo that appends the whole tree to
 * one string. For objects m_names and m_items are parallel lists, so a name and its value share an
 * index; lookup, replacing and writing rely on that. Number text has to fit the JSON grammar when
 * it is stored, because WriteTo copies it out unchanged.
 */
#include "JsonValue.h"

#include <cmath>
#include <utility>

#include "app/FormatSettings.h"

JsonValue JsonValue::Bool(bool value)
{
    JsonValue v;
    v.m_kind = Kind::Bool;
    v.m_bool = value;
    return v;
}

JsonValue JsonValue::String(const QString &value)
{
    JsonValue v;
    v.m_kind = Kind::String;
    v.m_text = value;
    return v;
}

JsonValue JsonValue::Array()
{
    JsonValue v;
    v.m_kind = Kind::Array;
    return v;
}

JsonValue JsonValue::Object()
{
    JsonValue v;
    v.m_kind = Kind::Object;
    return v;
}

// The text is kept exactly as given; "012" or an empty text yields a null value.
JsonValue JsonValue::Literal(const QString &number)
{
    if (!IsNumberLiteral(number))
        return JsonValue();
    JsonValue v;
    v.m_kind = Kind::Number;
    v.m_text = number;
    return v;
}

JsonValue JsonValue::Integer(qint64 value)
{
    JsonValue v;
    v.m_kind = Kind::Number;
    // Plain digits with an optional minus fit the number grammar, so this text needs no check.
    v.m_text = QString::number(value);
    return v;
}

JsonValue JsonValue::Decimal(double value, int decimals)
{
    if (!std::isfinite(value))
        return JsonValue();
    const QString digits = FormatSettings::RoundedDecimalText(value, qMax(0, decimals));
    // The minus is put back only when a digit other than zero is left after rounding: -0.001 at 2
    // decimals becomes "0.00", not "-0.00".
    bool zero = true;
    for (QChar c : digits)
        zero = zero && (c == QLatin1Char('0') || c == QLatin1Char('.'));
    return Literal(value < 0 && !zero ? QLatin1Char('-') + digits : digits);
}

JsonValue JsonValue::General(double value)
{
    if (!std::isfinite(value))
        return JsonValue();
    if (value == 0)
        value = 0; // no "-0"
    // Very large or small values come out with an exponent, 1e20 as "1e+20", which the grammar
    // accepts.
    return Literal(QString::number(value, 'g', 15));
}

// The returned reference points into the vector, so a later Append or Add on the same value may
// invalidate it.
JsonValue &JsonValue::Append(JsonValue value)
{
    m_items.push_back(std::move(value));
    return m_items.back();
}

// Name and value are appended together, which keeps both lists the same length.
JsonValue &JsonValue::Add(const QString &name, JsonValue value)
{
    m_names.append(name);
    m_items.push_back(std::move(value));
    return m_items.back();
}

const JsonValue *JsonValue::Find(const QString &name) const
{
    if (m_kind != Kind::Object)
        return nullptr;
    // indexOf searches from the front, so the first of several equal names wins.
    const int i = m_names.indexOf(name);
    return i < 0 ? nullptr : &m_items[size_t(i)];
}

JsonValue *JsonValue::Find(const QString &name)
{
    // Shares the const lookup; casting const away is allowed because this object itself is not
    // const.
    return const_cast<JsonValue *>(std::as_const(*this).Find(name));
}

// Goes on after a hit, since WriteTo would otherwise still send the old value of a later
// duplicate.
bool JsonValue::Replace(const QString &name, const JsonValue &value)
{
    bool found = false;
    for (int i = 0; i < m_names.size(); ++i) {
        if (m_names[i] == name) {
            m_items[size_t(i)] = value;
            found = true;
        }
    }
    return found;
}

void JsonValue::WriteString(const QString &text, QString &out)
{
    static const char hex[] = "0123456789abcdef";
    out += QLatin1Char('"');
    for (QChar c : text) {
        const char16_t u = c.unicode();
        switch (u) {
        case u'"':
            out += QLatin1String("\\\"");
            break;
        case u'\\':
            out += QLatin1String("\\\\");
            break;
        case u'\b':
            out += QLatin1String("\\b");
            break;
        case u'\f':
            out += QLatin1String("\\f");
            break;
        case u'\n':
            out += QLatin1String("\\n");
            break;
        case u'\r':
            out += QLatin1String("\\r");
            break;
        case u'\t':
            out += QLatin1String("\\t");
            break;
        default:
            // Control characters without a short escape get four hex digits: 0x1F splits into 1
            // and 15 and ends in "001f". Characters from 0x20 up, non-ASCII ones too, go out
            // unchanged.
            if (u < 0x20) {
                out += QLatin1String("\\u00");
                out += QLatin1Char(hex[u >> 4]);
                out += QLatin1Char(hex[u & 0xF]);
            } else {
                out += c;
            }
        }
    }
    out += QLatin1Char('"');
}

void JsonValue::WriteTo(QString &out) const
{
    switch (m_kind) {
    case Kind::Null:
        out += QLatin1String("null");
        return;
    case Kind::Bool:
        out += m_bool ? QLatin1String("true") : QLatin1String("false");
        return;
    case Kind::Number:
        out += m_text;
        return;
    case Kind::String:
        WriteString(m_text, out);
        return;
    case Kind::Array:
        out += QLatin1Char('[');
        for (size_t i = 0; i < m_items.size(); ++i) {
            if (i > 0)
                out += QLatin1Char(',');
            m_items[i].WriteTo(out);
        }
        out += QLatin1Char(']');
        return;
    case Kind::Object:
        out += QLatin1Char('{');
        for (size_t i = 0; i < m_items.size(); ++i) {
            if (i > 0)
                out += QLatin1Char(',');
            WriteString(m_names[int(i)], out);
            out += QLatin1Char(':');
            m_items[i].WriteTo(out);
        }
        out += QLatin1Char('}');
        return;
    }
}

QString JsonValue::ToJson() const
{
    QString out;
    WriteTo(out);
    return out;
}

// Walks the text once and accepts it only when the walk ends exactly at its end. The digit helper
// checks the range as well, so a text ending in "." or "e" is refused without reading past it.
bool JsonValue::IsNumberLiteral(const QString &text)
{
    // -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
    const auto digit = [&text](int i) {
        return i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9');
    };
    int i = 0;
    if (i < text.size() && text[i] == QLatin1Char('-'))
        ++i;
    if (!digit(i))
        return false;
    // Nothing but a fraction or an exponent may follow a leading zero: "012" stops after 1 of 3
    // characters and is refused.
    if (text[i] == QLatin1Char('0'))
        ++i;
    else
        while (digit(i))
            ++i;
    if (i < text.size() && text[i] == QLatin1Char('.')) {
        ++i;
        if (!digit(i))
            return false;
        while (digit(i))
            ++i;
    }
    if (i < text.size() && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        ++i;
        if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
            ++i;
        if (!digit(i))
            return false;
        while (digit(i))
            ++i;
    }
    return i == text.size();
}
