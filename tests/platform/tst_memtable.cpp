/*
 * Checks the in-memory dataset through its public calls: cursor, editing, hooks, filter, sort,
 * lookup, snapshots and change stamps, and also the cells of a CellRow. A row is written by
 * Append, Insert or Edit, then SetValue, then Post or Cancel, and the checks look at the pending
 * row as well as the stored one. Many tests share a three-field table built by the helpers and
 * walk it with First, Next and Eof. Some compare two routes to one answer, such as number and
 * variant access, and need both to agree.
 */
#include <gtest/gtest.h>

#include "QtPrinters.h"

#include <cmath>
#include <thread>

#include <QSignalSpy>

#include "memdata/MemTable.h"

namespace {

// Fields are numbered in the order they are added: ITEMCODE 0, AMOUNT 1, LINETYPE 2. Open comes
// after the fields and before the first Append.
void MakeLines(MemTable &t)
{
    t.AddField(QStringLiteral("ITEMCODE"), FieldType::String, 10);
    t.AddField(QStringLiteral("AMOUNT"), FieldType::Float, 0, QStringLiteral("#,##0.00"));
    t.AddField(QStringLiteral("LINETYPE"), FieldType::Small);
    t.Open();
}

// Posts one row at the end and leaves it current. A failed ASSERT_TRUE returns from this helper
// only, so the calling test runs on after recording the failure.
void AddLine(MemTable &t, const QString &code, double amount, int lineType = 0)
{
    t.Append();
    t.FieldByName(QStringLiteral("ITEMCODE")).SetValue(code);
    t.FieldByName(QStringLiteral("AMOUNT")).SetValue(amount);
    t.FieldByName(QStringLiteral("LINETYPE")).SetValue(lineType);
    ASSERT_TRUE(t.Post());
}

// Lists the codes in the order of the current view, so a filter or sort in force shows in the
// result. It moves the cursor and leaves it at the end. The lower-case name works because field
// lookup ignores case.
QStringList Codes(MemTable &t)
{
    QStringList out;
    for (t.First(); !t.Eof(); t.Next())
        out << t.FieldByName(QStringLiteral("itemcode")).AsString();
    return out;
}

} // namespace

TEST(MemTable, RecordIdsFollowInsertionAndRestartWhenEmptied)
{
    MemTable t;
    MakeLines(t);
    AddLine(t, QStringLiteral("A"), 1);
    AddLine(t, QStringLiteral("B"), 2);
    t.Append(); // a cancelled row never takes a number
    t.Cancel();
    AddLine(t, QStringLiteral("C"), 3);
    EXPECT_EQ(t.RecId(), 3);

    ASSERT_TRUE(t.GotoRecId(3));
    t.Delete(); // a deleted number is not given again
    AddLine(t, QStringLiteral("D"), 4);
    EXPECT_EQ(t.RecId(), 4);

    // The rows are now A, B and D with ids 1, 2 and 4, so the next id is 5 although three rows are
    // left.
    t.First();
    t.Insert(); // before the current row, with the next number
    t.FieldByName(QStringLiteral("ITEMCODE")).SetValue(QStringLiteral("Z"));
    // The pending row already shows its id before Post; the cancelled row above shows that the
    // number is used up only when the row is posted.
    EXPECT_EQ(t.RecId(), 5);
    ASSERT_TRUE(t.Post());
    EXPECT_EQ(Codes(t), (QStringList{"Z", "A", "B", "D"}));

    t.EmptyTable();
    EXPECT_EQ(t.RecordCount(), 0);
    EXPECT_TRUE(t.Eof());
    AddLine(t, QStringLiteral("E"), 5);
    EXPECT_EQ(t.RecId(), 1);
}

TEST(MemTable, CursorFollowsDatasetRules)
{
    MemTable t;
    MakeLines(t);
    // On an empty table First is allowed: both ends are reported at once, the row number is 0 and
    // a field reads as null.
    t.First();
    EXPECT_TRUE(t.Eof());
    EXPECT_TRUE(t.Bof());
    EXPECT_EQ(t.RecNo(), 0);
    EXPECT_TRUE(t.FieldByName(QStringLiteral("AMOUNT")).IsNull());

    AddLine(t, QStringLiteral("A"), 1);
    AddLine(t, QStringLiteral("B"), 2);
    AddLine(t, QStringLiteral("C"), 3);
    t.Last();
    // Last reports the end at once, yet the last row stays current and readable; Eof does not mean
    // that there is no row here.
    EXPECT_TRUE(t.Eof());
    EXPECT_EQ(t.FieldByName(QStringLiteral("ITEMCODE")).AsString(), QStringLiteral("C"));
    t.Prior();
    // Row numbers count from 1, so the middle one of three rows is 2.
    EXPECT_EQ(t.RecNo(), 2);
    t.Delete(); // the next row becomes current
    EXPECT_EQ(t.FieldByName(QStringLiteral("ITEMCODE")).AsString(), QStringLiteral("C"));
    t.Delete(); // past the end: the row before
    EXPECT_EQ(t.FieldByName(QStringLiteral("ITEMCODE")).AsString(), QStringLiteral("A"));
    EXPECT_THROW(t.FieldByName(QStringLiteral("NOPE")), MemTableError);
    // The field exists but the table is only browsing, so the write is refused; Edit, Append or
    // Insert has to come first.
    EXPECT_THROW(t.FieldByName(QStringLiteral("AMOUNT")).SetValue(1), MemTableError);
}

TEST(MemTable, BeforePostCanRefuseAndSeesTheRow)
{
    MemTable t;
    MakeLines(t);
    QStringList events;
    // OnNewRecord runs inside Append, with the new row already open for writing, so its 7 can be
    // read straight after the call.
    t.OnNewRecord = [&](MemTable &m) {
        events << QStringLiteral("new");
        m.FieldByName(QStringLiteral("LINETYPE")).SetValue(7);
    };
    // The hook reads the pending values, not stored ones, and returning false makes Post fail.
    t.BeforePost = [&](MemTable &m) {
        events << QStringLiteral("before:%1:%2").arg(int(m.GetState())).arg(m.RecId());
        return m.FieldByName(QStringLiteral("ITEMCODE")).AsString() != QLatin1String("BAD");
    };
    t.AfterPost = [&](MemTable &) { events << QStringLiteral("after"); };
    t.AfterCancel = [&](MemTable &) { events << QStringLiteral("cancel"); };

    t.Append();
    EXPECT_EQ(t.FieldByName(QStringLiteral("LINETYPE")).AsInteger(), 7);
    t.FieldByName(QStringLiteral("ITEMCODE")).SetValue(QStringLiteral("BAD"));
    EXPECT_FALSE(t.Post());
    // A refused row stays in the Insert state with its values, so the caller can correct it and
    // post again, or cancel it as here.
    EXPECT_EQ(t.GetState(), MemTable::State::Insert);
    t.Cancel();
    EXPECT_EQ(t.RecordCount(), 0);

    t.Append();
    t.FieldByName(QStringLiteral("ITEMCODE")).SetValue(QStringLiteral("OK"));
    EXPECT_TRUE(t.Post());
    t.Edit();
    t.FieldByName(QStringLiteral("AMOUNT")).SetValue(2.5);
    EXPECT_TRUE(t.Post());
    // The states are turned into numbers at run time, so the expected texts do not depend on the
    // order of the enum.
    const int insert = int(MemTable::State::Insert);
    const int edit = int(MemTable::State::Edit);
    // Three rounds: a refused insert gives new, before, cancel with no after; a good insert gives
    // new, before, after; an edit gives no new. The id is 1 each time because the cancelled row
    // did not use it up.
    EXPECT_EQ(events, (QStringList{"new", QStringLiteral("before:%1:1").arg(insert), "cancel",
                                   "new", QStringLiteral("before:%1:1").arg(insert), "after",
                                   QStringLiteral("before:%1:1").arg(edit), "after"}));
}

TEST(MemTable, FilterSortLocateAndCopy)
{
    MemTable t;
    MakeLines(t);
    AddLine(t, QStringLiteral("ekmek"), 3, 0);
    AddLine(t, QStringLiteral("İNDİRİM"), -1, 2);
    AddLine(t, QStringLiteral("Süt"), 10, 0);
    AddLine(t, QStringLiteral("Çay"), 2, 0);

    t.OnFilterRecord = [](MemTable &m) {
        return m.FieldByName(QStringLiteral("LINETYPE")).AsInteger() == 0;
    };
    t.SetFiltered(true);
    // İNDİRİM has LINETYPE 2 and drops out of the view, so RecordCount counts the three visible
    // rows and not the four stored.
    EXPECT_EQ(t.RecordCount(), 3);
    t.SortBy({QStringLiteral("AMOUNT")}, {true});
    EXPECT_EQ(Codes(t), (QStringList{"Süt", "ekmek", "Çay"}));
    // Ids stay with their rows when sorted: Süt was added third and now stands first, with the
    // highest amount, 10.
    EXPECT_EQ(t.RecIdAt(0), 3);

    EXPECT_TRUE(t.Locate(QStringLiteral("ITEMCODE"), QStringLiteral("EK"),
                         MemTable::CaseInsensitive | MemTable::PartialKey));
    EXPECT_EQ(t.RecId(), 1);
    // Without the options the whole text must match in its own case, so EK no longer finds ekmek.
    EXPECT_FALSE(t.Locate(QStringLiteral("ITEMCODE"), QStringLiteral("EK")));
    // Several key fields are named in one text split by semicolons, with one value for each in the
    // same order; the whole number 2 matches the Float 2.
    EXPECT_TRUE(t.Locate(QStringLiteral("ITEMCODE;AMOUNT"), {QStringLiteral("Çay"), 2}));
    EXPECT_EQ(t.RecId(), 4);

    t.SetFiltered(false);
    t.ClearSort();
    MemTable copy;
    copy.CopyFrom(t);
    EXPECT_EQ(copy.RecordCount(), 4);
    // The copy keeps the record ids, so İNDİRİM is still 2.
    ASSERT_TRUE(copy.GotoRecId(2));
    EXPECT_EQ(copy.FieldByName(QStringLiteral("ITEMCODE")).AsString(), QStringLiteral("İNDİRİM"));
    // The field's format came along with the copy. In the pattern the point marks the decimals,
    // but the shown text has a decimal comma.
    EXPECT_EQ(copy.FieldByName(QStringLiteral("AMOUNT")).DisplayText(), QStringLiteral("-1,00"));
}

// Every record is found from every row, in a filtered, sorted view too; one
// outside the view or gone leaves the cursor where it was.
TEST(MemTable, ARecordIsFoundFromAnyRow)
{
    MemTable t;
    MakeLines(t);
    // Amounts fall from 7 to 1 as the ids rise, so the ascending sort below reverses the ids. Rows
    // 3 and 6 get LINETYPE 2 and are the ones the filter hides.
    for (int i = 1; i <= 7; ++i)
        AddLine(t, QStringLiteral("K%1").arg(i), 8 - i, i % 3 == 0 ? 2 : 0);
    t.GotoRecId(4);
    t.Delete();
    for (const bool filtered : {false, true}) {
        t.OnFilterRecord = [](MemTable &m) {
            return m.FieldByName(QStringLiteral("LINETYPE")).AsInteger() == 0;
        };
        t.SetFiltered(filtered);
        t.SortBy({QStringLiteral("AMOUNT")}, {false});
        const int n = t.RecordCount();
        // Seven rows less the deleted 4 make six, with ids 7, 6, 5, 3, 2, 1 in view order; the
        // filter also hides 6 and 3, which leaves 7, 5, 2, 1.
        ASSERT_EQ(n, filtered ? 4 : 6);
        for (int from = 0; from < n; ++from) {
            for (int to = 0; to < n; ++to) {
                // SetRecNo counts from 1 while RecIdAt counts from 0, hence the added one.
                t.SetRecNo(from + 1);
                ASSERT_TRUE(t.GotoRecId(t.RecIdAt(to))) << from << " " << to;
                EXPECT_EQ(t.RecNo(), to + 1) << from << " " << to;
            }
            t.SetRecNo(from + 1);
            // Id 4 was deleted, 99 was never given and 3 is hidden by the filter. In the
            // unfiltered pass 3 can be found, so a 0 takes its place and is skipped.
            for (const int missing : {4, 99, filtered ? 3 : 0}) {
                if (missing == 0)
                    continue;
                EXPECT_FALSE(t.GotoRecId(missing)) << missing;
                EXPECT_EQ(t.RecNo(), from + 1);
            }
        }
    }
}

TEST(MemTable, SortsByWholeNumbersTextsAndNullsKeepingTiesInOrder)
{
    MemTable t;
    t.AddField(QStringLiteral("CODE"), FieldType::String, 10);
    t.AddField(QStringLiteral("REF"), FieldType::Integer);
    t.AddField(QStringLiteral("TYPE_"), FieldType::Small);
    t.AddField(QStringLiteral("BIG"), FieldType::LargeInt);
    t.AddField(QStringLiteral("NAME"), FieldType::String, 10);
    t.Open();
    // A large whole number beyond a double's exact range, and a null in each key.
    const qint64 big = (qint64(1) << 53) + 1;
    // As doubles, big and big - 1 are the same number, 2 to the power 53. Sorting BIG through
    // doubles would tie rows a and b and keep a first; the expected order has b first.
    t.AppendRows(QList<QVariantList>{{"a", 3, 1000, big, "b"},
                                     {"b", 1, 0, big - 1, QVariant()},
                                     {"c", 3, 0, QVariant(), "a"},
                                     {"d", QVariant(), 5, big, "a"},
                                     {"e", 1, 0, -4, "c"},
                                     {"f", 3, QVariant(), 7, "b"}});
    // Nulls sort lowest, so they come first ascending and last descending. An empty descending
    // list means that each key ascends. Descending turns the keys round but not the ties: REF 3
    // still gives a, c, f.
    const struct
    {
        QStringList fields;
        QList<bool> descending;
        QStringList codes;
    } cases[] = {
        {{"REF", "TYPE_"}, {}, {"d", "b", "e", "f", "c", "a"}},
        {{"REF"}, {true}, {"a", "c", "f", "b", "e", "d"}},
        {{"REF", "TYPE_"}, {false, true}, {"d", "b", "e", "a", "c", "f"}},
        {{"BIG"}, {}, {"c", "e", "f", "b", "a", "d"}},
        {{"NAME", "REF"}, {}, {"b", "d", "c", "a", "f", "e"}},
        {{"TYPE_", "NAME"}, {true, false}, {"a", "d", "b", "c", "e", "f"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fields.join(QLatin1Char(',')).toStdString());
        // The sorts follow one another on one table without ClearSort. Ties still fall back to the
        // order of insertion: the third sort leaves d before a, yet the BIG sort, where both hold
        // the same number, gives a before d.
        t.SortBy(c.fields, c.descending);
        QStringList codes;
        for (t.First(); !t.Eof(); t.Next())
            codes << t.FieldByName(QStringLiteral("CODE")).AsString();
        EXPECT_EQ(codes, c.codes);
    }
}

TEST(MemTable, ValuesAreCoercedToTheFieldKind)
{
    MemTable t;
    // The length is a limit in characters: ABCDEF is cut to ABC on writing, without an error.
    t.AddField(QStringLiteral("S"), FieldType::String, 3);
    t.AddField(QStringLiteral("I"), FieldType::Integer);
    t.AddField(QStringLiteral("F"), FieldType::Float);
    t.AddField(QStringLiteral("D"), FieldType::DateTime);
    t.AddField(QStringLiteral("G"), FieldType::Guid);
    t.AddField(QStringLiteral("B"), FieldType::Boolean);
    t.Open();
    t.Append();
    t.FieldByName(QStringLiteral("S")).SetValue(QStringLiteral("ABCDEF"));
    t.FieldByName(QStringLiteral("I")).SetValue(QStringLiteral("42"));
    // Text with a decimal comma is accepted as a number, so 1,5 becomes 1.5.
    t.FieldByName(QStringLiteral("F")).SetValue(QStringLiteral("1,5"));
    t.FieldByName(QStringLiteral("D")).SetValue(QStringLiteral("2026-03-05 14:30:00.000"));
    t.FieldByName(QStringLiteral("G"))
        .SetValue(QStringLiteral("a1b2c3d4-0000-4000-8000-00000000000f"));
    t.FieldByName(QStringLiteral("B")).SetValue(1);
    ASSERT_TRUE(t.Post());
    EXPECT_EQ(t.FieldByName(QStringLiteral("S")).AsString(), QStringLiteral("ABC"));
    EXPECT_EQ(t.FieldByName(QStringLiteral("I")).AsInteger(), 42);
    EXPECT_DOUBLE_EQ(t.FieldByName(QStringLiteral("F")).AsFloat(), 1.5);
    EXPECT_EQ(t.FieldByName(QStringLiteral("D")).AsDateTime(),
              QDateTime(QDate(2026, 3, 5), QTime(14, 30)));
    // A Guid reads back in one form, upper case and in braces, whatever form the text was given
    // in.
    EXPECT_EQ(t.FieldByName(QStringLiteral("G")).AsString(),
              QStringLiteral("{A1B2C3D4-0000-4000-8000-00000000000F}"));
    EXPECT_TRUE(t.FieldByName(QStringLiteral("B")).AsBoolean());
}

TEST(MemTable, DisabledControlsHoldBackOneReset)
{
    MemTable t;
    MakeLines(t);
    QSignalSpy resets(&t, &MemTable::rowsReset);
    QSignalSpy inserted(&t, &MemTable::rowInserted);
    // The calls nest: two disables need two enables, so the first EnableControls below sends
    // nothing.
    t.DisableControls();
    t.DisableControls();
    AddLine(t, QStringLiteral("A"), 1);
    t.EmptyTable();
    t.EnableControls();
    EXPECT_TRUE(t.ControlsDisabled());
    EXPECT_EQ(resets.count(), 0);
    t.EnableControls();
    EXPECT_FALSE(t.ControlsDisabled());
    // The added row and the emptying are folded into one reset, and no rowInserted is sent later
    // for the row added meanwhile.
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(inserted.count(), 0);
    AddLine(t, QStringLiteral("B"), 1);
    EXPECT_EQ(inserted.count(), 1);
}

// A row's cells give back each value with its own type and content, and a
// copy keeps its values when the original is written to.
TEST(MemTable, RowCellsKeepEveryKindOfValue)
{
    // The texts here differ in how they are stored: in Qt 6, removing from the front can leave the
    // text starting inside its buffer, and reserve leaves room unused behind it. A cell must give
    // back the right text in each case.
    QString cutAtFront = QStringLiteral("xxÜrün çeşit").repeated(3);
    cutAtFront.remove(0, 2);
    QString emptiedAtFront = QStringLiteral("ab").repeated(2);
    emptiedAtFront.remove(0, 4);
    QString spare;
    spare.reserve(100);
    spare += QStringLiteral("ağ");
    // A null text and an empty one stand side by side, since a cell must keep them apart. The
    // literal and the text built by QString::number cover static and allocated data.
    const QList<QVariant> values = {
        QVariant(),
        QVariant(42),
        QVariant(qlonglong(1) << 40),
        QVariant(-2.5),
        QVariant(true),
        QVariant(QString()),
        QVariant(QStringLiteral("")),
        QVariant(QStringLiteral("sabit")),
        QVariant(QString::number(123456789)),
        QVariant(cutAtFront),
        QVariant(emptiedAtFront),
        QVariant(spare),
        QVariant(QDateTime(QDate(2026, 12, 16), QTime(10, 30))),
        QVariant(QByteArray("\x00\x01", 2)),
        QVariant(uint(7)),
    };
    CellRow row(values.size());
    for (int i = 0; i < values.size(); ++i)
        row.set(i, values[i]);
    for (int i = 0; i < values.size(); ++i) {
        const QVariant got = row.value(i);
        EXPECT_EQ(got.typeId(), values[i].typeId()) << i;
        EXPECT_EQ(got, values[i]) << i;
        EXPECT_EQ(got.isNull(), values[i].isNull()) << i;
        if (values[i].typeId() == QMetaType::QString) {
            // In Qt 6 neither comparing the variants nor their own isNull tells a null text from
            // an empty one, so the text itself is asked.
            EXPECT_EQ(got.toString().isNull(), values[i].toString().isNull()) << i;
        }
        EXPECT_EQ(row.number(i), values[i].toDouble()) << i;
    }
    // A column outside the row, below 0 or past the last, reads as an invalid value and as the
    // number 0.
    EXPECT_FALSE(row.value(-1).isValid());
    EXPECT_EQ(row.number(values.size()), 0.0);
    EXPECT_FALSE(row.value(values.size()).isValid());

    CellRow copy = row;
    row.set(9, QStringLiteral("yeni"));
    // Column 12 held a date and now takes a whole number: a cell is not bound to the type it had,
    // and the copy keeps the date.
    row.set(12, 5);
    EXPECT_EQ(copy.value(9), values[9]);
    EXPECT_EQ(copy.value(12), values[12]);
    EXPECT_EQ(row.value(9).toString(), QStringLiteral("yeni"));
    EXPECT_EQ(copy.toList(), values);

    // The text outlives the row that held it, and the row the text it was given.
    QString kept = row.value(8).toString();
    // Both rows are replaced, because the copy could otherwise keep the text alive and hide that
    // it was not held by kept itself.
    row = CellRow();
    copy = CellRow();
    EXPECT_EQ(kept, QStringLiteral("123456789"));
}

// A row's stamp moves with its own writes only; the table's with any change of
// its rows; a row put back by a snapshot has the stamp it had when taken.
TEST(MemTable, StampsMoveWithWritesOnly)
{
    MemTable t;
    MakeLines(t);
    AddLine(t, QStringLiteral("A"), 1);
    AddLine(t, QStringLiteral("B"), 2);
    const quint64 a = t.RowStampAt(0), b = t.RowStampAt(1);
    EXPECT_NE(a, b);
    quint64 tablo = t.ChangeStamp();

    // Reading, moving and a cancelled edit change nothing.
    t.First();
    (void)t.FieldByName(QStringLiteral("AMOUNT")).AsFloat();
    t.Edit();
    t.FieldByName(QStringLiteral("AMOUNT")).SetValue(9.0);
    t.Cancel();
    EXPECT_EQ(t.ChangeStamp(), tablo);
    EXPECT_EQ(t.RowStampAt(0), a);

    const MemTable::Snapshot once = t.TakeSnapshot();
    // Record id 2 is the row at position 1, so only the second stamp may move with this post.
    ASSERT_TRUE(t.GotoRecId(2));
    t.Edit();
    t.FieldByName(QStringLiteral("AMOUNT")).SetValue(3.0);
    ASSERT_TRUE(t.Post());
    EXPECT_EQ(t.RowStampAt(0), a);
    EXPECT_NE(t.RowStampAt(1), b);
    EXPECT_NE(t.ChangeStamp(), tablo);

    // A refused post leaves the stamps.
    tablo = t.ChangeStamp();
    const quint64 yeni = t.RowStampAt(1);
    t.BeforePost = [](MemTable &) { return false; };
    t.Edit();
    EXPECT_FALSE(t.Post());
    t.Cancel();
    t.BeforePost = nullptr;
    EXPECT_EQ(t.ChangeStamp(), tablo);
    EXPECT_EQ(t.RowStampAt(1), yeni);

    t.RestoreSnapshot(once);
    // The table's stamp must move although the rows are as they were at the snapshot; a reader who
    // remembered the stamp from after the edit would otherwise miss the change.
    EXPECT_NE(t.ChangeStamp(), tablo);
    EXPECT_EQ(t.RowStampAt(0), a);
    EXPECT_EQ(t.RowStampAt(1), b);

    // Removing, sorting and emptying move the table's stamp.
    for (const auto &degistir : std::initializer_list<std::function<void()>>{
             [&] { t.SortBy({QStringLiteral("AMOUNT")}, {true}); },
             [&] {
                 // The changes run in turn on one table. The sort has put B (2) before A (1), so
                 // this deletes B and leaves A for EmptyTable.
                 t.First();
                 t.Delete();
             },
             [&] { t.EmptyTable(); }}) {
        tablo = t.ChangeStamp();
        degistir();
        EXPECT_NE(t.ChangeStamp(), tablo);
    }
    // With no row left at position 0, the stamp reads as 0.
    EXPECT_EQ(t.RowStampAt(0), 0u);
}

// Rows added at the end leave the rows before as they were; every other change
// (a row put in between, written, removed, sorted, filtered, put back) may not.
TEST(MemTable, OnlyRowsAddedAtTheEndKeepTheNonAppendStamp)
{
    struct Durum
    {
        const char *ad;
        std::function<void(MemTable &)> degistir;
        // True if NonAppendStamp must read the same after degistir has run on the two rows A and
        // B.
        bool kalir;
    };
    const std::vector<Durum> durumlar = {
        {"append at the end", [](MemTable &t) { AddLine(t, QStringLiteral("C"), 3); }, true},
        {"cancelled insert",
         [](MemTable &t) {
             t.First();
             t.Insert();
             t.Cancel();
         },
         true},
        {"insert before the last",
         [](MemTable &t) {
             // The new row goes before B and pushes it from position 1 to 2, so what a reader knew
             // by position no longer holds.
             t.Last();
             t.Insert();
             t.FieldByName(QStringLiteral("ITEMCODE")).SetValue(QStringLiteral("X"));
             ASSERT_TRUE(t.Post());
         },
         false},
        {"edit",
         [](MemTable &t) {
             t.First();
             t.Edit();
             t.FieldByName(QStringLiteral("AMOUNT")).SetValue(9.0);
             ASSERT_TRUE(t.Post());
         },
         false},
        {"delete",
         [](MemTable &t) {
             t.Last();
             t.Delete();
         },
         false},
        {"sort", [](MemTable &t) { t.SortBy({QStringLiteral("AMOUNT")}, {true}); }, false},
        {"append to a sorted table",
         [](MemTable &t) {
             t.SortBy({QStringLiteral("AMOUNT")}, {true});
             // The sort alone already moves the stamp, so the check at the end of the loop could
             // not see what the append does. It is measured here again: in descending order a 3
             // belongs before 2 and 1, not at the end.
             const quint64 sirali = t.NonAppendStamp();
             AddLine(t, QStringLiteral("C"), 3);
             EXPECT_NE(t.NonAppendStamp(), sirali);
         },
         false},
        {"snapshot put back",
         [](MemTable &t) {
             // The rows end up as they began, A and B, yet the stamp must move: a reader who had
             // already taken in C has to start over.
             const MemTable::Snapshot once = t.TakeSnapshot();
             AddLine(t, QStringLiteral("C"), 3);
             t.RestoreSnapshot(once);
         },
         false},
        {"emptied", [](MemTable &t) { t.EmptyTable(); }, false},
    };
    for (const Durum &d : durumlar) {
        SCOPED_TRACE(d.ad);
        // Each case gets a table of its own, so the stamp is compared with that of the same two
        // untouched rows.
        MemTable t;
        MakeLines(t);
        AddLine(t, QStringLiteral("A"), 1);
        AddLine(t, QStringLiteral("B"), 2);
        const quint64 once = t.NonAppendStamp();
        d.degistir(t);
        EXPECT_EQ(t.NonAppendStamp() == once, d.kalir);
        // An append moves ChangeStamp alone, so this stamp may lag behind the other but must not
        // run ahead of it.
        EXPECT_LE(t.NonAppendStamp(), t.ChangeStamp());
    }
}

// An edit tells the cells it left alone without reading them; a cell it wrote
// is never taken for the stored one unless it holds the same number or text.
TEST(MemTable, AnEditKnowsTheCellsItLeftAsStored)
{
    MemTable t;
    t.AddField(QStringLiteral("ITEMCODE"), FieldType::String, 10);
    t.AddField(QStringLiteral("AMOUNT"), FieldType::Float);
    t.AddField(QStringLiteral("LINETYPE"), FieldType::Small);
    t.AddField(QStringLiteral("NOTE"), FieldType::String);
    t.AddField(QStringLiteral("AT"), FieldType::DateTime);
    t.Open();
    // NOTE is left unset, so the stored row has a null for the cases that write null again.
    t.Append();
    t.FieldByName(QStringLiteral("ITEMCODE")).SetValue(QStringLiteral("A"));
    t.FieldByName(QStringLiteral("AMOUNT")).SetValue(2.5);
    t.FieldByName(QStringLiteral("LINETYPE")).SetValue(3);
    t.FieldByName(QStringLiteral("AT")).SetValue(QDateTime(QDate(2026, 1, 2), QTime(3, 4)));
    ASSERT_TRUE(t.Post());
    const int code = t.FieldIndex(QStringLiteral("ITEMCODE"));
    const int amount = t.FieldIndex(QStringLiteral("AMOUNT"));
    const int type = t.FieldIndex(QStringLiteral("LINETYPE"));
    const int note = t.FieldIndex(QStringLiteral("NOTE"));
    const int at = t.FieldIndex(QStringLiteral("AT"));

    // Browsing, nothing is pending.
    EXPECT_FALSE(t.StoredCellKept(amount));
    t.Edit();
    for (const int f : {code, amount, type, note, at})
        EXPECT_TRUE(t.StoredCellKept(f)) << f; // not a cell written yet

    struct Case
    {
        int field;
        QVariant value;
        bool kept;
    };
    // True is a firm answer and false is not: the same date written again gives false as well. A
    // caller may skip a cell on true, but on false still has to compare the values.
    const Case cases[] = {
        {amount, 2.5, true},   // the same number again
        {amount, 2.75, false}, // another
        {amount, std::nan(""), false},
        {type, 3, true},
        {type, 4, false},
        {note, QVariant(), true}, // null again
        {note, QStringLiteral("x"), false},
        {code, QString(QLatin1String("A")), false}, // an equal text elsewhere says nothing
        {at, QDateTime(QDate(2026, 1, 2), QTime(3, 4)), false},
    };
    for (const Case &c : cases) {
        // On the first pass the row is still in edit from the check above, so Edit must also
        // accept a row already being edited; later passes start after a Cancel.
        t.Edit();
        t.FieldByIndex(c.field).SetValue(c.value);
        EXPECT_EQ(t.StoredCellKept(c.field), c.kept)
            << c.field << " " << c.value.toString().toStdString();
        // The other numbers and nulls were copied as they were.
        for (const int f : {amount, type, note}) {
            if (f != c.field) {
                EXPECT_TRUE(t.StoredCellKept(f)) << c.field << " then " << f;
            }
        }
        t.Cancel();
    }
}

// The number paths read and write a Float field as the QVariant ones do.
TEST(MemTable, FloatFieldsReadAndWriteWithoutTheirVariant)
{
    MemTable t;
    MakeLines(t);
    const int amount = t.FieldIndex(QStringLiteral("AMOUNT"));
    const int type = t.FieldIndex(QStringLiteral("LINETYPE"));
    const int code = t.FieldIndex(QStringLiteral("ITEMCODE"));
    EXPECT_EQ(t.FloatValue(amount), 0.0); // no row

    // The list mixes null, a text with a decimal comma, a negative number and one far too large
    // for a Small field. No fixed result is asked for, only that FloatValue and AsFloat agree.
    for (const QVariant &v : {QVariant(), QVariant(1.25), QVariant(QStringLiteral("7,5")),
                              QVariant(-3), QVariant(1e300)}) {
        t.Append();
        t.FieldByIndex(amount).SetValue(v);
        t.FieldByIndex(type).SetValue(v);
        t.FieldByIndex(code).SetValue(QStringLiteral("12"));
        for (const int f : {amount, type, code}) // in the edit and after it
            EXPECT_EQ(t.FloatValue(f), t.FieldByIndex(f).AsFloat())
                << f << v.toString().toStdString();
        ASSERT_TRUE(t.Post());
        for (const int f : {amount, type, code})
            EXPECT_EQ(t.FloatValue(f), t.FieldByIndex(f).AsFloat())
                << f << v.toString().toStdString();
    }

    for (const double d : {0.0, -0.0, 2.5, 1.0 / 3, std::nan(""), 1e300}) {
        for (const int f : {amount, type}) {
            t.Edit();
            // The same number is written twice into one pending row, first directly and then as a
            // variant. The stored type, nullness and value must match, also for the Small field,
            // where 2.5 has to be fitted to a whole number the same way.
            t.SetFloat(f, d);
            const QVariant direct = t.FieldByIndex(f).Value();
            t.FieldByIndex(f).SetValue(d);
            const QVariant byVariant = t.FieldByIndex(f).Value();
            EXPECT_EQ(direct.typeId(), byVariant.typeId()) << f << " " << d;
            EXPECT_EQ(direct.isNull(), byVariant.isNull()) << f << " " << d;
            // A NaN is not equal to itself, so for it only the type and nullness are compared.
            if (!std::isnan(d)) {
                EXPECT_EQ(direct, byVariant) << f << " " << d;
            }
            t.Cancel();
        }
    }
    EXPECT_THROW(t.SetFloat(amount, 1.0), MemTableError); // not editing
}

// A field is found by its name in any case, as text or as a name written in
// the code; a buffer used again for another name, or a table given other
// fields, finds the field that name now means.
TEST(MemTable, FieldsAreFoundByTheirNamesHoweverWritten)
{
    MemTable t;
    t.AddField(QStringLiteral("ITEMCODE"), FieldType::String, 10);
    t.AddField(QStringLiteral("iKonsinye"), FieldType::Small);
    for (const char *name : {"ITEMCODE", "itemcode", "iKonsinye", "IKONSINYE", "ikonsinye"}) {
        SCOPED_TRACE(name);
        const int expected = QByteArray(name).toUpper() == "ITEMCODE" ? 0 : 1;
        EXPECT_EQ(t.FieldIndex(QString::fromLatin1(name)), expected);
        EXPECT_EQ(t.FieldIndex(QLatin1String(name)), expected);
        EXPECT_EQ(t.FieldIndex(QLatin1String(name)), expected); // found again
    }
    EXPECT_EQ(t.FieldIndex(QLatin1String("NOTE")), -1);
    EXPECT_THROW(t.FieldByName(QLatin1String("NOTE")), MemTableError);

    // A QLatin1String holds a pointer and a length, not a copy. The three names below share one
    // address, so a lookup remembered by address must still check the text.
    char buffer[16] = "ITEMCODE";
    EXPECT_EQ(t.FieldIndex(QLatin1String(buffer)), 0);
    qstrcpy(buffer, "IKONSINYE");
    EXPECT_EQ(t.FieldIndex(QLatin1String(buffer)), 1);
    // ITEM is only the start of ITEMCODE and must not match it.
    qstrcpy(buffer, "ITEM");
    EXPECT_EQ(t.FieldIndex(QLatin1String(buffer)), -1);

    const char *const name = "AMOUNT";
    // A miss may not be remembered past a change of fields: the same pointer gives -1 here and 0
    // after SetFields.
    EXPECT_EQ(t.FieldIndex(QLatin1String(name)), -1);
    // SetFields replaces the whole list: ITEMCODE moves from 0 to 1 and iKonsinye is gone.
    t.SetFields({FieldDef{QStringLiteral("AMOUNT"), FieldType::Float, 0, QString()},
                 FieldDef{QStringLiteral("ITEMCODE"), FieldType::String, 10, QString()}});
    EXPECT_EQ(t.FieldIndex(QLatin1String(name)), 0);
    EXPECT_EQ(t.FieldIndex(QLatin1String("ITEMCODE")), 1);
    EXPECT_EQ(t.FieldIndex(QLatin1String("iKonsinye")), -1);
}

// Tables given the same list again (a kept statement's columns) share its
// index; what one of them changes stays its own.
TEST(MemTable, TablesOfTheSameFieldListKeepTheirOwnChanges)
{
    const QList<FieldDef> columns{FieldDef{QStringLiteral("ITEMREF"), FieldType::Integer, 0, {}},
                                  FieldDef{QStringLiteral("iKonsinye"), FieldType::Small, 0, {}},
                                  FieldDef{QStringLiteral("PRICE"), FieldType::Float, 0, {}}};
    QList<FieldDef> otherKinds = columns;
    // Writing to the copied list leaves columns as it was, so c gets PRICE as text while a and b
    // have it as Float. Equal names alone must not make the tables share field types.
    otherKinds[2].type = FieldType::String; // the same names, read with other kinds
    MemTable a, b, c;
    a.SetFields(columns);
    EXPECT_EQ(a.FieldIndex(QLatin1String("PRICE")), 2);
    b.SetFields(columns);
    c.SetFields(otherKinds);
    for (MemTable *t : {&a, &b, &c}) {
        EXPECT_EQ(t->FieldIndex(QLatin1String("PRICE")), 2);
        EXPECT_EQ(t->FieldIndex(QLatin1String("iKonsinye")), 1);
        EXPECT_EQ(t->FieldIndex(QStringLiteral("IKONSINYE")), 1);
        EXPECT_EQ(t->FieldIndex(QLatin1String("NOTE")), -1);
    }
    EXPECT_EQ(c.Fields().at(2).type, FieldType::String);
    EXPECT_EQ(b.Fields().at(2).type, FieldType::Float);

    // What one learnt by a buffer's place holds for the others only while the
    // buffer says the same; on another thread each looks for itself.
    char buffer[16] = "PRICE";
    EXPECT_EQ(a.FieldIndex(QLatin1String(buffer)), 2);
    qstrcpy(buffer, "ITEMREF");
    EXPECT_EQ(b.FieldIndex(QLatin1String(buffer)), 0);
    qstrcpy(buffer, "iKonsinye");
    // It starts at -2, which is neither a field's index nor the -1 of a miss, so a value never
    // written would show. join() ends the thread before the result is read.
    int elsewhere = -2;
    std::thread([&] { elsewhere = c.FieldIndex(QLatin1String(buffer)); }).join();
    EXPECT_EQ(elsewhere, 1);
    EXPECT_EQ(a.FieldIndex(QLatin1String(buffer)), 1);

    // The added field and the format belong to a alone: b still has three fields, misses NOTE and
    // has no format on PRICE.
    a.AddField(QStringLiteral("NOTE"), FieldType::String, 20);
    a.SetDisplayFormat(QStringLiteral("PRICE"), QStringLiteral("0.00"));
    EXPECT_EQ(a.FieldIndex(QLatin1String("NOTE")), 3);
    EXPECT_EQ(b.FieldIndex(QLatin1String("NOTE")), -1);
    EXPECT_EQ(b.FieldCount(), 3);
    EXPECT_TRUE(b.Fields().at(2).displayFormat.isEmpty());

    b.Open();
    b.Append();
    b.FieldByName(QLatin1String("PRICE")).SetValue(2.5);
    b.Post();
    // Made from the same list after b has stored a row, this table must open empty: what is shared
    // is the field index, never the rows.
    MemTable d;
    d.SetFields(columns);
    d.Open();
    EXPECT_TRUE(d.IsEmpty());
    EXPECT_EQ(d.FieldIndex(QLatin1String("PRICE")), 2);
    EXPECT_DOUBLE_EQ(b.FieldByName(QLatin1String("PRICE")).AsFloat(), 2.5);
}
