/*
 * Runs the SOAP client against a scripted fake of the integration service and checks both
 * directions: what the client puts on the wire and how it turns answers, faults and silence into
 * results. The fixture starts the fake, fills the shared session with its address and known firm,
 * period, branch and ERP values, then publishes them; a test calls the client and reads back the
 * requests the fake recorded. Later tests load JSON scripts into the fake, run it as a separate
 * process, or put TLS in front of it. The session and the installed probe are global, so each
 * fixture test resets them at its end. Time-outs are scaled down, which lets the slow paths run
 * for real.
 */
#include <functional>

#include <QDomDocument>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include "FakeIntegrationService.h"
#include "FakeServiceProcess.h"
#include "IntegrationServices.h"
#include "OperatingChecks.h"
#include "ServiceSoap.h"
#include "ServiceSoapCalls.h"
#include "ScriptedMessages.h"
#include "Session.h"
#include "TestCertificates.h"
#include "TestFixtures.h"
#include "app/Deployment.h"
#include "memdata/MemTable.h"
#include "net/HttpExchange.h"
#include "soap/SoapEnvelope.h"

// Time-outs keep their values; the scale makes their paths quick (10000 ms → 100 ms).
static const bool kTimeoutScale = qputenv("RUVO_TIMEOUT_SCALE", "0.01");

namespace {

// The names in the order requests carry them: firm and period lead, the ERP login closes. The
// process test joins both lists around an operation's own parameters.
const QStringList kFirmaDonem{"fiFirmaNo", "fiDonemNo"};
const QStringList kErp{"fszServerName", "fszDbName", "fszUserName", "fszPassword"};
// The smallest document with a root, a row and a column, so a namespace check can walk all three
// levels.
const QString kXml = QStringLiteral("<NewDataSet><Table><CODE>1</CODE></Table></NewDataSet>");

// Gives each test a running fake and a session that points at it. The values are all different
// (125, 3, 7), so a parameter filled from the wrong field shows up in the assertions.
class ServiceSoapTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The start comes first because the address stored in the session below is taken from the
        // running fake. A failed start ends the set-up here.
        ASSERT_TRUE(m_service.Start());
        SessionValues &s = Session();
        // Starts from default values, so nothing an earlier test wrote into the global session
        // reaches this one.
        s = SessionValues{};
        s.WEBSERVICEADDR = m_service.Address();
        s.FIRMNR = 125;
        s.PERIODNR = 3;
        s.BRANCH = 7;
        // Server, database, user and password, in that order. The password holds markup characters
        // on purpose: it only comes back equal from the fake if the client escaped it in the
        // envelope.
        s.ErpSql = {QStringLiteral("erp-sql"), QStringLiteral("LOGODB"), QStringLiteral("sa"),
                    QStringLiteral("gizli<&>1")};
        // Publishing comes after the last assignment, since worker threads read the published
        // values; a field set later on would not reach them until the next publish.
        PublishSession();
    }
    void TearDown() override
    {
        Session() = SessionValues{};
        PublishSession();
        // Removes the probe that a test may have installed. The access check test relies on
        // finding none at its start.
        WebServisProbunuKur(nullptr);
    }

    TempProgramFolder m_folder;
    FakeIntegrationService m_service;
};

// Appends one name to a list, so that expected parameter lists read as a sum. In kFirmaDonem +
// "fiType" + "fxmlMaster" + kErp the first two steps come here and the last one is Qt's own
// joining of two lists.
QStringList operator+(const QStringList &a, const char *b)
{
    // The right side is a QStringList, which selects Qt's operator and not this one, so there is
    // no recursion.
    return a + QStringList{QString::fromLatin1(b)};
}

} // namespace

// Walks a table in which an entry holds an operation's name, its expected parameter names and a
// function that calls it. An operation added to the service needs an entry there, at the same
// place as in the fake's own list.
TEST_F(ServiceSoapTest, EveryOperationGoesOutWithItsParametersInOrder)
{
    const QList<ServiceSoapCall> cases = ServiceSoapCalls::All();
    // A fixed count stops the test when the table shrinks or grows; comparing the two lists alone
    // would still pass if both lost the same operation.
    ASSERT_EQ(cases.size(), 37);
    QStringList operations;
    for (const ServiceSoapCall &c : cases)
        operations << c.operation;
    EXPECT_EQ(operations, FakeIntegrationService::Operations());
    for (const ServiceSoapCall &c : cases) {
        // Forgets the previous operation's request, so that the count of one and first() below
        // speak of this call only.
        m_service.ClearRequests();
        ServiceSoap service;
        service.SetTimeouts(120000);
        c.call(service, kXml);
        const QList<FakeSoapRequest> requests = m_service.Requests();
        // An assertion and not an expectation, because first() on an empty list must not be
        // reached.
        ASSERT_EQ(requests.size(), 1) << c.operation;
        const FakeSoapRequest &r = requests.first();
        EXPECT_EQ(r.operation, c.operation);
        EXPECT_EQ(r.soapAction, QStringLiteral("http://tempuri.org/") + c.operation);
        EXPECT_EQ(r.path, "/Service.asmx");
        EXPECT_TRUE(r.headers.value("content-type").startsWith("text/xml; charset=utf-8"));
        // Compares lists, so the order of the parameters counts as well as their names.
        EXPECT_EQ(r.ParameterNames(), c.parameters) << c.operation;
        EXPECT_EQ(r.operationNamespace, "http://tempuri.org/") << c.operation;
        for (const QString &name : c.parameters) {
            const QDomElement parameter = r.ParameterElement(name);
            EXPECT_EQ(parameter.namespaceURI(), "http://tempuri.org/") << c.operation;
            // Parameters whose names start with fxml carry a document; the others are plain text
            // and have no child elements to look into.
            if (!name.startsWith("fxml"))
                continue;
            // The document keeps its own (empty) namespace, down to its columns.
            const QDomElement root = parameter.firstChildElement();
            // From the root NewDataSet down to its first row, Table, and from there to the first
            // column, CODE.
            const QDomElement column = root.firstChildElement().firstChildElement();
            EXPECT_EQ(root.localName(), "NewDataSet") << c.operation;
            EXPECT_TRUE(root.namespaceURI().isEmpty()) << c.operation << " " << name.toStdString();
            EXPECT_EQ(column.localName(), "CODE") << c.operation;
            EXPECT_TRUE(column.namespaceURI().isEmpty())
                << c.operation << " " << name.toStdString();
        }
        // Operations differ in what they take, so the session values are looked for only where the
        // table lists the parameter.
        if (c.parameters.contains("fiDonemNo")) {
            EXPECT_EQ(r.Parameter("fiFirmaNo"), "125");
            EXPECT_EQ(r.Parameter("fiDonemNo"), "3");
        }
        if (c.parameters.contains("fszPassword")) {
            EXPECT_EQ(r.Parameter("fszServerName"), "erp-sql");
            // The fake hands back the decoded text. Equality with the raw password shows that it
            // was escaped exactly once.
            EXPECT_EQ(r.Parameter("fszPassword"), "gizli<&>1");
        }
    }
    // The fake notes a refusal for a request it does not accept; one look after the loop covers
    // all operations.
    EXPECT_TRUE(m_service.Refusals().isEmpty()) << m_service.Refusals().join("; ").toStdString();
}

TEST_F(ServiceSoapTest, XmlParametersCarryTheWholeDocument)
{
    ServiceSoap service;
    // The answer is padded around the number and the text, so the split below must also trim: "
    // 456 " becomes 456.
    m_service.SetResult("LogoyaOdemeGonder", QStringLiteral(" 456 © kaydedildi "));
    // Non-ASCII letters, escaped markup and an empty element are the parts most easily lost when a
    // document is parsed and written again.
    const QString document = QStringLiteral(
        "<NewDataSet><Table><EXPLANATION>Şeker &amp; &lt;un&gt;</EXPLANATION><DUEDATE/></Table>"
        "</NewDataSet>");
    const ServisSonucu<QString> answer = service.LogoyaOdemeGonder(document);
    ASSERT_TRUE(answer.Basarili) << answer.HataMetni.toStdString();
    const GonderimCevabi split = GonderimCevabiniAyir(answer.Deger);
    EXPECT_EQ(split.ReferansNo, 456);
    EXPECT_EQ(split.Mesaj, "kaydedildi");

    const QString sent = m_service.Requests().first().ParameterXml("fxmlDocOdeme");
    EXPECT_TRUE(sent.startsWith("<NewDataSet")) << sent.toStdString();
    // A closing angle bracket in text may be written bare or as an entity. Both are the same XML,
    // so either form passes.
    EXPECT_TRUE(sent.contains("Şeker &amp; &lt;un>") || sent.contains("Şeker &amp; &lt;un&gt;"))
        << sent.toStdString();

    // A broken document never leaves the till.
    m_service.ClearRequests();
    // The tags are closed in the wrong order. The call fails before anything is posted, which the
    // empty request list confirms.
    const ServisSonucu<QString> broken = service.LogoyaOdemeGonder(QStringLiteral("<a><b></a>"));
    EXPECT_FALSE(broken.Basarili);
    EXPECT_TRUE(m_service.Requests().isEmpty());
}

// The text before the first © is the reference, the rest is the message, both trimmed. Without a
// separator the whole answer is the message: "12345" gives an empty reference and number 0, so a
// bare number does not count as a booking.
TEST(GonderimCevabi, SplitsAtTheFirstSeparator)
{
    struct Case
    {
        const char *answer;
        const char *reference;
        int number;
        const char *message;
    } cases[] = {
        {"0©Cari bulunamadı", "0", 0, "Cari bulunamadı"},
        {"12345", "", 0, "12345"},
        {" 456 © kelime ", "456", 456, "kelime"},
        {"77©ilk©ikinci", "77", 77, "ilk©ikinci"},
        {"12a©x", "12a", 0, "x"},
        {"-5©iade", "-5", -5, "iade"},
        {"", "", 0, ""},
        {"©", "", 0, ""},
    };
    for (const Case &c : cases) {
        const GonderimCevabi r = GonderimCevabiniAyir(QString::fromUtf8(c.answer));
        EXPECT_EQ(r.Referans, QString::fromUtf8(c.reference)) << c.answer;
        // The reference must be a number as a whole: "12a" stays as text but gives 0, not 12.
        EXPECT_EQ(r.ReferansNo, c.number) << c.answer;
        EXPECT_EQ(r.Mesaj, QString::fromUtf8(c.message)) << c.answer;
        // Only a positive number counts as sent. "-5" is read as -5 and still means not sent, as
        // does 0 with its refusal text.
        EXPECT_EQ(r.Gonderildi(), c.number > 0) << c.answer;
    }
}

TEST(Base64Kodla, WritesMimeLinesOf76)
{
    EXPECT_EQ(Base64Kodla(QByteArray()), QByteArray());
    EXPECT_EQ(Base64Kodla(QByteArray("Man")), QByteArray("TWFu"));
    // 57 bytes are 19 groups of three, and 19 × 4 = 76 characters.
    const QByteArray exact(57, 'a'); // 76 characters: one line, no line break
    EXPECT_EQ(Base64Kodla(exact), exact.toBase64());
    const QByteArray longer(58, 'a');
    const QByteArray encoded = Base64Kodla(longer);
    // One byte more makes 80 characters: a full line of 76, a CR LF, then the remaining 4. The
    // break stands between lines and not after the last one.
    EXPECT_EQ(encoded, longer.toBase64().left(76) + "\r\n" + longer.toBase64().mid(76));
    const QByteArray big(1000, '\xfe');
    // 1000 bytes give 1336 characters: 17 full lines and a last one of 44. Splitting at the line
    // feed leaves the CR on every line but the last, hence 77 below.
    const QList<QByteArray> lines = Base64Kodla(big.constData(), big.size()).split('\n');
    for (int i = 0; i + 1 < lines.size(); ++i)
        EXPECT_EQ(lines[i].size(), 77); // 76 and the CR
    EXPECT_LT(lines.last().size(), 76);
    // Qt's decoder skips the line breaks, so the wrapped text decodes to the same bytes.
    EXPECT_EQ(QByteArray::fromBase64(Base64Kodla(big)), big);
}

TEST_F(ServiceSoapTest, DataSetAnswersReadIntoATable)
{
    m_service.SetDataSet("LogodanIsyeriListesiGetir", "Table", {"NR", "NAME"},
                         {{"0", "Merkez"}, {"3", QString()}});
    ServiceSoap service;
    const ServisSonucu<QByteArray> answer = service.LogodanIsyeriListesiGetir();
    ASSERT_TRUE(answer.Basarili) << answer.HataMetni.toStdString();
    MemTable rows;
    // The empty table name sets no particular table; the last argument lists the columns the
    // caller goes on to read.
    EXPECT_EQ(ServiceSoap::DataSetSatirlariniOku(answer.Deger, rows, QString(), {"NR", "NAME"}), 2);
    // Moves to the second row, the one whose NAME was null when the fake was filled.
    rows.Last();
    EXPECT_EQ(rows.FieldByName("NR").AsString(), "3");
    EXPECT_EQ(rows.FieldByName("NAME").AsString(), ""); // a NULL has no element

    m_service.SetDataSet("LogodanAmbarListesiGetir", "Table", {"DIVISNR", "NR", "NAME"}, {});
    MemTable none;
    EXPECT_EQ(ServiceSoap::DataSetSatirlariniOku(service.LogodanAmbarListesiGetir().Deger, none),
              0);

    // No result element, a result without a diffgram and an answer that is not XML: no rows.
    m_service.SetRawBody("LogodanKasaListesiGetir",
                         "<LogodanKasaListesiGetirResponse xmlns=\"http://tempuri.org/\"/>");
    MemTable empty;
    EXPECT_EQ(ServiceSoap::DataSetSatirlariniOku(service.LogodanKasaListesiGetir("7").Deger, empty,
                                                 QString(), {"CODE"}),
              0);
    // Text that cannot be parsed counts as zero rows. A caller who must tell a failure from an
    // empty list has to look at Basarili first.
    EXPECT_EQ(ServiceSoap::DataSetSatirlariniOku("not <xml", empty), 0);
}

TEST_F(ServiceSoapTest, OutParametersAndClassResults)
{
    // The values are given as the texts that stand in the answer. The client turns them into
    // doubles with a decimal point, so "12.25" becomes 12.25.
    m_service.SetOutParameters("LogodanPuanGetir", {{"outdbPuanBakiyeOran", "1.5"},
                                                    {"outdbPuanBakiyeTLTutar", "12.25"},
                                                    {"outdbCariBakiye", "-3"},
                                                    {"outdbCartLimit", "1000"}});
    m_service.SetResultXml("TarvoEInvUsersGetir",
                           "<TaxNumber>1234567890</TaxNumber><Definition>Firma A.Ş.</Definition>");
    ServiceSoap service;
    const auto points = service.LogodanPuanGetir("K1", ServiceSoap::IsyeriMetni());
    ASSERT_TRUE(points.Basarili);
    EXPECT_DOUBLE_EQ(points.Deger.outdbPuanBakiyeOran, 1.5);
    EXPECT_DOUBLE_EQ(points.Deger.outdbPuanBakiyeTLTutar, 12.25);
    EXPECT_DOUBLE_EQ(points.Deger.outdbCariBakiye, -3);
    EXPECT_DOUBLE_EQ(points.Deger.outdbCartLimit, 1000);
    // The branch number 7 of the session goes out as text, the way IsyeriMetni() made it.
    EXPECT_EQ(m_service.Requests().last().Parameter("fszIsyeri"), "7");

    const auto user = service.TarvoEInvUsersGetir("1234567890");
    // Two separate things are checked: the call succeeded, and the answer held an object. The
    // optional must be filled before it is read below.
    ASSERT_TRUE(user.Basarili && user.Deger.has_value());
    EXPECT_EQ(user.Deger->Definition, QStringLiteral("Firma A.Ş."));
    // Without its script the fake returns no user object. That reads as an empty optional, not as
    // one with blank fields.
    m_service.ClearScripts();
    EXPECT_FALSE(service.TarvoEInvUsersGetir("1").Deger.has_value());
    // An absent string result reads as empty; an absent Boolean is an answer of another shape.
    m_service.SetRawBody("Versiyon", "<VersiyonResponse xmlns=\"http://tempuri.org/\"/>");
    const auto text = service.Versiyon();
    EXPECT_TRUE(text.Basarili);
    EXPECT_EQ(text.Deger, "");
    m_service.SetRawBody("LogoyaTaksitOdemesiGonder",
                         "<LogoyaTaksitOdemesiGonderResponse xmlns=\"http://tempuri.org/\"/>");
    const auto flag = service.LogoyaTaksitOdemesiGonder(kXml);
    EXPECT_FALSE(flag.Basarili);
    EXPECT_EQ(flag.Hata, SoapError::BadResponse);
}

TEST_F(ServiceSoapTest, UnscriptedAnswersHaveTheServicesShape)
{
    ServiceSoap service;
    // Boolean results are always there: false, the probe true.
    const auto flag = service.LogoyaTaksitOdemesiGonder(kXml);
    EXPECT_TRUE(flag.Basarili);
    EXPECT_FALSE(flag.Deger);
    EXPECT_TRUE(service.WebConnecitonControl().Deger);
    EXPECT_TRUE(service.Versiyon().Basarili);

    // Every out parameter comes back; scripted ones replace their empty values.
    m_service.SetOutParameters("LogodanHediyeCekiGetir", {{"outdbCekTutar", "25.5"}});
    const auto cheque = service.LogodanHediyeCekiGetir("C1");
    ASSERT_TRUE(cheque.Basarili);
    // One of the ten out parameters is scripted. The others arrive empty and read as 0 or as empty
    // text.
    EXPECT_DOUBLE_EQ(cheque.Deger.outdbCekTutar, 25.5);
    EXPECT_EQ(cheque.Deger.outiCekDurumu, 0);
    EXPECT_EQ(cheque.Deger.outszVerilecekDeger, "");
    QDomDocument answer;
    // The second argument turns on namespace processing; without it localName() would be empty and
    // the list of names useless.
    ASSERT_TRUE(answer.setContent(cheque.Yanit, true));
    QStringList outs;
    // Steps from the envelope to the body, to the response element and to its first child, then
    // along the siblings. This operation has no result element, so the first child is already an
    // out parameter.
    for (QDomElement e =
             answer.documentElement().firstChildElement().firstChildElement().firstChildElement();
         !e.isNull(); e = e.nextSiblingElement())
        outs << e.localName();
    EXPECT_EQ(outs, (QStringList{"outiCekDurumu", "outdbCekTutar", "outiVerilecekTip",
                                 "outszVerilecekDeger", "outszCekBaslangicSaati",
                                 "outszCekBitisSaati", "outszCekBaslangicTarihi",
                                 "outszCekBitisTarihi", "outiLimitType", "outdbLimitValue"}));

    // A DataSet without rows still names its table's columns.
    MemTable rows;
    EXPECT_EQ(ServiceSoap::DataSetSatirlariniOku(service.LogodanAmbarListesiGetir().Deger, rows),
              0);
    QStringList columns;
    // The table came without rows, so the column names can only be those the answer itself
    // declares.
    for (const FieldDef &field : rows.Fields())
        columns << field.name;
    EXPECT_EQ(columns, (QStringList{"DIVISNR", "NR", "NAME"}));
    MemTable banks;
    // The last argument picks one table by name out of an answer; its four columns are there
    // although it has no rows.
    EXPECT_EQ(ServiceSoap::DataSetSatirlariniOku(service.LogodanTaksitGetir("1", "M", "7").Deger,
                                                 banks, "BANKAHESAPLISTESI"),
              0);
    EXPECT_EQ(banks.FieldCount(), 4);
}

// What counts is the namespace an element is bound to, not how it is written: a prefix bound to
// the service's namespace is accepted, while another namespace or none at all gives BadResponse.
TEST_F(ServiceSoapTest, AnAnswerInAnotherNamespaceIsMalformed)
{
    struct Case
    {
        const char *body;
        bool ok;
    } cases[] = {
        {"<t:VersiyonResponse xmlns:t=\"http://tempuri.org/\"><t:VersiyonResult>2.1"
         "</t:VersiyonResult></t:VersiyonResponse>",
         true},
        {"<VersiyonResponse xmlns=\"urn:other/\"><VersiyonResult>2.1</VersiyonResult>"
         "</VersiyonResponse>",
         false},
        {"<VersiyonResponse><VersiyonResult>2.1</VersiyonResult></VersiyonResponse>", false},
    };
    ServiceSoap service;
    for (const Case &c : cases) {
        m_service.SetRawBody("Versiyon", QString::fromUtf8(c.body));
        const auto answer = service.Versiyon();
        EXPECT_EQ(answer.Basarili, c.ok) << c.body;
        EXPECT_EQ(answer.Hata, c.ok ? SoapError::None : SoapError::BadResponse) << c.body;
        // On a bad answer the value stays empty, even though a readable "2.1" stood in the text.
        EXPECT_EQ(answer.Deger, c.ok ? "2.1" : "") << c.body;
    }
}

// Checks the fake itself, since the other tests trust its refusals. Every case after the first
// differs from a right request in a single respect, so a 400 can be put down to that one thing.
TEST_F(ServiceSoapTest, TheFakeRefusesRequestsThatAreNotTheServices)
{
    const QString ns = QStringLiteral("http://tempuri.org/");
    // Builds the envelope for a call without parameters. A null namespace, which {} gives, stands
    // for the service's own.
    const auto envelope = [&ns](SoapVersion version, const QString &operationNamespace) {
        SoapEnvelope e(version);
        e.StartElement(QStringLiteral("Versiyon"),
                       operationNamespace.isNull() ? ns : operationNamespace);
        e.EndElement();
        return e.ToBytes();
    };
    struct Case
    {
        const char *name;
        // Sets how the client announces the request, apart from the version inside the body. That
        // is how an 1.2 envelope can travel in an 1.1 request.
        SoapVersion clientVersion;
        QByteArray body;
        QString action;
        QByteArray contentType; // empty: the client's own
        int status;
    };
    const QList<Case> cases = {
        {"right", SoapVersion::Soap11, envelope(SoapVersion::Soap11, {}), ns + "Versiyon", {}, 200},
        {"action", SoapVersion::Soap11, envelope(SoapVersion::Soap11, {}), ns + "Diger", {}, 400},
        {"content type", SoapVersion::Soap11, envelope(SoapVersion::Soap11, {}), ns + "Versiyon",
         "application/xml", 400},
        {"charset", SoapVersion::Soap11, envelope(SoapVersion::Soap11, {}), ns + "Versiyon",
         "text/xml; charset=iso-8859-9", 400},
        {"soap 1.2",
         SoapVersion::Soap12,
         envelope(SoapVersion::Soap12, {}),
         ns + "Versiyon",
         {},
         400},
        {"envelope namespace",
         SoapVersion::Soap11,
         envelope(SoapVersion::Soap12, {}),
         ns + "Versiyon",
         {},
         400},
        {"operation namespace",
         SoapVersion::Soap11,
         envelope(SoapVersion::Soap11, "urn:other"),
         ns + "Versiyon",
         {},
         400},
    };
    int refused = 0;
    for (const Case &c : cases) {
        // The plain client is used because it takes the action and body as given, where
        // ServiceSoap builds its own.
        SoapClient client(m_service.Address(), c.clientVersion);
        client.SetTimeouts(10000);
        if (!c.contentType.isEmpty()) {
            // The hook runs before the post and replaces the client's own header. It holds the
            // case by reference, which is fine as both live for one turn of the loop.
            client.BeforePost = [&c](HttpExchange &exchange) {
                exchange.SetHeader("Content-Type", c.contentType);
            };
        }
        const SoapReply reply = client.Call("Versiyon", c.action, c.body);
        EXPECT_EQ(reply.httpStatus, c.status) << c.name;
        EXPECT_EQ(reply.Ok(), c.status == 200) << c.name;
        // Adds 1 for an expected 400 and 0 otherwise, so the next line proves that each refusal
        // was noted exactly once.
        refused += c.status == 400;
        EXPECT_EQ(m_service.Refusals().size(), refused) << c.name;
    }

    // An operation the service does not have is a fault.
    SoapEnvelope unknown;
    unknown.StartElement(QStringLiteral("Yok"), ns);
    SoapClient client(m_service.Address());
    const SoapReply reply = client.Call("Yok", ns + "Yok", unknown.ToBytes());
    EXPECT_EQ(reply.error, SoapError::Fault);
    // An unknown operation is answered by the service with a fault, as a well-formed request for
    // something it lacks. The count of refusals stays at six.
    EXPECT_EQ(m_service.Refusals().size(), refused);
}

// CagriyaHazirla runs the probe and tells whether the real call may follow. A false answer, a
// fault, a time-out, a closed port and unreadable XML all come out as the same false.
TEST_F(ServiceSoapTest, ProbeDecidesWhetherTheOperationGoesOut)
{
    struct Case
    {
        const char *name;
        std::function<void(FakeIntegrationService &)> arrange;
        bool reachable;
    } cases[] = {
        {"up", [](FakeIntegrationService &) {}, true},
        {"probe false",
         [](FakeIntegrationService &f) { f.SetMode(FakeIntegrationService::Mode::ProbeFalse); },
         false},
        {"fault", [](FakeIntegrationService &f) { f.SetFault("WebConnecitonControl", "kapalı"); },
         false},
        {"slow",
         [](FakeIntegrationService &f) {
             f.SetMode(FakeIntegrationService::Mode::Slow);
             // A delay of 0 does not mean a quick answer: the call runs into its time-out. With
             // 300, as in the test of the waiting UI, the answer arrives late but arrives.
             f.SetSlowDelay(0);
         },
         false},
        {"down", [](FakeIntegrationService &f) { f.Stop(); }, false},
        {"not xml", [](FakeIntegrationService &f) { f.SetRawBody("WebConnecitonControl", "<x"); },
         false},
    };
    for (const Case &c : cases) {
        // A fake for each case keeps its mode, fault or stopped state from reaching the next one.
        FakeIntegrationService fake;
        ASSERT_TRUE(fake.Start());
        Session().WEBSERVICEADDR = fake.Address();
        // Runs after the address was stored, so in the "down" case the session still points at the
        // port that has just been closed.
        c.arrange(fake);
        ServiceSoap service;
        EXPECT_EQ(service.CagriyaHazirla(ServisZamanAsimlari::SatisAcik), c.reachable) << c.name;
        if (c.reachable) {
            // A successful preparation leaves the time-outs of the chosen kind set on the service,
            // ready for the call that follows. The value is reported unscaled.
            EXPECT_EQ(service.ConnectTimeout(), 120000);
            service.LogoyaPuanGonder(0, kXml);
            EXPECT_EQ(fake.RequestsFor("LogoyaPuanGonder").size(), 1);
        }
        EXPECT_TRUE(fake.RequestsFor("LogoyaPuanGonder").size() == (c.reachable ? 1 : 0)) << c.name;
    }
    // Without a probe the operation goes straight out.
    ServiceSoap service;
    m_service.SetMode(FakeIntegrationService::Mode::ProbeFalse);
    // No probe could succeed at this point, so true shows that this kind of call does not ask for
    // one.
    EXPECT_TRUE(service.CagriyaHazirla(ServisZamanAsimlari::TaksitAciklamasi));
    EXPECT_TRUE(m_service.Requests().isEmpty());
}

TEST_F(ServiceSoapTest, FailuresOfTheOperationAreReportedNotHidden)
{
    ServiceSoap service;
    service.SetTimeouts(10000);
    m_service.SetFault("LogoyaSatisGonder", QStringLiteral("Fatura numarası mevcut"));
    auto fault = service.LogoyaSatisGonder(kXml, kXml, kXml, kXml);
    EXPECT_FALSE(fault.Basarili);
    EXPECT_EQ(fault.Hata, SoapError::Fault);
    // The text of a fault is passed on unchanged, so the user reads the service's own reason.
    EXPECT_EQ(fault.HataMetni, QStringLiteral("Fatura numarası mevcut"));

    m_service.SetMode(FakeIntegrationService::Mode::Slow);
    // Limits the slow mode to this operation. The one called next must answer at once with its raw
    // body.
    m_service.SetSlowOperations({"LogoyaOdemeGonder"});
    m_service.SetSlowDelay(0);
    // The 10000 ms set above are scaled to 100 ms, which is how long this call really waits.
    auto slow = service.LogoyaOdemeGonder(kXml);
    EXPECT_EQ(slow.Hata, SoapError::Timeout);
    EXPECT_FALSE(slow.Basarili);

    // Well-formed XML whose element belongs to no known response: the transport succeeded, the
    // shape did not.
    m_service.SetRawBody("LogoyaCariGonder", "<SomethingElseResponse/>");
    auto shape = service.LogoyaCariGonder(kXml, kXml);
    EXPECT_EQ(shape.Hata, SoapError::BadResponse);

    Session().WEBSERVICEADDR = QStringLiteral("ftp://127.0.0.1/x");
    // Only the scheme is wrong here. It gets an error kind of its own, apart from an unreachable
    // service.
    EXPECT_EQ(service.Versiyon().Hata, SoapError::InvalidAddress);
    Session().WEBSERVICEADDR.clear();
    EXPECT_FALSE(service.Versiyon().Basarili);
}

TEST_F(ServiceSoapTest, AddressIsReadAtEachCallAndAnswersAreHandedOn)
{
    FakeIntegrationService second;
    ASSERT_TRUE(second.Start());
    ServiceSoap service;
    QStringList seen;
    // The hook receives the operation's name and the raw answer. The entry ends in 1 when the raw
    // bytes contain a response element's name.
    service.OnAfterExecute = [&seen](const QString &operation, const QByteArray &raw) {
        seen << operation + QLatin1Char(':') + QString::number(raw.contains("Response"));
    };
    service.Versiyon();
    // The same service object is used on, so the next request can only reach the second fake if
    // the session is read again at the call.
    Session().WEBSERVICEADDR = second.Address();
    service.Versiyon();
    EXPECT_EQ(m_service.Requests().size(), 1);
    EXPECT_EQ(second.Requests().size(), 1);
    EXPECT_EQ(seen, (QStringList{"Versiyon:1", "Versiyon:1"}));
    // An address set on the object wins over the session, which still points at the second fake:
    // the first one's count rises to 2.
    service.SetAddress(m_service.Address());
    service.Versiyon();
    EXPECT_EQ(m_service.Requests().size(), 2);
}

TEST_F(ServiceSoapTest, UiKeepsRunningWhileACallWaits)
{
    m_service.SetMode(FakeIntegrationService::Mode::Slow);
    m_service.SetSlowDelay(300);
    bool timerRan = false;
    // A timer fires only from a running event loop. Had the call blocked this thread while it
    // waited, timerRan would still be false at the end.
    QTimer::singleShot(10, [&timerRan] { timerRan = true; });
    ServiceSoap service;
    // Scaled, this leaves 1200 ms, enough for the answer that comes after 300.
    service.SetTimeouts(120000);
    EXPECT_TRUE(service.Versiyon().Basarili);
    EXPECT_TRUE(timerRan);
}

TEST_F(ServiceSoapTest, WorkerThreadsCallWithClientsOfTheirOwn)
{
    bool ok = false;
    QString address = m_service.Address();
    // The address goes in by value, so the worker does not touch the session object of this
    // thread. The flag is captured by reference and read only after the worker has ended.
    QThread *worker = QThread::create([&ok, address] {
        ServiceSoap service;
        service.SetAddress(address);
        // The list is asked for only if the probe succeeded; ok therefore stands for both calls.
        ok = service.CagriyaHazirla(ServisZamanAsimlari::ArkaPlan) &&
             service.LogodanAmbarListesiGetir().Basarili;
    });
    QEventLoop loop;
    // Connected before the start, otherwise a quick worker could finish first and the loop would
    // never quit.
    QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    // Keeps this thread handling events while the worker runs; a bare wait() would hold them up.
    loop.exec();
    // The finished signal comes shortly before the thread has really ended, and a QThread must not
    // be deleted while it still runs.
    worker->wait();
    delete worker;
    EXPECT_TRUE(ok);
    EXPECT_EQ(m_service.RequestsFor("LogodanAmbarListesiGetir").size(), 1);
    // The worker read the published values.
    EXPECT_EQ(m_service.Requests().last().Parameter("fiFirmaNo"), "125");
}

TEST_F(ServiceSoapTest, WebServisErisimKontrolAsksTheProbe)
{
    {
        // Nothing installed yet: the missing probe is named, never taken for an answer.
        ScriptedMessages messages;
        // The message is caught by the object above, which lives only in this block; the later
        // checks run without it.
        EXPECT_FALSE(WebServisErisimKontrol());
        EXPECT_EQ(messages.Texts(),
                  QStringList{"Bu işlem bu kurulumda bağlanmamış: WebServisProbu"});
    }
    // Installs the real probe, which from here on asks the fake at the session's address.
    EntegrasyonServisleriniKur();
    EXPECT_TRUE(WebServisErisimKontrol());
    m_service.SetMode(FakeIntegrationService::Mode::ProbeFalse);
    EXPECT_FALSE(WebServisErisimKontrol());
    m_service.SetMode(FakeIntegrationService::Mode::Fault);
    EXPECT_FALSE(WebServisErisimKontrol());
    m_service.SetMode(FakeIntegrationService::Mode::Slow);
    EXPECT_FALSE(WebServisErisimKontrol());
    m_service.SetMode(FakeIntegrationService::Mode::Normal);
    m_service.Stop();
    EXPECT_FALSE(WebServisErisimKontrol());
    Session().WEBSERVICEADDR.clear();
    EXPECT_FALSE(WebServisErisimKontrol());
    // Normal, false, fault and slow each reached the fake. The stopped service, the empty address
    // and the call before installation did not, so seven checks leave four requests.
    EXPECT_EQ(m_service.RequestsFor("WebConnecitonControl").size(), 4);
}

TEST_F(ServiceSoapTest, ScriptedAnswersReachTheCallerAsTheirKinds)
{
    struct Case
    {
        const char *answer; // the script's answer of LogoyaSatisGonder
        SoapError error;
        const char *text; // the result, or the error text
        // True where the request went out and no answer came back, so the service may or may not
        // have booked it. An HTTP 500 or an unreadable answer does not count as such.
        bool fateUnknown;
    };
    const Case cases[] = {
        {R"({"result": " 77 © Aktarıldı "})", SoapError::None, " 77 © Aktarıldı ", false},
        {R"({"fault": "soap", "reason": "Dönem kapalı"})", SoapError::Fault, "Dönem kapalı", false},
        {R"({"fault": "soap-200", "reason": "Dönem kapalı"})", SoapError::Fault, "Dönem kapalı",
         false},
        {R"({"fault": "http500"})", SoapError::Transport, "HTTP 500", false},
        {R"({"fault": "http500-html"})", SoapError::Transport, "HTTP 500", false},
        {R"({"fault": "malformed"})", SoapError::BadResponse, "Servisin yanıtı okunamadı.", false},
        {R"({"fault": "timeout"})", SoapError::Timeout, "Servis zaman aşımına uğradı.", true},
        // The service read the request and hung up: the send is not repeated by the client.
        {R"({"fault": "close"})", SoapError::AnswerLost, "İstek gönderildi, yanıt alınamadı.",
         true},
        {R"({"fault": "booked-reply-lost"})", SoapError::AnswerLost,
         "İstek gönderildi, yanıt alınamadı.", true},
        // An answer without its result reads as an empty text.
        {R"({"out": {}})", SoapError::None, "", false},
    };
    for (const Case &c : cases) {
        FakeIntegrationService fake;
        ASSERT_TRUE(fake.Start());
        QString error;
        // The case's answer is placed into a script for this one operation, so every case goes
        // through the script reader as well.
        ASSERT_TRUE(fake.LoadScript(QStringLiteral(R"({"operations": {"LogoyaSatisGonder": %1}})")
                                        .arg(QString::fromUtf8(c.answer))
                                        .toUtf8(),
                                    &error))
            << error.toStdString();
        ServiceSoap service;
        service.SetAddress(fake.Address());
        service.SetTimeouts(10000);
        const auto answer = service.LogoyaSatisGonder(kXml, kXml, kXml, kXml);
        EXPECT_EQ(answer.Hata, c.error) << c.answer << " " << answer.HataMetni.toStdString();
        EXPECT_EQ(answer.Basarili, c.error == SoapError::None) << c.answer;
        // The expected text is the result on success and the error message otherwise. The blanks
        // of the first case stay, since trimming is left to GonderimCevabiniAyir.
        EXPECT_EQ(c.error == SoapError::None ? answer.Deger : answer.HataMetni,
                  QString::fromUtf8(c.text))
            << c.answer;
        EXPECT_EQ(answer.AkibetiBelirsiz(), c.fateUnknown) << c.answer;
        // One request even for a lost answer: sending again by itself could book the same sale
        // twice.
        EXPECT_EQ(fake.RequestsFor("LogoyaSatisGonder").size(), 1) << c.answer;
    }

    // A queue answers in order; its last answer stays.
    QString error;
    ASSERT_TRUE(m_service.LoadScript(R"({"operations": {
        "WebConnecitonControl": [{"result": false, "times": 2}, {"result": true}],
        "LogodanIsyeriListesiGetir": {"dataset": {"table": "ISYERI", "columns": ["NR", "NAME"],
                                                  "rows": [[1, "Merkez"], [2, null]]}}}})",
                                     &error))
        << error.toStdString();
    ServiceSoap service;
    QList<bool> probes;
    // Four calls against three queued answers: false twice, then true, and true again because the
    // last answer is kept.
    for (int i = 0; i < 4; ++i)
        probes << service.WebConnecitonControl().Deger;
    EXPECT_EQ(probes, (QList<bool>{false, false, true, true}));
    MemTable rows;
    EXPECT_EQ(ServiceSoap::DataSetSatirlariniOku(service.LogodanIsyeriListesiGetir().Deger, rows),
              2);
    rows.Last();
    EXPECT_EQ(rows.FieldByName("NR").AsString(), "2");
    // A null in a script row gives a real null in the table and not merely an empty text.
    EXPECT_TRUE(rows.FieldByName("NAME").IsNull());

    // A script that names what the service lacks is refused whole.
    FakeIntegrationService other;
    // One script for each kind of unknown name: an operation, a fault and a mode.
    EXPECT_FALSE(other.LoadScript(R"({"operations": {"Yok": {"result": "1"}}})", &error));
    EXPECT_FALSE(other.LoadScript(R"({"operations": {"Versiyon": {"fault": "belki"}}})", &error));
    EXPECT_FALSE(other.LoadScript(R"({"mode": "hızlı"})", &error));
}

TEST_F(ServiceSoapTest, TheErpEmulatorBooksEachControlGuidOnce)
{
    // Documents differ in the control GUID alone, so whether two sends count as the same booking
    // depends on nothing else.
    const auto document = [](const char *guid) {
        return QStringLiteral("<NewDataSet><Table><LOGICALREF>5</LOGICALREF><CONTROLGUID>%1"
                              "</CONTROLGUID></Table></NewDataSet>")
            .arg(QLatin1String(guid));
    };
    QString error;
    // The first payment is booked and its answer withheld; from the second on the emulator
    // answers. References count up from 500.
    ASSERT_TRUE(m_service.LoadScript(
        R"({"mode": "erp", "firstReference": 500,
            "operations": {"LogoyaOdemeGonder": [{"fault": "booked-reply-lost"}, {"erp": true}]}})",
        &error))
        << error.toStdString();
    ServiceSoap service;
    service.SetTimeouts(10000);
    const QString a = document("{1B4E28BA-2FA1-11D2-883F-0016D3CCA427}");
    // Booked, then the answer lost; the same payment again gets what it already has.
    const auto lost = service.LogoyaOdemeGonder(a);
    EXPECT_TRUE(lost.AkibetiBelirsiz());
    const auto again = service.LogoyaOdemeGonder(a);
    ASSERT_TRUE(again.Basarili) << again.HataMetni.toStdString();
    // The repeat gets 500, the number given in the call whose answer was lost. A new booking would
    // have returned 501.
    EXPECT_EQ(GonderimCevabiniAyir(again.Deger).ReferansNo, 500);
    // Another payment and another operation book apart.
    const auto second =
        service.LogoyaOdemeGonder(document("{2B4E28BA-2FA1-11D2-883F-0016D3CCA427}"));
    EXPECT_EQ(GonderimCevabiniAyir(second.Deger).ReferansNo, 501);
    // The GUID of the first payment under another operation is a new booking, so a booking is
    // known by operation and GUID together.
    const auto customer = service.LogoyaCariGonder(a, kXml);
    EXPECT_EQ(customer.Deger, QStringLiteral("502\u00A9502"));

    const QList<FakeIntegrationService::Booking> bookings = m_service.Bookings();
    // Four calls, three bookings: the repeat was added to the first one as a repeat and made none
    // of its own.
    ASSERT_EQ(bookings.size(), 3);
    EXPECT_EQ(bookings[0].controlGuid, "{1B4E28BA-2FA1-11D2-883F-0016D3CCA427}");
    EXPECT_EQ(bookings[0].repeats, 1);
    EXPECT_EQ(m_service.RepeatedBookings(), 1);
    EXPECT_EQ(m_service.RequestsFor("LogoyaOdemeGonder").size(), 3);
}

TEST_F(ServiceSoapTest, TheFakeAsAProcessAnswersFromItsScriptAndLogsEveryRequest)
{
    FakeServiceProcess fake(R"({"operations": {
        "LogoyaPuanGonder": [{"result": "0©Reddedildi"}, {"result": "7001©Tamam"}],
        "LogodanPuanGetir": {"out": {"outdbPuanBakiyeTLTutar": "250"}}}})");
    // The process may fail to start or reject its script; its error output is then the only hint,
    // so it is printed.
    ASSERT_TRUE(fake.Ok()) << fake.Errors().toStdString();
    Session().WEBSERVICEADDR = fake.Address();
    ServiceSoap service;
    service.SetTimeouts(120000);
    EXPECT_DOUBLE_EQ(service.LogodanPuanGetir("K1", "7").Deger.outdbPuanBakiyeTLTutar, 250);
    // A decimal comma and an empty element, to show below that the log keeps column texts as they
    // were sent.
    const QString points = QStringLiteral("<NewDataSet><Table><CUSTCARDNO>K1</CUSTCARDNO>"
                                          "<PUAN>12,5</PUAN></Table><Table><CUSTCARDNO>K2"
                                          "</CUSTCARDNO><PUAN/></Table></NewDataSet>");
    EXPECT_EQ(GonderimCevabiniAyir(service.LogoyaPuanGonder(0, points).Deger).ReferansNo, 0);
    EXPECT_EQ(GonderimCevabiniAyir(service.LogoyaPuanGonder(0, points).Deger).ReferansNo, 7001);
    // The queue held two answers, so the third send gets the second one again.
    EXPECT_EQ(GonderimCevabiniAyir(service.LogoyaPuanGonder(0, points).Deger).ReferansNo, 7001);

    const QList<QJsonObject> log = fake.Requests();
    ASSERT_EQ(log.size(), 4);
    // Entry 0 is the points query made first; entry 1 is the first points document.
    const QJsonObject &sent = log[1];
    EXPECT_EQ(sent.value("operation").toString(), "LogoyaPuanGonder");
    EXPECT_EQ(sent.value("soapAction").toString(), "http://tempuri.org/LogoyaPuanGonder");
    QStringList names;
    for (const QJsonValue &n : sent.value("parameters").toArray())
        names << n.toString();
    EXPECT_EQ(names, kFirmaDonem + "fiType" + "fxmlMaster" + kErp);
    // The log holds each document parameter as an array of rows, a row being an object keyed by
    // column name.
    const QJsonArray rows = sent.value("xml").toObject().value("fxmlMaster").toArray();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].toObject().value("PUAN").toString(), "12,5");
    EXPECT_EQ(rows[1].toObject().value("PUAN").toString(), "");
    EXPECT_EQ(sent.value("values").toObject().value("fiFirmaNo").toString(), "125");
    // The ERP password the till sends stays out of the log.
    EXPECT_EQ(sent.value("values").toObject().value("fszPassword").toString(), "******");
    QFile file(fake.LogPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Searches the raw file, so the password would be noticed in any field and not just in the one
    // checked above.
    EXPECT_FALSE(file.readAll().contains("gizli"));

    // A story replaces the script as it goes; the change is not a request of the service.
    ASSERT_TRUE(fake.ReplaceScript(R"({"operations": {"Versiyon": {"result": "2.5"}}})"));
    // A refused script changes nothing: the version answer of the accepted one still comes on the
    // next line.
    EXPECT_FALSE(fake.ReplaceScript(R"({"operations": {"Yok": {}}})"));
    EXPECT_EQ(service.Versiyon().Deger, "2.5");
    // The new script does not mention this operation. Its old queue is gone and the answer is
    // empty.
    EXPECT_EQ(GonderimCevabiniAyir(service.LogoyaPuanGonder(0, points).Deger).Mesaj, "");
    // Four requests from before and two since; neither attempt to replace the script was logged.
    EXPECT_EQ(fake.Requests().size(), 6);
}

TEST_F(ServiceSoapTest, TheServicesCertificateIsVerifiedAgainstTheConfiguredCa)
{
    TestCertificates certificates;
    ASSERT_TRUE(certificates.Ok()) << certificates.Error().toStdString();
    // The script is empty because unscripted answers are enough here. The certificate and key make
    // the process serve over TLS.
    FakeServiceProcess fake("{}", {QStringLiteral("--tls-cert"), certificates.ServerCertificate(),
                                   QStringLiteral("--tls-key"), certificates.ServerKey()});
    ASSERT_TRUE(fake.Ok()) << fake.Errors().toStdString();
    // Over plain HTTP no certificate would be checked and the cases below would say nothing.
    ASSERT_TRUE(fake.Address().startsWith("https://127.0.0.1:"));
    Session().WEBSERVICEADDR = fake.Address();
    struct Case
    {
        const char *name;
        QString caFile;
        bool reached;
    };
    const Case cases[] = {
        {"system CAs only", QString(), false},
        {"the service's CA", certificates.Ca(), true},
        {"another CA", certificates.OtherCa(), false},
        {"a CA file that is not there", m_folder.File("yok.pem"), false},
    };
    int posted = 0;
    for (const Case &c : cases) {
        ASSERT_TRUE(Deployment::SetValue(QStringLiteral("SoapCaCertificates"), c.caFile));
        // A new client for each case, made after the setting was written, so no connection or CA
        // list of the case before is carried over.
        ServiceSoap service;
        service.SetTimeouts(120000);
        const auto answer = service.Versiyon();
        EXPECT_EQ(answer.Basarili, c.reached) << c.name << " " << answer.HataMetni.toStdString();
        if (!c.reached) {
            EXPECT_EQ(answer.Hata, SoapError::Transport) << c.name;
            // The connection fails at the certificate, before the request is sent. The caller can
            // therefore tell that nothing was booked.
            EXPECT_FALSE(answer.IstekGonderildi) << c.name;
        }
        posted += c.reached;
        // Grows only for the one case that is reached; the process must not have seen a request
        // from the others.
        EXPECT_EQ(fake.Requests().size(), posted) << c.name;
    }
    ServiceSoap service;
    // The setting of the last case is still in force, and the error names the missing file so that
    // a wrong path can be found.
    EXPECT_TRUE(service.Versiyon().HataMetni.contains("yok.pem"));
}
