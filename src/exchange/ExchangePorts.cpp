/*
 * Holds the process-wide set of exchange ports and opens the wait dialog through it, turning a
 * thrown or returned failure into false with a logged reason.
 */
#include "ExchangePorts.h"

#include <exception>

#include "Logs.h"
#include "app/Text.h"

TVeriAlPortlari &VeriAlPortlari()
{
    static TVeriAlPortlari portlar;
    return portlar;
}

bool VeriAlDialogGoster(int tip, QString &hata)
{
    hata.clear();
    bool uygulandi = false;
    try {
        uygulandi = VeriAlPortlari().VeriAlDialogGoster(tip, hata);
    } catch (const std::exception &e) {
        uygulandi = false;
        hata = QString::fromUtf8(e.what());
    } catch (...) {
        uygulandi = false;
    }
    // Covers a dialog that gave no reason and an exception of unknown type.
    if (!uygulandi && hata.isEmpty())
        hata = Tr("Veri alma penceresi gösterilemedi.");
    if (!uygulandi)
        WriteDebugLog(QStringLiteral("VeriAlDialogGoster %1: ").arg(tip) + hata);
    return uygulandi;
}
