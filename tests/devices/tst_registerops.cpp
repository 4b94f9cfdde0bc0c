/*
 * Runs the cash register operations against a simulated device and checks the request codes,
 * bodies and messages that result. A test sets the device type, calls TECRUtility directly or
 * starts a DeviceWorker, and then reads what m_sim recorded. A direct call is done when it
 * returns, but a worker must be waited for before the record is read or the type changes. The last
 * two tests delay the replies, which leaves time to observe the busy flag and the wait panel
 * during a request.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include "DeviceWorker.h"
#include "FiscalSimFixture.h"
#include "RegisterWorkers.h"
#include "UnitWaitPanel.h"

// The register operations: which code each sends for which device type, the
// bodies, the workers of the EFT-POS menu and their flags, and a UI thread
// that keeps painting while the device works.

namespace {

// Builds a simulator rule that answers the given request code with an error. The operations report
// it as "kod - mesaj", for example "5 - Yazıcı hazır değil".
QJsonObject Failing(int code, const char *kod, const char *mesaj)
{
    return {{QStringLiteral("code"), code},
            {QStringLiteral("ISLEMDURUMU"), QStringLiteral("1")},
            {QStringLiteral("HATAKODU"), QString::fromUtf8(kod)},
            {QStringLiteral("HATAMESAJI"), QString::fromUtf8(mesaj)}};
}

// Polls about every 10 ms and returns false once ms has passed. The condition is tested before the
// clock, so one that already holds succeeds at once.
bool WaitUntil(const std::function<bool()> &condition, int ms = 10000)
{
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > ms)
            return false;
        // qWait() runs the event loop, so timers and queued calls of this thread go on during the
        // wait; a plain sleep would hold them up.
        QTest::qWait(10);
    }
    return true;
}

} // namespace

class RegisterOperations : public FiscalServerTest
{
protected:
    // The new type is published right after it is set, so call this before the operation under
    // test and not while a worker runs.
    void SetType(int type)
    {
        Session().CASHREGISTERTYPE = type;
        PublishSession();
    }
};

TEST_F(RegisterOperations, EachOperationSendsItsCodeForItsDeviceTypes)
{
    const struct
    {
        const char *name;
        int type;
        std::function<void(TECRUtility &)> run;
        // The codes in the order sent. The two copies expect 2 first because they check the
        // printer before asking for the copy; an empty list means the type sends nothing, as with
        // the drawer on types 1 and 8.
        QList<int> codes;
    } cases[] = {
        {"printer check", 2, [](TECRUtility &u) { EXPECT_TRUE(u.PrinterKontrol()); }, {2}},
        {"printer check of an EFT-POS-only device",
         11,
         [](TECRUtility &u) { EXPECT_TRUE(u.PrinterKontrol()); },
         {}},
        {"X report", 3, [](TECRUtility &u) { EXPECT_TRUE(u.XRaporuAl()); }, {7}},
        {"Z report", 3, [](TECRUtility &u) { EXPECT_TRUE(u.ZRaporuAl()); }, {6}},
        {"Z copy",
         5,
         [](TECRUtility &u) { u.MaliYazarkasaZRaporuYenidenYazdir(QStringLiteral("3")); },
         {2, 55}},
        {"receipt copy",
         9,
         [](TECRUtility &u) {
             u.fnMaliYazarkasaFisiYenidenYazdir(QStringLiteral("3"), QStringLiteral("17"));
         },
         {2, 23}},
        {"drawer of type 7", 7, [](TECRUtility &u) { u.MaliYazarkasaCekmeceAc(); }, {26}},
        {"no drawer for type 1", 1, [](TECRUtility &u) { u.MaliYazarkasaCekmeceAc(); }, {}},
        {"no drawer for type 8", 8, [](TECRUtility &u) { u.MaliYazarkasaCekmeceAc(); }, {}},
        {"bank menu", 2, [](TECRUtility &u) { u.BankaMenusunuAc(); }, {50}},
        {"PLU deletion", 9, [](TECRUtility &u) { u.PluBilgileriniSil(); }, {53}},
        {"leaving sales mode", 7, [](TECRUtility &u) { u.SatisModundanCik(); }, {51}},
        {"cancel", 4, [](TECRUtility &u) { EXPECT_TRUE(u.FisiIptalEt()); }, {4}},
        {"completion", 3, [](TECRUtility &u) { u.IngenicoYarimKalanFisiTamamla(); }, {57}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the codes of earlier cases would still be in the record and the exact
        // comparison would fail.
        m_sim.ClearRecord();
        SetType(c.type);
        c.run(*m_utility);
        EXPECT_EQ(m_sim.Codes(), c.codes);
        // Messages are not cleared between cases, so one unexpected message also fails the cases
        // after it.
        EXPECT_TRUE(m_messages.All().isEmpty());
    }
}

TEST_F(RegisterOperations, TheBodiesCarryTheirValues)
{
    SetType(3);
    m_utility->AylikZRaporuAl(QDate(2026, 3, 1), QDate(2026, 3, 31));
    // The comparison runs to the last character: this body and the completion end with a blank
    // after the closing tag, while the receipt copy does not. The dates are sent as year, month
    // and day without separators, with zeros filled in.
    EXPECT_TRUE(m_sim.LastText().endsWith(
        QStringLiteral("</PARAM><FIS><BASLIK><BASLANGICTARIHI>20260301</BASLANGICTARIHI>"
                       "<BITISTARIHI>20260331</BITISTARIHI></BASLIK></FIS></NewDataSet> ")))
        << m_sim.LastText().toStdString();

    m_utility->fnMaliYazarkasaFisiYenidenYazdir(QStringLiteral("3"), QStringLiteral("17"));
    // The copy sends a printer check first, so the last text is that of the copy itself.
    EXPECT_TRUE(m_sim.LastText().endsWith(QStringLiteral(
        "</PARAM><FIS><BASLIK><ZNO>3</ZNO><FISNO>17</FISNO></BASLIK></FIS></NewDataSet>")));
    EXPECT_TRUE(WorkingFile("ECRSonFisiYazdir.xml").contains("<FISNO>17</FISNO>"));

    m_utility->IngenicoYarimKalanFisiTamamla();
    EXPECT_TRUE(m_sim.LastText().contains(QStringLiteral("<EFTPOSTIPI>1</EFTPOSTIPI> ")))
        << "the completion is an Ingenico request whatever the device type";
    EXPECT_TRUE(m_sim.LastText().endsWith(QStringLiteral("</PARAM></NewDataSet> ")));
}

TEST_F(RegisterOperations, ACopyWithAFailingPrinterCheckSendsNoCopy)
{
    SetType(5);
    m_sim.SetRules({Failing(2, "5", "Yazıcı hazır değil")});
    m_utility->MaliYazarkasaZRaporuYenidenYazdir(QStringLiteral("8"));
    // The failed check ends the operation: code 55 never follows code 2.
    EXPECT_EQ(m_sim.Codes(), QList<int>{2});
    EXPECT_EQ(m_messages.Texts(), QStringList{QStringLiteral("5 - Yazıcı hazır değil")});
    EXPECT_TRUE(WorkingFile("ECRSonZYazdir.xml").contains("<ZNO>8</ZNO>"))
        << "the request file is written all the same";

    // The new rule fails only the copy, so the printer check now passes and the message comes from
    // the second request.
    m_sim.SetRules({Failing(55, "9", "Z bulunamadı")});
    // Texts() is compared as a whole list, so the message of the first part has to go.
    m_messages.Clear();
    m_utility->MaliYazarkasaZRaporuYenidenYazdir(QStringLiteral("8"));
    EXPECT_EQ(m_messages.Texts(), QStringList{QStringLiteral("9 - Z bulunamadı")});
}

TEST_F(RegisterOperations, TheMenuWorkersRunOnlyForTheirDeviceTypes)
{
    const struct
    {
        const char *name;
        int type;
        bool (*start)();
        // A reference, so that the wait below polls the running worker itself.
        DeviceWorker &worker;
        QList<int> codes;
    } cases[] = {
        {"leave sales mode, type 7",
         7,
         &EftPosSatisModundanCikBaslat,
         DeviceWorkers::IdThreadEftPosSatisModundanCik(),
         {51}},
        {"leave sales mode, type 4",
         4,
         &EftPosSatisModundanCikBaslat,
         DeviceWorkers::IdThreadEftPosSatisModundanCik(),
         {51}},
        {"leave sales mode, type 2",
         2,
         &EftPosSatisModundanCikBaslat,
         DeviceWorkers::IdThreadEftPosSatisModundanCik(),
         {}},
        {"PLU, type 9", 9, &EftPosPluSilBaslat, DeviceWorkers::IdThreadEftPosPluSil(), {53}},
        {"PLU, type 8", 8, &EftPosPluSilBaslat, DeviceWorkers::IdThreadEftPosPluSil(), {}},
        {"bank menu, type 2",
         2,
         &EftPosBankaMenusuBaslat,
         DeviceWorkers::IdThreadEftPosBankaMenusu(),
         {50}},
        {"bank menu, type 3",
         3,
         &EftPosBankaMenusuBaslat,
         DeviceWorkers::IdThreadEftPosBankaMenusu(),
         {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_sim.ClearRecord();
        SetType(c.type);
        // Starting succeeds for an unsuitable type too; the worker then ends without sending a
        // request, as the empty lists show.
        ASSERT_TRUE(c.start());
        // The request goes out from the worker's thread. Reading the codes earlier could miss it,
        // and the next case would change the type under a running worker.
        ASSERT_TRUE(WaitUntil([&] { return !c.worker.IsRunning(); }));
        EXPECT_EQ(m_sim.Codes(), c.codes);
    }
    EXPECT_EQ(DeviceWorkers::IdThreadEftPosBankaMenusu().ThreadName(),
              QStringLiteral("EftPosBankaMenusu"));
}

TEST_F(RegisterOperations, TheBankMenuFlagIsSetOnlyWhileItsRequestRuns)
{
    // The delay of 1200 ms keeps the request open long enough to see the flag set and to try a
    // second start.
    m_sim.SetRules({QJsonObject{{QStringLiteral("code"), 50}, {QStringLiteral("delayMs"), 1200}}});
    ASSERT_FALSE(m_utility->pbl_boolBankaMenusuAcik);
    ASSERT_TRUE(EftPosBankaMenusuBaslat());
    EXPECT_TRUE(WaitUntil([&] { return m_utility->pbl_boolBankaMenusuAcik.load(); }));
    EXPECT_FALSE(EftPosBankaMenusuBaslat()) << "one run at a time";
    EXPECT_TRUE(WaitUntil([&] { return !DeviceWorkers::IdThreadEftPosBankaMenusu().IsRunning(); }));
    EXPECT_FALSE(m_utility->pbl_boolBankaMenusuAcik);
    // A single code shows that the refused start was dropped and not queued.
    EXPECT_EQ(m_sim.Codes(), QList<int>{50});
    EXPECT_TRUE(EftPosBankaMenusuBaslat()) << "the stopped component runs again";
    // Lets the second run finish, so that no worker is still busy when the fixture is torn down.
    EXPECT_TRUE(WaitUntil([&] { return !DeviceWorkers::IdThreadEftPosBankaMenusu().IsRunning(); }));
}

TEST_F(RegisterOperations, TheUiThreadPaintsAndWaitsItsTurn)
{
    m_sim.SetRules({QJsonObject{{QStringLiteral("code"), 50}, {QStringLiteral("delayMs"), 900}},
                    QJsonObject{{QStringLiteral("code"), 7}, {QStringLiteral("delayMs"), 600}}});
    int ticks = 0;
    bool panelSeen = false;
    QTimer ticker;
    // Ticks are counted only while this thread handles events, so they show whether XRaporuAl()
    // keeps the event loop going. The panel is looked for here because the test itself is held
    // inside that call.
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        ++ticks;
        panelSeen = panelSeen || AcikBeklemePaneli() != nullptr;
    });
    ticker.start(20);
    ASSERT_TRUE(EftPosBankaMenusuBaslat());
    // Waiting for the flag makes sure the bank menu request is under way first; otherwise the X
    // report could overtake it.
    ASSERT_TRUE(WaitUntil([&] { return m_utility->pbl_boolBankaMenusuAcik.load(); }));
    QElapsedTimer t;
    t.start();
    EXPECT_TRUE(m_utility->XRaporuAl()); // on the UI thread, behind the bank menu request
    // The X report's own delay is 600 ms, so reaching 1000 ms means it also waited for part of the
    // menu's 900 ms.
    EXPECT_GE(t.elapsed(), 1000);
    // At 20 ms a tick, one second allows about 50 ticks; asking for more than 25 leaves room for a
    // slow machine.
    EXPECT_GT(ticks, 25) << "timers and painting went on";
    EXPECT_TRUE(panelSeen);
    EXPECT_EQ(AcikBeklemePaneli(), nullptr) << "the panel is closed afterwards";
    const QList<QJsonObject> r = m_sim.Requests();
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0].value(QStringLiteral("code")).toInt(), 50);
    EXPECT_EQ(r[1].value(QStringLiteral("code")).toInt(), 7);
    const QDateTime first =
        QDateTime::fromString(r[0].value(QStringLiteral("time")).toString(), Qt::ISODateWithMs);
    const QDateTime second =
        QDateTime::fromString(r[1].value(QStringLiteral("time")).toString(), Qt::ISODateWithMs);
    // The menu's reply takes 900 ms, so a gap of at least 800 ms, with some tolerance, means the
    // requests did not overlap.
    EXPECT_GE(first.msecsTo(second), 800) << "the X report was sent after the bank menu's reply";
}
