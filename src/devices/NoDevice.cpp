/*
 * Answers for the till when no sale device is connected: a sale is refused with a notice, while
 * drawer and display calls go on to the shared peripheral functions.
 */
#include "NoDevice.h"

#include "SqlHelpers.h"
#include "app/Text.h"
#include "peripherals/CashDrawer.h"
#include "peripherals/PoleDisplay.h"

bool TCihazYok::SatisiGonder(TSatisCihaziTuru, const TSatisCihaziIstegi &,
                             TSatisCihaziSonucu &sonuc)
{
    sonuc = TSatisCihaziSonucu();
    sonuc.HataMesaji = Tr("Cihaz bağlı değil.");
    return false;
}

// The leading :: is needed, because the bare name would resolve to this method.
void TCihazYok::KasaCekmecesiniAc()
{
    ::KasaCekmecesiniAc(SatisEkraniComPort());
}

void TCihazYok::DisplayeVeriGonder(int iGonderimYeri, const QString &strDeger,
                                   const QString &strSatirDovizKodu, double fltBirimFiyat,
                                   double fltNetToplamTutar)
{
    ::DisplayeVeriGonder(SatisEkraniComPort(), iGonderimYeri, strDeger, strSatirDovizKodu,
                         fltBirimFiyat, fltNetToplamTutar);
}
