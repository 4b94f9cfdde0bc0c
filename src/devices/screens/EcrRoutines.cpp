#include "EcrRoutines.h"

#include "DeviceAttempts.h"
#include "ECRCancelPrint.h"
#include "ECRPrint.h"
#include "ECRPrintCashBox.h"
#include "ECRUtility.h"
#include "Session.h"
#include "app/Text.h"
#include "UnitECRPrintVuk507.h"
#include "UnitECRPrintVuk509.h"

namespace {

bool Sonuclandir(bool tamam, TSatisCihaziSonucu &sonuc)
{
    if (!tamam) {
        sonuc.iEcrZNo = sonuc.iEcrFisNo = sonuc.iEcrEjNo = 0;
        sonuc.strEcrFisUid.clear();
        sonuc.strKasaSicilNo.clear();
    }
    return tamam;
}

} // namespace

bool EcrFisYazdir(const TSatisCihaziIstegi &istek, TSatisCihaziSonucu &sonuc)
{
    ECRUtilityOlustur();
    bool tamam = false;
    // Where the device cannot tell what became of an earlier payments
    // request, the cashier looks at the device and says.
    KasiyerKarariyla([&](TKasiyerKarari karar) {
        TDenemeSonucBilgisi r;
        tamam = TformECRPrint::fnMaliFisYazdir(istek, sonuc, karar, &r);
        return r;
    });
    return Sonuclandir(tamam, sonuc);
}

bool EcrFisSatipIptalEt(const TSatisCihaziIstegi &istek, TSatisCihaziSonucu &sonuc)
{
    ECRUtilityOlustur();
    return Sonuclandir(TformECRPrint::fnMaliFisSatipIptalEt(istek, sonuc), sonuc);
}

bool EcrFisIptalEt(bool *birakildi)
{
    ECRUtilityOlustur();
    return TformECRCancelPrint::fnMaliFisIptali(birakildi);
}

bool CashBoxFisGonder(const TSatisCihaziIstegi &istek, TSatisCihaziSonucu &sonuc)
{
    TECRUtility *u = ECRUtilityOlustur();
    sonuc = TSatisCihaziSonucu();
    MemTable bos;
    const MemTable &musteri = istek.Musteri ? *istek.Musteri : bos;
    if (!istek.Satirlar || !istek.Odemeler)
        return false;
    int belgeNo = 0, zNo = 0, vardiyaBelgeNo = 0;
    QString uid;
    bool birakildi = false;
    // Where the cash box cannot be asked about an earlier try, the cashier checks it.
    const TDenemeSonucBilgisi r = KasiyerKarariyla([&](TKasiyerKarari karar) {
        return TformECRPrintCashBox::fnCashBoxBelgesiniKaydet(
            istek.BelgeTipi, *istek.Satirlar, *istek.Odemeler, musteri, istek.UstBelgeId,
            istek.BelgeGuid, karar, uid, belgeNo, zNo, vardiyaBelgeNo, &birakildi);
    });
    if (birakildi) {
        // The form has told the cashier; the facade's fields are still the worker's.
        sonuc.HataMesaji = r.Hata;
        sonuc.HataGosterildi = true;
        return false;
    }
    if (r.Sonuc != TGonderimSonucu::Tamam) {
        if (r.Hata.trimmed().isEmpty()) {
            sonuc.HataKodu = u->pbl_strHataKodu;
            sonuc.HataMesaji = u->pbl_strHataMesaji;
        } else {
            sonuc.HataMesaji = r.Hata;
        }
        return false;
    }
    sonuc.strEcrFisUid = uid;
    sonuc.iEcrFisNo = belgeNo;
    sonuc.iEcrZNo = zNo;
    sonuc.strKasaSicilNo = Session().CashBox.TERMINALID;
    return true;
}

QString AradakiMetniAl(const QString &metin, const QString &baslangic, const QString &bitis)
{
    if (baslangic.isEmpty() || bitis.isEmpty())
        return {};
    const qsizetype bas = metin.indexOf(baslangic);
    if (bas < 0)
        return {};
    const qsizetype from = bas + baslangic.size();
    const qsizetype son = metin.indexOf(bitis, from);
    if (son < 0)
        return {};
    return metin.mid(from, son - from);
}

bool TKasaCihazlari::SatisiGonder(TSatisCihaziTuru tur, const TSatisCihaziIstegi &istek,
                                  TSatisCihaziSonucu &sonuc)
{
    if (tur == TSatisCihaziTuru::MaliYazici)
        return EcrFisYazdir(istek, sonuc);
    if (tur == TSatisCihaziTuru::CashBox)
        return CashBoxFisGonder(istek, sonuc);
    if (tur == TSatisCihaziTuru::Vuk507)
        return Vuk507SatisiGonder(istek, sonuc);
    if (tur == TSatisCihaziTuru::Vuk509)
        return Vuk509SatisiGonder(istek, sonuc);
    return TCihazYok::SatisiGonder(tur, istek, sonuc);
}

bool TKasaCihazlari::MaliFisiIptalEt(const TSatisCihaziIstegi &istek, TSatisCihaziSonucu &sonuc)
{
    sonuc = TSatisCihaziSonucu();
    if (Session().CASHREGISTERTYPE == 8)
        return EcrFisSatipIptalEt(istek, sonuc);
    bool birakildi = false;
    if (EcrFisIptalEt(&birakildi))
        return true;
    sonuc.HataMesaji = Tr("Mali yazarkasadan fiş iptal edilemedi.");
    // The form told the cashier that the cancel was left to the device.
    sonuc.HataGosterildi = birakildi;
    return false;
}

bool TKasaCihazlari::HediyeCekiFisiYazdir(const QString &istek)
{
    TECRUtility *u = ECRUtility();
    return u && u->FisYazdir(istek);
}
