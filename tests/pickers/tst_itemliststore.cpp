#include <gtest/gtest.h>

#include "TestFixtures.h"

#include "DemoStore.h"
#include "ItemListColumns.h"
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

TEST_P(ItemListStore, AwkwardRanksAndStoredKindsComeOutAsTheStatementSays)
{
    QString error;
    for (const char *sql : {
             // Variants of an item without barcodes of its own, one of them
             // without a barcode either and in a main unit that comes before
             // the item's by code, after it by letters.
             "INSERT INTO BV_ITEMS (ITEMREF, ITEMCODE, ITEMNAME, MAINUNITCODE, SELLPRICE1, "
             "CURRSELLPRICE, VARIANTSTATUS) VALUES (9101, 'VB_1', 'Barkodsuz Ana', 'adet', 9, 9, "
             "1)",
             "INSERT INTO BV_VARIANT (ITEMREF, VARIANTREF, VARIANTCODE, VARIANTNAME, "
             "MAINUNITCODE, SELLPRICE1) VALUES (9101, 9111, 'VB_1-A', 'A', 'ADET', 9)",
             "INSERT INTO BV_VARIANT (ITEMREF, VARIANTREF, VARIANTCODE, VARIANTNAME, "
             "MAINUNITCODE, SELLPRICE1) VALUES (9101, 9112, 'VB_1-B', 'B', 'KOLI', 9)",
             "INSERT INTO BV_BARCODE (ITEMREF, VARIANTREF, BARCODE, UNITCODE, SELLPRICE, "
             "CONVFACT1, CONVFACT2) VALUES (9101, 9111, '9101911100001', 'ADET', 0, 1, 1)",
             // Without a price of its own, but its first barcode has one: the
             // priced list keeps the second barcode only, ranked first there.
             "INSERT INTO BV_ITEMS (ITEMREF, ITEMCODE, ITEMNAME, MAINUNITCODE, SELLPRICE1, "
             "CURRSELLPRICE, VARIANTSTATUS) VALUES (9201, 'FY_1', 'Fiyatsız', 'ADET', 0, 0, 0)",
             "INSERT INTO BV_BARCODE (ITEMREF, VARIANTREF, BARCODE, UNITCODE, SELLPRICE, "
             "CURRSELLPRICE, CONVFACT1, CONVFACT2) VALUES (9201, 0, '9201000000001', 'ADET', 0, 0, "
             "1, 1)",
             "INSERT INTO BV_BARCODE (ITEMREF, VARIANTREF, BARCODE, UNITCODE, SELLPRICE, "
             "CURRSELLPRICE, CONVFACT1, CONVFACT2) VALUES (9201, 0, '9201000000002', 'ADET', 4, 4, "
             "1, 1)",
         }) {
        ASSERT_TRUE(Store().Exec(QString::fromUtf8(sql), {}, &error)) << error.toStdString();
    }
    // A file store keeps what its columns cannot read as their kind as it was
    // given: a price and a state as text, a name as bytes.
    if (Store().GetBackend() == Backend::SQLite) {
        for (const char *sql : {
                 "UPDATE BV_ITEMS SET SELLPRICE1 = '12,5', VARIANTSTATUS = 'x' WHERE ITEMREF = "
                 "9201",
                 "UPDATE BV_ITEMS SET ITEMNAME2 = X'C3BC7A' WHERE ITEMREF = 9201",
             }) {
            ASSERT_TRUE(Store().Exec(QString::fromUtf8(sql), {}, &error)) << error.toStdString();
        }
    }
    struct Case
    {
        const char *what;
        bool priced, perUnit, variants;
    } cases[] = {
        {"all", false, false, false},
        {"priced", true, false, false},
        {"per unit", false, true, false},
        {"variants", false, false, true},
    };
    for (const Case &c : cases) {
        TMalzemeListesiSecenekleri s;
        s.boolSadeceFiyatli = c.priced;
        s.boolBirimBasinaBirBarkod = c.perUnit;
        s.boolVaryantListesi = c.variants;
        s.iMalzemeReferansi = c.variants ? 9101 : 0;
        MemTable t;
        ASSERT_TRUE(MalzemeListesiniYukle(Store(), s, t, &error)) << error.toStdString();
        ExpectSameRows(t, Expected(s, t), c.what);
        if (c.variants) {
            EXPECT_EQ(t.RecordCount(), 2);
        }
        if (c.priced) {
            ASSERT_TRUE(t.Locate(QStringLiteral("BARCODE"), QStringLiteral("9201000000002")));
            EXPECT_EQ(t.FieldByName(QStringLiteral("ROWNO")).AsInteger(), 1);
            EXPECT_FALSE(t.Locate(QStringLiteral("BARCODE"), QStringLiteral("9201000000001")));
        }
    }
}

} // namespace

RUVO_ENGINE_TEST_SUITE(ItemListStore);

// The list's compact rows behind a memory table: every kind of value read
// back as a row's cell gives it, in the order the rows were made over them; a
// row written to becomes a row of its own; texts outlive the list.
TEST(ItemListColumns, TheTableReadsTheRowsAsItsOwnUntilOneIsWritten)
{
    const QList<FieldDef> fields = {
        {QStringLiteral("REF"), FieldType::Integer, 0, {}},
        {QStringLiteral("PRICE"), FieldType::Float, 0, {}},
        {QStringLiteral("NAME"), FieldType::String, 0, {}},
        {QStringLiteral("CODE"), FieldType::String, 10, {}},
    };
    auto list = std::make_unique<TListeKolonlari>(
        fields, QList<FieldDef>{{QStringLiteral("HIDDEN"), FieldType::Integer, 0, {}}});
    // Longer than a block of texts, and enough texts for several blocks.
    const QString longName = QStringLiteral("Ürün ").repeated(20000);
    const QList<QVariantList> rows = {
        {1, 2.5, QStringLiteral("Çay"), QVariant()},
        {QVariant(), QVariant(), QStringLiteral(""), QString()},
        {-7, -0.0, longName, QStringLiteral("K1")},
    };
    for (const QVariantList &row : rows) {
        const int r = list->SatirEkle();
        for (int f = 0; f < row.size(); ++f)
            list->Yaz(r, f, row[f]);
        list->YazSayi(r, 4, 99);
    }
    for (int n = 0; n < 20000; ++n) {
        const int r = list->SatirEkle(); // a copy of the row before
        list->Yaz(r, 3, QString::number(n));
    }
    EXPECT_EQ(list->FieldCount(), 4);
    const auto kindOf = [](const QVariant &v) { return v.isNull() ? -1 : v.typeId(); };
    QString kept;
    {
        MemTable t;
        t.SetFields(fields);
        t.Open();
        t.AdoptRows(CellRow::OverSource(std::move(list), {2, 0, 1, 20002}));
        ASSERT_EQ(t.RecordCount(), 4);
        const int order[] = {2, 0, 1};
        for (int v = 0; v < 3; ++v) {
            for (int f = 0; f < fields.size(); ++f) {
                const QVariant want = MemTable::Coerce(fields[f], rows[order[v]][f]);
                const QVariant have = t.ValueAt(v, f);
                EXPECT_EQ(kindOf(have), kindOf(want)) << v << " " << f;
                EXPECT_EQ(have, want) << v << " " << f;
                EXPECT_EQ(t.NumberAt(v, f), want.toDouble()) << v << " " << f;
            }
        }
        EXPECT_TRUE(t.ValueAt(2, 3).toString().isNull());
        EXPECT_FALSE(t.ValueAt(2, 2).toString().isNull());
        EXPECT_EQ(t.ValueAt(3, 3).toString(), QStringLiteral("19999"));
        EXPECT_EQ(t.ValueAt(3, 2).toString(), longName);

        // A text handed out and changed leaves the list's texts as they are.
        QString changed = t.ValueAt(1, 2).toString();
        changed += QStringLiteral(" demli");
        EXPECT_EQ(t.ValueAt(1, 2).toString(), QStringLiteral("Çay"));

        // Written to, a row keeps its other values; the rest still read the list.
        const MemTable::Snapshot before = t.TakeSnapshot();
        t.SetRecNo(2);
        t.Edit();
        t.FieldByName(QStringLiteral("CODE")).SetValue(QStringLiteral("YENİ"));
        ASSERT_TRUE(t.Post());
        EXPECT_EQ(t.ValueAt(1, 3).toString(), QStringLiteral("YENİ"));
        EXPECT_EQ(t.ValueAt(1, 2).toString(), QStringLiteral("Çay"));
        EXPECT_EQ(t.ValueAt(1, 1).toDouble(), 2.5);
        EXPECT_EQ(t.ValueAt(0, 3).toString(), QStringLiteral("K1"));
        t.RestoreSnapshot(before);
        EXPECT_TRUE(t.ValueAt(1, 3).isNull());
        kept = t.ValueAt(0, 3).toString();
        t.Close();
    }
    // The list is gone with its table; the text taken from it is not.
    EXPECT_EQ(kept, QStringLiteral("K1"));
    kept += QStringLiteral("-2");
    EXPECT_EQ(kept, QStringLiteral("K1-2"));
    EXPECT_TRUE(CellRow::OverSource(std::make_unique<TListeKolonlari>(fields), {}).empty());
}
