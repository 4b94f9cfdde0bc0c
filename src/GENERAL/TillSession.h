#pragma once

#include <QString>

class Database;

// PostgreSQL: the session connection of a till holds a lock of its register
// (`KSCODE`) for as long as it is open. A restarted till takes it before it
// reads its journal; a session of the till's earlier run that still holds it
// (the program was killed, the server has not noticed) is ended first, so no
// statement of that run commits after the journal has been read. The session
// carries the register and the terminal in its application name; only a holder with that name
// is ever ended, never another till's session nor a worker connection (those
// hold no lock). SQLite needs none of this: the dead process's file locks are
// gone with it. False with the reason when the earlier session could not be ended.
bool KasaOturumunuSahiplen(Database &db, const QString &ksCode, QString *hata = nullptr);

// After the session connection was opened again (a lost connection): the lock
// went with the old session and is taken again, when it was held before.
void KasaOturumKilidiniYenile(Database &db);

// The application name of a till's session connection: the register and this
// machine's terminal name.
QString KasaOturumAdi(const QString &ksCode);
