#pragma once

#include <QString>

class Database;

// Applies a received promotion package: the rows of `BV_PROMOTION` of that kind
// (`TYPE_` 0 points rules, 1 promotion rules, -1 all) are replaced by those of
// the staging table `BV_TMPPROMOTION` (in the staging file of a SQLite store),
// every column copied, in one transaction.
// On success the promotion rule generation moves on, so an open receipt reads
// the new rules from its next line. False with the driver's message in `hata`;
// the table is then as it was.
bool PromosyonPaketiniUygula(Database &db, int tip, QString &hata);

// The package's statements alone, inside the caller's transaction on a
// connection that sees the staging table; after its commit the caller calls
// PromosyonKurallariYazildi.
bool PromosyonKurallariniYaz(Database &db, int tip, QString &hata);
void PromosyonKurallariYazildi(Database &db);
