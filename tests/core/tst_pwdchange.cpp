/*
 * Drives the password dialog through its widgets and checks the messages, the focus, the dialog
 * result and the rows left in BV_USERS. The fixture gives cashier 0001 two rows, type 1 for the
 * login and type 2 for the rights, and points the global session and local connection at the test
 * store; teardown resets both. The tests type into the three edits, tap labels by object name and
 * read the table back through Stored.
 */
#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "Connections.h"
#include "ModalHelpers.h"
#include "ScriptedMessages.h"
#include "Session.h"
#include "TestFixtures.h"
#include "UnitOperationsMenu.h"
#include "UnitPwdChange.h"
#include "db/Query.h"

namespace {

class PasswordChange : public EngineTest
{
protected:
    // The session is replaced by a default one before the cashier code is set, so values left by
    // an earlier test cannot leak in.
    void SetUp() override
    {
        EngineTest::SetUp();
        Session() = SessionValues{};
        Session().CashierCode = QStringLiteral("0001");
        SetLocalConnection(&Store());
        // The login row and the rights row of the same cashier.
        for (const auto &[type, password] : {std::pair{1, "111111"}, std::pair{2, "123456"}})
            ASSERT_TRUE(Store().Exec(QStringLiteral("INSERT INTO BV_USERS (CODE, PASSWORD, TYPE_) "
                                                    "VALUES ('0001', :P, :T)"),
                                     {{QStringLiteral("P"), QString::fromLatin1(password)},
                                      {QStringLiteral("T"), type}}));
    }
    void TearDown() override
    {
        // The connection is global, so it is cleared before the base class tears down; otherwise
        // it would still point at this fixture's store.
        SetLocalConnection(nullptr);
        Session() = SessionValues{};
        EngineTest::TearDown();
    }

    // Filters by type alone, which is enough while the table holds one row per type. The open is
    // checked with EXPECT because ASSERT cannot be used in a function that returns a value.
    QString Stored(int type)
    {
        Query q(Store());
        EXPECT_TRUE(q.OpenSql(QStringLiteral("SELECT PASSWORD FROM BV_USERS WHERE TYPE_ = :T"),
                              {{QStringLiteral("T"), type}}));
        return q.FieldByIndex(0).AsString();
    }

    // A fixture member, so it exists before a test makes its form and outlives that form.
    ScriptedMessages m_messages;
};

} // namespace

// Each row shows which check wins. In the fourth, the current password is wrong and the repeat
// differs too, yet the mismatch is reported, so the repeat is compared first. A single blank
// counts as no password, a prefix such as 12345 is refused, and reusing the old password is
// accepted.
TEST_P(PasswordChange, TamamChecksInOrder)
{
    struct Case
    {
        const char *current, *fresh, *repeat;
        const char *kind, *message;
        const char *focus; // the edit focused after a refusal; null when the screen closed
        // The type 2 password expected after the row. The rows share one store and the last one
        // leaves 654321 there, so a row added after it must give that as the current password.
        const char *stored;
    } cases[] = {
        {"", "1", "1", "notice", "Şifre girilmelidir.", "edtEskiSifre", "123456"},
        {"123456", " ", "1", "notice", "Şifre girilmelidir.", "edtYeniSifre", "123456"},
        {"123456", "1", "", "notice", "Şifre girilmelidir.", "edtYeniSifreTekrar", "123456"},
        {"654321", "111", "112", "notice", "Şifreler uyuşmuyor.", "edtYeniSifreTekrar", "123456"},
        {"654321", "111", "111", "notice", "Geçerli şifre yanlış.", "edtEskiSifre", "123456"},
        {"12345", "111", "111", "notice", "Geçerli şifre yanlış.", "edtEskiSifre", "123456"},
        {"123456", "123456", "123456", "warning", "Şifreniz değiştirilmiştr.", nullptr, "123456"},
        {"123456", "654321", "654321", "warning", "Şifreniz değiştirilmiştr.", nullptr, "654321"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.current) + " / " + c.fresh + " / " + c.repeat);
        // The recorder is shared by the rows; without this the count of one below would fail from
        // the second row on.
        m_messages.Clear();
        TformPwdChange form;
        form.show();
        QTest::keyClicks(form.edtEskiSifre, QString::fromLatin1(c.current));
        QTest::keyClicks(form.edtYeniSifre, QString::fromLatin1(c.fresh));
        QTest::keyClicks(form.edtYeniSifreTekrar, QString::fromLatin1(c.repeat));
        Tap(&form, "lblButtons_Tamam");
        ASSERT_EQ(m_messages.All().size(), 1);
        EXPECT_EQ(m_messages.All().first().kind, QLatin1String(c.kind));
        EXPECT_EQ(m_messages.All().first().text, QString::fromUtf8(c.message));
        if (c.focus) {
            EXPECT_TRUE(form.isVisible());
            ASSERT_NE(form.focusWidget(), nullptr);
            EXPECT_EQ(form.focusWidget()->objectName(), QLatin1String(c.focus));
        } else {
            EXPECT_FALSE(form.isVisible());
            EXPECT_EQ(form.result(), int(QDialog::Accepted));
        }
        EXPECT_EQ(Stored(2), QLatin1String(c.stored));
        // The login row must keep its password whatever the outcome, which shows that the change
        // is limited to type 2.
        EXPECT_EQ(Stored(1), QLatin1String("111111"));
    }
}

TEST_P(PasswordChange, VazgecChangesNothing)
{
    TformPwdChange form;
    form.show();
    // These entries would pass every check, so an unchanged row is due to the cancel and not to a
    // refusal.
    QTest::keyClicks(form.edtEskiSifre, QStringLiteral("123456"));
    QTest::keyClicks(form.edtYeniSifre, QStringLiteral("1"));
    QTest::keyClicks(form.edtYeniSifreTekrar, QStringLiteral("1"));
    Tap(&form, "lblButtons_Vazgec");
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(m_messages.All().isEmpty());
    EXPECT_EQ(Stored(2), QLatin1String("123456"));
}

TEST_P(PasswordChange, WithoutARightsRowEveryCurrentPasswordIsWrong)
{
    ASSERT_TRUE(Store().Exec(QStringLiteral("DELETE FROM BV_USERS WHERE TYPE_ = 2")));
    EXPECT_EQ(KasiyerSifresiGetir(), QString());
    TformPwdChange form;
    form.show();
    // This is the login row's password. Its refusal shows that the type 1 row does not stand in
    // for the missing type 2 row.
    QTest::keyClicks(form.edtEskiSifre, QStringLiteral("111111"));
    QTest::keyClicks(form.edtYeniSifre, QStringLiteral("2"));
    QTest::keyClicks(form.edtYeniSifreTekrar, QStringLiteral("2"));
    Tap(&form, "lblButtons_Tamam");
    EXPECT_EQ(m_messages.Texts(), QStringList{QStringLiteral("Geçerli şifre yanlış.")});
    EXPECT_EQ(Stored(1), QLatin1String("111111"));
}

TEST_P(PasswordChange, TheKeypadTypesIntoTheLastFocusedEdit)
{
    TformPwdChange form;
    form.show();
    // The keypad follows the focus, and an edit gets keyboard focus only in an active window, so
    // the test waits for activation before the first tap.
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // No edit has been clicked yet, so this digit shows where input goes when the form opens: to
    // edtEskiSifre.
    Tap(&form, "lblNormal_1");
    QTest::mouseClick(form.edtYeniSifre, Qt::LeftButton);
    Tap(&form, "lblNormal_7");
    // This key enters two zeros at once: after the 7 the edit holds 700.
    Tap(&form, "lblNormal_11");
    QTest::mouseClick(form.edtYeniSifreTekrar, Qt::LeftButton);
    Tap(&form, "lblNormal_8");
    EXPECT_EQ(form.edtEskiSifre->text(), QStringLiteral("1"));
    EXPECT_EQ(form.edtYeniSifre->text(), QStringLiteral("700"));
    EXPECT_EQ(form.edtYeniSifreTekrar->text(), QStringLiteral("8"));
    auto *decimalKey = form.findChild<QWidget *>(QStringLiteral("lblNormal_44"));
    ASSERT_NE(decimalKey, nullptr);
    EXPECT_FALSE(decimalKey->isVisible());
}

TEST_P(PasswordChange, TheOperationsMenuOpensItAndCloses)
{
    TformOperationsMenu menu;
    menu.show();
    QString opened;
    // Registered before the tap, because the checks right after the tap expect the dialog to have
    // been opened and cancelled already.
    AnswerModal([&opened](QWidget *dialog) {
        opened = dialog->objectName();
        Tap(dialog, "lblButtons_Vazgec");
    });
    Tap(&menu, "lblMenu_SifreDegistir");
    EXPECT_EQ(opened, QStringLiteral("formPwdChange"));
    // The menu closes even though the dialog was cancelled.
    EXPECT_FALSE(menu.isVisible());
}

RUVO_ENGINE_TEST_SUITE(PasswordChange);
