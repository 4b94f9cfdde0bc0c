/*
 * Reads a translation file into two tables: the texts under [Strings], and the captions under each
 * [Form NAME] by component. Load hands the file's bytes to Parse, which goes line by line and
 * carries the current section along; a line it cannot use is noted in m_problems with its number
 * and fault, and reading goes on. Caption then looks up what was stored.
 */
#include "LanguageFile.h"

#include <QFile>
#include <QByteArrayView>
#include <QStringDecoder>

namespace {

const QString kStrings = QStringLiteral("Strings");
const QString kFormPrefix = QStringLiteral("Form ");

QString Unescape(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\\') || i + 1 == text.size()) {
            out += c;
            continue;
        }
        const QChar n = text[++i];
        if (n == QLatin1Char('n'))
            out += QLatin1Char('\n');
        else if (n == QLatin1Char('t'))
            out += QLatin1Char('\t');
        else if (n == QLatin1Char('s'))
            out += QLatin1Char(' ');
        else
            out += n;
    }
    return out;
}

// The position of the first "=" that no backslash escapes, or -1.
qsizetype SplitPosition(QStringView line)
{
    for (qsizetype i = 0; i < line.size(); ++i) {
        // The escaped character is stepped over too: in a\=b=c the "=" at 2 is passed and 4 is
        // returned.
        if (line[i] == QLatin1Char('\\'))
            ++i;
        else if (line[i] == QLatin1Char('='))
            return i;
    }
    return -1;
}

} // namespace

bool LanguageFile::Load(const QString &path)
{
    m_strings.clear();
    m_captions.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    Parse(file.readAll());
    return true;
}

void LanguageFile::Parse(const QByteArray &utf8)
{
    m_strings.clear();
    m_captions.clear();
    m_problems.clear();
    QByteArrayView rest(utf8);
    if (rest.startsWith("\xEF\xBB\xBF"))
        rest = rest.sliced(3);

    enum class Section { None, Strings, Form, Unknown } section = Section::None;
    QHash<QString, QString> *captions = nullptr;
    int number = 0;
    while (!rest.isEmpty()) {
        // Counted before any line is skipped, so blank and comment lines count and the numbers
        // match those of a text editor.
        ++number;
        const qsizetype end = rest.indexOf('\n');
        const QByteArrayView bytes = end < 0 ? rest : rest.first(end);
        rest = end < 0 ? QByteArrayView() : rest.sliced(end + 1);
        // Each line on its own: one damaged line costs that line only.
        QStringDecoder decode(QStringDecoder::Utf8);
        const QString raw = decode(bytes);
        if (decode.hasError() || raw.contains(QChar(0))) {
            m_problems.append({number, Fault::NotUtf8});
            continue;
        }
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) ||
            line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            const QString name = line.mid(1, line.size() - 2).trimmed();
            // Cleared at each heading, so that no line lands in the form before it.
            captions = nullptr;
            if (name == kStrings) {
                section = Section::Strings;
            } else if (name.startsWith(kFormPrefix) && name.size() > kFormPrefix.size()) {
                section = Section::Form;
                // A form named twice adds to the same table. The pointer holds until m_captions
                // grows, which within this loop happens only here, where it is set anew.
                captions = &m_captions[name.mid(kFormPrefix.size()).trimmed()];
            } else {
                section = Section::Unknown;
                m_problems.append({number, Fault::UnknownSection});
            }
            continue;
        }
        if (section == Section::Unknown)
            continue; // its heading is noted already
        const qsizetype eq = SplitPosition(line);
        if (eq < 0) {
            m_problems.append({number, Fault::NoEquals});
            continue;
        }
        if (section == Section::None) {
            m_problems.append({number, Fault::OutsideSection});
            continue;
        }
        // Trimmed first and unescaped after, so \s keeps a blank at an edge: Total\s = Sum:\s
        // gives "Total " and "Sum: ".
        const QString key = Unescape(QStringView(line).left(eq).trimmed());
        const QString value = Unescape(QStringView(line).mid(eq + 1).trimmed());
        if (key.isEmpty()) {
            m_problems.append({number, Fault::EmptyKey});
            continue;
        }
        if (value.isEmpty())
            continue; // not translated yet
        // A repeated key replaces the earlier text.
        if (section == Section::Strings)
            m_strings.insert(key, value);
        else if (captions)
            captions->insert(key, value);
    }
}

bool LanguageFile::Caption(const QString &form, const QString &component, QString &caption) const
{
    // `caption` is left as it was when the form or the component is not found.
    const auto f = m_captions.constFind(form);
    if (f == m_captions.constEnd())
        return false;
    const auto c = f->constFind(component);
    if (c == f->constEnd())
        return false;
    caption = *c;
    return true;
}
