/*
 * Builds and prints two reports: the general sales totals of a period and the totals per salesman.
 * For the first, Hazirla runs a series of queries that share one set of parameters and conditions
 * held by Okuma, completes the results with sums made in code, and fills one pipeline per subject.
 * For the second, SatisElemaniRaporu reads the cards and document lines once and does the grouping
 * and percentage shares in memory. The two Yazdir functions fetch the connections, build the
 * report and pass it to the design chooser. Column names in the SQL, the keys inserted in code and
 * the declared pipeline fields have to agree, since Fill joins them by name and leaves a null
 * where none matches.
 */
#include "GeneralSalesReport.h"

#include <vector>

#include <QSet>

#include "Connections.h"
#include "CurrencyLookups.h"
#include "DateUtils.h"
#include "MessageHelpers.h"
#include "PrintingPorts.h"
#include "ReportSums.h"
#include "Session.h"
#include "SqlHelpers.h"
#include "app/FormatSettings.h"
#include "app/Text.h"
#include "db/Database.h"
#include "db/Dialect.h"
#include "db/Query.h"
#include "report/ReportBuiltIn.h"

using report::Pipeline;
using namespace formrows;

namespace {

QString S(const char *text)
{
    return QString::fromUtf8(text);
}

// A missing key or a NULL reads as 0, so sums can be made from rows that lack a column and even
// from an empty row.
double F(const Satir &r, const char *name)
{
    return r.value(QString::fromLatin1(name)).toDouble();
}

// The rounding digits of report SQL, set whatever TOTALPENNYDIGIT says.
constexpr int kToplamHanesi = 2;
// Used by SqlYuvarlamaIfadesi when its toplamHanesi argument is false.
constexpr int kKurHanesi = 6;

// Both conditions name the alias STF, so they only work in a query that starts with
// Okuma::Belgeler. They contain nothing but ANDed terms, so another term can be put before them
// with AND and no brackets.
const char kSatis[] = "STF.TYPE_ IN (0,1,4,5,8) AND STF.CANCELLED = 0";
const char kIade[] = "STF.TYPE_ IN (2,3,6,7) AND STF.CANCELLED = 0";

// The reads of one run: the period, the filter's conditions and R(x).
class Okuma
{
public:
    // The filter is kept by reference and read again by R, so it must outlive this object.
    Okuma(Database &db, const TSatisRaporuFiltresi &f)
        : m_db(db)
        , m_f(f)
    {
        m_params = {{S("BASLANGIC"), f.Baslangic}, {S("BITIS"), f.Bitis}};
        // The cashier and till are bound only when they are not blank. Kosul tests for these same
        // keys, which keeps the placeholders in the SQL and the bound values in step.
        if (!f.KasiyerKodu.trimmed().isEmpty())
            m_params.insert(S("KASIYER"), f.KasiyerKodu.trimmed());
        if (!f.KasaKodu.trimmed().isEmpty())
            m_params.insert(S("KASA"), f.KasaKodu.trimmed());
    }

    // The cashier and till conditions on `alias`.
    QString Kosul(const QString &alias) const
    {
        // Stays empty when neither filter is set. Otherwise it starts with " AND", so it has to
        // follow an existing condition.
        QString k;
        if (m_params.contains(S("KASIYER")))
            k += S(" AND (") + alias + S(".CASHIERCODE = :KASIYER)");
        if (m_params.contains(S("KASA")))
            k += S(" AND (") + alias + S(".KSCODE = :KASA)");
        return k;
    }
    // Every document of the period, whatever its type or state.
    QString Belgeler() const
    {
        // Defines the common table STF and ends after its closing bracket, so the caller continues
        // either with SELECT or with a comma and a further table. CANCELLED and DOCSTATE are
        // passed through unfiltered, because the batches count cancelled and held documents too.
        return S("WITH STF AS (SELECT D.LOGICALREF, D.TYPE_, D.CANCELLED, D.DOCSTATE, "
                 "D.TOTALDISCOUNTS, D.TOTALSURCHARGE, D.NETTOTAL, D.VATMATRAH, D.VATAMNT "
                 "FROM BV_STFICHE D XXNOLOCKXX WHERE D.DATE_ BETWEEN :BASLANGIC AND :BITIS") +
               Kosul(S("D")) + S(") ");
    }
    QString R(const QString &x) const
    {
        // Converts to the reporting currency inside the SQL: with Kur 4, an amount of 100 becomes
        // 25.00. The rounding is done on each row before summing, not on the total.
        return SqlYuvarlamaIfadesi(x, true, m_f.Kur, m_db.GetDialect());
    }
    bool Oku(const QString &sql, QList<Satir> &rows, Database *on = nullptr) const
    {
        // The qualified name is needed, as a plain Oku would find this method. `on` reads from
        // another connection with the same parameters.
        return formrows::Oku(on ? *on : m_db, sql, m_params, rows);
    }
    const SqlParams &Parametreler() const { return m_params; }

private:
    Database &m_db;
    const TSatisRaporuFiltresi &m_f;
    SqlParams m_params;
};

// The report's pipelines, each without automatic fields.
Pipeline Basliklar()
{
    // The field names match FisBasligiTanimi, but the designer aliases differ, so the two
    // declarations are not interchangeable for a design that shows aliases.
    return Declare("Fis_Basligi_Bilgileri", {{"EXP1", 's', 40, "Fiş Başlığı 1"},
                                             {"EXP2", 's', 40, "Fiş Başlığı 2"},
                                             {"EXP3", 's', 40, "Fiş Başlığı 3"},
                                             {"EXP4", 's', 40, "Fiş Başlığı 4"},
                                             {"EXP5", 's', 40, "Fiş Başlığı 5"},
                                             {"EXP6", 's', 40, "Fiş Başlığı 6"}});
}

Pipeline GenelToplamlar()
{
    // TOTAL_CANCELLED_AMOUNT comes from no query column; Hazirla adds it to the row before Fill.
    return Declare("Genel_Toplamlar", {{"DISCOUNTS_TOTAL", 'f', 0, "İndirim Tutarı"},
                                       {"ITEM_CANCELLED_TOTAL", 'f', 0, "Ürün İptal Tutarı"},
                                       {"DOC_CANCELLED_TOTAL", 'f', 0, "Belge İptal Tutarı"},
                                       {"TOTAL_CANCELLED_AMOUNT", 'f', 0, "Toplam İptal Tutarı "},
                                       {"EXPENSE_TOTAL", 'f', 0, "Masraf Tutarı"}});
}

Pipeline BelgelerPipeline()
{
    // The INVS, FCHS, RTRN and ORDR names are put together in Hazirla from a prefix and a column
    // name, so renaming a field here means changing that loop as well. Orders declare no cancelled
    // or VAT fields; the values computed for them are dropped by Fill.
    return Declare("Belgeler", {{"REPORTDATE", 's', 25, "Rapor Tarihi"},
                                {"SHAMSIREPORTDATE", 's', 25, "Shamsi Rapor Tarihi"},
                                {"INVSCOUNT_", 'i', 0, "Fatura Sayısı"},
                                {"INVSCANCELLEDCOUNT_", 'i', 0, "Fatura İptal Sayısı"},
                                {"INVSTOTAL", 'f', 0, "Fatura Matrah Tutarı"},
                                {"INVSVATTOTAL", 'f', 0, "Fatura KDV Tutarı"},
                                {"INVSCANCELLEDTOTAL_", 'f', 0, "Fatura İptal Tutarı"},
                                {"FCHSCOUNT_", 'i', 0, "İrsaliye Sayısı"},
                                {"FCHSCANCELLEDCOUNT_", 'i', 0, "İrsaliye İptal Sayısı"},
                                {"FCHSTOTAL", 'f', 0, "İrsaliye Matrah Tutarı"},
                                {"FCHSVATTOTAL", 'f', 0, "İrsaliye KDV Tutarı"},
                                {"FCHSCANCELLEDTOTAL_", 'f', 0, "İrsaliye İptal Tutarı"},
                                {"RTRNCOUNT_", 'i', 0, "İade Sayısı"},
                                {"RTRNCANCELLEDCOUNT_", 'i', 0, "İade İptal Sayısı"},
                                {"RTRNTOTAL", 'f', 0, "İade Matrah Tutarı"},
                                {"RTRNVATTOTAL", 'f', 0, "İade KDV Tutarı"},
                                {"RTRNCANCELLEDTOTAL_", 'f', 0, "İade İptal Tutarı"},
                                {"ORDRCOUNT_", 'i', 0, "Sipariş Sayısı"},
                                {"ORDRTOTAL", 'f', 0, "Sipariş Matrah Tutarı"},
                                {"WAITCOUNT_", 'i', 0, "Bekleyen Evrak Sayısı"},
                                {"WAITTOTAL", 'f', 0, "Bekleyen Evrak Toplam Tutarı"},
                                {"KSCODE", 's', 10, "Kasa Kodu"},
                                {"CASHIERCODE", 's', 10, "Kasiyer Kodu"},
                                {"INVSNETTOTAL", 'f', 0, "Fatura Toplam Tutarı"},
                                {"FCHSNETTOTAL", 'f', 0, "İrsaliye Toplam Tutarı"},
                                {"RTRNNETTOTAL", 'f', 0, "İade Toplam Tutarı"},
                                {"ORDRNETTOTAL", 'f', 0, "Sipariş Toplam Tutarı"},
                                {"RDCURRCODE", 's', 10, "Raporlama Döviz Kodu"},
                                {"INSTALLMENTTOTAL", 'f', 0, "Taksitli Satış Toplamı"}});
}

Pipeline OdemelerPipeline()
{
    // Several of these hold sums made in Hazirla instead of the raw query column: CASH_, for one,
    // also contains the installment cash. The helper columns RETURNTOT and STFICHECUFFTOTAL are
    // left undeclared and so never reach the report.
    return Declare("Odemeler",
                   {{"CASH_", 'f', 0, "Nakit"},
                    {"BANKCARD_", 'f', 0, "Banka Kartı"},
                    {"CUSTOMERCHECK_", 'f', 0, "Müşteri Çeki"},
                    {"CUSTOMEREQUITY_", 'f', 0, "Müşteri Senedi"},
                    {"POINT_", 'f', 0, "Puanla Ödeme"},
                    {"PAYTOTAL", 'f', 0, "Toplam"},
                    {"CASH_IN", 'f', 0, "Kasa Giriş"},
                    {"CASH_OUT", 'f', 0, "Kasa Çıkış"},
                    {"RETURNDEDUCTEDTOT", 'f', 0, "İade Düşülmüş Toplam"},
                    {"CUFFTOTAL_", 'f', 0, "Veresiye (Toplam)"},
                    {"ORDCUFFTOTAL_", 'f', 0, "Veresiye (Sipariş Açık Hesap)"},
                    {"INSTALLPAY_CASH", 'f', 0, "Taksit Tahsilatı (Nakit)"},
                    {"INSTALLPAY_BANKCARD", 'f', 0, "Taksit Tahsilatı (Banka Kartı)"},
                    {"INSTALLPAY_CHEQUE", 'f', 0, "Taksit Tahsilatı (Çek)"},
                    {"INSTALLPAY_BANKTRANSFER", 'f', 0, "Taksit Tahsilatı (Banka Havalesi)"},
                    {"CASHRETURN", 'f', 0, "Nakit İade"},
                    {"BANKCARDRETURN", 'f', 0, "Banka Kartı İade"},
                    {"LOCALCURRCODE", 's', 10, "Döviz Kodu"},
                    {"LOCALCURRRATE", 'f', 0, "Döviz Kuru"},
                    {"CASHTOTAL_RECEIPT", 'f', 0, "Nakit Tahsilat"},
                    {"CASHTOTAL_PAYOUT", 'f', 0, "Nakit Ödeme"},
                    {"CREDITTOTAL_RECEIPT", 'f', 0, "Cari Hesap Kredi Tahsilat"}});
}

Pipeline BankaIadeDetayi()
{
    // Holds one row per account, and none when the period has no card refunds.
    return Declare("BankaIadeDetayi", {{"CODE", 's', 25, "Banka Hesap Kodu"},
                                       {"NAME", 's', 50, "Banka Hesap Açıklaması"},
                                       {"TOTAL", 'f', 0, "Tutar"}});
}

Pipeline Iadeler()
{
    return Declare("Iadeler", {{"CUFFRETURNTOTAL", 'f', 0, "Açık Hesap İade Tutarı"},
                               {"INSTRETURNTOTAL", 'f', 0, "Taksit İade Tutarı"},
                               {"DISCRETURNTOTAL", 'f', 0, "İndirim İade Tutarı"},
                               {"EXPENSERETURNTOTAL", 'f', 0, "Masraf İade Tutarı"}});
}

// SUM(CASE WHEN condition THEN COALESCE(amount, 0) ELSE 0 END) AS name
QString Toplam(const QString &kosul, const QString &tutar, const char *ad)
{
    // The inner COALESCE turns a NULL amount into 0. The outer one covers SUM over no rows at all,
    // which SQL gives as NULL.
    return S("COALESCE(SUM(CASE WHEN ") + kosul + S(" THEN COALESCE(") + tutar +
           S(", 0) ELSE 0 END), 0) AS ") + QString::fromLatin1(ad);
}

} // namespace

QString SqlYuvarlamaIfadesi(const QString &ifade, bool toplamHanesi, double bolen,
                            const Dialect &dialect)
{
    // A blank expression gives blank SQL, not a division with nothing on its left.
    if (ifade.trimmed().isEmpty())
        return QString();
    const QString divisor = SayiyiSqlMetnineCevir(true, bolen);
    // A divisor that comes out as NULL makes the whole expression the literal NULL, so no division
    // is written.
    if (divisor == QLatin1String("NULL"))
        return divisor;
    // The expression is put before the division without brackets. A single column or a CASE ...
    // END is fine, but "A + B" would divide only B, so a caller with a sum has to bracket it.
    return dialect.Round(ifade + S(" / ") + divisor, toplamHanesi ? kToplamHanesi : kKurHanesi);
}

void KasaDovizi(Database &db, const TSatisRaporuOrtami &ortam, QString &kod, double &kur)
{
    // Starts from the local currency at rate 1 and looks up another only when the till's type is
    // set and differs from the local one.
    kod = ortam.YerelParaBirimiKodu;
    kur = 1;
    if (ortam.LOCALCURRTYPE > 0 && ortam.LOCALCURRTYPE != ortam.YerelParaBirimiTipi) {
        kod = ParaBirimiKoduGetir(ortam.LOCALCURRTYPE, &db);
        kur = DovizTipiKuruGetir(ortam.LOCALCURRTYPE, &db);
        // A missing or negative rate falls back to 1, while the currency code that was looked up
        // is kept.
        if (kur <= 0)
            kur = 1;
    }
}

// Reads the header lines into their pipeline. When the query fails the pipeline still comes back
// with its fields, but without rows.
Pipeline FisBasligiBilgileri(Database &db, bool katla)
{
    Pipeline basliklar = Basliklar();
    QList<Satir> rows;
    if (formrows::Oku(db,
                      S("SELECT EXP1, EXP2, EXP3, EXP4, EXP5, EXP6 FROM BV_HEADER XXNOLOCKXX "
                        "WHERE TYPE_ = 0 ORDER BY LOGICALREF"),
                      {}, rows)) {
        // With no header stored, one row of nulls is made, so the pipeline still has a row to
        // print.
        if (rows.isEmpty())
            rows << Satir{};
        if (katla)
            Fold(rows, {"EXP1", "EXP2", "EXP3", "EXP4", "EXP5", "EXP6"});
        Fill(basliklar, rows);
    }
    return basliklar;
}

// Copies the session values once, so the report functions depend only on their arguments and can
// run with other settings.
TSatisRaporuOrtami TSatisRaporuOrtami::Oturumdan()
{
    const SessionValues &s = Session();
    TSatisRaporuOrtami o;
    o.KSCODE = s.KSCODE;
    o.YerelParaBirimiTipi = s.YerelParaBirimiTipi;
    o.YerelParaBirimiKodu = s.YerelParaBirimiKodu;
    o.LOCALCURRTYPE = s.LOCALCURRTYPE;
    o.Katla = s.PrintTrSupportAcik;
    return o;
}

TFormGeneralSalesReport::TFormGeneralSalesReport()
{
    m_rapor.FormAdi = S("TFormGeneralSalesReport");
    const report::TemplateResult builtIn = report::BuiltInLayout(QStringLiteral("generalsales"));
    // Yerlesik keeps its default when no built-in layout of that name is found.
    if (builtIn.report)
        m_rapor.Yerlesik = *builtIn.report;
}

Satir TFormGeneralSalesReport::PipelineSatiri(const QString &pipeline, int row) const
{
    formrows::Satir out;
    const Pipeline *p = m_rapor.Veri.Find(pipeline);
    // An unknown pipeline or a row past the end gives an empty row. The lower bound is not tested,
    // so row must be 0 or more.
    if (!p || row >= p->rows.size())
        return out;
    // Indexing the row by the field position relies on Fill having written one value per declared
    // field.
    for (int f = 0; f < p->fields.size(); ++f)
        out.insert(p->fields.at(f).name, p->rows.at(row).at(f));
    return out;
}

// Gathers all pipelines for one period. Only a failure of the payments query in batch 2 ends the
// run with false and sets hata. A failure in another batch leaves its pipeline without rows, or
// with zeros for the slips of batch 3, and the report goes on.
bool TFormGeneralSalesReport::Hazirla(Database &db, Database &ikinci,
                                      const TSatisRaporuFiltresi &filtre,
                                      const TSatisRaporuOrtami &ortam, QString &hata)
{
    // Clears the result of an earlier call. The pipelines are added only at the very end, so after
    // a failure Veri stays empty and is never half filled.
    m_rapor.Veri = {};
    const Okuma o(db, filtre);
    const auto R = [&o](const char *x) { return o.R(S(x)); };

    // Batch 1: discounts, surcharges and cancellations of the period.
    Pipeline genel = GenelToplamlar();
    // Reused by batches 1, 4 and 5; Oku empties it at the start of each read.
    QList<formrows::Satir> rows;
    // The two cancellation figures cannot overlap: DOC_CANCELLED_TOTAL takes whole documents with
    // CANCELLED = 1, while ITEM_CANCELLED_TOTAL takes LINETYPE 1 lines only from documents with
    // CANCELLED = 0.
    if (o.Oku(
            o.Belgeler() + S("SELECT ") +
                Toplam(S("STF.CANCELLED = 0"), R("STF.TOTALDISCOUNTS"), "DISCOUNTS_TOTAL") +
                S(", ") + Toplam(S("STF.CANCELLED = 0"), R("STF.TOTALSURCHARGE"), "EXPENSE_TOTAL") +
                S(", ") + Toplam(S("STF.CANCELLED = 1"), R("STF.NETTOTAL"), "DOC_CANCELLED_TOTAL") +
                S(", COALESCE((SELECT SUM(COALESCE(") + R("STL.TOTAL") +
                S(", 0)) FROM BV_STLINE STL XXNOLOCKXX INNER JOIN STF F ON F.LOGICALREF = "
                  "STL.STFICHEREF WHERE STL.LINETYPE = 1 AND F.CANCELLED IN (0)), 0) "
                  "AS ITEM_CANCELLED_TOTAL FROM STF"),
            rows) &&
        !rows.isEmpty()) {
        formrows::Satir &r = rows.first();
        // Cancelled items of 15 and cancelled documents of 100 give 115. It has to be inserted
        // before Fill, which copies only what the row holds by then.
        r.insert(S("TOTAL_CANCELLED_AMOUNT"),
                 F(r, "ITEM_CANCELLED_TOTAL") + F(r, "DOC_CANCELLED_TOTAL"));
        Fill(genel, rows);
    }

    // Batch 2, on the second connection: payments by kind, till cash in and out,
    // installment collections and on-account sales.
    Pipeline odemeler = OdemelerPipeline();
    {
        // These payments are chosen by their own date and are not joined to a document, so cash
        // movements and collections count even when no STF row belongs to them.
        const QString stp = S(" FROM BV_STPAYMENT STP XXNOLOCKXX WHERE STP.DATE_ BETWEEN "
                              ":BASLANGIC AND :BITIS") +
                            o.Kosul(S("STP"));
        // Makes one scalar subquery per payment type, with 0 when nothing matches. The arg call
        // applies only to the last literal, so the converted amount and the conditions are never
        // searched for place markers.
        const auto tip = [&](int type, const char *name) {
            return S("COALESCE((SELECT SUM(") + o.R(S("STP.TOTAL")) + S(")") + stp +
                   S(" AND STP.TYPE_ = %1), 0) AS ").arg(type) + QString::fromLatin1(name);
        };
        const QString satis = S(kSatis), iade = S(kIade);
        // C sums the payments joined to documents and has exactly one row, as it aggregates
        // without GROUP BY. The scalar subqueries stand beside it, so the whole result is one row
        // as well. ORDCUFFTOTAL_ (type 11) is a part of CUFFTOTAL_ (types 10 and 11) and must not
        // be added to it again. RETURNTOT skips payments with INSTRETURN = 1, which batch 4
        // reports on their own.
        const QString sql =
            o.Belgeler() + S(", C AS (SELECT ") +
            Toplam(S("P.TYPE_ = 0 AND ") + satis, R("P.TOTAL"), "CASH_") + S(", ") +
            Toplam(S("P.TYPE_ = 0 AND ") + iade, R("P.TOTAL"), "CASHRETURN") + S(", ") +
            Toplam(S("P.TYPE_ = 1 AND ") + satis, R("P.TOTAL"), "BANKCARD_") + S(", ") +
            Toplam(S("P.TYPE_ = 1 AND ") + iade, R("P.TOTAL"), "BANKCARDRETURN") + S(", ") +
            Toplam(S("P.TYPE_ = 2 AND ") + satis, R("P.TOTAL"), "CUSTOMERCHECK_") + S(", ") +
            Toplam(S("P.TYPE_ = 3 AND ") + satis, R("P.TOTAL"), "CUSTOMEREQUITY_") + S(", ") +
            Toplam(S("P.TYPE_ IN (10,11) AND ") + satis, R("P.TOTAL"), "CUFFTOTAL_") + S(", ") +
            Toplam(S("P.TYPE_ IN (11) AND ") + satis, R("P.TOTAL"), "ORDCUFFTOTAL_") + S(", ") +
            Toplam(S("P.TYPE_ = 4"), R("P.TOTAL"), "POINT_") + S(", ") +
            Toplam(iade, o.R(S("CASE WHEN COALESCE(P.INSTRETURN, 0) <> 1 THEN P.TOTAL ELSE 0 END")),
                   "RETURNTOT") +
            S(" FROM BV_STPAYMENT P XXNOLOCKXX INNER JOIN STF ON STF.LOGICALREF = P.STFICHEREF) "
              "SELECT C.*, ") +
            tip(12, "CASH_IN") + S(", ") + tip(13, "CASH_OUT") + S(", ") +
            tip(14, "INSTALLPAY_CASH") + S(", ") + tip(15, "INSTALLPAY_BANKCARD") + S(", ") +
            tip(16, "INSTALLPAY_CHEQUE") + S(", ") + tip(17, "INSTALLPAY_BANKTRANSFER") +
            S(", COALESCE((SELECT SUM(") + R("D.NETTOTAL") +
            S(") FROM BV_STFICHE D XXNOLOCKXX WHERE D.TYPE_ IN (0,1,4,5,8) AND D.CANCELLED = 0 "
              "AND D.DOCSTATE = 0 AND D.DATE_ BETWEEN :BASLANGIC AND :BITIS") +
            o.Kosul(S("D")) + S("), 0) AS STFICHECUFFTOTAL FROM C");
        Query q(ikinci);
        QString error;
        OpenQuery(sql, q, o.Parametreler(), false, false, &error);
        // The text is handed to the caller, which shows it; nothing has been added to the report
        // at this point.
        if (!error.isEmpty()) {
            hata = error;
            return false;
        }
        QList<formrows::Satir> p = Rows(q);
        // value(0) gives an empty row when the result has none, and F then reads zeros from it.
        formrows::Satir r = p.value(0);
        // The till's working currency beside the amounts.
        QString kod;
        double kur = 1;
        // The currency is looked up on the first connection, although the payments came from the
        // second.
        KasaDovizi(db, ortam, kod, kur);
        // These sums are made into locals before any key is overwritten, since the inserts below
        // reuse the names of the raw columns. Cash of 100 and installment cash of 20 give 120;
        // reading CASH_ again after its insert would count the 20 twice.
        const double cash = F(r, "CASH_") + F(r, "INSTALLPAY_CASH");
        const double card =
            F(r, "BANKCARD_") + F(r, "INSTALLPAY_BANKCARD") + F(r, "INSTALLPAY_BANKTRANSFER");
        const double cheque = F(r, "CUSTOMERCHECK_") + F(r, "INSTALLPAY_CHEQUE");
        // On-account sales come from two places: payment rows of types 10 and 11, and the net
        // totals of sales documents with DOCSTATE 0.
        const double cuff = F(r, "CUFFTOTAL_") + F(r, "STFICHECUFFTOTAL");
        // Cash 120, card 50, on account 30, cash in 10 and cash out 5 give 205. Point payments are
        // reported in POINT_ but are not part of this total.
        const double payTotal = cash + card + cheque + F(r, "CUSTOMEREQUITY_") + cuff +
                                F(r, "CASH_IN") - F(r, "CASH_OUT");
        r.insert(S("CASH_"), cash);
        r.insert(S("BANKCARD_"), card);
        r.insert(S("CUSTOMERCHECK_"), cheque);
        r.insert(S("CUFFTOTAL_"), cuff);
        r.insert(S("PAYTOTAL"), payTotal);
        // Continuing that example, returns of 15 leave 190.
        r.insert(S("RETURNDEDUCTEDTOT"), payTotal - F(r, "RETURNTOT"));
        r.insert(S("LOCALCURRCODE"), kod);
        r.insert(S("LOCALCURRRATE"), kur);
        // Set to zero beforehand, so a failed slip query shows 0 and not a null.
        for (const char *f : {"CASHTOTAL_RECEIPT", "CASHTOTAL_PAYOUT", "CREDITTOTAL_RECEIPT"})
            r.insert(QString::fromLatin1(f), 0.0);

        // Batch 3: the cash and current-account slips, not converted.
        const QDate d1 = filtre.Baslangic.date(), d2 = filtre.Bitis.date();
        // A copy, so the extra day and time values stay out of the parameters that the later
        // batches bind.
        SqlParams slipParams = o.Parametreler();
        slipParams.insert(S("GUN1"), QDateTime(d1, QTime(0, 0)));
        slipParams.insert(S("GUN2"), QDateTime(d2, QTime(0, 0)));
        // The times of day apply only on the first and last day. For a period from 1 May 08:00 to
        // 3 May 18:00, a slip of 1 May 07:30 is out, one of 2 May 07:30 is in and one of 3 May
        // 18:30 is out. The comparison is between texts, which works because the hours, minutes
        // and seconds have fixed widths.
        slipParams.insert(S("SAAT1"), filtre.Baslangic.time().toString(S("HH:mm:ss.zzz")));
        slipParams.insert(S("SAAT2"), filtre.Bitis.time().toString(S("HH:mm:ss.zzz")));
        QList<formrows::Satir> slips;
        // DATE_ holds the day, TIME its "hh:nn:ss": the moment compared piece by piece.
        if (formrows::Oku(
                db,
                S("SELECT SUM(CASE WHEN STP.TYPE_ = 0 AND STP.PAYMENTTYPE = 1 THEN STP.TOTAL ELSE "
                  "0 "
                  "END) AS CASHTOTAL_RECEIPT, SUM(CASE WHEN STP.TYPE_ = 0 AND STP.PAYMENTTYPE = 2 "
                  "THEN STP.TOTAL ELSE 0 END) AS CASHTOTAL_PAYOUT, SUM(CASE WHEN STP.TYPE_ = 1 AND "
                  "STP.PAYMENTTYPE = 1 THEN STP.TOTAL ELSE 0 END) AS CREDITTOTAL_RECEIPT "
                  "FROM BV_CLFICHE STP XXNOLOCKXX WHERE STP.DATE_ >= :GUN1 AND STP.DATE_ <= :GUN2 "
                  "AND (STP.DATE_ > :GUN1 OR COALESCE(STP.TIME, '') >= :SAAT1) "
                  "AND (STP.DATE_ < :GUN2 OR COALESCE(STP.TIME, '') <= :SAAT2)") +
                    o.Kosul(S("STP")) + S(" AND STP.TYPE_ IN (0,1)"),
                slipParams, slips) &&
            !slips.isEmpty()) {
            // SUM over no slips still returns one row, with NULLs; F turns them into 0.
            for (const char *f : {"CASHTOTAL_RECEIPT", "CASHTOTAL_PAYOUT", "CREDITTOTAL_RECEIPT"})
                r.insert(QString::fromLatin1(f), F(slips.first(), f));
        }
        // Copies only the declared fields, so the helper columns in r are left behind here.
        Fill(odemeler, {r});
    }

    // Batch 4: returns on account, installment refunds, discounts and surcharges
    // of the returns.
    Pipeline iadeler = Iadeler();
    // The payment sums come from the joined rows, while the document sums are separate subqueries.
    // A document with two payments would otherwise have its discount and surcharge counted twice.
    // The subqueries read BV_STFICHE directly, so they repeat the period and add the cashier and
    // till conditions themselves.
    if (o.Oku(o.Belgeler() + S("SELECT ") +
                  Toplam(S("P.TYPE_ IN (10,11) AND ") + S(kIade), R("P.TOTAL"), "CUFFRETURNTOTAL") +
                  S(", ") +
                  Toplam(S("P.INSTRETURN = 1 AND ") + S(kIade), R("P.TOTAL"), "INSTRETURNTOTAL") +
                  S(", (SELECT COALESCE(SUM(") + R("D.NETTOTAL") +
                  S("), 0) FROM BV_STFICHE D XXNOLOCKXX WHERE D.TYPE_ IN (2,3,6,7) AND "
                    "D.CANCELLED = 0 AND D.DOCSTATE = 0 AND D.DATE_ BETWEEN :BASLANGIC AND "
                    ":BITIS") +
                  o.Kosul(S("D")) + S(") AS STFICHECUFFRETURNTOTAL, (SELECT COALESCE(SUM(") +
                  R("D.TOTALDISCOUNTS") +
                  S("), 0) FROM BV_STFICHE D XXNOLOCKXX WHERE D.TYPE_ IN "
                    "(2,3,6,7) AND D.CANCELLED = 0 AND D.DATE_ BETWEEN "
                    ":BASLANGIC AND :BITIS") +
                  o.Kosul(S("D")) + S(") AS DISCRETURNTOTAL, (SELECT COALESCE(SUM(") +
                  R("D.TOTALSURCHARGE") +
                  S("), 0) FROM BV_STFICHE D XXNOLOCKXX WHERE D.TYPE_ IN "
                    "(2,3,6,7) AND D.CANCELLED = 0 AND D.DATE_ BETWEEN "
                    ":BASLANGIC AND :BITIS") +
                  o.Kosul(S("D")) +
                  S(") AS EXPENSERETURNTOTAL FROM BV_STPAYMENT P XXNOLOCKXX INNER JOIN STF ON "
                    "STF.LOGICALREF = P.STFICHEREF"),
              rows) &&
        !rows.isEmpty()) {
        formrows::Satir &r = rows.first();
        // Adds the return documents with DOCSTATE 0 to the on-account payments: 40 and 60 give
        // 100. Fill ignores the helper column.
        r.insert(S("CUFFRETURNTOTAL"), F(r, "CUFFRETURNTOTAL") + F(r, "STFICHECUFFRETURNTOTAL"));
        Fill(iadeler, rows);
    }

    // Batch 5: bank-card refunds per bank or credit-card account.
    Pipeline banka = BankaIadeDetayi();
    // DISTINCT keeps repeated card rows with the same code, name and CARDREF from multiplying a
    // payment in the sum. As the join is an inner one, a refund whose BNACCREF matches no card of
    // type 4 or 6 does not appear.
    if (o.Oku(o.Belgeler() + S("SELECT CRD.CODE, CRD.NAME, SUM(") + R("P.TOTAL") +
                  S(") AS TOTAL FROM BV_STPAYMENT P XXNOLOCKXX INNER JOIN STF ON STF.LOGICALREF = "
                    "P.STFICHEREF INNER JOIN (SELECT DISTINCT C.CODE, C.NAME, C.CARDREF FROM "
                    "BV_CARDS C XXNOLOCKXX WHERE C.TYPE_ IN (4,6)) CRD ON CRD.CARDREF = P.BNACCREF "
                    "WHERE ") +
                  S(kIade) + S(" AND P.TYPE_ = 1 GROUP BY CRD.CODE, CRD.NAME ORDER BY CRD.CODE"),
              rows)) {
        // Only the texts are folded, and before Fill, while the rows can still be reached by
        // column name.
        if (ortam.Katla)
            Fold(rows, {"CODE", "NAME"});
        Fill(banka, rows);
    }

    // Batch 6: documents by group (1 invoiced sales, 2 dispatched sales, 3
    // returns, 4 orders, 5 held documents of any type).
    Pipeline belgeler = BelgelerPipeline();
    {
        // The state decides before the type does: a document of type 4 goes to group 2 with
        // CANCELLED 0 or 1, but to group 5 with CANCELLED 2. A document that fits no branch gets
        // NULL and is filtered out below.
        const QString grp = S("CASE WHEN STF.TYPE_ IN (0,1) AND STF.CANCELLED IN (0,1) THEN 1 "
                              "WHEN STF.TYPE_ IN (4,5) AND STF.CANCELLED IN (0,1) THEN 2 "
                              "WHEN STF.TYPE_ IN (2,3,6,7) AND STF.CANCELLED IN (0,1) THEN 3 "
                              "WHEN STF.TYPE_ IN (8) AND STF.CANCELLED IN (0,1) THEN 4 "
                              "WHEN STF.CANCELLED = 2 THEN 5 END");
        // One condition serves all groups. Groups 1 to 4 never hold a 2, so there it means not
        // cancelled; group 5 holds nothing but 2, so there it takes every document.
        const QString open = S("G.CANCELLED IN (0,2)");
        QList<formrows::Satir> groups;
        const bool ok =
            o.Oku(o.Belgeler() + S(", G AS (SELECT ") + grp +
                      S(" AS GRP, STF.* FROM STF) SELECT G.GRP, "
                        "SUM(CASE WHEN G.CANCELLED IN (0,2) THEN 1 ELSE 0 END) AS COUNT_, "
                        "SUM(CASE WHEN G.CANCELLED = 1 THEN 1 ELSE 0 END) AS CANCELLEDCOUNT_, ") +
                      Toplam(open, o.R(S("G.VATMATRAH")), "TOTAL") + S(", ") +
                      Toplam(open, o.R(S("G.VATAMNT")), "VATTOTAL") + S(", ") +
                      Toplam(open, o.R(S("G.NETTOTAL")), "NETTOTAL") + S(", ") +
                      Toplam(S("G.CANCELLED = 1"), o.R(S("G.NETTOTAL")), "CANCELLEDTOTAL_") +
                      S(" FROM G WHERE G.GRP IS NOT NULL GROUP BY G.GRP ORDER BY G.GRP"),
                  groups);
        QList<formrows::Satir> taksit;
        // Skipped when the group query has failed. The amounts are summed as stored, without R, so
        // Kur is not applied to them.
        const bool taksitOk =
            ok && o.Oku(o.Belgeler() + S("SELECT SUM(INS.TOTAL) AS INSTALLMENTTOTAL FROM "
                                         "BV_INSTALLLINE INS XXNOLOCKXX INNER JOIN STF ON "
                                         "STF.LOGICALREF = INS.STFICHEREF WHERE STF.CANCELLED = 0"),
                        taksit);
        // Both reads must succeed. Otherwise the pipeline gets no row at all, not one with
        // misleading zeros.
        if (ok && taksitOk) {
            formrows::Satir r;
            // Indexed by group number minus 1. Group 5 has no entry and leaves the loop body
            // before the array is used, so the index stays within 0 to 3.
            const char *const prefixes[] = {"INVS", "FCHS", "RTRN", "ORDR"};
            for (int g = 1; g <= 5; ++g) {
                // A group without documents is missing from the result; sum then stays empty and
                // its counts and amounts come out as 0.
                formrows::Satir sum;
                for (const formrows::Satir &row : groups) {
                    if (row.value(S("GRP")).toInt() == g)
                        sum = row;
                }
                if (g == 5) {
                    // Held documents have only a count and a net total, under names that do not
                    // follow the prefix pattern.
                    r.insert(S("WAITCOUNT_"), sum.value(S("COUNT_")).toLongLong());
                    r.insert(S("WAITTOTAL"), F(sum, "NETTOTAL"));
                    continue;
                }
                const QString p = QString::fromLatin1(prefixes[g - 1]);
                // For group 1 this makes INVSCOUNT_, then INVSCANCELLEDCOUNT_, INVSTOTAL and so
                // on, the names declared in BelgelerPipeline.
                r.insert(p + S("COUNT_"), sum.value(S("COUNT_")).toLongLong());
                r.insert(p + S("CANCELLEDCOUNT_"), sum.value(S("CANCELLEDCOUNT_")).toLongLong());
                for (const char *f : {"TOTAL", "VATTOTAL", "CANCELLEDTOTAL_", "NETTOTAL"})
                    r.insert(p + QString::fromLatin1(f), F(sum, f));
            }
            r.insert(S("KSCODE"), ortam.KSCODE);
            // The code as it was typed in the filter; the query conditions use the trimmed one.
            r.insert(S("CASHIERCODE"), filtre.KasiyerKodu);
            r.insert(S("REPORTDATE"), FormatSettings::DateTimeToStr(filtre.Baslangic) + S(" - ") +
                                          FormatSettings::DateTimeToStr(filtre.Bitis));
            r.insert(S("SHAMSIREPORTDATE"), ShamsiTariheCevir(filtre.Baslangic) + S(" - ") +
                                                ShamsiTariheCevir(filtre.Bitis));
            r.insert(S("RDCURRCODE"), filtre.RaporlamaDovizKodu);
            // Taken over without F, so a period without installments stays NULL here and does not
            // become 0.
            r.insert(S("INSTALLMENTTOTAL"), taksit.value(0).value(S("INSTALLMENTTOTAL")));
            Fill(belgeler, {r});
        }
    }

    // Batch 7: the receipt header lines.
    Pipeline basliklar = FisBasligiBilgileri(db, ortam.Katla);

    // All six pipelines are added even when one has no rows, so a design can still find their
    // fields. The locals are moved from and must not be used after this.
    m_rapor.Veri.Add(std::move(basliklar));
    m_rapor.Veri.Add(std::move(genel));
    m_rapor.Veri.Add(std::move(belgeler));
    m_rapor.Veri.Add(std::move(odemeler));
    m_rapor.Veri.Add(std::move(banka));
    m_rapor.Veri.Add(std::move(iadeler));
    return true;
}

// Runs the general sales report and opens the design chooser for it, with the connections and the
// session settings of this program.
void GenelSatisRaporuYazdir(const QString &kasiyerKodu, const QString &kasaKodu,
                            const QString &raporlamaDovizKodu, const QDateTime &baslangic,
                            const QDateTime &bitis, double kur)
{
    Database *db = LocalConnection();
    Database *ikinci = FdConnection();
    // Both connections are needed, as Hazirla reads the payments from the second. Without either
    // one the function ends with no message of its own.
    if (!db || !ikinci)
        return;
    // The braces fill the struct by position, so its member order has to stay the same as here.
    // Hazirla only refers to f, which lives until the end of this function.
    TSatisRaporuFiltresi f{kasiyerKodu, kasaKodu, raporlamaDovizKodu, baslangic, bitis, kur};
    TFormGeneralSalesReport form;
    QString hata;
    if (!form.Hazirla(*db, *ikinci, f, TSatisRaporuOrtami::Oturumdan(), hata)) {
        ShowWarningMessage(Tr("Hata") + S(" :") + hata);
        return;
    }
    TDizaynSecimAyarlari a;
    a.xReportType = 6;
    // The form name is taken from the report itself, so the two cannot drift apart.
    a.xOwnerForm = form.Rapor().FormAdi;
    a.boolDirectPrint = false;
    DizaynSecici()(form.Rapor(), a);
}

// Builds the totals per salesman. When a read fails, the report still comes back with its layout
// and declared fields but no rows; `tamam`, which may be null, tells that case from an empty
// period.
TRaporTasarimi SatisElemaniRaporu(Database &db, const QString &kasaKodu, const QString &saticiKodu,
                                  const QDateTime &baslangic, const QDateTime &bitis, bool katla,
                                  bool *tamam)
{
    TRaporTasarimi r;
    r.FormAdi = S("TformSalesManRptDesign");
    const report::TemplateResult builtIn = report::BuiltInLayout(QStringLiteral("salesman"));
    if (builtIn.report)
        r.Yerlesik = *builtIn.report;
    Pipeline p = Declare("Fisler", {{"SATICIKODU", 's', 25, "Satıcı Kodu"},
                                    {"SATICIADI", 's', 50, "Satıcı Adı"},
                                    {"NETMIKTAR", 'f', 0, "Net Miktar"},
                                    {"NETTUTAR", 'f', 0, "Net Tutar"},
                                    {"BELGESAYISI", 'i', 0, "Belge Sayısı"},
                                    {"BELGEORTALAMASI", 'f', 0, "Belge Ortalaması"},
                                    {"BRUTTUTAR", 'f', 0, "Brüt Satış Tutarı"},
                                    {"IPTALTUTAR", 'f', 0, "İptal Tutar"},
                                    {"INDIRIMTUTAR", 'f', 0, "İndirim Tutarı"},
                                    {"MASRAFTUTAR", 'f', 0, "Masraf Tutarı"},
                                    {"IADETUTAR", 'f', 0, "İade Tutarı"},
                                    {"IADEINDIRIMTUTAR", 'f', 0, "İade İndirim Tutarı"}});
    SqlParams params{{S("BASLANGIC"), baslangic}, {S("BITIS"), bitis}};
    QString belgeSarti = S("STF.DATE_ BETWEEN :BASLANGIC AND :BITIS AND STF.CANCELLED = 0 AND "
                           "STF.TYPE_ IN (0,1,2,3,4,5,6,7)");
    // Marks the lines that count for a salesman: a code that is not blank and line type 0 or 3.
    QString satirSarti = S("COALESCE(STL.SALESMANCODE, '') <> '' AND STL.LINETYPE IN (0,3)");
    if (!kasaKodu.trimmed().isEmpty()) {
        belgeSarti += S(" AND (STF.KSCODE = :KASA)");
        params.insert(S("KASA"), kasaKodu.trimmed());
    }
    if (!saticiKodu.trimmed().isEmpty()) {
        // This goes into the CASE flag and not into the WHERE. Cancellation, discount, surcharge
        // and percentage lines therefore still arrive when a salesman is chosen, whatever code
        // they carry themselves.
        satirSarti += S(" AND (STL.SALESMANCODE = :SATICI)");
        params.insert(S("SATICI"), saticiKodu.trimmed());
    }
    // One read of the period's lines: the salesman lines, the cancellations,
    // discounts and surcharges related to them (of the documents with salesman
    // lines) summed once per line, and the first percentage of each document
    // discount and surcharge kind once per document; the shares and sums per
    // salesman are made here.
    using namespace raporsatirlari;
    // The salesmen in the engine's order of their codes; a code on two cards
    // counts its lines on each, as a join does.
    struct Grup
    {
        QString kod;
        QVariant ad;
        // Sums for sale lines come first, from netMiktar to net; those from iade onwards are for
        // return lines.
        SatirToplami netMiktar, brut, iptal, satirIndirim, satirMasraf, belgeMasraf, belgeIndirim,
            belgePromosyon, belgeYuvarlama, net, iade, satirIndirimIade, belgeIndirimIade,
            belgePromosyonIade, belgeYuvarlamaIade;
        // A set, since a document with several lines of one salesman counts once.
        QSet<qint64> belgeler;
    };
    // gruplar has one entry per distinct code and name, kartlar maps a code to its place in
    // kartListeleri, and that list holds the groups of the code. A code on two cards with names A
    // and B gives groups 0 and 1 and the list {0, 1}.
    std::vector<Grup> gruplar;
    std::vector<QList<int>> kartListeleri;
    QHash<QString, int> kartlar;
    bool ok = Oku(db,
                  S("SELECT CODE, NAME FROM BV_CARDS XXNOLOCKXX WHERE TYPE_ = 3 AND CODE IS NOT "
                    "NULL ORDER BY CODE, NAME"),
                  {}, [&](const DirectRow &r) {
                      const QString kod = r.Text(0);
                      const QVariant ad = r.IsNull(1) ? QVariant() : QVariant(r.Text(1));
                      int g = int(gruplar.size());
                      // Looks for a group with the same code and name. A NULL name and an empty
                      // one are kept apart, because their texts alone would compare equal.
                      for (int i = 0; i < int(gruplar.size()); ++i) {
                          const Grup &x = gruplar[size_t(i)];
                          if (x.kod == kod && x.ad.isNull() == ad.isNull() &&
                              x.ad.toString() == ad.toString())
                              g = i;
                      }
                      if (g == int(gruplar.size())) {
                          gruplar.emplace_back();
                          gruplar.back().kod = kod;
                          gruplar.back().ad = ad.isNull() ? QVariant() : QVariant(ad.toString());
                      }
                      auto it = kartlar.find(kod);
                      if (it == kartlar.end()) {
                          it = kartlar.insert(kod, int(kartListeleri.size()));
                          kartListeleri.emplace_back();
                      }
                      // Added for every card row, even when the group existed before. Two
                      // identical cards give the list {0, 0}, and the lines then count twice in
                      // that group.
                      kartListeleri[size_t(*it)] << g;
                  });
    // One salesman line. kart is a position in kartListeleri, not in gruplar, and satis is false
    // for a return.
    struct SaticiSatiri
    {
        qint64 ref, belge;
        int kart;
        bool satis;
        Sayi miktar, toplam, kdvli;
    };
    // A cancellation, discount or surcharge line; ref is the line it relates to, not its own
    // reference.
    struct IlgiliSatir
    {
        qint64 belge, ref;
        int tur;
        double toplam;
    };
    // ref 0 stands for no line seen yet, which relies on stored references not being 0.
    struct IlkOran
    {
        qint64 ref = 0;
        Sayi oran;
    };
    std::vector<SaticiSatiri> satirlar;
    std::vector<IlgiliSatir> ilgiliSatirlar;
    QSet<qint64> saticiBelgeleri;
    QHash<QPair<qint64, int>, IlkOran> ilkOranlar;
    ok = ok &&
         Oku(db,
             S("SELECT STL.LOGICALREF, STL.STFICHEREF, STL.LINETYPE, CASE WHEN ") + satirSarti +
                 S(" THEN 1 ELSE 0 END AS SATICISATIRI, STL.SALESMANCODE, STL.NETAMOUNT, "
                   "STL.TOTAL, STL.VATAMNT + STL.VATMATRAH AS KDVLI, STL.DISC1, "
                   "STL.RELATEDLINEREF, CASE WHEN STF.TYPE_ IN (0,1,4,5) THEN 1 ELSE 0 END AS "
                   "SATIS FROM BV_STLINE STL XXNOLOCKXX INNER JOIN BV_STFICHE STF XXNOLOCKXX ON "
                   "STL.STFICHEREF = STF.LOGICALREF WHERE STL.LINETYPE IN "
                   "(0,1,2,3,4,10,11,12,14) AND ") +
                 belgeSarti,
             params, [&](const DirectRow &r) {
                 // The columns are read by position, so the order of the SELECT list and the
                 // numbers in this block have to change together.
                 const qint64 ref = r.Integer(0);
                 const qint64 belge = r.Integer(1);
                 const int tur = int(r.Integer(2));
                 if (r.Integer(3) == 1) {
                     // Noted before the card lookup, so a document counts as having salesman lines
                     // even if the code has no card.
                     saticiBelgeleri.insert(belge);
                     const auto kart = kartlar.constFind(r.Text(4));
                     // A line whose code is on no card is left out, as an inner join would do.
                     if (kart != kartlar.constEnd())
                         satirlar.push_back({ref, belge, *kart, r.Integer(10) == 1, SayiOku(r, 5),
                                             SayiOku(r, 6), SayiOku(r, 7)});
                 } else if (tur == 1 || tur == 2 || tur == 4) {
                     // A line without a related line cannot be assigned to a salesman line and is
                     // skipped.
                     if (!r.IsNull(9))
                         ilgiliSatirlar.push_back(
                             {belge, r.Integer(9), tur, SayiOku(r, 6).value_or(0)});
                 } else if (tur >= 10) {
                     IlkOran &o = ilkOranlar[{belge, tur}];
                     // Keeps the percentage with the lowest reference, whatever order the lines
                     // arrive in. If reference 52 with 5 percent comes first and 40 with 10
                     // percent second, 10 percent remains.
                     if (o.ref == 0 || ref < o.ref)
                         o = {ref, SayiOku(r, 8)};
                 }
             });
    struct Ilgili
    {
        double iptal = 0, indirim = 0, masraf = 0;
    };
    QHash<qint64, Ilgili> ilgililer;
    for (const IlgiliSatir &i : ilgiliSatirlar) {
        // Possible only now: a related line may be read before the salesman line of its document,
        // so the set is complete only after the whole read.
        if (!saticiBelgeleri.contains(i.belge))
            continue;
        // Summed per line reference: discounts of 10 and 5 on the same line give 15. Summing
        // beforehand keeps a line with several related rows from being counted more than once.
        Ilgili &t = ilgililer[i.ref];
        t.iptal += i.tur == 1 ? i.toplam : 0;
        t.indirim += i.tur == 2 ? i.toplam : 0;
        t.masraf += i.tur == 4 ? i.toplam : 0;
    }
    const auto oranOf = [&](qint64 belge, int tur) {
        // A document without a line of this kind gives no value, which the shares below treat as 0
        // percent.
        const auto it = ilkOranlar.constFind({belge, tur});
        return it == ilkOranlar.constEnd() ? Sayi() : it->oran;
    };
    const Sayi sifir = 0.0;
    for (const SaticiSatiri &l : satirlar) {
        const Ilgili ilgili = ilgililer.value(l.ref);
        const Sayi o10 = oranOf(l.belge, 10), o11 = oranOf(l.belge, 11), o12 = oranOf(l.belge, 12),
                   o14 = oranOf(l.belge, 14);
        // The base for document discounts is the line total less the line's own discounts.
        const Sayi pay = Eksi(l.toplam, ilgili.indirim);
        // A missing, zero or negative percentage gives 0, while a missing base gives no value. A
        // line of 100 with a discount of 10 and a document rate of 10 percent has a share of 9.
        const auto hisse = [&](Sayi o) -> Sayi {
            if (o.value_or(0) <= 0)
                return 0.0;
            return pay ? Sayi(*pay * *o / 100) : std::nullopt;
        };
        // Runs once per card of the code, so a line is added in full to each of its groups and is
        // not divided between them.
        for (int g : kartListeleri[size_t(l.kart)]) {
            Grup &x = gruplar[size_t(g)];
            x.belgeler.insert(l.belge);
            if (l.satis) {
                x.netMiktar.Ekle(l.miktar);
                x.brut.Ekle(l.toplam);
                x.iptal.Ekle(ilgili.iptal);
                x.satirIndirim.Ekle(ilgili.indirim);
                x.satirMasraf.Ekle(ilgili.masraf);
                // Unlike the discounts, the document surcharge is worked out on the line total
                // plus the line's own surcharges: 100 and 20 at 5 percent give 6.
                const Sayi masrafli = Arti(l.toplam, ilgili.masraf);
                x.belgeMasraf.Ekle(o14.value_or(0) > 0
                                       ? (masrafli ? Sayi(*masrafli * *o14 / 100) : std::nullopt)
                                       : sifir);
                x.belgeIndirim.Ekle(hisse(o10));
                x.belgePromosyon.Ekle(hisse(o11));
                x.belgeYuvarlama.Ekle(hisse(o12));
                x.net.Ekle(l.kdvli);
                // The return totals get a zero for a sale line, and the other way round below, so
                // every total receives exactly one entry per line. A new total in Grup has to be
                // fed in both branches to keep this.
                for (SatirToplami *t : {&x.iade, &x.satirIndirimIade, &x.belgeIndirimIade,
                                        &x.belgePromosyonIade, &x.belgeYuvarlamaIade})
                    t->Ekle(sifir);
            } else {
                for (SatirToplami *t : {&x.netMiktar, &x.brut, &x.iptal, &x.satirIndirim,
                                        &x.satirMasraf, &x.belgeMasraf, &x.belgeIndirim,
                                        &x.belgePromosyon, &x.belgeYuvarlama, &x.net})
                    t->Ekle(sifir);
                // Returns are added with the amount as read, to totals of their own; they are not
                // taken off net.
                x.iade.Ekle(l.kdvli);
                x.satirIndirimIade.Ekle(ilgili.indirim);
                x.belgeIndirimIade.Ekle(hisse(o10));
                x.belgePromosyonIade.Ekle(hisse(o11));
                x.belgeYuvarlamaIade.Ekle(hisse(o12));
            }
        }
    }
    const Dialect &d = db.GetDialect();
    // No value stays NULL. Rounding goes through the dialect and not through a plain C++ rounding.
    const auto yuvarla = [&d](Sayi x) { return x ? QVariant(d.RoundValue(*x, 2)) : QVariant(); };
    QList<formrows::Satir> rows;
    for (const Grup &x : gruplar) {
        // After a failed read no group is put out, so half-read sums are never shown. Salesmen
        // without lines in the period are left out as well, which also means belgeSayisi is at
        // least 1 below.
        if (!ok || x.belgeler.isEmpty())
            continue;
        const Sayi masraf = Arti(x.satirMasraf.Deger(), x.belgeMasraf.Deger());
        const int belgeSayisi = int(x.belgeler.size());
        const Sayi net = x.net.Deger();
        formrows::Satir row;
        row.insert(S("SATICIKODU"), x.kod);
        row.insert(S("SATICIADI"), x.ad);
        row.insert(S("NETMIKTAR"), Degeri(x.netMiktar.Deger()));
        row.insert(S("BRUTTUTAR"), Degeri(x.brut.Deger()));
        row.insert(S("IPTALTUTAR"), Degeri(x.iptal.Deger()));
        // Joins the line discounts with the three document kinds of line types 10, 11 and 12, and
        // rounds only the final sum.
        row.insert(S("INDIRIMTUTAR"),
                   yuvarla(Arti(Arti(Arti(x.satirIndirim.Deger(), x.belgeIndirim.Deger()),
                                     x.belgePromosyon.Deger()),
                                x.belgeYuvarlama.Deger())));
        row.insert(S("MASRAFTUTAR"), yuvarla(masraf));
        // Includes both kinds of surcharge and is not rounded, unlike MASRAFTUTAR above.
        row.insert(S("NETTUTAR"),
                   Degeri(Arti(Arti(net, x.satirMasraf.Deger()), x.belgeMasraf.Deger())));
        row.insert(S("IADETUTAR"), Degeri(x.iade.Deger()));
        row.insert(S("IADEINDIRIMTUTAR"),
                   yuvarla(Arti(Arti(Arti(x.satirIndirimIade.Deger(), x.belgeIndirimIade.Deger()),
                                     x.belgePromosyonIade.Deger()),
                                x.belgeYuvarlamaIade.Deger())));
        row.insert(S("BELGESAYISI"), belgeSayisi);
        // Uses net without the surcharges, and divides by all documents of the salesman, returns
        // included: 300 over two sales and one return gives 100.
        row.insert(S("BELGEORTALAMASI"), yuvarla(net ? Sayi(*net / belgeSayisi) : std::nullopt));
        rows << row;
    }
    if (tamam)
        *tamam = ok;
    // Comes before Fill because Fold finds the texts by column name.
    if (katla)
        Fold(rows, {"SATICIKODU", "SATICIADI"});
    Fill(p, rows);
    r.Veri.Add(std::move(p));
    return r;
}

// Runs the salesman report on the local connection and opens the design chooser for it; without a
// connection nothing happens.
void SatisElemaniRaporuYazdir(const QString &kasaKodu, const QString &saticiKodu,
                              const QDateTime &baslangic, const QDateTime &bitis)
{
    Database *db = LocalConnection();
    if (!db)
        return;
    TRaporTasarimi rapor = SatisElemaniRaporu(*db, kasaKodu, saticiKodu, baslangic, bitis,
                                              Session().PrintTrSupportAcik);
    TDizaynSecimAyarlari a;
    a.xReportType = 17;
    // Has to be copied before rapor is moved into the chooser below.
    a.xOwnerForm = rapor.FormAdi;
    a.boolDirectPrint = false;
    DizaynSecici()(std::move(rapor), a);
}
