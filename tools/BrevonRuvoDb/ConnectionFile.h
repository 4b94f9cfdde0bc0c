#pragma once

#include <QString>

#include "db/Database.h"

// `BrevonRuvoDb connect`: the connection of a till's program folder, checked
// before anything is written.
struct ConnectRequest
{
    QString home;              // the program folder, which holds DBConn.cfg
    ConnectionSettings target; // server, database, user, password and the server's options
    bool headOffice = false;   // the head office of the store instead of the store
};

// The store's connection goes into DBConn.cfg of the folder, in the program's
// own scrambled form (its other values kept); the head office's into
// BV_SQLPARAMS TYPE_ 2 of the store that DBConn.cfg names. The connection is
// tried first and must be the right kind of database. False with the reason,
// and nothing written; `done` says what was written.
bool WriteConnection(const ConnectRequest &request, QString &done, QString &error);

// The first line of a password file, without its line end; false with the reason.
bool ReadPasswordFile(const QString &path, QString &password, QString &error);
