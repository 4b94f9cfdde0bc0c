/*
 * Checks the values and templates that go into a UBL invoice by comparing each helper's result
 * with a literal one. The value tests walk small tables of input and expected text, and stream the
 * input into the failure message so that a failing row can be recognised. The template tests first
 * fill a short made-up text, then inspect the real fragments as loaded. No test relies on the
 * result of another.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <QRegularExpression>

#include "UblTemplates.h"
#include "UblValues.h"

TEST(UblValues, AmountsAreWrittenWithoutExponentOrTrailingZeros)
{
    // The limit of 15 significant digits explains the odd rows: 999999999999999.9 has sixteen, so
    // it rounds up to 1000000000000000, while 123456789012.345 has exactly fifteen and stays
    // whole. NaN and infinity have no decimal form and come out as 0.
    const struct
    {
        double value;
        const char *text;
    } cases[] = {
        {12.5, "12.5"},
        {100, "100"},
        {0, "0"},
        {-0.0, "0"},
        {0.00001, "0.00001"},
        {1234.50, "1234.5"},
        {100.00, "100"},
        {-3.25, "-3.25"},
        {0.1 + 0.2, "0.3"}, // 15 significant digits, as the general form gives them
        {0.1, "0.1"},
        {1e20, "100000000000000000000"},
        {123456789012.345, "123456789012.345"},
        {1.0 / 3.0, "0.333333333333333"},
        {999999999999999.9, "1000000000000000"},
        {std::numeric_limits<double>::quiet_NaN(), "0"},
        {std::numeric_limits<double>::infinity(), "0"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(UblTutarMetni(c.value), QLatin1String(c.text)) << c.value;
}

TEST(UblValues, TextsAreEscapedAndLoseWhatXmlForbids)
{
    // QStringLiteral takes its length from the array, so the NUL in the third row is part of the
    // input and does not end it. A lone surrogate is dropped, while the emoji, a valid pair, must
    // survive.
    const struct
    {
        QString in;
        QString out;
    } cases[] = {
        {QStringLiteral("Güneş & Ortakları"), QStringLiteral("Güneş &amp; Ortakları")},
        {QStringLiteral("<b>\"a\" 'b'</b>"),
         QStringLiteral("&lt;b&gt;&quot;a&quot; &apos;b&apos;&lt;/b&gt;")},
        {QStringLiteral("A\u0001B\u001FC\u0000D"), QStringLiteral("ABCD")},
        {QStringLiteral("tab\there"), QStringLiteral("tab\there")},
        {QStringLiteral("two\r\nlines\rand\nmore"), QStringLiteral("two\nlines\nand\nmore")},
        {QStringLiteral("\uFFFE\uFFFFok"), QStringLiteral("ok")},
        {QString(QChar(0xD800)) + QStringLiteral("lone"), QStringLiteral("lone")},
        {QStringLiteral("emoji 😀"), QStringLiteral("emoji 😀")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(UblMetni(c.in), c.out) << c.in.toStdString();

    // The item name loses the fiscal-printer characters and doubles the slash.
    EXPECT_EQ(UblUrunAdi(QStringLiteral("A/B & C")), QStringLiteral("A//B  C"));
    // Characters are removed here, not escaped: the brackets, quotes and control character vanish
    // while the spaces around them stay.
    EXPECT_EQ(UblUrunAdi(QStringLiteral("Çay <1 kg> \"Rize\"\u0007")),
              QStringLiteral("Çay 1 kg Rize"));
}

TEST(UblValues, OnlyAPlainNumberNamesTheFileAndOnlyAGuidIsAKey)
{
    for (const char *ok : {"BRA2026000000001", "E-1_2", "x"})
        EXPECT_TRUE(BelgeNumarasiDosyaAdiOlabilirMi(QLatin1String(ok))) << ok;
    for (const char *bad : {"", "..", "../x", "a/b", "a\\b", "a.xml", " A1", "Ş1", "a b"})
        EXPECT_FALSE(BelgeNumarasiDosyaAdiOlabilirMi(QString::fromUtf8(bad))) << bad;
    // Each character is an allowed one, so it is the length of 101 that rules this number out.
    EXPECT_FALSE(BelgeNumarasiDosyaAdiOlabilirMi(QString(101, QLatin1Char('A'))));

    EXPECT_EQ(UblBelgeAnahtari(QStringLiteral("{6f9619ff-8b86-d011-b42d-00c04fc964ff}")),
              QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF"));
    EXPECT_TRUE(BelgeAnahtariGecerliMi(QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF")));
    // The check wants upper case without braces and refuses the lower-case form, so a raw key has
    // to pass through UblBelgeAnahtari first.
    for (const char *bad : {"", "6f9619ff-8b86-d011-b42d-00c04fc964ff",
                            "{6F9619FF-8B86-D011-B42D-00C04FC964FF}", "../../etc/passwd"})
        EXPECT_FALSE(BelgeAnahtariGecerliMi(QLatin1String(bad))) << bad;
}

TEST(UblTemplates, FillingIsOnePassSoValuesAreNeverReplacedAgain)
{
    // The value of XXAXX is itself a placeholder: a second pass over the result would turn it into
    // b.
    const TYerTutucular values{{QStringLiteral("XXAXX"), QStringLiteral("XXBXX")},
                               {QStringLiteral("XXBXX"), QStringLiteral("b")},
                               {QStringLiteral("XXFIRMA_FAXXX"), QStringLiteral("fax")}};
    EXPECT_EQ(SablonuDoldur(QStringLiteral("<a>XXAXX</a><b>XXBXX</b>"), values),
              QStringLiteral("<a>XXBXX</a><b>b</b>"));
    // A placeholder ending in three X is taken whole; an unknown one stays.
    EXPECT_EQ(SablonuDoldur(QStringLiteral("XXFIRMA_FAXXX|XXNONEXX|XXXAXX"), values),
              QStringLiteral("fax|XXNONEXX|XXXBXX"));
}

TEST(UblTemplates, TheFifteenFragmentsHoldTheSeventySixPlaceholders)
{
    const TUblSablonlari &s = SablonlariYukle();
    const QString all = QStringList{s.MemoBaslik,
                                    s.MemoOkcBilgileri,
                                    s.MemoMusteriBilgileri,
                                    s.MemoFirmaPerson,
                                    s.memoMusteriPerson,
                                    s.MemoBelgeAltiIskArt,
                                    s.MemoKDVBaslik,
                                    s.MemoBelgeKDVDetay,
                                    s.MemoKDVDetaySifirKdv,
                                    s.MemoKDVBitis,
                                    s.MemoFaturaToplamlari,
                                    s.MemoFaturaSatirlariBaslangic,
                                    s.MemoSatirInidirmArttirim,
                                    s.MemoFaturaSatirBitis,
                                    s.MemoFaturaBitis}
                            .join(QLatin1Char('\n'));
    QStringList found;
    // The lazy middle stops at the first double X and the greedy tail takes any further X, so
    // XXFIRMA_FAXXX is one match. The newline used for joining is outside the class, so no match
    // spans two fragments.
    static const QRegularExpression re(QStringLiteral("XX[A-Z0-9_]+?XX+"));
    for (auto it = re.globalMatch(all); it.hasNext();)
        found << it.next().captured();
    found.removeDuplicates();
    EXPECT_EQ(found.size(), 76) << found.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(s.MemoBaslik.startsWith(QLatin1String("<Invoice ")));
    EXPECT_EQ(s.MemoFaturaBitis, QStringLiteral("</Invoice>"));
    EXPECT_FALSE(s.MemoKDVDetaySifirKdv.contains(QLatin1String("XX")));
}
