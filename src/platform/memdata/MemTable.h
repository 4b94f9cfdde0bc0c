#pragma once

#include "CellRow.h"
#include "FieldType.h"

#include <functional>
#include <memory>
#include <vector>

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QUuid>
#include <QVariant>

class MemTable;

// A handle on one field of a memory table; reads and writes go to the table's
// current row (or its edit buffer while the table is being edited).
class MemField
{
public:
    MemField(MemTable *table, int index)
        : m_table(table)
        , m_index(index)
    {
    }

    bool IsValid() const { return m_table && m_index >= 0; }
    int Index() const { return m_index; }
    const FieldDef &Def() const;
    const QString &Name() const { return Def().name; }
    FieldType Type() const { return Def().type; }

    QVariant Value() const;
    void SetValue(const QVariant &value) const;
    bool IsNull() const;
    void Clear() const;

    QString AsString() const;
    int AsInteger() const;
    qint64 AsLargeInt() const;
    double AsFloat() const;
    QDateTime AsDateTime() const;
    bool AsBoolean() const;
    QUuid AsGuid() const;
    QByteArray AsBytes() const;

    // The value as a grid shows it, through the field's display format.
    QString DisplayText() const;

private:
    MemTable *m_table;
    int m_index;
};

class MemTable : public QObject
{
    Q_OBJECT

    struct Row
    {
        int recId = 0;
        quint64 stamp = 0; // the table's stamp when the row was last written
        CellRow values;
    };

public:
    enum class State { Inactive, Browse, Insert, Edit };
    enum LocateOption { CaseInsensitive = 1, PartialKey = 2 };

    explicit MemTable(QObject *parent = nullptr);
    ~MemTable() override;

    // Structure
    void AddField(const QString &name, FieldType type, int size = 0,
                  const QString &displayFormat = QString());
    void SetFields(const QList<FieldDef> &fields);
    const QList<FieldDef> &Fields() const { return m_fields; }
    int FieldCount() const { return m_fields.size(); }
    int FieldIndex(const QString &name) const; // -1 when absent, names ignore case
    // The same for a name written in the code: found again by where its text
    // lies, without making a string of it at every look-up.
    int FieldIndex(QLatin1String name) const;
    bool HasField(const QString &name) const { return FieldIndex(name) >= 0; }
    MemField FieldByName(const QString &name); // throws MemTableError for an unknown name
    MemField FieldByName(QLatin1String name);
    MemField FieldByIndex(int index);
    void SetDisplayFormat(const QString &field, const QString &format);

    // Life cycle
    void Open();
    void Close(); // drops rows, keeps the fields
    bool Active() const { return m_state != State::Inactive; }
    void EmptyTable(); // drops rows; record ids start from 1 again
    State GetState() const { return m_state; }
    bool IsEditing() const { return m_state == State::Insert || m_state == State::Edit; }

    // Cursor
    int RecordCount() const;
    bool IsEmpty() const { return RecordCount() == 0; }
    void First();
    void Next();
    void Prior();
    void Last();
    bool Eof() const { return m_eof; }
    bool Bof() const { return m_bof; }
    int RecNo() const; // 1-based position in the visible order, 0 when none
    void SetRecNo(int recNo);
    int RecId() const; // record id of the current row (or the row being inserted)
    bool GotoRecId(int recId);
    bool Locate(const QString &fields, const QVariantList &values, int options = 0);
    bool Locate(const QString &field, const QVariant &value, int options = 0)
    {
        return Locate(field, QVariantList{value}, options);
    }

    // Editing
    void Append();
    void Insert();
    void Edit();
    bool Post(); // false when BeforePost refused; the table stays in its editing state
    void Cancel();
    void Delete();

    // Events
    std::function<void(MemTable &)> OnNewRecord;
    std::function<bool(MemTable &)> BeforePost; // false aborts the post
    std::function<void(MemTable &)> AfterPost;
    std::function<void(MemTable &)> AfterOpen;
    std::function<void(MemTable &)> AfterCancel;
    std::function<void(MemTable &)> AfterScroll;
    std::function<bool(MemTable &)> BeforeDelete; // false keeps the row
    std::function<void(MemTable &)> AfterDelete;
    std::function<bool(MemTable &)> OnFilterRecord; // reads the candidate row through FieldByName

    // Filtering and order
    void SetFiltered(bool on);
    bool Filtered() const { return m_filtered; }
    void Refilter();
    void SortBy(const QStringList &fields, const QList<bool> &descending = {});
    void ClearSort();

    // Controls
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return m_disableCount > 0; }

    // Copies the structure and every row of another table (rows get new record ids).
    void CopyFrom(const MemTable &source);
    void CopyStructureFrom(const MemTable &source);
    void AppendRows(const QList<QVariantList> &rows); // fast load, no events
    void AppendRows(QList<QVariantList> &&rows);      // the same, taking the rows over
    // Appends rows made whole by their reader, each value already of its
    // field's kind as Coerce gives it: no value is converted again.
    void AdoptRows(std::vector<CellRow> &&rows);

    // The rows with their record ids and the next id, to put a table back as it
    // was when a change that spans several rows fails half way.
    class Snapshot
    {
        friend class MemTable;
        std::vector<Row> rows;
        int nextRecId = 1;
        int currentRecId = 0;
    };
    Snapshot TakeSnapshot() const;
    // Cancels a pending edit and puts the rows back; the current row is the one
    // that was current, by record id.
    void RestoreSnapshot(const Snapshot &snapshot);

    // Direct access to the visible rows, for item models and exports.
    QVariant ValueAt(int visibleRow, int field) const;
    // ValueAt(...).toDouble() without the QVariant, for sums over many rows.
    double NumberAt(int visibleRow, int field) const
    {
        return VisibleRow(visibleRow)
                   ? m_rows[size_t(m_view[size_t(visibleRow)])].values.number(field)
                   : 0.0;
    }

    // The current row's value as stored, before its pending edit; null for a
    // row being inserted.
    QVariant StoredValue(int field) const;
    // True when the pending edit has left `field` as stored, known without
    // reading the value (an unwritten cell, the same number or text buffer);
    // false says nothing.
    bool StoredCellKept(int field) const;
    // The current row's value of a Float field as MemField::AsFloat gives it,
    // without the QVariant; other kinds are read through the field.
    double FloatValue(int field);
    // MemField::SetValue(double) without the QVariant (the field by index).
    void SetFloat(int field, double value);
    int RecIdAt(int visibleRow) const
    {
        return VisibleRow(visibleRow) ? m_rows[size_t(m_view[size_t(visibleRow)])].recId : 0;
    }
    QString DisplayTextAt(int visibleRow, int field) const;

    // ChangeStamp() moves whenever rows are added, written or removed or the
    // visible rows change; RowStampAt() is the stamp of the row's last write,
    // so that a reader keeping what it read of each row reads again only the
    // rows written since. A row put back by RestoreSnapshot has its old stamp.
    quint64 ChangeStamp() const { return m_stamp; }
    // The stamp of the last change other than a row added at the end of a
    // table shown whole in its own order: while it is no later than a stamp
    // once read, the rows visible then are all still there, unwritten, in
    // their places, and only rows after them came.
    quint64 NonAppendStamp() const { return m_nonAppendStamp; }
    quint64 RowStampAt(int visibleRow) const
    {
        return VisibleRow(visibleRow) ? m_rows[size_t(m_view[size_t(visibleRow)])].stamp : 0;
    }

    static QVariant Coerce(const FieldDef &def, const QVariant &value);
    static QString FormatValue(const FieldDef &def, const QVariant &value);

signals:
    void structureChanged();
    void rowsReset();
    void rowInserted(int visibleRow);
    void rowRemoved(int visibleRow);
    void rowChanged(int visibleRow);
    void currentChanged(int visibleRow);

public:
    // A field found by where its name's text lies, with a copy of the text
    // to tell a buffer used anew.
    struct NameText
    {
        int field = -1;
        QByteArray text;
    };
    // The names last looked up, by where their text lies, before the hash:
    // most lookups are the same few literals again. Emptied with the fields.
    struct NameSlot
    {
        const char *data = nullptr;
        int size = 0;
        int field = -1;
        char text[24];
    };
    static constexpr int kNameSlotBits = 8;
    static constexpr int kNameSlots = 1 << kNameSlotBits;

private:
    friend class MemField;

    bool VisibleRow(int visibleRow) const
    {
        return visibleRow >= 0 && size_t(visibleRow) < m_view.size();
    }
    QVariant ReadValue(int field) const;
    void WriteValue(int field, const QVariant &value);
    void RequireBrowse(const char *what);
    void ReserveRows(qsizetype more);
    void RowsAppended();
    void CheckActive(const char *what) const;
    void RebuildView();
    int PhysicalRow(int visible) const;
    bool Accepts(int physical);
    void MoveTo(int visible, bool fireScroll = true);
    void FireScroll();
    void NotifyReset();
    void BeginEditRow(State state, bool append);
    void IndexField(const QString &name, int index);
    int FieldIndexByText(QLatin1String name) const;

    QList<FieldDef> m_fields;
    QHash<QString, int> m_index;                       // upper-case and declared name -> field
    mutable QHash<const char *, NameText> m_textIndex; // where a name's text lies
    // A table of a kept field list shares that list's slots on its thread.
    mutable std::shared_ptr<NameSlot[]> m_nameSlots;
    struct KeptIndexLink
    {
        void *owner = nullptr; // the thread's kept indexes the fields came from
        int slot = 0;
        quint64 generation = 0;
        std::shared_ptr<NameSlot[]> nameSlots; // the list's slots, shared on its thread
    } m_keptIndex;
    NameSlot *NameSlots() const;
    std::vector<Row> m_rows; // physical order
    std::vector<int> m_view; // visible rows (physical indices) in display order
    bool m_viewIsIdentity = true;
    int m_current = -1; // position in m_view
    bool m_eof = true;
    bool m_bof = true;
    State m_state = State::Inactive;
    Row m_buffer;
    int m_insertAt = -1; // physical position of a row being inserted
    int m_nextRecId = 1;
    quint64 m_stamp = 0;
    quint64 m_nonAppendStamp = 0;
    bool m_filtered = false;
    const Row *m_filterRow = nullptr;
    QStringList m_sortFields;
    QList<bool> m_sortDescending;
    int m_disableCount = 0;
    bool m_pendingReset = false;
};

class MemTableError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
