#include "ECRConnectCashBox.h"

#include "DeviceDates.h"
#include "DeviceThreads.h"
#include "DeviceWorker.h"
#include "ECRUtility.h"
#include "Session.h"
#include "app/FormatSettings.h"
#include "app/Text.h"

TformECRConnectCashBOX::TformECRConnectCashBOX(QWidget *parent)
    : DeviceWaitForm(Tr("Token cihazına bağlanılıyor. Lütfen bekleyin..."), parent)
{
    setObjectName(QStringLiteral("formECRConnectCashBOX"));
    SetKeysIgnored(true);
    FormCreate();
}

TformECRConnectCashBOX::~TformECRConnectCashBOX() = default;

bool TformECRConnectCashBOX::fnCashBoxCihazinaBaglan()
{
    auto sahip = DeviceWaitForm::Yeni<TformECRConnectCashBOX>();
    TformECRConnectCashBOX &form = *sahip;
    form.exec();
    if (form.BeklemeBirakildi())
        return false;
    return form.pbl_boolResult;
}

DeviceWorker &TformECRConnectCashBOX::Worker()
{
    return DeviceWorkers::IdThreadMaliYazarkasayaBaglanCashBox();
}

void TformECRConnectCashBOX::WorkerBody()
{
    const std::shared_ptr<const SessionValues> s = TECRUtility::Oturum();
    TECRUtility *utility = ECRUtility();
    if (!s->CashBoxModu || s->CashBox.IPNO.trimmed().isEmpty() || !utility)
        return;
    pbl_boolResult = utility->CashBoxCihazaBaglan();
    if (!pbl_boolResult) {
        const QString kod = utility->pbl_strHataKodu;
        const QString mesaj = utility->pbl_strHataMesaji;
        UiThreadindeCalistir([this, &kod, &mesaj] { WarnPOSMessage(kod, mesaj); });
    }
}

QString TformECRConnectCashBOX::SonCevrimiciZamani()
{
    const TECRUtility *utility = ECRUtility();
    if (!utility)
        return QString();
    const QString text = utility->CashBoxKimlikBilgileri.last_online_time;
    if (text.trimmed().isEmpty())
        return QString();
    QDateTime utc;
    if (!IsoTarihiCoz(text, utc))
        return QString();
    return FormatSettings::DateTimeToStr(UtcZamaniYerelSaateCevir(utc));
}
