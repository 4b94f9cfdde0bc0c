/*
 * Applies a customer choice to the open sale by working out its document kind, and supplies the
 * types and number text the customer forms show.
 */
#include "CustomerChoice.h"

#include <QLineEdit>

#include "CustomerSearch.h"
#include "EInvoiceUsers.h"
#include "SalesDocument.h"
#include "UnitInvoiceType.h"

void MusteriyeGoreEvrakTipiBelirle(TSatisBelgesi &belge, int musteriReferansi, bool evrakTipiSor)
{
    TEvrakTipiGirdisi g;
    g.BelgeTipi = belge.FBelgeTipi;
    g.EvrakTipi = belge.FEvrakTipi;
    g.EvrakTipiSor = evrakTipiSor;
    // A reference of 0 or less is not looked up and counts as no e-invoice user.
    g.EFaturaKullanicisi = musteriReferansi > 0 && EFaturaKullanicisiMi(musteriReferansi);
    belge.FEvrakTipi = quint8(YeniEvrakTipi(g, &TformInvoiceType::FisFaturaSec));
}

bool AcikBelgeTipleri(quint8 &belgeTipi, quint8 &evrakTipi)
{
    TSatisBelgesi *b = AcikSatisBelgesi(true);
    // On false both outputs keep their earlier values.
    if (!b)
        return false;
    belgeTipi = b->FBelgeTipi;
    evrakTipi = b->FEvrakTipi;
    return true;
}

void BelgeNoKutusunuDoldur(QLineEdit *edtBelgeNo, int belgeTipi, int evrakTipi,
                           int musteriReferansi)
{
    if (edtBelgeNo)
        edtBelgeNo->setText(
            GosterilecekBelgeNo(belgeTipi, evrakTipi, musteriReferansi > 0).left(16));
}
