/*
 * Turns the text of the entry field into a lookup value and decides whether an entry may go on.
 * GirisMetniniCoz sorts the text by its first characters, and a barcode is then split by the scale
 * definitions into the part to look up and the digits that carry a quantity or amount. The
 * document-side routines keep that layout in the weighed-item fields of the sale, so those fields
 * and the original barcode must be set before TeraziMiktariniBul reads the digits. The lock checks
 * return true when they block, after showing their own notice. The screen is reached through the
 * hooks of TSatirEklemeEkrani, called by the wrappers at the end.
 */
#include "EntryParsing.h"

#include <cmath>

#include "CardLookups.h"
#include "Connections.h"
#include "EInvoiceUsers.h"
#include "MessageHelpers.h"
#include "OperatingChecks.h"
#include "SalesDocument.h"
#include "Session.h"
#include "SqlHelpers.h"
#include "UserRights.h"
#include "app/Text.h"
#include "db/Query.h"

namespace {

// The table's TYPE_ codes are mapped one by one, so they don't depend on the order of the enum. An
// unknown code leaves malzemeTipi untouched, and the callers treat it like a missing definition.
bool TipiCevir(int tip, TMalzemeTipi &malzemeTipi)
{
    switch (tip) {
    case 0:
        malzemeTipi = mtTeraziliGramajli;
        return true;
    case 1:
        malzemeTipi = mtTeraziliTutarli;
        return true;
    case 2:
        malzemeTipi = mtTeraziliAdetli;
        return true;
    default:
        return false;
    }
}

// The first definition whose flag is the barcode's first two characters.
const TTeraziTanimi *TanimBul(const QString &barkod, const TTeraziTanimlari &tanimlar)
{
    const QString onEk = barkod.left(2);
    // left() gives back a shorter text for a short barcode. Without this check an empty scan would
    // match a definition whose flag is blank.
    if (onEk.size() < 2)
        return nullptr;
    for (const TTeraziTanimi &t : tanimlar) {
        // A flag that is not exactly two characters after trimming can't match. The result points
        // into the list, so it is valid only while the list is unchanged.
        if (t.FLAG1.trimmed() == onEk)
            return &t;
    }
    return nullptr;
}

// The digits of a weighed barcode as a number; false when they are missing or
// not all digits.
bool HaneleriOku(const QString &metin, double &deger)
{
    // Fifteen digits fit a qint64 and are still exact in a double, which holds whole numbers up to
    // about 9.007e15.
    if (metin.isEmpty() || metin.size() > 15)
        return false;
    // Comparing with '0' and '9' also rejects signs, spaces and the digits of other scripts.
    for (QChar c : metin) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    deger = double(metin.toLongLong());
    return true;
}

void TeraziAlanlariniYaz(TSatisBelgesi &belge, const TTeraziBolumu &bolum)
{
    belge.FMalzemeTipi = bolum.MalzemeTipi;
    belge.strTeraziliUrun_FlagHanesi = bolum.FlagHanesi;
    belge.iTeraziliUrun_KodHanesi = bolum.KodHanesi;
    belge.iTeraziliUrun_GramAdetHanesi = bolum.GramAdetHanesi;
    belge.iTeraziliUrun_MiktarBoleni = bolum.MiktarBoleni;
}

// The screen's own check when it gave none: after a document discount or
// surcharge only closing the receipt is allowed.
bool BelgeAltiIslemVar(TSatisBelgesi &belge, TSatirEklemeEkrani &ekran)
{
    // The screen's answer is final: the document flags below count only when the hook is empty.
    if (ekran.BelgeAltiIslemVarMi)
        return ekran.BelgeAltiIslemVarMi();
    QString mesaj;
    if (belge.boolBelgedeIndirimVar)
        mesaj = Tr("Belge altı indirim işleminden sonra yalnızca belge kapatılabilir.");
    else if (belge.boolBelgedeMasrafVar)
        mesaj = Tr("Belge altı masraf işleminden sonra yalnızca belge kapatılabilir.");
    if (mesaj.isEmpty())
        return false;
    ShowNoticeMessage(mesaj);
    ekran.GirisiTemizle();
    ekran.GiriseOdaklan();
    return true;
}

bool IrsaliyeTipiMi(int belgeTipi)
{
    // A range test on the numeric order of the document codes: a code added between these two
    // would count as a dispatch note.
    return belgeTipi >= btPerakendeSatisIrsaliyesi && belgeTipi <= btToptanSatisIadeIrsaliyesi;
}

} // namespace

TTeraziTanimlari TeraziTanimlariniYukle(Database *baglanti)
{
    TTeraziTanimlari tanimlar;
    Database *db = baglanti ? baglanti : LocalConnection();
    if (!db)
        return tanimlar;
    Query q(*db);
    // The order decides which definition wins when two rows share a flag, since TanimBul takes the
    // first match.
    if (!OpenQuery(QStringLiteral("SELECT TYPE_, FLAG1, FLAG2, FLAG3 FROM BV_SALESDEF XXNOLOCKXX"
                                  " ORDER BY LOGICALREF"),
                   q, {}, false, false))
        return tanimlar;
    for (q.First(); !q.Eof(); q.Next()) {
        TTeraziTanimi t;
        t.TYPE_ = q.FieldByName(QStringLiteral("TYPE_")).AsInteger();
        t.FLAG1 = q.FieldByName(QStringLiteral("FLAG1")).AsString();
        // Lengths that are not whole numbers of 0 or more describe no layout.
        bool ok2 = false;
        bool ok3 = false;
        t.FLAG2 = q.FieldByName(QStringLiteral("FLAG2")).AsString().trimmed().toInt(&ok2);
        t.FLAG3 = q.FieldByName(QStringLiteral("FLAG3")).AsString().trimmed().toInt(&ok3);
        // left() returns the whole text for a negative length, so such a row would break the
        // split. A blank FLAG2 or FLAG3 fails toInt and drops the row too.
        if (!ok2 || !ok3 || t.FLAG2 < 0 || t.FLAG3 < 0)
            continue;
        tanimlar.append(t);
    }
    return tanimlar;
}

TTeraziBolumu TeraziBarkodunuBol(const QString &barkod, const TTeraziTanimlari &tanimlar)
{
    TTeraziBolumu bolum;
    bolum.Barkod = barkod;
    if (barkod.size() <= kBolunmeSiniri)
        return bolum;
    const TTeraziTanimi *t = TanimBul(barkod, tanimlar);
    TMalzemeTipi tip = mtAdetli;
    if (!t || !TipiCevir(t->TYPE_, tip))
        return bolum;
    const QString flag = t->FLAG1.trimmed();
    // Only the flag and item code must fit here; whether the quantity digits are all there is
    // checked by TeraziMiktariniBul.
    if (flag.size() + t->FLAG2 > barkod.size())
        return bolum;
    // The fields are filled only after every check has passed, so mtAdetli in the result means the
    // barcode was not split.
    bolum.MalzemeTipi = tip;
    bolum.FlagHanesi = flag;
    bolum.KodHanesi = t->FLAG2;
    bolum.GramAdetHanesi = t->FLAG3;
    bolum.MiktarBoleni = 1000;
    // With flag "27", FLAG2 = 5 and FLAG3 = 5, the scan 2712345015004 is looked up as 2712345;
    // 01500 is the quantity part and the last 4 is not used.
    bolum.Barkod = barkod.left(flag.size() + t->FLAG2);
    return bolum;
}

TGirisCozumu GirisMetniniCoz(const QString &metin, const TTeraziTanimlari &tanimlar)
{
    TGirisCozumu cozum;
    const QString text = metin.trimmed();
    if (text.isEmpty())
        return cozum;
    if (text.left(3).toUpper() == QLatin1String("STC")) {
        cozum.Yol = TGirisYolu::SaticiKodu;
        cozum.AramaDegeri = text;
        return cozum;
    }
    if (text.startsWith(QLatin1Char('*'))) {
        cozum.Yol = TGirisYolu::MalzemeKodu;
        // A lone "*" still takes this path, with an empty search value.
        cozum.AramaDegeri = text.mid(1);
        cozum.AramaTipi = 4;
        return cozum;
    }
    cozum.Yol = TGirisYolu::Barkod;
    cozum.AramaTipi = 1;
    // The full scan is kept because the search value of a weighed item no longer holds the
    // quantity digits.
    cozum.OrjinalBarkod = text;
    cozum.Terazi = TeraziBarkodunuBol(text, tanimlar);
    cozum.AramaDegeri = cozum.Terazi.Barkod;
    return cozum;
}

QString TeraziBarkodunuCoz(TSatisBelgesi &belge, const QString &barkod, TTeraziTanimlari &tanimlar)
{
    // Reset first, or a plain barcode would keep the type of the weighed item before it. The other
    // weighed-item fields keep their old values, so they mean something only when the type is not
    // mtAdetli.
    belge.FMalzemeTipi = mtAdetli;
    // The caller's list is filled, so later scans reuse it; after a failed load it is still empty
    // and the next scan tries again.
    if (tanimlar.isEmpty())
        tanimlar = TeraziTanimlariniYukle(belge.LokalBaglanti());
    const TTeraziBolumu bolum = TeraziBarkodunuBol(barkod, tanimlar);
    if (bolum.MalzemeTipi != mtAdetli)
        TeraziAlanlariniYaz(belge, bolum);
    return bolum.Barkod;
}

double TeraziMiktariniBul(TSatisBelgesi &belge)
{
    const int bas = belge.strTeraziliUrun_FlagHanesi.size() + belge.iTeraziliUrun_KodHanesi;
    const QString haneler = belge.strOrjinalBarkod.mid(bas, belge.iTeraziliUrun_GramAdetHanesi);
    double deger = 0;
    // mid() returns fewer characters when the barcode ends early. Comparing the sizes refuses such
    // a rest instead of reading a cut-off number as a smaller quantity.
    const bool okundu = belge.iTeraziliUrun_GramAdetHanesi > 0 &&
                        haneler.size() == belge.iTeraziliUrun_GramAdetHanesi &&
                        HaneleriOku(haneler, deger);
    switch (belge.FMalzemeTipi) {
    case mtTeraziliGramajli: {
        const int bolen =
            belge.iTeraziliUrun_MiktarBoleni > 0 ? belge.iTeraziliUrun_MiktarBoleni : 1000;
        // 01500 with a divisor of 1000 gives 1.5.
        belge.GirilenMiktar = okundu ? deger / bolen : 0;
        return 0;
    }
    case mtTeraziliAdetli:
        belge.GirilenMiktar = okundu ? deger : 0;
        return 0;
    case mtTeraziliTutarli:
        // 01250 gives 12.5. GirilenMiktar is not touched here, unlike in the other two weighed
        // cases.
        return okundu ? deger / 100 : 0;
    case mtAdetli:
        break;
    }
    return 0;
}

int TeraziTipiniBul(const QString &barkod, const TTeraziTanimlari &tanimlar)
{
    const TTeraziTanimi *t = TanimBul(barkod, tanimlar);
    TMalzemeTipi tip = mtAdetli;
    if (!t || !TipiCevir(t->TYPE_, tip))
        return 0;
    return int(tip);
}

double OnlineTeraziAgirligiAl(TSatisBelgesi &belge, TSatirEklemeEkrani &ekran,
                              const QString &barkod, const QString &malzemeKodu, bool &bulundu,
                              const QString &birimKodu, const QString &malzemeAdi)
{
    bulundu = false;
    const TTeraziTanimi *t = TanimBul(barkod, ekran.TeraziTanimlari);
    if (!t || t->TYPE_ != 0 || !ekran.TerazidenBilgiOku)
        return 0;
    TTeraziBolumu bolum;
    bolum.MalzemeTipi = mtTeraziliGramajli;
    bolum.FlagHanesi = t->FLAG1.trimmed();
    bolum.KodHanesi = t->FLAG2;
    bolum.GramAdetHanesi = t->FLAG3;
    bolum.MiktarBoleni = 1000;
    // The layout is written before the scale is read and stays when the reading fails, so bulundu,
    // not FMalzemeTipi, tells whether there is a weight.
    TeraziAlanlariniYaz(belge, bolum);
    // An exception from the screen's scale routine counts as no weight and doesn't reach the sale.
    try {
        bool okundu = false;
        const double agirlik = ekran.TerazidenBilgiOku(malzemeKodu, malzemeAdi, birimKodu, okundu);
        // Zero, negative, infinite and NaN readings are all refused.
        if (!okundu || !std::isfinite(agirlik) || !(agirlik > 0))
            return 0;
        bulundu = true;
        return agirlik;
    } catch (...) {
        return 0;
    }
}

bool fnEFaturaMusteriBelgeTipiKontrolu(const TSatisBelgesi &belge)
{
    const int tip = belge.FBelgeTipi;
    // A receipt without a customer card is not looked up and counts as not registered.
    const bool kayitli =
        belge.iMusteriKartReferansi > 0 && EFaturaKullanicisiMi(belge.iMusteriKartReferansi);
    if (!kayitli) {
        if (Session().MaliSunucuModu && IrsaliyeTipiMi(tip)) {
            ShowNoticeMessage(Tr("Yanlızca E-Fatura mükellefine irsaliye düzenlenebilir."));
            return true;
        }
        return false;
    }
    // For a registered customer dispatch notes pass, and so do codes above
    // btToptanSatisIadeFaturasi other than btTadilatFisi. This too relies on the numeric order of
    // the codes.
    if (IrsaliyeTipiMi(tip) || !(tip <= btToptanSatisIadeFaturasi || tip == btTadilatFisi))
        return false;
    if (!Session().EInvCustFicheTypeAcik) {
        ShowNoticeMessage(Tr("E-Fatura carisine yalnızca irsaliye düzenlenebilir."));
        return true;
    }
    if (tip == btPerakendeSatisFaturasi || tip == btToptanSatisFaturasi)
        return false;
    ShowNoticeMessage(Tr("E-Fatura carisine yalnızca iade irsaliyesi düzenlenebilir."));
    return true;
}

bool fnHizliIadeKontrolu(const TSatisBelgesi &belge)
{
    if (!IadeBelgeTipiMi(belge.FBelgeTipi) || Session().ASKQUICKRTRN != 3 ||
        belge.guidHizliIadeControlGuid.isNull())
        return false;
    ShowNoticeMessage(Tr("Hızlı iade ile alınan belgede değişiklik yapılamaz."));
    return true;
}

bool GirisKilitleriniGec(TSatisBelgesi &belge, TSatirEklemeEkrani &ekran)
{
    if (BelgeAltiIslemVar(belge, ekran))
        return false;
    if (belge.fnCariKartiGirisiZorunluMu(ekran.KartNoOku())) {
        ekran.GiriseOdaklan();
        return false;
    }
    // The && chain stops at the first lock that blocks, so the user gets one notice, not several.
    return !fnEFaturaMusteriBelgeTipiKontrolu(belge) && !EftPosaGonderilmisBelgeMi() &&
           !fnHizliIadeKontrolu(belge);
}

void SaticiKoduAta(TSatisBelgesi &belge, TSatirEklemeEkrani &ekran, const QString &saticiKodu)
{
    if (CheckUserRight(11, false, true))
        return;
    // These locks are not the set of GirisKilitleriniGec: the payment state is tested as well, and
    // the e-invoice customer check is not made.
    if (belge.EvrakOdemeKonumundaMi() || BelgeAltiIslemVar(belge, ekran))
        return;
    if (belge.fnCariKartiGirisiZorunluMu(ekran.KartNoOku())) {
        ekran.GiriseOdaklan();
        return;
    }
    if (EftPosaGonderilmisBelgeMi() || fnHizliIadeKontrolu(belge))
        return;

    // The code is looked up before anything changes, so an unknown one leaves the earlier
    // salesperson in place.
    if (SaticiKoduVarMi(saticiKodu, belge.LokalBaglanti())) {
        belge.strSaticiKodu = saticiKodu;
        if (belge.IslemBostami()) {
            ekran.GiriseOdaklan();
            return;
        }
        MemTable &satis = belge.dxMemSatis;
        // A line already being edited is left alone, because the Post below would also store its
        // unfinished changes.
        if (!satis.IsEmpty() && !satis.IsEditing()) {
            const int satirTipi = satis.FieldByName(QStringLiteral("LINETYPE")).AsInteger();
            // Only sale, cancellation and order lines take the new code; other line types keep
            // theirs.
            if (satirTipi == stSatis || satirTipi == stIptal || satirTipi == stSiparis) {
                satis.Edit();
                satis.FieldByName(QStringLiteral("SALESMANCODE")).SetValue(saticiKodu);
                // A journal that refuses the change leaves the line as it was.
                if (!satis.Post())
                    satis.Cancel();
            }
        }
    } else {
        ShowNoticeMessage(Tr("Satıcı kodu bulunamadı."));
    }
    ekran.GiriseOdaklan();
    ekran.GirisiTemizle();
}

QString TSatirEklemeEkrani::KartNoOku() const
{
    // Calling an empty std::function throws std::bad_function_call, so each wrapper tests its hook
    // first.
    return MusteriKartNo ? MusteriKartNo() : QString();
}

QString TSatirEklemeEkrani::GirisOku() const
{
    return GirisMetni ? GirisMetni() : QString();
}

void TSatirEklemeEkrani::GirisiYaz(const QString &metin) const
{
    if (GirisMetniniYaz)
        GirisMetniniYaz(metin);
}

void TSatirEklemeEkrani::GirisiTemizle() const
{
    if (GirisAlaniniTemizle)
        GirisAlaniniTemizle();
}

void TSatirEklemeEkrani::GiriseOdaklan(bool metniSec) const
{
    if (GirisAlaninaOdaklan)
        GirisAlaninaOdaklan(metniSec);
}

void TSatirEklemeEkrani::MiktarYaz(const QString &metin) const
{
    if (MiktarEtiketiniYaz)
        MiktarEtiketiniYaz(metin);
}
