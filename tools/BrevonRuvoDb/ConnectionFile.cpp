/*
 * Validates a requested connection and records it where the till looks for it: in the folder's
 * DBConn.cfg for a store, or in the store's BV_SQLPARAMS table for a head office. WriteConnection
 * normalises the request and picks one of the two writers. Both refuse a database that cannot be
 * opened or lacks the table expected of its kind, and only then write. The head-office path learns
 * its store from DBConn.cfg, so a store must have been connected in that folder first. Failures
 * come back as false with the text in error, success with a sentence in done.
 */
#include "ConnectionFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "Connections.h"
#include "Session.h"
#include "SettingsFiles.h"
#include "app/IniFile.h"
#include "app/ProgramFolder.h"
#include "db/Query.h"

namespace {

// Names a connection in messages: "till1/STORE", or "till1" alone when no database name is set.
QString Where(const ConnectionSettings &cs)
{
    return cs.database.isEmpty() ? cs.server : cs.server + QLatin1Char('/') + cs.database;
}

// Connects and looks for the table that tells a store from a head office.
bool Check(const ConnectionSettings &cs, const QString &table, const QString &kind, QString &error)
{
    QString reason;
    std::unique_ptr<Database> db = Database::Connect(cs, reason);
    if (!db) {
        error = QStringLiteral("cannot connect to %1: %2").arg(Where(cs), reason);
        return false;
    }
    // A connection that opens may still lead to a database of the other kind, so the table
    // decides. The connection is closed when db goes out of scope.
    if (!db->Tables().contains(table)) {
        error = QStringLiteral("%1 is not a %2 database (no %3 table); make it with "
                               "BrevonRuvoDb create first")
                    .arg(Where(cs), kind, table);
        return false;
    }
    return true;
}

bool WriteStoreConnection(const ConnectRequest &r, QString &done, QString &error)
{
    const QString path = QDir(r.home).filePath(QStringLiteral("DBConn.cfg"));
    // One list of keys and values serves both the check and the write below, so no value reaches
    // the file without having been checked.
    const struct
    {
        const char *key;
        QString value;
    } values[] = {{"Local_ServerName", r.target.server},
                  {"Local_DatabaseName", r.target.database},
                  {"Local_UserName", r.target.user},
                  {"Local_Password", r.target.password},
                  {"Local_ConnectTimeout", QString::number(r.target.connectTimeoutSeconds)},
                  {"Local_Keepalive", QString::number(r.target.keepaliveSeconds)},
                  {"Local_StatementTimeout", QString::number(r.target.statementTimeoutSeconds)},
                  {"Local_LockTimeout", QString::number(r.target.lockTimeoutSeconds)},
                  {"Local_SslMode", r.target.sslMode},
                  {"Local_SslRootCert", r.target.sslRootCert}};
    for (const auto &v : values) {
        const QString why = AyarDegeriYazilamazsaNedeni(v.value);
        if (!why.isEmpty()) {
            error = QLatin1String(v.key) + QStringLiteral(": ") + why;
            return false;
        }
    }
    // The connection is tried before the file is touched, so a failure leaves the old DBConn.cfg
    // as it was.
    if (!Check(r.target, QStringLiteral("BV_PARAMETERS"), QStringLiteral("store"), error))
        return false;
    // The file's other values (update folder, version check, working mode) stay.
    IniFile ini;
    if (QFileInfo::exists(path)) {
        QString reason;
        if (!AyarDosyasiniYukle(path, ini, reason)) {
            error = path + QStringLiteral(": ") + reason;
            return false;
        }
    }
    const QString section = AyarAdiniKaristir(QStringLiteral("DBSettings"));
    for (const auto &v : values)
        ini.SetValue(section, AyarAdiniKaristir(QLatin1String(v.key)),
                     AyarDegeriniKaristir(v.value));
    // Only a missing key gets the default 1; a value already in the file survives, whatever it is.
    if (!ini.HasKey(section, AyarAdiniKaristir(QStringLiteral("CheckVersion"))))
        ini.SetValue(section, AyarAdiniKaristir(QStringLiteral("CheckVersion")),
                     AyarDegeriniKaristir(QStringLiteral("1")));
    if (!ini.Save(path, true)) {
        error = QStringLiteral("cannot write ") + path;
        return false;
    }
    done = QStringLiteral("%1 written: the till connects to %2").arg(path, Where(r.target));
    return true;
}

bool WriteHeadOfficeConnection(const ConnectRequest &r, QString &done, QString &error)
{
    // The store is the one the folder's DBConn.cfg names.
    ProgramFolder::Set(r.home);
    QString reason;
    // A false result with an empty reason is reported as a missing file; other failures keep their
    // own text.
    if (!VeritabaniAyarlariniOku(&reason)) {
        error = VeritabaniAyarDosyasiYolu() + QStringLiteral(": ") +
                (reason.isEmpty() ? QStringLiteral("missing; connect the store first") : reason);
        return false;
    }
    const ConnectionSettings storeSettings = LokalBaglantiAyarlariOlustur();
    if (!Check(r.target, QStringLiteral("CLNT_POSKSMESSAGE"), QStringLiteral("head-office"),
               error) ||
        !Check(storeSettings, QStringLiteral("BV_SQLPARAMS"), QStringLiteral("store"), error))
        return false;
    // Check has closed its own connection, so the store is opened again for the write.
    std::unique_ptr<Database> store = Database::Connect(storeSettings, reason);
    if (!store) {
        error = reason;
        return false;
    }
    const SqlParams values{{QStringLiteral("S"), r.target.server},
                           {QStringLiteral("D"), r.target.database},
                           {QStringLiteral("U"), r.target.user},
                           {QStringLiteral("P"), r.target.password}};
    Transaction t(*store);
    Query q(*store);
    bool ok = q.ExecSql(QStringLiteral("UPDATE BV_SQLPARAMS SET SQLSRVNAME = :S, SQLDBNAME = :D, "
                                       "SQLUSERNAME = :U, SQLUSERPWD = :P WHERE TYPE_ = 2"),
                        values);
    // An update that matches nothing means the store has no TYPE_ 2 row yet, so one is inserted in
    // the same transaction.
    if (ok && q.RowsAffected() == 0)
        ok = q.ExecSql(QStringLiteral("INSERT INTO BV_SQLPARAMS (TYPE_, SQLSRVNAME, SQLDBNAME, "
                                      "SQLUSERNAME, SQLUSERPWD) VALUES (2, :S, :D, :U, :P)"),
                       values);
    // Either the statement or the commit can fail. The query's text is preferred, and the
    // database's is used when the query has none.
    if (!ok || !t.Commit()) {
        error = Where(storeSettings) + QStringLiteral(": ") +
                (q.LastError().isEmpty() ? store->LastError() : q.LastError());
        return false;
    }
    done = QStringLiteral("the store %1 sends to the head office %2")
               .arg(Where(storeSettings), Where(r.target));
    return true;
}

} // namespace

bool WriteConnection(const ConnectRequest &request, QString &done, QString &error)
{
    done.clear();
    error.clear();
    if (request.home.isEmpty() || !QFileInfo(request.home).isDir()) {
        error = QStringLiteral("the program folder %1 does not exist").arg(request.home);
        return false;
    }
    ConnectRequest r = request;
    // Made absolute so that the file path and the base folder do not depend on the current
    // directory.
    r.home = QDir(request.home).absolutePath();
    r.target.baseFolder = r.home;
    r.target.createMissingFile = false; // a till never connects to a new empty file
    return r.headOffice ? WriteHeadOfficeConnection(r, done, error)
                        : WriteStoreConnection(r, done, error);
}

bool ReadPasswordFile(const QString &path, QString &password, QString &error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read the password file %1: %2").arg(path, f.errorString());
        return false;
    }
    // Reads at most 4096 bytes. "abc\r\n" becomes "abc" and spaces are kept; an empty file gives
    // an empty password and still returns true.
    QByteArray line = f.readLine(4096);
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    password = QString::fromUtf8(line);
    return true;
}
