#include <gtest/gtest.h>

#include "TestFixtures.h"

#include "DemoStore.h"
#include "ItemSearch.h"
#include "db/Query.h"
#include "memdata/MemTable.h"

// The loaded item list against the statement's own rows: every row, every
// value, the search texts, the order and the filters, on every engine.

namespace {

class ItemListStore : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        DemoStoreOptions options;
        options.terminalName = QStringLiteral("TILL1");
        QString error;
        ASSERT_TRUE(FillDemoStore(Store(), options, error)) << error.toStdString();
        ASSERT_TRUE(FillGeneratedItems(Store(), 300, 420, 7, error)) << error.toStdString();
        // The awkward rows: no barcode, a NULL second name, a second barcode of an
        // item with variants, a variant without a barcode, a text with wildcards.
        for (const char *sql : {
                 "INSERT INTO BV_ITEMS (ITEMREF, ITEMCODE, ITEMNAME, MAINUNITCODE, SELLPRICE1, "
                 "CURRSELLPRICE, VARIANTSTATUS) VALUES (9001, 'NB_1', 'Yüzde 50% İndirimli', "
                 "'ADET', 5, 5, 0)",
                 "INSERT INTO BV_BARCODE (ITEMREF, VARIANTREF, BARCODE, UNITCODE, SELLPRICE, "
                 "CONVFACT1, CONVFACT2) VALUES (1401, 0, '8691234014028', 'ADET', 0, 1, 1)",
                 "INSERT INTO BV_VARIANT (ITEMREF, VARIANTREF, VARIANTCODE, VARIANTNAME, "
                 "MAINUNITCODE, SELLPRICE1) VALUES (1401, 5004, 'V0001-XL', 'XL', 'ADET', 279)",
             }) {
            ASSERT_TRUE(Store().Exec(QString::fromUtf8(sql), {}, &error)) << error.toStdString();
        }
    }

    // The statement's rows as the list must hold them: the read columns
    // coerced to the field's kind, the search texts joined for variant rows.
    QList<QVariantList> Expected(const TMalzemeListesiSecenekleri &s, const MemTable &t)
    {
        SqlParams p;
        SqlReader r(Store());
        EXPECT_TRUE(r.Open(MalzemeListesiSorgusu(s, p), p)) << r.LastError().toStdString();
        QList<QVariantList> rows;
        while (r.Next()) {
            const bool variant = r.Value(QStringLiteral("ISVARIANT")).toInt() == 1;
            const auto joined = [&](const char *own) {
                const QVariant part = r.Value(QLatin1String(own));
                if (!variant)
                    return part;
                const QVariant item = r.Value(QStringLiteral("ITM_") + QLatin1String(own));
                if (item.isNull() || part.isNull())
                    return QVariant();
                return QVariant(item.toString() + QStringLiteral(" - ") + part.toString());
            };
            QVariantList row;
            for (const FieldDef &f : t.Fields()) {
                QVariant v;
                if (f.name.startsWith(QLatin1String("TMP_")))
                    v = joined(qPrintable(f.name.mid(4)));
                else
                    v = r.Value(f.name);
                row << MemTable::Coerce(f, v);
            }
            rows << row;
        }
        EXPECT_TRUE(r.LastError().isEmpty()) << r.LastError().toStdString();
        return rows;
    }

    static void ExpectSameRows(const MemTable &t, const QList<QVariantList> &rows, const char *what)
    {
        ASSERT_EQ(t.RecordCount(), rows.size()) << what;
        for (int row = 0; row < rows.size(); ++row)
            for (int f = 0; f < t.FieldCount(); ++f) {
                const QVariant have = t.ValueAt(row, f);
                const QVariant &want = rows[row][f];
                ASSERT_EQ(have.isNull(), want.isNull())
                    << what << " row " << row << " " << t.Fields()[f].name.toStdString();
                if (!want.isNull()) {
                    ASSERT_EQ(have, want)
                        << what << " row " << row << " " << t.Fields()[f].name.toStdString() << ": "
                        << have.toString().toStdString() << " / " << want.toString().toStdString();
                }
            }
    }
};

TEST_P(ItemListStore, TheListHoldsTheStatementsRowsAndValues)
{
    struct Case
    {
        const char *what;
        bool priced, perUnit, variants;
        int atLeast;
    } cases[] = {
        {"all", false, false, false, 400},
        {"priced", true, false, false, 20},
        {"per unit", false, true, false, 250},
        {"variants", false, false, true, 4},
    };
    for (const Case &c : cases) {
        TMalzemeListesiSecenekleri s;
        s.boolSadeceFiyatli = c.priced;
        s.boolBirimBasinaBirBarkod = c.perUnit;
        s.boolVaryantListesi = c.variants;
        s.iMalzemeReferansi = c.variants ? 1401 : 0;
        MemTable t;
        QString error;
        ASSERT_TRUE(MalzemeListesiniYukle(Store(), s, t, &error)) << error.toStdString();
        EXPECT_EQ(t.HasField(QStringLiteral("ROWNO")), !c.variants) << c.what;
        const QList<QVariantList> rows = Expected(s, t);
        ASSERT_GE(rows.size(), c.atLeast) << c.what;
        ExpectSameRows(t, rows, c.what);
        // Loading again over the filled table replaces its rows.
        ASSERT_TRUE(MalzemeListesiniYukle(Store(), s, t, &error)) << error.toStdString();
        ExpectSameRows(t, rows, c.what);
    }
}

TEST_P(ItemListStore, FiltersKeepTheRowsWhoseTextsMatchInTheListsOrder)
{
    MemTable t;
    QString error;
    ASSERT_TRUE(MalzemeListesiniYukle(Store(), {}, t, &error)) << error.toStdString();
    const QList<QVariantList> rows = Expected({}, t);
    const auto field = [&](const char *name) { return t.FieldIndex(QLatin1String(name)); };
    const auto keyOf = [&](const QVariantList &row) {
        return QStringLiteral("%1/%2/%3")
            .arg(row[field("ITEMREF")].toInt())
            .arg(row[field("VARIANTREF")].toInt())
            .arg(row[field("BARCODEREF")].toInt());
    };
    using Conditions = QList<QPair<QString, QString>>;
    const Conditions cases[] = {
        {{"TMP_ITEMNAME", "tişört"}},
        {{"TMP_ITEMNAME", "TİŞÖRT"}},
        {{"TMP_BARCODE", "8691234014028"}},
        {{"TMP_ITEMCODE", "v0001"}, {"TMP_ITEMNAME", "xl"}},
        {{"TMP_ITEMNAME", "50%"}},
        {{"TMP_ITEMCODE", "nb_"}},
        {{"ITMSPECODE", "a"}, {"TMP_ITEMNAME", "e"}},
        {{"TMP_ITEMNAME", "yok böyle"}},
    };
    for (const Conditions &c : cases) {
        TMalzemeFiltresi filter;
        QStringList expected;
        for (const auto &k : c)
            filter.Ekle(k.first, k.second);
        for (const QVariantList &row : rows) {
            bool all = true;
            for (const auto &k : c) {
                const QVariant v = row[t.FieldIndex(k.first)];
                all = all && !v.isNull() && TMalzemeFiltresi::Benzer(v.toString(), k.second);
            }
            if (all)
                expected << keyOf(row);
        }
        MalzemeFiltresiniUygula(t, filter);
        QStringList have;
        for (int row = 0; row < t.RecordCount(); ++row) {
            QVariantList values;
            for (int f = 0; f < t.FieldCount(); ++f)
                values << t.ValueAt(row, f);
            have << keyOf(values);
        }
        EXPECT_EQ(have, expected) << filter.Metin().toStdString();
    }
    // Cleared, the whole list again.
    MalzemeFiltresiniUygula(t, TMalzemeFiltresi());
    ExpectSameRows(t, rows, "cleared");
}

} // namespace

RUVO_ENGINE_TEST_SUITE(ItemListStore);
