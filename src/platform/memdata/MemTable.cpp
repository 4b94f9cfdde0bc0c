/*
 * Holds a table in memory and moves a cursor over it. Rows are stored in physical order in m_rows,
 * while m_view lists the physical indexes that pass the filter, in sorted order; m_current is a
 * position in m_view, -1 for none. Insert and Edit work on m_buffer, which reaches m_rows through
 * Post or is dropped by Cancel, and cursor moves post a pending row first. A MemField is a table
 * and a field index, so its reads and writes come back to ReadValue and WriteValue. Field names
 * resolve through several caches, some shared by the tables of one thread. Listeners hear of
 * changes by signals, which DisableControls holds back until a single reset.
 */
#include "MemTable.h"

#include "app/FormatSettings.h"

#include <array>
#include <atomic>
#include <cmath>
#include <cstring>

namespace {

QString KeyOf(const QString &name)
{
    return name.toUpper();
}

// Tries the fixed formats in turn and takes the first that fits the whole text; these are read as
// local time. Empty or unreadable text gives an invalid QDateTime, which callers must test for or
// pass on.
QDateTime ParseDateTime(const QString &text)
{
    if (text.isEmpty())
        return {};
    static const char *const formats[] = {"yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss",
                                          "yyyy-MM-ddTHH:mm:ss.zzz", "yyyy-MM-ddTHH:mm:ss",
                                          "yyyy-MM-dd"};
    for (const char *f : formats) {
        QDateTime dt = QDateTime::fromString(text, QLatin1String(f));
        if (dt.isValid())
            return dt;
    }
    // Text with a zone, such as "2024-05-01T10:00:00Z", fits none of the formats above because of
    // its ending; it is read here and turned into local time, so that both kinds can be compared.
    QDateTime dt = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (dt.isValid())
        return dt.toLocalTime();
    return {};
}

// Orders two cells for sorting and for Locate: two nulls are equal, and a null comes before any
// value.
int Compare(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    const QPartialOrdering order = QVariant::compare(a, b);
    if (order == QPartialOrdering::Less)
        return -1;
    if (order == QPartialOrdering::Greater)
        return 1;
    // Equal values end here, and so do pairs that QVariant cannot order, such as a NaN against a
    // number.
    return 0;
}

} // namespace

// ---------------------------------------------------------------- MemField

const FieldDef &MemField::Def() const
{
    // Looked up at each call, so a change of display format is seen by handles taken before it.
    return m_table->m_fields.at(m_index);
}

QVariant MemField::Value() const
{
    return m_table->ReadValue(m_index);
}

void MemField::SetValue(const QVariant &value) const
{
    m_table->WriteValue(m_index, value);
}

bool MemField::IsNull() const
{
    return Value().isNull();
}

void MemField::Clear() const
{
    SetValue(QVariant());
}

// Plain text of the value, without the field's display format; DisplayText is the one that applies
// it. A null gives a null string, not the text of a zero or of False.
QString MemField::AsString() const
{
    const QVariant v = Value();
    if (v.isNull())
        return QString();
    switch (Type()) {
    case FieldType::Float:
        return FormatSettings::FloatToStr(v.toDouble());
    case FieldType::DateTime:
        return FormatSettings::DateTimeToStr(v.toDateTime());
    case FieldType::Boolean:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return v.toString();
    }
}

int MemField::AsInteger() const
{
    const QVariant v = Value();
    if (v.isNull())
        return 0;
    if (Type() == FieldType::Float)
        return int(std::lround(v.toDouble()));
    if (Type() == FieldType::Boolean)
        return v.toBool() ? 1 : 0;
    // Text such as "12.7" fails as a whole number, is then read as a double and rounds to 13; text
    // that is no number at all ends as 0.
    bool ok = false;
    const int i = v.toInt(&ok);
    if (ok)
        return i;
    return int(std::lround(v.toDouble()));
}

qint64 MemField::AsLargeInt() const
{
    const QVariant v = Value();
    if (v.isNull())
        return 0;
    bool ok = false;
    const qint64 i = v.toLongLong(&ok);
    return ok ? i : qint64(std::llround(v.toDouble()));
}

double MemField::AsFloat() const
{
    const QVariant v = Value();
    if (v.isNull())
        return 0.0;
    // Text goes through FormatSettings and not through QVariant's own conversion, so that it is
    // read by the same rules as in Coerce.
    if (v.metaType().id() == QMetaType::QString)
        return FormatSettings::StrToFloatDef(v.toString(), 0.0);
    return v.toDouble();
}

QDateTime MemField::AsDateTime() const
{
    const QVariant v = Value();
    if (v.isNull())
        return {};
    // A text field may hold a date too; it is parsed as Coerce would parse it on the way into a
    // DateTime field.
    if (v.metaType().id() == QMetaType::QString)
        return ParseDateTime(v.toString());
    return v.toDateTime();
}

bool MemField::AsBoolean() const
{
    const QVariant v = Value();
    if (v.isNull())
        return false;
    return v.toBool();
}

// A null cell or text that is no GUID gives a null QUuid, so the two cannot be told apart from the
// result.
QUuid MemField::AsGuid() const
{
    return QUuid::fromString(Value().toString());
}

QByteArray MemField::AsBytes() const
{
    return Value().toByteArray();
}

QString MemField::DisplayText() const
{
    return MemTable::FormatValue(Def(), Value());
}

// ---------------------------------------------------------------- MemTable

MemTable::MemTable(QObject *parent)
    : QObject(parent)
{
}

MemTable::~MemTable() = default;

// Adds one field at the end of a closed table. Names are compared without regard to case, so
// "Name" and "NAME" count as duplicates and the second throws.
void MemTable::AddField(const QString &name, FieldType type, int size, const QString &displayFormat)
{
    if (Active())
        throw MemTableError("fields cannot change while the table is open: " + name.toStdString());
    if (m_index.contains(KeyOf(name)))
        throw MemTableError("duplicate field: " + name.toStdString());
    // The size before the append is the index the new field is about to get. IndexField also cuts
    // the link to a kept index, whose list no longer matches this table's.
    IndexField(name, int(m_fields.size()));
    m_fields.append(FieldDef{name, type, size, displayFormat});
    emit structureChanged();
}

namespace {

// The index of a field list met again and again (a kept statement's columns,
// whose names are the statement's own strings) is built once per thread: an
// entry is found by the addresses of its names' texts, which its own copies
// keep from being freed and used anew.
struct KeptFieldIndex
{
    QStringList names;
    QHash<QString, int> index;
    QHash<const char *, MemTable::NameText> text;
    // Renewed whenever the entry is filled for another list. A table remembers the number it saw,
    // and a difference tells it that the entry now belongs to other fields.
    quint64 generation = 0;
    std::shared_ptr<MemTable::NameSlot[]> nameSlots; // written on this thread only
};

constexpr int kKeptFieldIndexes = 32;

struct KeptFieldIndexes
{
    std::array<KeptFieldIndex, kKeptFieldIndexes> entries;
    // The entry to fill next, going round the array: the one filled longest ago is replaced,
    // however often it has been used since.
    int next = 0;
};

// Unique across threads: a link to the kept indexes of a thread that has
// ended never names an entry of a later one.
std::atomic<quint64> g_keptFieldIndexGeneration{0};

thread_local KeptFieldIndexes t_keptFieldIndexes;

// Compares the addresses and lengths of the texts, not their letters. Equal names held in other
// buffers count as different, which costs no more than building the index again. An empty list
// never matches.
bool SameNames(const QStringList &kept, const QList<FieldDef> &fields)
{
    if (kept.size() != fields.size() || kept.isEmpty())
        return false;
    for (qsizetype i = 0; i < kept.size(); ++i) {
        const QString &a = kept.at(i), &b = fields.at(i).name;
        if (a.constData() != b.constData() || a.size() != b.size())
            return false;
    }
    return true;
}

} // namespace

// Replaces the whole field list and closes the table, dropping its rows. Only the names decide
// whether a kept index fits; types, sizes and formats are taken from the list passed in.
void MemTable::SetFields(const QList<FieldDef> &fields)
{
    // Cells are found by field index, so the rows must go before the indexes get a new meaning.
    Close();
    // What these slots learnt are indexes into the old list.
    m_nameSlots.reset();
    KeptFieldIndexes &kept = t_keptFieldIndexes;
    for (int slot = 0; slot < kKeptFieldIndexes; ++slot) {
        KeptFieldIndex &e = kept.entries[size_t(slot)];
        if (!SameNames(e.names, fields))
            continue;
        m_fields = fields;
        m_index = e.index;
        m_textIndex = e.text;
        // Owner, slot and generation together let later look-ups check that the entry is still
        // this thread's and still about this list.
        m_keptIndex = {&kept, slot, e.generation, e.nameSlots};
        emit structureChanged();
        return;
    }
    m_fields.clear();
    m_index.clear();
    m_textIndex.clear();
    m_keptIndex = {};
    bool repeated = false;
    for (const FieldDef &f : fields) {
        // A repeated name is skipped, so fields behind it move up: for A, a, B the table has A at
        // 0 and B at 1.
        if (m_index.contains(KeyOf(f.name))) {
            repeated = true;
            continue;
        }
        IndexField(f.name, int(m_fields.size()));
        m_fields.append(f);
    }
    // A list naming a field twice keeps its first; it is not worth keeping.
    if (!repeated && !fields.isEmpty()) {
        const int slot = kept.next;
        kept.next = (kept.next + 1) % kKeptFieldIndexes;
        KeptFieldIndex &e = kept.entries[size_t(slot)];
        e.names.clear();
        e.names.reserve(fields.size());
        for (const FieldDef &f : fields)
            e.names.append(f.name);
        e.index = m_index;
        // The addresses learnt here were for the list this entry held before; their indexes would
        // be wrong for the new one.
        e.text.clear();
        // Tables still linked to the entry's former list now see another number and stop adding to
        // it.
        e.generation = ++g_keptFieldIndexGeneration;
        // New slots: a table still on the old list keeps the old ones.
        e.nameSlots = std::make_shared<NameSlot[]>(kNameSlots);
        m_keptIndex = {&kept, slot, e.generation, e.nameSlots};
    }
    emit structureChanged();
}

// A field is found by its name in capitals, and by the name as declared, so
// that a name written with small letters is not put in capitals at every look-up.
void MemTable::IndexField(const QString &name, int index)
{
    // Any change to the names makes indexes learnt earlier doubtful, so the caches and the link to
    // the kept entry are dropped before the name is added.
    m_nameSlots.reset();
    m_textIndex.clear();
    m_keptIndex = {};
    const QString key = KeyOf(name);
    m_index.insert(key, index);
    // "Name" is entered twice, as "NAME" and as "Name", both with the same index; "NAME" needs one
    // entry. The size of m_index is therefore not the number of fields.
    if (key != name)
        m_index.insert(name, index);
}

// Gives -1 for an unknown name. The name is tried as written first, and is put in capitals only
// when that fails.
int MemTable::FieldIndex(const QString &name) const
{
    // Names are nearly always written as they are kept, in capitals.
    if (const auto it = m_index.constFind(name); it != m_index.constEnd())
        return *it;
    return m_index.value(KeyOf(name), -1);
}

// The kept list's slots on the thread that keeps it, where every table of the
// list finds what any of them learnt; else the table's own.
MemTable::NameSlot *MemTable::NameSlots() const
{
    // The shared slots are written without a lock, so they serve only on the thread that owns
    // them; a table used on another thread falls through to slots of its own.
    if (m_keptIndex.nameSlots && m_keptIndex.owner == &t_keptFieldIndexes)
        return m_keptIndex.nameSlots.get();
    if (!m_nameSlots)
        m_nameSlots = std::make_shared<NameSlot[]>(kNameSlots);
    return m_nameSlots.get();
}

// Looks in one slot picked by the address of the name, which for a literal stays the same from
// call to call. Address, length and text must all agree, since a buffer can later hold another
// name at the same address. Empty names and those too long for the slot's text bypass it.
int MemTable::FieldIndex(QLatin1String name) const
{
    const int n = int(name.size());
    NameSlot *slot = nullptr;
    if (n > 0 && n < int(sizeof(NameSlot::text))) {
        // Literals lie close together: a multiplicative hash spreads them.
        const quint64 h = quint64(quintptr(name.data())) * 0x9E3779B97F4A7C15ull;
        // The high bits are taken because that is where the multiplication mixes the address best;
        // literals a few bytes apart would otherwise crowd into neighbouring slots.
        slot = &NameSlots()[h >> (64 - kNameSlotBits)];
        if (slot->data == name.data() && slot->size == n &&
            std::memcmp(slot->text, name.data(), size_t(n)) == 0)
            return slot->field;
    }
    const int i = FieldIndexByText(name);
    // Two names that share a slot simply replace each other. An unknown name is not remembered, so
    // it takes the full search each time and is found once a field of that name is added.
    if (slot && i >= 0) {
        slot->data = name.data();
        slot->size = n;
        slot->field = i;
        std::memcpy(slot->text, name.data(), size_t(n));
    }
    return i;
}

// Second step of the look-up: a hash by address, then the ordinary search by name. It takes names
// of any length, and what it learns can be passed to other tables of the same field list.
int MemTable::FieldIndexByText(QLatin1String name) const
{
    // Only a name written as declared is kept, and its text is compared again
    // (a buffer may be used anew): an exact comparison costs little.
    if (const auto it = m_textIndex.constFind(name.data()); it != m_textIndex.constEnd()) {
        // The length is compared before the bytes, so memcmp never reads past the shorter of the
        // two texts.
        const QByteArray &text = it->text;
        if (text.size() == name.size() && it->field < m_fields.size() &&
            std::memcmp(text.constData(), name.data(), size_t(name.size())) == 0)
            return it->field;
    }
    const int i = FieldIndex(QString(name));
    // A name found only by ignoring case is left out here, though the slots of the caller do take
    // it.
    if (i >= 0 && m_fields.at(i).name == name) {
        const NameText known{i, QByteArray(name.data(), name.size())};
        // Learnt for every table of the same kept list on this thread.
        KeptFieldIndexes *kept = static_cast<KeptFieldIndexes *>(m_keptIndex.owner);
        // The owner is checked first: the entry may be read only on its own thread. The generation
        // then shows whether SetFields has given the entry to another list, in which case the name
        // is learnt for this table alone.
        if (kept == &t_keptFieldIndexes &&
            kept->entries[size_t(m_keptIndex.slot)].generation == m_keptIndex.generation) {
            QHash<const char *, NameText> &text = kept->entries[size_t(m_keptIndex.slot)].text;
            // Names built in passing buffers have ever new addresses, so the hash is capped at
            // four per field: a list of 10 fields keeps up to 40 addresses. Beyond that, names are
            // still found, but by the slower search.
            if (text.size() < 4 * m_fields.size())
                text.insert(name.data(), known);
            // Taken over whole, so this table also gains what others of the same list have learnt;
            // QHash shares its data until one side changes it.
            m_textIndex = text;
        } else {
            m_textIndex.insert(name.data(), known);
        }
    }
    return i;
}

// Throws for an unknown name, where FieldIndex gives -1. The handle keeps this table's address and
// the field's index, so it must not outlive the table and should be fetched anew when the fields
// change.
MemField MemTable::FieldByName(QLatin1String name)
{
    const int i = FieldIndex(name);
    if (i < 0)
        throw MemTableError("field not found: " + std::string(name.data(), size_t(name.size())));
    return MemField(this, i);
}

MemField MemTable::FieldByName(const QString &name)
{
    const int i = FieldIndex(name);
    if (i < 0)
        throw MemTableError("field not found: " + name.toStdString());
    return MemField(this, i);
}

MemField MemTable::FieldByIndex(int index)
{
    if (index < 0 || index >= m_fields.size())
        throw MemTableError("field index out of range");
    return MemField(this, index);
}

// An unknown field is passed over without an error. The rows stay as they are, but a reset is sent
// because every shown text of the column may differ.
void MemTable::SetDisplayFormat(const QString &field, const QString &format)
{
    const int i = FieldIndex(field);
    if (i >= 0) {
        m_fields[i].displayFormat = format;
        NotifyReset();
    }
}

// Does nothing on an open table. Sort and filter settings made while it was closed take effect
// here, through RebuildView. AfterOpen runs once the cursor stands on the first row, and
// AfterScroll follows it.
void MemTable::Open()
{
    if (Active())
        return;
    m_state = State::Browse;
    RebuildView();
    m_current = m_view.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_view.empty();
    NotifyReset();
    if (AfterOpen)
        AfterOpen(*this);
    FireScroll();
}

// Drops all rows, and a pending edit with them: neither Post nor AfterCancel runs. Field list,
// sort and filter settings remain for the next Open.
void MemTable::Close()
{
    m_rows.clear();
    m_view.clear();
    m_viewIsIdentity = true;
    m_current = -1;
    m_eof = m_bof = true;
    m_state = State::Inactive;
    m_nextRecId = 1;
    // Record ids start again at 1, but stamps keep rising across a close, so a stamp noted earlier
    // can never be mistaken for a newer one.
    m_nonAppendStamp = ++m_stamp;
    NotifyReset();
}

// Removes the rows and any pending edit but leaves the table open if it was open. m_viewIsIdentity
// is not touched, since it depends on the sort and the filter, not on the rows.
void MemTable::EmptyTable()
{
    const bool wasActive = Active();
    m_rows.clear();
    m_view.clear();
    m_current = -1;
    m_eof = m_bof = true;
    m_nextRecId = 1;
    m_nonAppendStamp = ++m_stamp;
    m_state = wasActive ? State::Browse : State::Inactive;
    NotifyReset();
    if (wasActive)
        FireScroll();
}

// Counts the visible rows; those the filter hides are not included.
int MemTable::RecordCount() const
{
    return int(m_view.size());
}

void MemTable::CheckActive(const char *what) const
{
    if (!Active())
        throw MemTableError(std::string("table is closed: ") + what);
}

// Every move of the cursor begins here. A pending row is posted first, and if BeforePost refuses
// it the table is still editing, so the call throws and the cursor stays where the refused row can
// be corrected or cancelled.
void MemTable::RequireBrowse(const char *what)
{
    CheckActive(what);
    if (IsEditing())
        Post();
    if (IsEditing())
        throw MemTableError(std::string("pending row was refused: ") + what);
}

// Clamps the target into the view: with 7 rows, 10 becomes 6 and -5 becomes 0, while an empty view
// gives -1. The m_bof and m_eof flags are left to the callers.
void MemTable::MoveTo(int visible, bool fireScroll)
{
    const int old = m_current;
    m_current = m_view.empty() ? -1 : std::clamp(visible, 0, int(m_view.size()) - 1);
    // Silent when the number does not change. Callers that put another row at the same position
    // set m_current to -1 beforehand to force the signal.
    if (old != m_current && !ControlsDisabled())
        emit currentChanged(m_current);
    if (fireScroll)
        FireScroll();
}

void MemTable::FireScroll()
{
    if (AfterScroll)
        AfterScroll(*this);
}

void MemTable::First()
{
    RequireBrowse("First");
    MoveTo(0);
    m_bof = true;
    m_eof = m_view.empty();
}

void MemTable::Last()
{
    RequireBrowse("Last");
    MoveTo(int(m_view.size()) - 1);
    m_eof = true;
    m_bof = m_view.empty();
}

// m_eof is set by a step that finds no further row, not by reaching the last one. With 3 rows and
// the cursor on the first, two calls reach the third row and the next call sets m_eof without
// moving, so a loop until m_eof also handles the last row.
void MemTable::Next()
{
    RequireBrowse("Next");
    if (m_current + 1 < int(m_view.size())) {
        MoveTo(m_current + 1);
        m_eof = false;
        m_bof = false;
    } else {
        m_eof = true;
    }
}

// Mirror of Next: m_bof is set when there is no row before the current one, and the cursor then
// stays.
void MemTable::Prior()
{
    RequireBrowse("Prior");
    if (m_current > 0) {
        MoveTo(m_current - 1);
        m_bof = false;
        m_eof = false;
    } else {
        m_bof = true;
    }
}

// Counts from 1 within the view. A row being inserted has no place yet and gives 0, as does an
// empty view.
int MemTable::RecNo() const
{
    if (m_state == State::Insert)
        return 0;
    return m_current < 0 ? 0 : m_current + 1;
}

void MemTable::SetRecNo(int recNo)
{
    RequireBrowse("RecNo");
    MoveTo(recNo - 1);
    m_eof = m_bof = false;
}

// During an insert this is the id set aside for the new row. It is used up only when Post
// succeeds; after Cancel the next insert gets the same one.
int MemTable::RecId() const
{
    if (m_state == State::Insert || m_state == State::Edit)
        return m_buffer.recId;
    if (m_current < 0)
        return 0;
    return m_rows[m_view[m_current]].recId;
}

// Finds a record in the view by its id, which survives sorting and filtering where a position does
// not. A record that the filter hides is not found, and the cursor then stays.
bool MemTable::GotoRecId(int recId)
{
    RequireBrowse("GotoRecId");
    // Records are unique: looked for outwards from the current row, where the
    // wanted one nearly always is.
    const int n = int(m_view.size());
    const int bas = std::clamp(m_current, 0, std::max(n - 1, 0));
    for (int d = 0; d < n; ++d) {
        // With the cursor at 5 this tries 5 and 4, then 6 and 3, then 7 and 2, so each row is
        // looked at once.
        for (const int i : {bas + d, bas - d - 1}) {
            if (i >= 0 && i < n && m_rows[size_t(m_view[size_t(i)])].recId == recId) {
                MoveTo(i);
                m_eof = m_bof = false;
                return true;
            }
        }
        // Both directions have run past the ends of the view.
        if (bas + d >= n && bas - d - 1 < 0)
            break;
    }
    return false;
}

// Moves to the first visible row whose named fields, separated by semicolons, all match the
// values. The search starts at the top of the view, not at the cursor; without a match it returns
// false and the cursor stays.
bool MemTable::Locate(const QString &fields, const QVariantList &values, int options)
{
    RequireBrowse("Locate");
    const QStringList names = fields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (names.size() != values.size())
        throw MemTableError("Locate: fields and values differ in count");
    QList<int> idx;
    QVariantList wanted;
    for (int i = 0; i < names.size(); ++i) {
        const int f = FieldIndex(names[i].trimmed());
        if (f < 0)
            throw MemTableError("field not found: " + names[i].toStdString());
        idx.append(f);
        // Brought to the field's type as stored cells are, so the text "12" finds the number 12,
        // and a GUID in small letters finds its form in capitals.
        wanted.append(Coerce(m_fields.at(f), values[i]));
    }
    const Qt::CaseSensitivity cs =
        (options & CaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (int v = 0; v < int(m_view.size()); ++v) {
        const Row &row = m_rows[m_view[v]];
        bool all = true;
        for (int i = 0; i < idx.size() && all; ++i) {
            const QVariant have = row.values.value(idx[i]);
            const QVariant &want = wanted[i];
            const FieldType t = m_fields.at(idx[i]).type;
            if (t == FieldType::String || t == FieldType::Memo || t == FieldType::Guid) {
                // A null reads as empty text, so a null and an empty string match each other here.
                // With PartialKey an empty wanted text fits every row.
                const QString h = have.toString();
                const QString w = want.toString();
                all = (options & PartialKey) ? h.startsWith(w, cs) : h.compare(w, cs) == 0;
                if (all && have.isNull() != want.isNull() && !w.isEmpty())
                    all = false;
            } else {
                // Numbers, dates and the like are compared whole; the options for case and partial
                // keys have no effect on them.
                all = Compare(have, want) == 0;
            }
        }
        if (all) {
            MoveTo(v);
            m_eof = m_bof = false;
            return true;
        }
    }
    return false;
}

// Prepares an empty row in the buffer; m_rows, m_view and m_current stay untouched until Post,
// which is why Cancel has so little to undo.
void MemTable::BeginEditRow(State state, bool append)
{
    RequireBrowse(state == State::Insert ? "Insert" : "Edit");
    m_buffer = Row{};
    m_buffer.values = CellRow(m_fields.size());
    m_buffer.recId = m_nextRecId;
    // The place is a physical one. If the view is {2, 5} and the cursor is on its second row,
    // Insert puts the new row at 5, before the current one; an append or an empty view puts it
    // behind all rows, hidden ones included.
    if (append || m_current < 0)
        m_insertAt = int(m_rows.size());
    else
        m_insertAt = m_view[m_current];
    // Must be set before OnNewRecord, so that the hook can write default values into the buffer.
    m_state = State::Insert;
    m_eof = m_bof = false;
    if (OnNewRecord)
        OnNewRecord(*this);
    FireScroll();
}

void MemTable::Append()
{
    BeginEditRow(State::Insert, true);
}

void MemTable::Insert()
{
    BeginEditRow(State::Insert, false);
}

// An edit or insert already under way goes on with its buffer. With no current row, an insert is
// started instead.
void MemTable::Edit()
{
    CheckActive("Edit");
    if (IsEditing())
        return;
    if (m_current < 0) {
        Insert();
        return;
    }
    // Changes go to this copy. The stored row stays as it was, for Cancel to fall back on and for
    // StoredValue and StoredCellKept to compare with.
    m_buffer = m_rows[m_view[m_current]];
    m_state = State::Edit;
}

// True if the row was stored or nothing was pending; false if BeforePost refused, in which case
// state and buffer are kept. BeforePost may still change fields, since the table is editing while
// it runs.
bool MemTable::Post()
{
    CheckActive("Post");
    if (!IsEditing())
        return true;
    if (BeforePost && !BeforePost(*this))
        return false;
    int visible = -1;
    m_buffer.stamp = ++m_stamp;
    if (m_state == State::Insert) {
        // m_nonAppendStamp stays behind m_stamp only when the row is added behind all others in an
        // unsorted, unfiltered view; any other insert may move rows already there.
        if (size_t(m_insertAt) != m_rows.size() || !m_viewIsIdentity)
            m_nonAppendStamp = m_stamp;
        m_rows.insert(m_rows.begin() + m_insertAt, m_buffer);
        ++m_nextRecId;
        const int physical = m_insertAt;
        // Set before any signal goes out, so that listeners read the stored rows and not the
        // buffer.
        m_state = State::Browse;
        if (m_viewIsIdentity) {
            // An identity view only grows by its next number, wherever the row went: {0, 1, 2}
            // becomes {0, 1, 2, 3}, and after an insert at 1 its second entry already means the
            // new row.
            m_view.push_back(int(m_view.size()));
            visible = physical;
            // While controls are disabled, one reset at the end stands for every single change.
            if (ControlsDisabled())
                m_pendingReset = true;
            else
                emit rowInserted(visible);
        } else {
            RebuildView();
            const auto it = std::find(m_view.begin(), m_view.end(), physical);
            // A new row that the filter hides has no position, so the cursor goes to the last
            // visible row.
            visible = it == m_view.end() ? int(m_view.size()) - 1 : int(it - m_view.begin());
            NotifyReset();
        }
    } else {
        m_nonAppendStamp = m_stamp;
        // Read before the rebuild, which may give the row another position in the view or none.
        const int physical = m_view[m_current];
        m_rows[physical] = m_buffer;
        m_state = State::Browse;
        if (m_viewIsIdentity) {
            visible = m_current;
            if (ControlsDisabled())
                m_pendingReset = true;
            else
                emit rowChanged(visible);
        } else {
            RebuildView();
            const auto it = std::find(m_view.begin(), m_view.end(), physical);
            // Found again by its physical index, since a changed key may have moved it. If the
            // filter now hides it, the cursor keeps its position, clamped by MoveTo.
            visible = it == m_view.end() ? m_current : int(it - m_view.begin());
            NotifyReset();
        }
    }
    m_buffer = Row{};
    // No AfterScroll here; AfterPost tells of the change.
    MoveTo(visible, false);
    m_eof = m_bof = false;
    if (AfterPost)
        AfterPost(*this);
    return true;
}

// The cursor has not moved since the edit began, so dropping the buffer brings the earlier row
// back. AfterScroll is fired because the fields now read differently.
void MemTable::Cancel()
{
    if (!IsEditing())
        return;
    m_state = State::Browse;
    m_buffer = Row{};
    if (AfterCancel)
        AfterCancel(*this);
    FireScroll();
}

// During an insert this only cancels the new row and deletes nothing stored. During an edit the
// changes are dropped and the stored row is deleted. BeforeDelete can stop it by returning false.
void MemTable::Delete()
{
    CheckActive("Delete");
    if (m_state == State::Insert) {
        Cancel();
        return;
    }
    if (m_state == State::Edit)
        Cancel();
    if (m_current < 0)
        throw MemTableError("Delete on an empty table");
    if (BeforeDelete && !BeforeDelete(*this))
        return;
    const int visible = m_current;
    const int physical = m_view[visible];
    m_rows.erase(m_rows.begin() + physical);
    m_nonAppendStamp = ++m_stamp;
    if (m_viewIsIdentity) {
        // The rows behind the erased one move down by one, so {0, 1, 2} without its second row is
        // {0, 1}: the last number goes, whichever row was deleted.
        m_view.pop_back();
        if (ControlsDisabled())
            m_pendingReset = true;
        else
            emit rowRemoved(visible);
    } else {
        RebuildView();
        NotifyReset();
    }
    // The position may keep its number while another row now stands there; -1 makes MoveTo report
    // it. Deleting the last of 3 rows moves the cursor from 2 to 1.
    m_current = -1;
    MoveTo(std::min(visible, int(m_view.size()) - 1), false);
    m_eof = m_view.empty();
    m_bof = m_view.empty();
    if (AfterDelete)
        AfterDelete(*this);
    FireScroll();
}

// The row under test by the filter comes first, then the edit buffer, then the stored row at the
// cursor. FloatValue repeats this order, and the two must stay in step.
QVariant MemTable::ReadValue(int field) const
{
    if (m_filterRow)
        return m_filterRow->values.value(field);
    if (m_state == State::Insert || m_state == State::Edit)
        return m_buffer.values.value(field);
    if (m_current < 0)
        return QVariant();
    return m_rows[m_view[m_current]].values.value(field);
}

// Throws unless an edit or insert is under way; the value is brought to the field's type before it
// enters the buffer.
void MemTable::WriteValue(int field, const QVariant &value)
{
    if (!IsEditing())
        throw MemTableError("table is not in edit or insert state: " +
                            m_fields.value(field).name.toStdString());
    m_buffer.values.set(field, Coerce(m_fields.at(field), value));
}

namespace {

// A GUID's text in capitals: its letters are hex digits, put up without the
// case tables.
QString GuidText(const QUuid &id)
{
    QString s = id.toString(QUuid::WithBraces);
    for (QChar &c : s) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
            c = QChar(c.unicode() - 'a' + 'A');
    }
    return s;
}

} // namespace

// Turns a value into the form in which cells of this field are kept, so that comparing and sorting
// meet one type per column. Null and invalid values all become an invalid QVariant.
QVariant MemTable::Coerce(const FieldDef &def, const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QVariant();
    switch (def.type) {
    case FieldType::Small:
    case FieldType::Integer: {
        // Rounded and not cut off: 2.6 becomes 3.
        if (value.metaType().id() == QMetaType::Double || value.metaType().id() == QMetaType::Float)
            return int(std::lround(value.toDouble()));
        if (value.metaType().id() == QMetaType::QString)
            return int(std::lround(FormatSettings::StrToFloatDef(value.toString(), 0.0)));
        return value.toInt();
    }
    case FieldType::LargeInt:
        if (value.metaType().id() == QMetaType::Double)
            return qint64(std::llround(value.toDouble()));
        return value.toLongLong();
    case FieldType::Float:
        if (value.metaType().id() == QMetaType::QString)
            return FormatSettings::StrToFloatDef(value.toString(), 0.0);
        return value.toDouble();
    case FieldType::String: {
        QString s = value.toString();
        // A size of 0 sets no limit; longer text is shortened without an error.
        if (def.size > 0 && s.size() > def.size)
            s.truncate(def.size);
        return s;
    }
    case FieldType::Memo:
        return value.toString();
    case FieldType::DateTime: {
        if (value.metaType().id() == QMetaType::QDateTime)
            return value;
        if (value.metaType().id() == QMetaType::QDate)
            return value.toDate().startOfDay();
        // Unreadable text becomes a null cell, not an invalid date that would count as a value.
        if (value.metaType().id() == QMetaType::QString) {
            const QDateTime dt = ParseDateTime(value.toString());
            return dt.isValid() ? QVariant(dt) : QVariant();
        }
        return value.toDateTime();
    }
    case FieldType::Guid: {
        if (value.metaType().id() == QMetaType::QUuid)
            return GuidText(value.toUuid());
        const QString s = value.toString().trimmed();
        const QUuid id = QUuid::fromString(s);
        // The parser gives a null id both for unreadable text and for the GUID of zeros; the
        // prefix keeps the braced zero GUID out of the first case. Unreadable text is kept as it
        // is, in capitals.
        return id.isNull() && !s.startsWith(QLatin1String("{00000000")) ? QVariant(s.toUpper())
                                                                        : QVariant(GuidText(id));
    }
    case FieldType::Boolean:
        // Only "1" and "true" are true, whatever their case and outer spaces. QVariant's own rule
        // would make true of almost any other text, "no" included.
        if (value.metaType().id() == QMetaType::QString) {
            const QString s = value.toString().trimmed().toLower();
            return s == QLatin1String("1") || s == QLatin1String("true");
        }
        return value.toBool();
    case FieldType::Blob:
        return value.toByteArray();
    }
    return value;
}

// Text for display: the field's format applies to numbers and dates and is ignored for the other
// types. A null shows as empty text.
QString MemTable::FormatValue(const FieldDef &def, const QVariant &value)
{
    if (value.isNull())
        return QString();
    switch (def.type) {
    case FieldType::Float:
        return def.displayFormat.isEmpty()
                   ? FormatSettings::FloatToStr(value.toDouble())
                   : FormatSettings::FormatFloat(def.displayFormat, value.toDouble());
    case FieldType::Small:
    case FieldType::Integer:
    case FieldType::LargeInt:
        return def.displayFormat.isEmpty()
                   ? value.toString()
                   : FormatSettings::FormatFloat(def.displayFormat, value.toDouble());
    case FieldType::DateTime: {
        const QDateTime dt = value.toDateTime();
        return def.displayFormat.isEmpty() ? FormatSettings::DateTimeToStr(dt)
                                           : FormatSettings::FormatDateTime(def.displayFormat, dt);
    }
    case FieldType::Boolean:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return value.toString();
    }
}

// Asks the filter hook about one row. The hook reads fields through this same table, so ReadValue
// is pointed at the row meanwhile. The pointer leads into m_rows, so the hook must not add or
// remove rows.
bool MemTable::Accepts(int physical)
{
    if (!m_filtered || !OnFilterRecord)
        return true;
    m_filterRow = &m_rows[physical];
    bool ok = false;
    try {
        ok = OnFilterRecord(*this);
    } catch (...) {
        // Without this, every later read would still return the row at which the hook threw.
        m_filterRow = nullptr;
        throw;
    }
    m_filterRow = nullptr;
    return ok;
}

// Builds m_view anew: filter first, then sort. It leaves the cursor alone, so callers must place
// it afterwards, since the old position may mean another row or none.
void MemTable::RebuildView()
{
    m_nonAppendStamp = ++m_stamp;
    m_view.clear();
    m_view.reserve(m_rows.size());
    for (int i = 0; i < int(m_rows.size()); ++i) {
        if (Accepts(i))
            m_view.push_back(i);
    }
    QList<int> keys;
    for (const QString &f : m_sortFields) {
        const int i = FieldIndex(f);
        if (i >= 0)
            keys.append(i);
    }
    if (!keys.isEmpty()) {
        // A key of whole numbers (a reference, a type) is read once a row, not
        // twice a comparison: a list of a month's rows sorts in a blink.
        struct WholeKey
        {
            bool whole = true;
            std::vector<qint64> values; // by physical row, 0 for a null
            std::vector<bool> nulls;
        };
        std::vector<WholeKey> wholeKeys(keys.size());
        for (int k = 0; k < keys.size(); ++k) {
            WholeKey &key = wholeKeys[k];
            key.values.resize(m_rows.size());
            key.nulls.resize(m_rows.size());
            // The arrays are indexed by physical row, but only visible rows are read, since no
            // others take part in the sort.
            for (const int i : m_view) {
                const QVariant v = m_rows[i].values.value(keys[k]);
                const int id = v.metaType().id();
                if (v.isNull()) {
                    key.nulls[i] = true;
                } else if (id == QMetaType::Int || id == QMetaType::LongLong ||
                           id == QMetaType::Short) {
                    key.values[i] = v.toLongLong();
                } else {
                    // One text, double or date is enough to send the whole column to Compare, so
                    // that a column is never ordered by two rules.
                    key.whole = false;
                    break;
                }
            }
            if (!key.whole)
                key = WholeKey{false, {}, {}};
        }
        // Stable, and m_view starts in physical order, so rows with equal keys stay in the order
        // in which they are stored. Keys 3, null, 3 give the view {1, 0, 2}, and {0, 2, 1} when
        // descending.
        std::stable_sort(m_view.begin(), m_view.end(), [&](int a, int b) {
            for (int k = 0; k < keys.size(); ++k) {
                const WholeKey &key = wholeKeys[k];
                int c;
                if (!key.whole)
                    c = Compare(m_rows[a].values.value(keys[k]), m_rows[b].values.value(keys[k]));
                else if (key.nulls[a] || key.nulls[b])
                    c = key.nulls[a] == key.nulls[b] ? 0 : (key.nulls[a] ? -1 : 1);
                else
                    c = key.values[a] < key.values[b] ? -1
                                                      : (key.values[a] > key.values[b] ? 1 : 0);
                // The first key that differs decides. Keys without an entry in m_sortDescending
                // ascend; descending turns the null rule round as well, so nulls come last.
                if (c != 0)
                    return m_sortDescending.value(k, false) ? c > 0 : c < 0;
            }
            return false;
        });
    }
    // True means that every entry of m_view equals its position, which lets Post and Delete adjust
    // the view without a rebuild. An active filter rules it out even if it accepts all rows.
    m_viewIsIdentity = keys.isEmpty() && !(m_filtered && OnFilterRecord);
}

int MemTable::PhysicalRow(int visible) const
{
    return m_view.at(visible);
}

void MemTable::SetFiltered(bool on)
{
    if (m_filtered == on)
        return;
    m_filtered = on;
    Refilter();
}

// Applies the filter and sort again and keeps the cursor on the same record. Needed whenever the
// outcome of OnFilterRecord may have changed. A closed table is left for Open to handle.
void MemTable::Refilter()
{
    if (!Active()) {
        return;
    }
    RequireBrowse("Filter");
    // Taken after the pending row is posted, because positions lose their meaning in the rebuild
    // while the id does not.
    const int recId = RecId();
    RebuildView();
    NotifyReset();
    m_current = -1;
    // If the filter now hides the record, the cursor goes to the first visible row.
    int pos = 0;
    for (int i = 0; i < int(m_view.size()); ++i) {
        if (m_rows[m_view[i]].recId == recId) {
            pos = i;
            break;
        }
    }
    MoveTo(pos);
    m_bof = true;
    m_eof = m_view.empty();
}

// The order stays in force: rows posted or appended later are sorted in as well, until ClearSort.
void MemTable::SortBy(const QStringList &fields, const QList<bool> &descending)
{
    m_sortFields = fields;
    m_sortDescending = descending;
    Refilter();
}

void MemTable::ClearSort()
{
    SortBy({});
}

// Calls nest, so each needs its own EnableControls; signals start again when the count is back at
// 0.
void MemTable::DisableControls()
{
    ++m_disableCount;
}

void MemTable::EnableControls()
{
    // A surplus call does nothing, since the count never falls below 0. The reset goes out before
    // the position, so that listeners have the new rows when they learn which is current.
    if (m_disableCount > 0 && --m_disableCount == 0 && m_pendingReset) {
        m_pendingReset = false;
        emit rowsReset();
        emit currentChanged(m_current);
    }
}

void MemTable::NotifyReset()
{
    if (ControlsDisabled()) {
        m_pendingReset = true;
        return;
    }
    emit rowsReset();
}

void MemTable::CopyStructureFrom(const MemTable &source)
{
    SetFields(source.m_fields);
}

// Copies the fields and the visible rows of the source, in its sorted order; hidden rows and a
// pending edit stay behind. The copies get ids of their own, from 1.
void MemTable::CopyFrom(const MemTable &source)
{
    CopyStructureFrom(source);
    Open();
    QList<QVariantList> rows;
    rows.reserve(source.RecordCount());
    for (int v = 0; v < int(source.m_view.size()); ++v)
        rows.append(source.m_rows[source.m_view[v]].values.toList());
    AppendRows(rows);
}

// Keeps all stored rows, hidden ones included, but no edit in progress, field list, sort or
// filter. A currentRecId of 0 means that there was no current row.
MemTable::Snapshot MemTable::TakeSnapshot() const
{
    Snapshot s;
    s.rows = m_rows;
    s.nextRecId = m_nextRecId;
    s.currentRecId =
        (m_current >= 0 && m_current < int(m_view.size())) ? m_rows[m_view[m_current]].recId : 0;
    return s;
}

// Puts the rows back under the present sort and filter. The fields are not part of a snapshot, so
// the table must still have those it was taken with. A pending edit is dropped without
// AfterCancel.
void MemTable::RestoreSnapshot(const Snapshot &snapshot)
{
    CheckActive("RestoreSnapshot");
    if (IsEditing()) {
        m_state = State::Browse;
        m_buffer = Row{};
    }
    m_rows = snapshot.rows;
    m_nextRecId = snapshot.nextRecId;
    // The restored rows carry their old stamps; it is the new m_nonAppendStamp set in here that
    // shows the change.
    RebuildView();
    NotifyReset();
    m_current = -1;
    MoveTo(m_view.empty() ? -1 : 0, false);
    m_bof = true;
    m_eof = m_view.empty();
    if (snapshot.currentRecId <= 0 || !GotoRecId(snapshot.currentRecId))
        FireScroll();
}

// Loads in parts grow the rows geometrically, not by each part.
void MemTable::ReserveRows(qsizetype more)
{
    // With 1000 rows in a capacity of 1000, a part of 100 reserves 2000 and not 1100, so the next
    // nine such parts cause no copying.
    const size_t needed = m_rows.size() + size_t(more);
    if (needed > m_rows.capacity())
        m_rows.reserve(std::max(needed, m_rows.capacity() * 2));
}

// Adds many rows with one rebuild and one reset at the end. A closed table is opened first, which
// fires AfterOpen; the hooks for new and posted rows are not called.
void MemTable::AppendRows(const QList<QVariantList> &rows)
{
    if (!Active())
        Open();
    RequireBrowse("AppendRows");
    ReserveRows(rows.size());
    for (const QVariantList &values : rows) {
        Row row;
        row.recId = m_nextRecId++;
        row.stamp = ++m_stamp;
        row.values = CellRow(m_fields.size());
        // Values are matched by position: surplus ones are ignored, and a short row leaves its
        // last cells unset.
        for (int i = 0; i < m_fields.size() && i < values.size(); ++i)
            row.values.set(i, Coerce(m_fields.at(i), values[i]));
        m_rows.push_back(std::move(row));
    }
    RowsAppended();
}

// As above, but it empties the caller's list row by row, so that a large load is not held twice in
// full.
void MemTable::AppendRows(QList<QVariantList> &&rows)
{
    if (!Active())
        Open();
    RequireBrowse("AppendRows");
    ReserveRows(rows.size());
    for (QVariantList &values : rows) {
        Row row;
        row.recId = m_nextRecId++;
        row.stamp = ++m_stamp;
        row.values = CellRow(m_fields.size());
        for (int i = 0; i < m_fields.size() && i < values.size(); ++i)
            row.values.set(i, Coerce(m_fields.at(i), values[i]));
        values = QVariantList(); // the loaded rows' memory goes back as it is copied
        m_rows.push_back(std::move(row));
    }
    rows.clear();
    RowsAppended();
}

// Takes the cells over without Coerce, so the caller must supply them in field order and in the
// types the fields call for.
void MemTable::AdoptRows(std::vector<CellRow> &&rows)
{
    if (!Active())
        Open();
    RequireBrowse("AdoptRows");
    ReserveRows(qsizetype(rows.size()));
    for (CellRow &values : rows)
        m_rows.push_back(Row{m_nextRecId++, ++m_stamp, std::move(values)});
    rows.clear();
    RowsAppended();
}

// Shared end of the bulk loads. The cursor goes to the first visible row, not to the first new
// one.
void MemTable::RowsAppended()
{
    RebuildView();
    NotifyReset();
    MoveTo(0, false);
    m_bof = true;
    m_eof = m_view.empty();
    FireScroll();
}

// Reads the stored row even while it is being edited, so changes in the buffer do not show here. A
// row outside the view gives a null.
QVariant MemTable::ValueAt(int visibleRow, int field) const
{
    if (visibleRow < 0 || visibleRow >= int(m_view.size()))
        return QVariant();
    return m_rows[m_view[visibleRow]].values.value(field);
}

// The current row's value as last posted, for comparing with the one being edited. A new row has
// none and gives a null.
QVariant MemTable::StoredValue(int field) const
{
    if (m_state == State::Insert || m_current < 0 || m_current >= int(m_view.size()))
        return QVariant();
    return m_rows[m_view[m_current]].values.value(field);
}

// Tells whether the edit has left this cell as it is stored. False outside an edit, and also while
// a filter is reading rows.
bool MemTable::StoredCellKept(int field) const
{
    if (m_state != State::Edit || m_current < 0 || m_current >= int(m_view.size()) || m_filterRow)
        return false;
    return m_buffer.values.sameCell(field, m_rows[m_view[m_current]].values);
}

double MemTable::FloatValue(int field)
{
    // Other types take the ordinary way, and a bad index goes there too because FieldByIndex
    // throws for it.
    if (field < 0 || field >= m_fields.size() || m_fields.at(field).type != FieldType::Float)
        return FieldByIndex(field).AsFloat();
    const CellRow *row = nullptr;
    if (m_filterRow)
        row = &m_filterRow->values;
    else if (IsEditing())
        row = &m_buffer.values;
    else if (m_current >= 0)
        row = &m_rows[m_view[m_current]].values;
    double value = 0.0;
    // A double or a null reads as AsFloat reads it; a text, say, goes through it.
    if (!row || row->realOrNull(field, value))
        return value;
    return FieldByIndex(field).AsFloat();
}

// Writes a number straight into the buffer, sparing the QVariant and Coerce, which would leave a
// double in a Float field unchanged anyway.
void MemTable::SetFloat(int field, double value)
{
    // Whatever the short way does not cover goes through SetValue, which also throws when the
    // table is not being edited.
    if (field < 0 || field >= m_fields.size() || m_fields.at(field).type != FieldType::Float ||
        !IsEditing() || std::isnan(value)) {
        FieldByIndex(field).SetValue(value);
        return;
    }
    m_buffer.values.setNumber(field, value);
}

// Formats the stored value, like ValueAt; a field or row out of range gives empty text and does
// not throw.
QString MemTable::DisplayTextAt(int visibleRow, int field) const
{
    if (field < 0 || field >= m_fields.size())
        return QString();
    return FormatValue(m_fields[field], ValueAt(visibleRow, field));
}
