// The sales menu: shown on the sales screen within 200 ms, and the hold and the
// cancel of a 100-line sale (its checks, the posting and the emptied screen)
// within 500 ms each, on SQLite and, with RUVO_TEST_PG, PostgreSQL.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QUuid>

#include "BenchStore.h"
#include "Connections.h"
#include "Hesaplamalar.h"
#include "MessageHelpers.h"
#include "RoutinesNumbers.h"
#include "SalesDocument.h"
#include "SalesMenu.h"
#include "Session.h"
#include "UnitSalesMenu.h"

namespace {

// Every question answered with Tamam, nothing shown.
class Tamam : public MessageService
{
public:
    // Notices and warnings are counted and not displayed, so a benchmark can tell afterwards that
    // the code under test complained. Questions are answered with mrYes and leave the count alone.
    void Notice(const QString &) override { ++shown; }
    void Warning(const QString &) override { ++shown; }
    int Confirm(const QString &) override { return mrYes; }
    int YesNo(const QString &) override { return mrYes; }
    int shown = 0;
};

// Starts from an empty SessionValues so that nothing set by an earlier benchmark remains, and
// publishes after the last field is filled.
void Oturum()
{
    Session() = SessionValues{};
    SessionValues &s = Session();
    s.KSCODE = QStringLiteral("01");
    s.CashierCode = QStringLiteral("0001");
    s.AuthGroup = QStringLiteral("Z");
    s.FIRMNR = 1;
    s.PERIODNR = 1;
    s.YerelParaBirimiTipi = 160;
    s.YerelParaBirimiKodu = QStringLiteral("TRY");
    s.Kisayol_Menu_BelgeBeklet = QStringLiteral("F5");
    s.Kisayol_Menu_BelgeIptali = QStringLiteral("CTRL+F3");
    PublishSession();
}

void Alan(MemTable &t, const char *name, const QVariant &v)
{
    t.FieldByName(QString::fromLatin1(name)).SetValue(v);
}

// A sale of `lines` priced item lines paid in cash.
void SatisDoldur(TSatisBelgesi &b, int lines)
{
    // A new GUID for each filled sale keeps the held and the cancelled sale of one pass, and those
    // of later passes, apart.
    b.tmpCONTROLGUID = QUuid::createUuid();
    // Marks the sale as open. HoldAndCancelOfAHundredLines expects this back at 0 once the sale
    // has been held or cancelled.
    b.SatisDurumu = 1;
    double net = 0;
    for (int i = 0; i < lines; ++i) {
        THesaplamalar h;
        h.fltBirimFiyat = 10 + i % 7;
        h.fltDovizliBirimFiyat = h.fltBirimFiyat;
        h.fltMiktar = 1;
        h.fltKdvOrani = 20;
        h.boolKdvDahil = true;
        h.Hesapla();
        MemTable &t = b.dxMemSatis;
        t.Append();
        Alan(t, "LINETYPE", 0);
        Alan(t, "ITEMREF", 1 + i % 3);
        Alan(t, "AMOUNT", 1.0);
        Alan(t, "NETAMOUNT", 1.0);
        Alan(t, "PRICE", h.fltBirimFiyat);
        Alan(t, "RATE", 20.0);
        Alan(t, "TESLIM", 1);
        Alan(t, "TOTAL", RoundAmount(-2, h.fltToplamTutar));
        Alan(t, "CURRTOTAL", RoundAmount(-2, h.fltToplamTutar));
        Alan(t, "VATAMNT", RoundAmount(-2, h.fltKdvTutari));
        Alan(t, "VATMATRAH", RoundAmount(-2, h.fltKdvsizTutar));
        // The two _NOROUND columns keep the calculator's full values beside the amounts rounded
        // above.
        Alan(t, "VATAMNT_NOROUND", h.fltKdvTutari);
        Alan(t, "VATMATRAH_NOROUND", h.fltKdvsizTutar);
        Alan(t, "GUID", QUuid::createUuid());
        t.Post();
        // Adds the same rounded amount that the line stores in TOTAL. Summing the unrounded values
        // could leave the payment and the totals a cent away from the lines.
        net += RoundAmount(-2, h.fltToplamTutar);
    }
    MemTable &o = b.dxMemOdeme;
    o.Append();
    Alan(o, "TYPE_", 0);
    Alan(o, "TOTAL", net);
    Alan(o, "CURRTOTAL", net);
    o.Post();
    MemTable &tp = b.dxMemTotals;
    // Reuses the totals row when there is one, so a second row is not added beside it.
    if (tp.IsEmpty())
        tp.Append();
    else {
        tp.First();
        tp.Edit();
    }
    Alan(tp, "Toplamlar_NetTotal", net);
    Alan(tp, "NETTOTAL", net);
    Alan(tp, "TOTAL", net);
    tp.Post();
}

// Both callbacks answer false, whatever number HakYok is asked about, so neither depends on a
// user's rights or on a device.
TSatisMenusuEkrani Hooks()
{
    TSatisMenusuEkrani e;
    e.HakYok = [](int) { return false; };
    e.EftPosaGonderildi = [] { return false; };
    return e;
}

void MenuShown(benchmark::State &state)
{
    Oturum();
    TSatisBelgesi b;
    Tamam tamam;
    SetMessageService(&tamam);
    double most = 0;
    for (auto _ : state) {
        // The menu lives inside the lambda, so building it, showing it, closing it and destroying
        // it are all in the measured time. processEvents handles the pending show and paint
        // events; without it show would return before the window is drawn.
        const double s = Seconds([&] {
            TformSalesMenu menu(b, Hooks());
            menu.show();
            QApplication::processEvents();
            menu.close();
        });
        // The goal is held against the slowest pass, not against the mean that the benchmark
        // itself prints.
        most = std::max(most, s);
        state.SetIterationTime(s);
    }
    Goal(state, "shown_ms_worst", most * 1000, 200);
    // The service is a pointer to the local tamam, so it is taken back before that object goes out
    // of scope.
    SetMessageService(nullptr);
}
BENCHMARK(MenuShown)->UseManualTime()->Unit(benchmark::kMillisecond);

void HoldAndCancelOfAHundredLines(benchmark::State &state)
{
    // The argument, 0 or 1, picks the store. The check comes before the connection and the message
    // service are set, so leaving here has nothing to undo.
    BenchStore *store = SharedBenchStore(int(state.range(0)), 1, {.demo = true});
    if (SkipWithoutStore(state, store))
        return;
    Oturum();
    SetLocalConnection(store->db.get());
    Tamam tamam;
    SetMessageService(&tamam);
    double holdMost = 0, cancelMost = 0;
    for (auto _ : state) {
        TSatisBelgesi hold, cancel;
        hold.LokalBaglantiyiAyarla(store->db.get());
        cancel.LokalBaglantiyiAyarla(store->db.get());
        // Both sales are filled outside the Seconds calls, so building the 100 lines does not
        // count towards either goal.
        SatisDoldur(hold, 100);
        SatisDoldur(cancel, 100);
        TSatisMenusu h(hold, Hooks()), c(cancel, Hooks());
        const double held = Seconds([&] { h.BelgeBeklet(); });
        const double cancelled = Seconds([&] { c.BelgeIptali(); });
        // Success means that both sales are back at 0 and no message was raised. It is a break and
        // not a return because the service and the connection still have to be reset below, and a
        // range-for loop does not end by itself after SkipWithError.
        if (hold.SatisDurumu != 0 || cancel.SatisDurumu != 0 || tamam.shown) {
            state.SkipWithError("the sale was not stored");
            break;
        }
        holdMost = std::max(holdMost, held);
        cancelMost = std::max(cancelMost, cancelled);
        // The printed time is the hold and the cancel together; the two goals below look at each
        // one alone.
        state.SetIterationTime(held + cancelled);
    }
    Goal(state, "hold_ms_worst", holdMost * 1000, 500);
    Goal(state, "cancel_ms_worst", cancelMost * 1000, 500);
    SetMessageService(nullptr);
    SetLocalConnection(nullptr);
}
BENCHMARK(HoldAndCancelOfAHundredLines)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Qt reads the platform name while QApplication is constructed, so this has to come first. A
    // value already in the environment is kept, which allows a run on a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Releases the shared stores while the application object still exists, instead of leaving
    // them to static destruction after main.
    BenchStores().clear();
    return 0;
}
