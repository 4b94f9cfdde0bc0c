#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QDir>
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
#include "UserRights.h"
#include "db/Dialect.h"
#include "db/Query.h"

namespace {

// A demo store shared by a till in a child process and by this test's own screen.
class NoLostSale : public SalesScreenTest
{
protected:
    // Starts the child till and waits until it has rung up its sale.
    bool TillRingsUp(QProcess &child) { return TillSays(child, {}, "READY"); }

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

        // Without its payments the receipt is not saved; paid again, it is, once.
        Tap("lblPayment_Kaydet");
        EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE")), c.paid ? 1 : 0);
        if (!c.paid) {
            Tap("lblPayment_Nakit");
            Tap("lblPayment_Kaydet");
        }
        EXPECT_EQ(m_messages.Texts(), QStringList{});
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

RUVO_ENGINE_TEST_SUITE(NoLostSale);
