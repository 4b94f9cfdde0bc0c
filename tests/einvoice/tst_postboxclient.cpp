/*
 * Queues documents, performs the send run against a fake service process, and checks both what the
 * run stored and what the fake recorded of the requests. In the first fixture a test starts the
 * fake, points the address setting at it, queues documents and only then runs. The helpers unpack
 * the logged requests, so that the assertions compare the contents that were really sent. The
 * second fixture leaves the run out: it calls the declared operations directly on a client and
 * passes records through an envelope and back.
 */
#include <QJsonDocument>

#include "IntegratorFixture.h"
#include "PostBoxClient.h"
#include "PostBoxService.h"
#include "soap/SoapEnvelope.h"

// The postbox senders through the send run against the postbox stand-in over
// TLS, and the declared interface of the postbox service.

namespace {

class PostBoxClientTest : public IntegratorRunTest
{
protected:
    void SetUp() override
    {
        IntegratorRunTest::SetUp();
        // A remembered session would put an extra Logout before the first Login, and the exact
        // operation lists checked below would no longer match.
        PostaKutusuOturumunuUnut();
        PostaKutusuGondericileriniKur();
    }
    // The address has to be stored before Run. The assertion returns from this helper only, so the
    // calling test goes on after a failure here.
    void Point(const FakeIntegratorProcess &fake)
    {
        ASSERT_TRUE(Deployment::SetValue(QStringLiteral("PostBoxServiceAddress"),
                                         fake.Address() + QStringLiteral("/PostBoxService.svc")));
    }
    // Gives the texts in element order, so comparing the result also checks the order of the
    // parameters. A request without the list gives an empty result.
    QStringList ParamList(const QJsonObject &request)
    {
        QDomDocument d;
        QStringList out;
        const QDomElement list = SoapXml::Child(Call(request, d), QStringLiteral("paramList"));
        for (QDomElement e = list.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
            out << e.text();
        return out;
    }
    // fileName, the archive and its hash of a SendDocument.
    struct Sent
    {
        QString fileName;
        QByteArray zip;
        QString hash;
    };
    Sent Document(const QJsonObject &request)
    {
        QDomDocument d;
        const QDomElement call = Call(request, d);
        // fromBase64 skips invalid characters by default instead of failing, so a damaged value
        // shows up only in the later comparisons of content and hash.
        return Sent{
            Path(call, {"document", "fileName"}),
            QByteArray::fromBase64(Path(call, {"document", "binaryData", "Value"}).toLatin1()),
            Path(call, {"document", "hash"})};
    }
};

} // namespace

// One run carries two documents of different types. The request log then shows where one session
// ends and the next begins, and each archive is unpacked and compared with the file built for it.
TEST_P(PostBoxClientTest, EachDocumentGoesInASessionOfItsOwnWithItsZippedFile)
{
    FakeIntegratorProcess &fake = Start("postbox");
    Point(fake);
    const int archive = Add(QStringLiteral("EAR2026000000001"));
    const int invoice = Add(QStringLiteral("EFT2026000000001"), 4, QStringLiteral("900000000003"));

    const TEBelgeCalismasi c = Run(4);
    EXPECT_TRUE(c.Bitti) << c.Hata.toStdString();
    EXPECT_EQ(c.Kabul, 2);
    for (const int ref : {archive, invoice}) {
        EXPECT_EQ(SendEinv(ref), 2);
        EXPECT_EQ(ErrDesc(ref), QString());
    }
    const QList<QJsonObject> log = Requests();
    EXPECT_EQ(Violations(log), QString());
    // The first call keeps no session yet; the second logs the first one out again.
    ASSERT_EQ(Operations(log), (QStringList{"Login", "SendDocument", "Logout", "Logout", "Login",
                                            "SendDocument", "Logout"}));
    // The asserted list has seven entries, so the indexes 0 to 6 used below are in range. Entry 0
    // is the first Login and entry 4 the second; the fake logs the session of each beside the
    // request.
    const QString first = log[0].value("session").toString();
    const QString second = log[4].value("session").toString();
    EXPECT_FALSE(first.isEmpty());
    EXPECT_NE(first, second);
    // Reads the session a request carried in its own values, as opposed to the session logged with
    // a login.
    const auto sessionOf = [](const QJsonObject &r) {
        return r.value("values").toObject().value("sessionID").toString();
    };
    EXPECT_EQ(sessionOf(log[1]), first);
    EXPECT_EQ(sessionOf(log[2]), first);
    // Entry 3 is the extra Logout before the second Login. It still carries the first session,
    // because a session stays remembered after its own Logout until a new one replaces it.
    EXPECT_EQ(sessionOf(log[3]), first);
    EXPECT_EQ(sessionOf(log[5]), second);
    EXPECT_EQ(sessionOf(log[6]), second);
    // The second session was logged out in entry 6 and is remembered all the same, just as the
    // first one was.
    EXPECT_EQ(PostaKutusuOturumu(), second);

    // Each zip holds the built file, byte for byte, under its own name.
    const QStringList numbers{"EAR2026000000001", "EFT2026000000001"};
    // The order of the sends follows the order of the Add calls: index 0 is the archive document,
    // index 1 the invoice.
    const QList<QJsonObject> sends = RequestsFor(QStringLiteral("SendDocument"));
    for (int i = 0; i < 2; ++i) {
        const Sent s = Document(sends[i]);
        EXPECT_EQ(s.fileName, numbers[i] + QStringLiteral(".zip"));
        const QByteArray built = Built(numbers[i]);
        // The built file starts with the UTF-8 byte order mark. The byte comparison below
        // therefore also fails if the mark gets lost on the way into the zip.
        ASSERT_TRUE(built.startsWith("\xEF\xBB\xBF"));
        EXPECT_EQ(Unzipped(s.zip, numbers[i] + QStringLiteral(".xml")), built);
        // The hash covers the zip, not the XML inside it, and travels as upper-case hex. Hashing
        // the XML or sending lower-case digits would fail here.
        EXPECT_EQ(s.hash, QString::fromLatin1(
                              QCryptographicHash::hash(s.zip, QCryptographicHash::Md5).toHex())
                              .toUpper());
    }
    // The alias parameter goes with the archive document only; the invoice has just its type and
    // the signed flag.
    EXPECT_EQ(
        ParamList(sends[0]),
        (QStringList{"DOCUMENTTYPE=EARCHIVE", "ALIAS=urn:mail:fatura@firma.example", "SIGNED=0"}));
    EXPECT_EQ(ParamList(sends[1]), (QStringList{"DOCUMENTTYPE=EINVOICE", "SIGNED=0"}));
    // The login carries the program's title and version, never a source.
    QDomDocument d;
    const QDomElement login = SoapXml::Child(Call(log[0], d), QStringLiteral("login"));
    EXPECT_EQ(Path(login, {"userName"}), QStringLiteral("kullanici"));
    EXPECT_EQ(Path(login, {"version"}), ProgramVersiyonuGetir());
    // The element itself must be absent. Comparing its text with an empty string could not tell a
    // missing element from an empty one.
    EXPECT_TRUE(SoapXml::Child(login, QStringLiteral("source")).isNull());

    // Without an e-mail setting the alias ends at the colon.
    Session().EInv.EMAIL.clear();
    PublishSession();
    // The two earlier documents are already stored as sent, so this new one is all the next run
    // has to accept, and the count is 1.
    Add(QStringLiteral("EAR2026000000002"));
    EXPECT_EQ(Run(4).Kabul, 1);
    // The same fake is still running and its log holds the sends of the first run too, so only the
    // last entry belongs to this document.
    EXPECT_EQ(ParamList(RequestsFor(QStringLiteral("SendDocument")).last()),
              (QStringList{"DOCUMENTTYPE=EARCHIVE", "ALIAS=urn:mail:", "SIGNED=0"}));
    EXPECT_EQ(Count(Logs(), QStringLiteral("gizli-Sifre1")), 0);
}

// Each row sets up one way an exchange can go. The loop gives it a fresh fake, a fresh session and
// one new document, then checks the stored state, the log and the ledger against the expected
// outcome.
TEST_P(PostBoxClientTest, RefusalsAreStoredAndBrokenExchangesEndTheRun)
{
    // Accepted stores state 2 and clears the error text. Refused stores state 0 with the refusal's
    // text, and the run still finishes. RunEnds leaves state 0 and the earlier text alone, and the
    // run reports itself unfinished.
    enum class Outcome { Accepted, Refused, RunEnds };
    const struct
    {
        const char *name;
        const char *scenario;
        Outcome outcome;
        // Only the Refused branch reads this, so the rows that end the run can hold nullptr. An
        // empty text is a real expectation: a refusal without a message stores an empty text.
        const char *text; // stored on a refusal
        // Tells whether a SendDocument must reach the fake. That takes a successful login, so the
        // check for the closing Logout relies on this flag too.
        bool sendDocument;
    } cases[] = {
        {"wrong password", R"({"password": "baska"})", Outcome::Refused,
         "Servis bağlantısı kurulamadı.", false},
        {"login fault", R"({"operations": {"Login": {"fault": "soap"}}})", Outcome::Refused,
         "Servis bağlantısı kurulamadı.", false},
        {"code 0, no message",
         R"({"operations": {"SendDocument": {"answer": "refusal", "code": 0, "message": ""}}})",
         Outcome::Refused, "", true},
        {"code 5",
         R"({"operations": {"SendDocument": {"answer": "refusal", "code": 5,
             "message": "Belge 'hatalı' & eksik"}}})",
         Outcome::Refused, "Belge 'hatalı' & eksik", true},
        {"send fault",
         R"({"operations": {"SendDocument": {"fault": "soap", "reason": "Zarf reddedildi."}}})",
         Outcome::Refused, "Zarf reddedildi.", true},
        {"logout fault", R"({"operations": {"Logout": {"fault": "soap"}}})", Outcome::Accepted, "",
         true},
        {"down", R"({"down": true})", Outcome::RunEnds, nullptr, false},
        {"hang-up after the login", R"({"operations": {"SendDocument": {"fault": "close"}}})",
         Outcome::RunEnds, nullptr, true},
        {"HTTP 500 without a fault", R"({"operations": {"SendDocument": {"fault": "http500"}}})",
         Outcome::RunEnds, nullptr, true},
        {"malformed answer", R"({"operations": {"SendDocument": {"fault": "malformed"}}})",
         Outcome::RunEnds, nullptr, true},
        {"time-out", R"({"operations": {"SendDocument": {"fault": "timeout"}}})", Outcome::RunEnds,
         nullptr, true},
        {"untrusted certificate", "{}", Outcome::RunEnds, nullptr, false},
    };
    int n = 0;
    for (const auto &t : cases) {
        SCOPED_TRACE(t.name);
        // Documents from refused or broken cases stay unsent. Without this the next run would pick
        // them up as well, and the counts of one would be wrong.
        MarkAllSent();
        // Otherwise the session from the previous case would be logged out at the new fake first.
        PostaKutusuOturumunuUnut();
        FakeIntegratorProcess &fake = Start("postbox", t.scenario);
        Point(fake);
        // These two cases need settings outside the scenario and are picked by name. Renaming a
        // row without changing the text here would run it with the ordinary settings.
        const bool untrusted = QByteArray(t.name) == "untrusted certificate";
        const bool timeout = QByteArray(t.name) == "time-out";
        // Written for every case, not just the special one, so no value carries over from the case
        // before.
        ASSERT_TRUE(
            Deployment::SetValue(QStringLiteral("SoapCaCertificates"),
                                 untrusted ? s_certificates->OtherCa() : s_certificates->Ca()));
        // One second keeps the wait short where the fake does not answer in time; the other cases
        // get twenty seconds, so a slow machine does not turn them into time-outs.
        ASSERT_TRUE(Deployment::SetValue(QStringLiteral("SoapTimeoutMs"),
                                         QLatin1String(timeout ? "1000" : "20000")));
        // The counter is padded to two digits and gives each case its own number: the first is
        // EAR2026000000101, the twelfth EAR2026000000112.
        const int ref = Add(QStringLiteral("EAR20260000001%1").arg(++n, 2, 10, QLatin1Char('0')));
        // A text from before tells the three outcomes apart: acceptance must clear it, a refusal
        // must replace it, even with an empty one, and a broken exchange must leave it.
        SetErrDesc(ref, QStringLiteral("önceki ret"));
        // The logs grow over all the cases, so each case compares against the counts taken just
        // before its run.
        const int endedBefore = Count(Logs(), QStringLiteral("the run ended"));
        const int linesBefore = Count(Logs(), QStringLiteral("\n"));

        const TEBelgeCalismasi c = Run(4);
        const QList<QJsonObject> log = Requests();
        EXPECT_EQ(Violations(log), QString());
        EXPECT_EQ(RequestsFor(QStringLiteral("SendDocument")).size(), t.sendDocument ? 1 : 0);
        switch (t.outcome) {
        case Outcome::Accepted:
            EXPECT_TRUE(c.Bitti);
            EXPECT_EQ(SendEinv(ref), 2);
            EXPECT_EQ(ErrDesc(ref), QString());
            break;
        case Outcome::Refused:
            EXPECT_TRUE(c.Bitti) << c.Hata.toStdString();
            EXPECT_EQ(c.Red, 1);
            EXPECT_EQ(SendEinv(ref), 0);
            EXPECT_EQ(ErrDesc(ref), QString::fromUtf8(t.text));
            break;
        case Outcome::RunEnds:
            EXPECT_FALSE(c.Bitti);
            EXPECT_EQ(SendEinv(ref), 0);
            EXPECT_EQ(ErrDesc(ref), QStringLiteral("önceki ret"));
            EXPECT_EQ(Count(Logs(), QStringLiteral("the run ended")), endedBefore + 1);
            // Counting line breaks catches any further line that the search for the ending message
            // alone would miss.
            EXPECT_EQ(Count(Logs(), QStringLiteral("\n")), linesBefore + 1) << "one log line";
            break;
        }
        // The session opened is closed again whatever happened after the login.
        if (t.sendDocument) {
            // The condition also keeps last() away from an empty log, as when the service is down
            // and no request arrives.
            EXPECT_EQ(Operations(log).last(), QStringLiteral("Logout"));
        }
        // A refusal or an acceptance leaves no attempt behind; a broken
        // exchange leaves it for a repeat, which the next case must not meet.
        TGonderimDefteri ledger(EBelgeKlasoru());
        QString error;
        ASSERT_TRUE(ledger.Ac(error));
        if (t.outcome != Outcome::RunEnds) {
            EXPECT_TRUE(ledger.Kayitlar().isEmpty());
        }
        for (const TGonderimKaydi &k : ledger.Kayitlar())
            ledger.Sil(k.BelgeAnahtari, error);
    }
    // The last case leaves the other CA in the setting; this puts back the one that matches the
    // fake's certificate.
    ASSERT_TRUE(Deployment::SetValue(QStringLiteral("SoapCaCertificates"), s_certificates->Ca()));
    // Checked after the loop, so it covers what all the cases logged, the failed logins included.
    EXPECT_EQ(Count(Logs(), QStringLiteral("gizli-Sifre1")), 0);
}

// The first run loses the answer after the fake has booked the document. The second must repeat
// the stored attempt unchanged, so that the fake can recognise it and not book it again.
TEST_P(PostBoxClientTest, ADocumentWhoseAnswerWasLostGoesAgainTheSameAndIsBookedOnceAsSent)
{
    // The listed answers are used in turn: the first SendDocument is booked but gets no reply, the
    // second succeeds.
    FakeIntegratorProcess &fake =
        Start("postbox", R"({"operations": {"SendDocument": [{"fault": "booked-reply-lost"},
                                                             {"answer": "success"}]}})");
    Point(fake);
    const int ref = Add(QStringLiteral("EAR2026000000777"));
    const TEBelgeCalismasi first = Run(4);
    EXPECT_FALSE(first.Bitti);
    // With no answer the run cannot know that the document was booked, so it stays unsent and is
    // due again.
    EXPECT_EQ(SendEinv(ref), 0);

    const TEBelgeCalismasi second = Run(4);
    EXPECT_TRUE(second.Bitti) << second.Hata.toStdString();
    // The second attempt is counted as a repeat, which shows that the run found the first one
    // again.
    EXPECT_EQ(second.Tekrar, 1);
    const QList<QJsonObject> sends = RequestsFor(QStringLiteral("SendDocument"));
    ASSERT_EQ(sends.size(), 2);
    const Sent a = Document(sends[0]);
    const Sent b = Document(sends[1]);
    EXPECT_EQ(a.fileName, b.fileName);
    // Equal bytes, not just equal contents. A zip records a time for its entry, so packing the
    // file again later could change the archive and with it the hash.
    EXPECT_EQ(a.zip, b.zip);
    EXPECT_EQ(a.hash, b.hash);
    // The integrator holds it once and says so under its key: it is sent, not sent forever.
    EXPECT_EQ(sends[0].value("booked").toInt(), 1);
    // The count stays at 1 after the repeat; a second booking would make it 2.
    EXPECT_EQ(sends[1].value("booked").toInt(), 1);
    EXPECT_EQ(SendEinv(ref), 2);
    EXPECT_EQ(ErrDesc(ref), QString());
    EXPECT_EQ(Violations(Requests()), QString());
    // Now that the document is stored as sent, a third run finds nothing to send.
    EXPECT_EQ(Run(4).Gonderilen, 0);
}

RUVO_ENGINE_TEST_SUITE(PostBoxClientTest);

namespace {

// A plain fixture without the send run or its parameters. Both members are constructed before
// SetUp stores the CA setting, which the client needs to accept the fake's certificate.
class PostBoxInterface : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_certificates.Ok());
        ASSERT_TRUE(
            Deployment::SetValue(QStringLiteral("SoapCaCertificates"), m_certificates.Ca()));
    }
    TestCertificates m_certificates;
    TempProgramFolder m_program;
};

// Writes a record into an envelope's body and gives the element back parsed.
QDomElement Written(const SoapInterfaceDef &service, const SoapRecord &record,
                    QDomDocument &document)
{
    SoapEnvelope e(service.version);
    SoapRecords::Write(e, service, QStringLiteral("r"), service.targetNamespace, record);
    // Parsing the serialised bytes tests the namespaces as a receiver would resolve them. EXPECT
    // is used because a fatal assertion cannot stand in a function that returns a value.
    EXPECT_TRUE(SoapXml::Parse(e.ToBytes(), document));
    // The element belongs to the caller's document, which is why that is passed in and not created
    // here.
    return SoapXml::Child(document.documentElement(), QStringLiteral("Body")).firstChildElement();
}

// Each child becomes its namespace, a bar and its local name, so one list comparison covers
// namespace, name and order. Texts are not compared.
QStringList Children(const QDomElement &e)
{
    QStringList out;
    for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        out << c.namespaceURI() + QLatin1Char('|') + SoapXml::LocalName(c);
    return out;
}

} // namespace

// Compares the declared operations with a fixed list, then calls those the fake answers with an
// empty answer and checks the element and the action it logged for each.
TEST_F(PostBoxInterface, EveryDeclaredOperationGoesWithItsElementAndAction)
{
    // The comparison covers order and letter case. Case matters: getDocumentStatus and
    // GetDocumentStatus are two operations, and so are getDocumentData and GetDocumentData.
    const QStringList operations{"GetVersions",
                                 "GetDiagnosisResult",
                                 "Ping",
                                 "ALive",
                                 "Login",
                                 "Logout",
                                 "sendEnvelope",
                                 "sendInvoice",
                                 "sendApplicationResponse",
                                 "sendEnvelopeEx",
                                 "sendInvoiceEx",
                                 "sendSignedInvoice",
                                 "sendApplicationResponseEx",
                                 "sendEArchiveDocument",
                                 "receiveDocument",
                                 "receiveDone",
                                 "receiveInvoice",
                                 "receiveInvoiceDone",
                                 "receiveApplicationResponse",
                                 "receiveApplicationResponseDone",
                                 "getApplicationResponse",
                                 "getInvoiceStatus",
                                 "getAppRespStatus",
                                 "getEnvelopeList",
                                 "getEnvelope",
                                 "getInvoiceList",
                                 "getInvoice",
                                 "getUserList",
                                 "getUserListNew",
                                 "getApprovalFlowList",
                                 "setApprovalFlowId",
                                 "getApprovalFlowRes",
                                 "getDocumentStatus",
                                 "getDocumentStatusEx",
                                 "getEArchiveXslt",
                                 "getInvoiceApplicationResponse",
                                 "getInvoiceResponseData",
                                 "setApplicationResponseOption",
                                 "getEArchiveInvoicePdfData",
                                 "getDocumentData",
                                 "getReconciliationList",
                                 "sendReconciliationReport",
                                 "createElementId",
                                 "cancelEArchiveInvoice",
                                 "SendEArchiveListForReconcilition",
                                 "SendDocument",
                                 "GetDocument",
                                 "GetDocumentDone",
                                 "GetDocumentStatus",
                                 "GetDocumentStatusBatch",
                                 "GetDocumentData",
                                 "GetDocumentList",
                                 "GetValidateGIBUser",
                                 "CheckGibUser",
                                 "GetMailStatus"};
    const SoapInterfaceDef service = IPostBoxService::Interface();
    QStringList declared;
    for (const SoapOperationDef &op : service.operations)
        declared << op.name;
    EXPECT_EQ(declared, operations);

    // The three the till calls are answered by the stand-in's own rules;
    // every other one with its empty answer.
    const QStringList called{"Login", "Logout", "SendDocument"};
    FakeIntegratorProcess fake(QStringLiteral("postbox"), "{}", m_certificates.ServerCertificate(),
                               m_certificates.ServerKey());
    ASSERT_TRUE(fake.Ok()) << fake.Errors().toStdString();
    IPostBoxService client(fake.Address() + QStringLiteral("/PostBoxService.svc"));
    QStringList sent;
    for (const QString &op : operations) {
        if (called.contains(op))
            continue;
        SoapRecord answer;
        // An empty record is enough as a request, since a record writes only the fields it was
        // given.
        const SoapReply r = client.Call(op, SoapRecord(), answer);
        EXPECT_TRUE(r.Ok()) << op.toStdString() << ": " << r.errorText.toStdString();
        // Collected in call order, so that entry i of the fake's log can be matched with entry i
        // here.
        sent << op;
    }
    const QList<QJsonObject> log = fake.Requests();
    // Must be fatal: the loop below indexes both lists with the same counter.
    ASSERT_EQ(log.size(), sent.size());
    for (qsizetype i = 0; i < log.size(); ++i) {
        const QString op = sent[i];
        SCOPED_TRACE(op.toStdString());
        EXPECT_EQ(log[i].value("operation").toString(), op);
        EXPECT_EQ(log[i].value("violation").toString(), QString());
        // Two operations belong to another contract, and the action names it: GetVersions goes
        // under ICommonEndpoints, Ping under IPostBoxService.
        const QString prefix = op == "GetVersions" || op == "GetDiagnosisResult"
                                   ? QStringLiteral("ICommonEndpoints/")
                                   : QStringLiteral("IPostBoxService/");
        EXPECT_EQ(log[i].value("soapAction").toString(),
                  QStringLiteral("http://tempuri.org/") + prefix + op);
    }
}

// Builds sample records, writes each into an envelope, checks the order and namespace of its
// children, and reads it back to compare it with the record it started from.
TEST_F(PostBoxInterface, RecordsGoInTheirOrderAndNamespaceAndComeBackWhole)
{
    const SoapInterfaceDef service = IPostBoxService::Interface();
    const QString contract = IPostBoxService::ContractNamespace();
    const QString arrays = IPostBoxService::ArraysNamespace();
    SoapRecord binary(QStringLiteral("base64BinaryData"));
    // The explicit length is needed because the data contains a zero byte; without it the array
    // would stop after the first four bytes.
    binary.Set("Value", QByteArray("PK\x03\x04\x00\xFF", 6)).Set("contentType", "application/zip");
    SoapRecord document(QStringLiteral("DocumentType"));
    document.SetRecord("binaryData", binary)
        .Set("currentDate", QDateTime(QDate(2026, 3, 5), QTime(14, 25, 7), Qt::UTC))
        .Set("fileName", "A.zip")
        .Set("hash", "0CC175B9C0F1B6A831C399E269772661");
    SoapRecord result(QStringLiteral("ResultType"));
    // The two appended texts form one list, so the record has a single outputList child with two
    // items in it.
    result.Set("errorCode", 7).Append("outputList", "bir").Append("outputList", "iki");
    // The ampersand and angle brackets must be escaped in the XML and come back unchanged when the
    // record is read.
    result.Set("resultCode", 1).Set("resultMsg", "Tamam & <ok>");
    SoapRecord login(QStringLiteral("LoginType"));
    login.Set("appStr", "Brevon").Set("passWord", "p").Set("source", "s").Set("userName", "u");
    login.Set("version", "v1.00.00.01");
    // The expected children stand in ordinal order, where capitals come before small letters; that
    // is why Value precedes contentType.
    const struct
    {
        SoapRecord record;
        QStringList children;
    } cases[] = {
        {login, {"appStr", "passWord", "source", "userName", "version"}},
        {document, {"binaryData", "currentDate", "fileName", "hash"}},
        {binary, {"Value", "contentType"}},
        {result, {"errorCode", "outputList", "resultCode", "resultMsg"}},
        // Only the fields given are written.
        {SoapRecord("LoginType").Set("userName", ""), {"userName"}},
    };
    for (const auto &t : cases) {
        SCOPED_TRACE(t.record.Type().toStdString());
        QDomDocument d;
        const QDomElement e = Written(service, t.record, d);
        QStringList expected;
        for (const QString &c : t.children)
            expected << contract + QLatin1Char('|') + c;
        EXPECT_EQ(Children(e), expected);
        // The parsed element holds only text, so the type name tells Read which fields to turn
        // back into bytes, dates, numbers or lists.
        EXPECT_EQ(SoapRecords::Read(service, t.record.Type(), e), t.record);
    }
    // The text list's items are "string" in the arrays namespace.
    QDomDocument d;
    const QDomElement list =
        SoapXml::Child(Written(service, result, d), QStringLiteral("outputList"));
    EXPECT_EQ(Children(list), (QStringList{arrays + "|string", arrays + "|string"}));
    // The enumerations and list types are registered where they live.
    EXPECT_EQ(service.RecordNamespace("UserListType"), IPostBoxService::CommonLibNamespace());
    // Fatal, because the next check dereferences the pointer.
    ASSERT_NE(service.Record("UserListType"), nullptr);
    EXPECT_EQ(service.Record("UserListType")->values,
              (QStringList{"GBLIST", "PKLIST", "LIST4760", "LIST5015"}));
    EXPECT_EQ(service.RecordNamespace("ArrayOfstring"), arrays);
    // For these types only the registration is checked, not their fields or values.
    for (const char *declared : {"ServiceVersionResult", "GibUserInfoType", "MailStatusDetail",
                                 "InvoiceStatus", "PostBoxDateType", "SendRecvType"})
        EXPECT_NE(service.Record(QLatin1String(declared)), nullptr) << declared;
}
