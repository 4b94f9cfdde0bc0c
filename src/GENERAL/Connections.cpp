#include "Connections.h"

#include <atomic>

#include <QCoreApplication>
#include <QList>
#include <QEventLoop>
#include <QMutex>
#include <QSqlDatabase>
#include <QThread>
#include <QTimer>

#include "MessageHelpers.h"
#include "Session.h"
#include "TillSession.h"
#include "WaitPanel.h"
#include "app/ProgramFolder.h"
#include "app/Text.h"

namespace {

Database *g_local = nullptr;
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
    if (!db.IsOpen())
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

void Pause(int milliseconds)
{
    if (!QCoreApplication::instance()) {
        QThread::msleep(milliseconds);
        return;
    }
    // Paint and timers go on; the cashier's input waits behind the panel.
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

void SetLocalConnection(Database *connection)
{
    g_local = connection;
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

void EnsureLocalConnection()
{
    Database *local = g_local;
    // Inside a transaction a new session would carry the rest of its writes
    // on their own: a lost connection fails the statement and its owner rolls back.
    if (!local || !OnUiThread() || g_ensuring || local->InTransaction())
        return;
    if (Probe(*local))
        return;
    g_ensuring = true;
    QList<Database *> session{local};
    for (Database *other : {g_fdLocal, g_fd}) {
        if (other && !session.contains(other))
            session << other;
    }
    BeklemePaneliGoster(Tr("Veritabanı bağlantısı kuruluyor."));
    for (;;) {
        for (Database *db : session)
            CloseInPlace(db);
        bool opened = true;
        for (Database *db : session)
            opened = opened && OpenInPlace(db);
        if (opened && Probe(*local, false))
            break;
        Pause(g_reconnectPauseMs.load());
    }
    BeklemePaneliKapat();
    // The till's lock went with the lost session.
    KasaOturumKilidiniYenile(*local);
    g_ensuring = false;
}

int ReconnectPauseMs()
{
    return g_reconnectPauseMs.load();
}

void SetReconnectPauseMs(int milliseconds)
{
    g_reconnectPauseMs.store(qMax(0, milliseconds));
}
