/*
 * Finds currency codes and rates in the database or in a grid, converts amounts between currencies
 * and reads balance texts back into signed numbers. The SQL look-ups bind their argument and pass
 * an ordered query to IlkDegeriGetir, so that when several rows match, the order decides which one
 * counts. A missing number becomes 0 and a missing code the session's local currency code. The
 * conversions take a rate the caller has already looked up and answer 0 for an unusable one, so a
 * missing rate yields a zero amount and no error.
 */
#include "CurrencyLookups.h"

#include <cmath>

#include "Connections.h"
#include "LookupQuery.h"
#include "RoutinesNumbers.h"
#include "RoutinesSession.h"
#include "app/FormatSettings.h"
#include "memdata/MemTable.h"

namespace {

QString YerelParaBirimiKodu()
{
    return OturumDegeriOku([](const SessionValues &s) { return s.YerelParaBirimiKodu; });
}

// NULL and an empty text both fall back to the local code. The text is not trimmed, so a code of
// blanks only is returned as it is.
QString KodVeyaYerelKod(const QVariant &code)
{
    const QString text = code.isNull() ? QString() : code.toString();
    return text.isEmpty() ? YerelParaBirimiKodu() : text;
}

} // namespace

// Two rates of the same EDATE are told apart by LOGICALREF: with 32.10 under 7 and 32.40 under 9,
// the result is 32.40.
double DovizKuruGetir(const QString &currencyCode, Database *connection)
{
    return DegerSayiyaCevir(
        IlkDegeriGetir(connection,
                       QStringLiteral("SELECT RATES1 FROM BV_EXCHANGE XXNOLOCKXX"
                                      " WHERE CURCODE = :CODE"
                                      " ORDER BY EDATE DESC, LOGICALREF DESC"),
                       {{QStringLiteral("CODE"), currencyCode}}));
}

// The inner join makes the definition row necessary: a type without a TYPE_ 1 row gives 0 even
// when BV_EXCHANGE holds rates for its code.
double DovizTipiKuruGetir(int currencyType, Database *connection)
{
    return DegerSayiyaCevir(
        IlkDegeriGetir(connection,
                       QStringLiteral("SELECT E.RATES1 FROM BV_EXCHANGE E XXNOLOCKXX"
                                      " INNER JOIN BV_CURRENCYLIST C XXNOLOCKXX"
                                      " ON C.CURRCODE = E.CURCODE AND C.TYPE_ = 1"
                                      " WHERE C.CURRTYPE = :CURRTYPE"
                                      " ORDER BY E.EDATE DESC, E.LOGICALREF DESC"),
                       {{QStringLiteral("CURRTYPE"), currencyType}}));
}

int DovizTipiGetir(const QString &currencyCode, Database *connection)
{
    const QVariant type = IlkDegeriGetir(connection,
                                         QStringLiteral("SELECT CURRTYPE FROM BV_CURRENCYLIST"
                                                        " XXNOLOCKXX WHERE CURRCODE = :CODE"
                                                        " ORDER BY LOGICALREF"),
                                         {{QStringLiteral("CODE"), currencyCode}});
    return type.isNull() ? 0 : type.toInt();
}

// Without a TYPE_ condition several list rows can share the type; the lowest LOGICALREF wins.
// DovizKoduGetir narrows the same search to definition rows.
QString ParaBirimiKoduGetir(int currencyType, Database *connection)
{
    return KodVeyaYerelKod(IlkDegeriGetir(connection,
                                          QStringLiteral("SELECT CURRCODE FROM BV_CURRENCYLIST"
                                                         " XXNOLOCKXX WHERE CURRTYPE = :CURRTYPE"
                                                         " ORDER BY LOGICALREF"),
                                          {{QStringLiteral("CURRTYPE"), currencyType}}));
}

QString DovizKoduGetir(int currencyType, Database *connection)
{
    return KodVeyaYerelKod(IlkDegeriGetir(connection,
                                          QStringLiteral("SELECT CURRCODE FROM BV_CURRENCYLIST"
                                                         " XXNOLOCKXX WHERE TYPE_ = 1"
                                                         " AND CURRTYPE = :CURRTYPE"
                                                         " ORDER BY LOGICALREF"),
                                          {{QStringLiteral("CURRTYPE"), currencyType}}));
}

double DovizKuruBul(const QString &currencyCode, MemTable &currencies)
{
    if (!currencies.Active() || !currencies.HasField(QStringLiteral("CURRCODE")) ||
        !currencies.HasField(QStringLiteral("CURRRATE")))
        return 0.0;
    // Locate moves the current row, so the controls are held off until the rate is read. Every
    // path from here must reach EnableControls, which is why there is no return in between.
    currencies.DisableControls();
    const bool found = currencies.Locate(QStringLiteral("CURRCODE"), currencyCode);
    const double rate = found ? currencies.FieldByName(QStringLiteral("CURRRATE")).AsFloat() : 0.0;
    currencies.EnableControls();
    return std::isfinite(rate) ? rate : 0.0;
}

int BankaKartiDovizTuruGetir(int cardRef, Database *connection)
{
    // Declared outside the if so that the connection opened here lives until the query below has
    // run; it closes when the function returns.
    std::unique_ptr<Database> own;
    if (!connection) {
        own = YeniLokalBaglantiAc();
        if (!own)
            return 0;
        connection = own.get();
    }
    const QVariant type = IlkDegeriGetir(connection,
                                         QStringLiteral("SELECT CURRTYPE FROM BV_CARDS XXNOLOCKXX"
                                                        " WHERE CARDREF = :CARDREF"
                                                        " AND TYPE_ IN (4, 6) ORDER BY LOGICALREF"),
                                         {{QStringLiteral("CARDREF"), cardRef}});
    return type.isNull() ? 0 : type.toInt();
}

double DovizTutariniCevir(double rate, double amount)
{
    // Written as a negated comparison so that a NaN rate is refused as well; rate <= 0 would let
    // it through.
    if (!(rate > 0) || amount == 0.0)
        return 0.0;
    // An amount of 10 at rate 32.5 gives 325. DovizTutariHesapla goes the other way: 100 at 32.5
    // is 3.0769..., rounded to 3.08.
    const double value = amount * rate;
    return std::isfinite(value) ? RoundAmount(-6, value) : 0.0;
}

double DovizTutariHesapla(double rate, double amount)
{
    if (!(rate > 0))
        return 0.0;
    const double value = amount / rate;
    return std::isfinite(value) ? RoundAmount(-2, value) : 0.0;
}

double BakiyeMetniniSayiyaCevir(const QString &balanceText)
{
    double sign = 0;
    QString text = balanceText;
    if (text.contains(QLatin1String("(B)"))) {
        text.remove(QStringLiteral(" (B)"));
        sign = 1;
    } else if (text.contains(QLatin1String("(A)"))) {
        text.remove(QStringLiteral(" (A)"));
        sign = -1;
    } else {
        return 0.0;
    }
    // The thousand separators go before the parse. With "." for thousands and "," for decimals,
    // "2.500,75 (A)" becomes "2500,75" and then -2500.75. A text that is no number counts as 0.
    text.remove(FormatSettings::Current().thousandSeparator);
    const double number = FormatSettings::StrToFloatDef(text.trimmed(), 0.0);
    return std::isfinite(number) ? sign * number : 0.0;
}
