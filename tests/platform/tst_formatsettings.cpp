/*
 * Checks the conversion of numbers and dates to text and back with Turkish separators, and decimal
 * rounding by itself. The separators live in settings shared by the tests through
 * FormatSettings::Current(), so tests that depend on them call Reset() first. RoundedDecimalText
 * is expected to give a plain point and no grouping, whereas FormatFloat applies the separators
 * and a pattern.
 */
#include <gtest/gtest.h>

#include "QtPrinters.h"

#include "app/FormatSettings.h"

// One row for the FormatFloat tables; both texts are read as UTF-8.
struct FloatCase
{
    const char *pattern;
    double value;
    const char *expected;
};

TEST(FormatSettings, FormatFloatWithTurkishSeparators)
{
    FormatSettings::Reset();
    // Halves round away from zero by the decimal digits a person sees: 1.005 is stored slightly
    // below that value, yet must give 1,01. A value that rounds to zero loses its minus sign, and
    // a second section such as (0.00) replaces the sign altogether.
    const FloatCase cases[] = {
        {"#,##0.00", 1234567.891, "1.234.567,89"},
        {"#,##0.00", 1.005, "1,01"},
        {"#,##0.00", -1.005, "-1,01"},
        {"0", 2.5, "3"},
        {"0.##", 2.5, "2,5"},
        {"0.##", 2.0, "2"},
        {"#,##0.00", 0.0, "0,00"},
        {"#,##0.00", -0.001, "0,00"},
        {"#.###", 0.5, ",5"},
        {"0.000", 12.3456, "12,346"},
        {"#,##0.00 'TL'", 5, "5,00 TL"},
        {"0.00;(0.00)", -3.5, "(3,50)"},
        {"00000", 42, "00042"},
    };
    for (const FloatCase &c : cases) {
        EXPECT_EQ(FormatSettings::FormatFloat(QString::fromUtf8(c.pattern), c.value),
                  QString::fromUtf8(c.expected))
            << c.pattern << " " << c.value;
    }
}

TEST(FormatSettings, RoundedDecimalTextIsWhatAPersonExpects)
{
    EXPECT_EQ(FormatSettings::RoundedDecimalText(1.005, 2), QStringLiteral("1.01"));
    EXPECT_EQ(FormatSettings::RoundedDecimalText(0.285, 2), QStringLiteral("0.29"));
    // The carry runs through all digits and adds a new one in front.
    EXPECT_EQ(FormatSettings::RoundedDecimalText(9.995, 2), QStringLiteral("10.00"));
    EXPECT_EQ(FormatSettings::RoundedDecimalText(2.5, 0), QStringLiteral("3"));
    // Large values are written out in full, without an exponent.
    EXPECT_EQ(FormatSettings::RoundedDecimalText(1e20, 1),
              QStringLiteral("100000000000000000000.0"));
    EXPECT_EQ(FormatSettings::RoundedDecimalText(1.5e-7, 6), QStringLiteral("0.000000"));
}

TEST(FormatSettings, DatesUseTheSettingsSeparators)
{
    FormatSettings::Reset();
    const QDateTime dt(QDate(2026, 3, 5), QTime(14, 7, 9, 45));
    // The slash stands for the date separator in the settings, so it comes out as a point.
    EXPECT_EQ(FormatSettings::FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn:ss"), dt),
              QStringLiteral("05.03.2026 14:07:09"));
    EXPECT_EQ(FormatSettings::FormatDateTime(QStringLiteral("d mmmm yyyy dddd"), dt),
              QStringLiteral("5 Mart 2026 Perşembe"));
    // Right after hours, mm means minutes (07); in the date patterns above it is the month (03).
    EXPECT_EQ(FormatSettings::FormatDateTime(QStringLiteral("HH:mm"), dt), QStringLiteral("14:07"));
    EXPECT_EQ(FormatSettings::FormatDateTime(QStringLiteral("yymmdd'T'zzz"), dt),
              QStringLiteral("260305T045"));
    // At midnight the time part is left out.
    EXPECT_EQ(FormatSettings::DateTimeToStr(dt.date().startOfDay()), QStringLiteral("05.03.2026"));

    FormatSettings::Current().dateSeparator = QLatin1Char('/');
    EXPECT_EQ(FormatSettings::DateToStr(dt.date()), QStringLiteral("05/03/2026"));
    // Undoes the slash, which later tests would otherwise see.
    FormatSettings::Reset();
}

TEST(FormatSettings, StrToFloatFollowsTheDecimalSeparator)
{
    FormatSettings::Reset();
    double v = 0;
    EXPECT_TRUE(FormatSettings::TryStrToFloat(QStringLiteral(" 12,5 "), v));
    EXPECT_DOUBLE_EQ(v, 12.5);
    // Grouping points are refused, so grouped output of FormatFloat cannot be read back this way.
    EXPECT_FALSE(FormatSettings::TryStrToFloat(QStringLiteral("1.234,5"), v));
    EXPECT_FALSE(FormatSettings::TryStrToFloat(QStringLiteral("abc"), v));
    EXPECT_DOUBLE_EQ(FormatSettings::StrToFloatDef(QStringLiteral("x"), -1), -1);
    EXPECT_EQ(FormatSettings::FloatToStr(-1.5), QStringLiteral("-1,5"));
    // The sum is stored as 0.30000000000000004; the text must not show that tail.
    EXPECT_EQ(FormatSettings::FloatToStr(0.1 + 0.2), QStringLiteral("0,3"));
}

TEST(FormatSettings, ACommaAnywhereGroupsTheThousands)
{
    FormatSettings::Reset();
    // Rounding has to come before grouping: 999.995 becomes 1000.00 and only then needs a
    // separator. The last pattern has no comma and so gets no groups.
    const FloatCase cases[] = {
        {",0.00;-,0.00", 1234567.891, "1.234.567,89"},
        {",0.00;-,0.00", -1234.5, "-1.234,50"},
        {",0.00;-,0.00", 0.0, "0,00"},
        {",0.00;-,0.00", 999.995, "1.000,00"},
        {"#,##0.00000", 1234.123456, "1.234,12346"},
        {"0.00", 1234.5, "1234,50"},
    };
    for (const FloatCase &c : cases) {
        EXPECT_EQ(FormatSettings::FormatFloat(QString::fromUtf8(c.pattern), c.value),
                  QString::fromUtf8(c.expected))
            << c.pattern << " " << c.value;
    }
    const QDateTime dt(QDate(2026, 3, 5), QTime(14, 7, 9));
    EXPECT_EQ(FormatSettings::FormatDateTime(QStringLiteral("dd.mm.yyyy hh:nn:ss"), dt),
              QStringLiteral("05.03.2026 14:07:09"));
    EXPECT_EQ(FormatSettings::FormatDateTime(QStringLiteral("yyyymmdd hh:nn:ss"), dt),
              QStringLiteral("20260305 14:07:09"));
}

TEST(FormatSettings, RoundedDecimalTextAtTensAndOnHugeValues)
{
    struct Case
    {
        double value;
        int decimals;
        const char *expected;
    };
    // Negative decimals round to the left of the point, so -2 means hundreds: 49 gives 0 and 50
    // gives 100. Rounding happens in one step, since 1249.99 taken to 1250 first would wrongly end
    // at 1300. The last value has 16 digits, and cutting it to 15 would lose its final 7.
    const Case cases[] = {
        {1250, -2, "1300"},
        {1249.99, -2, "1200"},
        {49, -2, "0"},
        {50, -2, "100"},
        {9950, -2, "10000"},
        {4, -1, "0"},
        {5, -1, "10"},
        {0, -3, "0"},
        // Beyond 15 digits the value's own digits stay.
        {123456789012345678.0, 2, "123456789012345680.00"},
        {4503599627370497.0, 0, "4503599627370497"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(FormatSettings::RoundedDecimalText(c.value, c.decimals),
                  QString::fromLatin1(c.expected))
            << c.value << " " << c.decimals;
    }
}
