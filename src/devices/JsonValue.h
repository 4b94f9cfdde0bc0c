#pragma once

#include <vector>

#include <QString>
#include <QStringList>

// One JSON value as the device protocols need it: members keep the order they
// were written or read in, a name may occur twice (the first one is found), and
// a number keeps its literal text ("12.50" stays "12.50"). QJsonDocument sorts
// members, drops duplicates and reformats numbers, which the peers notice.
class JsonValue
{
public:
    enum class Kind { Null, Bool, Number, String, Array, Object };

    JsonValue() = default;

    static JsonValue Null() { return JsonValue(); }
    static JsonValue Bool(bool value);
    static JsonValue String(const QString &value);
    static JsonValue Array();
    static JsonValue Object();
    // Numbers: a literal that is not a JSON number, and NaN or infinity, give null
    // rather than a text the peer could misread.
    static JsonValue Literal(const QString &number);
    static JsonValue Integer(qint64 value);
    // Exactly `decimals` places, rounded half away from zero (12.5 → "12.50").
    static JsonValue Decimal(double value, int decimals);
    // The general form with up to 15 significant digits (12.5 → "12.5", 0.1 + 0.2 → "0.3").
    static JsonValue General(double value);

    Kind GetKind() const { return m_kind; }
    bool IsNull() const { return m_kind == Kind::Null; }
    bool IsBool() const { return m_kind == Kind::Bool; }
    bool IsNumber() const { return m_kind == Kind::Number; }
    bool IsString() const { return m_kind == Kind::String; }
    bool IsArray() const { return m_kind == Kind::Array; }
    bool IsObject() const { return m_kind == Kind::Object; }

    bool BoolValue() const { return m_bool; }
    // A string's text, or a number's literal; empty for the other kinds.
    const QString &Text() const { return m_text; }

    // Elements of an array or members of an object, in order.
    int Count() const { return int(m_items.size()); }
    const JsonValue &At(int index) const { return m_items[size_t(index)]; }
    JsonValue &At(int index) { return m_items[size_t(index)]; }
    // The member name at `index` (objects only).
    const QString &NameAt(int index) const { return m_names[index]; }

    // Appends to an array; returns the stored element.
    JsonValue &Append(JsonValue value);
    // Appends a member to an object, also when the name is already there.
    JsonValue &Add(const QString &name, JsonValue value);
    // The first member of that name (exact, case-sensitive), or null.
    const JsonValue *Find(const QString &name) const;
    JsonValue *Find(const QString &name);
    // Replaces the value of every member of that name; false when there is none.
    bool Replace(const QString &name, const JsonValue &value);

    // Compact JSON text: no white space between tokens, strings escaped.
    QString ToJson() const;
    void WriteTo(QString &out) const;
    static void WriteString(const QString &text, QString &out);

    // Whether `text` is a number by the JSON grammar.
    static bool IsNumberLiteral(const QString &text);

private:
    friend class JsonReader;

    Kind m_kind = Kind::Null;
    bool m_bool = false;
    QString m_text;
    QStringList m_names;            // objects: one per item
    std::vector<JsonValue> m_items; // array elements or member values
};
