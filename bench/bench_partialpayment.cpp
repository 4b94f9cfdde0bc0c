// The multi-payment screen's work behind one button press, without its dialogs,
// on a SQLite demo store: a dollar payment booked and reflected in the other
// currencies, then deleted again. A press must answer well within 100 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include "Connections.h"
#include "DemoStore.h"
#include "PartialPayment.h"
#include "SalesDocument.h"
#include "Session.h"
#include "StoreCreator.h"
#include "UserRights.h"

namespace {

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
    if (!db || !CreateSchema(*db, SchemaSet::Store, true, error) ||
        !FillDemoStore(*db, options, error)) {
        state.SkipWithError(qPrintable(error));
        return;
    }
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
    hesap.Diyaloglar.OdemeGirisi = [](double, double &paid, double, double, const QString &) {
        paid = 1;
        return true;
    };
    hesap.Yukle(belge.dxMemDovizGrid, belge.dxMemOdeme, belge.dxMemPuanHarca, false, &belge);
    const TOdemeDugmesi dollars = hesap.NakitDugmeleri().value(1);
    for (auto _ : state) {
        hesap.lblButtons_CashGeneralClick(dollars);
        hesap.dxMemParcaliOdeme.Last();
        hesap.OdemeSil();
    }
    if (!hesap.dxMemParcaliOdeme.IsEmpty())
        state.SkipWithError("payment left behind");
    state.SetItemsProcessed(state.iterations());
    SetLocalConnection(nullptr);
}
BENCHMARK(BM_ForeignCashBookedAndDeleted)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
