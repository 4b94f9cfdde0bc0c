// The ERP transfer run against the ERP emulator of the integration service's
// stand-in (a process of its own on loopback).
//
// TransferThousand/engine: 200 new customers and 1,000 documents of 8 lines
// (a fifth of them the customers'), sent by one run, a probe and a call a
// record; ms_per_doc at most 50 (20 documents a second), on SQLite (0) and,
// with RUVO_TEST_PG, PostgreSQL (1).
//
// RequestFiles: the four request files of a document read from the store and
// written into the run's folder, ms_per_doc at most 5.
//
// SaveDuringTransfer: a sale saved on a SQLite store while a run transfers
// 1,000 documents waits at most 100 ms for the store's write lock
// (save_delay_ms, the longest wait of a save's start).
//
// PosThousand/engine: the POS records of 1,000 documents of 8 lines the ERP
// already has, ms_per_doc at most 50 (20 documents a second).
//
// PosLineBatch/engine: the three POS request files of one document of 300
// lines (the lines with their discount and surcharge shares), ms at most 20.
#include "BenchStore.h"
#include "IntegrationStandIn.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include <QUuid>

#include "ErpTransfer.h"
#include "Session.h"
#include "app/ProgramFolder.h"
#include "db/Query.h"

namespace {

// The numbers belong together: a fifth of 1,000 documents is 200, so each customer gets exactly
// one document.
constexpr int kDocuments = 1000;
constexpr int kCustomers = 200;
constexpr int kLinesPerDocument = 8;

// In braces and upper case, as toString() adds the braces by default.
QString Guid()
{
    return QUuid::createUuid().toString().toUpper();
}

// The customers waiting for the ERP and the documents, every fifth one of a
// customer. `docState` 2 keeps the documents out of the POS records;
// `ficheRef` above 0: the ERP has them already.
bool Fill(Database &db, QString &error, int docState = 2, int ficheRef = 0,
          int linesPerDocument = kLinesPerDocument, int documents = kDocuments)
{
    // All rows go in under this one transaction, which CommitFill ends after the last insert
    // succeeded.
    Transaction t(db);
    QList<QVariantList> customers;
    // Card numbers run from C000000 to C000199, and the headers below build theirs with the same
    // pattern. TCNO is eight fixed digits and three counted ones, eleven in all. TRANSFERED 0
    // leaves the customer waiting.
    for (int c = 0; c < kCustomers; ++c)
        customers << QVariantList{
            1,
            QStringLiteral("C%1").arg(c, 6, 10, QLatin1Char('0')),
            QStringLiteral("Müşteri %1").arg(c),
            QStringLiteral("Öztürk"),
            QStringLiteral("Atatürk Cad. No: %1").arg(c),
            QStringLiteral("12345678%1").arg(c % 1000, 3, 10, QLatin1Char('0')),
            0,
            0,
            Guid()};
    if (!InsertRows(db, QStringLiteral("BV_CUSTOMER"),
                    {QStringLiteral("TYPE_"), QStringLiteral("CARDNO"), QStringLiteral("NAME_"),
                     QStringLiteral("SURNAME"), QStringLiteral("ADDR"), QStringLiteral("TCNO"),
                     QStringLiteral("TRANSFERED"), QStringLiteral("LOGOCRMREF"),
                     QStringLiteral("CONTROLGUID")},
                    customers, error))
        return false;
    const QDateTime date(QDate(2026, 3, 1), QTime(10, 0));
    QList<QVariantList> headers;
    // addSecs(d) gives each document a time of its own. Document 0 belongs to C000000, 5 to
    // C000001 and 995 to C000199; the other four in every five have a null card number. VAT 16.67
    // and base 83.33 add up to the net total of 100.
    for (int d = 0; d < documents; ++d)
        headers << QVariantList{
            Guid(),
            QStringLiteral("01"),
            date.addSecs(d),
            d + 1,
            0,
            0,
            docState,
            ficheRef,
            d % 5 == 0 ? QStringLiteral("C%1").arg(d / 5 % kCustomers, 6, 10, QLatin1Char('0'))
                       : QString(),
            0,
            QStringLiteral("10:02:00"),
            100.0,
            16.67,
            83.33};
    // Filled with the keys of the new headers, which the lines, payments and payment transactions
    // below carry as STFICHEREF.
    QList<qint64> refs;
    if (!InsertRows(
            db, QStringLiteral("BV_STFICHE"),
            {QStringLiteral("CONTROLGUID"), QStringLiteral("KSCODE"), QStringLiteral("DATE_"),
             QStringLiteral("FICHENO"), QStringLiteral("TYPE_"), QStringLiteral("CANCELLED"),
             QStringLiteral("DOCSTATE"), QStringLiteral("LOGOFICHEREF"),
             QStringLiteral("CUSTCARDNO"), QStringLiteral("LOGOCRMREF"), QStringLiteral("STOPTIME"),
             QStringLiteral("NETTOTAL"), QStringLiteral("VATAMNT"), QStringLiteral("VATMATRAH")},
            headers, error, &refs))
        return false;
    QList<QVariantList> lines, payments, transactions;
    for (const qint64 ref : refs) {
        // Every eighth line gets LINETYPE 2, a discount. A document of 8 lines has seven sale
        // lines and one discount; one of 300 lines has 263 and 37, as the last four lines don't
        // reach the next discount.
        for (int l = 0; l < linesPerDocument; ++l)
            lines << QVariantList{ref,
                                  l % kLinesPerDocument == kLinesPerDocument - 1 ? 2 : 0,
                                  1000 + l,
                                  QStringLiteral("86912340%1").arg(l, 5, 10, QLatin1Char('0')),
                                  QStringLiteral("ADET"),
                                  1.0,
                                  1.0,
                                  12.5,
                                  12.5,
                                  10.42,
                                  2.08,
                                  20.0};
        // The two payments of 60 and 40 make up the header's net total of 100, and the
        // transactions repeat the same split.
        payments << QVariantList{ref, 0, 60.0, Guid()} << QVariantList{ref, 1, 40.0, Guid()};
        transactions << QVariantList{ref, 0, 0, 1, date, date, 60.0}
                     << QVariantList{ref, 0, 1, 2, date, date, 40.0};
    }
    // The steps must keep this order. The UPDATE finds the sale line as LOGICALREF - 1, which
    // holds because the lines went in one after the other with rising keys. A discount is at the
    // earliest the eighth line of its document, so the line before it belongs to the same
    // document.
    if (!InsertRows(db, QStringLiteral("BV_STLINE"),
                    {QStringLiteral("STFICHEREF"), QStringLiteral("LINETYPE"),
                     QStringLiteral("ITEMREF"), QStringLiteral("BARCODE"),
                     QStringLiteral("UNITCODE"), QStringLiteral("AMOUNT"),
                     QStringLiteral("NETAMOUNT"), QStringLiteral("PRICE"), QStringLiteral("TOTAL"),
                     QStringLiteral("VATMATRAH"), QStringLiteral("VATAMNT"), QStringLiteral("VAT")},
                    lines, error) ||
        // Every discount line belongs to the sale line before it.
        !db.Exec(QStringLiteral("UPDATE BV_STLINE SET RELATEDLINEREF = LOGICALREF - 1, DISC1 = 10 "
                                "WHERE LINETYPE = 2"),
                 {}, &error) ||
        !InsertRows(db, QStringLiteral("BV_STPAYMENT"),
                    {QStringLiteral("STFICHEREF"), QStringLiteral("TYPE_"), QStringLiteral("TOTAL"),
                     QStringLiteral("CONTROLGUID")},
                    payments, error) ||
        !InsertRows(db, QStringLiteral("BV_PAYTRANS"),
                    {QStringLiteral("STFICHEREF"), QStringLiteral("TYPE_"),
                     QStringLiteral("CASHTYPE"), QStringLiteral("LINENR"), QStringLiteral("DATE_"),
                     QStringLiteral("DUEDATE"), QStringLiteral("TOTAL")},
                    transactions, error))
        return false;
    return CommitFill(t, db, error);
}

TErpAktarimAyarlari Settings(const QString &address)
{
    // Starts from empty session values, so nothing set by an earlier benchmark carries over. The
    // address goes both into the session and into the returned settings. It is empty for the
    // benchmarks that prepare requests without sending them.
    Session() = SessionValues{};
    Session().WEBSERVICEADDR = address;
    Session().FIRMNR = 1;
    Session().PERIODNR = 1;
    PublishSession();
    TErpAktarimAyarlari a;
    a.Adres = address;
    a.KasaKodu = QStringLiteral("01");
    return a;
}

// A step missing from the result counts as 0 sent, so the callers' comparison with the expected
// number fails instead of reading a null pointer.
int Sent(const TErpAktarimSonucu &r, const char *step)
{
    const TErpAdimSonucu *s = r.Adim(QLatin1String(step));
    return s ? s->Aktarilan : 0;
}

void TransferThousand(benchmark::State &state)
{
    const int engine = int(state.range(0));
    // Started once before the loop, so the start of its process isn't timed. An empty address is
    // the sign that it did not start.
    IntegrationStandIn standIn(R"({"mode": "erp"})");
    if (standIn.Address().isEmpty()) {
        state.SkipWithError("the stand-in did not start");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        // A run leaves its records transferred, so each iteration needs a freshly filled store.
        // Making it happens with the timing paused.
        std::unique_ptr<BenchStore> store = MakeBenchStore(engine, {});
        if (SkipWithoutStore(state, store.get()))
            return;
        QString error;
        if (!Fill(*store->db, error)) {
            state.SkipWithError(("setup: " + error).toStdString().c_str());
            return;
        }
        const TErpAktarimAyarlari settings = Settings(standIn.Address());
        state.ResumeTiming();
        TErpAktarimSonucu r;
        const double seconds = Seconds([&] { r = ErpAktarimiCalistir(*store->db, settings); });
        // Both steps must be complete. A run that left records out would look faster than it is.
        if (Sent(r, "SatisBelgeleriniAktar") != kDocuments ||
            Sent(r, "CarileriAktar") != kCustomers) {
            state.SkipWithError("not every record was transferred");
            return;
        }
        state.counters["docs_per_s"] = kDocuments / seconds;
        // The time of the whole run, customers included, is divided by the documents alone. A run
        // of 30 s gives 30 ms a document and about 33 documents a second.
        Goal(state, "ms_per_doc", seconds * 1000.0 / kDocuments, 50);
    }
}

void RequestFiles(benchmark::State &state)
{
    std::unique_ptr<BenchStore> store = MakeBenchStore(0, {});
    QString error;
    if (!store || !Fill(*store->db, error)) {
        state.SkipWithError(("setup: " + error).toStdString().c_str());
        return;
    }
    // The context and its folder are prepared once, before the loop, so the figures hold the work
    // for the documents alone.
    TErpAktarimBaglami b(*store->db, Settings(QString()));
    if (!b.Klasor.Hazirla(error)) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    for (auto _ : state) {
        // Sums the time spent in SatisBelgesiIstegiHazirla. The counter read_ms_per_doc therefore
        // shows the reading, and the rest of ms_per_doc is writing and removing the files.
        double reading = 0;
        const double seconds = Seconds([&] {
            // Counts through the header keys directly, which works because the store is new and
            // its keys start at 1.
            for (qint64 ref = 1; ref <= kDocuments; ++ref) {
                TErpIstegi istek;
                bool ok = false;
                reading += Seconds([&] { ok = SatisBelgesiIstegiHazirla(b, ref, istek, error); });
                // Leaves just the lambda. The failure reaches the benchmark through `error`, which
                // is checked after the loop.
                if (!ok)
                    return;
                QStringList names;
                // as_const keeps the range-for from detaching the list, which could copy it.
                for (const TErpIstekDosyasi &d : std::as_const(istek.Dosyalar)) {
                    QString text;
                    if (!b.Klasor.Yaz(d.Ad, *d.Tablo, text, error))
                        return;
                    names << d.Ad;
                }
                // Removes the files of this document before the next one, so the folder doesn't
                // fill up and the time of removal is part of the figure.
                b.Klasor.Temizle(names); // as after each call
            }
        });
        state.counters["read_ms_per_doc"] = reading * 1000.0 / kDocuments;
        if (!error.isEmpty()) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
        Goal(state, "ms_per_doc", seconds * 1000.0 / kDocuments, 5);
    }
}

// A sale as the save writes it: header and eight lines in one transaction.
// `waited`: how long its start waited for the store's write lock.
void SaveOneSale(Database &db, double &waited)
{
    std::unique_ptr<Transaction> t;
    // The transaction is held by pointer so that its construction can be timed inside the lambda
    // and the object still lives on for the inserts below.
    waited = Seconds([&] { t = std::make_unique<Transaction>(db); });
    QList<qint64> refs;
    QString error;
    // CANCELLED is 2 here but 0 in Fill, and SaveDuringTransfer expects exactly kDocuments sent. A
    // sale saved here must not become one that the run transfers, or that count would no longer
    // hold.
    InsertRows(db, QStringLiteral("BV_STFICHE"),
               {QStringLiteral("CONTROLGUID"), QStringLiteral("TYPE_"), QStringLiteral("CANCELLED"),
                QStringLiteral("LOGOFICHEREF"), QStringLiteral("NETTOTAL")},
               {{Guid(), 0, 2, 0, 100.0}}, error, &refs);
    QList<QVariantList> lines;
    for (int l = 0; l < kLinesPerDocument; ++l)
        lines << QVariantList{refs.value(0), 0, 1000 + l, 1.0, 12.5};
    InsertRows(db, QStringLiteral("BV_STLINE"),
               {QStringLiteral("STFICHEREF"), QStringLiteral("LINETYPE"), QStringLiteral("ITEMREF"),
                QStringLiteral("AMOUNT"), QStringLiteral("PRICE")},
               lines, error);
    // The transaction stays open from its start to this line, so the inserts above are part of the
    // time in which the other connection has to wait.
    t->Commit();
}

void SaveDuringTransfer(benchmark::State &state)
{
    IntegrationStandIn standIn(R"({"mode": "erp"})");
    if (standIn.Address().isEmpty()) {
        state.SkipWithError("the stand-in did not start");
        return;
    }
    for (auto _ : state) {
        std::unique_ptr<BenchStore> store = MakeBenchStore(0, {});
        QString error;
        if (!store || !Fill(*store->db, error)) {
            state.SkipWithError(("setup: " + error).toStdString().c_str());
            return;
        }
        // Settings() writes the session, so it is called before the worker thread starts and not
        // while the run is using it.
        const TErpAktarimAyarlari settings = Settings(standIn.Address());
        Database &main = *store->db;
        std::atomic<bool> done{false};
        // A plain int is enough: the worker writes it, and this thread reads it after join().
        int sent = 0;
        // The worker opens a connection of its own to the same store. The run and the saves then
        // hold separate transactions and compete for the write lock, which is what is measured.
        std::thread worker([&] {
            QString e;
            if (std::unique_ptr<Database> own = Database::Connect(main.Settings(), e))
                sent = Sent(ErpAktarimiCalistir(*own, settings), "SatisBelgeleriniAktar");
            // Set outside the if, so the loop below also ends when the connection failed. `sent`
            // is then still 0 and the check after the join reports it.
            done = true;
        });
        std::vector<double> waits;
        double waited = 0;
        while (!done) {
            SaveOneSale(main, waited);
            waits.push_back(waited);
            // A short pause between two sales, so the saves don't hold the lock one after another
            // without a gap.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // Must come before any return: destroying a std::thread that is still joinable ends the
        // program.
        worker.join();
        if (sent != kDocuments) {
            state.SkipWithError("the run did not transfer every document");
            return;
        }
        state.counters["saves_during_run"] = double(waits.size());
        // Takes the longest wait and not the mean. One wait of 0.15 s among a hundred of 0.001 s
        // gives 150 ms and misses the goal, though the mean would be below 3 ms.
        Goal(state, "save_delay_ms", *std::max_element(waits.begin(), waits.end()) * 1000.0, 100);
    }
}

void PosThousand(benchmark::State &state)
{
    const int engine = int(state.range(0));
    IntegrationStandIn standIn(R"({"mode": "erp"})");
    if (standIn.Address().isEmpty()) {
        state.SkipWithError("the stand-in did not start");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<BenchStore> store = MakeBenchStore(engine, {});
        if (SkipWithoutStore(state, store.get()))
            return;
        QString error;
        // DOCSTATE 1 lets the documents into the POS records, and a LOGOFICHEREF of 7, being above
        // 0, marks them as known to the ERP. The defaults, 2 and 0, are those of TransferThousand.
        if (!Fill(*store->db, error, 1, 7)) {
            state.SkipWithError(("setup: " + error).toStdString().c_str());
            return;
        }
        TErpAktarimBaglami b(*store->db, Settings(standIn.Address()));
        // The folder is prepared with the timing paused, before PosKayitlariniAktar gets the
        // context.
        if (!b.Klasor.Hazirla(error)) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
        state.ResumeTiming();
        TErpAdimSonucu r;
        // Calls the POS step directly and not through ErpAktarimiCalistir, so the waiting
        // customers that Fill also wrote are not part of the time.
        const double seconds = Seconds([&] { r = PosKayitlariniAktar(b); });
        if (r.Aktarilan != kDocuments) {
            state.SkipWithError(QStringLiteral("%1 of the POS records transferred: %2")
                                    .arg(r.Aktarilan)
                                    .arg(r.HataMetni)
                                    .toStdString()
                                    .c_str());
            return;
        }
        state.counters["docs_per_s"] = kDocuments / seconds;
        Goal(state, "ms_per_doc", seconds * 1000.0 / kDocuments, 50);
    }
}

void PosLineBatch(benchmark::State &state)
{
    const int engine = int(state.range(0));
    std::unique_ptr<BenchStore> store = MakeBenchStore(engine, {});
    if (SkipWithoutStore(state, store.get()))
        return;
    QString error;
    // One document of 300 lines. In a new store its key is 1, which the call below passes. The
    // store is filled once, outside the loop, since the iterations just prepare the request and
    // send nothing.
    if (!Fill(*store->db, error, 1, 7, 300, 1)) {
        state.SkipWithError(("setup: " + error).toStdString().c_str());
        return;
    }
    TErpAktarimBaglami b(*store->db, Settings(QString()));
    for (auto _ : state) {
        TErpIstegi istek;
        bool ok = false;
        const double seconds =
            Seconds([&] { ok = PosKaydiIstegiHazirla(b, 1, false, istek, error); });
        // Guards against a good time for too little work: there must be three files, and the
        // second must hold at least 250 records. The size is tested before the index, so a shorter
        // list isn't read past its end.
        if (!ok || istek.Dosyalar.size() != 3 || istek.Dosyalar[1].Tablo->RecordCount() < 250) {
            state.SkipWithError(("the lines did not come: " + error).toStdString().c_str());
            return;
        }
        Goal(state, "ms", seconds * 1000.0, 20);
    }
}

} // namespace

// UseRealTime reports wall-clock time. The transfers wait for another process, and such waiting
// would hardly show in the CPU time of this thread. A single iteration is enough, since each one
// fills a store and handles 1,000 documents.
BENCHMARK(PosThousand)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PosLineBatch)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(TransferThousand)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(RequestFiles)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SaveDuringTransfer)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    // Set before any benchmark runs. The stores in this program are local to the benchmarks, so
    // they are closed before `home` and `app` go, and there is nothing to clear at the end.
    ProgramFolder::Set(home.path());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
