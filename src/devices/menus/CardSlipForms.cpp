/*
 * Turns a card slip into report data, prints it through the design chooser and installs that print
 * in the shared KartSlipiYazdirmaServisi. KartSlipiYaziciKur wraps a printer so that the header
 * and footer lines are prepared on a copy first; KartSlipiniDizaynlaYazdir then builds the report
 * with KrediKartiSlipRaporu and hands it over. The report builder does not prepare the lines
 * itself, so a direct caller gets them printed as they stand. Installing a printer replaces both
 * entries of the service, so an entry that must survive has to be carried over.
 */
#include "CardSlipForms.h"
#include "PrintingPorts.h"
#include "printing/PrintRequests.h"
#include "report/ReportBuiltIn.h"

// Changes the header lines and the footer in place; the record in Kayit and the response rows in
// Yanitlar keep their letters.
void KartSlipiBaskisiniHazirla(TKartSlipiBaskisi &baski)
{
    RaporSatirlariniHazirla(baski.BaslikSatirlari);
    baski.AltBilgi = RaporSatiriniHazirla(baski.AltBilgi);
}

void GunSonuBaskisiniHazirla(TGunSonuBaskisi &baski)
{
    RaporSatirlariniHazirla(baski.BaslikSatirlari);
    baski.AltBilgi = RaporSatiriniHazirla(baski.AltBilgi);
}

void KartSlipiYaziciKur(TKartSlipiYazdirmaServisi yazici)
{
    TKartSlipiYazdirmaServisi &servis = KartSlipiYazdirmaServisi();
    // Both entries are cleared first, so a printer that is not given leaves its entry empty
    // instead of keeping the previous one or wrapping nothing.
    servis = TKartSlipiYazdirmaServisi{};
    if (auto yaz = yazici.SlipYazdir)
        servis.SlipYazdir = [yaz](const TKartSlipiBaskisi &b) {
            // The print gets a prepared copy, because the caller's slip is const and must keep its
            // original lines.
            TKartSlipiBaskisi baski = b;
            KartSlipiBaskisiniHazirla(baski);
            yaz(baski);
        };
    if (auto yaz = yazici.GunSonuYazdir)
        servis.GunSonuYazdir = [yaz](const TGunSonuBaskisi &b) {
            TGunSonuBaskisi baski = b;
            GunSonuBaskisiniHazirla(baski);
            yaz(baski);
        };
}

namespace {

using report::Pipeline;
using report::PipelineField;

const char *const kSlipFormu = "TformCreditCardSlipDesign";

// Fields are positional: the order of the Alan calls must be the order of the values in each row
// added later.
void Alan(Pipeline &p, const char *name, FieldType type, int length = 0)
{
    const QString n = QString::fromLatin1(name);
    p.fields << PipelineField{n, n, type, length, false};
}

QVariant Tarih(const QDateTime &date)
{
    // An invalid date goes in as an empty variant, so the report sees no value rather than a
    // broken date.
    return date.isValid() ? QVariant(date) : QVariant();
}

// The header and footer queries: one row of LINE1-LINE8, 40 characters each.
Pipeline SatirPipeline(const char *name, const QStringList &lines)
{
    Pipeline p;
    p.name = QString::fromLatin1(name);
    QVariantList row;
    for (int i = 1; i <= 8; ++i) {
        // The temporary Latin-1 bytes live until the end of this statement, which is long enough
        // because Alan copies the name into a QString.
        Alan(p, QStringLiteral("LINE%1").arg(i).toLatin1().constData(), FieldType::String, 40);
        // QStringList::value gives an empty string past the end, so the row has eight cells even
        // for two lines; a ninth line is dropped and a 45-character line loses its last 5.
        row << lines.value(i - 1).left(40);
    }
    p.rows << row;
    return p;
}

// The shipped layout; an empty one (nothing but the data) if it cannot be read.
report::ReportTemplate Yerlesik(const QString &name)
{
    report::TemplateResult t = report::BuiltInLayout(name);
    return t.report ? *t.report : report::ReportTemplate();
}

TDizaynSecimAyarlari Ayarlar(int reportType, const QString &form)
{
    TDizaynSecimAyarlari a;
    a.xReportType = qint16(reportType);
    a.xOwnerForm = form;
    a.boolVarsayilanDizaynKontrolu = false;
    return a;
}

} // namespace

TRaporTasarimi KrediKartiSlipRaporu(const TKartSlipiBaskisi &baski)
{
    TRaporTasarimi r;
    r.FormAdi = QString::fromLatin1(kSlipFormu);
    r.Yerlesik = Yerlesik(QStringLiteral("cardslip"));

    const TKrediKartiSlipKaydi &k = baski.Kayit;
    Pipeline slip;
    slip.name = QStringLiteral("KrediKartSlip");
    // The twenty fields from here must match the row below one for one; adding or moving a field
    // on one side alone shifts the values into the wrong columns.
    Alan(slip, "KSCODE", FieldType::Integer);
    Alan(slip, "CASHIERCODE", FieldType::Integer);
    Alan(slip, "BRANCHCODE", FieldType::Integer);
    Alan(slip, "DATE_", FieldType::DateTime);
    Alan(slip, "CARDNO", FieldType::String, 40);
    Alan(slip, "CARDOWNER", FieldType::String, 100);
    Alan(slip, "AID", FieldType::String, 50);
    Alan(slip, "CARDEXPIRYDATE", FieldType::String, 10);
    Alan(slip, "AUTHCODE", FieldType::String, 100);
    Alan(slip, "REFERENCENUMBER", FieldType::String, 100);
    Alan(slip, "RESPONSECODEHOST", FieldType::String, 50);
    Alan(slip, "TERMINALID", FieldType::String, 50);
    Alan(slip, "MERCHANTID", FieldType::String, 50);
    Alan(slip, "STATUS", FieldType::String, 100);
    Alan(slip, "HOSTDATE", FieldType::DateTime);
    Alan(slip, "TERMINALDATE", FieldType::DateTime);
    Alan(slip, "AMOUNT", FieldType::Float);
    Alan(slip, "TEXTRESPONSE", FieldType::String, 2500);
    Alan(slip, "CARDNAME", FieldType::String, 100);
    Alan(slip, "DOCTYPE", FieldType::String, 100);
    slip.rows << QVariantList{k.KSCODE,
                              k.CASHIERCODE,
                              k.BRANCHCODE,
                              Tarih(k.DATE_),
                              k.CARDNO,
                              k.CARDOWNER,
                              k.AID,
                              k.CARDEXPIRYDATE,
                              k.AUTHCODE,
                              k.REFERENCENUMBER,
                              k.RESPONSECODEHOST,
                              k.TERMINALID,
                              k.MERCHANTID,
                              k.STATUS,
                              Tarih(k.HOSTDATE),
                              Tarih(k.TERMINALDATE),
                              k.AMOUNT,
                              k.TEXTRESPONSE,
                              k.CARDNAME,
                              k.DOCTYPE};
    r.Veri.Add(std::move(slip));

    Pipeline yanit;
    yanit.name = QStringLiteral("KrediKartiSlipResponse");
    Alan(yanit, "TAG", FieldType::String, 250);
    Alan(yanit, "VALUE", FieldType::String, 250);
    // A slip without response rows still adds the pipeline with its two fields, so a layout can
    // refer to it.
    for (const TSlipYanitSatiri &s : baski.Yanitlar)
        yanit.rows << QVariantList{s.TAG, s.VALUE};
    r.Veri.Add(std::move(yanit));

    r.Veri.Add(SatirPipeline("Fis_Basligi_Bilgileri", baski.BaslikSatirlari));
    // The footer is a single string, so it fills LINE1 and leaves LINE2 to LINE8 empty.
    r.Veri.Add(SatirPipeline("Fis_Sonu_Bilgileri", {baski.AltBilgi}));
    return r;
}

void KartSlipiniDizaynlaYazdir(const TKartSlipiBaskisi &baski)
{
    TRaporTasarimi rapor = KrediKartiSlipRaporu(baski);
    // Has to come before the move below, since it reads FormAdi from the report.
    const TDizaynSecimAyarlari a = Ayarlar(baski.DizaynTipi, rapor.FormAdi);
    DizaynSecici()(std::move(rapor), a);
}

void KartSlipiDizaynlariniKur()
{
    // The bank end of day keeps the printer the end-of-day reports installed.
    const auto gunSonu = KartSlipiYazdirmaServisi().GunSonuYazdir;
    // The null second printer leaves the end of day empty, so the copy taken above is put back
    // directly. Passing it through KartSlipiYaziciKur instead would wrap it in a second
    // preparation of its lines.
    KartSlipiYaziciKur({&KartSlipiniDizaynlaYazdir, nullptr});
    KartSlipiYazdirmaServisi().GunSonuYazdir = gunSonu;
}
