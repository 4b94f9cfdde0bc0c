#pragma once

#include <QString>

#include "DeviceAttempts.h"
#include "bank/BankTerminalResult.h"
#include "DeviceWaitForm.h"
#include "memdata/MemTable.h"

class QLabel;

// "Ödeme alınıyor. Lütfen bekleyin...": a card payment or refund on the bank
// terminal while the cashier waits; the lower line shows what the terminal
// reports. Document types 0, 1, 4 and 5 pay, the others refund.
class TformPOSDevicePrint : public DeviceWaitForm
{
    Q_OBJECT

public:
    explicit TformPOSDevicePrint(QWidget *parent = nullptr);
    ~TformPOSDevicePrint() override;

    // Shows the form modally until the terminal has answered; true when it
    // approved. A failure has been shown as code " - " message. `strBelgeGuid`
    // is the sale's control GUID: an earlier operation of the same sale whose
    // answer was lost is settled with the terminal first; where the terminal
    // cannot be asked the cashier decides.
    static bool BankaPOSIslemi(double fltTutar, quint8 FBelgeTipi, int iTaksitSayisi,
                               TBankaPOSSonucu &sonuc, const QString &strBelgeGuid = QString());

    double pbl_fltTutar = 0;
    quint8 pbl_FBelgeTipi = 0;
    int pbl_iTaksitSayisi = 0;
    TBankaPOSSonucu pbl_Sonuc;
    QLabel *lblCaptionAlt = nullptr;
    MemTable dxMemOdeme;

    void IdThreadBankaPOSOdemeAlRun();
    void FormShow() override;

private:
    QString m_belgeGuid;
    TKasiyerKarari m_karar = TKasiyerKarari::Yok;

protected:
    DeviceWorker &Worker() override;
    void WorkerBody() override;
};
