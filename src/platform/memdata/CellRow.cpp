#include "CellRow.h"

#include <atomic>
#include <limits>
#include <cstdlib>
#include <new>

namespace {

enum Kind : quint32 {
    Null = 0,
    Int,
    LongLong,
    Double,
    Bool,
    Text,       // a QString with its own buffer: data is the buffer's header
    StaticText, // a QString over text it does not own (literals): data is the text
    NullText,   // QString()
    Boxed,      // data is a heap QVariant
};

using TextData = QString::DataPointer;
using TextHeader = QTypedArrayData<char16_t>;

// Where a QString's characters start after its buffer's header.
qptrdiff TextOffset()
{
    static const qptrdiff offset = [] {
        QString probe(QLatin1Char('x'));
        TextData &d = probe.data_ptr();
        return reinterpret_cast<const char *>(d.data()) - reinterpret_cast<const char *>(d.d_ptr());
    }();
    return offset;
}

char16_t *Characters(void *header)
{
    return reinterpret_cast<char16_t *>(static_cast<char *>(header) + TextOffset());
}

} // namespace

struct CellRow::Block
{
    std::atomic<int> ref;
    int count;
    Cell cells[1];

    static Block *Make(int count)
    {
        const size_t bytes = sizeof(Block) + sizeof(Cell) * size_t(count > 0 ? count - 1 : 0);
        void *memory = std::malloc(bytes);
        if (!memory)
            throw std::bad_alloc();
        Block *b = static_cast<Block *>(memory);
        new (&b->ref) std::atomic<int>(1);
        b->count = count;
        for (int i = 0; i < count; ++i)
            new (&b->cells[i]) Cell();
        return b;
    }
    static void Drop(Block *b)
    {
        if (!b || b->ref.fetch_sub(1, std::memory_order_acq_rel) != 1)
            return;
        for (int i = 0; i < b->count; ++i)
            Release(b->cells[i]);
        std::free(b);
    }
};

CellRow::CellRow(int count)
    : m_block(count > 0 ? Block::Make(count) : nullptr)
{
}

CellRow::CellRow(const CellRow &other) noexcept
    : m_block(other.m_block)
    , m_row(other.m_row)
{
    Hold();
}

CellRow &CellRow::operator=(const CellRow &other) noexcept
{
    Block *const block = other.m_block;
    const int row = other.m_row;
    other.Hold();
    Drop();
    m_block = block;
    m_row = row;
    return *this;
}

CellRow &CellRow::operator=(CellRow &&other) noexcept
{
    if (this != &other) {
        Drop();
        m_block = other.m_block;
        m_row = other.m_row;
        other.m_block = nullptr;
        other.m_row = -1;
    }
    return *this;
}

CellRow::~CellRow()
{
    Drop();
}

void CellRow::Hold() const
{
    if (ReadsSource())
        m_source->m_users.fetch_add(1, std::memory_order_relaxed);
    else if (m_block)
        m_block->ref.fetch_add(1, std::memory_order_relaxed);
}

void CellRow::Drop()
{
    if (!ReadsSource()) {
        Block::Drop(m_block);
    } else if (m_source->m_users.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        delete m_source;
    }
    m_block = nullptr;
    m_row = -1;
}

std::vector<CellRow> CellRow::OverSource(std::unique_ptr<CellSource> source,
                                         const std::vector<int> &rows)
{
    std::vector<CellRow> out;
    if (rows.empty())
        return out;
    out.resize(rows.size());
    const CellSource *shared = source.release();
    shared->m_users.store(int(rows.size()), std::memory_order_relaxed);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        out[i].m_source = shared;
        out[i].m_row = rows[i];
    }
    return out;
}

int CellRow::size() const
{
    if (ReadsSource())
        return m_source->FieldCount();
    return m_block ? m_block->count : 0;
}

QVariant CellRow::value(int index) const
{
    if (ReadsSource())
        return index < 0 || index >= m_source->FieldCount() ? QVariant()
                                                            : m_source->Value(m_row, index);
    if (!m_block || index < 0 || index >= m_block->count)
        return QVariant();
    return Read(m_block->cells[index]);
}

double CellRow::number(int index) const
{
    if (ReadsSource())
        return index < 0 || index >= m_source->FieldCount() ? 0.0 : m_source->Number(m_row, index);
    if (!m_block || index < 0 || index >= m_block->count)
        return 0.0;
    const Cell &cell = m_block->cells[index];
    switch (cell.kind) {
    case Null:
        return 0.0;
    case Int:
    case LongLong:
    case Bool:
        return double(cell.number);
    case Double:
        return cell.real;
    default:
        return Read(cell).toDouble();
    }
}

void CellRow::set(int index, const QVariant &value)
{
    if (index < 0 || index >= size())
        return;
    Detach();
    Cell &cell = m_block->cells[index];
    Release(cell);
    Write(cell, value);
}

bool CellRow::realOrNull(int index, double &value) const
{
    if (ReadsSource() || !m_block || index < 0 || index >= m_block->count)
        return false;
    const Cell &cell = m_block->cells[index];
    if (cell.kind == Double)
        value = cell.real;
    else if (cell.kind == Null)
        value = 0.0;
    else
        return false;
    return true;
}

void CellRow::setNumber(int index, double value)
{
    if (index < 0 || index >= size())
        return;
    Detach();
    Cell &cell = m_block->cells[index];
    Release(cell);
    cell.kind = Double;
    cell.real = value;
    cell.length = 0;
}

bool CellRow::sameCell(int index, const CellRow &other) const
{
    if (ReadsSource() || other.ReadsSource())
        return m_source == other.m_source && m_row == other.m_row && index >= 0 && index < size();
    if (!m_block || !other.m_block || index < 0 || index >= m_block->count ||
        index >= other.m_block->count)
        return false;
    if (m_block == other.m_block)
        return true;
    const Cell &a = m_block->cells[index];
    const Cell &b = other.m_block->cells[index];
    if (a.kind != b.kind || a.length != b.length)
        return false;
    switch (a.kind) {
    case Null:
    case NullText:
        return true;
    case Int:
    case LongLong:
    case Bool:
        return a.number == b.number;
    case Double:
        // A NaN is never equal to itself; the bits alone do not say.
        return a.number == b.number && a.real == a.real;
    case Text:
    case StaticText:
        return a.data == b.data;
    default:
        return false;
    }
}

QVariantList CellRow::toList() const
{
    QVariantList list;
    list.reserve(size());
    for (int i = 0; i < size(); ++i)
        list.append(value(i));
    return list;
}

// A row over a source becomes a row of its own at its first write.
void CellRow::Detach()
{
    if (ReadsSource()) {
        const int count = m_source->FieldCount();
        Block *own = Block::Make(count);
        for (int i = 0; i < count; ++i)
            Write(own->cells[i], m_source->Value(m_row, i));
        Drop();
        m_block = own;
        return;
    }
    if (m_block->ref.load(std::memory_order_acquire) == 1)
        return;
    Block *copy = Block::Make(m_block->count);
    for (int i = 0; i < m_block->count; ++i)
        CopyInto(copy->cells[i], m_block->cells[i]);
    Block::Drop(m_block);
    m_block = copy;
}

void CellRow::Release(Cell &cell)
{
    if (cell.kind == Text) {
        // Adopted without a new reference: the QString's end drops ours.
        TextData adopted(static_cast<TextHeader *>(cell.data), Characters(cell.data), cell.length);
        QString last(std::move(adopted));
    } else if (cell.kind == Boxed) {
        delete static_cast<QVariant *>(cell.data);
    }
    cell.kind = Null;
    cell.number = 0;
    cell.length = 0;
}

void CellRow::CopyInto(Cell &target, const Cell &source)
{
    target = source;
    if (source.kind == Text)
        static_cast<TextHeader *>(source.data)->ref();
    else if (source.kind == Boxed)
        target.data = new QVariant(*static_cast<const QVariant *>(source.data));
}

QVariant CellRow::Read(const Cell &cell)
{
    switch (cell.kind) {
    case Int:
        return QVariant(int(cell.number));
    case LongLong:
        return QVariant(qlonglong(cell.number));
    case Double:
        return QVariant(cell.real);
    case Bool:
        return QVariant(cell.number != 0);
    case Text: {
        auto *header = static_cast<TextHeader *>(cell.data);
        header->ref();
        return QVariant(QString(TextData(header, Characters(header), cell.length)));
    }
    case StaticText:
        return QVariant(
            QString::fromRawData(reinterpret_cast<const QChar *>(cell.data), cell.length));
    case NullText:
        return QVariant(QString());
    case Boxed:
        return *static_cast<const QVariant *>(cell.data);
    default:
        return QVariant();
    }
}

void CellRow::Write(Cell &cell, const QVariant &value)
{
    cell.number = 0;
    cell.length = 0;
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        cell.kind = Null;
        return;
    case QMetaType::Int:
        cell.kind = Int;
        cell.number = *static_cast<const int *>(value.constData());
        return;
    case QMetaType::LongLong:
        cell.kind = LongLong;
        cell.number = *static_cast<const qlonglong *>(value.constData());
        return;
    case QMetaType::Double:
        cell.kind = Double;
        cell.real = *static_cast<const double *>(value.constData());
        return;
    case QMetaType::Bool:
        cell.kind = Bool;
        cell.number = *static_cast<const bool *>(value.constData()) ? 1 : 0;
        return;
    case QMetaType::QString: {
        const QString &text = *static_cast<const QString *>(value.constData());
        if (text.size() > std::numeric_limits<qint32>::max())
            break;
        if (text.isNull()) {
            cell.kind = NullText;
            return;
        }
        TextData &d = const_cast<TextData &>(text.data_ptr());
        cell.length = qint32(text.size());
        if (text.isEmpty()) {
            static const char16_t kEmpty[1] = {0};
            cell.kind = StaticText;
            cell.data = const_cast<char16_t *>(kEmpty);
            return;
        }
        if (!d.d_ptr()) {
            cell.kind = StaticText;
            cell.data = const_cast<char16_t *>(d.data());
            return;
        }
        // A text that does not start at its buffer's beginning (cut at the
        // front) gets a buffer of its own, so that the header alone finds it.
        QString own =
            d.data() == Characters(d.d_ptr()) ? text : QString(text.constData(), text.size());
        TextData &o = own.data_ptr();
        cell.kind = Text;
        cell.data = o.d_ptr();
        o.d_ptr()->ref();
        return;
    }
    default:
        break;
    }
    cell.kind = Boxed;
    cell.data = new QVariant(value);
}
