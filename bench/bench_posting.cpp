// Posting a 100-line receipt paid three ways (header, lines, payments, numbers,
// journal delete) in one transaction, on SQLite and (with RUVO_TEST_PG)
// PostgreSQL. The floor, timed in turns with it, is the raw inserts of the same
// header, lines and payments through statements prepared once, in one
// transaction.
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
    for (const auto &[type, amount] : {std::pair{0, 500.0}, std::pair{1, 500.0},
                                       std::pair{0, total - 1000.0}}) {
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

// The same rows as plain prepared inserts; the header's key comes back as the
// posting's does.
bool RawInserts(Database &db)
{
    Transaction tx(db);
    QString error;
    QSqlQuery header(db.Handle());
    const QString headerSql = db.GetDialect().InsertReturningKey(
        QStringLiteral("INSERT INTO BV_STFICHE (KSCODE, DATE_, FICHENO, TYPE_, TOTAL, NETTOTAL, "
                       "VATAMNT, CASHIERCODE, CONTROLGUID) VALUES (:K, :D, :F, 0, :T, :T, :V, "
                       ":C, :G)"),
        QStringLiteral("LOGICALREF"));
    if (!db.Run(header, headerSql,
                {{QStringLiteral("K"), QStringLiteral("01")},
                 {QStringLiteral("D"), QDateTime::currentDateTime()},
                 {QStringLiteral("F"), 1},
                 {QStringLiteral("T"), kLines * kPrice},
                 {QStringLiteral("V"), kLines * 2.08},
                 {QStringLiteral("C"), QStringLiteral("0001")},
                 {QStringLiteral("G"), QUuid::createUuid()}},
                error))
        return false;
    const qint64 ref = header.next() ? header.value(0).toLongLong() : header.lastInsertId().toLongLong();
    header.finish();
    QSqlQuery line(db.Handle());
    if (!line.prepare(QStringLiteral(
            "INSERT INTO BV_STLINE (STFICHEREF, LINETYPE, ITEMREF, UNITCODE, AMOUNT, NETAMOUNT, "
            "PRICE, TOTAL, CURRTOTAL, VAT, VATAMNT, VATMATRAH, RESERVEDTEXT) VALUES (?, 0, ?, "
            "'ADET', 1, 1, ?, ?, ?, 20, ?, ?, ?)")))
        return false;
    for (int i = 1; i <= kLines; ++i) {
        line.bindValue(0, ref);
        line.bindValue(1, 1001 + i % 20);
        line.bindValue(2, kPrice);
        line.bindValue(3, kPrice);
        line.bindValue(4, kPrice);
        line.bindValue(5, 2.08);
        line.bindValue(6, 10.42);
        line.bindValue(7, Dialect::GuidText(QUuid::createUuid()));
        if (!line.exec())
            return false;
    }
    QSqlQuery payment(db.Handle());
    if (!payment.prepare(QStringLiteral(
            "INSERT INTO BV_STPAYMENT (STFICHEREF, TYPE_, TOTAL, CHANGETOTAL) VALUES (?, ?, ?, ?)")))
        return false;
    for (int i = 0; i < 3; ++i) {
        payment.bindValue(0, ref);
        payment.bindValue(1, i == 1 ? 1 : 0);
        payment.bindValue(2, 416.67);
        payment.bindValue(3, 0.0);
        if (!payment.exec())
            return false;
    }
    return tx.Commit();
}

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
        bool raw = false;
        ratio.Headline(s);
        ratio.Floor(Seconds([&] { raw = RawInserts(db); }));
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
