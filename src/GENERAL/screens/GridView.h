#pragma once

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QTableView>

#include "memdata/MemTableModel.h"

class QMenu;
class GridViewModel;

// The grid of every screen: a table view over a memory table. Columns are
// fields; display formats come from the fields, row colours from the row-style
// hook, and a cell's editor from the kind of its stored value. Editing a cell
// edits the table's record; Esc cancels it. The table's cursor follows the
// current row. A screen's grid keeps its own layout (order, widths, hidden
// columns, sorting), which can be stored and restored as text.
//
// Shown, the grid sizes its columns to its font: each column as wide as its
// header and the widest text its kind can hold (amounts to 9.999.999,99,
// quantities to 99.999 with the field's decimals, 13-digit barcodes) or its
// rows hold, and the description column takes what is left. A stored layout,
// or a width the user dragged, is kept as it is.
class GridView : public QTableView
{
    Q_OBJECT

public:
    // What a column holds; Auto guesses from the field's type, format and name.
    enum class ColumnKind { Auto, Amount, Quantity, Barcode, Code, Unit, Date, Description, Other };

    explicit GridView(QWidget *parent = nullptr);
    ~GridView() override;

    void SetTable(MemTable *table);
    MemTable *Table() const;
    MemTableModel *Model() const;

    // Fields shown, in order, with captions and widths (0 keeps the default).
    void SetColumns(const QStringList &fields, const QStringList &captions = {},
                    const QList<int> &widths = {});
    void SetColumnEditable(const QString &field, bool editable);
    void SetRowStyle(MemTableModel::RowStyle style);
    void SetColumnKind(const QString &field, ColumnKind kind);
    ColumnKind KindOfColumn(int logicalColumn) const;
    // The visible column that takes the width the others leave; -1 for none.
    int DescriptionColumn() const;
    // Sizes the columns now (it also happens by itself when shown, resized, on
    // a font change and when the rows change); a stored layout keeps its widths.
    void FitColumns();
    bool HasStoredLayout() const { return m_storedLayout; }

    QString FieldOfColumn(int logicalColumn) const;
    int ColumnOfField(const QString &field) const;
    // Field names in the order shown, hidden ones left out.
    QStringList VisibleFields() const;

    // The layout as text; RestoreLayout leaves the grid as it was when the text
    // cannot be read. Stored columns the grid no longer has are skipped.
    QByteArray SaveLayout() const;
    bool RestoreLayout(const QByteArray &layout);

    // Right-to-left view: the columns run from the right, texts aligned right,
    // and the first column that can take the focus is focused.
    void SetRightToLeft(bool on);
    bool RightToLeft() const;

    // A cell editor is open.
    bool IsCellEditing() const { return state() == QAbstractItemView::EditingState; }

    // "Kolon Ekle/Kaldır": a menu of the columns to show or hide (not modal).
    QMenu *ShowColumnCustomization();

signals:
    // Enter on the grid (the grid itself keeps it); shift when Shift was held.
    void EnterPressed(bool shift);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FollowTableCursor(int visibleRow);
    void FocusFirstColumn();
    void ScheduleFit();
    void WatchModel();
    int NeededWidth(int logical, ColumnKind kind) const;
    int TextWidth(const QString &text) const;
    QString SampleText(int logical, ColumnKind kind) const;

    GridViewModel *m_model = nullptr;
    QPointer<QMenu> m_columnMenu;
    bool m_followingTable = false;
    bool m_editStartedHere = false;
    QHash<QString, ColumnKind> m_kinds; // by upper-case field name
    mutable QString m_descriptionField; // a column the screen set to stretch
    QSet<QString> m_userSized;          // upper-case fields the user dragged
    bool m_storedLayout = false;
    bool m_fitPending = false;
    bool m_fitting = false;
    bool m_headerPressed = false;
};
