// The item-based sales report asking the ERP for the items' balances while
// the integration web service takes two seconds to answer: the longest the UI
// thread goes without running its event loop (its timer's ticks) meanwhile.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include "BenchStore.h"
#include "Connections.h"
#include "FakeIntegrationService.h"
#include "PrintingPorts.h"
#include "Session.h"
#include "UnitMaterialSalesRptFilter.h"
#include "db/Query.h"

namespace {

void BM_BalanceCallKeepsTheScreenAlive(benchmark::State &state)
{
    BenchStore *store = SharedBenchStore(int(state.range(0)), 94, {});
    if (SkipWithoutStore(state, store))
        return;
    // One receipt and one line of item 7, dated inside the day the report is run for below. The
    // line finds its receipt through MAX(LOGICALREF), so the receipt has to be inserted first.
    Query q(*store->db);
    q.ExecSql(QStringLiteral("INSERT INTO BV_STFICHE (TYPE_, CANCELLED, NETTOTAL, DATE_) VALUES "
                             "(0, 0, 10, :D)"),
              {{QStringLiteral("D"), QDateTime(QDate(2026, 3, 5), QTime(10, 0))}});
    q.ExecSql(QStringLiteral("INSERT INTO BV_STLINE (STFICHEREF, LINETYPE, ITEMREF, AMOUNT, "
                             "NETAMOUNT, PRICE, TOTAL) SELECT MAX(LOGICALREF), 0, 7, 1, 1, 10, 10 "
                             "FROM BV_STFICHE"));
    // The service on a thread of its own, slow on the balances only.
    QThread thread;
    FakeIntegrationService service;
    service.moveToThread(&thread);
    thread.start();
    bool listening = false;
    // Runs on the service's thread and blocks until done, so `listening` is set before it is read
    // and the captured reference stays valid. The thread must already be running its event loop,
    // or this call would never return.
    QMetaObject::invokeMethod(
        &service,
        [&] {
            service.SetMode(FakeIntegrationService::Mode::Slow);
            service.SetSlowDelay(2000);
            service.SetSlowOperations({QStringLiteral("LogodanMalzemeBakiyeGetir")});
            listening = service.Start();
        },
        Qt::BlockingQueuedConnection);
    SetLocalConnection(store->db.get());
    Session().AuthGroup = QStringLiteral("Z"); // every right
    Session().WEBSERVICEADDR = service.Address();
    PublishSession();
    bool shown = false;
    // Stands in for the choice of a design and records that the report got that far; a run that
    // ended earlier would otherwise pass as a very short stall.
    DizaynSecici() = [&](TRaporTasarimi, const TDizaynSecimAyarlari &) {
        shown = true;
        return true;
    };
    double worst = 0;
    for (auto _ : state) {
        if (!listening)
            break;
        QElapsedTimer clock;
        clock.start();
        qint64 last = 0;
        QTimer tick;
        // Ticks at 5, 10 and 2010 ms would give a worst gap of 2000. The first gap counts from the
        // start of the clock, as `last` begins at 0.
        QObject::connect(&tick, &QTimer::timeout, [&] {
            worst = std::max(worst, double(clock.elapsed() - last));
            last = clock.elapsed();
        });
        tick.start(5);
        MalzemeBazliSatisRaporuYazdir({}, {}, QStringLiteral("TL"),
                                      QDateTime(QDate(2026, 3, 5), QTime(0, 0)),
                                      QDateTime(QDate(2026, 3, 5), QTime(23, 59)), 1, true);
        tick.stop();
    }
    // The service is stopped on its own thread while that thread's event loop still runs; after
    // quit() the blocking call would wait forever. wait() then makes sure the thread has ended
    // before its QThread object is destroyed.
    QMetaObject::invokeMethod(
        &service, [&] { service.Stop(); }, Qt::BlockingQueuedConnection);
    thread.quit();
    thread.wait();
    SetLocalConnection(nullptr);
    // Checked only after the teardown, so that a failed run also stops the thread and lets go of
    // the store's connection.
    if (!listening || !shown) {
        state.SkipWithError("the report did not run");
        return;
    }
    Goal(state, "stall_ms", worst, 100);
}
BENCHMARK(BM_BalanceCallKeepsTheScreenAlive)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("engine")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    // Set before QApplication is constructed, which is when Qt picks its platform; a value already
    // in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    BenchStores().clear();
    return 0;
}
