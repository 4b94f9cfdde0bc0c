#pragma once

#include "DeviceWaitForm.h"

// "Token cihazına bağlanılıyor. Lütfen bekleyin...": connects the cash box
// (identity, login, shift) while the cashier waits.
class TformECRConnectCashBOX : public DeviceWaitForm
{
    Q_OBJECT

public:
    explicit TformECRConnectCashBOX(QWidget *parent = nullptr);
    ~TformECRConnectCashBOX() override;

    // True when the connection succeeded; a failure has been shown as
    // code " - " message. With a blank IPNO nothing is sent.
    static bool fnCashBoxCihazinaBaglan();
    // The cash box's last online time in local time and the system's date and
    // time format; empty while the cash box has not told it.
    static QString SonCevrimiciZamani();

protected:
    DeviceWorker &Worker() override;
    void WorkerBody() override;
};
