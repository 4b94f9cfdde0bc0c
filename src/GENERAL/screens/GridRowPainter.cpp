/*
 * Rows of a grid are painted here with the screen's own marking, and cells of chosen fields as
 * check boxes or push buttons. The screen fills in the callbacks and field names after Kur; paint
 * and editorEvent look at them on each call, so they can be set in any order. Both find a cell's
 * field through the model's field name role, not its column number, so moved columns keep their
 * look.
 */
#include "GridRowPainter.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include "GridView.h"
#include "memdata/MemTableModel.h"

namespace {

const QColor kIsaretli(235, 216, 216);
const QColor kIsaretliSecili(219, 183, 183);

} // namespace

TSatirCizici::TSatirCizici(GridView *grid)
    : QStyledItemDelegate(grid)
    , m_grid(grid)
{
}

TSatirCizici *TSatirCizici::Kur(GridView *grid)
{
    auto *painter = new TSatirCizici(grid);
    grid->setItemDelegate(painter);
    return painter;
}

// Upper case, because the names set by the screen are compared with it exactly.
QString TSatirCizici::AlanAdi(const QModelIndex &index) const
{
    return index.data(MemTableModel::FieldNameRole).toString().toUpper();
}

// Without a callback or a table no row counts as marked.
bool TSatirCizici::Isaretli(const QModelIndex &index) const
{
    MemTable *t = m_grid->Table();
    return IsaretliMi && t && IsaretliMi(*t, index.row());
}

void TSatirCizici::paint(QPainter *painter, const QStyleOptionViewItem &option,
                         const QModelIndex &index) const
{
    QStyleOptionViewItem o(option);
    initStyleOption(&o, index);
    const QString field = AlanAdi(index);
    const bool isaretli = Isaretli(index);
    const bool secili = o.state & QStyle::State_Selected;
    if (isaretli) {
        QFont f(QStringLiteral("Arial"));
        // A font sized in pixels reports a point size of -1, which setPointSizeF does not accept;
        // 9 stands in for it.
        f.setPointSizeF(o.font.pointSizeF() > 0 ? o.font.pointSizeF() : 9);
        f.setBold(true);
        o.font = f;
        o.backgroundBrush = secili ? kIsaretliSecili : kIsaretli;
        // With the selected state left on, the style would paint its own highlight and text colour
        // over the marking.
        o.state &= ~QStyle::State_Selected;
        o.palette.setColor(QPalette::Text, Qt::black);
    }
    QStyle *style = o.widget ? o.widget->style() : QApplication::style();
    // A field named in both places is drawn as a check box.
    if (OnayKutulari.contains(field) || field == DugmeAlani) {
        // The cell's background first, then the box or the button over it.
        const bool onay = OnayKutulari.contains(field);
        const bool isaret = index.data(MemTableModel::ValueRole).toInt() == 1;
        // The value must not show as text behind the box or the button.
        o.text.clear();
        style->drawControl(QStyle::CE_ItemViewItem, &o, painter, o.widget);
        if (onay) {
            QStyleOptionButton box;
            // The style gives the indicator its size; the rectangle is then moved to the middle of
            // the cell.
            box.rect = style->subElementRect(QStyle::SE_CheckBoxIndicator, &box, o.widget);
            box.rect.moveCenter(o.rect.center());
            box.state = QStyle::State_Enabled | (isaret ? QStyle::State_On : QStyle::State_Off);
            style->drawControl(QStyle::CE_CheckBox, &box, painter, o.widget);
        } else {
            QStyleOptionButton button;
            button.rect = o.rect.adjusted(2, 2, -2, -2);
            button.text = DugmeBasligi;
            button.state = QStyle::State_Enabled | QStyle::State_Raised;
            style->drawControl(QStyle::CE_PushButton, &button, painter, o.widget);
        }
        return;
    }
    style->drawControl(QStyle::CE_ItemViewItem, &o, painter, o.widget);
}

bool TSatirCizici::editorEvent(QEvent *event, QAbstractItemModel *model,
                               const QStyleOptionViewItem &option, const QModelIndex &index)
{
    // The type is tested first, as the cast below holds only for a mouse event. A release outside
    // the cell or with another button goes on to the base class.
    if (event->type() == QEvent::MouseButtonRelease && !DugmeAlani.isEmpty() &&
        AlanAdi(index) == DugmeAlani && DugmeTiklandi) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton &&
            option.rect.contains(mouse->position().toPoint())) {
            DugmeTiklandi(index.row());
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
