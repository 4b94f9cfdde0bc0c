#pragma once

#include <functional>

#include <QSet>
#include <QString>
#include <QStyledItemDelegate>

class GridView;
class MemTable;

// How the report grids draw their rows: a marked row (an unsent or cancelled
// document) in bold Arial on RGB 235, 216, 216, on RGB 219, 183, 183 in black
// when selected; check boxes for 0/1 fields; a push button in a field's cells
// that calls back with the row. For read-only grids: it puts in no editors.
class TSatirCizici : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit TSatirCizici(GridView *grid);

    // Installs a painter on the grid and returns it.
    static TSatirCizici *Kur(GridView *grid);

    std::function<bool(const MemTable &table, int visibleRow)> IsaretliMi;
    QSet<QString> OnayKutulari; // upper-case field names
    QString DugmeAlani;         // upper-case field name of the button column
    QString DugmeBasligi;
    std::function<void(int visibleRow)> DugmeTiklandi;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *, const QStyleOptionViewItem &,
                          const QModelIndex &) const override
    {
        return nullptr;
    }
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    bool Isaretli(const QModelIndex &index) const;
    QString AlanAdi(const QModelIndex &index) const;

    GridView *m_grid;
};
