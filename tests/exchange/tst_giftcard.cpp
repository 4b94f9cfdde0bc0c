/*
 * Sells and refunds gift cards through the production functions, then reads the store's tables
 * back and compares them as text. SetUp fills and publishes a session, installs the integration
 * services and swaps the two slip printers for lambdas that append to m_printed; TearDown takes
 * these process-wide hooks out again. A test first sets the single points rule and, for a refund,
 * the fake service's answers. It then calls HediyeKartiSat or HediyeKartiIadesiniYap and checks
 * messages, rows and print requests together. The last test takes the same path through the
 * dialog.
 */
#include <gtest/gtest.h>

#include <QLineEdit>

#include "DemoStoreFixture.h"
#include "PaymentPorts.h"
#include "PromotionPorts.h"
#include "FakeIntegrationService.h"
#include "ModalHelpers.h"
#include "ScriptedMessages.h"
#include "TestFixtures.h"

#include "Connections.h"
#include "DemoStore.h"
#include "GiftCard.h"
#include "HeadOfficePoints.h"
#include "IntegrationServices.h"
#include "OperatingChecks.h"
#include "PaymentServices.h"
#include "SalesDocument.h"
#include "Session.h"
#include "SlipPrinting.h"
#include "UnitGiftCard.h"
#include "db/Query.h"

// Gift cards sold and refunded on a demo store against the fake integration
// service; the slips are caught at the print interface.

namespace {

// Serves both as the session's gift-card item and as the ITEMREF expected on the sale line. It has
// to exist in the demo store, since a key that is missing there, such as 999999, makes the sale
// refuse.
constexpr int kCardItem = 1001;

class GiftCard : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        ASSERT_TRUE(TillUsesDemoStore(Store()));
        // Comes before the session is filled, because WEBSERVICEADDR is taken from the started
        // service.
        ASSERT_TRUE(m_service.Start());
        // Starts from default values, so nothing an earlier test left in the shared session can
        // decide a result here.
        Session() = SessionValues{};
        SessionValues &s = Session();
        s.WEBSERVICEADDR = m_service.Address();
        s.KSCODE = QStringLiteral("01");
        s.CashierCode = QStringLiteral("0001");
        s.AuthGroup = QStringLiteral("Z");
        s.FIRMNR = 1;
        s.PERIODNR = 1;
        s.BRANCH = 4;
        s.YerelParaBirimiTipi = 160;
        s.YerelParaBirimiKodu = QStringLiteral("TRY");
        s.ITEMPUANCARD = kCardItem;
        s.DEFAULTFINKSREF = 7;
        s.DEFAULTCLREF = 8;
        // Comes back as BNACCREF in the payment row of a refund.
        s.DEFAULTBNACCREF = 9;
        PublishSession();
        EntegrasyonServisleriniKur();
        TMakbuzYazdirmaServisleri slips;
        // Instead of printing, both hooks note the kind of slip and the key they were given: a
        // receipt's key for "sale", a points line's key for "card". The lambdas hold this, so they
        // must be uninstalled before the fixture is destroyed.
        slips.HediyeKartiSatisFisiYazdir = [this](int ref) {
            m_printed << QStringLiteral("sale %1").arg(ref);
        };
        slips.HediyeKartiYazdir = [this](int ref) {
            m_printed << QStringLiteral("card %1").arg(ref);
        };
        MakbuzYazdirmaServisleriniKur(slips);
        Rule(0, 1000, 0.5);
    }
    void TearDown() override
    {
        // Drops the lambdas that point into this fixture; a slip printed by a later test would
        // otherwise write to a destroyed m_printed.
        MakbuzYazdirmaServisleriniKur({});
        OdemePortlari().PuanHarcamasiGonder.Fill({});
        OdemePortlari().HediyeCekiGetir.Fill({});
        OdemePortlari().TaksitOdemesiGonder.Fill({});
        WebServisProbunuKur(nullptr);
        PromosyonPortlari().MerkezPuanBakiyesi.Fill({});
        SetLocalConnection(nullptr);
        SetLocalConnectionSettings({});
        Session() = SessionValues{};
        PublishSession();
        EngineTest::TearDown();
    }

    void Exec(const QString &sql, const SqlParams &params = {})
    {
        QString error;
        // A fatal assertion leaves just this helper, not the calling test, which runs on with the
        // failure recorded.
        ASSERT_TRUE(Store().Exec(sql, params, &error)) << error.toStdString();
    }
    // The only gift-card points rule, in force today.
    void Rule(double firstTotal, double lastTotal, double moneyPerPoint)
    {
        // Deleting first makes each call replace the rule, so a test can override the one SetUp
        // stored and two rules never compete.
        Exec(QStringLiteral("DELETE FROM BV_PROMOTION WHERE TYPE_ = 0 AND LINETYPE = 9"));
        // FIRSTTOTAL and LASTTOTAL bound the card amounts the rule applies to, and AVBLPOINTTOTAL
        // holds the money one point is worth. With 0.5 there, an amount of 100 gives 100 / 0.5 =
        // 200 points.
        Exec(QStringLiteral("INSERT INTO BV_PROMOTION (TYPE_, LINETYPE, BEGDATE, ENDDATE, "
                            "FIRSTTOTAL, LASTTOTAL, POINTRATE, AVBLPOINTTOTAL) "
                            "VALUES (0, 9, :B, :E, :F, :L, 1, :A)"),
             {{QStringLiteral("B"), QDateTime(QDate(2000, 1, 1), QTime(0, 0))},
              {QStringLiteral("E"), QDateTime(QDate(2100, 1, 1), QTime(0, 0))},
              {QStringLiteral("F"), firstTotal},
              {QStringLiteral("L"), lastTotal},
              {QStringLiteral("A"), moneyPerPoint}});
    }
    // Turns each row into one string with its cells joined by "|". Text is kept as it is, and
    // other values go through a double with ten significant digits, so 40.00 becomes "40" whatever
    // numeric type the engine returns. A null number reads as "0", and an integer of more than ten
    // digits would lose its exact form.
    QStringList Rows(const QString &sql)
    {
        Query q(Store());
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(q.OpenSql(sql)) << q.LastError().toStdString();
        QStringList rows;
        for (q.First(); !q.Eof(); q.Next()) {
            QStringList cells;
            for (int i = 0; i < q.FieldCount(); ++i) {
                const QVariant v = q.FieldByIndex(i).Value();
                cells << (v.typeId() == QMetaType::QString
                              ? v.toString()
                              : QString::number(v.toDouble(), 'g', 10));
            }
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }
    int Count(const QString &table, const QString &where = QStringLiteral("1 = 1"))
    {
        const QStringList r =
            Rows(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where));
        // An empty result gives -1, which matches no expected count, so it cannot pass for a table
        // with zero rows.
        return r.isEmpty() ? -1 : r.first().toInt();
    }
    void Customer(const QString &cardNo)
    {
        // The card number doubles as the name. The reference 77 is a marker that the refund test
        // looks for in both the payment row and the document sent out.
        Exec(QStringLiteral("INSERT INTO BV_CUSTOMER (TYPE_, CARDNO, NAME_, LOGOCRMREF) "
                            "VALUES (1, :C, :C, 77)"),
             {{QStringLiteral("C"), cardNo}});
    }
    void Balance(const QString &money)
    {
        // Sets the balance the fake service reports for whichever card is asked about; it is not
        // derived from cards sold in the store.
        m_service.SetOutParameters(QStringLiteral("LogodanPuanGetir"),
                                   {{QStringLiteral("outdbPuanBakiyeTLTutar"), money}});
    }

    FakeIntegrationService m_service;
    ScriptedMessages m_messages;
    // Filled in call order by the print hooks. Each test gets a new fixture, so it starts empty,
    // but a test with several cases has to clear it itself.
    QStringList m_printed;
};

TEST_P(GiftCard, ASoldCardStoresTheReceiptItsPointsAndPrintsTheSlip)
{
    struct Case
    {
        double amount, moneyPerPoint;
        const char *points;
    };
    // The points are the amount divided by the money per point, rounded to a whole number: 100 /
    // 0.5 = 200, 100 / 3 = 33.3 gives 33, and 250.5 / 1 gives 251. The last case pins the half:
    // rounding to the even neighbour would give 250.
    const Case cases[] = {{100, 0.5, "200"}, {100, 3, "33"}, {250.5, 1, "251"}};
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.points);
        Rule(0, 1000, c.moneyPerPoint);
        // Every case needs a number of its own, because a sale registers the card as a customer
        // and a second sale of it would be refused.
        const QString card = QStringLiteral("HK%1").arg(++n);
        m_printed.clear();
        EXPECT_EQ(HediyeKartiSat(card, c.amount), THediyeKartiSonucu::Bitti)
            << m_messages.Texts().join(';').toStdString();
        EXPECT_TRUE(m_messages.All().isEmpty()) << m_messages.Texts().join(';').toStdString();
        const QString where = QStringLiteral("CUSTCARDNO = '%1'").arg(card);
        const QStringList receipt =
            Rows(QStringLiteral("SELECT LOGICALREF, CANCELLED FROM BV_STFICHE WHERE ") + where);
        // Fatal, since the next lines take the first element of this list.
        ASSERT_EQ(receipt.size(), 1);
        const QString ref = receipt.first().section(QLatin1Char('|'), 0, 0);
        EXPECT_EQ(receipt.first().section(QLatin1Char('|'), 1), QStringLiteral("0"));
        EXPECT_EQ(
            Rows(QStringLiteral("SELECT TYPE_, TOTAL FROM BV_STPAYMENT WHERE STFICHEREF = ") + ref),
            QStringList{QStringLiteral("5|%1").arg(c.amount)});
        EXPECT_EQ(Rows(QStringLiteral("SELECT ITEMREF, PRICE, VAT FROM BV_STLINE WHERE "
                                      "STFICHEREF = ") +
                       ref),
                  QStringList{QStringLiteral("%1|%2|0").arg(kCardItem).arg(c.amount)});
        // The two-argument arg fills %1 and %2 together; the next one puts the amount in both
        // places marked %3, as PUANPRICE and PAYMENTTOTAL are equal. The first case expects
        // "0|ref|200|100|0.5|100|0".
        EXPECT_EQ(Rows(QStringLiteral("SELECT TYPE_, STFICHEREF, PUAN, PUANPRICE, UNITPUANPRICE, "
                                      "PAYMENTTOTAL, STATUS FROM BV_PUANLINE WHERE ") +
                       where),
                  QStringList{QStringLiteral("0|%1|%2|%3|%4|%3|0")
                                  .arg(ref, QLatin1String(c.points))
                                  .arg(c.amount)
                                  .arg(c.moneyPerPoint)});
        EXPECT_EQ(Count(QStringLiteral("BV_CUSTOMER"), QStringLiteral("CARDNO = '%1'").arg(card)),
                  1);
        EXPECT_EQ(m_printed, QStringList{QStringLiteral("sale ") + ref});
    }
}

TEST_P(GiftCard, RefusalsWriteNothing)
{
    // Makes VAR1 a taken number. The remaining cases use YENI, which has to stay unregistered or
    // they would stop at the duplicate check instead of their own.
    Customer(QStringLiteral("VAR1"));
    struct Case
    {
        const char *what;
        const char *card;
        double amount;
        int itemRef;
        double firstTotal;
        THediyeKartiSonucu result;
        const char *message;
    };
    // Each row breaks one condition and leaves the others valid, so its message shows which check
    // refused. A card number of blanks counts as none, and in the last row the amount 50 lies
    // under a rule that begins at 60.
    const Case cases[] = {
        {"no card", "  ", 50, kCardItem, 0, THediyeKartiSonucu::Reddedildi,
         "Müşteri kart no girilmelidir."},
        {"card exists", "VAR1", 50, kCardItem, 0, THediyeKartiSonucu::KartNoTekrari,
         "Aynı müşteri kart noya ait bir kayıt daha var."},
        {"zero", "YENI", 0, kCardItem, 0, THediyeKartiSonucu::Reddedildi, "Tutar girilmelidir."},
        {"negative", "YENI", -5, kCardItem, 0, THediyeKartiSonucu::Reddedildi,
         "Tutar girilmelidir."},
        {"no item", "YENI", 50, 999999, 0, THediyeKartiSonucu::Reddedildi,
         "Hediye kartı için kullanılacak malzeme bulunamadı."},
        {"below every rule", "YENI", 50, kCardItem, 60, THediyeKartiSonucu::Reddedildi,
         "Hediye kartı tanımları bulunamadı."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        m_messages.Clear();
        // Set without publishing the session again; the refusal for 999999 shows that the sale
        // reads this value straight from Session().
        Session().ITEMPUANCARD = c.itemRef;
        Rule(c.firstTotal, 1000, 1);
        EXPECT_EQ(HediyeKartiSat(QString::fromUtf8(c.card), c.amount), c.result);
        EXPECT_EQ(m_messages.Texts(), QStringList{QString::fromUtf8(c.message)});
        // These counts cover the whole table, so a row written by an earlier case would show up
        // here too.
        EXPECT_EQ(Count(QStringLiteral("BV_STFICHE")), 0);
        EXPECT_EQ(Count(QStringLiteral("BV_PUANLINE")), 0);
        EXPECT_EQ(Count(QStringLiteral("BV_CUSTOMER"), QStringLiteral("CARDNO = 'YENI'")), 0);
    }
    // The range takes in 50 again, which leaves the zero worth of a point as the one reason to
    // refuse.
    Rule(0, 1000, 0);
    m_messages.Clear();
    Session().ITEMPUANCARD = kCardItem;
    EXPECT_EQ(HediyeKartiSat(QStringLiteral("YENI"), 50), THediyeKartiSonucu::Reddedildi)
        << "a rule without money per point would divide by zero";
    EXPECT_EQ(m_messages.Texts(),
              QStringList{QStringLiteral("Hediye kartı tanımları bulunamadı.")});
}

TEST_P(GiftCard, AFailedStoreFreesTheCardNumber)
{
    // The sale gets past its checks and then fails while storing, so whatever it had written by
    // then must be undone.
    Exec(QStringLiteral("DROP TABLE BV_STLINE"));
    // A failed store also returns Bitti; the shown message and the empty tables are what tell it
    // from a completed sale.
    EXPECT_EQ(HediyeKartiSat(QStringLiteral("HKX"), 40), THediyeKartiSonucu::Bitti);
    EXPECT_FALSE(m_messages.All().isEmpty()) << "the store's error is shown";
    EXPECT_EQ(Count(QStringLiteral("BV_STFICHE")), 0);
    EXPECT_EQ(Count(QStringLiteral("BV_CUSTOMER"), QStringLiteral("CARDNO = 'HKX'")), 0)
        << "the next try must not be refused as a duplicate";
    EXPECT_TRUE(m_printed.isEmpty());
}

TEST_P(GiftCard, ARefundBooksAtTheHeadOfficeThenPaysOutAndPrints)
{
    Customer(QStringLiteral("HK9"));
    // With 0.5 per point, the refund of 40 takes back 40 / 0.5 = 80 points, the PUAN value
    // expected below.
    Rule(0, 1000, 0.5);
    Balance(QStringLiteral("40"));
    // The answer is a reference number, a separator and a text. The 555 in front of the separator
    // ends up in LOGOPUANLINEREF.
    m_service.SetResult(QStringLiteral("LogoyaPuanGonder"), QStringLiteral("555\u00A9Tamam"));
    const double amount = KartPuanBakiyesiniGetir(QStringLiteral("HK9"));
    EXPECT_DOUBLE_EQ(amount, 40);
    EXPECT_EQ(HediyeKartiIadesiniYap(QStringLiteral("HK9"), amount), THediyeKartiSonucu::Bitti);
    EXPECT_TRUE(m_messages.All().isEmpty()) << m_messages.Texts().join(';').toStdString();
    // STFICHEREF is 0 because the refund has no sales receipt. The 9 is the session's
    // DEFAULTBNACCREF and the 77 the customer's reference.
    EXPECT_EQ(Rows(QStringLiteral("SELECT STFICHEREF, TYPE_, PAYMENTTYPE, TOTAL, SENDERP, "
                                  "BNACCREF, LOGOCRMREF, CUSTCARDNO FROM BV_STPAYMENT")),
              QStringList{QStringLiteral("0|7|2|40|2|9|77|HK9")});
    // The generated key is selected last, so the six predictable cells can be compared as one
    // piece and the key cut off for the slip check.
    const QStringList points = Rows(QStringLiteral(
        "SELECT TYPE_, LOGOPUANLINEREF, PUAN, PUANPRICE, UNITPUANPRICE, CUSTCARDNO, LOGICALREF "
        "FROM BV_PUANLINE"));
    ASSERT_EQ(points.size(), 1);
    EXPECT_EQ(points.first().section(QLatin1Char('|'), 0, 5),
              QStringLiteral("1|555|80|40|0.5|HK9"));
    EXPECT_EQ(m_printed,
              QStringList{QStringLiteral("card ") + points.first().section(QLatin1Char('|'), 6)});
    QStringList sent = m_service.ReceivedDocuments(QStringLiteral("LogoyaPuanGonder"),
                                                   QStringLiteral("fxmlMaster"));
    ASSERT_EQ(sent.size(), 1);
    // An empty namespace declaration inside a tag would keep the plain element texts below from
    // matching.
    sent.first().remove(QStringLiteral(" xmlns=\"\""));
    EXPECT_TRUE(sent.first().contains(QStringLiteral("<CUSTCARDNO>HK9</CUSTCARDNO>")))
        << sent.first().toStdString();
    EXPECT_TRUE(sent.first().contains(QStringLiteral("<LOGOCRMREF>77</LOGOCRMREF>")));
    EXPECT_TRUE(QFile::exists(m_folder.File(QStringLiteral("Temp/HediyeKartiIade.xml"))));
}

TEST_P(GiftCard, ARefundTheHeadOfficeDoesNotTakePaysNothing)
{
    Customer(QStringLiteral("HK9"));
    struct Case
    {
        const char *what;
        bool down;
        const char *answer;
        const char *message;
    };
    // Three ways to get no usable reference: a 0 in front of the separator, an answer that is no
    // number, and a service whose probe fails. All of them end in the same message.
    const Case cases[] = {
        {"refused", false, "0\u00A9Yetersiz puan",
         "Merkeze bağlantı kurulamadı. Puanla ödeme yapılamaz."},
        {"not a number", false, "abc", "Merkeze bağlantı kurulamadı. Puanla ödeme yapılamaz."},
        {"down", true, "", "Merkeze bağlantı kurulamadı. Puanla ödeme yapılamaz."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        m_messages.Clear();
        m_service.SetMode(c.down ? FakeIntegrationService::Mode::ProbeFalse
                                 : FakeIntegrationService::Mode::Normal);
        m_service.SetResult(QStringLiteral("LogoyaPuanGonder"), QString::fromUtf8(c.answer));
        HediyeKartiIadesiniYap(QStringLiteral("HK9"), 30);
        EXPECT_EQ(m_messages.Texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(Count(QStringLiteral("BV_STPAYMENT")), 0);
        EXPECT_EQ(Count(QStringLiteral("BV_PUANLINE")), 0);
        EXPECT_TRUE(m_printed.isEmpty());
    }
    // Brings the service back, so the unknown card alone causes the next refusal. Here
    // KartNoTekrari means that no customer has the number, whereas in a sale it means that one
    // already has.
    m_service.SetMode(FakeIntegrationService::Mode::Normal);
    m_messages.Clear();
    EXPECT_EQ(HediyeKartiIadesiniYap(QStringLiteral("YOK"), 30), THediyeKartiSonucu::KartNoTekrari);
    EXPECT_EQ(m_messages.Texts(), QStringList{QStringLiteral("Bu koda sahip müşteri bulunamadı.")});
}

TEST_P(GiftCard, ALocalFailureAfterTheHeadOfficeTookItNamesItsReference)
{
    Customer(QStringLiteral("HK9"));
    m_service.SetResult(QStringLiteral("LogoyaPuanGonder"), QStringLiteral("556\u00A9Tamam"));
    // The head office still accepts with 556, and the points line then fails locally. The local
    // rollback cannot reach that booking, so the message has to carry its reference.
    Exec(QStringLiteral("DROP TABLE BV_PUANLINE"));
    HediyeKartiIadesiniYap(QStringLiteral("HK9"), 30);
    ASSERT_EQ(m_messages.All().size(), 1);
    EXPECT_TRUE(m_messages.Texts().first().contains(QStringLiteral("556")))
        << m_messages.Texts().first().toStdString();
    EXPECT_EQ(Count(QStringLiteral("BV_STPAYMENT")), 0) << "the cash refund is rolled back too";
}

TEST_P(GiftCard, TheDialogSellsAndRefundsAsACashierTouchesIt)
{
    // The handler is set up before the dialog opens, because a modal call returns only after the
    // dialog is closed.
    AnswerModal([](QWidget *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Hediye Kartı"));
        EXPECT_FALSE(
            d->findChild<QWidget *>(QStringLiteral("pnlOperation_PuanGetir"))->isVisible());
        d->findChild<QLineEdit *>(QStringLiteral("edtCustCardNo"))->setText(QStringLiteral("D1"));
        d->findChild<QLineEdit *>(QStringLiteral("currEdtTutar"))->setText(QStringLiteral("75,00"));
        Tap(d, "lblButtons_Tamam");
    });
    TformGiftCard::HediyeKartiAc();
    EXPECT_EQ(
        Count(QStringLiteral("BV_PUANLINE"), QStringLiteral("CUSTCARDNO = 'D1' AND TYPE_ = 0")), 1)
        << m_messages.Texts().join(';').toStdString();

    // The refund works on the card sold above, whose sale registered D1 as a customer. The 75
    // comes from the fake service, not from that sale.
    Balance(QStringLiteral("75"));
    m_service.SetResult(QStringLiteral("LogoyaPuanGonder"), QStringLiteral("900\u00A9"));
    QString shown;
    AnswerModal([&shown](QWidget *d) {
        auto *amount = d->findChild<QLineEdit *>(QStringLiteral("currEdtTutar"));
        EXPECT_FALSE(amount->isEnabled());
        d->findChild<QLineEdit *>(QStringLiteral("edtCustCardNo"))->setText(QStringLiteral("D1"));
        Tap(d, "lblOperation_PuanGetir");
        // Read while the dialog is open, since its widgets need not outlive it. The amount field
        // is locked in a refund, so the text can only come from the fetched balance.
        shown = amount->text();
        Tap(d, "lblButtons_Tamam");
    });
    TformGiftCard::HediyeKartiIadeEt();
    EXPECT_EQ(shown, QStringLiteral("75,00"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT TYPE_, TOTAL FROM BV_STPAYMENT WHERE TYPE_ = 7")),
              QStringList{QStringLiteral("7|75")});
}

// TEST_P bodies run only once their suite is instantiated with parameters.
RUVO_ENGINE_TEST_SUITE(GiftCard);

} // namespace
