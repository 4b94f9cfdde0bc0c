/*
 * Installs two functions that do their work when called, not here: one prints the bank end of day
 * from a prepared copy, the other reads the cash-box identity as it is at that moment.
 */
#include "EndDayPrint.h"

#include "CardSlipForms.h"
#include "fiscal/ECRUtility.h"
#include "printing/ZReports.h"

void GunSonuYazicisiniKur()
{
    // Only the end-of-day entry: the card slips keep their own printer.
    KartSlipiYazdirmaServisi().GunSonuYazdir = [](const TGunSonuBaskisi &b) {
        TGunSonuBaskisi baski = b;
        GunSonuBaskisiniHazirla(baski);
        KrediKartiGunSonuBas(KrediKartiGunSonuRaporu(baski.KSCODE, baski.CASHIERCODE,
                                                     baski.BRANCHCODE, baski.DATE_, baski.Metin,
                                                     baski.BaslikSatirlari, baski.AltBilgi));
    };
    KasaKimligiOkuyucu() = [] {
        KasaKimligi k;
        // Without a device utility the identity keeps its default values.
        if (const TECRUtility *u = ECRUtility()) {
            const TCashBoxKimlikBilgileri &c = u->CashBoxKimlikBilgileri;
            // The values are assigned by position, so their order must follow the fields of
            // KasaKimligi.
            k = {c.cashbox_tax_number,     c.company_tax_number,
                 c.company_name,           c.object_tax_number,
                 c.object_address,         c.object_name,
                 c.cashbox_factory_number, c.cashregister_factory_number,
                 c.cashregister_model,     c.qr_code_url,
                 c.firmware_version};
        }
        return k;
    };
}
