#pragma once

#include <QUuid>

#include "TimedWorkerWait.h"

// "Hızlı İade Bilgileri Sorgulanıyor...": does the head office hold a return
// of this sale?
class TformCenterQuickReturnFicheControl : public TZamanliIsciBeklemesi
{
    Q_OBJECT

public:
    explicit TformCenterQuickReturnFicheControl(QWidget *parent = nullptr);

    // True when CLNT_STFICHE holds a document whose PARENTCONTROLGUID is
    // `ParentGuid`; false when none does, and when the head office could not
    // be asked or did not answer within 7 s.
    static bool fnHizliIadeDahaOnceAlinmisMi(const QUuid &ParentGuid);
};
