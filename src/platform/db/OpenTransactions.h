#pragma once

class Database;

// Whether `db` is inside a transaction it began. Safe on any thread, unlike the
// connection itself, which belongs to the thread that opened it.
bool ConnectionInTransaction(const Database *db);
