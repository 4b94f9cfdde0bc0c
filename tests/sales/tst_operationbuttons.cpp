#include <gtest/gtest.h>

#include <QTimer>

#include "ReceiptJournalFixture.h"

#include "CardLookups.h"
#include "Connections.h"
#include "CurrencyGrid.h"
#include "OperationButtons.h"
#include "PaymentButtons.h"
#include "UserRights.h"

namespace {

// The keypad's quantity key and "Vazgeç" need no database.
class QuantityKey : public ::testing::Test
{
protected:
    void SetUp() override { Session() = SessionValues{}; }
    void TearDown() override { Session() = SessionValues{}; }

    TIslemButonlari Buttons(TSatisBelgesi &b)
    {
        TIslemButonlariEkrani e;
        e.GirisMetni = [this] { return m_entry; };
        e.GirisAlaniniTemizle = [this] { m_entry.clear(); };
        e.MiktarEtiketiniYaz = [this](const QString &t) { m_label = t; };
        e.IslemTipiEtiketiniYaz = [this](const QString &t) { m_mode = t; };
        return TIslemButonlari(b, e);
    }

    QString m_entry, m_label, m_mode;
    ScriptedMessages m_messages;
};

} // namespace

TEST_F(QuantityKey, TakesTheEntryAsTheNextQuantity)
{
    const struct
    {
        const char *entry;
        double quantity;
        const char *label;
        bool refused;
    } cases[] = {
        {"3", 3, "3x", false},
        {"0", 1, "1x", false},
        {"abc", 1, "1x", false},
        {"", 1, "1x", false},
        {"-3", 3, "3x", false},
        {"2,5", 2.5, "2,5x", false},
        {"99999", 99999, "99999x", false},
        {"100000", 1, "1x", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.entry);
        TSatisBelgesi b;
        m_messages.Clear();
        m_entry = QString::fromUtf8(c.entry);
        Buttons(b).lblCalc_3Click();
        EXPECT_DOUBLE_EQ(b.GirilenMiktar, c.quantity);
        EXPECT_EQ(m_label, QString::fromUtf8(c.label));
        EXPECT_TRUE(m_entry.isEmpty());
        EXPECT_EQ(m_messages.Saw(QStringLiteral("Adet 100.000 den küçük olmalıdır.")), c.refused);
    }
}

TEST_F(QuantityKey, CancelModeAndBackToSale)
{
    TSatisBelgesi b;
    m_entry = QStringLiteral("4");
    TIslemButonlari buttons = Buttons(b);
    buttons.lblCalc_3Click();
    b.FGirisTipi = gtIptal;
    buttons.lblOperation_VazgecClick();
    EXPECT_EQ(b.FGirisTipi, gtSatis);
    EXPECT_EQ(m_mode, QStringLiteral("Satış"));
    EXPECT_DOUBLE_EQ(b.GirilenMiktar, 1);
    EXPECT_EQ(m_label, QStringLiteral("1x"));
}

TEST(KeyboardAction, ASecondPressWhileOneRunsFiresNothing)
{
    TKisayolEylemi action;
    int clicks = 0, ignored = 0;
    const auto press = [&] {
        if (!action.Calistir([] { return true; }, [&] { ++clicks; }))
            ++ignored;
    };
    // The second press arrives through the event loop while the first one waits.
    QTimer::singleShot(0, press);
    press();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(ignored, 1);
    EXPECT_FALSE(action.CalisiyorMu());

    EXPECT_FALSE(action.Calistir([] { return false; }, [&] { ++clicks; }));
    EXPECT_EQ(clicks, 1);
    press();
    EXPECT_EQ(clicks, 2);
}

namespace {

class OperationButtons : public JournalTest
{
protected:
    void SetUp() override
    {
        JournalTest::SetUp();
        SetLocalConnection(&Store());
        SetLocalConnectionSettings(Store().Settings());
        SessionValues &s = Session();
        s.DEFAULTFINKSREF = 1;
        s.DEFAULTCLREF = 1000;
        s.ROUNDDISCCODE = QStringLiteral("YUVARLAMA");
        s.AuthGroup = QStringLiteral("Z");
        PublishSession();
        FiyatTipiOdemeKisitlariniYukle(1, &Store());
    }
    void TearDown() override
    {
        SetLocalConnection(nullptr);
        SetLocalConnectionSettings({});
        JournalTest::TearDown();
    }

    TIslemButonlari Buttons(Belge &b)
    {
        TIslemButonlariEkrani e;
        e.EkraniKapat = [this] { ++m_closed; };
        e.MiktarEtiketiniYaz = [this](const QString &t) { m_label = t; };
        Database *db = &Store();
        e.Odeme.GeciciSatiriSil = [db](int recId) { GeciciSatiriSil(recId, db); };
        return TIslemButonlari(*b, e);
    }

    static QList<int> LineTypes(MemTable &t)
    {
        QList<int> types;
        const int f = t.FieldIndex(QStringLiteral("LINETYPE"));
        for (int row = 0; row < t.RecordCount(); ++row)
            types.append(t.ValueAt(row, f).toInt());
        return types;
    }

    int m_closed = 0;
    QString m_label;
};

} // namespace

TEST_P(OperationButtons, LastItemCancelTakesTheDiscountItsSurchargeAndTheItem)
{
    Belge &b = YeniBelge();
    const int other = Malzeme(*b, 2, QStringLiteral("8690000000002"), 5, 1, 20);
    const int item = Malzeme(*b, 1, QStringLiteral("8690000000001"), 10, 2, 20);
    const int surcharge = Bagli(*b, stSatirMasrafi, item, 0, 1);
    const int discount = Bagli(*b, stSatirIndirimi, item, 10, -2);
    ASSERT_GT(discount, 0);
    b->GirilenMiktar = 3;

    Buttons(b).lblOperation_SonUrunIptalClick();
    EXPECT_TRUE(m_mesajlar.All().isEmpty()) << m_mesajlar.Texts().join('|').toStdString();

    MemTable &t = b->dxMemSatis;
    EXPECT_EQ(LineTypes(t),
              (QList<int>{stSatis, stSatis, stSatirMasrafi, stSatirIndirimi, stIptal}));
    const QStringList cancelled{QStringLiteral("NETAMOUNT"), QStringLiteral("CANCELLED")};
    EXPECT_EQ(Satir(t, other, {QStringLiteral("NETAMOUNT")}), QStringLiteral("1"));
    for (int recId : {item, surcharge, discount})
        EXPECT_EQ(Satir(t, recId, cancelled), QStringLiteral("0|1")) << recId;

    t.Last();
    EXPECT_EQ(Satir(t, t.RecId(),
                    {QStringLiteral("BARCODE"), QStringLiteral("AMOUNT"),
                     QStringLiteral("NETAMOUNT"), QStringLiteral("PRICE"), QStringLiteral("TOTAL"),
                     QStringLiteral("CURRTOTAL"), QStringLiteral("ITEMREF")}),
              QStringLiteral("8690000000001|2|0|10|-20|-20|1"));
    EXPECT_NEAR(t.FieldByName(QStringLiteral("VATAMNT")).AsFloat(), -3.33, 1e-9);
    EXPECT_NEAR(t.FieldByName(QStringLiteral("VATMATRAH")).AsFloat(), -16.67, 1e-9);
    EXPECT_DOUBLE_EQ(b->GirilenMiktar, 1);
    EXPECT_EQ(m_label, QStringLiteral("1x"));

    // The journal holds what memory holds.
    EXPECT_EQ(Count(QStringLiteral("BV_TMPSTLINE")), 5);
    EXPECT_EQ(Count(QStringLiteral("BV_TMPSTLINE"), QStringLiteral("NETAMOUNT = 0")), 4);
    EXPECT_EQ(Count(QStringLiteral("BV_TMPSTLINE"), QStringLiteral("LINETYPE = 1")), 1);
}

TEST_P(OperationButtons, LastItemCancelRefusedByTheJournalChangesNothing)
{
    Belge &b = YeniBelge();
    const int item = Malzeme(*b, 1, QStringLiteral("8690000000001"), 10, 2, 20);
    const int discount = Bagli(*b, stSatirIndirimi, item, 10, -2);
    SatirTipiniReddet(stIptal);
    Buttons(b).lblOperation_SonUrunIptalClick();

    MemTable &t = b->dxMemSatis;
    EXPECT_EQ(LineTypes(t), (QList<int>{stSatis, stSatirIndirimi}));
    const QStringList fields{QStringLiteral("NETAMOUNT"), QStringLiteral("VATAMNT")};
    EXPECT_EQ(Satir(t, item, fields), QStringLiteral("2|3.33"));
    EXPECT_EQ(Satir(t, discount, {QStringLiteral("NETAMOUNT")}), QStringLiteral("1"));
    EXPECT_EQ(Count(QStringLiteral("BV_TMPSTLINE")), 2);
    EXPECT_EQ(Count(QStringLiteral("BV_TMPSTLINE"), QStringLiteral("NETAMOUNT = 0")), 0);
}

TEST_P(OperationButtons, LastItemCancelLeavesAPaidOrSeparatedReceiptAlone)
{
    for (const QList<int> &tail : {QList<int>{stAraToplamAyraci}, QList<int>{stIptal}}) {
        Belge &b = YeniBelge();
        Malzeme(*b, 1, QStringLiteral("8690000000001"), 10, 1, 20);
        MemTable &t = b->dxMemSatis;
        for (int type : tail) {
            t.Append();
            t.FieldByName(QStringLiteral("LINETYPE")).SetValue(type);
            ASSERT_TRUE(t.Post());
        }
        Buttons(b).lblOperation_SonUrunIptalClick();
        EXPECT_EQ(t.RecordCount(), 2);
        t.First();
        EXPECT_EQ(t.FieldByName(QStringLiteral("CANCELLED")).AsInteger(), 0);
    }
}

TEST_P(OperationButtons, DeletingPaymentsTakesTheRoundingAndTheJournalPaymentsBack)
{
    Session().ROUNDMTD = 1;
    Belge &b = YeniBelge();
    DovizGridiniDoldur(*b);
    Malzeme(*b, 1, QStringLiteral("8690000000001"), 33.35, 2, 20);
    Malzeme(*b, 2, QStringLiteral("8690000000002"), 12.40, 1, 20);
    ASSERT_TRUE(b->YenidenHesapla());
    TOdemeButonlariEkrani payHooks;
    Database *db = &Store();
    payHooks.GeciciSatiriSil = [db](int recId) { GeciciSatiriSil(recId, db); };
    TOdemeButonlari(*b, payHooks).lblPayment_NakitClick();
    MemTable &t = b->dxMemSatis;
    ASSERT_EQ(LineTypes(t), (QList<int>{0, 0, 99, 12, 99, 99, 98}));
    ASSERT_GT(Count(QStringLiteral("BV_TMPSTPAYMENT")), 0);

    Buttons(b).lblOperation_OdemeleriSilClick();
    EXPECT_TRUE(m_mesajlar.All().isEmpty()) << m_mesajlar.Texts().join('|').toStdString();
    EXPECT_EQ(LineTypes(t), (QList<int>{0, 0}));
    EXPECT_EQ(b->dxMemOdeme.RecordCount(), 0);
    MemTable &totals = b->dxMemTotals;
    totals.First();
    EXPECT_DOUBLE_EQ(totals.FieldByName(QStringLiteral("PAIDTOTAL")).AsFloat(), 0);
    EXPECT_DOUBLE_EQ(totals.FieldByName(QStringLiteral("PAYBACKTOTAL")).AsFloat(), 0);
    // Back to the rounded total the sale had before the payment.
    EXPECT_DOUBLE_EQ(totals.FieldByName(QStringLiteral("NETTOTAL")).AsFloat(), 79.00);
    EXPECT_DOUBLE_EQ(totals.FieldByName(QStringLiteral("ROUNDTOTAL")).AsFloat(), 0.10);
    EXPECT_FALSE(b->boolBelgedeIndirimVar);
    EXPECT_EQ(Count(QStringLiteral("BV_TMPSTPAYMENT")), 0);
    EXPECT_EQ(Count(QStringLiteral("BV_TMPPAYTRANS")), 0);
    EXPECT_EQ(Count(QStringLiteral("BV_TMPSTLINE")), 2);
}

TEST_P(OperationButtons, ExitByTheHeldDocumentsSetting)
{
    const struct
    {
        int closeWait;
        bool held;
        int answer;
        bool closes;
        const char *message;
    } cases[] = {
        {1, true, 0, true, nullptr},
        {2, false, 0, true, nullptr},
        {2, true, mrYes, true, "Beklemede evraklar mevcut. İşleme devam edilecektir."},
        {2, true, mrCancel, false, "Beklemede evraklar mevcut. İşleme devam edilecektir."},
        {3, false, 0, true, nullptr},
        {3, true, 0, false, "Beklemede evraklar varken çıkış işlemi yapılamaz."},
        {0, false, 0, false, nullptr},
    };
    QString error;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.closeWait * 10 + c.held);
        ASSERT_TRUE(Store().Exec(QStringLiteral("DELETE FROM BV_STFICHE"), {}, &error));
        if (c.held) {
            ASSERT_TRUE(Store().Exec(QStringLiteral("INSERT INTO BV_STFICHE (CANCELLED, "
                                                    "CASHIERCODE, OPERATIONTYPE) VALUES (2, "
                                                    ":C, 1)"),
                                     {{QStringLiteral("C"), Session().CashierCode}}, &error))
                << error.toStdString();
        }
        Session().CLOSEWAIT = c.closeWait;
        m_mesajlar.Clear();
        if (c.answer)
            m_mesajlar.Answer(c.answer);
        m_closed = 0;
        Belge &b = YeniBelge();
        b->SatisDurumu = 0;
        Buttons(b).lblOperation_CikisClick();
        EXPECT_EQ(m_closed, c.closes ? 1 : 0);
        EXPECT_EQ(m_mesajlar.Texts(),
                  c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{});
    }

    Belge &b = YeniBelge();
    Malzeme(*b, 1, QStringLiteral("8690000000001"), 10, 1, 20);
    m_mesajlar.Clear();
    m_closed = 0;
    Session().CLOSEWAIT = 1;
    Buttons(b).lblOperation_CikisClick();
    EXPECT_EQ(m_closed, 0);
    EXPECT_TRUE(m_mesajlar.Saw(QStringLiteral("Ekranda işlem varken çıkış işlemi yapılamaz.")));
}

TEST_P(OperationButtons, RefusalsOfOtherPricesAndDocumentSurcharges)
{
    Belge &b = YeniBelge();
    Malzeme(*b, 1, QStringLiteral("8690000000001"), 10, 1, 20);
    Malzeme(*b, 2, QStringLiteral("8690000000002"), 10, 1, 10);
    TIslemButonlari buttons = Buttons(b);
    EXPECT_FALSE(buttons.DigerFiyatlarReddedilir());
    EXPECT_FALSE(buttons.BelgeMasrafiReddedilir(20));
    Session().MaliSunucuModu = true;
    EXPECT_TRUE(buttons.BelgeMasrafiReddedilir(20));
    EXPECT_TRUE(
        m_mesajlar.Saw(QStringLiteral("Farklı kdv grupları için belge masrafı uygulanamaz.")));

    Bagli(*b, stSatirIndirimi, 1, 10, -1);
    EXPECT_TRUE(buttons.DigerFiyatlarReddedilir());
    EXPECT_TRUE(
        m_mesajlar.Saw(QStringLiteral("Evrakta indirim satırları varken fiyat değiştirilemez.")));

    Belge &partly = YeniBelge();
    Malzeme(*partly, 1, QStringLiteral("8690000000001"), 10, 3, 20);
    MemTable &t = partly->dxMemSatis;
    t.First();
    t.Edit();
    t.FieldByName(QStringLiteral("NETAMOUNT")).SetValue(2.0);
    ASSERT_TRUE(t.Post());
    m_mesajlar.Clear();
    EXPECT_TRUE(Buttons(partly).DigerFiyatlarReddedilir());
    EXPECT_TRUE(
        m_mesajlar.Saw(QStringLiteral("Evrakta iptal satırları varken fiyat değiştirilemez.")));
}

TEST_P(OperationButtons, SalesmanAndMovementCodeGoOnTheCurrentLine)
{
    Belge &b = YeniBelge();
    const int item = Malzeme(*b, 1, QStringLiteral("8690000000001"), 10, 1, 20);
    const int discount = Bagli(*b, stSatirIndirimi, item, 10, -1);
    TIslemButonlari buttons = Buttons(b);
    buttons.Ekran().SaticiGetir = [](int &ref, QString &code, QString &) {
        ref = 7;
        code = QStringLiteral("S07");
        return true;
    };
    buttons.Ekran().IadeOzelkodGetir = [](int &ref, QString &code, QString &) {
        ref = 3;
        code = QStringLiteral("OK3");
        return true;
    };
    const QStringList codes{QStringLiteral("SALESMANCODE"), QStringLiteral("TRANSCODE")};
    MemTable &t = b->dxMemSatis;
    // On a discount line only the sale's codes change.
    t.GotoRecId(discount);
    buttons.lblOperation_SaticiClick();
    buttons.lblOperation_IadeOzelkodClick();
    EXPECT_EQ(b->strSaticiKodu, QStringLiteral("S07"));
    EXPECT_EQ(b->strIadeOzelkod, QStringLiteral("OK3"));
    EXPECT_EQ(Satir(t, discount, codes), QStringLiteral("-|-"));
    t.GotoRecId(item);
    buttons.lblOperation_SaticiClick();
    buttons.lblOperation_IadeOzelkodClick();
    EXPECT_EQ(Satir(t, item, codes), QStringLiteral("S07|OK3"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT SALESMANCODE, TRANSCODE FROM BV_TMPSTLINE WHERE "
                                  "LINETYPE = 0")),
              QStringList{QStringLiteral("S07|OK3")});

    // Cancel mode for the next entry; an empty sale only moves the focus.
    buttons.lblOperation_UrunIptalClick();
    EXPECT_EQ(b->FGirisTipi, gtIptal);
    Belge &empty = YeniBelge();
    empty->SatisDurumu = 0;
    Buttons(empty).lblOperation_UrunIptalClick();
    EXPECT_EQ(empty->FGirisTipi, gtSatis);
    EXPECT_TRUE(m_mesajlar.All().isEmpty()) << m_mesajlar.Texts().join('|').toStdString();
}

TEST_P(OperationButtons, TheQuickReturnOpensOnAnEmptyScreenWithItsRight)
{
    int opened = 0;
    const auto press = [&](Belge &b) {
        TIslemButonlari buttons = Buttons(b);
        buttons.Ekran().HizliIadeFisi = [&] { ++opened; };
        buttons.lblOperation_IadeClick();
    };
    Belge &open = YeniBelge();
    Malzeme(*open, 1, QStringLiteral("8690000000001"), 10, 1, 20);
    press(open);
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(m_mesajlar.Texts(), QStringList{"Ekranda işlem varken iade işlemi yapılamaz."});
    EXPECT_EQ(open->dxMemSatis.RecordCount(), 1) << "the open sale stays";

    // On an empty screen, by the cashier's right 35.
    const struct
    {
        char right;
        int opened;
        QStringList messages;
    } cases[] = {{'1', 0, {"Bu işlem için yetkili değilsiniz."}}, {'0', 1, {}}};
    Session().AuthGroup = QStringLiteral("K");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.right);
        QString auth(130, QLatin1Char('0'));
        auth[34] = QLatin1Char(c.right);
        ASSERT_TRUE(
            Store().Exec(QStringLiteral("UPDATE BV_USERS SET AUTH = :A WHERE CODE = '0001'"),
                         {{QStringLiteral("A"), auth}}));
        YetkileriYukle(&Store());
        m_mesajlar.Clear();
        opened = 0;
        Belge &empty = YeniBelge();
        empty->SatisDurumu = 0;
        press(empty);
        EXPECT_EQ(opened, c.opened);
        EXPECT_EQ(m_mesajlar.Texts(), c.messages);
    }
    ASSERT_TRUE(Store().Exec(QStringLiteral("UPDATE BV_USERS SET AUTH = NULL")));
    YetkileriYukle(&Store());
}

RUVO_ENGINE_TEST_SUITE(OperationButtons);
