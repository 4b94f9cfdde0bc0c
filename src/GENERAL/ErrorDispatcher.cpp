/*
 * Turns exceptions that escape UI code into warning messages at two levels: around one button's
 * handler, and around the event delivery of the application object. Both levels take the text of a
 * std::exception, show "?" for anything else, and hand it to ShowUnexpected, which lets no
 * exception out itself.
 */
#include "ErrorDispatcher.h"

#include <exception>

#include <QPointer>
#include <QWidget>

#include "MessageHelpers.h"
#include "app/Text.h"

QString HataMetni(const QString &message)
{
    return Tr("Hata") + QStringLiteral(" :") + message;
}

namespace {

void ShowUnexpected(const QString &message)
{
    try {
        ShowWarningMessage(HataMetni(message));
    } catch (...) {
        qWarning("error while reporting an error: %s", qPrintable(message));
    }
}

} // namespace

void RunButtonHandler(QWidget *button, const std::function<void()> &handler)
{
    // The handler may delete the button or its panel, for instance by closing the screen. A
    // QPointer then turns null, so the enabling below skips the widget.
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

RuvoApplication::RuvoApplication(int &argc, char **argv) : QApplication(argc, argv) {}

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
