#include <gtest/gtest.h>

#include <QCoreApplication>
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
    bool TillRingsUp(QProcess &child)
    {
        const ConnectionSettings &db = Store().Settings();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("RUVO_CHILD_PASSWORD"), db.password);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QDir(QCoreApplication::applicationDirPath())
                        .absoluteFilePath(QStringLiteral("sale_child")),
                    {m_folder.Path(), db.server, db.database, db.user, db.baseFolder});
        if (!child.waitForStarted())
            return false;
        QByteArray out;
        while (!out.contains("READY") && child.state() == QProcess::Running) {
            child.waitForReadyRead(1000);
            out += child.readAllStandardOutput();
        }
        return out.contains("READY");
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

RUVO_ENGINE_TEST_SUITE(NoLostSale);
