/*
 * Posts rows to a MemTable and reads them back through a MemTableModel, with a QTableView attached
 * and spies counting the signals the model sends. One post must show up as one insertion, while
 * posts made with the controls disabled are gathered into one reset.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTableView>

#include "QtPrinters.h"
#include "memdata/MemTableModel.h"

TEST(MemTableModel, FollowsTheTableAndItsFormats)
{
    MemTable t;
    t.AddField(QStringLiteral("ITEMNAME"), FieldType::String, 50);
    t.AddField(QStringLiteral("PRICE"), FieldType::Float, 0, QStringLiteral("#,##0.00"));
    t.AddField(QStringLiteral("LINETYPE"), FieldType::Small);
    t.Open();
    MemTableModel model(&t);
    model.SetColumns({QStringLiteral("ITEMNAME"), QStringLiteral("PRICE")},
                     {QStringLiteral("Malzeme"), QStringLiteral("Fiyat")});
    QTableView view;
    view.setModel(&model);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

    t.Append();
    t.FieldByName(QStringLiteral("ITEMNAME")).SetValue(QStringLiteral("Çay"));
    t.FieldByName(QStringLiteral("PRICE")).SetValue(1234.5);
    ASSERT_TRUE(t.Post());
    EXPECT_EQ(inserted.count(), 1);
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Fiyat"));
    // The pattern "#,##0.00" only marks where separators go; the text takes Turkish ones, so
    // 1234.5 reads "1.234,50", while EditRole keeps the number.
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("1.234,50"));
    EXPECT_DOUBLE_EQ(model.data(model.index(0, 1), Qt::EditRole).toDouble(), 1234.5);
    EXPECT_EQ(model.data(model.index(0, 0), MemTableModel::RecIdRole).toInt(), 1);

    t.DisableControls();
    for (int i = 0; i < 3; ++i) {
        t.Append();
        t.FieldByName(QStringLiteral("PRICE")).SetValue(i);
        t.Post();
    }
    EXPECT_EQ(inserted.count(), 1);
    t.EnableControls();
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(model.rowCount(), 4);

    // Sorting goes by number: 0, 1, 2, 1234.5. Sorted as texts, "1.234,50" would come before
    // "2,00" and Çay would be in row 2.
    model.sort(1, Qt::AscendingOrder);
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("0,00"));
    EXPECT_EQ(model.data(model.index(3, 0)).toString(), QStringLiteral("Çay"));
}
