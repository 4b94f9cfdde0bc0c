#pragma once

#include <utility>

#include <QString>

class Database;

// Item, variant and barcode look-ups over `BV_ITEMS`, `BV_VARIANT`, `BV_BARCODE`,
// `BV_ITMSPECODES` and `BV_DEPARTMENT`. References are the ERP's `ITEMREF` and
// `VARIANTREF`; codes are compared literally (bound, never LIKE). A look-up reads
// the given connection (the session's store connection when none), shows a failing
// query as "Hata :" and gives its neutral value: empty text, 0, false, or 1 for
// unit factors. Nothing raises.

// Kind 1: a barcode of `BV_BARCODE`; 2: an `ITEMREF` of `BV_ITEMS`; 3: a
// `VARIANTREF` of `BV_VARIANT`; 4: an `ITEMCODE` of `BV_ITEMS`. Other kinds: false.
bool MalzemeKaydiVarMi(const QString &key, int kind, Database *connection = nullptr);

QString MalzemeKoduGetir(int itemRef, Database *connection = nullptr);     // ITEMCODE
QString MalzemeAdiGetir(int itemRef, Database *connection = nullptr);      // ITEMNAME
QString MalzemeGrupKoduGetir(int itemRef, Database *connection = nullptr); // GRPCODE
QString UreticiKoduGetir(int itemRef, Database *connection = nullptr);     // PRODUCERCODE
QString TedarikciKoduGetir(int itemRef, Database *connection = nullptr);   // SUPPLIERCODE
QString ReyonKoduGetir(int itemRef, Database *connection = nullptr);       // RYNCODE
int MalzemeDurumuGetir(int itemRef, Database *connection = nullptr);       // ITEMSTATUS
// The `CODE` of the item's first special-code row; empty without one.
QString MalzemeOzelKoduGetir(int itemRef, Database *connection = nullptr);
QString VaryantAdiGetir(int variantRef, Database *connection = nullptr); // VARIANTNAME

// The unit factors `CONVFACT1` / `CONVFACT2` of a barcode. 1 for a blank or unknown
// barcode, a factor that is empty or not above 0, and any failure (no message), so
// that a caller can always multiply by it.
double BarkodKatsayi1Getir(const QString &barcode, Database *connection = nullptr);
double BarkodKatsayi2Getir(const QString &barcode, Database *connection = nullptr);
// Both factors of a barcode in one read, each as the routines above give it.
std::pair<double, double> BarkodKatsayilariGetir(const QString &barcode,
                                                 Database *connection = nullptr);

// The VAT rate of an item's VAT department, or of its wholesale VAT department
// when `wholesaleFlag` is 1; 0 when the item or the department is missing. `ok`
// is false when the query failed (its message has been shown), so a caller can
// tell a missing department from an unreadable one.
double MalzemeKdvOraniGetir(int itemRef, int wholesaleFlag, Database *connection = nullptr,
                            bool *ok = nullptr);
