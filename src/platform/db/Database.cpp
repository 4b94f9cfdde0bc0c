#include "Database.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QUrl>

#include "PgDirect.h"
#include "SqliteDirect.h"
#include "app/Text.h"

namespace {

std::atomic<int> g_connectionCounter{0};
std::atomic<Database::BusyWaitHook> g_busyWaitHook{nullptr};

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
    return QStringLiteral("file:") + QString::fromLatin1(QUrl::toPercentEncoding(path, "/")) +
           QStringLiteral("?mode=rw");
}

bool SqliteLocked(const QSqlError &e)
{
    bool ok = false;
    const int code = e.nativeErrorCode().toInt(&ok);
    return ok && ((code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED);
}

// A value inside an ODBC connection string: braces protect ';' and '='.
QString OdbcValue(const QString &value)
{
    QString v = value;
    v.replace(QLatin1Char('}'), QLatin1String("}}"));
    return QLatin1Char('{') + v + QLatin1Char('}');
}

// A value inside a libpq option string.
QString PgOptionValue(const QString &value)
{
    QString v = value;
    v.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    v.replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}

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
        const int colon = rest.lastIndexOf(QLatin1Char(':'));
        if (colon > 0) {
            bool ok = false;
            const QString port = rest.mid(colon + 1).trimmed();
            out.port = port.toInt(&ok);
            if (!ok || out.port < 1 || out.port > 65535) {
                error = Tr("PostgreSQL bağlantı noktası \"%1\" geçersiz: 1 ile 65535 arasında bir "
                           "sayı olmalıdır.")
                            .arg(port);
                out.port = 0;
                return false;
            }
            out.host = rest.left(colon);
        } else {
            out.host = rest;
        }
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

std::unique_ptr<Database> Database::Connect(const ConnectionSettings &settings, QString &error)
{
    ServerAddress address;
    if (!ServerAddress::Parse(settings.server, settings.baseFolder, address, error))
        return nullptr;

    auto db = std::unique_ptr<Database>(new Database);
    db->m_settings = settings;
    db->m_dialect = Dialect(address.backend);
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
            h.setConnectOptions((sqliteFile ? QStringLiteral("QSQLITE_OPEN_URI;") : QString()) +
                                QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1")
                                    .arg(std::max(1, settings.busyWaitMilliseconds)));
            break;
        case Backend::PostgreSQL: {
            h.setHostName(address.host);
            if (address.port > 0)
                h.setPort(address.port);
            h.setDatabaseName(settings.database);
            h.setUserName(settings.user);
            h.setPassword(settings.password);
            QStringList options;
            options << QStringLiteral("connect_timeout=%1").arg(settings.connectTimeoutSeconds);
            if (!settings.applicationName.isEmpty())
                options << QStringLiteral("application_name=") +
                               PgOptionValue(settings.applicationName);
            h.setConnectOptions(options.join(QLatin1Char(';')));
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
        h.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
        if (!h.open()) {
            error = h.lastError().text().trimmed();
            if (error.isEmpty())
                error = QStringLiteral("connection failed");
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

bool Database::Reopen(QString &error)
{
    QSqlDatabase h = Handle();
    if (!h.isValid() || !h.open()) {
        error = h.isValid() ? h.lastError().text().trimmed() : QStringLiteral("no connection");
        return false;
    }
    m_inTransaction = false;
    ForgetPrepared();
    return AfterOpen(error);
}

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
        m_waitReported = true;
        hook(int(m_busyTimer.elapsed()));
        m_inBusyWait = false;
    }
    QThread::msleep(ulong(std::clamp<qint64>(left, 1, 20)));
    return true;
}

void Database::SetBusyWaitHook(BusyWaitHook hook)
{
    g_busyWaitHook.store(hook);
}

QString Database::LockedText()
{
    return Tr("Veritabanı dosyası başka bir program tarafından kilitli.");
}

bool Database::StatementStarts(QString &error) const
{
    if (m_inBusyWait) {
        error = LockedText();
        StatementFailed(error);
        return false;
    }
    ++m_statementCount;
    m_lastStatement.start();
    m_failuresAtLastStart = m_failureCount;
    if (m_failAt > 0 && m_statementCount == m_failAt) {
        m_failAt = 0;
        error = kInjected;
        StatementFailed(error);
        return false;
    }
    return true;
}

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
    m_waitReported = false;
    if (const BusyWaitHook hook = g_busyWaitHook.load())
        hook(-1);
}

bool Database::IsConflictState(const QByteArray &sqlState)
{
    // serialization_failure and deadlock_detected
    return sqlState == "40001" || sqlState == "40P01";
}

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

void Database::FailStatementForTesting(int n)
{
    m_failAt = n > 0 ? m_statementCount + n : 0;
}

QString Database::ErrorText(const QSqlError &e) const
{
    QString text = e.text().trimmed();
    if (GetBackend() == Backend::SQLite && SqliteLocked(e))
        return LockedText() + QStringLiteral(" (") + text + QLatin1Char(')');
    return text;
}

bool Database::IsOpen() const
{
    return !m_name.isEmpty() && QSqlDatabase::database(m_name, false).isOpen();
}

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
}

QSqlDatabase Database::Handle() const
{
    return QSqlDatabase::database(m_name, false);
}

bool Database::BeginTransaction()
{
    if (m_inTransaction)
        return false;
    m_transactionError.clear();
    m_transactionConflict = false;
    if (GetBackend() == Backend::SQLite) {
        // The write lock is taken at the start, where a till waits for another
        // till's commit; a deferred transaction that read first would be refused
        // at its first write instead, without waiting.
        QSqlQuery q(Handle());
        m_inTransaction = q.exec(QStringLiteral("BEGIN IMMEDIATE"));
        if (!m_inTransaction)
            m_lastError = ErrorText(q.lastError());
        StatementEnds();
        return m_inTransaction;
    }
    m_inTransaction = Handle().transaction();
    return m_inTransaction;
}

bool Database::Commit()
{
    if (!m_inTransaction)
        return false;
    QString error;
    if (!StatementStarts(error))
        return false;
    const bool ok = Handle().commit();
    if (ok) {
        m_inTransaction = false;
        ++m_commitCount;
    } else
        StatementFailed(ErrorText(Handle().lastError()), IsConflict(Handle().lastError()));
    StatementEnds();
    return ok;
}

bool Database::Rollback()
{
    if (!m_inTransaction)
        return false;
    m_inTransaction = false;
    return Handle().rollback();
}

QString Database::LastError() const
{
    const QString text = ErrorText(Handle().lastError());
    return text.isEmpty() ? m_lastError : text;
}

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

bool Database::Run(QSqlQuery &q, const QString &sql, const SqlParams &params, QString &error) const
{
    error.clear();
    if (!StatementStarts(error))
        return false;
    // A statement without values runs as it stands: PostgreSQL cannot prepare DDL.
    const bool ok = params.isEmpty() ? q.exec(m_dialect.ExpandMacros(sql))
                                     : (Prepare(q, sql, params, error) && q.exec());
    if (!ok) {
        const bool conflict = error.isEmpty() && IsConflict(q.lastError());
        if (error.isEmpty())
            error = ErrorText(q.lastError());
        StatementFailed(error, conflict);
    }
    StatementEnds();
    return ok;
}

bool Database::Exec(const QString &sql, const SqlParams &params, QString *error)
{
    if (!params.isEmpty() && m_direct) {
        const DirectResult r = m_direct->Exec(sql, params, DirectRead::Key);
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

template <typename Bind>
bool Database::RunPreparedWith(const QString &sql, Bind &&bind, QSqlQuery *&out, QString &error)
{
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
            error = ErrorText(q->lastError());
            m_prepared.remove(sql);
            StatementFailed(error);
            return false;
        }
        slot = q;
    }
    std::shared_ptr<QSqlQuery> q = slot;
    if (!bind(*q, error)) {
        StatementFailed(error);
        return false;
    }
    const bool ran = q->exec();
    StatementEnds();
    if (!ran) {
        error = ErrorText(q->lastError());
        const bool conflict = IsConflict(q->lastError());
        // Prepared again next time: the failure may have been the connection's.
        m_prepared.remove(sql);
        StatementFailed(error, conflict);
        return false;
    }
    out = q.get();
    return true;
}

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

QStringList Database::Tables() const
{
    QStringList out;
    const QStringList names = Handle().tables(QSql::Tables);
    for (const QString &n : names)
        out << n.toUpper();
    return out;
}

Transaction::Transaction(Database &db)
    : m_db(db)
{
    m_active = m_db.BeginTransaction();
}

Transaction::~Transaction()
{
    if (m_active)
        m_db.Rollback();
}

bool Transaction::Commit()
{
    if (!m_active)
        return false;
    m_active = false;
    if (m_db.Commit())
        return true;
    m_db.Rollback();
    return false;
}

void Transaction::Rollback()
{
    if (m_active) {
        m_active = false;
        m_db.Rollback();
    }
}
