/*
 * Pins down how a TSatisBelgesi turns the lines of dxMemSatis into the single row of dxMemTotals,
 * and how a recalculation rewrites the lines first. The tests fill the line table, mostly through
 * Row, run a calculation and read columns back with Value. Tests of GenelToplamHesapla start from
 * finished VAT figures built by Priced, while those of YenidenHesapla start from Item, whose VAT
 * columns hold marker values. Session() outlives a test, so both fixtures reset it before and
 * after. CustomerVat adds a database, from which KDVYiDegistirVeYenidenHesapla takes department
 * rates before it recalculates.
 */
#include <gtest/gtest.h>

#include <QVariantMap>

#include "QtPrinters.h"
#include "ScriptedMessages.h"
#include "TestFixtures.h"

#include "RoutinesNumbers.h"
#include "SalesDocument.h"
#include "Session.h"

namespace {

// A new fixture object is built for each test, so b starts with empty tables and only Session()
// could carry values from one test to the next.
class ReceiptTotals : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Drops a ROUNDMTD or LOCALCURRTYPE set by an earlier test. A leftover ROUNDMTD of 5, for
        // example, would turn a net of 66.00 into 65.00.
        Session() = SessionValues();
        // The currency tests add this same type with rate 1, so amounts in it come through
        // undivided. Change the number here and there together.
        Session().YerelParaBirimiTipi = 160;
    }
    void TearDown() override { Session() = SessionValues(); }

    TSatisBelgesi b;
};

// Returns the record id, which stays with the line when others are inserted or deleted. Tests keep
// it for GotoRecId and as the RELATEDLINENR of discounts and surcharges.
int Row(MemTable &t, const QVariantMap &values)
{
    t.Append();
    // QVariantMap iterates in key order, so fields are set alphabetically, not in the order a test
    // lists them. Fields that are not in the map are left untouched.
    for (auto it = values.begin(); it != values.end(); ++it)
        t.FieldByName(it.key()).SetValue(it.value());
    t.Post();
    return t.RecId();
}

double Value(MemTable &t, const char *field)
{
    return t.FieldByName(QString::fromLatin1(field)).AsFloat();
}

// A line with the values the calculator left on it.
QVariantMap Priced(int lineType, double price, double net, double vat, double base, double vatNo,
                   double baseNo, double vatFx, double baseFx)
{
    // The net total takes VATAMNT plus VATMATRAH, for example 4.50 + 22.50 = 27.00. TOTAL is price
    // times quantity before discounts, here 10 × 3 = 30.
    return {{"LINETYPE", lineType},
            {"PRICE", price},
            {"NETAMOUNT", net},
            {"TOTAL", price * net},
            {"VATAMNT", vat},
            {"VATMATRAH", base},
            {"VATAMNT_NOROUND", vatNo},
            {"VATMATRAH_NOROUND", baseNo},
            {"VATAMNT_NOROUNDDVZ", vatFx},
            {"VATMATRAH_NOROUNDDVZ", baseFx}};
}

QVariantMap Surcharge(int lineType, double total, double net, double vat, double base, double vatNo,
                      double baseNo, double vatFx, double baseFx, int related = 0)
{
    // Price 0 makes Priced compute a TOTAL of 0, so the real amount has to be written afterwards.
    // The default related id of 0 is for surcharges that name no item line.
    QVariantMap row = Priced(lineType, 0, net, vat, base, vatNo, baseNo, vatFx, baseFx);
    row["TOTAL"] = total;
    row["RELATEDLINENR"] = related;
    return row;
}

void AddCurrency(TSatisBelgesi &b, int type, double rate)
{
    // ODENEN gets a marker of 7 so that a calculation which overwrote the paid column would be
    // noticed.
    Row(b.dxMemDovizGrid, {{"CURRTYPE", type}, {"CURRRATE", rate}, {"ODENEN", 7.0}});
}

} // namespace

TEST_F(ReceiptTotals, EmptyReceiptGivesARowOfZeros)
{
    QString shown;
    // Has to be connected before the calculation, because the signal comes during it. The emitted
    // text and the stored one must agree, with a decimal comma.
    QObject::connect(&b, &TSatisBelgesi::ToplamSatisMiktariDegisti,
                     [&shown](const QString &text) { shown = text; });
    b.GenelToplamHesapla();
    ASSERT_EQ(b.dxMemTotals.RecordCount(), 1);
    for (const char *field : {"TOTAL", "NETTOTAL", "ROUNDTOTAL", "SALESTOTAL", "ORDERTOTAL",
                              "VATTOTAL", "DISCTOTAL", "NETTOTAL_NOROUND"})
        EXPECT_EQ(Value(b.dxMemTotals, field), 0.0) << field;
    EXPECT_EQ(b.ToplamSatisMiktariMetni(), QStringLiteral("0,00"));
    EXPECT_EQ(shown, QStringLiteral("0,00"));
}

// By line, VAT plus base gives 27 for the sale, 20 for the order, 5 for its surcharge, 2 × 2 = 4
// for the orphaned surcharge, whose NETAMOUNT of 2 multiplies it, and 10 for the document
// surcharge: 66 in all. The cancelled line, the separators and the discount rows add nothing to
// the net.
TEST_F(ReceiptTotals, MixedReceiptOfSalesOrdersDiscountsAndSurcharges)
{
    MemTable &s = b.dxMemSatis;
    QVariantMap sale = Priced(stSatis, 10, 3, 4.50, 22.50, 4.5, 22.5, 2.25, 11.25);
    sale["TOTALDISCOUNTS"] = 3.0;
    sale["ADDTAXAMOUNT"] = 0.5;
    const int a = Row(s, sale);
    Row(s, {{"LINETYPE", stSatirIndirimi},
            {"NETAMOUNT", 3},
            {"TOTAL", -3.0},
            {"RATE", 10},
            {"RELATEDLINENR", a}});
    const int c = Row(s, Priced(stSiparis, 20, 1, 3.33, 16.67, 3.333333, 16.666667, 1.67, 8.33));
    Row(s, Surcharge(stSatirMasrafi, 5, 1, 0.83, 4.17, 0.833333, 4.166667, 0.4, 2.1, c));
    // Its item line is gone: the surcharge counts with the sales.
    Row(s, Surcharge(stSatirMasrafi, 2, 2, 0.5, 1.5, 0.5, 1.5, 0.25, 0.75, 999));
    Row(s, Priced(stIptal, 10, 1, 1.0, 9.0, 1.0, 9.0, 1.0, 9.0));
    Row(s, {{"LINETYPE", stAraToplamAyraci}});
    Row(s, Surcharge(stBelgeMasrafi, 10, 1, 1.67, 8.33, 1.666667, 8.333333, 0.8, 4.2));
    Row(s, {{"LINETYPE", stAraToplamAyraci}});
    Row(s, {{"LINETYPE", stBelgeIndirimi}, {"NETAMOUNT", 1}, {"TOTAL", -5.0}, {"RATE", 5}});
    // A totals row with a paid amount already exists when the calculation runs. That shows whether
    // the row is rebuilt, or a second one added beside it.
    b.dxMemTotals.Append();
    b.dxMemTotals.FieldByName(QStringLiteral("PAIDTOTAL")).SetValue(50);
    b.dxMemTotals.Post();
    // Parks the cursor in the middle of the receipt. The calculation walks the lines and must
    // bring it back here, which the last check of the test confirms.
    ASSERT_TRUE(s.GotoRecId(c));

    struct Expected
    {
        int roundStep;
        double net, round, sales, orders, netNo;
    };
    // Step 0 leaves 66 as it is. Step 5 cuts it to the next lower multiple, 65, and puts the 1.00
    // in ROUNDTOTAL. The cut comes out of the sales part, 41 to 40, while the orders stay at 25,
    // so both parts still add up to the net.
    for (const Expected &e : {Expected{0, 66.00, 0.00, 41.00, 25.00, 66.0},
                              Expected{5, 65.00, 1.00, 40.00, 25.00, 65.0}}) {
        SCOPED_TRACE(e.roundStep);
        Session().ROUNDMTD = e.roundStep;
        b.GenelToplamHesapla();
        MemTable &t = b.dxMemTotals;
        ASSERT_EQ(t.RecordCount(), 1);
        // Amounts before discount: 10 × 3 + 20 × 1 for the items plus 19 of surcharges. The 19 is
        // 5 + 2 × 2 + 10.
        EXPECT_DOUBLE_EQ(Value(t, "TOTAL"), 69.00);
        EXPECT_DOUBLE_EQ(Value(t, "TOTALSURCHARGE"), 19.00);
        // Comes from TOTALDISCOUNTS on the sale line. The discount rows with -3 and -5 are not
        // added as well, otherwise the 3 would count twice.
        EXPECT_DOUBLE_EQ(Value(t, "DISCTOTAL"), 3.00);
        EXPECT_DOUBLE_EQ(Value(t, "ADDTAXAMOUNT"), 0.50);
        EXPECT_DOUBLE_EQ(Value(t, "VATTOTAL"), 11.33);
        EXPECT_DOUBLE_EQ(Value(t, "VATMATRAHTOTAL"), 54.67);
        EXPECT_DOUBLE_EQ(Value(t, "NETTOTAL"), e.net);
        EXPECT_DOUBLE_EQ(Value(t, "ROUNDTOTAL"), e.round);
        EXPECT_DOUBLE_EQ(Value(t, "SALESTOTAL"), e.sales);
        EXPECT_DOUBLE_EQ(Value(t, "ORDERTOTAL"), e.orders);
        EXPECT_NEAR(Value(t, "NETTOTAL_NOROUND"), e.netNo, 1e-9);
        // In these columns the orphaned surcharge enters once, not times its quantity: 13.5 + 10 +
        // 2.5 + 1 + 5 = 32. The rounding cut is then subtracted as it stands.
        EXPECT_NEAR(Value(t, "NETTOTAL_NOROUNDDOVIZ"), 32.0 - e.round, 1e-9);
        EXPECT_NEAR(Value(t, "VATMATRAHTOTAL_NOROUNDDVZ"), 26.63, 1e-9);
        // The parts' unrounded sums keep what the rounding step takes.
        EXPECT_NEAR(Value(t, "SALESTOTAL_NOROUND"), 41.0, 1e-9);
        EXPECT_NEAR(Value(t, "ORDERTOTAL_NOROUND"), 25.0, 1e-9);
        EXPECT_NEAR(Value(t, "SALESTOTAL_NOROUNDDOVIZ"), 19.5, 1e-9);
        EXPECT_NEAR(Value(t, "ORDERTOTAL_NOROUNDDOVIZ"), 12.5, 1e-9);
        // The payment side writes its columns again after a rebuild.
        EXPECT_TRUE(t.FieldByName(QStringLiteral("PAIDTOTAL")).IsNull());
        // Three sold plus one ordered. The quantities of the surcharge, discount and cancelled
        // rows stay out.
        EXPECT_EQ(b.ToplamSatisMiktariMetni(), QStringLiteral("4,00"));
    }
    EXPECT_EQ(s.RecId(), c);
}

TEST_F(ReceiptTotals, RoundingStepCutsTheNetDown)
{
    Session().ROUNDMTD = 1;
    Row(b.dxMemSatis, Priced(stSatis, 57.99, 1, 9.66, 48.33, 9.66, 48.33, 9.66, 48.33));
    b.GenelToplamHesapla();
    EXPECT_DOUBLE_EQ(Value(b.dxMemTotals, "NETTOTAL"), 57.00);
    EXPECT_DOUBLE_EQ(Value(b.dxMemTotals, "ROUNDTOTAL"), 0.99);
    EXPECT_DOUBLE_EQ(Value(b.dxMemTotals, "SALESTOTAL"), Value(b.dxMemTotals, "NETTOTAL"));
}

// The first surcharge has no item before it, so its 3 enters the net but neither part: 33 against
// 30 + 0. The second follows an order line and joins the orders, 20 + 10.
TEST_F(ReceiptTotals, DocumentSurchargeCountsWithTheLinesBeforeIt)
{
    MemTable &s = b.dxMemSatis;
    Row(s, Surcharge(stBelgeMasrafi, 3, 1, 0.5, 2.5, 0.5, 2.5, 0.5, 2.5)); // before any item
    Row(s, Priced(stSiparis, 20, 1, 3.33, 16.67, 3.33, 16.67, 3.33, 16.67));
    Row(s, Surcharge(stBelgeMasrafi, 10, 1, 1.67, 8.33, 1.67, 8.33, 1.67, 8.33));
    b.GenelToplamHesapla();
    EXPECT_DOUBLE_EQ(Value(b.dxMemTotals, "ORDERTOTAL"), 30.00);
    EXPECT_DOUBLE_EQ(Value(b.dxMemTotals, "SALESTOTAL"), 0.00);
    EXPECT_DOUBLE_EQ(Value(b.dxMemTotals, "NETTOTAL"), 33.00);
    EXPECT_DOUBLE_EQ(Value(b.dxMemTotals, "TOTALSURCHARGE"), 13.00);
}

TEST_F(ReceiptTotals, CurrencyGridFollowsTheTotals)
{
    AddCurrency(b, 160, 1);
    AddCurrency(b, 1, 20);
    AddCurrency(b, 20, 0); // no rate yet
    Row(b.dxMemSatis,
        Priced(stSatis, 100, 1, 16.67, 83.33, 16.666667, 83.333333, 16.666667, 83.333333));
    b.GenelToplamHesapla();

    MemTable &g = b.dxMemDovizGrid;
    EXPECT_EQ(g.RecNo(), 1);
    ASSERT_TRUE(g.Locate(QStringLiteral("CURRTYPE"), 160));
    EXPECT_DOUBLE_EQ(Value(g, "TOPLAM"), 100.00);
    // The remaining amount is the full total even though ODENEN holds 7; this step does not
    // subtract payments.
    EXPECT_DOUBLE_EQ(Value(g, "KALAN"), 100.00);
    EXPECT_DOUBLE_EQ(Value(g, "SATISTOPLAM"), 100.00);
    EXPECT_DOUBLE_EQ(Value(g, "ODENEN"), 7.0); // payments are not the totals' business
    ASSERT_TRUE(g.Locate(QStringLiteral("CURRTYPE"), 1));
    // Foreign amounts are the net divided by the row's rate, 100 / 20 = 5. A rate of 0 must not be
    // divided by, and the row for type 20 gets 0 instead.
    EXPECT_DOUBLE_EQ(Value(g, "TOPLAM"), 5.00);
    EXPECT_DOUBLE_EQ(Value(g, "KALAN"), 5.00);
    ASSERT_TRUE(g.Locate(QStringLiteral("CURRTYPE"), 20));
    EXPECT_DOUBLE_EQ(Value(g, "TOPLAM"), 0.0);
    EXPECT_DOUBLE_EQ(Value(b.dxMemTotals, "Toplamlar_NetTotal"), 100.00);
    EXPECT_DOUBLE_EQ(Value(b.dxMemTotals, "Toplamlar_NetTotal_Display"), 100.00);
}

TEST_F(ReceiptTotals, DisplayTotalsInTheDisplayCurrency)
{
    AddCurrency(b, 160, 1);
    AddCurrency(b, 1, 2.5);
    Row(b.dxMemSatis, Priced(stSatis, 60, 1, 10.00, 50.00, 10.0, 50.0, 10.0, 50.0));
    struct Case
    {
        int displayType;
        double vat, net;
    };
    // Type 0 and the local type 160 show the amounts unchanged. Type 1 divides by its rate: 10 /
    // 2.5 = 4 and 60 / 2.5 = 24. Type 20 has no row in the currency grid, so its display amounts
    // are 0. The plain VATTOTAL stays at 10 in each case.
    for (const Case &c : {Case{0, 10.00, 60.00}, Case{160, 10.00, 60.00}, Case{1, 4.00, 24.00},
                          Case{20, 0.0, 0.0}}) {
        SCOPED_TRACE(c.displayType);
        Session().LOCALCURRTYPE = c.displayType;
        b.GenelToplamHesapla();
        EXPECT_DOUBLE_EQ(Value(b.dxMemTotals, "VATTOTAL_DISPLAY"), c.vat);
        EXPECT_DOUBLE_EQ(Value(b.dxMemTotals, "Toplamlar_NetTotal_Display"), c.net);
        EXPECT_DOUBLE_EQ(Value(b.dxMemTotals, "VATTOTAL"), 10.00);
    }
    // The payment buttons convert again after they wrote the paid amount.
    Session().LOCALCURRTYPE = 1;
    // Edits the existing row and converts only, 50 / 2.5 = 20. A call of GenelToplamHesapla at
    // this point would rebuild the row and lose the paid amount.
    b.dxMemTotals.Edit();
    b.dxMemTotals.FieldByName(QStringLiteral("PAIDTOTAL")).SetValue(50.0);
    b.dxMemTotals.Post();
    b.ToplamlariDovizeCevir();
    EXPECT_DOUBLE_EQ(Value(b.dxMemTotals, "PAIDTOTAL_DISPLAY"), 20.00);
}

// Marked lines carry iKonsinye 1: the sale of 27 and the order of 10 give 37. The unmarked 20
// appears only in the full total of 57, which must survive the second calculation because that one
// writes to its own table.
TEST_F(ReceiptTotals, AlterationTotalsCountOnlyTheMarkedLines)
{
    MemTable &s = b.dxMemSatis;
    QVariantMap kept = Priced(stSatis, 10, 3, 4.50, 22.50, 4.5, 22.5, 2.25, 11.25);
    kept["iKonsinye"] = 1;
    kept["TOTALDISCOUNTS"] = 3.0;
    Row(s, kept);
    Row(s, Priced(stSatis, 20, 1, 3.33, 16.67, 3.33, 16.67, 3.33, 16.67));
    QVariantMap order = Priced(stSiparis, 5, 2, 1.67, 8.33, 1.67, 8.33, 1.67, 8.33);
    order["iKonsinye"] = 1;
    Row(s, order);
    b.GenelToplamHesapla();
    b.KonsinyeGenelToplamHesapla();

    MemTable &k = b.dxMemKonsinyeTotals;
    ASSERT_EQ(k.RecordCount(), 1);
    EXPECT_FALSE(k.HasField(QStringLiteral("ADDTAXAMOUNT")));
    EXPECT_DOUBLE_EQ(Value(k, "NETTOTAL"), 37.00);
    EXPECT_DOUBLE_EQ(Value(k, "DISCTOTAL"), 3.00);
    EXPECT_DOUBLE_EQ(Value(k, "VATTOTAL"), 6.17);
    EXPECT_DOUBLE_EQ(Value(k, "SALESTOTAL"), 27.00);
    EXPECT_DOUBLE_EQ(Value(k, "ORDERTOTAL"), 10.00);
    EXPECT_DOUBLE_EQ(Value(b.dxMemTotals, "NETTOTAL"), 57.00);
}

// --- Recalculation ------------------------------------------------------------

namespace {

// VATAMNT 1.23 and VATMATRAH 4.56 are markers that fit no price used here. Finding them after a
// run means the line was not recomputed. RATE on an item line is its VAT rate, while on a discount
// line it is the discount percentage.
QVariantMap Item(int lineType, double price, double amount, double net, double vat)
{
    return {{"LINETYPE", lineType}, {"PRICE", price},   {"CURRSELLPRICE", price},
            {"AMOUNT", amount},     {"NETAMOUNT", net}, {"RATE", vat},
            {"SELLCURRRATE", 1.0},  {"VATAMNT", 1.23},  {"VATMATRAH", 4.56}};
}

QVariantMap LineDiscount(int related, double rate)
{
    return {{"LINETYPE", stSatirIndirimi},
            {"RELATEDLINENR", related},
            {"RATE", rate},
            {"NETAMOUNT", 1}};
}

} // namespace

// Line a: 50 × 2 = 100, less 10% is 90, less the document's 5% is 85.50, so 14.50 of discounts.
// Without 20% VAT that is 85.50 / 1.2 = 71.25, leaving 14.25 of VAT. Line c: 30 less 1.50 is
// 28.50, split into 23.75 and 4.75. Net 85.50 + 28.50 = 114.
TEST_F(ReceiptTotals, ReloadedReceiptTakesItsLineAndDocumentRates)
{
    MemTable &s = b.dxMemSatis;
    const int a = Row(s, Item(stSatis, 50, 2, 2, 20));
    Row(s, LineDiscount(a, 10));
    const int c = Row(s, Item(stSatis, 30, 1, 1, 20));
    Row(s, {{"LINETYPE", stAraToplamAyraci}});
    Row(s, {{"LINETYPE", stBelgeIndirimi}, {"RATE", 5}, {"NETAMOUNT", 1}, {"TOTAL", -6.0}});

    QString error;
    ASSERT_TRUE(b.YenidenHesapla(&error)) << qPrintable(error);
    ASSERT_TRUE(s.GotoRecId(a));
    EXPECT_DOUBLE_EQ(Value(s, "TOTAL"), 100.00);
    EXPECT_DOUBLE_EQ(Value(s, "CURRTOTAL"), 100.00);
    EXPECT_DOUBLE_EQ(Value(s, "TOTALDISCOUNTS"), 14.50);
    EXPECT_DOUBLE_EQ(Value(s, "VATMATRAH"), 71.25);
    EXPECT_DOUBLE_EQ(Value(s, "VATAMNT"), 14.25);
    // The starting base 100 / 1.2 is expected with five decimals, 83.33333, and the discounts are
    // then taken off without rounding. The narrow tolerance would reject a base kept at full
    // precision.
    EXPECT_NEAR(Value(s, "VATMATRAH_NOROUND"), 83.33333 - 10 / 1.2 - 4.5 / 1.2, 1e-9);
    ASSERT_TRUE(s.GotoRecId(c));
    EXPECT_DOUBLE_EQ(Value(s, "TOTALDISCOUNTS"), 1.50);
    EXPECT_DOUBLE_EQ(Value(s, "VATMATRAH"), 23.75);
    EXPECT_DOUBLE_EQ(Value(s, "VATAMNT"), 4.75);
    EXPECT_DOUBLE_EQ(Value(b.dxMemTotals, "NETTOTAL"), 114.00);
    EXPECT_DOUBLE_EQ(Value(b.dxMemTotals, "DISCTOTAL"), 16.00);
}

// A document discount reaches sale and order lines alike, each in proportion to its own amount:
// 10% of 30 is 3 and 10% of 70 is 7.
TEST_F(ReceiptTotals, DocumentRateSharesFollowEachLine)
{
    MemTable &s = b.dxMemSatis;
    const int a = Row(s, Item(stSatis, 30, 1, 1, 18));
    const int c = Row(s, Item(stSiparis, 70, 1, 1, 18));
    Row(s, {{"LINETYPE", stAraToplamAyraci}});
    Row(s, {{"LINETYPE", stBelgeIndirimi}, {"RATE", 10}, {"NETAMOUNT", 1}});
    ASSERT_TRUE(b.YenidenHesapla());
    ASSERT_TRUE(s.GotoRecId(a));
    EXPECT_DOUBLE_EQ(Value(s, "TOTALDISCOUNTS"), 3.00);
    ASSERT_TRUE(s.GotoRecId(c));
    EXPECT_DOUBLE_EQ(Value(s, "TOTALDISCOUNTS"), 7.00);
}

// A line with NETAMOUNT 0 and a line of type stIptal both keep their markers, and a discount row
// gets no VAT columns filled in.
TEST_F(ReceiptTotals, RecalculationLeavesDeadAndNonItemLinesAlone)
{
    MemTable &s = b.dxMemSatis;
    const int cancelled = Row(s, Item(stSatis, 10, 1, 0, 18));
    const int cancelLine = Row(s, Item(stIptal, 10, 1, 1, 18));
    // Three were entered and two remain, so the amount uses NETAMOUNT: 10 × 2 = 20, less 10%
    // leaves 18. With a VAT rate of 0 the base is the whole 18.
    const int partly = Row(s, Item(stSatis, 10, 3, 2, 0));
    const int discount = Row(s, LineDiscount(partly, 10));
    ASSERT_TRUE(b.YenidenHesapla());
    for (int id : {cancelled, cancelLine}) {
        ASSERT_TRUE(s.GotoRecId(id));
        EXPECT_DOUBLE_EQ(Value(s, "VATAMNT"), 1.23);
        EXPECT_DOUBLE_EQ(Value(s, "VATMATRAH"), 4.56);
    }
    ASSERT_TRUE(s.GotoRecId(discount));
    EXPECT_TRUE(s.FieldByName(QStringLiteral("VATAMNT")).IsNull());
    ASSERT_TRUE(s.GotoRecId(partly));
    EXPECT_DOUBLE_EQ(Value(s, "TOTAL"), 20.00);
    EXPECT_DOUBLE_EQ(Value(s, "VATMATRAH"), 18.00);
    EXPECT_DOUBLE_EQ(Value(s, "TOTALDISCOUNTS"), 2.00);
}

// RELATEDLINENR holds a record id. Taken as a position it would give the 25% to the wrong line,
// since one row is inserted and another deleted before the calculation.
TEST_F(ReceiptTotals, LinesAreFoundByTheirRecordIdNotTheirPlace)
{
    MemTable &s = b.dxMemSatis;
    const int gone = Row(s, Item(stSatis, 5, 1, 1, 0));
    const int first = Row(s, Item(stSatis, 100, 1, 1, 0));
    const int second = Row(s, Item(stSatis, 100, 1, 1, 0));
    // The discount of the second line stands before it, the first line's place moved.
    ASSERT_TRUE(s.GotoRecId(second));
    // Insert puts the new row in front of the current one, so the discount comes before the line
    // it belongs to.
    s.Insert();
    s.FieldByName(QStringLiteral("LINETYPE")).SetValue(stSatirIndirimi);
    s.FieldByName(QStringLiteral("RELATEDLINENR")).SetValue(second);
    s.FieldByName(QStringLiteral("RATE")).SetValue(25);
    ASSERT_TRUE(s.Post());
    ASSERT_TRUE(s.GotoRecId(gone));
    s.Delete();

    ASSERT_TRUE(b.YenidenHesapla());
    ASSERT_TRUE(s.GotoRecId(first));
    EXPECT_DOUBLE_EQ(Value(s, "TOTALDISCOUNTS"), 0.0);
    ASSERT_TRUE(s.GotoRecId(second));
    EXPECT_DOUBLE_EQ(Value(s, "TOTALDISCOUNTS"), 25.0);
}

// A rate list has ten slots. The first nine take the matching rates in line order, so the rates 10
// and 11 of this item are dropped, and the last slot is reserved for the extra rate passed by the
// caller.
TEST_F(ReceiptTotals, RateListsKeepNineAndTheExtraRate)
{
    MemTable &s = b.dxMemSatis;
    const int item = Row(s, Item(stSatis, 100, 1, 1, 0));
    for (int i = 1; i <= 11; ++i)
        Row(s, LineDiscount(item, i));
    Row(s, {{"LINETYPE", stPromosyonSatirIndirimi}, {"RELATEDLINENR", item + 100}, {"RATE", 50}});
    // Odd rates are document discounts and even ones points discounts. Both kinds go into the same
    // list, in the order of the lines.
    for (int i = 1; i <= 10; ++i)
        Row(s, {{"LINETYPE", i % 2 ? stBelgeIndirimi : stPuanIndirimi}, {"RATE", i}});
    Row(s, {{"LINETYPE", stYuvarlamaIndirimi}, {"RATE", 99}}); // not a document rate
    ASSERT_TRUE(s.GotoRecId(item));

    const TArrExtended line = b.MalzemeninSatirIskontolariniBul(item, 0);
    EXPECT_EQ(line, (TArrExtended{1, 2, 3, 4, 5, 6, 7, 8, 9, 0}));
    EXPECT_EQ(b.MalzemeninSatirIskontolariniBul(item, 4.5)[9], 4.5);
    EXPECT_EQ(b.BelgeIskontolariniBul(0), (TArrExtended{1, 2, 3, 4, 5, 6, 7, 8, 9, 0}));
    EXPECT_EQ(b.BelgeIskontolariniBul(3)[9], 3);
    EXPECT_EQ(s.RecId(), item);
}

// Here the price is taken as the amount before VAT: base 100, VAT 20 on top, net 120. The other
// recalculation tests take VAT out of the price, which would give a base of 83.33.
TEST_F(ReceiptTotals, WholesaleDocumentsAreComputedWithoutVat)
{
    b.FBelgeTipi = btToptanSatisIrsaliyesi;
    MemTable &s = b.dxMemSatis;
    const int item = Row(s, Item(stSatis, 100, 1, 1, 20));
    ASSERT_TRUE(b.YenidenHesapla());
    ASSERT_TRUE(s.GotoRecId(item));
    EXPECT_DOUBLE_EQ(Value(s, "VATMATRAH"), 100.00);
    EXPECT_DOUBLE_EQ(Value(s, "VATAMNT"), 20.00);
    EXPECT_DOUBLE_EQ(Value(b.dxMemTotals, "NETTOTAL"), 120.00);
}

// A VAT rate of -100 makes the divisor 1 + rate / 100 zero, so the line cannot be split. The call
// reports failure but still computes the later line.
TEST_F(ReceiptTotals, RefusedLinesKeepTheirValuesAndTheRestGoesOn)
{
    MemTable &s = b.dxMemSatis;
    const int bad = Row(s, Item(stSatis, 10, 1, 1, -100));
    const int good = Row(s, Item(stSatis, 10, 1, 1, 0));
    QString error;
    EXPECT_FALSE(b.YenidenHesapla(&error));
    EXPECT_FALSE(error.isEmpty());
    ASSERT_TRUE(s.GotoRecId(bad));
    EXPECT_DOUBLE_EQ(Value(s, "VATAMNT"), 1.23);
    EXPECT_TRUE(s.FieldByName(QStringLiteral("VATAMNT_NOROUND")).IsNull());
    ASSERT_TRUE(s.GotoRecId(good));
    EXPECT_DOUBLE_EQ(Value(s, "VATMATRAH"), 10.00);
    EXPECT_EQ(s.GetState(), MemTable::State::Browse);
    // The totals are still rebuilt after a failure. The refused line enters with its old 1.23 +
    // 4.56, the other one with its new 10.
    EXPECT_DOUBLE_EQ(Value(b.dxMemTotals, "NETTOTAL"), 1.23 + 4.56 + 10.00);
}

TEST_F(ReceiptTotals, ALineTheJournalRefusesStaysAsTheJournalHasIt)
{
    MemTable &s = b.dxMemSatis;
    const int item = Row(s, Item(stSatis, 10, 1, 1, 0));
    // Set only after the line has been stored, because the hook would refuse that post too. A
    // refused post must also end the edit, so that the table is back in Browse with the old
    // values.
    s.BeforePost = [](MemTable &) { return false; };
    EXPECT_FALSE(b.YenidenHesapla());
    s.BeforePost = nullptr;
    ASSERT_TRUE(s.GotoRecId(item));
    EXPECT_DOUBLE_EQ(Value(s, "VATMATRAH"), 4.56);
    EXPECT_EQ(s.GetState(), MemTable::State::Browse);
}

// --- VAT rates for the customer -----------------------------------------------

namespace {

class CustomerVat : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        Session() = SessionValues();
        Database &db = Store();
        for (const auto &[code, vat] : {std::pair{"K20", 20.0}, {"T10", 10.0}, {"K8", 8.0}})
            ASSERT_TRUE(
                db.Exec(QStringLiteral("INSERT INTO BV_DEPARTMENT (CODE, VAT) VALUES (:C, :V)"),
                        {{"C", QString::fromLatin1(code)}, {"V", vat}}));
        // Each entry is an item, its retail department and its wholesale department. Item 2 has an
        // empty wholesale code, and item 3 has the same department in both, so its rate does not
        // change.
        Items({{1, "K20", "T10"}, {2, "K20", ""}, {3, "K8", "K8"}});
        b.LokalBaglantiyiAyarla(&db);
    }
    void TearDown() override
    {
        Session() = SessionValues();
        EngineTest::TearDown();
    }
    void Items(std::initializer_list<std::tuple<int, const char *, const char *>> items)
    {
        for (const auto &[ref, retail, wholesale] : items)
            ASSERT_TRUE(
                Store().Exec(QStringLiteral("INSERT INTO BV_ITEMS (ITEMREF, KDVDEPNR, TOPKDVDEPNR)"
                                            " VALUES (:R, :K, :T)"),
                             {{"R", ref},
                              {"K", QString::fromLatin1(retail)},
                              {"T", QString::fromLatin1(wholesale)}}));
    }
    // TOTAL is set to 999 although the price is 118, so a run that rewrote the gross or computed
    // the base from it would show.
    int Line(int itemRef, double vat, double net = 1)
    {
        QVariantMap row = Item(stSatis, 118, 1, net, vat);
        row["ITEMREF"] = itemRef;
        row["TOTAL"] = 999.0;
        return Row(b.dxMemSatis, row);
    }
    // Also moves the cursor to the line. Checks that read VATMATRAH or TOTAL right after a call
    // depend on that, so their order matters.
    double RateOf(int recId)
    {
        EXPECT_TRUE(b.dxMemSatis.GotoRecId(recId));
        return Value(b.dxMemSatis, "RATE");
    }

    // Declared before b, so it is constructed first and destroyed after the document.
    ScriptedMessages messages;
    TSatisBelgesi b;
};

} // namespace

// For item 1 the rate drops from 20 to 10 and the base becomes 118 / 1.1 = 107.27. Item 2 falls to
// rate 0 and its base is the full 118. The cancelled line has quantity 0 and keeps its 20.
TEST_P(CustomerVat, WholesaleCustomersTakeTheWholesaleDepartment)
{
    const int one = Line(1, 20);
    const int two = Line(2, 20);
    const int three = Line(3, 8);
    const int cancelled = Line(1, 20, 0);

    b.iMusteriKartCrmTipi = 1;
    QString error;
    ASSERT_TRUE(b.KDVYiDegistirVeYenidenHesapla(&error)) << qPrintable(error);
    EXPECT_EQ(RateOf(one), 10.0);
    EXPECT_DOUBLE_EQ(Value(b.dxMemSatis, "VATMATRAH"), RoundAmount(-2, 118 / 1.1));
    EXPECT_DOUBLE_EQ(Value(b.dxMemSatis, "TOTAL"), 999.0); // the gross stays
    EXPECT_EQ(RateOf(two), 0.0);                           // no wholesale department
    EXPECT_DOUBLE_EQ(Value(b.dxMemSatis, "VATMATRAH"), 118.00);
    EXPECT_EQ(RateOf(three), 8.0);
    EXPECT_DOUBLE_EQ(Value(b.dxMemSatis, "VATMATRAH"), 4.56); // same rate: not recomputed
    EXPECT_EQ(RateOf(cancelled), 20.0);

    // Switching back to a retail customer must restore 20 on both lines, including the one that
    // had gone to 0, so rates are looked up from the item's department again.
    b.iMusteriKartCrmTipi = 0;
    ASSERT_TRUE(b.KDVYiDegistirVeYenidenHesapla());
    EXPECT_EQ(RateOf(one), 20.0);
    EXPECT_EQ(RateOf(two), 20.0);
    EXPECT_TRUE(messages.All().isEmpty());
}

// With a line whose rate already fits, the line keeps its markers, yet the totals row is still
// built from them: 1.23 + 4.56 = 5.79.
TEST_P(CustomerVat, UnchangedRatesStillRecomputeTheTotals)
{
    EXPECT_TRUE(b.KDVYiDegistirVeYenidenHesapla());
    EXPECT_TRUE(b.dxMemTotals.IsEmpty()); // an empty receipt returns at once

    Line(3, 8);
    ASSERT_TRUE(b.KDVYiDegistirVeYenidenHesapla());
    ASSERT_EQ(b.dxMemTotals.RecordCount(), 1);
    EXPECT_DOUBLE_EQ(Value(b.dxMemTotals, "NETTOTAL"), 1.23 + 4.56);
}

// A failed lookup must not be mistaken for a missing department, which would set the rate to 0.
// The line keeps 20, the call returns false and a message is shown.
TEST_P(CustomerVat, AnUnreadableDepartmentKeepsTheRate)
{
    const int one = Line(1, 20);
    b.LokalBaglantiyiAyarla(&Empty());
    b.iMusteriKartCrmTipi = 1;
    EXPECT_FALSE(b.KDVYiDegistirVeYenidenHesapla());
    EXPECT_EQ(RateOf(one), 20.0);
    ASSERT_FALSE(messages.All().isEmpty());
    EXPECT_TRUE(messages.All().first().text.startsWith(QStringLiteral("Hata :")));
}

RUVO_ENGINE_TEST_SUITE(CustomerVat);

// The totals read again each line written since the last sum, and only those:
// an edit, an insert before other lines, a delete, a snapshot put back and a
// reopened table whose record numbers start again all show in the next sum.
TEST_F(ReceiptTotals, EverySumFollowsTheLinesAsTheyStandNow)
{
    MemTable &s = b.dxMemSatis;
    const auto line = [](double price, double vat, double base) {
        return Priced(stSatis, price, 1, vat, base, vat, base, vat, base);
    };
    // Σ (VATAMNT + VATMATRAH) of the sale lines, read straight from the table.
    const auto expected = [&s] {
        double net = 0;
        for (int row = 0; row < s.RecordCount(); ++row) {
            if (s.ValueAt(row, s.FieldIndex(QStringLiteral("LINETYPE"))).toInt() == stSatis)
                net += s.ValueAt(row, s.FieldIndex(QStringLiteral("VATAMNT"))).toDouble() +
                       s.ValueAt(row, s.FieldIndex(QStringLiteral("VATMATRAH"))).toDouble();
        }
        return net;
    };
    // Compares against expected(), which adds sale lines only. It fits the steps up to the
    // reopened table; once surcharges and orders are present, the test states its figures
    // directly.
    const auto check = [&](const char *step) {
        SCOPED_TRACE(step);
        b.GenelToplamHesapla();
        EXPECT_DOUBLE_EQ(Value(b.dxMemTotals, "NETTOTAL"), expected());
    };
    const int a = Row(s, line(10, 2, 8));
    const int c = Row(s, line(20, 4, 16));
    Row(s, line(30, 6, 24));
    check("three lines");
    ASSERT_TRUE(s.GotoRecId(c));
    s.Edit();
    s.FieldByName(QStringLiteral("VATMATRAH")).SetValue(36.0);
    ASSERT_TRUE(s.Post());
    check("an edited line");
    ASSERT_TRUE(s.GotoRecId(a));
    s.Insert();
    const QVariantMap inserted = line(5, 1, 4);
    for (auto it = inserted.cbegin(); it != inserted.cend(); ++it)
        s.FieldByName(it.key()).SetValue(it.value());
    ASSERT_TRUE(s.Post());
    check("a line inserted before the others");
    // Taken at 5 + 10 + 40 + 30 = 85. After the delete and the edit the sum is 171, so restoring
    // has to bring back both the removed line and the old VAT.
    const MemTable::Snapshot before = s.TakeSnapshot();
    ASSERT_TRUE(s.GotoRecId(a));
    s.Delete();
    ASSERT_TRUE(s.GotoRecId(c));
    s.Edit();
    s.FieldByName(QStringLiteral("VATAMNT")).SetValue(100.0);
    ASSERT_TRUE(s.Post());
    check("a deleted and an edited line");
    s.RestoreSnapshot(before);
    check("the snapshot put back");
    EXPECT_DOUBLE_EQ(Value(b.dxMemTotals, "NETTOTAL"), 85.0);
    // After reopening, record ids begin again, so new lines can carry ids of old ones. Sums
    // remembered by id alone would return old amounts instead of 7 + 9 = 16.
    s.Close();
    s.Open();
    Row(s, line(7, 1, 6));
    Row(s, line(9, 2, 7));
    check("a new receipt on the same record numbers");
    EXPECT_DOUBLE_EQ(Value(b.dxMemTotals, "NETTOTAL"), 16.0);

    // A line surcharge counts with the kind of its line, which may stand after
    // it: a later line turned into an order line moves the surcharge too.
    const int surcharge = Row(s, Surcharge(stSatirMasrafi, 5, 1, 1, 4, 1, 4, 1, 4));
    // The order line's id is known only after it is stored, so the surcharge is written first
    // without a relation and linked afterwards.
    const int order = Row(s, line(11, 2, 9));
    ASSERT_TRUE(s.GotoRecId(surcharge));
    s.Edit();
    s.FieldByName(QStringLiteral("RELATEDLINENR")).SetValue(order);
    ASSERT_TRUE(s.Post());
    b.GenelToplamHesapla();
    // The related line is still a sale at this point. Once its type changes, its 11 and the
    // surcharge's 5 move to the orders, although the surcharge row itself was not written again.
    EXPECT_DOUBLE_EQ(Value(b.dxMemTotals, "ORDERTOTAL"), 0.0);
    ASSERT_TRUE(s.GotoRecId(order));
    s.Edit();
    s.FieldByName(QStringLiteral("LINETYPE")).SetValue(int(stSiparis));
    ASSERT_TRUE(s.Post());
    b.GenelToplamHesapla();
    EXPECT_DOUBLE_EQ(Value(b.dxMemTotals, "ORDERTOTAL"), 16.0);
    EXPECT_DOUBLE_EQ(Value(b.dxMemTotals, "SALESTOTAL"), 16.0);
}
