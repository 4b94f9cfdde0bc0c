#pragma once

#include "DeviceWaitForm.h"

// "Müşteri bilgileri alınıyor. Lütfen bekleyin...": asks the loyalty service
// for the points of a card while the cashier waits.
class TformUmicoGetBalance : public DeviceWaitForm
{
    Q_OBJECT

public:
    explicit TformUmicoGetBalance(QWidget *parent = nullptr);
    ~TformUmicoGetBalance() override;

    // True with the card's points; a refusal or a failure has been shown as
    // code " - " text. False without a request when the service is not in use.
    static bool UmicoBakiyesiGetir(const QString &strKartNo, double &fltPuan);

    QString strKartNo;
    double fltPuan = 0;

protected:
    DeviceWorker &Worker() override;
    void WorkerBody() override;
};

// Shows the device object's last error (code " - " text) on the UI thread.
void UmicoHatasiniGoster();
