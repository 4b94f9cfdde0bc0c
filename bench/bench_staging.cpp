// Staging the head office into the store: a PostgreSQL head office (RUVO_TEST_PG)
// with 100,000 items, 150,000 barcodes and 50,000 variants staged by a items job
// into SQLite (at most 30 s) and PostgreSQL (45 s), and 600,001 customers staged
// by a customers job (120 s, peak memory at most 300 MB); a sale saved on the UI
// thread while a customers job stages waits at most 1 s.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <atomic>
#include <thread>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include "BenchStore.h"
#include "HeadOfficeGenerator.h"
#include "Staging.h"
#include "StoreCreator.h"
#include "db/Query.h"

namespace {

struct HeadOffice
{
    ~HeadOffice()
    {
        db.reset();
        QString error;
        if (auto server = Database::Connect(admin, error))
            server->Exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
    }
    ConnectionSettings admin;
    QString name;
    std::unique_ptr<Database> db;
};

std::unique_ptr<HeadOffice> g_ho;

Database *Open(benchmark::State &state)
{
    if (g_ho)
        return g_ho->db.get();
    if (qEnvironmentVariableIsEmpty("RUVO_TEST_PG")) {
        state.SkipWithError("RUVO_TEST_PG is not set");
        return nullptr;
    }
    auto ho = std::make_unique<HeadOffice>();
    ho->admin.server = qEnvironmentVariable("RUVO_TEST_PG");
    ho->admin.user = qEnvironmentVariable("RUVO_TEST_PG_USER", QStringLiteral("postgres"));
    ho->admin.password = qEnvironmentVariable("RUVO_TEST_PG_PASSWORD");
    ho->admin.database = QStringLiteral("postgres");
    ho->name = QStringLiteral("ruvo_ho_staging_%1").arg(QCoreApplication::applicationPid());
    QString error;
    {
        auto admin = Database::Connect(ho->admin, error);
        if (!admin || !admin->Exec(QStringLiteral("CREATE DATABASE ") + ho->name, {}, &error)) {
            state.SkipWithError(error.toStdString().c_str());
            return nullptr;
        }
    }
    ConnectionSettings cs = ho->admin;
    cs.database = ho->name;
    ho->db = Database::Connect(cs, error);
    const struct
    {
        const char *table;
        int rows;
    } sizes[] = {{"CLNT_ITEMS", 100000},    {"CLNT_BARCODE", 150000},     {"CLNT_VARIANT", 50000},
                 {"CLNT_ACTITEMS", 10000},  {"CLNT_ITMCASE", 1000},       {"CLNT_ITEMLIMITS", 1000},
                 {"CLNT_SHORTKEYDEF", 500}, {"CLNT_VRNTCHARASGN", 50000}, {"CLNT_EXCHANGE", 100},
                 {"CLNT_CUSTOMER", 600001}, {"CLNT_CUSREFERENCE", 1000}};
    bool ok = ho->db && CreateSchema(*ho->db, SchemaSet::HeadOffice, false, error);
    quint32 seed = 1;
    for (const auto &s : sizes) {
        if (!ok)
            break;
        ok = FillHeadOfficeTable(*ho->db, QString::fromLatin1(s.table), s.rows, seed++, error);
    }
    if (!ok) {
        state.SkipWithError(error.toStdString().c_str());
        return nullptr;
    }
    g_ho = std::move(ho);
    return g_ho->db.get();
}

double PeakMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

void Stage(benchmark::State &state, int tip, double mostSeconds)
{
    Database *ho = Open(state);
    if (!ho)
        return;
    BenchStore *store = SharedBenchStore(int(state.range(0)), 0, BenchStoreKind{});
    if (SkipWithoutStore(state, store))
        return;
    QString error;
    // The step writes through the connection the poll opens for it.
    std::unique_ptr<Database> staging = AsamaBaglantisiAc(store->db->Settings(), error);
    if (!staging) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    double seconds = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        if (MerkezVerisiniAktar(tip, *ho, *staging, error)) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
        seconds += timer.elapsed() / 1000.0;
    }
    Goal(state, "staging_s", seconds / double(state.iterations()), mostSeconds);
    state.counters["peak_mb"] = PeakMb();
}

void ItemsJob(benchmark::State &state)
{
    Stage(state, 1, state.range(0) == 0 ? 30 : 45);
}

void CustomersJob(benchmark::State &state)
{
    Stage(state, 3, 120);
    state.counters["goal_peak_mb"] = 300;
}

// Receipt saves on a connection of their own, as the sale screen has, while a
// customers job stages on its worker: the longest single save counts.
void SaleDuringStaging(benchmark::State &state)
{
    Database *ho = Open(state);
    if (!ho)
        return;
    BenchStore *store = SharedBenchStore(int(state.range(0)), 0, BenchStoreKind{});
    if (SkipWithoutStore(state, store))
        return;
    const ConnectionSettings storeSettings = store->db->Settings();
    const ConnectionSettings hoSettings = ho->Settings();
    QString error;
    std::unique_ptr<Database> sale = Database::Connect(storeSettings, error);
    if (!sale) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    double longest = 0;
    int saves = 0;
    for (auto _ : state) {
        std::atomic<bool> done{false};
        QString stagingError;
        std::thread worker([&] {
            QString e;
            std::unique_ptr<Database> headOffice = Database::Connect(hoSettings, e);
            std::unique_ptr<Database> staging =
                headOffice ? AsamaBaglantisiAc(storeSettings, e) : nullptr;
            if (!staging || MerkezVerisiniAktar(3, *headOffice, *staging, e))
                stagingError = e.isEmpty() ? QStringLiteral("staging failed") : e;
            done = true;
        });
        // Give the step time to open its transaction before the first save.
        QThread::msleep(500);
        while (!done) {
            QElapsedTimer timer;
            timer.start();
            Transaction tx(*sale);
            const bool ok = tx.IsActive() &&
                            InsertRows(*sale, QStringLiteral("BV_TMPSTFICHE"), {"KSCODE"},
                                       {{QStringLiteral("BENCH")}}, error) &&
                            tx.Commit();
            longest = std::max(longest, timer.elapsed() / 1000.0);
            if (!ok) {
                worker.join();
                state.SkipWithError(("sale save failed: " + error).toStdString().c_str());
                return;
            }
            ++saves;
            QThread::msleep(100);
        }
        worker.join();
        if (!stagingError.isEmpty()) {
            state.SkipWithError(stagingError.toStdString().c_str());
            return;
        }
    }
    sale->Exec(QStringLiteral("DELETE FROM BV_TMPSTFICHE WHERE KSCODE = 'BENCH'"));
    Goal(state, "sale_wait_s", longest, 1);
    state.counters["saves"] = saves;
}

} // namespace

BENCHMARK(ItemsJob)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(CustomersJob)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(SaleDuringStaging)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_ho.reset();
    return 0;
}
