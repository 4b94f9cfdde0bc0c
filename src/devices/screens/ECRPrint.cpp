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

void TformECRPrint::IdThreadMaliFisYazdirRun()
{
    const std::shared_ptr<const SessionValues> s = TECRUtility::Oturum();
    TECRUtility *u = ECRUtility();
    const int tip = s->CASHREGISTERTYPE;
    if (!u || !MaliSunucuCihazi(tip))
        return;
    DepartmanKodlariniEsle(dxMemSatis, pbl_Veriler.DepartmanEslemeleri);

    const TMaliFisIstekleri ist =
        MaliFisIstekleriniHazirla(Belge(), pbl_Veriler, OturumZarfDegerleri(*s, 8), MaliFisAcik);
    XmlFisHediyeCeki = ist.HediyeCekiSablonu;
    boolPrintHediyeCeki = true;

    if (tip == 11) {
        u->DosyayaKaydet(ist.OdemeIstegi, S("ECROdeme.xml"));
    } else {
        u->DosyayaKaydet(ist.SatirIstegi, S("ECRFisBaslik.xml"));
        u->DosyayaKaydet(ist.OdemeIstegi, S("ECROdeme.xml"));
    }

    const auto odemeleriGonder = [&] {
        if (u->OdemeYazdir(ist.OdemeIstegi)) {
            SonuclariAl(false, QString());
            MaliFisAcik = false;
            return;
        }
        pbl_strBasariliOdemelerinIDsi = u->pbl_strBasariliOdemelerinIDsi;
        pbl_strDonusDegeri = u->pbl_strDonusDegeri;
        HatayiGoster();
    };

    if (tip == 11) {
        if (ist.YazilanOdemeSayisi > 0)
            odemeleriGonder();
        return;
    }
    if (!u->PrinterKontrol()) {
        HatayiGoster();
        return;
    }
    if (ist.OdemeKabulEdilmis) {
        odemeleriGonder();
        return;
    }
    MaliFisAcik = false;
    if (!u->FisYazdir(ist.SatirIstegi)) {
        pbl_strBasariliMalzemelerinIDSi = u->pbl_strBasariliMalzemelerinIDSi;
        pbl_strDonusDegeri = u->pbl_strDonusDegeri;
        HatayiGoster();
        return;
    }
    const QString satirIdleri = u->pbl_strBasariliMalzemelerinIDSi;
    MaliFisAcik = true;
    if (u->OdemeYazdir(ist.OdemeIstegi)) {
        SonuclariAl(true, satirIdleri);
        MaliFisAcik = false;
        return;
    }
    pbl_strBasariliOdemelerinIDsi = u->pbl_strBasariliOdemelerinIDsi;
    pbl_strBasariliMalzemelerinIDSi = satirIdleri;
    pbl_strDonusDegeri = u->pbl_strDonusDegeri;
    if (s->ECRSENDDATATYPE == 1 && pbl_strBasariliOdemelerinIDsi.trimmed().isEmpty())
        MaliFisAcik = false;
    HatayiGoster();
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

bool TformECRPrint::fnMaliFisYazdir(const TSatisCihaziIstegi &istek, TSatisCihaziSonucu &sonuc)
{
    sonuc = TSatisCihaziSonucu();
    if (!istek.Satirlar || !istek.Odemeler)
        return false;
    const std::shared_ptr<const SessionValues> s = TECRUtility::Oturum();
    TformECRPrint form;
    form.GirdileriAl(istek);
    form.dxMemOdeme.CopyFrom(*istek.Odemeler);
    form.pbl_boolIngenicoHizliIade = istek.HizliIade && s->CASHREGISTERTYPE == 1;
    form.pbl_Veriler =
        VerileriOku(istek.MusteriReferansi, form.pbl_boolIngenicoHizliIade, istek.KasaKodu);
    g_form = &form;
    form.exec();
    g_form = nullptr;

    sonuc.OdenenOdemeler = Idler(form.pbl_strBasariliOdemelerinIDsi);
    sonuc.OdenenSatirlar = Idler(form.pbl_strBasariliMalzemelerinIDSi);
    sonuc.XmlFisHediyeCeki = form.XmlFisHediyeCeki;
    sonuc.boolPrintHediyeCeki = form.boolPrintHediyeCeki;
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
    TformECRPrint form;
    form.LabelCaption->setText(Tr("Mali fiş iptal ediliyor. Lütfen bekleyin..."));
    form.prv_boolSatVeIptalEt = true;
    form.GirdileriAl(istek);
    form.pbl_Veriler = VerileriOku(istek.MusteriReferansi, false, istek.KasaKodu);
    g_form = &form;
    form.exec();
    g_form = nullptr;
    sonuc.OdenenSatirlar = Idler(form.pbl_strBasariliMalzemelerinIDSi);
    return form.SonucuVer(sonuc);
}

bool TformECRPrint::fnOlivettiMX915BaslikYazdir(const QString &kasaKodu, const QString &kasiyer,
                                                const QString &faturaNo, int belgeTipi,
                                                int musteriReferansi, TSatisCihaziSonucu &sonuc)
{
    sonuc = TSatisCihaziSonucu();
    TformECRPrint form;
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
    sonuc.OdenenOdemeler = Idler(form.pbl_strBasariliOdemelerinIDsi);
    return form.SonucuVer(sonuc);
}
