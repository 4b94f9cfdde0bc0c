#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include <QCoreApplication>
#include <QDate>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSet>
#include <QTest>

#include "DemoStore.h"
#include "PrivateCluster.h"
#include "StoreCreator.h"
#include "StoreLockWait.h"
#include "TestFixtures.h"
#include "TillFleet.h"
#include "db/Query.h"

// Tills of one store selling at the same moment, as separate processes on the
// real sales screen: afterwards every sale is posted once, every number series
// is whole, every receipt adds up and every journal is empty.
//
// RUVO_LOAD_SALES sets the sales per till (the full run: 200); the default keeps
// the suite quick while eight tills still write at once.

namespace {

int SalesPerTill(int quick)
{
    const int n = qEnvironmentVariableIntValue("RUVO_LOAD_SALES");
    return n > 0 ? n : quick;
}

class ManyTills : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        QString error;
        ASSERT_TRUE(FillDemoStore(Store(), DemoStoreOptions{}, error)) << error.toStdString();
    }

    std::unique_ptr<TillFleet> Fleet(int tills, int target)
    {
        auto fleet = std::make_unique<TillFleet>(QDir(QCoreApplication::applicationDirPath())
                                                     .absoluteFilePath(QStringLiteral("load_till")),
                                                 Store().Settings(), m_folder.Path());
        for (int i = 1; i <= tills; ++i)
            fleet->Add(QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')), target);
        return fleet;
    }

    QStringList Column(const QString &sql, const SqlParams &params = {})
    {
        Query q(m_checked ? *m_checked : Store());
        EXPECT_TRUE(q.OpenSql(sql, params)) << q.LastError().toStdString();
        QStringList out;
        for (q.First(); !q.Eof(); q.Next())
            out << q.FieldByIndex(0).AsString();
        return out;
    }

    int Count(const QString &sql) { return Column(sql).value(0).toInt(); }

    static QString Guid(const QString &text) { return text.toUpper().remove(u'{').remove(u'}'); }

    // What every run must leave behind, whatever happened on the way.
    void CheckStore(TillFleet &fleet)
    {
        int total = 0;
        for (const TillFleet::Till &t : fleet.Tills()) {
            SCOPED_TRACE(t.ks.toStdString());
            EXPECT_TRUE(t.finished);
            EXPECT_EQ(t.exitCode, 0);
            EXPECT_EQ(t.messages, QStringList{});
            EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE WHERE TYPE_ <> 8 AND "
                                           "KSCODE = '%1'")
                                .arg(t.ks)),
                      t.target);
            // One register's daily numbers rise with its receipts.
            const QStringList own = Column(QStringLiteral("SELECT FICHENO FROM BV_STFICHE WHERE "
                                                          "KSCODE = '%1' ORDER BY LOGICALREF")
                                               .arg(t.ks));
            for (int i = 1; i < own.size(); ++i)
                EXPECT_LT(own[i - 1].toInt(), own[i].toInt()) << "receipt " << i;
            total += t.target;
        }

        // Posted once: no sale twice, none without its guid.
        EXPECT_EQ(Column(QStringLiteral("SELECT CONTROLGUID FROM BV_STFICHE GROUP BY CONTROLGUID "
                                        "HAVING COUNT(*) > 1")),
                  QStringList{});
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(DISTINCT CONTROLGUID) FROM BV_STFICHE")),
                  total);
        for (const TillFleet::Till &t : fleet.Tills()) {
            for (const QString &g : t.saved)
                EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE WHERE "
                                               "UPPER(CONTROLGUID) LIKE '%%1%'")
                                    .arg(g)),
                          1)
                    << g.toStdString();
        }

        // The daily number may repeat between tills (it is taken without a lock)
        // but never skips one.
        QSet<int> daily;
        for (const QString &n : Column(QStringLiteral("SELECT FICHENO FROM BV_STFICHE")))
            daily.insert(n.toInt());
        for (int n = 1; n <= total; ++n) {
            if (!daily.contains(n)) {
                EXPECT_TRUE(false) << "no receipt has the daily number " << n;
                break;
            }
        }
        // The receipt series and the document-number counter: each number once, none left out.
        QStringList receipts = Column(QStringLiteral("SELECT RECEIPTNR FROM BV_STFICHE"));
        receipts.sort();
        const QString series =
            receipts.value(0).chopped(qMin<qsizetype>(6, receipts.value(0).size()));
        QStringList expected;
        for (int n = 1; n <= total; ++n)
            expected << series + QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
        EXPECT_EQ(receipts, expected);
        QStringList counters;
        for (const QString &d : Column(QStringLiteral("SELECT DOCNO FROM BV_STFICHE")))
            counters << d.right(6);
        counters.sort();
        expected.clear();
        for (int n = 1; n <= total; ++n)
            expected << QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
        EXPECT_EQ(counters, expected);

        // Every receipt adds up: its lines to its total (a cancellation line holds the
        // cancelled amount as a positive one), its payments to its net total.
        const QString lines = QStringLiteral(
            "(SELECT COALESCE(SUM(CASE WHEN L.LINETYPE = 1 THEN -L.TOTAL ELSE L.TOTAL END), 0) "
            "FROM BV_STLINE L WHERE L.STFICHEREF = F.LOGICALREF AND L.LINETYPE IN (0, 1))");
        const QString paid = QStringLiteral("(SELECT COALESCE(SUM(P.TOTAL), 0) FROM BV_STPAYMENT P "
                                            "WHERE P.STFICHEREF = F.LOGICALREF)");
        EXPECT_EQ(Column(QStringLiteral("SELECT F.RECEIPTNR || ' ' || CAST(F.TOTAL AS VARCHAR(30)) "
                                        "|| ' ' || CAST(F.NETTOTAL AS VARCHAR(30)) || ' lines ' || "
                                        "CAST(%1 AS VARCHAR(30)) || ' paid ' || CAST(%2 AS "
                                        "VARCHAR(30)) FROM BV_STFICHE F WHERE ABS(F.TOTAL - %1) > "
                                        "0.005 OR ABS(F.NETTOTAL - %2) > 0.005")
                             .arg(lines, paid)),
                  QStringList{});
        // Paid in full: the payments cover the receipt's total.
        EXPECT_EQ(Column(QStringLiteral("SELECT F.RECEIPTNR || ' ' || CAST(F.NETTOTAL AS "
                                        "VARCHAR(30)) || ' paid ' || CAST(%1 AS VARCHAR(30)) "
                                        "FROM BV_STFICHE F WHERE %1 < F.NETTOTAL - 0.005")
                             .arg(paid)),
                  QStringList{})
            << "underpaid receipts";
        // The header's VAT and base are those of its lines to the cent, counted as
        // the receipt's totals count them (line discounts take theirs off).
        const auto sum = [](const char *column) {
            return QStringLiteral("(SELECT COALESCE(SUM(CASE WHEN L.LINETYPE IN (2, 16) THEN -L.%1 "
                                  "ELSE L.%1 END), 0) FROM BV_STLINE L WHERE L.STFICHEREF = "
                                  "F.LOGICALREF AND L.LINETYPE IN (0, 2, 3, 4, 14, 16))")
                .arg(QLatin1String(column));
        };
        EXPECT_EQ(Column(QStringLiteral("SELECT F.RECEIPTNR || ' VAT ' || CAST(F.VATAMNT AS "
                                        "VARCHAR(30)) || ' lines ' || CAST(%1 AS VARCHAR(30)) || "
                                        "' base ' || CAST(F.VATMATRAH AS VARCHAR(30)) || ' lines ' "
                                        "|| CAST(%2 AS VARCHAR(30)) FROM BV_STFICHE F WHERE "
                                        "ABS(F.VATAMNT - %1) > 0.005 OR ABS(F.VATMATRAH - %2) > "
                                        "0.005")
                             .arg(sum("VATAMNT"), sum("VATMATRAH"))),
                  QStringList{})
            << "receipts whose VAT or base is not that of their lines";
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE F WHERE NOT EXISTS "
                                       "(SELECT 1 FROM BV_STLINE L WHERE L.STFICHEREF = "
                                       "F.LOGICALREF)")),
                  0);

        for (const char *journal : {"BV_TMPSTFICHE", "BV_TMPSTLINE", "BV_TMPSTPAYMENT",
                                    "BV_TMPPAYTRANS", "BV_TMPSLTRANS"})
            EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(journal)), 0)
                << journal;
    }

    // The run's figures on one line, for the full-size runs of the bench.
    void Report(TillFleet &fleet, int kills)
    {
        QList<int> ms;
        for (const TillFleet::Till &t : fleet.Tills())
            ms += t.saveMs;
        std::sort(ms.begin(), ms.end());
        std::printf("[ figures  ] %d tills, %d receipts, %d lines, %d kills, \"Kaydet\" median %d "
                    "ms, max %d ms\n",
                    int(fleet.Tills().size()),
                    Count(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE")),
                    Count(QStringLiteral("SELECT COUNT(*) FROM BV_STLINE")), kills,
                    ms.isEmpty() ? 0 : ms[ms.size() / 2], ms.isEmpty() ? 0 : ms.last());
        std::fflush(stdout);
    }

    // The store the checks read, when it is not the test's own.
    Database *m_checked = nullptr;

    QString JournalGuid(const QString &ks)
    {
        return Guid(
            Column(QStringLiteral("SELECT CONTROLGUID FROM BV_TMPSTFICHE WHERE KSCODE = :K"),
                   {{QStringLiteral("K"), ks}})
                .value(0));
    }
};

} // namespace

TEST_P(ManyTills, EightTillsSellAtOnceAndNothingIsLostDoubledOrNumberedTwice)
{
    if (GetParam() != QLatin1String("psql"))
        GTEST_SKIP() << "the store server of several tills is PostgreSQL";
    auto fleet = Fleet(8, SalesPerTill(40));
    for (int i = 0; i < 8; ++i)
        fleet->Start(i, quint32(i + 1));
    ASSERT_TRUE(fleet->WaitAll(20 * 60 * 1000));
    CheckStore(*fleet);
    Report(*fleet, 0);
    int lines = Count(QStringLiteral("SELECT COUNT(*) FROM BV_STLINE"));
    EXPECT_GT(lines, 8 * SalesPerTill(40) * 10) << "sales of many lines";
    EXPECT_GT(Count(QStringLiteral("SELECT COUNT(*) FROM BV_STLINE WHERE LINETYPE = 1")), 0)
        << "cancelled lines";
    EXPECT_GT(Count(QStringLiteral("SELECT COUNT(*) FROM BV_STLINE L JOIN BV_ITEMS I ON "
                                   "I.ITEMREF = L.ITEMREF WHERE I.ITEMSTATUS = 1")),
              0)
        << "weighed lines";
    EXPECT_GT(Count(QStringLiteral("SELECT COUNT(*) FROM BV_STPAYMENT WHERE TYPE_ = 1")), 0)
        << "card payments";
}

TEST_P(ManyTills, KilledTillsFindTheirSaleAgainAndPostItOnce)
{
    if (GetParam() != QLatin1String("psql"))
        GTEST_SKIP() << "the store server of several tills is PostgreSQL";
    const int tills = 8;
    auto fleet = Fleet(tills, SalesPerTill(30));
    for (int i = 0; i < tills; ++i)
        fleet->Start(i, quint32(100 + i));
    QRandomGenerator random(49);
    // Kills come often enough that a fast machine, whose tills finish their
    // sales in a few seconds, still sees several, and stop after a dozen so
    // that a slow one is not kept restarting tills.
    constexpr int kMostKills = 12;
    int kills = 0;
    while (kills < kMostKills) {
        QTest::qWait(50 + int(random.bounded(200)));
        QList<int> running;
        for (int i = 0; i < tills; ++i) {
            if (fleet->Running(i))
                running << i;
        }
        if (running.isEmpty())
            break;
        const int i = running[int(random.bounded(running.size()))];
        TillFleet::Till &t = fleet->Tills()[size_t(i)];
        fleet->Kill(i);
        ++kills;
        // What the journal holds now must come back when the till starts again.
        const QString waiting = JournalGuid(t.ks);
        const int reloadedBefore = t.reloaded.size();
        const int startedBefore = t.started.size();
        fleet->Start(i, quint32(1000 + kills));
        if (!waiting.isEmpty()) {
            // A restarted till reports a reload before it starts anything new.
            for (int n = 0; n < 600 && t.reloaded.size() == reloadedBefore &&
                            t.started.size() == startedBefore && fleet->Running(i);
                 ++n)
                QTest::qWait(50);
            if (t.reloaded.size() > reloadedBefore) {
                EXPECT_EQ(t.reloaded.last(), waiting) << t.ks.toStdString();
            } else {
                // The killed run's last commit (its posting) may land after the
                // journal was read here: then the receipt is posted, not reloaded.
                ASSERT_GT(t.started.size(), startedBefore)
                    << t.ks.toStdString() << ": neither a reload nor a new sale within 30 s; "
                    << t.messages.join(QLatin1String(" | ")).toStdString();
                EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE WHERE "
                                               "UPPER(CONTROLGUID) LIKE '%%1%'")
                                    .arg(waiting)),
                          1)
                    << t.ks.toStdString() << " " << waiting.toStdString()
                    << ": neither reloaded nor posted";
            }
        }
    }
    ASSERT_TRUE(fleet->WaitAll(20 * 60 * 1000));
    EXPECT_GE(kills, 5);
    CheckStore(*fleet);
    Report(*fleet, kills);
    // Every sale a till began was posted once in the end: none lost on the way.
    for (const TillFleet::Till &t : fleet->Tills()) {
        for (const QString &g : t.started + t.reloaded)
            EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE WHERE "
                                           "UPPER(CONTROLGUID) LIKE '%%1%'")
                                .arg(g)),
                      1)
                << t.ks.toStdString() << " " << g.toStdString();
    }
}

TEST_P(ManyTills, TwoTillsOnOneStoreFileWaitForEachOtherWithAMessage)
{
    if (GetParam() != QLatin1String("sqlite"))
        GTEST_SKIP() << "the embedded store is a file";
    auto fleet = Fleet(2, SalesPerTill(25));
    fleet->Start(0, 1);
    fleet->Start(1, 2);
    // Once both sell, a third program holds the file for a while: both wait,
    // say so, and go on.
    for (int n = 0;
         n < 600 && (fleet->Tills()[0].started.isEmpty() || fleet->Tills()[1].started.isEmpty());
         ++n)
        QTest::qWait(50);
    ASSERT_TRUE(Store().BeginTransaction());
    ASSERT_TRUE(Store().Exec(QStringLiteral("UPDATE BV_PARAMETERS SET DOCSEQ = DOCSEQ")));
    QTest::qWait(2500);
    ASSERT_TRUE(Store().Commit());
    ASSERT_TRUE(fleet->WaitAll(20 * 60 * 1000));
    CheckStore(*fleet);
    Report(*fleet, 0);
    for (const TillFleet::Till &t : fleet->Tills())
        EXPECT_TRUE(t.panels.contains(KilitBeklemeMetni())) << t.ks.toStdString();
    EXPECT_EQ(Column(QStringLiteral("PRAGMA integrity_check")), QStringList{"ok"});
}

RUVO_ENGINE_TEST_SUITE(ManyTills);

// The store server is a primary with a synchronous streaming standby. Two
// tills sell; the primary dies in the middle of their saves; the standby is
// promoted; the tills, which name both servers, carry on against it (a till
// whose save failed is started again and finishes the receipt of its journal).
TEST_P(ManyTills, TillsCarryOnAfterTheStandbyIsPromoted)
{
    if (GetParam() != QLatin1String("psql"))
        GTEST_SKIP() << "the store server with a standby is PostgreSQL";
    PrivateCluster primary;
    ASSERT_TRUE(primary.Ready());
    ConnectionSettings cs;
    cs.server = primary.Server();
    cs.user = QStringLiteral("postgres");
    cs.database = QStringLiteral("postgres");
    QString error;
    {
        auto db = Database::Connect(cs, error);
        ASSERT_TRUE(db) << error.toStdString();
        ASSERT_TRUE(CreateSchema(*db, SchemaSet::Store, false, error)) << error.toStdString();
        ASSERT_TRUE(FillDemoStore(*db, DemoStoreOptions{}, error)) << error.toStdString();
    }
    PrivateCluster standby(PrivateCluster::StandbyOf{primary});
    ASSERT_TRUE(standby.Ready());
    {
        // A commit the till was told of is on the standby too.
        auto db = Database::Connect(cs, error);
        ASSERT_TRUE(db) << error.toStdString();
        ASSERT_TRUE(db->Exec(QStringLiteral("ALTER SYSTEM SET synchronous_standby_names = '*'")));
        ASSERT_TRUE(db->Exec(QStringLiteral("SELECT pg_reload_conf()")));
        Query q(*db);
        bool sync = false;
        for (int i = 0; i < 200 && !sync; ++i) {
            ASSERT_TRUE(q.OpenSql(QStringLiteral(
                "SELECT COUNT(*) FROM pg_stat_replication WHERE sync_state = 'sync'")));
            sync = q.FieldByIndex(0).AsInteger() == 1;
            if (!sync)
                QTest::qWait(50);
        }
        ASSERT_TRUE(sync) << "the standby streams synchronously";
    }

    ConnectionSettings both = cs;
    both.server =
        QStringLiteral("psql:127.0.0.1:%1,127.0.0.1:%2").arg(primary.Port()).arg(standby.Port());
    const int target = SalesPerTill(8);
    TillFleet fleet(
        QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("load_till")),
        both, m_folder.Path());
    fleet.Add(QStringLiteral("01"), target);
    fleet.Add(QStringLiteral("02"), target);
    fleet.Start(0, 11);
    fleet.Start(1, 12);

    ConnectionSettings standbyOnly = cs;
    standbyOnly.server = standby.Server();
    auto reader = Database::Connect(standbyOnly, error);
    ASSERT_TRUE(reader) << error.toStdString();
    m_checked = reader.get();
    const QString posted = QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE");
    // The primary dies while the tills are at their saves.
    for (int i = 0; i < 1200 && Count(posted) < 4; ++i)
        QTest::qWait(50);
    ASSERT_GE(Count(posted), 4);
    ASSERT_TRUE(primary.StopImmediately());
    reader.reset();
    QTest::qWait(500);
    ASSERT_TRUE(standby.Promote());
    QElapsedTimer sincePromotion;
    sincePromotion.start();
    reader = Database::Connect(standbyOnly, error);
    ASSERT_TRUE(reader) << error.toStdString();
    m_checked = reader.get();
    const int atPromotion = Count(posted);
    qint64 firstPostingMs = -1;

    // A till that stopped at a failed save starts again until its register is full.
    QDeadlineTimer deadline(10 * 60 * 1000);
    for (;;) {
        if (firstPostingMs < 0 && Count(posted) > atPromotion)
            firstPostingMs = sincePromotion.elapsed();
        bool done = true;
        for (int i = 0; i < 2; ++i) {
            TillFleet::Till &t = fleet.Tills()[size_t(i)];
            if (fleet.Running(i)) {
                done = false;
                continue;
            }
            const int own = Count(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE WHERE TYPE_ <> 8 "
                                                 "AND KSCODE = '%1'")
                                      .arg(t.ks));
            if (own < t.target || !t.finished || t.exitCode != 0) {
                done = false;
                fleet.Start(i, quint32(100 + t.runs));
            }
        }
        if (done || deadline.hasExpired())
            break;
        QTest::qWait(200);
    }
    ASSERT_FALSE(deadline.hasExpired()) << "the tills did not finish after the failover";
    CheckStore(fleet);
    for (const TillFleet::Till &t : fleet.Tills()) {
        for (const QString &g : t.started + t.reloaded)
            EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE WHERE "
                                           "UPPER(CONTROLGUID) LIKE '%%1%'")
                                .arg(g)),
                      1)
                << t.ks.toStdString() << " " << g.toStdString();
    }
    std::printf("[ figures  ] failover: the first posting %lld ms after the promotion (goal: "
                "10000 ms), %d till runs\n",
                static_cast<long long>(firstPostingMs),
                fleet.Tills()[0].runs + fleet.Tills()[1].runs);
    std::fflush(stdout);
    m_checked = nullptr;
}
