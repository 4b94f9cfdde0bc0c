#include "JsonReader.h"

namespace {
constexpr int kMaxDepth = 512;

int HexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}
} // namespace

bool JsonReader::Parse(const QString &text, JsonValue &value, QString *error)
{
    JsonReader reader(text.constData(), text.constData() + text.size());
    JsonValue result;
    reader.SkipSpace();
    bool ok = reader.ReadValue(result, 0);
    if (ok) {
        reader.SkipSpace();
        if (reader.m_p != reader.m_end)
            ok = reader.Fail("text after the value");
    }
    if (!ok) {
        if (error)
            *error = reader.m_error;
        return false;
    }
    value = std::move(result);
    if (error)
        error->clear();
    return true;
}

bool JsonReader::Fail(const char *reason)
{
    m_error =
        QStringLiteral("Invalid JSON at %1: %2").arg(m_p - m_begin).arg(QLatin1String(reason));
    return false;
}

void JsonReader::SkipSpace()
{
    while (m_p < m_end) {
        const char16_t u = m_p->unicode();
        if (u != u' ' && u != u'\t' && u != u'\n' && u != u'\r')
            return;
        ++m_p;
    }
}

bool JsonReader::ReadWord(const char *word)
{
    for (const char *w = word; *w; ++w, ++m_p) {
        if (m_p >= m_end || m_p->unicode() != char16_t(*w))
            return Fail("unknown word");
    }
    return true;
}

bool JsonReader::ReadValue(JsonValue &value, int depth)
{
    if (m_p >= m_end)
        return Fail("value expected");
    switch (m_p->unicode()) {
    case u'{': {
        if (depth >= kMaxDepth)
            return Fail("nested too deeply");
        ++m_p;
        value = JsonValue::Object();
        SkipSpace();
        if (m_p < m_end && *m_p == QLatin1Char('}')) {
            ++m_p;
            return true;
        }
        for (;;) {
            SkipSpace();
            if (m_p >= m_end || *m_p != QLatin1Char('"'))
                return Fail("member name expected");
            QString name;
            if (!ReadString(name))
                return false;
            SkipSpace();
            if (m_p >= m_end || *m_p != QLatin1Char(':'))
                return Fail("':' expected");
            ++m_p;
            SkipSpace();
            JsonValue &member = value.Add(name, JsonValue());
            if (!ReadValue(member, depth + 1))
                return false;
            SkipSpace();
            if (m_p < m_end && *m_p == QLatin1Char(',')) {
                ++m_p;
                continue;
            }
            if (m_p < m_end && *m_p == QLatin1Char('}')) {
                ++m_p;
                return true;
            }
            return Fail("',' or '}' expected");
        }
    }
    case u'[': {
        if (depth >= kMaxDepth)
            return Fail("nested too deeply");
        ++m_p;
        value = JsonValue::Array();
        SkipSpace();
        if (m_p < m_end && *m_p == QLatin1Char(']')) {
            ++m_p;
            return true;
        }
        for (;;) {
            SkipSpace();
            JsonValue &element = value.Append(JsonValue());
            if (!ReadValue(element, depth + 1))
                return false;
            SkipSpace();
            if (m_p < m_end && *m_p == QLatin1Char(',')) {
                ++m_p;
                continue;
            }
            if (m_p < m_end && *m_p == QLatin1Char(']')) {
                ++m_p;
                return true;
            }
            return Fail("',' or ']' expected");
        }
    }
    case u'"': {
        QString text;
        if (!ReadString(text))
            return false;
        value = JsonValue::String(text);
        return true;
    }
    case u't':
        value = JsonValue::Bool(true);
        return ReadWord("true");
    case u'f':
        value = JsonValue::Bool(false);
        return ReadWord("false");
    case u'n':
        value = JsonValue::Null();
        return ReadWord("null");
    default:
        return ReadNumber(value);
    }
}

bool JsonReader::ReadString(QString &text)
{
    ++m_p; // the opening quote
    const QChar *start = m_p;
    // The common case: no escapes, one copy.
    while (m_p < m_end && *m_p != QLatin1Char('"') && *m_p != QLatin1Char('\\'))
        ++m_p;
    text = QString(start, m_p - start);
    while (m_p < m_end) {
        const QChar c = *m_p;
        if (c == QLatin1Char('"')) {
            ++m_p;
            return true;
        }
        if (c != QLatin1Char('\\')) {
            text += c;
            ++m_p;
            continue;
        }
        if (++m_p >= m_end)
            break;
        switch (m_p->unicode()) {
        case u'"':
            text += QLatin1Char('"');
            break;
        case u'\\':
            text += QLatin1Char('\\');
            break;
        case u'/':
            text += QLatin1Char('/');
            break;
        case u'b':
            text += QLatin1Char('\b');
            break;
        case u'f':
            text += QLatin1Char('\f');
            break;
        case u'n':
            text += QLatin1Char('\n');
            break;
        case u'r':
            text += QLatin1Char('\r');
            break;
        case u't':
            text += QLatin1Char('\t');
            break;
        case u'u': {
            if (m_end - m_p < 5)
                return Fail("short \\u escape");
            int code = 0;
            for (int i = 1; i <= 4; ++i) {
                const int d = HexDigit(m_p[i]);
                if (d < 0)
                    return Fail("bad \\u escape");
                code = code * 16 + d;
            }
            text += QChar(char16_t(code));
            m_p += 4;
            break;
        }
        default:
            return Fail("unknown escape");
        }
        ++m_p;
    }
    return Fail("unterminated string");
}

bool JsonReader::ReadNumber(JsonValue &value)
{
    const QChar *start = m_p;
    const auto digit = [this] {
        return m_p < m_end && *m_p >= QLatin1Char('0') && *m_p <= QLatin1Char('9');
    };
    if (m_p < m_end && *m_p == QLatin1Char('-'))
        ++m_p;
    if (!digit())
        return Fail("value expected");
    if (*m_p == QLatin1Char('0'))
        ++m_p;
    else
        while (digit())
            ++m_p;
    if (m_p < m_end && *m_p == QLatin1Char('.')) {
        ++m_p;
        if (!digit())
            return Fail("digit expected");
        while (digit())
            ++m_p;
    }
    if (m_p < m_end && (*m_p == QLatin1Char('e') || *m_p == QLatin1Char('E'))) {
        ++m_p;
        if (m_p < m_end && (*m_p == QLatin1Char('+') || *m_p == QLatin1Char('-')))
            ++m_p;
        if (!digit())
            return Fail("digit expected");
        while (digit())
            ++m_p;
    }
    value.m_kind = JsonValue::Kind::Number;
    value.m_text = QString(start, m_p - start);
    return true;
}
