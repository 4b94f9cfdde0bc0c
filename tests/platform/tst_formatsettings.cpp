#include <gtest/gtest.h>

#include "QtPrinters.h"

#include "app/FormatSettings.h"

struct FloatCase
{
    const char *pattern;
    double value;
    const char *expected;
};

TEST(FormatSettings, FormatFloatWithTurkishSeparators)
{
    FormatSettings::Reset();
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
    EXPECT_EQ(FormatSettings::RoundedDecimalText(9.995, 2), QStringLiteral("10.00"));
    EXPECT_EQ(FormatSettings::RoundedDecimalText(2.5, 0), QStringLiteral("3"));
    EXPECT_EQ(FormatSettings::RoundedDecimalText(1e20, 1), QStringLiteral("100000000000000000000.0"));
    EXPECT_EQ(FormatSettings::RoundedDecimalText(1.5e-7, 6), QStringLiteral("0.000000"));
}

TEST(FormatSettings, DatesUseTheSettingsSeparators)
{
    FormatSettings::Reset();
    const QDateTime dt(QDate(2026, 3, 5), QTime(14, 7, 9, 45));
    EXPECT_EQ(FormatSettings::FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn:ss"), dt),
              QStringLiteral("05.03.2026 14:07:09"));
    EXPECT_EQ(FormatSettings::FormatDateTime(QStringLiteral("d mmmm yyyy dddd"), dt),
              QStringLiteral("5 Mart 2026 Perşembe"));
    EXPECT_EQ(FormatSettings::FormatDateTime(QStringLiteral("HH:mm"), dt), QStringLiteral("14:07"));
    EXPECT_EQ(FormatSettings::FormatDateTime(QStringLiteral("yymmdd'T'zzz"), dt),
              QStringLiteral("260305T045"));
    EXPECT_EQ(FormatSettings::DateTimeToStr(dt.date().startOfDay()), QStringLiteral("05.03.2026"));

    FormatSettings::Current().dateSeparator = QLatin1Char('/');
    EXPECT_EQ(FormatSettings::DateToStr(dt.date()), QStringLiteral("05/03/2026"));
    FormatSettings::Reset();
}

TEST(FormatSettings, StrToFloatFollowsTheDecimalSeparator)
{
    FormatSettings::Reset();
    double v = 0;
    EXPECT_TRUE(FormatSettings::TryStrToFloat(QStringLiteral(" 12,5 "), v));
    EXPECT_DOUBLE_EQ(v, 12.5);
    EXPECT_FALSE(FormatSettings::TryStrToFloat(QStringLiteral("1.234,5"), v));
    EXPECT_FALSE(FormatSettings::TryStrToFloat(QStringLiteral("abc"), v));
    EXPECT_DOUBLE_EQ(FormatSettings::StrToFloatDef(QStringLiteral("x"), -1), -1);
    EXPECT_EQ(FormatSettings::FloatToStr(-1.5), QStringLiteral("-1,5"));
    EXPECT_EQ(FormatSettings::FloatToStr(0.1 + 0.2), QStringLiteral("0,3"));
}
