#pragma once

#include "SaleDevice.h"

// No fiscal device connected: every hand-off fails with a notice text; the
// drawer and the pole display work as configured, on the sale screens' port.
class TCihazYok : public TSatisCihazi
{
public:
    bool SatisiGonder(TSatisCihaziTuru tur, const TSatisCihaziIstegi &istek,
                      TSatisCihaziSonucu &sonuc) override;
    void KasaCekmecesiniAc() override;
    void DisplayeVeriGonder(int iGonderimYeri, const QString &strDeger,
                            const QString &strSatirDovizKodu, double fltBirimFiyat,
                            double fltNetToplamTutar) override;
};
