// One scanned barcode to a line of the open sale, as the sales screen adds it:
// look-up, price, line calculation, append, totals and the line's journal
// write, on a store of 100,000 items and 150,000 barcodes. Lines 6-15 and
// 191-200 of each 200-line receipt are timed; the floor, timed in turns with
// them, is the barcode's select plus the scan's journal row stored again by
// one committed single-row insert.
#include "BenchStore.h"

#include <QUuid>

#include "Connections.h"
#include "LineAdd.h"
#include "ReceiptJournal.h"
#include "SalesDocument.h"
#include "Session.h"
#include "UserRights.h"
#include "db/Query.h"

namespace {

constexpr int kItems = 100000;
constexpr int kBarcodes = 150000;
constexpr int kLines = 200;

const BenchStoreKind kLargeStore{true, kItems, kBarcodes};

void StartSession(Database *db)
{
    Session() = SessionValues{};
    Session().KSCODE = QStringLiteral("01");
    Session().YerelParaBirimiKodu = QStringLiteral("TRY");
    Session().CashierCode = QStringLiteral("0001");
    Session().AuthGroup = QStringLiteral("Z");
    Session().CONVUSETYPE = 1;
    PublishSession();
    SetLocalConnection(db);
    YetkileriYukle();
}

QString Barcode(int n)
{
    return GeneratedBarcode(n * 7919 % kBarcodes + 1);
}

// The barcode's select, then the journal row the scan stored, stored again by
// one committed single-row insert under no receipt, both on the engine's own
// client library.
bool Floor(RowReplay &journalLine, int n)
{
    return journalLine.Engine().Run(
               QStringLiteral("SELECT B.ITEMREF, B.UNITCODE, B.CONVFACT1, B.CONVFACT2, I.ITEMNAME, "
                              "I.SELLPRICE1 FROM BV_BARCODE B XXNOLOCKXX JOIN BV_ITEMS I "
                              "XXNOLOCKXX ON I.ITEMREF = B.ITEMREF WHERE B.BARCODE = ?"),
               {Barcode(n)}) &&
           journalLine.Insert(QStringLiteral("STFICHEREF"), -1) != 0;
}

void ScanToLine(benchmark::State &state)
{
    BenchStore *store = SharedBenchStore(int(state.range(0)), 1, kLargeStore);
    if (SkipWithoutStore(state, store))
        return;
    Database &db = *store->db;
    StartSession(&db);
    FloorRatio line10, line200;
    RowReplay journalLine(db, QStringLiteral("BV_TMPSTLINE"));
    int scanned = 0;
    for (auto _ : state) {
        TSatisBelgesi belge;
        belge.LokalBaglantiyiAyarla(&db);
        TFisGunlugu gunluk(belge);
        belge.dxMemSatis.BeforePost = [&gunluk](MemTable &t) {
            return gunluk.dxMemSatisBeforePost(t);
        };
        TSatirEklemeEkrani ekran;
        ekran.TeraziTanimlari = TeraziTanimlariniYukle(&db);
        double timed = 0;
        for (int line = 1; line <= kLines; ++line) {
            FloorRatio *window = line >= 6 && line <= 15      ? &line10
                                 : line >= 191 && line <= 200 ? &line200
                                                              : nullptr;
            bool added = false;
            const double s = Seconds(
                [&] { added = MalzemeSatiraEkle(belge, ekran, Barcode(++scanned), 0, 13, 1); });
            if (!added) {
                state.SkipWithError("line refused");
                return;
            }
            if (window) {
                if (!journalLine.Capture(
                        QStringLiteral("LOGICALREF = (SELECT MAX(LOGICALREF) "
                                       "FROM BV_TMPSTLINE WHERE STFICHEREF <> -1)")) ||
                    journalLine.Rows() != 1) {
                    state.SkipWithError("the journal line could not be read back");
                    return;
                }
                bool floored = false;
                window->Headline(s);
                window->Floor(Seconds([&] { floored = Floor(journalLine, scanned); }));
                if (!floored) {
                    state.SkipWithError(qPrintable(journalLine.Engine().LastError()));
                    return;
                }
                timed += s;
            }
        }
        state.SetIterationTime(timed / 20); // per timed line
        GeciciBelgeyiSil(BekleyenFisReferansiGetir(&db), &db);
    }
    db.Exec(QStringLiteral("DELETE FROM BV_TMPSTLINE WHERE STFICHEREF = -1"));
    line200.Report(state);
    state.counters["line10_us"] = line10.HeadlineMicros();
    state.counters["line200_us"] = line200.HeadlineMicros();
    state.counters["growth"] =
        line10.HeadlineMicros() > 0 ? line200.HeadlineMicros() / line10.HeadlineMicros() : 0;
    state.counters["line10_ratio"] =
        line10.FloorMicros() > 0 ? line10.HeadlineMicros() / line10.FloorMicros() : 0;
    SetLocalConnection(nullptr);
}
BENCHMARK(ScanToLine)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(8)
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return RunBenchmarks(argc, argv);
}
