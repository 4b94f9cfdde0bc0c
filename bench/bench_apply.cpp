// Applying staged head-office data to the working tables: an items job of
// 100,000 items and 150,000 barcodes on SQLite (at most 20 s) and PostgreSQL
// (30 s), a customers job of 600,001 customers (60 s); meanwhile the wait
// dialog keeps painting (the longest stall of the UI thread at most 100 ms).
// A design job of 15 designs of 1 MB each is applied in at most 2 s.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include "BenchStore.h"
#include "Connections.h"
#include "HeadOfficeGenerator.h"
#include "StagedDataApply.h"
#include "Staging.h"
#include "UnitVeriAlDialog.h"
#include "db/Query.h"

namespace {

struct Staged
{
    const char *table;
    int rows;
};

// One store per engine, its staging tables filled once.
BenchStore *StoreWith(benchmark::State &state, std::initializer_list<Staged> staged, int key)
{
    BenchStore *store = SharedBenchStore(int(state.range(0)), key, BenchStoreKind{});
    if (SkipWithoutStore(state, store))
        return nullptr;
    static std::map<std::pair<int, int>, bool> filled;
    if (filled[{int(state.range(0)), key}])
        return store;
    QString error;
    std::unique_ptr<Database> staging = AsamaBaglantisiAc(store->db->Settings(), error);
    quint32 seed = 3;
    for (const Staged &s : staged) {
        if (!staging ||
            !FillStagingTable(*staging, QLatin1String(s.table), s.rows, seed++, error)) {
            state.SkipWithError(error.toStdString().c_str());
            return nullptr;
        }
    }
    filled[{int(state.range(0)), key}] = true;
    return store;
}

TVeriIslemeAyarlari Ayarlar(const BenchStore &store)
{
    TVeriIslemeAyarlari a;
    a.magaza = store.db->Settings();
    a.sesKlasoru = store.dir.filePath(QStringLiteral("Sounds/"));
    a.ayarDosyasi = store.dir.filePath(QStringLiteral("BVSettings.cfg"));
    return a;
}

const std::initializer_list<Staged> kItems = {{"BV_TMPITEMS", 100000},    {"BV_TMPBARCODE", 150000},
                                              {"BV_TMPACTITEMS", 1000},   {"BV_TMPITMCASE", 1000},
                                              {"BV_TMPSHORTKEYDEF", 200}, {"BV_TMPEXCHANGE", 50}};

void Apply(benchmark::State &state, int tip, BenchStore *store, double mostSeconds)
{
    if (!store)
        return;
    double seconds = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        QString hata;
        if (!VerileriIsle(tip, Ayarlar(*store), hata)) {
            state.SkipWithError(hata.toStdString().c_str());
            return;
        }
        seconds += timer.elapsed() / 1000.0;
    }
    Goal(state, "apply_s", seconds / double(state.iterations()), mostSeconds);
}

void ItemsJob(benchmark::State &state)
{
    Apply(state, 1, StoreWith(state, kItems, 41), state.range(0) == 0 ? 20 : 30);
}

void CustomersJob(benchmark::State &state)
{
    Apply(state, 3,
          StoreWith(state, {{"BV_TMPCUSTOMER", 600001}, {"BV_TMPCUSREFERENCE", 1000}}, 42), 60);
}

// The receipt designs of the head office, one of them the default.
void DesignJob(benchmark::State &state)
{
    BenchStore *store = SharedBenchStore(int(state.range(0)), 43, BenchStoreKind{});
    if (SkipWithoutStore(state, store))
        return;
    QString error;
    std::unique_ptr<Database> staging = AsamaBaglantisiAc(store->db->Settings(), error);
    QList<QVariantList> rows;
    for (int i = 0; i < 15; ++i)
        rows << QVariantList{50, QByteArray(1024 * 1024, char('a' + i)),
                             QStringLiteral("Fiş %1").arg(i), i == 3 ? 1 : 0};
    if (!staging || !staging->Exec(QStringLiteral("DELETE FROM BV_TMPDESIGN"), {}, &error) ||
        !InsertRows(*staging, QStringLiteral("BV_TMPDESIGN"),
                    {"TYPE_", "TEMPLATE", "NAME_", "ISDEFAULT"}, rows, error)) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    Apply(state, 50, store, 2);
}

// The items job behind its dialog: the UI thread's ticks every 10 ms, and the
// longest gap between two of them.
void DialogWhileApplying(benchmark::State &state)
{
    BenchStore *store = StoreWith(state, kItems, 41);
    if (!store)
        return;
    SetLocalConnectionSettings(store->db->Settings());
    TformVeriAlDialog::BeklemeleriKur(0);
    double longest = 0;
    for (auto _ : state) {
        QElapsedTimer gap;
        QTimer tick;
        tick.setInterval(10);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            if (gap.isValid())
                longest = std::max(longest, double(gap.elapsed()));
            gap.start();
        });
        tick.start();
        QString hata;
        const bool ok = TformVeriAlDialog::VeriAlDialogGoster(1, hata);
        tick.stop();
        if (!ok) {
            state.SkipWithError(hata.toStdString().c_str());
            return;
        }
    }
    SetLocalConnectionSettings({});
    Goal(state, "ui_stall_ms", longest, 100);
}

} // namespace

BENCHMARK(ItemsJob)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(CustomersJob)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(DesignJob)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(DialogWhileApplying)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    BenchStores().clear();
    return 0;
}
