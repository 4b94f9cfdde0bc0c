#pragma once

#include <QString>

class Database;

// Fills every head-office master and delta table with `rows` rows drawn from `seed`:
// TYPE_ walks through every value a job filters on, texts carry Turkish letters,
// and some values of every column are NULL. Rows are written a batch at a time.
bool FillHeadOffice(Database &db, int rows, quint32 seed, QString &error);

// The same for the one table `table` (CLNT_…).
bool FillHeadOfficeTable(Database &db, const QString &table, int rows, quint32 seed,
                         QString &error);

// The same rows for the store's staging table `table` (BV_TMP…), as a job would
// have staged them.
bool FillStagingTable(Database &db, const QString &table, int rows, quint32 seed, QString &error);
