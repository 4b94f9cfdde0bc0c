#pragma once

#include <functional>

#include <QList>
#include <QString>
#include <QStringList>

#include "ProgramUpdate.h"
#include "db/Database.h"

// The apply side of the head-office exchange: the staged rows of a job (the
// BV_TMP tables) replace the rows of the store's working tables, one job type
// in one transaction. Nothing here touches a widget; the wait dialog's worker
// runs VerileriIsle.

// What the apply of a job needs of the session, taken on the UI thread before
// the worker starts, so the worker never reads half-changed values.
struct TVeriIslemeAyarlari
{
    ConnectionSettings magaza;      // the store; the worker opens its own connection
    QString sesKlasoru;             // the sounds folder, with its trailing "/"
    QString ayarDosyasi;            // "BVSettings.cfg", where the default designs are named
    TGuncellemeAyarlari guncelleme; // the program update's
};
TVeriIslemeAyarlari VeriIslemeAyarlariniAl();

// One statement (or a small group that belongs together) of an apply; false
// with the driver's message in `hata`.
using TUygulamaAdimi = std::function<bool(Database &magaza, QString &hata)>;

// The frame of every apply: the staging tables made readable, one transaction,
// the steps in order; a failure rolls back and gives the cleaned message.
// `sonra` runs after the commit: its failure fails the job, the data stays.
bool AdimlariUygula(Database &magaza, const QList<TUygulamaAdimi> &adimlar, QString &hata,
                    const TUygulamaAdimi &sonra = {});
// One statement of an apply on its connection (BaglantidaSqlCalistir).
bool UygulamaSqlCalistir(Database &magaza, const QString &sql, const SqlParams &params,
                         QString &hata);

// The apply routine of job type `tip` on `magaza`: every statement of the type
// in one transaction. False with the cleaned reason in `hata`; the working
// tables are then as they were.
bool IsTipiniUygula(int tip, Database &magaza, const TVeriIslemeAyarlari &ayarlar, QString &hata);

// The worker's whole apply of job `tip` on a new store connection: the type's
// routine and, after items jobs (1 and 2) that succeeded, the exchange rates,
// whose result is then the job's.
bool VerileriIsle(int tip, const TVeriIslemeAyarlari &ayarlar, QString &hata);

// The statement that sets the store's parameters from the staged row: every
// parameter column but the two sound files' contents.
QString ParametreGuncellemeSql();

// Writes the two staged sound files (SOUNDBINARY as SOUNDNAME, SOUNDBINARY2 as
// SOUNDNAME2) into `klasor`, each only when staged; false with the reason when a
// name is not a plain file name or a file cannot be written.
bool SesDosyalariniYaz(Database &magaza, const QString &klasor, QString &hata);
// A plain file name: not empty, no "/", "\", ".." nor a drive.
bool SesDosyasiAdiGecerli(const QString &ad);
