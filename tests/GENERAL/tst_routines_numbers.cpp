/*
 * Pins down how amounts are rounded, divided, freed of VAT, read from typed text and turned into
 * words, mostly through tables of inputs compared with exact doubles. Several of the functions
 * read global state, namely the Session values and the current FormatSettings, and the words come
 * from callbacks installed globally. The Numbers fixture therefore resets that state around each
 * test. RussianAmount runs on a database store instead, because the Russian words need the row of
 * the local currency, and it clears its globals itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <limits>
#include <random>
#include <vector>

#include <QLocale>

#include "QtPrinters.h"

#include "RoutinesNumbers.h"
#include "Session.h"
#include "app/FormatSettings.h"

namespace {

// Tests here freely change the session, the separators and the amount writers. Resetting before as
// well as after keeps a test independent of whatever ran earlier in the same process, including
// tests that don't use this fixture.
class Numbers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FormatSettings::Reset();
        Session() = SessionValues();
    }
    void TearDown() override
    {
        FormatSettings::Reset();
        Session() = SessionValues();
        TutarYazicilariniKur({});
    }
};

} // namespace

// The exponent is a power of ten: -2 rounds to cents, 0 to units, 1 to tens, so 14.99 with
// exponent 1 gives 10 and 15 gives 20. Ties are judged on the decimal reading of the value. The
// double nearest to 1.005 lies slightly below it, so plain binary scaling could give 1.00 where
// 1.01 is expected.
TEST_F(Numbers, RoundAmountIsDecimalAndHalfAwayFromZero)
{
    struct Case
    {
        int exponent;
        double value;
        double expected;
    };
    const Case cases[] = {
        {-2, 1.005, 1.01},
        {-2, -1.005, -1.01},
        {-2, 0.0, 0.0},
        {0, 2.5, 3.0},
        {0, -2.5, -3.0},
        {-6, 1.0 / 3.0, 0.333333},
        {-2, 0.285, 0.29},
        {-2, 2.675, 2.68},
        {-2, 1.0049, 1.0},
        {-2, 9.995, 10.0},
        {-1, 0.25, 0.3},
        {-1, 0.35, 0.4},
        {1, 15.0, 20.0},
        {1, 14.99, 10.0},
        {2, 1250.0, 1300.0},
        {-2, 0.1 + 0.2, 0.3},
        {-2, -0.004, 0.0},
        // Huge values keep their digits.
        {-2, 1e20, 1e20},
        {-2, 123456789012345678.0, 123456789012345678.0},
        {-2, 9007199254740993.0, 9007199254740993.0},
        {-2, 1234567890123.455, 1234567890123.46},
    };
    for (const Case &c : cases) {
        const double r = RoundAmount(c.exponent, c.value);
        EXPECT_EQ(r, c.expected) << c.exponent << " " << c.value;
        // EXPECT_EQ treats -0.0 and 0.0 as equal, so the sign bit needs its own check. Rounding
        // -0.004 to cents is the case that would otherwise leave a negative zero.
        EXPECT_FALSE(std::signbit(r) && r == 0.0) << "no negative zero for " << c.value;
    }
    // NaN and infinity become 0. Exponents beyond the range of a double don't fail either:
    // rounding to 10^400 leaves nothing of 5, and rounding to 400 decimals leaves 1.5 as it is.
    EXPECT_EQ(RoundAmount(-2, std::numeric_limits<double>::quiet_NaN()), 0.0);
    EXPECT_EQ(RoundAmount(-2, std::numeric_limits<double>::infinity()), 0.0);
    EXPECT_EQ(RoundAmount(400, 5.0), 0.0);
    EXPECT_EQ(RoundAmount(-400, 1.5), 1.5);
}

// The quick rounding of everyday amounts gives what the rounding of the
// 15-digit text gives, halves and long runs of nines included.
TEST_F(Numbers, RoundAmountAgreesWithTheRoundedText)
{
    // The reference result goes through text. RoundedDecimalText takes a count of decimals, hence
    // the negated exponent, and the C locale reads the text back whatever the user's locale is.
    // The sign is taken from v, and zero is made positive to match RoundAmount.
    const auto byText = [](int exponent, double v) {
        const double r = QLocale::c().toDouble(FormatSettings::RoundedDecimalText(v, -exponent));
        return r == 0.0 ? 0.0 : (v < 0 ? -std::fabs(r) : std::fabs(r));
    };
    std::vector<double> values = {
        1234567890123.125, 0.125, 2.675, 1.005, 1e14 + 0.5, 0.9999999999999999, 999999999999999.4,
        99.995, 0.0049999, 0.005, 0.0005, 9.9999999999999995, 4.35, 1e-20, 5e-16, 12.5,
        // Halves far past the point: eight decimals of prices.
        10.416666665, 10.4166666650001, 1234.567890125, 99999.999999995, 1000.0 / 3,
        // Halves the binary value holds exactly.
        0.625, 1.375, 1023.875, 0.0625, 3.5, 0.5, 4503599627370495.5, 1.0 / 1024};
    // The fixed seed makes each run test the same values, so a failure can be repeated.
    std::mt19937_64 random(7);
    for (int i = 0; i < 20000; ++i) {
        // The remainder is cast to int before 15 is subtracted, as the generator's type is
        // unsigned and would wrap around. The scale runs from 1e-15 to 1e14.
        const double scale = std::pow(10.0, int(random() % 30) - 15);
        values.push_back(double(random() % 2000000001) / 1000 * scale);
        values.push_back(double(random() % 100000) / 1000 - 50);         // cents and halves
        values.push_back((double(random() % 100000000000) + 0.5) / 1e8); // halves of the 8th
        values.push_back(double(random() % 100000000) / 1024);           // halves in binary
    }
    for (double v : values)
        for (int exponent : {0, -1, -2, -4, -6, -8, -9, -15})
            for (double signedValue : {v, -v}) {
                // ASSERT stops at the first mismatch instead of flooding the log from over a
                // million comparisons. Seventeen digits are enough to identify the failing double
                // exactly.
                const double r = RoundAmount(exponent, signedValue);
                ASSERT_EQ(r, byText(exponent, signedValue))
                    << exponent << " " << std::setprecision(17) << signedValue;
            }
}

TEST_F(Numbers, RoundAmountIgnoresTheSessionSeparators)
{
    FormatSettings::Current().decimalSeparator = QLatin1Char('.');
    FormatSettings::Current().thousandSeparator = QLatin1Char(',');
    EXPECT_EQ(RoundAmount(-2, 1234.565), 1234.57);
}

TEST_F(Numbers, DivisionsAndRemaindersGiveZeroForABadBase)
{
    // The quotient is rounded to six decimals. A zero or negative divisor gives 0 instead of
    // infinity or a negative unit price, while a negative amount keeps its sign.
    EXPECT_EQ(BirimBasinaTutar(10.0, 3.0), 3.333333);
    EXPECT_EQ(BirimBasinaTutar(10.0, 0.0), 0.0);
    EXPECT_EQ(BirimBasinaTutar(10.0, -2.0), 0.0);
    EXPECT_EQ(BirimBasinaTutar(0.0, 2.0), 0.0);
    EXPECT_EQ(BirimBasinaTutar(-5.0, 2.0), -2.5);

    struct Case
    {
        int step;
        double amount;
        double expected;
    };
    const Case cases[] = {
        {0, 17.35, 0.0},  {-1, 17.35, 0.0},   {1, 17.35, 0.35},
        {5, 17.35, 2.35}, {1, -17.35, -0.35}, {5, 15.0, 0.0},
    };
    for (const Case &c : cases) {
        // ROUNDMTD is the step, and the result is what exceeds a whole multiple of it: 17.35 with
        // step 5 gives 17.35 - 15 = 2.35. The remainder takes the sign of the amount, and a step
        // of 0 or less gives 0. As the comparison is exact, the binary residue of 17.35 - 17 must
        // be rounded away.
        Session().ROUNDMTD = c.step;
        EXPECT_EQ(YuvarlamaFarkiHesapla(c.amount), c.expected) << c.step << " " << c.amount;
    }
    EXPECT_EQ(MutlakDeger(-2.5), 2.5);
}

// With INVPRICETYPE 0, types 1 and 7 divide the price by 1 + rate / 100, so 118 at 18 percent
// gives 100. A zero rate, a negative price or INVPRICETYPE 1 returns the price unchanged.
TEST_F(Numbers, VatExclusivePriceOnlyForWholesaleDocuments)
{
    Session().INVPRICETYPE = 0;
    EXPECT_DOUBLE_EQ(KdvHaricBirimFiyat(1, 18, 118), 100.0);
    EXPECT_DOUBLE_EQ(KdvHaricDovizliBirimFiyat(7, 18, 11.8), 10.0);
    for (int type : {0, 2, 4, 6, 8})
        EXPECT_EQ(KdvHaricBirimFiyat(type, 18, 118), 118.0) << type;
    EXPECT_EQ(KdvHaricBirimFiyat(3, 0, 118), 118.0);
    EXPECT_EQ(KdvHaricBirimFiyat(3, 18, -118), -118.0);
    Session().INVPRICETYPE = 1;
    EXPECT_EQ(KdvHaricBirimFiyat(1, 18, 118), 118.0);
}

TEST_F(Numbers, VariantConversions)
{
    EXPECT_TRUE(TamSayiMi(3.0));
    EXPECT_FALSE(TamSayiMi(3.5));
    EXPECT_TRUE(TamSayiMi(-4.0));

    EXPECT_EQ(DegerSayiyaCevir(QVariant()), 0.0);
    EXPECT_EQ(DegerSayiyaCevir(QVariant(7)), 7.0);
    EXPECT_EQ(DegerSayiyaCevir(QVariant(2.25)), 2.25);
    EXPECT_EQ(DegerSayiyaCevir(QVariant(QStringLiteral("abc"))), 0.0);

    // Both comma and point are read as the decimal mark under either session setting. Text holding
    // both marks gives 0 here, unlike GirilenTutariOku, which accepts a thousand separator.
    for (QChar separator : {QLatin1Char(','), QLatin1Char('.')}) {
        FormatSettings::Current().decimalSeparator = separator;
        EXPECT_EQ(VaryantiSayiyaCevir(QStringLiteral("12,5")), 12.5);
        EXPECT_EQ(VaryantiSayiyaCevir(QStringLiteral("12.5")), 12.5);
        EXPECT_EQ(VaryantiSayiyaCevir(QStringLiteral("1.234,5")), 0.0);
        EXPECT_EQ(VaryantiSayiyaCevir(QStringLiteral("x")), 0.0);
        EXPECT_EQ(VaryantiSayiyaCevir(QVariant()), 0.0);
        EXPECT_EQ(VaryantiSayiyaCevir(QVariant(3.75)), 3.75);
        EXPECT_EQ(SayiyiNoktaliMetneCevir(QVariant(12.5)), QStringLiteral("12.5"));
        EXPECT_EQ(SayiyiNoktaliMetneCevir(QStringLiteral("7,25")), QStringLiteral("7.25"));
    }
    EXPECT_EQ(SayiyiNoktaliMetneCevir(QVariant()), QString());
    EXPECT_EQ(SayiyiNoktaliMetneCevir(QVariant(0.1 + 0.2)), QStringLiteral("0.3"));

    EXPECT_EQ(SayiyiUcHaneliYaz(7), QStringLiteral("007"));
    EXPECT_EQ(SayiyiUcHaneliYaz(42), QStringLiteral("042"));
    EXPECT_EQ(SayiyiUcHaneliYaz(123), QStringLiteral("123"));
    EXPECT_EQ(SayiyiUcHaneliYaz(1234), QStringLiteral("1234"));
    // The width of three includes the minus sign, so -1 gets only one zero.
    EXPECT_EQ(SayiyiUcHaneliYaz(-1), QStringLiteral("-01"));
}

// When both marks occur, the last one is the decimal mark: "1.234,50" and "1,234.50" both read as
// 1234.5.
TEST_F(Numbers, TypedAmountsHaveNoExponentAndAtMostFifteenDigits)
{
    struct Case
    {
        const char *typed;
        bool read;
        double value;
    };
    const QString digits200(200, QLatin1Char('7'));
    const Case cases[] = {
        {"12,5", true, 12.5},
        {"12.5", true, 12.5},
        {" 1.234,50 ", true, 1234.5},
        {"1,234.50", true, 1234.5},
        {"-3", true, -3},
        {",5", true, 0.5},
        {"123456789012345", true, 123456789012345.0},
        {"0,000000000000001", true, 1e-15},  // leading zeros carry no digit
        {"10,000000000000000000", true, 10}, // nor do the zeros that end the decimals
        {"1234567890123456", false, 0},      // sixteen digits
        {"1e9", false, 0},
        {"1E3", false, 0},
        {"1,5e2", false, 0},
        {"inf", false, 0},
        {"nan", false, 0},
        {"0x10", false, 0},
        {"1.2.3", false, 0},
        {"1,234.5,6", false, 0},
        {"12,", true, 12},
        {",", false, 0},
        {"", false, 0},
        {"--1", false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        // The sentinel shows that a refused text doesn't write to the output argument, so callers
        // keep their earlier value.
        double value = -99;
        EXPECT_EQ(GirilenTutariOku(QString::fromLatin1(c.typed), value), c.read);
        if (c.read)
            EXPECT_DOUBLE_EQ(value, c.value);
        else
            EXPECT_EQ(value, -99) << "left untouched";
    }
    double value = 0;
    EXPECT_FALSE(GirilenTutariOku(digits200, value));

    // A tender is at most a thousand times what is due; nothing due binds no limit.
    EXPECT_TRUE(OdemeTutariSinirdaMi(87350, 87.35));
    EXPECT_FALSE(OdemeTutariSinirdaMi(87350.01, 87.35));
    EXPECT_FALSE(OdemeTutariSinirdaMi(1e9, 104.9));
    EXPECT_TRUE(OdemeTutariSinirdaMi(5, 0));
    // An empty payment field is accepted and reads as 0. With 10 due the limit is 10 x 1000, so
    // 10000 passes and 10001 is refused.
    EXPECT_TRUE(GirilenOdemeyiOku(QString(), 10, value));
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(GirilenOdemeyiOku(QStringLiteral("1e9"), 10, value));
    EXPECT_FALSE(GirilenOdemeyiOku(QStringLiteral("10001"), 10, value));
    EXPECT_TRUE(GirilenOdemeyiOku(QStringLiteral("10000"), 10, value));
    EXPECT_EQ(value, 10000);
}

TEST_F(Numbers, AmountInWordsFollowsTheLanguage)
{
    EXPECT_EQ(TutariDileGoreYaziyaCevir(12.5), QString()) << "no writer installed yet";
    TutarYazicilari writers;
    writers.TutariYaziyaCevir = [](int mode, double amount) {
        return QStringLiteral("tr %1 %2").arg(mode).arg(amount);
    };
    writers.TutariRuscaYaziyaCevir = [](const QString &, const QString &, qint64 amount) {
        return QStringLiteral("ru %1").arg(amount);
    };
    TutarYazicilariniKur(writers);
    EXPECT_EQ(TutariDileGoreYaziyaCevir(12.5), QStringLiteral("tr 0 12.5"));
    // Language 5 selects the Russian writer, whereas the default session used the general one with
    // mode 0.
    Session().LANGUAGEID = 5;
    // Without a store connection the local currency is unknown: no words.
    EXPECT_EQ(TutariDileGoreYaziyaCevir(12.5), QString());
}

#include "Connections.h"
#include "TestFixtures.h"
#include "db/Query.h"

class RussianAmount : public EngineTest
{
};

TEST_P(RussianAmount, TakesTheLocalCurrencysSymbolOrCode)
{
    Database &db = Store();
    SetLocalConnection(&db);
    QStringList calls;
    TutarYazicilari writers;
    // The lambda records its arguments in the local list calls by reference, so it must be
    // uninstalled before this test returns.
    writers.TutariRuscaYaziyaCevir = [&](const QString &currency, const QString &subUnit,
                                         qint64 amount) {
        calls << QStringLiteral("%1|%2|%3").arg(currency, subUnit).arg(amount);
        return QStringLiteral("words");
    };
    TutarYazicilariniKur(writers);
    Session().LANGUAGEID = 5;
    ASSERT_TRUE(
        db.Exec(QStringLiteral("INSERT INTO BV_CURRENCYLIST (CURRTYPE, CURRCODE, SUBNAME, "
                               "CURSYMBOL, LOCALCURRTYPE) VALUES (1, 'USD', 'cent', '$', 0),"
                               " (160, 'TRY', 'kuruş', :SYM, 160)"),
                {{QStringLiteral("SYM"), QString()}}));
    // The writer receives ten-thousandths of the amount after rounding to cents: 12.345678 becomes
    // 12.35 and then 123500. With no symbol stored, the currency code TRY is passed.
    EXPECT_EQ(TutariDileGoreYaziyaCevir(12.345678), QStringLiteral("words"));
    ASSERT_TRUE(db.Exec(QStringLiteral("UPDATE BV_CURRENCYLIST SET CURSYMBOL = 'TL' "
                                       "WHERE CURRTYPE = 160")));
    // The symbol updated in the table is used on the very next call, which also shows that the
    // sign survives: -1.5 becomes -15000.
    EXPECT_EQ(YerelTutariRuscaYaziyaCevir(-1.5), QStringLiteral("words"));
    EXPECT_EQ(calls,
              (QStringList{QStringLiteral("TRY|kuruş|123500"), QStringLiteral("TL|kuruş|-15000")}));
    SetLocalConnection(nullptr);
    TutarYazicilariniKur({});
    Session() = SessionValues();
}

// A TEST_P body runs only when its suite is instantiated with parameters, so the case above
// depends on this line.
RUVO_ENGINE_TEST_SUITE(RussianAmount);
