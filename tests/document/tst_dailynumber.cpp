#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <QElapsedTimer>

#include "DailyNumber.h"
#include "ScriptedMessages.h"
#include "TestFixtures.h"
#include "db/Query.h"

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

// Takes one number in a transaction of its own on `db`.
int Take(Database &db, const QDate &day)
{
    int no = 0;
    QString error;
    EXPECT_TRUE(db.BeginTransaction()) << db.LastError().toStdString();
    EXPECT_TRUE(GunlukFisNoAl(db, day, no, error)) << error.toStdString();
    EXPECT_TRUE(db.Commit()) << db.LastError().toStdString();
    return no;
}

class DailyCounter : public DailyNumber
{
protected:
    void SetUp() override
    {
        DailyNumber::SetUp();
        QString error;
        ASSERT_TRUE(Store().Exec(QStringLiteral("INSERT INTO BV_PARAMETERS (DOCSEQ) VALUES (0)"),
                                 {}, &error))
            << error.toStdString();
    }
    QDate Today() const { return m_clock.Now().date(); }
};

TEST_P(DailyCounter, EachDocumentOfADayTakesTheNextNumberAndANewDayStartsAtOne)
{
    const QDate today = Today();
    // Documents of other days count for nothing.
    Belge(QStringLiteral("01"), 40, today.addDays(-1).startOfDay().addSecs(86399));
    Belge(QStringLiteral("01"), 50, today.addDays(1).startOfDay());
    EXPECT_EQ(GunlukFisNoGetir(&Store()), 1);
    EXPECT_EQ(Take(Store(), today), 1);
    EXPECT_EQ(Take(Store(), today), 2);
    EXPECT_EQ(GunlukFisNoGetir(&Store()), 3);
    EXPECT_EQ(Take(Store(), today), 3);
    // A day of its own, whatever the day before gave.
    EXPECT_EQ(Take(Store(), today.addDays(2)), 1);
    EXPECT_EQ(Take(Store(), today.addDays(2)), 2);
}

TEST_P(DailyCounter, ADayTheCounterDoesNotHoldYetGoesOnFromItsLargestNumber)
{
    // Documents numbered before the counter kept the day, held and cancelled ones too.
    Belge(QStringLiteral("01"), 4, m_clock.Now(), 2);
    Belge(QStringLiteral("02"), 7, m_clock.Now(), 1);
    EXPECT_EQ(GunlukFisNoGetir(&Store()), 8);
    EXPECT_EQ(Take(Store(), Today()), 8);
    // From then on the counter gives the numbers: the day is not read again.
    Belge(QStringLiteral("03"), 30, m_clock.Now());
    EXPECT_EQ(GunlukFisNoGetir(&Store()), 9);
    EXPECT_EQ(Take(Store(), Today()), 9);
}

TEST_P(DailyCounter, ARolledBackDocumentGivesItsNumberBack)
{
    EXPECT_EQ(Take(Store(), Today()), 1);
    ASSERT_TRUE(Store().BeginTransaction());
    int no = 0;
    QString error;
    ASSERT_TRUE(GunlukFisNoAl(Store(), Today(), no, error)) << error.toStdString();
    EXPECT_EQ(no, 2);
    Store().Rollback();
    EXPECT_EQ(Take(Store(), Today()), 2);
}

TEST_P(DailyCounter, WithoutAParametersRowTheDaysLargestNumberGoesOn)
{
    ASSERT_TRUE(Store().Exec(QStringLiteral("DELETE FROM BV_PARAMETERS")));
    Belge(QStringLiteral("01"), 5, m_clock.Now());
    EXPECT_EQ(Take(Store(), Today()), 6);
    EXPECT_EQ(GunlukFisNoGetir(&Store()), 6);
}

TEST_P(DailyCounter, TillsTakingAtOnceNeverGetOneNumberTwice)
{
    // Each till takes its numbers on its own connection, in transactions that
    // overlap with the others'; the server makes them wait for the counter.
    constexpr int kTills = 4, kEach = 15;
    const ConnectionSettings settings = Store().Settings();
    const QDate today = Today();
    std::vector<QList<int>> taken(kTills);
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kTills; ++i) {
        threads.emplace_back([&, i] {
            // A connection belongs to the thread that opened it.
            QString error;
            std::unique_ptr<Database> db = Database::Connect(settings, error);
            if (!db) {
                failures += kEach;
                return;
            }
            for (int n = 0; n < kEach; ++n) {
                int no = 0;
                if (!db->BeginTransaction() || !GunlukFisNoAl(*db, today, no, error) ||
                    !db->Commit()) {
                    ++failures;
                    if (db->InTransaction())
                        db->Rollback();
                    continue;
                }
                taken[size_t(i)] << no;
            }
        });
    }
    for (std::thread &t : threads)
        t.join();
    EXPECT_EQ(failures.load(), 0);
    QList<int> all;
    for (const QList<int> &own : taken) {
        for (int i = 1; i < own.size(); ++i)
            EXPECT_LT(own[i - 1], own[i]);
        all += own;
    }
    std::sort(all.begin(), all.end());
    QList<int> expected;
    for (int n = 1; n <= kTills * kEach; ++n)
        expected << n;
    EXPECT_EQ(all, expected);
}

RUVO_ENGINE_TEST_SUITE(DailyNumber);
RUVO_ENGINE_TEST_SUITE(DailyCounter);
