/*
 * Looks back over the recorded messages and serves the scripted answers.
 */
#include "ScriptedMessages.h"

QStringList ScriptedMessages::Texts() const
{
    QStringList out;
    for (const Shown &s : m_shown)
        out << s.text;
    return out;
}

bool ScriptedMessages::Saw(const QString &text) const
{
    for (const Shown &s : m_shown) {
        if (s.text == text)
            return true;
    }
    return false;
}

// Answers leave in the order they were queued: with one queued, the first question gets it and the
// second gets mrYes.
int ScriptedMessages::Next()
{
    return m_answers.isEmpty() ? mrYes : m_answers.takeFirst();
}

int ScriptedMessages::Confirm(const QString &text)
{
    m_shown.append({QStringLiteral("confirm"), text});
    return Next();
}

int ScriptedMessages::YesNo(const QString &text)
{
    m_shown.append({QStringLiteral("yesno"), text});
    return Next();
}
