// Amounts in words: every row of every design form computes them, so 100,000
// amounts must take at most 100 ms.
#include <benchmark/benchmark.h>

#include <chrono>

#include "AmountWords.h"
#include "BenchStore.h"
#include "RoutinesNumbers.h"
#include "RoutinesSession.h"

namespace {

void BM_HundredThousandAmountsInWords(benchmark::State &state)
{
    Session().YerelParaBirimiSembolu = QStringLiteral("TL");
    Session().YerelParaBirimiAltBirimAdi = QStringLiteral("Kr");
    TutarYazicilariniKaydet();
    const bool russian = state.range(0) == 1;
    Session().LANGUAGEID = 0;
    double ms = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        qsizetype length = 0;
        // With i = 1 the amount is 7919 / 100 * 2 = 158.38. The remainder and the factor of 1 to 5
        // keep every amount at zero or more and below 5,000,000.
        for (int i = 0; i < 100000; ++i) {
            // Amounts of every size, with and without decimals.
            const double amount = double((i * 7919LL) % 100000000) / 100 * (1 + i % 5);
            // The Russian routine is given a whole number of ten-thousandths, so 158.38 goes in as
            // 1583800. Adding 0.5 before the cast rounds to the nearest, which works because no
            // amount here is negative.
            QString words;
            if (russian)
                TutariRuscaYaziyaCevir(QStringLiteral("РУБ"), QStringLiteral("КОП"), words,
                                       qint64(amount * 10000 + 0.5));
            else
                words = TutariDileGoreYaziyaCevir(amount);
            length += words.size();
        }
        benchmark::DoNotOptimize(length);
        // Each pass overwrites the figure, so the last pass alone is reported, not a mean.
        ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                 .count();
    }
    Goal(state, "words_100k_ms", ms, 100);
}
BENCHMARK(BM_HundredThousandAmountsInWords)
    ->Arg(0)
    ->Arg(1)
    ->ArgNames({"russian"})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
