// The recall of a held 100-line document and the copy of a completed one, each
// with its journal write, and the copy list over 5,000 sales of 30 days: its
// opening and one filter keystroke. SQLite and, with RUVO_TEST_PG, PostgreSQL.
#include "BenchStore.h"

#include <set>

#include <QUuid>

#include "DocumentRecall.h"
#include "ReceiptJournal.h"
#include "SaleCopyList.h"
#include "SalesDocument.h"
#include "Session.h"
#include "app/Clock.h"
#include "db/Query.h"
#include "memdata/MemTable.h"

namespace {

// Lines per stored document, and the fewest rows a load must bring in to count.
constexpr int kLines = 100;
// Sales written for the copy list, and the fewest rows the list must show when it opens.
constexpr int kSales = 5000;

// Writes one document with its lines and a payment and returns its key, or 0 when the header
// insert gives none. The cancelled argument goes straight into CANCELLED: Load passes 2 for a
// document to recall and 0 for a sale to copy.
qint64 StoredDocument(Database &db, int cancelled, int lines)
{
    Query q(db);
    const auto ref = q.InsertReturningKey(
        QStringLiteral("INSERT INTO BV_STFICHE (KSCODE, OPERATIONTYPE, CANCELLED, TYPE_, "
                       "FICHETYPE, DOCSTATE, DATE_, CREATEDDATE, CUSTCARDNO, CONTROLGUID, "
                       "FICHEBARCODE, FICHEBARCODE2, NETTOTAL) VALUES ('02', 1, :C, 0, 1, 1, :D, "
                       ":D, '', :G, '1234567890123456', '12345678901234', 1250)"),
        {{QStringLiteral("C"), cancelled},
         {QStringLiteral("D"), Clock::CurrentNow()},
         {QStringLiteral("G"), QUuid::createUuid()}});
    if (!ref)
        return 0;
    // The header is already stored at this point; the transaction groups the 100 line inserts and
    // the payment, so that they are committed once.
    db.BeginTransaction();
    for (int i = 0; i < lines; ++i)
        q.ExecSql(QStringLiteral("INSERT INTO BV_STLINE (STFICHEREF, LINETYPE, ITEMREF, "
                                 "VARIANTREF, AMOUNT, NETAMOUNT, PRICE, CURRSELLPRICE, VAT, TOTAL, "
                                 "CURRTOTAL, VATMATRAH, VATAMNT, CONVFACT1, CONVFACT2, "
                                 "DELIVERYTYPE, BARCODE) VALUES (:R, 0, :I, 0, 1, 1, 12.5, 12.5, "
                                 "20, 12.5, 12.5, 10.42, 2.08, 1, 1, 1, '8690000000001')"),
                  {{QStringLiteral("R"), *ref}, {QStringLiteral("I"), 1001 + i % 10}});
    q.ExecSql(QStringLiteral("INSERT INTO BV_STPAYMENT (STFICHEREF, TYPE_, TOTAL, CURTOTAL, "
                             "TRANSCURRTYPE) VALUES (:R, 0, 1250, 1250, 160)"),
              {{QStringLiteral("R"), *ref}});
    db.Commit();
    return *ref;
}

// Common body of the recall and the copy. Only BelgeyiSatisaYukle is timed; storing the source
// document and clearing up afterwards stay outside the clock.
void Load(benchmark::State &state, TBelgeYuklemeTuru tur)
{
    BenchStore *store = SharedBenchStore(int(state.range(0)), 1, {.demo = true});
    if (SkipWithoutStore(state, store))
        return;
    Database &db = *store->db;
    Session().KSCODE = QStringLiteral("01");
    TSatisBelgesi b;
    b.LokalBaglantiyiAyarla(&db);
    TFisGunlugu gunluk(b);
    // Routes each post to the sales table through the journal, so that the load is measured with
    // its journal writes.
    b.dxMemSatis.BeforePost = [&gunluk](MemTable &t) { return gunluk.dxMemSatisBeforePost(t); };
    // A copy reads one sale that is stored once before the loop. For a recall this stays 0, which
    // makes the loop store a new held document for each run.
    const qint64 source =
        tur == TBelgeYuklemeTuru::SatisKopyasi ? StoredDocument(db, 0, kLines) : 0;
    double most = 0;
    for (auto _ : state) {
        const qint64 ref = source ? source : StoredDocument(db, 2, kLines);
        QString hata;
        // Starts as Hata, so that only a value set by the call itself can count as success.
        TBelgeYuklemeSonucu sonuc = TBelgeYuklemeSonucu::Hata;
        const double s = Seconds(
            [&] { sonuc = BelgeyiSatisaYukle(b, int(ref), tur, TFisGunluguEkrani{}, hata); });
        // The row count is checked besides the result, so an incomplete load ends the benchmark
        // instead of giving a flattering time.
        if (sonuc != TBelgeYuklemeSonucu::Yuklendi || b.dxMemSatis.RecordCount() < kLines) {
            state.SkipWithError(qPrintable(QStringLiteral("not loaded: ") + hata));
            break;
        }
        most = std::max(most, s);
        state.SetIterationTime(s);
        // Undoes the load: the pending record goes from the database, and the sales and payment
        // tables are emptied, so each run starts from an empty document and the row count above
        // speaks for that run alone.
        GeciciBelgeyiSil(BekleyenFisReferansiGetir(&db), &db);
        b.SatisDurumu = 0;
        b.dxMemSatis.EmptyTable();
        b.dxMemOdeme.EmptyTable();
    }
    Goal(state, "load_ms_worst", most * 1000, 500);
}

void RecallHundredLines(benchmark::State &state)
{
    Load(state, TBelgeYuklemeTuru::BekleyenBelge);
}

void CopyHundredLines(benchmark::State &state)
{
    Load(state, TBelgeYuklemeTuru::SatisKopyasi);
}

// Returns the shared store with the sales in it, or null when there is no store, which the callers
// test with SkipWithoutStore. The set keeps the two list benchmarks, and repeated entries into
// each, from adding the sales twice.
BenchStore *SalesStore(benchmark::State &state)
{
    BenchStore *store = SharedBenchStore(int(state.range(0)), 2, {.demo = true});
    static std::set<BenchStore *> filled;
    if (store && !filled.count(store)) {
        filled.insert(store);
        Database &db = *store->db;
        const QDateTime now = Clock::CurrentNow();
        db.BeginTransaction();
        Query q(db);
        // Spreads the sales evenly back from now: 30 * 86400 / 5000 is 518.4 seconds apart, so the
        // last one (i = 4999) lies 2,591,481 seconds back, just inside 30 days. The product is
        // formed in qint64 because it reaches about 13 billion, beyond a 32-bit int, before the
        // division. The customer card cycles through six numbers.
        for (int i = 0; i < kSales; ++i)
            q.ExecSql(
                QStringLiteral("INSERT INTO BV_STFICHE (KSCODE, OPERATIONTYPE, CANCELLED, "
                               "TYPE_, DATE_, CUSTCARDNO, RECEIPTNR, DOCNO, NETTOTAL, "
                               "FICHEBARCODE, FICHEBARCODE2) VALUES ('01', 1, 0, 0, :D, :K, "
                               ":N, :N, 10, :B, :B)"),
                {{QStringLiteral("D"), now.addSecs(-qint64(i) * 30 * 86400 / kSales)},
                 {QStringLiteral("K"), QStringLiteral("90000000000%1").arg(1 + i % 6)},
                 {QStringLiteral("N"), QStringLiteral("A%1").arg(i, 6, 10, QLatin1Char('0'))},
                 {QStringLiteral("B"), QStringLiteral("%1").arg(i, 16, 10, QLatin1Char('0'))}});
        db.Commit();
    }
    return store;
}

void CopyListOpens(benchmark::State &state)
{
    BenchStore *store = SalesStore(state);
    if (SkipWithoutStore(state, store))
        return;
    double most = 0;
    for (auto _ : state) {
        // A new table in each run, so the opening is measured from empty every time.
        MemTable list;
        QString hata;
        bool ok = false;
        const double s = Seconds([&] { ok = KopyalanacakSatislariAc(*store->db, list, hata); });
        if (!ok || list.RecordCount() < kSales) {
            state.SkipWithError(qPrintable(hata));
            break;
        }
        most = std::max(most, s);
        state.SetIterationTime(s);
    }
    Goal(state, "open_ms_worst", most * 1000, 1000);
}

// Opens the list once, untimed, and then measures what one more typed letter costs: setting the
// filter, applying it to the rows and going to the first match.
void FilterKeystroke(benchmark::State &state)
{
    BenchStore *store = SalesStore(state);
    if (SkipWithoutStore(state, store))
        return;
    MemTable list;
    QString hata;
    if (!KopyalanacakSatislariAc(*store->db, list, hata)) {
        state.SkipWithError(qPrintable(hata));
        return;
    }
    // The texts a user passes through while typing. The runs cycle through them, so short texts
    // and longer ones all count towards the worst time.
    const QStringList typed = {QStringLiteral("a"), QStringLiteral("ay"), QStringLiteral("ayş")};
    double most = 0;
    int n = 0;
    for (auto _ : state) {
        TSatisKopyaFiltresi f;
        f.MusteriAdi = typed.at(n++ % typed.size());
        const double s = Seconds([&] {
            // The filter is captured by value because the table keeps the lambda after this run's
            // f is gone.
            list.OnFilterRecord = [f](MemTable &t) { return f.Uyar(t); };
            // Only the first run has to switch filtering on. After that it is already on, and
            // Refilter applies the new condition to the rows.
            if (list.Filtered())
                list.Refilter();
            else
                list.SetFiltered(true);
            list.First();
        });
        most = std::max(most, s);
        state.SetIterationTime(s);
    }
    Goal(state, "keystroke_ms_worst", most * 1000, 100);
}

} // namespace

// The loops hand their own measurements to SetIterationTime, so manual time keeps the storing of
// documents out of the reported figures.
BENCHMARK(RecallHundredLines)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(CopyHundredLines)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(CopyListOpens)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(FilterKeystroke)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return RunBenchmarks(argc, argv);
}
