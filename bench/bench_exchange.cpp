// The receiver's poll and heartbeat against a PostgreSQL head office (RUVO_TEST_PG)
// whose job table holds 1,000,000 jobs of other registers: a poll should take at
// most 100 ms and a heartbeat at most 50 ms on loopback.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "BenchStore.h"
#include "MesajKontrol.h"
#include "StoreCreator.h"
#include "app/ProgramFolder.h"

namespace {

constexpr int kJobs = 1000000;

struct HeadOffice
{
    // Connects through the admin settings, as PostgreSQL doesn't drop the database a connection is
    // using. FORCE ends other sessions still on it. IF EXISTS covers a setup that failed before
    // the database was created.
    ~HeadOffice()
    {
        QString error;
        if (auto server = Database::Connect(admin, error))
            server->Exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
    }
    QTemporaryDir dir;
    ConnectionSettings admin;
    QString name;
    MerkezAlimAyarlari ayarlar;
};

// Shared by both benchmarks and set once the whole setup has succeeded, so the million jobs are
// written one time.
std::unique_ptr<HeadOffice> g_ho;

HeadOffice *Open(benchmark::State &state)
{
    if (g_ho)
        return g_ho.get();
    if (qEnvironmentVariableIsEmpty("RUVO_TEST_PG")) {
        state.SkipWithError("RUVO_TEST_PG is not set");
        return nullptr;
    }
    // Held locally until the end. On an early return `db`, declared later, closes first, and then
    // the destructor of `ho` drops the unfinished database.
    auto ho = std::make_unique<HeadOffice>();
    ProgramFolder::Set(ho->dir.path());
    ho->admin.server = qEnvironmentVariable("RUVO_TEST_PG");
    ho->admin.user = qEnvironmentVariable("RUVO_TEST_PG_USER", QStringLiteral("postgres"));
    ho->admin.password = qEnvironmentVariable("RUVO_TEST_PG_PASSWORD");
    ho->admin.database = QStringLiteral("postgres");
    ho->name = QStringLiteral("ruvo_ho_bench_%1").arg(QCoreApplication::applicationPid());
    QString error;
    {
        // The inner block closes the admin connection as soon as the database exists.
        auto admin = Database::Connect(ho->admin, error);
        if (!admin || !admin->Exec(QStringLiteral("CREATE DATABASE ") + ho->name, {}, &error)) {
            state.SkipWithError(error.toStdString().c_str());
            return nullptr;
        }
    }
    ConnectionSettings cs = ho->admin;
    cs.database = ho->name;
    auto db = Database::Connect(cs, error);
    // One INSERT makes all rows on the server. The registers are K0 to K499 with 2,000 jobs each;
    // g = 1000 gives K0, type 25 and status 1. ANALYZE then gives the planner statistics for the
    // filled table.
    if (!db || !CreateSchema(*db, SchemaSet::HeadOffice, false, error) ||
        !db->Exec(QStringLiteral("INSERT INTO CLNT_POSKSMESSAGE (KSCODE, TYPE_, STATUS, "
                                 "RESULTTEXT, CREATEDDATE) "
                                 "SELECT 'K' || (g % 500), g % 65, 1 + g % 4, '', "
                                 "TIMESTAMP '2026-01-01' + g * INTERVAL '1 second' "
                                 "FROM generate_series(1, %1) AS g")
                      .arg(kJobs),
                  {}, &error) ||
        !db->Exec(QStringLiteral("ANALYZE CLNT_POSKSMESSAGE"), {}, &error)) {
        state.SkipWithError(error.toStdString().c_str());
        return nullptr;
    }
    ho->ayarlar.merkez = cs;
    ho->ayarlar.sube = 1;
    // Matches none of the K codes, so the poll has to find out that there is no job for it among
    // the million.
    ho->ayarlar.kasaKodu = QStringLiteral("BENCH");
    ho->ayarlar.surum = QStringLiteral("1.0.0");
    g_ho = std::move(ho);
    return g_ho.get();
}

void Poll(benchmark::State &state)
{
    HeadOffice *ho = Open(state);
    if (!ho)
        return;
    QElapsedTimer timer;
    // Started after Open(), so the setup isn't counted. Fifty polls in 1,000 ms give a poll_ms of
    // 20.
    timer.start();
    for (auto _ : state) {
        const Yoklama y = MesajKontrolEt(ho->ayarlar);
        // IsYok is the expected answer. Any other result means an error or a job found where none
        // should be, and stops the benchmark.
        if (y.sonuc != YoklamaSonucu::IsYok) {
            state.SkipWithError(y.hata.toStdString().c_str());
            return;
        }
    }
    Goal(state, "poll_ms", double(timer.elapsed()) / double(state.iterations()), 100);
}

void Heartbeat(benchmark::State &state)
{
    HeadOffice *ho = Open(state);
    if (!ho)
        return;
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state) {
        QString error;
        if (!KasaSinyaliGonder(ho->ayarlar, &error)) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
    }
    Goal(state, "heartbeat_ms", double(timer.elapsed()) / double(state.iterations()), 50);
}

} // namespace

// Poll is registered first and so makes the head office; Heartbeat then reuses it.
BENCHMARK(Poll)->Iterations(50)->Unit(benchmark::kMillisecond);
BENCHMARK(Heartbeat)->Iterations(50)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Runs the destructor while `app` still exists, because dropping the database opens a new
    // connection.
    g_ho.reset();
    return 0;
}
