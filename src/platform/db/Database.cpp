/*
 * Opens one connection to SQLite, PostgreSQL or SQL Server and runs statements on it, through Qt
 * or through a direct path where there is one. Connect parses the address, registers a Qt
 * connection under its own name and lets AfterOpen ready the session. Statements sent by Run and
 * RunPreparedWith pass StatementStarts, then the driver, then StatementFailed or StatementEnds,
 * which keep the counters and errors. ReconnectForRetry decides for the run methods whether a lost
 * session may be replaced and the work sent again. The transaction flags steer that: a BEGIN can
 * wait for the first statement, and a commit under way is not repeated.
 */
#include "Database.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include <sqlite3.h>

#include <QDir>
#include <QMutex>
#include <QSet>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QUrl>

#include "OpenTransactions.h"
#include "PgDirect.h"
#include "SqliteDirect.h"
#include "app/Text.h"

namespace {

// The connections inside a transaction, for the threads that only ask.
QMutex g_openTransactionsLock;
// Changed by MarkTransaction and read by ConnectionInTransaction, each under the lock. The
// addresses are keys and are not followed; Close() takes a connection's entry out, so a later
// object at the same address doesn't inherit it.
QSet<const Database *> g_openTransactions;

// Has to follow each change of m_inTransaction, or other threads get a stale answer. Repeating a
// state does no harm: the set holds an address once, and removing an absent one does nothing.
void MarkTransaction(const Database *db, bool open)
{
    QMutexLocker lock(&g_openTransactionsLock);
    if (open)
        g_openTransactions.insert(db);
    else
        g_openTransactions.remove(db);
}

std::atomic<int> g_connectionCounter{0};
// Both hooks are shared by the whole process, not kept per connection. The callers load the
// pointer once into a local, so a hook taken away meanwhile can't turn null between the test and
// the call.
std::atomic<Database::BusyWaitHook> g_busyWaitHook{nullptr};
std::atomic<Database::ReopenHook> g_reopenHook{nullptr};

const QString kMemory = QStringLiteral(":memory:");
const QString kInjected = QStringLiteral("injected failure");

// The store file must be there as a plain file: a missing one would be made
// empty by the driver, and a device or folder is no database.
bool SqliteFileReady(const QString &path, bool create, QString &error)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        if (!create) {
            error = Tr("Veritabanı dosyası bulunamadı: ") + QDir::toNativeSeparators(path);
            return false;
        }
        // SqliteUri opens without the create flag, so a new file has to be made here; SQLite takes
        // an empty file as an empty database. NewOnly refuses a file that appeared since the check
        // above instead of truncating it.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                       QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            error = Tr("Veritabanı dosyası oluşturulamadı: ") + QDir::toNativeSeparators(path) +
                    QStringLiteral(" (") + file.errorString() + QLatin1Char(')');
            return false;
        }
        return true;
    }
    if (!info.isFile()) {
        error = Tr("Veritabanı dosyası geçerli bir dosya değil: ") + QDir::toNativeSeparators(path);
        return false;
    }
    return true;
}

// "mode=rw" takes the create flag away: the driver opens only what exists.
QString SqliteUri(const QString &path)
{
    // The path is percent-encoded except for its slashes, since a '?' or '#' in a file name would
    // end the path part of the URI: "/data/my shop.db" becomes "file:/data/my%20shop.db?mode=rw".
    return QStringLiteral("file:") + QString::fromLatin1(QUrl::toPercentEncoding(path, "/")) +
           QStringLiteral("?mode=rw");
}

// The cause in words of an SQLite result code, empty for the statement's own faults.
QString SqliteCause(int code)
{
    // The low byte is the primary code; extended codes carry their detail above it. 517, a busy
    // snapshot, gives 517 & 0xff = 5, which is SQLITE_BUSY.
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Database::LockedText();
    case SQLITE_READONLY:
        return Tr("Veritabanı dosyası salt okunur; kayıt yazılamıyor. Dosyanın yazma iznini "
                  "kontrol ediniz.");
    case SQLITE_FULL:
        return Tr("Diskte yer kalmadı; veritabanına yazılamıyor.");
    case SQLITE_IOERR:
        return Tr("Veritabanı dosyası okunurken veya yazılırken disk hatası oluştu.");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return Tr("Veritabanı dosyası bozuk.");
    case SQLITE_CANTOPEN:
        return Tr("Veritabanı dosyası açılamıyor.");
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return Tr("Veritabanı dosyası için yetki yok.");
    default:
        return QString();
    }
}

// The server ended the session (shut down, restarted, or the session was
// terminated), or the connection failed.
bool SessionEndedState(const QString &state)
{
    return state.startsWith(QLatin1String("08")) || state == QLatin1String("57P01") ||
           state == QLatin1String("57P02") || state == QLatin1String("57P03");
}

// The same for a PostgreSQL SQLSTATE.
QString PgCause(const QString &state)
{
    // Lock time-outs, serialization failures and deadlocks share one text. A state not listed
    // below gives an empty string, and FailureText then shows the driver's own words.
    if (state == QLatin1String("55P03") || Database::IsConflictState(state.toLatin1()))
        return Database::RowsLockedText();
    if (SessionEndedState(state))
        return Database::ConnectionLostText();
    if (state == QLatin1String("25006"))
        return Tr("Veritabanı salt okunur; kayıt yazılamıyor.");
    if (state == QLatin1String("53100"))
        return Tr("Veritabanı sunucusunda disk yeri kalmadı; kayıt yazılamıyor.");
    if (state == QLatin1String("53300"))
        return Tr("Veritabanı sunucusu yeni bağlantı kabul etmiyor.");
    if (state == QLatin1String("42501"))
        return Tr("Veritabanı kullanıcısının bu işlem için yetkisi yok.");
    if (state.startsWith(QLatin1String("XX")))
        return Tr("Veritabanı sunucusunda iç hata oluştu.");
    return QString();
}

// A value inside an ODBC connection string: braces protect ';' and '='.
QString OdbcValue(const QString &value)
{
    // A closing brace inside the value is doubled, since a single one would end it: a}b becomes
    // {a}}b}.
    QString v = value;
    v.replace(QLatin1Char('}'), QLatin1String("}}"));
    return QLatin1Char('{') + v + QLatin1Char('}');
}

// A value inside a libpq option string.
QString PgOptionValue(const QString &value)
{
    // Backslashes come first: done after the quotes, this step would double the backslashes the
    // quotes had just been given. it's becomes 'it\'s'.
    QString v = value;
    v.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    v.replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}

// What libpq is told beyond the host, database and user (QPSQL passes each
// "key=value" on into the connection string).
QStringList PgConnectOptions(const ServerAddress &address, const ConnectionSettings &settings)
{
    QStringList options;
    options << QStringLiteral("connect_timeout=%1").arg(settings.connectTimeoutSeconds);
    if (!settings.applicationName.isEmpty())
        options << QStringLiteral("application_name=") + PgOptionValue(settings.applicationName);
    // libpq matches hosts and ports by position, so a host without a port (0) gets 5432 written
    // out: "a:5433,b" gives port=5433,5432. A single host's port goes through setPort in Connect
    // instead.
    if (address.hosts.size() > 1) {
        QStringList ports;
        for (const int p : address.ports)
            ports << (p > 0 ? QString::number(p) : QStringLiteral("5432"));
        // The first server that takes writes: after a failover, the promoted standby.
        options << QStringLiteral("port=") + ports.join(QLatin1Char(','))
                << QStringLiteral("target_session_attrs=read-write");
    }
    // 30 gives an idle time of 30 seconds and an interval of 10; 2 gives an interval of 1, as 2 /
    // 3 is 0 and std::max lifts it. tcp_user_timeout counts in milliseconds, so a connect time-out
    // of 5 seconds becomes 5000.
    if (settings.keepaliveSeconds > 0)
        options << QStringLiteral("keepalives=1")
                << QStringLiteral("keepalives_idle=%1").arg(settings.keepaliveSeconds)
                << QStringLiteral("keepalives_interval=%1")
                       .arg(std::max(1, settings.keepaliveSeconds / 3))
                << QStringLiteral("keepalives_count=3")
                << QStringLiteral("tcp_user_timeout=%1")
                       .arg(std::max(1, settings.connectTimeoutSeconds) * 1000);
    // These are settings of the server's session and travel in libpq's options parameter, so they
    // hold from the first statement and again after a reconnect. Both count in milliseconds: 30
    // and 5 seconds give "-c statement_timeout=30000 -c lock_timeout=5000". The qint64 keeps the
    // product from overflowing an int; zero leaves the server's own setting.
    QStringList server;
    if (settings.statementTimeoutSeconds > 0)
        server << QStringLiteral("-c statement_timeout=%1")
                      .arg(qint64(settings.statementTimeoutSeconds) * 1000);
    if (settings.lockTimeoutSeconds > 0)
        server
            << QStringLiteral("-c lock_timeout=%1").arg(qint64(settings.lockTimeoutSeconds) * 1000);
    if (!server.isEmpty())
        options << QStringLiteral("options=") + PgOptionValue(server.join(QLatin1Char(' ')));
    if (!settings.sslMode.isEmpty())
        options << QStringLiteral("sslmode=") + PgOptionValue(settings.sslMode);
    // A relative certificate path is taken from baseFolder, not from the working directory; an
    // absolute one stays as it is.
    if (!settings.sslRootCert.isEmpty())
        options << QStringLiteral("sslrootcert=") +
                       PgOptionValue(
                           QDir(settings.baseFolder).absoluteFilePath(settings.sslRootCert));
    return options;
}

// The driver manager takes a library path as well as a registered name, so a library found in one
// of these places works without being registered. Otherwise the registered name is tried.
QString FreeTdsDriver()
{
    static const char *const paths[] = {"/usr/lib/x86_64-linux-gnu/odbc/libtdsodbc.so",
                                        "/usr/lib/aarch64-linux-gnu/odbc/libtdsodbc.so",
                                        "/usr/lib/odbc/libtdsodbc.so"};
    for (const char *p : paths) {
        if (QFileInfo::exists(QString::fromLatin1(p)))
            return QString::fromLatin1(p);
    }
    return QStringLiteral("FreeTDS");
}

} // namespace

bool ServerAddress::Parse(const QString &server, const QString &baseFolder, ServerAddress &out,
                          QString &error)
{
    const QString s = server.trimmed();
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z]+):(.*)$"));
    const QRegularExpressionMatch m = scheme.match(s);
    out = ServerAddress{};
    if (!m.hasMatch()) {
        out.backend = Backend::SqlServer;
        out.host = s;
        return true;
    }
    const QString name = m.captured(1).toLower();
    const QString rest = m.captured(2).trimmed();
    if (name == QLatin1String("sqlite")) {
        out.backend = Backend::SQLite;
        // A relative path is put under baseFolder, so where the file lies doesn't depend on the
        // working directory. ":memory:" is kept word for word, because Connect compares with it to
        // skip the file check and the URI.
        QString path = rest;
        path.replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (path.isEmpty()) {
            error = Tr("SQLite veritabanı dosyasının yolu yazılmamış (örnek: sqlite:Store.db).");
            return false;
        }
        out.host =
            path == kMemory || QDir::isAbsolutePath(path) ? path : QDir(baseFolder).filePath(path);
        return true;
    }
    if (name == QLatin1String("psql")) {
        out.backend = Backend::PostgreSQL;
        // Each entry adds one host and one port, so the two lists keep the same length and order;
        // port 0 means that none was written. "psql:a:5433, b" gives the hosts a and b with the
        // ports 5433 and 0, and out.host and out.port repeat the first pair.
        for (const QString &part : rest.split(QLatin1Char(','))) {
            const QString entry = part.trimmed();
            QString host = entry;
            int number = 0;
            const int colon = entry.lastIndexOf(QLatin1Char(':'));
            if (colon > 0) {
                bool ok = false;
                const QString port = entry.mid(colon + 1).trimmed();
                number = port.toInt(&ok);
                if (!ok || number < 1 || number > 65535) {
                    error = Tr("PostgreSQL bağlantı noktası \"%1\" geçersiz: 1 ile 65535 arasında "
                               "bir sayı olmalıdır.")
                                .arg(port);
                    // The entries read before the bad one are dropped, but the caller can still
                    // see which backend was meant.
                    out = ServerAddress{};
                    out.backend = Backend::PostgreSQL;
                    return false;
                }
                host = entry.left(colon).trimmed();
            }
            out.hosts << host;
            out.ports << number;
        }
        out.host = out.hosts.value(0);
        out.port = out.ports.value(0);
        return true;
    }
    if (name == QLatin1String("mssql")) {
        out.backend = Backend::SqlServer;
        out.host = rest;
        return true;
    }
    error = Tr("Bilinmeyen veritabanı sürücüsü");
    return false;
}

Database::~Database()
{
    Close();
}

// Returns an opened and readied connection, or null with the reason in error. The address, the
// file and the driver are checked before Qt registers anything; a failure after that closes and
// unregisters the connection before returning.
std::unique_ptr<Database> Database::Connect(const ConnectionSettings &settings, QString &error)
{
    ServerAddress address;
    if (!ServerAddress::Parse(settings.server, settings.baseFolder, address, error))
        return nullptr;

    auto db = std::unique_ptr<Database>(new Database);
    db->m_settings = settings;
    db->m_dialect = Dialect(address.backend);
    // Qt finds connections by name, and adding a second one under a name in use replaces the
    // first. The atomic counter keeps the names apart even when threads connect at once: ruvo_1,
    // ruvo_2 and so on.
    db->m_name = QStringLiteral("ruvo_%1").arg(++g_connectionCounter);

    const bool sqliteFile = address.backend == Backend::SQLite && address.host != kMemory;
    if (sqliteFile && !SqliteFileReady(address.host, settings.createMissingFile, error))
        return nullptr;

    const char *driver = address.backend == Backend::SQLite       ? "QSQLITE"
                         : address.backend == Backend::PostgreSQL ? "QPSQL"
                                                                  : "QODBC";
    if (!QSqlDatabase::isDriverAvailable(QString::fromLatin1(driver))) {
        error = QStringLiteral("Driver not loaded: ") + QString::fromLatin1(driver);
        return nullptr;
    }
    {
        QSqlDatabase h = QSqlDatabase::addDatabase(QString::fromLatin1(driver), db->m_name);
        switch (address.backend) {
        case Backend::SQLite:
            // The busy handler installed after the open replaces this time-out.
            h.setDatabaseName(sqliteFile ? SqliteUri(address.host) : address.host);
            // QSQLITE_OPEN_URI makes the driver read the name as a URI; without it
            // "file:...?mode=rw" would be taken for a file name. The in-memory database goes by
            // its plain name and needs no such option.
            h.setConnectOptions((sqliteFile ? QStringLiteral("QSQLITE_OPEN_URI;") : QString()) +
                                QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1")
                                    .arg(std::max(1, settings.busyWaitMilliseconds)));
            break;
        case Backend::PostgreSQL: {
            h.setDatabaseName(settings.database);
            h.setUserName(settings.user);
            h.setPassword(settings.password);
            h.setConnectOptions(PgConnectOptions(address, settings).join(QLatin1Char(';')));
            h.setHostName(address.hosts.size() > 1 ? address.hosts.join(QLatin1Char(','))
                                                   : address.host);
            if (address.hosts.size() <= 1 && address.port > 0)
                h.setPort(address.port);
            break;
        }
        case Backend::SqlServer: {
            QStringList parts;
            parts << QStringLiteral("DRIVER=") + OdbcValue(FreeTdsDriver())
                  << QStringLiteral("SERVER=") + OdbcValue(address.host)
                  << QStringLiteral("DATABASE=") + OdbcValue(settings.database)
                  << QStringLiteral("UID=") + OdbcValue(settings.user)
                  << QStringLiteral("PWD=") + OdbcValue(settings.password)
                  << QStringLiteral("TDS_Version=7.4");
            if (!settings.applicationName.isEmpty())
                parts << QStringLiteral("APP=") + OdbcValue(settings.applicationName);
            if (!settings.workstationId.isEmpty())
                parts << QStringLiteral("WSID=") + OdbcValue(settings.workstationId);
            h.setDatabaseName(parts.join(QLatin1Char(';')));
            h.setConnectOptions(
                QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(settings.connectTimeoutSeconds));
            break;
        }
        }
        // Numeric columns are asked for as doubles from whichever driver is in use, so callers
        // needn't convert them from text.
        h.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
        if (!h.open()) {
            error = h.lastError().text().trimmed();
            if (error.isEmpty())
                error = QStringLiteral("connection failed");
            // This copy of the handle is dropped before Close(), because removeDatabase wants none
            // left and Qt warns of a connection still in use otherwise. The block around h serves
            // the same end for the failure after it.
            h = QSqlDatabase();
            db->Close();
            return nullptr;
        }
    }
    if (!db->AfterOpen(error)) {
        db->Close();
        return nullptr;
    }
    return db;
}

// SQLite calls this while a lock is in its way; count is the number of calls already made for that
// lock. 1 makes it try again, 0 lets the statement fail with SQLITE_BUSY.
int SqliteBusyHandler(void *data, int count)
{
    return static_cast<const Database *>(data)->BusyWait(count) ? 1 : 0;
}

bool Database::AfterOpen(QString &error)
{
    m_direct = GetBackend() == Backend::SQLite       ? SqliteDirect::Open(*this)
               : GetBackend() == Backend::PostgreSQL ? PgDirect::Open(*this)
                                                     : nullptr;
    if (GetBackend() != Backend::SQLite)
        return true;
    const QVariant handle = Handle().driver()->handle();
    // The type name is compared first, because the cast below is right only for a handle that
    // holds a sqlite3*. SQLite keeps the address of this object for its busy handler, so the
    // object has to outlive the session; the destructor closes it through Close().
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0) {
        sqlite3 *connection = *static_cast<sqlite3 *const *>(handle.constData());
        if (connection)
            sqlite3_busy_handler(connection, &SqliteBusyHandler, this);
    }
    // The driver opens lazily: the schema read finds a locked, damaged or
    // foreign file now, with its reason, instead of at the first query.
    if (!Exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"), {}, &error))
        return false;
    QString ignored;
    Exec(QStringLiteral("PRAGMA journal_mode=WAL"), {}, &ignored);
    Exec(QStringLiteral("PRAGMA synchronous=FULL"), {}, &ignored);
    // Sorts of the big lists (the item picker's 160,000 rows) stay in memory
    // instead of spilling to temporary files.
    Exec(QStringLiteral("PRAGMA temp_store=MEMORY"), {}, &ignored);
    return true;
}

// SQLite and SQL Server sessions count as lost once Qt's handle is closed. A PostgreSQL handle can
// still be open over a dead connection, so PgDirect is asked as well.
bool Database::ConnectionLost() const
{
    if (m_name.isEmpty())
        return false; // never opened, or closed for good
    if (!Handle().isOpen())
        return true;
    return GetBackend() == Backend::PostgreSQL && PgDirect::ConnectionBad(*this);
}

// Puts a new session in place of a lost one; true tells the caller that it may send its statement
// once more. False means that nothing may be repeated, because the session still stands, work
// could be lost or doubled, or the new session couldn't be had; m_lastError is set when the
// reopening failed.
bool Database::ReconnectForRetry()
{
    // Inside a transaction its work went with the session; a retried commit
    // could post twice. Both are reported, never sent again. A transaction
    // whose BEGIN is still waiting has nothing on the server yet: it begins
    // again on the new session.
    const bool nothingSent = m_inTransaction && m_beginWaiting;
    if ((m_inTransaction && !nothingSent) || m_committing || m_inBusyWait || !ConnectionLost())
        return false;
    QSqlDatabase h = Handle();
    if (!h.isValid())
        return false;
    // Prepared queries and the direct path belong to the old session and have to be gone before it
    // is closed. AfterOpen makes a new direct path.
    ForgetPrepared();
    if (h.isOpen())
        h.close();
    QString error;
    if (!Reopen(error)) {
        m_lastError = FailureText(QString(), error);
        return false;
    }
    // Runs while the transaction flags are still cleared by Reopen, so statements the hook sends
    // stand outside the waiting transaction and don't set off its BEGIN.
    if (const ReopenHook hook = g_reopenHook.load())
        hook(*this);
    // Put back after Reopen cleared them, so that the repeated statement finds its transaction
    // still waiting to begin.
    if (nothingSent) {
        m_inTransaction = true;
        m_beginWaiting = true;
        MarkTransaction(this, m_inTransaction);
    }
    return true;
}

namespace {

// A direct statement, run once more on a new session when the first try found
// the session lost (ReconnectForRetry decides whether that is safe).
template <typename Run, typename Reconnect>
DirectResult OnceMoreOnANewSession(Run run, Reconnect reconnect)
{
    DirectResult r = run();
    // The second run needs the new direct object: run reads m_direct afresh at each call, as
    // reconnecting has replaced it. A failure without words gets the lost-connection text below,
    // so a failed result has something to show.
    if (!r.ok && reconnect())
        r = run();
    if (!r.ok && r.error.isEmpty())
        r.error = Database::ConnectionLostText();
    return r;
}

} // namespace

DirectResult Database::DirectExec(const QString &sql, const QVariantMap &params, DirectRead read)
{
    return OnceMoreOnANewSession(
        [&] { return m_direct ? m_direct->Exec(sql, params, read) : DirectResult{}; },
        [this] { return ReconnectForRetry(); });
}

DirectResult Database::DirectExecValues(const QString &sql, const QVariantList &values,
                                        DirectRead read)
{
    return OnceMoreOnANewSession(
        [&] { return m_direct ? m_direct->ExecValues(sql, values, read) : DirectResult{}; },
        [this] { return ReconnectForRetry(); });
}

DirectResult Database::DirectExecTexts(const QString &sql, const DirectTexts &texts,
                                       DirectRead read)
{
    return OnceMoreOnANewSession(
        [&] { return m_direct ? m_direct->ExecTexts(sql, texts, read) : DirectResult{}; },
        [this] { return ReconnectForRetry(); });
}

std::vector<DirectResult> Database::DirectExecBatch(const std::vector<DirectStatement> &batch)
{
    // Without a direct path the answer still has one result per statement, so callers can index it
    // like the batch. Leaving here on an empty batch also keeps front() below from being called on
    // an empty list.
    if (!m_direct || batch.empty()) {
        std::vector<DirectResult> none(batch.size());
        for (DirectResult &r : none)
            r.error = ConnectionLostText();
        return none;
    }
    std::vector<DirectResult> out = m_direct->ExecBatch(batch);
    // The batch is repeated only if its first statement failed; once that got through, its work
    // may already be done. ReconnectForRetry adds its own refusal for a transaction that has
    // reached the server.
    if (!out.front().ok && ReconnectForRetry())
        out = m_direct->ExecBatch(batch);
    for (DirectResult &r : out) {
        if (!r.ok && r.error.isEmpty())
            r.error = ConnectionLostText();
    }
    return out;
}

// Sends the batch and its COMMIT in one go when the transaction's BEGIN is still waiting. Where
// that doesn't apply, the batch goes through DirectExecBatch and committed stays false, so the
// caller still has to commit. Read committed, not just the results, to know which way was taken.
std::vector<DirectResult> Database::DirectExecBatchCommitting(std::vector<DirectStatement> batch,
                                                              bool &committed)
{
    committed = false;
    // A session ended while the till stood idle is found before anything is
    // sent: the batch then goes the usual way, which begins on a new session.
    if (!m_direct || batch.empty() || GetBackend() != Backend::PostgreSQL || !m_inTransaction ||
        !m_beginWaiting || !m_transactionError.isEmpty() || PgDirect::InputWaiting(*this))
        return DirectExecBatch(batch);
    DirectStatement commit;
    commit.sql = QStringLiteral("COMMIT");
    batch.push_back(std::move(commit));
    // While this is set, FailureText words a lost session as a commit of unknown fate, and
    // ReconnectForRetry refuses, so the batch can't be posted twice.
    m_committing = true;
    std::vector<DirectResult> out = m_direct->ExecBatch(batch);
    m_committing = false;
    for (DirectResult &r : out) {
        if (!r.ok && r.error.isEmpty())
            r.error = ConnectionLostText();
    }
    // The last result is the COMMIT's. Success ends the transaction here with the same bookkeeping
    // as Commit(); otherwise m_inTransaction stays set for a later Rollback().
    if (out.back().ok) {
        committed = true;
        m_inTransaction = false;
        m_beginWaiting = false;
        MarkTransaction(this, m_inTransaction);
        ++m_commitCount;
    }
    return out;
}

bool Database::Reopen(QString &error)
{
    QSqlDatabase h = Handle();
    if (!h.isValid() || !h.open()) {
        error = h.isValid() ? h.lastError().text().trimmed() : QStringLiteral("no connection");
        return false;
    }
    // Whatever the old session had open went with it. The flags are cleared before AfterOpen,
    // whose statements pass StatementStarts and must not act on the old transaction.
    m_inTransaction = false;
    m_beginWaiting = false;
    MarkTransaction(this, m_inTransaction);
    ForgetPrepared();
    return AfterOpen(error);
}

// Decides whether SQLite tries a lock again. The timer starts at count 0, so the limit holds for
// each wait by itself. With a limit of 5000 ms and 4993 gone, left is 7: it sleeps 7 ms instead of
// the usual 20, and the next call gives up.
bool Database::BusyWait(int count) const
{
    if (count == 0)
        m_busyTimer.start();
    const qint64 left = qint64(m_settings.busyWaitMilliseconds) - m_busyTimer.elapsed();
    if (left <= 0)
        return false;
    // A short wait for another till's commit passes unseen; only a longer one
    // lets the windows repaint, since that runs queued work of the program too.
    const BusyWaitHook hook = g_busyWaitHook.load();
    if (hook && !m_inBusyWait && m_busyTimer.elapsed() >= 100) {
        // Whatever the hook lets run must not use this connection meanwhile.
        m_inBusyWait = true;
        // Makes StatementEnds call the hook with -1 later, so the hook learns that the wait is
        // over.
        m_waitReported = true;
        hook(int(m_busyTimer.elapsed()));
        m_inBusyWait = false;
    }
    QThread::msleep(ulong(std::clamp<qint64>(left, 1, 20)));
    return true;
}

// Null switches the reports off; the waiting itself goes on as before.
void Database::SetBusyWaitHook(BusyWaitHook hook)
{
    g_busyWaitHook.store(hook);
}

void Database::SetReopenHook(ReopenHook hook)
{
    g_reopenHook.store(hook);
}

QString Database::LockedText()
{
    return Tr("Veritabanı dosyası başka bir program tarafından kilitli.");
}

QString Database::RowsLockedText()
{
    return Tr("Veritabanındaki kayıtlar başka bir program tarafından kilitli.");
}

QString Database::ConnectionLostText()
{
    return Tr("Veritabanı sunucusuyla bağlantı kesildi. Sunucunun çalıştığını ve ağ "
              "bağlantısını kontrol ediniz.");
}

QString Database::TransactionLostText()
{
    return Tr("Veritabanı sunucusuyla bağlantı işlem sırasında kesildi; işlem kaydedilmedi.");
}

QString Database::CommitUnknownText()
{
    return Tr("Veritabanı sunucusuyla bağlantı kayıt onaylanırken kesildi; kaydın yapılıp "
              "yapılmadığı bilinmiyor.");
}

// The gate before a statement: false means that it must not be sent, with the reason in error and
// already noted by StatementFailed. A waiting BEGIN is sent here, unless beginGoesAlong says that
// the caller sends it together with the statement.
bool Database::StatementStarts(QString &error, bool beginGoesAlong) const
{
    if (m_inBusyWait) {
        error = LockedText();
        StatementFailed(error);
        return false;
    }
    if (m_beginWaiting && !beginGoesAlong) {
        QSqlDatabase h = Handle();
        if (!h.transaction()) {
            // Still waiting: nothing runs outside the transaction it belongs to.
            error = ErrorText(h.lastError());
            if (error.isEmpty())
                error = ConnectionLost() ? TransactionLostText() : Tr("İşlem başlatılamadı.");
            StatementFailed(error);
            return false;
        }
        m_beginWaiting = false;
    }
    ++m_statementCount;
    m_lastStatement.start();
    m_failuresAtLastStart = m_failureCount;
    // Cleared as it fires, so one statement fails and the ones after it run. The refused statement
    // doesn't reach the driver.
    if (m_failAt > 0 && m_statementCount == m_failAt) {
        m_failAt = 0;
        error = kInjected;
        StatementFailed(error);
        return false;
    }
    return true;
}

// m_lastError takes the newest failure, while a transaction keeps its first one with the conflict
// mark, as later ones are often just its consequences. An empty m_transactionError means that
// nothing has failed, so an empty message is replaced by a stand-by text. BeginTransaction clears
// both.
void Database::StatementFailed(const QString &error, bool conflict) const
{
    ++m_failureCount;
    m_lastError = error;
    if (m_inTransaction && m_transactionError.isEmpty()) {
        m_transactionError = error.isEmpty() ? QStringLiteral("statement failed") : error;
        m_transactionConflict = conflict;
    }
}

void Database::StatementEnds() const
{
    if (!m_waitReported)
        return;
    // Cleared before the call: a statement run by the hook ends here too and would otherwise send
    // a second -1.
    m_waitReported = false;
    if (const BusyWaitHook hook = g_busyWaitHook.load())
        hook(-1);
}

bool Database::IsConflictState(const QByteArray &sqlState)
{
    // serialization_failure and deadlock_detected
    return sqlState == "40001" || sqlState == "40P01";
}

// True when another transaction got in the way and the same work may succeed if run again from its
// start. SQLite gives false; its waiting is done in BusyWait.
bool Database::IsConflict(const QSqlError &e) const
{
    switch (GetBackend()) {
    case Backend::PostgreSQL:
        return IsConflictState(e.nativeErrorCode().toLatin1());
    case Backend::SqlServer:
        // The deadlock victim (native 1205) reaches ODBC as SQLSTATE 40001.
        return e.nativeErrorCode() == QLatin1String("1205") ||
               e.nativeErrorCode().contains(QLatin1String("40001"));
    case Backend::SQLite:
        break;
    }
    return false;
}

// Counts from the present statement: after 10 statements, n = 3 sets the mark to 13, so the third
// from now fails. Zero or less takes the mark away.
void Database::FailStatementForTesting(int n)
{
    m_failAt = n > 0 ? m_statementCount + n : 0;
}

QString Database::ErrorText(const QSqlError &e) const
{
    return FailureText(e.nativeErrorCode(), e.text());
}

// Puts a cause in words before the driver's text: cause C and text T give "C (T)". A lost session
// is tested first, as it outweighs the code, and its wording follows the stage: unknown during a
// commit, not saved inside a transaction, plainly disconnected otherwise.
QString Database::FailureText(const QString &code, const QString &driverText) const
{
    const QString text = driverText.trimmed();
    QString cause;
    const bool ended = GetBackend() == Backend::PostgreSQL && SessionEndedState(code);
    if (ConnectionLost() || ended) {
        cause = m_committing      ? CommitUnknownText()
                : m_inTransaction ? TransactionLostText()
                                  : ConnectionLostText();
    } else if (GetBackend() == Backend::SQLite) {
        bool ok = false;
        const int n = code.toInt(&ok);
        if (ok)
            cause = SqliteCause(n);
    } else if (GetBackend() == Backend::PostgreSQL) {
        cause = PgCause(code);
    }
    // A text that already begins with the cause is returned as it is, so a message worded here
    // before doesn't get its cause twice.
    if (cause.isEmpty() || text.startsWith(cause))
        return text.isEmpty() ? cause : text;
    return text.isEmpty() ? cause : cause + QStringLiteral(" (") + text + QLatin1Char(')');
}

bool Database::IsOpen() const
{
    return !m_name.isEmpty() && QSqlDatabase::database(m_name, false).isOpen();
}

// May be called again: an empty m_name marks a closed object, for which ConnectionLost() says
// false, so nothing reopens it. The prepared queries go first, since they hold on to the
// connection.
void Database::Close()
{
    ForgetPrepared();
    if (m_name.isEmpty())
        return;
    {
        QSqlDatabase h = QSqlDatabase::database(m_name, false);
        if (h.isOpen())
            h.close();
    }
    QSqlDatabase::removeDatabase(m_name);
    m_name.clear();
    m_inTransaction = false;
    m_beginWaiting = false;
    MarkTransaction(this, m_inTransaction);
}

// The false keeps Qt from opening the connection as a side effect, which would hide a lost
// session. After Close() the handle is invalid.
QSqlDatabase Database::Handle() const
{
    return QSqlDatabase::database(m_name, false);
}

// Transactions don't nest: a second begin returns false and leaves the open one alone. With
// withFirstStatement, PostgreSQL with a direct path sends nothing yet; only the flags are set, and
// the BEGIN goes out with or just before the first statement. Otherwise the transaction begins at
// once.
bool Database::BeginTransaction(bool withFirstStatement)
{
    if (m_inTransaction)
        return false;
    m_transactionError.clear();
    m_transactionConflict = false;
    if (withFirstStatement && GetBackend() == Backend::PostgreSQL && m_direct && IsOpen()) {
        m_beginWaiting = true;
        m_inTransaction = true;
        MarkTransaction(this, m_inTransaction);
        return true;
    }
    // Nothing of the new transaction is on the server yet: a BEGIN that finds
    // the session lost is sent once more on a new one.
    for (int attempt = 0;; ++attempt) {
        QSqlError failure;
        if (GetBackend() == Backend::SQLite) {
            // The write lock is taken at the start, where a till waits for another
            // till's commit; a deferred transaction that read first would be refused
            // at its first write instead, without waiting.
            QSqlQuery q(Handle());
            m_inTransaction = q.exec(QStringLiteral("BEGIN IMMEDIATE"));
            MarkTransaction(this, m_inTransaction);
            failure = q.lastError();
            StatementEnds();
        } else {
            QSqlDatabase h = Handle();
            m_inTransaction = h.transaction();
            MarkTransaction(this, m_inTransaction);
            failure = h.lastError();
        }
        if (m_inTransaction)
            return true;
        // m_inTransaction is false here and so doesn't hold the reconnect back. A lock or a
        // refusal on a live session isn't repeated; it falls through to its message.
        if (attempt == 0 && ReconnectForRetry())
            continue;
        // Each cause in its own words: a lock only when the engine says so.
        m_lastError = ErrorText(failure);
        if (m_lastError.isEmpty())
            m_lastError = ConnectionLost() ? ConnectionLostText() : Tr("İşlem başlatılamadı.");
        return false;
    }
}

// Returns true once the work is committed. After a failure m_inTransaction stays set, so
// Rollback() still has a transaction to end; Transaction::Commit counts on this.
bool Database::Commit()
{
    if (!m_inTransaction)
        return false;
    if (m_beginWaiting) {
        // Nothing of it reached the server.
        m_beginWaiting = false;
        m_inTransaction = false;
        MarkTransaction(this, m_inTransaction);
        ++m_commitCount;
        return true;
    }
    QString error;
    if (!StatementStarts(error))
        return false;
    // Stays set until the error has been worded, since ErrorText reads it to tell a commit of
    // unknown fate from a transaction that was lost.
    m_committing = true;
    const bool ok = Handle().commit();
    if (ok) {
        m_inTransaction = false;
        MarkTransaction(this, m_inTransaction);
        ++m_commitCount;
    } else {
        StatementFailed(ErrorText(Handle().lastError()), IsConflict(Handle().lastError()));
    }
    m_committing = false;
    StatementEnds();
    return ok;
}

bool Database::Rollback()
{
    if (!m_inTransaction)
        return false;
    // The transaction is over for this object whatever the driver answers, so the next begin isn't
    // refused. A BEGIN still waiting was never sent and leaves nothing to undo on the server.
    m_inTransaction = false;
    MarkTransaction(this, m_inTransaction);
    if (m_beginWaiting) {
        m_beginWaiting = false;
        return true;
    }
    return Handle().rollback();
}

QString Database::LastError() const
{
    // The failure this connection noted last, worded when it happened (a
    // commit's while its fate was known); the handle may still hold an older
    // one of its own, such as a lock long released.
    if (!m_lastError.isEmpty())
        return m_lastError;
    return ErrorText(Handle().lastError());
}

// Binds by name after expanding the dialect's macros. A value refused here fills error while q
// itself has no driver error; by that Run tells it from a failure of the connection and doesn't
// retry.
bool Database::Prepare(QSqlQuery &q, const QString &sql, const SqlParams &params,
                       QString &error) const
{
    error.clear();
    if (!q.prepare(m_dialect.ExpandMacros(sql))) {
        error = ErrorText(q.lastError());
        return false;
    }
    for (auto it = params.cbegin(); it != params.cend(); ++it) {
        const QVariant &v = it.value();
        if (!StorableNumber(v)) {
            // Never write NaN or infinity into a document.
            error = QStringLiteral("invalid number for :") + it.key();
            return false;
        }
        q.bindValue(QLatin1Char(':') + it.key(), m_dialect.ToParameter(v));
    }
    return true;
}

// Runs a statement through Qt, at most twice. The second try is for a session lost outside a
// transaction; inside one the earlier work is gone with the session, so the failure is reported.
// StatementStarts has already sent a waiting BEGIN by then, so m_inTransaction means one that the
// server knows.
bool Database::Run(QSqlQuery &q, const QString &sql, const SqlParams &params, QString &error)
{
    for (int attempt = 0;; ++attempt) {
        error.clear();
        if (!StatementStarts(error))
            return false;
        // A statement without values runs as it stands: PostgreSQL cannot prepare DDL.
        const bool ok = params.isEmpty() ? q.exec(m_dialect.ExpandMacros(sql))
                                         : (Prepare(q, sql, params, error) && q.exec());
        // Only the driver's failures: a value refused before the send is the caller's.
        const bool driverFailed = !ok && q.lastError().type() != QSqlError::NoError;
        // A forward-only read stops at the server's farewell, before libpq has
        // seen the socket close: the message's state says the session is over.
        const bool lost = driverFailed &&
                          (ConnectionLost() || SessionEndedState(q.lastError().nativeErrorCode()));
        if (lost && attempt == 0 && !m_inTransaction) {
            const QSqlError first = q.lastError();
            const bool forwardOnly = q.isForwardOnly();
            // The lost session's result goes before the session does.
            q.clear();
            StatementEnds();
            // ReconnectForRetry acts only when ConnectionLost() is true, which it may not be yet
            // after a farewell message. Closing the handle makes it so.
            if (Handle().isOpen()) {
                ForgetPrepared();
                Handle().close();
            }
            const bool again = ReconnectForRetry();
            // The caller's query belonged to the closed session and is replaced whether or not the
            // reconnect worked. Its forward-only mode has to be carried over, as a new query
            // starts without it.
            q = QSqlQuery(Handle());
            q.setForwardOnly(forwardOnly);
            if (again)
                continue;
            error = ErrorText(first);
            StatementFailed(error);
            return false;
        }
        if (!ok) {
            // error is already filled when Prepare failed, so only a failed execution can count as
            // a conflict.
            const bool conflict = error.isEmpty() && IsConflict(q.lastError());
            if (error.isEmpty())
                error = ErrorText(q.lastError());
            StatementFailed(error, conflict);
        }
        StatementEnds();
        return ok;
    }
}

bool Database::Exec(const QString &sql, const SqlParams &params, QString *error)
{
    if (!params.isEmpty() && m_direct) {
        const DirectResult r = DirectExec(sql, params, DirectRead::Key);
        if (error)
            *error = r.error;
        return r.ok;
    }
    QSqlQuery q(Handle());
    QString err;
    const bool ok = Run(q, sql, params, err);
    if (error)
        *error = err;
    return ok;
}

void Database::ForgetPrepared()
{
    m_prepared.clear();
    m_direct.reset();
}

// The common part of RunPrepared and RunPreparedValues: finds or prepares the query, lets bind
// fill it and executes it. The cache is keyed by the text before macro expansion. On success out
// points to a query the cache owns: don't delete it, and finish reading before the next prepared
// statement, which may run the same query anew or clear the cache.
template <typename Bind>
bool Database::RunPreparedWith(const QString &sql, Bind &&bind, QSqlQuery *&out, QString &error)
{
    for (int attempt = 0;; ++attempt) {
        error.clear();
        out = nullptr;
        if (!StatementStarts(error))
            return false;
        // A few dozen texts at most are written in loops; past that the cache starts over.
        if (m_prepared.size() >= 64 && !m_prepared.contains(sql))
            m_prepared.clear();
        std::shared_ptr<QSqlQuery> &slot = m_prepared[sql];
        if (!slot) {
            auto q = std::make_shared<QSqlQuery>(Handle());
            if (!q->prepare(m_dialect.ExpandMacros(sql))) {
                // The lookup above had put an empty entry into the cache; it is taken out, and
                // slot must not be used after this. The query is released too, before a reconnect
                // closes the session under it.
                m_prepared.remove(sql);
                const QSqlError failure = q->lastError();
                q.reset();
                if (attempt == 0 && ReconnectForRetry())
                    continue;
                error = ErrorText(failure);
                StatementFailed(error);
                return false;
            }
            slot = q;
        }
        // A second owner keeps the query alive once its cache entry is removed below, so its error
        // can still be read.
        std::shared_ptr<QSqlQuery> q = slot;
        if (!bind(*q, error)) {
            StatementFailed(error);
            return false;
        }
        const bool ran = q->exec();
        StatementEnds();
        if (!ran) {
            // Prepared again next time: the failure may have been the connection's.
            m_prepared.remove(sql);
            const QSqlError failure = q->lastError();
            q.reset();
            if (attempt == 0 && ReconnectForRetry())
                continue;
            error = ErrorText(failure);
            StatementFailed(error, IsConflict(failure));
            return false;
        }
        out = q.get();
        return true;
    }
}

// Types other than Double and Float pass untested. Both prepared ways and Prepare ask this before
// binding a value.
bool Database::StorableNumber(const QVariant &v)
{
    const int type = v.metaType().id();
    return (type != QMetaType::Double && type != QMetaType::Float) || std::isfinite(v.toDouble());
}

bool Database::RunPrepared(const QString &sql, const SqlParams &params, QSqlQuery *&out,
                           QString &error)
{
    return RunPreparedWith(
        sql,
        [&](QSqlQuery &q, QString &e) {
            for (auto it = params.cbegin(); it != params.cend(); ++it) {
                if (!StorableNumber(it.value())) {
                    e = QStringLiteral("invalid number for :") + it.key();
                    return false;
                }
                q.bindValue(QLatin1Char(':') + it.key(), m_dialect.ToParameter(it.value()));
            }
            return true;
        },
        out, error);
}

bool Database::RunPreparedValues(const QString &sql, const SqlValues &values, QSqlQuery *&out,
                                 QString &error)
{
    return RunPreparedWith(
        sql,
        [&](QSqlQuery &q, QString &e) {
            // Positions count from 0 for Qt but from 1 in the message: a NaN in values[2] is
            // reported as value 3. The refusal comes before the execution, so the statement isn't
            // sent with part of its values.
            for (int i = 0; i < values.size(); ++i) {
                if (!StorableNumber(values[i])) {
                    e = QStringLiteral("invalid number for value %1").arg(i + 1);
                    return false;
                }
                q.bindValue(i, m_dialect.ToParameter(values[i]));
            }
            return true;
        },
        out, error);
}

// Names come back in upper case however the engine spells them, so callers have to compare with
// upper-case names. Views are not included.
QStringList Database::Tables() const
{
    QStringList out;
    const QStringList names = Handle().tables(QSql::Tables);
    for (const QString &n : names)
        out << n.toUpper();
    return out;
}

// m_active stays false when the begin failed or a transaction was already open on db. Commit()
// then returns false, and neither Rollback() nor the destructor touches the outer transaction.
Transaction::Transaction(Database &db)
    : m_db(db)
{
    m_active = m_db.BeginTransaction();
}

// Leaving the scope without a Commit(), by an early return or an exception, undoes the work.
Transaction::~Transaction()
{
    if (m_active)
        m_db.Rollback();
}

bool Transaction::Commit()
{
    if (!m_active)
        return false;
    // Cleared first, so the destructor doesn't roll back a second time. After a failed commit the
    // database still counts itself inside the transaction; the rollback below ends that, or the
    // next begin would be refused.
    m_active = false;
    if (m_db.Commit())
        return true;
    m_db.Rollback();
    return false;
}

// A repeated call does nothing, and the destructor finds nothing left to do.
void Transaction::Rollback()
{
    if (m_active) {
        m_active = false;
        m_db.Rollback();
    }
}

// For threads other than the connection's own. The pointer is looked up, not followed, so an
// object closed meanwhile gives false; the answer may be out of date as soon as the lock is
// released.
bool ConnectionInTransaction(const Database *db)
{
    QMutexLocker lock(&g_openTransactionsLock);
    return g_openTransactions.contains(db);
}
