/*
 * Small checks of the platform layer, each driving one helper through its public calls and
 * comparing what comes back. ProgramFolder and Clock keep process-wide state, so their tests set
 * that state, read it through static calls and put it back or replace it before they end. The lock
 * and settings tests work on real files in temporary folders that vanish with their objects.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "TestFixtures.h"
#include "app/Clock.h"
#include "app/HostInfo.h"
#include "app/IniFile.h"
#include "app/InstanceLock.h"
#include "app/ProgramFolder.h"
#include "app/UserRegistry.h"

TEST(ProgramFolder, HomeArgumentThenEnvironment)
{
    QTemporaryDir a, b;
    // Both sources are set to different folders, so the first check proves that the argument wins
    // over the environment. The second Initialise call has no --home and must forget the first
    // folder, or Path() would still answer with a.
    qputenv("BREVONRUVO_HOME", b.path().toUtf8());
    ProgramFolder::Initialise({QStringLiteral("BrevonRuvo"), QStringLiteral("--home"), a.path()});
    EXPECT_EQ(ProgramFolder::Path(), QDir(a.path()).absolutePath() + QLatin1Char('/'));
    // File() takes a path in the Windows style: the leading separator is dropped and each
    // backslash becomes a slash, giving image/Standart/X.png under the folder.
    EXPECT_EQ(ProgramFolder::File(QStringLiteral("\\image\\Standart\\X.png")),
              ProgramFolder::Path() + QStringLiteral("image/Standart/X.png"));
    ProgramFolder::Initialise({QStringLiteral("BrevonRuvo")});
    EXPECT_EQ(ProgramFolder::Path(), QDir(b.path()).absolutePath() + QLatin1Char('/'));
    qunsetenv("BREVONRUVO_HOME");
}

TEST(InstanceLock, SecondInstanceRefusedAndStaleLockRecovered)
{
    QTemporaryDir dir;
    {
        // The inner block decides when the lock is released: first is destroyed at its end, and
        // the third instance can then take the same folder.
        InstanceLock first(dir.path());
        ASSERT_TRUE(first.TryAcquire());
        InstanceLock second(dir.path());
        EXPECT_FALSE(second.TryAcquire());
    }
    InstanceLock third(dir.path());
    EXPECT_TRUE(third.TryAcquire());
    EXPECT_TRUE(third.FilePath().endsWith(QLatin1String("Brv_Ruvo.lock")));

    // A lock left behind by a process that no longer runs.
    QTemporaryDir other;
    QFile f(QDir(other.path()).filePath(QStringLiteral("Brv_Ruvo.lock")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Process number 2147480000 lies far above the highest number Linux hands out (4194304), so no
    // running process can match it. The computer name is this machine's own, so the lock reads as
    // a local one.
    f.write(QByteArray("2147480000\nBrevonRuvo\n") + HostInfo::ComputerName().toUtf8() + "\n");
    f.close();
    InstanceLock recovered(other.path());
    EXPECT_TRUE(recovered.TryAcquire());
}

TEST(UserRegistry, ValuesLiveUnderTheirKeyPath)
{
    TempProgramFolder folder;
    const QString key = QStringLiteral("SOFTWARE\\Brevon Ruvo");
    EXPECT_EQ(UserRegistry::Read(key, QStringLiteral("CLIENTTASKNUMBER")), QString());
    EXPECT_TRUE(UserRegistry::Write(key, QStringLiteral("CLIENTTASKNUMBER"), QStringLiteral("3")));
    EXPECT_EQ(UserRegistry::Read(key, QStringLiteral("CLIENTTASKNUMBER")), QStringLiteral("3"));
    EXPECT_EQ(
        UserRegistry::Read(QStringLiteral("SOFTWARE\\Other"), QStringLiteral("CLIENTTASKNUMBER")),
        QString());
}

TEST(Clock, InstalledClockIsEveryonesNow)
{
    FixedClock fixed(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
    Clock::Install(&fixed);
    EXPECT_EQ(Clock::CurrentNow(), QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
    fixed.Advance(1000);
    EXPECT_EQ(Clock::CurrentNow().time(), QTime(3, 4, 6));
    // The clock is installed by address and fixed lives on this stack, so it has to be taken out
    // before the test returns.
    Clock::Install(nullptr);
    EXPECT_LT(qAbs(Clock::CurrentNow().secsTo(QDateTime::currentDateTime())), 5);
}

TEST(HostInfo, ComputerNameAndAddressDoNotFail)
{
    EXPECT_FALSE(HostInfo::ComputerName().isEmpty());
    const QString ip = HostInfo::LastIPv4Address();
    // An empty address is accepted, as on a machine without a network; a filled one must have the
    // three dots of an IPv4 address.
    if (!ip.isEmpty()) {
        EXPECT_EQ(ip.count(QLatin1Char('.')), 3);
    }
}

TEST(IniFile, KeysSurviveAsTheyStand)
{
    TempProgramFolder folder;
    IniFile ini;
    // One text holds the awkward cases together: a byte order mark before the first section, mixed
    // line ends, a comment line and an empty value. A line splits at its first equals sign, so the
    // first key gets "v=1"; the key "plain " loses its space while the value " x " keeps both.
    ini.LoadFromText(
        QString::fromUtf8("\xEF\xBB\xBF[A]\r\nŁĪ%Ř=v=1\r\n;note\r\nplain = x \n[b]\nk=\n"));
    EXPECT_EQ(ini.Value(QStringLiteral("A"), QStringLiteral("ŁĪ%Ř")), QStringLiteral("v=1"));
    EXPECT_EQ(ini.Value(QStringLiteral("A"), QStringLiteral("plain")), QStringLiteral(" x "));
    EXPECT_TRUE(ini.HasKey(QStringLiteral("b"), QStringLiteral("k")));
    EXPECT_FALSE(ini.HasKey(QStringLiteral("b"), QStringLiteral("K")));
    EXPECT_EQ(ini.Value(QStringLiteral("b"), QStringLiteral("missing"), QStringLiteral("d")),
              QStringLiteral("d"));
    ini.SetValue(QStringLiteral("A"), QStringLiteral("ŁĪ%Ř"), QStringLiteral("Ş"));
    const QString path = folder.File(QStringLiteral("x.cfg"));
    ASSERT_TRUE(ini.Save(path, true));
    // The masked permission bits must come out empty: other users may not read the saved file.
    EXPECT_EQ(QFileInfo(path).permissions() & QFileDevice::ReadOther, QFileDevice::Permissions());
    IniFile back;
    ASSERT_TRUE(back.Load(path));
    EXPECT_EQ(back.Value(QStringLiteral("A"), QStringLiteral("ŁĪ%Ř")), QStringLiteral("Ş"));
    EXPECT_EQ(back.Sections(), (QStringList{"A", "b"}));
    EXPECT_FALSE(back.Load(folder.File(QStringLiteral("none.cfg"))));
}
