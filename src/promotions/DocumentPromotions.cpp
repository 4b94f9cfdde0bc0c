#include "DocumentPromotions.h"

#include "DocumentChange.h"
#include "MessageHelpers.h"
#include "ReceiptJournal.h"
#include "SalesDocument.h"

void BelgeyePromosyonUygula(TSatisBelgesi &belge, int odemeTipi)
{
    Q_UNUSED(belge);
    Q_UNUSED(odemeTipi);
}

namespace {

// The first row of that type marked as a subtotal promotion; 0 when none.
int AraToplamSatiriBul(MemTable &t, int satirTipi)
{
    const int fTip = t.FieldIndex(QStringLiteral("LINETYPE"));
    const int fDisc = t.FieldIndex(QStringLiteral("DISCTYPE"));
    for (int row = 0; row < t.RecordCount(); ++row) {
        if (t.ValueAt(row, fTip).toInt() == satirTipi && t.ValueAt(row, fDisc).toInt() == 120)
            return t.RecIdAt(row);
    }
    return 0;
}

} // namespace

void AraToplamPromosyonlariniKaldir(TSatisBelgesi &belge)
{
    MemTable &t = belge.dxMemSatis;
    if (!t.Active() || t.IsEditing() ||
        (!AraToplamSatiriBul(t, stSatirIndirimi) && !AraToplamSatiriBul(t, stSatis) &&
         !AraToplamSatiriBul(t, stSiparis)))
        return;
    TBelgeDegisikligi degisiklik(belge);
    if (!degisiklik.Basladi())
        return;
    Database *db = belge.LokalBaglanti();
    while (const int recId = AraToplamSatiriBul(t, stSatirIndirimi)) {
        t.GotoRecId(recId);
        if (db && !GeciciSatiriSil(recId, db))
            return;
        t.Delete();
    }
    // The lines keep the receipt's document discount: only the promotion goes.
    const TArrExtended belgeOranlari = belge.BelgeIskontolariniBul(0);
    for (const int tip : {int(stSatis), int(stSiparis)}) {
        while (const int recId = AraToplamSatiriBul(t, tip)) {
            t.GotoRecId(recId);
            QString hata;
            if (!belge.SatiriYenidenHesapla(itBelgeYuzdeInd,
                                            belge.MalzemeninSatirIskontolariniBul(recId, 0),
                                            &belgeOranlari, -2, &hata)) {
                if (!hata.isEmpty())
                    ShowWarningMessage(HataMetni(hata));
                return;
            }
            t.FieldByName(QStringLiteral("DISC1CODE")).SetValue(QString());
            t.FieldByName(QStringLiteral("DISCTYPE")).SetValue(0);
            if (!t.Post())
                return;
        }
    }
    belge.GenelToplamHesapla();
    belge.Hesapla.Clear();
    degisiklik.Tamamla();
}
