/*
 * Checks how a list of PostgreSQL servers is parsed and what a live session does with the
 * connection settings. Each live test takes fresh settings from the environment, changes the
 * options it is about, connects and then looks at a query's result or at the error text. The
 * fixture skips those tests when no server is named, while the parsing test needs none and runs
 * regardless.
 */
#include <gtest/gtest.h>

#include <QTcpServer>

#include "TestFixtures.h"
#include "db/Database.h"
#include "db/Query.h"

// What a store server connection is told beyond its address: time-outs,
// keepalives, TLS and the list of servers, on the tests' real PostgreSQL.

namespace {

ConnectionSettings Server()
{
    ConnectionSettings cs;
    cs.server = qEnvironmentVariable("RUVO_TEST_PG");
    cs.user = qEnvironmentVariable("RUVO_TEST_PG_USER", QStringLiteral("postgres"));
    cs.password = qEnvironmentVariable("RUVO_TEST_PG_PASSWORD");
    cs.database = QStringLiteral("postgres");
    cs.connectTimeoutSeconds = 5;
    return cs;
}

// A loopback port that nothing listens on.
int ClosedPort()
{
    // Listening on port 0 lets the system pick a free port. The number has to be read before
    // close(), since a server that is not listening reports port 0.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const int port = probe.serverPort();
    probe.close();
    return port;
}

class PgOptions : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A skip in SetUp keeps the test body from running, so the tests below can take the
        // variable as set.
        if (qEnvironmentVariableIsEmpty("RUVO_TEST_PG"))
            GTEST_SKIP() << "needs the PostgreSQL server of RUVO_TEST_PG";
    }
};

} // namespace

TEST(Connection, SeveralPostgreSqlServersAreOneAddress)
{
    ServerAddress a;
    QString error;
    // The blank after the comma is trimmed, a server without a port gets 0 in the list, and host
    // and port repeat the first entry, db1 and 5433.
    ASSERT_TRUE(ServerAddress::Parse(QStringLiteral("psql:db1:5433, db2"), QString(), a, error));
    EXPECT_EQ(a.hosts, (QStringList{QStringLiteral("db1"), QStringLiteral("db2")}));
    EXPECT_EQ(a.ports, (QList<int>{5433, 0}));
    EXPECT_EQ(a.host, QStringLiteral("db1"));
    EXPECT_EQ(a.port, 5433);
    EXPECT_FALSE(ServerAddress::Parse(QStringLiteral("psql:db1:5433,db2:x"), QString(), a, error));
    EXPECT_TRUE(error.contains(QStringLiteral("\"x\""))) << error.toStdString();
}

TEST_F(PgOptions, StatementAndLockTimeOutsEndTheWaitOnTheServer)
{
    ConnectionSettings cs = Server();
    QString error;
    {
        // No limit unless one is set.
        auto db = Database::Connect(cs, error);
        ASSERT_TRUE(db) << error.toStdString();
        Query q(*db);
        ASSERT_TRUE(q.OpenSql(QStringLiteral("SELECT current_setting('statement_timeout') AS S, "
                                             "current_setting('lock_timeout') AS L")));
        EXPECT_EQ(q.FieldByName(QStringLiteral("S")).AsString(), QStringLiteral("0"));
        EXPECT_EQ(q.FieldByName(QStringLiteral("L")).AsString(), QStringLiteral("0"));
    }
    // The sleep of 5 seconds outlasts the 3 allowed to a statement, so the first Exec ends with
    // the statement time-out. The later wait for a lock is cut after 1 second, before those 3 are
    // up, and so gives the other message.
    cs.statementTimeoutSeconds = 3; // the lock wait below ends first
    cs.lockTimeoutSeconds = 1;
    auto db = Database::Connect(cs, error);
    ASSERT_TRUE(db) << error.toStdString();
    EXPECT_FALSE(db->Exec(QStringLiteral("SELECT pg_sleep(5)"), {}, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("statement timeout"))) << error.toStdString();

    // The second session uses unchanged settings and only holds the lock. PostgreSQL accepts LOCK
    // TABLE only inside a transaction and keeps the lock until that ends, hence BeginTransaction
    // first.
    auto other = Database::Connect(Server(), error);
    ASSERT_TRUE(other) << error.toStdString();
    ASSERT_TRUE(db->Exec(QStringLiteral("CREATE TABLE IF NOT EXISTS ruvo_lock_probe (A INTEGER)"),
                         {}, &error))
        << error.toStdString();
    ASSERT_TRUE(other->BeginTransaction());
    ASSERT_TRUE(other->Exec(QStringLiteral("LOCK TABLE ruvo_lock_probe IN ACCESS EXCLUSIVE MODE")));
    EXPECT_FALSE(db->Exec(QStringLiteral("SELECT COUNT(*) FROM ruvo_lock_probe"), {}, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("lock timeout"))) << error.toStdString();
    // The rollback frees the table. Without it the DROP would wait for the same lock and fail
    // after 1 second.
    other->Rollback();
    EXPECT_TRUE(db->Exec(QStringLiteral("DROP TABLE ruvo_lock_probe")));
}

TEST_F(PgOptions, TheFirstServerThatAnswersAndTakesWritesIsUsed)
{
    ConnectionSettings cs = Server();
    ServerAddress real;
    QString error;
    ASSERT_TRUE(ServerAddress::Parse(cs.server, QString(), real, error));
    // The first server of the list is down: the second one serves.
    cs.server =
        QStringLiteral("psql:127.0.0.1:%1,%2:%3").arg(ClosedPort()).arg(real.host).arg(real.port);
    auto db = Database::Connect(cs, error);
    ASSERT_TRUE(db) << error.toStdString();
    Query q(*db);
    ASSERT_TRUE(q.OpenSql(QStringLiteral("SELECT inet_server_port() AS P, "
                                         "current_setting('transaction_read_only') AS R")));
    // The port shows which server of the list took the connection, as the closed one differs from
    // it only there when both are on the loopback address.
    EXPECT_EQ(q.FieldByName(QStringLiteral("P")).AsInteger(), real.port);
    EXPECT_EQ(q.FieldByName(QStringLiteral("R")).AsString(), QStringLiteral("off"));
}

TEST_F(PgOptions, TlsThatTheServerCannotGiveIsRefusedNotDropped)
{
    // The tests' server speaks no TLS: "require" must fail rather than go plain.
    ConnectionSettings cs = Server();
    cs.sslMode = QStringLiteral("require");
    QString error;
    EXPECT_EQ(Database::Connect(cs, error), nullptr);
    EXPECT_TRUE(error.contains(QStringLiteral("SSL"), Qt::CaseInsensitive)) << error.toStdString();
    // The same server accepts a plain connection, which shows that the refusal above came from the
    // TLS mode and not from the address or the login.
    cs.sslMode = QStringLiteral("disable");
    EXPECT_NE(Database::Connect(cs, error), nullptr) << error.toStdString();
}
