/*
 * Checks the loyalty points a receipt earns, gives back or spends, from the rule lookup to the
 * rows written to the database. The fixture makes the test store the local connection and adds two
 * customers; Kural then adds rules, and Satir or NetToplam fills the receipt. BelgePuaniHesapla
 * and SatirPuaniHesapla only compute points. KazanilanPuanlariYaz and HarcananPuanlariYaz also
 * store them, for the receipt header that Baglam inserts, so Baglam has to run before them.
 */
#include <gtest/gtest.h>

#include "Connections.h"
#include "LoyaltyPoints.h"
#include "SalePoints.h"
#include "SalesDocument.h"
#include "Session.h"
#include "TestFixtures.h"
#include "db/Query.h"

namespace {

class SalePoints : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The store exists only after the base SetUp. TearDown goes the other way and clears the
        // connection before the base class takes the store down.
        SetLocalConnection(&Store());
        Exec("INSERT INTO BV_CUSTOMER (CARDNO, GRPCODE) VALUES ('K1', 'ALTIN')");
        Exec("INSERT INTO BV_CUSTOMER (CARDNO, GRPCODE) VALUES ('K2', '')");
    }
    void TearDown() override
    {
        SetLocalConnection(nullptr);
        // One test switches this off, and the value would otherwise stay for the tests that
        // follow.
        Session().PointNegReturnAcik = true;
        EngineTest::TearDown();
    }
    void Exec(const QString &sql, const SqlParams &params = {})
    {
        QString error;
        // A failed ASSERT leaves only this helper, not the test that called it, so the test goes
        // on and may report further failures.
        ASSERT_TRUE(Store().Exec(sql, params, &error)) << error.toStdString();
    }
    // A points rule valid all year: kind 0 document band or 5 item rule.
    void Kural(int satirTipi, double ilk, double son, double oran, const QString &grup,
               int malzeme = 0, double puanDegeri = 0.5, int gun = 1)
    {
        // POINTRATE is points per unit of money and AVBLPOINTTOTAL the money value of one point.
        // The argument gun is the day in January on which the rule starts, which lets a test make
        // one rule newer than another.
        Exec(QStringLiteral("INSERT INTO BV_PROMOTION (TYPE_, LINETYPE, FIRSTTOTAL, LASTTOTAL, "
                            "POINTRATE, AVBLPOINTTOTAL, CUSTGRPCODE, ITEMREF, BEGDATE, ENDDATE) "
                            "VALUES (0, :T, :I, :S, :O, :D, :G, :M, :B, :E)"),
             {{QStringLiteral("T"), satirTipi},
              {QStringLiteral("I"), ilk},
              {QStringLiteral("S"), son},
              {QStringLiteral("O"), oran},
              {QStringLiteral("D"), puanDegeri},
              {QStringLiteral("G"), grup},
              {QStringLiteral("M"), malzeme},
              {QStringLiteral("B"), QDateTime(QDate(2026, 1, gun), QTime(0, 0))},
              {QStringLiteral("E"), QDateTime(QDate(2026, 12, 31), QTime(23, 59))}});
    }
    static void Satir(TSatisBelgesi &b, int malzeme, double matrah, double kdv, int tip = 0)
    {
        b.dxMemSatis.Append();
        b.dxMemSatis.FieldByName(QStringLiteral("LINETYPE")).SetValue(tip);
        b.dxMemSatis.FieldByName(QStringLiteral("ITEMREF")).SetValue(malzeme);
        b.dxMemSatis.FieldByName(QStringLiteral("NETAMOUNT")).SetValue(1.0);
        b.dxMemSatis.FieldByName(QStringLiteral("VATMATRAH")).SetValue(matrah);
        b.dxMemSatis.FieldByName(QStringLiteral("VATAMNT")).SetValue(kdv);
        b.dxMemSatis.Post();
    }
    static void NetToplam(TSatisBelgesi &b, double tutar)
    {
        // Reuses the row if there is one, so the totals table never holds more than one however
        // often this is called.
        if (b.dxMemTotals.IsEmpty())
            b.dxMemTotals.Append();
        else
            b.dxMemTotals.Edit();
        b.dxMemTotals.FieldByName(QStringLiteral("NETTOTAL")).SetValue(tutar);
        b.dxMemTotals.Post();
    }
    TPuanYazmaBaglami Baglam(double para, const QString &kart)
    {
        // Always inserts the same reference, 40, so a test that calls this in a loop has to empty
        // BV_STFICHE first.
        Exec("INSERT INTO BV_STFICHE (LOGICALREF, TYPE_) VALUES (40, 0)");
        TPuanYazmaBaglami b;
        b.Baglanti = &Store();
        b.STFicheRef = 40;
        b.SonOdemeRef = 77;
        b.ParaToplami = para;
        b.Tarih = m_clock.Now();
        b.Sube = 3;
        b.KsKodu = QStringLiteral("01");
        b.KasiyerKodu = QStringLiteral("0001");
        b.LogoCrmRef = 12;
        b.MusteriKartNo = kart;
        return b;
    }
    // Values come in the order of the SELECT list, and the tests address them by position. Adding
    // a column in the middle of a query shifts the indexes.
    QList<QVariantList> Satirlar(const QString &sql)
    {
        Query q(Store());
        EXPECT_TRUE(q.OpenSql(sql)) << q.LastError().toStdString();
        QList<QVariantList> rows;
        for (q.First(); !q.Eof(); q.Next()) {
            QVariantList row;
            for (int i = 0; i < q.FieldCount(); ++i)
                row << q.FieldByIndex(i).Value();
            rows << row;
        }
        return rows;
    }
};

// For K1 at 600 both of its bands start low enough, and the one with the higher LASTTOTAL wins
// even though 600 is above it: 600 × 0.01 = 6, not 60. At 150 only the first is reached, giving
// 15. The rule without a group serves K2 and the unknown card, 600 × 0.02 = 12.
TEST_P(SalePoints, ReceiptPointsFollowTheCustomersGroup)
{
    Kural(0, 100, 200, 0.10, QStringLiteral("ALTIN"));
    Kural(0, 200, 500, 0.01, QStringLiteral("ALTIN"));
    Kural(0, 0, 0, 0.02, QString());
    Kural(0, 1000, 2000, 5, QString());
    const struct
    {
        const char *kart;
        double net;
        double puan;
    } cases[] = {
        {"", 600, 0},      // no card, no points
        {"K1", 600, 6},    // both bands reach; the higher LASTTOTAL one
        {"K1", 150, 15},   // only the first band
        {"K2", 149.90, 3}, // no group: the rule without one, 2.998 rounded
        {"K9", 600, 12},   // a card nobody holds has no group either
        {"K1", 0, 0},
    };
    for (const auto &c : cases) {
        TSatisBelgesi b;
        NetToplam(b, c.net);
        double puan = -1;
        QString hata;
        ASSERT_TRUE(BelgePuaniHesapla(b, QString::fromUtf8(c.kart), Store(), puan, &hata))
            << hata.toStdString();
        EXPECT_DOUBLE_EQ(puan, c.puan) << c.kart << " " << c.net;
    }
}

// Two rules fit item 7, and the one that starts on the 20th wins: 23.6 × 0.2 = 4.72, rounded to 5.
// The older rule would give 2.36. Each call looks at the line just added; the 5 from the first
// line is not carried over.
TEST_P(SalePoints, LinePointsTakeTheNewestItemRule)
{
    Kural(5, 0, 0, 0.1, QStringLiteral("ALTIN"), 7, 0.5, 1);
    Kural(5, 0, 0, 0.2, QStringLiteral("ALTIN"), 7, 0.5, 20);
    Kural(5, 50, 0, 1, QStringLiteral("ALTIN"), 8);
    TSatisBelgesi b;
    Satir(b, 7, 20, 3.6); // 23.6 × 0.2
    double puan = 0;
    ASSERT_TRUE(SatirPuaniHesapla(b, QStringLiteral("K1"), Store(), puan));
    EXPECT_DOUBLE_EQ(puan, 5);
    // The rule for item 8 starts at 50 and the line is worth 20 + 3.6 = 23.6, so a match on the
    // item alone is not enough.
    Satir(b, 8, 20, 3.6); // below the rule's lowest amount
    ASSERT_TRUE(SatirPuaniHesapla(b, QStringLiteral("K1"), Store(), puan));
    EXPECT_DOUBLE_EQ(puan, 0);
    Satir(b, 7, 20, 3.6, 2); // a discount line earns nothing
    ASSERT_TRUE(SatirPuaniHesapla(b, QStringLiteral("K1"), Store(), puan));
    EXPECT_DOUBLE_EQ(puan, 0);
}

// 118 × 0.1 = 11.8 is rounded to 12 points first, and the value is taken from the rounded figure,
// 12 × 0.25 = 3. Both go to the header and to a BV_PUANLINE row.
TEST_P(SalePoints, ASaleEarnsBandPointsWrittenOnTheHeaderAndAsARow)
{
    Kural(0, 10, 0, 0.1, QStringLiteral("ALTIN"), 0, 0.25);
    TSatisBelgesi b;
    Satir(b, 7, 100, 18);
    double puan = 0, tutar = 0;
    QString hata;
    ASSERT_TRUE(KazanilanPuanlariYaz(b, Baglam(118, QStringLiteral("K1")), puan, tutar, &hata))
        << hata.toStdString();
    EXPECT_DOUBLE_EQ(puan, 12); // 11.8 rounded
    EXPECT_DOUBLE_EQ(tutar, 3);
    const auto baslik = Satirlar(QStringLiteral("SELECT POINTAMOUNT, POINTTOTAL FROM BV_STFICHE"));
    ASSERT_EQ(baslik.size(), 1);
    EXPECT_DOUBLE_EQ(baslik[0][0].toDouble(), 12);
    EXPECT_DOUBLE_EQ(baslik[0][1].toDouble(), 3);
    const auto puanlar = Satirlar(QStringLiteral(
        "SELECT TYPE_, STFICHEREF, PAYMENTREF, PUAN, PUANPRICE, UNITPUANPRICE, PAYMENTTOTAL, "
        "KSCODE, CASHIERCODE, LOGOCRMREF, CUSTCARDNO, STATUS, STARTTIME FROM BV_PUANLINE"));
    ASSERT_EQ(puanlar.size(), 1);
    const QVariantList beklenen{0,
                                40,
                                77,
                                12.0,
                                3.0,
                                0.25,
                                118.0,
                                QStringLiteral("01"),
                                QStringLiteral("0001"),
                                12,
                                QStringLiteral("K1"),
                                0,
                                QStringLiteral("00:00:00")};
    // Compared as text, so it does not matter whether a column comes back as an integer or a
    // floating-point number: 12 and 12.0 both read as 12.
    for (int i = 0; i < beklenen.size(); ++i)
        EXPECT_EQ(puanlar[0][i].toString(), beklenen[i].toString()) << i;
    // The earned points are also appended to the receipt as a last row of type 98, with the points
    // and not their money value in TOTAL.
    b.dxMemSatis.Last();
    EXPECT_EQ(b.dxMemSatis.FieldByName(QStringLiteral("LINETYPE")).AsInteger(), 98);
    EXPECT_EQ(b.dxMemSatis.FieldByName(QStringLiteral("ITEMNAME")).AsString(),
              QStringLiteral("Kazanılan Puan"));
    EXPECT_DOUBLE_EQ(b.dxMemSatis.FieldByName(QStringLiteral("TOTAL")).AsFloat(), 12);
}

// The rule alone would give 118 points. The LINETYPE 111 entry names item 7 and takes the line
// out, and in the second pass no money was paid either. Starting puan at -1 proves that the call
// writes the 0.
TEST_P(SalePoints, NothingIsEarnedOnExcludedItemsOrAPointsPayment)
{
    Kural(0, 0, 0, 1, QStringLiteral("ALTIN"));
    Exec("INSERT INTO BV_PROMOTION (TYPE_, LINETYPE, ITEMREF, BEGDATE, ENDDATE) "
         "VALUES (0, 111, 7, '2000-01-01 00:00:00', '2099-01-01 00:00:00')");
    for (double para : {118.0, 0.0}) {
        TSatisBelgesi b;
        Satir(b, 7, 100, 18);
        Exec("DELETE FROM BV_STFICHE");
        double puan = -1, tutar = -1;
        ASSERT_TRUE(KazanilanPuanlariYaz(b, Baglam(para, QStringLiteral("K1")), puan, tutar));
        EXPECT_DOUBLE_EQ(puan, 0);
        EXPECT_TRUE(Satirlar(QStringLiteral("SELECT LOGICALREF FROM BV_PUANLINE")).isEmpty());
    }
}

// The return would take back 118 points worth 11.80. In the first case 1.050 is read as 1050,
// enough for all 118, but the value is cut to 4.5. In the second the empty value text counts as 0,
// so nothing is taken back.
TEST_P(SalePoints, AReturnTakesBackAtMostWhatTheCustomerHas)
{
    Kural(0, 0, 0, 1, QStringLiteral("ALTIN"), 0, 0.1);
    Session().PointNegReturnAcik = false; // POINTNEGRETURN 1
    const struct
    {
        const char *ekrandakiPuan; // as the screen shows them, thousands separator included
        const char *ekrandakiTutar;
        double puan, tutar;
    } cases[] = {
        {"1.050", "4,5", 118, 4.5}, // enough points; their value is capped
        {"100", "", 100, 0},        // an empty value caps it to nothing: no row
    };
    for (const auto &c : cases) {
        Exec("DELETE FROM BV_STFICHE");
        Exec("DELETE FROM BV_PUANLINE");
        TSatisBelgesi b;
        b.FBelgeTipi = 2;
        Satir(b, 7, 100, 18);
        TPuanYazmaBaglami baglam = Baglam(118, QStringLiteral("K1"));
        baglam.EkrandakiPuan = QString::fromUtf8(c.ekrandakiPuan);
        baglam.EkrandakiPuanTutari = QString::fromUtf8(c.ekrandakiTutar);
        double puan = 0, tutar = 0;
        ASSERT_TRUE(KazanilanPuanlariYaz(b, baglam, puan, tutar));
        const auto puanlar = Satirlar(QStringLiteral("SELECT TYPE_, PUAN FROM BV_PUANLINE"));
        if (c.tutar == 0) {
            EXPECT_DOUBLE_EQ(puan, 0);
            EXPECT_TRUE(puanlar.isEmpty());
            continue;
        }
        // The caller gets negative figures, while the stored row keeps PUAN positive and marks the
        // direction with TYPE_ 1.
        EXPECT_DOUBLE_EQ(puan, -c.puan);
        EXPECT_DOUBLE_EQ(tutar, -c.tutar);
        ASSERT_EQ(puanlar.size(), 1);
        EXPECT_EQ(puanlar[0][0].toInt(), 1);
        EXPECT_DOUBLE_EQ(puanlar[0][1].toDouble(), c.puan);
        b.dxMemSatis.Last();
        EXPECT_EQ(b.dxMemSatis.FieldByName(QStringLiteral("ITEMNAME")).AsString(),
                  QStringLiteral("İade Alınan Puan"));
    }
}

// Points and value come from the row in dxMemPuanHarca, 200 × 0.1 = 20, and are returned negative.
// KSCODE 02 from that row takes precedence over the 01 in the context, while the card number,
// which the row lacks, comes from the context.
TEST_P(SalePoints, SpentPointsAreDebitedFromTheSpendRow)
{
    TSatisBelgesi b;
    b.dxMemPuanHarca.Append();
    b.dxMemPuanHarca.FieldByName(QStringLiteral("PUAN")).SetValue(200.0);
    b.dxMemPuanHarca.FieldByName(QStringLiteral("PUANPRICE")).SetValue(20.0);
    b.dxMemPuanHarca.FieldByName(QStringLiteral("UNITPUANPRICE")).SetValue(0.1);
    b.dxMemPuanHarca.FieldByName(QStringLiteral("KSCODE")).SetValue(QStringLiteral("02"));
    b.dxMemPuanHarca.Post();
    double puan = 0, tutar = 0;
    ASSERT_TRUE(HarcananPuanlariYaz(b, Baglam(0, QStringLiteral("K1")), puan, tutar));
    EXPECT_DOUBLE_EQ(puan, -200);
    EXPECT_DOUBLE_EQ(tutar, -20);
    const auto puanlar = Satirlar(
        QStringLiteral("SELECT TYPE_, PAYMENTREF, PUAN, KSCODE, CUSTCARDNO FROM BV_PUANLINE"));
    ASSERT_EQ(puanlar.size(), 1);
    EXPECT_EQ(puanlar[0][0].toInt(), 1);
    EXPECT_EQ(puanlar[0][1].toInt(), 77);
    EXPECT_EQ(puanlar[0][3].toString(), QStringLiteral("02"));
    EXPECT_EQ(puanlar[0][4].toString(), QStringLiteral("K1"));
}

RUVO_ENGINE_TEST_SUITE(SalePoints);

} // namespace
