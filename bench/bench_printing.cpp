#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QRandomGenerator>

#include "BenchStore.h"
#include "Connections.h"
#include "Session.h"
#include "UnitUserReportsList.h"
#include "db/Query.h"

namespace {

// 100 designs of one report type with templates of 1 MB each.
BenchStore *DesignStore(int engine)
{
    static std::map<int, BenchStore *> stores;
    if (stores.count(engine))
        return stores[engine];
    BenchStore *store = SharedBenchStore(engine, 90, BenchStoreKind{});
    stores[engine] = store;
    if (!store)
        return nullptr;
    QByteArray blob(1024 * 1024, Qt::Uninitialized);
    QRandomGenerator random(68);
    for (char &c : blob)
        c = char(random.bounded(256)); // incompressible, as the engines store it
    for (int i = 0; i < 100; ++i) {
        Query q(*store->db);
        if (!q.ExecSql(QStringLiteral("INSERT INTO BV_DESIGN (TYPE_, NAME_, TEMPLATE, "
                                      "CREATEDDATE, MODIFIEDDATE) VALUES (6, :N, :T, :D, :D)"),
                       {{QStringLiteral("N"), QStringLiteral("Rapor %1").arg(i)},
                        {QStringLiteral("T"), blob},
                        {QStringLiteral("D"), QDateTime(QDate(2026, 3, 1), QTime(9, 0))}})) {
            qWarning("bench designs: %s", qPrintable(q.LastError()));
            stores[engine] = nullptr;
            return nullptr;
        }
    }
    return store;
}

// From creating the chooser to its list on the screen.
void BM_ChooserOpensOver100LargeDesigns(benchmark::State &state)
{
    BenchStore *store = DesignStore(int(state.range(0)));
    if (SkipWithoutStore(state, store))
        return;
    SetLocalConnection(store->db.get());
    SetLocalConnectionSettings(store->db->Settings());
    TRaporTasarimi rapor;
    double worst = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        auto *form = new TformUserReportsList;
        form->Report = &rapor;
        form->xReportType = 6;
        form->Listele();
        form->show();
        QCoreApplication::processEvents();
        const double ms = timer.nsecsElapsed() / 1e6;
        worst = std::max(worst, ms);
        if (form->lvRaporlar->count() != 100)
            state.SkipWithError("the list does not hold the 100 designs");
        delete form;
    }
    Goal(state, "open_ms", worst, 300);
    SetLocalConnection(nullptr);
    SetLocalConnectionSettings({});
}
BENCHMARK(BM_ChooserOpensOver100LargeDesigns)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    BenchStores().clear();
    return 0;
}
