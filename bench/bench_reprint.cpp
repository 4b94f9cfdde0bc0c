// The reprint screen's figures over a store of 1,000,000 documents (the last
// receipt number of today, the last template number, the cashier's latest
// ten), the preview of a document of 300 lines, the agreement of a document
// of 100 lines and 36 installments and the payments list of a month of
// 200,000 payments, on SQLite and, with RUVO_TEST_PG, PostgreSQL; and the
// statement of 120 installments to PDF.
#include "BenchStore.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include "AgreementForms.h"
#include "AmountWords.h"
#include "PaymentReceipts.h"
#include "report/ReportDevice.h"
#include "report/ReportLayout.h"

#include "DocumentSearch.h"
#include "FicheLinesPreview.h"
#include "db/Query.h"
#include "memdata/MemTable.h"

namespace {

// Also the reference of the last document inserted, the one FillStore gives its 300 lines to.
constexpr int kDocuments = 1000000;
constexpr int kLines = 300;
// A fixed day in place of the clock's, so that the fill and the question for today's last number
// agree whenever the benchmark runs.
const QDate kToday(2026, 3, 5);

// 1,000,000 documents over 200 days up to today, eight cashiers, every
// fiftieth held or cancelled, and one document of 300 lines and its payments.
bool FillStore(Database &db, int &previewRef)
{
    // The map holds the reference of the document to preview, with 0 for a failed fill. Later
    // callers get the same reference or the same failure without a second insert.
    static std::map<Database *, int> made;
    if (const auto it = made.find(&db); it != made.end()) {
        previewRef = it->second;
        return it->second > 0;
    }
    QString error;
    bool ok = true;
    const int perDay = kDocuments / 200;
    // Day 0 lies 199 days back, so the 200th day, index 199, is kToday itself and the numbers
    // asked for today have documents to be found among.
    const QDateTime first(kToday.addDays(-199), QTime(8, 0));
    constexpr int kBatch = 20000;
    for (int from = 0; ok && from < kDocuments; from += kBatch) {
        QList<QVariantList> docs;
        for (int i = from; i < from + kBatch; ++i) {
            // With 5,000 documents a day, i = 4,999 is still day 0 and i = 5,000 opens day 1,
            // where FICHENO starts again at 1.
            const int day = i / perDay;
            // Type and cashier both follow i % 8, so a cashier's documents share one type: K3 has
            // type 3. The last document, i = 999,999, is a multiple of 77 and so is stored with
            // CANCELLED 1.
            docs << QVariantList{i % 8,
                                 i % 50 == 0 ? 2 : (i % 77 == 0 ? 1 : 0),
                                 1 + i % perDay,
                                 QStringLiteral("K%1").arg(i % 8),
                                 QStringLiteral("BRV%1").arg(i, 10, 10, QLatin1Char('0')),
                                 QStringLiteral("8%1").arg(i, 12, 10, QLatin1Char('0')),
                                 118.0,
                                 first.addDays(day).addSecs((i % perDay) * 6)};
        }
        ok = InsertRows(db, QStringLiteral("BV_STFICHE"),
                        {QStringLiteral("TYPE_"), QStringLiteral("CANCELLED"),
                         QStringLiteral("FICHENO"), QStringLiteral("CASHIERCODE"),
                         QStringLiteral("DOCNO"), QStringLiteral("FICHEBARCODE"),
                         QStringLiteral("NETTOTAL"), QStringLiteral("DATE_")},
                        docs, error);
    }
    QList<QVariantList> lines, pays, items;
    for (int i = 0; i < 100; ++i)
        items << QVariantList{i + 1, QStringLiteral("M%1").arg(i),
                              QStringLiteral("Ürün %1").arg(i)};
    ok = ok && InsertRows(db, QStringLiteral("BV_ITEMS"),
                          {QStringLiteral("ITEMREF"), QStringLiteral("ITEMCODE"),
                           QStringLiteral("ITEMNAME")},
                          items, error);
    // Thirty of the 300 lines, the tenth of each ten, have type 2. The item references run through
    // the 100 items three times. Amount 2 at a price of 5 gives the line total of 10.
    for (int i = 0; i < kLines; ++i)
        lines << QVariantList{kDocuments, i % 10 == 9 ? 2 : 0, 1 + i % 100, 2.0, 5.0, 10.0, 18.0};
    for (int i = 0; i < 3; ++i)
        pays << QVariantList{kDocuments, i, 100.0, 100.0};
    // The lines and payments name their document by kDocuments, which is right as long as the
    // store has numbered the documents from 1 in insertion order, making the last one 1,000,000.
    ok = ok &&
         InsertRows(db, QStringLiteral("BV_STLINE"),
                    {QStringLiteral("STFICHEREF"), QStringLiteral("LINETYPE"),
                     QStringLiteral("ITEMREF"), QStringLiteral("AMOUNT"),
                     QStringLiteral("CURRSELLPRICE"), QStringLiteral("CURRTOTAL"),
                     QStringLiteral("VAT")},
                    lines, error) &&
         InsertRows(db, QStringLiteral("BV_STPAYMENT"),
                    {QStringLiteral("STFICHEREF"), QStringLiteral("TYPE_"), QStringLiteral("TOTAL"),
                     QStringLiteral("CURTOTAL")},
                    pays, error);
    if (!ok)
        qWarning("bench reprint: %s", qPrintable(error));
    if (ok)
        AnalyzeFill(db);
    // Zero stands for a failed fill, both for this caller and, through the map, for later ones.
    previewRef = ok ? kDocuments : 0;
    made[&db] = previewRef;
    return ok;
}

void BM_ReprintNumbersAndList(benchmark::State &state)
{
    const int engine = int(state.range(0));
    BenchStore *store = SharedBenchStore(engine, 89, {});
    if (SkipWithoutStore(state, store))
        return;
    int ref = 0;
    // The reference is not needed for this benchmark; the call is made for the fill. Whichever
    // benchmark on this store comes first pays for it, outside its timed loop.
    if (!FillStore(*store->db, ref)) {
        state.SkipWithError("store not filled");
        return;
    }
    double total = 0;
    int runs = 0, rows = 0;
    bool ok = true;
    TSonBelgeNumaralari son;
    for (auto _ : state) {
        total += Seconds([&] {
            son = SonBelgeNumaralariniOku(*store->db, kToday);
            MemTable list;
            // The call stands before the && so that the list is still read after an earlier
            // failure, while ok remembers that failure to the end.
            ok = SonBelgeleriListele(*store->db, QStringLiteral("K3"), 1, list) && ok;
            rows = list.RecordCount();
        });
        ++runs;
    }
    // K3 has 125,000 documents, so the list is expected to come back full, with ten rows. Fewer
    // rows or an empty last number would mean that a fast time was measured on missing data.
    if (!ok || rows != 10 || son.SonFisNo.isEmpty())
        state.SkipWithError("a read of the reprint screen failed");
    state.counters["rows"] = rows;
    Goal(state, "ms", runs ? total / runs * 1000 : 0, 500);
}
BENCHMARK(BM_ReprintNumbersAndList)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("engine")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void BM_PreviewOf300Lines(benchmark::State &state)
{
    const int engine = int(state.range(0));
    BenchStore *store = SharedBenchStore(engine, 89, {});
    if (SkipWithoutStore(state, store))
        return;
    int ref = 0;
    if (!FillStore(*store->db, ref)) {
        state.SkipWithError("store not filled");
        return;
    }
    double total = 0;
    int runs = 0, rows = 0;
    for (auto _ : state) {
        total += Seconds([&] {
            // The preview object is made inside the timed part, so each run loads the document
            // from nothing.
            TFisOnizlemeVerisi preview;
            preview.Yukle(*store->db, ref);
            rows = preview.dxMemSatis.RecordCount();
        });
        ++runs;
    }
    // The preview's table holds five rows beyond the document's 300 lines, so 305 is the count
    // that passes. A change in what Yukle adds to the lines has to be followed here.
    if (rows != kLines + 5)
        state.SkipWithError("the preview's rows are wrong");
    state.counters["rows"] = rows;
    Goal(state, "ms", runs ? total / runs * 1000 : 0, 300);
}
BENCHMARK(BM_PreviewOf300Lines)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("engine")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// A customer with three references and a sale of 100 lines, 36 plan rows,
// two payments and a guarantor; made once per store.
int FillAgreementStore(Database &db)
{
    // Keeps 1, the reference of the one customer and the one document, or 0 for a failure, so
    // callers test for a value above 0.
    static std::map<Database *, int> made;
    if (const auto it = made.find(&db); it != made.end())
        return it->second;
    QString error;
    Query q(db);
    bool ok = q.ExecSql(QStringLiteral("INSERT INTO BV_CUSTOMER (CARDNO, NAME_, SURNAME, "
                                       "CITYCODE, COUNTRYCODE) VALUES ('C1', 'Ayşe', 'Öztürk', "
                                       "'34', 'TR')"));
    QList<QVariantList> refs, lines, plan, items;
    for (int slot = 1; slot <= 3; ++slot)
        refs << QVariantList{1, 1, slot, QStringLiteral("Referans %1").arg(slot)};
    for (int i = 0; i < 100; ++i) {
        items << QVariantList{i + 1, QStringLiteral("M%1").arg(i),
                              QStringLiteral("Ürün %1").arg(i)};
        // Lines alternate between type 3 for even i and type 0 for odd i, 50 of each. A total of
        // 10 is made up of a base of 8 and VAT of 2.
        lines << QVariantList{1, i % 2 ? 0 : 3, i + 1, 1.0, 10.0, 10.0, 8.0, 2.0};
    }
    for (int i = 0; i < 36; ++i)
        plan << QVariantList{1, 6, 100.0, QDateTime(QDate(2026, 1, 1).addMonths(i), QTime(0, 0))};
    // The rows refer to customer 1 and document 1 by fixed numbers, so the store must not hold a
    // customer or document from before. The chain stops at the first statement that fails.
    ok = ok &&
         q.ExecSql(QStringLiteral("INSERT INTO BV_STFICHE (TYPE_, CANCELLED, CUSTCARDNO, NETTOTAL) "
                                  "VALUES (0, 0, 'C1', 3700)")) &&
         InsertRows(db, QStringLiteral("BV_CUSREFERENCE"),
                    {QStringLiteral("CUSTOMERREF"), QStringLiteral("TYPE_"),
                     QStringLiteral("LINENR"), QStringLiteral("NAME")},
                    refs, error) &&
         InsertRows(
             db, QStringLiteral("BV_ITEMS"),
             {QStringLiteral("ITEMREF"), QStringLiteral("ITEMCODE"), QStringLiteral("ITEMNAME")},
             items, error) &&
         InsertRows(db, QStringLiteral("BV_STLINE"),
                    {QStringLiteral("STFICHEREF"), QStringLiteral("LINETYPE"),
                     QStringLiteral("ITEMREF"), QStringLiteral("NETAMOUNT"),
                     QStringLiteral("PRICE"), QStringLiteral("TOTAL"), QStringLiteral("VATMATRAH"),
                     QStringLiteral("VATAMNT")},
                    lines, error) &&
         InsertRows(db, QStringLiteral("BV_PAYTRANS"),
                    {QStringLiteral("STFICHEREF"), QStringLiteral("CASHTYPE"),
                     QStringLiteral("TOTAL"), QStringLiteral("DUEDATE")},
                    plan, error) &&
         q.ExecSql(QStringLiteral("INSERT INTO BV_STPAYMENT (STFICHEREF, TYPE_, TOTAL) "
                                  "VALUES (1, 0, 100)")) &&
         q.ExecSql(QStringLiteral("INSERT INTO BV_STFICHERELATION (STFICHEREF, TYPE_, NAME_) "
                                  "VALUES (1, 1, 'Kefil')"));
    // Two sources of error: InsertRows writes to error, while the plain statements leave theirs in
    // the query.
    if (!ok)
        qWarning("bench agreement: %s %s", qPrintable(error), qPrintable(q.LastError()));
    made[&db] = ok ? 1 : 0;
    return made[&db];
}

void BM_AgreementOf100LinesAnd36Installments(benchmark::State &state)
{
    const int engine = int(state.range(0));
    BenchStore *store = SharedBenchStore(engine, 90, {});
    if (SkipWithoutStore(state, store))
        return;
    const int ref = FillAgreementStore(*store->db);
    if (ref <= 0) {
        state.SkipWithError("store not filled");
        return;
    }
    double total = 0;
    int runs = 0, lines = 0, installments = 0;
    for (auto _ : state) {
        total += Seconds([&] {
            // The report is built whole from the store in each run: customer, lines and plan are
            // read again.
            const TRaporTasarimi r =
                SozlesmeRaporu(*store->db, ref, TTaksitKaynagi::OdemePlani, false);
            lines = int(r.Veri.Find(QStringLiteral("Fis_Bilgileri"))->rows.size());
            installments = int(r.Veri.Find(QStringLiteral("Taksit_Bilgileri"))->rows.size());
        });
        ++runs;
    }
    // Both counts have to match the fill, so the 50 lines of type 3 are expected in the agreement
    // along with the others. The counts start at 0, so a loop that did not run fails here too.
    if (lines != 100 || installments != 36)
        state.SkipWithError("the agreement's rows are wrong");
    state.counters["installments"] = installments;
    Goal(state, "ms", runs ? total / runs * 1000 : 0, 200);
}
BENCHMARK(BM_AgreementOf100LinesAnd36Installments)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("engine")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

void BM_StatementOf120InstallmentsToPdf(benchmark::State &state)
{
    BenchStore *store = SharedBenchStore(0, 90, {});
    // The order of the test matters: the store is dereferenced for the fill only once the first
    // check has passed. The store's arguments are those of the agreement benchmark with engine 0,
    // the only engine used here.
    if (SkipWithoutStore(state, store) || FillAgreementStore(*store->db) <= 0) {
        state.SkipWithError("store not filled");
        return;
    }
    MemTable all;
    // The order in which the fields are added is the order of the values in the rows below: four
    // amounts, then the due date, then the state.
    for (const char *f : {"TUTAR", "ODENEN_TUTAR", "IADE_TUTAR", "KALAN_TUTAR"})
        all.AddField(QLatin1String(f), FieldType::Float);
    all.AddField(QStringLiteral("TAKSITTARIHI"), FieldType::DateTime);
    all.AddField(QStringLiteral("DURUMU"), FieldType::Integer);
    all.Open();
    QList<QVariantList> rows;
    // The first 60 installments are paid in full and have state 1; the other 60 are open, with
    // nothing paid, 100 remaining and state 2.
    for (int i = 0; i < 120; ++i)
        rows << QVariantList{100.0,
                             i < 60 ? 100.0 : 0.0,
                             0.0,
                             i < 60 ? 0.0 : 100.0,
                             QDateTime(QDate(2026, 1, 1).addMonths(i), QTime(0, 0)),
                             i < 60 ? 1 : 2};
    all.AppendRows(rows);
    // The second table takes its fields from the first and is opened before rows go in. It
    // receives the rows from index 60 on, which are exactly the unpaid ones.
    MemTable open;
    open.CopyStructureFrom(all);
    open.Open();
    open.AppendRows(rows.mid(60));
    // The directory and the file in it are removed when the benchmark returns. Each run writes to
    // the same name, so files do not pile up.
    QTemporaryDir dir;
    double total = 0;
    int runs = 0, pages = 0;
    for (auto _ : state) {
        total += Seconds([&] {
            // Three steps are timed together: reading and composing the report, laying it out into
            // pages, and writing the pages as PDF.
            const TRaporTasarimi r = TaksitDokumuRaporu(*store->db, 1, all, open, false);
            const report::LayoutDocument doc = report::LayOut(r.Yerlesik, r.Veri);
            QString error;
            if (!report::PdfDevice(dir.filePath(QStringLiteral("d.pdf"))).Write(doc, error))
                state.SkipWithError(error.toUtf8().constData());
            pages = int(doc.pages.size());
        });
        ++runs;
    }
    state.counters["pages"] = pages;
    Goal(state, "ms", runs ? total / runs * 1000 : 0, 500);
}
BENCHMARK(BM_StatementOf120InstallmentsToPdf)->Unit(benchmark::kMillisecond)->Iterations(5);

// 100,000 documents in March with two payments each, and 50,000 in the
// months around it; made once per store.
bool FillPaymentsStore(Database &db)
{
    static std::map<Database *, bool> made;
    if (const auto it = made.find(&db); it != made.end())
        return it->second;
    QString error;
    bool ok = true;
    // The total of 150,000 documents is a multiple of the batch, as the inner loop fills whole
    // batches without checking the end. It takes 15 batches, the first ten of them for March.
    constexpr int kMarch = 100000, kAround = 50000, kBatch = 10000;
    int ref = 0;
    for (int from = 0; ok && from < kMarch + kAround; from += kBatch) {
        QList<QVariantList> docs, pays;
        for (int i = from; i < from + kBatch; ++i) {
            const bool march = i < kMarch;
            // Steps of 26 seconds spread the 100,000 documents from 1 March to the morning of 31
            // March, still inside the month. The remaining ones fall on 10 February for odd i and
            // on 10 April for even i.
            const QDateTime when =
                march ? QDateTime(QDate(2026, 3, 1), QTime(8, 0)).addSecs(qint64(i) * 26)
                      : QDateTime(QDate(2026, (i % 2) ? 2 : 4, 10), QTime(9, 0));
            docs << QVariantList{0,
                                 0,
                                 when,
                                 when.time().toString(QStringLiteral("HH:mm:ss")),
                                 QStringLiteral("K1"),
                                 200.0};
            // Counts along with the documents, so it equals i + 1 and stands for the reference
            // that the store gives to the row just added. The two payments of 120 and 80 make up
            // the document's 200.
            ++ref;
            pays << QVariantList{ref, 0, 120.0} << QVariantList{ref, 1, 80.0};
        }
        ok = InsertRows(db, QStringLiteral("BV_STFICHE"),
                        {QStringLiteral("TYPE_"), QStringLiteral("CANCELLED"),
                         QStringLiteral("DATE_"), QStringLiteral("STOPTIME"),
                         QStringLiteral("CASHIERCODE"), QStringLiteral("NETTOTAL")},
                        docs, error) &&
             InsertRows(
                 db, QStringLiteral("BV_STPAYMENT"),
                 {QStringLiteral("STFICHEREF"), QStringLiteral("TYPE_"), QStringLiteral("TOTAL")},
                 pays, error);
    }
    if (!ok)
        qWarning("bench payments: %s", qPrintable(error));
    if (ok)
        AnalyzeFill(db);
    made[&db] = ok;
    return ok;
}

void BM_PaymentsOfAMonth(benchmark::State &state)
{
    const int engine = int(state.range(0));
    BenchStore *store = SharedBenchStore(engine, 91, {});
    if (SkipWithoutStore(state, store))
        return;
    if (!FillPaymentsStore(*store->db)) {
        state.SkipWithError("store not filled");
        return;
    }
    double total = 0;
    int runs = 0, rows = 0;
    bool ok = true;
    for (auto _ : state) {
        // The table is created and destroyed outside the timed part, so freeing 200,000 rows does
        // not weigh on the figure.
        MemTable list;
        total += Seconds([&] {
            // The range covers March to its last second; the 100,000 payments of February and
            // April are in the store to be left out.
            ok = TahsilatListesiniOku(*store->db, QDateTime(QDate(2026, 3, 1), QTime(0, 0)),
                                      QDateTime(QDate(2026, 3, 31), QTime(23, 59, 59)), list) &&
                 ok;
            rows = list.RecordCount();
        });
        ++runs;
    }
    // Two payments for each of March's 100,000 documents. A larger count would mean that the
    // neighbouring months got in, a smaller one that the range lost rows.
    if (!ok || rows != 200000)
        state.SkipWithError("the list is wrong");
    state.counters["rows"] = rows;
    // This goal is in seconds, so the average is not multiplied by 1000 as in the benchmarks
    // above.
    Goal(state, "s", runs ? total / runs : 0, 2);
}
BENCHMARK(BM_PaymentsOfAMonth)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("engine")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

// A main of its own, because the PDF benchmark needs a QGuiApplication that lives as long as the
// benchmarks run.
int main(int argc, char **argv)
{
    // The PDF needs fonts; a run without a display draws off screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt chooses its platform while this object is constructed, so the variable has to be set
    // before. Qt also takes its own options out of argc and argv here, and Initialize then reads
    // what is left.
    QGuiApplication app(argc, argv);
    // Done once before the benchmarks start, so that it is in place when the agreement and the
    // statement are composed.
    TutarYazicilariniKaydet();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The stores are closed here, while the application object still exists, and not left to the
    // destruction of static objects after main.
    BenchStores().clear();
    return 0;
}
