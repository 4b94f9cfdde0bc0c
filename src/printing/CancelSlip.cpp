/*
 * Prints the slip of a cancelled receipt from the receipt form's own data. The form class has a
 * receipt form gather the data, takes over its pipelines and strips from each the fields that
 * EksikAlanlar names. The print path lists the type 24 designs, reads the document details and
 * design settings, loads the form and hands it with the built-in receipt layout to
 * FisBaskisiniYap. Both public functions share that path; their one flag sets the wait panel,
 * synchronous printing and whether a till without a printer is turned away early.
 */
#include "CancelSlip.h"

#include "Connections.h"
#include "DesignChooser.h"
#include "Logs.h"
#include "MessageHelpers.h"
#include "PrintOutput.h"
#include "ReceiptPrint.h"
#include "SettingsFiles.h"
#include "db/Database.h"
#include "report/ReportBuiltIn.h"

namespace {

const QStringList kRep{QStringLiteral("REPVATMATRAH"), QStringLiteral("REPVATAMNT"),
                       QStringLiteral("REPNETTOTAL"), QStringLiteral("REPCURRNETTOTAL")};

} // namespace

QStringList TFormFicheCancelDesign::EksikAlanlar(const QString &pipeline)
{
    // Lower case makes the match independent of how the caller writes the pipeline name.
    const QString p = pipeline.toLower();
    if (p == QLatin1String("fisler"))
        return {QStringLiteral("REPVATMATRAH"), QStringLiteral("REPVATAMNT"),
                QStringLiteral("LASTDOCPRINTDESCR"), QStringLiteral("GIBQRCODE"),
                QStringLiteral("ADDTAXAMOUNT")};
    if (p == QLatin1String("odemeler"))
        return {QStringLiteral("POSACQID"),    QStringLiteral("POSAUTHCODE"),
                QStringLiteral("POSBATCHNUM"), QStringLiteral("POSCARDTYPE"),
                QStringLiteral("POSINSTCNT"),  QStringLiteral("POSTERMINALID"),
                QStringLiteral("POSISSUERID"), QStringLiteral("EFTPOSBNACCDESCR")};
    if (p == QLatin1String("kdv_toplam_bilgileri"))
        return {QStringLiteral("REPSUMVATMATRAH"),
                QStringLiteral("REPSUMVATAMNT"),
                QStringLiteral("REPSUMVATAMNTVATMATRAH"),
                QStringLiteral("REPSUMVATMATRAH_DISPLAY"),
                QStringLiteral("REPSUMVATAMNT_DISPLAY"),
                QStringLiteral("REPSUMVATAMNTVATMATRAH_DISPLAY")};
    if (p == QLatin1String("fis_satirlari"))
        return kRep;
    if (p == QLatin1String("fis_satirlari_ind_masraf_haric"))
        return QStringList{QStringLiteral("NAKLIYEKUN")} + kRep;
    // A pipeline not listed above loses nothing: Azalt copies it with all its fields.
    return {};
}

TFormFicheCancelDesign::TFormFicheCancelDesign()
{
    // Reduced at once, so Data() keeps the field rule even before a receipt is loaded.
    m_data = TFormFICHEDESIGN().Data();
    Azalt();
}

// The receipt form's pipelines with the missing fields taken out, columns
// and values alike, so a design bound to them prints nothing there.
void TFormFicheCancelDesign::Azalt()
{
    report::ReportData out;
    for (const QString &name : TFormFICHEDESIGN::PipelineNames()) {
        const report::Pipeline *src = m_data.Find(name);
        if (!src)
            continue;
        report::Pipeline p = *src;
        const QStringList missing = EksikAlanlar(name);
        // Backwards, because a removal shifts the later fields down. With A, B, C and both B and C
        // missing, C goes at 2 and then B at 1; counting up, C would slip into B's place and be
        // skipped.
        for (int i = p.fields.size() - 1; i >= 0; --i) {
            if (!missing.contains(p.fields[i].name, Qt::CaseInsensitive))
                continue;
            p.fields.removeAt(i);
            // Values belong to fields by position, so the same index leaves each row. A row too
            // short to have it stays as it is.
            for (QVariantList &row : p.rows)
                if (i < row.size())
                    row.removeAt(i);
        }
        out.Add(std::move(p));
    }
    m_data = std::move(out);
}

void TFormFicheCancelDesign::IptalFisiVerileriniHazirla(Database &db,
                                                        const FisYazdirmaArgumanlari &arg,
                                                        const FisDizaynAyarlari &ayar)
{
    FisDizaynAyarlari a = ayar;
    // The texts are emptied in copies; the caller's settings and arguments keep theirs.
    a.gibQrKodu.clear();
    TFormFICHEDESIGN form;
    FisYazdirmaArgumanlari b = arg;
    b.strSonFisYazdirAciklamasi.clear();
    form.FisDizaynVerileriniHazirla(db, b, a);
    m_data = form.Data();
    m_uyarilar = form.Uyarilar();
    // Needed after each load, since form.Data() brings the full set of fields back.
    Azalt();
}

namespace {

void IptalFisiBas(const TFisYazdirmaBilgisi &bilgi, bool beklemeli)
{
    QList<TDizaynSatiri> dizaynlar;
    QString error;
    if (!DizaynlariListele(24, dizaynlar, error))
        return; // the list showed its warning
    Database *db = LocalConnection();
    if (dizaynlar.isEmpty() || !db)
        return;
    // As the receipt: no warning over the sales screen from a till without a printer.
    if (!beklemeli && !Session().AskPrinterAcik && !YazdirmaHedefiVar()) {
        WriteDebugLog(QStringLiteral("IptalFisiYazdir no printer; not printed"));
        return;
    }
    TFisBaskisi baski;
    baski.reportType = 24;
    baski.boolVarsayilanDizaynKontrolu = bilgi.boolVarsayilanDizaynKontrolu;
    baski.beklemePaneli = beklemeli;
    baski.boolShowWaitWindow = beklemeli;
    // A single design is named by its LOGICALREF; with several the value is 0.
    baski.tekDizayn = dizaynlar.size() == 1 ? dizaynlar.first().LOGICALREF : 0;
    baski.varsayilanDizayn = AyarDosyasindanSayiOku(
        QStringLiteral("OndegerDizaynlar"), QStringLiteral("CANCELDEFDSGN"), QStringLiteral("0"));
    if (!FisBelgeBilgileriniOku(*db, bilgi.iFisReferansi, beklemeli, false, baski.belge, error))
        ShowWarningMessage(error);
    FisDizaynAyarlari ayar = FisDizaynAyarlariniOku(db);
    ayar.senkronYazdirma = beklemeli;
    // Comes from the document details, so FisBelgeBilgileriniOku has to run before this.
    ayar.tokenQrKodu = baski.belge.tokenQr;
    TFormFicheCancelDesign form;
    form.IptalFisiVerileriniHazirla(*db, bilgi, ayar);
    // The form's warnings are shown one by one and do not stop the print.
    for (const QString &uyari : form.Uyarilar())
        ShowWarningMessage(uyari);
    TRaporTasarimi rapor;
    rapor.FormAdi = QStringLiteral("TFormFicheCancelDesign");
    if (auto t = report::BuiltInLayout(QStringLiteral("receipt")); t.ok())
        rapor.Yerlesik = std::move(*t.report);
    rapor.Veri = form.Data();
    FisBaskisiniYap(baski, rapor);
}

} // namespace

void IptalFisiYazdir(const TFisYazdirmaBilgisi &bilgi)
{
    IptalFisiBas(bilgi, false);
}

void IptalFisiYazdirBeklemeli(const TFisYazdirmaBilgisi &bilgi)
{
    IptalFisiBas(bilgi, true);
}
