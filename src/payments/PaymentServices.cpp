/*
 * Keeps the one set of payment ports for the whole program and sends the gift cheque query through
 * it, after checking that the service can be reached.
 */
#include "PaymentServices.h"

#include <QDir>

#include "MessageHelpers.h"
#include "OperatingChecks.h"
#include "PaymentPorts.h"
#include "WaitPanel.h"
#include "app/ProgramFolder.h"
#include "app/Text.h"

namespace {

constexpr int kCekSorguSuresiMs = 120000;

} // namespace

TOdemePortlari &OdemePortlari()
{
    static TOdemePortlari portlar;
    return portlar;
}

THediyeCekiBilgisi MerkezdenHediyeCekiSorgula(const QString &cekNo)
{
    THediyeCekiBilgisi bilgi;
    BeklemePaneliKapatici panel(Tr("Hediye çeki kontrol ediliyor. Lütfen bekleyin..."));
    if (!WebServisErisimKontrol()) {
        // Closed here so the wait panel does not stay up behind the notice.
        BeklemePaneliKapat();
        ShowNoticeMessage(Tr("Merkeze bağlantı kurulamadı."));
        return bilgi;
    }
    const auto &getir = OdemePortlari().HediyeCekiGetir;
    if (!getir)
        return bilgi;
    THediyeCekiBilgisi cevap;
    // A failed call may leave `cevap` half filled, so the untouched `bilgi` is returned.
    if (!getir(cekNo, kCekSorguSuresiMs, cevap))
        return bilgi;
    return cevap;
}

QString ServisDosyalariKlasoru()
{
    const QString klasor = ProgramFolder::File(QStringLiteral("Temp"));
    if (QDir().mkpath(klasor))
        return klasor;
    return QDir::tempPath();
}
