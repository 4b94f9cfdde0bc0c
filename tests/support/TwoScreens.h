#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

// The offscreen platform takes its screens from a file when the application
// starts, so a test that needs a second monitor runs itself again in a child
// process whose platform has two: 1024 x 768 beside 800 x 600.
//
//   TEST(Display, …) { if (!RunsOnTwoScreens()) return; … }
//
// True in the process that has the two screens; in the first one the child's
// result is this test's result.
inline bool RunsOnTwoScreens()
{
    if (QGuiApplication::screens().size() >= 2)
        return true;
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("two-screens.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)) {
        ADD_FAILURE() << "cannot write the screen configuration";
        return false;
    }
    file.write(R"({"synchronousWindowSystemEvents": true, "windowFrameMargins": false,
 "screens": [
  {"name": "Kasiyer", "x": 0, "y": 0, "width": 1024, "height": 768,
   "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
  {"name": "Musteri", "x": 1024, "y": 0, "width": 800, "height": 600,
   "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    file.close();
    const testing::TestInfo *test = testing::UnitTest::GetInstance()->current_test_info();
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=%1.%2")
                     .arg(QLatin1String(test->test_suite_name()), QLatin1String(test->name()))});
    if (!child.waitForFinished(120000)) {
        child.kill();
        child.waitForFinished();
        ADD_FAILURE() << "the two-screen run did not end";
        return false;
    }
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
    return false;
}
