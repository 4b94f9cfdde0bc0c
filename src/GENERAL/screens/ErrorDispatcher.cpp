/*
 * Errors that escape a button handler or a Qt event end here as a warning on the screen. Both
 * RunButtonHandler and RuvoApplication::notify pass the text to ShowUnexpected, which goes through
 * the message service that EkranServisleriniKur has put in place. That setup must therefore run
 * before a message can appear as a touch box; the application's constructor sees to it.
 */
#include "ErrorDispatcher.h"

#include <exception>

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include "MessageHelpers.h"
#include "MessagesBox.h"
#include "RoutinesMachine.h"
#include "UnitWaitPanel.h"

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

void ShowUnexpected(const QString &message)
{
    // Showing the message can throw too. It is called from inside catch blocks, so a second
    // exception must end here, in the log.
    try {
        ShowWarningMessage(HataMetni(message));
    } catch (...) {
        qWarning("error while reporting an error: %s", qPrintable(message));
    }
}

} // namespace

void RunButtonHandler(QWidget *button, const std::function<void()> &handler)
{
    // The handler may destroy its own button or panel, for example by closing the screen; a
    // QPointer then turns null and the enabling below is skipped.
    QPointer<QWidget> b(button);
    QPointer<QWidget> panel(button ? button->parentWidget() : nullptr);
    if (b)
        b->setEnabled(false);
    if (panel)
        panel->setEnabled(false);
    try {
        handler();
    } catch (const std::exception &e) {
        ShowUnexpected(QString::fromUtf8(e.what()));
    } catch (...) {
        ShowUnexpected(QStringLiteral("?"));
    }
    if (panel)
        panel->setEnabled(true);
    if (b)
        b->setEnabled(true);
}

void EkranServisleriniKur()
{
    static TouchMessageService touch;
    SetDefaultMessageService(&touch);
    BeklemePaneliniKur();
    // A second call must not connect again, or one format change would repaint the widgets twice.
    static bool bagli = false;
    if (!bagli) {
        bagli = true;
        QObject::connect(&TFormatDegisikligi::Bildirici(), &TFormatDegisikligi::Degisti, [] {
            for (QWidget *w : QApplication::allWidgets())
                w->update();
        });
    }
}

RuvoApplication::RuvoApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    EkranServisleriniKur();
}

bool RuvoApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        ShowUnexpected(QString::fromUtf8(e.what()));
    } catch (...) {
        ShowUnexpected(QStringLiteral("?"));
    }
    return false;
}
