/*
 * Writes messages and questions to the application log and, on the UI thread, passes them to the
 * message service in force: the installed one, else the default one, else a fallback that only
 * logs. Notices and warnings are logged first and raise the shown counter; questions are logged
 * together with their answer and leave the counter alone. A question from another thread is
 * answered as cancelled.
 */
#include "MessageHelpers.h"

#include <atomic>

#include <QCoreApplication>
#include <QThread>

#include "Logs.h"
#include "MessageCount.h"
#include "app/Text.h"

namespace {

// Without screens (the screens put in the touch message box at start-up) a
// message only reaches the log and a question is answered as cancelled.
class LogMessageService : public MessageService
{
public:
    void Notice(const QString &text) override { qWarning("%s", qPrintable(text)); }
    void Warning(const QString &text) override { qWarning("%s", qPrintable(text)); }
    int Confirm(const QString &text) override
    {
        qWarning("%s", qPrintable(text));
        return mrCancel;
    }
    int YesNo(const QString &text) override
    {
        qWarning("%s", qPrintable(text));
        return mrCancel;
    }
};

// Gives CurrentMessageService an object to refer to when both pointers below are null.
LogMessageService g_log;
std::atomic<MessageService *> g_default{nullptr};
// Takes precedence over g_default. The pointer stays in use until replaced, so a service must be
// taken out before it is destroyed.
std::atomic<MessageService *> g_service{nullptr};
std::atomic<quint64> g_shown{0};

// Workers never show dialogs: a message from another thread is only logged.
bool OnUiThread()
{
    return QCoreApplication::instance() &&
           QThread::currentThread() == QCoreApplication::instance()->thread();
}

} // namespace

void SetMessageService(MessageService *service)
{
    g_service.store(service);
}

void SetDefaultMessageService(MessageService *service)
{
    g_default.store(service);
}

MessageService &CurrentMessageService()
{
    if (MessageService *s = g_service.load())
        return *s;
    MessageService *d = g_default.load();
    return d ? *d : g_log;
}

quint64 ShownMessageCount()
{
    return g_shown;
}

QString HataMetni(const QString &message)
{
    return Tr("Hata") + QStringLiteral(" :") + message;
}

void ShowNoticeMessage(const QString &text)
{
    // Logged ahead of the thread check, so a worker's message is kept too.
    WriteAppLog(text);
    if (!OnUiThread()) {
        qWarning("message off the UI thread: %s", qPrintable(text));
        return;
    }
    // Raised before the call, so code that runs while the message is up already reads the new
    // number.
    ++g_shown;
    CurrentMessageService().Notice(text);
}

void ShowWarningMessage(const QString &text)
{
    WriteAppLog(text);
    if (!OnUiThread()) {
        qWarning("message off the UI thread: %s", qPrintable(text));
        return;
    }
    ++g_shown;
    CurrentMessageService().Warning(text);
}

namespace {

// A question and its answer, as the log keeps them.
int Sorulan(const QString &text, int answer)
{
    // Any other result is logged as "Vazgeç" but returned unchanged: 6 logs "Evet" and returns 6,
    // while 0 logs "Vazgeç" and returns 0.
    const char *word = answer == mrYes  ? "Evet"
                       : answer == mrOk ? "Tamam"
                       : answer == mrNo ? "Hayır"
                                        : "Vazgeç";
    WriteAppLog(text + QStringLiteral(" → ") + QString::fromUtf8(word));
    return answer;
}

} // namespace

int AskConfirmation(const QString &text)
{
    if (!OnUiThread())
        return Sorulan(text, mrCancel);
    // The service answers first, as an argument of the call, so the log line is written once the
    // cashier has decided.
    return Sorulan(text, CurrentMessageService().Confirm(text));
}

int EvetHayirSor(const QString &text)
{
    if (!OnUiThread())
        return Sorulan(text, mrCancel);
    return Sorulan(text, CurrentMessageService().YesNo(text));
}
