#pragma once

#include <QString>

#include "NoDevice.h"

// The fiscal device as the document screens call it. On a failure the three
// numbers are 0 and the receipt id and registration number empty; the ids
// the device accepted are passed on in both cases.

// Prints the document's receipt (TformECRPrint.fnMaliFisYazdir).
bool EcrFisYazdir(const TSatisCihaziIstegi &istek, TSatisCihaziSonucu &sonuc);
// Prints the receipt and cancels it at once (device type 8).
bool EcrFisSatipIptalEt(const TSatisCihaziIstegi &istek, TSatisCihaziSonucu &sonuc);
// Cancels the receipt open on the device.
bool EcrFisIptalEt(bool *birakildi = nullptr);
// Registers the sale or money back on the cash box (TformECRPrintCashBox); the
// registration number is TERMINALID.
bool CashBoxFisGonder(const TSatisCihaziIstegi &istek, TSatisCihaziSonucu &sonuc);

// The text between the first start marker and the first end marker after
// it; empty when either is missing.
QString AradakiMetniAl(const QString &metin, const QString &baslangic, const QString &bitis);

// The devices of the till as the sale save reaches them: the fiscal server and
// the cash box; the other kinds answer as "no device" until they are built.
class TKasaCihazlari : public TCihazYok
{
public:
    bool SatisiGonder(TSatisCihaziTuru tur, const TSatisCihaziIstegi &istek,
                      TSatisCihaziSonucu &sonuc) override;
    bool MaliFisiIptalEt(const TSatisCihaziIstegi &istek, TSatisCihaziSonucu &sonuc) override;
    bool HediyeCekiFisiYazdir(const QString &istek) override;
};
