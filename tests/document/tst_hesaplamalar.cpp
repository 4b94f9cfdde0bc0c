/*
 * Checks the arithmetic of one sales line and the later correction of a stored receipt's VAT. The
 * Calculator tests fill the fields of a THesaplamalar, call Hesapla or SatirIndirimHesapla and
 * read the results from the same object, so a test that computes several lines clears it in
 * between. Part of the discount rule comes from the global Session() and not from the object. The
 * VatSpread tests work on the database instead: they store headers and lines, run
 * KDVMiktariniDagit per receipt and read the rows back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "QtPrinters.h"
#include "TestFixtures.h"

#include "Hesaplamalar.h"
#include "RoutinesNumbers.h"
#include "Session.h"
#include "db/Query.h"

namespace {

// Resets Session() on both sides of each test, because INVDISCCALCTYPE changes how discounts are
// computed and would leak into other tests.
class Calculator : public ::testing::Test
{
protected:
    void SetUp() override { Session() = SessionValues(); }
    void TearDown() override { Session() = SessionValues(); }

    THesaplamalar h;
};

// Fills the leading slots in the given order, which matters because each rate works on what the
// one before it left. The list must fit the array; the longest one used here has three values.
TArrExtended Oranlar(std::initializer_list<double> values)
{
    // The braces zero the whole array, and a rate of 0 counts as no discount step.
    TArrExtended rates{};
    int i = 0;
    for (double v : values)
        rates[i++] = v;
    return rates;
}

} // namespace

// The gross is 3 x 10.00 = 30.00 and the discount 3.00, both with VAT. Without VAT they are
// 25.42373 and 3.00 / 1.18 = 2.542373, which leaves a base of 22.881357 and a VAT of 4.118644 at
// 18 %.
TEST_F(Calculator, WorkedVatInclusiveLineWithOneLineRate)
{
    h.fltBirimFiyat = 10.00;
    h.fltMiktar = 3;
    h.fltKdvOrani = 18;
    h.fltSatirIskOranlari = Oranlar({10});
    ASSERT_TRUE(h.Hesapla());

    EXPECT_DOUBLE_EQ(h.fltBrutToplamTutarKDVDahil, 30.00);
    // 30 / 1.18 is 25.4237288..., kept with five decimals.
    EXPECT_DOUBLE_EQ(h.fltBrutToplamTutarKDVHaric, 25.42373);
    EXPECT_DOUBLE_EQ(h.fltSatirIskTutari, 3.00);
    EXPECT_NEAR(h.fltKdvsizTutar, 25.42373 - 3.00 / 1.18, 1e-12);
    EXPECT_NEAR(h.fltKdvTutari, 4.118644, 1e-6);
    // The excess over 27.00 comes from the five-decimal rounding above: 25.42373 x 1.18 is
    // 30.0000014. Rounding to cents removes it.
    EXPECT_NEAR(h.fltNetToplam, 27.0000014, 1e-6);
    // What the caller stores.
    EXPECT_EQ(RoundAmount(-2, h.fltToplamTutar), 30.00);
    // The first argument is the decimal position: -2 rounds to cents, and further down -8 keeps
    // eight decimals.
    EXPECT_EQ(RoundAmount(-2, h.fltKdvsizTutar), 22.88);
    EXPECT_EQ(RoundAmount(-2, h.fltKdvTutari), 4.12);
}

TEST_F(Calculator, LinesByKindAndRates)
{
    struct Case
    {
        const char *name;
        bool kdvDahil;
        // Matters for prices without VAT: 0 takes the line discount from the gross with VAT, 1
        // from the net amount. For 100 at 20 % and a rate of 10 that is 12.00 or 10.00, with the
        // same base of 90.
        int invDiscCalcType;
        double fiyat, miktar, kdv;
        TArrExtended satir, belge;
        // Expected results. The base and the VAT are compared after rounding to cents, the
        // discounts and the net price as computed.
        double satirIsk, belgeIsk, matrah, kdvTutari, netFiyat;
    };
    // With VAT included the expected net price stays the unit price; without VAT it carries the
    // discounts. In "exclusive document step" 100 x 0.90 x 0.95 gives 85.5, so two units have a
    // base of 171, although the reported discounts are 20 and 10 of 200. Negative rates are
    // skipped like zeros. With quantity 0 the amounts are 0, but the exclusive net price is still
    // worked out: 50 x 0.90 x 0.95 = 42.75.
    const Case cases[] = {
        // 2 x 50.00 at 20 % with a 10 % line discount: base 75.00, VAT 15.00.
        {"inclusive line rate", true, 0, 50, 2, 20, Oranlar({10}), {}, 10.00, 0, 75.00, 15.00, 50},
        {"inclusive without VAT", true, 0, 50, 2, 0, Oranlar({10}), Oranlar({5}), 10, 4.5, 85.5, 0,
         50},
        // The second document step works on what the first left.
        {"inclusive two document steps",
         true,
         0,
         100,
         1,
         0,
         {},
         Oranlar({10, 10}),
         0,
         19,
         81,
         0,
         100},
        {"inclusive third document step",
         true,
         0,
         100,
         1,
         0,
         {},
         Oranlar({10, 10, 10}),
         0,
         27.1,
         72.9,
         0,
         100},
        // A second line rate works on what the first left, like the net price.
        {"inclusive two line rates", true, 0, 100, 1, 0, Oranlar({10, 10}), {}, 19, 0, 81, 0, 100},
        // Exclusive with INVDISCCALCTYPE 0: the discount comes from the gross with VAT,
        // the base from the discounted net price.
        {"exclusive discount on gross",
         false,
         0,
         100,
         1,
         20,
         Oranlar({10}),
         {},
         12.00,
         0,
         90,
         18,
         90},
        {"exclusive discount on net",
         false,
         1,
         100,
         1,
         20,
         Oranlar({10}),
         {},
         10.00,
         0,
         90,
         18,
         90},
        // The document step is taken from the undiscounted gross; the net price
        // takes the line rate first, then the document rate.
        {"exclusive document step", false, 1, 100, 2, 10, Oranlar({10}), Oranlar({5}), 20.00, 10.00,
         171, 17.1, 85.5},
        {"exclusive two line rates", false, 1, 100, 1, 0, Oranlar({10, 10}), {}, 19, 0, 81, 0, 81},
        {"zeros in the arrays are skipped",
         true,
         0,
         100,
         1,
         0,
         Oranlar({0, -5, 10}),
         {},
         10,
         0,
         90,
         0,
         100},
        {"quantity 0", true, 0, 50, 0, 20, Oranlar({10}), Oranlar({5}), 0, 0, 0, 0, 50},
        {"quantity 0 exclusive", false, 0, 50, 0, 20, Oranlar({10}), Oranlar({5}), 0, 0, 0, 0,
         42.75},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Has to be set before Hesapla runs; Clear acts on the calculator and not on the session.
        Session().INVDISCCALCTYPE = c.invDiscCalcType;
        // Must come before the assignments below, since it would wipe them and turn boolKdvDahil
        // back on.
        h.Clear();
        h.boolKdvDahil = c.kdvDahil;
        h.fltBirimFiyat = c.fiyat;
        h.fltMiktar = c.miktar;
        h.fltKdvOrani = c.kdv;
        h.fltSatirIskOranlari = c.satir;
        h.fltBelgeIskOranlari = c.belge;
        // Stops at the first refused row, whose results would say nothing about the arithmetic.
        ASSERT_TRUE(h.Hesapla());
        EXPECT_NEAR(h.fltSatirIskTutari, c.satirIsk, 1e-9);
        EXPECT_NEAR(h.fltToplamBelgeAltiIskTutari, c.belgeIsk, 1e-9);
        EXPECT_NEAR(RoundAmount(-2, h.fltKdvsizTutar), c.matrah, 1e-9);
        EXPECT_NEAR(RoundAmount(-2, h.fltKdvTutari), c.kdvTutari, 1e-9);
        EXPECT_NEAR(h.fltNetFiyat, c.netFiyat, 1e-9);
        // Holds for every row, whatever the discounts: the net total is the base plus the VAT,
        // both unrounded.
        EXPECT_NEAR(h.fltNetToplam, h.fltKdvsizTutar + h.fltKdvTutari, 1e-9);
    }
}

// The rounded and unrounded results run side by side. 3 x 3.333 is 9.999 in the unrounded fields
// and 10.00 in the others, and the unrounded discount is 10 % of 9.999, not of 10.00. Mixing the
// two would show as a difference in the fourth decimal.
TEST_F(Calculator, UnroundedTwinsFollowTheUnroundedGross)
{
    h.fltBirimFiyat = 3.333;
    h.fltMiktar = 3;
    h.fltKdvOrani = 8;
    h.fltSatirIskOranlari = Oranlar({10});
    ASSERT_TRUE(h.Hesapla());
    EXPECT_DOUBLE_EQ(h.fltBrutToplamTutarKDVDahilNoRound, 9.999);
    EXPECT_DOUBLE_EQ(h.fltBrutToplamTutarKDVDahil, 10.00);
    EXPECT_DOUBLE_EQ(h.fltBrutToplamTutarKDVHaricNoRound, RoundAmount(-8, 9.999 / 1.08));
    EXPECT_NEAR(h.fltSatirIskTutariNoRound_, 0.9999, 1e-12);
    // The base starts from the VAT-free gross at eight decimals, 9.25833333, and the discount
    // without VAT, 0.9999 / 1.08, is taken off unrounded.
    EXPECT_NEAR(h.fltKdvsizTutarNoRound, RoundAmount(-8, 9.999 / 1.08) - 0.9999 / 1.08, 1e-12);
    EXPECT_DOUBLE_EQ(h.fltToplamTutar, 10.00);
}

TEST_F(Calculator, ForeignGrossAndAdditionalTax)
{
    h.fltBirimFiyat = 118;
    h.fltDovizliBirimFiyat = 3.3333;
    h.fltMiktar = 2;
    h.fltKdvOrani = 18;
    h.fltIlaveVergiOrani = 10;
    ASSERT_TRUE(h.Hesapla());
    // 2 x 3.3333 = 6.6666, rounded to cents; the foreign price takes no part in the base below.
    EXPECT_DOUBLE_EQ(h.fltDovizliToplamTutar, 6.67);
    // 236 / 1.18 = 200. The additional tax does not lower this base.
    EXPECT_DOUBLE_EQ(h.fltKdvsizTutar, 200);
    // The additional tax is the share contained in the base.
    EXPECT_NEAR(h.fltIlaveVergiTutari, 200.0 / 110 * 10, 1e-9);
}

// With all rates at 0 the typed amount is the input and the rate is derived from it: 5 of 40 is
// 12.5 %. Recomputing the discount from the empty rates would replace the 5 with 0.
TEST_F(Calculator, AmountDiscountWithoutRatesStaysAndGivesItsRate)
{
    h.fltBirimFiyat = 40;
    h.fltMiktar = 1;
    h.fltKdvOrani = 0;
    h.fltSatirIskTutari = 5;
    h.iIndirimTipi = itMlzTutarInd;
    ASSERT_TRUE(h.SatirIndirimHesapla());
    EXPECT_DOUBLE_EQ(h.fltSatirIskTutari, 5);
    EXPECT_DOUBLE_EQ(h.fltSatirIskOrani, 12.5);
    EXPECT_DOUBLE_EQ(h.fltKdvsizTutar, 35);
}

// The gross is 100, the line discount leaves 90 and the document rate takes 4.5 of that. The
// amount kind has to reach the same 4.5; adding the shares twice would give 9 and a lower base.
TEST_F(Calculator, AmountKindCountsTheDocumentSharesOnce)
{
    auto run = [this](TIndirimTipleri kind) {
        // The calculator is shared by both runs, so the first run's discounts have to go before
        // the second starts.
        h.Clear();
        h.iIndirimTipi = kind;
        h.fltBirimFiyat = 50;
        h.fltMiktar = 2;
        h.fltKdvOrani = 20;
        h.fltSatirIskOranlari = Oranlar({10});
        h.fltBelgeIskOranlari = Oranlar({5});
        EXPECT_TRUE(h.SatirIndirimHesapla());
        return std::make_pair(h.fltToplamBelgeAltiIskTutari, h.fltKdvsizTutar);
    };
    const auto percentage = run(itBelgeYuzdeInd);
    const auto amount = run(itBelgeTutarInd);
    EXPECT_DOUBLE_EQ(percentage.first, 4.5);
    EXPECT_DOUBLE_EQ(amount.first, percentage.first);
    EXPECT_DOUBLE_EQ(amount.second, percentage.second);
}

// These kinds succeed without computing anything. The price of 10 is there so that a calculation
// by mistake would leave a total other than 0.
TEST_F(Calculator, KindsWithoutCalculation)
{
    for (TIndirimTipleri kind : {itYok, itMlzIndIptal, itBelgeIndIptal, itMlzYuzdeIndTumSatirlar}) {
        h.Clear();
        h.iIndirimTipi = kind;
        h.fltBirimFiyat = 10;
        h.fltMiktar = 1;
        EXPECT_TRUE(h.SatirIndirimHesapla());
        EXPECT_EQ(h.fltToplamTutar, 0) << int(kind);
        EXPECT_EQ(h.fltKdvsizTutar, 0) << int(kind);
    }
}

// Two fields outlive Clear, so code that reuses the calculator must set them itself when they
// should change. boolKdvDahil goes back to true, not to false, and a caller with prices without
// VAT has to switch it off after every Clear.
TEST_F(Calculator, ClearKeepsTheKindAndTheVatFreeTotal)
{
    h.iIndirimTipi = itPromosyonYuzdeInd;
    h.fltToplamKdvsizTutar = 12;
    h.boolKdvDahil = false;
    h.fltBirimFiyat = 5;
    h.fltSatirIskOranlari = Oranlar({1, 2});
    h.Clear();
    EXPECT_EQ(h.iIndirimTipi, itPromosyonYuzdeInd);
    EXPECT_EQ(h.fltToplamKdvsizTutar, 12);
    EXPECT_TRUE(h.boolKdvDahil);
    EXPECT_EQ(h.fltBirimFiyat, 0);
    EXPECT_EQ(h.fltSatirIskOranlari, TArrExtended{});
}

// A rate of -100 makes the divisor 1 + rate / 100 zero, and 1e300 x 1e300 exceeds the range of a
// double. Each row has to be refused with a text and leave no partial result.
TEST_F(Calculator, RatesOfMinusHundredAndBadNumbersAreRefused)
{
    struct Case
    {
        const char *name;
        bool kdvDahil;
        double fiyat, miktar, kdv, ilave;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"VAT -100 with VAT included", true, 10, 2, -100, 0},
        {"additional tax -100", true, 10, 2, 18, -100},
        {"additional tax -100 without VAT", false, 10, 2, 18, -100},
        {"price not a number", true, nan, 2, 18, 0},
        {"infinite price", false, inf, 2, 18, 0},
        {"huge product", true, 1e300, 1e300, 18, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        h.Clear();
        h.boolKdvDahil = c.kdvDahil;
        h.fltBirimFiyat = c.fiyat;
        h.fltMiktar = c.miktar;
        h.fltKdvOrani = c.kdv;
        h.fltIlaveVergiOrani = c.ilave;
        // Gives the line a discount, so that a calculation broken off halfway could leave an
        // amount other than 0 for the check below to find.
        h.fltSatirIskOranlari = Oranlar({10});
        EXPECT_FALSE(h.Hesapla());
        EXPECT_FALSE(h.SonHata().isEmpty());
        for (double v : {h.fltToplamTutar, h.fltKdvsizTutar, h.fltKdvTutari, h.fltNetToplam,
                         h.fltIlaveVergiTutari, h.fltSatirIskTutari})
            EXPECT_EQ(v, 0.0);
    }
    // A good line after a refused one computes again.
    h.Clear();
    h.fltBirimFiyat = 10;
    h.fltMiktar = 1;
    EXPECT_TRUE(h.Hesapla());
    // The error text belongs to the last calculation; one left over from the refused rows would
    // make a good line look failed.
    EXPECT_TRUE(h.SonHata().isEmpty());
}

// --- Spreading the VAT of a stored receipt ----------------------------------

namespace {

// Builds receipts directly in the tables, so that their amounts can be off by chosen cents.
class VatSpread : public EngineTest
{
protected:
    // A header whose VAT and base are off, as a sum of rounded lines leaves them.
    int Header()
    {
        // The 99s match no sum used here, which shows whether a header was rewritten or left
        // alone.
        Query q(Store());
        const auto key = q.InsertReturningKey(
            QStringLiteral("INSERT INTO BV_STFICHE (VATAMNT, VATMATRAH) VALUES (99, 99)"), {});
        // EXPECT and not ASSERT, because GoogleTest's ASSERT macros return without a value and
        // cannot stand in a function that returns one. A failed insert therefore goes on with key
        // 0.
        EXPECT_TRUE(key.has_value()) << q.LastError().toStdString();
        return int(key.value_or(0));
    }
    // The base is stored twice: as given in VATMATRAH2 and rounded to cents in VATMATRAH.
    qint64 Line(int fiche, int lineType, double vat, double base, double vatAmount)
    {
        Query q(Store());
        const auto key = q.InsertReturningKey(
            QStringLiteral("INSERT INTO BV_STLINE (STFICHEREF, LINETYPE, VAT, VATMATRAH2, "
                           "VATMATRAH, VATAMNT) VALUES (:F, :T, :V, :M, :B, :A)"),
            {{"F", fiche},
             {"T", lineType},
             {"V", vat},
             {"M", base},
             {"B", RoundAmount(-2, base)},
             {"A", vatAmount}});
        EXPECT_TRUE(key.has_value()) << q.LastError().toStdString();
        return key.value_or(0);
    }
    // "VAT base" of a line or a header.
    QString Of(const char *table, qint64 ref)
    {
        Query q(Store());
        // The table name is joined into the text, since a bound parameter can stand for a value
        // but not for a name.
        EXPECT_TRUE(q.OpenSql(QStringLiteral("SELECT VATAMNT, VATMATRAH FROM ") +
                                  QLatin1String(table) + QStringLiteral(" WHERE LOGICALREF = :R"),
                              {{"R", ref}}));
        // Both amounts become text with two decimals, so the comparisons below are exact to the
        // cent and free of floating-point noise.
        return QStringLiteral("%1 %2")
            .arg(q.FieldByName(QStringLiteral("VATAMNT")).AsFloat(), 0, 'f', 2)
            .arg(q.FieldByName(QStringLiteral("VATMATRAH")).AsFloat(), 0, 'f', 2);
    }
    QString VatOf(qint64 ref) { return Of("BV_STLINE", ref); }
};

} // namespace

// At 18 % a base of 20.00 needs 3.60, but receipt 2 holds 1.79 + 1.78 = 3.57. At 8 % a base of
// 25.00 needs 2.00, but receipt 3 holds 2.02. Each changed line moves one cent between its VAT and
// its base, so their sum stays: 1.79 + 10.00 becomes 1.80 + 9.99.
TEST_P(VatSpread, RatesThatAddUpStayAndDifferencesMoveByCents)
{
    // Receipt 1 adds up; receipt 2 lacks 0.03 at 18 %; receipt 3 has 0.02 too much at 8 %.
    const int f1 = Header(), f2 = Header(), f3 = Header();
    const qint64 a1 = Line(f1, 0, 18, 10.00, 1.80);
    const qint64 a2 = Line(f1, 0, 18, 10.00, 1.80);
    const qint64 b1 = Line(f2, 0, 18, 10.00, 1.79);
    const qint64 b0 = Line(f2, 3, 18, 0.00, 0.00); // no VAT of its own: skipped
    const qint64 b2 = Line(f2, 0, 18, 10.00, 1.78);
    Line(f2, 2, 0, 1.00, 0.18); // a line discount: no VAT rate, its amounts taken off
    const qint64 c1 = Line(f3, 0, 8, 12.50, 1.01);
    const qint64 c2 = Line(f3, 4, 8, 12.50, 1.01); // a surcharge carries VAT as a line does
    // A cancellation holds the cancelled share as a positive amount: it neither
    // counts nor takes a cent.
    const qint64 c3 = Line(f3, 1, 8, 12.50, 1.01);
    const int f4 = Header();
    // At 18 % this line would need 1.80. Its receipt is left out of the loop below, so the wrong
    // amount must survive.
    const qint64 other = Line(f4, 0, 18, 10.00, 1.50);

    THesaplamalar h;
    QString error;
    for (int fiche : {f1, f2, f3})
        ASSERT_TRUE(h.KDVMiktariniDagit(Store(), fiche, &error)) << error.toStdString();

    EXPECT_EQ(VatOf(a1), QStringLiteral("1.80 10.00"));
    EXPECT_EQ(VatOf(a2), QStringLiteral("1.80 10.00"));
    // Two positive lines take 0.01 each, from their base; 0.01 remains when the lines run out.
    EXPECT_EQ(VatOf(b1), QStringLiteral("1.80 9.99"));
    EXPECT_EQ(VatOf(b0), QStringLiteral("0.00 0.00"));
    EXPECT_EQ(VatOf(b2), QStringLiteral("1.79 9.99"));
    EXPECT_EQ(VatOf(c1), QStringLiteral("1.00 12.51"));
    EXPECT_EQ(VatOf(c2), QStringLiteral("1.00 12.51"));
    EXPECT_EQ(VatOf(c3), QStringLiteral("1.01 12.50"));
    EXPECT_EQ(VatOf(other), QStringLiteral("1.50 10.00"));
    // Each header holds the sums of its lines; another receipt's stays as it was.
    EXPECT_EQ(Of("BV_STFICHE", f1), QStringLiteral("3.60 20.00"));
    // VAT is 1.80 + 1.79 - 0.18 and the base 9.99 + 9.99 - 1.00: the line discount is subtracted
    // here, although it played no part in spreading the cents.
    EXPECT_EQ(Of("BV_STFICHE", f2), QStringLiteral("3.41 18.98"));
    // The cancellation is left out of both sums: 1.00 + 1.00 and 12.51 + 12.51.
    EXPECT_EQ(Of("BV_STFICHE", f3), QStringLiteral("2.00 25.02"));
    EXPECT_EQ(Of("BV_STFICHE", f4), QStringLiteral("99.00 99.00"));
}

// A failure has to come back as false together with a text; the caller gets no other sign of it.
TEST_P(VatSpread, DatabaseErrorsReachTheCaller)
{
    THesaplamalar h;
    QString error;
    EXPECT_FALSE(h.KDVMiktariniDagit(Empty(), 1, &error));
    EXPECT_FALSE(error.isEmpty());
}

RUVO_ENGINE_TEST_SUITE(VatSpread);
