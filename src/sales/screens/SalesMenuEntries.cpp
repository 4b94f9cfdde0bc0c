/*
 * Puts a held document or a copy of a finished sale onto the open sale for the sales menu. Each of
 * the two entries first asks its list for a reference and, when it gets one, passes it to a shared
 * loader that shows a wait panel, reports a failure and closes the menu. The cash slip entry does
 * nothing, and the collection entry writes its fields to the log.
 */
#include "SalesMenuEntries.h"

#include "DocumentRecall.h"
#include "Logs.h"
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
        // The inner block ends the panel's life before the result is examined, so no warning box
        // opens while it still exists.
        BeklemePaneliKapatici panel(Tr("Lütfen bekleyin..."));
        sonuc = BelgeyiSatisaYukle(belge, ref, tur, ekran, hata);
    }
    if (sonuc == TBelgeYuklemeSonucu::BaskaKasada)
        ShowWarningMessage(Tr("Belge başka bir kasada açılmış."));
    else if (sonuc == TBelgeYuklemeSonucu::Hata && !hata.isEmpty())
        ShowWarningMessage(Tr("Hata") + QStringLiteral(" :") + hata);
    // A refused or failed load closes the menu too; it stays open when the list gave no reference.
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

void TformFinanceOperations::TahsilatFormAcQR(int iFisTuru, const TQRTahsilat &qr)
{
    // No slip to open yet: the log says what it would have been filled with.
    const QString text =
        QStringLiteral("TahsilatFormAcQR: kind %1, client %2 %3, salesman %4, amount %5, "
                       "operation %6, document %7, note %8")
            .arg(QString::number(iFisTuru), QString::number(qr.iClientRef), qr.strClientCode,
                 qr.strSalesmanCode, QString::number(qr.fltAmount, 'f', 2),
                 QString::number(qr.iOperationType), qr.strDocumentNumber, qr.strNote);
    qInfo("%s", qPrintable(text));
    WriteDebugLog(text);
}
