// The customer picker's queries on a store of 500,000 customers, on SQLite and
// (with RUVO_TEST_PG) PostgreSQL: a page of 50 rows by keyset (the picker never
// pages by offset) within 100 ms, an exact or prefix search through an index
// within 300 ms. Each figure stands beside the raw select of 50 keys as its floor.
#include <random>

#include "BenchStore.h"
#include "CustomerSearch.h"
#include "db/Query.h"

namespace {

constexpr int kCustomers = 500000;

BenchStore *Store(const benchmark::State &state)
{
    BenchStoreKind kind;
    kind.generatedCustomers = kCustomers;
    return SharedBenchStore(int(state.range(0)), 1, kind);
}

int Rows(Database &db, const QString &sql, const SqlParams &params)
{
    Query q(db);
    if (!q.OpenSql(sql, params))
        qFatal("query failed: %s", qPrintable(q.LastError()));
    return q.RecordCount();
}

double Floor(Database &db, qint64 r)
{
    return Seconds([&] {
        Rows(db,
             db.GetDialect().FirstRows(QStringLiteral("SELECT LOGICALREF FROM BV_CUSTOMER WHERE "
                                                      "LOGICALREF >= :R ORDER BY LOGICALREF"),
                                       50),
             {{QStringLiteral("R"), r}});
    });
}

template <typename Query> void Measure(benchmark::State &state, Database &db, Query &&query)
{
    std::mt19937 random(5);
    std::uniform_int_distribution<qint64> ref(1, kCustomers - 100);
    FloorRatio ratio;
    int rows = 0;
    for (auto _ : state) {
        const qint64 r = ref(random);
        const double s = Seconds([&] { rows = query(r); });
        ratio.Headline(s);
        ratio.Floor(Floor(db, r));
        state.SetIterationTime(s);
    }
    state.counters["rows"] = rows;
    ratio.Report(state);
}

// The picker opened: the newest 50 customers.
void CustomerFirstPage(benchmark::State &state)
{
    BenchStore *store = Store(state);
    if (SkipWithoutStore(state, store))
        return;
    Database &db = *store->db;
    Measure(state, db, [&](qint64) {
        SqlParams p;
        return Rows(db, TMusteriSayfaSorgusu::TamSorgu(db.GetDialect(), {}, QString(), true, p), p);
    });
}

// Scrolling past the last row: the next page after a customer, by key.
void CustomerNextPage(benchmark::State &state)
{
    BenchStore *store = Store(state);
    if (SkipWithoutStore(state, store))
        return;
    Database &db = *store->db;
    Measure(state, db, [&](qint64 r) {
        SqlParams p;
        return Rows(db,
                    TMusteriSayfaSorgusu::SayfaSorgusu(db.GetDialect(), {}, QString(), true, r,
                                                       QVariant(), p),
                    p);
    });
}

// The same in the order of a clicked column (the surname).
void CustomerSortedPage(benchmark::State &state)
{
    BenchStore *store = Store(state);
    if (SkipWithoutStore(state, store))
        return;
    Database &db = *store->db;
    Measure(state, db, [&](qint64 r) {
        SqlParams p;
        return Rows(db,
                    TMusteriSayfaSorgusu::SayfaSorgusu(db.GetDialect(), {},
                                                       QStringLiteral("SURNAME"), true, r,
                                                       QStringLiteral("Kaya"), p),
                    p);
    });
}

// The search boxes: a whole card number, a card number's beginning, a whole
// tax number and a phone's beginning, each through its index.
void CustomerSearch(benchmark::State &state)
{
    BenchStore *store = Store(state);
    if (SkipWithoutStore(state, store))
        return;
    Database &db = *store->db;
    const int box = int(state.range(1));
    Measure(state, db, [&](qint64 r) {
        QStringList boxes(8);
        const QString card = QStringLiteral("7") + QString::number(r).rightJustified(11, '0');
        switch (box) {
        case 0:
            boxes[0] = card;
            break;
        case 1:
            boxes[0] = card.left(9) + QLatin1Char('*');
            break;
        case 2:
            boxes[1] = QStringLiteral("Zeynep");
            boxes[2] = QStringLiteral("Kaya");
            break;
        default:
            boxes[3] = QStringLiteral("0531*");
        }
        SqlParams p;
        const TMusteriFiltresi f = MusteriFiltresiOlustur(boxes, QStringLiteral("MST."));
        return Rows(db, TMusteriSayfaSorgusu::TamSorgu(db.GetDialect(), f, QString(), true, p), p);
    });
}

} // namespace

BENCHMARK(CustomerFirstPage)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(CustomerNextPage)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(CustomerSortedPage)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(CustomerSearch)
    ->ArgsProduct({{0, 1}, {0, 1, 2, 3}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return RunBenchmarks(argc, argv);
}
