// The item picker's list on a catalogue of 50,000 items, 80,000 barcodes and
// 20,000 variants, on SQLite and (with RUVO_TEST_PG) PostgreSQL. The first
// 2,000 items carry ten variants and five barcodes of their own each, so every
// variant row comes back five times through the item's barcodes (160,000 rows
// in all). Goals: the load within 3 s on SQLite and 5 s on PostgreSQL in at
// most 300 MB (heap_MB), a filter pass within 150 ms, a price check per scan
// within 100 ms. The list of one row per item and unit is held to the load's
// goals too.
#include <malloc.h>

#include <random>

#include "BenchStore.h"
#include "ItemSearch.h"
#include "PriceCheck.h"
#include "db/Query.h"
#include "memdata/MemTable.h"

namespace {

constexpr int kItems = 50000;
constexpr int kVariantItems = 2000;
constexpr int kVariantsPerItem = 10;
constexpr int kOwnBarcodesOfVariantItems = 5;
constexpr int kFirstRef = 100001;

QString Barcode(int n)
{
    return QStringLiteral("3") + QString::number(n).rightJustified(12, QLatin1Char('0'));
}

bool FillCatalogue(Database &db)
{
    Transaction tx(db);
    BatchInsert items(db, QStringLiteral("BV_ITEMS"),
                      {"ITEMREF", "ITEMCODE", "ITEMNAME", "ITEMNAME2", "MAINUNITCODE", "KDVDEPNR",
                       "SELLPRICE1", "VARIANTSTATUS", "ITEMSTATUS", "SELLCURRCODE", "SELLCURRRATE",
                       "CURRSELLPRICE", "MARKCODE"});
    BatchInsert barcodes(db, QStringLiteral("BV_BARCODE"),
                         {"ITEMREF", "VARIANTREF", "BARCODE", "UNITCODE", "SELLPRICE", "CONVFACT1",
                          "CONVFACT2", "SELLCURRCODE", "SELLCURRRATE", "CURRSELLPRICE"});
    BatchInsert variants(
        db, QStringLiteral("BV_VARIANT"),
        {"ITEMREF", "VARIANTREF", "VARIANTCODE", "VARIANTNAME", "MAINUNITCODE", "SELLPRICE1"});
    BatchInsert specodes(db, QStringLiteral("BV_ITMSPECODES"),
                         {"ITEMREF", "VARIANTREF", "CODE", "CODE2", "CODE3", "CODE4", "CODE5"});
    std::mt19937 random(3);
    std::uniform_int_distribution<int> kurus(100, 90000);
    int barcode = 0;
    const auto addBarcode = [&](int ref, int variant, const char *unit, double factor) {
        return barcodes.Add({ref, variant, Barcode(++barcode), QString::fromLatin1(unit), 0.0, 1.0,
                             factor, QStringLiteral("TRY"), 1.0, 0.0});
    };
    for (int n = 1; n <= kItems; ++n) {
        const int ref = kFirstRef + n - 1;
        const double price = kurus(random) / 100.0;
        const bool withVariants = n <= kVariantItems;
        if (!items.Add({ref, QStringLiteral("G%1").arg(n, 6, 10, QLatin1Char('0')),
                        QStringLiteral("Ürün %1 Çeşit").arg(n), QStringLiteral("Ek %1").arg(n % 97),
                        QStringLiteral("ADET"), QStringLiteral("2"), price, withVariants ? 1 : 0, 0,
                        QStringLiteral("TRY"), 1.0, price, QStringLiteral("MRK%1").arg(n % 40)}) ||
            !specodes.Add({ref, 0, QStringLiteral("OZK%1").arg(n % 100),
                           QStringLiteral("OZ2%1").arg(n % 50), QStringLiteral("OZ3%1").arg(n % 20),
                           QString(), QString()}) ||
            !addBarcode(ref, 0, "ADET", 1))
            return false;
        if (!withVariants)
            continue;
        for (int b = 1; b < kOwnBarcodesOfVariantItems; ++b)
            if (!addBarcode(ref, 0, "ADET", 1))
                return false;
        for (int v = 1; v <= kVariantsPerItem; ++v) {
            const int variantRef = 600000 + (n - 1) * kVariantsPerItem + v;
            if (!variants.Add({ref, variantRef, QStringLiteral("G%1-%2").arg(n).arg(v),
                               QStringLiteral("Beden %1").arg(v), QStringLiteral("ADET"), price}) ||
                !addBarcode(ref, variantRef, "ADET", 1))
                return false;
        }
    }
    // The rest: boxes of six of the later items.
    for (int n = kVariantItems + 1; barcode < 80000; ++n)
        if (!addBarcode(kFirstRef + n - 1, 0, "KOLI", 6))
            return false;
    if (!tx.Commit())
        return false;
    AnalyzeFill(db);
    return true;
}

BenchStore *Store(benchmark::State &state)
{
    auto &slot = BenchStores()[{int(state.range(0)), 33}];
    if (!slot) {
        slot = MakeBenchStore(int(state.range(0)), BenchStoreKind{});
        if (slot && !FillCatalogue(*slot->db)) {
            qWarning("catalogue: %s", qPrintable(slot->db->LastError()));
            slot.reset();
        }
    }
    return slot.get();
}

constexpr double kLoadGoalSqlite = 3.0;
constexpr double kLoadGoalPostgres = 5.0;
constexpr double kHeapGoalMegabytes = 300.0;
constexpr double kFilterGoal = 0.150;
constexpr double kScanGoal = 0.100;

// The mean time of an iteration as a share of its goal (below 1 meets it).
void GoalCounters(benchmark::State &state, double totalSeconds, double goalSeconds)
{
    if (state.iterations() > 0)
        state.counters["of_goal"] = totalSeconds / double(state.iterations()) / goalSeconds;
}

double HeapMegabytes()
{
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

// The list the picker shows with LISTALLBARCODES 1 (every barcode, as here)
// or 0 (one row per item and unit, `perUnit`).
void LoadList(benchmark::State &state, bool perUnit)
{
    BenchStore *store = Store(state);
    if (SkipWithoutStore(state, store))
        return;
    TMalzemeListesiSecenekleri options;
    options.boolBirimBasinaBirBarkod = perUnit;
    int rows = 0;
    double heap = 0, total = 0;
    for (auto _ : state) {
        malloc_trim(0);
        const double before = HeapMegabytes();
        MemTable list;
        QString error;
        const double s = Seconds([&] {
            if (!MalzemeListesiniYukle(*store->db, options, list, &error))
                qFatal("list: %s", qPrintable(error));
        });
        heap = HeapMegabytes() - before;
        rows = list.RecordCount();
        total += s;
        state.SetIterationTime(s);
    }
    state.counters["rows"] = rows;
    state.counters["heap_MB"] = heap;
    GoalCounters(state, total, state.range(0) == 0 ? kLoadGoalSqlite : kLoadGoalPostgres);
    state.counters["heap_of_goal"] = heap / kHeapGoalMegabytes;
}

void ItemListLoad(benchmark::State &state)
{
    LoadList(state, false);
}

void ItemListLoadPerUnit(benchmark::State &state)
{
    LoadList(state, true);
}

MemTable &LoadedList(BenchStore *store)
{
    static std::map<BenchStore *, std::unique_ptr<MemTable>> lists;
    auto &list = lists[store];
    if (!list) {
        list = std::make_unique<MemTable>();
        QString error;
        if (!MalzemeListesiniYukle(*store->db, {}, *list, &error))
            qFatal("list: %s", qPrintable(error));
    }
    return *list;
}

// One filter pass as the search timer runs it: part of a name, then a name
// and a special code together.
void ItemListFilter(benchmark::State &state)
{
    BenchStore *store = Store(state);
    if (SkipWithoutStore(state, store))
        return;
    MemTable &list = LoadedList(store);
    std::mt19937 random(9);
    std::uniform_int_distribution<int> item(1, kItems);
    int rows = 0;
    double total = 0;
    for (auto _ : state) {
        TMalzemeFiltresi f;
        f.Ekle(QStringLiteral("TMP_ITEMNAME"), QStringLiteral("ürün %1").arg(item(random) / 10));
        if (state.range(1) == 2)
            f.Ekle(QStringLiteral("ITMSPECODE"), QStringLiteral("ozk1"));
        const double s = Seconds([&] { MalzemeFiltresiniUygula(list, f); });
        rows = list.RecordCount();
        total += s;
        state.SetIterationTime(s);
    }
    state.counters["rows"] = rows;
    GoalCounters(state, total, kFilterGoal);
    MalzemeFiltresiniUygula(list, TMalzemeFiltresi());
}

// "Fiyat Gör": one scan, its item, its price and the prices per currency.
void PriceCheckScan(benchmark::State &state)
{
    BenchStore *store = Store(state);
    if (SkipWithoutStore(state, store))
        return;
    TFiyatSorgusu q(store->db.get());
    q.strYerelParaBirimiKodu = QStringLiteral("TRY");
    MemTable grid;
    q.DovizGridiniKur(grid);
    std::mt19937 random(5);
    std::uniform_int_distribution<int> n(1, 80000);
    int found = 0;
    double total = 0;
    for (auto _ : state) {
        const double s = Seconds([&] {
            const TFiyatSorgusu::TSonuc r = q.Tara(Barcode(n(random)));
            found += r.Bulundu ? 1 : 0;
            q.FiyatlariGoster(grid, r.fltSatisFiyati);
        });
        total += s;
        state.SetIterationTime(s);
    }
    state.counters["found"] = found;
    GoalCounters(state, total, kScanGoal);
}

// The list's whole statement, ranked and ordered by the engine, read through
// Qt and dropped: the load ranks and orders the rows itself and stays below it.
void ItemListStatement(benchmark::State &state)
{
    BenchStore *store = Store(state);
    if (SkipWithoutStore(state, store))
        return;
    int rows = 0;
    for (auto _ : state) {
        SqlParams p;
        const QString sql = MalzemeListesiSorgusu({}, p);
        const double s = Seconds([&] {
            SqlReader r(*store->db);
            if (!r.Open(sql, p))
                qFatal("list: %s", qPrintable(r.LastError()));
            rows = 0;
            while (r.Next()) {
                for (int i = 0; i < r.FieldCount(); ++i)
                    r.Value(i);
                ++rows;
            }
        });
        state.SetIterationTime(s);
    }
    state.counters["rows"] = rows;
}

void Engines(benchmark::internal::Benchmark *b)
{
    b->ArgNames({"engine"})->Arg(0)->Arg(1);
}

} // namespace

BENCHMARK(ItemListStatement)
    ->Apply(Engines)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(ItemListLoad)
    ->Apply(Engines)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(ItemListLoadPerUnit)
    ->Apply(Engines)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(ItemListFilter)
    ->ArgNames({"engine", "fields"})
    ->Args({0, 1})
    ->Args({0, 2})
    ->Args({1, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK(PriceCheckScan)->Apply(Engines)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return RunBenchmarks(argc, argv);
}
