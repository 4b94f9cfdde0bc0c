/*
 * Waits for the connection worker with a nominal limit of 10000 ms, leaving the rest to the base
 * class.
 */
#include "UnitCheckCenterConnection.h"

#include "QuickReturnHeadOffice.h"
#include "app/Text.h"

TformCheckCenterConnection::TformCheckCenterConnection(QWidget *parent)
    : TZamanliIsciBeklemesi(Tr("Merkez bağlantısı kuruluyor..."), 10000,
                            IdThreadMerkezBaglantiKontrol(), parent)
{
    setObjectName(QStringLiteral("formCheckCenterConnection"));
    FormCreate();
}

bool TformCheckCenterConnection::fnMerkezBaglantiKontrolThread()
{
    // No guid is set here, so the question carries a null one.
    TformCheckCenterConnection form;
    form.exec();
    return form.pbl_boolResult;
}
