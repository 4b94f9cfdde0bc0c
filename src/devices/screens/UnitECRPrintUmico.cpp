/*
 * Sends a sale or a return to the loyalty service on a worker thread while the cashier sees a wait
 * form. UmicoBelgesiGonder copies the input into the form, runs it and copies the results back;
 * WorkerBody does the service call between the two. The form's fields are the only exchange
 * between both sides, so the caller's variables are never touched by the worker.
 */
#include "UnitECRPrintUmico.h"

#include "DeviceWorker.h"
#include "ECRUtility.h"
#include "SaleDevice.h"
#include "app/Text.h"

TformECRPrintUmico::TformECRPrintUmico(QWidget *parent)
    : DeviceWaitForm(Tr("Belge gönderiliyor. Lütfen bekleyin..."), parent)
{
    setObjectName(QStringLiteral("formECRPrintUmico"));
    resize(632, 209);
    FormCreate();
}

TformECRPrintUmico::~TformECRPrintUmico() = default;

bool TformECRPrintUmico::UmicoBelgesiGonder(int iBelgeTipi, MemTable &satirlar, MemTable &odemeler,
                                            const QString &strKartNo,
                                            const QString &strIadeSiparisExtId, bool boolPuanHarca,
                                            QString &strExtId, QString &strGuid,
                                            double &fltParaIadesi, double &fltBirikenSayi,
                                            QString &strHata)
{
    strHata.clear();
    TECRUtility *u = ECRUtilityOlustur();
    // Read afresh for each document and stored on the device object, where WorkerBody looks at
    // them again.
    u->UmicoAyarlari = UmicoAyarlariniOku();
    if (!u->UmicoAyarlari.Kullanilir())
        return false;
    auto sahip = DeviceWaitForm::Yeni<TformECRPrintUmico>();
    TformECRPrintUmico &form = *sahip;
    // The form's own copies: a worker the cashier left still reads them.
    form.dxMemSatis.CopyFrom(satirlar);
    form.dxMemOdeme.CopyFrom(odemeler);
    form.iBelgeTipi = iBelgeTipi;
    form.strKartNo = strKartNo;
    form.strIadeSiparisExtId = strIadeSiparisExtId;
    form.boolPuanHarca = boolPuanHarca;
    form.exec();
    // The form has told the cashier; the worker still writes the results.
    if (form.BeklemeBirakildi())
        return false;
    // Copied back after a failure too, so the caller must go by the return value. If the wait was
    // left, these variables keep their old values.
    strExtId = form.strExtId;
    strGuid = form.strGuid;
    fltParaIadesi = form.fltParaIadesi;
    fltBirikenSayi = form.fltBirikenSayi;
    if (!form.pbl_boolResult)
        strHata = CihazHataMetni(form.strHataKodu, form.strHataMesaji);
    return form.pbl_boolResult;
}

DeviceWorker &TformECRPrintUmico::Worker()
{
    return DeviceWorkers::IdThreadUmicoSatisYap();
}

void TformECRPrintUmico::WorkerBody()
{
    TECRUtility *u = ECRUtility();
    if (!u || !u->UmicoAyarlari.Kullanilir())
        return;
    // Only the return call fills fltParaIadesi and fltBirikenSayi; for a sale both stay 0.
    if (UmicoIadeBelgesiMi(iBelgeTipi))
        pbl_boolResult =
            u->fnUmicoIadeYap(iBelgeTipi, dxMemSatis, dxMemOdeme, strIadeSiparisExtId, strKartNo,
                              boolPuanHarca, strExtId, fltParaIadesi, fltBirikenSayi, strGuid);
    else
        pbl_boolResult = u->fnUmicoSatisYap(iBelgeTipi, dxMemSatis, dxMemOdeme, strKartNo,
                                            boolPuanHarca, strExtId, strGuid);
    if (!pbl_boolResult) {
        // Kept in the form because the device object is shared and its error fields can change
        // with a later call.
        strHataKodu = u->pbl_strHataKodu;
        strHataMesaji = u->pbl_strHataMesaji;
    }
}
