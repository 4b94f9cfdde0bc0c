#include "ItemSearch.h"

#include <QHash>

#include "db/Query.h"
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

bool MalzemeListesiniYukle(Database &db, const TMalzemeListesiSecenekleri &secenekler,
                           MemTable &hedef, QString *hata)
{
    const bool tekMalzeme = secenekler.boolVaryantListesi;
    struct Kolon
    {
        const char *ad;
        FieldType tur;
        int boyut;
    };
    // The table's fields; the three search texts are made here, not read.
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
    SqlParams params;
    const QString sql = MalzemeListesiSorgusu(secenekler, params);
    SqlReader reader(db);
    if (!reader.Open(sql, params)) {
        if (hata)
            *hata = reader.LastError();
        return false;
    }
    QList<FieldDef> alanlar;
    QList<int> kaynak; // reader column per field, -1 for the made ones
    for (const Kolon &k : kKolonlar) {
        const QString ad = QString::fromLatin1(k.ad);
        if (tekMalzeme && ad == QLatin1String("ROWNO"))
            continue;
        alanlar.append(FieldDef{ad, k.tur, k.boyut, QString()});
        int sira = -1;
        for (int i = 0; i < reader.FieldCount(); ++i) {
            if (reader.FieldName(i).compare(ad, Qt::CaseInsensitive) == 0) {
                sira = i;
                break;
            }
        }
        kaynak.append(sira);
    }
    const auto kolonu = [&](const char *ad) {
        for (int i = 0; i < reader.FieldCount(); ++i)
            if (reader.FieldName(i).compare(QLatin1String(ad), Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    };
    const int fTur = kolonu("ISVARIANT");
    const int fItmKod = kolonu("ITM_ITEMCODE");
    const int fItmAd = kolonu("ITM_ITEMNAME");
    const int fItmBarkod = kolonu("ITM_BARCODE");
    const int fKod = kolonu("ITEMCODE");
    const int fAd = kolonu("ITEMNAME");
    const int fBarkod = kolonu("BARCODE");
    hedef.Close();
    hedef.SetFields(alanlar);
    hedef.Open();

    // A value equal to the one above it in the same column shares its storage;
    // the short codes repeat across the whole list and are kept once.
    enum class Tur { Oku, Kod, Ad, Barkod };
    QList<Tur> turler;
    QList<bool> kisaKod;
    for (int i = 0; i < alanlar.size(); ++i) {
        const QString &ad = alanlar[i].name;
        turler << (kaynak[i] >= 0                        ? Tur::Oku
                   : ad == QLatin1String("TMP_ITEMCODE") ? Tur::Kod
                   : ad == QLatin1String("TMP_ITEMNAME") ? Tur::Ad
                                                         : Tur::Barkod);
        kisaKod << (ad.startsWith(QLatin1String("ITMSPECODE")) || ad == QLatin1String("KDVDEPNR") ||
                    ad == QLatin1String("MAINUNITCODE") || ad == QLatin1String("UNITCODE") ||
                    ad == QLatin1String("SELLCURRCODE") || ad == QLatin1String("MARKCODE"));
    }
    QVariantList onceki(alanlar.size());
    QHash<QString, QVariant> kisaMetinler;
    const auto paylas = [&](int alan, QVariant &deger) {
        if (deger.typeId() != QMetaType::QString)
            return;
        // NULL and the empty text are equal as QStrings but not as values.
        const QVariant &ust = onceki[alan];
        if (ust.typeId() == QMetaType::QString && ust.isNull() == deger.isNull() &&
            *static_cast<const QString *>(ust.constData()) ==
                *static_cast<const QString *>(deger.constData())) {
            deger = ust;
            return;
        }
        if (kisaKod[alan] && !deger.isNull()) {
            const QString metin = deger.toString();
            auto it = kisaMetinler.constFind(metin);
            if (it != kisaMetinler.constEnd())
                deger = it.value();
            else
                kisaMetinler.insert(metin, deger);
        }
    };
    // A variant row's search text joins the item's part and its own; the five
    // rows of one variant (one per barcode of the item) repeat the same parts,
    // so the joined text of the row above is used again while they do.
    struct Birlesim
    {
        QVariant ust, alt, sonuc;
        bool var = false;
    };
    Birlesim birlesimler[3];
    const auto esit = [](const QVariant &a, const QVariant &b) {
        if (a.isNull() || b.isNull())
            return a.isNull() && b.isNull();
        return a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString &&
               *static_cast<const QString *>(a.constData()) ==
                   *static_cast<const QString *>(b.constData());
    };
    const auto birlesik = [&](int hangi, const QVariant &a, const QVariant &b) -> const QVariant & {
        Birlesim &c = birlesimler[hangi];
        if (c.var && esit(c.ust, a) && esit(c.alt, b))
            return c.sonuc;
        c.ust = a;
        c.alt = b;
        c.var = true;
        // A NULL part makes the whole text NULL, as string concatenation does.
        c.sonuc = a.isNull() || b.isNull()
                      ? QVariant(QMetaType(QMetaType::QString))
                      : QVariant(a.toString() + QStringLiteral(" - ") + b.toString());
        return c.sonuc;
    };
    // The rows go over in parts through one set of row lists that is written
    // over part after part: no list is made and dropped per row, which would
    // leave the heap in holes between the rows that stay.
    constexpr int kParti = 4096;
    QList<QVariantList> satirlar(kParti, QVariantList(alanlar.size()));
    int dolu = 0;
    const auto aktar = [&](bool son) {
        if (dolu == kParti)
            hedef.AppendRows(std::as_const(satirlar));
        else if (dolu > 0 || son)
            hedef.AppendRows(satirlar.mid(0, dolu));
        dolu = 0;
    };
    QVariantList okunan(reader.FieldCount());
    while (reader.Next()) {
        for (int i = 0; i < okunan.size(); ++i)
            okunan[i] = reader.Value(i);
        const bool varyant = okunan[fTur].toInt() == 1;
        QVariantList &satir = satirlar[dolu];
        for (int i = 0; i < alanlar.size(); ++i) {
            QVariant deger;
            switch (turler[i]) {
            case Tur::Oku:
                deger = okunan[kaynak[i]];
                break;
            case Tur::Kod:
                deger = varyant ? birlesik(0, okunan[fItmKod], okunan[fKod]) : okunan[fKod];
                break;
            case Tur::Ad:
                deger = varyant ? birlesik(1, okunan[fItmAd], okunan[fAd]) : okunan[fAd];
                break;
            case Tur::Barkod:
                deger =
                    varyant ? birlesik(2, okunan[fItmBarkod], okunan[fBarkod]) : okunan[fBarkod];
                break;
            }
            paylas(i, deger);
            onceki[i] = deger;
            satir[i] = std::move(deger);
        }
        if (++dolu == kParti)
            aktar(false);
    }
    aktar(true);
    satirlar.clear();
    if (!reader.LastError().isEmpty()) {
        if (hata)
            *hata = reader.LastError();
        return false;
    }
    hedef.First();
    return true;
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
