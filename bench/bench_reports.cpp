// The report screens of the reports menu on large stores, on SQLite and, with
// RUVO_TEST_PG, PostgreSQL. The cash-up opens on a store of 1,000,000
// payments (ten cashiers over a hundred days): the system's figures and the
// card rows of one cashier's day; a keypad entry updates the handed-over
// totals of its 50 banknote rows.
#include "BenchStore.h"

#include "CashierPaymentReport.h"
#include "db/Query.h"
#include "memdata/MemTable.h"

namespace {

constexpr int kPayments = 1000000;
constexpr int kCashiers = 10;
constexpr int kDays = 100;

bool FillPayments(Database &db)
{
    static std::map<Database *, bool> made;
    if (const auto it = made.find(&db); it != made.end())
        return it->second;
    QString error;
    bool ok = InsertRows(db, QStringLiteral("BV_CARDS"),
                         {QStringLiteral("TYPE_"), QStringLiteral("CARDREF"),
                          QStringLiteral("CODE"), QStringLiteral("NAME")},
                         {{4, 1, QStringLiteral("BNK.001"), QStringLiteral("Banka 1")},
                          {4, 2, QStringLiteral("BNK.002"), QStringLiteral("Banka 2")}},
                         error);
    const QDateTime start(QDate(2026, 1, 1), QTime(8, 0));
    constexpr int kPerDocument = 2;
    constexpr int kBatch = 20000;
    for (int from = 0; ok && from < kPayments; from += kBatch) {
        QList<QVariantList> docs, pays;
        for (int i = from; i < from + kBatch; i += kPerDocument) {
            const int doc = i / kPerDocument + 1;
            const QString cashier = QString::number(doc % kCashiers + 1);
            const int day = (doc / kCashiers) % kDays;
            const QDateTime at = start.addDays(day).addSecs(doc % 36000);
            docs << QVariantList{0, doc % 40 == 0 ? 1 : 0, at};
            // A cash and a card payment on one of two banks, every fifth card in USD.
            const bool usd = (doc / 7) % 5 == 0;
            pays << QVariantList{doc, 0, 1, 80.0, 0, 0, 0.0, 80.0, cashier, at};
            pays << QVariantList{doc,
                                 1,
                                 1,
                                 30.0,
                                 1 + (doc / 3) % 2,
                                 usd ? 1 : 0,
                                 usd ? 30.0 : 0.0,
                                 usd ? 1.0 : 30.0,
                                 cashier,
                                 at};
        }
        ok = InsertRows(
                 db, QStringLiteral("BV_STFICHE"),
                 {QStringLiteral("TYPE_"), QStringLiteral("CANCELLED"), QStringLiteral("DATE_")},
                 docs, error) &&
             InsertRows(db, QStringLiteral("BV_STPAYMENT"),
                        {QStringLiteral("STFICHEREF"), QStringLiteral("TYPE_"),
                         QStringLiteral("PAYMENTTYPE"), QStringLiteral("TOTAL"),
                         QStringLiteral("BNACCREF"), QStringLiteral("TRANSCURRTYPE"),
                         QStringLiteral("TRANSCURRRATE"), QStringLiteral("CURTOTAL"),
                         QStringLiteral("CASHIERCODE"), QStringLiteral("DATE_")},
                        pays, error);
    }
    if (!ok)
        qWarning("bench reports: %s", qPrintable(error));
    if (ok && db.GetBackend() == Backend::PostgreSQL)
        db.Exec(QStringLiteral("ANALYZE"));
    made[&db] = ok;
    return ok;
}

TKasiyerHesapOrtami Ortam()
{
    TKasiyerHesapOrtami o;
    o.CashierCode = QStringLiteral("3");
    o.Bugun = QDate(2026, 2, 10);
    o.YerelParaBirimiTipi = 160;
    return o;
}

void BM_CashierPaymentOpen(benchmark::State &state)
{
    BenchStore *store = SharedBenchStore(int(state.range(0)), 92, {});
    if (SkipWithoutStore(state, store))
        return;
    if (!FillPayments(*store->db)) {
        state.SkipWithError("store not filled");
        return;
    }
    const TKasiyerHesapOrtami o = Ortam();
    MemTable cards;
    KasiyerKrediKartiTablosunuKur(cards);
    TKasiyerSistemToplamlari t;
    bool ok = true;
    double total = 0;
    int runs = 0;
    for (auto _ : state) {
        total += Seconds([&] {
            ok = KasiyerKartSatirlariniOku(*store->db, o, cards) && ok;
            ok = KasiyerSistemToplamlariniOku(*store->db, o, t) && ok;
        });
        ++runs;
    }
    if (!ok)
        state.SkipWithError("a read of the cash-up failed");
    state.counters["cash"] = t.Nakit;
    state.counters["cardRows"] = cards.RecordCount();
    Goal(state, "s", runs ? total / runs : 0, 1);
}
BENCHMARK(BM_CashierPaymentOpen)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("engine")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// One count typed into a banknote row: the row's totals, the handed-over sum
// and every shown value.
void BM_CashierPaymentKeypadEntry(benchmark::State &state)
{
    MemTable banknotes;
    KasiyerBanknotTablosunuKur(banknotes);
    BanknotSatirlariniHazirla(banknotes, QStringLiteral("TL"));
    TKasiyerHesapAlmaHesabi h;
    TKasiyerSistemToplamlari t;
    t.Nakit = 5000;
    h.SistemToplamlariniYaz(t);
    h.KurYaz(32.5);
    double total = 0;
    int runs = 0, n = 0;
    for (auto _ : state) {
        total += Seconds([&] {
            banknotes.SetRecNo(n % 50 + 1);
            banknotes.Edit();
            banknotes.FieldByName(QStringLiteral("AMOUNT")).SetValue(double(n % 7));
            banknotes.FieldByName(QStringLiteral("CONVFACT")).SetValue(200.0);
            BanknotSatiriniHesapla(banknotes);
            banknotes.Post();
            h.KasiyerNakitYaz(YerelToplam(banknotes));
        });
        ++runs, ++n;
    }
    state.counters["fark"] = h.Gosterilen(TKasiyerHesapAlmaHesabi::Fark);
    Goal(state, "ms", runs ? total / runs * 1000 : 0, 20);
}
BENCHMARK(BM_CashierPaymentKeypadEntry)->Unit(benchmark::kMicrosecond)->Iterations(1000);

} // namespace

int main(int argc, char **argv)
{
    return RunBenchmarks(argc, argv);
}
