#include "FormatSettings.h"

#include <cmath>

#include <QLocale>

namespace {

FormatSettings &Storage()
{
    static FormatSettings settings;
    return settings;
}

// Plain decimal text of |value| with no exponent: 15 significant digits, which
// absorb binary noise (1.005 stays "1.005"), or 17 where 15 would lose integer digits.
QString PlainDigits(double value)
{
    const double a = std::fabs(value);
    QString s = QString::number(a, 'g', a < 1e15 ? 15 : 17);
    const int e = s.indexOf(QLatin1Char('e'));
    if (e < 0)
        return s;
    const int exponent = s.mid(e + 1).toInt();
    QString mantissa = s.left(e);
    int dot = mantissa.indexOf(QLatin1Char('.'));
    QString digits = mantissa;
    digits.remove(QLatin1Char('.'));
    int intLen = (dot < 0 ? mantissa.size() : dot) + exponent;
    if (intLen <= 0)
        return QStringLiteral("0.") + QString(-intLen, QLatin1Char('0')) + digits;
    if (intLen >= digits.size())
        return digits + QString(intLen - digits.size(), QLatin1Char('0'));
    return digits.left(intLen) + QLatin1Char('.') + digits.mid(intLen);
}

const char *const kShortDays[] = {"Pzt", "Sal", "Çar", "Per", "Cum", "Cmt", "Paz"};
const char *const kLongDays[] = {"Pazartesi", "Salı",      "Çarşamba", "Perşembe",
                                 "Cuma",      "Cumartesi", "Pazar"};
const char *const kShortMonths[] = {"Oca", "Şub", "Mar", "Nis", "May", "Haz",
                                    "Tem", "Ağu", "Eyl", "Eki", "Kas", "Ara"};
const char *const kLongMonths[] = {"Ocak",   "Şubat",   "Mart",  "Nisan", "Mayıs", "Haziran",
                                   "Temmuz", "Ağustos", "Eylül", "Ekim",  "Kasım", "Aralık"};

QString Pad(int v, int width)
{
    return QStringLiteral("%1").arg(v, width, 10, QLatin1Char('0'));
}

} // namespace

FormatSettings &FormatSettings::Current()
{
    return Storage();
}

void FormatSettings::Reset()
{
    Storage() = FormatSettings();
}

QString FormatSettings::RoundedDecimalText(double value, int decimals)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    decimals = std::min(decimals, 400); // past the smallest double nothing changes
    QString plain = PlainDigits(value);
    int dot = plain.indexOf(QLatin1Char('.'));
    QString intPart = dot < 0 ? plain : plain.left(dot);
    QString frac = dot < 0 ? QString() : plain.mid(dot + 1);
    if (decimals < 0) {
        // Rounding at tens, hundreds ...: the digit at that place decides alone.
        const int places = -decimals;
        if (intPart.size() < places)
            return QStringLiteral("0");
        QString head = intPart.left(intPart.size() - places);
        if (intPart.at(intPart.size() - places) >= QLatin1Char('5')) {
            int i = head.size() - 1;
            while (i >= 0 && head[i] == QLatin1Char('9'))
                head[i--] = QLatin1Char('0');
            if (i < 0)
                head.prepend(QLatin1Char('1'));
            else
                head[i] = QChar(head[i].unicode() + 1);
        }
        if (head.isEmpty() || head == QLatin1String("0"))
            return QStringLiteral("0");
        return head + QString(places, QLatin1Char('0'));
    }
    if (frac.size() <= decimals) {
        frac += QString(decimals - frac.size(), QLatin1Char('0'));
    } else {
        const bool up = frac.at(decimals) >= QLatin1Char('5');
        frac.truncate(decimals);
        if (up) {
            QString all = intPart + frac;
            int i = all.size() - 1;
            while (i >= 0) {
                if (all[i] == QLatin1Char('9')) {
                    all[i] = QLatin1Char('0');
                    --i;
                } else {
                    all[i] = QChar(all[i].unicode() + 1);
                    break;
                }
            }
            if (i < 0)
                all.prepend(QLatin1Char('1'));
            intPart = all.left(all.size() - decimals);
            frac = all.right(decimals);
        }
    }
    return decimals > 0 ? intPart + QLatin1Char('.') + frac : intPart;
}

QString FormatSettings::FormatFloat(const QString &pattern, double value)
{
    const FormatSettings &fs = Current();
    // Sections: positive;negative;zero
    QStringList sections;
    {
        QString cur;
        QChar quote;
        for (QChar c : pattern) {
            if (!quote.isNull()) {
                cur += c;
                if (c == quote)
                    quote = QChar();
                continue;
            }
            if (c == QLatin1Char('\'') || c == QLatin1Char('"'))
                quote = c;
            if (c == QLatin1Char(';')) {
                sections << cur;
                cur.clear();
                continue;
            }
            cur += c;
        }
        sections << cur;
    }
    QString section = sections.value(0);
    bool useMinus = value < 0;
    if (value < 0 && sections.size() > 1 && !sections[1].isEmpty()) {
        section = sections[1];
        useMinus = false;
    }

    int firstPh = -1, lastPh = -1, dotPos = -1;
    int intZeros = 0, fracZeros = 0, fracAll = 0;
    bool thousands = false;
    {
        QChar quote;
        for (int i = 0; i < section.size(); ++i) {
            const QChar c = section[i];
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
                continue;
            }
            if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
                quote = c;
                continue;
            }
            if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
                if (firstPh < 0)
                    firstPh = i;
                lastPh = i;
                if (dotPos < 0) {
                    if (c == QLatin1Char('0'))
                        ++intZeros;
                } else {
                    ++fracAll;
                    if (c == QLatin1Char('0'))
                        fracZeros = fracAll;
                }
            } else if (c == QLatin1Char('.') && dotPos < 0 && firstPh >= 0) {
                dotPos = i;
                lastPh = i;
            } else if (c == QLatin1Char('.') && dotPos < 0) {
                dotPos = i;
                if (firstPh < 0)
                    firstPh = i;
                lastPh = i;
            } else if (c == QLatin1Char(',')) {
                // Anywhere in the section, as in ",0.00": group the thousands.
                thousands = true;
            }
        }
    }
    auto literal = [](const QString &s) {
        QString out;
        QChar quote;
        for (QChar c : s) {
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
                else
                    out += c;
                continue;
            }
            if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
                quote = c;
                continue;
            }
            if (c == QLatin1Char(','))
                continue;
            out += c;
        }
        return out;
    };
    if (firstPh < 0) // no placeholders: the pattern is all literal
        return literal(section);

    const QString rounded = RoundedDecimalText(value, fracAll);
    const int dot = rounded.indexOf(QLatin1Char('.'));
    QString intDigits = dot < 0 ? rounded : rounded.left(dot);
    QString frac = dot < 0 ? QString() : rounded.mid(dot + 1);
    while (frac.size() > fracZeros && frac.endsWith(QLatin1Char('0')))
        frac.chop(1);
    if (intDigits == QLatin1String("0") && intZeros == 0)
        intDigits.clear();
    while (intDigits.size() < intZeros)
        intDigits.prepend(QLatin1Char('0'));
    const bool isZero =
        QString(intDigits + frac).count(QLatin1Char('0')) == intDigits.size() + frac.size();
    if (isZero && sections.size() > 2 && !sections[2].isEmpty() && value == 0.0)
        return literal(sections[2]);
    if (thousands && intDigits.size() > 3) {
        QString grouped;
        int n = 0;
        for (int i = intDigits.size() - 1; i >= 0; --i) {
            grouped.prepend(intDigits[i]);
            if (++n % 3 == 0 && i > 0)
                grouped.prepend(fs.thousandSeparator);
        }
        intDigits = grouped;
    }
    QString number = intDigits;
    if (!frac.isEmpty())
        number += fs.decimalSeparator + frac;
    if (number.isEmpty())
        number = QStringLiteral("0");
    if (useMinus && !isZero)
        number.prepend(QLatin1Char('-'));
    return literal(section.left(firstPh)) + number + literal(section.mid(lastPh + 1));
}

QString FormatSettings::FormatDateTime(const QString &pattern, const QDateTime &value)
{
    const FormatSettings &fs = Current();
    const QDate d = value.date();
    const QTime t = value.time();
    QString out;
    bool lastWasHour = false;
    const int n = pattern.size();
    for (int i = 0; i < n;) {
        const QChar c = pattern[i];
        const QChar lc = c.toLower();
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            int j = pattern.indexOf(c, i + 1);
            if (j < 0)
                j = n;
            out += pattern.mid(i + 1, j - i - 1);
            i = j + 1;
            continue;
        }
        int run = 1;
        while (i + run < n && pattern[i + run].toLower() == lc)
            ++run;
        if (lc == QLatin1Char('d')) {
            if (run == 1)
                out += QString::number(d.day());
            else if (run == 2)
                out += Pad(d.day(), 2);
            else if (run == 3)
                out += QString::fromUtf8(kShortDays[d.dayOfWeek() - 1]);
            else if (run == 4)
                out += QString::fromUtf8(kLongDays[d.dayOfWeek() - 1]);
            else if (run == 5)
                out += FormatDateTime(fs.shortDateFormat, value);
            else
                out += FormatDateTime(fs.longDateFormat, value);
            lastWasHour = false;
        } else if (lc == QLatin1Char('m')) {
            if (lastWasHour && run <= 2) {
                out += run == 1 ? QString::number(t.minute()) : Pad(t.minute(), 2);
            } else if (run == 1) {
                out += QString::number(d.month());
            } else if (run == 2) {
                out += Pad(d.month(), 2);
            } else if (run == 3) {
                out += QString::fromUtf8(kShortMonths[d.month() - 1]);
            } else {
                out += QString::fromUtf8(kLongMonths[d.month() - 1]);
            }
            lastWasHour = false;
        } else if (lc == QLatin1Char('y')) {
            out += run <= 2 ? Pad(d.year() % 100, 2) : Pad(d.year(), 4);
            lastWasHour = false;
        } else if (lc == QLatin1Char('h')) {
            out += run == 1 ? QString::number(t.hour()) : Pad(t.hour(), 2);
            lastWasHour = true;
        } else if (lc == QLatin1Char('n')) {
            out += run == 1 ? QString::number(t.minute()) : Pad(t.minute(), 2);
            lastWasHour = false;
        } else if (lc == QLatin1Char('s')) {
            out += run == 1 ? QString::number(t.second()) : Pad(t.second(), 2);
            lastWasHour = false;
        } else if (lc == QLatin1Char('z')) {
            out += run >= 3 ? Pad(t.msec(), 3) : QString::number(t.msec());
            lastWasHour = false;
        } else if (c == QLatin1Char('/')) {
            out += QString(run, fs.dateSeparator);
        } else if (c == QLatin1Char(':')) {
            out += QString(run, fs.timeSeparator);
        } else if (lc == QLatin1Char('c') && run == 1) {
            out += DateTimeToStr(value);
        } else {
            out += pattern.mid(i, run);
        }
        i += run;
    }
    return out;
}

QString FormatSettings::FloatToStr(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    QString s = QString::number(value, 'g', 15);
    if (s.contains(QLatin1Char('e'))) {
        s = s.toUpper();
        s.replace(QLatin1String("E+"), QLatin1String("E"));
    }
    s.replace(QLatin1Char('.'), Current().decimalSeparator);
    return s;
}

QString FormatSettings::DateTimeToStr(const QDateTime &value)
{
    if (!value.isValid())
        return QString();
    const FormatSettings &fs = Current();
    if (value.time() == QTime(0, 0))
        return FormatDateTime(fs.shortDateFormat, value);
    return FormatDateTime(fs.shortDateFormat + QLatin1Char(' ') + fs.longTimeFormat, value);
}

QString FormatSettings::DateToStr(const QDate &value)
{
    return FormatDateTime(Current().shortDateFormat, value.startOfDay());
}

QString FormatSettings::TimeToStr(const QTime &value)
{
    return FormatDateTime(Current().longTimeFormat, QDateTime(QDate(2000, 1, 1), value));
}

bool FormatSettings::TryStrToFloat(const QString &text, double &value)
{
    QString s = text.trimmed();
    if (s.isEmpty())
        return false;
    const QChar dec = Current().decimalSeparator;
    if (dec != QLatin1Char('.')) {
        if (s.contains(QLatin1Char('.')))
            return false;
        s.replace(dec, QLatin1Char('.'));
    }
    bool ok = false;
    const double v = QLocale::c().toDouble(s, &ok);
    if (!ok || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

double FormatSettings::StrToFloatDef(const QString &text, double fallback)
{
    double v = 0;
    if (TryStrToFloat(text, v))
        return v;
    bool ok = false;
    v = QLocale::c().toDouble(text.trimmed(), &ok); // data written with "."
    return ok && std::isfinite(v) ? v : fallback;
}
