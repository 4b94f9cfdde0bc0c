#include "ECRUtility.h"

#include <memory>

#include "MessageHelpers.h"
#include "RoutinesProcess.h"
#include "app/Text.h"

namespace {
std::unique_ptr<TECRUtility> g_utility;
} // namespace

TECRUtility::TECRUtility(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("ECRUtility"));
}

TECRUtility::~TECRUtility() = default;

bool TECRUtility::EFTPosSunucusunuCalistir()
{
    if (ProgramCalisiyorMu(QStringLiteral("Zeltrix.exe")) != 0)
        return true;
    // The fiscal server program and its start batch are not installed on this till.
    pbl_strHataMesaji = Tr("Mali sunucu programı çalıştırılamadı.");
    ShowWarningMessage(pbl_strHataMesaji);
    return false;
}

void TECRUtility::MaliYazarkasaCekmeceAc()
{
}

TECRUtility *ECRUtility()
{
    return g_utility.get();
}

TECRUtility *ECRUtilityOlustur()
{
    if (!g_utility)
        g_utility = std::make_unique<TECRUtility>();
    return g_utility.get();
}

void ECRUtilityKaldir()
{
    g_utility.reset();
}
