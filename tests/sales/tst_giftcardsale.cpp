/*
 * Sells a gift card through HediyeKartiSat with the sales form open, then reads both the store
 * tables and the form's document to see what the sale left behind; a second test drives the menu
 * up to the supervisor question. Both tests write a gift-card definition and set the session's
 * card item before FormGoster creates the form. The form's Belge() is the document that the menu
 * works on. The slip-printing and supervisor hooks are program-wide, so each test installs a
 * recording lambda and replaces it again at its end.
 */
#include <gtest/gtest.h>

#include <QLineEdit>

#include "GiftCard.h"
#include "SalesMenu.h"
#include "RoutinesForms.h"
#include "SalesScreenFixture.h"
#include "ScriptedMessages.h"
#include "SlipPrinting.h"
#include "UnitAuth.h"
#include "UnitSalesTransactions.h"
#include "UserRights.h"
#include "db/Query.h"

// A gift card sold while the sales screen is open: the screen's own save
// stores it, and the screen is empty again afterwards.

namespace {

class GiftCardSale : public SalesScreenTest
{
protected:
    // Gives the first column of the first row, or -1 when the query finds no row. That keeps a
    // missing BV_PUANLINE row apart from one that holds 0 points.
    int Count(const QString &sql)
    {
        Query q(Store());
        EXPECT_TRUE(q.OpenSql(sql)) << q.LastError().toStdString();
        return q.IsEmpty() ? -1 : q.FieldByIndex(0).AsInteger();
    }
    // The one gift-card definition in force: two liras a point.
    void Definition()
    {
        QString error;
        ASSERT_TRUE(Store().Exec(
            QStringLiteral("DELETE FROM BV_PROMOTION WHERE TYPE_ = 0 AND LINETYPE = 9"), {},
            &error))
            << error.toStdString();
        // The wide date range keeps the definition in force on whatever day the test runs, and a
        // sale of 60 lies inside the 0 to 1000 total range.
        ASSERT_TRUE(Store().Exec(
            QStringLiteral(
                "INSERT INTO BV_PROMOTION (TYPE_, LINETYPE, BEGDATE, ENDDATE, FIRSTTOTAL, "
                "LASTTOTAL, POINTRATE, AVBLPOINTTOTAL) VALUES (0, 9, :B, :E, 0, 1000, 1, 2)"),
            {{QStringLiteral("B"), QDateTime(QDate(2000, 1, 1), QTime(0, 0))},
             {QStringLiteral("E"), QDateTime(QDate(2100, 1, 1), QTime(0, 0))}},
            &error))
            << error.toStdString();
    }
    ScriptedMessages m_messages;
};

TEST_P(GiftCardSale, TheOpenScreenSellsTheCardAndIsEmptiedAfterwards)
{
    // An ASSERT inside Definition only leaves that helper, so this wrapper is what stops the test
    // when the row could not be written.
    ASSERT_NO_FATAL_FAILURE(Definition());
    Session().ITEMPUANCARD = 1001;
    QStringList printed;
    TMakbuzYazdirmaServisleri slips;
    slips.HediyeKartiSatisFisiYazdir = [&printed](int ref) { printed << QString::number(ref); };
    MakbuzYazdirmaServisleriniKur(slips);
    m_form = qobject_cast<TformSalesTransactions *>(
        FormGoster(QStringLiteral("TformSalesTransactions")));
    ASSERT_NE(m_form, nullptr);
    ASSERT_TRUE(HediyeKartiMenusuAcilabilirMi(false)) << m_messages.Texts().join(';').toStdString();

    EXPECT_EQ(HediyeKartiSat(QStringLiteral("GC-1"), 60), THediyeKartiSonucu::Bitti);
    EXPECT_TRUE(m_messages.All().isEmpty()) << m_messages.Texts().join(';').toStdString();
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE WHERE CUSTCARDNO = 'GC-1'")),
              1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM BV_STPAYMENT WHERE TYPE_ = 5")), 1);
    // 60 liras at two liras a point are 30 points.
    EXPECT_EQ(Count(QStringLiteral("SELECT PUAN FROM BV_PUANLINE WHERE CUSTCARDNO = 'GC-1'")), 30);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTLINE")), 0);
    EXPECT_EQ(printed.size(), 1);
    EXPECT_TRUE(m_form->Belge().IslemBostami());
    EXPECT_TRUE(m_form->Belge().dxMemSatis.IsEmpty());
    EXPECT_EQ(m_form->Belge().iMusteriKartReferansi, 0) << "the card's customer does not stay";
    EXPECT_TRUE(m_form->findChild<QLineEdit *>(QStringLiteral("edtCustCardNo"))->text().isEmpty());

    // A sale on the screen: the menu refuses a card.
    m_form->Belge().SatisDurumu = 1;
    // An open state together with one posted line, even a blank one, makes the screen busy. The
    // argument then picks the message: false is refused as a sale, true as a return.
    m_form->Belge().dxMemSatis.Append();
    m_form->Belge().dxMemSatis.Post();
    m_messages.Clear();
    EXPECT_FALSE(HediyeKartiMenusuAcilabilirMi(false));
    EXPECT_FALSE(HediyeKartiMenusuAcilabilirMi(true));
    EXPECT_EQ(m_messages.Texts(),
              (QStringList{QStringLiteral("Ekranda işlem varken hediye kartı açılamaz."),
                           QStringLiteral("Ekranda işlem varken hediye kartı iade edilemez.")}));
    // The installed lambda holds a reference to the local list, so the hook must not outlive this
    // test.
    MakbuzYazdirmaServisleriniKur({});
}

// A cashier who needs a supervisor for right 23 is asked once for a card: the
// menu asks, and the checks that follow it do not ask again.
TEST_P(GiftCardSale, ASupervisorIsAskedOnceForTheCardSale)
{
    ASSERT_NO_FATAL_FAILURE(Definition());
    Session().ITEMPUANCARD = 1001;
    QString error;
    QString auth(40, QLatin1Char('0'));
    // Right n stands at index n - 1 of the string, so right 23 is index 22.
    auth[22] = QLatin1Char('2');
    ASSERT_TRUE(Store().Exec(QStringLiteral("UPDATE BV_USERS SET AUTH = :A WHERE CODE = '0001'"),
                             {{QStringLiteral("A"), auth}}, &error))
        << error.toStdString();
    Session().AuthGroup.clear();
    YetkileriYukle();
    QList<qint16> asked;
    // Answering true stands for a supervisor's approval, which lets the menu go on to
    // HediyeKartiAc.
    YetkiliSifreSorusunuKur([&asked](qint16 right) {
        asked << right;
        return true;
    });
    m_form = qobject_cast<TformSalesTransactions *>(
        FormGoster(QStringLiteral("TformSalesTransactions")));
    ASSERT_NE(m_form, nullptr);
    TSatisMenusuEkrani ekran;
    bool opened = false;
    ekran.HediyeKartiAc = [&opened] { opened = true; };
    TSatisMenusu menu(m_form->Belge(), ekran);
    EXPECT_EQ(menu.HediyeKarti(false), TMenuSonu::Kapanir);
    YetkiliSifreSorusunuKur(&TformAuth::YetkiliSifreSor);
    EXPECT_TRUE(opened) << m_messages.Texts().join(';').toStdString();
    // The whole list is compared, so a second question would give {23, 23} and fail.
    EXPECT_EQ(asked, QList<qint16>{23});
}

RUVO_ENGINE_TEST_SUITE(GiftCardSale);

} // namespace
