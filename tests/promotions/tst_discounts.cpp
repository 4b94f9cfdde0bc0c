/*
 * Checks how line and document discounts and surcharges change a receipt held in memory and the
 * journal rows that mirror it. A test builds a receipt with item lines, computes the totals,
 * places the cursor on a line where the operation needs one, and calls the apply function. It then
 * reads back the line fields, the totals and any messages. Most steps end by comparing memory with
 * the journal, so a change that reaches just one of the two fails the test. The expected figures
 * rest on prices that include VAT, and cancelling or replacing an entry has to recompute from the
 * undiscounted amounts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Connections.h"
#include "DocumentDiscounts.h"
#include "DocumentPromotions.h"
#include "ReceiptJournalFixture.h"

namespace {

// Fields read back from a discount line, in the order of the expected strings. On a discount line
// RATE holds the discount percentage, while on item and surcharge lines it holds the VAT rate, so
// the column has to be read together with LINETYPE.
const QStringList kIndirimAlanlari{QStringLiteral("LINETYPE"),  QStringLiteral("ITEMNAME"),
                                   QStringLiteral("NETAMOUNT"), QStringLiteral("RATE"),
                                   QStringLiteral("TOTAL"),     QStringLiteral("RELATEDLINENR")};
// The discount an item carries, then the split of what is left into VAT base and VAT. An item of
// 100 with 10 off at 20 % VAT leaves 90, and 90 / 1.2 gives a base of 75 and VAT of 15, so it
// reads 10|75|15.
const QStringList kKalemAlanlari{QStringLiteral("TOTALDISCOUNTS"), QStringLiteral("VATMATRAH"),
                                 QStringLiteral("VATAMNT")};

// Discounts and surcharges on receipts whose lines are mirrored into the journal.
class Discounts : public JournalTest
{
protected:
    void SetUp() override
    {
        JournalTest::SetUp();
        // The functions under test take no connection argument, so the store is published
        // globally. This has to follow the base SetUp, which prepares the store.
        SetLocalConnection(&Store());
    }
    void TearDown() override
    {
        // The global pointer is withdrawn before the base fixture tears down, so it cannot outlast
        // the store it points to.
        SetLocalConnection(nullptr);
        JournalTest::TearDown();
    }

    // Memory in table order as "RecId:LINETYPE:|TOTAL|:RELATEDLINENR", separators left
    // out (they have no journal row), and the journal's lines in the same form.
    static QStringList Bellek(TSatisBelgesi &b)
    {
        MemTable &t = b.dxMemSatis;
        QStringList satirlar;
        for (int row = 0; row < t.RecordCount(); ++row) {
            const int tip = t.ValueAt(row, t.FieldIndex(QStringLiteral("LINETYPE"))).toInt();
            if (tip == stAraToplamAyraci)
                continue;
            // Totals are rounded to two decimals and stripped of their sign, so -10 and 10 compare
            // equal here; the sign of a discount is checked by the tests that read TOTAL directly.
            // A missing RELATEDLINENR becomes 0 through toInt.
            satirlar
                << QStringLiteral("%1:%2:%3:%4")
                       .arg(t.RecIdAt(row))
                       .arg(tip)
                       .arg(std::fabs(RoundAmount(
                           -2, t.ValueAt(row, t.FieldIndex(QStringLiteral("TOTAL"))).toDouble())))
                       .arg(t.ValueAt(row, t.FieldIndex(QStringLiteral("RELATEDLINENR"))).toInt());
        }
        // A discount sits under its item in memory but may have a higher number than the items
        // below it, so table order and journal order differ. Sorting both lists as text removes
        // that difference, and positions need their own checks.
        satirlar.sort();
        return satirlar;
    }
    QStringList Gunluk()
    {
        QStringList satirlar;
        // COALESCE turns a null relation into 0, matching what toInt yields for the memory side;
        // without it, lines with no related item would differ between the two lists.
        for (const QString &r :
             Rows(QStringLiteral("SELECT LINENR, LINETYPE, TOTAL, COALESCE(RELATEDLNNR, 0) "
                                 "FROM BV_TMPSTLINE ORDER BY LINENR"))) {
            const QStringList c = r.split(QLatin1Char('|'));
            satirlar << QStringLiteral("%1:%2:%3:%4")
                            .arg(c[0], c[1])
                            .arg(std::fabs(RoundAmount(-2, c[2].toDouble())))
                            .arg(c[3]);
        }
        satirlar.sort();
        return satirlar;
    }
    // Compares number, type, absolute total and relation of the lines. VAT, names and rates are
    // not part of it, so a test that cares about those has to read them itself.
    void AyniOlmali(TSatisBelgesi &b) { EXPECT_EQ(Bellek(b), Gunluk()); }

    static double Toplam(TSatisBelgesi &b, const char *alan)
    {
        return b.dxMemTotals.FieldByName(QString::fromLatin1(alan)).AsFloat();
    }
    static int Sayi(TSatisBelgesi &b, int tip)
    {
        int n = 0;
        MemTable &t = b.dxMemSatis;
        for (int row = 0; row < t.RecordCount(); ++row)
            n += t.ValueAt(row, t.FieldIndex(QStringLiteral("LINETYPE"))).toInt() == tip;
        return n;
    }
    // Gives the first match in table order, or 0 when the type is absent. Callers use it where one
    // line of the type is expected.
    static int RecIdOfType(TSatisBelgesi &b, int tip)
    {
        MemTable &t = b.dxMemSatis;
        for (int row = 0; row < t.RecordCount(); ++row) {
            if (t.ValueAt(row, t.FieldIndex(QStringLiteral("LINETYPE"))).toInt() == tip)
                return t.RecIdAt(row);
        }
        return 0;
    }
};

} // namespace

TEST_P(Discounts, ALineDiscountRecomputesTheItemAndFollowsIt)
{
    // The helper takes price before quantity: the bread is 2 x 50 = 100 and the milk 1 x 40.
    TSatisBelgesi &b = *YeniBelge();
    const int ekmek = Malzeme(b, 1001, QStringLiteral("8691234010013"), 50, 2, 20);
    const int sut = Malzeme(b, 1002, QStringLiteral("8691234010020"), 40, 1, 20);
    // Totals are computed before the first discount, and the cursor then chooses the item, because
    // the apply function receives no line argument.
    b.GenelToplamHesapla();
    b.dxMemSatis.GotoRecId(ekmek);
    ASSERT_TRUE(SatirIndirimUygula(b, 10, 100, QStringLiteral("PERSONEL"), itMlzYuzdeInd, 0));

    MemTable &t = b.dxMemSatis;
    EXPECT_EQ(Satir(t, ekmek, kKalemAlanlari), QStringLiteral("10|75|15"));
    EXPECT_EQ(Satir(t, ekmek, {QStringLiteral("DISC1CODE")}), QStringLiteral("PERSONEL"));
    // Inserted directly under its item, before the next item line.
    t.GotoRecId(ekmek);
    t.Next();
    const int indirim = t.RecId();
    // NETAMOUNT repeats the item's quantity of 2, TOTAL is negative, and RELATEDLINENR links the
    // line to its item by RecId.
    EXPECT_EQ(Satir(t, indirim, kIndirimAlanlari),
              QStringLiteral("2|Satır indirimi %10.00|2|10|-10|%1").arg(ekmek));
    // RELATEDSTTOTAL keeps the related amount passed in the call, here 100. The discount line
    // carries no price, which prints as a dash.
    EXPECT_EQ(Satir(t, indirim, {QStringLiteral("RELATEDSTTOTAL"), QStringLiteral("PRICE")}),
              QStringLiteral("100|-"));
    t.Next();
    EXPECT_EQ(t.RecId(), sut);
    // 100 + 40 - 10 = 130.
    EXPECT_DOUBLE_EQ(Toplam(b, "NETTOTAL"), 130);
    EXPECT_DOUBLE_EQ(Toplam(b, "DISCTOTAL"), 10);
    AyniOlmali(b);

    // A second discount replaces the first; the item has only the new rate.
    t.GotoRecId(indirim);
    // The cursor stands on the discount line, not the item, and the call still has to reach the
    // item through the relation. The rate applies to the full 100, giving 80 / 1.2 = 66.67;
    // stacked on the earlier 10 % it would have left 72.
    ASSERT_TRUE(SatirIndirimUygula(b, 20, 100, QString(), itMlzYuzdeInd, 0));
    EXPECT_EQ(Sayi(b, stSatirIndirimi), 1);
    EXPECT_EQ(Satir(t, ekmek, kKalemAlanlari), QStringLiteral("20|66.67|13.33"));
    AyniOlmali(b);

    // An amount: 5.00 of the milk's 40.00 is 12.5 %.
    t.GotoRecId(sut);
    ASSERT_TRUE(SatirIndirimUygula(b, 5, 40, QString(), itMlzTutarInd, 0));
    // The cursor is set again because the call may have moved it. The new discount is expected
    // directly under the milk, one step further.
    t.GotoRecId(sut);
    t.Next();
    EXPECT_EQ(Satir(t, t.RecId(), kIndirimAlanlari),
              QStringLiteral("2|Satır indirimi tutarsal|1|12.5|-5|%1").arg(sut));
    EXPECT_EQ(Satir(t, sut, kKalemAlanlari), QStringLiteral("5|29.17|5.83"));
    AyniOlmali(b);

    // Removal takes the line away and recomputes the item without it.
    t.GotoRecId(ekmek);
    ASSERT_TRUE(SatirIndirimUygula(b, 0, 100, QString(), itMlzIndIptal, 0));
    // The one remaining discount belongs to the milk, so cancelling on the bread must not touch
    // other items. The net total is 100 + 35 = 135.
    EXPECT_EQ(Sayi(b, stSatirIndirimi), 1);
    EXPECT_EQ(Satir(t, ekmek, kKalemAlanlari), QStringLiteral("0|83.33|16.67"));
    EXPECT_DOUBLE_EQ(Toplam(b, "NETTOTAL"), 135);
    AyniOlmali(b);
    EXPECT_TRUE(m_mesajlar.All().isEmpty());
}

TEST_P(Discounts, RefusedLineDiscountsChangeNothing)
{
    TSatisBelgesi &b = *YeniBelge();
    const int ekmek = Malzeme(b, 1001, QStringLiteral("8691234010013"), 15, 1, 1);
    const int iptal = Malzeme(b, 1002, QStringLiteral("8691234010020"), 40, 1, 20);
    const int sifir = Malzeme(b, 1003, QStringLiteral("8691234010037"), 0, 1, 20);
    MemTable &t = b.dxMemSatis;
    t.GotoRecId(iptal);
    // Marks the line as cancelled directly in memory. Post has to succeed before the totals are
    // computed, or the later cases would run against an ordinary line.
    t.Edit();
    t.FieldByName(QStringLiteral("CANCELLED")).SetValue(1);
    ASSERT_TRUE(t.Post());
    b.GenelToplamHesapla();
    // A document discount is put in place first, for two reasons: its line serves as a wrong
    // target below, and a refused line discount must leave it standing.
    ASSERT_TRUE(BelgeyeIndirimUygula(b, 10, QString(), itBelgeYuzdeInd, QString(), 0, 1));
    const int belgeIndirimi = RecIdOfType(b, stBelgeIndirimi);
    const QStringList once = Bellek(b);

    // NaN compares false with everything, so a plain check for values at or below zero would let
    // it through; it needs a case of its own.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        int satir;
        double deger;
        TIndirimTipleri tur;
        const char *mesaj; // null: silent
    } cases[] = {
        {ekmek, 0, itMlzYuzdeInd, nullptr},
        {ekmek, -5, itMlzTutarInd, nullptr},
        {ekmek, nan, itMlzYuzdeInd, nullptr},
        {ekmek, 10, itYok, nullptr},
        {belgeIndirimi, 10, itMlzYuzdeInd, nullptr},
        {iptal, 10, itMlzYuzdeInd, "Ürüne ait iptal satırı olduğu için indirim işlemi yapılamaz."},
        {iptal, 0, itMlzIndIptal, "Ürüne ait iptal satırı olduğu için indirim iptal edilemez."},
        {sifir, 5, itMlzTutarInd, "İndirim tutarı malzeme tutarından büyük olmamalıdır."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.satir);
        m_mesajlar.Clear();
        // The cursor is placed anew for each case, since a refused call gives no promise about
        // where it leaves it.
        t.GotoRecId(c.satir);
        EXPECT_FALSE(SatirIndirimUygula(b, c.deger, 10, QString(), c.tur, 0));
        EXPECT_EQ(m_mesajlar.Texts(),
                  c.mesaj ? QStringList{QString::fromUtf8(c.mesaj)} : QStringList{});
        // The snapshot was taken after the document discount, so this also shows that its line
        // kept its total.
        EXPECT_EQ(Bellek(b), once);
    }
    // The same for surcharges.
    m_mesajlar.Clear();
    t.GotoRecId(iptal);
    // The two calls differ in kind, apply and cancel, and each adds its own message; the list
    // below therefore depends on their order.
    EXPECT_FALSE(SatiraMasrafUygula(b, 10, 40, 18, QStringLiteral("NAKLIYE"), mtMlzYuzde));
    t.GotoRecId(iptal);
    EXPECT_FALSE(SatiraMasrafUygula(b, 0, 40, 18, QStringLiteral("NAKLIYE"), mtMlzIptal));
    EXPECT_EQ(m_mesajlar.Texts(),
              (QStringList{QStringLiteral("Ürüne ait iptal satırı olduğu için masraf işlemi "
                                          "yapılamaz."),
                           QStringLiteral("Ürüne ait iptal satırı olduğu için masraf iptal "
                                          "edilemez.")}));
    EXPECT_EQ(Bellek(b), once);
    AyniOlmali(b);
}

TEST_P(Discounts, AnOrphanDiscountLineGoesWithItsJournalRow)
{
    TSatisBelgesi &b = *YeniBelge();
    const int ekmek = Malzeme(b, 1001, QStringLiteral("8691234010013"), 15, 1, 1);
    // Adds a discount line related to item 77, which is not on this receipt. The count of 2
    // confirms that it has a journal row too, so its disappearance can be seen on both sides.
    const int yetim = Bagli(b, stSatirIndirimi, 77, 10, -1.5);
    ASSERT_EQ(Count(QStringLiteral("BV_TMPSTLINE")), 2);
    b.dxMemSatis.GotoRecId(yetim);
    // The call reports failure because there is no item to discount, yet it still removes the
    // stray line. A false result therefore does not mean in this case that memory is unchanged.
    EXPECT_FALSE(SatirIndirimUygula(b, 10, 15, QString(), itMlzYuzdeInd, 0));
    EXPECT_EQ(Bellek(b), QStringList{QStringLiteral("%1:0:15:0").arg(ekmek)});
    AyniOlmali(b);
}

TEST_P(Discounts, ARefusedJournalWriteLeavesMemoryAsItWas)
{
    TSatisBelgesi &b = *YeniBelge();
    const int ekmek = Malzeme(b, 1001, QStringLiteral("8691234010013"), 50, 2, 20);
    Malzeme(b, 1002, QStringLiteral("8691234010020"), 40, 1, 20);
    b.GenelToplamHesapla();
    // The item's discount and VAT fields are saved separately, because the line snapshot holds
    // only totals and would miss a half undone VAT split.
    const QString kalem = Satir(b.dxMemSatis, ekmek, kKalemAlanlari);
    const QStringList once = Bellek(b);

    // The discount line is refused after its item line was rewritten.
    SatirTipiniReddet(stSatirIndirimi);
    b.dxMemSatis.GotoRecId(ekmek);
    EXPECT_FALSE(SatirIndirimUygula(b, 10, 100, QString(), itMlzYuzdeInd, 0));
    EXPECT_EQ(Satir(b.dxMemSatis, ekmek, kKalemAlanlari), kalem);
    EXPECT_EQ(Bellek(b), once);
    AyniOlmali(b);
    EXPECT_DOUBLE_EQ(Toplam(b, "NETTOTAL"), 140);
    // The failure is reported once, not once per line written or undone.
    EXPECT_EQ(m_mesajlar.All().size(), 1);

    // A document discount whose line is refused takes every share back.
    m_mesajlar.Clear();
    // Line discounts are accepted again so that the document discount line is the only thing
    // refused in this half.
    SatirTipiniKabulEt(stSatirIndirimi);
    SatirTipiniReddet(stBelgeIndirimi);
    EXPECT_FALSE(BelgeyeIndirimUygula(b, 10, QString(), itBelgeYuzdeInd, QString(), 0, 1));
    EXPECT_EQ(Satir(b.dxMemSatis, ekmek, kKalemAlanlari), kalem);
    // The separator has no journal row, so the comparison with the journal cannot notice one left
    // behind; it has to be counted.
    EXPECT_EQ(Sayi(b, stAraToplamAyraci), 0);
    EXPECT_FALSE(b.boolBelgedeIndirimVar);
    AyniOlmali(b);
}

TEST_P(Discounts, LineSurcharges)
{
    TSatisBelgesi &b = *YeniBelge();
    const int kalem = Malzeme(b, 1001, QStringLiteral("8691234010013"), 100, 1, 18);
    MemTable &t = b.dxMemSatis;
    b.GenelToplamHesapla();
    t.GotoRecId(kalem);
    ASSERT_TRUE(SatirIndirimUygula(b, 10, 100, QString(), itMlzYuzdeInd, 0));
    const int indirim = RecIdOfType(b, stSatirIndirimi);

    // Chosen on the discount line, the surcharge goes to the item, right under it.
    t.GotoRecId(indirim);
    ASSERT_TRUE(SatiraMasrafUygula(b, 10, 100, 18, QStringLiteral("NAKLIYE"), mtMlzYuzde));
    t.GotoRecId(kalem);
    t.Next();
    const int masraf = t.RecId();
    const QStringList alanlar{QStringLiteral("LINETYPE"), QStringLiteral("ITEMNAME"),
                              QStringLiteral("TOTAL"),    QStringLiteral("VATMATRAH"),
                              QStringLiteral("VATAMNT"),  QStringLiteral("DISC1"),
                              QStringLiteral("RATE"),     QStringLiteral("RELATEDLINENR")};
    // 10 % of 100 gives 10, split at 18 % VAT into 8.47 and 1.53. The percentage sits in DISC1,
    // since RATE holds the surcharge's VAT here. It is taken from the 100 passed in, not from the
    // 90 left after the discount.
    EXPECT_EQ(Satir(t, masraf, alanlar),
              QStringLiteral("4|NAKLIYE|10|8.47|1.53|10|18|%1").arg(kalem));
    EXPECT_DOUBLE_EQ(Toplam(b, "TOTALSURCHARGE"), 10);
    // 100 - 10 + 10 = 100: the discount stays in force beside the surcharge.
    EXPECT_DOUBLE_EQ(Toplam(b, "NETTOTAL"), 100);
    AyniOlmali(b);

    // An amount replaces it; its share of a related amount of 0 shows 0, not inf.
    t.GotoRecId(kalem);
    // The percentage would be 7.5 / 0, so DISC1 must fall back to 0 while the amount itself is
    // kept.
    ASSERT_TRUE(SatiraMasrafUygula(b, 7.5, 0, 18, QStringLiteral("NAKLIYE"), mtMlzTutar));
    EXPECT_EQ(Sayi(b, stSatirMasrafi), 1);
    const int tutarli = RecIdOfType(b, stSatirMasrafi);
    EXPECT_EQ(Satir(t, tutarli, {QStringLiteral("TOTAL"), QStringLiteral("DISC1")}),
              QStringLiteral("7.5|0"));
    AyniOlmali(b);

    t.GotoRecId(kalem);
    ASSERT_TRUE(SatiraMasrafUygula(b, 0, 0, 0, QString(), mtMlzIptal));
    EXPECT_EQ(Sayi(b, stSatirMasrafi), 0);
    EXPECT_DOUBLE_EQ(Toplam(b, "TOTALSURCHARGE"), 0);
    AyniOlmali(b);
}

TEST_P(Discounts, DocumentDiscountsShareAndReplace)
{
    TSatisBelgesi &b = *YeniBelge();
    const int a = Malzeme(b, 1001, QStringLiteral("8691234010013"), 30, 1, 20);
    const int c = Malzeme(b, 1002, QStringLiteral("8691234010020"), 70, 1, 20);
    b.GenelToplamHesapla();
    ASSERT_TRUE(
        BelgeyeIndirimUygula(b, 10, QStringLiteral("PERSONEL"), itBelgeYuzdeInd, QString(), 0, 1));
    MemTable &t = b.dxMemSatis;
    const QStringList alanlar{QStringLiteral("TOTALDISCOUNTS")};
    // 10 % is spread over the items by their amounts: 3 of 30 and 7 of 70. The items carry the
    // shares, and the line at the end shows the sum, -10, with no related item.
    EXPECT_EQ(Satir(t, a, alanlar), QStringLiteral("3"));
    EXPECT_EQ(Satir(t, c, alanlar), QStringLiteral("7"));
    t.Last();
    EXPECT_EQ(Satir(t, t.RecId(), kIndirimAlanlari),
              QStringLiteral("10|Belge indirimi %10.00|1|10|-10|-"));
    // The separator stands directly before the document discount line.
    t.Prior();
    EXPECT_EQ(t.FieldByName(QStringLiteral("LINETYPE")).AsInteger(), int(stAraToplamAyraci));
    EXPECT_TRUE(b.boolBelgedeIndirimVar);
    EXPECT_DOUBLE_EQ(Toplam(b, "NETTOTAL"), 90);
    AyniOlmali(b);

    // A second one replaces it: one line, one separator, 10 % on the lines.
    ASSERT_TRUE(BelgeyeIndirimUygula(b, 10, QString(), itBelgeYuzdeInd, QString(), 0, 1));
    EXPECT_EQ(Sayi(b, stBelgeIndirimi), 1);
    EXPECT_EQ(Sayi(b, stAraToplamAyraci), 1);
    EXPECT_EQ(Satir(t, c, alanlar), QStringLiteral("7"));
    AyniOlmali(b);

    // A promotion discount keeps the cashier's and records only its own share.
    ASSERT_TRUE(BelgeyeIndirimUygula(b, 10, QString(), itPromosyonYuzdeInd, QString(), 0, 1));
    // The promotion works on what the cashier's discount leaves: 10 % of 27 is 2.7, so 3 + 2.7 =
    // 5.7, and 10 % of 63 is 6.3, so 7 + 6.3 = 13.3. Its own line shows 9, not the combined 19.
    EXPECT_EQ(Satir(t, a, alanlar), QStringLiteral("5.7"));
    EXPECT_EQ(Satir(t, c, alanlar), QStringLiteral("13.3"));
    const int promosyon = RecIdOfType(b, stPromosyonBelgeIndirimi);
    EXPECT_EQ(Satir(t, promosyon, {QStringLiteral("TOTAL")}), QStringLiteral("-9"));
    EXPECT_DOUBLE_EQ(Toplam(b, "NETTOTAL"), 81);
    AyniOlmali(b);

    // Removing the cashier's discount keeps the promotion's rate on the lines.
    ASSERT_TRUE(BelgeyeIndirimUygula(b, 0, QString(), itBelgeIndIptal, QString(), 0, 1));
    EXPECT_EQ(Sayi(b, stBelgeIndirimi), 0);
    EXPECT_EQ(Sayi(b, stAraToplamAyraci), 1);
    // With the cashier's part gone, the promotion's 10 % applies to the full 70 again. The one
    // separator stays because the promotion line still needs it.
    EXPECT_EQ(Satir(t, c, alanlar), QStringLiteral("7"));
    // The flag follows the cashier's discount alone; it is false although a promotion discount is
    // still on the receipt.
    EXPECT_FALSE(b.boolBelgedeIndirimVar);
    AyniOlmali(b);
}

TEST_P(Discounts, DocumentAmountsBecomeRatesOfTheReceipt)
{
    TSatisBelgesi &b = *YeniBelge();
    Malzeme(b, 1001, QStringLiteral("8691234010013"), 200, 1, 20);
    b.GenelToplamHesapla();
    ASSERT_TRUE(
        BelgeyeMasrafUygula(b, 10, 20, QStringLiteral("NAKLIYE"), mtBelgeTutar, QString(), 0, 1));
    EXPECT_DOUBLE_EQ(Toplam(b, "NETTOTAL"), 210);
    ASSERT_TRUE(BelgeyeIndirimUygula(b, 10, QString(), itBelgeTutarInd, QString(), 0, 1));
    MemTable &t = b.dxMemSatis;
    t.Last();
    // The amount becomes a percentage of the item lines: 10 of 200 is 5 %. Measured against 210,
    // with the surcharge included, it would be about 4.76 %. The surcharge stays, so the net total
    // is 200 - 10 + 10.
    EXPECT_EQ(Satir(t, t.RecId(), kIndirimAlanlari),
              QStringLiteral("10|Belge indirimi tutarsal|1|5|-10|-"));
    EXPECT_DOUBLE_EQ(Toplam(b, "NETTOTAL"), 200);
    AyniOlmali(b);

    // In another currency the amount is converted at the given rate.
    ASSERT_TRUE(
        BelgeyeIndirimUygula(b, 2, QString(), itBelgeTutarInd, QStringLiteral("USD"), 1, 5));
    t.Last();
    // 2 USD at a rate of 5 is 10 in the receipt's own currency, and CURRTOTAL keeps the -2. RATE
    // is again 10 of 200, or 5 %, which here equals the exchange rate.
    EXPECT_EQ(Satir(t, t.RecId(),
                    {QStringLiteral("TOTAL"), QStringLiteral("CURRTOTAL"), QStringLiteral("RATE"),
                     QStringLiteral("SELLCURRCODE")}),
              QStringLiteral("-10|-2|5|USD"));
    AyniOlmali(b);

    // No rate: the rate message, nothing changed.
    const QStringList once = Bellek(b);
    EXPECT_FALSE(
        BelgeyeIndirimUygula(b, 2, QString(), itBelgeTutarInd, QStringLiteral("EUR"), 20, 0));
    EXPECT_EQ(m_mesajlar.Texts(),
              QStringList{QStringLiteral("EUR döviz koduna ait kur bulunamadı.")});
    EXPECT_EQ(Bellek(b), once);
}

TEST_P(Discounts, AnAmountOnAReceiptWithoutTotalIsRefused)
{
    TSatisBelgesi &b = *YeniBelge();
    Malzeme(b, 1001, QStringLiteral("8691234010013"), 0, 1, 20);
    b.GenelToplamHesapla();
    const QStringList once = Bellek(b);
    // With nothing to take a share of, the amount cannot be turned into a percentage, as 5 / 0 has
    // no finite value. The call has to stop before any line is written.
    EXPECT_FALSE(BelgeyeIndirimUygula(b, 5, QString(), itBelgeTutarInd, QString(), 0, 1));
    EXPECT_EQ(m_mesajlar.Texts(),
              QStringList{QStringLiteral("Belge toplamı sıfır olduğu için indirim yapılamaz.")});
    EXPECT_EQ(Bellek(b), once);
    MemTable &t = b.dxMemSatis;
    // Looks for inf or NaN in the fields computed by division, since the text snapshot covers only
    // TOTAL.
    for (t.First(); !t.Eof(); t.Next()) {
        for (const char *alan : {"VATAMNT", "VATMATRAH", "TOTALDISCOUNTS", "RATE"})
            EXPECT_TRUE(std::isfinite(t.FieldByName(QString::fromLatin1(alan)).AsFloat()));
    }
    AyniOlmali(b);
}

TEST_P(Discounts, DocumentSurchargeHasItsOwnVat)
{
    TSatisBelgesi &b = *YeniBelge();
    Malzeme(b, 1001, QStringLiteral("8691234010013"), 250, 1, 18);
    b.GenelToplamHesapla();
    ASSERT_TRUE(
        BelgeyeMasrafUygula(b, 10, 18, QStringLiteral("NAKLIYE"), mtBelgeYuzde, QString(), 0, 1));
    MemTable &t = b.dxMemSatis;
    t.Last();
    // 10 % of 250 is 25, split by the VAT rate given for the surcharge: 25 / 1.18 = 21.19 and
    // 3.81.
    EXPECT_EQ(
        Satir(t, t.RecId(),
              {QStringLiteral("LINETYPE"), QStringLiteral("ITEMNAME"), QStringLiteral("TOTAL"),
               QStringLiteral("VATMATRAH"), QStringLiteral("VATAMNT"), QStringLiteral("DISC1")}),
        QStringLiteral("14|NAKLIYE|25|21.19|3.81|10"));
    EXPECT_DOUBLE_EQ(Toplam(b, "SALESTOTAL"), 275);
    EXPECT_TRUE(b.boolBelgedeMasrafVar);
    AyniOlmali(b);

    // A new one replaces it; the cancel kind takes it and its separator away.
    ASSERT_TRUE(
        BelgeyeMasrafUygula(b, 5, 18, QStringLiteral("NAKLIYE"), mtBelgeTutar, QString(), 0, 1));
    EXPECT_EQ(Sayi(b, stBelgeMasrafi), 1);
    EXPECT_EQ(Sayi(b, stAraToplamAyraci), 1);
    ASSERT_TRUE(BelgeyeMasrafUygula(b, 0, 0, QString(), mtBelgeIptal, QString(), 0, 1));
    EXPECT_EQ(Sayi(b, stBelgeMasrafi), 0);
    // Both the separator and the flag have to go with the last document entry, returning the
    // receipt to 250.
    EXPECT_EQ(Sayi(b, stAraToplamAyraci), 0);
    EXPECT_FALSE(b.boolBelgedeMasrafVar);
    EXPECT_DOUBLE_EQ(Toplam(b, "NETTOTAL"), 250);
    AyniOlmali(b);
}

TEST_P(Discounts, TheAllLinesDiscountSkipsCancelledAndBarredLines)
{
    const QDateTime simdi = QDateTime::currentDateTime();
    // This rule bars item 1002 from discounts. Its dates lie a day either side of now, so the test
    // does not depend on the time at which it runs.
    ASSERT_TRUE(Store().Exec(
        QStringLiteral("INSERT INTO BV_PROMOTION (TYPE_, LINETYPE, GROUPTYPE, GROUPVALUE, "
                       "BEGDATE, ENDDATE) VALUES (1, 113, 12, '1002', :B, :E)"),
        {{QStringLiteral("B"), simdi.addDays(-1)}, {QStringLiteral("E"), simdi.addDays(1)}}));
    TSatisBelgesi &b = *YeniBelge();
    const int a = Malzeme(b, 1001, QStringLiteral("8691234010013"), 50, 1, 20);
    const int yasakli = Malzeme(b, 1002, QStringLiteral("8691234010020"), 40, 1, 20);
    const int iptal = Malzeme(b, 1003, QStringLiteral("8691234010037"), 30, 1, 20);
    const int c = Malzeme(b, 1004, QStringLiteral("8691234010044"), 20, 1, 20);
    MemTable &t = b.dxMemSatis;
    t.GotoRecId(yasakli);
    t.Edit();
    // The refusal message names the item, so the barred line needs a known name.
    t.FieldByName(QStringLiteral("ITEMNAME")).SetValue(QStringLiteral("Süt"));
    ASSERT_TRUE(t.Post());
    t.GotoRecId(iptal);
    t.Edit();
    t.FieldByName(QStringLiteral("CANCELLED")).SetValue(1);
    ASSERT_TRUE(t.Post());
    b.GenelToplamHesapla();

    t.GotoRecId(a);
    // The call succeeds although one line is barred: that line gets a message, the cancelled one
    // is passed over silently, and the other two are discounted.
    ASSERT_TRUE(TumSatirlaraIndirimUygula(b, 10, 50, QString(), itMlzYuzdeIndTumSatirlar, 0));
    EXPECT_EQ(m_mesajlar.Texts(), QStringList{QStringLiteral("Süt ürüne indirim uygulanamaz.")});
    EXPECT_EQ(Sayi(b, stSatirIndirimi), 2);
    for (const int kalem : {a, c}) {
        t.GotoRecId(kalem);
        t.Next();
        // The related amount given in the call, 50, is stored on both lines, even for the item
        // worth 20. The discount still comes from the rate: 5 + 2 = 7 in total.
        EXPECT_EQ(Satir(t, t.RecId(),
                        {QStringLiteral("LINETYPE"), QStringLiteral("RELATEDLINENR"),
                         QStringLiteral("RELATEDSTTOTAL")}),
                  QStringLiteral("2|%1|50").arg(kalem));
    }
    EXPECT_EQ(Satir(t, yasakli, {QStringLiteral("TOTALDISCOUNTS")}), QStringLiteral("0"));
    EXPECT_DOUBLE_EQ(Toplam(b, "DISCTOTAL"), 7);
    AyniOlmali(b);
}

TEST_P(Discounts, SubtotalPromotionsGoButTheDocumentDiscountStays)
{
    TSatisBelgesi &b = *YeniBelge();
    const int a = Malzeme(b, 1001, QStringLiteral("8691234010013"), 100, 1, 20);
    b.GenelToplamHesapla();
    MemTable &t = b.dxMemSatis;
    t.GotoRecId(a);
    // The last argument, 120, marks the discount as a subtotal promotion in DISCTYPE, which is how
    // the removal below finds it.
    ASSERT_TRUE(SatirIndirimUygula(b, 10, 100, QStringLiteral("PROMO"), itMlzYuzdeInd, 120));
    ASSERT_TRUE(BelgeyeIndirimUygula(b, 5, QString(), itBelgeYuzdeInd, QString(), 0, 1));
    // 10 % of 100 leaves 90, and 5 % of 90 is 4.5, together 14.5.
    EXPECT_EQ(Satir(t, a, {QStringLiteral("DISCTYPE"), QStringLiteral("TOTALDISCOUNTS")}),
              QStringLiteral("120|14.5"));

    AraToplamPromosyonlariniKaldir(b);
    EXPECT_EQ(Sayi(b, stSatirIndirimi), 0);
    // The document rate now applies to the full 100, so its share grows from 4.5 to 5. The item's
    // type and code are cleared as well, or it would still look like a promotion line.
    EXPECT_EQ(Satir(t, a,
                    {QStringLiteral("DISCTYPE"), QStringLiteral("DISC1CODE"),
                     QStringLiteral("TOTALDISCOUNTS")}),
              QStringLiteral("0||5"));
    EXPECT_DOUBLE_EQ(Toplam(b, "NETTOTAL"), 95);
    AyniOlmali(b);

    // Without any, nothing happens.
    b.dxMemTotals.Close();
    AraToplamPromosyonlariniKaldir(b);
    EXPECT_FALSE(b.dxMemTotals.Active());
}

TEST_P(Discounts, AReloadedReceiptIsRecomputedWithItsLineAndDocumentRates)
{
    {
        TSatisBelgesi &b = *YeniBelge();
        const int a = Malzeme(b, 1001, QStringLiteral("8691234010013"), 100, 1, 20);
        Malzeme(b, 1002, QStringLiteral("8691234010020"), 50, 2, 20);
        b.GenelToplamHesapla();
        b.dxMemSatis.GotoRecId(a);
        ASSERT_TRUE(SatirIndirimUygula(b, 10, 100, QString(), itMlzYuzdeInd, 0));
        ASSERT_TRUE(BelgeyeIndirimUygula(b, 5, QString(), itBelgeYuzdeInd, QString(), 0, 1));
        // The lines are spoiled in the journal: only the rates must count.
        ASSERT_TRUE(Store().Exec(QStringLiteral("UPDATE BV_TMPSTLINE SET VATMATRAH = 1, "
                                                "VATAMNT = 1 WHERE LINETYPE = 0")));
    }
    Belge &sonra = YeniBelge();
    // A second receipt is filled from the journal rows the first one left behind. Its items are
    // then found by type, without assuming that the line numbers are kept.
    ASSERT_TRUE(sonra.gunluk->BekleyenSatisiYukle());
    TSatisBelgesi &b = *sonra;
    MemTable &t = b.dxMemSatis;
    QStringList kalemler;
    for (t.First(); !t.Eof(); t.Next()) {
        if (t.FieldByName(QStringLiteral("LINETYPE")).AsInteger() == stSatis)
            kalemler << Satir(t, t.RecId(), kKalemAlanlari);
    }
    // Both rates must survive: 100 - 10 - 4.5 = 85.5 gives 71.25 and 14.25, and the second item,
    // 100 - 5 = 95, gives 79.17 and 15.83. Together they make 180.5. A base of 1 would mean that
    // the spoiled values were used.
    EXPECT_EQ(kalemler,
              (QStringList{QStringLiteral("14.5|71.25|14.25"), QStringLiteral("5|79.17|15.83")}));
    EXPECT_DOUBLE_EQ(b.dxMemTotals.FieldByName(QStringLiteral("NETTOTAL")).AsFloat(), 180.5);
}

TEST_P(Discounts, AWholesaleCustomerGetsTheWholesaleVat)
{
    // One item gets a wholesale VAT department and the other none, so both outcomes are covered.
    // Both are sold at 1 % first, which makes either change visible.
    ASSERT_TRUE(Store().Exec(QStringLiteral("UPDATE BV_ITEMS SET TOPKDVDEPNR = '4' "
                                            "WHERE ITEMREF = 1001")));
    ASSERT_TRUE(Store().Exec(QStringLiteral("UPDATE BV_ITEMS SET TOPKDVDEPNR = NULL "
                                            "WHERE ITEMREF = 1002")));
    TSatisBelgesi &b = *YeniBelge();
    const int a = Malzeme(b, 1001, QStringLiteral("8691234010013"), 120, 1, 1);
    const int c = Malzeme(b, 1002, QStringLiteral("8691234010020"), 50, 1, 1);
    b.GenelToplamHesapla();
    // The customer type is set after the lines exist, so the call has to revise lines already on
    // the receipt and their journal rows.
    b.iMusteriKartCrmTipi = 1;
    ASSERT_TRUE(b.KDVYiDegistirVeYenidenHesapla());
    MemTable &t = b.dxMemSatis;
    // The price stays 120 and only its split changes: 120 / 1.2 = 100 plus 20. The item without a
    // department ends at rate 0 and adds nothing to the VAT total.
    EXPECT_EQ(
        Satir(t, a,
              {QStringLiteral("RATE"), QStringLiteral("VATMATRAH"), QStringLiteral("VATAMNT")}),
        QStringLiteral("20|100|20"));
    EXPECT_EQ(Satir(t, c, {QStringLiteral("RATE"), QStringLiteral("VATAMNT")}),
              QStringLiteral("0|0"));
    EXPECT_DOUBLE_EQ(Toplam(b, "VATTOTAL"), 20);
    EXPECT_EQ(Rows(QStringLiteral("SELECT VAT FROM BV_TMPSTLINE ORDER BY LINENR")),
              (QStringList{QStringLiteral("20"), QStringLiteral("0")}));
}

// Parameterised tests run only once their suite is instantiated, so this line has to stay with the
// tests.
RUVO_ENGINE_TEST_SUITE(Discounts);
