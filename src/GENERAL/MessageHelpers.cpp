#include "MessageHelpers.h"

#include <atomic>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>

#include "app/Text.h"

namespace {

// Plain Qt boxes until the touch message box is in place.
class PlainMessageService : public MessageService
{
public:
    void Notice(const QString &text) override
    {
        QMessageBox::warning(QApplication::activeWindow(), Tr("Dikkat"), text);
    }
    void Warning(const QString &text) override
    {
        QMessageBox::information(QApplication::activeWindow(), Tr("Uyarı"), text);
    }
    int Confirm(const QString &text) override
    {
        QMessageBox box(QMessageBox::Question, Tr("Uyarı"), text, QMessageBox::NoButton,
                        QApplication::activeWindow());
        QPushButton *ok = box.addButton(Tr("Tamam"), QMessageBox::AcceptRole);
        box.addButton(Tr("Vazgeç"), QMessageBox::RejectRole);
        box.exec();
        if (!box.clickedButton())
            return mrCancel;
        return box.clickedButton() == static_cast<QAbstractButton *>(ok) ? mrYes : mrNo;
    }
    int YesNo(const QString &text) override
    {
        QMessageBox box(QMessageBox::Question, Tr("Uyarı"), text, QMessageBox::NoButton,
                        QApplication::activeWindow());
        QPushButton *yes = box.addButton(Tr("Evet"), QMessageBox::YesRole);
        box.addButton(Tr("Hayır"), QMessageBox::NoRole);
        box.exec();
        if (!box.clickedButton())
            return mrCancel;
        return box.clickedButton() == static_cast<QAbstractButton *>(yes) ? mrYes : mrNo;
    }
};

PlainMessageService g_plain;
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
    return s ? *s : g_plain;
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
