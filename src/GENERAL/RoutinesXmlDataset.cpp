/*
 * Writes the rows of a MemTable as indented XML text and stores it in a file.
 * DatasetiXmlDosyasinaYaz sets up a TBVXMLFileCreator and calls Execute, which checks the input,
 * lets XmlText build the whole text in memory and then saves it. XmlText takes each filled cell
 * through ValueText, Escaped and AppendField in that order and evens out the line ends last.
 * Characters that XML refuses are left out, collected on the way and logged by XmlNotuYaz. The
 * creator holds a bare pointer, so the dataset must live until Execute has returned.
 */
#include "RoutinesXmlDataset.h"

#include <cmath>

#include <QSaveFile>

#include "Logs.h"
#include "app/FormatSettings.h"
#include "memdata/MemTable.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString ValueText(const FieldDef &def, const QVariant &value, bool decimalPoint)
{
    switch (def.type) {
    case FieldType::DateTime:
        return FormatSettings::FormatDateTime(QStringLiteral("yyyymmdd hh:nn:ss"),
                                              value.toDateTime());
    case FieldType::Float:
        if (decimalPoint) {
            // Fifteen significant digits hide binary rounding: 0.1 + 0.2 is written as 0.3. NaN
            // and infinity have no number text a reader could use and become 0.
            const double v = value.toDouble();
            return std::isfinite(v) ? QString::number(v, 'g', 15) : QStringLiteral("0");
        }
        return FormatSettings::FloatToStr(value.toDouble());
    case FieldType::Boolean:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return value.toString();
    }
}

// A null pointer stands for a null field and gives <NAME/>, while an empty string gives
// <NAME></NAME>. Name and value must already be escaped, as they are copied unchanged.
void AppendField(QString &out, const QString &name, const QString *value)
{
    out += QLatin1String("    <") + name;
    if (!value) {
        out += QLatin1String("/>") + kCrLf;
        return;
    }
    out += QLatin1Char('>') + *value + QLatin1String("</") + name + QLatin1Char('>') + kCrLf;
}

// The file is written as lines: a CR, an LF or a CR LF inside a value each end
// a line, so every line break of the file is a CR LF.
QString WithCrLfLines(const QString &text)
{
    QString out;
    out.reserve(text.size() + 16);
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r')) {
            // Steps over the LF of a pair so that it gives one line end, which also leaves the
            // line ends written by XmlText as they are.
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            out += kCrLf;
        } else if (c == QLatin1Char('\n')) {
            out += kCrLf;
        } else {
            out += c;
        }
    }
    return out;
}

void XmlNotuYaz(const QString &where, const QString &what)
{
    const QString line = QStringLiteral("XML ") + where +
                         QStringLiteral(": XML'de yazılamayan karakter atıldı, ") + what;
    // The line is passed as an argument, not as the format, so a percent sign in a file or field
    // name is printed as it is.
    qWarning("%s", qPrintable(line));
    WriteDebugLog(line);
}

} // namespace

bool TBVXMLFileCreator::XmlKarakteriMi(char32_t code)
{
    if (code < 0x20)
        return code == '\t' || code == '\n' || code == '\r';
    if (code >= 0xD800 && code <= 0xDFFF)
        return false; // half of a pair
    return code != 0xFFFE && code != 0xFFFF && code <= 0x10FFFF;
}

// Expects raw text: a value that already holds "&amp;" comes out as "&amp;amp;".
QString TBVXMLFileCreator::Escaped(const QString &text, QList<char32_t> *dropped)
{
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        char32_t code = text.at(i).unicode();
        // Both halves of a pair are joined into one code and the index moves past the second;
        // taken singly they would be dropped as lone surrogates.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() &&
            text.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        // Not even as a reference: a reader refuses the whole file for one of these.
        if (!XmlKarakteriMi(code)) {
            if (dropped)
                dropped->append(code);
            continue;
        }
        switch (code) {
        case '"':
            out += QLatin1String("&quot;");
            continue;
        case '&':
            out += QLatin1String("&amp;");
            continue;
        case '\'':
            out += QLatin1String("&apos;");
            continue;
        case '<':
            out += QLatin1String("&lt;");
            continue;
        case '>':
            out += QLatin1String("&gt;");
            continue;
        // Written as themselves, not as references, so that WithCrLfLines can still turn line
        // breaks inside a value into CR LF.
        case '\t':
        case '\n':
        case '\r':
            out += QChar(char16_t(code));
            continue;
        default:
            break;
        }
        if (code >= 0x20 && code < 0x7F) {
            out += QChar(char16_t(code));
        } else {
            // One reference per character, also beyond the 16-bit range.
            const int digits = code < 0x100 ? 2 : 4;
            // é (U+00E9) becomes &#xE9; and ş (U+015F) becomes &#x015F;. Only the digits are put
            // in upper case, because XML requires the "x" to be small.
            out += QLatin1String("&#x") +
                   QStringLiteral("%1").arg(uint(code), digits, 16, QLatin1Char('0')).toUpper() +
                   QLatin1Char(';');
        }
    }
    return out;
}

QString TBVXMLFileCreator::XmlText(const MemTable &dataset, const QString &rootElementName,
                                   QStringList *dropped, bool decimalPoint)
{
    // The root name is written as given, without escaping, so callers must pass a valid element
    // name.
    const QString root = rootElementName.isEmpty() ? QStringLiteral("NewDataSet") : rootElementName;
    const QList<FieldDef> &fields = dataset.Fields();
    QStringList own;
    // `own` stays empty when the caller brings a list, so the logging at the end runs only for
    // callers without one.
    if (!dropped)
        dropped = &own;
    // Adds one line per field however many characters it lost, such as "2. kayıt, NAME: U+0001
    // U+0002".
    const auto note = [dropped](const QString &where, const QList<char32_t> &codes) {
        if (codes.isEmpty())
            return;
        QStringList list;
        for (const char32_t c : codes)
            list << QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
        dropped->append(where + QStringLiteral(": ") + list.join(QLatin1Char(' ')));
    };
    // Names are escaped once before the rows, so a character lost from a name is reported once and
    // not for each record.
    QStringList names;
    for (const FieldDef &f : fields) {
        QList<char32_t> codes;
        names << Escaped(f.name, &codes);
        note(QStringLiteral("alan adı ") + names.last(), codes);
    }

    QString out = QLatin1Char('<') + root + QLatin1Char('>') + kCrLf;
    // An inactive dataset counts as empty, but its field definitions still shape the output.
    const int rows = dataset.Active() ? dataset.RecordCount() : 0;
    // An empty dataset still gives one <Table> with every field empty.
    for (int r = 0; r < std::max(rows, 1); ++r) {
        out += QLatin1String("  <Table>") + kCrLf;
        for (int f = 0; f < fields.size(); ++f) {
            const QVariant value = r < rows ? dataset.ValueAt(r, f) : QVariant();
            if (value.isNull()) {
                AppendField(out, names[f], nullptr);
            } else {
                QList<char32_t> codes;
                const QString text = Escaped(ValueText(fields[f], value, decimalPoint), &codes);
                note(QStringLiteral("%1. kayıt, %2").arg(r + 1).arg(names[f]), codes);
                AppendField(out, names[f], &text);
            }
        }
        out += QLatin1String("  </Table>") + kCrLf;
    }
    out += QLatin1String("</") + root + QLatin1Char('>') + kCrLf;
    // A caller without a list of its own still leaves a trace of what was lost.
    for (const QString &d : std::as_const(own))
        XmlNotuYaz(root, d);
    return WithCrLfLines(out);
}

bool TBVXMLFileCreator::Execute()
{
    // Cleared first so that LastError() tells about this run only. Both input checks return before
    // the file is touched.
    m_error.clear();
    if (!m_dataset) {
        m_error = QStringLiteral("Dataset is empty.");
        return false;
    }
    if (m_fileName.trimmed().isEmpty()) {
        m_error = QStringLiteral("Filename is not specified.");
        return false;
    }
    // Read through the rows without moving the dataset's cursor, so its
    // position and its screen stay as they were.
    QStringList dropped;
    // Escaping has left only ASCII in field names and values, so the conversion loses nothing
    // there. Passing a list keeps XmlText from logging itself; the loop below logs with the file
    // name instead.
    const QByteArray bytes =
        XmlText(*m_dataset, m_rootElementName, &dropped, m_decimalPoint).toLatin1();
    for (const QString &d : std::as_const(dropped))
        XmlNotuYaz(m_fileName, d);
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // write leaves an existing file as it was.
    QSaveFile file(m_fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        m_error = file.errorString();
        // A failure may come without a text from Qt; callers still get a reason.
        if (m_error.isEmpty())
            m_error = QStringLiteral("Cannot write ") + m_fileName;
        return false;
    }
    return true;
}

bool DatasetiXmlDosyasinaYaz(const MemTable *dataset, const QString &fileName,
                             const QString &rootElementName, QString *error)
{
    TBVXMLFileCreator creator;
    creator.SetDataset(dataset);
    creator.SetFileName(fileName);
    creator.SetRootElementName(rootElementName);
    const bool ok = creator.Execute();
    // Also assigned on success, when it empties whatever the caller's string held.
    if (error)
        *error = creator.LastError();
    return ok;
}
