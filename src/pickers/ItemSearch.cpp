#include "ItemSearch.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

#include <QHash>

#include "ItemListColumns.h"
#include "db/ChangeReader.h"
#include "memdata/MemTable.h"

namespace {

// NULL sorts first, as on SQL Server, on every engine.
QString BosOnce(const QString &kolon)
{
    return QStringLiteral("CASE WHEN %1 IS NULL THEN 0 ELSE 1 END, %1").arg(kolon);
}

// The item's own price columns of a barcode row: the item's value when the
// barcode has no price of its own and is in the item's main unit.
QString MalzemeFiyati(const char *itemColumn, const char *barcodeColumn)
{
    return QStringLiteral("CASE WHEN (COALESCE(BRK.SELLPRICE, 0) = 0) AND "
                          "(ITM.MAINUNITCODE = BRK.UNITCODE) THEN ITM.%1 ELSE BRK.%2 END")
        .arg(QLatin1String(itemColumn), QLatin1String(barcodeColumn));
}

// A variant row's price columns: the variant's (or item's) value without a
// barcode, the barcode's own when it has a price, the main unit's otherwise.
QString VaryantFiyati(const QString &bosken, const char *barcodeColumn, const QString &anaBirim,
                      const QString &degilse)
{
    return QStringLiteral("CASE WHEN BRK.LOGICALREF IS NULL THEN %1 "
                          "WHEN BRK.SELLPRICE > 0 THEN BRK.%2 "
                          "WHEN BRK.SELLPRICE = 0 THEN (CASE WHEN BRK.UNITCODE = ITM.MAINUNITCODE "
                          "THEN %3%4 END) %5 END")
        .arg(bosken, QLatin1String(barcodeColumn), anaBirim,
             degilse.isEmpty() ? QString() : QStringLiteral(" ELSE ") + degilse,
             degilse.isEmpty() ? QString() : QStringLiteral("ELSE ") + degilse);
}

const QString kOzelkodlar = QStringLiteral(
    "COALESCE(SPC.CODE, '') AS ITMSPECODE, COALESCE(SPC.CODE2, '') AS ITMSPECODE2, "
    "COALESCE(SPC.CODE3, '') AS ITMSPECODE3, COALESCE(SPC.CODE4, '') AS ITMSPECODE4, "
    "COALESCE(SPC.CODE5, '') AS ITMSPECODE5");

QString MalzemeYarisi()
{
    return QStringLiteral(
               "SELECT ITM.ITEMREF AS ITEMREF, 0 AS VARIANTREF, ITM.VARIANTSTATUS AS "
               "VARIANTSTATUS, "
               "0 AS ISVARIANT, ITM.ITEMCODE AS ITEMCODE, ITM.ITEMNAME AS ITEMNAME, "
               "ITM.ITEMNAME2 AS ITEMNAME2, COALESCE(BRK.BARCODE, '') AS BARCODE, "
               "ITM.ITEMCODE AS ITM_ITEMCODE, ITM.ITEMNAME AS ITM_ITEMNAME, '' AS ITM_BARCODE, "
               "%1 AS SELLPRICE1, DEP.VAT AS VAT, ITM.KDVDEPNR AS KDVDEPNR, "
               "CASE WHEN COALESCE(BRK.UNITCODE, '') <> '' THEN BRK.UNITCODE "
               "ELSE ITM.MAINUNITCODE END AS MAINUNITCODE, %2, "
               "%3 AS CURRSELLPRICE, %4 AS SELLCURRRATE, %5 AS SELLCURRCODE, "
               "ITM.MARKCODE AS MARKCODE, BRK.UNITCODE AS UNITCODE, BRK.LOGICALREF AS BARCODEREF, "
               "0 AS ITM_BARCODEREF "
               "FROM BV_ITEMS ITM XXNOLOCKXX "
               "LEFT JOIN BV_DEPARTMENT DEP XXNOLOCKXX ON DEP.CODE = ITM.KDVDEPNR "
               "LEFT JOIN BV_BARCODE BRK ON BRK.ITEMREF = ITM.ITEMREF AND BRK.VARIANTREF = 0 "
               "LEFT JOIN BV_ITMSPECODES SPC XXNOLOCKXX ON SPC.ITEMREF = ITM.ITEMREF "
               "AND SPC.VARIANTREF = 0")
        .arg(MalzemeFiyati("SELLPRICE1", "SELLPRICE"), kOzelkodlar,
             MalzemeFiyati("CURRSELLPRICE", "CURRSELLPRICE"),
             MalzemeFiyati("SELLCURRRATE", "SELLCURRRATE"),
             MalzemeFiyati("SELLCURRCODE", "SELLCURRCODE"));
}

const QString kVaryantBaglantilari = QStringLiteral(
    "FROM BV_ITEMS ITM XXNOLOCKXX "
    "INNER JOIN BV_VARIANT VR XXNOLOCKXX ON VR.ITEMREF = ITM.ITEMREF "
    "LEFT JOIN BV_DEPARTMENT DEP XXNOLOCKXX ON DEP.CODE = ITM.KDVDEPNR "
    "LEFT JOIN BV_BARCODE BRK ON BRK.ITEMREF = ITM.ITEMREF AND VR.VARIANTREF = BRK.VARIANTREF "
    "LEFT JOIN BV_BARCODE BRK_TMP ON BRK_TMP.ITEMREF = ITM.ITEMREF AND BRK_TMP.VARIANTREF = 0 "
    "LEFT JOIN BV_ITMSPECODES SPC XXNOLOCKXX ON SPC.ITEMREF = ITM.ITEMREF "
    "AND SPC.VARIANTREF = BRK.VARIANTREF");

// The columns both variant lists share, in the item half's order (a union
// pairs its columns by position), around their four price columns.
QString VaryantKolonlari(const QString &sellPrice1, const QString &currSellPrice,
                         const QString &sellCurrRate, const QString &sellCurrCode)
{
    return QStringLiteral(
               "SELECT ITM.ITEMREF AS ITEMREF, VR.VARIANTREF AS VARIANTREF, 0 AS VARIANTSTATUS, "
               "1 AS ISVARIANT, VR.VARIANTCODE AS ITEMCODE, VR.VARIANTNAME AS ITEMNAME, "
               "VR.VARIANTNAME AS ITEMNAME2, COALESCE(BRK.BARCODE, '') AS BARCODE, "
               "ITM.ITEMCODE AS ITM_ITEMCODE, ITM.ITEMNAME AS ITM_ITEMNAME, "
               "COALESCE(BRK_TMP.BARCODE, '') AS ITM_BARCODE, "
               "%1 AS SELLPRICE1, DEP.VAT AS VAT, ITM.KDVDEPNR AS KDVDEPNR, "
               "CASE WHEN COALESCE(BRK.UNITCODE, '') <> '' THEN BRK.UNITCODE "
               "ELSE VR.MAINUNITCODE END AS MAINUNITCODE, %2, "
               "%3 AS CURRSELLPRICE, %4 AS SELLCURRRATE, %5 AS SELLCURRCODE, "
               "ITM.MARKCODE AS MARKCODE, BRK.UNITCODE AS UNITCODE, BRK.LOGICALREF AS BARCODEREF, "
               "BRK_TMP.LOGICALREF AS ITM_BARCODEREF ")
        .arg(sellPrice1, kOzelkodlar, currSellPrice, sellCurrRate, sellCurrCode);
}

QString VaryantYarisi()
{
    return VaryantKolonlari(VaryantFiyati(QStringLiteral("VR.SELLPRICE1"), "SELLPRICE",
                                          QStringLiteral("VR.SELLPRICE1"), QStringLiteral("0")),
                            VaryantFiyati(QStringLiteral("VR.SELLPRICE1"), "CURRSELLPRICE",
                                          QStringLiteral("VR.SELLPRICE1"), QStringLiteral("0")),
                            VaryantFiyati(QStringLiteral("ITM.SELLCURRRATE"), "SELLCURRRATE",
                                          QStringLiteral("ITM.SELLCURRRATE"), QStringLiteral("0")),
                            VaryantFiyati(QStringLiteral("ITM.SELLCURRCODE"), "SELLCURRCODE",
                                          QStringLiteral("ITM.SELLCURRCODE"), QString())) +
           kVaryantBaglantilari;
}

QString TekMalzemeninVaryantlari()
{
    return VaryantKolonlari(
               QStringLiteral(
                   "CASE WHEN BRK.SELLPRICE > 0 THEN BRK.SELLPRICE ELSE VR.SELLPRICE1 END"),
               QStringLiteral("CASE WHEN BRK.CURRSELLPRICE > 0 THEN BRK.CURRSELLPRICE "
                              "ELSE VR.SELLPRICE1 END"),
               QStringLiteral("CASE WHEN BRK.CURRSELLPRICE > 0 THEN BRK.SELLCURRRATE "
                              "ELSE ITM.SELLCURRRATE END"),
               QStringLiteral("CASE WHEN BRK.CURRSELLPRICE > 0 THEN BRK.SELLCURRCODE "
                              "ELSE ITM.SELLCURRCODE END")) +
           kVaryantBaglantilari;
}

} // namespace

QString MalzemeListesiSorgusu(const TMalzemeListesiSecenekleri &secenekler, SqlParams &params)
{
    if (secenekler.boolVaryantListesi) {
        params.insert(QStringLiteral("ITEMREF"), secenekler.iMalzemeReferansi);
        return TekMalzemeninVaryantlari() +
               QStringLiteral(
                   " WHERE ITM.ITEMREF = :ITEMREF ORDER BY VR.ITEMREF, VR.VARIANTREF, ") +
               BosOnce(QStringLiteral("BRK.LOGICALREF")) + QStringLiteral(", ") +
               BosOnce(QStringLiteral("BRK_TMP.LOGICALREF"));
    }
    const bool birimBasina = secenekler.boolBirimBasinaBirBarkod;
    QString sql;
    if (birimBasina)
        sql += QStringLiteral("SELECT * FROM (");
    sql += QStringLiteral("SELECT X.*, DENSE_RANK() OVER (PARTITION BY X.ITEMREF ORDER BY ") +
           BosOnce(QStringLiteral("X.BARCODEREF")) + QStringLiteral(") AS ROWNO");
    if (birimBasina)
        sql += QStringLiteral(", DENSE_RANK() OVER (PARTITION BY X.ITEMREF, X.UNITCODE ORDER BY ") +
               BosOnce(QStringLiteral("X.MAINUNITCODE")) + QStringLiteral(", ") +
               BosOnce(QStringLiteral("X.BARCODEREF")) + QStringLiteral(") AS ROWNO2");
    sql += QStringLiteral(" FROM (") + MalzemeYarisi() + QStringLiteral(" UNION ALL ") +
           VaryantYarisi() + QStringLiteral(") X");
    if (secenekler.boolSadeceFiyatli)
        sql += QStringLiteral(" WHERE X.CURRSELLPRICE > 0");
    if (birimBasina)
        sql += QStringLiteral(") Y WHERE Y.ROWNO2 = 1");
    sql += QStringLiteral(" ORDER BY ITEMREF, VARIANTREF, ") +
           BosOnce(QStringLiteral("BARCODEREF")) + QStringLiteral(", ") +
           BosOnce(QStringLiteral("ITM_BARCODEREF"));
    return sql;
}

namespace {

// The list's rows as the two halves give them, without rank and order.
QString MalzemeSatirlari(bool sadeceFiyatli)
{
    QString birlesim = MalzemeYarisi() + QStringLiteral(" UNION ALL ") + VaryantYarisi();
    if (!sadeceFiyatli)
        return birlesim;
    return QStringLiteral("SELECT * FROM (") + birlesim +
           QStringLiteral(") X WHERE X.CURRSELLPRICE > 0");
}

// The list's fields; the three search texts are made here, not read.
QList<FieldDef> ListeAlanlari(bool tekMalzeme)
{
    struct Kolon
    {
        const char *ad;
        FieldType tur;
        int boyut;
    };
    static const Kolon kKolonlar[] = {
        {"ITEMREF", FieldType::Integer, 0},
        {"VARIANTREF", FieldType::Integer, 0},
        {"VARIANTSTATUS", FieldType::Integer, 0},
        {"ISVARIANT", FieldType::Integer, 0},
        {"ITEMCODE", FieldType::String, 50},
        {"TMP_ITEMCODE", FieldType::String, 103},
        {"ITEMNAME", FieldType::String, 200},
        {"TMP_ITEMNAME", FieldType::String, 403},
        {"ITEMNAME2", FieldType::String, 200},
        {"BARCODE", FieldType::String, 50},
        {"TMP_BARCODE", FieldType::String, 103},
        {"SELLPRICE1", FieldType::Float, 0},
        {"VAT", FieldType::Float, 0},
        {"KDVDEPNR", FieldType::String, 50},
        {"MAINUNITCODE", FieldType::String, 50},
        {"ITMSPECODE", FieldType::String, 50},
        {"ITMSPECODE2", FieldType::String, 50},
        {"ITMSPECODE3", FieldType::String, 50},
        {"ITMSPECODE4", FieldType::String, 50},
        {"ITMSPECODE5", FieldType::String, 50},
        {"CURRSELLPRICE", FieldType::Float, 0},
        {"SELLCURRRATE", FieldType::Float, 0},
        {"SELLCURRCODE", FieldType::String, 50},
        {"MARKCODE", FieldType::String, 50},
        {"UNITCODE", FieldType::String, 50},
        {"BARCODEREF", FieldType::Integer, 0},
        {"ROWNO", FieldType::Integer, 0},
    };
    QList<FieldDef> alanlar;
    for (const Kolon &k : kKolonlar)
        if (!tekMalzeme || qstrcmp(k.ad, "ROWNO") != 0)
            alanlar.append(FieldDef{QString::fromLatin1(k.ad), k.tur, k.boyut, QString()});
    return alanlar;
}

int AlanNo(const QList<FieldDef> &alanlar, const QString &ad)
{
    for (int i = 0; i < alanlar.size(); ++i)
        if (alanlar[i].name == ad)
            return i;
    return -1;
}

// Reads the statement's rows into `liste`, whose fields are `alanlar`, by name:
// each value as Coerce makes it of its field's kind, the search texts
// (TMP_…) joined of the item's part and the row's own for a variant row. A
// field the statement has no column for stays NULL.
bool SatirlariOku(ChangeReader &okuyucu, const QList<FieldDef> &alanlar, TListeKolonlari &liste)
{
    const auto kolonu = [&](const QString &ad) {
        for (int i = 0; i < okuyucu.ColumnCount(); ++i)
            if (okuyucu.ColumnName(i) == ad)
                return i;
        return -1;
    };
    struct Alan
    {
        bool arama = false; // a search text
        int kaynak = -1;    // the column read, or the row's own part of a search text
        int ust = -1;       // the item's part of a variant's search text
        int kendisi = -1;   // the field of that own part, whose text an item row shares
        bool kisaKod = false;
    };
    std::vector<Alan> yerler;
    for (const FieldDef &f : alanlar) {
        Alan a;
        a.arama = f.name.startsWith(QLatin1String("TMP_"));
        if (a.arama) {
            const QString kendi = f.name.mid(4);
            a.kaynak = kolonu(kendi);
            a.ust = kolonu(QStringLiteral("ITM_") + kendi);
            a.kendisi = AlanNo(alanlar, kendi);
        } else {
            a.kaynak = kolonu(f.name);
        }
        // The short codes repeat across the whole list and are kept once.
        a.kisaKod =
            f.name.startsWith(QLatin1String("ITMSPECODE")) || f.name == QLatin1String("KDVDEPNR") ||
            f.name == QLatin1String("MAINUNITCODE") || f.name == QLatin1String("UNITCODE") ||
            f.name == QLatin1String("SELLCURRCODE") || f.name == QLatin1String("MARKCODE");
        yerler.push_back(a);
    }
    const int fTur = kolonu(QStringLiteral("ISVARIANT"));

    QHash<QString, quint32> kisaMetinler;
    const auto degisti = [&](int kolon) { return kolon >= 0 && okuyucu.Changed(kolon); };
    const auto deger = [&](int kolon) { return kolon >= 0 ? okuyucu.Value(kolon) : QVariant(); };
    // A NULL part makes the whole text NULL, as string concatenation does.
    const auto birlesik = [&](int ust, int alt) {
        const QVariant a = deger(ust);
        const QVariant b = deger(alt);
        if (a.isNull() || b.isNull())
            return QVariant(QMetaType(QMetaType::QString));
        return QVariant(a.toString() + QStringLiteral(" - ") + b.toString());
    };
    // A value not of the row before; a short code by the text already kept.
    const auto yaz = [&](int satir, int alan, const QVariant &yeni) {
        if (!yerler[std::size_t(alan)].kisaKod || yeni.typeId() != QMetaType::QString) {
            liste.Yaz(satir, alan, yeni);
            return;
        }
        const QString &metin = *static_cast<const QString *>(yeni.constData());
        auto it = kisaMetinler.constFind(metin);
        if (it == kisaMetinler.constEnd())
            it = kisaMetinler.insert(metin, liste.MetinEkle(metin));
        liste.YazMetin(satir, alan, it.value());
    };

    // Each row starts as a copy of the one before; only the fields whose
    // columns changed are written again.
    bool varyant = false;
    for (bool ilk = true; okuyucu.Next(); ilk = false) {
        const bool turDegisti = ilk || degisti(fTur);
        if (turDegisti)
            varyant = deger(fTur).toInt() == 1;
        const int satir = liste.SatirEkle();
        for (int i = 0; i < int(yerler.size()); ++i) {
            const Alan &a = yerler[std::size_t(i)];
            if (!a.arama) {
                if (ilk || degisti(a.kaynak))
                    yaz(satir, i, MemTable::Coerce(alanlar[i], deger(a.kaynak)));
                continue;
            }
            if (!turDegisti && !degisti(a.kaynak) && !(varyant && degisti(a.ust)))
                continue;
            if (varyant) {
                yaz(satir, i, MemTable::Coerce(alanlar[i], birlesik(a.ust, a.kaynak)));
                continue;
            }
            const QVariant kendi = MemTable::Coerce(alanlar[i], deger(a.kaynak));
            const quint32 ortak = a.kendisi >= 0 ? liste.Metni(satir, a.kendisi) : 0;
            if (ortak && kendi.typeId() == QMetaType::QString &&
                liste.Metin(ortak) == *static_cast<const QString *>(kendi.constData()))
                liste.YazMetin(satir, i, ortak);
            else
                yaz(satir, i, kendi);
        }
    }
    return okuyucu.LastError().isEmpty();
}

// The fields the list's own order reads.
struct SiraAlanlari
{
    int malzeme, varyant, barkod, anaBarkod, sira, birim, anaBirim;
};

// The statement's ORDER BY: ITEMREF and VARIANTREF (NULL where the engine puts
// it), then the barcode and the item's barcode with NULL first (BosOnce); the
// row's place in the read order last, so that equal rows keep it.
struct SiraAnahtari
{
    std::array<qint64, 4> degerler;
    int satir;
    auto operator<=>(const SiraAnahtari &) const = default;
};

// One value of the order: `bosken` (-1 first, 1 last) for NULL; the numbers
// are the list's own, of 32 bits.
qint64 SiraDegeri(bool bos, int sayi, int bosken)
{
    return bos ? qint64(bosken) << 33 : qint64(sayi);
}

// Puts the rows in the statement's order into `sira` and numbers them as its
// ROWNO does: the dense rank of the barcode (NULL first) among the item's rows.
std::vector<SiraAnahtari> SiralaVeNumarala(TListeKolonlari &liste, const SiraAlanlari &f,
                                           int bosSonda, std::vector<int> &sira)
{
    const auto degeri = [&](int satir, int alan, int bosken) {
        return SiraDegeri(liste.Bos(satir, alan), liste.Sayi(satir, alan), bosken);
    };
    std::vector<SiraAnahtari> anahtarlar;
    anahtarlar.reserve(std::size_t(liste.SatirSayisi()));
    for (int satir = 0; satir < liste.SatirSayisi(); ++satir)
        anahtarlar.push_back(
            {{degeri(satir, f.malzeme, bosSonda), degeri(satir, f.varyant, bosSonda),
              degeri(satir, f.barkod, -1), degeri(satir, f.anaBarkod, -1)},
             satir});
    std::sort(anahtarlar.begin(), anahtarlar.end());
    sira.resize(anahtarlar.size());
    std::vector<qint64> barkodlar;
    for (std::size_t bas = 0; bas < anahtarlar.size();) {
        std::size_t son = bas;
        barkodlar.clear();
        for (;
             son < anahtarlar.size() && anahtarlar[son].degerler[0] == anahtarlar[bas].degerler[0];
             ++son)
            barkodlar.push_back(anahtarlar[son].degerler[2]);
        std::sort(barkodlar.begin(), barkodlar.end());
        barkodlar.erase(std::unique(barkodlar.begin(), barkodlar.end()), barkodlar.end());
        for (; bas < son; ++bas) {
            const auto yer =
                std::lower_bound(barkodlar.begin(), barkodlar.end(), anahtarlar[bas].degerler[2]);
            liste.YazSayi(anahtarlar[bas].satir, f.sira, int(yer - barkodlar.begin()) + 1);
            sira[bas] = anahtarlar[bas].satir;
        }
    }
    return anahtarlar;
}

// SQLite's order of texts, byte by byte in UTF-8: the order of code points.
bool SqliteSirasindaOnce(QStringView a, QStringView b)
{
    return a.toUtf8() < b.toUtf8();
}

// Keeps of the ordered rows one per unit, as the statement's ROWNO2 = 1 does:
// of an item's rows with one unit code, those of the least main unit (NULL
// first) and, of these, of the least barcode (NULL first). A unit code is kept
// once, so equal codes are equal numbers. False when two main units must be
// ordered as texts and the engine's order of texts is not known here.
bool BirimBasinaBirer(const TListeKolonlari &liste, const std::vector<SiraAnahtari> &anahtarlar,
                      const SiraAlanlari &f, bool metinSirasiBilinir, std::vector<int> &sira)
{
    std::vector<char> kalir, bakildi;
    std::vector<std::size_t> uyeler;
    const auto birimi = [&](std::size_t i) { return liste.Metni(anahtarlar[i].satir, f.birim); };
    const auto anaBirimi = [&](std::size_t i) {
        return liste.Metni(anahtarlar[i].satir, f.anaBirim);
    };
    std::size_t kalan = 0;
    for (std::size_t bas = 0; bas < anahtarlar.size();) {
        std::size_t son = bas;
        while (son < anahtarlar.size() &&
               anahtarlar[son].degerler[0] == anahtarlar[bas].degerler[0])
            ++son;
        kalir.assign(son - bas, 0);
        bakildi.assign(son - bas, 0);
        for (std::size_t i = bas; i < son; ++i) {
            if (bakildi[i - bas])
                continue;
            uyeler.clear();
            for (std::size_t j = i; j < son; ++j) {
                if (!bakildi[j - bas] && birimi(j) == birimi(i)) {
                    bakildi[j - bas] = 1;
                    uyeler.push_back(j);
                }
            }
            quint32 enAz = anaBirimi(uyeler.front());
            for (std::size_t j : uyeler) {
                const quint32 m = anaBirimi(j);
                if (m == enAz || enAz == 0)
                    continue;
                if (m == 0)
                    enAz = 0;
                else if (!metinSirasiBilinir)
                    return false;
                else if (SqliteSirasindaOnce(liste.Metin(m), liste.Metin(enAz)))
                    enAz = m;
            }
            qint64 enAzBarkod = std::numeric_limits<qint64>::max();
            for (std::size_t j : uyeler)
                if (anaBirimi(j) == enAz)
                    enAzBarkod = std::min(enAzBarkod, anahtarlar[j].degerler[2]);
            for (std::size_t j : uyeler)
                if (anaBirimi(j) == enAz && anahtarlar[j].degerler[2] == enAzBarkod)
                    kalir[j - bas] = 1;
        }
        for (std::size_t i = bas; i < son; ++i)
            if (kalir[i - bas])
                sira[kalan++] = anahtarlar[i].satir;
        bas = son;
    }
    sira.resize(kalan);
    return true;
}

// `sunucuSiralar`: the engine ranks and orders, as the statement says.
bool Yukle(Database &db, const TMalzemeListesiSecenekleri &secenekler, MemTable &hedef,
           QString *hata, bool sunucuSiralar)
{
    const bool birimBasina = secenekler.boolBirimBasinaBirBarkod;
    // The lists of the whole store rank and order their rows here, on the
    // references and the unit codes: the statement's windows and sort over
    // every whole row cost the engine more than all the rest of the load. One
    // item's variants are few and keep the statement's own, and so does one
    // row per unit on SQL Server, where unit codes of other letters may be equal.
    const bool kendiSirasi = !secenekler.boolVaryantListesi && !sunucuSiralar &&
                             !(birimBasina && db.GetBackend() == Backend::SqlServer);
    const QList<FieldDef> tanimlar = ListeAlanlari(secenekler.boolVaryantListesi);
    // The item's barcode orders the rows but is no field of the list: kept hidden.
    QList<FieldDef> gizliler;
    if (kendiSirasi)
        gizliler.append(FieldDef{QStringLiteral("ITM_BARCODEREF"), FieldType::Integer, 0, {}});
    SqlParams params;
    const QString sql = kendiSirasi ? MalzemeSatirlari(secenekler.boolSadeceFiyatli)
                                    : MalzemeListesiSorgusu(secenekler, params);
    ChangeReader okuyucu(db);
    auto liste = std::make_unique<TListeKolonlari>(tanimlar, gizliler);
    if (!okuyucu.Open(sql, params) || !SatirlariOku(okuyucu, tanimlar + gizliler, *liste)) {
        if (hata)
            *hata = okuyucu.LastError();
        return false;
    }
    std::vector<int> sira(std::size_t(liste->SatirSayisi()));
    for (int i = 0; i < int(sira.size()); ++i)
        sira[std::size_t(i)] = i;
    if (kendiSirasi) {
        const SiraAlanlari f{AlanNo(tanimlar, QStringLiteral("ITEMREF")),
                             AlanNo(tanimlar, QStringLiteral("VARIANTREF")),
                             AlanNo(tanimlar, QStringLiteral("BARCODEREF")),
                             int(tanimlar.size()), // the hidden ITM_BARCODEREF
                             AlanNo(tanimlar, QStringLiteral("ROWNO")),
                             AlanNo(tanimlar, QStringLiteral("UNITCODE")),
                             AlanNo(tanimlar, QStringLiteral("MAINUNITCODE"))};
        // PostgreSQL puts NULL after every number, the other engines before.
        const int bosSonda = db.GetBackend() == Backend::PostgreSQL ? 1 : -1;
        const std::vector<SiraAnahtari> anahtarlar = SiralaVeNumarala(*liste, f, bosSonda, sira);
        if (birimBasina) {
            if (!BirimBasinaBirer(*liste, anahtarlar, f, db.GetBackend() == Backend::SQLite, sira))
                return Yukle(db, secenekler, hedef, hata, true);
            // Fewer rows stay: the list keeps them alone.
            liste = liste->Secilenler(sira);
        } else {
            // In the table's order, a pass over the table reads the rows one after another.
            liste->Sirala(sira);
        }
        for (int i = 0; i < int(sira.size()); ++i)
            sira[std::size_t(i)] = i;
    }
    hedef.Close();
    hedef.SetFields(tanimlar);
    hedef.Open();
    hedef.AdoptRows(CellRow::OverSource(std::move(liste), sira));
    hedef.First();
    return true;
}

} // namespace

bool MalzemeListesiniYukle(Database &db, const TMalzemeListesiSecenekleri &secenekler,
                           MemTable &hedef, QString *hata)
{
    return Yukle(db, secenekler, hedef, hata, false);
}

// ---------------------------------------------------------------------------

void TMalzemeFiltresi::Ekle(const QString &kolon, const QString &metin)
{
    if (!metin.isEmpty())
        m_kosullar.append({kolon, metin});
}

QString TMalzemeFiltresi::Metin() const
{
    QString metin = QStringLiteral("1=1 ");
    for (const auto &k : m_kosullar) {
        QString deger = k.second;
        deger.replace(QLatin1Char('\''), QLatin1String("''"));
        metin += QStringLiteral(" AND ") + k.first + QStringLiteral(" LIKE '%") + deger +
                 QStringLiteral("%' ");
    }
    return metin;
}

void TMalzemeFiltresi::Bagla(const MemTable &tablo)
{
    m_alanlar.clear();
    for (const auto &k : m_kosullar)
        m_alanlar.append(tablo.FieldIndex(k.first));
}

bool TMalzemeFiltresi::Uyar(MemTable &tablo) const
{
    for (int i = 0; i < m_kosullar.size(); ++i) {
        const int alan = m_alanlar.value(i, -1);
        if (alan < 0)
            return false;
        const QVariant deger = tablo.FieldByIndex(alan).Value();
        if (deger.isNull() || !Benzer(deger.toString(), m_kosullar[i].second))
            return false;
    }
    return true;
}

bool TMalzemeFiltresi::Benzer(const QString &deger, const QString &desen)
{
    if (!desen.contains(QLatin1Char('%')) && !desen.contains(QLatin1Char('_')))
        return deger.contains(desen, Qt::CaseInsensitive);
    // '%' + desen + '%' with the typed wildcards, by backtracking over the last '%'.
    const QString p = QLatin1Char('%') + desen.toCaseFolded() + QLatin1Char('%');
    const QString s = deger.toCaseFolded();
    qsizetype si = 0, pi = 0, yildiz = -1, donus = 0;
    while (si < s.size()) {
        if (pi < p.size() && (p[pi] == QLatin1Char('_') || p[pi] == s[si])) {
            ++si;
            ++pi;
        } else if (pi < p.size() && p[pi] == QLatin1Char('%')) {
            yildiz = pi++;
            donus = si;
        } else if (yildiz >= 0) {
            pi = yildiz + 1;
            si = ++donus;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == QLatin1Char('%'))
        ++pi;
    return pi == p.size();
}

void MalzemeFiltresiniUygula(MemTable &tablo, const TMalzemeFiltresi &filtre)
{
    if (filtre.Bos()) {
        tablo.OnFilterRecord = nullptr;
        tablo.SetFiltered(false);
        tablo.First();
        return;
    }
    auto bagli = std::make_shared<TMalzemeFiltresi>(filtre);
    bagli->Bagla(tablo);
    tablo.OnFilterRecord = [bagli](MemTable &t) { return bagli->Uyar(t); };
    if (tablo.Filtered())
        tablo.Refilter();
    else
        tablo.SetFiltered(true);
    tablo.First();
}
