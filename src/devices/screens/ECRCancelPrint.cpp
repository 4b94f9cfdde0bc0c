#include "ECRCancelPrint.h"

#include "DeviceWorker.h"
#include "ECRUtility.h"
#include "Session.h"
#include "app/Text.h"

TformECRCancelPrint::TformECRCancelPrint(QWidget *parent)
    : DeviceWaitForm(Tr("Mali fiş iptal ediliyor. Lütfen bekleyin..."), parent)
{
    setObjectName(QStringLiteral("formECRCancelPrint"));
    SetKeysIgnored(true);
    FormCreate();
}

TformECRCancelPrint::~TformECRCancelPrint() = default;

bool TformECRCancelPrint::fnMaliFisIptali(bool *birakildi)
{
    if (birakildi)
        *birakildi = false;
    auto sahip = DeviceWaitForm::Yeni<TformECRCancelPrint>();
    TformECRCancelPrint &form = *sahip;
    form.exec();
    if (form.BeklemeBirakildi()) {
        if (birakildi)
            *birakildi = true;
        return false;
    }
    return form.pbl_boolResult;
}

DeviceWorker &TformECRCancelPrint::Worker()
{
    return DeviceWorkers::IdThreadMaliFisIptali();
}

void TformECRCancelPrint::WorkerBody()
{
    const int tip = TECRUtility::Oturum()->CASHREGISTERTYPE;
    TECRUtility *utility = ECRUtility();
    if (tip < 1 || tip > 9 || !utility)
        return;
    MaliFisAcik = false;
    pbl_boolResult = utility->FisiIptalEt();
}
