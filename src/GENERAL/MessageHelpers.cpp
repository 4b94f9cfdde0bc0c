#include "MessageHelpers.h"

#include <atomic>

#include <QCoreApplication>
#include <QThread>

#include "MessagesBox.h"

namespace {

// On the screen every message is the touch message box.
class TouchMessageService : public MessageService
{
public:
    void Notice(const QString &text) override
    {
        TfmMessageBox::MesajGoster(MesajKutusuTipi::Dikkat, text);
    }
    void Warning(const QString &text) override
    {
        TfmMessageBox::MesajGoster(MesajKutusuTipi::Uyari, text);
    }
    int Confirm(const QString &text) override
    {
        return TfmMessageBox::MesajGoster(MesajKutusuTipi::Onay, text);
    }
    int YesNo(const QString &text) override
    {
        return TfmMessageBox::MesajGoster(MesajKutusuTipi::EvetHayir, text);
    }
};

TouchMessageService g_touch;
std::atomic<MessageService *> g_service{nullptr};

// Workers never show dialogs: a message from another thread is only logged.
bool OnUiThread()
{
    return QCoreApplication::instance()
           && QThread::currentThread() == QCoreApplication::instance()->thread();
}

} // namespace

void SetMessageService(MessageService *service)
{
    g_service.store(service);
}

MessageService &CurrentMessageService()
{
    MessageService *s = g_service.load();
    return s ? *s : g_touch;
}

void ShowNoticeMessage(const QString &text)
{
    if (!OnUiThread()) {
        qWarning("message off the UI thread: %s", qPrintable(text));
        return;
    }
    CurrentMessageService().Notice(text);
}

void ShowWarningMessage(const QString &text)
{
    if (!OnUiThread()) {
        qWarning("message off the UI thread: %s", qPrintable(text));
        return;
    }
    CurrentMessageService().Warning(text);
}

int AskConfirmation(const QString &text)
{
    if (!OnUiThread())
        return mrCancel;
    return CurrentMessageService().Confirm(text);
}

int EvetHayirSor(const QString &text)
{
    if (!OnUiThread())
        return mrCancel;
    return CurrentMessageService().YesNo(text);
}
