#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include <QVariant>
#include <QVariantList>

// Rows kept elsewhere, in whatever form suits them (a list loaded once, column
// by column): the rows made over it read their values from it until one of
// them is written to. Those rows own it together; the last one frees it.
class CellSource
{
public:
    virtual ~CellSource() = default;
    virtual int FieldCount() const = 0;
    // The value as a row's cell gives it back.
    virtual QVariant Value(int row, int field) const = 0;
    // Value(row, field).toDouble(), for sums over many rows.
    virtual double Number(int row, int field) const { return Value(row, field).toDouble(); }

private:
    friend class CellRow;
    mutable std::atomic<int> m_users{0};
};

// The values of one memory-table row, 16 bytes a value instead of a QVariant's
// 32: numbers, booleans and texts are kept in the cell itself (a text by its
// shared buffer), anything else in a QVariant of its own. Copies share the
// cells until one of them is written to. A row over a CellSource has no cells
// of its own until then: it reads the source's row.
class CellRow
{
public:
    CellRow() = default;
    explicit CellRow(int count); // that many nulls
    CellRow(const CellRow &other) noexcept;
    CellRow(CellRow &&other) noexcept
        : m_block(other.m_block)
        , m_row(other.m_row)
    {
        other.m_block = nullptr;
        other.m_row = -1;
    }
    CellRow &operator=(const CellRow &other) noexcept;
    CellRow &operator=(CellRow &&other) noexcept;
    ~CellRow();

    int size() const;
    // An invalid QVariant outside the row, as QList::value gives.
    QVariant value(int index) const;
    // value(index).toDouble() without making the QVariant of a number.
    double number(int index) const;
    void set(int index, const QVariant &value);
    // The number of a cell holding a double (0 for a null one); false for
    // any other cell, which only value() reads as its kind wants.
    bool realOrNull(int index, double &value) const;
    // set(index, QVariant(value)) without the QVariant.
    void setNumber(int index, double value);
    // True when both rows hold the very same cell at `index` (one shared row,
    // the same number, the same text buffer): equal values without reading
    // them. False says nothing.
    bool sameCell(int index, const CellRow &other) const;
    QVariantList toList() const;

    // One row over each of `rows` of `source`, in that order; the rows own the
    // source from here on (it is freed at once when there are none).
    static std::vector<CellRow> OverSource(std::unique_ptr<CellSource> source,
                                           const std::vector<int> &rows);

private:
    struct Cell
    {
        union {
            qint64 number = 0;
            double real;
            void *data; // the text's buffer, or the QVariant of anything else
        };
        qint32 length = 0;
        quint32 kind = 0;
    };
    struct Block;

    static void Release(Cell &cell);
    static void CopyInto(Cell &target, const Cell &source);
    static QVariant Read(const Cell &cell);
    static void Write(Cell &cell, const QVariant &value);
    void Detach();
    bool ReadsSource() const { return m_row >= 0; }
    void Hold() const;
    void Drop();

    union {
        Block *m_block = nullptr;
        const CellSource *m_source; // while m_row is a row of it
    };
    int m_row = -1;
};
