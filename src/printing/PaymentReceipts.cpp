/*
 * Builds the payment slips a till prints and fills the on-screen list of collected payments. The
 * three functions ending in Raporu return a design carrying the same four data sections in the
 * same order: customer, document, collections, remaining instalments. A section that has no data
 * is still added, declared but without rows. The functions in slips wrap these builders: they take
 * the local connection, pass on the session's folding flag and hand the result to the design
 * chooser. TahsilatListesiniOku goes its own way into a MemTable and shares with the slips only
 * the payment type names.
 */
#include "PaymentReceipts.h"

#include <algorithm>
#include <limits>
#include <vector>

#include <QDate>
#include <QHash>
#include <QSet>

#include "AgreementForms.h"
#include "Connections.h"
#include "DocumentCodes.h"
#include "FormRows.h"
#include "PrintingPorts.h"
#include "RoutinesNumbers.h"
#include "RoutinesText.h"
#include "Session.h"
#include "app/Text.h"
#include "db/Database.h"
#include "db/Dialect.h"
#include "db/Query.h"
#include "memdata/MemTable.h"
#include "report/ReportBuiltIn.h"

using report::Pipeline;

namespace {

using namespace formrows;

// Set as FormAdi by Form() and passed on by Yazdir as the owner form, so the three slips all reach
// the chooser under this one name.
const char kFormAdi[] = "TformPaymentDesign";

// Folding replaces the Turkish letters through TurkceKarakterleriDonustur; with fold false the
// text comes back unchanged, so callers need no test of their own.
QString Katla(const QString &text, bool fold)
{
    return fold ? TurkceKarakterleriDonustur(text) : text;
}

// Declares the customer section without rows. An entry holds the field name, a type letter, a size
// (0 for the date) and the Turkish caption; the names are the keys the rows are filled by, so a
// renamed column must change here too.
Pipeline MusteriTanimi()
{
    return Declare("Musteri_Bilgileri", {{"NAME_", 's', 50, "Adı"},
                                         {"SURNAME", 's', 50, "Soyadı"},
                                         {"FATHERNAME", 's', 30, "Baba Adı"},
                                         {"CARDNO", 's', 20, "Müşteri Kart No"},
                                         {"TAXOFFICE", 's', 50, "Vergi Dairesi"},
                                         {"TAXNR", 's', 20, "Vergi No"},
                                         {"ADDR", 's', 100, "İkametgah Adresi"},
                                         {"ADDR2", 's', 100, "Teslimat Adresi"},
                                         {"HOMETEL", 's', 20, "Ev Tel."},
                                         {"MOBILETEL", 's', 20, "Cep Tel."},
                                         {"MOBILETEL2", 's', 20, "Cep Tel.2"},
                                         {"MOBILETEL3", 's', 20, "Cep Tel.3"},
                                         {"OFFICETEL", 's', 20, "İş Tel."},
                                         {"EMAILADDR", 's', 50, "Email Adresi"},
                                         {"SERIALNO", 's', 20, "Kimlik Seri No"},
                                         {"TCNO", 's', 11, "Vatandaşlık Numarası"},
                                         {"CITIZEN", 's', 2, "Uyruğu"},
                                         {"GIVEPLACE", 's', 50, "Nüfus Kağıdının Verildiği Yer"},
                                         {"GIVEDATE", 'd', 0, "Nüfus Kağıdının Verildiği Tarih"}});
}

// No slip supplies all nine fields: the document slip gives no KASAISLEMNO or FATURA_BELGE_NO,
// while the two collection slips give no BELGE_NO or FICHEBARCODE. BELGE_TUTARIYAZI and ISYERIADI
// come from Belge() for each of them.
Pipeline BelgeTanimi()
{
    return Declare("Fis_Bilgileri", {{"BELGE_TUTARI", 'f', 0, "Belge Tutarı"},
                                     {"BELGE_TARIHI", 'd', 0, "Belge Tarihi"},
                                     {"BELGE_NO", 's', 20, "Belge No (Şablon)"},
                                     {"FICHEBARCODE", 's', 10, "Sözleşme No"},
                                     {"BELGE_TUTARIYAZI", 's', 400, "Belge Tutarı (Yazı İle)"},
                                     {"ISYERIADI", 's', 30, "İşyeri Adı"},
                                     {"KASAISLEMNO", 's', 30, "Kasa İşlem No"},
                                     {"FATURA_BELGE_NO", 's', 20, "Fatura Belge No"},
                                     {"RECEIPTNR", 's', 20, "Belge No"}});
}

// The two remaining-instalment fields carry real figures only on the instalment slip; the other
// two slips pass 0 for both.
Pipeline TahsilatTanimi()
{
    return Declare("Tahsilat_Bilgileri", {{"PAYMENT_TYPE", 's', 10, "Ödeme Tipi"},
                                          {"TOTAL", 'f', 0, "Ödeme Tutarı"},
                                          {"TOTALYAZI", 's', 400, "Ödeme Tutarı (Yazı İle)"},
                                          {"REMAININSCNT", 'i', 0, "Kalan Taksit Sayısı"},
                                          {"REMAININSTOTAL", 'f', 0, "Kalan Taksit Tutarı"}});
}

// The order of these fields matters: TaksitTahsilatMakbuzuRaporu builds its rows by position and
// converts value n to the type of field n. A field added or moved here needs the same change
// there.
Pipeline KalanTaksitTanimi()
{
    return Declare("Kalan_Taksit_Hareketleri", {{"TAKSITTARIHI", 'd', 0, "Vade Tarihi"},
                                                {"TUTAR", 'f', 0, "Tutar"},
                                                {"ODENEN_TUTAR", 'f', 0, "Ödenen Tutar"},
                                                {"IADE_TUTAR", 'f', 0, "İade Tutar"},
                                                {"KALAN_TUTAR", 'f', 0, "Kalan Tutar"},
                                                {"FATURAFISNO", 's', 50, "Fatura No"},
                                                {"DURUMU", 's', 20, "Durumu"}});
}

// The customer of a document (by its card) or of an ERP reference.
Pipeline Musteri(Database &db, bool belgeden, int ref, bool fold)
{
    // Declared before the query so that every way out returns the full field list, with or without
    // a customer.
    Pipeline p = MusteriTanimi();
    QList<Satir> rows;
    const QString kolonlar =
        QStringLiteral("SELECT ") + QLatin1String(kMusteriKolonlari) + QLatin1Char(' ');
    // The same REF parameter means two things: the document's own LOGICALREF when belgeden is
    // true, otherwise the customer's LOGOCLREF. On the document path the inner join yields no row
    // when the card number matches no customer. The ordering keeps the result steady when several
    // customers match.
    const QString kaynak =
        belgeden ? QStringLiteral("FROM BV_STFICHE STF XXNOLOCKXX INNER JOIN BV_CUSTOMER CUS "
                                  "XXNOLOCKXX ON CUS.CARDNO = STF.CUSTCARDNO "
                                  "WHERE STF.LOGICALREF = :REF ORDER BY CUS.LOGICALREF")
                 : QStringLiteral("FROM BV_CUSTOMER CUS XXNOLOCKXX WHERE CUS.LOGOCLREF = :REF "
                                  "ORDER BY CUS.LOGICALREF");
    // After a failed read the section stays empty and the slip is still built.
    if (!Oku(db, kolonlar + kaynak, {{QStringLiteral("REF"), ref}}, rows))
        return p;
    // Only text columns are listed; GIVEDATE is a date and is left alone. The list also names
    // columns that MusteriTanimi does not declare.
    if (fold)
        Fold(rows,
             {"NAME_",      "SURNAME",    "FATHERNAME", "CARDNO",     "TAXOFFICE",   "TAXNR",
              "ADDR",       "ADDR2",      "HOMETEL",    "HOMETEL2",   "MOBILETEL",   "MOBILETEL2",
              "OFFICETEL",  "OFFICETEL2", "EMAILADDR",  "COMPANYDEF", "COMPANYTASK", "JOB",
              "BIRTHPLACE", "SERIALNO",   "TCNO",       "CITIZEN",    "GIVEPLACE",   "MOBILETEL3",
              "MOBILETEL4", "MOBILETEL5", "MOBILETEL6"});
    Fill(p, rows);
    return p;
}

// The one document row; its amount in words keeps its Turkish letters.
Pipeline Belge(Satir row, bool fold)
{
    // The row is taken by value because two fields are added to it before it is filled in.
    Pipeline p = BelgeTanimi();
    // The words are derived from BELGE_TUTARI, so that key must already be in the row; if it is
    // absent the amount is taken as 0.
    row.insert(QStringLiteral("BELGE_TUTARIYAZI"),
               TutariDileGoreYaziyaCevir(row.value(QStringLiteral("BELGE_TUTARI")).toDouble()));
    // The workplace name comes from the session and not from the document row, so a value the
    // caller put under this key would be overwritten.
    row.insert(QStringLiteral("ISYERIADI"), Katla(Session().DIVNAME, fold));
    Fill(p, {row});
    return p;
}

// A collection row of the receipt.
Satir Tahsilat(const QString &ad, double tutar, int kalanSayi, double kalanTutar, bool fold)
{
    // Unlike the document's amount in words, the words for a collection are folded along with the
    // type name.
    return {{QStringLiteral("PAYMENT_TYPE"), Katla(ad, fold)},
            {QStringLiteral("TOTAL"), tutar},
            {QStringLiteral("TOTALYAZI"), Katla(TutariDileGoreYaziyaCevir(tutar), fold)},
            {QStringLiteral("REMAININSCNT"), kalanSayi},
            {QStringLiteral("REMAININSTOTAL"), kalanTutar}};
}

// The day of a stored date-time, read without a full parse (SQLite gives
// "yyyy-MM-dd hh:mm:ss.zzz" text).
QDate BelgeGunu(const QVariant &v)
{
    // A null gives an invalid date, which the callers test with isValid() before using it.
    if (v.isNull() || !v.isValid())
        return {};
    // Values that already arrive typed are used directly; the text steps below serve drivers that
    // return strings.
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().date();
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate();
    const QString t = v.toString();
    // The dashes at positions 4 and 7 identify the layout. For "2024-03-05 14:07:00.000" the
    // pieces are 2024 from position 0, 03 from 5 and 05 from 8; the time part is never looked at.
    if (t.size() >= 10 && t.at(4) == QLatin1Char('-') && t.at(7) == QLatin1Char('-'))
        return QDate(QStringView(t).mid(0, 4).toInt(), QStringView(t).mid(5, 2).toInt(),
                     QStringView(t).mid(8, 2).toInt());
    // Any other form takes the slower general conversion.
    return AsType(v, FieldType::DateTime).toDateTime().date();
}

// The database server's date and time.
QVariant SunucuZamani(Database &db)
{
    QList<Satir> rows;
    // A failed or empty read gives an invalid QVariant, so the slip is built without a date
    // instead of falling back to the till's own clock.
    if (!Oku(db, QStringLiteral("SELECT XXNOWXX AS SIMDI"), {}, rows) || rows.isEmpty())
        return QVariant();
    return rows.first().value(QStringLiteral("SIMDI"));
}

TRaporTasarimi Form()
{
    TRaporTasarimi r;
    r.FormAdi = QString::fromLatin1(kFormAdi);
    // The built-in layout is attached only when it loads without error; otherwise Yerlesik keeps
    // its default and the design still carries its name and data.
    report::TemplateResult t = report::BuiltInLayout(QStringLiteral("payment"));
    if (t.ok())
        r.Yerlesik = std::move(*t.report);
    return r;
}

void Yazdir(TRaporTasarimi rapor)
{
    // The form name has to be copied into the settings first, because the call below moves the
    // report away.
    TDizaynSecimAyarlari a;
    a.xReportType = 3;
    a.xOwnerForm = rapor.FormAdi;
    DizaynSecici()(std::move(rapor), a);
}

} // namespace

// Names the codes in BV_STPAYMENT.TYPE_. Codes without a case, such as 5 or 7, give an empty name,
// and callers still keep the payment with a blank type.
QString MakbuzOdemeTipiAdi(int tip)
{
    switch (tip) {
    case 0:
        return Tr("Nakit");
    case 1:
        return Tr("Banka Kredi Kartı");
    case 2:
        return Tr("Müşteri Çeki");
    case 3:
        return Tr("Müşteri Senedi");
    case 4:
        return Tr("Puan ile Ödenen");
    case 6:
        return Tr("Hediye Çeki ile Ödenen");
    case 10:
        return Tr("Normal Açık Hesap");
    case 11:
        return Tr("Sipariş Açık Hesap");
    case 12:
        return Tr("Kasa Nakit Giriş");
    case 13:
        return Tr("Kasa Nakit Çıkış");
    default:
        return QString();
    }
}

// A separate numbering from MakbuzOdemeTipiAdi, so the two must not be exchanged: code 6 is a bank
// transfer here but a gift cheque there, and 4 is cash here but points there. An empty name tells
// TaksitTahsilatMakbuzuRaporu to leave the row out.
QString TaksitTahsilatTipiAdi(int kod)
{
    switch (kod) {
    case 1:
    case 4:
        return Tr("Nakit");
    case 2:
    case 5:
        return Tr("Banka Kredi Kartı");
    case 6:
        return Tr("Banka Havalesi");
    case 7:
        return Tr("Müşteri Çeki");
    default:
        return QString();
    }
}

TRaporTasarimi BelgeOdemeMakbuzuRaporu(Database &db, int ref, bool fold)
{
    TRaporTasarimi r = Form();
    // One parameter set serves both the document query and the payments query.
    const SqlParams belge{{QStringLiteral("REF"), ref}};
    r.Veri.Add(Musteri(db, true, ref, fold));
    QList<Satir> rows;
    // Starts as the bare declaration and is replaced only if the document is found, so an unknown
    // reference still gives a section with its fields.
    Pipeline fis = BelgeTanimi();
    if (Oku(db,
            QStringLiteral("SELECT STF.NETTOTAL AS BELGE_TUTARI, STF.DATE_ AS BELGE_TARIHI, "
                           "STF.DOCNO AS BELGE_NO, STF.FICHEBARCODE, STF.RECEIPTNR "
                           "FROM BV_STFICHE STF XXNOLOCKXX WHERE STF.LOGICALREF = :REF"),
            belge, rows) &&
        !rows.isEmpty())
        fis = Belge(rows.first(), fold);
    r.Veri.Add(std::move(fis));
    Pipeline tahsilat = TahsilatTanimi();
    if (Oku(db,
            QStringLiteral("SELECT PYM.TYPE_, PYM.TOTAL FROM BV_STPAYMENT PYM XXNOLOCKXX "
                           "WHERE PYM.STFICHEREF = :REF ORDER BY PYM.LOGICALREF"),
            belge, rows)) {
        QList<Satir> satirlar;
        // One row a payment, in the order of the payments' LOGICALREF. This slip has no instalment
        // figures, hence the two zeros.
        for (const Satir &row : rows)
            satirlar << Tahsilat(MakbuzOdemeTipiAdi(row.value(QStringLiteral("TYPE_")).toInt()),
                                 row.value(QStringLiteral("TOTAL")).toDouble(), 0, 0, fold);
        Fill(tahsilat, satirlar);
    }
    r.Veri.Add(std::move(tahsilat));
    // Added without rows so that the layout finds the same four sections on every slip.
    r.Veri.Add(KalanTaksitTanimi());
    return r;
}

TRaporTasarimi TahsilatMakbuzuRaporu(Database &db, int iLogoClRef, int iOdemeTipi,
                                     const QString &strKasaIslemNo, double fltTutar,
                                     const QString &strFaturaBelgeNo, const QString &strFaturaNo,
                                     bool fold)
{
    // Only the customer and the server time are read from the database; the amount, type and
    // numbers are the caller's.
    TRaporTasarimi r = Form();
    r.Veri.Add(Musteri(db, false, iLogoClRef, fold));
    // BELGE_TUTARI is 0, so its words are those for zero; the sum collected stands in the
    // collection section. The date is the database server's, not the till's.
    r.Veri.Add(Belge({{QStringLiteral("BELGE_TUTARI"), 0.0},
                      {QStringLiteral("BELGE_TARIHI"), SunucuZamani(db)},
                      {QStringLiteral("KASAISLEMNO"), strKasaIslemNo},
                      {QStringLiteral("FATURA_BELGE_NO"), strFaturaBelgeNo},
                      {QStringLiteral("RECEIPTNR"), strFaturaNo}},
                     fold));
    // This parameter has its own coding: 0 is cash and 4 is bank card, which matches neither of
    // the two name functions above. Any other code leaves the type blank, but the row with its
    // amount is still added.
    const QString ad = iOdemeTipi == 0   ? Tr("Nakit")
                       : iOdemeTipi == 4 ? Tr("Banka Kredi Kartı")
                                         : QString();
    Pipeline tahsilat = TahsilatTanimi();
    Fill(tahsilat, {Tahsilat(ad, fltTutar, 0, 0, fold)});
    r.Veri.Add(std::move(tahsilat));
    r.Veri.Add(KalanTaksitTanimi());
    return r;
}

TRaporTasarimi TaksitTahsilatMakbuzuRaporu(Database &db, int iLogoClRef, int iKalanTaksitSayisi,
                                           const MemTable &tahsilatlar, double fltKalanTaksitTutari,
                                           const MemTable *taksitler, bool fold)
{
    TRaporTasarimi r = Form();
    r.Veri.Add(Musteri(db, false, iLogoClRef, fold));
    // The cash-operation number is the collection's current row's.
    const int makbuz = tahsilatlar.FieldIndex(QStringLiteral("RECEIPTNR"));
    // RecNo counts from 1 and ValueAt from 0: with RecNo 3 the row read is 2. A RecNo of 0 falls
    // back to row 0, and the RecordCount test below keeps an empty table from being read at all.
    const int guncel = tahsilatlar.RecNo() > 0 ? tahsilatlar.RecNo() - 1 : 0;
    const QString kasaIslemNo = makbuz >= 0 && tahsilatlar.RecordCount() > 0
                                    ? tahsilatlar.ValueAt(guncel, makbuz).toString()
                                    : QString();
    r.Veri.Add(Belge({{QStringLiteral("BELGE_TUTARI"), 0.0},
                      {QStringLiteral("BELGE_TARIHI"), SunucuZamani(db)},
                      {QStringLiteral("KASAISLEMNO"), kasaIslemNo}},
                     fold));

    Pipeline tahsilat = TahsilatTanimi();
    const int kod = tahsilatlar.FieldIndex(QStringLiteral("PAYMENTTYPE"));
    const int tutar = tahsilatlar.FieldIndex(QStringLiteral("TOTAL"));
    QList<Satir> satirlar;
    // Without a PAYMENTTYPE column the loop does not run and the section stays empty.
    for (int i = 0; kod >= 0 && i < tahsilatlar.RecordCount(); ++i) {
        const QString ad = TaksitTahsilatTipiAdi(tahsilatlar.ValueAt(i, kod).toInt());
        // A collection whose type has no name is not printed, so the rows on the slip can be fewer
        // than those in the table.
        if (ad.isEmpty())
            continue;
        // The remaining count and amount are the same on every row, since they belong to the
        // customer's whole plan and not to one collection. A missing TOTAL column prints as 0.
        satirlar << Tahsilat(ad, tutar >= 0 ? tahsilatlar.NumberAt(i, tutar) : 0.0,
                             iKalanTaksitSayisi, fltKalanTaksitTutari, fold);
    }
    Fill(tahsilat, satirlar);
    r.Veri.Add(std::move(tahsilat));

    Pipeline kalan = KalanTaksitTanimi();
    // The instalment table is optional; a null pointer leaves this section declared but empty.
    if (taksitler) {
        const auto alan = [taksitler](const char *n) {
            return taksitler->FieldIndex(QLatin1String(n));
        };
        const int durum = alan("DURUMU");
        for (int i = 0; i < taksitler->RecordCount(); ++i) {
            QVariantList row;
            // These six names follow the order of KalanTaksitTanimi, and the status text appended
            // below is the seventh value. A column missing from the table becomes an empty value
            // so that later ones keep their place.
            for (const char *f : {"TAKSITTARIHI", "TUTAR", "ODENEN_TUTAR", "IADE_TUTAR",
                                  "KALAN_TUTAR", "FATURAFISNO"}) {
                const int at = alan(f);
                row << (at < 0 ? QVariant() : taksitler->ValueAt(i, at));
            }
            // The table holds the status as a number and the slip shows its text. If the DURUMU
            // column is missing, status 0 is used.
            const QString metin = Katla(
                TaksitDurumuMetni(durum < 0 ? 0 : taksitler->ValueAt(i, durum).toInt()), fold);
            row << (metin.isEmpty() ? QVariant() : QVariant(metin));
            // These rows go straight into the pipeline without Fill, so each value is converted
            // here to the type declared at its position.
            for (int f = 0; f < row.size(); ++f)
                row[f] = AsType(row[f], kalan.fields.at(f).type);
            kalan.rows << row;
        }
    }
    r.Veri.Add(std::move(kalan));
    return r;
}

namespace slips {

void BelgeOdemeMakbuzuYazdir(int iSTFicheRef)
{
    // Without a local connection no slip is built and the chooser does not open; the caller gets
    // no result either way. The same holds for the other two functions here.
    if (Database *db = LocalConnection())
        Yazdir(BelgeOdemeMakbuzuRaporu(*db, iSTFicheRef, Session().PrintTrSupportAcik));
}

void TahsilatMakbuzuYazdir(int iLogoClRef, int iOdemeTipi, const QString &strKasaIslemNo,
                           const QString &strFaturaNo, const QString &strFaturaBelgeNo,
                           double fltTutar)
{
    // The two invoice strings change places: this function takes strFaturaNo before
    // strFaturaBelgeNo, the builder the other way round. Both are QString, so a mix-up would
    // compile and print each number in the other's field.
    if (Database *db = LocalConnection())
        Yazdir(TahsilatMakbuzuRaporu(*db, iLogoClRef, iOdemeTipi, strKasaIslemNo, fltTutar,
                                     strFaturaBelgeNo, strFaturaNo, Session().PrintTrSupportAcik));
}

void TaksitTahsilatMakbuzuYazdir(int iLogoClRef, int iKalanTaksitSayisi,
                                 const MemTable &dxMemTaksitOdemesi, double fltKalanTaksitTutari,
                                 const MemTable *dxMemTaksitHar)
{
    if (Database *db = LocalConnection())
        Yazdir(TaksitTahsilatMakbuzuRaporu(*db, iLogoClRef, iKalanTaksitSayisi, dxMemTaksitOdemesi,
                                           fltKalanTaksitTutari, dxMemTaksitHar,
                                           Session().PrintTrSupportAcik));
}

} // namespace slips

QString TahsilatDonemiHatasi(const QDateTime &ilk, const QDateTime &son, bool &uyari)
{
    // The returned text decides: empty means the period is valid. uyari only grades an error, true
    // for a missing date and false for dates in the wrong order, and it is also false on success,
    // so test the text first.
    uyari = true;
    if (!ilk.isValid())
        return Tr("İlk tarih girilmelidir.");
    if (!son.isValid())
        return Tr("Son tarih girilmelidir.");
    uyari = false;
    // Equal dates pass; only a start later than the end is refused.
    if (ilk > son)
        return Tr("İlk tarih son tarihten küçük veya eşit olmalıdır.");
    return QString();
}

void TahsilatListesiAlanlari(MemTable &liste)
{
    // The fields are added only to a table that has none, so the same table can be passed again
    // for each new listing.
    if (liste.FieldCount() == 0) {
        const struct
        {
            const char *name;
            FieldType type;
            int size;
        } alanlar[] = {{"PAYMENT_TYPE", FieldType::String, 50},
                       {"TOTAL", FieldType::Float, 0},
                       {"TYPE_", FieldType::Integer, 0},
                       {"DATE_", FieldType::DateTime, 0},
                       {"TIME_", FieldType::String, 20},
                       {"CASHIERCODE", FieldType::String, 20},
                       {"CUSTOMERNAMESURNAME", FieldType::String, 200},
                       {"RECEIPTNR", FieldType::String, 100},
                       {"NETTOTAL", FieldType::Float, 0},
                       {"LOGICALREF", FieldType::Integer, 0},
                       {"ONIZLEME", FieldType::String, 20},
                       {"FISTIPI", FieldType::String, 50}};
        // The order of alanlar is the column order of the table, and TahsilatListesiniOku appends
        // its values by that position.
        for (const auto &a : alanlar)
            liste.AddField(QLatin1String(a.name), a.type, a.size);
    }
    // The table is opened before it is emptied; rows of an earlier listing are dropped here.
    if (!liste.Active())
        liste.Open();
    liste.EmptyTable();
}

bool TahsilatListesiniOku(Database &db, const QDateTime &ilk, const QDateTime &son, MemTable &liste)
{
    // Clears the list before the query runs, so a failed query leaves it empty instead of showing
    // the previous period.
    TahsilatListesiAlanlari(liste);
    SqlReader r(db);
    // Only the document's day is shown: PostgreSQL hands it over as text, so
    // that no date-time is parsed for each of many rows.
    const QString gun = db.GetBackend() == Backend::PostgreSQL
                            ? QStringLiteral("CAST(STF.DATE_ AS VARCHAR(30)) AS DATE_")
                            : QStringLiteral("STF.DATE_");
    // XXDAYXX is replaced before the dialect expands its own macros. The left join keeps payments
    // of documents without a card or customer, cancelled documents are left out, and both period
    // bounds are included. The values are read below by column number, so the select order must
    // not change alone. There is no ORDER BY, as the rows are sorted afterwards.
    const bool acildi =
        r.Open(db.GetDialect().ExpandMacros(
                   QStringLiteral(
                       "SELECT PYM.TYPE_ AS PAYTYPE, PYM.TOTAL, STF.TYPE_, XXDAYXX, STF.STOPTIME, "
                       "STF.CASHIERCODE, CUS.NAME_, CUS.SURNAME, STF.RECEIPTNR, STF.NETTOTAL, "
                       "STF.LOGICALREF, PYM.LOGICALREF AS PAYREF FROM BV_STFICHE STF XXNOLOCKXX "
                       "INNER JOIN BV_STPAYMENT PYM XXNOLOCKXX ON PYM.STFICHEREF = STF.LOGICALREF "
                       // A join, not a look-up a row; a card of two customers is read once below.
                       "LEFT JOIN BV_CUSTOMER CUS XXNOLOCKXX ON CUS.CARDNO = STF.CUSTCARDNO "
                       "AND STF.CUSTCARDNO <> '' "
                       "WHERE STF.CANCELLED = 0 AND STF.TYPE_ IN (0,1,2,3,4,5,6,7) "
                       "AND STF.DATE_ >= :ILK AND STF.DATE_ <= :SON")
                       .replace(QLatin1String("XXDAYXX"), gun)),
               {{QStringLiteral("ILK"), ilk}, {QStringLiteral("SON"), son}});
    // The names once, not once a row.
    QHash<int, QString> odemeAdlari, belgeAdlari;
    // Calls the name function once for each code and then serves the stored text; payment and
    // document types need separate hashes because the same number means different things in them.
    const auto ad = [](QHash<int, QString> &adlar, int kod, QString (*adi)(int)) {
        auto it = adlar.find(kod);
        if (it == adlar.end())
            it = adlar.insert(kod, adi(kod));
        return *it;
    };
    // Inside this function Satir means this struct and not the keyed row used for the slips. It
    // keeps the three sort keys beside the finished list values, so sorting need not unpack any
    // QVariant.
    struct Satir
    {
        qint64 gun;
        QString saat;
        qint64 odeme;
        QVariantList degerler;
    };
    QSet<qint64> okunan;
    std::vector<Satir> satirlar;
    // Only a starting capacity; longer lists grow past it.
    satirlar.reserve(4096);
    // A day's date-time once: making one in local time costs more than the row.
    QHash<qint64, QVariant> gunler;
    // An invalid day gives an empty cell; a valid one becomes midnight of that day, so the
    // document's time is seen only in the TIME_ column.
    const auto gunDegeri = [&gunler](const QDate &tarih) {
        if (!tarih.isValid())
            return QVariant();
        auto it = gunler.find(tarih.toJulianDay());
        if (it == gunler.end())
            it = gunler.insert(tarih.toJulianDay(), QVariant(QDateTime(tarih, QTime(0, 0))));
        return *it;
    };
    const QString onizleme = Tr("Önizleme");
    while (acildi && r.Next()) {
        const qint64 odeme = r.Value(11).toLongLong();
        // When a card belongs to two customers, the join returns the same payment twice. The
        // payment's own reference identifies it, and the first row met is kept, so its amount is
        // listed once.
        if (okunan.contains(odeme))
            continue;
        okunan.insert(odeme);
        const QVariant adi = r.Value(6), soyadi = r.Value(7), tip = r.Value(2);
        const QDate tarih = BelgeGunu(r.Value(3));
        const QString saat = r.Value(4).toString();
        // The values follow the field order of TahsilatListesiAlanlari, with the preview caption
        // and the document type name last. A row without a valid day gets the smallest key and
        // sorts first. If both name and surname are null the customer cell stays empty instead of
        // holding a lone space.
        satirlar.push_back(
            {tarih.isValid() ? tarih.toJulianDay() : std::numeric_limits<qint64>::min(), saat,
             odeme,
             QVariantList{ad(odemeAdlari, r.Value(0).toInt(), &MakbuzOdemeTipiAdi), r.Value(1), tip,
                          gunDegeri(tarih), saat, r.Value(5),
                          adi.isNull() && soyadi.isNull()
                              ? QVariant()
                              : QVariant(adi.toString() + QLatin1Char(' ') + soyadi.toString()),
                          r.Value(8), r.Value(9), r.Value(10), onizleme,
                          tip.isNull() ? QVariant()
                                       : QVariant(ad(belgeAdlari, tip.toInt(), &BelgeTipiAdi))}});
    }
    // By the document's day, then its time, then the payments' order.
    std::sort(satirlar.begin(), satirlar.end(), [](const Satir &a, const Satir &b) {
        // The time is compared as text, which follows the clock only for equally padded values:
        // "09:05" comes before "10:00", but "9:05" would come after it. The payment reference is
        // unique by now, so no two rows tie and the order is the same on each run.
        if (a.gun != b.gun)
            return a.gun < b.gun;
        if (a.saat != b.saat)
            return a.saat < b.saat;
        return a.odeme < b.odeme;
    });
    QList<QVariantList> rows;
    rows.reserve(qsizetype(satirlar.size()));
    // Moves the values out of satirlar, which must not be read after this loop.
    for (Satir &s : satirlar)
        rows << std::move(s.degerler);
    // The append and the return to the first row sit between a paired disable and enable; an early
    // return added here would leave the controls disabled.
    liste.DisableControls();
    liste.AppendRows(std::move(rows));
    liste.First();
    liste.EnableControls();
    // An error in the middle of reading also gives false, although the rows read up to then are
    // already in the list; callers must check the result and not the row count.
    return acildi && r.LastError().isEmpty();
}
