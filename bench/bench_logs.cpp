// The daily logs on a busy device day: 10,000 lines appended to one file, from
// the UI thread and from a worker that reads the published session values.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QThread>

#include "Logs.h"
#include "Session.h"

namespace {

// Times one loop of log writes, run directly on the benchmark's thread or on a QThread. Each
// iteration sets up a new temporary folder and publishes fresh session values with the clock
// stopped. The line count is multiplied into the items processed, so the report gives lines per
// second.
constexpr int kLines = 10000;

void AppendLines(benchmark::State &state)
{
    const bool onWorker = state.range(0) == 1;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        Session().LogFolder = dir.path() + QLatin1Char('/');
        Session().FiscalServerLoginKey = QStringLiteral("ZX-KEY-0042");
        Session().LogMaskedSecrets = {QStringLiteral("1234"), QStringLiteral("99887766")};
        PublishSession();
        state.ResumeTiming();
        const auto write = [] {
            for (int i = 0; i < kLines; ++i)
                WriteEcrLog(QStringLiteral("<Request Key=\"ZX-KEY-0042\"><Line No=\"%1\" "
                                           "Amount=\"12,50\"/></Request>")
                                .arg(i));
        };
        // Creating, starting and joining the thread are timed too. wait() must come before delete,
        // because destroying a running QThread aborts the program.
        if (onWorker) {
            QThread *t = QThread::create(write);
            t->start();
            t->wait();
            delete t;
        } else {
            write();
        }
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}

} // namespace

// Real time is measured because the benchmark's own thread uses hardly any CPU while it waits for
// the worker.
BENCHMARK(AppendLines)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
