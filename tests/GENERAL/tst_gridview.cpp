#include <gtest/gtest.h>

#include <QApplication>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include "GridView.h"
#include "app/FormatSettings.h"

namespace {

class GridViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FormatSettings::Reset();
        m_table.AddField(QStringLiteral("KOD"), FieldType::String, 20);
        m_table.AddField(QStringLiteral("ADI"), FieldType::String, 50);
        m_table.AddField(QStringLiteral("TUTAR"), FieldType::Float, 0, QStringLiteral(",0.00"));
        m_table.Open();
        const QList<QVariantList> rows = {{QStringLiteral("B"), QStringLiteral("Bir"), 1234.5},
                                          {QStringLiteral("A"), QStringLiteral("İki"), 2.0},
                                          {QStringLiteral("C"), QStringLiteral("Üç"), -3.25}};
        for (const QVariantList &r : rows) {
            m_table.Append();
            m_table.FieldByName(QStringLiteral("KOD")).SetValue(r[0]);
            m_table.FieldByName(QStringLiteral("ADI")).SetValue(r[1]);
            m_table.FieldByName(QStringLiteral("TUTAR")).SetValue(r[2]);
            m_table.Post();
        }
        m_grid.SetTable(&m_table);
        m_grid.SetColumns({QStringLiteral("KOD"), QStringLiteral("ADI"), QStringLiteral("TUTAR")},
                          {QStringLiteral("Kod"), QStringLiteral("Adı"), QStringLiteral("Tutar")},
                          {60, 150, 0});
        m_grid.resize(500, 300);
        m_grid.show();
        m_grid.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_grid));
    }

    QString Cell(int row, int column) const
    {
        return m_grid.model()->index(row, column).data().toString();
    }

    MemTable m_table;
    GridView m_grid;
};

TEST_F(GridViewTest, ShowsFieldsWithCaptionsFormatsAndRowStyles)
{
    EXPECT_EQ(m_grid.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Adı"));
    EXPECT_EQ(m_grid.columnWidth(0), 60);
    EXPECT_EQ(Cell(0, 2), QStringLiteral("1.234,50"));
    EXPECT_EQ(Cell(2, 2), QStringLiteral("-3,25"));
    m_grid.SetRowStyle([](MemTable &t, int row, int role) -> QVariant {
        if (role == Qt::BackgroundRole && t.ValueAt(row, 2).toDouble() < 0)
            return QColor(Qt::red);
        return {};
    });
    EXPECT_EQ(m_grid.model()->index(2, 0).data(Qt::BackgroundRole).value<QColor>(),
              QColor(Qt::red));
    EXPECT_FALSE(m_grid.model()->index(0, 0).data(Qt::BackgroundRole).isValid());
}

TEST_F(GridViewTest, TableCursorAndCurrentRowFollowEachOther)
{
    m_grid.setCurrentIndex(m_grid.model()->index(2, 1));
    EXPECT_EQ(m_table.RecId(), 3);
    m_table.GotoRecId(1);
    EXPECT_EQ(m_grid.currentIndex().row(), 0);
    EXPECT_EQ(m_grid.currentIndex().column(), 1);
}

TEST_F(GridViewTest, EditingACellPostsAndEscCancels)
{
    m_grid.SetColumnEditable(QStringLiteral("ADI"), true);
    m_grid.SetColumnEditable(QStringLiteral("TUTAR"), true);
    EXPECT_FALSE(m_grid.model()->flags(m_grid.model()->index(0, 0)) & Qt::ItemIsEditable);

    m_grid.setCurrentIndex(m_grid.model()->index(1, 1));
    QTest::keyClick(&m_grid, Qt::Key_F2);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_TRUE(editor);
    EXPECT_TRUE(m_table.IsEditing());
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Yeni"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the delegate commits on a queued call
    EXPECT_FALSE(m_table.IsEditing());
    m_table.GotoRecId(2);
    EXPECT_EQ(m_table.FieldByName(QStringLiteral("ADI")).AsString(), QStringLiteral("Yeni"));

    m_grid.setCurrentIndex(m_grid.model()->index(0, 1));
    QTest::keyClick(&m_grid, Qt::Key_F2);
    editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_TRUE(editor);
    QTest::keyClicks(editor, QStringLiteral("xyz"));
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_FALSE(m_table.IsEditing());
    m_table.GotoRecId(1);
    EXPECT_EQ(m_table.FieldByName(QStringLiteral("ADI")).AsString(), QStringLiteral("Bir"));

    // Amounts get a number editor wide enough for them.
    m_grid.setCurrentIndex(m_grid.model()->index(0, 2));
    QTest::keyClick(&m_grid, Qt::Key_F2);
    QWidget *focus = QApplication::focusWidget();
    auto *number = qobject_cast<QDoubleSpinBox *>(focus);
    if (!number && focus)
        number = qobject_cast<QDoubleSpinBox *>(focus->parentWidget());
    ASSERT_TRUE(number);
    EXPECT_GE(number->maximum(), 1e9);
    EXPECT_EQ(number->decimals(), 2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
}

TEST_F(GridViewTest, EnterStaysInTheGrid)
{
    bool shift = false;
    int presses = 0;
    QObject::connect(&m_grid, &GridView::EnterPressed, [&](bool s) {
        ++presses;
        shift = s;
    });
    QTest::keyClick(&m_grid, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(shift);
}

TEST_F(GridViewTest, LayoutRoundTripsIntoAnotherGrid)
{
    QHeaderView *h = m_grid.horizontalHeader();
    h->moveSection(2, 0); // TUTAR first
    m_grid.setColumnWidth(1, 222);
    m_grid.setColumnHidden(0, true);
    m_grid.sortByColumn(2, Qt::DescendingOrder);
    const QByteArray layout = m_grid.SaveLayout();

    MemTable other;
    other.CopyStructureFrom(m_table);
    other.Open();
    GridView copy;
    copy.SetTable(&other);
    copy.SetColumns({QStringLiteral("KOD"), QStringLiteral("ADI"), QStringLiteral("TUTAR")});
    ASSERT_TRUE(copy.RestoreLayout(layout));
    EXPECT_EQ(copy.VisibleFields(), (QStringList{QStringLiteral("TUTAR"), QStringLiteral("ADI")}));
    EXPECT_EQ(copy.columnWidth(1), 222);
    EXPECT_EQ(copy.horizontalHeader()->sortIndicatorSection(), 2);
    EXPECT_EQ(copy.horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
}

TEST_F(GridViewTest, UnreadableLayoutsChangeNothingAndMissingFieldsAreSkipped)
{
    const QStringList before = m_grid.VisibleFields();
    const char *const broken[] = {
        "",
        "garbage",
        "[Column0]\nField=KOD\n",                                    // no header
        "[GridLayout]\nVersion=2\n[Column0]\nField=ADI\n",           // unknown version
        "[GridLayout]\nVersion=1\n[Column0]\nField=ADI\nWidth=-5\n", // bad width
        "[GridLayout]\nVersion=1\n[Column0]\nField=ADI\nVisible=Yes\n",
        "[GridLayout]\nVersion=1\n[Other]\nField=ADI\n"};
    for (const char *text : broken) {
        EXPECT_FALSE(m_grid.RestoreLayout(QByteArray(text))) << text;
        EXPECT_EQ(m_grid.VisibleFields(), before) << text;
    }
    EXPECT_TRUE(m_grid.RestoreLayout("[GridLayout]\nVersion=1\n[Column0]\nField=ESKI\n"
                                     "[Column1]\nField=ADI\n"));
    EXPECT_EQ(m_grid.VisibleFields().first(), QStringLiteral("ADI"));
}

TEST_F(GridViewTest, ColumnMenuHidesAndShowsColumns)
{
    QMenu *menu = m_grid.ShowColumnCustomization();
    ASSERT_TRUE(menu);
    QAction *adi = menu->findChild<QAction *>(QStringLiteral("ADI"));
    ASSERT_TRUE(adi);
    adi->setChecked(false);
    EXPECT_EQ(m_grid.VisibleFields(),
              (QStringList{QStringLiteral("KOD"), QStringLiteral("TUTAR")}));
    adi->setChecked(true);
    EXPECT_EQ(m_grid.VisibleFields().size(), 3);
    menu->close();
}

} // namespace
