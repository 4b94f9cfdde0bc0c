/*
 * Carries one document from the sale save to the terminal and brings the reply back.
 * Vuk507SatisiGonder turns the save's request into terminal inputs, and Calistir copies the
 * caller's tables into a form, runs it and copies the results out. In between, the worker touches
 * only the form's own copies, so a cashier who leaves the wait early gives the caller back its
 * tables while the worker may still be busy. Errors go from the ECR utility object to the form's
 * fields and from there to the caller.
 */
#include "UnitECRPrintVuk507.h"

#include "DeviceThreads.h"
#include "DeviceWorker.h"
#include "ECRUtility.h"
#include "MessageHelpers.h"
#include "RoutinesCrypto.h"
#include "RoutinesText.h"
#include "Session.h"
#include "app/Text.h"
#include "db/Dialect.h"

namespace {

QString S(const char *text)
{
    return QString::fromUtf8(text);
}

// Case and outer blanks do not count when two GUIDs are compared: " ab12 " and "AB12" give the
// same key.
QString Anahtar(const QVariant &guid)
{
    return ParantezsizMetin(guid).trimmed().toUpper();
}

// Types 2, 3, 6 and 7 are returns; any other value is handled as a sale.
bool IadeBelgesi(int belgeTipi)
{
    return belgeTipi == 2 || belgeTipi == 3 || belgeTipi == 6 || belgeTipi == 7;
}

// Copies `fields` of each row of `from` into the row of `to` with the same ECRGUID.
void EslesenSatirlaraYaz(MemTable &from, MemTable &to, std::initializer_list<const char *> fields)
{
    const int fKaynak = from.FieldIndex(S("ECRGUID"));
    const int fHedef = to.FieldIndex(S("ECRGUID"));
    // Without the key column on both sides no row can be matched, so nothing is written.
    if (fKaynak < 0 || fHedef < 0)
        return;
    const int konum = to.RecNo();
    for (int r = 0; r < from.RecordCount(); ++r) {
        const QString anahtar = Anahtar(from.ValueAt(r, fKaynak));
        // A row without a key is passed over; otherwise it would match the first target row that
        // has none either.
        if (anahtar.isEmpty())
            continue;
        for (int h = 0; h < to.RecordCount(); ++h) {
            if (Anahtar(to.ValueAt(h, fHedef)) != anahtar)
                continue;
            // ValueAt counts rows from 0 and SetRecNo from 1, so h = 2 is record 3.
            to.SetRecNo(h + 1);
            to.Edit();
            for (const char *f : fields) {
                const int k = from.FieldIndex(S(f));
                // A field missing on either side is skipped and the others are still copied.
                if (k >= 0 && to.HasField(S(f)))
                    to.FieldByName(S(f)).SetValue(from.ValueAt(r, k));
            }
            to.Post();
            // Only the first row with the key is written. If two source rows share a key, both
            // write to that row and the later one wins.
            break;
        }
    }
    if (konum > 0)
        to.SetRecNo(konum);
}

} // namespace

TVukBeklemeBagi::TVukBeklemeBagi(TECRUtility &u, const DeviceWaitForm &form)
    : m_u(u)
{
    // The callback holds the form by reference, so this object must be destroyed before the form
    // is.
    m_u.pbl_BeklemeBirakildi = [&form] { return form.BeklemeBirakildi(); };
}

TVukBeklemeBagi::~TVukBeklemeBagi()
{
    m_u.pbl_BeklemeBirakildi = nullptr;
}

TformECRPrintVuk507::TformECRPrintVuk507(QWidget *parent)
    : TformECRPrintVuk507(Tr("VUK507'a gönderiliyor. Lütfen bekleyin..."), parent)
{
}

TformECRPrintVuk507::TformECRPrintVuk507(const QString &caption, QWidget *parent)
    : DeviceWaitForm(caption, parent)
{
    setObjectName(S("formECRPrintVuk507"));
    dxMemSatis.setObjectName(S("dxMemSatis"));
    dxMemOdeme.setObjectName(S("dxMemOdeme"));
    dxMemMusteriBilgileri.setObjectName(S("dxMemMusteriBilgileri"));
    resize(632, 209);
    FormCreate();
}

TformECRPrintVuk507::~TformECRPrintVuk507() = default;

bool TformECRPrintVuk507::fnMaliFisYazdir(const TVukBelgeGirdisi &girdi, MemTable &musteri,
                                          MemTable &satirlar, MemTable &odemeler,
                                          TVukBelgeSonucu &sonuc, QString &hataKodu,
                                          QString &hataMesaji, bool *hataGosterildi)
{
    auto sahip = DeviceWaitForm::Yeni<TformECRPrintVuk507>();
    return Calistir(*sahip, girdi, musteri, satirlar, odemeler, sonuc, hataKodu, hataMesaji,
                    hataGosterildi);
}

void TformECRPrintVuk507::HatayiGoster()
{
    // Once the cashier has left the wait he has been told; a late error stays in the log.
    if (BeklemeBirakildi())
        return;
    // With neither code nor message there is nothing to show, and the flag stays false so the
    // caller knows that no notice appeared.
    if (pbl_strHataKodu.trimmed().isEmpty() && pbl_strHataMesaji.trimmed().isEmpty())
        return;
    const QString metin = CihazHataMetni(pbl_strHataKodu, pbl_strHataMesaji);
    // This runs on the worker, while widgets may be used only on the UI thread. The text is
    // captured by value, so the notice does not depend on the form's fields.
    UiThreadindeCalistir([metin] { ShowNoticeMessage(metin); });
    pbl_boolHataGosterildi = true;
}

bool TformECRPrintVuk507::Calistir(TformECRPrintVuk507 &form, const TVukBelgeGirdisi &girdi,
                                   MemTable &musteri, MemTable &satirlar, MemTable &odemeler,
                                   TVukBelgeSonucu &sonuc, QString &hataKodu, QString &hataMesaji,
                                   bool *hataGosterildi)
{
    sonuc = TVukBelgeSonucu();
    if (hataGosterildi)
        *hataGosterildi = false;
    hataKodu.clear();
    hataMesaji.clear();
    // Called before the form runs, because the worker only fetches the utility with ECRUtility()
    // and gives up at once when that is null.
    ECRUtilityOlustur();
    // The record ids are what the lines' discounts and surcharges point at.
    const int satir = satirlar.RecNo();
    // The walk moves the caller's current row, so the controls are held still and the old record
    // is set again before they are released.
    satirlar.DisableControls();
    for (satirlar.First(); !satirlar.Eof(); satirlar.Next()) {
        satirlar.Edit();
        satirlar.FieldByName(S("iTmpRecId")).SetValue(satirlar.RecId());
        satirlar.Post();
    }
    if (satir > 0)
        satirlar.SetRecNo(satir);
    satirlar.EnableControls();
    // The terminal names each payment of its reply by this reference: a row
    // without one gets its own, which the saved payment keeps.
    if (odemeler.HasField(S("CONTROLGUID"))) {
        const int odeme = odemeler.RecNo();
        for (odemeler.First(); !odemeler.Eof(); odemeler.Next()) {
            if (!odemeler.FieldByName(S("CONTROLGUID")).AsString().trimmed().isEmpty())
                continue;
            odemeler.Edit();
            odemeler.FieldByName(S("CONTROLGUID")).SetValue(Dialect::GuidText(GuidOlustur()));
            odemeler.Post();
        }
        if (odeme > 0)
            odemeler.SetRecNo(odeme);
    }

    // The copies are taken after the ids and references were written, so the form's rows carry
    // them as well; copied earlier, they would go out with the old values.
    form.pbl_Girdi = girdi;
    form.dxMemSatis.CopyFrom(satirlar);
    form.dxMemOdeme.CopyFrom(odemeler);
    form.dxMemMusteriBilgileri.CopyFrom(musteri);
    // A sale is written down as an attempt; a return is not.
    form.SetBirakmaMetni(IadeBelgesi(girdi.FBelgeTipi) ? BeklemeBirakildiMetni()
                                                       : BelgeAcikKaldiMetni());
    form.exec();
    // Left: the worker still writes the form's tables and results.
    if (form.BeklemeBirakildi()) {
        // The flag is set as though an error had been shown, since the cashier was told on
        // leaving. The result stays empty and no terminal details are copied into the caller's
        // rows.
        hataMesaji =
            IadeBelgesi(girdi.FBelgeTipi) ? BeklemeBirakildiMetni() : BelgeAcikKaldiMetni();
        if (hataGosterildi)
            *hataGosterildi = true;
        return false;
    }

    sonuc = form.pbl_Sonuc;
    hataKodu = form.pbl_strHataKodu;
    hataMesaji = form.pbl_strHataMesaji;
    if (hataGosterildi)
        *hataGosterildi = form.pbl_boolHataGosterildi;
    // Done whatever the result is, so details the terminal gave before a failure still reach the
    // caller's rows. It has to come after the check above, when the worker no longer writes these
    // tables.
    EslesenSatirlaraYaz(form.dxMemOdeme, odemeler,
                        {"POSACQID", "POSAUTHCODE", "POSBATCHNUM", "POSCARDTYPE", "POSINSTCNT",
                         "POSTERMINALID", "POSISSUERID", "OWING", "BNACCOUNTNO", "SERIALNO"});
    EslesenSatirlaraYaz(form.dxMemSatis, satirlar, {"SALEITEMID"});
    return form.pbl_boolResult;
}

DeviceWorker &TformECRPrintVuk507::Worker()
{
    return DeviceWorkers::IdThreadVuk507Yazdir();
}

void TformECRPrintVuk507::WorkerBody()
{
    IdThreadVuk507YazdirRun();
}

void TformECRPrintVuk507::IdThreadVuk507YazdirRun()
{
    TECRUtility *u = ECRUtility();
    // Without the utility or outside the VUK 507 mode nothing is sent, and the result and error
    // fields stay as they were.
    if (!u || !TECRUtility::Oturum()->Vuk507Modu)
        return;
    // Lives to the end of the routine, so the terminal code can ask about the wait during the
    // whole request and the callback is also cleared when an exception passes through.
    const TVukBeklemeBagi bag(*u, *this);
    const bool tamam = IadeBelgesi(pbl_Girdi.FBelgeTipi)
                           ? u->fnVuk507IadeYap(pbl_Girdi, dxMemMusteriBilgileri, dxMemSatis,
                                                dxMemOdeme, pbl_Sonuc)
                           : u->fnVuk507SatisYap(pbl_Girdi, dxMemMusteriBilgileri, dxMemSatis,
                                                 dxMemOdeme, pbl_Sonuc);
    pbl_boolResult = tamam;
    if (!tamam) {
        // The error must be in the form's fields before HatayiGoster, which reads it from there,
        // as Calistir does later.
        pbl_strHataKodu = u->pbl_strHataKodu;
        pbl_strHataMesaji = u->pbl_strHataMesaji;
        HatayiGoster();
    }
}

bool Vuk507SatisiGonder(const TSatisCihaziIstegi &istek, TSatisCihaziSonucu &sonuc)
{
    sonuc = TSatisCihaziSonucu();
    // Lines and payments are required. The customer is optional, and an empty table takes its
    // place.
    if (!istek.Satirlar || !istek.Odemeler)
        return false;
    const TVukBelgeGirdisi girdi = VukGirdisiHazirla(istek);
    MemTable bos;
    MemTable &musteri = istek.Musteri ? *istek.Musteri : bos;
    TVukBelgeSonucu vuk;
    const bool tamam = TformECRPrintVuk507::fnMaliFisYazdir(
        girdi, musteri, *istek.Satirlar, *istek.Odemeler, vuk, sonuc.HataKodu, sonuc.HataMesaji,
        &sonuc.HataGosterildi);
    // Handed on before the result is checked, so a failed request reports it too. It is empty when
    // the cashier left the wait.
    sonuc.YeniBelgeGuid = vuk.strYeniSiparisNo;
    if (!tamam)
        return false;
    sonuc.iEcrZNo = 1;
    // Text that is not a number gives 0: " 42 " becomes 42 and "A42" becomes 0.
    sonuc.iEcrFisNo = vuk.strSaleId.trimmed().toInt();
    sonuc.strEcrFisUid = vuk.strSaleUID;
    sonuc.strExtID = vuk.strSaleNumber;
    sonuc.strEcrInvoiceNo = vuk.strInvoiceNo;
    sonuc.boolVuk507EFatura = vuk.boolEFatura;
    sonuc.boolVuk507EArsiv = vuk.boolEArsiv;
    return true;
}

// Used by both terminal kinds. The quick-return values come from a shared place and not from the
// request, so they must be set there before the save starts; they are copied for sales as well.
TVukBelgeGirdisi VukGirdisiHazirla(const TSatisCihaziIstegi &istek)
{
    TVukBelgeGirdisi girdi;
    girdi.FBelgeTipi = istek.BelgeTipi;
    girdi.fltBelgeBrutTutar = istek.BrutToplam;
    girdi.fltBelgeNetTutar = istek.NetToplam;
    girdi.fltMasrafHaricBelgeNetTutari = istek.MasrafsizNetToplam;
    girdi.strSiparisNo = istek.BelgeGuid;
    girdi.boolKrediKartiMenusu = istek.KismiKartOdemesi;
    girdi.strBelgeBarkodu = istek.FisBarkodu;
    const TVukHizliIadeDegerleri &iade = VukHizliIadeDegerleri();
    girdi.strIadeEdilenSatisNo = iade.strIadeEdilenSatisNo;
    girdi.strIadeEdilenKartOdemeId = iade.strKartOdemeId;
    girdi.strIadeEdilenNakitOdemeId = iade.strNakitOdemeId;
    return girdi;
}

void Vuk507FisiYenidenYazdir(const QString &strSaleNumber)
{
    // Any answer but yes ends here, before the utility is created.
    if (AskConfirmation(Tr("Belge VUK507  cihazından da yazdırılacaktır.")) != mrYes)
        return;
    TECRUtility *u = ECRUtilityOlustur();
    EkranDonmadanCalistir([u, strSaleNumber] { u->fnVuk507_PrintOut(strSaleNumber); },
                          Tr("Lütfen bekleyin..."));
}
