#pragma once

#include <functional>

#include <QApplication>

class QWidget;

// The text shown for an unexpected error: "Hata" + " :" + the message.
QString HataMetni(const QString &message);

// Runs the handler of a pressed button: the button and its panel are disabled
// while it runs and enabled again on every path; an escaped error is shown.
void RunButtonHandler(QWidget *button, const std::function<void()> &handler);

// No exception crosses a Qt event handler: one that escapes is shown as a warning.
class RuvoApplication : public QApplication
{
public:
    RuvoApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};
