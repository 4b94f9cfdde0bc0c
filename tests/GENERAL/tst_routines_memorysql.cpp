#include <gtest/gtest.h>

#include <QSet>

#include "QtPrinters.h"

#include "RoutinesMemorySql.h"
#include "TestFixtures.h"
#include "db/Query.h"

namespace {

// A receipt of `lines` rows in the shape of the sale line table.
void MakeReceipt(MemTable &t, int lines)
{
    t.setObjectName(QStringLiteral("dxMemSatis"));
    t.AddField(QStringLiteral("LINETYPE"), FieldType::Small);
    t.AddField(QStringLiteral("ITEMREF"), FieldType::Integer);
    t.AddField(QStringLiteral("VARIANTREF"), FieldType::Integer);
    t.AddField(QStringLiteral("ITEMCODE"), FieldType::String, 50);
    t.AddField(QStringLiteral("ITEMNAME"), FieldType::String, 200);
    t.AddField(QStringLiteral("PRICE"), FieldType::Float);
    t.AddField(QStringLiteral("NETAMOUNT"), FieldType::Float);
    t.AddField(QStringLiteral("TOTAL"), FieldType::Float);
    t.AddField(QStringLiteral("RATE"), FieldType::Float);
    t.AddField(QStringLiteral("VATDEPCODE"), FieldType::String, 20);
    t.AddField(QStringLiteral("ECRGUID"), FieldType::Guid);
    t.AddField(QStringLiteral("CREATEDDATE"), FieldType::DateTime);
    t.Open();
    QList<QVariantList> rows;
    for (int i = 0; i < lines; ++i) {
        const int lineType = i % 10 == 9 ? 2 : (i % 7 == 0 ? 3 : 0); // some discounts, orders
        rows.append({lineType, 100 + i % 25, i % 3, QStringLiteral("ITM%1").arg(i % 25),
                     QStringLiteral("Ürün %1").arg(i % 25), 1.5 + i % 4, double(1 + i % 3),
                     (1.5 + i % 4) * (1 + i % 3), i % 2 ? 20.0 : 10.0, QString(),
                     QUuid::createUuid(), QDateTime(QDate(2026, 3, 5), QTime(10, 0).addSecs(i))});
    }
    t.AppendRows(rows);
}

} // namespace

TEST(MemorySqlRoutines, AggregateOverAFiveHundredLineReceipt)
{
    MemTable lines;
    MakeReceipt(lines, 500);
    lines.GotoRecId(250);
    double expected = 0;
    for (int r = 0; r < lines.RecordCount(); ++r) {
        const int type = lines.ValueAt(r, 0).toInt();
        if ((type == 0 || type == 3) && lines.ValueAt(r, 1).toInt() == 107 &&
            lines.ValueAt(r, 2).toInt() == 1)
            expected += lines.ValueAt(r, 6).toDouble();
    }
    ASSERT_GT(expected, 0);

    MemTable tmp;
    tmp.setObjectName(QStringLiteral("dxMemTmp"));
    tmp.CopyFrom(lines);
    Query query(BellekSqlMotoru());
    QString error;
    const int count = BellekTablolarindaSorguAc(
        QStringLiteral("SELECT SUM(NETAMOUNT) AS TOTALNETAMOUNT FROM dxMemTmp "
                       "WHERE LINETYPE IN (0, 3) AND NETAMOUNT > 0 AND ITEMREF = :ITEMREF "
                       "AND VARIANTREF = :VARIANTREF"),
        {&tmp}, query, {{QStringLiteral("ITEMREF"), 107}, {QStringLiteral("VARIANTREF"), 1}},
        &error);
    ASSERT_EQ(count, 1) << error.toStdString();
    EXPECT_DOUBLE_EQ(query.FieldByName(QStringLiteral("TOTALNETAMOUNT")).AsFloat(), expected);
    EXPECT_EQ(lines.RecId(), 250);

    // Grouped lines, as the invoice page count makes them.
    QSet<QString> groups;
    for (int r = 0; r < lines.RecordCount(); ++r) {
        const int type = lines.ValueAt(r, 0).toInt();
        if ((type == 0 || type == 3) && lines.ValueAt(r, 6).toDouble() > 0) {
            QStringList key;
            for (int f : {0, 1, 2, 4, 5})
                key << lines.ValueAt(r, f).toString();
            groups.insert(key.join(QLatin1Char('|')));
        }
    }
    const int grouped = BellekTablolarindaSorguAc(
        QStringLiteral("SELECT LINETYPE, ITEMREF, VARIANTREF, ITEMNAME, PRICE FROM dxMemTmp "
                       "WHERE LINETYPE IN (0, 3) AND NETAMOUNT > 0 "
                       "GROUP BY LINETYPE, ITEMREF, VARIANTREF, ITEMNAME, PRICE"),
        {&tmp}, query);
    EXPECT_EQ(grouped, int(groups.size()));
    EXPECT_EQ(query.RecordCount(), grouped);
}

TEST(MemorySqlRoutines, VatDepartmentsAreWrittenBackIntoTheLines)
{
    MemTable lines;
    MakeReceipt(lines, 20);
    lines.GotoRecId(5);
    MemTable departments;
    departments.setObjectName(QStringLiteral("qryDepartmanEslemeleri"));
    departments.AddField(QStringLiteral("CODE"), FieldType::String, 20);
    departments.AddField(QStringLiteral("VAT"), FieldType::Float);
    departments.Open();
    departments.AppendRows({{QStringLiteral("D20"), 20.0}});

    Query query(BellekSqlMotoru());
    QString error;
    const int count = BellekTablolarindaSqlCalistir(
        QStringLiteral(
            " UPDATE dxMemSatis  SET    VATDEPCODE = (SELECT CODE FROM "
            "qryDepartmanEslemeleri WHERE qryDepartmanEslemeleri.VAT = dxMemSatis.RATE)"
            "  WHERE  dxMemSatis.LINETYPE IN (0,3) AND dxMemSatis.NETAMOUNT > 0"
            " AND dxMemSatis.TOTAL > 0 AND EXISTS (SELECT CODE FROM "
            "qryDepartmanEslemeleri WHERE qryDepartmanEslemeleri.VAT = dxMemSatis.RATE) "),
        {&lines, &departments}, query, {}, &error);
    ASSERT_EQ(count, 0) << error.toStdString();
    EXPECT_GT(query.RowsAffected(), 0);
    for (int r = 0; r < lines.RecordCount(); ++r) {
        const bool printed = lines.ValueAt(r, 0).toInt() != 2;
        const bool rate20 = lines.ValueAt(r, 8).toDouble() == 20.0;
        EXPECT_EQ(lines.ValueAt(r, 9).toString(),
                  printed && rate20 ? QStringLiteral("D20") : QString())
            << r;
    }
    EXPECT_EQ(lines.RecId(), 5);
    EXPECT_EQ(lines.RecordCount(), 20);
}

TEST(MemorySqlRoutines, AnUnregisteredTableGivesTheEnginesError)
{
    MemTable lines;
    MakeReceipt(lines, 3);
    Query query(BellekSqlMotoru());
    QString error;
    EXPECT_EQ(BellekTablolarindaSorguAc(QStringLiteral("SELECT * FROM dxMemOdeme"), {&lines}, query,
                                        {}, &error),
              -1);
    EXPECT_TRUE(error.contains(QLatin1String("dxMemOdeme"))) << error.toStdString();
    EXPECT_EQ(query.LastError(), error);
    // The copy is gone again.
    EXPECT_EQ(BellekTablolarindaSorguAc(QStringLiteral("SELECT * FROM dxMemSatis"), {}, query), -1);

    // A query on another database cannot see memory tables.
    TempProgramFolder folder;
    ConnectionSettings s;
    s.server = QStringLiteral("sqlite:other.db");
    s.baseFolder = folder.Path();
    s.createMissingFile = true;
    auto other = Database::Connect(s, error);
    ASSERT_TRUE(other);
    Query elsewhere(*other);
    EXPECT_EQ(
        BellekTablolarindaSorguAc(QStringLiteral("SELECT 1"), {&lines}, elsewhere, {}, &error), -1);
}

TEST(MemorySqlRoutines, SaleLineCountKeepsTheCurrentRow)
{
    MemTable lines;
    lines.AddField(QStringLiteral("LINETYPE"), FieldType::Small);
    lines.AddField(QStringLiteral("NETAMOUNT"), FieldType::Float);
    lines.Open();
    EXPECT_EQ(SatisSatiriSay(lines), 0);
    lines.AppendRows({{2, 5.0}});
    EXPECT_EQ(SatisSatiriSay(lines), 0) << "a discount line alone";
    lines.AppendRows({{3, 0.0}, {0, 1.0}, {3, 2.0}, {0, -1.0}, {4, 1.0}, {QVariant(), 3.0}});
    lines.GotoRecId(4);
    int scrolls = 0;
    lines.AfterScroll = [&](MemTable &) { ++scrolls; };
    EXPECT_EQ(SatisSatiriSay(lines), 2);
    EXPECT_EQ(lines.RecId(), 4);
    EXPECT_EQ(scrolls, 0);

    MemTable closed;
    EXPECT_EQ(SatisSatiriSay(closed), 0);
}

TEST(MemorySqlRoutines, FieldsAreAddedToClosedTablesOnly)
{
    MemTable t;
    EXPECT_FALSE(BellekTablosunaAlanEkle(nullptr, QStringLiteral("A"), FieldType::Integer, {}, 0));
    EXPECT_FALSE(BellekTablosunaAlanEkle(&t, QString(), FieldType::Integer, {}, 0));
    EXPECT_TRUE(BellekTablosunaAlanEkle(&t, QStringLiteral("NAME"), FieldType::String,
                                        QStringLiteral("Ad"), 30));
    EXPECT_FALSE(BellekTablosunaAlanEkle(&t, QStringLiteral("name"), FieldType::String, {}, 30));
    ASSERT_EQ(t.FieldCount(), 1);
    EXPECT_EQ(t.Fields().first().size, 30);
    t.Open();
    EXPECT_FALSE(BellekTablosunaAlanEkle(&t, QStringLiteral("X"), FieldType::Integer, {}, 0));
    AlanlariYazilabilirYap(&t);
    t.Append();
    t.FieldByName(QStringLiteral("NAME")).SetValue(QStringLiteral("x"));
    EXPECT_TRUE(t.Post());
}
