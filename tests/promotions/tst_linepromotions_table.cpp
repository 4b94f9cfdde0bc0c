// The line promotion engine against the engine as it was before its keys
// became numbers (LinePromotionsBefore.inc): receipts rung up through the item
// entry on the generated promotion store, every line of the receipt compared
// after every entry and cancel. And the quantity rounding against the text
// round trip it replaces.
#include <random>

#include <gtest/gtest.h>

#include "LinePromotionsBefore.inc"

#include "Connections.h"
#include "DemoStore.h"
#include "LineAdd.h"
#include "LinePromotions.h"
#include "PromotionLookups.h"
#include "ReceiptJournalFixture.h"
#include "UserRights.h"
#include "app/Clock.h"

namespace {

TEST(QueryQuantity, IsTheFifteenDigitTextReadBack)
{
    const auto metin = [](double x) { return QString::number(x, 'g', 15).toDouble(); };
    std::vector<double> degerler{0.1 + 0.2,
                                 0.3 - 0.1 - 0.2,
                                 1.0 - 0.9 - 0.1,
                                 -0.0,
                                 1e-7,
                                 9.99999999999999e-8,
                                 1e15,
                                 999999999999999.4,
                                 100000000000000.5, // a true tie
                                 0.15,
                                 2.675,
                                 1e14,
                                 99999999999999.95,
                                 0.000123456789012345,
                                 123456.7890123456789,
                                 -7.35,
                                 1e300,
                                 5e-324};
    std::mt19937_64 random(11);
    std::uniform_int_distribution<int> adet(1, 400), binde(0, 999), basamak(0, 3);
    for (int i = 0; i < 100000; ++i) {
        // Sums and differences of quantities with up to three decimals, as lines hold them.
        double q = 0;
        const int n = 1 + i % 12;
        for (int j = 0; j < n; ++j) {
            static const double bolen[] = {1, 10, 100, 1000};
            const double miktar = (adet(random) * 1000 + binde(random)) / bolen[basamak(random)];
            q += j % 3 == 2 ? -miktar : miktar;
        }
        degerler.push_back(q);
        degerler.push_back(q / 7);
        degerler.push_back(std::ldexp(double(random() >> 11), int(random() % 120) - 90));
    }
    for (const double x : degerler) {
        const double beklenen = metin(x), bulunan = SorguMiktari(x);
        ASSERT_EQ(std::memcmp(&beklenen, &bulunan, sizeof(double)), 0)
            << std::setprecision(17) << x << ": " << beklenen << " != " << bulunan;
    }
    EXPECT_EQ(SorguMiktari(std::nan("")), 0.0);
    EXPECT_EQ(SorguMiktari(-HUGE_VAL), 0.0);
}

// One entry of a receipt: an item by its generated number with a quantity,
// or (item 0) the cancel of the receipt's line `miktar`, or a change of that
// line the engine does not make: (item -1) a line discount of another code,
// (item -2) a quantity of two written into the line.
struct TGiris
{
    int item;
    double miktar;
};

struct TFis
{
    const char *ad;
    int kartGrubu; // the customer group of the card on the receipt, 0 none
    std::vector<TGiris> girisler;
};

// Items 1 to 10,000 carry the rules; n and n + 300 share shelf, group and
// producer, so that a receipt of them gives the cheapest-item and cross kinds
// much to do.
std::vector<TFis> Fisler()
{
    std::vector<TFis> fisler;
    {
        // The promotion benchmarks' receipt: three in ten items with rules.
        TFis f{"BenchReceipt", 0, {}};
        for (int line = 1; line <= 200; ++line) {
            const int k = (line - 1) % 120;
            f.girisler.push_back({k % 10 < 3 ? 1 + k * 7 : kGeneratedRuleZone + 10001 + k * 13, 1});
        }
        fisler.push_back(f);
    }
    {
        // One shelf, group and producer; quantities in parts; cancels.
        TFis f{"DenseWithCancels", 0, {}};
        static const double miktarlar[] = {1, 2, 0.5, 3, 1.25, 1};
        for (int line = 1; line <= 90; ++line) {
            f.girisler.push_back({5 + 300 * (line % 30), miktarlar[line % 6]});
            if (line % 25 == 0)
                f.girisler.push_back({0, double(line / 2)});
        }
        fisler.push_back(f);
    }
    {
        // A customer of a group: every tenth rule is a group's. Free items too.
        TFis f{"CustomerGroupAndFreeItems", 3, {}};
        for (int line = 1; line <= 80; ++line) {
            const int n = line % 4 == 0 ? 1001 + line % 7 : 5 + 300 * (line % 17) + line % 3;
            f.girisler.push_back({n, line % 5 == 0 ? 2.0 : 1.0});
            if (line % 30 == 0)
                f.girisler.push_back({0, 3});
        }
        fisler.push_back(f);
    }
    {
        // Lines changed between the runs by others than the engine.
        TFis f{"ChangedBetweenRuns", 0, {}};
        for (int line = 1; line <= 60; ++line) {
            f.girisler.push_back({5 + 300 * (line % 12), 1});
            if (line % 9 == 0)
                f.girisler.push_back({-1, double(line - 3)});
            if (line % 11 == 0)
                f.girisler.push_back({-2, double(line / 3)});
            if (line % 20 == 0)
                f.girisler.push_back({0, double(line - 1)});
        }
        fisler.push_back(f);
    }
    {
        // Items outside every rule between items of one shelf, group and
        // producer, whose lines others change in between.
        TFis f{"OutsideItemsAndChangedLines", 0, {}};
        for (int line = 1; line <= 60; ++line) {
            f.girisler.push_back(
                {line % 3 == 0 ? 5 + 300 * (line % 7) : kGeneratedRuleZone + 20001 + line, 1});
            // The entries of the last two items of the shelf.
            if (line % 10 == 0)
                f.girisler.push_back({-2, double(line / 3 * 3 - 1)});
            if (line % 10 == 7)
                f.girisler.push_back({-1, double(line / 3 * 3 - 4)});
        }
        fisler.push_back(f);
    }
    {
        // Every shelf once and again: many small groups.
        TFis f{"ManyGroups", 5, {}};
        for (int line = 1; line <= 150; ++line)
            f.girisler.push_back({1 + (line * 37) % 900, 1});
        fisler.push_back(f);
    }
    return fisler;
}

class LinePromotionTable : public JournalTest
{
protected:
    void SetUp() override
    {
        JournalTest::SetUp();
        SessionValues &s = Session();
        s.AuthGroup = QStringLiteral("Z");
        s.CONVUSETYPE = 1;
        s.PROMOTIONSTYLE = 0;
        s.PROMODISCCODE = QStringLiteral("PROMO");
        PublishSession();
        SetLocalConnection(&Store());
        YetkileriYukle();
        // The generated rules run from the day before the clock's now: the
        // store is made on the server's time, which the engine compares.
        QString hata;
        const QDateTime sunucu = SunucuZamaniGetir(Store(), hata);
        ASSERT_TRUE(sunucu.isValid()) << hata.toStdString();
        {
            FixedClock saat(sunucu);
            Clock::Install(&saat);
            const bool ok = FillPromotionStore(Store(), true, 7, hata);
            Clock::Install(&m_clock);
            ASSERT_TRUE(ok) << hata.toStdString();
        }
        // Kinds the generated rules leave out: a group of all items, a NULL
        // group, a group counting undiscounted units only, cross rules on
        // every line and with a NULL side, one not yet begun.
        const auto kural = [&](SqlParams p) {
            p.insert(QStringLiteral("TYPE_"), 1);
            if (!p.contains(QStringLiteral("DISCTYPE")))
                p.insert(QStringLiteral("DISCTYPE"), 1);
            p.insert(QStringLiteral("CUSTGRPCODE"), QStringLiteral(""));
            if (!p.contains(QStringLiteral("BEGDATE")))
                p.insert(QStringLiteral("BEGDATE"), sunucu.addDays(-1));
            p.insert(QStringLiteral("ENDDATE"), sunucu.addDays(1));
            QStringList kolonlar, yerler;
            for (auto it = p.begin(); it != p.end(); ++it) {
                kolonlar << it.key();
                yerler << QLatin1Char(':') + it.key();
            }
            QString e;
            EXPECT_TRUE(Store().Exec(
                QStringLiteral("INSERT INTO BV_PROMOTION (") + kolonlar.join(QLatin1Char(',')) +
                    QStringLiteral(") VALUES (") + yerler.join(QLatin1Char(',')) + QLatin1Char(')'),
                p, &e))
                << e.toStdString();
        };
        const QString raf = GeneratedItemCode(5, GeneratedCode::Shelf);
        const QString grup = GeneratedItemCode(5, GeneratedCode::Group);
        const QString uretici = GeneratedItemCode(5, GeneratedCode::Producer);
        kural({{QStringLiteral("LINETYPE"), 6},
               {QStringLiteral("GROUPTYPE"), 0},
               {QStringLiteral("GROUPVALUE"), QStringLiteral("")},
               {QStringLiteral("TAKENITEMAMOUNT"), 7.0},
               {QStringLiteral("GIVEITEMAMOUNT"), 2.0},
               {QStringLiteral("PUANCALCTYPE"), 1},
               {QStringLiteral("DISCRATE"), 30.0}});
        kural({{QStringLiteral("LINETYPE"), 6},
               {QStringLiteral("GROUPTYPE"), 2},
               {QStringLiteral("TAKENITEMAMOUNT"), 2.0},
               {QStringLiteral("GIVEITEMAMOUNT"), 1.0},
               {QStringLiteral("DISCRATE"), 50.0}});
        kural({{QStringLiteral("LINETYPE"), 6},
               {QStringLiteral("GROUPTYPE"), 1},
               {QStringLiteral("GROUPVALUE"), raf},
               {QStringLiteral("TAKENITEMAMOUNT"), 4.0},
               {QStringLiteral("GIVEITEMAMOUNT"), 2.0},
               {QStringLiteral("PUANCALCTYPE"), 2},
               {QStringLiteral("DISCRATE"), 25.0}});
        kural({{QStringLiteral("LINETYPE"), 121},
               {QStringLiteral("GROUPTYPE"), 0},
               {QStringLiteral("FREEGROUPTYPE"), 1},
               {QStringLiteral("FREEGROUPVALUE"), raf},
               {QStringLiteral("TAKENITEMAMOUNT"), 5.0},
               {QStringLiteral("GIVEITEMAMOUNT"), 1.5},
               {QStringLiteral("DISCRATE"), 0.0}});
        kural({{QStringLiteral("LINETYPE"), 121},
               {QStringLiteral("GROUPTYPE"), 9},
               {QStringLiteral("GROUPVALUE"), grup},
               {QStringLiteral("FREEGROUPTYPE"), 0},
               {QStringLiteral("TAKENITEMAMOUNT"), 3.0},
               {QStringLiteral("GIVEITEMAMOUNT"), 1.0},
               {QStringLiteral("DISCRATE"), 15.0},
               {QStringLiteral("DISCTYPE"), 0}});
        kural({{QStringLiteral("LINETYPE"), 121},
               {QStringLiteral("GROUPTYPE"), 8},
               {QStringLiteral("FREEGROUPTYPE"), 8},
               {QStringLiteral("FREEGROUPVALUE"), uretici},
               {QStringLiteral("TAKENITEMAMOUNT"), 1.0},
               {QStringLiteral("GIVEITEMAMOUNT"), 1.0},
               {QStringLiteral("DISCRATE"), 40.0}});
        kural({{QStringLiteral("LINETYPE"), 121},
               {QStringLiteral("GROUPTYPE"), 8},
               {QStringLiteral("GROUPVALUE"), uretici},
               {QStringLiteral("FREEGROUPTYPE"), 8},
               {QStringLiteral("FREEGROUPVALUE"), uretici},
               {QStringLiteral("TAKENITEMAMOUNT"), 2.0},
               {QStringLiteral("GIVEITEMAMOUNT"), 1.0},
               {QStringLiteral("DISCRATE"), 60.0},
               {QStringLiteral("BEGDATE"), sunucu.addDays(1).addSecs(-60)}});
        PromosyonKurallariDegisti();
    }
    void TearDown() override
    {
        SetLocalConnection(nullptr);
        JournalTest::TearDown();
    }

    // Every line of the receipt, column by column; the line's own GUIDs and
    // the journal's keys, new for every receipt, left out.
    static QStringList Satirlar(MemTable &t)
    {
        QStringList satirlar;
        const QList<FieldDef> &alanlar = t.Fields();
        for (int row = 0; row < t.RecordCount(); ++row) {
            QStringList hucreler{QString::number(t.RecIdAt(row))};
            for (int f = 0; f < alanlar.size(); ++f) {
                const QString &ad = alanlar[f].name;
                if (ad.contains(QLatin1String("GUID"), Qt::CaseInsensitive))
                    continue;
                const QVariant v = t.ValueAt(row, f);
                hucreler << ad + QLatin1Char('=') +
                                (v.isNull() ? QStringLiteral("-")
                                 : v.metaType().id() == QMetaType::Double
                                     ? QString::number(v.toDouble(), 'g', 17)
                                     : v.toString());
            }
            satirlar << hucreler.join(QLatin1Char('|'));
        }
        return satirlar;
    }

    // The receipt rung up with one engine: the lines after every entry.
    std::vector<QStringList> Calistir(const TFis &fis, void (*motor)(TSatisBelgesi &, TGirisTipi))
    {
        Belge &b = YeniBelge();
        TSatisBelgesi &belge = *b;
        if (fis.kartGrubu)
            b.kartNo = GeneratedCustomerCard(fis.kartGrubu);
        TSatirEklemeEkrani ekran;
        ekran.TeraziTanimlari = TeraziTanimlariniYukle(&Store());
        ekran.SatiraPromosyonUygula = [&belge, motor](TGirisTipi giris) { motor(belge, giris); };
        std::vector<QStringList> sonra;
        MemTable &t = belge.dxMemSatis;
        std::vector<int> kalemler;
        for (const TGiris &g : fis.girisler) {
            if (g.item > 0) {
                EXPECT_TRUE(
                    MalzemeSatiraEkle(belge, ekran, GeneratedBarcode(g.item), g.miktar, 13, 1))
                    << fis.ad << " item " << g.item;
                kalemler.push_back(t.RecId());
            } else if (g.item == -1) {
                t.GotoRecId(kalemler.at(size_t(g.miktar)));
                const double toplam = t.FieldByName(QStringLiteral("TOTAL")).AsFloat();
                EXPECT_TRUE(
                    SatirIndirimUygula(belge, 10, toplam, QStringLiteral("ELLE"), itMlzYuzdeInd, 0))
                    << fis.ad << " discount of line " << g.miktar;
            } else if (g.item == -2) {
                t.GotoRecId(kalemler.at(size_t(g.miktar)));
                t.Edit();
                t.FieldByName(QStringLiteral("NETAMOUNT")).SetValue(2.0);
                t.Post();
            } else {
                // The cancel as the sale screen leaves it: the line's quantity 0
                // and a cancel line current.
                t.GotoRecId(kalemler.at(size_t(g.miktar)));
                const QVariant item = t.FieldByName(QStringLiteral("ITEMREF")).Value();
                t.Edit();
                t.FieldByName(QStringLiteral("NETAMOUNT")).SetValue(0.0);
                t.Post();
                t.Append();
                t.FieldByName(QStringLiteral("LINETYPE")).SetValue(int(stIptal));
                t.FieldByName(QStringLiteral("ITEMREF")).SetValue(item);
                t.FieldByName(QStringLiteral("NETAMOUNT")).SetValue(0.0);
                t.Post();
                motor(belge, gtIptal);
            }
            belge.GenelToplamHesapla();
            sonra.push_back(Satirlar(t));
        }
        GeciciBelgeyiSil(BekleyenFisReferansiGetir(&Store()), &Store());
        return sonra;
    }

    // Every receipt with both engines, line by line after every entry; with
    // `herFis` every receipt reaches the discounting kinds, otherwise one.
    void Karsilastir(bool herFis)
    {
        int hepsi = 0;
        for (const TFis &fis : Fisler()) {
            const std::vector<QStringList> onceki = Calistir(fis, &onceki::SatiraPromosyonUygula);
            const std::vector<QStringList> simdi = Calistir(fis, &SatiraPromosyonUygula);
            ASSERT_EQ(onceki.size(), simdi.size()) << fis.ad;
            int indirimli = 0;
            for (size_t i = 0; i < onceki.size(); ++i) {
                ASSERT_EQ(onceki[i].size(), simdi[i].size()) << fis.ad << " entry " << i + 1;
                for (qsizetype s = 0; s < onceki[i].size(); ++s)
                    ASSERT_EQ(onceki[i][s].toStdString(), simdi[i][s].toStdString())
                        << fis.ad << " entry " << i + 1 << " line " << s + 1;
                for (const QString &satir : onceki[i])
                    indirimli += satir.contains(QLatin1String("DISC1CODE=PROMO"));
            }
            // The receipt reached the discounting kinds at all.
            if (herFis) {
                EXPECT_GT(indirimli, 0) << fis.ad;
            }
            hepsi += indirimli;
        }
        EXPECT_GT(hepsi, 0);
    }
};

TEST_P(LinePromotionTable, EveryLineIsTheEngineBeforeOnTheGeneratedStore)
{
    Karsilastir(true);
}

// With the cheapest-item and cross rules alone, and none on every line, a
// line of an item outside their groups and sides leaves those kinds out, and
// a line inside them, which the earlier kinds no longer change, does not: the
// lines stay the same.
TEST_P(LinePromotionTable, LinesOutsideTheGroupsAndSidesLeaveTheLastKindsOutAlike)
{
    QString e;
    ASSERT_TRUE(Store().Exec(QStringLiteral("DELETE FROM BV_PROMOTION WHERE LINETYPE NOT IN (6, "
                                            "121) OR (LINETYPE = 6 AND GROUPTYPE = 0) OR "
                                            "(LINETYPE = 121 AND (GROUPTYPE = 0 OR "
                                            "FREEGROUPTYPE = 0))"),
                             {}, &e))
        << e.toStdString();
    PromosyonKurallariDegisti();
    const quint64 once = SessizGecilenPromosyonCalismalari();
    Karsilastir(false);
    EXPECT_GT(SessizGecilenPromosyonCalismalari(), once);
}

RUVO_ENGINE_TEST_SUITE(LinePromotionTable);

} // namespace
