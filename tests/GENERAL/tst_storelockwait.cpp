#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QThread>

#include "StoreLockWait.h"
#include "WaitPanel.h"
#include "db/Database.h"

// A statement that waits for another till's lock on the store file says so on
// the wait panel after a second and gives the panel back as it was.

namespace {

struct PanelLog
{
    QStringList shown;
    int closed = 0;
};

PanelLog &Log()
{
    static PanelLog log;
    return log;
}

} // namespace

TEST(StoreLockWait, ALongWaitIsShownAndThePanelBeforeComesBack)
{
    QTemporaryDir dir;
    ConnectionSettings cs;
    cs.server = QStringLiteral("sqlite:Store.db");
    cs.baseFolder = dir.path();
    cs.createMissingFile = true;
    cs.busyWaitMilliseconds = 8000;
    QString error;
    auto till = Database::Connect(cs, error);
    ASSERT_TRUE(till) << error.toStdString();
    ASSERT_TRUE(till->Exec(QStringLiteral("CREATE TABLE T (A INTEGER)")));
    const TBeklemePaneliServisi before = BeklemePaneliServisiniKur(
        {[](const QString &text, bool) { Log().shown << text; }, [] { ++Log().closed; }});
    KilitBeklemesiniKur();

    const QString saving = QStringLiteral("Belge kaydediliyor. Lütfen bekleyin...");
    struct Case
    {
        int holdMs;
        bool panelBefore;
        QStringList shown;
        int closed;
    };
    const Case cases[] = {
        {100, true, {saving}, 0},                               // a short wait passes unseen
        {1800, true, {saving, KilitBeklemeMetni(), saving}, 0}, // the saving panel comes back
        {1800, false, {KilitBeklemeMetni()}, 1},                // the panel goes again
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.holdMs);
        Log() = {};
        if (c.panelBefore)
            BeklemePaneliBuyukGoster(saving);
        // Another till writes and holds the file meanwhile.
        std::atomic<bool> holding{false};
        std::thread other([&] {
            QString e;
            auto db = Database::Connect(cs, e);
            if (db && db->BeginTransaction() &&
                db->Exec(QStringLiteral("INSERT INTO T VALUES (1)"))) {
                holding = true;
                QThread::msleep(ulong(c.holdMs));
                db->Commit();
            }
            holding = true;
        });
        while (!holding)
            QThread::msleep(2);
        EXPECT_TRUE(till->Exec(QStringLiteral("INSERT INTO T VALUES (2)"), {}, &error))
            << error.toStdString();
        other.join();
        EXPECT_EQ(Log().shown, c.shown);
        EXPECT_EQ(Log().closed, c.closed);
        QString text;
        EXPECT_EQ(BeklemePaneliAcikMi(&text), c.panelBefore);
        if (c.panelBefore) {
            EXPECT_EQ(text, saving);
        }
        BeklemePaneliKapat();
    }
    Database::SetBusyWaitHook(nullptr);
    BeklemePaneliServisiniKur(before);
}
