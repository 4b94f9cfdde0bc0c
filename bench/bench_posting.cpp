// Posting a 100-line receipt paid three ways (header, lines, payments, numbers,
// journal delete) in one transaction, on SQLite and (with RUVO_TEST_PG)
// PostgreSQL. The floor, timed in turns with it, is the raw inserts of exactly
// the header, lines and payments it stored, through statements prepared once,
// in one transaction.
#include "BenchStore.h"

#include <QSqlQuery>
#include <QUuid>

#include "Connections.h"
#include "MessageHelpers.h"
#include "SalePosting.h"
#include "SalesDocument.h"
#include "Session.h"

namespace {

constexpr int kLines = 100;
constexpr double kPrice = 12.5;

// Remembers the last message instead of showing it.
class QuietMessages : public MessageService
{
public:
    void Notice(const QString &text) override { last = text; }
    void Warning(const QString &text) override { last = text; }
    int Confirm(const QString &) override { return mrYes; }
    int YesNo(const QString &) override { return mrYes; }
    QString last;
};

void FillReceipt(TSatisBelgesi &b, Database &db)
{
    b.LokalBaglantiyiAyarla(&db);
    b.tmpCONTROLGUID = QUuid::createUuid();
    b.SatisDurumu = 1;
    for (int i = 1; i <= kLines; ++i) {
        MemTable &t = b.dxMemSatis;
        t.Append();
        const auto set = [&](const char *f, const QVariant &v) {
            t.FieldByName(QLatin1String(f)).SetValue(v);
        };
        set("LINETYPE", 0);
        set("TESLIM", 1);
        set("ITEMREF", 1001 + i % 20);
        set("AMOUNT", 1.0);
        set("NETAMOUNT", 1.0);
        set("PRICE", kPrice);
        set("RATE", 20.0);
        set("TOTAL", kPrice);
        set("VATMATRAH", 10.42);
        set("VATAMNT", 2.08);
        set("CURRTOTAL", kPrice);
        set("GUID", QUuid::createUuid());
        t.Post();
    }
    const double total = kLines * kPrice;
    for (const auto &[type, amount] :
         {std::pair{0, 500.0}, std::pair{1, 500.0}, std::pair{0, total - 1000.0}}) {
        b.dxMemOdeme.Append();
        b.dxMemOdeme.FieldByName(QStringLiteral("TYPE_")).SetValue(type);
        b.dxMemOdeme.FieldByName(QStringLiteral("TOTAL")).SetValue(amount);
        b.dxMemOdeme.FieldByName(QStringLiteral("CURRTOTAL")).SetValue(amount);
        b.dxMemOdeme.FieldByName(QStringLiteral("ECRGUID")).SetValue(QUuid::createUuid());
        b.dxMemOdeme.Post();
    }
    MemTable &tp = b.dxMemTotals;
    if (tp.IsEmpty())
        tp.Append();
    else {
        tp.First();
        tp.Edit();
    }
    tp.FieldByName(QStringLiteral("Toplamlar_NetTotal")).SetValue(total);
    tp.Post();
}

// The rows one posting stored (header, lines, payments), written again by
// statements prepared once, in one transaction.
struct PostedRows
{
    explicit PostedRows(Database &db)
        : db(db)
        , header(db, QStringLiteral("BV_STFICHE"))
        , lines(db, QStringLiteral("BV_STLINE"))
        , payments(db, QStringLiteral("BV_STPAYMENT"))
    {
    }

    bool Capture(int ref)
    {
        const QString r = QString::number(ref);
        return header.Capture(QStringLiteral("LOGICALREF = ") + r) &&
               lines.Capture(QStringLiteral("STFICHEREF = ") + r) &&
               payments.Capture(QStringLiteral("STFICHEREF = ") + r) && header.Rows() == 1 &&
               lines.Rows() == kLines && payments.Rows() == 3;
    }

    bool Insert()
    {
        Transaction tx(db);
        const qint64 ref = header.Insert();
        return ref > 0 && lines.Insert(QStringLiteral("STFICHEREF"), ref) &&
               payments.Insert(QStringLiteral("STFICHEREF"), ref) && tx.Commit();
    }

    Database &db;
    RowReplay header, lines, payments;
};

void PostReceipt(benchmark::State &state)
{
    BenchStore *store = SharedBenchStore(int(state.range(0)), 2, {true});
    if (SkipWithoutStore(state, store))
        return;
    Database &db = *store->db;
    SetLocalConnection(&db);
    Session().KSCODE = QStringLiteral("01");
    Session().CashierCode = QStringLiteral("0001");
    QuietMessages messages;
    SetMessageService(&messages);
    TSatisSonlandirmaEkrani screen;
    PostedRows rows(db);
    FloorRatio ratio;
    for (auto _ : state) {
        TSatisBelgesi b;
        FillReceipt(b, db);
        int ref = 0;
        bool posted = false;
        const double s = Seconds([&] {
            posted = LokalSatisSonlandir(b, screen, 0, ref, false, false, true, TCihazSonuclari());
        });
        if (!posted) {
            state.SkipWithError(qPrintable(messages.last));
            break;
        }
        if (!rows.Capture(ref)) {
            state.SkipWithError("the posted rows could not be read back");
            break;
        }
        bool raw = false;
        ratio.Headline(s);
        ratio.Floor(Seconds([&] { raw = rows.Insert(); }));
        if (!raw) {
            state.SkipWithError(qPrintable(db.LastError()));
            break;
        }
        state.SetIterationTime(s);
    }
    ratio.Report(state);
    SetMessageService(nullptr);
    SetLocalConnection(nullptr);
}

} // namespace

BENCHMARK(PostReceipt)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return RunBenchmarks(argc, argv);
}
