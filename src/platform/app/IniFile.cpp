/*
 * Parses INI text into an ordered list of sections, each an ordered list of key and value pairs,
 * and writes that list back with CRLF line ends. Load strips the byte order mark and hands the
 * decoded text to LoadFromText; Save writes what ToText builds. Lookups go through Find and take
 * the first exact match, so the order of entries decides which of two equal keys counts. Blank
 * lines and lines starting with ";" are not stored, so ToText does not give them back.
 */
#include "IniFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>

bool IniFile::Load(const QString &path)
{
    // Cleared before the open, so a failed load leaves the object empty instead of holding the
    // former file's values.
    m_sections.clear();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = f.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    LoadFromText(QString::fromUtf8(bytes));
    return true;
}

void IniFile::LoadFromText(const QString &text)
{
    m_sections.clear();
    Section *current = nullptr;
    const QStringList lines =
        (text.startsWith(QChar(0xFEFF)) ? text.mid(1) : text).split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';')))
            continue;
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
            const QString name = trimmed.mid(1, trimmed.size() - 2);
            // A section name that comes up again continues the earlier section, so its later keys
            // join the first block and ToText writes one heading.
            const Section *existing = Find(name);
            if (existing) {
                current = const_cast<Section *>(existing);
            } else {
                m_sections.append(Section{name, {}});
                current = &m_sections.last();
            }
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq < 0 || !current)
            continue;
        // Splits at the first "=" and trims the key alone: "a = b=c" gives key "a" and value "
        // b=c", leading space included.
        current->entries.append({line.left(eq).trimmed(), line.mid(eq + 1)});
    }
}

QString IniFile::ToText() const
{
    QString out;
    for (const Section &s : m_sections) {
        out += QLatin1Char('[') + s.name + QStringLiteral("]\r\n");
        for (const auto &e : s.entries)
            out += e.first + QLatin1Char('=') + e.second + QStringLiteral("\r\n");
        out += QStringLiteral("\r\n");
    }
    return out;
}

bool IniFile::Save(const QString &path, bool privateFile) const
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // The mode is set while the temporary file is still empty, so private text is never written
    // under a wider one. The target is replaced in commit, which also reports a failed write.
    if (privateFile)
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    f.write(ToText().toUtf8());
    return f.commit();
}

const IniFile::Section *IniFile::Find(const QString &name) const
{
    for (const Section &s : m_sections) {
        if (s.name.compare(name, Qt::CaseSensitive) == 0)
            return &s;
    }
    return nullptr;
}

bool IniFile::HasKey(const QString &section, const QString &key) const
{
    const Section *s = Find(section);
    if (!s)
        return false;
    for (const auto &e : s->entries) {
        if (e.first.compare(key, Qt::CaseSensitive) == 0)
            return true;
    }
    return false;
}

QString IniFile::Value(const QString &section, const QString &key, const QString &fallback) const
{
    const Section *s = Find(section);
    if (!s)
        return fallback;
    for (const auto &e : s->entries) {
        if (e.first.compare(key, Qt::CaseSensitive) == 0)
            return e.second;
    }
    return fallback;
}

void IniFile::SetValue(const QString &section, const QString &key, const QString &value)
{
    Section *s = const_cast<Section *>(Find(section));
    if (!s) {
        m_sections.append(Section{section, {}});
        s = &m_sections.last();
    }
    // Replaces the first match, the same entry that Value reads, and keeps its place in the file;
    // a new key goes to the end of its section.
    for (auto &e : s->entries) {
        if (e.first.compare(key, Qt::CaseSensitive) == 0) {
            e.second = value;
            return;
        }
    }
    s->entries.append({key, value});
}

QStringList IniFile::Sections() const
{
    QStringList out;
    for (const Section &s : m_sections)
        out << s.name;
    return out;
}
