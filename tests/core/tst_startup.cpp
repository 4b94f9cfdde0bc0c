/*
 * Covers the checks and dialogs around starting and stopping the till: terminal name, task number,
 * device connection, shutdown command, record information and database version. Most tests set
 * global state, such as the session, a registry value or the local connection, call one function
 * and compare its result and the messages caught by ScriptedMessages. Session and connection
 * changes are undone at the end of a test, because the next one shares them.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "Connections.h"
#include "DeviceStart.h"
#include "ECRConnectCashBox.h"
#include "ECRUtility.h"
#include "UnitRecInfo.h"
#include "app/Deployment.h"
#include "ScriptedMessages.h"
#include "Session.h"
#include "SettingsFiles.h"
#include "Startup.h"
#include "TestFixtures.h"
#include "UnitClientConfig.h"
#include "app/HostInfo.h"

namespace {

const QString kKey = QStringLiteral("SOFTWARE\\Brevon Ruvo");
const QString kTaskNumber = QStringLiteral("CLIENTTASKNUMBER");
const QString kTerminal = QStringLiteral("Terminal tanımları yapılmalıdır.");

// Flips the case of the first letter only: till-7 becomes Till-7. A name without letters comes
// back unchanged, and the caller has to allow for that.
QString CaseChanged(const QString &name)
{
    QString out = name;
    for (QChar &c : out) {
        if (c.isLetter()) {
            c = c.isUpper() ? c.toLower() : c.toUpper();
            break;
        }
    }
    return out;
}

} // namespace

TEST(TerminalCheck, NameIsTheComputerAndTheTaskNumber)
{
    TempProgramFolder folder;
    const QString host = HostInfo::ComputerName();
    ASSERT_FALSE(host.isEmpty());
    // The terminal name must be the computer name alone for task 0 and name.task otherwise. On a
    // computer called TILL, task 3 needs TILL.3, and TILL.0 is refused for task 0. The task number
    // may carry blanks, while letter case counts; that row passes only where the computer name has
    // no letter to flip.
    const struct
    {
        const char *name;
        QString kscode;
        QString task;
        QString terminal;
        bool passes;
        const char *reason; // part of the refusal's explanation
    } cases[] = {
        {"task 0, bare name", QStringLiteral("01"), QStringLiteral("0"), host, true, ""},
        {"task 3, dotted name", QStringLiteral("01"), QStringLiteral("3"),
         host + QStringLiteral(".3"), true, ""},
        {"task 3, bare name", QStringLiteral("01"), QStringLiteral("3"), host, false,
         "bu kasanın terminal adı"},
        {"task 0, dotted name", QStringLiteral("01"), QStringLiteral("0"),
         host + QStringLiteral(".0"), false, "TERMINALNAME"},
        {"task blank-padded", QStringLiteral("01"), QStringLiteral(" 3 "),
         host + QStringLiteral(".3"), true, ""},
        {"letter case differs", QStringLiteral("01"), QStringLiteral("0"), CaseChanged(host),
         CaseChanged(host) == host, "TERMINALNAME"},
        {"task number not a number", QStringLiteral("01"), QStringLiteral("abc"),
         host + QStringLiteral(".abc"), false, "CLIENTTASKNUMBER = \"abc\" geçersiz"},
        // No settings file in this folder: that is what the notice names.
        {"no register code", QString(), QStringLiteral("0"), host, false,
         "Ayar dosyası bulunamadı: "},
        {"no terminal name", QStringLiteral("01"), QStringLiteral("0"), QString(), false,
         "BVSettings.cfg"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedMessages messages;
        // Rewritten for each row, since the check takes the task number from the registry value
        // and not from the session.
        KayitaDegerYaz(kKey, kTaskNumber, c.task);
        Session().KSCODE = c.kscode;
        Session().TERMINALNAME = c.terminal;
        EXPECT_EQ(TerminalTanimiKontrol(), c.passes);
        // A refusal goes on, on its own lines, to say what is wrong.
        if (c.passes) {
            EXPECT_TRUE(messages.Texts().isEmpty());
        } else {
            ASSERT_EQ(messages.Texts().size(), 1);
            // The line break is part of the comparison, so the fixed sentence must stand on a line
            // of its own before the explanation.
            EXPECT_TRUE(messages.Texts().first().startsWith(kTerminal + QLatin1Char('\n')))
                << messages.Texts().first().toStdString();
            EXPECT_TRUE(messages.Texts().first().contains(QString::fromUtf8(c.reason)))
                << messages.Texts().first().toStdString();
        }
    }
    Session() = SessionValues();
}

TEST(ClientConfig, KeepsDigitsAndStoresTheNumberWithoutLeadingZeros)
{
    TempProgramFolder folder;
    ScriptedMessages messages;
    TformClientConfig form;
    form.show();
    EXPECT_EQ(form.edtTaskNumber->text(), QStringLiteral("0"));
    // The first key typed replaces the selected 0, so that digit does not end up in the result.
    form.edtTaskNumber->selectAll();
    // The letter, the dash and the blank are dropped on entry, which leaves 007. The edit keeps
    // the leading zeros; they go when the number is stored as 7.
    QTest::keyClicks(form.edtTaskNumber, QStringLiteral("0a0-7 "));
    EXPECT_EQ(form.edtTaskNumber->text(), QStringLiteral("007"));
    QTest::mouseClick(form.btnOk, Qt::LeftButton);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(KayittanDegerOku(kKey, kTaskNumber), QStringLiteral("7"));

    // An empty text is no number: the dialog stays and nothing is stored.
    TformClientConfig second;
    second.show();
    second.edtTaskNumber->clear();
    QTest::mouseClick(second.btnOk, Qt::LeftButton);
    EXPECT_TRUE(second.isVisible());
    // The recorder has been active since before the first dialog, so a count of one also shows
    // that the accepted entry raised no message.
    EXPECT_EQ(messages.All().size(), 1);
    EXPECT_EQ(KayittanDegerOku(kKey, kTaskNumber), QStringLiteral("7"));
}

TEST(ClientConfig, BlankTaskNumberAsksOnceAndFailsWhenStillBlank)
{
    TempProgramFolder folder;
    int asked = 0;
    // The callback stores nothing, so the function gives up after asking once and does not ask in
    // a loop.
    EXPECT_FALSE(IstemciGorevNumarasiniHazirla([&] { ++asked; }));
    EXPECT_EQ(asked, 1);
    // The value is read again after the callback: the 2 stored there turns the result into
    // success.
    EXPECT_TRUE(IstemciGorevNumarasiniHazirla([&] {
        ++asked;
        KayitaDegerYaz(kKey, kTaskNumber, QStringLiteral("2"));
    }));
    EXPECT_EQ(asked, 2);
    // With a number stored the callback is not run, and the count stays at 2.
    EXPECT_TRUE(IstemciGorevNumarasiniHazirla([&] { ++asked; }));
    EXPECT_EQ(asked, 2);
}

TEST(DeviceStart, UtilityIsMadeForTheModesThatNeedIt)
{
    TempProgramFolder folder;
    // The wait is a global setting, so it is 0 for the whole table and set to 5000 again at the
    // end.
    MaliYaziciBeklemesiniAyarla(0);
    // A bank terminal, the cash box or VUK 507 is each enough by itself to need the utility. With
    // the fiscal server it depends on the device kind: 7 needs it and 10 does not.
    const struct
    {
        const char *name;
        bool fiscalServer;
        int deviceKind;
        int bankTerminal;
        bool cashBox;
        bool vuk507;
        bool utility;
        int messages;
    } cases[] = {
        {"plain till", false, 0, 0, false, false, false, 0},
        {"bank terminal", false, 0, 2, false, false, true, 0},
        {"cash box", false, 0, 0, true, false, true, 0},
        {"VUK 507", false, 0, 0, false, true, true, 0},
        {"fiscal server, kind 10", true, 10, 0, false, false, false, 0},
        // No fiscal server program here: its own message, and nothing is connected.
        {"fiscal server, kind 7", true, 7, 0, false, false, true, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedMessages messages;
        SessionValues &s = Session();
        s = SessionValues();
        s.MaliSunucuModu = c.fiscalServer;
        s.CASHREGISTERTYPE = c.deviceKind;
        s.BankaTerminali.Tipi = c.bankTerminal;
        s.CashBoxModu = c.cashBox;
        s.Vuk507Modu = c.vuk507;
        // Set before connecting so that the cash box row can show that connecting clears it.
        CashBoxSadeceGiris = true;
        CihazlaraBaglan();
        EXPECT_EQ(ECRUtility() != nullptr, c.utility);
        EXPECT_EQ(messages.All().size(), c.messages);
        if (c.cashBox) {
            EXPECT_FALSE(CashBoxSadeceGiris);
        }
        // The utility outlives the call that made it. Without removal, one made for the VUK 507
        // row could still be there in the next row, which expects none.
        ECRUtilityKaldir();
    }
    Session() = SessionValues();
    MaliYaziciBeklemesiniAyarla(5000);
}

TEST(Shutdown, RunsOnlyTheConfiguredCommand)
{
    TempProgramFolder folder;
    EXPECT_FALSE(WindowsuKapat()); // empty by default
    // The fallback x does not come back, so the setting has a value of its own, and that value is
    // empty.
    EXPECT_EQ(Deployment::Value(QStringLiteral("ShutdownCommand"), QStringLiteral("x")), QString());
    const QString marker = folder.File(QStringLiteral("kapandi"));
    // A harmless command whose effect can be seen. The path is quoted because a folder name may
    // contain blanks.
    ASSERT_TRUE(Deployment::SetValue(QStringLiteral("ShutdownCommand"),
                                     QStringLiteral("touch \"%1\"").arg(marker)));
    EXPECT_TRUE(WindowsuKapat());
    // The command may still be running when the call returns, so the marker is awaited for up to
    // 2000 steps of 5 ms, about 10 seconds.
    for (int i = 0; i < 2000 && !QFile::exists(marker); ++i)
        QTest::qWait(5);
    EXPECT_TRUE(QFile::exists(marker));
}

TEST(RecInfo, ShowsWhoAddedAndChangedAndClosesWithCancel)
{
    TempProgramFolder folder;
    TformRecInfo form;
    // The second time is invalid on purpose: its date label must stay empty and not show a made-up
    // date.
    form.Doldur(QStringLiteral("0001"), QDateTime(QDate(2026, 3, 5), QTime(9, 5, 7)),
                QStringLiteral("9999"), QDateTime());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Kayıt Bilgileri"));
    EXPECT_EQ(form.lblEkleyenKullanici->text(), QStringLiteral("0001"));
    EXPECT_EQ(form.lblEkleyenTarih->text(), QStringLiteral("05.03.2026"));
    EXPECT_EQ(form.lblEkleyenSaat->text(), QStringLiteral("09:05:07"));
    EXPECT_EQ(form.lblDegistirenKullanici->text(), QStringLiteral("9999"));
    EXPECT_TRUE(form.lblDegistirenTarih->text().isEmpty());
    form.show();
    QTest::mouseClick(form.btnKapat, Qt::LeftButton);
    // The value 2 is neither QDialog::Accepted, which is 1, nor QDialog::Rejected, which is 0, so
    // a caller has to compare with 2 itself.
    EXPECT_EQ(form.result(), 2);
}

// Adds nothing to the base fixture; it gives these tests a suite name of their own.
class DbVersionTest : public EngineTest
{
};

TEST_P(DbVersionTest, StoreVersionMustMatchTheProgram)
{
    Database &db = Store();
    SetLocalConnection(&db);
    // A store without a version row passes. Once there is a row, major, minor and release must all
    // equal 3.1.5 and the flag must not be 0: the same version with flag 0 is refused.
    const struct
    {
        const char *name;
        bool row;
        int major, minor, release, flag;
        bool passes;
    } cases[] = {
        {"no row", false, 0, 0, 0, 0, true},      {"same release", true, 3, 1, 5, 1, true},
        {"flag 0", true, 3, 1, 5, 0, false},      {"other release", true, 3, 1, 6, 1, false},
        {"other minor", true, 3, 2, 5, 1, false}, {"other major", true, 4, 1, 5, 1, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedMessages messages;
        // Empties the table for each case, so the check sees one row at most and the first case
        // sees none.
        ASSERT_TRUE(db.Exec(QStringLiteral("DELETE FROM BV_VERSION")));
        if (c.row) {
            ASSERT_TRUE(db.Exec(QStringLiteral("INSERT INTO BV_VERSION (MAJDBVERS, MINDBVERS, "
                                               "RELDBVERS, FLAG) VALUES (:A, :B, :C, :F)"),
                                {{QStringLiteral("A"), c.major},
                                 {QStringLiteral("B"), c.minor},
                                 {QStringLiteral("C"), c.release},
                                 {QStringLiteral("F"), c.flag}}));
        }
        // The build number of 3.1.5.200 is not compared.
        EXPECT_EQ(CheckDbVersion(3, 1, 5), c.passes);
        // A version mismatch shows no message; the return value is the one sign of it.
        EXPECT_TRUE(messages.All().isEmpty());
    }
    SetLocalConnection(nullptr);
}

TEST_P(DbVersionTest, FailingVersionQueryRefusesWithItsError)
{
    // The version query fails on this database. That must not pass like a missing row does: the
    // result is false and, unlike a mismatch, the error is shown.
    SetLocalConnection(&Empty());
    ScriptedMessages messages;
    EXPECT_FALSE(CheckDbVersion(3, 1, 5));
    ASSERT_EQ(messages.All().size(), 1);
    EXPECT_TRUE(messages.All().first().text.startsWith(QStringLiteral("Hata :")));
    SetLocalConnection(nullptr);
}

RUVO_ENGINE_TEST_SUITE(DbVersionTest);
