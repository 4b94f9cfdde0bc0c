/*
 * Collects the data of two printed forms, a sale's installment agreement and a customer's
 * installment statement, and passes them to the design chooser. A form is a set of named
 * pipelines: each is declared with its fields, filled from a query or an in-memory table, and
 * added to the report even when a query fails, so a design still finds its fields. Sums, numbering
 * and amounts in words are computed here rather than in the queries, and `fold` replaces the
 * Turkish letters of texts on the way. The print functions at the end fetch the local connection,
 * build the whole report first and only then open the chooser.
 */
#include "AgreementForms.h"

#include "Connections.h"
#include "FormRows.h"
#include "PrintingPorts.h"
#include "RoutinesNumbers.h"
#include "RoutinesText.h"
#include "Session.h"
#include "app/Text.h"
#include "db/Database.h"
#include "memdata/MemTable.h"
#include "report/ReportBuiltIn.h"

using report::Pipeline;

namespace {

using namespace formrows;

// The words are made first and folded last, so folding changes letters only and never the amount
// that is written.
QString Kelimeler(double tutar, bool fold)
{
    const QString text = TutariDileGoreYaziyaCevir(tutar);
    return fold ? TurkceKarakterleriDonustur(text) : text;
}

// A column that is missing from the row or holds NULL counts as 0, so the sums below need no check
// of their own.
double Sayi(const Satir &r, const char *alan)
{
    return r.value(QLatin1String(alan)).toDouble();
}

// The seven fields of one reference slot, with their prefix and label.
QList<report::PipelineField> ReferansAlanlari(const QString &onek, const QString &etiketOnu)
{
    // The two arrays run in parallel and the loop below counts to 7, so a new entry must go into
    // both at the same place and raise the count. The names must also match the list in
    // MusteriSql, which builds its column aliases from them.
    const char *const alanlar[] = {"NAME",      "SURNAME",    "FATHERNAME", "HOMETEL",
                                   "MOBILETEL", "MOBILETEL2", "OFFICETEL"};
    const char *const etiketler[] = {"Adı",      "Soyadı",    "Baba Adı", "Ev Tel.",
                                     "Cep Tel.", "Cep Tel.2", "İş Tel."};
    QList<report::PipelineField> out;
    // Prefix and name give the alias of the query: "REF2_" and "NAME" become "REF2_NAME", labelled
    // "2. Referans Adı".
    for (int i = 0; i < 7; ++i)
        out << report::PipelineField{onek + QLatin1String(alanlar[i]),
                                     etiketOnu + QString::fromUtf8(etiketler[i]), FieldType::String,
                                     50, false};
    return out;
}

// Field names repeat the column names and aliases that MusteriSql returns. A field added here
// stays without data until the query, or kMusteriKolonlari, delivers a column of that name.
Pipeline MusteriTanimi()
{
    Pipeline p =
        Declare("Musteri_Bilgileri", {{"NAME_", 's', 50, "Adı"},
                                      {"SURNAME", 's', 50, "Soyadı"},
                                      {"FATHERNAME", 's', 50, "Baba Adı"},
                                      {"CARDNO", 's', 20, "Müşteri Kart No"},
                                      {"TAXOFFICE", 's', 50, "Vergi Dairesi"},
                                      {"TAXNR", 's', 30, "Vergi No"},
                                      {"ADDR", 's', 250, "İkametgah Adresi"},
                                      {"ADDR2", 's', 250, "Teslimat Adresi"},
                                      {"HOMETEL", 's', 20, "Ev Tel."},
                                      {"MOBILETEL", 's', 20, "Cep Tel."},
                                      {"MOBILETEL2", 's', 20, "Cep Tel.2"},
                                      {"MOBILETEL3", 's', 20, "Cep Tel.3"},
                                      {"OFFICETEL", 's', 20, "İş Tel."},
                                      {"EMAILADDR", 's', 50, "Email Adresi"},
                                      {"SERIALNO", 's', 20, "Kimlik Seri No"},
                                      {"TCNO", 's', 20, "Vatandaşlık Numarası"},
                                      {"CITIZEN", 's', 20, "Uyruğu"},
                                      {"GIVEPLACE", 's', 50, "Nüfus Kağıdının Verildiği Yer"},
                                      {"GIVEDATE", 'd', 0, "Nüfus Kağıdının Verildiği Tarih"}});
    // Declare is called without a name just to turn the short notation into fields. This lets
    // plain fields follow the reference slots in the one list.
    const auto ekle = [&p](std::initializer_list<Alan> alanlar) {
        p.fields << Declare("", alanlar).fields;
    };
    p.fields << ReferansAlanlari(QStringLiteral("REF_"), QStringLiteral("Referans "));
    ekle({{"COMPANYDEF", 's', 50, "Çalıştığı Firma"},
          {"COMPANYTASK", 's', 50, "Çalıştığı Firmadaki Görevi"}});
    p.fields << ReferansAlanlari(QStringLiteral("REF2_"), QStringLiteral("2. Referans "));
    p.fields << ReferansAlanlari(QStringLiteral("REF3_"), QStringLiteral("3. Referans "));
    ekle({{"CITYNAME", 's', 50, "İkametgah İli"},
          {"TOWNNAME", 's', 50, "İkametgah İlçesi"},
          {"CITYNAME2", 's', 50, "Teslimat İli"},
          {"TOWNNAME2", 's', 50, "Teslimat İlçesi"},
          // Further columns of the query that designs may use.
          {"HOMETEL2", 's', 20, "Ev Tel.2"},
          {"OFFICETEL2", 's', 20, "İş Tel.2"},
          {"JOB", 's', 50, "Mesleği"},
          {"BIRTHPLACE", 's', 50, "Doğum Yeri"},
          {"BIRTHDATE", 'd', 0, "Doğum Tarihi"},
          {"MOBILETEL4", 's', 20, "Cep Tel.4"},
          {"MOBILETEL5", 's', 20, "Cep Tel.5"},
          {"MOBILETEL6", 's', 20, "Cep Tel.6"}});
    return p;
}

// The customer columns, the place names and the three slots, each slot the
// newest reference row of its line number.
QString MusteriSql(bool belgeden)
{
    // Builds one statement for both ways of finding the customer. `refs` gathers the selected
    // columns of the slots and `joins` their tables, because the two belong at different places of
    // the statement.
    QString refs, joins;
    for (int slot = 1; slot <= 3; ++slot) {
        const QString cr = QStringLiteral("CR%1").arg(slot);
        // The first slot carries no number in its prefix: the slots read REF_, REF2_ and REF3_, as
        // MusteriTanimi declares them.
        const QString on = slot == 1 ? QStringLiteral("REF_") : QStringLiteral("REF%1_").arg(slot);
        for (const char *alan :
             {"NAME", "SURNAME", "FATHERNAME", "HOMETEL", "MOBILETEL", "MOBILETEL2", "OFFICETEL"})
            refs += QStringLiteral(", %1.%2 AS %3%2").arg(cr, QLatin1String(alan), on);
        // The subquery picks a single LOGICALREF per slot, so several references with the same
        // line number don't multiply the customer row. The outer join keeps a customer who has no
        // reference in a slot; those columns are then NULL.
        joins += QStringLiteral(" LEFT JOIN BV_CUSREFERENCE %1 XXNOLOCKXX ON %1.LOGICALREF = "
                                "(SELECT MAX(C.LOGICALREF) FROM BV_CUSREFERENCE C XXNOLOCKXX "
                                "WHERE C.CUSTOMERREF = CUS.LOGICALREF AND C.TYPE_ = 1 AND "
                                "C.LINENR = %2)")
                     .arg(cr)
                     .arg(slot);
    }
    // A template filled in two passes. The first pass sets table, code column, condition and
    // alias; MIN reduces several matching places to one name, as a subquery in the column list may
    // return only one value.
    const QString yer = QStringLiteral(
        "(SELECT MIN(Y.NAME_) FROM BV_%1 Y XXNOLOCKXX WHERE Y.CODE = CUS.%2CODE%3 AND %4) AS %5");
    // "%1" is handed in as text and survives the first pass, because the many-argument form of
    // arg() does not replace markers inside its own arguments. What remains open is the address
    // suffix, as in "CUS.CITYCODE%1" and "CITYNAME%1".
    const QString il =
        yer.arg(QStringLiteral("CITY"), QStringLiteral("CITY"), QStringLiteral("%1"),
                QStringLiteral("Y.COUNTRYCODE = CUS.COUNTRYCODE%1"), QStringLiteral("CITYNAME%1"));
    // A town is matched by its city and country as well as by its code, so an equal town code in
    // another city is not taken.
    const QString ilce =
        yer.arg(QStringLiteral("TOWN"), QStringLiteral("TOWN"), QStringLiteral("%1"),
                QStringLiteral("Y.CITYCODE = CUS.CITYCODE%1 AND Y.COUNTRYCODE = "
                               "CUS.COUNTRYCODE%1"),
                QStringLiteral("TOWNNAME%1"));
    QString sql =
        QStringLiteral("SELECT ") + QLatin1String(kMusteriKolonlari) + QStringLiteral(", ");
    // The second pass: an empty suffix reads CITYCODE into CITYNAME for the home address, the
    // suffix "2" reads CITYCODE2 into CITYNAME2 for the delivery address.
    sql += il.arg(QString()) + QStringLiteral(", ") + ilce.arg(QString()) + QStringLiteral(", ") +
           il.arg(QStringLiteral("2")) + QStringLiteral(", ") + ilce.arg(QStringLiteral("2"));
    sql += refs;
    // A document leads to its customer through the card number. The inner join leaves no row when
    // no customer has that card, so the pipeline then stays empty.
    sql += belgeden ? QStringLiteral(" FROM BV_STFICHE STF XXNOLOCKXX INNER JOIN BV_CUSTOMER CUS "
                                     "XXNOLOCKXX ON CUS.CARDNO = STF.CUSTCARDNO")
                    : QStringLiteral(" FROM BV_CUSTOMER CUS XXNOLOCKXX");
    sql += joins;
    // The same parameter name stands for a document or a customer, depending on `belgeden`; the
    // caller must bind the matching reference.
    sql += belgeden ? QStringLiteral(" WHERE STF.LOGICALREF = :REF")
                    : QStringLiteral(" WHERE CUS.LOGICALREF = :REF");
    // Several customers may match one card number; the order then decides which row comes first,
    // the same way on each print.
    return sql + QStringLiteral(" ORDER BY CUS.LOGICALREF");
}

// One row per sale line. The document's own values, such as BELGE_TUTARI, repeat on each row, and
// BELGE_TUTARIYAZI has no column in the query: SozlesmeRaporu adds it.
Pipeline SatirTanimi()
{
    return Declare("Fis_Bilgileri", {{"BELGE_TUTARI", 'f', 0, "Belge Tutarı"},
                                     {"BELGE_TARIHI", 'd', 0, "Belge Tarihi"},
                                     {"BELGE_NO", 's', 20, "Belge No (Şablon)"},
                                     {"FICHEBARCODE", 's', 16, "Sözleşme No"},
                                     {"UNITCODE", 's', 10, "Birim Kodu"},
                                     {"NETAMOUNT", 'f', 0, "Miktar"},
                                     {"ITEMNAME", 's', 50, "Malzeme Açıklaması"},
                                     {"ITEMNAME1", 's', 50, "Malzeme Açıklaması1"},
                                     {"ITEMNAME2", 's', 50, "Malzeme Açıklaması2"},
                                     {"BELGE_TUTARIYAZI", 's', 400, "Belge Tutarı (Yazı İle)"},
                                     {"RECEIPTNR", 's', 20, "Belge No"},
                                     {"PRICE", 'f', 0, "Birim Fiyat"},
                                     {"TOTAL", 'f', 0, "Tutar"},
                                     {"NETTOTAL", 'f', 0, "Net Tutar"},
                                     {"KSCODE", 's', 5, "Kasa Kodu"},
                                     {"CASHIERCODE", 's', 5, "Kasiyer Kodu"},
                                     {"CASHIERNAME", 's', 25, "Kasiyer Açıklaması"},
                                     {"BARCODE", 's', 20, "Barkod"},
                                     {"ITEMCODE", 's', 25, "Malzeme Kodu"}});
}

// TOTAL and the two bank account fields come from the query. The payment name, the words and the
// sum over all payments are added by SozlesmeRaporu, the sum repeated on each row.
Pipeline PesinatTanimi()
{
    return Declare("Pesinat_Bilgileri",
                   {{"PAYMENT_TYPE", 's', 10, "Ödeme Tipi"},
                    {"TOTAL", 'f', 0, "Ödeme Tutarı"},
                    {"TOTALYAZI", 's', 400, "Ödeme Tutarı (Yazı İle)"},
                    {"BNACCCODE", 's', 25, "Banka Hesap Kodu"},
                    {"BNACCDESCR", 's', 50, "Banka Hesap Açıklaması"},
                    {"SUMTOTAL", 'f', 0, "Toplam Ödeme Tutarı"},
                    {"SUMTOTALYAZI", 's', 400, "Toplam Ödeme Tutarı (Yazı İle)"}});
}

// Only TOTAL and DUEDATE are read from the database. The numbering, the count, the sum and the
// words depend on the whole list and are worked out after it is read.
Pipeline TaksitTanimi()
{
    return Declare("Taksit_Bilgileri",
                   {{"TOPLAM_TAKSIT_TUTARI", 'f', 0, "Toplam Taksit Tutarı"},
                    {"TOPLAM_TAKSIT_SAYISI", 'i', 0, "Toplam Taksit Sayısı"},
                    {"TOTAL", 'f', 0, "Taksit Tutarı"},
                    {"DUEDATE", 'd', 0, "Vade Tarihi"},
                    {"LINENR", 'l', 0, "Taksit Satır No."},
                    {"TAKSIT_NO", 's', 104, "Taksit Numarası"},
                    {"TOPLAM_TAKSIT_TUTARIYAZI", 's', 400, "Toplam Taksit Tutarı (Yazı İle)"},
                    {"TOTALYAZI", 's', 400, "Taksit Tutarı (Yazı İle)"}});
}

// The same seven details as a customer's reference slot, except that the first name is called
// NAME_ here, like the column it is read from.
Pipeline KefilTanimi()
{
    return Declare("Satisa_Ozel_Kefil_Bilgileri", {{"NAME_", 's', 50, "Adı"},
                                                   {"SURNAME", 's', 50, "Soyadı"},
                                                   {"FATHERNAME", 's', 50, "Baba Adı"},
                                                   {"HOMETEL", 's', 20, "Ev Tel"},
                                                   {"MOBILETEL", 's', 20, "Cep Tel."},
                                                   {"MOBILETEL2", 's', 20, "Cep Tel.2"},
                                                   {"OFFICETEL", 's', 20, "İş Tel."}});
}

// The 19 fields of both installment lists of the statement.
Pipeline DokumTanimi(const char *name)
{
    // DokumListesi writes its row values by position in exactly this order. Moving, adding or
    // removing a field here needs the same change there, or values land under the wrong names.
    return Declare(name, {{"DUEDATE", 'd', 0, "Vade Tarihi"},
                          {"TOTAL", 'f', 0, "Tutar"},
                          {"TOTALYAZI", 's', 400, "Tutar (Yazı ile)"},
                          {"SUMMARYTOTAL", 'f', 0, "Toplam Tutar"},
                          {"SUMMARYTOTALYAZI", 's', 400, "Toplam Tutar (Yazı ile)"},
                          {"TOTALPAID", 'f', 0, "Ödenen Tutar"},
                          {"TOTALPAIDYAZI", 's', 400, "Ödenen Tutar (Yazı ile)"},
                          {"SUMMARYPAID", 'f', 0, "Toplam Ödenen Tutar"},
                          {"SUMMARYPAIDYAZI", 's', 400, "Toplam Ödenen Tutar (Yazı ile)"},
                          {"TOTALRETURN", 'f', 0, "İade Tutar"},
                          {"TOTALRETURNYAZI", 's', 400, "İade Tutar (Yazı ile)"},
                          {"SUMMARYRETURN", 'f', 0, "Toplam İade Tutar"},
                          {"SUMMARYRETURNYAZI", 's', 400, "Toplam İade Tutar (Yazı ile)"},
                          {"TOTALREMAIN", 'f', 0, "Kalan Tutar"},
                          {"TOTALREMAINYAZI", 's', 400, "Kalan Tutar (Yazı ile)"},
                          {"SUMMARYREMAIN", 'f', 0, "Toplam Kalan Tutar"},
                          {"SUMMARYREMAINYAZI", 's', 400, "Toplam Kalan Tutar (Yazı ile)"},
                          {"STATUS", 's', 50, "Durumu"},
                          {"INSTALLMENTCNT", 'i', 0, "Toplam Taksit Sayısı"}});
}

// The installment list of the statement from one input table.
Pipeline DokumListesi(const char *name, const MemTable &taksitler, bool fold)
{
    Pipeline p = DokumTanimi(name);
    // Columns are looked up once by name; a negative index marks a column the table doesn't have,
    // and the code below checks for it.
    const auto alan = [&taksitler](const char *n) {
        return taksitler.FieldIndex(QLatin1String(n));
    };
    const int tarih = alan("TAKSITTARIHI"), tutar = alan("TUTAR"), odenen = alan("ODENEN_TUTAR"),
              iade = alan("IADE_TUTAR"), kalan = alan("KALAN_TUTAR"), durum = alan("DURUMU");
    const int n = taksitler.RecordCount();
    // A missing amount column reads as 0, so a table without it still gives its rows.
    const auto sayi = [&taksitler](int row, int field) {
        return field < 0 ? 0.0 : taksitler.NumberAt(row, field);
    };
    // The sums need a pass of their own, because each printed row, the first one too, carries the
    // totals of the whole list. Installments of 100 and 250 both get 350 as SUMMARYTOTAL.
    double toplam = 0, odenenToplam = 0, iadeToplam = 0, kalanToplam = 0;
    for (int r = 0; r < n; ++r) {
        toplam += sayi(r, tutar);
        odenenToplam += sayi(r, odenen);
        iadeToplam += sayi(r, iade);
        kalanToplam += sayi(r, kalan);
    }
    // The words of the totals are the same on all rows, so they are made once, outside the loop.
    const QString toplamYazi = Kelimeler(toplam, fold), odenenYazi = Kelimeler(odenenToplam, fold),
                  iadeYazi = Kelimeler(iadeToplam, fold), kalanYazi = Kelimeler(kalanToplam, fold);
    for (int r = 0; r < n; ++r) {
        // Without a state column the state is taken as 0, for which TaksitDurumuMetni has no text.
        QString durumu = TaksitDurumuMetni(durum < 0 ? 0 : taksitler.ValueAt(r, durum).toInt());
        if (fold)
            durumu = TurkceKarakterleriDonustur(durumu);
        // Values go in by position, in the field order of DokumTanimi. A missing date column gives
        // a null value instead of a made-up date, an empty state text becomes null too, and the
        // last value is the number of rows.
        p.rows << QVariantList{tarih < 0 ? QVariant()
                                         : AsType(taksitler.ValueAt(r, tarih), FieldType::DateTime),
                               sayi(r, tutar),
                               Kelimeler(sayi(r, tutar), fold),
                               toplam,
                               toplamYazi,
                               sayi(r, odenen),
                               Kelimeler(sayi(r, odenen), fold),
                               odenenToplam,
                               odenenYazi,
                               sayi(r, iade),
                               Kelimeler(sayi(r, iade), fold),
                               iadeToplam,
                               iadeYazi,
                               sayi(r, kalan),
                               Kelimeler(sayi(r, kalan), fold),
                               kalanToplam,
                               kalanYazi,
                               durumu.isEmpty() ? QVariant() : QVariant(durumu),
                               n};
    }
    return p;
}

// Adds the receipt's header and footer pipelines. Both queries run without parameters, so they
// don't depend on the sale being printed.
void Baslik(Database &db, TRaporTasarimi &r)
{
    QList<Satir> rows;
    Pipeline baslik = FisBasligiTanimi();
    // Only the first row is used; mid() on an empty list gives an empty list, so a query without
    // rows leaves the pipeline with its fields alone.
    if (Oku(db, QLatin1String(kFisBasligiSql), {}, rows))
        Fill(baslik, rows.mid(0, 1));
    r.Veri.Add(std::move(baslik));
    Pipeline son = FisSonuTanimi();
    if (Oku(db, QLatin1String(kFisSonuSql), {}, rows))
        Fill(son, rows.mid(0, 1));
    r.Veri.Add(std::move(son));
}

// A layout that can't be loaded gives an empty template instead of stopping the print; the
// report's data is built all the same.
report::ReportTemplate YerlesikDuzen(const char *name)
{
    report::TemplateResult t = report::BuiltInLayout(QLatin1String(name));
    return t.ok() ? *t.report : report::ReportTemplate();
}

// Takes the report by value so it can be moved on to the chooser. The result is true whatever
// happens there, so a false from the public print functions tells only of a missing connection.
bool Yazdir(TRaporTasarimi rapor, int reportType)
{
    TDizaynSecimAyarlari a;
    a.xReportType = qint16(reportType);
    // Must be read before the report is moved from in the next call, since a moved-from string no
    // longer has a dependable value.
    a.xOwnerForm = rapor.FormAdi;
    DizaynSecici()(std::move(rapor), a);
    return true;
}

// Shared by both agreement prints, which differ only in where the installments are read from. The
// connection is checked first, as the report builder takes it by reference and can't be given a
// null.
bool SozlesmeYazdir(int ref, TTaksitKaynagi kaynak)
{
    Database *db = LocalConnection();
    if (!db)
        return false;
    return Yazdir(SozlesmeRaporu(*db, ref, kaynak, Session().PrintTrSupportAcik), 5);
}

} // namespace

// Each column is written with the alias CUS, so a query using this list must give the customer
// table that alias. The list neither starts nor ends with a comma; MusteriSql adds its own before
// the place names.
const char kMusteriKolonlari[] =
    "CUS.NAME_, CUS.SURNAME, CUS.FATHERNAME, CUS.CARDNO, CUS.TAXOFFICE, CUS.TAXNR, "
    "CUS.ADDR, CUS.ADDR2, CUS.HOMETEL, CUS.HOMETEL2, CUS.MOBILETEL, CUS.MOBILETEL2, "
    "CUS.OFFICETEL, CUS.OFFICETEL2, CUS.EMAILADDR, CUS.COMPANYDEF, CUS.COMPANYTASK, "
    "CUS.JOB, CUS.BIRTHPLACE, CUS.BIRTHDATE, CUS.SERIALNO, CUS.TCNO, CUS.CITIZEN, "
    "CUS.GIVEPLACE, CUS.GIVEDATE, CUS.MOBILETEL3, CUS.MOBILETEL4, CUS.MOBILETEL5, "
    "CUS.MOBILETEL6";

// Any other number, 0 included, gives a null string, which DokumListesi passes on as a null field.
QString TaksitDurumuMetni(int durumu)
{
    switch (durumu) {
    case 1:
        return Tr("Kapandı");
    case 2:
        return Tr("Yürürlükte");
    case 3:
        return Tr("Devam Ediyor");
    default:
        return QString();
    }
}

// A positive document reference wins and the customer reference is then ignored; with 0 or less
// the customer reference is used. The agreement passes (ref, 0), the statement (0, customer).
Pipeline MusteriBilgileri(Database &db, int iSTFicheRef, int iMusteriRef, bool fold)
{
    Pipeline p = MusteriTanimi();
    const bool belgeden = iSTFicheRef > 0;
    QList<Satir> rows;
    if (!Oku(db, MusteriSql(belgeden),
             {{QStringLiteral("REF"), belgeden ? iSTFicheRef : iMusteriRef}}, rows))
        return p;
    if (fold) {
        // The rows are folded in place before Fill takes them over, so the pipeline never holds a
        // mix of folded and unfolded texts.
        for (Satir &row : rows) {
            for (auto it = row.begin(); it != row.end(); ++it) {
                // The two dates are left out by name, because a driver may deliver a date as text
                // and folding is meant for words. Numbers and nulls fail the type test and stay as
                // they are.
                if (it.key() != QLatin1String("BIRTHDATE") &&
                    it.key() != QLatin1String("GIVEDATE") &&
                    it->metaType().id() == QMetaType::QString)
                    *it = TurkceKarakterleriDonustur(it->toString());
            }
        }
    }
    Fill(p, rows);
    return p;
}

// Runs one query per section, all bound to the same document. A failing query leaves its pipeline
// without rows and the next sections are still read, so one missing part doesn't stop the
// agreement.
TRaporTasarimi SozlesmeRaporu(Database &db, int ref, TTaksitKaynagi kaynak, bool fold)
{
    TRaporTasarimi r;
    r.FormAdi = QStringLiteral("TformAgreementDesign");
    r.Yerlesik = YerlesikDuzen("agreement");
    const SqlParams belge{{QStringLiteral("REF"), ref}};
    r.Veri.Add(MusteriBilgileri(db, ref, 0, fold));

    QList<Satir> rows;
    Pipeline satirlar = SatirTanimi();
    // Cashier and item are joined through a MIN subquery so that duplicate codes can't double a
    // sale line, and by outer joins so that a line without a match is kept. NETTOTAL here is the
    // line's tax base plus VAT, while the document's own NETTOTAL goes out as BELGE_TUTARI.
    if (Oku(db,
            QStringLiteral(
                "SELECT STF.NETTOTAL AS BELGE_TUTARI, STF.DATE_ AS BELGE_TARIHI, "
                "STF.DOCNO AS BELGE_NO, STF.FICHEBARCODE, STL.UNITCODE, STL.NETAMOUNT, "
                "ITM.ITEMNAME, ITM.ITEMNAME1, ITM.ITEMNAME2, STF.RECEIPTNR, STL.PRICE, STL.TOTAL, "
                "STL.VATMATRAH + STL.VATAMNT AS NETTOTAL, STF.KSCODE, CSH.CODE AS CASHIERCODE, "
                "CSH.NAME AS CASHIERNAME, STL.BARCODE, ITM.ITEMCODE "
                "FROM BV_STLINE STL XXNOLOCKXX "
                "INNER JOIN BV_STFICHE STF XXNOLOCKXX ON STF.LOGICALREF = STL.STFICHEREF "
                "LEFT JOIN BV_USERS CSH XXNOLOCKXX ON CSH.LOGICALREF = (SELECT MIN(U.LOGICALREF) "
                "FROM BV_USERS U XXNOLOCKXX WHERE U.CODE = STF.CASHIERCODE AND U.TYPE_ = 2) "
                // An item with several rows gives one line.
                "LEFT JOIN BV_ITEMS ITM XXNOLOCKXX ON ITM.LOGICALREF = (SELECT MIN(I.LOGICALREF) "
                "FROM BV_ITEMS I XXNOLOCKXX WHERE I.ITEMREF = STL.ITEMREF) "
                "WHERE STL.STFICHEREF = :REF AND STL.LINETYPE IN (0,3) ORDER BY STL.LOGICALREF"),
            belge, rows)) {
        // Added to the rows before Fill, as a computed field has to be in the row like a column of
        // the query.
        for (Satir &row : rows)
            row.insert(QStringLiteral("BELGE_TUTARIYAZI"),
                       Kelimeler(Sayi(row, "BELGE_TUTARI"), fold));
        // BELGE_TUTARIYAZI is not in the list because Kelimeler has folded it already.
        if (fold)
            Fold(rows,
                 {"BELGE_NO", "FICHEBARCODE", "UNITCODE", "ITEMNAME", "ITEMNAME1", "ITEMNAME2"});
        Fill(satirlar, rows);
    }
    r.Veri.Add(std::move(satirlar));

    Pipeline pesinat = PesinatTanimi();
    // The bank account's code and name are looked up per payment as single values; a payment whose
    // reference matches no card of type 4 gets NULL for both.
    if (Oku(db,
            QStringLiteral(
                "SELECT PYM.TYPE_, PYM.TOTAL, (SELECT MIN(CR.CODE) FROM BV_CARDS CR XXNOLOCKXX "
                "WHERE CR.TYPE_ = 4 AND CR.CARDREF = PYM.BNACCREF) AS BNACCCODE, "
                "(SELECT MIN(CR.NAME) FROM BV_CARDS CR XXNOLOCKXX WHERE CR.TYPE_ = 4 AND "
                "CR.CARDREF = PYM.BNACCREF) AS BNACCDESCR FROM BV_STPAYMENT PYM XXNOLOCKXX "
                "WHERE PYM.STFICHEREF = :REF ORDER BY PYM.LOGICALREF"),
            belge, rows)) {
        // Summed before the rows are completed, since each row shows the total: payments of 100
        // and 50 both carry SUMTOTAL 150.
        double toplam = 0;
        for (const Satir &row : rows)
            toplam += Sayi(row, "TOTAL");
        for (Satir &row : rows) {
            const int tip = row.value(QStringLiteral("TYPE_")).toInt();
            // Type 0 is cash and 1 a bank credit card; a payment of another type is kept in the
            // list and in the sum, but has no name.
            QString ad = tip == 0 ? Tr("Nakit") : (tip == 1 ? Tr("Banka Kredi Kartı") : QString());
            row.insert(QStringLiteral("PAYMENT_TYPE"), fold ? TurkceKarakterleriDonustur(ad) : ad);
            // The lookup runs for each payment type, so an account it found for something other
            // than a card payment is blanked here.
            if (tip != 1) {
                row.insert(QStringLiteral("BNACCCODE"), QVariant());
                row.insert(QStringLiteral("BNACCDESCR"), QVariant());
            }
            row.insert(QStringLiteral("TOTALYAZI"), Kelimeler(Sayi(row, "TOTAL"), fold));
            row.insert(QStringLiteral("SUMTOTAL"), toplam);
            row.insert(QStringLiteral("SUMTOTALYAZI"), Kelimeler(toplam, fold));
        }
        Fill(pesinat, rows);
    }
    r.Veri.Add(std::move(pesinat));

    Pipeline taksit = TaksitTanimi();
    // Both sources use the alias PT and return the same two columns, so the ordering and the loop
    // below serve either one. Each text must end in a blank, because ORDER BY is appended
    // directly.
    const QString kaynakSql =
        kaynak == TTaksitKaynagi::OdemePlani
            ? QStringLiteral("SELECT PT.TOTAL, PT.DUEDATE FROM BV_PAYTRANS PT XXNOLOCKXX "
                             "WHERE PT.STFICHEREF = :REF AND PT.CASHTYPE = 6 ")
            : QStringLiteral("SELECT PT.TOTAL, PT.DUEDATE FROM BV_INSTALLLINE PT XXNOLOCKXX "
                             "WHERE PT.STFICHEREF = :REF ");
    // Numbered by due date; installments of one date keep their stored order.
    if (Oku(db, kaynakSql + QStringLiteral("ORDER BY PT.DUEDATE, PT.LOGICALREF"), belge, rows)) {
        // The total and its words are ready before the loop, which repeats them on each
        // installment.
        double toplam = 0;
        for (const Satir &row : rows)
            toplam += Sayi(row, "TOTAL");
        const QString toplamYazi = Kelimeler(toplam, fold);
        for (int i = 0; i < rows.size(); ++i) {
            Satir &row = rows[i];
            // The number is the position in due date order, not a stored one: the third row reads
            // "3.Taksit" and has LINENR 3. Changing the query's order therefore renumbers the
            // installments.
            QString no = QString::number(i + 1) + QLatin1Char('.') + Tr("Taksit");
            row.insert(QStringLiteral("TOPLAM_TAKSIT_TUTARI"), toplam);
            row.insert(QStringLiteral("TOPLAM_TAKSIT_SAYISI"), int(rows.size()));
            row.insert(QStringLiteral("LINENR"), qint64(i + 1));
            row.insert(QStringLiteral("TAKSIT_NO"), fold ? TurkceKarakterleriDonustur(no) : no);
            row.insert(QStringLiteral("TOPLAM_TAKSIT_TUTARIYAZI"), toplamYazi);
            row.insert(QStringLiteral("TOTALYAZI"), Kelimeler(Sayi(row, "TOTAL"), fold));
        }
        Fill(taksit, rows);
    }
    r.Veri.Add(std::move(taksit));

    Pipeline kefil = KefilTanimi();
    // Only relations of type 1 are read for this section, in the order they were stored. The
    // columns carry the field names already, so nothing is added to the rows apart from the
    // folding.
    if (Oku(db,
            QStringLiteral("SELECT REL.NAME_, REL.SURNAME, REL.FATHERNAME, REL.HOMETEL, "
                           "REL.MOBILETEL, REL.MOBILETEL2, REL.OFFICETEL "
                           "FROM BV_STFICHERELATION REL XXNOLOCKXX "
                           "WHERE REL.STFICHEREF = :REF AND REL.TYPE_ = 1 ORDER BY REL.LOGICALREF"),
            belge, rows)) {
        if (fold)
            Fold(rows, {"NAME_", "SURNAME", "FATHERNAME", "HOMETEL", "MOBILETEL", "MOBILETEL2",
                        "OFFICETEL"});
        Fill(kefil, rows);
    }
    r.Veri.Add(std::move(kefil));
    // Comes last, so the header and footer pipelines follow the five pipelines of the agreement's
    // own data.
    Baslik(db, r);
    return r;
}

// Both lists have the same fields under different pipeline names, and each has totals of its own.
// Which installments are open is decided by the caller, who fills `acik`; nothing is filtered or
// checked against `tumu` here. Only the customer is read from the database.
TRaporTasarimi TaksitDokumuRaporu(Database &db, int iMusteriReferansi, const MemTable &tumu,
                                  const MemTable &acik, bool fold)
{
    TRaporTasarimi r;
    r.FormAdi = QStringLiteral("TformInstallmentReportDesign");
    r.Yerlesik = YerlesikDuzen("installmentstatement");
    r.Veri.Add(MusteriBilgileri(db, 0, iMusteriReferansi, fold));
    r.Veri.Add(DokumListesi("Taksit_Bilgileri", tumu, fold));
    r.Veri.Add(DokumListesi("Kalan_Taksit_Bilgileri", acik, fold));
    return r;
}

// Reads the installments from the payment plan rows, so a sale stored only with installment lines
// gives an agreement with an empty installment section.
bool SatisSozlesmesiYazdir(int iSTFicheRef)
{
    return SozlesmeYazdir(iSTFicheRef, TTaksitKaynagi::OdemePlani);
}

// The counterpart for sales whose installments are stored as lines of their own; the other
// sections are read the same way.
bool TaksitliSatisSozlesmesiYazdir(int iSTFicheRef)
{
    return SozlesmeYazdir(iSTFicheRef, TTaksitKaynagi::TaksitSatirlari);
}

// The report is complete before the chooser is called, so the values of both tables have been
// copied by then and the chooser works without the tables.
bool TaksitDokumuYazdir(int iMusteriReferansi, const MemTable &tumTaksitler,
                        const MemTable &acikTaksitler)
{
    Database *db = LocalConnection();
    if (!db)
        return false;
    return Yazdir(TaksitDokumuRaporu(*db, iMusteriReferansi, tumTaksitler, acikTaksitler,
                                     Session().PrintTrSupportAcik),
                  15);
}
