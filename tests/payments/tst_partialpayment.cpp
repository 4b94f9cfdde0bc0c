/*
 * Runs the bookkeeping of TParcaliOdemeHesabi without a window: the dialog callbacks return what a
 * test has put into fixture members, and the click methods book the result. SetUp connects the
 * demo store, NewReceipt builds a document with three currency rows, and Open loads a fresh
 * account from it. A click then adds a payment row and moves the remaining amounts in the currency
 * grid, and the tests read both tables back. Session, payment ports and customer display are
 * shared outside the fixture, so SetUp fills them and TearDown resets them. A new receipt replaces
 * document and account together, so table references taken earlier must not be used after it.
 */
#include <gtest/gtest.h>

#include <memory>

#include <QScopeGuard>

#include "DemoStoreFixture.h"
#include "PaymentPorts.h"
#include "SalesScreenFields.h"
#include "DevsimHttp.h"
#include "ScriptedMessages.h"
#include "TestFixtures.h"

#include "CardLookups.h"
#include "Connections.h"
#include "DemoStore.h"
#include "DocumentCodes.h"
#include "OperatingChecks.h"
#include "PartialPayment.h"
#include "UnitPartialPaying.h"
#include "PaymentServices.h"
#include "RoutinesNumbers.h"
#include "NoDevice.h"
#include "SalesDocument.h"
#include "Session.h"
#include "DeviceTiming.h"
#include "ECRUtility.h"
#include "bank/Ashburn.h"
#include "bank/CardSlip.h"

// The multi-payment screen's bookkeeping on a demo store: a receipt of 100 TRY,
// 2,42 USD at 41,35 and 2,08 EUR at 48,05; the dialogs answer from a script.

namespace {

// CURRTYPE values of the three grid rows; kTry is also the session's local currency. A local
// payment row stores 0 in TRANSCURRTYPE, not kTry, while a dollar payment stores kUsd.
constexpr int kTry = 160, kUsd = 1, kEur = 20;

double F(MemTable &t, const char *name)
{
    return t.FieldByName(QString::fromLatin1(name)).AsFloat();
}

int I(MemTable &t, const char *name)
{
    return t.FieldByName(QString::fromLatin1(name)).AsInteger();
}

QString S(MemTable &t, const char *name)
{
    return t.FieldByName(QString::fromLatin1(name)).AsString();
}

// The customer display as the kinds write to it.
class DisplayRecorder : public TCihazYok
{
public:
    // The last price argument is left out of the record, so the tests pin the place, the text, the
    // currency code and the first price.
    void DisplayeVeriGonder(int place, const QString &text, const QString &code, double price,
                            double) override
    {
        // The two-argument arg fills %2 and %3 in one step, and the number goes into the marker
        // that is left. The default number format drops trailing zeros: 120 becomes "120" and
        // 58.65 stays "58.65".
        Lines.append(QStringLiteral("%1 %2 %3 %4").arg(place).arg(text, code).arg(price));
    }
    // Grows over the whole test. GoogleTest builds a new fixture object for each test, so it
    // starts empty.
    QStringList Lines;
};

// The members are public because the case lambdas reach them through a PartialPayment reference,
// and C++ does not let a derived test class use protected members that way.
class PartialPayment : public EngineTest
{
public:
    void SetUp() override
    {
        EngineTest::SetUp();
        // A fatal failure here skips the test body but not TearDown, which therefore has to cope
        // with a document and an account that were not created.
        ASSERT_TRUE(TillUsesDemoStore(Store()));
        // Starting from default values keeps settings of an earlier test out of this one; it has
        // to come before the assignments below.
        Session() = SessionValues();
        SessionValues &s = Session();
        s.YerelParaBirimiTipi = kTry;
        s.YerelParaBirimiKodu = QStringLiteral("TRY");
        s.YerelParaBirimiAdi = QStringLiteral("Türk Lirası");
        s.DEFAULTFINKSREF = 1;
        s.DEFAULTCLREF = 1000;
        // The account that cash rows carry in BNACCREF. A card row carries the account of its
        // button instead, and a cheque row carries 0.
        s.DEFAULTBNACCREF = 101;
        s.AuthGroup = QStringLiteral("Z");
        s.BRANCH = 3;
        s.KSCODE = QStringLiteral("01");
        s.CashierCode = QStringLiteral("0001");
        FiyatTipiOdemeKisitlariniYukle(1, &Store());
        SatisCihaziniKur(&m_display);
        m_kart.clear();
        // The ports read the members when they are called, not when they are filled, so a test can
        // set the card, the balance or the limit after the receipt is open.
        OdemePortlari().MusteriKartNo.Fill([this] { return m_kart; });
        OdemePortlari().CariBakiyeMetni.Fill([this] { return m_bakiye; });
        OdemePortlari().CariRiskLimiti.Fill([this] { return m_riskLimiti; });
        NewReceipt();
    }
    void TearDown() override
    {
        // The account goes before the document because it works through the pointer to the
        // document it was loaded with.
        m_hesap.reset();
        m_belge.reset();
        // The display is a member of this fixture, so the device pointer must be withdrawn before
        // the fixture is destroyed.
        SatisCihaziniKur(nullptr);
        SatisEkraniAlanlariniBosalt();
        OdemePortlari().PuanHarcamasiGonder.Fill({});
        OdemePortlari().HediyeCekiGetir.Fill({});
        OdemePortlari().TaksitOdemesiGonder.Fill({});
        WebServisProbunuKur(nullptr);
        SetLocalConnection(nullptr);
        SetLocalConnectionSettings({});
        Session() = SessionValues();
        EngineTest::TearDown();
    }

    // Amounts are given in TRY and converted per row. The old document and account are destroyed
    // here, so references from Payments() or Grid() end with this call, and so do changes made to
    // Diyaloglar.
    void NewReceipt(double total = 100, double sales = 100, double orders = 0)
    {
        m_belge = std::make_unique<TSatisBelgesi>();
        MemTable &g = m_belge->dxMemDovizGrid;
        const struct
        {
            int type;
            const char *code, *name;
            double rate;
        } rows[] = {{kTry, "TRY", "Türk Lirası", 1},
                    {kUsd, "USD", "Amerikan Doları", 41.35},
                    {kEur, "EUR", "Euro", 48.05}};
        for (const auto &r : rows) {
            // Each row holds the full total in its own currency, rounded to two decimals: 100 /
            // 41.35 = 2.4184 gives 2.42, and 100 / 48.05 = 2.0812 gives 2.08.
            const double t = RoundAmount(-2, total / r.rate);
            g.Append();
            g.FieldByName(QStringLiteral("CURRTYPE")).SetValue(r.type);
            g.FieldByName(QStringLiteral("CURRCODE")).SetValue(QString::fromLatin1(r.code));
            g.FieldByName(QStringLiteral("CURRNAME")).SetValue(QString::fromUtf8(r.name));
            g.FieldByName(QStringLiteral("CURRRATE")).SetValue(r.rate);
            for (const char *f : {"TOPLAM", "KALAN"})
                g.FieldByName(QString::fromLatin1(f)).SetValue(t);
            for (const char *f : {"ODENEN", "TMPODENEN", "PARAUSTU"})
                g.FieldByName(QString::fromLatin1(f)).SetValue(0.0);
            // The sales and order parts are set apart from the total, so a test can make them
            // disagree with it, as the open account test does with 150 against 100.
            g.FieldByName(QStringLiteral("SATISTOPLAM")).SetValue(RoundAmount(-2, sales / r.rate));
            g.FieldByName(QStringLiteral("SIPARISTOPLAM"))
                .SetValue(RoundAmount(-2, orders / r.rate));
            g.Post();
        }
        Open();
    }

    // The screen's copies of the receipt's tables, with scripted dialogs.
    void Open()
    {
        m_hesap = std::make_unique<TParcaliOdemeHesabi>();
        m_hesap->Baglanti = &Store();
        m_hesap->boolTamamlandi = false;
        // Clears the callbacks first, so that what is not scripted below stays at its default.
        m_hesap->Diyaloglar = ParcaliOdemeDiyaloglari();
        TParcaliOdemeDiyaloglari &d = m_hesap->Diyaloglar;
        // Passes on m_amount without any check. Excess, zero and negative amounts thus reach the
        // account, and the tests see how the account itself treats them.
        d.OdemeGirisi = [this](double, double &paid, double, double, const QString &) {
            paid = m_amount;
            return true;
        };
        // Besides the amount, returns a fixed plan, note and plan reference, so that a test can
        // follow them into the card's payment row.
        d.KrediKartiOdemeGirisi = [this](double, int, double &paid, double, double, const QString &,
                                         QString &plan, QString &note, int &ref) {
            paid = m_amount;
            plan = QStringLiteral("P3");
            note = QStringLiteral("3 taksit");
            ref = 33;
            return true;
        };
        d.CekIleOdeme = [this](double, double, double, TCekSonucu &c) {
            c = m_cek;
            return true;
        };
        d.HediyeCekileOdeme = [this](double, double &paid, double, QString &no) {
            paid = m_amount;
            no = m_cekNo;
            return true;
        };
        d.PuanlaOdeme = [this](double, double, double &paid, double) {
            paid = m_amount;
            return true;
        };
        // Loads the account from the document's tables and gives it the document itself. Later
        // changes to the document, such as FBelgeTipi, are still seen by the account.
        m_hesap->Yukle(m_belge->dxMemDovizGrid, m_belge->dxMemOdeme, m_belge->dxMemPuanHarca, false,
                       m_belge.get());
    }

    // QList::value returns a default button when the index is out of range, and a click with such
    // a button books nothing. A wrong index therefore shows up as a payment row that is not there.
    TOdemeDugmesi Cash(int index) { return m_hesap->NakitDugmeleri().value(index); }
    TOdemeDugmesi Card(int index) { return m_hesap->BankaDugmeleri().value(index); }

    // Moves the grid's cursor to the row of that currency and returns the shared table, so each
    // call changes which row a later read sees. If the row is not found the test fails but goes on
    // with the cursor's current row.
    MemTable &Grid(int type)
    {
        EXPECT_TRUE(m_hesap->dxMemDovizGrid.Locate(QStringLiteral("CURRTYPE"), type));
        return m_hesap->dxMemDovizGrid;
    }
    MemTable &Payments() { return m_hesap->dxMemParcaliOdeme; }

    // ASSERT_TRUE ends this helper and not the calling test, which carries on after a failed
    // statement.
    void Exec(const QString &sql)
    {
        QString error;
        ASSERT_TRUE(Store().Exec(sql, {}, &error)) << error.toStdString();
    }

    // The only points rule of the store.
    void AddPointRule(double avblPoint, double avblPointTotal, double shoppingTotal = 0)
    {
        // Removing the old rule first lets a test call this several times, with the last call in
        // force. The date range is wide enough not to depend on the day the test runs.
        Exec(QStringLiteral("DELETE FROM BV_PROMOTION WHERE TYPE_ = 0"));
        QString error;
        ASSERT_TRUE(Store().Exec(
            QStringLiteral("INSERT INTO BV_PROMOTION (TYPE_, LINETYPE, BEGDATE, ENDDATE, "
                           "AVBLPOINT, AVBLPOINTTOTAL, SHOPPINGTOTAL, LASTTOTAL, CUSTGRPCODE) "
                           "VALUES (0, 0, :B, :E, :P, :T, :S, 1, '')"),
            {{QStringLiteral("B"), QDateTime(QDate(2000, 1, 1), QTime(0, 0))},
             {QStringLiteral("E"), QDateTime(QDate(2100, 1, 1), QTime(0, 0))},
             {QStringLiteral("P"), avblPoint},
             {QStringLiteral("T"), avblPointTotal},
             {QStringLiteral("S"), shoppingTotal}},
            &error))
            << error.toStdString();
    }

    // Declared before m_hesap, so it is destroyed after it even without TearDown.
    std::unique_ptr<TSatisBelgesi> m_belge;
    std::unique_ptr<TParcaliOdemeHesabi> m_hesap;
    ScriptedMessages m_messages;
    DisplayRecorder m_display;
    QString m_kart, m_bakiye;
    double m_riskLimiti = 0;
    // The amount that the cash, card, gift cheque and points callbacks report as paid. It keeps
    // its value between clicks until a test sets it again.
    double m_amount = 0;
    TCekSonucu m_cek;
    QString m_cekNo;
};

// Checks the order, the content and the upper limit of the button lists, which are read from the
// store again on each call: rows inserted halfway through the test show up without opening the
// receipt again.
TEST_P(PartialPayment, ButtonsTakeTheCurrenciesAndBankAccounts)
{
    QList<TOdemeDugmesi> cash = m_hesap->NakitDugmeleri();
    ASSERT_EQ(cash.size(), 3);
    EXPECT_EQ(cash[0].Baslik, QStringLiteral("Türk Lirası"));
    EXPECT_EQ(cash[0].iDovizTipi, kTry);
    EXPECT_EQ(cash[1].strDovizKodu, QStringLiteral("USD"));
    EXPECT_EQ(cash[2].Baslik, QStringLiteral("Euro"));
    QList<TOdemeDugmesi> banks = m_hesap->BankaDugmeleri();
    ASSERT_EQ(banks.size(), 4);
    EXPECT_EQ(banks[0].Baslik, QStringLiteral("Bonus Kart"));
    EXPECT_EQ(banks[0].iBankaHesapReferansi, 201);
    EXPECT_EQ(banks[0].iDovizTipi, 0) << "no currency: the local one";

    // Eight more currencies and 21 more accounts: seven and 24 get a button.
    for (int i = 0; i < 8; ++i)
        Exec(QStringLiteral("INSERT INTO BV_CURRENCYLIST (CURRTYPE, CURRCODE, CURRNAME, TYPE_) "
                            "VALUES (%1, 'C%1', 'Para %1', 2)")
                 .arg(50 + i));
    for (int i = 0; i < 21; ++i)
        Exec(QStringLiteral("INSERT INTO BV_CARDS (TYPE_, CODE, NAME, CARDREF, VAT) "
                            "VALUES (6, 'K%1', 'Kart %1', %2, 7)")
                 .arg(i)
                 .arg(300 + i));
    cash = m_hesap->NakitDugmeleri();
    // Three currencies plus eight make eleven, cut to eight buttons. Indexes 3 to 7 hold C50 to
    // C54, which makes C54 the last one shown.
    ASSERT_EQ(cash.size(), 8);
    EXPECT_EQ(cash[7].strDovizKodu, QStringLiteral("C54"));
    banks = m_hesap->BankaDugmeleri();
    ASSERT_EQ(banks.size(), 24);
    // The four demo accounts come first, so index 23 is the twentieth new one, i = 19 with
    // reference 319. The last inserted account, 320, gets no button.
    EXPECT_EQ(banks[23].iBankaHesapReferansi, 319);
    EXPECT_EQ(banks[23].iOrtakPosBankaID, 7);
}

// Paying 120 on a receipt of 100 must book 100 and keep the 20 as change. Booking the full 120
// would overpay the receipt.
TEST_P(PartialPayment, LocalCashAboveTheRestBooksTheRestAndCompletes)
{
    m_amount = 120;
    m_hesap->lblButtons_CashGeneralClick(Cash(0));
    MemTable &o = Payments();
    ASSERT_EQ(o.RecordCount(), 1);
    EXPECT_EQ(I(o, "TYPE_"), otNakit);
    EXPECT_DOUBLE_EQ(F(o, "TOTAL"), 100);
    EXPECT_DOUBLE_EQ(F(o, "CURRTOTAL"), 100);
    EXPECT_DOUBLE_EQ(F(o, "PAIDTOTAL"), 120);
    EXPECT_DOUBLE_EQ(F(o, "CHANGETOTAL"), 20);
    // A local payment stores the rest after it, here 100 - 100. The dollar payment in the next
    // test stores the rest before it.
    EXPECT_DOUBLE_EQ(F(o, "KALANTLTUTAR"), 0);
    EXPECT_EQ(I(o, "LINEEXCTYPE"), 1);
    EXPECT_EQ(I(o, "TRANSCURRTYPE"), 0);
    EXPECT_EQ(I(o, "BNACCREF"), 101);
    EXPECT_EQ(I(o, "SENDERP"), 1);
    // A GUID in braces: 36 characters and the two braces.
    EXPECT_EQ(S(o, "CONTROLGUID").size(), 38);
    EXPECT_EQ(S(o, "ODEMETIPIADI"), QStringLiteral("Nakit"));
    EXPECT_DOUBLE_EQ(F(Grid(kTry), "PARAUSTU"), 20);
    EXPECT_DOUBLE_EQ(F(Grid(kTry), "KALAN"), 0);
    EXPECT_DOUBLE_EQ(F(Grid(kUsd), "KALAN"), 0);
    // Change is kept in each currency: 20 / 41.35 = 0.4837, rounded to 0.48.
    EXPECT_DOUBLE_EQ(F(Grid(kUsd), "PARAUSTU"), 0.48);
    EXPECT_TRUE(m_hesap->boolTamamlandi);
    // The customer sees the 120 handed over, not the 100 booked.
    EXPECT_EQ(m_display.Lines, QStringList{QStringLiteral("1 Nakit Ödenen TRY 120")});
    EXPECT_TRUE(m_messages.All().isEmpty());
}

// A foreign payment has to lower the rest of all three rows, each in its own currency, so that the
// card can then close the receipt in TRY.
TEST_P(PartialPayment, ForeignCashThenACardPaysTheReceipt)
{
    m_amount = 1;
    m_hesap->lblButtons_CashGeneralClick(Cash(1));
    MemTable &o = Payments();
    ASSERT_EQ(o.RecordCount(), 1);
    EXPECT_DOUBLE_EQ(F(o, "TOTAL"), 41.35);
    EXPECT_DOUBLE_EQ(F(o, "CURRTOTAL"), 1);
    EXPECT_DOUBLE_EQ(F(o, "TRANSCURRRATE"), 41.35);
    EXPECT_EQ(I(o, "TRANSCURRTYPE"), kUsd);
    EXPECT_EQ(I(o, "LINEEXCTYPE"), 3);
    EXPECT_DOUBLE_EQ(F(o, "KALANTLTUTAR"), 100) << "the local rest before the dollars";
    EXPECT_DOUBLE_EQ(F(Grid(kTry), "KALAN"), 58.65);
    // The local value of the dollars is kept in TMPODENEN of the TRY row, since no TRY was handed
    // over.
    EXPECT_DOUBLE_EQ(F(Grid(kTry), "TMPODENEN"), 41.35);
    EXPECT_DOUBLE_EQ(F(Grid(kUsd), "KALAN"), 1.42);
    // 41.35 TRY are 0.8606 EUR, rounded to 0.86, and 2.08 - 0.86 leaves 1.22. In the dollar row
    // 2.42 - 1 leaves 1.42.
    EXPECT_DOUBLE_EQ(F(Grid(kEur), "KALAN"), 1.22);
    EXPECT_FALSE(m_hesap->boolTamamlandi);

    // Exactly 100 - 41.35, so the local rest reaches zero and the account reports completion.
    m_amount = 58.65;
    m_hesap->lblButtons_CreditGeneralClick(Card(0));
    ASSERT_EQ(o.RecordCount(), 2);
    o.Last();
    EXPECT_EQ(I(o, "TYPE_"), otKrediKarti);
    EXPECT_DOUBLE_EQ(F(o, "TOTAL"), 58.65);
    EXPECT_EQ(I(o, "BNACCREF"), 201);
    // The card row takes the account from the button and the plan, its reference and the note from
    // the scripted dialog.
    EXPECT_EQ(S(o, "BNBRANCHNO"), QStringLiteral("0"));
    EXPECT_EQ(S(o, "BANKACCNAME"), QStringLiteral("Bonus Kart"));
    EXPECT_EQ(S(o, "LOGOPAYPLANCODE"), QStringLiteral("P3"));
    EXPECT_EQ(I(o, "LOGOPAYPLANREF"), 33);
    EXPECT_EQ(S(o, "EXPLANATION"), QStringLiteral("3 taksit"));
    EXPECT_EQ(S(o, "CURRCODE"), QStringLiteral("TRY"));
    EXPECT_DOUBLE_EQ(F(Grid(kTry), "KALAN"), 0);
    EXPECT_TRUE(m_hesap->boolTamamlandi);
    EXPECT_EQ(m_display.Lines, (QStringList{QStringLiteral("1 Nakit Ödenen USD 1"),
                                            QStringLiteral("1 Kredi Kartlı Ödenen TRY 58.65")}));
}

// Each case must end with no payment row, an untouched rest and exactly its own messages. Cases
// with an empty list pin that the refusal is silent.
TEST_P(PartialPayment, RefusedAndEmptyPaymentsAddNothing)
{
    struct Case
    {
        const char *name;
        std::function<void(PartialPayment &)> run;
        QStringList messages;
    };
    const Case cases[] = {
        {"foreign currency without a rate",
         [](PartialPayment &t) {
             // The rate is looked up in the store at the click: the grid row still carries 41.35,
             // yet the payment is refused. The row stays deleted for the later cases, none of
             // which pays in dollars.
             t.Exec(QStringLiteral("DELETE FROM BV_EXCHANGE WHERE CURCODE = 'USD'"));
             t.m_amount = 1;
             t.m_hesap->lblButtons_CashGeneralClick(t.Cash(1));
         },
         {QStringLiteral("Kur bulunamadı.")}},
        {"zero amount",
         [](PartialPayment &t) {
             // Rounds to 0.00 at two decimals and so counts as no payment.
             t.m_amount = 0.004;
             t.m_hesap->lblButtons_CashGeneralClick(t.Cash(0));
         },
         {}},
        {"negative amount",
         [](PartialPayment &t) {
             t.m_amount = -5;
             t.m_hesap->lblButtons_CreditGeneralClick(t.Card(0));
         },
         {}},
        {"a button without a currency or an account",
         [](PartialPayment &t) {
             t.m_amount = 5;
             t.m_hesap->lblButtons_CashGeneralClick(TOdemeDugmesi());
             t.m_hesap->lblButtons_CreditGeneralClick(TOdemeDugmesi());
         },
         {}},
        {"points without a customer card",
         [](PartialPayment &t) { t.m_hesap->lblButtons_PuanlaOdeClick(); },
         {QStringLiteral("Puanla ödeme yalnız müşteri kartlı satışlarda yapılabilir.")}},
        {"points on a return",
         [](PartialPayment &t) {
             // The card is set so that the refusal comes from the document type and not from the
             // check for a customer card in the case before.
             t.m_kart = QStringLiteral("K1");
             t.m_belge->FBelgeTipi = 2;
             t.m_hesap->lblButtons_PuanlaOdeClick();
         },
         {QStringLiteral("İade işleminde puanla ödeme yapılamaz.")}},
        {"points booked to a cash box that is not set",
         [](PartialPayment &t) {
             t.m_kart = QStringLiteral("K1");
             Session().PointPaymentTypeAcik = true;
             t.m_hesap->lblButtons_PuanlaOdeClick();
         },
         {QStringLiteral(
             "Logo parametrelerinden puanla ödemede kullanılacak kasa tanımı yapılmalıdır.")}},
        {"cheque on a return",
         [](PartialPayment &t) {
             t.m_belge->FBelgeTipi = 3;
             t.m_hesap->lblButtons_CekClick();
         },
         {QStringLiteral("İade işleminde çek ile ödeme yapılamaz.")}},
        {"open account without a card",
         [](PartialPayment &t) { t.m_hesap->lblButtons_AcikHesapClick(); },
         {QStringLiteral("Açık hesap yalnız müşteri kartlı satışlarda yapılabilir.")}},
        {"risk limit of type 2",
         [](PartialPayment &t) {
             t.m_kart = QStringLiteral("K1");
             Session().RISKLIMITTYPE = 2;
             t.m_belge->iMusteriKartReferansi = 5;
             // 950 alone is below the limit of 1000; with the 100 of this receipt it would be
             // 1050. Type 2 refuses that outright, while type 1 in the next case asks and lets the
             // cashier decide.
             t.m_bakiye = QStringLiteral("950,00 (B)");
             t.m_riskLimiti = 1000;
             t.m_hesap->lblButtons_AcikHesapClick();
         },
         {QStringLiteral("Risk limiti aşılmaktadır. Veresiyeli satış yapılamaz.")}},
        {"risk limit of type 1 not confirmed",
         [](PartialPayment &t) {
             t.m_kart = QStringLiteral("K1");
             Session().RISKLIMITTYPE = 1;
             t.m_belge->iMusteriKartReferansi = 5;
             t.m_bakiye = QStringLiteral("950,00 (B)");
             t.m_riskLimiti = 1000;
             // The answer is given here, after the loop has cleared the messages, so that the
             // clearing cannot drop it.
             t.m_messages.Answer(mrCancel);
             t.m_hesap->lblButtons_AcikHesapClick();
         },
         {QStringLiteral("Risk limiti aşılmaktadır. İşleme devam edilecektir.")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes what a previous case may have set. Without this a leftover card or limit type
        // would make a later case fail for another reason than its own.
        m_kart.clear();
        m_bakiye.clear();
        m_riskLimiti = 0;
        Session().PointPaymentTypeAcik = false;
        Session().RISKLIMITTYPE = 0;
        m_messages.Clear();
        NewReceipt();
        c.run(*this);
        // Compares the whole list, so an additional message fails the case too.
        EXPECT_EQ(m_messages.Texts(), c.messages);
        EXPECT_EQ(Payments().RecordCount(), 0);
        EXPECT_DOUBLE_EQ(F(Grid(kTry), "KALAN"), 100);
        EXPECT_FALSE(m_hesap->boolTamamlandi);
    }
}

// Deleting has to reverse a payment in all currency rows, and rows that must not be taken back
// have to survive the same call.
TEST_P(PartialPayment, DeletingAPaymentGivesTheGridBack)
{
    m_amount = 30;
    m_hesap->lblButtons_CashGeneralClick(Cash(0));
    m_amount = 1;
    m_hesap->lblButtons_CashGeneralClick(Cash(1));
    // 100 - 30 - 41.35.
    EXPECT_DOUBLE_EQ(F(Grid(kTry), "KALAN"), 28.65);
    MemTable &o = Payments();
    // OdemeSil works on the current row, so the dollar payment is selected first.
    o.Last();
    m_hesap->OdemeSil();
    ASSERT_EQ(o.RecordCount(), 1);
    EXPECT_DOUBLE_EQ(F(Grid(kTry), "KALAN"), 70);
    EXPECT_DOUBLE_EQ(F(Grid(kTry), "TMPODENEN"), 0);
    EXPECT_DOUBLE_EQ(F(Grid(kUsd), "ODENEN"), 0);
    // The 30 TRY still count: 30 / 41.35 = 0.7255 rounds to 0.73, and 2.42 - 0.73 leaves 1.69.
    EXPECT_DOUBLE_EQ(F(Grid(kUsd), "KALAN"), 1.69);

    // A row already with the fiscal device stays, and so does an installment block.
    o.First();
    o.Edit();
    o.FieldByName(QStringLiteral("OKCCihazinaGonderildi")).SetValue(true);
    o.Post();
    m_hesap->OdemeSil();
    EXPECT_EQ(o.RecordCount(), 1);
    o.Edit();
    // The device mark is taken off before the type changes, so that the installment type alone has
    // to keep the row.
    o.FieldByName(QStringLiteral("OKCCihazinaGonderildi")).SetValue(false);
    o.FieldByName(QStringLiteral("TYPE_")).SetValue(int(otTaksit));
    o.Post();
    m_hesap->OdemeSil();
    EXPECT_EQ(o.RecordCount(), 1);
    EXPECT_TRUE(m_hesap->TaksitHareketiVarMi());
}

// The limit lies at half a kuruş: 0.004 rounds to 0.00 and passes, 0.005 rounds to 0.01 and is
// refused.
TEST_P(PartialPayment, CompletionNeedsNothingLeftAtTwoDecimals)
{
    for (const auto &[rest, passes] :
         {std::pair{0.004, true}, std::pair{0.005, false}, std::pair{12.0, false}}) {
        SCOPED_TRACE(rest);
        m_messages.Clear();
        NewReceipt();
        // The rest is written straight into the TRY row. The dollar and euro rows keep 2.42 and
        // 2.08, so the passing case also shows that the local row decides.
        MemTable &g = Grid(kTry);
        g.Edit();
        g.FieldByName(QStringLiteral("KALAN")).SetValue(rest);
        g.Post();
        EXPECT_EQ(m_hesap->lblButtons_TamamClick(), passes);
        EXPECT_EQ(m_messages.Texts(),
                  passes ? QStringList() : QStringList{QStringLiteral("Eksik ödeme yapılamaz.")});
    }
}

// The open account must take no more than what is left on the receipt, and a second press must not
// add another row.
TEST_P(PartialPayment, OpenAccountIsCappedAndTakenOnce)
{
    m_kart = QStringLiteral("K1");
    // The sales part of 150 is larger than the total. After 40 in cash, 60 are left, and that is
    // what the open account books, not 110.
    NewReceipt(100, 150, 0);
    m_amount = 40;
    m_hesap->lblButtons_CashGeneralClick(Cash(0));
    m_hesap->lblButtons_AcikHesapClick();
    MemTable &o = Payments();
    ASSERT_EQ(o.RecordCount(), 2);
    o.Last();
    EXPECT_EQ(I(o, "TYPE_"), otAcikHesap);
    EXPECT_DOUBLE_EQ(F(o, "TOTAL"), 60);
    EXPECT_EQ(I(o, "SENDERP"), 2);
    EXPECT_TRUE(m_hesap->boolTamamlandi);
    m_hesap->lblButtons_AcikHesapClick();
    EXPECT_EQ(o.RecordCount(), 2);
    // Order open account has no order part to pay.
    m_hesap->lblButtons_SipAcikHesapClick();
    // The order part of this receipt is 0, so the count stays at the cash row and the first open
    // account row.
    EXPECT_EQ(o.RecordCount(), 2);
}

// The cheque number identifies the payment, so one cheque must not count twice on a receipt.
TEST_P(PartialPayment, TheSameGiftChequeTwiceIsRefused)
{
    m_amount = 25;
    m_cekNo = QStringLiteral("HC-1");
    m_hesap->lblButtons_HediyeCekiClick();
    MemTable &o = Payments();
    ASSERT_EQ(o.RecordCount(), 1);
    EXPECT_EQ(I(o, "TYPE_"), otHediyeCeki);
    EXPECT_EQ(S(o, "SERIALNO"), QStringLiteral("HC-1"));
    // On a total of 100 the amount and its percentage are the same number, 25.
    EXPECT_DOUBLE_EQ(F(o, "PuanIndOrani"), 25);
    EXPECT_EQ(I(o, "SENDERP"), 2);
    // 75 are still open here, so the refusal comes from the repeated number and not from a paid
    // receipt.
    m_hesap->lblButtons_HediyeCekiClick();
    EXPECT_EQ(o.RecordCount(), 1);
    EXPECT_EQ(m_messages.Texts(),
              QStringList{QStringLiteral("Aynı hediye çeki numarasına ait bir kayıt daha var.")});
}

// A cheque brings its own currency and rate, so it must be booked in the row of that currency and
// converted for the local rest.
TEST_P(PartialPayment, AChequeInDollarsIsBookedInTheDollarRow)
{
    m_cek.fltOdenen = 1;
    m_cek.fltKur = 41.35;
    m_cek.iDovizTipi = kUsd;
    m_cek.strDovizKodu = QStringLiteral("USD");
    m_cek.strCekNo = QStringLiteral(" 7781");
    m_cek.dtVadeTarihi = QDateTime(QDate(2026, 4, 1), QTime(0, 0));
    m_hesap->lblButtons_CekClick();
    MemTable &o = Payments();
    ASSERT_EQ(o.RecordCount(), 1);
    EXPECT_EQ(I(o, "TYPE_"), otMusteriCeki);
    // The leading space survives: the number is stored as the dialog returned it.
    EXPECT_EQ(S(o, "SERIALNO"), QStringLiteral(" 7781"));
    EXPECT_DOUBLE_EQ(F(o, "TOTAL"), 41.35);
    EXPECT_DOUBLE_EQ(F(o, "TRANSCURRRATE"), 41.35);
    EXPECT_EQ(I(o, "BNACCREF"), 0);
    EXPECT_DOUBLE_EQ(F(Grid(kUsd), "ODENEN"), 1);
    // 100 - 1 × 41.35.
    EXPECT_DOUBLE_EQ(F(Grid(kTry), "KALAN"), 58.65);
}

// A points payment consists of two rows, the payment and the spend in dxMemPuanHarca, and they
// have to appear and disappear together.
TEST_P(PartialPayment, PointsBookASpendThatGoesWithItsPayment)
{
    m_kart = QStringLiteral("K1");
    // Ten points are worth 1 TRY, so the 20 TRY below cost 20 × 10 / 1 = 200 points.
    AddPointRule(10, 1);
    NewReceipt();
    m_amount = 20;
    m_hesap->lblButtons_PuanlaOdeClick();
    MemTable &o = Payments();
    ASSERT_EQ(o.RecordCount(), 1);
    EXPECT_EQ(I(o, "TYPE_"), otPuan);
    EXPECT_EQ(I(o, "POINTPAYMENTTYPE"), 1);
    EXPECT_EQ(I(o, "SENDERP"), 2);
    EXPECT_DOUBLE_EQ(F(o, "PuanIndOrani"), 20);
    EXPECT_TRUE(m_hesap->boolPuanlaOdemeVar);
    MemTable &h = m_hesap->dxMemPuanHarca;
    ASSERT_EQ(h.RecordCount(), 1);
    EXPECT_DOUBLE_EQ(F(h, "PUAN"), 200);
    EXPECT_DOUBLE_EQ(F(h, "PAYMENTTOTAL"), 20);
    EXPECT_EQ(S(h, "CUSTCARDNO"), QStringLiteral("K1"));
    EXPECT_EQ(I(h, "BRANCH"), 3);
    // The spend stores the record id of its payment row, which ties the two together.
    EXPECT_EQ(I(h, "ParcaliOdemeSatirNo"), o.RecId());

    // One points payment a document.
    m_hesap->lblButtons_PuanlaOdeClick();
    // 80 are still open and the dialog would answer 20 again, so it is the existing points payment
    // that blocks this one.
    EXPECT_EQ(o.RecordCount(), 1);

    // Deleting it takes the spend too; "Tamam" has nothing to send any more.
    m_hesap->OdemeSil();
    EXPECT_EQ(o.RecordCount(), 0);
    EXPECT_EQ(h.RecordCount(), 0);
    EXPECT_FALSE(m_hesap->boolPuanlaOdemeVar);
    EXPECT_DOUBLE_EQ(F(Grid(kTry), "KALAN"), 100);
}

TEST_P(PartialPayment, PointsNeedAUsableRule)
{
    m_kart = QStringLiteral("K1");
    struct Case
    {
        const char *name;
        double point, total, shopping;
        QStringList messages;
    };
    // A zero on either side of the rule gives no usable rate and is dropped without a message. A
    // shopping minimum of 500 against a receipt of 100 is explained to the cashier.
    const Case cases[] = {
        {"no points per amount", 0, 1, 0, {}},
        {"no amount per point", 5, 0, 0, {}},
        {"shopping total too high",
         10,
         1,
         500,
         {QStringLiteral("Alışveriş tutarınız puan harcamaya yeterli değildir.")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AddPointRule(c.point, c.total, c.shopping);
        m_messages.Clear();
        NewReceipt();
        m_amount = 20;
        m_hesap->lblButtons_PuanlaOdeClick();
        EXPECT_EQ(m_messages.Texts(), c.messages);
        EXPECT_EQ(Payments().RecordCount(), 0);
        EXPECT_EQ(m_hesap->dxMemPuanHarca.RecordCount(), 0);
    }
}

// The service supplies the balance, and the account itself must refuse an amount above it, a
// second spend, and a card or balance that does not allow one.
TEST_P(PartialPayment, LoyaltyServicePointsPayAtMostTheirBalanceOnce)
{
    bool inUse = true;
    double balance = 30;
    QStringList asked;
    // Opening a receipt builds a new account with fresh callbacks, so these two have to be
    // attached again after each NewReceipt. They capture the locals by reference, which lets the
    // test change the balance between clicks.
    const auto wire = [&] {
        m_hesap->Diyaloglar.UmicoKullanilir = [&] { return inUse; };
        m_hesap->Diyaloglar.UmicoPuaniGetir = [&](const QString &card, double &points) {
            asked << card;
            points = balance;
            return balance >= 0;
        };
    };
    wire();

    // No card, not in use, and an empty balance add nothing.
    m_hesap->lblButtons_UmicoClick();
    EXPECT_EQ(m_messages.Texts(),
              QStringList{"Puanla ödeme yalnız müşteri kartlı satışlarda yapılabilir."});
    m_kart = QStringLiteral("5000111122223333");
    inUse = false;
    m_hesap->lblButtons_UmicoClick();
    inUse = true;
    balance = 0;
    m_messages.Clear();
    m_hesap->lblButtons_UmicoClick();
    EXPECT_EQ(m_messages.Texts(), QStringList{"Kartta kullanılabilir puan bulunmamaktadır."});
    balance = -1; // the service failed and said so itself
    m_messages.Clear();
    m_hesap->lblButtons_UmicoClick();
    EXPECT_TRUE(m_messages.Texts().isEmpty());
    EXPECT_EQ(Payments().RecordCount(), 0);

    // More than the balance is refused; the balance itself is booked.
    balance = 30;
    // One kuruş above the balance of 30, the smallest amount that must be refused.
    m_amount = 30.01;
    m_messages.Clear();
    m_hesap->lblButtons_UmicoClick();
    EXPECT_EQ(m_messages.Texts(),
              QStringList{"Girilen tutar kullanılabilir puandan fazla olamaz."});
    m_amount = 30;
    m_hesap->lblButtons_UmicoClick();
    MemTable &o = Payments();
    ASSERT_EQ(o.RecordCount(), 1);
    EXPECT_EQ(I(o, "TYPE_"), otUmicoPuan);
    EXPECT_DOUBLE_EQ(F(o, "TOTAL"), 30);
    EXPECT_EQ(S(o, "ODEMETIPIADI"), QStringLiteral("Umico ile Ödeme"));
    EXPECT_DOUBLE_EQ(F(Grid(kTry), "KALAN"), 70);
    EXPECT_EQ(asked.last(), m_kart);
    // One spend per document.
    m_hesap->lblButtons_UmicoClick();
    // 70 are still open and the balance would allow 30 again, so the block comes from the first
    // spend.
    EXPECT_EQ(o.RecordCount(), 1);
    EXPECT_FALSE(m_hesap->boolTamamlandi);

    // A balance above the rest pays the rest and completes.
    NewReceipt(20, 20, 0);
    wire();
    balance = 50;
    // The rest of 20 is below the balance of 50, so the balance check lets it through and the
    // payment completes the receipt.
    m_amount = 20;
    m_hesap->lblButtons_UmicoClick();
    ASSERT_EQ(Payments().RecordCount(), 1);
    EXPECT_DOUBLE_EQ(F(Payments(), "TOTAL"), 20);
    EXPECT_TRUE(m_hesap->boolTamamlandi);
}

// A card payment goes to the bank terminal when its button's account is the one set for the
// terminal. The device simulator stands in for the terminal, and its journal shows whether a
// request was sent.
TEST_P(PartialPayment, TheTerminalsBankAccountTakesItsCardPaymentsOnTheTerminal)
{
    DevsimHttp sim(R"({"replies": []})", {}, "ashburn");
    ASSERT_TRUE(sim.Ok()) << sim.Errors().toStdString();
    // Shortens the device waits to a hundredth; the guard below puts the factor back to 1 for
    // later tests.
    DeviceTiming::SetScale(0.01);
    Exec(QStringLiteral("INSERT INTO BV_DESIGN (TYPE_, NAME_) VALUES (15, 'slip')"));
    QList<TKartSlipiBaskisi> slips;
    // Collects the slips in a local list by reference, so the service has to be reset before that
    // list goes out of scope.
    KartSlipiYazdirmaServisi().SlipYazdir = [&slips](const TKartSlipiBaskisi &b) { slips << b; };
    BankaTerminaliAyarlari &b = Session().BankaTerminali;
    b.Tipi = 2;
    b.IPNO = QStringLiteral("127.0.0.1");
    b.PORTNO = QString::number(sim.Port());
    b.MERCHANTID = QStringLiteral("LIC");
    b.TERMINALID = QStringLiteral("ASH01");
    b.CURRCODE = QStringLiteral("949");
    // Ties the terminal to the first bank button. The second button has another account and so
    // stays off the terminal.
    b.BANKACCCODE = Card(0).strBankaHesapKodu;
    b.OdemeTusNo = 4;
    PublishSession();
    ECRUtilityOlustur();
    // Declared after the simulator and the slip list, so it runs before they are destroyed, also
    // when an assertion leaves the test early.
    const auto done = qScopeGuard([] {
        ECRUtilityKaldir();
        KartSlipiYazdirmaServisi() = TKartSlipiYazdirmaServisi();
        IadeEdilenKartOdemesiniTemizle();
        DeviceTiming::SetScale(1);
    });

    // Another account's card stays off the terminal.
    m_amount = 40;
    m_hesap->lblButtons_CreditGeneralClick(Card(1));
    EXPECT_TRUE(sim.Journal().isEmpty());
    MemTable &o = Payments();
    ASSERT_EQ(o.RecordCount(), 1);
    EXPECT_EQ(S(o, "SLIPDTL"), QString());

    m_amount = 60;
    m_hesap->lblButtons_CreditGeneralClick(Card(0));
    // On failure prints the messages shown to the cashier, which tell why the payment was refused.
    ASSERT_EQ(o.RecordCount(), 2) << m_messages.Texts().join(QLatin1Char('|')).toStdString();
    o.Last();
    EXPECT_EQ(I(o, "KEYNO"), 4);
    EXPECT_EQ(S(o, "POSAUTHCODE"), QStringLiteral("A1B2"));
    EXPECT_EQ(S(o, "POSTERMINALID"), QStringLiteral("ASH01"));
    EXPECT_TRUE(S(o, "BNACCOUNTNO").startsWith(QStringLiteral("OP-AUTHORIZE-")));
    const QString detail = S(o, "SLIPDTL");
    EXPECT_TRUE(detail.startsWith(QStringLiteral("RefNo=000123;1;1;3;"))) << detail.toStdString();
    // split keeps empty parts, so 23 counts the blank fields too: the detail must contain 22
    // separators.
    EXPECT_EQ(detail.split(QLatin1Char(';')).size(), 23);
    ASSERT_EQ(slips.size(), 1);
    EXPECT_DOUBLE_EQ(slips[0].Kayit.AMOUNT, 60);
    EXPECT_EQ(slips[0].Kayit.TERMINALID, QStringLiteral("ASH01"));
    // The terminal is sent the amount in hundredths: 60 TRY are 6000.
    bool amountSent = false;
    for (const QJsonObject &r : sim.Journal())
        amountSent =
            amountSent ||
            r.value(QStringLiteral("body")).toString().contains(QStringLiteral("\"amount\":6000"));
    EXPECT_TRUE(amountSent);
    EXPECT_TRUE(m_hesap->boolTamamlandi);

    // A return with no refundable card payment known: a clear message, no row.
    NewReceipt();
    m_belge->FBelgeTipi = 2;
    // Opens the account a second time, so that it is loaded from a document already marked as a
    // return.
    Open();
    m_amount = 10;
    m_messages.Clear();
    m_hesap->lblButtons_CreditGeneralClick(Card(0));
    EXPECT_EQ(Payments().RecordCount(), 0);
    EXPECT_EQ(m_messages.Texts(), QStringList{IadeEdilecekKartOdemesiYokMesaji()});
}

// TEST_P bodies run once for each parameter of their suite's instantiation, and not at all without
// one.
RUVO_ENGINE_TEST_SUITE(PartialPayment);

} // namespace
