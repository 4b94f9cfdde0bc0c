/*
 * Masks secrets in JSON text before it is logged: the text is parsed, the value tree is rewritten
 * in place and then written out again. MaskedLogText starts the chain, and the recursive overload
 * does the work by comparing member names with two fixed lists.
 */
#include "LogMasking.h"

#include "DeviceTexts.h"
#include "JsonReader.h"

namespace {
const QString kMask = QStringLiteral("******");

bool InList(const QStringList &names, const QString &name)
{
    return names.contains(name, Qt::CaseInsensitive);
}
} // namespace

const QStringList &SecretMemberNames()
{
    static const QStringList names{
        QStringLiteral("pin"),          QStringLiteral("pincode"),
        QStringLiteral("password"),     QStringLiteral("token"),
        QStringLiteral("access_token"), QStringLiteral("accessToken"),
        QStringLiteral("licenseToken"), QStringLiteral("apikey"),
    };
    return names;
}

const QStringList &CardNumberMemberNames()
{
    static const QStringList names{QStringLiteral("CardNo"), QStringLiteral("pan")};
    return names;
}

QString MaskCardNumber(const QString &cardNumber)
{
    int digits = 0;
    for (QChar c : cardNumber)
        digits += c.isDigit() ? 1 : 0;
    // Up to ten digits, the six leading and four trailing ones already cover the whole number, so
    // there is nothing to mask.
    if (digits <= 10)
        return cardNumber;
    // Counted in digits, so "4111 1111 1111 1111" keeps its blanks.
    QString out = cardNumber;
    int seen = 0;
    for (QChar &c : out) {
        if (!c.isDigit())
            continue;
        ++seen;
        // With 16 digits the 7th to the 12th are replaced, with 11 only the 7th.
        if (seen > 6 && seen <= digits - 4)
            c = QLatin1Char('*');
    }
    return out;
}

void MaskJsonSecrets(JsonValue &value)
{
    if (value.IsArray()) {
        for (int i = 0; i < value.Count(); ++i)
            MaskJsonSecrets(value.At(i));
        return;
    }
    if (!value.IsObject())
        return;
    for (int i = 0; i < value.Count(); ++i) {
        JsonValue &member = value.At(i);
        const QString &name = value.NameAt(i);
        if (InList(SecretMemberNames(), name)) {
            // Replaced whole whatever its kind, so an object or a number under such a name goes
            // too. Only the value changes, which keeps the `name` reference valid.
            member = JsonValue::String(kMask);
        } else if (InList(CardNumberMemberNames(), name) && member.IsString()) {
            member = JsonValue::String(MaskCardNumber(member.Text()));
        } else {
            MaskJsonSecrets(member);
        }
    }
}

QString MaskJsonSecrets(const QString &json)
{
    JsonValue value;
    if (!JsonReader::Parse(json, value))
        return json;
    MaskJsonSecrets(value);
    return value.ToJson();
}

QString MaskedLogText(const QString &json)
{
    return JsonBosluklariniSil(MaskJsonSecrets(json));
}
