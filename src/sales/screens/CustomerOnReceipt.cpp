/*
 * Puts a customer on the open sale or takes one off. Each click first runs the shared checks, then
 * asks its dialog hook for a card, and ends in MusteriyiUygula, MusteriyiKaldir or a notice. Those
 * two methods change the document's customer references and the displayed fields together, and
 * Goster hands the fields to the screen. A maintainer must keep both sides in step, since the
 * document is what the later sale steps read.
 */
#include "CustomerOnReceipt.h"

#include <cmath>

#include "Connections.h"
#include "CurrencyLookups.h"
#include "EntryParsing.h"
#include "HeadOfficePoints.h"
#include "MessageHelpers.h"
#include "OperatingChecks.h"
#include "ReceiptJournal.h"
#include "RoutinesNumbers.h"
#include "SalesDocument.h"
#include "Session.h"
#include "UserRights.h"
#include "app/FormatSettings.h"
#include "app/Text.h"
#include "db/Query.h"
#include "UnitUmicoGetBalance.h"

QString CariBakiyeMetni(double fltBakiye)
{
    const QString &bicim = Session().TutarGosterimFormati;
    // A balance that is infinite or not a number is shown as 0. The sign is carried by the mark
    // alone: -12.5 is formatted as 12.5 and followed by (A).
    if (!std::isfinite(fltBakiye))
        fltBakiye = 0;
    if (fltBakiye > 0)
        return FormatSettings::FormatFloat(bicim, fltBakiye) + QStringLiteral(" (B)");
    if (fltBakiye < 0)
        return FormatSettings::FormatFloat(bicim, -fltBakiye) + QStringLiteral(" (A)");
    return FormatSettings::FormatFloat(bicim, 0);
}

TMusteriEkrani::TMusteriEkrani()
    : MusteriListesi(&MusteriListesindenSec)
    , KartNoIleMusteri(&KartNoIleMusteriSec)
    , RiskLimitBilgileriGoster(&TformCustomerRiskBalance::MusteriRiskLimitBilgileriGoster)
{
}

TMusteriSecimi::TMusteriSecimi(TSatisBelgesi &belge, TMusteriEkrani ekran)
    : m_belge(belge)
    , m_ekran(std::move(ekran))
{
}

void TMusteriSecimi::Goster()
{
    if (m_ekran.AlanlariGoster)
        m_ekran.AlanlariGoster(m_alanlar);
}

// True means stop: the click must not go on. The checks that refuse show their own message, so
// callers only give the focus back.
bool TMusteriSecimi::Kontroller(bool cari)
{
    // The user right is asked for the customer picker only; entering a card number does not need
    // it.
    if (cari && CheckUserRight(128, false, true))
        return true;
    // Once the receipt has lines, the customer may change only when the session setting allows it.
    // Both clicks stop here and differ just in the kind of message.
    if (!m_belge.dxMemSatis.IsEmpty() && !Session().CustChangeAcik) {
        const QString mesaj = Tr("Ekranda işlem varken cari seçilemez.");
        cari ? ShowNoticeMessage(mesaj) : ShowWarningMessage(mesaj);
        return true;
    }
    // Works on a copy, so lending it the focus hook does not change m_ekran.Odeme.
    TOdemeButonlariEkrani odeme = m_ekran.Odeme;
    if (!odeme.GirisAlaninaOdaklan)
        odeme.GirisAlaninaOdaklan = m_ekran.GirisAlaninaOdaklan;
    return TOdemeButonlari(m_belge, odeme).BelgeAltiIslemVarMi() || EftPosaGonderilmisBelgeMi() ||
           fnHizliIadeKontrolu(m_belge);
}

// faturaNoVeEtiket is false when the card number click drops the customer because the head office
// is out of reach; the invoice number and the document kind label are then not refreshed.
void TMusteriSecimi::MusteriyiKaldir(bool faturaNoVeEtiket)
{
    TSatisBelgesi &b = m_belge;
    m_alanlar.edtCustName.clear();
    m_alanlar.edtCustCardNo.clear();
    m_alanlar.edtMusteriTipi.clear();
    // The removed customer's points and balance must not pay for this sale.
    m_alanlar.edtPoint.clear();
    m_alanlar.edtPointPrice.clear();
    m_alanlar.edtCariBakiye.clear();
    b.fltMevcutMusteriPuani = 0;
    b.fltMevcutMusteriPuanTutari = 0;
    b.iMusteriKartReferansi = 0;
    b.iMusteriKartCariRef = 0;
    b.iMusteriKartCrmRef = 0;
    b.iMusteriKartCrmTipi = 0;
    b.strSHIPLOC_CODE.clear();
    m_alanlar.currEdtCariRiskLimiti = 0;
    // The state and the document kind are reset before the invoice number hook and the label call,
    // so both work on the document without its customer.
    b.FBelgeDurumu = bdKapali;
    b.EvrakTipiniDefaultaCek();
    if (faturaNoVeEtiket && m_ekran.FaturaNoBilgisiniGetir)
        m_ekran.FaturaNoBilgisiniGetir();
    m_alanlar.lblBelgeDurumu = Tr("Belge Durumu") + QStringLiteral(" : ") + Tr("Kapalı");
    Goster();
    if (m_ekran.MusteriDisplayPanelGuncelle)
        m_ekran.MusteriDisplayPanelGuncelle();
    if (faturaNoVeEtiket)
        b.BelgeTipiniLabeleYazdir();
}

void TMusteriSecimi::MusteriyiUygula(const TSecilenMusteri &kart, bool cari)
{
    TSatisBelgesi &b = m_belge;
    const SessionValues &s = Session();
    // An empty receipt has to be opened for sale first. When the hook refuses, nothing has been
    // written yet and the previous customer stays as it was. Without a hook only the state moves
    // from 0 to 1.
    if (b.IslemBostami()) {
        if (m_ekran.SatisaHazirla) {
            if (!m_ekran.SatisaHazirla())
                return;
        } else if (b.SatisDurumu == 0) {
            b.SatisDurumu = 1;
        }
    }
    m_alanlar.edtCustName = kart.strMusteriAdi + QStringLiteral(" ") + kart.strMusteriSoyadi;
    m_alanlar.edtCustCardNo = kart.strMusteriKartNo;
    b.iMusteriKartReferansi = kart.iMusteriReferansi;
    b.iMusteriKartCariRef = kart.iMusteriLogoReferansi;
    b.iMusteriKartCrmRef = kart.iMusteriCrmReferansi;
    b.iMusteriKartCrmTipi = kart.iMusteriKartTipi;
    if (cari) {
        // The picker's record has no SHIPLOC_CODE, so it is read here. Clearing it first keeps the
        // previous customer's code from surviving a failed read.
        b.strSHIPLOC_CODE.clear();
        if (Database *db = b.LokalBaglanti()) {
            Query q(*db);
            if (q.OpenSql(QStringLiteral("SELECT SHIPLOC_CODE FROM BV_CUSTOMER XXNOLOCKXX "
                                         "WHERE LOGICALREF = :REF"),
                          {{QStringLiteral("REF"), kart.iMusteriReferansi}}) &&
                !q.Eof())
                b.strSHIPLOC_CODE = q.FieldByName(QStringLiteral("SHIPLOC_CODE")).AsString();
        }
    }
    m_alanlar.edtMusteriTipi = MusteriTipiMetni(kart.iMusteriKartTipi);
    // State 2 stands for a sale with a customer card, 1 for one without: a reference of 0 gives 1,
    // a reference of 57 gives 2.
    b.SatisDurumu = kart.iMusteriReferansi < 1 ? 1 : 2;

    const QString kartNo = kart.strMusteriKartNo.trimmed();
    TMerkezPuanBakiyesi puan;
    if (!kartNo.isEmpty()) {
        if (s.PointInfCntAcik)
            MerkezdenPuanBakiyesiGetir(kartNo, puan);
        // With the loyalty service the card's points are the service's.
        double umicoPuani = 0;
        // Only the points are replaced; the points' amount, the card limit and the balance remain
        // those of the head office request.
        if (TformUmicoGetBalance::UmicoBakiyesiGetir(kartNo, umicoPuani))
            puan.Puan = umicoPuani;
        m_alanlar.edtPoint = FormatSettings::FormatFloat(s.MiktarGosterimFormati, puan.Puan);
        b.fltMevcutMusteriPuani = puan.Puan;
        // The converted amount is for display only. The document gets the unconverted
        // puan.PuanTutari below, so a change of display currency does not alter what the points
        // are worth to the sale.
        double gosterilen = puan.PuanTutari;
        // Without a display currency of its own (0 or less) the session's local currency is used,
        // and no conversion takes place.
        const int gosterimTipi = s.LOCALCURRTYPE > 0 ? s.LOCALCURRTYPE : s.YerelParaBirimiTipi;
        if (gosterimTipi != s.YerelParaBirimiTipi) {
            MemTable &g = b.dxMemDovizGrid;
            double kur = 0;
            if (g.Active() && g.Locate(QStringLiteral("CURRTYPE"), gosterimTipi))
                kur = g.FieldByName(QStringLiteral("CURRRATE")).AsFloat();
            gosterilen = RoundAmount(-2, BirimBasinaTutar(puan.PuanTutari, kur));
        }
        m_alanlar.edtPointPrice = FormatSettings::FormatFloat(s.TutarGosterimFormati, gosterilen);
        b.fltMevcutMusteriPuanTutari = puan.PuanTutari;
        m_alanlar.currEdtCariRiskLimiti = puan.KartLimiti;
        m_alanlar.edtCariBakiye = CariBakiyeMetni(puan.CariBakiye);
    }
    Goster();
    // The risk window needs risk type 1 or 2, a stored customer card and a limit above 0. It gets
    // the balance twice, as the number read back from the text and as the text itself.
    if ((s.RISKLIMITTYPE == 1 || s.RISKLIMITTYPE == 2) && b.iMusteriKartReferansi > 0 &&
        m_alanlar.currEdtCariRiskLimiti > 0 && m_ekran.RiskLimitBilgileriGoster)
        m_ekran.RiskLimitBilgileriGoster(m_alanlar.edtCustName, m_alanlar.edtCustCardNo,
                                         BakiyeMetniniSayiyaCevir(m_alanlar.edtCariBakiye),
                                         m_alanlar.currEdtCariRiskLimiti, puan.PuanTutari,
                                         puan.Puan, m_alanlar.edtCariBakiye);
    if (m_ekran.FaturaNoBilgisiniGetir)
        m_ekran.FaturaNoBilgisiniGetir();
    // Runs after the customer references and SatisDurumu are set, so the recalculation sees the
    // new customer.
    b.KDVYiDegistirVeYenidenHesapla();
    if (!cari)
        BekleyenFiseKartNoYaz(kartNo, b.LokalBaglanti());
    if (m_ekran.MusteriDisplayPanelGuncelle)
        m_ekran.MusteriDisplayPanelGuncelle();
    b.BelgeTipiniLabeleYazdir();
}

void TMusteriSecimi::lblOperation_CariClick()
{
    TSatisBelgesi &b = m_belge;
    const auto odaklan = [this] {
        if (m_ekran.GirisAlaninaOdaklan)
            m_ekran.GirisAlaninaOdaklan();
    };
    if (Kontroller(true)) {
        odaklan();
        return;
    }
    TSecilenMusteri kart;
    // The current customer's reference is passed so that the picker can position on it. A
    // cancelled picker, or none set, leaves the customer on the sale.
    if (!m_ekran.MusteriListesi ||
        !m_ekran.MusteriListesi(kart, false, b.iMusteriKartReferansi, true)) {
        b.BelgeTipiniLabeleYazdir();
        odaklan();
        return;
    }
    const int riskTipi = Session().RISKLIMITTYPE;
    // Risk types 1 and 2 need the head office. Without a connection the choice is turned into a
    // removal, so the sale goes on without a customer. A removal skips the connection test and
    // therefore also works offline.
    if ((riskTipi == 1 || riskTipi == 2) && !kart.boolCariIptal && !WebServisErisimKontrol()) {
        ShowNoticeMessage(Tr("Merkeze bağlantı kurulamadı. Veresiyli satış yapılamaz."));
        kart.boolCariIptal = true;
    }
    // The picker may have asked whether the document stays open.
    m_alanlar.lblBelgeDurumu = Tr("Belge Durumu") + QStringLiteral(" : ") +
                               (b.FBelgeDurumu == bdAcik ? Tr("Açık") : Tr("Kapalı"));
    // The removal is tested first, since a removed customer has no card to judge. A card closed
    // for sale is refused only on sale documents, and the customer already on the receipt is then
    // kept.
    if (kart.boolCariIptal)
        MusteriyiKaldir();
    else if (kart.iSatisDurumu == 1 && SatisBelgeTipiMi(b.FBelgeTipi))
        ShowNoticeMessage(Tr("Bu müşteri kartı satışa kapalıdır. İşleme devam edilemez."));
    else
        MusteriyiUygula(kart, true);
    odaklan();
}

void TMusteriSecimi::lblOperation_KartNoClick()
{
    TSatisBelgesi &b = m_belge;
    const auto odaklan = [this] {
        if (m_ekran.GirisAlaninaOdaklan)
            m_ekran.GirisAlaninaOdaklan();
    };
    if (Kontroller(false)) {
        odaklan();
        return;
    }
    TSecilenMusteri kart;
    if (!m_ekran.KartNoIleMusteri || !m_ekran.KartNoIleMusteri(kart)) {
        b.BelgeTipiniLabeleYazdir();
        odaklan();
        return;
    }
    const int riskTipi = Session().RISKLIMITTYPE;
    // The closed card is tested before the connection, so it leaves the present customer in place.
    // An unreachable head office under risk type 1 or 2 takes that customer off.
    if (kart.iSatisDurumu == 1 && SatisBelgeTipiMi(b.FBelgeTipi)) {
        ShowNoticeMessage(Tr("Bu müşteri kartı satışa kapalıdır. İşleme devam edilemez."));
    } else if ((riskTipi == 1 || riskTipi == 2) && !WebServisErisimKontrol()) {
        MusteriyiKaldir(false);
        ShowNoticeMessage(Tr("Merkeze bağlantı kurulamadı. Veresiyli satış yapılamaz."));
    } else {
        MusteriyiUygula(kart, false);
    }
    odaklan();
}
