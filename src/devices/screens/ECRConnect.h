#pragma once

#include <atomic>

#include "DeviceWaitForm.h"

// Set by the connect worker after the first successful connection of a fiscal
// device of type 7 in this run; the login then skips a second connect.
inline std::atomic<bool> boolMaliYaziciBaglandi{false};

// "Mali yazarkasaya bağlanılıyor. Lütfen bekleyin...": connects the fiscal
// device (code 1) through the fiscal server while the cashier waits.
class TformECRConnect : public DeviceWaitForm
{
    Q_OBJECT

public:
    explicit TformECRConnect(QWidget *parent = nullptr);
    ~TformECRConnect() override;

    // True when the device answered the connect with operation state "0";
    // a failure has been shown as code " - " message.
    static bool fnMaliYazarkasayaBaglan();

protected:
    DeviceWorker &Worker() override;
    void WorkerBody() override;
};

// The form of the connect under way, or null.
TformECRConnect *formECRConnect();
