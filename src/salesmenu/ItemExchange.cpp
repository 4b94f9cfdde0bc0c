#include "ItemExchange.h"

#include <cmath>

#include "Connections.h"
#include "CurrencyLookups.h"
#include "DailyNumber.h"
#include "DocumentNumbers.h"
#include "DocumentRows.h"
#include "EntryParsing.h"
#include "ItemPricing.h"
#include "Logs.h"
#include "MessageHelpers.h"
#include "OperatingChecks.h"
#include "ReceiptPrintArgs.h"
#include "RoutinesCrypto.h"
#include "RoutinesMemorySql.h"
#include "RoutinesNumbers.h"
#include "RoutinesText.h"
#include "SaleDevice.h"
#include "Session.h"
#include "app/Clock.h"
#include "app/Text.h"
#include "db/Database.h"
#include "db/Dialect.h"
#include "db/Query.h"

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

double Toplam(MemTable &toplamlar, const char *alan)
{
    if (toplamlar.IsEmpty())
        return 0;
    toplamlar.First();
    return Sayi(toplamlar, alan);
}

QString Saat(const QDateTime &an)
{
    return an.toString(QStringLiteral("hh:mm:ss"));
}

} // namespace

TUrunDegisimi::TUrunDegisimi(TUrunDegisimEkrani ekran, Database *baglanti)
    : dxMemIade(m_iade.dxMemSatis)
    , dxMemSatis(m_satis.dxMemSatis)
    , dxMemIadeOdeme(m_iade.dxMemOdeme)
    , dxMemSatisOdeme(m_satis.dxMemOdeme)
    , dxMemIadeTotals(m_iade.dxMemTotals)
    , dxMemSatisTotals(m_satis.dxMemTotals)
    , m_ekran(std::move(ekran))
    , m_baglanti(baglanti)
{
    dxMemIade.setObjectName(QStringLiteral("dxMemIade"));
    dxMemIadeOdeme.setObjectName(QStringLiteral("dxMemIadeOdeme"));
    dxMemIadeTotals.setObjectName(QStringLiteral("dxMemIadeTotals"));
    dxMemSatisOdeme.setObjectName(QStringLiteral("dxMemSatisOdeme"));
    dxMemSatisTotals.setObjectName(QStringLiteral("dxMemSatisTotals"));
    m_iade.LokalBaglantiyiAyarla(baglanti);
    m_satis.LokalBaglantiyiAyarla(baglanti);
}

TSatisBelgesi &TUrunDegisimi::Taraf(TDegisimTarafi taraf)
{
    return taraf == TDegisimTarafi::Iade ? m_iade : m_satis;
}

quint8 &TUrunDegisimi::SatisDurumu()
{
    TSatisBelgesi *acik = AcikSatisBelgesi();
    return acik ? acik->SatisDurumu : m_satisDurumu;
}

double &TUrunDegisimi::GirilenMiktar()
{
    TSatisBelgesi *acik = AcikSatisBelgesi();
    return acik ? acik->GirilenMiktar : m_girilenMiktar;
}

void TUrunDegisimi::BelgeTipiniAyarla()
{
    switch (Session().DEFAULTDOCTYPE) {
    case 0:
    case 2:
    case 4:
    case 6:
        imgCmbStatus = 1;
        break;
    case 1:
    case 3:
    case 5:
    case 7:
        imgCmbStatus = 2;
        break;
    default:
        break;
    }
}

bool TUrunDegisimi::SatisaHazirla()
{
    quint8 &durum = SatisDurumu();
    if (durum != 0)
        return true;
    if (!SistemTarihiGuncelMi())
        return false;
    durum = iMusteriKartReferansi <= 0 ? 1 : 2;
    SatirlariTemizle();
    strBaslangicSaati = Saat(Clock::CurrentNow());
    return true;
}

void TUrunDegisimi::SatirlariTemizle()
{
    for (MemTable *t : {&dxMemSatis, &dxMemIade, &dxMemIadeOdeme, &dxMemSatisOdeme})
        t->EmptyTable();
    if (iMusteriKartReferansi == 0) {
        strMusteriAdi.clear();
        strMusteriKartNo.clear();
        fltMevcutMusteriPuani = 0;
    }
}

void TUrunDegisimi::MusteriyiAl(const QString &adi, const QString &kartNo, int cariRef, int crmRef,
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

void TUrunDegisimi::MusteriyiKaldir()
{
    strMusteriAdi.clear();
    strMusteriKartNo.clear();
    iMusteriKartCariRef = 0;
    iMusteriKartCrmRef = 0;
    iMusteriKartReferansi = 0;
    iMusteriKartCrmTipi = 0;
}

void TUrunDegisimi::OdaklanVeBirak(TDegisimTarafi taraf, bool temizle)
{
    if (m_ekran.BarkodAlaninaOdaklan)
        m_ekran.BarkodAlaninaOdaklan(taraf, temizle);
}

bool TUrunDegisimi::MalzemeEkle(TDegisimTarafi taraf, const QString &metin, int tip)
{
    // Once the fiscal device has printed the sale side, the receipt stands as printed.
    if (m_cihaz.boolYazdirildi)
        return false;
    TSatisBelgesi &belge = Taraf(taraf);
    THesaplamalar &hesapla = m_satis.Hesapla;
    Database *db = belge.LokalBaglanti();

    TMalzemeAramaEkrani arama;
    arama.Baglanti = db;
    arama.Miktar = GirilenMiktar();
    arama.VaryantGetir = m_ekran.VaryantGetir;
    arama.GirisiBirak = [this, taraf] { OdaklanVeBirak(taraf, true); };
    QString anahtar = metin;
    int aramaTipi = tip;
    TMalzemeBilgisi m;
    switch (MalzemeGetir(arama, anahtar, aramaTipi, m)) {
    case TMalzemeAramaSonucu::Bulunamadi:
        ShowNoticeMessage(
            tip == 4
                ? Tr("%s koduna sahip malzeme bulunamadı.").replace(QStringLiteral("%s"), metin)
                : Tr("Bu barkoda sahip malzeme bulunamadı."));
        OdaklanVeBirak(taraf, false);
        return false;
    case TMalzemeAramaSonucu::Reddedildi:
        return false;
    case TMalzemeAramaSonucu::Bulundu:
        break;
    }

    const bool toptanDepartman = iMusteriKartCrmTipi == 1;
    const QString departman = toptanDepartman ? m.strWholeSaleKdvDepNr : m.strKdvDepNr;
    const double kdvOrani = toptanDepartman ? m.fltWholeSaleVat : m.fltVat;
    if (departman == QLatin1String("-1") || kdvOrani < 0) {
        GirilenMiktar() = 1;
        hesapla.Clear();
        OdaklanVeBirak(taraf, true);
        ShowWarningMessage(Tr("Hatalı KDV departmanı."));
        return false;
    }
    if (!SatisaHazirla())
        return false;

    hesapla.Clear();
    const double miktar = GirilenMiktar();
    hesapla.fltMiktar = miktar;
    hesapla.fltKdvOrani = kdvOrani;
    hesapla.fltIlaveVergiOrani = m.fltAddTaxRate;

    TFiyatBilgisi fiyat;
    BirimFiyatGetir(db, anahtar, aramaTipi, SatisDurumu(), strMusteriKartNo, fiyat, &m);
    double birimFiyat = fiyat.Fiyat;
    double dovizliBirimFiyat = fiyat.DovizliFiyat;
    const double kur = fiyat.Kur > 0 ? fiyat.Kur : 1.0;
    if (imgCmbStatus == 2) {
        const int belgeTipi =
            taraf == TDegisimTarafi::Iade ? btToptanSatisIadeFaturasi : btToptanSatisFaturasi;
        birimFiyat = KdvHaricBirimFiyat(belgeTipi, kdvOrani, birimFiyat);
        dovizliBirimFiyat = KdvHaricDovizliBirimFiyat(belgeTipi, kdvOrani, dovizliBirimFiyat);
    }
    if (Session().CONVUSETYPE == 1 && m.fltConvfact != 1 && !fiyat.KendiFiyati) {
        birimFiyat = R6(birimFiyat * m.fltConvfact);
        dovizliBirimFiyat = R6(dovizliBirimFiyat * m.fltConvfact);
    }
    if (!std::isfinite(birimFiyat) || !(birimFiyat > 0)) {
        GirilenMiktar() = 1;
        hesapla.Clear();
        ShowWarningMessage(Tr("Fiyat sıfır olduğu için satış yapılamaz."));
        return false;
    }
    hesapla.fltBirimFiyat = birimFiyat;
    hesapla.fltDovizliBirimFiyat = dovizliBirimFiyat;
    hesapla.fltDovizKuru = kur;
    hesapla.boolKdvDahil = imgCmbStatus == 1;
    if (!hesapla.Hesapla()) {
        GirilenMiktar() = 1;
        ShowWarningMessage(HataMetni(hesapla.SonHata()));
        hesapla.Clear();
        return false;
    }

    MemTable &t = belge.dxMemSatis;
    t.Last();
    t.Append();
    Yaz(t, "LINETYPE", 0);
    Yaz(t, "ITEMREF", m.iItemRef);
    Yaz(t, "ITEMNAME", m.strItemName);
    Yaz(t, "BARCODE", m.strBarcode);
    Yaz(t, "AMOUNT", miktar);
    Yaz(t, "PRICE", hesapla.fltBirimFiyat);
    Yaz(t, "RATE", kdvOrani);
    Yaz(t, "TOTAL", R2(hesapla.fltToplamTutar));
    Yaz(t, "SALESMANCODE", strSaticiKodu);
    Yaz(t, "ITEMSERIALNO", QString());
    Yaz(t, "UNITCODE", m.strUnitCode);
    Yaz(t, "VATAMNT", hesapla.fltKdvTutari);
    Yaz(t, "VATMATRAH", hesapla.fltKdvsizTutar);
    Yaz(t, "TOTALDISCOUNTS", hesapla.fltSatirIskTutari);
    Yaz(t, "NETAMOUNT", miktar);
    Yaz(t, "VATDEPCODE", departman);
    Yaz(t, "VARIANTREF", m.iVariantRef);
    Yaz(t, "TESLIM", 1);
    Yaz(t, "SERINOSTATUS", m.iSeriNoStatus);
    Yaz(t, "DISCTYPE", 0);
    Yaz(t, "TRANSCODE", strIadeOzelkod);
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
    if (!t.Post()) {
        t.Cancel();
        GirilenMiktar() = 1;
        hesapla.Clear();
        return false;
    }
    if (!m.strBarcode.isEmpty())
        belge.BarkodKatsayilari.insert(m.strBarcode, {m.fltKatsayi1, m.fltKatsayi2});
    ToplamHesapla(taraf);
    GirilenMiktar() = 1;
    hesapla.Clear();
    return true;
}

void TUrunDegisimi::ToplamHesapla(TDegisimTarafi taraf)
{
    TSatisBelgesi &belge = Taraf(taraf);
    MemTable &t = belge.dxMemSatis;
    const int simdiki = t.RecId();
    t.DisableControls();
    double brut = 0, kdv = 0, matrah = 0, net = 0, indirim = 0;
    double kdvYuv = 0, matrahYuv = 0, kdvDvz = 0, matrahDvz = 0;
    for (t.First(); !t.Eof(); t.Next()) {
        brut += Sayi(t, "PRICE") * Sayi(t, "NETAMOUNT");
        kdv += Sayi(t, "VATAMNT");
        matrah += Sayi(t, "VATMATRAH");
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
    k.EmptyTable();
    k.Append();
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

void TUrunDegisimi::NakitOdemesiEkle(TDegisimTarafi taraf)
{
    const SessionValues &s = Session();
    TSatisBelgesi &belge = Taraf(taraf);
    MemTable &o = belge.dxMemOdeme;
    // A retry keeps what reached the device and replaces the rest, so the side
    // is paid once.
    double alinan = 0;
    for (o.First(); !o.Eof();) {
        if (o.FieldByName(S("OKCCihazinaGonderildi")).AsBoolean()) {
            alinan += Sayi(o, "TOTAL");
            o.Next();
        } else {
            o.Delete();
        }
    }
    const double net = Toplam(belge.dxMemTotals, "NETTOTAL");
    const double tutar = R2(net - alinan);
    if (!(tutar > 0))
        return;
    const double paraUstu = Toplam(belge.dxMemTotals, "PAYBACKTOTAL");
    dxMemSatis.Last();
    const int satirRecId = dxMemSatis.IsEmpty() ? 0 : dxMemSatis.RecId();
    o.Last();
    o.Append();
    Yaz(o, "STFICHEREF", satirRecId);
    Yaz(o, "TYPE_", 0);
    Yaz(o, "TOTAL", tutar);
    Yaz(o, "CURRTOTAL", tutar);
    Yaz(o, "BNACCREF", 0);
    Yaz(o, "FINKSREF", s.DEFAULTFINKSREF);
    Yaz(o, "SENDERP", 1);
    Yaz(o, "GENEXCTYPE", s.OdemeGENEXCTYPE);
    Yaz(o, "LINEEXCTYPE", s.OdemeLINEEXCTYPE);
    Yaz(o, "TRANSCURRTYPE", s.OdemeDovizTipi);
    Yaz(o, "TRANSCURRRATE", 1.0);
    Yaz(o, "REPORTCURRRATE", 0.0);
    Yaz(o, "REPORTCURRTYPE", RaporParaBirimiTipi());
    Yaz(o, "CURRCODE", s.YerelParaBirimiKodu);
    Yaz(o, "LOGOCLREF", s.DEFAULTCLREF);
    Yaz(o, "RECEIPTNR", QString());
    Yaz(o, "CHANGETOTAL", paraUstu > 0 ? paraUstu : 0.0);
    Yaz(o, "ECRGUID", GuidOlustur());
    if (!o.Post())
        o.Cancel();
}

bool TUrunDegisimi::MaliYaziciyaGonder()
{
    const SessionValues &s = Session();
    const double net = R2(Toplam(dxMemSatisTotals, "NETTOTAL"));
    const double masrafsiz =
        R2(Toplam(dxMemSatisTotals, "NETTOTAL") - Toplam(dxMemSatisTotals, "TOTALSURCHARGE"));
    const bool devret = s.MaliSunucuModu && s.CASHREGISTERTYPE >= 1 && s.CASHREGISTERTYPE <= 9 &&
                        net > 0 && !(s.CASHREGISTERTYPE == 3 && imgCmbStatus == 2);
    if (!devret || m_cihaz.boolYazdirildi)
        return true;
    if (s.CASHREGISTERTYPE == 6 && SatisSatiriSay(dxMemSatis) > 60) {
        ShowNoticeMessage(Tr("En fazla 60 kalem ürün satılabilir."));
        return false;
    }
    Database *db = m_satis.LokalBaglanti();
    const bool toptan = imgCmbStatus == 2;
    if (guidSatisControlGuid.isNull())
        guidSatisControlGuid = GuidOlustur();
    TSatisCihaziIstegi istek;
    istek.KasaKodu = s.KSCODE;
    istek.KasiyerAdi = s.CashierName;
    istek.BelgeBarkodu2 = FisBarkodu2Uret();
    istek.BelgeNo =
        toptan ? ToptanFaturaBelgeNoGetir(QString(), db) : FaturaBelgeNoGetir(QString(), db);
    istek.NetToplam = net;
    istek.MasrafsizNetToplam = masrafsiz;
    istek.BelgeTipi = toptan ? btToptanSatisFaturasi : btPerakendeSatisFaturasi;
    istek.EvrakTipi = 1;
    istek.BelgeDurumu = 1;
    istek.MusteriReferansi = iMusteriKartReferansi;
    istek.Satirlar = &dxMemSatis;
    istek.Odemeler = &dxMemSatisOdeme;
    // The device keeps its attempt under the sale's control GUID, the same on a retry.
    istek.BelgeGuid = Dialect::GuidText(guidSatisControlGuid);
    for (const TTeraziTanimi &t : TeraziTanimlariniYukle(db))
        istek.TeraziTanimlari.append({t.TYPE_, t.FLAG1});
    TSatisCihaziSonucu sonuc;
    if (SatisCihazi().SatisiGonder(TSatisCihaziTuru::MaliYazici, istek, sonuc)) {
        m_cihaz.boolYazdirildi = true;
        m_cihaz.iZNo = sonuc.iEcrZNo;
        m_cihaz.iFisNo = sonuc.iEcrFisNo;
        m_cihaz.strFisUid = sonuc.strEcrFisUid;
        m_cihaz.strKasaSicilNo = sonuc.strKasaSicilNo;
        m_cihaz.strBelgeBarkodu2 = istek.BelgeBarkodu2;
        return true;
    }
    if (!sonuc.HataGosterildi && !sonuc.HataMetni().trimmed().isEmpty())
        ShowNoticeMessage(sonuc.HataMetni());
    // What the device took is matched by its ECRGUID and never asked for again.
    QStringList alinanlar;
    for (const QString &id : sonuc.OdenenOdemeler)
        alinanlar << ParantezsizMetin(id.trimmed()).toUpper();
    MemTable &o = dxMemSatisOdeme;
    for (o.First(); !o.Eof(); o.Next()) {
        const MemField alan = o.FieldByName(S("ECRGUID"));
        const QString guid = alan.IsNull() ? QString() : ParantezsizMetin(alan.Value()).toUpper();
        if (!guid.isEmpty() && alinanlar.contains(guid)) {
            o.Edit();
            Yaz(o, "OKCCihazinaGonderildi", true);
            o.Post();
        }
    }
    return false;
}

bool TUrunDegisimi::lblButtons_TamamClick()
{
    if (Toplam(dxMemIadeTotals, "NETTOTAL") != Toplam(dxMemSatisTotals, "NETTOTAL")) {
        ShowNoticeMessage(Tr("İade tutarı ile satış tutarı aynı olmalıdır."));
        return false;
    }
    if (dxMemIade.IsEmpty() || dxMemSatis.IsEmpty()) {
        ShowNoticeMessage(Tr("Ekranda satış yok."));
        return false;
    }
    if (m_ekran.DugmelerEtkin)
        m_ekran.DugmelerEtkin(false);
    NakitOdemesiEkle(TDegisimTarafi::Iade);
    NakitOdemesiEkle(TDegisimTarafi::Satis);
    const bool gonderildi = MaliYaziciyaGonder();
    if (!gonderildi) {
        if (m_ekran.DugmelerEtkin)
            m_ekran.DugmelerEtkin(true);
        return false;
    }
    QString hata;
    const bool kaydedildi = BelgeleriKaydet(hata);
    if (m_ekran.DugmelerEtkin)
        m_ekran.DugmelerEtkin(true);
    if (!kaydedildi) {
        WriteDebugLog(S("UrunDegisim kaydedilemedi: ") + hata);
        ShowWarningMessage(HataMetni(hata));
        return false;
    }
    SatisDurumu() = 0;
    m_cihaz = TDegisimCihazSonucu();
    if (Session().PrintYesNoAcik && m_ekran.FisYazdir) {
        for (const int ref : {m_iadeRef, m_satisRef}) {
            TFisYazdirmaBilgisi fis;
            fis.iFisReferansi = ref;
            fis.boolVarsayilanDizaynKontrolu = true;
            m_ekran.FisYazdir(fis);
        }
    }
    return true;
}

void TUrunDegisimi::lblButtons_VazgecClick()
{
    SatisDurumu() = 0;
}

bool TUrunDegisimi::BelgeleriKaydet(QString &hata)
{
    Database *db = m_baglanti ? m_baglanti : LocalConnection();
    if (!db) {
        hata = Tr("Veritabanı bağlantısı yok.");
        return false;
    }
    dxMemIade.Last();
    dxMemSatis.Last();
    dxMemIadeOdeme.First();
    dxMemSatisOdeme.First();
    const QDateTime simdi = Clock::CurrentNow();
    if (strBaslangicSaati.trimmed().isEmpty())
        strBaslangicSaati = Saat(simdi);
    strBitisSaati = Saat(simdi);
    guidIadeControlGuid = GuidOlustur();
    if (guidSatisControlGuid.isNull())
        guidSatisControlGuid = GuidOlustur();

    // Both documents and the statement that ties them are one transaction: a
    // failure leaves neither.
    if (!db->BeginTransaction()) {
        hata = db->LastError();
        return false;
    }
    int fisNo = 0, iadeRef = 0, satisRef = 0;
    bool tamam =
        SayacSatiriniKilitle(*db, &hata) && GunlukFisNoAl(*db, simdi.date(), fisNo, hata, 2);
    tamam = tamam && FisiKaydet(TDegisimTarafi::Iade, *db, fisNo, simdi, iadeRef, hata);
    tamam = tamam && FisiKaydet(TDegisimTarafi::Satis, *db, fisNo + 1, simdi, satisRef, hata);
    if (tamam) {
        Query bag(*db);
        tamam = bag.ExecSql(S("UPDATE BV_STFICHE SET PARENTCONTROLGUID = :S "
                              "WHERE CONTROLGUID = :I"),
                            {{S("S"), Dialect::GuidText(guidSatisControlGuid)},
                             {S("I"), Dialect::GuidText(guidIadeControlGuid)}});
        if (!tamam)
            hata = bag.LastError();
        else if (bag.RowsAffected() != 1) {
            tamam = false;
            hata = Tr("İade belgesi satış belgesine bağlanamadı.");
        }
    }
    if (tamam) {
        tamam = db->Commit();
        if (!tamam)
            hata = db->LastError();
    }
    if (!tamam) {
        if (db->InTransaction())
            db->Rollback();
        return false;
    }
    m_iadeRef = iadeRef;
    m_satisRef = satisRef;
    return true;
}

bool TUrunDegisimi::FisiKaydet(TDegisimTarafi taraf, Database &db, int fisNo,
                               const QDateTime &simdi, int &iSTFicheRef, QString &hata)
{
    iSTFicheRef = 0;
    const SessionValues &s = Session();
    const bool iade = taraf == TDegisimTarafi::Iade;
    const bool toptan = imgCmbStatus == 2;
    TSatisBelgesi &belge = Taraf(taraf);
    MemTable &k = belge.dxMemTotals;
    const auto top = [&k](const char *alan) { return Toplam(k, alan); };
    const double raporKuru = RaporParaBirimiKuru(&db);
    const int belgeTipi = iade ? (toptan ? btToptanSatisIadeFaturasi : btPerakendeSatisIadeFaturasi)
                               : (toptan ? btToptanSatisFaturasi : btPerakendeSatisFaturasi);

    // The number of the series, then the series moved on past this document.
    QString numaraHatasi;
    const QString belgeNo = iade     ? IadeBelgeNoGetir(QString(), &db, &numaraHatasi)
                            : toptan ? ToptanFaturaBelgeNoGetir(QString(), &db, &numaraHatasi)
                                     : FaturaBelgeNoGetir(QString(), &db, &numaraHatasi);
    if (!numaraHatasi.isEmpty()) {
        hata = numaraHatasi;
        return false;
    }
    const bool ilerledi = iade     ? IadeNoIlerlet(belge.dxMemSatis, &db, &numaraHatasi)
                          : toptan ? ToptanFaturaNoIlerlet(belge.dxMemSatis, &db, &numaraHatasi)
                                   : FaturaNoIlerlet(belge.dxMemSatis, &db, &numaraHatasi);
    if (!ilerledi && !numaraHatasi.isEmpty()) {
        hata = numaraHatasi;
        return false;
    }
    const bool yazdirildi = !iade && m_cihaz.boolYazdirildi;
    const QString barkod2 = yazdirildi && !m_cihaz.strBelgeBarkodu2.trimmed().isEmpty()
                                ? m_cihaz.strBelgeBarkodu2
                                : FisBarkodu2Uret();
    QString sicil = m_cihaz.strKasaSicilNo;
    sicil.remove(QLatin1Char('\''));
    TKolonDegerleri baslik{
        {S("DATE_"), simdi},
        {S("FICHENO"), fisNo},
        {S("TYPE_"), belgeTipi},
        {S("DOCSTATE"), 1},
        {S("STARTTIME"), strBaslangicSaati},
        {S("STOPTIME"), strBitisSaati},
        {S("CUSTCARDNO"), strMusteriKartNo.trimmed()},
        {S("TOTALDISCOUNTS"), R2(top("DISCTOTAL"))},
        {S("TOTALSURCHARGE"), R2(top("TOTALSURCHARGE"))},
        {S("VATAMNT"), R2(top("VATTOTAL"))},
        {S("TOTAL"), R2(top("NETTOTAL") + top("DISCTOTAL"))},
        {S("VATMATRAH"), R2(top("VATMATRAHTOTAL"))},
        {S("REPVATAMNT"), top("VATTOTAL_NOROUND")},
        {S("REPVATMATRAH"), top("VATMATRAHTOTAL_NOROUND")},
        {S("NETTOTAL"), R2(top("NETTOTAL"))},
        {S("REPORTNETTOTAL"), DovizTutariHesapla(raporKuru, top("NETTOTAL_NOROUNDDOVIZ"))},
        {S("CREATEDDATE"), simdi},
        {S("CANCELLED"), 0},
        {S("EXPLANATION"), QString()},
        {S("TRADINGGRP"), QString()},
        {S("LOGOCRMREF"), iMusteriKartCrmRef},
        {S("LOGOCLREF"), s.DEFAULTCLREF},
        {S("CONTROLGUID"), Dialect::GuidText(iade ? guidIadeControlGuid : guidSatisControlGuid)},
        {S("FICHEBARCODE"), FisBarkoduUret()},
        {S("FICHEBARCODE2"), barkod2},
        {S("SALESMANCODE"), QString()},
        {S("RELATIONREF"), 0},
        {S("RECEIPTNR"), belgeNo},
        {S("DOCNO"), BelgeNumarasiUret(&db)},
        {S("LOGOPAYPLANCODE"), QString()},
        {S("POSMASTERREF"), 0},
        {S("APPROVETYPE"), 0},
        {S("OPERATIONTYPE"), 1},
        {S("ISCOPY"), 0},
        {S("POINTAMOUNT"), 0},
        {S("POINTTOTAL"), 0},
        {S("TRANSFERED"), 0},
        {S("ECRPRINT"), yazdirildi ? 1 : 0},
        {S("ISSEND"), 0},
        {S("ECRFICHENO"), yazdirildi ? m_cihaz.iFisNo : 0},
        {S("ECRZNO"), yazdirildi ? m_cihaz.iZNo : 0},
        {S("SENDEINV"), 1},
        {S("EINVERRDESC"), QString()},
    };
    if (yazdirildi)
        baslik << TKolonDegerleri{{S("ECRUID"), m_cihaz.strFisUid},
                                  {S("ECRREGISTERCODE"), sicil.left(12)}};
    baslik << MagazaBaslikKolonlari() << RaporDovizKolonlari(raporKuru);
    const auto ref = BelgeSatiriEkle(db, S("BV_STFICHE"), baslik, hata);
    if (!ref)
        return false;

    MemTable &t = belge.dxMemSatis;
    for (t.First(); !t.Eof(); t.Next()) {
        const auto f = [&t](const char *alan) { return t.FieldByName(S::fromLatin1(alan)); };
        const int tip = f("LINETYPE").AsInteger();
        const double fiyat = R6(f("PRICE").AsFloat());
        const double dovizliFiyat = f("CURRSELLPRICE").AsFloat();
        double kur = f("SELLCURRRATE").AsFloat();
        if (!(kur > 0) && dovizliFiyat > 0 && fiyat > 0)
            kur = R6(fiyat / dovizliFiyat);
        const int dovizTipi = f("SELLCURRTYPE").AsInteger();
        TKolonDegerleri satir{
            {S("STFICHEREF"), *ref},
            {S("LINETYPE"), tip},
            {S("VAT"), tip == 0 ? f("RATE").AsFloat() : 0.0},
            {S("DISC1"), 0.0},
            {S("DELIVERYTYPE"), f("TESLIM").Value()},
            {S("PRICE"), fiyat},
            {S("CURRSELLPRICE"), dovizliFiyat},
            {S("SELLCURRTYPE"), dovizTipi == s.YerelParaBirimiTipi ? 0 : dovizTipi},
            {S("SELLCURRRATE"), kur},
            {S("RELATEDLINEREF"), 0},
            {S("POINTAMOUNT"), 0},
        };
        satir << SatirKopyaKolonlari(t)
              << BarkodKatsayiKolonlari(belge, f("BARCODE").AsString(), true, db)
              << SatirTutarKolonlari(t, tip);
        if (!BelgeSatiriEkle(db, S("BV_STLINE"), satir, hata))
            return false;
    }

    MemTable &o = belge.dxMemOdeme;
    for (o.First(); !o.Eof(); o.Next()) {
        const auto f = [&o](const char *alan) { return o.FieldByName(S::fromLatin1(alan)); };
        if (f("TYPE_").AsInteger() == 9000)
            continue;
        TKolonDegerleri odeme{{S("STFICHEREF"), *ref}};
        for (const char *alan :
             {"TYPE_",         "TOTAL",          "RECEIPTNR",       "BNACCREF",
              "DUEDATE",       "SERIALNO",       "BNNAME",          "CHANGETOTAL",
              "SENDERP",       "EXPLANATION",    "LOGOPAYPLANCODE", "POINTPAYMENTTYPE",
              "BNBRANCHNO",    "BNACCOUNTNO",    "OWING",           "FINKSREF",
              "GENEXCTYPE",    "LINEEXCTYPE",    "TRANSCURRTYPE",   "REPORTCURRTYPE",
              "TRANSCURRRATE", "REPORTCURRRATE", "POSACQID",        "POSAUTHCODE",
              "POSBATCHNUM",   "POSCARDTYPE",    "POSINSTCNT",      "POSTERMINALID",
              "POSISSUERID"})
            odeme.append({S::fromLatin1(alan), f(alan).Value()});
        odeme << TKolonDegerleri{
            {S("CURTOTAL"), f("CURRTOTAL").Value()},
            {S("LOGOCLREF"), s.DEFAULTCLREF},
            {S("LOGOFICHEREF"), 0},
            {S("LOGOCRMREF"), iMusteriKartCrmRef},
            {S("CUSTCARDNO"), strMusteriKartNo.trimmed()},
            {S("BRANCH"), s.BRANCH},
            {S("WHOUSE"), s.WHOUSE},
            {S("FACTORY"), s.FACTORY},
            {S("DEPARTMENT"), s.DEPARTMENT},
            {S("KSCODE"), s.KSCODE},
            {S("CASHIERCODE"), s.CashierCode},
            {S("DATE_"), simdi},
            {S("TIME_"), strBitisSaati},
            {S("PAYMENTTYPE"), iade ? 2 : 1},
            {S("BNFICHETYPE"), s.BNFICHETYPE >= 1 ? s.BNFICHETYPE : 1},
            {S("INSTALLPAY"), 2},
            {S("INSTRETURN"), 0},
            {S("CONTROLGUID"), Dialect::GuidText(GuidOlustur())},
        };
        if (!BelgeSatiriEkle(db, S("BV_STPAYMENT"), odeme, hata))
            return false;
    }
    if (!belge.Hesapla.KDVMiktariniDagit(db, int(*ref), &hata))
        return false;
    iSTFicheRef = int(*ref);
    return true;
}
