#include <gtest/gtest.h>

#include <QApplication>

#include "ErrorDispatcher.h"

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Brevon Ruvo"));
    QApplication::setApplicationName(QStringLiteral("BrevonRuvoTests"));
    // The message box and the wait panel under the routines without widgets, as
    // the program has them. The core's tests put in the supervisor password
    // dialog themselves: linking the core here would load its zip library into
    // every test, and that one takes the place of the zip routines the
    // spreadsheet export needs.
    EkranServisleriniKur();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
