/*
 * Sells and refunds gift cards, whose value is kept as points at a rate taken from the promotion
 * table. A sale is a one-line sales document, either the open one or one made here, that goes
 * through the normal closing; its points are then written against the stored receipt. A refund
 * starts at the head office: only the reference it returns lets the till write the cash payment
 * and the spent points, in one transaction. Both directions convert money with HediyeKartiPuani,
 * so they agree while the rule is unchanged.
 */
#include "GiftCard.h"

#include <cmath>
#include <memory>

#include <QDir>
#include <QFile>

#include "Connections.h"
#include "UserRights.h"
#include "WaitPanel.h"
#include "CustomerLookups.h"
#include "HeadOfficePoints.h"
#include "ItemPricing.h"
#include "LineAdd.h"
#include "Logs.h"
#include "MessageHelpers.h"
#include "OperatingChecks.h"
#include "PaymentPorts.h"
#include "PaymentServices.h"
#include "PromotionLookups.h"
#include "RoutinesCrypto.h"
#include "RoutinesNumbers.h"
#include "RoutinesXmlDataset.h"
#include "SalesDocument.h"
#include "Session.h"
#include "SlipPrinting.h"
#include "app/Clock.h"
#include "app/ProgramFolder.h"
#include "app/Text.h"
#include "db/Query.h"
#include "memdata/MemTable.h"

namespace {

// Two minutes, handed to the port that sends the points spend.
constexpr int kPuanGonderimSuresiMs = 120000;

// Reads the bytes as Latin-1, so it suits column names and SQL only; Turkish messages go through
// Tr.
QString S(const char *text)
{
    return QString::fromLatin1(text);
}

// A field the table lacks is skipped without a word, so one writer can serve tables with different
// fields, but a mistyped name goes unnoticed too.
void Yaz(MemTable &t, const char *alan, const QVariant &deger)
{
    const QString ad = QString::fromLatin1(alan);
    if (t.HasField(ad))
        t.FieldByName(ad).SetValue(deger);
}

QDateTime Bugun()
{
    return QDateTime(Clock::CurrentNow().date(), QTime(0, 0));
}

void HataGoster(const QString &metin)
{
    ShowWarningMessage(HataMetni(metin));
}

// Gives 0 both for a failed query and for an unknown card. If several customers share the number,
// the lowest LOGICALREF wins.
int CrmReferansi(Database &db, const QString &kartNo)
{
    Query q(db);
    if (!q.OpenSql(S("SELECT LOGOCRMREF FROM BV_CUSTOMER XXNOLOCKXX WHERE CARDNO = :CARDNO "
                     "ORDER BY LOGICALREF"),
                   {{S("CARDNO"), kartNo}}) ||
        q.IsEmpty())
        return 0;
    q.First();
    return q.FieldByName(S("LOGOCRMREF")).AsInteger();
}

// The empty document of the sales screen's ClearAll, for a sale without a screen.
void BelgeyiBosalt(TSatisBelgesi &b)
{
    for (MemTable *t :
         {&b.dxMemSatis, &b.dxMemOdeme, &b.dxMemTotals, &b.dxMemSLTrans, &b.dxMemPuanHarca}) {
        if (t->Active())
            t->EmptyTable();
    }
    b.iMusteriKartReferansi = 0;
    b.iMusteriKartCrmRef = 0;
    b.iMusteriKartCrmTipi = 0;
    b.SatisDurumu = 0;
    // The resting quantity is one, not zero.
    b.GirilenMiktar = 1;
}

// The values of one BV_PUANLINE row, earned (tip 0) or spent (tip 1). The keys are the column
// names InsertMetni puts into the statement. A sale passes its receipt and no head office
// reference; a refund passes receipt 0 and that reference as logoRef.
SqlParams PuanSatiriDegerleri(int tip, int iSTFicheRef, int logoRef, int crmRef,
                              const QString &kartNo, double puan, double tutar, double birimFiyat)
{
    const SessionValues &s = Session();
    const QDateTime simdi = Clock::CurrentNow();
    return {{S("TYPE_"), tip},
            {S("STFICHEREF"), iSTFicheRef},
            {S("PAYMENTREF"), 0},
            {S("LOGOPUANLINEREF"), logoRef},
            {S("DATE_"), Bugun()},
            {S("BRANCH"), s.BRANCH},
            {S("KSCODE"), s.KSCODE},
            {S("CASHIERCODE"), s.CashierCode},
            {S("LOGOCRMREF"), crmRef},
            {S("CUSTCARDNO"), kartNo},
            {S("PUAN"), puan},
            {S("PUANPRICE"), RoundAmount(-2, tutar)},
            {S("UNITPUANPRICE"), birimFiyat},
            {S("PAYMENTTOTAL"), tip == 0 ? tutar : RoundAmount(-2, tutar)},
            {S("CONTROLGUID"), GuidOlustur()},
            {S("STATUS"), 0},
            {S("CHEQUENO"), QString(S(""))},
            {S("STARTDATE"), simdi},
            {S("ENDDATE"), simdi},
            {S("STARTTIME"), S("00:00:00")},
            {S("STOPTIME"), S("00:00:00")},
            {S("GIVETYPE"), 0},
            {S("GIVEVALUE"), QString(S(""))},
            {S("LIMITTYPE"), 0},
            {S("LIMITVALUE"), 0.0}};
}

// Columns and placeholders come from the same map, so they always pair up, and the same map must
// be bound on execution. Keys BRANCH and PUAN give "(BRANCH, PUAN) VALUES (:BRANCH, :PUAN)". Keys
// and table name enter the text as they are, so they must be fixed names; values are only bound.
QString InsertMetni(const char *tablo, const SqlParams &degerler)
{
    QStringList kolonlar, yerler;
    for (auto it = degerler.cbegin(); it != degerler.cend(); ++it) {
        kolonlar << it.key();
        yerler << QLatin1Char(':') + it.key();
    }
    return S("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(QLatin1String(tablo), kolonlar.join(S(", ")), yerler.join(S(", ")));
}

} // namespace

// Finds the gift card rule valid now and on today's weekday. False means a database error only;
// when no rule fits, the answer is true with Bulundu unset, so callers must test the rule as well.
// With an amount, the rule must also start at or below it: 80 does not reach a rule whose
// FIRSTTOTAL is 100. A null amount drops that condition.
bool HediyeKartiKuraliniBul(Database &db, const double *tutar, THediyeKartiKurali &kural,
                            QString *hata)
{
    // Cleared first, so a caller's old rule does not survive a failure or an empty result.
    kural = {};
    QString sql = S("SELECT FIRSTTOTAL, POINTRATE, AVBLPOINTTOTAL FROM BV_PROMOTION XXNOLOCKXX "
                    "WHERE TYPE_ = 0 AND LINETYPE = 9 AND BEGDATE <= :SIMDI AND ENDDATE >= :SIMDI "
                    "AND ") +
                  BugunHaftaGunuKosulu();
    SqlParams params{{S("SIMDI"), Clock::CurrentNow()}};
    if (tutar) {
        sql += S(" AND FIRSTTOTAL <= :TUTAR");
        params.insert(S("TUTAR"), *tutar);
    }
    // Only the first row is used: the highest LASTTOTAL wins, and LOGICALREF settles ties so that
    // the choice is repeatable.
    sql += S(" ORDER BY LASTTOTAL DESC, LOGICALREF");
    Query q(db);
    if (!q.OpenSql(sql, params)) {
        if (hata)
            *hata = q.LastError();
        return false;
    }
    if (q.IsEmpty())
        return true;
    q.First();
    kural.Bulundu = true;
    kural.FirstTotal = q.FieldByName(S("FIRSTTOTAL")).AsFloat();
    kural.PointRate = q.FieldByName(S("POINTRATE")).AsFloat();
    kural.AvblPointTotal = q.FieldByName(S("AVBLPOINTTOTAL")).AsFloat();
    return true;
}

// Divides the amount by the money value of one point: 50 at 0.25 gives 200 points. The negated
// comparison also catches a NaN value, so neither that nor zero reaches the division.
double HediyeKartiPuani(double tutar, double avblPointTotal)
{
    if (!(avblPointTotal > 0) || !std::isfinite(tutar))
        return 0;
    return RoundAmount(0, tutar / avblPointTotal);
}

// Writes the earned points of a stored receipt. Without a usable rule or a positive amount nothing
// is written and the answer is still true; false is kept for database errors, with their text in
// hata.
bool HediyeKartiPuanKaydiYaz(Database &db, double tutar, int iSTFicheRef, const QString &kartNo,
                             QString *hata)
{
    THediyeKartiKurali kural;
    if (!HediyeKartiKuraliniBul(db, &tutar, kural, hata))
        return false;
    if (!kural.Kullanilabilir() || !(tutar > 0))
        return true;
    const SqlParams degerler = PuanSatiriDegerleri(0, iSTFicheRef, 0, 0, kartNo,
                                                   HediyeKartiPuani(tutar, kural.AvblPointTotal),
                                                   tutar, kural.AvblPointTotal);
    Query q(db);
    if (!q.ExecSql(InsertMetni("BV_PUANLINE", degerler), degerler)) {
        if (hata)
            *hata = q.LastError();
        return false;
    }
    return true;
}

// Sells a card in three stages: checks that change nothing, the new customer with the line and
// payment in memory, then the closing that stores the receipt. Reddedildi and KartNoTekrari come
// from the time before the customer is created. From that step on the answer is Bitti, for
// failures as well, so a caller cannot read it as "sold".
THediyeKartiSonucu HediyeKartiSat(const QString &kartNoGirilen, double tutar)
{
    const QString kartNo = kartNoGirilen.trimmed();
    if (kartNo.isEmpty()) {
        ShowNoticeMessage(Tr("Müşteri kart no girilmelidir."));
        return THediyeKartiSonucu::Reddedildi;
    }
    TSatisBelgesi *acik = AcikSatisBelgesi();
    // Filled only when no sales document is open. It owns the temporary document until the
    // function returns, and being null it later tells that the document in use is the open one.
    std::unique_ptr<TSatisBelgesi> kendi;
    if (!acik) {
        kendi = std::make_unique<TSatisBelgesi>();
        acik = kendi.get();
    }
    TSatisBelgesi &b = *acik;
    Database *db = b.LokalBaglanti();
    if (!db) {
        HataGoster(Tr("Veritabanı bağlantısı sağlanamadı."));
        return THediyeKartiSonucu::Reddedildi;
    }
    // Must stay ahead of the customer step: musteriyiSil deletes the customer obtained for this
    // number, which therefore has to be a new one.
    if (KartNoMusteriVarMi(kartNo, db)) {
        ShowNoticeMessage(Tr("Aynı müşteri kart noya ait bir kayıt daha var."));
        return THediyeKartiSonucu::KartNoTekrari;
    }
    // Judged on the rounded amount, the one booked later, so an entry that rounds to zero is
    // refused. NaN and infinity stop at the first test.
    if (!std::isfinite(tutar) || !(RoundAmount(-2, tutar) > 0)) {
        ShowWarningMessage(Tr("Tutar girilmelidir."));
        return THediyeKartiSonucu::Reddedildi;
    }
    const double A = RoundAmount(-2, tutar);
    // No card is sold that would not carry its points, nor one without its item.
    THediyeKartiKurali kural;
    QString hata;
    // Passes the amount, so a rule that starts above it does not count and the card is refused.
    if (!HediyeKartiKuraliniBul(*db, &A, kural, &hata)) {
        HataGoster(hata);
        return THediyeKartiSonucu::Reddedildi;
    }
    if (!kural.Kullanilabilir()) {
        ShowNoticeMessage(Tr("Hediye kartı tanımları bulunamadı."));
        return THediyeKartiSonucu::Reddedildi;
    }
    const SessionValues &s = Session();
    TMalzemeBilgisi m;
    if (s.ITEMPUANCARD <= 0 || !MalzemeKaydiniOku(db, QString::number(s.ITEMPUANCARD), 2, m) ||
        m.iItemRef <= 0) {
        ShowNoticeMessage(Tr("Hediye kartı için kullanılacak malzeme bulunamadı."));
        return THediyeKartiSonucu::Reddedildi;
    }

    const TOdemePortlari &ekran = OdemePortlari();
    // True only when the open document is in use and its screen is up; the screen's ports below
    // are called only then.
    const bool ekranli = !kendi && ekran.SatisEkraniAcik();
    const auto temizle = [&] {
        if (ekranli && ekran.ClearAll)
            ekran.ClearAll();
        else
            BelgeyiBosalt(b);
    };
    // A refusal here leaves without temizle, as no customer or line has been added yet.
    if (ekranli && ekran.SatisaHazirla) {
        if (!ekran.SatisaHazirla())
            return THediyeKartiSonucu::Reddedildi;
    } else {
        TSatirEklemeEkrani yok;
        if (!SatisiHazirla(b, yok))
            return THediyeKartiSonucu::Reddedildi;
    }

    // Needed before the receipt, because the document carries this customer's reference into the
    // closing.
    const MusteriKarti musteri = KartNoIleMusteriGetirVeyaEkle(kartNo, db);
    if (musteri.iMusteriKartReferansi <= 0) {
        HataGoster(Tr("Müşteri kartı oluşturulamadı."));
        temizle();
        return THediyeKartiSonucu::Bitti;
    }
    // The card number stays free for another try when the receipt is not stored.
    const auto musteriyiSil = [&] {
        // Asks for reference and card number together, so no other row can go. A failed delete is
        // only logged, and the card number then stays taken.
        QString silmeHatasi;
        if (!db->Exec(S("DELETE FROM BV_CUSTOMER WHERE LOGICALREF = :REF AND CARDNO = :CARDNO"),
                      {{S("REF"), musteri.iMusteriKartReferansi}, {S("CARDNO"), kartNo}},
                      &silmeHatasi))
            WriteDebugLog(S("HediyeKartiSat: ") + silmeHatasi);
    };

    // The one line: quantity 1 at the amount, VAT 0 included.
    m.fltAddTaxRate = 0;
    b.GirilenMiktar = 1;
    THesaplamalar &h = b.Hesapla;
    // Clears the figures of an earlier line before the new ones are set; Hesapla comes last
    // because it works from them.
    h.Clear();
    h.fltMiktar = 1;
    h.fltBirimFiyat = A;
    h.fltDovizliBirimFiyat = A;
    h.fltKdvOrani = 0;
    h.fltIlaveVergiOrani = 0;
    h.boolKdvDahil = true;
    h.Hesapla();
    // The sale line repeats the price and zero VAT given to the calculation, while barcode and VAT
    // department come from the item.
    TYeniSatisSatiri y;
    y.Guid = GuidOlustur();
    y.SatirTipi = 0;
    y.Teslim = 1;
    y.DovizKodu = s.YerelParaBirimiKodu;
    y.Kur = 1;
    y.Barkod = m.strBarcode;
    y.Departman = m.strKdvDepNr;
    y.KdvOrani = 0;
    y.Fiyat = A;
    y.DovizliFiyat = A;
    if (!b.dxMemSatis.Active())
        b.dxMemSatis.Open();
    if (!SatisSatiriniYaz(b, m, y)) {
        musteriyiSil();
        temizle();
        return THediyeKartiSonucu::Bitti;
    }
    // The line's record number in memory, not a database reference: that one exists only after
    // LokalSatisSonlandir.
    const int satirRecId = b.dxMemSatis.RecId();
    b.GenelToplamHesapla();
    b.GirilenMiktar = 1;
    // The amount itself stands in when the totals table has no row, so the payment still covers
    // the line.
    double netToplam = A;
    if (b.dxMemTotals.Active() && !b.dxMemTotals.IsEmpty()) {
        b.dxMemTotals.First();
        netToplam = b.dxMemTotals.FieldByName(S("NETTOTAL")).AsFloat();
    }

    MemTable &o = b.dxMemOdeme;
    if (!o.Active())
        o.Open();
    // One payment covers the whole net total. It carries the session's default accounts and
    // currency types, and two separate GUIDs, CONTROLGUID as upper-case text.
    o.Append();
    Yaz(o, "TYPE_", 5);
    Yaz(o, "TOTAL", netToplam);
    Yaz(o, "CURRTOTAL", netToplam);
    Yaz(o, "STFICHEREF", satirRecId);
    Yaz(o, "BNACCREF", 0);
    Yaz(o, "FINKSREF", s.DEFAULTFINKSREF);
    Yaz(o, "LOGOCLREF", s.DEFAULTCLREF);
    Yaz(o, "GENEXCTYPE", s.OdemeGENEXCTYPE);
    Yaz(o, "LINEEXCTYPE", s.OdemeLINEEXCTYPE);
    Yaz(o, "TRANSCURRTYPE", s.OdemeDovizTipi);
    Yaz(o, "REPORTCURRTYPE", s.RaporDovizTipi);
    Yaz(o, "TRANSCURRRATE", 1.0);
    Yaz(o, "REPORTCURRRATE", 0.0);
    Yaz(o, "CURRCODE", s.YerelParaBirimiKodu);
    Yaz(o, "RECEIPTNR", QString(S("")));
    Yaz(o, "SENDERP", 1);
    Yaz(o, "ECRGUID", GuidOlustur());
    Yaz(o, "CONTROLGUID", GuidOlustur().toString().toUpper());
    b.iMusteriKartReferansi = static_cast<int>(musteri.iMusteriKartReferansi);
    b.iMusteriKartCrmRef = musteri.iMusteriKartCrmRef;
    b.iMusteriKartCrmTipi = 0;
    if (ekranli && ekran.KartNoGoster)
        ekran.KartNoGoster(kartNo);
    b.FBelgeTipi = static_cast<quint8>(s.DEFAULTDOCTYPE);
    b.EvrakTipiniDefaultaCek();
    if (!o.Post()) {
        // Drops the half-made payment row before the document is cleared.
        o.Cancel();
        musteriyiSil();
        temizle();
        return THediyeKartiSonucu::Bitti;
    }

    // Without a screen the closing runs on an empty set of callbacks. The card number is set and
    // the two callbacks are removed after this, so the screen's own settings cannot bring them
    // back.
    TSatisSonlandirmaEkrani sonlandirma =
        ekranli && ekran.Sonlandirma ? ekran.Sonlandirma() : TSatisSonlandirmaEkrani();
    sonlandirma.MusteriKartNo = kartNo;
    // No receipt is printed and no fiscal receipt is made for a gift card.
    sonlandirma.SatisFisiYazdir = nullptr;
    sonlandirma.HediyeCekiPromosyonu = nullptr;
    int iSTFicheRef = 0;
    // Fills iSTFicheRef, which the points row and the slip need. It is the last step whose failure
    // still removes the customer.
    const bool kaydedildi =
        LokalSatisSonlandir(b, sonlandirma, 0, iSTFicheRef, false, false, true, TCihazSonuclari());
    if (!kaydedildi) {
        musteriyiSil();
        temizle();
        return THediyeKartiSonucu::Bitti;
    }
    // Has to follow the closing, since the row carries the receipt's reference. An error is shown,
    // but the receipt stays and the slip is printed.
    if (!HediyeKartiPuanKaydiYaz(*db, A, iSTFicheRef, kartNo, &hata))
        HataGoster(hata);
    HediyeKartiSatisFisiYazdir(iSTFicheRef);
    b.SatisDurumu = 0;
    if (ekranli && ekran.BekleyenVerileriIsle)
        ekran.BekleyenVerileriIsle();
    // Last, after the slip and the screen's waiting data, so the document is emptied only when the
    // sale is through.
    temizle();
    return THediyeKartiSonucu::Bitti;
}

// Gives the card's points in money, never below zero. The call's own outcome is not looked at, so
// a 0 does not tell a blank card number from a card without points.
double KartPuanBakiyesiniGetir(const QString &kartNo)
{
    if (kartNo.trimmed().isEmpty())
        return 0;
    TMerkezPuanBakiyesi bakiye;
    MerkezdenPuanBakiyesiGetir(kartNo.trimmed(), bakiye);
    return bakiye.PuanTutari > 0 ? bakiye.PuanTutari : 0;
}

// Pays out a card in cash. The checks up to the rule change nothing and answer Reddedildi or
// KartNoTekrari; once the spend is to be sent the answer is Bitti, whether the refund succeeded or
// not. The order is fixed: head office, then the till's transaction, then the slip.
THediyeKartiSonucu HediyeKartiIadesiniYap(const QString &kartNoGirilen, double tutar)
{
    const QString kartNo = kartNoGirilen.trimmed();
    Database *db = LocalConnection();
    if (!db) {
        HataGoster(Tr("Veritabanı bağlantısı sağlanamadı."));
        return THediyeKartiSonucu::Reddedildi;
    }
    // The sale's test turned round: here the card must already have a customer, and KartNoTekrari
    // reports that it has none.
    if (!KartNoMusteriVarMi(kartNo, db)) {
        ShowNoticeMessage(Tr("Bu koda sahip müşteri bulunamadı."));
        return THediyeKartiSonucu::KartNoTekrari;
    }
    if (!std::isfinite(tutar) || !(RoundAmount(-2, tutar) > 0)) {
        ShowWarningMessage(Tr("Tutar girilmelidir."));
        return THediyeKartiSonucu::Reddedildi;
    }
    const double A = RoundAmount(-2, tutar);
    if (!WebServisErisimKontrol()) {
        ShowNoticeMessage(Tr("Merkeze bağlantı kurulamadı. Puanla ödeme yapılamaz."));
        return THediyeKartiSonucu::Reddedildi;
    }
    THediyeKartiKurali kural;
    QString hata;
    // No amount is passed, so the rule's lower limit does not hold back a refund: 30 can be paid
    // out under a rule that starts at 100.
    if (!HediyeKartiKuraliniBul(*db, nullptr, kural, &hata)) {
        HataGoster(hata);
        return THediyeKartiSonucu::Reddedildi;
    }
    if (!kural.Kullanilabilir()) {
        ShowNoticeMessage(Tr("Hediye kartı tanımları bulunamadı."));
        return THediyeKartiSonucu::Reddedildi;
    }
    const SessionValues &s = Session();
    const int crmRef = CrmReferansi(*db, kartNo);
    const double puan = HediyeKartiPuani(A, kural.AvblPointTotal);

    // The points-spend record the head office books.
    MemTable dxMemPuanHarca;
    dxMemPuanHarca.setObjectName(S("dxMemPuanHarca"));
    // Each field written below must be listed here, because Yaz drops an unknown one silently and
    // it would then be absent from the XML.
    dxMemPuanHarca.SetFields({{S("TYPE_"), FieldType::Small},
                              {S("STFICHEREF"), FieldType::Integer},
                              {S("PAYMENTREF"), FieldType::Integer},
                              {S("LOGOPUANLINEREF"), FieldType::Integer},
                              {S("DATE_"), FieldType::DateTime},
                              {S("BRANCH"), FieldType::Integer},
                              {S("KSCODE"), FieldType::String, 50},
                              {S("CASHIERCODE"), FieldType::String, 50},
                              {S("CUSTCARDNO"), FieldType::String, 50},
                              {S("LOGOCRMREF"), FieldType::Integer},
                              {S("PUAN"), FieldType::Float},
                              {S("PUANPRICE"), FieldType::Float},
                              {S("UNITPUANPRICE"), FieldType::Float},
                              {S("PAYMENTTOTAL"), FieldType::Float},
                              {S("CONTROLGUID"), FieldType::Guid}});
    dxMemPuanHarca.Open();
    dxMemPuanHarca.Append();
    // Type 1 is a spend, where the sale's row has 0. The receipt reference stays 0, as a refund
    // has no receipt.
    Yaz(dxMemPuanHarca, "TYPE_", 1);
    Yaz(dxMemPuanHarca, "STFICHEREF", 0);
    Yaz(dxMemPuanHarca, "PAYMENTREF", 0);
    Yaz(dxMemPuanHarca, "LOGOPUANLINEREF", 0);
    Yaz(dxMemPuanHarca, "DATE_", Bugun());
    Yaz(dxMemPuanHarca, "BRANCH", s.BRANCH);
    Yaz(dxMemPuanHarca, "KSCODE", s.KSCODE);
    Yaz(dxMemPuanHarca, "CASHIERCODE", s.CashierCode);
    Yaz(dxMemPuanHarca, "CUSTCARDNO", kartNo);
    Yaz(dxMemPuanHarca, "LOGOCRMREF", crmRef);
    Yaz(dxMemPuanHarca, "PUAN", puan);
    Yaz(dxMemPuanHarca, "PUANPRICE", A);
    Yaz(dxMemPuanHarca, "UNITPUANPRICE", kural.AvblPointTotal);
    Yaz(dxMemPuanHarca, "PAYMENTTOTAL", A);
    Yaz(dxMemPuanHarca, "CONTROLGUID", GuidOlustur());
    dxMemPuanHarca.Post();

    // The head office books the spend first: without its reference no money goes out.
    int referans = 0;
    // When this port is not set, referans stays 0 and the refund ends with the connection message
    // below.
    const auto &gonder = OdemePortlari().PuanHarcamasiGonder;
    if (gonder) {
        const QString dosya = ServisDosyalariKlasoru() + S("/HediyeKartiIade.xml");
        QString xml;
        // The record is sent as read back from the file. If the file cannot be written or read,
        // the text is built straight from the table, so a disk problem alone does not stop the
        // refund.
        if (DatasetiXmlDosyasinaYaz(&dxMemPuanHarca, dosya, QString(), &hata)) {
            QFile f(dosya);
            if (f.open(QIODevice::ReadOnly))
                xml = QString::fromUtf8(f.readAll());
        }
        if (xml.isEmpty())
            xml = TBVXMLFileCreator::XmlText(dxMemPuanHarca, QString());
        QString cevap;
        bool tamam = false;
        {
            // The panel lives only in this block, so it is gone before a message can appear.
            BeklemePaneliKapatici panel(Tr("Lütfen bekleyin..."));
            tamam = gonder(xml, kPuanGonderimSuresiMs, cevap);
        }
        if (tamam) {
            // The reference is the part before the © sign: "4711©OK" gives 4711, and an answer
            // without the sign is read whole. Text that is no number gives 0, which the test below
            // treats as not booked.
            const int ayrac = cevap.indexOf(QChar(0x00A9));
            bool sayi = false;
            referans = (ayrac < 0 ? cevap : cevap.left(ayrac)).trimmed().toInt(&sayi);
            if (!sayi)
                referans = 0;
        }
    }
    if (referans <= 0) {
        ShowNoticeMessage(Tr("Merkeze bağlantı kurulamadı. Puanla ödeme yapılamaz."));
        return THediyeKartiSonucu::Bitti;
    }

    // The cash refund and the spent points, together or not at all.
    const QDateTime simdi = Clock::CurrentNow();
    // The keys are BV_STPAYMENT's column names. The refund belongs to no receipt, so STFICHEREF is
    // 0 and the card number ties it to its customer.
    SqlParams odeme{{S("STFICHEREF"), 0},
                    {S("TYPE_"), 7},
                    {S("PAYMENTTYPE"), 2},
                    {S("TOTAL"), A},
                    {S("BNACCREF"), s.DEFAULTBNACCREF},
                    {S("LOGOCLREF"), s.DEFAULTCLREF},
                    {S("FINKSREF"), s.DEFAULTFINKSREF},
                    {S("LOGOFICHEREF"), 0},
                    {S("SENDERP"), 2},
                    {S("DUEDATE"), Bugun()},
                    {S("SERIALNO"), QString(S(""))},
                    {S("BNNAME"), QString(S(""))},
                    {S("BNBRANCHNO"), QString(S(""))},
                    {S("BNACCOUNTNO"), QString(S(""))},
                    {S("OWING"), QString(S(""))},
                    {S("GENEXCTYPE"), s.OdemeGENEXCTYPE},
                    {S("LINEEXCTYPE"), s.OdemeLINEEXCTYPE},
                    {S("TRANSCURRTYPE"), s.OdemeDovizTipi},
                    {S("REPORTCURRTYPE"), s.RaporDovizTipi},
                    {S("TRANSCURRRATE"), 0.0},
                    {S("REPORTCURRRATE"), 0.0},
                    {S("CURTOTAL"), 0.0},
                    {S("LOGOCRMREF"), crmRef},
                    {S("CUSTCARDNO"), kartNo},
                    {S("DATE_"), simdi},
                    {S("TIME_"), simdi.toString(S("HH:mm:ss"))},
                    {S("BRANCH"), s.BRANCH},
                    {S("WHOUSE"), s.WHOUSE},
                    {S("FACTORY"), s.FACTORY},
                    {S("DEPARTMENT"), s.DEPARTMENT},
                    {S("KSCODE"), s.KSCODE},
                    {S("CASHIERCODE"), s.CashierCode},
                    {S("CONTROLGUID"), GuidOlustur()}};
    // Stores the head office's reference in LOGOPUANLINEREF, which links the till's row to the
    // spend booked there.
    const SqlParams puanSatiri =
        PuanSatiriDegerleri(1, 0, referans, 0, kartNo, puan, A, kural.AvblPointTotal);
    qint64 puanRef = 0;
    {
        Transaction tx(*db);
        Query q(*db);
        // Each step runs only if the one before succeeded, and a transaction that did not start
        // counts as a failure. The key of the points row is kept for the slip.
        bool yazildi = tx.IsActive() && q.ExecSql(InsertMetni("BV_STPAYMENT", odeme), odeme);
        if (yazildi) {
            const auto key =
                q.InsertReturningKey(InsertMetni("BV_PUANLINE", puanSatiri), puanSatiri);
            yazildi = key.has_value();
            puanRef = key.value_or(0);
        }
        if (yazildi)
            yazildi = tx.Commit();
        if (!yazildi) {
            // Taken before the rollback, so it is the reason of the step that failed. The spend is
            // already booked at the head office and this rollback does not reach it, which is why
            // the message names the reference.
            const QString neden = q.LastError().isEmpty() ? db->LastError() : q.LastError();
            tx.Rollback();
            WriteDebugLog(S("HediyeKartiIadeOdemesiYaz: ") + neden);
            ShowWarningMessage(
                Tr("Hata") + S(" :") +
                Tr("Puan harcaması merkezde %1 referansıyla kaydedildi, iade kasada yazılamadı: ")
                    .arg(referans) +
                neden);
            return THediyeKartiSonucu::Bitti;
        }
    }
    // Printed after the commit, from the key of the points row, so a slip exists only for a stored
    // refund.
    HediyeKartiYazdir(static_cast<int>(puanRef));
    return THediyeKartiSonucu::Bitti;
}

// Tells whether the sale (iade false) or refund screen may open, giving the reason when not. An
// open document must be idle; having none is fine. It asks only that a rule exists, whatever its
// amount, and both operations check the rule again in full.
bool HediyeKartiMenusuAcilabilirMi(bool iade)
{
    // No right here: the menu has asked for it, and a supervisor is not asked twice.
    const TSatisBelgesi *acik = AcikSatisBelgesi();
    if (acik && !acik->IslemBostami()) {
        ShowNoticeMessage(iade ? Tr("Ekranda işlem varken hediye kartı iade edilemez.")
                               : Tr("Ekranda işlem varken hediye kartı açılamaz."));
        return false;
    }
    Database *db = acik ? acik->LokalBaglanti() : LocalConnection();
    TMalzemeBilgisi m;
    const int itemRef = Session().ITEMPUANCARD;
    if (!db || itemRef <= 0 || !MalzemeKaydiniOku(db, QString::number(itemRef), 2, m) ||
        m.iItemRef <= 0) {
        ShowNoticeMessage(Tr("Hediye kartı için kullanılacak malzeme bulunamadı."));
        return false;
    }
    THediyeKartiKurali kural;
    if (!HediyeKartiKuraliniBul(*db, nullptr, kural) || !kural.Bulundu) {
        ShowNoticeMessage(Tr("Hediye kartı tanımları bulunamadı."));
        return false;
    }
    // Asked last, so the date check runs only when everything else allows the screen.
    return SistemTarihiGuncelMi();
}
