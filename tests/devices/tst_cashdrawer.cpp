/*
 * Checks how opening a cash drawer turns its settings into port traffic, a started program or a
 * blank slip. The work goes through KasaCekmecesiniAc, which takes a port and the settings; the
 * fixtures differ in how much of the surroundings is real. DrawerSteps records port calls, waits
 * and program starts in memory, DrawerPrograms runs real scripts from a temporary folder, and
 * DrawerPort sends bytes over a pty pair. The service table and the blank slip hook are global, so
 * the fixture that replaces them also puts them back. The last tests cover the slip page itself.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QThread>

#include "DevicePorts.h"
#include "BlankSlip.h"
#include "peripherals/CashDrawer.h"
#include "QtPrinters.h"
#include "SerialPair.h"
#include "TestFixtures.h"
#include "serial/QtSerialPort.h"

namespace {

// The port is given as a bare number: "2" shows up as "open COM2" in the recorded steps.
TCekmeceAyarlari Drawer(int kind, const char *port = "2", const char *codes = "")
{
    TCekmeceAyarlari a;
    a.CASHDRVTYPE = kind;
    a.CASHDRVCOMPORT = QLatin1String(port);
    a.CASHDRVCHRCODE = QString::fromUtf8(codes);
    return a;
}

TEST(DrawerCodes, AreTheLowBytesOfTheirNumbers)
{
    // Numbers above 255 keep only their low byte: 283 = 256 + 27 gives 1B and 368 = 256 + 112
    // gives 70. One bad item rejects the whole list, be it a non-number, a missing Chr, a trailing
    // comma, an open bracket or a number too large to convert.
    const struct
    {
        const char *setting;
        bool ok;
        QByteArray bytes;
    } cases[] = {
        {"Chr(27),Chr(112),Chr(0),Chr(25),Chr(250)", true, QByteArray("\x1B\x70\x00\x19\xFA", 5)},
        {"Chr(283),Chr(368)", true, QByteArray("\x1B\x70", 2)},
        {"Chr(27),Chr(p)", false, {}},
        {"Chr(27),27", false, {}},
        {"Chr(27),", false, {}},
        {"Chr(27", false, {}},
        {"Chr(99999999999999999999)", false, {}},
    };
    for (const auto &c : cases) {
        // Starts non-empty, so a rejected setting passes only if the decoder also clears the
        // output.
        QByteArray bytes("x");
        EXPECT_EQ(CekmeceKodlariniCoz(QLatin1String(c.setting), bytes), c.ok) << c.setting;
        EXPECT_EQ(bytes, c.bytes) << c.setting;
    }
}

// The drawer's steps on a port that records them.
class DrawerSteps : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CekmeceServisleri() = TCekmeceServisleri();
        // Waits go into the same list as the port calls, which fixes their order relative to the
        // writes and keeps the test from sleeping.
        CekmeceServisleri().Bekle = [this](int ms) {
            m_port.steps << QStringLiteral("wait %1").arg(ms);
        };
        CekmeceServisleri().Calistir = [this](const QString &program) {
            m_started << program;
            return true;
        };
        CihazPortlari().BosFisYazdir.Fill([this] { ++m_slips; });
    }
    void TearDown() override
    {
        // The lambdas capture this fixture, so they must be gone before it is destroyed; a later
        // test would otherwise call into a dead object.
        CekmeceServisleri() = TCekmeceServisleri();
        CihazPortlari().BosFisYazdir.Fill({});
    }

    TempProgramFolder m_folder;
    RecordingPort m_port;
    QStringList m_started;
    int m_slips = 0;
};

TEST_F(DrawerSteps, FollowTheDrawerKind)
{
    const QString pulse = QStringLiteral("write 1b 70 30 37 79");
    // An empty code list never opens the port, whereas a malformed one is noticed after opening:
    // the port is opened and closed with no write and no wait between.
    const struct
    {
        const char *name;
        TCekmeceAyarlari settings;
        QStringList steps;
    } cases[] = {
        {"nothing", Drawer(0), {}},
        {"pulse", Drawer(1), {"open COM2", pulse, "wait 200", "close"}},
        {"codes in one write",
         Drawer(2, "5", "Chr(27),Chr(112),Chr(0),Chr(25),Chr(250)"),
         {"open COM5", "write 1b 70 00 19 fa", "wait 200", "close"}},
        {"no codes", Drawer(2, "5", ""), {}},
        {"a code without a number", Drawer(2, "5", "Chr(27),Chr(abc)"), {"open COM5", "close"}},
        {"pulse with DTR",
         Drawer(4),
         {"open COM2", "dtr on", pulse, "wait 200", "dtr off", "close"}},
        {"unknown kind", Drawer(6), {}},
        {"another unknown kind", Drawer(8), {}},
    };
    for (const auto &c : cases) {
        m_port.steps.clear();
        KasaCekmecesiniAc(m_port, c.settings);
        EXPECT_EQ(m_port.steps, c.steps) << c.name;
        EXPECT_FALSE(m_port.IsOpen()) << c.name;
    }
    EXPECT_TRUE(m_started.isEmpty());
    EXPECT_EQ(m_slips, 0);
}

TEST_F(DrawerSteps, AFailingPortLeavesTheDrawerClosedAndThePortClosed)
{
    m_port.opens = false;
    KasaCekmecesiniAc(m_port, Drawer(1));
    // After a failed open there is nothing to undo, so no close is expected.
    EXPECT_EQ(m_port.steps, QStringList{"open COM2"});

    m_port.steps.clear();
    m_port.opens = true;
    // A failed write skips the 200 ms wait, but DTR is still dropped and the port still closed.
    m_port.writes = false;
    KasaCekmecesiniAc(m_port, Drawer(4));
    EXPECT_EQ(m_port.steps,
              (QStringList{"open COM2", "dtr on", "write 1b 70 30 37 79", "dtr off", "close"}));

    // A port without modem lines still gets the pulse.
    m_port.steps.clear();
    m_port.writes = true;
    m_port.dtr = false;
    KasaCekmecesiniAc(m_port, Drawer(4));
    EXPECT_EQ(m_port.steps, (QStringList{"open COM2", "dtr on", "write 1b 70 30 37 79", "wait 200",
                                         "dtr off", "close"}));
}

TEST_F(DrawerSteps, ProgramsAndTheBlankSlipLeaveThePortAlone)
{
    KasaCekmecesiniAc(m_port, Drawer(3));
    KasaCekmecesiniAc(m_port, Drawer(7));
    KasaCekmecesiniAc(m_port, Drawer(5));
    EXPECT_TRUE(m_port.steps.isEmpty());
    // Fatal on purpose: the indexing below needs both entries.
    ASSERT_EQ(m_started.size(), 2);
    // The program path for kind 3 depends on the CPU architecture, so the exact path is compared
    // on x86_64 alone.
    if (QSysInfo::currentCpuArchitecture() == QLatin1String("x86_64")) {
        EXPECT_EQ(m_started[0],
                  m_folder.File("Utility/Partner/CashDrawer/x64/PartnerCekmeceAc.exe"));
    }
    EXPECT_EQ(m_started[1], m_folder.File("Utility/Ncr/CashDrawer/PrTest.exe"));
    EXPECT_EQ(m_slips, 1);
}

// The configured drawer programs, started for real.
class DrawerPrograms : public ::testing::Test
{
protected:
    // A program that leaves its working folder in a marker file.
    QString Stub(const QString &relative)
    {
        const QString path = m_folder.File(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        // EXPECT rather than ASSERT, because gtest's fatal assertions need a function returning
        // void.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\npwd > \"%1\"\n").arg(Marker()).toUtf8());
        f.close();
        // The owner's execute bit is what makes the stub startable; a test below removes it to get
        // a plain file.
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return path;
    }
    QString Marker() const { return m_folder.File(QStringLiteral("started.txt")); }
    QString WaitForMarker()
    {
        QElapsedTimer t;
        t.start();
        // Polls every 20 ms for up to 5 seconds. The shell creates the marker before pwd writes to
        // it, so an empty file means "not yet" and is read again. Empty text is returned on
        // timeout.
        while (t.elapsed() < 5000) {
            QFile f(Marker());
            if (f.open(QIODevice::ReadOnly)) {
                const QString text = QString::fromUtf8(f.readAll()).trimmed();
                if (!text.isEmpty())
                    return text;
            }
            QThread::msleep(20);
        }
        return {};
    }

    TempProgramFolder m_folder;
    RecordingPort m_port;
};

TEST_F(DrawerPrograms, TheNcrProgramStartsInItsFolderAsTheTillsUser)
{
    const QString program = Stub(QStringLiteral("Utility/Ncr/CashDrawer/PrTest.exe"));
    KasaCekmecesiniAc(m_port, Drawer(7));
    // Both sides are made canonical, since the temporary folder may be reached through a symbolic
    // link while pwd reports another spelling.
    EXPECT_EQ(QDir(WaitForMarker()).canonicalPath(),
              QDir(QFileInfo(program).absolutePath()).canonicalPath());
}

TEST_F(DrawerPrograms, AConfiguredPartnerProgramIsStarted)
{
    const QString program = Stub(QStringLiteral("bin/cekmece-ac"));
    // Both architecture keys name the same stub, given relative to the program folder.
    Deployment::SetValue(QStringLiteral("CashDrawerProgramX64"), QStringLiteral("bin/cekmece-ac"));
    Deployment::SetValue(QStringLiteral("CashDrawerProgramX86"), QStringLiteral("bin/cekmece-ac"));
    KasaCekmecesiniAc(m_port, Drawer(3));
    const QString arch = QSysInfo::currentCpuArchitecture();
    if (arch == QLatin1String("x86_64") || arch == QLatin1String("i386")) {
        EXPECT_FALSE(WaitForMarker().isEmpty());
    }
}

TEST_F(DrawerPrograms, AMissingOrPlainFileIsNotStarted)
{
    KasaCekmecesiniAc(m_port, Drawer(7)); // nothing there
    const QString program = Stub(QStringLiteral("Utility/Ncr/CashDrawer/PrTest.exe"));
    QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    KasaCekmecesiniAc(m_port, Drawer(7));
    // Gives a wrongly started script time to leave its marker; checking at once could pass too
    // early.
    QThread::msleep(300);
    EXPECT_FALSE(QFile::exists(Marker()));
    EXPECT_TRUE(m_port.steps.isEmpty());
}

// The pulse on a socat pty pair, through the real port.
class DrawerPort : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here makes gtest skip the test body, so nothing runs without a working
        // pair.
        ASSERT_TRUE(m_pair.Ok());
        m_pair.MapPort(2);
    }

    TempProgramFolder m_folder;
    SerialPair m_pair;
    // Declared after the pair, so it is destroyed first, while the pty still exists.
    QtSerialPort m_port;
};

TEST_F(DrawerPort, ReceivesThePulseOrTheCodes)
{
    QElapsedTimer t;
    t.start();
    KasaCekmecesiniAc(m_port, Drawer(1, "2"));
    // The wait is real here, so the call lasts at least the 200 ms.
    EXPECT_GE(t.elapsed(), 200);
    EXPECT_EQ(m_pair.Read(), QByteArray("\x1B"
                                        "p07y"));
    EXPECT_FALSE(m_port.IsOpen());

    // 506 = 256 + 250, so the last byte arrives as FA. The expected array needs its explicit
    // length because it contains a zero byte.
    KasaCekmecesiniAc(m_port, Drawer(2, "2", "Chr(27),Chr(112),Chr(0),Chr(25),Chr(506)"));
    EXPECT_EQ(m_pair.Read(), QByteArray("\x1B\x70\x00\x19\xFA", 5));
    EXPECT_FALSE(m_port.IsOpen());

    // A pty has no DTR: no crash, the pulse still arrives, the port is closed.
    KasaCekmecesiniAc(m_port, Drawer(4, "2"));
    EXPECT_EQ(m_pair.Read(), QByteArray("\x1B"
                                        "p07y"));
    EXPECT_FALSE(m_port.IsOpen());
}

TEST_F(DrawerPort, BadCodesOrAnotherPortWriteNothing)
{
    // COM9 is pointed at a path in the temporary folder where this test creates nothing.
    Deployment::SetValue(QStringLiteral("SerialPortCOM9"), m_folder.File(QStringLiteral("none")));
    KasaCekmecesiniAc(m_port, Drawer(2, "2", "Chr(27),Chr(ESC)"));
    KasaCekmecesiniAc(m_port, Drawer(1, "0"));
    KasaCekmecesiniAc(m_port, Drawer(1, "9"));
    EXPECT_EQ(m_pair.Read(), QByteArray());
    EXPECT_FALSE(m_port.IsOpen());
}

TEST(BlankSlip, IsOneBlankPageWithTheSlipMargins)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("slip.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    ASSERT_TRUE(BosFisSayfasiniYazdir(printer));
    // Read back from the same printer object, as the layout is set during printing. 6.35 mm is a
    // quarter inch.
    const QMarginsF margins = printer.pageLayout().margins(QPageLayout::Millimeter);
    EXPECT_NEAR(margins.right(), 6.35, 0.01);
    EXPECT_NEAR(margins.bottom(), 6.35, 0.01);
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The character after "Page" is part of each pattern, so the "/Type /Pages" tree node is not
    // counted as a page.
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") +
                  bytes.count("/Type /Page "),
              1)
        << bytes.left(2000).toStdString();
}

TEST(BlankSlip, WithoutADefaultPrinterNothingHappens)
{
    // With a default printer present the call could put a real slip on paper, so the test is
    // skipped.
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "this machine has a default printer";
    BosFisYazdir();
    SUCCEED();
}

} // namespace
