/*
 * Checks the code page 857 conversion in both directions against an independent reader, the iconv
 * program. IconvDecode runs one process per call and reports through ok whether its answer counts,
 * so a missing or failing iconv shows up as that and not as a wrong table. The first test walks
 * the single bytes, the second whole texts with fixed expected bytes.
 */
#include <gtest/gtest.h>

#include <QProcess>

#include "QtPrinters.h"

#include "app/CodePage857.h"

// The code page 857 table against the system's own iconv, byte by byte.

namespace {

QString IconvDecode(const QByteArray &bytes, bool &ok)
{
    QProcess iconv;
    iconv.start(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("CP857"),
                                          QStringLiteral("-t"), QStringLiteral("UTF-8")});
    ok = iconv.waitForStarted(5000);
    if (!ok)
        return {};
    iconv.write(bytes);
    // Closing the channel is iconv's end of input; without it the process would keep reading and
    // the wait below would run into its five seconds.
    iconv.closeWriteChannel();
    ok = iconv.waitForFinished(5000) && iconv.exitCode() == 0;
    return QString::fromUtf8(iconv.readAllStandardOutput());
}

} // namespace

TEST(CodePage857, EveryDefinedByteReadsAsIconvReadsIt)
{
    // These three positions have no character in the code page, so there is nothing to compare;
    // the other 253 bytes must survive both directions.
    const QList<int> undefined{0xD5, 0xE7, 0xF2};
    for (int b = 0; b < 256; ++b) {
        if (undefined.contains(b))
            continue;
        const QByteArray byte(1, char(b));
        bool ok = false;
        const QString expected = IconvDecode(byte, ok);
        ASSERT_TRUE(ok) << "iconv CP857 for byte " << b;
        EXPECT_EQ(CodePage857::Decode(byte), expected) << "byte " << b;
        EXPECT_EQ(CodePage857::Encode(expected), byte) << "byte " << b;
    }
}

TEST(CodePage857, TurkishLettersAndCharactersItLacks)
{
    struct Case
    {
        const char *text;
        QByteArray bytes;
        const char *readBack; // what iconv reads from the bytes
    };
    // Characters without a place in the table become question marks, so "€ ‰" is encoded as "? ?"
    // and reads back as that, not as the original. This is why readBack stands beside text.
    const Case cases[] = {
        {"ÇŞĞÜÖİ", QByteArray::fromHex("809ea69a9998"), "ÇŞĞÜÖİ"},
        {"çşğüöı", QByteArray::fromHex("879fa781948d"), "çşğüöı"},
        {"İNDİRİM;SNS;--;", QByteArray::fromHex("984e449852984d3b534e533b2d2d3b"),
         "İNDİRİM;SNS;--;"},
        {"€ ‰", QByteArray("? ?"), "? ?"},
        {"", QByteArray(), ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(CodePage857::Encode(QString::fromUtf8(c.text)), c.bytes) << c.text;
        bool ok = false;
        EXPECT_EQ(IconvDecode(c.bytes, ok), QString::fromUtf8(c.readBack)) << c.text;
        EXPECT_TRUE(ok);
    }
    // An undefined byte decodes to the Unicode replacement character instead of vanishing, so the
    // text keeps its length.
    EXPECT_EQ(CodePage857::Decode(QByteArray::fromHex("d5")), QString(QChar(0xFFFD)));
}
