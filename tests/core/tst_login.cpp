/*
 * Tests the cashier login from start to exit: whether the screen comes up at all, which logins it
 * accepts, how the view follows the language and how the till is released. Constructing
 * TformCashierLogin carries out the start, and ProgramSonlanacak tells whether the program has to
 * end, so settings that the start reads are written before the object is made. The fixture
 * replaces the opening of the main menu with a counter, and a login counts as accepted when
 * m_menus rises. The services and the data module are global and outlast a login object.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "BASICFORM.h"
#include "Connections.h"
#include "LabelButton.h"
#include "SettingsFiles.h"
#include "Startup.h"
#include "UnitCashierLogin.h"
#include "UnitClientConfig.h"
#include "UserRights.h"
#include "RoutinesMachine.h"
#include "app/UserRegistry.h"
#include "UnitMain.h"
#include "UnitTarvoSplash.h"
#include "UnitWaitPanel.h"
#include "tst_startup_fixture.h"

namespace {

class LoginTest : public DemoTillTest
{
protected:
    void SetUp() override
    {
        DemoTillTest::SetUp();
        TformCashierLogin::Services().GorevNumarasiniSor = [] {};
        TformCashierLogin::Services().AnaMenuyuAc = [this] {
            ++m_menus;
            // Copied at the moment the menu would open, which is when the session has to hold the
            // cashier.
            m_cashier = Session().CashierCode;
            m_group = Session().AuthGroup;
        };
    }
    void TearDown() override
    {
        // The menu lambda holds this, so the default services return before the fixture is gone.
        TformCashierLogin::VarsayilanServisleriKur();
        DemoTillTest::TearDown();
    }

    int m_menus = 0;
    QString m_cashier;
    QString m_group;
};

} // namespace

TEST_P(LoginTest, SixthPasswordKeyLogsTheCashierInAndClearsTheEdits)
{
    TformCashierLogin login;
    ASSERT_FALSE(login.ProgramSonlanacak())
        << m_messages.Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(AcilisEkrani(), nullptr);
    login.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&login));
    login.activateWindow();
    EXPECT_EQ(login.edtKasaKodu->text(), QStringLiteral("01"));
    EXPECT_FALSE(login.edtKasaKodu->isEnabled());

    // The code field takes four characters and then passes the focus on: the fifth key, 2, is
    // dropped and 0001 stays.
    QTest::keyClicks(login.edtKasiyerKodu, QStringLiteral("00012"));
    EXPECT_EQ(login.edtKasiyerKodu->text(), QStringLiteral("0001"));
    EXPECT_TRUE(login.edtKasiyerSifresi->hasFocus());
    // The sixth character starts the login; no button is pressed.
    QTest::keyClicks(login.edtKasiyerSifresi, QStringLiteral("123456"));
    ASSERT_TRUE(OlanaKadarIsle([&] { return m_menus == 1; }));
    EXPECT_EQ(m_cashier, QStringLiteral("0001"));
    EXPECT_TRUE(login.edtKasiyerKodu->text().isEmpty());
    EXPECT_TRUE(login.edtKasiyerSifresi->text().isEmpty());
    EXPECT_TRUE(m_messages.All().isEmpty())
        << m_messages.Texts().join(QLatin1Char('|')).toStdString();

    // The supervisor's group passes without discount limits.
    QTest::keyClicks(login.edtKasiyerKodu, QStringLiteral("9999"));
    QTest::keyClicks(login.edtKasiyerSifresi, QStringLiteral("999999"));
    ASSERT_TRUE(OlanaKadarIsle([&] { return m_menus == 2; }));
    EXPECT_EQ(m_group, QStringLiteral("Z"));
    EXPECT_EQ(Session().DiscRateLimit, 0.0);
}

TEST_P(LoginTest, RefusalsLeaveTheScreenAsItWas)
{
    TformCashierLogin login;
    ASSERT_FALSE(login.ProgramSonlanacak());
    login.show();
    // The rows follow the order of the checks: the code first, with blanks counting as empty, then
    // the password, then both together. A wrong password and a code that does not fit give the
    // same text.
    const struct
    {
        const char *code;
        const char *password;
        const char *message;
    } cases[] = {
        {"", "", "Kasiyer kodu girilmelidir."},
        {"  ", "123456", "Kasiyer kodu girilmelidir."},
        {"0001", "", "Kasiyer şifresi girilmelidir."},
        {"0001", "12345", "Hatalı kasiyer kodu veya şifre"},
        {"0002", "123456", "Hatalı kasiyer kodu veya şifre"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        m_messages.Clear();
        login.edtKasiyerKodu->setText(QString::fromUtf8(c.code));
        // Six characters in this field start a login by themselves. With its signals blocked, the
        // click below is the one attempt, and exactly one message comes out.
        login.edtKasiyerSifresi->blockSignals(true);
        login.edtKasiyerSifresi->setText(QString::fromUtf8(c.password));
        login.edtKasiyerSifresi->blockSignals(false);
        QTest::mouseClick(login.lblButtons_Tamam, Qt::LeftButton);
        EXPECT_EQ(m_messages.Texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(m_menus, 0);
        EXPECT_TRUE(login.lblButtons_Tamam->isEnabled());
    }

    // A six-digit password without a code sends the focus back to the code.
    login.activateWindow();
    login.edtKasiyerKodu->clear();
    login.edtKasiyerSifresi->clear();
    m_messages.Clear();
    // Typing differs from the button here: the missing code brings no message.
    QTest::keyClicks(login.edtKasiyerSifresi, QStringLiteral("123456"));
    QApplication::processEvents();
    EXPECT_TRUE(m_messages.All().isEmpty());
    EXPECT_EQ(m_menus, 0);
}

TEST_P(LoginTest, OtherDatabaseReleaseRefusesEveryLogin)
{
    TformCashierLogin login;
    ASSERT_FALSE(login.ProgramSonlanacak());
    // Changed after the start, so the release has to be compared at login as well. Code and
    // password are right, which leaves the release as the one ground for refusal.
    ASSERT_TRUE(LocalConnection()->Exec(QStringLiteral("UPDATE BV_VERSION SET RELDBVERS = 99")));
    login.edtKasiyerKodu->setText(QStringLiteral("0001"));
    login.edtKasiyerSifresi->blockSignals(true);
    login.edtKasiyerSifresi->setText(QStringLiteral("123456"));
    login.edtKasiyerSifresi->blockSignals(false);
    login.lblButtons_TamamClick();
    EXPECT_EQ(m_messages.Texts(),
              QStringList{QStringLiteral("Kullanılan sürüm ile veritabanı sürümü farklıdır. "
                                         "Veritabanı sürüme göre güncellenmelidir.")});
    EXPECT_EQ(m_menus, 0);
}

TEST_P(LoginTest, ViewComboShowsOnlyForPersianAndArabic)
{
    TformCashierLogin login;
    ASSERT_FALSE(login.ProgramSonlanacak());
    login.show();
    // The language decides first: 3 and 4 show the view combo, while 0, 1 and 5 hide it and stay
    // left to right even with view 0. With language 4, view 0 gives right to left and view 1 does
    // not.
    const struct
    {
        int language;
        int view; // combo index: 0 right to left, 1 left to right
        bool viewShown;
        bool rightToLeft;
    } cases[] = {{0, 0, false, false}, {1, 0, false, false}, {4, 0, true, true},
                 {4, 1, true, false},  {3, 0, true, true},   {5, 0, false, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language * 10 + c.view);
        login.cmbDiller->setCurrentIndex(c.language);
        login.cmbGorunumTipi->setCurrentIndex(c.view);
        EXPECT_EQ(login.cmbGorunumTipi->isVisible(), c.viewShown);
        // The combo counts from 0 and the view setting from 1, so index 0 is passed as 1 and index
        // 1 as 2.
        GirisDiliniUygula(login.cmbDiller->currentIndex(),
                          login.cmbGorunumTipi->currentIndex() == 0 ? 1 : 2);
        EXPECT_EQ(Session().SagdanSolaGorunum, c.rightToLeft);
        EXPECT_EQ(Session().LANGUAGEID, c.language);
    }
    login.cmbDiller->setCurrentIndex(0);
}

TEST_P(LoginTest, ExitReleasesTheTillOrRefusesWhileDocumentsWait)
{
    TformCashierLogin login;
    ASSERT_FALSE(login.ProgramSonlanacak());
    login.show();

    // A document look-up that cannot answer counts as waiting.
    Session().DocTransCloseAcik = true;
    // The missing table makes the look-up fail. The exit must then be refused with everything left
    // usable: the screen open, its button and code field enabled, the data module alive.
    ASSERT_TRUE(LocalConnection()->Exec(QStringLiteral("DROP TABLE BV_STFICHE")));
    QTest::mouseClick(login.lblButtons_Vazgec, Qt::LeftButton);
    EXPECT_TRUE(m_messages.Saw(
        QStringLiteral("Merkeze gönderilmeyi bekleyen belgeler varken program kapatılamaz.")));
    EXPECT_TRUE(login.isVisible());
    EXPECT_TRUE(login.lblButtons_Vazgec->isEnabled());
    EXPECT_TRUE(login.edtKasiyerKodu->isEnabled());
    EXPECT_NE(TDM::Instance(), nullptr);
    EXPECT_FALSE(boolProgramKapaniyor);

    // The table is still missing, but with the check switched off the same click releases the
    // till.
    Session().DocTransCloseAcik = false;
    QTest::mouseClick(login.lblButtons_Vazgec, Qt::LeftButton);
    EXPECT_TRUE(boolProgramKapaniyor);
    EXPECT_EQ(TDM::Instance(), nullptr);
    EXPECT_EQ(LocalConnection(), nullptr);
    EXPECT_EQ(login.result(), QDialog::Accepted);
    EXPECT_FALSE(login.isVisible());
}

TEST_P(LoginTest, ExitWaitsForTheCustomerTransferBehindTheWaitPanel)
{
    TformCashierLogin login;
    ASSERT_FALSE(login.ProgramSonlanacak());
    login.show();
    boolCariAktarimiSuruyor = true;
    bool panelShown = false;
    bool releasedEarly = false;
    // The transfer worker ends a moment after the exit began.
    QTimer::singleShot(50, [&] {
        panelShown = AcikBeklemePaneli() != nullptr;
        releasedEarly = TDM::Instance() == nullptr;
        boolCariAktarimiSuruyor = false;
    });
    QTest::mouseClick(login.lblButtons_Vazgec, Qt::LeftButton);
    EXPECT_TRUE(panelShown);
    EXPECT_FALSE(releasedEarly);
    EXPECT_EQ(AcikBeklemePaneli(), nullptr);
    EXPECT_EQ(TDM::Instance(), nullptr);
    EXPECT_EQ(login.result(), QDialog::Accepted);
}

TEST_P(LoginTest, WrongTerminalNameOrBlankTaskNumberEndsTheStart)
{
    AyarDosyasinaMetinYaz(AyarDosyasiYolu(), QStringLiteral("TerminalAyarlari"),
                          QStringLiteral("TERMINALNAME"), QStringLiteral("BASKA-PC"));
    {
        TformCashierLogin login;
        EXPECT_TRUE(login.ProgramSonlanacak());
        // The notice goes on to name the setting, its value and the name this till has.
        EXPECT_TRUE(m_messages.Saw(
            QStringLiteral("Terminal tanımları yapılmalıdır.\n") +
            QDir::toNativeSeparators(AyarDosyasiYolu()) +
            QStringLiteral(", [TerminalAyarlari] TERMINALNAME = \"BASKA-PC\"; bu kasanın terminal "
                           "adı \"") +
            BuTerminalinAdi() + QStringLiteral("\".")))
            << m_messages.Texts().join(QLatin1Char('|')).toStdString();
    }
    // The first start leaves its data module behind; it is removed so that the second start begins
    // without one.
    delete TDM::Instance();
    m_messages.Clear();
    // The terminal name in the file is still wrong, yet no message comes: a blank task number ends
    // the start before the name is complained about. The fixture's question does nothing, so the
    // number stays blank.
    UserRegistry::Write(QStringLiteral("SOFTWARE\\Brevon Ruvo"), QStringLiteral("CLIENTTASKNUMBER"),
                        QString());
    {
        TformCashierLogin login;
        EXPECT_TRUE(login.ProgramSonlanacak());
        EXPECT_TRUE(m_messages.All().isEmpty());
        EXPECT_EQ(AcilisEkrani(), nullptr);
    }
}

// A task number typed wrong once is never stored, and one stored wrong can be
// put right at the next start with a supervisor's password.
TEST_P(LoginTest, AWrongTaskNumberNeverLocksTheTill)
{
    const QString key = QStringLiteral("SOFTWARE\\Brevon Ruvo");
    const QString task = QStringLiteral("CLIENTTASKNUMBER");
    const QString host = BilgisayarAdiGetir();
    // The terminal name here is the computer's name, a dot and the task number, so 3 is the number
    // that fits.
    AyarDosyasinaMetinYaz(AyarDosyasiYolu(), QStringLiteral("TerminalAyarlari"),
                          QStringLiteral("TERMINALNAME"), host + QStringLiteral(".3"));
    // Set by hand, because the form is used before this test has constructed a login.
    Session().TERMINALNAME = host + QStringLiteral(".3");
    {
        // The question refuses 5 and names the number that fits; 3 goes in.
        UserRegistry::Write(key, task, QString());
        TformClientConfig form;
        form.edtTaskNumber->setText(QStringLiteral("5"));
        form.btnOkClick();
        EXPECT_TRUE(UserRegistry::Read(key, task).isEmpty());
        EXPECT_TRUE(m_messages.Saw(QStringLiteral("Görev numarası 5 bu kasaya uymuyor: ayar "
                                                  "dosyasındaki terminal adı \"") +
                                   host + QStringLiteral(".3\", görev numarası 3 olmalıdır.")))
            << m_messages.Texts().join(QLatin1Char('|')).toStdString();
        form.edtTaskNumber->setText(QStringLiteral("3"));
        form.btnOkClick();
        EXPECT_EQ(UserRegistry::Read(key, task), QStringLiteral("3"));
    }

    // A wrong number stored by hand: the start asks to enter it again.
    const struct
    {
        // The number is asked for after a yes and an accepted supervisor password. If either is
        // missing, asked stays 0 and the start ends.
        const char *name;
        int answer;
        bool supervisor;
        bool starts;
        int asked;
    } cases[] = {{"asked again", mrYes, true, true, 1},
                 {"declined", mrNo, true, false, 0},
                 {"no supervisor password", mrYes, false, false, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        delete TDM::Instance();
        m_messages.Clear();
        UserRegistry::Write(key, task, QStringLiteral("5"));
        m_messages.Answer(c.answer);
        int asked = 0;
        YetkiliSifreSorusunuKur([&](qint16) { return c.supervisor; });
        TformCashierLogin::Services().GorevNumarasiniSor = [&] {
            ++asked;
            // Plays the entry of the right number. The start has to read the stored value again
            // afterwards, or it would go on with 5.
            UserRegistry::Write(key, task, QStringLiteral("3"));
        };
        TformCashierLogin login;
        EXPECT_EQ(login.ProgramSonlanacak(), !c.starts);
        EXPECT_EQ(asked, c.asked);
        ASSERT_FALSE(m_messages.All().isEmpty());
        EXPECT_EQ(m_messages.All().first().kind, QStringLiteral("yesno"));
        EXPECT_TRUE(m_messages.All().first().text.contains(
            QStringLiteral("Görev numarası yetkili şifresiyle yeniden girilsin mi?")));
    }
    // The hook refers to variables of the loop, so it is removed before anything can call it
    // again.
    YetkiliSifreSorusunuKur(nullptr);
}

TEST_P(LoginTest, LoginOpensTheMainMenuModally)
{
    // Brings back the real main menu that the fixture replaced. This resets the task number
    // question too, so that one is silenced again.
    TformCashierLogin::VarsayilanServisleriKur();
    TformCashierLogin::Services().GorevNumarasiniSor = [] {};
    TformCashierLogin login;
    ASSERT_FALSE(login.ProgramSonlanacak());
    login.show();
    bool sawMenu = false;
    // The menu is modal, and the login call below returns once it has closed. The timer goes on
    // ticking in the menu's event loop and rejects it; without that the test would hang.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto *menu = qobject_cast<TformMain *>(QApplication::activeModalWidget())) {
            sawMenu = true;
            menu->reject();
        }
    });
    closer.start(20);
    login.edtKasiyerKodu->setText(QStringLiteral("0001"));
    login.edtKasiyerSifresi->blockSignals(true);
    login.edtKasiyerSifresi->setText(QStringLiteral("123456"));
    login.edtKasiyerSifresi->blockSignals(false);
    login.lblButtons_TamamClick();
    EXPECT_TRUE(sawMenu);
    EXPECT_TRUE(login.edtKasiyerKodu->text().isEmpty());
}

TEST_P(LoginTest, TheKeyboardLiesMirroredOnceInTheRightToLeftViewAtEverySize)
{
    AyarDosyasinaMetinYaz(AyarDosyasiYolu(), QStringLiteral("GenelParametreler"),
                          QStringLiteral("VIEWTYPE"), QStringLiteral("1"));
    for (const QSize screen : {QSize(1024, 768), QSize(1280, 1024), QSize(2048, 1536)}) {
        SCOPED_TRACE(screen.width());
        // Set before the constructor, so that the form is scaled for this size from the start.
        TfmBasicForm::Services().EkranBoyutu = [screen] { return screen; };
        TformCashierLogin login;
        ASSERT_FALSE(login.ProgramSonlanacak());
        ASSERT_TRUE(Session().SagdanSolaGorunum);
        login.show();
        auto *keyboard = login.findChild<QWidget *>(QStringLiteral("frmKeyboard1"));
        ASSERT_NE(keyboard, nullptr);
        const double sx = screen.width() / 1024.0;
        // Esc at the right end of the first row, the right arrow at the left end.
        const QWidget *esc = keyboard->findChild<QWidget *>(QStringLiteral("pnlOzel_Esc"));
        const QWidget *right = keyboard->findChild<QWidget *>(QStringLiteral("pnlOzel_Right"));
        // A mirrored key sits at the keyboard's width minus its old left edge minus its own width.
        // Esc: 884 - 16 - 50 = 818, which becomes 1636 on the 2048 screen, where sx is 2. The
        // right arrow: 884 - 823 - 50 = 11, which becomes 22. Two pixels are allowed for rounding.
        EXPECT_NEAR(esc->x(), (884 - 16 - 50) * sx, 2.0);
        EXPECT_NEAR(right->x(), (884 - 823 - 50) * sx, 2.0);
        login.ResizeKit1ExitResize(); // a second rescale leaves it so
        // Mirrored a second time, Esc would be back near 16 * sx.
        EXPECT_NEAR(esc->x(), (884 - 16 - 50) * sx, 2.0);
    }
    // The size lambda is global and would otherwise set the scale for later tests.
    TfmBasicForm::VarsayilanServisleriKur();
}

RUVO_ENGINE_TEST_SUITE(LoginTest);
