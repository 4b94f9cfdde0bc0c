#pragma once

#include <functional>

#include <QDateTime>
#include <QString>

class Database;
class MemTable;
class Query;
class TSatisBelgesi;

// Loyalty points of an open sale from the points rules of `BV_PROMOTION` (`TYPE_`
// 0): the document rule (`LINETYPE` 0) on the receipt's net total and the item
// rules (`LINETYPE` 5) on single lines. Points are earned only with a customer
// card. Read failures give false with the reason in `hata`.

// The rule a customer gets among `kurallar` (rows with POINTRATE, AVBLPOINTTOTAL,
// CUSTGRPCODE in order): the first row of the customer's group, or for a card
// without a group the first row without one. False when none applies or its rate
// is not above 0.
struct TPuanKurali
{
    double Oran = 0;       // POINTRATE: points per money unit
    double PuanDegeri = 0; // AVBLPOINTTOTAL: money value of one point
};
bool MusteriGrubuPuanKuraliSec(Query &kurallar, const QString &grupKodu, bool kartVar,
                               TPuanKurali &kural);

// The valid rules of a kind at `zaman`: the document rules with FIRSTTOTAL not
// above `tutar` by LASTTOTAL descending, or the item's rules by BEGDATE descending.
bool BelgePuanKurallariniOku(Database &db, double tutar, const QDateTime &zaman, Query &sonuc);
bool MalzemePuanKurallariniOku(Database &db, int malzemeRef, double tutar, const QDateTime &zaman,
                               Query &sonuc);

// The current line's VAT-inclusive net, when it is an item or order line with a
// positive quantity and VAT base; 0 otherwise.
double PuanTutariSatiri(MemTable &satirlar);

// A line that can earn points, with the item rule the customer gets for it.
struct TSatirPuanKurali
{
    int MalzemeRef = 0;
    double Tutar = 0;     // VAT-inclusive net
    bool Secildi = false; // a rule of the customer's group was found
    TPuanKurali Kural;
};
// Walks a copy of the receipt's lines (the current line stays where it is) and
// hands every line whose item has rules within reach and earns points to
// `islem`, which returns false to end the walk.
bool MalzemePuanKurallariniGez(TSatisBelgesi &belge, Database &db, const QString &grupKodu,
                               bool kartVar, const QDateTime &zaman,
                               const std::function<bool(const TSatirPuanKurali &)> &islem,
                               QString *hata = nullptr);

// The whole points the current line of `dxMemSatis` earns by its item rule.
bool SatirPuaniHesapla(TSatisBelgesi &belge, const QString &kartNo, Database &db, double &puan,
                       QString *hata = nullptr);
// The whole points of the open receipt: the document rule on NETTOTAL plus the
// item rules of the lines whose items earn points.
bool BelgePuaniHesapla(TSatisBelgesi &belge, const QString &kartNo, Database &db, double &puan,
                       QString *hata = nullptr);

// The customer group of a card number, trimmed; empty when none.
QString PuanIcinMusteriGrubu(const QString &kartNo, Database &db);
