#pragma once

#include "DeviceWaitForm.h"

// "Mali fiş iptal ediliyor. Lütfen bekleyin...": cancels the receipt open on
// the fiscal device (code 4) while the cashier waits.
class TformECRCancelPrint : public DeviceWaitForm
{
    Q_OBJECT

public:
    explicit TformECRCancelPrint(QWidget *parent = nullptr);
    ~TformECRCancelPrint() override;

    // True when the device cancelled the receipt; shows nothing itself, but
    // when the cashier left the wait (`birakildi`), which the form told him.
    static bool fnMaliFisIptali(bool *birakildi = nullptr);

protected:
    DeviceWorker &Worker() override;
    void WorkerBody() override;
};
