/*
 * Checks the grid that shows a receipt's total, paid amount, remainder and change in several
 * currencies at once. One fixture fills the grid by hand and applies payments to it, with no store
 * behind it; the other fills it from the store's currency list and rates, then computes the
 * totals. Both set the global session's local currency first, because the local row depends on it,
 * and reset the session afterwards. Amounts in a row are in that row's own currency.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <QVariantMap>

#include "DemoStoreFixture.h"
#include "QtPrinters.h"
#include "ScriptedMessages.h"
#include "TestFixtures.h"

#include "DemoStore.h"
#include "Connections.h"
#include "CurrencyGrid.h"
#include "SalesDocument.h"
#include "Session.h"

namespace {

// CURRTYPE values, the key by which the tests find a row in the grid.
constexpr int kTry = 160, kUsd = 1, kEur = 20, kGbp = 17;

struct GridRow
{
    int type;
    double rate, toplam;
};

// What one row should hold after the payments: odenen was paid in this currency, tmpOdenen is the
// worth of payments made in the others. Their sum less the row's total is the change when positive
// and the remainder when negative.
struct Expected
{
    int type;
    double odenen, tmpOdenen, kalan, paraUstu;
};

// currTotal is what stays in the till after change, so 80 with a change of 20 means 100 was handed
// over. Type 0 goes to the row of the session's local currency.
struct Payment
{
    int type; // TRANSCURRTYPE, 0 local
    double currTotal, change, rate;
};

void AddRow(MemTable &t, const QVariantMap &values)
{
    t.Append();
    for (auto it = values.begin(); it != values.end(); ++it)
        t.FieldByName(it.key()).SetValue(it.value());
    t.Post();
}

// Reads the current row, so the caller has to position the table first.
double Field(MemTable &t, const char *name)
{
    return t.FieldByName(QString::fromLatin1(name)).AsFloat();
}

class CurrencyGridPayments : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The session is global; starting from defaults keeps values of earlier tests out.
        Session() = SessionValues();
        Session().YerelParaBirimiTipi = kTry;
    }
    void TearDown() override { Session() = SessionValues(); }

    // A receipt of 80 TRY: 4 USD at 20, and a EUR row without a rate.
    void FillGrid()
    {
        // Nothing is paid yet, so KALAN starts equal to TOPLAM.
        for (const GridRow &r : {GridRow{kTry, 1, 80}, GridRow{kUsd, 20, 4}, GridRow{kEur, 0, 0}})
            AddRow(b.dxMemDovizGrid, {{"CURRTYPE", r.type},
                                      {"CURRRATE", r.rate},
                                      {"TOPLAM", r.toplam},
                                      {"KALAN", r.toplam},
                                      {"ODENEN", 0.0},
                                      {"TMPODENEN", 0.0},
                                      {"PARAUSTU", 0.0}});
    }

    TSatisBelgesi b;
};

} // namespace

// Payments as dxMemOdeme holds them, entered from the last row to the first.
TEST_F(CurrencyGridPayments, PaymentsSpreadOverEveryRow)
{
    struct Case
    {
        const char *name;
        QList<Payment> payments; // in table order
        QList<Expected> rows;
    };
    // Taking the fourth case: 2 USD at 20 puts 40 in the local row's TMPODENEN. Then 40 + 10 = 50
    // TL is paid, which makes 90 against 80, a change of 10. In the USD row the 50 TL count as
    // 2.5, so 2 + 2.5 - 4 = 0.5. The EUR row has no rate and stays at zero instead of being
    // divided by it.
    const Case cases[] = {
        {"cash over the total",
         {{0, 80, 20, 1}},
         {{kTry, 100, 0, 0, 20}, {kUsd, 0, 5, 0, 1}, {kEur, 0, 0, 0, 0}}},
        {"cash under the total",
         {{0, 50, 0, 1}},
         {{kTry, 50, 0, 30, 0}, {kUsd, 0, 2.5, 1.5, 0}, {kEur, 0, 0, 0, 0}}},
        {"foreign cash with change",
         {{kUsd, 4, 1, 20}},
         {{kTry, 0, 100, 0, 20}, {kUsd, 5, 0, 0, 1}, {kEur, 0, 0, 0, 0}}},
        // The last row is entered first: 40 TL in USD, then 50 TL cash.
        {"local after a foreign part",
         {{0, 40, 10, 1}, {kUsd, 2, 0, 20}},
         {{kTry, 50, 40, 0, 10}, {kUsd, 2, 2.5, 0, 0.5}, {kEur, 0, 0, 0, 0}}},
        {"two local payments",
         {{0, 40, 10, 1}, {0, 40, 0, 1}},
         {{kTry, 90, 0, 0, 10}, {kUsd, 0, 4.5, 0, 0.5}, {kEur, 0, 0, 0, 0}}},
        // Logged and left out; never counted in another row.
        {"a currency without a row",
         {{kGbp, 10, 0, 30}},
         {{kTry, 0, 0, 80, 0}, {kUsd, 0, 0, 4, 0}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The document is shared by the cases and paid amounts add up, so both tables must start
        // empty.
        b.dxMemDovizGrid.EmptyTable();
        b.dxMemOdeme.EmptyTable();
        FillGrid();
        for (const Payment &p : c.payments)
            AddRow(b.dxMemOdeme, {{"TRANSCURRTYPE", p.type},
                                  {"CURRTOTAL", p.currTotal},
                                  {"CHANGETOTAL", p.change},
                                  {"TRANSCURRRATE", p.rate}});
        OdemeleriDovizGridineDoldur(b);
        MemTable &g = b.dxMemDovizGrid;
        for (const Expected &e : c.rows) {
            SCOPED_TRACE(e.type);
            // Moves to the row that Field reads next. The ASSERT stops the test if the row is
            // missing, as the values would then come from another one.
            ASSERT_TRUE(g.Locate(QStringLiteral("CURRTYPE"), e.type));
            EXPECT_DOUBLE_EQ(Field(g, "ODENEN"), e.odenen);
            EXPECT_DOUBLE_EQ(Field(g, "TMPODENEN"), e.tmpOdenen);
            EXPECT_DOUBLE_EQ(Field(g, "KALAN"), e.kalan);
            EXPECT_DOUBLE_EQ(Field(g, "PARAUSTU"), e.paraUstu);
        }
    }
}

TEST_F(CurrencyGridPayments, BadNumbersNeverReachTheGrid)
{
    FillGrid();
    // A payment is converted into the other rows as well, so a single NaN or infinity could
    // spread. The loop below therefore looks at the whole grid and not only at the USD row.
    OdenenTutariDovizGridineEkle(b, kUsd, 4, qQNaN(), qInf(), qInf());
    MemTable &g = b.dxMemDovizGrid;
    for (g.First(); !g.Eof(); g.Next()) {
        for (const char *f : {"ODENEN", "TMPODENEN", "KALAN", "PARAUSTU"})
            EXPECT_TRUE(std::isfinite(Field(g, f))) << f;
    }
}

// ---------------------------------------------------------------------------
// Filling the grid from the store

namespace {

class CurrencyGridFill : public EngineTest
{
protected:
    void SetUp() override
    {
        // The base class goes first because Store() is used further down.
        EngineTest::SetUp();
        Session() = SessionValues();
        Session().YerelParaBirimiTipi = kTry;
        Session().YerelParaBirimiKodu = QStringLiteral("TRY");
        ASSERT_TRUE(TillUsesDemoStore(Store()));
    }
    void TearDown() override
    {
        // Undone before the base teardown, so the global local connection no longer refers to
        // anything when the fixture's store goes.
        SetLocalConnection(nullptr);
        SetLocalConnectionSettings({});
        Session() = SessionValues();
        EngineTest::TearDown();
    }
    void Exec(const QString &sql, const SqlParams &params = {})
    {
        QString error;
        ASSERT_TRUE(Store().Exec(sql, params, &error)) << error.toStdString();
    }

    ScriptedMessages m_messages;
};

// Leaves the table at its end; call First or Locate before reading a field again.
QList<GridRow> Rows(MemTable &g)
{
    QList<GridRow> rows;
    for (g.First(); !g.Eof(); g.Next())
        rows.append({g.FieldByName(QStringLiteral("CURRTYPE")).AsInteger(), Field(g, "CURRRATE"),
                     Field(g, "TOPLAM")});
    return rows;
}

// Replaces the single totals row that DovizGridiHesapla works from.
void SetTotals(TSatisBelgesi &b, double net, double netForeign)
{
    b.dxMemTotals.EmptyTable();
    AddRow(b.dxMemTotals,
           {{"NETTOTAL", net}, {"NETTOTAL_NOROUND", net}, {"NETTOTAL_NOROUNDDOVIZ", netForeign}});
}

} // namespace

TEST_P(CurrencyGridFill, LocalFirstThenEveryListedCurrencyWithItsNewestRate)
{
    // GBP is listed but has no rate, which gives it a row with rate 0 rather than leaving it out.
    Exec(QStringLiteral("INSERT INTO BV_CURRENCYLIST (CURRTYPE, CURRCODE, CURRNAME, TYPE_)"
                        " VALUES (17, 'GBP', 'İngiliz Sterlini', 2)"));
    TSatisBelgesi b;
    DovizGridiniDoldur(b);
    MemTable &g = b.dxMemDovizGrid;
    const QList<GridRow> rows = Rows(g);
    ASSERT_EQ(rows.size(), 4);
    const GridRow expected[] = {{kTry, 1, 0}, {kUsd, 41.35, 0}, {kEur, 48.05, 0}, {kGbp, 0, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(rows[i].type, expected[i].type) << i;
        EXPECT_DOUBLE_EQ(rows[i].rate, expected[i].rate) << i;
    }
    // Rows ran to the end of the table, so go back to the local currency's row.
    g.First();
    EXPECT_EQ(g.FieldByName(QStringLiteral("CURRCODE")).AsString(), QStringLiteral("TRY"));
    EXPECT_EQ(g.FieldByName(QStringLiteral("CURRNAME")).AsString(), QStringLiteral("Türk Lirası"));
    EXPECT_EQ(g.FieldByName(QStringLiteral("CURRRATE")).DisplayText(), QStringLiteral("1,00000"));
    EXPECT_TRUE(m_messages.All().isEmpty());

    // A currency without a rate shows zeros where the others divide.
    SetTotals(b, 96.5, 96.5);
    // 96.5 / 41.35 = 2.3337 gives 2.33, and 96.5 / 48.05 = 2.0083 gives 2.01.
    b.DovizGridiHesapla();
    const QList<GridRow> computed = Rows(g);
    EXPECT_DOUBLE_EQ(computed[0].toplam, 96.5);
    EXPECT_DOUBLE_EQ(computed[1].toplam, 2.33);
    EXPECT_DOUBLE_EQ(computed[2].toplam, 2.01);
    EXPECT_DOUBLE_EQ(computed[3].toplam, 0);
    EXPECT_DOUBLE_EQ(Field(b.dxMemTotals, "Toplamlar_NetTotal"), 96.5);
}

TEST_P(CurrencyGridFill, OnlyTheLocalCurrency)
{
    // The local row comes from the session and not from this list, so it remains.
    Exec(QStringLiteral("DELETE FROM BV_CURRENCYLIST WHERE TYPE_ = 2"));
    TSatisBelgesi b;
    DovizGridiniDoldur(b);
    ASSERT_EQ(b.dxMemDovizGrid.RecordCount(), 1);
    // 80.004 has to come out as 80, rounded to two decimals.
    SetTotals(b, 80.004, 80.004);
    b.DovizGridiHesapla();
    const QList<GridRow> rows = Rows(b.dxMemDovizGrid);
    EXPECT_DOUBLE_EQ(rows[0].rate, 1);
    EXPECT_DOUBLE_EQ(rows[0].toplam, 80);
}

TEST_P(CurrencyGridFill, QuickReturnRefundsAtTheRateOfTheSale)
{
    TSatisBelgesi b;
    b.FIadeSekli = isHizliIade;
    // A sale line made at 39.5 while the store's newest USD rate is 41.35. The quick return takes
    // the line's rate; EUR is on no line and keeps the store's 48.05.
    AddRow(b.dxMemSatis, {{"LINETYPE", 0}, {"SELLCURRTYPE", kUsd}, {"SELLCURRRATE", 39.5}});
    DovizGridiniDoldur(b);
    ASSERT_TRUE(b.dxMemDovizGrid.Locate(QStringLiteral("CURRTYPE"), kUsd));
    EXPECT_DOUBLE_EQ(Field(b.dxMemDovizGrid, "CURRRATE"), 39.5);
    ASSERT_TRUE(b.dxMemDovizGrid.Locate(QStringLiteral("CURRTYPE"), kEur));
    EXPECT_DOUBLE_EQ(Field(b.dxMemDovizGrid, "CURRRATE"), 48.05);

    // The same sale line is still there, but a normal return ignores its rate and uses the
    // store's.
    b.FIadeSekli = isNormalIade;
    DovizGridiniDoldur(b);
    ASSERT_TRUE(b.dxMemDovizGrid.Locate(QStringLiteral("CURRTYPE"), kUsd));
    EXPECT_DOUBLE_EQ(Field(b.dxMemDovizGrid, "CURRRATE"), 41.35);
}

// Only the store-backed fixture takes a parameter; the payment tests use TEST_F and need no suite.
RUVO_ENGINE_TEST_SUITE(CurrencyGridFill);
