// The line promotions on the generated promotion stores (BM-1 on the large
// one, BM-4 on the sparse one): a 200-line receipt of 120 distinct items, about
// 30 % of them named by a quantity, shelf or code-band rule, rung up through
// the item entry. The engine and the totals after each entry are timed, and
// the statements and commits it makes counted, at lines 1, 50, 100 and 200.
// Beside them the scan-to-line figure of the sales screen with the engine on,
// against the same floor as bench_lineadd (barcode select + one committed
// journal insert), timed in turns with it. BM-2 and BM-3: a dense receipt
// whose lines share one shelf and one producer, with a code-band, a
// cheapest-item and a cross rule, so that every entry gives the whole
// receipt's cheapest-item and cross discounts again; BM-3 cancels line 100.
#include "BenchStore.h"

#include <algorithm>
#include <vector>

#include <QSet>

#include "Connections.h"
#include "LineAdd.h"
#include "LinePromotions.h"
#include "PromotionLookups.h"
#include "PromotionRules.h"
#include "ReceiptJournal.h"
#include "SalesDocument.h"
#include "Session.h"
#include "UserRights.h"
#include "db/Query.h"

namespace {

constexpr int kLines = 200;
constexpr int kDistinct = 120;
constexpr int kMarks[] = {1, 50, 100, 200};

const BenchStoreKind kLarge{.demo = true, .promotions = 1};
const BenchStoreKind kSparse{.demo = true, .promotions = 2};

void StartSession(Database *db)
{
    Session() = SessionValues{};
    Session().KSCODE = QStringLiteral("01");
    Session().YerelParaBirimiKodu = QStringLiteral("TRY");
    Session().CashierCode = QStringLiteral("0001");
    Session().AuthGroup = QStringLiteral("Z");
    Session().CONVUSETYPE = 1;
    Session().PROMOTIONSTYLE = 0;
    Session().PROMODISCCODE = QStringLiteral("PROMO");
    PublishSession();
    SetLocalConnection(db);
    YetkileriYukle();
}

// Three in ten distinct items carry a quantity band (and their shelf and code
// rules); the others no rule names. Lines 121 to 200 repeat the first 80 items.
int ItemOfLine(int line)
{
    const int k = (line - 1) % kDistinct;
    return k % 10 < 3 ? 1 + k * 7 : kGeneratedRuleZone + 10001 + k * 13;
}

struct Figures
{
    std::vector<double> micros[4];
    int statements[4] = {};
    int maxStatements = 0;
    int maxCommits = 0;
};

double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double Worst(const std::vector<double> &v)
{
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

double g_largeLine200 = 0;

void LinePromotions(benchmark::State &state, const BenchStoreKind &kind, bool sparse)
{
    BenchStore *store = SharedBenchStore(int(state.range(0)), sparse ? 11 : 10, kind);
    if (SkipWithoutStore(state, store))
        return;
    Database &db = *store->db;
    StartSession(&db);
    Figures f;
    for (auto _ : state) {
        TSatisBelgesi belge;
        belge.LokalBaglantiyiAyarla(&db);
        TFisGunlugu gunluk(belge);
        belge.dxMemSatis.BeforePost = [&gunluk](MemTable &t) {
            return gunluk.dxMemSatisBeforePost(t);
        };
        TSatirEklemeEkrani ekran;
        ekran.TeraziTanimlari = TeraziTanimlariniYukle(&db);
        int line = 0;
        double timed = 0;
        ekran.SatiraPromosyonUygula = [&](TGirisTipi giris) {
            const int statements = db.StatementCount();
            const int commits = db.CommitCount();
            const double s = Seconds([&] {
                SatiraPromosyonUygula(belge, giris);
                belge.GenelToplamHesapla();
            });
            const int made = db.StatementCount() - statements;
            f.maxStatements = std::max(f.maxStatements, made);
            f.maxCommits = std::max(f.maxCommits, db.CommitCount() - commits);
            for (int m = 0; m < 4; ++m) {
                if (line == kMarks[m]) {
                    f.micros[m].push_back(s * 1e6);
                    f.statements[m] = made;
                    if (m == 3)
                        timed = s;
                }
            }
        };
        for (line = 1; line <= kLines; ++line) {
            if (!MalzemeSatiraEkle(belge, ekran, GeneratedBarcode(ItemOfLine(line)), 0, 13, 1)) {
                state.SkipWithError("line refused");
                return;
            }
        }
        state.SetIterationTime(timed);
        GeciciBelgeyiSil(BekleyenFisReferansiGetir(&db), &db);
    }
    static const char *const names[] = {"line1_us", "line50_us", "line100_us", "line200_us"};
    static const char *const stmts[] = {"line1_stmts", "line50_stmts", "line100_stmts",
                                        "line200_stmts"};
    for (int m = 0; m < 4; ++m) {
        state.counters[names[m]] = Median(f.micros[m]);
        state.counters[stmts[m]] = f.statements[m];
    }
    state.counters["line200_p95_us"] = Worst(f.micros[3]);
    state.counters["max_stmts_per_entry"] = f.maxStatements;
    state.counters["max_commits_per_entry"] = f.maxCommits;
    const double line200 = Median(f.micros[3]);
    if (!sparse && state.range(0) == 0)
        g_largeLine200 = line200;
    if (sparse && state.range(0) == 0 && g_largeLine200 > 0)
        state.counters["vs_large"] = line200 / g_largeLine200;
    SetLocalConnection(nullptr);
}

void BM1_LargeStore(benchmark::State &state)
{
    LinePromotions(state, kLarge, false);
}
void BM4_SparseStore(benchmark::State &state)
{
    LinePromotions(state, kSparse, true);
}
BENCHMARK(BM1_LargeStore)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM4_SparseStore)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMicrosecond);

void Floor(Database &db, int n)
{
    Query q(db);
    q.OpenSql(QStringLiteral("SELECT B.ITEMREF, B.UNITCODE, B.CONVFACT1, B.CONVFACT2, I.ITEMNAME, "
                             "I.SELLPRICE1 FROM BV_BARCODE B XXNOLOCKXX JOIN BV_ITEMS I XXNOLOCKXX "
                             "ON I.ITEMREF = B.ITEMREF WHERE B.BARCODE = :B"),
              {{QStringLiteral("B"), GeneratedBarcode(ItemOfLine(n))}});
    benchmark::DoNotOptimize(q.RecordCount());
    db.Exec(QStringLiteral("INSERT INTO BV_TMPSTLINE (STFICHEREF, LINENR, LINETYPE, ITEMREF, "
                           "BARCODE, UNITCODE, AMOUNT, PRICE, TOTAL, VAT) VALUES (-1, :L, 0, :I, "
                           ":B, 'ADET', 1, 12.5, 12.5, 20)"),
            {{QStringLiteral("L"), n},
             {QStringLiteral("I"), n},
             {QStringLiteral("B"), GeneratedBarcode(ItemOfLine(n))}});
}

// The headline of the sales screen with the engine on, lines 191 to 200.
void ScanToLineWithPromotions(benchmark::State &state)
{
    BenchStore *store = SharedBenchStore(int(state.range(0)), 10, kLarge);
    if (SkipWithoutStore(state, store))
        return;
    Database &db = *store->db;
    StartSession(&db);
    FloorRatio line200;
    for (auto _ : state) {
        TSatisBelgesi belge;
        belge.LokalBaglantiyiAyarla(&db);
        TFisGunlugu gunluk(belge);
        belge.dxMemSatis.BeforePost = [&gunluk](MemTable &t) {
            return gunluk.dxMemSatisBeforePost(t);
        };
        TSatirEklemeEkrani ekran;
        ekran.TeraziTanimlari = TeraziTanimlariniYukle(&db);
        ekran.SatiraPromosyonUygula = [&belge](TGirisTipi giris) {
            SatiraPromosyonUygula(belge, giris);
        };
        double timed = 0;
        for (int line = 1; line <= kLines; ++line) {
            bool added = false;
            const double s = Seconds([&] {
                added =
                    MalzemeSatiraEkle(belge, ekran, GeneratedBarcode(ItemOfLine(line)), 0, 13, 1);
            });
            if (!added) {
                state.SkipWithError("line refused");
                return;
            }
            if (line >= 191) {
                line200.Headline(s);
                line200.Floor(Seconds([&] { Floor(db, line); }));
                timed += s;
            }
        }
        state.SetIterationTime(timed / 10);
        GeciciBelgeyiSil(BekleyenFisReferansiGetir(&db), &db);
    }
    db.Exec(QStringLiteral("DELETE FROM BV_TMPSTLINE WHERE STFICHEREF = -1"));
    line200.Report(state);
    SetLocalConnection(nullptr);
}
BENCHMARK(ScanToLineWithPromotions)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMicrosecond);

// The dense receipt: 60 distinct items of the no-rule zone, made one shelf and
// one producer for the run, and the three rules that name them.
constexpr int kDenseDistinct = 60;
const QString kDenseShelf = QStringLiteral("BM2SHELF");
const QString kDenseProducer = QStringLiteral("BM2PRODUCER");
const QString kDenseMark = QStringLiteral("BM2");

int DenseItemOfLine(int line)
{
    return kGeneratedRuleZone + 10001 + ((line - 1) % kDenseDistinct) * 13;
}

bool DenseRules(Database &db, bool on)
{
    QStringList refs;
    for (int k = 1; k <= kDenseDistinct; ++k)
        refs << QString::number(GeneratedItemRef(DenseItemOfLine(k)));
    const QString in = refs.join(QLatin1Char(','));
    bool ok = db.Exec(QStringLiteral("DELETE FROM BV_PROMOTION WHERE DESCRIPTION_ = :D"),
                      {{QStringLiteral("D"), kDenseMark}});
    if (!on) {
        for (int k = 1; k <= kDenseDistinct; ++k) {
            const int n = DenseItemOfLine(k);
            ok = db.Exec(QStringLiteral("UPDATE BV_ITEMS SET RYNCODE = :R, PRODUCERCODE = :P WHERE "
                                        "ITEMREF = :I"),
                         {{QStringLiteral("R"), GeneratedItemCode(n, GeneratedCode::Shelf)},
                          {QStringLiteral("P"), GeneratedItemCode(n, GeneratedCode::Producer)},
                          {QStringLiteral("I"), GeneratedItemRef(n)}}) &&
                 ok;
        }
        PromosyonKurallariDegisti();
        return ok;
    }
    ok = db.Exec(QStringLiteral("UPDATE BV_ITEMS SET RYNCODE = :R, PRODUCERCODE = :P WHERE ITEMREF "
                                "IN (") +
                     in + QLatin1Char(')'),
                 {{QStringLiteral("R"), kDenseShelf}, {QStringLiteral("P"), kDenseProducer}}) &&
         ok;
    QString error;
    const QDateTime now = SunucuZamaniGetir(db, error);
    const auto rule = [&](SqlParams p) {
        p.insert(QStringLiteral("TYPE_"), 1);
        p.insert(QStringLiteral("DISCTYPE"), 1);
        p.insert(QStringLiteral("CUSTGRPCODE"), QStringLiteral(""));
        p.insert(QStringLiteral("BEGDATE"), now.addDays(-1));
        p.insert(QStringLiteral("ENDDATE"), now.addDays(1));
        p.insert(QStringLiteral("DESCRIPTION_"), kDenseMark);
        QStringList columns, places;
        for (auto it = p.begin(); it != p.end(); ++it) {
            columns << it.key();
            places << QLatin1Char(':') + it.key();
        }
        return db.Exec(QStringLiteral("INSERT INTO BV_PROMOTION (") +
                           columns.join(QLatin1Char(',')) + QStringLiteral(") VALUES (") +
                           places.join(QLatin1Char(',')) + QLatin1Char(')'),
                       p);
    };
    // The band holds for the first two units only, so that the later entries
    // reach the whole-receipt kinds.
    ok = rule({{QStringLiteral("LINETYPE"), 8},
               {QStringLiteral("GROUPTYPE"), 8},
               {QStringLiteral("GROUPVALUE"), kDenseProducer},
               {QStringLiteral("FIRSTAMOUNT"), 1.0},
               {QStringLiteral("LASTAMOUNT"), 2.0},
               {QStringLiteral("DISCRATE"), 5.0}}) &&
         rule({{QStringLiteral("LINETYPE"), 6},
               {QStringLiteral("GROUPTYPE"), 1},
               {QStringLiteral("GROUPVALUE"), kDenseShelf},
               {QStringLiteral("TAKENITEMAMOUNT"), 3.0},
               {QStringLiteral("GIVEITEMAMOUNT"), 1.0},
               {QStringLiteral("PUANCALCTYPE"), 1},
               {QStringLiteral("DISCRATE"), 50.0}}) &&
         rule({{QStringLiteral("LINETYPE"), 121},
               {QStringLiteral("GROUPTYPE"), 1},
               {QStringLiteral("GROUPVALUE"), kDenseShelf},
               {QStringLiteral("FREEGROUPTYPE"), 8},
               {QStringLiteral("FREEGROUPVALUE"), kDenseProducer},
               {QStringLiteral("TAKENITEMAMOUNT"), 3.0},
               {QStringLiteral("GIVEITEMAMOUNT"), 1.0},
               {QStringLiteral("DISCRATE"), 10.0}}) &&
         ok;
    PromosyonKurallariDegisti();
    return ok;
}

// The discount lines of the receipt as (item line, rate) pairs.
QSet<QPair<int, double>> DiscountLines(MemTable &t)
{
    QSet<QPair<int, double>> lines;
    const int type = t.FieldIndex(QStringLiteral("LINETYPE"));
    const int related = t.FieldIndex(QStringLiteral("RELATEDLINENR"));
    const int rate = t.FieldIndex(QStringLiteral("RATE"));
    for (int row = 0; row < t.RecordCount(); ++row) {
        const int lt = t.ValueAt(row, type).toInt();
        if (lt == stSatirIndirimi || lt == stPromosyonSatirIndirimi)
            lines.insert({t.ValueAt(row, related).toInt(), t.ValueAt(row, rate).toDouble()});
    }
    return lines;
}

// BM-2 times the entries at line 200; BM-3 the cancel of line 100 afterwards.
void DenseReceipt(benchmark::State &state, bool cancel)
{
    BenchStore *store = SharedBenchStore(int(state.range(0)), 10, kLarge);
    if (SkipWithoutStore(state, store))
        return;
    Database &db = *store->db;
    StartSession(&db);
    if (!DenseRules(db, true)) {
        state.SkipWithError("dense rules not written");
        return;
    }
    std::vector<double> micros;
    int statements = 0, commits = 0, discounts = 0, changed = 0;
    for (auto _ : state) {
        TSatisBelgesi belge;
        belge.LokalBaglantiyiAyarla(&db);
        TFisGunlugu gunluk(belge);
        belge.dxMemSatis.BeforePost = [&gunluk](MemTable &t) {
            return gunluk.dxMemSatisBeforePost(t);
        };
        TSatirEklemeEkrani ekran;
        ekran.TeraziTanimlari = TeraziTanimlariniYukle(&db);
        int line = 0;
        int line100 = 0;
        double timed = 0;
        ekran.SatiraPromosyonUygula = [&](TGirisTipi giris) {
            if (cancel || line != kLines) {
                SatiraPromosyonUygula(belge, giris);
                return;
            }
            const QSet<QPair<int, double>> before = DiscountLines(belge.dxMemSatis);
            const int s0 = db.StatementCount(), c0 = db.CommitCount();
            timed = Seconds([&] {
                SatiraPromosyonUygula(belge, giris);
                belge.GenelToplamHesapla();
            });
            statements = db.StatementCount() - s0;
            commits = db.CommitCount() - c0;
            const QSet<QPair<int, double>> after = DiscountLines(belge.dxMemSatis);
            discounts = after.size();
            changed = int((after - before).size() + (before - after).size());
        };
        for (line = 1; line <= kLines; ++line) {
            if (!MalzemeSatiraEkle(belge, ekran, GeneratedBarcode(DenseItemOfLine(line)), 0, 13,
                                   1)) {
                state.SkipWithError("line refused");
                return;
            }
            if (line == 100)
                line100 = belge.dxMemSatis.RecId();
        }
        if (cancel) {
            // The cancel as the sale screen leaves it: the line's quantity 0 and
            // a cancel line current.
            MemTable &t = belge.dxMemSatis;
            t.GotoRecId(line100);
            const QVariant item = t.FieldByName(QStringLiteral("ITEMREF")).Value();
            t.Edit();
            t.FieldByName(QStringLiteral("NETAMOUNT")).SetValue(0.0);
            t.Post();
            t.Append();
            t.FieldByName(QStringLiteral("LINETYPE")).SetValue(int(stIptal));
            t.FieldByName(QStringLiteral("ITEMREF")).SetValue(item);
            t.FieldByName(QStringLiteral("NETAMOUNT")).SetValue(0.0);
            t.Post();
            const QSet<QPair<int, double>> before = DiscountLines(t);
            const int s0 = db.StatementCount(), c0 = db.CommitCount();
            timed = Seconds([&] {
                SatiraPromosyonUygula(belge, gtIptal);
                belge.GenelToplamHesapla();
            });
            statements = db.StatementCount() - s0;
            commits = db.CommitCount() - c0;
            const QSet<QPair<int, double>> after = DiscountLines(t);
            discounts = after.size();
            changed = int((after - before).size() + (before - after).size());
        }
        micros.push_back(timed * 1e6);
        state.SetIterationTime(timed);
        GeciciBelgeyiSil(BekleyenFisReferansiGetir(&db), &db);
    }
    state.counters[cancel ? "cancel_us" : "line200_us"] = Median(micros);
    state.counters["p95_us"] = Worst(micros);
    state.counters["stmts_per_entry"] = statements;
    state.counters["commits_per_entry"] = commits;
    state.counters["discount_lines"] = discounts;
    state.counters["discount_lines_changed"] = changed;
    DenseRules(db, false);
    SetLocalConnection(nullptr);
}

void BM2_DenseReceipt(benchmark::State &state)
{
    DenseReceipt(state, false);
}
void BM3_CancelLine100(benchmark::State &state)
{
    DenseReceipt(state, true);
}
BENCHMARK(BM2_DenseReceipt)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM3_CancelLine100)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return RunBenchmarks(argc, argv);
}
