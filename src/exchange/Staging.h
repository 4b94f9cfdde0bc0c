#pragma once

#include <QString>

class Database;

// Removes the driver and server tags from an error text, in this order:
// "[FireDAC]", "[Phys]", "[ODBC]", "[Microsoft]", "[SQL Server Native Client 11.0]",
// "[SQL Server]".
QString HataMetniniTemizle(const QString &metin);

// Rows per page of the customer tables.
inline constexpr int kMusteriSayfasi = 300000;

// Copies the head-office tables of job type `tip` into the store's staging tables,
// all in one transaction of `magaza`. True when it failed, with the cleaned reason
// in `hata`; the staging tables are then as they were before.
bool MerkezVerisiniAktar(int tip, Database &merkez, Database &magaza, QString &hata,
                         int sayfa = kMusteriSayfasi);

// Installs the copy above as the staging step of the job poll, on a store
// connection of its own for every job.
void MerkezVerisiAktariminiKur();
