/*
 * Opens the sales grid and the item list at each size in kBoyutlar and compares column widths with
 * the measured widths of headers and cell texts. HepsiTamGorunur does the measuring for both
 * grids, while the last test compares against the fixed widths of a stored layout instead. The
 * order inside each pass matters: Boyut sets the size first, then the form is created, filled and
 * measured, and it is closed before the next size. The sales-grid helpers share m_form, and m_size
 * serves the failure texts.
 */
#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTest>

#include <gtest/gtest.h>

#include "GridLayouts.h"
#include "GridView.h"
#include "RoutinesForms.h"
#include "SalesDocument.h"
#include "SalesGrid.h"
#include "SalesScreenFixture.h"
#include "UnitItemList.h"

// The grids' columns at the three screen sizes: every cell and header whole at
// the grid's font, the description taking what is left, a stored layout kept.

namespace {

// Goes into ITEMNAME, the description column. Its text is exempt from the fit check, so it may be
// longer than the space left at 1024 pixels.
const QString kUzunAciklama = QStringLiteral("Organik Tam Buğday Unu Taş Değirmen 5 kg");

// The text a cell shows: the kind's name on the sales grid, else what its
// delegate makes of the value.
QString Text(GridView *grid, const QModelIndex &index)
{
    // The model holds a number here, and measuring its digits would say nothing about the width
    // that the name needs.
    if (index.data(MemTableModel::FieldNameRole).toString() == QLatin1String("LINETYPE"))
        return SatirTipiMetni(index.data(MemTableModel::ValueRole).toInt());
    // The delegate's text can be longer or shorter than the raw value, for instance through
    // decimals and separators, so the width has to be taken from what it makes of the value.
    if (auto *d = qobject_cast<QStyledItemDelegate *>(grid->itemDelegateForIndex(index)))
        return d->displayText(index.data(Qt::DisplayRole), grid->locale());
    return index.data(Qt::DisplayRole).toString();
}

// Every visible column shows its header and the text of the given rows whole;
// the description column takes exactly the rest of the width, never less than
// its header needs.
void HepsiTamGorunur(GridView *grid, const QList<int> &rows, const std::string &where)
{
    QHeaderView *h = grid->horizontalHeader();
    QStyle *style = grid->style();
    // Cell text has the focus margin plus one pixel on both sides, and the grid line takes one
    // more. With a focus margin of 2 that is 2 * (2 + 1) + 1 = 7 pixels.
    const int cellMargin =
        2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1) +
        (grid->showGrid() ? 1 : 0);
    const int headerMargin = 2 * style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
    const int description = grid->DescriptionColumn();
    // The index is used for columnWidth and sectionSizeHint below, so a grid without a description
    // column has to stop here.
    ASSERT_GE(description, 0) << where;
    int others = 0;
    for (int c = 0; c < h->count(); ++c) {
        if (grid->isColumnHidden(c))
            continue;
        const QString caption = grid->model()->headerData(c, Qt::Horizontal).toString();
        const int width = grid->columnWidth(c);
        EXPECT_LE(QFontMetrics(h->font()).horizontalAdvance(caption) + headerMargin, width)
            << where << ": header " << caption.toStdString();
        // The header's own hint is checked as well, because the style may ask for more room than
        // the bare text and its margins.
        EXPECT_LE(h->sectionSizeHint(c), width) << where << ": header " << caption.toStdString();
        if (c != description)
            others += width;
        for (int row : rows) {
            const QModelIndex index = grid->model()->index(row, c);
            const QString text = Text(grid, index);
            // A cell may bring its own font, and a bold one is wider than the grid's, so the
            // grid's font serves only where the model gives none.
            const QVariant font = index.data(Qt::FontRole);
            const QFontMetrics fm(font.isValid() ? font.value<QFont>() : grid->font());
            if (c == description)
                continue; // it has what the others leave, checked below
            EXPECT_LE(fm.horizontalAdvance(text), width - cellMargin)
                << where << ": " << caption.toStdString() << " \"" << text.toStdString() << "\"";
        }
    }
    // With a viewport of 1000 and 700 taken by the others, the description must be 300 wide. If
    // the others took 950, the 50 left would be less than a header hint of 80, and the column must
    // stay at 80.
    const int rest = grid->viewport()->width() - others;
    EXPECT_EQ(grid->columnWidth(description), qMax(rest, h->sectionSizeHint(description))) << where;
}

const QSize kBoyutlar[] = {{1024, 768}, {1280, 1024}, {1920, 1080}};

class GridWidths : public SalesScreenTest
{
protected:
    void SetUp() override
    {
        SalesScreenTest::SetUp();
        // Set before a test body opens a form. The quantity 12.345 in Satirlar has three decimals.
        Session().AMOUNTPENNYDIGIT = 3;
    }
    // Must run before the form is created. The lambda keeps its own copy of the size, so it stays
    // valid after this method returns.
    void Boyut(QSize size)
    {
        m_size = size;
        TfmBasicForm::Services().EkranBoyutu = [size] { return size; };
    }
    void Kapat()
    {
        if (m_form)
            m_form->close();
        // Deferred deletions normally wait for an event loop. Sending them here carries out a
        // deletion posted by the close before the next size opens its form.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_form = nullptr;
    }
    void TearDown() override
    {
        // Reached with a form still open when an ASSERT left the test before Kapat. After Kapat
        // the pointer is null and nothing is closed twice.
        if (m_form)
            m_form->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_form = nullptr;
        SalesScreenTest::TearDown();
    }
    std::string Where(const char *grid) const
    {
        return std::string(grid) + " at " + std::to_string(m_size.width()) + "x" +
               std::to_string(m_size.height());
    }
    QSize m_size;
    // Returns null when the form could not be created, so callers assert on it. The grid belongs
    // to the form and must not be used after Kapat.
    GridView *SatisEkrani()
    {
        m_form = qobject_cast<TformSalesTransactions *>(
            FormGoster(QStringLiteral("TformSalesTransactions")));
        if (!m_form)
            return nullptr;
        // Lets the pending show, resize and layout events run, so that the widths are read after
        // they have settled.
        QTest::qWait(20);
        return m_form->cxGrid2;
    }
    // Lines as wide as a till's lines get.
    void Satirlar()
    {
        MemTable &t = m_form->Belge().dxMemSatis;
        // The totals agree with amount times price: 12.345 * 810.01 is 9999.57 after rounding, and
        // 99999 * 99.99 is 9998900.01. Together the rows put long values into the amount, price
        // and total columns.
        const struct
        {
            const char *barcode;
            double amount;
            const char *unit;
            double price;
            double total;
        } lines[] = {
            {"8691234010112", 1.0, "ADET", 9999999.99, 9999999.99},
            {"8691234110119", 12.345, "KOLI", 810.01, 9999.57},
            {"8691234010129", 99999.0, "KG", 99.99, 9998900.01},
        };
        for (const auto &l : lines) {
            t.Append();
            t.FieldByName(QStringLiteral("LINETYPE")).SetValue(int(stSatis));
            t.FieldByName(QStringLiteral("ITEMREF")).SetValue(1011);
            t.FieldByName(QStringLiteral("VARIANTREF")).SetValue(0);
            t.FieldByName(QStringLiteral("TESLIM")).SetValue(1);
            t.FieldByName(QStringLiteral("BARCODE")).SetValue(QString::fromLatin1(l.barcode));
            t.FieldByName(QStringLiteral("ITEMNAME")).SetValue(kUzunAciklama);
            t.FieldByName(QStringLiteral("AMOUNT")).SetValue(l.amount);
            t.FieldByName(QStringLiteral("UNITCODE")).SetValue(QString::fromLatin1(l.unit));
            t.FieldByName(QStringLiteral("CURRSELLPRICE")).SetValue(l.price);
            t.FieldByName(QStringLiteral("CURRTOTAL")).SetValue(l.total);
            t.FieldByName(QStringLiteral("RATE")).SetValue(18.0);
            t.FieldByName(QStringLiteral("SELLCURRCODE")).SetValue(QStringLiteral("TRY"));
            t.FieldByName(QStringLiteral("SALESMANCODE")).SetValue(QStringLiteral("S001"));
            // A failure here leaves only this helper; the caller notices it by the row count or by
            // its own checks.
            ASSERT_TRUE(t.Post());
        }
        QTest::qWait(20);
    }
};

TEST_P(GridWidths, TheSalesGridShowsItsLinesWhole)
{
    for (const QSize size : kBoyutlar) {
        Boyut(size);
        GridView *grid = SatisEkrani();
        ASSERT_TRUE(grid);
        // Empty, the columns already hold what a line can hold.
        const int tutar = grid->columnWidth(grid->ColumnOfField(QStringLiteral("CURRTOTAL")));
        // Read while the grid is still empty and compared again after Satirlar, so a column that
        // grew only when a long value arrived would fail.
        const int miktar = grid->columnWidth(grid->ColumnOfField(QStringLiteral("AMOUNT")));
        // Without rows only the headers and the share of the description column are checked.
        HepsiTamGorunur(grid, {}, Where("empty sales grid"));
        Satirlar();
        ASSERT_GE(grid->model()->rowCount(), 3);
        QList<int> rows;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            rows << r;
        HepsiTamGorunur(grid, rows, Where("sales grid"));
        EXPECT_EQ(grid->columnWidth(grid->ColumnOfField(QStringLiteral("CURRTOTAL"))), tutar);
        EXPECT_EQ(grid->columnWidth(grid->ColumnOfField(QStringLiteral("AMOUNT"))), miktar);
        EXPECT_EQ(grid->DescriptionColumn(), grid->ColumnOfField(QStringLiteral("ITEMNAME")));
        Kapat();
    }
}

TEST_P(GridWidths, TheItemListShowsItsRowsWhole)
{
    for (const QSize size : kBoyutlar) {
        Boyut(size);
        // This form lives on the stack, so it is destroyed at the end of each pass and needs
        // neither m_form nor Kapat.
        TformItemList form;
        form.show();
        form.FormShow(); // the list's own show step loads it
        QTest::qWait(20);
        GridView *grid = form.grdItemList;
        // Guards the loop below, which asks for rows 0 to 19.
        ASSERT_GT(grid->model()->rowCount(), 20);
        QList<int> rows;
        for (int r = 0; r < 20; ++r)
            rows << r;
        HepsiTamGorunur(grid, rows, Where("item list"));
        EXPECT_EQ(grid->DescriptionColumn(), grid->ColumnOfField(QStringLiteral("ITEMNAME")));
        form.close();
    }
}

TEST_P(GridWidths, AStoredLayoutKeepsItsWidths)
{
    // 41 pixels for a 13-digit barcode and 47 for a total such as 9999999.99 are deliberately
    // tight. A grid that still fitted its columns to their contents would widen them, and one that
    // still shared out the rest would move ITEMNAME away from 333.
    const QByteArray layout = "[GridLayout]\nVersion=1\n"
                              "[Column0]\nField=TESLIM\nWidth=30\nVisible=True\n"
                              "[Column1]\nField=BARCODE\nWidth=41\nVisible=True\n"
                              "[Column2]\nField=ITEMNAME\nWidth=333\nVisible=True\n"
                              "[Column3]\nField=CURRTOTAL\nWidth=47\nVisible=True\n";
    // Stored once, before the first form opens, under the names of the form and its view; all
    // three sizes then use the same layout.
    ASSERT_TRUE(GridTasarimiKaydet(QStringLiteral("TformSalesTransactions"),
                                   QStringLiteral("cxGridDBTableView1"), layout));
    for (const QSize size : kBoyutlar) {
        Boyut(size);
        GridView *grid = SatisEkrani();
        ASSERT_TRUE(grid);
        // The lines are added before the widths are compared, so arriving contents must not change
        // a stored width either.
        Satirlar();
        EXPECT_TRUE(grid->HasStoredLayout());
        for (const auto &[field, width] : {std::pair{"TESLIM", 30}, std::pair{"BARCODE", 41},
                                           std::pair{"ITEMNAME", 333}, std::pair{"CURRTOTAL", 47}})
            EXPECT_EQ(grid->columnWidth(grid->ColumnOfField(QString::fromLatin1(field))), width)
                << Where(field);
        Kapat();
    }
}

} // namespace

RUVO_ENGINE_TEST_SUITE(GridWidths);
