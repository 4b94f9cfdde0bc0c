#include "FiscalReceipt.h"

#include <cmath>

#include "DocumentCodes.h"
#include "EInvoiceUsers.h"
#include "Hesaplamalar.h"
#include "RoutinesCrypto.h"
#include "RoutinesNumbers.h"
#include "RoutinesText.h"
#include "Session.h"
#include "SettingsFiles.h"
#include "app/Clock.h"
#include "db/Dialect.h"
#include "db/Query.h"
#include "memdata/MemTable.h"

namespace {

QString S(const char *text)
{
    return QString::fromLatin1(text);
}

// Device texts lose the characters that could open markup (and the device's
// own special ones); every free text goes through it.
QString T(const QString &text)
{
    return OzelKarakterleriTemizle(text.trimmed());
}

QString N(double value)
{
    return SayiyiNoktaliMetneCevir(std::isfinite(value) ? value : 0.0);
}

void E(QString &out, const char *name, const QString &value)
{
    out += QLatin1Char('<');
    out += QLatin1String(name);
    out += QLatin1Char('>');
    out += value;
    out += QStringLiteral("</");
    out += QLatin1String(name);
    out += QLatin1Char('>');
}

bool OnDigitVergiNo(const QString &taxNr)
{
    return taxNr.trimmed().size() == 10 && !RakamDisiKarakterVarMi(taxNr);
}

// Column indexes of the lines and payments tables, looked up once.
struct SatirAlanlari
{
    explicit SatirAlanlari(const MemTable &t)
        : tip(t.FieldIndex(S("LINETYPE")))
        , rate(t.FieldIndex(S("RATE")))
        , total(t.FieldIndex(S("TOTAL")))
        , netAmount(t.FieldIndex(S("NETAMOUNT")))
        , price(t.FieldIndex(S("PRICE")))
        , barcode(t.FieldIndex(S("BARCODE")))
        , itemName(t.FieldIndex(S("ITEMNAME")))
        , unitCode(t.FieldIndex(S("UNITCODE")))
        , currCode(t.FieldIndex(S("SELLCURRCODE")))
        , vatDep(t.FieldIndex(S("VATDEPCODE")))
        , related(t.FieldIndex(S("RELATEDLINENR")))
        , sent(t.FieldIndex(S("OKCCihazinaGonderildi")))
        , recId(t.FieldIndex(S("iTmpRecId")))
    {
    }
    int tip, rate, total, netAmount, price, barcode, itemName, unitCode, currCode, vatDep, related,
        sent, recId;
};

QVariant V(const MemTable &t, int row, int field)
{
    return field < 0 ? QVariant() : t.ValueAt(row, field);
}

double D(const MemTable &t, int row, int field)
{
    const double v = V(t, row, field).toDouble();
    return std::isfinite(v) ? v : 0.0;
}

QString Str(const MemTable &t, int row, int field)
{
    return V(t, row, field).toString();
}

bool YazilanSatir(const MemTable &t, const SatirAlanlari &a, int row)
{
    const int tip = V(t, row, a.tip).toInt();
    return (tip == stSatis || tip == stSiparis) && D(t, row, a.netAmount) > 0 &&
           D(t, row, a.total) > 0 && !V(t, row, a.sent).toBool();
}

// The rates and totals of the first document discount and surcharge lines.
struct BelgeRakamlari
{
    double oran[16] = {};
    bool var[16] = {};
    double indirimToplami = 0;
    double masraf = 0;
    double masrafOrani = 0;
};

BelgeRakamlari BelgeRakamlariniBul(const MemTable &t, const SatirAlanlari &a, double masrafsizNet,
                                   bool hediyeCekiDahil)
{
    BelgeRakamlari r;
    double ilkToplam[16] = {};
    for (int row = 0; row < t.RecordCount(); ++row) {
        const int tip = V(t, row, a.tip).toInt();
        if (tip < 10 || tip > 15 || r.var[tip])
            continue;
        r.var[tip] = true;
        r.oran[tip] = D(t, row, a.rate);
        ilkToplam[tip] = D(t, row, a.total);
    }
    for (int tip : {12, 10, 11, 13, 15}) {
        if (tip == 15 && !hediyeCekiDahil)
            continue;
        if (r.var[tip])
            r.indirimToplami += MutlakDeger(ilkToplam[tip]);
    }
    if (!hediyeCekiDahil)
        r.var[15] = false;
    r.masraf = r.var[14] ? ilkToplam[14] : 0;
    // A surcharge over a zero base has no rate.
    if (r.masraf > 0 && masrafsizNet != 0)
        r.masrafOrani = r.masraf / masrafsizNet * 100;
    return r;
}

QString BelgeTipiMetni(int belgeTipi, int evrakTipi, int musteriRef, bool eFatura,
                       bool einvCustFicheType)
{
    QString v;
    if (evrakTipi == evFis && belgeTipi != 4 && belgeTipi != 5) {
        v = S("1");
    } else if (belgeTipi == 0 || belgeTipi == 1) {
        v = (musteriRef > 0 && (einvCustFicheType || !eFatura)) ? S("2") : S("1");
    } else if (belgeTipi == 4 || belgeTipi == 5) {
        if (eFatura)
            v = S("2");
    }
    if (IadeBelgeTipiMi(belgeTipi))
        v = S("5");
    return v;
}

QString SatisTuruMetni(int belgeTipi, bool eFatura, bool einvCustFicheType, bool eArchiveUser)
{
    const bool satis = belgeTipi == 0 || belgeTipi == 1;
    if (eArchiveUser && satis && (!einvCustFicheType || !eFatura))
        return S("3");
    if (satis)
        return (einvCustFicheType && eFatura) ? S("2") : S("1");
    if ((belgeTipi == 4 || belgeTipi == 5) && eFatura)
        return S("2");
    return {};
}

bool TeraziUrunu(const QString &barkod, const QList<QPair<int, QString>> &tanimlar)
{
    const QString bas = barkod.left(2);
    if (bas.size() < 2)
        return false;
    for (const auto &t : tanimlar) {
        if (t.first == 0 && t.second == bas)
            return true;
    }
    return false;
}

// The related lines of every printed line, gathered in one pass so that a
// long receipt does not scan its lines once per line.
struct BagliSatirlar
{
    QHash<int, QList<int>> satirlar; // RELATEDLINENR -> rows of types 2, 4, 16
};

BagliSatirlar BagliSatirlariTopla(const MemTable &t, const SatirAlanlari &a)
{
    BagliSatirlar b;
    for (int r = 0; r < t.RecordCount(); ++r) {
        const int tip = V(t, r, a.tip).toInt();
        if (tip == 2 || tip == 4 || tip == 16)
            b.satirlar[V(t, r, a.related).toInt()].append(r);
    }
    return b;
}

struct SatirTutarlari
{
    double indirim = 0;
    double masraf = 0;
};

SatirTutarlari SatirTutarlariniBul(const MemTable &t, const SatirAlanlari &a, int row,
                                   const BagliSatirlar &bagli, int belgeTipi, THesaplamalar &hesap,
                                   bool hesaplayiciIle)
{
    SatirTutarlari s;
    const auto it = bagli.satirlar.constFind(V(t, row, a.recId).toInt());
    if (it == bagli.satirlar.constEnd())
        return s;
    for (int r : *it) {
        const int tip = V(t, r, a.tip).toInt();
        if (tip == 4) {
            s.masraf += MutlakDeger(D(t, r, a.total));
            continue;
        }
        const double oran = D(t, r, a.rate);
        if (!hesaplayiciIle || oran <= 0) {
            s.indirim += MutlakDeger(D(t, r, a.total));
            continue;
        }
        hesap.Clear();
        hesap.fltMiktar = D(t, row, a.netAmount);
        hesap.fltBirimFiyat = D(t, row, a.price);
        hesap.iIndirimTipi = itMlzYuzdeInd;
        hesap.boolKdvDahil = belgeTipi == 0 || belgeTipi == 2 || belgeTipi == 4 || belgeTipi == 6;
        hesap.fltSatirIskOranlari[0] = oran;
        hesap.SatirIndirimHesapla();
        const double tutar = hesap.fltSatirIskTutari;
        s.indirim += std::isfinite(tutar) ? MutlakDeger(tutar) : 0.0;
    }
    return s;
}

// The header elements both receipts share, from TIPI to BASLIKACIKLAMA; the
// sale receipt adds the gift-cheque rate and, on a quick return, the date of
// the returned sale.
void BaslikYaz(QString &s, const TMaliFisBelgesi &b, const TMaliFisMusterisi &m,
               const QString &tipi, const QString &satisTuru, const QString &faturaTarihi,
               const QString *orgFisTarihi, const BelgeRakamlari &r, bool hediyeCekiOrani)
{
    QString vergiNo, tcNo;
    MusteriKimlikNumaralari(m, vergiNo, tcNo);
    s += S("<FIS><BASLIK>");
    E(s, "TIPI", tipi);
    E(s, "SATISTURU", satisTuru);
    E(s, "ID", T(b.BelgeGuid));
    E(s, "VERGINO", T(vergiNo));
    E(s, "TCNO", T(tcNo));
    E(s, "FATURASERI", QString());
    E(s, "FATURANO", T(b.FaturaNo));
    E(s, "FATURATARIHI", faturaTarihi);
    if (orgFisTarihi)
        E(s, "ORGFISTARIHI", *orgFisTarihi);
    E(s, "CARIUNVAN", m.Var ? T(m.NAME_ + QLatin1Char(' ') + m.SURNAME) : QString());
    E(s, "KASIYER", T(b.Kasiyer));
    E(s, "INDORAN", N(r.var[10] ? r.oran[10] : 0));
    E(s, "INDORAN2", N(r.var[11] ? r.oran[11] : 0));
    E(s, "INDORAN3", N(r.var[12] ? r.oran[12] : 0));
    E(s, "INDORAN4", N(r.var[13] ? r.oran[13] : 0));
    if (hediyeCekiOrani)
        E(s, "INDORAN5", N(r.var[15] ? r.oran[15] : 0));
    E(s, "MASRAFORAN", N(r.masrafOrani));
    E(s, "TOPLAMINDTUTAR", N(RoundAmount(-2, r.indirimToplami)));
    E(s, "TOPLAMMASRAFTUTAR", N(r.masraf));
    E(s, "BASLIKACIKLAMA", OzelKarakterleriTemizle(m.NAME_ + QLatin1Char(' ') + m.SURNAME));
}

// One printed line with the amounts its receipt computed for it.
void SatirYaz(QString &s, const MemTable &t, const SatirAlanlari &a, int row,
              const TMaliFisBelgesi &b, const TMaliFisVerileri &v, double fiyat,
              double indirimOrani, double indirimTutari, double masraf)
{
    const double toplam = D(t, row, a.total);
    const QString barkod = Str(t, row, a.barcode);
    s += S("<SATIR>");
    E(s, "ID", QString::number(V(t, row, a.recId).toInt()));
    E(s, "STOKTIPI", TeraziUrunu(barkod, b.TeraziTanimlari) ? S("1") : S("0"));
    E(s, "BARKOD", v.UrunBarkoduGonder ? T(barkod) : QString());
    E(s, "STOKADI", T(Str(t, row, a.itemName)));
    E(s, "BIRIMI", T(Str(t, row, a.unitCode)));
    E(s, "MIKTAR", N(D(t, row, a.netAmount)));
    E(s, "FIYAT", N(fiyat));
    E(s, "KDV", N(D(t, row, a.rate)));
    E(s, "KDVDEP", T(Str(t, row, a.vatDep)));
    E(s, "INDORAN", N(indirimOrani));
    E(s, "MASRAFORAN", N(masraf > 0 && toplam != 0 ? masraf / toplam * 100 : 0));
    E(s, "TOPLAMINDTUTAR", N(indirimTutari));
    E(s, "TOPLAMMASRAFTUTAR", N(masraf));
    s += S("</SATIR>");
}

QString IngenicoTarihi(const THizliIadeSatisi &h)
{
    return h.Bulundu ? h.DATE_.toString(S("yyMMddHHmm")) : QString();
}

QString IngenicoOrgTarihi(const THizliIadeSatisi &h)
{
    const QDate d = h.Bulundu && h.DATE_.isValid() ? h.DATE_.date() : QDate(1899, 12, 30);
    return d.toString(S("dd")) + QLatin1Char('/') + d.toString(S("MM")) + QLatin1Char('/') +
           d.toString(S("yyyy"));
}

// One payment as it is written, before the amount adjustment.
struct Odeme
{
    int satir = -1; // row of the payments table
    QString tipi;
    QString islemTipi;
    double tutar = 0;
    double araToplam = 0;
    QString id;
    bool bankaId = false; // type 11: BANKAID after FISBARKODU
    QString bankaIdDegeri;
    bool idOnce = false; // the open document writes ID before ARATOPLAM
    bool kartVerisi = false;
    THizliIadeSatisi kart;
    bool kartOkundu = false;
};

} // namespace

void MusteriKimlikNumaralari(const TMaliFisMusterisi &m, QString &vergiNo, QString &tcNo)
{
    vergiNo.clear();
    tcNo.clear();
    if (!m.Var)
        return;
    if (OnDigitVergiNo(m.TAXNR)) {
        vergiNo = m.TAXNR;
        return;
    }
    const bool tcGecerli = m.TCNO.trimmed().size() == 11 && !RakamDisiKarakterVarMi(m.TCNO);
    tcNo = tcGecerli ? m.TCNO : S("11111111111");
}

int MaliCevapSayisi(const QString &text, bool *ok)
{
    bool good = false;
    const int n = text.trimmed().toInt(&good);
    if (ok)
        *ok = good;
    return good ? n : 0;
}

void DepartmanKodlariniEsle(MemTable &satirlar, const QList<QPair<double, QString>> &eslemeler)
{
    if (eslemeler.isEmpty() || !satirlar.Active())
        return;
    const SatirAlanlari a(satirlar);
    if (a.vatDep < 0)
        return;
    const int recId = satirlar.RecId();
    for (satirlar.First(); !satirlar.Eof(); satirlar.Next()) {
        const int row = satirlar.RecNo() - 1;
        const int tip = V(satirlar, row, a.tip).toInt();
        if ((tip != stSatis && tip != stSiparis) || D(satirlar, row, a.netAmount) <= 0 ||
            D(satirlar, row, a.total) <= 0)
            continue;
        const double oran = D(satirlar, row, a.rate);
        for (const auto &e : eslemeler) {
            if (e.first == oran) {
                satirlar.Edit();
                satirlar.FieldByIndex(a.vatDep).SetValue(e.second);
                satirlar.Post();
                break;
            }
        }
    }
    satirlar.GotoRecId(recId);
}

TMaliFisMusterisi MaliFisMusterisiniOku(Database &db, int musteriReferansi)
{
    TMaliFisMusterisi m;
    if (musteriReferansi <= 0)
        return m;
    Query q(db);
    if (q.OpenSql(S("SELECT TAXNR, TCNO, NAME_, SURNAME, ADDR FROM BV_CUSTOMER CUS XXNOLOCKXX "
                    "WHERE LOGICALREF = :R"),
                  {{S("R"), musteriReferansi}}) &&
        !q.IsEmpty()) {
        m.Var = true;
        m.TAXNR = q.FieldByName(S("TAXNR")).AsString();
        m.TCNO = q.FieldByName(S("TCNO")).AsString();
        m.NAME_ = q.FieldByName(S("NAME_")).AsString();
        m.SURNAME = q.FieldByName(S("SURNAME")).AsString();
        m.ADDR = q.FieldByName(S("ADDR")).AsString();
    }
    m.EFaturaKullanicisi = EFaturaKullanicisiMi(musteriReferansi);
    return m;
}

TMaliFisVerileri MaliFisVerileriniOku(Database &db, int musteriReferansi, bool ingenicoHizliIade,
                                      const QString &kasaKodu)
{
    TMaliFisVerileri v;
    const SessionValues &s = Session();
    v.EInvCustFicheType = s.EInvCustFicheTypeAcik;
    v.EArchiveUser = s.EArchiveUserAcik;
    v.PuanOdemeSayilir = s.PointPaymentTypeAcik;
    v.YerelParaBirimiKodu = s.YerelParaBirimiKodu;
    v.UrunBarkoduGonder = s.EcrSendItemBarcodeAcik;
    v.FisBarkoduGonder = s.EcrSendFicheBarcodeAcik;
    v.IngenicoHizliIade = ingenicoHizliIade;
    v.Bugun = Clock::CurrentNow().date();

    v.Musteri = MaliFisMusterisiniOku(db, musteriReferansi);
    QString yoksay;
    if (ParametredenSayiOku(S("FOOTERDESCRIPTION"), S("0"), &yoksay) == 1) {
        v.BelgeAltiAciklamaVar = true;
        Query q(db);
        if (q.OpenSql(db.GetDialect().FirstRows(
                S("SELECT DESCRIPTION FROM BV_HEADER WHERE TYPE_ = 2 ORDER BY LOGICALREF"), 1)) &&
            !q.IsEmpty())
            v.BelgeAltiAciklama = q.FieldByName(S("DESCRIPTION")).AsString();
    }
    if (s.CashRegisterVatMapAcik) {
        Query q(db);
        if (q.OpenSql(S("SELECT CRD.CODE, CRD.VAT FROM BV_CARDS CRD XXNOLOCKXX "
                        "WHERE CRD.TYPE_ = 8 ORDER BY CRD.LOGICALREF"))) {
            for (q.First(); !q.Eof(); q.Next())
                v.DepartmanEslemeleri.append(
                    {q.FieldByName(S("VAT")).AsFloat(), q.FieldByName(S("CODE")).AsString()});
        }
    }
    if (ingenicoHizliIade) {
        // This till's open journal header only: another till's quick return,
        // or a held document, is not the one being returned.
        const QString ust = S("(SELECT PARENTCONTROLGUID FROM BV_TMPSTFICHE "
                              "WHERE TYPE_ = 2 AND KSCODE = :K AND OPERATIONTYPE = 1)");
        Query q(db);
        if (q.OpenSql(db.GetDialect().FirstRows(
                          S("SELECT DATE_, ECRZNO, RECEIPTNR FROM BV_STFICHE XXNOLOCKXX "
                            "WHERE CONTROLGUID IN ") +
                              ust + S(" ORDER BY LOGICALREF"),
                          1),
                      {{S("K"), kasaKodu}}) &&
            !q.IsEmpty()) {
            v.HizliIade.Bulundu = true;
            v.HizliIade.DATE_ = q.FieldByName(S("DATE_")).AsDateTime();
            v.HizliIade.ECRZNO = SayiyiNoktaliMetneCevir(q.FieldByName(S("ECRZNO")).Value());
        }
        Query k(db);
        if (k.OpenSql(db.GetDialect().FirstRows(
                          S("SELECT POSACQID, POSAUTHCODE, POSBATCHNUM, POSCARDTYPE, POSINSTCNT, "
                            "POSTERMINALID, POSISSUERID, BNNAME, BNBRANCHNO, OWING, SERIALNO "
                            "FROM BV_STPAYMENT XXNOLOCKXX WHERE STFICHEREF IN (SELECT LOGICALREF "
                            "FROM BV_STFICHE WHERE CONTROLGUID IN ") +
                              ust + S(") ORDER BY LOGICALREF"),
                          1),
                      {{S("K"), kasaKodu}}) &&
            !k.IsEmpty()) {
            const auto f = [&k](const char *name) {
                return SayiyiNoktaliMetneCevir(k.FieldByName(S(name)).Value());
            };
            THizliIadeSatisi &h = v.HizliIade;
            h.POSACQID = f("POSACQID");
            h.POSAUTHCODE = f("POSAUTHCODE");
            h.POSBATCHNUM = f("POSBATCHNUM");
            h.POSINSTCNT = f("POSINSTCNT");
            h.POSTERMINALID = f("POSTERMINALID");
            h.BNNAME = f("BNNAME");
            h.BNBRANCHNO = f("BNBRANCHNO");
            h.OWING = f("OWING");
            h.SERIALNO = f("SERIALNO");
        }
    }
    return v;
}

TMaliFisIstekleri MaliFisIstekleriniHazirla(const TMaliFisBelgesi &belge,
                                            const TMaliFisVerileri &veri,
                                            const TMaliZarfDegerleri &zarf, bool maliFisAcik)
{
    TMaliFisIstekleri out;
    MemTable &satirlar = *belge.Satirlar;
    MemTable &odemeler = *belge.Odemeler;
    const SatirAlanlari a(satirlar);
    const TMaliFisMusterisi &m = veri.Musteri;
    const bool ingenico = veri.IngenicoHizliIade;
    const int cihaz = zarf.EFTPOSTIPI;
    const BelgeRakamlari rakam = BelgeRakamlariniBul(satirlar, a, belge.MasrafHaricNetTutar, true);

    const int oTip = odemeler.FieldIndex(S("TYPE_"));
    const int oTotal = odemeler.FieldIndex(S("TOTAL"));
    const int oChange = odemeler.FieldIndex(S("CHANGETOTAL"));
    const int oGuid = odemeler.FieldIndex(S("ECRGUID"));
    const int oSent = odemeler.FieldIndex(S("OKCCihazinaGonderildi"));
    const int oBranch = odemeler.FieldIndex(S("BNBRANCHNO"));
    bool kabul = maliFisAcik;
    for (int row = 0; row < odemeler.RecordCount() && !kabul; ++row)
        kabul = V(odemeler, row, oSent).toBool();
    out.OdemeKabulEdilmis = kabul;

    TMaliZarfDegerleri z8 = zarf;
    z8.ISLEMTIPI = 8;
    const QString zarf8 = MaliZarfBaslangici(z8);
    if ((cihaz >= 1 && cihaz <= 9) || cihaz == 11)
        out.HediyeCekiSablonu =
            zarf8 +
            S("<FIS><BASLIK><HEDIYECEKIBARKODTIPI>@HEDIYECEKIBARKODTIPI@</HEDIYECEKIBARKODTIPI>"
              "<HEDIYECEKIBARKODU>@HEDIYECEKIBARKODU@</HEDIYECEKIBARKODU>"
              "<PROMOSYONACIKLAMASI>@PROMOSYONACIKLAMASI@</PROMOSYONACIKLAMASI></BASLIK></FIS>") +
            MaliZarfKapanisi(false);

    // Header and lines.
    QString &s8 = out.SatirIstegi;
    s8.reserve(1024 + satirlar.RecordCount() * 420);
    s8 = zarf8;
    bool dovizli = false;
    double satirToplami = 0;
    if (!kabul) {
        const bool eFatura = m.EFaturaKullanicisi;
        const QString orgTarih = IngenicoOrgTarihi(veri.HizliIade);
        BaslikYaz(
            s8, belge, m,
            BelgeTipiMetni(belge.BelgeTipi, belge.EvrakTipi, belge.MusteriReferansi, eFatura,
                           veri.EInvCustFicheType),
            SatisTuruMetni(belge.BelgeTipi, eFatura, veri.EInvCustFicheType, veri.EArchiveUser),
            ingenico ? IngenicoTarihi(veri.HizliIade) : veri.Bugun.toString(S("yyyyMMdd")),
            ingenico ? &orgTarih : nullptr, rakam, true);
        if (veri.BelgeAltiAciklamaVar)
            E(s8, "BELGEALTI_ACIKLAMA", OzelKarakterleriTemizle(veri.BelgeAltiAciklama));
        if (ingenico) {
            E(s8, "CARIUNVAN", OzelKarakterleriTemizle(m.NAME_ + QLatin1Char(' ') + m.SURNAME));
            E(s8, "BASLIKACIKLAMA2", OzelKarakterleriTemizle(m.ADDR));
            E(s8, "KDVDAHIL", S("1"));
            E(s8, "STOPAJORANI", S("0"));
        }
        s8 += S("</BASLIK><SATIRLAR>");

        const BagliSatirlar bagli = BagliSatirlariTopla(satirlar, a);
        THesaplamalar hesap;
        const bool kdvEkle = belge.BelgeTipi == 1 || belge.BelgeTipi == 5;
        const QString yerel = veri.YerelParaBirimiKodu.trimmed();
        for (int row = 0; row < satirlar.RecordCount(); ++row) {
            if (!YazilanSatir(satirlar, a, row))
                continue;
            const SatirTutarlari t =
                SatirTutarlariniBul(satirlar, a, row, bagli, belge.BelgeTipi, hesap, true);
            const double fiyat0 = D(satirlar, row, a.price);
            const double kdv = D(satirlar, row, a.rate);
            const double miktar = D(satirlar, row, a.netAmount);
            if (Str(satirlar, row, a.currCode).trimmed() != yerel)
                dovizli = true;
            double fiyat = kdvEkle ? fiyat0 * (1 + kdv / 100) : fiyat0;
            if (dovizli)
                fiyat = RoundAmount(-2, fiyat);
            satirToplami += RoundAmount(-2, fiyat) * miktar - RoundAmount(-2, t.indirim) +
                            RoundAmount(-2, t.masraf);
            const double brut = fiyat0 * miktar;
            SatirYaz(s8, satirlar, a, row, belge, veri, fiyat,
                     t.indirim > 0 && brut != 0 ? t.indirim / brut * 100 : 0,
                     RoundAmount(-2, t.indirim), t.masraf);
            ++out.YazilanSatirSayisi;
        }
        s8 += S("</SATIRLAR>");
    }
    s8 += S("</FIS>") + MaliZarfKapanisi(false);

    // Payments, from the last row to the first.
    const bool iade = IadeBelgeTipiMi(belge.BelgeTipi);
    const QString islemTipiVarsayilan = iade ? S("1") : S("0");
    QList<Odeme> liste;
    const QString fisBarkodu = veri.FisBarkoduGonder ? T(belge.FisBarkodu) : QString();
    if (cihaz == 11) {
        double ara = 0;
        for (int row = odemeler.RecordCount() - 1; row >= 0; --row) {
            if (V(odemeler, row, oTip).toInt() != otKrediKarti ||
                V(odemeler, row, oSent).toBool() || Str(odemeler, row, oBranch).trimmed().isEmpty())
                continue;
            Odeme o;
            o.satir = row;
            o.tipi = S("1");
            o.islemTipi = islemTipiVarsayilan;
            o.tutar = D(odemeler, row, oTotal);
            ara += o.tutar + D(odemeler, row, oChange);
            o.araToplam = ara;
            o.id = Str(odemeler, row, oGuid);
            o.bankaId = true;
            o.bankaIdDegeri = T(Str(odemeler, row, oBranch));
            o.idOnce = true;
            liste << o;
        }
    } else if (belge.BelgeDurumu == bdAcik) {
        Odeme o;
        o.tipi = S("3");
        o.islemTipi = islemTipiVarsayilan;
        o.tutar = dovizli ? satirToplami : belge.NetTutar;
        o.araToplam = o.tutar;
        o.id = Dialect::GuidText(GuidOlustur());
        o.idOnce = true;
        liste << o;
    } else {
        double ara = 0;
        QString oncekiIslemTipi;
        bool kartGoruldu = false;
        for (int row = odemeler.RecordCount() - 1; row >= 0; --row) {
            const int tip = V(odemeler, row, oTip).toInt();
            if (tip == otHediyeCeki || V(odemeler, row, oSent).toBool())
                continue;
            if (tip == otPuan && !veri.PuanOdemeSayilir)
                continue;
            Odeme o;
            o.satir = row;
            if (ingenico) {
                o.tipi = S("10");
                switch (tip) {
                case 0:
                    o.islemTipi = S("0");
                    break;
                case 1:
                    o.islemTipi = S("1");
                    break;
                case 4:
                    o.islemTipi = S("5");
                    break;
                case 10:
                    o.islemTipi = S("3");
                    break;
                default:
                    o.islemTipi = oncekiIslemTipi;
                    break;
                }
                oncekiIslemTipi = o.islemTipi;
                if (tip == otKrediKarti)
                    kartGoruldu = true;
                o.kartVerisi = true;
                o.kartOkundu = kartGoruldu;
                o.kart = veri.HizliIade;
            } else {
                o.tipi = tip == otKrediKarti                                 ? S("1")
                         : (tip == otAcikHesap || tip == otSiparisAcikHesap) ? S("3")
                         : (tip == otPuan || tip == otUmicoPuan)             ? S("5")
                                                                             : S("0");
                o.islemTipi = islemTipiVarsayilan;
            }
            o.tutar = D(odemeler, row, oTotal);
            ara += o.tutar + D(odemeler, row, oChange);
            o.araToplam = ara;
            o.id = Str(odemeler, row, oGuid);
            liste << o;
        }
        // With a foreign-currency line the device's own sum of the printed lines
        // rules: the first payment row takes the difference, so that the
        // payments add up to what was printed.
        if (dovizli) {
            const double d = RoundAmount(
                -2, belge.NetTutar - (satirToplami - rakam.indirimToplami + rakam.masraf));
            for (Odeme &o : liste) {
                if (o.satir == 0) {
                    o.tutar -= d;
                    o.araToplam -= d;
                }
            }
        }
    }

    QString &s9 = out.OdemeIstegi;
    TMaliZarfDegerleri z9 = zarf;
    z9.ISLEMTIPI = 9;
    s9 = MaliZarfBaslangici(z9) + S("<ODEMELER>");
    for (const Odeme &o : liste) {
        s9 += S("<ODEME>");
        E(s9, "TIPI", o.tipi);
        E(s9, "ISLEMTIPI", o.islemTipi);
        E(s9, "TUTAR", N(o.tutar));
        if (o.idOnce) {
            E(s9, "ID", T(o.id));
            E(s9, "ARATOPLAM", N(o.araToplam));
        } else {
            E(s9, "ARATOPLAM", N(o.araToplam));
            E(s9, "ID", T(o.id));
        }
        E(s9, "FISBARKODU", fisBarkodu);
        if (o.bankaId)
            E(s9, "BANKAID", o.bankaIdDegeri);
        if (o.kartVerisi) {
            const THizliIadeSatisi &k = o.kart;
            const bool v = o.kartOkundu;
            E(s9, "BANKAID", v ? T(k.POSACQID) : QString());
            E(s9, "SATISTIPI", v ? T(k.POSINSTCNT) : QString());
            E(s9, "TERMINALID", v ? T(k.POSTERMINALID) : QString());
            E(s9, "AUTHCODE", v ? T(k.POSAUTHCODE) : QString());
            E(s9, "ORGFISTARIHI", v ? IngenicoTarihi(k) : QString());
            E(s9, "ORGZNO", v ? T(k.ECRZNO) : QString());
            E(s9, "BATCHNUM", v ? T(k.POSBATCHNUM) : QString());
            E(s9, "STANNUM", v ? T(k.BNBRANCHNO) : QString());
            E(s9, "RRN", v ? T(k.SERIALNO) : QString());
            E(s9, "MERCHANTID", v ? T(k.OWING) : QString());
            E(s9, "REFERANCECODE", v ? T(k.BNNAME) : QString());
        }
        s9 += S("</ODEME>");
    }
    s9 += S("</ODEMELER>") + MaliZarfKapanisi(false);
    out.YazilanOdemeSayisi = int(liste.size());
    return out;
}

QString MaliFisIptalIstegiHazirla(const TMaliFisBelgesi &belge, const TMaliFisVerileri &veri,
                                  const TMaliZarfDegerleri &zarf)
{
    MemTable &satirlar = *belge.Satirlar;
    const SatirAlanlari a(satirlar);
    const TMaliFisMusterisi &m = veri.Musteri;
    const BelgeRakamlari rakam = BelgeRakamlariniBul(satirlar, a, belge.MasrafHaricNetTutar, false);
    TMaliZarfDegerleri z = zarf;
    z.ISLEMTIPI = 4;
    QString s = MaliZarfBaslangici(z);
    s.reserve(1024 + satirlar.RecordCount() * 420);
    const bool eFatura = m.EFaturaKullanicisi;
    const int bt = belge.BelgeTipi;
    // EINVCUSTFICHETYPE plays no part in the print-and-cancel receipt.
    const QString tipi =
        BelgeTipiMetni(bt, belge.EvrakTipi, belge.MusteriReferansi, eFatura, false);
    const QString satisTuru = SatisTuruMetni(bt, eFatura, false, veri.EArchiveUser);
    BaslikYaz(s, belge, m, tipi, satisTuru, veri.Bugun.toString(S("yyyyMMdd")), nullptr, rakam,
              false);
    s += S("</BASLIK><SATIRLAR>");
    const BagliSatirlar bagli = BagliSatirlariTopla(satirlar, a);
    THesaplamalar hesap;
    const bool kdvEkle = bt == 1 || bt == 5;
    for (int row = 0; row < satirlar.RecordCount(); ++row) {
        if (!YazilanSatir(satirlar, a, row))
            continue;
        const SatirTutarlari t = SatirTutarlariniBul(satirlar, a, row, bagli, bt, hesap, false);
        const double fiyat0 = D(satirlar, row, a.price);
        const double kdv = D(satirlar, row, a.rate);
        const double miktar = D(satirlar, row, a.netAmount);
        const double toplam = D(satirlar, row, a.total);
        const double indOran = t.indirim > 0 && toplam != 0 ? t.indirim / toplam * 100 : 0;
        const double indTutar =
            t.indirim > 0 ? RoundAmount(-2, indOran * fiyat0 * miktar / 100) : 0;
        SatirYaz(s, satirlar, a, row, belge, veri, kdvEkle ? fiyat0 * (1 + kdv / 100) : fiyat0,
                 indOran, indTutar, t.masraf);
    }
    s += S("</SATIRLAR></FIS>") + MaliZarfKapanisi(false);
    return s;
}

QString BaslikTipiGetir(int belgeTipi, int evrakTipi, const TMaliFisMusterisi &m, int musteriRef)
{
    if (evrakTipi == evFis && belgeTipi != 4 && belgeTipi != 5)
        return S("1");
    if (belgeTipi == 0 || belgeTipi == 1)
        return musteriRef > 0 && !m.EFaturaKullanicisi ? S("2") : S("1");
    if ((belgeTipi == 4 || belgeTipi == 5) && m.EFaturaKullanicisi)
        return S("2");
    return {};
}

QString BaslikSatisTuruGetir(int belgeTipi, const TMaliFisMusterisi &m)
{
    if (belgeTipi == 0 || belgeTipi == 1)
        return S("1");
    if ((belgeTipi == 4 || belgeTipi == 5) && m.EFaturaKullanicisi)
        return S("2");
    return {};
}

QString BaslikIstegiHazirla(int belgeTipi, int evrakTipi, int musteriRef,
                            const TMaliFisMusterisi &m, const QString &faturaNo,
                            const QString &kasiyer, const QDate &bugun,
                            const TMaliZarfDegerleri &zarf)
{
    TMaliZarfDegerleri z = zarf;
    z.ISLEMTIPI = 10;
    QString vergiNo, tcNo;
    MusteriKimlikNumaralari(m, vergiNo, tcNo);
    QString s = MaliZarfBaslangici(z);
    s += S("<FIS><BASLIK>");
    E(s, "TIPI", BaslikTipiGetir(belgeTipi, evrakTipi, m, musteriRef));
    E(s, "SATISTURU", BaslikSatisTuruGetir(belgeTipi, m));
    E(s, "VERGINO", T(vergiNo));
    E(s, "TCNO", T(tcNo));
    E(s, "FATURASERI", QString());
    E(s, "FATURANO", T(faturaNo));
    E(s, "FATURATARIHI", bugun.toString(S("yyyyMMdd")));
    E(s, "CARIUNVAN", m.Var ? T(m.NAME_ + QLatin1Char(' ') + m.SURNAME) : QString());
    E(s, "KASIYER", T(kasiyer));
    s += S("<INDORAN>0</INDORAN><INDORAN2>0</INDORAN2><INDORAN3>0</INDORAN3>"
           "<INDORAN4>0</INDORAN4><MASRAFORAN>0</MASRAFORAN><TOPLAMINDTUTAR>0</TOPLAMINDTUTAR>"
           "<TOPLAMMASRAFTUTAR>0</TOPLAMMASRAFTUTAR>");
    E(s, "BASLIKACIKLAMA", OzelKarakterleriTemizle(m.NAME_ + QLatin1Char(' ') + m.SURNAME));
    s += S("</BASLIK></FIS>") + MaliZarfKapanisi(false);
    return s;
}
