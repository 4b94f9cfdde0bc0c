#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QTest>

#include "Connections.h"
#include "DemoStore.h"
#include "DocumentCodes.h"
#include "OperatingChecks.h"
#include "ReceiptJournal.h"
#include "RoutinesForms.h"
#include "SalesForms.h"
#include "ScriptedMessages.h"
#include "Session.h"
#include "SalesScreenFixture.h"
#include "TestFixtures.h"
#include "UnitSalesTransactions.h"
#include "TillSession.h"
#include "UserRights.h"
#include "db/Dialect.h"
#include "db/Query.h"

namespace {

// A demo store shared by a till in a child process and by this test's own screen.
class NoLostSale : public SalesScreenTest
{
protected:
    // Starts the child till and waits until it has rung up its sale; with
    // `step` it then waits for a line on its input (see sale_child).
    bool TillRingsUp(QProcess &child, const QString &step = QString())
    {
        return TillSays(child, step.isEmpty() ? QStringList() : QStringList{step}, "READY");
    }

    // Starts the child till with `extra` arguments and waits for its line `word`.
    bool TillSays(QProcess &child, const QStringList &extra, const QByteArray &word)
    {
        const ConnectionSettings &db = Store().Settings();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("RUVO_CHILD_PASSWORD"), db.password);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QDir(QCoreApplication::applicationDirPath())
                        .absoluteFilePath(QStringLiteral("sale_child")),
                    QStringList{m_folder.Path(), db.server, db.database, db.user, db.baseFolder} +
                        extra);
        if (!child.waitForStarted())
            return false;
        QByteArray out;
        while (!out.contains(word) && child.state() == QProcess::Running) {
            child.waitForReadyRead(1000);
            out += child.readAllStandardOutput();
        }
        return out.contains(word);
    }

    void Kill(QProcess &child)
    {
        child.kill(); // SIGKILL: nothing of the till's own clean-up runs
        ASSERT_TRUE(child.waitForFinished());
        EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
    }

    double Number(const QString &sql)
    {
        Query q(Store());
        EXPECT_TRUE(q.OpenSql(sql)) << q.LastError().toStdString();
        return q.IsEmpty() ? 0 : q.FieldByIndex(0).AsFloat();
    }

    // Memory payments of the open receipt: their count and sum.
    static std::pair<int, double> Payments(TSatisBelgesi &b)
    {
        double sum = 0;
        for (b.dxMemOdeme.First(); !b.dxMemOdeme.Eof(); b.dxMemOdeme.Next())
            sum += b.dxMemOdeme.FieldByName(QStringLiteral("TOTAL")).AsFloat();
        return {b.dxMemOdeme.RecordCount(), sum};
    }

    void Tap(const char *name)
    {
        auto *label = m_form->findChild<QLabel *>(QString::fromLatin1(name));
        ASSERT_NE(label, nullptr) << name;
        QTest::mouseClick(label, Qt::LeftButton);
    }

    // PostgreSQL: the backend of till 01's session once it waits for a lock; 0
    // when it did not come to wait. Tests beside this one run tills of the same
    // name on other databases of the cluster. `db` outside a transaction, whose view of
    // the server's sessions would stand still.
    int WaitingSession(Database &db)
    {
        for (int i = 0; i < 1500; ++i) {
            Query q(db);
            if (!q.OpenSql(QStringLiteral("SELECT pid FROM pg_stat_activity WHERE "
                                          "application_name = :AD AND wait_event_type = 'Lock' "
                                          "AND datname = current_database()"),
                           {{QStringLiteral("AD"), KasaOturumAdi(QStringLiteral("01"))}}))
                return 0;
            if (!q.IsEmpty())
                return q.FieldByIndex(0).AsInteger();
            QTest::qWait(20);
        }
        return 0;
    }
    bool BackendAlive(Database &db, int pid)
    {
        Query q(db);
        EXPECT_TRUE(
            q.OpenSql(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = :P"),
                      {{QStringLiteral("P"), pid}}));
        return q.FieldByIndex(0).AsInteger() > 0;
    }
    QStringList Rows(const QString &sql)
    {
        Query q(Store());
        EXPECT_TRUE(q.OpenSql(sql)) << q.LastError().toStdString();
        QStringList rows;
        for (q.First(); !q.Eof(); q.Next()) {
            QStringList cells;
            for (int i = 0; i < q.FieldCount(); ++i)
                cells << q.FieldByIndex(i).AsString();
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }
    // The restarted till as the program starts it: the session lock, then the
    // sales screen with its reload, then "Nakit" and "Kaydet".
    void RestartAndSave()
    {
        ASSERT_TRUE(KasaOturumunuSahiplen(Store(), QStringLiteral("01")));
        m_form = qobject_cast<TformSalesTransactions *>(
            FormGoster(QStringLiteral("TformSalesTransactions")));
        ASSERT_TRUE(m_form);
    }
    void Save()
    {
        const auto tap = [this](const char *name) {
            auto *l = m_form->findChild<QLabel *>(QString::fromLatin1(name));
            ASSERT_TRUE(l) << name;
            QTest::mouseClick(l, Qt::LeftButton);
        };
        if (!m_form->Belge().EvrakOdemeKonumundaMi())
            tap("lblPayment_Nakit");
        const QUuid guid = m_form->Belge().tmpCONTROLGUID;
        tap("lblPayment_Kaydet");
        EXPECT_NE(m_form->Belge().tmpCONTROLGUID, guid)
            << m_messages.Texts().join(';').toStdString();
    }
    // What till 01 has in the store: posted receipts with their line count, and
    // journal rows of any kind (orphans included).
    void ExpectPostedOnceAndNoJournal(int lines)
    {
        EXPECT_EQ(Rows(QStringLiteral(
                      "SELECT COUNT(*) FROM BV_STLINE L JOIN BV_STFICHE F ON F.LOGICALREF = "
                      "L.STFICHEREF WHERE F.KSCODE = '01' AND F.TYPE_ <> 8 GROUP BY F.LOGICALREF")),
                  QStringList{QString::number(lines)});
        for (const char *t : {"BV_TMPSTFICHE", "BV_TMPSTLINE", "BV_TMPSTPAYMENT", "BV_TMPSLTRANS",
                              "BV_TMPPAYTRANS"})
            EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(t)),
                      QStringList{QStringLiteral("0")})
                << t;
    }

    ScriptedMessages m_messages;
};

} // namespace

TEST_P(NoLostSale, AKilledTillFindsItsReceiptAtTheNextStart)
{
    QProcess child;
    ASSERT_TRUE(TillRingsUp(child));
    child.kill(); // SIGKILL: nothing of the till's own clean-up runs
    ASSERT_TRUE(child.waitForFinished());
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);

    const QUuid guid = BekleyenFisGuidiniOku(&Store());
    ASSERT_FALSE(guid.isNull());
    Query header(Store());
    ASSERT_TRUE(header.OpenSql(QStringLiteral("SELECT FICHEBARCODE FROM BV_TMPSTFICHE "
                                              "WHERE KSCODE = :K"),
                               {{QStringLiteral("K"), QStringLiteral("01")}}));
    ASSERT_EQ(header.RecordCount(), 1);
    const QString barcode = header.FieldByName(QStringLiteral("FICHEBARCODE")).AsString();

    m_form = qobject_cast<TformSalesTransactions *>(
        FormGoster(QStringLiteral("TformSalesTransactions")));
    ASSERT_TRUE(m_form);
    TSatisBelgesi &b = m_form->Belge();
    QStringList lines;
    for (b.dxMemSatis.First(); !b.dxMemSatis.Eof(); b.dxMemSatis.Next()) {
        const auto f = [&b](const char *name) {
            return b.dxMemSatis.FieldByName(QString::fromLatin1(name));
        };
        lines << QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(f("LINETYPE").AsInteger())
                     .arg(f("ITEMREF").AsInteger())
                     .arg(f("BARCODE").AsString())
                     .arg(f("RELATEDLINENR").AsInteger())
                     .arg(f("TOTAL").AsFloat(), 0, 'f', 2);
    }
    const QStringList expected{
        QStringLiteral("0 1001 8691234010013 0 15.00"),
        QStringLiteral("0 1002 8691234010020 0 42.50"),
        QStringLiteral("%1 0  2 -4.25").arg(int(stSatirIndirimi)),
        QStringLiteral("0 1005 8691234010051 0 94.50"),
    };
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(b.tmpCONTROLGUID, guid);
    EXPECT_EQ(BekleyenFisGuidiniOku(&Store()), guid);
    EXPECT_EQ(b.strFICHEBARCODE, barcode);
    EXPECT_FALSE(barcode.isEmpty());
}

// The till is killed on the multi-payment screen's step (10,00 cash, the rest by
// card) between its journal rows, after the last row before the commit, and
// after the step: the reloaded receipt holds the whole step or none of it, and
// "Kaydet" posts it only paid in full.
TEST_P(NoLostSale, AKilledMultiPaymentComesBackWholeOrNotAtAll)
{
    const struct
    {
        int killPoint; // the payment row after which the till dies; 0 after the step
        const char *word;
        bool paid;
    } cases[] = {{1, "KILLPOINT 1", false}, {2, "KILLPOINT 2", false}, {0, "PAID", true}};
    const double total = 152.00; // 15,00 + 42,50 + 94,50
    for (const auto &c : cases) {
        SCOPED_TRACE(c.word);
        QProcess child;
        ASSERT_TRUE(TillSays(child, {QStringLiteral("pay"), QString::number(c.killPoint)}, c.word));
        Kill(child);
        if (HasFatalFailure())
            return;
        const QString journal = QStringLiteral("FROM BV_TMPSTPAYMENT WHERE STFICHEREF = "
                                               "(SELECT LOGICALREF FROM BV_TMPSTFICHE WHERE "
                                               "KSCODE = '01')");
        EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) ") + journal), c.paid ? 2 : 0);
        EXPECT_NEAR(Number(QStringLiteral("SELECT SUM(TOTAL) ") + journal), c.paid ? total : 0,
                    0.001);

        m_form = qobject_cast<TformSalesTransactions *>(
            FormGoster(QStringLiteral("TformSalesTransactions")));
        ASSERT_TRUE(m_form);
        TSatisBelgesi &b = m_form->Belge();
        const auto [count, sum] = Payments(b);
        EXPECT_EQ(count, c.paid ? 2 : 0);
        EXPECT_NEAR(sum, c.paid ? total : 0, 0.001);
        EXPECT_EQ(b.EvrakOdemeKonumundaMi(), c.paid);

        // Without its payments the receipt is not saved, and the cashier is
        // told why; paid again, it is, once.
        m_messages.Clear();
        Tap("lblPayment_Kaydet");
        EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE")), c.paid ? 1 : 0);
        if (!c.paid) {
            Tap("lblPayment_Nakit");
            Tap("lblPayment_Kaydet");
        }
        EXPECT_EQ(m_messages.Texts(),
                  c.paid ? QStringList{}
                         : QStringList{QStringLiteral(
                               "Ödeme girilmedi. Fişi kaydetmeden önce ödemeyi giriniz.")});
        EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE")), 1);
        EXPECT_NEAR(Number(QStringLiteral("SELECT SUM(TOTAL) FROM BV_STPAYMENT")), total, 0.001);
        EXPECT_NEAR(Number(QStringLiteral("SELECT NETTOTAL FROM BV_STFICHE")), total, 0.001);
        EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTFICHE")), 0);

        delete m_form;
        m_form = nullptr;
        QTest::qWait(50);
        for (const char *table :
             {"BV_STFICHE", "BV_STLINE", "BV_STPAYMENT", "BV_SLTRANS", "BV_PUANLINE"}) {
            QString error;
            ASSERT_TRUE(
                Store().Exec(QStringLiteral("DELETE FROM ") + QLatin1String(table), {}, &error))
                << error.toStdString();
        }
    }
}

// A line insert of the killed till that waits on a lock (here another session's
// table lock) when the till dies: the restarted till's session lock ends that
// session, so the line cannot land after the reload, neither on the receipt
// nor as a journal row without a receipt.
TEST_P(NoLostSale, ALineHeldWhenTheTillWasKilledNeverLandsAfterTheRestart)
{
    if (GetParam() != QLatin1String("psql"))
        GTEST_SKIP() << "SQLite: a killed till's file locks go with its process, no write of it "
                        "is left waiting";
    QString error;
    std::unique_ptr<Database> other = Database::Connect(Store().Settings(), error);
    ASSERT_TRUE(other) << error.toStdString();
    QProcess child;
    ASSERT_TRUE(TillRingsUp(child, QStringLiteral("add")));
    ASSERT_TRUE(other->BeginTransaction());
    ASSERT_TRUE(other->Exec(QStringLiteral("LOCK TABLE BV_TMPSTLINE IN SHARE MODE"), {}, &error))
        << error.toStdString();
    child.write("go\n");
    child.waitForBytesWritten();
    const int held = WaitingSession(Store());
    ASSERT_GT(held, 0) << "the till's insert did not come to wait";
    child.kill();
    ASSERT_TRUE(child.waitForFinished());

    ASSERT_TRUE(KasaOturumunuSahiplen(Store(), QStringLiteral("01")));
    EXPECT_FALSE(BackendAlive(Store(), held));
    ASSERT_TRUE(other->Commit()); // the insert would go on from here

    RestartAndSave();
    EXPECT_EQ(m_form->Belge().dxMemSatis.RecordCount(), 4);
    Save();
    ExpectPostedOnceAndNoJournal(4);
}

// A till killed while its posting waits inside COMMIT (a deferred trigger
// waits there for a lock this test holds): the restart ends that session, the
// waiting COMMIT goes nowhere, and the reloaded receipt is posted once.
TEST_P(NoLostSale, ATillKilledDuringItsCommitPostsTheReceiptOnce)
{
    if (GetParam() != QLatin1String("psql"))
        GTEST_SKIP() << "SQLite: a commit is one write of the file, done or not when the till "
                        "dies";
    QString error;
    for (const char *sql :
         {"CREATE FUNCTION ruvo_hold_commit() RETURNS trigger AS $$ BEGIN IF "
          "current_setting('ruvo.hold_commit', true) = '1' THEN PERFORM "
          "pg_advisory_xact_lock(4242, 4242); END IF; RETURN NULL; END $$ LANGUAGE plpgsql",
          "CREATE CONSTRAINT TRIGGER ruvo_hold_commit AFTER INSERT ON BV_STFICHE DEFERRABLE "
          "INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION ruvo_hold_commit()"})
        ASSERT_TRUE(Store().Exec(QString::fromLatin1(sql), {}, &error)) << error.toStdString();
    std::unique_ptr<Database> other = Database::Connect(Store().Settings(), error);
    ASSERT_TRUE(other) << error.toStdString();
    ASSERT_TRUE(other->Exec(QStringLiteral("SELECT pg_advisory_lock(4242, 4242)"), {}, &error))
        << error.toStdString();
    QProcess child;
    ASSERT_TRUE(TillRingsUp(child, QStringLiteral("save")));
    child.write("go\n");
    child.waitForBytesWritten();
    const int held = WaitingSession(Store());
    ASSERT_GT(held, 0) << "the till's COMMIT did not come to wait";
    child.kill();
    ASSERT_TRUE(child.waitForFinished());

    ASSERT_TRUE(KasaOturumunuSahiplen(Store(), QStringLiteral("01")));
    // An ended backend leaves the server's activity view a moment after its lock.
    for (int i = 0; i < 250 && BackendAlive(Store(), held); ++i)
        QTest::qWait(20);
    EXPECT_FALSE(BackendAlive(Store(), held));
    ASSERT_TRUE(other->Exec(QStringLiteral("SELECT pg_advisory_unlock(4242, 4242)"), {}, &error))
        << error.toStdString();

    RestartAndSave();
    if (m_form->Belge().dxMemSatis.RecordCount() > 0)
        Save();
    ExpectPostedOnceAndNoJournal(4);
    EXPECT_TRUE(m_messages.All().isEmpty()) << m_messages.Texts().join(';').toStdString();
}

// Two tills of one store: a till's lock ends only its own earlier session,
// never another till's nor a worker connection beside it.
TEST_P(NoLostSale, OnlyTheTillsOwnEarlierSessionIsEnded)
{
    if (GetParam() != QLatin1String("psql"))
        GTEST_SKIP() << "SQLite takes no session lock";
    QString error;
    std::unique_ptr<Database> earlier = Database::Connect(Store().Settings(), error);
    ASSERT_TRUE(earlier) << error.toStdString();
    std::unique_ptr<Database> otherTill = Database::Connect(Store().Settings(), error);
    ASSERT_TRUE(otherTill) << error.toStdString();
    std::unique_ptr<Database> worker = Database::Connect(Store().Settings(), error);
    ASSERT_TRUE(worker) << error.toStdString();
    ASSERT_TRUE(KasaOturumunuSahiplen(*earlier, QStringLiteral("01")));
    ASSERT_TRUE(KasaOturumunuSahiplen(*otherTill, QStringLiteral("02")));
    const auto backend = [](Database &db) {
        Query q(db);
        EXPECT_TRUE(q.OpenSql(QStringLiteral("SELECT pg_backend_pid() AS PID")))
            << q.LastError().toStdString();
        return q.FieldByName(QStringLiteral("PID")).AsInteger();
    };
    const auto alive = [this](int pid) {
        Query q(Store());
        EXPECT_TRUE(q.OpenSql(
            QStringLiteral("SELECT COUNT(*) AS N FROM pg_stat_activity WHERE pid = %1").arg(pid)));
        return q.FieldByName(QStringLiteral("N")).AsInteger() > 0;
    };
    const auto holdsLock = [this](int pid) {
        Query q(Store());
        EXPECT_TRUE(q.OpenSql(
            QStringLiteral("SELECT COUNT(*) AS N FROM pg_locks WHERE locktype = 'advisory' "
                           "AND granted AND pid = %1")
                .arg(pid)));
        return q.FieldByName(QStringLiteral("N")).AsInteger() > 0;
    };
    const int earlierPid = backend(*earlier);
    const int otherPid = backend(*otherTill);
    const int workerPid = backend(*worker);

    ASSERT_TRUE(KasaOturumunuSahiplen(Store(), QStringLiteral("01")));
    EXPECT_FALSE(alive(earlierPid));
    EXPECT_TRUE(alive(otherPid));
    EXPECT_TRUE(alive(workerPid));
    EXPECT_TRUE(holdsLock(backend(Store())));

    // The till's own session lost (the server ended it): the next statement
    // runs on a new one, which holds the till's lock again.
    const int ownPid = backend(Store());
    ASSERT_TRUE(
        otherTill->Exec(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(ownPid), {}, &error))
        << error.toStdString();
    for (int i = 0; i < 200 && alive(ownPid); ++i)
        QTest::qWait(10);
    EXPECT_TRUE(Store().Exec(QStringLiteral("SELECT 1"), {}, &error)) << error.toStdString();
    const int newPid = backend(Store());
    EXPECT_NE(newPid, ownPid);
    EXPECT_TRUE(holdsLock(newPid));
}

RUVO_ENGINE_TEST_SUITE(NoLostSale);
