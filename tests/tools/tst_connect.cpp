/*
 * Runs the command line tool as a separate process against a temporary program folder and checks
 * its exit code, its messages and what it stored. The fixture builds the arguments and the
 * password file, Tool runs the program, and ReadBack loads the resulting DBConn.cfg through the
 * till's own code into Session(). The parameterised tests cover a successful connect, the head
 * office entry and refused connections. A last test needs a PostgreSQL server that checks
 * passwords and is skipped without one.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include "Connections.h"
#include "PrivateCluster.h"
#include "Session.h"
#include "SettingsFiles.h"
#include "StoreCreator.h"
#include "TestFixtures.h"
#include "db/Query.h"

// `BrevonRuvoDb connect` as a store's technician runs it, read back by the
// till's own reader of DBConn.cfg.

namespace {

struct ToolRun
{
    // Stays -1 when the tool does not start or finish in time, which matches neither the 0 nor the
    // 1 the tests expect.
    int exitCode = -1;
    QString out, err;
};

ToolRun Tool(const QStringList &args)
{
    QProcess p;
    // The path is taken from the folder of the test program, not from the working directory, so
    // the tests can be started from anywhere.
    p.start(QDir(QCoreApplication::applicationDirPath())
                .absoluteFilePath(QStringLiteral("../../bin/BrevonRuvoDb")),
            args);
    ToolRun r;
    if (!p.waitForFinished(60000))
        return r;
    r.exitCode = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

class ConnectCommand : public EngineTest
{
protected:
    QString Home() { return m_folder.Path(); }
    // Each call overwrites the same pw.txt, so the last call before Tool decides which password
    // the tool reads. The file is closed, and so flushed, when f goes out of scope.
    QString PasswordFile(const QString &password)
    {
        const QString path = m_folder.File(QStringLiteral("pw.txt"));
        QFile f(path);
        // EXPECT rather than ASSERT, since a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(password.toUtf8() + "\n");
        return path;
    }
    // Has the side effect of writing the password file. An empty database or user leaves its
    // option out altogether instead of passing an empty value.
    QStringList Args(const ConnectionSettings &cs)
    {
        QStringList a{QStringLiteral("connect"), QStringLiteral("--home"), Home(),
                      QStringLiteral("--server"), cs.server};
        if (!cs.database.isEmpty())
            a << QStringLiteral("--database") << cs.database;
        if (!cs.user.isEmpty())
            a << QStringLiteral("--user") << cs.user;
        a << QStringLiteral("--password-file") << PasswordFile(cs.password);
        return a;
    }
    // The till's own reading of the folder's DBConn.cfg.
    bool ReadBack(QString *reason = nullptr)
    {
        // Clears the session first, so that whatever the test then finds in it was read from the
        // file and is not left from an earlier step.
        Session() = SessionValues{};
        return VeritabaniAyarlariniOku(reason);
    }
    // A SQLite database by its whole path, which the till takes as it stands.
    static ConnectionSettings Absolute(ConnectionSettings cs)
    {
        // The arguments carry no base folder, so a relative path would lose its meaning for the
        // tool. With base folder /tmp/a, "sqlite:Store.db" becomes "sqlite:/tmp/a/Store.db"; the 7
        // skips the "sqlite:" prefix, and a path that is already absolute is kept.
        if (cs.server.startsWith(QLatin1String("sqlite:")))
            cs.server =
                QStringLiteral("sqlite:") + QDir(cs.baseFolder).absoluteFilePath(cs.server.mid(7));
        return cs;
    }
    ConnectionSettings StoreSettings() { return Absolute(Store().Settings()); }
};

TEST_P(ConnectCommand, WritesTheScrambledFileTheTillReadsAndKeepsItsOtherValues)
{
    ConnectionSettings cs = StoreSettings();
    // A space and a non-ASCII letter check that the password survives the way through the password
    // file, the scrambled file and back.
    cs.password = QStringLiteral("gizli şifre");
    // Written before the tool runs, so the tool meets an existing file and has to add to it rather
    // than replace it.
    ASSERT_TRUE(AyarDosyasinaMetinYaz(VeritabaniAyarDosyasiYolu(), QStringLiteral("DBSettings"),
                                      QStringLiteral("WorkingMode"), QStringLiteral("1")));
    // The four numbers all differ, so two options stored in each other's place would show up
    // below.
    const ToolRun r =
        Tool(Args(cs) + QStringList{QStringLiteral("--connect-timeout"), QStringLiteral("7"),
                                    QStringLiteral("--statement-timeout"), QStringLiteral("30"),
                                    QStringLiteral("--lock-timeout"), QStringLiteral("5"),
                                    QStringLiteral("--keepalive"), QStringLiteral("20"),
                                    QStringLiteral("--sslmode"), QStringLiteral("disable")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("DBConn.cfg written"))) << r.out.toStdString();

    QString reason;
    ASSERT_TRUE(ReadBack(&reason)) << reason.toStdString();
    const SessionValues &s = Session();
    EXPECT_EQ(s.Local_ServerName, cs.server);
    EXPECT_EQ(s.Local_DatabaseName, cs.database);
    EXPECT_EQ(s.Local_UserName, cs.user);
    EXPECT_EQ(s.Local_Password, cs.password);
    EXPECT_TRUE(s.WorkingModeAcik) << "the file's other values stay";
    // The server's options reach the till's connection.
    const ConnectionSettings till = LokalBaglantiAyarlariOlustur();
    EXPECT_EQ(till.connectTimeoutSeconds, 7);
    EXPECT_EQ(till.statementTimeoutSeconds, 30);
    EXPECT_EQ(till.lockTimeoutSeconds, 5);
    EXPECT_EQ(till.keepaliveSeconds, 20);
    EXPECT_EQ(till.sslMode, QStringLiteral("disable"));
    QFile f(VeritabaniAyarDosyasiYolu());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The raw bytes are searched because the till's reader would give the plain values back.
    // "gizli" is the ASCII part of the password.
    const QByteArray raw = f.readAll();
    EXPECT_FALSE(raw.contains(cs.server.toUtf8())) << "scrambled as the program writes it";
    EXPECT_FALSE(raw.contains("gizli"));
    struct stat st
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(f.fileName()).constData(), &st), 0);
    // The mask drops the file type bits: a regular file with mode 0100600 gives 0600, readable and
    // writable by its owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600);

    // The head office of that store goes into its BV_SQLPARAMS.
    const ConnectionSettings ho = Absolute(HeadOffice().Settings());
    // These arguments describe only the head office. The store whose table is checked below is
    // known to the tool from the connection the first run left in the same folder.
    QStringList args = Args(ho);
    args << QStringLiteral("--head-office");
    const ToolRun h = Tool(args);
    ASSERT_EQ(h.exitCode, 0) << h.err.toStdString();
    Query q(Store());
    ASSERT_TRUE(q.OpenSql(QStringLiteral("SELECT SQLSRVNAME, SQLDBNAME, SQLUSERNAME FROM "
                                         "BV_SQLPARAMS WHERE TYPE_ = 2")));
    // Exactly one row of this type is expected, so a second one beside it would fail as well.
    ASSERT_EQ(q.RecordCount(), 1);
    EXPECT_EQ(q.FieldByName(QStringLiteral("SQLSRVNAME")).AsString(), ho.server);
    EXPECT_EQ(q.FieldByName(QStringLiteral("SQLDBNAME")).AsString(), ho.database);
}

TEST_P(ConnectCommand, AConnectionThatFailsIsNamedAndNothingIsWritten)
{
    const ConnectionSettings store = StoreSettings();
    Empty();
    const ConnectionSettings empty = Absolute(Empty().Settings());
    ConnectionSettings missing = store;
    missing.server = QStringLiteral("sqlite:nosuch/Store.db");
    // Each case pairs settings with a part of the error text it must produce. The last one leaves
    // its settings empty and gets its server name in the loop.
    const struct
    {
        const char *name;
        ConnectionSettings cs;
        bool headOffice;
        const char *says;
    } cases[] = {
        {"a database without the store's tables", empty, false, "is not a store database"},
        {"a store file that is not there", missing, false, "cannot connect to sqlite:nosuch"},
        {"a store given as the head office", store, true, "is not a head-office database"},
        {"an unknown kind of server", {}, false, "cannot connect to nosuch:x"},
    };
    // A copy, because the array is const and the server name may be filled in.
    for (auto c : cases) {
        SCOPED_TRACE(c.name);
        if (c.cs.server.isEmpty())
            c.cs.server = QStringLiteral("nosuch:x");
        // Each case starts without a configuration file, so nothing written for an earlier one can
        // affect it.
        QFile::remove(VeritabaniAyarDosyasiYolu());
        QStringList args = Args(c.cs);
        if (c.headOffice) {
            // The store is connected already; only the head office is wrong.
            ASSERT_EQ(Tool(Args(store)).exitCode, 0);
            args << QStringLiteral("--head-office");
        }
        QFile before(VeritabaniAyarDosyasiYolu());
        // A file that cannot be opened counts as empty, both here and after the run, so "no file
        // before, none after" compares equal. In the head office case this holds the store's
        // connection, which must come through byte for byte.
        const QByteArray was = before.open(QIODevice::ReadOnly) ? before.readAll() : QByteArray();
        before.close();
        const ToolRun r = Tool(args);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.contains(QLatin1String(c.says))) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("nothing was written")));
        QFile after(VeritabaniAyarDosyasiYolu());
        EXPECT_EQ(after.open(QIODevice::ReadOnly) ? after.readAll() : QByteArray(), was);
    }
    // Built by hand because Args would create a password file, while this case needs a path where
    // there is none.
    const ToolRun nofile = Tool(
        {QStringLiteral("connect"), QStringLiteral("--home"), Home(), QStringLiteral("--server"),
         store.server, QStringLiteral("--password-file"), m_folder.File(QStringLiteral("none"))});
    EXPECT_EQ(nofile.exitCode, 1);
    EXPECT_TRUE(nofile.err.contains(QStringLiteral("cannot read the password file")));
}

RUVO_ENGINE_TEST_SUITE(ConnectCommand);

TEST(ConnectCommandServer, AWrongPasswordIsSaidSoAndWritesNothing)
{
    if (qEnvironmentVariableIsEmpty("RUVO_TEST_PG"))
        GTEST_SKIP() << "needs the PostgreSQL binaries of RUVO_TEST_PG";
    PrivateCluster cluster(QStringLiteral("right"));
    ASSERT_TRUE(cluster.Ready());
    TempProgramFolder folder;
    {
        // The store's tables are created first, since a database without them is refused even with
        // the right password. The inner scope ends this connection before the tool runs.
        ConnectionSettings cs;
        cs.server = cluster.Server();
        cs.user = QStringLiteral("postgres");
        cs.password = QStringLiteral("right");
        cs.database = QStringLiteral("postgres");
        QString error;
        auto db = Database::Connect(cs, error);
        ASSERT_TRUE(db) << error.toStdString();
        ASSERT_TRUE(CreateSchema(*db, SchemaSet::Store, false, error)) << error.toStdString();
    }
    QFile pw(folder.File(QStringLiteral("pw")));
    ASSERT_TRUE(pw.open(QIODevice::WriteOnly));
    pw.write("wrong\n");
    pw.close();
    // Both runs share these arguments. Only the content of the password file changes between them,
    // so the password alone explains the different results.
    const QStringList args{QStringLiteral("connect"),
                           QStringLiteral("--home"),
                           folder.Path(),
                           QStringLiteral("--server"),
                           cluster.Server(),
                           QStringLiteral("--database"),
                           QStringLiteral("postgres"),
                           QStringLiteral("--user"),
                           QStringLiteral("postgres"),
                           QStringLiteral("--password-file"),
                           pw.fileName()};
    const ToolRun wrong = Tool(args);
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_TRUE(wrong.err.contains(QStringLiteral("password authentication failed")))
        << wrong.err.toStdString();
    // The folder is new, so the file's absence shows that the failed run wrote nothing.
    EXPECT_FALSE(QFile::exists(folder.File(QStringLiteral("DBConn.cfg"))));

    ASSERT_TRUE(pw.open(QIODevice::WriteOnly | QIODevice::Truncate));
    pw.write("right\n");
    pw.close();
    // The counterpart to the refusal: server, user, database and folder were all usable, and the
    // file now appears.
    const ToolRun right = Tool(args);
    EXPECT_EQ(right.exitCode, 0) << right.err.toStdString();
    EXPECT_TRUE(QFile::exists(folder.File(QStringLiteral("DBConn.cfg"))));
}

} // namespace
