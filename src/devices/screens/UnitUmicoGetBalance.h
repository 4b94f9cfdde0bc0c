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
    // code " - " text. False without a request when the service is not in use,
    // and when the cashier left the wait ("Vazgeç"): the sale goes on without points.
    static bool UmicoBakiyesiGetir(const QString &strKartNo, double &fltPuan);

    QString strKartNo;
    double fltPuan = 0;

protected:
    DeviceWorker &Worker() override;
    void WorkerBody() override;
};
