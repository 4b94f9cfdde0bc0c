#pragma once

#include <QDateTime>
#include <QString>

// The process-wide number and date formats. Every number and date shown to
// the cashier goes through here, never through the OS locale.
struct FormatSettings
{
    QChar decimalSeparator = QLatin1Char(',');
    QChar thousandSeparator = QLatin1Char('.');
    QChar dateSeparator = QLatin1Char('.');
    QChar timeSeparator = QLatin1Char(':');
    QString shortDateFormat = QStringLiteral("dd/mm/yyyy");
    QString longDateFormat = QStringLiteral("dd mmmm yyyy dddd");
    QString shortTimeFormat = QStringLiteral("hh:nn");
    QString longTimeFormat = QStringLiteral("hh:nn:ss");
    QString currencyString = QStringLiteral(" ");
    int currencyFormat = 5;
    int negativeCurrencyFormat = 5;
    int currencyDecimals = 2;
    QString timeAmString;
    QString timePmString;

    static FormatSettings &Current();
    static void Reset(); // back to the Turkish defaults

    // Delphi-style format patterns ("#,##0.00", "dd/mm/yyyy hh:nn:ss").
    static QString FormatFloat(const QString &pattern, double value);
    static QString FormatDateTime(const QString &pattern, const QDateTime &value);
    static QString FloatToStr(double value);
    static QString DateTimeToStr(const QDateTime &value);
    static QString DateToStr(const QDate &value);
    static QString TimeToStr(const QTime &value);
    static bool TryStrToFloat(const QString &text, double &value);
    static double StrToFloatDef(const QString &text, double fallback);

    // The decimal digits of |value| rounded half away from zero at `decimals`
    // places, taken from the shortest text that reads back as the value, so
    // 1.005 gives "1.01". Negative `decimals` round at tens, hundreds ... ("1250", -2 → "1300").
    static QString RoundedDecimalText(double value, int decimals);
};
