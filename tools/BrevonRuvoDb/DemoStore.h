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
// The item reference of generated item `n`.
int GeneratedItemRef(int n);

// The codes of a generated item. Items 1 to kGeneratedRuleZone share the
// values that the generated line rules name; the other items share values of
// their own that no rule names.
enum class GeneratedCode {
    Shelf,
    Group,
    Producer,
    Supplier,
    Special1,
    Special2,
    Special3,
    Special4,
    Special5
};
constexpr int kGeneratedRuleZone = 10000;
// Items 1 to this many carry a quantity-band rule each.
constexpr int kGeneratedBandItems = 1000;
constexpr int kGeneratedStoreItems = 50000;
QString GeneratedItemCode(int n, GeneratedCode code);

// The store of the promotion benchmarks, on a store with the demo's data: 50,000
// generated items (80,000 barcodes, 20,000 variants, five special codes each),
// ten customers with groups and some 11,000 rules of every kind in force now,
// a tenth of them for a customer group. `sparse` adds 2,000 cheapest-item and
// 2,000 cross rules whose codes match no item. The same for the same `seed`.
bool FillPromotionStore(Database &db, bool sparse, quint32 seed, QString &error);
// Customer group `g` (1 to 10) and the card number of its customer.
QString GeneratedCustomerGroup(int g);
QString GeneratedCustomerCard(int g);
