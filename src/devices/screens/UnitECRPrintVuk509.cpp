/*
 * Sends a document to the VUK 509 terminal by reusing the whole run of the VUK 507 form: copying
 * the tables in, waiting, and copying the results out. What differs is the worker, the calls made
 * on the ECR utility and the way the document type picks between them. A failure, returned or
 * thrown, ends up in the same form fields, from which the shared code hands it to the caller.
 */
#include "UnitECRPrintVuk509.h"

#include "DeviceWorker.h"
#include "ECRUtility.h"
#include "MessageHelpers.h"
#include "Session.h"
#include "vuk/VukLink.h"
#include "app/Text.h"

TformECRPrintVuk509::TformECRPrintVuk509(QWidget *parent)
    : TformECRPrintVuk507(Tr("VUK509'a gönderiliyor. Lütfen bekleyin..."), parent)
{
    setObjectName(QStringLiteral("formECRPrintVuk509"));
}

TformECRPrintVuk509::~TformECRPrintVuk509() = default;

bool TformECRPrintVuk509::fnMaliFisYazdir(const TVukBelgeGirdisi &girdi, MemTable &musteri,
                                          MemTable &satirlar, MemTable &odemeler,
                                          TVukBelgeSonucu &sonuc, QString &hataKodu,
                                          QString &hataMesaji, bool *hataGosterildi)
{
    // Calistir knows the form only as its base class; the virtual Worker and WorkerBody lead the
    // run to the routine below.
    auto sahip = DeviceWaitForm::Yeni<TformECRPrintVuk509>();
    return Calistir(*sahip, girdi, musteri, satirlar, odemeler, sonuc, hataKodu, hataMesaji,
                    hataGosterildi);
}

DeviceWorker &TformECRPrintVuk509::Worker()
{
    return DeviceWorkers::IdThreadVuk509Yazdir();
}

void TformECRPrintVuk509::WorkerBody()
{
    IdThreadVuk509YazdirRun();
}

void TformECRPrintVuk509::IdThreadVuk509YazdirRun()
{
    TECRUtility *u = ECRUtility();
    if (!u || !TECRUtility::Oturum()->Vuk509Modu)
        return;
    const int tip = pbl_Girdi.FBelgeTipi;
    // Starts as true because a type outside 0 to 3 is not sent at all and counts as done: type 6
    // passes both branches and leaves the result empty.
    bool tamam = true;
    const TVukBeklemeBagi bag(*u, *this);
    try {
        if (tip == 2 || tip == 3)
            tamam = u->fnVuk509IadeYap(pbl_Girdi, dxMemMusteriBilgileri, dxMemSatis, dxMemOdeme,
                                       pbl_Sonuc);
        else if (tip == 0 || tip == 1)
            tamam = u->fnVuk509SatisYap(pbl_Girdi, dxMemMusteriBilgileri, dxMemSatis, dxMemOdeme,
                                        pbl_Sonuc);
    } catch (const TVukHatasi &e) {
        // The check for an earlier result could not be made: nothing was sent.
        tamam = false;
        // The exception is put where a returned failure leaves its error, so the code below treats
        // both alike and nothing is thrown out of the worker.
        u->pbl_strHataKodu = QStringLiteral("-1003");
        u->pbl_strHataMesaji = e.Metin();
    }
    pbl_boolResult = tamam;
    if (!tamam) {
        pbl_strHataKodu = u->pbl_strHataKodu;
        pbl_strHataMesaji = u->pbl_strHataMesaji;
        HatayiGoster();
    }
}

bool Vuk509SatisiGonder(const TSatisCihaziIstegi &istek, TSatisCihaziSonucu &sonuc)
{
    sonuc = TSatisCihaziSonucu();
    // Lines and payments must be there; a missing customer is replaced by an empty table.
    if (!istek.Satirlar || !istek.Odemeler)
        return false;
    const TVukBelgeGirdisi girdi = VukGirdisiHazirla(istek);
    MemTable bos;
    MemTable &musteri = istek.Musteri ? *istek.Musteri : bos;
    TVukBelgeSonucu vuk;
    if (!TformECRPrintVuk509::fnMaliFisYazdir(girdi, musteri, *istek.Satirlar, *istek.Odemeler, vuk,
                                              sonuc.HataKodu, sonuc.HataMesaji,
                                              &sonuc.HataGosterildi))
        return false;
    sonuc.iEcrZNo = 1;
    // Always 0 on this path, where the VUK 507 path reads a number from strSaleId. The saved
    // document is tied to the terminal by the two texts that follow.
    sonuc.iEcrFisNo = 0;
    sonuc.strEcrFisUid = vuk.strSaleUID;
    sonuc.strExtID = vuk.strSaleNumber;
    return true;
}
