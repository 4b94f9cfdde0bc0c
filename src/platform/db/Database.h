#pragma once

#include "Dialect.h"
#include "DirectStatements.h"

#include <memory>

#include <QElapsedTimer>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariantMap>

using SqlParams = QVariantMap; // bound as :NAME
// Values in the order their :NAME placeholders first appear in the text (each
// name once): rows written in a loop bind them without looking names up.
using SqlValues = QVariantList;

struct ConnectionSettings
{
    QString server; // "sqlite:PATH", "psql:HOST[:PORT]", "mssql:NAME" or a plain SQL Server name
    QString database;
    QString user;
    QString password;
    QString applicationName;
    QString workstationId;
    QString baseFolder; // a relative SQLite path is taken from here
    int connectTimeoutSeconds = 15;
    int commandTimeoutSeconds = 36000;
    // SQLite: how long a statement waits for a file another program has locked.
    int busyWaitMilliseconds = 5000;
    // SQLite: make the file when it is missing (the database tool and the tests);
    // otherwise only an existing store file is opened, never an empty new one.
    bool createMissingFile = false;
    // PostgreSQL: a session idle this long is probed by TCP keepalives, and one
    // whose sent data goes unanswered for the connect time-out is given up, so
    // a server that vanishes is noticed in seconds, not after the kernel's
    // quarter of an hour. 0 leaves them off.
    int keepaliveSeconds = 10;
    // PostgreSQL: the server ends a statement, or a wait for a lock, after this
    // long (0: never).
    int statementTimeoutSeconds = 0;
    int lockTimeoutSeconds = 0;
    // PostgreSQL: libpq's sslmode (empty: its default) and the root certificate
    // that verify-ca and verify-full check the server's against.
    QString sslMode;
    QString sslRootCert;
};

struct ServerAddress
{
    Backend backend = Backend::SqlServer;
    QString host; // SQLite: the absolute file path
    int port = 0;
    // PostgreSQL: "psql:HOST[:PORT],HOST[:PORT]…" names several servers, tried
    // in turn for the one that takes writes (a primary and its standby).
    QStringList hosts;
    QList<int> ports; // 0 for the default port

    // false with the user-facing reason for an unknown scheme.
    static bool Parse(const QString &server, const QString &baseFolder, ServerAddress &out,
                      QString &error);
};

// One open connection over Qt SQL, used only on the thread that opened it.
class Database
{
public:
    Database() = default;
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // A new connection under a unique name; null with the reason in `error`.
    static std::unique_ptr<Database> Connect(const ConnectionSettings &settings, QString &error);

    bool IsOpen() const;
    void Close();
    QSqlDatabase Handle() const;
    const Dialect &GetDialect() const { return m_dialect; }
    Backend GetBackend() const { return m_dialect.GetBackend(); }
    const QString &ConnectionName() const { return m_name; }
    const ConnectionSettings &Settings() const { return m_settings; }

    // `withFirstStatement`: on PostgreSQL's direct path the BEGIN is not sent
    // on its own but goes with the transaction's first statement; a
    // transaction that sends none costs nothing to commit or roll back.
    bool BeginTransaction(bool withFirstStatement = false);
    bool Commit();
    bool Rollback();
    bool InTransaction() const { return m_inTransaction; }
    QString LastError() const;

    // The driver's message of `e`; a locked SQLite file is named as such.
    QString ErrorText(const QSqlError &e) const;

    // Runs one statement; false with the driver's message in `error`.
    bool Exec(const QString &sql, const SqlParams &params = {}, QString *error = nullptr);

    // Prepares `sql` on `q` with its macros expanded and binds `params`.
    bool Prepare(QSqlQuery &q, const QString &sql, const SqlParams &params, QString &error) const;
    // Prepares (when there are values) and executes. A statement that finds the
    // connection lost outside a transaction is sent once more on a new session;
    // `q` is then a new query on it.
    bool Run(QSqlQuery &q, const QString &sql, const SqlParams &params, QString &error);

    // Runs `sql` with `params` on a statement prepared once for this connection
    // and text (rows written in a loop skip the parsing); `out` points at it
    // until the next call with the same text. Callers reading rows finish() it.
    bool RunPrepared(const QString &sql, const SqlParams &params, QSqlQuery *&out, QString &error);
    bool RunPreparedValues(const QString &sql, const SqlValues &values, QSqlQuery *&out,
                           QString &error);

    // False for a NaN or an infinite number, which is never written to a store.
    static bool StorableNumber(const QVariant &v);

    // Table names present, upper-case.
    QStringList Tables() const;

    // Opens the connection again after Close of its handle (a lost session).
    bool Reopen(QString &error);

    // The session with the server is gone: the server ended it or went away,
    // or its handle was closed for a reconnection.
    bool ConnectionLost() const;
    // After a statement failed: when the session is lost and nothing of it can
    // be lost with it (no open transaction), opens a new one. True when the
    // statement may be sent once more; never inside a transaction, whose work
    // went with the session, and never for a commit, whose fate is unknown.
    bool ReconnectForRetry();
    // The direct statements of Direct() with the same single retry.
    DirectResult DirectExec(const QString &sql, const QVariantMap &params, DirectRead read);
    DirectResult DirectExecValues(const QString &sql, const QVariantList &values, DirectRead read);
    DirectResult DirectExecTexts(const QString &sql, const DirectTexts &texts, DirectRead read);
    // A batch of them (DirectStatements::ExecBatch), sent once more on a new
    // session when its first statement found the session lost.
    std::vector<DirectResult> DirectExecBatch(const std::vector<DirectStatement> &batch);
    // The same as the transaction's last writes, its COMMIT sent along in the
    // same round trip when nothing of the transaction reached the server yet
    // (PostgreSQL's direct path, its BEGIN going along too): a failure then
    // takes back the whole transaction. `committed` tells whether it went with
    // them, its answer then after theirs; otherwise the transaction is still
    // open for the caller to commit or roll back. Never sent again on a new
    // session, since a commit's fate would be unknown.
    std::vector<DirectResult> DirectExecBatchCommitting(std::vector<DirectStatement> batch,
                                                        bool &committed);

    // The user-facing text of a failure: its cause in words where the engine's
    // code names one (a lock, a lost connection, a read-only or full store),
    // followed by the driver's own text; the driver's text alone otherwise.
    // `code` is the SQLite result code or the PostgreSQL SQLSTATE.
    QString FailureText(const QString &code, const QString &driverText) const;

    // The first statement error since the transaction began; empty when none.
    // Callers that must not commit over a swallowed failure check it.
    const QString &TransactionError() const { return m_transactionError; }

    // Every statement path calls these around the server call: the first
    // refuses a statement (test hook, or the connection is inside its own
    // busy wait), the second notes a failure.
    // A BEGIN still waiting is sent first, unless the caller sends it along
    // (`beginGoesAlong`) and reports with WaitingBeginSent.
    bool StatementStarts(QString &error, bool beginGoesAlong = false) const;
    bool BeginWaiting() const { return m_beginWaiting; }
    void WaitingBeginSent(bool ok) const { m_beginWaiting = !ok; }
    void StatementFailed(const QString &error, bool conflict = false) const;
    // Every SQLite statement path calls this when the statement is over: a
    // wait for the file that the hook was told of is reported as ended.
    void StatementEnds() const;

    // The server gave up the transaction for a deadlock or a serialization
    // failure: the same work may be tried again in a new transaction.
    bool TransactionConflict() const { return m_transactionConflict; }
    // Whether `e` (or a PostgreSQL SQLSTATE) is such a failure.
    bool IsConflict(const QSqlError &e) const;
    static bool IsConflictState(const QByteArray &sqlState);

    // Test hook: the `n`th statement run on this connection from now on fails
    // with "injected failure" instead of reaching the server (a commit counts
    // as a statement); 0 switches it off.
    void FailStatementForTesting(int n);
    // Statements run on this connection so far (a commit among them), and the
    // transactions committed.
    int StatementCount() const { return m_statementCount; }
    int CommitCount() const { return m_commitCount; }
    // The engine's own client library on this connection, for the statements
    // of the hot loops (SQLite and PostgreSQL); null on any other engine and
    // while closed.
    DirectStatements *Direct() const { return m_direct.get(); }
    // The last statement started less than `ms` ago and did not fail: the
    // session was alive a moment ago, so a probe before the next one adds nothing.
    bool AnsweredWithin(int ms) const
    {
        return m_lastStatement.isValid() && m_failureCount == m_failuresAtLastStart &&
               m_lastStatement.elapsed() < ms;
    }

    // Called on the thread of a SQLite connection that has waited 100 ms or more
    // for a lock, every few milliseconds with the time waited so far (the
    // program keeps its windows painted), and once with -1 when the statement
    // that waited is over.
    using BusyWaitHook = void (*)(int waitedMs);
    static void SetBusyWaitHook(BusyWaitHook hook);
    // Called when a lost connection was opened again for a retry, before the
    // statement runs again: what the old session held (a till's lock) goes
    // with it and is taken again here.
    using ReopenHook = void (*)(Database &db);
    static void SetReopenHook(ReopenHook hook);
    // The user-facing text for a store file that another program has locked.
    static QString LockedText();
    // The same for rows of a server's store that another session holds.
    static QString RowsLockedText();
    // A lost connection to the store server, outside and inside a transaction,
    // and during a commit.
    static QString ConnectionLostText();
    static QString TransactionLostText();
    static QString CommitUnknownText();

private:
    friend int SqliteBusyHandler(void *, int);
    bool AfterOpen(QString &error);
    bool BusyWait(int count) const;

    void ForgetPrepared();
    template <typename Bind>
    bool RunPreparedWith(const QString &sql, Bind &&bind, QSqlQuery *&out, QString &error);

    QString m_name;
    ConnectionSettings m_settings;
    QHash<QString, std::shared_ptr<QSqlQuery>> m_prepared;
    Dialect m_dialect;
    bool m_inTransaction = false;
    mutable bool m_beginWaiting = false;
    bool m_committing = false;
    mutable QString m_transactionError;
    mutable bool m_transactionConflict = false;
    mutable bool m_waitReported = false;
    mutable QString m_lastError;
    mutable int m_statementCount = 0;
    int m_commitCount = 0;
    mutable int m_failAt = 0;
    mutable bool m_inBusyWait = false;
    mutable QElapsedTimer m_busyTimer;
    mutable QElapsedTimer m_lastStatement;
    std::unique_ptr<DirectStatements> m_direct;
    mutable int m_failureCount = 0;
    mutable int m_failuresAtLastStart = 0;
};

// Commits only when told; rolls back otherwise when it goes out of scope.
class Transaction
{
public:
    explicit Transaction(Database &db);
    ~Transaction();
    bool IsActive() const { return m_active; }
    bool Commit();
    void Rollback();

private:
    Database &m_db;
    bool m_active = false;
};
