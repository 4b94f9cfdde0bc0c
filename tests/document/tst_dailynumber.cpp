#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "DailyNumber.h"
#include "ScriptedMessages.h"
#include "TestFixtures.h"

class DailyNumber : public EngineTest
{
protected:
    void Belge(const QString &kasa, int fisNo, const QDateTime &tarih, int iptal = 0)
    {
        QString error;
        ASSERT_TRUE(Store().Exec(QStringLiteral("INSERT INTO BV_STFICHE (KSCODE, FICHENO, DATE_, "
                                                "CANCELLED) VALUES (:K, :N, :D, :C)"),
                                 {{QStringLiteral("K"), kasa},
                                  {QStringLiteral("N"), fisNo},
                                  {QStringLiteral("D"), tarih},
                                  {QStringLiteral("C"), iptal}},
                                 &error))
            << error.toStdString();
    }
};

TEST_P(DailyNumber, TheStoresLargestNumberOfTodayPlusOne)
{
    const QDateTime simdi = m_clock.Now();
    const QDate bugun = simdi.date();
    EXPECT_EQ(GunlukFisNoGetir(&Store()), 1);

    struct Case
    {
        const char *kasa;
        int fisNo;
        QDateTime tarih;
        int iptal;
        int beklenen;
    };
    const Case cases[] = {
        {"01", 4, bugun.startOfDay(), 0, 5},                            // the first moment of today
        {"02", 7, simdi, 1, 8},                                         // another till, cancelled
        {"03", 9, bugun.addDays(-1).startOfDay().addSecs(86399), 0, 8}, // yesterday's last second
        {"04", 12, bugun.addDays(1).startOfDay(), 0, 8},                // tomorrow
        {"0'5", 8, simdi.addSecs(60), 2, 9},                            // held
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kasa);
        Belge(QString::fromLatin1(c.kasa), c.fisNo, c.tarih, c.iptal);
        EXPECT_EQ(GunlukFisNoGetir(&Store()), c.beklenen);
    }
}

TEST_P(DailyNumber, TwoTillsAskingTogetherGetANumberEach)
{
    Belge(QStringLiteral("01"), 3, m_clock.Now());
    QString error;
    std::unique_ptr<Database> ikinci = Database::Connect(Store().Settings(), error);
    ASSERT_TRUE(ikinci) << error.toStdString();
    ASSERT_TRUE(Store().BeginTransaction());
    // A transaction on the store file holds its write lock from the start, so
    // there the second till asks outside one; the server lets both be open.
    const bool ikinciIslemde = GetParam() != QLatin1String("sqlite");
    if (ikinciIslemde) {
        ASSERT_TRUE(ikinci->BeginTransaction());
    }
    // No lock is taken: both read the same largest number, and neither waits.
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(GunlukFisNoGetir(&Store()), 4);
    EXPECT_EQ(GunlukFisNoGetir(ikinci.get()), 4);
    EXPECT_LT(t.elapsed(), 2000);
    Store().Rollback();
    if (ikinciIslemde)
        ikinci->Rollback();
}

TEST_P(DailyNumber, AFailingQueryIsShownAndGivesOne)
{
    ScriptedMessages messages;
    ASSERT_TRUE(Store().Exec(QStringLiteral("DROP TABLE BV_STFICHE")));
    EXPECT_EQ(GunlukFisNoGetir(&Store()), 1);
    ASSERT_EQ(messages.All().size(), 1);
    EXPECT_TRUE(messages.All().first().text.startsWith(QStringLiteral("Hata :")));
}

RUVO_ENGINE_TEST_SUITE(DailyNumber);
