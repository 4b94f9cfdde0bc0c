#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QDir>
#include <QTemporaryDir>

#include "ErrorDispatcher.h"

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Each test program its own runtime folder: the sockets named there would
    // otherwise meet those of a test running beside it.
    QTemporaryDir runtime(QDir::tempPath() + QStringLiteral("/ruvo-run-XXXXXX"));
    if (runtime.isValid()) {
        QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    }
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Brevon Ruvo"));
    QApplication::setApplicationName(QStringLiteral("BrevonRuvoTests"));
    // The message box and the wait panel under the routines without widgets, as
    // the program has them. The core's tests put in the supervisor password
    // dialog themselves, so that a test of a lower library links no core.
    EkranServisleriniKur();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
