#pragma once

#include <functional>

#include <QAbstractTableModel>
#include <QPointer>

#include "MemTable.h"

// A Qt item model over a memory table: one column per shown field, one row per
// visible record; follows the table's changes and its DisableControls counter.
class MemTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Roles {
        RecIdRole = Qt::UserRole + 1, // record id of the row
        FieldNameRole,                // field name of the column
        DisplayFormatRole,            // the field's display format
        ValueRole,                    // the stored value
    };

    explicit MemTableModel(MemTable *table, QObject *parent = nullptr);

    MemTable *Table() const { return m_table; }

    // Fields shown, in order, with their captions; empty shows every field.
    void SetColumns(const QStringList &fields, const QStringList &captions = {});
    QStringList Columns() const;
    int ColumnOf(const QString &field) const;
    int FieldOf(int column) const;

    // Extra roles per row (background, foreground, font) decided by the screen.
    using RowStyle = std::function<QVariant(MemTable &table, int visibleRow, int role)>;
    void SetRowStyle(RowStyle style) { m_rowStyle = std::move(style); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

signals:
    // The table's current record moved to this visible row.
    void currentRowChanged(int visibleRow);

private:
    void Reset();

    QPointer<MemTable> m_table;
    QList<int> m_fields;
    QStringList m_captions;
    RowStyle m_rowStyle;
};
