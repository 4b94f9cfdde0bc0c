#pragma once

#include <functional>

#include <QApplication>

#include "MessageHelpers.h"

class QWidget;

// Runs the handler of a pressed button: the button and its panel are disabled
// while it runs and enabled again on every path; an escaped error is shown.
void RunButtonHandler(QWidget *button, const std::function<void()> &handler);

// Puts the screens under the routines that work without them: the touch message
// box becomes the default message service and TformWaitPanel the wait panel.
// RuvoApplication does it when it is made; other programs with screens call it.
void EkranServisleriniKur();

// No exception crosses a Qt event handler: one that escapes is shown as a warning.
class RuvoApplication : public QApplication
{
public:
    RuvoApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};
