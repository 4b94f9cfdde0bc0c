/*
 * Drives the cash box client behind TECRUtility against simulator processes and judges it by what
 * it leaves behind: the error code and message, the requests in the simulator's journal and the
 * text in the log folder. CashBoxLink fills Session() by hand and starts a simulator for the
 * transport under test, while CashBoxStore keeps the settings in database rows and receives mail
 * in an SMTP sink. Both fixtures work on process-wide state (the session, the timing scale, the
 * utility object), so their TearDown puts it back. A change to Session() has to be followed by
 * PublishSession() before the client is called.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>

#include "DevsimHttp.h"
#include "DevsimSmtp.h"
#include "QtPrinters.h"
#include "ScriptedMessages.h"
#include "TestFixtures.h"

#include "CashBoxMail.h"
#include "CashBoxTransport.h"
#include "Connections.h"
#include "DeviceDates.h"
#include "DeviceParameters.h"
#include "DeviceTiming.h"
#include "DeviceWorker.h"
#include "ECRConnectCashBox.h"
#include "ECRUtility.h"
#include "JsonReader.h"
#include "Logs.h"
#include "Session.h"
#include "SqlHelpers.h"
#include "app/Deployment.h"
#include "app/FormatSettings.h"

// The cash box: settings, the four transports, the connection, the shift
// opening, the connection test and the error mail, against `devsim cashbox`
// and `devsim smtp` on 127.0.0.1.

namespace {

// UTF-8 bytes, so it has to go through fromUtf8. The space and the non-ASCII letters matter: the
// signed transport sends the name without the space, the other bodies checked here keep it.
const char *kCashier = "Ayşe Yılmaz";

// Joins the text of the files in the folder, so a test can search the log without knowing the file
// names. A missing folder or a file that does not open adds nothing.
QString Log(const QString &folder)
{
    QString all;
    for (const QString &f : QDir(folder).entryList(QDir::Files)) {
        // The name is appended directly, so the folder has to end in a slash, as the LogFolder set
        // by both fixtures does.
        QFile file(folder + f);
        if (file.open(QIODevice::ReadOnly))
            all += QString::fromUtf8(file.readAll());
    }
    return all;
}

// Names each request by its operation if the journal line has one, otherwise by its path. A ZeroMQ
// request reads as "getInfo", a signed one as "/get_info".
QStringList Operations(const QList<QJsonObject> &journal)
{
    QStringList out;
    for (const QJsonObject &line : journal) {
        if (line.contains(QStringLiteral("operation")))
            out << line.value(QStringLiteral("operation")).toString();
        else
            out << line.value(QStringLiteral("path")).toString();
    }
    return out;
}

// For the transport that puts the operation inside the JSON body instead of in the path. A body
// that does not parse gives an empty string, so a comparison fails rather than crashes.
QString RestOperation(const QJsonObject &line)
{
    return QJsonDocument::fromJson(line.value(QStringLiteral("body")).toString().toUtf8())
        .object()
        .value(QStringLiteral("operation"))
        .toString();
}

// A self-signed certificate for 127.0.0.1, made once for the whole run.
struct TestCertificate
{
    // Has to stay the first member: the initialisers of cert and key call dir.filePath(), and
    // members are built in the order of their declaration.
    QTemporaryDir dir;
    QString cert = dir.filePath(QStringLiteral("cert.pem"));
    QString key = dir.filePath(QStringLiteral("key.pem"));
    bool ok = false;

    TestCertificate()
    {
        QProcess openssl;
        // The key is written without a passphrase because nothing could type one in for the
        // simulator. The subjectAltName entry is there because clients connect to an IP address,
        // and a certificate check compares that address with this entry.
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                       QStringLiteral("rsa:2048"), QStringLiteral("-nodes"),
                       QStringLiteral("-keyout"), key, QStringLiteral("-out"), cert,
                       QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                       QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                       QStringLiteral("subjectAltName=IP:127.0.0.1")});
        // The order counts: exitCode() means something only after the process has finished. If
        // openssl is not installed or takes over 60 seconds, ok stays false, and tests that need
        // the files assert on it first.
        ok = openssl.waitForFinished(60000) && openssl.exitCode() == 0;
    }
    // Built on the first call, so runs without a TLS test never start openssl. The temporary
    // folder lives until the program ends, which keeps the returned paths valid for later tests.
    static const TestCertificate &Get()
    {
        static const TestCertificate c;
        return c;
    }
};

// Fixture for tests that need a cash box but no database. SetUp gives settings common to the
// transports, and Start() then adjusts the few that depend on the mode.
class CashBoxLink : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Shortens the device waits for the test run. The scale belongs to the process, so
        // TearDown has to set it back to 1.
        DeviceTiming::SetScale(0.01);
        Session() = SessionValues{};
        Session().CashBoxModu = true;
        Session().CashierCode = QStringLiteral("K01");
        Session().CashierName = QString::fromUtf8(kCashier);
        // The trailing slash is needed by Log(), which puts file names straight after it.
        Session().LogFolder = m_folder.File(QStringLiteral("Log/"));
        QDir().mkpath(Session().LogFolder);
        CashBoxAyarlari &c = Session().CashBox;
        c.IPNO = QStringLiteral("127.0.0.1");
        c.ECRPWD = QStringLiteral("1234");
        c.TERMINALID = QStringLiteral("FN-0001");
        c.MERCHANTID = QStringLiteral("merchant-key");
        c.ECRLOGIN = QStringLiteral("kassir@example.az");
        c.DetayliLog = true;
        PublishSession();
        // A global flag that cuts the connection down to the login. It is cleared here and in
        // TearDown, so a test that sets it cannot shorten the connections of the next one.
        CashBoxSadeceGiris = false;
        m_u = ECRUtilityOlustur();
    }
    void TearDown() override
    {
        // The utility object goes first, while the session is still filled; m_u must not be used
        // after this.
        ECRUtilityKaldir();
        CashBoxSadeceGiris = false;
        Session() = SessionValues{};
        PublishSession();
        DeviceTiming::SetScale(1);
    }

    // Starts the cash box of a mode and points the settings at it.
    void Start(TTokenEntegratorTipi kind, const QByteArray &scenario = R"({"replies": []})")
    {
        // Indexed by the enum value, so the list has to keep the order of TTokenEntegratorTipi:
        // tetToken1 picks "zmq" and tetToken4 picks "restjson".
        static const char *modes[] = {"zmq", "signed", "webkassa", "restjson"};
        // A second Start() in one test replaces the simulator, and the journal begins empty again.
        // The loops that compare journal sizes per case rely on this.
        m_sim = std::make_unique<DevsimHttp>(
            scenario,
            QStringList{QStringLiteral("--mode"), QLatin1String(modes[kind]),
                        QStringLiteral("--password"), QStringLiteral("secret-pw")},
            "cashbox");
        ASSERT_TRUE(m_sim->Ok()) << m_sim->Errors().toStdString();
        CashBoxAyarlari &c = Session().CashBox;
        c.EntegratorTipi = kind;
        // From tetToken3 on the setting holds an account password, which must equal the --password
        // given to the simulator above. The two earlier transports send it as a PIN.
        c.ECRPWD = kind >= tetToken3 ? QStringLiteral("secret-pw") : QStringLiteral("1234");
        c.PORTNO = QString::number(m_sim->Port());
        c.IPNO = kind >= tetToken3 ? QStringLiteral("http://127.0.0.1:%1").arg(m_sim->Port())
                                   : QStringLiteral("127.0.0.1");
        PublishSession();
    }
    QString LogText() const { return Log(Session().LogFolder); }
    // Code and message in one string, so one comparison covers both. With no error set it reads "
    // - ", which is what the tests compare with for "no text".
    QString Error() const
    {
        return m_u->pbl_strHataKodu + QStringLiteral(" - ") + m_u->pbl_strHataMesaji;
    }

    TempProgramFolder m_folder;
    // Stands in for message boxes and records their texts, so a test can prove that nothing was
    // shown to the user.
    ScriptedMessages m_messages;
    std::unique_ptr<DevsimHttp> m_sim;
    // Not deleted by the fixture: ECRUtilityOlustur() hands it out and ECRUtilityKaldir() takes it
    // away.
    TECRUtility *m_u = nullptr;
};

} // namespace

TEST(CashBoxSigning, Base64Sha1AndTheSignedBody)
{
    // The input is three bytes in UTF-8, C4 9F 3D, which make exactly four characters and no
    // padding. Encoding from another character set would give a different text.
    EXPECT_EQ(TECRUtility::fnBase64Kodla(QStringLiteral("ğ=")), QStringLiteral("xJ89"));
    // The digest comes back in upper case. Signing needs lower case, hence the toLower() further
    // down.
    EXPECT_EQ(TECRUtility::fnSHA1HexOzet(QStringLiteral("abc")),
              QStringLiteral("A9993E364706816ABA3E25717850C26C9CD0D89D"));
    // Spaces and line breaks go, even inside a quoted value ("b c" becomes "bc"), but the tab
    // stays. This is why the signed transport sends the cashier's name as one word.
    EXPECT_EQ(TECRUtility::fnBosluklariSil(QStringLiteral("{ \"a\" :\r\n\t\"b c\"\n}")),
              QStringLiteral("{\"a\":\t\"bc\"}"));

    const CashBox::ImzaliGovde g =
        CashBox::Imzala(QStringLiteral("{\"employeeName\":\"AyşeYılmaz\"}"), QStringLiteral("k"));
    EXPECT_EQ(g.Govde().count(QLatin1Char('=')), 2); // "data=" and "&sign=" only
    // The signature is Base64 of 40 hex digits. That is 13 groups of three and one byte over, so
    // it always ends in two padding signs, which travel escaped as %3D.
    EXPECT_TRUE(g.sign.endsWith(QStringLiteral("%3D%3D")));
    // The JSON is 31 bytes in UTF-8, because two of its letters take two bytes each. 31 leaves one
    // over a multiple of three, so data also ends in two escaped padding signs, and they are
    // restored before the hash is recomputed.
    QString data = g.data;
    data.replace(QStringLiteral("%3D"), QStringLiteral("="));
    QString sign = g.sign;
    sign.replace(QStringLiteral("%3D"), QStringLiteral("="));
    // 40 hex digits make 14 groups of four characters, 56 in all, once the escapes are undone.
    EXPECT_EQ(sign.size(), 56);
    // The hash covers the Base64 text with its real "=" signs followed by the key, not the escaped
    // form that is sent. Hashing the escaped text would give another signature.
    EXPECT_EQ(sign, TECRUtility::fnBase64Kodla(
                        TECRUtility::fnSHA1HexOzet(data + QStringLiteral("k")).toLower()));
    EXPECT_EQ(QString::fromUtf8(QByteArray::fromBase64(data.toLatin1())),
              QStringLiteral("{\"employeeName\":\"AyşeYılmaz\"}"));
}

TEST(CashBoxReplies, CodesThatAreNotNumbersReadAsMinus99)
{
    // A whole number counts whether it is written as a number or as a string, so "17" reads as 17.
    // A fraction, a boolean, null or a missing code gives -99, and the reply is still accepted as
    // a reply.
    const struct
    {
        const char *reply;
        int code;
    } cases[] = {{R"({"code":0})", 0},     {R"({"code":"17"})", 17},    {R"({"code":"abc"})", -99},
                 {R"({"code":1.5})", -99}, {R"({"message":"x"})", -99}, {R"({"code":null})", -99},
                 {R"({"code":true})", -99}};
    for (const auto &c : cases)
        EXPECT_EQ(CashBox::CevabiOku(QString::fromUtf8(c.reply)).code, c.code) << c.reply;
    // These are not JSON objects at all, so no code can be given and the reader throws instead of
    // returning -99. An array counts as broken too, although it is valid JSON.
    for (const char *bad : {"", "   ", "not json", "[1,2]", "{\"code\":"})
        EXPECT_THROW(CashBox::CevabiOku(QString::fromUtf8(bad)), CashBox::IstekHatasi) << bad;
}

TEST(CashBoxAddresses, AnAddressHoldingHttpIsUsedAsItStands)
{
    // The rule looks for "http" anywhere in the address, not for a scheme at its start. The path
    // is appended without a separator, so it brings its own slash or is empty.
    const struct
    {
        const char *ipno, *path, *url;
    } cases[] = {
        {"kassa.local", "/api/Authorize", "https://kassa.local/api/Authorize"},
        {"http://10.0.0.5:8080", "/api/Check", "http://10.0.0.5:8080/api/Check"},
        {"https://devkkm.webkassa.kz", "", "https://devkkm.webkassa.kz"},
        {"myhttpbox", "/api/ZReport", "myhttpbox/api/ZReport"}, // "http" in a host name
    };
    for (const auto &c : cases)
        EXPECT_EQ(CashBox::RestAdresi(QLatin1String(c.ipno), QLatin1String(c.path)),
                  QLatin1String(c.url));
}

TEST_F(CashBoxLink, WebkassaOverHttpsTrustsOnlyTheConfiguredCertificates)
{
    const TestCertificate &cert = TestCertificate::Get();
    ASSERT_TRUE(cert.ok);
    m_sim = std::make_unique<DevsimHttp>(
        QByteArray(R"({"replies": []})"),
        QStringList{QStringLiteral("--mode"), QStringLiteral("webkassa"),
                    QStringLiteral("--password"), QStringLiteral("secret-pw"),
                    QStringLiteral("--tls-cert"), cert.cert, QStringLiteral("--tls-key"), cert.key},
        "cashbox");
    ASSERT_TRUE(m_sim->Ok()) << m_sim->Errors().toStdString();
    CashBoxAyarlari &c = Session().CashBox;
    c.EntegratorTipi = tetToken3;
    c.ECRPWD = QStringLiteral("secret-pw");
    c.IPNO = QStringLiteral("127.0.0.1:%1").arg(m_sim->Port()); // "https://" is put in front
    PublishSession();
    // No certificate is configured yet, so the self-signed one is refused during the handshake.
    // The empty journal shows that the login and password were never sent.
    EXPECT_FALSE(m_u->CashBoxCihazaBaglan());
    EXPECT_EQ(m_u->pbl_strHataKodu, QStringLiteral("-1003"));
    EXPECT_TRUE(m_sim->Journal().isEmpty());

    // Takes effect on the next connection of the same utility object; nothing has to be created
    // again.
    Deployment::SetValue(QStringLiteral("CashBoxCaCertificates"), cert.cert);
    EXPECT_TRUE(m_u->CashBoxCihazaBaglan()) << Error().toStdString();
    EXPECT_EQ(Operations(m_sim->Journal()), QStringList{"/api/Authorize"});
}

TEST_F(CashBoxLink, ZeroMqConnectionRunsInfoLoginShiftAndDeposit)
{
    Start(tetToken1);
    ASSERT_TRUE(m_u->CashBoxCihazaBaglan()) << Error().toStdString();
    const QList<QJsonObject> j = m_sim->Journal();
    ASSERT_EQ(Operations(j), (QStringList{"getInfo", "toLogin", "openShift", "createDocument"}));
    // The request text as it was received. Comparing text and not parsed JSON also fixes the order
    // of the keys and the absence of spaces.
    const auto raw = [&](int i) { return j[i].value(QStringLiteral("raw")).toString(); };
    EXPECT_EQ(raw(0), QStringLiteral(R"({"operationId":"getInfo","version":1})"));
    EXPECT_EQ(
        raw(1),
        QStringLiteral(
            R"({"parameters":{"pin":"1234","role":"admin","cashregister_factory_number":"FN-0001"},"operationId":"toLogin","version":1})"));
    // The token in this request is the one toLogin returned, so the login has to come before the
    // shift and the deposit.
    EXPECT_EQ(
        raw(2),
        QStringLiteral(
            R"({"parameters":{"access_token":"zmq-1"},"operationId":"openShift","version":1})"));
    // The deposit is for zero and keeps two decimals, 0.00. A JSON writer that shortens numbers
    // would send 0 and fail here.
    EXPECT_EQ(
        raw(3),
        QString::fromUtf8(
            R"({"parameters":{"access_token":"zmq-1","doc_type":"deposit","data":{"cashier":"Ayşe Yılmaz","currency":"AZN","sum":0.00}},"operationId":"createDocument","version":1})"));

    EXPECT_EQ(m_u->CashBoxErisimAnahtari, QStringLiteral("zmq-1"));
    EXPECT_EQ(m_u->CashBoxKimlikBilgileri.cashbox_tax_number,
              QStringLiteral("1234567891")); // trimmed
    EXPECT_EQ(m_u->CashBoxKimlikBilgileri.last_online_time, QStringLiteral("2026-12-16T05:45:09Z"));
    EXPECT_EQ(m_u->CashBoxQrAdresi, QStringLiteral("https://monitoring.e-kassa.az/#/index?doc="));
    EXPECT_TRUE(m_messages.All().isEmpty());

    const QString log = LogText();
    EXPECT_TRUE(log.contains(QStringLiteral("-- CashBoxCihazaBaglan Start --")));
    EXPECT_TRUE(log.contains(QStringLiteral("-- CashBoxCihazaBaglan End   --")));
    // The log keeps the shape of the request but hides the PIN, and the token must not appear
    // anywhere in it.
    EXPECT_TRUE(log.contains(QStringLiteral("\"pin\":\"******\""))) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("zmq-1")));
    // The closing quote is part of the search because the tax number 1234567891 begins with the
    // same four digits and would match a bare 1234.
    EXPECT_FALSE(log.contains(QStringLiteral("1234\"")));
}

TEST_F(CashBoxLink, ZeroMqPerSaleLoginSendsOnlyTheLogin)
{
    Start(tetToken1);
    // A marker value: if the login-only connection read the device information after all, the
    // simulator's own time would replace it.
    m_u->CashBoxKimlikBilgileri.last_online_time = QStringLiteral("2026-01-02T03:04:05");
    CashBoxSadeceGiris = true;
    ASSERT_TRUE(m_u->CashBoxCihazaBaglan()) << Error().toStdString();
    EXPECT_EQ(Operations(m_sim->Journal()), QStringList{"toLogin"});
    EXPECT_EQ(m_u->CashBoxErisimAnahtari, QStringLiteral("zmq-1"));
    EXPECT_EQ(m_u->CashBoxKimlikBilgileri.last_online_time, QStringLiteral("2026-01-02T03:04:05"));
}

TEST_F(CashBoxLink, ZeroMqFailuresGiveTheirCodesAndMessages)
{
    // Each step is judged in its own way. A refused getInfo passes the device's text on, a refused
    // toLogin keeps the code but gets a fixed text, and a refused openShift does not stop the
    // connection. For createDocument code 105 fails, while code 7 is let through.
    const struct
    {
        const char *name;
        const char *scenario;
        bool result;
        const char *error; // code " - " message
        // How many requests arrived, which tells where the connection stopped: 1 means after
        // getInfo, 2 after toLogin, 4 that the deposit was sent.
        int requests;
    } cases[] = {
        {"info refused",
         R"({"replies":[{"operation":"getInfo","code":3,"message":"Kassa bloklanıb"}]})", false,
         "3 - Kassa bloklanıb", 1},
        {"login refused", R"({"replies":[{"operation":"toLogin","code":401,"message":"bad pin"}]})",
         false, "401 - Vergi Token cihazına bağlantı kurulamadı.", 2},
        {"shift refusal is not judged",
         R"({"replies":[{"operation":"openShift","code":9,"message":"x"}]})", true, " - ", 4},
        {"deposit 105",
         R"({"replies":[{"operation":"createDocument","code":105,"message":"closed"}]})", false,
         "105 - Z Raporu alınmalıdır.", 4},
        {"deposit 7", R"({"replies":[{"operation":"createDocument","code":7,"message":"odd"}]})",
         true, " - ", 4},
        {"code not a number", R"({"replies":[{"operation":"getInfo","code":"abc","message":"m"}]})",
         false, "-99 - m", 1},
        {"reply not JSON", R"({"replies":[{"operation":"getInfo","action":"raw","raw":"<html>"}]})",
         false, "-1003 - ", 1},
        {"blank reply", R"({"replies":[{"operation":"getInfo","action":"blank"}]})", false,
         "-1001 - Vergi Token cihazına bağlanıldı, ancak cihazın cevabı boş geldi.", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Start(tetToken1, c.scenario);
        const bool result = m_u->CashBoxCihazaBaglan();
        EXPECT_EQ(result, c.result);
        // Only the beginning is compared, because the -1003 case goes on with a parser message
        // that the table does not fix.
        EXPECT_TRUE(Error().startsWith(QString::fromUtf8(c.error))) << Error().toStdString();
        EXPECT_EQ(m_sim->Journal().size(), c.requests);
        if (!c.result) {
            // A failed connection has to leave the same code and message in the log as in the
            // error fields.
            EXPECT_TRUE(LogText().contains(Error().trimmed())) << "the failure line";
        }
    }
}

TEST_F(CashBoxLink, ZeroMqWaitIsCountedInPausesOf100Ms)
{
    // EMQDELAY is in seconds and each pause stands for 100 ms, so 15 seconds give 150 pauses and
    // 300 seconds give 3000. These are also the lowest and highest delays that the settings
    // accept.
    for (const auto &[delay, pauses] : {std::pair{15, 150}, std::pair{300, 3000}}) {
        // Nobody listens on the port: the request waits its whole limit.
        Session().CashBox.EntegratorTipi = tetToken1;
        Session().CashBox.PORTNO = QStringLiteral("1");
        Session().CashBox.EMQDELAY = delay;
        PublishSession();
        // The counter runs on through the whole process, so only the difference says anything.
        // Counting pauses instead of measuring time keeps the check valid under the shortened time
        // scale.
        const qint64 before = DeviceTiming::PauseCount();
        EXPECT_FALSE(m_u->CashBoxCihazaBaglan());
        EXPECT_EQ(DeviceTiming::PauseCount() - before, pauses);
        EXPECT_EQ(Error(), QStringLiteral("-1001 - Vergi Token cihazına bağlantı kurulamadı."));
    }
}

TEST_F(CashBoxLink, BadAddressesFailWithoutARequest)
{
    // A blank address ends the attempt quietly: the result is false, but no error code is set.
    Session().CashBox.IPNO = QStringLiteral("  ");
    PublishSession();
    EXPECT_FALSE(m_u->CashBoxCihazaBaglan());
    EXPECT_TRUE(m_u->pbl_strHataKodu.isEmpty());

    Session().CashBox.IPNO = QStringLiteral("127.0.0.1");
    // A port that is not wholly a number is reported as -1003 with a text, unlike the blank
    // address above.
    Session().CashBox.PORTNO = QStringLiteral("55a");
    PublishSession();
    EXPECT_FALSE(m_u->CashBoxCihazaBaglan());
    EXPECT_EQ(m_u->pbl_strHataKodu, QStringLiteral("-1003"));
    EXPECT_FALSE(m_u->pbl_strHataMesaji.isEmpty());
}

TEST_F(CashBoxLink, SignedHttpReadsTheInfoAndOpensTheShift)
{
    Start(tetToken2);
    // A marker value: this transport does not take over a last online time, so it has to survive
    // the connection.
    m_u->CashBoxKimlikBilgileri.last_online_time = QStringLiteral("kept");
    ASSERT_TRUE(m_u->CashBoxCihazaBaglan()) << Error().toStdString();
    const QList<QJsonObject> j = m_sim->Journal();
    ASSERT_EQ(Operations(j), (QStringList{"/get_info", "/open_shift"}));
    for (const QJsonObject &line : j) {
        // The simulator checks each signature and notes any fault here. An empty text means it
        // computed the same one with the shared key.
        EXPECT_EQ(line.value(QStringLiteral("signError")).toString(), QString());
        EXPECT_EQ(DevsimHttp::Header(line, "Content-Type"), QStringLiteral("application/json"));
    }
    // The name arrives without its space because the whitespace is taken out of the JSON before it
    // is signed.
    EXPECT_EQ(j[0].value(QStringLiteral("decoded")).toObject(),
              (QJsonObject{{QStringLiteral("employeeName"), QStringLiteral("AyşeYılmaz")}}));
    EXPECT_EQ(j[1].value(QStringLiteral("decoded"))
                  .toObject()
                  .value(QStringLiteral("pincode"))
                  .toString(),
              QStringLiteral("1234"));
    EXPECT_EQ(m_u->CashBoxKimlikBilgileri.company_name, QStringLiteral("Brevon Market MMC"));
    EXPECT_EQ(m_u->CashBoxKimlikBilgileri.last_online_time, QStringLiteral("kept"));
    const QString log = LogText();
    EXPECT_TRUE(log.contains(QStringLiteral("Gönderilen (open_shift): data=")));
    EXPECT_TRUE(log.contains(QStringLiteral("\"pincode\":\"******\""))) << log.toStdString();
    // The body starts with "data=", five characters, so this takes 20 characters of the Base64
    // after it. They must not be in the log, since anyone could decode them and read the PIN that
    // the log masks.
    EXPECT_FALSE(log.contains(j[1].value(QStringLiteral("body")).toString().mid(5, 20)));
}

TEST_F(CashBoxLink, SignedHttpRefusalsAndAMissingQrAddress)
{
    // The get_info reply counts once. After that the simulator answers by its own rules, which the
    // wrong key further down depends on.
    Start(tetToken2, R"({"replies":[{"path":"/get_info","times":1,"status":200,
        "body":"{\"status\":\"success\",\"company_name\":\"Yeni\"}"},
        {"path":"/open_shift","status":200,"body":"{\"status\":\"error\",\"message\":\"shift\",\"code\":\"12\"}"}]})");
    m_u->CashBoxQrAdresi = QStringLiteral("https://old/");
    // As with ZeroMQ, a refused shift does not fail the connection. The reply also carries no QR
    // address, so the earlier one is kept.
    EXPECT_TRUE(m_u->CashBoxCihazaBaglan());
    EXPECT_EQ(m_u->CashBoxQrAdresi, QStringLiteral("https://old/"));
    EXPECT_EQ(m_u->CashBoxKimlikBilgileri.company_name, QStringLiteral("Yeni"));
    EXPECT_EQ(Error(), QStringLiteral("12 - shift")); // the shift's error stays

    // A wrong signing key is refused by the service.
    Session().CashBox.MERCHANTID = QStringLiteral("other");
    PublishSession();
    EXPECT_FALSE(m_u->CashBoxCihazaBaglan());
    EXPECT_EQ(Error(), QStringLiteral("401 - bad sign"));
    // Two requests from the first connection and one from the second, which stopped at get_info
    // and did not try to open the shift.
    EXPECT_EQ(m_sim->Journal().size(), 3);
}

TEST_F(CashBoxLink, WebkassaAuthorizesOnlyAndReadsItsErrors)
{
    Start(tetToken3);
    // For this transport the receipt address comes from the deployment setting, so it has to be
    // set before connecting.
    Deployment::SetValue(QStringLiteral("WebkassaReceiptSite"),
                         QStringLiteral("https://receipts.test/"));
    ASSERT_TRUE(m_u->CashBoxCihazaBaglan()) << Error().toStdString();
    EXPECT_EQ(Operations(m_sim->Journal()), QStringList{"/api/Authorize"});
    EXPECT_EQ(m_sim->Journal()[0].value(QStringLiteral("body")).toString(),
              QStringLiteral(R"({"Login":"kassir@example.az","Password":"secret-pw"})"));
    EXPECT_EQ(m_u->CashBoxErisimAnahtari, QStringLiteral("wk-1"));
    EXPECT_EQ(m_u->CashBoxQrAdresi, QStringLiteral("https://receipts.test/"));
    EXPECT_EQ(m_u->CashBoxKimlikBilgileri.qr_code_url, QStringLiteral("https://receipts.test/"));
    // Opening the shift succeeds here without sending anything: the journal still holds just the
    // login.
    EXPECT_TRUE(m_u->CashBoxShiftAc());
    EXPECT_EQ(m_sim->Journal().size(), 1);
    EXPECT_FALSE(LogText().contains(QStringLiteral("secret-pw")));

    Session().CashBox.ECRPWD = QStringLiteral("wrong");
    PublishSession();
    EXPECT_FALSE(m_u->CashBoxCihazaBaglan());
    EXPECT_EQ(Error(), QString::fromUtf8("2 - Неверный логин или пароль"));
    EXPECT_EQ(m_u->CashBoxErisimAnahtari, QStringLiteral("wk-1")); // the old token stays
}

TEST_F(CashBoxLink, RestStatusesOutside200To202FailWithoutText)
{
    for (int status : {203, 204, 500}) {
        for (TTokenEntegratorTipi kind : {tetToken3, tetToken4}) {
            SCOPED_TRACE(status);
            // The body holds data but no error text. The status alone has to make the call fail,
            // and for tetToken3 both error fields then stay empty.
            Start(kind,
                  QStringLiteral(R"({"replies":[{"path":"*","status":%1,"body":"{\"Data\":{}}"}]})")
                      .arg(status)
                      .toUtf8());
            EXPECT_FALSE(m_u->CashBoxCihazaBaglan());
            if (kind == tetToken3) {
                EXPECT_EQ(Error(), QStringLiteral(" - "));
            }
        }
    }
}

TEST_F(CashBoxLink, BrokenRepliesAreRepeatedSixTimesUntilASuccess)
{
    // Eight broken replies are exactly enough: seven for the first connection and one for the
    // second. The third connection then gets the simulator's normal answer.
    Start(tetToken3, R"({"replies":[{"path":"/api/Authorize","times":8,"action":"drop-mid-body",
                                     "status":200,"body":"{\"Data\":{\"Token\":\"t\"}}"}]})");
    EXPECT_FALSE(m_u->CashBoxCihazaBaglan());
    // The first request and six repeats.
    EXPECT_EQ(m_sim->Journal().size(), 7);
    // The counter belongs to the utility object and is not cleared by a failure, which is why the
    // next connection starts with no repeats left.
    EXPECT_EQ(m_u->pbl_iInlineRetryCount, 6);
    EXPECT_EQ(m_u->pbl_strHataKodu, QStringLiteral("-1003"));
    EXPECT_TRUE(m_u->pbl_strHataMesaji.startsWith(HttpExchange::kReceiveError));
    EXPECT_TRUE(LogText().contains(QStringLiteral("----- Token3 Authorize Retry (6) -----")));
    EXPECT_FALSE(LogText().contains(QStringLiteral("Retry (7)")));

    // Spent: the next broken reply is not repeated; a success makes repeats available again.
    EXPECT_FALSE(m_u->CashBoxCihazaBaglan());
    EXPECT_EQ(m_sim->Journal().size(), 8);
    EXPECT_TRUE(m_u->CashBoxCihazaBaglan()) << Error().toStdString();
    EXPECT_EQ(m_u->pbl_iInlineRetryCount, 0);
}

TEST_F(CashBoxLink, RestJsonRunsInfoLoginAndShift)
{
    Start(tetToken4);
    ASSERT_TRUE(m_u->CashBoxCihazaBaglan()) << Error().toStdString();
    const QList<QJsonObject> j = m_sim->Journal();
    // Information, login and shift; unlike ZeroMQ, no deposit document follows.
    ASSERT_EQ(j.size(), 3);
    EXPECT_EQ(RestOperation(j[0]), QStringLiteral("getInfo"));
    EXPECT_EQ(RestOperation(j[1]), QStringLiteral("toLogin"));
    EXPECT_EQ(
        j[0].value(QStringLiteral("body")).toString(),
        QStringLiteral(
            R"({"operation":"getInfo","username":"kassir@example.az","password":"secret-pw"})"));
    // The shift request carries the user name and password again, not the token from the login.
    // The sum is written 0.0 here, against 0.00 in the ZeroMQ deposit.
    EXPECT_EQ(
        j[2].value(QStringLiteral("body")).toString(),
        QString::fromUtf8(
            R"({"data":{"sum":0.0},"operation":"openShift","cashierName":"Ayşe Yılmaz","username":"kassir@example.az","password":"secret-pw"})"));
    EXPECT_EQ(DevsimHttp::Header(j[0], "Content-Type"),
              QStringLiteral("application/json; charset=utf-8"));
    EXPECT_EQ(m_u->CashBoxErisimAnahtari, QStringLiteral("rj-1"));
    // The spaces stay in this transport, while the ZeroMQ one trims the same field.
    EXPECT_EQ(m_u->CashBoxKimlikBilgileri.cashbox_tax_number, QStringLiteral(" 1234567891 "));
    EXPECT_TRUE(m_u->CashBoxKimlikBilgileri.firmware_version.isEmpty()); // not read here
    const QString log = LogText();
    EXPECT_TRUE(log.contains(QStringLiteral("\"password\":\"******\"")));
    EXPECT_FALSE(log.contains(QStringLiteral("secret-pw")));
    EXPECT_FALSE(log.contains(QStringLiteral("rj-1")));
}

TEST_F(CashBoxLink, RestJsonFailedLoginIsStillFollowedByTheShift)
{
    // Both steps fail with different errors, so the final text shows which came last. The order
    // matters: code 5 from the login is overwritten by status 500 from the shift.
    Start(
        tetToken4,
        R"({"replies":[{"operation":"toLogin","status":200,"body":"{\"code\":5,\"message\":\"  Locked \"}"},
                                    {"operation":"openShift","status":500,"body":"{\"message\":\"down\"}"}]})");
    EXPECT_FALSE(m_u->CashBoxCihazaBaglan());
    const QList<QJsonObject> j = m_sim->Journal();
    ASSERT_EQ(j.size(), 3);
    EXPECT_EQ(RestOperation(j[2]), QStringLiteral("openShift"));
    EXPECT_EQ(Error(), QStringLiteral("500 - down")); // the shift replaced the login's error
}

TEST_F(CashBoxLink, ConnectionTestReturnsTheReplyAndTheError)
{
    // Filled by each test call: hata with the error text, gelen with the reply as it came.
    QString hata, gelen;
    EXPECT_FALSE(m_u->CashBoxBaglantiTest(tetToken1, QStringLiteral(" "), QStringLiteral("1"), {},
                                          {}, hata, gelen));

    // The refusal counts once, so the second call below meets a working device. It also has to
    // clear the error left by the first.
    Start(tetToken1, R"({"replies":[{"operation":"getInfo","times":1,"code":3,"message":"no"}]})");
    EXPECT_FALSE(m_u->CashBoxBaglantiTest(tetToken1, QStringLiteral("127.0.0.1"),
                                          QString::number(m_sim->Port()), {}, {}, hata, gelen));
    EXPECT_EQ(hata, QStringLiteral("no"));
    EXPECT_TRUE(gelen.contains(QStringLiteral("\"code\":3")));
    EXPECT_TRUE(m_u->CashBoxBaglantiTest(tetToken1, QStringLiteral("127.0.0.1"),
                                         QString::number(m_sim->Port()), {}, {}, hata, gelen));
    EXPECT_TRUE(hata.isEmpty());
    EXPECT_TRUE(gelen.contains(QStringLiteral("company_name")));
    EXPECT_TRUE(
        LogText().contains(QStringLiteral("Gönderilen(Test) : {\"operationId\":\"getInfo\"")));

    // The credentials are checked first and the list of cash boxes is read after that. An error
    // inside the list does not fail the test, it only shows in the returned text.
    Start(tetToken3, R"({"replies":[{"path":"/api/Cashboxes","status":200,
        "body":"{\"Errors\":[{\"Code\":3,\"Text\":\"x\"}]}"}]})");
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(m_sim->Port());
    // The spaces around the login are deliberate: the call still has to succeed with them.
    EXPECT_TRUE(m_u->CashBoxBaglantiTest(tetToken3, base, {}, QStringLiteral(" kassir@example.az "),
                                         QStringLiteral("secret-pw"), hata, gelen));
    EXPECT_TRUE(gelen.contains(QStringLiteral("Errors")));
    EXPECT_FALSE(m_u->CashBoxBaglantiTest(tetToken3, base, {}, QStringLiteral("kassir@example.az"),
                                          QStringLiteral("x"), hata, gelen));
    // Here code and text are joined with a colon, unlike the " - " used in the error fields after
    // a real connection.
    EXPECT_EQ(hata, QString::fromUtf8("2: Неверный логин или пароль"));

    Start(tetToken4);
    const QString rest = QStringLiteral("http://127.0.0.1:%1").arg(m_sim->Port());
    EXPECT_FALSE(m_u->CashBoxBaglantiTest(tetToken4, rest, {}, QStringLiteral("kassir@example.az"),
                                          QStringLiteral("x"), hata, gelen));
    EXPECT_EQ(hata, QStringLiteral("Invalid credentials"));
    EXPECT_TRUE(m_u->CashBoxBaglantiTest(tetToken4, rest, {}, QStringLiteral("kassir@example.az"),
                                         QStringLiteral("secret-pw"), hata, gelen));
    // One request for each of the two calls, so testing a connection leaves the shift of the
    // device alone.
    EXPECT_EQ(m_sim->Journal().size(), 2); // no login, no shift
}

TEST_F(CashBoxLink, WaitFormShowsTheErrorAndClosesWithABlankAddress)
{
    Session().CashBox.IPNO.clear();
    // With a blank address the form closes with false and shows no message, matching the
    // connection, which sets no error code in that case.
    PublishSession();
    EXPECT_FALSE(TformECRConnectCashBOX::fnCashBoxCihazinaBaglan());
    EXPECT_TRUE(m_messages.All().isEmpty());

    Start(tetToken1,
          R"({"replies":[{"operation":"createDocument","code":105,"message":"closed"}]})");
    EXPECT_FALSE(TformECRConnectCashBOX::fnCashBoxCihazinaBaglan());
    EXPECT_EQ(m_messages.Texts(), QStringList{QStringLiteral("105 - Z Raporu alınmalıdır.")});
    EXPECT_EQ(DeviceWorkers::IdThreadMaliYazarkasayaBaglanCashBox().ThreadName(),
              QStringLiteral("MaliYaziciyaBaglanCashBox"));

    // The recorder still holds the 105 message, which would spoil the check for an empty list
    // below.
    m_messages.Clear();
    Start(tetToken1);
    EXPECT_TRUE(TformECRConnectCashBOX::fnCashBoxCihazinaBaglan());
    EXPECT_TRUE(m_messages.All().isEmpty());
    // The simulator reports 05:45:09 in UTC, and the form shows local time. The expected text is
    // converted by the same function, so the test holds in any time zone.
    const QDateTime local =
        UtcZamaniYerelSaateCevir(QDateTime(QDate(2026, 12, 16), QTime(5, 45, 9)));
    EXPECT_EQ(TformECRConnectCashBOX::SonCevrimiciZamani(), FormatSettings::DateTimeToStr(local));
}

// --- settings and mail on the store --------------------------------------------------

namespace {

// Fixture for tests that read their settings from a database. It is parameterised through
// EngineTest, which provides Store(), and the settings live in rows that each test writes itself.
class CashBoxStore : public EngineTest
{
protected:
    void SetUp() override
    {
        // The base class goes first because Store() is handed to SetLocalConnection() below.
        EngineTest::SetUp();
        DeviceTiming::SetScale(0.01);
        Session() = SessionValues{};
        Session().LogFolder = m_folder.File(QStringLiteral("Log/"));
        QDir().mkpath(Session().LogFolder);
        PublishSession();
        SetLocalConnection(&Store());
        m_u = ECRUtilityOlustur();
    }
    void TearDown() override
    {
        ECRUtilityKaldir();
        // The global connection pointer is dropped before the base class tears down, so nothing
        // can reach the store through it afterwards.
        SetLocalConnection(nullptr);
        Session() = SessionValues{};
        PublishSession();
        DeviceTiming::SetScale(1);
        EngineTest::TearDown();
    }
    // Reports the database's own message on failure, so a broken statement does not show up later
    // as a wrong setting.
    void Sql(const QString &sql, const SqlParams &params = {})
    {
        QString error;
        ASSERT_TRUE(Store().Exec(sql, params, &error)) << error.toStdString();
    }
    // The mail settings of the store and a sink to receive them.
    void MailTo(DevsimSmtp &smtp, const QVariant &ssl, const QString &recipients,
                const QString &port = QString())
    {
        // The old rows are removed first, so a test may call this again and the sender still finds
        // a single set of values.
        Sql(QStringLiteral("DELETE FROM BV_PARAMETERS"));
        Sql(QStringLiteral(
                "INSERT INTO BV_PARAMETERS (MAILSERVER, MAILUSERNAME, MAILUSERPWD, "
                "MAILPORTNO, MAILSSL) VALUES ('127.0.0.1', 'till@store.az', 'mail-pw', :P, :S)"),
            {{QStringLiteral("P"), port.isEmpty() ? QString::number(smtp.Port()) : port},
             {QStringLiteral("S"), ssl}});
        // Recipients are stored with the cash box row, TYPE_ 3, apart from the server settings.
        // Deleting the rows also removes any device settings a test wrote before.
        Sql(QStringLiteral("DELETE FROM BV_ECRDEF"));
        Sql(QStringLiteral("INSERT INTO BV_ECRDEF (TYPE_, MAILSEND) VALUES (3, :M)"),
            {{QStringLiteral("M"), recipients}});
        // A setting of its own: the certificates trusted for mail are configured separately from
        // those for the cash box.
        Deployment::SetValue(QStringLiteral("MailCaCertificates"), TestCertificate::Get().cert);
    }
    // The user and password have to match the ones MailTo() stores, or the sink would refuse the
    // login.
    QStringList TlsSink() const
    {
        return {QStringLiteral("--tls-cert"), TestCertificate::Get().cert,
                QStringLiteral("--tls-key"),  TestCertificate::Get().key,
                QStringLiteral("--user"),     QStringLiteral("till@store.az"),
                QStringLiteral("--password"), QStringLiteral("mail-pw")};
    }

    ScriptedMessages m_messages;
    TECRUtility *m_u = nullptr;
};

} // namespace

TEST_P(CashBoxStore, SettingsAreClampedAtLoad)
{
    // A value out of range becomes the default, not the nearest limit: EMQDELAY 301 gives 15, not
    // 300, and ENDDELAY 14 or 601 gives 60. The accepted ranges are 15 to 300 and 15 to 600. An
    // item count of zero, below zero or NULL gives 199, and an unknown integrator gives tetToken1.
    // Only 0 in CHECKCONN turns on the connection before each sale; NULL and 2 do not.
    const struct
    {
        QVariant integrator, emq, end, items, check;
        TTokenEntegratorTipi kind;
        int emqDelay, endDelay, itemCount;
        bool perSale;
    } cases[] = {
        {0, 14, 10, 0, 0, tetToken1, 15, 60, 199, true},
        {1, 301, 600, -3, 1, tetToken1, 15, 600, 199, false},
        {5, 300, 601, 20, QVariant(), tetToken1, 300, 60, 20, false},
        {QVariant(), 15, 15, QVariant(), 2, tetToken1, 15, 15, 199, false},
        {2, QVariant(), QVariant(), 1, 0, tetToken2, 15, 60, 1, true},
        {3, 100, 14, 5, 0, tetToken3, 100, 60, 5, true},
        {4, 16, 599, 5, 0, tetToken4, 16, 599, 5, true},
    };
    for (const auto &c : cases) {
        // Names the failing row by its integrator and delay, as seven rows share the same checks.
        SCOPED_TRACE(c.integrator.toString().toStdString() + "/" + c.emq.toString().toStdString());
        Sql(QStringLiteral("DELETE FROM BV_ECRDEF"));
        Sql(QStringLiteral(
                "INSERT INTO BV_ECRDEF (TYPE_, IPNO, INTEGRATORTYPE, EMQDELAY, ENDDELAY, "
                "ITEMCOUNT, CHECKCONN) VALUES (3, 'box', :I, :E, :N, :C, :K)"),
            {{QStringLiteral("I"), c.integrator},
             {QStringLiteral("E"), c.emq},
             {QStringLiteral("N"), c.end},
             {QStringLiteral("C"), c.items},
             {QStringLiteral("K"), c.check}});
        ASSERT_TRUE(CashBoxParametreleriniYukle());
        const SessionValues &s = Session();
        EXPECT_EQ(s.CashBox.EntegratorTipi, c.kind);
        EXPECT_EQ(s.CashBox.EMQDELAY, c.emqDelay);
        EXPECT_EQ(s.CashBox.ENDDELAY, c.endDelay);
        EXPECT_EQ(s.CashBoxMalzemeLimiti, c.itemCount);
        EXPECT_EQ(s.CashBox.SatisOncesiBaglan, c.perSale);
    }
    // Without the row the values stay.
    Sql(QStringLiteral("DELETE FROM BV_ECRDEF"));
    // A missing row is not an error: the call returns true, and the values of the last table row,
    // integrator 4, are still in place.
    ASSERT_TRUE(CashBoxParametreleriniYukle());
    EXPECT_EQ(Session().CashBox.EntegratorTipi, tetToken4);
    EXPECT_EQ(Session().CashBox.IPNO, QStringLiteral("box"));
}

TEST_P(CashBoxStore, ErrorMailGoesOverTlsWithTheDaysLog)
{
    ASSERT_TRUE(TestCertificate::Get().ok);
    DevsimSmtp smtp(TlsSink());
    ASSERT_TRUE(smtp.Ok());
    // The list is split at the comma and the spaces around it are ignored, so the sink has to see
    // two recipients.
    MailTo(smtp, 0, QStringLiteral(" a@store.az, b@store.az "));
    // Written before the mail so that there is a log of the day to attach.
    WriteEcrLog(QStringLiteral("Gönderilen : {\"operationId\":\"getInfo\"}"));
    m_u->CashBoxHatayiMailGonder(QStringLiteral("-1003 hata\r\nikinci satır"));
    const QList<QJsonObject> mails = smtp.Mails();
    ASSERT_EQ(mails.size(), 1);
    EXPECT_TRUE(mails[0].value(QStringLiteral("tls")).toBool());
    EXPECT_TRUE(mails[0].value(QStringLiteral("authTls")).toBool());
    EXPECT_EQ(mails[0].value(QStringLiteral("authUser")).toString(),
              QStringLiteral("till@store.az"));
    EXPECT_EQ(mails[0].value(QStringLiteral("to")).toArray().size(), 2);
    const QByteArray eml = DevsimSmtp::Message(mails[0]);
    EXPECT_TRUE(eml.contains("Subject: TOKEN Hata Raporu\r\n"));
    EXPECT_TRUE(eml.contains("From: <till@store.az>\r\n"));
    EXPECT_TRUE(eml.contains("Reply-To: <till@store.az>\r\n"));
    EXPECT_TRUE(eml.contains("charset=\"iso-8859-9\""));
    // The body is quoted-printable in ISO-8859-9, where the dotless i is the single byte FD and so
    // appears as =FD. The line break inside the error text has to survive as a real line break.
    EXPECT_TRUE(eml.contains(
        "Hata Tarihi : 05.03.2026 14:30\r\n\r\nHata Mesaj=FD : -1003 hata\r\nikinci sat=FDr"))
        << eml.toStdString();
    EXPECT_TRUE(eml.contains("filename=\"EcrLog050326.txt\""));
    QFile log(
        GunlukLogDosyasiAdi(Session().LogFolder, QStringLiteral("EcrLog"), QDate(2026, 3, 5)));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // One line of Base64 in the attachment, 76 characters, covers the first 57 bytes of the log.
    // Comparing just these leaves room for lines that are added to the log after the mail was
    // built.
    EXPECT_TRUE(eml.contains(log.readAll().toBase64().left(76)));
}

TEST_P(CashBoxStore, ErrorMailBadSettingsSendNothing)
{
    ASSERT_TRUE(TestCertificate::Get().ok);
    DevsimSmtp smtp(TlsSink());
    ASSERT_TRUE(smtp.Ok());
    // One fault per case. The empty port in the first makes MailTo() use the sink's real one, so
    // the blank recipient list is the sole reason for sending nothing.
    for (const auto &[recipients, port] :
         {std::pair{"   ", ""}, std::pair{"a@store.az", "25x"}, std::pair{"a@store.az", "0"}}) {
        MailTo(smtp, 0, QLatin1String(recipients), QLatin1String(port));
        m_u->CashBoxHatayiMailGonder(QStringLiteral("x"));
    }
    EXPECT_TRUE(smtp.Mails().isEmpty());
    // Bad mail settings must not interrupt the cashier with a message.
    EXPECT_TRUE(m_messages.All().isEmpty());

    // The TLS sender sends nothing to a server that cannot secure the session.
    DevsimSmtp plain({QStringLiteral("--no-starttls"), QStringLiteral("--user"),
                      QStringLiteral("till@store.az"), QStringLiteral("--password"),
                      QStringLiteral("mail-pw")});
    MailTo(plain, 0, QStringLiteral("a@store.az"));
    m_u->CashBoxHatayiMailGonder(QStringLiteral("x"));
    // Nor the other sender, unless the deployment allows a password over a plain session.
    MailTo(plain, 1, QStringLiteral("a@store.az"));
    // The stored settings are the same as for the call that succeeds below; the deployment switch
    // alone makes the difference.
    m_u->CashBoxHatayiMailGonder(QStringLiteral("x"));
    EXPECT_TRUE(plain.Mails().isEmpty());
    Deployment::SetValue(QStringLiteral("MailPlainAuthAllowed"), QStringLiteral("1"));
    m_u->CashBoxHatayiMailGonder(QStringLiteral("no log today"));
    // Of the three attempts on this server, just the last one arrived.
    ASSERT_EQ(plain.Mails().size(), 1);
    EXPECT_FALSE(plain.Mails()[0].value(QStringLiteral("authTls")).toBool());
    const QByteArray eml = DevsimSmtp::Message(plain.Mails()[0]);
    // This sender repeats the address as a display name, while the TLS sender writes the bare
    // address. That makes it visible which of the two built the mail.
    EXPECT_TRUE(eml.contains("From: \"till@store.az\" <till@store.az>\r\n"));
    EXPECT_FALSE(eml.contains("multipart")); // no device log today
}

TEST_P(CashBoxStore, PlainSenderStillUsesStartTls)
{
    ASSERT_TRUE(TestCertificate::Get().ok);
    DevsimSmtp smtp(TlsSink());
    ASSERT_TRUE(smtp.Ok());
    // MAILSSL 1 selects the other sender. When the server offers STARTTLS it still has to secure
    // the session before it logs in, which authTls records.
    MailTo(smtp, 1, QStringLiteral("a@store.az"));
    m_u->CashBoxHatayiMailGonder(QStringLiteral("x"));
    ASSERT_EQ(smtp.Mails().size(), 1);
    EXPECT_TRUE(smtp.Mails()[0].value(QStringLiteral("authTls")).toBool());
}

TEST_P(CashBoxStore, FailedConnectionsMailAsEachTransportSays)
{
    ASSERT_TRUE(TestCertificate::Get().ok);
    DevsimSmtp smtp(TlsSink());
    ASSERT_TRUE(smtp.Ok());
    MailTo(smtp, 0, QStringLiteral("a@store.az"));
    Session().CashierName = QStringLiteral("K");
    PublishSession();
    // Runs one failing connection against a simulator of its own and returns how many mails it
    // added. The difference is needed because the sink keeps the mails of earlier calls.
    const auto mailsAfter = [&](TTokenEntegratorTipi kind, const QByteArray &scenario) {
        static const char *modes[] = {"zmq", "signed", "webkassa", "restjson"};
        DevsimHttp sim(scenario, {QStringLiteral("--mode"), QLatin1String(modes[kind])}, "cashbox");
        EXPECT_TRUE(sim.Ok());
        CashBoxAyarlari &c = Session().CashBox;
        c.EntegratorTipi = kind;
        // The same split as in CashBoxLink::Start(): a full address for the later two transports,
        // host and port apart for the others.
        c.IPNO = kind >= tetToken3 ? QStringLiteral("http://127.0.0.1:%1").arg(sim.Port())
                                   : QStringLiteral("127.0.0.1");
        c.PORTNO = QString::number(sim.Port());
        c.ECRPWD = QStringLiteral("1234");
        c.TERMINALID = QStringLiteral("FN-0001");
        c.MERCHANTID = QStringLiteral("merchant-key");
        PublishSession();
        const qsizetype before = smtp.Mails().size();
        EXPECT_FALSE(m_u->CashBoxCihazaBaglan());
        return smtp.Mails().size() - before;
    };
    // A plain refusal of getInfo sends no mail. The deposit's 105 and a reply that cannot be read
    // send one each, as the next two checks show.
    EXPECT_EQ(
        mailsAfter(tetToken1, R"({"replies":[{"operation":"getInfo","code":3,"message":"m"}]})"),
        0);
    EXPECT_EQ(mailsAfter(tetToken1, R"({"replies":[{"operation":"createDocument","code":105}]})"),
              1);
    EXPECT_EQ(
        mailsAfter(tetToken1, R"({"replies":[{"operation":"getInfo","action":"raw","raw":"x"}]})"),
        1);
    // The signed transport draws the same line: a refusal in proper form sends nothing, an
    // unreadable body sends one mail.
    EXPECT_EQ(mailsAfter(tetToken2, R"({"replies":[{"path":"/get_info","status":200,
        "body":"{\"status\":\"error\",\"message\":\"m\",\"code\":\"4\"}"}]})"),
              0);
    EXPECT_EQ(
        mailsAfter(tetToken2, R"({"replies":[{"path":"/get_info","status":200,"body":"oops"}]})"),
        1);
    EXPECT_EQ(mailsAfter(tetToken4, R"({"replies":[]})"), 1); // wrong password
    // Every level of the repeats mails its own failure.
    m_u->pbl_iInlineRetryCount = 4;
    EXPECT_EQ(
        mailsAfter(tetToken3, R"({"replies":[{"path":"/api/Authorize","action":"drop-mid-body",
                                        "status":200,"body":"{\"Data\":{}}"}]})"),
        3);
    const QByteArray eml = DevsimSmtp::Message(smtp.Mails().last());
    EXPECT_TRUE(eml.contains("REST request failed: Error receiving data")) << eml.toStdString();
}

// TEST_P bodies run only once their suite is instantiated for some parameters, so without this
// line the CashBoxStore tests would not be executed.
RUVO_ENGINE_TEST_SUITE(CashBoxStore);
