/*
 * Builds the promotion report and opens the design chooser on it. PromosyonRaporu composes one
 * SELECT in which coded columns become texts through KodMetinleri, reads it into rows, shortens
 * the two time columns and fills the pipeline declared by PromosyonPipeline. The texts travel as
 * bound parameters, so the same KodMetinleri object must serve the whole statement and be handed
 * over with it. PromosyonRaporuYazdir runs this on the local connection and passes the result to
 * the chooser port.
 */
#include "PromotionReport.h"

#include <initializer_list>
#include <utility>

#include <QTime>

#include "Connections.h"
#include "FormRows.h"
#include "PrintingPorts.h"
#include "app/Text.h"
#include "db/Database.h"
#include "report/ReportBuiltIn.h"

using report::Pipeline;

namespace {

// The literals hold Turkish letters in UTF-8, so they must not be read as Latin-1 the way the
// column names are.
QString S(const char *text)
{
    return QString::fromUtf8(text);
}

using Kodlar = std::initializer_list<std::pair<int, const char *>>;

// Shared by the taken and the given group type. An initializer_list does not own its elements; the
// array behind this one lives as long as the constant itself.
const Kodlar kGrupTipleri = {{1, "Reyon Kodu"},     {2, "Grup Kodu"},    {3, "ÖzelKod"},
                             {4, "ÖzelKod2"},       {5, "ÖzelKod3"},     {6, "ÖzelKod4"},
                             {7, "ÖzelKod5"},       {8, "Üretici Kodu"}, {9, "Kategori Kodu"},
                             {10, "Tedarikçi Kodu"}};

// A CASE on a code column whose texts are bound (translated resource texts
// never become SQL); a code outside the table shows as its digits.
class KodMetinleri
{
public:
    // Builds the CASE expression for one column and collects its texts as parameters. With nothing
    // collected yet, LINETYPE gives "CASE PRM.LINETYPE WHEN 1 THEN CAST(:K0 AS VARCHAR(100)) WHEN
    // 2 THEN CAST(:K1 ...", closed by the ELSE and the alias. The alias has to equal a field name
    // of the pipeline. The column and alias are put into the SQL as they stand, so they must be
    // fixed names, never input.
    QString Case(const char *column, Kodlar codes, const char *alias,
                 std::initializer_list<std::pair<int, const char *>> extra = {})
    {
        QString sql = S("CASE PRM.") + QString::fromLatin1(column);
        const auto add = [&](int code, const char *text) {
            // The number is the count of texts collected so far, which keeps names unique across
            // calls on one object: the 17 line types take K0 to K16, so the payment types begin at
            // K17.
            const QString name = QStringLiteral("K%1").arg(m_params.size());
            m_params.insert(name, Tr(text));
            sql += QStringLiteral(" WHEN %1 THEN CAST(:%2 AS VARCHAR(100))").arg(code).arg(name);
        };
        for (const auto &c : codes)
            add(c.first, c.second);
        for (const auto &c : extra)
            add(c.first, c.second);
        // The cast gives the fallback the same type as the bound texts. A NULL code matches no
        // WHEN and stays NULL through it.
        return sql + S(" ELSE CAST(PRM.") + QString::fromLatin1(column) +
               S(" AS VARCHAR(100)) END AS ") + QString::fromLatin1(alias);
    }
    // To be read after the last Case call, since each call adds the parameters its SQL refers to.
    const SqlParams &Parametreler() const { return m_params; }

private:
    SqlParams m_params;
};

Pipeline PromosyonPipeline()
{
    // The names must match the columns and aliases of the SELECT in PromosyonRaporu: a column
    // added there needs its line here, with a size wide enough for the text.
    return formrows::Declare("Promosyon_Raporu",
                             {{"LINETYPESTR", 's', 100, "Satır Tipi"},
                              {"FIRSTTOTAL", 'f', 0, "İlk Limit"},
                              {"LASTTOTAL", 'f', 0, "Son Limit"},
                              {"POINTRATE", 'f', 0, "Kazanılacak Puan Oranı"},
                              {"AVBLPOINT", 'f', 0, "Kazanılacak Puan"},
                              {"AVBLPOINTTOTAL", 'f', 0, "Kazanılacak Puan Tutarı"},
                              {"SHOPPINGTOTAL", 'f', 0, "Alışveriş Tutarı"},
                              {"DISCPRICE", 'f', 0, "İndirim Tutarı"},
                              {"DISCRATE", 'f', 0, "İndirim Oranı"},
                              {"TAKENITEMAMOUNT", 'f', 0, "Alınacak Malzeme Adedi"},
                              {"GIVEITEMAMOUNT", 'f', 0, "Verilecek Malzeme Adedi"},
                              {"BEGDATE", 'd', 0, "Promosyon Başlangıç Tarihi"},
                              {"ENDDATE", 'd', 0, "Promosyon Bitiş Tarihi"},
                              {"SELLPRICE", 'f', 0, "Malzeme Satış Fiyatı"},
                              {"CREATEDDATE", 'd', 0, "Oluşturma Tarihi"},
                              {"PUANCALCTYPE", 'i', 0, "PUANCALCTYPE"},
                              {"RYNCODE", 's', 16, "Reyon Kodu"},
                              {"CUSTGRPCODE", 's', 10, "Müşteri Kartı Grup Kodu"},
                              {"PAYMENTTYPESTR", 's', 100, "Ödeme Tipi"},
                              {"DISCTYPESTR", 's', 100, "İndirim Tipi (İndirim Yapılacaklar)"},
                              {"ITEMREF", 'i', 0, "Malzeme Referansı"},
                              {"ITEMNAME", 's', 50, "Malzeme Açıklaması"},
                              {"GIVEITEMREF", 'i', 0, "Verilecek Malzeme Referansı"},
                              {"GIVEITEMNAME", 's', 50, "Verilecek Malzeme Açıklaması"},
                              {"FIRSTAMOUNT", 'f', 0, "İlk Miktar"},
                              {"LASTAMOUNT", 'f', 0, "Son Miktar"},
                              {"DESCRIPTION_", 's', 100, "Promosyon Açıklaması"},
                              {"GROUPTYPESTR", 's', 100, "Alınacak Grup Tipi"},
                              {"GROUPVALUE", 's', 25, "Alınacak Grup Değeri"},
                              {"FREEGROUPTYPESTR", 's', 100, "Verilecek Grup Tipi"},
                              {"FREEGROUPVALUE", 's', 25, "Verilecek Grup Değeri"},
                              {"CURRCODE", 's', 8, "Kur Kodu"},
                              {"STARTDATE", 'd', 0, "Hediye Çeki Başlangıç Tarihi"},
                              {"STARTTIME", 's', 8, "Hediye Çeki Başlangıç Saati"},
                              {"STOPDATE", 'd', 0, "Hediye Çeki Bitiş Tarihi"},
                              {"STOPTIME", 's', 8, "Hediye Çeki Bitiş Saati"},
                              {"LIMITTYPESTR", 's', 100, "Harcama Yapılacak Limit Tipi"},
                              {"LIMITVALUE", 'f', 0, "Harcama Yapılacak Limit Değeri"},
                              {"TRADINGGRP", 's', 20, "Ticari İşlem Grubu"}});
}

// The gift cheque times are stored as date-times: the report shows the time.
QVariant SaatMetni(const QVariant &v)
{
    // NULL stays NULL, so a rule without a time does not turn into midnight.
    if (v.isNull())
        return v;
    const QDateTime dt = v.toDateTime();
    if (dt.isValid())
        return dt.time().toString(QStringLiteral("HH:mm:ss"));
    const QString text = v.toString();
    // Reached when the value is a text that does not convert to a date-time. From "30.12.1899
    // 10:20:30.000" the last 12 characters are "10:20:30.000" and their first 8 "10:20:30". A text
    // with no time in that place is cut to 8 characters, the declared size of the field.
    const QTime t = QTime::fromString(text.right(12).left(8), QStringLiteral("HH:mm:ss"));
    return t.isValid() ? t.toString(QStringLiteral("HH:mm:ss")) : QVariant(text.left(8));
}

} // namespace

TRaporTasarimi PromosyonRaporu(Database &db, bool *tamam)
{
    TRaporTasarimi r;
    r.FormAdi = S("TFormPromotionReport");
    const report::TemplateResult builtIn = report::BuiltInLayout(QStringLiteral("promotion"));
    // Without a built-in layout the report keeps an empty Yerlesik and still carries its data.
    if (builtIn.report)
        r.Yerlesik = *builtIn.report;
    // One object for all six columns; a second one would start again at K0 and its names would
    // clash within the statement.
    KodMetinleri k;
    const QString satirTipi = k.Case("LINETYPE",
                                     {{1, "Tutar Bazında İndirim"},
                                      {2, "Malzeme Bazında İndirim"},
                                      {3, "Malzeme Promosyonu"},
                                      {4, "Reyon Bazında İndirim"},
                                      {5, "Malzeme Bazında Puan Tanımı"},
                                      {6, "En Ucuz Ürüne Verilecek İndirim Promosyonu"},
                                      {7, "Puan Bakiyesine Göre İndirim Promosyonu"},
                                      {8, "Tedarikci/Üretici/Kategori Bazında İndirim"},
                                      {9, "Hediye Çeki Puan Tanımı"},
                                      {103, "Malzeme Grup Tanımı"},
                                      {110, "Promosyon Dışı Malzemeler"},
                                      {111, "Puan Dışı Malzemeler"},
                                      {113, "İndirim Dışı Malzeme Promosyonu"},
                                      {114, "Tutara Verilecek Hediye Çeki Promosyonu"},
                                      {120, "Tutara Verilecek Malzeme İndirim"},
                                      {121, "Tedarikçi/Üretici/Kategori Bazında Çapraz Promosyon"},
                                      {125, "Grup Bazında Hediye Çeki Promosyonu"}},
                                     "LINETYPESTR");
    const QString odemeTipi = k.Case("PAYMENTTYPE",
                                     {{0, "Tüm Ödemeler"},
                                      {1, "Nakit Ödemeler"},
                                      {2, "Banka Kartlı Ödemeler"},
                                      {3, "Çek Ödemeleri"}},
                                     "PAYMENTTYPESTR");
    const QString indirimTipi =
        k.Case("DISCTYPE", {{0, "Kartlı Müşteriler"}, {1, "Tüm Müşteriler"}}, "DISCTYPESTR");
    const QString grupTipi = k.Case("GROUPTYPE", kGrupTipleri, "GROUPTYPESTR");
    // The given group knows one kind more than the taken one, code 11, so it is passed as the
    // extra entry instead of widening the shared table.
    const QString verilecekGrupTipi =
        k.Case("FREEGROUPTYPE", kGrupTipleri, "FREEGROUPTYPESTR", {{11, "Gruptaki Malzemeler"}});
    const QString limitTipi = k.Case("LIMITTYPE", {{0, "Oran"}, {1, "Tutar"}}, "LIMITTYPESTR");
    // Several item rows may share an ITEMREF. The inner MIN settles on the row with the lowest
    // LOGICALREF, and the outer MIN keeps the subquery to a single value, NULL when the item is
    // not found. A plain join would repeat the promotion once per item row.
    const auto itemName = [](const char *ref, const char *alias) {
        return S("(SELECT MIN(I.ITEMNAME) FROM BV_ITEMS I XXNOLOCKXX WHERE I.LOGICALREF = (SELECT "
                 "MIN(J.LOGICALREF) FROM BV_ITEMS J XXNOLOCKXX WHERE J.ITEMREF = PRM.") +
               QString::fromLatin1(ref) + S(")) AS ") + QString::fromLatin1(alias);
    };
    const QString sql =
        S("SELECT ") + satirTipi +
        S(", PRM.FIRSTTOTAL, PRM.LASTTOTAL, PRM.POINTRATE, PRM.AVBLPOINT, PRM.AVBLPOINTTOTAL, "
          "PRM.SHOPPINGTOTAL, PRM.DISCPRICE, PRM.DISCRATE, PRM.TAKENITEMAMOUNT, "
          "PRM.GIVEITEMAMOUNT, PRM.BEGDATE, PRM.ENDDATE, PRM.SELLPRICE, PRM.CREATEDDATE, "
          "PRM.PUANCALCTYPE, PRM.RYNCODE, PRM.CUSTGRPCODE, ") +
        odemeTipi + S(", ") + indirimTipi + S(", PRM.ITEMREF, ") + itemName("ITEMREF", "ITEMNAME") +
        S(", PRM.GIVEITEMREF, ") + itemName("GIVEITEMREF", "GIVEITEMNAME") +
        S(", PRM.FIRSTAMOUNT, PRM.LASTAMOUNT, PRM.DESCRIPTION_, ") + grupTipi +
        S(", PRM.GROUPVALUE, ") + verilecekGrupTipi +
        S(", PRM.FREEGROUPVALUE, PRM.CURRCODE, PRM.STARTDATE, PRM.STARTTIME, PRM.STOPDATE, "
          "PRM.STOPTIME, ") +
        limitTipi +
        S(", PRM.LIMITVALUE, PRM.TRADINGGRP FROM BV_PROMOTION PRM XXNOLOCKXX WHERE PRM.TYPE_ = 1");
    QList<formrows::Satir> rows;
    const bool ok = formrows::Oku(db, sql, k.Parametreler(), rows);
    if (tamam)
        *tamam = ok;
    // Done on the rows before Fill, because the two fields are declared as 8-character texts while
    // the database holds date-times.
    for (formrows::Satir &row : rows) {
        for (const char *f : {"STARTTIME", "STOPTIME"})
            row.insert(QString::fromLatin1(f), SaatMetni(row.value(QString::fromLatin1(f))));
    }
    Pipeline p = PromosyonPipeline();
    formrows::Fill(p, rows);
    r.Veri.Add(std::move(p));
    return r;
}

void PromosyonRaporuYazdir()
{
    Database *db = LocalConnection();
    if (!db)
        return;
    TRaporTasarimi rapor = PromosyonRaporu(*db);
    TDizaynSecimAyarlari a;
    a.xReportType = 25;
    // FormAdi is copied here, before the report is moved into the chooser call below.
    a.xOwnerForm = rapor.FormAdi;
    a.boolDirectPrint = false;
    DizaynSecici()(std::move(rapor), a);
}
