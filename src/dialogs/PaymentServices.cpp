/*
 * Holds the sale screen's hooks and the head-office calls in two function-local statics, which the
 * Kur functions replace whole and the getters hand out by const reference. The gift voucher query
 * goes through the installed calls, so it returns a default record until they are set. The folder
 * lookup at the end stands apart from both.
 */
#include "PaymentServices.h"

#include <QDir>

#include "MessageHelpers.h"
#include "OperatingChecks.h"
#include "WaitPanel.h"
#include "app/ProgramFolder.h"
#include "app/Text.h"

namespace {

TSatisEkraniAlanlari &Alanlar()
{
    static TSatisEkraniAlanlari alanlar;
    return alanlar;
}

TOdemeMerkezServisleri &Servisler()
{
    static TOdemeMerkezServisleri servisler;
    return servisler;
}

constexpr int kCekSorguSuresiMs = 120000;

} // namespace

void SatisEkraniAlanlariniKur(TSatisEkraniAlanlari alanlar)
{
    Alanlar() = std::move(alanlar);
}

const TSatisEkraniAlanlari &SatisEkraniAlanlari()
{
    return Alanlar();
}

void OdemeMerkezServisleriniKur(TOdemeMerkezServisleri servisler)
{
    Servisler() = std::move(servisler);
}

const TOdemeMerkezServisleri &OdemeMerkezServisleri()
{
    return Servisler();
}

THediyeCekiBilgisi MerkezdenHediyeCekiSorgula(const QString &cekNo)
{
    THediyeCekiBilgisi bilgi;
    BeklemePaneliKapatici panel(Tr("Hediye çeki kontrol ediliyor. Lütfen bekleyin..."));
    if (!WebServisErisimKontrol()) {
        // Closed by hand so the wait panel is gone before the notice appears, not only when the
        // scope ends.
        BeklemePaneliKapat();
        ShowNoticeMessage(Tr("Merkeze bağlantı kurulamadı."));
        return bilgi;
    }
    if (!Servisler().HediyeCekiGetir)
        return bilgi;
    // The call fills a record of its own; if it fails half way, the caller still gets the
    // untouched default.
    THediyeCekiBilgisi cevap;
    if (!Servisler().HediyeCekiGetir(cekNo, kCekSorguSuresiMs, cevap))
        return bilgi;
    return cevap;
}

QString ServisDosyalariKlasoru()
{
    // Temp under the program folder is created on demand; where that fails, the system's temporary
    // folder serves instead.
    const QString klasor = ProgramFolder::File(QStringLiteral("Temp"));
    if (QDir().mkpath(klasor))
        return klasor;
    return QDir::tempPath();
}
