/*
 * Prepares values for device requests: amounts, JSON text, UTF-8 bytes and unit codes. The
 * functions do not call each other, and only the unit code lookup goes to the database.
 */
#include "DeviceTexts.h"

#include <QRegularExpression>

#include "LookupQuery.h"
#include "app/FormatSettings.h"

QString TutariNoktaliMetneCevir(const QVariant &value)
{
    // A missing amount gives a null text, not "0.00".
    if (!value.isValid() || value.isNull())
        return QString();
    QString text = FormatSettings::FormatFloat(QStringLiteral("0.00"), value.toDouble());
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    // The format writes the separator of the current settings, so that one is turned into a dot
    // too, in case it is not a comma.
    text.replace(FormatSettings::Current().decimalSeparator, QLatin1Char('.'));
    return text;
}

QString JsonBosluklariniSil(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral(R"((""[^""\\]*(?:\\.[^""\\]*)*"")|\s+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    QString out = text;
    out.replace(pattern, QString());
    return out;
}

QString Utf8BaytlarinaCevir(const QString &text)
{
    // Code page 1254 differs from Latin-1 in 0x80-0x9F and six letters; the five
    // bytes it leaves undefined read as the control character of the same value.
    static const char16_t high[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x008E, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x009E, 0x0178};
    const QByteArray bytes = text.toUtf8();
    QString out;
    out.reserve(bytes.size());
    // Each byte becomes one character, so the result is as long as the UTF-8 form: "ş" is the
    // bytes C5 9F and comes out as the two characters U+00C5 and U+0178.
    for (const char c : bytes) {
        const uchar b = uchar(c);
        char16_t u = b;
        if (b >= 0x80 && b < 0xA0)
            u = high[b - 0x80];
        else if (b == 0xD0)
            u = 0x011E;
        else if (b == 0xDD)
            u = 0x0130;
        else if (b == 0xDE)
            u = 0x015E;
        else if (b == 0xF0)
            u = 0x011F;
        else if (b == 0xFD)
            u = 0x0131;
        else if (b == 0xFE)
            u = 0x015F;
        out += QChar(u);
    }
    return out;
}

QString UblBirimKoduGetir(const QString &unitCode, Database *connection)
{
    bool failed = false;
    // The order by LOGICALREF puts the lowest record first when several cards share the code.
    const QVariant name = IlkDegeriGetir(
        connection,
        QStringLiteral("SELECT CRD.NAME AS UBLUNITCODE FROM BV_CARDS CRD XXNOLOCKXX"
                       " WHERE CRD.TYPE_ = 13 AND CRD.CODE = :CODE ORDER BY CRD.LOGICALREF"),
        {{QStringLiteral("CODE"), unitCode.isNull() ? BosMetin() : unitCode}}, true, &failed);
    // A failed query, an unknown code and a card with an empty name all end the same way: the
    // caller gets its own code back and is not told of the failure.
    if (failed || name.isNull() || name.toString().isEmpty())
        return unitCode;
    return name.toString();
}
