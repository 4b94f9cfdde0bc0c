#pragma once

#include <functional>

#include <QDateTime>
#include <QString>

class Database;
class TSatisBelgesi;
struct TKaydedilenSatis;

// What the gift-cheque promotion hands on: the information line of what was
// earned (onto the screen's line table), the print of the receipt's cheques
// and, in the fiscal-server mode with cash-register type 3, the filled fiscal
// gift-cheque request with its notice before it. Unset hooks do nothing.
struct THediyeCekiCiktilari
{
    std::function<void(double adet, double tutar)> BilgiSatiriEkle;
    std::function<void(int iSTFicheRef)> HediyeCekleriniYazdir;
    std::function<void(const QString &istek)> MaliFisYazdir;
    int FooterBarkodTipi = 0;   // FOOTERBARCODETYPE: 1 "1D", 2 "QR"
    int FooterBarkodDegeri = 0; // FOOTERBARCODEVALUE: 1 the first cheque's number
    // The two above read from the parameters with the rules instead; when they
    // cannot be read they are 0 and the hook hears the database's reason.
    bool FooterBarkodunuOku = false;
    std::function<void(const QString &hata)> FooterBarkoduOkunamadi;
};

// The gift cheques a stored, completed sale earns by the rules of
// `BV_PROMOTION` (`LINETYPE` 114 by receipt total, else 125 with conditions in
// the passes `GROUPTYPE` 0, 1, 11): one `BV_PUANLINE` row of `TYPE_` 2 per
// cheque, each stored on its own. The receipt's cheques are printed once,
// after the passes. A return earns nothing. Silent: a failed block gives
// nothing and the next one runs. The rules of every pass, the item groups of
// the sale's items and the footer settings come in one read; should it fail,
// each is read on its own. `satis.boolPrintHediyeCeki` and
// `satis.XmlFisHediyeCeki` are left as the run leaves them.
void HediyeCekiPromosyonu(TKaydedilenSatis &satis, Database &db, int iSTFicheRef, int iBranch,
                          int iLogoCrmRef, const QDateTime &dtTarih, const QString &strKSCode,
                          const QString &strCashierCode, const QString &strCustCardNo,
                          const THediyeCekiCiktilari &ciktilar);

// A new 16-digit cheque number from the system's cryptographic generator that
// no `BV_PUANLINE` row holds yet; empty when none could be found or read.
QString HediyeCekiNumarasiUret(Database &db);

// The information line "Kazanılan Hediye Çeki" (`LINETYPE` 98) at the end of
// the line table, in memory only.
void KazanilanHediyeCekiSatiriEkle(TSatisBelgesi &belge, double adet, double tutar);

// FOOTERBARCODETYPE and FOOTERBARCODEVALUE of `BV_PARAMETERS` (empty or not a
// number: 0), without a message; false with the database's reason when they
// cannot be read (both are then 0).
bool FooterBarkodAyarlariniOku(Database &db, int &tip, int &deger, QString &hata);

// The random source of the cheque numbers (tests put a fixed sequence in);
// empty: the system's cryptographic generator.
void HediyeCekiNumaraKaynaginiKur(std::function<quint64()> kaynak);
