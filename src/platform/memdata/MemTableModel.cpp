/*
 * Shows a MemTable to Qt item views without keeping cell data: row counts and cell values are read
 * from the table whenever a view asks. The table's signals, connected in the constructor, become
 * the model's reset, insert, remove and change notices. Columns map to fields through a list that
 * SetColumns fills; while it is empty, a column number is the field index itself. Sorting reorders
 * the table, so its other readers see the new order too.
 */
#include "MemTableModel.h"

MemTableModel::MemTableModel(MemTable *table, QObject *parent)
    : QAbstractTableModel(parent)
    , m_table(table)
{
    connect(table, &MemTable::structureChanged, this, &MemTableModel::Reset);
    connect(table, &MemTable::rowsReset, this, &MemTableModel::Reset);
    connect(table, &MemTable::rowInserted, this, [this](int row) {
        beginInsertRows({}, row, row);
        endInsertRows();
    });
    connect(table, &MemTable::rowRemoved, this, [this](int row) {
        beginRemoveRows({}, row, row);
        endRemoveRows();
    });
    connect(table, &MemTable::rowChanged, this,
            [this](int row) { emit dataChanged(index(row, 0), index(row, columnCount() - 1)); });
    connect(table, &MemTable::currentChanged, this, &MemTableModel::currentRowChanged);
}

void MemTableModel::SetColumns(const QStringList &fields, const QStringList &captions)
{
    beginResetModel();
    m_fields.clear();
    m_captions.clear();
    for (int i = 0; i < fields.size(); ++i) {
        const int f = m_table->FieldIndex(fields[i]);
        if (f < 0)
            continue;
        m_fields.append(f);
        // The caption is taken by the position in `fields`, not in m_fields, so after a skipped
        // unknown name the later columns keep their own captions. A caption list that is too short
        // falls back to the field name.
        m_captions.append(captions.value(i, fields[i]));
    }
    endResetModel();
}

QStringList MemTableModel::Columns() const
{
    QStringList out;
    for (int c = 0; c < columnCount(); ++c)
        out << m_table->Fields().at(FieldOf(c)).name;
    return out;
}

// The reverse of FieldOf; -1 for a field that is absent or not shown. With m_fields {4, 1}, field
// 1 is in column 1, and FieldOf(0) gives 4.
int MemTableModel::ColumnOf(const QString &field) const
{
    const int f = m_table->FieldIndex(field);
    if (m_fields.isEmpty())
        return f;
    return m_fields.indexOf(f);
}

int MemTableModel::FieldOf(int column) const
{
    return m_fields.isEmpty() ? column : m_fields.value(column, -1);
}

void MemTableModel::Reset()
{
    beginResetModel();
    endResetModel();
}

int MemTableModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells have no children here. m_table turns null once the table
    // is destroyed, which leaves an empty model.
    if (parent.isValid() || !m_table)
        return 0;
    return m_table->RecordCount();
}

int MemTableModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_table)
        return 0;
    return m_fields.isEmpty() ? m_table->FieldCount() : m_fields.size();
}

QVariant MemTableModel::data(const QModelIndex &index, int role) const
{
    if (!m_table || !index.isValid())
        return {};
    const int field = FieldOf(index.column());
    if (field < 0)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return m_table->DisplayTextAt(index.row(), field);
    case Qt::EditRole:
    case ValueRole:
        return m_table->ValueAt(index.row(), field);
    case RecIdRole:
        return m_table->RecIdAt(index.row());
    case FieldNameRole:
        return m_table->Fields().at(field).name;
    case DisplayFormatRole:
        return m_table->Fields().at(field).displayFormat;
    case Qt::TextAlignmentRole: {
        const FieldType t = m_table->Fields().at(field).type;
        if (t == FieldType::Float || t == FieldType::Integer || t == FieldType::Small ||
            t == FieldType::LargeInt)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    }
    default:
        break;
    }
    // The row style is asked only for roles the switch leaves open, so it can colour a row but not
    // replace its text or alignment.
    if (m_rowStyle)
        return m_rowStyle(*m_table, index.row(), role);
    return {};
}

QVariant MemTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || !m_table)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (!m_captions.isEmpty())
        return m_captions.value(section);
    const int field = FieldOf(section);
    return field < 0 ? QVariant() : QVariant(m_table->Fields().at(field).name);
}

void MemTableModel::sort(int column, Qt::SortOrder order)
{
    const int field = FieldOf(column);
    // Sorting moves rows, so it is refused while one is being edited.
    if (!m_table || field < 0 || m_table->IsEditing())
        return;
    m_table->SortBy({m_table->Fields().at(field).name}, {order == Qt::DescendingOrder});
}
