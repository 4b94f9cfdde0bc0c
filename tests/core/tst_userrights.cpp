/*
 * Checks how a cashier's stored rights decide whether an action is denied, when a supervisor
 * password is asked for, and what two small store look-ups return. Each rights test inserts users,
 * logs cashier 0001 in through LogIn(), which loads the rights from the store, and then calls
 * CheckUserRight(), whose result is true when the action is denied. The password dialog is modal,
 * so its answers are queued with AnswerModal() before the call that opens it. Session, local
 * connection and loaded rights are shared state, which SetUp() and TearDown() reset around each
 * test.
 */
#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "Connections.h"
#include "CoreForms.h"
#include "CorePorts.h"
#include "ModalHelpers.h"
#include "ScriptedMessages.h"
#include "Session.h"
#include "TestFixtures.h"
#include "UnitAuth.h"
#include "UserRights.h"

namespace {

const QString kDenied = QStringLiteral("Bu işlem için yetkili değilsiniz.");

class UserRights : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        CoreEkranlariniKaydet(); // the supervisor password dialog, as at start-up
        Session() = SessionValues{};
        SetLocalConnection(&Store());
        // Two users of the same type, one in group Z and one in no group, so only the group can
        // explain why one password is accepted and the other refused.
        AddUser(QStringLiteral("9999"), QStringLiteral("999999"), QStringLiteral("Z"), 2, {});
        AddUser(QStringLiteral("0005"), QStringLiteral("555555"), QString(), 2, {});
    }
    void TearDown() override
    {
        // Loading the rights for a code that has no row replaces those of the last cashier, which
        // would otherwise carry over into the next test. This runs while the store is still open.
        Session().CashierCode = QStringLiteral("nobody");
        YetkileriYukle(&Store());
        SetLocalConnection(nullptr);
        Session() = SessionValues{};
        EngineTest::TearDown();
    }

    void AddUser(const QString &code, const QString &password, const QString &group, int type,
                 const QString &auth)
    {
        QString error;
        // One bound CODE fills both the code and the name. A null QString is turned into an empty
        // one first, so the columns receive empty text and not NULL.
        ASSERT_TRUE(
            Store().Exec(QStringLiteral("INSERT INTO BV_USERS (CODE, NAME, PASSWORD, "
                                        "AUTHGROUP, AUTH, TYPE_, COMPULSORY) VALUES "
                                        "(:CODE, :CODE, :PASSWORD, :GRP, :AUTH, :TYPE, '')"),
                         {{QStringLiteral("CODE"), code},
                          {QStringLiteral("PASSWORD"), password},
                          {QStringLiteral("GRP"), group.isNull() ? QStringLiteral("") : group},
                          {QStringLiteral("AUTH"), auth.isNull() ? QStringLiteral("") : auth},
                          {QStringLiteral("TYPE"), type}},
                         &error))
            << error.toStdString();
    }

    // The logged-in cashier "0001" with these rights.
    void LogIn(const QString &auth, const QString &group, int type = 2)
    {
        // Inserts a new row every time; a test that logs in repeatedly has to delete user 0001
        // first.
        AddUser(QStringLiteral("0001"), QStringLiteral("123456"), group, type, auth);
        Session().CashierCode = QStringLiteral("0001");
        Session().AuthGroup = group;
        // Comes after the session values, because the cashier whose rights are loaded is taken
        // from them.
        YetkileriYukle(&Store());
    }

    ScriptedMessages m_messages;
};

} // namespace

TEST_P(UserRights, DigitsDefaultsAndTheGroupDecide)
{
    // Rights count from 1, so 49 zeros put the last digit at right 50.
    const QString fifty1 = QString(49, QLatin1Char('0')) + QStringLiteral("1");
    const QString fifty5 = QString(49, QLatin1Char('0')) + QStringLiteral("5");
    struct Case
    {
        QString auth;
        const char *group;
        int type;
        qint16 right;
        bool force;
        bool show;
        // The expected result of CheckUserRight(): true means refused.
        bool denied;
        bool message;
    } cases[] = {
        {"0120", "", 2, 1, false, true, false, false},
        {"0120", "", 2, 2, false, true, true, true},
        {"0120", "", 2, 2, false, false, true, false},
        {"0120", "", 2, 4, false, true, false, false},
        {"0120", "", 2, 5, false, true, true, true},    // beyond the list
        {"0120", "", 2, 50, false, true, false, false}, // default allowed
        {"0120", "", 2, 0, false, true, true, true},
        {"5x0", "", 2, 1, false, true, true, true}, // digit 5 counts as absent
        {"5x0", "", 2, 2, false, true, true, true}, // so does a letter
        {"5x0", "", 2, 3, false, true, false, false},
        {fifty1, "", 2, 50, false, true, true, true}, // a stored 1 beats the default
        {fifty5, "", 2, 50, false, true, false, false},
        {"", "", 2, 51, false, true, false, false},
        {"", "", 2, 121, false, true, false, false},
        {"", "", 2, 128, false, true, false, false},
        {"", "", 2, 49, false, true, true, true},
        {"0000", "", 1, 1, false, true, true, true}, // a type 1 row carries no rights
        {"1111", "Z", 2, 1, false, true, false, false},
        {"1111", "Z", 2, 200, false, true, false, false},
        {"1111", "Z", 2, 1, true, true, true, true},
        {"0000", "Z", 2, 1, true, true, false, false},
    };
    // With "0120", right 1 reads 0 and is allowed, right 2 reads 1 and is denied, and right 5 lies
    // past the end and is denied by default. Group Z passes whatever its digits say, unless force
    // is set; then "1111" denies right 1 and "0000" allows it.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.auth.toStdString() + " group '" + c.group + "' right " +
                     std::to_string(c.right) + (c.force ? " forced" : ""));
        ASSERT_TRUE(Store().Exec(QStringLiteral("DELETE FROM BV_USERS WHERE CODE = '0001'")));
        LogIn(c.auth, QString::fromLatin1(c.group), c.type);
        m_messages.Clear();
        EXPECT_EQ(CheckUserRight(c.right, c.force, c.show), c.denied);
        // The message depends on show: a denial with show off is silent.
        EXPECT_EQ(m_messages.Texts(), c.message ? QStringList{kDenied} : QStringList{});
    }
}

TEST_P(UserRights, AnUnknownCashierHasOnlyTheDefaultRights)
{
    LogIn(QStringLiteral("0000"), QString());
    // The quotes have to be compared as plain text. Read as SQL, this condition would match
    // existing rows.
    Session().CashierCode = QStringLiteral("' OR '1'='1");
    YetkileriYukle(&Store());
    // Right 1 was allowed by the "0000" loaded before, so the denial shows that the reload dropped
    // the old digits.
    EXPECT_TRUE(CheckUserRight(1, false, false));
    EXPECT_FALSE(CheckUserRight(50, false, false));
}

TEST_P(UserRights, ASupervisorPasswordOnTheKeypadAllows)
{
    // The digit 2 makes right 1 depend on a supervisor's password.
    LogIn(QStringLiteral("2"), QString());
    QString typed;
    // Queued beforehand, because CheckUserRight() does not return until the dialog has been
    // answered.
    AnswerModal([&typed](QWidget *dialog) {
        EXPECT_EQ(dialog->objectName(), QStringLiteral("formAuth"));
        for (int i = 0; i < 6; ++i)
            Tap(dialog, "lblNormal_9");
        Tap(dialog, "lblNormal_11"); // a seventh digit does not fit
        // Read before the confirming tap, which ends the dialog.
        typed = dialog->findChild<QLineEdit *>(QStringLiteral("edtKasiyerSifresi"))->text();
        Tap(dialog, "lblButtons_Tamam");
    });
    EXPECT_FALSE(CheckUserRight(1, false, true));
    EXPECT_EQ(typed, QStringLiteral("999999"));
    EXPECT_TRUE(m_messages.All().isEmpty());
}

TEST_P(UserRights, ABlankOrWrongPasswordKeepsAskingAndCancelDenies)
{
    LogIn(QStringLiteral("2"), QString());
    AnswerModal([](QWidget *dialog) {
        auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("edtKasiyerSifresi"));
        QTest::keyClicks(edit, QStringLiteral("  "));
        Tap(dialog, "lblButtons_Tamam");
        // Removes the two spaces, so the next try consists of the typed password alone.
        edit->clear();
        QTest::keyClicks(edit, QStringLiteral("555555")); // a cashier outside group Z
        Tap(dialog, "lblButtons_Tamam");
        EXPECT_TRUE(dialog->isVisible());
        Tap(dialog, "lblButtons_Vazgec");
    });
    EXPECT_TRUE(CheckUserRight(1, false, true));
    // Exactly two messages: cancelling denies without adding one of its own.
    EXPECT_EQ(m_messages.Texts(), (QStringList{QStringLiteral("Şifre girilmelidir."),
                                               QStringLiteral("Hatalı şifre.")}));
}

// A till that never registered the supervisor password dialog names what is
// missing instead of passing the denial off as the supervisor's.
TEST_P(UserRights, WithoutThePasswordDialogTheMissingPieceIsNamed)
{
    LogIn(QStringLiteral("2"), QString());
    YetkiliSifreSorusunuKur(nullptr);
    EXPECT_TRUE(CheckUserRight(1, false, true));
    EXPECT_EQ(m_messages.Texts(),
              QStringList{QStringLiteral("Bu işlem bu kurulumda bağlanmamış: YetkiliSifreSorusu")});
    // This class's TearDown() does not touch the setting, so the test puts the dialog back itself.
    YetkiliSifreSorusunuKur(&TformAuth::YetkiliSifreSor);
}

TEST_P(UserRights, ScreenMessageAndCustomerGroup)
{
    EXPECT_EQ(EkranMesajiGetir(), QString());
    for (const auto &[type, text] : {std::pair{0, "Fiş başlığı"}, std::pair{3, "Hoş geldiniz"}})
        ASSERT_TRUE(Store().Exec(
            QStringLiteral("INSERT INTO BV_HEADER (TYPE_, DESCRIPTION) VALUES (:T, :D)"),
            {{QStringLiteral("T"), type}, {QStringLiteral("D"), QString::fromUtf8(text)}}));
    // Both rows are in the table; the text of type 3 is the one returned, not that of type 0.
    EXPECT_EQ(EkranMesajiGetir(), QStringLiteral("Hoş geldiniz"));

    ASSERT_TRUE(Store().Exec(QStringLiteral("INSERT INTO BV_CUSTOMER (TYPE_, CARDNO, GRPCODE) "
                                            "VALUES (1, '4000123', '  VIP ')")));
    // The stored group has blanks on both sides and comes back trimmed.
    EXPECT_EQ(MusteriGrupKoduGetir(QStringLiteral("4000123")), QStringLiteral("VIP"));
    EXPECT_EQ(MusteriGrupKoduGetir(QStringLiteral("' OR '1'='1")), QString());
    EXPECT_EQ(MusteriGrupKoduGetir(QStringLiteral("4000999")), QString());
    EXPECT_TRUE(m_messages.All().isEmpty());
}

TEST_P(UserRights, LookUpsOnAStoreWithoutTablesGiveNothing)
{
    // A database without the tables makes the queries fail; both look-ups have to answer with an
    // empty text and show no message.
    SetLocalConnection(&Empty());
    EXPECT_EQ(EkranMesajiGetir(), QString());
    EXPECT_EQ(MusteriGrupKoduGetir(QStringLiteral("4000123")), QString());
    EXPECT_TRUE(m_messages.All().isEmpty());
    SetLocalConnection(&Store());
}

RUVO_ENGINE_TEST_SUITE(UserRights);
