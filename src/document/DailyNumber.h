#pragma once

#include <QDate>
#include <QString>

#include "db/Database.h"

// The daily number (FICHENO) of the store's documents: 1 for the first
// document of a day, one more for every document after it, over every till,
// type and state. The counter row (DAILYFICHEDAY and DAILYFICHENO of the
// parameters row) keeps the last number given; a day the row does not hold yet
// goes on from the largest number the day's documents carry, so a store that
// had documents before the counter numbers on without a gap.

// FICHENO a new document would take now, without taking it: no lock, nothing
// advanced (the journal's header shows it). Runs on `connection` (null: the
// local one). A failing read shows "Hata :" + the error and gives 1.
int GunlukFisNoGetir(Database *connection = nullptr);

// Takes the next `adet` numbers for documents dated `gun` (`no` the first),
// inside the caller's transaction on `db`: the counter row is raised by one
// statement and stays locked until that transaction ends, so two tills never
// take one number, and a rollback gives them back. A store without a
// parameters row takes the day's largest number + 1. False with the reason.
bool GunlukFisNoAl(Database &db, const QDate &gun, int &no, QString &hata, int adet = 1);

// The same raise as a SET list of an UPDATE of the parameters row, for a
// statement that takes other counters of that row at once; the last number
// taken is then DAILYFICHENO. Its values are those of GunlukSayacDegerleri(gun).
QString GunlukSayacAtamasi(int adet = 1);
SqlParams GunlukSayacDegerleri(const QDate &gun);
