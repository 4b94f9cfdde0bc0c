#include "DocumentRecall.h"

#include <cmath>
#include <vector>

#include "CardLookups.h"
#include "CurrencyLookups.h"
#include "DocumentCodes.h"
#include "PromotionLookups.h"
#include "RoutinesCrypto.h"
#include "RoutinesNumbers.h"
#include "SalesDocument.h"
#include "Session.h"
#include "app/Clock.h"
#include "app/Text.h"
#include "db/Database.h"
#include "db/Query.h"

TOncesiPostDurdurucu::TOncesiPostDurdurucu(MemTable &tablo)
    : m_tablo(tablo)
    , m_onceki(tablo.BeforePost)
{
    m_tablo.BeforePost = nullptr;
}

TOncesiPostDurdurucu::~TOncesiPostDurdurucu()
{
    m_tablo.BeforePost = m_onceki;
}

QString OdemeBilgiSatiriAdi(int odemeTipi)
{
    // A recalled sale names the info lines of these payment kinds only.
    switch (odemeTipi) {
    case otUmicoPuan:
    case otTaksitIadesi:
    case otBankaHavalesi:
        return QString();
    default:
        return OdemeTipiBasligi(odemeTipi);
    }
}

double BirimKatsayisi(double convFact1, double convFact2)
{
    const double f1 = RoundAmount(-2, convFact1) == 0 ? 1 : convFact1;
    const double f2 = RoundAmount(-2, convFact2) == 0 ? 1 : convFact2;
    const double k = f2 / f1;
    return std::isfinite(k) ? RoundAmount(-8, k) : 1.0;
}

QUuid SaklananSatirGuidi(const QString &reservedText)
{
    QString metin = reservedText.trimmed();
    if (metin.isEmpty())
        return QUuid();
    if (metin.startsWith(QLatin1Char('{')))
        metin.remove(0, 1);
    if (metin.endsWith(QLatin1Char('}')))
        metin.chop(1);
    return QUuid::fromString(QLatin1Char('{') + metin + QLatin1Char('}'));
}

namespace {

QString Ad(const char *alan)
{
    return QString::fromLatin1(alan);
}

double R2(double v)
{
    return RoundAmount(-2, v);
}

// Stored positive, shown negative.
bool EksiGosterilirMi(int tip)
{
    switch (tip) {
    case stIptal:
    case stSatirIndirimi:
    case stBelgeIndirimi:
    case stPromosyonBelgeIndirimi:
    case stYuvarlamaIndirimi:
    case stHediyeCekiIndirimi:
    case stPromosyonSatirIndirimi:
        return true;
    default:
        return false;
    }
}

QString IndirimAdi(int tip)
{
    // Points discount lines come back without a name.
    return tip == stPuanIndirimi ? QString() : IndirimSatiriAdi(tip);
}

bool Ac(Query &q, const QString &sql, const SqlParams &p, QString &hata)
{
    if (q.OpenSql(sql, p))
        return true;
    hata = q.LastError();
    return false;
}

struct TOkunanBelge
{
    Query fis, satirlar, seriler, odemeler, taksitler;
    explicit TOkunanBelge(Database &db)
        : fis(db)
        , satirlar(db)
        , seriler(db)
        , odemeler(db)
        , taksitler(db)
    {
    }
};

bool BelgeyiOku(TOkunanBelge &o, int ref, TBelgeYuklemeTuru tur, QString &hata)
{
    const SqlParams p{{QStringLiteral("REF"), ref}};
    const QString kosul = tur == TBelgeYuklemeTuru::BekleyenBelge
                              ? QStringLiteral(" AND F.CANCELLED = 2 AND F.OPERATIONTYPE = 1")
                              : QStringLiteral(" AND F.CANCELLED = 0");
    return Ac(o.fis,
              QStringLiteral(
                  "SELECT F.CREATEDDATE, F.FICHEBARCODE, F.FICHEBARCODE2, F.CONTROLGUID, "
                  "F.LOGOCLREF, F.LOGOCRMREF, F.CUSTCARDNO, F.DOCSTATE, F.TYPE_, "
                  "F.APPROVETYPE, F.FICHETYPE, F.PTYPE, C.NAME_ AS C_NAME, "
                  "C.SURNAME AS C_SURNAME, C.LOGICALREF AS CUSTREF, C.LOGOCRMTYPE AS C_CRMTYPE "
                  "FROM BV_STFICHE F XXNOLOCKXX LEFT JOIN BV_CUSTOMER C XXNOLOCKXX "
                  "ON C.CARDNO = F.CUSTCARDNO WHERE F.LOGICALREF = :REF") +
                  kosul + QStringLiteral(" ORDER BY C.LOGICALREF"),
              p, hata) &&
           Ac(o.satirlar,
              QStringLiteral(
                  "SELECT L.LOGICALREF, L.LINETYPE, L.ITEMREF, L.UNITCODE, L.BARCODE, "
                  "L.SALESMANCODE, L.VATDEPCODE, L.VAT, L.AMOUNT, L.NETAMOUNT, L.PRICE, L.TOTAL, "
                  "L.VATMATRAH, L.VATAMNT, L.DISC1, L.DISCTYPE, L.ITEMSERIALNO, L.DELIVERYTYPE, "
                  "L.DISC1CODE, L.TRANSCODE, L.ACTIVATIONREF, L.VARIANTREF, L.SELLCURRCODE, "
                  "L.CURRSELLPRICE, L.SELLCURRRATE, L.CURRTOTAL, L.SELLCURRTYPE, L.SHIPDATE, "
                  "L.CONVFACT1, L.CONVFACT2, L.RESERVEDTEXT, L.ADDTAXRATE, L.ADDTAXAMOUNT, "
                  "F.CREATEDDATE, I.ITEMNAME AS I_ITEMNAME, I.ITEMCODE AS I_ITEMCODE, "
                  "I.ITEMSTATUS AS I_ITEMSTATUS, I.SERINOSTATUS AS I_SERINOSTATUS, "
                  "I.RYNCODE AS I_RYNCODE, I.PRODUCERCODE AS I_PRODUCERCODE, "
                  "I.GRPCODE AS I_GRPCODE, I.SUPPLIERCODE AS I_SUPPLIERCODE, "
                  "S.CODE AS SPECODE, S.CODE2 AS SPECODE2, S.CODE3 AS SPECODE3, "
                  "S.CODE4 AS SPECODE4, S.CODE5 AS SPECODE5 "
                  "FROM BV_STLINE L XXNOLOCKXX "
                  "INNER JOIN BV_STFICHE F XXNOLOCKXX ON F.LOGICALREF = L.STFICHEREF "
                  "LEFT JOIN BV_ITEMS I XXNOLOCKXX ON I.ITEMREF = L.ITEMREF "
                  "LEFT JOIN BV_ITMSPECODES S XXNOLOCKXX ON S.ITEMREF = L.ITEMREF "
                  "AND S.VARIANTREF = L.VARIANTREF "
                  "WHERE L.STFICHEREF = :REF ORDER BY L.LOGICALREF"),
              p, hata) &&
           Ac(o.seriler,
              QStringLiteral("SELECT TYPE_, STFICHEREF, STLINEREF, ITEMREF, SERIALREF, SERIALNO "
                             "FROM BV_SLTRANS XXNOLOCKXX WHERE STFICHEREF = :REF AND TYPE_ = 0 "
                             "ORDER BY LOGICALREF"),
              p, hata) &&
           Ac(o.odemeler,
              QStringLiteral(
                  "SELECT TYPE_, TOTAL, BNACCREF, LOGOCLREF, DUEDATE, SERIALNO, BNNAME, "
                  "BNBRANCHNO, BNACCOUNTNO, OWING, GENEXCTYPE, LINEEXCTYPE, TRANSCURRTYPE, "
                  "REPORTCURRTYPE, TRANSCURRRATE, REPORTCURRRATE, FINKSREF, CURTOTAL, RECEIPTNR, "
                  "CHANGETOTAL, EXPLANATION, LOGOPAYPLANCODE, POINTPAYMENTTYPE, SENDERP "
                  "FROM BV_STPAYMENT XXNOLOCKXX WHERE STFICHEREF = :REF ORDER BY LOGICALREF"),
              p, hata) &&
           Ac(o.taksitler,
              QStringLiteral("SELECT CASHTYPE, DUEDATE, LOGOCLREF, LOGOCRMREF, TOTAL "
                             "FROM BV_PAYTRANS WHERE STFICHEREF = :REF AND CASHTYPE = 6 "
                             "ORDER BY LOGICALREF"),
              p, hata);
}

int TaksitOdemeTipi(int kasaTipi)
{
    switch (kasaTipi) {
    case 1:
        return otNakit;
    case 4:
        return otKrediKarti;
    case 2:
        return otMusteriCeki;
    case 3:
        return otSenet;
    default:
        return otTaksit;
    }
}

class TYukleyici
{
public:
    TYukleyici(TSatisBelgesi &b, TOkunanBelge &o, TBelgeYuklemeTuru tur,
               const TFisGunluguEkrani &ekran)
        : b(b)
        , o(o)
        , kopya(tur == TBelgeYuklemeTuru::SatisKopyasi)
        , ekran(ekran)
        , db(*b.LokalBaglanti())
    {
    }

    void Baslik();
    void Satirlar();
    void Odemeler();
    void Hesapla();

private:
    void Ekle(int tip) const
    {
        b.dxMemSatis.Append();
        b.dxMemSatis.FieldByName(QStringLiteral("LINETYPE")).SetValue(tip);
    }
    void Ayrac() const
    {
        Ekle(stAraToplamAyraci);
        b.dxMemSatis.Post();
    }
    void BilgiSatiri(int odemeTipi) const;

    TSatisBelgesi &b;
    TOkunanBelge &o;
    const bool kopya;
    const TFisGunluguEkrani &ekran;
    Database &db;
};

void TYukleyici::Baslik()
{
    Query &fis = o.fis;
    const auto h = [&fis](const char *alan) { return fis.FieldByName(QLatin1String(alan)); };
    b.iMusteriKartCariRef = h("LOGOCLREF").AsInteger();
    b.iMusteriKartCrmRef = h("LOGOCRMREF").AsInteger();
    b.iMusteriKartReferansi = h("CUSTREF").IsNull() ? 0 : h("CUSTREF").AsInteger();
    b.iMusteriKartCrmTipi = h("C_CRMTYPE").AsInteger();
    const QString kartNo = h("CUSTCARDNO").AsString().trimmed();
    if (ekran.MusteriAlanlariniYaz)
        ekran.MusteriAlanlariniYaz(
            kartNo.isEmpty()
                ? QString()
                : h("C_NAME").AsString() + QLatin1Char(' ') + h("C_SURNAME").AsString(),
            kartNo, kartNo.isEmpty() ? QString() : MusteriTipiMetni(b.iMusteriKartCrmTipi));
    if (!kopya) {
        b.tmpCONTROLGUID = QUuid::fromString(h("CONTROLGUID").AsString());
        b.strFICHEBARCODE = h("FICHEBARCODE").AsString();
        b.strFICHEBARCODE2 = h("FICHEBARCODE2").AsString();
        b.pbl_boolBelgeBekletmedenGelen = true;
        b.pbl_dtCreatedDate = h("CREATEDDATE").AsDateTime();
    }
    const int onay = h("APPROVETYPE").AsInteger();
    b.iBelgeninOnayDurumu = onay == 1   ? odOnayaGonderildi
                            : onay == 2 ? odOnaylandi
                                        : odOnayBekliyor;
    const bool acik = h("DOCSTATE").AsInteger() == 0;
    b.FBelgeDurumu = acik ? bdAcik : bdKapali;
    if (ekran.BelgeDurumuEtiketiniYaz)
        ekran.BelgeDurumuEtiketiniYaz(Tr("Belge Durumu") + QStringLiteral(" : ") +
                                      (acik ? Tr("Açık") : Tr("Kapalı")));
    switch (h("FICHETYPE").AsInteger()) {
    case 0:
    case 2:
        b.FEvrakTipi = evFatura;
        break;
    case 1:
        b.FEvrakTipi = evFis;
        break;
    case 4:
        b.FEvrakTipi = evEFatura;
        break;
    default: // an assignment sale keeps the screen's kind
        break;
    }
    const int kayitliFiyatTipi = h("PTYPE").AsInteger();
    const int fiyatTipi = kayitliFiyatTipi > 0 ? kayitliFiyatTipi : Session().DEFPRCLINENR;
    if (fiyatTipi > 0) {
        const QString ad = FiyatTipiAdiGetir(fiyatTipi, &db);
        if (!ad.trimmed().isEmpty() && ekran.FiyatTipiEtiketiniYaz)
            ekran.FiyatTipiEtiketiniYaz(ad);
    }
    FiyatTipiOdemeKisitlariniYukle(fiyatTipi, &db);
    b.FBelgeTipi = quint8(qBound(0, h("TYPE_").AsInteger(), 255));
    b.BelgeTipiniLabeleYazdir();
    b.strBaslangicSaati = Clock::CurrentNow().toString(QStringLiteral("HH:mm:ss"));
    b.SatisDurumu = b.iMusteriKartReferansi < 1 ? 1 : 2;
    if (ekran.MusteriDisplayPanelGuncelle)
        ekran.MusteriDisplayPanelGuncelle();
}

void TYukleyici::Satirlar()
{
    MemTable &t = b.dxMemSatis;
    MemTable &sl = b.dxMemSLTrans;
    Query &s = o.satirlar;
    const auto m = [&t](const char *alan) { return t.FieldByName(QLatin1String(alan)); };
    const auto j = [&s](const char *alan) { return s.FieldByName(QLatin1String(alan)); };
    int sira = 0, bagliSira = 0;
    double bagliTutar = 0;
    for (s.First(); !s.Eof(); s.Next()) {
        ++sira;
        const int tip = j("LINETYPE").AsInteger();
        if (tip == stBelgeIndirimi || tip == stPromosyonBelgeIndirimi ||
            tip == stYuvarlamaIndirimi || tip == stHediyeCekiIndirimi) {
            Ayrac();
            b.boolBelgedeIndirimVar = true;
        } else if (tip == stBelgeMasrafi) {
            Ayrac();
            b.boolBelgedeMasrafVar = true;
        }
        if (MalzemeSatiriMi(tip)) {
            bagliSira = sira;
            bagliTutar = j("TOTAL").AsFloat();
        }
        Ekle(tip);
        if (tip == stSatis || tip == stIptal || tip == stSiparis || tip == stHizmet) {
            const QUuid saklanan =
                kopya ? QUuid() : SaklananSatirGuidi(j("RESERVEDTEXT").AsString());
            m("ECRGUID").SetValue(saklanan.isNull() ? GuidOlustur() : saklanan);
        } else if (kopya) {
            m("ECRGUID").SetValue(GuidOlustur());
        }
        const int malzeme = j("ITEMREF").AsInteger();
        m("ITEMREF").SetValue(j("ITEMREF").Value());
        const QString indirimAdi = IndirimAdi(tip);
        if (!indirimAdi.isEmpty()) {
            m("ITEMNAME").SetValue(indirimAdi);
            m("RATE").SetValue(j("DISC1").Value());
        } else if (tip == stSatirMasrafi || tip == stBelgeMasrafi) {
            m("ITEMNAME").SetValue(j("DISC1CODE").Value());
            m("RATE").SetValue(j("VAT").Value());
        } else {
            m("ITEMNAME").SetValue(j("I_ITEMNAME").Value());
            m("ITEMCODE").SetValue(j("I_ITEMCODE").Value());
            m("RATE").SetValue(j("VAT").Value());
            for (const char *alan : {"AMOUNT", "PRICE", "CURRSELLPRICE"})
                m(alan).SetValue(j(alan).Value());
        }
        for (const char *alan :
             {"BARCODE",      "SELLCURRCODE", "SELLCURRTYPE",  "SELLCURRRATE", "NETAMOUNT",
              "SALESMANCODE", "SHIPDATE",     "ITEMSERIALNO",  "UNITCODE",     "DISCTYPE",
              "DISC1CODE",    "TRANSCODE",    "ACTIVATIONREF", "VATDEPCODE",   "VARIANTREF",
              "SPECODE",      "SPECODE2",     "SPECODE3",      "SPECODE4",     "SPECODE5"})
            m(alan).SetValue(j(alan).Value());
        m("RYNCODE").SetValue(j("I_RYNCODE").Value());
        m("PRODUCERCODE").SetValue(j("I_PRODUCERCODE").Value());
        m("SUPPLIERCODE").SetValue(j("I_SUPPLIERCODE").Value());
        m("CATEGORYCODE").SetValue(j("I_GRPCODE").Value());
        m("TESLIM").SetValue(j("DELIVERYTYPE").Value());
        m("SERINOSTATUS").SetValue(j("I_SERINOSTATUS").Value());
        m("iPromoStatus").SetValue(malzeme > 0 && PromosyonluMalzemeMi(malzeme, &db) ? 1 : 0);

        const double kdv = j("VATAMNT").AsFloat();
        const double matrah = j("VATMATRAH").AsFloat();
        const double isaret = EksiGosterilirMi(tip) ? -1 : 1;
        for (const char *alan : {"TOTAL", "VATAMNT", "VATMATRAH", "CURRTOTAL"})
            m(alan).SetValue(R2(isaret * j(alan).AsFloat()));
        m("VATAMNT_NOROUND").SetValue(isaret * kdv);
        m("VATMATRAH_NOROUND").SetValue(isaret * matrah);
        m("VATAMNT_NOROUNDDVZ").SetValue(kdv);
        m("VATMATRAH_NOROUNDDVZ").SetValue(matrah);
        if (kopya) {
            m("ADDTAXRATE").SetValue(j("ADDTAXRATE").Value());
            m("ADDTAXAMOUNT").SetValue(R2(isaret * j("ADDTAXAMOUNT").AsFloat()));
            m("CANCELLED")
                .SetValue(RoundAmount(-6, j("NETAMOUNT").AsFloat()) !=
                                  RoundAmount(-6, j("AMOUNT").AsFloat())
                              ? 1
                              : 0);
        }
        switch (tip) {
        case stSatis:
        case stSiparis:
        case stBelgeIndirimi:
        case stPromosyonBelgeIndirimi:
        case stYuvarlamaIndirimi:
        case stHediyeCekiIndirimi:
            m("RELATEDLINENR").SetValue(0);
            m("RELATEDSTTOTAL").SetValue(0.0);
            break;
        default:
            m("RELATEDLINENR").SetValue(bagliSira);
            m("RELATEDSTTOTAL").SetValue(bagliTutar);
            break;
        }
        m("CONVFACT").SetValue(BirimKatsayisi(j("CONVFACT1").AsFloat(), j("CONVFACT2").AsFloat()));
        const QUuid guid = GuidOlustur();
        m("GUID").SetValue(guid);
        m("iTartiliUrun").SetValue(j("I_ITEMSTATUS").AsInteger() == 1 ? 1 : 0);
        const int satirNo = t.RecId();
        t.Post();

        const int satirRef = j("LOGICALREF").AsInteger();
        Query &ser = o.seriler;
        for (ser.First(); !ser.Eof(); ser.Next()) {
            const auto r = [&ser](const char *alan) {
                return ser.FieldByName(QLatin1String(alan));
            };
            if (r("STLINEREF").AsInteger() != satirRef)
                continue;
            sl.Append();
            for (const char *alan : {"TYPE_", "STFICHEREF", "SERIALREF", "SERIALNO"})
                sl.FieldByName(QLatin1String(alan)).SetValue(r(alan).Value());
            sl.FieldByName(QStringLiteral("ITEMREF")).SetValue(malzeme);
            sl.FieldByName(QStringLiteral("STLINEREF")).SetValue(satirNo);
            sl.FieldByName(QStringLiteral("StlineSatirNo")).SetValue(satirNo);
            sl.FieldByName(QStringLiteral("SatisGuid")).SetValue(guid);
            sl.Post();
        }
    }
}

void TYukleyici::BilgiSatiri(int odemeTipi) const
{
    MemTable &t = b.dxMemSatis;
    MemTable &p = b.dxMemOdeme;
    Ekle(stOdemeBilgiSatiri);
    t.FieldByName(QStringLiteral("ITEMNAME")).SetValue(OdemeBilgiSatiriAdi(odemeTipi));
    const double toplam = p.FieldByName(QStringLiteral("TOTAL")).AsFloat();
    t.FieldByName(QStringLiteral("TOTAL")).SetValue(kopya ? R2(toplam) : toplam);
    t.FieldByName(QStringLiteral("CURRTOTAL"))
        .SetValue(R2(p.FieldByName(QStringLiteral("CURRTOTAL")).AsFloat()));
    t.FieldByName(QStringLiteral("SELLCURRCODE"))
        .SetValue(p.FieldByName(QStringLiteral("CURRCODE")).Value());
    t.FieldByName(QStringLiteral("SELLCURRTYPE"))
        .SetValue(p.FieldByName(QStringLiteral("TRANSCURRTYPE")).Value());
    t.Post();
}

void TYukleyici::Odemeler()
{
    MemTable &p = b.dxMemOdeme;
    Query &od = o.odemeler;
    // Two separators set the payments apart from the lines, as the payment keys do.
    if (!od.IsEmpty() || !o.taksitler.IsEmpty()) {
        Ayrac();
        Ayrac();
    }
    for (od.First(); !od.Eof(); od.Next()) {
        const auto r = [&od](const char *alan) { return od.FieldByName(QLatin1String(alan)); };
        p.Append();
        for (const char *alan :
             {"TYPE_",         "TOTAL",         "RECEIPTNR",       "BNACCREF",
              "DUEDATE",       "SERIALNO",      "BNNAME",          "CHANGETOTAL",
              "SENDERP",       "EXPLANATION",   "LOGOPAYPLANCODE", "POINTPAYMENTTYPE",
              "BNBRANCHNO",    "BNACCOUNTNO",   "OWING",           "FINKSREF",
              "GENEXCTYPE",    "LINEEXCTYPE",   "TRANSCURRTYPE",   "REPORTCURRTYPE",
              "TRANSCURRRATE", "REPORTCURRRATE"})
            p.FieldByName(QLatin1String(alan)).SetValue(r(alan).Value());
        p.FieldByName(QStringLiteral("CURRTOTAL")).SetValue(r("CURTOTAL").Value());
        p.FieldByName(QStringLiteral("CURRCODE"))
            .SetValue(DovizKoduGetir(r("TRANSCURRTYPE").AsInteger(), &db));
        p.FieldByName(QStringLiteral("ECRGUID")).SetValue(GuidOlustur());
        p.Post();
        Session().DEFAULTCLREF = r("LOGOCLREF").AsInteger();
        BilgiSatiri(r("TYPE_").AsInteger());
    }
    Query &tk = o.taksitler;
    if (!tk.IsEmpty())
        b.boolTaksitHareketiVarMi = true;
    for (tk.First(); !tk.Eof(); tk.Next()) {
        const auto r = [&tk](const char *alan) { return tk.FieldByName(QLatin1String(alan)); };
        const int tip = TaksitOdemeTipi(r("CASHTYPE").AsInteger());
        p.Append();
        p.FieldByName(QStringLiteral("TYPE_")).SetValue(tip);
        if (tip == otTaksit)
            p.FieldByName(QStringLiteral("DUEDATE")).SetValue(r("DUEDATE").Value());
        p.FieldByName(QStringLiteral("TOTAL")).SetValue(r("TOTAL").Value());
        p.FieldByName(QStringLiteral("ECRGUID")).SetValue(GuidOlustur());
        p.Post();
        Session().DEFAULTCLREF = r("LOGOCLREF").AsInteger();
        b.iMusteriKartCrmRef = r("LOGOCRMREF").AsInteger();
        BilgiSatiri(tip);
    }
}

void TYukleyici::Hesapla()
{
    MemTable &t = b.dxMemSatis;
    const TArrExtended belgeOranlari = b.BelgeIskontolariniBul(0);
    const QHash<int, TArrExtended> satirOranlari = b.SatirIskontolariHaritasi();
    const TArrExtended satirsiz{};
    const int fTip = t.FieldIndex(QStringLiteral("LINETYPE"));
    const int fMiktar = t.FieldIndex(QStringLiteral("NETAMOUNT"));
    for (t.First(); !t.Eof(); t.Next()) {
        if (!MalzemeSatiriMi(t.FieldByIndex(fTip).AsInteger()) || !(t.FloatValue(fMiktar) > 0))
            continue;
        const auto oranlar = satirOranlari.constFind(t.RecId());
        if (b.SatiriYenidenHesapla(itBelgeYuzdeInd,
                                   oranlar == satirOranlari.constEnd() ? satirsiz : *oranlar,
                                   &belgeOranlari, -2))
            t.Post();
    }
    b.GenelToplamHesapla();
}

// One row of a memory table as it stands, for the journal write.
QVariantList SatirDegerleri(MemTable &t, int satir)
{
    QVariantList v;
    v.reserve(t.FieldCount());
    for (int f = 0; f < t.FieldCount(); ++f)
        v << t.ValueAt(satir, f);
    return v;
}

void SatiriKoy(MemTable &t, const QVariantList &v)
{
    t.Append();
    for (int f = 0; f < v.size(); ++f) {
        if (!v.at(f).isNull())
            t.FieldByIndex(f).SetValue(v.at(f));
    }
}

// Posts the loaded sale once more through the journal mirror: each line, and
// each payment just before its info line, as the cashier's keys would have.
bool GunlugeYaz(TSatisBelgesi &b)
{
    MemTable &t = b.dxMemSatis;
    MemTable &p = b.dxMemOdeme;
    std::vector<QVariantList> satirlar, odemeler;
    for (int i = 0; i < t.RecordCount(); ++i)
        satirlar.push_back(SatirDegerleri(t, i));
    for (int i = 0; i < p.RecordCount(); ++i)
        odemeler.push_back(SatirDegerleri(p, i));
    const int fTip = t.FieldIndex(QStringLiteral("LINETYPE"));
    t.EmptyTable();
    p.EmptyTable();
    size_t odeme = 0;
    for (const QVariantList &satir : satirlar) {
        if (satir.at(fTip).toInt() == stOdemeBilgiSatiri && odeme < odemeler.size()) {
            SatiriKoy(p, odemeler[odeme++]);
            p.Post();
        }
        SatiriKoy(t, satir);
        if (!t.Post()) {
            t.Cancel();
            return false;
        }
    }
    return true;
}

bool BekleyenBelgeyiSil(Database &db, int ref, bool &alindi, QString &hata)
{
    const SqlParams p{{QStringLiteral("REF"), ref}};
    Query q(db);
    if (!q.ExecSql(QStringLiteral("DELETE FROM BV_STFICHE WHERE LOGICALREF = :REF "
                                  "AND CANCELLED = 2 AND OPERATIONTYPE = 1"),
                   p)) {
        hata = q.LastError();
        return false;
    }
    alindi = q.RowsAffected() == 1;
    if (!alindi)
        return true;
    for (const char *tablo : {"BV_STLINE", "BV_SLTRANS", "BV_STPAYMENT", "BV_PAYTRANS"}) {
        if (!q.ExecSql(QStringLiteral("DELETE FROM %1 WHERE STFICHEREF = :REF").arg(Ad(tablo)),
                       p)) {
            hata = q.LastError();
            return false;
        }
    }
    return true;
}

void EkraniBosalt(TSatisBelgesi &b, const TFisGunluguEkrani &ekran)
{
    MemTable &t = b.dxMemSatis;
    if (t.IsEditing())
        t.Cancel();
    b.iMusteriKartReferansi = 0;
    b.iMusteriKartCariRef = 0;
    b.iMusteriKartCrmRef = 0;
    b.iMusteriKartCrmTipi = 0;
    b.tmpCONTROLGUID = QUuid();
    b.strFICHEBARCODE.clear();
    b.strFICHEBARCODE2.clear();
    b.pbl_boolBelgeBekletmedenGelen = false;
    b.pbl_dtCreatedDate = QDateTime();
    b.boolTaksitHareketiVarMi = false;
    b.GunlukBaslikVar = false;
    if (ekran.ClearAll) {
        ekran.ClearAll();
    } else {
        for (MemTable *m :
             {&b.dxMemSatis, &b.dxMemTotals, &b.dxMemOdeme, &b.dxMemSLTrans, &b.dxMemPuanHarca}) {
            m->Close();
            m->Open();
        }
        b.boolBelgedeIndirimVar = false;
        b.boolBelgedeMasrafVar = false;
        b.boolFisKopyalandi = false;
    }
    if (ekran.MusteriAlanlariniYaz)
        ekran.MusteriAlanlariniYaz(QString(), QString(), QString());
    b.SatisDurumu = 0;
}

} // namespace

TBelgeYuklemeSonucu BelgeyiSatisaYukle(TSatisBelgesi &belge, int iFisReferansi,
                                       TBelgeYuklemeTuru tur, const TFisGunluguEkrani &ekran,
                                       QString &hata)
{
    hata.clear();
    Database *db = belge.LokalBaglanti();
    if (!db) {
        hata = Tr("İşlem tamamlanamadı.");
        return TBelgeYuklemeSonucu::Hata;
    }
    TOkunanBelge okunan(*db);
    if (!BelgeyiOku(okunan, iFisReferansi, tur, hata))
        return TBelgeYuklemeSonucu::Hata;
    if (okunan.fis.IsEmpty()) {
        if (tur == TBelgeYuklemeTuru::BekleyenBelge)
            return TBelgeYuklemeSonucu::BaskaKasada;
        hata = Tr("İşlem tamamlanamadı.");
        return TBelgeYuklemeSonucu::Hata;
    }
    okunan.fis.First();

    MemTable &t = belge.dxMemSatis;
    t.DisableControls();
    {
        TOncesiPostDurdurucu ayna(t);
        EkraniBosalt(belge, ekran);
        TYukleyici y(belge, okunan, tur, ekran);
        y.Baslik();
        y.Satirlar();
        y.Odemeler();
        y.Hesapla();
        if (tur == TBelgeYuklemeTuru::SatisKopyasi)
            belge.boolFisKopyalandi = true;
    }

    // The mirror is back: the sale goes into the journal, and a held document
    // leaves the store, in one transaction.
    bool alindi = true;
    bool yazildi = false;
    if (!db->BeginTransaction()) {
        hata = db->LastError();
    } else {
        belge.GunlukBaslikVar = false;
        if (tur == TBelgeYuklemeTuru::BekleyenBelge &&
            !BekleyenBelgeyiSil(*db, iFisReferansi, alindi, hata)) {
            yazildi = false;
        } else if (alindi) {
            yazildi = GunlugeYaz(belge);
            if (yazildi && !db->Commit()) {
                hata = db->LastError();
                yazildi = false;
            }
        }
        if (!yazildi)
            db->Rollback();
    }
    if (yazildi)
        belge.GenelToplamHesapla();
    else
        EkraniBosalt(belge, ekran);
    t.EnableControls();
    if (yazildi)
        return TBelgeYuklemeSonucu::Yuklendi;
    return alindi ? TBelgeYuklemeSonucu::Hata : TBelgeYuklemeSonucu::BaskaKasada;
}
