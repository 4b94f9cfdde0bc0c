#include "ECRPrint.h"

#include <QDomDocument>
#include <QFrame>
#include <QLabel>
#include <QListWidget>

#include "Connections.h"
#include "DeviceThreads.h"
#include "DeviceWorker.h"
#include "ECRUtility.h"
#include "FiscalEnvelope.h"
#include "Logs.h"
#include "MessageHelpers.h"
#include "RoutinesText.h"
#include "Session.h"
#include "app/Clock.h"
#include "app/Text.h"
#include "db/Query.h"

namespace {

TformECRPrint *g_form = nullptr;

QString S(const char *text)
{
    return QString::fromLatin1(text);
}

QString GuidAnahtari(const QString &text)
{
    return ParantezsizMetin(text.trimmed()).toUpper();
}

QStringList Idler(const QString &text)
{
    QStringList out;
    for (const QString &id : text.split(QLatin1Char('@'), Qt::SkipEmptyParts)) {
        if (!id.trimmed().isEmpty())
            out << id.trimmed();
    }
    return out;
}

bool MaliSunucuCihazi(int tip)
{
    return (tip >= 1 && tip <= 9) || tip == 11;
}

// The card elements of a reply record and the payment column each goes to; a
// column the payments table lacks is skipped.
struct KartAlani
{
    const char *cevap;
    const char *sutun;
};

const KartAlani kKartAlanlari[] = {
    {"ACQUIRERID", "POSACQID"},  {"AUTHCODE", "POSAUTHCODE"},      {"BATCHNUM", "POSBATCHNUM"},
    {"CARDTYPE", "POSCARDTYPE"}, {"INSTALLMENTCNT", "POSINSTCNT"}, {"TERMINALID", "POSTERMINALID"},
    {"ISSUERID", "POSISSUERID"}, {"REFERANCECODE", "BNNAME"},      {"MERCHANTID", "OWING"},
    {"RRN", "SERIALNO"},         {"STANNUM", "BNBRANCHNO"},
};

// Writes a scratch column of the caller's lines without the table's own
// post hooks (the journal mirror): the column is not part of the receipt.
void KayitNumaralariniYaz(MemTable &t)
{
    if (!t.Active() || !t.HasField(S("iTmpRecId")))
        return;
    const auto before = t.BeforePost;
    const auto after = t.AfterPost;
    t.BeforePost = nullptr;
    t.AfterPost = nullptr;
    const int recId = t.RecId();
    t.DisableControls();
    for (t.First(); !t.Eof(); t.Next()) {
        t.Edit();
        t.FieldByName(S("iTmpRecId")).SetValue(t.RecId());
        t.Post();
    }
    t.GotoRecId(recId);
    t.EnableControls();
    t.BeforePost = before;
    t.AfterPost = after;
}

// The card columns of the form's payment rows into the caller's rows of the
// same ECRGUID; columns the caller lacks are skipped.
void KartBilgileriniAktar(MemTable &kaynak, MemTable &hedef)
{
    const int hGuid = hedef.FieldIndex(S("ECRGUID"));
    const int kGuid = kaynak.FieldIndex(S("ECRGUID"));
    if (hGuid < 0 || kGuid < 0 || !hedef.Active())
        return;
    const int recId = hedef.RecId();
    for (int row = 0; row < kaynak.RecordCount(); ++row) {
        const QString id = GuidAnahtari(kaynak.ValueAt(row, kGuid).toString());
        if (id.isEmpty())
            continue;
        for (hedef.First(); !hedef.Eof(); hedef.Next()) {
            if (GuidAnahtari(hedef.FieldByIndex(hGuid).AsString()) != id)
                continue;
            hedef.Edit();
            for (const KartAlani &k : kKartAlanlari) {
                const int alan = kaynak.FieldIndex(S(k.sutun));
                if (alan < 0 || !hedef.HasField(S(k.sutun)))
                    continue;
                hedef.FieldByName(S(k.sutun)).SetValue(kaynak.ValueAt(row, alan));
            }
            hedef.Post();
            break;
        }
    }
    hedef.GotoRecId(recId);
}

// The cashier left the wait, which the form told him: the worker still writes
// the form's results, so none are read. The attempt stays open: no question.
bool Birakildi(TSatisCihaziSonucu &sonuc, TDenemeSonucBilgisi *deneme,
               const QString &metin = DeviceWaitForm::BelgeAcikKaldiMetni())
{
    sonuc.HataKodu.clear();
    sonuc.HataMesaji = metin;
    sonuc.HataGosterildi = true;
    if (deneme) {
        *deneme = TDenemeSonucBilgisi();
        deneme->Sonuc = TGonderimSonucu::Belirsiz;
        deneme->Hata = metin;
    }
    return false;
}

TMaliFisVerileri VerileriOku(int musteriRef, bool ingenicoHizliIade, const QString &kasaKodu)
{
    Database *db = LocalConnection();
    if (!db) {
        TMaliFisVerileri v;
        v.Bugun = Clock::CurrentNow().date();
        v.IngenicoHizliIade = ingenicoHizliIade;
        return v;
    }
    return MaliFisVerileriniOku(*db, musteriRef, ingenicoHizliIade, kasaKodu);
}

} // namespace

TformECRPrint *formECRPrint()
{
    return g_form;
}

TformECRPrint::TformECRPrint(QWidget *parent)
    : DeviceWaitForm(Tr("Mali fiş yazdırılıyor. Lütfen bekleyin..."), parent)
{
    setObjectName(S("formECRPrint"));
    dxMemSatis.setObjectName(S("dxMemSatis"));
    dxMemOdeme.setObjectName(S("dxMemOdeme"));

    pnlButtom = new QFrame(Panel1);
    pnlButtom->setObjectName(S("pnlButtom"));
    lblKredikartOkutmaSirasi = new QLabel(Tr("Kredi Kartı Okutma Sırası"), Panel1);
    lblKredikartOkutmaSirasi->setObjectName(S("lblKredikartOkutmaSirasi"));
    QFont f(S("Arial"));
    f.setPixelSize(18);
    f.setBold(true);
    lblKredikartOkutmaSirasi->setFont(f);
    lvKrediKartListesi = new QListWidget(pnlButtom);
    lvKrediKartListesi->setObjectName(S("lvKrediKartListesi"));
    lvKrediKartListesi->setFrameShape(QFrame::NoFrame);
    lvKrediKartListesi->setViewMode(QListView::ListMode);
    lvKrediKartListesi->setFocusPolicy(Qt::NoFocus);
    QFont lf(S("Arial"));
    lf.setPixelSize(18);
    lvKrediKartListesi->setFont(lf);
    pnlButtom->hide();
    lblKredikartOkutmaSirasi->hide();
    lvKrediKartListesi->hide();
}

TformECRPrint::~TformECRPrint() = default;

void TformECRPrint::FormShow()
{
    // The card payments in the order the device asks for them: last row first.
    lvKrediKartListesi->clear();
    int sira = 0;
    if (dxMemOdeme.Active()) {
        const int tip = dxMemOdeme.FieldIndex(S("TYPE_"));
        const int hesap = dxMemOdeme.FieldIndex(S("BNACCREF"));
        Database *db = LocalConnection();
        for (int row = dxMemOdeme.RecordCount() - 1; row >= 0; --row) {
            if (dxMemOdeme.ValueAt(row, tip).toInt() != 1)
                continue;
            QString ad;
            if (db && hesap >= 0) {
                Query q(*db);
                if (q.OpenSql(S("SELECT NAME FROM BV_CARDS XXNOLOCKXX WHERE TYPE_ = 6 AND "
                                "CARDREF = :R ORDER BY LOGICALREF"),
                              {{S("R"), dxMemOdeme.ValueAt(row, hesap).toInt()}}) &&
                    !q.IsEmpty())
                    ad = q.FieldByName(S("NAME")).AsString();
            }
            lvKrediKartListesi->addItem(QString::number(++sira) + S(" - ") + ad);
        }
    }
    const bool liste = sira > 1;
    if (liste)
        resize(width(), 160 + 40 + 32 * qMin(sira, 6) + 16);
    DeviceWaitForm::FormShow();
    if (!liste)
        return;
    const QRect r = Panel1->rect();
    LabelCaption->setGeometry(8, 0, r.width() - 16, 150);
    lblKredikartOkutmaSirasi->setGeometry(16, 150, r.width() - 32, 32);
    pnlButtom->setGeometry(16, 186, r.width() - 32, r.height() - 194);
    lvKrediKartListesi->setGeometry(pnlButtom->rect());
    lblKredikartOkutmaSirasi->show();
    pnlButtom->show();
    lvKrediKartListesi->show();
}

DeviceWorker &TformECRPrint::Worker()
{
    if (prv_SadeceBaslikYazdir)
        return DeviceWorkers::IdThreadOlivettiBaslikYazdir();
    if (prv_boolSatVeIptalEt && TECRUtility::Oturum()->CASHREGISTERTYPE == 8)
        return DeviceWorkers::IdThreadMaliFisYazdirVeIptalEt();
    return DeviceWorkers::IdThreadMaliFisYazdir();
}

void TformECRPrint::WorkerBody()
{
    if (prv_SadeceBaslikYazdir)
        IdThreadOlivettiBaslikYazdirRun();
    else if (prv_boolSatVeIptalEt && TECRUtility::Oturum()->CASHREGISTERTYPE == 8)
        IdThreadMaliFisYazdirVeIptalEtRun();
    else
        IdThreadMaliFisYazdirRun();
}

void TformECRPrint::HatayiGoster()
{
    TECRUtility *u = ECRUtility();
    pbl_strHataKodu = u ? u->pbl_strHataKodu : QString();
    pbl_strHataMesaji = u ? u->pbl_strHataMesaji : QString();
    UiThreadindeCalistir([this] { WarnPOSMessage(pbl_strHataKodu, pbl_strHataMesaji); });
}

void TformECRPrint::SonuclariAl(bool malzemeIdleri, const QString &malzemeIdleriMetni)
{
    TECRUtility *u = ECRUtility();
    pbl_boolResult = true;
    // The receipt is printed: numbers the device sent in another form do not
    // turn it into a failure that would print it a second time.
    bool z = false, f = false, e = false;
    pbl_iEcrZno = MaliCevapSayisi(u->pbl_strZno, &z);
    pbl_iEcrFisNo = MaliCevapSayisi(u->pbl_strFisNo, &f);
    pbl_iEcrEjNo = MaliCevapSayisi(u->pbl_strEjNo, &e);
    if (!z || !f || !e)
        WriteDebugLog(
            S("fiscal receipt numbers unreadable, stored as 0: ") +
            MaliMetniMaskele(u->pbl_strDonusDegeri, TECRUtility::Oturum()->FiscalServerLoginKey));
    pbl_strEcrFisUid = u->pbl_strFisGuid;
    pbl_strKasaSicilNo = u->pbl_strKasaSicilNo;
    pbl_strBasariliOdemelerinIDsi = u->pbl_strBasariliOdemelerinIDsi;
    if (malzemeIdleri)
        pbl_strBasariliMalzemelerinIDSi = malzemeIdleriMetni;
    pbl_strDonusDegeri = u->pbl_strDonusDegeri;
}

TMaliFisBelgesi TformECRPrint::Belge()
{
    TMaliFisBelgesi b;
    b.Satirlar = &dxMemSatis;
    b.Odemeler = &dxMemOdeme;
    b.TeraziTanimlari = qryTeraziTanimlari;
    b.BelgeTipi = pbl_FBelgeTipi;
    b.EvrakTipi = pbl_FEvrakTipi;
    b.BelgeDurumu = pbl_FBelgeDurumu;
    b.MusteriReferansi = pbl_iMusteriKartReferansi;
    b.Kasiyer = pbl_strKasiyer;
    b.FaturaNo = pbl_strFaturaNo;
    b.FisBarkodu = pbl_strFisBarkodu;
    b.BelgeGuid = pbl_strBelgeGuid;
    b.NetTutar = pbl_fltBelgeNetTutari;
    b.MasrafHaricNetTutar = pbl_fltMasrafHaricBelgeNetTutari;
    return b;
}

void TformECRPrint::MetniGoster(const QString &metin)
{
    pbl_strHataKodu.clear();
    pbl_strHataMesaji = metin;
    // Once the cashier has left the wait he has been told what to expect.
    if (metin.trimmed().isEmpty() || BeklemeBirakildi())
        return;
    UiThreadindeCalistir([metin] { ShowNoticeMessage(metin); });
}

void TformECRPrint::NumaralariAl(const QString &zNo, const QString &fisNo, const QString &ejNo,
                                 const QString &fisGuid, const QString &sicilNo)
{
    pbl_boolResult = true;
    pbl_iEcrZno = MaliCevapSayisi(zNo);
    pbl_iEcrFisNo = MaliCevapSayisi(fisNo);
    pbl_iEcrEjNo = MaliCevapSayisi(ejNo);
    pbl_strEcrFisUid = fisGuid;
    if (!sicilNo.isEmpty())
        pbl_strKasaSicilNo = sicilNo;
}

TGonderimSonucu TformECRPrint::SatirlariGonder(const QString &istek)
{
    TECRUtility *u = ECRUtility();
    TCihazDenemesi yeni;
    yeni.BelgeGuid = pbl_strBelgeGuid;
    yeni.KasaKodu = pbl_strKasaKodu;
    yeni.Cihaz = kMaliCihaz;
    yeni.Islem = kMaliSatirIslemi;
    yeni.IstekNo = XmlEtiketDegeriOku(S("ID"), istek); // the header's document GUID
    yeni.Tutar = pbl_fltBelgeNetTutari;
    const QString anahtar = TECRUtility::Oturum()->FiscalServerLoginKey;

    TDenemeIslemleri ops;
    ops.Gonder = [&](TCihazDenemesi &, QString &cevap, QString &hata) {
        MaliFisAcik = false;
        u->FisYazdir(istek);
        const TGonderimSonucu r = MaliCevapSonucu(*u, false, true, hata);
        cevap = KayitCevabi({}, CevaptakiNumaralar(*u),
                            MaliMetniMaskele(u->pbl_strDonusDegeri, anahtar));
        return r;
    };
    // The lines may be on a receipt the device holds open: it is cancelled
    // before they go again, so they never land on it twice.
    ops.Sor = [&](const TCihazDenemesi &, QString &cevap, double &) {
        MaliFisAcik = false;
        u->FisiIptalEt();
        if (u->pbl_SonIletim != FiscalServerLink::Result::Reply ||
            u->pbl_strDonusDegeri.trimmed().isEmpty()) {
            cevap = Tr("Yazarkasadaki açık fiş iptal edilemedi; fiş satırları tekrar gönderilmedi. "
                       "Yazarkasanın bağlantısını kontrol edip tekrar kaydediniz.");
            return TDenemeSonucu::Bilinmiyor;
        }
        cevap = S("4: ") + MaliMetniMaskele(u->pbl_strDonusDegeri, anahtar);
        return TDenemeSonucu::Reddetti;
    };
    ops.BeklemeBirakildi = [this] { return BeklemeBirakildi(); };
    // The device is always asked about lines; the cashier's word is for payments.
    pbl_Deneme = DenemeIleGonder(yeni, ops, MaliFisKontrolMetni());
    return pbl_Deneme.Sonuc;
}

TGonderimSonucu TformECRPrint::OdemeleriGonder(const QString &istek, const QString &satirIdleri)
{
    TECRUtility *u = ECRUtility();
    const int tip = TECRUtility::Oturum()->CASHREGISTERTYPE;
    const QString anahtar = TECRUtility::Oturum()->FiscalServerLoginKey;
    TCihazDenemesi yeni;
    yeni.BelgeGuid = pbl_strBelgeGuid;
    yeni.KasaKodu = pbl_strKasaKodu;
    yeni.Cihaz = kMaliCihaz;
    yeni.Islem = kMaliOdemeIslemi;
    yeni.IstekNo = OdemeIstegiIdleri(istek).left(100);
    yeni.Tutar = pbl_fltBelgeNetTutari;
    // The device's last receipt before this one: what the fate is told by.
    yeni.Cevap = KayitCevabi(m_kontrol, {}, QString());

    enum class Kaynak { Yok, Cevap, Kontrol };
    Kaynak kaynak = Kaynak::Yok;
    TDenemeIslemleri ops;
    ops.Gonder = [&](TCihazDenemesi &d, QString &cevap, QString &hata) {
        u->OdemeYazdir(istek);
        // An EFT-POS only device prints no fiscal receipt of its own.
        const TGonderimSonucu r = MaliCevapSonucu(*u, tip != 11, false, hata);
        const TMaliFisNumaralari once = KayittakiOnceki(d.Cevap);
        cevap = KayitCevabi(once.Okunur() ? once : m_kontrol, CevaptakiNumaralar(*u),
                            MaliMetniMaskele(u->pbl_strDonusDegeri, anahtar));
        if (r == TGonderimSonucu::Tamam)
            kaynak = Kaynak::Cevap;
        return r;
    };
    if (tip != 11) {
        ops.Sor = [&](const TCihazDenemesi &d, QString &cevap, double &) {
            const TDenemeSonucu r = OdemeSonucunuBul(d, m_kontrol);
            cevap = KayitCevabi(KayittakiOnceki(d.Cevap), m_kontrol, S("2"));
            if (r == TDenemeSonucu::Islendi)
                kaynak = Kaynak::Kontrol;
            return r;
        };
    }
    ops.BeklemeBirakildi = [this] { return BeklemeBirakildi(); };
    pbl_Deneme = DenemeIleGonder(
        yeni, ops, tip == 11 ? KartSonucuAlinamadiMetni() : MaliFisKontrolMetni(), pbl_Karar);
    switch (pbl_Deneme.Sonuc) {
    case TGonderimSonucu::Tamam:
        if (kaynak == Kaynak::Cevap) {
            SonuclariAl(!satirIdleri.isNull(), satirIdleri);
        } else if (kaynak == Kaynak::Kontrol) {
            // The device closed the receipt; its numbers come from the check.
            NumaralariAl(m_kontrol.Zno, m_kontrol.FisNo, m_kontrol.EjNo, m_kontrol.FisGuid,
                         m_kontrol.KasaSicilNo);
            WriteDebugLog(S("fiscal receipt settled from the printer check: ") + m_kontrol.FisNo);
        } else {
            // The cashier saw the receipt closed; the device gave no numbers.
            NumaralariAl(QString(), QString(), QString(), QString(), QString());
            WriteDebugLog(S("fiscal receipt confirmed by the cashier, numbers unknown"));
        }
        MaliFisAcik = false;
        break;
    case TGonderimSonucu::Reddedildi:
        pbl_strBasariliOdemelerinIDsi = u->pbl_strBasariliOdemelerinIDsi;
        pbl_strDonusDegeri = u->pbl_strDonusDegeri;
        if (!satirIdleri.isNull())
            pbl_strBasariliMalzemelerinIDSi = satirIdleri;
        if (u->pbl_SonIletim == FiscalServerLink::Result::Reply)
            HatayiGoster();
        break;
    case TGonderimSonucu::KasiyerSorusu:
        break; // the entry routine puts the question
    default:
        MetniGoster(pbl_Deneme.Hata);
        break;
    }
    return pbl_Deneme.Sonuc;
}

void TformECRPrint::IdThreadMaliFisYazdirRun()
{
    const std::shared_ptr<const SessionValues> s = TECRUtility::Oturum();
    TECRUtility *u = ECRUtility();
    const int tip = s->CASHREGISTERTYPE;
    if (!u || !MaliSunucuCihazi(tip))
        return;
    DepartmanKodlariniEsle(dxMemSatis, pbl_Veriler.DepartmanEslemeleri);

    // Where this document's receipt stands by its attempts.
    const TMaliFisKaydi kayit = MaliFisKaydi(pbl_strBelgeGuid);
    if (kayit.Durum == TMaliFisDurumu::Kapandi) {
        // Printed and closed before (the save did not follow): never again.
        const TMaliFisNumaralari n = KayittakiNumaralar(kayit.Deneme.Cevap);
        NumaralariAl(n.Zno, n.FisNo, n.EjNo, n.FisGuid, n.KasaSicilNo);
        pbl_strBasariliOdemelerinIDsi = n.OdemeIdleri;
        pbl_strBasariliMalzemelerinIDSi = n.MalzemeIdleri;
        // Its card data, as far as the record kept the reply.
        pbl_strDonusDegeri = KayittakiCevap(kayit.Deneme.Cevap);
        pbl_Deneme.Sonuc = TGonderimSonucu::Tamam;
        pbl_Deneme.Deneme = kayit.Deneme;
        MaliFisAcik = false;
        WriteDebugLog(S("fiscal receipt of ") + pbl_strBelgeGuid +
                      S(" was closed before; taken from its record"));
        return;
    }
    bool acik = MaliFisAcik;
    if (kayit.Durum == TMaliFisDurumu::FisAcik || kayit.Durum == TMaliFisDurumu::OdemeAcik)
        acik = true;
    else if (kayit.Durum == TMaliFisDurumu::SatirlarAcik)
        acik = false;

    const TMaliFisIstekleri ist =
        MaliFisIstekleriniHazirla(Belge(), pbl_Veriler, OturumZarfDegerleri(*s, 8), acik);
    XmlFisHediyeCeki = ist.HediyeCekiSablonu;
    boolPrintHediyeCeki = true;

    if (tip == 11) {
        u->DosyayaKaydet(ist.OdemeIstegi, S("ECROdeme.xml"));
    } else {
        u->DosyayaKaydet(ist.SatirIstegi, S("ECRFisBaslik.xml"));
        u->DosyayaKaydet(ist.OdemeIstegi, S("ECROdeme.xml"));
    }

    if (tip == 11) {
        if (ist.YazilanOdemeSayisi > 0)
            OdemeleriGonder(ist.OdemeIstegi, QString());
        return;
    }
    if (!u->PrinterKontrol()) {
        HatayiGoster();
        return;
    }
    m_kontrol = CevaptakiNumaralar(*u);
    if (ist.OdemeKabulEdilmis) {
        OdemeleriGonder(ist.OdemeIstegi, QString());
        return;
    }
    switch (SatirlariGonder(ist.SatirIstegi)) {
    case TGonderimSonucu::Tamam:
        break;
    case TGonderimSonucu::Reddedildi:
        pbl_strBasariliMalzemelerinIDSi = u->pbl_strBasariliMalzemelerinIDSi;
        pbl_strDonusDegeri = u->pbl_strDonusDegeri;
        if (u->pbl_SonIletim == FiscalServerLink::Result::Reply)
            HatayiGoster();
        return;
    default:
        MetniGoster(pbl_Deneme.Hata);
        return;
    }
    const QString satirIdleri = u->pbl_strBasariliMalzemelerinIDSi;
    MaliFisAcik = true;
    const TGonderimSonucu odeme = OdemeleriGonder(ist.OdemeIstegi, satirIdleri);
    if (odeme == TGonderimSonucu::Reddedildi && s->ECRSENDDATATYPE == 1 &&
        pbl_strBasariliOdemelerinIDsi.trimmed().isEmpty())
        MaliFisAcik = false;
}

void TformECRPrint::IdThreadMaliFisYazdirVeIptalEtRun()
{
    const std::shared_ptr<const SessionValues> s = TECRUtility::Oturum();
    TECRUtility *u = ECRUtility();
    if (!u || s->CASHREGISTERTYPE != 8)
        return;
    DepartmanKodlariniEsle(dxMemSatis, pbl_Veriler.DepartmanEslemeleri);
    const QString istek =
        MaliFisIptalIstegiHazirla(Belge(), pbl_Veriler, OturumZarfDegerleri(*s, 4));
    u->DosyayaKaydet(istek, S("ECRFisIptaliYazdir.xml"));
    if (!u->PrinterKontrol()) {
        HatayiGoster();
        return;
    }
    MaliFisAcik = false;
    if (u->FisiIptalEtYeni(istek)) {
        SonuclariAl(true, u->pbl_strBasariliMalzemelerinIDSi);
        return;
    }
    pbl_strBasariliMalzemelerinIDSi = u->pbl_strBasariliMalzemelerinIDSi;
    pbl_strDonusDegeri = u->pbl_strDonusDegeri;
    HatayiGoster();
}

void TformECRPrint::IdThreadOlivettiBaslikYazdirRun()
{
    const std::shared_ptr<const SessionValues> s = TECRUtility::Oturum();
    TECRUtility *u = ECRUtility();
    if (!u || s->CASHREGISTERTYPE != 7)
        return;
    const QString istek = BaslikIstegiHazirla(
        pbl_FBelgeTipi, pbl_FEvrakTipi, pbl_iMusteriKartReferansi, pbl_Veriler.Musteri,
        pbl_strFaturaNo, pbl_strKasiyer, pbl_Veriler.Bugun, OturumZarfDegerleri(*s, 10));
    // A header print never leaves a receipt marked as open on the device.
    MaliFisAcik = false;
    if (!u->PrinterKontrol()) {
        HatayiGoster();
        return;
    }
    if (u->FisYazdir(istek)) {
        SonuclariAl(false, QString());
        return;
    }
    pbl_strDonusDegeri = u->pbl_strDonusDegeri;
    HatayiGoster();
}

void TformECRPrint::GirdileriAl(const TSatisCihaziIstegi &istek)
{
    KayitNumaralariniYaz(*istek.Satirlar);
    dxMemSatis.CopyFrom(*istek.Satirlar);
    qryTeraziTanimlari = istek.TeraziTanimlari;
    pbl_strKasaKodu = istek.KasaKodu;
    pbl_strKasiyer = istek.KasiyerAdi;
    pbl_strFaturaNo = istek.BelgeNo;
    pbl_strFisBarkodu = istek.BelgeBarkodu2;
    pbl_fltBelgeNetTutari = istek.NetToplam;
    pbl_fltMasrafHaricBelgeNetTutari = istek.MasrafsizNetToplam;
    pbl_FBelgeTipi = quint8(istek.BelgeTipi);
    pbl_FEvrakTipi = quint8(istek.EvrakTipi);
    pbl_FBelgeDurumu = quint8(istek.BelgeDurumu);
    pbl_iMusteriKartReferansi = istek.MusteriReferansi;
    pbl_strBelgeGuid = istek.BelgeGuid;
}

bool TformECRPrint::SonucuVer(TSatisCihaziSonucu &sonuc) const
{
    if (!pbl_boolResult) {
        sonuc.HataKodu = pbl_strHataKodu;
        sonuc.HataMesaji = pbl_strHataMesaji;
        sonuc.HataGosterildi = true; // the worker or the link has shown it
        return false;
    }
    sonuc.iEcrZNo = pbl_iEcrZno;
    sonuc.iEcrFisNo = pbl_iEcrFisNo;
    sonuc.iEcrEjNo = pbl_iEcrEjNo;
    sonuc.strEcrFisUid = pbl_strEcrFisUid;
    sonuc.strKasaSicilNo = pbl_strKasaSicilNo;
    return true;
}

bool TformECRPrint::OdemeBilgileriniIsle(const QString &cevap)
{
    QDomDocument doc;
    if (!doc.setContent(cevap))
        return false;
    if (!dxMemOdeme.Active())
        return true;
    const int guid = dxMemOdeme.FieldIndex(S("ECRGUID"));
    if (guid < 0)
        return true;
    const int recId = dxMemOdeme.RecId();
    const QDomElement root = doc.documentElement();
    for (QDomElement info = root.firstChildElement(S("PAYMENTINFO")); !info.isNull();
         info = info.nextSiblingElement(S("PAYMENTINFO"))) {
        for (QDomElement kayit = info.firstChildElement(); !kayit.isNull();
             kayit = kayit.nextSiblingElement()) {
            const QString id = GuidAnahtari(kayit.firstChildElement(S("PAYMENTID")).text());
            if (id.isEmpty())
                continue;
            bool bulundu = false;
            for (dxMemOdeme.First(); !dxMemOdeme.Eof(); dxMemOdeme.Next()) {
                if (GuidAnahtari(dxMemOdeme.FieldByIndex(guid).AsString()) == id) {
                    bulundu = true;
                    break;
                }
            }
            if (!bulundu)
                continue;
            dxMemOdeme.Edit();
            for (const KartAlani &k : kKartAlanlari) {
                if (!dxMemOdeme.HasField(S(k.sutun)))
                    continue;
                const QString deger = kayit.firstChildElement(S(k.cevap)).text().trimmed();
                if (qstrcmp(k.cevap, "INSTALLMENTCNT") == 0) {
                    bool ok = false;
                    const int n = deger.toInt(&ok);
                    dxMemOdeme.FieldByName(S(k.sutun)).SetValue(ok ? n : 0);
                } else {
                    dxMemOdeme.FieldByName(S(k.sutun)).SetValue(deger);
                }
            }
            dxMemOdeme.Post();
        }
    }
    dxMemOdeme.GotoRecId(recId);
    return true;
}

bool TformECRPrint::fnMaliFisYazdir(const TSatisCihaziIstegi &istek, TSatisCihaziSonucu &sonuc,
                                    TKasiyerKarari karar, TDenemeSonucBilgisi *deneme)
{
    sonuc = TSatisCihaziSonucu();
    if (deneme)
        *deneme = TDenemeSonucBilgisi();
    if (!istek.Satirlar || !istek.Odemeler)
        return false;
    const std::shared_ptr<const SessionValues> s = TECRUtility::Oturum();
    auto sahip = DeviceWaitForm::Yeni<TformECRPrint>();
    TformECRPrint &form = *sahip;
    form.SetBirakmaMetni(BelgeAcikKaldiMetni());
    form.GirdileriAl(istek);
    form.dxMemOdeme.CopyFrom(*istek.Odemeler);
    form.pbl_boolIngenicoHizliIade = istek.HizliIade && s->CASHREGISTERTYPE == 1;
    form.pbl_Karar = karar;
    form.pbl_Deneme.Sonuc = TGonderimSonucu::Reddedildi;
    form.pbl_Veriler =
        VerileriOku(istek.MusteriReferansi, form.pbl_boolIngenicoHizliIade, istek.KasaKodu);
    g_form = &form;
    form.exec();
    g_form = nullptr;
    if (form.BeklemeBirakildi())
        return Birakildi(sonuc, deneme);

    sonuc.OdenenOdemeler = Idler(form.pbl_strBasariliOdemelerinIDsi);
    sonuc.OdenenSatirlar = Idler(form.pbl_strBasariliMalzemelerinIDSi);
    sonuc.XmlFisHediyeCeki = form.XmlFisHediyeCeki;
    sonuc.boolPrintHediyeCeki = form.boolPrintHediyeCeki;
    if (deneme)
        *deneme = form.pbl_Deneme;
    if (!form.SonucuVer(sonuc))
        return false;

    // The card data of the reply; a reply that cannot be read keeps the
    // receipt printed and only loses its card data.
    if (!form.pbl_strDonusDegeri.trimmed().isEmpty() &&
        !form.OdemeBilgileriniIsle(form.pbl_strDonusDegeri))
        WriteDebugLog(S("fiscal receipt reply is not well-formed XML; card data not taken: ") +
                      MaliMetniMaskele(form.pbl_strDonusDegeri, s->FiscalServerLoginKey));

    KartBilgileriniAktar(form.dxMemOdeme, *istek.Odemeler);
    return true;
}

bool TformECRPrint::fnMaliFisSatipIptalEt(const TSatisCihaziIstegi &istek,
                                          TSatisCihaziSonucu &sonuc)
{
    sonuc = TSatisCihaziSonucu();
    if (!istek.Satirlar)
        return false;
    auto sahip = DeviceWaitForm::Yeni<TformECRPrint>();
    TformECRPrint &form = *sahip;
    form.LabelCaption->setText(Tr("Mali fiş iptal ediliyor. Lütfen bekleyin..."));
    form.prv_boolSatVeIptalEt = true;
    form.GirdileriAl(istek);
    form.pbl_Veriler = VerileriOku(istek.MusteriReferansi, false, istek.KasaKodu);
    g_form = &form;
    form.exec();
    g_form = nullptr;
    if (form.BeklemeBirakildi())
        return Birakildi(sonuc, nullptr, BeklemeBirakildiMetni());
    sonuc.OdenenSatirlar = Idler(form.pbl_strBasariliMalzemelerinIDSi);
    return form.SonucuVer(sonuc);
}

bool TformECRPrint::fnOlivettiMX915BaslikYazdir(const QString &kasaKodu, const QString &kasiyer,
                                                const QString &faturaNo, int belgeTipi,
                                                int musteriReferansi, TSatisCihaziSonucu &sonuc)
{
    sonuc = TSatisCihaziSonucu();
    auto sahip = DeviceWaitForm::Yeni<TformECRPrint>();
    TformECRPrint &form = *sahip;
    form.pbl_FBelgeTipi = quint8(belgeTipi);
    form.pbl_iMusteriKartReferansi = musteriReferansi;
    form.pbl_strKasaKodu = kasaKodu;
    form.pbl_strKasiyer = kasiyer;
    form.pbl_strFaturaNo = faturaNo;
    form.prv_SadeceBaslikYazdir = true;
    form.pbl_Veriler.Bugun = Clock::CurrentNow().date();
    if (Database *db = LocalConnection())
        form.pbl_Veriler.Musteri = MaliFisMusterisiniOku(*db, musteriReferansi);
    g_form = &form;
    form.exec();
    g_form = nullptr;
    if (form.BeklemeBirakildi())
        return Birakildi(sonuc, nullptr, BeklemeBirakildiMetni());
    sonuc.OdenenOdemeler = Idler(form.pbl_strBasariliOdemelerinIDsi);
    return form.SonucuVer(sonuc);
}
