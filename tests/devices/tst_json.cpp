/*
 * Checks JSON reading and writing as text in, text out. Reader tests parse a string and look at
 * the resulting JsonValue, often writing it back with ToJson to show what survives; writer tests
 * build values through the factory functions and compare the exact output. The two meet in the
 * last test, where written text is parsed and must come out identical. Numbers are compared as
 * text throughout, since their spelling matters and not just their value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "QtPrinters.h"

#include "JsonReader.h"
#include "JsonValue.h"

namespace {

// EXPECT is used because gtest's ASSERT macros cannot return from a function with a result. After
// a failed parse the caller still gets a value, and the failure shows the text and the parser's
// message.
JsonValue Read(const QString &text)
{
    JsonValue v;
    QString error;
    EXPECT_TRUE(JsonReader::Parse(text, v, &error))
        << text.toStdString() << ": " << error.toStdString();
    return v;
}

} // namespace

TEST(JsonReader, KeepsNumberLiteralsOrderAndTheFirstOfTwoNames)
{
    const JsonValue v = Read(QStringLiteral(
        R"( { "z": 12.50, "a": -0.0, "PriceEffect": {"Rate": 1}, "m": 1E+3,
              "PriceEffect": {"Rate": 2}, "big": 123456789012345678901234567890 } )"));
    ASSERT_TRUE(v.IsObject());
    // Both PriceEffect members count, which makes six.
    ASSERT_EQ(v.Count(), 6);
    EXPECT_EQ(v.NameAt(0), QStringLiteral("z"));
    EXPECT_EQ(v.NameAt(5), QStringLiteral("big"));
    EXPECT_EQ(v.Find(QStringLiteral("z"))->Text(), QStringLiteral("12.50"));
    EXPECT_EQ(v.Find(QStringLiteral("a"))->Text(), QStringLiteral("-0.0"));
    EXPECT_EQ(v.Find(QStringLiteral("m"))->Text(), QStringLiteral("1E+3"));
    // Thirty digits fit neither a 64-bit integer nor a double exactly, so this holds only if the
    // literal is kept as text.
    EXPECT_EQ(v.Find(QStringLiteral("big"))->Text(),
              QStringLiteral("123456789012345678901234567890"));
    EXPECT_EQ(v.Find(QStringLiteral("PriceEffect"))->Find(QStringLiteral("Rate"))->Text(),
              QStringLiteral("1"));
    EXPECT_EQ(v.Find(QStringLiteral("pricEeffect")), nullptr); // names are case-sensitive
    // Written back as read, both members of the same name included.
    EXPECT_EQ(v.ToJson(),
              QStringLiteral(R"({"z":12.50,"a":-0.0,"PriceEffect":{"Rate":1},"m":1E+3,)"
                             R"("PriceEffect":{"Rate":2},"big":123456789012345678901234567890})"));
}

TEST(JsonReader, StringsAndTheirEscapes)
{
    // In a raw string the compiler leaves the backslashes alone, so the parser itself has to
    // resolve the escapes.
    const JsonValue v = Read(QStringLiteral(
        R"(["a\"b\\c\/d", "\b\f\n\r\t", "\u00e7\u011F", "\ud83d\ude00", "ş ü", "", "a	b"])"));
    ASSERT_EQ(v.Count(), 7);
    EXPECT_EQ(v.At(0).Text(), QStringLiteral("a\"b\\c/d"));
    EXPECT_EQ(v.At(1).Text(), QStringLiteral("\b\f\n\r\t"));
    EXPECT_EQ(v.At(2).Text(), QStringLiteral("çğ"));
    // The surrogate pair joins into one character: 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600, which
    // is F0 9F 98 80 in UTF-8.
    EXPECT_EQ(v.At(3).Text(), QString::fromUtf8("\xF0\x9F\x98\x80"));
    EXPECT_EQ(v.At(4).Text(), QStringLiteral("ş ü"));
    EXPECT_EQ(v.At(5).Text(), QString());
    EXPECT_EQ(v.At(6).Text(), QStringLiteral("a\tb")); // a raw tab is taken as it is
    EXPECT_EQ(v.ToJson(), QStringLiteral(R"(["a\"b\\c/d","\b\f\n\r\t","çğ",)") +
                              QString::fromUtf8("\"\xF0\x9F\x98\x80\"") +
                              QStringLiteral(R"(,"ş ü","","a\tb"])"));
}

TEST(JsonReader, RefusesWhatIsNotJson)
{
    const char *bad[] = {
        "",
        " ",
        "{",
        "{\"a\":1,}",
        "[1,]",
        "[01]",
        "[1.]",
        "[.5]",
        "[+1]",
        "[1e]",
        "[-]",
        "{'a':1}",
        "{a:1}",
        "[\"a\\x\"]",
        "[\"\\u12G4\"]",
        "[\"abc",
        "[true false]",
        "nul",
        "{\"a\" 1}",
        "[1] [2]",
        "{}x",
        "[NaN]",
        "[Infinity]",
        "\"\\",
    };
    // The value is filled beforehand to prove that a failed parse leaves the caller's variable
    // alone.
    for (const char *text : bad) {
        JsonValue v = JsonValue::String(QStringLiteral("untouched"));
        QString error;
        EXPECT_FALSE(JsonReader::Parse(QString::fromUtf8(text), v, &error)) << text;
        EXPECT_TRUE(error.startsWith(QStringLiteral("Invalid JSON at "))) << text;
        EXPECT_EQ(v.Text(), QStringLiteral("untouched")) << text;
    }
    // Deep nesting is refused rather than followed down the stack.
    JsonValue deep;
    // This text is invalid anyway, being unclosed; the point is that the call returns instead of
    // exhausting the stack. The balanced 500 levels below must still be accepted, so a depth limit
    // may not go under that.
    EXPECT_FALSE(JsonReader::Parse(QString(100000, QLatin1Char('[')), deep));
    EXPECT_TRUE(
        JsonReader::Parse(QString(500, QLatin1Char('[')) + QString(500, QLatin1Char(']')), deep));
}

TEST(JsonReader, AnyValueAtTheTop)
{
    EXPECT_TRUE(Read(QStringLiteral(" null ")).IsNull());
    EXPECT_TRUE(Read(QStringLiteral("true")).BoolValue());
    EXPECT_FALSE(Read(QStringLiteral("false")).BoolValue());
    // Whitespace around the value is dropped, while the exponent form is kept and not worked out
    // to -0.0125.
    EXPECT_EQ(Read(QStringLiteral("\r\n-12.5e-3\t")).Text(), QStringLiteral("-12.5e-3"));
    EXPECT_EQ(Read(QStringLiteral("\"x\"")).Text(), QStringLiteral("x"));
    EXPECT_EQ(Read(QStringLiteral("[]")).Count(), 0);
    EXPECT_EQ(Read(QStringLiteral("{ }")).ToJson(), QStringLiteral("{}"));
}

TEST(JsonWriter, NumbersInThePeersForms)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        JsonValue value;
        const char *json;
    };
    // Decimal writes a fixed number of places and rounds halves away from zero: 2.5 gives 3, where
    // half-to-even would give 2. The double nearest 1.005 lies just below it, so rounding the
    // exact binary value would give 1.00; 1.01 requires rounding the short decimal form. General
    // drops binary noise, so 0.30000000000000004 becomes 0.3. Neither writes a negative zero, and
    // NaN and infinity become null because JSON has no number for them. Literal lets through only
    // text that is a JSON number; otherwise the quoted case would add a member of its own.
    const Case cases[] = {
        {JsonValue::Decimal(12.5, 2), "12.50"},
        {JsonValue::Decimal(0.375, 2), "0.38"},
        {JsonValue::Decimal(1.005, 2), "1.01"},
        {JsonValue::Decimal(-1.005, 2), "-1.01"},
        {JsonValue::Decimal(-0.001, 2), "0.00"},
        {JsonValue::Decimal(3, 0), "3"},
        {JsonValue::Decimal(2.5, 0), "3"},
        {JsonValue::Decimal(1234567.891, 3), "1234567.891"},
        {JsonValue::Decimal(nan, 2), "null"},
        {JsonValue::General(12.5), "12.5"},
        {JsonValue::General(0.1 + 0.2), "0.3"},
        {JsonValue::General(28.999999999999996), "29"},
        {JsonValue::General(-7), "-7"},
        {JsonValue::General(-0.0), "0"},
        {JsonValue::General(1e20), "1e+20"},
        {JsonValue::General(inf), "null"},
        {JsonValue::Integer(-9223372036854775807LL - 1), "-9223372036854775808"},
        {JsonValue::Literal(QStringLiteral("1999")), "1999"},
        {JsonValue::Literal(QStringLiteral("12,50")), "null"},
        {JsonValue::Literal(QStringLiteral("1\",\"x\":\"1")), "null"},
        {JsonValue::Literal(QString()), "null"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.value.ToJson(), QString::fromUtf8(c.json)) << c.json;
}

TEST(JsonWriter, AnOrderedRequestWithEscapedTexts)
{
    // An item with both a discount and a surcharge carries two "PriceEffect" members.
    JsonValue sale = JsonValue::Object();
    // Add returns a reference to the stored member, so the item is filled in place. It is
    // completed before the next sale.Add, and so need not stay valid while the object grows.
    JsonValue &item = sale.Add(QStringLiteral("Item"), JsonValue::Object());
    item.Add(QStringLiteral("Name"), JsonValue::String(QStringLiteral("Süt \"Tam\" 1\\2\n")));
    item.Add(QStringLiteral("PriceEffect"), JsonValue::Decimal(-1.5, 2));
    item.Add(QStringLiteral("PriceEffect"), JsonValue::Decimal(0.25, 2));
    sale.Add(QStringLiteral("Control"), JsonValue::String(QString(QChar(0x01)) + QChar(0x1F)));
    JsonValue &list = sale.Add(QStringLiteral("List"), JsonValue::Array());
    list.Append(JsonValue::Bool(true));
    // A default-constructed JsonValue is written as null.
    list.Append(JsonValue());
    sale.Add(QStringLiteral("Quantity"), JsonValue::General(0.375));
    const QString expected = QStringLiteral(
        R"({"Item":{"Name":"Süt \"Tam\" 1\\2\n","PriceEffect":-1.50,"PriceEffect":0.25},)"
        R"("Control":"\u0001\u001f","List":[true,null],"Quantity":0.375})");
    EXPECT_EQ(sale.ToJson(), expected);

    // What the writer writes, the reader reads back unchanged.
    EXPECT_EQ(Read(expected).ToJson(), expected);
    // Replace reports whether the name was found, and case counts. The lowercase attempt must add
    // or change nothing, so Quantity still reads 2 afterwards.
    EXPECT_TRUE(sale.Replace(QStringLiteral("Quantity"), JsonValue::Integer(2)));
    EXPECT_FALSE(sale.Replace(QStringLiteral("quantity"), JsonValue::Integer(3)));
    EXPECT_EQ(sale.Find(QStringLiteral("Quantity"))->Text(), QStringLiteral("2"));
}
