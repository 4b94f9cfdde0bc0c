#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "db/Schema.h"

// What each head-office job type copies into the store's BV_TMP tables, shared by
// the staging step, the apply side and the package runner.

// One head-office table read by a job: whole or filtered, always in LOGICALREF order,
// into the staging table of the same name with BV_TMP in place of CLNT_.
struct AsamaTablosu
{
    QString kaynak;         // CLNT_ITEMS
    QString kosul;          // a fixed WHERE condition of this program, empty: whole
    QStringList sutunlar;   // read and written in this order
    bool sayfali = false;   // customers: read in pages by LOGICALREF
    bool tasarim22 = false; // print designs of type 18 are staged as type 22

    QString Hedef() const; // BV_TMPITEMS
};

struct IsTipiTanimi
{
    int tip = -1;
    QString baslik; // the wait text of the apply; empty keeps the dialog's own
    // Emptied before the copy, in this order; every other table of the job is
    // emptied right before its own copy.
    QStringList onceBosaltilan;
    QList<AsamaTablosu> tablolar;
    // Replaces the emptying of every table (the program update keeps other types).
    QString bosaltmaSql;
    QStringList paketler;  // the job's packages in the order they run
    bool kurlarDa = false; // the exchange rates follow when the own tables succeeded
};

// The job type's catalogue entry; nullptr for a type the till does not stage.
const IsTipiTanimi *IsTipiBul(int tip);
// Every job type, in type order.
const QList<IsTipiTanimi> &IsTipleri();

// The columns of the head-office table `ad` (CLNT_…, also …CHANGE) in order.
QStringList MerkezSutunlari(const QString &ad);
// "A, B1-3" -> A, B1, B2, B3.
QStringList SutunlariAc(const QString &liste);

// The 39 head-office master and delta tables the staging reads.
QList<TableDef> MerkezAnaTablolari();
// The 30 + 9 staging tables of the store, each with a LOGICALREF key of its own.
QList<TableDef> AsamaTablolari();
