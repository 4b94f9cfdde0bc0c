// The receipt arithmetic at receipt sizes a cashier meets: the totals rebuild
// over 400 rows, a 10 % document discount over 200 item lines with its journal
// writes (SQLite and, with RUVO_TEST_PG, PostgreSQL) and the full recompute of
// 200 lines (without the journal, with it on SQLite and on PostgreSQL). The discount is given and
// taken back in turns, so each iteration rewrites every line.
#include "BenchStore.h"

#include <QUuid>

#include "DocumentDiscounts.h"
#include "ReceiptJournal.h"
#include "SalesDocument.h"
#include "Session.h"

namespace {

// An empty store per engine, the same for the whole run.
BenchStore *StoreOf(bool pg)
{
    return SharedBenchStore(pg ? 1 : 0, 4, {});
}

// `lines` item lines, every other one with a line discount of 5 %.
void FillReceipt(TSatisBelgesi &b, int lines)
{
    MemTable &t = b.dxMemSatis;
    for (int i = 1; i <= lines; ++i) {
        t.Append();
        const auto set = [&t](const char *f, const QVariant &v) {
            t.FieldByName(QString::fromLatin1(f)).SetValue(v);
        };
        set("LINETYPE", 0);
        set("ITEMREF", i);
        set("BARCODE", QStringLiteral("8690000000001"));
        set("UNITCODE", QStringLiteral("ADET"));
        set("AMOUNT", 1.0);
        set("NETAMOUNT", 1.0);
        set("PRICE", 12.5 + i % 7);
        set("CURRSELLPRICE", 12.5 + i % 7);
        set("RATE", 20.0);
        set("TOTAL", 12.5 + i % 7);
        set("CURRTOTAL", 12.5 + i % 7);
        set("TESLIM", 1);
        set("SELLCURRCODE", QStringLiteral("TRY"));
        set("SELLCURRTYPE", 160);
        set("SELLCURRRATE", 1.0);
        set("GUID", QUuid::createUuid());
        set("ECRGUID", QUuid::createUuid());
        const int recId = t.RecId();
        if (!t.Post()) {
            t.Cancel();
            continue;
        }
        if (i % 2 == 0) {
            t.GotoRecId(recId);
            SatirIndirimUygula(b, 5, 12.5, QString(), itMlzYuzdeInd, 0);
        }
    }
    b.GenelToplamHesapla();
}

void PrepareSession()
{
    SessionValues &s = Session();
    s.KSCODE = QStringLiteral("01");
    s.YerelParaBirimiTipi = 160;
    s.YerelParaBirimiKodu = QStringLiteral("TRY");
    PublishSession();
}

void TotalsOf400Rows(benchmark::State &state)
{
    PrepareSession();
    TSatisBelgesi b;
    FillReceipt(b, 267); // 267 items, 133 line discounts
    for (auto _ : state)
        b.GenelToplamHesapla();
    state.counters["rows"] = b.dxMemSatis.RecordCount();
}

void DocumentDiscountOn200Lines(benchmark::State &state)
{
    const bool pg = state.range(0) == 1;
    BenchStore *store = StoreOf(pg);
    if (!store) {
        state.SkipWithError("engine not available");
        return;
    }
    PrepareSession();
    TSatisBelgesi b;
    b.LokalBaglantiyiAyarla(store->db.get());
    TFisGunlugu gunluk(b);
    b.dxMemSatis.BeforePost = [&gunluk](MemTable &t) { return gunluk.dxMemSatisBeforePost(t); };
    FillReceipt(b, 200);
    bool on = false;
    for (auto _ : state) {
        on = !on;
        if (!BelgeyeIndirimUygula(b, 10, QString(), on ? itBelgeYuzdeInd : itBelgeIndIptal,
                                  QString(), 0, 1) &&
            on) {
            state.SkipWithError("the discount was refused");
            break;
        }
    }
    GeciciBelgeyiSil(BekleyenFisReferansiGetir(store->db.get()), store->db.get());
}

// Without a journal (0), and with it on SQLite (1) and PostgreSQL (2).
void RecomputeOf200Lines(benchmark::State &state)
{
    PrepareSession();
    TSatisBelgesi b;
    std::unique_ptr<TFisGunlugu> gunluk;
    const bool pg = state.range(0) == 2;
    if (state.range(0) > 0) {
        if (!StoreOf(pg)) {
            state.SkipWithError("engine not available");
            return;
        }
        b.LokalBaglantiyiAyarla(StoreOf(pg)->db.get());
        gunluk = std::make_unique<TFisGunlugu>(b);
        b.dxMemSatis.BeforePost = [&gunluk](MemTable &t) {
            return gunluk->dxMemSatisBeforePost(t);
        };
    }
    FillReceipt(b, 200);
    BelgeyeIndirimUygula(b, 5, QString(), itBelgeYuzdeInd, QString(), 0, 1);
    // Alternate prices, so that every line really changes.
    bool ucuz = false;
    double seconds = 0;
    int runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ucuz = !ucuz;
        MemTable &t = b.dxMemSatis;
        t.BeforePost = nullptr;
        for (t.First(); !t.Eof(); t.Next()) {
            if (t.FieldByName(QStringLiteral("LINETYPE")).AsInteger() != 0)
                continue;
            t.Edit();
            t.FieldByName(QStringLiteral("PRICE")).SetValue(ucuz ? 10.0 : 12.5);
            t.Post();
        }
        if (gunluk)
            t.BeforePost = [&gunluk](MemTable &m) { return gunluk->dxMemSatisBeforePost(m); };
        state.ResumeTiming();
        seconds += Seconds([&] { b.YenidenHesapla(); });
        ++runs;
    }
    if (pg && runs > 0)
        Goal(state, "recompute_ms", seconds / runs * 1e3, 2);
    if (gunluk)
        GeciciBelgeyiSil(BekleyenFisReferansiGetir(StoreOf(pg)->db.get()), StoreOf(pg)->db.get());
}

} // namespace

BENCHMARK(TotalsOf400Rows)->Unit(benchmark::kMicrosecond);
BENCHMARK(DocumentDiscountOn200Lines)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(RecomputeOf200Lines)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return RunBenchmarks(argc, argv);
}
