/*
 * Reprints a past document on the fiscal device, on the terminal and as slips, in that order. No
 * step reads the outcome of the one before it, so what happens on a device does not decide whether
 * the slips are printed.
 */
#include "LastDocumentPrint.h"

#include "EInvoiceUsers.h"
#include "MessageHelpers.h"
#include "PrintingPorts.h"
#include "ReceiptPrint.h"
#include "Session.h"
#include "SlipForms.h"
#include "app/Text.h"

QString FisKopyasiNotu()
{
    return Tr("Fiş Kopyasıdır. Mali Kayıt Dışıdır.");
}

bool MaliKopyaSunulurMu(int cashRegisterType, int belgeTipi,
                        const std::function<bool()> &eFaturaMusterisi)
{
    switch (cashRegisterType) {
    case 1:
    case 3:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
        if (belgeTipi == 0 || belgeTipi == 1)
            return true;
        // The customer lookup runs last, only for types 4 and 5; an empty function counts as not
        // registered.
        return (belgeTipi == 4 || belgeTipi == 5) && eFaturaMusterisi && eFaturaMusterisi();
    case 2:
        return belgeTipi == 0;
    default:
        return false;
    }
}

void BelgeKopyasiniYazdir(const TBulunanBelge &belge, TEkranTipi ekranTipi, const QString &aciklama)
{
    const SessionValues &s = Session();
    // The order of the conditions matters: outside fiscal-server mode, or for a kind and type
    // without a copy, the cashier is not asked.
    if (s.MaliSunucuModu &&
        MaliKopyaSunulurMu(s.CASHREGISTERTYPE, belge.TYPE_,
                           [&belge] { return EFaturaKullanicisiMi(belge.CUSTREF); }) &&
        AskConfirmation(Tr("Belge EFT POS cihazından da yazdırılacaktır.")) == mrYes)
        CihazKopyaPortlari().MaliFisiYenidenYazdir(belge.ECRZNO, belge.ECRFICHENO);
    // The terminal's copy asks the cashier itself.
    if (s.Vuk507Modu || s.Vuk509Modu)
        CihazKopyaPortlari().Vuk507FisiYenidenYazdir(belge.EXTID);

    TFisYazdirmaBilgisi bilgi;
    bilgi.iFisReferansi = belge.LOGICALREF;
    bilgi.boolVarsayilanDizaynKontrolu = false;
    bilgi.strAciklama = aciklama;
    bilgi.strSonFisYazdirAciklamasi = FisKopyasiNotu();
    if (ekranTipi == etNormalSatis)
        ArkaPlandaFisYazdir(bilgi);
    else if (ekranTipi == etTaksitliSatis)
        FisDizayniYazdir(bilgi);
    MasrafFisiYazdir(belge.LOGICALREF);
}
