/*
 * Runs SQL on in-memory tables through SQLite and checks what comes back. A test fills a MemTable,
 * lets a MemoryTableCopies attach it to the engine under its object name, and queries or changes
 * that copy; WriteBack then carries the changes into the MemTable. The copies last as long as the
 * MemoryTableCopies object, so inner scopes end it before the engine's table list is checked. The
 * engine is shared by the tests that run on one thread.
 */
#include <gtest/gtest.h>

#include <QThread>

#include "QtPrinters.h"

#include "db/Query.h"
#include "memdata/MemTable.h"
#include "memsql/MemorySql.h"

namespace {

// A small line table: LINENR, ITEMCODE, NETAMOUNT, SOLD, ADDED.
void FillLines(MemTable &t)
{
    // The object name is the table name the SQL below uses; a table without one is refused by
    // Attach.
    t.setObjectName(QStringLiteral("dxMemLines"));
    t.AddField(QStringLiteral("LINENR"), FieldType::Integer);
    t.AddField(QStringLiteral("ITEMCODE"), FieldType::String, 20);
    t.AddField(QStringLiteral("NETAMOUNT"), FieldType::Float);
    t.AddField(QStringLiteral("SOLD"), FieldType::Boolean);
    t.AddField(QStringLiteral("ADDED"), FieldType::DateTime);
    t.Open();
    // The 120 milliseconds are compared again after the trip through SQL, so a copy that kept
    // whole seconds would fail.
    const QDateTime when(QDate(2026, 3, 5), QTime(14, 7, 9, 120));
    const QVariantList rows[] = {
        {1, QStringLiteral("A"), 2.5, true, when},
        {2, QStringLiteral("B"), 1.25, false, QVariant()},
        {3, QStringLiteral("A"), 0.5, true, when.addDays(1)},
    };
    for (const QVariantList &r : rows) {
        t.Append();
        for (int f = 0; f < r.size(); ++f)
            t.FieldByIndex(f).SetValue(r[f]);
        t.Post();
    }
}

QStringList EngineTables()
{
    Query q(MemorySql::Engine());
    q.OpenSql(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
    QStringList names;
    for (q.First(); !q.Eof(); q.Next())
        names << q.FieldByName(QStringLiteral("name")).AsString();
    return names;
}

} // namespace

TEST(MemorySql, CopiesKeepTypesAndAreDroppedAfterwards)
{
    MemTable lines;
    FillLines(lines);
    Database &engine = MemorySql::Engine();
    ASSERT_TRUE(engine.IsOpen());
    {
        MemoryTableCopies copies(engine);
        QString error;
        ASSERT_TRUE(copies.Attach({&lines}, error)) << error.toStdString();
        Query q(engine);
        ASSERT_TRUE(q.OpenSql(QStringLiteral(
            "SELECT ITEMCODE, SUM(NETAMOUNT) AS TOTAL, COUNT(*) AS CNT, MAX(ADDED) AS LAST_, "
            "MIN(SOLD) AS SOLD FROM dxMemLines GROUP BY ITEMCODE ORDER BY ITEMCODE")))
            << q.LastError().toStdString();
        ASSERT_EQ(q.RecordCount(), 2);
        // OpenSql leaves the cursor on the first row, and ORDER BY makes that group A: 2.5 + 0.5 =
        // 3.0 over two rows.
        EXPECT_EQ(q.FieldByName(QStringLiteral("ITEMCODE")).AsString(), QStringLiteral("A"));
        EXPECT_DOUBLE_EQ(q.FieldByName(QStringLiteral("TOTAL")).AsFloat(), 3.0);
        EXPECT_EQ(q.FieldByName(QStringLiteral("CNT")).AsInteger(), 2);
        // Row 3 was added a day after row 1, so the later of A's dates is March 6; the result of
        // MAX still has to read back as a date.
        EXPECT_EQ(q.FieldByName(QStringLiteral("LAST_")).AsDateTime(),
                  QDateTime(QDate(2026, 3, 6), QTime(14, 7, 9, 120)));
        EXPECT_EQ(q.FieldByName(QStringLiteral("SOLD")).AsInteger(), 1);
        EXPECT_TRUE(EngineTables().contains(QStringLiteral("dxMemLines")));
    }
    EXPECT_FALSE(EngineTables().contains(QStringLiteral("dxMemLines")));
}

TEST(MemorySql, StatementChangesReachTheMemoryTable)
{
    MemTable lines;
    FillLines(lines);
    // Row 2 is made current because no statement below touches it, so WriteBack can be seen to
    // keep the cursor.
    lines.GotoRecId(2);
    Database &engine = MemorySql::Engine();
    MemoryTableCopies copies(engine);
    QString error;
    ASSERT_TRUE(copies.Attach({&lines}, error)) << error.toStdString();
    ASSERT_TRUE(engine.Exec(QStringLiteral("UPDATE dxMemLines SET NETAMOUNT = NETAMOUNT * 2 "
                                           "WHERE ITEMCODE = 'A'"),
                            {}, &error))
        << error.toStdString();
    ASSERT_TRUE(engine.Exec(QStringLiteral("DELETE FROM dxMemLines WHERE LINENR = 3"), {}, &error));
    ASSERT_TRUE(engine.Exec(QStringLiteral("INSERT INTO dxMemLines (LINENR, ITEMCODE) "
                                           "VALUES (9, 'Z')"),
                            {}, &error));
    ASSERT_TRUE(copies.WriteBack(error)) << error.toStdString();

    ASSERT_EQ(lines.RecordCount(), 3);
    EXPECT_EQ(lines.RecId(), 2) << "the current row stays";
    struct Expected
    {
        int recId;
        const char *code;
        double amount;
    };
    // Row 1 doubled from 2.5 to 5.0. The new row gets record id 4, since the deleted 3 is not
    // reused, and its unset NETAMOUNT is null, which reads as 0.0.
    const Expected expected[] = {{1, "A", 5.0}, {2, "B", 1.25}, {4, "Z", 0.0}};
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(lines.RecIdAt(r), expected[r].recId);
        EXPECT_EQ(lines.ValueAt(r, 1).toString(), QString::fromLatin1(expected[r].code));
        EXPECT_DOUBLE_EQ(lines.ValueAt(r, 2).toDouble(), expected[r].amount);
    }
    EXPECT_TRUE(lines.ValueAt(2, 4).isNull());
    EXPECT_EQ(lines.ValueAt(0, 4).toDateTime(), QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9, 120)));
}

TEST(MemorySql, AnUnnamedOrDoubledTableIsRefusedAndNothingStays)
{
    MemTable lines, unnamed, twin;
    FillLines(lines);
    FillLines(twin);
    unnamed.AddField(QStringLiteral("X"), FieldType::Integer);
    QString error;
    {
        MemoryTableCopies copies(MemorySql::Engine());
        // The good table stands first in the list, so refusing the second must also undo whatever
        // was done for the first.
        EXPECT_FALSE(copies.Attach({&lines, &unnamed}, error));
        EXPECT_FALSE(error.isEmpty());
    }
    {
        MemoryTableCopies copies(MemorySql::Engine());
        // Both tables carry the object name dxMemLines, and one engine cannot hold two tables of
        // that name.
        EXPECT_FALSE(copies.Attach({&lines, &twin}, error));
    }
    EXPECT_TRUE(EngineTables().isEmpty()) << EngineTables().join(QLatin1Char(44)).toStdString();
}

TEST(MemorySql, EachThreadHasItsOwnEngine)
{
    Database *mine = &MemorySql::Engine();
    Database *theirs = nullptr;
    bool theirsOpen = false;
    QThread *worker = QThread::create([&] {
        theirs = &MemorySql::Engine();
        theirsOpen = theirs->IsOpen() && theirs->Exec(QStringLiteral("SELECT 1"));
    });
    worker->start();
    worker->wait();
    delete worker;
    // Only the address is compared here: the worker has ended, and its engine may have ended with
    // it.
    EXPECT_NE(mine, theirs);
    EXPECT_TRUE(theirsOpen);
    EXPECT_EQ(&MemorySql::Engine(), mine);
}
