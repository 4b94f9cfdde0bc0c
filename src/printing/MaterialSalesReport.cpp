#include "MaterialSalesReport.h"

#include <functional>

#include <QHash>

#include "DateUtils.h"
#include "FormRows.h"
#include "RoutinesNumbers.h"
#include "RoutinesText.h"
#include "SqlHelpers.h"
#include "app/FormatSettings.h"
#include "db/Database.h"
#include "db/Dialect.h"
#include "db/Query.h"
#include "report/ReportBuiltIn.h"
#include "soap/DataSetReader.h"

using report::Pipeline;

namespace {

QString S(const char *text)
{
    return QString::fromUtf8(text);
}

// The report's fields: name, kind, text length, designer alias.
const formrows::Alan kAlanlar[] = {
    {"MALZEMEKODU", 's', 25, "Malzeme Kodu"},
    {"MALZEMEACIKLAMASI", 's', 50, "Malzeme Açıklaması"},
    {"BARKOD", 's', 20, "Barkod"},
    {"MARKAKODU", 's', 50, "Marka Kodu"},
    {"BRUTSATISTUTAR", 'f', 0, "Brüt Satış Tutar"},
    {"SATIRIPTALTUTAR", 'f', 0, "Satır İptal Tutar"},
    {"BRUTSATISMIKTARI", 'f', 0, "Brüt Satış Miktarı"},
    {"SATIRIPTALMIKTARI", 'f', 0, "Satır İptal Miktarı"},
    {"NETSATISMIKTARI", 'f', 0, "Net Satış Miktarı"},
    {"IADETUTARI", 'f', 0, "İade Tutar"},
    {"IADEMIKTARI", 'f', 0, "İade Miktarı"},
    {"INDIRIMTUTAR", 'f', 0, "İndirim Tutar"},
    {"KASIYER_INDIRIMTUTAR", 'f', 0, "Kasiyer İndirim Tutar"},
    {"PROMOSYON_INDIRIMTUTAR", 'f', 0, "Promosyon İndirim Tutar"},
    {"MASRAFTUTAR", 'f', 0, "Masraf Tutar"},
    {"NETSATISTUTAR", 'f', 0, "Net Satış Tutar"},
    {"REPORTDATE", 's', 25, "Rapor Tarihi"},
    {"SHAMSIREPORTDATE", 's', 25, "Shamsi Rapor Tarihi"},
    {"LOCALCURRRATE", 'f', 0, "Yerel Döviz Kuru"},
    {"LOCALCURRCODE", 's', 10, "Yerel Döviz Kodu"},
    {"REPORTCURRRATE", 'f', 0, "Raporlama Döviz Kuru"},
    {"REPORTCURRCODE", 's', 10, "Raporlama Döviz Kodu"},
    {"BAKIYE", 'f', 0, "Bakiye"},
};

// The line set of the period with each line's own discounts and surcharges
// and its document's shares spread onto it, all from the values as stored
// (no line's result feeds another), grouped by item or variant and barcode.
QString RaporSorgusu(const QString &kosul, const std::function<QString(const QString &)> &R,
                     const Dialect &dialect)
{
    // Line discounts of one kind: 0 when the related lines' totals are 0,
    // else quantity x price x their percentages.
    const auto satirIndirimi = [](const char *toplam, const char *oran) {
        return S("CASE WHEN COALESCE(REL.") + QString::fromLatin1(toplam) +
               S(", 0) = 0 THEN 0 ELSE (STL.PRICE * STL.NETAMOUNT) * REL.") +
               QString::fromLatin1(oran) + S(" / 100 END");
    };
    // A document's share of one kind: its lines' total against the net total
    // with them; 0 where no document of the store has such lines.
    const auto belgeOrani = [](const char *genel, const char *toplam) {
        return S("CASE WHEN COALESCE(G.") + QString::fromLatin1(genel) +
               S(", 0) = 0 THEN 0 ELSE COALESCE(DS.") + QString::fromLatin1(toplam) +
               S(" / NULLIF(D.NETTOTAL + DS.") + QString::fromLatin1(toplam) +
               S(", 0) * 100, 0) END");
    };
    // The fetched value plus the document share on the line's remaining amount.
    const auto yay = [](const char *deger, const char *oran) {
        const QString d = QString::fromLatin1(deger), o = QString::fromLatin1(oran);
        return S("L.") + d + S(" + CASE WHEN L.") + o +
               S(" > 0 AND L.NETAMOUNT > 0 AND L.UNITPRICE > 0 AND L.ACTIVITYTYPE IN (0, 2) "
                 "THEN (L.NETAMOUNT * L.UNITPRICE - L.") +
               d + S(") * L.") + o + S(" / 100 ELSE 0 END");
    };
    const auto toplam = [](const QString &kosul, const QString &deger) {
        return S("SUM(CASE WHEN ") + kosul + S(" THEN ") + deger + S(" ELSE 0 END)");
    };
    const QString tutar = dialect.Round(S("SCORE * UNITPRICE"), 2);
    const QString satis = S("DOCTYPE IN (0, 1, 4)");
    const QString pozitif = S("COALESCE(NETAMOUNT, 0) > 0");
    const auto yuvarla = [&dialect](const char *f) {
        return dialect.Round(S("COALESCE(") + QString::fromLatin1(f) + S(", 0)"), 2);
    };
    const auto ilkSatir = [](const char *table, const char *key, const char *ref) {
        return S("(SELECT MIN(X.LOGICALREF) FROM ") + QString::fromLatin1(table) +
               S(" X XXNOLOCKXX WHERE X.") + QString::fromLatin1(key) + S(" = LK.") +
               QString::fromLatin1(ref) + S(")");
    };
    return S("WITH D AS (SELECT STF.LOGICALREF, STF.TYPE_, STF.NETTOTAL FROM BV_STFICHE STF "
             "XXNOLOCKXX WHERE STF.CANCELLED = 0 AND STF.DATE_ BETWEEN :BASLANGIC AND :BITIS") +
           kosul +
           S("), REL AS (SELECT R.STFICHEREF, R.RELATEDLINEREF, "
             "SUM(CASE WHEN R.LINETYPE IN (2, 16) THEN R.TOTAL ELSE 0 END) AS DT, "
             "SUM(CASE WHEN R.LINETYPE IN (2, 16) THEN R.DISC1 ELSE 0 END) AS DD, "
             "SUM(CASE WHEN R.LINETYPE = 2 AND R.DISC1CODE <> :PROMO THEN R.TOTAL ELSE 0 END) "
             "AS CT, "
             "SUM(CASE WHEN R.LINETYPE = 2 AND R.DISC1CODE <> :PROMO THEN R.DISC1 ELSE 0 END) "
             "AS CD, "
             "SUM(CASE WHEN R.LINETYPE IN (2, 16) AND R.DISC1CODE <> '' AND R.DISC1CODE = "
             ":PROMO THEN R.TOTAL ELSE 0 END) AS PT, "
             "SUM(CASE WHEN R.LINETYPE IN (2, 16) AND R.DISC1CODE <> '' AND R.DISC1CODE = "
             ":PROMO THEN R.DISC1 ELSE 0 END) AS PD, "
             "SUM(CASE WHEN R.LINETYPE = 4 THEN R.TOTAL ELSE 0 END) AS ET, "
             "SUM(CASE WHEN R.LINETYPE = 4 THEN R.DISC1 ELSE 0 END) AS ED "
             "FROM BV_STLINE R XXNOLOCKXX INNER JOIN D ON D.LOGICALREF = R.STFICHEREF "
             "WHERE R.LINETYPE IN (2, 4, 16) GROUP BY R.STFICHEREF, R.RELATEDLINEREF), "
             // Once for the whole table, as the shares ask.
             "G AS (SELECT SUM(CASE WHEN LINETYPE IN (10, 11, 12, 13, 15) THEN TOTAL ELSE 0 END) "
             "AS GA, SUM(CASE WHEN LINETYPE IN (10, 12, 13, 15) THEN TOTAL ELSE 0 END) AS GC, "
             "SUM(CASE WHEN LINETYPE = 11 THEN TOTAL ELSE 0 END) AS GP, "
             "SUM(CASE WHEN LINETYPE = 14 THEN TOTAL ELSE 0 END) AS GE FROM BV_STLINE XXNOLOCKXX "
             "WHERE LINETYPE IN (10, 11, 12, 13, 14, 15)), "
             "DS AS (SELECT X.STFICHEREF, "
             "SUM(CASE WHEN X.LINETYPE IN (10, 11, 12, 13, 15) THEN X.TOTAL END) AS SA, "
             "SUM(CASE WHEN X.LINETYPE IN (10, 12, 13, 15) THEN X.TOTAL END) AS SC, "
             "SUM(CASE WHEN X.LINETYPE = 11 THEN X.TOTAL END) AS SP, "
             "SUM(CASE WHEN X.LINETYPE = 14 THEN X.TOTAL END) AS SE "
             "FROM BV_STLINE X XXNOLOCKXX INNER JOIN D ON D.LOGICALREF = X.STFICHEREF "
             "WHERE X.LINETYPE IN (10, 11, 12, 13, 14, 15) GROUP BY X.STFICHEREF), "
             "DP AS (SELECT DS.STFICHEREF, ") +
           belgeOrani("GA", "SA") + S(" AS PA, ") + belgeOrani("GC", "SC") + S(" AS PC, ") +
           belgeOrani("GP", "SP") + S(" AS PP, ") + belgeOrani("GE", "SE") +
           S(" AS PE FROM DS INNER JOIN D ON D.LOGICALREF = DS.STFICHEREF CROSS JOIN G), "
             "L AS (SELECT STL.LOGICALREF, STL.STFICHEREF, STL.ITEMREF AS ITEMID, STL.BARCODE, "
             "STL.VARIANTREF AS VARIANTID, "
             "CASE WHEN D.TYPE_ IN (0, 4, 5, 8, 9, 10) THEN 0 WHEN D.TYPE_ = 1 THEN 1 "
             "WHEN D.TYPE_ IN (2, 3, 6, 7) THEN 2 ELSE NULL END AS DOCTYPE, "
             "CASE WHEN D.TYPE_ IN (0, 1, 3, 6, 7) AND STL.LINETYPE IN (0, 3) THEN 0 "
             "WHEN STL.LINETYPE = 1 THEN 1 WHEN D.TYPE_ IN (2) AND STL.LINETYPE IN (0, 3) "
             "THEN 2 ELSE NULL END AS ACTIVITYTYPE, "
             "STL.AMOUNT AS SCORE, STL.PRICE AS UNITPRICE, STL.TOTAL AS LINETOTAL, "
             "STL.NETAMOUNT, ") +
           satirIndirimi("DT", "DD") + S(" AS LD, ") + satirIndirimi("CT", "CD") + S(" AS CLD, ") +
           satirIndirimi("PT", "PD") + S(" AS PLD, ") + satirIndirimi("ET", "ED") +
           S(" AS ELD, COALESCE(DP.PA, 0) AS PA, COALESCE(DP.PC, 0) AS PC, COALESCE(DP.PP, 0) "
             "AS PP, COALESCE(DP.PE, 0) AS PE FROM BV_STLINE STL XXNOLOCKXX "
             "INNER JOIN D ON D.LOGICALREF = STL.STFICHEREF "
             "LEFT JOIN REL ON REL.STFICHEREF = STL.STFICHEREF AND REL.RELATEDLINEREF = "
             "STL.LOGICALREF LEFT JOIN DP ON DP.STFICHEREF = STL.STFICHEREF "
             "WHERE STL.LINETYPE IN (0, 1, 3)), "
             "L2 AS (SELECT L.ITEMID, L.BARCODE, L.VARIANTID, L.DOCTYPE, L.ACTIVITYTYPE, L.SCORE, "
             "L.UNITPRICE, L.NETAMOUNT, ") +
           yay("LD", "PA") + S(" AS LINEDISTOTAL, ") + yay("CLD", "PC") +
           S(" AS CASHIER_LINEDISTOTAL, ") + yay("PLD", "PP") + S(" AS PROMOTION_LINEDISTOTAL, ") +
           yay("ELD", "PE") +
           S(" AS LINEEXTOTAL FROM L), "
             "LK AS (SELECT ITEMID, BARCODE, VARIANTID, DOCTYPE, ") +
           toplam(S("ACTIVITYTYPE = 0"), tutar) + S(" AS SATILANURUNTUTAR, ") +
           toplam(S("ACTIVITYTYPE = 1 AND ") + satis, tutar) + S(" AS IPTALTUTAR, ") +
           toplam(S("ACTIVITYTYPE = 0"), S("SCORE")) + S(" AS SATILANURUNADETI, ") +
           toplam(S("ACTIVITYTYPE = 1 AND ") + satis, S("SCORE")) +
           S(" AS IPTALEDILENURUNADETI, ") + toplam(S("DOCTYPE = 2 AND ACTIVITYTYPE = 2"), tutar) +
           S(" - ") + toplam(S("ACTIVITYTYPE = 1 AND DOCTYPE IN (2)"), tutar) + S(" - ") +
           toplam(S("DOCTYPE IN (2)"), S("COALESCE(LINEDISTOTAL, 0)")) + S(" + ") +
           toplam(S("DOCTYPE IN (2)"), S("COALESCE(LINEEXTOTAL, 0)")) + S(" AS IADETOPLAMI, ") +
           toplam(S("DOCTYPE = 2 AND ACTIVITYTYPE = 2"), S("SCORE")) + S(" - ") +
           toplam(S("ACTIVITYTYPE = 1 AND DOCTYPE IN (2)"), S("SCORE")) + S(" AS IADEMIKTARI, ") +
           toplam(satis + S(" AND (") + pozitif + S(" OR ACTIVITYTYPE = 3)"),
                  yuvarla("LINEDISTOTAL")) +
           S(" AS SATIRINDIRIMTUTARI, ") +
           toplam(satis + S(" AND ") + pozitif, yuvarla("CASHIER_LINEDISTOTAL")) +
           S(" AS KASIYER_SATIRINDIRIMTUTARI, ") +
           toplam(satis + S(" AND ") + pozitif, yuvarla("PROMOTION_LINEDISTOTAL")) +
           S(" AS PROMOSYON_SATIRINDIRIMTUTARI, ") + toplam(satis, yuvarla("LINEDISTOTAL")) +
           S(" AS SATIRINDTUTARFORMUL, ") +
           toplam(satis + S(" AND (") + pozitif + S(" OR ACTIVITYTYPE = 3)"),
                  yuvarla("LINEEXTOTAL")) +
           S(" AS SATIRMASRAFTUTARI, ") + toplam(satis, yuvarla("LINEEXTOTAL")) +
           S(" AS SATIRMASTUTARFORMUL FROM L2 GROUP BY ITEMID, BARCODE, VARIANTID, DOCTYPE), "
             "M AS (SELECT LK.*, "
             "CASE WHEN COALESCE(LK.VARIANTID, 0) > 0 THEN V.VARIANTCODE ELSE I.ITEMCODE END "
             "AS MALZEME_KODU, "
             "CASE WHEN COALESCE(LK.VARIANTID, 0) > 0 THEN V.VARIANTNAME ELSE I.ITEMNAME END "
             "AS MALZEME_ACIKLAMA, I.MARKCODE AS MARKA_KODU FROM LK "
             "LEFT JOIN BV_ITEMS I XXNOLOCKXX ON I.LOGICALREF = ") +
           ilkSatir("BV_ITEMS", "ITEMREF", "ITEMID") +
           S(" LEFT JOIN BV_VARIANT V XXNOLOCKXX ON V.LOGICALREF = ") +
           ilkSatir("BV_VARIANT", "VARIANTREF", "VARIANTID") +
           S(") SELECT TRIM(MALZEME_KODU) AS MALZEMEKODU, TRIM(MALZEME_ACIKLAMA) AS "
             "MALZEMEACIKLAMASI, TRIM(BARCODE) AS BARKOD, TRIM(MARKA_KODU) AS MARKAKODU, "
             "ITEMID, ") +
           R(S("SUM(SATILANURUNTUTAR)")) + S(" AS BRUTSATISTUTAR, ") + R(S("SUM(IPTALTUTAR)")) +
           S(" AS SATIRIPTALTUTAR, SUM(SATILANURUNADETI) AS BRUTSATISMIKTARI, "
             "SUM(IPTALEDILENURUNADETI) AS SATIRIPTALMIKTARI, "
             "SUM(SATILANURUNADETI) - SUM(IPTALEDILENURUNADETI) AS NETSATISMIKTARI, ") +
           R(S("SUM(IADETOPLAMI)")) + S(" AS IADETUTARI, SUM(IADEMIKTARI) AS IADEMIKTARI, ") +
           R(S("SUM(SATIRINDIRIMTUTARI)")) + S(" AS INDIRIMTUTAR, ") +
           R(S("SUM(KASIYER_SATIRINDIRIMTUTARI)")) + S(" AS KASIYER_INDIRIMTUTAR, ") +
           R(S("SUM(PROMOSYON_SATIRINDIRIMTUTARI)")) + S(" AS PROMOSYON_INDIRIMTUTAR, ") +
           R(S("SUM(SATIRMASRAFTUTARI)")) + S(" AS MASRAFTUTAR, ") +
           R(S("SUM(SATILANURUNTUTAR - SATIRINDTUTARFORMUL - IPTALTUTAR + SATIRMASTUTARFORMUL)")) +
           S(" AS NETSATISTUTAR FROM M GROUP BY MALZEME_KODU, MALZEME_ACIKLAMA, MARKA_KODU, "
             "BARCODE, ITEMID ORDER BY CASE WHEN MALZEME_KODU IS NULL THEN 0 ELSE 1 END, "
             "MALZEME_KODU, BARCODE, ITEMID");
}

} // namespace

TFormMaterialSalesReport::TFormMaterialSalesReport()
{
    dxMemDocSummary.setObjectName(S("dxMemDocSummary"));
    QList<FieldDef> fields;
    for (const formrows::Alan &a : kAlanlar)
        fields << FieldDef{QString::fromLatin1(a.name), formrows::KindOf(a.kind), a.length};
    fields << FieldDef{S("ITEMID"), FieldType::Integer};
    dxMemDocSummary.SetFields(fields);
    dxMemBakiye.setObjectName(S("dxMemBakiye"));
    dxMemBakiye.SetFields({{S("AMBARNO"), FieldType::Integer},
                           {S("AMBARACIKLAMASI"), FieldType::String, 100},
                           {S("TOTAL"), FieldType::Float},
                           {S("REEL_TOTAL"), FieldType::Float},
                           {S("STOCKREF"), FieldType::Integer}});
}

bool TFormMaterialSalesReport::Hazirla(Database &db, const TMalzemeRaporuFiltresi &f,
                                       const TSatisRaporuOrtami &ortam,
                                       const QString &promosyonIndirimKodu)
{
    QString kasaDovizi;
    double kasaKuru = 1;
    KasaDovizi(db, ortam, kasaDovizi, kasaKuru);

    SqlParams params{
        {S("BASLANGIC"), f.Baslangic}, {S("BITIS"), f.Bitis}, {S("PROMO"), promosyonIndirimKodu}};
    QString kosul;
    if (!f.KasiyerKodu.trimmed().isEmpty()) {
        kosul += S(" AND STF.CASHIERCODE = :KASIYER");
        params.insert(S("KASIYER"), f.KasiyerKodu.trimmed());
    }
    if (!f.KasaKodu.trimmed().isEmpty()) {
        kosul += S(" AND STF.KSCODE = :KASA");
        params.insert(S("KASA"), f.KasaKodu.trimmed());
    }
    const Dialect &dialect = db.GetDialect();
    const auto R = [&](const QString &x) { return SqlYuvarlamaIfadesi(x, true, f.Kur, dialect); };

    Query q(db);
    QString error;
    OpenQuery(RaporSorgusu(kosul, R, dialect), q, params, true, true, &error);
    dxMemDocSummary.Close();
    dxMemDocSummary.Open();
    m_malzemeListesi.clear();
    if (!error.isEmpty())
        return false;

    const QString tarih = FormatSettings::DateTimeToStr(f.Baslangic) + S(" - ") +
                          FormatSettings::DateTimeToStr(f.Bitis);
    const QString shamsi = ShamsiTariheCevir(f.Baslangic) + S(" - ") + ShamsiTariheCevir(f.Bitis);
    QList<int> columns;
    for (const FieldDef &def : dxMemDocSummary.Fields())
        columns << q.FieldIndex(def.name);
    const int kod = dxMemDocSummary.FieldIndex(S("MALZEMEKODU"));
    const int ad = dxMemDocSummary.FieldIndex(S("MALZEMEACIKLAMASI"));
    const int item = dxMemDocSummary.FieldIndex(S("ITEMID"));
    QStringList items;
    QList<QVariantList> rows;
    rows.reserve(q.RecordCount());
    for (int r = 0; r < q.RecordCount(); ++r) {
        QVariantList row;
        row.reserve(columns.size());
        for (int c = 0; c < columns.size(); ++c) {
            const FieldDef &def = dxMemDocSummary.Fields().at(c);
            QVariant v = columns.at(c) >= 0 ? q.ValueAt(r, columns.at(c)) : QVariant();
            if (def.name == QLatin1String("REPORTDATE"))
                v = tarih;
            else if (def.name == QLatin1String("SHAMSIREPORTDATE"))
                v = shamsi;
            else if (def.name == QLatin1String("LOCALCURRRATE"))
                v = kasaKuru;
            else if (def.name == QLatin1String("LOCALCURRCODE"))
                v = kasaDovizi;
            else if (def.name == QLatin1String("REPORTCURRRATE"))
                v = f.Kur;
            else if (def.name == QLatin1String("REPORTCURRCODE"))
                v = f.RaporlamaDovizKodu;
            else if (def.name == QLatin1String("BAKIYE"))
                v = 0.0;
            else if (ortam.Katla && (c == kod || c == ad) && !v.isNull())
                v = TurkceKarakterleriDonustur(v.toString());
            row << formrows::AsType(v, def.type);
        }
        items << row.at(item).toString();
        rows << std::move(row);
    }
    dxMemDocSummary.DisableControls();
    dxMemDocSummary.AppendRows(std::move(rows));
    dxMemDocSummary.EnableControls();
    m_malzemeListesi = items.join(QLatin1Char(','));
    return true;
}

int TFormMaterialSalesReport::BakiyeleriYaz(const QByteArray &yanit)
{
    dxMemBakiye.Close();
    dxMemBakiye.Open();
    // Read as texts: the numbers may come with either decimal separator.
    MemTable okunan;
    const QStringList columns{S("AMBARNO"), S("AMBARACIKLAMASI"), S("TOTAL"), S("REEL_TOTAL"),
                              S("STOCKREF")};
    DataSetReader::ReadAnswer(yanit, okunan, QString(), columns);
    QList<QVariantList> rows;
    for (int r = 0; r < okunan.RecordCount(); ++r) {
        const auto text = [&](const QString &name) {
            const int c = okunan.FieldIndex(name);
            return c >= 0 ? okunan.ValueAt(r, c) : QVariant();
        };
        rows << QVariantList{text(columns[0]).toString().trimmed().toInt(), text(columns[1]),
                             VaryantiSayiyaCevir(text(columns[2])),
                             VaryantiSayiyaCevir(text(columns[3])),
                             text(columns[4]).toString().trimmed().toInt()};
    }
    dxMemBakiye.AppendRows(std::move(rows));

    QHash<qint64, QList<int>> byItem;
    const int item = dxMemDocSummary.FieldIndex(S("ITEMID"));
    for (int r = 0; r < dxMemDocSummary.RecordCount(); ++r)
        byItem[dxMemDocSummary.ValueAt(r, item).toLongLong()] << dxMemDocSummary.RecIdAt(r);
    const int bakiye = dxMemDocSummary.FieldIndex(S("BAKIYE"));
    const int stock = dxMemBakiye.FieldIndex(S("STOCKREF"));
    const int reel = dxMemBakiye.FieldIndex(S("REEL_TOTAL"));
    for (int r = 0; r < dxMemBakiye.RecordCount(); ++r) {
        const auto it = byItem.constFind(dxMemBakiye.ValueAt(r, stock).toLongLong());
        if (it == byItem.constEnd() || it->isEmpty() || !dxMemDocSummary.GotoRecId(it->first()))
            continue;
        dxMemDocSummary.Edit();
        dxMemDocSummary.SetFloat(bakiye, dxMemBakiye.NumberAt(r, reel));
        dxMemDocSummary.Post();
    }
    return dxMemBakiye.RecordCount();
}

TRaporTasarimi TFormMaterialSalesReport::Rapor(Database &db, bool katla) const
{
    TRaporTasarimi r;
    r.FormAdi = S("TFormMaterialSalesReport");
    const report::TemplateResult builtIn = report::BuiltInLayout(QStringLiteral("materialsales"));
    if (builtIn.report)
        r.Yerlesik = *builtIn.report;
    r.Veri.Add(FisBasligiBilgileri(db, katla));
    Pipeline p;
    p.name = S("Malzeme_Bazli_Rapor");
    for (const formrows::Alan &a : kAlanlar)
        p.fields << report::PipelineField{QString::fromLatin1(a.name), QString::fromUtf8(a.alias),
                                          formrows::KindOf(a.kind), a.length, false};
    const int n = p.fields.size();
    p.rows.reserve(dxMemDocSummary.RecordCount());
    for (int row = 0; row < dxMemDocSummary.RecordCount(); ++row) {
        QVariantList values;
        values.reserve(n);
        for (int c = 0; c < n; ++c)
            values << dxMemDocSummary.ValueAt(row, c);
        p.rows << std::move(values);
    }
    r.Veri.Add(std::move(p));
    return r;
}
