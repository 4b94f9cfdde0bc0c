#include "SalesMenuEntries.h"

#include "DocumentRecall.h"
#include "MessageHelpers.h"
#include "UnitSalesCopy.h"
#include "UnitSalesWaiting.h"
#include "WaitPanel.h"
#include "app/Text.h"

namespace {

TMenuSonu BelgeyiYukle(TSatisBelgesi &belge, int ref, TBelgeYuklemeTuru tur,
                       const TFisGunluguEkrani &ekran)
{
    QString hata;
    TBelgeYuklemeSonucu sonuc;
    {
        BeklemePaneliKapatici panel(Tr("Lütfen bekleyin..."));
        sonuc = BelgeyiSatisaYukle(belge, ref, tur, ekran, hata);
    }
    if (sonuc == TBelgeYuklemeSonucu::BaskaKasada)
        ShowWarningMessage(Tr("Belge başka bir kasada açılmış."));
    else if (sonuc == TBelgeYuklemeSonucu::Hata && !hata.isEmpty())
        ShowWarningMessage(Tr("Hata") + QStringLiteral(" :") + hata);
    return TMenuSonu::Kapanir;
}

} // namespace

TMenuSonu BelgeGetirIslemi(TSatisBelgesi &belge, const TFisGunluguEkrani &ekran)
{
    int ref = 0;
    if (!TformSalesWaiting::BekleyenBelgeGetir(1, ref))
        return TMenuSonu::AcikKalir;
    return BelgeyiYukle(belge, ref, TBelgeYuklemeTuru::BekleyenBelge, ekran);
}

TMenuSonu SatisKopyalaIslemi(TSatisBelgesi &belge, const TFisGunluguEkrani &ekran)
{
    int ref = 0;
    if (!TformSalesCopy::fnSatisiKopyala(ref))
        return TMenuSonu::AcikKalir;
    return BelgeyiYukle(belge, ref, TBelgeYuklemeTuru::SatisKopyasi, ekran);
}

void TformKSFiche::KasaGirisCikisFisi(int) {}

void TformPrintMenu::YazdirMenusu(TEkranTipi) {}

void TformRenovation::TadilatIslemi(TSatisBelgesi &, QString &) {}

void TformRenovationAccept::TadilatFisiTeslimEt() {}

void TformFinanceOperations::TahsilatFormAcQR(int, const TQRTahsilat &) {}
