// The quick-return screen's work on its tables without widgets: choosing the
// rows that come back, their quantities, and the copy into the sales screen.
#include "QuickReturn.h"

#include <cmath>

#include <QSet>

#include "CardLookups.h"
#include "CustomerSearch.h"
#include "DocumentCodes.h"
#include "DocumentDiscounts.h"
#include "Logs.h"
#include "MessageHelpers.h"
#include "ReceiptJournal.h"
#include "RoutinesNumbers.h"
#include "SalesDocument.h"
#include "Session.h"
#include "app/Clock.h"
#include "app/FormatSettings.h"
#include "app/Text.h"
#include "db/Database.h"

namespace {

const QString &F(const char *alan)
{
    return Name(alan);
}

// Reads a cell by row position through a const table, so a loop can look at other rows without a
// GotoRecId. Rows are addressed here by position, not by record id.
QVariant Deger(const MemTable &t, int satir, const char *alan)
{
    return t.ValueAt(satir, t.FieldIndex(F(alan)));
}

// Turns a record id into a row position by scanning from the top, and gives -1 when no row has it.
// The two numbers are not interchangeable: RELATEDLINENR holds record ids, while Deger and
// IadeEdilebilirMi take positions.
int SatirBul(const MemTable &t, int recId)
{
    for (int i = 0; i < t.RecordCount(); ++i) {
        if (t.RecIdAt(i) == recId)
            return i;
    }
    return -1;
}

// Writes one field of the row with this record id and leaves the table standing on that row, so
// callers that care about the current row must set it again. A refused Post is cancelled to leave
// edit mode, and the caller is not told; an unknown id writes nothing.
void Yaz(MemTable &t, int recId, const char *alan, const QVariant &deger)
{
    if (!t.GotoRecId(recId))
        return;
    t.Edit();
    t.FieldByName(F(alan)).SetValue(deger);
    if (!t.Post())
        t.Cancel();
}

// The document discounts proper. The rounding discount is left out on purpose of this test:
// HepsiniKaldir clears it, and a partial return copies it as a row instead of applying it again as
// a percentage.
bool BelgeIndirimiMi(int tip)
{
    return tip == stBelgeIndirimi || tip == stPromosyonBelgeIndirimi || tip == stPuanIndirimi ||
           tip == stHediyeCekiIndirimi;
}

// Rows that are no goods: a return of these alone returns nothing.
bool MalSayilmaz(int tip)
{
    return BelgeIndirimiMi(tip) || tip == stYuvarlamaIndirimi;
}

// Rows that get a separator row in front of them when the whole sale is returned. The document
// charge belongs here, the rounding discount does not.
bool BelgeSeviyesindeMi(int tip)
{
    return BelgeIndirimiMi(tip) || tip == stBelgeMasrafi;
}

// Chooses the percentage kind with which a partial return applies a document discount again. The
// plain document discount and the points discount share the default.
TIndirimTipleri IndirimTuru(int tip)
{
    switch (tip) {
    case stPromosyonBelgeIndirimi:
        return itPromosyonYuzdeInd;
    case stHediyeCekiIndirimi:
        return itHediyeCekiYuzdeInd;
    default:
        return itBelgeYuzdeInd;
    }
}

// Maps the four invoice and delivery-note sale types to their return types; any other type comes
// back unchanged, so the result is not necessarily a return type.
int IadeBelgeTipi(int satisTipi)
{
    switch (satisTipi) {
    case btPerakendeSatisFaturasi:
        return btPerakendeSatisIadeFaturasi;
    case btToptanSatisFaturasi:
        return btToptanSatisIadeFaturasi;
    case btPerakendeSatisIrsaliyesi:
        return btPerakendeSatisIadeIrsaliyesi;
    case btToptanSatisIrsaliyesi:
        return btToptanSatisIadeIrsaliyesi;
    default:
        return satisTipi;
    }
}

// The sales screen as it was before the copy, to put back after a failed write.
struct TSatisBasligi
{
    // Must be taken before Aktar runs, as that overwrites these four fields. The customer and link
    // fields are not kept, because a failed copy resets them to empty values instead.
    explicit TSatisBasligi(const TSatisBelgesi &b)
        : belgeTipi(b.FBelgeTipi)
        , evrakTipi(b.FEvrakTipi)
        , belgeDurumu(b.FBelgeDurumu)
        , iadeSekli(b.FIadeSekli)
    {
    }
    void GeriKoy(TSatisBelgesi &b) const
    {
        b.FBelgeTipi = belgeTipi;
        b.FEvrakTipi = evrakTipi;
        b.FBelgeDurumu = belgeDurumu;
        b.FIadeSekli = iadeSekli;
    }
    quint8 belgeTipi, evrakTipi;
    TBelgeDurumu belgeDurumu;
    TIadeSekli iadeSekli;
};

// Empties the open sale, both before a copy and after a failed one. When the screen supplies
// ClearAll, that call does the whole job and the fallback below is not run.
void EkraniBosalt(TSatisBelgesi &b, const TFisGunluguEkrani &ekran)
{
    if (ekran.ClearAll) {
        ekran.ClearAll();
    } else {
        for (MemTable *m :
             {&b.dxMemSatis, &b.dxMemTotals, &b.dxMemOdeme, &b.dxMemSLTrans, &b.dxMemPuanHarca}) {
            // An edit still open is dropped first, so that no half-filled row is pending when the
            // table is emptied.
            if (m->IsEditing())
                m->Cancel();
            m->EmptyTable();
        }
        b.boolBelgedeIndirimVar = false;
        b.boolBelgedeMasrafVar = false;
        b.boolFisKopyalandi = false;
    }
}

} // namespace

// The range test also catches the -1 that SatirBul gives for an unknown id, so callers can pass
// its result straight in. A goods row with REMAMOUNT 2 is offered; one with 0 or a null REMAMOUNT
// is not.
bool THizliIade::IadeEdilebilirMi(int satir) const
{
    const MemTable &t = dxMemSatis;
    if (satir < 0 || satir >= t.RecordCount())
        return false;
    const QVariant kalan = Deger(t, satir, "REMAMOUNT");
    return MalzemeSatiriMi(Deger(t, satir, "LINETYPE").toInt()) && !kalan.isNull() &&
           kalan.toDouble() > 0;
}

// Looks at Sec alone, not at quantities or at what is left. A goods row with nothing left that is
// not chosen therefore makes the result false, and the copy is then treated as a partial return
// even after HepsiniSec.
bool THizliIade::TumSatirlarSeciliMi() const
{
    const MemTable &t = dxMemSatis;
    for (int i = 0; i < t.RecordCount(); ++i) {
        if (MalzemeSatiriMi(Deger(t, i, "LINETYPE").toInt()) && Deger(t, i, "Sec").toInt() != 1)
            return false;
    }
    return true;
}

// Gives each serial number the Sec value of its sale line, matched by SatisGuid against the line's
// GUID. A serial number whose line is not found counts as not chosen. Every method that changes
// Sec on the lines has to call this afterwards, since Aktar reads the serial table's own Sec.
void THizliIade::SeriSecimleriniEsle()
{
    MemTable &t = dxMemSatis;
    QHash<QUuid, int> secimler;
    for (int i = 0; i < t.RecordCount(); ++i)
        secimler.insert(Deger(t, i, "GUID").toUuid(), Deger(t, i, "Sec").toInt());
    MemTable &sl = dxMemSLTrans;
    for (int i = 0; i < sl.RecordCount(); ++i) {
        const int sec = secimler.value(Deger(sl, i, "SatisGuid").toUuid(), 0);
        if (Deger(sl, i, "Sec").toInt() != sec)
            Yaz(sl, sl.RecIdAt(i), "Sec", sec);
    }
}

void THizliIade::SecimiDegistir(int recId)
{
    MemTable &t = dxMemSatis;
    const int satir = SatirBul(t, recId);
    if (!IadeEdilebilirMi(satir))
        return;
    const int yeni = Deger(t, satir, "Sec").toInt() == 1 ? 0 : 1;
    // The ids are collected before anything is written, as Yaz moves the current row and posts.
    QList<int> satirlar{recId};
    for (int i = 0; i < t.RecordCount(); ++i) {
        if (Deger(t, i, "RELATEDLINENR").toInt() == recId)
            satirlar << t.RecIdAt(i);
    }
    for (int r : satirlar)
        Yaz(t, r, "Sec", yeni);
    SeriSecimleriniEsle();
    // Yaz has moved the table to the last row written; this goes back to the row the cashier
    // touched.
    t.GotoRecId(recId);
}

void THizliIade::HepsiniSec()
{
    MemTable &t = dxMemSatis;
    // An item line with nothing left is not offered, nor are the rows that belong to it.
    QSet<int> disarida;
    // The excluded ids are complete before the first row is written, so it does not matter whether
    // a related row stands before or after its item line.
    for (int i = 0; i < t.RecordCount(); ++i) {
        if (MalzemeSatiriMi(Deger(t, i, "LINETYPE").toInt()) && !IadeEdilebilirMi(i))
            disarida.insert(t.RecIdAt(i));
    }
    for (int i = 0; i < t.RecordCount(); ++i) {
        const int recId = t.RecIdAt(i);
        // Separators are never chosen: Aktar adds its own in front of the document rows of a full
        // return.
        if (Deger(t, i, "LINETYPE").toInt() == stAraToplamAyraci || disarida.contains(recId) ||
            disarida.contains(Deger(t, i, "RELATEDLINENR").toInt()))
            continue;
        if (Deger(t, i, "Sec").toInt() != 1)
            Yaz(t, recId, "Sec", 1);
    }
    SeriSecimleriniEsle();
    t.First();
}

// Because the document discounts stay chosen, a later partial choice of goods still gets them
// applied as percentages. On their own they do not make a return, as SatisEkraninaAktar asks for a
// row that is not a discount of this kind.
void THizliIade::HepsiniKaldir()
{
    MemTable &t = dxMemSatis;
    for (int i = 0; i < t.RecordCount(); ++i) {
        const int tip = Deger(t, i, "LINETYPE").toInt();
        if (tip == stAraToplamAyraci || BelgeIndirimiMi(tip))
            continue;
        if (Deger(t, i, "Sec").toInt() != 0)
            Yaz(t, t.RecIdAt(i), "Sec", 0);
    }
    SeriSecimleriniEsle();
    t.First();
}

// Checks the current row of `t`; true means that the row may be kept. Rows that are not goods pass
// unchecked, and so does everything while prv_boolBeforePostCalistirma is true.
bool THizliIade::IadeMiktariDenetle(MemTable &t) const
{
    if (prv_boolBeforePostCalistirma || !MalzemeSatiriMi(t.FieldByName(F("LINETYPE")).AsInteger()))
        return true;
    const MemField iade = t.FieldByName(F("RETURNAMOUNT"));
    // The remainder and the quantity are rounded alike before they are compared, so that a binary
    // leftover such as that of 0.1 + 0.2 does not refuse a quantity equal to the remainder.
    const double kalan = RoundAmount(-6, t.FieldByName(F("REMAMOUNT")).AsFloat());
    if (iade.IsNull() || !std::isfinite(iade.AsFloat())) {
        ShowNoticeMessage(Tr("Hatalı miktar."));
        return false;
    }
    const double miktar = RoundAmount(-6, iade.AsFloat());
    if (miktar > kalan) {
        ShowNoticeMessage(Tr("Alınacak iade miktarı kalan miktardan büyük olamaz."));
        return false;
    }
    // A weighed item, or a remainder under one unit, comes back by any quantity above 0.
    const bool kesirli = t.FieldByName(F("iTartiliUrun")).AsInteger() == 1 || kalan < 1;
    // With 3 left of an unweighed item, 1 and 1.5 pass and 0.5 is refused. With 0.4 left, 0.4
    // passes and 0 is refused. With nothing left the lower limit does not apply, so a quantity of
    // 0 passes.
    if (kalan > 0 && (kesirli ? !(miktar > 0) : miktar < 1)) {
        ShowNoticeMessage(Tr("Hatalı miktar."));
        return false;
    }
    return true;
}

// The common end of "-", "+" and the typed value. A row that is not offered or not chosen gives
// false without a message. When Post refuses the quantity, Cancel brings back the earlier one.
bool THizliIade::IadeMiktariniDegistir(int recId, double miktar)
{
    MemTable &t = dxMemSatis;
    const int satir = SatirBul(t, recId);
    if (!IadeEdilebilirMi(satir) || Deger(t, satir, "Sec").toInt() != 1)
        return false;
    t.GotoRecId(recId);
    t.Edit();
    t.FieldByName(F("RETURNAMOUNT")).SetValue(miktar);
    if (t.Post())
        return true;
    t.Cancel();
    return false;
}

bool THizliIade::IadeMiktariniAzalt(int recId)
{
    const int satir = SatirBul(dxMemSatis, recId);
    const double miktar = Deger(dxMemSatis, satir, "RETURNAMOUNT").toDouble();
    // The last unit is not taken away: 2 becomes 1, but 1 stays and the result is false without a
    // message. To return none of a row, its choice is removed instead.
    return miktar > 1 && IadeMiktariniDegistir(recId, RoundAmount(-6, miktar - 1));
}

bool THizliIade::IadeMiktariniArtir(int recId)
{
    const int satir = SatirBul(dxMemSatis, recId);
    const double miktar = Deger(dxMemSatis, satir, "RETURNAMOUNT").toDouble();
    const double kalan = Deger(dxMemSatis, satir, "REMAMOUNT").toDouble();
    // The comparison is made before the step. At 3 of 3 nothing happens; at 2 of 2.5 the step asks
    // for 3, and it is left to Post to accept or refuse it.
    return kalan > miktar && IadeMiktariniDegistir(recId, RoundAmount(-6, miktar + 1));
}

bool THizliIade::IadeMiktariniYaz(int recId, const QString &metin)
{
    double miktar = 0;
    // Text that is no number, and values such as infinity or NaN, stop here before the row is
    // opened for editing.
    if (!FormatSettings::TryStrToFloat(metin.trimmed(), miktar) || !std::isfinite(miktar)) {
        ShowNoticeMessage(Tr("Hatalı miktar."));
        return false;
    }
    return IadeMiktariniDegistir(recId, miktar);
}

// Copies the current row of the loaded sale to the end of the sales screen's table and notes its
// old and new record ids in `satirNolari`. The item line must be copied before the rows that
// belong to it, as they look up its new id there. False means that the row was refused and nothing
// was added.
bool THizliIade::IadeSatiriAktar(TSatisBelgesi &belge, QHash<int, int> &satirNolari)
{
    MemTable &q = dxMemSatis;
    MemTable &t = belge.dxMemSatis;
    const int tip = q.FieldByName(F("LINETYPE")).AsInteger();
    t.Append();
    const auto m = [&t](const char *alan) { return t.FieldByName(F(alan)); };
    // Copied apart from the list below because the field has a different name in the two tables.
    t.FieldByName(F("CLNTSTLINEREF")).SetValue(q.FieldByName(F("CLNT_STLINEREF")).Value());
    for (const char *alan : {"LINETYPE",
                             "ITEMREF",
                             "ITEMNAME",
                             "ITEMCODE",
                             "BARCODE",
                             "RATE",
                             "SALESMANCODE",
                             "ITEMSERIALNO",
                             "UNITCODE",
                             "PRICE",
                             "DISCTYPE",
                             "DISC1CODE",
                             "TRANSCODE",
                             "ACTIVATIONREF",
                             "strChequeNo",
                             "ECRGUID",
                             "SALEITEMID",
                             "TOTAL",
                             "CURRTOTAL",
                             "VATAMNT",
                             "VATMATRAH",
                             "VATAMNT_NOROUND",
                             "VATAMNT_NOROUNDDVZ",
                             "VATMATRAH_NOROUND",
                             "VATMATRAH_NOROUNDDVZ",
                             "VARIANTREF",
                             "RYNCODE",
                             "SPECODE",
                             "SPECODE2",
                             "SPECODE3",
                             "SPECODE4",
                             "SPECODE5",
                             "PRODUCERCODE",
                             "CATEGORYCODE",
                             "SUPPLIERCODE",
                             "CURRSELLPRICE",
                             "SELLCURRCODE",
                             "SELLCURRTYPE",
                             "SELLCURRRATE",
                             "TESLIM",
                             "RELATEDSTTOTAL",
                             "VATDEPCODE",
                             "GUID",
                             "iTartiliUrun"})
        m(alan).SetValue(q.FieldByName(F(alan)).Value());
    // The item line it belongs to, by its number in the sales screen's table.
    const int bagli = q.FieldByName(F("RELATEDLINENR")).AsInteger();
    m("RELATEDLINENR").SetValue(bagli > 0 ? satirNolari.value(bagli, 0) : 0);
    // Discount and charge rows keep their NETAMOUNT and leave AMOUNT unset, because the returned
    // quantity has no meaning for them.
    switch (tip) {
    case stSatirIndirimi:
    case stSatirMasrafi:
    case stBelgeIndirimi:
    case stPromosyonBelgeIndirimi:
    case stYuvarlamaIndirimi:
    case stBelgeMasrafi:
    case stHediyeCekiIndirimi:
    case stPromosyonSatirIndirimi:
        m("NETAMOUNT").SetValue(q.FieldByName(F("NETAMOUNT")).Value());
        break;
    case stPuanIndirimi:
        // Its quantity is no quantity of goods: it keeps what it has.
        m("AMOUNT").SetValue(q.FieldByName(F("AMOUNT")).Value());
        m("NETAMOUNT").SetValue(q.FieldByName(F("NETAMOUNT")).Value());
        break;
    default:
        // Goods take the quantity coming back, not the quantity sold: of 5 sold with 2 returned,
        // both fields become 2. The VAT fields copied above are still those of the loaded line
        // until SatisEkraniSatirlariniHesapla renews them.
        m("AMOUNT").SetValue(q.FieldByName(F("RETURNAMOUNT")).Value());
        m("NETAMOUNT").SetValue(q.FieldByName(F("RETURNAMOUNT")).Value());
        break;
    }
    const QString satici = q.FieldByName(F("SALESMANCODE")).AsString();
    // Each row with a salesman overwrites the one before, so the sale ends up with the salesman of
    // the last such row.
    if (!satici.isEmpty())
        belge.strSaticiKodu = satici;
    if (BelgeIndirimiMi(tip))
        belge.boolBelgedeIndirimVar = true;
    else if (tip == stBelgeMasrafi)
        belge.boolBelgedeMasrafVar = true;
    const int yeniSatir = t.RecId();
    if (!t.Post()) {
        t.Cancel();
        return false;
    }
    // Noted only after a successful Post, so that no related row or serial number can point to a
    // row that was refused.
    satirNolari.insert(q.RecId(), yeniSatir);
    return true;
}

// Works in one pass from top to bottom: item lines add their share of the document discount to a
// sum, and a single discount row then takes that sum. The discount row therefore has to stand
// below the item lines it covers. FBelgeTipi must already be set, as it decides whether prices
// include VAT.
void THizliIade::SatisEkraniSatirlariniHesapla(TSatisBelgesi &belge)
{
    MemTable &t = belge.dxMemSatis;
    const int konum = t.RecId();
    const bool kdvDahil = KdvDahilBelgeTipiMi(belge.FBelgeTipi);
    // Read once before the loop, as these rates are the same for each line; the line's own
    // discount rates are looked up per row.
    const TArrExtended belgeOranlari = belge.BelgeIskontolariniBul(0);
    // With one document discount its row takes the shares of the lines; with
    // several, each keeps its own total, as one sum would count them twice.
    int belgeIndirimleri = 0;
    const int fTip = t.FieldIndex(F("LINETYPE"));
    for (int i = 0; i < t.RecordCount(); ++i) {
        const int tip = t.ValueAt(i, fTip).toInt();
        if (MalSayilmaz(tip))
            ++belgeIndirimleri;
    }
    double toplam = 0;
    for (t.First(); !t.Eof(); t.Next()) {
        const int tip = t.FieldByName(F("LINETYPE")).AsInteger();
        if (MalzemeSatiriMi(tip) && t.FieldByName(F("NETAMOUNT")).AsFloat() > 0) {
            THesaplamalar &h = Hesapla;
            h.Clear();
            h.iIndirimTipi = itBelgeYuzdeInd;
            h.fltSatirIskOranlari = belge.MalzemeninSatirIskontolariniBul(t.RecId(), 0);
            h.fltBelgeIskOranlari = belgeOranlari;
            h.fltMiktar = t.FieldByName(F("AMOUNT")).AsFloat();
            h.fltKdvOrani = t.FieldByName(F("RATE")).AsFloat();
            h.fltBirimFiyat = t.FieldByName(F("PRICE")).AsFloat();
            h.fltDovizliBirimFiyat = t.FieldByName(F("CURRSELLPRICE")).AsFloat();
            h.fltDovizKuru = t.FieldByName(F("SELLCURRRATE")).AsFloat();
            h.boolKdvDahil = kdvDahil;
            // A line the calculator cannot work out keeps its earlier values and adds nothing to
            // the discount sum.
            if (!h.SatirIndirimHesapla())
                continue;
            t.Edit();
            t.FieldByName(F("VATAMNT")).SetValue(RoundAmount(-2, h.fltKdvTutari));
            t.FieldByName(F("VATMATRAH")).SetValue(RoundAmount(-2, h.fltKdvsizTutar));
            t.FieldByName(F("VATAMNT_NOROUND")).SetValue(h.fltKdvTutari);
            t.FieldByName(F("VATMATRAH_NOROUND")).SetValue(h.fltKdvsizTutar);
            t.FieldByName(F("VATAMNT_NOROUNDDVZ")).SetValue(h.fltKdvTutariNoRound);
            t.FieldByName(F("VATMATRAH_NOROUNDDVZ")).SetValue(h.fltKdvsizTutarNoRound);
            t.FieldByName(F("TOTALDISCOUNTS"))
                .SetValue(h.fltSatirIskTutari + h.fltToplamBelgeAltiIskTutari);
            if (!t.Post())
                t.Cancel();
            toplam += h.fltToplamBelgeAltiIskTutari;
        } else if (MalSayilmaz(tip) && belgeIndirimleri == 1) {
            // Discounts are negative in memory.
            t.Edit();
            t.FieldByName(F("TOTAL")).SetValue(-RoundAmount(-2, toplam));
            if (!t.Post())
                t.Cancel();
        }
    }
    // The loop has run to the end of the table, so the row that was current before is restored for
    // the caller.
    if (konum > 0)
        t.GotoRecId(konum);
    belge.GenelToplamHesapla();
}

// Fills the open sale and its journal from the chosen rows. It runs inside the transaction opened
// by SatisEkraninaAktar and does no clean-up itself: on false the caller rolls back and empties
// the screen. With `tamIade` the document discounts are copied as rows; otherwise they are applied
// anew to the goods that come back.
bool THizliIade::Aktar(TSatisBelgesi &belge, const TFisGunluguEkrani &ekran, bool tamIade)
{
    Database *db = belge.LokalBaglanti();
    EkraniBosalt(belge, ekran);
    belge.strBaslangicSaati = Clock::CurrentNow().toString(QStringLiteral("HH:mm:ss"));
    MemTable &q = dxMemSatis;
    MemTable &t = belge.dxMemSatis;
    // Old record id to new record id of the rows copied, used for related rows and for serial
    // numbers.
    QHash<int, int> satirNolari;
    for (q.First(); !q.Eof(); q.Next()) {
        if (q.FieldByName(F("Sec")).AsInteger() != 1)
            continue;
        const int tip = q.FieldByName(F("LINETYPE")).AsInteger();
        if (tamIade) {
            // In a full return each document discount or charge follows a separator row of its
            // own.
            if (BelgeSeviyesindeMi(tip)) {
                t.Append();
                t.FieldByName(F("LINETYPE")).SetValue(int(stAraToplamAyraci));
                if (!t.Post()) {
                    t.Cancel();
                    return false;
                }
            }
        } else if (BelgeIndirimiMi(tip)) {
            // The discount again, as a percentage of what comes back.
            SatisEkraniSatirlariniHesapla(belge);
            BelgeyeIndirimUygula(belge, q.FieldByName(F("RATE")).AsFloat(),
                                 q.FieldByName(F("DISC1CODE")).AsString(), IndirimTuru(tip),
                                 q.FieldByName(F("SELLCURRCODE")).AsString(),
                                 q.FieldByName(F("SELLCURRTYPE")).AsInteger(),
                                 q.FieldByName(F("SELLCURRRATE")).AsFloat());
            // The discount has been applied from its RATE, so its old row, with the total of the
            // whole sale, must not be copied as well.
            continue;
        }
        if (!IadeSatiriAktar(belge, satirNolari))
            return false;
    }

    MemTable &sl = belge.dxMemSLTrans;
    for (int i = 0; i < dxMemSLTrans.RecordCount(); ++i) {
        if (Deger(dxMemSLTrans, i, "Sec").toInt() != 1)
            continue;
        sl.Append();
        for (const char *alan :
             {"TYPE_", "STFICHEREF", "ITEMREF", "SERIALREF", "SERIALNO", "SatisGuid"})
            sl.FieldByName(F(alan)).SetValue(Deger(dxMemSLTrans, i, alan));
        // The serial number has to follow its line to the new record id, which goes into both
        // number fields below. If the line was not copied, the number after the current row count
        // is used.
        const int satir =
            satirNolari.value(Deger(dxMemSLTrans, i, "StlineSatirNo").toInt(), t.RecordCount() + 1);
        sl.FieldByName(F("STLINEREF")).SetValue(satir);
        sl.FieldByName(F("StlineSatirNo")).SetValue(satir);
        sl.Post();
    }

    // The customer of the sale, by its card number.
    const QString kartNo = prv_strCustCardNo.trimmed();
    TMusteriKarti musteri;
    if (!kartNo.isEmpty()) {
        musteri.strCardNo = kartNo;
        musteri.Bul(db);
    }
    // A card number alone is not enough: unless the search gives a positive iLogicalref, all four
    // customer references become 0 and the screen's customer fields are blanked.
    const bool musteriVar = !kartNo.isEmpty() && musteri.iLogicalref > 0;
    belge.iMusteriKartCariRef = musteriVar ? musteri.iLogoCLRef : 0;
    belge.iMusteriKartCrmRef = musteriVar ? musteri.iLogoCrmRef : 0;
    belge.iMusteriKartReferansi = musteriVar ? musteri.iLogicalref : 0;
    belge.iMusteriKartCrmTipi = musteriVar ? musteri.iLogoCRMType : 0;
    if (ekran.MusteriAlanlariniYaz)
        ekran.MusteriAlanlariniYaz(
            musteriVar ? musteri.strName + QLatin1Char(' ') + musteri.strSurname : QString(),
            musteriVar ? kartNo : QString(),
            musteriVar ? MusteriTipiMetni(musteri.iLogoCRMType) : QString());
    // This depends only on the card number, so it is written even when no customer was found for
    // it.
    if (!kartNo.isEmpty())
        BekleyenFiseKartNoYaz(kartNo, db);
    // These link fields tie the return to the sale it comes from; a failed copy clears them again.
    belge.iHizliIadeFisReferansi = iStFicheRef;
    belge.guidHizliIadeControlGuid = guidParentControlGuid;
    belge.strHizliIadeExtId = strEXTID;
    if (ekran.MusteriDisplayPanelGuncelle)
        ekran.MusteriDisplayPanelGuncelle();

    const bool kapali = prv_iDocState != 0;
    belge.FBelgeDurumu = kapali ? bdKapali : bdAcik;
    if (ekran.BelgeDurumuEtiketiniYaz)
        ekran.BelgeDurumuEtiketiniYaz(Tr("Belge Durumu") + QStringLiteral(" : ") +
                                      (kapali ? Tr("Kapalı") : Tr("Açık")));
    switch (prv_iStfFicheType) {
    case 1:
        belge.FEvrakTipi = evFis;
        break;
    case 4:
        belge.FEvrakTipi = evEFatura;
        break;
    case 0:
    case 2:
        belge.FEvrakTipi = evFatura;
        break;
    default: // an assignment sale keeps the screen's kind
        break;
    }
    FiyatTipiOdemeKisitlariniYukle(prv_iFiyatNo, db);
    if (prv_iFiyatNo > 0 && ekran.FiyatTipiEtiketiniYaz) {
        const QString ad = FiyatTipiAdiGetir(prv_iFiyatNo, db);
        if (!ad.trimmed().isEmpty())
            ekran.FiyatTipiEtiketiniYaz(ad);
    }
    const int iadeTipi = IadeBelgeTipi(prv_iStfType);
    // FBelgeTipi is a quint8, so the type is limited to 0 to 255 instead of wrapping round. The
    // journal below receives the unlimited value.
    belge.FBelgeTipi = quint8(qBound(0, iadeTipi, 255));
    belge.FIadeSekli = isHizliIade;
    belge.BelgeTipiniLabeleYazdir();
    // The journal keeps the return's own type, so a restart brings back what it was.
    BekleyenFisTipiniYaz(iadeTipi, db);
    // Uses the customer reference set above: 1 without a customer, 2 with one.
    belge.SatisDurumu = belge.iMusteriKartReferansi < 1 ? 1 : 2;

    // The link to the sale goes into the journal header, so that a restart keeps it.
    // Its failure costs only the link after a restart: the screen's own link fields
    // still drive the save. A savepoint keeps the rest of the copy alive on engines
    // that abort the whole transaction on a failed statement.
    if (db) {
        QString hata;
        const bool yer = db->Exec(QStringLiteral("SAVEPOINT HIZLIIADE_BAG"), {}, &hata);
        // The update is tried only when the savepoint was made. Otherwise `hata` holds the
        // savepoint's error, and that is what the log shows.
        const bool yazildi =
            yer && db->Exec(QStringLiteral("UPDATE BV_TMPSTFICHE SET EXTID = :E, "
                                           "PARENTCONTROLGUID = :G WHERE KSCODE = :K"),
                            {{QStringLiteral("E"), strEXTID},
                             {QStringLiteral("G"), guidParentControlGuid},
                             {QStringLiteral("K"), Session().KSCODE}},
                            &hata);
        if (yer && !yazildi)
            db->Exec(QStringLiteral("ROLLBACK TO SAVEPOINT HIZLIIADE_BAG"));
        // Rolling back to a savepoint does not remove it, so it is released after a failure as
        // well as after a success.
        if (yer)
            db->Exec(QStringLiteral("RELEASE SAVEPOINT HIZLIIADE_BAG"));
        if (!yazildi)
            WriteAppLog(QStringLiteral("Hızlı iade: fişin satışa bağı bekleyen fişe yazılamadı "
                                       "(EXTID, PARENTCONTROLGUID): ") +
                        hata);
    }
    // The last recalculation comes after the document type has been set, because whether prices
    // include VAT follows from that type.
    SatisEkraniSatirlariniHesapla(belge);
    return true;
}

// The checks come first and leave the open sale untouched when they refuse. Only after
// BeginTransaction does the copy empty the sale, and from there each failure ends in the same
// rollback and reset.
bool THizliIade::SatisEkraninaAktar(TSatisBelgesi &belge, const TFisGunluguEkrani &ekran)
{
    MemTable &q = dxMemSatis;
    if (q.IsEmpty())
        return false;
    // A quantity still being edited is posted first, so that it is checked and then copied; if it
    // is refused, the screen stays open.
    if (q.IsEditing() && !q.Post())
        return false;
    bool malVar = false;
    for (int i = 0; i < q.RecordCount(); ++i) {
        if (Deger(q, i, "Sec").toInt() == 1 && !MalSayilmaz(Deger(q, i, "LINETYPE").toInt()))
            malVar = true;
    }
    const bool tamIade = TumSatirlarSeciliMi();
    // Picks up rows that a clicked selection can leave out, such as a document charge or the
    // rounding discount, so that a full return carries them too.
    if (tamIade)
        HepsiniSec();
    if (!malVar) {
        ShowNoticeMessage(Tr("İade işlemi için malzeme seçilmelidir."));
        return false;
    }
    if (Session().CashBoxModu && Session().IadeEdilenSatis.ECRUID.trimmed().isEmpty()) {
        ShowNoticeMessage(Tr("Token cihazına gönderilmeyen satışın hızlı iadesi alınamaz."));
        return false;
    }
    Database *db = belge.LokalBaglanti();
    if (!db || !db->BeginTransaction()) {
        ShowWarningMessage(HataMetni(db ? db->LastError() : Tr("Veritabanı bağlantısı yok.")));
        return false;
    }
    const TSatisBasligi onceki(belge);
    MemTable &t = belge.dxMemSatis;
    // There is no return between this and EnableControls below, so the two stay paired on success
    // and on failure.
    t.DisableControls();
    bool tamam = Aktar(belge, ekran, tamIade);
    QString hata;
    if (tamam && !db->Commit()) {
        // The text is taken before Rollback, which may change the connection's last error.
        hata = db->LastError();
        tamam = false;
    }
    if (!tamam) {
        // Nothing of the copy stays: neither on the screen nor in the journal.
        db->Rollback();
        // A journal header written during the copy went with the rollback, so the flag must not
        // say that there is one.
        belge.GunlukBaslikVar = false;
        EkraniBosalt(belge, ekran);
        onceki.GeriKoy(belge);
        // The sale that was open before has already been emptied, so its customer is not brought
        // back; only the document type, kind, state and return mode are.
        belge.iMusteriKartReferansi = belge.iMusteriKartCariRef = belge.iMusteriKartCrmRef = 0;
        belge.iMusteriKartCrmTipi = 0;
        belge.iHizliIadeFisReferansi = 0;
        belge.guidHizliIadeControlGuid = QUuid();
        belge.strHizliIadeExtId.clear();
        belge.SatisDurumu = 0;
        belge.BelgeTipiniLabeleYazdir();
        if (ekran.MusteriAlanlariniYaz)
            ekran.MusteriAlanlariniYaz(QString(), QString(), QString());
        // Only a failed commit fills `hata`. When Aktar itself gives false, no warning is shown
        // here.
        if (!hata.isEmpty())
            ShowWarningMessage(HataMetni(hata));
    }
    t.EnableControls();
    return tamam;
}
