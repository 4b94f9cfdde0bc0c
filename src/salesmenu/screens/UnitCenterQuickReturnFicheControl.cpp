/*
 * Asks the quick-return worker about one sale with a nominal limit of 7000 ms; the asking, polling
 * and closing are done by the base class.
 */
#include "UnitCenterQuickReturnFicheControl.h"

#include "QuickReturnHeadOffice.h"
#include "app/Text.h"

TformCenterQuickReturnFicheControl::TformCenterQuickReturnFicheControl(QWidget *parent)
    : TZamanliIsciBeklemesi(Tr("Hızlı İade Bilgileri Sorgulanıyor..."), 7000,
                            IdThreadMerkezdeHizliIadeSorgula(), parent)
{
    setObjectName(QStringLiteral("formCenterQuickReturnFicheControl"));
    FormCreate();
}

bool TformCenterQuickReturnFicheControl::fnHizliIadeDahaOnceAlinmisMi(const QUuid &ParentGuid)
{
    TformCenterQuickReturnFicheControl form;
    // Must be set before exec, because showing the form sends the question.
    form.pbl_ParentControlGuid = ParentGuid;
    form.exec();
    return form.pbl_boolResult;
}
