#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "ScriptedMessages.h"
#include "TestFixtures.h"

#include "CurrencyLookups.h"
#include "Session.h"
#include "app/FormatSettings.h"
#include "memdata/MemTable.h"

namespace {

class CurrencyLookups : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        Session() = SessionValues();
        Session().YerelParaBirimiKodu = QStringLiteral("TRY");
    }
    void TearDown() override
    {
        Session() = SessionValues();
        EngineTest::TearDown();
    }
    void Currency(int type, const char *code, int listType)
    {
        ASSERT_TRUE(
            Store().Exec(QStringLiteral("INSERT INTO BV_CURRENCYLIST (CURRTYPE, CURRCODE, TYPE_)"
                                        " VALUES (:T, :C, :L)"),
                         {{"T", type}, {"C", QString::fromLatin1(code)}, {"L", listType}}));
    }
    void Rate(const char *code, double rate, const QDate &date)
    {
        ASSERT_TRUE(Store().Exec(
            QStringLiteral("INSERT INTO BV_EXCHANGE (CURCODE, RATES1, EDATE) VALUES (:C, :R, :D)"),
            {{"C", QString::fromLatin1(code)}, {"R", rate}, {"D", QDateTime(date, QTime(0, 0))}}));
    }
    ScriptedMessages messages;
};

} // namespace

TEST_P(CurrencyLookups, TheNewestRateWins)
{
    Currency(1, "USD", 1);
    Rate("USD", 32.5, QDate(2026, 3, 4));
    Rate("USD", 31.0, QDate(2026, 3, 1)); // inserted later, but older
    Rate("USD", 33.0, QDate(2027, 1, 1)); // a future date counts too
    Rate("EUR", 35.0, QDate(2026, 3, 5));
    EXPECT_EQ(DovizKuruGetir(QStringLiteral("USD"), &Store()), 33.0);
    EXPECT_EQ(DovizTipiKuruGetir(1, &Store()), 33.0);
    EXPECT_EQ(DovizKuruGetir(QStringLiteral("GBP"), &Store()), 0.0);
    // EUR has rates but no definition row: only the look-up by code finds them.
    Currency(20, "EUR", 2);
    EXPECT_EQ(DovizKuruGetir(QStringLiteral("EUR"), &Store()), 35.0);
    EXPECT_EQ(DovizTipiKuruGetir(20, &Store()), 0.0);
    EXPECT_TRUE(messages.All().isEmpty());
}

TEST_P(CurrencyLookups, TypesAndCodes)
{
    Currency(160, "TRY", 1);
    Currency(1, "USD", 1);
    Currency(20, "EUR", 2);
    EXPECT_EQ(DovizTipiGetir(QStringLiteral("USD"), &Store()), 1);
    EXPECT_EQ(DovizTipiGetir(QStringLiteral("EUR"), &Store()), 20);
    EXPECT_EQ(DovizTipiGetir(QStringLiteral("XYZ"), &Store()), 0);
    EXPECT_EQ(DovizKoduGetir(1, &Store()), QStringLiteral("USD"));
    // Unknown, or known only as a till choice: the local code, never an empty text.
    EXPECT_EQ(DovizKoduGetir(20, &Store()), QStringLiteral("TRY"));
    EXPECT_EQ(DovizKoduGetir(77, &Store()), QStringLiteral("TRY"));
    // Any list type serves the plain code look-up.
    EXPECT_EQ(ParaBirimiKoduGetir(20, &Store()), QStringLiteral("EUR"));
    EXPECT_EQ(ParaBirimiKoduGetir(160, &Store()), QStringLiteral("TRY"));
    EXPECT_EQ(ParaBirimiKoduGetir(77, &Store()), QStringLiteral("TRY"));
    // Codes are values, never SQL.
    EXPECT_EQ(DovizTipiGetir(QStringLiteral("USD' OR '1'='1"), &Store()), 0);
    EXPECT_EQ(DovizKuruGetir(QStringLiteral("%"), &Store()), 0.0);
    EXPECT_TRUE(messages.All().isEmpty());
}

TEST_P(CurrencyLookups, CardCurrency)
{
    ASSERT_TRUE(Store().Exec(QStringLiteral("INSERT INTO BV_CARDS (TYPE_, CARDREF, CURRTYPE)"
                                            " VALUES (4, 15, 1), (6, 16, 20), (3, 17, 20)")));
    EXPECT_EQ(BankaKartiDovizTuruGetir(15, &Store()), 1);
    EXPECT_EQ(BankaKartiDovizTuruGetir(16, &Store()), 20);
    EXPECT_EQ(BankaKartiDovizTuruGetir(17, &Store()), 0); // a salesman card is no bank card
}

TEST_P(CurrencyLookups, AFailingLookUpIsShownAndGivesItsNeutralValue)
{
    EXPECT_EQ(DovizKuruGetir(QStringLiteral("USD"), &Empty()), 0.0);
    EXPECT_EQ(DovizKoduGetir(1, &Empty()), QStringLiteral("TRY"));
    ASSERT_EQ(messages.All().size(), 2);
    EXPECT_EQ(messages.All().first().kind, QStringLiteral("warning"));
    EXPECT_TRUE(messages.All().first().text.startsWith(QStringLiteral("Hata :")));
}

RUVO_ENGINE_TEST_SUITE(CurrencyLookups);

TEST(CurrencyConversions, RatesAndAmounts)
{
    EXPECT_EQ(DovizTutariniCevir(0, 100), 0.0);
    EXPECT_EQ(DovizTutariniCevir(-1, 100), 0.0);
    EXPECT_EQ(DovizTutariniCevir(35.1234567, 1), 35.123457);
    EXPECT_EQ(DovizTutariniCevir(2.5, 0), 0.0);
    EXPECT_EQ(DovizTutariniCevir(1e300, 1e300), 0.0);
    EXPECT_EQ(DovizTutariHesapla(35, 100), 2.86);
    EXPECT_EQ(DovizTutariHesapla(0, 100), 0.0);
    EXPECT_EQ(DovizTutariHesapla(2, 2.01), 1.01); // 1.005 rounds up
}

TEST(CurrencyConversions, BalanceTexts)
{
    FormatSettings::Reset();
    struct Case
    {
        const char *text;
        double expected;
    };
    for (const Case &c : {Case{"1.234,56 (B)", 1234.56}, Case{"1.234,56 (A)", -1234.56},
                          Case{"0", 0}, Case{"1.234,56", 0}, Case{"12(B)", 0}, Case{"", 0}}) {
        EXPECT_EQ(BakiyeMetniniSayiyaCevir(QString::fromUtf8(c.text)), c.expected) << c.text;
    }
}

TEST(CurrencyConversions, GridRateMovesToItsRow)
{
    MemTable grid;
    grid.AddField(QStringLiteral("CURRCODE"), FieldType::String, 8);
    grid.AddField(QStringLiteral("CURRRATE"), FieldType::Float);
    grid.Open();
    grid.AppendRows({{QStringLiteral("TRY"), 1.0}, {QStringLiteral("USD"), 32.5}});
    EXPECT_EQ(DovizKuruBul(QStringLiteral("USD"), grid), 32.5);
    EXPECT_EQ(grid.RecNo(), 2);
    EXPECT_EQ(DovizKuruBul(QStringLiteral("usd"), grid), 0.0);
    EXPECT_FALSE(grid.ControlsDisabled());
}
