#pragma once

#include <QString>
#include <QtGlobal>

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

// Adds `items` generated items and `barcodes` barcodes (every item has one, the
// rest are second units) to a filled store, the same for the same `seed`: a
// store of a large supermarket's size for measuring. Item references start
// after the demo's; the barcodes begin with "2" and never meet the demo's.
bool FillGeneratedItems(Database &db, int items, int barcodes, quint32 seed, QString &error);

// Adds `customers` generated customers (Turkish names, card numbers "7" and 11
// digits, phones, national IDs, ERP references), the same for the same `seed`:
// a large store's customer list for measuring the customer picker.
bool FillGeneratedCustomers(Database &db, int customers, quint32 seed, QString &error);
// The card number of generated customer `n` (1-based).
QString GeneratedCustomerCardNo(int n);

// The barcode of generated item `n` (1-based), and of its second unit.
QString GeneratedBarcode(int n);
