/*
 * Tests the fiscal request and reply texts as pure functions, with no server running. A fixed
 * SessionValues goes through OturumZarfDegerleri into GovdesizMaliIstek or MaliZarfBaslangici, and
 * the produced text is compared or searched. Replies are read element by element with
 * XmlEtiketDegeriOku, and MaliMetniMaskele hides the secrets. The last two tests encode a text
 * into the binary frame and decode whole, partial and damaged frames.
 */
#include <gtest/gtest.h>

#include <functional>

#include <QtEndian>

#include "FiscalEnvelope.h"
#include "FiscalServerLink.h"
#include "Session.h"
#include "TestFixtures.h"
#include "app/Deployment.h"

// The request text the fiscal server receives, the tolerant reading of its
// replies, the masking of what the till writes down, and the frame.

namespace {

// The starting session of the envelope tests. The exact request text further down and the list of
// secrets in the masking test repeat these values, so a change here has to be made there too. The
// key and the three passwords differ from one another and from the other fields, so a search for
// one cannot hit something harmless.
SessionValues Device()
{
    SessionValues s;
    s.CASHREGISTERTYPE = 2;
    s.CASHREGISTERXZPASSWORD = QStringLiteral("7777");
    s.CASHREGISTERPORT = 59000;
    s.FiscalServerLoginKey = QStringLiteral("LK");
    s.CASHREGISTERCASHIERNO = QStringLiteral("1");
    s.CASHREGISTERCASHIERPWD = QStringLiteral("4321");
    s.CASHREGISTERADMINPWD = QStringLiteral("adm1n");
    s.CASHREGISTERCOMPORT = QStringLiteral("3");
    s.CASHREGISTERREGNO = QStringLiteral("AB123");
    s.CASHREGISTERCONTYPE = 1;
    s.CASHREGISTERIP = QStringLiteral("192.168.1.20");
    s.ECRSENDDATATYPE = 0;
    return s;
}

// The blank after the closing tag belongs to the request format, so it is part of what is searched
// for.
QString Element(const char *name, const QString &value)
{
    return QStringLiteral("<%1>%2</%1> ").arg(QLatin1String(name), value);
}

} // namespace

TEST(FiscalEnvelope, AnXReportRequestIsTheEnvelopeWithItsTrailingBlanks)
{
    // The text is compared whole, so the order of the elements and the blank after each of them
    // count. Serial port "3" is written as COM3.
    const QString expected =
        QStringLiteral("<NewDataSet><PARAM> <EFTPOSTIPI>2</EFTPOSTIPI> <ISLEMTIPI>7</ISLEMTIPI> "
                       "<XZRAPORSIFRE>7777</XZRAPORSIFRE> <PORTNO>59000</PORTNO> "
                       "<LOGINKEY>LK</LOGINKEY> <KASIYERID>1</KASIYERID> "
                       "<KASIYERSIFRE>4321</KASIYERSIFRE> <YONETICISIFRE>adm1n</YONETICISIFRE> "
                       "<COMPORTNO>COM3</COMPORTNO> <CIHAZTERMINALNO>AB123</CIHAZTERMINALNO> "
                       "<BAGLANTITIPI>1</BAGLANTITIPI> <IPNO>192.168.1.20</IPNO> "
                       "<VERIGONDERIMTIPI>0</VERIGONDERIMTIPI> </PARAM></NewDataSet> ");
    EXPECT_EQ(GovdesizMaliIstek(OturumZarfDegerleri(Device(), 7)).toStdString(),
              expected.toStdString());
    // The closing piece by itself has no blank after it, while the bodiless request above ends
    // with one.
    EXPECT_EQ(MaliZarfKapanisi(false), QStringLiteral("</NewDataSet>"));
}

TEST(FiscalEnvelope, SettingValuesBecomeTheirElements)
{
    const struct
    {
        const char *name;
        std::function<void(SessionValues &)> set;
        QString element;
    } cases[] = {
        {"a connection type other than 1 or 2 is sent as 1",
         [](SessionValues &s) { s.CASHREGISTERCONTYPE = 3; }, Element("BAGLANTITIPI", "1")},
        {"connection type 2", [](SessionValues &s) { s.CASHREGISTERCONTYPE = 2; },
         Element("BAGLANTITIPI", "2")},
        {"an unreadable serial port is COM0",
         [](SessionValues &s) { s.CASHREGISTERCOMPORT = QStringLiteral("0"); },
         Element("COMPORTNO", "COM0")},
        {"markup in a password is dropped, other signs stay",
         [](SessionValues &s) { s.CASHREGISTERADMINPWD = QStringLiteral("a<b>&c!@/"); },
         Element("YONETICISIFRE", "abc!@/")},
        {"an address cannot open an element",
         [](SessionValues &s) { s.CASHREGISTERIP = QStringLiteral("1.2.3.4</IPNO><X>"); },
         Element("IPNO", "1.2.3.4/IPNOX")},
        {"the data sending mode", [](SessionValues &s) { s.ECRSENDDATATYPE = 2; },
         Element("VERIGONDERIMTIPI", "2")},
        {"the port as a number", [](SessionValues &s) { s.CASHREGISTERPORT = 0; },
         Element("PORTNO", "0")},
    };
    for (const auto &c : cases) {
        // A fresh session per case, so one case's change does not carry into the next.
        SessionValues s = Device();
        c.set(s);
        EXPECT_TRUE(MaliZarfBaslangici(OturumZarfDegerleri(s, 2)).contains(c.element)) << c.name;
    }
}

TEST(FiscalEnvelope, ABlankCashierPasswordTakesTheInstallationsDefault)
{
    TempProgramFolder folder;
    SessionValues s = Device();
    s.CASHREGISTERCASHIERPWD = QStringLiteral("   ");
    // Three blanks count as no password. Without an installation setting the result is "0000";
    // once FiscalCashierPassword is set, the request below carries "2468" instead.
    EXPECT_EQ(MaliKasiyerSifresi(s), QStringLiteral("0000"));
    Deployment::SetValue(QStringLiteral("FiscalCashierPassword"), QStringLiteral("2468"));
    EXPECT_TRUE(
        GovdesizMaliIstek(OturumZarfDegerleri(s, 1)).contains(Element("KASIYERSIFRE", "2468")));
}

TEST(FiscalEnvelope, ElementValuesAreReadAsTheDeviceWritesThem)
{
    // The reader searches text and does not parse XML. Attributes are skipped and the value is
    // trimmed, so "<ZNO kind="x"> 12 </ZNO>" gives 12. Without a closing tag after the opening one
    // the result is empty, which a caller cannot tell from an empty element. In the prefix case
    // the value starts after <FISNOX> and runs to the first </FISNO>, taking the markup between
    // along.
    const struct
    {
        const char *reply;
        const char *name;
        const char *value;
    } cases[] = {
        {"<A><ISLEMDURUMU>0</ISLEMDURUMU></A>", "ISLEMDURUMU", "0"},
        {"<ZNO kind=\"x\"> 12 </ZNO>", "ZNO", "12"},
        {"<ZNO>12", "ZNO", ""},
        {"<ZNO></ZNO>", "ZNO", ""},
        {"</ZNO><ZNO>5", "ZNO", ""},
        // The name is matched as a prefix: the first element that begins with it wins.
        {"<FISNOX>3</FISNOX><FISNO>4</FISNO>", "FISNO", "3</FISNOX><FISNO>4"},
        {"<FISNO>4</FISNO><FISNOX>3</FISNOX>", "FISNO", "4"},
        {"not xml at all", "ISLEMDURUMU", ""},
        {"<HATAMESAJI>Kağıt bitti</HATAMESAJI>", "HATAMESAJI", "Kağıt bitti"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(XmlEtiketDegeriOku(QString::fromUtf8(c.name), QString::fromUtf8(c.reply)),
                  QString::fromUtf8(c.value))
            << c.reply;
}

TEST(FiscalEnvelope, TheLoginKeyAndThePasswordsNeverReachAFileOrTheLog)
{
    const QString request = GovdesizMaliIstek(OturumZarfDegerleri(Device(), 7)) +
                            QStringLiteral("<ECHO>LK and LK</ECHO>");
    // The key is passed in separately because it has to be hidden wherever it stands, as in the
    // ECHO element here, and not only in LOGINKEY.
    const QString masked = MaliMetniMaskele(request, QStringLiteral("LK"));
    for (const char *secret : {"LK", "7777", "4321", "adm1n"})
        EXPECT_FALSE(masked.contains(QLatin1String(secret))) << secret;
    // The mask has six stars whatever the length, so "4321" and the two-letter key look alike and
    // the length is not given away. Elements that are not secret, such as KASIYERID, stay
    // readable.
    EXPECT_TRUE(masked.contains(QStringLiteral("<KASIYERSIFRE>******</KASIYERSIFRE>")));
    EXPECT_TRUE(masked.contains(QStringLiteral("<ECHO>****** and ******</ECHO>")));
    EXPECT_TRUE(masked.contains(QStringLiteral("<KASIYERID>1</KASIYERID>")));
    EXPECT_EQ(MaliMetniMaskele(QStringLiteral("<ZNO>1</ZNO>"), QString()),
              QStringLiteral("<ZNO>1</ZNO>"));
}

TEST(FiscalFrame, TextsTravelAsTheCopyDataRecord)
{
    const QString text = QStringLiteral("<HATAMESAJI>Şifre yanlış</HATAMESAJI>");
    const QByteArray frame = FiscalServerLink::EncodeFrame(text);
    // The frame is a zero number, a byte count, both 32-bit little-endian, and then the text in
    // UTF-16 with a closing zero character that the count includes. This text has 37 characters,
    // so the count is 38 * 2 = 76 and the frame 84 bytes.
    EXPECT_EQ(qFromLittleEndian<quint32>(frame.constData()), 0u);
    EXPECT_EQ(qFromLittleEndian<quint32>(frame.constData() + 4), quint32((text.size() + 1) * 2));
    EXPECT_EQ(frame.size(), 8 + (text.size() + 1) * 2);
    EXPECT_EQ(frame.right(2), QByteArray(2, '\0'));
    QString back;
    EXPECT_EQ(FiscalServerLink::DecodeFrame(frame, back), FiscalServerLink::Frame::Complete);
    EXPECT_EQ(back, text);
}

TEST(FiscalFrame, BrokenFramesAreToldFromTheHeader)
{
    const QByteArray good = FiscalServerLink::EncodeFrame(QStringLiteral("<A>1</A>"));
    // Overwrites the byte count alone and leaves the text bytes as they were, so header and
    // content disagree.
    const auto withCount = [&](quint32 count) {
        QByteArray f = good;
        qToLittleEndian<quint32>(count, f.data() + 4);
        return f;
    };
    // The text starts at byte 8, so bytes 10 and 11 are its second character. The byte count still
    // covers three characters, yet the decoded text ends at the first zero and is "A".
    QByteArray stopsAtZero = FiscalServerLink::EncodeFrame(QStringLiteral("AB"));
    stopsAtZero[8 + 2] = 0; // "A", zero, "B"
    stopsAtZero[8 + 3] = 0;
    // Incomplete means that more bytes may still finish the frame; Invalid means that none can. A
    // count of 0x7FFFFFFE is refused with just the 8 header bytes present, so a reader does not
    // wait for two gigabytes. A count of 0 is a complete frame with an empty text.
    const struct
    {
        const char *name;
        QByteArray bytes;
        FiscalServerLink::Frame state;
        QString text;
    } cases[] = {
        {"header only in part", good.left(5), FiscalServerLink::Frame::Incomplete, {}},
        {"text in part", good.left(12), FiscalServerLink::Frame::Incomplete, {}},
        {"odd byte count", withCount(7), FiscalServerLink::Frame::Invalid, {}},
        {"oversize byte count",
         withCount(FiscalServerLink::kMaxFrameBytes + 2),
         FiscalServerLink::Frame::Invalid,
         {}},
        {"oversize without its bytes",
         withCount(0x7FFFFFFE).left(8),
         FiscalServerLink::Frame::Invalid,
         {}},
        {"an empty record", withCount(0).left(8), FiscalServerLink::Frame::Complete, {}},
        {"text up to the first zero", stopsAtZero, FiscalServerLink::Frame::Complete,
         QStringLiteral("A")},
    };
    for (const auto &c : cases) {
        // Filled beforehand so that a Complete result which leaves the text untouched shows up,
        // above all for the empty record.
        QString text = QStringLiteral("unset");
        const FiscalServerLink::Frame state = FiscalServerLink::DecodeFrame(c.bytes, text);
        EXPECT_EQ(state, c.state) << c.name;
        if (state == FiscalServerLink::Frame::Complete) {
            EXPECT_EQ(text, c.text) << c.name;
        }
    }
}
