/*
 * Pulls DataSet rows out of XML in one forward pass and hands them to a MemTable in a single step
 * at the end. The entry functions put a QXmlStreamReader over the input, walk it to the holder
 * element, let DataSetStream read the schema and the rows, and drain the rest before calling
 * Finish. All steps share that one reader, so each must leave it at the end of the element it was
 * given. The columns are settled before the first row is stored, and the rows wait in memory until
 * the input has ended without an error.
 */
#include "DataSetReader.h"

#include <vector>

#include <QBuffer>
#include <QDateTime>
#include <QHash>
#include <QIODevice>
#include <QXmlStreamReader>

#include "memdata/CellRow.h"
#include "memdata/MemTable.h"

namespace {

// Text that does not fit a number, boolean or date gives an invalid QVariant rather than 0 or
// false, so that it cannot pass for a real value.
QVariant XmlValue(FieldType type, const QString &text)
{
    bool ok = false;
    switch (type) {
    case FieldType::Small:
    case FieldType::Integer: {
        const int value = text.trimmed().toInt(&ok);
        if (ok)
            return value;
        // A whole number may come in decimal form: "12.00" fails toInt and becomes 12 here, and
        // "2.5" is rounded to 3.
        const double d = text.trimmed().toDouble(&ok);
        return ok ? QVariant(int(qRound64(d))) : QVariant();
    }
    case FieldType::LargeInt: {
        const qint64 value = text.trimmed().toLongLong(&ok);
        return ok ? QVariant(value) : QVariant();
    }
    case FieldType::Float: {
        const double value = text.trimmed().toDouble(&ok);
        return ok ? QVariant(value) : QVariant();
    }
    case FieldType::Boolean: {
        const QString t = text.trimmed().toLower();
        if (t == QLatin1String("true") || t == QLatin1String("1"))
            return true;
        if (t == QLatin1String("false") || t == QLatin1String("0"))
            return false;
        return QVariant();
    }
    case FieldType::DateTime: {
        // xs:dateTime, with or without an offset; kept as the local wall time.
        const QString t = text.trimmed();
        QDateTime dt = QDateTime::fromString(t, Qt::ISODateWithMs);
        if (!dt.isValid())
            dt = QDateTime::fromString(t, Qt::ISODate);
        if (!dt.isValid())
            return QVariant();
        // Building the value anew from date and time drops the offset without converting:
        // 2024-05-01T10:00:00+03:00 stays 10:00 whatever zone the machine is in.
        return QDateTime(dt.date(), dt.time());
    }
    default:
        return text;
    }
}

// The tables the schema declares, in its order, each with its columns.
struct SchemaTables
{
    // A list and not a hash, because Columns takes the first declared table when it is given no
    // name.
    QList<QPair<QString, QStringList>> tables;

    // Finds the table or adds it without columns. The pointer goes into the list, so use it at
    // once: adding another table may move the entries.
    QStringList *Table(const QString &name)
    {
        for (auto &t : tables) {
            if (t.first == name)
                return &t.second;
        }
        tables.append({name, {}});
        return &tables.last().second;
    }
    // The columns of `name`; of the first table when `name` is empty.
    QStringList Columns(const QString &name) const
    {
        for (const auto &t : tables) {
            if (name.isEmpty() || t.first == name)
                return t.second;
        }
        return {};
    }
};

// One pass over one holder element: construct it, call ReadHolder at most once, then Finish, which
// moves the collected rows out. It keeps references to the reader and the table, so both must
// outlive it.
class DataSetStream
{
public:
    DataSetStream(QXmlStreamReader &reader, MemTable &target, const QString &rowName,
                  const QStringList &columns)
        : m_r(reader)
        , m_target(target)
        , m_rowName(rowName)
        , m_columns(columns)
    {
        // A table that already has fields keeps them: this marks them ready, and neither the given
        // columns nor the schema's are used afterwards.
        if (target.FieldCount() > 0)
            TakeFields();
    }

    // The reader stands on the holder's start element; reads it to its end.
    void ReadHolder()
    {
        int position = 0;
        // Each branch must consume its element to the end, or the next turn would step into its
        // children and the positions would be wrong. Both name and position have to fit: a
        // diffgram that comes first is skipped and gives no rows.
        while (m_r.readNextStartElement()) {
            if (position == 0 && m_r.name() == QLatin1String("schema"))
                ReadSchema();
            else if (position == 1 && m_r.name() == QLatin1String("diffgram"))
                ReadDiffgram();
            else
                m_r.skipCurrentElement();
            ++position;
        }
    }

    // Gives the table its fields and, when the whole input was read, the rows.
    DataSetReader::Result Finish()
    {
        DataSetReader::Result result;
        // No row was met, so the fields are still open. The table gets them from the given columns
        // or the schema and is opened below, even when the input turns out to be faulty, so that
        // an empty answer still leaves a table with its columns.
        if (!m_fieldsReady)
            MakeFields(m_rowName, {});
        if (!m_target.Active())
            m_target.Open();
        // This has to come before the rows are handed over: on an error the collected rows are
        // simply dropped with this object, and the table's content stays as it was.
        if (m_r.hasError()) {
            result.error = m_r.errorString();
            return result;
        }
        result.ok = true;
        result.rows = int(m_rows.size());
        if (!m_rows.empty())
            m_target.AdoptRows(std::move(m_rows));
        return result;
    }

private:
    // Reads the fields back from the table, so that the indexes used for the cells are the table's
    // own field positions. The last texts and the name index are rebuilt with them, as the three
    // must match in size and order.
    void TakeFields()
    {
        m_fields = m_target.Fields();
        m_lastText = QList<QString>(m_fields.size());
        m_index.clear();
        for (int i = 0; i < m_fields.size(); ++i)
            m_index.insert(m_fields[i].name, i);
        m_fieldsReady = true;
    }

    // Picks the names from the given columns, else the schema's for `table`, else the first row's
    // elements. New fields are all Memo, so their cells keep the text as it came.
    void MakeFields(const QString &table, const QList<QPair<QString, QString>> &firstRow)
    {
        if (m_target.FieldCount() == 0) {
            QStringList names = m_columns;
            if (names.isEmpty())
                names = m_schema.Columns(table);
            if (names.isEmpty()) {
                for (const auto &cell : firstRow)
                    names << cell.first;
            }
            for (const QString &name : names)
                m_target.AddField(name, FieldType::Memo);
        }
        TakeFields();
    }

    // A column is an element in the sequence of a table element's complex type.
    void ReadSchema()
    {
        struct Frame
        {
            QString local;
            QString name;
        };
        // The reader already stands on the schema element, so its frame is put in by hand; the
        // matching end element empties the stack and ends the method there.
        QList<Frame> stack{{QStringLiteral("schema"), QString()}};
        while (!m_r.atEnd()) {
            const QXmlStreamReader::TokenType token = m_r.readNext();
            if (token == QXmlStreamReader::StartElement) {
                Frame f{m_r.name().toString(),
                        m_r.attributes().value(QLatin1String("name")).toString()};
                const qsizetype n = stack.size();
                // The new element is not on the stack yet, so stack[n - 1] is its parent. Entering
                // the sequence registers the table even if no column follows. For a Customer
                // element with a complexType, a sequence and in it an element Id, the second
                // branch finds Customer at n - 3 and adds Id to it. An outer element that holds
                // its tables in a choice is not taken for a table.
                if (f.local == QLatin1String("sequence") && n >= 2 &&
                    stack[n - 1].local == QLatin1String("complexType") &&
                    stack[n - 2].local == QLatin1String("element")) {
                    m_schema.Table(stack[n - 2].name);
                } else if (f.local == QLatin1String("element") && n >= 3 &&
                           stack[n - 1].local == QLatin1String("sequence") &&
                           stack[n - 2].local == QLatin1String("complexType") &&
                           stack[n - 3].local == QLatin1String("element")) {
                    m_schema.Table(stack[n - 3].name)->append(f.name);
                }
                stack.append(f);
            } else if (token == QXmlStreamReader::EndElement) {
                stack.removeLast();
                if (stack.isEmpty())
                    return;
            }
        }
    }

    void ReadDiffgram()
    {
        if (m_r.readNextStartElement()) {
            ReadRows();
            // What follows the dataset (before-images, errors) is not rows.
            while (m_r.readNextStartElement())
                m_r.skipCurrentElement();
        }
    }

    // The reader stands on the dataset element.
    void ReadRows()
    {
        while (m_r.readNextStartElement()) {
            // The row name is compared without its prefix but with its letter case.
            if (!m_rowName.isEmpty() && m_r.name() != m_rowName) {
                m_r.skipCurrentElement();
                continue;
            }
            if (!m_fieldsReady) {
                // The first row names the columns when nothing else does.
                const QString table = m_r.name().toString();
                // The first row is kept as names and texts because the reader cannot go back: its
                // elements are used up before the fields that should take them exist.
                QList<QPair<QString, QString>> cells;
                while (m_r.readNextStartElement()) {
                    const QString name = m_r.name().toString();
                    cells.append(
                        {name, m_r.readElementText(QXmlStreamReader::IncludeChildElements)});
                }
                // Without a wanted row name, the name of this first row's element picks the table
                // in the schema. From here on the fields stay fixed, also for rows of other
                // tables.
                MakeFields(m_rowName.isEmpty() ? table : m_rowName, cells);
                CellRow row(int(m_fields.size()));
                for (const auto &cell : cells) {
                    // An element that matches no field is dropped.
                    const int at = m_index.value(cell.first, -1);
                    if (at >= 0)
                        Put(row, at, cell.second);
                }
                m_rows.push_back(std::move(row));
                continue;
            }
            CellRow row(int(m_fields.size()));
            // With fields A, B, C and a row holding only A and C, A is met at 0 and the guess
            // becomes 1; C is not B, so the index finds it at 2 and the guess becomes 3. An
            // unknown element leaves the guess alone.
            int guess = 0;
            while (m_r.readNextStartElement()) {
                // Columns mostly come in the fields' order: the next field is tried first.
                int at = -1;
                if (guess < m_fields.size() && m_r.name() == m_fields[guess].name)
                    at = guess;
                else
                    at = m_index.value(m_r.name().toString(), -1);
                // The text is read even for an unknown column, since this is what moves the reader
                // past the element. The name must be compared before, as it is gone afterwards.
                const QString text = m_r.readElementText(QXmlStreamReader::IncludeChildElements);
                if (at >= 0) {
                    Put(row, at, text);
                    guess = at + 1;
                }
            }
            m_rows.push_back(std::move(row));
        }
    }

    void Put(CellRow &row, int at, const QString &text)
    {
        const FieldDef &field = m_fields[at];
        if (field.type == FieldType::Memo || field.type == FieldType::String) {
            // A column often repeats its value from row to row (a town, a flag):
            // the rows then share one text.
            QString &last = m_lastText[at];
            if (last != text)
                last = text;
            // The kept text is passed on, not the one just read: an equal text from this row is a
            // separate copy and would end the sharing.
            row.set(at, MemTable::Coerce(field, last));
            return;
        }
        row.set(at, MemTable::Coerce(field, XmlValue(field.type, text)));
    }

    QXmlStreamReader &m_r;
    MemTable &m_target;
    QString m_rowName;
    QStringList m_columns;
    SchemaTables m_schema;
    bool m_fieldsReady = false;
    QList<FieldDef> m_fields;
    QList<QString> m_lastText;
    QHash<QString, int> m_index;
    std::vector<CellRow> m_rows;
};

// Steps into the first element inside the current one; false when there is none.
bool Enter(QXmlStreamReader &reader)
{
    return reader.readNextStartElement();
}

DataSetReader::Result ReadAnswerFrom(QXmlStreamReader &reader, MemTable &target,
                                     const QString &rowName, const QStringList &columns)
{
    // Made before the envelope is checked, so that Finish runs in any case: well-formed input with
    // another root or no Body gives ok with 0 rows, not an error.
    DataSetStream stream(reader, target, rowName, columns);
    if (Enter(reader) && reader.name() == QLatin1String("Envelope")) {
        // Body by name; then the answer and its result by position.
        while (reader.readNextStartElement()) {
            if (reader.name() != QLatin1String("Body")) {
                reader.skipCurrentElement();
                continue;
            }
            // The first step goes to the answer element, the second to its result, which is the
            // holder. If either is missing, nothing is read.
            if (Enter(reader) && Enter(reader))
                stream.ReadHolder();
            break;
        }
    }
    // The rest is read too: a fault after the rows spoils them all.
    while (!reader.atEnd())
        reader.readNext();
    return stream.Finish();
}

} // namespace

DataSetReader::Result DataSetReader::ReadAnswer(const QByteArray &answer, MemTable &target,
                                                const QString &rowName, const QStringList &columns)
{
    // Through a device the reader decodes a block at a time, never the whole answer.
    QBuffer buffer;
    buffer.setData(answer);
    buffer.open(QIODevice::ReadOnly);
    return ReadAnswer(buffer, target, rowName, columns);
}

// The device must already be open for reading; the reader starts at its current position.
DataSetReader::Result DataSetReader::ReadAnswer(QIODevice &answer, MemTable &target,
                                                const QString &rowName, const QStringList &columns)
{
    QXmlStreamReader reader(&answer);
    return ReadAnswerFrom(reader, target, rowName, columns);
}

DataSetReader::Result DataSetReader::ReadResult(const QByteArray &result, MemTable &target,
                                                const QString &rowName, const QStringList &columns)
{
    QBuffer buffer;
    buffer.setData(result);
    buffer.open(QIODevice::ReadOnly);
    QXmlStreamReader reader(&buffer);
    DataSetStream stream(reader, target, rowName, columns);
    // One step is enough here: the root is the holder itself, whatever its name.
    if (Enter(reader))
        stream.ReadHolder();
    while (!reader.atEnd())
        reader.readNext();
    return stream.Finish();
}
