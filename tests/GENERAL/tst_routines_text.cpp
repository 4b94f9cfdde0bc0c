/*
 * Checks the text helpers: padding, folding of Turkish letters, pole display codes, splitting,
 * card number trimming, XML template filling, font style names and the validity checks for digits,
 * ids and IP addresses. Nearly all of them are plain functions from input to output, so the tests
 * use no fixture and list their cases in tables. Card number trimming is the exception, as it
 * reads its cut lengths from the global Session, which that test sets and then restores by hand.
 */
#include <gtest/gtest.h>

#include "QtPrinters.h"

#include "RoutinesText.h"
#include "Session.h"

// Both fill functions cut a text that is too long from its end, so even SolaDoldur keeps "ABCDE"
// of "ABCDEFG".
TEST(TextRoutines, PaddingAndCutting)
{
    EXPECT_EQ(SagaDoldur(QStringLiteral("AB"), 5, QStringLiteral(".")), QStringLiteral("AB..."));
    EXPECT_EQ(SolaDoldur(QStringLiteral("AB"), 5, QStringLiteral(".")), QStringLiteral("...AB"));
    EXPECT_EQ(SagaDoldur(QStringLiteral("ABCDEFG"), 5, QStringLiteral(".")),
              QStringLiteral("ABCDE"));
    EXPECT_EQ(SolaDoldur(QStringLiteral("ABCDEFG"), 5, QStringLiteral(".")),
              QStringLiteral("ABCDE"));
    // The filler is repeated once for each missing position, whatever its length. Two missing
    // positions with "xy" add four characters, so the result is longer than the asked width of 4.
    EXPECT_EQ(SagaDoldur(QStringLiteral("AB"), 4, QStringLiteral("xy")), QStringLiteral("ABxyxy"));
    EXPECT_EQ(SagaDoldur(QStringLiteral("AB"), 0, QStringLiteral(".")), QString());
    QString result;
    // The letter names the side that is filled, not the side the text is aligned to: "L" puts
    // zeros before the 7 and "R" puts blanks after it.
    MetniHizala(QStringLiteral("L"), QStringLiteral("7"), 3, QStringLiteral("0"), result);
    EXPECT_EQ(result, QStringLiteral("007"));
    MetniHizala(QStringLiteral("R"), QStringLiteral("7"), 3, QStringLiteral(" "), result);
    EXPECT_EQ(result, QStringLiteral("7  "));
}

TEST(TextRoutines, FoldingAndCleaning)
{
    EXPECT_EQ(TurkceKarakterleriDonustur(QStringLiteral("ÇÖÜçöüĞğİıŞş Işık")),
              QStringLiteral("COUcouGgIiSs Isik"));
    // Only Turkish letters are folded. Other accented letters pass through unchanged, so the
    // result is not guaranteed to be ASCII.
    EXPECT_EQ(TurkceKarakterleriDonustur(QStringLiteral("Ärger é ß")), QStringLiteral("Ärger é ß"));
    // The slash is doubled, while the other special characters in this text are removed.
    EXPECT_EQ(OzelKarakterleriTemizle(QStringLiteral("a@b<c>d!e&f\"g^h'i/j")),
              QStringLiteral("abcdefghi//j"));
    EXPECT_EQ(YildizlariYuzdeyeCevir(QStringLiteral("*EKM*K")), QStringLiteral("%EKM%K"));
    // A CR LF pair counts as one line break, but LF followed by CR counts as two, hence the empty
    // part between d and e.
    EXPECT_EQ(SatirSonlariniDegistir(QStringLiteral("a\r\nb\rc\nd\n\re"), QStringLiteral("|")),
              QStringLiteral("a|b|c|d||e"));
    EXPECT_EQ(ParantezsizMetin(QStringLiteral("{ABC-1}")), QStringLiteral("ABC-1"));
    EXPECT_EQ(
        ParantezsizMetin(QVariant(QUuid(QStringLiteral("{6f9619ff-8b86-d011-b42d-00c04fc964ff}")))),
        QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF"));
    EXPECT_EQ(AzeriHarfleriniDuzelt(QStringLiteral("Èlèkbèr")), QStringLiteral("Ələkbər"));
}

// Cyrillic letters become characters whose codes are their CP866 bytes, such as 0x8F for П.
// Folding of Turkish letters has to happen on the original text: after the mapping, the code 0xE7
// of ч could no longer be told from ç and would turn into c.
TEST(TextRoutines, PoleDisplayText)
{
    const QString word = DisplayMetniHazirla(QStringLiteral("Привет"));
    ASSERT_EQ(word.size(), 6);
    for (QChar c : word)
        EXPECT_TRUE(c.unicode() >= 0x80 && c.unicode() <= 0xEF) << int(c.unicode());
    EXPECT_EQ(word, QString(QChar(0x8F)) + QChar(0xE0) + QChar(0xA8) + QChar(0xA2) + QChar(0xA5) +
                        QChar(0xE2));
    EXPECT_EQ(DisplayMetniHazirla(QStringLiteral("Ёё Ўў")),
              QString(QChar(0xF0)) + QChar(0xF1) + QLatin1Char(' ') + QChar(0xF6) + QChar(0xF7));
    // ч sits where ç is; it must stay a Cyrillic letter on the display.
    EXPECT_EQ(DisplayMetniHazirla(QStringLiteral("ч")), QString(QChar(0xE7)));
    EXPECT_EQ(DisplayMetniHazirla(QStringLiteral("Şeker 12,50 TL")),
              QStringLiteral("Seker 12,50 TL"));
}

// Quotes protect the separator, and a doubled quote inside them stands for one. An empty text
// gives no parts at all, whereas a separator at either end gives an empty part there. Text right
// after a closing quote starts a part of its own, so "ab"c yields ab and c.
TEST(TextRoutines, SplittingAndListLookUp)
{
    struct Case
    {
        const char *text;
        QStringList parts;
    };
    const Case cases[] = {
        {"a;b c;d", {"a", "b c", "d"}},
        {"", {}},
        {"a;", {"a", ""}},
        {";a", {"", "a"}},
        {"a;;b", {"a", "", "b"}},
        {"\"x;y\";z", {"x;y", "z"}},
        {"\"say \"\"hi\"\"\";2", {"say \"hi\"", "2"}},
        {"\"ab\"c;d", {"ab", "c", "d"}},
    };
    // The list starts with an old entry and is reused for each case, which proves that the call
    // replaces the contents instead of appending.
    QStringList list{QStringLiteral("old")};
    for (const Case &c : cases) {
        MetniParcala(QLatin1Char(';'), QString::fromUtf8(c.text), &list);
        EXPECT_EQ(list, c.parts) << c.text;
    }
    const QStringList texts{QStringLiteral("Nakit"), QStringLiteral("Kredi")};
    // The last argument set to true ignores case.
    EXPECT_TRUE(ListedeVarMi(QStringLiteral("nakit"), texts, true));
    EXPECT_FALSE(ListedeVarMi(QStringLiteral("nakit"), texts, false));
    EXPECT_TRUE(ListedeVarMi(QStringLiteral("Kredi"), texts, false));
    EXPECT_TRUE(ListedeVarMi(QString(), QStringList{QString()}, false));
}

TEST(TextRoutines, CardNumberTrimming)
{
    Session().CUSTCARDCUTFIRST = 2;
    Session().CUSTCARDCUTLAST = 1;
    // Two characters go from the front and one from the end, leaving five of eight. A text shorter
    // than the three characters to cut gives an empty result.
    EXPECT_EQ(MusteriKartNoKirp(QStringLiteral(";;12345?")), QStringLiteral("12345"));
    EXPECT_EQ(MusteriKartNoKirp(QStringLiteral("ab")), QString());
    Session().CUSTCARDCUTFIRST = 0;
    EXPECT_EQ(MusteriKartNoKirp(QStringLiteral("12345?")), QStringLiteral("12345"));
    // No fixture resets the session here, so the cut lengths would leak into later tests. The
    // check that follows shows that the default values cut nothing.
    Session() = SessionValues();
    EXPECT_EQ(MusteriKartNoKirp(QStringLiteral("12345")), QStringLiteral("12345"));
}

// For an element name only the first match is filled, and a self-closing element is opened up to
// hold the value. A marker such as @TIP@ is replaced wherever it stands. If the element is absent
// or has no closing tag, the text comes back unchanged.
TEST(TextRoutines, XmlTemplateValues)
{
    struct Case
    {
        const char *xml;
        const char *tag;
        const char *value;
        const char *expected;
    };
    const Case cases[] = {
        {"<A><ISLEMTIPI>1</ISLEMTIPI></A>", "ISLEMTIPI", "72", "<A><ISLEMTIPI>72</ISLEMTIPI></A>"},
        {"<A><ISLEMTIPI/></A>", "ISLEMTIPI", "72", "<A><ISLEMTIPI>72</ISLEMTIPI></A>"},
        {"<A><X>1</X><X>2</X></A>", "X", "9", "<A><X>9</X><X>2</X></A>"},
        {"<A><ISLEMTIPI>1</A>", "ISLEMTIPI", "72", "<A><ISLEMTIPI>1</A>"},
        {"<T>@TIP@</T><U>@TIP@</U>", "@TIP@", "QR", "<T>QR</T><U>QR</U>"},
        {"<A/>", "B", "1", "<A/>"},
        // Values never become markup.
        {"<N></N>", "N", "A&B <x/>", "<N>A&amp;B &lt;x/&gt;</N>"},
        {"<N a=\"@V@\"/>", "@V@", "\"q'", "<N a=\"&quot;q&apos;\"/>"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(XmlEtiketDegeriYaz(QString::fromUtf8(c.xml), QString::fromUtf8(c.tag),
                                     QString::fromUtf8(c.value)),
                  QString::fromUtf8(c.expected))
            << c.xml;
    }
}

// The position in the table is the code, a sum of bits: 1 bold, 2 italic, 4 underline, 8 strike.
// Code 13 is 1 + 4 + 8, yet its name puts Strike before UnderLine, so names can't be built by
// joining the parts in bit order.
TEST(TextRoutines, FontStyleNamesAndCodes)
{
    const char *const names[] = {"",
                                 "Bold",
                                 "Italic",
                                 "BoldItalic",
                                 "UnderLine",
                                 "BoldUnderLine",
                                 "ItalicUnderLine",
                                 "BoldItalicUnderLine",
                                 "StrikeOut",
                                 "BoldStrike",
                                 "ItalicStrike",
                                 "BoldItalicStrike",
                                 "UnderLineStrike",
                                 "BoldStrikeUnderLine",
                                 "ItalicUnderLineStrike"};
    for (int code = 0; code <= 14; ++code) {
        EXPECT_EQ(YaziStiliAdiGetir(code), QString::fromLatin1(names[code])) << code;
        // The name lookup ignores case, which the lower-cased names show. Zero is left out because
        // it is also the answer for an unknown name such as "Heavy".
        if (code > 0) {
            EXPECT_EQ(YaziStiliKoduGetir(QString::fromLatin1(names[code]).toLower()), code);
        }
    }
    EXPECT_EQ(YaziStiliKoduGetir(YaziStiliAdiGetir(15)), 15);
    EXPECT_EQ(YaziStiliAdiGetir(16), QString());
    EXPECT_EQ(YaziStiliKoduGetir(QStringLiteral("Heavy")), 0);
}

TEST(TextRoutines, DigitChecks)
{
    struct Case
    {
        const char *text;
        bool numeric;  // SayisalMi
        bool digits;   // SadeceRakamMi
        bool nonDigit; // RakamDisiKarakterVarMi
    };
    // For an empty text SadeceRakamMi and RakamDisiKarakterVarMi are both true, so neither can
    // stand in for the negation of the other. Only SayisalMi allows outer blanks and a sign. The
    // Arabic digit is refused throughout, although Unicode classes it as a digit.
    const Case cases[] = {
        {"", false, true, true},      {"   ", false, false, true}, {"123", true, true, false},
        {" -12 ", true, false, true}, {"+7", true, false, true},   {"-", false, false, true},
        {"1.5", false, false, true},  {"12a", false, false, true}, {"٣", false, false, true},
    };
    for (const Case &c : cases) {
        const QString t = QString::fromUtf8(c.text);
        EXPECT_EQ(SayisalMi(t), c.numeric) << c.text;
        EXPECT_EQ(SadeceRakamMi(t), c.digits) << c.text;
        EXPECT_EQ(RakamDisiKarakterVarMi(t), c.nonDigit) << c.text;
    }
}

TEST(TextRoutines, NationalIdChecks)
{
    struct Case
    {
        const char *id;
        bool dialog;   // TCKimlikNoGecerliMi
        bool customer; // TCKimlikNoKontrol
    };
    // The tenth digit is (7 x odd - even) mod 10 over the first nine, and the eleventh is the sum
    // of the first ten mod 10. For 12345678950 that is 175 - 20 = 155, giving 5, then 50, giving
    // 0. Eleven ones fail the second rule, as their sum is 10, yet the customer check accepts
    // them.
    const Case cases[] = {
        {"10000000146", true, true},
        {"12345678950", true, true},
        {"12345678951", false, false},
        {"11111111111", false, true},
        {"01234567890", false, false},
        {"1234567895", false, false},
        {"123456789500", false, false},
        {"1234567895a", false, false},
        {"", false, false},
        // 7 × odd − even is negative: no digit matches.
        {"19090909098", false, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(TCKimlikNoGecerliMi(QString::fromLatin1(c.id)), c.dialog) << c.id;
        EXPECT_EQ(TCKimlikNoKontrol(QString::fromLatin1(c.id)), c.customer) << c.id;
    }
}

// The function answers true for an invalid address. Leading zeros such as 01 or 04 are refused
// although 000 passes as the last part, the first part can't be 0, and blanks aren't trimmed.
TEST(TextRoutines, IpAddressCheck)
{
    struct Case
    {
        const char *address;
        bool invalid;
    };
    const Case cases[] = {
        {"192.168.1.10", false},  {"10.0.0.1", false},
        {"192.168.0.000", false}, {"192.168.1", true},
        {"192.168.1.256", true},  {"192.168.01.5", true},
        {"192.168.0.5", false},   {"0.1.2.3", true},
        {"01.1.2.3", true},       {".1.2.3", true},
        {"1.2.3.", true},         {"1..2.3", true},
        {"1234.1.1.1", true},     {"1.2.3.4.5", true},
        {"1.2.3.a", true},        {"", true},
        {" 1.2.3.4", true},       {"1.2.3.04", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(IpAdresiGecersizMi(QString::fromLatin1(c.address)), c.invalid) << c.address;
}

TEST(TextRoutines, AnsiTextRoundTrip)
{
    const QString text = QStringLiteral("Şeker çğıİöü");
    const QByteArray bytes = AnsiMetneCevir(text);
    // One byte per character is expected. In UTF-8 the seven Turkish letters would take two bytes
    // each, 19 in total instead of 12.
    EXPECT_EQ(bytes.size(), text.size());
    EXPECT_EQ(AnsiMetindenCevir(bytes), text);
}
