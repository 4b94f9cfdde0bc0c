#pragma once

#include "DeviceAttempts.h"
#include "DeviceWaitForm.h"
#include "memdata/MemTable.h"

// "Belge Token'e gönderiliyor. Lütfen bekleyin...": registers a sale or money
// back on the cash box while the cashier waits.
class TformECRPrintCashBox : public DeviceWaitForm
{
    Q_OBJECT

public:
    explicit TformECRPrintCashBox(QWidget *parent = nullptr);
    ~TformECRPrintCashBox() override;

    // True when the cash box took the document; the results are then set. On
    // false the facade's error fields tell why (empty with a blank IPNO).
    static bool fnCashBoxCihazinaSatisGonder(int belgeTipi, const MemTable &satirlar,
                                             const MemTable &odemeler, const MemTable &musteri,
                                             const QString &strParentEcrUid, QString &strEcrUid,
                                             int &iEcrFicheNo, int &iEcrZNo, int &iEcrShiftDocNo);
    // The document cancel: the same as the sale entry; nothing in the till calls it.
    static bool fnCashBoxCihazinaBelgeIptaliGonder(int belgeTipi, const MemTable &satirlar,
                                                   const MemTable &odemeler,
                                                   const MemTable &musteri,
                                                   const QString &strParentEcrUid,
                                                   QString &strEcrUid, int &iEcrFicheNo,
                                                   int &iEcrZNo, int &iEcrShiftDocNo);

    // The same document written down as an attempt of the sale `belgeGuid`
    // before it goes out; an open attempt of the sale is settled first. `karar`
    // is the cashier's word on an attempt the cash box cannot be asked about.
    // `birakildi` is set when the cashier left the wait ("Vazgeç"): he has been
    // told that the document stays open, and the attempt record stays open.
    static TDenemeSonucBilgisi
    fnCashBoxBelgesiniKaydet(int belgeTipi, const MemTable &satirlar, const MemTable &odemeler,
                             const MemTable &musteri, const QString &strParentEcrUid,
                             const QString &belgeGuid, TKasiyerKarari karar, QString &strEcrUid,
                             int &iEcrFicheNo, int &iEcrZNo, int &iEcrShiftDocNo,
                             bool *birakildi = nullptr);

    MemTable dxMemSatis;
    MemTable dxMemOdeme;
    MemTable dxMemMusteriBilgileri;
    int pbl_FBelgeTipi = 0;
    QString pbl_strParentEcrUid;
    QString pbl_strEcrUid;
    int pbl_iEcrFicheNo = 0;
    int pbl_iEcrZNo = 0;
    int pbl_iEcrShiftDocNo = 0;

private:
    bool m_kayitli = false; // through the attempt record
    QString m_belgeGuid;
    TKasiyerKarari m_karar = TKasiyerKarari::Yok;
    TDenemeSonucBilgisi m_deneme;

protected:
    DeviceWorker &Worker() override;
    void WorkerBody() override;
};
