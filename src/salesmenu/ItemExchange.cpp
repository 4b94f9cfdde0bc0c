/*
 * Runs an item exchange from the first scanned item to two saved documents. MalzemeEkle puts lines
 * on either side through MenuSatiriEkle, and the first one opens the sale by way of SatisaHazirla.
 * lblButtons_TamamClick then checks the balance, adds the cash rows, hands the sale side to the
 * fiscal device and saves both sides, in that order. A failure at the device or in the save leaves
 * the tables, m_cihaz and guidSatisControlGuid in place, and the next try builds on them. The sale
 * state and the entered quantity may belong to an open sales screen, so they are reached through
 * SatisDurumu and GirilenMiktar.
 */
#include "ItemExchange.h"

#include <cmath>

#include "Connections.h"
#include "CurrencyLookups.h"
#include "DailyNumber.h"
#include "DocumentNumbers.h"
#include "DocumentRows.h"
#include "EntryParsing.h"
#include "MenuLines.h"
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

// A value that is not finite reads as 0, so one bad cell cannot turn a whole sum into NaN.
double Sayi(MemTable &t, const char *alan)
{
    const double v = t.FieldByName(S::fromLatin1(alan)).AsFloat();
    return std::isfinite(v) ? v : 0.0;
}

void Yaz(MemTable &t, const char *alan, const QVariant &deger)
{
    t.FieldByName(S::fromLatin1(alan)).SetValue(deger);
}

// MenuToplamlariniHesapla leaves one row in a totals table, hence the first row is the one to
// read. Before the first item the table is empty and the total is 0.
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

// Even types from 0 to 6 give 1 and odd ones from 1 to 7 give 2, so type 3 selects wholesale.
// Another value leaves the current choice as it is.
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

// Opens the sale when its state is 0: the tables are emptied and the start time is taken. With a
// state other than 0 it returns at once, which keeps the lines entered so far when the next item
// calls it again.
bool TUrunDegisimi::SatisaHazirla()
{
    quint8 &durum = SatisDurumu();
    if (durum != 0)
        return true;
    // A refusal here leaves the state at 0, so the next item goes through the check again.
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
    // A customer chosen before the first item has a reference other than 0 and survives the
    // clearing.
    if (iMusteriKartReferansi == 0) {
        strMusteriAdi.clear();
        strMusteriKartNo.clear();
        fltMevcutMusteriPuani = 0;
    }
}

void TUrunDegisimi::OdaklanVeBirak(TDegisimTarafi taraf, bool temizle)
{
    if (m_ekran.BarkodAlaninaOdaklan)
        m_ekran.BarkodAlaninaOdaklan(taraf, temizle);
}

// Collects what MenuSatiriEkle needs from this exchange and lets it do the work. Both sides
// calculate with the sale side's calculator; it is cleared before each new line, so no amounts
// pass from one side to the other.
bool TUrunDegisimi::MalzemeEkle(TDegisimTarafi taraf, const QString &metin, int tip)
{
    // Once the fiscal device has printed the sale side, the receipt stands as printed.
    if (m_cihaz.boolYazdirildi)
        return false;
    TMenuSatiriEkrani ekran;
    ekran.KartTipi = iMusteriKartCrmTipi;
    ekran.KdvHaric = imgCmbStatus == 2;
    ekran.KdvHaricBelgeTipi =
        taraf == TDegisimTarafi::Iade ? btToptanSatisIadeFaturasi : btToptanSatisFaturasi;
    ekran.MusteriKartNo = strMusteriKartNo;
    // Passed by address, because MenuSatiriEkle sets the quantity back to 1 once the line is
    // added.
    ekran.Miktar = &GirilenMiktar();
    ekran.SatisaHazirla = [this] { return SatisaHazirla(); };
    // Read through a call and not as a value: SatisaHazirla may change the state from 0 to 1 or 2
    // in the middle of adding the first item, and the price list must follow the new state.
    ekran.FiyatListesi = [this] { return int(SatisDurumu()); };
    ekran.VaryantGetir = m_ekran.VaryantGetir;
    ekran.AlaniBirak = [this, taraf](bool temizle) { OdaklanVeBirak(taraf, temizle); };
    return MenuSatiriEkle(Taraf(taraf), m_satis.Hesapla, ekran, metin, tip);
}

void TUrunDegisimi::ToplamHesapla(TDegisimTarafi taraf)
{
    MenuToplamlariniHesapla(Taraf(taraf));
}

// Adds one cash row for what is still unpaid on a side. With a net of 100 and a row of 40 already
// taken by the device, the new row is 60; with the full 100 taken, no row is added.
void TUrunDegisimi::NakitOdemesiEkle(TDegisimTarafi taraf)
{
    const SessionValues &s = Session();
    TSatisBelgesi &belge = Taraf(taraf);
    MemTable &o = belge.dxMemOdeme;
    // A retry keeps what reached the device and replaces the rest, so the side
    // is paid once.
    double alinan = 0;
    // The loop steps on past a kept row only. After Delete it relies on the cursor standing on the
    // row that follows, so a Next there would skip one.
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
    // This reference serves the in-memory row. FisiKaydet does not copy it but writes the
    // reference of the saved header.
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
    // MaliYaziciyaGonder uses this GUID to find the row again when the device reports which
    // payments it took.
    Yaz(o, "ECRGUID", GuidOlustur());
    if (!o.Post())
        o.Cancel();
}

// True means that the save may go on, not that something was printed. It is also the answer when
// there is nothing to hand over: no fiscal server mode, a register type outside 1 to 9, a net that
// is not above 0, type 3 with a wholesale document, or a sale side printed on an earlier try.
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
    // Checked before a number or a GUID is taken: 60 lines pass, 61 are refused and nothing is
    // sent.
    if (s.CASHREGISTERTYPE == 6 && SatisSatiriSay(dxMemSatis) > 60) {
        ShowNoticeMessage(Tr("En fazla 60 kalem ürün satılabilir."));
        return false;
    }
    Database *db = m_satis.LokalBaglanti();
    const bool toptan = imgCmbStatus == 2;
    // Created once and then kept. BelgeleriKaydet also makes one only when it is null, so the
    // saved sale carries the GUID that the device was given.
    if (guidSatisControlGuid.isNull())
        guidSatisControlGuid = GuidOlustur();
    TSatisCihaziIstegi istek;
    istek.KasaKodu = s.KSCODE;
    istek.KasiyerAdi = s.CashierName;
    // Kept in m_cihaz after printing, so that FisiKaydet stores the barcode sent to the device and
    // does not generate another.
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
    // The results are copied before anything is saved. If the save then fails, the next try finds
    // boolYazdirildi set, skips the device and still has the numbers for the header.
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
    // Both GUID texts are brought to the same form, without brackets and in upper case, or a
    // difference in notation would hide a match.
    for (const QString &id : sonuc.OdenenOdemeler)
        alinanlar << ParantezsizMetin(id.trimmed()).toUpper();
    MemTable &o = dxMemSatisOdeme;
    for (o.First(); !o.Eof(); o.Next()) {
        const MemField alan = o.FieldByName(S("ECRGUID"));
        const QString guid = alan.IsNull() ? QString() : ParantezsizMetin(alan.Value()).toUpper();
        if (!guid.isEmpty() && alinanlar.contains(guid)) {
            o.Edit();
            // This mark makes NakitOdemesiEkle keep the row on the next try and subtract it from
            // the amount due.
            Yaz(o, "OKCCihazinaGonderildi", true);
            o.Post();
        }
    }
    return false;
}

bool TUrunDegisimi::lblButtons_TamamClick()
{
    // MenuToplamlariniHesapla stores NETTOTAL already rounded, which is what lets two doubles be
    // compared directly. Two empty sides are equal at 0 and pass here; the check after this one
    // stops them.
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
    // The cash rows come before the hand-off because the device request carries dxMemSatisOdeme.
    NakitOdemesiEkle(TDegisimTarafi::Iade);
    NakitOdemesiEkle(TDegisimTarafi::Satis);
    const bool gonderildi = MaliYaziciyaGonder();
    if (!gonderildi) {
        // The buttons were switched off above, so each way out from there has to switch them on
        // again.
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
    // State 0 makes the next item start a new exchange with empty tables. Resetting the device
    // result lets MalzemeEkle accept lines again.
    SatisDurumu() = 0;
    m_cihaz = TDegisimCihazSonucu();
    if (Session().PrintYesNoAcik && m_ekran.FisYazdir) {
        // The return is printed first, then the sale. Both are committed by now, so printing has
        // no part in the result.
        for (const int ref : {m_iadeRef, m_satisRef}) {
            TFisYazdirmaBilgisi fis;
            fis.iFisReferansi = ref;
            fis.boolVarsayilanDizaynKontrolu = true;
            m_ekran.FisYazdir(fis);
        }
    }
    return true;
}

// The tables keep their rows for the moment; SatisaHazirla empties them when the next item finds
// the state at 0.
void TUrunDegisimi::lblButtons_VazgecClick()
{
    SatisDurumu() = 0;
}

// Saves both sides on the connection given to the constructor, or on the local one when none was
// given. A false answer comes with the reason in `hata`, and a transaction still open is rolled
// back.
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
    // The return gets a new GUID on each try. The sale keeps the one it has, since the device may
    // already know it.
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
    // The counter row is locked before the numbers are taken. The return uses fisNo and the sale
    // fisNo + 1, which is why two are asked for at once: a first number of 41 gives 41 and 42.
    bool tamam =
        SayacSatiriniKilitle(*db, &hata) && GunlukFisNoAl(*db, simdi.date(), fisNo, hata, 2);
    // The chained && skips the remaining steps after the first failure, so `hata` keeps the text
    // of the step that failed.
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
            // Any count other than 1 means the return is not tied to its sale as it should be. The
            // statement itself succeeded, so without this check the pair would be committed like
            // that.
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
        // A failed commit may already have ended the transaction, hence the question before the
        // rollback.
        if (db->InTransaction())
            db->Rollback();
        return false;
    }
    // Set after the commit, so the accessors do not report a reference that was rolled back.
    m_iadeRef = iadeRef;
    m_satisRef = satisRef;
    return true;
}

// Writes one side: header, lines, payments, then the VAT distribution. The header goes first
// because its reference is stored in the rows that follow. It neither commits nor rolls back; on
// false, BelgeleriKaydet undoes what was written so far.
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
    // The error text decides here, not the returned number.
    if (!numaraHatasi.isEmpty()) {
        hata = numaraHatasi;
        return false;
    }
    const bool ilerledi = iade     ? IadeNoIlerlet(belge.dxMemSatis, &db, &numaraHatasi)
                          : toptan ? ToptanFaturaNoIlerlet(belge.dxMemSatis, &db, &numaraHatasi)
                                   : FaturaNoIlerlet(belge.dxMemSatis, &db, &numaraHatasi);
    // A false without a text does not stop the save; only a reported error does.
    if (!ilerledi && !numaraHatasi.isEmpty()) {
        hata = numaraHatasi;
        return false;
    }
    // The device results describe the sale side alone. A return is saved with ECRPRINT, ECRFICHENO
    // and ECRZNO at 0, even when its sale was printed.
    const bool yazdirildi = !iade && m_cihaz.boolYazdirildi;
    const QString barkod2 = yazdirildi && !m_cihaz.strBelgeBarkodu2.trimmed().isEmpty()
                                ? m_cihaz.strBelgeBarkodu2
                                : FisBarkodu2Uret();
    QString sicil = m_cihaz.strKasaSicilNo;
    sicil.remove(QLatin1Char('\''));
    // TOTAL is the amount before discounts, rebuilt from the net: a net of 90 with discounts of 10
    // gives 100. The REPVAT columns take the sums kept without rounding, while VATAMNT and
    // VATMATRAH take the rounded ones.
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
    // These two columns are part of the insert for a printed sale only; otherwise they are left
    // out altogether.
    if (yazdirildi)
        baslik << TKolonDegerleri{{S("ECRUID"), m_cihaz.strFisUid},
                                  {S("ECRREGISTERCODE"), sicil.left(12)}};
    baslik << MagazaBaslikKolonlari() << RaporDovizKolonlari(raporKuru);
    const auto ref = BelgeSatiriEkle(db, S("BV_STFICHE"), baslik, hata);
    if (!ref)
        return false;

    if (!MenuSatirlariniYaz(belge, db, *ref, hata))
        return false;

    MemTable &o = belge.dxMemOdeme;
    for (o.First(); !o.Eof(); o.Next()) {
        const auto f = [&o](const char *alan) { return o.FieldByName(S::fromLatin1(alan)); };
        // Rows of this type stay in memory and get no payment record.
        if (f("TYPE_").AsInteger() == 9000)
            continue;
        TKolonDegerleri odeme{{S("STFICHEREF"), *ref}};
        // These columns have the same name in memory and in the database. CURRTOTAL is missing
        // from the list because its target is spelled CURTOTAL, and it is added below.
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
        // PAYMENTTYPE tells the direction: 2 for the return, 1 for the sale. A BNFICHETYPE setting
        // below 1 is saved as 1. The CONTROLGUID is new for each payment and is not that of the
        // document.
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
    // Takes the reference of the saved header, so it runs once the header and its lines are in the
    // database.
    if (!belge.Hesapla.KDVMiktariniDagit(db, int(*ref), &hata))
        return false;
    // Filled in last: after a failure the caller still sees the 0 set at the top.
    iSTFicheRef = int(*ref);
    return true;
}
