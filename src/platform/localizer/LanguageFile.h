#pragma once

#include <QHash>
#include <QList>
#include <QString>

// One ".lng" language file: the translations of the resource strings (the
// Turkish texts given to Tr()) and of the captions of each form's components.
//
// UTF-8 text, one entry a line, "key=value"; lines starting with ";" or "#"
// are comments; "[Strings]" starts the resource strings, "[Form NAME]" the
// captions of form NAME (keys are component names, NAME itself the window
// title). Keys and values are trimmed; "\n", "\t", "\s" (space), "\\" and
// "\=" escape what a line cannot hold. Anything else is skipped line by line
// and noted in Problems(), so a damaged file translates what it can.
class LanguageFile
{
public:
    enum class Fault { NotUtf8, OutsideSection, UnknownSection, NoEquals, EmptyKey };
    // A line that was skipped: its number (from 1) and why.
    struct Problem
    {
        int line = 0;
        Fault fault = Fault::NoEquals;
    };

    // False when the file cannot be read; the object is then empty.
    bool Load(const QString &path);
    void Parse(const QByteArray &utf8);

    bool IsEmpty() const { return m_strings.isEmpty() && m_captions.isEmpty(); }
    // The translation of a resource string; empty when the file has none.
    QString String(const QString &native) const { return m_strings.value(native); }
    bool HasForm(const QString &form) const { return m_captions.contains(form); }
    // The caption of a component of a form (the form's own name: its title).
    bool Caption(const QString &form, const QString &component, QString &caption) const;

    int StringCount() const { return int(m_strings.size()); }
    const QList<Problem> &Problems() const { return m_problems; }

private:
    QList<Problem> m_problems;
    QHash<QString, QString> m_strings;
    QHash<QString, QHash<QString, QString>> m_captions;
};
