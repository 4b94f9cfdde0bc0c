#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

#include "ItemPricing.h"
#include "SalesDocument.h"

class Database;

// What the re-pricing takes from the open receipt.
struct TDigerFiyatlarGirdisi
{
    int iBelgeTipi = 0;
    QString strMusteriKartNo;
    int SatisDurumu = 0; // the caller's sale state: its price list without a price type
    MemTable *dxMemSatis = nullptr;
    MemTable *dxMemTotals = nullptr;
    MemTable *dxMemDovizGrid = nullptr;
};

// What it gives back on "Uygula": the re-priced lines (the caller's structure)
// and the chosen price type.
struct TDigerFiyatlarSonucu
{
    int iFiyatTipi = 0;
    MemTable dxMemSatis;
};

// "Diğer Fiyatlar" without widgets: the open receipt's lines re-priced at one
// of the price types (BV_CARDS TYPE_ 11 over the BV_CUSTPRICES lines) on a
// copy, with its totals and currency grid. The receipt itself never changes
// here. UI thread.
class TDigerFiyatlar
{
public:
    TDigerFiyatlar(const TDigerFiyatlarGirdisi &girdi, Database *baglanti = nullptr);

    // "Normal Satış" (0), then each price type with a name, in the order read.
    QList<QPair<int, QString>> FiyatTipleri() const;

    // The copy at the prices of `fiyatTipi` (0: the normal prices), recomputed
    // from the receipt's own lines each time. A line whose price would be 0 or
    // less keeps the receipt's price.
    void FiyatTipiniUygula(int fiyatTipi);

    int prv_iFiyatNo = 0;
    TSatisBelgesi &Belge() { return m_belge; }
    // "Top. Sat. Mkt": the item and order lines' quantity.
    double ToplamSatisMiktari() const;

    // The result the dialog hands back on "Uygula".
    void SonucuVer(TDigerFiyatlarSonucu &sonuc) const;

private:
    double BirimFiyatGetir(const QString &anahtar, int tip, TFiyatBilgisi &fiyat,
                           const TMalzemeBilgisi *malzeme) const;
    const TMalzemeBilgisi *Malzeme(const QString &anahtar, int tip);

    TDigerFiyatlarGirdisi m_girdi;
    Database *m_baglanti;
    MemTable::Snapshot m_asil; // the receipt's lines as they came
    TSatisBelgesi m_belge;
    QHash<QString, TMalzemeBilgisi> m_malzemeler;
    QHash<QString, bool> m_bulunamayanlar;
};
