#pragma once

#include <functional>
#include <memory>

#include <QString>

#include "db/Database.h"

// Removes the driver and server tags from an error text, in this order:
// "[FireDAC]", "[Phys]", "[ODBC]", "[Microsoft]", "[SQL Server Native Client 11.0]",
// "[SQL Server]".
QString HataMetniniTemizle(const QString &metin);

// Rows per page of the customer tables.
inline constexpr int kMusteriSayfasi = 300000;

// How a staging step loads the tables that have packages.
enum class AktarimYontemi {
    Toplu, // the whole step in one transaction
    Paket, // each package table committed on its own, as the packages do
};
// BV_PARAMETERS.RECEIVEDATATYPE: 2 the packages, anything else the batch copy.
// The packages' runner is not on this platform, so their tables are loaded by
// our own copy with the packages' commits.
AktarimYontemi AktarimYontemiBul(int receiveDataType);

// Copies the head-office tables of job type `tip` into the staging tables through
// `magaza` (AsamaBaglantisiAc). True when it failed, with the cleaned reason in
// `hata`. The batch copy is one transaction: after a failure the staging tables
// are as they were. The package way keeps the package tables loaded before the
// failure, like the packages; types without packages always copy in one batch.
// The package way with the runner: one package by its name (BrevonRuvoItems …);
// false with the runner's error text.
using SsisCalistirici = std::function<bool(const QString &paket, QString &hata)>;
bool MerkezVerisiniAktar(int tip, Database &merkez, Database &magaza, QString &hata,
                         int sayfa = kMusteriSayfasi, AktarimYontemi yontem = AktarimYontemi::Toplu,
                         const SsisCalistirici &ssis = {});

// On SQLite the staging tables live in a file of their own beside the store
// ("Store.db" -> "Store.staging.db"), so the long transaction of a staging step
// takes that file's write lock and never the one the sales need. Empty for the
// other engines and for a store in memory.
QString AsamaDosyasi(const ConnectionSettings &magaza);

// The connection the staging step writes through: the staging file on SQLite,
// else the store itself (also a SQLite store made before the file existed).
std::unique_ptr<Database> AsamaBaglantisiAc(const ConnectionSettings &magaza, QString &hata);

// Makes the staging tables readable by their plain names on a store connection
// (the apply side) for the life of this object. On SQLite the file is attached
// and detached again: a connection that keeps it attached would lock it with
// every write transaction (BEGIN IMMEDIATE takes every attached file). Make it
// before the transaction: SQLite attaches nothing inside one.
class AsamaEki
{
public:
    explicit AsamaEki(Database &magaza);
    ~AsamaEki();
    AsamaEki(const AsamaEki &) = delete;
    AsamaEki &operator=(const AsamaEki &) = delete;
    // False with the reason when the file is there but could not be attached.
    bool Tamam() const { return m_hata.isEmpty(); }
    const QString &Hata() const { return m_hata; }

private:
    Database &m_magaza;
    bool m_bagli = false;
    QString m_hata;
};

// The schema name the staging file is attached under.
inline constexpr const char *kAsamaSemasi = "ASAMA";
// Attaches the staging file to `magaza` unless it already is; `baglandi` tells
// whether this call did it. True also when there is no file to attach.
bool AsamaDosyasiniBagla(Database &magaza, bool &baglandi, QString &hata);

// Installs the copy above as the staging step of the job poll, on a store
// connection of its own for every job.
void MerkezVerisiAktariminiKur();
