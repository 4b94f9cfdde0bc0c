/*
 * Tests the SQL helper functions on each engine: opening queries, running statements, date and
 * number literals, placeholder expansion and the connections behind them. The helpers find their
 * connection and names in the session, so a test calls Local() first, or sets the connection
 * itself, and the session is emptied again afterwards. ScriptedMessages collects what would be
 * shown to the user, which lets the tests check both the returned error and whether a message
 * appeared. The last tests stop and start a private PostgreSQL server to see how statements behave
 * when their connection is lost.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>

#include "Connections.h"
#include "PrivateCluster.h"
#include "ScriptedMessages.h"
#include "Session.h"
#include "SqlHelpers.h"
#include "TestFixtures.h"
#include "WaitPanel.h"
#include "app/FormatSettings.h"

namespace {

// The store of each test is the session's local connection.
class SqlHelpersTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        Session() = SessionValues{};
    }
    void TearDown() override
    {
        // The session lets go of the connection before the base class ends, so that it does not
        // keep a pointer to a store that is gone.
        SetLocalConnection(nullptr);
        SetLocalConnectionSettings({});
        Session() = SessionValues{};
        EngineTest::TearDown();
    }
    // Makes the store the session's connection. The settings are set along with it because
    // YeniLokalBaglantiAc() takes no connection or settings as an argument and opens further
    // connections to the same store.
    Database &Local()
    {
        Database &db = Store();
        SetLocalConnection(&db);
        SetLocalConnectionSettings(db.Settings());
        return db;
    }
    int Count(Database &db, const QString &sql)
    {
        Query q(db);
        EXPECT_TRUE(OpenQuery(sql, q)) << sql.toStdString();
        // A COUNT query has a row even when nothing matches, so -1 cannot be mistaken for a count
        // of 0.
        return q.IsEmpty() ? -1 : q.FieldByIndex(0).AsInteger();
    }

    ScriptedMessages m_messages;
};

const QString kInsertUser =
    QStringLiteral("INSERT INTO BV_USERS (CODE, NAME, TYPE_) VALUES (:CODE, :NAME, 2)");

} // namespace

TEST_P(SqlHelpersTest, OpenQueryTellsRowsEmptyResultsAndErrorsApart)
{
    Database &db = Local();
    // The apostrophe in the name would end a quoted SQL text. It comes back unchanged because the
    // value is bound as a parameter.
    ASSERT_TRUE(ExecuteSql(kInsertUser, {{QStringLiteral("CODE"), QStringLiteral("0001")},
                                         {QStringLiteral("NAME"), QStringLiteral("O'Brien")}}));
    Query q(db);
    const QString byCode =
        QStringLiteral("SELECT NAME FROM XXTBLXXUSERS XXNOLOCKXX WHERE CODE = :CODE");
    ASSERT_TRUE(OpenQuery(byCode, q, {{QStringLiteral("CODE"), QStringLiteral("0001")}}));
    EXPECT_EQ(q.FieldByName(QStringLiteral("NAME")).AsString(), QStringLiteral("O'Brien"));

    // An empty result is no failure: no message, even with the errors shown.
    QString error = QStringLiteral("stale");
    // OpenQuery returns false both for no rows and for a failure; only the error text tells them
    // apart. It starts as "stale" so that finding it empty proves the call cleared it.
    EXPECT_FALSE(
        OpenQuery(byCode, q, {{QStringLiteral("CODE"), QStringLiteral("9")}}, true, true, &error));
    EXPECT_TRUE(error.isEmpty());
    EXPECT_TRUE(m_messages.All().isEmpty());

    // Without the errors shown the caller gets the driver's message.
    const QString misspelled = QStringLiteral("SELECT * FROM BV_USERSX");
    EXPECT_FALSE(OpenQuery(misspelled, q, {}, true, false, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(m_messages.All().isEmpty());

    EXPECT_FALSE(OpenQuery(misspelled, q));
    // Only the last call may show a message, so exactly one is expected. It carries the same
    // driver text that the silent call before it left in error.
    ASSERT_EQ(m_messages.All().size(), 1);
    EXPECT_EQ(m_messages.All().first().kind, QStringLiteral("warning"));
    EXPECT_EQ(m_messages.All().first().text, QStringLiteral("Hata :") + error);
}

TEST_P(SqlHelpersTest, OpenQueryInTransactionNeverLeavesATransactionOpen)
{
    Database &db = Local();
    Query q(db);
    QString error;
    EXPECT_FALSE(OpenQueryInTransaction(QStringLiteral("SELECT * FROM NO_SUCH_TABLE"), q, {}, true,
                                        false, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(db.InTransaction());

    // The connection works on, outside any transaction: another one sees the row.
    ASSERT_TRUE(ExecuteSql(kInsertUser, {{QStringLiteral("CODE"), QStringLiteral("0002")},
                                         {QStringLiteral("NAME"), QStringLiteral("Ayşe")}}));
    std::unique_ptr<Database> other = YeniLokalBaglantiAc(&error);
    // A second connection cannot see uncommitted rows. Had the failed query left its transaction
    // open, the insert would be part of it and the count below would be 0.
    ASSERT_TRUE(other) << error.toStdString();
    EXPECT_EQ(Count(*other, QStringLiteral("SELECT COUNT(*) FROM BV_USERS")), 1);

    EXPECT_TRUE(OpenQueryInTransaction(QStringLiteral("SELECT CODE FROM BV_USERS"), q));
    EXPECT_FALSE(db.InTransaction());

    // Inside the caller's transaction it reads there and leaves the ending to the caller.
    ASSERT_TRUE(db.BeginTransaction());
    // No rows also gives false here, but that must not end the caller's transaction. If it did,
    // the caller's earlier work in it would be lost or committed too soon.
    EXPECT_FALSE(
        OpenQueryInTransaction(QStringLiteral("SELECT CODE FROM BV_USERS WHERE 1 = 0"), q));
    EXPECT_TRUE(db.InTransaction());
    db.Rollback();
    EXPECT_TRUE(m_messages.All().isEmpty());
}

TEST_P(SqlHelpersTest, StatementsReportByTheirFlags)
{
    Database &db = Local();
    const QString bad = QStringLiteral("UPDATE NO_SUCH_TABLE SET X = 1");
    QString error;
    EXPECT_FALSE(ExecuteSql(bad, {}, nullptr, true, false, &error));
    EXPECT_FALSE(error.isEmpty());
    // Two ways to stay silent: the flag of ExecuteSql and SqlCalistirSessiz. After three failed
    // runs in all, the single message comes from the last one, which uses the default flags.
    EXPECT_FALSE(SqlCalistirSessiz(bad));
    EXPECT_TRUE(m_messages.All().isEmpty());
    EXPECT_FALSE(ExecuteSql(bad));
    EXPECT_EQ(m_messages.Texts(), QStringList{QStringLiteral("Hata :") + error});

    // A worker's connection is passed explicitly.
    std::unique_ptr<Database> worker = YeniLokalBaglantiAc(&error);
    ASSERT_TRUE(worker) << error.toStdString();
    EXPECT_TRUE(BaglantidaSqlCalistirSessiz(kInsertUser, *worker,
                                            {{QStringLiteral("CODE"), QStringLiteral("0003")},
                                             {QStringLiteral("NAME"), QStringLiteral("x'; --")}},
                                            false));
    // Runs on the session's connection, while the row was inserted through the worker's. Reading
    // TYPE_ as 1 instead of the inserted 2 shows that the worker's row was committed and visible
    // here.
    EXPECT_TRUE(SqlCalistirSessiz(QStringLiteral("UPDATE BV_USERS SET TYPE_ = :T"),
                                  {{QStringLiteral("T"), 1}}));
    Query q(db);
    ASSERT_TRUE(OpenQuery(QStringLiteral("SELECT NAME, TYPE_ FROM BV_USERS"), q));
    EXPECT_EQ(q.FieldByName(QStringLiteral("NAME")).AsString(), QStringLiteral("x'; --"));
    EXPECT_EQ(q.FieldByName(QStringLiteral("TYPE_")).AsInteger(), 1);

    // Without a session connection nothing runs, and the caller is told.
    SetLocalConnection(nullptr);
    // Drops the message of the failed update above, so that the next check sees only the one about
    // the missing connection.
    m_messages.Clear();
    EXPECT_FALSE(ExecuteSql(QStringLiteral("DELETE FROM BV_USERS")));
    EXPECT_EQ(m_messages.Texts(), QStringList{QStringLiteral("Hata :Bağlantı Başarısız")});
}

TEST_P(SqlHelpersTest, DateLiteralsSelectTheSameRowsOnEveryEngine)
{
    Database &db = Local();
    const QString insert =
        QStringLiteral("INSERT INTO BV_EXCHANGE (CURCODE, RATES1, EDATE) VALUES ('USD', 1, :D)");
    ASSERT_TRUE(
        ExecuteSql(insert, {{QStringLiteral("D"), QDateTime(QDate(2026, 3, 4), QTime(10, 0))}}));
    ASSERT_TRUE(
        ExecuteSql(insert, {{QStringLiteral("D"), QDateTime(QDate(2026, 3, 5), QTime(14, 30))}}));
    const QDateTime at(QDate(2026, 3, 5), QTime(14, 30));
    const QString count = QStringLiteral("SELECT COUNT(*) FROM BV_EXCHANGE WHERE EDATE >= ");
    // SqlTarihMetni drops the time: 5 March 23:00 becomes midnight, so the row of 14:30 still
    // counts, and 4 March 23:00 takes in both rows. With the time kept, the results would be 0 and
    // 1.
    EXPECT_EQ(Count(db, count + SqlTarihMetni(QDateTime(QDate(2026, 3, 5), QTime(23, 0)))), 1);
    EXPECT_EQ(Count(db, count + SqlTarihMetni(QDateTime(QDate(2026, 3, 4), QTime(23, 0)))), 2);
    // SqlTarihSaatMetni keeps the time to the second: 14:30:00 still matches the row, one second
    // later it does not.
    EXPECT_EQ(Count(db, count + SqlTarihSaatMetni(at)), 1);
    EXPECT_EQ(Count(db, count + SqlTarihSaatMetni(at.addSecs(1))), 0);
}

TEST(SqlLiterals, SqlServerDatesKeepTheirSeparatorsWhateverTheSession)
{
    // Qt-style date formatting may follow the session's separator, but SQL Server style 101 means
    // mm/dd/yyyy with slashes, so the dot must not reach the literal. The settings are global,
    // hence the Reset() at the end.
    FormatSettings::Current().dateSeparator = QLatin1Char('.');
    const Dialect ms(Backend::SqlServer);
    const QDateTime at(QDate(2026, 3, 5), QTime(14, 30));
    EXPECT_EQ(SqlTarihMetni(at, &ms), QStringLiteral("convert(DATETIME,'03/05/2026',101)"));
    EXPECT_EQ(SqlTarihSaatMetni(at, &ms),
              QStringLiteral("convert(DATETIME,'03/05/2026 14:30:00',101)"));
    FormatSettings::Reset();
}

TEST(SqlLiterals, NumbersUseAPointAndNullForNonPositive)
{
    FormatSettings::Current().decimalSeparator = QLatin1Char(',');
    // With the flag set, zero and negative values become NULL; without it they are written as
    // numbers. NaN has no SQL form and is NULL either way. 1e20 is written in full digits, without
    // an exponent, and the decimal comma set above must not appear.
    const struct
    {
        bool nullForNonPositive;
        double value;
        const char *text;
    } cases[] = {
        {true, 0, "NULL"},
        {false, -1.5, "-1.5"},
        {true, -2, "NULL"},
        {false, 0, "0"},
        {true, 12.25, "12.25"},
        {false, 0.1, "0.1"},
        {false, 1e20, "100000000000000000000"},
        {false, std::nan(""), "NULL"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SayiyiSqlMetnineCevir(c.nullForNonPositive, c.value), QLatin1String(c.text))
            << c.value;
}

TEST(SqlPlaceholders, MacrosExpandInOrder)
{
    // A reference to the global session, so each assignment below is seen at once by
    // ExpandSqlPlaceholders(). It is emptied again at the end.
    SessionValues &s = Session();
    s = SessionValues{};
    s.Local_DatabaseName = QStringLiteral("BRVSTORE");
    s.ErpSql.SQLDBNAME = QStringLiteral("LOGODB");
    s.FIRMNR = 1;
    s.PERIODNR = 2;
    const Dialect ms(Backend::SqlServer), lite(Backend::SQLite);
    // The firm number is padded to three digits and the period to two: 1 and 2 turn XXFPXX into
    // 001_02. The NOLOCK macro brings its own leading space, which gives two spaces on SQL Server;
    // for SQLite it expands to nothing and only the space of the statement remains.
    const struct
    {
        const char *sql;
        const Dialect *dialect;
        const char *expanded;
    } cases[] = {
        {"SELECT * FROM XXSYSDBXX..BV_USERS", &ms, "SELECT * FROM \"BRVSTORE\"..BV_USERS"},
        {"XXFIRMDBXX..LK_XXFXX_CAPIDIVPARAMS", &ms, "\"LOGODB\"..LK_001_CAPIDIVPARAMS"},
        {"LG_XXFPXX_STLINE", &ms, "LG_001_02_STLINE"},
        {"XXTBLXXUSERS XXNOLOCKXX", &ms, "BV_USERS  WITH (NOLOCK)"},
        {"XXTBLXXUSERS XXNOLOCKXX", &lite, "BV_USERS "},
        {"period XXPXX", &lite, "period 02"},
    };
    for (const auto &c : cases) {
        QString error;
        EXPECT_EQ(ExpandSqlPlaceholders(QLatin1String(c.sql), &error, c.dialect),
                  QLatin1String(c.expanded));
        EXPECT_TRUE(error.isEmpty());
    }

    // A quote inside the database name could end the identifier: refused.
    s.Local_DatabaseName = QStringLiteral("X\"; DROP TABLE BV_USERS; --");
    QString error;
    // A refused name gives an empty statement plus an error, so nothing half expanded can be run.
    EXPECT_TRUE(
        ExpandSqlPlaceholders(QStringLiteral("SELECT 1 FROM XXSYSDBXX..T"), &error, &ms).isEmpty());
    EXPECT_FALSE(error.isEmpty());
    // The bad name is still set but this statement does not use it, so it passes unchanged and the
    // old error is cleared.
    EXPECT_EQ(ExpandSqlPlaceholders(QStringLiteral("SELECT 1"), &error, &ms),
              QStringLiteral("SELECT 1"));
    EXPECT_TRUE(error.isEmpty());
    s = SessionValues{};
}

TEST_P(SqlHelpersTest, ARefusedDatabaseNameStopsTheStatement)
{
    Database &db = Local();
    // The quote makes the name unfit for a quoted identifier. OpenQuery has to report the
    // expansion error as a message instead of sending a statement to the server.
    Session().Local_DatabaseName = QStringLiteral("A\"B");
    Query q(db);
    EXPECT_FALSE(OpenQuery(QStringLiteral("SELECT 1 FROM XXSYSDBXX.BV_USERS"), q));
    ASSERT_EQ(m_messages.All().size(), 1);
    EXPECT_TRUE(m_messages.All().first().text.startsWith(QStringLiteral("Hata :")));
}

TEST_P(SqlHelpersTest, ConnectionsCarryTheTillsNames)
{
    if (GetParam() != QLatin1String("psql"))
        GTEST_SKIP() << "application names are read back from PostgreSQL";
    // The new connections go to the same database as the store, but their settings are built from
    // the session fields, which is where the address in the name comes from.
    const ConnectionSettings store = Local().Settings();
    SessionValues &s = Session();
    s.YerelIPAdresi = QStringLiteral("192.0.2.7");
    s.Local_ServerName = store.server;
    s.Local_DatabaseName = store.database;
    s.Local_UserName = store.user;
    s.Local_Password = store.password;
    // The settings are built from the session, so the fields above have to be filled first. The
    // same holds for the head office settings, which are used after the call that builds them.
    SetLocalConnectionSettings(LokalBaglantiAyarlariOlustur());
    s.MerkezSql = {store.server, store.database, store.user, store.password};
    MerkezBaglantiCumlesiOlustur();

    // The filter on the own backend process picks the row of the connection that asks, so other
    // sessions on the server cannot disturb the result.
    const QString nameSql = QStringLiteral(
        "SELECT application_name FROM pg_stat_activity WHERE pid = pg_backend_pid()");
    QString error;
    std::unique_ptr<Database> worker = YeniLokalBaglantiAc(&error);
    ASSERT_TRUE(worker) << error.toStdString();
    Query q(*worker);
    ASSERT_TRUE(OpenQuery(nameSql, q));
    EXPECT_EQ(q.FieldByIndex(0).AsString(), QStringLiteral("BrevonRuvo_192.0.2.7"));

    std::unique_ptr<Database> headOffice = MerkezBaglantisiAc(s.MerkezBaglantiAyarlari, &error);
    ASSERT_TRUE(headOffice) << error.toStdString();
    Query h(*headOffice);
    ASSERT_TRUE(OpenQuery(nameSql, h));
    EXPECT_EQ(h.FieldByIndex(0).AsString(), QStringLiteral("BrevonRuvoBranch_192.0.2.7"));
}

TEST(ConnectionTest, BaglantiyiSinaTellsTheOutcome)
{
    TempProgramFolder folder;
    ScriptedMessages messages;
    // An empty file is an empty SQLite database; a missing one is never made.
    EXPECT_FALSE(BaglantiyiSina(QStringLiteral("sqlite:probe.db"), QString(), QString(),
                                QStringLiteral("PROBE"), false));
    EXPECT_FALSE(QFile::exists(folder.File(QStringLiteral("probe.db"))));
    QFile probe(folder.File(QStringLiteral("probe.db")));
    ASSERT_TRUE(probe.open(QIODevice::WriteOnly));
    probe.close();
    EXPECT_TRUE(BaglantiyiSina(QStringLiteral("sqlite:probe.db"), QString(), QString(),
                               QStringLiteral("PROBE"), true));
    EXPECT_FALSE(BaglantiyiSina(QStringLiteral("nosuch:server"), QStringLiteral("u"),
                                QStringLiteral("p"), QStringLiteral("D"), true));
    EXPECT_FALSE(
        BaglantiyiSina(QStringLiteral("nosuch:server"), QString(), QString(), QString(), false));
    // Of the four attempts only the two with true as last argument show their outcome, one success
    // and one failure. The other two just return it.
    ASSERT_EQ(messages.All().size(), 2);
    EXPECT_EQ(messages.All().at(0).kind, QStringLiteral("warning"));
    EXPECT_EQ(messages.All().at(0).text, QStringLiteral("Sınama bağlantısı başarılı oldu."));
    EXPECT_EQ(messages.All().at(1).kind, QStringLiteral("notice"));
    EXPECT_EQ(messages.All().at(1).text, QStringLiteral("Sınama bağlantısı başarısız oldu."));
}

TEST(ConnectionTest, APendingStatementRunsOnceTheServerIsBack)
{
    if (qEnvironmentVariableIsEmpty("RUVO_TEST_PG"))
        GTEST_SKIP() << "needs the PostgreSQL binaries of RUVO_TEST_PG";
    ScriptedMessages messages;
    PrivateCluster cluster;
    ASSERT_TRUE(cluster.Ready());
    ConnectionSettings cs;
    cs.server = cluster.Server();
    cs.database = QStringLiteral("postgres");
    cs.user = QStringLiteral("postgres");
    QString error;
    std::unique_ptr<Database> db = Database::Connect(cs, error);
    ASSERT_TRUE(db) << error.toStdString();
    // The session gets a plain pointer while db keeps the ownership, so it has to be cleared
    // before db goes out of scope.
    SetLocalConnection(db.get());
    const int pause = ReconnectPauseMs();
    // A short pause between attempts keeps the test quick. The previous value is global and is put
    // back at the end.
    SetReconnectPauseMs(100);
    ASSERT_TRUE(ExecuteSql(QStringLiteral("CREATE TABLE PENDING (X INTEGER)")));

    ASSERT_TRUE(cluster.Stop());
    // Atomic because the helper thread writes it while this thread may read it. The plain bool
    // restarted is read only after join(), which already orders the two threads.
    std::atomic<bool> restarting{false};
    bool restarted = false;
    std::thread helper([&] {
        // The server stays down long enough for the insert below to start without it. The flag is
        // raised before Start(), so it is already set whenever the server answers again.
        QThread::msleep(1500);
        restarting = true;
        restarted = cluster.Start();
    });
    const bool ran = ExecuteSql(QStringLiteral("INSERT INTO PENDING (X) VALUES (:X)"),
                                {{QStringLiteral("X"), 7}});
    // Read before join(): after it the flag would be true in any case and would no longer show
    // that the statement had waited for the server.
    const bool serverWasBack = restarting.load();
    helper.join();
    EXPECT_TRUE(restarted);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(serverWasBack);
    EXPECT_TRUE(messages.All().isEmpty());
    Query q(*db);
    ASSERT_TRUE(OpenQuery(QStringLiteral("SELECT X FROM PENDING"), q));
    EXPECT_EQ(q.FieldByIndex(0).AsInteger(), 7);

    SetReconnectPauseMs(pause);
    SetLocalConnection(nullptr);
}

RUVO_ENGINE_TEST_SUITE(SqlHelpersTest);

TEST(ConnectionTest, AfterARestartTheFirstStatementRunsAndALostTransactionIsReported)
{
    if (qEnvironmentVariableIsEmpty("RUVO_TEST_PG"))
        GTEST_SKIP() << "needs the PostgreSQL binaries of RUVO_TEST_PG";
    ScriptedMessages messages;
    PrivateCluster cluster;
    ASSERT_TRUE(cluster.Ready());
    ConnectionSettings cs;
    cs.server = cluster.Server();
    cs.database = QStringLiteral("postgres");
    cs.user = QStringLiteral("postgres");
    QString error;
    std::unique_ptr<Database> db = Database::Connect(cs, error);
    ASSERT_TRUE(db) << error.toStdString();
    SetLocalConnection(db.get());
    ASSERT_TRUE(ExecuteSql(QStringLiteral("CREATE TABLE PENDING (X INTEGER)")));
    // Every wait the cashier would see.
    int waits = 0;
    // Installing a service returns the one in place before, so an empty one is put in just to get
    // hold of it. The spy then starts as a copy and replaces the two calls that show a wait.
    const TBeklemePaneliServisi screens = BeklemePaneliServisiniKur({});
    TBeklemePaneliServisi spy = screens;
    spy.Goster = [&](const QString &t, bool b) {
        ++waits;
        if (screens.Goster)
            screens.Goster(t, b);
    };
    // Counts the wait, then passes the answer of the replaced service on, or false if it had no
    // such function.
    spy.BirakilabilirGoster = [&](const QString &t, int ms) {
        ++waits;
        return screens.BirakilabilirGoster && screens.BirakilabilirGoster(t, ms);
    };
    BeklemePaneliServisiniKur(spy);
    const auto restart = [&] { return cluster.Stop() && cluster.Start(); };
    // Gives -1 when the query fails, so a broken connection is not taken for a count of 0.
    const auto count = [&](const QString &where) {
        Query q(*db);
        return OpenQuery(QStringLiteral("SELECT COUNT(*) AS N FROM PENDING WHERE ") + where, q)
                   ? q.FieldByIndex(0).AsInteger()
                   : -1;
    };

    // The first statement after the server is back runs, with no wait and no message.
    ASSERT_TRUE(restart());
    EXPECT_TRUE(ExecuteSql(QStringLiteral("INSERT INTO PENDING (X) VALUES (:X)"),
                           {{QStringLiteral("X"), 1}}));
    ASSERT_TRUE(restart());
    Query q(*db);
    EXPECT_TRUE(OpenQuery(QStringLiteral("SELECT X FROM PENDING WHERE X = :X"), q,
                          {{QStringLiteral("X"), 1}}));
    ASSERT_TRUE(restart());
    EXPECT_TRUE(db->BeginTransaction()) << db->LastError().toStdString();
    EXPECT_TRUE(db->Exec(QStringLiteral("INSERT INTO PENDING (X) VALUES (2)")));
    EXPECT_TRUE(db->Commit());
    EXPECT_EQ(waits, 0);
    EXPECT_TRUE(messages.All().isEmpty());

    // Inside a transaction the lost work is reported, not written again alone.
    ASSERT_TRUE(db->BeginTransaction());
    // Row 3 is written but not committed, so the restart discards it. Running the next insert on a
    // new connection would store row 4 without row 3, which is why it has to fail.
    ASSERT_TRUE(ExecuteSql(QStringLiteral("INSERT INTO PENDING (X) VALUES (3)")));
    ASSERT_TRUE(restart());
    EXPECT_FALSE(ExecuteSql(QStringLiteral("INSERT INTO PENDING (X) VALUES (4)")));
    // Ends the lost transaction on this side as well, before the counts below use the connection
    // again.
    db->Rollback();
    ASSERT_EQ(messages.All().size(), 1);
    EXPECT_EQ(messages.All().at(0).kind, QStringLiteral("warning"));
    EXPECT_TRUE(messages.All().at(0).text.contains(Database::TransactionLostText()))
        << messages.All().at(0).text.toStdString();
    EXPECT_EQ(count(QStringLiteral("X IN (3, 4)")), 0);
    // Exactly two rows: had an insert been repeated after the reconnect, there would be three.
    EXPECT_EQ(count(QStringLiteral("X IN (1, 2)")), 2);
    EXPECT_EQ(waits, 0);
    EXPECT_EQ(messages.All().size(), 1);

    // The lambdas of the spy refer to local variables of this test, so the spy has to be taken out
    // before they go out of scope.
    BeklemePaneliServisiniKur(screens);
    SetLocalConnection(nullptr);
}
