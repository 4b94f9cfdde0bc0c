#include "CardSlipForms.h"
#include "printing/PrintRequests.h"

void KartSlipiBaskisiniHazirla(TKartSlipiBaskisi &baski)
{
    RaporSatirlariniHazirla(baski.BaslikSatirlari);
    baski.AltBilgi = RaporSatiriniHazirla(baski.AltBilgi);
}

void GunSonuBaskisiniHazirla(TGunSonuBaskisi &baski)
{
    RaporSatirlariniHazirla(baski.BaslikSatirlari);
    baski.AltBilgi = RaporSatiriniHazirla(baski.AltBilgi);
}

void KartSlipiYaziciKur(TKartSlipiYazdirmaServisi yazici)
{
    TKartSlipiYazdirmaServisi &servis = KartSlipiYazdirmaServisi();
    servis = TKartSlipiYazdirmaServisi{};
    if (auto yaz = yazici.SlipYazdir)
        servis.SlipYazdir = [yaz](const TKartSlipiBaskisi &b) {
            TKartSlipiBaskisi baski = b;
            KartSlipiBaskisiniHazirla(baski);
            yaz(baski);
        };
    if (auto yaz = yazici.GunSonuYazdir)
        servis.GunSonuYazdir = [yaz](const TGunSonuBaskisi &b) {
            TGunSonuBaskisi baski = b;
            GunSonuBaskisiniHazirla(baski);
            yaz(baski);
        };
}
