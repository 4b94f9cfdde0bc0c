#pragma once

#include <QString>

class Database;

// The register that the demo store is made for.
struct DemoStoreOptions
{
    QString registerCode = QStringLiteral("01"); // KSCODE of the register
    QString terminalName;                        // this host's computer name
};

// Fills the empty tables of a new store with a small Turkish supermarket: parameters,
// cashiers, currencies, code cards, items, customers, texts and a points rule. One
// transaction: on failure nothing is left behind and `error` names the table.
bool FillDemoStore(Database &db, const DemoStoreOptions &options, QString &error);
