#pragma once

#include <memory>

#include <QString>

#include "db/Database.h"

// The store connections of the session. They belong to the data module, which
// fills this registry when it connects; the helpers reach them from here. They
// are used on the UI thread only: workers open their own (YeniLokalBaglantiAc).
void SetLocalConnection(Database *connection); // the default of the SQL helpers
Database *LocalConnection();
void SetFdConnection(Database *connection);      // the default of OpenQueryFD
Database *FdConnection();                        // the local one when none is set
void SetFdLocalConnection(Database *connection); // batch work of the screens
Database *FdLocalConnection();                   // the local one when none is set

// The settings the session's store connection was opened with; workers open
// theirs from a copy, so these are safe on any thread.
void SetLocalConnectionSettings(const ConnectionSettings &settings);
ConnectionSettings LocalConnectionSettings();

// The store connection built from the session's "DBConn.cfg" values: application
// name `applicationPrefix` + the local address, workstation "BrevonRuvo".
ConnectionSettings
LokalBaglantiAyarlariOlustur(const QString &applicationPrefix = QStringLiteral("BrevonRuvo_"));

// Builds the head-office connection of the session from `BV_SQLPARAMS` TYPE_ 2
// (Session().MerkezBaglantiAyarlari).
void MerkezBaglantiCumlesiOlustur();

// A new store connection for a worker, owned by the caller; null with the
// driver's message in `error`.
std::unique_ptr<Database> YeniLokalBaglantiAc(QString *error = nullptr);
// A new connection with the given settings (the head office's), owned by the caller.
std::unique_ptr<Database> MerkezBaglantisiAc(const ConnectionSettings &settings,
                                             QString *error = nullptr);

// Opens a throw-away connection; with `showResult` the cashier is told the outcome.
bool BaglantiyiSina(const QString &server, const QString &user, const QString &password,
                    const QString &database, bool showResult);

// Probes the local connection and, when the server does not answer, reopens the
// session connections behind the wait panel until it does. The panel names the
// server and database (or the store file) and, after the connect time-out,
// offers "Vazgeç": false then, the connections stay closed and the caller's
// operation does not run (it says so, BaglantiBeklemesiBirakildiMetni). True
// when the connection answers, and when there is nothing to check (no session
// connection, not the UI thread, inside a transaction, a wait already running).
bool EnsureLocalConnection();
// What the cashier is told when the operation stopped because he left the wait.
QString BaglantiBeklemesiBirakildiMetni();

// The pause between two reconnection rounds; tests shorten it.
int ReconnectPauseMs();
void SetReconnectPauseMs(int milliseconds);
