/*
 * Drives the main menu form on a demo store with simulated mouse clicks and checks which service
 * opens, which messages appear and what the session holds. The fixture replaces the menu services
 * with recorders that append to a call list, so a click leaves a trace instead of opening a
 * screen. The session, the local connection, the loaded rights and the service table are shared
 * between tests, so SetUp fills them and TearDown puts them back. The form tests set the session
 * first, then log in if rights matter, then show the form, and press an entry last. The cash box
 * test at the end works without a form and calls the settings check directly.
 */
#include <gtest/gtest.h>

#include <functional>

#include <QFrame>
#include <QLabel>
#include <QTest>

#include "DemoStoreFixture.h"
#include "CashBoxSettingsCheck.h"
#include "Connections.h"
#include "DemoStore.h"
#include "ECRUtility.h"
#include "Logs.h"
#include "ScriptedMessages.h"
#include "Session.h"
#include "TestFixtures.h"
#include "UnitMain.h"
#include "UserRights.h"

namespace {

// Compared as whole text with the recorded messages, so a change of the wording shown to the
// cashier has to be made here too.
const QString kDenied = QStringLiteral("Bu işlem için yetkili değilsiniz.");
const QString kNoDeviceKind =
    QStringLiteral("Mali yazarkasa parametrelerinden yazarkasa tipi seçilmelidir.");

// Every value a sale needs, set.
void SaleParameters(SessionValues &s)
{
    s.FIRMNR = 1;
    s.PERIODNR = 1;
    // Zero is a given value for branch, factory, department and warehouse; the sale check refuses
    // -1 there, while it refuses a firm number of 0.
    s.BRANCH = 0;
    s.FACTORY = 0;
    s.DEPARTMENT = 0;
    s.WHOUSE = 0;
    s.DEFAULTBNACCREF = 5;
    s.DEFAULTFINKSREF = 6;
    s.DEFAULTCLREF = 7;
    s.KSCODE = QStringLiteral("01");
    s.TERMINALNAME = QStringLiteral("TILL1");
    s.WEBSERVICEADDR = QStringLiteral("http://127.0.0.1:1/Service.asmx");
    s.ErpSql = {"erp", "LOGO", "sa", "pwd"};
    s.MerkezSql = {"ho", "HEAD", "sa", "pwd"};
}

class MainMenu : public EngineTest
{
protected:
    // The base class goes first because Store() belongs to it. The session is emptied before it is
    // filled, so nothing from an earlier test remains. A failed assertion here skips the test
    // body, but TearDown still runs.
    void SetUp() override
    {
        EngineTest::SetUp();
        Session() = SessionValues{};
        SaleParameters(Session());
        ASSERT_TRUE(TillUsesDemoStore(Store()));

        // The table is changed in place through the reference. The lambdas hold this fixture, so
        // they must be gone from the table before the fixture is destroyed; TearDown sees to that.
        TformMain::AnaMenuServisleri &s = TformMain::MenuServisleri();
        // Writes its three numbers into the entry, so a sale reads "IslemEkraniAc 0 10001 0".
        // Unlike the recorders below it leaves m_panelHidden untouched.
        s.IslemEkraniAc = [this](int before, int code, int after) {
            m_calls << QStringLiteral("IslemEkraniAc %1 %2 %3").arg(before).arg(code).arg(after);
            return 1;
        };
        // Builds one recorder per service name. The panel is looked at during the call, because it
        // is visible again by the time the click returns. Only the pointer to the name is kept,
        // which is enough for string literals.
        const auto record = [this](const char *name) {
            return [this, name] {
                m_calls << QString::fromLatin1(name);
                m_panelHidden = m_form && !m_form->Panel2->isVisible();
            };
        };
        s.TaksitIslemleri = record("TaksitIslemleri");
        s.IslemlerMenusu = record("IslemlerMenusu");
        s.FisIslemlerMenusu = record("FisIslemlerMenusu");
        s.RaporlarMenusu = record("RaporlarMenusu");
        s.MaliYazarkasaRaporlarMenusu = record("MaliYazarkasaRaporlarMenusu");
        s.EftPosIslemlerMenusu = record("EftPosIslemlerMenusu");
        s.OnayBekleyenBelgeler = record("OnayBekleyenBelgeler");
    }
    // The form goes first, while the services and the connection are still in place. Everything
    // that needs the store comes before the base class is torn down.
    void TearDown() override
    {
        m_form.reset();
        TformMain::VarsayilanMenuServisleriniKur();
        ECRUtilityKaldir();
        // Reloads the rights under a code that no test logs in with, so the next test does not
        // start with the rights of the last cashier.
        Session().CashierCode = QStringLiteral("nobody");
        YetkileriYukle(&Store());
        SetLocalConnection(nullptr);
        SetLocalConnectionSettings({});
        Session() = SessionValues{};
        // The snapshot is published separately from the session, so the emptied session has to be
        // published as well.
        PublishSession();
        EngineTest::TearDown();
    }

    // The demo store's cashier "0001" or supervisor "9999", or a cashier
    // without any rights row.
    void LogIn(const char *code)
    {
        Session().CashierCode = QString::fromLatin1(code);
        Session().AuthGroup =
            QString::fromLatin1(code) == QLatin1String("9999") ? QStringLiteral("Z") : QString();
        // Takes only the store as argument, so the cashier must already be in the session.
        YetkileriYukle(&Store());
    }

    // Session values and rights must be set before this call, since the tests expect the form to
    // reflect them. When called again in a loop, the new form is built before the assignment
    // destroys the old one. The form has to be shown, because a child widget of a hidden window
    // never counts as visible.
    TformMain &Show()
    {
        m_form = std::make_unique<TformMain>();
        m_form->show();
        return *m_form;
    }

    // Finds the label by its object name, "lblMenu_" plus the entry. A missing label ends only
    // this helper: the failure is recorded and the caller goes on.
    void Press(const char *entry)
    {
        auto *label =
            m_form->findChild<QLabel *>(QStringLiteral("lblMenu_") + QString::fromLatin1(entry));
        ASSERT_NE(label, nullptr) << entry;
        QTest::mouseClick(label, Qt::LeftButton);
    }

    // An entry consists of a label and an icon that must be switched together. A difference is
    // recorded as a failure, and the label's state is the answer. Both widgets must exist under
    // the given name.
    bool Enabled(const char *entry)
    {
        const QString name = QString::fromLatin1(entry);
        const bool label =
            m_form->findChild<QWidget *>(QStringLiteral("lblMenu_") + name)->isEnabled();
        EXPECT_EQ(m_form->findChild<QWidget *>(QStringLiteral("imgMenu_") + name)->isEnabled(),
                  label);
        return label;
    }

    ScriptedMessages m_messages;
    std::unique_ptr<TformMain> m_form;
    // Service calls in the order they came; loops clear it before each click.
    QStringList m_calls;
    // Written only by the sub-menu recorders, so it must be set back to false before each click
    // that is checked.
    bool m_panelHidden = false;
};

} // namespace

// The payment fields start at 20, 2 and 3, so the 0, 1 and 1 expected below can only come from
// building the form. LOCALCURRTYPE is left unset here and takes the 160 of the local currency; the
// next test shows that a value already set is kept.
TEST_P(MainMenu, CreationKeepsTheCurrenciesOfTheList)
{
    Session().OdemeDovizTipi = 20;
    Session().OdemeGENEXCTYPE = 2;
    Session().OdemeLINEEXCTYPE = 3;
    TformMain form;
    const SessionValues &s = Session();
    EXPECT_EQ(s.YerelParaBirimiTipi, 160);
    EXPECT_EQ(s.YerelParaBirimiKodu, QStringLiteral("TRY"));
    EXPECT_EQ(s.YerelParaBirimiAdi, QStringLiteral("Türk Lirası"));
    EXPECT_EQ(s.YerelParaBirimiAltBirimAdi, QStringLiteral("Kuruş"));
    EXPECT_EQ(s.YerelParaBirimiSembolu, QStringLiteral("₺"));
    EXPECT_EQ(s.RaporDovizTipi, 160);
    EXPECT_EQ(s.RaporDovizKodu, QStringLiteral("TRY"));
    EXPECT_EQ(s.LOCALCURRTYPE, 160);
    EXPECT_EQ(s.OdemeDovizTipi, 0);
    EXPECT_EQ(s.OdemeGENEXCTYPE, 1);
    EXPECT_EQ(s.OdemeLINEEXCTYPE, 1);
    // Building the form must also publish the session, not just change it.
    EXPECT_EQ(SessionSnapshot()->YerelParaBirimiKodu, QStringLiteral("TRY"));
    EXPECT_EQ(form.size(), QSize(1024, 768));
}

// The update has no WHERE, so no row of the list keeps a REPORTCURRTYPE other than 0.
// RaporDovizTipi then ends at 0, where the test above gets 160, and the local currency is still
// found.
TEST_P(MainMenu, AnOwnDisplayCurrencyStaysAndAMissingReportRowKeepsTheLocalOne)
{
    ASSERT_TRUE(Store().Exec(QStringLiteral("UPDATE BV_CURRENCYLIST SET REPORTCURRTYPE = 0")));
    Session().LOCALCURRTYPE = 20;
    TformMain form;
    EXPECT_EQ(Session().LOCALCURRTYPE, 20);
    EXPECT_EQ(Session().YerelParaBirimiKodu, QStringLiteral("TRY"));
    EXPECT_EQ(Session().RaporDovizTipi, 0);
}

// In this table the fiscal reports open with the fiscal server, the cash box reports or either VUK
// mode. The EFT-POS menu needs the fiscal server or a bank terminal type other than 0, and the
// approval list is enabled exactly when approval is off.
TEST_P(MainMenu, ModesEnableTheDeviceMenusAndApprovalDisablesItsList)
{
    struct Case
    {
        // The first three values are input and the next three the expected states. The inputs
        // below them have defaults, so that short rows can leave them out.
        bool fiscalServer, cashBoxReports, approval;
        bool fiscalReports, eftPos, approvalList;
        bool vuk507 = false, vuk509 = false;
        int bankTerminal = 0;
    } cases[] = {
        {false, false, false, false, false, true},
        {true, false, false, true, true, true},
        {false, true, false, true, false, true},
        {true, true, true, true, true, false},
        {false, false, true, false, false, false},
        // The VUK terminals take their reports from the reports menu, and a bank
        // terminal of any mode its end of day from the EFT-POS menu.
        {false, false, false, true, false, true, true, false, 0},
        {false, false, false, true, false, true, false, true, 0},
        {false, false, false, false, true, true, false, false, 3},
        {false, true, false, true, true, true, false, false, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.fiscalServer << c.cashBoxReports << c.approval
                                          << c.vuk507 << c.vuk509 << c.bankTerminal);
        // The session is not emptied between cases; that works because every case writes all six
        // inputs.
        Session().MaliSunucuModu = c.fiscalServer;
        Session().CashBoxMaliRaporModu = c.cashBoxReports;
        Session().ApproveTypeAcik = c.approval;
        Session().Vuk507Modu = c.vuk507;
        Session().Vuk509Modu = c.vuk509;
        Session().BankaTerminali.Tipi = c.bankTerminal;
        Show();
        EXPECT_EQ(Enabled("MaliRaporlar"), c.fiscalReports);
        EXPECT_EQ(Enabled("EftPosIslemleri"), c.eftPos);
        EXPECT_EQ(Enabled("OnayBekleyenBelgeler"), c.approvalList);
        EXPECT_TRUE(Enabled("SatisIslemleri"));
        EXPECT_EQ(m_form->windowTitle(), QStringLiteral("Brevon Ruvo ") + ProgramVersiyonuGetir());
    }
}

TEST_P(MainMenu, EntriesCheckTheirRightsBeforeTheyOpen)
{
    Session().MaliSunucuModu = true;
    // A device kind with its port given keeps the device check silent. Otherwise its notice would
    // join the messages, which are compared as a whole list.
    Session().CASHREGISTERTYPE = 2;
    Session().CASHREGISTERPORT = 9000;
    // With approval on, the OnayBekleyenBelgeler entry would be disabled and could not be clicked.
    Session().ApproveTypeAcik = false;
    struct Case
    {
        const char *user;
        const char *entry;
        // Empty means that nothing may open.
        QString call;
        QStringList messages;
    } cases[] = {
        {"0001", "SatisIslemleri", "IslemEkraniAc 0 10001 0", {}},
        {"0001", "TaksitIslemleri", "", {kDenied}}, // right 56 denied
        {"9999", "TaksitIslemleri", "TaksitIslemleri", {}},
        {"0001", "Islemler", "IslemlerMenusu", {}},
        {"0001", "Fisler", "FisIslemlerMenusu", {}},
        {"0001", "MaliRaporlar", "MaliYazarkasaRaporlarMenusu", {}},
        {"0001", "OnayBekleyenBelgeler", "OnayBekleyenBelgeler", {}},
        // A cashier without a rights row: only the defaults and the unguarded entries.
        {"0002", "SatisIslemleri", "IslemEkraniAc 0 10001 0", {}},
        {"0002", "GenelSatRpr", "RaporlarMenusu", {}},
        {"0002", "EftPosIslemleri", "EftPosIslemlerMenusu", {}},
        {"0002", "Islemler", "", {kDenied}},
        {"0002", "Fisler", "", {kDenied}},
        {"0002", "MaliRaporlar", "", {kDenied}},
        {"0002", "OnayBekleyenBelgeler", "", {kDenied}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.user) + " " + c.entry);
        LogIn(c.user);
        Show();
        // Cleared after the form is shown, so only what the click causes is compared.
        m_calls.clear();
        m_messages.Clear();
        m_panelHidden = false;
        Press(c.entry);
        EXPECT_EQ(m_calls, c.call.isEmpty() ? QStringList{} : QStringList{c.call});
        EXPECT_EQ(m_messages.Texts(), c.messages);
        // Sub-menus run over the hidden button panel; the sales screen does not.
        EXPECT_EQ(m_panelHidden, !c.call.isEmpty() && !c.call.startsWith("IslemEkraniAc"));
        // The panel must be back once the sub-menu has returned, and must never have stayed hidden
        // after a refusal.
        EXPECT_TRUE(m_form->Panel2->isVisible());
    }
}

// Each case starts from a complete session and breaks one condition. The user is "9999", who may
// open both entries, so a refusal cannot come from a missing right.
TEST_P(MainMenu, SalesAndInstallmentsRefuse)
{
    struct Case
    {
        const char *name;
        const char *entry;
        std::function<void()> set;
        QString message;
    } cases[] = {
        {"no device kind", "SatisIslemleri",
         [] {
             Session().MaliSunucuModu = true;
             Session().CASHREGISTERTYPE = 0;
         },
         kNoDeviceKind},
        {"no device kind", "TaksitIslemleri",
         [] {
             Session().MaliSunucuModu = true;
             Session().CASHREGISTERTYPE = 0;
         },
         kNoDeviceKind},
        {"bank menu open", "SatisIslemleri",
         [] {
             Session().MaliSunucuModu = true;
             Session().CASHREGISTERTYPE = 2;
             // Sets the flag on the shared device object. The loop removes that object before each
             // case, so an open bank menu does not carry over into the next one.
             ECRUtilityOlustur()->pbl_boolBankaMenusuAcik = true;
         },
         QStringLiteral("Eft Pos cihazında banka işlem menüsü açıkken satış yapılamaz.")},
        {"bank menu open", "TaksitIslemleri",
         [] {
             Session().MaliSunucuModu = true;
             Session().CASHREGISTERTYPE = 2;
             ECRUtilityOlustur()->pbl_boolBankaMenusuAcik = true;
         },
         QStringLiteral("Eft Pos cihazında banka işlem menüsü açıkken satış yapılamaz.")},
        {"cash box without address", "SatisIslemleri",
         [] {
             Session().CashBoxModu = true;
             Session().CashBoxMaliRaporModu = true;
             Session().CashBox.EntegratorTipi = tetToken3;
         },
         QStringLiteral("Cihaz parametrelerinden Token IP Adresi tanımı yapılmalıdır.")},
        {"parameters missing", "SatisIslemleri", [] { Session().FIRMNR = 0; },
         QStringLiteral("Logo parametrelerinden firma tanımı yapılmalıdır.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.entry);
        Session() = SessionValues{};
        SaleParameters(Session());
        ECRUtilityKaldir();
        c.set();
        LogIn("9999");
        Show();
        m_calls.clear();
        m_messages.Clear();
        Press(c.entry);
        EXPECT_TRUE(m_calls.isEmpty());
        // Asks only that the message is among those shown; other notices may stand beside it.
        EXPECT_TRUE(m_messages.Saw(c.message)) << m_messages.Texts().join(" | ").toStdString();
    }
}

TEST_P(MainMenu, RightFiftyDeniedStopsTheSale)
{
    // 49 zeros and a one put the mark at the fiftieth character, counted from 1, and a one denies
    // the right. The row must be changed before LogIn, which loads the rights.
    ASSERT_TRUE(Store().Exec(
        QStringLiteral("UPDATE BV_USERS SET AUTH = :AUTH WHERE CODE = '0001' AND TYPE_ = 2"),
        {{QStringLiteral("AUTH"), QString(49, QLatin1Char('0')) + QStringLiteral("1")}}));
    LogIn("0001");
    Show();
    Press("SatisIslemleri");
    EXPECT_TRUE(m_calls.isEmpty());
    EXPECT_EQ(m_messages.Texts(), QStringList{kDenied});
}

TEST_P(MainMenu, CikisClosesTheMenu)
{
    LogIn("0001");
    Show();
    Press("Cikis");
    // Closing hides the form, while m_form still owns it, so it can be asked here.
    EXPECT_FALSE(m_form->isVisible());
}

// Integrator 1 needs a merchant ID and 0 a PIN, where a single blank counts as missing. Both also
// need an address and a port, and "abc" and "0" are refused as ports. Integrators 2 and 3 are
// complete with the address alone.
TEST(CashBoxSettings, EachIntegratorNeedsItsSettings)
{
    struct Case
    {
        int integrator;
        const char *merchant, *pin, *ip, *port;
        const char *message; // null: complete
    } cases[] = {
        {1, "", "", "10.0.0.5", "5000",
         "Cihaz parametrelerinden Token Merchant ID tanımı yapılmalıdır."},
        {0, "", " ", "10.0.0.5", "5000", "Cihaz parametrelerinden Token Pin tanımı yapılmalıdır."},
        {0, "", "1234", "", "5000", "Cihaz parametrelerinden Token IP Adresi tanımı yapılmalıdır."},
        {0, "", "1234", "10.0.0.5", "abc",
         "Cihaz parametrelerinden Token Port tanımı yapılmalıdır."},
        {1, "M1", "", "10.0.0.5", "0", "Cihaz parametrelerinden Token Port tanımı yapılmalıdır."},
        {0, "", "1234", "10.0.0.5", "5000", nullptr},
        {1, "M1", "", "10.0.0.5", "443", nullptr},
        {2, "", "", "10.0.0.5", "", nullptr},
        {3, "", "", "10.0.0.5", "", nullptr},
    };
    ScriptedMessages messages;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.integrator);
        messages.Clear();
        // A reference into the session, so the values written here are the ones the check reads.
        CashBoxAyarlari &box = Session().CashBox;
        box.EntegratorTipi = TTokenEntegratorTipi(c.integrator);
        box.MERCHANTID = QString::fromLatin1(c.merchant);
        box.ECRPWD = QString::fromLatin1(c.pin);
        box.IPNO = QString::fromLatin1(c.ip);
        box.PORTNO = QString::fromLatin1(c.port);
        EXPECT_EQ(TokenParametreleriniKontrolEt(), c.message == nullptr);
        // An incomplete setting gives exactly one message, a complete one none.
        EXPECT_EQ(messages.Texts(),
                  c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{});
    }
    // A plain TEST has no TearDown, so the session is emptied by hand for the tests that follow.
    Session() = SessionValues{};
}

// GoogleTest runs TEST_P bodies only for an instantiated suite, so the fixture class has to be
// named here.
RUVO_ENGINE_TEST_SUITE(MainMenu);
