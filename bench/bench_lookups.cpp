// The shared barcode look-ups beside the raw indexed select they wrap, on SQLite
// and (with RUVO_TEST_PG) PostgreSQL: 10,000 look-ups against 100,000 items and
// 150,000 barcodes. A look-up should cost at most twice the raw select.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "ItemLookups.h"
#include "StoreCreator.h"
#include "db/Query.h"

namespace {

// Fills one store per engine on first use, keeps it in a map that the three benchmarks share, and
// clears the map at the end of main. Each benchmark asks for the store of its argument, 0 for
// SQLite and 1 for PostgreSQL, and returns early when there is none. The raw select and the two
// look-ups step through the same barcode sequence from its start, so their times can be compared.
constexpr int kItems = 100000;
constexpr int kBarcodes = 150000;
constexpr int kLookups = 10000;

struct Store
{
    ~Store()
    {
        // The store's own connection closes before its database is dropped over a second
        // connection. For SQLite pgName stays empty, and the temporary folder goes after this
        // body, when dir is destroyed.
        db.reset();
        if (pgName.isEmpty())
            return;
        QString error;
        if (auto admin = Database::Connect(admin_settings, error))
            admin->Exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(pgName));
    }
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    ConnectionSettings admin_settings;
    QString pgName;
};

std::unique_ptr<Store> MakeStore(const QString &engine)
{
    auto store = std::make_unique<Store>();
    ConnectionSettings cs;
    QString error;
    if (engine == QLatin1String("sqlite")) {
        cs.server = QStringLiteral("sqlite:bench.db");
        cs.baseFolder = store->dir.path();
        cs.createMissingFile = true;
    } else {
        if (qEnvironmentVariableIsEmpty("RUVO_TEST_PG"))
            return nullptr;
        cs.server = qEnvironmentVariable("RUVO_TEST_PG");
        cs.user = qEnvironmentVariable("RUVO_TEST_PG_USER", QStringLiteral("postgres"));
        cs.database = QStringLiteral("postgres");
        // Copied before cs.database changes below: the destructor has to connect to the postgres
        // database, since PostgreSQL does not drop the database a session is connected to.
        store->admin_settings = cs;
        auto admin = Database::Connect(cs, error);
        if (!admin)
            return nullptr;
        // The process id keeps runs at the same time apart. The name is stored before the database
        // is created, so a failure further down still lets the destructor drop it.
        store->pgName =
            QStringLiteral("ruvo_bench_lookups_%1").arg(QCoreApplication::applicationPid());
        admin->Exec(QStringLiteral("DROP DATABASE IF EXISTS ") + store->pgName);
        admin->Exec(QStringLiteral("CREATE DATABASE ") + store->pgName);
        cs.database = store->pgName;
    }
    store->db = Database::Connect(cs, error);
    if (!store->db || !CreateSchema(*store->db, SchemaSet::Store, true, error)) {
        qWarning("bench store: %s", qPrintable(error));
        return nullptr;
    }
    Transaction tx(*store->db);
    BatchInsert items(*store->db, QStringLiteral("BV_ITEMS"),
                      {QStringLiteral("ITEMREF"), QStringLiteral("ITEMCODE"),
                       QStringLiteral("ITEMNAME"), QStringLiteral("SELLPRICE1"),
                       QStringLiteral("KDVDEPNR")});
    for (int i = 1; i <= kItems; ++i)
        items.Add({i, QStringLiteral("M%1").arg(i, 6, 10, QLatin1Char('0')),
                   QStringLiteral("Ürün %1").arg(i), 10.0 + i % 100, 1});
    BatchInsert barcodes(*store->db, QStringLiteral("BV_BARCODE"),
                         {QStringLiteral("ITEMREF"), QStringLiteral("BARCODE"),
                          QStringLiteral("UNITCODE"), QStringLiteral("CONVFACT1"),
                          QStringLiteral("CONVFACT2")});
    // Items are handed out in turn, so every barcode joins to an existing item. Barcode 100,001
    // gives 100,000 % 100,000 + 1 = item 1, which makes items 1 to 50,000 the ones with two
    // barcodes.
    for (int i = 1; i <= kBarcodes; ++i)
        barcodes.Add({(i - 1) % kItems + 1,
                      QStringLiteral("869%1").arg(i, 10, 10, QLatin1Char('0')),
                      QStringLiteral("ADET"), 1.0 + i % 3, 1.0});
    tx.Commit();
    // Gives the planner statistics for the freshly filled tables, so its plans do not depend on
    // when autovacuum gets to them.
    if (store->db->GetBackend() == Backend::PostgreSQL)
        store->db->Exec(QStringLiteral("ANALYZE"));
    return store;
}

// Closed by main while the application still exists: a connection closed
// after it would find the driver gone.
std::map<QString, std::unique_ptr<Store>> &Stores()
{
    static std::map<QString, std::unique_ptr<Store>> stores;
    return stores;
}

Store *Get(const QString &engine)
{
    auto &slot = Stores()[engine];
    // A failed set-up leaves the slot null, so the next benchmark on that engine tries again.
    if (!slot)
        slot = MakeStore(engine);
    return slot.get();
}

Store *Open(benchmark::State &state)
{
    Store *store = Get(state.range(0) == 0 ? QStringLiteral("sqlite") : QStringLiteral("psql"));
    if (!store)
        state.SkipWithError("engine not available");
    return store;
}

QString Barcode(int i)
{
    // Spreads the look-ups over the table instead of reading neighbouring rows: i = 1 gives number
    // 7920, i = 19 gives 150,461 % 150,000 + 1 = 462. 7919 shares no factor with 150,000, so no
    // barcode repeats within 10,000 look-ups. The int product would overflow from about i =
    // 271,000.
    return QStringLiteral("869%1").arg(i * 7919 % kBarcodes + 1, 10, 10, QLatin1Char('0'));
}

// The floor: the indexed select of the database benchmark.
void RawBarcodeSelect(benchmark::State &state)
{
    Store *store = Open(state);
    if (!store)
        return;
    Query q(*store->db);
    int i = 0;
    for (auto _ : state) {
        q.OpenSql(QStringLiteral("SELECT B.ITEMREF, B.UNITCODE, I.ITEMNAME, I.SELLPRICE1"
                                 " FROM BV_BARCODE B XXNOLOCKXX JOIN BV_ITEMS I XXNOLOCKXX"
                                 " ON I.ITEMREF = B.ITEMREF WHERE B.BARCODE = :B"),
                  {{QStringLiteral("B"), Barcode(++i)}});
        benchmark::DoNotOptimize(q.RecordCount());
    }
}

void BarcodeFactorLookup(benchmark::State &state)
{
    Store *store = Open(state);
    if (!store)
        return;
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(BarkodKatsayi1Getir(Barcode(++i), store->db.get()));
}

void BarcodeExistsLookup(benchmark::State &state)
{
    Store *store = Open(state);
    if (!store)
        return;
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(MalzemeKaydiVarMi(Barcode(++i), 1, store->db.get()));
}

} // namespace

// The fixed iteration count gives each benchmark the same 10,000 barcodes on either engine and
// keeps i far below that limit.
BENCHMARK(RawBarcodeSelect)->Arg(0)->Arg(1)->Iterations(kLookups)->Unit(benchmark::kMicrosecond);
BENCHMARK(BarcodeFactorLookup)->Arg(0)->Arg(1)->Iterations(kLookups)->Unit(benchmark::kMicrosecond);
BENCHMARK(BarcodeExistsLookup)->Arg(0)->Arg(1)->Iterations(kLookups)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Stores().clear();
    return 0;
}
