/*
 * Turns a hand-terminal order file into lines of the open receipt. MobilSiparisDosyasiniYukle
 * checks that the screen is free, resolves the file name and parses the file; then for each parsed
 * line it tries to set the customer until one is found and runs the line through item lookup,
 * stock, VAT, price and calculation into dxMemSatis. Document state such as GirilenMiktar, the
 * customer type and Hesapla is shared by these steps, so their order matters. The document
 * discount comes after the last line, and only a fully read file is moved to the log folder.
 */
#include "HandTerminalOrder.h"

#include <cmath>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "CurrencyLookups.h"
#include "DocumentDiscounts.h"
#include "ErrorDispatcher.h"
#include "HeadOfficePoints.h"
#include "ItemPricing.h"
#include "LineAdd.h"
#include "MessageHelpers.h"
#include "OperatingChecks.h"
#include "RoutinesCrypto.h"
#include "RoutinesFiles.h"
#include "RoutinesNumbers.h"
#include "SaleDevice.h"
#include "SalesDocument.h"
#include "Session.h"
#include "UnitWaitPanel.h"
#include "app/FormatSettings.h"
#include "app/ProgramFolder.h"
#include "app/Text.h"
#include "db/Query.h"

namespace {

// The fewest fields a line may have, as indexes 0 to 14 are addressed. Indexes 5 and 6 are not
// read, and fields after the fifteenth are ignored.
constexpr int kAlanSayisi = 15;

double Sayi(const QString &metin)
{
    bool ok = false;
    const double deger = metin.trimmed().toDouble(&ok);
    return ok && qIsFinite(deger) ? deger : 0;
}

QString S(const char *text)
{
    return QString::fromLatin1(text);
}

// Keeps NaN and infinity out of the receipt's amount fields, where they would spread into the
// totals.
double Sonlu(double deger)
{
    return std::isfinite(deger) ? deger : 0.0;
}

void AlanYaz(MemTable &t, const char *alan, const QVariant &deger)
{
    t.FieldByName(QLatin1String(alan)).SetValue(deger);
}

QString MusteriTipiMetni(int crmTipi)
{
    switch (crmTipi) {
    case 0:
        return Tr("Şahıs");
    case 1:
        return Tr("Kurumsal");
    case 2:
        return Tr("Diplomatik");
    case 3:
        return Tr("Diğer");
    default:
        return QString();
    }
}

QString BakiyeMetni(double bakiye)
{
    // The sign is shown by the suffix: (A) below 0, (B) above 0 and none at exactly 0.
    const QString tutar = FormatSettings::FormatFloat(S("#,##0.00"), MutlakDeger(bakiye));
    if (bakiye < 0)
        return tutar + S(" (A)");
    if (bakiye > 0)
        return tutar + S(" (B)");
    return tutar;
}

// The rate of the display currency in the currency grid; 1 when it has no row.
double GosterimDovizKuru(TSatisBelgesi &belge)
{
    MemTable &g = belge.dxMemDovizGrid;
    const int tipAlani = g.FieldIndex(S("CURRTYPE"));
    const int kurAlani = g.FieldIndex(S("CURRRATE"));
    for (int row = 0; g.Active() && row < g.RecordCount(); ++row) {
        if (g.ValueAt(row, tipAlani).toInt() == Session().LOCALCURRTYPE) {
            const double kur = g.ValueAt(row, kurAlani).toDouble();
            // A row with a rate of 0 or less counts as 1 too, so the caller always gets a positive
            // factor.
            return kur > 0 ? kur : 1;
        }
    }
    return 1;
}

// The customer whose ERP account reference the file line names; true when it
// has a card number and is now on the receipt.
bool SiparisMusterisiniAta(TSatisBelgesi &belge, TMobilSiparisEkrani &ekran, const QString &cariRef)
{
    bool sayi = false;
    // Text that is not a whole number, and references of 0 or below, end here without a query.
    const int ref = cariRef.toInt(&sayi);
    Database *db = belge.LokalBaglanti();
    if (!sayi || ref <= 0 || !db)
        return false;
    Query q(*db);
    if (!q.OpenSql(S("SELECT LOGICALREF, CARDNO, NAME_, SURNAME, LOGOCLREF, LOGOCRMREF, "
                     "LOGOCRMTYPE FROM BV_CUSTOMER XXNOLOCKXX WHERE LOGOCLREF = :R "
                     "ORDER BY LOGICALREF"),
                   {{S("R"), ref}}) ||
        q.IsEmpty())
        return false;
    q.First();
    const QString kartNo = q.FieldByName(S("CARDNO")).AsString().trimmed();
    // Nothing has been written to the document up to this point, so each false return leaves the
    // sale's customer as it was and the next file line can try again.
    if (kartNo.isEmpty())
        return false;
    const SessionValues &s = Session();
    TMobilSiparisMusterisi m;
    m.AdSoyad = q.FieldByName(S("NAME_")).AsString() + QLatin1Char(' ') +
                q.FieldByName(S("SURNAME")).AsString();
    m.KartNo = kartNo;
    belge.iMusteriKartCariRef = q.FieldByName(S("LOGOCLREF")).AsInteger();
    belge.iMusteriKartCrmRef = q.FieldByName(S("LOGOCRMREF")).AsInteger();
    belge.iMusteriKartReferansi = q.FieldByName(S("LOGICALREF")).AsInteger();
    belge.iMusteriKartCrmTipi = q.FieldByName(S("LOGOCRMTYPE")).AsInteger();
    m.MusteriTipi = MusteriTipiMetni(belge.iMusteriKartCrmTipi);
    // The line add passes this status to the price lookup and picks the VAT by the customer type
    // set above, so the customer has to be assigned before the line is added.
    belge.SatisDurumu = 2;
    if (s.PointInfCntAcik) {
        TMerkezPuanBakiyesi bakiye;
        MerkezdenPuanBakiyesiGetir(kartNo, bakiye);
        BeklemePaneliGoster(Tr("Elterminal sipariş dosyası yorumlanıyor. Lütfen bekleyin..."));
        belge.fltMevcutMusteriPuani = bakiye.Puan;
        belge.fltMevcutMusteriPuanTutari = bakiye.PuanTutari;
        m.MerkezBilgisiVar = true;
        m.Puan = bakiye.Puan;
        m.PuanTutari = bakiye.PuanTutari;
        // Only the amount for the screen is converted, and only when a display currency is set and
        // differs from the local one. The document keeps the amount as head office gave it.
        if (s.LOCALCURRTYPE > 0 && s.LOCALCURRTYPE != s.YerelParaBirimiTipi)
            m.PuanTutari = DovizTutariHesapla(GosterimDovizKuru(belge), bakiye.PuanTutari);
        m.BakiyeMetni = BakiyeMetni(bakiye.CariBakiye);
        m.RiskLimiti = bakiye.KartLimiti;
    }
    if (ekran.MusteriyiGoster)
        ekran.MusteriyiGoster(m);
    return true;
}

// Stock policies 1 and 2 for a file line; policy 3 does not apply to file lines.
bool StokPolitikasiniGecti(TSatisBelgesi &belge, TSatirEklemeEkrani &satirEkrani,
                           const TMalzemeBilgisi &m)
{
    const int politika = Session().NEGLEVELCTRL;
    if (!SatisBelgeTipiMi(belge.FBelgeTipi) || (politika != 1 && politika != 2))
        return true;
    double bakiye = 0;
    // A balance that cannot be fetched counts as a refusal, since gecti stays false and the
    // quantity is reset below.
    bool gecti = MalzemeMerkezBakiyesiGetir(m.iItemRef, m.iVariantRef, 1, bakiye);
    if (gecti) {
        // The quantity already on the receipt counts as gone. With a balance of 10, 7 on the
        // receipt and 4 entered, kalan is -1: policy 1 asks the cashier, policy 2 refuses. With 3
        // entered it is 0 and the line passes.
        const double kalan =
            bakiye - SatistakiMiktariBul(belge, m.iItemRef, m.iVariantRef) - belge.GirilenMiktar;
        if (kalan < 0 && politika == 1)
            gecti = AskConfirmation(Tr("Malzeme negatif stok seviyesine düşmektedir. İşleme "
                                       "devam edilecektir.")) == mrYes;
        else if (kalan < 0) {
            ShowNoticeMessage(Tr("Negatif stok seviyesine düşen malzeme satılamaz."));
            gecti = false;
        }
    }
    if (!gecti)
        MiktariSifirla(belge, satirEkrani);
    return gecti;
}

// Two kinds of skipping are kept apart because the loader counts a line that got past the item and
// stock checks, even if it was refused later, towards allowing the document discount.
enum class TSatirSonucu { Eklendi, Atlandi, StokOncesiAtlandi };

// One file line onto the receipt; the order of checks is the item add's.
TSatirSonucu SiparisSatiriniEkle(TSatisBelgesi &belge, TSatirEklemeEkrani &satirEkrani,
                                 const TMobilSiparisSatiri &dosya)
{
    const SessionValues &s = Session();
    Database *db = belge.LokalBaglanti();
    // The barcode wins when the file has one and is searched as kind 1; otherwise the item
    // reference is searched as kind 2. The same pair is used again for the price list.
    QString deger = dosya.Barkod.isEmpty() ? dosya.MalzemeRef : dosya.Barkod;
    int tip = dosya.Barkod.isEmpty() ? 2 : 1;
    const QString dosyaDoviz = dosya.DovizKodu.isEmpty() ? s.YerelParaBirimiKodu : dosya.DovizKodu;

    // Must be set before the item lookup and the stock check, since the stock check subtracts it
    // from the balance.
    belge.GirilenMiktar = dosya.Miktar;
    TMalzemeBilgisi m;
    switch (MalzemeGetir(belge, satirEkrani, deger, tip, m)) {
    case TMalzemeAramaSonucu::Bulundu:
        break;
    case TMalzemeAramaSonucu::Bulunamadi:
        ShowNoticeMessage(Tr("Bu barkoda sahip malzeme bulunamadı."));
        satirEkrani.GiriseOdaklan(true);
        MiktariSifirla(belge, satirEkrani, false);
        return TSatirSonucu::StokOncesiAtlandi;
    case TMalzemeAramaSonucu::Reddedildi:
        MiktariSifirla(belge, satirEkrani, false);
        return TSatirSonucu::StokOncesiAtlandi;
    }
    if (!StokPolitikasiniGecti(belge, satirEkrani, m))
        return TSatirSonucu::StokOncesiAtlandi;

    // Customer type 1 takes the wholesale VAT department and rate, every other type the retail
    // ones. Both come from the same choice, so department and rate always belong together.
    const bool toptan = belge.iMusteriKartCrmTipi == 1;
    const QString departman = toptan ? m.strWholeSaleKdvDepNr : m.strKdvDepNr;
    const double kdvOrani = toptan ? m.fltWholeSaleVat : m.fltVat;
    // A department of "-1" or a negative rate marks the VAT setup as unusable; a rate of 0 is
    // accepted.
    if (departman == QLatin1String("-1") || kdvOrani < 0) {
        MiktariSifirla(belge, satirEkrani);
        ShowWarningMessage(Tr("Hatalı KDV departmanı."));
        return TSatirSonucu::Atlandi;
    }
    if (!SatisiHazirla(belge, satirEkrani))
        return TSatirSonucu::Atlandi;

    // Such an item is added through its contents with a quantity of 1 and returns here, so the
    // file's price and line discounts are not used below.
    if (m.iType == 1) {
        belge.GirilenMiktar = 1;
        return KoliIceriginiEkle(belge, satirEkrani, m.iItemRef) ? TSatirSonucu::Eklendi
                                                                 : TSatirSonucu::Atlandi;
    }
    // A line of nothing would only clutter the receipt.
    if (!(dosya.Miktar > 0)) {
        MiktariSifirla(belge, satirEkrani);
        ShowWarningMessage(Tr("Miktar sıfırdan büyük olmalıdır."));
        return TSatirSonucu::Atlandi;
    }

    for (MemTable *t : {&belge.dxMemSatis, &belge.dxMemOdeme, &belge.dxMemSLTrans}) {
        if (!t->Active())
            t->Open();
    }
    THesaplamalar &h = belge.Hesapla;
    // The calculation object belongs to the document and is used again for each line, so it is
    // cleared before the new inputs go in.
    h.Clear();
    h.fltMiktar = belge.GirilenMiktar;
    h.fltKdvOrani = kdvOrani;
    h.fltIlaveVergiOrani = m.fltAddTaxRate;

    // Only the item's sale currency, own-price flag and rate are taken from the list.
    TFiyatBilgisi liste;
    BirimFiyatGetir(db, deger, tip, belge.SatisDurumu, satirEkrani.KartNoOku(), liste);

    double fiyat = KdvHaricBirimFiyat(belge.FBelgeTipi, kdvOrani, dosya.BirimFiyat);
    double dovizliFiyat = fiyat;
    double kur = liste.Kur;
    // From here the two prices part: dovizliFiyat stays in the file's currency, while fiyat is
    // converted with that currency's rate. A rate that is missing or not above 0 counts as 1.
    if (dosyaDoviz != s.YerelParaBirimiKodu) {
        double dosyaKuru = DovizKuruGetir(dosyaDoviz, db);
        if (!(dosyaKuru > 0))
            dosyaKuru = 1;
        fiyat = DovizTutariniCevir(dosyaKuru, fiyat);
        // A price in a third currency carries the rate of the currency it names.
        if (dosyaDoviz != liste.DovizKodu)
            kur = dosyaKuru;
    }
    // Brings a price per base unit to the unit being sold: 5 with a factor of 12 becomes 60, in
    // both currencies. An item with its own list price is left alone, as multiplying would count
    // the factor twice.
    if (s.CONVUSETYPE == 1 && m.fltConvfact != 1 && !liste.KendiFiyati) {
        fiyat *= m.fltConvfact;
        dovizliFiyat *= m.fltConvfact;
    }
    // Written as not above 0 so that a NaN price is refused together with 0 and negative ones.
    if (!(fiyat > 0)) {
        MiktariSifirla(belge, satirEkrani);
        ShowWarningMessage(Tr("Fiyat sıfır olduğu için satış yapılamaz."));
        return TSatirSonucu::Atlandi;
    }

    // Even document types calculate with VAT included, odd ones without: type 2 gives true, type 3
    // false.
    h.boolKdvDahil = belge.FBelgeTipi % 2 == 0;
    h.fltBirimFiyat = fiyat;
    h.fltDovizliBirimFiyat = dovizliFiyat;
    h.fltDovizKuru = kur;
    if (!h.Hesapla()) {
        // The reason is read before the quantity reset, so the message does not depend on what
        // that call does to the document.
        const QString neden = h.SonHata();
        MiktariSifirla(belge, satirEkrani);
        ShowNoticeMessage(HataMetni(neden));
        return TSatirSonucu::Atlandi;
    }

    const int tutarHanesi = -2;
    MemTable &t = belge.dxMemSatis;
    t.Append();
    AlanYaz(t, "GUID", GuidOlustur());
    AlanYaz(t, "ITEMSERIALNO", QString());
    AlanYaz(t, "iTartiliUrun", m.iItemStatus == 1 ? 1 : 0);
    AlanYaz(t, "LINETYPE", VarsayilanSatirTipi());
    AlanYaz(t, "TESLIM", VarsayilanTeslimDurumu());
    // The sale currency comes from the price list, not from the file; the file's currency only
    // affects the prices and the rate worked out above.
    AlanYaz(t, "SELLCURRCODE", liste.DovizKodu);
    AlanYaz(t, "SELLCURRRATE", kur);
    AlanYaz(t, "SELLCURRTYPE", DovizTipiGetir(liste.DovizKodu, db));
    AlanYaz(t, "BARCODE", dosya.Barkod);
    AlanYaz(t, "AMOUNT", belge.GirilenMiktar);
    AlanYaz(t, "NETAMOUNT", belge.GirilenMiktar);
    AlanYaz(t, "RATE", kdvOrani);
    AlanYaz(t, "VATDEPCODE", departman);
    AlanYaz(t, "ADDTAXRATE", m.fltAddTaxRate);
    AlanYaz(t, "PRICE", fiyat);
    AlanYaz(t, "CURRSELLPRICE", dovizliFiyat);
    // Amounts for the receipt are rounded one by one here, while the NOROUND fields below take the
    // calculated values without that rounding, so that later sums need not start from rounded
    // figures.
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
    AlanYaz(t, "ACTIVATIONREF", 0);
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
    AlanYaz(t, "ECRGUID", GuidOlustur());
    AlanYaz(t, "SALEITEMID", 0);
    if (!t.Post()) {
        // The journal has shown why; the receipt stays as it was.
        t.Cancel();
        MiktariSifirla(belge, satirEkrani);
        return TSatirSonucu::Atlandi;
    }
    // The record id is kept because the totals and discounts that follow may move the table's
    // current row; a row position could then point at another line.
    const int recId = t.RecId();
    // The totals must be recalculated first, as the customer display is sent the net total
    // including this line. An empty totals table sends 0.
    belge.GenelToplamHesapla();
    const double netToplam =
        belge.dxMemTotals.IsEmpty()
            ? 0.0
            : belge.dxMemTotals.ValueAt(0, belge.dxMemTotals.FieldIndex(S("NETTOTAL"))).toDouble();
    SatisCihazi().DisplayeVeriGonder(0, m.strItemName, liste.DovizKodu, dovizliFiyat, netToplam);
    MiktariSifirla(belge, satirEkrani, false);

    // The rates are applied one after the other, and TOTAL is read again before each, so a later
    // rate starts from the amount the earlier one left in the row. Rates of 0 or below are
    // skipped, as is a rate whose row can no longer be found.
    for (const double oran : dosya.SatirIndirimleri) {
        if (!(oran > 0) || !t.GotoRecId(recId))
            continue;
        SatirIndirimUygula(belge, oran, t.FieldByName(S("TOTAL")).AsFloat(), QString(),
                           itMlzYuzdeInd, 0);
    }
    return TSatirSonucu::Eklendi;
}

} // namespace

QString MobilSiparisDosyaYolu(const QString &klasor, const QString &dosyaAdi)
{
    // The name must stay a single path component: separators and a NUL are refused, and "." and
    // ".." are refused even with blanks around them. Trimming serves only this test; the name is
    // joined as given, so "/in" and "a.txt" give "/in/a.txt". An empty result means refused.
    if (dosyaAdi.isEmpty() || dosyaAdi.contains(QLatin1Char('/')) ||
        dosyaAdi.contains(QLatin1Char('\\')) || dosyaAdi.contains(QChar(0)))
        return QString();
    const QString ad = dosyaAdi.trimmed();
    if (ad.isEmpty() || ad == QLatin1String(".") || ad == QLatin1String(".."))
        return QString();
    QString yol = klasor;
    if (!yol.isEmpty() && !yol.endsWith(QLatin1Char('/')))
        yol += QLatin1Char('/');
    return yol + dosyaAdi;
}

// On a line with too few fields it returns false but keeps the lines read before it, and the
// loader still adds those. A file that cannot be loaded gives false with an empty list.
bool MobilSiparisDosyasiniOku(const QString &yol, QList<TMobilSiparisSatiri> &satirlar)
{
    satirlar.clear();
    TStringListEx dosya;
    if (!dosya.LoadFromFileEx(yol))
        return false;
    for (const QString &metin : std::as_const(dosya)) {
        const QStringList alan = metin.split(QLatin1Char(';'));
        // An empty line splits into one empty field and therefore fails here as well.
        if (alan.size() < kAlanSayisi)
            return false;
        TMobilSiparisSatiri satir;
        satir.CariRef = alan[0].trimmed();
        satir.MalzemeRef = alan[1].trimmed();
        satir.Barkod = alan[2].trimmed();
        satir.Miktar = Sayi(alan[3]);
        satir.BirimFiyat = Sayi(alan[4]);
        // The six line discounts sit in fields 7 to 12, directly before the document discount in
        // 13.
        for (int i = 0; i < 6; ++i)
            satir.SatirIndirimleri[i] = Sayi(alan[7 + i]);
        satir.BelgeIndirimi = Sayi(alan[13]);
        satir.DovizKodu = alan[14].trimmed();
        satirlar.append(satir);
    }
    return true;
}

bool MobilSiparisDosyasiniTasi(const QString &yol, const QString &logKlasoru)
{
    const QFileInfo kaynak(yol);
    if (!kaynak.exists() || !QDir().mkpath(logKlasoru))
        return false;
    const QDir hedefKlasor(logKlasoru);
    QString hedef = hedefKlasor.filePath(kaynak.fileName());
    // Looks for a free name so that an earlier log is kept: "a.txt" becomes "a (1).txt", then "a
    // (2).txt". Each try starts from the source name, so the numbers do not pile up.
    for (int n = 1; QFileInfo::exists(hedef); ++n) {
        const QString uzanti = kaynak.suffix();
        const QString ad = kaynak.completeBaseName() + QStringLiteral(" (%1)").arg(n);
        hedef = hedefKlasor.filePath(uzanti.isEmpty() ? ad : ad + QLatin1Char('.') + uzanti);
    }
    return QFile::rename(yol, hedef);
}

TMobilSiparisSonucu MobilSiparisDosyasiniYukle(TSatisBelgesi &belge,
                                               TSatirEklemeEkrani &satirEkrani,
                                               TMobilSiparisEkrani &ekran, const QString &dosyaAdi)
{
    // The order needs an empty screen, otherwise its lines and customer would mix with a sale in
    // progress.
    if (!belge.IslemBostami()) {
        ShowNoticeMessage(Tr("Ekranda işlem varken belge getirilemez."));
        satirEkrani.GiriseOdaklan();
        return TMobilSiparisSonucu::Reddedildi;
    }
    // Only a plain name inside the hand-terminal folder is ever opened.
    const QString yol = MobilSiparisDosyaYolu(Session().ELTERMINALDIR, dosyaAdi);
    if (yol.isEmpty() || !QFileInfo(yol).isFile()) {
        ShowWarningMessage(Tr("%s dosyası bulunamadı.").replace(S("%s"), dosyaAdi));
        satirEkrani.GiriseOdaklan();
        return TMobilSiparisSonucu::Reddedildi;
    }
    belge.strMobilSiparisDosyaAdi = yol;
    if (!SatisiHazirla(belge, satirEkrani))
        return TMobilSiparisSonucu::Reddedildi;

    QList<TMobilSiparisSatiri> satirlar;
    const bool okundu = MobilSiparisDosyasiniOku(yol, satirlar);
    bool musteriVar = false;
    bool stoktanGecenVar = false;
    double belgeIndirimi = 0;
    for (const TMobilSiparisSatiri &satir : std::as_const(satirlar)) {
        // Tried on each line until one assigns a customer, and before that line is added, so that
        // its VAT and price already follow the customer.
        if (!musteriVar)
            musteriVar = SiparisMusterisiniAta(belge, ekran, satir.CariRef);
        const TSatirSonucu sonuc = SiparisSatiriniEkle(belge, satirEkrani, satir);
        if (sonuc != TSatirSonucu::StokOncesiAtlandi)
            stoktanGecenVar = true;
        // The last added line decides, even with 0. If two added lines carry 5 and 10, then 10 is
        // applied once; if the second is skipped, 5 stays.
        if (sonuc == TSatirSonucu::Eklendi)
            belgeIndirimi = satir.BelgeIndirimi;
    }
    // A bad line ends the reading as it stands: no document discount, no move.
    if (!okundu)
        return TMobilSiparisSonucu::DosyaHatali;
    // Applied once after the loop, so that the percentage covers all the lines that made it onto
    // the receipt.
    if (stoktanGecenVar && belgeIndirimi > 0)
        BelgeyeIndirimUygula(belge, belgeIndirimi, QString(), itBelgeYuzdeInd, QString(), 0, 1);
    // The move comes last, so a file that ended with an error stays in the hand-terminal folder.
    // Its result does not change the answer given to the caller.
    MobilSiparisDosyasiniTasi(yol, ProgramFolder::File(S("Log")));
    return TMobilSiparisSonucu::Yuklendi;
}
