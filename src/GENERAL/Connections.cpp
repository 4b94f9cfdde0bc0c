#include "Connections.h"
#include "LocalTransaction.h"

#include <atomic>
#include <memory>
#include <thread>

#include <QCoreApplication>
#include <QList>
#include <QEventLoop>
#include <QMutex>
#include <QSqlDatabase>
#include <QThread>
#include <QTimer>

#include "Logs.h"
#include "MessageHelpers.h"
#include "Session.h"
#include "TillSession.h"
#include "WaitPanel.h"
#include "app/ProgramFolder.h"
#include "app/Text.h"
#include "db/OpenTransactions.h"
#include "soap/SoapTimeouts.h"

namespace {

Database *g_local = nullptr;
// The same for the workers, which only ask whether it is inside a transaction.
std::atomic<Database *> g_localForWorkers{nullptr};
Database *g_fd = nullptr;
Database *g_fdLocal = nullptr;

QMutex g_settingsMutex;
ConnectionSettings g_localSettings;

std::atomic<int> g_reconnectPauseMs{3000};
bool g_ensuring = false;

constexpr int kWorkerCommandTimeout = 3600;
constexpr int kWorkerConnectTimeout = 15;
const QString kWorkstationId = QStringLiteral("BrevonRuvo");

bool OnUiThread()
{
    return QCoreApplication::instance() &&
           QThread::currentThread() == QCoreApplication::instance()->thread();
}

// A session that answered a few milliseconds ago (the item read of the same
// scan) needs no round trip of its own; a server stop takes longer than that.
constexpr int kFreshAnswerMs = 50;

bool Probe(Database &db, bool acceptFresh = true)
{
    QString ignored;
    // A session the server ended closes its handle: one new session is tried
    // before the cashier is made to wait.
    if (!db.IsOpen() && !db.ReconnectForRetry())
        return false;
    if (acceptFresh && db.AnsweredWithin(kFreshAnswerMs))
        return true;
    return db.Exec(QStringLiteral("SELECT 1 AS EXISTSLOCALCONNECTION"), {}, &ignored);
}

void CloseInPlace(Database *db)
{
    if (!db)
        return;
    // A transaction of the lost session is gone with it.
    if (db->InTransaction())
        db->Rollback();
    QSqlDatabase h = db->Handle();
    if (h.isValid())
        h.close();
}

// Reopens the same connection object, so that every holder of it stays valid.
bool OpenInPlace(Database *db)
{
    if (!db)
        return true;
    QString ignored;
    return db->Reopen(ignored);
}

// Paint and timers go on. Behind a panel that cannot be left the cashier's
// input waits in the queue; a panel that can be left blocks the windows
// beneath itself, and its own "Vazgeç" must be pressable.
QEventLoop::ProcessEventsFlags WaitFlags(bool leaveable)
{
    return leaveable ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents;
}

// False when the cashier left the wait meanwhile.
bool Pause(int milliseconds, bool leaveable)
{
    if (!QCoreApplication::instance()) {
        QThread::msleep(milliseconds);
        return true;
    }
    QEventLoop loop;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&loop] {
        if (BeklemePaneliVazgecildi())
            loop.quit();
    });
    tick.start(20);
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec(WaitFlags(leaveable));
    return !BeklemePaneliVazgecildi();
}

// Whether the server answers a connection of its own, tried on a worker so that
// the panel stays painted and pressable for as long as the connect takes (up to
// the connect time-out). False as well when the cashier left the wait.
bool ServerAnswers(const ConnectionSettings &settings, bool leaveable)
{
    struct State
    {
        std::atomic<bool> done{false};
        std::atomic<bool> answered{false};
    };
    auto state = std::make_shared<State>();
    // Left running when the cashier leaves: it ends by the connect time-out.
    ConnectionSettings probe = settings;
    probe.createMissingFile = false; // a store file that went away is never made anew
    std::thread([state, probe] {
        QString error;
        std::unique_ptr<Database> db = Database::Connect(probe, error);
        state->answered = db && db->Exec(QStringLiteral("SELECT 1 AS EXISTSLOCALCONNECTION"));
        db.reset();
        state->done = true;
    }).detach();
    while (!state->done) {
        if (!QCoreApplication::instance()) {
            QThread::msleep(10);
            continue;
        }
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec(WaitFlags(leaveable));
        if (BeklemePaneliVazgecildi())
            return false;
    }
    return state->answered;
}

// What the wait is for: the server and database, or the store file; never a password.
QString WaitTarget(const Database &db)
{
    const ConnectionSettings &cs = db.Settings();
    ServerAddress address;
    QString ignored;
    if (!ServerAddress::Parse(cs.server, cs.baseFolder, address, ignored))
        return cs.server;
    if (address.backend == Backend::SQLite)
        return Tr("Veritabanı dosyası: %1").arg(address.host);
    QString server = address.host;
    if (address.port > 0)
        server += QLatin1Char(':') + QString::number(address.port);
    return Tr("Sunucu: %1, veritabanı: %2").arg(server, cs.database);
}

} // namespace

void SetLocalConnection(Database *connection)
{
    g_local = connection;
    g_localForWorkers = connection;
}

Database *LocalConnection()
{
    return g_local;
}

void SetFdConnection(Database *connection)
{
    g_fd = connection;
}

Database *FdConnection()
{
    return g_fd ? g_fd : g_local;
}

void SetFdLocalConnection(Database *connection)
{
    g_fdLocal = connection;
}

Database *FdLocalConnection()
{
    return g_fdLocal ? g_fdLocal : g_local;
}

void SetLocalConnectionSettings(const ConnectionSettings &settings)
{
    QMutexLocker lock(&g_settingsMutex);
    g_localSettings = settings;
}

ConnectionSettings LocalConnectionSettings()
{
    QMutexLocker lock(&g_settingsMutex);
    return g_localSettings;
}

ConnectionSettings LokalBaglantiAyarlariOlustur(const QString &applicationPrefix)
{
    const SessionValues &s = Session();
    ConnectionSettings cs;
    cs.server = s.Local_ServerName;
    cs.database = s.Local_DatabaseName;
    cs.user = s.Local_UserName;
    cs.password = s.Local_Password;
    cs.connectTimeoutSeconds = s.Local_ConnectTimeout;
    cs.keepaliveSeconds = s.Local_Keepalive;
    cs.statementTimeoutSeconds = s.Local_StatementTimeout;
    cs.lockTimeoutSeconds = s.Local_LockTimeout;
    cs.sslMode = s.Local_SslMode;
    cs.sslRootCert = s.Local_SslRootCert;
    cs.applicationName = applicationPrefix + s.YerelIPAdresi;
    cs.workstationId = kWorkstationId;
    cs.baseFolder = ProgramFolder::Path();
    return cs;
}

void MerkezBaglantiCumlesiOlustur()
{
    SessionValues &s = Session();
    ConnectionSettings cs;
    cs.server = s.MerkezSql.SQLSRVNAME;
    cs.database = s.MerkezSql.SQLDBNAME;
    cs.user = s.MerkezSql.SQLUSERNAME;
    cs.password = s.MerkezSql.SQLUSERPWD;
    cs.applicationName = QStringLiteral("BrevonRuvoBranch_") + s.YerelIPAdresi;
    cs.workstationId = kWorkstationId;
    cs.baseFolder = ProgramFolder::Path();
    cs.connectTimeoutSeconds = kWorkerConnectTimeout;
    cs.commandTimeoutSeconds = kWorkerCommandTimeout;
    s.MerkezBaglantiAyarlari = cs;
}

std::unique_ptr<Database> MerkezBaglantisiAc(const ConnectionSettings &settings, QString *error)
{
    ConnectionSettings cs = settings;
    cs.connectTimeoutSeconds = kWorkerConnectTimeout;
    cs.commandTimeoutSeconds = kWorkerCommandTimeout;
    QString err;
    std::unique_ptr<Database> db = Database::Connect(cs, err);
    if (error)
        *error = err;
    return db;
}

bool LokalBaglantiIslemdeMi()
{
    return ConnectionInTransaction(g_localForWorkers.load());
}

std::unique_ptr<Database> YeniLokalBaglantiAc(QString *error)
{
    return MerkezBaglantisiAc(LocalConnectionSettings(), error);
}

bool BaglantiyiSina(const QString &server, const QString &user, const QString &password,
                    const QString &database, bool showResult)
{
    ConnectionSettings cs;
    cs.server = server;
    cs.user = user;
    cs.password = password;
    cs.database = database;
    cs.baseFolder = ProgramFolder::Path();
    cs.workstationId = kWorkstationId;
    QString error;
    const bool ok = Database::Connect(cs, error) != nullptr;
    if (showResult) {
        if (ok)
            ShowWarningMessage(Tr("Sınama bağlantısı başarılı oldu."));
        else
            ShowNoticeMessage(Tr("Sınama bağlantısı başarısız oldu."));
    }
    return ok;
}

bool EnsureLocalConnection()
{
    Database *local = g_local;
    // Inside a transaction a new session would carry the rest of its writes
    // on their own: a lost connection fails the statement and its owner rolls back.
    if (!local || !OnUiThread() || g_ensuring || local->InTransaction())
        return true;
    // The probe itself opens a new session once when the old one was lost.
    if (Probe(*local))
        return true;
    g_ensuring = true;
    QList<Database *> session{local};
    for (Database *other : {g_fdLocal, g_fd}) {
        if (other && !session.contains(other))
            session << other;
    }
    QString previousText;
    bool previousLarge = false;
    const bool previousOpen = BeklemePaneliAcikMi(&previousText, &previousLarge);
    const ConnectionSettings settings = local->Settings();
    const int leaveAfterMs = SoapTimeouts::Scaled(qMax(1, settings.connectTimeoutSeconds) * 1000);
    const QString text = Tr("Veritabanı bağlantısı kesildi. Yeniden bağlanılıyor...") +
                         QLatin1Char('\n') + WaitTarget(*local);
    const bool leaveable = BeklemePaneliBirakilabilirGoster(text, leaveAfterMs);
    WriteDebugLog(QStringLiteral("EnsureLocalConnection: waiting for ") + WaitTarget(*local));
    bool connected = false;
    for (;;) {
        if (ServerAnswers(settings, leaveable)) {
            for (Database *db : session)
                CloseInPlace(db);
            bool opened = true;
            for (Database *db : session)
                opened = opened && OpenInPlace(db);
            if (opened && Probe(*local, false)) {
                connected = true;
                break;
            }
        }
        if (BeklemePaneliVazgecildi() || !Pause(g_reconnectPauseMs.load(), leaveable))
            break;
    }
    BeklemePaneliKapat();
    if (previousOpen) {
        if (previousLarge)
            BeklemePaneliBuyukGoster(previousText);
        else
            BeklemePaneliGoster(previousText);
    }
    WriteDebugLog(connected ? QStringLiteral("EnsureLocalConnection: connected again")
                            : QStringLiteral("EnsureLocalConnection: the cashier left the wait"));
    // The till's lock went with the lost session.
    if (connected)
        KasaOturumKilidiniYenile(*local);
    g_ensuring = false;
    return connected;
}

QString BaglantiBeklemesiBirakildiMetni()
{
    return Tr("Veritabanı bağlantısı kurulamadı; işlem yapılmadı. Sunucunun çalıştığını ve ağ "
              "bağlantısını kontrol ediniz.");
}

int ReconnectPauseMs()
{
    return g_reconnectPauseMs.load();
}

void SetReconnectPauseMs(int milliseconds)
{
    g_reconnectPauseMs.store(qMax(0, milliseconds));
}
