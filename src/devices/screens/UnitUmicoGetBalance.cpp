/*
 * Fetches a card's loyalty points on a worker while a modal wait form is shown. The static entry
 * point loads the settings and the card number before exec, the worker leaves its result in the
 * form's fields, and the entry point copies it out after exec unless the wait was abandoned.
 */
#include "UnitUmicoGetBalance.h"

#include "DeviceThreads.h"
#include "DeviceWorker.h"
#include "ECRUtility.h"
#include "app/Text.h"

TformUmicoGetBalance::TformUmicoGetBalance(QWidget *parent)
    : DeviceWaitForm(Tr("Müşteri bilgileri alınıyor. Lütfen bekleyin..."), parent)
{
    setObjectName(QStringLiteral("formUmicoGetBalance"));
    resize(632, 209);
    SetBirakmaMetni(Tr("Puan bakiyesi beklenmeden bırakıldı. Müşterinin puanı gösterilemedi."));
    FormCreate();
}

TformUmicoGetBalance::~TformUmicoGetBalance() = default;

bool TformUmicoGetBalance::UmicoBakiyesiGetir(const QString &strKartNo, double &fltPuan)
{
    TECRUtility *u = ECRUtilityOlustur();
    // Read anew on each call, before the worker tests the same settings. The caller's points are
    // zeroed first, so each early return leaves 0 in them.
    u->UmicoAyarlari = UmicoAyarlariniOku();
    fltPuan = 0;
    if (!u->UmicoAyarlari.Kullanilir())
        return false;
    auto sahip = DeviceWaitForm::Yeni<TformUmicoGetBalance>();
    TformUmicoGetBalance &form = *sahip;
    form.strKartNo = strKartNo;
    form.exec();
    // The worker is still asking: its answer is not waited for.
    if (form.BeklemeBirakildi())
        return false;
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
    // Copied into locals on the worker; the lambda refers to them, so they must live until it has
    // run.
    const QString kod = u->pbl_strHataKodu;
    const QString mesaj = u->pbl_strHataMesaji;
    UiThreadindeCalistir([this, &kod, &mesaj] { WarnPOSMessage(kod, mesaj); });
}
