/*
 * Sells lines on receipts that are mirrored into the journal and checks which discounts the
 * promotion engine leaves on them. A test inserts items and rules, then a selling helper adds a
 * line, sums the receipt, makes the line current and runs the engine, which works from the current
 * line. The results are read back from the receipt in memory, from BV_TMPSTLINE, or from both.
 * Since the engine runs after each sale, a later line can give, move or remove a discount on an
 * earlier one, so tests keep record ids and look at them again. Tests that delete rules or drop
 * the rule table also announce it with PromosyonKurallariDegisti.
 */
#include <gtest/gtest.h>

#include <map>

#include <QTest>

#include "PromotionPorts.h"
#include "Connections.h"
#include "LineAdd.h"
#include "LinePromotions.h"
#include "ModalHelpers.h"
#include "PromotionChoice.h"
#include "PromotionLookups.h"
#include "PromotionPackage.h"
#include "PromotionRules.h"
#include "UnitActivationList.h"
#include "UnitPromotionList.h"
#include "UserRights.h"
#include "ReceiptJournalFixture.h"

namespace {

// Written to the session as the discount code, and expected again in DISC1CODE of a discounted
// line and of its journal row.
const QString kKod = QStringLiteral("PROMO");

// The line promotions on receipts mirrored into the journal. Rules are written
// around the database server's own time; the till's clock is fixed on a Thursday.
class LinePromotions : public JournalTest
{
protected:
    // Starts with style 0, in which the engine itself gives the discounts, and with an empty
    // choice dialog port, so a window can open only in a test that fills the port.
    void SetUp() override
    {
        JournalTest::SetUp();
        SetLocalConnection(&Store());
        Session().PROMODISCCODE = kKod;
        Session().PROMOTIONSTYLE = 0;
        PublishSession();
        QString hata;
        // Rule windows are built around the server's time because validity is judged by that
        // clock; the till's clock decides only the weekday.
        m_simdi = SunucuZamaniGetir(Store(), hata);
        ASSERT_TRUE(m_simdi.isValid()) << hata.toStdString();
        PromosyonPortlari().CokluPromosyonUygula.Fill({});
    }
    void TearDown() override
    {
        // Tests fill this port with lambdas that refer to their own locals, so it has to be
        // emptied before the next test.
        PromosyonPortlari().CokluPromosyonUygula.Fill({});
        SetLocalConnection(nullptr);
        JournalTest::TearDown();
    }

    // An item with its codes; special code `ozel` in its first special-code row.
    void Urun(int ref, const QVariant &reyon, const QString &uretici = QStringLiteral(""),
              const QString &grup = QStringLiteral(""),
              const QString &tedarikci = QStringLiteral(""), const QString &ozel = QString())
    {
        QString hata;
        // The item code is derived from the reference, P9001 for 9001. The shelf code is a
        // QVariant so that a test can store NULL, which differs from an empty code in the table.
        ASSERT_TRUE(Store().Exec(
            QStringLiteral("INSERT INTO BV_ITEMS (TYPE_, ITEMREF, ITEMCODE, ITEMNAME, RYNCODE, "
                           "PRODUCERCODE, GRPCODE, SUPPLIERCODE) VALUES (0, :R, :C, :C, :RYN, "
                           ":URT, :GRP, :TDR)"),
            {{QStringLiteral("R"), ref},
             {QStringLiteral("C"), QStringLiteral("P%1").arg(ref)},
             {QStringLiteral("RYN"), reyon},
             {QStringLiteral("URT"), uretici},
             {QStringLiteral("GRP"), grup},
             {QStringLiteral("TDR"), tedarikci}},
            &hata))
            << hata.toStdString();
        // The test is for null and not for empty: the default argument adds no special-code row,
        // while an empty string would add one with an empty code.
        if (!ozel.isNull()) {
            ASSERT_TRUE(Store().Exec(QStringLiteral("INSERT INTO BV_ITMSPECODES (ITEMREF, "
                                                    "VARIANTREF, CODE) VALUES (:R, 0, :C)"),
                                     {{QStringLiteral("R"), ref}, {QStringLiteral("C"), ozel}},
                                     &hata))
                << hata.toStdString();
        }
    }

    // A promotion rule in force now (TYPE_ 1, every customer) with these columns.
    void Kural(SqlParams alanlar, const QString &tablo = QStringLiteral("BV_PROMOTION"))
    {
        // Defaults for a rule in force for every customer. DISCTYPE 1 is what opens it to
        // everyone; tests for customer groups pass 0 and a group code.
        const SqlParams varsayilan{{QStringLiteral("TYPE_"), 1},
                                   {QStringLiteral("DISCTYPE"), 1},
                                   {QStringLiteral("CUSTGRPCODE"), QStringLiteral("")},
                                   {QStringLiteral("BEGDATE"), m_simdi.addSecs(-3600)},
                                   {QStringLiteral("ENDDATE"), m_simdi.addSecs(3600)}};
        // A default is added only where the caller gave no value, so a test can replace the
        // validity dates or the customer type. The table name is a parameter because a package is
        // first laid down in BV_TMPPROMOTION.
        for (auto it = varsayilan.begin(); it != varsayilan.end(); ++it) {
            if (!alanlar.contains(it.key()))
                alanlar.insert(it.key(), it.value());
        }
        QStringList kolonlar, yerler;
        // One pass fills both lists, which keeps each column next to its own placeholder.
        for (auto it = alanlar.begin(); it != alanlar.end(); ++it) {
            kolonlar << it.key();
            yerler << QLatin1Char(':') + it.key();
        }
        QString hata;
        ASSERT_TRUE(Store().Exec(
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(tablo, kolonlar.join(QLatin1Char(',')), yerler.join(QLatin1Char(','))),
            alanlar, &hata))
            << hata.toStdString();
    }

    // A new item line, then the engine as the item entry runs it.
    int Sat(TSatisBelgesi &b, int item, double miktar, double fiyat = 10,
            const QString &birim = QStringLiteral("ADET"), int promoStatus = 0)
    {
        // The record id is returned because a discount row refers to its item line through it, and
        // because row positions shift when discount rows are inserted.
        const int recId = Malzeme(b, item, QStringLiteral("869%1").arg(item), fiyat, miktar, 20);
        MemTable &t = b.dxMemSatis;
        t.GotoRecId(recId);
        // The line is reopened only when a test wants another unit or a promotion status;
        // otherwise it stays as Malzeme left it.
        if (birim != QLatin1String("ADET") || promoStatus) {
            t.Edit();
            t.FieldByName(QStringLiteral("UNITCODE")).SetValue(birim);
            t.FieldByName(QStringLiteral("iPromoStatus")).SetValue(promoStatus);
            t.Post();
        }
        // The totals are calculated before the engine runs, and the cursor is set again
        // afterwards, since the engine takes the current line as the one just entered.
        b.GenelToplamHesapla();
        t.GotoRecId(recId);
        SatiraPromosyonUygula(b, gtSatis);
        return recId;
    }

    // The rate of the line discount that follows an item line, "-" for none,
    // with the line's DISCTYPE: "50|0".
    static QString Indirim(TSatisBelgesi &b, int kalem)
    {
        // Searches the whole receipt for a discount row that points to the item line. If there
        // were several, the last one would be reported.
        MemTable &t = b.dxMemSatis;
        QString oran = QStringLiteral("-");
        // Reading by row index leaves the cursor alone during the search.
        for (int row = 0; row < t.RecordCount(); ++row) {
            const int tip = t.ValueAt(row, t.FieldIndex(QStringLiteral("LINETYPE"))).toInt();
            if ((tip == stSatirIndirimi || tip == stPromosyonSatirIndirimi) &&
                t.ValueAt(row, t.FieldIndex(QStringLiteral("RELATEDLINENR"))).toInt() == kalem)
                oran = QString::number(
                    t.ValueAt(row, t.FieldIndex(QStringLiteral("RATE"))).toDouble(), 'g', 8);
        }
        // DISCTYPE is read from the item line, not from the discount row. This moves the cursor to
        // that line, so a test that runs the engine afterwards has to select its own line again.
        t.GotoRecId(kalem);
        return oran + QLatin1Char('|') + t.FieldByName(QStringLiteral("DISCTYPE")).AsString();
    }

    // Counts discount rows in the whole journal table without a receipt filter, so a test with
    // several receipts gets their sum.
    int JournalDiscounts()
    {
        return Count(QStringLiteral("BV_TMPSTLINE"), QStringLiteral("LINETYPE IN (2, 16)"));
    }

    // Server time read in SetUp, the centre of the rule windows.
    QDateTime m_simdi;
};

} // namespace

TEST_P(LinePromotions, TheSecondUnitOfATwoForHalfRuleDiscountsTheFirstLine)
{
    Urun(9001, QStringLiteral(""));
    // FIRSTAMOUNT is the quantity needed and LASTAMOUNT the number of units that get the rate:
    // with two units sold, one gets 50 %.
    Kural({{QStringLiteral("LINETYPE"), 2},
           {QStringLiteral("ITEMREF"), 9001},
           {QStringLiteral("FIRSTAMOUNT"), 2.0},
           {QStringLiteral("LASTAMOUNT"), 1.0},
           {QStringLiteral("DISCRATE"), 50.0}});
    TSatisBelgesi &b = *YeniBelge();
    const int ilk = Sat(b, 9001, 1);
    EXPECT_EQ(Indirim(b, ilk), QStringLiteral("-|0"));
    // The first sale has one unit and gives nothing. The second makes two, and the discounted unit
    // is taken in line order, so the earlier line gets it.
    const int ikinci = Sat(b, 9001, 1);
    EXPECT_EQ(Indirim(b, ilk), QStringLiteral("50|0"));
    EXPECT_EQ(Indirim(b, ikinci), QStringLiteral("-|0"));
    EXPECT_EQ(Satir(b.dxMemSatis, ilk, {QStringLiteral("DISC1CODE")}), kKod);
    // The journal names the first line as the owner of the discount, the same link that exists in
    // memory.
    EXPECT_EQ(
        Rows(QStringLiteral("SELECT RELATEDLNNR, DISC1CODE FROM BV_TMPSTLINE WHERE LINETYPE = 2")),
        QStringList{QStringLiteral("%1|PROMO").arg(ilk)});
    // The discount row stands directly behind its item line, so one step forward reaches it.
    b.dxMemSatis.GotoRecId(ilk);
    b.dxMemSatis.Next();
    EXPECT_EQ(b.dxMemSatis.FieldByName(QStringLiteral("ITEMNAME")).AsString(),
              QStringLiteral("Satır indirimi %50.00"));
    b.dxMemSatis.GotoRecId(ikinci);
    EXPECT_EQ(b.dxMemSatis.RecId(), ikinci); // the entered line stays current
    EXPECT_TRUE(m_mesajlar.All().isEmpty())
        << m_mesajlar.Texts().join(QLatin1Char('\n')).toStdString();
}

// The item quantity bands, one rule and the quantities of the lines entered.
struct Bant
{
    const char *ad;
    // These go into FIRSTAMOUNT, LASTAMOUNT, DISCRATE and DISCPRICE; a case uses either a rate or
    // an amount and leaves the other at 0.
    double ilk, son, oran, tutar;
    // Goes into PUANCALCTYPE, where 1 makes the band repeat for each full first quantity.
    int hesap;
    double fiyat;
    QList<double> miktarlar;
    QStringList beklenen; // per line, "rate|DISCTYPE"
};

TEST_P(LinePromotions, QuantityBandsGiveTheirUnitsInLineOrder)
{
    // A line's rate is the discounted share of the whole line. Four units with one of every two at
    // 50 %: two units at half price, so 25 %. An amount of 5 on two of three units at 10 is 10 out
    // of 30, or 33.333333 %. With first quantity 0, one of two units gets 40 %, so 20 %. An amount
    // of 30 on a price of 20, and a rate of 150, both stop at 100. Over three single lines, the
    // first two get the units.
    const Bant bantlar[] = {
        {"four units, twice every two", 2, 1, 50, 0, 1, 10, {4}, {"25|0"}},
        {"amount above the price makes the unit free", 1, 1, 0, 30, 0, 20, {1}, {"100|0"}},
        {"rate cut to a hundred", 1, 1, 150, 0, 0, 10, {1}, {"100|0"}},
        {"amount on two units of three", 1, 2, 0, 5, 0, 10, {3}, {"33.333333|0"}},
        // No first quantity with repetition: given once, never a division by zero.
        {"first quantity zero", 0, 1, 40, 0, 1, 10, {2}, {"20|0"}},
        {"units spread over lines", 3, 2, 30, 0, 0, 10, {1, 1, 1}, {"30|0", "30|0", "-|0"}},
    };
    int item = 9100;
    for (const Bant &c : bantlar) {
        SCOPED_TRACE(c.ad);
        // A new item for each case keeps the rules of earlier cases, which stay in the table, from
        // matching.
        ++item;
        Urun(item, QStringLiteral(""));
        Kural({{QStringLiteral("LINETYPE"), 2},
               {QStringLiteral("ITEMREF"), item},
               {QStringLiteral("FIRSTAMOUNT"), c.ilk},
               {QStringLiteral("LASTAMOUNT"), c.son},
               {QStringLiteral("DISCRATE"), c.oran},
               {QStringLiteral("DISCPRICE"), c.tutar},
               {QStringLiteral("PUANCALCTYPE"), c.hesap}});
        TSatisBelgesi &b = *YeniBelge();
        QList<int> satirlar;
        for (const double m : c.miktarlar)
            satirlar << Sat(b, item, m, c.fiyat);
        // Read after the last sale, because a later line can still change what an earlier one has.
        QStringList gercek;
        for (const int s : satirlar)
            gercek << Indirim(b, s);
        EXPECT_EQ(gercek, c.beklenen);
        EXPECT_TRUE(m_mesajlar.All().isEmpty());
    }
}

TEST_P(LinePromotions, TheUnitKindCountsItsUnitAndTheOtherOnlyRunsWithoutIt)
{
    Urun(9201, QStringLiteral(""));
    // Needs two units sold as KOLI, while the rule below has no unit and counts whatever was sold.
    Kural({{QStringLiteral("LINETYPE"), 2},
           {QStringLiteral("ITEMREF"), 9201},
           {QStringLiteral("UNITCODE"), QStringLiteral("KOLI")},
           {QStringLiteral("FIRSTAMOUNT"), 2.0},
           {QStringLiteral("LASTAMOUNT"), 1.0},
           {QStringLiteral("DISCRATE"), 20.0}});
    Kural({{QStringLiteral("LINETYPE"), 2},
           {QStringLiteral("ITEMREF"), 9201},
           {QStringLiteral("FIRSTAMOUNT"), 2.0},
           {QStringLiteral("LASTAMOUNT"), 1.0},
           {QStringLiteral("DISCRATE"), 10.0}});
    TSatisBelgesi &b = *YeniBelge();
    // One KOLI and one ADET: too few for the KOLI rule, but two units for the rule without a unit,
    // which starts at the first line and gives it 10 %.
    const int koli = Sat(b, 9201, 1, 60, QStringLiteral("KOLI"));
    const int adet = Sat(b, 9201, 1, 10);
    // Two units of any unit: the rule without a unit, from the first line.
    EXPECT_EQ(Indirim(b, koli), QStringLiteral("10|0"));
    EXPECT_EQ(Indirim(b, adet), QStringLiteral("-|0"));
    // A second case: the unit's own rule wins and the other kind does not run.
    Sat(b, 9201, 1, 60, QStringLiteral("KOLI"));
    // The second KOLI completes the unit's own rule. Its 20 replaces the 10 on the same line, and
    // the two are not added together.
    EXPECT_EQ(Indirim(b, koli), QStringLiteral("20|0"));
}

TEST_P(LinePromotions, ARuleWithNeitherRateNorAmountEndsTheRun)
{
    Urun(9301, QStringLiteral("R1"));
    // This rule fits one unit but has neither DISCRATE nor DISCPRICE. Quantity rules are examined
    // before shelf rules, so the run ends here and the shelf rule for R1 is not reached.
    Kural({{QStringLiteral("LINETYPE"), 2},
           {QStringLiteral("ITEMREF"), 9301},
           {QStringLiteral("FIRSTAMOUNT"), 1.0},
           {QStringLiteral("LASTAMOUNT"), 1.0}});
    Kural({{QStringLiteral("LINETYPE"), 4},
           {QStringLiteral("RYNCODE"), QStringLiteral("R1")},
           {QStringLiteral("DISCRATE"), 10.0}});
    TSatisBelgesi &b = *YeniBelge();
    const int s = Sat(b, 9301, 1);
    EXPECT_EQ(Indirim(b, s), QStringLiteral("-|0"));
    // Nothing was written for the discount that the 10 % shelf rule would otherwise have given.
    EXPECT_EQ(JournalDiscounts(), 0);
}

// Shelf and code-band rules, and which of them a line ends with.
struct KodBandi
{
    const char *ad;
    // A QVariant, so that one case can give the item a NULL shelf.
    QVariant reyon;      // the item's shelf code
    QString kuralReyonu; // the shelf rule's
    // Either a rate or an amount; the other is 0 and so plays no part.
    double reyonOrani, reyonTutari;
    bool uretici; // a producer band rule as well
    double fiyat;
    const char *beklenen;
};

TEST_P(LinePromotions, AShelfDiscountLetsTheCodeBandsFollow)
{
    // An amount is turned into a rate of the line: 2 on a price of 10 gives 20 %. An amount of 20
    // on that price gives nothing, unlike in the quantity bands, where the unit becomes free. A
    // NULL shelf on the item matches an empty shelf in the rule. When the producer band applies as
    // well, its 15 replaces the shelf's 10 and the line's type becomes 8. The codes with a quote
    // check that values survive the trip through SQL.
    const KodBandi durumlar[] = {
        {"shelf rate", QStringLiteral("R1"), QStringLiteral("R1"), 10, 0, false, 10, "10|0"},
        {"shelf amount", QStringLiteral("R1"), QStringLiteral("R1"), 0, 2, false, 10, "20|0"},
        {"amount above the line", QStringLiteral("R1"), QStringLiteral("R1"), 0, 20, false, 10,
         "-|0"},
        {"no shelf code meets the empty one", QVariant(), QStringLiteral(""), 7, 0, false, 10,
         "7|0"},
        {"another shelf", QStringLiteral("R2"), QStringLiteral("R1"), 10, 0, false, 10, "-|0"},
        {"a code band after the shelf", QStringLiteral("R1"), QStringLiteral("R1"), 10, 0, true, 10,
         "15|8"},
        {"a quote in the code", QStringLiteral("R'1"), QStringLiteral("R'1"), 12, 0, false, 10,
         "12|0"},
    };
    int item = 9400;
    for (const KodBandi &c : durumlar) {
        SCOPED_TRACE(c.ad);
        // Several cases share shelf R1, so the previous case's rules must go. Only the two kinds
        // inserted here are deleted, and the change is announced before the next sale.
        Store().Exec(QStringLiteral("DELETE FROM BV_PROMOTION WHERE LINETYPE IN (4, 8)"));
        PromosyonKurallariDegisti();
        // Every item carries the producer code, which has an effect only in the case that also
        // inserts a producer band.
        Urun(++item, c.reyon, QStringLiteral("URT'X"));
        Kural({{QStringLiteral("LINETYPE"), 4},
               {QStringLiteral("RYNCODE"), c.kuralReyonu},
               {QStringLiteral("DISCRATE"), c.reyonOrani},
               {QStringLiteral("DISCPRICE"), c.reyonTutari}});
        if (c.uretici)
            Kural({{QStringLiteral("LINETYPE"), 8},
                   {QStringLiteral("GROUPTYPE"), 8},
                   {QStringLiteral("GROUPVALUE"), QStringLiteral("URT'X")},
                   {QStringLiteral("FIRSTAMOUNT"), 1.0},
                   {QStringLiteral("LASTAMOUNT"), 5.0},
                   {QStringLiteral("DISCRATE"), 15.0}});
        TSatisBelgesi &b = *YeniBelge();
        const int s = Sat(b, item, 1, c.fiyat);
        // The number after the bar tells the source: 0 for a shelf discount, 8 for a code band.
        EXPECT_EQ(Indirim(b, s), QString::fromLatin1(c.beklenen));
        EXPECT_TRUE(m_mesajlar.All().isEmpty())
            << m_mesajlar.Texts().join(QLatin1Char('\n')).toStdString();
    }
}

TEST_P(LinePromotions, ACodeBandCountsAndDiscountsEveryItemOfTheCode)
{
    // Two items of one supplier, one of another, one excluded from promotions.
    Urun(9501, QStringLiteral(""), QStringLiteral(""), QStringLiteral("G1"), QStringLiteral("T1"));
    Urun(9502, QStringLiteral(""), QStringLiteral(""), QStringLiteral("G2"), QStringLiteral("T1"));
    Urun(9503, QStringLiteral(""), QStringLiteral(""), QStringLiteral("G1"), QStringLiteral("T2"));
    Urun(9504, QStringLiteral(""), QStringLiteral(""), QStringLiteral("G3"), QStringLiteral("T1"));
    // GROUPTYPE 10 selects by supplier, and the band reaches from three to four units of T1.
    Kural({{QStringLiteral("LINETYPE"), 8},
           {QStringLiteral("GROUPTYPE"), 10},
           {QStringLiteral("GROUPVALUE"), QStringLiteral("T1")},
           {QStringLiteral("FIRSTAMOUNT"), 3.0},
           {QStringLiteral("LASTAMOUNT"), 4.0},
           {QStringLiteral("DISCRATE"), 5.0}});
    TSatisBelgesi &b = *YeniBelge();
    const int a = Sat(b, 9501, 1);
    // Five units of the same supplier, but with promotion status 1. If they were counted, the
    // total would be six after the first two sales and the band would be missed.
    const int haric = Sat(b, 9504, 5, 10, QStringLiteral("ADET"), 1);
    const int c = Sat(b, 9503, 1);
    // One unit of T1 counts so far: the five are excluded and 9503 belongs to T2.
    EXPECT_EQ(Indirim(b, a), QStringLiteral("-|0"));
    const int d = Sat(b, 9502, 2); // three of supplier T1 counted
    // With 1 + 2 = 3 units the band is reached, and the rate goes to the lines of both items,
    // including the one sold earlier.
    EXPECT_EQ(Indirim(b, a), QStringLiteral("5|8"));
    EXPECT_EQ(Indirim(b, d), QStringLiteral("5|8"));
    EXPECT_EQ(Indirim(b, c), QStringLiteral("-|0"));
    EXPECT_EQ(Indirim(b, haric), QStringLiteral("-|0"));
    EXPECT_EQ(JournalDiscounts(), 2);
    // Past the band: five counted, the rule no longer fits, and the discounts
    // given stay until something replaces them.
    Sat(b, 9501, 2);
    // Now 1 + 2 + 2 = 5 units, beyond the upper limit of 4. A code band that stops fitting does
    // not clear its discounts, unlike the cheapest-item and cross promotions further down.
    EXPECT_EQ(Indirim(b, a), QStringLiteral("5|8"));
    EXPECT_EQ(JournalDiscounts(), 2);
}

// The totals after a run that discounts several lines are those of the lines
// as the run left them, though the run sums the receipt only once.
TEST_P(LinePromotions, TheTotalsFollowEveryDiscountOfTheRun)
{
    Urun(9511, QStringLiteral(""), QStringLiteral(""), QStringLiteral("G1"), QStringLiteral("T1"));
    Urun(9512, QStringLiteral(""), QStringLiteral(""), QStringLiteral("G2"), QStringLiteral("T1"));
    Kural({{QStringLiteral("LINETYPE"), 8},
           {QStringLiteral("GROUPTYPE"), 10},
           {QStringLiteral("GROUPVALUE"), QStringLiteral("T1")},
           {QStringLiteral("FIRSTAMOUNT"), 3.0},
           {QStringLiteral("LASTAMOUNT"), 4.0},
           {QStringLiteral("DISCRATE"), 5.0}});
    TSatisBelgesi &b = *YeniBelge();
    // Reads the single totals row by index, so the cursor of that table stays out of it.
    const auto toplam = [&b](const char *alan) {
        return b.dxMemTotals.ValueAt(0, b.dxMemTotals.FieldIndex(QString::fromLatin1(alan)))
            .toDouble();
    };
    const int a = Sat(b, 9511, 1);
    EXPECT_EQ(toplam("DISCTOTAL"), 0.0);
    // This one run puts a discount on the earlier line and on the entered one.
    const int d = Sat(b, 9512, 2); // both lines discounted by one run
    ASSERT_EQ(Indirim(b, a), QStringLiteral("5|8"));
    ASSERT_EQ(Indirim(b, d), QStringLiteral("5|8"));
    const double indirim = toplam("DISCTOTAL"), net = toplam("NETTOTAL");
    // 5 % of 10 plus 5 % of 20 is 1.5, which leaves 28.5 of 30.
    EXPECT_DOUBLE_EQ(indirim, 1.5);
    EXPECT_DOUBLE_EQ(net, 28.5);
    // Exact equality is meant: a fresh sum over the same lines has to repeat the run's own result
    // and not merely come close to it.
    b.GenelToplamHesapla();
    EXPECT_EQ(toplam("DISCTOTAL"), indirim);
    EXPECT_EQ(toplam("NETTOTAL"), net);
}

TEST_P(LinePromotions, TheCustomersGroupChoosesTheRule)
{
    // One customer in group A, and one whose group is empty but whose card is known.
    ASSERT_TRUE(
        Store().Exec(QStringLiteral("INSERT INTO BV_CUSTOMER (TYPE_, CARDNO, NAME_, GRPCODE) "
                                    "VALUES (1, 'K-A', 'A', 'A'), (1, 'K-0', 'B', '')")));
    Urun(9601, QStringLiteral("RG"));
    // The query order is LOGICALREF: every customer's rule first.
    Kural({{QStringLiteral("LINETYPE"), 4},
           {QStringLiteral("RYNCODE"), QStringLiteral("RG")},
           {QStringLiteral("DISCRATE"), 1.0}});
    // DISCTYPE 0 ties a rule to a customer group; this one keeps the default empty group code, and
    // the next names A.
    Kural({{QStringLiteral("LINETYPE"), 4},
           {QStringLiteral("RYNCODE"), QStringLiteral("RG")},
           {QStringLiteral("DISCRATE"), 2.0},
           {QStringLiteral("DISCTYPE"), 0}});
    Kural({{QStringLiteral("LINETYPE"), 4},
           {QStringLiteral("RYNCODE"), QStringLiteral("RG")},
           {QStringLiteral("DISCRATE"), 3.0},
           {QStringLiteral("DISCTYPE"), 0},
           {QStringLiteral("CUSTGRPCODE"), QStringLiteral("A")}});
    // Without a card only the rule for everyone applies: 1 %. K-A gets the rule of its group, 3 %.
    // K-0 has an empty group and gets 2 %, and a card that is not in the table is treated the same
    // way.
    const struct
    {
        const char *kart;
        const char *beklenen;
    } durumlar[] = {{"", "1|0"}, {"K-A", "3|0"}, {"K-0", "2|0"}, {"UNKNOWN", "2|0"}};
    for (const auto &c : durumlar) {
        SCOPED_TRACE(c.kart);
        auto &belge = YeniBelge();
        belge.kartNo = QString::fromLatin1(c.kart);
        TSatisBelgesi &b = *belge;
        // The card number is fetched when the engine asks for it, through a reference to the
        // receipt, so it can be changed after the hook is set.
        b.MusteriKartNo = [&belge] { return belge.kartNo; };
        EXPECT_EQ(Indirim(b, Sat(b, 9601, 1)), QString::fromLatin1(c.beklenen));
    }
}

TEST_P(LinePromotions, ValidityIsTheServersAndTheWeekdayTheTills)
{
    // The till's clock stands on a Thursday.
    const struct
    {
        const char *ad;
        // Offsets that are added to the server time read in SetUp; a minute on either side is
        // enough to fall inside or outside.
        int basla, bitir; // seconds from the server's now
        // One value for Thursday and one shared by the other six days. NULL leaves the day
        // unrestricted, 0 forbids it and 1 allows it, so the last two cases differ only in which
        // side the till's Thursday is on.
        QVariant persembe, digerleri;
        // Replaces the end offset by midnight at the start of today, which has already passed.
        // Such a rule is over; it does not last through the day.
        bool tarihSadece; // ENDDATE is today's date without a time
        bool verir;
    } durumlar[] = {
        {"in force", -60, 60, QVariant(), QVariant(), false, true},
        {"ended", -120, -60, QVariant(), QVariant(), false, false},
        {"not begun", 60, 120, QVariant(), QVariant(), false, false},
        {"ends at the start of today", -86400 * 2, 0, QVariant(), QVariant(), true, false},
        {"thursday forbidden", -60, 60, 0, 1, false, false},
        {"only thursday allowed", -60, 60, 1, 0, false, true},
    };
    int item = 9700;
    for (const auto &c : durumlar) {
        SCOPED_TRACE(c.ad);
        ++item;
        // Each case has a shelf code of its own, V9701 and so on, so only that case's rule can
        // match the item.
        Urun(item, QStringLiteral("V%1").arg(item));
        SqlParams alanlar{{QStringLiteral("LINETYPE"), 4},
                          {QStringLiteral("RYNCODE"), QStringLiteral("V%1").arg(item)},
                          {QStringLiteral("DISCRATE"), 10.0},
                          {QStringLiteral("BEGDATE"), m_simdi.addSecs(c.basla)},
                          {QStringLiteral("ENDDATE"), c.tarihSadece
                                                          ? QDateTime(m_simdi.date(), QTime(0, 0))
                                                          : m_simdi.addSecs(c.bitir)}};
        // The six days get the same value in a loop; Thursday is inserted separately because the
        // cases turn on it.
        for (const char *gun : {"MONDAY", "TUESDAY", "WEDNESDAY", "FRIDAY", "SATURDAY", "SUNDAY"})
            alanlar.insert(QString::fromLatin1(gun), c.digerleri);
        alanlar.insert(QStringLiteral("THURSDAY"), c.persembe);
        Kural(alanlar);
        TSatisBelgesi &b = *YeniBelge();
        EXPECT_EQ(Indirim(b, Sat(b, item, 1)),
                  c.verir ? QStringLiteral("10|0") : QStringLiteral("-|0"));
    }
}

TEST_P(LinePromotions, ReturnsOpenDocumentsAndOtherStylesGetNothing)
{
    Urun(9801, QStringLiteral("RX"));
    Kural({{QStringLiteral("LINETYPE"), 4},
           {QStringLiteral("RYNCODE"), QStringLiteral("RX")},
           {QStringLiteral("DISCRATE"), 10.0}});
    // Counts the calls of the choice dialog port, so the test can tell a skipped dialog from one
    // that offered nothing.
    int secim = 0;
    PromosyonPortlari().CokluPromosyonUygula.Fill([&secim] { ++secim; });
    // These document types get no line promotions, although the rule fits the item sold.
    for (const int tip : {2, 3, 6, 7}) {
        TSatisBelgesi &b = *YeniBelge();
        b.FBelgeTipi = quint8(tip);
        EXPECT_EQ(Indirim(b, Sat(b, 9801, 1)), QStringLiteral("-|0")) << tip;
    }
    TSatisBelgesi &acik = *YeniBelge();
    // A document in this state is left alone too, whatever its type.
    acik.FBelgeDurumu = bdAcik;
    EXPECT_EQ(Indirim(acik, Sat(acik, 9801, 1)), QStringLiteral("-|0"));

    // The choice dialog in place of the engine, on entries only.
    Session().PROMOTIONSTYLE = 1;
    TSatisBelgesi &b = *YeniBelge();
    const int s = Sat(b, 9801, 1);
    // In style 1 the entry called the port once and the engine gave nothing itself, so the fitting
    // 10 % rule has no effect on the line.
    EXPECT_EQ(secim, 1);
    // A cancel does not open the choice; the counter stays at 1.
    SatiraPromosyonUygula(b, gtIptal);
    EXPECT_EQ(secim, 1);
    EXPECT_EQ(Indirim(b, s), QStringLiteral("-|0"));
    // Style 2 neither runs the engine nor calls the port.
    Session().PROMOTIONSTYLE = 2;
    Sat(b, 9801, 1);
    EXPECT_EQ(secim, 1);
    EXPECT_EQ(Indirim(b, s), QStringLiteral("-|0"));
    EXPECT_EQ(JournalDiscounts(), 0);
}

TEST_P(LinePromotions, APackageAppliedBetweenTwoLinesCountsFromTheNextLine)
{
    Urun(9901, QStringLiteral("RP"));
    TSatisBelgesi &b = *YeniBelge();
    const int ilk = Sat(b, 9901, 1);
    EXPECT_EQ(Indirim(b, ilk), QStringLiteral("-|0"));
    // The rule is put into the package table with a reference of its own, so it can be recognised
    // after the transfer.
    Kural({{QStringLiteral("LOGICALREF"), 501},
           {QStringLiteral("LINETYPE"), 4},
           {QStringLiteral("RYNCODE"), QStringLiteral("RP")},
           {QStringLiteral("DISCRATE"), 8.0}},
          QStringLiteral("BV_TMPPROMOTION"));
    QString hata;
    // Moves the waiting rules of TYPE_ 1 into BV_PROMOTION. Afterwards 501 is the only rule of
    // that type there.
    ASSERT_TRUE(PromosyonPaketiniUygula(Store(), 1, hata)) << hata.toStdString();
    EXPECT_EQ(Rows(QStringLiteral("SELECT LOGICALREF, RYNCODE FROM BV_PROMOTION WHERE TYPE_ = 1")),
              QStringList{QStringLiteral("501|RP")});
    // The receipt was already open when the package came, and its next line uses the new rule
    // without an explicit announcement by the test.
    const int ikinci = Sat(b, 9901, 1);
    EXPECT_EQ(Indirim(b, ikinci), QStringLiteral("8|0"));
    // The points rules of the demo stay when only promotion rules come.
    EXPECT_GT(Count(QStringLiteral("BV_PROMOTION"), QStringLiteral("TYPE_ = 0")), 0);
}

TEST_P(LinePromotions, AFailedReadEndsTheRunWithItsMessage)
{
    Urun(9951, QStringLiteral("RF"));
    TSatisBelgesi &b = *YeniBelge();
    ASSERT_TRUE(Store().Exec(QStringLiteral("DROP TABLE BV_PROMOTION")));
    // Announcing a change forces the rules to be read again, and that read now fails because the
    // table is gone.
    PromosyonKurallariDegisti();
    const int s = Sat(b, 9951, 1);
    // One message for the whole run; the engine stops at the failed read and does not report again
    // for each kind of rule.
    ASSERT_EQ(m_mesajlar.All().size(), 1);
    EXPECT_EQ(m_mesajlar.All().first().kind, QStringLiteral("warning"));
    EXPECT_TRUE(m_mesajlar.All().first().text.startsWith(QStringLiteral("Hata :")));
    // The sale itself went through and the sold line is still current, so the cashier can go on.
    EXPECT_EQ(b.dxMemSatis.RecId(), s);
}

TEST_P(LinePromotions, AFailedJournalWriteTakesTheRunBack)
{
    Urun(9961, QStringLiteral(""), QStringLiteral("UF"));
    // A producer band from two units on: the second sale would discount both lines.
    Kural({{QStringLiteral("LINETYPE"), 8},
           {QStringLiteral("GROUPTYPE"), 8},
           {QStringLiteral("GROUPVALUE"), QStringLiteral("UF")},
           {QStringLiteral("FIRSTAMOUNT"), 2.0},
           {QStringLiteral("LASTAMOUNT"), 9.0},
           {QStringLiteral("DISCRATE"), 5.0}});
    TSatisBelgesi &b = *YeniBelge();
    const int a = Sat(b, 9961, 1);
    // From here on the journal refuses discount rows, so the run that follows has its discounts
    // decided but cannot store them.
    SatirTipiniReddet(stSatirIndirimi);
    const int c = Sat(b, 9961, 1);
    // The discounts are gone from memory as well. Memory and journal have to agree, so a run that
    // cannot be written is undone as a whole.
    EXPECT_EQ(Indirim(b, a), QStringLiteral("-|0"));
    EXPECT_EQ(Indirim(b, c), QStringLiteral("-|0"));
    EXPECT_EQ(JournalDiscounts(), 0);
    // Taking the run back does not touch the sold lines, and both are still in the journal.
    EXPECT_EQ(Count(QStringLiteral("BV_TMPSTLINE"), QStringLiteral("LINETYPE = 0")), 2);
}

TEST_P(LinePromotions, TheChoiceListOffersTheRulesOfTheLineAndItsCustomer)
{
    ASSERT_TRUE(
        Store().Exec(QStringLiteral("INSERT INTO BV_CUSTOMER (TYPE_, CARDNO, NAME_, GRPCODE) "
                                    "VALUES (1, 'K-A', 'A', 'A')")));
    // The shelf is NULL, which the two rules with an empty shelf code below are expected to match.
    Urun(9971, QVariant());
    Kural({{QStringLiteral("LINETYPE"), 2},
           {QStringLiteral("ITEMREF"), 9971},
           {QStringLiteral("FIRSTAMOUNT"), 1.0},
           {QStringLiteral("LASTAMOUNT"), 4.0},
           {QStringLiteral("DISCPRICE"), 2.5},
           {QStringLiteral("DESCRIPTION_"), QStringLiteral("bant")}});
    Kural({{QStringLiteral("LINETYPE"), 4},
           {QStringLiteral("RYNCODE"), QStringLiteral("")},
           {QStringLiteral("DISCRATE"), 4.0},
           {QStringLiteral("DISCTYPE"), 0},
           {QStringLiteral("DESCRIPTION_"), QStringLiteral("bos grup")}});
    Kural({{QStringLiteral("LINETYPE"), 4},
           {QStringLiteral("RYNCODE"), QStringLiteral("")},
           {QStringLiteral("DISCRATE"), 6.0},
           {QStringLiteral("DISCTYPE"), 0},
           {QStringLiteral("CUSTGRPCODE"), QStringLiteral("A")},
           {QStringLiteral("DESCRIPTION_"), QStringLiteral("grup A")}});
    // With style 1 and an empty port, a sale adds its line without discount or dialog. The list
    // functions are then called directly.
    Session().PROMOTIONSTYLE = 1;
    auto &belge = YeniBelge();
    TSatisBelgesi &b = *belge;
    b.MusteriKartNo = [&belge] { return belge.kartNo; };
    MemTable liste;
    PromosyonListesiniKur(liste);
    // Returns the offered rules as number and description. The number is the position in the list,
    // not the rule's reference: the rule inserted third appears as 1.
    const auto listele = [&] {
        QString hata;
        EXPECT_TRUE(PromosyonSorgula(b, liste, hata)) << hata.toStdString();
        QStringList satirlar;
        for (int row = 0; row < liste.RecordCount(); ++row)
            satirlar << QStringLiteral("%1:%2")
                            .arg(liste.ValueAt(row, liste.FieldIndex(QStringLiteral("LOGICALREF")))
                                     .toInt())
                            .arg(
                                liste.ValueAt(row, liste.FieldIndex(QStringLiteral("DESCRIPTION_")))
                                    .toString());
        return satirlar;
    };
    Sat(b, 9971, 3);
    Sat(b, 9971, 2);
    // 3 + 2 = 5 units miss the band of 1 to 4. Both shelf rules are tied to a customer group, and
    // without a card they are not offered.
    EXPECT_EQ(listele(), QStringList{}); // 5 is outside 1..4; no card: no group rows
    belge.kartNo = QStringLiteral("K-A");
    // The card adds the rule of group A and the one with an empty group, the customer's own group
    // first. The choice is left to the cashier, so both are shown.
    EXPECT_EQ(listele(), (QStringList{QStringLiteral("1:grup A"), QStringLiteral("2:bos grup")}));

    // Four units in all: the band is offered, and its amount goes to every line
    // of the item, by its quantity.
    auto &ikinci = YeniBelge();
    ikinci.kartNo = QStringLiteral("K-A");
    TSatisBelgesi &c = *ikinci;
    c.MusteriKartNo = [&ikinci] { return ikinci.kartNo; };
    const int uc = Sat(c, 9971, 3);
    const int bir = Sat(c, 9971, 1);
    QString hata;
    ASSERT_TRUE(PromosyonSorgula(c, liste, hata)) << hata.toStdString();
    // The two shelf rows and the band, which now fits with 3 + 1 = 4 units and stands last.
    ASSERT_EQ(liste.RecordCount(), 3);
    liste.Last();
    EXPECT_EQ(liste.FieldByName(QStringLiteral("DESCRIPTION_")).AsString(), QStringLiteral("bant"));
    EXPECT_TRUE(SeciliPromosyonuUygula(c, liste));
    // The amount counts per unit: 2.5 times 3 is 7.5 on the first line, and 2.5 times 1 on the
    // second.
    EXPECT_EQ(Rows(QStringLiteral("SELECT RELATEDLNNR, TOTAL FROM BV_TMPSTLINE WHERE LINETYPE = 2 "
                                  "ORDER BY RELATEDLNNR")),
              (QStringList{QStringLiteral("%1|7.5").arg(uc), QStringLiteral("%1|2.5").arg(bir)}));
    // Applying to several lines leaves the line that was current before still current, which the
    // next choice relies on.
    EXPECT_EQ(c.dxMemSatis.RecId(), bir);
    // A shelf row goes to the current line only.
    liste.First();
    EXPECT_TRUE(SeciliPromosyonuUygula(c, liste));
    // The 6 % replaces the band's discount on the current line. The other line keeps 7.5 of 30,
    // which is 25 %.
    EXPECT_EQ(Indirim(c, bir), QStringLiteral("6|0"));
    EXPECT_EQ(Indirim(c, uc), QStringLiteral("25|0"));
}

TEST_P(LinePromotions, TheActivationListOffersPricesNotYetEnded)
{
    QString hata;
    // Start and end are given in days from the server's present time, so the cases do not grow
    // old.
    const auto ekle = [&](int ref, int tip, double fiyat, int basla, int bitir) {
        ASSERT_TRUE(Store().Exec(
            QStringLiteral("INSERT INTO BV_ACTITEMS (TYPE_, ACTIVATIONREF, ITEMREF, VARIANTREF, "
                           "PRICE, STARTDATE, ENDDATE, DESCRIPTION) VALUES (:T, :A, 9981, 0, :P, "
                           ":S, :E, 'akt')"),
            {{QStringLiteral("T"), tip},
             {QStringLiteral("A"), ref},
             {QStringLiteral("P"), fiyat},
             {QStringLiteral("S"), m_simdi.addDays(basla)},
             {QStringLiteral("E"), m_simdi.addDays(bitir)}},
            &hata))
            << hata.toStdString();
    };
    // One price is over, one is running and one begins next week. Only the one that is over is
    // left out, so a price may be offered before its start.
    ekle(1, 1, 7.5, -10, -1); // ended
    ekle(2, 1, 8.5, -3, 5);
    ekle(3, 0, 9.5, 7, 14); // next week
    MemTable liste;
    AktivasyonListesiniKur(liste);
    ASSERT_TRUE(AktivasyonSorgula(&Store(), 9981, 0, liste, hata)) << hata.toStdString();
    QStringList satirlar;
    for (int row = 0; row < liste.RecordCount(); ++row)
        satirlar
            << liste.ValueAt(row, liste.FieldIndex(QStringLiteral("ACTIVATIONREF"))).toString();
    EXPECT_EQ(satirlar, (QStringList{QStringLiteral("3"), QStringLiteral("2")}));

    // The dialog: the chosen row's price and reference; "Vazgeç" none.
    int ref = -1;
    // The answer is arranged before the call that opens the dialog, because a modal dialog does
    // not return to the caller until it is closed.
    AnswerModal([](QWidget *d) {
        auto *f = qobject_cast<TformActivationList *>(d);
        ASSERT_NE(f, nullptr);
        // The last row is activation 2, so the call below should return 8.5 and put 2 into the
        // reference.
        f->dxMemPromosyon.Last();
        Tap(d, "lblButtons_AktivasyonUygula");
    });
    EXPECT_DOUBLE_EQ(TformActivationList::fnAktivasyonFiyatGetir(9981, 0, ref), 8.5);
    EXPECT_EQ(ref, 2);
    ref = -1;
    AnswerModal([](QWidget *d) { Tap(d, "lblButtons_Vazgec"); });
    // Cancelling returns 0 and leaves the reference as the caller set it.
    EXPECT_DOUBLE_EQ(TformActivationList::fnAktivasyonFiyatGetir(9981, 0, ref), 0);
    EXPECT_EQ(ref, -1);
    // No row: no dialog at all.
    EXPECT_DOUBLE_EQ(TformActivationList::fnAktivasyonFiyatGetir(9982, 0, ref), 0);
}

TEST_P(LinePromotions, ThePromotionListIsShownOnlyWithRowsAndApplies)
{
    Urun(9991, QStringLiteral("RL"));
    Kural({{QStringLiteral("LINETYPE"), 4},
           {QStringLiteral("RYNCODE"), QStringLiteral("RL")},
           {QStringLiteral("DISCRATE"), 9.0}});
    Session().PROMOTIONSTYLE = 1;
    // Here the port gets the real dialog function, so the sale itself opens the list.
    PromosyonPortlari().CokluPromosyonUygula.Fill(&TformPromotionList::CokluPromosyonUygula);
    TSatisBelgesi &b = *YeniBelge();
    // The port passes no document, so the open receipt is registered beforehand for the dialog to
    // work on, and it is removed again at the end while it still exists.
    AcikSatisBelgesiniKaydet(&b);
    bool gosterildi = false;
    AnswerModal([&gosterildi](QWidget *d) {
        gosterildi = true;
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Promosyon Listesi"));
        // The Return key takes the current row, the only one offered, as a cashier would at the
        // keyboard.
        QTest::keyClick(d, Qt::Key_Return);
    });
    const int s = Sat(b, 9991, 1);
    EXPECT_TRUE(gosterildi);
    EXPECT_EQ(Indirim(b, s), QStringLiteral("9|0"));
    // An item without rows: no dialog.
    Urun(9992, QStringLiteral("RNONE"));
    gosterildi = false;
    Sat(b, 9992, 1);
    // Pending events are processed so that a dialog opened with a delay would still be noticed by
    // the flag.
    QCoreApplication::processEvents();
    EXPECT_FALSE(gosterildi);
    AcikSatisBelgesiKaydiniSil(&b);
}

TEST_P(LinePromotions, TheSpecialCodeIsTheItemsFirstAndACancelRunsTheKindsAgain)
{
    // The helper stores OZ-A with variant 0; the insert below adds OZ-B for variant 1 of the same
    // item.
    Urun(9985, QStringLiteral(""), QStringLiteral(""), QStringLiteral(""), QStringLiteral(""),
         QStringLiteral("OZ-A"));
    ASSERT_TRUE(
        Store().Exec(QStringLiteral("INSERT INTO BV_ITMSPECODES (ITEMREF, VARIANTREF, CODE) "
                                    "VALUES (9985, 1, 'OZ-B')")));
    // A rule for each of the two codes with different rates, so the result tells which code was
    // used. The fourth character picks the rate: A gives 4, B gives 9.
    for (const char *kod : {"OZ-A", "OZ-B"})
        Kural({{QStringLiteral("LINETYPE"), 8},
               {QStringLiteral("GROUPTYPE"), 3},
               {QStringLiteral("GROUPVALUE"), QString::fromLatin1(kod)},
               {QStringLiteral("FIRSTAMOUNT"), 2.0},
               {QStringLiteral("LASTAMOUNT"), 3.0},
               {QStringLiteral("DISCRATE"), kod[3] == 'A' ? 4.0 : 9.0}});
    TSatisBelgesi &b = *YeniBelge();
    const int a = Sat(b, 9985, 1);
    const int c = Sat(b, 9985, 1);
    // 4 % on both lines means the item was taken by OZ-A. OZ-B would have left 9.
    EXPECT_EQ(Indirim(b, a), QStringLiteral("4|8"));
    EXPECT_EQ(Indirim(b, c), QStringLiteral("4|8"));
    // The same entry again leaves the identical discounts as they are.
    const int before = Store().StatementCount();
    b.dxMemSatis.GotoRecId(c);
    SatiraPromosyonUygula(b, gtSatis);
    EXPECT_EQ(Store().StatementCount(), before);
    EXPECT_EQ(JournalDiscounts(), 2);
    // A cancel line: the kinds run from it, the cancelled line is not counted.
    const int iptal = Malzeme(b, 9985, QStringLiteral("8699985"), 10, 1, 20);
    MemTable &t = b.dxMemSatis;
    t.GotoRecId(iptal);
    t.Edit();
    // The cancel is assembled by hand: a new line is turned into a cancel line, and the cancelled
    // line's quantity is set to 0.
    t.FieldByName(QStringLiteral("LINETYPE")).SetValue(int(stIptal));
    ASSERT_TRUE(t.Post());
    t.GotoRecId(c);
    t.Edit();
    t.FieldByName(QStringLiteral("NETAMOUNT")).SetValue(0.0);
    ASSERT_TRUE(t.Post());
    // The cancel line has to be current when the engine starts, just as a sold line is after an
    // entry.
    t.GotoRecId(iptal);
    SatiraPromosyonUygula(b, gtIptal);
    EXPECT_EQ(t.RecId(), iptal);
    // One unit is left, below the band's minimum of 2. As with other code bands, the discount
    // remains because no rule replaces it.
    EXPECT_EQ(Indirim(b, a), QStringLiteral("4|8")); // stays until replaced
    EXPECT_TRUE(m_mesajlar.All().isEmpty())
        << m_mesajlar.Texts().join(QLatin1Char('\n')).toStdString();
}

namespace {

// The item entry of a screen whose line promotions run after each line.
struct Kasa
{
    explicit Kasa(TSatisBelgesi &b)
        : belge(b)
    {
        // The user group has to be published before rights and obligations are loaded, since the
        // entry depends on them.
        Session().AuthGroup = QStringLiteral("Z");
        PublishSession();
        YetkileriYukle();
        ZorunluluklariYukle();
        // The callback keeps a pointer to this object, so a Kasa must stay where it was created as
        // long as its screen is in use.
        ekran.SatiraPromosyonUygula = [this](TGirisTipi g) { SatiraPromosyonUygula(belge, g); };
    }
    // Returns the entry function's own verdict, which is false when the item line could not be
    // stored.
    bool Tara(const QString &barkod) { return MalzemeSatiraEkle(belge, ekran, barkod, 0, 13, 1); }

    // Held by reference; the receipt belongs to the fixture.
    TSatisBelgesi &belge;
    TSatirEklemeEkrani ekran;
};

// The lines of memory and of the journal, in line order, as "LINENR|type|related|total|disctype".
QStringList BellektekiSatirlar(TSatisBelgesi &b)
{
    // Makes memory comparable with a query on the journal by giving both the same text form, with
    // the record id in the place of LINENR.
    MemTable &t = b.dxMemSatis;
    QStringList satirlar;
    for (int row = 0; row < t.RecordCount(); ++row) {
        const auto v = [&](const char *f) {
            return t.ValueAt(row, t.FieldIndex(QLatin1String(f)));
        };
        // Only discount rows have a meaningful link to another line. The rest get a dash, to match
        // the journal query, which leaves that column NULL for them.
        const bool bagli = v("LINETYPE").toInt() == stSatirIndirimi ||
                           v("LINETYPE").toInt() == stPromosyonSatirIndirimi;
        satirlar << QStringLiteral("%1|%2|%3|%4|%5")
                        .arg(t.RecIdAt(row))
                        .arg(v("LINETYPE").toInt())
                        .arg(bagli ? v("RELATEDLINENR").toString() : QStringLiteral("-"))
                        .arg(std::abs(RoundAmount(-2, v("TOTAL").toDouble())))
                        .arg(v("DISCTYPE").toInt());
    }
    // In memory a discount row stands behind its item, not in id order, while the journal is read
    // by LINENR. The ids are compared as numbers, because as text 10 would come before 2.
    std::sort(satirlar.begin(), satirlar.end(), [](const QString &a, const QString &b) {
        return a.section(QLatin1Char('|'), 0, 0).toInt() <
               b.section(QLatin1Char('|'), 0, 0).toInt();
    });
    return satirlar;
}

} // namespace

TEST_P(LinePromotions, AScanGoesToTheJournalWithWhatItsPromotionsGiveInOneCommit)
{
    // Of every two breads one at half price.
    Kural({{QStringLiteral("LINETYPE"), 2},
           {QStringLiteral("ITEMREF"), 1001},
           {QStringLiteral("FIRSTAMOUNT"), 2.0},
           {QStringLiteral("LASTAMOUNT"), 1.0},
           {QStringLiteral("PUANCALCTYPE"), 1},
           {QStringLiteral("DISCRATE"), 50.0}});
    // The receipt is held as a Belge because the reload below needs its journal object.
    Belge &belge = YeniBelge();
    TSatisBelgesi &b = *belge;
    Kasa kasa(b);
    const QString ekmek = QStringLiteral("8691234010013");
    // Reads the journal in the form of BellektekiSatirlar. The total is parsed and rounded again,
    // since the database engines may write the same number differently.
    const auto gunluk = [this] {
        QStringList satirlar = Rows(QStringLiteral(
            "SELECT LINENR, LINETYPE, CASE WHEN LINETYPE IN (2, 16) THEN RELATEDLNNR END, TOTAL, "
            "DISCTYPE FROM BV_TMPSTLINE ORDER BY LINENR"));
        for (QString &s : satirlar) {
            QStringList c = s.split(QLatin1Char('|'));
            c[3] = QString::number(RoundAmount(-2, c[3].toDouble()));
            s = c.join(QLatin1Char('|'));
        }
        return satirlar;
    };
    ASSERT_TRUE(kasa.Tara(ekmek));
    // A scan whose run gives a discount writes the line, the discount rows and
    // the changes of earlier lines in one transaction; one whose run gives
    // nothing writes its line alone.
    std::map<int, int> deyimler;
    // With one of every two at half price, the second and fourth scans bring a new discount and
    // the third does not. Line and discounts then share one transaction, hence one commit; the
    // third scan writes a single statement and needs none.
    for (const auto &[n, commits] : {std::pair{2, 1}, {3, 0}, {4, 1}}) {
        const int once = Store().CommitCount();
        const int deyim = Store().StatementCount();
        ASSERT_TRUE(kasa.Tara(ekmek)) << n;
        deyimler[n] = Store().StatementCount() - deyim;
        EXPECT_EQ(Store().CommitCount() - once, commits) << n;
        // Compared after each scan and not just at the end, so a step that leaves memory and
        // journal apart is caught where it happens.
        EXPECT_EQ(gunluk(), BellektekiSatirlar(b)) << n;
    }
    // The discount row goes in the line's own insert: beyond a plain scan only
    // the update of the line it discounts and the commit (and on PostgreSQL the
    // plan setting that goes with the change's writes).
    const int planAyari = Store().GetBackend() == Backend::PostgreSQL ? 1 : 0;
    EXPECT_EQ(deyimler[4], deyimler[3] + 2 + planAyari);
    EXPECT_EQ(JournalDiscounts(), 2);
    EXPECT_TRUE(m_mesajlar.All().isEmpty())
        << m_mesajlar.Texts().join(QLatin1Char('\n')).toStdString();

    // The reload rebuilds the same receipt from those rows.
    Belge &yeniden = YeniBelge();
    // A second receipt is filled from the journal alone, as after a restart of the till.
    ASSERT_TRUE(yeniden.gunluk->BekleyenSatisiYukle());
    // The number of rows and then the net total are compared, because these have to survive a
    // reload.
    EXPECT_EQ(BellektekiSatirlar(*yeniden).size(), BellektekiSatirlar(b).size());
    yeniden->GenelToplamHesapla();
    b.GenelToplamHesapla();
    const auto net = [](TSatisBelgesi &x) {
        return x.dxMemTotals.ValueAt(0, x.dxMemTotals.FieldIndex(QStringLiteral("NETTOTAL")))
            .toDouble();
    };
    EXPECT_DOUBLE_EQ(net(*yeniden), net(b));
}

TEST_P(LinePromotions, AJournalRefusingTheDiscountKeepsTheLineAndRefusingTheLineKeepsNeither)
{
    Kural({{QStringLiteral("LINETYPE"), 2},
           {QStringLiteral("ITEMREF"), 1001},
           {QStringLiteral("FIRSTAMOUNT"), 2.0},
           {QStringLiteral("LASTAMOUNT"), 1.0},
           {QStringLiteral("DISCRATE"), 50.0}});
    Belge &belge = YeniBelge();
    TSatisBelgesi &b = *belge;
    Kasa kasa(b);
    const QString ekmek = QStringLiteral("8691234010013");
    // Line number and type are enough here, as the question is which rows exist and not what they
    // amount to.
    const auto gunluk = [this] {
        return Rows(QStringLiteral("SELECT LINENR, LINETYPE FROM BV_TMPSTLINE ORDER BY LINENR"));
    };
    const auto bellek = [&b] {
        QStringList satirlar;
        for (const QString &s : BellektekiSatirlar(b))
            satirlar << s.section(QLatin1Char('|'), 0, 1);
        return satirlar;
    };
    ASSERT_TRUE(kasa.Tara(ekmek));
    // Refusing discount rows makes the combined write of line and discount fail, so the item line
    // has to be stored again without its discount.
    SatirTipiniReddet(stSatirIndirimi);
    // The scan still counts as successful: the customer's item is on the receipt, at full price,
    // and one message tells why.
    EXPECT_TRUE(kasa.Tara(ekmek));
    EXPECT_EQ(b.dxMemSatis.RecordCount(), 2);
    EXPECT_EQ(JournalDiscounts(), 0);
    EXPECT_EQ(gunluk(), bellek());
    ASSERT_EQ(m_mesajlar.All().size(), 1);
    EXPECT_TRUE(m_mesajlar.All().last().text.startsWith(QStringLiteral("Hata :")));

    // Now item lines are refused as well, so the third scan cannot be stored in any form.
    SatirTipiniReddet(stSatis);
    EXPECT_FALSE(kasa.Tara(ekmek));
    // The refused line is removed from memory too, so the receipt does not show an item that the
    // journal does not know.
    EXPECT_EQ(b.dxMemSatis.RecordCount(), 2);
    EXPECT_EQ(gunluk(), bellek());
    EXPECT_GE(m_mesajlar.All().size(), 2u);
    // Two breads at full price. A total with a third line or with a leftover discount would
    // differ.
    EXPECT_DOUBLE_EQ(
        b.dxMemTotals.ValueAt(0, b.dxMemTotals.FieldIndex(QStringLiteral("NETTOTAL"))).toDouble(),
        30.0);
}

// Declared here because Verilenler uses it before its definition at the end. Free functions cannot
// call the fixture's own Indirim, which is protected.
static QString LinePromotions_Indirim(TSatisBelgesi &b, int kalem);

// An item line with codes copied onto it, then the engine as the item entry runs it.
static int SatKodlu(TSatisBelgesi &b, int item, double miktar, double fiyat,
                    const QList<QPair<const char *, QString>> &kodlar)
{
    // Differs from Sat in that codes are written onto the line itself. The cross promotion is
    // tested this way: the bought items have no supplier on their card, only on the line.
    const int recId = Malzeme(b, item, QStringLiteral("869%1").arg(item), fiyat, miktar, 20);
    MemTable &t = b.dxMemSatis;
    t.GotoRecId(recId);
    t.Edit();
    for (const auto &k : kodlar)
        t.FieldByName(QString::fromLatin1(k.first)).SetValue(k.second);
    // The codes have to be posted before the engine runs, and the totals and the cursor are then
    // prepared as in Sat.
    t.Post();
    b.GenelToplamHesapla();
    t.GotoRecId(recId);
    SatiraPromosyonUygula(b, gtSatis);
    return recId;
}

// The use marks of a line: "iPromosyonUygulandi|iPromosyonTipi".
static QString Isaret(TSatisBelgesi &b, int recId)
{
    // 1|121 means the line was used by a promotion of kind 121, and 0|0 that it is free. A line
    // can be used without carrying a discount itself. The cursor moves to the line.
    MemTable &t = b.dxMemSatis;
    t.GotoRecId(recId);
    return QStringLiteral("%1|%2")
        .arg(t.FieldByName(QStringLiteral("iPromosyonUygulandi")).AsInteger())
        .arg(t.FieldByName(QStringLiteral("iPromosyonTipi")).AsInteger());
}

// The cancel of a line as the sale screen leaves it for the engine: the line's
// quantity 0 and a cancel line current.
static void Iptal(TSatisBelgesi &b, int recId, int item)
{
    // The cancelled line goes to 0 before the cancel line is added, so the totals and the engine
    // see the quantity that is left.
    MemTable &t = b.dxMemSatis;
    t.GotoRecId(recId);
    t.Edit();
    t.FieldByName(QStringLiteral("NETAMOUNT")).SetValue(0.0);
    t.Post();
    const int iptal = Malzeme(b, item, QStringLiteral("869%1").arg(item), 1, 1, 20);
    t.GotoRecId(iptal);
    t.Edit();
    t.FieldByName(QStringLiteral("LINETYPE")).SetValue(int(stIptal));
    // The cancel line's own quantity is 0 as well; otherwise it could be counted as a unit.
    t.FieldByName(QStringLiteral("NETAMOUNT")).SetValue(0.0);
    t.Post();
    b.GenelToplamHesapla();
    t.GotoRecId(iptal);
    // Runs with the cancel line current and the cancel entry type, which makes the engine judge
    // the receipt again.
    SatiraPromosyonUygula(b, gtIptal);
}

TEST_P(LinePromotions, TheCheapestItemOfAShelfGroupIsFreeUntilALineIsCancelled)
{
    Urun(9501, QStringLiteral("S1"));
    Urun(9502, QStringLiteral("S1"));
    Urun(9503, QStringLiteral("S1"));
    // Of every three units from shelf S1 the cheapest one is free: TAKENITEMAMOUNT is the size of
    // the group and GIVEITEMAMOUNT the number given out of it.
    Kural({{QStringLiteral("LINETYPE"), 6},
           {QStringLiteral("GROUPTYPE"), 1},
           {QStringLiteral("GROUPVALUE"), QStringLiteral("S1")},
           {QStringLiteral("TAKENITEMAMOUNT"), 3.0},
           {QStringLiteral("GIVEITEMAMOUNT"), 1.0},
           {QStringLiteral("PUANCALCTYPE"), 1},
           {QStringLiteral("DISCRATE"), 100.0}});
    TSatisBelgesi &b = *YeniBelge();
    const int dokuz = Sat(b, 9503, 1, 9);
    // Two units are not yet a group of three.
    const int bes = Sat(b, 9501, 1, 5);
    EXPECT_EQ(Indirim(b, bes), QStringLiteral("-|0"));
    const int yedi = Sat(b, 9502, 1, 7);
    // The third unit completes the group of 9, 5 and 7, and the 5 becomes free although it was
    // neither the first nor the last line sold. The type after the bar is the kind of the rule.
    EXPECT_EQ(Indirim(b, bes), QStringLiteral("100|6"));
    EXPECT_EQ(Indirim(b, yedi), QStringLiteral("-|0"));
    EXPECT_EQ(Indirim(b, dokuz), QStringLiteral("-|0"));
    // This kind writes its discounts as line type 16 and not as the 2 used by the quantity bands.
    EXPECT_EQ(Count(QStringLiteral("BV_TMPSTLINE"), QStringLiteral("LINETYPE = 16")), 1);
    // The same entry again gives the same result, once.
    b.dxMemSatis.GotoRecId(yedi);
    // Running again must not add a second discount row for the same unit.
    SatiraPromosyonUygula(b, gtSatis);
    EXPECT_EQ(Indirim(b, bes), QStringLiteral("100|6"));
    EXPECT_EQ(Count(QStringLiteral("BV_TMPSTLINE"), QStringLiteral("LINETYPE = 16")), 1);
    Iptal(b, yedi, 9502);
    // Two units remain and the group is broken, so the discount is withdrawn from memory and from
    // the journal. A code band would have left it in place.
    EXPECT_EQ(Indirim(b, bes), QStringLiteral("-|0"));
    EXPECT_EQ(Count(QStringLiteral("BV_TMPSTLINE"), QStringLiteral("LINETYPE = 16")), 0);
    EXPECT_TRUE(m_mesajlar.All().isEmpty())
        << m_mesajlar.Texts().join(QLatin1Char('\n')).toStdString();
}

TEST_P(LinePromotions, CheapestItemRulesByCase)
{
    struct Durum
    {
        const char *ad;
        int grupTipi;
        // Units given per group of three; together with a rate of 100 it decides how much of a
        // line is free.
        int verilen;
        int hesap;
        QList<double> miktarlar, fiyatlar;
        QStringList beklenen;
    };
    // Two free units on a line of three make 200 out of 300, or 66.666667 %. With the same item on
    // two lines the later line is discounted, so the second of the two at 5 is free. The half unit
    // at price 1 is not counted, which leaves two units and no group. With calculation type 3
    // nothing is given although three units are sold.
    const Durum durumlar[] = {
        {"two of three units on one line", 0, 2, 1, {3}, {5}, {"66.666667|6"}},
        {"the latest line of the cheapest item first",
         0,
         1,
         1,
         {1, 1, 1},
         {5, 5, 8},
         {"-|0", "100|6", "-|0"}},
        {"a weighed line under one unit is not counted",
         0,
         1,
         1,
         {0.5, 1, 1},
         {1, 6, 8},
         {"-|0", "-|0", "-|0"}},
        {"rate of the rule only when counted",
         0,
         1,
         3,
         {1, 1, 1},
         {5, 6, 7},
         {"-|0", "-|0", "-|0"}},
    };
    int item = 9600;
    for (const Durum &c : durumlar) {
        SCOPED_TRACE(c.ad);
        QString hata;
        // Group type 0 with an empty value covers every item, so a rule left from an earlier case
        // would also match; hence all rules are deleted.
        ASSERT_TRUE(Store().Exec(QStringLiteral("DELETE FROM BV_PROMOTION"), {}, &hata));
        PromosyonKurallariDegisti();
        Kural({{QStringLiteral("LINETYPE"), 6},
               {QStringLiteral("GROUPTYPE"), c.grupTipi},
               {QStringLiteral("GROUPVALUE"), QStringLiteral("")},
               {QStringLiteral("TAKENITEMAMOUNT"), 3.0},
               {QStringLiteral("GIVEITEMAMOUNT"), double(c.verilen)},
               {QStringLiteral("PUANCALCTYPE"), c.hesap},
               {QStringLiteral("DISCRATE"), 100.0}});
        TSatisBelgesi &b = *YeniBelge();
        QList<int> satirlar;
        for (int i = 0; i < c.miktarlar.size(); ++i) {
            ++item;
            Urun(item, QStringLiteral("S9"));
            // When the second line costs 5 it reuses the item of the first line. This affects only
            // the case that needs one item on two lines; the others sell a new item each time.
            satirlar << Sat(b, c.fiyatlar[i] == 5 && i == 1 ? item - 1 : item, c.miktarlar[i],
                            c.fiyatlar[i]);
        }
        QStringList sonuc;
        for (const int s : satirlar)
            sonuc << Indirim(b, s);
        EXPECT_EQ(sonuc, c.beklenen);
    }
}

TEST_P(LinePromotions, AnItemServedByACodeGroupIsNotCountedByTheGroupOfAllItems)
{
    Urun(9701, QStringLiteral("S1"));
    Urun(9702, QStringLiteral("S2"));
    Urun(9703, QStringLiteral("S2"));
    // Two rules in this order: for shelf S1 each single unit gets 10 %, and for all items one of
    // every three gets 50 %.
    for (const int tip : {1, 0})
        Kural({{QStringLiteral("LINETYPE"), 6},
               {QStringLiteral("GROUPTYPE"), tip},
               {QStringLiteral("GROUPVALUE"), tip ? QStringLiteral("S1") : QStringLiteral("")},
               {QStringLiteral("TAKENITEMAMOUNT"), tip ? 1.0 : 3.0},
               {QStringLiteral("GIVEITEMAMOUNT"), 1.0},
               {QStringLiteral("PUANCALCTYPE"), 1},
               {QStringLiteral("DISCRATE"), tip ? 10.0 : 50.0}});
    TSatisBelgesi &b = *YeniBelge();
    const int a = Sat(b, 9701, 1, 2);
    const int c = Sat(b, 9702, 1, 6);
    const int d = Sat(b, 9703, 1, 7);
    // A (S1) took its 10 %; the group of all items sees two units only.
    EXPECT_EQ(Indirim(b, a), QStringLiteral("10|6"));
    EXPECT_EQ(Indirim(b, c), QStringLiteral("-|0"));
    EXPECT_EQ(Indirim(b, d), QStringLiteral("-|0"));
    // The third unit from S2 completes the group for all items, and its cheapest line, priced 6,
    // gets the 50 %.
    const int e = Sat(b, 9703, 1, 7);
    EXPECT_EQ(Indirim(b, c), QStringLiteral("50|6"));
    EXPECT_EQ(Indirim(b, e), QStringLiteral("-|0"));
}

TEST_P(LinePromotions, TheLastCheapestItemGroupDecidesWhetherTheCrossPromotionRuns)
{
    Urun(9751, QStringLiteral("S1"));
    Urun(9752, QStringLiteral("S1"));
    // Gives 20 % on the cheaper of two units from S1, and is examined before the group that
    // follows.
    Kural({{QStringLiteral("LINETYPE"), 6},
           {QStringLiteral("GROUPTYPE"), 1},
           {QStringLiteral("GROUPVALUE"), QStringLiteral("S1")},
           {QStringLiteral("TAKENITEMAMOUNT"), 2.0},
           {QStringLiteral("GIVEITEMAMOUNT"), 1.0},
           {QStringLiteral("PUANCALCTYPE"), 1},
           {QStringLiteral("DISCRATE"), 20.0}});
    // Examined last, and gives nothing.
    Kural({{QStringLiteral("LINETYPE"), 6},
           {QStringLiteral("GROUPTYPE"), 0},
           {QStringLiteral("GROUPVALUE"), QStringLiteral("X")},
           {QStringLiteral("TAKENITEMAMOUNT"), 50.0},
           {QStringLiteral("GIVEITEMAMOUNT"), 1.0},
           {QStringLiteral("PUANCALCTYPE"), 1},
           {QStringLiteral("DISCRATE"), 20.0}});
    // The cross promotion has the same shelf on both sides: two units of S1 bought give 30 % on
    // one unit of S1.
    Kural({{QStringLiteral("LINETYPE"), 121},
           {QStringLiteral("GROUPTYPE"), 1},
           {QStringLiteral("GROUPVALUE"), QStringLiteral("S1")},
           {QStringLiteral("FREEGROUPTYPE"), 1},
           {QStringLiteral("FREEGROUPVALUE"), QStringLiteral("S1")},
           {QStringLiteral("TAKENITEMAMOUNT"), 2.0},
           {QStringLiteral("GIVEITEMAMOUNT"), 1.0},
           {QStringLiteral("DISCRATE"), 30.0}});
    TSatisBelgesi &b = *YeniBelge();
    const QList<QPair<const char *, QString>> s1{{"RYNCODE", QStringLiteral("S1")}};
    // The shelf is on the card and on the line, so both kinds of promotion find their codes.
    const int a = SatKodlu(b, 9751, 1, 5, s1);
    const int c = SatKodlu(b, 9752, 1, 8, s1);
    // The cheapest-item group gave, yet the last group did not: the cross
    // promotion ran and replaced it on the cheapest line.
    EXPECT_EQ(Indirim(b, a), QStringLiteral("30|121"));
    EXPECT_EQ(Indirim(b, c), QStringLiteral("-|0"));
    // The dearer line only helped to reach the quantity and is not marked as used.
    EXPECT_EQ(Isaret(b, c), QStringLiteral("0|0"));
}

// The cross promotion with a bought side by supplier and a given side by shelf.
TEST_P(LinePromotions, CrossPromotionsDiscountTheCheapestLinesOfTheGivenSide)
{
    struct Durum
    {
        const char *ad;
        // The quantity to buy, the quantity given for it and the rate; a rate of 0 stands for a
        // free unit, as the first two cases show.
        double alinan, verilen, oran;
        double tedarikci;                  // units bought of T1
        // The given lines in the order they are sold, which differs from the order of their prices
        // in most cases, so choosing by position would show.
        QList<double> miktarlar, fiyatlar; // the R5 lines
        QStringList beklenen;
        QStringList isaret; // iPromosyonUygulandi|iPromosyonTipi of the R5 lines
    };
    // Two bought with 2 needed earn one unit, and the line at 3 is cheaper than the one at 4; four
    // bought earn two units, so both are free. Where three units form the given side, only the
    // cheapest, at 3, gets 50 %, but the lines at 5 and 4 are marked as used too. At equal prices
    // the line of two units is chosen, and 40 % on one of its two units is 20 %. A needed quantity
    // of 0 skips the rule.
    const Durum durumlar[] = {
        {"two bought give the line priced 3",
         2,
         1,
         0,
         2,
         {1, 1},
         {4, 3},
         {"-|0", "100|121"},
         {"0|0", "1|121"}},
        {"four bought give both",
         2,
         1,
         0,
         4,
         {1, 1},
         {4, 3},
         {"100|121", "100|121"},
         {"1|121", "1|121"}},
        {"a given side of three uses up the dearer lines",
         1,
         3,
         50,
         1,
         {1, 1, 1},
         {5, 3, 4},
         {"-|0", "50|121", "-|0"},
         {"1|121", "1|121", "1|121"}},
        {"equal prices: the larger quantity, half of the rate",
         1,
         1,
         40,
         1,
         {1, 2},
         {3, 3},
         {"-|0", "20|121"},
         {"0|0", "1|121"}},
        {"too little bought", 3, 1, 0, 2, {1}, {3}, {"-|0"}, {"0|0"}},
        {"no quantity to buy skips the rule", 0, 1, 0, 2, {1}, {3}, {"-|0"}, {"0|0"}},
    };
    int item = 9800;
    for (const Durum &c : durumlar) {
        SCOPED_TRACE(c.ad);
        QString hata;
        // Every case uses T1 and R5, so the earlier case's rule has to be removed and the change
        // announced.
        ASSERT_TRUE(Store().Exec(QStringLiteral("DELETE FROM BV_PROMOTION"), {}, &hata));
        PromosyonKurallariDegisti();
        Kural({{QStringLiteral("LINETYPE"), 121},
               {QStringLiteral("GROUPTYPE"), 10},
               {QStringLiteral("GROUPVALUE"), QStringLiteral("T1")},
               {QStringLiteral("FREEGROUPTYPE"), 1},
               {QStringLiteral("FREEGROUPVALUE"), QStringLiteral("R5")},
               {QStringLiteral("TAKENITEMAMOUNT"), c.alinan},
               {QStringLiteral("GIVEITEMAMOUNT"), c.verilen},
               {QStringLiteral("DISCRATE"), c.oran}});
        TSatisBelgesi &b = *YeniBelge();
        ++item;
        Urun(item, QStringLiteral(""));
        // The bought line is sold first and carries its supplier only on the line, since the card
        // has none.
        const int alinan =
            SatKodlu(b, item, c.tedarikci, 10, {{"SUPPLIERCODE", QStringLiteral("T1")}});
        QList<int> satirlar;
        for (int i = 0; i < c.miktarlar.size(); ++i) {
            ++item;
            Urun(item, QStringLiteral("R5"));
            satirlar << SatKodlu(b, item, c.miktarlar[i], c.fiyatlar[i],
                                 {{"RYNCODE", QStringLiteral("R5")}});
        }
        QStringList sonuc, isaret;
        // Discount and use mark are collected separately, because in the case with a given side of
        // three they differ.
        for (const int s : satirlar) {
            sonuc << Indirim(b, s);
            isaret << Isaret(b, s);
        }
        EXPECT_EQ(sonuc, c.beklenen);
        EXPECT_EQ(isaret, c.isaret);
        // The bought line earns the discount but does not get one itself.
        EXPECT_EQ(Indirim(b, alinan), QStringLiteral("-|0"));
        EXPECT_TRUE(m_mesajlar.All().isEmpty())
            << m_mesajlar.Texts().join(QLatin1Char('\n')).toStdString();
    }
}

TEST_P(LinePromotions, CancellingABoughtLineTakesTheCrossDiscountAway)
{
    Urun(9901, QStringLiteral(""));
    Urun(9902, QStringLiteral("R5"));
    // A customer group that does not fit: passed over.
    Kural({{QStringLiteral("LINETYPE"), 121},
           {QStringLiteral("GROUPTYPE"), 10},
           {QStringLiteral("GROUPVALUE"), QStringLiteral("T1")},
           {QStringLiteral("FREEGROUPTYPE"), 1},
           {QStringLiteral("FREEGROUPVALUE"), QStringLiteral("R5")},
           {QStringLiteral("TAKENITEMAMOUNT"), 2.0},
           {QStringLiteral("GIVEITEMAMOUNT"), 1.0},
           {QStringLiteral("DISCTYPE"), 0},
           {QStringLiteral("CUSTGRPCODE"), QStringLiteral("VIP")},
           {QStringLiteral("DISCRATE"), 90.0}});
    Kural({{QStringLiteral("LINETYPE"), 121},
           {QStringLiteral("GROUPTYPE"), 10},
           {QStringLiteral("GROUPVALUE"), QStringLiteral("T1")},
           {QStringLiteral("FREEGROUPTYPE"), 1},
           {QStringLiteral("FREEGROUPVALUE"), QStringLiteral("R5")},
           {QStringLiteral("TAKENITEMAMOUNT"), 2.0},
           {QStringLiteral("GIVEITEMAMOUNT"), 1.0},
           {QStringLiteral("DISCRATE"), 25.0}});
    TSatisBelgesi &b = *YeniBelge();
    const QList<QPair<const char *, QString>> t1{{"SUPPLIERCODE", QStringLiteral("T1")}};
    // The given line is sold before anything is bought, so the discount has to be placed on an
    // earlier line.
    const int r = SatKodlu(b, 9902, 1, 3, {{"RYNCODE", QStringLiteral("R5")}});
    const int a = SatKodlu(b, 9901, 1, 10, t1);
    EXPECT_EQ(Indirim(b, r), QStringLiteral("-|0"));
    // The second unit of T1 reaches the quantity of 2, and the line of shelf R5 gets 25 %.
    SatKodlu(b, 9901, 1, 10, t1);
    EXPECT_EQ(Indirim(b, r), QStringLiteral("25|121"));
    // Another run over the same lines leaves the cross discount as it is.
    const int once = Store().StatementCount();
    // The checks above moved the cursor, so the last row is made current before the engine is run
    // again.
    b.dxMemSatis.Last();
    SatiraPromosyonUygula(b, gtSatis);
    // Not a single statement: the engine recognises that the result would be the same and does not
    // remove and rewrite the discount.
    EXPECT_EQ(Store().StatementCount(), once);
    EXPECT_EQ(Indirim(b, r), QStringLiteral("25|121"));
    Iptal(b, a, 9901);
    // One bought unit remains where two are needed. The discount row, the use mark and the journal
    // row all have to go, or the line could not be used by a later promotion.
    EXPECT_EQ(Indirim(b, r), QStringLiteral("-|0"));
    EXPECT_EQ(Isaret(b, r), QStringLiteral("0|0"));
    EXPECT_EQ(Count(QStringLiteral("BV_TMPSTLINE"), QStringLiteral("LINETYPE = 16")), 0);
    EXPECT_TRUE(m_mesajlar.All().isEmpty())
        << m_mesajlar.Texts().join(QLatin1Char('\n')).toStdString();
}

// A given item: its price, VAT department and serial tracking.
static void Verilen(Database &db, int ref, double fiyat, int seri = 0)
{
    // The engine creates the given line from the item card, so the card needs a unit, a price and
    // a VAT department.
    QString hata;
    // The department is inserted just once, however many given items a test creates.
    db.Exec(QStringLiteral("INSERT INTO BV_DEPARTMENT (CODE, VAT) SELECT '8', 20 WHERE NOT EXISTS "
                           "(SELECT 1 FROM BV_DEPARTMENT WHERE CODE = '8')"),
            {}, &hata);
    ASSERT_TRUE(db.Exec(QStringLiteral("INSERT INTO BV_ITEMS (TYPE_, ITEMREF, ITEMCODE, ITEMNAME, "
                                       "MAINUNITCODE, SELLPRICE1, KDVDEPNR, SERINOSTATUS) VALUES "
                                       "(0, :R, :C, :C, 'ADET', :F, '8', :S)"),
                        {{QStringLiteral("R"), ref},
                         {QStringLiteral("C"), QStringLiteral("G%1").arg(ref)},
                         {QStringLiteral("F"), fiyat},
                         {QStringLiteral("S"), seri}},
                        &hata))
        << hata.toStdString();
}

// The given lines of item `item`: "quantity|rate|DISCTYPE|LINETYPE" each.
static QStringList Verilenler(TSatisBelgesi &b, int item)
{
    // Collects the ids first and reads the values afterwards, because looking up a discount moves
    // the cursor.
    MemTable &t = b.dxMemSatis;
    QList<int> kalemler;
    for (int row = 0; row < t.RecordCount(); ++row) {
        const int tip = t.ValueAt(row, t.FieldIndex(QStringLiteral("LINETYPE"))).toInt();
        // Discount and cancel rows are left out; what counts is lines sold or ordered.
        if (t.ValueAt(row, t.FieldIndex(QStringLiteral("ITEMREF"))).toInt() == item &&
            (tip == stSatis || tip == stSiparis))
            kalemler << t.RecIdAt(row);
    }
    QStringList sonuc;
    for (const int k : kalemler) {
        t.GotoRecId(k);
        const QString miktar = t.FieldByName(QStringLiteral("NETAMOUNT")).AsString();
        const QString tip = t.FieldByName(QStringLiteral("LINETYPE")).AsString();
        // 1|100|3|0 reads as one unit at 100 % discount, given by a rule of kind 3, on a line of
        // type 0.
        sonuc << miktar + QLatin1Char('|') + LinePromotions_Indirim(b, k) + QLatin1Char('|') + tip;
    }
    return sonuc;
}

TEST_P(LinePromotions, EveryTwoOfAnItemGiveOneFreeItemAndMarkTheLinesThatEarnedIt)
{
    Urun(9401, QStringLiteral(""));
    Verilen(Store(), 9402, 10);
    // Two units of 9401 earn one unit of 9402, which is added to the receipt as a line of its own.
    Kural({{QStringLiteral("LINETYPE"), 3},
           {QStringLiteral("GROUPTYPE"), 0},
           {QStringLiteral("ITEMREF"), 9401},
           {QStringLiteral("TAKENITEMAMOUNT"), 2.0},
           {QStringLiteral("GIVEITEMAMOUNT"), 1.0},
           {QStringLiteral("GIVEITEMREF"), 9402}});
    TSatisBelgesi &b = *YeniBelge();
    b.SatisDurumu = 1;
    const int a1 = Sat(b, 9401, 1);
    EXPECT_EQ(Verilenler(b, 9402), QStringList{});
    const int a2 = Sat(b, 9401, 1);
    // The given item appears with the second unit, as a normal line with its full price and a 100
    // % discount.
    ASSERT_EQ(Verilenler(b, 9402), QStringList{QStringLiteral("1|100|3|0")});
    MemTable &t = b.dxMemSatis;
    int verilen = 0;
    // Finds the line the engine added; its record id is needed for the links checked next.
    for (int row = 0; row < t.RecordCount(); ++row) {
        if (t.ValueAt(row, t.FieldIndex(QStringLiteral("ITEMREF"))).toInt() == 9402 &&
            t.ValueAt(row, t.FieldIndex(QStringLiteral("LINETYPE"))).toInt() == stSatis)
            verilen = t.RecIdAt(row);
    }
    // Both lines that earned the item are marked with kind 3 and point to the given line. The
    // marks keep the same units from earning another item in the next run.
    for (const int a : {a1, a2}) {
        EXPECT_EQ(Isaret(b, a), QStringLiteral("1|3"));
        EXPECT_EQ(Satir(t, a, {QStringLiteral("iMalzemePromoReferansi")}),
                  QString::number(verilen));
    }
    // The third unit is the only unmarked one, so it earns nothing yet.
    Sat(b, 9401, 1);
    EXPECT_EQ(Verilenler(b, 9402).size(), 1);
    // The fourth forms a new pair with the third and brings a second given line, while the first
    // one stays as it was.
    Sat(b, 9401, 1);
    EXPECT_EQ(Verilenler(b, 9402),
              (QStringList{QStringLiteral("1|100|3|0"), QStringLiteral("1|100|3|0")}));
    // Adding lines from inside the engine must not leave its own quantity behind as the one
    // entered by the cashier.
    EXPECT_EQ(b.GirilenMiktar, 1.0);
    EXPECT_TRUE(m_mesajlar.All().isEmpty())
        << m_mesajlar.Texts().join(QLatin1Char('\n')).toStdString();
}

TEST_P(LinePromotions, FreeItemRulesByCase)
{
    struct Durum
    {
        const char *ad;
        // The quantity needed, the promotional price, the given item's own price and the quantity
        // sold.
        double alinan, satisFiyati, fiyat, miktar;
        // 12 gives every item of an item group, while 0 gives the one item named by the rule.
        int grupTipi;
        bool reyon;
        QStringList beklenen; // the lines of every given item
    };
    // Five units with two needed make two full groups, and the fifth is left over; both given
    // units share one line. A promotional price of 1 on an item of 10 is a discount of 90 %. An
    // item that costs 0 needs no discount row but still carries the kind 3. Nothing is given when
    // the needed quantity is 0.
    const Durum durumlar[] = {
        {"five bought give two units on one line", 2, 0, 10, 5, 0, false, {"2|100|3|0"}},
        {"a promotional price of 1 on 10", 1, 1, 10, 1, 0, false, {"1|90|3|0"}},
        {"an item already at 0 gets no rate", 1, 1, 0, 1, 0, false, {"1|-|3|0"}},
        {"no quantity to buy skips the rule", 0, 0, 10, 3, 0, false, {}},
        {"by shelf", 2, 0, 10, 2, 0, true, {"1|100|3|0"}},
        {"an item group gives each of its items",
         1,
         0,
         10,
         1,
         12,
         false,
         {"1|100|3|0", "1|100|3|0", "1|100|3|0"}},
    };
    int item = 9410;
    for (const Durum &c : durumlar) {
        SCOPED_TRACE(c.ad);
        QString hata;
        ASSERT_TRUE(Store().Exec(QStringLiteral("DELETE FROM BV_PROMOTION"), {}, &hata));
        PromosyonKurallariDegisti();
        const int alinan = ++item;
        Urun(alinan, c.reyon ? QStringLiteral("RF") : QStringLiteral(""));
        QList<int> verilenler;
        // The group case creates three given items, each tied to group 7 by a row of LINETYPE 103;
        // the other cases need one.
        for (int i = 0; i < (c.grupTipi == 12 ? 3 : 1); ++i) {
            verilenler << ++item;
            Verilen(Store(), item, c.fiyat);
            if (c.grupTipi == 12)
                Kural({{QStringLiteral("LINETYPE"), 103},
                       {QStringLiteral("GROUPVALUE"), QStringLiteral("7")},
                       {QStringLiteral("ITEMREF"), item}});
        }
        // Item and shelf are both filled in for each case, and GROUPTYPE decides which is used to
        // count what was bought.
        Kural({{QStringLiteral("LINETYPE"), 3},
               {QStringLiteral("GROUPTYPE"), c.reyon ? 1 : 0},
               {QStringLiteral("ITEMREF"), alinan},
               {QStringLiteral("RYNCODE"), QStringLiteral("RF")},
               {QStringLiteral("TAKENITEMAMOUNT"), c.alinan},
               {QStringLiteral("GIVEITEMAMOUNT"), 1.0},
               {QStringLiteral("SELLPRICE"), c.satisFiyati},
               {QStringLiteral("FREEGROUPTYPE"), c.grupTipi},
               {QStringLiteral("FREEGROUPVALUE"), QStringLiteral("7")},
               {QStringLiteral("GIVEITEMREF"), verilenler.first()}});
        TSatisBelgesi &b = *YeniBelge();
        b.SatisDurumu = 1;
        // The shelf case sells its two units as two lines, so the count has to run across lines.
        if (c.reyon) {
            Sat(b, alinan, 1);
            Sat(b, alinan, c.miktar - 1);
        } else {
            Sat(b, alinan, c.miktar);
        }
        // The lines of the given items are joined in the order the items were created, which is
        // how the group case expects three entries.
        QStringList sonuc;
        for (const int v : verilenler)
            sonuc << Verilenler(b, v);
        EXPECT_EQ(sonuc, c.beklenen);
    }
}

TEST_P(LinePromotions, ASerialTrackedFreeItemTakesTheChosenSerialsOrEndsTheRun)
{
    Urun(9451, QStringLiteral(""));
    // The last argument makes the item serial tracked, so the engine has to ask for serial numbers
    // before it can give it.
    Verilen(Store(), 9452, 10, 1);
    Kural({{QStringLiteral("LINETYPE"), 3},
           {QStringLiteral("GROUPTYPE"), 0},
           {QStringLiteral("ITEMREF"), 9451},
           {QStringLiteral("TAKENITEMAMOUNT"), 1.0},
           {QStringLiteral("GIVEITEMAMOUNT"), 1.0},
           {QStringLiteral("GIVEITEMREF"), 9452}});
    int sorulan = -1;
    bool vazgec = true;
    // Stands in for the serial number screen. It records the maximum it was asked for, reports two
    // serials as chosen, and confirms or cancels as the test decides.
    PromosyonPortlari().SeriNoGiris.Fill(
        [&](int item, const QUuid &, int &secilen, int &islem, int &azami, bool promosyon) {
            EXPECT_EQ(item, 9452);
            EXPECT_TRUE(promosyon);
            sorulan = azami;
            secilen = 2;
            islem = 0;
            return !vazgec;
        });
    TSatisBelgesi &b = *YeniBelge();
    b.SatisDurumu = 1;
    Sat(b, 9451, 3);
    // Three units bought with one needed earn three, and that is the upper limit offered to the
    // cashier.
    EXPECT_EQ(sorulan, 3);
    // A cancelled choice ends the run, and no line without serial numbers is added.
    EXPECT_EQ(Verilenler(b, 9452), QStringList{});
    vazgec = false;
    // The same receipt is run again from its last line; the cancelled attempt did not use up the
    // units bought.
    b.dxMemSatis.Last();
    SatiraPromosyonUygula(b, gtSatis);
    // The quantity follows the two serials chosen and not the three that were earned.
    EXPECT_EQ(Verilenler(b, 9452), QStringList{QStringLiteral("2|100|3|0")});
    // The port holds a lambda that refers to this test's locals, and TearDown empties only the
    // choice dialog port, so this one is emptied here.
    PromosyonPortlari().SeriNoGiris.Fill({});
    EXPECT_TRUE(m_mesajlar.All().isEmpty())
        << m_mesajlar.Texts().join(QLatin1Char('\n')).toStdString();
}

// Same search and same result form as the fixture's Indirim, for use outside the class; both have
// to be changed together. It also leaves the cursor on the item line.
static QString LinePromotions_Indirim(TSatisBelgesi &b, int kalem)
{
    MemTable &t = b.dxMemSatis;
    QString oran = QStringLiteral("-");
    for (int row = 0; row < t.RecordCount(); ++row) {
        const int tip = t.ValueAt(row, t.FieldIndex(QStringLiteral("LINETYPE"))).toInt();
        if ((tip == stSatirIndirimi || tip == stPromosyonSatirIndirimi) &&
            t.ValueAt(row, t.FieldIndex(QStringLiteral("RELATEDLINENR"))).toInt() == kalem)
            oran = QString::number(t.ValueAt(row, t.FieldIndex(QStringLiteral("RATE"))).toDouble(),
                                   'g', 8);
    }
    t.GotoRecId(kalem);
    return oran + QLatin1Char('|') + t.FieldByName(QStringLiteral("DISCTYPE")).AsString();
}

// Creates the runs of the parameterised tests above for the database engines; without it none of
// them would be executed.
RUVO_ENGINE_TEST_SUITE(LinePromotions);
