/*
 * Drives the real payment dialogs on Qt's offscreen platform. A callback handed to AnswerModal
 * finds edits and buttons by object name, types and taps, while the static dialog function under
 * test waits for the dialog to close and then returns the result. The answer is therefore
 * registered before the call and has to leave the dialog closed; a dialog opened from another one
 * gets a nested answer. Session, sales screen fields and ports are shared state that SetUp fills
 * and TearDown resets. Tests that need an open sale register a local document and take it out
 * again at the end.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QAction>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "DemoStoreFixture.h"
#include "PaymentPorts.h"
#include "SalesScreenFields.h"
#include "PromotionPorts.h"
#include "ModalHelpers.h"
#include "ScriptedMessages.h"
#include "TestFixtures.h"

#include "CardLookups.h"
#include "Connections.h"
#include "DemoStore.h"
#include "DocumentCodes.h"
#include "PaymentServices.h"
#include "SalesDocument.h"
#include "Session.h"
#include "HeadOfficePoints.h"
#include "OperatingChecks.h"
#include "UnitCashPayment.h"
#include "UnitCheckPayment.h"
#include "UnitGiftChequePayment.h"
#include "UnitCrdtPymFromMainFrm.h"
#include "UnitMakePayment.h"
#include "UnitPartialPaying.h"
#include "UnitPayment.h"
#include "UnitPuanPayment.h"

// The payment dialogs on the offscreen platform, touched as a cashier does.

namespace {

constexpr int kTry = 160;

// Sets the text in one go instead of sending keys, so text that a keyboard filter would stop still
// reaches the dialog's own check. A failed ASSERT_NE leaves this helper but not the calling test.
void Type(QWidget *dialog, const char *edit, const QString &text)
{
    auto *e = dialog->findChild<QLineEdit *>(QString::fromLatin1(edit));
    ASSERT_NE(e, nullptr) << edit;
    e->setText(text);
}

class PaymentDialogs : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        ASSERT_TRUE(TillUsesDemoStore(Store()));
        Session() = SessionValues();
        SessionValues &s = Session();
        s.YerelParaBirimiTipi = kTry;
        s.YerelParaBirimiKodu = QStringLiteral("TRY");
        s.YerelParaBirimiAdi = QStringLiteral("Türk Lirası");
        // Deliberately an account that the demo store does not list, so the dialogs have to fall
        // back to the first entry.
        s.DEFAULTBNACCREF = 999;
        s.AuthGroup = QStringLiteral("Z");
        FiyatTipiOdemeKisitlariniYukle(1, &Store());
        // Fills the sales screen without a customer card; tests that need one call it again with a
        // card number.
        SatisEkraniAlanlariniDoldur();
    }
    // The ports, the probe and the connection outlive the fixture, and some of them hold lambdas
    // that refer to locals of a test, so they are emptied here.
    void TearDown() override
    {
        SatisEkraniAlanlariniBosalt();
        OdemePortlari().PuanHarcamasiGonder.Fill({});
        OdemePortlari().HediyeCekiGetir.Fill({});
        OdemePortlari().TaksitOdemesiGonder.Fill({});
        PromosyonPortlari().MerkezPuanBakiyesi.Fill({});
        WebServisProbunuKur(nullptr);
        SetLocalConnection(nullptr);
        SetLocalConnectionSettings({});
        Session() = SessionValues();
        EngineTest::TearDown();
    }

    void Exec(const QString &sql)
    {
        QString error;
        ASSERT_TRUE(Store().Exec(sql, {}, &error)) << error.toStdString();
    }

    // Records the messages the dialogs show, so that a refusal can be checked by its text.
    ScriptedMessages m_messages;
};

// The dialog must turn down what rounds to zero or less, and stay open when it does so.
TEST_P(PaymentDialogs, TheAmountDialogRefusesNothingAndNegatives)
{
    struct Case
    {
        const char *typed;
        bool accepted;
    };
    // The limit is half a kuruş: 0,004 rounds to zero and is refused, 0,005 becomes 0,01 and
    // passes. Both the comma and the point are taken as decimal sign.
    const Case cases[] = {{"0,004", false}, {"-5", false},   {"abc", false},
                          {"", false},      {"0,005", true}, {"12.5", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        m_messages.Clear();
        // Proves that the dialog appeared. Without it the checks inside the callback could be
        // skipped unnoticed.
        bool opened = false;
        AnswerModal([&](QWidget *d) {
            opened = true;
            EXPECT_EQ(d->findChild<QLineEdit *>(QStringLiteral("currEdtTutar"))->text(),
                      QStringLiteral("40,00"))
                << "starts with what remains";
            Type(d, "currEdtTutar", QString::fromLatin1(c.typed));
            Tap(d, "lblButtons_Tamam");
            // A refused amount leaves the dialog open. It has to be cancelled here, or the call
            // below would not return.
            if (d->isVisible())
                Tap(d, "lblButtons_Vazgec");
        });
        // 60 of 100 are already paid and 40 remain; the edit starts with that 40.
        double paid = 60;
        const bool ok = TformMakePayment::OdemeGirisi(100, paid, 40, 1, QStringLiteral("TRY"));
        EXPECT_TRUE(opened);
        EXPECT_EQ(ok, c.accepted);
        // Text that is no amount at all is refused as one, before the zero check.
        const QString refusal = QLatin1String(c.typed) == QLatin1String("abc")
                                    ? QStringLiteral("Geçersiz tutar.")
                                    : QStringLiteral("Tutar girilmelidir.");
        EXPECT_EQ(m_messages.Texts(), c.accepted ? QStringList() : QStringList{refusal});
    }
}

// Covers text that a number parser might accept but a cashier cannot have meant: exponents, a long
// paste, and amounts beyond a thousand times what is due.
TEST_P(PaymentDialogs, ATypedAmountBeyondTheDigitsOrTheLimitIsRefused)
{
    enum Dialog { Tender, Amount, Cash };
    struct Case
    {
        Dialog dialog;
        QString typed;
        bool accepted;
    };
    // Stands for a bar code or other long text pasted into the amount field.
    const QString pasted(200, QLatin1Char('9'));
    // Tender of 87,35 (at most 87 350), amount and cash against 40 left.
    const QList<Case> cases{
        {Tender, QStringLiteral("1e9"), false},
        {Tender, QStringLiteral("1E2"), false},
        {Tender, pasted, false},
        {Tender, QStringLiteral("123456789012345"), false},
        {Tender, QStringLiteral("87350,01"), false},
        {Tender, QStringLiteral("87350"), true},
        {Tender, QStringLiteral("100"), true},
        {Amount, QStringLiteral("1e9"), false},
        {Amount, pasted, false},
        {Amount, QStringLiteral("40000,01"), false},
        {Amount, QStringLiteral("40"), true},
        {Cash, QStringLiteral("4e1"), false},
        {Cash, pasted, false},
        {Cash, QStringLiteral("40"), true},
    };
    for (const Case &c : cases) {
        // Shortens the typed text so that the 200 nines do not flood the failure output.
        SCOPED_TRACE(
            QStringLiteral("%1 %2").arg(int(c.dialog)).arg(c.typed.left(20)).toStdString());
        m_messages.Clear();
        // The tender dialog names its amount edit differently from the other two.
        const char *edit = c.dialog == Tender ? "dbFltEdtPaidTotal" : "currEdtTutar";
        // Shows that a refusal keeps the dialog open for a correction instead of closing it with a
        // failed result.
        bool stayedOpen = false;
        AnswerModal([&](QWidget *d) {
            Type(d, edit, c.typed);
            Tap(d, "lblButtons_Tamam");
            stayedOpen = d->isVisible();
            if (stayedOpen)
                Tap(d, "lblButtons_Vazgec");
        });
        bool ok = false;
        double paid = 0, change = 0, rate = 0, foreign = 0;
        QString code, receipt, note;
        switch (c.dialog) {
        case Tender:
            // The upper limit is 1000 × 87.35 = 87350: that amount passes and one kuruş more does
            // not. 1E2 is refused although the same value written as 100 passes.
            ok = TformPayment::AraToplamGiris(87.35, paid, change);
            break;
        case Amount:
            // Leaves 40 of 100, so the limit is 40000 and 40000,01 is refused.
            paid = 60;
            ok = TformMakePayment::OdemeGirisi(100, paid, 40, 1, QStringLiteral("TRY"));
            break;
        case Cash:
            // This dialog is not given the rest and works it out as 100 - 60. 4e1 is refused
            // although it means the same 40.
            paid = 60;
            ok = TformCashPayment::NakitOdeme(100, false, paid, rate, foreign, code, receipt, note);
            break;
        }
        EXPECT_EQ(ok, c.accepted);
        EXPECT_EQ(stayedOpen, !c.accepted);
        EXPECT_EQ(m_messages.Texts(),
                  c.accepted ? QStringList() : QStringList{QStringLiteral("Geçersiz tutar.")});
    }
}

// The plan chosen in the list has to come back with its code, its reference and the note.
TEST_P(PaymentDialogs, ACardAmountWithACompulsoryPlan)
{
    Exec(QStringLiteral("INSERT INTO BV_PAYPLANS (TYPE_, LOGOPAYPLANREF, CODE, DEFINITION_) "
                        "VALUES (1, 33, 'P3', '3 Taksit')"));
    // Links the plan to bank account 201, the account that the dialog is opened for below.
    Exec(QStringLiteral("INSERT INTO BV_PAYLINES (LOGOPAYPLANREF, PAYMENTTYPE, BANKACCREF) "
                        "VALUES (33, 4, 201)"));
    AnswerModal([&](QWidget *d) {
        auto *plans = d->findChild<QComboBox *>(QStringLiteral("lkpEdtOdemePlani"));
        // The list holds one entry more than the single plan in the store; the plan itself is at
        // index 1, as the returned code P3 shows.
        ASSERT_EQ(plans->count(), 2);
        plans->setCurrentIndex(1);
        Type(d, "edtAciklama", QStringLiteral("not"));
        Tap(d, "lblButtons_Tamam");
    });
    // No amount is typed, so the 100 that comes back is the rest the dialog started with.
    double paid = 0;
    QString plan, note;
    int ref = 0;
    ASSERT_TRUE(TformMakePayment::KrediKartiOdemeGirisi(100, 201, paid, 100, 1,
                                                        QStringLiteral("TRY"), plan, note, ref));
    EXPECT_DOUBLE_EQ(paid, 100);
    EXPECT_EQ(plan, QStringLiteral("P3"));
    EXPECT_EQ(ref, 33);
    EXPECT_EQ(note, QStringLiteral("not"));
}

// A tender below the total is refused and may be corrected in the same dialog. The change is shown
// as soon as the new amount is in the edit.
TEST_P(PaymentDialogs, TheSubTotalTenderShowsTheChange)
{
    AnswerModal([&](QWidget *d) {
        Type(d, "dbFltEdtPaidTotal", QStringLiteral("80"));
        Tap(d, "lblButtons_Tamam");
        EXPECT_TRUE(m_messages.Saw(QStringLiteral("Eksik ödeme yapılamaz.")));
        Type(d, "dbFltEdtPaidTotal", QStringLiteral("100"));
        // 100 - 87.35 = 12.65, read before the confirming tap, so the cashier sees the change
        // before closing the dialog.
        EXPECT_EQ(d->findChild<QLineEdit *>(QStringLiteral("dbFltEdtPaybackTotal"))->text(),
                  QStringLiteral("12,65"));
        Tap(d, "lblButtons_Tamam");
    });
    double paid = 0, change = 0;
    ASSERT_TRUE(TformPayment::AraToplamGiris(87.35, paid, change));
    EXPECT_DOUBLE_EQ(paid, 100);
    EXPECT_DOUBLE_EQ(change, 12.65);
}

// A card has to match the total to the kuruş, while a bank transfer may cover part of it; neither
// may exceed it.
TEST_P(PaymentDialogs, ACardMustPayTheTotalExactly)
{
    struct Case
    {
        bool transfer;
        const char *typed;
        QString message;
    };
    // 99,99 and 100,01 lie one kuruş on either side of the total. The transfer of 60 is accepted
    // where a card would be refused for paying too little.
    const Case cases[] = {
        {false, "99,99", QStringLiteral("Eksik ödeme yapılamaz.")},
        {false, "100,01", QStringLiteral("Fazla ödeme yapılamaz.")},
        {false, "0", QStringLiteral("Tutar girilmelidir.")},
        {false, "100", {}},
        {true, "60", {}},
        {true, "100,01", QStringLiteral("Fazla ödeme yapılamaz.")},
    };
    // The bank account a transfer may go to.
    Exec(QStringLiteral("INSERT INTO BV_CARDS (TYPE_, CODE, NAME, CARDREF, CARDTYPE) "
                        "VALUES (4, '102.09', 'Havale Hesabı', 150, 1)"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        m_messages.Clear();
        // Stays empty if no dialog opens, so the title check after the call also proves that the
        // right one was shown.
        QString title;
        AnswerModal([&](QWidget *d) {
            title = d->windowTitle();
            // The default account 999 is not in the list: the first one is chosen.
            EXPECT_EQ(d->findChild<QComboBox *>(QStringLiteral("cmbBankaHesap"))->currentData(),
                      c.transfer ? 150 : 101);
            Type(d, "currEdtTutar", QString::fromLatin1(c.typed));
            Tap(d, "lblButtons_Tamam");
            if (d->isVisible())
                Tap(d, "lblButtons_Vazgec");
        });
        double paid = 0, rate = 0, foreign = 0;
        // Starts from values that no accepted payment returns, so the checks on type and account
        // cannot pass by chance.
        int type = -1, account = 0;
        QString code, plan, note;
        const bool ok = c.transfer ? TformCrdtPymFromMainFrm::BankaHavalesiIleOdeme(
                                         100, paid, rate, foreign, type, account, code, plan, note)
                                   : TformCrdtPymFromMainFrm::KrediKartliOdeme(
                                         100, paid, rate, foreign, type, account, code, plan, note);
        EXPECT_EQ(title, c.transfer ? QStringLiteral("Banka Havalesi")
                                    : QStringLiteral("Kredi Kartlı Ödeme"));
        EXPECT_EQ(ok, c.message.isEmpty());
        EXPECT_EQ(m_messages.Texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        if (ok) {
            EXPECT_EQ(account, c.transfer ? 150 : 101);
            EXPECT_EQ(code, QStringLiteral("TRY"));
            EXPECT_EQ(type, kTry);
            // An accepted payment also leaves its line type in the session, where it is 1 for the
            // local currency.
            EXPECT_EQ(Session().OdemeLINEEXCTYPE, 1);
        }
    }
}

// Two dialogs are stacked here: the button screen, and the details that a bank button opens on top
// of it.
TEST_P(PaymentDialogs, ABankButtonOpensTheDetailsOfItsAccount)
{
    // An account with reference 0 gets a button and a name like the others, but there is nothing a
    // payment could be booked to.
    Exec(QStringLiteral("INSERT INTO BV_CARDS (TYPE_, CODE, NAME, CARDREF) "
                        "VALUES (6, 'BOS', 'Boş Kart', 0)"));
    AnswerModal([&](QWidget *buttons) {
        EXPECT_EQ(buttons->findChild<QLabel *>(QStringLiteral("lblButtons_Credit5"))->text(),
                  QStringLiteral("Boş Kart"));
        Tap(buttons, "lblButtons_Credit5"); // no account: nothing opens
        // The tap before must leave the button screen on top. The nested answer is registered
        // after this check, so it meets the dialog of the second button.
        EXPECT_EQ(QApplication::activeModalWidget(), buttons);
        // Has to be set before the tap that opens the details, because that tap does not return
        // until they are closed.
        AnswerModal([](QWidget *details) {
            EXPECT_EQ(details->objectName(), QStringLiteral("formCrdtPymFromMainFrmBtnDtl"));
            Tap(details, "lblButtons_Tamam");
        });
        Tap(buttons, "lblButtons_Credit2");
    });
    double paid = 0, rate = 0, foreign = 0;
    int type = 0, account = 0;
    QString code, plan, note;
    ASSERT_TRUE(TformCreditPaymentBtn::KrediKartliOdeme(45.5, atAnaForm, false, paid, rate, foreign,
                                                        type, account, code, plan, note));
    EXPECT_EQ(account, 202);
    // The details were confirmed without typing, so the full amount of 45.5 is paid.
    EXPECT_DOUBLE_EQ(paid, 45.5);
    EXPECT_EQ(code, QStringLiteral("TRY"));
}

// A number made of blanks counts as empty, but a number that has content is returned exactly as
// typed, leading space included.
TEST_P(PaymentDialogs, AChequeNeedsItsNumber)
{
    AnswerModal([&](QWidget *d) {
        Type(d, "edtCekNo", QStringLiteral("   "));
        Tap(d, "lblButtons_Tamam");
        EXPECT_TRUE(m_messages.Saw(QStringLiteral("Çek no girilmelidir.")));
        Type(d, "edtCekNo", QStringLiteral(" 55"));
        Type(d, "edtBankaAdi", QStringLiteral("Ziraat"));
        Tap(d, "lblButtons_Tamam");
    });
    TCekSonucu c;
    // 20 of 100 are paid and 80 remain; with no amount typed, the cheque covers those 80.
    ASSERT_TRUE(TformCheckPayment::CekIleOdeme(100, 20, 80, c));
    EXPECT_DOUBLE_EQ(c.fltOdenen, 80);
    EXPECT_EQ(c.strCekNo, QStringLiteral(" 55"));
    EXPECT_EQ(c.strBankaAdi, QStringLiteral("Ziraat"));
    EXPECT_EQ(c.strDovizKodu, QStringLiteral("TRY"));
    EXPECT_EQ(c.iDovizTipi, kTry);
}

// The balance is checked before the dialog is shown, so no answer is registered here. A dialog
// that opened would have nobody to close it.
TEST_P(PaymentDialogs, PointsWithoutABalanceNeverOpen)
{
    Session().PointInfCntAcik = false;
    double paid = 0;
    EXPECT_FALSE(TformPuanPayment::PuanlaOdeme(100, 1, paid, 100));
    EXPECT_EQ(m_messages.Texts(),
              QStringList{QStringLiteral("Puan bakiyesi yetersiz. Puanla ödeme yapılamaz.")});
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// The screen works on copies of the document's tables and writes them back when the payment is
// complete. Cancelling must therefore leave no trace, even after a payment was taken on the
// screen.
TEST_P(PaymentDialogs, TheScreenTakesCashAndACardOrLeavesEverythingAsItWas)
{
    TSatisBelgesi belge;
    MemTable &g = belge.dxMemDovizGrid;
    g.Append();
    g.FieldByName(QStringLiteral("CURRTYPE")).SetValue(kTry);
    g.FieldByName(QStringLiteral("CURRCODE")).SetValue(QStringLiteral("TRY"));
    g.FieldByName(QStringLiteral("CURRNAME")).SetValue(QStringLiteral("Türk Lirası"));
    g.FieldByName(QStringLiteral("CURRRATE")).SetValue(1.0);
    // One local row with 100 to pay, all of it from sales and none from orders.
    for (const char *f : {"TOPLAM", "KALAN", "SATISTOPLAM"})
        g.FieldByName(QString::fromLatin1(f)).SetValue(100.0);
    for (const char *f : {"ODENEN", "TMPODENEN", "PARAUSTU", "SIPARISTOPLAM"})
        g.FieldByName(QString::fromLatin1(f)).SetValue(0.0);
    g.Post();
    // Makes this local document the open sale that the screen works with. It has to be withdrawn
    // before the document goes out of scope.
    AcikSatisBelgesiniKaydet(&belge);

    // Plays the screen once and returns the result with the number of payment rows handed out.
    // Both runs start with 30 in cash and part ways after that.
    const auto run = [&](bool pay) {
        MemTable out;
        // The result table needs the payment columns before it is opened, so it borrows them from
        // the document.
        out.CopyStructureFrom(belge.dxMemOdeme);
        out.Open();
        AnswerModal([&](QWidget *screen) {
            EXPECT_EQ(screen->objectName(), QStringLiteral("formPartialPaying"));
            EXPECT_EQ(screen->findChild<QLabel *>(QStringLiteral("lblButtons_Cash1"))->text(),
                      QStringLiteral("Türk Lirası"));
            EXPECT_EQ(screen->findChild<QLabel *>(QStringLiteral("lblButtons_Credit2"))->text(),
                      QStringLiteral("World Kart"));
            // The loyalty service is not in use: its key stays hidden.
            EXPECT_FALSE(
                screen->findChild<QWidget *>(QStringLiteral("pnlButtons_Umico"))->isVisible());
            // The amount dialog opens inside the tap on the cash button, so its answer has to be
            // waiting first.
            AnswerModal([](QWidget *d) {
                Type(d, "currEdtTutar", QStringLiteral("30"));
                Tap(d, "lblButtons_Tamam");
            });
            Tap(screen, "lblButtons_Cash1");
            // Cancels with 30 already booked on the screen, which is the state that must not reach
            // the document.
            if (!pay) {
                Tap(screen, "lblButtons_Vazgec");
                return;
            }
            // Confirming with 70 still open is refused and the screen stays, so the card can pay
            // the rest.
            Tap(screen, "lblButtons_Tamam");
            EXPECT_TRUE(m_messages.Saw(QStringLiteral("Eksik ödeme yapılamaz.")));
            AnswerModal([](QWidget *d) {
                EXPECT_EQ(d->findChild<QLineEdit *>(QStringLiteral("currEdtTutar"))->text(),
                          QStringLiteral("70,00"));
                Tap(d, "lblButtons_Tamam");
            });
            Tap(screen, "lblButtons_Credit1"); // pays the rest: the screen closes by itself
        });
        double paid = 0, change = 0;
        bool installment = false;
        const bool ok = TformPartialPaying::EvraklaOdeme(100, 0, 100, paid, change,
                                                         belge.dxMemOdeme, belge.dxMemPuanHarca,
                                                         belge.dxMemDovizGrid, installment, out);
        return std::make_pair(ok, out.RecordCount());
    };

    // The cancelled run comes first. If it changed the document, the 70,00 expected in the second
    // run would not be met.
    const auto [cancelled, none] = run(false);
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(none, 0);
    belge.dxMemDovizGrid.First();
    // The full 100 are still open, although 30 had been taken on the screen.
    EXPECT_DOUBLE_EQ(belge.dxMemDovizGrid.FieldByName(QStringLiteral("KALAN")).AsFloat(), 100);
    EXPECT_TRUE(belge.dxMemOdeme.IsEmpty());

    const auto [paid, rows] = run(true);
    EXPECT_TRUE(paid);
    EXPECT_EQ(rows, 2);
    belge.dxMemDovizGrid.First();
    EXPECT_DOUBLE_EQ(belge.dxMemDovizGrid.FieldByName(QStringLiteral("KALAN")).AsFloat(), 0);
    // After the completed run the grid has the sum of both payments, 30 in cash and 70 by card.
    EXPECT_DOUBLE_EQ(belge.dxMemDovizGrid.FieldByName(QStringLiteral("ODENEN")).AsFloat(), 100);
    AcikSatisBelgesiKaydiniSil(&belge);
}

// Ordinary cash may exceed the rest because change can be given. An installment payment may not.
TEST_P(PaymentDialogs, CashOnTheInstallmentScreenPaysNoMoreThanTheRest)
{
    struct Case
    {
        bool installment;
        const char *typed;
        QString message;
    };
    // The rest is 80. The same 80,01 is refused with the installment flag and accepted without it,
    // and a negative amount is treated as none.
    const Case cases[] = {
        {true, "80,01", QStringLiteral("Ödenen tutar kalan tutardan fazla olmamalıdır.")},
        {false, "80,01", {}},
        {false, "-1", QStringLiteral("Tutar girilmelidir.")},
        {true, "80", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        m_messages.Clear();
        AnswerModal([&](QWidget *d) {
            EXPECT_EQ(d->findChild<QLineEdit *>(QStringLiteral("currEdtKalan"))->text(),
                      QStringLiteral("80,00"));
            Type(d, "currEdtTutar", QString::fromLatin1(c.typed));
            Type(d, "edtKasaIslemNo", QStringLiteral(" M1 "));
            Tap(d, "lblButtons_Tamam");
            if (d->isVisible())
                Tap(d, "lblButtons_Vazgec");
        });
        // 20 of 100 are paid on entry; the dialog shows the difference, 80,00, as the rest.
        double paid = 20, rate = 0, foreign = 0;
        QString code, receipt, note;
        const bool ok = TformCashPayment::NakitOdeme(100, c.installment, paid, rate, foreign, code,
                                                     receipt, note);
        EXPECT_EQ(ok, c.message.isEmpty());
        EXPECT_EQ(m_messages.Texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        if (ok) {
            EXPECT_EQ(receipt, QStringLiteral(" M1 ")) << "untrimmed";
            EXPECT_EQ(code, QStringLiteral("TRY"));
        }
    }
}

// Two limits apply to a points payment: what the points are worth, and what is still to be paid.
TEST_P(PaymentDialogs, PointsAreBoundByTheirValueAndTheRest)
{
    // Reports the web service as reachable, so that the dialog can use the balance port filled
    // below.
    WebServisProbunuKur([](int) { return true; });
    // 500 points are worth 50 TRY. The dialog limits the payment by that value, not by the number
    // of points.
    PromosyonPortlari().MerkezPuanBakiyesi.Fill([](const QString &, int, TMerkezPuanBakiyesi &b) {
        b.Puan = 500;
        b.PuanTutari = 50;
        return true;
    });
    SatisEkraniAlanlariniDoldur(QStringLiteral("K1"));
    struct Case
    {
        const char *typed;
        QString message;
    };
    // 50,01 breaks both limits and gets the message about the points, so their value is checked
    // first. 40,01 is within the points but above the rest of 40.
    const Case cases[] = {
        {"50,01", QStringLiteral("Puan tutarı kullanılabilir puan tutarından fazla olmamalıdır.")},
        {"40,01", QStringLiteral("Puan tutarı kalan ödeme tutardan fazla olmamalıdır.")},
        {"0", QStringLiteral("Tutar girilmelidir.")},
        {"40", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        m_messages.Clear();
        AnswerModal([&](QWidget *d) {
            EXPECT_EQ(
                d->findChild<QLineEdit *>(QStringLiteral("currEdtKullanilabilirPuanTutar"))->text(),
                QStringLiteral("50,00"));
            Type(d, "currEdtTutar", QString::fromLatin1(c.typed));
            Tap(d, "lblButtons_Tamam");
            if (d->isVisible())
                Tap(d, "lblButtons_Vazgec");
        });
        // 60 of 100 are paid, which agrees with the rest of 40 passed to the dialog.
        double paid = 60;
        const bool ok = TformPuanPayment::PuanlaOdeme(100, 1, paid, 40);
        EXPECT_EQ(ok, c.message.isEmpty());
        EXPECT_EQ(m_messages.Texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        if (ok) {
            EXPECT_DOUBLE_EQ(paid, 40);
        }
    }
}

// A usable cheque pays the smallest of its amount, its limit and the rest. An unusable one is
// refused with a reason that depends on its state.
TEST_P(PaymentDialogs, AGiftChequeIsCheckedAndCapped)
{
    WebServisProbunuKur([](int) { return true; });
    THediyeCekiBilgisi cheque;
    // Returns the local variable by reference, so each case decides what the service answers by
    // filling it before the dialog opens.
    OdemePortlari().HediyeCekiGetir = [&cheque](const QString &, int, THediyeCekiBilgisi &b) {
        b = cheque;
        return true;
    };
    // A sale of 300 net: the cheque's share limits see it.
    TSatisBelgesi belge;
    belge.dxMemTotals.Append();
    belge.dxMemTotals.FieldByName(QStringLiteral("NETTOTAL")).SetValue(300.0);
    belge.dxMemTotals.Post();
    AcikSatisBelgesiniKaydet(&belge);

    struct Case
    {
        const char *name;
        // 0 is a usable cheque. The negative states are checked against the start date and the
        // hours given below where the message names them.
        int state;
        double amount;
        int limitType;
        double limit;
        double rest;
        QString message;
        double granted; // 0: refused
    };
    // The first case is cut from 80 to the rest of 50. In the second, 20 percent of 300 allow 60
    // of the 100. In the third the fixed limit is 0 and is ignored, so the full 100 are paid.
    const Case cases[] = {
        {"more than the rest", 0, 80, -1, 0, 50, {}, 50},
        {"a share of the total", 0, 100, 0, 20, 100, {}, 60},
        {"a fixed limit of 0 is no limit", 0, 100, 1, 0, 200, {}, 100},
        {"unknown", -1, 80, -1, 0, 50, QStringLiteral("Hediye çeki bulunamadı."), 0},
        {"expired", -2, 80, -1, 0, 50,
         QStringLiteral("Hediye çekinin geçerlilik süresi bitmiştir."), 0},
        {"not yet", -3, 80, -1, 0, 50,
         QStringLiteral("Bu hediye çeki 01.04.2026 tarihinden önce kullanılamaz."), 0},
        {"hours", -4, 80, -1, 0, 50,
         QStringLiteral("Bu hediye çeki 09:00 - 18:00 saatleri arasında kullanılabilir"), 0},
        {"used", 1, 80, -1, 0, 50, QStringLiteral("Bu hediye çeki daha önce kullanılmış."), 0},
        {"cancelled", 2, 80, -1, 0, 50, QStringLiteral("İptal edilmiş hediye çeki kullanilamaz."),
         0},
        {"nothing on it", 0, 0, -1, 0, 50, {}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_messages.Clear();
        // Starts each case from an empty cheque, so that no field is carried over from the one
        // before.
        cheque = THediyeCekiBilgisi();
        cheque.Durum = c.state;
        cheque.Tutar = c.amount;
        cheque.LimitTipi = c.limitType;
        cheque.LimitDegeri = c.limit;
        // Arrives as year, month and day without separators and is shown to the cashier as
        // 01.04.2026.
        cheque.BaslangicTarihi = QStringLiteral("20260401");
        cheque.BaslangicSaati = QStringLiteral("09:00");
        cheque.BitisSaati = QStringLiteral("18:00");
        AnswerModal([&](QWidget *d) {
            Type(d, "edtHediyeCekNo", QStringLiteral("HC-9"));
            // Fetching a usable cheque accepts it and closes the dialog; no confirming tap is
            // needed. A refused one leaves the dialog open, and the cancel below closes it.
            Tap(d, "lblOperation_HediyeCekiGetir");
            if (d->isVisible())
                Tap(d, "lblButtons_Vazgec");
        });
        double paid = 0;
        QString number;
        const bool ok = TformGiftChequePayment::HediyeCekileOdeme(300, false, paid, c.rest, number);
        // An empty cheque has a valid state and causes no message, but still counts as refused,
        // since it pays nothing.
        EXPECT_EQ(ok, c.granted > 0);
        EXPECT_EQ(m_messages.Texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        if (ok) {
            EXPECT_DOUBLE_EQ(paid, c.granted);
            EXPECT_EQ(number, QStringLiteral("HC-9"));
        }
    }
    // The document is a local variable, so it is withdrawn as the open sale before it is
    // destroyed.
    AcikSatisBelgesiKaydiniSil(&belge);
}

// The keys come from the session: a field with a key becomes an action on the screen, under the
// same name as the field.
TEST_P(PaymentDialogs, AShortcutKeyPressesItsButtonOnTheScreen)
{
    // Set before the screen is opened, since the screen builds its actions from these settings.
    Session().Kisayol_EvraklaOdeme_AcikHesap = QStringLiteral("F7");
    // An open account payment needs a customer card, so the screen fields are filled again with
    // one.
    SatisEkraniAlanlariniDoldur(QStringLiteral("K1"));
    TSatisBelgesi belge;
    MemTable &g = belge.dxMemDovizGrid;
    g.Append();
    g.FieldByName(QStringLiteral("CURRTYPE")).SetValue(kTry);
    g.FieldByName(QStringLiteral("CURRCODE")).SetValue(QStringLiteral("TRY"));
    g.FieldByName(QStringLiteral("CURRRATE")).SetValue(1.0);
    for (const char *f : {"TOPLAM", "KALAN", "SATISTOPLAM"})
        g.FieldByName(QString::fromLatin1(f)).SetValue(100.0);
    for (const char *f : {"ODENEN", "TMPODENEN", "PARAUSTU", "SIPARISTOPLAM"})
        g.FieldByName(QString::fromLatin1(f)).SetValue(0.0);
    g.Post();
    AcikSatisBelgesiniKaydet(&belge);
    MemTable out;
    out.CopyStructureFrom(belge.dxMemOdeme);
    out.Open();
    AnswerModal([](QWidget *screen) {
        // The callback is handed a plain widget; the list of actions belongs to the form class,
        // hence the cast.
        auto *form = static_cast<TfmBasicForm *>(screen);
        auto *action = form->ActionListInherited->findChild<QAction *>(
            QStringLiteral("Kisayol_EvraklaOdeme_AcikHesap"));
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->shortcut(), QKeySequence(Qt::Key_F7));
        EXPECT_EQ(form->ActionListInherited->findChild<QAction *>(
                      QStringLiteral("Kisayol_EvraklaOdeme_Cek")),
                  nullptr)
            << "no key set, no action";
        action->trigger();
        action->trigger(); // a second press while the first waits is ignored
        // The open account pays the whole rest and closes the screen by itself.
        QTimer::singleShot(3000, screen, [screen] {
            // A fallback for a screen that did not close by itself: cancelling makes the call
            // return false, so the test fails instead of hanging. The timer is bound to the screen
            // and is dropped if the screen is gone first.
            if (screen->isVisible())
                Tap(screen, "lblButtons_Vazgec");
        });
    });
    double paid = 0, change = 0;
    bool installment = false;
    ASSERT_TRUE(TformPartialPaying::EvraklaOdeme(100, 0, 100, paid, change, belge.dxMemOdeme,
                                                 belge.dxMemPuanHarca, belge.dxMemDovizGrid,
                                                 installment, out));
    // One row proves that the second press was ignored.
    ASSERT_EQ(out.RecordCount(), 1);
    out.First();
    EXPECT_EQ(out.FieldByName(QStringLiteral("TYPE_")).AsInteger(), int(otAcikHesap));
    // The open account took the full rest of 100, which is why the screen could close without a
    // confirming tap.
    EXPECT_DOUBLE_EQ(out.FieldByName(QStringLiteral("TOTAL")).AsFloat(), 100);
    AcikSatisBelgesiKaydiniSil(&belge);
}

RUVO_ENGINE_TEST_SUITE(PaymentDialogs);

} // namespace
