/*
 * Turns a typed or scanned item into a priced line, keeps a document's totals and writes its lines
 * to the database. MenuSatiriEkle finds the item, prices it, appends the row and then has
 * MenuToplamlariniHesapla rebuild the totals from all lines. MenuSatirlariniYaz later reads the
 * same table in row order, once the header exists. TMenuBelgesi supplies the customer, the sale
 * state and the quantity; the last two come from the open sales document when there is one.
 */
#include "MenuLines.h"

#include <cmath>

#include "CurrencyLookups.h"
#include "DocumentRows.h"
#include "ItemPricing.h"
#include "MessageHelpers.h"
#include "RoutinesCrypto.h"
#include "RoutinesNumbers.h"
#include "SalesDocument.h"
#include "Session.h"
#include "UserRights.h"
#include "app/Text.h"
#include "db/Database.h"

namespace {

using S = QString;

double R2(double value)
{
    return RoundAmount(-2, value);
}

double R6(double value)
{
    return RoundAmount(-6, value);
}

double Sayi(MemTable &t, const char *alan)
{
    const double v = t.FieldByName(S::fromLatin1(alan)).AsFloat();
    return std::isfinite(v) ? v : 0.0;
}

void Yaz(MemTable &t, const char *alan, const QVariant &deger)
{
    t.FieldByName(S::fromLatin1(alan)).SetValue(deger);
}

} // namespace

// The open document is looked up on each call, as a sales screen may have come or gone since the
// last one. The result is a reference, so an assignment changes the state of whichever sale is
// current.
quint8 &TMenuBelgesi::SatisDurumu()
{
    TSatisBelgesi *acik = AcikSatisBelgesi();
    return acik ? acik->SatisDurumu : m_satisDurumu;
}

double &TMenuBelgesi::GirilenMiktar()
{
    TSatisBelgesi *acik = AcikSatisBelgesi();
    return acik ? acik->GirilenMiktar : m_girilenMiktar;
}

// SatisaHazirla has to run before the fields are filled: in TUrunDegisimi it clears the name and
// card number when a new sale starts without a customer. The state is set again at the end because
// SatisaHazirla derived it from the previous customer.
void TMenuBelgesi::MusteriyiAl(const QString &adi, const QString &kartNo, int cariRef, int crmRef,
                               int referans, int kartTipi)
{
    if (!SatisaHazirla())
        return;
    strMusteriAdi = adi;
    strMusteriKartNo = kartNo;
    iMusteriKartCariRef = cariRef;
    iMusteriKartCrmRef = crmRef;
    iMusteriKartReferansi = referans;
    iMusteriKartCrmTipi = kartTipi;
    SatisDurumu() = referans > 0 ? 2 : 1;
}

void TMenuBelgesi::MusteriyiKaldir()
{
    strMusteriAdi.clear();
    strMusteriKartNo.clear();
    iMusteriKartCariRef = 0;
    iMusteriKartCrmRef = 0;
    iMusteriKartReferansi = 0;
    iMusteriKartCrmTipi = 0;
}

// Nothing is appended until the item, its VAT, the sale state, the price and the calculation have
// all passed. The quantity goes back to 1 after a success or a call to `reddet`; an item that is
// not found leaves it as entered for the next try.
bool MenuSatiriEkle(TSatisBelgesi &belge, THesaplamalar &hesapla, const TMenuSatiriEkrani &ekran,
                    const QString &metin, int tip)
{
    double yerelMiktar = 1;
    double &miktar = ekran.Miktar ? *ekran.Miktar : yerelMiktar;
    const auto birak = [&ekran](bool temizle) {
        if (ekran.AlaniBirak)
            ekran.AlaniBirak(temizle);
    };
    const auto reddet = [&](bool temizle) {
        miktar = 1;
        hesapla.Clear();
        birak(temizle);
    };
    Database *db = belge.LokalBaglanti();

    TMalzemeAramaEkrani arama;
    arama.Baglanti = db;
    arama.Miktar = miktar;
    arama.VaryantGetir = ekran.VaryantGetir;
    arama.GirisiBirak = [&birak] { birak(true); };
    // The search works on copies. The price look-up gets them as the search left them, while the
    // message for an unknown code still quotes the text as typed.
    QString anahtar = metin;
    int aramaTipi = tip;
    TMalzemeBilgisi m;
    switch (MalzemeGetir(arama, anahtar, aramaTipi, m)) {
    case TMalzemeAramaSonucu::Bulunamadi:
        ShowNoticeMessage(
            tip == 4
                ? Tr("%s koduna sahip malzeme bulunamadı.").replace(QStringLiteral("%s"), metin)
                : Tr("Bu barkoda sahip malzeme bulunamadı."));
        birak(false);
        return false;
    case TMalzemeAramaSonucu::Reddedildi:
        return false;
    case TMalzemeAramaSonucu::Bulundu:
        break;
    }
    if (ekran.SeriNoHakki && m.iSeriNoStatus == 1 && CheckUserRight(14, false, true))
        return false;

    // Card type 1 switches the department and the rate together, so the two stay a matching pair.
    const bool toptanDepartman = ekran.KartTipi == 1;
    const QString departman = toptanDepartman ? m.strWholeSaleKdvDepNr : m.strKdvDepNr;
    const double kdvOrani = toptanDepartman ? m.fltWholeSaleVat : m.fltVat;
    // Tested before SatisaHazirla, so an item with unusable VAT data does not open a sale.
    if (departman == QLatin1String("-1") || kdvOrani < 0) {
        reddet(true);
        ShowWarningMessage(Tr("Hatalı KDV departmanı."));
        return false;
    }
    if (ekran.SatisaHazirla && !ekran.SatisaHazirla())
        return false;

    hesapla.Clear();
    const double adet = miktar;
    hesapla.fltMiktar = adet;
    hesapla.fltKdvOrani = kdvOrani;
    hesapla.fltIlaveVergiOrani = m.fltAddTaxRate;

    TFiyatBilgisi fiyat;
    const int liste = ekran.FiyatListesi ? ekran.FiyatListesi() : 1;
    BirimFiyatGetir(db, anahtar, aramaTipi, liste, ekran.MusteriKartNo, fiyat, &m);
    double birimFiyat = fiyat.Fiyat;
    double dovizliBirimFiyat = fiyat.DovizliFiyat;
    // A missing rate counts as 1, which leaves amounts unchanged when they are multiplied or
    // divided by it.
    const double kur = fiyat.Kur > 0 ? fiyat.Kur : 1.0;
    if (ekran.KdvHaric) {
        birimFiyat = KdvHaricBirimFiyat(ekran.KdvHaricBelgeTipi, kdvOrani, birimFiyat);
        dovizliBirimFiyat =
            KdvHaricDovizliBirimFiyat(ekran.KdvHaricBelgeTipi, kdvOrani, dovizliBirimFiyat);
    }
    // The unit's factor applies unless the price was set for that unit itself. A price of 2.50
    // with a factor of 12 becomes 30; a unit with its own price of 28 stays at 28.
    if (Session().CONVUSETYPE == 1 && m.fltConvfact != 1 && !fiyat.KendiFiyati) {
        birimFiyat = R6(birimFiyat * m.fltConvfact);
        dovizliBirimFiyat = R6(dovizliBirimFiyat * m.fltConvfact);
    }
    // Tested after the conversion, so a factor of 0 is caught as well. The isfinite test is needed
    // for infinity, which would pass as greater than 0.
    if (!std::isfinite(birimFiyat) || !(birimFiyat > 0)) {
        reddet(false);
        ShowWarningMessage(Tr("Fiyat sıfır olduğu için satış yapılamaz."));
        return false;
    }
    hesapla.fltBirimFiyat = birimFiyat;
    hesapla.fltDovizliBirimFiyat = dovizliBirimFiyat;
    hesapla.fltDovizKuru = kur;
    hesapla.boolKdvDahil = !ekran.KdvHaric;
    if (!hesapla.Hesapla()) {
        // The text is fetched first because `reddet` clears the calculator.
        const QString hata = hesapla.SonHata();
        reddet(false);
        ShowWarningMessage(HataMetni(hata));
        return false;
    }

    MemTable &t = belge.dxMemSatis;
    t.Last();
    t.Append();
    // Type 0 marks an item line; MenuSatirlariniYaz tells items from dependent lines by it.
    Yaz(t, "LINETYPE", 0);
    Yaz(t, "ITEMREF", m.iItemRef);
    Yaz(t, "ITEMCODE", m.strItemCode);
    Yaz(t, "ITEMNAME", m.strItemName);
    Yaz(t, "BARCODE", m.strBarcode);
    Yaz(t, "AMOUNT", adet);
    Yaz(t, "PRICE", hesapla.fltBirimFiyat);
    Yaz(t, "RATE", kdvOrani);
    Yaz(t, "TOTAL", R2(hesapla.fltToplamTutar));
    Yaz(t, "SALESMANCODE", QString());
    Yaz(t, "ITEMSERIALNO", QString());
    Yaz(t, "UNITCODE", m.strUnitCode);
    Yaz(t, "VATAMNT", hesapla.fltKdvTutari);
    Yaz(t, "VATMATRAH", hesapla.fltKdvsizTutar);
    Yaz(t, "TOTALDISCOUNTS", hesapla.fltSatirIskTutari);
    Yaz(t, "NETAMOUNT", adet);
    Yaz(t, "VATDEPCODE", departman);
    Yaz(t, "VARIANTREF", m.iVariantRef);
    Yaz(t, "TESLIM", 1);
    Yaz(t, "SERINOSTATUS", m.iSeriNoStatus);
    Yaz(t, "DISCTYPE", 0);
    Yaz(t, "TRANSCODE", QString());
    Yaz(t, "ACTIVATIONREF", 0);
    Yaz(t, "SELLCURRCODE", fiyat.DovizKodu);
    Yaz(t, "CURRSELLPRICE", hesapla.fltDovizliBirimFiyat);
    Yaz(t, "SELLCURRRATE", kur);
    Yaz(t, "CURRTOTAL", R2(hesapla.fltDovizliToplamTutar));
    Yaz(t, "SELLCURRTYPE", DovizTipiGetir(fiyat.DovizKodu, db));
    Yaz(t, "VATAMNT_NOROUND", hesapla.fltKdvTutari);
    Yaz(t, "VATMATRAH_NOROUND", hesapla.fltKdvsizTutar);
    Yaz(t, "VATAMNT_NOROUNDDVZ", hesapla.fltKdvTutariNoRound);
    Yaz(t, "VATMATRAH_NOROUNDDVZ", hesapla.fltKdvsizTutarNoRound);
    Yaz(t, "RYNCODE", m.strRynCode);
    Yaz(t, "SPECODE", m.strSpecode);
    Yaz(t, "SPECODE2", m.strSpecode2);
    Yaz(t, "SPECODE3", m.strSpecode3);
    Yaz(t, "SPECODE4", m.strSpecode4);
    Yaz(t, "SPECODE5", m.strSpecode5);
    Yaz(t, "PRODUCERCODE", m.strProducerCode);
    Yaz(t, "CATEGORYCODE", m.strCategoryCode);
    Yaz(t, "SUPPLIERCODE", m.strSupplierCode);
    Yaz(t, "iTartiliUrun", m.iItemStatus == 1 ? 1 : 0);
    Yaz(t, "ADDTAXRATE", m.fltAddTaxRate);
    Yaz(t, "GUID", GuidOlustur());
    Yaz(t, "ECRGUID", GuidOlustur());
    // Cancel drops the half-made row, which would otherwise stay pending in the table.
    if (!t.Post()) {
        t.Cancel();
        reddet(false);
        return false;
    }
    // Kept on the document by barcode, because the document is what BarkodKatsayiKolonlari is
    // given when the lines are saved.
    if (!m.strBarcode.isEmpty())
        belge.BarkodKatsayilari.insert(m.strBarcode, {m.fltKatsayi1, m.fltKatsayi2});
    MenuToplamlariniHesapla(belge);
    miktar = 1;
    hesapla.Clear();
    return true;
}

// Sums all lines afresh instead of adding the latest one, so it can be called after any change to
// the table.
void MenuToplamlariniHesapla(TSatisBelgesi &belge)
{
    MemTable &t = belge.dxMemSatis;
    // The loop moves the cursor, so the current row is remembered and restored; attached views are
    // held still meanwhile.
    const int simdiki = t.RecId();
    t.DisableControls();
    double brut = 0, kdv = 0, matrah = 0, net = 0, indirim = 0;
    double kdvYuv = 0, matrahYuv = 0, kdvDvz = 0, matrahDvz = 0;
    for (t.First(); !t.Eof(); t.Next()) {
        brut += Sayi(t, "PRICE") * Sayi(t, "NETAMOUNT");
        kdv += Sayi(t, "VATAMNT");
        matrah += Sayi(t, "VATMATRAH");
        // The net is VAT plus base: 20 and 100 add 120. Discounts are not subtracted here but
        // summed separately.
        net += Sayi(t, "VATAMNT") + Sayi(t, "VATMATRAH");
        indirim += Sayi(t, "TOTALDISCOUNTS");
        kdvYuv += Sayi(t, "VATAMNT_NOROUND");
        matrahYuv += Sayi(t, "VATMATRAH_NOROUND");
        kdvDvz += Sayi(t, "VATAMNT_NOROUNDDVZ");
        matrahDvz += Sayi(t, "VATMATRAH_NOROUNDDVZ");
    }
    t.GotoRecId(simdiki);
    t.EnableControls();

    MemTable &k = belge.dxMemTotals;
    // Emptied before the append, so the table holds one row however often this runs.
    k.EmptyTable();
    k.Append();
    // The rounding difference is taken off the rounded net. With a net of 100.03 and a difference
    // of 0.03, NETTOTAL is 100.00 and ROUNDTOTAL keeps the 0.03.
    const double yuvarlama = YuvarlamaFarkiHesapla(R2(net));
    Yaz(k, "VATTOTAL", R2(kdv));
    Yaz(k, "VATTOTAL_NOROUND", kdvYuv);
    Yaz(k, "VATMATRAHTOTAL", R2(matrah));
    Yaz(k, "VATMATRAHTOTAL_NOROUND", matrahYuv);
    Yaz(k, "DISCTOTAL", R2(indirim));
    Yaz(k, "TOTALSURCHARGE", 0.0);
    Yaz(k, "TOTAL", R2(brut));
    Yaz(k, "ORDERTOTAL", 0.0);
    Yaz(k, "ORDERTOTAL_NOROUND", 0.0);
    Yaz(k, "ORDERTOTAL_NOROUNDDOVIZ", 0.0);
    Yaz(k, "SALESTOTAL", R2(net) - yuvarlama);
    Yaz(k, "SALESTOTAL_NOROUND", kdvYuv + matrahYuv);
    Yaz(k, "SALESTOTAL_NOROUNDDOVIZ", kdvDvz + matrahDvz);
    Yaz(k, "ROUNDTOTAL", yuvarlama);
    Yaz(k, "NETTOTAL", R2(R2(net) - yuvarlama));
    Yaz(k, "NETTOTAL_NOROUND", kdvYuv + matrahYuv - yuvarlama);
    Yaz(k, "NETTOTAL_NOROUNDDOVIZ", kdvDvz + matrahDvz - yuvarlama);
    k.Post();
}

// Inserts the lines in table order and stops at the first failure. Lines already inserted stay
// until the caller rolls back its transaction.
bool MenuSatirlariniYaz(TSatisBelgesi &belge, Database &db, qint64 iSTFicheRef, QString &hata)
{
    const int yerelTip = Session().YerelParaBirimiTipi;
    MemTable &t = belge.dxMemSatis;
    // Reference of the latest item line. When an item is saved as 501, a dependent line after it
    // gets RELATEDLINEREF 501, while item lines get 0. The order of the rows therefore carries
    // meaning.
    qint64 sonMalzemeRef = 0;
    for (t.First(); !t.Eof(); t.Next()) {
        const auto f = [&t](const char *alan) { return t.FieldByName(S::fromLatin1(alan)); };
        const int tip = f("LINETYPE").AsInteger();
        const bool malzeme = tip == 0;
        const double fiyat = R6(f("PRICE").AsFloat());
        const double dovizliFiyat = f("CURRSELLPRICE").AsFloat();
        double kur = f("SELLCURRRATE").AsFloat();
        // A missing rate is worked out from the two prices: 70 in local money and 2 in the
        // currency give 35. Both must be above 0, which also rules out a division by zero.
        if (!(kur > 0) && dovizliFiyat > 0 && fiyat > 0)
            kur = R6(fiyat / dovizliFiyat);
        const int dovizTipi = f("SELLCURRTYPE").AsInteger();
        // The local currency is stored as type 0, whatever its own type number is. VAT is written
        // for item lines and is 0 on the others.
        TKolonDegerleri satir{
            {S("STFICHEREF"), iSTFicheRef},
            {S("LINETYPE"), tip},
            {S("VAT"), malzeme ? f("RATE").AsFloat() : 0.0},
            {S("DISC1"), 0.0},
            {S("DELIVERYTYPE"), f("TESLIM").Value()},
            {S("PRICE"), fiyat},
            {S("CURRSELLPRICE"), dovizliFiyat},
            {S("SELLCURRTYPE"), dovizTipi == yerelTip ? 0 : dovizTipi},
            {S("SELLCURRRATE"), kur},
            {S("RELATEDLINEREF"), malzeme ? 0 : sonMalzemeRef},
            {S("POINTAMOUNT"), 0},
        };
        satir << SatirKopyaKolonlari(t)
              << BarkodKatsayiKolonlari(belge, f("BARCODE").AsString(), malzeme, db)
              << SatirTutarKolonlari(t, tip);
        const auto ref = BelgeSatiriEkle(db, S("BV_STLINE"), satir, hata);
        if (!ref)
            return false;
        if (malzeme)
            sonMalzemeRef = *ref;
    }
    return true;
}
