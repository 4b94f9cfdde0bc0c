/*
 * Checks which promotions a receipt receives when a subtotal or payment key is pressed, and that
 * they can be taken back. A test stores rules and customers in the database, builds a receipt for
 * a card, and applies the promotions for one payment key. It then reads the outcome from the
 * receipt's lines and net total. Rules must be stored before promotions are applied, and the
 * helpers turn the resulting discounts into short strings for comparison.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Connections.h"
#include "DocumentPromotions.h"
#include "PromotionRules.h"
#include "ReceiptJournalFixture.h"

namespace {

// The document promotions of the subtotal and payment keys on receipts
// mirrored into the journal; rules are dated around the server's clock.
class DocumentPromotions : public JournalTest
{
protected:
    void SetUp() override
    {
        JournalTest::SetUp();
        SetLocalConnection(&Store());
        // The promotion code is part of the session, and the change takes effect only through the
        // publishing call that follows.
        Session().PROMODISCCODE = QStringLiteral("PROMO");
        PublishSession();
        QString hata;
        // Rule dates are measured from the database server's clock, so a difference between the
        // two machines cannot push a rule outside its period. If the time cannot be read, the
        // fatal assertion in SetUp keeps the test body from running.
        m_simdi = SunucuZamaniGetir(Store(), hata);
        ASSERT_TRUE(m_simdi.isValid()) << hata.toStdString();
    }
    void TearDown() override
    {
        SetLocalConnection(nullptr);
        JournalTest::TearDown();
    }

    // Stores one rule from the columns a test cares about and fills in the rest, so a test can
    // override any default by naming it. Column names become part of the statement and must be
    // literals from the tests; values are bound.
    void Kural(std::initializer_list<std::pair<const char *, QVariant>> degerler)
    {
        SqlParams alanlar;
        for (const auto &[ad, deger] : degerler)
            alanlar.insert(QString::fromLatin1(ad), deger);
        // By default a rule has no payment type or customer group and is valid for an hour either
        // side of the server time.
        const SqlParams varsayilan{{QStringLiteral("TYPE_"), 1},
                                   {QStringLiteral("DISCTYPE"), 1},
                                   {QStringLiteral("PAYMENTTYPE"), 0},
                                   {QStringLiteral("CUSTGRPCODE"), QStringLiteral("")},
                                   {QStringLiteral("BEGDATE"), m_simdi.addSecs(-3600)},
                                   {QStringLiteral("ENDDATE"), m_simdi.addSecs(3600)}};
        for (auto it = varsayilan.begin(); it != varsayilan.end(); ++it) {
            if (!alanlar.contains(it.key()))
                alanlar.insert(it.key(), it.value());
        }
        QStringList kolonlar, yerler;
        for (auto it = alanlar.begin(); it != alanlar.end(); ++it) {
            kolonlar << it.key();
            yerler << QLatin1Char(':') + it.key();
        }
        QString hata;
        // A fatal assertion leaves only this helper; the calling test is marked as failed but
        // continues.
        ASSERT_TRUE(
            Store().Exec(QStringLiteral("INSERT INTO BV_PROMOTION (%1) VALUES (%2)")
                             .arg(kolonlar.join(QLatin1Char(',')), yerler.join(QLatin1Char(','))),
                         alanlar, &hata))
            << hata.toStdString();
    }

    // Adds a customer whose name is the card number too, with a personal discount rate and an
    // optional group for rules limited to one.
    void Musteri(const QString &kart, double oran, const QString &grup = QString())
    {
        QString hata;
        ASSERT_TRUE(Store().Exec(
            QStringLiteral("INSERT INTO BV_CUSTOMER (TYPE_, CARDNO, NAME_, "
                           "GRPCODE, DISCRATE) VALUES (0, :C, :C, :G, :R)"),
            {{QStringLiteral("C"), kart}, {QStringLiteral("G"), grup}, {QStringLiteral("R"), oran}},
            &hata))
            << hata.toStdString();
    }

    // A receipt of lines (item, quantity, price) with the card `kart`.
    TSatisBelgesi &Fis(const QList<std::tuple<int, double, double>> &satirlar,
                       const QString &kart = QString())
    {
        Belge &b = YeniBelge();
        b.kartNo = kart;
        Belge *p = &b;
        // The callback reads the card through the pointer at the time of the call, so the receipt
        // object has to stay alive as long as its callback.
        b->MusteriKartNo = [p] { return p->kartNo; };
        // The tuples give quantity before price, while the line helper wants price first. Line
        // numbers are appended across receipts: first() belongs to the oldest receipt since the
        // last clear, last() to the newest line.
        for (const auto &[item, miktar, fiyat] : satirlar)
            m_kalemler.append(
                Malzeme(*b, item, QStringLiteral("869%1").arg(item), fiyat, miktar, 20));
        b->GenelToplamHesapla();
        return *b;
    }

    static double NetToplam(TSatisBelgesi &b)
    {
        b.dxMemTotals.First();
        return b.dxMemTotals.FieldByName(QStringLiteral("NETTOTAL")).AsFloat();
    }

    // "name|total" of the promotion document discount, "-" without one.
    static QString BelgeIndirimi(TSatisBelgesi &b)
    {
        MemTable &t = b.dxMemSatis;
        for (int row = 0; row < t.RecordCount(); ++row) {
            if (t.ValueAt(row, t.FieldIndex(QStringLiteral("LINETYPE"))).toInt() ==
                stPromosyonBelgeIndirimi)
                return t.ValueAt(row, t.FieldIndex(QStringLiteral("ITEMNAME"))).toString() +
                       QLatin1Char('|') +
                       QString::number(
                           t.ValueAt(row, t.FieldIndex(QStringLiteral("TOTAL"))).toDouble(), 'f',
                           2);
        }
        return QStringLiteral("-");
    }

    // The subtotal-promotion discounts as "rate@item line" in line order.
    static QStringList AraToplamIndirimleri(TSatisBelgesi &b)
    {
        MemTable &t = b.dxMemSatis;
        QStringList sonuc;
        for (int row = 0; row < t.RecordCount(); ++row) {
            const int tip = t.ValueAt(row, t.FieldIndex(QStringLiteral("LINETYPE"))).toInt();
            // Both line types count, provided DISCTYPE is 120, so ordinary line discounts are left
            // out. The 'g' format drops trailing zeros, which lets 16 be compared as plain text.
            if ((tip == stSatirIndirimi || tip == stPromosyonSatirIndirimi) &&
                t.ValueAt(row, t.FieldIndex(QStringLiteral("DISCTYPE"))).toInt() == 120)
                sonuc
                    << QString::number(
                           t.ValueAt(row, t.FieldIndex(QStringLiteral("RATE"))).toDouble(), 'g',
                           8) +
                           QLatin1Char('@') +
                           t.ValueAt(row, t.FieldIndex(QStringLiteral("RELATEDLINENR"))).toString();
        }
        return sonuc;
    }

    QDateTime m_simdi;
    QList<int> m_kalemler;
};

// The receipt is 5 x 50 = 250 throughout, which exceeds every threshold, so only the card and the
// payment key decide. Key 0 accepts rules with payment type 1, key 1 those with type 2, and key -1
// neither.
TEST_P(DocumentPromotions, TheBestOfTheThreeCandidatesBecomesTheDocumentDiscount)
{
    Musteri(QStringLiteral("K10"), 10);
    Musteri(QStringLiteral("K20"), 20);
    Musteri(QStringLiteral("KG"), 0, QStringLiteral("ALTIN"));
    // Bands: 15 % over 100 for cash payments, 40 over 200 for the ALTIN group,
    // 50 % over 150 for card payments only.
    Kural({{"LINETYPE", 1}, {"SHOPPINGTOTAL", 100}, {"DISCRATE", 15}, {"PAYMENTTYPE", 1}});
    Kural({{"LINETYPE", 1},
           {"SHOPPINGTOTAL", 200},
           {"DISCPRICE", 40},
           {"DISCTYPE", 0},
           {"CUSTGRPCODE", QStringLiteral("ALTIN")}});
    Kural({{"LINETYPE", 1}, {"SHOPPINGTOTAL", 150}, {"DISCRATE", 50}, {"PAYMENTTYPE", 2}});
    const struct
    {
        const char *kart;
        int odemeTipi;
        const char *indirim;
        double net;
    } cases[] = {
        {"", 0, "Promosyon indirimi %15.00|-37.50", 212.50},
        {"K10", 0, "Promosyon indirimi %15.00|-37.50", 212.50}, // the band is worth more
        {"K20", 0, "Promosyon indirimi %20.00|-50.00", 200.00}, // the customer's rate
        // The group's amount: 40 of 250 is 16 %, above the 15 % band.
        {"KG", 0, "Promosyon indirimi tutarsal|-40.00", 210.00},
        // Card rows only on the card key, cash rows not on the mixed key.
        {"", 1, "Promosyon indirimi %50.00|-125.00", 125.00},
        {"", -1, "-", 250.00},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.kart) + " " + std::to_string(c.odemeTipi));
        // A new receipt for each case keeps an earlier discount from changing the next result.
        TSatisBelgesi &b = Fis({{1, 5, 50}}, QString::fromLatin1(c.kart));
        BelgeyePromosyonUygula(b, c.odemeTipi);
        EXPECT_EQ(BelgeIndirimi(b), QString::fromUtf8(c.indirim));
        EXPECT_NEAR(NetToplam(b), c.net, 0.001);
    }
}

TEST_P(DocumentPromotions, ReturnsAndOpenDocumentsGetNothing)
{
    // Both rules have a threshold of 10 against a receipt of 250, so either would apply to an
    // ordinary sale; only the document's type or state can hold them back.
    Kural({{"LINETYPE", 1}, {"SHOPPINGTOTAL", 10}, {"DISCRATE", 15}});
    Kural({{"LINETYPE", 120},
           {"SHOPPINGTOTAL", 10},
           {"TAKENITEMAMOUNT", 1},
           {"ITEMREF", 1},
           {"SELLPRICE", 1},
           {"PUANCALCTYPE", 1}});
    TSatisBelgesi &iade = Fis({{1, 5, 50}});
    // The type is changed after the receipt is built and before promotions are applied, so the
    // lines are the same as those of a normal sale.
    iade.FBelgeTipi = btPerakendeSatisIadeFaturasi;
    BelgeyePromosyonUygula(iade, 0);
    EXPECT_EQ(BelgeIndirimi(iade), "-");
    EXPECT_TRUE(AraToplamIndirimleri(iade).isEmpty());
    TSatisBelgesi &acik = Fis({{1, 5, 50}});
    acik.FBelgeDurumu = bdAcik;
    BelgeyePromosyonUygula(acik, 0);
    EXPECT_EQ(BelgeIndirimi(acik), "-");
    EXPECT_TRUE(AraToplamIndirimleri(acik).isEmpty());
}

TEST_P(DocumentPromotions, TheSubtotalPromotionSellsTheItemAtItsPromotionPrice)
{
    // Five units of 50 (250) and a set of two per 100 of the total at 30 each.
    const struct
    {
        int puanHesapTipi;
        double alinan;
        double alisveris;
        QStringList beklenen; // rate of the discount
    } cases[] = {
        {1, 2, 100, {"16"}}, // bands 2, sets 2: two units of 20 off 250
        {0, 2, 100, {"8"}},  // one unit only, however many sets
        {1, 6, 100, {}},     // fewer units than a set
        {1, 2, 0, {}},       // a zero threshold gives nothing, and no NaN
        {1, 0, 100, {}},     // a zero set size the same
    };
    for (const auto &c : cases) {
        // Combines the three inputs into one number that differs for each case: the first shows
        // 1120, the second 120.
        SCOPED_TRACE(c.puanHesapTipi * 1000 + c.alinan * 10 + c.alisveris);
        QString hata;
        // Rules stay in the database between cases, so the previous one is deleted, or it would
        // compete with the new one.
        ASSERT_TRUE(Store().Exec(QStringLiteral("DELETE FROM BV_PROMOTION"), {}, &hata));
        Kural({{"LINETYPE", 120},
               {"SHOPPINGTOTAL", c.alisveris},
               {"TAKENITEMAMOUNT", c.alinan},
               {"ITEMREF", 1},
               {"SELLPRICE", 30},
               {"PUANCALCTYPE", c.puanHesapTipi}});
        // Cleared so that first() is the promoted item of this case's receipt.
        m_kalemler.clear();
        TSatisBelgesi &b = Fis({{1, 5, 50}, {2, 1, 10}});
        BelgeyePromosyonUygula(b, 0);
        QStringList beklenen;
        for (const QString &oran : c.beklenen)
            beklenen << oran + QLatin1Char('@') + QString::number(m_kalemler.first());
        EXPECT_EQ(AraToplamIndirimleri(b), beklenen);
        // A zero threshold or set size must not reach a division, since inf or NaN would spread
        // into the total.
        EXPECT_TRUE(std::isfinite(NetToplam(b)));
        // Cancelling the subtotal entry takes them back.
        AraToplamPromosyonlariniKaldir(b);
        b.GenelToplamHesapla();
        EXPECT_TRUE(AraToplamIndirimleri(b).isEmpty());
        // Back to 250 + 10, also in the cases where no promotion was given and there was nothing
        // to remove.
        EXPECT_NEAR(NetToplam(b), 260, 0.001);
    }
}

TEST_P(DocumentPromotions, FlaggedLinesReduceTheBasesAndAreNeverDiscounted)
{
    Kural({{"LINETYPE", 1}, {"SHOPPINGTOTAL", 100}, {"DISCRATE", 10}});
    Kural({{"LINETYPE", 120},
           {"SHOPPINGTOTAL", 10},
           {"TAKENITEMAMOUNT", 1},
           {"ITEMREF", 1},
           {"SELLPRICE", 1},
           {"PUANCALCTYPE", 1}});
    // Every line flagged: the bases are 0, so neither the band nor the
    // subtotal promotion applies, and nothing divides by zero.
    TSatisBelgesi &b = Fis({{1, 5, 50}});
    MemTable &t = b.dxMemSatis;
    // last() is the line just added, and the flag must be posted before promotions are applied.
    t.GotoRecId(m_kalemler.last());
    t.Edit();
    t.FieldByName(QStringLiteral("iPromoStatus")).SetValue(1);
    ASSERT_TRUE(t.Post());
    BelgeyePromosyonUygula(b, 0);
    EXPECT_EQ(BelgeIndirimi(b), "-");
    EXPECT_TRUE(AraToplamIndirimleri(b).isEmpty());
    EXPECT_NEAR(NetToplam(b), 250, 0.001);
}

} // namespace

// The suite has to be instantiated for its parameterised tests to run.
RUVO_ENGINE_TEST_SUITE(DocumentPromotions);
