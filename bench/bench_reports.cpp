// The report screens of the reports menu on large stores, on SQLite and, with
// RUVO_TEST_PG, PostgreSQL. The cash-up opens on a store of 1,000,000
// payments (ten cashiers over a hundred days): the system's figures and the
// card rows of one cashier's day; a keypad entry updates the handed-over
// totals of its 50 banknote rows. The general sales and the salesman reports
// run over a month of 100,000 documents and 1,000,000 lines, and so do the
// item-based report, the document-based list and the transfer report lists.
#include "BenchStore.h"
#include "IntegrationStandIn.h"

#include "CashierPaymentReport.h"
#include "DocumentBasedReport.h"
#include "GeneralSalesReport.h"
#include "MaterialSalesReport.h"
#include "Session.h"
#include "TransferLogs.h"
#include "db/Query.h"
#include "memdata/MemTable.h"

namespace {

// Two payments make one document, so this store holds 500,000 documents. Spread over ten cashiers
// and a hundred days, that is 500 documents, or 1,000 payments, for one cashier on one day.
constexpr int kPayments = 1000000;
constexpr int kCashiers = 10;
constexpr int kDays = 100;

// Fills the store on the first call for a database and returns the remembered result on later
// calls. A failed fill is remembered too: the next caller gets false at once instead of inserting
// the rows again on top of a partial fill.
bool FillPayments(Database &db)
{
    static std::map<Database *, bool> made;
    if (const auto it = made.find(&db); it != made.end())
        return it->second;
    QString error;
    bool ok = InsertRows(db, QStringLiteral("BV_CARDS"),
                         {QStringLiteral("TYPE_"), QStringLiteral("CARDREF"),
                          QStringLiteral("CODE"), QStringLiteral("NAME")},
                         {{4, 1, QStringLiteral("BNK.001"), QStringLiteral("Banka 1")},
                          {4, 2, QStringLiteral("BNK.002"), QStringLiteral("Banka 2")}},
                         error);
    const QDateTime start(QDate(2026, 1, 1), QTime(8, 0));
    constexpr int kPerDocument = 2;
    constexpr int kBatch = 20000;
    // The batch has to be a multiple of kPerDocument and divide kPayments evenly, because the
    // inner loop runs to from + kBatch without looking at kPayments. Here that gives 50 batches of
    // 20,000 payments. A failed insert clears ok and ends the loop.
    for (int from = 0; ok && from < kPayments; from += kBatch) {
        QList<QVariantList> docs, pays;
        for (int i = from; i < from + kBatch; i += kPerDocument) {
            // The payments carry doc as their reference, while the document rows are inserted
            // without a key. The two meet as long as the store numbers its documents from 1 in the
            // order of insertion.
            const int doc = i / kPerDocument + 1;
            // Document 402 gets cashier 402 % 10 + 1 = 3 and day (402 / 10) % 100 = 40, which is
            // 10 February. The same pair comes back every thousand documents: 1402, 2402 and so
            // on.
            const QString cashier = QString::number(doc % kCashiers + 1);
            const int day = (doc / kCashiers) % kDays;
            // The remainder keeps the time within ten hours of 08:00, so a document cannot slip
            // into the next day and out of its cashier's figures.
            const QDateTime at = start.addDays(day).addSecs(doc % 36000);
            // A number divisible by 40 is also divisible by 10, so the documents marked here
            // belong to cashier 1. The cashier that Ortam asks for has none of them.
            docs << QVariantList{0, doc % 40 == 0 ? 1 : 0, at};
            // A cash and a card payment on one of two banks, every fifth card in USD.
            const bool usd = (doc / 7) % 5 == 0;
            pays << QVariantList{doc, 0, 1, 80.0, 0, 0, 0.0, 80.0, cashier, at};
            // The bank changes in runs of three documents and the currency in runs of seven:
            // documents 1 to 6 are in USD, 7 to 34 are not, 35 to 41 are again. TOTAL stays 30 in
            // both cases; for USD it is the 1.0 of CURTOTAL times the rate of 30.
            pays << QVariantList{doc,
                                 1,
                                 1,
                                 30.0,
                                 1 + (doc / 3) % 2,
                                 usd ? 1 : 0,
                                 usd ? 30.0 : 0.0,
                                 usd ? 1.0 : 30.0,
                                 cashier,
                                 at};
        }
        // Documents go in before the payments that refer to them, and the && leaves the payments
        // out when the documents fail.
        ok = InsertRows(
                 db, QStringLiteral("BV_STFICHE"),
                 {QStringLiteral("TYPE_"), QStringLiteral("CANCELLED"), QStringLiteral("DATE_")},
                 docs, error) &&
             InsertRows(db, QStringLiteral("BV_STPAYMENT"),
                        {QStringLiteral("STFICHEREF"), QStringLiteral("TYPE_"),
                         QStringLiteral("PAYMENTTYPE"), QStringLiteral("TOTAL"),
                         QStringLiteral("BNACCREF"), QStringLiteral("TRANSCURRTYPE"),
                         QStringLiteral("TRANSCURRRATE"), QStringLiteral("CURTOTAL"),
                         QStringLiteral("CASHIERCODE"), QStringLiteral("DATE_")},
                        pays, error);
    }
    if (!ok)
        qWarning("bench reports: %s", qPrintable(error));
    if (ok)
        AnalyzeFill(db);
    made[&db] = ok;
    return ok;
}

// The cashier and the day have to be a pair that FillPayments produces, or the cash-up would be
// timed on an empty day. 10 February is day 40 of the fill, so cashier 3 has the documents 402,
// 1402 and on to 499402, 500 in number.
TKasiyerHesapOrtami Ortam()
{
    TKasiyerHesapOrtami o;
    o.CashierCode = QStringLiteral("3");
    o.Bugun = QDate(2026, 2, 10);
    o.YerelParaBirimiTipi = 160;
    return o;
}

void BM_CashierPaymentOpen(benchmark::State &state)
{
    BenchStore *store = SharedBenchStore(int(state.range(0)), 92, {});
    if (SkipWithoutStore(state, store))
        return;
    if (!FillPayments(*store->db)) {
        state.SkipWithError("store not filled");
        return;
    }
    const TKasiyerHesapOrtami o = Ortam();
    MemTable cards;
    KasiyerKrediKartiTablosunuKur(cards);
    TKasiyerSistemToplamlari t;
    const bool ok = TimedReads(state, 1, [&] {
        // The result of the card rows is kept in a variable and tested last, so a failure there
        // does not make the && drop the read of the totals. A run therefore contains both reads.
        const bool cardRows = KasiyerKartSatirlariniOku(*store->db, o, cards);
        return KasiyerSistemToplamlariniOku(*store->db, o, t) && cardRows;
    });
    if (!ok)
        state.SkipWithError("a read of the cash-up failed");
    // Both objects live outside the timed function, so the counters show what the last run read.
    state.counters["cash"] = t.Nakit;
    state.counters["cardRows"] = cards.RecordCount();
}
BENCHMARK(BM_CashierPaymentOpen)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("engine")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// One count typed into a banknote row: the row's totals, the handed-over sum
// and every shown value.
void BM_CashierPaymentKeypadEntry(benchmark::State &state)
{
    // The table, its rows and the system's totals are made ready outside the loop; the measured
    // time is that of the entry alone.
    MemTable banknotes;
    KasiyerBanknotTablosunuKur(banknotes);
    BanknotSatirlariniHazirla(banknotes, QStringLiteral("TL"));
    TKasiyerHesapAlmaHesabi h;
    TKasiyerSistemToplamlari t;
    t.Nakit = 5000;
    h.SistemToplamlariniYaz(t);
    h.KurYaz(32.5);
    double total = 0;
    int runs = 0, n = 0;
    for (auto _ : state) {
        total += Seconds([&] {
            // Record numbers count from 1, so this walks through rows 1 to 50, twenty times over
            // in 1,000 iterations. As 50 % 7 is 1, a row gets another amount on its next visit:
            // row 1 is given 0 at n = 0, 1 at n = 50 and 2 at n = 100.
            banknotes.SetRecNo(n % 50 + 1);
            banknotes.Edit();
            banknotes.FieldByName(QStringLiteral("AMOUNT")).SetValue(double(n % 7));
            banknotes.FieldByName(QStringLiteral("CONVFACT")).SetValue(200.0);
            // The row is worked out between Edit and Post, while it can still be written to. The
            // handed-over sum follows the Post, so that it is taken over a table that holds the
            // finished row.
            BanknotSatiriniHesapla(banknotes);
            banknotes.Post();
            h.KasiyerNakitYaz(YerelToplam(banknotes));
        });
        ++runs, ++n;
    }
    state.counters["fark"] = h.Gosterilen(TKasiyerHesapAlmaHesabi::Fark);
    // The goal is set on the average of one entry in milliseconds, although the benchmark itself
    // prints microseconds. The test of runs avoids a division by zero.
    Goal(state, "ms", runs ? total / runs * 1000 : 0, 20);
}
BENCHMARK(BM_CashierPaymentKeypadEntry)->Unit(benchmark::kMicrosecond)->Iterations(1000);

constexpr int kMonthDocuments = 100000;
constexpr int kLinesPerDocument = 10;

// A month of documents: sales, returns, held and cancelled ones, ten lines
// each (items of twenty salesmen, a cancellation, a line and a document
// discount), one payment each; made once per store.
bool FillMonth(Database &db)
{
    // The result is kept per database, failures included, as in FillPayments. The references below
    // count documents and lines from 1, so the fill expects a store that has neither yet.
    static std::map<Database *, bool> made;
    if (const auto it = made.find(&db); it != made.end())
        return it->second;
    QString error;
    QList<QVariantList> salesmen;
    for (int s = 1; s <= 20; ++s)
        salesmen << QVariantList{3, QStringLiteral("S%1").arg(s),
                                 QStringLiteral("Satıcı %1").arg(s)};
    bool ok = InsertRows(db, QStringLiteral("BV_CARDS"),
                         {QStringLiteral("TYPE_"), QStringLiteral("CODE"), QStringLiteral("NAME")},
                         salesmen, error);
    QList<QVariantList> items;
    // The codes are padded to five digits, M00001 to M05000. With ok already false the list stays
    // empty and the insert below is skipped.
    for (int item = 1; ok && item <= 5000; ++item)
        items << QVariantList{item, QStringLiteral("M%1").arg(item, 5, 10, QLatin1Char('0')),
                              QStringLiteral("Malzeme %1").arg(item)};
    ok = ok && InsertRows(db, QStringLiteral("BV_ITEMS"),
                          {QStringLiteral("ITEMREF"), QStringLiteral("ITEMCODE"),
                           QStringLiteral("ITEMNAME")},
                          items, error);
    const QDateTime start(QDate(2026, 3, 1), QTime(8, 0));
    constexpr int kBatch = 5000;
    qint64 line = 0;
    for (int from = 0; ok && from < kMonthDocuments; from += kBatch) {
        QList<QVariantList> docs, lines, pays;
        for (int i = from; i < from + kBatch; ++i) {
            const int doc = i + 1;
            // The type repeats every ten documents: eight of type 0, then one of type 4 and one of
            // type 2.
            const int type = i % 10 == 9 ? 2 : (i % 10 == 8 ? 4 : 0);
            // The test for 50 comes first and wins where both hold: i = 0 and i = 4850 get 1,
            // while i = 97 gets 2.
            const int cancelled = i % 50 == 0 ? 1 : (i % 97 == 0 ? 2 : 0);
            // Steps of 25 seconds carry the last document to early on 30 March, so the whole fill
            // lies between kMonthStart and kMonthEnd and the reports have to go through all of it.
            const QDateTime at = start.addSecs(qint64(i) * 25);
            // The values match the column list of the insert below by position alone, so a new
            // column has to be added in both places. The net total of 118 is the base of 100 plus
            // 18 of VAT.
            docs << QVariantList{type,
                                 cancelled,
                                 0,
                                 100.0,
                                 18.0,
                                 118.0,
                                 1.0,
                                 0.5,
                                 QStringLiteral("01"),
                                 QString::number(i % 5 + 1),
                                 at,
                                 i % 2 == 0 ? 2 : 0};
            // The cycle of twenty salesmen is a multiple of the ten-document type cycle, so a
            // salesman keeps to one type: S10 and S20 have documents of type 2 only, S9 and S19 of
            // type 4 only.
            const QString salesman = QStringLiteral("S%1").arg(i % 20 + 1);
            const qint64 first = line + 1;
            for (int l = 0; l < kLinesPerDocument; ++l) {
                ++line;
                // Rows 0 to 7 are plain item lines with the salesman's code. Row 8 has type 1 and
                // the reference to the first line; row 9 has type 10, the discount of 5.0 and no
                // item.
                const int lineType = l == 8 ? 1 : (l == 9 ? 10 : 0);
                // Neighbouring documents overlap by two items: i = 0 takes items 1 to 9 and i = 1
                // takes 8 to 16. The remainder wraps the range, so i = 714 begins with 4999 and
                // 5000 and goes on with item 1.
                const int item = (i * 7 + l) % 5000 + 1;
                lines << QVariantList{doc,
                                      lineType,
                                      lineType == 0 ? salesman : QString(),
                                      l == 8 ? first : 0,
                                      l == 9 ? 5.0 : 0.0,
                                      1.0,
                                      12.0,
                                      10.8,
                                      1.2,
                                      lineType == 10 ? 0 : item,
                                      QStringLiteral("869%1").arg(item, 10, 10, QLatin1Char('0')),
                                      1.0,
                                      12.0};
            }
            // One payment covers the document's net total of 118, with payment type 2 for a
            // document of type 2 and 1 otherwise. The cashier stands before KSCODE here, the other
            // way round than in the document rows.
            pays << QVariantList{doc,
                                 i % 3 == 0 ? 1 : 0,
                                 type == 2 ? 2 : 1,
                                 118.0,
                                 QString::number(i % 5 + 1),
                                 QStringLiteral("01"),
                                 at,
                                 1};
        }
        ok = InsertRows(db, QStringLiteral("BV_STFICHE"),
                        {QStringLiteral("TYPE_"), QStringLiteral("CANCELLED"),
                         QStringLiteral("DOCSTATE"), QStringLiteral("VATMATRAH"),
                         QStringLiteral("VATAMNT"), QStringLiteral("NETTOTAL"),
                         QStringLiteral("TOTALDISCOUNTS"), QStringLiteral("TOTALSURCHARGE"),
                         QStringLiteral("KSCODE"), QStringLiteral("CASHIERCODE"),
                         QStringLiteral("DATE_"), QStringLiteral("SENDEINV")},
                        docs, error) &&
             InsertRows(
                 db, QStringLiteral("BV_STLINE"),
                 {QStringLiteral("STFICHEREF"), QStringLiteral("LINETYPE"),
                  QStringLiteral("SALESMANCODE"), QStringLiteral("RELATEDLINEREF"),
                  QStringLiteral("DISC1"), QStringLiteral("NETAMOUNT"), QStringLiteral("TOTAL"),
                  QStringLiteral("VATMATRAH"), QStringLiteral("VATAMNT"), QStringLiteral("ITEMREF"),
                  QStringLiteral("BARCODE"), QStringLiteral("AMOUNT"), QStringLiteral("PRICE")},
                 lines, error) &&
             InsertRows(db, QStringLiteral("BV_STPAYMENT"),
                        {QStringLiteral("STFICHEREF"), QStringLiteral("TYPE_"),
                         QStringLiteral("PAYMENTTYPE"), QStringLiteral("TOTAL"),
                         QStringLiteral("CASHIERCODE"), QStringLiteral("KSCODE"),
                         QStringLiteral("DATE_"), QStringLiteral("SENDERP")},
                        pays, error);
    }
    if (!ok)
        qWarning("bench reports: %s", qPrintable(error));
    if (ok)
        AnalyzeFill(db);
    made[&db] = ok;
    return ok;
}

// The range begins a little over a second after midnight, which costs no rows, as the first
// document of the fill is at 08:00.
const QDateTime kMonthStart(QDate(2026, 3, 1), QTime(0, 0, 1, 1));
const QDateTime kMonthEnd(QDate(2026, 3, 31), QTime(23, 59, 59));

// A month's report on both engines, twice each: one run takes seconds.
void MonthReportRuns(benchmark::internal::Benchmark *b)
{
    b->Arg(0)->Arg(1)->ArgName("engine")->Unit(benchmark::kMillisecond)->Iterations(2);
}

// The month's store, or null once the benchmark is skipped.
BenchStore *MonthStore(benchmark::State &state)
{
    // Null means that the skip is already recorded in the state, so callers just return. The fill
    // is finished before a caller starts timing.
    BenchStore *store = SharedBenchStore(int(state.range(0)), 93, {});
    if (SkipWithoutStore(state, store))
        return nullptr;
    if (!FillMonth(*store->db)) {
        state.SkipWithError("store not filled");
        return nullptr;
    }
    return store;
}

void BM_GeneralSalesReport(benchmark::State &state)
{
    BenchStore *store = MonthStore(state);
    if (!store)
        return;
    QString error;
    // The report takes two connections. The second is opened with the settings of the first, so
    // both reach the same store, and before the timing, so connecting is not part of the figure.
    // It stays open until the benchmark returns.
    std::unique_ptr<Database> second = Database::Connect(store->db->Settings(), error);
    if (!second) {
        state.SkipWithError("no second connection");
        return;
    }
    TSatisRaporuOrtami ortam;
    ortam.KSCODE = QStringLiteral("01");
    const TSatisRaporuFiltresi filtre{{}, {}, QStringLiteral("TL"), kMonthStart, kMonthEnd, 1};
    double cash = 0;
    const bool ok = TimedReads(state, 10, [&] {
        // A new form in each run, so that no run profits from what an earlier one has loaded.
        TFormGeneralSalesReport form;
        const bool read = form.Hazirla(*store->db, *second, filtre, ortam, error);
        cash = form.PipelineSatiri(QStringLiteral("Odemeler"))
                   .value(QStringLiteral("CASH_"))
                   .toDouble();
        return read;
    });
    if (!ok)
        state.SkipWithError(qPrintable(error));
    state.counters["cash"] = cash;
}
BENCHMARK(BM_GeneralSalesReport)->Apply(MonthReportRuns);

void BM_SalesmanReport(benchmark::State &state)
{
    BenchStore *store = MonthStore(state);
    if (!store)
        return;
    int rows = 0;
    const bool ok = TimedReads(state, 10, [&] {
        bool read = false;
        // The return value is the report's design, so the success of the read comes back through
        // the pointer.
        const TRaporTasarimi r =
            SatisElemaniRaporu(*store->db, {}, {}, kMonthStart, kMonthEnd, false, &read);
        rows = int(r.Veri.Find(QStringLiteral("Fisler"))->rows.size());
        return read;
    });
    if (!ok)
        state.SkipWithError("the read failed");
    state.counters["salesmen"] = rows;
}
BENCHMARK(BM_SalesmanReport)->Apply(MonthReportRuns);

} // namespace

// The benchmarks defined below main run as well: BENCHMARK registers them through static objects,
// which are set up before main is entered.
int main(int argc, char **argv)
{
    return RunBenchmarks(argc, argv);
}

// From here on the functions stand outside the unnamed namespace, yet they can use MonthStore and
// the month's constants because these belong to the same source file.
void BM_MaterialSalesReport(benchmark::State &state)
{
    BenchStore *store = MonthStore(state);
    if (!store)
        return;
    const TMalzemeRaporuFiltresi filtre{{}, {}, QStringLiteral("TL"), kMonthStart, kMonthEnd, 1};
    int rows = 0;
    const bool ok = TimedReads(state, 20, [&] {
        TFormMaterialSalesReport form;
        const bool read =
            form.Hazirla(*store->db, filtre, TSatisRaporuOrtami{}, QStringLiteral("PRM"));
        rows = form.dxMemDocSummary.RecordCount();
        return read;
    });
    if (!ok)
        state.SkipWithError("the read failed");
    state.counters["items"] = rows;
}
BENCHMARK(BM_MaterialSalesReport)->Apply(MonthReportRuns);

void BM_DocumentBasedList(benchmark::State &state)
{
    BenchStore *store = MonthStore(state);
    if (!store)
        return;
    int rows = 0;
    const bool ok = TimedReads(state, 5, [&] {
        // The table is built anew in each run and gets its fields before the read, so the count is
        // that of a single run.
        MemTable t;
        BelgeBazliTablosunuKur(t);
        const bool read = BelgeBazliSatirlariOku(*store->db, kMonthStart, kMonthEnd, false, t);
        rows = t.RecordCount();
        return read;
    });
    if (!ok)
        state.SkipWithError("the read failed");
    state.counters["documents"] = rows;
}
BENCHMARK(BM_DocumentBasedList)->Apply(MonthReportRuns);

void BM_TransferLogList(benchmark::State &state)
{
    BenchStore *store = MonthStore(state);
    if (!store)
        return;
    // The second argument chooses the reader. Both readers fill a table of the same structure, so
    // the sort and the count below serve either one.
    const bool earsiv = state.range(1) == 1;
    const TAktarimRaporuFiltresi filtre{kMonthStart, kMonthEnd, TAktarimDurumu::Hepsi};
    int rows = 0;
    const bool ok = TimedReads(state, 5, [&] {
        MemTable t;
        AktarimSatirTablosunuKur(t);
        const bool read = earsiv ? EArsivAktarimSatirlariniOku(*store->db, filtre, t)
                                 : ErpAktarimSatirlariniOku(*store->db, filtre, t);
        // The sort is inside the timed function and so counts towards the figure, together with
        // the read.
        t.SortBy({QStringLiteral("STFICHEREF"), QStringLiteral("FICHETYPE")});
        rows = t.RecordCount();
        return read;
    });
    if (!ok)
        state.SkipWithError("the read failed");
    state.counters["rows"] = rows;
}
// The product of the two lists gives four benchmarks, both readers on both engines.
BENCHMARK(BM_TransferLogList)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"engine", "earchive"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// The ERP screen's whole list: the month's rows and the error texts of those
// not transferred, asked of the integration service's stand-in (a process of
// its own). Every row of the month's store is still to send, so the request
// names all of them: a figure of the worst month, with no goal of its own.
void BM_TransferLogErrorTexts(benchmark::State &state)
{
    BenchStore *store = MonthStore(state);
    if (!store)
        return;
    IntegrationStandIn standIn(
        R"({"operations": {"LogodanLogBilgisiGetir": {"dataset": {"table": "Table",
            "columns": ["CONTROLGUID", "DESCRIPTION"],
            "rows": [["{00000000-0000-0000-0000-000000000001}", "Hata Mesaji: Cari yok"]]}}}})");
    // This return comes before the session is touched, so there is nothing to put back.
    if (standIn.Address().isEmpty()) {
        state.SkipWithError("the stand-in did not start");
        return;
    }
    // The address has to be in the session and published before the first run, since
    // HataMesajlariniGetir is given the table and no address.
    Session().WEBSERVICEADDR = standIn.Address();
    PublishSession();
    const TAktarimRaporuFiltresi filtre{kMonthStart, kMonthEnd, TAktarimDurumu::Hepsi};
    int rows = 0;
    const bool ok = TimedReads(state, 5, [&] {
        MemTable t;
        AktarimSatirTablosunuKur(t);
        const bool read = ErpAktarimSatirlariniOku(*store->db, filtre, t);
        // Fetches the texts for the rows just read, so it has to follow the read. It reports no
        // result here: the run's success is that of the read alone.
        HataMesajlariniGetir(t);
        t.SortBy({QStringLiteral("STFICHEREF"), QStringLiteral("FICHETYPE")});
        rows = t.RecordCount();
        return read;
    });
    Session().WEBSERVICEADDR.clear();
    PublishSession();
    // Takes the goal's counter off the state, which leaves the time as a plain figure.
    state.counters.erase("goal_s");
    if (!ok)
        state.SkipWithError("the read failed");
    state.counters["rows"] = rows;
}
BENCHMARK(BM_TransferLogErrorTexts)->Apply(MonthReportRuns);
