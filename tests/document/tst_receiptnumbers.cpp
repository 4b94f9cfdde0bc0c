/*
 * Checks how a sale document is given its number series and how the numbers in that series
 * advance. One table-driven test sets session flags and compares the series and panel chosen for
 * each combination of type, kind, card and e-invoice user. The parameterised tests work against a
 * store: they read a number, advance the series and read again, then follow a filled document
 * through to the number it would be given.
 */
#include <gtest/gtest.h>

#include "ReceiptNumbers.h"
#include "SalePostingFixture.h"

namespace {

const char *SeriesName(TBelgeSerisi s)
{
    // There is no default label, so compilers that check enum switches can point out an enumerator
    // added later; a value outside the enum falls through to "?".
    switch (s) {
    case TBelgeSerisi::Yok:
        return "none";
    case TBelgeSerisi::Fis:
        return "receipt";
    case TBelgeSerisi::EFatura:
        return "e-invoice";
    case TBelgeSerisi::EArsiv:
        return "e-archive";
    case TBelgeSerisi::Fatura:
        return "retail";
    case TBelgeSerisi::ToptanFatura:
        return "wholesale";
    case TBelgeSerisi::Irsaliye:
        return "dispatch";
    case TBelgeSerisi::Iade:
        return "return";
    }
    return "?";
}

class ReceiptNumbers : public SaleStoreTest
{
};

} // namespace

TEST(ReceiptSeries, FirstMatchingRuleWins)
{
    // Rows overlap on purpose to pin the precedence. With the e-invoice flag on, 1/1 gives
    // "e-invoice" although kind 1 otherwise gives "receipt", yet 2/2 still gives "return". For an
    // archive user, 0/2 gives "e-archive" with a card and "retail" without one.
    struct Case
    {
        bool eInvoiceKind, eArchiveUser;
        int type, kind;
        bool card, eInvoiceUser;
        const char *series;
        TEFaturaPaneli panel;
    } cases[] = {
        {true, false, 0, 2, true, true, "e-invoice", TEFaturaPaneli::EFatura},
        {true, false, 1, 1, true, true, "e-invoice", TEFaturaPaneli::EFatura},
        {true, false, 2, 2, true, true, "return", TEFaturaPaneli::Yok},
        {false, false, 0, 1, false, true, "receipt", TEFaturaPaneli::Yok},
        {false, true, 1, 1, true, false, "receipt", TEFaturaPaneli::Yok},
        {false, true, 0, 2, true, false, "e-archive", TEFaturaPaneli::EArsiv},
        {false, true, 1, 2, true, false, "e-archive", TEFaturaPaneli::EArsiv},
        {false, true, 0, 2, false, false, "retail", TEFaturaPaneli::Yok},
        {false, true, 1, 2, false, false, "wholesale", TEFaturaPaneli::Yok},
        {false, false, 0, 2, true, false, "retail", TEFaturaPaneli::Yok},
        {false, false, 1, 2, false, false, "wholesale", TEFaturaPaneli::Yok},
        {false, false, 4, 1, false, false, "dispatch", TEFaturaPaneli::Yok},
        {false, false, 5, 2, false, false, "dispatch", TEFaturaPaneli::Yok},
        {false, false, 3, 2, false, false, "return", TEFaturaPaneli::Yok},
        {false, false, 7, 1, false, false, "return", TEFaturaPaneli::Yok},
        {false, false, 0, 3, false, false, "none", TEFaturaPaneli::Yok},
        {false, false, 1, 4, false, false, "none", TEFaturaPaneli::Yok},
        {false, true, 8, 2, true, false, "none", TEFaturaPaneli::Yok},
        {false, false, 9, 2, false, false, "none", TEFaturaPaneli::Yok},
    };
    for (const Case &c : cases) {
        // Session state is shared, so each row starts from defaults and sets just its two flags.
        Session() = SessionValues{};
        Session().EInvCustFicheTypeAcik = c.eInvoiceKind;
        Session().EArchiveUserAcik = c.eArchiveUser;
        const TBelgeSerisiSecimi s = BelgeSerisiSec(c.type, c.kind, c.card, c.eInvoiceUser);
        EXPECT_STREQ(SeriesName(s.Seri), c.series) << c.type << "/" << c.kind;
        EXPECT_EQ(s.Panel, c.panel) << c.type << "/" << c.kind;
    }
    // Leaves no flags behind for tests that run later in the same process.
    Session() = SessionValues{};
}

TEST_P(ReceiptNumbers, EachSeriesGivesItsNumberAndOnlyItsCounterMoves)
{
    // The year comes from the fixture's clock, so the expected electronic numbers don't depend on
    // the date of the run.
    const QString year = QString::number(m_clock.Now().date().year());
    struct Case
    {
        TBelgeSerisi series;
        QString number, next;
    };
    const QList<Case> cases{
        {TBelgeSerisi::Fis, "F000001", "F000002"},
        {TBelgeSerisi::Fatura, "A000001", "A000002"},
        {TBelgeSerisi::ToptanFatura, "B000001", "B000002"},
        {TBelgeSerisi::Iade, "R000001", "R000002"},
        {TBelgeSerisi::Irsaliye, "I000001", "I000002"},
        {TBelgeSerisi::EFatura, "BRE" + year + "000000001", "BRE" + year + "000000002"},
        {TBelgeSerisi::EArsiv, "BRA" + year + "000000001", "BRA" + year + "000000002"},
    };
    TSatisBelgesi b;
    FillReceipt(b, Store());
    for (const Case &c : cases) {
        SCOPED_TRACE(SeriesName(c.series));
        // Reading must not use up a number: one read and one advance lead from F000001 to F000002,
        // not F000003. Later rows still start at 1 after earlier series have moved, which shows
        // the counters are separate.
        EXPECT_EQ(SeriBelgeNoGetir(c.series, &Store()), c.number);
        EXPECT_TRUE(SeriNoIlerlet(c.series, b.dxMemSatis, &Store()));
        EXPECT_EQ(SeriBelgeNoGetir(c.series, &Store()), c.next);
    }
    EXPECT_EQ(SeriBelgeNoGetir(TBelgeSerisi::Yok, &Store()), QString());
    EXPECT_FALSE(SeriNoIlerlet(TBelgeSerisi::Yok, b.dxMemSatis, &Store()));
}

TEST_P(ReceiptNumbers, TheScreenKeepsItsTextWhenNoSeriesMatches)
{
    TSatisBelgesi b;
    FillReceipt(b, Store());
    b.FBelgeTipi = btPerakendeSatisFaturasi;
    b.FEvrakTipi = evFatura;
    TFaturaNoBilgisi info = FaturaNoBilgisiniGetir(b, &Store());
    EXPECT_TRUE(info.NumaraVar);
    EXPECT_EQ(info.Numara, QStringLiteral("A000001"));
    // The same number as above, since neither lookup advances the series.
    EXPECT_EQ(BelgeNumarasiBelirle(b, &Store()), QStringLiteral("A000001"));

    // Only this field changes, so the lost match is due to it alone. NumaraVar is what tells "no
    // series" apart from a number.
    b.FEvrakTipi = evTemlik;
    info = FaturaNoBilgisiniGetir(b, &Store());
    EXPECT_FALSE(info.NumaraVar);
    EXPECT_EQ(info.Panel, TEFaturaPaneli::Yok);
    EXPECT_EQ(BelgeNumarasiBelirle(b, &Store()), QString());
}

RUVO_ENGINE_TEST_SUITE(ReceiptNumbers);
