/*
 * Holds one receipt's line promotion rules in memory and answers which of them are in force. `Al`
 * reads the rules in one pass, files each rule's place in `Kurallar` under the key its kind is
 * looked up by, and then builds the cheapest-item and cross indexes. Item codes arrive later
 * through `KodlariYukle` or `KodlariEkle` and become text numbers, matched against group keys that
 * must already exist. `AktifleriGuncelle` sets the in-force flags for a time key and weekday, and
 * leaves them alone while the answer cannot change. The free functions turn database values into
 * the rounded quantities and sortable time keys that these steps compare.
 */
#include "PromotionRules.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QSet>
#include <QStringList>

#include "PromotionLookups.h"
#include "SalesDocument.h"
#include "db/Query.h"

namespace {

// The order fixes both the select list in `Al` and the places in `Gunler`: Monday is column 17 and
// index 0, Sunday column 23 and index 6.
const char *const kGunler[] = {"MONDAY", "TUESDAY",  "WEDNESDAY", "THURSDAY",
                               "FRIDAY", "SATURDAY", "SUNDAY"};

// NULL and empty text come out alike here, so a caller that must tell them apart keeps a separate
// NULL flag.
QString Metin(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

double Sayi(const QVariant &v)
{
    return v.isNull() ? 0.0 : v.toDouble();
}

// At most this many references in one IN list.
constexpr int kParca = 200;

// The line column that a cross rule compares for a code kind: 0 to 8, -1 for
// a kind that puts no condition.
int CaprazKodu(int tip)
{
    // The result is a position in the code order of `NumaralariKur`. Kind 1 gives 0, kind 3 gives
    // 1 and kind 10 gives 8, the last of the nine; kind 2 has no column and puts no condition,
    // like 0.
    switch (tip) {
    case 1:
        return 0;
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
        return tip - 2;
    default:
        return -1;
    }
}

// Packs the kind into the high 32 bits and the text number into the low 32, so kind 3 with number
// 5 gives 3 * 2^32 + 5. The casts through quint32 keep a negative value from spilling into the
// other half.
quint64 GrupAnahtari(int tip, int kimlik)
{
    return (quint64(quint32(tip)) << 32) | quint32(kimlik);
}

// The indexes of the cheapest-item and cross kinds, once per receipt: what
// does not depend on the lines or the time.
void KindIndeksleriniKur(TSatirPromosyonOnbellegi &o)
{
    QHash<QPair<int, QString>, int> degerli;
    QHash<int, int> bos;
    // `EnUcuzKurallari` was filled in LOGICALREF order, so walking it backwards puts the newest
    // rule first in each group.
    for (auto it = o.EnUcuzKurallari.crbegin(); it != o.EnUcuzKurallari.crend(); ++it) {
        const TPromosyonKurali &k = o.Kurallar[size_t(*it)];
        // Holds the group's place plus one. A key looked up for the first time is created with 0,
        // which therefore means that no group exists yet. NULL values go into a hash of their own,
        // so they never share a group with an empty text.
        int *yer = k.GroupValueNull ? &bos[k.GROUPTYPE] : &degerli[{k.GROUPTYPE, k.GROUPVALUE}];
        if (*yer == 0) {
            o.EnUcuzGruplari.push_back({k.GROUPTYPE, k.GROUPVALUE, k.GroupValueNull, {}});
            *yer = int(o.EnUcuzGruplari.size());
        }
        o.EnUcuzGruplari[size_t(*yer - 1)].Kurallar.append(*it);
    }
    // The sort moves the groups, so the places held in `degerli` and `bos` are void from here on;
    // that is why `EnUcuzGrupSirasi` is filled only afterwards.
    std::stable_sort(o.EnUcuzGruplari.begin(), o.EnUcuzGruplari.end(),
                     [](const TSatirPromosyonOnbellegi::TEnUcuzGrubu &a,
                        const TSatirPromosyonOnbellegi::TEnUcuzGrubu &b) {
                         if (a.Tip != b.Tip)
                             return a.Tip > b.Tip;
                         if (a.Bos != b.Bos)
                             return a.Bos;
                         return a.Deger < b.Deger;
                     });
    for (int g = 0; g < int(o.EnUcuzGruplari.size()); ++g) {
        const auto &grup = o.EnUcuzGruplari[size_t(g)];
        // A NULL value would read as the empty text, number 0, and match every item with an empty
        // code, so such groups get no key. Groups of kind 0 have no code to be found by.
        if (!grup.Bos && grup.Tip >= 1 && grup.Tip <= 7)
            o.EnUcuzGrupSirasi.insert(GrupAnahtari(grup.Tip, o.MetinNumarasi(grup.Deger)), g);
    }

    // Side 0 is taken first, with code column -1, so the numbers given below start at 1.
    o.CaprazTarafKodlari = {-1};
    // The kind is tested before the value: a kind without a condition is side 0 even when its
    // value is NULL. Otherwise NULL gives -1, and equal texts of one code column share a side,
    // while the same text in two columns gets two.
    const auto taraf = [&o](int tip, const QString &deger, bool degerYok) {
        const int kod = CaprazKodu(tip);
        if (kod < 0)
            return 0;
        if (degerYok)
            return -1;
        QHash<QString, int> &taraflar = o.CaprazTaraflari[size_t(kod)];
        const auto it = taraflar.constFind(deger);
        if (it != taraflar.constEnd())
            return *it;
        const int yeni = int(o.CaprazTarafKodlari.size());
        o.CaprazTarafKodlari.append(kod);
        taraflar.insert(deger, yeni);
        return yeni;
    };
    // Sorts a copy, so `CaprazKurallari` stays in LOGICALREF order; the stable sort keeps that
    // order among rules with equal TAKENITEMAMOUNT.
    QVector<int> sira = o.CaprazKurallari;
    std::stable_sort(sira.begin(), sira.end(), [&o](int a, int b) {
        return o.Kurallar[size_t(a)].TAKENITEMAMOUNT > o.Kurallar[size_t(b)].TAKENITEMAMOUNT;
    });
    for (const int i : sira) {
        const TPromosyonKurali &k = o.Kurallar[size_t(i)];
        o.CaprazSirasi.push_back({i, taraf(k.GROUPTYPE, k.GROUPVALUE, k.GroupValueNull),
                                  taraf(k.FREEGROUPTYPE, k.FREEGROUPVALUE, k.FreeGroupValueNull)});
    }
}

// The code of TMalzemeKodlari that a cheapest-item group of kinds 1 to 7 compares.
constexpr int kEnUcuzKodlari[] = {0, 1, 4, 5, 6, 7, 8};

} // namespace

// Worked out in binary: the product with a power of ten and its exact rounding
// error (fma) decide the last digit as the decimal conversion does, half away
// from zero, and one correctly rounded division gives the nearest double, as
// reading the digits back would. Only quantities under 1e-7 or from 1e15 on,
// beyond the powers of ten a double holds exactly, take the text.
double SorguMiktari(double miktar)
{
    if (!std::isfinite(miktar))
        return 0.0;
    const double a = std::fabs(miktar);
    if (a == 0)
        return 0.0; // zero is written without its sign
    static constexpr double kOnlar[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (!(a >= 1e-7 && a < 1e15))
        return QString::number(miktar, 'g', 15).toDouble();
    // Picks the power of ten that leaves fifteen digits before the point. For 0.1 + 0.2 the
    // logarithm's floor is -1, so k is 15, p is just above 300000000000000, the fraction is under
    // a half, and 300000000000000 / 1e15 gives 0.3.
    int k = 14 - int(std::floor(std::log10(a)));
    double p = a * kOnlar[k];
    // log10 may miss by one next to a power of ten.
    if (p < 1e14 && k < 22)
        p = a * kOnlar[++k];
    else if (p >= 1e15 && k > 0)
        p = a * kOnlar[--k];
    const double s = kOnlar[k];
    // The product p is itself rounded, which near a half could tip the last digit the wrong way;
    // fma recovers exactly what that rounding lost.
    const double hata = std::fma(a, s, -p); // a * s is exactly p + hata
    const double r = std::floor(p);
    // p - r - 0.5 is exact; the sum's sign is that of the exact sum.
    const double fark = (p - r - 0.5) + hata;
    // The work is done on the magnitude, so rounding a half up here is rounding away from zero
    // once the sign is put back.
    const double sonuc = (fark >= 0 ? r + 1 : r) / s;
    return miktar < 0 ? -sonuc : sonuc;
}

QDateTime ZamanDegeri(const QVariant &deger)
{
    if (deger.isNull())
        return {};
    if (deger.metaType().id() == QMetaType::QDateTime)
        return deger.toDateTime();
    if (deger.metaType().id() == QMetaType::QDate)
        return deger.toDate().startOfDay();
    // The ISO parsers are given a T between date and time, so a space at position 10 is replaced.
    // The formats are then tried from the most detailed to a plain date, which counts as its
    // midnight; a text that fits none comes back invalid.
    QString s = deger.toString().trimmed();
    if (s.size() > 10 && s.at(10) == QLatin1Char(' '))
        s[10] = QLatin1Char('T');
    QDateTime z = QDateTime::fromString(s, Qt::ISODateWithMs);
    if (!z.isValid())
        z = QDateTime::fromString(s, Qt::ISODate);
    if (!z.isValid()) {
        const QDate d = QDate::fromString(s, Qt::ISODate);
        if (d.isValid())
            z = d.startOfDay();
    }
    return z;
}

qint64 ZamanAnahtari(const QDateTime &zaman)
{
    if (!zaman.isValid())
        return -1;
    const QDate d = zaman.date();
    const QTime t = zaman.time();
    // Each field has a fixed width, so comparing two keys compares the times. Seconds and
    // milliseconds share the last five digits, at most 59999: 14:30 and 5.25 seconds ends in
    // 143005250. The value's own date and time are used, with no zone conversion.
    return ((((qint64(d.year()) * 100 + d.month()) * 100 + d.day()) * 100 + t.hour()) * 100 +
            t.minute()) *
               100000 +
           t.second() * 1000 + t.msec();
}

qint64 ZamanAnahtari(const QVariant &deger)
{
    if (deger.isNull())
        return -1;
    // This path avoids building a QDateTime for texts in the stored form. One that does not read
    // cleanly, for instance with leading spaces, falls through to `ZamanDegeri` below.
    if (deger.metaType().id() == QMetaType::QString) {
        // "yyyy-MM-dd[ HH:mm[:ss[.zzz]]]", read digit by digit.
        const QString s = deger.toString();
        // Only ever clears `ok`, so one unreadable field spoils the whole key however the later
        // ones read.
        const auto sayi = [&s](int bas, int boy, bool &ok) {
            int n = 0;
            for (int i = bas; i < bas + boy; ++i) {
                if (i >= s.size() || !s.at(i).isDigit()) {
                    ok = false;
                    return 0;
                }
                n = n * 10 + s.at(i).digitValue();
            }
            return n;
        };
        bool ok = s.size() >= 10;
        const int yil = sayi(0, 4, ok), ay = sayi(5, 2, ok), gun = sayi(8, 2, ok);
        int saat = 0, dakika = 0, saniye = 0, ms = 0;
        if (ok && s.size() >= 16) {
            saat = sayi(11, 2, ok);
            dakika = sayi(14, 2, ok);
            if (s.size() >= 19)
                saniye = sayi(17, 2, ok);
            if (s.size() >= 21) {
                // Takes at most three digits of the fraction and pads them to milliseconds: ".5"
                // reads as 5 and becomes 500, ".05" becomes 50.
                int boy = 0;
                while (20 + boy < s.size() && boy < 3 && s.at(20 + boy).isDigit())
                    ++boy;
                ms = boy ? sayi(20, boy, ok) : 0;
                for (int i = boy; i < 3; ++i)
                    ms *= 10;
            }
        }
        if (ok)
            return ((((qint64(yil) * 100 + ay) * 100 + gun) * 100 + saat) * 100 + dakika) * 100000 +
                   saniye * 1000 + ms;
    }
    return ZamanAnahtari(ZamanDegeri(deger));
}

bool TPromosyonKurali::Aktif(qint64 simdi, int gun) const
{
    // A rule with either date missing is never in force. Both ends are inclusive, which
    // `AktifleriGuncelle` relies on when it adds 1 to ENDDATE.
    if (BEGDATE < 0 || ENDDATE < 0 || simdi < BEGDATE || simdi > ENDDATE)
        return false;
    // A NULL day flag does not restrict the rule, and a `gun` outside 1 to 7 is treated the same
    // way; only a flag of 0 shuts the day out.
    const qint8 bayrak = gun >= 1 && gun <= 7 ? Gunler[gun - 1] : -1;
    return bayrak == -1 || bayrak == 1;
}

const TPromosyonKurali *
MusteriGrubunaGoreKuralSec(const QVector<const TPromosyonKurali *> &satirlar, const QString &grup,
                           bool kartVar)
{
    if (!grup.isEmpty()) {
        for (const TPromosyonKurali *k : satirlar) {
            if (k->CUSTGRPCODE == grup && k->DISCTYPE == 0)
                return k;
        }
    }
    // A customer who has a group but found no row for it does not get the groupless rows: this
    // step is skipped and only a DISCTYPE 1 row can still fit.
    if (kartVar && grup.isEmpty()) {
        for (const TPromosyonKurali *k : satirlar) {
            if (k->CUSTGRPCODE.isEmpty() && k->DISCTYPE == 0)
                return k;
        }
    }
    for (const TPromosyonKurali *k : satirlar) {
        if (k->DISCTYPE == 1)
            return k;
    }
    return nullptr;
}

QDateTime SunucuZamaniGetir(Database &db, QString &hata)
{
    Query q(db);
    if (!q.OpenSql(QStringLiteral("SELECT XXNOWXX AS SIMDI")) || q.IsEmpty()) {
        // An empty result without a driver message gets a text of its own, so an invalid time
        // returned here comes with a reason in `hata`.
        hata = q.LastError().isEmpty() ? QStringLiteral("no server time") : q.LastError();
        return {};
    }
    const QDateTime z = ZamanDegeri(q.FieldByIndex(0).Value());
    if (!z.isValid())
        hata = QStringLiteral("unreadable server time");
    return z;
}

TSatirPromosyonOnbellegi *TSatirPromosyonOnbellegi::Al(TSatisBelgesi &belge, QString &hata)
{
    Database *db = belge.LokalBaglanti();
    if (!db) {
        hata = QStringLiteral("no store connection");
        return nullptr;
    }
    auto &o = belge.SatirPromosyonOnbellegi;
    // The generation is taken before the rules are read. If it moves during the read, the cache
    // carries the old number and the next call reads again.
    const quint64 nesil = PromosyonKurallariNesli();
    if (o && o->Nesil == nesil && o->Fis == belge.tmpCONTROLGUID && o->Baglanti == db)
        return o.get();

    // Built aside and put into the receipt only when complete, so a failed read never leaves a
    // half-filled cache there. A rebuild replaces the receipt's previous object, so a pointer from
    // an earlier call should not be kept across calls.
    auto yeni = std::make_shared<TSatirPromosyonOnbellegi>();
    yeni->Nesil = nesil;
    yeni->Fis = belge.tmpCONTROLGUID;
    yeni->Baglanti = db;
    QString gunler;
    for (const char *g : kGunler)
        gunler += QStringLiteral(", ") + QLatin1String(g);
    // Rules already expired stay out; those not yet begun are kept for later lines.
    yeni->SunucuZamani = SunucuZamaniGetir(*db, hata);
    if (!yeni->SunucuZamani.isValid())
        return nullptr;
    // Started before the rule query, so the time that query takes also counts in `SunucuSimdi`.
    yeni->Gecen.start();
    SqlReader r(*db);
    // Columns are read by position below: 0 to 16, then the seven days at 17 to 23, then 24 to 28,
    // so a column added in the middle shifts the rest. LINETYPE 103 rows are group members and are
    // taken whatever their dates. The ORDER BY gives the indexes their LOGICALREF order.
    if (!r.Open(
            QStringLiteral("SELECT LOGICALREF, LINETYPE, DISCRATE, DISCPRICE, TAKENITEMAMOUNT, "
                           "FIRSTAMOUNT, LASTAMOUNT, PUANCALCTYPE, DISCTYPE, ITEMREF, "
                           "GROUPTYPE, UNITCODE, RYNCODE, GROUPVALUE, CUSTGRPCODE, BEGDATE, "
                           "ENDDATE") +
                gunler +
                QStringLiteral(
                    ", GIVEITEMAMOUNT, SELLPRICE, GIVEITEMREF, FREEGROUPTYPE, "
                    "FREEGROUPVALUE FROM BV_PROMOTION XXNOLOCKXX WHERE TYPE_ = 1 AND ((LINETYPE IN "
                    "(2, 3, 4, 6, 8, 121) AND ENDDATE >= :SIMDI) OR LINETYPE = "
                    "103) ORDER BY LOGICALREF"),
            {{QStringLiteral("SIMDI"), yeni->SunucuZamani}})) {
        hata = r.LastError();
        return nullptr;
    }
    while (r.Next()) {
        TPromosyonKurali k;
        k.LOGICALREF = r.Value(0).toInt();
        k.LINETYPE = r.Value(1).toInt();
        k.DISCRATE = Sayi(r.Value(2));
        k.DISCPRICE = Sayi(r.Value(3));
        k.TAKENITEMAMOUNT = Sayi(r.Value(4));
        k.FirstAmountNull = r.Value(5).isNull();
        k.FIRSTAMOUNT = Sayi(r.Value(5));
        k.LastAmountNull = r.Value(6).isNull();
        k.LASTAMOUNT = Sayi(r.Value(6));
        k.PUANCALCTYPE = r.Value(7).toInt();
        k.DISCTYPE = r.Value(8).toInt();
        k.ITEMREF = r.Value(9).toInt();
        k.GROUPTYPE = r.Value(10).toInt();
        k.UnitCodeNull = r.Value(11).isNull();
        k.UNITCODE = Metin(r.Value(11));
        const QVariant reyon = r.Value(12);
        k.RYNCODE = Metin(reyon);
        k.RynCodeNull = reyon.isNull();
        const QVariant grupDegeri = r.Value(13);
        k.GROUPVALUE = Metin(grupDegeri);
        k.GroupValueNull = grupDegeri.isNull();
        k.CUSTGRPCODE = Metin(r.Value(14));
        k.BEGDATE = ZamanAnahtari(r.Value(15));
        k.ENDDATE = ZamanAnahtari(r.Value(16));
        for (int g = 0; g < 7; ++g) {
            const QVariant v = r.Value(17 + g);
            k.Gunler[g] = v.isNull() ? qint8(-1) : qint8(v.toInt() == 1 ? 1 : 0);
        }
        k.GIVEITEMAMOUNT = Sayi(r.Value(24));
        k.SELLPRICE = Sayi(r.Value(25));
        k.GIVEITEMREF = r.Value(26).toInt();
        k.FREEGROUPTYPE = r.Value(27).toInt();
        k.FreeGroupValueNull = r.Value(28).isNull();
        k.FREEGROUPVALUE = Metin(r.Value(28));
        // The indexes hold places in `Kurallar` rather than pointers, since the vector moves its
        // elements as it grows. The place is taken before the push that fills it.
        const int sira = int(yeni->Kurallar.size());
        // A NULL code equals nothing, not even an empty text.
        if (k.LINETYPE == 2)
            yeni->MalzemeKurallari[k.ITEMREF].append(sira);
        else if (k.LINETYPE == 4 && !reyon.isNull())
            yeni->ReyonKurallari[k.RYNCODE].append(sira);
        else if (k.LINETYPE == 8 && !grupDegeri.isNull())
            yeni->KodKurallari[{k.GROUPTYPE, k.GROUPVALUE}].append(sira);
        else if (k.LINETYPE == 3 && k.GROUPTYPE == 0)
            yeni->MalzemePromosyonlari[k.ITEMREF].append(sira);
        else if (k.LINETYPE == 3 && k.GROUPTYPE == 1 && !reyon.isNull())
            yeni->ReyonMalzemePromosyonlari[k.RYNCODE].append(sira);
        else if (k.LINETYPE == 6)
            yeni->EnUcuzKurallari.append(sira);
        else if (k.LINETYPE == 121)
            yeni->CaprazKurallari.append(sira);
        else if (k.LINETYPE == 103 && !grupDegeri.isNull())
            yeni->GrupUyeleri[k.GROUPVALUE].append(k.ITEMREF);
        // Has to stay after the filing above, because the move empties the texts used there as
        // keys. A rule no branch took, such as a LINETYPE 4 with a NULL RYNCODE, is stored but not
        // indexed.
        yeni->Kurallar.push_back(std::move(k));
    }
    // The loop also ends when the driver fails midway, and a partial rule set must not pass for
    // the whole.
    if (!r.LastError().isEmpty()) {
        hata = r.LastError();
        return nullptr;
    }
    // Needs the full rule list, and must come before item codes are added, since `NumaralariKur`
    // looks their groups up in the index built here.
    KindIndeksleriniKur(*yeni);
    o = std::move(yeni);
    return o.get();
}

TSatirPromosyonOnbellegi::TSatirPromosyonOnbellegi()
{
    // Gives the empty text number 0, so the zero-filled codes of a default `TMalzemeNumaralari`
    // mean empty codes.
    Metinler.insert(QString(), 0);
    MetinListesi.append(QString());
}

int TSatirPromosyonOnbellegi::MetinNumarasi(const QString &metin)
{
    const auto it = Metinler.constFind(metin);
    if (it != Metinler.constEnd())
        return *it;
    // The next number is the list's length, so the hash and the list must grow together;
    // `MetinListesi` then turns a number back into its text.
    const int yeni = int(MetinListesi.size());
    Metinler.insert(metin, yeni);
    MetinListesi.append(metin);
    return yeni;
}

const TSatirPromosyonOnbellegi::TMalzemeNumaralari &
TSatirPromosyonOnbellegi::NumaralariGetir(int itemRef) const
{
    static const TMalzemeNumaralari bos;
    const TMalzemeNumaralari *n = NumaralariBul(itemRef);
    return n ? *n : bos;
}

const TSatirPromosyonOnbellegi::TMalzemeNumaralari *
TSatirPromosyonOnbellegi::NumaralariBul(int itemRef) const
{
    const auto it = Numaralar.find(itemRef);
    return it == Numaralar.end() ? nullptr : &it->second;
}

void TSatirPromosyonOnbellegi::KodlariEkle(int itemRef, const TMalzemeKodlari &kodlar)
{
    // The first codes stored for an item stay for the life of the cache, including the empty ones
    // `KodlariYukle` leaves for an item without a row.
    if (Kodlar.contains(itemRef))
        return;
    Kodlar.insert(itemRef, kodlar);
    NumaralariKur(itemRef);
}

void TSatirPromosyonOnbellegi::NumaralariKur(int itemRef)
{
    // The item must already be in `Kodlar`, as this lookup would otherwise add an empty entry. The
    // order of the list below is what `CaprazKodu` and `kEnUcuzKodlari` index into.
    const TMalzemeKodlari &k = Kodlar[itemRef];
    TMalzemeNumaralari n;
    const QString *const kodlar[] = {&k.Reyon,     &k.Grup,     &k.Uretici,
                                     &k.Tedarikci, &k.OzelKod,  &k.OzelKod2,
                                     &k.OzelKod3,  &k.OzelKod4, &k.OzelKod5};
    for (size_t i = 0; i < n.Kod.size(); ++i)
        n.Kod[i] = MetinNumarasi(*kodlar[i]);
    for (int tip = 1; tip <= 7; ++tip) {
        // Kind 3, for example, compares code 4, `OzelKod`. An empty code has number 0 and so falls
        // in a group whose value is an empty text, though not in a NULL one.
        const auto g =
            EnUcuzGrupSirasi.constFind(GrupAnahtari(tip, n.Kod[size_t(kEnUcuzKodlari[tip - 1])]));
        if (g != EnUcuzGrupSirasi.constEnd())
            n.EnUcuzGruplari.append(*g);
    }
    // Assigning to an existing entry keeps its node, so pointers given out by `NumaralariBul` stay
    // valid and see the new numbers.
    Numaralar.insert_or_assign(itemRef, std::move(n));
}

void TSatirPromosyonOnbellegi::AktifleriGuncelle(qint64 simdi, int gun)
{
    // The flags hold from `m_aktiflikBasi` up to, but not including, `m_aktiflikSonu`. A time
    // before the start, as after a clock set back, also forces a new run.
    if (m_aktiflikVar && gun == m_aktiflikGunu && simdi >= m_aktiflikBasi && simdi < m_aktiflikSonu)
        return;
    m_aktiflikVar = true;
    ++AktiflikNesli;
    m_aktiflikGunu = gun;
    m_aktiflikBasi = simdi;
    m_aktiflikSonu = std::numeric_limits<qint64>::max();
    Aktifler.assign(Kurallar.size(), 0);
    for (size_t i = 0; i < Kurallar.size(); ++i) {
        const TPromosyonKurali &k = Kurallar[i];
        Aktifler[i] = k.Aktif(simdi, gun);
        // A rule's answer changes where its period begins or has ended.
        if (k.BEGDATE < 0 || k.ENDDATE < 0)
            continue;
        // Shortens the window to the nearest change. With a rule from 120 to 150, a run at 100
        // holds until 120, and a run at 120 until 151, because 150 itself still counts. A rule
        // already over changes nothing more.
        if (simdi < k.BEGDATE)
            m_aktiflikSonu = std::min(m_aktiflikSonu, k.BEGDATE);
        else if (simdi <= k.ENDDATE)
            m_aktiflikSonu = std::min(m_aktiflikSonu, k.ENDDATE + 1);
    }
    EnUcuzVar = false;
    EnUcuzHerMalzeme = false;
    EnUcuzYururlukte.assign(EnUcuzGruplari.size(), 0);
    for (size_t g = 0; g < EnUcuzGruplari.size(); ++g) {
        for (const int i : EnUcuzGruplari[g].Kurallar) {
            if (Aktifler[size_t(i)]) {
                EnUcuzYururlukte[g] = 1;
                EnUcuzVar = true;
                EnUcuzHerMalzeme = EnUcuzHerMalzeme || EnUcuzGruplari[g].Tip == 0;
                // One rule in force is enough to mark the group; which one applies is not decided
                // here.
                break;
            }
        }
    }
    AktifCaprazlar.clear();
    CaprazHerMalzeme = false;
    AlinanCaprazlar.assign(size_t(CaprazTarafKodlari.size()), {});
    for (const TCaprazKurali &c : CaprazSirasi) {
        if (!Aktifler[size_t(c.Kural)])
            continue;
        CaprazHerMalzeme = CaprazHerMalzeme || c.Alinan == 0 || c.Verilen == 0;
        // The size before the append below is the place this rule is about to take, so the two
        // steps must keep this order. A rule that buys side -1 is still listed in `AktifCaprazlar`
        // but under no side.
        if (c.Alinan >= 0 && size_t(c.Alinan) < AlinanCaprazlar.size())
            AlinanCaprazlar[size_t(c.Alinan)].append(int(AktifCaprazlar.size()));
        // The pointers hold because `KindIndeksleriniKur` has finished filling `CaprazSirasi`
        // before this runs.
        AktifCaprazlar.append(&c);
    }
}

bool TSatirPromosyonOnbellegi::KodlariYukle(const QList<int> &itemRefs, QString &hata)
{
    QList<int> eksik;
    for (const int ref : itemRefs) {
        if (!Kodlar.contains(ref)) {
            // Marked at once, so that a repeated item is asked for once.
            Kodlar.insert(ref, {});
            eksik.append(ref);
        }
    }
    // Reads in batches of `kParca`: 450 missing items take three statements, of 200, 200 and 50.
    // The parameter names start again at R0 in each.
    for (int bas = 0; bas < eksik.size(); bas += kParca) {
        const QList<int> parca = eksik.mid(bas, kParca);
        QStringList yerler;
        SqlParams p;
        for (int i = 0; i < parca.size(); ++i) {
            const QString ad = QStringLiteral("R%1").arg(i);
            yerler << QLatin1Char(':') + ad;
            p.insert(ad, parca.at(i));
        }
        // The first item row and its first special-code row, as the single
        // look-ups read them; one round trip on the engines' own client.
        Query q(*Baglanti);
        if (!q.OpenSql(QStringLiteral("SELECT I.ITEMREF, I.RYNCODE, I.GRPCODE, I.PRODUCERCODE, "
                                      "I.SUPPLIERCODE, S.CODE, S.CODE2, S.CODE3, S.CODE4, S.CODE5 "
                                      "FROM BV_ITEMS I XXNOLOCKXX "
                                      "LEFT JOIN BV_ITMSPECODES S XXNOLOCKXX ON S.ITEMREF = "
                                      "I.ITEMREF WHERE I.ITEMREF IN (") +
                           yerler.join(QStringLiteral(", ")) +
                           QStringLiteral(") ORDER BY I.ITEMREF, I.LOGICALREF, S.LOGICALREF"),
                       p)) {
            hata = q.LastError();
            // Nothing of a failed read is kept: the next run asks again.
            for (const int ref : eksik) {
                Kodlar.remove(ref);
                // The counter moves only when numbers were really erased, telling holders of
                // pointers into `Numaralar` that these may no longer hold.
                if (Numaralar.erase(ref) > 0)
                    ++NumaraSilmeNesli;
            }
            return false;
        }
        QSet<int> okunan;
        const int satirlar = q.RecordCount();
        for (int row = 0; row < satirlar; ++row) {
            const int ref = q.ValueAt(row, 0).toInt();
            // The join can give several rows for one item; the ORDER BY puts the wanted one first
            // and the rest are passed over. Without a special-code row, those columns are NULL and
            // read as empty.
            if (okunan.contains(ref))
                continue;
            okunan.insert(ref);
            Kodlar.insert(ref, {Metin(q.ValueAt(row, 1)), Metin(q.ValueAt(row, 2)),
                                Metin(q.ValueAt(row, 3)), Metin(q.ValueAt(row, 4)),
                                Metin(q.ValueAt(row, 5)), Metin(q.ValueAt(row, 6)),
                                Metin(q.ValueAt(row, 7)), Metin(q.ValueAt(row, 8)),
                                Metin(q.ValueAt(row, 9))});
        }
        // Runs over the requested items, not the rows read, so an item without a row is numbered
        // too, with empty codes, and is not asked for again.
        for (const int ref : parca)
            NumaralariKur(ref);
    }
    return true;
}

// An unknown item gives a shared empty record. The reference to a known one points into a QHash,
// so it should not be kept across a call that adds or removes items.
const TMalzemeKodlari &TSatirPromosyonOnbellegi::KodlariGetir(int itemRef) const
{
    static const TMalzemeKodlari bos;
    const auto it = Kodlar.constFind(itemRef);
    return it == Kodlar.constEnd() ? bos : *it;
}
