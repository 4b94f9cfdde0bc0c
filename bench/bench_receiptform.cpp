// Filling the receipt design form for a 300-line receipt, one line per entry
// and like lines merged, on SQLite and, with RUVO_TEST_PG, PostgreSQL.
#include "BenchStore.h"

#include "ReceiptDesignForm.h"
#include "db/Query.h"

namespace {

// Also sets the header's total: 300 lines of 10.0 give a NETTOTAL of 3000.
constexpr int kLines = 300;

// The receipt's LOGICALREF, made once per store.
qint64 StoredReceipt(Database &db)
{
    // Keyed by the database, because the benchmark is entered for both row settings and repeatedly
    // for each. A second fill would insert the same items again.
    static std::map<Database *, qint64> made;
    if (const auto it = made.find(&db); it != made.end())
        return it->second;
    QString error;
    QList<QVariantList> items;
    // Creates items 5001 to 5040, the range that the lines below refer to.
    for (int i = 1; i <= 40; ++i)
        items << QVariantList{5000 + i, QStringLiteral("B%1").arg(i),
                              QStringLiteral("BENCH MALZEME %1").arg(i), QStringLiteral("ADET"), 0};
    InsertRows(db, QStringLiteral("BV_ITEMS"),
               {QStringLiteral("ITEMREF"), QStringLiteral("ITEMCODE"), QStringLiteral("ITEMNAME"),
                QStringLiteral("MAINUNITCODE"), QStringLiteral("ITEMSTATUS")},
               items, error);
    Query q(db);
    const auto ref = q.InsertReturningKey(
        QStringLiteral("INSERT INTO BV_STFICHE (TYPE_, DOCSTATE, NETTOTAL, TOTALDISCOUNTS, "
                       "FICHENO) VALUES (0, 1, :NET, 0, 1)"),
        {{QStringLiteral("NET"), kLines * 10.0}});
    QList<QVariantList> lines;
    // The 300 lines share 40 items, so each item occurs seven or eight times and there are like
    // lines to merge. Each seventh line (i = 6, 13, ... 293) has LINETYPE 2, 42 in all. The values
    // must stay in the order of the column list below.
    for (int i = 0; i < kLines; ++i)
        lines << QVariantList{*ref, i % 7 == 6 ? 2 : 0,   5001 + i % 40, 1.0,  1.0,   10.0, 10.0,
                              20.0, QStringLiteral("01"), 8.33,          1.67, 8.333, 1.667};
    InsertRows(db, QStringLiteral("BV_STLINE"),
               {QStringLiteral("STFICHEREF"), QStringLiteral("LINETYPE"), QStringLiteral("ITEMREF"),
                QStringLiteral("AMOUNT"), QStringLiteral("NETAMOUNT"), QStringLiteral("PRICE"),
                QStringLiteral("TOTAL"), QStringLiteral("VAT"), QStringLiteral("VATDEPCODE"),
                QStringLiteral("VATMATRAH"), QStringLiteral("VATAMNT"),
                QStringLiteral("REPVATMATRAH"), QStringLiteral("REPVATAMNT")},
               lines, error);
    made[&db] = ref.value_or(0);
    return made[&db];
}

// Measures the mean time to build the form object and fill it; the form is new in each run, so
// nothing is carried over from the fill before.
void BM_FillReceiptForm(benchmark::State &state)
{
    const int engine = int(state.range(0));
    BenchStore *store = SharedBenchStore(engine, 70, {});
    if (SkipWithoutStore(state, store))
        return;
    FisYazdirmaArgumanlari args;
    args.iFisReferansi = int(StoredReceipt(*store->db));
    FisDizaynAyarlari settings;
    settings.DOCPRINTROW = int(state.range(1));
    settings.DOCPRINTROWSORT = 2;
    double total = 0;
    int runs = 0, printed = 0;
    bool failed = false;
    for (auto _ : state) {
        total += Seconds([&] {
            TFormFICHEDESIGN form;
            form.FisDizaynVerileriniHazirla(*store->db, args, settings);
            // Once set, the flag stays set, so a warning in any run fails the whole benchmark
            // after the loop.
            failed = failed || !form.Uyarilar().isEmpty();
            // Read inside the lambda because the form, and the data it owns, is destroyed at its
            // end. The count shows in the results how many lines each row setting leaves.
            printed = int(form.Data().Find(QStringLiteral("Fis_Satirlari"))->rows.size());
        });
        ++runs;
    }
    if (failed)
        state.SkipWithError("a query of the fill failed");
    state.counters["printed_lines"] = printed;
    // The mean is 0 when the loop never ran, which avoids a division by zero. Engine 0 has the
    // tighter goal of 150 ms.
    Goal(state, "ms", runs ? total / runs * 1000 : 0, engine == 0 ? 150 : 300);
}
// Runs the four combinations of two engines and two DOCPRINTROW values.
BENCHMARK(BM_FillReceiptForm)
    ->ArgsProduct({{0, 1}, {1, 2}})
    ->ArgNames({"engine", "docprintrow"})
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunBenchmarks(argc, argv);
}
