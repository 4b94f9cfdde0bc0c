/*
 * Cancels a scanned or keyed quantity of an item on the open receipt and records it as a separate
 * cancellation line. `MalzemeIptalEt` looks the item up, collects the matching lines newest first,
 * reduces them one by one while adding up their amounts, then appends a line carrying those
 * amounts negated. The receipt lives in a memory table whose posts are mirrored to a journal in
 * the database, so the two must change together. The transaction covers the journal, while
 * `TIptalIslemi` keeps copies of the touched rows so that memory can follow a rollback. Serials,
 * totals, the customer display and promotions are handled only after the commit.
 */
#include "LineCancel.h"

#include <QList>

#include "CurrencyLookups.h"
#include "EntryParsing.h"
#include "ItemPricing.h"
#include "LineAdd.h"
#include "LinePromotions.h"
#include "MessageHelpers.h"
#include "ReceiptJournal.h"
#include "RoutinesCrypto.h"
#include "RoutinesNumbers.h"
#include "SaleDevice.h"
#include "SalesDocument.h"
#include "SerialStock.h"
#include "Session.h"
#include "app/Text.h"
#include "db/Database.h"

namespace {

// Used for the stored money amounts; quantities and the unit price go through `R6` instead.
double R2(double value)
{
    return RoundAmount(-2, value);
}

// Quantities are compared only after this rounding, so that sums of fractional amounts do not
// differ by floating-point residue.
double R6(double value)
{
    return RoundAmount(-6, value);
}

// The cancelled shares of the taken lines.
struct TIptalPaylari
{
    // The same struct also holds a single line's full values before it is reduced, so the field
    // order here must match the braced initialiser of `once`.
    double VATMATRAH = 0;
    double VATMATRAH_NOROUNDDVZ = 0;
    double VATAMNT = 0;
    double VATAMNT_NOROUNDDVZ = 0;
    double TOTALDISCOUNTS = 0;
    double ADDTAXAMOUNT = 0;
};

// A row's values before the cancellation touched it, to put memory back when
// the database refuses the cancellation.
struct TSatirYedegi
{
    int RecId = 0;
    // One value per field in field index order; `GeriAl` writes them back by that index.
    QVariantList Degerler;
};

// Undo record for one cancellation. Each row must be passed through `Yedekle` before its first
// `Edit`, and `GeriAl` may run only after the journal has been rolled back.
class TIptalIslemi
{
public:
    explicit TIptalIslemi(MemTable &satirlar)
        : t(satirlar)
    {
    }

    // Remembers the current row once, before its first change.
    void Yedekle()
    {
        const int recId = t.RecId();
        // A row can be posted twice, first with its reduced quantity and then recalculated.
        // Keeping the first copy means the undo returns to the state before the cancellation, not
        // to a halfway one.
        for (const TSatirYedegi &y : m_yedekler) {
            if (y.RecId == recId)
                return;
        }
        TSatirYedegi y{recId, {}};
        for (int i = 0; i < t.FieldCount(); ++i)
            y.Degerler << t.FieldByIndex(i).Value();
        m_yedekler << y;
    }

    // Posts the row; a refused post is cancelled (the mirror has shown why).
    bool Gonder()
    {
        if (t.Post())
            return true;
        // Takes the row out of edit mode, so that the caller can move on to the undo.
        t.Cancel();
        return false;
    }

    void EklenenSatir(int recId) { m_eklenen = recId; }

    // Memory as it was; the journal has been rolled back already, so the mirror is kept out.
    void GeriAl()
    {
        // An edit still open would stand in the way of moving to the saved rows.
        if (t.IsEditing())
            t.Cancel();
        const auto ayna = t.BeforePost;
        // With the hook in place each restoring post would be written to the journal again,
        // although the rollback has already put the journal right.
        t.BeforePost = nullptr;
        for (const TSatirYedegi &y : m_yedekler) {
            if (!t.GotoRecId(y.RecId))
                continue;
            t.Edit();
            for (int i = 0; i < y.Degerler.size(); ++i)
                t.FieldByIndex(i).SetValue(y.Degerler.at(i));
            t.Post();
        }
        // The added line has no earlier values to return to, so it is deleted instead.
        if (m_eklenen > 0 && t.GotoRecId(m_eklenen))
            t.Delete();
        t.BeforePost = ayna;
    }

private:
    MemTable &t;
    QList<TSatirYedegi> m_yedekler;
    // 0 means that no cancellation line has been posted yet.
    int m_eklenen = 0;
};

// The first line of `satirTipi` related to `recId`, by its RecId; 0 when none.
int BagliSatirBul(MemTable &t, int satirTipi, int recId)
{
    // Reads by row number rather than through the cursor; callers move to the returned RecId
    // themselves.
    const int fTip = t.FieldIndex(QStringLiteral("LINETYPE"));
    const int fBagli = t.FieldIndex(QStringLiteral("RELATEDLINENR"));
    for (int row = 0; row < t.RecordCount(); ++row) {
        if (t.ValueAt(row, fTip).toInt() == satirTipi && t.ValueAt(row, fBagli).toInt() == recId)
            return t.RecIdAt(row);
    }
    return 0;
}

// Puts the screen back to normal sale entry after a refusal, a failure or a success. The label
// callback may be empty. `girisiTemizle` is true on the failing paths and false after a completed
// cancellation.
void GirisDurumunuSifirla(TSatisBelgesi &belge, TSatirEklemeEkrani &ekran,
                          const std::function<void(const QString &)> &islemTipiEtiketi,
                          bool girisiTemizle)
{
    MiktariSifirla(belge, ekran, girisiTemizle);
    belge.FGirisTipi = gtSatis;
    if (islemTipiEtiketi)
        islemTipiEtiketi(Tr("Satış"));
}

} // namespace

bool MalzemeIptalEt(TSatisBelgesi &belge, TSatirEklemeEkrani &ekran, MemTable &calisma,
                    const QString &aramaDegeri, int aramaTipi,
                    const std::function<void(const QString &)> &islemTipiEtiketi)
{
    MemTable &t = belge.dxMemSatis;
    Database *db = belge.LokalBaglanti();
    // For refusals with nothing to undo in memory; once rows have been changed, `basarisiz` has to
    // be used instead.
    const auto reddet = [&](const char *mesaj) {
        ShowNoticeMessage(Tr(mesaj));
        GirisDurumunuSifirla(belge, ekran, islemTipiEtiketi, true);
        return false;
    };

    // Identify the item
    QString deger = aramaDegeri.trimmed();
    // Type 1 matches by barcode and is the default; an empty search value falls back to the entry
    // box and is also read as type 1.
    int tip = aramaTipi > 0 ? aramaTipi : 1;
    if (deger.isEmpty()) {
        deger = ekran.GirisOku().trimmed();
        tip = 1;
    }
    TMalzemeBilgisi m;
    switch (MalzemeGetir(belge, ekran, deger, tip, m)) {
    case TMalzemeAramaSonucu::Bulundu:
        break;
    case TMalzemeAramaSonucu::Bulunamadi:
        if (tip == 4)
            ShowNoticeMessage(
                Tr("%s koduna sahip malzeme bulunamadı.").replace(QStringLiteral("%s"), deger));
        else
            ShowNoticeMessage(Tr("Bu barkoda sahip malzeme bulunamadı."));
        // The entry state is left as it is here, so the operator can correct the code and try
        // again.
        ekran.GiriseOdaklan(true);
        return false;
    case TMalzemeAramaSonucu::Reddedildi:
        return false;
    }
    TFiyatBilgisi fiyat;
    // Only the currency code and rate are taken from this price. The amounts of the cancellation
    // come from the receipt lines, so a price changed since the sale does not alter them.
    BirimFiyatGetir(db, deger, tip, belge.SatisDurumu, ekran.KartNoOku(), fiyat);
    // Must come before `GirilenMiktar` is read, because a weighed item gets its quantity here.
    if (m.iItemStatus == 1)
        TeraziMiktariniBul(belge);
    const double miktar = belge.GirilenMiktar;

    // First pass, newest line first: what the receipt holds of the item.
    const int fTip = t.FieldIndex(QStringLiteral("LINETYPE"));
    const int fBarkod = t.FieldIndex(QStringLiteral("BARCODE"));
    const int fMalzeme = t.FieldIndex(QStringLiteral("ITEMREF"));
    const int fVaryant = t.FieldIndex(QStringLiteral("VARIANTREF"));
    const int fNetMiktar = t.FieldIndex(QStringLiteral("NETAMOUNT"));
    const int fIndirimTipi = t.FieldIndex(QStringLiteral("DISCTYPE"));
    QList<int> eslesenler;
    double eslesenToplam = 0;
    // The work table is scratch space for the promotion-priced matches and may still hold rows of
    // an earlier call.
    calisma.EmptyTable();
    for (int row = t.RecordCount() - 1; row >= 0; --row) {
        const double netMiktar = t.ValueAt(row, fNetMiktar).toDouble();
        // Lines already cancelled whole have a net quantity of 0 and are passed over, which also
        // keeps the later division by the line's quantity valid.
        if (!MalzemeSatiriMi(t.ValueAt(row, fTip).toInt()) || !(netMiktar > 0))
            continue;
        const bool eslesir = tip == 1 ? t.ValueAt(row, fBarkod).toString() == m.strBarcode
                                      : t.ValueAt(row, fMalzeme).toInt() == m.iItemRef &&
                                            t.ValueAt(row, fVaryant).toInt() == m.iVariantRef;
        if (!eslesir)
            continue;
        eslesenler << t.RecIdAt(row);
        eslesenToplam += netMiktar;
        if (t.ValueAt(row, fIndirimTipi).toInt() == 8) {
            calisma.Append();
            calisma.FieldByName(QStringLiteral("dxMemSatisRecID")).SetValue(t.RecIdAt(row));
            calisma.FieldByName(QStringLiteral("AMOUNT")).SetValue(netMiktar);
            calisma.Post();
        }
    }
    // Only positive quantities were added, so a sum of exactly 0 means that nothing matched.
    if (eslesenToplam == 0)
        return reddet("İptal edilecek ürün bulunamadı.");

    int secilen = 0;
    if (!calisma.IsEmpty()) {
        for (calisma.First(); !calisma.Eof(); calisma.Next()) {
            // A promotion-priced line can go alone only when its quantity equals the requested
            // one. With such lines of 2 and 3, cancelling 3 picks the second, cancelling 4 is
            // refused because the total of 5 is larger, and cancelling 5 takes both.
            if (R6(calisma.FieldByName(QStringLiteral("AMOUNT")).AsFloat()) == R6(miktar)) {
                secilen = calisma.FieldByName(QStringLiteral("dxMemSatisRecID")).AsInteger();
                break;
            }
        }
        if (secilen == 0 && R6(eslesenToplam) > R6(miktar))
            return reddet(
                "İptal edilecek ürüne promosyon uygulandığından ürünün tamamı iptal edilmelidir.");
    }
    // Cancelling exactly what is left is allowed: with 5 on the receipt, 5 passes and 6 is
    // refused.
    if (R6(eslesenToplam) < R6(miktar))
        return reddet("İptal edilecek ürün miktarı, ürünün satış miktarından fazla olmamalıdır.");
    // No promotion-priced line holds the quantity alone but the quantity is the whole
    // item: every matching line goes, which is what the promotion rule asks for.
    const QList<int> alinacaklar = secilen > 0 ? QList<int>{secilen} : eslesenler;

    // Everything below is one change of the receipt: one transaction for the journal,
    // and memory put back when any step is refused.
    const bool kendiIslemi = db && !db->InTransaction();
    // When the caller already has a transaction open, this function neither commits nor rolls
    // back; on failure it restores memory and returns false, and the journal is left to the
    // caller.
    if (kendiIslemi && !db->BeginTransaction()) {
        ShowWarningMessage(HataMetni(db->LastError()));
        GirisDurumunuSifirla(belge, ekran, islemTipiEtiketi, true);
        return false;
    }
    TIptalIslemi islem(t);
    const auto basarisiz = [&]() {
        if (kendiIslemi)
            db->Rollback();
        // Runs after the rollback, as the undo does not write to the journal itself.
        islem.GeriAl();
        GirisDurumunuSifirla(belge, ekran, islemTipiEtiketi, true);
        return false;
    };
    const auto f = [&t](const char *alan) { return t.FieldByName(QLatin1String(alan)); };
    // Read before any line is reduced, so that each recalculation below uses the same document
    // discount rates.
    const TArrExtended belgeOranlari = belge.BelgeIskontolariniBul(0);

    // Second pass, `SatirdanIptalEt` for each taken line.
    TIptalPaylari pay;
    double kalan = miktar;
    double alinanToplam = 0;
    int alinanSayisi = 0;
    int promosyonOrtagi = 0;
    QList<QUuid> serisiDonenler;
    // Each way out of the loop has to call `EnableControls` again before anything else.
    t.DisableControls();
    for (const int recId : alinacaklar) {
        if (!t.GotoRecId(recId))
            continue;
        const double q = f("NETAMOUNT").AsFloat();
        double k;
        // Cancelling 4 from lines of 3 and 5: the first gives 3 and leaves 1 to take, the second
        // gives 1 and keeps 4.
        if (q > kalan) {
            k = kalan;
            kalan = 0;
        } else {
            k = q;
            kalan -= q;
        }
        // Taken before the edit, since the recalculation below replaces these amounts with those
        // of the reduced quantity.
        const TIptalPaylari once{f("VATMATRAH").AsFloat(),      f("VATMATRAH_NOROUNDDVZ").AsFloat(),
                                 f("VATAMNT").AsFloat(),        f("VATAMNT_NOROUNDDVZ").AsFloat(),
                                 f("TOTALDISCOUNTS").AsFloat(), f("ADDTAXAMOUNT").AsFloat()};
        // Rounding turns a residue such as 0.0000000001 into a true 0, which the whole-line test
        // below depends on.
        const double yeniMiktar = RoundAmount(-8, q - k);
        islem.Yedekle();
        t.Edit();
        f("NETAMOUNT").SetValue(yeniMiktar);
        f("CANCELLED").SetValue(1);
        if (!islem.Gonder()) {
            t.EnableControls();
            return basarisiz();
        }
        if (f("iPromosyonTipi").AsInteger() == 3)
            promosyonOrtagi = f("iMalzemePromoReferansi").AsInteger();

        if (yeniMiktar == 0) {
            // Only collected here; the serials go back to stock after the commit, so a refused
            // cancellation leaves them assigned to the line.
            if (f("SERINOSTATUS").AsInteger() == 1)
                serisiDonenler << f("GUID").AsGuid();
            // Charges and discounts attached to the line have no meaning once its quantity is 0,
            // so they are zeroed with it. A partly cancelled line keeps them.
            for (const int bagliTip :
                 {int(stSatirMasrafi), int(stSatirIndirimi), int(stPromosyonSatirIndirimi)}) {
                const int bagli = BagliSatirBul(t, bagliTip, recId);
                if (bagli == 0 || !t.GotoRecId(bagli))
                    continue;
                islem.Yedekle();
                t.Edit();
                f("NETAMOUNT").SetValue(0.0);
                f("CANCELLED").SetValue(1);
                if (!islem.Gonder()) {
                    t.EnableControls();
                    return basarisiz();
                }
            }
            // The search for related lines moved the cursor, while the recalculation and `f` work
            // on the current row.
            t.GotoRecId(recId);
        }

        // The cancelled part of the line's original quantity. Taking 1 out of 5 gives 0.2, so a
        // tax base of 50 adds 10 to the shares.
        const double oran = k / q;
        pay.VATMATRAH += once.VATMATRAH * oran;
        pay.VATMATRAH_NOROUNDDVZ += once.VATMATRAH_NOROUNDDVZ * oran;
        pay.VATAMNT += once.VATAMNT * oran;
        pay.VATAMNT_NOROUNDDVZ += once.VATAMNT_NOROUNDDVZ * oran;
        pay.TOTALDISCOUNTS += once.TOTALDISCOUNTS * oran;
        pay.ADDTAXAMOUNT += once.ADDTAXAMOUNT * oran;

        QString hata;
        if (belge.SatiriYenidenHesapla(itBelgeYuzdeInd,
                                       belge.MalzemeninSatirIskontolariniBul(recId, 0),
                                       &belgeOranlari, -2, &hata)) {
            // The copy made before the first edit covers this second post as well.
            if (!islem.Gonder()) {
                t.EnableControls();
                return basarisiz();
            }
        }
        ++alinanSayisi;
        // Adds the line's full former quantity, not the part taken, so the loop ends as soon as
        // the visited lines cover the request. In the example of 3 and 5 this is 8 against 4.
        alinanToplam += q;
        if (R6(alinanToplam) >= R6(miktar))
            break;
    }
    t.EnableControls();
    // No row has been changed on this path, so ending the transaction is enough and memory needs
    // no restoring.
    if (alinanSayisi == 0) {
        if (kendiIslemi)
            db->Rollback();
        return reddet("İptal edilecek ürün bulunamadı.");
    }

    // The cancellation line
    const bool kdvDahil = KdvDahilBelgeTipiMi(belge.FBelgeTipi);
    const bool toptanMusteri = belge.iMusteriKartCrmTipi == 1;
    const double birimMatrahDvz = pay.VATMATRAH_NOROUNDDVZ / miktar;
    const double birimKdvDvz = pay.VATAMNT_NOROUNDDVZ / miktar;
    // For shares of 100 base and 20 VAT over a quantity of 4, a VAT-inclusive document gets a unit
    // price of 30 and a total of -120; otherwise 25 and -100.
    const double birimFiyat = R6(kdvDahil ? birimMatrahDvz + birimKdvDvz : birimMatrahDvz);
    // Built from the shares and not from unit price times quantity, so the rounding of the unit
    // price does not enter the total.
    const double toplam = R2(R6(-(kdvDahil ? pay.VATMATRAH_NOROUNDDVZ + pay.VATAMNT_NOROUNDDVZ
                                           : pay.VATMATRAH_NOROUNDDVZ)));
    const double kur = fiyat.Kur;
    t.Append();
    const int iptalSatiri = t.RecId();
    f("LINETYPE").SetValue(int(stIptal));
    f("TESLIM").SetValue(0);
    f("BARCODE").SetValue(m.strBarcode);
    f("SELLCURRCODE").SetValue(fiyat.DovizKodu);
    f("SELLCURRRATE").SetValue(kur);
    f("SELLCURRTYPE").SetValue(DovizTipiGetir(fiyat.DovizKodu, db));
    // The quantity stays positive on a cancellation line; the reversal is carried by the negative
    // total, tax and discount amounts.
    f("AMOUNT").SetValue(miktar);
    f("NETAMOUNT").SetValue(miktar);
    f("RATE").SetValue(toptanMusteri ? m.fltWholeSaleVat : m.fltVat);
    f("VATDEPCODE").SetValue(toptanMusteri ? m.strWholeSaleKdvDepNr : m.strKdvDepNr);
    f("ADDTAXRATE").SetValue(m.fltAddTaxRate);
    f("CONVFACT").SetValue(m.fltConvfact);
    f("PRICE").SetValue(birimFiyat);
    f("TOTAL").SetValue(toplam);
    // Without a positive rate no currency amounts are written.
    if (kur > 0) {
        f("CURRSELLPRICE").SetValue(BirimBasinaTutar(birimFiyat, kur));
        f("CURRTOTAL").SetValue(R2(BirimBasinaTutar(toplam, kur)));
    }
    f("VATAMNT").SetValue(-R2(pay.VATAMNT));
    f("VATMATRAH").SetValue(-R2(pay.VATMATRAH));
    // The NOROUND fields keep the exact shares beside the rounded ones above.
    f("VATAMNT_NOROUND").SetValue(-pay.VATAMNT);
    f("VATMATRAH_NOROUND").SetValue(-pay.VATMATRAH);
    f("VATAMNT_NOROUNDDVZ").SetValue(-pay.VATAMNT_NOROUNDDVZ);
    f("VATMATRAH_NOROUNDDVZ").SetValue(-pay.VATMATRAH_NOROUNDDVZ);
    f("TOTALDISCOUNTS").SetValue(-pay.TOTALDISCOUNTS);
    f("ADDTAXAMOUNT").SetValue(-R2(pay.ADDTAXAMOUNT));
    f("SALESMANCODE").SetValue(belge.strSaticiKodu);
    f("SHIPDATE")
        .SetValue(belge.prv_dtSevkTarihi.isValid() ? QVariant(belge.prv_dtSevkTarihi) : QVariant());
    f("TRANSCODE").SetValue(belge.strIadeOzelkod);
    f("ITEMSERIALNO").SetValue(QString());
    f("UNITCODE").SetValue(m.strUnitCode);
    f("ITEMNAME").SetValue(m.strItemName);
    f("ITEMCODE").SetValue(m.strItemCode);
    f("ITEMREF").SetValue(m.iItemRef);
    f("VARIANTREF").SetValue(m.iVariantRef);
    f("SERINOSTATUS").SetValue(m.iSeriNoStatus);
    f("iPromoStatus").SetValue(m.iPromoStatus);
    f("RYNCODE").SetValue(m.strRynCode);
    f("SPECODE").SetValue(m.strSpecode);
    f("SPECODE2").SetValue(m.strSpecode2);
    f("SPECODE3").SetValue(m.strSpecode3);
    f("SPECODE4").SetValue(m.strSpecode4);
    f("SPECODE5").SetValue(m.strSpecode5);
    f("PRODUCERCODE").SetValue(m.strProducerCode);
    f("CATEGORYCODE").SetValue(m.strCategoryCode);
    f("SUPPLIERCODE").SetValue(m.strSupplierCode);
    f("DISCTYPE").SetValue(0);
    f("ACTIVATIONREF").SetValue(0);
    f("SALEITEMID").SetValue(0);
    // The line gets identifiers of its own instead of sharing those of a line it cancels.
    f("ECRGUID").SetValue(GuidOlustur());
    f("GUID").SetValue(GuidOlustur());
    f("iTartiliUrun").SetValue(m.iItemStatus == 1 ? 1 : 0);
    if (!islem.Gonder())
        return basarisiz();
    // Registered only after a successful post; a refused one was already cancelled in `Gonder`,
    // leaving no row to delete.
    islem.EklenenSatir(iptalSatiri);

    // The partner line of a kind-3 promotion leaves the receipt with its discounts:
    // journal rows inside the transaction, memory rows once it is committed.
    QList<int> silinecekler;
    // The reference was picked up from a reduced line in the loop; 0 means no partner is involved.
    if (promosyonOrtagi > 0 && t.GotoRecId(promosyonOrtagi)) {
        silinecekler << promosyonOrtagi;
        for (const int bagliTip : {int(stPromosyonSatirIndirimi), int(stSatirIndirimi)}) {
            if (const int bagli = BagliSatirBul(t, bagliTip, promosyonOrtagi))
                silinecekler << bagli;
        }
    }
    for (const int recId : silinecekler) {
        // Memory still holds these rows at this point. `GeriAl` can rewrite existing rows but
        // cannot bring back deleted ones, which is why the memory deletes wait for the commit.
        if (!GeciciSatiriSil(recId, db))
            return basarisiz();
    }
    if (kendiIslemi && !db->Commit()) {
        ShowWarningMessage(HataMetni(db->LastError()));
        return basarisiz();
    }
    for (const int recId : silinecekler) {
        if (t.GotoRecId(recId))
            t.Delete();
    }
    // A line cancelled whole hands its serials back to the store's stock.
    for (const QUuid &guid : std::as_const(serisiDonenler))
        SatirSerileriniStogaGeriVer(db, belge.dxMemSLTrans, guid, true);

    // The deletes may have moved the cursor, and the display call below reads currency and price
    // from the current row.
    t.GotoRecId(iptalSatiri);
    // Has to follow the deletes and precede the display, so that the net total shown reflects the
    // finished cancellation.
    belge.GenelToplamHesapla();
    const int dil = Session().LANGUAGEID;
    double netToplam = 0;
    if (belge.dxMemTotals.Active() && !belge.dxMemTotals.IsEmpty())
        netToplam =
            belge.dxMemTotals.ValueAt(0, belge.dxMemTotals.FieldIndex(QStringLiteral("NETTOTAL")))
                .toDouble();
    SatisCihazi().DisplayeVeriGonder(
        0, dil == 3 || dil == 4 ? QStringLiteral("Cancel") : Tr("İptal"),
        f("SELLCURRCODE").AsString(), f("CURRSELLPRICE").AsFloat(), netToplam);
    SatiraPromosyonUygula(belge, gtIptal);
    GirisDurumunuSifirla(belge, ekran, islemTipiEtiketi, false);
    return true;
}
