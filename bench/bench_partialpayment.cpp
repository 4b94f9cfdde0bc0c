// The multi-payment screen's work behind one button press, without its dialogs,
// on a SQLite demo store: a dollar payment booked and reflected in the other
// currencies, then deleted again. A press must answer well within 100 ms.
//
// The step the screen hands to the sale (cash and a card, their display rows and
// separators) in one journal transaction, on SQLite and, with RUVO_TEST_PG,
// PostgreSQL; the floor is one payment row written as each row was before, in a
// journal transaction of its own. The goal: ratio at most 1.2.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QUuid>

#include "BenchStore.h"
#include "Connections.h"
#include "CurrencyGrid.h"
#include "DemoStore.h"
#include "PartialPayment.h"
#include "PaymentButtons.h"
#include "ReceiptJournal.h"
#include "SalesDocument.h"
#include "Session.h"
#include "StoreCreator.h"
#include "UserRights.h"
#include "db/Query.h"

namespace {

// Each pass books one dollar payment and deletes it again, so every iteration starts from the same
// empty payment table and the cost does not grow with the iteration count.
void BM_ForeignCashBookedAndDeleted(benchmark::State &state)
{
    QTemporaryDir dir;
    ConnectionSettings cs;
    cs.server = QStringLiteral("sqlite:bench.db");
    cs.baseFolder = dir.path();
    cs.createMissingFile = true;
    QString error;
    std::unique_ptr<Database> db = Database::Connect(cs, error);
    DemoStoreOptions options;
    options.terminalName = QStringLiteral("BENCH");
    // The order matters: the null test comes first, so *db is not touched after a failed connect,
    // and the tables must exist before the demo rows go in. All three steps report into the same
    // error string.
    if (!db || !CreateSchema(*db, SchemaSet::Store, true, error) ||
        !FillDemoStore(*db, options, error)) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    // The session is shared by the whole process, so it is reset first; otherwise values set by
    // another benchmark in this run would leak in.
    Session() = SessionValues{};
    Session().YerelParaBirimiTipi = 160;
    Session().YerelParaBirimiKodu = QStringLiteral("TRY");
    Session().AuthGroup = QStringLiteral("Z");
    PublishSession();
    SetLocalConnection(db.get());

    TSatisBelgesi belge;
    belge.LokalBaglantiyiAyarla(db.get());
    MemTable &g = belge.dxMemDovizGrid;
    const struct
    {
        int type;
        const char *code;
        double rate;
    } rows[] = {{160, "TRY", 1}, {1, "USD", 41.35}, {20, "EUR", 48.05}};
    // Every row states the same 1000 lira debt in its own currency: 1000 for TRY, 1000 / 41.35 =
    // about 24.18 for USD and 1000 / 48.05 = about 20.81 for EUR. Nothing is paid yet, so the paid
    // and change fields start at zero.
    for (const auto &r : rows) {
        g.Append();
        g.FieldByName(QStringLiteral("CURRTYPE")).SetValue(r.type);
        g.FieldByName(QStringLiteral("CURRCODE")).SetValue(QString::fromLatin1(r.code));
        g.FieldByName(QStringLiteral("CURRRATE")).SetValue(r.rate);
        for (const char *f : {"TOPLAM", "KALAN"})
            g.FieldByName(QString::fromLatin1(f)).SetValue(1000 / r.rate);
        for (const char *f : {"ODENEN", "TMPODENEN", "PARAUSTU"})
            g.FieldByName(QString::fromLatin1(f)).SetValue(0.0);
        g.Post();
    }
    TParcaliOdemeHesabi hesap;
    hesap.Baglanti = db.get();
    // Takes the place of the amount dialog: it answers at once with 1 unit of the pressed currency
    // and true for accepted, so no window blocks the loop.
    hesap.Diyaloglar.OdemeGirisi = [](double, double &paid, double, double, const QString &) {
        paid = 1;
        return true;
    };
    hesap.Yukle(belge.dxMemDovizGrid, belge.dxMemOdeme, belge.dxMemPuanHarca, false, &belge);
    // Relies on the cash button at index 1 being the dollar one; USD is also the second row put
    // into the grid.
    const TOdemeDugmesi dollars = hesap.NakitDugmeleri().value(1);
    for (auto _ : state) {
        hesap.lblButtons_CashGeneralClick(dollars);
        // OdemeSil takes no row argument, so the cursor is first put on the last row, the payment
        // just booked.
        hesap.dxMemParcaliOdeme.Last();
        hesap.OdemeSil();
    }
    if (!hesap.dxMemParcaliOdeme.IsEmpty())
        state.SkipWithError("payment left behind");
    state.SetItemsProcessed(state.iterations());
    // db is destroyed when this function returns, so the shared pointer to it must be cleared
    // before that.
    SetLocalConnection(nullptr);
}
BENCHMARK(BM_ForeignCashBookedAndDeleted)->Unit(benchmark::kMicrosecond);

// Writes to the row currently open for editing, so callers put it between Append and Post.
void Alan(MemTable &t, const char *name, const QVariant &v)
{
    t.FieldByName(QString::fromLatin1(name)).SetValue(v);
}

// A payment row as the multi-payment screen returns it.
void OdemeSatiri(MemTable &o, int type, double total, int account)
{
    o.Append();
    Alan(o, "TYPE_", type);
    // One amount serves all three fields because the row is in lira at rate 1.
    Alan(o, "TOTAL", total);
    Alan(o, "CURRTOTAL", total);
    Alan(o, "PAIDTOTAL", total);
    Alan(o, "CURRCODE", QStringLiteral("TRY"));
    Alan(o, "TRANSCURRTYPE", 0);
    Alan(o, "TRANSCURRRATE", 1.0);
    Alan(o, "GENEXCTYPE", 1);
    Alan(o, "LINEEXCTYPE", 1);
    Alan(o, "SENDERP", 1);
    Alan(o, "BNACCREF", account);
    Alan(o, "CHANGETOTAL", 0.0);
    Alan(o, "OKCCihazinaGonderildi", false);
    Alan(o, "CONTROLGUID", QUuid::createUuid().toString(QUuid::WithBraces).toUpper());
    o.Post();
}

// Each iteration times the floor and then the whole step, with geriAl after each, so both start
// from the same unpaid receipt. Timing them in turns exposes both to the same machine load.
void MultiPaymentStep(benchmark::State &state)
{
    BenchStore *store = SharedBenchStore(int(state.range(0)), 1, {.demo = true});
    if (SkipWithoutStore(state, store))
        return;
    Database &db = *store->db;
    Session() = SessionValues{};
    SessionValues &s = Session();
    s.KSCODE = QStringLiteral("01");
    s.YerelParaBirimiTipi = 160;
    s.YerelParaBirimiKodu = QStringLiteral("TRY");
    s.AuthGroup = QStringLiteral("Z");
    s.DEFAULTBNACCREF = 101;
    PublishSession();

    TSatisBelgesi b;
    b.LokalBaglantiyiAyarla(&db);
    b.SatisDurumu = 1;
    DovizGridiniDoldur(b);
    TFisGunlugu gunluk(b);
    // Every Post on the sale table now goes through the journal first, which can refuse the row;
    // that is why the results of t.Post() are checked below.
    b.dxMemSatis.BeforePost = [&gunluk](MemTable &t) { return gunluk.dxMemSatisBeforePost(t); };
    MemTable &t = b.dxMemSatis;
    for (int i = 1; i <= 3; ++i) {
        t.Append();
        Alan(t, "LINETYPE", 0);
        Alan(t, "ITEMREF", 1000 + i);
        Alan(t, "AMOUNT", 1.0);
        Alan(t, "NETAMOUNT", 1.0);
        Alan(t, "PRICE", 34.9 + i);
        Alan(t, "RATE", 20.0);
        Alan(t, "TOTAL", 34.9 + i);
        // The price includes 20 percent VAT, so the tax is a sixth of the total and the base five
        // sixths: for i = 1, 35.9 splits into about 5.98 and 29.92.
        Alan(t, "VATAMNT", (34.9 + i) / 6);
        Alan(t, "VATMATRAH", (34.9 + i) * 5 / 6);
        Alan(t, "VATAMNT_NOROUND", (34.9 + i) / 6);
        Alan(t, "VATMATRAH_NOROUND", (34.9 + i) * 5 / 6);
        Alan(t, "TESLIM", 1);
        Alan(t, "GUID", QUuid::createUuid());
        if (!t.Post()) {
            state.SkipWithError("the journal refused a line");
            return;
        }
    }
    b.GenelToplamHesapla();
    b.dxMemTotals.First();
    const double net = b.dxMemTotals.FieldByName(QStringLiteral("Toplamlar_NetTotal")).AsFloat();

    MemTable sonuc;
    sonuc.CopyStructureFrom(b.dxMemOdeme);
    sonuc.Open();
    OdemeSatiri(sonuc, 0, 10, 0);
    // The card takes what the 10 in cash leaves, so both rows together cover the sale exactly: a
    // net of 110.7 would give 100.7 here.
    OdemeSatiri(sonuc, 1, net - 10, 101);

    // Taken once the lines are posted and the totals computed, but before any payment, so this is
    // the state every measurement starts from.
    const MemTable::Snapshot satirlar = t.TakeSnapshot();
    const MemTable::Snapshot odemeler = b.dxMemOdeme.TakeSnapshot();
    const MemTable::Snapshot toplamlar = b.dxMemTotals.TakeSnapshot();
    const MemTable::Snapshot grid = b.dxMemDovizGrid.TakeSnapshot();
    const int baslik = BekleyenFisReferansiGetir(&db);
    // The journal rows and the tables in memory must go back together. If the payments stayed in
    // the database, the next count would be too high; if they stayed in memory, the receipt would
    // already look paid.
    const auto geriAl = [&] {
        db.Exec(QStringLiteral("DELETE FROM BV_TMPSTPAYMENT WHERE STFICHEREF = :R"),
                {{QStringLiteral("R"), baslik}});
        t.RestoreSnapshot(satirlar);
        b.dxMemOdeme.RestoreSnapshot(odemeler);
        b.dxMemTotals.RestoreSnapshot(toplamlar);
        b.dxMemDovizGrid.RestoreSnapshot(grid);
    };
    // Counts what really reached the journal table. It is called outside the timed lambdas, so its
    // query adds nothing to either figure.
    const auto odenen = [&] {
        Query q(db);
        q.OpenSql(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTPAYMENT WHERE STFICHEREF = :R"),
                  {{QStringLiteral("R"), baslik}});
        return q.FieldByIndex(0).AsInteger();
    };

    TOdemeButonlari dugmeler(b, {});
    FloorRatio ratio;
    for (auto _ : state) {
        // The floor: the first payment row as it was written, its display row
        // mirrored into the journal in a transaction of its own.
        bool yazildi = false;
        const double tek = Seconds([&] {
            MemTable &o = b.dxMemOdeme;
            sonuc.First();
            o.Append();
            for (const char *f :
                 {"TYPE_", "TOTAL", "CURRTOTAL", "CURRCODE", "TRANSCURRTYPE", "TRANSCURRRATE",
                  "GENEXCTYPE", "LINEEXCTYPE", "SENDERP", "BNACCREF", "CHANGETOTAL", "CONTROLGUID"})
                Alan(o, f, sonuc.FieldByName(QString::fromLatin1(f)).Value());
            Alan(o, "FROMPARTIALPAYMENT", 1);
            o.Post();
            t.Last();
            t.Append();
            Alan(t, "LINETYPE", int(stOdemeBilgiSatiri));
            Alan(t, "ITEMNAME", OdemeTipiBasligi(0));
            Alan(t, "TOTAL", 10.0);
            // The result comes from the display row's Post because the journal hook sits on that
            // table, not on the payment table.
            yazildi = t.Post();
        });
        if (!yazildi || odenen() != 1) {
            state.SkipWithError("the single payment row was not written");
            break;
        }
        // Without this the step would start with the floor's payment in place, and the check below
        // would find three rows instead of two.
        geriAl();
        const double adim = Seconds(
            [&] { yazildi = dugmeler.ParcaliOdemeleriKaydet(sonuc, net, 0, false, false); });
        if (!yazildi || odenen() != 2) {
            state.SkipWithError("the step was not written");
            break;
        }
        geriAl();
        ratio.Floor(tek);
        ratio.Headline(adim);
        // Only the step counts as iteration time; the floor, the checks and the restores stay out
        // of it.
        state.SetIterationTime(adim);
    }
    ratio.Report(state);
    // gunluk is declared after b and therefore destroyed before it, so the hook that refers to it
    // is detached first.
    b.dxMemSatis.BeforePost = nullptr;
}
BENCHMARK(MultiPaymentStep)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    // Lets the benchmark run without a display, while a platform set by the caller still wins. It
    // must come before QApplication, which picks its platform plugin when constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The stores are released here, while the application object is still alive, rather than at
    // static destruction after main.
    BenchStores().clear();
    return 0;
}
