/*
 * Runs the counter functions against a real store and checks both what they return and what they
 * leave in the tables. The Z, cash box and bank counters share one row of BV_GENPARAMS, the
 * payment document number and the last token sit in BV_PARAMETERS, and the daily number is worked
 * out from BV_STFICHE. A test seeds rows through raw SQL, calls the function, then reads the
 * column back or asks the matching reader. Messages shown to the user are captured, so a test can
 * tell a silent fallback from a reported failure.
 */
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include <QSet>

#include "QtPrinters.h"
#include "ScriptedMessages.h"
#include "TestFixtures.h"

#include "DeviceTexts.h"
#include "ZCounters.h"
#include "db/Query.h"

namespace {

class ZCounters : public EngineTest
{
protected:
    void Sql(const char *sql, const SqlParams &params = {})
    {
        // A failed ASSERT_TRUE leaves only this helper, not the calling test, which goes on with
        // the row missing.
        QString error;
        ASSERT_TRUE(Store().Exec(QString::fromUtf8(sql), params, &error)) << error.toStdString();
    }
    QVariant Scalar(const QString &sql)
    {
        Query q(Store());
        EXPECT_TRUE(q.OpenSql(sql)) << q.LastError().toStdString();
        // No row gives a null QVariant, so toInt() at the caller turns it into 0, the same as a
        // stored 0 or NULL.
        return q.IsEmpty() ? QVariant() : q.FieldByIndex(0).Value();
    }
    QVariant Scalar(const char *sql) { return Scalar(QString::fromUtf8(sql)); }
    int Rows(const char *table)
    {
        return Scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)).toInt();
    }
    ScriptedMessages messages;
};

} // namespace

TEST_P(ZCounters, ReadersGiveOneForNoRowZeroAndNull)
{
    Database *db = &Store();
    // The table has no row yet, and reading falls back to 1 without creating one.
    EXPECT_EQ(ZNoGetir(db), 1);
    EXPECT_EQ(EcrZNoGetir(db), 1);
    EXPECT_EQ(PBZNoGetir(db), 1);

    // 0 and NULL both read as 1, while 12 comes back unchanged: a reader returns the stored
    // number, not the next one.
    Sql("INSERT INTO BV_GENPARAMS (ZNO, ECRZNO, PBZNO) VALUES (0, NULL, 12)");
    EXPECT_EQ(ZNoGetir(db), 1);
    EXPECT_EQ(EcrZNoGetir(db), 1);
    EXPECT_EQ(PBZNoGetir(db), 12);

    // Only the first row counts.
    Sql("INSERT INTO BV_GENPARAMS (ZNO, ECRZNO, PBZNO) VALUES (90, 91, 92)");
    // Matches the first row only, since the second holds 90. Results of 7 and 8 rather than 90 and
    // 91 show which row is read.
    Sql("UPDATE BV_GENPARAMS SET ZNO = 7, ECRZNO = 8 WHERE ZNO = 0");
    EXPECT_EQ(ZNoGetir(db), 7);
    EXPECT_EQ(EcrZNoGetir(db), 8);
    EXPECT_EQ(PBZNoGetir(db), 12);
    EXPECT_TRUE(messages.All().isEmpty());
}

TEST_P(ZCounters, AdvancingMakesTheMissingRowAndStampsTheChange)
{
    Database *db = &Store();
    int value = 0;
    ASSERT_TRUE(ZNoArttir(db, &value));
    EXPECT_EQ(value, 1);
    EXPECT_EQ(Rows("BV_GENPARAMS"), 1);
    EXPECT_EQ(Scalar("SELECT ZNO FROM BV_GENPARAMS").toInt(), 1);
    EXPECT_EQ(Scalar("SELECT CREATEDDATE FROM BV_GENPARAMS").toDateTime(), m_clock.Now());

    // Moves the clock on, so a CREATEDDATE left over from the first call would fail the last
    // check.
    m_clock.Advance(60000);
    ASSERT_TRUE(PBZNoArttir(db, &value));
    EXPECT_EQ(value, 1); // Null counts as 0
    // The bank counter was advanced in between on the same row. ZNO still goes from 1 to 2, so
    // neither counter disturbs the other.
    ASSERT_TRUE(ZNoArttir(db, &value));
    EXPECT_EQ(value, 2);
    EXPECT_EQ(ZNoGetir(db), 2);
    EXPECT_EQ(PBZNoGetir(db), 1);
    EXPECT_EQ(Rows("BV_GENPARAMS"), 1);
    EXPECT_EQ(Scalar("SELECT CREATEDDATE FROM BV_GENPARAMS").toDateTime(), m_clock.Now());
}

TEST_P(ZCounters, ZeroAdvancesToOne)
{
    Sql("INSERT INTO BV_GENPARAMS (ZNO, ECRZNO, PBZNO) VALUES (0, 5, 0)");
    ASSERT_TRUE(ZNoArttir(&Store()));
    EXPECT_EQ(Scalar("SELECT ZNO FROM BV_GENPARAMS").toInt(), 1);
    EXPECT_EQ(ZNoGetir(&Store()), 1);
}

TEST_P(ZCounters, CashBoxCounterFollowsTheReportNumber)
{
    Sql("INSERT INTO BV_GENPARAMS (ZNO, ECRZNO, PBZNO) VALUES (3, 10, 4)");
    struct Case
    {
        int reportNumber;
        int stored;
    };
    // The cases build on each other and their order matters. A positive report number wins: 57
    // stores 58. With 0 or a negative one the stored value goes on, 58 to 59 and then 60. The last
    // case shows that a report number may also take the counter back, from 60 to 2.
    for (const Case &c : {Case{57, 58}, Case{0, 59}, Case{-4, 60}, Case{1, 2}}) {
        int value = 0;
        ASSERT_TRUE(EcrZNoArttir(c.reportNumber, &Store(), &value)) << c.reportNumber;
        EXPECT_EQ(value, c.stored) << c.reportNumber;
        EXPECT_EQ(EcrZNoGetir(&Store()), c.stored) << c.reportNumber;
    }
    // The row's other two counters keep their seeded values.
    EXPECT_EQ(Scalar("SELECT ZNO FROM BV_GENPARAMS").toInt(), 3);
    EXPECT_EQ(Scalar("SELECT PBZNO FROM BV_GENPARAMS").toInt(), 4);
}

TEST_P(ZCounters, PaymentDocumentNumberAndLastToken)
{
    Sql("INSERT INTO BV_PARAMETERS (PAYMENTDOCNR, PBLASTTOKEN) VALUES (NULL, NULL)");
    // Unlike the other readers this one also advances: NULL becomes 1, the next call gives 2, and
    // the column keeps the last number handed out.
    EXPECT_EQ(OdemeBelgeNoGetir(&Store()), QStringLiteral("1"));
    EXPECT_EQ(OdemeBelgeNoGetir(&Store()), QStringLiteral("2"));
    EXPECT_EQ(Scalar("SELECT PAYMENTDOCNR FROM BV_PARAMETERS").toInt(), 2);

    EXPECT_EQ(PBSonTokenGetir(&Store()), QString());
    // Quotes, a semicolon, a double dash and a non-ASCII letter must come back unchanged, which
    // would fail if the token were pasted into the SQL text.
    const QString token = QStringLiteral("eyJ'a\"b;--ş");
    PBSonTokenKaydet(token, &Store());
    EXPECT_EQ(PBSonTokenGetir(&Store()), token);
    PBSonTokenKaydet(QString(), &Store());
    EXPECT_EQ(PBSonTokenGetir(&Store()), QString());
    EXPECT_TRUE(messages.All().isEmpty());
}

TEST_P(ZCounters, ASavingFailureIsReportedAndTheTokenStays)
{
    Sql("INSERT INTO BV_PARAMETERS (PBLASTTOKEN) VALUES ('old')");
    // With the table gone the two advancing calls return false and the reader falls back to 1.
    // Each of the three calls shows one message, hence the count of 3 below.
    ASSERT_TRUE(Store().Exec(QStringLiteral("DROP TABLE BV_GENPARAMS")));
    EXPECT_FALSE(ZNoArttir(&Store()));
    EXPECT_FALSE(EcrZNoArttir(7, &Store()));
    EXPECT_EQ(ZNoGetir(&Store()), 1);
    // Shown: the tests run on the UI thread.
    ASSERT_EQ(messages.All().size(), 3);
    EXPECT_TRUE(messages.All().first().text.startsWith(QStringLiteral("Hata :")));

    messages.Clear();
    // Renaming instead of dropping makes the save fail but keeps the row, so the old token can be
    // read once the name is restored.
    ASSERT_TRUE(Store().Exec(QStringLiteral("ALTER TABLE BV_PARAMETERS RENAME TO BV_PARAMS_OLD")));
    PBSonTokenKaydet(QStringLiteral("new"), &Store()); // silent
    EXPECT_TRUE(messages.All().isEmpty());
    // An empty string is the failure result here, as the function has no success flag. The
    // two-till test below relies on it.
    EXPECT_EQ(OdemeBelgeNoGetir(&Store()), QString());
    ASSERT_TRUE(Store().Exec(QStringLiteral("ALTER TABLE BV_PARAMS_OLD RENAME TO BV_PARAMETERS")));
    EXPECT_EQ(PBSonTokenGetir(&Store()), QStringLiteral("old"));
}

// Two tills on one store advance every counter at the same time; no number
// is handed out twice and none is lost.
TEST_P(ZCounters, TwoTillsNeverGetTheSameNumber)
{
    Sql("INSERT INTO BV_GENPARAMS (ZNO, ECRZNO, PBZNO) VALUES (NULL, 0, 100)");
    Sql("INSERT INTO BV_PARAMETERS (PAYMENTDOCNR) VALUES (500)");
    constexpr int kPerTill = 60;
    // Each thread writes only to its own element and the test reads them after both joins, so no
    // lock is needed.
    struct Taken
    {
        QList<int> z, bank;
        QStringList payment;
        int failures = 0;
    } taken[2];
    const auto till = [this, &taken](int index) {
        QString error;
        // Each till opens its own connection inside its thread, so the two compete in the database
        // and not over one shared object.
        std::unique_ptr<Database> db = Database::Connect(Store().Settings(), error);
        if (!db) {
            // -1 marks a till that never connected, apart from a count of failed calls. The main
            // thread asserts on it after the join.
            taken[index].failures = -1;
            return;
        }
        for (int i = 0; i < kPerTill; ++i) {
            int z = 0, bank = 0;
            if (ZNoArttir(db.get(), &z))
                taken[index].z << z;
            else
                ++taken[index].failures;
            if (PBZNoArttir(db.get(), &bank))
                taken[index].bank << bank;
            else
                ++taken[index].failures;
            taken[index].payment << OdemeBelgeNoGetir(db.get());
        }
    };
    std::thread a(till, 0), b(till, 1);
    a.join();
    b.join();
    ASSERT_EQ(taken[0].failures, 0);
    ASSERT_EQ(taken[1].failures, 0);

    const QList<int> z = taken[0].z + taken[1].z;
    const QList<int> bank = taken[0].bank + taken[1].bank;
    const QStringList payment = taken[0].payment + taken[1].payment;
    // 120 numbers were taken, so a set of 120 means no duplicates. The final counters then show
    // that no step was lost: 0 + 120, 100 + 120 and 500 + 120.
    EXPECT_EQ(QSet<int>(z.begin(), z.end()).size(), 2 * kPerTill);
    EXPECT_EQ(QSet<int>(bank.begin(), bank.end()).size(), 2 * kPerTill);
    EXPECT_FALSE(payment.contains(QString()));
    EXPECT_EQ(QSet<QString>(payment.begin(), payment.end()).size(), 2 * kPerTill);
    EXPECT_EQ(ZNoGetir(&Store()), 2 * kPerTill);
    EXPECT_EQ(PBZNoGetir(&Store()), 100 + 2 * kPerTill);
    EXPECT_EQ(Scalar("SELECT PAYMENTDOCNR FROM BV_PARAMETERS").toInt(), 500 + 2 * kPerTill);
    EXPECT_EQ(*std::max_element(z.begin(), z.end()), 2 * kPerTill);
}

TEST_P(ZCounters, DayDocumentNumberCountsTodaysDocumentsOfEveryTill)
{
    Database *db = &Store();
    EXPECT_EQ(GunlukBelgeNoGetir(db), 1);
    const QDateTime now = m_clock.Now();
    const auto document = [this](const char *till, const char *docNo, const QDateTime &date) {
        Sql("INSERT INTO BV_STFICHE (KSCODE, DOCNO, DATE_) VALUES (:K, :N, :D)",
            {{"K", QString::fromUtf8(till)}, {"N", QString::fromUtf8(docNo)}, {"D", date}});
    };
    document("01", "00000099", now.addDays(-1)); // yesterday's are not counted
    EXPECT_EQ(GunlukBelgeNoGetir(db), 1);
    // Midnight itself belongs to today: 41 is counted and gives 42.
    document("01", "00000041", now.date().startOfDay());
    EXPECT_EQ(GunlukBelgeNoGetir(db), 42);
    document("02", "00000057", now);
    EXPECT_EQ(GunlukBelgeNoGetir(db), 58);
    document("03", "00000060", now.date().addDays(1).startOfDay()); // tomorrow
    EXPECT_EQ(GunlukBelgeNoGetir(db), 58);
    // One non-numeric DOCNO among today's documents turns the whole answer into 1, although 57 is
    // still there.
    document("03", "K-0001", now); // a template number is no number
    EXPECT_EQ(GunlukBelgeNoGetir(db), 1);
    EXPECT_TRUE(messages.All().isEmpty());
}

TEST_P(ZCounters, UblUnitCodeComesFromTheCardsOfType13)
{
    // KG has an empty name and LT is a card of type 12, so both fall back to the unit itself, as
    // does a unit without a card. The doubled quote stores the code O'X.
    Sql("INSERT INTO BV_CARDS (TYPE_, CODE, NAME) VALUES (13, 'ADET', 'C62'), (13, 'KG', ''),"
        " (12, 'LT', 'LTR'), (13, 'O''X', 'QX')");
    struct Case
    {
        const char *unit, *ubl;
    };
    for (const Case &c :
         {Case{"ADET", "C62"}, Case{"KG", "KG"}, Case{"LT", "LT"}, Case{"PAKET", "PAKET"},
          Case{"O'X", "QX"}, Case{"ADET' OR '1'='1", "ADET' OR '1'='1"}, Case{"", ""}}) {
        EXPECT_EQ(UblBirimKoduGetir(QString::fromUtf8(c.unit), &Store()), QString::fromUtf8(c.ubl))
            << c.unit;
    }
    EXPECT_TRUE(messages.All().isEmpty());
}

TEST(ZCountersSql, EveryEngineHandsBackTheNewValueInTheSameStatement)
{
    // The update and its condition are passed apart because SQL Server wants OUTPUT between SET
    // and WHERE, while the other two take RETURNING at the end. Getting the value from the update
    // itself leaves no gap in which another till could change it.
    const QString update = QStringLiteral("UPDATE T SET C = COALESCE(C, 0) + 1");
    const QString where = QStringLiteral(" WHERE K = 1");
    EXPECT_EQ(Dialect(Backend::SqlServer).UpdateReturning(update, where, QStringLiteral("C")),
              QStringLiteral("UPDATE T SET C = COALESCE(C, 0) + 1 OUTPUT INSERTED.C WHERE K = 1"));
    for (Backend b : {Backend::SQLite, Backend::PostgreSQL}) {
        EXPECT_EQ(Dialect(b).UpdateReturning(update, where, QStringLiteral("C")),
                  QStringLiteral("UPDATE T SET C = COALESCE(C, 0) + 1 WHERE K = 1 RETURNING C"));
    }
}

RUVO_ENGINE_TEST_SUITE(ZCounters);
