/*
 * Computes the amounts of a sales line and evens out the VAT of a stored receipt. Hesapla rules
 * out zero divisors, lets BrutVeIndirimleriHesapla fill the gross and discount fields, and derives
 * the base, taxes and net total from them; SatirIndirimHesapla runs it as the kind of discount
 * requires. Inputs and results share the object's fields, and a discount total without a positive
 * rate keeps its earlier value, so Clear belongs before a new line. KDVMiktariniDagit uses none of
 * these fields: it works on the rows in the database and then brings the header into line.
 */
#include "Hesaplamalar.h"

#include <cmath>

#include "RoutinesNumbers.h"
#include "RoutinesSession.h"
#include "app/Text.h"
#include "db/Query.h"

namespace {

// The texts of a refused line; the screens show them as "Hata :" + text.
const char *const kSifiraBolme = "Floating point division by zero";
// m_hata only points to one of these literals; the translation happens when SonHata is read.
const char *const kGecersizSayi = "Invalid floating point operation";

constexpr int kParaKuvveti = -2; // money amounts, whatever the display settings say

// The exponent is a power of ten: -2 keeps cents, -5 five decimals. Rounding goes through this one
// function so that all amounts treat halves alike.
double R(int exponent, double value)
{
    return RoundAmount(exponent, value);
}

// The header's VATAMNT and VATMATRAH become the sums of its stored lines, so
// that a printout or a report of the receipt adds up to the cent.
bool BaslikKdvToplamlariniYaz(Database &db, int iSTFicheRef, QString *error)
{
    auto fail = [error](const Query &q) {
        if (error)
            *error = q.LastError();
        return false;
    };
    // Counted as the receipt's totals count them: line discounts, stored as
    // positive amounts, take their VAT and base off.
    Query toplam(db);
    // A sale line with 18.00 VAT and a discount line with 1.80 give the header 16.20.
    if (!toplam.OpenSql(
            QStringLiteral(
                "SELECT SUM(CASE WHEN LINETYPE IN (2, 16) THEN -VATAMNT ELSE VATAMNT END) AS K,"
                " SUM(CASE WHEN LINETYPE IN (2, 16) THEN -VATMATRAH ELSE VATMATRAH END) AS M"
                " FROM BV_STLINE WHERE STFICHEREF = :REF AND LINETYPE IN (0, 2, 3, 4, 14, 16)"),
            {{QStringLiteral("REF"), iSTFicheRef}}))
        return fail(toplam);
    Query yaz(db);
    // Sums of floats carry tiny remainders, such as 0.30000000000000004 for 0.1 + 0.2, so both
    // totals are cut to cents before they are stored.
    if (!yaz.ExecSql(QStringLiteral("UPDATE BV_STFICHE SET VATAMNT = CAST(:K AS FLOAT),"
                                    " VATMATRAH = CAST(:M AS FLOAT) WHERE LOGICALREF = :REF"),
                     {{QStringLiteral("REF"), iSTFicheRef},
                      {QStringLiteral("K"),
                       R(kParaKuvveti, toplam.FieldByName(QStringLiteral("K")).AsFloat())},
                      {QStringLiteral("M"),
                       R(kParaKuvveti, toplam.FieldByName(QStringLiteral("M")).AsFloat())}}))
        return fail(yaz);
    return true;
}

} // namespace

THesaplamalar::THesaplamalar()
{
    Clear();
}

// Prepares the object for another line. The discount kind in iIndirimTipi is not reset and stays
// as the caller set it.
void THesaplamalar::Clear()
{
    fltBirimFiyat = 0;
    fltMiktar = 0;
    fltKdvOrani = 0;
    fltIlaveVergiOrani = 0;
    boolKdvDahil = true;
    fltDovizliBirimFiyat = 0;
    fltDovizKuru = 0;
    fltSatirIskOranlari.fill(0);
    fltBelgeIskOranlari.fill(0);
    fltSatirIskTutari = 0;
    // SonuclariSifirla clears this total as well, so it is carried around the call: it survives
    // Clear, but not a failed Hesapla.
    const double kdvsizToplam = fltToplamKdvsizTutar;
    SonuclariSifirla();
    fltToplamKdvsizTutar = kdvsizToplam;
    m_hata = nullptr;
}

// fltSatirIskTutari is an input for the amount discounts as well as a result, so after a failed
// calculation the caller must set it again.
void THesaplamalar::SonuclariSifirla()
{
    fltNetFiyat = 0;
    fltToplamTutar = 0;
    fltDovizliToplamTutar = 0;
    fltBrutToplamTutarKDVDahil = 0;
    fltBrutToplamTutarKDVDahilNoRound = 0;
    fltBrutToplamTutarKDVHaric = 0;
    fltBrutToplamTutarKDVHaricNoRound = 0;
    fltSatirIskTutari = 0;
    fltSatirIskTutariNoRound_ = 0;
    fltBelgeIskTutari = 0;
    fltBelgeIskTutariNoRound_ = 0;
    fltToplamBelgeAltiIskTutari = 0;
    fltToplamBelgeIskTutariNoRound_ = 0;
    fltSatirIskOrani = 0;
    fltBelgeIskOrani = 0;
    fltToplamKdvsizTutar = 0;
    fltDovizliNetFiyat = 0;
    fltKdvsizTutar = 0;
    fltKdvsizTutarNoRound = 0;
    fltKdvTutari = 0;
    fltKdvTutariNoRound = 0;
    fltIlaveVergiTutari = 0;
    fltNetToplam = 0;
}

bool THesaplamalar::SonuclarSayiMi() const
{
    // Holds each result that the calculation writes. A new result field belongs both here and in
    // SonuclariSifirla, or a NaN could pass unnoticed or an old value remain after a failure.
    const double values[] = {fltNetFiyat,
                             fltToplamTutar,
                             fltDovizliToplamTutar,
                             fltBrutToplamTutarKDVDahil,
                             fltBrutToplamTutarKDVDahilNoRound,
                             fltBrutToplamTutarKDVHaric,
                             fltBrutToplamTutarKDVHaricNoRound,
                             fltSatirIskTutari,
                             fltSatirIskTutariNoRound_,
                             fltBelgeIskTutari,
                             fltBelgeIskTutariNoRound_,
                             fltToplamBelgeAltiIskTutari,
                             fltToplamBelgeIskTutariNoRound_,
                             fltSatirIskOrani,
                             fltKdvsizTutar,
                             fltKdvsizTutarNoRound,
                             fltKdvTutari,
                             fltKdvTutariNoRound,
                             fltIlaveVergiTutari,
                             fltNetToplam};
    for (double value : values) {
        if (!std::isfinite(value))
            return false;
    }
    return true;
}

QString THesaplamalar::SonHata() const
{
    return m_hata ? Tr(m_hata) : QString();
}

// f is the VAT factor, 1.2 for 20 per cent. Names ending in an underscore are the barely rounded
// twins of the amounts, calculated side by side so that the rounding of one never enters the
// other.
void THesaplamalar::BrutVeIndirimleriHesapla(double f, int faturaIndirimHesapTipi)
{
    double &G = fltBrutToplamTutarKDVDahil;
    double &G_ = fltBrutToplamTutarKDVDahilNoRound;
    double &H = fltBrutToplamTutarKDVHaric;
    double &H_ = fltBrutToplamTutarKDVHaricNoRound;
    double &L = fltSatirIskTutari;
    double &L_ = fltSatirIskTutariNoRound_;
    double &T = fltToplamBelgeAltiIskTutari;
    double &T_ = fltToplamBelgeIskTutariNoRound_;

    fltNetFiyat = fltBirimFiyat;
    // The side the price is given in is rounded to cents, and the other is derived with more
    // decimals so that converting back loses little. At 20 per cent, 2 pieces at 60 with VAT give
    // G = 120 and H = 100.
    if (boolKdvDahil) {
        G_ = fltBirimFiyat * fltMiktar;
        G = R(kParaKuvveti, G_);
        H = R(-5, G / f);
        H_ = R(-8, G_ / f);
    } else {
        H_ = fltBirimFiyat * fltMiktar;
        H = R(kParaKuvveti, H_);
        G = R(-5, f * H);
        G_ = R(-8, f * H_);
    }

    // A VAT-exclusive line takes its discounts from the gross without VAT only
    // when INVDISCCALCTYPE says so; its net price always comes from the rates.
    const bool haricTabanli = faturaIndirimHesapTipi != 0;
    // Only the VAT-exclusive branches read these two; a VAT-inclusive line takes its discounts
    // from G.
    const double taban = haricTabanli ? H : G;
    const double taban_ = haricTabanli ? H_ : G_;

    // Each further rate works on what the previous ones left, as the net price does.
    bool ilkOran = true;
    for (double r : fltSatirIskOranlari) {
        // Written as a negation so that NaN is skipped along with zero and negative rates.
        if (!(r > 0))
            continue;
        // The discount is cleared only once a positive rate turns up. With none, L keeps the
        // amount the caller put in, which is how a discount given as an amount gets through.
        if (ilkOran) {
            L = 0;
            L_ = 0;
            ilkOran = false;
        }
        if (boolKdvDahil) {
            // Rates of 10 and 5 on a gross of 100 take 10 and then 4.5, 14.5 in all, not 15. The
            // steps stay unrounded here; Hesapla rounds the sum.
            L += (G - L) * r / 100;
            L_ += (G_ - L_) * r / 100;
        } else {
            L += R(kParaKuvveti, (taban - L) / 100 * r);
            L_ += R(-8, (taban_ - L_) / 100 * r);
            // The net price follows the same rates: 100 becomes 90 and then 85.5.
            fltNetFiyat = fltNetFiyat - fltNetFiyat / 100 * r;
        }
    }

    // The document total starts again at the first rate, so a second run over
    // the same inputs (the amount kinds) does not count the shares twice.
    bool ilkBelgeOrani = true;
    for (double d : fltBelgeIskOranlari) {
        if (!(d > 0))
            continue;
        if (ilkBelgeOrani) {
            T = 0;
            T_ = 0;
            ilkBelgeOrani = false;
        }
        double D, D_;
        if (boolKdvDahil) {
            // Works on what the line discounts and the earlier document rates left: G = 100, L =
            // 10 and a rate of 10 give 9.
            D = (G - L - T) * d / 100;
            D_ = (G_ - L_ - T_) * d / 100;
        } else {
            D = R(kParaKuvveti, taban / 100 * d);
            D_ = R(-8, taban_ / 100 * d);
            fltNetFiyat = fltNetFiyat - fltNetFiyat / 100 * d;
        }
        // This pair ends up with the share of the last positive rate, while T and T_ hold the sum
        // of all of them.
        fltBelgeIskTutari = D;
        fltBelgeIskTutariNoRound_ = D_;
        T += D;
        T_ += D_;
    }
}

bool THesaplamalar::Hesapla()
{
    m_hata = nullptr;
    const double f = 1 + fltKdvOrani / 100;
    // Tested before any field changes. A VAT rate of -100 makes f zero, which matters only for
    // VAT-inclusive lines because only they divide by it; the additional tax divides in both
    // modes.
    if ((boolKdvDahil && f == 0) || fltIlaveVergiOrani + 100 == 0) {
        SonuclariSifirla();
        m_hata = kSifiraBolme;
        return false;
    }

    const int faturaIndirimHesapTipi =
        OturumDegeriOku([](const SessionValues &s) { return s.INVDISCCALCTYPE; });
    BrutVeIndirimleriHesapla(f, faturaIndirimHesapTipi);

    // Price times quantity before any discount, in the mode the price is given in: with VAT for a
    // VAT-inclusive line, without it otherwise.
    fltToplamTutar = R(kParaKuvveti, fltBirimFiyat * fltMiktar);
    fltDovizliToplamTutar = R(kParaKuvveti, fltDovizliBirimFiyat * fltMiktar);

    double B, B_;
    if (boolKdvDahil) {
        fltSatirIskTutari = R(kParaKuvveti, fltSatirIskTutari);
        fltToplamBelgeAltiIskTutari = R(-6, fltToplamBelgeAltiIskTutari);
        // The discounts of a VAT-inclusive line contain VAT, so they are divided by f before they
        // leave the base. With G = 120, f = 1.2 and a discount of 12, B is 100 - 10 = 90, the VAT
        // 18 and the net total 108, which is 120 - 12.
        B = fltBrutToplamTutarKDVHaric - fltSatirIskTutari / f - fltToplamBelgeAltiIskTutari / f;
        B_ = fltBrutToplamTutarKDVHaricNoRound - fltSatirIskTutariNoRound_ / f -
             fltToplamBelgeIskTutariNoRound_ / f;
    } else {
        // The net price has already been lowered by the line and document rates; subtracting L and
        // T here would count them twice.
        B = fltNetFiyat * fltMiktar;
        B_ = B;
    }
    fltKdvsizTutar = B;
    fltKdvsizTutarNoRound = B_;
    fltKdvTutari = B / 100 * fltKdvOrani;
    fltKdvTutariNoRound = B_ / 100 * fltKdvOrani;
    // The additional tax is contained in the base, not added to it.
    fltIlaveVergiTutari = B / (fltIlaveVergiOrani + 100) * fltIlaveVergiOrani;
    // The additional tax stays out of the sum because B holds it already: B = 110 at a rate of 10
    // contains 10.
    fltNetToplam = B + fltKdvTutari;

    // An overflow or a NaN input shows up only in the results. All of them are zeroed then, so no
    // half-valid set is left to be stored.
    if (!SonuclarSayiMi()) {
        SonuclariSifirla();
        m_hata = kGecersizSayi;
        return false;
    }
    return true;
}

bool THesaplamalar::SatirIndirimHesapla()
{
    switch (iIndirimTipi) {
    case itMlzYuzdeInd:
    case itBelgeYuzdeInd:
    case itYuvarlamaYuzdeInd:
    case itPromosyonYuzdeInd:
    case itHediyeCekiYuzdeInd:
        return Hesapla();
    case itMlzTutarInd:
    case itBelgeTutarInd:
    case itYuvarlamaTutarInd:
    case itPromosyonTutarInd:
    case itHediyeCekiTutarInd:
        // The rate can be worked out only once the gross is known, hence a first run. The given
        // amount survives it as long as no line rate is positive: 12 off a gross of 120 gives 10
        // per cent.
        if (!Hesapla())
            return false;
        // A line without gross has no rate for its discount.
        fltSatirIskOrani = fltBrutToplamTutarKDVDahil != 0
                               ? fltSatirIskTutari / fltBrutToplamTutarKDVDahil * 100
                               : 0;
        return Hesapla();
    // Any other kind calculates nothing: the earlier results stay and the call still counts as
    // successful.
    default:
        m_hata = nullptr;
        return true;
    }
}

// For each VAT rate, compares the tax summed over the lines with the tax due on their summed base
// and spreads the difference in cents. No transaction is opened here, so updates made before a
// failure stay unless the caller's own transaction takes them back.
bool THesaplamalar::KDVMiktariniDagit(Database &db, int iSTFicheRef, QString *error)
{
    auto fail = [error](const Query &q) {
        if (error)
            *error = q.LastError();
        return false;
    };
    // Only the lines that carry the receipt's VAT take part: a cancellation line
    // holds the cancelled share as a positive amount and would count it twice.
    const QString tasiyanlar = QStringLiteral(" LINETYPE IN (0, 3, 4, 14)");

    Query oranlar(db);
    // A rate is visited only if a line of type 0 or 3 has it; lines of type 4 and 14 then join in
    // under that rate.
    if (!oranlar.OpenSql(QStringLiteral("SELECT DISTINCT VAT FROM BV_STLINE"
                                        " WHERE STFICHEREF = :REF AND LINETYPE IN (0, 3)"
                                        " AND VAT IS NOT NULL ORDER BY VAT"),
                         {{QStringLiteral("REF"), iSTFicheRef}}))
        return fail(oranlar);

    for (oranlar.First(); !oranlar.Eof(); oranlar.Next()) {
        const double v = oranlar.FieldByName(QStringLiteral("VAT")).AsFloat();
        const SqlParams oranParametreleri{{QStringLiteral("REF"), iSTFicheRef},
                                          {QStringLiteral("VAT"), v}};

        Query toplam(db);
        // The target comes from VATMATRAH2, while the corrections below go to VATMATRAH. It
        // therefore doesn't move with them, and a second run finds nothing left to do once the
        // cents are placed.
        if (!toplam.OpenSql(QStringLiteral("SELECT SUM(VATAMNT) AS S, SUM(VATMATRAH2) AS M"
                                           " FROM BV_STLINE WHERE STFICHEREF = :REF AND VAT = :VAT"
                                           " AND") +
                                tasiyanlar,
                            oranParametreleri))
            return fail(toplam);
        const double S = toplam.FieldByName(QStringLiteral("S")).AsFloat();
        const double M = toplam.FieldByName(QStringLiteral("M")).AsFloat();
        // Three lines with a base of 0.33 at 20 per cent carry 0.07 each, so S = 0.21, but the tax
        // on 0.99 is 0.20. The first line becomes 0.06 with a base of 0.34.
        const double E = R(kParaKuvveti, M / 100 * v);
        // S is a float sum, so it is rounded before the comparison; otherwise a tiny remainder
        // would look like a difference.
        if (R(kParaKuvveti, S) == E)
            continue;
        const double adim = E < S ? -0.01 : 0.01;
        double fark = R(kParaKuvveti, std::fabs(S - E));

        Query satirlar(db);
        // The fixed order makes the same lines take the cents each time.
        if (!satirlar.OpenSql(QStringLiteral("SELECT LOGICALREF, VATAMNT, VATMATRAH FROM BV_STLINE"
                                             " WHERE STFICHEREF = :REF AND VAT = :VAT AND") +
                                  tasiyanlar + QStringLiteral(" ORDER BY LOGICALREF"),
                              oranParametreleri))
            return fail(satirlar);
        // The cents go one each to the first lines with tax, and the other way on
        // their base: a line's VAT and base still add up to what it costs. The
        // changed lines are written by one statement per few hundred.
        struct Degisen
        {
            qint64 ref;
            double kdv, matrah;
        };
        QList<Degisen> degisenler;
        // One pass with at most one cent per line: it ends when the difference is used up or the
        // lines run out, and any rest stays.
        for (satirlar.First(); !satirlar.Eof() && R(-6, fark) > 0; satirlar.Next()) {
            const double kdv = satirlar.FieldByName(QStringLiteral("VATAMNT")).AsFloat();
            // A line without tax would go below zero when a cent is taken off; one with 0.01 goes
            // down to 0 at most.
            if (!(kdv > 0))
                continue;
            const double matrah = satirlar.FieldByName(QStringLiteral("VATMATRAH")).AsFloat();
            degisenler.append({satirlar.FieldByName(QStringLiteral("LOGICALREF")).AsLargeInt(),
                               R(kParaKuvveti, kdv + adim), R(kParaKuvveti, matrah - adim)});
            // Rounded at each step, because repeated subtraction of 0.01 doesn't reach zero
            // exactly in floating point.
            fark = R(kParaKuvveti, fark - 0.01);
        }
        // Each line binds three parameters, so a statement carries at most 600. A larger batch has
        // to stay within the database's parameter limit.
        constexpr int kParca = 200;
        for (int bas = 0; bas < degisenler.size(); bas += kParca) {
            QString kdvler, matrahlar, refler;
            SqlParams p;
            for (int i = bas; i < std::min<int>(bas + kParca, degisenler.size()); ++i) {
                // The list index makes the names unique within a statement. The reference is bound
                // once though the text uses it three times: in both CASE lists and in the IN list.
                const QString r = QStringLiteral("R%1").arg(i), d = QStringLiteral("V%1").arg(i),
                              m = QStringLiteral("B%1").arg(i);
                kdvler += QStringLiteral(" WHEN :") + r + QStringLiteral(" THEN CAST(:") + d +
                          QStringLiteral(" AS FLOAT)");
                matrahlar += QStringLiteral(" WHEN :") + r + QStringLiteral(" THEN CAST(:") + m +
                             QStringLiteral(" AS FLOAT)");
                refler += (refler.isEmpty() ? QStringLiteral(":") : QStringLiteral(", :")) + r;
                p.insert(r, degisenler[i].ref);
                p.insert(d, degisenler[i].kdv);
                p.insert(m, degisenler[i].matrah);
            }
            Query guncelle(db);
            // A CASE without ELSE gives NULL for a reference it doesn't list, so the IN list must
            // name exactly the lines in the WHEN branches.
            if (!guncelle.ExecSql(QStringLiteral("UPDATE BV_STLINE SET VATAMNT = CASE LOGICALREF") +
                                      kdvler + QStringLiteral(" END, VATMATRAH = CASE LOGICALREF") +
                                      matrahlar + QStringLiteral(" END WHERE LOGICALREF IN (") +
                                      refler + QLatin1Char(')'),
                                  p))
                return fail(guncelle);
        }
    }
    // The header follows its lines.
    return BaslikKdvToplamlariniYaz(db, iSTFicheRef, error);
}
