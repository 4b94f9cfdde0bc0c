/*
 * Takes the place of the message service while an object lives: messages are stored with their
 * kind in order of arrival, and questions draw on the queued answers.
 */
#pragma once

#include <QList>
#include <QStringList>

#include "MessageHelpers.h"

// Records every message and answers questions from a script (default: mrYes).
class ScriptedMessages : public MessageService
{
public:
    struct Shown
    {
        QString kind; // "notice", "warning", "confirm", "yesno"
        QString text;
    };

    ScriptedMessages() { SetMessageService(this); }
    // The service goes back to null, not to an earlier one, so keep one object alive at a time.
    ~ScriptedMessages() override { SetMessageService(nullptr); }

    void Answer(int result) { m_answers.append(result); }
    const QList<Shown> &All() const { return m_shown; }
    QStringList Texts() const;
    bool Saw(const QString &text) const;
    // Empties the record only; answers still queued stay for later questions.
    void Clear() { m_shown.clear(); }

    void Notice(const QString &text) override { m_shown.append({QStringLiteral("notice"), text}); }
    void Warning(const QString &text) override
    {
        m_shown.append({QStringLiteral("warning"), text});
    }
    int Confirm(const QString &text) override;
    int YesNo(const QString &text) override;

private:
    int Next();
    QList<Shown> m_shown;
    QList<int> m_answers;
};
