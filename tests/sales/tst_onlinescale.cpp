#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

#include "ModalHelpers.h"
#include "QtPrinters.h"
#include "ScriptedMessages.h"
#include "SerialPair.h"
#include "TestFixtures.h"
#include "UnitOnlineScale.h"

#include "OnlineScale.h"
#include "Session.h"
#include "app/FormatSettings.h"
#include "serial/QtSerialPort.h"

// The online scale on a real serial line: a socat pty pair with the scale
// stand-in of devsim on its device end, read through Qt Serial Port, and the
// weight form driven by keys and touches on the offscreen platform.

namespace {

struct ReplyCase
{
    int type;
    QByteArray reply;
    char decimal;
    const char *cleaned;
    double weight;
};

// The scale stand-in on the device end of a fresh pty pair, mapped to COM4.
class ScaleLine
{
public:
    bool Start(int type, const QStringList &args, QString &error)
    {
        if (!m_pair.Ready()) {
            error = QStringLiteral("socat made no pty pair");
            return false;
        }
        m_pair.MapPort(4);
        m_journal = m_folder.File(QStringLiteral("scale.log"));
        m_sim.setProgram(QStringLiteral(RUVO_DEVSIM));
        m_sim.setArguments(QStringList{QStringLiteral("scale"), QStringLiteral("--device"),
                                       m_pair.PeerEnd(), QStringLiteral("--type"),
                                       QString::number(type), QStringLiteral("--journal"),
                                       m_journal, QStringLiteral("--max-seconds"),
                                       QStringLiteral("120")} +
                           args);
        m_sim.start();
        if (!m_sim.waitForReadyRead(10000) || !m_sim.readLine().startsWith("READY")) {
            error = QStringLiteral("devsim scale did not start: ") +
                    QString::fromUtf8(m_sim.readAllStandardError());
            return false;
        }
        return true;
    }
    ~ScaleLine()
    {
        if (m_sim.state() != QProcess::NotRunning) {
            m_sim.terminate();
            if (!m_sim.waitForFinished(3000)) {
                m_sim.kill();
                m_sim.waitForFinished(3000);
            }
        }
    }
    // A protocol 4 scale sends its weight now.
    void Send()
    {
        m_sim.write("send\n");
        m_sim.waitForBytesWritten(5000);
    }
    // What the scale received, one chunk a line, as hex.
    QStringList Requests() const
    {
        QFile f(m_journal);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList out;
        for (const QByteArray &line : f.readAll().split('\n')) {
            if (line.startsWith("request "))
                out << QString::fromLatin1(line.mid(8));
        }
        return out;
    }

private:
    TempProgramFolder m_folder;
    SerialPair m_pair{false};
    QProcess m_sim;
    QString m_journal;
};

// A port that lets a protocol 4 scale send once the line is open and read.
class SendingPort : public QtSerialPort
{
public:
    explicit SendingPort(ScaleLine &line)
        : m_line(line)
    {
    }
    bool Read(int waitMs, int maxBytes, QByteArray &bytes) override
    {
        m_line.Send();
        return QtSerialPort::Read(waitMs, maxBytes, bytes);
    }

private:
    ScaleLine &m_line;
};

TTeraziAyarlari Ayarlar(int type, int baudRate = 0)
{
    TTeraziAyarlari a;
    a.SCALETYPE = type;
    a.SCALECOMPORT = 4;
    a.BAUDRATE = baudRate;
    return a;
}

} // namespace

TEST(OnlineScale, RepliesAreCleanedByProtocolAndReadInTheUsersFormat)
{
    const ReplyCase cases[] = {
        {1,
         QByteArray("\x02"
                    "1.250\x03"),
         ',', "1,250", 1.25},
        {4, QByteArray("ST 0.745 kg\r\n"), ',', "0,745", 0.745},
        {5, QByteArray("2,100kg"), ',', "2,100", 2.1},
        {5, QByteArray(" 2.100 kg "), ',', "2,100", 2.1},
        {1,
         QByteArray("\x02"
                    "1,250\x03"),
         '.', "1.250", 1.25},
        {0, QByteArray("3.5\r\n"), ',', "3,5", 3.5},
        // Protocol 1 keeps the unit and the blanks: no number.
        {1, QByteArray("1.250 kg"), ',', "1,250 kg", 0},
        {1, QByteArray("abc"), ',', "abc", 0},
        {1, QByteArray("1.2.5"), ',', "1,2,5", 0},
        {1, QByteArray(), ',', "", 0},
        {4, QByteArray("ST"), ',', "", 0},
        {0, QByteArray("nan"), ',', "nan", 0},
    };
    for (const ReplyCase &c : cases) {
        FormatSettings::Current().decimalSeparator = QLatin1Char(c.decimal);
        FormatSettings::Current().thousandSeparator = QLatin1Char(c.decimal == ',' ? '.' : ',');
        const QString cleaned = TeraziCevabiniTemizle(c.reply, c.type, QLatin1Char(c.decimal));
        EXPECT_EQ(cleaned, QString::fromLatin1(c.cleaned)) << c.reply.toHex().constData();
        EXPECT_DOUBLE_EQ(TeraziAgirligi(cleaned), c.weight) << c.reply.toHex().constData();
    }
    FormatSettings::Reset();

    const int baudRates[][2] = {{0, 9600},   {1, 19200}, {2, 38400}, {3, 57600},
                                {4, 115200}, {5, 9600},  {-1, 9600}};
    for (const auto &b : baudRates)
        EXPECT_EQ(TeraziBaudHizi(b[0]), b[1]) << b[0];
    EXPECT_EQ(TeraziIstegi(1), QByteArray("$"));
    EXPECT_EQ(TeraziIstegi(5), QByteArray("$"));
    EXPECT_EQ(TeraziIstegi(4), QByteArray());
    EXPECT_EQ(TeraziIstegi(0), QByteArray());
    EXPECT_NEAR(NetAgirlikHesapla(0.745, 0.050), 0.695, 1e-12);
    EXPECT_DOUBLE_EQ(NetAgirlikHesapla(0.745, 1), 0);
    EXPECT_DOUBLE_EQ(NetAgirlikHesapla(1.25, 0), 1.25);
}

struct LineCase
{
    const char *name;
    int type;
    QStringList args;
    QByteArray reply;
    QStringList requests;
};

class ScaleReading : public ::testing::TestWithParam<LineCase>
{
};

TEST_P(ScaleReading, AsksByProtocolReadsWhatCameAndFreesThePort)
{
    const LineCase &c = GetParam();
    ScaleLine line;
    QString error;
    ASSERT_TRUE(line.Start(c.type, c.args, error)) << error.toStdString();
    // Two readings in a row: the first leaves the port free for the second.
    for (int i = 0; i < 2; ++i) {
        SendingPort port(line);
        const TTeraziOkumasi okuma = TeraziyiOku(port, Ayarlar(c.type, 2));
        ASSERT_TRUE(okuma.Basarili) << okuma.Hata.toStdString();
        EXPECT_EQ(okuma.Cevap, c.reply) << c.name << " reading " << i;
        EXPECT_FALSE(port.IsOpen());
    }
    EXPECT_EQ(line.Requests(), c.requests) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Protocols, ScaleReading,
    ::testing::Values(LineCase{"protocol1",
                               1,
                               {QStringLiteral("--reply"), QStringLiteral("1.250")},
                               QByteArray("\x02"
                                          "1.250\x03"),
                               {QStringLiteral("24"), QStringLiteral("24")}},
                      LineCase{"protocol5",
                               5,
                               {QStringLiteral("--reply"), QStringLiteral("2,100")},
                               QByteArray("2,100kg"),
                               {QStringLiteral("24"), QStringLiteral("24")}},
                      LineCase{"protocol4",
                               4,
                               {QStringLiteral("--reply"), QStringLiteral("0.745")},
                               QByteArray("ST 0.745 kg\r\n"),
                               {}},
                      LineCase{"silent",
                               1,
                               {QStringLiteral("--silent")},
                               QByteArray(),
                               {QStringLiteral("24"), QStringLiteral("24")}},
                      LineCase{"garbage",
                               1,
                               {QStringLiteral("--raw"), QStringLiteral("--reply"),
                                QStringLiteral("?x#")},
                               QByteArray("?x#"),
                               {QStringLiteral("24"), QStringLiteral("24")}}),
    [](const ::testing::TestParamInfo<LineCase> &i) { return std::string(i.param.name); });

TEST(OnlineScale, APortThatCannotBeOpenedIsAFailureWithItsReason)
{
    TempProgramFolder folder;
    SerialPair pair(false);
    ASSERT_TRUE(pair.Ready());
    QtSerialPort port;
    const QString missing = folder.File(QStringLiteral("no-such-port"));
    Deployment::SetValue(QStringLiteral("SerialPortCOM4"), missing);
    const TTeraziOkumasi okuma = TeraziyiOku(port, Ayarlar(1));
    EXPECT_FALSE(okuma.Basarili);
    EXPECT_TRUE(okuma.Hata.startsWith(missing)) << okuma.Hata.toStdString();
    EXPECT_TRUE(okuma.Cevap.isEmpty());
}

namespace {

class WeightForm : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FormatSettings::Reset();
        Session().SCALETYPE = 1;
        Session().SCALECOMPORT = 4;
        Session().BAUDRATE = 0;
    }
    void TearDown() override { Session().SCALETYPE = 0; }

    // Opens the form, lets `steps` work on it, and gives back the weight.
    double Run(const std::function<void(TformOnlineScale *)> &steps, bool &accepted)
    {
        AnswerModalOf<TformOnlineScale>(steps);
        return TformOnlineScale::TerazidenBilgiOku(QStringLiteral("T0002"), QStringLiteral("Muz"),
                                                   QStringLiteral("KG"), accepted);
    }
    static bool WaitForGross(TformOnlineScale *f, const QString &text)
    {
        return QTest::qWaitFor([&] { return f->currEdtAgirlik->text() == text; }, 10000);
    }

    ScriptedMessages m_messages;
};

} // namespace

TEST_F(WeightForm, ReadsOnShowAndOnTheButtonTakesATareAndHandsBackTheNet)
{
    ScaleLine line;
    QString error;
    ASSERT_TRUE(line.Start(1,
                           {QStringLiteral("--reply"), QStringLiteral("1.250"),
                            QStringLiteral("--reply"), QStringLiteral("1.300")},
                           error))
        << error.toStdString();
    QStringList seen;
    bool accepted = false;
    const double weight = Run(
        [&](TformOnlineScale *f) {
            seen << f->windowTitle() << f->edtMalzemeKodu->text() << f->edtMalzemeAciklamasi->text()
                 << f->edtBirimKodu->text();
            EXPECT_TRUE(WaitForGross(f, QStringLiteral("1,250")));
            seen << f->currEdtNetAgirlik->text();
            Tap(f, "lblButtons_TerazidenBilgiOku");
            EXPECT_TRUE(WaitForGross(f, QStringLiteral("1,300")));
            f->currEdtDara->setFocus();
            f->currEdtDara->selectAll();
            // Neither a sign nor an exponent gets in.
            QTest::keyClicks(f->currEdtDara, QStringLiteral("-0,0e5E0"));
            seen << f->currEdtDara->text() << f->currEdtNetAgirlik->text();
            Tap(f, "lblButtons_Tamam");
        },
        accepted);
    EXPECT_EQ(seen,
              (QStringList{QStringLiteral("Ağırlık Girişi"), QStringLiteral("T0002"),
                           QStringLiteral("Muz"), QStringLiteral("KG"), QStringLiteral("1,250"),
                           QStringLiteral("0,050"), QStringLiteral("1,250")}));
    EXPECT_TRUE(accepted);
    EXPECT_DOUBLE_EQ(weight, 1.25);
    EXPECT_EQ(line.Requests(), (QStringList{QStringLiteral("24"), QStringLiteral("24")}));
    EXPECT_TRUE(m_messages.All().isEmpty()) << m_messages.Texts().join('|').toStdString();
}

TEST_F(WeightForm, ATypedNetWeightGoesBackOnEnterAndNoWeightKeepsTheFormOpen)
{
    ScaleLine line;
    QString error;
    ASSERT_TRUE(line.Start(1, {QStringLiteral("--silent")}, error)) << error.toStdString();

    // No reply: gross and net 0, "Tamam" refuses, the typed net goes back on Enter.
    bool accepted = false;
    double weight = Run(
        [&](TformOnlineScale *f) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return line.Requests().size() == 1; }, 10000));
            Tap(f, "lblButtons_Tamam");
            EXPECT_TRUE(f->isVisible());
            EXPECT_EQ(f->currEdtAgirlik->text(), QStringLiteral("0,000"));
            f->currEdtNetAgirlik->setFocus();
            f->currEdtNetAgirlik->selectAll();
            QTest::keyClicks(f->currEdtNetAgirlik, QStringLiteral("0,875"));
            QTest::keyClick(f->currEdtNetAgirlik, Qt::Key_Return);
        },
        accepted);
    EXPECT_TRUE(accepted);
    EXPECT_DOUBLE_EQ(weight, 0.875);
    EXPECT_EQ(m_messages.Texts(), QStringList{QStringLiteral("Ağırlık bilgisi girilmelidir.")});

    // "Vazgeç" gives 0 and false.
    m_messages.Clear();
    weight = Run([&](TformOnlineScale *f) { Tap(f, "lblButtons_Vazgec"); }, accepted);
    EXPECT_FALSE(accepted);
    EXPECT_DOUBLE_EQ(weight, 0);
}

TEST_F(WeightForm, APortErrorIsShownAndLeavesTheWeights)
{
    TempProgramFolder folder;
    const QString missing = folder.File(QStringLiteral("no-such-port"));
    Deployment::SetValue(QStringLiteral("SerialPortCOM4"), missing);
    bool accepted = false;
    QString net;
    Run(
        [&](TformOnlineScale *f) {
            f->currEdtDara->setText(QStringLiteral("0,100"));
            f->currEdtNetAgirlik->setText(QStringLiteral("2,000"));
            Tap(f, "lblButtons_TerazidenBilgiOku");
            net = f->currEdtNetAgirlik->text();
            EXPECT_EQ(f->currEdtAgirlik->text(), QStringLiteral("0,000"));
            Tap(f, "lblButtons_Vazgec");
        },
        accepted);
    EXPECT_EQ(net, QStringLiteral("2,000"));
    ASSERT_FALSE(m_messages.Texts().isEmpty());
    EXPECT_TRUE(m_messages.Texts().first().startsWith(QStringLiteral("Hata: ") + missing))
        << m_messages.Texts().join('|').toStdString();
}
