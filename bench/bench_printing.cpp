/*
 * Times opening the report chooser over 100 large designs and printing the three gift cheques of
 * one receipt to PDF, each on the two engines chosen by the benchmark argument. DesignStore and
 * ChequeStore fill a database once per engine and remember it for later calls. Each benchmark
 * points the shared local connection at its store, keeps the slowest iteration, hands it to Goal
 * with 300 ms, and resets the connection at the end.
 */
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "BenchStore.h"
#include "Connections.h"
#include "PrintRequests.h"
#include "Session.h"
#include "UnitUserReportsList.h"
#include "app/Deployment.h"
#include "db/Query.h"

namespace {

// 100 designs of one report type with templates of 1 MB each.
BenchStore *DesignStore(int engine)
{
    // The library may enter a benchmark function more than once, and a second fill would leave 200
    // designs and fail the count check. A null entry is remembered too, so an engine that failed
    // is not tried again; hence the test by count and not by pointer.
    static std::map<int, BenchStore *> stores;
    if (stores.count(engine))
        return stores[engine];
    BenchStore *store = SharedBenchStore(engine, 90, BenchStoreKind{});
    stores[engine] = store;
    if (!store)
        return nullptr;
    // The buffer can start uninitialized because the loop below writes every byte. The fixed seed
    // yields the same bytes in each run, which keeps runs comparable.
    QByteArray blob(1024 * 1024, Qt::Uninitialized);
    QRandomGenerator random(68);
    for (char &c : blob)
        c = char(random.bounded(256)); // incompressible, as the engines store it
    for (int i = 0; i < 100; ++i) {
        Query q(*store->db);
        // Type 6 must match the xReportType the chooser is opened with, or its list would stay
        // without these rows. All 100 rows share one blob, about 100 MB of templates in all.
        if (!q.ExecSql(QStringLiteral("INSERT INTO BV_DESIGN (TYPE_, NAME_, TEMPLATE, "
                                      "CREATEDDATE, MODIFIEDDATE) VALUES (6, :N, :T, :D, :D)"),
                       {{QStringLiteral("N"), QStringLiteral("Rapor %1").arg(i)},
                        {QStringLiteral("T"), blob},
                        {QStringLiteral("D"), QDateTime(QDate(2026, 3, 1), QTime(9, 0))}})) {
            qWarning("bench designs: %s", qPrintable(q.LastError()));
            stores[engine] = nullptr;
            return nullptr;
        }
    }
    return store;
}

// From creating the chooser to its list on the screen.
void BM_ChooserOpensOver100LargeDesigns(benchmark::State &state)
{
    BenchStore *store = DesignStore(int(state.range(0)));
    if (SkipWithoutStore(state, store))
        return;
    SetLocalConnection(store->db.get());
    SetLocalConnectionSettings(store->db->Settings());
    TRaporTasarimi rapor;
    double worst = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        auto *form = new TformUserReportsList;
        // The report and the type are set before Listele fills the list. The form only borrows
        // rapor, which outlives every form of the loop.
        form->Report = &rapor;
        form->xReportType = 6;
        form->Listele();
        form->show();
        // show() leaves painting to the event loop, so the pending events are handled before the
        // clock is read; otherwise the time would miss the drawing.
        QCoreApplication::processEvents();
        const double ms = timer.nsecsElapsed() / 1e6;
        worst = std::max(worst, ms);
        if (form->lvRaporlar->count() != 100)
            state.SkipWithError("the list does not hold the 100 designs");
        // A new form is built in every iteration so that its construction is part of the figure;
        // its deletion comes after the clock was read.
        delete form;
    }
    Goal(state, "open_ms", worst, 300);
    SetLocalConnection(nullptr);
    SetLocalConnectionSettings({});
}
// The fixed count gives the worst case the same ten samples in every run.
BENCHMARK(BM_ChooserOpensOver100LargeDesigns)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// A receipt with three gift cheques and one cheque design; the receipt's key.
int ChequeStore(int engine, BenchStore *&store)
{
    // Holds the receipt's key beside the store, since both are needed again on later calls. After
    // a failure the pair is null and 0.
    static std::map<int, std::pair<BenchStore *, int>> stores;
    if (stores.count(engine)) {
        store = stores[engine].first;
        return stores[engine].second;
    }
    store = SharedBenchStore(engine, 91, BenchStoreKind{});
    stores[engine] = {store, 0};
    if (!store)
        return 0;
    Query q(*store->db);
    const auto fis = q.InsertReturningKey(
        QStringLiteral("INSERT INTO BV_STFICHE (TYPE_, DATE_, FICHENO, CUSTCARDNO) "
                       "VALUES (0, :D, 1, 'C1')"),
        {{QStringLiteral("D"), QDateTime(QDate(2026, 3, 21), QTime(10, 0))}});
    // The customer's card number C1 is the one on the receipt and on the cheques, which ties the
    // three together. Every later insert hangs on ok, so *fis is read only when the key exists,
    // and the first failure stops the rest.
    bool ok = fis.has_value() &&
              q.ExecSql(QStringLiteral("INSERT INTO BV_CUSTOMER (CARDNO, NAME_, SURNAME) "
                                       "VALUES ('C1', 'Ayşe', 'Öztürk')"));
    for (int i = 1; ok && i <= 3; ++i)
        ok = q.ExecSql(QStringLiteral("INSERT INTO BV_PUANLINE (STFICHEREF, TYPE_, CHEQUENO, "
                                      "PUANPRICE, CUSTCARDNO, STARTDATE, ENDDATE) "
                                      "VALUES (:F, 2, :N, 25, 'C1', :D, :D)"),
                       {{QStringLiteral("F"), *fis},
                        {QStringLiteral("N"), QStringLiteral("HC-%1").arg(i)},
                        {QStringLiteral("D"), QDateTime(QDate(2026, 3, 21), QTime(0, 0))}});
    const QByteArray tmpl = R"(<?xml version="1.0" encoding="UTF-8"?>
<report version="1" mainPipeline="Cek">
  <page width="80" height="60" marginLeft="2" marginTop="2" marginRight="2" marginBottom="2"/>
  <band type="detail" height="20">
    <text name="t1" pipeline="Cek" field="CHEQUENO" x="0" y="0" width="60" height="5"/>
    <text name="t2" pipeline="Cek" field="PUANPRICE" x="0" y="6" width="60" height="5"/>
    <text name="t3" pipeline="Cek" field="CUSTNAME" x="0" y="12" width="60" height="5"/>
  </band>
</report>)";
    ok =
        ok && q.ExecSql(QStringLiteral("INSERT INTO BV_DESIGN (TYPE_, NAME_, TEMPLATE, "
                                       "CREATEDDATE, MODIFIEDDATE) VALUES (12, 'Çek', :T, :D, :D)"),
                        {{QStringLiteral("T"), tmpl},
                         {QStringLiteral("D"), QDateTime(QDate(2026, 3, 1), QTime(9, 0))}});
    if (!ok) {
        qWarning("bench cheques: %s", qPrintable(q.LastError()));
        // store refers to the caller's pointer, so clearing it is what makes the caller skip the
        // benchmark.
        store = nullptr;
        stores[engine] = {nullptr, 0};
        return 0;
    }
    stores[engine] = {store, int(*fis)};
    return int(*fis);
}

// The three cheques of one receipt, each a PDF of its own.
void BM_ThreeGiftChequesToPdf(benchmark::State &state)
{
    BenchStore *store = nullptr;
    const int fis = ChequeStore(int(state.range(0)), store);
    if (SkipWithoutStore(state, store))
        return;
    SetLocalConnection(store->db.get());
    SetLocalConnectionSettings(store->db->Settings());
    BaskiEkranlariniKaydet();
    // A new folder starts without PDFs, which is why printed can begin at 0.
    QTemporaryDir folder;
    Deployment::SetValue(QStringLiteral("PrintPdfFolder"), folder.path());
    double worst = 0;
    qsizetype printed = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        HediyeCekleriniYazdir(fis);
        worst = std::max(worst, timer.nsecsElapsed() / 1e6);
        const qsizetype now = QDir(folder.path()).entryList({QStringLiteral("*.pdf")}).size();
        // The files pile up over the iterations, 3, then 6, then 9, so each pass must add exactly
        // three. A cheque that overwrote an earlier file would show up here as well.
        if (now != printed + 3)
            state.SkipWithError("the three cheques did not print");
        printed = now;
    }
    Goal(state, "print_ms", worst, 300);
    // The temporary folder is removed when this function returns, so the setting must not go on
    // naming it.
    Deployment::SetValue(QStringLiteral("PrintPdfFolder"), QString());
    SetLocalConnection(nullptr);
    SetLocalConnectionSettings({});
}
BENCHMARK(BM_ThreeGiftChequesToPdf)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    // Set before QApplication is constructed, since the platform is chosen there; a value from the
    // environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Closes the stores before app goes out of scope.
    BenchStores().clear();
    return 0;
}
