#pragma once

#include <QString>

class Database;

// A customer as the customer pickers give it back.
struct TSecilenMusteri
{
    int iMusteriLogoReferansi = 0; // ERP current-account reference
    int iMusteriCrmReferansi = 0;
    int iMusteriReferansi = 0; // LOGICALREF of BV_CUSTOMER
    int iMusteriKartTipi = 0;  // customer kind 0-3
    int iSatisDurumu = 0;      // 1 closed for sale
    QString strMusteriKartNo;
    QString strMusteriAdi;
    QString strMusteriSoyadi;
    bool boolCariIptal = false; // the customer was removed from the sale
};

// The customer card of `BV_CUSTOMER` with this card number (trimmed, bound);
// false when the number is blank, nothing matches or the read failed.
bool MusteriKartNoIleBul(const QString &strKartNo, TSecilenMusteri &kart,
                         Database *baglanti = nullptr);
// The first customer card whose ERP account reference (LOGOCLREF) is `iCariRef`.
bool MusteriCariRefIleBul(int iCariRef, TSecilenMusteri &kart, Database *baglanti = nullptr);

// The customer picker and the card-number entry as the sales screen calls them
// (the dialogs of the selection subsystem behind them).
bool MusteriListesindenSec(TSecilenMusteri &kart, bool boolInceleModu, int iKonumlanmaReferansi,
                           bool boolEvrakTipiSor);
bool KartNoIleMusteriSec(TSecilenMusteri &kart);

// Its subsystem is not in yet: it shows nothing.
class TformCustomerRiskBalance
{
public:
    static void MusteriRiskLimitBilgileriGoster(const QString &strMusteriAdi,
                                                const QString &strKartNo, double fltBakiye,
                                                double fltRiskLimiti, double fltPuanTutari,
                                                double fltPuan, const QString &strBakiyeMetni);
};
