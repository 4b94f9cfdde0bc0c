/*
 * Puts discounts and surcharges on single lines of a sales document or on the whole document, and
 * takes them back. Each is a row of its own in dxMemSatis: a line discount follows its item line
 * and points to it by RELATEDLINENR, while a document one is appended at the end behind a
 * separator row. The public operations check their input, then work inside a TBelgeDegisikligi,
 * refresh the totals with GenelToplamHesapla and finish with Tamamla. Discounts also recompute the
 * item lines they touch through belge.Hesapla. Most helpers act on the table's current row, so the
 * order of cursor moves matters.
 */
#include "DocumentDiscounts.h"

#include <cmath>

#include <QHash>
#include <QList>
#include <QStringList>
#include <QVector>

#include "CurrencyLookups.h"
#include "DocumentChange.h"
#include "MessageHelpers.h"
#include "PromotionLookups.h"
#include "ReceiptJournal.h"
#include "RoutinesCrypto.h"
#include "RoutinesNumbers.h"
#include "SalesDocument.h"
#include "Session.h"
#include "app/Text.h"

namespace {

double R2(double value)
{
    return RoundAmount(-2, value);
}

double R6(double value)
{
    return RoundAmount(-6, value);
}

MemField F(MemTable &t, const char *alan)
{
    return t.FieldByName(QLatin1String(alan));
}

int Tip(MemTable &t)
{
    return F(t, "LINETYPE").AsInteger();
}

// Turns NaN and infinity into 0, so one bad stored number cannot spread through the sums.
double Sonlu(double value)
{
    return std::isfinite(value) ? value : 0.0;
}

// Reads the totals as last computed, from the first row of dxMemTotals; without a row the total
// counts as 0. After a line has changed, GenelToplamHesapla must run before this gives a current
// figure.
double Toplam(TSatisBelgesi &belge, const char *alan)
{
    MemTable &t = belge.dxMemTotals;
    if (!t.Active() || t.IsEmpty())
        return 0;
    return Sonlu(t.ValueAt(0, t.FieldIndex(QLatin1String(alan))).toDouble());
}

// Prices include VAT in the retail types, exclude it in the wholesale ones; the
// other types have no VAT rule for these lines.
bool PerakendeTipi(int belgeTipi)
{
    return belgeTipi == 0 || belgeTipi == 2 || belgeTipi == 4 || belgeTipi == 6;
}

bool ToptanTipi(int belgeTipi)
{
    return belgeTipi == 1 || belgeTipi == 3 || belgeTipi == 5 || belgeTipi == 7;
}

// Leaves out item lines with a zero or negative quantity, so document rates are computed only for
// lines with a positive one.
bool CanliSatir(MemTable &t)
{
    return MalzemeSatiriMi(Tip(t)) && F(t, "NETAMOUNT").AsFloat() > 0;
}

// A rate of 12.5 gives " %12.50"; QString::number ignores the locale, and the leading space lets
// the text follow a translated name.
QString YuzdeMetni(double oran)
{
    // The stored name keeps "." whatever the screen's number format.
    return QStringLiteral(" %") + QString::number(R2(Sonlu(oran)), 'f', 2);
}

void Bildir(const char *metin, const QString &deger = QString())
{
    QString m = Tr(metin);
    if (!deger.isNull())
        m.replace(QStringLiteral("%s"), deger);
    ShowNoticeMessage(m);
}

void HesapHatasiniGoster(const QString &hata)
{
    if (!hata.isEmpty())
        ShowWarningMessage(HataMetni(hata));
}

// The first line of that type whose RELATEDLINENR is the item line; 0 when none.
int BagliSatirBul(MemTable &t, int kalem, int satirTipi)
{
    const int fTip = t.FieldIndex(QStringLiteral("LINETYPE"));
    const int fBagli = t.FieldIndex(QStringLiteral("RELATEDLINENR"));
    for (int row = 0; row < t.RecordCount(); ++row) {
        if (t.ValueAt(row, fTip).toInt() == satirTipi && t.ValueAt(row, fBagli).toInt() == kalem)
            return t.RecIdAt(row);
    }
    return 0;
}

int IlkSatirBul(MemTable &t, int satirTipi)
{
    const int fTip = t.FieldIndex(QStringLiteral("LINETYPE"));
    for (int row = 0; row < t.RecordCount(); ++row) {
        if (t.ValueAt(row, fTip).toInt() == satirTipi)
            return t.RecIdAt(row);
    }
    return 0;
}

// Deletes a line and its journal row; false when the journal refused (shown).
bool SatirSil(TSatisBelgesi &belge, int recId)
{
    MemTable &t = belge.dxMemSatis;
    // A line already gone counts as deleted.
    if (!t.GotoRecId(recId))
        return true;
    const int tip = Tip(t);
    // The journal goes first: if it refuses, the table still holds the line. Separators are
    // deleted without a journal call, and so is every line when the document has no local
    // connection. Discount lines have their own journal routine.
    if (tip != stAraToplamAyraci && belge.LokalBaglanti()) {
        const bool indirim = tip == stSatirIndirimi || tip == stPromosyonSatirIndirimi;
        if (!(indirim ? IndirimSatiriniSil(belge, recId)
                      : GeciciSatiriSil(recId, belge.LokalBaglanti())))
            return false;
    }
    t.Delete();
    return true;
}

// Deletes the line and the separator that the table then stands on.
bool SatiriAyraciylaSil(TSatisBelgesi &belge, int recId)
{
    if (!SatirSil(belge, recId))
        return false;
    MemTable &t = belge.dxMemSatis;
    // Document lines are written as a separator and then the line, so the separator must go too or
    // it would stay behind alone. The emptiness check comes first because the deleted line may
    // have been the last row left.
    if (!t.IsEmpty() && Tip(t) == stAraToplamAyraci)
        t.Delete();
    return true;
}

// What a discount or surcharge line takes over from its item line.
struct Kalem
{
    int RecId = 0;
    int ItemRef = 0;
    int VariantRef = 0;
    QString DovizKodu;
    double DovizKuru = 0;
    int DovizTipi = 0;
    double NetMiktar = 0;
    QVariant Teslim;
};

// Copies the values out while the table stands on the item line; once a row is inserted, the same
// field names belong to the new row.
Kalem KalemiOku(MemTable &t)
{
    Kalem k;
    k.RecId = t.RecId();
    k.ItemRef = F(t, "ITEMREF").AsInteger();
    k.VariantRef = F(t, "VARIANTREF").AsInteger();
    k.DovizKodu = F(t, "SELLCURRCODE").AsString();
    k.DovizKuru = Sonlu(F(t, "SELLCURRRATE").AsFloat());
    k.DovizTipi = F(t, "SELLCURRTYPE").AsInteger();
    k.NetMiktar = F(t, "NETAMOUNT").AsFloat();
    k.Teslim = F(t, "TESLIM").Value();
    return k;
}

// A new row directly after the item line, left in insert state.
void KalemdenSonraEkle(MemTable &t, const Kalem &k)
{
    // Insert puts a row before the current one, so the cursor first steps to the row after the
    // item; behind the last row Append is used.
    t.GotoRecId(k.RecId);
    t.Next();
    if (t.Eof())
        t.Append();
    else
        t.Insert();
    F(t, "ITEMREF").SetValue(k.ItemRef);
    F(t, "VARIANTREF").SetValue(k.VariantRef);
    // This link is what BagliSatirBul, TSatirIndirimleri and KalemeGit follow back to the item
    // line.
    F(t, "RELATEDLINENR").SetValue(k.RecId);
    F(t, "SELLCURRCODE").SetValue(k.DovizKodu);
    F(t, "SELLCURRRATE").SetValue(k.DovizKuru);
    F(t, "SELLCURRTYPE").SetValue(k.DovizTipi);
    F(t, "TESLIM").SetValue(k.Teslim);
    F(t, "GUID").SetValue(GuidOlustur());
}

// The VAT of a surcharge of `tutar` at the rate `kdv`: prices with VAT in the
// retail types (base at five decimals), without it in the wholesale ones.
void MasrafKdvsiniYaz(MemTable &t, int belgeTipi, double tutar, double kdv)
{
    // In a retail type 100 at 18 % gives a base of 100 / 1.18 = 84.74576 and VAT of 15.2542368,
    // stored as 84.75 and 15.25. In a wholesale type the same 100 is the base and the VAT is 18.
    // Document types outside 0 to 7 get no VAT fields here.
    if (PerakendeTipi(belgeTipi)) {
        const double matrah = RoundAmount(-5, tutar / (1 + kdv / 100));
        const double vergi = matrah * kdv / 100;
        F(t, "VATMATRAH").SetValue(R2(matrah));
        F(t, "VATAMNT").SetValue(R2(vergi));
        F(t, "VATMATRAH_NOROUND").SetValue(RoundAmount(-8, matrah));
        F(t, "VATMATRAH_NOROUNDDVZ").SetValue(RoundAmount(-8, matrah));
        F(t, "VATAMNT_NOROUND").SetValue(RoundAmount(-8, vergi));
        F(t, "VATAMNT_NOROUNDDVZ").SetValue(RoundAmount(-8, vergi));
    } else if (ToptanTipi(belgeTipi)) {
        const double vergi = tutar * kdv / 100;
        F(t, "VATMATRAH").SetValue(R2(tutar));
        F(t, "VATAMNT").SetValue(R2(vergi));
        F(t, "VATMATRAH_NOROUND").SetValue(tutar);
        F(t, "VATMATRAH_NOROUNDDVZ").SetValue(tutar);
        F(t, "VATAMNT_NOROUND").SetValue(vergi);
        F(t, "VATAMNT_NOROUNDDVZ").SetValue(vergi);
    }
    F(t, "TOTALDISCOUNTS").SetValue(0.0);
    F(t, "ADDTAXAMOUNT").SetValue(0.0);
    F(t, "DISCTYPE").SetValue(0);
}

// A VAT rate whose split would divide by zero.
bool KdvOraniGecersiz(int belgeTipi, double kdv)
{
    // A retail rate of -100 gives 1 + -100 / 100 = 0, the divisor in MasrafKdvsiniYaz; wholesale
    // types only multiply by the rate.
    return !std::isfinite(kdv) || (PerakendeTipi(belgeTipi) && 1 + kdv / 100 == 0);
}

// The line discounts of every item line, read once per operation and kept in
// step with the lines the operation deletes.
class TSatirIndirimleri
{
public:
    // Of every item line, or of `yalnizKalem` alone when it is given.
    explicit TSatirIndirimleri(MemTable &t, int yalnizKalem = 0)
    {
        const int fTip = t.FieldIndex(QStringLiteral("LINETYPE"));
        const int fOran = t.FieldIndex(QStringLiteral("RATE"));
        const int fBagli = t.FieldIndex(QStringLiteral("RELATEDLINENR"));
        // Read as numbers: a walk of every line at every discount.
        const int satirlar = t.RecordCount();
        for (int row = 0; row < satirlar; ++row) {
            const int bagli = int(t.NumberAt(row, fBagli));
            if (yalnizKalem != 0 && bagli != yalnizKalem)
                continue;
            const int tip = int(t.NumberAt(row, fTip));
            if (tip == stSatirIndirimi || tip == stPromosyonSatirIndirimi)
                m_satirlar[bagli].append({t.RecIdAt(row), tip, Sonlu(t.NumberAt(row, fOran))});
        }
    }

    int Ilk(int kalem, int tip) const
    {
        for (const Kayit &k : m_satirlar.value(kalem)) {
            if (k.tip == tip)
                return k.recId;
        }
        return 0;
    }

    // Must follow each successful SatirSil of a discount line, or Oranlar would go on counting the
    // deleted rate.
    void Sil(int kalem, int recId)
    {
        auto it = m_satirlar.find(kalem);
        if (it == m_satirlar.end())
            return;
        it->removeIf([recId](const Kayit &k) { return k.recId == recId; });
    }

    // Stored rates fill slots 0 to 8 in table order and the new one goes to slot 9, so a tenth
    // stored rate is left out. Stored rates 10 and 5 with a new 20 give 10, 5, seven zeros and 20.
    TArrExtended Oranlar(int kalem, double ekOran) const
    {
        TArrExtended oranlar{};
        int sayi = 0;
        for (const Kayit &k : m_satirlar.value(kalem)) {
            if (sayi == 9)
                break;
            oranlar[sayi++] = k.oran;
        }
        if (ekOran > 0)
            oranlar[9] = ekOran;
        return oranlar;
    }

private:
    struct Kayit
    {
        int recId;
        int tip;
        double oran;
    };
    QHash<int, QVector<Kayit>> m_satirlar;
};

// The discount lines of one item line go, then the item line is computed with
// its remaining rates and `oran` and a new discount line follows it. False when
// the journal or the calculator refused (shown); the caller undoes.
bool KalemeIndirimYaz(TSatisBelgesi &belge, TSatirIndirimleri &indirimler, int kalemRecId,
                      double fltIndirim, double oran, double fltMalzemeTutar,
                      const QString &strIndirimOzelkod, bool tutarli, bool iptal,
                      int iPromosyonTipi, int indirimSatirTipi, int indirimSatirDiscType)
{
    MemTable &t = belge.dxMemSatis;
    if (!t.GotoRecId(kalemRecId))
        return false;
    const Kalem k = KalemiOku(t);
    // At most one line of each type is removed, the first one; the rates of further lines remain
    // in `indirimler`.
    for (const int tip : {int(stSatirIndirimi), int(stPromosyonSatirIndirimi)}) {
        const int eski = indirimler.Ilk(k.RecId, tip);
        if (eski == 0)
            continue;
        if (!SatirSil(belge, eski))
            return false;
        indirimler.Sil(k.RecId, eski);
    }

    // Deleting may have moved the cursor, and SatiriYenidenHesapla works on the current row.
    t.GotoRecId(k.RecId);
    QString hata;
    const TArrExtended oranlar = iptal ? TArrExtended{} : indirimler.Oranlar(k.RecId, oran);
    if (!belge.SatiriYenidenHesapla(itMlzYuzdeInd, oranlar, nullptr, -2, &hata)) {
        HesapHatasiniGoster(hata);
        return false;
    }
    F(t, "DISC1CODE").SetValue(strIndirimOzelkod);
    F(t, "DISCTYPE").SetValue(iPromosyonTipi > 0 ? iPromosyonTipi : 0);
    const double iskonto = belge.Hesapla.fltSatirIskTutari;
    if (!t.Post())
        return false;
    // A cancellation ends here: the old discount lines are gone and no new one follows.
    if (iptal)
        return true;

    KalemdenSonraEkle(t, k);
    F(t, "LINETYPE").SetValue(indirimSatirTipi);
    F(t, "DISC1CODE").SetValue(strIndirimOzelkod);
    F(t, "NETAMOUNT").SetValue(k.NetMiktar);
    F(t, "RELATEDSTTOTAL").SetValue(fltMalzemeTutar);
    F(t, "DISCTYPE").SetValue(indirimSatirDiscType);
    // The two kinds run in opposite directions. An amount is given in the line's currency and
    // converted to the local total; a percentage takes the local amount from the calculator and
    // derives the currency amount. Both are stored negative: a calculated discount of 5 gives a
    // TOTAL of -5.
    if (tutarli) {
        const double doviz = R2(-fltIndirim);
        F(t, "ITEMNAME").SetValue(Tr("Satır indirimi tutarsal"));
        F(t, "RATE").SetValue(R6(oran));
        F(t, "CURRTOTAL").SetValue(doviz);
        F(t, "TOTAL").SetValue(R2(DovizTutariniCevir(k.DovizKuru, doviz)));
    } else {
        const double tutar = R2(-iskonto);
        F(t, "ITEMNAME").SetValue(SatirIndirimiAdi(fltIndirim));
        F(t, "RATE").SetValue(fltIndirim);
        F(t, "TOTAL").SetValue(tutar);
        F(t, "CURRTOTAL").SetValue(R2(BirimBasinaTutar(tutar, k.DovizKuru)));
    }
    return t.Post();
}

// Kalem: the table stands on an item line. Dur: the line is of another kind and is left alone.
// Yetim: the line was an orphan. The callers go on only with Kalem.
enum class TKalemSecimi { Kalem, Dur, Yetim };

// From a discount or surcharge line to its item line. An orphan (its item line
// is gone) is deleted with its journal row.
TKalemSecimi KalemeGit(TSatisBelgesi &belge)
{
    MemTable &t = belge.dxMemSatis;
    const int tip = Tip(t);
    if (tip != stSatirIndirimi && tip != stPromosyonSatirIndirimi && tip != stSatirMasrafi)
        return MalzemeSatiriMi(tip) ? TKalemSecimi::Kalem : TKalemSecimi::Dur;
    const int secili = t.RecId();
    const int bagli = F(t, "RELATEDLINENR").AsInteger();
    if (bagli > 0 && t.GotoRecId(bagli) && MalzemeSatiriMi(Tip(t)))
        return TKalemSecimi::Kalem;
    // The clean-up opens its own document change, so callers run KalemeGit before they start
    // theirs. SatirSil gets the remembered id because the lookup above may have moved the cursor.
    TBelgeDegisikligi degisiklik(belge);
    if (degisiklik.Basladi() && SatirSil(belge, secili)) {
        belge.GenelToplamHesapla();
        degisiklik.Tamamla();
    }
    return TKalemSecimi::Yetim;
}

bool YuzdeTuru(TIndirimTipleri tur)
{
    return tur == itBelgeYuzdeInd || tur == itYuvarlamaYuzdeInd || tur == itPromosyonYuzdeInd ||
           tur == itHediyeCekiYuzdeInd;
}

bool TutarTuru(TIndirimTipleri tur)
{
    return tur == itBelgeTutarInd || tur == itYuvarlamaTutarInd || tur == itPromosyonTutarInd ||
           tur == itHediyeCekiTutarInd;
}

int BelgeIndirimiSatirTipi(TIndirimTipleri tur)
{
    switch (tur) {
    case itPromosyonYuzdeInd:
    case itPromosyonTutarInd:
        return stPromosyonBelgeIndirimi;
    case itYuvarlamaYuzdeInd:
    case itYuvarlamaTutarInd:
        return stYuvarlamaIndirimi;
    case itHediyeCekiYuzdeInd:
    case itHediyeCekiTutarInd:
        return stHediyeCekiIndirimi;
    default:
        return stBelgeIndirimi;
    }
}

bool OranVarMi(const TArrExtended &oranlar)
{
    for (int i = 0; i < 9; ++i) {
        if (oranlar[i] > 0)
            return true;
    }
    return false;
}

// Takes back the earlier document discount line and recomputes the lines with
// the rates that remain.
bool OncekiBelgeIndiriminiKaldir(TSatisBelgesi &belge, int recId, TIndirimTipleri yeniTur)
{
    belge.boolBelgedeIndirimVar = false;
    if (!SatiriAyraciylaSil(belge, recId))
        return false;
    const TIndirimTipleri hesapTuru = yeniTur == itBelgeIndIptal ? itBelgeYuzdeInd : yeniTur;
    // Read after the deletion, so the removed rate is no longer among them. The line rates are
    // collected once for the whole document before the loop moves the cursor.
    const TArrExtended belgeOranlari = belge.BelgeIskontolariniBul(0);
    const QHash<int, TArrExtended> satirOranlari = belge.SatirIskontolariHaritasi();
    MemTable &t = belge.dxMemSatis;
    for (t.First(); !t.Eof(); t.Next()) {
        if (!CanliSatir(t))
            continue;
        QString hata;
        if (!belge.SatiriYenidenHesapla(hesapTuru, satirOranlari.value(t.RecId()), &belgeOranlari,
                                        -2, &hata)) {
            HesapHatasiniGoster(hata);
            return false;
        }
        // SatiriYenidenHesapla leaves the row open for editing; Post stores it before Next moves
        // on.
        if (!t.Post())
            return false;
    }
    // The totals must be fresh here: BelgeyeIndirimUygula reads NETTOTAL next as the base for an
    // amount.
    belge.GenelToplamHesapla();
    return true;
}

} // namespace

QString SatirIndirimiAdi(double oran)
{
    return Tr("Satır indirimi") + YuzdeMetni(oran);
}

// The percentage kinds carry the rate in the name; the amount kinds do not. A kind outside the
// list, the cancellation included, gets an empty name.
QString BelgeIndirimiAdi(TIndirimTipleri iIndirimTipi, double oran)
{
    switch (iIndirimTipi) {
    case itBelgeYuzdeInd:
        return Tr("Belge indirimi") + YuzdeMetni(oran);
    case itBelgeTutarInd:
        return Tr("Belge indirimi tutarsal");
    case itYuvarlamaYuzdeInd:
        return Tr("Yuvarlama indirimi") + YuzdeMetni(oran);
    case itYuvarlamaTutarInd:
        return Tr("Yuvarlama indirimi tutarsal");
    case itPromosyonYuzdeInd:
        return Tr("Promosyon indirimi") + YuzdeMetni(oran);
    case itPromosyonTutarInd:
        return Tr("Promosyon indirimi tutarsal");
    case itHediyeCekiYuzdeInd:
        return Tr("Hediye çeki indirimi") + YuzdeMetni(oran);
    case itHediyeCekiTutarInd:
        return Tr("Hediye çeki indirimi");
    default:
        return QString();
    }
}

// Puts a discount on the item line under the cursor, or on the item that a selected discount or
// surcharge line belongs to, or cancels it. Checks and the move to the item line come before the
// change is opened, so a refusal up to there leaves the lines as they were, apart from an orphan
// that KalemeGit removes. On success the cursor is sent back to the item line.
bool SatirIndirimUygula(TSatisBelgesi &belge, double fltIndirim, double fltMalzemeTutar,
                        const QString &strIndirimOzelkod, TIndirimTipleri iIndirimTipi,
                        int iPromosyonTipi)
{
    MemTable &t = belge.dxMemSatis;
    // A row still in edit state is refused, because the steps below move the cursor and post rows
    // of their own.
    if (!t.Active() || t.IsEmpty() || t.RecNo() <= 0 || t.IsEditing())
        return false;
    const bool iptal = iIndirimTipi == itMlzIndIptal || iIndirimTipi == itBelgeIndIptal;
    const auto iptalSatiriMesaji = [iIndirimTipi] {
        if (iIndirimTipi == itMlzIndIptal)
            Bildir("Ürüne ait iptal satırı olduğu için indirim iptal edilemez.");
        else if (iIndirimTipi == itMlzYuzdeInd || iIndirimTipi == itMlzTutarInd)
            Bildir("Ürüne ait iptal satırı olduğu için indirim işlemi yapılamaz.");
    };
    if (F(t, "NETAMOUNT").AsFloat() == 0) {
        iptalSatiriMesaji();
        return false;
    }
    switch (Tip(t)) {
    case stIptal:
    case stBelgeIndirimi:
    case stPromosyonBelgeIndirimi:
    case stYuvarlamaIndirimi:
    case stPuanIndirimi:
    case stHediyeCekiIndirimi:
        return false;
    default:
        break;
    }
    if (iIndirimTipi != itMlzYuzdeInd && iIndirimTipi != itMlzTutarInd && !iptal)
        return false;
    // Written as a negated comparison so that NaN fails too.
    if (!iptal && !(fltIndirim > 0 && std::isfinite(fltIndirim)))
        return false;
    if (KalemeGit(belge) != TKalemSecimi::Kalem)
        return false;
    // Tested again because KalemeGit may have moved from a linked line to its item line.
    if (F(t, "CANCELLED").AsInteger() == 1 || F(t, "NETAMOUNT").AsFloat() == 0) {
        iptalSatiriMesaji();
        return false;
    }

    // An amount becomes the rate it is of the line; a line without amount has no rate.
    double oran = iptal ? 0.0 : fltIndirim;
    const bool tutarli = iIndirimTipi == itMlzTutarInd;
    if (tutarli) {
        // The base is CURRTOTAL in the retail types and VATMATRAH plus VATAMNT in the wholesale
        // ones, so it includes VAT in both. A discount of 5 on 50 becomes a rate of 10. Other
        // types keep a base of 0 and are refused.
        double taban = 0;
        if (PerakendeTipi(belge.FBelgeTipi))
            taban = F(t, "CURRTOTAL").AsFloat();
        else if (ToptanTipi(belge.FBelgeTipi))
            taban = F(t, "VATMATRAH").AsFloat() + F(t, "VATAMNT").AsFloat();
        oran = taban != 0 ? fltIndirim / taban * 100 : 0.0;
        if (!std::isfinite(oran) || oran == 0) {
            Bildir("İndirim tutarı malzeme tutarından büyük olmamalıdır.");
            return false;
        }
    }

    const int kalem = t.RecId();
    TBelgeDegisikligi degisiklik(belge);
    if (!degisiklik.Basladi())
        return false;
    TSatirIndirimleri indirimler(t, kalem);
    // Types 6 and 121 write the line as a promotion discount; type 120 alone is carried into
    // DISCTYPE of the discount line, while the item line takes any positive type.
    const bool promosyonSatiri = iPromosyonTipi == 6 || iPromosyonTipi == 121;
    if (!KalemeIndirimYaz(belge, indirimler, kalem, fltIndirim, oran, fltMalzemeTutar,
                          strIndirimOzelkod, tutarli, iptal, iPromosyonTipi,
                          promosyonSatiri ? stPromosyonSatirIndirimi : stSatirIndirimi,
                          iPromosyonTipi == 120 ? 120 : 0))
        return false;
    belge.GenelToplamHesapla();
    belge.Hesapla.Clear();
    if (!degisiklik.Tamamla())
        return false;
    t.GotoRecId(kalem);
    return true;
}

// Puts a surcharge line behind an item line, or cancels it. The item line itself is not
// recomputed: the surcharge is a row with its own VAT.
bool SatiraMasrafUygula(TSatisBelgesi &belge, double fltMasraf, double fltBagliMalzemeTutari,
                        double fltKDVOrani, const QString &strMasrafKodu,
                        TMasrafTipleri iMasrafTipi)
{
    MemTable &t = belge.dxMemSatis;
    if (!t.Active() || t.IsEmpty() || t.RecNo() <= 0 || t.IsEditing())
        return false;
    const bool iptal = iMasrafTipi == mtMlzIptal || iMasrafTipi == mtBelgeIptal;
    const auto iptalSatiriMesaji = [iMasrafTipi] {
        if (iMasrafTipi == mtMlzIptal)
            Bildir("Ürüne ait iptal satırı olduğu için masraf iptal edilemez.");
        else if (iMasrafTipi == mtMlzYuzde || iMasrafTipi == mtMlzTutar)
            Bildir("Ürüne ait iptal satırı olduğu için masraf işlemi yapılamaz.");
    };
    if (F(t, "NETAMOUNT").AsFloat() == 0) {
        iptalSatiriMesaji();
        return false;
    }
    switch (Tip(t)) {
    case stIptal:
    case stBelgeIndirimi:
    case stPromosyonBelgeIndirimi:
    case stYuvarlamaIndirimi:
    case stPuanIndirimi:
    case stBelgeMasrafi:
    case stHediyeCekiIndirimi:
        return false;
    default:
        break;
    }
    if (iMasrafTipi != mtMlzYuzde && iMasrafTipi != mtMlzTutar && !iptal)
        return false;
    if (!iptal && !(fltMasraf > 0 && std::isfinite(fltMasraf)))
        return false;
    if (!iptal && KdvOraniGecersiz(belge.FBelgeTipi, fltKDVOrani))
        return false;
    if (KalemeGit(belge) != TKalemSecimi::Kalem)
        return false;
    if (F(t, "CANCELLED").AsInteger() == 1 || F(t, "NETAMOUNT").AsFloat() == 0) {
        iptalSatiriMesaji();
        return false;
    }

    const Kalem k = KalemiOku(t);
    TBelgeDegisikligi degisiklik(belge);
    if (!degisiklik.Basladi())
        return false;
    // The earlier surcharge goes in either case; a cancellation adds nothing after that and only
    // refreshes the totals.
    if (const int eski = BagliSatirBul(t, k.RecId, stSatirMasrafi); eski && !SatirSil(belge, eski))
        return false;
    if (!iptal) {
        double tutar, doviz, yuzde;
        // At a currency rate of 1 and a related amount of 200, a surcharge of 10 shows 5 percent,
        // and 5 percent gives 10. The percentage is taken of fltBagliMalzemeTutari, which the
        // caller supplies, and not of a field of the line.
        if (iMasrafTipi == mtMlzTutar) {
            doviz = R2(fltMasraf);
            tutar = R2(DovizTutariniCevir(k.DovizKuru, doviz));
            // A related amount of 0 has no percentage to show.
            yuzde = fltBagliMalzemeTutari != 0 ? R6(tutar / fltBagliMalzemeTutari * 100) : 0.0;
        } else {
            yuzde = R6(fltMasraf);
            tutar = R2(fltBagliMalzemeTutari * fltMasraf / 100);
            // The percentage of the local amount, shown in the line's currency too.
            doviz = k.DovizKuru == 1 ? tutar : R2(BirimBasinaTutar(tutar, k.DovizKuru));
        }
        if (!std::isfinite(tutar) || !std::isfinite(yuzde))
            return false;
        KalemdenSonraEkle(t, k);
        F(t, "LINETYPE").SetValue(int(stSatirMasrafi));
        F(t, "DISC1CODE").SetValue(strMasrafKodu);
        F(t, "ITEMNAME").SetValue(strMasrafKodu);
        F(t, "NETAMOUNT").SetValue(1.0);
        // RATE holds the VAT rate on surcharge lines, where discount lines hold the discount rate;
        // the surcharge percentage goes to DISC1.
        F(t, "RATE").SetValue(fltKDVOrani);
        F(t, "TOTAL").SetValue(tutar);
        F(t, "CURRTOTAL").SetValue(doviz);
        F(t, "DISC1").SetValue(yuzde);
        F(t, "RELATEDSTTOTAL").SetValue(fltBagliMalzemeTutari);
        MasrafKdvsiniYaz(t, belge.FBelgeTipi, tutar, fltKDVOrani);
        if (!t.Post())
            return false;
    }
    belge.GenelToplamHesapla();
    if (!degisiklik.Tamamla())
        return false;
    t.GotoRecId(k.RecId);
    return true;
}

// Applies a discount to the whole document. Each item line with a positive quantity is recomputed
// with its share, then a separator and one discount line are appended to record the sum. Input and
// exchange rate are checked before the change is opened; a failure after that returns without
// reaching Tamamla.
bool BelgeyeIndirimUygula(TSatisBelgesi &belge, double fltIndirim, const QString &strIndirimOzelkod,
                          TIndirimTipleri iIndirimTipi, const QString &strDovizKodu,
                          int iDovizReferansi, double fltDovizKuru)
{
    const SessionValues &s = Session();
    MemTable &t = belge.dxMemSatis;
    if (!t.Active() || t.IsEditing())
        return false;
    // Kept at entry, because the totals are recomputed before a rounding line takes this amount.
    const double yuvarlamaToplami = Toplam(belge, "ROUNDTOTAL");
    const QString dovizKodu = strDovizKodu.isEmpty() ? s.YerelParaBirimiKodu : strDovizKodu;
    const int dovizTipi = iDovizReferansi == 0 ? s.YerelParaBirimiTipi : iDovizReferansi;
    const bool yerel = dovizTipi == s.YerelParaBirimiTipi;
    const double kur = Sonlu(fltDovizKuru);

    // A range test: it relies on the order in which the enum declares its values.
    if (iIndirimTipi < itBelgeYuzdeInd || iIndirimTipi > itHediyeCekiTutarInd)
        return false;
    const bool iptal = iIndirimTipi == itBelgeIndIptal;
    if (!iptal && !(fltIndirim > 0 && std::isfinite(fltIndirim)))
        return false;
    const bool tutarli = TutarTuru(iIndirimTipi);
    double tutar = 0;
    if (tutarli) {
        tutar = yerel ? fltIndirim : R2(DovizTutariniCevir(kur, fltIndirim));
        // A missing exchange rate shows up here as an amount that is not positive.
        if (!(tutar > 0)) {
            Bildir("%s döviz koduna ait kur bulunamadı.", dovizKodu);
            return false;
        }
    }

    TBelgeDegisikligi degisiklik(belge);
    if (!degisiklik.Basladi())
        return false;
    // A document or promotion discount replaces the first earlier line of its own type. Rounding
    // and gift-cheque discounts leave eskiTip at 0, so they add to what is there.
    int eskiTip = 0;
    if (iIndirimTipi == itBelgeYuzdeInd || iIndirimTipi == itBelgeTutarInd || iptal)
        eskiTip = stBelgeIndirimi;
    else if (iIndirimTipi == itPromosyonYuzdeInd || iIndirimTipi == itPromosyonTutarInd)
        eskiTip = stPromosyonBelgeIndirimi;
    if (eskiTip != 0) {
        if (const int eski = IlkSatirBul(t, eskiTip);
            eski && !OncekiBelgeIndiriminiKaldir(belge, eski, iIndirimTipi))
            return false;
    }

    // An amount becomes the rate it is of the receipt without its surcharges.
    double oran = iptal ? 0.0 : fltIndirim;
    TIndirimTipleri hesapTuru = iptal ? itBelgeYuzdeInd : iIndirimTipi;
    if (tutarli) {
        // Read after the old discount was taken back, so the base no longer contains it. With a
        // NETTOTAL of 110, surcharges of 10 and a discount of 20 the rate is 20 / 100 = 20
        // percent.
        const double taban = Toplam(belge, "NETTOTAL") - Toplam(belge, "TOTALSURCHARGE");
        oran = taban > 0 ? tutar / taban * 100 : 0.0;
        if (!(taban > 0) || !std::isfinite(oran)) {
            // Undone before the message, so that the change is not left open while the notice is
            // shown.
            degisiklik.GeriAl();
            Bildir("Belge toplamı sıfır olduğu için indirim yapılamaz.");
            return false;
        }
        hesapTuru = itBelgeYuzdeInd;
    }

    // The new line records what this discount adds: the shares with every rate
    // less the shares the earlier rates already gave.
    const TArrExtended oncekiOranlar = belge.BelgeIskontolariniBul(0);
    const TArrExtended belgeOranlari = belge.BelgeIskontolariniBul(oran);
    // If the shares with every rate come to 19 and the earlier rates alone account for 10, the new
    // line records 9. Without earlier rates, or for an amount kind, the extra calculation is
    // skipped.
    const bool farkAl = YuzdeTuru(iIndirimTipi) && OranVarMi(oncekiOranlar);
    const QHash<int, TArrExtended> satirOranlari = belge.SatirIskontolariHaritasi();
    double paylar = 0, oncekiPaylar = 0;
    for (t.First(); !t.Eof(); t.Next()) {
        if (!CanliSatir(t))
            continue;
        const TArrExtended satir = satirOranlari.value(t.RecId());
        QString hata;
        if (farkAl) {
            // A trial run with the earlier rates: its share is added up and Cancel throws the
            // row's edits away, so the real calculation starts from the stored values.
            if (!belge.SatiriYenidenHesapla(hesapTuru, satir, &oncekiOranlar, -6, &hata)) {
                HesapHatasiniGoster(hata);
                return false;
            }
            oncekiPaylar += belge.Hesapla.fltToplamBelgeAltiIskTutari;
            t.Cancel();
        }
        if (!belge.SatiriYenidenHesapla(hesapTuru, satir, &belgeOranlari, -6, &hata)) {
            HesapHatasiniGoster(hata);
            return false;
        }
        paylar += belge.Hesapla.fltToplamBelgeAltiIskTutari;
        if (!t.Post())
            return false;
    }
    belge.GenelToplamHesapla();
    // By now the lines have been recomputed without the cancelled discount; no new line is
    // written.
    if (iptal) {
        belge.Hesapla.Clear();
        return degisiklik.Tamamla();
    }

    // SatiriAyraciylaSil counts on this pair, separator first and discount line after it.
    t.Last();
    t.Append();
    F(t, "LINETYPE").SetValue(int(stAraToplamAyraci));
    if (!t.Post())
        return false;
    // Three sources: a rounding percentage takes the rounding total kept at entry, an amount is
    // taken as given, and the other percentages take the sum of the shares.
    double satirTutari;
    if (iIndirimTipi == itYuvarlamaYuzdeInd)
        satirTutari = -yuvarlamaToplami;
    else if (tutarli)
        satirTutari = -fltIndirim;
    else
        satirTutari = -(paylar - oncekiPaylar);
    t.Append();
    F(t, "LINETYPE").SetValue(BelgeIndirimiSatirTipi(iIndirimTipi));
    F(t, "DISC1CODE").SetValue(strIndirimOzelkod);
    F(t, "NETAMOUNT").SetValue(1.0);
    F(t, "ITEMNAME").SetValue(BelgeIndirimiAdi(iIndirimTipi, fltIndirim));
    F(t, "RATE").SetValue(tutarli ? R6(oran) : fltIndirim);
    F(t, "DISCTYPE").SetValue(0);
    F(t, "GUID").SetValue(GuidOlustur());
    double dovizTutari;
    if (yerel) {
        satirTutari = R2(satirTutari);
        dovizTutari = satirTutari;
        F(t, "SELLCURRCODE").SetValue(s.YerelParaBirimiKodu);
        F(t, "SELLCURRRATE").SetValue(1.0);
        F(t, "SELLCURRTYPE").SetValue(s.YerelParaBirimiTipi);
    } else {
        // An amount was entered in the foreign currency and is converted to local; a percentage
        // was summed in local money and is converted the other way.
        if (tutarli) {
            dovizTutari = R2(satirTutari);
            satirTutari = R2(DovizTutariniCevir(kur, satirTutari));
        } else {
            satirTutari = R2(satirTutari);
            dovizTutari = R2(BirimBasinaTutar(satirTutari, kur));
        }
        F(t, "SELLCURRCODE").SetValue(dovizKodu);
        F(t, "SELLCURRRATE").SetValue(kur);
        F(t, "SELLCURRTYPE").SetValue(dovizTipi);
    }
    F(t, "TOTAL").SetValue(satirTutari);
    F(t, "CURRTOTAL").SetValue(dovizTutari);
    if (!t.Post())
        return false;
    belge.boolBelgedeIndirimVar = true;
    belge.Hesapla.Clear();
    return degisiklik.Tamamla();
}

// Adds a surcharge to the whole document after removing the earlier one. Unlike a document
// discount it recomputes no item line; it is one row with its own VAT.
bool BelgeyeMasrafUygula(TSatisBelgesi &belge, double fltMasraf, double fltKDVOrani,
                         const QString &strMasrafKodu, TMasrafTipleri iMasrafTipi,
                         const QString &strDovizKodu, int iDovizReferansi, double fltDovizKuru)
{
    const SessionValues &s = Session();
    MemTable &t = belge.dxMemSatis;
    if (!t.Active() || t.IsEditing())
        return false;
    if (iMasrafTipi < mtBelgeYuzde || iMasrafTipi > mtBelgeIptal)
        return false;
    const bool iptal = iMasrafTipi == mtBelgeIptal;
    if (!iptal && !(fltMasraf > 0 && std::isfinite(fltMasraf)))
        return false;
    if (!iptal && KdvOraniGecersiz(belge.FBelgeTipi, fltKDVOrani))
        return false;
    const QString dovizKodu = strDovizKodu.isEmpty() ? s.YerelParaBirimiKodu : strDovizKodu;
    const int dovizTipi = iDovizReferansi == 0 ? s.YerelParaBirimiTipi : iDovizReferansi;
    const bool yerel = dovizTipi == s.YerelParaBirimiTipi;
    const double kur = Sonlu(fltDovizKuru);
    // The rate is needed for both kinds: an amount is converted to local money, a percentage to
    // the foreign currency.
    if (!iptal && !yerel && !(kur > 0)) {
        Bildir("%s döviz koduna ait kur bulunamadı.", dovizKodu);
        return false;
    }

    TBelgeDegisikligi degisiklik(belge);
    if (!degisiklik.Basladi())
        return false;
    if (const int eski = IlkSatirBul(t, stBelgeMasrafi)) {
        belge.boolBelgedeMasrafVar = false;
        if (!SatiriAyraciylaSil(belge, eski))
            return false;
        belge.GenelToplamHesapla();
    }
    if (iptal)
        return degisiklik.Tamamla();

    // Read after the old surcharge is gone and the totals are refreshed. A gross of 200 at 5
    // percent gives 10, and an amount of 10 in local currency shows 5 percent.
    const double brut = Toplam(belge, "TOTAL");
    double tutar, doviz, yuzde;
    if (iMasrafTipi == mtBelgeTutar) {
        tutar = yerel ? R2(fltMasraf) : R2(DovizTutariniCevir(kur, fltMasraf));
        doviz = R2(fltMasraf);
        // A receipt without gross has no percentage to show.
        yuzde = brut != 0 ? R6(tutar / brut * 100) : 0.0;
    } else {
        yuzde = R6(fltMasraf);
        tutar = R2(brut * fltMasraf / 100);
        doviz = yerel ? tutar : R2(BirimBasinaTutar(tutar, kur));
    }
    if (!std::isfinite(tutar) || !std::isfinite(yuzde))
        return false;

    t.Last();
    t.Append();
    F(t, "LINETYPE").SetValue(int(stAraToplamAyraci));
    if (!t.Post())
        return false;
    t.Append();
    F(t, "LINETYPE").SetValue(int(stBelgeMasrafi));
    F(t, "DISC1CODE").SetValue(strMasrafKodu);
    F(t, "ITEMNAME").SetValue(strMasrafKodu);
    F(t, "NETAMOUNT").SetValue(1.0);
    F(t, "RATE").SetValue(fltKDVOrani);
    F(t, "TOTAL").SetValue(tutar);
    F(t, "CURRTOTAL").SetValue(doviz);
    F(t, "DISC1").SetValue(yuzde);
    F(t, "SELLCURRCODE").SetValue(yerel ? s.YerelParaBirimiKodu : dovizKodu);
    F(t, "SELLCURRRATE").SetValue(yerel ? 1.0 : kur);
    F(t, "SELLCURRTYPE").SetValue(yerel ? s.YerelParaBirimiTipi : dovizTipi);
    F(t, "GUID").SetValue(GuidOlustur());
    MasrafKdvsiniYaz(t, belge.FBelgeTipi, tutar, fltKDVOrani);
    if (!t.Post())
        return false;
    belge.GenelToplamHesapla();
    belge.boolBelgedeMasrafVar = true;
    return degisiklik.Tamamla();
}

// Gives the item lines the same percentage. The kind parameter is not used: each line is written
// as an ordinary percentage discount. A line that cannot be written ends the whole operation with
// false, while cancelled lines and barred items are just skipped.
bool TumSatirlaraIndirimUygula(TSatisBelgesi &belge, double fltIndirim, double fltMalzemeTutar,
                               const QString &strIndirimOzelkod, TIndirimTipleri,
                               int iPromosyonTipi)
{
    MemTable &t = belge.dxMemSatis;
    if (!t.Active() || t.IsEmpty() || t.IsEditing() ||
        !(fltIndirim > 0 && std::isfinite(fltIndirim)))
        return false;
    // The item lines as they are now; the discount lines added on the way are not visited.
    QList<int> kalemler;
    {
        const int fTip = t.FieldIndex(QStringLiteral("LINETYPE"));
        const int fNet = t.FieldIndex(QStringLiteral("NETAMOUNT"));
        // Record ids are collected because row numbers shift as discount lines come and go.
        for (int row = 0; row < t.RecordCount(); ++row) {
            if (MalzemeSatiriMi(t.ValueAt(row, fTip).toInt()) &&
                t.ValueAt(row, fNet).toDouble() != 0)
                kalemler << t.RecIdAt(row);
        }
    }
    const int secili = t.RecId();
    QStringList yasaklilar;
    TBelgeDegisikligi degisiklik(belge);
    if (!degisiklik.Basladi())
        return false;
    // One read serves all items; KalemeIndirimYaz drops the lines it deletes from it.
    TSatirIndirimleri indirimler(t);
    Database *db = belge.LokalBaglanti();
    for (const int kalem : kalemler) {
        if (!t.GotoRecId(kalem) || F(t, "CANCELLED").AsInteger() == 1)
            continue;
        // Without a local connection no item is looked up, so none is barred.
        if (db && IndirimYasakliMalzemeMi(F(t, "ITEMREF").AsInteger(), F(t, "RYNCODE").AsString(),
                                          F(t, "CATEGORYCODE").AsString(), db)) {
            yasaklilar << F(t, "ITEMNAME").AsString();
            continue;
        }
        if (!KalemeIndirimYaz(belge, indirimler, kalem, fltIndirim, fltIndirim, fltMalzemeTutar,
                              strIndirimOzelkod, false, false, iPromosyonTipi, stSatirIndirimi, 0))
            return false;
    }
    belge.GenelToplamHesapla();
    belge.Hesapla.Clear();
    if (!degisiklik.Tamamla())
        return false;
    t.GotoRecId(secili);
    // The notices wait until the journal is written, one per barred line.
    for (const QString &ad : yasaklilar)
        Bildir("%s ürüne indirim uygulanamaz.", ad);
    return true;
}
