/*
 * Takes payments on the sales document by cash, card, sub-total or mixed payment, all as rows of
 * its in-memory tables. A button runs its checks, applies promotions, posts payment rows to
 * `dxMemOdeme` and adds display lines to `dxMemSatis`. The cash and card paths note their changes
 * in a `Geri`, which `GeriAl` undoes when a line is refused; the mixed payment relies on a
 * `TBelgeDegisikligi` and table snapshots instead. The sub-total button writes the amount taken
 * and the change to the totals row first, because the cash handler it then calls reads them from
 * there.
 */
#include "PaymentButtons.h"

#include <cmath>

#include <QList>

#include "CardLookups.h"
#include "CurrencyLookups.h"
#include "DocumentChange.h"
#include "DocumentDiscounts.h"
#include "DocumentPromotions.h"
#include "Logs.h"
#include "MessageHelpers.h"
#include "UnitCrdtPymFromMainFrm.h"
#include "UnitPartialPaying.h"
#include "UnitPayment.h"
#include "RoutinesCrypto.h"
#include "RoutinesNumbers.h"
#include "SalesDocument.h"
#include "Session.h"
#include "UserRights.h"
#include "app/FormatSettings.h"
#include "app/Text.h"

namespace {

// Digit -2 is for amounts that are stored or shown; R6 keeps digit -6 for amounts just multiplied
// by a rate.
double R2(double value)
{
    return RoundAmount(-2, value);
}

double R6(double value)
{
    return RoundAmount(-6, value);
}

// Turns NaN and infinity into 0, so that one bad field or dialog result cannot spread through the
// sums and comparisons.
double Sayi(double value)
{
    return std::isfinite(value) ? value : 0.0;
}

// Reads the current row, so the caller must have placed the cursor first.
double Oku(MemTable &t, const char *alan)
{
    return Sayi(t.FieldByName(QLatin1String(alan)).AsFloat());
}

// Writes into a row the caller has opened with Edit or Append and will post itself. Only a value
// that holds a double is tested for NaN and infinity; text, integers and guids pass unchanged.
void Yaz(MemTable &t, const char *alan, const QVariant &value)
{
    QVariant v = value;
    if (v.typeId() == QMetaType::Double && !std::isfinite(v.toDouble()))
        v = 0.0;
    t.FieldByName(QLatin1String(alan)).SetValue(v);
}

// Reads row 0 by index, so the cursor does not move. A closed or empty table reads as 0 and
// callers need no test of their own.
double ToplamOku(const MemTable &t, const char *alan)
{
    if (!t.Active() || t.IsEmpty())
        return 0;
    return Sayi(t.ValueAt(0, t.FieldIndex(QLatin1String(alan))).toDouble());
}

// Braced upper-case text, used for CONTROLGUID; ECRGUID takes the result of GuidOlustur without
// this conversion.
QString YeniGuidMetni()
{
    return GuidOlustur().toString(QUuid::WithBraces).toUpper();
}

// Right numbers of each button: on a sale type, on a return type.
bool HakReddedildi(int belgeTipi, qint16 satisHakki, qint16 iadeHakki)
{
    // CheckUserRight answers true when the right is refused, so true from here stops the payment.
    // A document that is neither a sale nor a return type is not checked at all.
    if (SatisBelgeTipiMi(belgeTipi))
        return CheckUserRight(satisHakki, false, true);
    if (IadeBelgeTipiMi(belgeTipi))
        return CheckUserRight(iadeHakki, false, true);
    return false;
}

// The report currency; 0 in the parameters means the local one.
int RaporDovizTipi()
{
    const SessionValues &s = Session();
    return s.RDCURRTYPE == 0 ? s.YerelParaBirimiTipi : s.RDCURRTYPE;
}

bool MaliYaziciModu()
{
    // Both are needed: the mode switched on in the session and a register type other than 0.
    return Session().MaliSunucuModu && Session().CASHREGISTERTYPE != 0;
}

} // namespace

// What one payment changed before its display row was posted.
struct TOdemeButonlari::Geri
{
    QList<int> satirlar; // line rows appended (RecIds), posted ones first
    int odemeRecId = 0;  // payment row appended
    // The totals as OdemeToplamlariniAl found them. GeriAl writes all three back, so they must be
    // read before the payment changes the totals row.
    QVariant odenen, paraUstu, paraUstuDoviz;
    // 0 means the currency grid was not touched and GeriAl leaves it alone; otherwise the two
    // values below belong to this row.
    int gridRecId = 0;
    QVariant gridOdenen, gridKalan;
};

TOdemeButonlari::TOdemeButonlari(TSatisBelgesi &belge, TOdemeButonlariEkrani ekran)
    : m_belge(belge)
    , m_ekran(std::move(ekran))
{
}

// ---------------------------------------------------------------------------
// Shared pieces

double TOdemeButonlari::NetToplam() const
{
    return ToplamOku(m_belge.dxMemTotals, "NETTOTAL");
}

int TOdemeButonlari::GosterimDovizTipi() const
{
    const SessionValues &s = Session();
    // Zero or a negative LOCALCURRTYPE falls back to the local currency, so the result can be
    // compared with it directly.
    return s.LOCALCURRTYPE > 0 ? s.LOCALCURRTYPE : s.YerelParaBirimiTipi;
}

bool TOdemeButonlari::GosterimYerelMi() const
{
    return GosterimDovizTipi() == Session().YerelParaBirimiTipi;
}

double TOdemeButonlari::GosterimKuru() const
{
    // The local currency needs no grid row. The rate of another currency comes from the document's
    // own grid, scanned by index so that the cursor stays where the callers put it; 0 means the
    // grid has no such row.
    if (GosterimYerelMi())
        return 1;
    const MemTable &g = m_belge.dxMemDovizGrid;
    const int fTip = g.FieldIndex(QStringLiteral("CURRTYPE"));
    const int fKur = g.FieldIndex(QStringLiteral("CURRRATE"));
    for (int row = 0; row < g.RecordCount(); ++row) {
        if (g.ValueAt(row, fTip).toInt() == GosterimDovizTipi())
            return Sayi(g.ValueAt(row, fKur).toDouble());
    }
    return 0;
}

double TOdemeButonlari::GosterimNetToplami() const
{
    return ToplamOku(m_belge.dxMemTotals,
                     GosterimYerelMi() ? "Toplamlar_NetTotal" : "Toplamlar_NetTotal_Display");
}

void TOdemeButonlari::Odaklan()
{
    if (m_ekran.GirisAlaninaOdaklan)
        m_ekran.GirisAlaninaOdaklan();
}

bool TOdemeButonlari::SiparisSatiriVarMi() const
{
    const MemTable &t = m_belge.dxMemSatis;
    const int fTip = t.FieldIndex(QStringLiteral("LINETYPE"));
    const int fMiktar = t.FieldIndex(QStringLiteral("NETAMOUNT"));
    // Scans by index, so the current line stays current. An order line with NETAMOUNT 0 does not
    // count and does not block a direct payment.
    for (int row = 0; row < t.RecordCount(); ++row) {
        if (t.ValueAt(row, fTip).toInt() == stSiparis && t.ValueAt(row, fMiktar).toDouble() > 0)
            return true;
    }
    return false;
}

bool TOdemeButonlari::BelgeAltiIslemVarMi()
{
    QString mesaj;
    // True means that the cashier has been told and the operation must stop. When the document has
    // both a discount and a surcharge, the discount message is the one shown.
    if (m_belge.boolBelgedeIndirimVar)
        mesaj = Tr("Belge altı indirim işleminden sonra yalnızca belge kapatılabilir.");
    else if (m_belge.boolBelgedeMasrafVar)
        mesaj = Tr("Belge altı masraf işleminden sonra yalnızca belge kapatılabilir.");
    else
        return false;
    ShowNoticeMessage(mesaj);
    if (m_ekran.GirisAlaniniTemizle)
        m_ekran.GirisAlaniniTemizle();
    Odaklan();
    return true;
}

bool TOdemeButonlari::RiskLimitiDurdurur()
{
    // The limit matters only for an open-account document with a customer on it; other sales pass
    // without calling the hooks.
    if (m_belge.FBelgeDurumu != bdAcik || m_belge.iMusteriKartReferansi <= 0)
        return false;
    // A missing hook reads as 0, and a limit of 0 switches the check off.
    const double limit = m_ekran.MusteriRiskLimiti ? Sayi(m_ekran.MusteriRiskLimiti()) : 0.0;
    const double bakiye = m_ekran.MusteriBakiyesi ? Sayi(m_ekran.MusteriBakiyesi()) : 0.0;
    // Reaching the limit exactly is still allowed: with limit 1000 and balance 900, a net of 100
    // passes, while 101 goes on to the rule below.
    if (!(limit > 0) || !(bakiye + NetToplam() > limit))
        return false;
    bool durdur = false;
    // Type 1 asks and stops unless the answer is yes, type 2 refuses outright, and with another
    // value the sale goes on above the limit.
    if (Session().RISKLIMITTYPE == 1)
        durdur =
            AskConfirmation(Tr("Risk limiti aşılmaktadır. İşleme devam edilecektir.")) != mrYes;
    else if (Session().RISKLIMITTYPE == 2) {
        ShowNoticeMessage(Tr("Risk limiti aşılmaktadır. Veresiyeli satış yapılamaz."));
        durdur = true;
    }
    if (durdur && m_ekran.GirisAlaniniTemizle)
        m_ekran.GirisAlaniniTemizle();
    return durdur;
}

void TOdemeButonlari::YuvarlamaIndirimiUygula()
{
    // Turns the rounding amount in ROUNDTOTAL into a document discount. Nothing happens when the
    // rounding method is off or there is no positive amount to round away.
    const SessionValues &s = Session();
    const double yuvarlama = ToplamOku(m_belge.dxMemTotals, "ROUNDTOTAL");
    if (s.ROUNDMTD <= 0 || !(yuvarlama > 0))
        return;
    // The discount is a percentage of the net before rounding, so the rounding is added back
    // first: net 99.50 and rounding 0.50 give a base of 100 and a rate of 0.5 percent.
    const double taban = NetToplam() + yuvarlama;
    if (!(taban > 0))
        return;
    BelgeyeIndirimUygula(m_belge, yuvarlama / taban * 100, s.ROUNDDISCCODE, itYuvarlamaYuzdeInd,
                         QString(), 0, 1);
    // The amount has become a discount, so the field is cleared; a later call that still reads 0
    // returns at once instead of discounting the same rounding again.
    MemTable &t = m_belge.dxMemTotals;
    if (t.Active() && !t.IsEmpty()) {
        t.First();
        t.Edit();
        Yaz(t, "ROUNDTOTAL", 0.0);
        t.Post();
    }
}

// Deletes the current line row and its journal line.
void TOdemeButonlari::SatirSil()
{
    MemTable &t = m_belge.dxMemSatis;
    // The hook identifies the journal line by RecId, so it must run before Delete, while the row
    // is still the current one.
    if (m_ekran.GeciciSatiriSil)
        m_ekran.GeciciSatiriSil(t.RecId());
    t.Delete();
}

void TOdemeButonlari::SondakiAyiraclariSil()
{
    MemTable &t = m_belge.dxMemSatis;
    // Two at most, the number AyiraclariEkle adds. The first line of another kind ends the loop,
    // so item and payment lines stay.
    for (int i = 0; i < 2 && !t.IsEmpty(); ++i) {
        t.Last();
        if (t.FieldByName(QStringLiteral("LINETYPE")).AsInteger() != stAraToplamAyraci)
            break;
        SatirSil();
    }
}

void TOdemeButonlari::IptalEdilenOdemeyiGeriAl(int araToplamKaldirmaSayisi)
{
    // Order matters. The separators stand after the promotion discount, so they go first; the
    // discount is undone only if it is then the last line, and the second sweep removes separators
    // that stood before it.
    MemTable &t = m_belge.dxMemSatis;
    SondakiAyiraclariSil();
    if (!t.IsEmpty()) {
        t.Last();
        if (t.FieldByName(QStringLiteral("LINETYPE")).AsInteger() == stPromosyonBelgeIndirimi)
            BelgePromosyonIndiriminiGeriAl();
    }
    SondakiAyiraclariSil();
    // The caller says how many times to remove sub-total promotions: 0 after a cancelled card
    // dialog, 1 after the mixed payment, 2 after the sub-total dialog.
    for (int i = 0; i < araToplamKaldirmaSayisi; ++i)
        AraToplamPromosyonlariniKaldir(m_belge);
}

bool TOdemeButonlari::AyiraclariEkle(Geri &geri)
{
    MemTable &t = m_belge.dxMemSatis;
    // Each separator is noted as soon as it is posted, so if the second is refused the first is
    // already in `geri` and can be undone.
    for (int i = 0; i < 2; ++i) {
        t.Last();
        t.Append();
        Yaz(t, "LINETYPE", int(stAraToplamAyraci));
        if (!t.Post()) {
            t.Cancel();
            return false;
        }
        geri.satirlar.append(t.RecId());
    }
    return true;
}

bool TOdemeButonlari::GosterimSatiriEkle(Geri &geri, const QString &ad, double tutar,
                                         double dovizTutari, const QString &dovizKodu,
                                         int dovizTipi)
{
    MemTable &t = m_belge.dxMemSatis;
    t.Last();
    t.Append();
    // This line only shows the payment. The amounts KalanOdemeTutari adds up are the rows of
    // `dxMemOdeme`, not these.
    Yaz(t, "LINETYPE", int(stOdemeBilgiSatiri));
    Yaz(t, "ITEMNAME", ad);
    Yaz(t, "TOTAL", R2(tutar));
    Yaz(t, "CURRTOTAL", R2(dovizTutari));
    Yaz(t, "SELLCURRCODE", dovizKodu);
    Yaz(t, "SELLCURRTYPE", dovizTipi);
    if (!t.Post()) {
        t.Cancel();
        return false;
    }
    // Noted only after a good post; a refused line was cancelled above and leaves nothing to undo.
    geri.satirlar.append(t.RecId());
    return true;
}

// The journal refused a row: the payment is not taken, memory goes back to what
// the journal holds.
void TOdemeButonlari::GeriAl(Geri &geri)
{
    MemTable &t = m_belge.dxMemSatis;
    // The line appended last goes first. Rows are found by RecId because the cursor has moved
    // since they were posted; one that is no longer there is skipped.
    for (int i = geri.satirlar.size() - 1; i >= 0; --i) {
        if (t.GotoRecId(geri.satirlar.at(i)))
            SatirSil();
    }
    MemTable &o = m_belge.dxMemOdeme;
    // 0 means no payment row was posted, as with cash on a document whose state is not bdKapali.
    if (geri.odemeRecId > 0 && o.GotoRecId(geri.odemeRecId))
        o.Delete();
    MemTable &g = m_belge.dxMemDovizGrid;
    if (geri.gridRecId > 0 && g.GotoRecId(geri.gridRecId)) {
        g.Edit();
        Yaz(g, "ODENEN", geri.gridOdenen);
        Yaz(g, "KALAN", geri.gridKalan);
        g.Post();
    }
    MemTable &tt = m_belge.dxMemTotals;
    if (tt.Active() && !tt.IsEmpty()) {
        // Puts back the earlier paid and change figures, after which the currency equivalents have
        // to be worked out again from them.
        tt.First();
        tt.Edit();
        Yaz(tt, "PAIDTOTAL", geri.odenen);
        Yaz(tt, "PAYBACKTOTAL", geri.paraUstu);
        Yaz(tt, "PAYBACKCURRCODE", geri.paraUstuDoviz);
        tt.Post();
        m_belge.ToplamlariDovizeCevir();
    }
}

namespace {

void OdemeToplamlariniAl(MemTable &t, QVariant &odenen, QVariant &paraUstu, QVariant &doviz)
{
    if (!t.Active() || t.IsEmpty())
        return;
    t.First();
    odenen = t.FieldByName(QStringLiteral("PAIDTOTAL")).Value();
    paraUstu = t.FieldByName(QStringLiteral("PAYBACKTOTAL")).Value();
    doviz = t.FieldByName(QStringLiteral("PAYBACKCURRCODE")).Value();
}

// The fields every payment row made here shares.
void OrtakOdemeAlanlari(MemTable &o, int tip)
{
    // Call it right after Append and before the fields of the particular payment: callers
    // overwrite some of these defaults, as the gift cheque conversion does with SENDERP, 1 here
    // and 2 there.
    const SessionValues &s = Session();
    Yaz(o, "TYPE_", tip);
    Yaz(o, "FINKSREF", s.DEFAULTFINKSREF);
    Yaz(o, "LOGOCLREF", s.DEFAULTCLREF);
    Yaz(o, "REPORTCURRTYPE", RaporDovizTipi());
    Yaz(o, "SENDERP", 1);
    Yaz(o, "RECEIPTNR", QString(""));
    Yaz(o, "CONTROLGUID", YeniGuidMetni());
    Yaz(o, "ECRGUID", GuidOlustur());
}

// Posts a payment row made here and logs its control guid; a refused post is cancelled.
bool OdemeSatiriniKaydet(MemTable &o, const char *etiket, int &odemeRecId)
{
    if (!o.Post()) {
        o.Cancel();
        return false;
    }
    // Set only after a good post, so on a refusal the caller's `odemeRecId` keeps its 0 and there
    // is no payment row to undo.
    odemeRecId = o.RecId();
    WriteDebugLog(QStringLiteral("GuidCheck %1: ").arg(QLatin1String(etiket)) +
                  o.FieldByName(QStringLiteral("CONTROLGUID")).AsString());
    return true;
}

// Recomputes every item line still sold with the document rates plus the given one;
// returns the sum of the document-discount shares of the lines posted.
double BelgeIskontosunuSatirlaraDagit(TSatisBelgesi &b, double oran)
{
    MemTable &t = b.dxMemSatis;
    // The rates are collected once, before the loop. Passing 0 recomputes the lines with the
    // document's own rates alone, which is how a promotion discount is taken out again.
    const TArrExtended belgeOranlari = b.BelgeIskontolariniBul(oran);
    double toplam = 0;
    // Attached controls would otherwise follow the cursor through each row that the loop visits
    // and posts.
    t.DisableControls();
    for (t.First(); !t.Eof(); t.Next()) {
        // Separators, payment lines and discount lines carry no share, nor do item lines whose net
        // quantity is zero or less.
        if (!MalzemeSatiriMi(t.FieldByName(QStringLiteral("LINETYPE")).AsInteger()) ||
            !(t.FieldByName(QStringLiteral("NETAMOUNT")).AsFloat() > 0))
            continue;
        if (!b.SatiriYenidenHesapla(itBelgeYuzdeInd,
                                    b.MalzemeninSatirIskontolariniBul(t.RecId(), 0), &belgeOranlari,
                                    -2))
            continue;
        // `Hesapla` holds the result for this line until the next calculation, so the share is
        // copied out here. It is added only if the line posts, which keeps the sum equal to what
        // the lines really carry.
        const double pay = b.Hesapla.fltBelgeIskTutari;
        if (t.Post())
            toplam += pay;
        else
            t.Cancel();
    }
    t.EnableControls();
    return toplam;
}

} // namespace

bool TOdemeButonlari::OdemeyeBaslanabilir(qint16 satisHakki, qint16 iadeHakki, int odemeTipi)
{
    // Common gate of the cash and card buttons, ended by the first refusal. The two rights are for
    // sale and return documents; `odemeTipi`, 1 from cash and 2 from card, is checked against the
    // price type in use.
    TSatisBelgesi &b = m_belge;
    if (HakReddedildi(b.FBelgeTipi, satisHakki, iadeHakki) ||
        OdemeFiyatTipindeYasakMi(odemeTipi, b.LokalBaglanti()))
        return false;
    // A net of zero or less goes on only for a user who has right 10.
    if (NetToplam() <= 0 && CheckUserRight(10, false, true))
        return false;
    if (b.EvrakOdemeKonumundaMi())
        return false;
    if (b.IslemBostami()) {
        Odaklan();
        return false;
    }
    // Order lines can be paid only through the mixed payment, whose handler does not pass this
    // gate.
    if (SiparisSatiriVarMi()) {
        ShowNoticeMessage(Tr("Belgede sipariş satırları mevcut. Evrakla ödeme yapılmalıdır."));
        return false;
    }
    return true;
}

// In fiscal-printer mode a card payment settles the display currency's grid row.
void TOdemeButonlari::KartOdemesiniGrideYaz(Geri &geri, double tutar, double dovizTutari)
{
    MemTable &g = m_belge.dxMemDovizGrid;
    // Locate also makes the row current for the edit below. If it finds none, `gridRecId` stays 0
    // and GeriAl will leave the grid alone.
    if (!MaliYaziciModu() || !g.Locate(QStringLiteral("CURRTYPE"), GosterimDovizTipi()))
        return;
    // The old values are saved before the edit, so that a display line refused later can still
    // bring the grid row back.
    geri.gridRecId = g.RecId();
    geri.gridOdenen = g.FieldByName(QStringLiteral("ODENEN")).Value();
    geri.gridKalan = g.FieldByName(QStringLiteral("KALAN")).Value();
    g.Edit();
    // The row is kept in its own currency, hence the local amount for a local display and the
    // foreign one otherwise.
    Yaz(g, "ODENEN", GosterimYerelMi() ? tutar : dovizTutari);
    Yaz(g, "KALAN", 0.0);
    g.Post();
}

// ---------------------------------------------------------------------------
// Cash

void TOdemeButonlari::lblPayment_NakitClick()
{
    // The steps run in a fixed order: checks, promotions, payment row, rounding discount, totals,
    // currency grid, display lines. Only a document in state bdKapali gets a payment row; in
    // another state the cash is just shown as a line.
    TSatisBelgesi &b = m_belge;
    const SessionValues &s = Session();
    if (!OdemeyeBaslanabilir(43, 45, 1))
        return;
    if (b.FisLimitiAsildiMi()) {
        ShowNoticeMessage(Tr("Fiş limiti aşılmıştır."));
        return;
    }
    if (RiskLimitiDurdurur())
        return;

    const bool yerel = GosterimYerelMi();
    MemTable &g = b.dxMemDovizGrid;
    // The second search runs only for a foreign display currency. A search may find nothing, so
    // the currency of the current row is compared again before the row is used.
    g.Locate(QStringLiteral("CURRTYPE"), s.YerelParaBirimiTipi);
    if (!yerel)
        g.Locate(QStringLiteral("CURRTYPE"), GosterimDovizTipi());
    const bool gridSatiriVar =
        !g.IsEmpty() &&
        g.FieldByName(QStringLiteral("CURRTYPE")).AsInteger() == GosterimDovizTipi();
    const int gridRecId = gridSatiriVar ? g.RecId() : 0;
    // Without a grid row for the display currency, the code falls back to that of the local
    // currency.
    const QString dovizKodu = gridSatiriVar && !yerel
                                  ? g.FieldByName(QStringLiteral("CURRCODE")).AsString()
                                  : s.YerelParaBirimiKodu;

    // What the sub-total wrote: the promotions below rebuild the totals row.
    Geri geri;
    OdemeToplamlariniAl(b.dxMemTotals, geri.odenen, geri.paraUstu, geri.paraUstuDoviz);

    // The sub-total button has already applied the promotions and set this flag; running them here
    // again would repeat them.
    if (!b.boolAraToplamdaPromosyonUygulandi)
        BelgeyePromosyonUygula(b, 0);

    MemTable &o = b.dxMemOdeme;
    const bool odemeVar = b.FBelgeDurumu == bdKapali;
    double odemeTutari = 0;
    double odemeDovizTutari = 0;
    double paraUstu = 0;
    if (odemeVar) {
        const double paraUstuToplami = geri.paraUstu.toDouble();
        o.Append();
        OrtakOdemeAlanlari(o, otNakit);
        // Ties the payment to the line that is current at this moment, before the separators and
        // the display line are appended.
        Yaz(o, "STFICHEREF", b.dxMemSatis.RecId());
        odemeTutari = ToplamOku(b.dxMemTotals, "Toplamlar_NetTotal");
        odemeDovizTutari = GosterimNetToplami();
        Yaz(o, "TOTAL", odemeTutari);
        Yaz(o, "BNACCREF", 0);
        Yaz(o, "GENEXCTYPE", 1);
        // Local cash is stored with transaction currency 0 and rate 1. Foreign cash carries the
        // display currency and its rate from the document grid, and only then is the report
        // currency's rate looked up.
        Yaz(o, "LINEEXCTYPE", yerel ? 1 : 3);
        Yaz(o, "TRANSCURRTYPE", yerel ? 0 : GosterimDovizTipi());
        Yaz(o, "TRANSCURRRATE", yerel ? 1.0 : GosterimKuru());
        Yaz(o, "REPORTCURRRATE",
            yerel ? 0.0 : DovizTipiKuruGetir(RaporDovizTipi(), b.LokalBaglanti()));
        Yaz(o, "CURRTOTAL", odemeDovizTutari);
        Yaz(o, "CURRCODE", dovizKodu);
        // The change comes from the sub-total step through `geri`. Cash taken without that step
        // normally has none, and the totals row is then not rewritten below.
        if (paraUstuToplami > 0) {
            Yaz(o, "CHANGETOTAL", paraUstuToplami);
            paraUstu = paraUstuToplami;
        }
        // Separators and the display line do not exist yet, so a refused payment row can simply
        // return without GeriAl.
        if (!OdemeSatiriniKaydet(o, "lblpaymentnakit", geri.odemeRecId))
            return;
    }

    YuvarlamaIndirimiUygula();

    MemTable &tt = b.dxMemTotals;
    // Promotions and the rounding discount may have rebuilt the totals row, so the saved figures
    // are written again. With 200 taken for a net of 150, PAIDTOTAL becomes 200 and PAYBACKTOTAL
    // 50.
    if (odemeVar && paraUstu > 0 && tt.Active() && !tt.IsEmpty()) {
        tt.First();
        tt.Edit();
        Yaz(tt, "PAIDTOTAL", geri.odenen.toDouble() > 0 ? geri.odenen.toDouble() : 0.0);
        Yaz(tt, "PAYBACKTOTAL", paraUstu);
        Yaz(tt, "PAYBACKCURRCODE", dovizKodu);
        tt.Post();
        b.ToplamlariDovizeCevir();
    }

    // The row is found again by its RecId, because the steps in between may have moved the grid's
    // cursor. Its old values go into `geri` before the edit.
    if (odemeVar && gridRecId > 0 && g.GotoRecId(gridRecId)) {
        geri.gridRecId = gridRecId;
        geri.gridOdenen = g.FieldByName(QStringLiteral("ODENEN")).Value();
        geri.gridKalan = g.FieldByName(QStringLiteral("KALAN")).Value();
        g.Edit();
        Yaz(g, "ODENEN", yerel ? odemeTutari : odemeDovizTutari);
        Yaz(g, "KALAN", 0.0);
        g.Post();
    }

    // Read again here, since the rounding discount may have changed the net after the payment row
    // was written.
    const double gosterimTutari = R2(GosterimNetToplami());
    if (!AyiraclariEkle(geri) ||
        !GosterimSatiriEkle(geri, OdemeTipiBasligi(otNakit), gosterimTutari, gosterimTutari,
                            dovizKodu, yerel ? 0 : GosterimDovizTipi())) {
        // If either step fails, the whole payment goes: lines already posted, payment row, grid
        // values and paid totals.
        GeriAl(geri);
        return;
    }
    Odaklan();
}

// ---------------------------------------------------------------------------
// Card

void TOdemeButonlari::lblPayment_KrediKartiClick()
{
    TSatisBelgesi &b = m_belge;
    const SessionValues &s = Session();
    if (!OdemeyeBaslanabilir(22, 46, 2))
        return;
    if (b.FBelgeDurumu == bdAcik) {
        ShowNoticeMessage(Tr("Açık hesapta nakit ile ödeme yapılabilir."));
        Odaklan();
        return;
    }
    // The common gate lets a net of zero through for a user with right 10, but a card would have
    // nothing to charge.
    if (NetToplam() <= 0)
        return;
    if (b.FisLimitiAsildiMi()) {
        ShowNoticeMessage(Tr("Fiş limiti aşılmıştır."));
        return;
    }

    BelgeyePromosyonUygula(b, 1);
    // The promotions just applied may have brought the net down to nothing, so it is tested again
    // before a card is asked for.
    if (!(NetToplam() > 0))
        return;
    const double odenecek = GosterimNetToplami();

    // Automatic mode charges the default bank account without opening a dialog.
    if (s.OtomatikKrediKartiModu) {
        KrediKartOdemDatasetEkleOto();
        return;
    }

    // Filled in by whichever of the two dialogs the session setting selects. They count only when
    // the dialog returns true.
    double odenen = odenecek, kur = 0, dovizTutari = 0;
    int dovizTipi = 0, bankaHesabi = 0;
    QString dovizKodu, odemePlani, aciklama;
    const bool tamam =
        s.CreditViewTypeAcik
            ? TformCreditPaymentBtn::KrediKartliOdeme(odenecek, atAnaForm, false, odenen, kur,
                                                      dovizTutari, dovizTipi, bankaHesabi,
                                                      dovizKodu, odemePlani, aciklama)
            : TformCrdtPymFromMainFrm::KrediKartliOdeme(odenecek, odenen, kur, dovizTutari,
                                                        dovizTipi, bankaHesabi, dovizKodu,
                                                        odemePlani, aciklama);
    // A cancelled dialog leaves the sale unpaid, so the separators and promotion discount at the
    // end of the lines are taken back; the 0 leaves the sub-total promotions in place.
    if (tamam)
        KrediKartOdemDatasetEkle(odenen, kur, aciklama, odemePlani, dovizKodu, bankaHesabi,
                                 dovizTipi, dovizTutari);
    else
        IptalEdilenOdemeyiGeriAl(0);
}

bool TOdemeButonlari::KrediKartOdemDatasetEkle(
    double fltOdenen, double fltKur, const QString &strAciklama, const QString &strOdemePlanKodu,
    const QString &strDovizKodu, int iBankaHesapReferansi, int iDovizTipi, double fltDovizTutari)
{
    TSatisBelgesi &b = m_belge;
    const SessionValues &s = Session();
    fltOdenen = Sayi(fltOdenen);
    // A zero, negative or non-finite amount ends here, before a row is appended.
    if (!(fltOdenen > 0))
        return false;
    // Currency 0 and the local type both mean a local payment: the foreign amount then equals the
    // local one and the rate is 1, whatever the dialog returned for them.
    const bool yerel = iDovizTipi == 0 || iDovizTipi == s.YerelParaBirimiTipi;
    Geri geri;
    OdemeToplamlariniAl(b.dxMemTotals, geri.odenen, geri.paraUstu, geri.paraUstuDoviz);

    MemTable &o = b.dxMemOdeme;
    o.Append();
    OrtakOdemeAlanlari(o, otKrediKarti);
    const double tutar = R2(fltOdenen);
    const double dovizTutari = yerel ? tutar : R2(Sayi(fltDovizTutari));
    Yaz(o, "TOTAL", tutar);
    Yaz(o, "BNACCREF", iBankaHesapReferansi);
    Yaz(o, "GENEXCTYPE", s.OdemeGENEXCTYPE);
    Yaz(o, "LINEEXCTYPE", s.OdemeLINEEXCTYPE);
    Yaz(o, "TRANSCURRTYPE", iDovizTipi);
    Yaz(o, "TRANSCURRRATE", yerel ? 1.0 : Sayi(fltKur));
    Yaz(o, "REPORTCURRRATE", 0.0);
    Yaz(o, "CURRTOTAL", dovizTutari);
    Yaz(o, "CURRCODE", strDovizKodu);
    Yaz(o, "EXPLANATION", strAciklama);
    Yaz(o, "LOGOPAYPLANCODE", strOdemePlanKodu);
    for (const char *alan : {"SERIALNO", "BNNAME", "BNACCOUNTNO", "OWING", "BNBRANCHNO"})
        Yaz(o, alan, QString(""));
    Yaz(o, "POINTPAYMENTTYPE", 0);
    if (!OdemeSatiriniKaydet(o, "kredikartodemdatasetekle", geri.odemeRecId))
        return false;

    // Runs only once the payment row is posted, so a refused card payment does not leave a
    // rounding discount behind.
    YuvarlamaIndirimiUygula();
    KartOdemesiniGrideYaz(geri, tutar, dovizTutari);
    if (!AyiraclariEkle(geri) ||
        !GosterimSatiriEkle(geri, OdemeTipiBasligi(otKrediKarti), tutar,
                            iDovizTipi < 1 ? tutar : dovizTutari, strDovizKodu, iDovizTipi)) {
        // The payment row goes as well, through the RecId that OdemeSatiriniKaydet stored in
        // `geri`.
        GeriAl(geri);
        return false;
    }
    return true;
}

bool TOdemeButonlari::KrediKartOdemDatasetEkleOto()
{
    TSatisBelgesi &b = m_belge;
    SessionValues &s = Session();
    Database *baglanti = b.LokalBaglanti();
    // An account without a currency of its own counts as a local one.
    int dovizTipi = BankaKartiDovizTuruGetir(s.DEFAULTBNACCREF, baglanti);
    if (dovizTipi == 0)
        dovizTipi = s.YerelParaBirimiTipi;
    const bool yerel = dovizTipi == s.YerelParaBirimiTipi;
    const QString dovizKodu = ParaBirimiKoduGetir(dovizTipi, baglanti);
    MemTable &g = b.dxMemDovizGrid;
    // A quick return takes the rate from the document's own grid, other documents from a lookup
    // through the local connection.
    const double kur = Sayi(b.FIadeSekli == isHizliIade ? DovizKuruBul(dovizKodu, g)
                                                        : DovizKuruGetir(dovizKodu, baglanti));
    // Without its grid row the account's currency has no amount due either.
    const bool gridSatiriVar = g.Locate(QStringLiteral("CURRTYPE"), dovizTipi);
    // A foreign account needs both a positive rate and a grid row. The test comes before Append,
    // so a refusal leaves no payment row half made.
    if (!yerel && (!(kur > 0) || !gridSatiriVar)) {
        ShowNoticeMessage(Tr("Kur bulunamadı."));
        return false;
    }
    // The amount still due in the account's currency. It becomes CURRTOTAL, while TOTAL takes the
    // local net from the totals row.
    const double kalan = gridSatiriVar ? Oku(g, "KALAN") : 0.0;
    // Left in the session too, where KrediKartOdemDatasetEkle reads both values for its own
    // payment row.
    s.OdemeGENEXCTYPE = 1;
    s.OdemeLINEEXCTYPE = yerel ? 1 : 3;

    Geri geri;
    OdemeToplamlariniAl(b.dxMemTotals, geri.odenen, geri.paraUstu, geri.paraUstuDoviz);
    MemTable &o = b.dxMemOdeme;
    o.Append();
    OrtakOdemeAlanlari(o, otKrediKarti);
    const double tutar = ToplamOku(b.dxMemTotals, "Toplamlar_NetTotal");
    const double dovizTutari = R2(kalan);
    Yaz(o, "TOTAL", tutar);
    Yaz(o, "BNACCREF", s.DEFAULTBNACCREF);
    Yaz(o, "GENEXCTYPE", 1);
    Yaz(o, "LINEEXCTYPE", yerel ? 1 : 3);
    Yaz(o, "TRANSCURRTYPE", yerel ? 0 : dovizTipi);
    Yaz(o, "TRANSCURRRATE", yerel ? 1.0 : kur);
    Yaz(o, "REPORTCURRRATE", 0.0);
    Yaz(o, "CURRTOTAL", dovizTutari);
    Yaz(o, "CURRCODE", dovizKodu);
    if (geri.paraUstu.toDouble() > 0)
        Yaz(o, "CHANGETOTAL", geri.paraUstu.toDouble());
    for (const char *alan : {"SERIALNO", "BNNAME", "BNACCOUNTNO", "OWING"})
        Yaz(o, alan, QString(""));
    // A missing hook counts as no card number.
    const int kartNumarasi = m_ekran.VarsayilanKartNumarasi ? m_ekran.VarsayilanKartNumarasi() : 0;
    // No number is no text: a "0" would read as a branch number to the device.
    Yaz(o, "BNBRANCHNO", kartNumarasi > 0 ? QString::number(kartNumarasi) : QString(""));
    if (!OdemeSatiriniKaydet(o, "kredikartodemdatasetekleoto", geri.odemeRecId))
        return false;

    YuvarlamaIndirimiUygula();
    // GeriAl can undo this grid change only because the same `geri` is passed along; the display
    // lines that may still be refused come after it.
    KartOdemesiniGrideYaz(geri, tutar, dovizTutari);
    if (!AyiraclariEkle(geri) ||
        !GosterimSatiriEkle(geri, OdemeTipiBasligi(otKrediKarti), tutar,
                            yerel ? tutar : dovizTutari, dovizKodu, yerel ? 0 : dovizTipi)) {
        GeriAl(geri);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Sub-total

void TOdemeButonlari::lblPayment_AraToplamClick()
{
    TSatisBelgesi &b = m_belge;
    const SessionValues &s = Session();
    // The destructor gives the focus back to the entry field on every way out, including the early
    // returns and a cancelled dialog.
    struct SonundaOdaklan
    {
        TOdemeButonlari *self;
        ~SonundaOdaklan() { self->Odaklan(); }
    } sonunda{this};

    if (b.IslemBostami())
        return;
    if (b.FisLimitiAsildiMi()) {
        ShowNoticeMessage(Tr("Fiş limiti aşılmıştır."));
        return;
    }
    if (OdemeFiyatTipindeYasakMi(1, b.LokalBaglanti()))
        return;

    if (m_ekran.DisplayeVeriGonder) {
        const QString metin =
            s.LANGUAGEID == 3 || s.LANGUAGEID == 4 ? QStringLiteral("Sub Total") : Tr("Ara Toplam");
        m_ekran.DisplayeVeriGonder(1, metin, QString(), NetToplam(), NetToplam());
    }
    // Applied before the dialog opens, so that it offers the net after promotions. The flag keeps
    // the cash handler from applying them a second time.
    BelgeyePromosyonUygula(b, 0);
    b.boolAraToplamdaPromosyonUygulandi = true;

    double odenen = 0, paraUstu = 0;
    if (!TformPayment::AraToplamGiris(GosterimNetToplami(), odenen, paraUstu)) {
        // Cancel removes the promotions, so the flag must fall as well; otherwise the next cash
        // payment would skip them.
        IptalEdilenOdemeyiGeriAl(2);
        b.boolAraToplamdaPromosyonUygulandi = false;
        return;
    }
    odenen = Sayi(odenen);
    paraUstu = Sayi(paraUstu);
    // The dialog works in the display currency and the totals row in the local one: 10 taken at a
    // rate of 30 is stored as 300.
    if (!GosterimYerelMi()) {
        odenen = R6(odenen * GosterimKuru());
        paraUstu = R6(paraUstu * GosterimKuru());
    }
    MemTable &tt = b.dxMemTotals;
    if (tt.Active() && !tt.IsEmpty()) {
        tt.First();
        tt.Edit();
        Yaz(tt, "PAIDTOTAL", odenen);
        Yaz(tt, "PAYBACKTOTAL", paraUstu);
        tt.Post();
        // The totals row was edited directly, so its currency equivalents are refreshed before the
        // cash handler reads from it.
        b.ToplamlariDovizeCevir();
    }
    lblPayment_NakitClick();
    if (m_ekran.KaydetTikla)
        m_ekran.KaydetTikla();
}

// ---------------------------------------------------------------------------
// Mixed payment

void TOdemeButonlari::lblPayment_EvraklaOdemeClick()
{
    TSatisBelgesi &b = m_belge;
    // On each way out the currency grid returns to its first row and the entry field gets the
    // focus.
    struct Sonunda
    {
        TOdemeButonlari *self;
        ~Sonunda()
        {
            self->m_belge.dxMemDovizGrid.First();
            self->Odaklan();
        }
    } sonunda{this};

    if (HakReddedildi(b.FBelgeTipi, 18, 44))
        return;
    if (b.IslemBostami())
        return;
    const bool gonderilenVar = b.OdemeCihazaGonderildiMi();
    // A document already in the mixed payment position may enter again in one case only: in fiscal
    // printer mode, when payments have gone to the device and not just in part.
    if (b.EvrakOdemeKonumundaMi() &&
        !(MaliYaziciModu() && gonderilenVar && !b.OdemeCihazaKismenGonderildiMi()))
        return;
    if (b.FBelgeDurumu == bdAcik) {
        ShowNoticeMessage(Tr("Açık hesapta nakit ile ödeme yapılabilir."));
        return;
    }
    if (b.FisLimitiAsildiMi()) {
        ShowNoticeMessage(Tr("Fiş limiti aşılmıştır."));
        return;
    }
    // Once a payment has gone to the device the promotions stay as they are, because applying them
    // again could change the net under a payment already sent.
    if (!gonderilenVar)
        BelgeyePromosyonUygula(b, -1);

    // Collects the rows taken by the dialog. They have the structure of the payment table but join
    // the document only in ParcaliOdemeleriKaydet.
    MemTable sonuc;
    sonuc.setObjectName(QStringLiteral("dxMemOdenenOdemeler"));
    sonuc.CopyStructureFrom(b.dxMemOdeme);
    sonuc.Open();
    double odenen = 0, paraUstu = 0;
    bool taksit = b.boolTaksitHareketiVarMi;
    // The screen writes what it took into the currency grid and the points spend;
    // a step that does not reach the journal takes that back with it.
    MemTable &g = b.dxMemDovizGrid;
    MemTable &h = b.dxMemPuanHarca;
    const MemTable::Snapshot grid = g.Active() ? g.TakeSnapshot() : MemTable::Snapshot();
    const MemTable::Snapshot harcama = h.Active() ? h.TakeSnapshot() : MemTable::Snapshot();
    if (!TformPartialPaying::EvraklaOdeme(NetToplam(), ToplamOku(b.dxMemTotals, "ORDERTOTAL"),
                                          ToplamOku(b.dxMemTotals, "SALESTOTAL"), odenen, paraUstu,
                                          b.dxMemOdeme, b.dxMemPuanHarca, b.dxMemDovizGrid, taksit,
                                          sonuc)) {
        IptalEdilenOdemeyiGeriAl(1);
        return;
    }
    // A confirmed dialog without payment rows books nothing.
    if (sonuc.IsEmpty())
        return;
    // Both tables were changed by the dialog, before the step began, so its own undo is completed
    // here by going back to the snapshots.
    if (!ParcaliOdemeleriKaydet(sonuc, odenen, paraUstu, taksit, gonderilenVar)) {
        if (g.Active())
            g.RestoreSnapshot(grid);
        if (h.Active())
            h.RestoreSnapshot(harcama);
    }
}

bool TOdemeButonlari::ParcaliOdemeleriKaydet(MemTable &sonuc, double odenen, double paraUstu,
                                             bool taksit, bool gonderilenVar)
{
    TSatisBelgesi &b = m_belge;
    const SessionValues &s = Session();
    // Every row of the step reaches the journal in one transaction, or none does
    // and memory is as it was before the step.
    TBelgeDegisikligi adim(b, TBelgeDegisikligi::Kapsam::Odemeler);
    if (!adim.Basladi())
        return false;

    b.boolTaksitHareketiVarMi = taksit;
    MemTable &tt = b.dxMemTotals;
    // Opens and posts the row on each call, so that no edit is left open while the discount
    // routines work on the same totals table.
    auto toplamYaz = [&tt](const char *alan, const QVariant &value) {
        if (!tt.Active() || tt.IsEmpty())
            return;
        tt.First();
        tt.Edit();
        Yaz(tt, alan, value);
        tt.Post();
    };
    toplamYaz("PAIDTOTAL", GosterimYerelMi() ? Sayi(odenen) : R6(Sayi(odenen) * GosterimKuru()));
    toplamYaz("PAYBACKTOTAL", Sayi(paraUstu));

    YuvarlamaIndirimiUygula();
    // Gift cheques lower the document as discounts, each with its own rate, before the separators
    // and payment lines are added. The same rows are booked as payments in the second pass below.
    for (sonuc.First(); !sonuc.Eof(); sonuc.Next()) {
        if (sonuc.FieldByName(QStringLiteral("TYPE_")).AsInteger() == otHediyeCeki)
            BelgeyeIndirimUygula(b, Oku(sonuc, "PuanIndOrani"), s.GIFTCHQDISCCODE,
                                 itHediyeCekiYuzdeInd, QString(), 0, 1);
    }

    Geri geri;
    // The RecIds collected in `geri` are not needed for an undo here, since `adim` takes the step
    // back whole. With payments already sent, no further separators are added.
    if (!gonderilenVar && !AyiraclariEkle(geri)) {
        adim.GeriAl();
        return false;
    }
    // TOTAL and ECRGUID are not in the list: the amount is worked out for each row below and the
    // guid is new. CONTROLGUID is copied, so the payment keeps the one it got in the dialog.
    static const char *const kKopyalananlar[] = {
        "TYPE_", "RECEIPTNR", "BNACCREF", "LOGOCLREF", "FINKSREF", "DUEDATE", "SERIALNO", "BNNAME",
        "CHANGETOTAL", "EXPLANATION", "LOGOPAYPLANCODE", "POINTPAYMENTTYPE", "BNBRANCHNO",
        "BNACCOUNTNO", "OWING", "GENEXCTYPE", "LINEEXCTYPE", "TRANSCURRTYPE", "TRANSCURRRATE",
        "REPORTCURRTYPE", "REPORTCURRRATE", "CURRTOTAL", "CURRCODE", "LOGOPAYPLANREF", "SENDERP",
        "CONTROLGUID",
        // What the bank terminal gave a card payment.
        "POSAUTHCODE", "POSCARDTYPE", "POSTERMINALID", "POSINSTCNT", "SLIPDTL", "KEYNO"};
    MemTable &o = b.dxMemOdeme;
    MemTable &t = b.dxMemSatis;
    const int sonSatir = sonuc.RecordCount();
    int sira = 0;
    for (sonuc.First(); !sonuc.Eof(); sonuc.Next()) {
        // Counted before the skip below, so that `sonSatir` means the last row of the whole
        // result: of three rows with the second already sent, the third still matches.
        ++sira;
        if (sonuc.FieldByName(QStringLiteral("OKCCihazinaGonderildi")).AsBoolean())
            continue;
        const int tip = sonuc.FieldByName(QStringLiteral("TYPE_")).AsInteger();
        const int dovizTipi = sonuc.FieldByName(QStringLiteral("TRANSCURRTYPE")).AsInteger();
        const double kur = Oku(sonuc, "TRANSCURRRATE");
        double tutar = Oku(sonuc, "TOTAL");
        // A foreign payment is converted at its own rate, but in last place it takes KALANTLTUTAR
        // instead, so that rounding in the conversions does not show up as a difference at the
        // end.
        if (dovizTipi >= 1)
            tutar = sira == sonSatir ? Oku(sonuc, "KALANTLTUTAR")
                                     : R2(DovizTutariniCevir(kur, Oku(sonuc, "CURRTOTAL")));
        o.Append();
        for (const char *alan : kKopyalananlar)
            Yaz(o, alan, sonuc.FieldByName(QLatin1String(alan)).Value());
        Yaz(o, "TOTAL", tutar);
        Yaz(o, "FROMPARTIALPAYMENT", 1);
        Yaz(o, "STFICHEREF", t.RecId());
        Yaz(o, "ECRGUID", GuidOlustur());
        if (!o.Post()) {
            o.Cancel();
            adim.GeriAl();
            return false;
        }
        // The row's figures are in its own currency: change of 5 at a rate of 30 writes 150 to
        // PAYBACKTOTAL, and a rate of 0 counts as 1. If several rows give change, the last one
        // stands.
        const double paraUstuSatiri = Oku(sonuc, "CHANGETOTAL");
        if (paraUstuSatiri > 0) {
            const double oran = kur == 0 ? 1.0 : kur;
            toplamYaz("PAIDTOTAL", Oku(sonuc, "PAIDTOTAL") * oran);
            toplamYaz("PAYBACKTOTAL", paraUstuSatiri * oran);
            toplamYaz("PAYBACKCURRCODE", sonuc.FieldByName(QStringLiteral("CURRCODE")).AsString());
        }
        const double dovizTutari = dovizTipi < 1 ? tutar : Oku(sonuc, "CURRTOTAL");
        t.Last();
        t.Append();
        Yaz(t, "LINETYPE", int(stOdemeBilgiSatiri));
        Yaz(t, "ITEMNAME", OdemeTipiBasligi(tip));
        // An instalment line shows its due date in the BARCODE field.
        if (tip == otTaksit)
            Yaz(t, "BARCODE",
                FormatSettings::DateToStr(
                    sonuc.FieldByName(QStringLiteral("DUEDATE")).AsDateTime().date()));
        Yaz(t, "TOTAL", R2(tutar));
        Yaz(t, "CURRTOTAL", R2(dovizTutari));
        Yaz(t, "SELLCURRCODE", sonuc.FieldByName(QStringLiteral("CURRCODE")).AsString());
        Yaz(t, "SELLCURRTYPE", dovizTipi);
        Yaz(t, "ACTIVATIONREF", 0);
        Yaz(t, "ECRGUID", GuidOlustur());
        Yaz(t, "SALEITEMID", 0);
        // The journal refused the row (it has said why): the step goes whole.
        if (!t.Post()) {
            // The refused row is still open for editing, so it is cancelled first; `adim` then
            // also takes back the payments posted earlier in this loop.
            t.Cancel();
            adim.GeriAl();
            return false;
        }
        // With the PointPaymentTypeAcik setting off, points spent also work as a discount shared
        // out over the item lines.
        if (tip == otPuan && !s.PointPaymentTypeAcik)
            PuanIndiriminiSatirlaraDagit(Oku(sonuc, "PuanIndOrani"));
    }
    b.ToplamlariDovizeCevir();
    // A false result reaches the button handler, which then restores the currency grid and the
    // points table.
    return adim.Tamamla();
}

// ---------------------------------------------------------------------------
// Discount helpers of the payments

void TOdemeButonlari::PuanIndiriminiSatirlaraDagit(double oran)
{
    TSatisBelgesi &b = m_belge;
    oran = Sayi(oran);
    const double toplam = BelgeIskontosunuSatirlaraDagit(b, oran);
    b.fltPuanIskOrani = oran;
    // Stored as a negative amount: shares that add up to 12 give -12. Both fields are set before
    // the grand total is calculated, so that it can take them into account.
    b.fltPuanIskTutari = -toplam;
    b.GenelToplamHesapla();
}

void TOdemeButonlari::BelgePromosyonIndiriminiGeriAl()
{
    TSatisBelgesi &b = m_belge;
    MemTable &t = b.dxMemSatis;
    b.boolBelgedeIndirimVar = false;
    if (t.IsEmpty())
        return;
    // The last line is deleted without a look at its type, so the caller must first have made sure
    // that it is the promotion discount, as IptalEdilenOdemeyiGeriAl does.
    t.Last();
    SatirSil();
    if (!t.IsEmpty() && t.FieldByName(QStringLiteral("LINETYPE")).AsInteger() == stAraToplamAyraci)
        SatirSil();

    // An extra rate of 0 recomputes the item lines without the promotion's share. The grand total
    // follows, because it depends on the new line values.
    BelgeIskontosunuSatirlaraDagit(b, 0);
    b.GenelToplamHesapla();
}

// ---------------------------------------------------------------------------
// For the save

void TOdemeButonlari::HediyeCekiIndirimleriniOdemeyeCevir()
{
    TSatisBelgesi &b = m_belge;
    const SessionValues &s = Session();
    // The loop appends display lines to `dxMemSatis`, so it walks over a copy whose rows and count
    // do not change under it.
    MemTable kopya;
    kopya.CopyFrom(b.dxMemSatis);
    // The copy numbers its rows anew; the payments refer to the lines' own RecIds.
    QList<int> recIdler;
    // Entry i belongs to row i of the copy, which holds because the list is filled before the
    // first line is appended.
    for (int row = 0; row < b.dxMemSatis.RecordCount(); ++row)
        recIdler.append(b.dxMemSatis.RecIdAt(row));
    const int fTip = kopya.FieldIndex(QStringLiteral("LINETYPE"));
    const int fTutar = kopya.FieldIndex(QStringLiteral("TOTAL"));
    const int fCek = kopya.FieldIndex(QStringLiteral("strChequeNo"));
    MemTable &o = b.dxMemOdeme;
    MemTable &t = b.dxMemSatis;
    for (int row = 0; row < kopya.RecordCount(); ++row) {
        if (kopya.ValueAt(row, fTip).toInt() != stHediyeCekiIndirimi)
            continue;
        // A discount line is negative in memory; the payment it becomes is not.
        const double tutar = SatirTutariniKayitIcinCevir(
            stHediyeCekiIndirimi, Sayi(kopya.ValueAt(row, fTutar).toDouble()));
        o.Append();
        OrtakOdemeAlanlari(o, otHediyeCeki);
        Yaz(o, "STFICHEREF", recIdler.value(row));
        Yaz(o, "TOTAL", tutar);
        Yaz(o, "SERIALNO", kopya.ValueAt(row, fCek).toString());
        Yaz(o, "BNACCREF", s.DEFAULTBNACCREF);
        Yaz(o, "TRANSCURRTYPE", 0);
        Yaz(o, "GENEXCTYPE", 1);
        Yaz(o, "LINEEXCTYPE", 1);
        Yaz(o, "TRANSCURRRATE", 1.0);
        Yaz(o, "REPORTCURRRATE", 0.0);
        Yaz(o, "CURRTOTAL", tutar);
        Yaz(o, "CURRCODE", s.YerelParaBirimiKodu);
        Yaz(o, "LOGOPAYPLANREF", 0);
        Yaz(o, "SENDERP", 2);
        Yaz(o, "CHANGETOTAL", 0.0);
        Yaz(o, "POINTPAYMENTTYPE", 0);
        for (const char *alan :
             {"BNNAME", "BNBRANCHNO", "BNACCOUNTNO", "OWING", "EXPLANATION", "LOGOPAYPLANCODE"})
            Yaz(o, alan, QString(""));
        if (!o.Post()) {
            // A refused cheque is skipped, and the remaining ones are still converted.
            o.Cancel();
            continue;
        }
        t.Last();
        t.Append();
        Yaz(t, "LINETYPE", int(stOdemeBilgiSatiri));
        Yaz(t, "ITEMNAME", OdemeTipiBasligi(otHediyeCeki));
        Yaz(t, "TOTAL", tutar);
        Yaz(t, "ACTIVATIONREF", 0);
        Yaz(t, "ECRGUID", GuidOlustur());
        Yaz(t, "SALEITEMID", 0);
        if (!t.Post()) {
            t.Cancel();
            // The payment table still stands on the row just posted. Without its display line that
            // payment is dropped too, so the two exist together or not at all.
            o.Delete();
        }
    }
}

double TOdemeButonlari::KalanOdemeTutari() const
{
    const MemTable &o = m_belge.dxMemOdeme;
    const int fTutar = o.FieldIndex(QStringLiteral("TOTAL"));
    double odenen = 0;
    // Adds up all payment rows by index, without moving the cursor; a non-finite amount counts as
    // 0.
    for (int row = 0; row < o.RecordCount(); ++row)
        odenen += Sayi(o.ValueAt(row, fTutar).toDouble());
    // With a local display currency, a net of 100 and rows of 60 and 30 leave 10. The result is
    // negative when more was taken than is due.
    return GosterimNetToplami() - odenen;
}
