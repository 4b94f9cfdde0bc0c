/*
 * Carries an open receipt from the save button to a committed posting. The click handler waits for
 * the local connection, runs the checks, reports the receipt to the loyalty service, sends it to
 * the fiscal printer, the Vuk terminal or the cash box as the session is set, and then posts it
 * locally. The control GUID read during the checks ties these steps together, so a repeated save
 * can recognise what was already done for the same receipt. Device answers gather in m_cihaz; they
 * are dropped once the posting succeeds and stay for the next attempt when it fails.
 */
#include "ReceiptSave.h"

#include "Connections.h"
#include "CustomerLookups.h"
#include "DevicePorts.h"
#include "DocumentNumbers.h"
#include "EInvoiceUsers.h"
#include "EntryParsing.h"
#include "Logs.h"
#include "MessageHelpers.h"
#include "OperatingChecks.h"
#include "ReceiptJournal.h"
#include "ReceiptNumbers.h"
#include "RoutinesMemorySql.h"
#include "RoutinesNumbers.h"
#include "RoutinesText.h"
#include "SaleDevice.h"
#include "SalesDocument.h"
#include "Session.h"
#include "SettingsFiles.h"
#include "UserRights.h"
#include "app/Clock.h"
#include "app/FormatSettings.h"
#include "app/Text.h"
#include "db/Query.h"
#include "peripherals/Umico.h"
#include "vuk/VukTypes.h"

namespace {

// fromLatin1 reads one byte as one character, so this is for plain field names, SQL and log texts;
// wording with Turkish letters goes through Tr instead.
QString S(const char *text)
{
    return QString::fromLatin1(text);
}

// Enables the save button again on every way out of the handler.
class ButonEtkinlestirici
{
public:
    // The button is disabled here and enabled in the destructor, so the object has to be a named
    // local that lives to the end of the handler. An empty callback is skipped in both places.
    explicit ButonEtkinlestirici(const std::function<void(bool)> &etkin)
        : m_etkin(etkin)
    {
        if (m_etkin)
            m_etkin(false);
    }
    ~ButonEtkinlestirici()
    {
        if (m_etkin)
            m_etkin(true);
    }

private:
    // Held by reference: the function passed in must outlive this object. The save handler passes
    // a member of m_ekran, which does.
    const std::function<void(bool)> &m_etkin;
};

// Rows are read by index instead of with First and Next, so the search itself does not step the
// payment table's current row. An empty table gives false.
bool OdemeTipiVar(MemTable &odemeler, int tip)
{
    const int alan = odemeler.FieldIndex(S("TYPE_"));
    for (int row = 0; row < odemeler.RecordCount(); ++row) {
        if (odemeler.ValueAt(row, alan).toInt() == tip)
            return true;
    }
    return false;
}

bool SatirTipiVar(MemTable &satirlar, int tip)
{
    const int alan = satirlar.FieldIndex(S("LINETYPE"));
    for (int row = 0; row < satirlar.RecordCount(); ++row) {
        if (satirlar.ValueAt(row, alan).toInt() == tip)
            return true;
    }
    return false;
}

// Reads the first row and leaves the cursor on it. An empty table counts as 0, so callers need no
// check of their own.
double Toplam(MemTable &t, const char *alan)
{
    if (t.IsEmpty())
        return 0;
    t.First();
    return t.FieldByName(S(alan)).AsFloat();
}

} // namespace

// The receipt is kept by reference and must outlive this object; the screen's callbacks and values
// are moved in.
TKaydet::TKaydet(TSatisBelgesi &belge, TKaydetEkrani ekran)
    : m_belge(belge)
    , m_ekran(std::move(ekran))
{
}

double TKaydet::NetToplamGetir() const
{
    const SessionValues &s = Session();
    // A local currency type of 0 or less, or one equal to the session's own local type, selects
    // the plain net total. LOCALCURRTYPE 5 against YerelParaBirimiTipi 1 would take the
    // display-currency total.
    const bool yerel = s.LOCALCURRTYPE <= 0 || s.LOCALCURRTYPE == s.YerelParaBirimiTipi;
    return Toplam(m_belge.dxMemTotals, yerel ? "Toplamlar_NetTotal" : "Toplamlar_NetTotal_Display");
}

double TKaydet::KalanOdemeTutari() const
{
    // The screen's own figure wins when it supplies one. Otherwise the payment rows are summed: a
    // net total of 100 with rows of 60 and 25 leaves 15, and an overpayment gives a negative
    // number.
    if (m_ekran.KalanOdemeTutari)
        return m_ekran.KalanOdemeTutari();
    double odenen = 0;
    MemTable &o = m_belge.dxMemOdeme;
    const int alan = o.FieldIndex(S("TOTAL"));
    for (int row = 0; row < o.RecordCount(); ++row)
        odenen += o.ValueAt(row, alan).toDouble();
    return NetToplamGetir() - odenen;
}

// The first refusal ends the run. puanKazandir is set midway, so a refusal before that point
// leaves the caller's value as it was.
bool TKaydet::Kontroller(bool &puanKazandir)
{
    TSatisBelgesi &b = m_belge;
    const SessionValues &s = Session();
    // A true answer stops the save here; IslemBostami and fnEFaturaMusteriBelgeTipiKontrolu below
    // are read the same way.
    if (CheckUserRight(40, false, true))
        return false;
    if (b.IslemBostami())
        return false;
    if (!b.EvrakOdemeKonumundaMi()) {
        // An open-account sale has no payment: "Nakit" closes it on account.
        ShowNoticeMessage(b.FBelgeDurumu == bdAcik
                              ? Tr("Açık hesap satışında fişi kapatmak için önce \"Nakit\" "
                                   "tuşuna basınız.")
                              : Tr("Ödeme girilmedi. Fişi kaydetmeden önce ödemeyi giriniz."));
        return false;
    }
    if (fnEFaturaMusteriBelgeTipiKontrolu(b))
        return false;
    if (b.FisLimitiAsildiMi()) {
        ShowNoticeMessage(Tr("Fiş limiti aşılmıştır."));
        return false;
    }
    if (m_ekran.Sonlandirma.EFaturaPaneliGorunur && s.EFaturaGonderimAcik &&
        PostaKutusuEtiketiGetir(b.iMusteriKartReferansi).isEmpty()) {
        ShowNoticeMessage(Tr("E-Fatura mükellefi posta kutusu bilgileri güncellenmelidir."));
        return false;
    }
    if (!SistemTarihiGuncelMi())
        return false;
    if (s.MaliSunucuModu && s.CASHREGISTERTYPE != 0) {
        if (b.FEvrakTipi != evFis && BelgeNumarasiBelirle(b, b.LokalBaglanti()).isEmpty()) {
            ShowNoticeMessage(
                Tr("E-Fatura, E-Arşiv gibi bilgi fişlerinde belge no alanı boş olamaz."));
            return false;
        }
        // Rounding before the comparison keeps a tiny floating-point residue of the payment sum
        // from counting as an unpaid amount.
        if (b.FBelgeDurumu == bdKapali && RoundAmount(-2, KalanOdemeTutari()) > 0) {
            ShowNoticeMessage(Tr("Eksik ödeme yapılamaz."));
            return false;
        }
    }
    // In every mode before any device takes the receipt; the posting checks it again.
    if (OdemesiEksikMi(b)) {
        ShowNoticeMessage(Tr("Eksik ödeme yapılamaz."));
        return false;
    }
    // Points are withheld in one case: the receipt has an instalment payment and InsSalesPointAcik
    // is off. The posting receives this flag.
    puanKazandir = !(b.TaksitOdemesiVarMi() && !s.InsSalesPointAcik);
    const bool iade = IadeBelgeTipiMi(b.FBelgeTipi);

    if (ZorunlulukVarMi(28) && b.prv_strTicariIslemGrubu.trimmed().isEmpty()) {
        ShowNoticeMessage(Tr("Ticari işlem grubu seçilmelidir."));
        return false;
    }
    // Document types are compared by their order, so a type placed after
    // btToptanSatisIadeIrsaliyesi is refused here. The loyalty and cash box steps use the same
    // upper bound.
    if (b.FBelgeTipi > btToptanSatisIadeIrsaliyesi) {
        ShowNoticeMessage(Tr("Bu belge tipi satış ekranından kaydedilemez."));
        return false;
    }
    // Returns and sales have separate settings for a mandatory line code, 2 and 26. Rows of type
    // stSatis and stSiparis are tested, other row types may go without a code, and a code made of
    // blanks counts as missing.
    if (ZorunlulukVarMi(iade ? 2 : 26)) {
        MemTable &t = b.dxMemSatis;
        const int tip = t.FieldIndex(S("LINETYPE"));
        const int kod = t.FieldIndex(S("TRANSCODE"));
        for (int row = 0; row < t.RecordCount(); ++row) {
            const int satirTipi = t.ValueAt(row, tip).toInt();
            if ((satirTipi == stSatis || satirTipi == stSiparis) &&
                t.ValueAt(row, kod).toString().trimmed().isEmpty()) {
                ShowNoticeMessage(Tr("Hareket özelkodu girilmemiş satırlar mevcut. Hareket "
                                     "özelkodu girilmelidir."));
                return false;
            }
        }
    }
    // The GUID has to be read before the cheques are reported, because HediyeCekleriniMerkezeIlet
    // passes m_fisGuid on with them and compares it to spot a repeated save.
    if (!FisGuidiniOku())
        return false;
    // The last check: what the head office changes is put back when the save stops.
    return HediyeCekleriniMerkezeIlet();
}

// Every device and the head office know the receipt by the journal's control
// GUID: without it nothing is sent and nothing is posted.
bool TKaydet::FisGuidiniOku()
{
    QString hata;
    if (BekleyenFisGuidiniOku(m_belge.LokalBaglanti(), m_fisGuid, hata))
        return true;
    WriteDebugLog(S("Kaydet CONTROLGUID okunamadi: ") + hata);
    ShowNoticeMessage(Tr("Fiş kaydedilmedi: açık fişin kontrol numarası okunamadı.") + S("\n") +
                      hata);
    return false;
}

bool TKaydet::HediyeCekleriniMerkezeIlet()
{
    TSatisBelgesi &b = m_belge;
    const QUuid fis = m_fisGuid;
    // A save repeated after a device took the receipt: the head office has them.
    if (!m_cekDegisiklikleri.isEmpty() && m_cekFisGuid == fis)
        return true;
    // Changes still listed at this point belong to a different receipt; they are put back before
    // new ones are collected under this GUID.
    HediyeCekiDegisiklikleriniBirak();
    const bool iade = IadeBelgeTipiMi(b.FBelgeTipi);
    bool tamam = true;
    // At most one case runs. Cheque payments come first, then a quick return that names its sale,
    // and last a return with cheque discount lines, which the screen's callback turns into
    // payments so that the same payment update can handle them.
    if (OdemeTipiVar(b.dxMemOdeme, otHediyeCeki)) {
        tamam = HediyeCekliOdemeVarsaUpdateEt(b, m_cekDegisiklikleri, fis);
    } else if (b.iHizliIadeFisReferansi > 0 && iade) {
        tamam = HediyeCekliIadeEt(b, b.iHizliIadeFisReferansi, m_cekDegisiklikleri, fis);
    } else if (iade && SatirTipiVar(b.dxMemSatis, stHediyeCekiIndirimi)) {
        if (m_ekran.HediyeCekiIndirimleriniOdemeyeCevir)
            m_ekran.HediyeCekiIndirimleriniOdemeyeCevir();
        tamam = HediyeCekliOdemeVarsaUpdateEt(b, m_cekDegisiklikleri, fis);
    }
    m_cekFisGuid = fis;
    return tamam;
}

// The save did not happen and no device has the receipt: the cheques go back.
void TKaydet::HediyeCekiDegisiklikleriniBirak()
{
    if (!m_cekDegisiklikleri.isEmpty())
        HediyeCekiDegisiklikleriniGeriAl(m_cekDegisiklikleri, m_belge.LokalBaglanti());
    // With the GUID cleared, the next save does not take these changes as already reported for its
    // receipt.
    m_cekFisGuid = QUuid();
}

bool TKaydet::MaliYaziciKosuluVar() const
{
    // Asks the shared rule as a sale; the cancel path passes true and gets a narrower answer.
    return MaliYaziciyaGonderilirMi(m_belge, false);
}

// Decides from the document type, the device type and, in some cases, the customer, the kind of
// return or the card payments. Saving and cancelling both use it, so a changed case can also alter
// which receipts a cancel tries to undo on the device.
bool MaliYaziciyaGonderilirMi(const TSatisBelgesi &belge, bool belgeIptali)
{
    const SessionValues &s = Session();
    const int t = belge.FBelgeTipi;
    // Device types outside 1 to 9 and 11 end at the test below, so type 10 gets nothing whatever
    // the document is.
    const int d = s.CASHREGISTERTYPE;
    if (!s.MaliSunucuModu || !((d >= 1 && d <= 9) || d == 11))
        return false;
    // A cancel goes to the device by cases a to c only, for device types 1 to 9.
    if (belgeIptali && d == 11)
        return false;
    const bool iade = IadeBelgeTipiMi(t);
    const auto in = [](int v, std::initializer_list<int> l) {
        return std::find(l.begin(), l.end(), v) != l.end();
    };
    if ((t == 0 || t == 1) && in(d, {1, 2, 4, 5, 6, 7, 8, 9}))
        return true;
    // These two document types also need a customer who is an e-invoice user; device types 3 and 4
    // are not in the list.
    if ((t == 4 || t == 5) && in(d, {1, 2, 5, 6, 7, 8, 9}) &&
        EFaturaKullanicisiMi(belge.iMusteriKartReferansi))
        return true;
    // Device type 3 is in neither list above; document type 0 reaches it through this line, for a
    // sale and for a cancel alike.
    if (d == 3 && t == 0)
        return true;
    // The cases below are for saving. A quick return of document type 2 on device type 1, for
    // example, is sent when it is saved, but its cancel gets false here.
    if (belgeIptali)
        return false;
    if (in(d, {3, 4, 7}) && iade)
        return true;
    if (d == 1 && (t == 2 || t == 3) && belge.FIadeSekli == isHizliIade)
        return true;
    // Device type 11 is in none of the lists above, so its card payments alone decide whether the
    // receipt is sent.
    return d == 11 && belge.KartliOdemeSubeNoVarMi();
}

// True means that the save may go on, not that something was printed;
// m_cihaz.boolMaliFisYazdirildi tells that. Called from CihazaGonder, which blanks the results
// first, the flag stays false for a net total of 0 or less and when MaliFisYazdir is off.
bool TKaydet::MaliYaziciyaGonder()
{
    TSatisBelgesi &b = m_belge;
    const SessionValues &s = Session();
    const double net = RoundAmount(-2, NetToplamGetir());
    // The net total without its surcharge goes along as a second figure: a net of 105.00 with a
    // surcharge of 5.00 gives 100.00. The difference is rounded once, after the subtraction, so
    // two rounded figures are not subtracted.
    const double masrafsiz =
        RoundAmount(-2, NetToplamGetir() - Toplam(b.dxMemTotals, "TOTALSURCHARGE"));
    if (net <= 0)
        return true;
    // Device type 6 takes at most 60 sale lines: 60 pass and 61 are refused, before the journal
    // mark is written or anything is sent.
    if (s.CASHREGISTERTYPE == 6 && SatisSatiriSay(b.dxMemSatis) > 60) {
        ShowNoticeMessage(Tr("En fazla 60 kalem ürün satılabilir."));
        return false;
    }
    m_cihaz = TCihazSonuclari();
    if (!s.MaliFisYazdir)
        return true; // the cashier said the receipt was printed: post without asking again
    Database *db = b.LokalBaglanti();
    // Without the mark a restart could not tell that the printer may have the receipt.
    QString hata;
    if (!BekleyenFisHataTipiniYaz(2, db, &hata)) {
        WriteDebugLog(S("Kaydet ERRTYPE 2 yazilamadi: ") + hata);
        ShowNoticeMessage(Tr("Fiş mali yazıcıya gönderilmedi: fişin durumu kaydedilemedi.") +
                          S("\n") + hata);
        return false;
    }
    m_cihaz.strBelgeBarkodu = FisBarkodu2Uret();
    // A quick return of this type links its journal row to the returned sale. A failed update is
    // logged and does not stop the receipt from going to the printer.
    if (b.FIadeSekli == isHizliIade && b.FBelgeTipi == btPerakendeSatisIadeFaturasi && db) {
        QString yoksay;
        if (!db->Exec(S("UPDATE BV_TMPSTFICHE SET TYPE_ = 2, PARENTCONTROLGUID = :G WHERE "
                        "KSCODE = :K AND OPERATIONTYPE = 1"),
                      {{S("G"), Dialect::GuidText(b.guidHizliIadeControlGuid)}, {S("K"), s.KSCODE}},
                      &yoksay))
            WriteDebugLog(S("Kaydet PARENTCONTROLGUID yazilamadi: ") + yoksay);
    }
    TSatisCihaziIstegi istek;
    istek.KasaKodu = s.KSCODE;
    istek.KasiyerAdi = s.CashierName;
    istek.BelgeNo = BelgeNumarasiBelirle(b, db);
    istek.BelgeBarkodu2 = m_cihaz.strBelgeBarkodu;
    istek.NetToplam = net;
    istek.MasrafsizNetToplam = masrafsiz;
    istek.BelgeTipi = b.FBelgeTipi;
    istek.EvrakTipi = b.FEvrakTipi;
    istek.BelgeDurumu = b.FBelgeDurumu;
    istek.MusteriReferansi = b.iMusteriKartReferansi;
    // The request holds the addresses of the receipt's own tables, not copies, so the tables must
    // stay in place while the device call runs.
    istek.Satirlar = &b.dxMemSatis;
    istek.Odemeler = &b.dxMemOdeme;
    // The printer keeps its attempt record under the receipt's control GUID.
    istek.BelgeGuid =
        b.strControlGuid.isEmpty() ? Dialect::GuidText(b.tmpCONTROLGUID) : b.strControlGuid;
    istek.HizliIade = b.FIadeSekli == isHizliIade;
    for (const TTeraziTanimi &t : TeraziTanimlariniYukle(db))
        istek.TeraziTanimlari.append({t.TYPE_, t.FLAG1});
    TSatisCihaziSonucu sonuc;
    const bool tamam = SatisCihazi().SatisiGonder(TSatisCihaziTuru::MaliYazici, istek, sonuc);
    // Taken over before the result is looked at, so a cheque slip that comes with a failed send is
    // kept too.
    if (!sonuc.XmlFisHediyeCeki.isEmpty()) {
        b.XmlFisHediyeCeki = sonuc.XmlFisHediyeCeki;
        b.boolPrintHediyeCeki = sonuc.boolPrintHediyeCeki;
    }
    if (!tamam) {
        if (!sonuc.HataGosterildi && !sonuc.HataMetni().trimmed().isEmpty())
            ShowNoticeMessage(sonuc.HataMetni());
        // What the printer already collected is never asked for again.
        QStringList odenenler;
        // Both sides go through ParantezsizMetin and upper case, so a GUID written in another
        // letter case still matches its payment row.
        for (const QString &id : sonuc.OdenenOdemeler)
            odenenler << ParantezsizMetin(id.trimmed()).toUpper();
        MemTable &o = b.dxMemOdeme;
        // The loop below moves the current row in order to edit it, so the record is remembered by
        // its id and restored afterwards.
        const int recId = o.RecId();
        for (o.First(); !o.Eof(); o.Next()) {
            const MemField alan = o.FieldByName(S("ECRGUID"));
            const QString guid =
                alan.IsNull() ? QString() : ParantezsizMetin(alan.Value()).toUpper();
            // A payment row without an ECRGUID cannot be matched and stays unmarked; without the
            // first test, an empty id in the device's list would pair with it.
            if (!guid.isEmpty() && odenenler.contains(guid)) {
                o.Edit();
                o.FieldByName(S("OKCCihazinaGonderildi")).SetValue(true);
                o.Post();
            }
        }
        o.GotoRecId(recId);
        return false;
    }
    // The device's numbers are copied after the failure branch has returned, so a refused receipt
    // does not bring them into the posting.
    m_cihaz.boolMaliFisYazdirildi = true;
    m_cihaz.iEcrZNo = sonuc.iEcrZNo;
    m_cihaz.iEcrFisNo = sonuc.iEcrFisNo;
    m_cihaz.strEcrFisUid = sonuc.strEcrFisUid;
    m_cihaz.strKasaSicilNo = sonuc.strKasaSicilNo;
    return true;
}

// True covers two outcomes: the device cancelled the receipt, or the rule says that it is not told
// about this cancel, as with device type 11. False means that the device call failed.
bool MaliCihazdaBelgeyiIptalEt(TSatisBelgesi &belge, const QString &belgeNo)
{
    if (!MaliYaziciyaGonderilirMi(belge, true))
        return true;
    const SessionValues &s = Session();
    const auto toplam = [&belge](const char *alan) { return Toplam(belge.dxMemTotals, alan); };
    // The same choice of currency column as in NetToplamGetir, which belongs to TKaydet and is not
    // available to this free function; the two have to change together.
    const bool yerel = s.LOCALCURRTYPE <= 0 || s.LOCALCURRTYPE == s.YerelParaBirimiTipi;
    const double net = toplam(yerel ? "Toplamlar_NetTotal" : "Toplamlar_NetTotal_Display");
    TSatisCihaziIstegi istek;
    istek.KasaKodu = s.KSCODE;
    istek.KasiyerAdi = s.CashierName;
    istek.BelgeNo = belgeNo;
    istek.BelgeBarkodu2 = FisBarkodu2Uret();
    istek.NetToplam = RoundAmount(-2, net);
    istek.MasrafsizNetToplam = RoundAmount(-2, net - toplam("TOTALSURCHARGE"));
    istek.BelgeTipi = belge.FBelgeTipi;
    istek.EvrakTipi = belge.FEvrakTipi;
    istek.BelgeDurumu = belge.FBelgeDurumu;
    istek.MusteriReferansi = belge.iMusteriKartReferansi;
    istek.BelgeGuid = belge.strControlGuid;
    istek.Satirlar = &belge.dxMemSatis;
    istek.Odemeler = &belge.dxMemOdeme;
    for (const TTeraziTanimi &t : TeraziTanimlariniYukle(belge.LokalBaglanti()))
        istek.TeraziTanimlari.append({t.TYPE_, t.FLAG1});
    TSatisCihaziSonucu sonuc;
    if (SatisCihazi().MaliFisiIptalEt(istek, sonuc))
        return true;
    // HataGosterildi says that the error was already shown to the cashier; testing it avoids a
    // second message, and a blank text shows none.
    if (!sonuc.HataGosterildi && !sonuc.HataMetni().trimmed().isEmpty())
        ShowNoticeMessage(sonuc.HataMetni());
    return false;
}

// Builds a fresh table with one customer row. Without vuk, the name and card number come from the
// screen. With it, they are read from BV_CUSTOMER, and a receipt with no customer, or with one
// that is not found, still gets its row with no values set.
bool TKaydet::MusteriTablosunuDoldur(MemTable &m, bool vuk) const
{
    // The old fields are dropped before new ones are added, so a table that was used before does
    // not keep its earlier layout.
    m.Close();
    m.SetFields({});
    m.setObjectName(S("dxMemMusteriBilgileri"));
    m.AddField(S("MusteriAdi"), FieldType::String, 200);
    m.AddField(S("KartNo"), FieldType::String, 200);
    if (vuk) {
        for (const char *f : {"strAdi", "CepTel", "strTelefonNo", "strSoyadi", "strTCKimlikNo",
                              "strVergiDairesi", "strEPostaAdresi", "strUlkeAdi", "strIlAdi",
                              "strIlceAdi", "strAdres", "strUnvani", "strVergiNo"})
            m.AddField(S(f), FieldType::String, 200);
        m.AddField(S("iMusteriTipi"), FieldType::Integer);
    }
    m.Open();
    m.Append();
    if (!vuk) {
        m.FieldByName(S("MusteriAdi")).SetValue(m_ekran.MusteriAdi);
        m.FieldByName(S("KartNo")).SetValue(m_ekran.Sonlandirma.MusteriKartNo);
        m.Post();
        return true;
    }
    Database *db = m_belge.LokalBaglanti();
    if (db && m_belge.iMusteriKartReferansi > 0) {
        Query q(*db);
        // The joins are LEFT, so a customer whose country, city or town code has no match is still
        // returned, without that name. Cities and towns are matched together with their parent
        // codes, so an equal code under another country is not picked up.
        const QString sql =
            S("SELECT C.NAME_, C.CARDNO, C.MOBILETEL, C.LOGOCRMTYPE, C.SURNAME, C.TAXNR, "
              "C.TAXOFFICE, C.EMAILADDR, C.ADDR, U.NAME_ AS ULKE, I.NAME_ AS IL, T.NAME_ AS ILCE "
              "FROM BV_CUSTOMER C XXNOLOCKXX "
              "LEFT JOIN BV_COUNTRY U XXNOLOCKXX ON U.CODE = C.COUNTRYCODE "
              "LEFT JOIN BV_CITY I XXNOLOCKXX ON I.CODE = C.CITYCODE AND I.COUNTRYCODE = "
              "C.COUNTRYCODE "
              "LEFT JOIN BV_TOWN T XXNOLOCKXX ON T.CODE = C.TOWNCODE AND T.CITYCODE = C.CITYCODE "
              "AND T.COUNTRYCODE = C.COUNTRYCODE WHERE C.LOGICALREF = :R");
        // The terminal would issue the invoice to nobody: the save stops instead.
        if (!q.OpenSql(sql, {{S("R"), m_belge.iMusteriKartReferansi}})) {
            const QString hata = q.LastError();
            // Drops the row appended above instead of leaving the table in the middle of an
            // insert.
            m.Cancel();
            WriteDebugLog(S("Kaydet BV_CUSTOMER okunamadi: ") + hata);
            ShowNoticeMessage(Tr("Fiş terminale gönderilmedi: müşteri bilgileri okunamadı.") +
                              S("\n") + hata);
            return false;
        }
        if (!q.IsEmpty()) {
            // Some columns feed several fields: NAME_ goes to MusteriAdi, strAdi and strUnvani,
            // MOBILETEL to both phone fields, and TAXNR to both strTCKimlikNo and strVergiNo.
            const auto v = [&](const char *f) { return q.FieldByName(S(f)).AsString(); };
            const auto set = [&](const char *f, const QString &x) {
                m.FieldByName(S(f)).SetValue(x);
            };
            set("MusteriAdi", v("NAME_"));
            set("KartNo", v("CARDNO"));
            set("strAdi", v("NAME_"));
            set("CepTel", v("MOBILETEL"));
            set("strTelefonNo", v("MOBILETEL"));
            m.FieldByName(S("iMusteriTipi")).SetValue(q.FieldByName(S("LOGOCRMTYPE")).AsInteger());
            set("strSoyadi", v("SURNAME"));
            set("strTCKimlikNo", v("TAXNR"));
            set("strVergiDairesi", v("TAXOFFICE"));
            set("strEPostaAdresi", v("EMAILADDR"));
            set("strUlkeAdi", v("ULKE"));
            set("strIlAdi", v("IL"));
            set("strIlceAdi", v("ILCE"));
            set("strAdres", v("ADDR"));
            set("strUnvani", v("NAME_"));
            set("strVergiNo", v("TAXNR"));
        }
    }
    m.Post();
    return true;
}

// Vuk507 and Vuk509 share this step. True also covers modes that are off and documents that are
// not sent to the terminal; m_cihaz changes when a send took place and succeeded.
bool TKaydet::VukTerminalineGonder()
{
    TSatisBelgesi &b = m_belge;
    const SessionValues &s = Session();
    // The flags belong to one attempt, so they are cleared first. They turn on when the card
    // payment that Locate stops at has FROMPARTIALPAYMENT 1; a successful Locate also leaves the
    // payment table on that row.
    m_vuk507KismiKart = m_vuk509KismiKart = false;
    if (!s.Vuk507Modu && !s.Vuk509Modu)
        return true;
    if (b.dxMemOdeme.Locate(S("TYPE_"), int(otKrediKarti)) &&
        b.dxMemOdeme.FieldByName(S("FROMPARTIALPAYMENT")).AsInteger() == 1)
        m_vuk507KismiKart = m_vuk509KismiKart = true;
    // Sales are candidates for the terminal, and so are returns made as quick returns; another
    // kind of return goes on to the next step without it.
    const bool calisir = SatisBelgeTipiMi(b.FBelgeTipi) ||
                         (IadeBelgeTipiMi(b.FBelgeTipi) && b.FIadeSekli == isHizliIade);
    if (!calisir)
        return true;
    WriteDebugLog(S("SatisSonlandir Vuk507/509 begin."));
    // Has to run before the send: it refills the shared quick-return values when they are gone or
    // belong to a different sale.
    if (IadeBelgeTipiMi(b.FBelgeTipi))
        VukIadeDegerleriniTamamla();
    TSatisCihaziIstegi istek;
    istek.BelgeTipi = b.FBelgeTipi;
    istek.EvrakTipi = b.FEvrakTipi;
    istek.BrutToplam = RoundAmount(-2, Toplam(b.dxMemTotals, "TOTAL"));
    istek.NetToplam = RoundAmount(-2, Toplam(b.dxMemTotals, "NETTOTAL"));
    istek.MasrafsizNetToplam = RoundAmount(-2, Toplam(b.dxMemTotals, "NETTOTAL") -
                                                   Toplam(b.dxMemTotals, "TOTALSURCHARGE"));
    // The address of this local table goes into the request, so the request must not be used after
    // this function returns.
    MemTable musteri;
    if (!MusteriTablosunuDoldur(musteri, true))
        return false;
    istek.Musteri = &musteri;
    istek.Satirlar = &b.dxMemSatis;
    istek.Odemeler = &b.dxMemOdeme;
    istek.KismiKartOdemesi = m_vuk507KismiKart;
    // The terminal knows the receipt by its control GUID.
    istek.BelgeGuid =
        b.strControlGuid.isEmpty() ? Dialect::GuidText(b.tmpCONTROLGUID) : b.strControlGuid;

    TSatisCihaziSonucu sonuc;
    bool gonderildi = false;
    bool tamam = true;
    // With both modes on, Vuk507 takes the receipt and the Vuk509 branch is not entered.
    if (s.Vuk507Modu) {
        // PRINTFICHEBARCODE 0: the terminal prints a new barcode under the receipt.
        if (s.Vuk507.VukFisBarkoduYazdir)
            m_vuk507Barkodu = FisBarkoduUret();
        istek.FisBarkodu = m_vuk507Barkodu;
        gonderildi = true;
        tamam = SatisCihazi().SatisiGonder(TSatisCihaziTuru::Vuk507, istek, sonuc);
    } else {
        // Vuk509 takes an e-invoice of type 0 or 1 or, with e-archive on, an evFatura document of
        // type 0 to 2 or 6 that has a customer. Type 6 with customer reference 12 is sent; with
        // reference 0 it is not, and the save goes on with gonderildi false.
        const bool uygun =
            (b.FEvrakTipi == evEFatura && (b.FBelgeTipi == 0 || b.FBelgeTipi == 1)) ||
            (s.EArchiveUserAcik && b.FEvrakTipi == evFatura && b.iMusteriKartReferansi > 0 &&
             (b.FBelgeTipi <= 2 || b.FBelgeTipi == 6));
        if (uygun) {
            if (s.Vuk509.VukFisBarkoduYazdir)
                m_vuk509Barkodu = FisBarkoduUret();
            // The payment's reference at the terminal: the receipt's own barcode,
            // which every attempt of the receipt keeps.
            istek.FisBarkodu = b.strFICHEBARCODE;
            gonderildi = true;
            tamam = SatisCihazi().SatisiGonder(TSatisCihaziTuru::Vuk509, istek, sonuc);
        }
    }
    // Handled before the refusal below, so that a new GUID is also kept when the send failed. Both
    // fields change together because the requests read strControlGuid first and fall back to
    // tmpCONTROLGUID.
    if (!sonuc.YeniBelgeGuid.isEmpty()) {
        // The next attempt is a new sale at the terminal, under the new GUID.
        b.strControlGuid = sonuc.YeniBelgeGuid;
        b.tmpCONTROLGUID = QUuid::fromString(sonuc.YeniBelgeGuid);
    }
    if (gonderildi && !tamam) {
        if (!sonuc.HataGosterildi)
            ShowNoticeMessage(sonuc.HataMetni());
        return false;
    }
    if (gonderildi) {
        m_cihaz.boolMaliFisYazdirildi = true;
        // The Z number is a fixed 1 here; the receipt number is the terminal's in Vuk507 mode and
        // 0 in Vuk509 mode.
        m_cihaz.iEcrZNo = 1;
        m_cihaz.iEcrFisNo = s.Vuk507Modu ? sonuc.iEcrFisNo : 0;
        m_cihaz.strEcrFisUid = sonuc.strEcrFisUid;
        m_cihaz.strExtID = sonuc.strExtID;
        if (s.Vuk507Modu) {
            m_cihaz.strEcrInvoiceNo = sonuc.strEcrInvoiceNo;
            m_cihaz.boolVuk507EFatura = sonuc.boolVuk507EFatura;
            m_cihaz.boolVuk507EArsiv = sonuc.boolVuk507EArsiv;
        }
    }
    WriteDebugLog(S("SatisSonlandir Vuk507/509 end."));
    return true;
}

bool TKaydet::CashBoxaGonder()
{
    TSatisBelgesi &b = m_belge;
    const SessionValues &s = Session();
    if (!s.CashBoxModu || b.FBelgeTipi > btToptanSatisIadeIrsaliyesi)
        return true;
    WriteDebugLog(S("SatisSonlandir cashbox begin."));
    // The limit itself is allowed: with CashBoxMalzemeLimiti at 50, 50 lines go through and 51
    // stop the save before a request is built.
    if (SatisSatiriSay(b.dxMemSatis) > s.CashBoxMalzemeLimiti) {
        ShowNoticeMessage(Tr("En fazla %s adet ürün satılabilir.")
                              .replace(S("%s"), QString::number(s.CashBoxMalzemeLimiti)));
        return false;
    }
    TSatisCihaziIstegi istek;
    istek.BelgeTipi = b.FBelgeTipi;
    istek.Satirlar = &b.dxMemSatis;
    istek.Odemeler = &b.dxMemOdeme;
    MemTable musteri;
    // The result can be ignored: with vuk false the function reads no database and returns true.
    MusteriTablosunuDoldur(musteri, false);
    istek.Musteri = &musteri;
    // For a quick return this names the returned sale's document; for other documents it is empty.
    istek.UstBelgeId = UstCashBoxBelgeId();
    // The cash box's attempt record is kept under the receipt's control GUID.
    istek.BelgeGuid =
        b.strControlGuid.isEmpty() ? Dialect::GuidText(b.tmpCONTROLGUID) : b.strControlGuid;
    TSatisCihaziSonucu sonuc;
    if (!SatisCihazi().SatisiGonder(TSatisCihaziTuru::CashBox, istek, sonuc)) {
        ShowNoticeMessage(sonuc.HataMetni());
        return false;
    }
    m_cihaz.boolMaliFisYazdirildi = true;
    m_cihaz.strKasaSicilNo = sonuc.strKasaSicilNo;
    m_cihaz.strEcrFisUid = sonuc.strEcrFisUid;
    m_cihaz.iEcrFisNo = sonuc.iEcrFisNo;
    m_cihaz.iEcrZNo = sonuc.iEcrZNo;
    WriteDebugLog(S("SatisSonlandir cashbox end."));
    return true;
}

// The GUID is put on the receipt before a device is asked, since the requests carry it, and the
// steps stop at the first refusal. If the printer succeeded and the terminal then refuses,
// m_cihaz.boolMaliFisYazdirildi is still true, which tells the caller to keep the cheques.
bool TKaydet::CihazaGonder()
{
    WriteDebugLog(S("Kaydet eftpos initialize"));
    // Blanked so that the answers of an earlier attempt do not mix with those of this one.
    m_cihaz = TCihazSonuclari();
    const QUuid guid = m_fisGuid;
    m_belge.strControlGuid = guid.isNull() ? QString() : Dialect::GuidText(guid);
    WriteDebugLog(S("GuidCheck lblpayment Kaydet: ") + m_belge.strControlGuid);
    if (MaliYaziciKosuluVar() && !MaliYaziciyaGonder())
        return false;
    WriteDebugLog(S("Kaydet eftpos end"));
    return VukTerminalineGonder() && CashBoxaGonder();
}

// The returned sale's number at the terminal and its payment ids there, when
// the quick return's own values are gone or another sale's (a restart, a new
// sales screen): the number the return keeps with its link (and the journal
// with it), the payment ids from the stored sale when the store holds it
// (otherwise the terminal names them).
void TKaydet::VukIadeDegerleriniTamamla() const
{
    const TSatisBelgesi &b = m_belge;
    // A reference to values kept outside this object, so the method changes them although it is
    // const. They are cleared after a successful posting.
    TVukHizliIadeDegerleri &iade = VukHizliIadeDegerleri();
    if (b.FIadeSekli != isHizliIade || b.guidHizliIadeControlGuid.isNull() ||
        b.strHizliIadeExtId.trimmed().isEmpty() ||
        iade.strIadeEdilenSatisNo.trimmed() == b.strHizliIadeExtId.trimmed())
        return;
    // Blanked before the number is set, so payment ids of another sale cannot stay beside it when
    // the lookup below fails or finds nothing.
    iade = TVukHizliIadeDegerleri();
    iade.strIadeEdilenSatisNo = b.strHizliIadeExtId.trimmed();
    Database *db = b.LokalBaglanti();
    if (!db)
        return;
    Query o(*db);
    if (!o.OpenSql(S("SELECT P.TYPE_, P.BNACCOUNTNO FROM BV_STPAYMENT P XXNOLOCKXX JOIN "
                     "BV_STFICHE F XXNOLOCKXX ON F.LOGICALREF = P.STFICHEREF WHERE "
                     "F.CONTROLGUID = :G ORDER BY P.LOGICALREF"),
                   {{S("G"), Dialect::GuidText(b.guidHizliIadeControlGuid)}})) {
        WriteDebugLog(S("Vuk507: returned sale's payments not read: ") + o.LastError());
        return;
    }
    // Rows come in LOGICALREF order and a later one overwrites an earlier one: two cash rows with
    // the ids A and B leave B. Payment types other than cash and card are passed over.
    for (o.First(); !o.Eof(); o.Next()) {
        const int tip = o.FieldByName(S("TYPE_")).AsInteger();
        if (tip == otNakit)
            iade.strNakitOdemeId = o.FieldByName(S("BNACCOUNTNO")).AsString();
        else if (tip == otKrediKarti)
            iade.strKartOdemeId = o.FieldByName(S("BNACCOUNTNO")).AsString();
    }
}

// The cash box's document of the returned sale, the parent of a quick return's
// money back: the ECRUID its load left, or, after a restart, the stored sale's.
QString TKaydet::UstCashBoxBelgeId() const
{
    const TSatisBelgesi &b = m_belge;
    if (b.FIadeSekli != isHizliIade || b.guidHizliIadeControlGuid.isNull())
        return QString();
    // The loaded values are used when their GUID matches, even if the ECRUID in them is blank;
    // otherwise the stored receipt is read. An empty answer can therefore mean a blank ECRUID, no
    // database, a failed read or no such receipt.
    const IadeEdilenSatisDegerleri &iade = Session().IadeEdilenSatis;
    if (iade.CONTROLGUID == b.guidHizliIadeControlGuid)
        return iade.ECRUID.trimmed();
    Database *db = b.LokalBaglanti();
    if (!db)
        return QString();
    Query q(*db);
    if (!q.OpenSql(S("SELECT ECRUID FROM BV_STFICHE XXNOLOCKXX WHERE CONTROLGUID = :G"),
                   {{S("G"), b.guidHizliIadeControlGuid}})) {
        WriteDebugLog(S("cashbox: returned receipt not read: ") + q.LastError());
        return QString();
    }
    return q.Eof() ? QString() : q.FieldByName(S("ECRUID")).AsString().trimmed();
}

// The returned sale's order at the loyalty service: its EXTID, found by the
// return's parent receipt (empty when unknown); false after the message when
// the receipt cannot be read.
bool TKaydet::IadeEdilenSiparisExtId(QString &extId) const
{
    const TSatisBelgesi &b = m_belge;
    // Cleared at the start, so that true with an empty id means an unknown order and not a value
    // left by the caller. No database and no parent GUID count as unknown too; a failed read gives
    // false.
    extId.clear();
    Database *db = b.LokalBaglanti();
    if (!db || b.guidHizliIadeControlGuid.isNull())
        return true;
    Query q(*db);
    if (!q.OpenSql(S("SELECT EXTID FROM BV_STFICHE XXNOLOCKXX WHERE CONTROLGUID = :G"),
                   {{S("G"), Dialect::GuidText(b.guidHizliIadeControlGuid)}})) {
        const QString hata = q.LastError();
        WriteDebugLog(S("Umico: returned receipt not read: ") + hata);
        ShowNoticeMessage(Tr("İade sadakat servisine bildirilmedi: iade edilen fiş okunamadı.") +
                          S("\n") + hata);
        return false;
    }
    if (!q.Eof())
        extId = q.FieldByName(S("EXTID")).AsString().trimmed();
    return true;
}

// Reports the receipt of a loyalty card to the loyalty service before any
// device has it. A refused points spend stops the save, so the cashier can take
// that payment off; without a spend the receipt is saved all the same.
bool TKaydet::SadakatServisineGonder()
{
    TSatisBelgesi &b = m_belge;
    // An order id remembered for this receipt means that the service has it, so a save repeated
    // after a later failure does not report it twice. An id kept from a different receipt is
    // dropped and the report starts over.
    if (!m_umicoExtId.isEmpty()) {
        if (m_umicoFisGuid == m_fisGuid)
            return true;
        m_umicoExtId.clear();
        m_umicoFisGuid = QUuid();
    }
    if (b.FBelgeTipi < btPerakendeSatisFaturasi || b.FBelgeTipi > btToptanSatisIadeIrsaliyesi)
        return true;
    bool puanHarca = false;
    MemTable &o = b.dxMemOdeme;
    const int fTip = o.FieldIndex(S("TYPE_"));
    // The test on fTip keeps the loop from running when the TYPE_ column is not found; no spend is
    // then assumed.
    for (int row = 0; fTip >= 0 && row < o.RecordCount(); ++row)
        puanHarca = puanHarca || o.ValueAt(row, fTip).toInt() == otUmicoPuan;
    const QString kartNo = m_ekran.Sonlandirma.MusteriKartNo.trimmed();
    // Without a card number, or with the service not usable, points cannot be taken, so a receipt
    // paid with them is refused. A receipt without them skips the service and goes on.
    if (kartNo.isEmpty() || !UmicoAyarlariniOku().Kullanilir()) {
        if (puanHarca)
            ShowNoticeMessage(Tr("Umico puanı ile ödeme bu belgede kullanılamaz. "
                                 "Ödemeyi silip tekrar deneyiniz."));
        return !puanHarca;
    }
    QString iadeSiparisi;
    if (UmicoIadeBelgesiMi(b.FBelgeTipi)) {
        if (!IadeEdilenSiparisExtId(iadeSiparisi))
            return false;
        // A return of no known order has nothing to refund at the service.
        if (iadeSiparisi.isEmpty()) {
            WriteDebugLog(S("Umico: returned order unknown, refund not sent."));
            return true;
        }
    }
    const QUuid fisGuid = m_fisGuid;
    QString extId, guid, hata;
    double paraIadesi = 0, biriken = 0;
    // The service call gets both tables by reference and may move their current rows, so the row
    // numbers are kept here and restored on success and on failure.
    const int satir = b.dxMemSatis.RecNo();
    const int odeme = o.RecNo();
    const bool tamam =
        CihazPortlari().UmicoBelgesiGonder(b.FBelgeTipi, b.dxMemSatis, o, kartNo, iadeSiparisi,
                                           puanHarca, extId, guid, paraIadesi, biriken, hata);
    b.dxMemSatis.SetRecNo(satir);
    o.SetRecNo(odeme);
    if (tamam) {
        m_umicoExtId = extId;
        m_umicoFisGuid = fisGuid;
        return true;
    }
    if (!hata.isEmpty())
        ShowNoticeMessage(hata);
    // After a refusal the receipt goes on if no points were spent. m_umicoExtId stays empty then,
    // so a repeated save that reaches this step tries the service again.
    return !puanHarca;
}

// True means that the receipt is posted. A refusal before the posting returns at once and leaves
// the receipt unposted, while a failed posting still runs the customer display and the focus step
// before false is returned.
bool TKaydet::lblPayment_KaydetClick()
{
    ButonEtkinlestirici buton(m_ekran.KaydetButonuEtkin);
    WriteDebugLog(S("Kaydet initialize"));
    // A store server that is away is waited for before anything is checked,
    // printed or written; after "Vazgeç" the sale stays open as it was.
    if (!EnsureLocalConnection()) {
        ShowNoticeMessage(BaglantiBeklemesiBirakildiMetni());
        return false;
    }
    TSatisBelgesi &b = m_belge;
    bool puanKazandir = true;
    // A posting left pending where a device takes receipts: the device may have
    // printed it in a run before a restart, whose results this run lacks.
    const bool oncedenCihazda =
        Session().KayitBekliyor && (MaliYaziciKosuluVar() || Session().Vuk507Modu ||
                                    Session().Vuk509Modu || Session().CashBoxModu);
    if (!Kontroller(puanKazandir))
        return false;
    // After a posting that failed once a device had the receipt, post at once
    // with what that device answered.
    if (!Session().KayitBekliyor && (!SadakatServisineGonder() || !CihazaGonder())) {
        // What a device already printed keeps its cheques for the repeated save.
        if (!m_cihaz.boolMaliFisYazdirildi)
            HediyeCekiDegisiklikleriniBirak();
        return false;
    }
    // An EXTID that came from the terminal has priority; the loyalty order id fills the field when
    // the terminal gave none.
    if (m_cihaz.strExtID.isEmpty() && !m_umicoExtId.isEmpty())
        m_cihaz.strExtID = m_umicoExtId; // a later return finds the order by it

    const SessionValues &s = Session();
    b.dxMemSatis.Last();
    b.dxMemOdeme.First();
    TSatisSonlandirmaEkrani &ekran = m_ekran.Sonlandirma;
    // Decided before the posting, from the receipt as it stands now: TemlikAcik is on, neither the
    // e-invoice nor the e-archive panel is visible, and the document type is 0 or 1.
    const bool gunlukDosya = s.TemlikAcik && !ekran.EFaturaPaneliGorunur &&
                             !ekran.EArsivPaneliGorunur && (b.FBelgeTipi == 0 || b.FBelgeTipi == 1);
    // A barcode made for the terminal replaces the receipt's own before the posting, so the stored
    // receipt has the code that was sent to the terminal.
    if (!m_vuk507Barkodu.isEmpty())
        b.strFICHEBARCODE = m_vuk507Barkodu;
    if (!m_vuk509Barkodu.isEmpty())
        b.strFICHEBARCODE = m_vuk509Barkodu;
    // The posting gets a copy, so m_cihaz is still complete if it fails, and the repeated save can
    // post with the same device answers.
    TCihazSonuclari cihaz = m_cihaz;
    cihaz.boolVuk509EFatura = false;
    cihaz.boolVuk509EArsiv = false;
    WriteDebugLog(S("LokalSatisSonlandir Begin"));
    int iSTFicheRef = 0;
    const bool kaydedildi =
        LokalSatisSonlandir(b, ekran, 0, iSTFicheRef, puanKazandir, false, true, cihaz);
    double paraUstu = 0;
    QString paraUstuDovizi;
    if (kaydedildi) {
        WriteDebugLog(S("LokalSatisSonlandir true"));
        // The cheques now belong to a posted receipt, so the list is dropped without being put
        // back. The device answers, barcodes, quick-return values and loyalty id are cleared with
        // it, so the next sale does not inherit them.
        m_cekDegisiklikleri.clear();
        m_cekFisGuid = QUuid();
        m_cihaz = TCihazSonuclari();
        IngenicoFisYarimKaldi = false;
        m_vuk507Barkodu.clear();
        m_vuk509Barkodu.clear();
        m_vuk507KismiKart = m_vuk509KismiKart = false;
        VukHizliIadeDegerleriniTemizle();
        m_umicoExtId.clear();
        m_umicoFisGuid = QUuid();
        b.SatisDurumu = 0;
        // The drawer is opened unless CASHDRVTYPE is 5; the default of 0 opens it when the setting
        // is absent.
        if (AyarDosyasindanSayiOku(S("GenelParametreler"), S("CASHDRVTYPE"), S("0")) != 5) {
            WriteDebugLog(S("LokalSatisSonlandir CekmeceAc Begin"));
            SatisCihazi().KasaCekmecesiniAc();
            WriteDebugLog(S("LokalSatisSonlandir CekmeceAc End"));
        }
        WriteDebugLog(S("LokalSatisSonlandir AlinacakVeriVarsaVerileriAl Begin"));
        if (m_ekran.BekleyenVerileriIsle)
            m_ekran.BekleyenVerileriIsle();
        WriteDebugLog(S("LokalSatisSonlandir AlinacakVeriVarsaVerileriAl End"));
    } else if (!cihaz.boolMaliFisYazdirildi && !oncedenCihazda) {
        HediyeCekiDegisiklikleriniBirak(); // nothing printed: the cheques go back
    }
    WriteDebugLog(S("LokalSatisSonlandir End"));
    // Runs after a failed posting as well. With an empty totals table the display gets 0 and no
    // currency code.
    if (!b.dxMemTotals.IsEmpty()) {
        b.dxMemTotals.First();
        paraUstu = b.dxMemTotals.FieldByName(S("PAYBACKTOTAL")).AsFloat();
        paraUstuDovizi = b.dxMemTotals.FieldByName(S("PAYBACKCURRCODE")).AsString();
    }
    WriteDebugLog(S("Kaydet DisplayeVeriGonder Begin"));
    const QString baslik = (s.LANGUAGEID == 3 || s.LANGUAGEID == 4) ? S("Change") : Tr("Para Üstü");
    SatisCihazi().DisplayeVeriGonder(1, baslik, paraUstuDovizi, paraUstu, paraUstu);
    WriteDebugLog(S("Kaydet DisplayeVeriGonder End"));
    // Only a committed receipt goes into the daily file.
    if (kaydedildi && gunlukDosya && m_ekran.OtoFisDosyasiOlustur) {
        const QDate bugun = Clock::CurrentNow().date();
        m_ekran.OtoFisDosyasiOlustur(iSTFicheRef, bugun, bugun);
    }
    if (m_ekran.GirisAlaninaOdaklan)
        m_ekran.GirisAlaninaOdaklan();
    WriteDebugLog(S("Kaydet End"));
    return kaydedildi;
}
