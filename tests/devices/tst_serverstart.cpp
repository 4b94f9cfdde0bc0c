#include <gtest/gtest.h>

#include <csignal>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include "FiscalServerProcess.h"
#include "FiscalSimFixture.h"

// Finding and starting the fiscal server program after login, and stopping
// at exit only the one this till started.

namespace {

bool Alive(qint64 pid)
{
    return pid > 0 && QFile::exists(QStringLiteral("/proc/%1/exe").arg(pid)) &&
           !QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid)).isEmpty();
}

bool WaitUntil(const std::function<bool()> &condition, int ms = 10000)
{
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > ms)
            return false;
        QTest::qWait(20);
    }
    return true;
}

} // namespace

class ServerStart : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Session() = SessionValues{};
        Session().MaliSunucuModu = true;
        Session().CASHREGISTERTYPE = 2;
        Session().LogFolder = m_folder.File(QStringLiteral("Log/"));
        PublishSession();
        m_utility = ECRUtilityOlustur();
    }
    void TearDown() override
    {
        MaliSunucuIsleriniBitir();
        ECRUtilityKaldir();
        Session() = SessionValues{};
        PublishSession();
    }

    TempProgramFolder m_folder;
    PrivateRuntimeFolder m_runtime;
    ScriptedMessages m_messages;
    TECRUtility *m_utility = nullptr;
};

TEST_F(ServerStart, WithoutTheProgramTheTillSaysItIsNotFound)
{
    EXPECT_FALSE(m_utility->EFTPosSunucusunuCalistir());
    EXPECT_EQ(m_messages.Texts(), QStringList{QStringLiteral("Zeltrix.exe bulunamadı.")});
    EXPECT_EQ(FiscalServerProcess::BaslatilanSurecNo(), 0);
}

TEST_F(ServerStart, TheProgramInItsFolderIsStartedDirectlyAndStoppedAtExit)
{
    // The stand-in installed where the till looks for the server by default.
    const QString folder = m_folder.File(QStringLiteral("EftPos"));
    QDir().mkpath(folder);
    const QString program = folder + QStringLiteral("/Zeltrix");
    ASSERT_TRUE(QFile::copy(BuiltProgram("devsim"), program));
    const QString record = m_folder.File(QStringLiteral("record.jsonl"));
    Deployment::SetValue(QStringLiteral("FiscalServerArguments"),
                         QStringLiteral("fiscal --record \"%1\"").arg(record));

    ASSERT_TRUE(m_utility->EFTPosSunucusunuCalistir());
    EXPECT_TRUE(m_messages.All().isEmpty());
    const qint64 pid = FiscalServerProcess::BaslatilanSurecNo();
    ASSERT_GT(pid, 0);
    EXPECT_EQ(QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid)), program);
    EXPECT_EQ(QFile::symLinkTarget(QStringLiteral("/proc/%1/cwd").arg(pid)), folder);
    ASSERT_TRUE(WaitUntil([] {
        return FiscalServerLink::IsListening(FiscalServerLink::ServerName());
    })) << "it listens on the till's socket";
    EXPECT_TRUE(m_utility->YaziciyaBaglan());

    // A second login finds it running.
    ASSERT_TRUE(m_utility->EFTPosSunucusunuCalistir());
    EXPECT_EQ(FiscalServerProcess::BaslatilanSurecNo(), pid);

    MaliSunucuIsleriniBitir();
    EXPECT_TRUE(WaitUntil([pid] { return !Alive(pid); }));
    // An exiting process loses its program before it closes its sockets.
    EXPECT_TRUE(
        WaitUntil([] { return !FiscalServerLink::IsListening(FiscalServerLink::ServerName()); }));
}

TEST_F(ServerStart, AServerFoundRunningIsUsedAndLeftAlone)
{
    FiscalSim sim(m_runtime.Path());
    QString error;
    ASSERT_TRUE(sim.Start(FiscalServerLink::ServerName(), error)) << error.toStdString();
    ASSERT_TRUE(m_utility->EFTPosSunucusunuCalistir());
    EXPECT_EQ(FiscalServerProcess::BaslatilanSurecNo(), 0) << "nothing was started";
    MaliSunucuIsleriniBitir();
    QTest::qWait(200);
    EXPECT_TRUE(Alive(sim.Pid())) << "not this till's to stop";
    EXPECT_TRUE(m_utility->XRaporuAl());
}

TEST_F(ServerStart, TheStopEndsOnlyTheProcessTheTillStarted)
{
    Deployment::SetValue(QStringLiteral("FiscalServerProgram"), BuiltProgram("devsim"));
    Deployment::SetValue(QStringLiteral("FiscalServerArguments"), QStringLiteral("fiscal"));
    // Another till's server of the same program on another socket.
    FiscalSim other(m_runtime.Path());
    QString error;
    ASSERT_TRUE(other.Start(m_runtime.Path() + QStringLiteral("/BrevonRuvo/BV_ECRSUNUCU.2"), error))
        << error.toStdString();

    ASSERT_TRUE(m_utility->EFTPosSunucusunuCalistir());
    const qint64 pid = FiscalServerProcess::BaslatilanSurecNo();
    ASSERT_GT(pid, 0);
    MaliSunucuIsleriniBitir();
    EXPECT_TRUE(WaitUntil([pid] { return !Alive(pid); }));
    EXPECT_TRUE(Alive(other.Pid()));
    // Once ended, the id is forgotten: a later stop touches nothing.
    MaliSunucuIsleriniBitir();
    EXPECT_TRUE(Alive(other.Pid()));
}

TEST_F(ServerStart, TheSocketFolderMustBeThisUsersAlone)
{
    const QString name = FiscalServerLink::ServerName();
    ASSERT_TRUE(FiscalServerLink::PrepareServerFolder(name));
    const QString folder = QFileInfo(name).absolutePath();
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                      QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                      QFileDevice::ExeOther);
    QString why;
    EXPECT_FALSE(FiscalServerLink::PrepareServerFolder(name, &why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_FALSE(m_utility->PrinterKontrol());
    EXPECT_EQ(m_messages.Texts(),
              QStringList{QStringLiteral("Eft Pos mali fiş yazıcı sunucusu çalışmıyor.")});
}
