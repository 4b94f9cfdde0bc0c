/*
 * Loads a hand-terminal order file onto an empty sale. The file is read into line records, the
 * first usable account reference gives the customer, and each line then passes the item search,
 * stock, VAT, quantity and price checks before it is written. The quantity travels between these
 * steps in belge.GirilenMiktar, so it is set before the search and reset whenever a line is
 * dropped by a check made here. After the last line the document discount is applied and the file
 * is moved to the log folder.
 */
#include "HandTerminalOrder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "CurrencyLookups.h"
#include "CustomerOnReceipt.h"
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
#include "SalesDocument.h"
#include "Session.h"
#include "UnitWaitPanel.h"
#include "app/FormatSettings.h"
#include "app/PrivateFiles.h"
#include "app/ProgramFolder.h"
#include "app/Text.h"
#include "db/Query.h"

namespace {

// The highest field index read is 14, so a line needs 15 fields; further fields are ignored.
constexpr int kAlanSayisi = 15;

// Text that is no finite number counts as 0, so an unreadable quantity or price is stopped later
// by the checks for values above 0. The decimal sign is a point: "2.5" is 2.5, while "2,5" becomes
// 0.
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

QString BakiyeMetni(double bakiye)
{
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
            // A stored rate of 0 or less also counts as 1, so the caller gets a usable rate in
            // every case.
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
    const int ref = cariRef.toInt(&sayi);
    Database *db = belge.LokalBaglanti();
    TSecilenMusteri kart;
    // Up to the card number test nothing on the receipt is changed. A false result lets the caller
    // try again with the reference of the next line.
    if (!sayi || ref <= 0 || !db || !MusteriCariRefIleBul(ref, kart, db))
        return false;
    const QString kartNo = kart.strMusteriKartNo.trimmed();
    if (kartNo.isEmpty())
        return false;
    const SessionValues &s = Session();
    TMobilSiparisMusterisi m;
    m.AdSoyad = kart.strMusteriAdi + QLatin1Char(' ') + kart.strMusteriSoyadi;
    m.KartNo = kartNo;
    belge.iMusteriKartCariRef = kart.iMusteriLogoReferansi;
    belge.iMusteriKartCrmRef = kart.iMusteriCrmReferansi;
    belge.iMusteriKartReferansi = kart.iMusteriReferansi;
    belge.iMusteriKartCrmTipi = kart.iMusteriKartTipi;
    m.MusteriTipi = MusteriTipiMetni(belge.iMusteriKartCrmTipi);
    // The price lookup of the lines is given this state, which is why the customer is put on the
    // sale before the first item is priced.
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
        // Only the amount for the screen is converted; the document keeps the amount as the head
        // office gave it.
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
    // Policy 1 asks the user, policy 2 refuses; other values and documents that are not sales pass
    // without a balance request.
    const int politika = Session().NEGLEVELCTRL;
    if (!SatisBelgeTipiMi(belge.FBelgeTipi) || (politika != 1 && politika != 2))
        return true;
    double bakiye = 0;
    // A balance that cannot be read counts as not passed, so the line is dropped under both
    // policies.
    bool gecti = MalzemeMerkezBakiyesiGetir(m.iItemRef, m.iVariantRef, 1, bakiye);
    if (gecti) {
        // Goods already on this receipt count against the balance. With 10 in stock and 8 on the
        // receipt, a line of 3 leaves -1 and is asked about or refused, while a line of 2 leaves 0
        // and passes.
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

// StokOncesiAtlandi is a line dropped by the item search or the stock check, Atlandi one dropped
// after them. The loader needs the difference when it decides on the document discount.
enum class TSatirSonucu { Eklendi, Atlandi, StokOncesiAtlandi };

// One file line onto the receipt; the order of checks is the item add's.
TSatirSonucu SiparisSatiriniEkle(TSatisBelgesi &belge, TSatirEklemeEkrani &satirEkrani,
                                 const TMobilSiparisSatiri &dosya)
{
    const SessionValues &s = Session();
    Database *db = belge.LokalBaglanti();
    // The barcode has priority and is searched as type 1; without one the item reference is
    // searched as type 2.
    QString deger = dosya.Barkod.isEmpty() ? dosya.MalzemeRef : dosya.Barkod;
    int tip = dosya.Barkod.isEmpty() ? 2 : 1;
    const QString dosyaDoviz = dosya.DovizKodu.isEmpty() ? s.YerelParaBirimiKodu : dosya.DovizKodu;

    // Set before the search because the stock check reads the quantity from the document and not
    // from the file line.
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

    QString departman;
    double kdvOrani = 0;
    if (!KdvDepartmaniniAl(belge, satirEkrani, m, departman, kdvOrani))
        return TSatirSonucu::Atlandi;
    if (!SatisiHazirla(belge, satirEkrani))
        return TSatirSonucu::Atlandi;

    // An item of type 1 goes onto the receipt through its contents, with the quantity set to 1.
    // The branch leaves before the quantity and price checks, so the file's quantity, price and
    // line discounts play no part in it.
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

    HesaplamayiHazirla(belge, m, kdvOrani);
    THesaplamalar &h = belge.Hesapla;

    // Only the item's sale currency, own-price flag and rate are taken from the list.
    TFiyatBilgisi liste;
    BirimFiyatGetir(db, deger, tip, belge.SatisDurumu, satirEkrani.KartNoOku(), liste);

    double fiyat = KdvHaricBirimFiyat(belge.FBelgeTipi, kdvOrani, dosya.BirimFiyat);
    // From here two prices run side by side: dovizliFiyat stays in the currency of the file, fiyat
    // is turned into the local one. They are equal when the file uses the local currency.
    double dovizliFiyat = fiyat;
    double kur = liste.Kur;
    if (dosyaDoviz != s.YerelParaBirimiKodu) {
        double dosyaKuru = DovizKuruGetir(dosyaDoviz, db);
        // Without a usable rate the file's price is converted at 1.
        if (!(dosyaKuru > 0))
            dosyaKuru = 1;
        fiyat = DovizTutariniCevir(dosyaKuru, fiyat);
        // A price in a third currency carries the rate of the currency it names.
        if (dosyaDoviz != liste.DovizKodu)
            kur = dosyaKuru;
    }
    // The unit's conversion factor is applied to both prices to keep them in proportion: 5 with a
    // factor of 12 becomes 60. An item with a price of its own is left as it is.
    if (s.CONVUSETYPE == 1 && m.fltConvfact != 1 && !liste.KendiFiyati) {
        fiyat *= m.fltConvfact;
        dovizliFiyat *= m.fltConvfact;
    }
    // Tested after the conversions, so that it judges the price that would really be written.
    if (!(fiyat > 0)) {
        MiktariSifirla(belge, satirEkrani);
        ShowWarningMessage(Tr("Fiyat sıfır olduğu için satış yapılamaz."));
        return TSatirSonucu::Atlandi;
    }

    // Even document type numbers work with VAT included: type 2 gives true, type 3 gives false.
    h.boolKdvDahil = belge.FBelgeTipi % 2 == 0;
    h.fltBirimFiyat = fiyat;
    h.fltDovizliBirimFiyat = dovizliFiyat;
    h.fltDovizKuru = kur;
    if (!h.Hesapla()) {
        // h belongs to the document that MiktariSifirla works on, so the error text is copied
        // before the reset.
        const QString neden = h.SonHata();
        MiktariSifirla(belge, satirEkrani);
        ShowNoticeMessage(HataMetni(neden));
        return TSatirSonucu::Atlandi;
    }

    TYeniSatisSatiri y;
    y.Guid = GuidOlustur();
    y.SatirTipi = VarsayilanSatirTipi();
    y.Teslim = VarsayilanTeslimDurumu();
    y.DovizKodu = liste.DovizKodu;
    y.Kur = kur;
    y.Barkod = dosya.Barkod;
    y.Departman = departman;
    y.KdvOrani = kdvOrani;
    y.Fiyat = fiyat;
    y.DovizliFiyat = dovizliFiyat;
    MemTable &t = belge.dxMemSatis;
    if (!SatisSatiriniYaz(belge, m, y)) {
        MiktariSifirla(belge, satirEkrani);
        return TSatirSonucu::Atlandi;
    }
    // The record number is kept because the discounts below must find this very row again.
    const int recId = t.RecId();
    SatirToplaminiGoster(belge, m.strItemName, liste.DovizKodu, dovizliFiyat);
    MiktariSifirla(belge, satirEkrani, false);

    // Zero entries are skipped, so 10, 0, 5 applies two discounts. The row is looked up again each
    // time, as applying a discount may move the current record, and TOTAL is read anew so that
    // each discount starts from the total the one before it left.
    for (const double oran : dosya.SatirIndirimleri) {
        if (!(oran > 0) || !t.GotoRecId(recId))
            continue;
        SatirIndirimUygula(belge, oran, t.FieldByName(S("TOTAL")).AsFloat(), QString(),
                           itMlzYuzdeInd, 0);
    }
    return TSatirSonucu::Eklendi;
}

} // namespace

// Gives an empty path for any name that could lead out of the folder: one with a slash, a
// backslash or a null character, or one that is just "." or "..". Trimming serves this test only;
// the path gets the name exactly as given.
QString MobilSiparisDosyaYolu(const QString &klasor, const QString &dosyaAdi)
{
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

// On a short line it returns false, but satirlar keeps the lines read before it and the loader
// still uses them. A blank line has one field and so counts as short. A file without lines is read
// successfully and gives an empty list.
bool MobilSiparisDosyasiniOku(const QString &yol, QList<TMobilSiparisSatiri> &satirlar)
{
    satirlar.clear();
    TStringListEx dosya;
    if (!dosya.LoadFromFileEx(yol))
        return false;
    for (const QString &metin : std::as_const(dosya)) {
        const QStringList alan = metin.split(QLatin1Char(';'));
        if (alan.size() < kAlanSayisi)
            return false;
        TMobilSiparisSatiri satir;
        satir.CariRef = alan[0].trimmed();
        satir.MalzemeRef = alan[1].trimmed();
        satir.Barkod = alan[2].trimmed();
        satir.Miktar = Sayi(alan[3]);
        satir.BirimFiyat = Sayi(alan[4]);
        // The six line discounts are fields 7 to 12; fields 5 and 6 are not read.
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
    if (!kaynak.exists() || !PrivateFiles::MakeFolder(logKlasoru))
        return false;
    const QDir hedefKlasor(logKlasoru);
    QString hedef = hedefKlasor.filePath(kaynak.fileName());
    // An earlier file of the same name is never replaced: if order.txt exists, order (1).txt is
    // tried, then order (2).txt. Only the last extension is split off, so a.b.txt becomes a.b
    // (1).txt.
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
    // The order needs an empty receipt, because its customer and document discount apply to the
    // whole document.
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
    // The result is kept and tested only after the loop, so the good lines in front of a bad one
    // still reach the receipt.
    const bool okundu = MobilSiparisDosyasiniOku(yol, satirlar);
    bool musteriVar = false;
    bool stoktanGecenVar = false;
    double belgeIndirimi = 0;
    for (const TMobilSiparisSatiri &satir : std::as_const(satirlar)) {
        // The first line that yields a customer decides; references on later lines are not looked
        // at. The customer comes before the item of the same line so that its price is already the
        // customer's.
        if (!musteriVar)
            musteriVar = SiparisMusterisiniAta(belge, ekran, satir.CariRef);
        const TSatirSonucu sonuc = SiparisSatiriniEkle(belge, satirEkrani, satir);
        if (sonuc != TSatirSonucu::StokOncesiAtlandi)
            stoktanGecenVar = true;
        // The last line added sets the document discount. Lines with 5 and then 10 give 10,
        // applied once; 5 and then 0 give none.
        if (sonuc == TSatirSonucu::Eklendi)
            belgeIndirimi = satir.BelgeIndirimi;
    }
    // A bad line ends the reading as it stands: no document discount, no move.
    if (!okundu)
        return TMobilSiparisSonucu::DosyaHatali;
    if (stoktanGecenVar && belgeIndirimi > 0)
        BelgeyeIndirimUygula(belge, belgeIndirimi, QString(), itBelgeYuzdeInd, QString(), 0, 1);
    // The move comes last, when every line has been handled, since the file can no longer be
    // loaded under its name from the order folder afterwards.
    MobilSiparisDosyasiniTasi(yol, ProgramFolder::File(S("Log")));
    return TMobilSiparisSonucu::Yuklendi;
}
