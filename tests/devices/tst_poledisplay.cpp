/*
 * Checks what a customer display receives, first as lists of bytes and then over a serial line.
 * The table-driven suite passes settings, text and amounts to DisplayYazimlari and compares the
 * writes it returns, so no port takes part there. The port tests fill a DisplaySettings object,
 * send through DisplayeVeriGonder or MusteriDisplayineYaz, and read the bytes back through a
 * SerialPair. The session values and the installed settings readers are shared state, so the
 * fixture resets both around a test. The final test covers how COM names turn into device paths.
 */
#include <gtest/gtest.h>

#include <QHash>
#include <QSerialPort>

#include "peripherals/PoleDisplay.h"
#include "QtPrinters.h"
#include "SerialPair.h"
#include "Session.h"
#include "TestFixtures.h"
#include "serial/QtSerialPort.h"

namespace {

// Takes the length explicitly because QByteArray otherwise stops at the first zero byte, and
// kLineStart has one in third place.
QByteArray B(const char *bytes, int size)
{
    return QByteArray(bytes, size);
}

// The display settings as BVSettings.cfg would give them.
class DisplaySettings
{
public:
    // Both readers capture this object's address, so it must stay where it is and outlive every
    // read of a setting.
    DisplaySettings()
    {
        CevreBirimiAyarOkuyucusunuKur(
            {[this](const QString &key, const QString &def) {
                 // The default applies only to a missing key; a stored text that is not a number
                 // comes out as 0.
                 return m_values.value(key, def).toInt();
             },
             [this](const QString &key, const QString &def) { return m_values.value(key, def); }});
    }
    // Replaces the readers with empty ones, so that no later read reaches the destroyed m_values.
    ~DisplaySettings() { CevreBirimiAyarOkuyucusunuKur({}); }
    void Set(const char *key, const QString &value) { m_values[QLatin1String(key)] = value; }

private:
    QHash<QString, QString> m_values;
};

// The table fills these fields by position, so adding or moving one means changing the rows as
// well.
struct LineCase
{
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char *name;
    int type, line1Type, line2Type, mode;
    QString text, code;
    // Mode 1 shows the total even with line2Type 0: the row with price 1 and total -1.5 expects
    // "-1,50".
    double price, total;
    QString reportCode;
    // The total is divided by this rate, so 100 at rate 2 becomes "50,00 USD". Rate 0 counts as no
    // rate, and the amount then stays "100,00" without any currency code.
    double reportRate;
    // One element per write, so the split is checked as well as the bytes. Types 1 and 2 send
    // kEscAt and then each line behind kLineStart, ending in \r\n on type 1 and \n\r on type 2.
    // Type 4 has the same opening but no kLineStart. Types 3 and 5 send 0x0C and put 0x11 before
    // each line. Type 6 puts both lines into a single write.
    QList<QByteArray> writes;
};

const QByteArray kEscAt = B("\x1B@", 2);
// The literal is split because a hex escape swallows every hex digit after it: "\x1BC" would be
// read as one number.
const QByteArray kLineStart = B("\x1B"
                                "C"
                                "\x00"
                                "\x1B"
                                "R"
                                "\x01",
                                6);

class Lines : public ::testing::TestWithParam<LineCase>
{
};

TEST_P(Lines, AreBuiltPaddedAndFramedByTheDisplayType)
{
    const LineCase &c = GetParam();
    TDisplayAyarlari a;
    a.DISPLAYTYPE = c.type;
    a.DISPLAYCOMPORT = QStringLiteral("3");
    a.DISPLAYLINE1TYPE = c.line1Type;
    a.DISPLAYLINE2TYPE = c.line2Type;
    int rateAsked = 0;
    // The format has one section for positive amounts and zero and one for negative amounts;
    // 1234.5 comes out as "1.234,50".
    const QList<QByteArray> writes =
        DisplayYazimlari(a, {c.mode, c.text, c.code, c.price, c.total},
                         QStringLiteral(",0.00;-,0.00"), c.reportCode, [&](const QString &code) {
                             ++rateAsked;
                             // Any other code gets 0, so a lookup with the wrong code shows up as
                             // a missing conversion in the expected text.
                             return code == c.reportCode ? c.reportRate : 0.0;
                         });
    // Padding counts too. Types 3 and 5 fill 20 columns, text to the left and amounts to the
    // right: "Ara Toplam" gets 10 blanks. Type 2 pads amounts to 19 columns but leaves text as it
    // is, and type 1 pads neither.
    EXPECT_EQ(writes, c.writes);
    // The rate is looked up only for an item total of the types 1 to 3.
    if (c.reportCode.isEmpty() || c.mode != 0 || c.line2Type != 1 || c.type > 3) {
        EXPECT_EQ(rateAsked, 0);
    }
}

// Letters are converted by type: type 3 folds Ş to S, type 1 sends Ş as 0x5E and ş as 0x5F, and
// type 5 uses code page 866, where "Молоко" takes six bytes and 14 blanks follow. Long input is
// cut at 20 columns: a 25-letter name loses its last five letters, and "1.234,50 " takes nine
// columns, which leaves eleven for the currency code. The unknown type 9 gives an empty list.
INSTANTIATE_TEST_SUITE_P(
    PoleDisplay, Lines,
    ::testing::Values(
        LineCase{"SubtotalOnType3",
                 3,
                 0,
                 0,
                 1,
                 "Ara Toplam",
                 "",
                 1234.5,
                 1234.5,
                 "",
                 0,
                 {B("\x0C", 1),
                  "\x11"
                  "Ara Toplam          ",
                  "\x11"
                  "            1.234,50"}},
        LineCase{"LongNameCutOnType1",
                 1,
                 0,
                 0,
                 0,
                 "ABCDEFGHIJKLMNOPQRSTUVWXY",
                 "TRY",
                 2.5,
                 10,
                 "",
                 0,
                 {kEscAt, kLineStart + "ABCDEFGHIJKLMNOPQRST\r\n", kLineStart + "2,50 TRY\r\n"}},
        LineCase{"UnitPriceFirstOnType2",
                 2,
                 1,
                 1,
                 0,
                 "Süt",
                 "USD",
                 3,
                 7,
                 "",
                 0,
                 {kEscAt, kLineStart + "           3,00 USD\n\r",
                  kLineStart + "               7,00\n\r"}},
        LineCase{"TextNotPaddedOnType2",
                 2,
                 0,
                 0,
                 0,
                 "Çay",
                 "",
                 5,
                 5,
                 "",
                 0,
                 {kEscAt, kLineStart + "Cay\n\r", kLineStart + "               5,00\n\r"}},
        LineCase{"NoCodeOnType4Amounts",
                 4,
                 0,
                 0,
                 1,
                 "Nakit Ödenen",
                 "TRY",
                 50,
                 50,
                 "",
                 0,
                 {kEscAt, "Nakit Odenen       \n\r", "              50,00\n\r"}},
        LineCase{"ReportCurrencyTotalOnType3",
                 3,
                 0,
                 1,
                 0,
                 "Ekmek",
                 "TRY",
                 10,
                 100,
                 "USD",
                 2,
                 {B("\x0C", 1),
                  "\x11"
                  "Ekmek               ",
                  "\x11"
                  "           50,00 USD"}},
        LineCase{"NoReportCurrencyWithoutRate",
                 1,
                 0,
                 1,
                 0,
                 "Ekmek",
                 "TRY",
                 10,
                 100,
                 "USD",
                 0,
                 {kEscAt, kLineStart + "Ekmek\r\n", kLineStart + "100,00\r\n"}},
        LineCase{"NoReportCurrencyOnType6",
                 6,
                 0,
                 1,
                 0,
                 "Ekmek",
                 "TRY",
                 10,
                 100,
                 "USD",
                 2,
                 {B("\x1F\x01", 2), B("\x0C", 1), "Ekmek                             100,00"}},
        LineCase{"TurkishFoldedOnType3",
                 3,
                 0,
                 0,
                 1,
                 "Şeker Ğİışçöü",
                 "",
                 1,
                 -1.5,
                 "",
                 0,
                 {B("\x0C", 1),
                  "\x11"
                  "Seker GIiscou       ",
                  "\x11"
                  "               -1,50"}},
        LineCase{"CyrillicToCodePage866OnType5",
                 5,
                 0,
                 0,
                 1,
                 "Молоко",
                 "",
                 1,
                 1,
                 "",
                 0,
                 {B("\x0C", 1),
                  "\x11"
                  "\x8C\xAE\xAB\xAE\xAA\xAE"
                  "              ",
                  "\x11"
                  "                1,00"}},
        LineCase{"LowBytesWithoutPreparationOnType1",
                 1,
                 0,
                 0,
                 1,
                 "Şiş",
                 "",
                 1,
                 1,
                 "",
                 0,
                 {kEscAt,
                  kLineStart + "\x5E"
                               "i\x5F"
                               "\r\n",
                  kLineStart + "1,00\r\n"}},
        LineCase{"LongCurrencyCodeCut",
                 3,
                 0,
                 0,
                 1,
                 "Kart",
                 "ABCDEFGHIJKLMNOP",
                 1,
                 1234.5,
                 "",
                 0,
                 {B("\x0C", 1),
                  "\x11"
                  "Kart                ",
                  "\x11"
                  "1.234,50 ABCDEFGHIJK"}},
        LineCase{"UnknownTypeSendsNothing", 9, 0, 0, 1, "Ara Toplam", "", 1, 1, "", 0, {}}),
    [](const ::testing::TestParamInfo<LineCase> &i) { return std::string(i.param.name); });

// The real port on a socat pty pair.
class PoleDisplayPort : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Session() = SessionValues();
        // A fatal failure in SetUp() keeps the test body from running, so nothing is sent without
        // a working pair.
        ASSERT_TRUE(m_pair.Ok());
        m_pair.MapPort(3);
        m_settings.Set("DISPLAYTYPE", QStringLiteral("3"));
        m_settings.Set("DISPLAYCOMPORT", QStringLiteral("3"));
    }
    void TearDown() override { Session() = SessionValues(); }

    // Members are destroyed in reverse order: the port goes before the settings readers, and both
    // go before the pair and the folder.
    TempProgramFolder m_folder;
    SerialPair m_pair;
    DisplaySettings m_settings;
    QtSerialPort m_port;
};

TEST_F(PoleDisplayPort, TheTillWritesTheTypesBytesToItsComPortAndClosesIt)
{
    DisplayeVeriGonder(m_port, 1, QStringLiteral("Ara Toplam"), QString(), 1234.5, 1234.5);
    // The separate writes arrive as one stream: 0x0C, then twice 0x11 with 20 columns.
    EXPECT_EQ(m_pair.Read(), QByteArray("\x0C\x11"
                                        "Ara Toplam          \x11"
                                        "            1.234,50"));
    EXPECT_FALSE(m_port.IsOpen());

    // The settings are read again at every update.
    m_settings.Set("DISPLAYTYPE", QStringLiteral("5"));
    DisplayeVeriGonder(m_port, 0, QStringLiteral("Сыр"), QStringLiteral("TRY"), 4, 4);
    // "Сыр" is 91 EB E0 in code page 866, so 17 blanks fill the line.
    EXPECT_EQ(m_pair.Read(), QByteArray("\x0C\x11\x91\xEB\xE0"
                                        "                 \x11"
                                        "            4,00 TRY"));
}

TEST_F(PoleDisplayPort, NothingIsSentWithoutADisplayOrPort)
{
    // Type 0, port 0 and the types 9 and 7 must each leave the line silent and the port closed.
    const struct
    {
        const char *type;
        const char *port;
    } cases[] = {{"0", "3"}, {"3", "0"}, {"9", "3"}, {"7", "3"}};
    for (const auto &c : cases) {
        m_settings.Set("DISPLAYTYPE", QLatin1String(c.type));
        m_settings.Set("DISPLAYCOMPORT", QLatin1String(c.port));
        DisplayeVeriGonder(m_port, 1, QStringLiteral("Para Üstü"), QString(), 5, 5);
        EXPECT_EQ(m_pair.Read(), QByteArray()) << c.type << " " << c.port;
        EXPECT_FALSE(m_port.IsOpen());
    }
}

TEST_F(PoleDisplayPort, AMissingOrBusyPortIsSkippedAndTheNextUpdateGetsThrough)
{
    // COM4 leads nowhere.
    Deployment::SetValue(QStringLiteral("SerialPortCOM4"), m_folder.File(QStringLiteral("none")));
    m_settings.Set("DISPLAYCOMPORT", QStringLiteral("4"));
    DisplayeVeriGonder(m_port, 1, QStringLiteral("Ara Toplam"), QString(), 1, 1);
    EXPECT_FALSE(m_port.IsOpen());

    // Another program holds COM3.
    m_settings.Set("DISPLAYCOMPORT", QStringLiteral("3"));
    {
        // QSerialPort opens a port for exclusive use, so the till cannot open it while this object
        // lives. The end of the block destroys it and frees the port.
        QSerialPort other(m_pair.TillEnd());
        ASSERT_TRUE(other.open(QIODevice::ReadWrite));
        DisplayeVeriGonder(m_port, 1, QStringLiteral("Ara Toplam"), QString(), 1, 1);
        EXPECT_FALSE(m_port.IsOpen());
        EXPECT_EQ(m_pair.Read(), QByteArray());
    }
    DisplayeVeriGonder(m_port, 1, QStringLiteral("Ara Toplam"), QString(), 1, 1);
    // Exactly one update arrives, which shows that the skipped text was not kept for later.
    EXPECT_EQ(m_pair.Read(), QByteArray("\x0C\x11"
                                        "Ara Toplam          \x11"
                                        "                1,00"));
}

TEST_F(PoleDisplayPort, TheCanteenLinesCarryNoCurrency)
{
    SessionValues &s = Session();
    s.RaporParaBirimiKodu = QStringLiteral("USD");
    m_settings.Set("DISPLAYLINE2TYPE", QStringLiteral("1"));
    // Price and total differ so that the result tells them apart: line type 1 picks 60. The report
    // currency is set to USD to show that these lines leave it out.
    MusteriDisplayineYaz(0, QStringLiteral("Tost"), m_port, 20, 60);
    EXPECT_EQ(m_pair.Read(), QByteArray("\x0C\x11"
                                        "Tost                \x11"
                                        "               60,00"));
    MusteriDisplayineYaz(1, QStringLiteral("Ara Toplam"), m_port, 60, 60);
    EXPECT_EQ(m_pair.Read(), QByteArray("\x0C\x11"
                                        "Ara Toplam          \x11"
                                        "               60,00"));
}

TEST(SerialPortNames, MapComNumbersToDevicePaths)
{
    TempProgramFolder folder;
    // COM numbers start at 1 and ttyS numbers at 0, so COM12 is ttyS11.
    EXPECT_EQ(SerialPort::DevicePath(QStringLiteral("COM1")), QStringLiteral("/dev/ttyS0"));
    EXPECT_EQ(SerialPort::DevicePath(QStringLiteral("COM12")), QStringLiteral("/dev/ttyS11"));
    Deployment::SetValue(QStringLiteral("SerialPortCOM3"), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(SerialPort::DevicePath(QStringLiteral("COM3")), QStringLiteral("/dev/ttyUSB0"));
    // Only COM with a number from 1 up and nothing after it is accepted; the rest give an empty
    // path. "COM3/../x" is refused although COM3 has a setting of its own by now.
    for (const char *bad : {"COM0", "COM", "COMx", "COM3/../x", "/dev/sda", "LPT1", "COM-1"})
        EXPECT_EQ(SerialPort::DevicePath(QLatin1String(bad)), QString()) << bad;
}

} // namespace
