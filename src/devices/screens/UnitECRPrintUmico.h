#pragma once

#include "DeviceWaitForm.h"
#include "memdata/MemTable.h"

// "Belge gönderiliyor. Lütfen bekleyin...": reports a sale (checkout and
// payment) or a return (refund and acceptance) to the loyalty service.
class TformECRPrintUmico : public DeviceWaitForm
{
    Q_OBJECT

public:
    explicit TformECRPrintUmico(QWidget *parent = nullptr);
    ~TformECRPrintUmico() override;

    // Reports the document while the cashier waits. False with `strHata`
    // (CihazHataMetni) when the service refused or failed; false with an
    // empty `strHata` when the loyalty service is not in use or the cashier
    // left the wait (the form has told him).
    static bool UmicoBelgesiGonder(int iBelgeTipi, MemTable &satirlar, MemTable &odemeler,
                                   const QString &strKartNo, const QString &strIadeSiparisExtId,
                                   bool boolPuanHarca, QString &strExtId, QString &strGuid,
                                   double &fltParaIadesi, double &fltBirikenSayi, QString &strHata);

    // Inputs (copies of the caller's tables)
    MemTable dxMemSatis;
    MemTable dxMemOdeme;
    int iBelgeTipi = 0; // TYPE_ of BV_STFICHE
    QString strKartNo;
    QString strIadeSiparisExtId; // returns: the refunded order at the service
    bool boolPuanHarca = false;
    // Outputs
    QString strExtId;
    QString strGuid;
    double fltParaIadesi = 0;
    double fltBirikenSayi = 0;
    // The device object's error after a failure (the worker shows nothing).
    QString strHataKodu;
    QString strHataMesaji;

protected:
    DeviceWorker &Worker() override;
    void WorkerBody() override;
};
