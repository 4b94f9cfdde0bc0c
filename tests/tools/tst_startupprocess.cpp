/*
 * Runs the built till and its database tool as child processes and judges them from outside, by
 * exit code, stream text, log file, lock file and file modes. For the till, the fixture lays out a
 * temporary directory with settings, runtime folder and a demo store, and Start points the child
 * there through its environment and --home. Most till tests first disturb that state, by removing
 * a file, locking the store or opening the umask, so the disturbance has to come after SetUp and
 * before Start. The command line table needs none of this and starts its programs directly.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QThread>

#include "StoreCreator.h"
#include "app/UserRegistry.h"
#include "db/Database.h"

namespace {

// The till, started as the cashier would, on its own folders: program folder,
// per-user settings and runtime folder (where the single-instance lock lives).
class TillProcess : public ::testing::Test
{
protected:
    // The skip comes before the registry path is saved and changed. GoogleTest still runs TearDown
    // after it, which then finds m_previousRegistry empty and leaves the path alone.
    void SetUp() override
    {
        m_program = QDir(QCoreApplication::applicationDirPath())
                        .absoluteFilePath(QStringLiteral("../../bin/BrevonRuvo"));
        if (!QFileInfo(m_program).isExecutable())
            GTEST_SKIP() << "the till is not built";
        QDir(m_dir.path()).mkpath(QStringLiteral("config/Brevon Ruvo"));
        QDir(m_dir.path()).mkpath(QStringLiteral("run"));
        // XDG_RUNTIME_DIR is expected to have mode 0700, and Qt can complain about anything else.
        // What mkpath leaves depends on the umask, so the mode is set explicitly.
        QFile::setPermissions(m_dir.filePath(QStringLiteral("run")), QFileDevice::ReadOwner |
                                                                         QFileDevice::WriteOwner |
                                                                         QFileDevice::ExeOwner);
        // The registry path is shared by the whole test process. It is redirected before the demo
        // store is created, so registry writes made by that step land in the temporary directory,
        // under the same config folder the child gets as XDG_CONFIG_HOME.
        m_previousRegistry = UserRegistry::FilePath();
        UserRegistry::SetFilePath(
            m_dir.filePath(QStringLiteral("config/Brevon Ruvo/BrevonRuvo.ini")));
        QString error;
        ASSERT_TRUE(CreateDemoStore(Home(), false, error)) << error.toStdString();
    }
    void TearDown() override
    {
        if (!m_previousRegistry.isEmpty())
            UserRegistry::SetFilePath(m_previousRegistry);
    }

    QString Home() const { return m_dir.filePath(QStringLiteral("home")); }

    // Returns once the process is running, not once the till is ready; a test that needs more must
    // wait for a sign of it, such as the lock file. With 120000 a test's 60-second wait can
    // succeed only if the till ends by itself, while with 3000 the timed quit is the expected end.
    // The assertion leaves only this helper, not the calling test.
    void Start(QProcess &p, int quitAfterMs)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.filePath(QStringLiteral("run")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // An inherited home folder must not compete with the --home argument below.
        env.remove(QStringLiteral("BREVONRUVO_HOME"));
        p.setProcessEnvironment(env);
        p.start(m_program, {QStringLiteral("--home"), Home(), QStringLiteral("--console-messages"),
                            QStringLiteral("--quit-after"), QString::number(quitAfterMs)});
        ASSERT_TRUE(p.waitForStarted());
    }

    // Reading empties the buffer, so a second call returns only newer text; a test with several
    // checks keeps the result in a variable. A call streamed after an assertion runs only when
    // that assertion fails.
    static QString Errors(QProcess &p) { return QString::fromUtf8(p.readAllStandardError()); }

    QTemporaryDir m_dir;
    QString m_program;
    QString m_previousRegistry;
};

} // namespace

TEST_F(TillProcess, MissingConnectionSettingsEndTheStartWithTheirMessage)
{
    ASSERT_TRUE(QFile::remove(QDir(Home()).filePath(QStringLiteral("DBConn.cfg"))));
    QProcess till;
    Start(till, 120000);
    // It ends by itself, long before it would be told to quit.
    ASSERT_TRUE(till.waitForFinished(60000));
    EXPECT_EQ(till.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(till.exitCode(), 1) << "a start that fails says so to its caller";
    const QString errors = Errors(till);
    EXPECT_TRUE(errors.contains(QStringLiteral("Veritabanı bağlantı ayarları yapılmalıdır.")))
        << errors.toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral("Veritabanı bağlantısı sağlanamadı.")));
    EXPECT_EQ(errors.count(QStringLiteral("Veritabanı bağlantı ayarları yapılmalıdır.")), 1)
        << "once on the stream, not once more for the log";
    // The reason stays in the day's application log, between the start and the end.
    const QStringList logs = QDir(QDir(Home()).filePath(QStringLiteral("Log")))
                                 .entryList({QStringLiteral("AppLog*.txt")}, QDir::Files);
    ASSERT_EQ(logs.size(), 1);
    QFile log(QDir(Home()).filePath(QStringLiteral("Log/") + logs.first()));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    const qsizetype start = text.indexOf(QStringLiteral("Program başladı: BrevonRuvo"));
    const qsizetype reason = text.indexOf(QStringLiteral("Veritabanı bağlantısı sağlanamadı."));
    const qsizetype end = text.indexOf(QStringLiteral("Program başlatılamadı (çıkış kodu 1)."));
    // indexOf gives -1 for a missing text, so the three checks prove presence as well as order:
    // with start at 0, a missing reason fails as -1 > 0.
    EXPECT_GE(start, 0) << text.toStdString();
    EXPECT_GT(reason, start) << text.toStdString();
    EXPECT_GT(end, reason) << text.toStdString();
}

// Both programs read their command line the same way, with no display and no store.
TEST(CommandLine, HelpVersionAndUnknownOptionsOfBothPrograms)
{
    // Texts are matched as substrings, not whole output. The exit codes keep misuse apart from
    // other failures: 0 for an answered request, 2 for a bad command line, while a start that
    // fails gives 1 in the tests around this one.
    const struct
    {
        const char *program;
        QStringList args;
        int exitCode;
        const char *out; // on the standard output
        const char *err; // on the error stream
    } cases[] = {
        {"BrevonRuvo", {"--help"}, 0, "--console-messages", ""},
        {"BrevonRuvo", {"-h"}, 0, "--quit-after <MS>", ""},
        {"BrevonRuvo", {"--version"}, 0, "BrevonRuvo " RUVO_VERSION "\n", ""},
        {"BrevonRuvo", {"-platform", "offscreen", "--version"}, 0, "BrevonRuvo ", ""},
        {"BrevonRuvo", {"--bogus"}, 2, "", "Unknown option 'bogus'"},
        {"BrevonRuvo", {"stray"}, 2, "", "unexpected argument \"stray\""},
        {"BrevonRuvo", {"--quit-after", "soon"}, 2, "", "--quit-after takes milliseconds"},
        {"BrevonRuvoDb", {"--version"}, 0, "BrevonRuvoDb " RUVO_VERSION "\n", ""},
        {"BrevonRuvoDb", {"--help"}, 0, "BrevonRuvoDb create --server S", ""},
        {"BrevonRuvoDb", {}, 2, "", "Usage:"},
        {"BrevonRuvoDb", {"nosuch"}, 2, "", "BrevonRuvoDb create --server S"},
        {"BrevonRuvoDb", {"ddl", "--bogus"}, 2, "", "Unknown option 'bogus'"},
        {"BrevonRuvoDb", {"ddl", "--backend", "psql"}, 0, "GENERATED BY DEFAULT AS IDENTITY", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.program) + " " + c.args.join(QLatin1Char(' ')).toStdString());
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        p.setProcessEnvironment(env);
        p.start(QDir(QCoreApplication::applicationDirPath())
                    .absoluteFilePath(QStringLiteral("../../bin/") + QLatin1String(c.program)),
                c.args);
        // This also covers the start: a program that cannot be started returns false here, so a
        // missing binary fails the test instead of skipping it as the fixture does.
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), c.exitCode);
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        const QString err = QString::fromUtf8(p.readAllStandardError());
        EXPECT_TRUE(out.contains(QString::fromUtf8(c.out))) << out.toStdString();
        EXPECT_TRUE(err.contains(QString::fromUtf8(c.err))) << err.toStdString();
    }
}

TEST_F(TillProcess, SecondInstanceIsRefusedAndTheFirstGoesOn)
{
    QProcess first;
    Start(first, 120000);
    const QString lock = m_dir.filePath(QStringLiteral("run/Brv_Ruvo.lock"));
    // The second till may start only once the first holds the lock, or it could win the race. The
    // wait is at most 3000 x 10 ms, about 30 seconds.
    for (int i = 0; i < 3000 && !QFile::exists(lock) && first.state() == QProcess::Running; ++i)
        QThread::msleep(10);
    ASSERT_TRUE(QFile::exists(lock)) << Errors(first).toStdString();

    QProcess second;
    Start(second, 120000);
    ASSERT_TRUE(second.waitForFinished(60000));
    EXPECT_TRUE(Errors(second).contains(QStringLiteral("Aynı anda iki program çalıştırılamaz.")));
    EXPECT_EQ(second.exitCode(), 1);
    EXPECT_EQ(first.state(), QProcess::Running) << Errors(first).toStdString();

    // Asks politely first and kills only after 30 seconds; both ways wait for the end, before the
    // fixture removes the folders the till works in.
    first.terminate();
    if (!first.waitForFinished(30000)) {
        first.kill();
        first.waitForFinished();
    }
}

TEST_F(TillProcess, AnUnansweredTaskNumberQuestionIsPrintedAndTheRunEndsOnTime)
{
    // No task number in the user's registry: the till asks for one at start.
    ASSERT_TRUE(QFile::remove(UserRegistry::FilePath()));
    QProcess till;
    Start(till, 3000);
    ASSERT_TRUE(till.waitForFinished(60000)) << Errors(till).toStdString();
    EXPECT_EQ(till.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(till.exitCode(), 1) << "without a task number the till does not start";
    EXPECT_TRUE(Errors(till).contains(QStringLiteral("Client Configuration: Client Task Number")));
}

TEST_F(TillProcess, ALockedStoreEndsTheStartInSecondsWithTheCauseNamed)
{
    // Another program writes the store in rollback-journal mode and keeps its lock.
    ConnectionSettings cs;
    cs.server = QStringLiteral("sqlite:Store.db");
    cs.baseFolder = Home();
    QString error;
    std::unique_ptr<Database> other = Database::Connect(cs, error);
    ASSERT_TRUE(other) << error.toStdString();
    // In WAL mode readers get past a writer, so the lock would not stop the till. In
    // rollback-journal mode an exclusive transaction blocks reads too. The mode has to change
    // before BEGIN, as SQLite does not leave WAL inside a transaction.
    ASSERT_TRUE(other->Exec(QStringLiteral("PRAGMA journal_mode=DELETE")));
    ASSERT_TRUE(other->Exec(QStringLiteral("BEGIN EXCLUSIVE")));

    QProcess till;
    QElapsedTimer t;
    t.start();
    Start(till, 120000);
    ASSERT_TRUE(till.waitForFinished(60000)) << Errors(till).toStdString();
    EXPECT_LT(t.elapsed(), 30000);
    const QString errors = Errors(till);
    EXPECT_TRUE(errors.contains(QStringLiteral("Veritabanı bağlantısı sağlanamadı.\n") +
                                Database::LockedText()))
        << errors.toStdString();
    // SQLite refuses a ROLLBACK without an open transaction, so success also shows the lock was
    // held throughout the till's run.
    ASSERT_TRUE(other->Exec(QStringLiteral("ROLLBACK")));
}

TEST_F(TillProcess, UnderAnOpenUmaskEverythingTheTillMakesIsItsUsersAlone)
{
    // The child inherits this umask, so nothing is masked for it: a file made with the usual 0666
    // would stay 0666 and fail the 0600 check below.
    const mode_t previous = ::umask(0);
    QProcess till;
    Start(till, 3000);
    // The result is kept and asserted after the umask is restored, since a failed assertion
    // returns at once and would leave mask 0 to later tests.
    const bool finished = till.waitForFinished(60000);
    ::umask(previous);
    ASSERT_TRUE(finished) << Errors(till).toStdString();

    // The store, its journals, the settings, the logs and every folder made on the way.
    int files = 0;
    QDirIterator it(Home(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        struct stat st
        {
        };
        // lstat looks at the entry itself rather than a link's target. The 0777 mask then drops
        // the file type bits, so 0100600 becomes 0600.
        ASSERT_EQ(::lstat(QFile::encodeName(info.filePath()).constData(), &st), 0);
        const int mode = st.st_mode & 0777;
        if (info.isDir()) {
            EXPECT_EQ(mode, 0700) << info.filePath().toStdString();
        } else {
            EXPECT_EQ(mode, 0600) << info.filePath().toStdString();
            ++files;
        }
    }
    // Keeps the loop from passing on an empty or nearly empty tree.
    EXPECT_GT(files, 5);
}
