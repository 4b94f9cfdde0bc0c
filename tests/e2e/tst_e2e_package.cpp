#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "TestPaths.h"
#include "XSession.h"

// The Debian package as a till PC gets it: made by CPack from this build,
// unpacked into a folder of its own, and the installed launcher starting the
// installed till on a fresh demo store under a window manager, to the main menu.

namespace {

const QString kLogin = QStringLiteral("formCashierLogin");
const QString kMain = QStringLiteral("formMain");

struct Ran
{
    bool ok = false;
    QString out;
};

Ran RunTool(const QString &program, const QStringList &args, int timeoutMs = 120000)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    Ran r;
    r.ok =
        p.waitForFinished(timeoutMs) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    r.out = QString::fromUtf8(p.readAll());
    if (!r.ok && r.out.isEmpty())
        r.out = p.errorString();
    return r;
}

QByteArray Contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

QString BuildFolder()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../.."));
}

// The package names of a Depends field, first alternative of each.
QStringList PackageNames(const QString &field)
{
    QStringList names;
    for (const QString &d : field.split(QLatin1Char(','), Qt::SkipEmptyParts))
        names << d.section(QLatin1Char('|'), 0, 0).section(QLatin1Char('('), 0, 0).trimmed();
    return names;
}

class PackageThroughX : public ::testing::Test
{
protected:
    void TearDown() override
    {
        if (HasFailure())
            m_x.ReportFailure();
    }
    QString Root(const QString &relative) const
    {
        return m_dir.filePath(QStringLiteral("root/") + relative);
    }

    QTemporaryDir m_dir;
    XSession m_x;
};

} // namespace

TEST_F(PackageThroughX, TheInstalledPackageStartsTheDemoTillToItsMainMenu)
{
    ASSERT_TRUE(m_dir.isValid());
    const QString out = m_dir.filePath(QStringLiteral("package"));
    Ran r =
        RunTool(QStringLiteral("cpack"),
                {QStringLiteral("--config"), BuildFolder() + QStringLiteral("/CPackConfig.cmake"),
                 QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("-B"), out});
    ASSERT_TRUE(r.ok) << r.out.toStdString();
    const QStringList debs = QDir(out).entryList({QStringLiteral("*.deb")}, QDir::Files);
    ASSERT_EQ(debs.size(), 1) << r.out.toStdString();
    const QString deb = QDir(out).filePath(debs.first());

    // Its dependencies are Debian packages, every one of them installed where the
    // program ran its tests, and among them those it loads at run time.
    r = RunTool(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), deb, QStringLiteral("Depends")});
    ASSERT_TRUE(r.ok) << r.out.toStdString();
    const QStringList depends = PackageNames(r.out);
    for (const char *needed :
         {"libqt6widgets6", "libqt6printsupport6", "libqt6serialport6", "libqt6multimedia6",
          "libqt6sql6-sqlite", "libqt6sql6-psql", "libpq5", "libsqlite3-0", "fonts-liberation2"})
        EXPECT_TRUE(depends.contains(QLatin1String(needed)))
            << needed << " in " << r.out.toStdString();
    for (const QString &name : depends) {
        const Ran status = RunTool(QStringLiteral("dpkg-query"),
                                   {QStringLiteral("-W"), QStringLiteral("-f=${Status}"), name});
        EXPECT_TRUE(status.out.contains(QLatin1String("install ok installed")))
            << name.toStdString() << ": " << status.out.toStdString();
    }

    r = RunTool(QStringLiteral("dpkg"), {QStringLiteral("-x"), deb, Root(QString())});
    ASSERT_TRUE(r.ok) << r.out.toStdString();
    for (const char *file : {"usr/bin/BrevonRuvo", "usr/bin/BrevonRuvoDb", "usr/bin/ruvo-report",
                             "usr/bin/brevonruvo-till", "usr/share/applications/brevonruvo.desktop",
                             "usr/share/icons/hicolor/scalable/apps/brevonruvo.svg",
                             "usr/lib/systemd/user/brevonruvo.service"})
        EXPECT_TRUE(QFile::exists(Root(QLatin1String(file)))) << file;
    const QStringList languages = QDir(TestSourcePath(QStringLiteral("resources/Resource")))
                                      .entryList({QStringLiteral("*.lng")}, QDir::Files);
    EXPECT_FALSE(languages.isEmpty());
    for (const QString &l : languages)
        EXPECT_TRUE(QFile::exists(Root(QStringLiteral("usr/share/brevonruvo/Resource/") + l)))
            << l.toStdString();

    // The desktop entry and the unit as their own readers see them.
    if (!QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate")).isEmpty()) {
        r = RunTool(QStringLiteral("desktop-file-validate"),
                    {Root(QStringLiteral("usr/share/applications/brevonruvo.desktop"))});
        EXPECT_TRUE(r.ok && r.out.trimmed().isEmpty()) << r.out.toStdString();
    }
    QFile unit(Root(QStringLiteral("usr/lib/systemd/user/brevonruvo.service")));
    ASSERT_TRUE(unit.open(QIODevice::ReadOnly));
    QString unitText = QString::fromUtf8(unit.readAll());
    EXPECT_TRUE(unitText.contains(QLatin1String("\nExecStart=/usr/bin/brevonruvo-till\n")))
        << unitText.toStdString();
    if (!QStandardPaths::findExecutable(QStringLiteral("systemd-analyze")).isEmpty()) {
        // Checked where it was unpacked: the unit's program must exist.
        unitText.replace(QLatin1String("ExecStart=/usr/"),
                         QStringLiteral("ExecStart=") + Root(QStringLiteral("usr/")));
        QDir(m_dir.path()).mkpath(QStringLiteral("units"));
        QDir(m_dir.path()).mkpath(QStringLiteral("runtime"));
        QFile copy(m_dir.filePath(QStringLiteral("units/brevonruvo.service")));
        ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
        copy.write(unitText.toUtf8());
        copy.close();
        QProcess verify;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.filePath(QStringLiteral("runtime")));
        verify.setProcessEnvironment(env);
        verify.setProcessChannelMode(QProcess::MergedChannels);
        verify.start(QStringLiteral("systemd-analyze"),
                     {QStringLiteral("verify"), QStringLiteral("--user"), copy.fileName()});
        ASSERT_TRUE(verify.waitForFinished(60000));
        const QString said = QString::fromUtf8(verify.readAll()).trimmed();
        EXPECT_TRUE(verify.exitCode() == 0 && said.isEmpty()) << said.toStdString();
    }

    // The installed launcher makes the demo store in the program folder it is
    // given, brings the language files into it and starts the installed till.
    // An older copy of the first language file stands where an earlier package put it.
    QDir(m_x.Home()).mkpath(QStringLiteral("Resource"));
    {
        QFile old(QDir(m_x.Home()).filePath(QStringLiteral("Resource/") + languages.first()));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("[Strings]\n");
        ASSERT_TRUE(old.flush()); // else the write at close makes it new again
        ASSERT_TRUE(old.setFileTime(QDateTime(QDate(2020, 1, 1), QTime(0, 0)),
                                    QFileDevice::FileModificationTime));
    }
    QString error;
    ASSERT_TRUE(m_x.Start(XSession::Options{}, error)) << error.toStdString();
    m_x.UseProgramFolder(Root(QStringLiteral("usr/bin")));
    ASSERT_TRUE(m_x.StartTillThrough(
        QStringLiteral("brevonruvo-till"),
        {QStringLiteral("--demo"), QStringLiteral("--home"), m_x.Home()}, error))
        << error.toStdString();
    // The demo store gave this user a task number, so the login comes first.
    ASSERT_TRUE(m_x.WaitForFocus(kLogin, QStringLiteral("edtKasiyerKodu"), 60000));
    EXPECT_EQ(QFileInfo(QStringLiteral("/proc/%1/exe").arg(m_x.TillProcessId())).symLinkTarget(),
              QFileInfo(Root(QStringLiteral("usr/bin/BrevonRuvo"))).canonicalFilePath());
    EXPECT_TRUE(QFile::exists(m_x.StorePath()));
    for (const QString &l : languages)
        EXPECT_EQ(Contents(QDir(m_x.Home()).filePath(QStringLiteral("Resource/") + l)),
                  Contents(Root(QStringLiteral("usr/share/brevonruvo/Resource/") + l)))
            << l.toStdString();
    ASSERT_TRUE(m_x.Type(QStringLiteral("0001")));
    ASSERT_TRUE(m_x.WaitForFocus(kLogin, QStringLiteral("edtKasiyerSifresi")));
    ASSERT_TRUE(m_x.Type(QStringLiteral("123456")));
    ASSERT_TRUE(m_x.WaitForActive(kMain, 30000));
    m_x.StopTill();
}
