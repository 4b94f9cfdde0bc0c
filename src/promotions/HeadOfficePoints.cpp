/*
 * Looks up a card's balances through the service hook, probing the connection first; one entry
 * point reports success, the other drops it.
 */
#include "HeadOfficePoints.h"

#include "MessageHelpers.h"
#include "OperatingChecks.h"
#include "PromotionPorts.h"
#include "WaitPanel.h"
#include "app/Text.h"

namespace {

auto &Servis()
{
    return PromosyonPortlari().MerkezPuanBakiyesi;
}

constexpr int kSorguSuresiMs = 120000;

} // namespace

bool MerkezdenCariBakiyesiGetir(const QString &kartNo, TMerkezPuanBakiyesi &sonuc)
{
    sonuc = {};
    BeklemePaneliKapatici panel(Tr("Puan bakiyeleri alınıyor. Lütfen bekleyin..."));
    if (!WebServisErisimKontrol()) {
        // Closed by hand because the guard lives until the return, after the notice.
        BeklemePaneliKapat();
        ShowNoticeMessage(Tr("Merkeze bağlantı kurulamadı."));
        return false;
    }
    if (!Servis())
        return false;
    // A separate target, so a failing call cannot leave partial figures in sonuc.
    TMerkezPuanBakiyesi cevap;
    if (!Servis()(kartNo, kSorguSuresiMs, cevap))
        return false;
    sonuc = cevap;
    return true;
}

void MerkezdenPuanBakiyesiGetir(const QString &kartNo, TMerkezPuanBakiyesi &sonuc)
{
    MerkezdenCariBakiyesiGetir(kartNo, sonuc);
}
