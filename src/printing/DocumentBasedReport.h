#pragma once

#include <QDateTime>
#include <QString>

class Database;
class MemTable;

// The document-based sales list without widgets: every sales and return
// document of a period in every state, one row a document, with its payment
// types by name.

// dxMemLogView: TYPE_, DATE_, TIME_, CASHIERCODE, CUSTOMERNAMESURNAME,
// RECEIPTNR, TOTALDISCOUNTS, TOTALSURCHARGE, NETTOTAL, CURRCODE,
// REPORTNETTOTAL, CANCELLED, PAYMENTTYPES, LOGICALREF, and the type's name,
// the date as shown and the row button's column (TYPENAME, DATETEXT, ONIZLEME).
void BelgeBazliTablosunuKur(MemTable &dxMemLogView);

// The name of a payment type in the list: 0 "Nakit" ... 11 "Sipariş Açık
// Hesap"; empty for the types that add nothing.
QString BelgeBazliOdemeTipiAdi(int paymentType);

// Reads the documents of [baslangic, bitis] with their payment names (one read
// for the whole period), returns negative; sorted by type. A database error
// shows its message; the rows read so far stay (false).
bool BelgeBazliSatirlariOku(Database &db, const QDateTime &baslangic, const QDateTime &bitis,
                            bool gunesTakvimi, MemTable &dxMemLogView);
