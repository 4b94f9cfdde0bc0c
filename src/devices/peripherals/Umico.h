#pragma once

#include <QList>
#include <QString>

class MemTable;

// The loyalty service settings, section `GenelParametreler` of "BVSettings.cfg"
// (UMICOADDRESS, UMICOAPIKEY, UMICOPOSID, UMICOTIMEOUT, LOYALTYACTIVE,
// LOYALTYSYSTEM). Read on the UI thread before a loyalty operation starts.
struct TUmicoAyarlari
{
    QString ServisAdresi; // with its "api/v1/"; ends in "/"
    QString ApiKey;
    QString PosExtId;
    int ZamanAsimi = 30;      // seconds
    bool SadakatAcik = false; // LOYALTYACTIVE 1
    int SadakatSistemi = 0;   // LOYALTYSYSTEM; the service is asked only with 2

    bool Kullanilir() const { return SadakatAcik && SadakatSistemi == 2; }
};
TUmicoAyarlari UmicoAyarlariniOku();

// One line as it goes to the service.
struct TUmicoSatiri
{
    int SiraNo = 0; // "item_number", from 1
    QString Barkod;
    double Fiyat = 0;
    double Miktar = 0;
    double Tutar = 0;
    int IadeSatirNo = 0; // the line's number in the refunded sale
};

// The lines of `LINETYPE` 0 or 3 with `NETAMOUNT` above 0, in table order,
// and their total; every step rounded to two decimals.
QList<TUmicoSatiri> UmicoSatirlariniHazirla(MemTable &satirlar, double &belgeToplami);
// The sum of the points payments (`TYPE_` 8), capped at the document total.
double UmicoHarcananPuan(MemTable &odemeler, double belgeToplami);

// The text of a refusal by its HTTP status and the reply's "status"; empty for
// any other pair.
QString fnUmicoHataMesajiGetir(int httpDurumu, int durum);

// Return types of `BV_STFICHE` that go to the refund.
bool UmicoIadeBelgesiMi(int belgeTipi);
