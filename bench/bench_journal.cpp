// Mirroring one posted sale line into the receipt journal (its own transaction:
// the header look-up, the line insert and the unit factors) on SQLite and,
// with RUVO_TEST_PG, PostgreSQL.
#include "BenchStore.h"

#include <QUuid>

#include "ReceiptJournal.h"
#include "SalesDocument.h"
#include "Session.h"

namespace {

constexpr int kLinesPerReceipt = 200;

void PostOneLine(TSatisBelgesi &b, int itemRef)
{
    MemTable &t = b.dxMemSatis;
    t.Append();
    const auto set = [&t](const char *f, const QVariant &v) {
        t.FieldByName(QString::fromLatin1(f)).SetValue(v);
    };
    set("LINETYPE", 0);
    set("ITEMREF", itemRef);
    set("BARCODE", QStringLiteral("8690000000001"));
    set("UNITCODE", QStringLiteral("ADET"));
    set("AMOUNT", 1.0);
    set("NETAMOUNT", 1.0);
    set("PRICE", 12.5);
    set("RATE", 20.0);
    set("TOTAL", 12.5);
    set("VATAMNT", 2.08);
    set("VATMATRAH", 10.42);
    set("TESLIM", 1);
    set("GUID", QUuid::createUuid());
    set("ECRGUID", QUuid::createUuid());
    if (!t.Post())
        t.Cancel();
}

// The floor: one committed single-row insert into the same table.
void FloorLine(Database &db, int line)
{
    db.Exec(QStringLiteral("INSERT INTO BV_TMPSTLINE (STFICHEREF, LINENR, LINETYPE, ITEMREF, "
                           "BARCODE, UNITCODE, AMOUNT, PRICE, TOTAL, VAT) VALUES (-1, :L, 0, :L, "
                           "'8690000000001', 'ADET', 1, 12.5, 12.5, 20)"),
            {{QStringLiteral("L"), line}});
}

void MirrorOneLine(benchmark::State &state)
{
    BenchStore *store = SharedBenchStore(int(state.range(0)), 0, {});
    if (SkipWithoutStore(state, store))
        return;
    Database &db = *store->db;
    Session().KSCODE = QStringLiteral("01");
    TSatisBelgesi b;
    b.LokalBaglantiyiAyarla(&db);
    TFisGunlugu gunluk(b);
    b.dxMemSatis.BeforePost = [&gunluk](MemTable &t) { return gunluk.dxMemSatisBeforePost(t); };
    PostOneLine(b, 1); // the header exists from the first line on
    FloorRatio ratio;
    int line = 1;
    for (auto _ : state) {
        if (++line > kLinesPerReceipt) {
            GeciciBelgeyiSil(BekleyenFisReferansiGetir(&db), &db);
            b.dxMemSatis.EmptyTable();
            PostOneLine(b, 1);
            line = 2;
        }
        const double s = Seconds([&] { PostOneLine(b, line); });
        ratio.Headline(s);
        ratio.Floor(Seconds([&] { FloorLine(db, line); }));
        state.SetIterationTime(s);
    }
    db.Exec(QStringLiteral("DELETE FROM BV_TMPSTLINE WHERE STFICHEREF = -1"));
    ratio.Report(state);
}

} // namespace

BENCHMARK(MirrorOneLine)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    return RunBenchmarks(argc, argv);
}
