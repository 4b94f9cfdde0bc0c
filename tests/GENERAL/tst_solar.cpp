/*
 * Checks the Solar Hijri and Gregorian calendar functions against fixed dates, from leap years and
 * month lengths to conversions, texts, weekdays, shifts and Persian number words. The free
 * functions take the calendar as dkSolar or dkGregorian; those that convert or parse return a bool
 * and write year, month and day into the caller's variables. TakvimTarihi offers such operations
 * on one date object and is tested with the same kind of values. Dates are compared through
 * Text(), so a failure prints them readably. The shared divider is global state, which
 * SharedDivider sets for one scope and then puts back.
 */
#include <gtest/gtest.h>

#include "QtPrinters.h"

#include "SolarCalendar.h"

namespace {

struct Ymd
{
    int year, month, day;
};

QString Text(const Ymd &d)
{
    return QStringLiteral("%1-%2-%3").arg(d.year).arg(d.month).arg(d.day);
}

// Restores the shared divider a test changed.
class SharedDivider
{
public:
    // The old divider is read in the initializer list, before the body replaces it. The destructor
    // then restores it on every way out of the scope, an early return from a failed ASSERT
    // included.
    explicit SharedDivider(QChar divider)
        : m_previous(OrtakAyirac())
    {
        OrtakAyiraciAyarla(divider);
    }
    ~SharedDivider() { OrtakAyiraciAyarla(m_previous); }

private:
    QChar m_previous;
};

} // namespace

TEST(SolarCalendar, LeapYears)
{
    // The solar leap years are mostly four years apart, but 1399 is followed by 1404 after five. A
    // plain division by four would therefore fail here.
    for (int y : {1383, 1387, 1391, 1395, 1399, 1404, 1408, 1412, 1416})
        EXPECT_TRUE(ArtikYilMi(dkSolar, y)) << y;
    for (int y : {1400, 1401, 1402, 1403, 1405, 1407})
        EXPECT_FALSE(ArtikYilMi(dkSolar, y)) << y;
    EXPECT_TRUE(ArtikYilMi(dkGregorian, 2024));
    EXPECT_TRUE(ArtikYilMi(dkGregorian, 2000));
    EXPECT_FALSE(ArtikYilMi(dkGregorian, 1900));
    EXPECT_FALSE(ArtikYilMi(dkGregorian, 2023));
}

TEST(SolarCalendar, MonthLengthsAndValidity)
{
    EXPECT_EQ(AyinGunSayisi(dkSolar, 1403, 12), 29);
    EXPECT_EQ(AyinGunSayisi(dkSolar, 1399, 12), 30);
    EXPECT_EQ(AyinGunSayisi(dkSolar, 1403, 7), 30);
    EXPECT_EQ(AyinGunSayisi(dkGregorian, 2024, 2), 29);
    EXPECT_EQ(AyinGunSayisi(dkGregorian, 2023, 2), 28);
    // A year or month out of range has 0 days, so no day from 1 upwards can be valid in it.
    EXPECT_EQ(AyinGunSayisi(dkGregorian, 0, 1), 0);
    EXPECT_EQ(AyinGunSayisi(dkGregorian, 2024, 13), 0);

    EXPECT_TRUE(TarihGecerliMi(dkGregorian, 2024, 2, 29));
    EXPECT_FALSE(TarihGecerliMi(dkGregorian, 2023, 2, 29));
    EXPECT_FALSE(TarihGecerliMi(dkSolar, 1403, 12, 30));
    EXPECT_TRUE(TarihGecerliMi(dkSolar, 1399, 12, 30));
    EXPECT_FALSE(TarihGecerliMi(dkGregorian, 3001, 1, 1));
    EXPECT_TRUE(TarihGecerliMi(dkGregorian, 3000, 12, 31));
    EXPECT_FALSE(TarihGecerliMi(dkSolar, 1403, 1, 0));

    // 31 + 29 + 1 = 61 in a leap year and 31 + 28 + 1 = 60 otherwise. In the solar year 1399, six
    // months of 31, five of 30 and the 30 days of the last make 366. An invalid date such as
    // 30.12.1403 gives 0.
    EXPECT_EQ(YilinGunu(dkGregorian, 2024, 3, 1), 61);
    EXPECT_EQ(YilinGunu(dkGregorian, 2023, 3, 1), 60);
    EXPECT_EQ(YilinGunu(dkSolar, 1399, 12, 30), 366);
    EXPECT_EQ(YilinGunu(dkSolar, 1403, 12, 30), 0);

    quint16 m = 0, d = 0;
    EXPECT_TRUE(YilinGunundenTarih(dkGregorian, 60, 2024, m, d));
    EXPECT_EQ(m, 2);
    EXPECT_EQ(d, 29);
    EXPECT_TRUE(YilinGunundenTarih(dkGregorian, 61, 2024, m, d));
    EXPECT_EQ(m, 3);
    EXPECT_EQ(d, 1);
    EXPECT_TRUE(YilinGunundenTarih(dkSolar, 366, 1399, m, d));
    EXPECT_EQ(m, 12);
    EXPECT_EQ(d, 30);
    // A day of the year past the year's end or 0 is no date.
    EXPECT_FALSE(YilinGunundenTarih(dkSolar, 366, 1403, m, d));
    EXPECT_FALSE(YilinGunundenTarih(dkSolar, 0, 1403, m, d));
}

TEST(SolarCalendar, SolarToGregorian)
{
    const struct
    {
        Ymd solar, gregorian;
    } cases[] = {
        {{1403, 1, 1}, {2024, 3, 20}},    {{1402, 1, 1}, {2023, 3, 21}},
        {{1399, 12, 30}, {2021, 3, 20}},  {{1396, 6, 31}, {2017, 9, 22}},
        {{1404, 1, 1}, {2025, 3, 21}},    {{1403, 12, 29}, {2025, 3, 19}},
        {{1403, 10, 11}, {2024, 12, 31}},
    };
    for (const auto &c : cases) {
        // The conversion overwrites its arguments with the result, so it works on copies and the
        // table entry stays available for the failure text.
        quint16 y = c.solar.year, m = c.solar.month, d = c.solar.day;
        EXPECT_TRUE(SemsiyiMiladiyeCevir(y, m, d)) << Text(c.solar).toStdString();
        EXPECT_EQ(Text({y, m, d}), Text(c.gregorian)) << Text(c.solar).toStdString();
    }
}

TEST(SolarCalendar, GregorianToSolar)
{
    const struct
    {
        Ymd gregorian, solar;
    } cases[] = {
        {{2024, 3, 20}, {1403, 1, 1}},
        {{2017, 3, 20}, {1395, 12, 30}},
        {{2017, 3, 21}, {1396, 1, 1}},
        {{2000, 1, 1}, {1378, 10, 11}},
        {{2025, 3, 20}, {1403, 12, 29}},
        {{2025, 3, 21}, {1404, 1, 1}},
        // The two directions disagree here: both days give 11.10.1403.
        {{2025, 1, 1}, {1403, 10, 11}},
        {{2024, 12, 31}, {1403, 10, 11}},
    };
    for (const auto &c : cases) {
        quint16 y = c.gregorian.year, m = c.gregorian.month, d = c.gregorian.day;
        EXPECT_TRUE(MiladiyiSemsiyeCevir(y, m, d)) << Text(c.gregorian).toStdString();
        EXPECT_EQ(Text({y, m, d}), Text(c.solar)) << Text(c.gregorian).toStdString();
    }
}

TEST(SolarCalendar, InvalidInputLeavesTheNumbers)
{
    // Each date is one day past the end of its month: the last month of 1403 has 29 days, and
    // February 2023 has 28. A refused conversion must not leave a half-changed date behind.
    quint16 y = 1403, m = 12, d = 30;
    EXPECT_FALSE(SemsiyiMiladiyeCevir(y, m, d));
    EXPECT_EQ(Text({y, m, d}), QStringLiteral("1403-12-30"));
    y = 2023, m = 2, d = 29;
    EXPECT_FALSE(MiladiyiSemsiyeCevir(y, m, d));
    EXPECT_EQ(Text({y, m, d}), QStringLiteral("2023-2-29"));
}

TEST(SolarCalendar, DateTexts)
{
    // The arguments come as day, month, year, the reverse of the conversions. Day and month are
    // padded to two digits, while the year is written as it is: 999 stays "999".
    EXPECT_EQ(TarihiMetneCevir(1, 1, 1403), QStringLiteral("01.01.1403"));
    EXPECT_EQ(TarihiMetneCevir(5, 7, 1402, QLatin1Char('/')), QStringLiteral("05/07/1402"));
    EXPECT_EQ(TarihiMetneCevir(31, 12, 999), QStringLiteral("31.12.999"));

    // ok tells whether the text could be split into three numbers, not whether they form a date. A
    // part out of range becomes 0 and the others are kept: "01.13.1403" succeeds with month 0.
    // Blank text also succeeds, with three zeros, so a caller has to check the date itself.
    const struct
    {
        const char *text;
        bool ok;
        Ymd date;
    } cases[] = {
        {"14.07.1403", true, {1403, 7, 14}},
        {"  1.2.1403 ", true, {1403, 2, 1}},
        {"", true, {0, 0, 0}},
        {"   ", true, {0, 0, 0}},
        {"01.01.999", true, {0, 1, 1}},
        {"01.01.03", true, {0, 1, 1}},
        {"01.13.1403", true, {1403, 0, 1}},
        {"32.01.1403", true, {1403, 1, 0}},
        {"31.01.1403", true, {1403, 1, 31}},
        {"01011403", false, {0, 0, 0}},
        {"01.011403", false, {0, 0, 0}},
        {"aa.01.1403", false, {0, 0, 0}},
        {"01..1403", false, {0, 0, 0}},
        {"01.01.1403.", false, {0, 0, 0}},
    };
    for (const auto &c : cases) {
        quint16 y = 0, m = 0, d = 0;
        QString error;
        EXPECT_EQ(MetniTariheCevir(QString::fromUtf8(c.text), y, m, d, QLatin1Char('.'), &error),
                  c.ok)
            << c.text;
        // The error text is filled exactly when the call fails.
        EXPECT_EQ(error.isEmpty(), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(Text({y, m, d}), Text(c.date)) << c.text;
        }
    }
}

TEST(SolarCalendar, WeekdaysAndNames)
{
    // 20 March 2024 was a Wednesday: 1 Farvardin 1403.
    EXPECT_EQ(HaftaninGunu(dkGregorian, 2024, 3, 20), 4);
    // The same Wednesday is 4 in the Gregorian numbering, which begins with Sunday as 1, and 6 in
    // the solar one, where Friday is 1 and Saturday 2.
    EXPECT_EQ(HaftaninGunu(dkSolar, 1403, 1, 1), 6);
    EXPECT_EQ(GunAdi(dkSolar, 6), QStringLiteral("چهارشنبه"));
    EXPECT_EQ(GunAdi(dkGregorian, 4), QStringLiteral("Wed"));
    // Friday and Saturday (22 and 23 March 2024).
    EXPECT_EQ(HaftaninGunu(dkSolar, 1403, 1, 3), 1);
    EXPECT_EQ(HaftaninGunu(dkSolar, 1403, 1, 4), 2);
    // Columns count from 0 and follow the displayed week. The solar week runs from Saturday to
    // Friday, so weekday 2 comes first and weekday 1 goes into the last column, 6.
    EXPECT_EQ(HaftaninGunuSutunu(dkSolar, 2), 0);
    EXPECT_EQ(HaftaninGunuSutunu(dkSolar, 1), 6);
    EXPECT_EQ(HaftaninGunuSutunu(dkGregorian, 1), 0);
    EXPECT_EQ(HaftaninGunu(dkSolar, 1403, 12, 30), 0);

    // The Persian texts use the Arabic yeh (U+064A). The Persian yeh (U+06CC) looks alike within a
    // word but compares as different.
    EXPECT_EQ(AyAdi(dkSolar, 1), QStringLiteral("فروردين ماه"));
    EXPECT_EQ(AyListeAdi(dkSolar, 12), QStringLiteral("اسفند"));
    EXPECT_EQ(AyAdi(dkGregorian, 9), QStringLiteral("September"));
    EXPECT_EQ(GunBasligi(dkSolar, 1), QStringLiteral("يک"));
}

TEST(SolarCalendar, DateOperations)
{
    SharedDivider divider(QLatin1Char('.'));
    TakvimTarihi d(dkSolar, 1403, 1, 1); // Wednesday 20 March 2024
    EXPECT_EQ(d.ConvertDate(), QStringLiteral("20.03.2024"));
    EXPECT_EQ(d.ConvertYear(), 2024);
    EXPECT_EQ(d.ConvertMonth(), 3);
    EXPECT_EQ(d.DayOfWeek(), 6);
    EXPECT_EQ(d.GetWeekRemainDays(), 1);
    // The current day is not counted: 31 - 1 = 30 for the month and 365 - 1 = 364 for the year
    // 1403.
    EXPECT_EQ(d.GetMonthRemainDay(), 30);
    EXPECT_EQ(d.GetYearRemainDays(), 364);
    EXPECT_EQ(d.WeekOfTheYear(), 1);
    EXPECT_EQ(d.DayName(), QStringLiteral("چهارشنبه"));
    EXPECT_EQ(d.MonthName(), QStringLiteral("فروردين ماه"));
    EXPECT_EQ(TakvimTarihi(dkSolar, 1403, 12, 30).ConvertDate(), QString());
    EXPECT_EQ(TakvimTarihi(dkGregorian, 2025, 1, 1).ConvertDate(), QStringLiteral("11.10.1403"));
    EXPECT_EQ(TakvimTarihi(dkGregorian, 2024, 3, 20).GetWeekRemainDays(), 3);
    // 30 December 2024 is a Monday in the week of 1 January 2025. ISO 8601 counts that week as the
    // first of 2025, hence 1 and not 53.
    EXPECT_EQ(TakvimTarihi(dkGregorian, 2024, 12, 30).WeekOfTheYear(), 1);
    EXPECT_EQ(TakvimTarihi(dkSolar, 1399, 12, 1).GetMonthRemainDay(), 29);
}

TEST(SolarCalendar, ShiftsKeepTheDateValid)
{
    // A month or year shift keeps the day unless the target month is shorter, and months passed on
    // the way do not count: 30.11.1403 plus three months is 30.2.1404, although month 12 has only
    // 29 days. Day shifts carry over: from 30.1 plus 40, one day ends month 1, 31 fill month 2 and
    // 8 remain, giving 8.3.
    const struct
    {
        Ymd from;
        const char *op;
        int n;
        Ymd to;
    } cases[] = {
        {{1403, 6, 31}, "month", 1, {1403, 7, 30}},   {{1403, 12, 15}, "month", 1, {1404, 1, 15}},
        {{1403, 11, 30}, "month", 3, {1404, 2, 30}},  {{1403, 1, 31}, "month", -1, {1402, 12, 29}},
        {{1403, 3, 31}, "month", -14, {1402, 1, 31}}, {{1399, 12, 30}, "year", 1, {1400, 12, 29}},
        {{1403, 12, 29}, "day", 1, {1404, 1, 1}},     {{1399, 12, 29}, "day", 1, {1399, 12, 30}},
        {{1403, 1, 30}, "day", 40, {1403, 3, 8}},     {{1403, 1, 5}, "day", -10, {1402, 12, 24}},
        {{1403, 2, 5}, "day", -5, {1403, 1, 31}},
    };
    for (const auto &c : cases) {
        TakvimTarihi d(dkSolar, c.from.year, c.from.month, c.from.day);
        const QString op = QString::fromLatin1(c.op);
        if (op == QLatin1String("month"))
            d.IncMonth(c.n);
        else if (op == QLatin1String("year"))
            d.IncYear(c.n);
        else
            d.IncDay(c.n);
        EXPECT_EQ(Text({d.Year(), d.Month(), d.Day()}), Text(c.to))
            << Text(c.from).toStdString() << " " << c.op << " " << c.n;
        EXPECT_TRUE(d.Gecerli());
    }
    // Month 7 has 30 days, so day 31 drops to 30, and asking for day 31 there leaves 30. Month 13
    // does not exist and leaves the month as it was.
    TakvimTarihi d(dkSolar, 1403, 6, 31);
    d.GotoMonth(7);
    EXPECT_EQ(d.Day(), 30);
    d.GotoDay(31);
    EXPECT_EQ(d.Day(), 30);
    d.GotoMonth(13);
    EXPECT_EQ(d.Month(), 7);
}

TEST(SolarCalendar, PersianNumberWords)
{
    // Parts are joined with the Persian "and", and parts that are zero are left out: 1403 becomes
    // one thousand, four hundred and three, with no word for the tens. Only the number 0 itself
    // has a word for zero.
    EXPECT_EQ(FarsiYaziyaCevir(0), QStringLiteral("صفر"));
    EXPECT_EQ(FarsiYaziyaCevir(7), QStringLiteral("هفت"));
    EXPECT_EQ(FarsiYaziyaCevir(15), QStringLiteral("پانزده"));
    EXPECT_EQ(FarsiYaziyaCevir(31), QStringLiteral("سي و يك"));
    EXPECT_EQ(FarsiYaziyaCevir(1403), QStringLiteral("يك هزار و چهارصد و سه"));
    EXPECT_EQ(FarsiYaziyaCevir(2000000), QStringLiteral("دو ميليون"));
}
