/*
 * Turns an entry (typed text, scanned barcode, item code, quick key or parcel content) into one
 * posted line of `dxMemSatis`. The entry handlers at the end choose the search type and call
 * MalzemeSatiraEkle, which runs look-up, stock, VAT, quantity, price and serial steps before
 * SatisSatiriniYaz posts the row. The steps share state through `belge`: `GirilenMiktar` is the
 * quantity of the line in progress and `Hesapla` holds its amounts, so their order matters. What
 * the screen must do is reached through the hooks of `ekran`, several of which may be unset. A
 * step that fails late undoes what came before, such as serials already taken.
 */
#include "LineAdd.h"

#include <cmath>

#include <QSet>

#include "SaleDevice.h"
#include "EInvoiceUsers.h"
#include "CardLookups.h"
#include "CurrencyLookups.h"
#include "ItemPricing.h"
#include "MessageHelpers.h"
#include "OperatingChecks.h"
#include "ReceiptJournal.h"
#include "RoutinesCrypto.h"
#include "RoutinesNumbers.h"
#include "SalesDocument.h"
#include "SerialStock.h"
#include "Session.h"
#include "SqlHelpers.h"
#include "UserRights.h"
#include "app/Clock.h"
#include "app/Text.h"
#include "db/Query.h"

namespace {

constexpr int kEnter = 13;
constexpr int kSatirAciklamasiUzunlugu = 101; // ITEMSERIALNO of the line table

// The text is translated with its `%s` still in it, so the placeholder belongs to the translation
// key; every `%s` then becomes the same value.
QString Yuzdes(const char *metin, const QString &deger)
{
    return Tr(metin).replace(QStringLiteral("%s"), deger);
}

// The parcels being expanded: a parcel that contains itself, directly or
// through another parcel, would never end.
QSet<int> &AcilanKoliler()
{
    // One set for the whole process, because the expansion recurses through MalzemeSatiraEkle,
    // which has no parameter to carry it.
    static QSet<int> koliler;
    return koliler;
}

} // namespace

// New lines are orders only when the setting is 2; any other value gives a sale.
int VarsayilanSatirTipi()
{
    return Session().DEFAULTDELIVERYCHECK == 2 ? stSiparis : stSatis;
}

// 1 is delivered, 0 is still to be delivered. With DEFAULTDELIVERYCHECK 2 the result is 0, unless
// MaliSunucuModu is on: then it is 1, although VarsayilanSatirTipi still answers stSiparis.
int VarsayilanTeslimDurumu()
{
    const SessionValues &s = Session();
    return s.MaliSunucuModu || s.DEFAULTDELIVERYCHECK != 2 ? 1 : 0;
}

// Sums what the receipt already holds of one item and variant, so the stock check counts lines not
// yet taken off the balance. Sale and order lines of positive NETAMOUNT count: lines of 2 and 3
// with one of -1 give 5. A table not yet opened gives 0.
double SatistakiMiktariBul(const TSatisBelgesi &belge, int itemRef, int variantRef)
{
    const MemTable &t = belge.dxMemSatis;
    if (!t.Active())
        return 0;
    const int satirTipi = t.FieldIndex(QStringLiteral("LINETYPE"));
    const int net = t.FieldIndex(QStringLiteral("NETAMOUNT"));
    const int malzeme = t.FieldIndex(QStringLiteral("ITEMREF"));
    const int varyant = t.FieldIndex(QStringLiteral("VARIANTREF"));
    double toplam = 0;
    for (int row = 0; row < t.RecordCount(); ++row) {
        const int tip = t.ValueAt(row, satirTipi).toInt();
        const double miktar = t.ValueAt(row, net).toDouble();
        if ((tip == stSatis || tip == stSiparis) && miktar > 0 &&
            t.ValueAt(row, malzeme).toInt() == itemRef &&
            t.ValueAt(row, varyant).toInt() == variantRef)
            toplam += miktar;
    }
    return toplam;
}

namespace {

bool Onaylandi(const QString &soru)
{
    return AskConfirmation(soru) == mrYes;
}

// Devam goes on with the add, Siparis goes on but makes the line an order, and Son ends the add
// with the message shown and the quantity already reset.
enum class TStokSonucu { Devam, Siparis, Son };

// The stock policy of NEGLEVELCTRL for a sale type.
TStokSonucu StokPolitikasiniUygula(TSatisBelgesi &belge, TSatirEklemeEkrani &ekran,
                                   const TMalzemeBilgisi &m)
{
    // Only 1, 2 and 3 are policies; any other value, or a document that is not a sale, skips the
    // balance read altogether.
    const int politika = Session().NEGLEVELCTRL;
    if (!SatisBelgeTipiMi(belge.FBelgeTipi) || politika < 1 || politika > 3)
        return TStokSonucu::Devam;
    double bakiye = 0;
    // A balance that could not be read ends the add rather than letting the item through
    // unchecked.
    if (!MalzemeMerkezBakiyesiGetir(m.iItemRef, m.iVariantRef, politika == 3 ? 0 : 1, bakiye)) {
        MiktariSifirla(belge, ekran);
        return TStokSonucu::Son;
    }
    // With a balance of 5 and 3 already on the receipt, an entry of 2 leaves 0 and passes, while
    // an entry of 3 leaves -1 and meets the policy.
    const double kalan =
        bakiye - SatistakiMiktariBul(belge, m.iItemRef, m.iVariantRef) - belge.GirilenMiktar;
    if (!(kalan < 0))
        return TStokSonucu::Devam;
    // Policy 1 asks and may continue as a sale, 2 refuses outright, 3 asks and may continue as an
    // order. A declined question falls out of the switch to the common reset below.
    switch (politika) {
    case 1:
        if (Onaylandi(Tr("Malzeme negatif stok seviyesine düşmektedir. İşleme devam edilecektir.")))
            return TStokSonucu::Devam;
        break;
    case 2:
        ShowNoticeMessage(Tr("Negatif stok seviyesine düşen malzeme satılamaz."));
        break;
    default:
        if (Onaylandi(Tr("Malzeme negatif stok seviyesine düşmektedir. Sipariş verilecektir.")))
            return TStokSonucu::Siparis;
        break;
    }
    MiktariSifirla(belge, ekran);
    return TStokSonucu::Son;
}

} // namespace

// The document-only preparation of a new sale, for a host without its own.
bool SatisiHazirla(TSatisBelgesi &belge, TSatirEklemeEkrani &ekran)
{
    // A host with its own preparation replaces everything below, including the date check and the
    // setting of `SatisDurumu`.
    if (ekran.SatisaHazirla)
        return ekran.SatisaHazirla();
    // A state other than 0 means the sale has begun; the start time and price state of its first
    // line must not be overwritten by later ones.
    if (belge.SatisDurumu != 0)
        return true;
    if (!SistemTarihiGuncelMi())
        return false;
    // The state later selects the price source: 2 reads the customer's price list, 1 the standard
    // price. It is therefore set before the unit price is looked for.
    belge.SatisDurumu = belge.iMusteriKartReferansi > 0 ? 2 : 1;
    belge.strBaslangicSaati = Clock::CurrentNow().toString(QStringLiteral("hh:mm:ss"));
    belge.boolTaksitHareketiVarMi = false;
    return true;
}

namespace {

// `Devam` starts false, so each early return of SeriNoBilgisiniAl means that the add must stop.
struct TSeriSonucu
{
    bool Devam = false;
    bool Siparis = false;
    QString SatirAciklamasi;
};

// Status 1 opens the serial dialog, status 3 asks for a text, and any other status passes straight
// through with `Devam` set. The GUID is that of the line to come, so that the rows the dialog
// appends can be found by it before the line exists.
TSeriSonucu SeriNoBilgisiniAl(TSatisBelgesi &belge, TSatirEklemeEkrani &ekran,
                              const TMalzemeBilgisi &m, const QUuid &satirGuid)
{
    TSeriSonucu sonuc;
    if (m.iSeriNoStatus == 1) {
        int secilen = 0;
        int islemTipi = 0;
        int enFazla = 0;
        // An unset hook counts as a cancelled dialog: an item tracked by serial is not sold
        // without one.
        if (!ekran.SeriNoGiris ||
            !ekran.SeriNoGiris(m.iItemRef, satirGuid, secilen, islemTipi, enFazla, false)) {
            ekran.GirisiTemizle();
            return sonuc;
        }
        // Operation type 1 orders the item instead of picking serials, and keeps the entered
        // quantity. In the other case the number of serials picked becomes the quantity: three
        // serials make a line of 3, whatever was entered.
        if (islemTipi == 1) {
            if (!Onaylandi(Yuzdes("%s ürünü için sipariş verilecektir.", m.strItemName))) {
                ekran.GirisiTemizle();
                return sonuc;
            }
            sonuc.Siparis = true;
        } else {
            // A sale of no serial would be a line of nothing.
            if (secilen <= 0) {
                ekran.GirisiTemizle();
                return sonuc;
            }
            belge.GirilenMiktar = secilen;
        }
        belge.Hesapla.fltMiktar = belge.GirilenMiktar;
    } else if (m.iSeriNoStatus == 3) {
        QString metin;
        // Trimming comes before the test, so a text of blanks alone is refused like an empty one.
        const bool tamam = ekran.ManuelSeriNoGiris && ekran.ManuelSeriNoGiris(metin);
        metin = metin.trimmed();
        if (!tamam || metin.isEmpty()) {
            ShowNoticeMessage(Yuzdes("%s ürünü için açıklama girilmelidir.", m.strItemName));
            ekran.GirisiTemizle();
            return sonuc;
        }
        // Cut to what the column holds; the rest of a longer text is dropped without a message.
        sonuc.SatirAciklamasi = metin.left(kSatirAciklamasiUzunlugu);
    }
    sonuc.Devam = true;
    return sonuc;
}

// The serial rows the dialog appended for a line that was not added: their
// serials go back into stock.
void SeriSatirlariniSil(TSatisBelgesi &belge, const QUuid &satirGuid)
{
    SatirSerileriniStogaGeriVer(belge.LokalBaglanti(), belge.dxMemSLTrans, satirGuid, true);
}

// Turns NaN and infinity into 0, so that neither the rounding nor the table receives them.
double Sonlu(double deger)
{
    return std::isfinite(deger) ? deger : 0.0;
}

// Writes to the row that is being appended or edited; the caller posts or cancels it.
void AlanYaz(MemTable &t, const char *alan, const QVariant &deger)
{
    t.FieldByName(QLatin1String(alan)).SetValue(deger);
}

// Writes one text column of the new line and posts it; a refused post keeps the line as it was.
void SatirAlaniniDegistir(TSatisBelgesi &belge, int recId, const char *alan, const QString &deger)
{
    // The record is looked up again by its id because hooks run since the post may have moved the
    // cursor. If it is gone, nothing is written.
    MemTable &t = belge.dxMemSatis;
    if (!t.GotoRecId(recId))
        return;
    t.Edit();
    AlanYaz(t, alan, deger);
    if (!t.Post())
        t.Cancel();
}

} // namespace

// The resting quantity is 1, not 0: the next entry without a quantity sells one piece. The
// calculator is cleared as well, so anything still needed from `Hesapla` must be read before this
// call.
void MiktariSifirla(TSatisBelgesi &belge, TSatirEklemeEkrani &ekran, bool girisiTemizle)
{
    belge.GirilenMiktar = 1;
    belge.Hesapla.Clear();
    ekran.MiktarYaz(QStringLiteral("1x"));
    if (girisiTemizle)
        ekran.GirisiTemizle();
}

// Adds each content of the parcel as a line of its own by calling MalzemeSatiraEkle with search
// type 2, which comes back here when a content is itself a parcel. The first content that fails
// stops the loop and gives false, but lines already posted stay. A parcel without contents gives
// true.
bool KoliIceriginiEkle(TSatisBelgesi &belge, TSatirEklemeEkrani &ekran, int koliMalzemeRef)
{
    Database *db = belge.LokalBaglanti();
    if (!db)
        return false;
    // If parcel 10 holds 20 and 20 holds 10, the third call finds 10 in the set and returns false,
    // which ends both outer loops.
    QSet<int> &acilanlar = AcilanKoliler();
    if (acilanlar.contains(koliMalzemeRef))
        return false;
    Query q(*db);
    // The EXISTS test leaves out contents whose item card no longer exists, so that they do not
    // stop the others.
    if (!OpenQuery(QStringLiteral("SELECT C.ITEMREF, C.AMOUNT FROM BV_ITMCASE C XXNOLOCKXX"
                                  " WHERE C.MAINITEMREF = :REF AND EXISTS (SELECT 1 FROM BV_ITEMS I"
                                  " XXNOLOCKXX WHERE I.ITEMREF = C.ITEMREF)"
                                  " ORDER BY C.LOGICALREF"),
                   q, {{QStringLiteral("REF"), koliMalzemeRef}}, false, true))
        return false;
    // Entered only after the query has opened; a failed read above leaves no mark behind.
    acilanlar.insert(koliMalzemeRef);
    // The destructor takes the parcel out of the set on every way out of the function. Left in, it
    // would be refused for as long as the process runs.
    const struct KoliKapat
    {
        int ref;
        ~KoliKapat() { AcilanKoliler().remove(ref); }
    } kapat{koliMalzemeRef};
    bool hepsi = true;
    for (q.First(); !q.Eof(); q.Next()) {
        belge.FMalzemeTipi = mtAdetli;
        const int icerik = q.FieldByName(QStringLiteral("ITEMREF")).AsInteger();
        const double miktar = q.FieldByName(QStringLiteral("AMOUNT")).AsFloat();
        if (!MalzemeSatiraEkle(belge, ekran, QString::number(icerik), miktar, 0, 2)) {
            hepsi = false;
            break;
        }
    }
    return hepsi;
}

// Customers of CRM type 1 take the wholesale department and rate, all others the retail pair. A
// rate of 0 is valid; only a negative one, or the department "-1", refuses the line.
bool KdvDepartmaniniAl(TSatisBelgesi &belge, TSatirEklemeEkrani &ekran, const TMalzemeBilgisi &m,
                       QString &departman, double &kdvOrani)
{
    const bool toptan = belge.iMusteriKartCrmTipi == 1;
    departman = toptan ? m.strWholeSaleKdvDepNr : m.strKdvDepNr;
    kdvOrani = toptan ? m.fltWholeSaleVat : m.fltVat;
    if (departman == QLatin1String("-1") || kdvOrani < 0) {
        MiktariSifirla(belge, ekran);
        ShowWarningMessage(Tr("Hatalı KDV departmanı."));
        return false;
    }
    return true;
}

// Opens the working tables if needed and starts the calculator for one line. Clear comes first
// because the values set after it would be lost. Quantity is written again before the final
// calculation, since the serial step can still change it.
void HesaplamayiHazirla(TSatisBelgesi &belge, const TMalzemeBilgisi &m, double kdvOrani)
{
    for (MemTable *t : {&belge.dxMemSatis, &belge.dxMemOdeme, &belge.dxMemSLTrans}) {
        if (!t->Active())
            t->Open();
    }
    THesaplamalar &h = belge.Hesapla;
    h.Clear();
    h.fltMiktar = belge.GirilenMiktar;
    h.fltKdvOrani = kdvOrani;
    h.fltIlaveVergiOrani = m.fltAddTaxRate;
}

// Posts the line from three sources: the item `m`, the choices in `y`, and the amounts in
// `belge.Hesapla`, which must already have been calculated for this line. False means that the
// post was refused and the appended row cancelled; returning the serials is left to the caller.
bool SatisSatiriniYaz(TSatisBelgesi &belge, const TMalzemeBilgisi &m, const TYeniSatisSatiri &y)
{
    const THesaplamalar &h = belge.Hesapla;
    const int tutarHanesi = -2;
    MemTable &t = belge.dxMemSatis;
    t.Append();
    AlanYaz(t, "GUID", y.Guid);
    AlanYaz(t, "ITEMSERIALNO", y.SatirAciklamasi);
    AlanYaz(t, "iTartiliUrun", m.iItemStatus == 1 ? 1 : 0);
    AlanYaz(t, "LINETYPE", y.SatirTipi);
    AlanYaz(t, "TESLIM", y.Teslim);
    AlanYaz(t, "SELLCURRCODE", y.DovizKodu);
    AlanYaz(t, "SELLCURRRATE", y.Kur);
    // The map gives 0 for a code it does not know, which leads to a read. Only a type other than 0
    // is kept, so an unresolved currency is asked for again with the next line.
    int dovizTipi = belge.DovizTipleri.value(y.DovizKodu);
    if (dovizTipi == 0) {
        dovizTipi = DovizTipiGetir(y.DovizKodu, belge.LokalBaglanti());
        if (dovizTipi != 0)
            belge.DovizTipleri.insert(y.DovizKodu, dovizTipi);
    }
    AlanYaz(t, "SELLCURRTYPE", dovizTipi);
    AlanYaz(t, "BARCODE", y.Barkod);
    AlanYaz(t, "AMOUNT", belge.GirilenMiktar);
    // Starts equal to AMOUNT; this is the column that SatistakiMiktariBul sums.
    AlanYaz(t, "NETAMOUNT", belge.GirilenMiktar);
    AlanYaz(t, "RATE", y.KdvOrani);
    AlanYaz(t, "VATDEPCODE", y.Departman);
    AlanYaz(t, "ADDTAXRATE", m.fltAddTaxRate);
    AlanYaz(t, "PRICE", y.Fiyat);
    AlanYaz(t, "CURRSELLPRICE", y.DovizliFiyat);
    // VAT and its base are stored twice, rounded here and unrounded in the NOROUND columns, so
    // that later sums need not start from rounded figures.
    AlanYaz(t, "TOTAL", RoundAmount(tutarHanesi, Sonlu(h.fltToplamTutar)));
    AlanYaz(t, "CURRTOTAL", RoundAmount(tutarHanesi, Sonlu(h.fltDovizliToplamTutar)));
    AlanYaz(t, "VATAMNT", RoundAmount(tutarHanesi, Sonlu(h.fltKdvTutari)));
    AlanYaz(t, "VATMATRAH", RoundAmount(tutarHanesi, Sonlu(h.fltKdvsizTutar)));
    AlanYaz(t, "ADDTAXAMOUNT", RoundAmount(tutarHanesi, Sonlu(h.fltIlaveVergiTutari)));
    AlanYaz(t, "VATAMNT_NOROUND", Sonlu(h.fltKdvTutari));
    AlanYaz(t, "VATMATRAH_NOROUND", Sonlu(h.fltKdvsizTutar));
    AlanYaz(t, "VATAMNT_NOROUNDDVZ", Sonlu(h.fltKdvTutariNoRound));
    AlanYaz(t, "VATMATRAH_NOROUNDDVZ", Sonlu(h.fltKdvsizTutarNoRound));
    AlanYaz(t, "TOTALDISCOUNTS", Sonlu(h.fltSatirIskTutari));
    AlanYaz(t, "SALESMANCODE", belge.strSaticiKodu);
    AlanYaz(t, "SHIPDATE", belge.prv_dtSevkTarihi);
    AlanYaz(t, "TRANSCODE", belge.strIadeOzelkod);
    AlanYaz(t, "UNITCODE", m.strUnitCode);
    AlanYaz(t, "ITEMNAME", m.strItemName);
    AlanYaz(t, "ITEMCODE", m.strItemCode);
    AlanYaz(t, "ITEMREF", m.iItemRef);
    AlanYaz(t, "VARIANTREF", m.iVariantRef);
    AlanYaz(t, "SERINOSTATUS", m.iSeriNoStatus);
    AlanYaz(t, "DISCTYPE", 0);
    AlanYaz(t, "ACTIVATIONREF", y.AktivasyonRef);
    AlanYaz(t, "iPromoStatus", m.iPromoStatus);
    AlanYaz(t, "RYNCODE", m.strRynCode);
    AlanYaz(t, "SPECODE", m.strSpecode);
    AlanYaz(t, "SPECODE2", m.strSpecode2);
    AlanYaz(t, "SPECODE3", m.strSpecode3);
    AlanYaz(t, "SPECODE4", m.strSpecode4);
    AlanYaz(t, "SPECODE5", m.strSpecode5);
    AlanYaz(t, "PRODUCERCODE", m.strProducerCode);
    AlanYaz(t, "CATEGORYCODE", m.strCategoryCode);
    AlanYaz(t, "SUPPLIERCODE", m.strSupplierCode);
    AlanYaz(t, "CONVFACT", m.fltConvfact);
    // A second identifier, separate from GUID, which links the line to its serial rows.
    AlanYaz(t, "ECRGUID", GuidOlustur());
    AlanYaz(t, "SALEITEMID", 0);
    // The item codes are kept only once the line is posted, so the promotions never find codes for
    // a line that was refused.
    if (t.Post()) {
        SatirinMalzemeKodlariniKoy(y.Guid, m);
        return true;
    }
    t.Cancel();
    return false;
}

// The totals are recalculated first because the net total sent to the display is read from the
// table they fill; with no row there it is 0.
void SatirToplaminiGoster(TSatisBelgesi &belge, const QString &malzemeAdi, const QString &dovizKodu,
                          double dovizliFiyat)
{
    belge.GenelToplamHesapla();
    const double netToplam =
        belge.dxMemTotals.IsEmpty()
            ? 0.0
            : belge.dxMemTotals.ValueAt(0, belge.dxMemTotals.FieldIndex(QStringLiteral("NETTOTAL")))
                  .toDouble();
    SatisCihazi().DisplayeVeriGonder(0, malzemeAdi, dovizKodu, dovizliFiyat, netToplam);
}

// `aramaTipi` is 1 barcode, 2 item reference, 3 variant reference, 4 item code. A `miktar` of 0
// keeps `GirilenMiktar` as entered. True means the line was posted, or for a parcel all its
// contents, even if a follow-up question stayed unanswered; in cancel mode it is the answer of the
// hook.
bool MalzemeSatiraEkle(TSatisBelgesi &belge, TSatirEklemeEkrani &ekran, const QString &aramaDegeri,
                       double miktar, int tus, int aramaTipi)
{
    const SessionValues &s = Session();

    // Locks
    if (belge.EvrakOdemeKonumundaMi() || EftPosaGonderilmisBelgeMi() || fnHizliIadeKontrolu(belge))
        return false;

    // E-invoice postbox
    if (ekran.EFaturaPaneliGorunur && ekran.EFaturaPaneliGorunur() && s.EFaturaGonderimAcik &&
        PostaKutusuEtiketiGetir(belge.iMusteriKartReferansi).trimmed().isEmpty()) {
        ShowNoticeMessage(Tr("E-Fatura mükellefi posta kutusu bilgileri güncellenmelidir."));
        return false;
    }

    // Price type back to the default one on a new sale
    if (belge.IslemBostami())
        belge.iFiyatTipi = -1;
    // Done only while the receipt is empty, so that the restrictions of a sale in progress are not
    // replaced between two lines.
    if (!s.CashPriceAppAcik && belge.IslemBostami()) {
        FiyatTipiOdemeKisitlariniYukle(s.DEFPRCLINENR, belge.LokalBaglanti());
        if (ekran.FiyatTipiEtiketiniBosalt)
            ekran.FiyatTipiEtiketiniBosalt();
    }

    // Cancel mode
    if (belge.FGirisTipi == gtIptal) {
        // In cancel mode nothing is added: the hook gets an empty work table for the lines to
        // cancel and its answer ends the call. Without the hook the result is false.
        MemTable calisma;
        calisma.setObjectName(QStringLiteral("dxMemIptal"));
        calisma.AddField(QStringLiteral("dxMemSatisRecID"), FieldType::Integer);
        calisma.AddField(QStringLiteral("AMOUNT"), FieldType::Float);
        calisma.Open();
        return ekran.MalzemeIptalEt && ekran.MalzemeIptalEt(calisma, aramaDegeri, aramaTipi);
    }

    // Look-up
    QString deger = aramaDegeri;
    // Copies, because the look-up rewrites them: choosing a variant turns the search into that
    // variant. The price step needs the rewritten pair, while the messages below name what was
    // entered.
    int tip = aramaTipi;
    TMalzemeBilgisi m;
    switch (MalzemeGetir(belge, ekran, deger, tip, m)) {
    case TMalzemeAramaSonucu::Bulundu:
        break;
    case TMalzemeAramaSonucu::Bulunamadi:
        if (aramaTipi == 4)
            ShowNoticeMessage(Yuzdes("%s koduna sahip malzeme bulunamadı.", aramaDegeri));
        else
            ShowNoticeMessage(Tr("Bu barkoda sahip malzeme bulunamadı."));
        ekran.GiriseOdaklan(true);
        return false;
    // The look-up has already shown its message, so none follows here.
    case TMalzemeAramaSonucu::Reddedildi:
        return false;
    }

    // Stock policy
    const TStokSonucu stok = StokPolitikasiniUygula(belge, ekran, m);
    if (stok == TStokSonucu::Son)
        return false;

    // Serial-tracked items need their right
    if (m.iSeriNoStatus == 1 && CheckUserRight(14, false, true))
        return false;

    // VAT department
    QString departman;
    double kdvOrani = 0;
    if (!KdvDepartmaniniAl(belge, ekran, m, departman, kdvOrani))
        return false;

    // A new sale
    if (!SatisiHazirla(belge, ekran))
        return false;

    // Weighed items
    double teraziTutari = 0;
    if (m.iItemStatus == 1) {
        teraziTutari = TeraziMiktariniBul(belge);
        // The barcode searched for, or the item's own when the search was by code or reference.
        const QString bulunanMetin = tip == 1 ? deger : m.strBarcode;
        // A seven-character code of the weighed kind carries no weight, so the connected scale is
        // asked. `okundu` tells a failed read from a weight of 0, which the quantity check further
        // down refuses.
        if (s.SCALETYPE != 0 && bulunanMetin.size() == 7 &&
            TeraziTipiniBul(bulunanMetin, ekran.TeraziTanimlari) == mtTeraziliGramajli) {
            bool okundu = false;
            const double agirlik = OnlineTeraziAgirligiAl(belge, ekran, bulunanMetin, m.strItemCode,
                                                          okundu, m.strUnitCode, m.strItemName);
            if (!okundu) {
                MiktariSifirla(belge, ekran);
                ekran.GiriseOdaklan();
                return false;
            }
            belge.GirilenMiktar = agirlik;
        }
    }

    // A quantity given by the caller
    if (std::isfinite(miktar) && miktar > 0)
        belge.GirilenMiktar = miktar;

    // A parcel adds its contents instead of itself
    if (m.iType == 1)
        return KoliIceriginiEkle(belge, ekran, m.iItemRef);

    // Unreadable weights and counts leave nothing to sell.
    if (!std::isfinite(belge.GirilenMiktar) || !(belge.GirilenMiktar > 0)) {
        MiktariSifirla(belge, ekran);
        ShowWarningMessage(Tr("Miktar sıfırdan büyük olmalıdır."));
        return false;
    }

    // The calculator
    HesaplamayiHazirla(belge, m, kdvOrani);
    THesaplamalar &h = belge.Hesapla;

    // Unit price
    TFiyatBilgisi fiyat;
    int aktivasyonRef = 0;
    if (SatirBirimFiyatiniBul(belge, ekran, deger, tip, m, kdvOrani, teraziTutari, fiyat,
                              aktivasyonRef) == TFiyatSonucu::SessizSonu) {
        // A cancelled dialog ends without a message and clears only the calculator here.
        h.Clear();
        return false;
    }
    // Written as a negation so that NaN is refused together with 0 and negative prices.
    if (!(fiyat.Fiyat > 0)) {
        MiktariSifirla(belge, ekran);
        ShowWarningMessage(Tr("Fiyat sıfır olduğu için satış yapılamaz."));
        return false;
    }

    // Serial numbers or the line text
    const QUuid satirGuid = GuidOlustur();
    // From here on serial rows may exist for `satirGuid`, so every later failure must call
    // SeriSatirlariniSil before it returns.
    const TSeriSonucu seri = SeriNoBilgisiniAl(belge, ekran, m, satirGuid);
    if (!seri.Devam)
        return false;

    // The line
    h.fltMiktar = belge.GirilenMiktar;
    // Even document types have prices with VAT included, odd ones without: type 2 gives true, type
    // 3 false.
    h.boolKdvDahil = belge.FBelgeTipi % 2 == 0;
    h.fltBirimFiyat = fiyat.Fiyat;
    h.fltDovizliBirimFiyat = fiyat.DovizliFiyat;
    h.fltDovizKuru = fiyat.Kur;
    if (!h.Hesapla()) {
        // Copied before MiktariSifirla, which clears the calculator that holds the reason.
        const QString neden = h.SonHata();
        SeriSatirlariniSil(belge, satirGuid);
        MiktariSifirla(belge, ekran);
        // What the error dispatcher would show had the division been made.
        ShowNoticeMessage(HataMetni(neden));
        return false;
    }

    // Append and post; the journal mirrors the post or refuses it.
    int satirTipi = VarsayilanSatirTipi();
    // Later rules win: the default first, then the answer of the serial dialog, then the stock
    // policy. A serial item sold normally thus starts as stSatis with delivery 1, but becomes
    // stSiparis with 0 when the stock question ended in an order.
    int teslim = VarsayilanTeslimDurumu();
    if (m.iSeriNoStatus == 1) {
        satirTipi = seri.Siparis ? stSiparis : stSatis;
        teslim = seri.Siparis ? 0 : 1;
    }
    if (stok == TStokSonucu::Siparis) {
        satirTipi = stSiparis;
        teslim = 0;
    }
    TYeniSatisSatiri y;
    y.Guid = satirGuid;
    y.SatirAciklamasi = seri.SatirAciklamasi;
    y.SatirTipi = satirTipi;
    y.Teslim = teslim;
    y.DovizKodu = fiyat.DovizKodu;
    y.Kur = fiyat.Kur;
    y.Barkod = m.strBarcode;
    // Kept by barcode on the document, as the line table gets only CONVFACT; a repeated barcode
    // overwrites its earlier pair.
    belge.BarkodKatsayilari.insert(m.strBarcode, {m.fltKatsayi1, m.fltKatsayi2});
    y.Departman = departman;
    y.KdvOrani = kdvOrani;
    y.Fiyat = fiyat.Fiyat;
    y.DovizliFiyat = fiyat.DovizliFiyat;
    y.AktivasyonRef = aktivasyonRef;
    // Both requirements are read before the post because they decide whether its journal row may
    // wait: their dialogs would otherwise come between the post and the promotions.
    const bool saticiZorunlu = ZorunlulukVarMi(17);
    const bool hareketKoduZorunlu = (IadeBelgeTipiMi(belge.FBelgeTipi) && ZorunlulukVarMi(2)) ||
                                    (SatisBelgeTipiMi(belge.FBelgeTipi) && ZorunlulukVarMi(26));
    // When the line promotions follow the post at once, the line's journal row
    // waits for them: what they give goes with it in one transaction.
    belge.SatirEklemesiniTut = !fiyat.MusteriFiyati && ekran.SatiraPromosyonUygula &&
                               Session().PROMOTIONSTYLE == 0 && !saticiZorunlu &&
                               !hareketKoduZorunlu;
    const bool yazildi = SatisSatiriniYaz(belge, m, y);
    // Lowered at once, so that only this post is held and the later edits of the line are not.
    belge.SatirEklemesiniTut = false;
    // The id is noted while the new line is current; everything below finds the line by it,
    // whatever the hooks do to the cursor.
    const int recId = belge.dxMemSatis.RecId();
    // Raising the flag is only a request. The line counts as held when the journal really kept a
    // row and that row is this one.
    const bool tutuldu = yazildi && belge.TutulanSatir && belge.TutulanSatir->SatirNo == recId;
    if (!yazildi) {
        SeriSatirlariniSil(belge, satirGuid);
        MiktariSifirla(belge, ekran);
        return false;
    }

    // Totals and the customer display
    SatirToplaminiGoster(belge, m.strItemName, fiyat.DovizKodu, fiyat.DovizliFiyat);

    // Set only after the post, so a refused entry leaves it as the key handler cleared it.
    ekran.boolUrunBulunduSesiCal = true;

    // Compulsory salesperson
    if (saticiZorunlu) {
        if (!belge.strSaticiKodu.trimmed().isEmpty()) {
            SatirAlaniniDegistir(belge, recId, "SALESMANCODE", belge.strSaticiKodu);
        } else {
            // The line stays posted; the button hook asks for the salesperson afterwards.
            ekran.GirisiTemizle();
            if (ekran.SaticiButonu)
                ekran.SaticiButonu();
        }
    }

    // Compulsory movement special code
    if (hareketKoduZorunlu) {
        if (belge.strIadeOzelkod.trimmed().isEmpty() && ekran.HareketOzelkoduButonu)
            ekran.HareketOzelkoduButonu();
        // Tested again after the hook, which may have been closed without a code. The line is
        // already posted, so the result is still true.
        if (belge.strIadeOzelkod.trimmed().isEmpty()) {
            ShowNoticeMessage(Tr("Hareket özelkodu girilmelidir."));
            return true;
        }
        SatirAlaniniDegistir(belge, recId, "TRANSCODE", belge.strIadeOzelkod);
    }

    // Line promotions, unless the customer's price list gave the price
    if (!fiyat.MusteriFiyati) {
        // The promotions work on the current record, and the steps above may have left another one
        // current.
        belge.dxMemSatis.GotoRecId(recId);
        if (ekran.SatiraPromosyonUygula)
            ekran.SatiraPromosyonUygula(gtSatis);
    }
    // The kept line alone when no change of the promotions took it. Refused,
    // the line leaves the receipt as a refused post would have kept it out.
    if (tutuldu && belge.TutulanSatir && belge.TutulanSatir->SatirNo == recId &&
        !TutulanSatiriYaz(belge)) {
        // Undoes the posted line in order: an open edit is cancelled before the cursor moves, the
        // row is deleted, the totals are recalculated without it, and then the serials and the
        // quantity are released.
        MemTable &t = belge.dxMemSatis;
        if (t.IsEditing())
            t.Cancel();
        if (t.GotoRecId(recId))
            t.Delete();
        belge.GenelToplamHesapla();
        SeriSatirlariniSil(belge, satirGuid);
        MiktariSifirla(belge, ekran);
        return false;
    }

    // The entry field is left alone here; the entry handlers below clear and focus it themselves
    // after success and failure alike.
    MiktariSifirla(belge, ekran, false);
    if (ekran.TusBasildi)
        ekran.TusBasildi(tus);
    return true;
}

// Acts on Enter only, but every key clears the sound flag, so that a hit is not signalled again by
// the next key. GirisMetniniCoz decides whether the text is a salesperson code, an item code or a
// barcode.
void edtEntranceKeyDown(TSatisBelgesi &belge, TSatirEklemeEkrani &ekran, int tus)
{
    ekran.boolUrunBulunduSesiCal = false;
    if (tus != kEnter)
        return;
    const QString metin = ekran.GirisOku().trimmed();
    const TGirisCozumu cozum = GirisMetniniCoz(metin, ekran.TeraziTanimlari);
    switch (cozum.Yol) {
    case TGirisYolu::Yok:
        return;
    case TGirisYolu::SaticiKodu:
        SaticiKoduAta(belge, ekran, cozum.AramaDegeri);
        return;
    case TGirisYolu::MalzemeKodu:
        if (!GirisKilitleriniGec(belge, ekran))
            return;
        belge.FMalzemeTipi = mtAdetli;
        MalzemeSatiraEkle(belge, ekran, cozum.AramaDegeri, 0, tus, 4);
        ekran.GirisiTemizle();
        ekran.GiriseOdaklan();
        return;
    case TGirisYolu::Barkod: {
        if (!GirisKilitleriniGec(belge, ekran))
            return;
        belge.FMalzemeTipi = mtAdetli;
        // Holds the text as read for the duration of the add, since `barkod` may be replaced by
        // the decoded one. It is emptied afterwards so that the next entry does not find it.
        belge.strOrjinalBarkod = metin;
        QString barkod = metin;
        // Only texts longer than the limit are split as scale barcodes; one of exactly
        // kBolunmeSiniri characters is searched as it is.
        if (metin.size() > kBolunmeSiniri) {
            barkod = TeraziBarkodunuCoz(belge, belge.strOrjinalBarkod, ekran.TeraziTanimlari);
            ekran.GirisiYaz(barkod);
        }
        // Quantity 0 leaves `GirilenMiktar` to what was entered before or set by the decoding.
        MalzemeSatiraEkle(belge, ekran, barkod, 0, tus, 1);
        belge.strOrjinalBarkod.clear();
        ekran.GirisiTemizle();
        ekran.GiriseOdaklan();
        return;
    }
    }
}

// A variant reference takes precedence over the item reference. With both 0 or negative nothing is
// added and the result is false, but the entry field is still cleared and focused.
bool HizliTusMalzemesiniEkle(TSatisBelgesi &belge, TSatirEklemeEkrani &ekran, int malzemeRef,
                             int varyantRef)
{
    if (!GirisKilitleriniGec(belge, ekran))
        return false;
    ekran.boolUrunBulunduSesiCal = false;
    belge.FMalzemeTipi = mtAdetli;
    bool eklendi = false;
    if (varyantRef > 0)
        eklendi = MalzemeSatiraEkle(belge, ekran, QString::number(varyantRef), 0, 0, 3);
    else if (malzemeRef > 0)
        eklendi = MalzemeSatiraEkle(belge, ekran, QString::number(malzemeRef), 0, 0, 2);
    ekran.GirisiTemizle();
    ekran.GiriseOdaklan();
    return eklendi;
}
