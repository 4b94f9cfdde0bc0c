/*
 * Pins down what callers of TJsonDyn can rely on: how text becomes a JsonValue tree, how dotted
 * and slash-separated paths walk it, how typed readers accept or refuse a value, and how an array
 * of objects fills a MemTable. Doc parses a literal and Str reads one dotted path as text, so most
 * path checks are tables of plain strings. The root owns the tree that the resolved pointers lead
 * into, so each test holds it to its end. The last four tests follow a parsed array through
 * ArrayToDataSet to the columns, rows and error texts it leaves.
 */
#include <gtest/gtest.h>

#include "QtPrinters.h"

#include "JsonDyn.h"
#include "memdata/MemTable.h"

namespace {

// Returns a value, so it cannot use ASSERT, which needs a void function. A failed parse is
// recorded with its text and reason, and the null root goes back to the test.
std::unique_ptr<JsonValue> Doc(const char *json)
{
    QString error;
    auto root = TJsonDyn::Parse(QString::fromUtf8(json), &error);
    EXPECT_TRUE(root) << json << ": " << error.toStdString();
    return root;
}

// Folds the success flag into the text. A refused read gives "<false>", and a read that reports
// success without writing gives "unset", so either one shows up in a plain comparison.
QString Str(const JsonValue *root, const char *path)
{
    QString v = QStringLiteral("unset");
    return TJsonDyn::TryGetStr(root, QString::fromUtf8(path), v) ? v : QStringLiteral("<false>");
}

} // namespace

TEST(JsonDyn, ParseWantsAnObject)
{
    QString error;
    EXPECT_EQ(TJsonDyn::Parse(QStringLiteral("{\"a\":"), &error), nullptr);
    // Broken JSON returns null with an empty error, unlike a well-formed value of the wrong kind.
    // Success must therefore be judged by the returned pointer, not by the error text.
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(TJsonDyn::Parse(QStringLiteral("[1, 2]"), &error), nullptr);
    EXPECT_EQ(error, QStringLiteral("JSON value is not an object"));
    EXPECT_EQ(TJsonDyn::Parse(QStringLiteral("\"text\""), &error), nullptr);
    EXPECT_FALSE(error.isEmpty());
    // Line ends go before parsing, wherever they stand.
    auto root = TJsonDyn::Parse(QStringLiteral("{\"a\":\r\n\"x\ry\nz\"}"), &error);
    ASSERT_TRUE(root);
    // The error still held the text of the refusal before, so this shows that a successful parse
    // empties it.
    EXPECT_TRUE(error.isEmpty());
    // The raw \r and \n stand inside the string value, where strict JSON forbids them. Taking them
    // out first both makes the text parse and joins x, y and z.
    EXPECT_EQ(Str(root.get(), "a"), QStringLiteral("xyz"));
}

TEST(JsonDyn, DottedPaths)
{
    // The name "a" exists at the root and under Data, and the root one has a member "0" beside the
    // array c. A lookup that starts at the wrong level or mixes up names and indexes gives a
    // visibly different value.
    const auto root = Doc(R"({"Data": {"AddedPayments": [], "Items": [{"OnlinePayment": null},
        {"Id": 7, "OnlinePayment": {"AcquirerId": "A1"}}], "a": {"b": 2}},
        "a": {"b": "ab", "0": "zero", "c": [[1, 2], [3]]}, "arr": [10, 20, 30], "a/b": 5})");
    const JsonValue *r = root.get();
    struct Case
    {
        const char *path, *value;
    };
    for (const Case &c : {
             // Index 0 of an empty array is a miss, and the segments after it cannot bring the
             // path back.
             Case{"Data.AddedPayments[0].OnlinePayment.AcquirerId", "<false>"},
             Case{"Data.Items[0].OnlinePayment.AcquirerId", "<false>"},
             Case{"Data.Items[1].OnlinePayment.AcquirerId", "A1"},
             Case{"Data.Items[2]", "<false>"},
             Case{"arr.[1]", "20"},
             Case{"a..b", "ab"},
             Case{".a.b.", "ab"},
             Case{"a[x]", R"({"b":"ab","0":"zero","c":[[1,2],[3]]})"},
             Case{"a[-1].b", "ab"},
             Case{"a[].b", "ab"},
             Case{"a.c[1][0]", "[3]"}, // only the first bracket pair counts
             Case{"a.c[0].[1]", "2"},
             Case{"a.0", "zero"},
             Case{"a.b[0]", "<false>"},
             Case{"arr[3]", "<false>"},
             Case{"arr.x", "<false>"},
             Case{"A.b", "<false>"},
             Case{"a[1", "<false>"}, // no closing bracket: the whole segment is the name
             Case{"a]1[", "<false>"},
             Case{"a/b", "5"},
         }) {
        EXPECT_EQ(Str(r, c.path), QString::fromUtf8(c.value)) << c.path;
    }
    EXPECT_EQ(TJsonDyn::ResolvePath(r, QString()), r);
    EXPECT_EQ(TJsonDyn::ResolvePath(nullptr, QStringLiteral("a")), nullptr);

    // Parse refuses an array at the root, so this one is built by hand to show that a path may
    // begin with an index.
    const auto array = std::make_unique<JsonValue>(JsonValue::Array());
    array->Append(JsonValue::Integer(1));
    array->Append(JsonValue::Integer(2));
    EXPECT_EQ(Str(array.get(), "[1]"), QStringLiteral("2"));
}

TEST(JsonDyn, PointerPaths)
{
    const auto root = Doc(
        R"({"items": [5, {"x": true}], "0": "named zero", "a/b": 1, "a~1": 2, "a~b": 3, "": 4})");
    const JsonValue *r = root.get();
    struct Case
    {
        const char *pointer, *json; // nullptr: none
    };
    for (const Case &c : {
             Case{"/items/0", "5"},
             Case{"items/1/x", "true"},
             Case{"//items//1/x/", "true"},
             Case{"/0", nullptr}, // an integer token never names a member
             Case{"/items/-1", nullptr},
             Case{"/items/2", nullptr},
             Case{"/items/+1", R"({"x":true})"},
             Case{"/a~1b", "1"},
             Case{"/a~01", "2"},
             Case{"/a~0b", "3"},
             Case{"/missing", nullptr},
             Case{"/items/0/x", nullptr},
         }) {
        const JsonValue *v = TJsonDyn::ResolvePtr(r, QString::fromUtf8(c.pointer));
        if (!c.json) {
            EXPECT_EQ(v, nullptr) << c.pointer;
            continue;
        }
        EXPECT_NE(v, nullptr) << c.pointer;
        // EXPECT_NE lets the test go on after a failure, so ToJson must not be reached with a null
        // pointer.
        if (v) {
            EXPECT_EQ(v->ToJson(), QString::fromUtf8(c.json)) << c.pointer;
        }
    }
    EXPECT_EQ(TJsonDyn::ResolvePtr(r, QString()), r);
    // Standard JSON Pointer would read "/" as the member with the empty name, which is 4 here.
    // This resolver drops the empty token and stays at the root.
    EXPECT_EQ(TJsonDyn::ResolvePtr(r, QStringLiteral("/")), r);
    EXPECT_EQ(TJsonDyn::ResolvePtr(nullptr, QStringLiteral("/")), nullptr);
}

TEST(JsonDyn, TypedReaders)
{
    const auto root = Doc(R"({"num": 12.50, "int": 42, "intText": "42", "real": 42.0,
        "neg": "-9223372036854775808", "over": "9223372036854775808", "t": true, "f": false,
        "TRUE": "TRUE", "one": "1", "zero": 0, "yes": "yes", "obj": {"k": [1, "two"]},
        "nul": null, "comma": "1,5", "dot": "1.5", "exp": 1e3, "when": "2024-03-05T14:07:09Z",
        "local": "2024-03-05T14:07:09", "bad": "05.03.2024", "nan": "nan", "spaced": " 42"})");
    const JsonValue *r = root.get();

    // A number read as text keeps the spelling of the source, 12.50 and not 12.5.
    EXPECT_EQ(Str(r, "num"), QStringLiteral("12.50"));
    EXPECT_EQ(Str(r, "t"), QStringLiteral("true"));
    EXPECT_EQ(Str(r, "obj"), QStringLiteral(R"({"k":[1,"two"]})"));
    // A JSON null is a successful read of the text "null"; only a path that leads nowhere fails.
    EXPECT_EQ(Str(r, "nul"), QStringLiteral("null"));
    QString s = QStringLiteral("old");
    EXPECT_FALSE(TJsonDyn::TryGetStr(r, QStringLiteral("missing"), s));
    EXPECT_TRUE(s.isEmpty()); // emptied before it starts

    struct IntCase
    {
        const char *path;
        bool ok;
        qint64 value;
    };
    // An integer, or a text that is an integer from end to end, is accepted: 42 and "42" pass,
    // while 42.0, true and " 42" do not. The text in "neg" is the lowest qint64 and still fits;
    // the one in "over" is one above the highest and is refused instead of wrapping round.
    for (const IntCase &c :
         {IntCase{"int", true, 42}, IntCase{"intText", true, 42}, IntCase{"real", false, 0},
          IntCase{"num", false, 0}, IntCase{"neg", true, std::numeric_limits<qint64>::min()},
          IntCase{"over", false, 0}, IntCase{"t", false, 0}, IntCase{"obj", false, 0},
          IntCase{"spaced", false, 0}, IntCase{"missing", false, 0}}) {
        qint64 v = -1;
        EXPECT_EQ(TJsonDyn::TryGetInt64(r, QString::fromUtf8(c.path), v), c.ok) << c.path;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.path;
        }
    }

    struct FloatCase
    {
        const char *path;
        bool ok;
        double value;
    };
    for (const FloatCase &c :
         {FloatCase{"num", true, 12.5}, FloatCase{"dot", true, 1.5}, FloatCase{"exp", true, 1000},
          FloatCase{"intText", true, 42}, FloatCase{"comma", false, 0}, FloatCase{"nan", false, 0},
          FloatCase{"f", false, 0}, FloatCase{"nul", false, 0}}) {
        double v = -1;
        EXPECT_EQ(TJsonDyn::TryGetFloat(r, QString::fromUtf8(c.path), v), c.ok) << c.path;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.path;
        }
    }

    struct BoolCase
    {
        const char *path;
        bool ok, value;
    };
    // The numbers 1 and 0 stand for true and false, but 42 does not count as true. A null is a
    // failed read, not false.
    for (const BoolCase &c :
         {BoolCase{"t", true, true}, BoolCase{"f", true, false}, BoolCase{"TRUE", true, true},
          BoolCase{"one", true, true}, BoolCase{"zero", true, false}, BoolCase{"int", false, false},
          BoolCase{"yes", false, false}, BoolCase{"obj", false, false},
          BoolCase{"nul", false, false}}) {
        // Starting from the opposite of the expected value exposes a reader that reports success
        // without writing.
        bool v = !c.value;
        EXPECT_EQ(TJsonDyn::TryGetBool(r, QString::fromUtf8(c.path), v), c.ok) << c.path;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.path;
        }
    }

    QDateTime when;
    EXPECT_TRUE(TJsonDyn::TryGetISO8601(r, QStringLiteral("when"), when));
    EXPECT_EQ(when, QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9), Qt::UTC));
    // QDateTime compares instants, so the check above holds in any time zone. This one shows that
    // the result has also been converted to local time.
    EXPECT_EQ(when.timeSpec(), Qt::LocalTime);
    EXPECT_TRUE(TJsonDyn::TryGetISO8601(r, QStringLiteral("local"), when));
    // A text without a zone is taken as local time.
    EXPECT_EQ(when, QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    EXPECT_FALSE(TJsonDyn::TryGetISO8601(r, QStringLiteral("bad"), when));
    EXPECT_FALSE(TJsonDyn::TryGetISO8601(r, QStringLiteral("t"), when));
}

TEST(JsonDyn, ArraysAndObjects)
{
    const auto root = Doc(R"({"list": [1, 2, 3], "empty": [], "obj": {"a": 1}, "n": 5})");
    const JsonValue *r = root.get();
    // Starts as the non-null root, so the null after the refused lookup proves that the out
    // parameter is reset.
    const JsonValue *arr = r;
    EXPECT_TRUE(TJsonDyn::TryGetArray(r, QStringLiteral("list"), arr));
    EXPECT_EQ(arr->Count(), 3);
    EXPECT_FALSE(TJsonDyn::TryGetArray(r, QStringLiteral("obj"), arr));
    EXPECT_EQ(arr, nullptr);
    EXPECT_EQ(TJsonDyn::GetArray(r, QStringLiteral("empty"))->Count(), 0);
    EXPECT_EQ(TJsonDyn::GetArray(r, QStringLiteral("n")), nullptr);

    const JsonValue *obj = r;
    EXPECT_TRUE(TJsonDyn::TryGetObject(r, QStringLiteral("obj"), obj));
    EXPECT_EQ(obj->ToJson(), QStringLiteral(R"({"a":1})"));
    EXPECT_FALSE(TJsonDyn::TryGetObject(r, QStringLiteral("list"), obj));
    EXPECT_EQ(obj, nullptr);

    int count = -1;
    EXPECT_TRUE(TJsonDyn::TryGetArrayCount(r, QStringLiteral("list"), count));
    EXPECT_EQ(count, 3);
    EXPECT_FALSE(TJsonDyn::TryGetArrayCount(r, QStringLiteral("obj"), count));
    // Reset from the 3 of the call before, so a failed call leaves no stale count.
    EXPECT_EQ(count, 0);
    EXPECT_EQ(TJsonDyn::GetArrayCount(r, QStringLiteral("list")), 3);
    // The short form gives 0 for a missing path; whoever must tell that from an empty array needs
    // TryGetArrayCount.
    EXPECT_EQ(TJsonDyn::GetArrayCount(r, QStringLiteral("missing")), 0);
}

TEST(JsonDyn, ArrayToDataSetInfersTheColumns)
{
    // Column types come from all rows together: n holds 1, 1.5 and "2.25" and ends as Float, while
    // Id holds 1, 7 and "12" and stays LargeInt.
    const auto root = Doc(R"({"rows": [
        {"Id": 1, "n": 1, "name": "ab", "flag": true, "when": "2024-03-05T10:00:00Z",
         "obj": {"k": "v"}, "none": null, "quote": "say \"hi\"", "text": "x"},
        42,
        {"id": 7, "n": 1.5, "name": "abcdef", "flag": "0", "when": "not a date",
         "big": 9007199254740993, "text": "y", "text": "second"},
        {"Id": "12", "n": "2.25", "flag": 1, "memo": "MEMO"}
    ]})");
    // The table begins with another column and a row, so the checks below also show that the old
    // structure is replaced.
    MemTable table;
    table.AddField(QStringLiteral("OLD"), FieldType::Integer);
    table.Open();
    table.AppendRows({{1}});
    QString error;
    ASSERT_TRUE(TJsonDyn::ArrayToDataSet(root.get(), QStringLiteral("rows"), table, 4, &error))
        << error.toStdString();

    struct Column
    {
        const char *name;
        FieldType type;
        int size;
    };
    // Columns stand in the order in which their names first appear: those of the first object,
    // then big, then memo. The bad date in a later row does not take DateTime away from "when",
    // and the limit of 4 passed above holds the text columns to that width.
    const Column expected[] = {
        {"Id", FieldType::LargeInt, 0},   {"n", FieldType::Float, 0},
        {"name", FieldType::String, 4},   {"flag", FieldType::Boolean, 0},
        {"when", FieldType::DateTime, 0}, {"obj", FieldType::String, 4},
        {"none", FieldType::String, 4},   {"quote", FieldType::String, 4},
        {"text", FieldType::String, 4},   {"big", FieldType::LargeInt, 0},
        {"memo", FieldType::String, 4},
    };
    // The loop uses the field index on expected, so a wrong count has to stop the test here.
    ASSERT_EQ(table.FieldCount(), int(std::size(expected)));
    for (int i = 0; i < table.FieldCount(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(table.Fields()[i].name, QString::fromUtf8(expected[i].name));
        EXPECT_EQ(table.Fields()[i].type, expected[i].type);
        EXPECT_EQ(table.Fields()[i].size, expected[i].size);
    }

    ASSERT_EQ(table.RecordCount(), 3); // the number element adds no row
    table.First();
    EXPECT_EQ(table.FieldByName(QStringLiteral("Id")).AsLargeInt(), 1);
    EXPECT_DOUBLE_EQ(table.FieldByName(QStringLiteral("n")).AsFloat(), 1.0);
    EXPECT_EQ(table.FieldByName(QStringLiteral("name")).AsString(), QStringLiteral("ab"));
    EXPECT_TRUE(table.FieldByName(QStringLiteral("flag")).AsBoolean());
    EXPECT_EQ(table.FieldByName(QStringLiteral("when")).AsDateTime(),
              QDateTime(QDate(2024, 3, 5), QTime(10, 0), Qt::UTC));
    // The JSON text {"k":"v"} loses its quotes and is cut to four characters.
    EXPECT_EQ(table.FieldByName(QStringLiteral("obj")).AsString(), QStringLiteral("{k:v"));
    // A null member is stored as the text "null"; a member that is absent leaves the field null,
    // as big does below.
    EXPECT_EQ(table.FieldByName(QStringLiteral("none")).AsString(), QStringLiteral("null"));
    EXPECT_EQ(table.FieldByName(QStringLiteral("quote")).AsString(), QStringLiteral("say "));
    EXPECT_TRUE(table.FieldByName(QStringLiteral("big")).IsNull());

    table.Next(); // "id" of the second element goes into the "Id" column
    EXPECT_EQ(table.FieldByName(QStringLiteral("Id")).AsLargeInt(), 7);
    EXPECT_DOUBLE_EQ(table.FieldByName(QStringLiteral("n")).AsFloat(), 1.5);
    EXPECT_EQ(table.FieldByName(QStringLiteral("name")).AsString(), QStringLiteral("abcd"));
    EXPECT_FALSE(table.FieldByName(QStringLiteral("flag")).AsBoolean());
    // Tells a stored false, read from the text "0", from a field that was never filled.
    EXPECT_FALSE(table.FieldByName(QStringLiteral("flag")).IsNull());
    // A text that is no date leaves this field empty and does not stop the load.
    EXPECT_TRUE(table.FieldByName(QStringLiteral("when")).IsNull());
    // This is 2^53 + 1, which a double cannot hold, so the value must never pass through one.
    EXPECT_EQ(table.FieldByName(QStringLiteral("big")).AsLargeInt(), 9007199254740993LL);
    // The member occurs twice in this object; the later value "second" wins and is then cut to
    // four.
    EXPECT_EQ(table.FieldByName(QStringLiteral("text")).AsString(), QStringLiteral("seco"));

    table.Next();
    EXPECT_EQ(table.FieldByName(QStringLiteral("Id")).AsLargeInt(), 12);
    EXPECT_DOUBLE_EQ(table.FieldByName(QStringLiteral("n")).AsFloat(), 2.25);
    EXPECT_TRUE(table.FieldByName(QStringLiteral("flag")).AsBoolean());
    EXPECT_TRUE(table.FieldByName(QStringLiteral("name")).IsNull());
    EXPECT_EQ(table.FieldByName(QStringLiteral("memo")).AsString(), QStringLiteral("MEMO"));
    EXPECT_FALSE(table.ControlsDisabled());
}

TEST(JsonDyn, ArrayToDataSetMemosAndWidths)
{
    const QString long600(600, QLatin1Char('m'));
    const QString json = QStringLiteral(R"({"a": [{"s": "%1", "t": "ab"}, {"t": "abcdef", "u": [1]},
        {"u": "%2"}]})")
                             .arg(long600, QString(501, QLatin1Char('x')));
    auto root = TJsonDyn::Parse(json);
    ASSERT_TRUE(root);
    MemTable table;
    ASSERT_TRUE(TJsonDyn::ArrayToDataSet(root.get(), QStringLiteral("a"), table));
    ASSERT_EQ(table.FieldCount(), 3);
    EXPECT_EQ(table.Fields()[0].type, FieldType::Memo);
    EXPECT_EQ(table.Fields()[1].type, FieldType::String);
    EXPECT_EQ(table.Fields()[1].size, 6);
    EXPECT_EQ(table.Fields()[2].type, FieldType::Memo); // a later memo value makes it a memo
    table.First();
    // A memo keeps the quotes round the JSON text, which a String column loses.
    EXPECT_EQ(table.FieldByName(QStringLiteral("s")).AsString(),
              QLatin1Char('"') + long600 + QLatin1Char('"'));
    table.Next();
    // The column is a memo only because of the third element, yet the short value of this row is
    // stored in it too.
    EXPECT_EQ(table.FieldByName(QStringLiteral("u")).AsString(), QStringLiteral("[1]"));

    ASSERT_TRUE(TJsonDyn::ArrayToDataSet(root.get(), QStringLiteral("a"), table, 4));
    // A lower limit narrows the column from 6 to 4 and does not turn it into a memo.
    EXPECT_EQ(table.Fields()[1].size, 4);
}

TEST(JsonDyn, ArrayToDataSetRefusesBeforeTouchingTheTable)
{
    const auto root = Doc(R"({"obj": {"a": 1}, "list": []})");
    MemTable table;
    table.AddField(QStringLiteral("KEEP"), FieldType::Integer);
    table.Open();
    table.AppendRows({{5}});
    QString error;
    EXPECT_FALSE(TJsonDyn::ArrayToDataSet(root.get(), QStringLiteral("Data.Rows"), table,
                                          TJsonDyn::kDefaultMaxVarchar, &error));
    EXPECT_EQ(error, QStringLiteral("Path not found: Data.Rows"));
    EXPECT_FALSE(TJsonDyn::ArrayToDataSet(root.get(), QStringLiteral("obj"), table,
                                          TJsonDyn::kDefaultMaxVarchar, &error));
    EXPECT_EQ(error, QStringLiteral("Target is not a JSON array"));
    EXPECT_FALSE(TJsonDyn::ArrayToDataSet(nullptr, QStringLiteral("x"), table,
                                          TJsonDyn::kDefaultMaxVarchar, &error));
    // A null root is reported like a path that leads nowhere.
    EXPECT_EQ(error, QStringLiteral("Path not found: x"));
    // The KEEP column and its row have outlived all three refusals.
    ASSERT_EQ(table.FieldCount(), 1);
    EXPECT_EQ(table.RecordCount(), 1);

    // An empty array gives an open table without fields or rows.
    ASSERT_TRUE(TJsonDyn::ArrayToDataSet(root.get(), QStringLiteral("list"), table));
    EXPECT_TRUE(table.Active());
    EXPECT_EQ(table.FieldCount(), 0);
    EXPECT_EQ(table.RecordCount(), 0);
}

TEST(JsonDyn, ArrayToDataSetTextsKeepTheirEscapes)
{
    const auto root = Doc(R"({"a": [{"s": "say \"hi\"\n", "Id": 1, "id": 2},
                                    {"s": "a much longer text"}]})");
    MemTable table;
    ASSERT_TRUE(TJsonDyn::ArrayToDataSet(root.get(), QStringLiteral("a"), table));
    ASSERT_EQ(table.FieldCount(), 2);
    table.First();
    // The field holds the JSON spelling with its quote characters taken out, not the decoded text.
    // The backslashes stay, so \"hi\"\n ends as \hi\\n. The longer text of the second row makes
    // the column wide enough for it.
    EXPECT_EQ(table.FieldByName(QStringLiteral("s")).AsString(), QStringLiteral(R"(say \hi\\n)"));
    // Both members fill the one field; the later one stays.
    EXPECT_EQ(table.FieldByName(QStringLiteral("Id")).AsLargeInt(), 2);
}
