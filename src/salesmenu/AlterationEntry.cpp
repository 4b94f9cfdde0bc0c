/*
 * Picks sale lines for alteration and flags them. TadilatTablosunuKur creates the dialog's table,
 * TadilatSatirlariniDoldur copies the candidate lines into it, TadilatSeciminiDegistir toggles the
 * ticks, and TadilatSatirlariniIsaretle carries the ticked rows back to the sale and into the
 * slip's print table. SatisRecID ties a copied row to its sale line, so the record ids of the sale
 * must stay valid between filling and flagging. Both functions that walk the sale put its cursor
 * back on the row where it stood.
 */
#include "AlterationEntry.h"

#include "CardLookups.h"
#include "DocumentCodes.h"
#include "RenovationDesign.h"
#include "RoutinesText.h"
#include "SalesDocument.h"
#include "Session.h"
#include "app/Clock.h"

namespace {

using S = QString;

// Each name must exist in the sale table and in the table built by TadilatTablosunuKur; a field
// added here must be added there too.
const char *const kKopyalananlar[] = {"LINETYPE",  "BARCODE",      "ITEMNAME",      "ITEMCODE",
                                      "AMOUNT",    "UNITCODE",     "PRICE",         "RATE",
                                      "TOTAL",     "SELLCURRCODE", "CURRSELLPRICE", "SELLCURRRATE",
                                      "CURRTOTAL", "SELLCURRTYPE"};

// Reads the current row, so the caller positions the table first.
QVariant Deger(MemTable &t, const char *alan)
{
    return t.FieldByName(S::fromLatin1(alan)).Value();
}

// The first line of the sale of that type tied to the item line `recId`.
int BagliSatir(MemTable &satis, int recId, int tip)
{
    // Searches by row index instead of moving the cursor, so callers keep their place.
    const int tipAlani = satis.FieldIndex(S("LINETYPE"));
    const int bagAlani = satis.FieldIndex(S("RELATEDLINENR"));
    for (int row = 0; row < satis.RecordCount(); ++row) {
        if (satis.ValueAt(row, tipAlani).toInt() == tip &&
            satis.ValueAt(row, bagAlani).toInt() == recId)
            return satis.RecIdAt(row);
    }
    // 0 stands for no such line, and Isaretle ignores it.
    return 0;
}

// Leaves the cursor on the flagged line; the caller restores it.
void Isaretle(MemTable &satis, int recId)
{
    if (recId <= 0 || !satis.GotoRecId(recId))
        return;
    satis.Edit();
    satis.FieldByName(S("iKonsinye")).SetValue(1);
    // A refused post is undone, so the table does not stay in edit mode; the line just remains
    // unflagged.
    if (!satis.Post())
        satis.Cancel();
}

} // namespace

void TadilatTablosunuKur(MemTable &t)
{
    t.setObjectName(S("dxMemTadilat"));
    t.AddField(S("LINETYPE"), FieldType::Small);
    t.AddField(S("BARCODE"), FieldType::String, 50);
    t.AddField(S("ITEMNAME"), FieldType::String, 50);
    t.AddField(S("ITEMCODE"), FieldType::String, 50);
    t.AddField(S("AMOUNT"), FieldType::Float);
    t.AddField(S("UNITCODE"), FieldType::String, 20);
    t.AddField(S("PRICE"), FieldType::Float);
    t.AddField(S("RATE"), FieldType::Float);
    t.AddField(S("TOTAL"), FieldType::Float);
    t.AddField(S("SELLCURRCODE"), FieldType::String, 20);
    t.AddField(S("CURRSELLPRICE"), FieldType::Float);
    t.AddField(S("SELLCURRRATE"), FieldType::Float);
    t.AddField(S("CURRTOTAL"), FieldType::Float);
    t.AddField(S("SELLCURRTYPE"), FieldType::Small);
    // Record id of the sale line, the only way back from a ticked row to the sale.
    t.AddField(S("SatisRecID"), FieldType::Integer);
    t.AddField(S("Sec"), FieldType::Small);
    t.AddField(S("SecimIsareti"), FieldType::String, 4);
    t.AddField(S("Islem"), FieldType::String, 30);
    t.Open();
}

void TadilatSatirlariniDoldur(TSatisBelgesi &belge, MemTable &tadilat)
{
    MemTable &satis = belge.dxMemSatis;
    tadilat.EmptyTable();
    // The user's place in the sale, restored at the end; the controls are off meanwhile so the
    // screen does not follow the cursor.
    const int simdiki = satis.RecId();
    satis.DisableControls();
    tadilat.DisableControls();
    // Copies whichever sale row is current, so a GotoRecId must come before each call. The new row
    // starts unticked.
    const auto kopyala = [&](int recId) {
        tadilat.Append();
        for (const char *alan : kKopyalananlar)
            tadilat.FieldByName(S::fromLatin1(alan)).SetValue(Deger(satis, alan));
        tadilat.FieldByName(S("SatisRecID")).SetValue(recId);
        tadilat.FieldByName(S("Sec")).SetValue(0);
        tadilat.FieldByName(S("SecimIsareti")).SetValue(QString());
        tadilat.FieldByName(S("Islem"))
            .SetValue(SatirTipiMetni(satis.FieldByName(S("LINETYPE")).AsInteger()));
        tadilat.Post();
    };
    // The ids are collected first because the second loop jumps between items and surcharges,
    // which would upset a First/Next walk over the same cursor.
    QList<int> malzemeler;
    for (satis.First(); !satis.Eof(); satis.Next()) {
        const int tip = satis.FieldByName(S("LINETYPE")).AsInteger();
        // A line whose NETAMOUNT is 0 is not offered, even if its AMOUNT is above 0.
        if ((tip == stSatis || tip == stSiparis) && satis.FieldByName(S("NETAMOUNT")).AsFloat() > 0)
            malzemeler << satis.RecId();
    }
    for (const int recId : std::as_const(malzemeler)) {
        // An item without a surcharge is left out. For items 1 and 2 where only 2 has surcharge 3,
        // the table gets rows 2 and 3.
        const int masraf = BagliSatir(satis, recId, stSatirMasrafi);
        if (!masraf)
            continue;
        satis.GotoRecId(recId);
        kopyala(recId);
        satis.GotoRecId(masraf);
        kopyala(masraf);
    }
    satis.GotoRecId(simdiki);
    satis.EnableControls();
    tadilat.EnableControls();
    tadilat.First();
}

void TadilatSeciminiDegistir(MemTable &t)
{
    if (t.IsEmpty() || t.Eof())
        return;
    // A surcharge row cannot be ticked by itself; it follows its item when the lines are flagged.
    const int tip = t.FieldByName(S("LINETYPE")).AsInteger();
    if (tip != stSatis && tip != stSiparis)
        return;
    // The flag and the visible mark change together: 0 with an empty mark, 1 with the tick.
    const bool secili = t.FieldByName(S("Sec")).AsInteger() == 1;
    t.Edit();
    t.FieldByName(S("Sec")).SetValue(secili ? 0 : 1);
    t.FieldByName(S("SecimIsareti")).SetValue(secili ? QString() : QStringLiteral("✓"));
    t.Post();
}

bool TadilatSecimiVar(const MemTable &t)
{
    // Reads by row index, so the dialog's current row does not move and the table can stay const.
    const int alan = t.FieldIndex(S("Sec"));
    for (int row = 0; row < t.RecordCount(); ++row) {
        if (t.ValueAt(row, alan).toInt() == 1)
            return true;
    }
    return false;
}

void TadilatSatirlariniIsaretle(TSatisBelgesi &belge, MemTable &tadilat,
                                TformRenovationDesign &tasarim, const QString &strFisBarkodu)
{
    MemTable &satis = belge.dxMemSatis;
    MemTable &baski = tasarim.dxMemTadilat;
    const bool katla = Session().PrintTrSupportAcik;
    // Folding touches only the printed texts; the sale's own rows keep their letters.
    const auto metin = [katla](const QString &s) {
        return katla ? TurkceKarakterleriDonustur(s) : s;
    };
    // Taken once, so all slips of one run carry the same time.
    const QDateTime simdi = Clock::CurrentNow();
    const int simdiki = satis.RecId();
    satis.DisableControls();
    for (tadilat.First(); !tadilat.Eof(); tadilat.Next()) {
        // Surcharge rows drop out here as well, since their Sec stays 0.
        if (tadilat.FieldByName(S("Sec")).AsInteger() != 1)
            continue;
        const int recId = tadilat.FieldByName(S("SatisRecID")).AsInteger();
        Isaretle(satis, recId);
        baski.Append();
        baski.FieldByName(S("MalzemeKodu"))
            .SetValue(metin(tadilat.FieldByName(S("ITEMCODE")).AsString()));
        baski.FieldByName(S("MalzemeAciklamasi"))
            .SetValue(metin(tadilat.FieldByName(S("ITEMNAME")).AsString()));
        baski.FieldByName(S("FisTarihi")).SetValue(simdi);
        // The surcharge is looked up again in the sale, not taken from the dialog's next row.
        // Without one, the slip row gets no description or price.
        if (const int masraf = BagliSatir(satis, recId, stSatirMasrafi)) {
            satis.GotoRecId(masraf);
            // The ITEMNAME of a surcharge line serves as the card code with which the printed name
            // is looked up.
            const QString kod = satis.FieldByName(S("ITEMNAME")).AsString();
            baski.FieldByName(S("TadilatAciklamasi"))
                .SetValue(metin(MasrafKartAdiGetir(kod, belge.LokalBaglanti())));
            baski.FieldByName(S("TadilatFiyati")).SetValue(satis.FieldByName(S("TOTAL")).AsFloat());
            Isaretle(satis, masraf);
        }
        // An item without a discount gives 0 here, which Isaretle skips.
        Isaretle(satis, BagliSatir(satis, recId, stSatirIndirimi));
        baski.FieldByName(S("FisBarkodu")).SetValue(strFisBarkodu);
        baski.Post();
    }
    satis.GotoRecId(simdiki);
    satis.EnableControls();
}
