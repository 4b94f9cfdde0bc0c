#pragma once

#include <QString>

class Database;

// A customer as the customer pickers give it back.
struct TMusteriKarti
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
bool MusteriKartNoIleBul(const QString &strKartNo, TMusteriKarti &kart,
                         Database *baglanti = nullptr);
// The first customer card whose ERP account reference (LOGOCLREF) is `iCariRef`.
bool MusteriCariRefIleBul(int iCariRef, TMusteriKarti &kart, Database *baglanti = nullptr);

// The customer dialogs of the sales screen. Their subsystem is not in yet: until
// then every one answers as if the cashier had cancelled it.
class TformCustomerList
{
public:
    static bool MusteriKartiGetir(TMusteriKarti &kart, bool boolInceleModu,
                                  int iKonumlanmaReferansi, bool boolEvrakTipiSor);
};

// Asks for a card number (typed or read from a card reader); true with the number.
class TformCustomerCardNum
{
public:
    static bool KartNoGirisi(QString &strKartNo);
    // The customer of the typed card number; true when one was found.
    static bool MusteriKartiGetir(TMusteriKarti &kart);
};

class TformCustomerRiskBalance
{
public:
    static void MusteriRiskLimitBilgileriGoster(const QString &strMusteriAdi,
                                                const QString &strKartNo, double fltBakiye,
                                                double fltRiskLimiti, double fltPuanTutari,
                                                double fltPuan, const QString &strBakiyeMetni);
};
