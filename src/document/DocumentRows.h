#pragma once

#include <optional>
#include <utility>

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

class Database;
class MemTable;
class TSatisBelgesi;

// Column values of one row to insert, in column order.
using TKolonDegerleri = QList<QPair<QString, QVariant>>;

// The insert text of a table and the row's column list, built once per list
// and thread: rows of one kind name the same columns, only their values change.
QString EklemeMetni(const QString &tablo, const TKolonDegerleri &satir);

// One INSERT of the given columns; the new LOGICALREF, or nothing with `hata`.
std::optional<qint64> BelgeSatiriEkle(Database &db, const QString &tablo,
                                      const TKolonDegerleri &satir, QString &hata);

// Written line types whose amounts are stored as absolute values (1, 2, 10-13, 15, 16).
bool MutlakTutarliSatirMi(int satirTipi);
// Discount line types that store VAT 0 and their rate in DISC1 (2, 10-13, 15, 16).
bool IndirimKdvSatiriMi(int satirTipi);
// Written line types tied to the last item or order line before them by
// RELATEDLINEREF (every type but 0, 3 and 10-15).
bool BagliSatirRefiAlirMi(int satirTipi);

// The amount columns of a BV_STLINE row from the current row of a line table:
// TOTAL, CURRTOTAL, VATMATRAH, VATAMNT, VATMATRAH2, REPVATAMNT, REPVATMATRAH,
// ADDTAXAMOUNT, absolute for the types of MutlakTutarliSatirMi.
TKolonDegerleri SatirTutarKolonlari(MemTable &satirlar, int yazilanTip);

// The report currency of documents (RDCURRTYPE, the local one when 0) and its
// latest rate (1 for the local currency).
int RaporParaBirimiTipi();
double RaporParaBirimiKuru(Database *db);

// The store columns every BV_STFICHE header carries: FIRMNR, PERIODNR, BRANCH,
// WHOUSE, FACTORY, DEPARTMENT, KSCODE, CASHIERCODE and LOGOFICHEREF 0.
TKolonDegerleri MagazaBaslikKolonlari();
// The currency columns of a header in the report currency at `raporKuru`.
TKolonDegerleri RaporDovizKolonlari(double raporKuru);
// The BV_STLINE columns taken as they stand from the current row of a line table.
TKolonDegerleri SatirKopyaKolonlari(MemTable &satirlar);
// CONVFACT1 and CONVFACT2 of a barcode on the receipt: those its item read
// found, else read (and kept for the receipt's other lines).
std::pair<double, double> SatirKatsayilari(TSatisBelgesi &belge, const QString &barkod,
                                           Database &db);
// CONVFACT1 and CONVFACT2 of the barcode for an item line, 0 for any other.
TKolonDegerleri BarkodKatsayiKolonlari(TSatisBelgesi &belge, const QString &barkod,
                                       bool malzemeSatiri, Database &db);
