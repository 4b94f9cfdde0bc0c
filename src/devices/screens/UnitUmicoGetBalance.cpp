#include "UnitUmicoGetBalance.h"

#include "DeviceThreads.h"
#include "DeviceWorker.h"
#include "ECRUtility.h"
#include "MessageHelpers.h"
#include "app/Text.h"

void UmicoHatasiniGoster()
{
    TECRUtility *u = ECRUtility();
    if (!u)
        return;
    const QString text = u->pbl_strHataKodu + QStringLiteral(" - ") + u->pbl_strHataMesaji;
    UiThreadindeCalistir([&text] { ShowNoticeMessage(text); });
}

TformUmicoGetBalance::TformUmicoGetBalance(QWidget *parent)
    : DeviceWaitForm(Tr("Müşteri bilgileri alınıyor. Lütfen bekleyin..."), parent)
{
    setObjectName(QStringLiteral("formUmicoGetBalance"));
    resize(632, 209);
    FormCreate();
}

TformUmicoGetBalance::~TformUmicoGetBalance() = default;

bool TformUmicoGetBalance::UmicoBakiyesiGetir(const QString &strKartNo, double &fltPuan)
{
    TECRUtility *u = ECRUtilityOlustur();
    u->UmicoAyarlari = UmicoAyarlariniOku();
    fltPuan = 0;
    if (!u->UmicoAyarlari.Kullanilir())
        return false;
    TformUmicoGetBalance form;
    form.strKartNo = strKartNo;
    form.exec();
    fltPuan = form.fltPuan;
    return form.pbl_boolResult;
}

DeviceWorker &TformUmicoGetBalance::Worker()
{
    return DeviceWorkers::IdThreadUmicoGetBalance();
}

void TformUmicoGetBalance::WorkerBody()
{
    TECRUtility *u = ECRUtility();
    if (!u || !u->UmicoAyarlari.Kullanilir())
        return;
    double puan = 0;
    if (u->fnUmicoBakiyeGetir(strKartNo, puan)) {
        fltPuan = puan;
        pbl_boolResult = true;
        return;
    }
    UmicoHatasiniGoster();
}
