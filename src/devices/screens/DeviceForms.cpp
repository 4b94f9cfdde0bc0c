/*
 * Fills the port objects through which other code reaches the device screens, the blank slip and
 * the receipt reprints, after registering the devices and the end-of-day printer.
 */
#include "DeviceForms.h"

#include "BlankSlip.h"
#include "DevicePorts.h"
#include "EndDayPrint.h"
#include "DeviceRegistration.h"
#include "ECRUtility.h"
#include "PrintingPorts.h"
#include "UnitECRPrintUmico.h"
#include "UnitECRPrintVuk507.h"
#include "UnitUmicoGetBalance.h"
#include "peripherals/CashDrawer.h"

void CihazEkranlariniKaydet()
{
    static bool kaydedildi = false;
    if (kaydedildi)
        return;
    // Set before the work, so a call made during the registration returns at once.
    kaydedildi = true;
    CihazlariKaydet();
    GunSonuYazicisiniKur();
    TCihazPortlari &p = CihazPortlari();
    p.BosFisYazdir.Fill([] { BosFisYazdir(); });
    p.UmicoBakiyesiGetir.Fill(&TformUmicoGetBalance::UmicoBakiyesiGetir);
    p.UmicoBelgesiGonder.Fill(&TformECRPrintUmico::UmicoBelgesiGonder);
    // The copies of a past receipt that the reprint screen asks for.
    TCihazKopyaPortlari &k = CihazKopyaPortlari();
    // Wrapped in a lambda so that ECRUtilityOlustur() runs at each reprint, not at registration.
    k.MaliFisiYenidenYazdir.Fill([](const QString &strZNo, const QString &strFisNo) {
        ECRUtilityOlustur()->fnMaliYazarkasaFisiYenidenYazdir(strZNo, strFisNo);
    });
    k.Vuk507FisiYenidenYazdir.Fill(&Vuk507FisiYenidenYazdir);
}
