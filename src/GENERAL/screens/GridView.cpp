/*
 * A table view over a MemTable that edits records in place, fits its column widths to their
 * content and can save and restore its layout. Changes of data, font or size go to ScheduleFit,
 * which gathers them into one FitColumns run; a restored layout or a width dragged by the user
 * takes precedence over fitting. The view's current row and the table's cursor follow each other,
 * with m_followingTable keeping one move from setting off the other. SetTable comes first:
 * columns, editable fields and row style live in the model it creates.
 */
#include "GridView.h"

#include <cmath>
#include <limits>

#include <QAction>
#include <QDoubleSpinBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QSpinBox>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>

#include "app/Text.h"

// The table model of the grid: the memory-table model with editable columns
// and right-to-left alignment.
class GridViewModel : public MemTableModel
{
public:
    using MemTableModel::MemTableModel;

    QSet<QString> editable; // upper-case field names
    bool rightToLeft = false;

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags f = MemTableModel::flags(index);
        // The set holds upper-case names, so the field name is raised before the lookup.
        if (index.isValid() && editable.contains(data(index, FieldNameRole).toString().toUpper()))
            f |= Qt::ItemIsEditable;
        return f;
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        QVariant v = MemTableModel::data(index, role);
        // Absolute: in a right-to-left view a plain "right" would mean left.
        if (role == Qt::TextAlignmentRole && rightToLeft)
            return int(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
        return v;
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role == Qt::TextAlignmentRole && orientation == Qt::Horizontal && rightToLeft)
            return int(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
        return MemTableModel::headerData(section, orientation, role);
    }

    // Writes one cell as a complete edit of its record: go to it, edit, set, post. False means
    // that nothing was stored, and the table is then out of edit mode if the edit had begun.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        MemTable *t = Table();
        if (!t || !index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
            return false;
        // The record is found by its id, as a row number can change with sorting or filtering.
        const int recId = data(index, RecIdRole).toInt();
        // Usually edit() has already put this record in edit mode when the editor opened, and that
        // edit is carried on. An edit open on another record is cancelled before the cursor moves.
        if (!t->IsEditing() || t->RecId() != recId) {
            if (t->IsEditing())
                t->Cancel();
            if (!t->GotoRecId(recId))
                return false;
            t->Edit();
        }
        // A value the field does not take is thrown as an exception; it must not leave through the
        // view's commit.
        try {
            t->FieldByIndex(FieldOf(index.column())).SetValue(value);
        } catch (const std::exception &) {
            t->Cancel();
            return false;
        }
        // A refused post keeps the row as it was rather than half edited.
        if (!t->Post()) {
            t->Cancel();
            return false;
        }
        return true;
    }
};

namespace {

// Number editors wide enough for amounts, with the field's decimals.
class GridDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        const QVariant value = index.data(Qt::EditRole);
        if (value.typeId() == QMetaType::Double) {
            auto *e = new QDoubleSpinBox(parent);
            // A new QDoubleSpinBox covers 0 to 99.99 and would clamp larger amounts as well as
            // negative ones.
            e->setRange(-1e12, 1e12);
            const QString format = index.data(MemTableModel::DisplayFormatRole).toString();
            const int dot = format.indexOf(QLatin1Char('.'));
            int decimals = 2;
            // Counts the 0 and # signs after the first point. ",0.000" gives 3 decimals; ",0.0"
            // gives 1, which the minimum of 2 raises, and a format without a point also gets 2.
            if (dot >= 0) {
                int n = 0;
                while (dot + 1 + n < format.size() && (format[dot + 1 + n] == QLatin1Char('0') ||
                                                       format[dot + 1 + n] == QLatin1Char('#')))
                    ++n;
                decimals = qMax(decimals, n);
            }
            e->setDecimals(decimals);
            e->setFrame(false);
            return e;
        }
        if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong) {
            auto *e = new QSpinBox(parent);
            e->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
            e->setFrame(false);
            return e;
        }
        return QStyledItemDelegate::createEditor(parent, option, index);
    }
};

using Kind = GridView::ColumnKind;

// The kind a field most likely holds, from its type, format and name.
Kind GuessKind(const FieldDef &def)
{
    const QString name = def.name.toUpper();
    const auto has = [&name](std::initializer_list<const char *> parts) {
        for (const char *p : parts) {
            if (name.contains(QLatin1String(p)))
                return true;
        }
        return false;
    };
    switch (def.type) {
    case FieldType::DateTime:
        return Kind::Date;
    case FieldType::Float:
    case FieldType::Small:
    case FieldType::Integer:
    case FieldType::LargeInt:
        if (has({"AMOUNT", "QUANTITY", "MIKTAR"}))
            return Kind::Quantity;
        if (has({"TOTAL", "PRICE", "TUTAR", "FIYAT"}) ||
            (def.type == FieldType::Float && !def.displayFormat.isEmpty()))
            return Kind::Amount;
        return Kind::Other;
    case FieldType::String:
    case FieldType::Memo:
        if (has({"BARCODE", "BARKOD"}))
            return Kind::Barcode;
        if (has({"UNIT", "BIRIM"}))
            return Kind::Unit;
        if (has({"NAME", "DESC", "DEFINITION", "ACIKLAMA", "EXPLAIN"}) ||
            name.endsWith(QLatin1String("ADI")))
            return Kind::Description;
        if (has({"CODE", "KOD"}) || name.endsWith(QLatin1String("NO")))
            return Kind::Code;
        return Kind::Other;
    default:
        return Kind::Other;
    }
}

// The digits after the decimal point in a display format such as ",0.00;-,0.00".
int DecimalsOf(const QString &format)
{
    // Only the part for positive numbers counts: ",0.00;-,0.00" is cut to ",0.00", where two
    // digits follow the point, so the result is 2.
    const QString positive = format.section(QLatin1Char(';'), 0, 0);
    const int dot = positive.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return 0;
    int n = 0;
    while (dot + 1 + n < positive.size() &&
           (positive[dot + 1 + n] == QLatin1Char('0') || positive[dot + 1 + n] == QLatin1Char('#')))
        ++n;
    return n;
}

// Rows measured for a column: enough for any grid of a till, cheap for a long list.
constexpr int kOlculenSatir = 500;

} // namespace

GridView::GridView(QWidget *parent)
    : QTableView(parent)
{
    setItemDelegate(new GridDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setHighlightSections(false);
    // No sort until the cashier asks for one: the table keeps its own order.
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    setSortingEnabled(true);
    verticalHeader()->hide();
    // Mouse events of a header arrive at its viewport, so the filter that tracks the pressed
    // button has to sit there.
    horizontalHeader()->viewport()->installEventFilter(this);
    // The width is remembered by upper-case field name, since a column's index can change when the
    // columns are set again.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int logical, int, int) {
        // Only a width the user dragged is his; the grid's own fitting is not.
        if (m_headerPressed && !m_fitting)
            m_userSized.insert(FieldOfColumn(logical).toUpper());
    });
}

GridView::~GridView() = default;

// Replaces the model as a whole; a null table leaves the view without one. Text direction is
// carried over from the replaced model, but editable fields and row style are not and must be set
// again. Kinds and dragged widths are kept by the view under the field name.
void GridView::SetTable(MemTable *table)
{
    auto *old = m_model;
    m_model = table ? new GridViewModel(table, this) : nullptr;
    if (m_model) {
        m_model->rightToLeft = old && old->rightToLeft;
        connect(m_model, &MemTableModel::currentRowChanged, this, &GridView::FollowTableCursor);
    }
    setModel(m_model);
    // Deleted only after the view has let go of it; its signal connections end with it.
    delete old;
    WatchModel();
    ScheduleFit();
}

MemTable *GridView::Table() const
{
    return m_model ? m_model->Table() : nullptr;
}

MemTableModel *GridView::Model() const
{
    return m_model;
}

// Does nothing before SetTable. A missing or zero width leaves the column as it is. The widths are
// starting values: the next fit replaces them unless the user has dragged the column or a layout
// was restored.
void GridView::SetColumns(const QStringList &fields, const QStringList &captions,
                          const QList<int> &widths)
{
    if (!m_model)
        return;
    m_model->SetColumns(fields, captions);
    for (int i = 0; i < fields.size(); ++i) {
        const int c = ColumnOfField(fields[i]);
        if (c >= 0 && widths.value(i) > 0)
            setColumnWidth(c, widths.value(i));
    }
    ScheduleFit();
}

// The choice is stored in the current model, so it needs a table and has to be repeated after
// another SetTable.
void GridView::SetColumnEditable(const QString &field, bool editable)
{
    if (!m_model)
        return;
    if (editable)
        m_model->editable.insert(field.toUpper());
    else
        m_model->editable.remove(field.toUpper());
}

// Overrides the guess made from the field's type and name; Auto brings the guess back. It can be
// called before there is a table.
void GridView::SetColumnKind(const QString &field, ColumnKind kind)
{
    m_kinds.insert(field.toUpper(), kind);
    ScheduleFit();
}

GridView::ColumnKind GridView::KindOfColumn(int logicalColumn) const
{
    if (!m_model || !m_model->Table())
        return ColumnKind::Other;
    const int f = m_model->FieldOf(logicalColumn);
    if (f < 0 || f >= m_model->Table()->FieldCount())
        return ColumnKind::Other;
    const FieldDef &def = m_model->Table()->Fields().at(f);
    const ColumnKind set = m_kinds.value(def.name.toUpper(), ColumnKind::Auto);
    return set == ColumnKind::Auto ? GuessKind(def) : set;
}

// Looks in three steps: a column in Stretch mode, then the field remembered from an earlier call,
// then the first shown column of kind Description, from the left in visual order. It returns -1
// when none fits. Although const, it changes the header: stretching columns become Interactive, as
// a stretched section ignores a width set by code.
int GridView::DescriptionColumn() const
{
    if (!m_model)
        return -1;
    QHeaderView *h = horizontalHeader();
    // A column the screen set to stretch is its description; the grid keeps
    // the stretching itself, so the header can never squeeze it below its text.
    for (int c = 0; c < h->count(); ++c) {
        if (h->sectionResizeMode(c) == QHeaderView::Stretch) {
            m_descriptionField = FieldOfColumn(c);
            h->setSectionResizeMode(c, QHeaderView::Interactive);
        }
    }
    // The field is remembered by name because the Stretch mode is gone after the first call. A
    // hidden column is passed over, so another description can take the free room.
    if (!m_descriptionField.isEmpty()) {
        const int c = ColumnOfField(m_descriptionField);
        if (c >= 0 && !isColumnHidden(c))
            return c;
    }
    for (int v = 0; v < h->count(); ++v) {
        const int c = h->logicalIndex(v);
        if (!isColumnHidden(c) && KindOfColumn(c) == ColumnKind::Description)
            return c;
    }
    return -1;
}

// Many changes in one go lead to a single fit: inserting 200 rows one by one sends 200 signals,
// but the pending flag lets only the first start a timer. The zero timeout runs once control is
// back in the event loop, when the columns and rows are complete.
void GridView::ScheduleFit()
{
    if (m_fitPending || m_storedLayout)
        return;
    m_fitPending = true;
    QTimer::singleShot(0, this, [this] {
        m_fitPending = false;
        // A hidden grid has no final size yet. The request is dropped here, and showEvent makes a
        // new one.
        if (isVisible())
            FitColumns();
    });
}

// Has to be called for each new model, as the connections belong to the model and not to the view.
void GridView::WatchModel()
{
    if (!m_model)
        return;
    const auto fit = [this] { ScheduleFit(); };
    connect(m_model, &QAbstractItemModel::modelReset, this, fit);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, fit);
    connect(m_model, &QAbstractItemModel::dataChanged, this, fit);
    connect(m_model, &QAbstractItemModel::layoutChanged, this, fit);
    connect(m_model, &QAbstractItemModel::headerDataChanged, this, fit);
}

// Takes the larger of the style's cell size and the bare text width plus margins, so a style with
// a tight hint does not cut the text off. A focus margin of 2 pixels adds 2 * (2 + 1) = 6.
int GridView::TextWidth(const QString &text) const
{
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    // Without this flag the style leaves the text out of the size.
    option.features |= QStyleOptionViewItem::HasDisplay;
    option.text = text;
    const int margins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
    return qMax(style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this).width(),
                fontMetrics().horizontalAdvance(text) + margins);
}

// Gives a wide typical value for the kind, so that a column has room before such values arrive. An
// empty result leaves the width to the title and the rows; that is also the case when a number or
// date kind was set on a field of another type.
QString GridView::SampleText(int logical, ColumnKind kind) const
{
    const FieldDef &def = m_model->Table()->Fields().at(m_model->FieldOf(logical));
    // The decimals are filled with nines: ",0.00" has 2, so 1 - 0.01 = 0.99 and the Amount sample
    // becomes 9999999.99. Without decimals it stays 9999999.
    const double fraction = [&def] {
        const int d = DecimalsOf(def.displayFormat);
        return d > 0 ? 1.0 - std::pow(10.0, -d) : 0.0;
    }();
    const bool number = def.type == FieldType::Float || def.type == FieldType::Small ||
                        def.type == FieldType::Integer || def.type == FieldType::LargeInt;
    switch (kind) {
    case ColumnKind::Amount:
        return number ? MemTable::FormatValue(def, 9999999.0 + fraction) : QString();
    case ColumnKind::Quantity:
        return number ? MemTable::FormatValue(def, 99999.0 + fraction) : QString();
    case ColumnKind::Date:
        // Day, month and hour all have two digits here, so shorter dates fit as well.
        return def.type == FieldType::DateTime
                   ? MemTable::FormatValue(def, QDateTime(QDate(2000, 12, 28), QTime(23, 59, 59)))
                   : QString();
    case ColumnKind::Barcode:
        return QStringLiteral("8888888888888");
    case ColumnKind::Unit:
        return QStringLiteral("ADET");
    default:
        return {};
    }
}

// The width starts at what the title needs and only grows, first to the sample and then to the
// widest measured cell.
int GridView::NeededWidth(int logical, ColumnKind kind) const
{
    // A cell is its section less the grid line.
    const int line = showGrid() ? 1 : 0;
    int w = horizontalHeader()->sectionSizeHint(logical);
    const QString sample = SampleText(logical, kind);
    if (!sample.isEmpty())
        w = qMax(w, TextWidth(sample) + line);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    // Rows past the first 500 do not count, so a longer text further down can be cut off.
    const int rows = qMin(m_model->rowCount(), kOlculenSatir);
    // A second description is measured too, but never wider than half the grid.
    const int cap = kind == ColumnKind::Description ? qMax(w, viewport()->width() / 2)
                                                    : std::numeric_limits<int>::max();
    const int margins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
    for (int r = 0; r < rows; ++r) {
        const QModelIndex index = m_model->index(r, logical);
        int cell = 0;
        if (QAbstractItemDelegate *delegate = itemDelegateForIndex(index))
            cell = delegate->sizeHint(option, index).width();
        // The text as drawn, at the row's font: the style's hint can fall short of it.
        const QVariant font = index.data(Qt::FontRole);
        // A row style can give a row its own font, and bold text is wider than the view's font
        // would suggest.
        const QFontMetrics fm(font.isValid() ? font.value<QFont>() : this->font());
        cell = qMax(cell, fm.horizontalAdvance(index.data(Qt::DisplayRole).toString()) + margins);
        // In a viewport 600 wide, with a title that needs 80, a description cell of 450 is held to
        // 300. A cell of another kind gets its full width.
        w = qMax(w, qMin(cap, cell + line));
    }
    return w;
}

// Gives the ordinary columns the width they need and leaves the rest to the description column.
// Without a description the room at the end stays free.
void GridView::FitColumns()
{
    if (!m_model || m_storedLayout || m_fitting)
        return;
    // While this is set, sectionResized does not record the new widths as the user's own, and a
    // nested call returns at once.
    m_fitting = true;
    QHeaderView *h = horizontalHeader();
    const int description = DescriptionColumn();
    int used = 0;
    for (int c = 0; c < h->count(); ++c) {
        if (isColumnHidden(c) || c == description)
            continue;
        if (!m_userSized.contains(FieldOfColumn(c).toUpper())) {
            // In these modes the header works out the size itself and the width set below would
            // not hold.
            if (h->sectionResizeMode(c) == QHeaderView::Stretch ||
                h->sectionResizeMode(c) == QHeaderView::ResizeToContents)
                h->setSectionResizeMode(c, QHeaderView::Interactive);
            setColumnWidth(c, NeededWidth(c, KindOfColumn(c)));
        }
        // Dragged columns are not resized, but they take up room and must be counted.
        used += h->sectionSize(c);
    }
    if (description >= 0 && !m_userSized.contains(FieldOfColumn(description).toUpper())) {
        // With a viewport of 800 and 500 used, the description gets 300. With 780 used only 20
        // would remain, so it keeps the width of its title and the grid scrolls sideways.
        const int least = h->sectionSizeHint(description);
        setColumnWidth(description, qMax(least, viewport()->width() - used));
    }
    m_fitting = false;
}

// The style is kept by the model: without a table it is dropped, and a new table needs it set
// again.
void GridView::SetRowStyle(MemTableModel::RowStyle style)
{
    if (m_model)
        m_model->SetRowStyle(std::move(style));
    viewport()->update();
}

// Empty for an index outside the columns as well as without a table.
QString GridView::FieldOfColumn(int logicalColumn) const
{
    if (!m_model)
        return {};
    return m_model->Columns().value(logicalColumn);
}

int GridView::ColumnOfField(const QString &field) const
{
    return m_model ? m_model->ColumnOf(field) : -1;
}

QStringList GridView::VisibleFields() const
{
    QStringList out;
    if (!m_model)
        return out;
    const QStringList fields = m_model->Columns();
    // Walks the positions from first to last as the user sees them and maps each back to its
    // logical column, so dragged columns come out in their new order.
    for (int v = 0; v < horizontalHeader()->count(); ++v) {
        const int logical = horizontalHeader()->logicalIndex(v);
        if (!isColumnHidden(logical))
            out << fields.value(logical);
    }
    return out;
}

// The layout text: one "[Column<n>]" section per column in the order shown.
QByteArray GridView::SaveLayout() const
{
    QStringList lines;
    lines << QStringLiteral("[GridLayout]") << QStringLiteral("Version=1");
    const QHeaderView *header = horizontalHeader();
    const QStringList fields = m_model ? m_model->Columns() : QStringList();
    const int sortSection = header->sortIndicatorSection();
    // The section is -1 until somebody sorts; the two sort lines are then left out.
    if (sortSection >= 0 && sortSection < fields.size()) {
        lines << QStringLiteral("Sort=") + fields[sortSection];
        lines << QStringLiteral("SortOrder=") + (header->sortIndicatorOrder() == Qt::DescendingOrder
                                                     ? QStringLiteral("Descending")
                                                     : QStringLiteral("Ascending"));
    }
    for (int v = 0; v < header->count(); ++v) {
        const int logical = header->logicalIndex(v);
        lines << QStringLiteral("[Column%1]").arg(v);
        lines << QStringLiteral("Field=") + fields.value(logical);
        // A hidden section reports size 0. The default size is written instead, so the column has
        // a usable width when it is shown again.
        lines << QStringLiteral("Width=%1")
                     .arg(header->sectionSize(logical) > 0 ? header->sectionSize(logical)
                                                           : header->defaultSectionSize());
        lines << QStringLiteral("Visible=") +
                     (isColumnHidden(logical) ? QStringLiteral("False") : QStringLiteral("True"));
    }
    return lines.join(QLatin1Char('\n')).toUtf8() + '\n';
}

// Reads the whole text before touching the grid, so a false result leaves columns, widths and
// sorting as they were. An empty text fails because it has neither the header section nor the
// version.
bool GridView::RestoreLayout(const QByteArray &layout)
{
    if (!m_model)
        return false;
    struct Column
    {
        QString field;
        // Stays -1 when the section has no width line; the column then keeps its present width.
        int width = -1;
        bool visible = true;
    };
    QList<Column> columns;
    QString sortField;
    Qt::SortOrder sortOrder = Qt::AscendingOrder;
    bool header = false;
    bool version = false;
    QString section;
    const QStringList lines = QString::fromUtf8(layout).split(QLatin1Char('\n'));
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2);
            if (section == QLatin1String("GridLayout")) {
                header = true;
            } else if (section.startsWith(QLatin1String("Column"))) {
                // Column sections are accepted only after the GridLayout section.
                if (!header)
                    return false;
                columns.append(Column());
            } else {
                return false;
            }
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        // A line needs a key before the equals sign and a section above it.
        if (eq <= 0 || section.isEmpty())
            return false;
        const QString key = line.left(eq);
        const QString value = line.mid(eq + 1);
        if (section == QLatin1String("GridLayout")) {
            if (key == QLatin1String("Version"))
                version = value == QLatin1String("1");
            else if (key == QLatin1String("Sort"))
                sortField = value;
            else if (key == QLatin1String("SortOrder"))
                sortOrder =
                    value == QLatin1String("Descending") ? Qt::DescendingOrder : Qt::AscendingOrder;
            continue;
        }
        // The list has an entry here, because a section other than GridLayout gets this far only
        // after one was appended. Keys not known below are passed over.
        Column &c = columns.last();
        if (key == QLatin1String("Field")) {
            c.field = value;
        } else if (key == QLatin1String("Width")) {
            bool ok = false;
            c.width = value.toInt(&ok);
            if (!ok || c.width < 0)
                return false;
        } else if (key == QLatin1String("Visible")) {
            if (value != QLatin1String("True") && value != QLatin1String("False"))
                return false;
            c.visible = value == QLatin1String("True");
        }
    }
    if (!header || !version)
        return false;

    QHeaderView *h = horizontalHeader();
    // The stored widths hold as they are: no stretching, no fitting.
    m_storedLayout = true;
    // Called for its effect on the header: stretching columns become Interactive and can take the
    // stored width.
    DescriptionColumn();
    // Counts only the fields that were found. If A, B and C are stored and B is gone, A goes to
    // position 0 and C to 1. Columns the layout does not name end up behind the placed ones.
    int position = 0;
    for (const Column &c : columns) {
        const int logical = ColumnOfField(c.field);
        if (logical < 0)
            continue; // the grid no longer has this field
        const int from = h->visualIndex(logical);
        if (from != position)
            h->moveSection(from, position);
        ++position;
        if (c.width > 0)
            setColumnWidth(logical, c.width);
        setColumnHidden(logical, !c.visible);
    }
    const int sortColumn = sortField.isEmpty() ? -1 : ColumnOfField(sortField);
    // A sort field that the grid no longer has leaves the order unchanged.
    if (sortColumn >= 0)
        sortByColumn(sortColumn, sortOrder);
    return true;
}

void GridView::SetRightToLeft(bool on)
{
    setLayoutDirection(on ? Qt::RightToLeft : Qt::LeftToRight);
    if (m_model) {
        m_model->rightToLeft = on;
        // The alignment comes from the model, so the header must be told to read it again; the
        // same signal also schedules a fit. qMax keeps the last section from being -1 when there
        // are no columns.
        emit m_model->headerDataChanged(Qt::Horizontal, 0, qMax(0, m_model->columnCount() - 1));
    }
    viewport()->update();
    if (on)
        FocusFirstColumn();
}

bool GridView::RightToLeft() const
{
    return layoutDirection() == Qt::RightToLeft;
}

// Keeps the current row, or takes the first one when there is none, and moves to the leftmost
// position in visual order that is not hidden. An empty grid is left alone.
void GridView::FocusFirstColumn()
{
    if (!m_model || m_model->rowCount() == 0)
        return;
    const QHeaderView *h = horizontalHeader();
    for (int v = 0; v < h->count(); ++v) {
        const int logical = h->logicalIndex(v);
        if (!isColumnHidden(logical)) {
            const int row = currentIndex().isValid() ? currentIndex().row() : 0;
            setCurrentIndex(m_model->index(row, logical));
            return;
        }
    }
}

QMenu *GridView::ShowColumnCustomization()
{
    if (!m_model)
        return nullptr;
    // At most one menu exists at a time. A menu also deletes itself on closing, so the returned
    // pointer must not be kept beyond that.
    delete m_columnMenu;
    m_columnMenu = new QMenu(this);
    m_columnMenu->setAttribute(Qt::WA_DeleteOnClose);
    const QStringList fields = m_model->Columns();
    for (int c = 0; c < m_model->columnCount(); ++c) {
        QAction *a = m_columnMenu->addAction(
            m_model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
        a->setObjectName(fields.value(c));
        a->setCheckable(true);
        a->setChecked(!isColumnHidden(c));
        // The captured number is the logical column, which dragging does not change. The fit
        // afterwards hands out the room that was freed or taken.
        connect(a, &QAction::toggled, this, [this, c](bool shown) {
            setColumnHidden(c, !shown);
            ScheduleFit();
        });
    }
    m_columnMenu->popup(mapToGlobal(QPoint(0, horizontalHeader()->height())));
    return m_columnMenu;
}

void GridView::showEvent(QShowEvent *event)
{
    QTableView::showEvent(event);
    ScheduleFit();
}

void GridView::changeEvent(QEvent *event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        ScheduleFit();
}

// The room for the description column depends on the viewport, which also changes when a scroll
// bar comes or goes.
bool GridView::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::Resize)
        ScheduleFit();
    return QTableView::viewportEvent(event);
}

bool GridView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == horizontalHeader()->viewport()) {
        if (event->type() == QEvent::MouseButtonPress)
            m_headerPressed = true;
        else if (event->type() == QEvent::MouseButtonRelease)
            m_headerPressed = false;
    }
    return QTableView::eventFilter(watched, event);
}

void GridView::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        state() != QAbstractItemView::EditingState) {
        // The grid keeps Enter, so the screen does not move the focus away.
        event->accept();
        // The argument is true when Shift was held. While an editor is open the key takes the
        // normal path instead.
        emit EnterPressed(event->modifiers() & Qt::ShiftModifier);
        return;
    }
    QTableView::keyPressEvent(event);
}

// Opens the editor through the base class and then puts the table's record in edit mode.
bool GridView::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    const bool wasEditing = state() == QAbstractItemView::EditingState;
    const bool started = QTableView::edit(index, trigger, event);
    MemTable *t = Table();
    // The base class also returns true when the delegate merely handled the event, so the state is
    // tested as well. An editor that was already open is not counted twice.
    if (started && !wasEditing && t && state() == QAbstractItemView::EditingState) {
        // The record is being edited from the moment its editor opens, as Alt+F4 expects.
        const int recId = index.data(MemTableModel::RecIdRole).toInt();
        // If the table is already being edited, that edit is left alone and m_editStartedHere
        // stays unset, so closeEditor will not cancel it.
        if (!t->IsEditing() && t->GotoRecId(recId)) {
            t->Edit();
            m_editStartedHere = true;
        }
    }
    return started;
}

void GridView::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    QTableView::closeEditor(editor, hint);
    MemTable *t = Table();
    if (m_editStartedHere && t && t->IsEditing())
        t->Cancel(); // Esc, or the editor closed without a value
    m_editStartedHere = false;
}

// Moves the table's cursor when the user changes the row; a step to another column of the same row
// does not. During an edit the cursor stays on the record being edited.
void GridView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    MemTable *t = Table();
    if (m_followingTable || !t || !current.isValid() || t->IsEditing())
        return;
    if (current.row() != previous.row()) {
        // Moving the cursor can bring currentRowChanged back to FollowTableCursor, which must not
        // set the current cell again.
        m_followingTable = true;
        t->GotoRecId(current.data(MemTableModel::RecIdRole).toInt());
        m_followingTable = false;
    }
}

// The other direction: the table's cursor moves and the view follows in the same column, or in
// column 0 when no cell was current. A row outside the model, such as -1, is ignored.
void GridView::FollowTableCursor(int visibleRow)
{
    if (m_followingTable || !m_model || visibleRow < 0 || visibleRow >= m_model->rowCount())
        return;
    m_followingTable = true;
    const int column = currentIndex().isValid() ? currentIndex().column() : 0;
    setCurrentIndex(m_model->index(visibleRow, column));
    m_followingTable = false;
}
