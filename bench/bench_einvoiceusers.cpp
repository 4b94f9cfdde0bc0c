// The postbox label list of a whole country: 200,000 users read from their XML
// and written into BV_EINVUSERSPK in one transaction, on SQLite and (with
// RUVO_TEST_PG) PostgreSQL.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QTemporaryDir>

#include "EInvoiceUsers.h"
#include "StoreCreator.h"
#include "db/Query.h"

namespace {

constexpr int kUsers = 200000;

struct Store
{
    // Members are destroyed in reverse order, so `db` closes before `dir` removes the folder with
    // its file. Keep `dir` first.
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
};

// Returns null when the engine can't be used: no RUVO_TEST_PG, no connection or no schema.
// ImportUserList then skips instead of failing the whole program.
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
        cs.server = qEnvironmentVariable("RUVO_TEST_PG");
        if (cs.server.isEmpty())
            return nullptr;
        cs.user = qEnvironmentVariable("RUVO_TEST_PG_USER", QStringLiteral("postgres"));
        cs.database = QStringLiteral("postgres");
        // A database can't be created from a connection to itself, so this goes through the
        // database postgres. `admin` ends with this block, before the new database is opened.
        auto admin = Database::Connect(cs, error);
        if (!admin)
            return nullptr;
        const QString name =
            QStringLiteral("ruvo_bench_einv_%1").arg(QCoreApplication::applicationPid());
        // Process ids come round again, so a database of the same name may be left from an earlier
        // run and would make CREATE fail.
        admin->Exec(QStringLiteral("DROP DATABASE IF EXISTS ") + name);
        admin->Exec(QStringLiteral("CREATE DATABASE ") + name);
        cs.database = name;
    }
    store->db = Database::Connect(cs, error);
    if (!store->db || !CreateSchema(*store->db, SchemaSet::Store, true, error)) {
        qWarning("bench store: %s", qPrintable(error));
        return nullptr;
    }
    return store;
}

// Closed before the application goes, as the database drivers need it.
std::map<QString, std::unique_ptr<Store>> g_stores;

// A store that could not be made leaves a null slot, and the next call tries again.
Store *Get(const QString &engine)
{
    auto &slot = g_stores[engine];
    if (!slot)
        slot = MakeStore(engine);
    return slot.get();
}

const QByteArray &UserList()
{
    // Built at the first call and shared afterwards. Both benchmarks fetch it before their loops,
    // so the building isn't timed.
    static const QByteArray xml = [] {
        QByteArray out = "<?xml version=\"1.0\" encoding=\"utf-8\"?><UserList>";
        // Each user takes 250 bytes, about 50 MB in all, so 260 a user leaves room for the frame
        // and the array need not grow and be copied on the way.
        out.reserve(kUsers * 260);
        for (int i = 0; i < kUsers; ++i) {
            // Gives 1000000000 to 1000199999: ten digits and no duplicates.
            const QByteArray id = QByteArray::number(1000000000LL + i);
            out +=
                "<User><Identifier>" + id + "</Identifier><Title>Firma " + id +
                "</Title><Documents><Document type=\"Invoice\"><Alias><Name>urn:mail:defaultpk@" +
                id +
                ".com.tr</Name><CreationTime>2020-01-01T00:00:00</CreationTime></Alias>"
                "</Document></Documents></User>";
        }
        out += "</UserList>";
        return out;
    }();
    return xml;
}

void ImportUserList(benchmark::State &state)
{
    Store *store = Get(state.range(0) == 0 ? QStringLiteral("sqlite") : QStringLiteral("psql"));
    if (!store) {
        state.SkipWithError("engine not available");
        return;
    }
    const QByteArray &xml = UserList();
    // The buffer and the list are new in each iteration, so reading starts at position 0 with no
    // labels. The store is kept, so from the second iteration on the same list meets a table
    // already filled with it.
    for (auto _ : state) {
        QBuffer buffer;
        buffer.setData(xml);
        buffer.open(QIODevice::ReadOnly);
        QList<PostaKutusuEtiketi> labels;
        bool found = false;
        QString error;
        // The || writes nothing unless the list was read without an error.
        if (!PostaKutusuListesiniOku(buffer, labels, found, &error) ||
            !PostaKutusuEtiketleriniYaz(*store->db, labels, &error)) {
            state.SkipWithError(qPrintable(error));
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kUsers);
}

// Reading alone, with no store. Its time taken from that of ImportUserList leaves roughly the cost
// of writing.
void ReadUserList(benchmark::State &state)
{
    const QByteArray &xml = UserList();
    for (auto _ : state) {
        QBuffer buffer;
        buffer.setData(xml);
        buffer.open(QIODevice::ReadOnly);
        QList<PostaKutusuEtiketi> labels;
        bool found = false;
        PostaKutusuListesiniOku(buffer, labels, found);
        benchmark::DoNotOptimize(labels);
    }
    state.SetItemsProcessed(state.iterations() * kUsers);
}

} // namespace

// Reading leaves the iteration count to the library; the import is fixed at three for each engine.
BENCHMARK(ReadUserList)->Unit(benchmark::kMillisecond);
BENCHMARK(ImportUserList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_stores.clear();
    return 0;
}
