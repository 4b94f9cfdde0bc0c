/*
 * Settles a cashier's day by setting the amounts the system recorded against those the cashier
 * hands over. Queries limited to one day and cashier give the system totals and the card rows,
 * while the banknote and card tables hold the cashier's counts, which YerelToplam can sum in local
 * currency. TKasiyerHesapAlmaHesabi keeps both sides in local currency and derives the totals, the
 * difference and the values shown at a chosen rate. ToplamSatiriniYaz puts the shown values into
 * the totals row, and the report is built from the three tables.
 */
#include "CashierPaymentReport.h"

#include "CurrencyLookups.h"
#include "FormRows.h"
#include "PrintingPorts.h"
#include "RoutinesText.h"
#include "Session.h"
#include "app/Clock.h"
#include "app/Text.h"
#include "db/Database.h"
#include "memdata/MemTable.h"
#include "report/ReportBuiltIn.h"

using report::Pipeline;

namespace {

using namespace formrows;

QString S(const char *text)
{
    return QString::fromUtf8(text);
}

// Two sections, for positive and negative amounts, both with two decimals.
constexpr char kTutarFormati[] = ",0.00;-,0.00";

// Today of the cashier, over the date index: [day, next day).
SqlParams GunVeKasiyer(const TKasiyerHesapOrtami &o)
{
    // The end is exclusive: for 5 March the range runs from 5 March 00:00 up to 6 March 00:00, so
    // a payment at 23:59:59 counts and one at the next midnight does not.
    return {{S("GUN"), QDateTime(o.Bugun, QTime(0, 0))},
            {S("ERTESIGUN"), QDateTime(o.Bugun.addDays(1), QTime(0, 0))},
            {S("KASIYER"), o.CashierCode}};
}

// Needs the parameters of GunVeKasiyer and a payment or slip table under the alias P. The blanks
// at both ends let it stand between WHERE and a following AND.
const char kGunKosulu[] = " P.DATE_ >= :GUN AND P.DATE_ < :ERTESIGUN AND P.CASHIERCODE = :KASIYER ";

// A null reads as 0, which matters because SUM over no rows gives null.
double F(const Satir &r, const char *name)
{
    return r.value(QString::fromLatin1(name)).toDouble();
}

} // namespace

TKasiyerHesapOrtami TKasiyerHesapOrtami::Oturumdan()
{
    const SessionValues &s = Session();
    TKasiyerHesapOrtami o;
    o.CashierCode = s.CashierCode;
    o.CashierName = s.CashierName;
    o.KSCODE = s.KSCODE;
    // The day is fixed here, so queries given this object stay on it even when midnight passes in
    // between.
    o.Bugun = Clock::CurrentNow().date();
    o.YerelParaBirimiTipi = s.YerelParaBirimiTipi;
    o.YerelParaBirimiKodu = s.YerelParaBirimiKodu;
    o.TOTALPENNYDIGIT = s.TOTALPENNYDIGIT;
    return o;
}

void KasiyerBanknotTablosunuKur(MemTable &t)
{
    t.setObjectName(S("dxMemBanknot"));
    if (t.Active())
        t.Close();
    // BanknotSatirlariniHazirla fills its rows by position, so a change of order or number here
    // must be made there too. AMOUNT is the count of notes and CONVFACT the value of one.
    t.SetFields({{S("AMOUNT"), FieldType::Float},
                 {S("PRICECAPTION"), FieldType::String, 10},
                 {S("CURRTOTAL"), FieldType::Float, 0, S(kTutarFormati)},
                 {S("CONVFACT"), FieldType::Float, 0, Session().TutarGosterimFormati},
                 {S("CURRCODE"), FieldType::String, 20},
                 {S("CURRRATE"), FieldType::Float},
                 {S("LOCALTOTAL"), FieldType::Float}});
    t.Open();
}

void KasiyerKrediKartiTablosunuKur(MemTable &t)
{
    t.setObjectName(S("dxMemKrediKarti"));
    if (t.Active())
        t.Close();
    // ORGCURRTOTAL and ORGLOCALTOTAL hold the system's amounts, CURRTOTAL and LOCALTOTAL the
    // cashier's. KasiyerKartSatirlariniOku appends its rows in this order.
    t.SetFields({{S("CODE"), FieldType::String, 25},
                 {S("NAME"), FieldType::String, 50},
                 {S("ORGCURRTOTAL"), FieldType::Float, 0, S(kTutarFormati)},
                 {S("CURRTOTAL"), FieldType::Float, 0, S(kTutarFormati)},
                 {S("CURRCODE"), FieldType::String, 20},
                 {S("CURRRATE"), FieldType::Float},
                 {S("LOCALTOTAL"), FieldType::Float},
                 {S("ORGLOCALTOTAL"), FieldType::Float}});
    t.Open();
}

void KasiyerToplamTablosunuKur(MemTable &t)
{
    t.setObjectName(S("dxMemTotals"));
    if (t.Active())
        t.Close();
    QList<FieldDef> fields;
    // These names are also the ones ToplamSatiriniYaz writes and the Toplamlar pipeline reads.
    for (const char *f : {"TOTALS_CASH", "TOTALS_CREDITCARD", "TOTALS_TOTAL", "CASHIER_CASH",
                          "CASHIER_CREDITCARD", "CASHIER_TOTAL", "DIFF_TOTAL"})
        fields << FieldDef{S(f), FieldType::Float};
    fields << FieldDef{S("DESCRIPTION_"), FieldType::String, 250};
    for (const char *f : {"KSCODE", "CASHIERCODE", "CASHIERNAME"})
        fields << FieldDef{S(f), FieldType::String, 100};
    t.SetFields(fields);
    t.Open();
}

void BanknotSatirlariniHazirla(MemTable &t, const QString &yerelParaBirimiKodu)
{
    t.EmptyTable();
    QList<QVariantList> rows;
    rows.reserve(50);
    // Each row starts with no count and no value, in local currency at rate 1. Its total stays 0
    // until it is filled in, and the report leaves such rows out.
    for (int i = 0; i < 50; ++i)
        rows << QVariantList{0.0, QString(), 0.0, 0.0, yerelParaBirimiKodu, 1.0, 0.0};
    t.AppendRows(std::move(rows));
    t.First();
}

bool KasiyerSistemToplamlariniOku(Database &db, const TKasiyerHesapOrtami &o,
                                  TKasiyerSistemToplamlari &t)
{
    // The queries below add to these fields, so a second call has to start from zero.
    t = {};
    const SqlParams params = GunVeKasiyer(o);
    // A failed query only turns this to false; the others still run, so on false the totals may be
    // partial.
    bool ok = true;

    // Payments of completed documents: cash, card and gift card, net of the
    // money paid back.
    QList<Satir> rows;
    if (Oku(db,
            S("SELECT P.TYPE_, "
              "SUM(CASE WHEN P.PAYMENTTYPE = 1 THEN P.TOTAL ELSE 0 END) AS BRUTNAKIT, "
              "SUM(CASE WHEN P.PAYMENTTYPE = 2 THEN P.TOTAL ELSE 0 END) AS NAKITIADE "
              "FROM BV_STPAYMENT P XXNOLOCKXX "
              "INNER JOIN BV_STFICHE STF XXNOLOCKXX ON STF.LOGICALREF = P.STFICHEREF "
              "WHERE STF.CANCELLED = 0 AND") +
                S(kGunKosulu) + S("AND P.TYPE_ IN (0, 1, 5) GROUP BY P.TYPE_"),
            params, rows)) {
        // One row for each TYPE_. With 500 cash taken, 20 paid back and 100 net by gift card,
        // Nakit becomes 580, NakitDetay 500, NakitIade 20 and HediyeKarti 100.
        for (const Satir &r : rows) {
            const double brut = F(r, "BRUTNAKIT");
            const double iade = F(r, "NAKITIADE");
            const double net = brut - iade;
            switch (r.value(S("TYPE_")).toInt()) {
            case 0:
                // Added, not assigned, because types 0 and 5 both go into Nakit and their rows can
                // come in either order.
                t.Nakit += net;
                t.NakitDetay = brut;
                t.NakitIade = iade;
                break;
            case 5:
                t.Nakit += net;
                // The gift card amount is already inside Nakit; this is a detail of it and must
                // not be added to a total again.
                t.HediyeKarti = net;
                break;
            case 1:
                t.KrediKarti = net;
                break;
            default:
                break;
            }
        }
    } else {
        ok = false;
    }

    // Till cash in and out.
    if (Oku(db,
            S("SELECT P.TYPE_, SUM(P.TOTAL) AS TOTAL FROM BV_STPAYMENT P XXNOLOCKXX WHERE") +
                S(kGunKosulu) + S("AND P.TYPE_ IN (12, 13) GROUP BY P.TYPE_"),
            params, rows)) {
        for (const Satir &r : rows) {
            const double total = F(r, "TOTAL");
            // The query lets through only 12 and 13, so the other branch is cash out. From a Nakit
            // of 580, 200 in and 50 out leave 730.
            if (r.value(S("TYPE_")).toInt() == 12) {
                t.Nakit += total;
                t.NakitGiris = total;
            } else {
                t.Nakit -= total;
                t.NakitCikis = total;
            }
        }
    } else {
        ok = false;
    }

    // Installment collections in cash and by card.
    if (Oku(db,
            S("SELECT SUM(CASE WHEN P.TYPE_ = 14 THEN P.TOTAL ELSE 0 END) AS INSTALLPAY_CASH, "
              "SUM(CASE WHEN P.TYPE_ = 15 THEN P.TOTAL ELSE 0 END) AS INSTALLPAY_BANKCARD "
              "FROM BV_STPAYMENT P XXNOLOCKXX WHERE") +
                S(kGunKosulu) + S("AND P.TYPE_ IN (14, 15)"),
            params, rows)) {
        // An aggregate without GROUP BY gives one row even when nothing matches, with nulls that F
        // reads as 0. An empty list gives a default row and so 0 as well.
        const Satir r = rows.value(0);
        const double cash = F(r, "INSTALLPAY_CASH");
        const double card = F(r, "INSTALLPAY_BANKCARD");
        if (cash > 0) {
            t.Nakit += cash;
            t.NakitTahsilat = cash;
        }
        // Card collections go into the card total alone; they have no detail figure of their own.
        if (card > 0)
            t.KrediKarti += card;
    } else {
        ok = false;
    }

    // Cash and card slips against ERP accounts.
    if (Oku(db,
            S("SELECT SUM(CASE WHEN P.TYPE_ = 0 AND P.PAYMENTTYPE = 1 THEN P.TOTAL ELSE 0 END) "
              "AS CASHTOTAL_RECEIPT, "
              "SUM(CASE WHEN P.TYPE_ = 0 AND P.PAYMENTTYPE = 2 THEN P.TOTAL ELSE 0 END) "
              "AS CASHTOTAL_PAYOUT, "
              "SUM(CASE WHEN P.TYPE_ = 1 THEN P.TOTAL ELSE 0 END) AS BANKCARDTOTAL "
              "FROM BV_CLFICHE P XXNOLOCKXX WHERE") +
                S(kGunKosulu) + S("AND P.TYPE_ IN (0, 1)"),
            params, rows)) {
        const Satir r = rows.value(0);
        const double receipt = F(r, "CASHTOTAL_RECEIPT");
        const double payout = F(r, "CASHTOTAL_PAYOUT");
        const double card = F(r, "BANKCARDTOTAL");
        // Here PAYMENTTYPE tells money received (1) from money paid out (2). Each sum counts only
        // when above zero.
        if (receipt > 0) {
            t.Nakit += receipt;
            // Adds to the installment cash assigned by the query before, so that query must stay
            // first: 300 there and 150 here give 450.
            t.NakitTahsilat += receipt;
        }
        if (payout > 0) {
            t.Nakit -= payout;
            t.NakitOdeme += payout;
        }
        if (card > 0)
            t.KrediKarti += card;
    } else {
        ok = false;
    }
    return ok;
}

bool KasiyerKartSatirlariniOku(Database &db, const TKasiyerHesapOrtami &o, MemTable &cards)
{
    cards.EmptyTable();
    // The dialect supplies the rounding for the expression below. A slip of 1000 at a rate of 32
    // counts as 31.25; one in local currency or without a rate stays 1000, which also keeps the
    // division away from zero.
    const Dialect &d = db.GetDialect();
    // A slip in a foreign currency counts its amount in that currency.
    const QString slipCurrency =
        S("CASE WHEN COALESCE(P.TRANSCURRTYPE, 0) = 0 OR P.TRANSCURRTYPE = :YEREL "
          "OR COALESCE(P.TRANSCURRRATE, 0) = 0 THEN P.TOTAL ELSE ") +
        d.Round(S("P.TOTAL / P.TRANSCURRRATE"), 6) + S(" END");
    // One template for three sources: %1 the currency amount, %2 the table, %3 an optional join,
    // %4 the extra condition. The join text must end with a blank, as INNER JOIN follows it
    // directly. Payments whose account has no BV_CARDS row of type 4 drop out.
    const QString part = S("SELECT C.CODE, C.NAME, P.TRANSCURRTYPE AS CURRTYPE, "
                           "P.TRANSCURRRATE AS CURRRATE, SUM(P.TOTAL) AS TOTAL, "
                           "SUM(%1) AS CURRTOTAL FROM %2 P XXNOLOCKXX %3"
                           "INNER JOIN BV_CARDS C XXNOLOCKXX ON C.CARDREF = P.BNACCREF "
                           "AND C.TYPE_ = 4 WHERE") +
                         S(kGunKosulu) +
                         S("%4 GROUP BY C.CODE, C.NAME, P.TRANSCURRTYPE, P.TRANSCURRRATE");
    // The join to the document is there for the CANCELLED test, so card payments of cancelled
    // documents are not counted.
    const QString payments =
        part.arg(S("P.CURTOTAL"), S("BV_STPAYMENT"),
                 S("INNER JOIN BV_STFICHE STF XXNOLOCKXX ON STF.LOGICALREF = P.STFICHEREF "),
                 S("AND P.TYPE_ = 1 AND STF.CANCELLED = 0 AND P.PAYMENTTYPE = 1"));
    // Collections are read from the payments alone, so the join is left empty.
    const QString collections = part.arg(S("P.CURTOTAL"), S("BV_STPAYMENT"), QString(),
                                         S("AND P.TYPE_ = 15 AND P.PAYMENTTYPE = 1"));
    const QString slips = part.arg(slipCurrency, S("BV_CLFICHE"), QString(),
                                   S("AND P.TYPE_ = 1 AND P.PAYMENTTYPE = 1"));
    SqlParams params = GunVeKasiyer(o);
    // Used by the slip part only; the day and cashier parameters serve all three parts.
    params.insert(S("YEREL"), o.YerelParaBirimiTipi);
    QList<Satir> rows;
    // UNION ALL keeps equal rows. If payments and slips both give 100 for the same card, currency
    // and rate, the outer SUM must see both and make 200. Since the rate is part of the grouping,
    // a card used at two rates gets two rows.
    const bool ok = Oku(db,
                        S("SELECT U.CODE, U.NAME, U.CURRTYPE, U.CURRRATE, SUM(U.TOTAL) AS TOTAL, "
                          "SUM(U.CURRTOTAL) AS CURRTOTAL FROM (") +
                            payments + S(" UNION ALL ") + collections + S(" UNION ALL ") + slips +
                            S(") U GROUP BY U.CODE, U.NAME, U.CURRTYPE, U.CURRRATE "
                              "ORDER BY U.CODE, U.CURRTYPE, U.CURRRATE"),
                        params, rows);
    QList<QVariantList> out;
    for (const Satir &r : rows) {
        const double total = F(r, "TOTAL");
        const double currTotal = F(r, "CURRTOTAL");
        const int currType = r.value(S("CURRTYPE")).toInt();
        const double rate = F(r, "CURRRATE");
        // A row without a currency amount is in local currency.
        const bool yerel = currTotal == 0 && currType == 0 && qint64(rate) == 0;
        // The values follow the field order of KasiyerKrediKartiTablosunuKur. The cashier's
        // CURRTOTAL and LOCALTOTAL start at 0. A row with TOTAL 750 and no currency, rate or
        // currency amount gets 750 as ORGCURRTOTAL at rate 1.
        out << QVariantList{r.value(S("CODE")).toString(),
                            r.value(S("NAME")).toString(),
                            yerel ? total : currTotal,
                            0.0,
                            ParaBirimiKoduGetir(currType, &db),
                            yerel ? 1.0 : rate,
                            0.0,
                            total};
    }
    cards.AppendRows(std::move(out));
    cards.SortBy({S("ORGCURRTOTAL")}, {true});
    cards.First();
    return ok;
}

namespace {

// Works on the table's current row and neither opens it for editing nor posts it; both are left to
// the caller.
void YerelTutariHesapla(MemTable &t)
{
    const double curr = t.FieldByName(S("CURRTOTAL")).AsFloat();
    const double rate = t.FieldByName(S("CURRRATE")).AsFloat();
    // 100 at a rate of 32 gives 3200. Without a positive rate the amount is taken as local
    // already, so 100 stays 100.
    t.FieldByName(S("LOCALTOTAL")).SetValue(rate > 0 ? curr * rate : curr);
}

} // namespace

void BanknotSatiriniHesapla(MemTable &t)
{
    // Must be written before YerelTutariHesapla, which reads it: 5 notes of 200 make 1000, and at
    // rate 1 the local total is 1000 too.
    t.FieldByName(S("CURRTOTAL"))
        .SetValue(t.FieldByName(S("AMOUNT")).AsFloat() * t.FieldByName(S("CONVFACT")).AsFloat());
    YerelTutariHesapla(t);
}

// A card row has no count or note value, so its CURRTOTAL is taken as it stands and only the local
// amount is derived.
void KartSatiriniHesapla(MemTable &t)
{
    YerelTutariHesapla(t);
}

double YerelToplam(const MemTable &t)
{
    // Without the field the index is negative, the loop does not run and the sum is 0. Rows are
    // read by number, so the table's current record does not move.
    const int field = t.FieldIndex(S("LOCALTOTAL"));
    double sum = 0;
    for (int r = 0; field >= 0 && r < t.RecordCount(); ++r)
        sum += t.NumberAt(r, field);
    return sum;
}

void TKasiyerHesapAlmaHesabi::SistemToplamlariniYaz(const TKasiyerSistemToplamlari &t)
{
    // Only the system side is replaced; the cashier's amounts written earlier stay and enter the
    // new difference.
    m_saklanan[Nakit] = t.Nakit;
    m_saklanan[KrediKarti] = t.KrediKarti;
    m_saklanan[NakitDetay] = t.NakitDetay;
    m_saklanan[HediyeKartiDetay] = t.HediyeKarti;
    m_saklanan[NakitIadeDetay] = t.NakitIade;
    m_saklanan[TahsilatNakitDetay] = t.NakitTahsilat;
    m_saklanan[NakitGiris] = t.NakitGiris;
    m_saklanan[NakitCikis] = t.NakitCikis;
    m_saklanan[OdemeNakitDetay] = t.NakitOdeme;
    Turet();
}

void TKasiyerHesapAlmaHesabi::KasiyerNakitYaz(double yerelTutar)
{
    // Takes local currency, whatever rate is set for showing; the division by the rate happens in
    // Turet.
    m_saklanan[KasiyerNakit] = yerelTutar;
    Turet();
}

void TKasiyerHesapAlmaHesabi::KasiyerKartYaz(double yerelTutar)
{
    m_saklanan[KasiyerKK] = yerelTutar;
    Turet();
}

void TKasiyerHesapAlmaHesabi::KurYaz(double kur)
{
    // Changes only what is shown. The stored amounts stay in local currency, so going from one
    // rate to another and back loses nothing.
    m_kur = kur;
    Turet();
}

void TKasiyerHesapAlmaHesabi::Turet()
{
    // Only cash and card are added, since the detail fields are already contained in them.
    m_saklanan[GenelToplam] = m_saklanan[Nakit] + m_saklanan[KrediKarti];
    m_saklanan[KasiyerToplam] = m_saklanan[KasiyerNakit] + m_saklanan[KasiyerKK];
    // Positive when the cashier hands over less than the system expects: 1000 against 950 gives
    // 50.
    m_saklanan[Fark] = m_saklanan[GenelToplam] - m_saklanan[KasiyerToplam];
    // Covers the derived fields too, so they must be computed first. A stored 3200 at a rate of 32
    // shows as 100; a rate of 0 shows 0 throughout instead of dividing by it.
    for (int a = 0; a < AlanSayisi; ++a)
        m_gosterilen[a] = m_kur != 0 ? m_saklanan[a] / m_kur : 0;
    // Each total from its own shown parts, as the screen adds them.
    m_gosterilen[GenelToplam] = m_gosterilen[Nakit] + m_gosterilen[KrediKarti];
    m_gosterilen[KasiyerToplam] = m_gosterilen[KasiyerNakit] + m_gosterilen[KasiyerKK];
}

void ToplamSatiriniYaz(MemTable &t, const TKasiyerHesapAlmaHesabi &h, const TKasiyerHesapOrtami &o,
                       const QString &aciklama)
{
    using H = TKasiyerHesapAlmaHesabi;
    // Keeps the table at one row: an empty table gets its first row, an edit already under way is
    // continued, and otherwise the first row is opened.
    if (t.IsEmpty())
        t.Append();
    else if (!t.IsEditing()) {
        t.First();
        t.Edit();
    }
    // Writes by field name, so the order of the calls is free. The description is cut to 250
    // characters, the size of its field.
    const auto set = [&t](const char *field, const QVariant &v) {
        t.FieldByName(S(field)).SetValue(v);
    };
    set("TOTALS_CASH", h.Gosterilen(H::Nakit));
    set("TOTALS_CREDITCARD", h.Gosterilen(H::KrediKarti));
    set("TOTALS_TOTAL", h.Gosterilen(H::GenelToplam));
    set("CASHIER_CASH", h.Gosterilen(H::KasiyerNakit));
    set("CASHIER_CREDITCARD", h.Gosterilen(H::KasiyerKK));
    set("CASHIER_TOTAL", h.Gosterilen(H::KasiyerToplam));
    set("DIFF_TOTAL", h.Gosterilen(H::Fark));
    set("DESCRIPTION_", aciklama.left(250));
    set("KSCODE", o.KSCODE);
    set("CASHIERCODE", o.CashierCode);
    set("CASHIERNAME", o.CashierName);
    // Also posts an edit that was open before the call, together with whatever was typed in it.
    t.Post();
}

namespace {

// The rows of a table as a pipeline's, RecId first, the rows kept by `keep`.
void TablodanDoldur(Pipeline &p, const MemTable &t, const std::function<bool(int)> &keep,
                    const QStringList &fold)
{
    // Counts the rows kept, not those read: if rows 0 and 2 of the table pass, they get RecId 1
    // and 2.
    int recId = 0;
    for (int r = 0; r < t.RecordCount(); ++r) {
        // An empty `keep` lets all rows through, as the totals table uses it.
        if (keep && !keep(r))
            continue;
        QVariantList row;
        row << ++recId;
        // Starts at 1 because field 0 is RecId, written just before; a pipeline passed here must
        // declare it first.
        for (int f = 1; f < p.fields.size(); ++f) {
            const report::PipelineField &pf = p.fields.at(f);
            // Looked up by name, so a pipeline may declare fewer fields than the table and in
            // another order.
            QVariant v = AsType(t.ValueAt(r, t.FieldIndex(pf.name)), pf.type);
            // Nulls are passed over, because toString would turn them into an empty text.
            if (fold.contains(pf.name) && !v.isNull())
                v = TurkceKarakterleriDonustur(v.toString());
            row << v;
        }
        p.rows << row;
    }
}

} // namespace

TRaporTasarimi KasiyerHesapAlmaRaporu(const MemTable &totals, const MemTable &cards,
                                      const MemTable &banknotes, bool fold)
{
    TRaporTasarimi r;
    r.FormAdi = S("TformCashierPymDesign");
    // If the built-in layout cannot be had, Yerlesik keeps its default and the report is still
    // filled.
    const report::TemplateResult builtIn = report::BuiltInLayout(QStringLiteral("cashierpayment"));
    if (builtIn.report)
        r.Yerlesik = *builtIn.report;

    // The names must match the table's fields, as TablodanDoldur finds the values by them; the
    // last text is the caption.
    Pipeline toplamlar =
        Declare("Toplamlar", {{"RecId", 'i', 0},
                              {"TOTALS_CASH", 'f', 0, "Toplam Nakit"},
                              {"TOTALS_CREDITCARD", 'f', 0, "Toplam Kredi Kartı"},
                              {"TOTALS_TOTAL", 'f', 0, "Genel Toplam"},
                              {"CASHIER_CASH", 'f', 0, "Kasiyerden Alınan Nakit"},
                              {"CASHIER_CREDITCARD", 'f', 0, "Kasiyerden Alınan Kredi Kartı"},
                              {"CASHIER_TOTAL", 'f', 0, "Kasiyerden Alınan Genel Toplam"},
                              {"DIFF_TOTAL", 'f', 0, "Fark Toplamı"},
                              {"DESCRIPTION_", 's', 250, "Açıklama"},
                              {"KSCODE", 's', 100, "Kasa Kodu"},
                              {"CASHIERCODE", 's', 100, "Kasiyer Kodu"},
                              {"CASHIERNAME", 's', 100, "Kasiyer Adı"}});
    TablodanDoldur(toplamlar, totals, {}, {});

    Pipeline kart = Declare("KrediKarti", {{"RecId", 'i', 0},
                                           {"CODE", 's', 25, "Hesap Kodu"},
                                           {"NAME", 's', 50, "Hesap Açıklaması"},
                                           {"ORGCURRTOTAL", 'f', 0, "POS Tutar"},
                                           {"CURRTOTAL", 'f', 0, "Tutar"},
                                           {"CURRCODE", 's', 0, "Döviz Kodu"}});
    // Rows are chosen by the system's amount, not the cashier's, so a card with recorded sales is
    // listed even when the cashier entered nothing for it.
    const int pos = cards.FieldIndex(S("ORGCURRTOTAL"));
    TablodanDoldur(
        kart, cards, [&](int row) { return cards.NumberAt(row, pos) > 0; },
        fold ? QStringList{S("CODE"), S("NAME"), S("CURRCODE")} : QStringList{});

    Pipeline banknot = Declare("Banknot", {{"RecId", 'i', 0},
                                           {"AMOUNT", 'f', 0, "Adet"},
                                           {"PRICECAPTION", 's', 10, "PRICECAPTION"},
                                           {"CURRTOTAL", 'f', 0, "Toplam"},
                                           {"CONVFACT", 'f', 0, "Değeri"},
                                           {"CURRCODE", 's', 0, "Döviz Kodu"}});
    // Of the 50 prepared rows only those with a positive total are printed: 3 filled rows give 3
    // lines.
    const int total = banknotes.FieldIndex(S("CURRTOTAL"));
    TablodanDoldur(
        banknot, banknotes, [&](int row) { return banknotes.NumberAt(row, total) > 0; },
        fold ? QStringList{S("PRICECAPTION"), S("CURRCODE")} : QStringList{});

    r.Veri.Add(std::move(toplamlar));
    r.Veri.Add(std::move(kart));
    r.Veri.Add(std::move(banknot));
    return r;
}

void KasiyerHesapAlmaRaporuYazdir(const MemTable &totals, const MemTable &cards,
                                  const MemTable &banknotes)
{
    TRaporTasarimi rapor =
        KasiyerHesapAlmaRaporu(totals, cards, banknotes, Session().PrintTrSupportAcik);
    TDizaynSecimAyarlari a;
    a.xReportType = 14;
    // Copied before the report is moved into the chooser below.
    a.xOwnerForm = rapor.FormAdi;
    a.boolDirectPrint = true;
    DizaynSecici()(std::move(rapor), a);
}
