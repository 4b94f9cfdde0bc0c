/*
 * Runs the database layer against real engines and checks that the same calls give the same
 * answers on each. The DatabaseTest cases share one probe table that Db() makes, and push values
 * through every road to the server: named, ordered, as texts, in batches and streamed. Later cases
 * break things on purpose, by injected failures, ended sessions, locks and full or read-only
 * files, and check both the reported cause and what stayed in the table. The plain tests at the
 * end cover file opening, server addresses, SQL rendering and PostgreSQL text parsing without the
 * shared table.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <QThread>
#include <QTemporaryDir>

#include "TestFixtures.h"
#include "app/Text.h"
#include "db/ColumnKinds.h"
#include "db/PgDirect.h"
#include "db/Query.h"

// SQLite hands computed columns back as text: only a text of a stored moment
// is read as one, whatever its length of seconds and milliseconds.
TEST(SqliteColumnKinds, TextIsADateOnlyInTheStoredForm)
{
    // The accepted form runs from minutes to three digits of milliseconds, with a space or a T
    // between date and time. A fourth fraction digit, a one-digit minute, a five-digit year or a
    // bare date makes the value ordinary text, so an item name that merely contains a date is not
    // turned into a moment.
    const struct
    {
        const char *text;
        FieldType kind;
    } cases[] = {
        {"2026-12-18 01:02", FieldType::DateTime},
        {"2026-12-18T01:02:03", FieldType::DateTime},
        {"2026-12-18 01:02:03.4", FieldType::DateTime},
        {"2026-12-18 01:02:03.456", FieldType::DateTime},
        {"2026-12-18 01:02:03.4567", FieldType::String},
        {"2026-12-18 01:0", FieldType::String},
        {"2026-12-18", FieldType::String},
        {"20261-12-18 01:02:03", FieldType::String},
        {"ITEM 2026-12-18 01", FieldType::String},
        {"", FieldType::String},
    };
    for (const auto &c : cases) {
        // The first row is NULL and the column has no declared type, so the kind has to come from
        // the first value that is there. A reader that looked at row 0 alone could not tell the
        // cases apart.
        const QList<QVariantList> rows{{QVariant()}, {QString::fromLatin1(c.text)}};
        EXPECT_EQ(SqliteColumnKind(QMetaType::UnknownType, rows, 0), c.kind) << c.text;
    }
}

// Each case gets a fresh fixture object from GoogleTest, so the probe table is made anew for every
// test and every engine parameter. A test that skips itself before calling Db() never touches the
// table.
class DatabaseTest : public EngineTest
{
protected:
    Database &Db()
    {
        Database &db = Empty();
        if (!m_made) {
            m_made = true;
            // The short letters after the names are the column kinds: what is written to f comes
            // back as Float and to d as DateTime. The key column LOGICALREF is not listed here,
            // yet the tests read it; a table declared with two columns therefore has three.
            const TableDef t = MakeTable(QStringLiteral("T_PROBE"),
                                         QStringLiteral("NAME t100, AMOUNT f, QTY i, WHEN_ d, "
                                                        "GUID_ g, FLAG s, BIG l, PIC b"));
            for (const QString &s : RenderDdl(t, db.GetBackend())) {
                QString error;
                EXPECT_TRUE(db.Exec(s, {}, &error)) << error.toStdString();
            }
        }
        return db;
    }
    // Set before the table is made, so a failed CREATE is reported once and not tried again by a
    // later call in the same test.
    bool m_made = false;
};

// Each text goes in as a bound value and is then searched for as a bound value, so both directions
// must leave it untouched. Finding exactly one row also proves that the second text was stored as
// words and not run: the probe table is still there for the third.
TEST_P(DatabaseTest, BoundTextRoundTripsWhateverItHolds)
{
    Database &db = Db();
    // The last text holds what placeholder handling could trip over: the name of the very
    // placeholder it is bound to, a question mark, the wildcards of LIKE, a backslash and a
    // trailing space.
    const QStringList texts{QStringLiteral("Şeker'li \"çay\" İĞÜÖÇ ığüöç"),
                            QStringLiteral("'; DROP TABLE T_PROBE; --"),
                            QStringLiteral("x:NAME ? %_[ \\ ")};
    for (const QString &text : texts) {
        QString error;
        ASSERT_TRUE(db.Exec(QStringLiteral("INSERT INTO T_PROBE (NAME) VALUES (:NAME)"),
                            {{QStringLiteral("NAME"), text}}, &error))
            << error.toStdString();
        Query q(db);
        ASSERT_TRUE(q.OpenSql(QStringLiteral("SELECT NAME FROM T_PROBE WHERE NAME = :N"),
                              {{QStringLiteral("N"), text}}))
            << q.LastError().toStdString();
        ASSERT_EQ(q.RecordCount(), 1);
        EXPECT_EQ(q.FieldByName(QStringLiteral("NAME")).AsString(), text);
    }
}

TEST_P(DatabaseTest, ValuesComeBackWithTheirKinds)
{
    Database &db = Db();
    // The 120 milliseconds matter: an engine or a conversion that cut the moment to whole seconds
    // would fail the equality further down.
    const QDateTime when(QDate(2026, 3, 5), QTime(14, 30, 15, 120));
    const QUuid id = QUuid::createUuid();
    // The length is given because the first byte is zero and a plain C string would end there. The
    // ten bytes also hold a line end, 0xFF and a backslash followed by x, the pair that starts
    // PostgreSQL's own hex text for binary values.
    const QByteArray picture("\x00\x89PNG\r\n\xff\\x", 10);
    Query ins(db);
    // The optional is empty on failure, with the reason in LastError(). The value 5000000000 for
    // BIG does not fit into 32 bits, so a key or column narrowed to int on the way would show.
    const auto key = ins.InsertReturningKey(
        QStringLiteral("INSERT INTO T_PROBE (NAME, AMOUNT, QTY, WHEN_, GUID_, FLAG, BIG, PIC) "
                       "VALUES (:NAME, :AMOUNT, :QTY, :WHEN_, :GUID_, :FLAG, :BIG, :PIC)"),
        {{QStringLiteral("NAME"), QStringLiteral("a")},
         {QStringLiteral("AMOUNT"), 12.75},
         {QStringLiteral("QTY"), 3},
         {QStringLiteral("WHEN_"), when},
         {QStringLiteral("GUID_"), id},
         {QStringLiteral("FLAG"), true},
         {QStringLiteral("BIG"), qint64(5000000000)},
         {QStringLiteral("PIC"), picture}});
    ASSERT_TRUE(key.has_value()) << ins.LastError().toStdString();
    const auto key2 =
        ins.InsertReturningKey(QStringLiteral("INSERT INTO T_PROBE (NAME) VALUES (:NAME)"),
                               {{QStringLiteral("NAME"), QStringLiteral("b")}});
    ASSERT_TRUE(key2.has_value());
    // Several tests below rely on this order: a later insert gets a larger key, so sorting by
    // LOGICALREF gives the order of writing.
    EXPECT_GT(*key2, *key);

    Query q(db);
    // XXNOLOCKXX is a macro the dialect replaces before the text is sent: a lock hint on SQL
    // Server, nothing on the other two engines. DOUBLED is a computed column, which has no
    // declared type of its own and must still read as the number 6.
    ASSERT_TRUE(q.OpenSql(
        QStringLiteral("SELECT LOGICALREF, NAME, AMOUNT, QTY, WHEN_, GUID_, FLAG, BIG, PIC, "
                       "QTY * 2 AS DOUBLED FROM T_PROBE XXNOLOCKXX WHERE LOGICALREF = :K"),
        {{QStringLiteral("K"), *key}}))
        << q.LastError().toStdString();
    ASSERT_EQ(q.RecordCount(), 1);
    EXPECT_EQ(q.FieldByName(QStringLiteral("LOGICALREF")).AsLargeInt(), *key);
    EXPECT_DOUBLE_EQ(q.FieldByName(QStringLiteral("AMOUNT")).AsFloat(), 12.75);
    // The column is asked for in another spelling on purpose, since engines differ in the case
    // they give names back in; the lookup ignores case.
    EXPECT_EQ(q.FieldByName(QStringLiteral("Amount")).Type(), FieldType::Float);
    EXPECT_EQ(q.FieldByName(QStringLiteral("DOUBLED")).AsInteger(), 6);
    EXPECT_EQ(q.FieldByName(QStringLiteral("WHEN_")).AsDateTime(), when);
    EXPECT_EQ(q.FieldByName(QStringLiteral("WHEN_")).Type(), FieldType::DateTime);
    // GUIDs have one spelling whatever the engine stores, the upper-case one of GuidText, so the
    // text can be compared directly with other GUID texts.
    EXPECT_EQ(q.FieldByName(QStringLiteral("GUID_")).AsString(), Dialect::GuidText(id));
    EXPECT_EQ(q.FieldByName(QStringLiteral("GUID_")).AsString(),
              q.FieldByName(QStringLiteral("GUID_")).AsString().toUpper());
    EXPECT_EQ(q.FieldByName(QStringLiteral("FLAG")).AsInteger(), 1);
    EXPECT_EQ(q.FieldByName(QStringLiteral("BIG")).AsLargeInt(), qint64(5000000000));
    EXPECT_EQ(q.FieldByName(QStringLiteral("PIC")).Value().toByteArray(), picture);
    EXPECT_EQ(q.Fields().at(1).name, QStringLiteral("NAME"));

    // Dates compare as dates through the engine's literal and the bound value.
    Query byDate(db);
    // The literal is one second before the stored moment and the bound value is that very moment,
    // so the row passes a strict lower and an inclusive upper bound. If either were compared as
    // differently formatted text, one of the bounds could fail. The last condition needs the
    // engine's clock to be past the stored moment.
    const QString literal = db.GetDialect().DateTimeLiteral(when.addSecs(-1));
    ASSERT_TRUE(byDate.OpenSql(QStringLiteral("SELECT NAME FROM T_PROBE WHERE WHEN_ > ") + literal +
                                   QStringLiteral(" AND WHEN_ <= :D AND WHEN_ < XXNOWXX"),
                               {{QStringLiteral("D"), when}}))
        << byDate.LastError().toStdString();
    EXPECT_EQ(byDate.RecordCount(), 1);

    Query first(db);
    // Descending by key and cut to one row, the query must give the later insert, "b". Limiting
    // before sorting would give "a".
    ASSERT_TRUE(first.OpenSql(db.GetDialect().FirstRows(
        QStringLiteral("SELECT NAME FROM T_PROBE ORDER BY LOGICALREF DESC"), 1)));
    ASSERT_EQ(first.RecordCount(), 1);
    EXPECT_EQ(first.FieldByName(QStringLiteral("NAME")).AsString(), QStringLiteral("b"));

    // Rounding of floating values gives the decimal answer a person expects, as
    // a floating value, on every engine.
    const struct
    {
        double value;
        int digits;
        double rounded;
    } roundings[] = {{1.005, 2, 1.01}, {-1.005, 2, -1.01}, {2.5, 0, 3}, {2.0 / 3.0, 6, 0.666667}};
    for (const auto &r : roundings) {
        Query rounded(db);
        // QTY = 3 picks the one row written first; the second insert left QTY NULL and does not
        // match, so each query answers with a single row.
        ASSERT_TRUE(rounded.OpenSql(QStringLiteral("SELECT ") +
                                        db.GetDialect().Round(QStringLiteral(":V"), r.digits) +
                                        QStringLiteral(" AS R FROM T_PROBE WHERE QTY = 3"),
                                    {{QStringLiteral("V"), r.value}}))
            << rounded.LastError().toStdString();
        ASSERT_EQ(rounded.RecordCount(), 1);
        EXPECT_DOUBLE_EQ(rounded.FieldByName(QStringLiteral("R")).AsFloat(), r.rounded) << r.value;
        // The kind is checked beside the value because an engine may round in an exact decimal
        // type, which would reach the program as something other than a floating value.
        EXPECT_EQ(rounded.FieldByName(QStringLiteral("R")).Type(), FieldType::Float);
    }

    // A null text and an invalid date are stored as NULL, never as empty text.
    QString error;
    // All three values are null in Qt's own sense rather than empty. The count below is 1 because
    // the other two rows have names, so just this row can meet all three conditions.
    ASSERT_TRUE(
        db.Exec(QStringLiteral("INSERT INTO T_PROBE (NAME, WHEN_, PIC) VALUES (:N, :W, :P)"),
                {{QStringLiteral("N"), QString()},
                 {QStringLiteral("W"), QDateTime()},
                 {QStringLiteral("P"), QByteArray()}},
                &error))
        << error.toStdString();
    Query nulls(db);
    ASSERT_TRUE(nulls.OpenSql(QStringLiteral("SELECT COUNT(*) AS N FROM T_PROBE WHERE NAME IS NULL "
                                             "AND WHEN_ IS NULL AND PIC IS NULL")));
    EXPECT_EQ(nulls.FieldByName(QStringLiteral("N")).AsInteger(), 1);
}

// The rounding worked out in C++ gives, bit for bit, what the engine's ROUND
// gives: halves, values just off a half, values on the grid, signs, zeros and
// the products and shares of prices, quantities and percentages.
// The smallest key of the rows a correlated subquery selects, and NULL where it
// selects none: what MIN() gives, on every engine.
TEST_P(DatabaseTest, ASmallestKeySubqueryAnswersAsMin)
{
    Database &db = Db();
    Query ins(db);
    std::vector<qint64> keys;
    // The two names alternate so that the smallest key of a group is not simply the row's own:
    // rows 0 and 2 must both answer with the first key, rows 1 and 3 with the second.
    for (const char *name : {"s2", "s1", "s2", "s1"}) {
        const auto key = ins.InsertReturningKey(
            QStringLiteral("INSERT INTO T_PROBE (NAME, QTY) VALUES (:NAME, 77)"),
            {{QStringLiteral("NAME"), QString::fromLatin1(name)}});
        ASSERT_TRUE(key.has_value()) << ins.LastError().toStdString();
        keys.push_back(*key);
    }
    const Dialect &d = db.GetDialect();
    Query q(db);
    // SmallestSubquery gets the column and the rest of the query apart, so each engine can build
    // its own form around them. The placeholder :Q stands both inside the subquery and in the
    // outer condition, and one value serves both. The second subquery matches no row and has to
    // give NULL, as MIN() does, not drop the outer row.
    ASSERT_TRUE(q.OpenSql(
        QStringLiteral("SELECT P.NAME, ") +
            d.SmallestSubquery(
                QStringLiteral("P2.LOGICALREF"),
                QStringLiteral("FROM T_PROBE P2 XXNOLOCKXX WHERE P2.NAME = P.NAME AND "
                               "P2.QTY = :Q")) +
            QStringLiteral(" AS FIRSTREF, ") +
            d.SmallestSubquery(QStringLiteral("P3.LOGICALREF"),
                               QStringLiteral("FROM T_PROBE P3 WHERE P3.NAME = 'none'")) +
            QStringLiteral(" AS NOREF FROM T_PROBE P WHERE P.QTY = :Q ORDER BY P.LOGICALREF"),
        {{QStringLiteral("Q"), 77}}))
        << q.LastError().toStdString();
    ASSERT_EQ(q.RecordCount(), 4);
    const qint64 expected[] = {keys[0], keys[1], keys[0], keys[1]};
    int i = 0;
    for (q.First(); !q.Eof(); q.Next(), ++i) {
        EXPECT_EQ(q.FieldByName(QStringLiteral("FIRSTREF")).AsLargeInt(), expected[i]) << i;
        EXPECT_TRUE(q.FieldByName(QStringLiteral("NOREF")).IsNull()) << i;
    }
}

// Two ways to one result are compared: Round() renders SQL that the engine works out, RoundValue()
// computes in the program. They have to agree exactly, because a total computed here and one
// computed by a query would otherwise differ by a cent.
TEST_P(DatabaseTest, RoundedValuesAreTheEnginesOwn)
{
    Database &db = Db();
    // Beside plain halves the list has numbers at the limits of a double: 4503599627370497 is 2^52
    // + 1, where no fraction fits any more, and 5e-3 + 1e-18 is the next double above 0.005.
    // Scaling such values before rounding can already change them.
    QList<double> values{1.005,       2.675, 0.125,  -1.005,        -2.675,
                         0.285,       1.115, 8.345,  1e-9,          -0.001,
                         0.0,         0.005, -0.005, 123456789.125, 4503599627370497.0,
                         1e15 + 0.5,  12.0,  10.8,   0.1 + 0.2,     99999999999.995,
                         5e-3 + 1e-18};
    // Five values per turn give 4000 more. The first walks the halves at two digits, since each
    // odd i lands on one (0.005, 0.015, 0.025); the others resemble prices times quantities and
    // percentage shares, whose binary errors fall on either side of a half.
    for (int i = 1; i <= 800; ++i) {
        values << i * 0.005 << -i * 0.001 << (i % 997) * 0.01 * ((i % 13) * 0.125 + 0.335);
        values << (i * 1.37) * (i % 17) / 100.0 << (i % 91 * 14.95 - i % 7 * 0.45) * 18.0 / 100.0;
    }
    for (int digits : {2, 1, 4}) {
        for (const double v : values) {
            Query q(db);
            ASSERT_TRUE(q.OpenSql(QStringLiteral("SELECT ") +
                                      db.GetDialect().Round(QStringLiteral(":V"), digits) +
                                      QStringLiteral(" AS R"),
                                  {{QStringLiteral("V"), v}}))
                << q.LastError().toStdString();
            const double engine = q.FieldByName(QStringLiteral("R")).AsFloat();
            const double here = db.GetDialect().RoundValue(v, digits);
            // Plain equality without a tolerance is meant here. Seventeen digits in the message
            // identify the double beyond doubt, where the default output would show 1.005 for
            // several neighbours.
            ASSERT_EQ(engine, here) << qPrintable(QString::number(v, 'g', 17)) << " to " << digits;
            // Equality treats -0.0 and 0.0 as the same number, so the sign is compared on its own.
            // It matters for small negatives: -0.001 at two digits rounds to a zero whose sign
            // could differ between the two ways.
            ASSERT_EQ(std::signbit(engine), std::signbit(here)) << v;
        }
    }
}

// Values given in the order of their placeholders are stored as the same
// values given by name; the counts must agree, and a statement keeps the
// engine's rules (one statement per text, names it does not use left out).
TEST_P(DatabaseTest, ValuesInOrderAreStoredAsValuesByName)
{
    Database &db = Db();
    const QString insert =
        QStringLiteral("INSERT INTO T_PROBE (NAME, AMOUNT, QTY, WHEN_, GUID_, FLAG, BIG, PIC) "
                       "VALUES (:NAME, :AMOUNT, :QTY, :WHEN_, :GUID_, :FLAG, :BIG, :PIC)");
    // The names stand in the order of the placeholders in the statement above. The same index then
    // picks a name here and a value in each row; reordering one list alone would store values
    // under the wrong columns.
    const QStringList names{QStringLiteral("NAME"),  QStringLiteral("AMOUNT"),
                            QStringLiteral("QTY"),   QStringLiteral("WHEN_"),
                            QStringLiteral("GUID_"), QStringLiteral("FLAG"),
                            QStringLiteral("BIG"),   QStringLiteral("PIC")};
    // The three rows cover a full row, a row of nulls and negatives, and the borderline values: an
    // empty but not null text, a date without a time, a null GUID, and an empty but not null byte
    // array. Both ways of binding must draw the line between NULL and empty at the same place.
    const QList<SqlValues> rows{
        {QStringLiteral("Şeker"), 12.75, 3, QDateTime(QDate(2026, 3, 5), QTime(14, 30, 15, 120)),
         QUuid::createUuid(), true, qint64(5000000000), QByteArray("\x00\x89PNG", 5)},
        {QString(), QVariant(), 0, QDateTime(), QVariant(), false, qint64(-1), QByteArray()},
        {QStringLiteral(""), -0.5, -7, QDate(2026, 1, 2), QUuid(), QVariant(), 0, QByteArray("")}};
    // Turns a stored row into a list of texts, with a marker for NULL. Without the marker a NULL
    // and an empty text would look alike and a difference between the two ways would go unseen.
    const auto stored = [&](qint64 key) {
        Query q(db);
        EXPECT_TRUE(q.OpenSql(QStringLiteral("SELECT NAME, AMOUNT, QTY, WHEN_, GUID_, FLAG, BIG, "
                                             "PIC FROM T_PROBE WHERE LOGICALREF = :K"),
                              {{QStringLiteral("K"), key}}));
        QStringList out;
        for (int i = 0; i < q.FieldCount(); ++i)
            out << (q.FieldByIndex(i).IsNull() ? QStringLiteral("<null>")
                                               : q.FieldByIndex(i).Value().toString());
        return out;
    };
    for (int twice = 0; twice < 2; ++twice) // the second time on the kept statements
        for (const SqlValues &row : rows) {
            // The same row is written twice, first through names and then in order, and the two
            // stored rows are compared with each other. What a value should look like on each
            // engine need not be spelled out.
            SqlParams byName;
            for (int i = 0; i < names.size(); ++i)
                byName.insert(names[i], row[i]);
            Query q(db);
            const auto named = q.InsertReturningKey(insert, byName);
            ASSERT_TRUE(named) << q.LastError().toStdString();
            const auto ordered = q.InsertValuesReturningKey(insert, row);
            ASSERT_TRUE(ordered) << q.LastError().toStdString();
            EXPECT_GT(*ordered, *named);
            EXPECT_EQ(stored(*ordered), stored(*named));
        }

    Query q(db);
    QString error;
    const auto count = [&] {
        Query c(db);
        EXPECT_TRUE(c.OpenSql(QStringLiteral("SELECT COUNT(*) FROM T_PROBE")));
        return c.FieldByIndex(0).AsInteger();
    };
    const int before = count();
    // Seven values for eight placeholders must be refused with a reason, not stored with the last
    // column empty.
    EXPECT_FALSE(q.InsertValuesReturningKey(insert, rows[0].mid(0, 7)));
    EXPECT_FALSE(q.LastError().isEmpty());
    SqlValues notANumber = rows[0];
    notANumber[1] = std::nan("");
    EXPECT_FALSE(q.InsertValuesReturningKey(insert, notANumber));
    // Two statements in one text are refused as a whole. Running the first and ignoring the second
    // would leave a row behind, which the count below would show.
    EXPECT_FALSE(db.Exec(QStringLiteral("INSERT INTO T_PROBE (NAME) VALUES (:N); "
                                        "DELETE FROM T_PROBE WHERE NAME <> :N"),
                         {{QStringLiteral("N"), QStringLiteral("x")}}, &error));
    EXPECT_EQ(count(), before) << "nothing written by a refused statement";

    // A name the statement does not use is left out silently, so callers can hand one set of
    // values to several statements.
    EXPECT_TRUE(db.Exec(QStringLiteral("INSERT INTO T_PROBE (NAME, QTY) VALUES (:N, 41)"),
                        {{QStringLiteral("N"), QStringLiteral("y")}, {QStringLiteral("UNUSED"), 1}},
                        &error))
        << error.toStdString();
    ASSERT_TRUE(q.ExecSql(QStringLiteral("UPDATE T_PROBE SET QTY = QTY + :D WHERE QTY <= :M"),
                          {{QStringLiteral("D"), 1}, {QStringLiteral("M"), 3}}));
    // Two passes over three rows with two inserts each make 12 rows, whose quantities 3, 0 and -7
    // all satisfy QTY <= 3. The row just added has 41 and stays out.
    EXPECT_EQ(q.RowsAffected(), 12) << "every row written above but the one with 41";
}

namespace {

// Whole numbers, sixteenths and numbers with a long binary fraction take
// shorter ways to their text than the rest; 86914778296.9140625 is an exact
// 18-digit value, which rounds on a tie at the 17th.
QList<double> ExactTextNumbers()
{
    // Shared by the two tests that write numbers as texts. Values such as 12.5 and 0.0625 are
    // exact after a few digits, while 0.1 and 1.0 / 3 need 17 digits to name their double. 5e-324
    // is the smallest positive double and would be lost to any step that rounds tiny values to
    // zero.
    return {0.0,
            -0.0,
            1.0,
            -1.0,
            20.0,
            12.5,
            -0.5,
            0.0625,
            10.42,
            2.08,
            1.0 / 3,
            1e-5,
            1e15,
            1e17,
            -999999999999.9375,
            999999999999.0,
            123456789.0625,
            5e-324,
            86914778296.9140625,
            1073741824.00000048828125,
            0.1,
            -11.31,
            0.00012345678901234567,
            99999999999999.99};
}

} // namespace

TEST_P(DatabaseTest, NumbersAreBoundAsTheirExactText)
{
    Database &db = Db();
    const QList<double> numbers = ExactTextNumbers();
    for (int twice = 0; twice < 2; ++twice) // the second time on the kept statements
        for (const double d : numbers) {
            Query q(db);
            // The same double goes into a text column and a number column. The number column shows
            // that the value survives; the text column keeps the very characters the number was
            // sent as, which can be looked at on PostgreSQL.
            const auto key = q.InsertValuesReturningKey(
                QStringLiteral("INSERT INTO T_PROBE (NAME, AMOUNT) VALUES (:NAME, :AMOUNT)"),
                {d, d});
            ASSERT_TRUE(key) << q.LastError().toStdString();
            ASSERT_TRUE(q.OpenSql(QStringLiteral("SELECT NAME, AMOUNT FROM T_PROBE WHERE "
                                                 "LOGICALREF = :K"),
                                  {{QStringLiteral("K"), *key}}));
            EXPECT_EQ(q.FieldByIndex(1).AsFloat(), d) << d;
            // SQLite writes a number into a text column by its own rule.
            if (db.GetBackend() == Backend::PostgreSQL) {
                // Seventeen significant digits are enough to restore any double exactly. The price
                // is a text such as 0.10000000000000001 for 0.1, and that is the form expected
                // here.
                EXPECT_EQ(q.FieldByIndex(0).AsString(),
                          QString::fromLatin1(QByteArray::number(d, 'g', 17)));
            }
        }
}

// A number the server sends is read as Qt reads its text, the special and
// out-of-range ones too.
TEST_P(DatabaseTest, NumbersComeBackAsTheirTextsRead)
{
    Database &db = Db();
    if (db.GetBackend() != Backend::PostgreSQL)
        GTEST_SKIP() << "the server's number texts are PostgreSQL's";
    // The list reaches the edges of the number types: NaN and infinity, a NUMERIC of 1e400 that no
    // double can hold, the smallest 32-bit integer, an OID above the signed 32-bit range, and
    // trailing zeros that a NUMERIC keeps in its text.
    const QStringList expressions = {
        QStringLiteral("CAST(0.1 AS DOUBLE PRECISION)"),
        QStringLiteral("CAST(-2.5e-7 AS DOUBLE PRECISION)"),
        QStringLiteral("CAST(1e300 AS DOUBLE PRECISION) * 10"),
        QStringLiteral("CAST('NaN' AS DOUBLE PRECISION)"),
        QStringLiteral("CAST('-Infinity' AS DOUBLE PRECISION)"),
        QStringLiteral("CAST(12.3400 AS NUMERIC)"),
        QStringLiteral("CAST('NaN' AS NUMERIC)"),
        QStringLiteral("CAST(1e400 AS NUMERIC)"),
        QStringLiteral("CAST(-2147483648 AS INTEGER)"),
        QStringLiteral("CAST(-9223372036854775807 AS BIGINT)"),
        QStringLiteral("CAST(4294967295 AS OID)"),
        QStringLiteral("CAST(-7 AS SMALLINT)"),
    };
    for (const QString &e : expressions) {
        Query q(db);
        // Each expression is selected twice in one row, as itself and cast to text by the server.
        // The second column is the server's own spelling, so the expectation comes from the engine
        // and not from a table of constants in the test.
        ASSERT_TRUE(q.OpenSql(QStringLiteral("SELECT ") + e + QStringLiteral(" AS V, CAST(") + e +
                              QStringLiteral(" AS TEXT) AS T")))
            << e.toStdString() << ": " << q.LastError().toStdString();
        ASSERT_EQ(q.RecordCount(), 1);
        const QVariant v = q.FieldByIndex(0).Value();
        const QByteArray text = q.FieldByIndex(1).AsString().toLatin1();
        switch (q.FieldByIndex(0).Type()) {
        case FieldType::Float: {
            const double expected = text.toDouble();
            const double got = v.toDouble();
            // NaN is not equal to itself, so a plain comparison would reject the right answer;
            // both sides have to be NaN together.
            EXPECT_TRUE(std::isnan(expected) ? std::isnan(got) : got == expected)
                << e.toStdString() << ": " << got;
            break;
        }
        case FieldType::LargeInt:
            EXPECT_EQ(v.toLongLong(), text.toLongLong()) << e.toStdString();
            break;
        default:
            // The type of the variant is checked, not just its value: a column reported as an
            // integer but holding a text or a 64-bit number would convert to the same int and hide
            // the mismatch. Any other kind that falls into this branch fails here too.
            EXPECT_EQ(v.metaType().id(), QMetaType::Int) << e.toStdString();
            EXPECT_EQ(v.toInt(), text.toInt()) << e.toStdString();
        }
    }
}

// Values written as texts beforehand are stored as the bound ones are; an
// engine other than PostgreSQL refuses them rather than guess their kinds.
TEST_P(DatabaseTest, ValuesWrittenAsTextsAreStoredAsBoundOnes)
{
    Database &db = Db();
    const QString insert = QStringLiteral(
        "INSERT INTO T_PROBE (NAME, AMOUNT, BIG, FLAG) VALUES (:NAME, :AMOUNT, :BIG, :FLAG)");
    // Values are added in the order of the four placeholders; the container knows no names, so
    // this order is the whole link between a text and its column. AddNumber feeds NAME and is read
    // back there as 17 digits, and AddDouble feeds AMOUNT with the shorter spelling. The bool
    // passes through ToParameter first, as a bound one would, and is read back as 1.
    const auto texts = [&db](double d, const QVariant &big) {
        DirectTexts t;
        t.AddNumber(d);
        t.AddDouble(d); // the shortest text of the same number
        if (big.isNull())
            t.AddNull();
        else
            t.AddInteger(big.toLongLong());
        t.AddValue(db.GetDialect().ToParameter(QVariant(true)));
        return t;
    };
    if (db.GetBackend() != Backend::PostgreSQL) {
        // On the other engines the call has to come back with ok false and a message, and the test
        // ends here because the rest needs statements that work.
        const DirectResult r = db.DirectExecTexts(insert, texts(1.0, 2), DirectRead::Key);
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.error.isEmpty());
        return;
    }
    const QString select = QStringLiteral("SELECT NAME, AMOUNT, BIG, FLAG FROM T_PROBE");
    int turn = 0;
    for (const double d : ExactTextNumbers()) {
        // Emptied before each number so that the select without a condition finds just the row
        // written in this turn.
        ASSERT_TRUE(db.Exec(QStringLiteral("DELETE FROM T_PROBE")));
        // Every third turn sends NULL; the others send a negative multiple of 2^33, so turn 1
        // gives -8589934592. None of these fits into 32 bits, which checks the full width and the
        // sign of the integer text.
        const QVariant big =
            ++turn % 3 == 0 ? QVariant() : QVariant(qint64(-turn) * (qint64(1) << 33));
        const DirectResult r = db.DirectExecTexts(insert, texts(d, big), DirectRead::Key);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        Query q(db);
        ASSERT_TRUE(q.OpenSql(select));
        ASSERT_EQ(q.RecordCount(), 1);
        EXPECT_EQ(q.FieldByIndex(0).AsString(),
                  QString::fromLatin1(QByteArray::number(d, 'g', 17)));
        EXPECT_EQ(q.FieldByIndex(1).AsFloat(), d) << d;
        EXPECT_EQ(q.FieldByIndex(2).IsNull(), big.isNull()) << d;
        if (!big.isNull()) {
            EXPECT_EQ(q.FieldByIndex(2).AsLargeInt(), big.toLongLong()) << d;
        }
        EXPECT_EQ(q.FieldByIndex(3).AsInteger(), 1);
    }

    // A number no store keeps refuses the statement, naming its value's place.
    ASSERT_TRUE(db.Exec(QStringLiteral("DELETE FROM T_PROBE")));
    // NaN and infinity stand in both of the first two places, and the error names the first one,
    // :NAME. In the second list a good number comes first and the bad one second, so the same
    // check must name :AMOUNT. The place is worked out from the order in which values were added.
    for (const double d : {std::nan(""), std::numeric_limits<double>::infinity()}) {
        const DirectResult r = db.DirectExecTexts(insert, texts(d, 1), DirectRead::Key);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, QStringLiteral("invalid number for :NAME"));
        DirectTexts later;
        later.AddNumber(1);
        later.AddDouble(d);
        later.AddNull();
        later.AddInteger(0);
        EXPECT_EQ(db.DirectExecTexts(insert, later, DirectRead::Key).error,
                  QStringLiteral("invalid number for :AMOUNT"));
    }
    // One value for four placeholders is refused as well. The count of 0 below then covers all the
    // refusals of this part together.
    DirectTexts tooFew;
    tooFew.AddInteger(1);
    EXPECT_FALSE(db.DirectExecTexts(insert, tooFew, DirectRead::Key).ok);
    Query q(db);
    ASSERT_TRUE(q.OpenSql(select));
    EXPECT_EQ(q.RecordCount(), 0);
}

TEST_P(DatabaseTest, RolledBackTransactionLeavesNothing)
{
    Database &db = Db();
    {
        // The block ends without Commit(), so the destructor of tx has to roll back. The failed
        // statement before it is deliberate: PostgreSQL then refuses all further statements of the
        // transaction until it is ended, so the read after the block also shows that the
        // connection was really freed.
        Transaction tx(db);
        ASSERT_TRUE(tx.IsActive());
        ASSERT_TRUE(db.Exec(QStringLiteral("INSERT INTO T_PROBE (NAME) VALUES (:N)"),
                            {{QStringLiteral("N"), QStringLiteral("gone")}}));
        QString error;
        EXPECT_FALSE(
            db.Exec(QStringLiteral("INSERT INTO NO_SUCH_TABLE (X) VALUES (1)"), {}, &error));
        EXPECT_FALSE(error.isEmpty());
    } // not committed
    EXPECT_FALSE(db.InTransaction());
    Query q(db);
    ASSERT_TRUE(q.OpenSql(QStringLiteral("SELECT COUNT(*) AS N FROM T_PROBE")));
    EXPECT_EQ(q.FieldByName(QStringLiteral("N")).AsInteger(), 0);

    // A second transaction on the same connection shows that the first one left no open state. The
    // count is read while tx still exists, after its commit, so it also shows that a committed
    // object does not stand in the way of further reads.
    Transaction tx(db);
    ASSERT_TRUE(db.Exec(QStringLiteral("INSERT INTO T_PROBE (NAME) VALUES ('kept')")));
    EXPECT_TRUE(tx.Commit());
    ASSERT_TRUE(q.OpenSql(QStringLiteral("SELECT COUNT(*) AS N FROM T_PROBE")));
    EXPECT_EQ(q.FieldByName(QStringLiteral("N")).AsInteger(), 1);
}

TEST_P(DatabaseTest, FailuresAreReportedNotThrown)
{
    Database &db = Db();
    Query q(db);
    EXPECT_FALSE(q.OpenSql(QStringLiteral("SELECT * FROM BV_NOSUCHTABLE")));
    EXPECT_FALSE(q.LastError().isEmpty());
    // The same Query object is used again after its failure. A result without rows is a success,
    // already at its end and with RecordCount() 0; callers must tell it from an error by the
    // return value and not by the count.
    EXPECT_TRUE(q.OpenSql(QStringLiteral("SELECT NAME FROM T_PROBE WHERE 1 = 0")));
    EXPECT_EQ(q.RecordCount(), 0);
    EXPECT_TRUE(q.Eof());
    // A NaN is refused on the named path too, so it cannot reach a column where sums and
    // comparisons would go wrong later.
    EXPECT_FALSE(db.Exec(QStringLiteral("INSERT INTO T_PROBE (AMOUNT) VALUES (:A)"),
                         {{QStringLiteral("A"), std::nan("")}}));
}

TEST_P(DatabaseTest, ForwardReaderAndBatchInsert)
{
    Database &db = Db();
    {
        Transaction tx(db);
        // The batch is declared after the transaction and is therefore destroyed before it. The
        // commit runs while the batch is still alive, so all 250 rows must have been sent by then;
        // none may wait for its destructor.
        BatchInsert batch(db, QStringLiteral("T_PROBE"),
                          {QStringLiteral("NAME"), QStringLiteral("QTY")});
        for (int i = 0; i < 250; ++i)
            ASSERT_TRUE(batch.Add({QStringLiteral("n%1").arg(i), i}))
                << batch.LastError().toStdString();
        ASSERT_TRUE(tx.Commit());
    }
    SqlReader reader(db);
    // Of the quantities 0 to 249 the condition leaves 200 to 249, which is 50 rows with the sum
    // 449 * 50 / 2 = 11225. The order does not affect the sum, but a row read twice or skipped
    // changes the count.
    ASSERT_TRUE(reader.Open(QStringLiteral("SELECT QTY FROM T_PROBE WHERE QTY >= :M ORDER BY QTY"),
                            {{QStringLiteral("M"), 200}}));
    int sum = 0, n = 0;
    while (reader.Next()) {
        // The reader looks up names without regard to case, as the fields of a Query do.
        sum += reader.Value(QStringLiteral("qty")).toInt();
        ++n;
    }
    EXPECT_EQ(n, 50);
    EXPECT_EQ(sum, (200 + 249) * 50 / 2);
}

// A streamed read hands each row's values as stored (NULLs, integers,
// fractions, texts with Turkish letters) with its values bound; a second read
// of the same text runs again; a failing one names the engine's reason.
TEST_P(DatabaseTest, StreamedRowsKeepTheirValues)
{
    Database &db = Db();
    QString error;
    // Every third name is NULL, starting with row 0. BIG holds i times 2^33, so from i = 1 on the
    // values need more than 32 bits.
    for (int i = 0; i < 300; ++i)
        ASSERT_TRUE(db.Exec(
            QStringLiteral("INSERT INTO T_PROBE (NAME, AMOUNT, QTY, BIG) VALUES "
                           "(:N, :A, :Q, :B)"),
            {{QStringLiteral("N"), i % 3 ? QVariant(QStringLiteral("Çığ %1").arg(i)) : QVariant()},
             {QStringLiteral("A"), i * 0.1},
             {QStringLiteral("Q"), i},
             {QStringLiteral("B"), qint64(i) << 33}},
            &error))
            << error.toStdString();
    const QString sql = QStringLiteral("SELECT NAME, AMOUNT, QTY, BIG FROM T_PROBE XXNOLOCKXX "
                                       "WHERE QTY >= :M ORDER BY QTY");
    // The second run uses the same text again, so a statement kept from the first run has to start
    // over with its value bound anew and give all 200 rows again.
    for (int run = 0; run < 2; ++run) {
        int n = 0;
        ASSERT_TRUE(StreamRows(
            db, sql, {{QStringLiteral("M"), 100}},
            [&](const DirectRow &r) {
                // Rows carry no number of their own here; the expected i is counted from 100, the
                // bound lower limit, and relies on ORDER BY QTY. A lost or repeated row shifts
                // every comparison after it.
                const int i = 100 + n++;
                EXPECT_EQ(r.IsNull(0), i % 3 == 0) << i;
                if (i % 3) {
                    EXPECT_EQ(r.Text(0), QStringLiteral("Çığ %1").arg(i));
                }
                EXPECT_EQ(r.Number(1), i * 0.1);
                EXPECT_EQ(r.Integer(2), i);
                EXPECT_EQ(r.Integer(3), qint64(i) << 33);
            },
            error))
            << error.toStdString();
        EXPECT_EQ(n, 200);
    }
    // The failing read shares the connection with the next one. A stream that left unread results
    // or a half-open statement behind would make the read below fail or fall short of 300 rows.
    EXPECT_FALSE(StreamRows(
        db, QStringLiteral("SELECT NOPE FROM T_PROBE"), {}, [](const DirectRow &) {}, error));
    EXPECT_FALSE(error.isEmpty());
    int after = 0;
    EXPECT_TRUE(StreamRows(
        db, QStringLiteral("SELECT QTY FROM T_PROBE"), {}, [&](const DirectRow &) { ++after; },
        error));
    EXPECT_EQ(after, 300) << "the connection serves the next read";
}

TEST_P(DatabaseTest, RowsWrittenTogetherKeepTheirValuesAndComeBackByTheirKeys)
{
    Database &db = Db();
    // More rows than one statement takes, so that several statements run.
    const QStringList columns{QStringLiteral("NAME"), QStringLiteral("AMOUNT"),
                              QStringLiteral("QTY"), QStringLiteral("WHEN_"),
                              QStringLiteral("FLAG")};
    QList<QVariantList> rows;
    const QDateTime when(QDate(2026, 12, 17), QTime(10, 30, 5));
    // Each name holds a quote, a semicolon and something that looks like a numbered placeholder,
    // to catch any row text that is pasted into the statement or mistaken for a parameter when
    // many rows are joined. Row 0 and every seventh after it have NULL instead.
    for (int i = 0; i < 1234; ++i)
        rows.append({i % 7 == 0 ? QVariant() : QVariant(QStringLiteral("'; Şeker :V%1").arg(i)),
                     i * 0.1, i, when.addSecs(i), i % 2});
    QList<qint64> keys;
    QString error;
    {
        Transaction tx(db);
        // Keys are collected across several statements, so they have to be appended in the order
        // of the rows, whichever statement wrote them. The loop below checks this by reading the
        // table in key order and comparing row i with keys[i].
        ASSERT_TRUE(InsertRows(db, QStringLiteral("T_PROBE"), columns, rows, error, &keys))
            << error.toStdString();
        ASSERT_TRUE(tx.Commit());
    }
    ASSERT_EQ(keys.size(), rows.size());
    Query q(db);
    ASSERT_TRUE(q.OpenSql(QStringLiteral("SELECT LOGICALREF, NAME, AMOUNT, QTY, WHEN_, FLAG FROM "
                                         "T_PROBE ORDER BY LOGICALREF")));
    ASSERT_EQ(q.RecordCount(), rows.size());
    // The cursor stands on the first row after OpenSql(), so it moves in step with i. The key is
    // asserted and not just expected: once it is off, each further comparison in the loop would be
    // about the wrong row.
    for (int i = 0; i < rows.size(); ++i, q.Next()) {
        ASSERT_EQ(q.FieldByName(QStringLiteral("LOGICALREF")).AsLargeInt(), keys[i]) << i;
        EXPECT_EQ(q.FieldByName(QStringLiteral("QTY")).AsInteger(), i);
        EXPECT_EQ(q.FieldByName(QStringLiteral("NAME")).Value().isNull(), i % 7 == 0);
        if (i % 7) {
            EXPECT_EQ(q.FieldByName(QStringLiteral("NAME")).AsString(), rows[i][0].toString());
        }
        EXPECT_DOUBLE_EQ(q.FieldByName(QStringLiteral("AMOUNT")).AsFloat(), i * 0.1);
        EXPECT_EQ(q.FieldByName(QStringLiteral("WHEN_")).AsDateTime(), when.addSecs(i));
    }

    // A row of the wrong width is refused before anything is sent; a failing
    // statement is reported.
    EXPECT_FALSE(InsertRows(db, QStringLiteral("T_PROBE"), columns, {{1, 2}}, error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(
        InsertRows(db, QStringLiteral("T_PROBE"), {QStringLiteral("NO_SUCH")}, {{1}}, error));
    EXPECT_FALSE(error.isEmpty());
    // No rows at all is a success, and keys, which still holds the 1234 earlier ones, has to come
    // back empty. A caller that pairs keys with rows could otherwise pair them with old ones.
    EXPECT_TRUE(InsertRows(db, QStringLiteral("T_PROBE"), columns, {}, error, &keys));
    EXPECT_TRUE(keys.isEmpty());
}

TEST_P(DatabaseTest, SecondConnectionSeesCommittedRows)
{
    Database &db = Db();
    ASSERT_TRUE(db.Exec(QStringLiteral("INSERT INTO T_PROBE (NAME) VALUES ('x')")));
    QString error;
    auto other = Database::Connect(db.Settings(), error);
    ASSERT_TRUE(other) << error.toStdString();
    // Qt keeps its connections in a table by name, and adding one under a name already in use
    // replaces the old. Two Database objects therefore need different names, even with equal
    // settings.
    EXPECT_NE(other->ConnectionName(), db.ConnectionName());
    Query q(*other);
    ASSERT_TRUE(q.OpenSql(QStringLiteral("SELECT COUNT(*) AS N FROM T_PROBE")));
    EXPECT_EQ(q.FieldByName(QStringLiteral("N")).AsInteger(), 1);
    // In WAL mode readers go on while one connection writes, which several connections to one
    // store file depend on. The mode is a property of the file, so asking either connection would
    // do.
    if (db.GetBackend() == Backend::SQLite) {
        Query mode(db);
        ASSERT_TRUE(mode.OpenSql(QStringLiteral("PRAGMA journal_mode")));
        EXPECT_EQ(mode.FieldByIndex(0).AsString().toLower(), QStringLiteral("wal"));
    }
}

// A statement run again and again (as every scan runs the item read) keeps its
// results across a new session and a table that changed under it, and a
// faulty one reports its own fault each time, inside a transaction too.
TEST_P(DatabaseTest, ARepeatedStatementStaysRightAcrossSessionsAndTableChanges)
{
    Database &db = Db();
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(db.Exec(
            QStringLiteral("INSERT INTO T_PROBE (NAME, QTY) VALUES (:N, :Q)"),
            {{QStringLiteral("N"), QStringLiteral("n%1").arg(i)}, {QStringLiteral("Q"), i}}));
    // The text stays the same through the whole test, because a kept statement is found by its
    // text. The star makes its columns depend on the table, which is what changes further down.
    const QString byQty = QStringLiteral("SELECT * FROM T_PROBE WHERE QTY = :Q");
    // Gives each row as "columns:name", for example "3:m", so one comparison covers both the width
    // of the result and its content. A failed read becomes a text too, so the test output shows
    // the engine's reason instead of an empty list.
    const auto names = [&](int qty) {
        Query q(db);
        if (!q.OpenSql(byQty, {{QStringLiteral("Q"), qty}}))
            return QStringLiteral("error: ") + q.LastError();
        QStringList out;
        for (int row = 0; row < q.RecordCount(); ++row)
            out << QString::number(q.FieldCount()) + QLatin1Char(':') +
                       q.ValueAt(row, q.FieldIndex(QStringLiteral("NAME"))).toString();
        return out.join(QLatin1Char(','));
    };
    Query first(db);
    ASSERT_TRUE(first.OpenSql(byQty, {{QStringLiteral("Q"), 0}}));
    const QString columns = QString::number(first.FieldCount());
    // Eight runs with changing values take the text well past the point where it is kept prepared.
    // The value must be bound anew each time: round 4 asks for quantity 1 and may not repeat the
    // answer of round 3.
    for (int round = 0; round < 8; ++round)
        EXPECT_EQ(names(round % 3), columns + QStringLiteral(":n%1").arg(round % 3)) << round;
    if (db.GetBackend() == Backend::PostgreSQL) {
        Query q(db);
        // This view lists the prepared statements of the current session, so the question has to
        // go over the same connection.
        ASSERT_TRUE(q.OpenSql(QStringLiteral("SELECT COUNT(*) FROM pg_prepared_statements")));
        EXPECT_GE(q.FieldByIndex(0).AsInteger(), 1) << "the repeated text is kept prepared";
    }

    // The table made again with fewer columns.
    ASSERT_TRUE(db.Exec(QStringLiteral("DROP TABLE T_PROBE")));
    const TableDef narrow =
        MakeTable(QStringLiteral("T_PROBE"), QStringLiteral("NAME t100, QTY i"));
    for (const QString &sql : RenderDdl(narrow, db.GetBackend()))
        ASSERT_TRUE(db.Exec(sql));
    ASSERT_TRUE(db.Exec(QStringLiteral("INSERT INTO T_PROBE (NAME, QTY) VALUES ('m', 4)")));
    // Three columns are the key, NAME and QTY. PostgreSQL refuses a prepared statement whose
    // result columns have changed, so the first read has to recover by preparing again; the second
    // checks that what was kept afterwards is right.
    EXPECT_EQ(names(4), QStringLiteral("3:m"));
    EXPECT_EQ(names(4), QStringLiteral("3:m"));

    // Made again with as many columns, one of another kind: the read's
    // columns follow the table, not what the same text gave before.
    const auto qtyKind = [&]() -> std::optional<FieldType> {
        Query q(db);
        if (!q.OpenSql(byQty, {{QStringLiteral("Q"), 4}}) || q.RecordCount() != 1)
            return std::nullopt;
        return q.FieldByName(QStringLiteral("QTY")).Type();
    };
    const std::optional<FieldType> wholeNumber = qtyKind();
    ASSERT_TRUE(wholeNumber);
    ASSERT_TRUE(db.Exec(QStringLiteral("DROP TABLE T_PROBE")));
    for (const QString &sql :
         RenderDdl(MakeTable(QStringLiteral("T_PROBE"), QStringLiteral("NAME t100, QTY f")),
                   db.GetBackend()))
        ASSERT_TRUE(db.Exec(sql));
    ASSERT_TRUE(db.Exec(QStringLiteral("INSERT INTO T_PROBE (NAME, QTY) VALUES ('m', 4)")));
    EXPECT_EQ(names(4), QStringLiteral("3:m"));
    // The width is 3 as before, so comparing the number of columns would not notice the change.
    // The kind must be taken from the new result: QTY now is a floating column.
    EXPECT_NE(qtyKind(), wholeNumber);
    EXPECT_EQ(qtyKind(), std::optional(FieldType::Float));

    // A new session on the same connection object.
    QString error;
    // Prepared statements belong to the session and are gone once it is closed. Whatever the
    // object remembers about them has to be dropped in Reopen(), or the next read would call on a
    // statement the new session does not know.
    db.Handle().close();
    ASSERT_TRUE(db.Reopen(error)) << error.toStdString();
    EXPECT_EQ(names(4), QStringLiteral("3:m"));
    EXPECT_EQ(names(4), QStringLiteral("3:m"));

    const QString faulty = QStringLiteral("SELECT NOSUCHCOLUMN FROM T_PROBE WHERE QTY = :Q");
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // In PostgreSQL a failed statement spoils its transaction, and a second try inside it
        // would report the aborted transaction instead of the missing column. Each round therefore
        // has to name the column at its first try and is then rolled back before the next.
        ASSERT_TRUE(db.BeginTransaction());
        Query q(db);
        EXPECT_FALSE(q.OpenSql(faulty, {{QStringLiteral("Q"), 1}}));
        // PostgreSQL folds unquoted names to lower case in its messages, hence the comparison
        // without regard to case.
        EXPECT_TRUE(q.LastError().contains(QLatin1String("NOSUCHCOLUMN"), Qt::CaseInsensitive))
            << q.LastError().toStdString();
        db.Rollback();
    }
}

TEST_P(DatabaseTest, TheNthStatementFailsWhenTheTestSaysSo)
{
    Database &db = Db();
    // Every path to the server counts: a statement, a read, an insert with its
    // key, a batch row and the commit.
    const auto run = [&db](int step) -> bool {
        QString error;
        Query q(db);
        switch (step) {
        case 0:
            return db.Exec(QStringLiteral("INSERT INTO T_PROBE (NAME) VALUES (:N)"),
                           {{QStringLiteral("N"), QStringLiteral("a")}}, &error);
        case 1:
            return q.OpenSql(QStringLiteral("SELECT COUNT(*) FROM T_PROBE"));
        case 2:
            return q.InsertReturningKey(QStringLiteral("INSERT INTO T_PROBE (NAME) VALUES ('b')"))
                .has_value();
        case 3: {
            BatchInsert batch(db, QStringLiteral("T_PROBE"), {QStringLiteral("NAME")});
            return batch.Add({QStringLiteral("c")});
        }
        default:
            return q.ExecSql(QStringLiteral("UPDATE T_PROBE SET QTY = 1"));
        }
    };
    for (int failing = 1; failing <= 6; ++failing) {
        SCOPED_TRACE(failing);
        ASSERT_TRUE(db.BeginTransaction());
        // The number is counted from this call on. It stands after BeginTransaction(), so the
        // BEGIN is not one of the counted statements.
        db.FailStatementForTesting(failing);
        const int before = db.StatementCount();
        bool all = true;
        for (int step = 0; step < 5; ++step) {
            const bool ok = run(step);
            // Steps after the failing one still succeed. The injected failure therefore may not
            // reach the server, where PostgreSQL would refuse the rest of the transaction; it is
            // the program's own note of the error that tells the owner not to commit.
            EXPECT_EQ(ok, step + 1 != failing) << step;
            all = all && ok;
        }
        if (failing <= 5) {
            // The error of the failed step is still there although later steps succeeded. Code
            // that checks only at the end of its transaction can rely on this.
            EXPECT_EQ(db.TransactionError(), QStringLiteral("injected failure"));
            db.Rollback();
        } else {
            EXPECT_TRUE(db.TransactionError().isEmpty());
            // A failed commit leaves the transaction open, so its owner still has to roll back;
            // treating it as ended would leave the connection inside a transaction nobody closes.
            EXPECT_FALSE(db.Commit()); // the sixth is the commit
            EXPECT_EQ(db.LastError().isEmpty(), false);
            EXPECT_TRUE(db.InTransaction());
            db.Rollback();
        }
        // Five steps, and a sixth for the commit where all steps passed. The rollback before this
        // line does not add to the count.
        EXPECT_EQ(db.StatementCount() - before, failing <= 5 ? 5 : 6);
        EXPECT_EQ(all, failing > 5);
    }
    // Switched off, and nothing of the failed rounds was kept.
    db.FailStatementForTesting(0);
    Query q(db);
    ASSERT_TRUE(q.OpenSql(QStringLiteral("SELECT COUNT(*) FROM T_PROBE")));
    EXPECT_EQ(q.FieldByIndex(0).AsInteger(), 0);
    // A statement that fails on the server is noted for the transaction too.
    ASSERT_TRUE(db.BeginTransaction());
    QString error;
    EXPECT_FALSE(db.Exec(QStringLiteral("SELECT NOSUCH FROM T_PROBE"), {}, &error));
    // The note is the same text the caller got, and it belongs to one transaction: the next
    // BeginTransaction() starts without it.
    EXPECT_EQ(db.TransactionError(), error);
    db.Rollback();
    ASSERT_TRUE(db.BeginTransaction());
    EXPECT_TRUE(db.TransactionError().isEmpty());
    db.Rollback();
}

// A batch answers each of its statements; on PostgreSQL it goes to the server
// at once, prepared from its second run on, and the session is usable after.
TEST_P(DatabaseTest, AStatementBatchAnswersEachAndStopsAtItsFirstFailure)
{
    Database &db = Db();
    ASSERT_NE(db.Direct(), nullptr);
    const bool pg = db.GetBackend() == Backend::PostgreSQL;
    // Builds three statements that between them use the different ways to give values: by name,
    // then as texts or in order, then by name with the key returned. Texts are refused outside
    // PostgreSQL, so the second statement takes its values in order there. Its values follow the
    // placeholders in the text, first :D with 4 and then :N.
    const auto batch = [&](const QString &name, bool failing) {
        std::vector<DirectStatement> b(3);
        b[0].sql = QStringLiteral("INSERT INTO T_PROBE (NAME, QTY) VALUES (:N, :Q)");
        b[0].params = {{QStringLiteral("N"), name}, {QStringLiteral("Q"), 1}};
        b[1].sql = failing ? QStringLiteral("UPDATE T_PROBE SET NOSUCH = :D WHERE NAME = :N")
                           : QStringLiteral("UPDATE T_PROBE SET QTY = QTY + :D WHERE NAME = :N");
        if (pg) {
            b[1].kind = DirectStatement::Values::AsTexts;
            b[1].texts.AddInteger(4);
            b[1].texts.AddValue(name);
        } else {
            b[1].kind = DirectStatement::Values::InOrder;
            b[1].values = {4, name};
        }
        b[2].sql = db.GetDialect().InsertReturningKey(
            QStringLiteral("INSERT INTO T_PROBE (NAME, QTY) VALUES (:N, 7)"),
            QStringLiteral("LOGICALREF"));
        b[2].params = {{QStringLiteral("N"), name + QStringLiteral("-2")}};
        return b;
    };
    const auto count = [&db](const QString &where) {
        Query q(db);
        EXPECT_TRUE(q.OpenSql(QStringLiteral("SELECT COUNT(*) FROM T_PROBE WHERE ") + where));
        return q.FieldByIndex(0).AsInteger();
    };
    // Three rounds: sent with their texts, prepared on the way, then prepared.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const QString name = QStringLiteral("r%1").arg(round);
        ASSERT_TRUE(db.BeginTransaction());
        const std::vector<DirectResult> r = db.DirectExecBatch(batch(name, false));
        ASSERT_EQ(r.size(), 3u);
        for (const DirectResult &one : r)
            EXPECT_TRUE(one.ok) << one.error.toStdString();
        EXPECT_EQ(r[0].rowsAffected, 1);
        EXPECT_EQ(r[1].rowsAffected, 1);
        ASSERT_TRUE(r[2].key.has_value());
        ASSERT_TRUE(db.Commit());
        // The row was inserted with quantity 1 and the second statement added 4. Finding 5 shows
        // that the statements ran in their order, since an update before the insert would have met
        // no row.
        EXPECT_EQ(count(QStringLiteral("NAME = '%1' AND QTY = 5").arg(name)), 1);
        // The returned key must be that of the third statement's own row; mixing it up with the
        // key of the first insert would find no row with this name.
        EXPECT_EQ(
            count(QStringLiteral("NAME = '%1-2' AND LOGICALREF = %2").arg(name).arg(*r[2].key)), 1);
    }
    const qint64 before = count(QStringLiteral("1 = 1"));
    // A statement failing on the server: the one before ran, the one after did not.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(db.BeginTransaction());
        const std::vector<DirectResult> r = db.DirectExecBatch(batch(QStringLiteral("f"), true));
        // The answer keeps one entry for each statement even when the batch stops early. An entry
        // for a statement that never ran has ok false, so callers can read by index without
        // checking the size first.
        ASSERT_EQ(r.size(), 3u);
        EXPECT_TRUE(r[0].ok) << r[0].error.toStdString();
        EXPECT_FALSE(r[1].ok);
        EXPECT_FALSE(r[1].error.isEmpty());
        EXPECT_FALSE(r[2].ok);
        EXPECT_EQ(db.TransactionError(), r[1].error);
        db.Rollback();
        EXPECT_EQ(count(QStringLiteral("1 = 1")), before);
    }
    // A failure the test injects into the second statement.
    ASSERT_TRUE(db.BeginTransaction());
    // Counted from here, the second statement is the update. The first insert has really run, and
    // the third is neither sent nor counted, so the count rises by two.
    db.FailStatementForTesting(2);
    const int statements = db.StatementCount();
    const std::vector<DirectResult> r = db.DirectExecBatch(batch(QStringLiteral("i"), false));
    EXPECT_TRUE(r[0].ok);
    EXPECT_EQ(r[1].error, QStringLiteral("injected failure"));
    EXPECT_FALSE(r[2].ok);
    EXPECT_EQ(db.StatementCount() - statements, 2);
    // The row is visible to its own transaction, which shows that the statement before the
    // injected failure did reach the server. The rollback then takes it away again.
    EXPECT_EQ(count(QStringLiteral("NAME = 'i'")), 1); // inside the transaction
    db.Rollback();
    db.FailStatementForTesting(0);
    EXPECT_EQ(count(QStringLiteral("1 = 1")), before);
}

// A transaction whose BEGIN waits for its first statement holds whatever path
// that statement takes, and one that sends nothing leaves nothing to undo.
TEST_P(DatabaseTest, ATransactionWhoseBeginWaitsHoldsEveryStatementItRan)
{
    Database &db = Db();
    const auto count = [&db](const QString &name) {
        Query q(db);
        EXPECT_TRUE(q.OpenSql(QStringLiteral("SELECT COUNT(*) FROM T_PROBE WHERE NAME = :N"),
                              {{QStringLiteral("N"), name}}));
        return q.FieldByIndex(0).AsInteger();
    };
    const int before = db.StatementCount();
    // With true the BEGIN is held back until there is something to send. For the caller the
    // transaction is open at once, so a second begin is refused just as with one already sent.
    ASSERT_TRUE(db.BeginTransaction(true));
    EXPECT_TRUE(db.InTransaction());
    EXPECT_FALSE(db.BeginTransaction(true));
    EXPECT_TRUE(db.Commit());
    EXPECT_FALSE(db.InTransaction());
    ASSERT_TRUE(db.BeginTransaction(true));
    EXPECT_TRUE(db.Rollback());
    // An empty transaction costs nothing on PostgreSQL: after one commit and one rollback the
    // statement count has not moved.
    if (db.GetBackend() == Backend::PostgreSQL) {
        EXPECT_EQ(db.StatementCount(), before);
    }

    // Five ways to make the first statement of a transaction. Way 3 starts with a read and then
    // inserts, so the BEGIN must go out ahead of a query as well; way 4 starts with the insert
    // that returns its key. Each way has to send the waiting BEGIN itself, and one that forgot
    // would commit its row on its own.
    const auto insert = [&db](int way, const QString &name) -> bool {
        const QString values = QStringLiteral("INSERT INTO T_PROBE (NAME) VALUES (:N)");
        const SqlParams n{{QStringLiteral("N"), name}};
        Query q(db);
        switch (way) {
        case 0:
            return db.Exec(values, n);
        case 1: // no values: through the driver
            return q.ExecSql(QStringLiteral("INSERT INTO T_PROBE (NAME) VALUES ('%1')").arg(name));
        case 2: {
            std::vector<DirectStatement> b(2);
            b[0].sql = values;
            b[0].params = n;
            b[1].sql = QStringLiteral("UPDATE T_PROBE SET QTY = 3 WHERE NAME = :N");
            b[1].params = n;
            const auto r = db.DirectExecBatch(b);
            return r[0].ok && r[1].ok;
        }
        case 3:
            return q.OpenSql(QStringLiteral("SELECT COUNT(*) FROM T_PROBE")) &&
                   q.InsertReturningKey(values, n).has_value();
        default:
            return q.InsertReturningKey(values, n).has_value();
        }
    };
    // Both endings are needed. The count of 0 after the rollback proves that the BEGIN was sent
    // before the insert; the count of 1 after the commit proves that the transaction was then
    // really ended and not left open.
    for (int way = 0; way < 5; ++way) {
        SCOPED_TRACE(way);
        const QString name = QStringLiteral("w%1").arg(way);
        ASSERT_TRUE(db.BeginTransaction(true));
        EXPECT_TRUE(insert(way, name));
        db.Rollback();
        EXPECT_EQ(count(name), 0);
        ASSERT_TRUE(db.BeginTransaction(true));
        EXPECT_TRUE(insert(way, name));
        EXPECT_TRUE(db.Commit());
        EXPECT_EQ(count(name), 1);
    }
    // A first statement that fails keeps the transaction: what follows is not
    // committed on its own.
    ASSERT_TRUE(db.BeginTransaction(true));
    EXPECT_FALSE(
        db.Exec(QStringLiteral("UPDATE T_PROBE SET NOSUCH = :X"), {{QStringLiteral("X"), 1}}));
    EXPECT_FALSE(db.TransactionError().isEmpty());
    // The result is ignored because engines differ: PostgreSQL refuses a statement after a failed
    // one, SQLite runs it. On both the row must be gone after the rollback.
    insert(0, QStringLiteral("after"));
    db.Rollback();
    EXPECT_EQ(count(QStringLiteral("after")), 0);
}

TEST_P(DatabaseTest, AnOlderDatabaseGetsTheNewColumnsAndKeepsItsRows)
{
    Database &db = Db();
    QString error;
    ASSERT_TRUE(
        db.Exec(QStringLiteral("INSERT INTO T_PROBE (NAME, AMOUNT) VALUES ('a', 2.5)"), {}, &error))
        << error.toStdString();
    // The wanted schema has two more columns in the existing table and one table the database
    // lacks. Columns are added and listed as TABLE.COLUMN in their order; the missing table is
    // neither made nor listed.
    const QList<TableDef> now = {
        MakeTable(QStringLiteral("T_PROBE"),
                  QStringLiteral("NAME t100, AMOUNT f, QTY i, WHEN_ d, GUID_ g, FLAG s, BIG l, "
                                 "PIC b, NOTE t50, SEEN d")),
        MakeTable(QStringLiteral("T_NEW"), QStringLiteral("CODE t20"),
                  {IndexDef{{QStringLiteral("CODE")}, true}})};
    QStringList done;
    ASSERT_TRUE(CatchUpSchema(db, now, done, error)) << error.toStdString();
    EXPECT_EQ(done, (QStringList{QStringLiteral("T_PROBE.NOTE"), QStringLiteral("T_PROBE.SEEN")}));
    EXPECT_FALSE(db.Tables().contains(QStringLiteral("T_NEW")));
    Query q(db);
    ASSERT_TRUE(q.OpenSql(QStringLiteral("SELECT NAME, AMOUNT, NOTE, SEEN FROM T_PROBE")))
        << q.LastError().toStdString();
    EXPECT_EQ(q.FieldByName(QStringLiteral("NAME")).AsString(), QStringLiteral("a"));
    // A row from before the change has NULL in the new columns, so code that reads them must
    // expect NULL in old rows.
    EXPECT_TRUE(q.FieldByName(QStringLiteral("NOTE")).IsNull());
    ASSERT_TRUE(
        db.Exec(QStringLiteral("INSERT INTO T_PROBE (NAME, NOTE) VALUES ('b', 'n')"), {}, &error))
        << error.toStdString();

    // Up to date: nothing more to do.
    done.clear();
    ASSERT_TRUE(CatchUpSchema(db, now, done, error)) << error.toStdString();
    EXPECT_TRUE(done.isEmpty());
}

namespace {

// Ends `db`'s server session from a second connection, as a restart of the
// server or a lost network does, and waits until the backend has gone.
bool EndSession(Database &db)
{
    Query own(db);
    // The process number has to be asked over the session that is to be ended, before the second
    // connection comes into play.
    if (!own.OpenSql(QStringLiteral("SELECT pg_backend_pid() AS PID")) || own.IsEmpty())
        return false;
    const int pid = own.FieldByIndex(0).AsInteger();
    QString error;
    auto other = Database::Connect(db.Settings(), error);
    if (!other)
        return false;
    const SqlParams p{{QStringLiteral("P"), pid}};
    if (!other->Exec(QStringLiteral("SELECT pg_terminate_backend(:P)"), p))
        return false;
    // pg_terminate_backend only signals the process and returns before it has ended. Without this
    // wait the next statement could still reach the old session and the test would pass or fail by
    // chance. At 500 tries with 10 ms pauses it gives up after about five seconds.
    for (int i = 0; i < 500; ++i) {
        Query q(*other);
        if (!q.OpenSql(QStringLiteral("SELECT COUNT(*) AS N FROM pg_stat_activity WHERE pid = :P"),
                       p))
            return false;
        if (q.FieldByIndex(0).AsInteger() == 0)
            return true;
        QThread::msleep(10);
    }
    return false;
}

int Rows(Database &db, const QString &name)
{
    Query q(db);
    // A failed read gives -1, which no count can be, so a broken connection is not mistaken for an
    // empty table.
    if (!q.OpenSql(QStringLiteral("SELECT COUNT(*) AS N FROM T_PROBE WHERE NAME = :N"),
                   {{QStringLiteral("N"), name}}))
        return -1;
    return q.FieldByIndex(0).AsInteger();
}

} // namespace

TEST_P(DatabaseTest, TheFirstStatementOnALostSessionRunsOnANewOne)
{
    if (GetParam() != QLatin1String("psql"))
        GTEST_SKIP() << "a session the server ends is PostgreSQL's";
    Database &db = Db();
    const auto name = [](const char *n) { return QString::fromLatin1(n); };
    // Every road a statement takes to the server, outside a transaction.
    const struct
    {
        const char *road;
        std::function<bool(QString &)> run;
    } roads[] = {
        {"text without values",
         [&](QString &e) {
             return db.Exec(QStringLiteral("INSERT INTO T_PROBE (NAME) VALUES ('text')"), {}, &e);
         }},
        {"values, direct",
         [&](QString &e) {
             return db.Exec(QStringLiteral("INSERT INTO T_PROBE (NAME) VALUES (:N)"),
                            {{QStringLiteral("N"), name("direct")}}, &e);
         }},
        {"rows of a query",
         [&](QString &e) {
             Query q(db);
             const bool ok = q.OpenSql(QStringLiteral("SELECT NAME FROM T_PROBE WHERE QTY = :Q"),
                                       {{QStringLiteral("Q"), 1}});
             e = q.LastError();
             return ok;
         }},
        {"query text",
         [&](QString &e) {
             Query q(db);
             const bool ok = q.ExecSql(QStringLiteral("UPDATE T_PROBE SET QTY = 2 WHERE 1 = 0"));
             e = q.LastError();
             return ok;
         }},
        {"prepared once",
         [&](QString &e) {
             // RunPrepared hands out a pointer to a statement that the test does not delete.
             // finish() frees its result so that the kept statement can run again, and the pointer
             // is still null when the call failed before setting it.
             QSqlQuery *q = nullptr;
             const bool ok = db.RunPrepared(QStringLiteral("SELECT COUNT(*) FROM T_PROBE WHERE "
                                                           "NAME = :N"),
                                            {{QStringLiteral("N"), name("x")}}, q, e);
             if (q)
                 q->finish();
             return ok;
         }},
        {"forward reader",
         [&](QString &e) {
             SqlReader r(db);
             const bool ok = r.Open(QStringLiteral("SELECT NAME FROM T_PROBE"));
             e = r.LastError();
             return ok;
         }},
        {"a new transaction",
         [&](QString &e) {
             // Here the BEGIN itself is the first statement on the lost session. Nothing of the
             // transaction exists yet, so it can be started again on a new session without losing
             // work.
             if (!db.BeginTransaction()) {
                 e = db.LastError();
                 return false;
             }
             const bool ok =
                 db.Exec(QStringLiteral("INSERT INTO T_PROBE (NAME) VALUES ('begun')"), {}, &e) &&
                 db.Commit();
             if (!ok && e.isEmpty())
                 e = db.LastError();
             return ok;
         }},
    };
    for (const auto &r : roads) {
        SCOPED_TRACE(r.road);
        // The session is ended anew before every road, because the road before it has already
        // brought the connection back.
        ASSERT_TRUE(EndSession(db));
        QString error;
        EXPECT_TRUE(r.run(error)) << error.toStdString();
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_FALSE(db.ConnectionLost());
    }
    // Exactly one row each: the statement was repeated on the new session, but not in a way that
    // stored it twice.
    EXPECT_EQ(Rows(db, name("text")), 1);
    EXPECT_EQ(Rows(db, name("direct")), 1);
    EXPECT_EQ(Rows(db, name("begun")), 1);
}

TEST_P(DatabaseTest, ATransactionOnALostSessionIsReportedNotSentAgain)
{
    if (GetParam() != QLatin1String("psql"))
        GTEST_SKIP() << "a session the server ends is PostgreSQL's";
    Database &db = Db();
    const auto insert = [&](const char *n, QString &e) {
        return db.Exec(QStringLiteral("INSERT INTO T_PROBE (NAME) VALUES (:N)"),
                       {{QStringLiteral("N"), QString::fromLatin1(n)}}, &e);
    };
    QString error;

    // A statement inside the transaction: the work before it went with the session.
    ASSERT_TRUE(db.BeginTransaction());
    ASSERT_TRUE(insert("before", error)) << error.toStdString();
    ASSERT_TRUE(EndSession(db));
    // This insert may not be repeated on a new session. There it would stand alone and be
    // committed without the row "before", which the server dropped with the old session.
    EXPECT_FALSE(insert("inside", error));
    EXPECT_TRUE(error.startsWith(Database::TransactionLostText())) << error.toStdString();
    // The transaction stays open for the program although the server has none any more, so the
    // usual error path with its Rollback() works unchanged.
    EXPECT_TRUE(db.InTransaction()) << "its owner rolls back";
    EXPECT_FALSE(db.TransactionError().isEmpty());
    db.Rollback();
    EXPECT_EQ(Rows(db, QStringLiteral("before")), 0);
    EXPECT_EQ(Rows(db, QStringLiteral("inside")), 0);

    // A transaction whose BEGIN waits for its first statement has nothing on
    // the lost session: it begins again on a new one.
    ASSERT_TRUE(EndSession(db));
    ASSERT_TRUE(db.BeginTransaction(true));
    EXPECT_TRUE(insert("again", error)) << error.toStdString();
    EXPECT_TRUE(db.InTransaction());
    EXPECT_TRUE(db.Commit());
    EXPECT_EQ(Rows(db, QStringLiteral("again")), 1);
    // Once its BEGIN went, the same loss is the transaction's.
    ASSERT_TRUE(db.BeginTransaction(true));
    // The first insert carries the waiting BEGIN to the server. From here on there is work to
    // lose, and the loss is reported instead of being repaired silently.
    ASSERT_TRUE(insert("first", error)) << error.toStdString();
    ASSERT_TRUE(EndSession(db));
    EXPECT_FALSE(insert("second", error));
    EXPECT_TRUE(error.startsWith(Database::TransactionLostText())) << error.toStdString();
    db.Rollback();
    EXPECT_EQ(Rows(db, QStringLiteral("first")), 0);

    // A commit whose session is gone: its fate is the server's, never a second commit.
    const int committed = db.CommitCount();
    ASSERT_TRUE(db.BeginTransaction());
    ASSERT_TRUE(insert("committing", error)) << error.toStdString();
    ASSERT_TRUE(EndSession(db));
    // When the answer to a COMMIT is missing, the client cannot know whether the server carried it
    // out. The call therefore reports an unknown outcome of its own, and CommitCount() does not
    // count it. Sending the work again could store it twice.
    EXPECT_FALSE(db.Commit());
    EXPECT_TRUE(db.LastError().startsWith(Database::CommitUnknownText()))
        << db.LastError().toStdString();
    EXPECT_EQ(db.CommitCount(), committed);
    db.Rollback();
    // In this case the session had ended before the COMMIT was sent, so the server had rolled the
    // work back and no row is found.
    EXPECT_EQ(Rows(db, QStringLiteral("committing")), 0);
}

RUVO_ENGINE_TEST_SUITE(DatabaseTest);

namespace {

QString Mode(const QString &path)
{
    struct stat st
    {
    };
    // The mask keeps the nine permission bits and drops the file type, so a file for its owner
    // alone reads "600". A missing file gets a word of its own, which cannot be confused with a
    // mode.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("missing");
    return QString::number(st.st_mode & 0777, 8);
}

// Sets the process umask for one test.
class Umask
{
public:
    // umask() returns the previous mask while setting the new one, and that is kept for the
    // destructor. The mask belongs to the whole process, so without the way back later tests would
    // create their files under it.
    explicit Umask(mode_t mask)
        : m_old(::umask(mask))
    {
    }
    ~Umask() { ::umask(m_old); }

private:
    mode_t m_old;
};

} // namespace

TEST(SqliteFile, OnlyAnExistingPlainFileIsOpened)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("folder"));
    const struct
    {
        const char *name;
        QString server;
        const char *message;
    } cases[] = {
        {"missing", QStringLiteral("sqlite:Store.db"), "Veritabanı dosyası bulunamadı: "},
        {"device", QStringLiteral("sqlite:/dev/null"),
         "Veritabanı dosyası geçerli bir dosya değil: "},
        {"folder", QStringLiteral("sqlite:folder"), "Veritabanı dosyası geçerli bir dosya değil: "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ConnectionSettings cs;
        cs.server = c.server;
        cs.baseFolder = dir.path();
        QString error;
        EXPECT_EQ(Database::Connect(cs, error), nullptr);
        EXPECT_TRUE(error.startsWith(QString::fromUtf8(c.message))) << error.toStdString();
    }
    // Nothing was made in place of the missing store.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("Store.db"))));

    // Garbage is found at the open, not at the first query of the sale.
    QFile garbage(dir.filePath(QStringLiteral("garbage.db")));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    // SQLite opens a file without reading it and notices a wrong header at the first access.
    // Connect() has to make that access itself for the error to appear here.
    garbage.write(QByteArray(8192, 'x'));
    garbage.close();
    ConnectionSettings cs;
    cs.server = QStringLiteral("sqlite:garbage.db");
    cs.baseFolder = dir.path();
    QString error;
    EXPECT_EQ(Database::Connect(cs, error), nullptr);
    EXPECT_TRUE(error.contains(QLatin1String("not a database"))) << error.toStdString();
}

TEST(SqliteFile, ANewStoreAndItsJournalsAreTheUsersAlone)
{
    // With a mask of 0 the system takes no permission bits away, so the result 600 has to come
    // from the code that makes the file and not from the settings of the user who runs the test.
    Umask open(0);
    QTemporaryDir dir;
    ConnectionSettings cs;
    cs.server = QStringLiteral("sqlite:Store.db");
    cs.baseFolder = dir.path();
    cs.createMissingFile = true;
    QString error;
    auto db = Database::Connect(cs, error);
    ASSERT_TRUE(db) << error.toStdString();
    ASSERT_TRUE(db->Exec(QStringLiteral("CREATE TABLE T (A INTEGER)")));
    ASSERT_TRUE(db->Exec(QStringLiteral("INSERT INTO T VALUES (1)")));
    // The journal files exist while a connection is open in WAL mode, so db must still be alive
    // here. SQLite gives them the permissions of the main file, which is why that one has to be
    // right before they are made.
    for (const char *suffix : {"", "-wal", "-shm"})
        EXPECT_EQ(Mode(dir.filePath(QStringLiteral("Store.db")) + QLatin1String(suffix)),
                  QStringLiteral("600"))
            << suffix;
}

namespace {
// CountBusyCall is a plain function without state of its own, so its count lives here and the test
// sets it to 0 before use.
int g_busyCalls = 0;
void CountBusyCall(int waitedMs)
{
    if (waitedMs >= 0)
        ++g_busyCalls;
}
} // namespace

TEST(SqliteFile, ALockedStoreWaitsBoundedAndNamesTheCause)
{
    QTemporaryDir dir;
    ConnectionSettings cs;
    cs.server = QStringLiteral("sqlite:Store.db");
    cs.baseFolder = dir.path();
    cs.createMissingFile = true;
    QString error;
    auto holder = Database::Connect(cs, error);
    ASSERT_TRUE(holder) << error.toStdString();
    ASSERT_TRUE(holder->Exec(QStringLiteral("CREATE TABLE T (A INTEGER)")));
    auto till = Database::Connect(cs, error);
    ASSERT_TRUE(till) << error.toStdString();

    // Another program writes in rollback-journal mode and keeps its lock.
    till.reset();
    ASSERT_TRUE(holder->Exec(QStringLiteral("PRAGMA journal_mode=DELETE")));
    // In rollback-journal mode an exclusive transaction keeps readers out as well, which it would
    // not do in WAL mode. Connect() must therefore already meet the lock while opening.
    ASSERT_TRUE(holder->Exec(QStringLiteral("BEGIN EXCLUSIVE")));

    Database::SetBusyWaitHook(&CountBusyCall);
    g_busyCalls = 0;
    cs.busyWaitMilliseconds = 600;
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(Database::Connect(cs, error), nullptr);
    const qint64 waited = t.elapsed();
    // The lower bound shows that the wait really happened and leaves some room below the 600 ms
    // set; the upper one is generous for slow machines and still catches an endless wait or a much
    // longer default.
    EXPECT_GE(waited, 500);
    EXPECT_LT(waited, 5000);
    EXPECT_TRUE(error.startsWith(Database::LockedText())) << error.toStdString();
    // The program kept its windows painted meanwhile.
    EXPECT_GT(g_busyCalls, 5);

    // Free again: the same settings open at once.
    ASSERT_TRUE(holder->Exec(QStringLiteral("COMMIT")));
    t.restart();
    // The same settings are used again, so success and the short time show that the earlier
    // failure came from the lock alone and that no wait is spent when the file is free.
    EXPECT_TRUE(Database::Connect(cs, error)) << error.toStdString();
    EXPECT_LT(t.elapsed(), 500);
    Database::SetBusyWaitHook(nullptr);
}

namespace {

// Makes a file read-only for this process, whoever runs the test (root writes
// through permission bits, not through the immutable flag); undone at the end.
class ReadOnlyFile
{
public:
    explicit ReadOnlyFile(const QString &path)
        : m_path(path)
    {
        // The exit code of chattr decides: it fails where the file system knows no such flag or
        // the rights are missing. Ok() is then false and the test can skip instead of reporting a
        // wrong failure.
        if (geteuid() == 0) {
            m_immutable =
                QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), m_path}) == 0;
            m_ok = m_immutable;
        } else {
            m_ok = QFile::setPermissions(m_path, QFileDevice::ReadOwner);
        }
    }
    // Has to run before the temporary folder is deleted, since an immutable file cannot be removed
    // even by root. The object is therefore declared after the QTemporaryDir, and C++ destroys it
    // first.
    ~ReadOnlyFile()
    {
        if (m_immutable)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), m_path});
        else
            QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    bool Ok() const { return m_ok; }

private:
    QString m_path;
    bool m_immutable = false;
    bool m_ok = false;
};

} // namespace

TEST(SqliteFile, EachFailureNamesItsOwnCause)
{
    QTemporaryDir dir;
    ConnectionSettings cs;
    cs.server = QStringLiteral("sqlite:Store.db");
    cs.baseFolder = dir.path();
    cs.createMissingFile = true;
    // The lock case below waits this long before it gives up, so a short time keeps the test
    // quick.
    cs.busyWaitMilliseconds = 200;
    QString error;
    {
        auto maker = Database::Connect(cs, error);
        ASSERT_TRUE(maker) << error.toStdString();
        ASSERT_TRUE(maker->Exec(QStringLiteral("CREATE TABLE T (A BLOB)")));
    }
    cs.createMissingFile = false;

    // A store file that another program holds: the lock, and only then.
    {
        // Both connections are opened before the lock is taken, so the lock is met by
        // BeginTransaction() and not by Connect(). The begin fails at once instead of at the first
        // write, because it already asks for the write lock.
        auto holder = Database::Connect(cs, error);
        auto till = Database::Connect(cs, error);
        ASSERT_TRUE(holder && till) << error.toStdString();
        ASSERT_TRUE(holder->Exec(QStringLiteral("BEGIN EXCLUSIVE")));
        EXPECT_FALSE(till->BeginTransaction());
        EXPECT_TRUE(till->LastError().startsWith(Database::LockedText()))
            << till->LastError().toStdString();
        ASSERT_TRUE(holder->Exec(QStringLiteral("COMMIT")));
    }

    // A full store: its cause, with the driver's words.
    {
        auto till = Database::Connect(cs, error);
        ASSERT_TRUE(till) << error.toStdString();
        ASSERT_TRUE(till->Exec(QStringLiteral("PRAGMA journal_mode=DELETE")));
        Query pages(*till);
        ASSERT_TRUE(pages.OpenSql(QStringLiteral("PRAGMA page_count")));
        // Capping the file at its present number of pages stands in for a full disk. The 64 KiB
        // value needs new pages, so the insert fails with SQLite's own "full" error, and no disk
        // has to be filled.
        ASSERT_TRUE(till->Exec(
            QStringLiteral("PRAGMA max_page_count=%1").arg(pages.FieldByIndex(0).AsInteger())));
        ASSERT_TRUE(till->BeginTransaction()) << till->LastError().toStdString();
        EXPECT_FALSE(till->Exec(QStringLiteral("INSERT INTO T VALUES (:A)"),
                                {{QStringLiteral("A"), QByteArray(64 * 1024, 'x')}}, &error));
        EXPECT_TRUE(error.startsWith(Tr("Diskte yer kalmadı"))) << error.toStdString();
        EXPECT_TRUE(error.contains(QLatin1String("full"))) << error.toStdString();
        // Each case also checks that the lock message is absent, since telling a user to wait for
        // another program would be wrong advice for a full or read-only store.
        EXPECT_FALSE(error.contains(Database::LockedText()));
        till->Rollback();
    }

    // A read-only store file: the failure says so, not that the file is locked.
    ReadOnlyFile readOnly(dir.filePath(QStringLiteral("Store.db")));
    if (!readOnly.Ok())
        GTEST_SKIP() << "the file cannot be made read-only here";
    auto till = Database::Connect(cs, error);
    if (!till) {
        // Refused at the open instead: by its own cause as well.
        EXPECT_FALSE(error.contains(Database::LockedText())) << error.toStdString();
        return;
    }
    // SQLite takes the write lock of BEGIN as a file lock, which a read-only
    // file grants; the transaction's first write is then refused.
    QString failure;
    // The refusal may come from the begin or from the insert, and either one fills failure. Should
    // the insert go through, the text is emptied, and the expectations after it then fail.
    if (!till->BeginTransaction())
        failure = till->LastError();
    else if (till->Exec(QStringLiteral("INSERT INTO T VALUES (1)"), {}, &failure))
        failure.clear();
    EXPECT_TRUE(failure.startsWith(Tr("Veritabanı dosyası salt okunur"))) << failure.toStdString();
    EXPECT_TRUE(failure.contains(QLatin1String("readonly"))) << failure.toStdString();
    EXPECT_FALSE(failure.contains(Database::LockedText())) << failure.toStdString();
    till->Rollback();
}

TEST(Connection, UnknownSchemeAndUnreachableServersFailCleanly)
{
    QString error;
    ConnectionSettings s;
    s.server = QStringLiteral("oracle:somewhere");
    EXPECT_EQ(Database::Connect(s, error), nullptr);
    EXPECT_EQ(error, Tr("Bilinmeyen veritabanı sürücüsü"));

    // Port 1 on the local machine normally has no listener, so the attempt is refused at once; the
    // two-second limit covers systems that drop it silently. The wording is the driver's, so the
    // test asks just for some text.
    s.server = QStringLiteral("psql:127.0.0.1:1");
    s.database = QStringLiteral("x");
    s.connectTimeoutSeconds = 2;
    EXPECT_EQ(Database::Connect(s, error), nullptr);
    EXPECT_FALSE(error.isEmpty());

    s.server = QStringLiteral("mssql:127.0.0.1,1");
    EXPECT_EQ(Database::Connect(s, error), nullptr);
    EXPECT_FALSE(error.isEmpty());
}

// One server value and the parts it must be split into. A port of 0 means that none was given.
struct AddressCase
{
    const char *server;
    Backend backend;
    const char *host;
    int port;
};

TEST(Connection, ServerValueChoosesTheEngine)
{
    // The scheme before the colon picks the engine, and a value without one is a SQL Server name.
    // An SQLite path is joined to the base folder unless it is absolute. A SQL Server instance
    // name stays part of the host, backslash included.
    const AddressCase cases[] = {
        {"sqlite:store.db", Backend::SQLite, "/base/store.db", 0},
        {"sqlite:/var/lib/ruvo/s.db", Backend::SQLite, "/var/lib/ruvo/s.db", 0},
        {"psql:db.local:5433", Backend::PostgreSQL, "db.local", 5433},
        {"psql:db.local", Backend::PostgreSQL, "db.local", 0},
        {"mssql:SRV\\SQLEXPRESS", Backend::SqlServer, "SRV\\SQLEXPRESS", 0},
        {"MAGAZA-SRV", Backend::SqlServer, "MAGAZA-SRV", 0},
    };
    for (const AddressCase &c : cases) {
        ServerAddress a;
        QString error;
        ASSERT_TRUE(
            ServerAddress::Parse(QString::fromUtf8(c.server), QStringLiteral("/base"), a, error))
            << c.server;
        EXPECT_EQ(a.backend, c.backend) << c.server;
        EXPECT_EQ(a.host, QString::fromUtf8(c.host)) << c.server;
        EXPECT_EQ(a.port, c.port) << c.server;
    }
}

TEST(Dialect, RendersWhatDiffersBetweenEngines)
{
    const Dialect ms(Backend::SqlServer), pg(Backend::PostgreSQL), lite(Backend::SQLite);
    // The macro is glued to the table name on purpose. Its replacement has to bring its own space
    // on SQL Server and leave nothing behind on PostgreSQL, or the table name would be spoilt.
    const QString sql = QStringLiteral("SELECT * FROM BV_ITEMSXXNOLOCKXX WHERE A = 1");
    EXPECT_EQ(ms.ExpandMacros(sql),
              QStringLiteral("SELECT * FROM BV_ITEMS WITH (NOLOCK) WHERE A = 1"));
    EXPECT_EQ(pg.ExpandMacros(sql), QStringLiteral("SELECT * FROM BV_ITEMS WHERE A = 1"));
    // TOP has to follow DISTINCT in T-SQL, so the words cannot simply be put after SELECT; the
    // other form appends LIMIT at the end.
    EXPECT_EQ(ms.FirstRows(QStringLiteral("SELECT DISTINCT A FROM T"), 5),
              QStringLiteral("SELECT DISTINCT TOP 5 A FROM T"));
    EXPECT_EQ(lite.FirstRows(QStringLiteral("SELECT A FROM T"), 5),
              QStringLiteral("SELECT A FROM T LIMIT 5"));
    const QDateTime dt(QDate(2026, 3, 5), QTime(14, 30));
    // Style 101 is month/day/year, so the fifth of March is written 03/05. With the style given,
    // the server's language setting cannot swap day and month.
    EXPECT_EQ(ms.DateTimeLiteral(dt),
              QStringLiteral("convert(DATETIME,'03/05/2026 14:30:00',101)"));
    EXPECT_EQ(ms.DateLiteral(dt.date()), QStringLiteral("convert(DATETIME,'03/05/2026',101)"));
    EXPECT_EQ(lite.DateTimeLiteral(dt), QStringLiteral("'2026-03-05 14:30:00.000'"));
    // OUTPUT belongs between the column list and VALUES, so the end of the list has to be found in
    // the text. The closing parenthesis inside the quoted 'x)' is there to mislead a search that
    // starts from the wrong end.
    EXPECT_EQ(ms.InsertReturningKey(QStringLiteral("INSERT INTO T (A, B) VALUES ('x)', 2)"),
                                    QStringLiteral("LOGICALREF"))
                  .simplified(),
              QStringLiteral("INSERT INTO T (A, B) OUTPUT INSERTED.LOGICALREF VALUES ('x)', 2)"));
    EXPECT_EQ(pg.InsertReturningKey(QStringLiteral("INSERT INTO T (A) VALUES (1)"),
                                    QStringLiteral("LOGICALREF")),
              QStringLiteral("INSERT INTO T (A) VALUES (1) RETURNING LOGICALREF"));
}

// Composite values as the server writes them; the shapes it never writes fail.
TEST(PgDirect, RecordPartsReadEachPartByItsType)
{
    const QList<FieldType> tipler{FieldType::String, FieldType::Float, FieldType::Integer};
    // The text of a composite value, whether it can be read, and the parts expected from it.
    struct Durum
    {
        const char *metin;
        bool okundu;
        QVariantList parcalar;
    };
    // Nothing between two commas is NULL, while a pair of quotes is an empty text. Inside quotes a
    // doubled quote or backslash stands for one, so the fourth case reads as a,b (c) "d" \e. The
    // refused texts have too few or too many parts, an unclosed parenthesis or quote, or no
    // parentheses at all.
    const Durum durumlar[] = {
        {"(abc,12.5,7)", true, {QStringLiteral("abc"), 12.5, 7}},
        {"(,,)", true, {QVariant(), QVariant(), QVariant()}},
        {"(\"\",-0.25,)", true, {QString(""), -0.25, QVariant()}},
        {"(\"a,b (c) \"\"d\"\" \\\\e\",1e3,-4)",
         true,
         {QStringLiteral("a,b (c) \"d\" \\e"), 1000.0, -4}},
        {"(\"Kırmızı \",0,0)", true, {QStringLiteral("Kırmızı "), 0.0, 0}},
        {"(a,1)", false, {}},
        {"(a,1,2,3)", false, {}},
        {"(a,1,2", false, {}},
        {"(\"a,1,2)", false, {}},
        {"a,1,2", false, {}},
        {"", false, {}},
    };
    for (const Durum &d : durumlar) {
        SCOPED_TRACE(d.metin);
        QVariantList parcalar;
        ASSERT_EQ(PgDirect::RecordParts(QString::fromUtf8(d.metin), tipler, parcalar), d.okundu);
        if (!d.okundu)
            continue;
        ASSERT_EQ(parcalar.size(), d.parcalar.size());
        for (qsizetype i = 0; i < parcalar.size(); ++i) {
            // Nullness is compared apart from the value, so that a NULL part and an empty text
            // cannot pass for each other.
            EXPECT_EQ(parcalar.at(i).isNull(), d.parcalar.at(i).isNull()) << i;
            EXPECT_EQ(parcalar.at(i), d.parcalar.at(i)) << i;
        }
    }
}

TEST(PgDirect, PlaceholdersBecomePositionalOutsideQuotes)
{
    QStringList names;
    // Numbers are given by the first appearance of a name: :A becomes $1 and :B becomes $2, and
    // the second :A is $1 again, so its value is sent once. Quoted texts, quoted identifiers and
    // the double colon of a cast stay as they are.
    EXPECT_EQ(PgDirect::ToPositional(
                  QStringLiteral("SELECT ':X', \"a:b\" FROM T WHERE A = :A AND B = :B OR C = :A "
                                 "AND D = X::text"),
                  names),
              QStringLiteral("SELECT ':X', \"a:b\" FROM T WHERE A = $1 AND B = $2 OR C = $1 "
                             "AND D = X::text"));
    // The list gives the name behind each position, $1 first, so the caller knows in which order
    // to send its values.
    EXPECT_EQ(names, (QStringList{"A", "B"}));
}
