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
// BM-5: the 1,000 cheapest-item and 1,000 cross rules of the large store over
// a receipt whose lines all fall in their groups, the entry at line 200.
// ScanToLineFullStore: the whole scenario, 100,000 items and 5,000 rules of
// every kind, items never scanned before, against the floor of bench_lineadd;
// on PostgreSQL also the round trips of a scan, counted on the socket (the
// median and the most one took).
#include "BenchStore.h"
#include "RoundTrips.h"

#include <algorithm>
#include <set>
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

// A receipt whose lines go to the journal as at the till, with the scale
// definitions read; with `promotions` the line promotions run at every entry.
struct JournalReceipt
{
    // Wires the three members together and installs the hooks. With `promotions` false the entry
    // hook is left unset, so that a benchmark can install its own timed version of the same engine
    // call.
    explicit JournalReceipt(Database &db, bool promotions = true)
        : gunluk(belge)
    {
        belge.LokalBaglantiyiAyarla(&db);
        // Runs when a row of the memory table is posted and hands it to the journal; its result
        // goes back to the table as the hook's answer.
        belge.dxMemSatis.BeforePost = [this](MemTable &t) {
            return gunluk.dxMemSatisBeforePost(t);
        };
        ekran.TeraziTanimlari = TeraziTanimlariniYukle(&db);
        if (promotions)
            ekran.SatiraPromosyonUygula = [this](TGirisTipi giris) {
                SatiraPromosyonUygula(belge, giris);
            };
    }
    // The hooks set in the constructor capture `this`. A copy would carry hooks that still point
    // at the receipt it was copied from, so copying is forbidden.
    JournalReceipt(const JournalReceipt &) = delete;
    JournalReceipt &operator=(const JournalReceipt &) = delete;

    // The order of these members matters: `gunluk` is built from `belge`, so `belge` has to be
    // declared first. It is then also destroyed after the journal that refers to it.
    TSatisBelgesi belge;
    TFisGunlugu gunluk;
    TSatirEklemeEkrani ekran;
};

constexpr int kLines = 200;
constexpr int kDistinct = 120;
// The four marks pair by index with the arrays in Figures and with the counter names in
// LinePromotions. Another mark means changing the array sizes and the loops that run to 4.
constexpr int kMarks[] = {1, 50, 100, 200};

const BenchStoreKind kLarge{.demo = true, .promotions = 1};
const BenchStoreKind kSparse{.demo = true, .promotions = 2};

// Starts from default session values, so that nothing set by an earlier benchmark carries over.
// The local connection is set ahead of YetkileriYukle, which is given no connection of its own.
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

// The samples of one benchmark run: a time per iteration at each mark, the statements at that mark
// in the latest iteration, and the largest counts seen at any entry, marked or not.
struct Figures
{
    std::vector<double> micros[4];
    int statements[4] = {};
    int maxStatements = 0;
    int maxCommits = 0;
};

// Takes the vector by value because sorting reorders it. With an even count it returns the upper
// of the two middle values, for example the third of four; an empty vector gives 0.
double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The largest sample, or 0 when there is none. The p95 counters take this value: of five samples,
// one per iteration, the nearest-rank 95th percentile is the fifth, which is the maximum.
double Worst(const std::vector<double> &v)
{
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

double g_largeLine200 = 0;

// Rings up the receipt once per iteration with a hook that measures the engine from inside the
// item entry. The barcode lookup and the posting of the item line therefore stay outside the
// figures.
void LinePromotions(benchmark::State &state, const BenchStoreKind &kind, bool sparse)
{
    // The two kinds take different slot numbers, 10 and 11, so that the large and the sparse store
    // are kept apart. Other benchmarks here ask for slot 10 with the same kind and share the large
    // one.
    BenchStore *store = SharedBenchStore(int(state.range(0)), sparse ? 11 : 10, kind);
    if (SkipWithoutStore(state, store))
        return;
    Database &db = *store->db;
    StartSession(&db);
    Figures f;
    for (auto _ : state) {
        JournalReceipt receipt(db, false);
        TSatisBelgesi &belge = receipt.belge;
        TSatirEklemeEkrani &ekran = receipt.ekran;
        // Declared before the hook, which captures it by reference and reads the current line
        // number from it while the loop below advances it.
        int line = 0;
        double timed = 0;
        ekran.SatiraPromosyonUygula = [&](TGirisTipi giris) {
            // The connection's counters keep running, so the cost of an entry is the difference
            // between their values before and after it.
            const int statements = db.StatementCount();
            const int commits = db.CommitCount();
            // The totals are part of the timed work, since an entry is finished only when the
            // receipt's total is right again.
            const double s = Seconds([&] {
                SatiraPromosyonUygula(belge, giris);
                belge.GenelToplamHesapla();
            });
            const int made = db.StatementCount() - statements;
            f.maxStatements = std::max(f.maxStatements, made);
            f.maxCommits = std::max(f.maxCommits, db.CommitCount() - commits);
            // The maxima above cover every entry, while times are kept at the four marks only.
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
        // Removes the pending receipt from the journal before the next iteration begins a new one.
        // The benchmark uses manual time, so this cleanup does not enter the result.
        GeciciBelgeyiSil(BekleyenFisReferansiGetir(&db), &db);
    }
    static const char *const names[] = {"line1_us", "line50_us", "line100_us", "line200_us"};
    static const char *const stmts[] = {"line1_stmts", "line50_stmts", "line100_stmts",
                                        "line200_stmts"};
    for (int m = 0; m < 4; ++m) {
        state.counters[names[m]] = Median(f.micros[m]);
        // The statement count is that of the last iteration, whereas the time next to it is a
        // median over the iterations.
        state.counters[stmts[m]] = f.statements[m];
    }
    state.counters["line200_p95_us"] = Worst(f.micros[3]);
    state.counters["max_stmts_per_entry"] = f.maxStatements;
    state.counters["max_commits_per_entry"] = f.maxCommits;
    const double line200 = Median(f.micros[3]);
    // The absolute goal of 200 microseconds applies to the large store. The sparse store is judged
    // by its ratio to the large one instead.
    if (!sparse)
        Goal(state, "line200_us", line200, 200);
    if (!sparse && state.range(0) == 0)
        g_largeLine200 = line200;
    // The time may be at most 1.2 times that of the large store. For example, 120 against 100
    // microseconds gives a ratio of 1.2.
    if (sparse && state.range(0) == 0 && g_largeLine200 > 0)
        Goal(state, "vs_large", line200 / g_largeLine200, 1.2);
    // The store outlives this function, but the local connection is cleared so that the next
    // benchmark has to set its own through StartSession.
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
// The argument is the engine number handed to SharedBenchStore. Manual time makes the library use
// what SetIterationTime reports, which leaves building and deleting the receipt out of the result.
BENCHMARK(BM1_LargeStore)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMicrosecond);
// Has to stay registered after BM1_LargeStore: benchmarks run in the order of registration, and
// this one reads the median that the large store leaves behind.
BENCHMARK(BM4_SparseStore)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMicrosecond);

// One floor sample for line `n`. The row goes in under receipt reference -1, which keeps it apart
// from the measured receipt and lets one DELETE clear the floor rows at the end.
void Floor(Database &db, int n)
{
    Query q(db);
    q.OpenSql(QStringLiteral("SELECT B.ITEMREF, B.UNITCODE, B.CONVFACT1, B.CONVFACT2, I.ITEMNAME, "
                             "I.SELLPRICE1 FROM BV_BARCODE B XXNOLOCKXX JOIN BV_ITEMS I XXNOLOCKXX "
                             "ON I.ITEMREF = B.ITEMREF WHERE B.BARCODE = :B"),
              {{QStringLiteral("B"), GeneratedBarcode(ItemOfLine(n))}});
    // Uses the row count, so that the compiler cannot treat the result of the select as unneeded.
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
        JournalReceipt receipt(db);
        TSatisBelgesi &belge = receipt.belge;
        TSatirEklemeEkrani &ekran = receipt.ekran;
        double timed = 0;
        // All 200 entries run under the clock, but the first 190 only build up the receipt and
        // their times are dropped.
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
                // The floor is timed directly after the entry it is compared with, so that a slow
                // phase of the machine or the database falls on both sides of the ratio. Its time
                // is not added to `timed`.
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

// The whole scenario: the sales screen's store (100,000 items, 150,000
// barcodes) with 5,000 line rules of every kind, and a receipt of items never
// scanned before, so that no item's codes are cached: lines 6-15 and 191-200
// timed against the floor of bench_lineadd, in turns with it.
constexpr int kFullItems = 100000;
constexpr int kFullBarcodes = 150000;
const BenchStoreKind kFullStore{
    .demo = true, .generatedItems = kFullItems, .generatedBarcodes = kFullBarcodes};

// 5,000 rules in force: 1,000 quantity bands, 300 shelf discounts, 800 code
// bands, 600 free-item rules (100 by shelf, 50 giving an item group), 1,000
// cheapest-item rules in 600 groups, 1,000 cross rules and the 300 members of
// the item groups; every tenth for a customer group. The rule zone's items
// get their special codes.
bool FillFullStoreRules(Database &db, QString &error)
{
    // Both the special codes and the rules are written in this one transaction. Each failing path
    // returns before Commit.
    Transaction tx(db);
    QString e;
    // The validity dates of the rules are derived from the server's clock rather than the local
    // one. An invalid time means the query failed, with the reason in `e`.
    const QDateTime now = SunucuZamaniGetir(db, e);
    if (!now.isValid()) {
        error = e;
        return false;
    }
    BatchInsert specodes(db, QStringLiteral("BV_ITMSPECODES"),
                         {QStringLiteral("ITEMREF"), QStringLiteral("VARIANTREF"),
                          QStringLiteral("CODE"), QStringLiteral("CODE2"), QStringLiteral("CODE3"),
                          QStringLiteral("CODE4"), QStringLiteral("CODE5"),
                          QStringLiteral("CREATEDDATE"), QStringLiteral("MODIFIEDDATE")});
    for (int n = 1; n <= kGeneratedRuleZone; ++n) {
        if (!specodes.Add({GeneratedItemRef(n), 0, GeneratedItemCode(n, GeneratedCode::Special1),
                           GeneratedItemCode(n, GeneratedCode::Special2),
                           GeneratedItemCode(n, GeneratedCode::Special3),
                           GeneratedItemCode(n, GeneratedCode::Special4),
                           GeneratedItemCode(n, GeneratedCode::Special5), now, now})) {
            error = specodes.LastError();
            return false;
        }
    }
    // The values in `add` below are listed in exactly this order, 25 in each. A column added or
    // moved here has to be added or moved there too.
    const QStringList columns{QStringLiteral("TYPE_"),           QStringLiteral("LINETYPE"),
                              QStringLiteral("ITEMREF"),         QStringLiteral("GIVEITEMREF"),
                              QStringLiteral("UNITCODE"),        QStringLiteral("RYNCODE"),
                              QStringLiteral("GROUPTYPE"),       QStringLiteral("GROUPVALUE"),
                              QStringLiteral("FREEGROUPTYPE"),   QStringLiteral("FREEGROUPVALUE"),
                              QStringLiteral("FIRSTAMOUNT"),     QStringLiteral("LASTAMOUNT"),
                              QStringLiteral("TAKENITEMAMOUNT"), QStringLiteral("GIVEITEMAMOUNT"),
                              QStringLiteral("DISCRATE"),        QStringLiteral("DISCPRICE"),
                              QStringLiteral("SELLPRICE"),       QStringLiteral("PUANCALCTYPE"),
                              QStringLiteral("DISCTYPE"),        QStringLiteral("CUSTGRPCODE"),
                              QStringLiteral("DESCRIPTION_"),    QStringLiteral("BEGDATE"),
                              QStringLiteral("ENDDATE"),         QStringLiteral("CREATEDDATE"),
                              QStringLiteral("MODIFIEDDATE")};
    BatchInsert rows(db, QStringLiteral("BV_PROMOTION"), columns);
    // One rule before it is written. The loops set just the fields their kind uses; the rest stay
    // invalid QVariants and are passed on as such.
    struct Rule
    {
        int lineType = 0;
        QVariant itemRef, giveItemRef, unitCode, shelf, groupType, groupValue, freeGroupType,
            freeGroupValue, firstAmount, lastAmount, taken, given, rate, price, sellPrice, calcType;
    };
    int n = 0;
    // Writes one rule and supplies the columns common to all kinds. The counter runs across the
    // loops, so the tenth, twentieth and so on of the 5,000 go to a customer group whatever their
    // kind.
    const auto add = [&](const Rule &r) {
        ++n;
        // For the rules with a customer group the number cycles through 1 to 10: rule 10 gives
        // group 2, rule 90 gives group 10 and rule 100 gives group 1.
        const bool group = n % 10 == 0;
        return rows.Add({1,
                         r.lineType,
                         r.itemRef,
                         r.giveItemRef,
                         r.unitCode,
                         r.shelf,
                         r.groupType,
                         r.groupValue,
                         r.freeGroupType,
                         r.freeGroupValue,
                         r.firstAmount,
                         r.lastAmount,
                         r.taken,
                         r.given,
                         r.rate,
                         r.price,
                         r.sellPrice,
                         r.calcType,
                         group ? 0 : 1,
                         group ? GeneratedCustomerGroup(n / 10 % 10 + 1) : QStringLiteral(""),
                         QStringLiteral("Tam %1").arg(n),
                         now.addDays(-1),
                         now.addDays(60),
                         now,
                         now});
    };
    const auto code = [](GeneratedCode c, int v) { return GeneratedItemCode(v, c); };
    bool ok = true;
    // One quantity band for each of the items 1 to 1000. Odd items start at 2 units with 50
    // percent, even ones at 1 unit with 10 percent. Item 5 is odd, divisible by 5 and leaves 1
    // when divided by 4, so it has the unit ADET and calculation type 1 as well.
    for (int i = 1; i <= 1000 && ok; ++i) {
        Rule r;
        r.lineType = 2;
        r.itemRef = GeneratedItemRef(i);
        if (i % 5 == 0)
            r.unitCode = QStringLiteral("ADET");
        r.firstAmount = i % 2 ? 2.0 : 1.0;
        r.lastAmount = 1.0;
        r.rate = i % 2 ? 50.0 : 10.0;
        r.calcType = i % 4 == 1 ? 1 : 0;
        ok = add(r);
    }
    // Each shelf code from 0 to 299 gets one rule. Shelves 0, 3, 6 and so on carry a price of 1.0,
    // the others a rate of 5 percent; no rule sets both.
    for (int i = 0; i < 300 && ok; ++i) {
        Rule r;
        r.lineType = 4;
        r.shelf = code(GeneratedCode::Shelf, i);
        if (i % 3 == 0)
            r.price = 1.0;
        else
            r.rate = 5.0;
        ok = add(r);
    }
    // Pairs the number stored in GROUPTYPE with the kind of code the rule's value is generated
    // from. The array after it gives, by the same index, how many codes of that kind get rules.
    const std::pair<int, GeneratedCode> bands[] = {{8, GeneratedCode::Producer},
                                                   {9, GeneratedCode::Group},
                                                   {10, GeneratedCode::Supplier},
                                                   {3, GeneratedCode::Special1}};
    const int values[] = {150, 100, 50, 100};
    for (int b = 0; b < 4; ++b) {
        for (int v = 0; v < values[b] && ok; ++v) {
            // Two bands per code that do not overlap: exactly 2 units at 3 percent, and 3 to 1000
            // units at 6 percent. The 150 + 100 + 50 + 100 codes with two bands each make the 800
            // rules.
            for (int band = 0; band < 2 && ok; ++band) {
                Rule r;
                r.lineType = 8;
                r.groupType = bands[b].first;
                r.groupValue = code(bands[b].second, v);
                r.firstAmount = band ? 3.0 : 2.0;
                r.lastAmount = band ? 1000.0 : 2.0;
                r.rate = band ? 6.0 : 3.0;
                ok = add(r);
            }
        }
    }
    // The first 500 rules name items 1001 to 1500, right after the items with quantity bands, and
    // the last 100 name shelves 0 to 99.
    for (int i = 0; i < 600 && ok; ++i) {
        Rule r;
        r.lineType = 3;
        if (i < 500) {
            r.groupType = 0;
            r.itemRef = GeneratedItemRef(1001 + i);
        } else {
            r.groupType = 1;
            r.shelf = code(GeneratedCode::Shelf, i - 500);
        }
        // Every tenth rule gives an item group instead of a single item. i = 5 names group 1 and i
        // = 595 group 60, which are the groups the last loop fills with members.
        if (i % 10 == 5) {
            r.freeGroupType = 12;
            r.freeGroupValue = QString::number(1 + i / 10);
        } else {
            r.freeGroupType = 11;
            r.giveItemRef = GeneratedItemRef(2001 + i * 11);
        }
        r.taken = 3.0;
        r.given = 1.0;
        r.sellPrice = 0.01;
        ok = add(r);
    }
    for (int i = 0; i < 1000 && ok; ++i) {
        // Maps 1,000 rules onto 600 groups, so groups 0 to 399 have two rules each: i = 0 and i =
        // 600 both give g = 0.
        const int g = i % 600;
        Rule r;
        r.lineType = 6;
        // The types run from 1 to 7; type 1 takes a shelf code, the others a group code. g = 7
        // gives type 1 with shelf 7, g = 8 gives type 2 with group 8. Within the 600 values of g
        // no pair of type and code repeats.
        r.groupType = 1 + g % 7;
        r.groupValue = r.groupType.toInt() == 1 ? code(GeneratedCode::Shelf, g % 300)
                                                : code(GeneratedCode::Group, g % 100);
        r.taken = 3.0;
        r.given = 1.0;
        r.rate = 100.0;
        ok = add(r);
    }
    // The pair of producer and group repeats after 300 rules, the least common multiple of 150 and
    // 100. i = 0 and i = 300 therefore name the same pair, and several rules compete for it.
    for (int i = 0; i < 1000 && ok; ++i) {
        Rule r;
        r.lineType = 121;
        r.groupType = 8;
        r.groupValue = code(GeneratedCode::Producer, i % 150);
        r.freeGroupType = 9;
        r.freeGroupValue = code(GeneratedCode::Group, i % 100);
        r.taken = 2.0;
        r.given = 1.0;
        r.rate = 20.0;
        ok = add(r);
    }
    // Deals 300 items out to groups 1 to 60 in turn, which gives each group five members. Group 1
    // gets the items of i = 0, 60, 120, 180 and 240.
    for (int i = 0; i < 300 && ok; ++i) {
        Rule r;
        r.lineType = 103;
        r.groupValue = QString::number(1 + i % 60);
        r.itemRef = GeneratedItemRef(3001 + i * 13);
        ok = add(r);
    }
    // Commit is not tried once a row has failed. The error text comes from the batch when a row
    // was refused and from the connection when the commit was.
    if (!ok || !tx.Commit()) {
        error = ok ? db.LastError() : rows.LastError();
        return false;
    }
    // Both calls come after the commit, when the new rows are in place: first the statistics, then
    // the notice that the promotion rules have changed, since rules read earlier would lack these.
    AnalyzeFill(db);
    PromosyonKurallariDegisti();
    return true;
}

// Fills the shared store with its rules once per engine and process. An engine is noted as filled
// only after success, so a failed fill is tried again at the next call; a null result means there
// is no usable store.
BenchStore *FullStore(int engine)
{
    static std::set<int> filled;
    BenchStore *store = SharedBenchStore(engine, 20, kFullStore);
    if (store && !filled.count(engine)) {
        QString error;
        if (!FillFullStoreRules(*store->db, error)) {
            qWarning("full store: %s", qPrintable(error));
            return nullptr;
        }
        filled.insert(engine);
    }
    return store;
}

// Three in ten scans an item of the rule zone, the others any other item;
// consecutive scans never repeat an item within a run.
int FullStoreItem(int scan)
{
    // scan / 10 * 3 + scan % 10 numbers the rule-zone scans without gaps: scans 0, 1, 2, 10, 11,
    // 12 give 0 to 5. Multiplying by the prime 7919 before the remainder spreads neighbouring
    // scans over the range, while distinct numbers stay distinct until the range is used up. The
    // products fit an int for the roughly thousand scans made here.
    return scan % 10 < 3 ? 1 + (scan / 10 * 3 + scan % 10) * 7919 % kGeneratedRuleZone
                         : kGeneratedRuleZone + 1 + scan * 7919 % (kFullItems - kGeneratedRuleZone);
}

// The barcode's select and the journal insert, both on the engine's own
// client library, as the floor of bench_lineadd.
bool FullStoreFloor(RowReplay &journalLine, int item)
{
    // True only when the select ran and the insert returned something other than 0; a failed
    // select skips the insert. The replayed row gets receipt reference -1, like the rows of Floor.
    return journalLine.Engine().Run(
               QStringLiteral("SELECT B.ITEMREF, B.UNITCODE, B.CONVFACT1, B.CONVFACT2, I.ITEMNAME, "
                              "I.SELLPRICE1 FROM BV_BARCODE B XXNOLOCKXX JOIN BV_ITEMS I "
                              "XXNOLOCKXX ON I.ITEMREF = B.ITEMREF WHERE B.BARCODE = ?"),
               {GeneratedBarcode(item)}) &&
           journalLine.Insert(QStringLiteral("STFICHEREF"), -1) != 0;
}

// The round trips of a scan of a new item on PostgreSQL, counted on the
// socket of a second connection: the median over scans 11 to 30 of a receipt,
// after the rules and the first lines have been read, and in `worst` the most
// any of them took (a scan whose promotions change the receipt). -1 on SQLite.
double ScanRoundTrips(const Database &store, int &scanned, double &worst)
{
    // Set before anything can return, so that the caller finds -1 here whenever no count was made.
    worst = -1;
    const auto counted = CountedConnection::To(store);
    if (!counted)
        return -1;
    Database &db = *counted->db;
    // The entry has to run on the counted connection, otherwise its traffic would pass by the
    // counter.
    SetLocalConnection(&db);
    std::vector<double> turns;
    {
        JournalReceipt receipt(db);
        TSatisBelgesi &belge = receipt.belge;
        TSatirEklemeEkrani &ekran = receipt.ekran;
        for (int line = 1; line <= 30; ++line) {
            // Goes on with the caller's numbering, so that these items too have not been scanned
            // before in this run.
            const int item = FullStoreItem(++scanned);
            bool added = false;
            const long n = counted->Count(
                [&] { added = MalzemeSatiraEkle(belge, ekran, GeneratedBarcode(item), 0, 13, 1); });
            if (!added)
                return -1;
            // The first ten scans are left out because they also pay for reading the rules. Scans
            // 11 to 30 leave 20 samples.
            if (line > 10)
                turns.push_back(double(n));
        }
        GeciciBelgeyiSil(BekleyenFisReferansiGetir(&db), &db);
    }
    SetLocalConnection(nullptr);
    worst = Worst(turns);
    return Median(turns);
}

void ScanToLineFullStore(benchmark::State &state)
{
    BenchStore *store = FullStore(int(state.range(0)));
    if (SkipWithoutStore(state, store))
        return;
    Database &db = *store->db;
    StartSession(&db);
    FloorRatio line10, line200;
    RowReplay journalLine(db, QStringLiteral("BV_TMPSTLINE"));
    // Counts scans over all iterations instead of restarting with each receipt. Restarting would
    // scan items again whose codes are already cached.
    int scanned = 0;
    std::vector<double> statements;
    for (auto _ : state) {
        JournalReceipt receipt(db);
        TSatisBelgesi &belge = receipt.belge;
        TSatirEklemeEkrani &ekran = receipt.ekran;
        double timed = 0;
        for (int line = 1; line <= kLines; ++line) {
            FloorRatio *window = line >= 6 && line <= 15      ? &line10
                                 : line >= 191 && line <= 200 ? &line200
                                                              : nullptr;
            const int item = FullStoreItem(++scanned);
            bool added = false;
            const int s0 = db.StatementCount();
            const double s = Seconds(
                [&] { added = MalzemeSatiraEkle(belge, ekran, GeneratedBarcode(item), 0, 13, 1); });
            if (!added) {
                state.SkipWithError("line refused");
                return;
            }
            if (!window)
                continue;
            // Taken before the capture below, so that the statements which read the journal row
            // back are not charged to the scan.
            statements.push_back(db.StatementCount() - s0);
            // Reads back the newest journal row, which the floor then inserts again, so that both
            // sides write the same data. Rows with reference -1 are the floor's own and are passed
            // over. The floor replays a single insert, hence the demand for exactly one row.
            if (!journalLine.Capture(QStringLiteral("LOGICALREF = (SELECT MAX(LOGICALREF) "
                                                    "FROM BV_TMPSTLINE WHERE STFICHEREF <> -1)")) ||
                journalLine.Rows() != 1) {
                state.SkipWithError("the journal line could not be read back");
                return;
            }
            bool floored = false;
            window->Headline(s);
            window->Floor(Seconds([&] { floored = FullStoreFloor(journalLine, item); }));
            if (!floored) {
                state.SkipWithError("the floor's insert failed");
                return;
            }
            timed += s;
        }
        // Two windows of ten lines each were timed, so the mean is over 20 scans.
        state.SetIterationTime(timed / 20);
        GeciciBelgeyiSil(BekleyenFisReferansiGetir(&db), &db);
    }
    db.Exec(QStringLiteral("DELETE FROM BV_TMPSTLINE WHERE STFICHEREF = -1"));
    line200.Report(state);
    // Reads the ratio back from the counters, so it has to follow the Report call that puts it
    // there.
    Goal(state, "ratio", state.counters["ratio"], 2);
    state.counters["line10_us"] = line10.HeadlineMicros();
    state.counters["line200_us"] = line200.HeadlineMicros();
    Goal(state, "growth",
         line10.HeadlineMicros() > 0 ? line200.HeadlineMicros() / line10.HeadlineMicros() : 0, 1.2);
    Goal(state, "line10_ratio",
         line10.FloorMicros() > 0 ? line10.HeadlineMicros() / line10.FloorMicros() : 0, 2);
    state.counters["stmts_per_scan"] = Median(statements);
    state.counters["max_stmts_per_scan"] = Worst(statements);
    // The round trips are counted after the timing and on another connection, which ScanRoundTrips
    // makes the local one for itself.
    SetLocalConnection(nullptr);
    double worstRt = -1;
    const double rt = ScanRoundTrips(db, scanned, worstRt);
    // A negative figure means nothing was counted, as on SQLite, and the two goals are then not
    // reported.
    if (rt >= 0) {
        Goal(state, "scan_rt", rt, 2);
        Goal(state, "max_scan_rt", worstRt, 2);
    }
}
BENCHMARK(ScanToLineFullStore)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMicrosecond);

// The 1,000 cheapest-item rules in 600 groups and the 1,000 cross rules of the
// large store over a receipt whose 199 lines all fall in their groups: the
// engine's entry at line 200, an item no earlier kind gives anything.
QSet<QPair<int, double>> DiscountLines(MemTable &t);

void BM5_CheapestAndCrossRules(benchmark::State &state)
{
    BenchStore *store = SharedBenchStore(int(state.range(0)), 10, kLarge);
    if (SkipWithoutStore(state, store))
        return;
    Database &db = *store->db;
    StartSession(&db);
    std::vector<double> micros;
    int discounts = 0;
    for (auto _ : state) {
        JournalReceipt receipt(db, false);
        TSatisBelgesi &belge = receipt.belge;
        TSatirEklemeEkrani &ekran = receipt.ekran;
        int line = 0;
        ekran.SatiraPromosyonUygula = [&](TGirisTipi giris) {
            if (line != kLines) {
                SatiraPromosyonUygula(belge, giris);
                return;
            }
            micros.push_back(Seconds([&] {
                                 SatiraPromosyonUygula(belge, giris);
                                 belge.GenelToplamHesapla();
                             }) *
                             1e6);
            state.SetIterationTime(micros.back() / 1e6);
            // Counted after the clock has stopped. The number shows that the rules took effect,
            // since a fast entry that gave no discount would mean little.
            discounts = int(DiscountLines(belge.dxMemSatis).size());
        };
        for (line = 1; line <= kLines; ++line) {
            // Past the band and free-item items; every shelf, group and producer of the zone.
            const int item = line < kLines ? 1501 + (line * 43) % 8500 : ItemOfLine(kLines);
            if (!MalzemeSatiraEkle(belge, ekran, GeneratedBarcode(item), 0, 13, 1)) {
                state.SkipWithError("line refused");
                return;
            }
        }
        GeciciBelgeyiSil(BekleyenFisReferansiGetir(&db), &db);
    }
    // The goal is in microseconds, so it allows 100 milliseconds for the entry.
    Goal(state, "line200_us", Median(micros), 100000);
    state.counters["p95_us"] = Worst(micros);
    state.counters["discount_lines"] = discounts;
    SetLocalConnection(nullptr);
}

// The dense receipt: 60 distinct items of the no-rule zone, made one shelf and
// one producer for the run, and the three rules that name them.
constexpr int kDenseDistinct = 60;
const QString kDenseShelf = QStringLiteral("BM2SHELF");
const QString kDenseProducer = QStringLiteral("BM2PRODUCER");
// Written to the description of each dense rule. The cleanup finds the rules by this text and
// leaves the store's generated rules alone.
const QString kDenseMark = QStringLiteral("BM2");

int DenseItemOfLine(int line)
{
    return kGeneratedRuleZone + 10001 + ((line - 1) % kDenseDistinct) * 13;
}

// Puts the dense setup into the store, or with `on` false takes it out again and gives the items
// their generated shelf and producer codes back. Returns false when any of its statements failed.
bool DenseRules(Database &db, bool on)
{
    QStringList refs;
    for (int k = 1; k <= kDenseDistinct; ++k)
        refs << QString::number(GeneratedItemRef(DenseItemOfLine(k)));
    const QString in = refs.join(QLatin1Char(','));
    // Runs in both directions. When switching on it clears rules left by a run that did not
    // finish, which would otherwise be in force twice.
    bool ok = db.Exec(QStringLiteral("DELETE FROM BV_PROMOTION WHERE DESCRIPTION_ = :D"),
                      {{QStringLiteral("D"), kDenseMark}});
    if (!on) {
        // Each item has its own generated codes, so restoring takes one update per item, whereas
        // switching on sets the same two values for all 60 in a single statement.
        for (int k = 1; k <= kDenseDistinct; ++k) {
            const int n = DenseItemOfLine(k);
            // `ok` stands last in the condition on purpose: the update is executed even after an
            // earlier one failed, so that as many items as possible are restored.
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
    // Adds the common columns to the given ones and builds the INSERT from the map's keys. Column
    // names and placeholders come from the same pass and therefore always match.
    const auto rule = [&](SqlParams p) {
        p.insert(QStringLiteral("TYPE_"), 1);
        // Type 1 with an empty customer group is the same combination that FillFullStoreRules
        // writes for rules without a customer group.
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
    // Called even when an insert failed: the statements are not in a shared transaction here, so
    // the item codes and some of the rules may already have changed.
    PromosyonKurallariDegisti();
    return ok;
}

// The discount lines of the receipt as (item line, rate) pairs.
QSet<QPair<int, double>> DiscountLines(MemTable &t)
{
    // A set, so that two states of the receipt can be compared whatever the order of their rows.
    // Two discount lines with the same related line and the same rate count as one.
    QSet<QPair<int, double>> lines;
    // The columns are looked up once by name and then read by index, which spares a name lookup
    // for each row.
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
    // Changes the shared large store, which is why the same function is called with false at the
    // end of the benchmark.
    if (!DenseRules(db, true)) {
        state.SkipWithError("dense rules not written");
        return;
    }
    std::vector<double> micros;
    int statements = 0, commits = 0, discounts = 0, changed = 0;
    for (auto _ : state) {
        JournalReceipt receipt(db, false);
        TSatisBelgesi &belge = receipt.belge;
        TSatirEklemeEkrani &ekran = receipt.ekran;
        int line = 0;
        int line100 = 0;
        double timed = 0;
        ekran.SatiraPromosyonUygula = [&](TGirisTipi giris) {
            if (cancel || line != kLines) {
                SatiraPromosyonUygula(belge, giris);
                return;
            }
            // The discounts are collected before the clock starts and again after it has stopped,
            // so that the scan of the table is not part of the figure.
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
            // Counts the pairs that exist on one side only. A line whose rate goes from 10 to 20
            // counts twice, once for the pair that went and once for the one that came.
            changed = int((after - before).size() + (before - after).size());
        };
        for (line = 1; line <= kLines; ++line) {
            if (!MalzemeSatiraEkle(belge, ekran, GeneratedBarcode(DenseItemOfLine(line)), 0, 13,
                                   1)) {
                state.SkipWithError("line refused");
                return;
            }
            // Remembers the record current after entry 100. The row position would not do, since
            // the engine can add lines to the table and later entries move the current record.
            if (line == 100)
                line100 = belge.dxMemSatis.RecId();
        }
        if (cancel) {
            // The cancel as the sale screen leaves it: the line's quantity 0 and
            // a cancel line current.
            MemTable &t = belge.dxMemSatis;
            // Goes back to the remembered line and takes its item first, because the Append below
            // moves the current record to a new row.
            t.GotoRecId(line100);
            const QVariant item = t.FieldByName(QStringLiteral("ITEMREF")).Value();
            t.Edit();
            t.FieldByName(QStringLiteral("NETAMOUNT")).SetValue(0.0);
            // Posting passes through the BeforePost hook, so the journal gets the changed quantity
            // as well as the cancel line after it.
            t.Post();
            t.Append();
            t.FieldByName(QStringLiteral("LINETYPE")).SetValue(int(stIptal));
            t.FieldByName(QStringLiteral("ITEMREF")).SetValue(item);
            t.FieldByName(QStringLiteral("NETAMOUNT")).SetValue(0.0);
            t.Post();
            // Taken after both posts, so that the comparison shows what the engine changed and not
            // what the cancel itself did.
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
    // These four counts are those of the last iteration, while the times above are taken over all
    // of them.
    state.counters["stmts_per_entry"] = statements;
    state.counters["commits_per_entry"] = commits;
    state.counters["discount_lines"] = discounts;
    state.counters["discount_lines_changed"] = changed;
    // Gives the store its generated state back, since other benchmarks use the same slot. BM5,
    // registered after this one, would otherwise run with the dense rules still in force.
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
// Shares the dense store setup with BM2: each of the two switches it on for itself and off again,
// so either can be run alone.
BENCHMARK(BM3_CancelLine100)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM5_CheapestAndCrossRules)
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
