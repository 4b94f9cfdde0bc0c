// Tills selling on one store server at once: each a real till process on the
// offscreen platform (tests/tools/LoadTill.cpp) ringing up random sales of 1 to
// 60 lines and saving them with "Kaydet". Reported at 1, 4 and 8 tills in one
// run: the sales per second the server sustains and the 95th-percentile time of
// "Kaydet". RUVO_LOAD_SALES sets the sales per till (200 by default).
#include "BenchStore.h"

#include <algorithm>

#include <QTemporaryDir>

#include "TillFleet.h"

namespace {

void TillsOnOneStore(benchmark::State &state)
{
    const int tills = int(state.range(0));
    const int sales = qEnvironmentVariableIntValue("RUVO_LOAD_SALES") > 0
                          ? qEnvironmentVariableIntValue("RUVO_LOAD_SALES")
                          : 200;
    QList<int> times;
    double seconds = 0;
    int saved = 0;
    for (auto _ : state) {
        // A fresh store each time: the numbers of the day start at 1.
        std::unique_ptr<BenchStore> store = MakeBenchStore(1, BenchStoreKind{true});
        if (SkipWithoutStore(state, store.get()))
            return;
        QTemporaryDir homes;
        TillFleet fleet(QStringLiteral(RUVO_LOAD_TILL), store->db->Settings(), homes.path());
        for (int i = 1; i <= tills; ++i)
            fleet.Add(QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')), sales);
        const double s = Seconds([&] {
            for (int i = 0; i < tills; ++i)
                fleet.Start(i, quint32(i + 1));
            fleet.WaitAll(4 * 3600 * 1000);
        });
        for (const TillFleet::Till &t : fleet.Tills()) {
            if (!t.finished || t.exitCode != 0 || !t.messages.isEmpty()) {
                state.SkipWithError(("till " + t.ks + ": " + t.messages.join(QLatin1Char(';')))
                                        .toStdString()
                                        .c_str());
                return;
            }
            times += t.saveMs;
            saved += t.saved.size();
        }
        seconds += s;
        state.SetIterationTime(s);
    }
    std::sort(times.begin(), times.end());
    state.counters["sales_per_s"] = seconds > 0 ? saved / seconds : 0;
    const double p95 =
        times.isEmpty() ? 0 : times[std::min<qsizetype>(times.size() - 1, times.size() * 95 / 100)];
    // The store server's goal is set at the most tills.
    if (tills >= 8)
        Goal(state, "kaydet_p95_ms", p95, 50);
    else
        state.counters["kaydet_p95_ms"] = p95;
    state.counters["sales"] = saved;
}
BENCHMARK(TillsOnOneStore)
    ->Arg(1)
    ->Arg(4)
    ->Arg(8)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv)
{
    return RunBenchmarks(argc, argv);
}
