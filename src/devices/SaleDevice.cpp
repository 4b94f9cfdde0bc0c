/*
 * Holds the sale device in use and the default behaviour devices share. Callers reach the device
 * through SatisCihazi(), which falls back to the "no device" object, so they get a usable
 * reference before any device is installed.
 */
#include "SaleDevice.h"

#include "peripherals/CashDrawer.h"
#include "peripherals/PoleDisplay.h"
#include "SqlHelpers.h"
#include "app/Text.h"

QString TSatisCihaziSonucu::HataMetni() const
{
    // A code of blanks counts as none, so the text never starts with a bare " - ".
    if (HataKodu.trimmed().isEmpty())
        return HataMesaji;
    return HataKodu + QStringLiteral(" - ") + HataMesaji;
}

void TSatisCihazi::KasaCekmecesiniAc()
{
    ::KasaCekmecesiniAc(SatisEkraniComPort());
}

void TSatisCihazi::DisplayeVeriGonder(int iGonderimYeri, const QString &strDeger,
                                      const QString &strSatirDovizKodu, double fltBirimFiyat,
                                      double fltNetToplamTutar)
{
    ::DisplayeVeriGonder(SatisEkraniComPort(), iGonderimYeri, strDeger, strSatirDovizKodu,
                         fltBirimFiyat, fltNetToplamTutar);
}

bool TSatisCihazi::MaliFisiIptalEt(const TSatisCihaziIstegi &, TSatisCihaziSonucu &sonuc)
{
    sonuc = TSatisCihaziSonucu();
    sonuc.HataMesaji = Tr("Cihaz bağlı değil.");
    return false;
}

bool TCihazYok::SatisiGonder(TSatisCihaziTuru, const TSatisCihaziIstegi &,
                             TSatisCihaziSonucu &sonuc)
{
    sonuc = TSatisCihaziSonucu();
    sonuc.HataMesaji = Tr("Cihaz bağlı değil.");
    return false;
}

namespace {
TCihazYok g_cihazYok;
TSatisCihazi *g_cihaz = nullptr;
} // namespace

TSatisCihazi &SatisCihazi()
{
    return g_cihaz ? *g_cihaz : g_cihazYok;
}

// Only the pointer is stored: the caller keeps ownership and must keep the device alive while it
// is installed. Null brings back the fallback.
void SatisCihaziniKur(TSatisCihazi *cihaz)
{
    g_cihaz = cihaz;
}

bool TSatisCihazi::HediyeCekiFisiYazdir(const QString &istek)
{
    Q_UNUSED(istek);
    return false;
}
