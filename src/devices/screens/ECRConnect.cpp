#include "ECRConnect.h"

#include "DeviceThreads.h"
#include "DeviceWorker.h"
#include "ECRUtility.h"
#include "Session.h"
#include "app/Text.h"

namespace {
TformECRConnect *g_form = nullptr;

bool MaliSunucuCihazi(int tip)
{
    return (tip >= 1 && tip <= 9) || tip == 11;
}
} // namespace

TformECRConnect *formECRConnect()
{
    return g_form;
}

TformECRConnect::TformECRConnect(QWidget *parent)
    : DeviceWaitForm(Tr("Mali yazarkasaya bağlanılıyor. Lütfen bekleyin..."), parent)
{
    setObjectName(QStringLiteral("formECRConnect"));
    SetKeysIgnored(true);
    FormCreate();
}

TformECRConnect::~TformECRConnect() = default;

bool TformECRConnect::fnMaliYazarkasayaBaglan()
{
    auto sahip = DeviceWaitForm::Yeni<TformECRConnect>();
    TformECRConnect &form = *sahip;
    g_form = &form;
    form.exec();
    g_form = nullptr;
    // Left: the connect goes on on its thread; this start goes on without it.
    if (form.BeklemeBirakildi())
        return false;
    return form.pbl_boolResult;
}

DeviceWorker &TformECRConnect::Worker()
{
    return DeviceWorkers::IdThreadMaliYazarkasayaBaglan();
}

void TformECRConnect::WorkerBody()
{
    const std::shared_ptr<const SessionValues> s = TECRUtility::Oturum();
    TECRUtility *utility = ECRUtility();
    if (!s->MaliSunucuModu || !MaliSunucuCihazi(s->CASHREGISTERTYPE) || !utility)
        return;
    pbl_boolResult = utility->YaziciyaBaglan();
    if (!pbl_boolResult) {
        const QString kod = utility->pbl_strHataKodu;
        const QString mesaj = utility->pbl_strHataMesaji;
        UiThreadindeCalistir([this, &kod, &mesaj] { WarnPOSMessage(kod, mesaj); });
        return;
    }
    if (s->CASHREGISTERTYPE == 7)
        boolMaliYaziciBaglandi = true;
}
