/*
 * Checks the helpers that turn values into device text and read device dates back. The tests are
 * mostly tables of an input and its expected result, run in a loop that names the failing input.
 * Two kinds of process-wide state matter: the amounts test changes FormatSettings::Current() and
 * resets it at the end, and the zone tests hold a PinnedZone while they convert. The date tests
 * build their expected values with At(), so those are local times of whatever zone is in force.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "PinnedZone.h"
#include "QtPrinters.h"

#include "DeviceDates.h"
#include "DeviceTexts.h"
#include "app/FormatSettings.h"

namespace {

QDateTime At(int y, int mo, int d, int h, int mi, int s, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms));
}

} // namespace

TEST(DeviceTexts, AmountsAlwaysWithAPoint)
{
    struct Case
    {
        QVariant value;
        const char *text;
    };
    // Both separator settings are tried with the same expected texts, so the user's number format
    // must not reach the device: 1234567.891 is "1234567.89" with a comma setting too, and without
    // a thousands sign.
    for (const QChar separator : {QLatin1Char(','), QLatin1Char('.')}) {
        FormatSettings::Current().decimalSeparator = separator;
        FormatSettings::Current().thousandSeparator =
            separator == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
        // The double nearest to 1.005 lies slightly below it, so rounding the binary value would
        // give 1.00; the expected 1.01 and -1.01 ask for decimal rounding, halves away from zero.
        // An invalid variant and a null double give an empty text, whereas a real 0 gives "0.00".
        for (const Case &c :
             {Case{12.5, "12.50"}, Case{-3, "-3.00"}, Case{QVariant(), ""},
              Case{QVariant(QMetaType::fromType<double>()), ""}, Case{1.005, "1.01"},
              Case{-1.005, "-1.01"}, Case{1234567.891, "1234567.89"}, Case{0, "0.00"},
              Case{QStringLiteral("7"), "7.00"}}) {
            EXPECT_EQ(TutariNoktaliMetneCevir(c.value), QString::fromUtf8(c.text))
                << c.value.toString().toStdString() << " with " << separator.toLatin1();
        }
    }
    // The settings are shared by the whole process, so separators left here would reach later
    // tests.
    FormatSettings::Reset();
}

TEST(DeviceTexts, JsonCompactionForTheLog)
{
    struct Case
    {
        const char *in, *out;
    };
    for (const Case &c : {
             // Blanks go inside string values as well: "x y" becomes "xy". The result is therefore
             // for reading in a log and not for parsing back.
             Case{"{ \"a\" : \"x y\" }", "{\"a\":\"xy\"}"},
             Case{"{\n\t\"a\": [1, 2],\r\n \"b\": true\n}", "{\"a\":[1,2],\"b\":true}"},
             // The stretch from two quotes to two quotes goes as well.
             Case{"[\"\", \"\"]", "[]"},
             Case{"{\"a\": [\"\", \"\"], \"b\": \"\"}", "{\"a\":[],\"b\":\"\"}"},
             Case{"", ""},
         }) {
        EXPECT_EQ(JsonBosluklariniSil(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
    }
}

TEST(DeviceTexts, Utf8BytesReadInTheTurkishCodePage)
{
    struct Case
    {
        const char *text;
        std::u16string bytes;
    };
    // Each UTF-8 byte becomes the character it stands for in code page 1254. "ğ" is C4 9F, and 9F
    // is U+0178 there. "Ş" is C5 9E, and 9E has no character in that page, so it comes through as
    // U+009E.
    for (const Case &c :
         {Case{"abc 1", u"abc 1"}, Case{"ğ", u"\u00C4\u0178"}, Case{"Ş", u"\u00C5\u009E"},
          Case{"İ", u"\u00C4\u00B0"}, Case{"€", u"\u00E2\u201A\u00AC"}, Case{"ı", u"\u00C4\u00B1"},
          Case{"é", u"\u00C3\u00A9"}}) {
        EXPECT_EQ(Utf8BaytlarinaCevir(QString::fromUtf8(c.text)),
                  QString::fromStdU16String(c.bytes))
            << c.text;
    }
    // One character per byte, so a byte-wise writer sends the UTF-8 unchanged.
    EXPECT_EQ(Utf8BaytlarinaCevir(QStringLiteral("Çağrı")).size(),
              QStringLiteral("Çağrı").toUtf8().size());
}

TEST(DeviceDates, IsoTextWithSixFractionDigits)
{
    EXPECT_EQ(TarihiIsoBicimdeYaz(At(2024, 3, 5, 14, 7, 9, 250)),
              QStringLiteral("2024-03-05T14:07:09.250000"));
    EXPECT_EQ(TarihiIsoBicimdeYaz(At(987, 12, 31, 0, 0, 0)),
              QStringLiteral("0987-12-31T00:00:00.000000"));
}

TEST(DeviceDates, IsoTextReadFromFixedPlaces)
{
    struct Case
    {
        const char *text;
        bool ok;
        QDateTime value;
        const char *error;
    };
    // The parts are cut by position, so what follows the seconds has no effect: ".123Z" and
    // "+04:00" both give plain 14:07:09 with no milliseconds and no shift. A missing part is
    // reported as '' and a bad one by its own text, such as '0X'. February 30 has good digits and
    // fails later, when the date is built.
    const Case cases[] = {
        {"2024-03-05T14:07:09.123Z", true, At(2024, 3, 5, 14, 7, 9), ""},
        {"2024-03-05T14:07:09+04:00", true, At(2024, 3, 5, 14, 7, 9), ""},
        {"2024-03-05 14:07:09", true, At(2024, 3, 5, 14, 7, 9), ""},
        {"2024-03-05T14:07", false, {}, "'' is not a valid integer value"},
        {"", false, {}, "'' is not a valid integer value"},
        {"2024-0X-05T14:07:09", false, {}, "'0X' is not a valid integer value"},
        {"2024-02-30T14:07:09", false, {}, "Invalid argument to date encode"},
        {"2024-03-05T25:07:09", false, {}, "Invalid argument to date encode"},
    };
    for (const Case &c : cases) {
        QDateTime value;
        QString error;
        EXPECT_EQ(IsoTarihiCoz(QString::fromUtf8(c.text), value, &error), c.ok) << c.text;
        // On failure only the return value and the error text are fixed; nothing is promised about
        // the value.
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
        EXPECT_EQ(error, QString::fromUtf8(c.error)) << c.text;
    }
}

TEST(DeviceDates, UtcToLocalFollowsTheZoneAndItsSummerTime)
{
    {
        // Baku is four hours ahead of UTC, so 22:30 on December 31 falls in the next year. Each
        // zone sits in its own block, so the first is released before the second is pinned.
        PinnedZone zone("Asia/Baku");
        EXPECT_EQ(UtcZamaniYerelSaateCevir(At(2024, 3, 5, 10, 7, 9, 250)),
                  At(2024, 3, 5, 14, 7, 9, 250));
        EXPECT_EQ(UtcZamaniYerelSaateCevir(At(2023, 12, 31, 22, 30, 0)), At(2024, 1, 1, 2, 30, 0));
    }
    {
        PinnedZone zone("Europe/Berlin");
        EXPECT_EQ(UtcZamaniYerelSaateCevir(At(2024, 1, 15, 12, 0, 0)), At(2024, 1, 15, 13, 0, 0));
        EXPECT_EQ(UtcZamaniYerelSaateCevir(At(2024, 7, 15, 12, 0, 0)), At(2024, 7, 15, 14, 0, 0));
        // The night the clocks go forward.
        EXPECT_EQ(UtcZamaniYerelSaateCevir(At(2024, 3, 31, 0, 59, 59)), At(2024, 3, 31, 1, 59, 59));
        // One second of UTC crosses the gap: 00:59:59 is still UTC+1 and gives 01:59:59, 01:00:00
        // is UTC+2 and gives 03:00:00.
        EXPECT_EQ(UtcZamaniYerelSaateCevir(At(2024, 3, 31, 1, 0, 0)), At(2024, 3, 31, 3, 0, 0));
    }
}

TEST(DeviceDates, Iso8601InLocalTime)
{
    // The zone is pinned before the table is built, because At() makes local times.
    PinnedZone zone("Asia/Baku");
    struct Case
    {
        const char *text;
        bool ok;
        QDateTime local;
    };
    // Unlike IsoTarihiCoz, this reader applies the offset: 14:07:09+03:00 is 11:07:09 UTC and so
    // 15:07:09 in Baku. A fraction is scaled to milliseconds, ".5" being 500, and digits after the
    // third are dropped. A one-digit offset, a dot without digits, hour 24 and the form without
    // dashes are refused.
    const Case cases[] = {
        {"2024-03-05T14:07:09Z", true, At(2024, 3, 5, 18, 7, 9)},
        {"2024-03-05T14:07:09.123Z", true, At(2024, 3, 5, 18, 7, 9, 123)},
        {"2024-03-05T14:07:09.123456+03:00", true, At(2024, 3, 5, 15, 7, 9, 123)},
        {"2024-03-05T14:07:09.5-0100", true, At(2024, 3, 5, 19, 7, 9, 500)},
        {"2024-03-05T14:07:09+04", true, At(2024, 3, 5, 14, 7, 9)},
        {"2024-03-05T14:07:09", true, At(2024, 3, 5, 14, 7, 9)}, // no zone: local already
        {"2024-03-05T14:07", true, At(2024, 3, 5, 14, 7, 0)},
        {"2024-03-05", true, At(2024, 3, 5, 0, 0, 0)},
        {"2024-02-30T14:07:09Z", false, {}},
        {"2024-03-05T24:00:00Z", false, {}},
        {"2024-03-05T14:07:09.Z", false, {}},
        {"2024-03-05T14:07:09 Z", false, {}},
        {"2024-03-05T14:07:09+4", false, {}},
        {"20240305T140709Z", false, {}},
        {"05.03.2024", false, {}},
        {"2024", false, {}},
        {"", false, {}},
        {"x2024-03-05", false, {}},
    };
    for (const Case &c : cases) {
        QDateTime local;
        EXPECT_EQ(Iso8601Oku(QString::fromUtf8(c.text), local), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(local, c.local) << c.text;
        }
    }
}
