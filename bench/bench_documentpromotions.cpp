// The document promotions on the large promotion store. BM-5: the subtotal
// key (BelgeyePromosyonUygula with kind 0) on the BM-1 receipt of 200 lines,
// with the store's 200 band rows (LINETYPE 1 and 7) and its 200 subtotal rows
// plus 50 more that name items of the receipt. BM-6: the gift-cheque promotion
// after the save of that receipt, with 500 rules of LINETYPE 125 and the
// store's 5,000 item-group rows, without print and fiscal request.
#include "BenchStore.h"

#include <algorithm>
#include <vector>

#include "Connections.h"
#include "DocumentPromotions.h"
#include "GiftCheques.h"
#include "LineAdd.h"
#include "PromotionLookups.h"
#include "PromotionRules.h"
#include "ReceiptJournal.h"
#include "SalePosting.h"
#include "SalesDocument.h"
#include "Session.h"
#include "UserRights.h"

namespace {

constexpr int kLines = 200;
constexpr int kDistinct = 120;
const BenchStoreKind kLarge{.demo = true, .promotions = 1};
// This text in DESCRIPTION_ is how ExtraRules finds its own rows again, so no other rule in the
// store may carry it.
const QString kMark = QStringLiteral("BENCH-DOCPROMO");

// The session is reset as a whole first, so nothing set by an earlier benchmark leaks into this
// one. The values are published and the connection is set before the rights are loaded. The
// benchmarks take the connection back at their end.
void StartSession(Database *db)
{
    Session() = SessionValues{};
    Session().KSCODE = QStringLiteral("01");
    Session().YerelParaBirimiKodu = QStringLiteral("TRY");
    Session().CashierCode = QStringLiteral("0001");
    Session().AuthGroup = QStringLiteral("Z");
    Session().CONVUSETYPE = 1;
    Session().PROMODISCCODE = QStringLiteral("PROMO");
    PublishSession();
    SetLocalConnection(db);
    YetkileriYukle();
}

int ItemOfLine(int line)
{
    const int k = (line - 1) % kDistinct;
    return k % 10 < 3 ? 1 + k * 7 : kGeneratedRuleZone + 10001 + k * 13;
}

// The vector is taken by value because sorting would disturb the caller's samples. Five samples
// give index 2, the true middle; an even count gives the upper of the two middle values.
double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The maximum is reported as p95_us, as five samples have no finer upper percentile. The empty
// case is caught first because max_element would return end(), which must not be dereferenced.
double Worst(const std::vector<double> &v)
{
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

// The rules the two scenarios add to the shared store (`on`), or take away.
bool ExtraRules(Database &db, bool on)
{
    // The delete runs in both modes, so adding starts from a clean slate and rows left by an
    // interrupted run are not doubled.
    bool ok = db.Exec(QStringLiteral("DELETE FROM BV_PROMOTION WHERE DESCRIPTION_ = :D"),
                      {{QStringLiteral("D"), kMark}});
    if (on) {
        QString error;
        // The validity window is built around the store server's clock, one day to either side, so
        // the rules are current whatever time this machine shows.
        const QDateTime now = SunucuZamaniGetir(db, error);
        const auto rule = [&](SqlParams p) {
            p.insert(QStringLiteral("TYPE_"), 1);
            p.insert(QStringLiteral("DISCTYPE"), 1);
            p.insert(QStringLiteral("PAYMENTTYPE"), 0);
            p.insert(QStringLiteral("BEGDATE"), now.addDays(-1));
            p.insert(QStringLiteral("ENDDATE"), now.addDays(1));
            p.insert(QStringLiteral("DESCRIPTION_"), kMark);
            QStringList columns, places;
            // Columns and placeholders are collected in the same walk, so they line up by
            // position: LINETYPE yields the column LINETYPE and the place :LINETYPE. A rule can
            // thus bring its own set of fields.
            for (auto it = p.begin(); it != p.end(); ++it) {
                columns << it.key();
                places << QLatin1Char(':') + it.key();
            }
            return db.Exec(QStringLiteral("INSERT INTO BV_PROMOTION (%1) VALUES (%2)")
                               .arg(columns.join(QLatin1Char(',')), places.join(QLatin1Char(','))),
                           p);
        };
        // Fifty subtotal rows on items of the receipt.
        for (int i = 0; i < 50 && ok; ++i)
            ok = rule({{QStringLiteral("LINETYPE"), 120},
                       {QStringLiteral("ITEMREF"), GeneratedItemRef(ItemOfLine(1 + i * 3))},
                       {QStringLiteral("SHOPPINGTOTAL"), 50.0 * (i % 5)},
                       {QStringLiteral("TAKENITEMAMOUNT"), 1 + i % 2},
                       {QStringLiteral("SELLPRICE"), 0.5},
                       {QStringLiteral("PUANCALCTYPE"), i % 2}});
        // 400 more gift-cheque rules with conditions, to 500.
        for (int i = 0; i < 400 && ok; ++i)
            ok = rule({{QStringLiteral("LINETYPE"), 125},
                       {QStringLiteral("GROUPTYPE"), i % 3 == 0   ? 0
                                                     : i % 3 == 1 ? 1
                                                                  : 11},
                       {QStringLiteral("GROUPVALUE"), QString::number(1 + i % 500)},
                       {QStringLiteral("FIRSTTOTAL"), 0.0},
                       {QStringLiteral("LASTTOTAL"), 100000.0 + i},
                       {QStringLiteral("SHOPPINGTOTAL"), double(i)},
                       {QStringLiteral("GIVEITEMAMOUNT"), 1},
                       {QStringLiteral("DISCPRICE"), 10.0},
                       {QStringLiteral("PUANCALCTYPE"), 1 + i % 2},
                       {QStringLiteral("PAYMENTTYPE"), i % 3}});
    }
    // This is called after adding and after removing, and also when an insert failed, because the
    // rows in the table may have changed in each case.
    PromosyonKurallariDegisti();
    return ok;
}

// The BM-1 receipt rung up without line promotions.
bool RingUp(TSatisBelgesi &belge, Database &db)
{
    TSatirEklemeEkrani ekran;
    ekran.TeraziTanimlari = TeraziTanimlariniYukle(&db);
    for (int line = 1; line <= kLines; ++line) {
        // The first refused line ends the receipt, so a caller that gets false must not measure
        // the partly filled document.
        if (!MalzemeSatiraEkle(belge, ekran, GeneratedBarcode(ItemOfLine(line)), 0, 13, 1))
            return false;
    }
    belge.GenelToplamHesapla();
    return true;
}

// The receipt is rung up anew for each pass, because the promotion works on the document itself
// and a second run would start from an already treated one. Only the promotion call is reported as
// time; ringing up and clearing away stay outside.
void BM5_SubtotalKey(benchmark::State &state)
{
    BenchStore *store = SharedBenchStore(int(state.range(0)), 10, kLarge);
    if (SkipWithoutStore(state, store))
        return;
    Database &db = *store->db;
    StartSession(&db);
    if (!ExtraRules(db, true)) {
        state.SkipWithError("rules not written");
        return;
    }
    std::vector<double> micros;
    int statements = 0;
    for (auto _ : state) {
        TSatisBelgesi belge;
        belge.LokalBaglantiyiAyarla(&db);
        TFisGunlugu gunluk(belge);
        // The hook is set before RingUp, so the item lines pass through the journal too. It holds
        // a reference to gunluk and is valid only while that object lives, here for one pass.
        belge.dxMemSatis.BeforePost = [&gunluk](MemTable &t) {
            return gunluk.dxMemSatisBeforePost(t);
        };
        if (!RingUp(belge, db)) {
            state.SkipWithError("line refused");
            break;
        }
        // The counter is read before and after the timed call, so the difference covers the
        // promotion alone. The value of the last pass is the one reported.
        const int s0 = db.StatementCount();
        const double s = Seconds([&] { BelgeyePromosyonUygula(belge, 0); });
        statements = db.StatementCount() - s0;
        micros.push_back(s * 1e6);
        state.SetIterationTime(s);
        // The pending receipt is deleted so that the next pass finds no journal rows of this one.
        GeciciBelgeyiSil(BekleyenFisReferansiGetir(&db), &db);
    }
    state.counters["subtotal_us"] = Median(micros);
    state.counters["p95_us"] = Worst(micros);
    state.counters["stmts"] = statements;
    // The store is shared with other benchmarks, which would otherwise read the extra rules as
    // well.
    ExtraRules(db, false);
    SetLocalConnection(nullptr);
}

// Unlike BM5_SubtotalKey, one receipt serves all passes, because each pass works on a copy of its
// rows. No journal hook is set on it.
void BM6_GiftChequesAfterTheSave(benchmark::State &state)
{
    BenchStore *store = SharedBenchStore(int(state.range(0)), 10, kLarge);
    if (SkipWithoutStore(state, store))
        return;
    Database &db = *store->db;
    StartSession(&db);
    if (!ExtraRules(db, true)) {
        state.SkipWithError("rules not written");
        return;
    }
    TSatisBelgesi belge;
    belge.LokalBaglantiyiAyarla(&db);
    if (!RingUp(belge, db)) {
        state.SkipWithError("line refused");
        return;
    }
    belge.dxMemOdeme.Append();
    belge.dxMemOdeme.FieldByName(QStringLiteral("TYPE_")).SetValue(0);
    belge.dxMemOdeme.Post();
    std::vector<double> micros;
    int statements = 0;
    // The number is raised before use, so the first receipt is 900001, and the delete after the
    // loop, with its "greater than 900000", covers every pass.
    int fis = 900000;
    for (auto _ : state) {
        // The copies are made before the clock starts, so filling them does not count as part of
        // the promotion.
        TKaydedilenSatis satis;
        satis.Satirlar.CopyFrom(belge.dxMemSatis);
        satis.Odemeler.CopyFrom(belge.dxMemOdeme);
        belge.dxMemTotals.First();
        satis.NetToplam = belge.dxMemTotals.FieldByName(QStringLiteral("NETTOTAL")).AsFloat();
        const int s0 = db.StatementCount();
        ++fis;
        const double s = Seconds([&] {
            // The outputs are passed empty, which leaves printing and the fiscal request out of
            // the measurement.
            HediyeCekiPromosyonu(satis, db, fis, 1, 0, QDateTime::currentDateTime(),
                                 QStringLiteral("01"), QStringLiteral("0001"), QString(),
                                 THediyeCekiCiktilari{});
        });
        statements = db.StatementCount() - s0;
        micros.push_back(s * 1e6);
        state.SetIterationTime(s);
    }
    db.Exec(QStringLiteral("DELETE FROM BV_PUANLINE WHERE STFICHEREF > 900000"));
    GeciciBelgeyiSil(BekleyenFisReferansiGetir(&db), &db);
    state.counters["giftcheques_us"] = Median(micros);
    state.counters["p95_us"] = Worst(micros);
    state.counters["stmts"] = statements;
    ExtraRules(db, false);
    SetLocalConnection(nullptr);
}

BENCHMARK(BM5_SubtotalKey)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMicrosecond);
// Manual time is required because the body reports only the timed call through SetIterationTime.
// The fixed five passes give Median and Worst their five samples.
BENCHMARK(BM6_GiftChequesAfterTheSave)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return RunBenchmarks(argc, argv);
}
