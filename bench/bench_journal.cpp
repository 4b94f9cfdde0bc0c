// Mirroring one posted sale line into the receipt journal (its own transaction:
// the header look-up, the line insert and the unit factors) on SQLite and,
// with RUVO_TEST_PG, PostgreSQL; the floor is the same row stored by one
// committed single-row insert.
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

// The row the journal stored last; the floor stores it again by one committed
// single-row insert, under no receipt.
const QString kLastJournalLine = QStringLiteral(
    "LOGICALREF = (SELECT MAX(LOGICALREF) FROM BV_TMPSTLINE WHERE STFICHEREF <> -1)");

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
    RowReplay journalLine(db, QStringLiteral("BV_TMPSTLINE"));
    int line = 1;
    for (auto _ : state) {
        if (++line > kLinesPerReceipt) {
            GeciciBelgeyiSil(BekleyenFisReferansiGetir(&db), &db);
            b.dxMemSatis.EmptyTable();
            PostOneLine(b, 1);
            line = 2;
        }
        const double s = Seconds([&] { PostOneLine(b, line); });
        if (!journalLine.Capture(kLastJournalLine) || journalLine.Rows() != 1) {
            state.SkipWithError("the journal line could not be read back");
            break;
        }
        ratio.Headline(s);
        qint64 copied = 0;
        ratio.Floor(
            Seconds([&] { copied = journalLine.Insert(QStringLiteral("STFICHEREF"), -1); }));
        if (!copied) {
            state.SkipWithError(qPrintable(db.LastError()));
            break;
        }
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
