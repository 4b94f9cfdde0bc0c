// The line promotions on the generated promotion stores (BM-1 on the large
// one, BM-4 on the sparse one): a 200-line receipt of 120 distinct items, about
// 30 % of them named by a quantity, shelf or code-band rule, rung up through
// the item entry. The engine and the totals after each entry are timed, and
// the statements and commits it makes counted, at lines 1, 50, 100 and 200.
// Beside them the scan-to-line figure of the sales screen with the engine on,
// against the same floor as bench_lineadd (barcode select + one committed
// journal insert), timed in turns with it.
#include "BenchStore.h"

#include <algorithm>
#include <vector>

#include "Connections.h"
#include "LineAdd.h"
#include "LinePromotions.h"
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
BENCHMARK(BM1_LargeStore)->Arg(0)->Arg(1)->UseManualTime()->Iterations(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM4_SparseStore)->Arg(0)->Arg(1)->UseManualTime()->Iterations(5)->Unit(benchmark::kMicrosecond);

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
            {{QStringLiteral("L"), n}, {QStringLiteral("I"), n},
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
                added = MalzemeSatiraEkle(belge, ekran, GeneratedBarcode(ItemOfLine(line)), 0, 13, 1);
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
BENCHMARK(ScanToLineWithPromotions)->Arg(0)->Arg(1)->UseManualTime()->Iterations(5)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return RunBenchmarks(argc, argv);
}
