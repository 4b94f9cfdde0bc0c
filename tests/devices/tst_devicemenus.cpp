/*
 * Works the reports menu and the EFT-POS menu against a simulated fiscal server and checks the
 * command codes sent, the messages shown, the rights asked for and the rows changed. SetUp puts
 * the session into fiscal-server mode with device type 2, starts the simulator and replaces the
 * device ports with functions that record their calls. Use() opens a menu, runs the test's taps in
 * it and tells whether it was still open afterwards. For the X and Z reports a menu that closed
 * itself means success. Code 2 is the printer check that comes ahead of the other commands on
 * device types 2 and 7.
 */
#include <gtest/gtest.h>

#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "DevicePorts.h"
#include "DeviceWorker.h"
#include "FiscalSimFixture.h"
#include "ModalHelpers.h"
#include "SqlHelpers.h"
#include "StoreCreator.h"
#include "UnitCashRegisterReportsMenu.h"
#include "UnitEftPosOperationsMenu.h"
#include "UnitLastZReportPrint.h"
#include "UnitMonthlyZReportFilter.h"
#include "db/Query.h"
#include "printing/PrintRequests.h"

// The reports menu and the EFT-POS operations menu on the fiscal-server
// device, touched as the cashier touches them.

namespace {

// Builds a simulator rule that makes the command with this code fail. The menus join the two error
// fields for the cashier, so "3" and "Kağıt yok" appear as "3 - Kağıt yok".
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
    // An entry that does not exist reads as disabled, so the name passed in must match the label's
    // object name.
    return label && label->isEnabled();
}

bool EntryVisible(QWidget *menu, const char *name)
{
    auto *panel = menu->findChild<QWidget *>(QStringLiteral("pnlMenu_") + QLatin1String(name));
    // isVisible() is false while a parent is hidden, so the menu must be shown before this is
    // asked.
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
        // Tests that change the device type and then tap an entry publish the session again.
        PublishSession();
        SetLocalConnection(&Store());
        Deployment::SetValue(QStringLiteral("FiscalServerReplyTimeout"), QStringLiteral("3000"));
        QString error;
        ASSERT_TRUE(m_sim.Start(FiscalServerLink::ServerName(), error)) << error.toStdString();
        // Records each right asked for and refuses only those a test put into m_denied; the other
        // two arguments play no part.
        CihazPortlari().CheckUserRight = [this](qint16 right, bool, bool) {
            m_rights << right;
            return m_denied.contains(right);
        };
        // The menus draw their keys as the core screens would; nothing to draw here.
        CihazPortlari().ButonlariHazirla.Fill([](QWidget *) {});
        // Takes the place of the till's own report printing, so that a test can read which reports
        // were requested.
        MaliRaporHizmetiniKur([this](const TMaliRaporIstegi &r) {
            m_reports << r;
            return QString();
        });
        ECRUtilityOlustur();
    }
    void TearDown() override
    {
        // The report service and the ports hold lambdas that point at this fixture, so they are
        // replaced before it is destroyed.
        MaliRaporHizmetiniKur({});
        ECRUtilityKaldir();
        CihazPortlari() = TCihazPortlari{};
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
        // -1 means there is no parameter row, which keeps that case apart from a counter of 0.
        return q.IsEmpty() ? -1 : q.FieldByName(QStringLiteral("ZNO")).AsInteger();
    }

    // Opens the menu, runs `use` on it and returns whether it was still open after.
    template <typename Menu> bool Use(void (*open)(), std::function<void(QWidget *)> use)
    {
        // Stays false if the callback ends early, as after the failed assertion below, which
        // leaves only the lambda.
        bool open_after = false;
        // The answer has to be arranged before open() is called, because that call does not return
        // until the menu has closed.
        AnswerModal([&](QWidget *menu) {
            ASSERT_NE(qobject_cast<Menu *>(menu), nullptr);
            use(menu);
            // Read before the exit entry is tapped, so it tells what the action itself did to the
            // menu. A menu still open has to be closed here, or open() would not return.
            open_after = menu->isVisible();
            if (open_after)
                Tap(menu, "lblMenu_Cikis");
        });
        open();
        return open_after;
    }

    void Sql(const QString &sql, const SqlParams &params = {})
    {
        QString error;
        ASSERT_TRUE(Store().Exec(sql, params, &error)) << error.toStdString();
    }
    QStringList Reports() const
    {
        QStringList out;
        // arg() writes the flag as 1 or 0, so a printed Z report reads "ZRaporuYazdir 0 1".
        for (const TMaliRaporIstegi &r : m_reports)
            out << QStringLiteral("%1 %2 %3").arg(r.Rutin).arg(r.iZNo).arg(r.boolYazdir);
        return out;
    }

    // Must stay declared above m_sim, whose initialiser uses this folder's path; members are built
    // in the order of declaration.
    PrivateRuntimeFolder m_runtime;
    QList<TMaliRaporIstegi> m_reports;
    ScriptedMessages m_messages;
    FiscalSim m_sim{m_runtime.Path()};
    // Rights in the order they were asked for, collected over a whole test and not cleared between
    // cases.
    QList<qint16> m_rights;
    QList<qint16> m_denied;
};

TEST_P(DeviceMenus, TheXReportRunsThePrinterCheckAndTheReportThenCloses)
{
    const bool open = Use<TformCashRegisterReportsMenu>(
        &TformCashRegisterReportsMenu::MaliYazarkasaRaporlarMenusu,
        [](QWidget *menu) { Tap(menu, "lblMenu_XRaporu"); });
    EXPECT_FALSE(open);
    // The order is part of the check: printer first, then the X report.
    EXPECT_EQ(m_sim.Codes(), (QList<int>{2, 7}));
    EXPECT_EQ(m_rights, QList<qint16>{124});
    EXPECT_TRUE(m_messages.All().isEmpty());
}

TEST_P(DeviceMenus, AFailedReportLeavesTheMenuOpen)
{
    // A failure at code 2 must keep code 7 from being sent, while a failure at 7 shows that the
    // check had passed. Either way the menu stays open with one message.
    const struct
    {
        const char *name;
        QJsonObject rule;
        QList<int> codes;
        QString notice;
    } cases[] = {
        {"printer check", Failing(2, "3", "Kağıt yok"), {2}, QStringLiteral("3 - Kağıt yok")},
        {"report",
         Failing(7, "8", "Rapor alınamadı"),
         {2, 7},
         QStringLiteral("8 - Rapor alınamadı")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The simulator lives for the whole test, so its record and the messages are cleared for
        // each case.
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
    // 124 guards the X report and 125 the Z report. The refusal must come before the printer
    // check, so not even code 2 is sent.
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
    // The counter starts at 4. The refused Z report leaves it there, and the successful one moves
    // it to 5.
    ASSERT_TRUE(ExecuteSql(QStringLiteral("INSERT INTO BV_GENPARAMS (ZNO) VALUES (4)")));
    m_sim.SetRules({Failing(6, "2", "Z alınamadı")});
    EXPECT_TRUE(Use<TformCashRegisterReportsMenu>(
        &TformCashRegisterReportsMenu::MaliYazarkasaRaporlarMenusu,
        [](QWidget *menu) { Tap(menu, "lblMenu_ZRaporu"); }));
    EXPECT_EQ(ZNo(), 4) << "a failed Z report leaves the counter";
    EXPECT_EQ(m_messages.Texts(), QStringList{QStringLiteral("2 - Z alınamadı")});

    // Without rules the simulator answers every command with success again.
    m_sim.SetRules({});
    EXPECT_FALSE(Use<TformCashRegisterReportsMenu>(
        &TformCashRegisterReportsMenu::MaliYazarkasaRaporlarMenusu,
        [](QWidget *menu) { Tap(menu, "lblMenu_ZRaporu"); }));
    EXPECT_EQ(ZNo(), 5);
    // The record was not cleared between the two attempts, so both pairs of check and report are
    // in it.
    EXPECT_EQ(m_sim.Codes(), (QList<int>{2, 6, 2, 6}));
}

TEST_P(DeviceMenus, TheReportsMenuShowsTheEntriesOfTheMode)
{
    // The two flags are the expected visibility of the control tape entry and the expected state
    // of the bank end-of-day entry.
    const struct
    {
        const char *name;
        std::function<void(SessionValues &)> set;
        bool controlTape;
        bool bankEndOfDay;
    } cases[] = {
        {"fiscal server", [](SessionValues &) {}, true, false},
        {"signed HTTP cash box", [](SessionValues &s) { s.CashBox.EntegratorTipi = tetToken2; },
         true, false},
        {"Webkassa cash box", [](SessionValues &s) { s.CashBox.EntegratorTipi = tetToken3; }, false,
         false},
        {"VUK 507", [](SessionValues &s) { s.Vuk507Modu = true; }, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one session, so both settings go back to the base values before each
        // change; otherwise one case would carry over into the next.
        Session().CashBox.EntegratorTipi = tetToken1;
        Session().Vuk507Modu = false;
        c.set(Session());
        // Built directly and not run as a modal window, since the entries are only looked at. The
        // session must be set by then.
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
    // The delay keeps the answer to code 50 back, so the worker is still busy when the menu has
    // closed and IsRunning() is checked.
    m_sim.SetRules({QJsonObject{{QStringLiteral("code"), 50}, {QStringLiteral("delayMs"), 500}}});
    EXPECT_FALSE(Use<TformEftPosOperationsMenu>(
        &TformEftPosOperationsMenu::IslemlerMenusu,
        [](QWidget *menu) { Tap(menu, "lblMenu_BankaMenusunuAc"); }));
    EXPECT_TRUE(DeviceWorkers::IdThreadEftPosBankaMenusu().IsRunning())
        << "the menu did not wait for the device";
    // Code 50 is sent from the worker, so the worker has to finish before the recorded codes are
    // compared.
    EXPECT_TRUE(DeviceWorkers::IdThreadEftPosBankaMenusu().Wait(5000));
    EXPECT_EQ(m_sim.Codes(), (QList<int>{2, 50}));
}

TEST_P(DeviceMenus, AFailingPrinterCheckStartsNoWorker)
{
    // The printer check runs before the worker is started. When it fails, code 50 is not sent and
    // the menu stays open for another try.
    m_sim.SetRules({Failing(2, "3", "Kağıt yok")});
    EXPECT_TRUE(Use<TformEftPosOperationsMenu>(
        &TformEftPosOperationsMenu::IslemlerMenusu,
        [](QWidget *menu) { Tap(menu, "lblMenu_BankaMenusunuAc"); }));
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
    // The device type alone decides about deleting PLUs, here type 9, and the terminal type about
    // the bank entries, here type 2. Neither setting changes the other's entries.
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
    // The terminal type has to be set, because without it the entry is disabled, and the tap is
    // meant to reach the check of the group.
    Session().BankaTerminali.Tipi = 2;
    Session().AuthGroup = QStringLiteral("A");
    Use<TformEftPosOperationsMenu>(&TformEftPosOperationsMenu::IslemlerMenusu,
                                   [](QWidget *menu) { Tap(menu, "lblMenu_BankaGunsonu"); });
    EXPECT_EQ(m_messages.Texts(), QStringList{QStringLiteral("Bu işlem için yetkili değilsiniz.")});
}

TEST_P(DeviceMenus, TheReportsOfEachDeviceType)
{
    // Types without reports send nothing; type 11 also prints the till's own
    // report of the Z just closed or of the current Z.
    const struct
    {
        int type;
        const char *entry;
        QList<int> codes;
        int zNo;
        QStringList reports;
    } cases[] = {
        {0, "lblMenu_ZRaporu", {}, 4, {}},
        {10, "lblMenu_ZRaporu", {}, 4, {}},
        {12, "lblMenu_XRaporu", {}, 4, {}},
        {11, "lblMenu_ZRaporu", {6}, 5, {QStringLiteral("ZRaporuYazdir 0 1")}},
        {11, "lblMenu_XRaporu", {7}, 4, {QStringLiteral("XRaporuYazdir 0 1")}},
        {7, "lblMenu_ZRaporu", {2, 6}, 5, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.type << " " << c.entry);
        // The table is emptied first so that each case starts with exactly one row and a counter
        // of 4, whatever the case before it did.
        Sql(QStringLiteral("DELETE FROM BV_GENPARAMS"));
        Sql(QStringLiteral("INSERT INTO BV_GENPARAMS (ZNO) VALUES (4)"));
        Session().CASHREGISTERTYPE = c.type;
        // A till's codes are whole numbers: its Z closure stores them so.
        Session().KSCODE = QStringLiteral("1");
        Session().CashierCode = QStringLiteral("1");
        PublishSession();
        m_sim.ClearRecord();
        m_reports.clear();
        const bool open = Use<TformCashRegisterReportsMenu>(
            &TformCashRegisterReportsMenu::MaliYazarkasaRaporlarMenusu,
            [&c](QWidget *menu) { Tap(menu, c.entry); });
        // The menu closes when a report was made and stays open when the device type has none,
        // which here is the same as an empty code list.
        EXPECT_EQ(open, c.codes.isEmpty());
        EXPECT_EQ(m_sim.Codes(), c.codes);
        EXPECT_EQ(ZNo(), c.zNo);
        EXPECT_EQ(Reports(), c.reports);
    }
}

TEST_P(DeviceMenus, TheMonthlyFilterTakesTheDatesOfTheMonthAndRefusesBadOnes)
{
    // The filter treats this date as not entered, which is how a case leaves one of the fields
    // out.
    const QDate none(1900, 1, 1);
    const struct
    {
        QDate first, last;
        QStringList messages;
        bool sent;
    } cases[] = {
        {none, QDate(2026, 3, 31), {QStringLiteral("İlk tarih girilmelidir.")}, false},
        {QDate(2026, 3, 1), none, {QStringLiteral("Son tarih girilmelidir.")}, false},
        {QDate(2026, 3, 10),
         QDate(2026, 3, 9),
         {QStringLiteral("İlk tarih son tarihten küçük veya eşit olmalıdır.")},
         false},
        {QDate(2026, 3, 9), QDate(2026, 3, 9), {}, true},
        {QDate(), QDate(), {}, true}, // as shown: this month
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.first.toString().toStdString());
        m_sim.ClearRecord();
        m_messages.Clear();
        bool closed = false;
        QString shown;
        Use<TformCashRegisterReportsMenu>(
            &TformCashRegisterReportsMenu::MaliYazarkasaRaporlarMenusu, [&](QWidget *menu) {
                // The answer for the filter is arranged from within the menu's own callback,
                // before the tap that opens the filter, because that tap waits for the filter to
                // close.
                AnswerModalOf<TformMonthlyZReportFilter>([&](TformMonthlyZReportFilter *f) {
                    // Read before any date is changed, so all cases expect the same default range.
                    shown = f->dtIlkTarih->date().toString(Qt::ISODate) + QLatin1Char(' ') +
                            f->dtSonTarih->date().toString(Qt::ISODate);
                    // The last case has two invalid dates and skips this step, so it confirms the
                    // range the filter came up with.
                    if (c.first.isValid() || c.last.isValid()) {
                        f->dtIlkTarih->setDate(c.first);
                        f->dtSonTarih->setDate(c.last);
                    }
                    Tap(f, "lblButtons_Tamam");
                    // Accepted dates close the filter. Refused ones leave it open, and it then has
                    // to be cancelled so that the menu's tap can return.
                    closed = !f->isVisible();
                    if (!closed)
                        Tap(f, "lblButtons_Vazgec");
                });
                Tap(menu, "lblMenu_AylikZRaporu");
            });
        EXPECT_EQ(shown, QStringLiteral("2026-03-01 2026-03-31"));
        EXPECT_EQ(m_messages.Texts(), c.messages);
        EXPECT_EQ(closed, c.sent);
        // Code 2 is sent even when the dates are refused, so the printer check comes before the
        // filter. Only an accepted range adds code 27.
        EXPECT_EQ(m_sim.Codes(), c.sent ? (QList<int>{2, 27}) : QList<int>{2});
    }
    // The last request belongs to the case with the default range, so its first day is sent as
    // 20260301, year first and without separators.
    const QString body = m_sim.Requests().last().value(QStringLiteral("text")).toString();
    EXPECT_TRUE(body.contains(QStringLiteral("<BASLANGICTARIHI>20260301</BASLANGICTARIHI>")))
        << body.toStdString();
    // The right is asked for once in each of the five cases, also in those where the dates are
    // refused later.
    EXPECT_EQ(m_rights, QList<qint16>(5, 126));
}

TEST_P(DeviceMenus, TheZCopyNeedsANumberWithSalesOfTheDevice)
{
    // Device Z 7 had a sale; device Z 8 only a cancelled one.
    Sql(QStringLiteral("INSERT INTO BV_STFICHE (LOGICALREF, TYPE_, CANCELLED, NETTOTAL, ZNO, "
                       "ECRZNO) VALUES (1, 0, 0, 10, 3, 7), (2, 0, 1, 10, 3, 8)"));
    // Both receipts have a payment and the same till Z 3, so only the cancelled flag and the
    // device's Z number tell them apart. Typing 7 must therefore be matched against ECRZNO and not
    // ZNO.
    Sql(QStringLiteral("INSERT INTO BV_STPAYMENT (STFICHEREF, TOTAL) VALUES (1, 10), (2, 10)"));
    // Empty input has a message of its own, while text that is not a number gets the same answer
    // as a Z without sales.
    const struct
    {
        const char *typed;
        QString message;
        QList<int> codes;
    } cases[] = {
        {"", QStringLiteral("Z Numarası girilmelidir."), {}},
        {"8", QStringLiteral("Aranan z numarasına ait satış bulunamadı."), {}},
        {"x", QStringLiteral("Aranan z numarasına ait satış bulunamadı."), {}},
        {"7", QString(), {2, 55}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        m_sim.ClearRecord();
        m_messages.Clear();
        // Starts as true so that the check below fails if the callback never runs.
        bool menuOpen = true;
        Use<TformCashRegisterReportsMenu>(
            &TformCashRegisterReportsMenu::MaliYazarkasaRaporlarMenusu, [&](QWidget *menu) {
                AnswerModalOf<TformLastZReportPrint>([&](TformLastZReportPrint *f) {
                    // The group with the last Z reports is not offered in this mode, so the number
                    // has to be typed.
                    EXPECT_FALSE(f->grpSonZRaporlari->isVisible());
                    f->edtZNo->setText(QString::fromLatin1(c.typed));
                    Tap(f, "lblButtons_Tamam");
                    // A refused number leaves the screen open, and cancelling it lets the menu's
                    // tap return.
                    if (f->isVisible())
                        Tap(f, "lblButtons_Vazgec");
                });
                Tap(menu, "lblMenu_ZYenidenYazdir");
                menuOpen = menu->isVisible();
            });
        EXPECT_FALSE(menuOpen) << "the menu closes after the copy screen";
        EXPECT_EQ(m_messages.Texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        // Unlike the monthly report, a refused number sends nothing at all: the printer check
        // comes only after the number has been accepted.
        EXPECT_EQ(m_sim.Codes(), c.codes);
    }
    // Only the last case sends anything, so the last request is the copy itself, carrying the
    // number as typed.
    EXPECT_TRUE(m_sim.Requests()
                    .last()
                    .value(QStringLiteral("text"))
                    .toString()
                    .contains(QStringLiteral("<ZNO>7</ZNO>")));
}

RUVO_ENGINE_TEST_SUITE(DeviceMenus);
