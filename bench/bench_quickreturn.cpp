// The quick return's look-up and load of a 100-line sale, from the store and
// from the head-office copy (a second database, its connection opened on its
// own thread for each look-up as the till does); the copy of the whole sale
// into the sales screen with its journal; and the receipt search over 100,000
// head-office documents. SQLite and, with RUVO_TEST_PG, PostgreSQL.
#include "BenchStore.h"

#include <set>

#include <QUuid>

#include "Connections.h"
#include "QuickReturn.h"
#include "QuickReturnSearch.h"
#include "ReceiptJournal.h"
#include "SalesDocument.h"
#include "Session.h"
#include "app/Clock.h"
#include "db/Query.h"

namespace {

// StoreSale writes this many lines, and a load or copy that shows fewer rows counts as failed.
constexpr int kLines = 100;
// The filler sales carry their loop index padded to 16 digits, 0000000000000000 to
// 0000000000002999, so this barcode matches none of them and finds the one sale that has lines.
const QString kBarcode = QStringLiteral("7777777777777777");

// The sale in the store (BV_) or at the head office (CLNT_), among a few
// thousand others so that the look-up has rows to pass over.
bool StoreSale(Database &db, bool headOffice)
{
    // The prefix is put into the statement text because a table name cannot be a bound parameter.
    // The columns used here have the same names on both sides, so one function fills either
    // database.
    const QString on = headOffice ? QStringLiteral("CLNT_") : QStringLiteral("BV_");
    Query q(db);
    // One transaction holds the filler, the sale, its lines and its payment. Committing each of
    // the 3,000 inserts on its own would make the setup far slower.
    db.BeginTransaction();
    for (int i = 0; i < 3000; ++i)
        q.ExecSql(QStringLiteral("INSERT INTO %1STFICHE (TYPE_, CANCELLED, FICHEBARCODE, DOCNO, "
                                 "DATE_, CONTROLGUID) VALUES (0, 0, :B, :B, :D, :G)")
                      .arg(on),
                  {{QStringLiteral("B"), QStringLiteral("%1").arg(i, 16, 10, QLatin1Char('0'))},
                   {QStringLiteral("D"), Clock::CurrentNow()},
                   {QStringLiteral("G"), QUuid::createUuid()}});
    // The key comes back from the insert because the lines and the payment below refer to it
    // through STFICHEREF. NETTOTAL 1250 is 100 lines of 12.5.
    const auto ref = q.InsertReturningKey(
        QStringLiteral("INSERT INTO %1STFICHE (TYPE_, CANCELLED, FICHEBARCODE, DATE_, "
                       "CONTROLGUID, NETTOTAL, PTYPE) VALUES (0, 0, :B, :D, :G, 1250, 1)")
            .arg(on),
        {{QStringLiteral("B"), kBarcode},
         {QStringLiteral("D"), Clock::CurrentNow()},
         {QStringLiteral("G"), QUuid::createUuid()}});
    if (!ref)
        return false;
    // Each tenth line (i = 9, 19, ... 99) gets LINETYPE 2, which makes 10 of the 100, and ITEMREF
    // runs through 1001 to 1010. The amounts agree with a VAT of 20 contained in the price: 12.5 /
    // 1.2 = 10.42, and 10.42 + 2.08 = 12.5.
    for (int i = 0; i < kLines; ++i)
        q.ExecSql(QStringLiteral("INSERT INTO %1STLINE (STFICHEREF, LINETYPE, ITEMREF, "
                                 "VARIANTREF, AMOUNT, NETAMOUNT, PRICE, CURRSELLPRICE, VAT, TOTAL, "
                                 "CURRTOTAL, VATMATRAH, VATAMNT, DELIVERYTYPE, BARCODE) VALUES "
                                 "(:R, :T, :I, 0, 1, 1, 12.5, 12.5, 20, 12.5, 12.5, 10.42, 2.08, "
                                 "1, '8690000000001')")
                      .arg(on),
                  {{QStringLiteral("R"), *ref},
                   {QStringLiteral("T"), i % 10 == 9 ? 2 : 0},
                   {QStringLiteral("I"), 1001 + i % 10}});
    // One payment covers the whole sale, so its total equals the header's NETTOTAL.
    q.ExecSql(QStringLiteral("INSERT INTO %1STPAYMENT (STFICHEREF, TYPE_, TOTAL, CURTOTAL, "
                             "TRANSCURRTYPE) VALUES (:R, 0, 1250, 1250, 160)")
                  .arg(on),
              {{QStringLiteral("R"), *ref}});
    return db.Commit();
}

// The store with its sale, and a head office beside it with another copy.
struct QuickReturnStores
{
    // Both pointers are borrowed from SharedBenchStore and either may be null, so a caller passes
    // the ones it needs to SkipWithoutStore before it uses them.
    BenchStore *store = nullptr;
    BenchStore *headOffice = nullptr;
};

// Builds the pair for an engine on the first call and hands out the cached pair afterwards.
// Benchmark functions are entered several times, and without the cache each entry would insert the
// sale again under the same barcode.
QuickReturnStores Stores(int engine)
{
    static std::map<int, QuickReturnStores> made;
    auto it = made.find(engine);
    if (it != made.end())
        return it->second;
    QuickReturnStores s;
    s.store = SharedBenchStore(engine, 1, {.demo = true});
    s.headOffice = SharedBenchStore(engine, 2, {});
    QString error;
    // The order of the tests matters: the CLNT_ tables have to exist before StoreSale can write to
    // them, and nothing runs when either store is null. A failure empties the pair, which turns
    // the benchmarks into skips.
    if (s.store && s.headOffice &&
        (!CreateSchema(*s.headOffice->db, SchemaSet::HeadOffice, true, error) ||
         !StoreSale(*s.store->db, false) || !StoreSale(*s.headOffice->db, true))) {
        qWarning("quick return stores: %s", qPrintable(error));
        s = {};
    }
    // PostgreSQL plans from collected statistics, so they are refreshed after the bulk insert
    // instead of leaving the first searches to default estimates.
    if (s.headOffice && s.headOffice->db->GetBackend() == Backend::PostgreSQL)
        s.headOffice->db->Exec(QStringLiteral("ANALYZE"));
    // An emptied pair is cached too, so a failed setup is not tried again for the same engine.
    made[engine] = s;
    return s;
}

// Common body of the two look-up benchmarks. Both databases hold a sale under the same barcode,
// and the session settings written here are what differs between the runs.
void LookUpAndLoad(benchmark::State &state, bool headOffice)
{
    const QuickReturnStores s = Stores(int(state.range(0)));
    // The head office is needed even for the run against the store, because its connection
    // settings are copied into the session in both cases.
    if (SkipWithoutStore(state, s.store) || SkipWithoutStore(state, s.headOffice))
        return;
    SetLocalConnection(s.store->db.get());
    // The session fields are filled before PublishSession is called, so that what it publishes
    // already includes them.
    Session().ASKQUICKRTRN = headOffice ? 3 : 0;
    Session().MerkezBaglantiAyarlari = s.headOffice->db->Settings();
    PublishSession();
    // Both callbacks answer at once, the first with true and the second with false for any QUuid,
    // so the timed call never waits in them.
    THizliIade iade(THizliIadeSorulari{[] { return true; }, [](const QUuid &) { return false; }},
                    s.store->db.get());
    double most = 0;
    for (auto _ : state) {
        // The result starts as Bos in each run, so a success left from the run before cannot be
        // taken for this one's.
        THizliIadeSonucu sonuc = THizliIadeSonucu::Bos;
        const double t = Seconds([&] { sonuc = iade.IadeFisiBul(kBarcode, QString()); });
        // The check stands outside the timed lambda. It also counts the rows, so a load that
        // reports success but brings in part of the sale does not enter the figures.
        if (sonuc != THizliIadeSonucu::Yuklendi || iade.dxMemSatis.RecordCount() < kLines) {
            state.SkipWithError("not loaded");
            break;
        }
        most = std::max(most, t);
        state.SetIterationTime(t);
    }
    // Reached after a break as well, since that leaves just the loop. The next benchmark then sets
    // its own connection.
    SetLocalConnection(nullptr);
    // The worst single run is held against the goal, not the mean: a worst of 0.12 s is passed on
    // as 120 against 300.
    Goal(state, "lookup_load_ms_worst", most * 1000, 300);
}

void LookUpAndLoadFromTheStore(benchmark::State &state)
{
    LookUpAndLoad(state, false);
}

void LookUpAndLoadFromTheHeadOffice(benchmark::State &state)
{
    LookUpAndLoad(state, true);
}

// Times SatisEkraninaAktar alone. Each run first loads the sale again and marks its lines, and
// afterwards removes what the copy left behind, all outside the clock.
void CopyIntoTheSalesScreen(benchmark::State &state)
{
    const QuickReturnStores s = Stores(int(state.range(0)));
    if (SkipWithoutStore(state, s.store))
        return;
    Database &db = *s.store->db;
    SetLocalConnection(&db);
    Session().ASKQUICKRTRN = 0;
    Session().KSCODE = QStringLiteral("01");
    PublishSession();
    THizliIade iade(THizliIadeSorulari{}, &db);
    TSatisBelgesi b;
    b.LokalBaglantiyiAyarla(&db);
    TFisGunlugu gunluk(b);
    // Each post to the sales table passes through the journal, so the journal's work is part of
    // the measured copy. The lambda holds gunluk by reference, so rows may be posted only while it
    // is in scope.
    b.dxMemSatis.BeforePost = [&gunluk](MemTable &t) { return gunluk.dxMemSatisBeforePost(t); };
    double most = 0;
    for (auto _ : state) {
        if (iade.IadeFisiBul(kBarcode, QString()) != THizliIadeSonucu::Yuklendi) {
            state.SkipWithError("not loaded");
            break;
        }
        iade.HepsiniSec();
        bool copied = false;
        const double t = Seconds([&] { copied = iade.SatisEkraninaAktar(b, TFisGunluguEkrani{}); });
        if (!copied || b.dxMemSatis.RecordCount() < kLines) {
            state.SkipWithError("not copied");
            break;
        }
        most = std::max(most, t);
        state.SetIterationTime(t);
        // Puts the document back to its starting state: the pending record is deleted from the
        // database, the flags are cleared and the rows dropped. Without this the next run would
        // copy on top of 100 old rows, and the row count check would pass even if nothing new
        // arrived.
        GeciciBelgeyiSil(BekleyenFisReferansiGetir(&db), &db);
        b.GunlukBaslikVar = false;
        b.SatisDurumu = 0;
        b.dxMemSatis.EmptyTable();
    }
    SetLocalConnection(nullptr);
    Goal(state, "copy_ms_worst", most * 1000, 300);
}

void SearchOverAHundredThousandDocuments(benchmark::State &state)
{
    const QuickReturnStores s = Stores(int(state.range(0)));
    if (SkipWithoutStore(state, s.headOffice))
        return;
    Database &db = *s.headOffice->db;
    // Remembers which databases already have their documents. The function is entered for each
    // argument pair and again while the library settles the number of iterations, and each entry
    // would otherwise add another 100,000 rows.
    static std::set<Database *> filled;
    if (!filled.count(&db)) {
        filled.insert(&db);
        Query q(db);
        db.BeginTransaction();
        const QDate first(2026, 1, 1);
        // The values repeat with different periods: days over the 365 of 2026, tills 00 to 19, Z
        // numbers 0 to 399, and TYPE_ 2 for each seventh row.
        for (int i = 0; i < 100000; ++i)
            q.ExecSql(QStringLiteral("INSERT INTO CLNT_STFICHE (TYPE_, CANCELLED, DATE_, KSCODE, "
                                     "ECRZNO, FICHENO, ECRFICHENO, NETTOTAL, FICHEBARCODE) VALUES "
                                     "(:T, 0, :D, :K, :Z, :F, :F, 10, :B)"),
                      {{QStringLiteral("T"), i % 7 == 0 ? 2 : 0},
                       {QStringLiteral("D"), first.addDays(i % 365).startOfDay()},
                       {QStringLiteral("K"), QStringLiteral("%1").arg(i % 20, 2, 10, QChar('0'))},
                       {QStringLiteral("Z"), i % 400},
                       {QStringLiteral("F"), i},
                       {QStringLiteral("B"), QStringLiteral("%1").arg(i, 16, 10, QChar('0'))}});
        db.Commit();
        if (db.GetBackend() == Backend::PostgreSQL)
            db.Exec(QStringLiteral("ANALYZE CLNT_STFICHE"));
    }
    THizliIadeFisAramasi arama;
    arama.IlkTarih = QDate(2026, 1, 1);
    arama.SonTarih = QDate(2026, 12, 31);
    // The two filters are chosen to agree. Z number 187 belongs to i = 187, 587, 987 and so on,
    // and as 400 is a multiple of 20 all of these have till 187 % 20 = 7. That leaves 250 of the
    // 100,000 rows; till 07 with Z number 188 would match none of them.
    if (state.range(1) == 1) {
        arama.KasaKodu = QStringLiteral("07");
        arama.ZNo = QStringLiteral("187");
    }
    double most = 0;
    for (auto _ : state) {
        MemTable list;
        QString error;
        bool ok = false;
        const double t = Seconds([&] { ok = HizliIadeFisleriniListele(db, arama, list, error); });
        if (!ok) {
            state.SkipWithError(qPrintable(error));
            break;
        }
        most = std::max(most, t);
        state.SetIterationTime(t);
    }
    Goal(state, "list_ms_worst", most * 1000, 300);
}

} // namespace

// Manual time makes the library report the values given to SetIterationTime, which leaves out the
// reload and the clean-up around each copy. The argument is the engine number.
BENCHMARK(CopyIntoTheSalesScreen)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);
// Second argument: 0 no filter but the year, 1 a till and a Z number.
BENCHMARK(SearchOverAHundredThousandDocuments)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(LookUpAndLoadFromTheStore)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(LookUpAndLoadFromTheHeadOffice)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return RunBenchmarks(argc, argv);
}
