#pragma once

#include "Dialect.h"

#include <memory>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantMap>

using SqlParams = QVariantMap; // bound as :NAME

struct ConnectionSettings
{
    QString server;      // "sqlite:PATH", "psql:HOST[:PORT]", "mssql:NAME" or a plain SQL Server name
    QString database;
    QString user;
    QString password;
    QString applicationName;
    QString workstationId;
    QString baseFolder;  // a relative SQLite path is taken from here
    int connectTimeoutSeconds = 15;
    int commandTimeoutSeconds = 36000;
};

struct ServerAddress
{
    Backend backend = Backend::SqlServer;
    QString host;     // SQLite: the absolute file path
    int port = 0;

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

    bool BeginTransaction();
    bool Commit();
    bool Rollback();
    bool InTransaction() const { return m_inTransaction; }
    QString LastError() const;

    // Runs one statement; false with the driver's message in `error`.
    bool Exec(const QString &sql, const SqlParams &params = {}, QString *error = nullptr);

    // Prepares `sql` on `q` with its macros expanded and binds `params`.
    bool Prepare(QSqlQuery &q, const QString &sql, const SqlParams &params, QString &error) const;
    // Prepares (when there are values) and executes.
    bool Run(QSqlQuery &q, const QString &sql, const SqlParams &params, QString &error) const;

    // Table names present, upper-case.
    QStringList Tables() const;

private:
    QString m_name;
    ConnectionSettings m_settings;
    Dialect m_dialect;
    bool m_inTransaction = false;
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
