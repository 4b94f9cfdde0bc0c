#include <gtest/gtest.h>

#include <QLabel>

#include "DeviceMenuServices.h"
#include "DeviceWorker.h"
#include "FiscalSimFixture.h"
#include "ModalHelpers.h"
#include "SqlHelpers.h"
#include "StoreCreator.h"
#include "UnitCashRegisterReportsMenu.h"
#include "UnitEftPosOperationsMenu.h"
#include "db/Query.h"

// The reports menu and the EFT-POS operations menu on the fiscal-server
// device, touched as the cashier touches them.

namespace {

QJsonObject Failing(int code, const char *kod, const char *mesaj)
{
    return {{QStringLiteral("code"), code},
            {QStringLiteral("ISLEMDURUMU"), QStringLiteral("1")},
            {QStringLiteral("HATAKODU"), QString::fromUtf8(kod)},
            {QStringLiteral("HATAMESAJI"), QString::fromUtf8(mesaj)}};
}

bool EntryEnabled(QWidget *menu, const char *name)
{
    auto *label = menu->findChild<QLabel *>(QStringLiteral("lblMenu_") + QLatin1String(name));
    return label && label->isEnabled();
}

bool EntryVisible(QWidget *menu, const char *name)
{
    auto *panel = menu->findChild<QWidget *>(QStringLiteral("pnlMenu_") + QLatin1String(name));
    return panel && panel->isVisible();
}

} // namespace

class DeviceMenus : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        Session() = SessionValues{};
        Session().MaliSunucuModu = true;
        Session().CASHREGISTERTYPE = 2;
        Session().LogFolder = m_folder.File(QStringLiteral("Log/"));
        PublishSession();
        SetLocalConnection(&Store());
        Deployment::SetValue(QStringLiteral("FiscalServerReplyTimeout"), QStringLiteral("3000"));
        QString error;
        ASSERT_TRUE(m_sim.Start(FiscalServerLink::ServerName(), error)) << error.toStdString();
        CihazMenuServisleri().CheckUserRight = [this](qint16 right, bool, bool) {
            m_rights << right;
            return m_denied.contains(right);
        };
        ECRUtilityOlustur();
    }
    void TearDown() override
    {
        ECRUtilityKaldir();
        CihazMenuServisleri() = TCihazMenuServisleri{};
        m_sim.Stop();
        SetLocalConnection(nullptr);
        Session() = SessionValues{};
        PublishSession();
        EngineTest::TearDown();
    }

    int ZNo()
    {
        Query q(Store());
        q.OpenSql(QStringLiteral("SELECT ZNO FROM BV_GENPARAMS"));
        return q.IsEmpty() ? -1 : q.FieldByName(QStringLiteral("ZNO")).AsInteger();
    }

    // Opens the menu, runs `use` on it and returns whether it was still open after.
    template <typename Menu>
    bool Use(void (*open)(), std::function<void(QWidget *)> use)
    {
        bool open_after = false;
        AnswerModal([&](QWidget *menu) {
            ASSERT_NE(qobject_cast<Menu *>(menu), nullptr);
            use(menu);
            open_after = menu->isVisible();
            if (open_after)
                Tap(menu, "lblMenu_Cikis");
        });
        open();
        return open_after;
    }

    PrivateRuntimeFolder m_runtime;
    ScriptedMessages m_messages;
    FiscalSim m_sim{m_runtime.Path()};
    QList<qint16> m_rights;
    QList<qint16> m_denied;
};

TEST_P(DeviceMenus, TheXReportRunsThePrinterCheckAndTheReportThenCloses)
{
    const bool open = Use<TformCashRegisterReportsMenu>(
        &TformCashRegisterReportsMenu::MaliYazarkasaRaporlarMenusu,
        [](QWidget *menu) { Tap(menu, "lblMenu_XRaporu"); });
    EXPECT_FALSE(open);
    EXPECT_EQ(m_sim.Codes(), (QList<int>{2, 7}));
    EXPECT_EQ(m_rights, QList<qint16>{124});
    EXPECT_TRUE(m_messages.All().isEmpty());
}

TEST_P(DeviceMenus, AFailedReportLeavesTheMenuOpen)
{
    const struct
    {
        const char *name;
        QJsonObject rule;
        QList<int> codes;
        QString notice;
    } cases[] = {
        {"printer check", Failing(2, "3", "Kağıt yok"), {2}, QStringLiteral("3 - Kağıt yok")},
        {"report", Failing(7, "8", "Rapor alınamadı"), {2, 7}, QStringLiteral("8 - Rapor alınamadı")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_sim.ClearRecord();
        m_sim.SetRules({c.rule});
        m_messages.Clear();
        EXPECT_TRUE(Use<TformCashRegisterReportsMenu>(
            &TformCashRegisterReportsMenu::MaliYazarkasaRaporlarMenusu,
            [](QWidget *menu) { Tap(menu, "lblMenu_XRaporu"); }));
        EXPECT_EQ(m_sim.Codes(), c.codes);
        EXPECT_EQ(m_messages.Texts(), QStringList{c.notice});
    }
}

TEST_P(DeviceMenus, ADeniedRightSendsNothing)
{
    m_denied = {124, 125};
    for (const char *entry : {"lblMenu_XRaporu", "lblMenu_ZRaporu"}) {
        EXPECT_TRUE(Use<TformCashRegisterReportsMenu>(
            &TformCashRegisterReportsMenu::MaliYazarkasaRaporlarMenusu,
            [entry](QWidget *menu) { Tap(menu, entry); }))
            << entry;
    }
    EXPECT_TRUE(m_sim.Codes().isEmpty());
}

TEST_P(DeviceMenus, ASuccessfulZReportAdvancesTheZCounterOnce)
{
    ASSERT_TRUE(ExecuteSql(QStringLiteral("INSERT INTO BV_GENPARAMS (ZNO) VALUES (4)")));
    m_sim.SetRules({Failing(6, "2", "Z alınamadı")});
    EXPECT_TRUE(Use<TformCashRegisterReportsMenu>(
        &TformCashRegisterReportsMenu::MaliYazarkasaRaporlarMenusu,
        [](QWidget *menu) { Tap(menu, "lblMenu_ZRaporu"); }));
    EXPECT_EQ(ZNo(), 4) << "a failed Z report leaves the counter";
    EXPECT_EQ(m_messages.Texts(), QStringList{QStringLiteral("2 - Z alınamadı")});

    m_sim.SetRules({});
    EXPECT_FALSE(Use<TformCashRegisterReportsMenu>(
        &TformCashRegisterReportsMenu::MaliYazarkasaRaporlarMenusu,
        [](QWidget *menu) { Tap(menu, "lblMenu_ZRaporu"); }));
    EXPECT_EQ(ZNo(), 5);
    EXPECT_EQ(m_sim.Codes(), (QList<int>{2, 6, 2, 6}));
}

TEST_P(DeviceMenus, TheReportsMenuShowsTheEntriesOfTheMode)
{
    const struct
    {
        const char *name;
        std::function<void(SessionValues &)> set;
        bool controlTape;
        bool bankEndOfDay;
    } cases[] = {
        {"fiscal server", [](SessionValues &) {}, true, false},
        {"signed HTTP cash box", [](SessionValues &s) { s.CashBox.EntegratorTipi = tetToken2; }, true, false},
        {"Webkassa cash box", [](SessionValues &s) { s.CashBox.EntegratorTipi = tetToken3; }, false, false},
        {"VUK 507", [](SessionValues &s) { s.Vuk507Modu = true; }, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Session().CashBox.EntegratorTipi = tetToken1;
        Session().Vuk507Modu = false;
        c.set(Session());
        TformCashRegisterReportsMenu menu;
        menu.show();
        EXPECT_EQ(EntryVisible(&menu, "KontrolBandi"), c.controlTape);
        EXPECT_EQ(EntryEnabled(&menu, "BankaGunsonu"), c.bankEndOfDay);
        EXPECT_TRUE(EntryEnabled(&menu, "XRaporu"));
        EXPECT_EQ(menu.windowTitle(), QStringLiteral("Raporlar"));
    }
}

TEST_P(DeviceMenus, TheBankMenuStartsItsWorkerAndTheMenuClosesAtOnce)
{
    m_sim.SetRules({QJsonObject{{QStringLiteral("code"), 50}, {QStringLiteral("delayMs"), 500}}});
    EXPECT_FALSE(Use<TformEftPosOperationsMenu>(&TformEftPosOperationsMenu::IslemlerMenusu,
                                                [](QWidget *menu) {
                                                    Tap(menu, "lblMenu_BankaMenusunuAc");
                                                }));
    EXPECT_TRUE(DeviceWorkers::IdThreadEftPosBankaMenusu().IsRunning())
        << "the menu did not wait for the device";
    EXPECT_TRUE(DeviceWorkers::IdThreadEftPosBankaMenusu().Wait(5000));
    EXPECT_EQ(m_sim.Codes(), (QList<int>{2, 50}));
}

TEST_P(DeviceMenus, AFailingPrinterCheckStartsNoWorker)
{
    m_sim.SetRules({Failing(2, "3", "Kağıt yok")});
    EXPECT_TRUE(Use<TformEftPosOperationsMenu>(&TformEftPosOperationsMenu::IslemlerMenusu,
                                               [](QWidget *menu) {
                                                   Tap(menu, "lblMenu_BankaMenusunuAc");
                                               }));
    EXPECT_EQ(m_messages.Texts(), QStringList{QStringLiteral("3 - Kağıt yok")});
    EXPECT_FALSE(DeviceWorkers::IdThreadEftPosBankaMenusu().IsRunning());
    EXPECT_EQ(m_sim.Codes(), QList<int>{2});
}

TEST_P(DeviceMenus, TheEftPosEntriesFollowTheDeviceAndTheTerminal)
{
    const struct
    {
        int type;
        int terminal;
        bool plu;
        bool bank;
    } cases[] = {{9, 0, true, false}, {2, 0, false, false}, {2, 2, false, true}};
    for (const auto &c : cases) {
        Session().CASHREGISTERTYPE = c.type;
        Session().BankaTerminali.Tipi = c.terminal;
        TformEftPosOperationsMenu menu;
        menu.show();
        EXPECT_EQ(EntryEnabled(&menu, "PluBilgileriniSil"), c.plu) << c.type;
        EXPECT_EQ(EntryEnabled(&menu, "BankaGunsonu"), c.bank) << c.terminal;
        EXPECT_EQ(EntryEnabled(&menu, "BankaGunsonuYazdir"), c.bank) << c.terminal;
    }
    // With a device type that has none of the three operations, nothing is sent.
    Session().CASHREGISTERTYPE = 3;
    PublishSession();
    for (const char *entry :
         {"lblMenu_BankaMenusunuAc", "lblMenu_SatisModundanCik", "lblMenu_PluBilgileriniSil"})
        EXPECT_TRUE(Use<TformEftPosOperationsMenu>(&TformEftPosOperationsMenu::IslemlerMenusu,
                                                   [entry](QWidget *menu) { Tap(menu, entry); }))
            << entry;
    EXPECT_TRUE(m_sim.Codes().isEmpty());
}

TEST_P(DeviceMenus, TheBankEndOfDayNeedsTheAuthorityGroup)
{
    Session().BankaTerminali.Tipi = 2;
    Session().AuthGroup = QStringLiteral("A");
    Use<TformEftPosOperationsMenu>(&TformEftPosOperationsMenu::IslemlerMenusu,
                                   [](QWidget *menu) { Tap(menu, "lblMenu_BankaGunsonu"); });
    EXPECT_EQ(m_messages.Texts(), QStringList{QStringLiteral("Bu işlem için yetkili değilsiniz.")});
}

RUVO_ENGINE_TEST_SUITE(DeviceMenus);
