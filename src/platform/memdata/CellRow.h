#pragma once

#include <QVariant>
#include <QVariantList>

// The values of one memory-table row, 16 bytes a value instead of a QVariant's
// 32: numbers, booleans and texts are kept in the cell itself (a text by its
// shared buffer), anything else in a QVariant of its own. Copies share the
// cells until one of them is written to. The big lists (the item picker's
// 160,000 rows) fill memory at about half the cost.
class CellRow
{
public:
    CellRow() = default;
    explicit CellRow(int count); // that many nulls
    CellRow(const CellRow &other) noexcept;
    CellRow(CellRow &&other) noexcept
        : m_block(other.m_block)
    {
        other.m_block = nullptr;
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
    QVariantList toList() const;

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

    Block *m_block = nullptr;
};
