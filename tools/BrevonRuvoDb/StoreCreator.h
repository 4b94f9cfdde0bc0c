#pragma once

#include "db/Database.h"
#include "db/Schema.h"

// Every table of a store or of a head-office database, as the subsystems declare them.
QList<TableDef> SchemaTables(SchemaSet set);
QString SchemaDdl(SchemaSet set, Backend backend);

// Creates the tables; refuses a database that already holds any of them
// unless `force`, which drops those first. A SQLite store file gets its staging
// tables in the staging file beside it (AsamaDosyasi), attached to `db`.
bool CreateSchema(Database &db, SchemaSet set, bool force, QString &error);

// A demo store in `home`: "Store.db" (SQLite), "DBConn.cfg", "BVSettings.cfg"
// and the program's language files in "Resource/".
bool CreateDemoStore(const QString &home, bool force, QString &error);

// Writes the language files built into this tool ("BrevonRuvo.EN.lng" and its
// siblings) into home's "Resource/", replacing older copies.
bool InstallLanguageFiles(const QString &home, QString &error);

// The demo store with generated items and customers beside the demo's (see
// FillGeneratedItems and FillGeneratedCustomers).
struct GeneratedItems
{
    int items = 0;
    int barcodes = 0;
    int customers = 0;
    quint32 seed = 1;
};
bool CreateDemoStore(const QString &home, bool force, const GeneratedItems &generated,
                     QString &error);

// Turns the demo till in `home` into a fiscal-server till: the fiscal device
// type 2 on port 59000 with its device log, served by `serverProgram` (the
// `devsim fiscal` stand-in), which records the requests in
// fiscal-record.jsonl and reads its scenario from fiscal-scenario.json there.
bool AddFiscalServerSettings(const QString &home, const QString &serverProgram, QString &error);

// Turns the demo till in `home` into the store's sending till for e-archive
// invoices: SETINFOTERMINAL is this terminal, the e-archive series and sending
// are on (integrator 4), and the style sheets are in its "XSLT" folder.
bool AddEArchiveSettings(const QString &home, QString &error);
