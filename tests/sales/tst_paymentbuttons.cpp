/*
 * Presses the payment keys of the sales screen against a demo store and checks what they leave in
 * the sale's in-memory tables. The fixture builds a session, a sale and screen hooks that write
 * into its members; RingUp puts the lines on the sale, and Buttons joins sale and hooks for a key
 * press. Tests then read lines, payments, totals, currency grid, messages and hook counts. Session
 * values that steer currency or rounding are set before RingUp, because the grid and the totals
 * are computed there.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <QLineEdit>
#include <QVariantMap>

#include "DemoStoreFixture.h"
#include "ModalHelpers.h"
#include "QtPrinters.h"
#include "ScriptedMessages.h"
#include "TestFixtures.h"

#include "CardLookups.h"
#include "Connections.h"
#include "CurrencyGrid.h"
#include "DemoStore.h"
#include "MessageHelpers.h"
#include "PaymentButtons.h"
#include "PromotionRules.h"
#include "ReceiptJournal.h"
#include "SalesDocument.h"
#include "Session.h"
#include "UserRights.h"
#include "db/Query.h"

namespace {

// The cashier leaves the payment dialog that opens next with "Vazgeç".
void CancelDialog()
{
    // AnswerModal has to be armed before the click that opens the dialog: the click does not
    // return while a modal dialog is open, so nothing after it could press the key.
    AnswerModal([](QWidget *dialog) { Tap(dialog, "lblButtons_Vazgec"); });
}

// Currency type numbers as the tables hold them in CURRTYPE and SELLCURRTYPE. NewSale makes kTry
// the local currency, and a payment in it is stored with TRANSCURRTYPE 0, not 160.
constexpr int kTry = 160, kUsd = 1, kEur = 20;

// Field, Text and Int read the record the table's cursor stands on, so a test first positions it
// with Last, First, SetRecNo or Locate when it wants a certain row.
double Field(MemTable &t, const char *name)
{
    return t.FieldByName(QString::fromLatin1(name)).AsFloat();
}

QString Text(MemTable &t, const char *name)
{
    return t.FieldByName(QString::fromLatin1(name)).AsString();
}

int Int(MemTable &t, const char *name)
{
    return t.FieldByName(QString::fromLatin1(name)).AsInteger();
}

// The line types of the receipt from the first line on.
QList<int> LineTypes(MemTable &t)
{
    QList<int> types;
    const int f = t.FieldIndex(QStringLiteral("LINETYPE"));
    for (int row = 0; row < t.RecordCount(); ++row)
        types.append(t.ValueAt(row, f).toInt());
    return types;
}

// A demo store, a sale of 2 x 33,35 and 1 x 12,40 (79,10 TRY) and the screen hooks.
class PaymentButtons : public EngineTest
{
public:
    Database &StoreDb() { return Store(); }

    void SetUp() override
    {
        // The base fixture comes first because it provides the store. If the till cannot be set up
        // on it, the assertion leaves before NewSale and b stays null; googletest then skips the
        // test body.
        EngineTest::SetUp();
        ASSERT_TRUE(TillUsesDemoStore(Store()));
        NewSale();
    }

    // A fresh session, an empty sale and untouched hooks; the store stays.
    void NewSale()
    {
        // Drops whatever a former case changed. Of the defaults put in below, DEFAULTFINKSREF 1,
        // DEFAULTCLREF 1000 and DEFAULTBNACCREF 101 come back in the payment rows as FINKSREF,
        // LOGOCLREF and BNACCREF.
        Session() = SessionValues();
        SessionValues &s = Session();
        s.YerelParaBirimiTipi = kTry;
        s.YerelParaBirimiKodu = QStringLiteral("TRY");
        s.DEFAULTFINKSREF = 1;
        s.DEFAULTCLREF = 1000;
        s.DEFAULTBNACCREF = 101;
        s.ROUNDDISCCODE = QStringLiteral("YUVARLAMA");
        s.AuthGroup = QStringLiteral("Z");
        // Loads the payment restrictions of price type 1 again, so the restriction that one
        // refusal case loads for price type 3 does not reach the cases after it.
        FiyatTipiOdemeKisitlariniYukle(1, &Store());
        // The former sale is destroyed by this assignment. A TOdemeButonlari works on the sale it
        // was built with, so Buttons has to be called again after NewSale.
        m_sale = std::make_unique<TSatisBelgesi>();
        b = m_sale.get();
        m_focused = m_cleared = 0;
        m_balance = m_riskLimit = 0;
        m_journalDeletes.clear();
        m_display.clear();
        m_messages.Clear();

        // The hooks capture the fixture and read its members when they are called, so a test may
        // still set m_balance or m_riskLimit after this point.
        m_screen = TOdemeButonlariEkrani();
        m_screen.GirisAlaninaOdaklan = [this] { ++m_focused; };
        m_screen.GirisAlaniniTemizle = [this] { ++m_cleared; };
        m_screen.MusteriBakiyesi = [this] { return m_balance; };
        m_screen.MusteriRiskLimiti = [this] { return m_riskLimit; };
        m_screen.GeciciSatiriSil = [this](int recId) { m_journalDeletes.append(recId); };
        m_screen.DisplayeVeriGonder = [this](int place, const QString &text, const QString &,
                                             double, double net) {
            m_display.append(QStringLiteral("%1 %2 %3").arg(place).arg(text).arg(net));
        };
        m_screen.VarsayilanKartNumarasi = [] { return 7; };
    }
    void TearDown() override
    {
        // The sale goes while the store and the local connection still exist; after that the
        // process-wide connection, settings and session are cleared so that the next test starts
        // without them.
        m_sale.reset();
        SetLocalConnection(nullptr);
        SetLocalConnectionSettings({});
        Session() = SessionValues();
        EngineTest::TearDown();
    }

    // A failed ASSERT leaves just this helper, and the test that called it goes on. The same holds
    // for the assertion in RingUp.
    void Exec(const QString &sql)
    {
        QString error;
        ASSERT_TRUE(Store().Exec(sql, {}, &error)) << error.toStdString();
    }

    void AddLine(int lineType, double price, double quantity)
    {
        MemTable &t = b->dxMemSatis;
        t.Append();
        for (const auto &[name, value] :
             std::initializer_list<std::pair<const char *, QVariant>>{{"LINETYPE", lineType},
                                                                      {"PRICE", price},
                                                                      {"CURRSELLPRICE", price},
                                                                      {"AMOUNT", quantity},
                                                                      {"NETAMOUNT", quantity},
                                                                      {"RATE", 20.0},
                                                                      {"SELLCURRTYPE", kTry},
                                                                      {"SELLCURRRATE", 1.0},
                                                                      {"SELLCURRCODE", "TRY"}})
            t.FieldByName(QString::fromLatin1(name)).SetValue(value);
        t.Post();
    }

    // The receipt as the line add leaves it: grid filled, lines and totals computed.
    void RingUp(bool withOrderLine = false)
    {
        DovizGridiniDoldur(*b);
        // Set by hand, since no line add of the screen runs here; with 0 the cash key treats the
        // sale as empty.
        b->SatisDurumu = 1;
        AddLine(stSatis, 33.35, 2);
        AddLine(stSatis, 12.40, 1);
        if (withOrderLine)
            AddLine(stSiparis, 5, 1);
        ASSERT_TRUE(b->YenidenHesapla());
    }

    double Total(const char *name) { return Field(b->dxMemTotals, name); }
    TOdemeButonlari Buttons() { return TOdemeButonlari(*b, m_screen); }

    std::unique_ptr<TSatisBelgesi> m_sale;
    TSatisBelgesi *b = nullptr;
    TOdemeButonlariEkrani m_screen;
    ScriptedMessages m_messages;
    int m_focused = 0;
    int m_cleared = 0;
    double m_balance = 0;
    double m_riskLimit = 0;
    QList<int> m_journalDeletes;
    QStringList m_display;
};

} // namespace

TEST_P(PaymentButtons, CashPaysTheRoundedTotalAndASecondTouchDoesNothing)
{
    // Rounding is turned on before RingUp: 79.10 becomes a net total of 79.00 with 0.10 kept in
    // ROUNDTOTAL. The cash key later turns this 0.10 into a discount line.
    Session().ROUNDMTD = 1;
    RingUp();
    ASSERT_DOUBLE_EQ(Total("NETTOTAL"), 79.00);
    ASSERT_DOUBLE_EQ(Total("ROUNDTOTAL"), 0.10);
    TOdemeButonlari buttons = Buttons();
    buttons.lblPayment_NakitClick();
    EXPECT_TRUE(m_messages.All().isEmpty()) << m_messages.Texts().join('|').toStdString();

    MemTable &s = b->dxMemSatis;
    // Two sale lines, a separator, the rounding discount (12), two separators and the payment info
    // line (98). SetRecNo counts from 1, so record 4 below is the rounding line.
    EXPECT_EQ(LineTypes(s), (QList<int>{0, 0, 99, 12, 99, 99, 98}));
    s.SetRecNo(4);
    EXPECT_EQ(Text(s, "DISC1CODE"), QStringLiteral("YUVARLAMA"));
    EXPECT_DOUBLE_EQ(Field(s, "TOTAL"), -0.10);
    EXPECT_TRUE(Text(s, "ITEMNAME").startsWith(QStringLiteral("Yuvarlama indirimi %")));
    s.Last();
    EXPECT_EQ(Text(s, "ITEMNAME"), QStringLiteral("Nakit Ödenen"));
    EXPECT_DOUBLE_EQ(Field(s, "TOTAL"), 79.00);
    EXPECT_DOUBLE_EQ(Field(s, "CURRTOTAL"), 79.00);
    EXPECT_EQ(Text(s, "SELLCURRCODE"), QStringLiteral("TRY"));
    EXPECT_DOUBLE_EQ(Total("NETTOTAL"), 79.00);
    // The 0.10 now sits in the discount line, so it has to be gone from ROUNDTOTAL; counted in
    // both places it would be taken off twice.
    EXPECT_DOUBLE_EQ(Total("ROUNDTOTAL"), 0);

    MemTable &o = b->dxMemOdeme;
    ASSERT_EQ(o.RecordCount(), 1);
    o.First();
    EXPECT_EQ(Int(o, "TYPE_"), otNakit);
    EXPECT_DOUBLE_EQ(Field(o, "TOTAL"), 79.00);
    EXPECT_DOUBLE_EQ(Field(o, "CURRTOTAL"), 79.00);
    EXPECT_EQ(Text(o, "CURRCODE"), QStringLiteral("TRY"));
    // TRANSCURRTYPE 0 with rate 1 and LINEEXCTYPE 1 is the form of a payment in local currency;
    // the foreign case further down gives the currency's number, its rate and 3.
    EXPECT_EQ(Int(o, "TRANSCURRTYPE"), 0);
    EXPECT_DOUBLE_EQ(Field(o, "TRANSCURRRATE"), 1);
    EXPECT_EQ(Int(o, "GENEXCTYPE"), 1);
    EXPECT_EQ(Int(o, "LINEEXCTYPE"), 1);
    EXPECT_EQ(Int(o, "FINKSREF"), 1);
    EXPECT_EQ(Int(o, "LOGOCLREF"), 1000);
    EXPECT_EQ(Int(o, "BNACCREF"), 0);
    EXPECT_EQ(Int(o, "SENDERP"), 1);
    EXPECT_EQ(Int(o, "STFICHEREF"), 2);
    EXPECT_EQ(Text(o, "CONTROLGUID").size(), 38);
    EXPECT_FALSE(o.FieldByName(QStringLiteral("ECRGUID")).AsGuid().isNull());

    ASSERT_TRUE(b->dxMemDovizGrid.Locate(QStringLiteral("CURRTYPE"), kTry));
    EXPECT_DOUBLE_EQ(Field(b->dxMemDovizGrid, "ODENEN"), 79.00);
    EXPECT_DOUBLE_EQ(Field(b->dxMemDovizGrid, "KALAN"), 0);
    EXPECT_EQ(m_focused, 1);
    EXPECT_DOUBLE_EQ(buttons.KalanOdemeTutari(), 0);

    // Nothing is left to pay, so each of the three keys has to return without a message, a line or
    // a payment: the counts stay at 7 and 1.
    for (const auto &click :
         {&TOdemeButonlari::lblPayment_NakitClick, &TOdemeButonlari::lblPayment_KrediKartiClick,
          &TOdemeButonlari::lblPayment_EvraklaOdemeClick}) {
        (buttons.*click)();
        EXPECT_EQ(s.RecordCount(), 7);
        EXPECT_EQ(o.RecordCount(), 1);
    }
    EXPECT_TRUE(m_messages.All().isEmpty());
}

TEST_P(PaymentButtons, CashTakesTheChangeTheSubTotalLeft)
{
    RingUp();
    MemTable &t = b->dxMemTotals;
    // Enters by hand what 100.00 given for 79.10 leaves in the totals: 20.90 back. The cash key
    // has to carry that into CHANGETOTAL and keep PAIDTOTAL.
    t.Edit();
    t.FieldByName(QStringLiteral("PAIDTOTAL")).SetValue(100.0);
    t.FieldByName(QStringLiteral("PAYBACKTOTAL")).SetValue(20.90);
    t.Post();
    Buttons().lblPayment_NakitClick();
    ASSERT_EQ(b->dxMemOdeme.RecordCount(), 1);
    EXPECT_DOUBLE_EQ(Field(b->dxMemOdeme, "CHANGETOTAL"), 20.90);
    EXPECT_DOUBLE_EQ(Total("PAIDTOTAL"), 100.0);
    EXPECT_DOUBLE_EQ(Total("PAYBACKTOTAL"), 20.90);
    EXPECT_DOUBLE_EQ(Total("PAYBACKTOTAL_DISPLAY"), 20.90);
    EXPECT_EQ(Text(b->dxMemTotals, "PAYBACKCURRCODE"), QStringLiteral("TRY"));
}

TEST_P(PaymentButtons, CashInAForeignDisplayCurrency)
{
    // The display currency changes before RingUp fills the grid. The payment keeps TOTAL in TRY,
    // while CURRTOTAL is 79.10 / 41.35 = 1.9129, rounded to 1.91.
    Session().LOCALCURRTYPE = kUsd;
    Session().RDCURRTYPE = kEur;
    RingUp();
    Buttons().lblPayment_NakitClick();
    MemTable &o = b->dxMemOdeme;
    ASSERT_EQ(o.RecordCount(), 1);
    EXPECT_DOUBLE_EQ(Field(o, "TOTAL"), 79.10);
    EXPECT_DOUBLE_EQ(Field(o, "CURRTOTAL"), 1.91);
    EXPECT_EQ(Int(o, "TRANSCURRTYPE"), kUsd);
    EXPECT_DOUBLE_EQ(Field(o, "TRANSCURRRATE"), 41.35);
    EXPECT_EQ(Int(o, "LINEEXCTYPE"), 3);
    EXPECT_EQ(Text(o, "CURRCODE"), QStringLiteral("USD"));
    EXPECT_EQ(Int(o, "REPORTCURRTYPE"), kEur);
    EXPECT_DOUBLE_EQ(Field(o, "REPORTCURRRATE"), 48.05);
    ASSERT_TRUE(b->dxMemDovizGrid.Locate(QStringLiteral("CURRTYPE"), kUsd));
    EXPECT_DOUBLE_EQ(Field(b->dxMemDovizGrid, "ODENEN"), 1.91);
    // 1.91 x 41.35 is 78.98, which is 0.12 short of 79.10; that rounding difference must not be
    // left as an open remainder.
    EXPECT_DOUBLE_EQ(Field(b->dxMemDovizGrid, "KALAN"), 0);
    b->dxMemSatis.Last();
    EXPECT_DOUBLE_EQ(Field(b->dxMemSatis, "TOTAL"), 1.91);
    EXPECT_EQ(Int(b->dxMemSatis, "SELLCURRTYPE"), kUsd);
}

TEST_P(PaymentButtons, OpenAccountCashAddsNoPaymentButItsDisplayRows)
{
    RingUp();
    // An open-account sale takes no payment row, yet the receipt shows the amount. Without
    // ROUNDMTD there is no rounding line, so three rows follow the two sales instead of five.
    b->FBelgeDurumu = bdAcik;
    Buttons().lblPayment_NakitClick();
    EXPECT_EQ(b->dxMemOdeme.RecordCount(), 0);
    EXPECT_EQ(LineTypes(b->dxMemSatis), (QList<int>{0, 0, 99, 99, 98}));
    b->dxMemSatis.Last();
    EXPECT_EQ(Text(b->dxMemSatis, "ITEMNAME"), QStringLiteral("Nakit Ödenen"));
    EXPECT_DOUBLE_EQ(Field(b->dxMemSatis, "TOTAL"), 79.10);
}

TEST_P(PaymentButtons, RefusalsInOrder)
{
    using Click = void (TOdemeButonlari::*)();
    const Click cash = &TOdemeButonlari::lblPayment_NakitClick;
    const Click card = &TOdemeButonlari::lblPayment_KrediKartiClick;
    const Click mixed = &TOdemeButonlari::lblPayment_EvraklaOdemeClick;
    const Click subTotal = &TOdemeButonlari::lblPayment_AraToplamClick;
    const QString limit = QStringLiteral("Fiş limiti aşılmıştır.");
    const QString orders =
        QStringLiteral("Belgede sipariş satırları mevcut. Evrakla ödeme yapılmalıdır.");
    const QString openAccount = QStringLiteral("Açık hesapta nakit ile ödeme yapılabilir.");
    const QString riskAsk = QStringLiteral("Risk limiti aşılmaktadır. İşleme devam edilecektir.");
    const QString riskRefuse =
        QStringLiteral("Risk limiti aşılmaktadır. Veresiyeli satış yapılamaz.");
    const QString noRight = QStringLiteral("Bu işlem için yetkili değilsiniz.");

    // Each case bends a new sale in setUp and presses a key that must not lead to a payment.
    // focused and cleared are the expected hook calls: the risk limit refusals clear the entry
    // field, some others return the focus to it.
    struct Case
    {
        const char *name;
        Click click;
        bool orderLine;
        std::function<void(PaymentButtons &)> setUp;
        QStringList messages;
        int focused, cleared;
    };
    // The sale of 79.10 is above the limit of 50. The order-line case uses the same limit and
    // expects the order message alone, which pins that the order check runs first.
    const auto receiptLimit = [](PaymentButtons &t) {
        Session().FICHELIMIT = 50;
        t.b->FEvrakTipi = evFis;
    };
    // Balance 50 plus 79.10 makes 129.10, above the limit of 100. Type 1 asks and goes on after a
    // yes, type 2 refuses outright.
    const auto risk = [](int type) {
        return [type](PaymentButtons &t) {
            Session().RISKLIMITTYPE = type;
            t.b->FBelgeDurumu = bdAcik;
            t.b->iMusteriKartReferansi = 5;
            t.m_balance = 50;
            t.m_riskLimit = 100;
        };
    };
    const Case cases[] = {
        {"empty sale", cash, false, [](PaymentButtons &t) { t.b->SatisDurumu = 0; }, {}, 1, 0},
        {"order lines before the limit", cash, true, receiptLimit, {orders}, 0, 0},
        {"receipt limit", cash, false, receiptLimit, {limit}, 0, 0},
        {"receipt limit on the card", card, false, receiptLimit, {limit}, 0, 0},
        {"receipt limit at sub-total", subTotal, false, receiptLimit, {limit}, 1, 0},
        {"card on open account",
         card,
         false,
         [](PaymentButtons &t) { t.b->FBelgeDurumu = bdAcik; },
         {openAccount},
         1,
         0},
        {"mixed on open account",
         mixed,
         false,
         [](PaymentButtons &t) { t.b->FBelgeDurumu = bdAcik; },
         {openAccount},
         1,
         0},
        {"risk limit refused", cash, false, risk(2), {riskRefuse}, 0, 1},
        {"risk limit not confirmed",
         cash,
         false,
         [risk](PaymentButtons &t) {
             risk(1)(t);
             t.m_messages.Answer(mrNo);
         },
         {riskAsk},
         0,
         1},
        {"cash right",
         cash,
         false,
         [](PaymentButtons &t) {
             // The right string is 42 zeros, a 1 and 100 zeros, so the 43rd character, index 42
             // from zero, is the one that stops the cash key.
             t.Exec(QStringLiteral("INSERT INTO BV_USERS (CODE, TYPE_, AUTH) VALUES ('T43', 2, '") +
                    QString(42, QLatin1Char('0')) + QLatin1Char('1') +
                    QString(100, QLatin1Char('0')) + QStringLiteral("')"));
             Session().AuthGroup.clear();
             Session().CashierCode = QStringLiteral("T43");
             YetkileriYukle(&t.StoreDb());
         },
         {noRight},
         0,
         0},
        {"price type forbids the card",
         card,
         false,
         [](PaymentButtons &t) {
             Session().CashPriceAppAcik = false;
             FiyatTipiOdemeKisitlariniYukle(3, &t.StoreDb());
         },
         {QStringLiteral("Personel Fiyatı fiyat tipi için bu ödeme kullanılamaz.")},
         0,
         0},
        {"card dialog cancelled", card, false, [](PaymentButtons &) { CancelDialog(); }, {}, 0, 0},
        {"mixed dialog cancelled",
         mixed,
         false,
         [](PaymentButtons &) { CancelDialog(); },
         {},
         1,
         0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        NewSale();
        RingUp(c.orderLine);
        const int lines = b->dxMemSatis.RecordCount();
        c.setUp(*this);
        TOdemeButonlari buttons = Buttons();
        (buttons.*c.click)();
        EXPECT_EQ(m_messages.Texts(), c.messages);
        EXPECT_EQ(b->dxMemOdeme.RecordCount(), 0);
        EXPECT_EQ(b->dxMemSatis.RecordCount(), lines);
        EXPECT_EQ(m_focused, c.focused);
        EXPECT_EQ(m_cleared, c.cleared);
    }
}

TEST_P(PaymentButtons, ConfirmedRiskGoesOnAccount)
{
    RingUp();
    Session().RISKLIMITTYPE = 1;
    b->FBelgeDurumu = bdAcik;
    b->iMusteriKartReferansi = 5;
    m_balance = 50;
    m_riskLimit = 100;
    m_messages.Answer(mrYes);
    Buttons().lblPayment_NakitClick();
    EXPECT_EQ(m_messages.Texts().size(), 1);
    EXPECT_EQ(b->dxMemOdeme.RecordCount(), 0);
    EXPECT_TRUE(b->EvrakOdemeKonumundaMi());
}

TEST_P(PaymentButtons, AutomaticCardPaysFromTheDefaultAccount)
{
    struct Case
    {
        const char *name;
        int account;
        bool dropRates;
        QString message;
        int currencyType, lineExcType;
        double rate, currTotal;
        const char *currCode;
    };
    // Deleting the USD rate changes the store, which NewSale does not renew, so the case without a
    // rate has to come last.
    const Case cases[] = {
        {"local account", 101, false, {}, 0, 1, 1, 79.10, "TRY"},
        {"dollar account", 103, false, {}, kUsd, 3, 41.35, 1.91, "USD"},
        {"dollar account without a rate", 103, true, QStringLiteral("Kur bulunamadı."), 0, 0, 0, 0,
         ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        NewSale();
        Session().OtomatikKrediKartiModu = true;
        Session().DEFAULTBNACCREF = c.account;
        if (c.dropRates)
            Exec(QStringLiteral("DELETE FROM BV_EXCHANGE WHERE CURCODE = 'USD'"));
        RingUp();
        Buttons().lblPayment_KrediKartiClick();
        MemTable &o = b->dxMemOdeme;
        if (!c.message.isEmpty()) {
            // Without a rate neither a payment nor a separator may remain: the receipt still has
            // its two sale lines.
            EXPECT_EQ(m_messages.Texts(), QStringList{c.message});
            EXPECT_EQ(o.RecordCount(), 0);
            EXPECT_EQ(b->dxMemSatis.RecordCount(), 2);
            continue;
        }
        EXPECT_TRUE(m_messages.All().isEmpty());
        ASSERT_EQ(o.RecordCount(), 1);
        EXPECT_EQ(Int(o, "TYPE_"), otKrediKarti);
        EXPECT_DOUBLE_EQ(Field(o, "TOTAL"), 79.10);
        EXPECT_EQ(Int(o, "BNACCREF"), c.account);
        EXPECT_EQ(Int(o, "TRANSCURRTYPE"), c.currencyType);
        EXPECT_DOUBLE_EQ(Field(o, "TRANSCURRRATE"), c.rate);
        EXPECT_DOUBLE_EQ(Field(o, "CURRTOTAL"), c.currTotal);
        EXPECT_EQ(Text(o, "CURRCODE"), QLatin1String(c.currCode));
        EXPECT_EQ(Int(o, "LINEEXCTYPE"), c.lineExcType);
        EXPECT_EQ(Session().OdemeLINEEXCTYPE, c.lineExcType);
        EXPECT_EQ(Text(o, "BNBRANCHNO"), QStringLiteral("7"));
        EXPECT_EQ(LineTypes(b->dxMemSatis), (QList<int>{0, 0, 99, 99, 98}));
        b->dxMemSatis.Last();
        EXPECT_EQ(Text(b->dxMemSatis, "ITEMNAME"), QStringLiteral("Kredi Kartlı Ödenen"));
        EXPECT_DOUBLE_EQ(Field(b->dxMemSatis, "CURRTOTAL"), c.currTotal);
    }
}

TEST_P(PaymentButtons, CardRowFromTheDialogsResults)
{
    RingUp();
    TOdemeButonlari buttons = Buttons();
    // An amount of 0 is refused and adds nothing. The second call gets 79.104 and expects 79.10,
    // so the amount is rounded to two places before it is stored; its second argument is 0 and
    // TRANSCURRRATE still comes out as 1.
    EXPECT_FALSE(buttons.KrediKartOdemDatasetEkle(0, 1, {}, {}, QStringLiteral("TRY"), 201, 0, 0));
    EXPECT_EQ(b->dxMemOdeme.RecordCount(), 0);
    ASSERT_TRUE(buttons.KrediKartOdemDatasetEkle(79.104, 0, QStringLiteral("Taksitsiz"),
                                                 QStringLiteral("P1"), QStringLiteral("TRY"), 201,
                                                 0, 0));
    MemTable &o = b->dxMemOdeme;
    EXPECT_DOUBLE_EQ(Field(o, "TOTAL"), 79.10);
    EXPECT_DOUBLE_EQ(Field(o, "CURRTOTAL"), 79.10);
    EXPECT_DOUBLE_EQ(Field(o, "TRANSCURRRATE"), 1);
    EXPECT_EQ(Int(o, "BNACCREF"), 201);
    EXPECT_EQ(Text(o, "EXPLANATION"), QStringLiteral("Taksitsiz"));
    EXPECT_EQ(Text(o, "LOGOPAYPLANCODE"), QStringLiteral("P1"));
    EXPECT_TRUE(o.FieldByName(QStringLiteral("STFICHEREF")).IsNull());
    b->dxMemSatis.Last();
    EXPECT_EQ(Text(b->dxMemSatis, "ITEMNAME"), QStringLiteral("Kredi Kartlı Ödenen"));
    EXPECT_DOUBLE_EQ(Field(b->dxMemSatis, "TOTAL"), 79.10);
}

TEST_P(PaymentButtons, CancelledSubTotalTakesThePromotionBack)
{
    RingUp();
    // A document promotion of 5 % as the promotion engine leaves it.
    b->dxMemSatis.Append();
    b->dxMemSatis.FieldByName(QStringLiteral("LINETYPE")).SetValue(int(stAraToplamAyraci));
    b->dxMemSatis.Post();
    b->dxMemSatis.Append();
    b->dxMemSatis.FieldByName(QStringLiteral("LINETYPE")).SetValue(int(stPromosyonBelgeIndirimi));
    b->dxMemSatis.FieldByName(QStringLiteral("RATE")).SetValue(5.0);
    // 5 % of 79.10 is 3.955, rounded to 3.96.
    b->dxMemSatis.FieldByName(QStringLiteral("TOTAL")).SetValue(-3.96);
    b->dxMemSatis.Post();
    b->boolBelgedeIndirimVar = true;
    ASSERT_TRUE(b->YenidenHesapla());
    const double promoted = Total("NETTOTAL");
    // Makes sure that the promotion counted at all; otherwise the 79.10 expected after the cancel
    // would prove nothing.
    ASSERT_LT(promoted, 79.10);

    TOdemeButonlari buttons = Buttons();
    CancelDialog();
    buttons.lblPayment_AraToplamClick();
    // The display got the total with the promotion still on it, so it is sent before the cancel
    // takes the promotion back.
    EXPECT_EQ(m_display, QStringList{QStringLiteral("1 Ara Toplam %1").arg(promoted)});
    EXPECT_EQ(LineTypes(b->dxMemSatis), (QList<int>{0, 0}));
    // Rows are taken back from the last to the first: the discount is record 4, its separator
    // record 3.
    EXPECT_EQ(m_journalDeletes, (QList<int>{4, 3}));
    EXPECT_DOUBLE_EQ(Total("NETTOTAL"), 79.10);
    EXPECT_FALSE(b->boolBelgedeIndirimVar);
    EXPECT_FALSE(b->boolAraToplamdaPromosyonUygulandi);
    EXPECT_EQ(b->dxMemOdeme.RecordCount(), 0);
    EXPECT_EQ(m_focused, 1);

    // The sale can be tendered again.
    buttons.lblPayment_NakitClick();
    EXPECT_EQ(b->dxMemOdeme.RecordCount(), 1);
    EXPECT_DOUBLE_EQ(Field(b->dxMemOdeme, "TOTAL"), 79.10);
}

TEST_P(PaymentButtons, RefusedJournalPostTakesNoPayment)
{
    RingUp();
    // Acts as a journal that refuses the payment info line. The two separators before it are
    // posted as records 3 and 4 and have to be taken back, last first, in memory and in the
    // journal.
    b->dxMemSatis.BeforePost = [](MemTable &t) {
        return t.FieldByName(QStringLiteral("LINETYPE")).AsInteger() != stOdemeBilgiSatiri;
    };
    Buttons().lblPayment_NakitClick();
    EXPECT_EQ(b->dxMemOdeme.RecordCount(), 0);
    EXPECT_EQ(LineTypes(b->dxMemSatis), (QList<int>{0, 0}));
    EXPECT_EQ(m_journalDeletes, (QList<int>{4, 3}));
    ASSERT_TRUE(b->dxMemDovizGrid.Locate(QStringLiteral("CURRTYPE"), kTry));
    EXPECT_DOUBLE_EQ(Field(b->dxMemDovizGrid, "ODENEN"), 0);
    EXPECT_DOUBLE_EQ(Field(b->dxMemDovizGrid, "KALAN"), 79.10);
    EXPECT_FALSE(b->EvrakOdemeKonumundaMi());
}

TEST_P(PaymentButtons, GiftChequeDiscountsBecomePayments)
{
    RingUp();
    b->dxMemSatis.Append();
    b->dxMemSatis.FieldByName(QStringLiteral("LINETYPE")).SetValue(int(stHediyeCekiIndirimi));
    b->dxMemSatis.FieldByName(QStringLiteral("TOTAL")).SetValue(-10.0);
    b->dxMemSatis.FieldByName(QStringLiteral("strChequeNo")).SetValue(QStringLiteral("HC1"));
    b->dxMemSatis.Post();
    // The discount of -10.00 is turned into a payment of +10.00 that takes the cheque number over
    // as SERIALNO, with its own info line at the end of the receipt.
    Buttons().HediyeCekiIndirimleriniOdemeyeCevir();
    MemTable &o = b->dxMemOdeme;
    ASSERT_EQ(o.RecordCount(), 1);
    EXPECT_EQ(Int(o, "TYPE_"), otHediyeCeki);
    EXPECT_EQ(Int(o, "STFICHEREF"), 3);
    EXPECT_DOUBLE_EQ(Field(o, "TOTAL"), 10.0);
    EXPECT_EQ(Text(o, "SERIALNO"), QStringLiteral("HC1"));
    EXPECT_EQ(Int(o, "SENDERP"), 2);
    EXPECT_EQ(Int(o, "BNACCREF"), 101);
    b->dxMemSatis.Last();
    EXPECT_EQ(Text(b->dxMemSatis, "ITEMNAME"), QStringLiteral("Hediye Çeki ile Ödenen"));
    EXPECT_DOUBLE_EQ(Field(b->dxMemSatis, "TOTAL"), 10.0);
}

// The multi-payment screen's step (30,00 cash, the rest by card) reaches the
// journal in one transaction: a failure at the card's row leaves no payment in
// the journal nor in memory, and the step then taken again commits once.
TEST_P(PaymentButtons, TheMultiPaymentStepIsOneJournalTransaction)
{
    Session().KSCODE = QStringLiteral("01");
    YetkileriYukle();
    // The store, the open sale and the journal hook are in place before RingUp, so the two sale
    // lines go through the journal as well when they are posted.
    b->LokalBaglantiyiAyarla(&Store());
    AcikSatisBelgesiniKaydet(b);
    TFisGunlugu journal(*b);
    int rows = 0;
    int failAt = 0;
    int commitsAtFirstRow = 0;
    // Counts the posts of payment info lines and passes each post on to the journal. At the first
    // one the commit count is noted; at a later one it must be the same, which shows that nothing
    // was committed between the two payments. With failAt 2 the next statement is made to fail
    // just before the card's line is written.
    b->dxMemSatis.BeforePost = [&](MemTable &t) {
        if (t.FieldByName(QStringLiteral("LINETYPE")).AsInteger() == stOdemeBilgiSatiri) {
            if (++rows == 1)
                commitsAtFirstRow = Store().CommitCount();
            else
                EXPECT_EQ(Store().CommitCount(), commitsAtFirstRow);
            if (rows == failAt)
                Store().FailStatementForTesting(1);
        }
        return journal.dxMemSatisBeforePost(t);
    };
    RingUp();
    const auto pay = [this] {
        // The answers are nested: the outer handler runs in the multi-payment screen and arms an
        // answer before each tap that opens a further dialog. Cash gets 30, and the card dialog is
        // accepted with the rest, 79.10 - 30 = 49.10.
        AnswerModal([](QWidget *screen) {
            AnswerModal([](QWidget *d) {
                auto *e = d->findChild<QLineEdit *>(QStringLiteral("currEdtTutar"));
                ASSERT_NE(e, nullptr);
                e->setText(QStringLiteral("30"));
                Tap(d, "lblButtons_Tamam");
            });
            Tap(screen, "lblButtons_Cash1");
            AnswerModal([](QWidget *d) { Tap(d, "lblButtons_Tamam"); });
            Tap(screen, "lblButtons_Credit1"); // the rest: the screen closes by itself
        });
        Buttons().lblPayment_EvraklaOdemeClick();
    };
    const auto journalPayments = [this] {
        Query q(Store());
        EXPECT_TRUE(q.OpenSql(QStringLiteral("SELECT TYPE_, TOTAL FROM BV_TMPSTPAYMENT "
                                             "ORDER BY LOGICALREF")));
        QStringList out;
        for (q.First(); !q.Eof(); q.Next())
            out << QStringLiteral("%1|%2")
                       .arg(q.FieldByIndex(0).AsInteger())
                       .arg(q.FieldByIndex(1).AsFloat());
        return out;
    };

    failAt = 2;
    pay();
    ASSERT_EQ(rows, 2);
    ASSERT_EQ(m_messages.All().size(), 1) << m_messages.Texts().join('|').toStdString();
    EXPECT_EQ(m_messages.All().first().kind, QStringLiteral("warning"));
    EXPECT_EQ(journalPayments(), QStringList{});
    EXPECT_EQ(b->dxMemOdeme.RecordCount(), 0);
    EXPECT_EQ(LineTypes(b->dxMemSatis), (QList<int>{0, 0}));
    ASSERT_TRUE(b->dxMemDovizGrid.Locate(QStringLiteral("CURRTYPE"), kTry));
    EXPECT_DOUBLE_EQ(Field(b->dxMemDovizGrid, "ODENEN"), 0);
    EXPECT_DOUBLE_EQ(Field(b->dxMemDovizGrid, "KALAN"), 79.10);
    EXPECT_FALSE(b->EvrakOdemeKonumundaMi());

    m_messages.Clear();
    // rows is raised before it is compared, so it starts at 1 and a failAt of 0 lets no statement
    // fail.
    rows = failAt = 0;
    pay();
    EXPECT_EQ(m_messages.Texts(), QStringList{});
    EXPECT_EQ(Store().CommitCount(), commitsAtFirstRow + 1);
    EXPECT_EQ(journalPayments(), (QStringList{"0|30", "1|49.1"}));
    EXPECT_EQ(b->dxMemOdeme.RecordCount(), 2);
    EXPECT_TRUE(b->EvrakOdemeKonumundaMi());
    AcikSatisBelgesiniKaydet(nullptr);
    // The hook holds journal, rows and failAt of this test by reference, while the sale lives on
    // until TearDown; it has to be taken out before they go.
    b->dxMemSatis.BeforePost = nullptr;
}

// Also covers the test defined below, since googletest joins parameterized tests and their
// instantiations at start-up, not in the order of the text.
RUVO_ENGINE_TEST_SUITE(PaymentButtons);

namespace {

// "Ara Toplam" with a real band rule of 10 % over 10: given once, taken back
// when the entry is left, and not given again by the cash key after it.
TEST_P(PaymentButtons, TheSubTotalGivesTheDocumentPromotionOnce)
{
    Session().PROMODISCCODE = QStringLiteral("PROMO");
    QString error;
    // The rule's validity is built around the store's time, one hour to either side, so the test
    // does not depend on the local clock agreeing with the server's.
    const QDateTime now = SunucuZamaniGetir(StoreDb(), error);
    ASSERT_TRUE(now.isValid()) << error.toStdString();
    ASSERT_TRUE(StoreDb().Exec(
        QStringLiteral("INSERT INTO BV_PROMOTION (TYPE_, LINETYPE, SHOPPINGTOTAL, DISCRATE, "
                       "DISCTYPE, PAYMENTTYPE, CUSTGRPCODE, BEGDATE, ENDDATE) VALUES (1, 1, 10, "
                       "10, 1, 0, '', :B, :E)"),
        {{QStringLiteral("B"), now.addSecs(-3600)}, {QStringLiteral("E"), now.addSecs(3600)}},
        &error))
        << error.toStdString();
    const auto promotionLines = [this] {
        return LineTypes(b->dxMemSatis).count(int(stPromosyonBelgeIndirimi));
    };

    RingUp();
    TOdemeButonlari buttons = Buttons();
    // First press: after the cancel no promotion line is left and the total is 79.10 again. The
    // flag has to be false too, or the second press could take the promotion as given already.
    CancelDialog();
    buttons.lblPayment_AraToplamClick();
    EXPECT_EQ(promotionLines(), 0);
    EXPECT_DOUBLE_EQ(Total("NETTOTAL"), 79.10);
    EXPECT_FALSE(b->boolAraToplamdaPromosyonUygulandi);

    AnswerModal([](QWidget *dialog) {
        auto *paid = dialog->findChild<QLineEdit *>(QStringLiteral("dbFltEdtPaidTotal"));
        ASSERT_TRUE(paid);
        paid->setText(QStringLiteral("100"));
        Tap(dialog, "lblButtons_Tamam");
    });
    buttons.lblPayment_AraToplamClick();
    EXPECT_EQ(promotionLines(), 1);
    // 10 % of 79.10 is 7.91, which leaves 71.19. One line and this total show that the payment
    // after the sub-total did not give the promotion again.
    EXPECT_DOUBLE_EQ(Total("NETTOTAL"), 71.19);
    ASSERT_EQ(b->dxMemOdeme.RecordCount(), 1);
    EXPECT_DOUBLE_EQ(Field(b->dxMemOdeme, "TOTAL"), 71.19);
    EXPECT_EQ(promotionLines(), 1);
    EXPECT_TRUE(m_messages.All().isEmpty()) << m_messages.Texts().join(';').toStdString();
}

} // namespace
