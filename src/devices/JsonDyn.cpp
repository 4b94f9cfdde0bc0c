#include "JsonDyn.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QHash>
#include <QLocale>
#include <QSet>

#include "DeviceDates.h"
#include "JsonReader.h"
#include "RoutinesText.h"
#include "memdata/MemTable.h"

namespace {

// An optional sign and decimal digits within the range of the type.
template <typename T> bool TamSayiOku(const QString &text, T &value)
{
    int i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        negative = text[i++] == QLatin1Char('-');
    if (i >= text.size())
        return false;
    // Accumulate negatively so that the smallest value fits too.
    const T lowest = std::numeric_limits<T>::min();
    T n = 0;
    for (; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u < u'0' || u > u'9')
            return false;
        const int d = u - u'0';
        if (n < (lowest + d) / 10)
            return false;
        n = n * 10 - d;
    }
    if (!negative && n == lowest)
        return false;
    value = negative ? n : -n;
    return true;
}

bool OndalikOku(const QString &text, double &value)
{
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double d = c.toDouble(text, &ok);
    if (!ok || !std::isfinite(d))
        return false;
    value = d;
    return true;
}

bool MantiksalOku(const QString &text, bool &value)
{
    const QString t = text.toLower();
    if (t == QLatin1String("true") || t == QLatin1String("1")) {
        value = true;
        return true;
    }
    if (t == QLatin1String("false") || t == QLatin1String("0")) {
        value = false;
        return true;
    }
    return false;
}

// The text of a string or the literal of a number; false for the other kinds.
bool MetinVeyaSayi(const JsonValue &v, QString &text)
{
    if (!v.IsString() && !v.IsNumber())
        return false;
    text = v.Text();
    return true;
}

struct Segment
{
    QString name;
    int index = -1;
};

Segment SegmentiCoz(const QString &segment)
{
    Segment s;
    const int open = segment.indexOf(QLatin1Char('['));
    const int close = segment.indexOf(QLatin1Char(']'));
    if (open < 0 || close < open) {
        s.name = segment;
        return s;
    }
    s.name = segment.left(open);
    int index = -1;
    if (TamSayiOku(segment.mid(open + 1, close - open - 1), index) && index >= 0)
        s.index = index;
    return s;
}

enum class Tur { LargeInt, Float, Boolean, DateTime, Text, Memo };

struct Kolon
{
    QString name;
    Tur tur = Tur::Text;
    int length = 1;
};

constexpr int kMemoSiniri = 500;

Kolon DegerinTuru(const JsonValue &v, int maxVarchar)
{
    Kolon k;
    int length = 0;
    if (v.IsNumber()) {
        qint64 n = 0;
        k.tur = TamSayiOku(v.Text(), n) ? Tur::LargeInt : Tur::Float;
        return k;
    }
    if (v.IsBool()) {
        k.tur = Tur::Boolean;
        return k;
    }
    if (v.IsString()) {
        QDateTime dt;
        if (Iso8601Oku(v.Text(), dt)) {
            k.tur = Tur::DateTime;
            return k;
        }
        length = int(v.Text().size());
    } else {
        length = int(v.ToJson().size());
    }
    k.tur = length > kMemoSiniri ? Tur::Memo : Tur::Text;
    k.length = qMin(qMax(1, length), qMax(1, maxVarchar));
    return k;
}

void KolonaKat(Kolon &column, const Kolon &seen, int maxVarchar)
{
    if (seen.tur == Tur::Memo)
        column.tur = Tur::Memo;
    else if (column.tur == Tur::LargeInt && seen.tur == Tur::Float)
        column.tur = Tur::Float;
    if (seen.tur == Tur::Text || seen.tur == Tur::Memo)
        column.length = qMin(qMax(column.length, seen.length), qMax(1, maxVarchar));
}

void AlanaYaz(MemField field, const JsonValue &v)
{
    QString text;
    switch (field.Type()) {
    case FieldType::String:
        // The JSON text without its double quotes: a string's escapes stay written.
        text = v.ToJson();
        field.SetValue(text.remove(QLatin1Char('"')));
        return;
    case FieldType::Boolean: {
        bool b = false;
        if (v.IsBool())
            field.SetValue(v.BoolValue());
        else if (MetinVeyaSayi(v, text) && MantiksalOku(text, b))
            field.SetValue(b);
        return;
    }
    case FieldType::Float: {
        double d = 0;
        if (MetinVeyaSayi(v, text) && OndalikOku(text, d))
            field.SetValue(d);
        return;
    }
    case FieldType::DateTime: {
        QDateTime dt;
        if (v.IsString() && Iso8601Oku(v.Text(), dt))
            field.SetValue(dt);
        return;
    }
    case FieldType::LargeInt: {
        qint64 n = 0;
        if (MetinVeyaSayi(v, text) && TamSayiOku(text, n))
            field.SetValue(n);
        return;
    }
    default:
        field.SetValue(v.ToJson());
        return;
    }
}

// Display updates stay suspended while rows load, and come back on every path.
class GuncellemeDurdur
{
public:
    explicit GuncellemeDurdur(MemTable &table)
        : m_table(table)
    {
        m_table.DisableControls();
    }
    ~GuncellemeDurdur() { m_table.EnableControls(); }

private:
    MemTable &m_table;
};

} // namespace

std::unique_ptr<JsonValue> TJsonDyn::Parse(const QString &AJson, QString *error)
{
    if (error)
        error->clear();
    auto root = std::make_unique<JsonValue>();
    if (!JsonReader::Parse(SatirSonlariniDegistir(AJson, QString()), *root))
        return nullptr;
    if (!root->IsObject()) {
        if (error)
            *error = QStringLiteral("JSON value is not an object");
        return nullptr;
    }
    return root;
}

const JsonValue *TJsonDyn::ResolvePath(const JsonValue *Root, const QString &Path)
{
    if (!Root || Path.isEmpty())
        return Root;
    const JsonValue *current = Root;
    for (const QString &part : Path.split(QLatin1Char('.'), Qt::SkipEmptyParts)) {
        const Segment s = SegmentiCoz(part);
        if (!s.name.isEmpty()) {
            current = current->IsObject() ? current->Find(s.name) : nullptr;
            if (!current)
                return nullptr;
        }
        if (s.index >= 0) {
            if (!current->IsArray() || s.index >= current->Count())
                return nullptr;
            current = &current->At(s.index);
        }
    }
    return current;
}

const JsonValue *TJsonDyn::ResolvePtr(const JsonValue *Root, const QString &JsonPtr)
{
    if (!Root)
        return nullptr;
    const JsonValue *current = Root;
    for (const QString &token : JsonPtr.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        int index = 0;
        if (TamSayiOku(token, index)) {
            if (!current->IsArray() || index < 0 || index >= current->Count())
                return nullptr;
            current = &current->At(index);
            continue;
        }
        QString name = token;
        name.replace(QLatin1String("~1"), QLatin1String("/"));
        name.replace(QLatin1String("~0"), QLatin1String("~"));
        current = current->IsObject() ? current->Find(name) : nullptr;
        if (!current)
            return nullptr;
    }
    return current;
}

bool TJsonDyn::TryGetStr(const JsonValue *Root, const QString &Path, QString &V)
{
    V.clear();
    const JsonValue *v = ResolvePath(Root, Path);
    if (!v)
        return false;
    if (v->IsString() || v->IsNumber())
        V = v->Text();
    else
        V = v->ToJson();
    return true;
}

bool TJsonDyn::TryGetInt64(const JsonValue *Root, const QString &Path, qint64 &V)
{
    const JsonValue *v = ResolvePath(Root, Path);
    QString text;
    return v && MetinVeyaSayi(*v, text) && TamSayiOku(text, V);
}

bool TJsonDyn::TryGetFloat(const JsonValue *Root, const QString &Path, double &V)
{
    const JsonValue *v = ResolvePath(Root, Path);
    QString text;
    return v && MetinVeyaSayi(*v, text) && OndalikOku(text, V);
}

bool TJsonDyn::TryGetBool(const JsonValue *Root, const QString &Path, bool &V)
{
    const JsonValue *v = ResolvePath(Root, Path);
    if (!v)
        return false;
    if (v->IsBool()) {
        V = v->BoolValue();
        return true;
    }
    QString text;
    return MetinVeyaSayi(*v, text) && MantiksalOku(text, V);
}

bool TJsonDyn::TryGetISO8601(const JsonValue *Root, const QString &Path, QDateTime &V)
{
    const JsonValue *v = ResolvePath(Root, Path);
    QString text;
    return v && MetinVeyaSayi(*v, text) && Iso8601Oku(text, V);
}

bool TJsonDyn::TryGetArray(const JsonValue *Root, const QString &Path, const JsonValue *&Arr)
{
    const JsonValue *v = ResolvePath(Root, Path);
    Arr = v && v->IsArray() ? v : nullptr;
    return Arr != nullptr;
}

const JsonValue *TJsonDyn::GetArray(const JsonValue *Root, const QString &Path)
{
    const JsonValue *arr = nullptr;
    TryGetArray(Root, Path, arr);
    return arr;
}

bool TJsonDyn::TryGetObject(const JsonValue *Root, const QString &Path, const JsonValue *&Obj)
{
    const JsonValue *v = ResolvePath(Root, Path);
    Obj = v && v->IsObject() ? v : nullptr;
    return Obj != nullptr;
}

bool TJsonDyn::TryGetArrayCount(const JsonValue *Root, const QString &Path, int &ACount)
{
    const JsonValue *arr = nullptr;
    ACount = TryGetArray(Root, Path, arr) ? arr->Count() : 0;
    return arr != nullptr;
}

int TJsonDyn::GetArrayCount(const JsonValue *Root, const QString &Path)
{
    int count = 0;
    TryGetArrayCount(Root, Path, count);
    return count;
}

bool TJsonDyn::ArrayToDataSet(const JsonValue *Root, const QString &Path, MemTable &DataSet,
                              int MaxVarchar, QString *error)
{
    if (error)
        error->clear();
    const JsonValue *arr = ResolvePath(Root, Path);
    if (!arr) {
        if (error)
            *error = QStringLiteral("Path not found: %1").arg(Path);
        return false;
    }
    if (!arr->IsArray()) {
        if (error)
            *error = QStringLiteral("Target is not a JSON array");
        return false;
    }

    QList<Kolon> columns;
    QHash<QString, int> known; // case-sensitive, as the members are named
    for (int e = 0; e < arr->Count(); ++e) {
        const JsonValue &element = arr->At(e);
        if (!element.IsObject())
            continue;
        for (int m = 0; m < element.Count(); ++m) {
            Kolon seen = DegerinTuru(element.At(m), MaxVarchar);
            const auto it = known.constFind(element.NameAt(m));
            if (it == known.cend()) {
                seen.name = element.NameAt(m);
                known.insert(seen.name, int(columns.size()));
                columns.append(seen);
            } else {
                KolonaKat(columns[*it], seen, MaxVarchar);
            }
        }
    }

    try {
        QList<FieldDef> defs;
        QSet<QString> names; // field names ignore letter case
        for (const Kolon &c : columns) {
            if (names.contains(c.name.toUpper()))
                continue;
            names.insert(c.name.toUpper());
            FieldDef def;
            def.name = c.name;
            switch (c.tur) {
            case Tur::Text:
                def.type = FieldType::String;
                def.size = qMax(1, c.length);
                break;
            case Tur::Memo:
                def.type = FieldType::Memo;
                break;
            case Tur::Boolean:
                def.type = FieldType::Boolean;
                break;
            case Tur::Float:
                def.type = FieldType::Float;
                break;
            case Tur::DateTime:
                def.type = FieldType::DateTime;
                break;
            case Tur::LargeInt:
                def.type = FieldType::LargeInt;
                break;
            }
            defs.append(def);
        }
        DataSet.Close();
        DataSet.SetFields(defs);
        DataSet.Open();

        GuncellemeDurdur durdur(DataSet);
        QHash<QString, int> fieldOf; // member name -> field, -1 for none
        for (int e = 0; e < arr->Count(); ++e) {
            const JsonValue &element = arr->At(e);
            if (!element.IsObject())
                continue;
            DataSet.Append();
            // Every member in order: of two that fill one field, the later stays.
            for (int m = 0; m < element.Count(); ++m) {
                const QString &name = element.NameAt(m);
                auto it = fieldOf.constFind(name);
                if (it == fieldOf.cend())
                    it = fieldOf.insert(name, DataSet.FieldIndex(name));
                if (*it >= 0)
                    AlanaYaz(DataSet.FieldByIndex(*it), element.At(m));
            }
            DataSet.Post();
        }
    } catch (const std::exception &e) {
        if (error)
            *error = QString::fromUtf8(e.what());
        return false;
    }
    return true;
}
