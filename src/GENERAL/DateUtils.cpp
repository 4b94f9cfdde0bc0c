#include "DateUtils.h"

#include "app/FormatSettings.h"

namespace {

// The three parts must be whole numbers forming a real date.
QDate DateFromParts(const QString &text, const QString &year, const QString &month,
                    const QString &day, QString *error)
{
    bool okYear = false, okMonth = false, okDay = false;
    const int y = year.toInt(&okYear, 10);
    const int m = month.toInt(&okMonth, 10);
    const int d = day.toInt(&okDay, 10);
    const QString *bad = !okYear ? &year : !okMonth ? &month : !okDay ? &day : nullptr;
    if (bad) {
        if (error)
            *error = TamSayiHatasiMetni(*bad);
        return {};
    }
    const QDate date(y, m, d);
    if (!date.isValid() || y < 1 || y > 9999) {
        if (error)
            *error = TarihHatasiMetni(text);
        return {};
    }
    return date;
}

QString VariantText(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

} // namespace

QString ShamsiTariheCevir(const QDate &date)
{
    if (!date.isValid() || date.year() < 1)
        return {};
    quint16 y = quint16(date.year()), m = quint16(date.month()), d = quint16(date.day());
    if (!MiladiyiSemsiyeCevir(y, m, d))
        return {};
    return TarihiMetneCevir(d, m, y);
}

QString ShamsiTariheCevir(const QDateTime &date)
{
    return ShamsiTariheCevir(date.date());
}

QDate ShamsiTarihiCoz(const QString &text, QString *error)
{
    quint16 y = 0, m = 0, d = 0;
    if (!MetniTariheCevir(text, y, m, d, QLatin1Char('.'), error))
        return {};
    if (!SemsiyiMiladiyeCevir(y, m, d)) {
        if (error)
            *error = TarihHatasiMetni(text);
        return {};
    }
    return QDate(y, m, d);
}

bool ShamsiTarihGecerliMi(const QString &text)
{
    quint16 y = 0, m = 0, d = 0;
    return MetniTariheCevir(text, y, m, d) && TarihGecerliMi(dkSolar, y, m, d);
}

QDate TireliTarihMetniniCoz(const QVariant &text, QString *error)
{
    const QString s = VariantText(text);
    return DateFromParts(s, s.mid(0, 4), s.mid(5, 2), s.mid(8, 2), error);
}

QDate BitisikTarihMetniniCoz(const QVariant &text, QString *error)
{
    const QString s = VariantText(text);
    return DateFromParts(s, s.mid(0, 4), s.mid(4, 2), s.mid(6, 2), error);
}

QString TarihiBitisikMetneCevir(const QVariant &date)
{
    if (date.isNull())
        return {};
    const QDateTime value = date.toDateTime();
    if (!value.isValid())
        return {};
    return FormatSettings::FormatDateTime(QStringLiteral("yyyymmdd"), value);
}
