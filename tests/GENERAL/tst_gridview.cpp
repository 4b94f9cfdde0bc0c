/*
 * Exercises GridView on in-memory tables: display, cursor, editing, saved layouts, the column menu
 * and automatic widths. The fixture fills a three-record table, shows a grid on it and waits for
 * the window to be active, since editing depends on keyboard focus. Its tests act on the grid or
 * the table and check the other side, or carry a layout text from one grid to another. The two
 * column tests at the end build their own tables and grids, because they vary fonts, sizes and
 * stored widths.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>
#include <QTest>

#include "GridView.h"
#include "app/FormatSettings.h"
#include "memdata/MemTable.h"

namespace {

// A shown grid over three records. Record ids follow the order of appending, so row 0 is record 1
// and row 2 is record 3.
class GridViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Format settings are shared by the program, and the expected texts such as "1.234,50"
        // depend on them.
        FormatSettings::Reset();
        m_table.AddField(QStringLiteral("KOD"), FieldType::String, 20);
        m_table.AddField(QStringLiteral("ADI"), FieldType::String, 50);
        m_table.AddField(QStringLiteral("TUTAR"), FieldType::Float, 0, QStringLiteral(",0.00"));
        m_table.Open();
        // The amounts cover a thousands separator, a plain number and a negative one, which the
        // row style test picks out.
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
        // The columns are named after the table's fields, so the table comes first. The lists that
        // follow are captions and designed widths, in the same order as the fields.
        m_grid.SetTable(&m_table);
        m_grid.SetColumns({QStringLiteral("KOD"), QStringLiteral("ADI"), QStringLiteral("TUTAR")},
                          {QStringLiteral("Kod"), QStringLiteral("Adı"), QStringLiteral("Tutar")},
                          {60, 150, 0});
        m_grid.resize(500, 300);
        m_grid.show();
        m_grid.activateWindow();
        // F2 opens an editor that the tests find through the focus widget, which works only in an
        // active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_grid));
    }

    // Reads the display role, so the result is the formatted text a user sees and not the raw
    // value.
    QString Cell(int row, int column) const
    {
        return m_grid.model()->index(row, column).data().toString();
    }

    // Declared before the grid, so it is destroyed after it and the grid never points at a table
    // that is gone.
    MemTable m_table;
    GridView m_grid;
};

TEST_F(GridViewTest, ShowsFieldsWithCaptionsFormatsAndRowStyles)
{
    EXPECT_EQ(m_grid.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Adı"));
    // Shown, the designed widths give way to what the columns hold; the name
    // takes the rest.
    EXPECT_EQ(m_grid.DescriptionColumn(), 1);
    // The three widths fill the viewport exactly: no gap is left at the right and no horizontal
    // scrolling is needed.
    EXPECT_EQ(m_grid.columnWidth(0) + m_grid.columnWidth(1) + m_grid.columnWidth(2),
              m_grid.viewport()->width());
    EXPECT_EQ(Cell(0, 2), QStringLiteral("1.234,50"));
    EXPECT_EQ(Cell(2, 2), QStringLiteral("-3,25"));
    m_grid.SetRowStyle([](MemTable &t, int row, int role) -> QVariant {
        // Reads TUTAR by its field index whichever cell is asked for, so the whole row is
        // coloured. Row 2 holds -3.25 and turns red even in its KOD column.
        if (role == Qt::BackgroundRole && t.ValueAt(row, 2).toDouble() < 0)
            return QColor(Qt::red);
        // An invalid value means no override, so other roles and rows keep their normal look.
        return {};
    });
    EXPECT_EQ(m_grid.model()->index(2, 0).data(Qt::BackgroundRole).value<QColor>(),
              QColor(Qt::red));
    EXPECT_FALSE(m_grid.model()->index(0, 0).data(Qt::BackgroundRole).isValid());
}

TEST_F(GridViewTest, TableCursorAndCurrentRowFollowEachOther)
{
    // Row 2 is the third record, so the table moves to id 3. Going to id 1 in the table then moves
    // the grid to row 0 and keeps the column at 1.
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
    // KOD was not made editable, so its cell must refuse an editor while the other two columns
    // accept one.
    EXPECT_FALSE(m_grid.model()->flags(m_grid.model()->index(0, 0)) & Qt::ItemIsEditable);

    m_grid.setCurrentIndex(m_grid.model()->index(1, 1));
    QTest::keyClick(&m_grid, Qt::Key_F2);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_TRUE(editor);
    // Opening the editor already puts the table in edit mode, before a key is typed; Return must
    // post that edit and Escape must cancel it.
    EXPECT_TRUE(m_table.IsEditing());
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Yeni"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the delegate commits on a queued call
    EXPECT_FALSE(m_table.IsEditing());
    // FieldByName reads the current record, so the edited one is selected again before its value
    // is checked.
    m_table.GotoRecId(2);
    EXPECT_EQ(m_table.FieldByName(QStringLiteral("ADI")).AsString(), QStringLiteral("Yeni"));

    m_grid.setCurrentIndex(m_grid.model()->index(0, 1));
    QTest::keyClick(&m_grid, Qt::Key_F2);
    editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_TRUE(editor);
    // Typed text that must not reach the record: after Escape it still reads "Bir".
    QTest::keyClicks(editor, QStringLiteral("xyz"));
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_FALSE(m_table.IsEditing());
    m_table.GotoRecId(1);
    EXPECT_EQ(m_table.FieldByName(QStringLiteral("ADI")).AsString(), QStringLiteral("Bir"));

    // Amounts get a number editor wide enough for them.
    m_grid.setCurrentIndex(m_grid.model()->index(0, 2));
    QTest::keyClick(&m_grid, Qt::Key_F2);
    // The focus may be on the spin box or on the line edit inside it, whose parent is the spin
    // box, so both are tried.
    QWidget *focus = QApplication::focusWidget();
    auto *number = qobject_cast<QDoubleSpinBox *>(focus);
    if (!number && focus)
        number = qobject_cast<QDoubleSpinBox *>(focus->parentWidget());
    ASSERT_TRUE(number);
    // A QDoubleSpinBox stops at 99.99 by default, which would cut off ordinary amounts. The two
    // decimals match the field's format ",0.00".
    EXPECT_GE(number->maximum(), 1e9);
    EXPECT_EQ(number->decimals(), 2);
    // Closes the editor, so the fixture is not torn down in the middle of an edit.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
}

TEST_F(GridViewTest, EnterStaysInTheGrid)
{
    bool shift = false;
    int presses = 0;
    // The lambda holds references to this test's locals, so the signal must not fire after the
    // body ends. Counting the presses also catches a signal sent twice for one key.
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
    // Changes order, width, visibility and sorting, so the saved text has to carry all four. The
    // indexes are logical: 2 stays TUTAR after it is moved to the front.
    QHeaderView *h = m_grid.horizontalHeader();
    h->moveSection(2, 0); // TUTAR first
    m_grid.setColumnWidth(1, 222);
    m_grid.setColumnHidden(0, true);
    m_grid.sortByColumn(2, Qt::DescendingOrder);
    const QByteArray layout = m_grid.SaveLayout();

    MemTable other;
    // Takes the fields but no records, which shows that a layout needs matching fields and not
    // matching data. The table is declared before the grid that uses it, so it outlives it.
    other.CopyStructureFrom(m_table);
    other.Open();
    GridView copy;
    copy.SetTable(&other);
    // The columns start in their plain order with all of them visible, so TUTAR before ADI and the
    // missing KOD can come only from the restored layout.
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
    // The columns are compared after every text, so a layout refused halfway through cannot leave
    // part of itself behind. "Visible=Yes" is refused because the word is not one the reader
    // accepts, while "True" is.
    for (const char *text : broken) {
        EXPECT_FALSE(m_grid.RestoreLayout(QByteArray(text))) << text;
        EXPECT_EQ(m_grid.VisibleFields(), before) << text;
    }
    // ESKI is not a field of the table. An unknown field is skipped without refusing the rest, so
    // the layout counts as restored and ADI moves to the front.
    EXPECT_TRUE(m_grid.RestoreLayout("[GridLayout]\nVersion=1\n[Column0]\nField=ESKI\n"
                                     "[Column1]\nField=ADI\n"));
    EXPECT_EQ(m_grid.VisibleFields().first(), QStringLiteral("ADI"));
}

TEST_F(GridViewTest, ColumnMenuHidesAndShowsColumns)
{
    // The menu comes back while still open, so the test can work its actions directly. They are
    // found by field name and not by caption, and each change takes effect at once.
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

namespace {

// The cell margins of the style: the text lies within the column less these.
int CellMargin(const GridView &grid)
{
    // The style leaves its focus margin plus one pixel on both sides of the text, and a visible
    // grid line takes one more. With a margin of 2 that makes 2 * (2 + 1) + 1 = 7 pixels.
    return 2 * (grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1) +
           (grid.showGrid() ? 1 : 0);
}

} // namespace

// The one record holds short texts, so most columns can reach the expected widths only if they
// allow for the kind of value they show. SPECODE is the exception, as its expected text is the
// record's own.
TEST(GridViewColumns, EachKindHoldsItsWidestTextAtEveryFontAndTheDescriptionTakesTheRest)
{
    FormatSettings::Reset();
    MemTable t;
    t.AddField(QStringLiteral("BARCODE"), FieldType::String, 50);
    t.AddField(QStringLiteral("ITEMNAME"), FieldType::String, 100);
    t.AddField(QStringLiteral("AMOUNT"), FieldType::Float, 0, QStringLiteral(",0.000;-,0.000"));
    t.AddField(QStringLiteral("UNITCODE"), FieldType::String, 10);
    t.AddField(QStringLiteral("TOTAL"), FieldType::Float, 0, QStringLiteral(",0.00;-,0.00"));
    t.AddField(QStringLiteral("DATE_"), FieldType::DateTime);
    t.AddField(QStringLiteral("SPECODE"), FieldType::String, 20);
    t.Open();
    t.Append();
    t.FieldByName(QStringLiteral("BARCODE")).SetValue(QStringLiteral("1"));
    t.FieldByName(QStringLiteral("ITEMNAME")).SetValue(QStringLiteral("Su"));
    t.FieldByName(QStringLiteral("AMOUNT")).SetValue(1.0);
    t.FieldByName(QStringLiteral("UNITCODE")).SetValue(QStringLiteral("AD"));
    t.FieldByName(QStringLiteral("TOTAL")).SetValue(1.0);
    t.FieldByName(QStringLiteral("DATE_")).SetValue(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
    t.FieldByName(QStringLiteral("SPECODE")).SetValue(QStringLiteral("BAHAR-2026-İNDİRİM"));
    ASSERT_TRUE(t.Post());
    // What each column must hold whole, though its one row holds less.
    const std::pair<const char *, QString> widest[] = {
        {"BARCODE", QStringLiteral("8691234010112")},
        {"AMOUNT", QStringLiteral("99.999,999")},
        {"UNITCODE", QStringLiteral("ADET")},
        {"TOTAL", QStringLiteral("9.999.999,99")},
        {"DATE_", MemTable::FormatValue(t.Fields().at(5),
                                        QDateTime(QDate(2000, 12, 28), QTime(23, 59, 59)))},
        {"SPECODE", QStringLiteral("BAHAR-2026-İNDİRİM")},
    };
    // The grid gets wider along with the font, so there is still room for the description after
    // the other columns are fitted.
    struct Case
    {
        int pixelSize;
        int width;
    } cases[] = {{13, 800}, {17, 1000}, {24, 1800}};
    for (const Case &c : cases) {
        GridView grid;
        grid.SetTable(&t);
        // Widths of 20 hold none of the expected texts, so the fit has to replace them.
        grid.SetColumns(
            {"BARCODE", "ITEMNAME", "AMOUNT", "UNITCODE", "TOTAL", "DATE_", "SPECODE"},
            {"Barkod", "Malzeme Açıklaması", "Miktar", "Birim", "Tutar", "Tarih", "Özelkod"},
            {20, 20, 20, 20, 20, 20, 20});
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(c.pixelSize);
        grid.setFont(font);
        grid.resize(c.width, 300);
        grid.show();
        // Lets the event loop run, so widths that are fitted after showing are in place before
        // they are measured.
        QTest::qWait(10);
        const std::string where = std::to_string(c.pixelSize) + " px";
        const QFontMetrics fm(font);
        int others = 0;
        // Checks the text and the header of each column and adds up the widths; the sum must be
        // complete before the description is compared with what is left of the viewport.
        for (const auto &[field, text] : widest) {
            const int column = grid.ColumnOfField(QString::fromLatin1(field));
            EXPECT_LE(fm.horizontalAdvance(text), grid.columnWidth(column) - CellMargin(grid))
                << where << ": " << field << " \"" << text.toStdString() << "\"";
            EXPECT_GE(grid.columnWidth(column), grid.horizontalHeader()->sectionSizeHint(column))
                << where << ": the header of " << field;
            others += grid.columnWidth(column);
        }
        const int name = grid.ColumnOfField(QStringLiteral("ITEMNAME"));
        EXPECT_EQ(grid.DescriptionColumn(), name);
        EXPECT_EQ(grid.columnWidth(name), grid.viewport()->width() - others) << where;

        // A hidden column leaves its width to the description.
        const int unitWidth = grid.columnWidth(grid.ColumnOfField(QStringLiteral("UNITCODE")));
        const int nameWidth = grid.columnWidth(name);
        // Action 3 is UNITCODE: the menu lists the columns in the order given to SetColumns,
        // counted from 0.
        grid.ShowColumnCustomization()->actions().at(3)->setChecked(false);
        QTest::qWait(10);
        EXPECT_EQ(grid.columnWidth(name), nameWidth + unitWidth) << where;
    }
}

TEST(GridViewColumns, AStoredLayoutAndADraggedWidthStayAsTheyAre)
{
    MemTable t;
    t.AddField(QStringLiteral("BARCODE"), FieldType::String, 50);
    t.AddField(QStringLiteral("ITEMNAME"), FieldType::String, 100);
    t.AddField(QStringLiteral("TOTAL"), FieldType::Float, 0, QStringLiteral(",0.00;-,0.00"));
    t.Open();
    const QStringList fields{"BARCODE", "ITEMNAME", "TOTAL"};

    GridView stored;
    stored.SetTable(&t);
    stored.SetColumns(fields);
    // Widths of 31 and 52 are ones a fit would not choose, so finding them after a resize, a show
    // and a larger font means that no fit ran over them.
    ASSERT_TRUE(stored.RestoreLayout("[GridLayout]\nVersion=1\n[Column0]\nField=BARCODE\n"
                                     "Width=31\nVisible=True\n[Column1]\nField=ITEMNAME\n"
                                     "Width=52\nVisible=True\n"));
    stored.resize(900, 200);
    stored.show();
    QFont font = stored.font();
    font.setPixelSize(22);
    stored.setFont(font);
    QTest::qWait(10);
    EXPECT_EQ(stored.columnWidth(0), 31);
    EXPECT_EQ(stored.columnWidth(1), 52);

    GridView dragged;
    dragged.SetTable(&t);
    dragged.SetColumns(fields);
    dragged.resize(900, 200);
    dragged.show();
    QTest::qWait(10);
    QHeaderView *h = dragged.horizontalHeader();
    // The last pixel of the first header section, where a press grabs the border between two
    // columns. For a section at 0 that is 100 wide, this is 99.
    const int edge = h->sectionViewportPosition(0) + h->sectionSize(0) - 1;
    const int before = dragged.columnWidth(0);
    QTest::mousePress(h->viewport(), Qt::LeftButton, {}, QPoint(edge, 5));
    // Built by hand so that it carries the left button as held, with no button as its cause, which
    // is how a move during a drag looks.
    QMouseEvent move(QEvent::MouseMove, QPointF(edge + 40, 5),
                     h->viewport()->mapToGlobal(QPointF(edge + 40, 5)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(h->viewport(), &move);
    QTest::mouseRelease(h->viewport(), Qt::LeftButton, {}, QPoint(edge + 40, 5));
    // An ASSERT, because the check after the resize means nothing if the drag did not take.
    ASSERT_EQ(dragged.columnWidth(0), before + 40);
    dragged.resize(1100, 200); // a refit keeps the dragged width
    QTest::qWait(10);
    EXPECT_EQ(dragged.columnWidth(0), before + 40);
    // The dragged column keeps its width, so the other two must take up the change for the sum to
    // fill the viewport again.
    EXPECT_EQ(dragged.columnWidth(0) + dragged.columnWidth(1) + dragged.columnWidth(2),
              dragged.viewport()->width());
}
