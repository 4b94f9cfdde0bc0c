/*
 * Tests the loyalty client from the inside out: line preparation and error texts as plain
 * functions, then balance, sale and return through TECRUtility, and last the wait forms that run
 * the same calls in workers. SetUp prepares the session, the log folder and the two tables; a
 * fixture test must then call Start, which launches the simulator and sets m_u. The simulator
 * keeps a journal of requests that the tests read by index, so the number and order of calls
 * inside a test matter. Tests that install a settings reader remove it at their end, because it
 * refers to their local map.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include "DevsimHttp.h"
#include "ScriptedMessages.h"
#include "TestFixtures.h"

#include "DeviceTiming.h"
#include "DeviceWaitForm.h"
#include "LabelButton.h"
#include "DeviceWorker.h"
#include "ECRUtility.h"
#include "JsonReader.h"
#include "Session.h"
#include "peripherals/PeripheralSettings.h"
#include "UnitECRPrintUmico.h"
#include "UnitUmicoGetBalance.h"
#include "peripherals/Umico.h"

// The loyalty service: balance, sale (checkout, payment) and return (refund,
// acceptance) against `devsim loyalty` on 127.0.0.1.

namespace {

// The tests also search the log for the key and the card, and neither may turn up there.
const char *kKey = "6f1c2a9e-0b4d-4c55-9a8e-3f2b7d1e4c60";
const char *kCard = "5000111122223333";
const char *kOddCard = "AB/12?3#4"; // becomes one path segment

// Row values are matched to the fields by position. NETAMOUNT feeds the quantity in spite of its
// name, and the unit price comes from (VATMATRAH + VATAMNT) / NETAMOUNT.
void Lines(MemTable &t, const QList<QVariantList> &rows)
{
    t.SetFields({{QStringLiteral("LINETYPE"), FieldType::Integer},
                 {QStringLiteral("NETAMOUNT"), FieldType::Float},
                 {QStringLiteral("VATAMNT"), FieldType::Float},
                 {QStringLiteral("VATMATRAH"), FieldType::Float},
                 {QStringLiteral("BARCODE"), FieldType::String},
                 {QStringLiteral("iIadeSatirNo"), FieldType::Integer}});
    t.Open();
    t.AppendRows(rows);
}

void Payments(MemTable &t, const QList<QVariantList> &rows)
{
    t.SetFields({{QStringLiteral("TYPE_"), FieldType::Integer},
                 {QStringLiteral("TOTAL"), FieldType::Float}});
    t.Open();
    t.AppendRows(rows);
}

// The journal holds the sent body as text. It is parsed into a JsonValue because that keeps the
// members in the order they were sent, while a QJsonObject would sort them.
JsonValue Body(const QJsonObject &request)
{
    JsonValue v;
    JsonReader::Parse(request.value(QStringLiteral("body")).toString(), v);
    return v;
}

// Joined with commas by the callers, so that one comparison covers both which members were sent
// and their order.
QStringList Names(const JsonValue &o)
{
    QStringList names;
    for (int i = 0; i < o.Count(); ++i)
        names << o.NameAt(i);
    return names;
}

// Gives a missing member, a null and a boolean texts of their own, so one string comparison tells
// them apart. Other values keep the digits as sent, so 3.00 and 3 differ.
QString Member(const JsonValue &o, const char *name)
{
    const JsonValue *v = o.Find(QLatin1String(name));
    if (!v)
        return QStringLiteral("<missing>");
    if (v->IsNull())
        return QStringLiteral("null");
    if (v->IsBool())
        return v->BoolValue() ? QStringLiteral("true") : QStringLiteral("false");
    return v->Text();
}

class LoyaltyTest : public ::testing::Test
{
protected:
    // Has to run before m_u is used, because the utility is set up with the address of the
    // simulator started here. The default scenario scripts no replies, so the simulator answers
    // from its own accounts and orders. Another call replaces the simulator with a new one.
    void Start(const QByteArray &scenario = R"({"replies": []})")
    {
        // Each card is passed as number=points: kCard starts with 120.5 points and kOddCard with
        // 7.
        m_sim = std::make_unique<DevsimHttp>(
            scenario,
            QStringList{QStringLiteral("--api-key"), QLatin1String(kKey), QStringLiteral("--card"),
                        QStringLiteral("%1=120.5").arg(QLatin1String(kCard)),
                        QStringLiteral("--card"),
                        QStringLiteral("%1=7").arg(QLatin1String(kOddCard))},
            "loyalty");
        ASSERT_TRUE(m_sim->Ok()) << m_sim->Errors().toStdString();
        m_u = ECRUtilityOlustur();
        TUmicoAyarlari &a = m_u->UmicoAyarlari;
        a.ServisAdresi = m_sim->Url("/api/v1/");
        a.ApiKey = QLatin1String(kKey);
        a.PosExtId = QStringLiteral("POS-7");
        a.ZamanAsimi = 5;
        a.SadakatAcik = true;
        a.SadakatSistemi = 2;
    }
    void SetUp() override
    {
        // Clears what an earlier test may have left. The values are filled in before
        // PublishSession, and TearDown resets and publishes once more.
        Session() = SessionValues{};
        Session().CashierCode = QStringLiteral("K01");
        Session().CashBox.DetayliLog = true;
        // The slash at the end is needed, because Log() joins the folder and the file name without
        // adding one.
        Session().LogFolder = m_folder.File(QStringLiteral("Log/"));
        QDir().mkpath(Session().LogFolder);
        PublishSession();
        // Only the first and the last row become items; types 1 and 2 and the row with quantity 0
        // are left out. The two amounts are 11.79 and 13.72, so the document total in the tests
        // below is 25.51. The last column is the line number in the original sale and matters for
        // a return.
        Lines(m_lines, {{0, 3.0, 1.8, 10.0, QStringLiteral("86900@01/2"), 4},
                        {1, 1.0, 0.18, 1.0, QStringLiteral("X1"), 0},
                        {2, 1.0, 0.18, 1.0, QStringLiteral("X2"), 0},
                        {0, 0.0, 0.18, 1.0, QStringLiteral("X3"), 0},
                        {3, 2.0, 2.0, 11.71, QStringLiteral("4607"), 7}});
        // Type 8 is payment with points. Its 30 is more than the document total on purpose, so the
        // cap comes into play.
        Payments(m_payments, {{0, 10.0}, {8, 30.0}});
    }
    void TearDown() override
    {
        // The fixture does not own m_u: it is created by ECRUtilityOlustur in Start, and this is
        // the counterpart. The pointer must not be used after this call.
        ECRUtilityKaldir();
        Session() = SessionValues{};
        PublishSession();
    }
    // Joins the files of the log folder, so the tests need not know how they are named. A file
    // that cannot be opened is passed over.
    QString Log() const
    {
        QString all;
        for (const QString &f : QDir(Session().LogFolder).entryList(QDir::Files)) {
            QFile file(Session().LogFolder + f);
            if (file.open(QIODevice::ReadOnly))
                all += QString::fromUtf8(file.readAll());
        }
        return all;
    }

    // Members are destroyed in reverse order, so the folder is declared first to outlive the
    // simulator and the tables.
    TempProgramFolder m_folder;
    // Collects the messages that the forms show; the tests compare their number and texts.
    ScriptedMessages m_messages;
    std::unique_ptr<DevsimHttp> m_sim;
    TECRUtility *m_u = nullptr;
    MemTable m_lines;
    MemTable m_payments;
};

} // namespace

TEST(UmicoLines, RoundEachStepAndSkipOtherLines)
{
    MemTable lines, payments;
    Lines(lines, {{0, 3.0, 1.8, 10.0, QStringLiteral("A"), 0},
                  {1, 2.0, 1.0, 1.0, QStringLiteral("B"), 0},
                  {2, 2.0, 1.0, 1.0, QStringLiteral("C"), 0},
                  {0, 0.0, 1.0, 1.0, QStringLiteral("D"), 0},
                  {3, 2.0, 2.0, 11.71, QStringLiteral("E"), 0}});
    double total = 0;
    // The unit price is rounded first and the amount is built from the rounded price: (10.0 + 1.8)
    // / 3 = 3.933 gives 3.93, and times 3 that is 11.79, not 11.80. The total adds up these
    // rounded amounts, so it matches the items that are sent.
    const QList<TUmicoSatiri> sent = UmicoSatirlariniHazirla(lines, total);
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0].SiraNo, 1);
    EXPECT_DOUBLE_EQ(sent[0].Fiyat, 3.93);
    EXPECT_DOUBLE_EQ(sent[0].Miktar, 3.0);
    EXPECT_DOUBLE_EQ(sent[0].Tutar, 11.79);
    // Numbers run over the lines that are kept, so the fifth row becomes number 2.
    EXPECT_EQ(sent[1].SiraNo, 2);
    EXPECT_EQ(sent[1].Barkod, QStringLiteral("E"));
    EXPECT_DOUBLE_EQ(sent[1].Fiyat, 6.86); // 13.71 / 2 = 6.855
    // The amount follows the rounded price, 6.86 x 2, and so lies one hundredth above the 13.71 of
    // the row.
    EXPECT_DOUBLE_EQ(sent[1].Tutar, 13.72);
    EXPECT_DOUBLE_EQ(total, 25.51);

    struct Case
    {
        QList<QVariantList> rows;
        double total;
        double spent;
    };
    // Only type 8 rows count as points, and their sum is rounded and capped at the document total.
    // 30 on 25.50 gives 25.50, 10.004 and 5.005 give 15.01, and types 0 and 4 add nothing.
    for (const Case &c :
         {Case{{{8, 30.0}, {0, 5.0}}, 25.50, 25.50}, Case{{{8, 10.004}, {8, 5.005}}, 25.50, 15.01},
          Case{{{0, 30.0}, {4, 3.0}}, 25.50, 0.0}}) {
        MemTable p;
        Payments(p, c.rows);
        EXPECT_DOUBLE_EQ(UmicoHarcananPuan(p, c.total), c.spent);
    }
}

TEST(UmicoLines, ErrorTextsByStatusPair)
{
    struct Case
    {
        int http;
        int status;
        const char *text;
    };
    // The text depends on the HTTP status and the status in the reply body together: 101 has a
    // text under 400 but none under 500. Under 403 the second number makes no difference. A pair
    // that is not known gives an empty text.
    for (const Case &c :
         {Case{400, 101, "Kart hesabı səhfdir."}, Case{401, 6, "ApiKey təyin edilməyib."},
          Case{401, 7, ""}, Case{403, 0, "Yanlış ApiKey ayarlandı."},
          Case{403, 999, "Yanlış ApiKey ayarlandı."}, Case{404, 104, "Hesab tapılmadı."},
          Case{404, 300, "Təklif tapılmadı."}, Case{409, 105, "Kart aktiv deyil."},
          Case{409, 102, "Hesabda kifayət qədər bonus yoxdur."},
          Case{409, 303,
               "Təklif müştəri tərəfindən aktiv deyil,lakin müştərinin "
               "aktivləşdirilməsi tələb olunur."},
          Case{422, 201, "Geri ödəniş məbləği sifariş məbləğindən çoxdur."},
          Case{500, 100, "General/Unexpected error."}, Case{500, 101, ""}, Case{200, 0, ""}})
        EXPECT_EQ(fnUmicoHataMesajiGetir(c.http, c.status), QString::fromUtf8(c.text))
            << c.http << "/" << c.status;
    // These document types are returns. The tests below send 2, 6 and 7 as returns, and 0 and 4 as
    // sales.
    for (int type : {2, 3, 6, 7})
        EXPECT_TRUE(UmicoIadeBelgesiMi(type));
    for (int type : {0, 1, 4, 5, 8})
        EXPECT_FALSE(UmicoIadeBelgesiMi(type));
}

TEST_F(LoyaltyTest, BalanceWithTheRequestHeadersAndAnEncodedCard)
{
    Start();
    // A comma-decimal default locale must not change how the reply is read.
    const QLocale previous;
    // The default locale belongs to the whole process, so it is put back before the test goes on
    // to its other checks.
    QLocale::setDefault(QLocale(QLocale::Azerbaijani, QLocale::Azerbaijan));
    double points = -1;
    // EXPECT and not ASSERT, so that a failure still reaches the line that restores the locale.
    EXPECT_TRUE(m_u->fnUmicoBakiyeGetir(QLatin1String(kCard), points))
        << m_u->pbl_strHataMesaji.toStdString();
    EXPECT_DOUBLE_EQ(points, 120.5);
    EXPECT_TRUE(m_u->pbl_strHataKodu.isEmpty());
    EXPECT_TRUE(m_u->fnUmicoBakiyeGetir(QLatin1String(kOddCard), points))
        << m_u->pbl_strHataMesaji.toStdString();
    EXPECT_DOUBLE_EQ(points, 7);
    QLocale::setDefault(previous);

    // An unknown card: code and text come from the reply, and the 7 points of the call before must
    // not survive.
    EXPECT_FALSE(m_u->fnUmicoBakiyeGetir(QStringLiteral("999"), points));
    EXPECT_EQ(m_u->pbl_strHataKodu, QStringLiteral("ACCOUNT_NOT_FOUND"));
    EXPECT_EQ(m_u->pbl_strHataMesaji, QStringLiteral("card account not found"));
    EXPECT_DOUBLE_EQ(points, 0);

    const QList<QJsonObject> journal = m_sim->Journal();
    // A refused request is in the journal as well, which makes three.
    ASSERT_EQ(journal.size(), 3);
    EXPECT_EQ(journal[0].value(QStringLiteral("method")).toString(), QStringLiteral("GET"));
    EXPECT_EQ(journal[0].value(QStringLiteral("path")).toString(),
              QStringLiteral("/api/v1/customers/5000111122223333/balances"));
    // The slash, question mark and hash have to be encoded. Left as they are, the card would split
    // the path, start a query and cut off the rest as a fragment.
    EXPECT_EQ(journal[1].value(QStringLiteral("path")).toString(),
              QStringLiteral("/api/v1/customers/AB%2F12%3F3%234/balances"));
    EXPECT_EQ(DevsimHttp::Header(journal[0], "ApiKey"), QLatin1String(kKey));
    // The header is compared as a whole, including the comma at its end.
    EXPECT_EQ(DevsimHttp::Header(journal[0], "Accept"),
              QStringLiteral("application/json, text/plain; q=0.9, text/html;q=0.8,"));
    EXPECT_EQ(DevsimHttp::Header(journal[0], "Accept-Charset"), QStringLiteral("UTF-8, *;q=0.8"));
    EXPECT_EQ(DevsimHttp::Header(journal[0], "Content-Type"),
              QStringLiteral("application/x-www-form-urlencoded"));

    const QString log = Log();
    EXPECT_TRUE(log.contains(QStringLiteral("--- UmicoBakiyeGetir Start ---")));
    EXPECT_TRUE(log.contains(QStringLiteral("--- UmicoBakiyeGetir End ---")));
    EXPECT_TRUE(log.contains(QStringLiteral("ACCOUNT_NOT_FOUND - card account not found")));
    EXPECT_FALSE(log.contains(QLatin1String(kKey)));
    // The card is part of the request path, so a log that copied the address unchanged would show
    // it.
    EXPECT_FALSE(log.contains(QLatin1String(kCard))) << log.toStdString();
}

TEST_F(LoyaltyTest, SaleThenReturnAsTheServiceKeepsThem)
{
    Start();
    QString orderId, orderGuid;
    // One call makes two requests, the checkout and then the payment. Document type 4 is a sale,
    // and the flag after the card allows points to be spent.
    ASSERT_TRUE(m_u->fnUmicoSatisYap(4, m_lines, m_payments, QLatin1String(kCard), true, orderId,
                                     orderGuid))
        << m_u->pbl_strHataKodu.toStdString() << " " << m_u->pbl_strHataMesaji.toStdString();
    // This identifier comes from the service and is the one a later return has to name. The GUID
    // below is the order number sent with the request.
    EXPECT_EQ(orderId, QStringLiteral("ORD-1"));
    EXPECT_EQ(orderGuid.size(), 36);
    EXPECT_TRUE(m_u->pbl_strHataKodu.isEmpty());
    double points = 0;
    ASSERT_TRUE(m_u->fnUmicoBakiyeGetir(QLatin1String(kCard), points));
    // The sale spent 25.51 points, which leaves 94.99.
    EXPECT_DOUBLE_EQ(points, 120.5 - 25.51);

    QList<QJsonObject> journal = m_sim->Journal();
    // Checkout, payment and the balance query just made.
    ASSERT_EQ(journal.size(), 3);
    EXPECT_EQ(journal[0].value(QStringLiteral("path")).toString(),
              QStringLiteral("/api/v1/orders/checkout"));
    EXPECT_EQ(journal[1].value(QStringLiteral("path")).toString(),
              QStringLiteral("/api/v1/orders/pay"));
    const JsonValue checkout = Body(journal[0]);
    // The order of the members is checked too, not only their names.
    EXPECT_EQ(Names(checkout).join(QLatin1Char(',')),
              QStringLiteral("order_created_at,order_id,order_number,pos_ext_id,pos_cashier_id,"
                             "offers,amount_before_promo,amount_after_promo,currency_code,"
                             "loy_card_number,desc_text,redeem_points,redeem_all_points,"
                             "max_redeem_points,items"));
    // The same GUID goes out as both order_id and order_number.
    EXPECT_EQ(Member(checkout, "order_id"), orderGuid);
    EXPECT_EQ(Member(checkout, "order_number"), orderGuid);
    EXPECT_EQ(Member(checkout, "pos_ext_id"), QStringLiteral("POS-7"));
    EXPECT_EQ(Member(checkout, "pos_cashier_id"), QStringLiteral("K01"));
    EXPECT_EQ(Member(checkout, "offers"), QStringLiteral("null"));
    EXPECT_EQ(Member(checkout, "amount_after_promo"), QStringLiteral("25.51"));
    EXPECT_EQ(Member(checkout, "currency_code"), QStringLiteral("AZN"));
    EXPECT_EQ(Member(checkout, "redeem_points"), QStringLiteral("true"));
    EXPECT_EQ(Member(checkout, "redeem_all_points"), QStringLiteral("false"));
    // 30 paid with points on a total of 25.51: capped.
    EXPECT_EQ(Member(checkout, "max_redeem_points"), QStringLiteral("25.51"));
    // Local time with a numeric offset, such as 2024-03-05T14:07:09+04:00, without milliseconds
    // and without a Z.
    EXPECT_TRUE(QRegularExpression(
                    QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d[+-]\\d\\d:\\d\\d$"))
                    .match(Member(checkout, "order_created_at"))
                    .hasMatch())
        << Member(checkout, "order_created_at").toStdString();
    const JsonValue &items = *checkout.Find(QStringLiteral("items"));
    ASSERT_EQ(items.Count(), 2);
    EXPECT_EQ(Names(items.At(0)).join(QLatin1Char(',')),
              QStringLiteral("item_number,product_id,product_group_id,price,quantity,promo_id,"
                             "amount_before_promo,promo_discount_pct,amount_after_promo,"
                             "preferred_offer_ext_ids,desc_text"));
    // The barcode 86900@01/2 is changed for product_id: the @ goes and the slash is doubled. The
    // group below carries it unchanged.
    EXPECT_EQ(Member(items.At(0), "product_id"), QStringLiteral("8690001//2"));
    EXPECT_EQ(Member(items.At(0), "product_group_id"), QStringLiteral("86900@01/2"));
    EXPECT_EQ(Member(items.At(0), "price"), QStringLiteral("3.93"));
    // Quantities go out with two decimals even when they are whole.
    EXPECT_EQ(Member(items.At(0), "quantity"), QStringLiteral("3.00"));
    EXPECT_EQ(Member(items.At(0), "amount_after_promo"), QStringLiteral("11.79"));
    EXPECT_EQ(Member(items.At(1), "item_number"), QStringLiteral("2"));

    const JsonValue pay = Body(journal[1]);
    QStringList payNames = Names(pay);
    EXPECT_EQ(payNames.mid(0, 4).join(QLatin1Char(',')),
              QStringLiteral("order_created_at,order_paid_at,order_ext_id,order_id"));
    // The payment repeats the creation time of the checkout instead of taking a new one.
    EXPECT_EQ(Member(pay, "order_created_at"), Member(checkout, "order_created_at"));
    // The payment names the order by the identifier from the checkout reply, so it cannot be built
    // before that reply is read.
    EXPECT_EQ(Member(pay, "order_ext_id"), QStringLiteral("ORD-1"));

    // The return of that sale: document type 6 goes to the refund.
    QString refundId, refundGuid;
    double money = -1, accrued = -1;
    // Again one call and two requests: the refund, then its acceptance. The order identifier of
    // the sale above links the two documents.
    ASSERT_TRUE(m_u->fnUmicoIadeYap(6, m_lines, m_payments, orderId, QLatin1String(kCard), false,
                                    refundId, money, accrued, refundGuid))
        << m_u->pbl_strHataKodu.toStdString() << " " << m_u->pbl_strHataMesaji.toStdString();
    EXPECT_EQ(refundId, QStringLiteral("REF-2"));
    EXPECT_EQ(refundGuid.size(), 36);
    // The sale was paid in full with points, so no money is left to give back. The value is a
    // computed double, hence the tolerance.
    EXPECT_NEAR(money, 0.0, 1e-9);
    EXPECT_DOUBLE_EQ(accrued, 1);
    journal = m_sim->Journal();
    // The refund is at index 3 and its acceptance at index 4, after the three requests of the sale
    // and the balance.
    ASSERT_EQ(journal.size(), 5);
    const JsonValue refund = Body(journal[3]);
    EXPECT_EQ(journal[3].value(QStringLiteral("path")).toString(),
              QStringLiteral("/api/v1/refunds"));
    EXPECT_EQ(Names(refund).join(QLatin1Char(',')),
              QStringLiteral("refund_id,refund_number,refund_created_at,order_number,"
                             "order_paid_at,order_id,order_ext_id,pos_ext_id,pos_cashier_id,"
                             "refund_amount,currency_code,loy_card_number,desc_text,items"));
    // The refund names the order by the service's identifier alone, and order_id stays null.
    EXPECT_EQ(Member(refund, "order_ext_id"), QStringLiteral("ORD-1"));
    EXPECT_EQ(Member(refund, "order_id"), QStringLiteral("null"));
    EXPECT_EQ(Member(refund, "refund_amount"), QStringLiteral("25.51"));
    const JsonValue &refundItems = *refund.Find(QStringLiteral("items"));
    EXPECT_EQ(Names(refundItems.At(0)).join(QLatin1Char(',')),
              QStringLiteral("item_number,product_id,product_group_id,quantity,"
                             "order_item_number,refund_amount,desc_text"));
    // Taken from the iIadeSatirNo column of the row, here 7. It points to the line in the original
    // sale, while item_number counts the lines of this refund.
    EXPECT_EQ(Member(refundItems.At(1), "order_item_number"), QStringLiteral("7"));
    const JsonValue accept = Body(journal[4]);
    EXPECT_EQ(journal[4].value(QStringLiteral("path")).toString(),
              QStringLiteral("/api/v1/refunds/accept"));
    EXPECT_EQ(Names(accept).mid(0, 9).join(QLatin1Char(',')),
              QStringLiteral("refund_id,refund_number,refund_ext_id,refund_created_at,"
                             "refunded_at,order_number,order_paid_at,order_id,order_ext_id"));
    // The acceptance is tied to the refund by the identifier from the refund reply; the order's
    // own identifier is null this time.
    EXPECT_EQ(Member(accept, "refund_ext_id"), QStringLiteral("REF-2"));
    EXPECT_EQ(Member(accept, "order_ext_id"), QStringLiteral("null"));
    EXPECT_EQ(Member(accept, "refund_created_at"), Member(refund, "refund_created_at"));

    // A second refund of the whole order is more than the order.
    EXPECT_FALSE(m_u->fnUmicoIadeYap(2, m_lines, m_payments, orderId, QLatin1String(kCard), false,
                                     refundId, money, accrued, refundGuid));
    EXPECT_EQ(m_u->pbl_strHataKodu, QStringLiteral("REFUND_TOO_LARGE"));
    // The fixed text for the pair 422 and 201 comes first, and the description from the service
    // follows without a separator.
    EXPECT_EQ(
        m_u->pbl_strHataMesaji,
        QStringLiteral("Geri ödəniş məbləği sifariş məbləğindən çoxdur.refund exceeds the order"));

    // Without the spend flag nothing is redeemed.
    ASSERT_TRUE(m_u->fnUmicoSatisYap(0, m_lines, m_payments, QLatin1String(kCard), false, orderId,
                                     orderGuid));
    // Index 6, because the refused refund made a single request at index 5 and no acceptance
    // followed it. value() gives an empty object if the entry is missing, where an index would
    // fail.
    const JsonValue plain = Body(m_sim->Journal().value(6));
    EXPECT_EQ(Member(plain, "redeem_points"), QStringLiteral("false"));
    // The payment table still holds 30 in points, so the flag alone decides.
    EXPECT_EQ(Member(plain, "max_redeem_points"), QStringLiteral("0.00"));

    const QString log = Log();
    EXPECT_TRUE(log.contains(QStringLiteral("--- UmicoSatisGonder Start ---")));
    EXPECT_TRUE(log.contains(QStringLiteral("----- UmicoIadeGonder End -----")));
    EXPECT_TRUE(log.contains(QStringLiteral("Gelen : 200")));
    EXPECT_FALSE(log.contains(QLatin1String(kCard)));
    EXPECT_FALSE(log.contains(QLatin1String(kKey)));
}

TEST_F(LoyaltyTest, RefusalsAndBrokenReplies)
{
    // Each reply serves one request to its path, in the order listed. Five checkout calls
    // therefore meet 409, 500, 404, 502 and a bare 200. The sixth falls through to the simulator's
    // own answer, gets ORD-1, and then fails at the scripted payment.
    Start(R"({"replies": [
        {"path": "/api/v1/orders/checkout", "times": 1, "status": 409,
         "body": "{\"status\":102,\"error_code\":\"INSUFFICIENT\",\"description\":\"Balans: 3 bal\"}"},
        {"path": "/api/v1/orders/checkout", "times": 1, "status": 500,
         "body": "{\"status\":100,\"error_code\":\"E500\",\"description\":\" oops\"}"},
        {"path": "/api/v1/orders/checkout", "times": 1, "status": 404,
         "body": "{\"status\":5,\"message\":\"Hesab  yoxdur\"}"},
        {"path": "/api/v1/orders/checkout", "times": 1, "status": 502,
         "body": "<html>Bad gateway</html>"},
        {"path": "/api/v1/orders/checkout", "times": 1, "status": 200,
         "body": "{\"state\":\"ok\"}"},
        {"path": "/api/v1/orders/pay", "times": 1, "status": 500,
         "body": "{\"status\":100,\"error_code\":\"PAY_FAILED\",\"description\":\"later\"}"},
        {"path": "/api/v1/refunds", "times": 1, "status": 422,
         "body": "{\"status\":201,\"error_code\":\"TOO_MUCH\",\"description\":\"!\"}"},
        {"path": "/api/v1/customers/1/balances", "times": 1, "status": 200,
         "body": "{\"available_points\":\"12,5\"}"},
        {"path": "/api/v1/customers/2/balances", "times": 1, "status": 200, "body": "not json"}
    ]})");
    QString id, guid;
    struct Case
    {
        const char *code;
        const char *text;
    };
    // The text is the fixed one for the status pair plus the description as sent, so " oops"
    // brings its own space. The third reply has no error_code and the code becomes -1003; its
    // message stands in for the description, with the double space kept.
    for (const Case &c : {Case{"INSUFFICIENT", "Hesabda kifayət qədər bonus yoxdur.Balans: 3 bal"},
                          Case{"E500", "General/Unexpected error. oops"},
                          Case{"-1003", "Hesab tapılmadı.Hesab  yoxdur"}}) {
        EXPECT_FALSE(
            m_u->fnUmicoSatisYap(0, m_lines, m_payments, QLatin1String(kCard), true, id, guid));
        EXPECT_EQ(m_u->pbl_strHataKodu, QLatin1String(c.code));
        EXPECT_EQ(m_u->pbl_strHataMesaji, QString::fromUtf8(c.text));
        EXPECT_TRUE(id.isEmpty());
    }
    // Not JSON, and an accepted checkout without its identifier.
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(
            m_u->fnUmicoSatisYap(0, m_lines, m_payments, QLatin1String(kCard), true, id, guid));
        EXPECT_EQ(m_u->pbl_strHataKodu, QStringLiteral("-1003"));
        // Only the presence of a text is checked, because the two causes need not share a wording.
        EXPECT_FALSE(m_u->pbl_strHataMesaji.isEmpty());
    }
    // The order was checked out but its payment failed: a failure, with the
    // identifiers given back.
    EXPECT_FALSE(
        m_u->fnUmicoSatisYap(0, m_lines, m_payments, QLatin1String(kCard), true, id, guid));
    EXPECT_EQ(m_u->pbl_strHataKodu, QStringLiteral("PAY_FAILED"));
    EXPECT_EQ(m_u->pbl_strHataMesaji, QStringLiteral("General/Unexpected error.later"));
    EXPECT_EQ(id, QStringLiteral("ORD-1"));
    EXPECT_EQ(guid.size(), 36);

    QString refundId, refundGuid;
    double money = 0, accrued = 0;
    // The refund is refused, so its acceptance is not part of this case. Type 7 takes the return
    // path like type 6.
    EXPECT_FALSE(m_u->fnUmicoIadeYap(7, m_lines, m_payments, id, QLatin1String(kCard), false,
                                     refundId, money, accrued, refundGuid));
    EXPECT_EQ(m_u->pbl_strHataKodu, QStringLiteral("TOO_MUCH"));
    EXPECT_EQ(m_u->pbl_strHataMesaji,
              QStringLiteral("Geri ödəniş məbləği sifariş məbləğindən çoxdur.!"));

    double points = 0;
    EXPECT_TRUE(m_u->fnUmicoBakiyeGetir(QStringLiteral("1"), points));
    // The reply gives the points as the text "12,5"; a decimal comma is accepted in this place.
    EXPECT_DOUBLE_EQ(points, 12.5);
    EXPECT_FALSE(m_u->fnUmicoBakiyeGetir(QStringLiteral("2"), points));
    EXPECT_EQ(m_u->pbl_strHataKodu, QStringLiteral("-1003"));
    // The reply stays readable after a failure, but with its white space removed: "not json" is
    // kept as "notjson".
    EXPECT_EQ(m_u->pbl_strDonusDegeri, QStringLiteral("notjson"));
}

TEST_F(LoyaltyTest, ApiKeyMissingOrWrong)
{
    Start();
    QString id, guid;
    // Changed on the live object, and the very next call already works with it, so the simulator
    // need not be started again.
    m_u->UmicoAyarlari.ApiKey.clear();
    EXPECT_FALSE(
        m_u->fnUmicoSatisYap(0, m_lines, m_payments, QLatin1String(kCard), false, id, guid));
    EXPECT_EQ(m_u->pbl_strHataKodu, QStringLiteral("API_KEY_MISSING"));
    EXPECT_EQ(m_u->pbl_strHataMesaji,
              QStringLiteral("ApiKey təyin edilməyib.ApiKey header is missing"));
    m_u->UmicoAyarlari.ApiKey = QStringLiteral("00000000-0000-0000-0000-000000000000");
    EXPECT_FALSE(
        m_u->fnUmicoSatisYap(0, m_lines, m_payments, QLatin1String(kCard), false, id, guid));
    EXPECT_EQ(m_u->pbl_strHataKodu, QStringLiteral("API_KEY_INVALID"));
    EXPECT_EQ(m_u->pbl_strHataMesaji,
              QStringLiteral("Yanlış ApiKey ayarlandı.ApiKey is not valid"));
    // The body of the refusal is kept too, next to the code and the text.
    EXPECT_TRUE(m_u->pbl_strDonusDegeri.contains(QStringLiteral("API_KEY_INVALID")));

    // Nobody listening: a communication error.
    m_u->UmicoAyarlari.ServisAdresi = QStringLiteral("http://127.0.0.1:1/api/v1/");
    double points = 0;
    EXPECT_FALSE(m_u->fnUmicoBakiyeGetir(QLatin1String(kCard), points));
    // The same code as for a reply that cannot be read, so the code alone does not tell the two
    // cases apart.
    EXPECT_EQ(m_u->pbl_strHataKodu, QStringLiteral("-1003"));
    EXPECT_FALSE(m_u->pbl_strHataMesaji.isEmpty());
}

TEST_F(LoyaltyTest, WaitFormsRunTheWorkersAndShowOnlyTheBalanceError)
{
    Start();
    QMap<QString, QString> settings{{QStringLiteral("UMICOADDRESS"), m_sim->Url("/api/v1")},
                                    {QStringLiteral("UMICOAPIKEY"), QLatin1String(kKey)},
                                    {QStringLiteral("UMICOPOSID"), QStringLiteral("POS-7")},
                                    {QStringLiteral("UMICOTIMEOUT"), QStringLiteral("5")},
                                    {QStringLiteral("LOYALTYACTIVE"), QStringLiteral("1")},
                                    {QStringLiteral("LOYALTYSYSTEM"), QStringLiteral("2")}};
    // Both functions hold the map by reference. A later change to settings is seen by the next
    // query, and the reader must be removed before the map goes out of scope.
    CevreBirimiAyarOkuyucusunuKur(
        {[&settings](const QString &key, const QString &d) {
             return settings.value(key, d).toInt();
         },
         [&settings](const QString &key, const QString &d) { return settings.value(key, d); }});

    double points = 0;
    EXPECT_TRUE(TformUmicoGetBalance::UmicoBakiyesiGetir(QLatin1String(kCard), points));
    EXPECT_DOUBLE_EQ(points, 120.5);
    // The setting has no slash at its end, but the address used by the utility does.
    EXPECT_EQ(m_u->UmicoAyarlari.ServisAdresi, m_sim->Url("/api/v1/"));
    EXPECT_TRUE(m_messages.All().isEmpty());
    EXPECT_FALSE(TformUmicoGetBalance::UmicoBakiyesiGetir(QStringLiteral("404"), points));
    // ASSERT, because the next line takes element 0. The single message also shows that the
    // successful query before it was silent.
    ASSERT_EQ(m_messages.All().size(), 1);
    EXPECT_EQ(m_messages.All()[0].text,
              QStringLiteral("ACCOUNT_NOT_FOUND - card account not found"));

    // Document type 4 goes to the checkout, type 6 to the refund.
    const auto send = [&](int type, const QString &order) {
        TformECRPrintUmico form;
        form.dxMemSatis.CopyFrom(m_lines);
        form.dxMemOdeme.CopyFrom(m_payments);
        form.iBelgeTipi = type;
        form.strKartNo = QLatin1String(kCard);
        form.strIadeSiparisExtId = order;
        form.exec();
        return std::make_pair(form.pbl_boolResult, form.strExtId);
    };
    const auto sale = send(4, QString());
    EXPECT_TRUE(sale.first);
    EXPECT_EQ(sale.second, QStringLiteral("ORD-1"));
    const auto ret = send(6, sale.second);
    EXPECT_TRUE(ret.first);
    EXPECT_EQ(ret.second, QStringLiteral("REF-2"));
    const auto failed = send(6, QStringLiteral("ORD-404"));
    EXPECT_FALSE(failed.first);
    // Still the one message from the balance query, although the last return failed.
    EXPECT_EQ(m_messages.All().size(), 1); // the sale worker shows nothing itself

    // Switched off, or another loyalty system: nothing is asked.
    const int before = int(m_sim->Journal().size());
    settings[QStringLiteral("LOYALTYSYSTEM")] = QStringLiteral("1");
    EXPECT_FALSE(TformUmicoGetBalance::UmicoBakiyesiGetir(QLatin1String(kCard), points));
    // An unchanged journal shows that no request was sent at all; the false result alone could
    // also come from a refused one.
    EXPECT_EQ(int(m_sim->Journal().size()), before);
    CevreBirimiAyarOkuyucusunuKur({});
}

// The cashier leaves the wait while the service works: the worker goes on
// with the form's own copies of the tables, which the caller has freed.
TEST_F(LoyaltyTest, VazgecLeavesTheDocumentToTheWorkerWithItsOwnTables)
{
    // The first checkout reply is held back for 1.5 seconds, which leaves time to press the button
    // while the worker is still waiting.
    Start(R"({"replies": [{"path": "/api/v1/orders/checkout", "times": 1,
                           "afterService": true, "delayMs": 1500}]})");
    QMap<QString, QString> settings{{QStringLiteral("UMICOADDRESS"), m_sim->Url("/api/v1")},
                                    {QStringLiteral("UMICOAPIKEY"), QLatin1String(kKey)},
                                    {QStringLiteral("UMICOPOSID"), QStringLiteral("POS-7")},
                                    {QStringLiteral("UMICOTIMEOUT"), QStringLiteral("5")},
                                    {QStringLiteral("LOYALTYACTIVE"), QStringLiteral("1")},
                                    {QStringLiteral("LOYALTYSYSTEM"), QStringLiteral("2")}};
    CevreBirimiAyarOkuyucusunuKur(
        {[&settings](const QString &key, const QString &d) {
             return settings.value(key, d).toInt();
         },
         [&settings](const QString &key, const QString &d) { return settings.value(key, d); }});
    // Stays in force until it is set back to 1 below, so that other tests do not run with the
    // reduced scale.
    DeviceTiming::SetScale(0.02);
    auto *poll = new QTimer(qApp);
    // The call below blocks in a modal form, so the click has to come from a timer started
    // beforehand. Every 10 ms it looks for an active wait form whose button is visible, and
    // otherwise tries again.
    QObject::connect(poll, &QTimer::timeout, [poll] {
        auto *form = qobject_cast<DeviceWaitForm *>(QApplication::activeModalWidget());
        if (!form || !form->lblButtons_Vazgec->isVisible())
            return;
        // Stopped before the click, so that no further timeout can press the button twice.
        // deleteLater is needed because this code runs inside a signal of the same timer.
        poll->stop();
        poll->deleteLater();
        QTest::mouseClick(form->lblButtons_Vazgec, Qt::LeftButton);
    });
    poll->start(10);
    QString extId, guid, hata;
    double paraIadesi = 0, biriken = 0;
    {
        // These tables live only to the end of this block, while the worker may run on. If it used
        // them instead of the form's copies, it would read freed memory.
        auto lines = std::make_unique<MemTable>();
        auto payments = std::make_unique<MemTable>();
        lines->CopyFrom(m_lines);
        payments->CopyFrom(m_payments);
        EXPECT_FALSE(TformECRPrintUmico::UmicoBelgesiGonder(
            4, *lines, *payments, QLatin1String(kCard), QString(), false, extId, guid, paraIadesi,
            biriken, hata));
    }
    DeviceTiming::SetScale(1);
    // After the button, an empty text means that the form has already shown its message and the
    // caller must not add another.
    EXPECT_TRUE(hata.isEmpty()) << "the form has told the cashier";
    EXPECT_TRUE(extId.isEmpty());
    EXPECT_EQ(m_messages.Texts(), QStringList{DeviceWaitForm::BeklemeBirakildiMetni()});
    // The request may still be under way, so the journal is read only when no abandoned worker is
    // left. qWaitFor keeps the event loop running meanwhile and gives up after 20 seconds.
    ASSERT_TRUE(
        QTest::qWaitFor([] { return DeviceWaitForm::BirakilanCalisanSayisi() == 0; }, 20000));
    const QList<QJsonObject> journal = m_sim->Journal();
    ASSERT_FALSE(journal.isEmpty());
    EXPECT_EQ(journal[0].value(QStringLiteral("path")).toString(),
              QStringLiteral("/api/v1/orders/checkout"));
    // The whole sale reached the service from the form's copies.
    const JsonValue checkout = Body(journal[0]);
    // The full total and both items show that the copies were complete, although the source tables
    // were gone by then.
    EXPECT_EQ(Member(checkout, "amount_after_promo"), QStringLiteral("25.51"));
    const JsonValue *items = checkout.Find(QStringLiteral("items"));
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->Count(), 2);

    // A failure without code and text says what to check, never a bare " - ".
    Start(R"({"replies": [{"path": "/api/v1/orders/checkout", "times": 1, "action": "drop"}]})");
    // Start has launched a new simulator, so the setting has to follow its address.
    settings[QStringLiteral("UMICOADDRESS")] = m_sim->Url("/api/v1");
    EXPECT_FALSE(TformECRPrintUmico::UmicoBelgesiGonder(4, m_lines, m_payments,
                                                        QLatin1String(kCard), QString(), false,
                                                        extId, guid, paraIadesi, biriken, hata));
    // Here the caller does get a text, unlike after the button was pressed.
    EXPECT_FALSE(hata.trimmed().isEmpty());
    EXPECT_NE(hata.trimmed(), QStringLiteral("-"));
    // The reader refers to the local settings map, so it is removed before the map is destroyed.
    CevreBirimiAyarOkuyucusunuKur({});
}
