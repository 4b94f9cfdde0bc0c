#include "RoutinesNumbers.h"

#include <cmath>

#include <QLocale>
#include <QMutex>

#include "Connections.h"
#include "RoutinesSession.h"
#include "app/FormatSettings.h"
#include "db/Query.h"

namespace {

QMutex g_writersMutex;
TutarYazicilari g_writers;

TutarYazicilari Writers()
{
    QMutexLocker lock(&g_writersMutex);
    return g_writers;
}

// Text of a variant as the session writes numbers (session decimal separator).
QString VariantText(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return FormatSettings::FloatToStr(value.toDouble());
    default:
        return value.toString();
    }
}

double Finite(double value)
{
    return std::isfinite(value) ? value : 0.0;
}

} // namespace

double RoundAmount(int exponent, double value)
{
    if (!std::isfinite(value))
        return 0.0;
    // Decimal rounding of the value's 15-digit text, so binary noise never
    // decides a half: 1.005 is rounded as the 1.005 a person reads.
    const QString text = FormatSettings::RoundedDecimalText(value, -qBound(-400, exponent, 400));
    bool ok = false;
    const double rounded = QLocale::c().toDouble(text, &ok);
    if (!ok || !std::isfinite(rounded) || rounded == 0.0)
        return 0.0;
    return value < 0 ? -rounded : rounded;
}

double MutlakDeger(double value)
{
    return std::fabs(value);
}

double YuvarlamaFarkiHesapla(double amount)
{
    const double step = OturumDegeriOku([](const SessionValues &s) { return double(s.ROUNDMTD); });
    if (!(step > 0) || !std::isfinite(amount))
        return 0.0;
    // The quotient is read to nine decimals first: 0.3 / 0.1 is 2.9999999999999996
    // in binary, and its whole part must still be 3.
    const double quotient = RoundAmount(-9, amount / step);
    return Finite(RoundAmount(-6, amount - step * std::trunc(quotient)));
}

double BirimBasinaTutar(double amount, double quantity)
{
    if (!(quantity > 0) || amount == 0.0 || !std::isfinite(amount) || !std::isfinite(quantity))
        return 0.0;
    return RoundAmount(-6, amount / quantity);
}

double KdvHaricBirimFiyat(int documentType, double vatRate, double unitPrice)
{
    const bool wholesale =
        documentType == 1 || documentType == 3 || documentType == 5 || documentType == 7;
    const int priceType = OturumDegeriOku([](const SessionValues &s) { return s.INVPRICETYPE; });
    if (wholesale && priceType == 0 && unitPrice > 0 && vatRate > 0)
        return unitPrice / (1 + vatRate / 100);
    return unitPrice;
}

double KdvHaricDovizliBirimFiyat(int documentType, double vatRate, double foreignUnitPrice)
{
    return KdvHaricBirimFiyat(documentType, vatRate, foreignUnitPrice);
}

bool TamSayiMi(double value)
{
    return value == std::floor(value);
}

double DegerSayiyaCevir(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return 0.0;
    if (value.metaType().id() == QMetaType::QString)
        return Finite(FormatSettings::StrToFloatDef(value.toString(), 0.0));
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? Finite(number) : 0.0;
}

double VaryantiSayiyaCevir(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return 0.0;
    const QChar separator = FormatSettings::Current().decimalSeparator;
    QString text = VariantText(value);
    text.replace(QLatin1Char(','), separator);
    text.replace(QLatin1Char('.'), separator);
    double number = 0.0;
    return FormatSettings::TryStrToFloat(text, number) ? number : 0.0;
}

QString SayiyiNoktaliMetneCevir(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    QString text = VariantText(value);
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    text.replace(FormatSettings::Current().decimalSeparator, QLatin1Char('.'));
    return text;
}

QString SayiyiUcHaneliYaz(int value)
{
    // The sign stays in front of the zeros (-1 gives "-01").
    const QString text = QString::number(value);
    return text.size() < 4 ? QStringLiteral("%1").arg(value, 3, 10, QLatin1Char('0')) : text;
}

QString TutariDileGoreYaziyaCevir(double amount)
{
    if (OturumDegeriOku([](const SessionValues &s) { return s.LANGUAGEID; }) == 5)
        return YerelTutariRuscaYaziyaCevir(amount);
    const TutarYazicilari writers = Writers();
    return writers.TutariYaziyaCevir ? writers.TutariYaziyaCevir(0, amount) : QString();
}

QString YerelTutariRuscaYaziyaCevir(double amount)
{
    const TutarYazicilari writers = Writers();
    Database *db = LocalConnection();
    if (!writers.TutariRuscaYaziyaCevir || !db || !std::isfinite(amount))
        return QString();
    Query query(*db);
    if (!query.OpenSql(QStringLiteral("SELECT CURRCODE, SUBNAME, CURSYMBOL FROM BV_CURRENCYLIST"
                                      " XXNOLOCKXX WHERE LOCALCURRTYPE > 0")) ||
        query.IsEmpty())
        return QString();
    QString currency = query.FieldByName(QStringLiteral("CURSYMBOL")).AsString();
    if (currency.isEmpty())
        currency = query.FieldByName(QStringLiteral("CURRCODE")).AsString();
    const double fixed = std::round(amount * 10000);
    if (std::fabs(fixed) > 9e18)
        return QString();
    return writers.TutariRuscaYaziyaCevir(
        currency, query.FieldByName(QStringLiteral("SUBNAME")).AsString(), qint64(fixed));
}

void TutarYazicilariniKur(const TutarYazicilari &writers)
{
    QMutexLocker lock(&g_writersMutex);
    g_writers = writers;
}
