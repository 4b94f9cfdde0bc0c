/*
 * Handles the design side of printing: it lists a report type's stored designs, loads one over the
 * built-in layout, prints a layout and keeps prints from overlapping. A direct print goes from
 * DizaynlaDogrudanYazdir through DizayniYukle, the two label passes and DizayniYazdir, which lays
 * the template out over the data and hands the result to RaporuYazdir. Two function-local statics
 * hold the shared state: the fixed Ctrl answer and the print queue. The queue has no lock, so its
 * callers must stay on one thread. DizaynlaDogrudanYazdir does not enter the queue itself; a
 * caller that needs the ordering wraps its work in BaskiSirasindaCalistir.
 */
#include "DesignChooser.h"

#include <deque>

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTimer>

#include "Logs.h"
#include "MessageHelpers.h"
#include "RoutinesFiles.h"
#include "RoutinesText.h"
#include "Session.h"
#include "SettingsFiles.h"
#include "SqlHelpers.h"
#include "app/Clock.h"
#include "app/FormatSettings.h"
#include "app/Text.h"
#include "db/Query.h"

namespace {

// Empty until CtrlDurumunuSabitle sets it; while empty, CtrlBasiliMi asks the keyboard.
std::optional<bool> &SabitCtrl()
{
    static std::optional<bool> held;
    return held;
}

// A job is in `bekleyenler` or running, never both. `suruyor` covers the running one, so the
// deque's size counts just the jobs still waiting.
struct BaskiSirasi
{
    bool suruyor = false;
    std::deque<std::function<void()>> bekleyenler;
};

BaskiSirasi &Sira()
{
    static BaskiSirasi sira;
    return sira;
}

// Declared ahead because Calistir and this function refer to each other: a finished job schedules
// the next, which runs through Calistir again.
void SiradakiniCalistir();

// Runs one job with the busy flag up for its whole length, so a print asked from a nested event
// loop, such as an open dialog, is queued. An exception must not leave here: the flag would stay
// set and each later print would wait forever. It is logged and the queue goes on.
void Calistir(std::function<void()> job)
{
    BaskiSirasi &s = Sira();
    s.suruyor = true;
    try {
        job();
    } catch (...) {
        WriteDebugLog(QStringLiteral("Baskı bir hatayla bitti."));
    }
    s.suruyor = false;
    // The next print starts from the event loop, after its asker's print has
    // returned to its caller.
    if (!s.bekleyenler.empty())
        QTimer::singleShot(0, QCoreApplication::instance(), &SiradakiniCalistir);
}

// Does nothing when a print is running or none waits; a running print schedules the next one
// itself when it ends. With A running and B and C waiting, A's end starts B, and B's end starts C.
void SiradakiniCalistir()
{
    BaskiSirasi &s = Sira();
    if (s.suruyor || s.bekleyenler.empty())
        return;
    // Taken off the queue before it runs, so BekleyenBaskiSayisi does not count the running job
    // and jobs added meanwhile keep their place behind the others.
    std::function<void()> job = std::move(s.bekleyenler.front());
    s.bekleyenler.pop_front();
    Calistir(std::move(job));
}

} // namespace

bool DizaynlariListele(int reportType, QList<TDizaynSatiri> &rows, QString &error)
{
    rows.clear();
    error.clear();
    Database *db = LocalConnection();
    if (!db) {
        error = Tr("Veritabanı bağlantısı yok.");
        ShowWarningMessage(HataMetni(error));
        return false;
    }
    // A false from OpenQuery with no error text counts as success here: the list stays empty and
    // the caller gets true. False goes back just when there is a text to show.
    Query q(*db);
    // The templates stay in the database until one is printed.
    if (!OpenQuery(QStringLiteral("SELECT LOGICALREF, NAME_ FROM BV_DESIGN XXNOLOCKXX "
                                  "WHERE TYPE_ = :TYPE ORDER BY LOGICALREF DESC"),
                   q, {{QStringLiteral("TYPE"), reportType}}, true, true, &error))
        return error.isEmpty();
    for (q.First(); !q.Eof(); q.Next())
        rows.append({q.FieldByIndex(0).AsInteger(), q.FieldByIndex(1).AsString()});
    return true;
}

// The text is built even when the query gives nothing: with caption "A" the result is "[A]
// ,30/12/1899 ,". Without a connection the whole text is empty.
QString DizaynSecimMetni(int logicalRef, const QString &caption)
{
    Database *db = LocalConnection();
    if (!db)
        return QString();
    Query q(*db);
    // A row deleted since the listing reads as empty values.
    QDateTime modified;
    QString name;
    if (OpenQuery(QStringLiteral("SELECT MODIFIEDDATE, NAME_ FROM BV_DESIGN XXNOLOCKXX "
                                 "WHERE LOGICALREF = :REF"),
                  q, {{QStringLiteral("REF"), logicalRef}})) {
        if (!q.FieldByIndex(0).IsNull())
            modified = q.FieldByIndex(0).AsDateTime();
        name = q.FieldByIndex(1).AsString();
    }
    if (!modified.isValid())
        modified = QDateTime(QDate(1899, 12, 30), QTime(0, 0));
    return QLatin1Char('[') + caption + QStringLiteral("] ,") +
           FormatSettings::FormatDateTime(QStringLiteral("dd/mm/yyyy"), modified) +
           QStringLiteral(" ,") + name;
}

// The order of the tests decides: evrakTipi 4 and 1 win over any document type, then the e-archive
// case, then the table indexed by belgeTipi. For belgeTipi 1, evrakTipi 2 and a customer-card sale
// the key is EARCHIVEDEFDSGN when EArchiveUserAcik is set, else WHLINVDEFDSGN. A belgeTipi outside
// 0..7 that no earlier test caught gives 0 without reading the settings.
int VarsayilanDizaynGetir(int belgeTipi, int evrakTipi, bool musteriKartliSatis)
{
    static const char *const kTipAnahtarlari[] = {
        "RTLINVDEFDSGN",  "WHLINVDEFDSGN",  "RTLRTNINVDEFDSGN",  "WHLRTNINVDEFDSGN",
        "RTLDISPDEFDSGN", "WHLDISPDEFDSGN", "RTLRTNDISPDEFDSGN", "WHLRTNDISPDEFDSGN"};
    const char *key = nullptr;
    if (evrakTipi == 4)
        key = "EINVOICEDEFDSGN";
    else if (evrakTipi == 1)
        key = "FICHEDEFDSGN";
    else if (Session().EArchiveUserAcik && (belgeTipi == 0 || belgeTipi == 1) && evrakTipi == 2 &&
             musteriKartliSatis)
        key = "EARCHIVEDEFDSGN";
    else if (belgeTipi >= 0 && belgeTipi <= 7)
        key = kTipAnahtarlari[belgeTipi];
    else
        return 0;
    return AyarDosyasindanSayiOku(QStringLiteral("OndegerDizaynlar"), QLatin1String(key),
                                  QStringLiteral("0"));
}

// The result starts as a copy of the built-in layout, so each early return still hands back
// something printable. `Kayitli` turns true at the very end, once the stored template has been
// read and put in place; xSelectedReportID keeps the requested number even when no row was found.
TYuklenenDizayn DizayniYukle(const TRaporTasarimi &rapor, int dizaynRef)
{
    TYuklenenDizayn out;
    out.Sablon = rapor.Yerlesik;
    out.xSelectedReportID = dizaynRef;
    out.OnizlemeBasligi = Tr("Rapor Önizleme");
    Database *db = LocalConnection();
    if (!db)
        return out;
    Query q(*db);
    if (!OpenQuery(QStringLiteral("SELECT LOGICALREF, TYPE_, TEMPLATE, NAME_, CREATEDDATE, "
                                  "MODIFIEDDATE FROM BV_DESIGN XXNOLOCKXX WHERE LOGICALREF = :REF"),
                   q, {{QStringLiteral("REF"), dizaynRef}})) {
        WriteDebugLog(QStringLiteral("Dizayn %1 bulunamadı; %2 kendi düzeniyle yazdırılıyor.")
                          .arg(dizaynRef)
                          .arg(rapor.FormAdi));
        return out;
    }
    out.xReportName = q.FieldByName(QStringLiteral("NAME_")).AsString();
    // The title takes the design's name as soon as the row is found, so it shows that name even if
    // the template then turns out empty or unreadable and the built-in layout prints.
    out.OnizlemeBasligi += QStringLiteral(" { ") + Tr("Değişiklik yapılmış rapor") +
                           out.xReportName + QStringLiteral(" }");
    const QByteArray data = q.FieldByName(QStringLiteral("TEMPLATE")).AsBytes();
    if (data.isEmpty()) {
        WriteDebugLog(QStringLiteral("Dizayn %1 (%2) şablonsuz; %3 kendi düzeniyle yazdırılıyor.")
                          .arg(dizaynRef)
                          .arg(out.xReportName, rapor.FormAdi));
        return out;
    }
    report::TemplateResult t = report::ReadTemplate(data);
    if (!t.ok()) {
        WriteDebugLog(QStringLiteral("Dizayn %1 (%2) okunamadı (%3); %4 kendi düzeniyle "
                                     "yazdırılıyor.")
                          .arg(dizaynRef)
                          .arg(out.xReportName, t.error, rapor.FormAdi));
        return out;
    }
    out.Sablon = std::move(*t.report);
    out.Kayitli = true;
    return out;
}

void SurumEtiketiniYaz(report::ReportTemplate &sablon)
{
    sablon.SetLabelCaption(QStringLiteral("ppLabelVersion"),
                           QStringLiteral("Program Adı:") +
                               QFileInfo(ProgramDosyaYolu()).fileName());
}

void EtiketleriKatla(report::ReportTemplate &sablon)
{
    for (report::Component *label : sablon.StaticLabels())
        label->caption = TurkceKarakterleriDonustur(label->caption);
}

// A fixed answer wins over the keyboard. Otherwise queryKeyboardModifiers reads the keys at the
// moment of the call, not as of the last event Qt handled.
bool CtrlBasiliMi()
{
    if (SabitCtrl())
        return *SabitCtrl();
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
}

void CtrlDurumunuSabitle(std::optional<bool> held)
{
    SabitCtrl() = held;
}

bool DizayniYazdir(const report::ReportTemplate &sablon, const report::ReportData &veri,
                   int reportType, bool yaziciDiyalogu, QString &error)
{
    // The layout gets its time from Clock, not from the system directly. The printer comes from
    // the template's page settings, and the document name from the type: 14 gives "Rapor14".
    report::LayoutOptions options;
    options.now = Clock::CurrentNow();
    const report::LayoutDocument document = report::LayOut(sablon, veri, options);
    TYazdirmaIstegi istek;
    istek.BelgeAdi = QStringLiteral("Rapor%1").arg(reportType);
    istek.Yazici = sablon.page.printer;
    istek.YaziciDiyalogu = yaziciDiyalogu;
    return RaporuYazdir(document, istek, error);
}

bool DizaynlaDogrudanYazdir(int dizaynRef, int reportType, const TRaporTasarimi &rapor,
                            QString *error)
{
    // A copy of its own, so the label changes below leave `rapor` as it was. The version caption
    // is written before the folding, so that its Turkish letters are folded too if that label is
    // among the static ones.
    TYuklenenDizayn dizayn = DizayniYukle(rapor, dizaynRef);
    SurumEtiketiniYaz(dizayn.Sablon);
    EtiketleriKatla(dizayn.Sablon);
    // With Ctrl held the template decides, and ours has no printer dialog.
    const bool diyalog = !CtrlBasiliMi() && Session().AskPrinterAcik;
    QString e;
    const bool ok = DizayniYazdir(dizayn.Sablon, rapor.Veri, reportType, diyalog, e);
    // Written on success as well, which clears a text left from an earlier call.
    if (error)
        *error = e;
    return ok;
}

bool BaskiSirasindaCalistir(std::function<void()> job)
{
    BaskiSirasi &s = Sira();
    // Waiting jobs count as well as a running one: between the end of a print and the timer that
    // starts the next, nothing runs, and a new job would otherwise overtake those already queued.
    if (s.suruyor || !s.bekleyenler.empty()) {
        s.bekleyenler.push_back(std::move(job));
        return false;
    }
    Calistir(std::move(job));
    // Says that the job ran, not that it printed: a job that ended in an exception also gives
    // true.
    return true;
}

bool BaskiSuruyor()
{
    return Sira().suruyor;
}

int BekleyenBaskiSayisi()
{
    return int(Sira().bekleyenler.size());
}
