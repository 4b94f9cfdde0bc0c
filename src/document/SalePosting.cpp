/*
 * Writes a receipt to the store as one transaction and then readies the sale for the next one.
 * LokalSatisSonlandir refuses underpaid receipts, runs a quick return's head-office write-back and
 * calls Yaz in a retry loop. Yaz plans header, lines, payments and order document in memory,
 * linked by plan index, then takes the numbers, spreads the VAT cents and writes the plan together
 * with the journal's delete. Points follow, because they need the stored keys. PostingContext
 * carries all of this for one try, and printing, slips and promotions wait until the commit has
 * succeeded.
 */
#include "SalePosting.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPair>
#include <QRandomGenerator>
#include <QThread>

#include "CardLookups.h"
#include "CurrencyLookups.h"
#include "DailyNumber.h"
#include "DocumentRows.h"
#include "DocumentNumbers.h"
#include "ItemLookups.h"
#include "Logs.h"
#include "MessageHelpers.h"
#include "OperatingChecks.h"
#include "QuickReturnWriteBack.h"
#include "ReceiptJournal.h"
#include "ReceiptNumbers.h"
#include "LoyaltyPoints.h"
#include "RoutinesCrypto.h"
#include "SalePoints.h"
#include "SalePostingPlan.h"
#include "RoutinesNumbers.h"
#include "RoutinesText.h"
#include "SaleDevice.h"
#include "ZCounters.h"
#include "SalesDocument.h"
#include "Session.h"
#include "SqlHelpers.h"
#include "WaitPanel.h"
#include "app/Clock.h"
#include "app/Text.h"
#include "db/Query.h"

namespace {

using Satir = TKolonDegerleri;

// Tries of one posting that the server refused for a deadlock or a
// serialization failure.
constexpr int kCakismaDenemeSayisi = 5;

const QString &S(const char *text)
{
    return Name(text);
}

double R2(double value)
{
    return RoundAmount(-2, value);
}

double R6(double value)
{
    return RoundAmount(-6, value);
}

QString Saat(const QDateTime &t)
{
    return t.toString(QStringLiteral("hh:mm:ss"));
}

// The VAT and base of the lines that carry a receipt's VAT (0, 3, 4, 14), each
// rounded with what the lines before it left over: their sums are the rounded
// sums of the receipt, as its totals have them, and each line's VAT and base
// still add up to its net. One per receipt, fed its lines in order.
class TKdvYuvarlamasi
{
public:
    // Rewrites VATAMNT and VATMATRAH of `satir`, made from the current row of `t`.
    void Uygula(MemTable &t, int yazilanTip, Satir &satir);

private:
    double m_kdv = 0, m_net = 0;               // unrounded, so far
    double m_yazilanKdv = 0, m_yazilanNet = 0; // as written, so far
};

void TKdvYuvarlamasi::Uygula(MemTable &t, int yazilanTip, Satir &satir)
{
    // Other line types leave the running sums alone, so a line discount standing between two items
    // does not shift the cents of the second item.
    if (yazilanTip != stSatis && yazilanTip != stSiparis && yazilanTip != stSatirMasrafi &&
        yazilanTip != stBelgeMasrafi)
        return;
    const auto r2 = [](double v) { return RoundAmount(-2, v); };
    const double kdv = t.FieldByName(QStringLiteral("VATAMNT")).AsFloat();
    m_kdv += kdv;
    m_net += kdv + t.FieldByName(QStringLiteral("VATMATRAH")).AsFloat();
    // Each line gets the rounded running sum less what was already written, so no cent is lost on
    // the way. Three lines with VAT 0.333 run up to 0.33, 0.67 and 1.00 and are written as 0.33,
    // 0.34 and 0.33. Rounding each line alone would store 0.99.
    const double yazilanKdv = r2(r2(m_kdv) - m_yazilanKdv);
    // The net is spread in the same way, and the base is later taken as net less VAT instead of
    // being rounded by itself. A net of 10.01 with VAT of 1.53 therefore stores a base of 8.48,
    // and the two always add up again.
    const double yazilanNet = r2(r2(m_net) - m_yazilanNet);
    m_yazilanKdv = r2(m_kdv);
    m_yazilanNet = r2(m_net);
    for (auto &kolon : satir) {
        if (kolon.first == QLatin1String("VATAMNT"))
            kolon.second = yazilanKdv;
        else if (kolon.first == QLatin1String("VATMATRAH"))
            kolon.second = r2(yazilanNet - yazilanKdv);
    }
}

// Returns the first column of that name, or an invalid QVariant when the row has none. A missing
// column thus reads as null, and as 0 or empty text once converted. SiparisFisiHazirla leans on
// this when it copies fixed lists of names, so a misspelt name shows up as a null value and not as
// an error.
QVariant Deger(const Satir &satir, const QString &kolon)
{
    for (const auto &p : satir) {
        if (p.first == kolon)
            return p.second;
    }
    return QVariant();
}

bool Calistir(Database &db, const QString &sql, const SqlParams &params, QString &hata)
{
    QString e;
    if (db.Exec(sql, params, &e))
        return true;
    hata = e;
    return false;
}

// Gives the CASHTYPE for a payment type. For a type without one, `var` comes back false and the
// caller stores null, because the 0 returned beside it is not a cash type.
int OdemeKasaTipi(int odemeTipi, bool &var)
{
    var = true;
    switch (odemeTipi) {
    case otNakit:
        return 1;
    case otKrediKarti:
        return 4;
    case otMusteriCeki:
        return 2;
    case otSenet:
        return 3;
    case otPuan:
        return 1;
    case otTaksit:
        return 6;
    default:
        var = false;
        return 0;
    }
}

// A null GUID is stored as a null column and not as a text of zeros, so a receipt without a parent
// has an empty PARENTCONTROLGUID.
QVariant Guid(const QUuid &id)
{
    return id.isNull() ? QVariant() : QVariant(Dialect::GuidText(id));
}

// A display row of the receipt: memory only, so the journal mirror is bypassed.
void BilgiSatiriEkle(TSatisBelgesi &belge, const QString &metin, double tutar, bool tutarVar)
{
    MemTable &t = belge.dxMemSatis;
    auto beforePost = t.BeforePost;
    t.BeforePost = nullptr;
    t.Append();
    t.FieldByName(S("LINETYPE")).SetValue(int(stOdemeBilgiSatiri));
    t.FieldByName(S("ITEMNAME")).SetValue(metin);
    if (tutarVar) {
        t.FieldByName(S("TOTAL")).SetValue(tutar);
        t.FieldByName(S("CURRTOTAL")).SetValue(tutar);
    }
    t.Post();
    t.BeforePost = beforePost;
}

// Overwrites the first column of that name and appends only when there is none, so changing a
// planned value does not put the same column into the row twice.
void SatirDegeriniDegistir(Satir &satir, const QString &kolon, const QVariant &deger)
{
    for (auto &p : satir) {
        if (p.first == kolon) {
            p.second = deger;
            return;
        }
    }
    satir.append({kolon, deger});
}

// What one try at the posting works on. LokalSatisSonlandir builds a new one for each try, giving
// the first six members in this order, so no index, key or sum of a failed try reaches the next.
// The references belong to the caller and must outlive it. The ...Satiri members are row positions
// in `plan`, with -1 for not planned; the ...Ref members are database keys and stay 0 until the
// plan has been written.
struct PostingContext
{
    TSatisBelgesi &belge;
    TSatisSonlandirmaEkrani &ekran;
    Database &db;
    int iCancelled;
    bool boolPuanKazandir;
    QDateTime simdi;
    // Every row of the posting, made first and written at once.
    TKayitPlani plan;
    // The headers are kept here until the write, their plan rows hold a copy.
    Satir baslik;
    int baslikSatiri = -1;
    Satir siparisBaslik;
    int siparisBaslikSatiri = -1;
    QList<int> satirlar; // the sale's lines, in order
    int sonOdemeSatiri = -1;
    qint64 baslikRef = 0;
    qint64 sonOdemeRef = 0;
    bool siparisVar = false;
    bool tadilatVar = false;
    // Filled by OdemeleriHazirla while it plans the payments. They decide in PuanlariYaz whether
    // points are earned or spent at all.
    double paraToplami = 0;
    double puanToplami = 0;
    // Signed as the points functions return them: what a return gives back and what was spent are
    // negative.
    double kazanilanPuan = 0, kazanilanDeger = 0;
    double harcananPuan = 0, harcananDeger = 0;
};

// Plans a BV_SLTRANS row for each serial number whose SatisGuid equals the GUID of the line. The
// table is read by row position, so its cursor stays put. A null GUID leaves at once, since it
// would otherwise match serial rows that hold no GUID either.
void SeriNolariHazirla(PostingContext &c, const QUuid &satisGuid, int satirSatiri)
{
    MemTable &sl = c.belge.dxMemSLTrans;
    if (sl.IsEmpty() || satisGuid.isNull())
        return;
    const int guidAlani = sl.FieldIndex(S("SatisGuid"));
    for (int row = 0; row < sl.RecordCount(); ++row) {
        if (sl.ValueAt(row, guidAlani).toUuid() != satisGuid)
            continue;
        const auto v = [&](const char *f) { return sl.ValueAt(row, sl.FieldIndex(S(f))); };
        const int seri = c.plan.Ekle(S("BV_SLTRANS"), {{S("TYPE_"), v("TYPE_")},
                                                       {S("STFICHEREF"), 0},
                                                       {S("STLINEREF"), 0},
                                                       {S("ITEMREF"), v("ITEMREF")},
                                                       {S("SERIALREF"), v("SERIALREF")},
                                                       {S("SERIALNO"), v("SERIALNO")}});
        // Neither key exists yet, so both columns start at 0 and are tied to plan rows; the plan
        // fills them in when the keys are known.
        c.plan.AnahtarVer(seri, S("STFICHEREF"), c.baslikSatiri);
        c.plan.AnahtarVer(seri, S("STLINEREF"), satirSatiri);
        if (c.iCancelled == bkIptalEdildi) {
            // A cancelled document gives its serial numbers back to stock.
            c.plan.KomutEkle(S("UPDATE BV_ITMSERIALS SET STATUS = 0 WHERE TYPE_ = 0 AND "
                               "ITEMREF = :I AND SERIALNO = :S"),
                             {{S("I"), v("ITEMREF")}, {S("S"), v("SERIALNO")}});
        }
    }
}

// The sale's header, its numbers still to be taken (NumaralariAl).
void BaslikHazirla(PostingContext &c, const TCihazSonuclari &cihaz, bool boolOnayaGonder)
{
    TSatisBelgesi &b = c.belge;
    const SessionValues &s = Session();
    MemTable &tp = b.dxMemTotals;
    tp.First();
    // With no totals row every amount reads as 0, so such a receipt still gets a header.
    const auto top = [&](const char *f) {
        return tp.IsEmpty() ? 0.0 : tp.FieldByName(S(f)).AsFloat();
    };
    const bool vukModu = s.Vuk507Modu || s.Vuk509Modu;

    int evrakTipi = b.FEvrakTipi;
    // In these modes the terminal's answer replaces the invoice type chosen on the screen, while
    // evFis keeps its type. An e-archive answer is stored as evFatura, and it wins when both kinds
    // of flag are set, because it is tested last.
    if (vukModu && evrakTipi != evFis) {
        if (cihaz.boolVuk507EFatura || cihaz.boolVuk509EFatura)
            evrakTipi = evEFatura;
        if (cihaz.boolVuk507EArsiv || cihaz.boolVuk509EArsiv)
            evrakTipi = evFatura;
    }
    // Start time and barcodes are kept in the document as well as in the row. A posting that fails
    // and is tried again therefore uses the same values; they are cleared only by BelgeyiSifirla
    // after success.
    if (b.strBaslangicSaati.trimmed().isEmpty())
        b.strBaslangicSaati = Saat(c.simdi);
    if (b.strFICHEBARCODE.trimmed().isEmpty())
        b.strFICHEBARCODE = FisBarkoduUret();
    // A barcode that came from the device takes precedence. Only without one is the document's own
    // second barcode used, made once and then kept.
    QString barkod2 = cihaz.strBelgeBarkodu.trimmed();
    if (barkod2.isEmpty()) {
        if (b.strFICHEBARCODE2.trimmed().isEmpty())
            b.strFICHEBARCODE2 = FisBarkodu2Uret();
        barkod2 = b.strFICHEBARCODE2;
    }

    // Without a printed fiscal receipt the two texts stay null and the numbers 0, so the header
    // does not claim a fiscal document that was never made.
    QVariant ecrUid, ecrSicil;
    int ecrPrint = 0, ecrZNo = 0, ecrFisNo = 0;
    if (cihaz.boolMaliFisYazdirildi) {
        ecrPrint = 1;
        ecrZNo = cihaz.iEcrZNo;
        ecrFisNo = cihaz.iEcrFisNo;
        ecrUid = cihaz.strEcrFisUid;
        // Apostrophes go before the cut to 12 characters, so they use up no place:
        // AB'1234567890123 becomes AB1234567890. In the VUK modes the terminal number from the
        // session replaces this value, and the 509 setting wins if both modes are on.
        ecrSicil = QString(cihaz.strKasaSicilNo).remove(QLatin1Char('\'')).left(12);
        if (vukModu) {
            if (s.Vuk507Modu)
                ecrSicil = s.Vuk507.VukTerminalNo.left(12);
            if (s.Vuk509Modu)
                ecrSicil = s.Vuk509.VukTerminalNo.left(12);
        }
    }

    // Becomes 0 only for a completed receipt whose e-archive or e-invoice panel is visible while
    // the matching sending is switched on. The panel and the switch must belong to the same kind:
    // a visible e-archive panel with only e-invoice sending on keeps 1.
    int sendEinv = 1;
    if (c.iCancelled == bkTamamlandi && ((c.ekran.EArsivPaneliGorunur && s.EArsivGonderimAcik) ||
                                         (c.ekran.EFaturaPaneliGorunur && s.EFaturaGonderimAcik)))
        sendEinv = 0;

    // Only a completed document names its parent; in any other state the column is null even if
    // the quick return's GUID is set.
    const QVariant parentGuid =
        c.iCancelled == bkTamamlandi ? Guid(b.guidHizliIadeControlGuid) : QVariant();
    const double raporKuru = RaporParaBirimiKuru(&c.db);

    // FICHENO, RECEIPTNR, DOCNO and ZNO are overwritten by NumaralariAl, and VATAMNT and VATMATRAH
    // by KdvKuruslariniDagit. TOTAL is the net with the discounts put back: a net of 90 and
    // discounts of 10 give 100. The REP columns take the unrounded totals, unlike their
    // neighbours.
    c.baslik = {
        {S("DATE_"), c.simdi},
        {S("FICHENO"), 0},
        {S("TYPE_"), int(b.FBelgeTipi)},
        {S("FICHETYPE"), evrakTipi},
        {S("PTYPE"), c.ekran.FiyatListesiNo},
        {S("DOCSTATE"), int(b.FBelgeDurumu)},
        {S("STARTTIME"), b.strBaslangicSaati},
        {S("STOPTIME"), Saat(c.simdi)},
        {S("CUSTCARDNO"), c.ekran.MusteriKartNo.trimmed()},
        {S("TOTALDISCOUNTS"), R2(top("DISCTOTAL"))},
        {S("TOTALSURCHARGE"), R2(top("TOTALSURCHARGE"))},
        {S("VATAMNT"), R2(top("VATTOTAL"))},
        {S("ADDTAXAMOUNT"), R2(top("ADDTAXAMOUNT"))},
        {S("TOTAL"), R2(top("DISCTOTAL") + top("Toplamlar_NetTotal"))},
        {S("VATMATRAH"), R2(top("VATMATRAHTOTAL"))},
        {S("REPVATAMNT"), top("VATTOTAL_NOROUND")},
        {S("REPVATMATRAH"), top("VATMATRAHTOTAL_NOROUND")},
        {S("NETTOTAL"), R2(top("Toplamlar_NetTotal"))},
        {S("REPORTNETTOTAL"), DovizTutariHesapla(raporKuru, top("NETTOTAL_NOROUNDDOVIZ"))},
        {S("CREATEDDATE"), c.simdi},
        {S("CANCELLED"), c.iCancelled},
        {S("EXPLANATION"), b.prv_strFaturaAciklamasi.trimmed()},
        {S("TRADINGGRP"), b.prv_strTicariIslemGrubu.trimmed()},
        {S("LOGOCRMREF"), b.iMusteriKartCrmRef},
        {S("LOGOCLREF"), s.DEFAULTCLREF},
        {S("SHIPLOC_CODE"), b.strSHIPLOC_CODE},
        {S("CONTROLGUID"), Guid(b.tmpCONTROLGUID)},
        {S("PARENTCONTROLGUID"), parentGuid},
        {S("FICHEBARCODE"), b.strFICHEBARCODE},
        {S("FICHEBARCODE2"), barkod2},
        {S("SALESMANCODE"), b.strSaticiKodu},
        {S("RELATIONREF"), 0},
        {S("RECEIPTNR"), QString()},
        {S("DOCNO"), QString()},
        {S("LOGOPAYPLANCODE"), QString()},
        {S("POSMASTERREF"), 0},
        {S("APPROVETYPE"), boolOnayaGonder ? 1 : 0},
        {S("OPERATIONTYPE"), 1},
        {S("POINTAMOUNT"), 0},
        {S("POINTTOTAL"), 0},
        {S("ISCOPY"), b.boolFisKopyalandi ? 1 : 0},
        {S("TRANSFERED"), 0},
        {S("ECRPRINT"), ecrPrint},
        {S("ISSEND"), 0},
        {S("ECRFICHENO"), ecrFisNo},
        {S("ECRZNO"), ecrZNo},
        {S("ECRUID"), ecrUid},
        {S("ECRREGISTERCODE"), ecrSicil},
        {S("SENDEINV"), sendEinv},
        {S("EINVERRDESC"), QString()},
        {S("ZNO"), 1},
        {S("EXTID"), cihaz.strExtID},
    };
    c.baslik << MagazaBaslikKolonlari() << RaporDovizKolonlari(raporKuru);
    // Must be planned before lines, serial numbers and payments, because each of them ties its
    // STFICHEREF to this position.
    c.baslikSatiri = c.plan.Ekle(S("BV_STFICHE"), c.baslik);
}

// Plans one BV_STLINE row for each stored receipt line in screen order and notes its position in
// c.satirlar, from which the order document and the VAT spreading work later. The order matters,
// as a discount finds its item by what came before it. The walk moves the table's cursor, which
// LokalSatisSonlandir puts back. It fails only when the points of a line cannot be worked out.
bool SatirlariHazirla(PostingContext &c, QString &hata)
{
    TSatisBelgesi &b = c.belge;
    const SessionValues &s = Session();
    MemTable &t = b.dxMemSatis;
    const bool kartVar = !c.ekran.MusteriKartNo.trimmed().isEmpty();
    int sonMalzemeSatiri = -1;
    TKdvYuvarlamasi kdvYuvarlamasi;
    WriteDebugLog(S("LokalSatisSonlandir STLine Set Begin"));
    for (t.First(); !t.Eof(); t.Next()) {
        const auto f = [&](const char *name) { return t.FieldByName(S(name)); };
        const int bellekTipi = f("LINETYPE").AsInteger();
        // These rows exist for the screen only. Leaving before anything else is read also keeps
        // them from affecting the link between a discount and its item.
        if (bellekTipi == stOdemeBilgiSatiri || bellekTipi == stAraToplamAyraci)
            continue;
        // One such line with a positive quantity is enough for TadilatFisiOlustur to be called
        // after the commit of a completed receipt; lines with a negative quantity do not ask for
        // it.
        if (f("iKonsinye").AsInteger() == 1 && f("NETAMOUNT").AsFloat() > 0)
            c.tadilatVar = true;
        // A null flag counts as delivered, so a line on which it was never set is stored as a sale
        // and not as an order.
        const bool teslim = f("TESLIM").IsNull() || f("TESLIM").AsInteger() != 0;
        int tip = bellekTipi;
        // The type follows the delivery flag: an order line is never stored delivered.
        if (MalzemeSatiriMi(bellekTipi))
            tip = teslim ? stSatis : stSiparis;
        if (tip == stSiparis)
            c.siparisVar = true;

        // RATE means different things by line type. On a discount line it is the discount and goes
        // to DISC1 with VAT 0; on items and surcharges it is the VAT rate. For a type not named
        // below both values stay null, which keeps "no rate" apart from a rate of 0.
        QVariant vat, disc1;
        if (IndirimKdvSatiriMi(tip)) {
            vat = 0;
            disc1 = R6(f("RATE").AsFloat());
        } else if (tip == stSatirMasrafi || tip == stBelgeMasrafi) {
            vat = f("RATE").AsFloat();
            disc1 = f("DISC1").AsFloat();
        } else if (tip == stSatis || tip == stIptal || tip == stSiparis) {
            vat = f("RATE").AsFloat();
            disc1 = 0;
        }
        const double fiyat = f("PRICE").AsFloat();
        const double dovizFiyat = f("CURRSELLPRICE").AsFloat();
        double kur = f("SELLCURRRATE").AsFloat();
        // A missing exchange rate is derived from the two prices: 350 in local money for 10 in
        // foreign money gives 35. Both prices must be positive, which also rules out a division by
        // zero.
        if (kur <= 0 && dovizFiyat > 0 && fiyat > 0)
            kur = R6(fiyat / dovizFiyat);
        const int satisDovizTipi = f("SELLCURRTYPE").AsInteger();
        const QString barkod = f("BARCODE").AsString();
        const bool malzeme = MalzemeSatiriMi(tip);
        // A line that refers to an item takes the last item line planned before it. With no item
        // so far this is -1, no link is made and RELATEDLINEREF stays 0.
        const int bagliSatir = BagliSatirRefiAlirMi(tip) ? sonMalzemeSatiri : -1;
        double puan = 0;
        // Line points are worked out only for a customer card, with points switched on and for a
        // completed receipt; otherwise 0 is stored. A failed calculation ends the posting, so a
        // line is not stored with points that were never computed.
        if (kartVar && c.boolPuanKazandir && c.iCancelled == bkTamamlandi &&
            !SatirPuaniHesapla(b, c.ekran.MusteriKartNo.trimmed(), c.db, puan, &hata))
            return false;
        const QString ecrGuid =
            f("ECRGUID").IsNull() ? QString()
                                  : OzelKarakterleriTemizle(ParantezsizMetin(f("ECRGUID").Value()));

        // STFICHEREF and RELATEDLINEREF start at 0 and get their keys through the plan. A selling
        // currency equal to the local one is stored as type 0. ECRGUID goes into RESERVEDTEXT
        // without its braces, and as empty text when the line has none.
        Satir satir{
            {S("STFICHEREF"), 0},
            {S("LINETYPE"), tip},
            {S("VAT"), vat},
            {S("DISC1"), disc1},
            {S("DELIVERYTYPE"), teslim ? 1 : 0},
            {S("SHIPDATE"), f("SHIPDATE").IsNull() ? QVariant() : f("SHIPDATE").Value()},
            {S("PRICE"), R6(fiyat)},
            {S("SELLCURRTYPE"), satisDovizTipi == s.YerelParaBirimiTipi ? 0 : satisDovizTipi},
            {S("CURRSELLPRICE"), dovizFiyat},
            {S("SELLCURRRATE"), kur},
            {S("RELATEDLINEREF"), 0},
            {S("POINTAMOUNT"), puan},
            {S("SALEITEMID"), f("SALEITEMID").Value()},
            {S("RESERVEDTEXT"), ecrGuid},
        };
        satir << SatirKopyaKolonlari(t) << BarkodKatsayiKolonlari(b, barkod, malzeme, c.db)
              << SatirTutarKolonlari(t, tip);
        // Has to come after the amount columns are added: it only rewrites VATAMNT and VATMATRAH
        // where they already stand in the row and would change nothing earlier. It must also see
        // the lines in order, since the cents left over by one line go to the next.
        kdvYuvarlamasi.Uygula(t, tip, satir);
        const int satirNo = c.plan.Ekle(S("BV_STLINE"), std::move(satir));
        c.plan.AnahtarVer(satirNo, S("STFICHEREF"), c.baslikSatiri);
        if (bagliSatir >= 0)
            c.plan.AnahtarVer(satirNo, S("RELATEDLINEREF"), bagliSatir);
        c.satirlar.append(satirNo);
        // Only an item line becomes the new target, so two discounts in a row both refer to the
        // same item. It is updated after this row has taken its own link.
        if (malzeme)
            sonMalzemeSatiri = satirNo;
        SeriNolariHazirla(c, f("GUID").AsGuid(), satirNo);
    }
    WriteDebugLog(S("LokalSatisSonlandir STLine Set End"));

    // The discount paid for with points is kept in two document fields, not as a line in the walk
    // above, so it is added here as a last line. Its amount is stored without a sign, and with VAT
    // and base at 0 it changes none of the VAT sums made later.
    if (b.fltPuanIskOrani > 0) {
        WriteDebugLog(S("LokalSatisSonlandir PuanISK Set Begin"));
        Satir satir{
            {S("STFICHEREF"), 0},
            {S("LINETYPE"), int(stPuanIndirimi)},
            {S("VAT"), 0},
            {S("DISC1"), R6(b.fltPuanIskOrani)},
            {S("DELIVERYTYPE"), 1},
            {S("NETAMOUNT"), 1},
            {S("DISC1CODE"), s.POINTDISCCODE},
            {S("TOTAL"), R2(MutlakDeger(b.fltPuanIskTutari))},
            {S("AMOUNT"), 0},
            {S("PRICE"), 0},
            {S("CURRTOTAL"), 0},
            {S("VATMATRAH"), 0},
            {S("VATAMNT"), 0},
            {S("VATMATRAH2"), 0},
            {S("ADDTAXAMOUNT"), 0},
            {S("ITEMREF"), 0},
            {S("RELATEDLINEREF"), 0},
            {S("POINTAMOUNT"), 0},
        };
        const int satirNo = c.plan.Ekle(S("BV_STLINE"), std::move(satir));
        c.plan.AnahtarVer(satirNo, S("STFICHEREF"), c.baslikSatiri);
        c.satirlar.append(satirNo);
        WriteDebugLog(S("LokalSatisSonlandir PuanISK Set End"));
    }
    WriteDebugLog(S("LokalSatisSonlandir STLine UpdateBatch Begin"));
    WriteDebugLog(S("LokalSatisSonlandir STLine UpdateBatch End"));
    return true;
}

// Plans the payments and adds up what was paid with money and with points. Normally each payment
// becomes one BV_STPAYMENT row. If the receipt has an instalment payment, each payment row also
// gets a BV_PAYTRANS row, and the instalment rows themselves go only there. The two rows of one
// payment share a CONTROLGUID, which is how they can be matched. The walk moves the table's
// cursor.
void OdemeleriHazirla(PostingContext &c)
{
    TSatisBelgesi &b = c.belge;
    const SessionValues &s = Session();
    MemTable &o = b.dxMemOdeme;
    const bool taksitVar = b.TaksitOdemesiVarMi();
    const QString kartNo = c.ekran.MusteriKartNo.trimmed();
    int sonOdemePlani = 0;
    WriteDebugLog(S("LokalSatisSonlandir STPayment Set Begin"));
    for (o.First(); !o.Eof(); o.Next()) {
        const auto f = [&](const char *name) { return o.FieldByName(S(name)); };
        const int tip = f("TYPE_").AsInteger();
        QVariant hareketGuid;
        if (taksitVar) {
            bool kasaTipiVar = false;
            const int kasaTipi = OdemeKasaTipi(tip, kasaTipiVar);
            // An instalment row keeps its own due date, while the other payments of the same
            // receipt fall due on the receipt's date.
            const bool blok = tip == otTaksit;
            hareketGuid = Guid(GuidOlustur());
            const int hareket = c.plan.Ekle(
                S("BV_PAYTRANS"),
                {
                    {S("TYPE_"), 0},
                    {S("FIRMNR"), s.FIRMNR},
                    {S("PERIODNR"), s.PERIODNR},
                    {S("LINENR"), o.RecId()},
                    {S("CASHTYPE"), kasaTipiVar ? QVariant(kasaTipi) : QVariant()},
                    {S("DATE_"), blok ? QVariant(c.simdi) : Deger(c.baslik, S("DATE_"))},
                    {S("DUEDATE"), blok ? f("DUEDATE").Value() : Deger(c.baslik, S("DATE_"))},
                    {S("STFICHEREF"), 0},
                    {S("LOGOFICHEREF"), 0},
                    {S("LOGOCLREF"), s.DEFAULTCLREF},
                    {S("LOGOCRMREF"), b.iMusteriKartCrmRef},
                    {S("BRANCH"), s.BRANCH},
                    {S("WHOUSE"), s.WHOUSE},
                    {S("FACTORY"), s.FACTORY},
                    {S("DEPARTMENT"), s.DEPARTMENT},
                    {S("KSCODE"), s.KSCODE},
                    {S("CASHIERCODE"), s.CashierCode},
                    {S("CUSTCARDNO"), kartNo},
                    {S("TRANSCURRTYPE"), 0},
                    {S("REPORTCURRTYPE"), 0},
                    {S("TRANSCURRRATE"), 0},
                    {S("REPORTCURRRATE"), 0},
                    {S("TOTAL"), f("TOTAL").Value()},
                    {S("PAID"), 0},
                    {S("CONTROLGUID"), hareketGuid},
                });
            c.plan.AnahtarVer(hareket, S("STFICHEREF"), c.baslikSatiri);
            sonOdemePlani = f("LOGOPAYPLANREF").AsInteger();
        }
        // An instalment counts as money paid, but it leaves here and so gets no BV_STPAYMENT row
        // and cannot become the last payment row either.
        if (tip == otTaksit) {
            c.paraToplami += f("TOTAL").AsFloat();
            continue;
        }
        if (!taksitVar) {
            // A GUID the payment already carries is kept; only a payment without one gets a new
            // value. With instalments this step is skipped, because the GUID made for the
            // BV_PAYTRANS row above has to be used.
            const QString kendi = f("CONTROLGUID").AsString().trimmed();
            hareketGuid = kendi.isEmpty() ? Guid(GuidOlustur()) : QVariant(kendi);
        }
        // The memory column CURRTOTAL is stored as CURTOTAL, so the two names must not be evened
        // out. SLIPDTL, KEYNO and PBZNO are checked first and stored as null when the payment
        // table has no such field. Date, time, card number and CRM reference are read from the
        // planned header, so a payment cannot differ from its receipt.
        const int odeme = c.plan.Ekle(
            S("BV_STPAYMENT"),
            {
                {S("STFICHEREF"), 0},
                {S("TYPE_"), tip},
                {S("TOTAL"), f("TOTAL").Value()},
                {S("RECEIPTNR"), f("RECEIPTNR").Value()},
                {S("BNACCREF"), f("BNACCREF").Value()},
                {S("DUEDATE"), f("DUEDATE").Value()},
                {S("SERIALNO"), f("SERIALNO").Value()},
                {S("BNNAME"), f("BNNAME").Value()},
                {S("CHANGETOTAL"), f("CHANGETOTAL").Value()},
                {S("SENDERP"), f("SENDERP").Value()},
                {S("EXPLANATION"), f("EXPLANATION").Value()},
                {S("LOGOPAYPLANCODE"), f("LOGOPAYPLANCODE").Value()},
                {S("POINTPAYMENTTYPE"), f("POINTPAYMENTTYPE").Value()},
                {S("BNBRANCHNO"), f("BNBRANCHNO").Value()},
                {S("BNACCOUNTNO"), f("BNACCOUNTNO").Value()},
                {S("OWING"), f("OWING").Value()},
                {S("FINKSREF"), f("FINKSREF").Value()},
                {S("GENEXCTYPE"), f("GENEXCTYPE").Value()},
                {S("LINEEXCTYPE"), f("LINEEXCTYPE").Value()},
                {S("TRANSCURRTYPE"), f("TRANSCURRTYPE").Value()},
                {S("REPORTCURRTYPE"), f("REPORTCURRTYPE").Value()},
                {S("TRANSCURRRATE"), f("TRANSCURRRATE").Value()},
                {S("REPORTCURRRATE"), f("REPORTCURRRATE").Value()},
                {S("FROMPARTIALPAYMENT"), f("FROMPARTIALPAYMENT").Value()},
                {S("POSACQID"), f("POSACQID").Value()},
                {S("POSAUTHCODE"), f("POSAUTHCODE").Value()},
                {S("POSBATCHNUM"), f("POSBATCHNUM").Value()},
                {S("POSCARDTYPE"), f("POSCARDTYPE").Value()},
                {S("POSINSTCNT"), f("POSINSTCNT").Value()},
                {S("POSTERMINALID"), f("POSTERMINALID").Value()},
                {S("POSISSUERID"), f("POSISSUERID").Value()},
                {S("SLIPDTL"), o.HasField(S("SLIPDTL")) ? f("SLIPDTL").Value() : QVariant()},
                {S("KEYNO"), o.HasField(S("KEYNO")) ? f("KEYNO").Value() : QVariant()},
                {S("PBZNO"), o.HasField(S("PBZNO")) ? f("PBZNO").Value() : QVariant()},
                {S("CURTOTAL"), f("CURRTOTAL").Value()},
                {S("LOGOCLREF"), s.DEFAULTCLREF},
                {S("LOGOFICHEREF"), 0},
                {S("LOGOCRMREF"), Deger(c.baslik, S("LOGOCRMREF"))},
                {S("CUSTCARDNO"), Deger(c.baslik, S("CUSTCARDNO"))},
                {S("DATE_"), Deger(c.baslik, S("DATE_"))},
                {S("BRANCH"), s.BRANCH},
                {S("WHOUSE"), s.WHOUSE},
                {S("FACTORY"), s.FACTORY},
                {S("DEPARTMENT"), s.DEPARTMENT},
                {S("KSCODE"), s.KSCODE},
                {S("CASHIERCODE"), s.CashierCode},
                {S("TIME_"), Deger(c.baslik, S("STOPTIME"))},
                {S("PAYMENTTYPE"), SatisBelgeTipiMi(b.FBelgeTipi) ? 1 : 2},
                {S("BNFICHETYPE"), s.BNFICHETYPE >= 1 ? s.BNFICHETYPE : 1},
                {S("INSTALLPAY"), 2},
                {S("INSTRETURN"), 0},
                {S("CONTROLGUID"), hareketGuid},
            });
        c.plan.AnahtarVer(odeme, S("STFICHEREF"), c.baslikSatiri);
        // Overwritten on each pass, so it ends at the last payment planned. The key of that row
        // becomes the PAYMENTREF of the points rows.
        c.sonOdemeSatiri = odeme;
        // Types outside both tests are stored but count neither as money nor as points. With 60 in
        // otNakit, 30 in otPuan and 10 in otHediyeCeki, the sums are 60 and 30, and points are
        // earned on the 60.
        if ((tip >= otNakit && tip <= otSenet) || tip == otHediyeKartiSatisi)
            c.paraToplami += f("TOTAL").AsFloat();
        else if (tip == otPuan)
            c.puanToplami += f("TOTAL").AsFloat();
    }
    WriteDebugLog(S("LokalSatisSonlandir STPayment Set End"));
    WriteDebugLog(S("LokalSatisSonlandir STPayment UpdateBatch Begin"));
    WriteDebugLog(S("LokalSatisSonlandir STPayment UpdateBatch End"));
    // The header carries the code of the last instalment payment's plan.
    if (sonOdemePlani > 0)
        SatirDegeriniDegistir(c.baslik, S("LOGOPAYPLANCODE"),
                              OdemePlaniKoduGetir(sonOdemePlani, &c.db));
}

// The order document of the undelivered lines, tied to the sale by RELATIONREF;
// made before the sale's VAT cents are spread, its numbers taken with the sale's.
void SiparisFisiHazirla(PostingContext &c)
{
    // The order's totals are summed from its own planned lines, not taken from the receipt. Two
    // order lines with bases of 100 and 50 and VAT of 20 and 10 give VATMATRAH 150, VATAMNT 30 and
    // NETTOTAL 180.
    double kdv = 0, toplam = 0, matrah = 0;
    for (const int y : std::as_const(c.satirlar)) {
        const Satir &satir = c.plan.Kolonlar(y);
        if (Deger(satir, S("LINETYPE")).toInt() != stSiparis)
            continue;
        kdv += Deger(satir, S("VATAMNT")).toDouble();
        toplam += Deger(satir, S("TOTAL")).toDouble();
        matrah += Deger(satir, S("VATMATRAH")).toDouble();
    }
    // Columns the order takes over from the sale as they stand now. A name the sale's header does
    // not have is copied as null. RECEIPTNR, DOCNO and ZNO are not final yet: NumaralariAl sets
    // them on both headers.
    static const char *const kopyalanan[] = {"FIRMNR",
                                             "PERIODNR",
                                             "BRANCH",
                                             "WHOUSE",
                                             "FACTORY",
                                             "DEPARTMENT",
                                             "KSCODE",
                                             "DATE_",
                                             "CASHIERCODE",
                                             "DOCSTATE",
                                             "STARTTIME",
                                             "STOPTIME",
                                             "CUSTCARDNO",
                                             "CREATEDDATE",
                                             "MODIFIEDDATE",
                                             "CANCELLED",
                                             "LOGOCLREF",
                                             "EXPLANATION",
                                             "DOCNO",
                                             "GENEXCTYPE",
                                             "LINEEXCTYPE",
                                             "TRANSCURRTYPE",
                                             "REPORTCURRTYPE",
                                             "TRANSCURRRATE",
                                             "REPORTCURRRATE",
                                             "SALESMANCODE",
                                             "LOGOCRMREF",
                                             "FICHEBARCODE",
                                             "FICHEBARCODE2",
                                             "TOTALSURCHARGE",
                                             "RECEIPTNR",
                                             "APPROVETYPE",
                                             "POINTAMOUNT",
                                             "POINTTOTAL",
                                             "ISCOPY",
                                             "TRADINGGRP",
                                             "EINVERRDESC",
                                             "ZNO",
                                             "PARENTCONTROLGUID"};
    c.siparisBaslik = {
        {S("TYPE_"), int(btSiparisBelgesi)},
        {S("LOGOFICHEREF"), 0},
        {S("TOTALDISCOUNTS"), 0},
        {S("VATAMNT"), R2(kdv)},
        {S("TOTAL"), R2(toplam)},
        {S("VATMATRAH"), R2(matrah)},
        {S("NETTOTAL"), R2(matrah + kdv)},
        {S("CONTROLGUID"), Guid(GuidOlustur())},
        {S("FICHENO"), 0}, // the day's next number after the sale's
        {S("RELATIONREF"), 0},
        {S("OPERATIONTYPE"), 1},
        {S("SENDEINV"), 1},
        // State columns start as for any new document, so the exchange picks it up.
        {S("ISSEND"), 0},
        {S("TRANSFERED"), 0},
        {S("ECRPRINT"), 0},
    };
    for (const char *k : kopyalanan)
        c.siparisBaslik.append({S(k), Deger(c.baslik, S(k))});
    c.siparisBaslikSatiri = c.plan.Ekle(S("BV_STFICHE"), c.siparisBaslik);
    c.plan.AnahtarVer(c.siparisBaslikSatiri, S("RELATIONREF"), c.baslikSatiri);

    static const char *const satirKolonlari[] = {
        "LINETYPE",      "ITEMREF",      "VARIANTREF",   "UNITCODE",     "BARCODE",
        "SALESMANCODE",  "VATDEPCODE",   "VAT",          "AMOUNT",       "NETAMOUNT",
        "PRICE",         "TOTAL",        "VATMATRAH",    "VATAMNT",      "ITEMSERIALNO",
        "DELIVERYTYPE",  "DISC1",        "DISC1CODE",    "DISCTYPE",     "TRANSCODE",
        "ACTIVATIONREF", "SELLCURRTYPE", "SELLCURRCODE", "SELLCURRRATE", "CURRSELLPRICE",
        "CURRTOTAL",     "SHIPDATE",     "POINTAMOUNT"};
    // Copies a line of the sale into the order document; the sale keeps its own. RELATEDLINEREF is
    // not among the copied columns, since it would name a line of the sale. The copies are not
    // added to c.satirlar, so the loops below do not meet them and the VAT spreading stays with
    // the sale's lines.
    const auto kopyala = [&](int kaynak) {
        Satir satir{{S("STFICHEREF"), 0}};
        for (const char *k : satirKolonlari)
            satir.append({S(k), Deger(c.plan.Kolonlar(kaynak), S(k))});
        const int satirNo = c.plan.Ekle(S("BV_STLINE"), std::move(satir));
        c.plan.AnahtarVer(satirNo, S("STFICHEREF"), c.siparisBaslikSatiri);
    };
    // A line discount goes with its item, so it is copied only if the last item line before it was
    // an order line. Of sale, discount, order, discount only the last two are copied.
    bool sonMalzemeSiparis = false;
    for (const int y : std::as_const(c.satirlar)) {
        const int tip = Deger(c.plan.Kolonlar(y), S("LINETYPE")).toInt();
        if (MalzemeSatiriMi(tip))
            sonMalzemeSiparis = tip == stSiparis;
        if (tip == stSiparis || (tip == stSatirIndirimi && sonMalzemeSiparis))
            kopyala(y);
    }
    // Document-level discounts are copied as they stand, not shared out between sale and order.
    // The second pass puts them behind the order's items.
    for (const int y : std::as_const(c.satirlar)) {
        const int tip = Deger(c.plan.Kolonlar(y), S("LINETYPE")).toInt();
        if (tip >= stBelgeIndirimi && tip <= stPuanIndirimi)
            kopyala(y);
    }
}

// The numbers of the documents planned so far, taken in one statement on
// PostgreSQL together with the keys of every planned row.
bool NumaralariAl(PostingContext &c, const TCihazSonuclari &cihaz, bool boolFaturaSeriNoArttir,
                  QString &hata)
{
    TSatisBelgesi &b = c.belge;
    const SessionValues &s = Session();
    WriteDebugLog(S("LokalSatisSonlandir ReceiptNR Set Begin"));
    const TBelgeSerisi seri = BelgeSerisiSec(b).Seri;
    // Only a completed receipt whose caller asked for it moves the series on; in other cases a
    // number is read without advancing the series.
    const bool ilerlet = c.iCancelled == bkTamamlandi && boolFaturaSeriNoArttir;
    const bool siparis = c.siparisBaslikSatiri >= 0;
    // Keys are asked for ahead of the write on PostgreSQL only. The request covers what is planned
    // at this moment, so lines, payments and the order document have to be in the plan before this
    // function runs.
    const QStringList anahtarSecimi =
        c.db.GetBackend() == Backend::PostgreSQL ? c.plan.AnahtarSecimi() : QStringList();
    TBelgeNumaralari n;
    QList<QVariant> anahtarlar;
    bool anahtarlarOkundu = false;
    const bool alindi =
        BelgeNumaralariniAl(c.db, seri, ilerlet, b.dxMemSatis, c.simdi.date(), siparis ? 2 : 1,
                            anahtarSecimi, n, anahtarlar, anahtarlarOkundu, hata);
    WriteDebugLog(S("LokalSatisSonlandir ReceiptNR Set End"));
    if (!alindi)
        return false;
    if (anahtarlarOkundu && !c.plan.AnahtarlariOku(anahtarlar, hata))
        return false;
    if (!n.IlerlemeKolonu.isEmpty()) {
        // A counter left where it was would give the next sale this number too.
        c.plan.KomutEkle(S("UPDATE BV_PARAMETERS SET ") + n.IlerlemeKolonu + S(" = :VALUE"),
                         {{S("VALUE"), n.IlerlemeNumarasi}});
    }
    QString receiptNr = n.ReceiptNr;
    // An invoice number the terminal gave for a document it printed replaces the one taken from
    // the series, so that the stored number agrees with the customer's paper. A blank answer
    // leaves the series number in place.
    if (cihaz.boolMaliFisYazdirildi && (s.Vuk507Modu || s.Vuk509Modu) &&
        !cihaz.strEcrInvoiceNo.trimmed().isEmpty())
        receiptNr = cihaz.strEcrInvoiceNo;
    const auto numarala = [&](Satir &baslik, int fisNo) {
        SatirDegeriniDegistir(baslik, S("FICHENO"), fisNo);
        SatirDegeriniDegistir(baslik, S("RECEIPTNR"), receiptNr);
        SatirDegeriniDegistir(baslik, S("DOCNO"), n.BelgeNo);
        SatirDegeriniDegistir(baslik, S("ZNO"), n.ZNo);
    };
    numarala(c.baslik, n.FisNo);
    // The order gets the number right after the sale, which is why two numbers were requested
    // above: sale 57, order 58. Receipt number, document number and Z number are the same on both.
    if (siparis)
        numarala(c.siparisBaslik, n.FisNo + 1);
    return true;
}

// The cents each VAT rate's lines lost to their rounding go one each to the
// first lines with tax of that rate, and the other way on their base; the
// header then takes the sums of its lines. Done on the planned rows, before
// they are written, so a printout or a report of the receipt adds up.
void KdvKuruslariniDagit(PostingContext &c)
{
    const auto deger = [&](int satir, const char *kolon) {
        return Deger(c.plan.Kolonlar(satir), S(kolon));
    };
    const auto tipi = [&](int satir) { return deger(satir, "LINETYPE").toInt(); };
    // Only the lines that carry the receipt's VAT take part: a cancellation line
    // holds the cancelled share as a positive amount and would count it twice.
    const auto tasiyan = [](int tip) { return tip == 0 || tip == 3 || tip == 4 || tip == 14; };
    // Each rate that occurs on a line of type 0 or 3 is listed once. Surcharge lines take part
    // below but do not open a rate of their own. Sorting makes the order of the work independent
    // of the order of the lines.
    QList<double> oranlar;
    for (const int satir : std::as_const(c.satirlar)) {
        const QVariant vat = deger(satir, "VAT");
        if ((tipi(satir) == 0 || tipi(satir) == 3) && !vat.isNull() &&
            !oranlar.contains(vat.toDouble()))
            oranlar << vat.toDouble();
    }
    std::sort(oranlar.begin(), oranlar.end());
    for (const double v : std::as_const(oranlar)) {
        QList<int> oranSatirlari;
        double toplamKdv = 0, toplamMatrah = 0;
        for (const int satir : std::as_const(c.satirlar)) {
            const QVariant vat = deger(satir, "VAT");
            if (!tasiyan(tipi(satir)) || vat.isNull() || vat.toDouble() != v)
                continue;
            oranSatirlari << satir;
            toplamKdv += deger(satir, "VATAMNT").toDouble();
            toplamMatrah += deger(satir, "VATMATRAH2").toDouble();
        }
        // The VAT this rate gives on the summed VATMATRAH2: 33.34 at 18 makes 6.00. If the lines
        // hold 6.01 together, the step is -0.01 and one line gives up a cent; if they hold 5.99,
        // one line gains it.
        const double beklenen = R2(toplamMatrah / 100 * v);
        if (R2(toplamKdv) == beklenen)
            continue;
        const double adim = beklenen < toplamKdv ? -0.01 : 0.01;
        double fark = R2(std::fabs(toplamKdv - beklenen));
        for (const int satir : std::as_const(oranSatirlari)) {
            // `fark` is what is still to be handed out, one cent per line, so a difference of 0.02
            // changes two lines. It is rounded at every step, because a tiny binary remainder left
            // by the subtraction would otherwise hand out one cent too many.
            if (!(R6(fark) > 0))
                break;
            const double kdv = deger(satir, "VATAMNT").toDouble();
            // A line without tax is passed over: a cent would give it tax it does not have, or
            // turn its tax negative.
            if (!(kdv > 0))
                continue;
            const double matrah = deger(satir, "VATMATRAH").toDouble();
            SatirDegeriniDegistir(c.plan.Kolonlar(satir), S("VATAMNT"), R2(kdv + adim));
            // The base moves against the tax, so the line's net stays what the customer paid: 8.33
            // and 1.67 become 8.34 and 1.66, still 10.00.
            SatirDegeriniDegistir(c.plan.Kolonlar(satir), S("VATMATRAH"), R2(matrah - adim));
            fark = R2(fark - 0.01);
        }
    }
    // Counted as the receipt's totals count them: line discounts, stored as
    // positive amounts, take their VAT and base off.
    double kdv = 0, matrah = 0;
    for (const int satir : std::as_const(c.satirlar)) {
        const int tip = tipi(satir);
        if (!tasiyan(tip) && tip != 2 && tip != 16)
            continue;
        const double isaret = tip == 2 || tip == 16 ? -1 : 1;
        kdv += isaret * deger(satir, "VATAMNT").toDouble();
        matrah += isaret * deger(satir, "VATMATRAH").toDouble();
    }
    // Changed on the kept header only; Yaz copies it into the plan afterwards. NETTOTAL is left as
    // it is, since the spreading moves cents between tax and base without changing their sum.
    SatirDegeriniDegistir(c.baslik, S("VATAMNT"), R2(kdv));
    SatirDegeriniDegistir(c.baslik, S("VATMATRAH"), R2(matrah));
}

// The statements that delete this register's journal: its headers and every
// row tied to them.
QList<QPair<QString, SqlParams>> GunlukSilmeKomutlari()
{
    const SqlParams p{{S("K"), Session().KSCODE}};
    const QString basliklar =
        S("SELECT LOGICALREF FROM BV_TMPSTFICHE WHERE KSCODE = :K AND OPERATIONTYPE = 1");
    QList<QPair<QString, SqlParams>> komutlar;
    // The dependent tables come first, because their rows are found through a query on the headers
    // and could no longer be found once those are gone. The same list serves the posting's plan
    // and GunluguSil, so a new journal table needs to be added only here.
    for (const char *tablo : {"BV_TMPSTLINE", "BV_TMPSLTRANS", "BV_TMPSTPAYMENT", "BV_TMPPAYTRANS"})
        komutlar.append({S("DELETE FROM ") + S(tablo) + S(" WHERE STFICHEREF IN (") + basliklar +
                             QLatin1Char(')'),
                         p});
    komutlar.append({S("DELETE FROM BV_TMPSTFICHE WHERE KSCODE = :K AND OPERATIONTYPE = 1"), p});
    return komutlar;
}

// Builds a whole BV_PUANLINE row from the header of the posting. It reads c.baslikRef, which is 0
// until the plan has been written, so it must not be called earlier. The cancel branch of
// LokalSatisSonlandir uses it and then replaces some of the columns.
Satir PuanSatiri(PostingContext &c, int tip, qint64 odemeRef, double puan, double deger,
                 double birimDeger, double odemeToplami)
{
    return {
        {S("TYPE_"), tip},
        {S("STFICHEREF"), c.baslikRef},
        {S("PAYMENTREF"), odemeRef},
        {S("LOGOPUANLINEREF"), 0},
        {S("DATE_"), Deger(c.baslik, S("DATE_"))},
        {S("BRANCH"), Deger(c.baslik, S("BRANCH"))},
        {S("KSCODE"), Deger(c.baslik, S("KSCODE"))},
        {S("CASHIERCODE"), Deger(c.baslik, S("CASHIERCODE"))},
        {S("LOGOCRMREF"), Deger(c.baslik, S("LOGOCRMREF"))},
        {S("CUSTCARDNO"), Deger(c.baslik, S("CUSTCARDNO"))},
        {S("PUAN"), puan},
        {S("PUANPRICE"), deger},
        {S("UNITPUANPRICE"), birimDeger},
        {S("PAYMENTTOTAL"), odemeToplami},
        {S("CONTROLGUID"), Guid(GuidOlustur())},
        {S("STATUS"), 0},
        {S("CHEQUENO"), QString()},
        {S("STARTDATE"), c.simdi},
        {S("ENDDATE"), c.simdi},
        {S("STARTTIME"), S("00:00:00")},
        {S("STOPTIME"), S("00:00:00")},
        {S("GIVETYPE"), 0},
        {S("GIVEVALUE"), QVariant()},
        {S("LIMITTYPE"), 0},
        {S("LIMITVALUE"), 0},
    };
}

// Writes the earned and the spent points inside the open transaction. It runs after the plan
// because both need the stored keys of the header and the last payment. Without a customer card,
// or with points switched off, it succeeds and writes nothing. The shared values are read back
// from the planned header, so the points rows agree with the receipt.
bool PuanlariYaz(PostingContext &c, QString &hata)
{
    TSatisBelgesi &b = c.belge;
    if (c.ekran.MusteriKartNo.trimmed().isEmpty() || !c.boolPuanKazandir)
        return true;
    WriteDebugLog(S("LokalSatisSonlandir PuanKazandirIadeHarca Begin"));
    TPuanYazmaBaglami baglam;
    baglam.Baglanti = &c.db;
    baglam.STFicheRef = int(c.baslikRef);
    baglam.SonOdemeRef = int(c.sonOdemeRef);
    baglam.ParaToplami = c.paraToplami;
    baglam.PuanToplami = c.puanToplami;
    baglam.Tarih = Deger(c.baslik, S("DATE_")).toDateTime();
    baglam.Sube = Deger(c.baslik, S("BRANCH")).toInt();
    baglam.KsKodu = Deger(c.baslik, S("KSCODE")).toString();
    baglam.KasiyerKodu = Deger(c.baslik, S("CASHIERCODE")).toString();
    baglam.LogoCrmRef = Deger(c.baslik, S("LOGOCRMREF")).toInt();
    baglam.MusteriKartNo = Deger(c.baslik, S("CUSTCARDNO")).toString();
    baglam.EkrandakiPuan = c.ekran.EkrandakiPuan;
    baglam.EkrandakiPuanTutari = c.ekran.EkrandakiPuanTutari;
    // Earning needs money paid and a completed receipt. A receipt paid wholly with points earns
    // nothing, but its spent points are still written below.
    if (c.paraToplami > 0 && c.iCancelled == bkTamamlandi &&
        !KazanilanPuanlariYaz(b, baglam, c.kazanilanPuan, c.kazanilanDeger, &hata))
        return false;
    MemTable &h = b.dxMemPuanHarca;
    // Rows in dxMemPuanHarca are not enough: something must have been paid with money or points.
    // If the cursor has run past the end it goes back to the first row, because the called
    // function reads the current one.
    if (h.Active() && !h.IsEmpty() && (c.paraToplami > 0 || c.puanToplami > 0)) {
        if (h.Eof())
            h.First();
        if (!HarcananPuanlariYaz(b, baglam, c.harcananPuan, c.harcananDeger, &hata))
            return false;
    }
    WriteDebugLog(S("LokalSatisSonlandir PuanKazandirIadeHarca End"));
    return true;
}

// Deletes this register's journal.
bool GunluguSil(Database &db, QString &hata)
{
    for (const auto &[sql, degerler] : GunlukSilmeKomutlari()) {
        if (!Calistir(db, sql, degerler, hata))
            return false;
    }
    return true;
}

// False when the mark cannot be read: the write-back must then not be repeated blindly.
bool HizliIadeYazildiMi(Database &db, bool &yazildi, QString &hata)
{
    yazildi = false;
    Query q(db);
    if (!q.OpenSql(S("SELECT HOWRITEBACK FROM BV_TMPSTFICHE WHERE KSCODE = :K AND "
                     "OPERATIONTYPE = 1"),
                   {{S("K"), Session().KSCODE}})) {
        hata = q.LastError();
        return false;
    }
    // One marked header is enough. No header at all counts as not yet written and is still a
    // successful read, so the caller goes on with the write-back.
    for (q.First(); !q.Eof(); q.Next()) {
        if (q.FieldByName(S("HOWRITEBACK")).AsInteger() == 1)
            yazildi = true;
    }
    return true;
}

// After a failed posting: when the store already holds this GUID's document
// (a run killed during its COMMIT, a commit whose answer was lost), the failure
// was the unique key and the journal is what is left over; it goes. The
// document's LOGICALREF, 0 when it is not posted or could not be checked.
int ZatenKaydedildiyseGunluguSil(Database &db, const QUuid &guid)
{
    QString hata;
    const int ref = KaydedilmisBelgeRef(db, guid, hata);
    // A negative answer means the check itself failed. It is logged and treated as not posted, so
    // the cashier sees the original error and the journal is kept.
    if (ref < 0)
        WriteDebugLog(S("LokalSatisSonlandir GUID check failed: ") + hata);
    if (ref <= 0)
        return 0;
    WriteDebugLog(S("LokalSatisSonlandir already posted: ") + Dialect::GuidText(guid));
    // Runs in a short transaction of its own, as that of the failed posting has been rolled back
    // by now. If it fails the receipt is still reported as posted, because the stored document
    // does not depend on the journal being gone.
    bool silindi = db.BeginTransaction() && GunluguSil(db, hata) && db.Commit();
    if (!silindi) {
        if (hata.isEmpty())
            hata = db.LastError();
        if (db.InTransaction())
            db.Rollback();
        // The next start finds the GUID posted and clears the journal then.
        WriteDebugLog(S("LokalSatisSonlandir journal not cleared: ") + hata);
    }
    return ref;
}

// Every write of the posting, up to the commit. The rows are made first, then
// the numbers (and on PostgreSQL the rows' keys) are taken in one statement,
// and the rows with the journal's delete go in another.
bool Yaz(PostingContext &c, const TCihazSonuclari &cihaz, bool boolOnayaGonder,
         bool boolFaturaSeriNoArttir, QString &hata)
{
    WriteDebugLog(S("LokalSatisSonlandir Query Stfiche Begin"));
    // The order of the steps is fixed. Lines and payments link to the header's position, the order
    // document is made from the planned lines, and the numbers can only be taken when every row
    // that needs a key is planned. Both the numbers and the VAT sums change the headers in `c`, so
    // these are copied into the plan last.
    BaslikHazirla(c, cihaz, boolOnayaGonder);
    if (!SatirlariHazirla(c, hata))
        return false;
    OdemeleriHazirla(c);
    // Only a completed receipt produces an order document; otherwise undelivered lines are stored
    // with the receipt alone.
    if (c.iCancelled == bkTamamlandi && c.siparisVar)
        SiparisFisiHazirla(c);
    if (!NumaralariAl(c, cihaz, boolFaturaSeriNoArttir, hata))
        return false;
    WriteDebugLog(S("LokalSatisSonlandir KDVMiktariniDagit Begin"));
    KdvKuruslariniDagit(c);
    WriteDebugLog(S("LokalSatisSonlandir KDVMiktariniDagit End"));
    // The plan still holds the headers as they were first made. Without this copy they would be
    // written with FICHENO 0 and without the corrected VAT.
    c.plan.Kolonlar(c.baslikSatiri) = c.baslik;
    if (c.siparisBaslikSatiri >= 0)
        c.plan.Kolonlar(c.siparisBaslikSatiri) = c.siparisBaslik;
    // The journal is deleted by the same plan that writes the receipt, so both happen or neither
    // does. A posting that is rolled back still has its journal to restart from.
    for (const auto &[sql, degerler] : GunlukSilmeKomutlari())
        c.plan.KomutEkle(sql, degerler);
    // A read above that failed and fell back on a default (a rate, a code)
    // fails the posting as well.
    if (!c.db.TransactionError().isEmpty()) {
        hata = c.db.TransactionError();
        return false;
    }
    WriteDebugLog(S("LokalSatisSonlandir STFiche Post Begin"));
    if (!c.plan.Yaz(c.db, hata))
        return false;
    WriteDebugLog(S("LokalSatisSonlandir STFiche Post End"));
    c.baslikRef = c.plan.Anahtar(c.baslikSatiri);
    // Stays 0 when no BV_STPAYMENT row was planned, for instance when the whole receipt was paid
    // by instalments.
    if (c.sonOdemeSatiri >= 0)
        c.sonOdemeRef = c.plan.Anahtar(c.sonOdemeSatiri);
    if (!PuanlariYaz(c, hata))
        return false;
    // Any statement of the posting that failed, also one whose caller went on
    // without it, keeps the whole posting out.
    if (!c.db.TransactionError().isEmpty()) {
        hata = c.db.TransactionError();
        return false;
    }
    // A commit that reports an error may still have reached the server. The false result therefore
    // leads the caller to look for the receipt's GUID before it reports the sale as unsaved.
    if (!c.db.Commit()) {
        hata = c.db.LastError();
        return false;
    }
    return true;
}

// Display rows that a failed posting appended are taken back: memory stays as it was.
void GosterimSatirlariniGeriAl(TSatisBelgesi &belge, int enBuyukRecId)
{
    MemTable &t = belge.dxMemSatis;
    auto beforeDelete = t.BeforeDelete;
    // Switched off while deleting, as it was for adding: these rows never were in the journal, so
    // their removal must not reach it either.
    t.BeforeDelete = nullptr;
    // Relies on record ids rising with each added row, so whatever lies above the highest id from
    // before the first try was added by the failed one. The walk goes backwards, so a deletion
    // does not shift the rows still to be visited.
    for (int row = t.RecordCount() - 1; row >= 0; --row) {
        if (t.RecIdAt(row) > enBuyukRecId && t.GotoRecId(t.RecIdAt(row)))
            t.Delete();
    }
    t.BeforeDelete = beforeDelete;
}

// The sale state after a committed posting, as the next receipt starts.
void BelgeyiSifirla(TSatisBelgesi &b)
{
    // Control GUID, document type and trading group are left out on purpose of this list: the
    // callers set them themselves, after the hooks have run. The lines, payments and totals are
    // not emptied here either. A new per-receipt field of the document has to be added here, or
    // its value carries over into the next sale.
    b.BarkodKatsayilari.clear();
    b.DovizTipleri.clear();
    b.GunlukBaslikVar = false; // the posting took the journal away
    b.iMusteriKartReferansi = 0;
    b.iMusteriKartCariRef = 0;
    b.iMusteriKartCrmRef = 0;
    b.iMusteriKartCrmTipi = 0;
    b.iHizliIadeFisReferansi = 0;
    b.guidHizliIadeControlGuid = QUuid();
    b.strHizliIadeExtId.clear();
    b.strSaticiKodu.clear();
    b.strIadeOzelkod.clear();
    b.FBelgeDurumu = bdKapali;
    b.EvrakTipiniDefaultaCek();
    b.FIadeSekli = isNormalIade;
    b.FGirisTipi = gtSatis;
    b.Hesapla.Clear();
    b.GirilenMiktar = 1;
    b.fltBelgeIndirimOrani = 0;
    b.boolBelgedeIndirimVar = false;
    b.boolBelgedeMasrafVar = false;
    b.boolFisKopyalandi = false;
    b.pbl_dtCreatedDate = QDateTime();
    b.strFaturaBelgeNo.clear();
    b.iBelgeninOnayDurumu = odOnayBekliyor;
    b.prv_strFaturaAciklamasi.clear();
    b.prv_dtSevkTarihi = QDateTime();
    b.strFICHEBARCODE.clear();
    b.strFICHEBARCODE2.clear();
    b.strBaslangicSaati.clear();
    b.strBitisSaati.clear();
    b.fltPuanIskOrani = 0;
    b.fltPuanIskTutari = 0;
    Session().KayitBekliyor = false;
    Session().MaliFisYazdir = true;
}

} // namespace

// Copies what the slip needs while the document still has it. It must be called before
// BelgeyiSifirla, which clears the start time, the salesman code, the explanation and other values
// taken here.
TTadilatFisiDegerleri TadilatFisiDegerleriniAl(const TSatisBelgesi &b,
                                               const TSatisSonlandirmaEkrani &ekran)
{
    TTadilatFisiDegerleri d;
    d.strTadilatFisBarkodu = b.strTadilatFisBarkodu;
    d.strBaslangicSaati = b.strBaslangicSaati;
    d.MusteriKartNo = ekran.MusteriKartNo;
    d.strSHIPLOC_CODE = b.strSHIPLOC_CODE;
    d.prv_strTicariIslemGrubu = b.prv_strTicariIslemGrubu;
    d.prv_strFaturaAciklamasi = b.prv_strFaturaAciklamasi;
    d.strFaturaBelgeNo = b.strFaturaBelgeNo;
    d.iMusteriKartCrmRef = b.iMusteriKartCrmRef;
    d.strSaticiKodu = b.strSaticiKodu;
    d.FBelgeDurumu = int(b.FBelgeDurumu);
    d.FEvrakTipi = int(b.FEvrakTipi);
    d.boolFisKopyalandi = b.boolFisKopyalandi;
    d.FiyatListesiNo = ekran.FiyatListesiNo;
    return d;
}

// The customer's balance once the document counts. A bdKapali document changes nothing. For an
// open one, a previous balance of 100 and a total of 40 give 140 after a sale and 60 after a
// return. A type that is neither gives 0.
double BelgeSonrasiBakiyeHesapla(int belgeTipi, int belgeDurumu, double oncekiBakiye,
                                 double belgeToplami)
{
    if (belgeDurumu == bdKapali)
        return oncekiBakiye;
    if (SatisBelgeTipiMi(belgeTipi))
        return oncekiBakiye + belgeToplami;
    // An open return lowers what the customer owes; a credit balance grows.
    if (IadeBelgeTipiMi(belgeTipi))
        return oncekiBakiye - belgeToplami;
    return 0;
}

// Tells whether a bdKapali document has been paid short; in any other state the answer is no. Net
// and paid sum are rounded to the cent before they are compared, so 99.996 against 100.00 is
// enough while 99.99 is short. Overpayment passes. The tables are read by position, so no cursor
// moves, and a missing table or column counts as 0.
bool OdemesiEksikMi(const TSatisBelgesi &belge)
{
    if (belge.FBelgeDurumu != bdKapali)
        return false;
    const MemTable &tp = belge.dxMemTotals;
    const MemTable &o = belge.dxMemOdeme;
    // The header's NETTOTAL, and what every payment road pays against.
    const int fNet = tp.FieldIndex(S("Toplamlar_NetTotal"));
    const double net =
        tp.Active() && tp.RecordCount() > 0 && fNet >= 0 ? tp.ValueAt(0, fNet).toDouble() : 0.0;
    double odenen = 0;
    const int fTutar = o.FieldIndex(S("TOTAL"));
    for (int row = 0; o.Active() && fTutar >= 0 && row < o.RecordCount(); ++row)
        odenen += o.ValueAt(row, fTutar).toDouble();
    return R2(R2(net) - R2(odenen)) > 0;
}

// Posts the receipt and returns true once it is stored, with iSTFicheRef set to the header's key.
// On false that stays 0, the user has already been shown a message and the document has not been
// reset. The hooks in `ekran` are optional and are tested before they are called. The current rows
// of lines and payments are put back after the write.
bool LokalSatisSonlandir(TSatisBelgesi &belge, TSatisSonlandirmaEkrani &ekran, int iCancelled,
                         int &iSTFicheRef, bool boolPuanKazandir, bool boolOnayaGonder,
                         bool boolFaturaSeriNoArttir, const TCihazSonuclari &cihaz)
{
    WriteDebugLog(S("LokalSatisSonlandir Inside Begin"));
    iSTFicheRef = 0;
    // Whatever road the receipt came by (a reload included), an underpaid one is
    // never posted: nothing is written and the receipt stays as it is.
    if (iCancelled == bkTamamlandi && OdemesiEksikMi(belge)) {
        WriteDebugLog(S("LokalSatisSonlandir Eksik Odeme"));
        ShowNoticeMessage(Tr("Eksik ödeme yapılamaz."));
        return false;
    }
    Database *dbp = belge.LokalBaglanti();
    if (!dbp) {
        ShowWarningMessage(HataMetni(Tr("Veritabanı bağlantısı yok.")));
        return false;
    }
    Database &db = *dbp;
    const SessionValues &s = Session();
    WriteDebugLog(S("LokalSatisSonlandir Query Initialize"));

    // The head-office write-back cannot be undone with the store, so it runs
    // before the store transaction and is marked once done (own commit).
    const bool hizliIade = iCancelled == bkTamamlandi && IadeBelgeTipiMi(belge.FBelgeTipi) &&
                           s.ASKQUICKRTRN == 3 && !belge.guidHizliIadeControlGuid.isNull();
    bool merkezeYazildi = false;
    QString okumaHatasi;
    // If the mark cannot be read, the receipt is refused, since a second write-back could book the
    // same return at the head office twice.
    if (hizliIade && !HizliIadeYazildiMi(db, merkezeYazildi, okumaHatasi)) {
        BekleyenFisHataTipiniYaz(1, &db);
        WriteDebugLog(S("LokalSatisSonlandir HOWRITEBACK okunamadi: ") + okumaHatasi);
        ShowNoticeMessage(Tr("Fiş kaydedilmedi: hızlı iadenin merkeze yazılıp yazılmadığı "
                             "okunamadı.") +
                          S("\n") + okumaHatasi);
        return false;
    }
    // When an earlier try already reached the head office and only the store posting failed, the
    // mark is set and this whole block is passed over.
    if (hizliIade && !merkezeYazildi) {
        // Shared ending of both failures. The payments are removed through the hook, so the
        // cashier has to take them again before the next try.
        const auto basarisiz = [&](const QString &mesaj) {
            BekleyenFisHataTipiniYaz(1, &db);
            ShowNoticeMessage(mesaj);
            if (ekran.OdemeleriSil)
                ekran.OdemeleriSil();
            return false;
        };
        // A missing hook counts as no connection, so without a way to check, the quick return is
        // refused and not attempted blindly.
        if (!ekran.MerkezBaglantiKontrol || !ekran.MerkezBaglantiKontrol())
            return basarisiz(Tr("Merkez bağlantısı kurulamadığından hızlı iade alınamadı."));
        QString hata;
        const bool yazildi = ekran.HizliIadeMerkezeYaz ? ekran.HizliIadeMerkezeYaz(belge, &hata)
                                                       : HizliIadeMerkezeYaz(belge, &hata);
        if (!yazildi)
            return basarisiz(Tr("Ağ bağlantı problemlerinden dolayı hızlı iade alınamadı. "
                                "Yeniden ödeme alınmalıdır."));
        QString yoksay;
        // Has to stay ahead of BeginTransaction below. Inside that transaction a rollback would
        // take the mark away while the head office kept the return, and the next try would write
        // it again.
        if (!db.Exec(S("UPDATE BV_TMPSTFICHE SET HOWRITEBACK = 1 WHERE KSCODE = :K AND "
                       "OPERATIONTYPE = 1"),
                     {{S("K"), s.KSCODE}}, &yoksay))
            WriteDebugLog(S("LokalSatisSonlandir HOWRITEBACK yazilamadi: ") + yoksay);
    }

    QString hata;
    bool tamam = false;
    int zatenKayitliRef = 0;
    // Optional, so that each try can build a fresh context in place while the last one remains
    // readable after the loop, where the prints take their values from it.
    std::optional<PostingContext> baglam;
    {
        // The surrounding block ends the panel's life before the messages and prints that follow,
        // so the wait text does not stay up behind a question to the cashier.
        BeklemePaneliKapatici panel(Tr("Belge kaydediliyor. Lütfen bekleyin..."), true);
        belge.dxMemSatis.DisableControls();
        // The highest record id before the first try, by which GosterimSatirlariniGeriAl later
        // knows the added rows. It is measured once, outside the loop, because each failed try
        // removes its own rows again. For an empty receipt it stays 0.
        int enBuyukRecId = 0;
        for (int row = 0; row < belge.dxMemSatis.RecordCount(); ++row)
            enBuyukRecId = qMax(enBuyukRecId, belge.dxMemSatis.RecIdAt(row));
        // Planning walks both tables to their end, so the current rows are noted here and restored
        // after the loop.
        const int sonSatir = belge.dxMemSatis.RecId();
        const int sonOdeme = belge.dxMemOdeme.RecId();
        // A deadlock or serialization failure on the server says nothing about
        // the sale: the same sale is written again in a new transaction, a few
        // times at most, and only the last failure is reported.
        for (int deneme = 1;; ++deneme) {
            // The clock is read again for each try, so a receipt that succeeds on a later one
            // carries the time of that try. The start time, once set in the document, does not
            // change with it.
            baglam.emplace(belge, ekran, db, iCancelled, boolPuanKazandir, Clock::CurrentNow());
            WriteDebugLog(S("LokalSatisSonlandir Starting Transaction Begin"));
            hata.clear();
            const bool basladi = db.BeginTransaction();
            if (!basladi)
                hata = db.LastError();
            WriteDebugLog(S("LokalSatisSonlandir Starting Transaction End"));
            // An unexpected error must still roll back and leave the receipt as it was.
            try {
                // Yaz commits by itself, so true means the transaction is already closed and
                // nothing may be rolled back any more. If the transaction could not be started,
                // Yaz is not called.
                tamam =
                    basladi && Yaz(*baglam, cihaz, boolOnayaGonder, boolFaturaSeriNoArttir, hata);
            } catch (const std::exception &e) {
                tamam = false;
                hata = QString::fromUtf8(e.what());
            }
            if (tamam)
                break;
            // A refusal always says why: a step that failed without a reason of
            // its own has the connection's.
            if (hata.isEmpty())
                hata = db.TransactionError();
            if (hata.isEmpty())
                hata = db.LastError();
            if (hata.isEmpty())
                hata = Tr("İşlem tamamlanamadı.");
            // Asked before the rollback below, because the answer concerns the transaction that
            // the rollback ends.
            const bool cakisma = basladi && db.TransactionConflict();
            WriteDebugLog(S("LokalSatisSonlandir Exception : ") + hata);
            if (db.InTransaction()) {
                WriteDebugLog(S("LokalSatisSonlandir Rollback Begin"));
                db.Rollback();
                WriteDebugLog(S("LokalSatisSonlandir Rollback End"));
            }
            GosterimSatirlariniGeriAl(belge, enBuyukRecId);
            // Only a conflict is worth another try, and the fifth is the last. The pause before
            // the next one is random and grows with the count: 10 to 39 ms after the first
            // failure, 40 to 156 ms after the fourth.
            if (!cakisma || deneme >= kCakismaDenemeSayisi)
                break;
            WriteDebugLog(S("LokalSatisSonlandir Retry ") + QString::number(deneme + 1));
            // Apart again, the tills that collided take their turns.
            QThread::msleep(ulong(QRandomGenerator::global()->bounded(10, 40) * deneme));
        }
        if (!tamam && iCancelled != bkBekletildi)
            zatenKayitliRef = ZatenKaydedildiyseGunluguSil(db, belge.tmpCONTROLGUID);
        if (!tamam && zatenKayitliRef <= 0) {
            // After the rollback, or the mark would be undone with the rest.
            BekleyenFisHataTipiniYaz(1, &db);
        }
        belge.dxMemSatis.GotoRecId(sonSatir);
        belge.dxMemOdeme.GotoRecId(sonOdeme);
        belge.dxMemSatis.EnableControls();
    }
    PostingContext &c = *baglam;
    WriteDebugLog(S("LokalSatisSonlandir Finally Begin"));
    if (!tamam && zatenKayitliRef > 0) {
        // The earlier posting stands: the sale ends as saved, without a second
        // print or anything else that followed the first.
        iSTFicheRef = zatenKayitliRef;
        belge.strTadilatFisBarkodu.clear();
        BilgiSatiriEkle(belge, Tr("Satış Sonlandı"), 0, false);
        BelgeyiSifirla(belge);
        if (ekran.EkraniSifirla)
            ekran.EkraniSifirla();
        if (ekran.DurumCubugunaYaz)
            ekran.DurumCubugunaYaz(Tr("Satış Durumu") + S(" : ") + Tr("Satış Sonlandı"));
        // The next receipt needs a GUID of its own. With the old one it would be taken for this
        // stored sale as soon as its posting failed.
        belge.tmpCONTROLGUID = GuidOlustur();
        belge.prv_strTicariIslemGrubu.clear();
        belge.BelgeTipiniDefaultaCek();
        ShowNoticeMessage(Tr("Bu satış daha önce kaydedilmiş; ikinci kez kaydedilmedi."));
        WriteDebugLog(S("LokalSatisSonlandir Finally End"));
        return true;
    }
    const bool tadilat = tamam && iCancelled == bkTamamlandi && c.tadilatVar;
    // The document is not reset on this path. Its GUID stays the same for the next try, which is
    // what allows a posting that did reach the store to be recognised.
    if (!tamam) {
        belge.strTadilatFisBarkodu.clear();
        ShowWarningMessage(HataMetni(hata));
        WriteDebugLog(S("LokalSatisSonlandir Finally End"));
        return false;
    }

    iSTFicheRef = int(c.baslikRef);
    Session().MaliFisYazdirmaBelirsiz = false;
    // Both are kept because the reset sets the state to bdKapali, and with that the balance
    // calculation further down would leave an open sale out of the customer's balance.
    const int postBelgeTipi = belge.FBelgeTipi;
    const int postBelgeDurumu = belge.FBelgeDurumu;
    const bool hediyeCekiOdemesi = belge.dxMemOdeme.Locate(S("TYPE_"), int(otHediyeCeki));
    const QString mobilDosya = belge.strMobilSiparisDosyaAdi;
    belge.strMobilSiparisDosyaAdi.clear();
    // Only a plain file name inside the hand-terminal folder is ever removed.
    const QString mobilAdi = QFileInfo(mobilDosya).fileName();
    // Taking the file name drops any folder part, so "a/b.txt" leaves "b.txt". An input of ".."
    // comes through that unchanged and is therefore tested separately. An empty folder setting
    // skips the removal, as the path would otherwise be relative to the working directory.
    if (iCancelled == bkTamamlandi && !mobilAdi.isEmpty() && mobilAdi != QLatin1String("..") &&
        !s.ELTERMINALDIR.isEmpty())
        QFile::remove(QDir(s.ELTERMINALDIR).filePath(mobilAdi));

    // The slip is written after the reset but carries the saved sale's values.
    const TTadilatFisiDegerleri tadilatDegerleri = TadilatFisiDegerleriniAl(belge, ekran);
    // The gift-cheque promotion reads the stored sale after the reset.
    const bool hediyeCekiPromosyonu = iCancelled == bkTamamlandi && boolPuanKazandir &&
                                      !hediyeCekiOdemesi && ekran.HediyeCekiPromosyonu;
    TKaydedilenSatis kaydedilen;
    // The promotion hook runs after the reset and the screen hook, so it is given copies of lines,
    // payments and totals. They are made only when the hook will be called, which spares other
    // receipts the copying.
    if (hediyeCekiPromosyonu) {
        kaydedilen.FBelgeTipi = postBelgeTipi;
        kaydedilen.Satirlar.CopyFrom(belge.dxMemSatis);
        kaydedilen.Odemeler.CopyFrom(belge.dxMemOdeme);
        if (belge.dxMemTotals.Active() && !belge.dxMemTotals.IsEmpty()) {
            belge.dxMemTotals.First();
            kaydedilen.NetToplam = belge.dxMemTotals.FieldByName(S("NETTOTAL")).AsFloat();
        }
        kaydedilen.MusteriKartNo = ekran.MusteriKartNo;
        kaydedilen.TicariIslemGrubu = belge.prv_strTicariIslemGrubu;
        kaydedilen.XmlFisHediyeCeki = belge.XmlFisHediyeCeki;
        kaydedilen.boolPrintHediyeCeki = belge.boolPrintHediyeCeki;
        kaydedilen.iBranch = s.BRANCH;
        kaydedilen.iLogoCrmRef = Deger(c.baslik, S("LOGOCRMREF")).toInt();
        kaydedilen.dtTarih = Deger(c.baslik, S("DATE_")).toDateTime();
    }
    BilgiSatiriEkle(belge, Tr("Satış Sonlandı"), 0, false);
    BelgeyiSifirla(belge);
    if (ekran.EkraniSifirla)
        ekran.EkraniSifirla();

    if (tadilat && ekran.TadilatFisiOlustur)
        ekran.TadilatFisiOlustur(belge, tadilatDegerleri);
    belge.strTadilatFisBarkodu.clear();
    const QString durum = Tr("Satış Durumu") + S(" : ") + Tr("Satış Sonlandı");
    if (ekran.DurumCubugunaYaz)
        ekran.DurumCubugunaYaz(durum);
    // From here on the document belongs to the next receipt. The steps below identify the saved
    // one by iSTFicheRef and by the header kept in `c`.
    belge.tmpCONTROLGUID = GuidOlustur();

    TFisYazdirmaBilgisi fis;
    fis.iFisReferansi = iSTFicheRef;
    fis.boolVarsayilanDizaynKontrolu = ekran.VarsayilanTasarim;
    fis.fltCariBakiyeOnceki = BakiyeMetniniSayiyaCevir(ekran.MusteriBakiyeMetni);
    fis.fltCariBakiyeGuncel =
        BelgeSonrasiBakiyeHesapla(postBelgeTipi, postBelgeDurumu, fis.fltCariBakiyeOnceki,
                                  Deger(c.baslik, S("NETTOTAL")).toDouble());
    // Earned, or spent (negative) when nothing was earned.
    const bool kazanildi = c.kazanilanDeger != 0;
    fis.fltKazanilanPuan = kazanildi ? c.kazanilanPuan : c.harcananPuan;
    fis.fltKazanilanPuanTL = kazanildi ? c.kazanilanDeger : c.harcananDeger;
    fis.fltMevcutPuan = belge.fltMevcutMusteriPuani;
    fis.fltMevcutPuanTL = belge.fltMevcutMusteriPuanTutari;
    // The new balance is the one known before the sale plus the signed movement: 200 points with
    // 15 earned make 215, and with none earned and 40 spent they make 160.
    fis.fltToplamPuan = belge.fltMevcutMusteriPuani + fis.fltKazanilanPuan;
    fis.fltToplamPuanTL = belge.fltMevcutMusteriPuanTutari + fis.fltKazanilanPuanTL;

    // What follows runs outside the posting's transaction. The receipt is already committed, so a
    // print or promotion that goes wrong cannot undo it, and the function still returns true.
    if (iCancelled == bkTamamlandi) {
        if (s.PrintYesNoAcik) {
            if (ekran.SatisFisiYazdir)
                ekran.SatisFisiYazdir(fis);
            if (SatisBelgeTipiMi(postBelgeTipi) && ekran.MasrafFisiYazdir)
                ekran.MasrafFisiYazdir(iSTFicheRef);
        }
        if (hediyeCekiPromosyonu)
            ekran.HediyeCekiPromosyonu(iSTFicheRef, kaydedilen);
        WriteDebugLog(S("LokalSatisSonlandir Statusbar Updating"));
        if (ekran.DurumCubugunaYaz)
            ekran.DurumCubugunaYaz(durum);
    } else if (iCancelled == bkIptalEdildi) {
        WriteDebugLog(S("LokalSatisSonlandir BelgeIptal Begin"));
        MemTable &h = belge.dxMemPuanHarca;
        if (h.Active() && !h.IsEmpty() && !h.Eof()) {
            const auto f = [&](const char *name) { return h.FieldByName(S(name)); };
            // Points spent on a receipt that is now cancelled are given back: the amounts of the
            // spent row are written again with type 0, the type of earned points, and without a
            // payment reference. The write comes after the commit, so a failure is only logged and
            // the cancellation stands.
            Satir satir = PuanSatiri(c, 0, 0, f("PUAN").AsFloat(), f("PUANPRICE").AsFloat(),
                                     f("UNITPUANPRICE").AsFloat(), f("PAYMENTTOTAL").AsFloat());
            // The refund is dated at the start of the day, without a time. Branch, register and
            // cashier come from the current session, and the CRM reference comes from the spent
            // row in place of the header's.
            SatirDegeriniDegistir(satir, S("DATE_"), c.simdi.date().startOfDay());
            SatirDegeriniDegistir(satir, S("BRANCH"), s.BRANCH);
            SatirDegeriniDegistir(satir, S("KSCODE"), s.KSCODE);
            SatirDegeriniDegistir(satir, S("CASHIERCODE"), s.CashierCode);
            SatirDegeriniDegistir(satir, S("LOGOCRMREF"), f("LOGOCRMREF").Value());
            QString yoksay;
            if (!BelgeSatiriEkle(db, S("BV_PUANLINE"), satir, yoksay))
                WriteDebugLog(S("LokalSatisSonlandir IptalPuanIadesiYaz : ") + yoksay);
        }
        if (s.PrintYesNoAcik && ekran.IptalBelgesiYazdir)
            ekran.IptalBelgesiYazdir(fis);
        WriteDebugLog(S("LokalSatisSonlandir BelgeIptal End"));
    }
    // Group and document type are reset last, because the hooks above that receive the document
    // can still read them.
    belge.prv_strTicariIslemGrubu.clear();
    WriteDebugLog(S("LokalSatisSonlandir BelgeTipiniDefaultaCek Setting"));
    belge.BelgeTipiniDefaultaCek();
    WriteDebugLog(S("LokalSatisSonlandir Finally End"));
    return true;
}
