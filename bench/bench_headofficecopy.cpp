// The copy of documents into the head-office database.
//
// CopyTenThousand: 10,000 documents of 8 lines, 2 payments and 1 serial
// number each, copied by calling the run in a loop, PostgreSQL store to a
// PostgreSQL head office on loopback (RUVO_TEST_PG). ms_per_doc must stay at
// most 25 (40 documents a second); rss_growth_mb is what the process grew by
// from the first 1,000 documents to the last, at most 16 (flat memory).
//
// SaveDuringRun: a sale saved on a SQLite store while runs copy its documents
// waits at most 100 ms for the store that a run holds (save_delay_ms: the
// longest wait of a save's start for the write lock); alone_p99_ms and
// during_p99_ms give the whole save without and with the runs.
#include "BenchStore.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include <QFile>
#include <QUuid>

#include "Connections.h"
#include "HeadOfficeCopy.h"
#include "Session.h"
#include "app/ProgramFolder.h"
#include "db/Query.h"

namespace {

// Fills a store with generated sales and measures MerkezeFisleriGonder while it copies them to a
// newly made head office. FillDocuments writes the source rows, MakeHeadOffice creates the target,
// and the HeadOffice object owns that target until it is destroyed. CopyTenThousand repeats the
// run on one thread until nothing is left to copy. SaveDuringRun moves the run to a second thread
// with a connection of its own, while the main thread keeps saving sales through the session's
// connection and records how long each start waited.
constexpr int kDocuments = 10000;
// FillDocuments also uses this to find a document's lines in the flat list of returned keys, so
// every document must have exactly this many.
constexpr int kLinesPerDocument = 8;

// The resident memory of this process in MB.
double ResidentMb()
{
    // The second field of statm is the resident size in pages. With pages of 4096 bytes, 25600
    // pages give 25600 * 4096 / 1048576 = 100 MB. An unreadable file gives 0.
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = f.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / 1048576.0 : 0;
}

// Owns one head office and removes it at the end. For SQLite the file goes with the temporary
// folder; for PostgreSQL the destructor drops the database, and an empty name means there is none
// to drop.
struct HeadOffice
{
    ~HeadOffice()
    {
        // Our own connection is closed first, as a database in use can't normally be dropped.
        // FORCE ends sessions that others still hold.
        db.reset();
        QString error;
        if (!name.isEmpty())
            if (auto server = Database::Connect(admin, error))
                server->Exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
    }
    QTemporaryDir dir;
    ConnectionSettings admin;
    ConnectionSettings settings;
    QString name;
    std::unique_ptr<Database> db;
};

// A fresh head office on the PostgreSQL server, or a SQLite file without one.
std::unique_ptr<HeadOffice> MakeHeadOffice(QString &error)
{
    auto ho = std::make_unique<HeadOffice>();
    if (qEnvironmentVariableIsEmpty("RUVO_TEST_PG")) {
        ho->settings.server = QStringLiteral("sqlite:ho.db");
        ho->settings.baseFolder = ho->dir.path();
        ho->settings.createMissingFile = true;
    } else {
        // The process id keeps parallel runs apart and the counter keeps databases within one
        // process apart: process 4711 makes ruvo_ho_copy_4711_1, then ruvo_ho_copy_4711_2. The
        // name is all lower case, so it stays the same when used unquoted in CREATE and DROP.
        static int made = 0;
        ho->admin.server = qEnvironmentVariable("RUVO_TEST_PG");
        ho->admin.user = qEnvironmentVariable("RUVO_TEST_PG_USER", QStringLiteral("postgres"));
        ho->admin.password = qEnvironmentVariable("RUVO_TEST_PG_PASSWORD");
        ho->admin.database = QStringLiteral("postgres");
        ho->name = QStringLiteral("ruvo_ho_copy_%1_%2")
                       .arg(QCoreApplication::applicationPid())
                       .arg(++made);
        auto admin = Database::Connect(ho->admin, error);
        if (!admin || !admin->Exec(QStringLiteral("CREATE DATABASE ") + ho->name, {}, &error))
            return nullptr;
        // Same server and user as the admin connection; only the database differs.
        ho->settings = ho->admin;
        ho->settings.database = ho->name;
    }
    ho->db = Database::Connect(ho->settings, error);
    // On failure the HeadOffice is destroyed on return, which also drops a database that was
    // already created.
    if (!ho->db || !CreateSchema(*ho->db, SchemaSet::HeadOffice, false, error))
        return nullptr;
    return ho;
}

// `count` unsent sales with their lines, payments and a serial number.
bool FillDocuments(Database &db, int count, QString &error)
{
    // One transaction spans all batches, and only the last line of the function commits it.
    Transaction t(db);
    const QDateTime date(QDate(2026, 3, 1), QTime(10, 0));
    // Works in batches of 500, so 10,000 documents take 20 rounds of at most 4,000 lines each, and
    // the lists in memory stay small. The last batch may be shorter.
    for (int first = 0; first < count; first += 500) {
        const int n = std::min(500, count - first);
        QList<QVariantList> headers;
        // The values are matched to the column names below by position, so both lists must change
        // together. first + i runs on across batches: the first document of the second batch gets
        // number 501, U500 and a time 500 seconds after ten. The ISSEND value 0 is what makes
        // these sales work for the run.
        for (int i = 0; i < n; ++i)
            headers << QVariantList{QUuid::createUuid().toString().toUpper(),
                                    1,
                                    1,
                                    QStringLiteral("01"),
                                    date.addSecs(first + i),
                                    first + i + 1,
                                    QStringLiteral("0001"),
                                    0,
                                    0,
                                    0,
                                    QStringLiteral("10:00:00"),
                                    QStringLiteral("10:02:00"),
                                    100.0,
                                    16.67,
                                    83.33,
                                    100.0,
                                    QStringLiteral("U%1").arg(first + i),
                                    3};
        // The generated header keys; lines, payments and serials below refer to them.
        QList<qint64> refs;
        if (!InsertRows(
                db, QStringLiteral("BV_STFICHE"),
                {QStringLiteral("CONTROLGUID"), QStringLiteral("FIRMNR"), QStringLiteral("BRANCH"),
                 QStringLiteral("KSCODE"), QStringLiteral("DATE_"), QStringLiteral("FICHENO"),
                 QStringLiteral("CASHIERCODE"), QStringLiteral("TYPE_"),
                 QStringLiteral("CANCELLED"), QStringLiteral("ISSEND"), QStringLiteral("STARTTIME"),
                 QStringLiteral("STOPTIME"), QStringLiteral("TOTAL"), QStringLiteral("VATAMNT"),
                 QStringLiteral("VATMATRAH"), QStringLiteral("NETTOTAL"), QStringLiteral("ECRUID"),
                 QStringLiteral("ZNO")},
                headers, error, &refs))
            return false;
        QList<QVariantList> lines, payments;
        for (const qint64 ref : refs) {
            for (int l = 0; l < kLinesPerDocument; ++l)
                lines << QVariantList{ref,
                                      l == kLinesPerDocument - 1 ? 2 : 0,
                                      1000 + l,
                                      QStringLiteral("86912340%1").arg(l, 5, 10, QLatin1Char('0')),
                                      QStringLiteral("ADET"),
                                      1.0,
                                      12.5,
                                      12.5,
                                      10.42,
                                      2.08,
                                      20.0};
            // The two payments, 60 and 40, add up to the header's net total of 100.
            payments << QVariantList{ref, 0, 60.0, QStringLiteral("10:02:00"), QString()}
                     << QVariantList{ref, 1, 40.0, QStringLiteral("10:02:00"),
                                     QStringLiteral("A123")};
        }
        // Must come back in the order the lines were inserted, since the loop below finds a
        // document's lines by index alone.
        QList<qint64> lineRefs;
        if (!InsertRows(
                db, QStringLiteral("BV_STLINE"),
                {QStringLiteral("STFICHEREF"), QStringLiteral("LINETYPE"),
                 QStringLiteral("ITEMREF"), QStringLiteral("BARCODE"), QStringLiteral("UNITCODE"),
                 QStringLiteral("AMOUNT"), QStringLiteral("PRICE"), QStringLiteral("TOTAL"),
                 QStringLiteral("VATMATRAH"), QStringLiteral("VATAMNT"), QStringLiteral("VAT")},
                lines, error, &lineRefs) ||
            !InsertRows(db, QStringLiteral("BV_STPAYMENT"),
                        {QStringLiteral("STFICHEREF"), QStringLiteral("TYPE_"),
                         QStringLiteral("TOTAL"), QStringLiteral("TIME_"),
                         QStringLiteral("POSAUTHCODE")},
                        payments, error))
            return false;
        // The discount line points at the sale line before it; the first line has a serial.
        QList<QVariantList> serials;
        for (int d = 0; d < refs.size(); ++d) {
            // Document d owns the keys from d * 8 to d * 8 + 7. For d = 1 the first line is at
            // index 8 and the discount at index 15.
            const qint64 firstLine = lineRefs[d * kLinesPerDocument];
            const qint64 discount = lineRefs[d * kLinesPerDocument + kLinesPerDocument - 1];
            // discount - 1 is the key of the line before it only while the store numbers the rows
            // of a batch without gaps.
            if (!db.Exec(QStringLiteral("UPDATE BV_STLINE SET RELATEDLINEREF = :R WHERE "
                                        "LOGICALREF = :L"),
                         {{QStringLiteral("R"), discount - 1}, {QStringLiteral("L"), discount}},
                         &error))
                return false;
            serials << QVariantList{1,    refs[d], firstLine,
                                    1000, 7,       QStringLiteral("SN%1").arg(refs[d])};
        }
        if (!InsertRows(db, QStringLiteral("BV_SLTRANS"),
                        {QStringLiteral("TYPE_"), QStringLiteral("STFICHEREF"),
                         QStringLiteral("STLINEREF"), QStringLiteral("ITEMREF"),
                         QStringLiteral("SERIALREF"), QStringLiteral("SERIALNO")},
                        serials, error))
            return false;
    }
    return CommitFill(t, db, error);
}

MerkezAktarimAyarlari Settings(const HeadOffice &ho)
{
    MerkezAktarimAyarlari a;
    a.tanimli = true;
    a.merkez = ho.settings;
    return a;
}

void CopyTenThousand(benchmark::State &state)
{
    if (qEnvironmentVariableIsEmpty("RUVO_TEST_PG")) {
        state.SkipWithError("RUVO_TEST_PG is not set");
        return;
    }
    for (auto _ : state) {
        // Building and filling both databases takes no part in the framework's time. The counters
        // below don't depend on it, as they use the seconds measured around the runs.
        state.PauseTiming();
        std::unique_ptr<BenchStore> store = MakeBenchStore(1, {});
        QString error;
        std::unique_ptr<HeadOffice> ho = MakeHeadOffice(error);
        // The order matters: the store is dereferenced only after both pointers have been checked.
        if (!store || !ho || !FillDocuments(*store->db, kDocuments, error)) {
            state.SkipWithError(("setup: " + error).toStdString().c_str());
            return;
        }
        const MerkezAktarimAyarlari settings = Settings(*ho);
        state.ResumeTiming();

        int copied = 0;
        // Zero stands for "not sampled yet".
        double rssAtFirstThousand = 0;
        const double seconds = Seconds([&] {
            // One call may copy only part of the documents, so it is repeated until a run reports
            // none copied. An error ends the loop too, and its text is kept for the check below.
            for (;;) {
                const MerkezAktarimSonucu r = MerkezeFisleriGonder(*store->db, settings);
                if (r.hataOldu) {
                    error = r.hata;
                    return;
                }
                if (r.kopyalanan == 0)
                    return;
                copied += r.kopyalanan;
                // The first sample waits for 1,000 copied documents, so that connections and
                // caches set up at the start don't count as growth. If a run copied 300 at a time,
                // the sample would be taken at 1,200.
                if (!rssAtFirstThousand && copied >= 1000)
                    rssAtFirstThousand = ResidentMb();
            }
        });
        // Anything but the full number makes the figures worthless, so they are not reported. Past
        // this point copied can't be zero, which the divisions rely on.
        if (!error.isEmpty() || copied != kDocuments) {
            state.SkipWithError(
                ("copied " + std::to_string(copied) + ": " + error.toStdString()).c_str());
            return;
        }
        state.counters["docs_per_s"] = copied / seconds;
        // 200 seconds for 10,000 documents would give 20 ms each, within the goal.
        Goal(state, "ms_per_doc", seconds * 1000.0 / copied, 25);
        Goal(state, "rss_growth_mb", ResidentMb() - rssAtFirstThousand, 16);
    }
}

// One sale as the save writes it: header, eight lines and two payments in one
// transaction on the session's connection. `waited` is the time its start
// waited for the store's write lock, the one thing a run can make it wait for.
double SaveOneSale(Database &db, double &waited)
{
    return Seconds([&] {
        // Held by pointer so that its construction can be timed on its own while the transaction
        // lives on for the inserts and the commit. The wait is part of the returned time as well.
        std::unique_ptr<Transaction> t;
        waited = Seconds([&] { t = std::make_unique<Transaction>(db); });
        QList<qint64> refs;
        QString error;
        // ISSEND is 1 here, unlike the 0 of FillDocuments, so these sales don't add to the run's
        // unsent documents and keep it going.
        InsertRows(db, QStringLiteral("BV_STFICHE"),
                   {QStringLiteral("CONTROLGUID"), QStringLiteral("TYPE_"),
                    QStringLiteral("CANCELLED"), QStringLiteral("ISSEND"),
                    QStringLiteral("NETTOTAL")},
                   {{QUuid::createUuid().toString().toUpper(), 0, 0, 1, 100.0}}, error, &refs);
        QList<QVariantList> lines, payments;
        for (int l = 0; l < kLinesPerDocument; ++l)
            lines << QVariantList{refs.value(0), 0, 1000 + l, 1.0, 12.5};
        payments << QVariantList{refs.value(0), 0, 60.0} << QVariantList{refs.value(0), 1, 40.0};
        InsertRows(db, QStringLiteral("BV_STLINE"),
                   {QStringLiteral("STFICHEREF"), QStringLiteral("LINETYPE"),
                    QStringLiteral("ITEMREF"), QStringLiteral("AMOUNT"), QStringLiteral("PRICE")},
                   lines, error);
        InsertRows(db, QStringLiteral("BV_STPAYMENT"),
                   {QStringLiteral("STFICHEREF"), QStringLiteral("TYPE_"), QStringLiteral("TOTAL")},
                   payments, error);
        t->Commit();
    });
}

// Takes the samples by value, so sorting leaves the caller's list in its order. No samples give 0.
double Percentile(std::vector<double> v, int p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    // For 200 samples and p = 99 the index is 198, the second largest. Up to 100 samples p = 99
    // gives the largest, and p = 100 always does, because the index is held to the last element.
    return v[std::min(v.size() - 1, v.size() * size_t(p) / 100)];
}

void SaveDuringRun(benchmark::State &state)
{
    for (auto _ : state) {
        std::unique_ptr<BenchStore> store = MakeBenchStore(0, {});
        QString error;
        std::unique_ptr<HeadOffice> ho = MakeHeadOffice(error);
        if (!store || !ho || !FillDocuments(*store->db, 1000, error)) {
            state.SkipWithError(("setup: " + error).toStdString().c_str());
            return;
        }
        // The session's connection is the one the worker asks about.
        Database &main = *store->db;
        SetLocalConnection(&main);
        std::vector<double> alone, during, waits;
        double waited = 0;
        // The baseline is taken before the worker exists, on the same connection and store as the
        // later saves.
        for (int i = 0; i < 100; ++i)
            alone.push_back(SaveOneSale(main, waited));

        std::atomic<bool> done{false};
        std::thread worker([&] {
            QString e;
            // The worker opens its own connection to the same store, as the main one is busy with
            // saves on the other thread. If that fails the loop is skipped and done is still set,
            // so the main thread doesn't wait forever.
            std::unique_ptr<Database> own = Database::Connect(main.Settings(), e);
            while (own) {
                const MerkezAktarimSonucu r = MerkezeFisleriGonder(*own, Settings(*ho));
                // Goes on while a run either copied or found documents; only a run with neither,
                // or an error, ends the work.
                if (r.hataOldu || r.kopyalanan + r.bulunan == 0)
                    break;
            }
            done = true;
        });
        while (!done) {
            during.push_back(SaveOneSale(main, waited));
            waits.push_back(waited);
            // The pause leaves the store free between saves, so the run can take its lock and make
            // progress.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // The worker uses main and ho by reference, so it has to end before they go out of scope.
        worker.join();
        // Cleared before the store is destroyed at the end of this pass, or the global would point
        // to a closed connection.
        SetLocalConnection(nullptr);
        state.counters["saves_during_runs"] = double(during.size());
        state.counters["alone_p99_ms"] = Percentile(alone, 99) * 1000.0;
        state.counters["during_p99_ms"] = Percentile(during, 99) * 1000.0;
        // The 100th percentile is the longest wait, so a single slow start is enough to miss the
        // goal.
        Goal(state, "save_delay_ms", Percentile(waits, 100) * 1000.0, 100);
    }
}

} // namespace

// One iteration is a complete fill and copy, and real time includes the work done in the database
// server's process.
BENCHMARK(CopyTenThousand)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SaveDuringRun)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    // Set before any benchmark runs; the folder lives until main returns.
    ProgramFolder::Set(home.path());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
