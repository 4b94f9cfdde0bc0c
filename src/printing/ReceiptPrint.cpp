/*
 * Prints a receipt through a stored design, either while the caller waits or from a queue that is
 * drained through the event loop. Both ways meet in FisYazdir, which lists the designs, reads the
 * receipt's head row, fills the form's pipelines and hands the report to FisBaskisiniYap, where
 * direct printing or the design chooser is picked. The queue is one shared static whose two flags
 * keep a nested event loop from starting a second queued print; it has no lock, so its callers
 * must stay on one thread. The QR texts are built while the head row is read, which therefore has
 * to come before the fill.
 */
#include "ReceiptPrint.h"

#include <algorithm>
#include <deque>
#include <exception>

#include <QCoreApplication>
#include <QMetaObject>
#include <QTimer>

#include "Connections.h"
#include "DesignChooser.h"
#include "Logs.h"
#include "MessageHelpers.h"
#include "PrintingPorts.h"
#include "ReceiptDesignForm.h"
#include "RoutinesNumbers.h"
#include "RoutinesText.h"
#include "WaitPanel.h"
#include "app/FormatSettings.h"
#include "app/Text.h"
#include "db/Database.h"
#include "db/Query.h"
#include "report/ReportBuiltIn.h"

namespace {

const char *const kBekleMetni = "Belge yazdırılıyor. Lütfen bekleyin...";

void Isaret(const QString &onek, const char *adim)
{
    // FisYazdir passes an empty prefix for a synchronous print, so there only queued prints leave
    // their steps in the debug log.
    if (!onek.isEmpty())
        WriteDebugLog(onek + QLatin1Char(' ') + QLatin1String(adim));
}

void HataGoster(const QString &text)
{
    ShowWarningMessage(HataMetni(text));
}

// Prints with the design `ref` without asking. A failure is shown here, so callers may ignore the
// result.
bool Dogrudan(const TFisBaskisi &b, int ref, const TRaporTasarimi &rapor)
{
    if (b.beklemePaneli)
        BeklemePaneliBuyukGoster(Tr(kBekleMetni));
    QString error;
    const bool ok = DizaynlaDogrudanYazdir(ref, b.reportType, rapor, &error);
    // Closed on success and failure alike, and before the error is shown, so the warning does not
    // appear together with the wait panel.
    if (b.beklemePaneli)
        BeklemePaneliKapat();
    if (!ok)
        HataGoster(error);
    return ok;
}

// The receipts waiting to be printed. `calisiyor` is true while one is printing, `planlandi` while
// a turn is posted or a retry timer is running; both are needed because a print may run its own
// event loop.
struct FisKuyrugu
{
    // The front entry stays here until its print has ended.
    std::deque<TFisYazdirmaBilgisi> bekleyenler;
    bool calisiyor = false;
    bool planlandi = false;
};

FisKuyrugu &Kuyruk()
{
    static FisKuyrugu k;
    return k;
}

void SiradakiniPlanla();
void FisYazdir(const TFisYazdirmaBilgisi &bilgi, bool senkron);

// One queued print per turn of the event loop; a turn that comes while a
// print is still running (its chooser's loop) leaves the queue to it.
void SiradakiniYazdir()
{
    FisKuyrugu &k = Kuyruk();
    // Cleared before the early return, so a turn that arrives during a print does not leave the
    // flag set and block the planning at the end of that print.
    k.planlandi = false;
    if (k.calisiyor || k.bekleyenler.empty())
        return;
    if (BaskiSuruyor()) {
        // Another routine's chooser is open: never print inside it; look again shortly.
        k.planlandi = true;
        // With the flag set above, receipts added during the wait do not post a second turn; the
        // timer's call clears it again.
        QTimer::singleShot(50, QCoreApplication::instance(), &SiradakiniYazdir);
        return;
    }
    k.calisiyor = true;
    const TFisYazdirmaBilgisi bilgi = k.bekleyenler.front();
    // Nothing may escape from here: the removal and the flag reset below must run, or `calisiyor`
    // would stay true and every later turn would return at once.
    try {
        FisYazdir(bilgi, false);
    } catch (const std::exception &e) {
        HataGoster(QString::fromUtf8(e.what()));
    } catch (...) {
        HataGoster(QStringLiteral("?"));
    }
    // Removed after a failed print too, so a receipt that cannot be printed is dropped instead of
    // holding up those behind it.
    k.bekleyenler.pop_front();
    k.calisiyor = false;
    // Turns that came during the print returned without doing anything, so receipts added
    // meanwhile depend on this call.
    SiradakiniPlanla();
}

void SiradakiniPlanla()
{
    FisKuyrugu &k = Kuyruk();
    // At most one turn is outstanding. Without an application object nothing is posted, and the
    // receipts wait for a later call.
    if (k.planlandi || k.bekleyenler.empty() || !QCoreApplication::instance())
        return;
    k.planlandi = true;
    // A queued call even on the same thread, so whoever added the receipt gets control back before
    // printing starts.
    QMetaObject::invokeMethod(QCoreApplication::instance(), &SiradakiniYazdir,
                              Qt::QueuedConnection);
}

// Shared body of both routes. `senkron` turns on the wait panel, turns off the log marks and the
// early stop for a missing printer, and selects which VAT columns go into the e-archive QR text.
void FisYazdir(const TFisYazdirmaBilgisi &bilgi, bool senkron)
{
    const QString onek = senkron ? QString() : QStringLiteral("TFisYazdirThread");
    QList<TDizaynSatiri> dizaynlar;
    QString error;
    // The list shows its own warning when it fails.
    if (!DizaynlariListele(0, dizaynlar, error)) {
        Isaret(onek, "finally Begin");
        return;
    }
    if (dizaynlar.isEmpty()) {
        Isaret(onek, "finally Begin");
        return;
    }
    // A till with no printer at all would show the same warning over every
    // sale; the cashier's own reprint and a printer dialog still say why.
    if (!senkron && !Session().AskPrinterAcik && !YazdirmaHedefiVar()) {
        WriteDebugLog(QStringLiteral("TFisYazdirThread FisYazdir no printer; not printed"));
        Isaret(onek, "finally Begin");
        return;
    }
    Database *db = LocalConnection();
    if (!db) {
        Isaret(onek, "finally Begin");
        return;
    }
    Isaret(onek, "FisYazdir design found");
    TFisBaskisi baski;
    baski.reportType = 0;
    baski.boolVarsayilanDizaynKontrolu = bilgi.boolVarsayilanDizaynKontrolu;
    baski.beklemePaneli = senkron;
    baski.boolShowWaitWindow = senkron;
    baski.isaretOneki = onek;
    // A single design is printed without asking: one design with LOGICALREF 12 gives 12, while
    // three designs give 0 and leave the choice to the default design or the chooser.
    baski.tekDizayn = dizaynlar.size() == 1 ? dizaynlar.first().LOGICALREF : 0;
    {
        // Freed on every path out of this block, an error included.
        struct Serbest
        {
            QString onek;
            ~Serbest()
            {
                // The guard is declared before the form and the report, so it is destroyed after
                // them and these marks are written once both are gone.
                Isaret(onek, "Design finally Begin");
                Isaret(onek, "Design finally End");
            }
        } serbest{onek};
        TFormFICHEDESIGN form;
        FisDizaynAyarlari ayar = FisDizaynAyarlariniOku(db);
        ayar.senkronYazdirma = senkron;
        // A failed read warns but does not end the print, which goes on with the document values
        // as they were reset.
        if (!FisBelgeBilgileriniOku(*db, bilgi.iFisReferansi, senkron, true, baski.belge, error))
            ShowWarningMessage(error);
        // Both texts must be set before the fill below, because the settings reader leaves them to
        // the print.
        ayar.tokenQrKodu = baski.belge.tokenQr;
        ayar.gibQrKodu = baski.belge.gibQr;
        form.FisDizaynVerileriniHazirla(*db, bilgi, ayar);
        for (const QString &uyari : form.Uyarilar())
            ShowWarningMessage(uyari);
        // Looked up only now because it depends on the document type, paper type and customer-card
        // flag just read.
        baski.varsayilanDizayn = VarsayilanDizaynGetir(baski.belge.belgeTipi, baski.belge.evrakTipi,
                                                       baski.belge.musteriKartliSatis);
        TRaporTasarimi rapor;
        rapor.FormAdi = QStringLiteral("TFormFICHEDESIGN");
        // If the built-in layout cannot be had, the report goes on without it.
        if (auto t = report::BuiltInLayout(QStringLiteral("receipt")); t.ok())
            rapor.Yerlesik = std::move(*t.report);
        rapor.Veri = form.Data();
        FisBaskisiniYap(baski, rapor);
    }
    Isaret(onek, "finally Begin");
}

} // namespace

void FisBaskisiniYap(const TFisBaskisi &b, const TRaporTasarimi &rapor)
{
    // The sole design wins even when the default-design check is off.
    if (b.tekDizayn > 0) {
        Isaret(b.isaretOneki, "DirektYazdir begin");
        Dogrudan(b, b.tekDizayn, rapor);
        Isaret(b.isaretOneki, "DirektYazdir end");
        return;
    }
    // Both conditions count: default design 7 with the check off still opens the chooser.
    if (b.varsayilanDizayn > 0 && b.boolVarsayilanDizaynKontrolu) {
        Isaret(b.isaretOneki, "DirektYazdir2 begin");
        Dogrudan(b, b.varsayilanDizayn, rapor);
        Isaret(b.isaretOneki, "DirektYazdir2 end");
        return;
    }
    Isaret(b.isaretOneki, "Design Select Begin");
    TDizaynSecimAyarlari secim;
    secim.xReportType = qint16(b.reportType);
    secim.xOwnerForm = rapor.FormAdi;
    // The chooser takes these two as 8-bit values, so the types must stay within 0 to 255.
    secim.FBelgeTipi = quint8(b.belge.belgeTipi);
    secim.FEvrakTipi = quint8(b.belge.evrakTipi);
    secim.boolMusteriKartliSatis = b.belge.musteriKartliSatis;
    secim.boolVarsayilanDizaynKontrolu = b.boolVarsayilanDizaynKontrolu;
    secim.boolShowWaitWindow = b.boolShowWaitWindow;
    DizaynSecici()(rapor, secim);
    Isaret(b.isaretOneki, "Design Select End");
}

// Stores a copy and returns at once; the caller need not keep `bilgi` alive.
void ArkaPlandaFisYazdir(const TFisYazdirmaBilgisi &bilgi)
{
    Kuyruk().bekleyenler.push_back(bilgi);
    SiradakiniPlanla();
}

// Returns after the print attempt. It bypasses the queue, so it can overtake receipts waiting
// there.
void FisDizayniYazdir(const TFisYazdirmaBilgisi &bilgi)
{
    FisYazdir(bilgi, true);
}

// Includes the receipt being printed, so 1 can mean that nothing is waiting behind it.
int BekleyenFisBaskiSayisi()
{
    return int(Kuyruk().bekleyenler.size());
}

int EvrakTipiGetir(int ficheType)
{
    // 3 and unknown kinds are printed as invoices, as 0 is.
    switch (ficheType) {
    case 1:
        return 1;
    case 4:
        return 4;
    default:
        return 2;
    }
}

// Either sign is enough: reference 0 with card " 55 " is a customer-card sale, reference 0 with
// only blanks is not.
bool MusteriKartliSatisMi(int logoCrmRef, const QString &custCardNo)
{
    return logoCrmRef >= 1 || !custCardNo.trimmed().isEmpty();
}

namespace {

QString JsonMetni(const QString &s)
{
    QString out;
    for (const QChar c : s) {
        switch (c.unicode()) {
        case '"':
            out += QLatin1String("\\\"");
            break;
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        case '\t':
            out += QLatin1String("\\t");
            break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out;
}

QString Sayi(double v)
{
    return SayiyiNoktaliMetneCevir(QVariant(v));
}

} // namespace

// Builds the JSON by hand from a list of pairs, which keeps the fields in the order they are
// added. Values are written as quoted strings, amounts included.
QString GibQrMetni(const TGibQrBilgisi &b)
{
    QList<QPair<QString, QString>> m;
    m << qMakePair(QStringLiteral("vkntckn"), b.firmaVkn);
    // A blank buyer number is replaced by eleven ones, so the field is never empty.
    m << qMakePair(QStringLiteral("avkntckn"),
                   b.aliciVkn.trimmed().isEmpty() ? QStringLiteral("11111111111") : b.aliciVkn);
    m << qMakePair(QStringLiteral("senaryo"), b.ficheType == 4 ? QStringLiteral("TEMELFATURA")
                                                               : QStringLiteral("EARSIVFATURA"));
    // Types 0, 1, 4 and 5 count as sales; any other, such as 2, is written as a return.
    const bool satis = b.belgeTipi == 0 || b.belgeTipi == 1 || b.belgeTipi == 4 || b.belgeTipi == 5;
    m << qMakePair(QStringLiteral("tip"), satis ? QStringLiteral("SATIS") : QStringLiteral("IADE"));
    m << qMakePair(QStringLiteral("tarih"), b.tarih.toString(QStringLiteral("yyyy-MM-dd")));
    m << qMakePair(QStringLiteral("no"), b.no);
    // Braces are dropped in both cases: {AB-12} becomes ab-12 with `ettnKucukHarf`, otherwise
    // AB-12.
    QString ettn = b.ettn;
    ettn.remove(QLatin1Char('{')).remove(QLatin1Char('}'));
    m << qMakePair(QStringLiteral("ettn"), b.ettnKucukHarf ? ettn.toLower() : ettn);
    m << qMakePair(QStringLiteral("parabirimi"), QStringLiteral("TRY"));
    m << qMakePair(QStringLiteral("malhizmettoplam"), Sayi(b.malHizmetToplam));
    // Sorted on a copy, since the input is const; groups are written by rising rate whatever order
    // the caller supplies.
    QList<TQrKdvGrubu> gruplar = b.kdvGruplari;
    std::stable_sort(gruplar.begin(), gruplar.end(),
                     [](const TQrKdvGrubu &x, const TQrKdvGrubu &y) { return x.VAT < y.VAT; });
    for (const TQrKdvGrubu &g : gruplar) {
        // Only the rate inside the key takes the program's decimal separator. With a comma, 8.5
        // gives kdvmatrah(8,5), while the amounts keep the form Sayi gives them.
        const QString oran =
            Sayi(g.VAT).replace(QLatin1Char('.'), FormatSettings::Current().decimalSeparator);
        m << qMakePair(QStringLiteral("kdvmatrah(") + oran + QLatin1Char(')'),
                       Sayi(RoundAmount(-2, g.matrah)));
        m << qMakePair(QStringLiteral("hesaplanankdv(") + oran + QLatin1Char(')'),
                       Sayi(RoundAmount(-2, g.kdv)));
    }
    m << qMakePair(QStringLiteral("vergidahil"), Sayi(b.netToplam));
    m << qMakePair(QStringLiteral("odenecek"), Sayi(b.netToplam));
    QStringList parts;
    for (const auto &p : std::as_const(m))
        parts << QLatin1Char('"') + JsonMetni(p.first) + QStringLiteral("\":\"") +
                     JsonMetni(p.second) + QLatin1Char('"');
    QString text = QLatin1Char('{') + parts.join(QLatin1Char(',')) + QLatin1Char('}');
    // The length is logged before the cut, so the entry shows the full size, say 845, while 800
    // characters are returned.
    if (text.size() > 800) {
        WriteDebugLog(
            QStringLiteral("GIBQRCODE %1 karakter; 800 karaktere kesildi.").arg(text.size()));
        text.truncate(800);
    }
    return text;
}

// Nothing is put between the base and what follows, so `taban` must bring its own separator. With
// terminal T1 and receipt U9, tetToken3 appends Ticket?chb=T1&extnum=U9, other types just U9.
QString TokenQrMetni(const QString &taban, TTokenEntegratorTipi tip, const QString &terminalId,
                     const QString &ecrUid)
{
    if (tip == tetToken3)
        return taban + QStringLiteral("Ticket?chb=") + terminalId + QStringLiteral("&extnum=") +
               ecrUid;
    return taban + ecrUid;
}

// Returned by reference so that the source can be set by assignment; until then it is empty and
// must be tested before it is called.
std::function<QString()> &KasaQrAdresiKaynagi()
{
    static std::function<QString()> kaynak;
    return kaynak;
}

// Returns false only when the head query fails. A receipt that is not found gives true, default
// values and an empty `error`, so true alone does not prove that the receipt exists.
bool FisBelgeBilgileriniOku(Database &db, int iFisReferansi, bool senkron, bool gibQrIle,
                            TFisBelgeBilgileri &out, QString &error)
{
    // Reset first, so nothing from an earlier receipt survives in a reused `out`.
    out = TFisBelgeBilgileri();
    const SqlParams ref{{QStringLiteral("REF"), iFisReferansi}};
    Query q(db);
    // The left join keeps receipts without a matching customer. The shorter query lacks the tax,
    // number and total columns, so those may be read only past the `gibQrIle` check below.
    const QString sql =
        gibQrIle ? QStringLiteral("SELECT STF.DATE_, STF.TYPE_, STF.FICHETYPE, STF.LOGOCRMREF, "
                                  "STF.CUSTCARDNO, STF.ECRUID, STF.RECEIPTNR, STF.CONTROLGUID, "
                                  "STF.VATMATRAH, STF.NETTOTAL, CUS.TAXNR FROM BV_STFICHE STF "
                                  "LEFT JOIN BV_CUSTOMER CUS ON CUS.CARDNO = STF.CUSTCARDNO "
                                  "WHERE STF.LOGICALREF = :REF")
                 : QStringLiteral("SELECT STF.DATE_, STF.TYPE_, STF.FICHETYPE, STF.LOGOCRMREF, "
                                  "STF.CUSTCARDNO, STF.ECRUID FROM BV_STFICHE STF "
                                  "WHERE STF.LOGICALREF = :REF");
    if (!q.OpenSql(sql, ref)) {
        error = q.LastError();
        return false;
    }
    if (q.Eof()) {
        error.clear();
        return true; // nothing to print from; the fill shows empty pipelines
    }
    const auto f = [&q](const char *name) { return q.FieldByName(QLatin1String(name)); };
    const int ficheType = f("FICHETYPE").AsInteger();
    out.belgeTipi = f("TYPE_").AsInteger();
    out.evrakTipi = EvrakTipiGetir(ficheType);
    out.musteriKartliSatis =
        MusteriKartliSatisMi(f("LOGOCRMREF").AsInteger(), f("CUSTCARDNO").AsString());
    const QString ecrUid = f("ECRUID").AsString();
    const QString taban = KasaQrAdresiKaynagi() ? KasaQrAdresiKaynagi()() : QString();
    out.tokenQr =
        TokenQrMetni(taban, Session().CashBox.EntegratorTipi, Session().CashBox.TERMINALID, ecrUid);
    if (!gibQrIle)
        return true;

    TGibQrBilgisi g;
    g.firmaVkn = Session().EInv.TAXNR;
    g.aliciVkn = f("TAXNR").AsString();
    g.ficheType = ficheType;
    g.belgeTipi = out.belgeTipi;
    g.tarih = f("DATE_").AsDateTime().date();
    g.no = f("RECEIPTNR").AsString();
    g.ettn = f("CONTROLGUID").AsString();
    g.ettnKucukHarf = !senkron;
    g.malHizmetToplam = f("VATMATRAH").AsFloat();
    g.netToplam = f("NETTOTAL").AsFloat();
    Query k(db);
    // A failure here only warns: the QR text is still built, without VAT groups, and the function
    // returns true.
    if (k.OpenSql(QStringLiteral("SELECT STL.VAT, SUM(STL.VATAMNT) AS VATAMNT, "
                                 "SUM(STL.VATMATRAH) AS VATMATRAH, SUM(STL.REPVATAMNT) AS "
                                 "REPVATAMNT, SUM(STL.REPVATMATRAH) AS REPVATMATRAH "
                                 "FROM BV_STLINE STL WHERE STL.STFICHEREF = :REF AND "
                                 "STL.LINETYPE IN (0,3,4) GROUP BY STL.STFICHEREF, STL.VAT "
                                 "ORDER BY STL.STFICHEREF, STL.VAT"),
                  ref)) {
        for (k.First(); !k.Eof(); k.Next()) {
            const auto v = [&k](const char *name) {
                return k.FieldByName(QLatin1String(name)).AsFloat();
            };
            // A synchronous print takes the plain VAT sums, a queued one the REP sums of the same
            // lines.
            g.kdvGruplari << TQrKdvGrubu{v("VAT"), senkron ? v("VATMATRAH") : v("REPVATMATRAH"),
                                         senkron ? v("VATAMNT") : v("REPVATAMNT")};
        }
    } else {
        ShowWarningMessage(k.LastError());
    }
    out.gibQr = GibQrMetni(g);
    return true;
}
