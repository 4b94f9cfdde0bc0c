/*
 * Handles the keypad, operation buttons and shortcut keys of a sales screen, working on one sale
 * document through a set of replaceable screen hooks. The usual path is a chain of refusal checks,
 * then a dialog or hook, then a change to the document's in-memory line, payment and total tables,
 * and last the focus back to the entry field. The current row of those tables is shared state, so
 * code that looks at another line notes the record id first and returns to it. Cancelling the last
 * item and deleting payments also change the temporary records in the local database, and there
 * the order of the steps matters.
 */
#include "OperationButtons.h"

#include <cmath>

#include <QEventLoop>
#include <QSet>
#include <QTimer>

#include "CardLookups.h"
#include "UnitDocTypes.h"
#include "UnitRefundSpecialCodeList.h"
#include "CurrencyGrid.h"
#include "DocumentDiscounts.h"
#include "DocumentPromotions.h"
#include "ECRUtility.h"
#include "EntryParsing.h"
#include "GiftChequeStates.h"
#include "LineAdd.h"
#include "LinePromotions.h"
#include "MessageHelpers.h"
#include "OperatingChecks.h"
#include "OperationDialogs.h"
#include "ReceiptJournal.h"
#include "RoutinesCrypto.h"
#include "RoutinesNumbers.h"
#include "SalesDocument.h"
#include "Session.h"
#include "UnitDiscount.h"
#include "UnitQuickReturn.h"
#include "SerialStock.h"
#include "UnitSalesMenu.h"
#include "UnitSerialNoEntrance.h"
#include "UnitSurcharge.h"
#include "UnitWaitPanel.h"
#include "UserRights.h"
#include "app/FormatSettings.h"
#include "app/Text.h"
#include "db/Database.h"
#include "db/Query.h"

namespace {

// Line amounts and totals pass through here before they are stored; unit prices and quantity
// comparisons use the finer R6.
double R2(double value)
{
    return RoundAmount(-2, value);
}

double R6(double value)
{
    return RoundAmount(-6, value);
}

// A value that is not finite is read as 0, so a NaN or infinity in one field cannot spread into
// sums, ratios or comparisons.
double Oku(MemTable &t, const char *alan)
{
    const double v = t.FieldByName(QLatin1String(alan)).AsFloat();
    return std::isfinite(v) ? v : 0.0;
}

int Tam(MemTable &t, const char *alan)
{
    return t.FieldByName(QLatin1String(alan)).AsInteger();
}

// Writes to the current row only. The callers open it with Edit or Append first and close it with
// Post, or with Cancel when Post fails.
void Yaz(MemTable &t, const char *alan, const QVariant &value)
{
    t.FieldByName(QLatin1String(alan)).SetValue(value);
}

// Reads the row the cursor stands on, so the table must be positioned before the call.
int SatirTipi(MemTable &t)
{
    return Tam(t, "LINETYPE");
}

} // namespace

// Binds the dialog hooks to the real dialogs. The hooks not listed here stay as the screen sets
// them and may be empty, which is why the handlers test a hook before calling it.
TIslemButonlariEkrani::TIslemButonlariEkrani()
    : FiyatGor(&TformPriceCheck::FiyatGor)
    , MalzemeListesi(&TformItemList::MalzemeGetir)
    , MalzemeDetayi(&TformItemDetails::MalzemeninDetayBilgileri)
    , SaticiGetir(&TformSellerList::SaticiGetir)
    , IadeOzelkodGetir(&TformRefundSpecodeList::IadeOzelkodGetir)
    , MobilSiparisGirisi(&TformOrderFromMobile::MobilSiparisGirisi)
    , BelgeTipiSec(&TformDocTypes::BelgeTipiSec)
    , SatisMenusu(&TformSalesMenu::SatisMenusu)
    , HizliIadeFisi(&TformQuickReturn::HizliIadeFisi)
    , UrunDegisim(&TformItemChange::UrunDegisim)
    , DigerFiyatlariUygula(&TformOtherPrices::fnDigerFiyatlariUygula)
{
}

TIslemButonlari::TIslemButonlari(TSatisBelgesi &belge, TIslemButonlariEkrani ekran)
    : m_belge(belge)
    , m_ekran(std::move(ekran))
{
}

// ---------------------------------------------------------------------------
// Helpers

void TIslemButonlari::Odaklan()
{
    if (m_ekran.GirisAlaninaOdaklan)
        m_ekran.GirisAlaninaOdaklan();
}

void TIslemButonlari::Temizle()
{
    if (m_ekran.GirisAlaniniTemizle)
        m_ekran.GirisAlaniniTemizle();
}

// The quantity belongs to the next entry. It goes back to 1 together with the pending calculation
// and the label, so a multiplier typed earlier does not reach a later item and the screen shows
// what will be used.
void TIslemButonlari::MiktariSifirla()
{
    m_belge.GirilenMiktar = 1;
    m_belge.Hesapla.Clear();
    if (m_ekran.MiktarEtiketiniYaz)
        m_ekran.MiktarEtiketiniYaz(QStringLiteral("1x"));
}

bool TIslemButonlari::BelgeAltiIslemVarMi()
{
    // Works on a copy of the payment hooks, so filling the gaps below leaves the screen's own set
    // unchanged. A hook the payment side already has is kept; only an empty one is taken from this
    // screen.
    TOdemeButonlariEkrani odeme = m_ekran.Odeme;
    if (!odeme.GirisAlaniniTemizle)
        odeme.GirisAlaniniTemizle = m_ekran.GirisAlaniniTemizle;
    if (!odeme.GirisAlaninaOdaklan)
        odeme.GirisAlaninaOdaklan = m_ekran.GirisAlaninaOdaklan;
    return TOdemeButonlari(m_belge, odeme).BelgeAltiIslemVarMi();
}

// True means refuse: the handlers return at once when they get it.
bool TIslemButonlari::HakYok(qint16 hak) const
{
    return CheckUserRight(hak, false, true);
}

// The checks most operations share, in their fixed order.
bool TIslemButonlari::OrtakKontroller(bool cariZorunlu, bool eFatura, bool eftPos, bool hizliIade)
{
    // Without the hook the customer check runs with an empty card number.
    const QString kartNo = m_ekran.MusteriKartNo ? m_ekran.MusteriKartNo() : QString();
    // True means the operation must stop. Each flag switches one check on, and the first check
    // that refuses ends the chain, so the later ones are not run.
    if (cariZorunlu && m_belge.fnCariKartiGirisiZorunluMu(kartNo))
        return true;
    if (eFatura && fnEFaturaMusteriBelgeTipiKontrolu(m_belge))
        return true;
    if (eftPos && EftPosaGonderilmisBelgeMi())
        return true;
    // Callers that pass false here either do without the quick return check or, like the mobile
    // order button, run it themselves at a later point.
    return hizliIade && fnHizliIadeKontrolu(m_belge);
}

void TIslemButonlari::SatirSil()
{
    // The temporary record goes first because its id is read from the row that Delete removes. The
    // screen's hook takes precedence over the direct deletion.
    MemTable &t = m_belge.dxMemSatis;
    if (m_ekran.Odeme.GeciciSatiriSil)
        m_ekran.Odeme.GeciciSatiriSil(t.RecId());
    else
        GeciciSatiriSil(t.RecId(), m_belge.LokalBaglanti());
    // After this the cursor is on another row, so a loop that deletes must not also step forward.
    t.Delete();
}

void TIslemButonlari::SondakiAyiraclariSil()
{
    MemTable &t = m_belge.dxMemSatis;
    // Removes at most two subtotal separators from the end and stops at the first other line. An
    // item followed by two separators leaves the item; with three separators, one would remain.
    for (int i = 0; i < 2 && !t.IsEmpty(); ++i) {
        t.Last();
        if (SatirTipi(t) != stAraToplamAyraci)
            break;
        SatirSil();
    }
}

// ---------------------------------------------------------------------------
// Keypad

void TIslemButonlari::lblCalcClick(const QString &baslik)
{
    if (!m_ekran.GirisAlaninaYaz || baslik.isEmpty())
        return;
    // "00" and "000" type all their characters, the other keys their first one.
    const bool sifirlar = baslik == QLatin1String("00") || baslik == QLatin1String("000");
    m_ekran.GirisAlaninaYaz(sifirlar ? baslik : baslik.left(1));
}

void TIslemButonlari::lblBack_4Click()
{
    if (m_ekran.GeriSil)
        m_ekran.GeriSil();
}

void TIslemButonlari::lblEnter_1Click()
{
    if (m_ekran.EnterBas)
        m_ekran.EnterBas();
}

// Turns the entry text into the quantity for the next item. The sign is dropped, so "-3" gives 3;
// empty, unreadable, zero or non-finite input gives 1. The largest quantity accepted is 99999;
// above it a notice is shown and 1 is used. The entry field is then cleared for the item itself.
void TIslemButonlari::lblCalc_3Click()
{
    const QString metin = m_ekran.GirisMetni ? m_ekran.GirisMetni().trimmed() : QString();
    double miktar = std::fabs(FormatSettings::StrToFloatDef(metin, 1));
    if (!std::isfinite(miktar) || miktar == 0)
        miktar = 1;
    if (miktar > 99999) {
        ShowNoticeMessage(Tr("Adet 100.000 den küçük olmalıdır."));
        miktar = 1;
    }
    m_belge.GirilenMiktar = miktar;
    if (m_ekran.MiktarEtiketiniYaz)
        m_ekran.MiktarEtiketiniYaz(FormatSettings::FloatToStr(miktar) + QStringLiteral("x"));
    Temizle();
    Odaklan();
}

// Tells whether the lines forbid a switch to another price type. Rows are read by index, so the
// cursor does not move. The discount pass covers the whole receipt before the cancel pass starts,
// so when both apply the discount message is the one shown.
bool TIslemButonlari::DigerFiyatlarReddedilir()
{
    static const QSet<int> kIndirimTipleri{
        stSatirIndirimi, stBelgeIndirimi,      stPromosyonBelgeIndirimi, stYuvarlamaIndirimi,
        stPuanIndirimi,  stHediyeCekiIndirimi, stPromosyonSatirIndirimi};
    const MemTable &t = m_belge.dxMemSatis;
    const int fTip = t.FieldIndex(QStringLiteral("LINETYPE"));
    const int fDisc = t.FieldIndex(QStringLiteral("DISCTYPE"));
    const int fAmount = t.FieldIndex(QStringLiteral("AMOUNT"));
    const int fNet = t.FieldIndex(QStringLiteral("NETAMOUNT"));
    for (int row = 0; row < t.RecordCount(); ++row) {
        // A DISCTYPE of 1 or more counts as a discount even when the row's own type is not in the
        // set.
        if (kIndirimTipleri.contains(t.ValueAt(row, fTip).toInt()) ||
            t.ValueAt(row, fDisc).toInt() >= 1) {
            ShowNoticeMessage(Tr("Evrakta indirim satırları varken fiyat değiştirilemez."));
            return true;
        }
    }
    for (int row = 0; row < t.RecordCount(); ++row) {
        const int tip = t.ValueAt(row, fTip).toInt();
        const double amount = t.ValueAt(row, fAmount).toDouble();
        const double net = t.ValueAt(row, fNet).toDouble();
        // Looks for partly cancelled lines: AMOUNT 3 with NETAMOUNT 2 refuses, while 3 with 3
        // passes. A line whose NETAMOUNT is 0 does not refuse here. Both sides are rounded so that
        // floating-point noise is not taken for a cancelled part.
        if ((tip == stSatis || tip == stSiparis) && amount > 1 && net > 0 &&
            R6(net) != R6(amount)) {
            ShowNoticeMessage(Tr("Evrakta iptal satırları varken fiyat değiştirilemez."));
            return true;
        }
    }
    return false;
}

// Lets the dialog reprice the receipt, then carries the prices back line by line. The dialog gets
// pointers to the live tables but answers in a table of its own, whose rows are matched to the
// sale by line type and GUID.
void TIslemButonlari::lblCalc_DigerFiyatlarClick()
{
    TSatisBelgesi &b = m_belge;
    MemTable &t = b.dxMemSatis;
    if (t.IsEmpty() || b.EvrakOdemeKonumundaMi() || BelgeAltiIslemVarMi() ||
        EftPosaGonderilmisBelgeMi() || fnHizliIadeKontrolu(b))
        return;
    if (DigerFiyatlarReddedilir())
        return;
    TDigerFiyatlarGirdisi girdi;
    girdi.iBelgeTipi = b.FBelgeTipi;
    girdi.strMusteriKartNo = m_ekran.MusteriKartNo ? m_ekran.MusteriKartNo() : QString();
    girdi.SatisDurumu = b.SatisDurumu;
    girdi.dxMemSatis = &t;
    girdi.dxMemTotals = &b.dxMemTotals;
    girdi.dxMemDovizGrid = &b.dxMemDovizGrid;
    TDigerFiyatlarSonucu cikti;
    // Until the dialog accepts, nothing in the document has changed; the price type, its label and
    // the payment restrictions follow only after this point.
    if (!m_ekran.DigerFiyatlariUygula || !m_ekran.DigerFiyatlariUygula(girdi, cikti))
        return;
    MemTable &sonuc = cikti.dxMemSatis;
    const int fiyatTipi = cikti.iFiyatTipi;
    b.iFiyatTipi = fiyatTipi;
    // The label falls back to the normal sale text when the price type is 0 or below, or when its
    // name comes back blank.
    QString ad = Tr("Normal Satış");
    if (fiyatTipi > 0) {
        const QString tipAdi = FiyatTipiAdiGetir(fiyatTipi, b.LokalBaglanti());
        if (!tipAdi.trimmed().isEmpty())
            ad = tipAdi;
    }
    if (m_ekran.FiyatTipiEtiketiniYaz)
        m_ekran.FiyatTipiEtiketiniYaz(ad);
    FiyatTipiOdemeKisitlariniYukle(fiyatTipi, b.LokalBaglanti());
    // The matching below moves the cursor through the sale lines; this id brings it back to the
    // line the user had selected.
    const int simdiki = t.RecId();
    for (sonuc.First(); !sonuc.Eof(); sonuc.Next()) {
        const int tip = Tam(sonuc, "LINETYPE");
        const QUuid guid = sonuc.FieldByName(QStringLiteral("GUID")).AsGuid();
        // The search restarts at the first line for every result row and ends at the first match,
        // whether or not that line is updated.
        for (t.First(); !t.Eof(); t.Next()) {
            if (SatirTipi(t) != tip || t.FieldByName(QStringLiteral("GUID")).AsGuid() != guid)
                continue;
            // Only item lines with quantity left are repriced; fully cancelled lines keep their
            // old price.
            if (MalzemeSatiriMi(tip) && Oku(t, "NETAMOUNT") > 0) {
                const double kdv = Oku(t, "RATE");
                t.Edit();
                // The returned price is converted with the document type and the VAT rate of the
                // sale line, not a rate from the result row, so the stored price follows the
                // convention this document uses.
                Yaz(t, "PRICE", KdvHaricBirimFiyat(b.FBelgeTipi, kdv, Oku(sonuc, "PRICE")));
                Yaz(t, "CURRSELLPRICE",
                    KdvHaricDovizliBirimFiyat(b.FBelgeTipi, kdv, Oku(sonuc, "CURRSELLPRICE")));
                Yaz(t, "SELLCURRCODE", sonuc.FieldByName(QStringLiteral("SELLCURRCODE")).Value());
                Yaz(t, "SELLCURRRATE", sonuc.FieldByName(QStringLiteral("SELLCURRRATE")).Value());
                Yaz(t, "SELLCURRTYPE", sonuc.FieldByName(QStringLiteral("SELLCURRTYPE")).Value());
                // A refused Post is cancelled so the table does not stay in edit mode; that line
                // keeps its old price and the loop goes on.
                if (!t.Post())
                    t.Cancel();
            }
            break;
        }
    }
    t.GotoRecId(simdiki);
    // Recalculated once, after every line has its new price, because totals and taxes depend on
    // all of them.
    b.YenidenHesapla();
}

// ---------------------------------------------------------------------------
// Operations

void TIslemButonlari::lblOperation_CikisClick()
{
    if (!m_belge.IslemBostami()) {
        ShowNoticeMessage(Tr("Ekranda işlem varken çıkış işlemi yapılamaz."));
        return;
    }
    const SessionValues &s = Session();
    bool kapat = false;
    // CLOSEWAIT decides what waiting documents mean for leaving. With 1 the screen closes
    // regardless, with 2 the user is asked if documents are waiting, with 3 waiting documents
    // prevent it. For other values kapat stays false and the screen stays open.
    switch (s.CLOSEWAIT) {
    case 1:
        kapat = true;
        break;
    case 2:
        kapat =
            !BeklemedeBelgeVarMi(s.CashierCode, 0) ||
            AskConfirmation(Tr("Beklemede evraklar mevcut. İşleme devam edilecektir.")) == mrYes;
        break;
    case 3:
        kapat = !BeklemedeBelgeVarMi(s.CashierCode, 0);
        if (!kapat)
            ShowWarningMessage(Tr("Beklemede evraklar varken çıkış işlemi yapılamaz."));
        break;
    default:
        break;
    }
    if (kapat && m_ekran.EkraniKapat)
        m_ekran.EkraniKapat();
}

void TIslemButonlari::lblOperation_FiyatGorClick()
{
    if (m_ekran.FiyatGor)
        m_ekran.FiyatGor();
    Odaklan();
}

void TIslemButonlari::lblOperation_UrunClick()
{
    TSatisBelgesi &b = m_belge;
    if (b.EvrakOdemeKonumundaMi() || BelgeAltiIslemVarMi() ||
        OrtakKontroller(true, true, true, true) || HakYok(121))
        return;
    int malzemeRef = 0, varyantRef = 0;
    QString barkod;
    if (!m_ekran.MalzemeListesi || !m_ekran.MalzemeListesi(malzemeRef, varyantRef, barkod))
        return;
    TSatirEklemeEkrani *ekleme = m_ekran.SatirEkleme;
    if (!ekleme)
        return;
    // Cleared before the add, so that its value afterwards speaks for this item only.
    ekleme->boolUrunBulunduSesiCal = false;
    b.FMalzemeTipi = mtAdetli;
    // The last argument says what the text is: 1 a barcode, 2 an item reference, 3 a variant
    // reference. A barcode wins; without one, item 57 with variant 0 is added as "57" with 2, and
    // with variant 80 as "80" with 3.
    if (!barkod.trimmed().isEmpty())
        MalzemeSatiraEkle(b, *ekleme, barkod, 0, 0, 1);
    else if (varyantRef <= 0)
        MalzemeSatiraEkle(b, *ekleme, QString::number(malzemeRef), 0, 0, 2);
    else
        MalzemeSatiraEkle(b, *ekleme, QString::number(varyantRef), 0, 0, 3);
    if (ekleme->boolUrunBulunduSesiCal && m_ekran.UrunBulunduSesiCal)
        m_ekran.UrunBulunduSesiCal();
    Temizle();
    Odaklan();
}

void TIslemButonlari::lblOperation_UrunDegisimClick()
{
    if (!m_belge.IslemBostami()) {
        ShowNoticeMessage(Tr("Ekranda işlem varken ürün değişim yapılamaz."));
        return;
    }
    // The system date is checked before the exchange screen opens, because that screen starts a
    // new operation.
    if (!SistemTarihiGuncelMi())
        return;
    if (m_ekran.UrunDegisim)
        m_ekran.UrunDegisim();
}

void TIslemButonlari::lblOperation_UrunDetayiClick()
{
    if (HakYok(25))
        return;
    MemTable &t = m_belge.dxMemSatis;
    // Lines without an item reference have no details to open; the focus returns to the entry
    // field all the same.
    if (!t.IsEmpty() && Tam(t, "ITEMREF") > 0 && m_ekran.MalzemeDetayi)
        m_ekran.MalzemeDetayi(Tam(t, "ITEMREF"), Tam(t, "VARIANTREF"));
    Odaklan();
}

void TIslemButonlari::lblOperation_UrunIptalClick()
{
    TSatisBelgesi &b = m_belge;
    if (b.EvrakOdemeKonumundaMi() || HakYok(5) || BelgeAltiIslemVarMi() ||
        OrtakKontroller(true, true, true, true))
        return;
    if (b.IslemBostami()) {
        Odaklan();
        return;
    }
    // Cancels no line by itself. It only changes the entry mode, which holds until something sets
    // it back, such as lblOperation_VazgecClick.
    b.FGirisTipi = gtIptal;
    if (m_ekran.IslemTipiEtiketiniYaz)
        m_ekran.IslemTipiEtiketiniYaz(Tr("İptal"));
    Temizle();
    Odaklan();
}

// Leaves the lines of the sale alone and resets only the entry state: sale mode, quantity 1, empty
// entry field.
void TIslemButonlari::lblOperation_VazgecClick()
{
    if (BelgeAltiIslemVarMi())
        return;
    m_belge.FGirisTipi = gtSatis;
    if (m_ekran.IslemTipiEtiketiniYaz)
        m_ekran.IslemTipiEtiketiniYaz(Tr("Satış"));
    MiktariSifirla();
    Temizle();
    Odaklan();
}

void TIslemButonlari::lblOperation_BelgeTipiClick()
{
    if (HakYok(26))
        return;
    if (!m_belge.IslemBostami()) {
        ShowNoticeMessage(Tr("Ekranda işlem varken belge tipi değiştirilemez."));
        return;
    }
    if (BelgeAltiIslemVarMi() || EftPosaGonderilmisBelgeMi())
        return;
    if (m_ekran.BelgeTipiSec)
        m_ekran.BelgeTipiSec();
    // The label and the invoice number are refreshed after the dialog in every case, also when the
    // user kept the old type.
    m_belge.BelgeTipiniLabeleYazdir();
    if (m_ekran.FaturaNoBilgisiniGetir)
        m_ekran.FaturaNoBilgisiniGetir();
    Odaklan();
}

void TIslemButonlari::lblOperation_CekmeceAcClick()
{
    const int tur = Session().CASHREGISTERTYPE;
    // The fiscal device opens the drawer only when fiscal server mode is on and the register type
    // is 1, 7 or 8. With the mode off, the same types go through the screen's own drawer hook.
    if (Session().MaliSunucuModu && (tur == 1 || tur == 7 || tur == 8))
        ECRUtilityOlustur()->MaliYazarkasaCekmeceAc();
    else if (m_ekran.KasaCekmecesiniAc)
        m_ekran.KasaCekmecesiniAc();
    Odaklan();
}

// Collects the amounts the discount dialog needs, then sends its answer to the line, document or
// all-lines discount according to the returned type.
void TIslemButonlari::lblOperation_IndirimClick()
{
    TSatisBelgesi &b = m_belge;
    MemTable &t = b.dxMemSatis;
    if (b.EvrakOdemeKonumundaMi() || t.IsEmpty() || OrtakKontroller(true, true, true, true))
        return;
    if (b.IslemBostami()) {
        Odaklan();
        return;
    }
    // The dialog starts with the line's present discount code; on a surcharge line it starts with
    // none.
    QString kod = SatirTipi(t) == stSatirMasrafi
                      ? QString()
                      : t.FieldByName(QStringLiteral("DISC1CODE")).AsString();
    double toplam = 0, dovizToplam = 0;
    QString dovizKodu;
    const int simdiki = t.RecId();
    const int tip = SatirTipi(t);
    // RELATEDLINENR holds the record id of the item line that a discount or surcharge belongs to.
    // With the cursor on a discount whose value is 4, the totals are read from record 4. For other
    // line types the reference stays 0 and so do the totals.
    int referans = 0;
    if (tip == stSatirIndirimi || tip == stSatirMasrafi || tip == stPromosyonSatirIndirimi)
        referans = Tam(t, "RELATEDLINENR");
    else if (MalzemeSatiriMi(tip))
        referans = simdiki;
    if (referans > 0 && t.GotoRecId(referans)) {
        toplam = Oku(t, "TOTAL");
        dovizToplam = Oku(t, "CURRTOTAL");
        dovizKodu = t.FieldByName(QStringLiteral("SELLCURRCODE")).AsString();
    }
    // The dialog receives the table itself, so the cursor must be back on the chosen line before
    // it opens.
    t.GotoRecId(simdiki);
    TIndirimTipleri tur = itYok;
    double deger = 0, kur = 0;
    int dovizRef = 0;
    QString donenDovizKodu;
    // NETTOTAL is read from the current row within the call below, so the totals table has to
    // stand on its first row.
    b.dxMemTotals.First();
    TformDiscount::IndirimGirisi(dovizKodu, t, deger, tur, dovizToplam,
                                 Oku(b.dxMemTotals, "NETTOTAL"), kod, donenDovizKodu, dovizRef,
                                 kur);
    switch (tur) {
    case itMlzYuzdeInd:
    case itMlzTutarInd:
    case itMlzIndIptal:
        // Line discounts, here and for all lines, are applied only while there is no operation
        // under the document total; document discounts go on without this test.
        if (!BelgeAltiIslemVarMi())
            SatirIndirimUygula(b, deger, toplam, kod, tur, 0);
        break;
    case itBelgeYuzdeInd:
    case itBelgeTutarInd:
    case itBelgeIndIptal:
        BelgeyeIndirimUygula(b, deger, kod, tur, donenDovizKodu, dovizRef, kur);
        break;
    case itMlzYuzdeIndTumSatirlar:
        if (!BelgeAltiIslemVarMi())
            TumSatirlaraIndirimUygula(b, deger, toplam, kod, tur, 0);
        break;
    default:
        break;
    }
    Odaklan();
}

// Refuses a document surcharge that cannot be shared over the lines. Mixed sale and order lines
// refuse in every mode; the VAT test runs only in fiscal server mode.
bool TIslemButonlari::BelgeMasrafiReddedilir(double fltMasrafKdvOrani)
{
    const MemTable &t = m_belge.dxMemSatis;
    const int fTip = t.FieldIndex(QStringLiteral("LINETYPE"));
    const int fRate = t.FieldIndex(QStringLiteral("RATE"));
    bool satis = false, siparis = false;
    QSet<qint64> oranlar;
    for (int row = 0; row < t.RecordCount(); ++row) {
        const int tip = t.ValueAt(row, fTip).toInt();
        satis = satis || tip == stSatis;
        siparis = siparis || tip == stSiparis;
        // Rates are kept as whole millionths, so 18 becomes 18000000 and equal rates fall together
        // without comparing doubles.
        if (MalzemeSatiriMi(tip))
            oranlar.insert(std::llround(t.ValueAt(row, fRate).toDouble() * 1000000));
    }
    QString mesaj;
    // Lines at 8 and 18 give two entries and refuse. Lines all at 18 pass with a surcharge at 18
    // and refuse with one at 8. With no item lines the set is empty and the VAT test passes.
    if (satis && siparis)
        mesaj = Tr("Belgede hem satış hem sipariş varken belge altına masraf uygulanamaz.");
    else if (Session().MaliSunucuModu &&
             (oranlar.size() > 1 ||
              (oranlar.size() == 1 &&
               *oranlar.begin() != std::llround(fltMasrafKdvOrani * 1000000))))
        mesaj = Tr("Farklı kdv grupları için belge masrafı uygulanamaz.");
    if (mesaj.isEmpty())
        return false;
    ShowNoticeMessage(mesaj);
    Temizle();
    Odaklan();
    return true;
}

void TIslemButonlari::lblOperation_MasrafClick()
{
    TSatisBelgesi &b = m_belge;
    MemTable &t = b.dxMemSatis;
    if (b.EvrakOdemeKonumundaMi() || t.IsEmpty() || OrtakKontroller(true, true, true, true))
        return;
    if (b.IslemBostami()) {
        Odaklan();
        return;
    }
    QString kod;
    TMasrafTipleri tur = mtYok;
    double kdv = 0, deger = 0, kur = 0;
    int dovizRef = 0;
    QString donenDovizKodu;
    // The reference line as for the discount: an item line or the one a
    // discount or surcharge line belongs to.
    double toplam = 0;
    const int simdiki = t.RecId();
    const int tip = SatirTipi(t);
    int referans = 0;
    if (tip == stSatirIndirimi || tip == stSatirMasrafi || tip == stPromosyonSatirIndirimi)
        referans = Tam(t, "RELATEDLINENR");
    else if (MalzemeSatiriMi(tip))
        referans = simdiki;
    // If the referenced line cannot be found, the base total stays 0.
    if (referans > 0 && t.GotoRecId(referans))
        toplam = Oku(t, "TOTAL");
    t.GotoRecId(simdiki);
    b.dxMemTotals.First();
    TformSurcharge::MasrafGirisi(Session().YerelParaBirimiKodu, t, deger, kdv, tur,
                                 Oku(b.dxMemTotals, "NETTOTAL"), kod, donenDovizKodu, dovizRef,
                                 kur);
    switch (tur) {
    case mtMlzYuzde:
    case mtMlzTutar:
    case mtMlzIptal:
        if (!BelgeAltiIslemVarMi())
            SatiraMasrafUygula(b, deger, toplam, kdv, kod, tur);
        break;
    case mtBelgeYuzde:
    case mtBelgeTutar:
        // Returns directly because the refusal has already shown its message, cleared the entry
        // field and set the focus.
        if (BelgeMasrafiReddedilir(kdv))
            return;
        BelgeyeMasrafUygula(b, deger, kdv, kod, tur, donenDovizKodu, dovizRef, kur);
        break;
    // Removing a document surcharge skips the mixed-line and VAT tests, which concern only adding
    // one.
    case mtBelgeIptal:
        BelgeyeMasrafUygula(b, deger, kdv, kod, tur, donenDovizKodu, dovizRef, kur);
        break;
    default:
        break;
    }
    Odaklan();
}

void TIslemButonlari::lblOperation_MenuClick()
{
    if (HakYok(7))
        return;
    QString barkod;
    if (m_ekran.SatisMenusu)
        m_ekran.SatisMenusu(barkod);
    // An empty barcode leaves the value from an earlier visit to the menu in place.
    if (!barkod.isEmpty())
        m_belge.strTadilatFisBarkodu = barkod;
    Odaklan();
}

void TIslemButonlari::lblOperation_MobilSiparisClick()
{
    TSatisBelgesi &b = m_belge;
    // The shared checks run without the quick return check, which comes last here, after the date
    // check and the test that a hand terminal folder is configured.
    if (b.EvrakOdemeKonumundaMi() || BelgeAltiIslemVarMi() ||
        OrtakKontroller(true, true, true, false) || !SistemTarihiGuncelMi() ||
        Session().ELTERMINALDIR.isEmpty() || fnHizliIadeKontrolu(b))
        return;
    if (!b.IslemBostami()) {
        ShowNoticeMessage(Tr("Ekranda işlem varken belge getirilemez."));
        return;
    }
    QString barkod;
    if (!m_ekran.MobilSiparisGirisi || !m_ekran.MobilSiparisGirisi(barkod))
        return;
    // The order file as it is named in the folder, whatever the case of its name.
    const QString dosya = MobilSiparisDosyasiniBul(Session().ELTERMINALDIR, barkod);
    // When no matching file is found, the barcode itself names the file, so "12345" becomes
    // "12345.txt" and the loader deals with its absence.
    barkod = dosya.isEmpty() ? barkod.trimmed() + QStringLiteral(".txt") : dosya;
    {
        BeklemePaneliKapatici panel(
            Tr("Elterminal sipariş dosyası yorumlanıyor. Lütfen bekleyin..."));
        // The value 2 matches the third result, DosyaHatali, of the order loader's enumeration. A
        // missing hook is treated the same way and leads to the format message.
        const int sonuc =
            m_ekran.MobilSiparisDosyasiniYukle ? m_ekran.MobilSiparisDosyasiniYukle(barkod) : 2;
        if (sonuc == 2) {
            // Closed here, ahead of the warning, instead of at the end of the block, so that the
            // wait panel is not open while the message is shown.
            BeklemePaneliKapat();
            ShowWarningMessage(Tr("Hatalı dosya formatı"));
        }
    }
    // The entry state returns to sale mode and quantity 1 whatever the load gave, since lines may
    // have been added even when the file was faulty.
    b.FGirisTipi = gtSatis;
    if (m_ekran.IslemTipiEtiketiniYaz)
        m_ekran.IslemTipiEtiketiniYaz(Tr("Satış"));
    MiktariSifirla();
    Odaklan();
}

void TIslemButonlari::lblOperation_IadeClick()
{
    if (!m_belge.IslemBostami()) {
        ShowNoticeMessage(Tr("Ekranda işlem varken iade işlemi yapılamaz."));
        return;
    }
    if (HakYok(35) || OrtakKontroller(true, true, true, false) || !SistemTarihiGuncelMi())
        return;
    if (m_ekran.HizliIadeFisi)
        m_ekran.HizliIadeFisi();
}

// The chosen code becomes the document's and is written on the current item line.
void TIslemButonlari::SatirKoduSecVeYaz(
    const std::function<bool(int &, QString &, QString &)> &getir, QString &belgeKodu,
    const char *alan)
{
    // Shared by the seller and the return code buttons: the hook picks the code, belgeKodu is the
    // document field it goes to and alan the column on the line.
    TSatisBelgesi &b = m_belge;
    if (b.IslemBostami()) {
        Odaklan();
        return;
    }
    int referans = 0;
    QString kod, aciklama;
    if (getir && getir(referans, kod, aciklama)) {
        // The document keeps the code even when the current line cannot take it. Lines written
        // later, such as the cancel line in SonSatiriIptalEt, read it from there.
        belgeKodu = kod;
        MemTable &t = b.dxMemSatis;
        const int tip = SatirTipi(t);
        // Discounts, surcharges, separators and payment rows do not carry the code.
        if (tip == stSatis || tip == stIptal || tip == stSiparis) {
            t.Edit();
            Yaz(t, alan, kod);
            if (!t.Post())
                t.Cancel();
        }
    }
    Odaklan();
}

void TIslemButonlari::lblOperation_SaticiClick()
{
    TSatisBelgesi &b = m_belge;
    if (HakYok(11) || b.EvrakOdemeKonumundaMi() || BelgeAltiIslemVarMi() ||
        OrtakKontroller(true, true, true, true))
        return;
    SatirKoduSecVeYaz(m_ekran.SaticiGetir, b.strSaticiKodu, "SALESMANCODE");
}

void TIslemButonlari::lblOperation_IadeOzelkodClick()
{
    TSatisBelgesi &b = m_belge;
    if (BelgeAltiIslemVarMi() || OrtakKontroller(true, true, true, true))
        return;
    SatirKoduSecVeYaz(m_ekran.IadeOzelkodGetir, b.strIadeOzelkod, "TRANSCODE");
}

void TIslemButonlari::lblOperation_SerinoGirisiClick()
{
    TSatisBelgesi &b = m_belge;
    MemTable &t = b.dxMemSatis;
    if (b.EvrakOdemeKonumundaMi() || t.IsEmpty() || OrtakKontroller(true, true, true, true))
        return;
    // Serial numbers are entered here only for an order line whose SERINOSTATUS is 1.
    if (SatirTipi(t) != stSiparis || Tam(t, "SERINOSTATUS") != 1)
        return;
    const int recId = t.RecId();
    MemTable &sl = b.dxMemSLTrans;
    const int fRef = sl.FieldIndex(QStringLiteral("STLINEREF"));
    // STLINEREF holds the record id of the sale line. A line that already has a serial movement is
    // left as it is, so its serials are not entered twice.
    for (int row = 0; row < sl.RecordCount(); ++row) {
        if (sl.ValueAt(row, fRef).toInt() == recId)
            return;
    }
    int secilen = 0, islemTipi = 0;
    // The limit is the whole part of the remaining quantity: 2.7 allows 2 serial numbers.
    const int maksimum = int(std::floor(Oku(t, "NETAMOUNT")));
    bool tamam;
    if (m_ekran.SeriNoGiris) {
        tamam = m_ekran.SeriNoGiris(secilen, islemTipi, maksimum);
    } else {
        int sinir = maksimum;
        tamam = TformSerialNoEntrance::SeriNoGiris(Tam(t, "ITEMREF"),
                                                   t.FieldByName(QStringLiteral("GUID")).AsGuid(),
                                                   secilen, islemTipi, sinir, false);
    }
    if (!tamam) {
        Temizle();
        Odaklan();
        return;
    }
    // Any operation type other than 1 turns the order line into a delivered sale line. The cursor
    // is placed again by record id, so the change cannot land on another row if the dialog moved
    // it.
    if (islemTipi != 1 && t.GotoRecId(recId)) {
        t.Edit();
        Yaz(t, "LINETYPE", int(stSatis));
        Yaz(t, "TESLIM", 1);
        if (!t.Post())
            t.Cancel();
    }
}

// ---------------------------------------------------------------------------
// Last item cancel

void TIslemButonlari::lblOperation_SonUrunIptalClick()
{
    TSatisBelgesi &b = m_belge;
    if (b.EvrakOdemeKonumundaMi() || HakYok(6))
        return;
    if (b.IslemBostami()) {
        Odaklan();
        return;
    }
    if (BelgeAltiIslemVarMi() || OrtakKontroller(true, true, true, true))
        return;
    // Totals are brought up to date before the promotions are worked out again, and both are
    // skipped when nothing was cancelled. The quantity is reset either way.
    if (SonSatiriIptalEt()) {
        b.GenelToplamHesapla();
        SatiraPromosyonUygula(b, gtIptal);
    }
    MiktariSifirla();
    Odaklan();
}

// Cancels the last item line with its related lines and appends its cancel line,
// all in one transaction: when the journal refuses any of it, memory and journal
// stay as they were. True when the cancel line was appended.
bool TIslemButonlari::SonSatiriIptalEt()
{
    TSatisBelgesi &b = m_belge;
    MemTable &t = b.dxMemSatis;
    t.Last();
    const int sonTip = SatirTipi(t);
    // A receipt ending in a cancel line, a separator or a payment row has no last item to cancel;
    // returning here leaves everything untouched, before any transaction starts.
    if (sonTip == stIptal || sonTip == stAraToplamAyraci || sonTip == stOdemeBilgiSatiri)
        return false;

    // A full copy of one row, with the values in field order, from which the undo at the end
    // restores it.
    struct Eski
    {
        int recId;
        QVariantList degerler;
    };
    QList<Eski> eskiler;
    QList<int> eklenenler;
    // Must be called before the row is edited, otherwise the undo would bring back the changed
    // values.
    const auto sakla = [&t, &eskiler] {
        Eski e{t.RecId(), {}};
        for (int i = 0; i < t.FieldCount(); ++i)
            e.degerler.append(MemField(&t, i).Value());
        eskiler.append(e);
    };
    // Zeroes the quantity and marks the row cancelled, keeping its old values first. The result is
    // that of Post, so a refused write reaches basarili.
    const auto iptalEt = [&t, &sakla] {
        sakla();
        t.Edit();
        Yaz(t, "NETAMOUNT", 0.0);
        Yaz(t, "CANCELLED", 1);
        return t.Post();
    };

    MemTable &sl = b.dxMemSLTrans;
    QList<QVariantList> iadeSeriler;
    Database *db = b.LokalBaglanti();
    // A transaction is opened only when none is running. Inside a caller's transaction, commit and
    // rollback are left to that caller.
    const bool kendiIslemi = db && !db->InTransaction() && db->BeginTransaction();
    bool basarili = true;

    // A related line at the end takes its partners with it; then the item line.
    int malzemeSatiri = t.RecId();
    if (sonTip == stSatirIndirimi || sonTip == stPromosyonSatirIndirimi ||
        sonTip == stSatirMasrafi) {
        // The item is reached through the related line. With item 5, discount 6 and surcharge 7,
        // the surcharge is last: 7 is cancelled, 6 is found as its partner, and the cursor then
        // goes to 5.
        malzemeSatiri = Tam(t, "RELATEDLINENR");
        const QSet<int> ortaklar = sonTip == stSatirMasrafi
                                       ? QSet<int>{stSatirIndirimi, stPromosyonSatirIndirimi}
                                       : QSet<int>{stSatirMasrafi};
        basarili = iptalEt();
        // The ids are collected first and the rows edited afterwards, so the edits do not disturb
        // the scan. Rows already cancelled are left out.
        QList<int> bagliSatirlar;
        for (t.First(); !t.Eof(); t.Next()) {
            if (ortaklar.contains(SatirTipi(t)) && Tam(t, "RELATEDLINENR") == malzemeSatiri &&
                Tam(t, "CANCELLED") != 1)
                bagliSatirlar.append(t.RecId());
        }
        for (int recId : bagliSatirlar) {
            if (basarili && t.GotoRecId(recId))
                basarili = iptalEt();
        }
        if (basarili && !t.GotoRecId(malzemeSatiri))
            basarili = false;
    }
    // From here on the current row must be an item line with quantity left; anything else goes to
    // the undo at the end.
    if (basarili && (!MalzemeSatiriMi(SatirTipi(t)) || !(Oku(t, "NETAMOUNT") > 0)))
        basarili = false;

    if (basarili) {
        // The line's serial movements go with it, back into stock once committed.
        for (sl.First(); !sl.Eof();) {
            // Each row is copied before it is deleted, both to put it back on failure and to
            // return its serial to stock on success. Delete brings up the next row, so only the
            // other branch steps forward.
            if (Tam(sl, "STLINEREF") == malzemeSatiri) {
                QVariantList satir;
                for (int i = 0; i < sl.FieldCount(); ++i)
                    satir.append(MemField(&sl, i).Value());
                iadeSeriler.append(satir);
                sl.Delete();
            } else {
                sl.Next();
            }
        }

        // These values are taken while the line still has its quantity. Zeroing and recalculating
        // it below changes them, and the cancel line needs the amounts from before.
        const QVariant barkod = t.FieldByName(QStringLiteral("BARCODE")).Value();
        const QVariant seriNo = t.FieldByName(QStringLiteral("ITEMSERIALNO")).Value();
        const QVariant dovizKodu = t.FieldByName(QStringLiteral("SELLCURRCODE")).Value();
        const QVariant dovizTipi = t.FieldByName(QStringLiteral("SELLCURRTYPE")).Value();
        const double kur = Oku(t, "SELLCURRRATE");
        const QVariant dovizFiyati = t.FieldByName(QStringLiteral("CURRSELLPRICE")).Value();
        const double miktar = Oku(t, "AMOUNT");
        const QVariant oran = t.FieldByName(QStringLiteral("RATE")).Value();
        const double kdvTutari = Oku(t, "VATAMNT");
        const double matrah = Oku(t, "VATMATRAH");
        const double kdvNoRound = Oku(t, "VATAMNT_NOROUND");
        const double matrahNoRound = Oku(t, "VATMATRAH_NOROUND");
        const double kdvNoRoundDvz = Oku(t, "VATAMNT_NOROUNDDVZ");
        const double matrahNoRoundDvz = Oku(t, "VATMATRAH_NOROUNDDVZ");
        const double indirimler = Oku(t, "TOTALDISCOUNTS");
        const double ilaveVergi = Oku(t, "ADDTAXAMOUNT");
        const QStringList metinler{QStringLiteral("UNITCODE"),   QStringLiteral("ITEMNAME"),
                                   QStringLiteral("ITEMCODE"),   QStringLiteral("ITEMREF"),
                                   QStringLiteral("VARIANTREF"), QStringLiteral("VATDEPCODE"),
                                   QStringLiteral("GUID")};
        // Runs parallel to metinler: entry i is the value of field i, and the new line is filled
        // by the same index.
        QVariantList kopya;
        for (const QString &alan : metinler)
            kopya.append(t.FieldByName(alan).Value());
        const bool tartili = Tam(t, "iTartiliUrun") == 1;

        // The item line is not cancelled through iptalEt because it must be recalculated between
        // the edit and the Post.
        sakla();
        t.Edit();
        Yaz(t, "NETAMOUNT", 0.0);
        Yaz(t, "CANCELLED", 1);
        const TArrExtended belgeOranlari = b.BelgeIskontolariniBul(0);
        // Additional tax still on the line after it is recalculated with no quantity. Only the
        // part that disappeared goes on the cancel line: 5 before and 0 after gives -5.
        double kalanIlaveVergi = 0;
        if (b.SatiriYenidenHesapla(itBelgeYuzdeInd,
                                   b.MalzemeninSatirIskontolariniBul(malzemeSatiri, 0),
                                   &belgeOranlari, -2))
            kalanIlaveVergi = Oku(t, "ADDTAXAMOUNT");
        basarili = t.Post();

        if (basarili) {
            const bool kdvDahil = KdvDahilBelgeTipiMi(b.FBelgeTipi);
            // The gross follows the document's price convention. With base 100, VAT 18 and
            // quantity 2, a VAT-inclusive document gives 118, price 59 and total -118; otherwise
            // it is 100, price 50 and total -100.
            const double brut = kdvDahil ? kdvTutari + matrah : matrah;
            t.Last();
            t.Append();
            // Noted before Post, so the undo can find the new row.
            eklenenler.append(t.RecId());
            Yaz(t, "LINETYPE", int(stIptal));
            Yaz(t, "BARCODE", barkod);
            Yaz(t, "SELLCURRCODE", dovizKodu);
            Yaz(t, "SELLCURRTYPE", dovizTipi);
            Yaz(t, "SELLCURRRATE", kur);
            Yaz(t, "CURRSELLPRICE", dovizFiyati);
            Yaz(t, "AMOUNT", miktar);
            Yaz(t, "RATE", oran);
            Yaz(t, "ITEMSERIALNO", seriNo);
            for (int i = 0; i < metinler.size(); ++i)
                t.FieldByName(metinler.at(i)).SetValue(kopya.at(i));
            Yaz(t, "NETAMOUNT", 0.0);
            Yaz(t, "ACTIVATIONREF", 0);
            // The cancel line shares the GUID of the item line but gets an ECRGUID of its own.
            Yaz(t, "ECRGUID", GuidOlustur());
            Yaz(t, "SALEITEMID", 0);
            Yaz(t, "DISCTYPE", 0);
            Yaz(t, "iTartiliUrun", tartili ? 1 : 0);
            // Seller, ship date and return code are the document's present values, not those of
            // the cancelled line.
            Yaz(t, "SALESMANCODE", b.strSaticiKodu);
            Yaz(t, "SHIPDATE",
                b.prv_dtSevkTarihi.isValid() ? QVariant(b.prv_dtSevkTarihi) : QVariant());
            Yaz(t, "TRANSCODE", b.strIadeOzelkod);
            // A zero quantity gives price 0 instead of a division by zero. The price stays
            // positive; the minus sign is on the totals.
            const double fiyat = miktar != 0 ? R6(brut / miktar) : 0.0;
            Yaz(t, "PRICE", fiyat);
            Yaz(t, "TOTAL", R2(-R6(brut)));
            // With an exchange rate the currency price is derived again from the new price, so the
            // two agree. Without one, the copied currency price stays.
            if (kur > 0) {
                Yaz(t, "CURRSELLPRICE", BirimBasinaTutar(fiyat, kur));
                Yaz(t, "CURRTOTAL", R2(BirimBasinaTutar(-R6(brut), kur)));
            }
            // Tax, base and discount amounts are the old ones with the sign reversed, so together
            // with the original line they cancel out.
            Yaz(t, "VATAMNT", R2(-kdvTutari));
            Yaz(t, "VATMATRAH", R2(-matrah));
            Yaz(t, "VATAMNT_NOROUND", -kdvNoRound);
            Yaz(t, "VATMATRAH_NOROUND", -matrahNoRound);
            Yaz(t, "VATAMNT_NOROUNDDVZ", -kdvNoRoundDvz);
            Yaz(t, "VATMATRAH_NOROUNDDVZ", -matrahNoRoundDvz);
            Yaz(t, "TOTALDISCOUNTS", -indirimler);
            // Minus the cancelled share, like every other amount of the line.
            Yaz(t, "ADDTAXAMOUNT", R2(-(ilaveVergi - kalanIlaveVergi)));
            basarili = t.Post();
        }
    }
    // A step that failed between Edit or Append and Post leaves the row open; it is closed here
    // before the undo moves the cursor.
    if (t.IsEditing())
        t.Cancel();

    // Serials return to stock only after this function's own commit has succeeded, so a cancel
    // that is rolled back does not release them.
    if (basarili && (!kendiIslemi || db->Commit())) {
        const int fItem = sl.FieldIndex(QStringLiteral("ITEMREF"));
        const int fSeri = sl.FieldIndex(QStringLiteral("SERIALNO"));
        for (const QVariantList &seri : std::as_const(iadeSeriler))
            SeriyiStogaGeriVer(db, seri.value(fItem), seri.value(fSeri));
        return true;
    }

    // Back to what the journal holds.
    if (kendiIslemi)
        db->Rollback();
    // The serial movements were removed from memory only, so the saved rows are appended again.
    if (!iadeSeriler.isEmpty())
        sl.AppendRows(iadeSeriler);
    const auto oncekiPost = t.BeforePost;
    // The hook is taken off while old values are posted, so restoring memory does not run the
    // write handling again on rows the rollback has already put right.
    t.BeforePost = nullptr;
    // The appended cancel line goes before the old rows are restored; an id that cannot be found
    // is skipped.
    for (int recId : eklenenler) {
        if (t.GotoRecId(recId))
            t.Delete();
    }
    // Restored newest first, so a row saved more than once would end up with its oldest values.
    for (int i = eskiler.size() - 1; i >= 0; --i) {
        if (!t.GotoRecId(eskiler.at(i).recId))
            continue;
        t.Edit();
        for (int f = 0; f < t.FieldCount(); ++f)
            MemField(&t, f).SetValue(eskiler.at(i).degerler.at(f));
        t.Post();
    }
    // Put back before leaving, or later edits of the sale would no longer pass through the hook.
    t.BeforePost = oncekiPost;
    return false;
}

// ---------------------------------------------------------------------------
// Delete payments

QStringList TIslemButonlari::GeciciHediyeCekleri()
{
    // Reads the gift cheque serials from this register's temporary payments. The result is empty
    // without a database or when the query fails. It has to run before GeciciOdemeleriSil, which
    // deletes the rows it reads.
    QStringList seriler;
    Database *db = m_belge.LokalBaglanti();
    if (!db)
        return seriler;
    Query q(*db);
    if (!q.OpenSql(QStringLiteral("SELECT P.SERIALNO FROM BV_TMPSTPAYMENT P XXNOLOCKXX "
                                  "JOIN BV_TMPSTFICHE F XXNOLOCKXX ON F.LOGICALREF = P.STFICHEREF "
                                  "WHERE F.KSCODE = :KSCODE AND P.TYPE_ = :TIP "
                                  "ORDER BY P.LOGICALREF"),
                   {{QStringLiteral("KSCODE"), Session().KSCODE},
                    {QStringLiteral("TIP"), int(otHediyeCeki)}}))
        return seriler;
    for (q.First(); !q.Eof(); q.Next()) {
        const QString seri = q.FieldByName(QStringLiteral("SERIALNO")).AsString().trimmed();
        if (!seri.isEmpty())
            seriler.append(seri);
    }
    return seriler;
}

bool TIslemButonlari::GeciciOdemeleriSil()
{
    Database *db = m_belge.LokalBaglanti();
    if (!db)
        return false;
    // A negative reference means the lookup failed; 0 means there is no temporary receipt, so
    // there is nothing to delete and the call counts as successful.
    const int baslik = BekleyenFisReferansiGetir(db);
    if (baslik < 0)
        return false;
    if (baslik == 0)
        return true;
    const SqlParams p{{QStringLiteral("REF"), baslik}};
    QString hata;
    // One transaction covers both tables, so payments and their movements are removed together or
    // not at all.
    Transaction islem(*db);
    if (!db->Exec(QStringLiteral("DELETE FROM BV_TMPSTPAYMENT WHERE STFICHEREF = :REF"), p,
                  &hata) ||
        !db->Exec(QStringLiteral("DELETE FROM BV_TMPPAYTRANS WHERE STFICHEREF = :REF"), p, &hata) ||
        !islem.Commit()) {
        // When the commit fails, hata is still empty, so the text comes from the connection.
        ShowWarningMessage(hata.isEmpty() ? db->LastError() : hata);
        return false;
    }
    return true;
}

bool TIslemButonlari::OdemeBilgiSatirlariniSil()
{
    MemTable &t = m_belge.dxMemSatis;
    bool silindi = false;
    // Delete brings up the following row, so Next is called only when the row is kept. The result
    // tells the caller whether payments had been shown on the receipt.
    for (t.First(); !t.Eof();) {
        if (SatirTipi(t) == stOdemeBilgiSatiri) {
            silindi = true;
            SatirSil();
        } else {
            t.Next();
        }
    }
    return silindi;
}

void TIslemButonlari::lblOperation_OdemeleriSilClick()
{
    TSatisBelgesi &b = m_belge;
    MemTable &t = b.dxMemSatis;
    if (b.IslemBostami()) {
        Odaklan();
        return;
    }
    // Payments by points cannot be undone on their own, so the button stops here before touching
    // any table.
    if (b.dxMemPuanHarca.Active() && !b.dxMemPuanHarca.IsEmpty()) {
        ShowWarningMessage(Tr("Belgede puanla ödeme mevcut. Belge iptali yapılmalıdır."));
        return;
    }
    MemTable &o = b.dxMemOdeme;
    if (b.OdemeCihazaGonderildiMi()) {
        // What the device already took stays; the rest goes, and the display rows
        // are rebuilt from what is left.
        QList<int> gonderilmeyenler;
        // Walks from the last payment to the first and only collects ids; the deletions follow in
        // a loop of their own, so the walk does not lose its place. The test on the first row ends
        // it.
        for (o.Last(); !o.IsEmpty(); o.Prior()) {
            if (!o.FieldByName(QStringLiteral("OKCCihazinaGonderildi")).AsBoolean())
                gonderilmeyenler.append(o.RecId());
            if (o.Bof() || o.RecNo() <= 1)
                break;
        }
        for (int recId : gonderilmeyenler) {
            if (o.GotoRecId(recId))
                o.Delete();
        }
        OdemeBilgiSatirlariniSil();
        GeciciOdemeleriSil();
        // The currency grid is filled and calculated from the totals first; the payments that
        // remain are entered into it afterwards.
        DovizGridiniDoldur(b);
        b.DovizGridiHesapla();
        b.dxMemDovizGrid.First();
        OdemeleriDovizGridineDoldur(b);
        // One display row at the end of the receipt for each payment the device holds, with title,
        // amounts and currency taken from the payment.
        for (o.First(); !o.Eof(); o.Next()) {
            t.Last();
            t.Append();
            Yaz(t, "LINETYPE", int(stOdemeBilgiSatiri));
            Yaz(t, "ITEMNAME", OdemeTipiBasligi(Tam(o, "TYPE_")));
            Yaz(t, "TOTAL", R2(Oku(o, "TOTAL")));
            Yaz(t, "CURRTOTAL", R2(Oku(o, "CURRTOTAL")));
            Yaz(t, "SELLCURRCODE", o.FieldByName(QStringLiteral("CURRCODE")).Value());
            Yaz(t, "SELLCURRTYPE", o.FieldByName(QStringLiteral("TRANSCURRTYPE")).Value());
            if (!t.Post())
                t.Cancel();
        }
        Odaklan();
        return;
    }

    // Nothing has reached the device, so every payment goes, along with the discounts and
    // separators that were added when payment began.
    o.EmptyTable();
    const bool gosterimVardi = OdemeBilgiSatirlariniSil();
    if (b.dxMemPuanHarca.Active())
        b.dxMemPuanHarca.EmptyTable();
    // The serials must be read now, because the next call deletes the payments that hold them.
    const QStringList hediyeCekleri = GeciciHediyeCekleri();
    GeciciOdemeleriSil();

    // Only when payment rows were on the receipt are the discounts at its end taken back.
    if (gosterimVardi) {
        TOdemeButonlariEkrani odeme = m_ekran.Odeme;
        // Without a hook from the screen, the payment helper is given a direct deletion, so the
        // lines it removes also leave the temporary records.
        if (!odeme.GeciciSatiriSil) {
            Database *db = b.LokalBaglanti();
            odeme.GeciciSatiriSil = [db](int recId) { GeciciSatiriSil(recId, db); };
        }
        TOdemeButonlari odemeButonlari(b, odeme);
        // The end of the receipt is peeled back in a fixed order: rounding, promotion document
        // discount, then gift cheque discount, with separators cleared in between. Each test sees
        // only the last line, so a separator or discount left behind would hide those above it.
        AraToplamPromosyonlariniKaldir(b);
        SondakiAyiraclariSil();
        // Moves the cursor to the last line on each call; -1 for an empty receipt matches none of
        // the types tested below.
        const auto sonTip = [&t] {
            if (t.IsEmpty())
                return -1;
            t.Last();
            return SatirTipi(t);
        };
        if (sonTip() == stYuvarlamaIndirimi)
            odemeButonlari.BelgePromosyonIndiriminiGeriAl();
        SondakiAyiraclariSil();
        if (sonTip() == stPromosyonBelgeIndirimi)
            odemeButonlari.BelgePromosyonIndiriminiGeriAl();
        if (sonTip() == stHediyeCekiIndirimi)
            odemeButonlari.BelgePromosyonIndiriminiGeriAl();
        SondakiAyiraclariSil();
    }
    // The cheques of the deleted payments are usable again.
    if (!hediyeCekleri.isEmpty())
        HediyeCekiOdemeleriniIptalEt(hediyeCekleri, b.LokalBaglanti());

    MemTable &tt = b.dxMemTotals;
    // The totals row may not exist yet, in which case there are no paid or change amounts to
    // clear.
    if (tt.Active() && !tt.IsEmpty()) {
        tt.First();
        tt.Edit();
        Yaz(tt, "PAIDTOTAL", 0.0);
        Yaz(tt, "PAYBACKTOTAL", 0.0);
        Yaz(tt, "PAYBACKCURRCODE", QString());
        tt.Post();
    }
    // The grid is rebuilt after the paid total is cleared, so it starts again from the full amount
    // due.
    DovizGridiniDoldur(b);
    b.DovizGridiHesapla();
    b.ToplamlariDovizeCevir();
    b.dxMemDovizGrid.First();
    Odaklan();
}

// ---------------------------------------------------------------------------
// Keyboard actions

bool TKisayolEylemi::Calistir(const std::function<bool()> &etiketEtkin,
                              const std::function<void()> &tikla)
{
    // The event loop below and the click handler can process further key presses, so this method
    // may be entered again before it has finished. Such a call ends here and returns false.
    if (m_boolKisayolTusunaBasildi)
        return false;
    m_boolKisayolTusunaBasildi = true;
    bool tetiklendi = false;
    try {
        // The pause lets a key repeat arrive while the flag is up, so it is ignored.
        QEventLoop bekle;
        QTimer::singleShot(100, &bekle, &QEventLoop::quit);
        bekle.exec();
        // Whether the button is enabled is asked after the pause, so a change during the wait
        // counts. A missing test counts as enabled.
        if (!etiketEtkin || etiketEtkin()) {
            // The result says that the key was accepted, even if no click handler is set.
            tetiklendi = true;
            if (tikla)
                tikla();
        }
    } catch (...) {
        // The flag must also drop when the handler throws, or the shortcut would ignore every
        // later key press. The exception itself is passed on to the caller.
        m_boolKisayolTusunaBasildi = false;
        throw;
    }
    m_boolKisayolTusunaBasildi = false;
    return tetiklendi;
}
