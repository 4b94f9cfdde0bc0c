#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include "DesignReport.h"
#include "GeneralSalesReport.h"
#include "memdata/MemTable.h"

class Database;

// The item-based sales report: per item or variant and barcode what was sold,
// cancelled and returned in a period, with the document discounts and
// surcharges spread over the lines, optionally with the item's stock balance
// in the till's warehouse as the ERP answers it.

// The filter of the item-based report (the general report's, one flag more).
struct TMalzemeRaporuFiltresi
{
    QString KasiyerKodu; // empty: every cashier
    QString KasaKodu;    // empty: every till
    QString RaporlamaDovizKodu;
    QDateTime Baslangic;
    QDateTime Bitis;
    double Kur = 1; // every converted amount is divided by it
};

// TFormMaterialSalesReport: the report rows in dxMemDocSummary, the balances
// the web service answered in dxMemBakiye, and the report of type 23 over
// them.
class TFormMaterialSalesReport
{
public:
    TFormMaterialSalesReport();

    // Reads the period's lines into dxMemDocSummary, one row an item or variant
    // and barcode, ordered by MALZEMEKODU. False (its message shown) after a
    // database error: the report is not shown then.
    bool Hazirla(Database &db, const TMalzemeRaporuFiltresi &filtre,
                 const TSatisRaporuOrtami &ortam, const QString &promosyonIndirimKodu);

    // The item references of the rows, in report order, joined by ",".
    const QString &MalzemeListesi() const { return m_malzemeListesi; }

    // The balance rows of the service's DataSet answer (a broken or empty
    // answer gives none), then BAKIYE of each report row whose ITEMID is a
    // row's STOCKREF set to its REEL_TOTAL (the last such row wins).
    int BakiyeleriYaz(const QByteArray &yanit);

    // The report: Fis_Basligi_Bilgileri from the receipt header and
    // Malzeme_Bazli_Rapor from dxMemDocSummary, the built-in layout.
    TRaporTasarimi Rapor(Database &db, bool katla) const;

    MemTable dxMemDocSummary;
    MemTable dxMemBakiye;

private:
    QString m_malzemeListesi;
};
