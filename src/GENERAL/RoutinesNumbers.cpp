#include "RoutinesNumbers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <QLocale>
#include <QMutex>

#include "Connections.h"
#include "RoutinesSession.h"
#include "app/FormatSettings.h"
#include "app/Text.h"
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

// The rounding below without texts of its own, for the amounts a sale rounds
// many times a line: by scaling when the value is small enough, else from the
// 15 significant digits of a 17-digit print. Only a half too close to call
// (a print that ends in exactly "50" there) goes the long way: false then.
bool RoundQuickly(double a, int decimals, double &out)
{
    if (!(a < 1e15) || decimals < 0 || decimals > 15)
        return false;
    static constexpr double kTens[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    // After scaling, the 15-digit text and the binary value lie within
    // 5.2e-15 times the scaled value of each other: unless the part after the
    // point is twice that close to a half (1e-5 at least), both round to the same
    // whole number, and that number over the power of ten is the double
    // nearest the rounded text. Eight decimals of a price above ten scale
    // beyond a billion.
    if (const double scaled = a * kTens[decimals]; scaled < 1e12) {
        const double whole = std::floor(scaled);
        const double part = scaled - whole;
        if (std::fabs(part - 0.5) > std::max(1e-5, scaled * 1e-14)) {
            out = (part > 0.5 ? whole + 1 : whole) / kTens[decimals];
            return true;
        }
        // A half the value holds exactly (0.625 to two decimals): its text is
        // that very half, which rounds up.
        if (part == 0.5 && decimals < 15) {
            const double ten = kTens[decimals + 1];
            const double digits = a * ten;
            if (digits < 1e15 && digits == std::floor(digits) && std::fma(a, ten, -digits) == 0) {
                out = (whole + 1) / kTens[decimals];
                return true;
            }
        }
    }
    char buf[40];
    if (std::snprintf(buf, sizeof buf, "%.16e", a) < 21 || buf[1] != '.')
        return false;
    char digits[18];
    digits[0] = buf[0];
    std::memcpy(digits + 1, buf + 2, 16);
    int exponent = std::atoi(buf + 19); // of the first digit
    if (digits[15] == '5' && digits[16] == '0')
        return false;
    // The 15 digits a person reads.
    bool carry = digits[15] >= '5';
    for (int i = 14; carry && i >= 0; --i) {
        if (digits[i] == '9') {
            digits[i] = '0';
        } else {
            ++digits[i];
            carry = false;
        }
    }
    if (carry) {
        std::memmove(digits + 1, digits, 14);
        digits[0] = '1';
        ++exponent;
    }
    // Digits before the one that decides the rounding.
    int kept = exponent + decimals + 1;
    if (kept >= 15) {
        kept = 15;
    } else if (kept < 0) {
        out = 0.0;
        return true;
    } else {
        bool up = digits[kept] >= '5';
        for (int i = kept - 1; up && i >= 0; --i) {
            if (digits[i] == '9') {
                digits[i] = '0';
            } else {
                ++digits[i];
                up = false;
            }
        }
        if (up) { // every kept digit was 9, or none was kept
            std::memmove(digits + 1, digits, std::size_t(kept));
            digits[0] = '1';
            ++kept;
            ++exponent;
        }
    }
    if (kept == 0) {
        out = 0.0;
        return true;
    }
    char text[40];
    std::memcpy(text, digits, std::size_t(kept));
    std::snprintf(text + kept, sizeof text - std::size_t(kept), "e%d", exponent - kept + 1);
    out = std::strtod(text, nullptr);
    return true;
}

} // namespace

double RoundAmount(int exponent, double value)
{
    if (!std::isfinite(value))
        return 0.0;
    // Decimal rounding of the value's 15-digit text, so binary noise never
    // decides a half: 1.005 is rounded as the 1.005 a person reads.
    if (double quick = 0; RoundQuickly(std::fabs(value), -exponent, quick))
        return quick == 0.0 ? 0.0 : (value < 0 ? -quick : quick);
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

bool GirilenTutariOku(const QString &metin, double &tutar)
{
    QString s = metin.trimmed();
    s.remove(QLatin1Char(' '));
    s.remove(QChar(0x00A0));
    if (s.isEmpty())
        return false;
    QString isaret;
    if (s.front() == QLatin1Char('-') || s.front() == QLatin1Char('+')) {
        isaret = s.front() == QLatin1Char('-') ? QStringLiteral("-") : QString();
        s.remove(0, 1);
    }
    const qsizetype virgul = s.lastIndexOf(QLatin1Char(','));
    const qsizetype nokta = s.lastIndexOf(QLatin1Char('.'));
    const qsizetype ayirac = std::max(virgul, nokta);
    if (virgul >= 0 && nokta >= 0) {
        // The other one groups thousands, and only before the decimal separator.
        const QChar grup = ayirac == virgul ? QLatin1Char('.') : QLatin1Char(',');
        if (s.indexOf(grup, ayirac) >= 0)
            return false;
        s.remove(grup);
    }
    const qsizetype ondalik =
        std::max(s.lastIndexOf(QLatin1Char(',')), s.lastIndexOf(QLatin1Char('.')));
    if (ondalik >= 0 && s.count(s.at(ondalik)) > 1)
        return false;
    QString tamKisim = ondalik >= 0 ? s.left(ondalik) : s;
    QString kesir = ondalik >= 0 ? s.mid(ondalik + 1) : QString();
    if (tamKisim.isEmpty() && kesir.isEmpty())
        return false;
    for (const QString *parca : {&tamKisim, &kesir}) {
        for (const QChar c : *parca) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        }
    }
    // Leading zeros and the zeros that end the decimals carry no digit.
    QString rakamlar = tamKisim + kesir;
    while (!kesir.isEmpty() && kesir.back() == QLatin1Char('0')) {
        kesir.chop(1);
        rakamlar.chop(1);
    }
    qsizetype bas = 0;
    while (bas < rakamlar.size() && rakamlar.at(bas) == QLatin1Char('0'))
        ++bas;
    if (rakamlar.size() - bas > 15)
        return false;
    bool ok = false;
    const double deger = QLocale::c().toDouble(
        isaret + (tamKisim.isEmpty() ? QStringLiteral("0") : tamKisim) + QLatin1Char('.') +
            (kesir.isEmpty() ? QStringLiteral("0") : kesir),
        &ok);
    if (!ok || !std::isfinite(deger))
        return false;
    tutar = deger;
    return true;
}

bool OdemeTutariSinirdaMi(double odenen, double odenecek)
{
    if (!std::isfinite(odenen) || !std::isfinite(odenecek))
        return false;
    const double borc = std::fabs(odenecek);
    // 87,35 × 1000 is 87 349,999…: the limit itself is taken.
    const double sinir = borc * kEnFazlaOdemeKati;
    return borc == 0 || std::fabs(odenen) <= sinir + sinir * 1e-12;
}

bool GirilenOdemeyiOku(const QString &metin, double odenecek, double &tutar)
{
    if (metin.trimmed().isEmpty()) {
        tutar = 0;
        return true;
    }
    double deger = 0;
    if (!GirilenTutariOku(metin, deger) || !OdemeTutariSinirdaMi(deger, odenecek))
        return false;
    tutar = deger;
    return true;
}

QString GecersizTutarMetni()
{
    return Tr("Geçersiz tutar.");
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
    // The writers take two decimals; the callers' amounts are rounded to them here.
    if (std::isfinite(amount))
        amount = RoundAmount(-2, amount);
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
    const double fixed = std::round(RoundAmount(-2, amount) * 10000);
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
