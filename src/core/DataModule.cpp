/*
 * Opens the till's store database and runs the exchange timers with the worker threads they start.
 * Connecting passes a file check, a throw-away connection and the session connection, after which
 * the parameters are loaded. A send or receive timer stops itself, runs its body from
 * VeriAlisverisiGovdeleri on a worker and is normally started again on the UI thread when that
 * worker ends. The apply timer stays on the UI thread: it asks the sale screens whether they are
 * idle, then has the staged data applied. The atomic flags of ExchangeState tie these paths
 * together and hold back new work once the program closes.
 */
#include "DataModule.h"

#include "StoreTables.h"

#include <unistd.h>

#include <algorithm>
#include <exception>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMetaObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUrl>
#include <QThread>
#include <QTimer>

#include "Connections.h"
#include "CorePorts.h"
#include "Logs.h"
#include "MessageHelpers.h"
#include "Parameters.h"
#include "RoutinesMachine.h"
#include "RoutinesProcess.h"
#include "Session.h"
#include "SqlHelpers.h"
#include "Startup.h"
#include "TillSession.h"
#include "UserRights.h"
#include "app/Clock.h"
#include "app/FormatSettings.h"
#include "app/ProgramFolder.h"
#include "app/Text.h"
#include "db/Database.h"
#include "db/Query.h"

namespace {

// Set by the first TDM built and cleared by that same one; a further instance leaves it alone.
TDM *g_dm = nullptr;

// Milliseconds, except kSinamaZamanAsimi, which goes into timeout fields counted in seconds.
constexpr int kMesajKontrolVarsayilan = 10000;
constexpr int kVeriIsleAraligi = 2000;
constexpr int kGonderimAraligi = 30000;
constexpr int kEArsivAraligi = 40000;
constexpr int kSinamaZamanAsimi = 15;

// The window-system tests shorten the e-document interval (RUVO_EDOCUMENT_INTERVAL_MS,
// at least a second); a till keeps its 40 s.
int EArsivAraligi()
{
    // Unset, not a number or below 1000 falls back to the default: "5000" gives 5000, "500" gives
    // 40000.
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("RUVO_EDOCUMENT_INTERVAL_MS", &ok);
    return ok && ms >= 1000 ? ms : kEArsivAraligi;
}

// A question to the screens that no screen library has answered: a program
// without screens has none open, and says once that it was asked.
bool Sor(const std::function<bool()> &hook, const char *soru, bool varsayilan)
{
    if (hook)
        return hook();
    // Keeps the log to one line per question, though the apply timer may ask every two seconds.
    // The list has no lock, so Sor belongs on the UI thread.
    static QStringList sorulanlar;
    if (!sorulanlar.contains(QLatin1String(soru))) {
        sorulanlar << QLatin1String(soru);
        qCritical("the sale screens do not answer %s: no screen library registered", soru);
    }
    return varsayilan;
}

// Test-only: RUVO_INTERVAL_SCALE (read once, e.g. "0.1") shortens the fixed
// intervals of the background timers, so that the window-system stories need
// not wait half a minute for a send run; the intervals themselves stay as given.
int AralikOlcekle(int milliseconds)
{
    static const double scale = [] {
        bool ok = false;
        const double value = qEnvironmentVariable("RUVO_INTERVAL_SCALE").toDouble(&ok);
        return ok && value > 0 && value < 1 ? value : 1.0;
    }();
    // The floor keeps a tiny scale from making a timer spin: 0.1 turns 30000 into 3000, while 0.01
    // turns 2000 into 20, raised to 100.
    return scale < 1.0 ? std::max(100, int(milliseconds * scale)) : milliseconds;
}

// Keyed by the English text; empty until SetcxResourcetoTurkish fills it.
QHash<QString, QString> &GridMetinleri()
{
    static QHash<QString, QString> metinler;
    return metinler;
}

// This terminal's name sends only when it is SETINFOTERMINAL; a send also
// waits while staged data is being applied or the program closes.
bool GonderimYapilabilirMi(const QString &terminalAdi)
{
    if (boolProgramKapaniyor || boolVeriIsleniyor || boolBekleyenVeriIsleniyor)
        return false;
    // This runs on the worker thread, so it reads a snapshot, which the shared pointer keeps alive
    // during the comparison. No snapshot or an empty terminal name means no send.
    const std::shared_ptr<const SessionValues> s = SessionSnapshot();
    return s && !terminalAdi.isEmpty() && s->SETINFOTERMINAL == terminalAdi;
}

} // namespace

// IsciBaslat copies a port into each worker, so a body registered later takes effect from the next
// run.
TVeriAlisverisiGovdeleri &VeriAlisverisiGovdeleri()
{
    static TVeriAlisverisiGovdeleri govdeler;
    return govdeler;
}

// The members are plain std::function objects, and calling an empty one throws. Ask through Sor,
// or test the member first as AlinanVerileriUygula does.
TSatisEkraniDenetimleri &SatisEkraniDenetimleri()
{
    static TSatisEkraniDenetimleri denetimler;
    return denetimler;
}

TBarkodTipi BarkodTipiBelirle(const QString &data)
{
    if (data.size() == 8)
        return TBarkodTipi::EAN8;
    if (data.size() == 13)
        return TBarkodTipi::EAN13;
    return TBarkodTipi::Code128;
}

QString GridKutuphanesiMetni(const QString &english)
{
    // The key doubles as the default, so a text without a translation comes back unchanged.
    return GridMetinleri().value(english, english);
}

TDM::TDM(QObject *parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("DM"));
    // The timers are created and connected here but not started; the switch-on methods decide that
    // from the session's parameters.
    TimerMesajKontrol = ZamanlayiciYap("TimerMesajKontrol", kMesajKontrolVarsayilan);
    TimerVerileriAnaTabloyaIsle = ZamanlayiciYap("TimerVerileriAnaTabloyaIsle", kVeriIsleAraligi);
    TimerVeriGonderMerkezDB = ZamanlayiciYap("TimerVeriGonderMerkezDB", kGonderimAraligi);
    TimerVeriGonder = ZamanlayiciYap("TimerVeriGonder", kGonderimAraligi);
    TimerVeriGonderEArsiv = ZamanlayiciYap("TimerVeriGonderEArsiv", EArsivAraligi());
    connect(TimerMesajKontrol, &QTimer::timeout, this, &TDM::TimerMesajKontrolTimer);
    connect(TimerVerileriAnaTabloyaIsle, &QTimer::timeout, this,
            &TDM::TimerVerileriAnaTabloyaIsleTimer);
    connect(TimerVeriGonderMerkezDB, &QTimer::timeout, this, &TDM::TimerVeriGonderMerkezDBTimer);
    connect(TimerVeriGonder, &QTimer::timeout, this, &TDM::TimerVeriGonderTimer);
    connect(TimerVeriGonderEArsiv, &QTimer::timeout, this, &TDM::TimerVeriGonderEArsivTimer);
    DosyaSurumNumaralari(QCoreApplication::applicationFilePath(), SurumMajor, SurumMinor,
                         SurumRelease, SurumBuild);
    if (!g_dm)
        g_dm = this;
}

TDM::~TDM()
{
    // The timers stop first, so that no tick starts another worker, and the connection is closed
    // after the last worker has ended.
    ZamanlayicilariDurdur();
    // A worker still running finds the closing flag and ends; it must not outlive us.
    IscileriBekle();
    BaglantilariKapat();
    if (g_dm == this)
        g_dm = nullptr;
}

TDM *TDM::Instance()
{
    return g_dm;
}

QTimer *TDM::ZamanlayiciYap(const char *name, int interval)
{
    auto *timer = new QTimer(this);
    // IsciBaslat gives the worker thread this same name.
    timer->setObjectName(QLatin1String(name));
    timer->setInterval(AralikOlcekle(interval));
    return timer;
}

namespace {

// A store file is looked at before anything opens it for writing: the driver
// turns on its journal mode and the schema catch-up adds columns at once, so a
// file refused afterwards would already be changed. What this cannot decide
// (a lock, a damaged file) is left to the connection, which names it.
bool MagazaDosyasiYazilabilir(const QString &server, QString &error)
{
    ServerAddress address;
    QString ignored;
    // Judges SQLite files alone. An address that does not parse, another backend or an in-memory
    // store answers true, and the later connection reports whatever is wrong with it.
    if (!ServerAddress::Parse(server, ProgramFolder::Path(), address, ignored) ||
        address.backend != Backend::SQLite || address.host == QLatin1String(":memory:"))
        return true;
    const QFileInfo info(address.host);
    if (!info.exists() || !info.isFile())
        return true;
    const QString path = QDir::toNativeSeparators(address.host);
    // SQLite opens a zero-length file as a new, empty database without complaint, so the size has
    // to be tested here.
    if (info.size() == 0) {
        error = Tr("Veritabanı dosyası boş: %1 (mağaza veritabanı değil; dosyaya dokunulmadı).")
                    .arg(path);
        return false;
    }
    // A file marked read-only is refused even for the superuser, whom the
    // system would let write it.
    // (WriteUser is the system's answer for this user; the other three are the file's marks.)
    const QFileDevice::Permissions write =
        QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    const QByteArray native = QFile::encodeName(address.host);
    // The first half catches a file with no write mark at all, such as mode 0444; the second
    // catches one this user may not write, such as another user's file with mode 0644.
    if (!(info.permissions() & write) || ::access(native.constData(), W_OK) != 0) {
        error = Tr("Veritabanı dosyası salt okunur: %1 (satışlar kaydedilemez; dosyanın yazma "
                   "iznini denetleyin).")
                    .arg(path);
        return false;
    }
    // SQLite creates its journal files beside the database, and creating a file needs both write
    // and search permission on the folder.
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    if (::access(folder.constData(), W_OK | X_OK) != 0) {
        error = Tr("Veritabanı dosyasının klasörüne yazılamıyor: %1 (günlük dosyaları "
                   "oluşturulamaz; klasörün yazma iznini denetleyin).")
                    .arg(QDir::toNativeSeparators(info.absolutePath()));
        return false;
    }
    // Turns true when the query ran and counted 0. A file that cannot be opened or queried leaves
    // it false and passes this check.
    bool tabloYok = false;
    const QString name = QStringLiteral("ruvo_store_probe");
    {
        // The inner block ends h and q before removeDatabase, which must not be called while a
        // connection or query of that name is still in use.
        QSqlDatabase h = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        // In a URI, characters such as ? and # would cut the path short, so they are encoded while
        // the slashes stay: /data/a b?.db becomes file:/data/a%20b%3F.db?mode=ro.
        h.setDatabaseName(QStringLiteral("file:") +
                          QString::fromLatin1(QUrl::toPercentEncoding(address.host, "/")) +
                          QStringLiteral("?mode=ro"));
        // No wait here: a store held by another program is the connection's to report.
        h.setConnectOptions(
            QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=0"));
        if (h.open()) {
            QSqlQuery q(h);
            if (q.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' "
                                      "AND upper(name) = 'BV_PARAMETERS'")) &&
                q.next())
                tabloYok = q.value(0).toInt() == 0;
        }
        h.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (tabloYok) {
        error = Tr("Veritabanı dosyası bir mağaza veritabanı değil: %1 (BV_PARAMETERS tablosu "
                   "yok; dosyaya dokunulmadı).")
                    .arg(path);
        return false;
    }
    return true;
}

} // namespace

bool TDM::VeritabaninaBaglan(const QString &programFolder, const QString &server,
                             const QString &database, const QString &user, const QString &password,
                             QString *error)
{
    // Comes first because the file check below hands ProgramFolder::Path() to the address parser.
    if (!programFolder.isEmpty() && programFolder != ProgramFolder::Path())
        ProgramFolder::Set(programFolder);
    // These fields keep the new values even when one of the steps below fails.
    SessionValues &s = Session();
    s.Local_ServerName = server;
    s.Local_DatabaseName = database;
    s.Local_UserName = user;
    s.Local_Password = password;
    s.YerelIPAdresi = YerelIPAdresiGetir();
    DosyaSurumNumaralari(QCoreApplication::applicationFilePath(), SurumMajor, SurumMinor,
                         SurumRelease, SurumBuild);

    // Collects the message locally, because the caller may pass a null `error`.
    QString reason;
    if (!MagazaDosyasiYazilabilir(server, reason)) {
        if (error)
            *error = reason;
        return false;
    }
    // A throw-away connection proves that the server answers before the session opens.
    ConnectionSettings sinama = LokalBaglantiAyarlariOlustur(QStringLiteral("BREVON_"));
    sinama.connectTimeoutSeconds = kSinamaZamanAsimi;
    sinama.commandTimeoutSeconds = kSinamaZamanAsimi;
    {
        // The probe ends with this block, before the session connection is opened. A null db skips
        // the Exec, and `reason` then comes from Connect.
        std::unique_ptr<Database> db = Database::Connect(sinama, reason);
        if (!db || !db->Exec(QStringLiteral("SELECT 1 AS CAPIVERS_CREATED"), {}, &reason)) {
            if (error)
                *error = reason;
            return false;
        }
    }
    FormatAyarlariniUygula();
    return LokalBaglantilariKur(error);
}

bool TDM::LokalBaglantilariKur(QString *error)
{
    SessionValues &s = Session();
    s.YerelIPAdresi = YerelIPAdresiGetir();
    // The old connection goes before the new one is tried, so a failed Connect or a missing
    // BV_PARAMETERS table leaves m_local null.
    BaglantilariKapat();
    const ConnectionSettings settings = LokalBaglantiAyarlariOlustur();
    QString reason;
    m_local = Database::Connect(settings, reason);
    if (!m_local) {
        ShowWarningMessage(Tr("Bağlantı Başarısız"));
        if (error)
            *error = reason;
        return false;
    }
    // Not a store: refused before the catch-up below changes anything in it.
    if (!m_local->Tables().contains(QStringLiteral("BV_PARAMETERS"))) {
        // Dropped before SetLocalConnection has published the pointer, so the rest of the program
        // does not get to see the refused connection.
        m_local.reset();
        if (error)
            *error = Tr("Veritabanı bir mağaza veritabanı değil: %1 (BV_PARAMETERS tablosu yok).")
                         .arg(settings.database.isEmpty()
                                  ? settings.server
                                  : settings.server + QLatin1Char('/') + settings.database);
        return false;
    }
    // A store made by an older version gets the tables and columns this one writes.
    MagazaSemasiniTamamla(*m_local);
    // One connection serves the session's ADO and batch siblings alike.
    SetLocalConnectionSettings(settings);
    // The session gets a raw pointer while m_local keeps ownership; BaglantilariKapat therefore
    // has to clear it before freeing the object.
    SetLocalConnection(m_local.get());
    SetFdConnection(nullptr);
    SetFdLocalConnection(nullptr);
    // From here on a failure returns false with the connection still open and published.
    if (!LoadParameters(error))
        return false;
    // Before anything reads this till's journal (the register is known from here on).
    if (!Session().KSCODE.isEmpty() && !KasaOturumunuSahiplen(*m_local, Session().KSCODE, error))
        return false;
    return true;
}

void TDM::BaglantilariKapat()
{
    // The session's pointers are cleared when they belong to this connection; one that somebody
    // else has set stays.
    if (LocalConnection() == m_local.get()) {
        SetLocalConnection(nullptr);
        SetFdConnection(nullptr);
        SetFdLocalConnection(nullptr);
    }
    m_local.reset();
}

void TDM::GonderimZamanlayicilariniAc()
{
    // Each rule can start its timer but does not stop one whose condition no longer holds.
    const SessionValues &s = Session();
    // Finds "http" at any position, so an https address counts as well.
    if (s.WEBSERVICEADDR.indexOf(QLatin1String("http")) >= 0)
        TimerVeriGonder->start();
    const SqlSunucuParametreleri &m = s.MerkezSql;
    // All four values are needed, and one made of blanks counts as missing.
    if (!m.SQLSRVNAME.trimmed().isEmpty() && !m.SQLDBNAME.trimmed().isEmpty() &&
        !m.SQLUSERNAME.trimmed().isEmpty() && !m.SQLUSERPWD.trimmed().isEmpty())
        TimerVeriGonderMerkezDB->start();
    if (s.EArsivGonderimAcik && !s.EFaturaGonderimModu.isEmpty() && s.EntegratorTipi != 0)
        TimerVeriGonderEArsiv->start();
}

void TDM::MesajKontrolZamanlayicisiniAc(const QString &terminalAdi)
{
    const SessionValues &s = Session();
    // The period is taken in milliseconds and is not scaled by AralikOlcekle. With 0 or less the
    // interval becomes 10000, but the timer is not started below.
    TimerMesajKontrol->setInterval(s.MSGCONTPERIOD > 0 ? s.MSGCONTPERIOD : kMesajKontrolVarsayilan);
    // Remembered for the apply timer, which may start the receive timer again after a job only
    // when this terminal is the receiving one.
    m_mesajKontrolAcik =
        s.MSGCONTPERIOD > 0 && !terminalAdi.isEmpty() && terminalAdi == s.GETINFOTERMINAL;
    if (m_mesajKontrolAcik)
        TimerMesajKontrol->start();
}

void TDM::ZamanlayicilariDurdur()
{
    for (QTimer *t : {TimerMesajKontrol, TimerVerileriAnaTabloyaIsle, TimerVeriGonderMerkezDB,
                      TimerVeriGonder, TimerVeriGonderEArsiv})
        t->stop();
}

void TDM::ZamanlayiciyiAcIste(QTimer *timer)
{
    if (boolProgramKapaniyor)
        return;
    // A QTimer has to be started from its own thread, so the request is posted to the thread this
    // module lives on.
    QMetaObject::invokeMethod(
        this,
        [this, timer] {
            // Tested again because the exit may have begun, or a worker started, between posting
            // and running. A timer whose worker is still running is left to that worker's finished
            // handler.
            if (!boolProgramKapaniyor && !m_calisanZamanlayicilar.contains(timer))
                timer->start();
        },
        Qt::QueuedConnection);
}

void TDM::IsciBaslat(QTimer *timer, const Port<void()> &govde, bool gonderim)
{
    timer->stop();
    // Other code can start the timer while its worker still runs, for example
    // GonderimZamanlayicilariniAc. The list holds it to one worker per timer.
    if (m_calisanZamanlayicilar.contains(timer))
        return; // the running worker switches it on again at its end
    m_calisanZamanlayicilar.append(timer);
    const QString terminalAdi = gonderim ? BuTerminalinAdi() : QString();
    // Captures by value, since the thread outlives this call; the terminal name was therefore read
    // beforehand on the UI thread.
    QThread *thread = QThread::create([govde, gonderim, terminalAdi] {
        if (boolProgramKapaniyor)
            return;
        // A refused send just ends its thread, and the finished handler starts the timer for the
        // next try.
        if (gonderim && !GonderimYapilabilirMi(terminalAdi))
            return;
        govde();
    });
    thread->setObjectName(timer->objectName());
    thread->setParent(this); // waited for and freed with the module at the latest
    // With `this` as context the handler runs on the UI thread, so the two lists need no lock.
    connect(thread, &QThread::finished, this, [this, timer, thread] {
        m_calisanZamanlayicilar.removeAll(timer);
        m_isciler.removeAll(thread);
        thread->deleteLater();
        // The receive timer stays off while a job's data waits to be applied.
        const bool bekle = timer == TimerMesajKontrol && boolAlinanVeriVar;
        // A receive timer held back here is started by TimerVerileriAnaTabloyaIsleTimer once the
        // data has been applied.
        if (!boolProgramKapaniyor && !bekle)
            timer->start();
    });
    m_isciler.append(thread);
    thread->start();
}

int TDM::CalisanIsciSayisi() const
{
    // A thread that has ended still counts until its finished handler has run on the UI thread.
    int n = 0;
    for (const QPointer<QThread> &t : m_isciler)
        n += t ? 1 : 0;
    return n;
}

void TDM::IscileriBekle()
{
    // wait() blocks without processing events, so no finished handler can change m_isciler during
    // the loop; the entries stay until the event loop runs again.
    for (const QPointer<QThread> &t : m_isciler) {
        if (t)
            t->wait();
    }
}

void TDM::TimerMesajKontrolTimer()
{
    // False exempts receiving from GonderimYapilabilirMi; the terminal was already checked in
    // MesajKontrolZamanlayicisiniAc.
    IsciBaslat(TimerMesajKontrol, VeriAlisverisiGovdeleri().TMesajKontrolThread, false);
}

void TDM::TimerVeriGonderMerkezDBTimer()
{
    // True makes the worker ask GonderimYapilabilirMi before it runs the body.
    IsciBaslat(TimerVeriGonderMerkezDB, VeriAlisverisiGovdeleri().TVeriGonderThreadMerkezDB, true);
}

void TDM::TimerVeriGonderTimer()
{
    IsciBaslat(TimerVeriGonder, VeriAlisverisiGovdeleri().TVeriGonderThread, true);
}

void TDM::TimerVeriGonderEArsivTimer()
{
    IsciBaslat(TimerVeriGonderEArsiv, VeriAlisverisiGovdeleri().TVeriGonderThreadEArsiv, true);
}

void TDM::TimerVerileriAnaTabloyaIsleTimer()
{
    QTimer *timer = TimerVerileriAnaTabloyaIsle;
    // With nothing staged the timer goes off and stays off until it is started from elsewhere.
    if (!boolAlinanVeriVar || iBekleyenMesajTipi == 255) {
        timer->stop();
        return;
    }
    if (boolCariAktarimiSuruyor)
        return; // stays on and retries
    // Another apply is already at work, so this one withdraws instead of retrying.
    if (boolVeriIsleniyor || boolBekleyenVeriIsleniyor) {
        timer->stop();
        return;
    }
    // Off while the screens are asked and the data is applied, so that an event loop opened in
    // there cannot tick this handler again.
    timer->stop();
    const TVeriUygulamaEkrani ekran = VeriUygulamaEkraniniSec();
    if (ekran == TVeriUygulamaEkrani::Bekle) {
        timer->start();
        return;
    }
    // A failed apply is tried again after the interval. After a success the receive timer starts
    // only if boolAlinanVeriVar has been cleared in the meantime.
    if (!AlinanVerileriUygula(ekran))
        timer->start();
    else if (m_mesajKontrolAcik && !boolProgramKapaniyor && !boolAlinanVeriVar)
        TimerMesajKontrol->start(); // the job is done: the next one may come
}

TVeriUygulamaEkrani VeriUygulamaEkraniniSec()
{
    // The fallbacks lean towards applying: with no hook set both screens count as absent and the
    // result is EkranYok. When a sales screen exists, the installment screen is not asked.
    const TSatisEkraniDenetimleri &d = SatisEkraniDenetimleri();
    if (Sor(d.SatisEkraniVarMi, "SatisEkraniVarMi", false)) {
        const bool musteriKarti =
            Sor(d.MusteriKartiEkraniAcikMi, "MusteriKartiEkraniAcikMi", false);
        if (!Sor(d.SatisEkraniIslemBostami, "SatisEkraniIslemBostami", true) || musteriKarti)
            return TVeriUygulamaEkrani::Bekle;
        return TVeriUygulamaEkrani::SatisEkrani;
    }
    if (Sor(d.TaksitEkraniVarMi, "TaksitEkraniVarMi", false)) {
        if (!Sor(d.TaksitEkraniIslemBostami, "TaksitEkraniIslemBostami", true))
            return TVeriUygulamaEkrani::Bekle;
        return TVeriUygulamaEkrani::TaksitEkrani;
    }
    // No sale screen, or only the canteen screen, which is not asked.
    return TVeriUygulamaEkrani::EkranYok;
}

bool AlinanVerileriUygula(TVeriUygulamaEkrani ekran)
{
    if (ekran == TVeriUygulamaEkrani::Bekle)
        return false;
    // While this is set, new send workers end without sending and the apply timer switches itself
    // off.
    boolVeriIsleniyor = true;
    bool uygulandi = false;
    try {
        uygulandi = VeriAlisverisiGovdeleri().AlinanVerileriIsle();
        if (uygulandi) {
            // uygulandi is already true here, so an exception from the reload or the memo is
            // logged but still answers true, and the apply is not repeated.
            LoadParameters();
            const TSatisEkraniDenetimleri &d = SatisEkraniDenetimleri();
            if (ekran != TVeriUygulamaEkrani::EkranYok && d.MesajMemosunuYaz) {
                const QString zaman = FormatSettings::FormatDateTime(
                    QStringLiteral("dd.mm.yyyy hh:nn:ss"), Clock::CurrentNow());
                d.MesajMemosunuYaz(ekran == TVeriUygulamaEkrani::SatisEkrani,
                                   {Tr("Bilgiler başarıyla alındı.") + QStringLiteral(" (") +
                                        zaman + QLatin1Char(')'),
                                    EkranMesajiGetir()});
            }
        }
    } catch (const std::exception &e) {
        WriteDebugLog(QStringLiteral("AlinanVerileriUygula: ") + QString::fromUtf8(e.what()));
    } catch (...) {
        WriteDebugLog(QStringLiteral("AlinanVerileriUygula: unknown error"));
    }
    // Both catch blocks fall through to this line; a flag left set would block later sends and
    // applies.
    boolVeriIsleniyor = false;
    return uygulandi;
}

void TDM::MaliSunucuyuDurdur()
{
    // Outside this mode the port is not called, so a till without it does not report an unfilled
    // port.
    if (!Session().MaliSunucuModu)
        return;
    CorePortlari().MaliSunucuIsleriniBitir();
}

void TDM::SetcxResourcetoTurkish()
{
    // The keys must match the library's English texts exactly, capitals included; calling this
    // again just overwrites the entries.
    GridMetinleri().insert(QStringLiteral("Invalid Date"), Tr("Hatalı tarih."));
    GridMetinleri().insert(QStringLiteral("Value out of bounds"), Tr("Hatalı tarih aralığı."));
    GridMetinleri().insert(QStringLiteral("Could not convert to date"), Tr("Geçersiz tarih."));
}

void TDM::ReportPrintppDBBarCodePrint(TEtiketBarkodu &barkod)
{
    Database *db = LocalConnection();
    if (!db)
        return;
    Query q(*db);
    if (!OpenQuery(QStringLiteral("SELECT _VALUE FROM XXFIRMDBXX..LK_XXFXX_CAPIDIVPARAMS "
                                  "WHERE _INDEX=5"),
                   q, {}, true, true))
        return;
    // Both switches are needed: the stored parameter must be "1" and the label's Tag 1. Data of 13
    // characters then becomes EAN13, whatever symbology the design had; otherwise the barcode
    // stays as it was.
    if (q.FieldByName(QStringLiteral("_VALUE")).AsString().trimmed() != QLatin1String("1") ||
        barkod.Tag != 1)
        return;
    const double genislik = barkod.BarWidth;
    barkod.Symbology = BarkodTipiBelirle(barkod.Data);
    barkod.BarWidth = genislik;
}

bool VeritabaniBaglantisiBaslat(const QString &programFolder, const QString &server,
                                const QString &database, const QString &user,
                                const QString &password, QString *error)
{
    // The TDM constructor registers the new module itself, and the application object owns it. A
    // failed connect leaves the module in place, so the next call reuses it.
    TDM *dm = TDM::Instance();
    if (!dm)
        dm = new TDM(QCoreApplication::instance());
    return dm->VeritabaninaBaglan(programFolder, server, database, user, password, error);
}

void MaliSunucuyuDurdur()
{
    // Before the module exists this does nothing.
    if (TDM *dm = TDM::Instance())
        dm->MaliSunucuyuDurdur();
}
