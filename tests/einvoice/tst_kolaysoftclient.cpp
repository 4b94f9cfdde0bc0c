#include <QJsonDocument>
#include <QScopeGuard>

#include "IntegratorFixture.h"
#include "KolaySoftClient.h"
#include "soap/SoapEnvelope.h"

// The KolaySoft senders through the send run against the KolaySoft stand-in
// over TLS, and the three declared interfaces of its services.

namespace {

const QString kInvoiceNs = QStringLiteral("http://fatura.kolaysoft.test/");
const QString kArchiveNs = QStringLiteral("http://arsiv.kolaysoft.test/");
const QString kQueryNs = QStringLiteral("http://sorgu.kolaysoft.test/");

// Adds the namespaces to a scenario, replacing any it already has. Text that is not valid JSON
// parses to an empty object and would act like "{}", so a scenario has to be well formed to have
// its effect.
QByteArray WithNamespaces(const QByteArray &scenario)
{
    QJsonObject s = QJsonDocument::fromJson(scenario).object();
    s.insert(QStringLiteral("namespaces"), QJsonObject{{"kolaysoftInvoice", kInvoiceNs},
                                                       {"kolaysoftArchive", kArchiveNs},
                                                       {"kolaysoftQuery", kQueryNs}});
    return QJsonDocument(s).toJson(QJsonDocument::Compact);
}

// Each service in a namespace of its own, so that a mix-up shows.
void UseOwnNamespaces()
{
    // The settings come first, since the definitions registered next have to carry the new
    // namespaces.
    ASSERT_TRUE(Deployment::SetValue(QStringLiteral("KolaySoftInvoiceNamespace"), kInvoiceNs));
    ASSERT_TRUE(Deployment::SetValue(QStringLiteral("KolaySoftArchiveNamespace"), kArchiveNs));
    ASSERT_TRUE(Deployment::SetValue(QStringLiteral("KolaySoftQueryNamespace"), kQueryNs));
    SoapRegistry::Register(KolaySoft::InvoiceWSRegistration());
    SoapRegistry::Register(KolaySoft::EArchiveInvoiceWSRegistration());
    SoapRegistry::Register(KolaySoft::QueryDocumentWSRegistration());
}

void Point(const QString &address)
{
    ASSERT_TRUE(Deployment::SetValue(QStringLiteral("KolaySoftInvoiceAddress"),
                                     address + QStringLiteral("/InvoiceService/InvoiceWS")));
    ASSERT_TRUE(Deployment::SetValue(
        QStringLiteral("KolaySoftArchiveAddress"),
        address + QStringLiteral("/EArchiveInvoiceService/EArchiveInvoiceWS")));
}

// Collects every value of a header and not just the first, so a header sent twice gives two items
// and fails a comparison with a one-item list. Names are compared without regard to case, as HTTP
// header names are.
QStringList HeaderValues(const QJsonObject &request, const QString &name)
{
    QStringList out;
    for (const QJsonValue &h : request.value("headers").toArray()) {
        const QJsonArray pair = h.toArray();
        if (pair[0].toString().compare(name, Qt::CaseInsensitive) == 0)
            out << pair[1].toString();
    }
    return out;
}

// Local names of the direct child elements in document order, repeats kept. Namespaces are dropped
// here, so the tests check them separately.
QStringList ChildNames(const QDomElement &e)
{
    QStringList out;
    for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        out << SoapXml::LocalName(c);
    return out;
}

// Fixture of the run tests: each service has its own namespace, the session has a sender label,
// and the KolaySoft senders are installed before the test body begins.
class KolaySoftClientTest : public IntegratorRunTest
{
protected:
    void SetUp() override
    {
        IntegratorRunTest::SetUp();
        // An ASSERT inside a helper leaves only that helper. This wrapper makes SetUp stop as well
        // when one of the settings fails.
        ASSERT_NO_FATAL_FAILURE(UseOwnNamespaces());
        // This label has to come back as the sourceUrn of an e-invoice.
        Session().EInv.SENDERLABELCODE = QStringLiteral("urn:mail:defaultgb@magaza.example");
        PublishSession();
        KolaySoftGondericileriniKur();
    }
    FakeIntegratorProcess &StartKolaySoft(const QByteArray &scenario = "{}")
    {
        FakeIntegratorProcess &fake = Start("kolaysoft", WithNamespaces(scenario));
        Point(fake.Address());
        return fake;
    }
};

} // namespace

// Sends one e-archive document and two e-invoices in a single run, then takes each recorded
// request apart: path, HTTP headers, the call's element and every field of the document.
TEST_P(KolaySoftClientTest, EachKindGoesToItsOwnServiceAsTextWithBothCredentialLines)
{
    StartKolaySoft();
    // The last argument decides whether the customer's label is found: the e-invoice that has it
    // goes out with a destinationUrn, the one without it with an empty one. The e-archive document
    // has it too and must still carry neither label.
    const int archive = Add(QStringLiteral("EAR2026000000031"), 2, QStringLiteral("900000000003"));
    const int invoice = Add(QStringLiteral("EFT2026000000031"), 4, QStringLiteral("900000000003"));
    const int unlabelled = Add(QStringLiteral("EFT2026000000032"), 4);

    const TEBelgeCalismasi c = Run(2);
    EXPECT_TRUE(c.Bitti) << c.Hata.toStdString();
    for (const int ref : {archive, invoice, unlabelled}) {
        EXPECT_EQ(SendEinv(ref), 2);
        EXPECT_EQ(ErrDesc(ref), QString());
    }
    const QList<QJsonObject> log = Requests();
    EXPECT_EQ(Violations(log), QString());
    // The rows below are matched to the log by position, in the order the documents were added, so
    // the size has to be right before anything is indexed.
    ASSERT_EQ(log.size(), 3);
    // Both services call their operation sendInvoice, so the path, the namespace and the name of
    // the list element are what tells them apart. The empty source and destination are expected
    // values and are compared like the others.
    const struct
    {
        const char *path;
        QString ns;
        const char *list;
        const char *number;
        int ref;
        const char *source;
        const char *destination;
    } expected[] = {
        {"/EArchiveInvoiceService/EArchiveInvoiceWS", kArchiveNs, "invoiceXMLList",
         "EAR2026000000031", archive, "", ""},
        {"/InvoiceService/InvoiceWS", kInvoiceNs, "inputDocumentList", "EFT2026000000031", invoice,
         "urn:mail:defaultgb@magaza.example", "urn:mail:defaultpk@gunes.example"},
        {"/InvoiceService/InvoiceWS", kInvoiceNs, "inputDocumentList", "EFT2026000000032",
         unlabelled, "urn:mail:defaultgb@magaza.example", ""},
    };
    for (int i = 0; i < 3; ++i) {
        const auto &e = expected[i];
        SCOPED_TRACE(e.number);
        const QJsonObject &r = log[i];
        EXPECT_EQ(r.value("path").toString(), QLatin1String(e.path));
        // A list with one item means the header was sent exactly once; a doubled credential line
        // would fail here.
        EXPECT_EQ(HeaderValues(r, "Username"), QStringList{"kullanici"});
        EXPECT_EQ(HeaderValues(r, "Password"), QStringList{"gizli-Sifre1"});
        // In SOAP 1.2 the action is a parameter of the content type and not a SOAPAction header of
        // its own. Here it is present and empty.
        EXPECT_EQ(HeaderValues(r, "Content-Type"),
                  QStringList{"application/soap+xml; charset=utf-8; action=\"\""});
        QDomDocument d;
        const QDomElement call = Call(r, d);
        EXPECT_EQ(SoapXml::LocalName(call), QStringLiteral("sendInvoice"));
        EXPECT_EQ(call.namespaceURI(), e.ns);
        ASSERT_EQ(ChildNames(call), QStringList{QLatin1String(e.list)});
        const QDomElement input = call.firstChildElement();
        // The call itself is in the service's namespace, but the parts inside it are unqualified.
        EXPECT_EQ(input.namespaceURI(), QString());
        // The fields go in their declared order. The prefix is written although it is empty, while
        // the optional note and submitForApproval are not set by the sender and so do not appear.
        EXPECT_EQ(ChildNames(input),
                  (QStringList{"documentUUID", "xmlContent", "sourceUrn", "destinationUrn",
                               "documentNoPrefix", "localId", "documentId", "documentDate"}));
        for (QDomElement f = input.firstChildElement(); !f.isNull(); f = f.nextSiblingElement())
            EXPECT_EQ(f.namespaceURI(), QString()) << SoapXml::LocalName(f).toStdString();
        EXPECT_EQ(Path(input, {"documentUUID"}), Guid(e.ref));
        // The built text without its byte-order mark, unchanged after unescaping.
        const QByteArray built = Built(QLatin1String(e.number));
        // Makes sure that the cut at byte 3 below takes off the byte-order mark and no part of the
        // text.
        ASSERT_TRUE(built.startsWith("\xEF\xBB\xBF"));
        EXPECT_EQ(Path(input, {"xmlContent"}), QString::fromUtf8(built.mid(3)));
        EXPECT_EQ(Path(input, {"sourceUrn"}), QLatin1String(e.source));
        EXPECT_EQ(Path(input, {"destinationUrn"}), QLatin1String(e.destination));
        EXPECT_EQ(Path(input, {"documentNoPrefix"}), QString());
        EXPECT_EQ(Path(input, {"localId"}), QStringLiteral("1"));
        EXPECT_EQ(Path(input, {"documentId"}), QLatin1String(e.number));
        EXPECT_EQ(Path(input, {"documentDate"}), QStringLiteral("2026-03-05"));
    }
    // The Part's time-outs, for each of the three.
    KolaySoftClient client(KolaySoft::InvoiceWS(), KolaySoft::InvoiceAddress());
    EXPECT_EQ(client.ConnectTimeout(), 120000);
    EXPECT_EQ(client.SendTimeout(), 120000);
    EXPECT_EQ(client.ReceiveTimeout(), 120000);
    // The password went out in the header of each request, yet it must not have found its way into
    // the logs.
    EXPECT_EQ(Count(Logs(), QStringLiteral("gizli-Sifre1")), 0);
}

// Sorts what can happen to a send into three outcomes. Accepted marks the document sent and clears
// its error text. Refused finishes the run but leaves the document at 0 with the new text. RunEnds
// leaves the run unfinished and the document just as it was.
TEST_P(KolaySoftClientTest, AnswersFaultsAndBrokenExchangesAreJudgedAsTheServiceMeantThem)
{
    enum class Outcome { Accepted, Refused, RunEnds };
    // Builds one return element per code, with texts derived from the code: "9" gives the
    // explanation e9 and the cause c9. No codes give an empty body.
    const auto body = [](const QStringList &codes) {
        QString out;
        for (const QString &c : codes)
            out += QStringLiteral("<return><code>%1</code><explanation>e%1</explanation>"
                                  "<cause>c%1</cause></return>")
                       .arg(c);
        return out;
    };
    // Wraps an answer as the scenario for sendInvoice, which is the operation used by both
    // senders.
    const auto scenario = [](const QJsonObject &answer) {
        return QJsonDocument(QJsonObject{{"operations", QJsonObject{{"sendInvoice", answer}}}})
            .toJson(QJsonDocument::Compact);
    };
    // A refusal's text is "code: explanation, cause", and missing parts leave their separators:
    // code 5 alone gives "5: , ". The code is judged as a number, so "00" is accepted like "0",
    // while "0A" is no number and is refused. A fault gives its reason or, when that is empty, the
    // markup of its detail. The sent flag says whether a request reached the service: a user name
    // or password with a line break, which would begin a new header line, is refused before
    // anything goes out.
    const struct
    {
        const char *name;
        QByteArray scenario;
        Outcome outcome;
        QString text;
        bool sent;
    } cases[] = {
        {"code 00", scenario({{"body", body({"00"})}}), Outcome::Accepted, {}, true},
        {"only the first answer counts",
         scenario({{"body", body({"0", "9"})}}),
         Outcome::Accepted,
         {},
         true},
        {"a refusal first", scenario({{"body", body({"9", "0"})}}), Outcome::Refused, "9: e9, c9",
         true},
        {"code 5 alone", scenario({{"answer", "refusal"}, {"code", "5"}}), Outcome::Refused,
         "5: , ", true},
        {"no code", scenario({{"body", "<return><explanation>x</explanation></return>"}}),
         Outcome::Refused, ": x, ", true},
        {"a code that is no number", scenario({{"body", body({"0A"})}}), Outcome::Refused,
         "0A: e0A, c0A", true},
        {"no answer for the document", scenario({{"body", ""}}), Outcome::Refused,
         KolaySoft::NoResultText(), true},
        {"SQLException fault",
         scenario({{"fault", "soap"},
                   {"reason", "ORA-00001: benzersiz kısıt"},
                   {"detail", "<ns2:SQLException xmlns:ns2=\"http://x/\"><message>ayrıntı"
                              "</message></ns2:SQLException>"}}),
         Outcome::Refused, "ORA-00001: benzersiz kısıt", true},
        {"fault without a reason",
         scenario({{"fault", "soap"}, {"reason", ""}, {"detail", "<hata>ayrıntı</hata>"}}),
         Outcome::Refused, "<hata>ayrıntı</hata>", true},
        {"down", R"({"down": true})", Outcome::RunEnds, {}, false},
        {"HTTP 500 without a fault", scenario({{"fault", "http500"}}), Outcome::RunEnds, {}, true},
        {"malformed answer", scenario({{"fault", "malformed"}}), Outcome::RunEnds, {}, true},
        {"time-out", scenario({{"fault", "timeout"}}), Outcome::RunEnds, {}, true},
        {"untrusted certificate", "{}", Outcome::RunEnds, {}, false},
        {"user name with a line break", "{}", Outcome::Refused, KolaySoft::InvalidCredentialsText(),
         false},
        {"password with a line break", "{}", Outcome::Refused, KolaySoft::InvalidCredentialsText(),
         false},
    };
    int n = 0;
    for (const auto &t : cases) {
        SCOPED_TRACE(t.name);
        // Refused and interrupted documents stay at 0, so without this the next case would send
        // them again and its request count would be wrong.
        MarkAllSent();
        StartKolaySoft(t.scenario);
        const QByteArray name(t.name);
        // Like the time-out, the user name and the password below, this setting is written in
        // every pass with either the special or the normal value. No case inherits what an earlier
        // one changed.
        ASSERT_TRUE(Deployment::SetValue(QStringLiteral("SoapCaCertificates"),
                                         name == "untrusted certificate" ? s_certificates->OtherCa()
                                                                         : s_certificates->Ca()));
        // One second is enough where the time-out is the expected result; the other cases get 20
        // seconds so that a slow machine does not turn them into time-outs.
        ASSERT_TRUE(Deployment::SetValue(QStringLiteral("KolaySoftTimeoutMs"),
                                         QLatin1String(name == "time-out" ? "1000" : "20000")));
        Session().EInv.USERNAME = name == "user name with a line break"
                                      ? QStringLiteral("kullanici\r\nX-Admin: 1")
                                      : QStringLiteral("kullanici");
        Session().EInv.USERPWD = name == "password with a line break"
                                     ? QStringLiteral("gizli-Sifre1\nX: y")
                                     : QStringLiteral("gizli-Sifre1");
        PublishSession();
        // Each case gets a number of its own, starting with EAR2026000000301.
        const int ref = Add(QStringLiteral("EAR20260000003%1").arg(++n, 2, 10, QLatin1Char('0')));
        // The old refusal text tells the outcomes apart: acceptance must clear it, a new refusal
        // must replace it and an ended run must leave it alone.
        SetErrDesc(ref, QStringLiteral("önceki ret"));
        // The logs keep growing over the cases, so the counts are taken before the run and the
        // checks below look at the difference.
        const int endedBefore = Count(Logs(), QStringLiteral("the run ended"));
        const int linesBefore = Count(Logs(), QStringLiteral("\n"));

        const TEBelgeCalismasi c = Run(2);
        EXPECT_EQ(Violations(Requests()), QString());
        // Either one request or none at all: a failed send is not repeated within the same run.
        EXPECT_EQ(Requests().size(), t.sent ? 1 : 0);
        switch (t.outcome) {
        case Outcome::Accepted:
            EXPECT_TRUE(c.Bitti) << c.Hata.toStdString();
            EXPECT_EQ(SendEinv(ref), 2);
            EXPECT_EQ(ErrDesc(ref), QString());
            break;
        case Outcome::Refused:
            EXPECT_TRUE(c.Bitti) << c.Hata.toStdString();
            EXPECT_EQ(SendEinv(ref), 0);
            EXPECT_EQ(ErrDesc(ref), t.text);
            break;
        case Outcome::RunEnds:
            EXPECT_FALSE(c.Bitti);
            EXPECT_EQ(SendEinv(ref), 0);
            EXPECT_EQ(ErrDesc(ref), QStringLiteral("önceki ret"));
            // An ended run must add its message once, and the newline count must grow by one, so
            // the error text has to fit on a single log line.
            EXPECT_EQ(Count(Logs(), QStringLiteral("the run ended")), endedBefore + 1);
            EXPECT_EQ(Count(Logs(), QStringLiteral("\n")), linesBefore + 1) << "one log line";
            break;
        }
        // Deletes every record the case left in the ledger by its key, so that the next case
        // begins with an empty one. The ledger has to be opened before its records can be listed.
        TGonderimDefteri ledger(EBelgeKlasoru());
        QString error;
        ASSERT_TRUE(ledger.Ac(error));
        for (const TGonderimKaydi &k : ledger.Kayitlar())
            ledger.Sil(k.BelgeAnahtari, error);
    }
    ASSERT_TRUE(Deployment::SetValue(QStringLiteral("SoapCaCertificates"), s_certificates->Ca()));
    EXPECT_EQ(Count(Logs(), QStringLiteral("gizli-Sifre1")), 0);
}

// The first run ends because the reply is lost after the booking, so the client does not know that
// the document arrived. The second run repeats it, and a third finds nothing left to do.
TEST_P(KolaySoftClientTest, ADocumentWhoseAnswerWasLostGoesAgainUnderItsKeyAndIsBookedOnceAsSent)
{
    StartKolaySoft(R"({"operations": {"sendInvoice": [{"fault": "booked-reply-lost"},
                                                      {"answer": "success"}]}})");
    const int ref = Add(QStringLiteral("EFT2026000000779"), 4, QStringLiteral("900000000003"));
    EXPECT_FALSE(Run(2).Bitti);
    const TEBelgeCalismasi second = Run(2);
    EXPECT_TRUE(second.Bitti) << second.Hata.toStdString();
    // Tekrar tells a repeated document from one sent for the first time.
    EXPECT_EQ(second.Tekrar, 1);
    const QList<QJsonObject> log = Requests();
    ASSERT_EQ(log.size(), 2);
    QDomDocument a, b;
    const QDomElement first = Call(log[0], a).firstChildElement();
    const QDomElement again = Call(log[1], b).firstChildElement();
    // The service can recognise the repeat only if these stay the same, so the second request must
    // not bring a new UUID or a rebuilt text.
    for (const char *field : {"documentUUID", "documentId", "xmlContent"})
        EXPECT_EQ(Path(first, {field}), Path(again, {field})) << field;
    EXPECT_EQ(log[1].value("booked").toInt(), 1);
    EXPECT_EQ(SendEinv(ref), 2);
    EXPECT_EQ(ErrDesc(ref), QString());
    // Nothing is sent any more, which shows that the accepted repeat took the document off the
    // waiting list.
    EXPECT_EQ(Run(2).Gonderilen, 0);
}

RUVO_ENGINE_TEST_SUITE(KolaySoftClientTest);

namespace {

// A sample of each part of an operation: lists twice, records empty.
SoapRecord Sample(const SoapOperationDef &op)
{
    // Parts are added in the declared order. A single text part gets "x0" and a list gets "x0" and
    // "x1", so the order within a list can be seen. An integer is 2026, and a record carries its
    // type name and no fields. Types other than record and integer are given text.
    SoapRecord r;
    for (const SoapFieldDef &f : op.parameters) {
        const int items = f.IsList() ? 2 : 1;
        for (int i = 0; i < items; ++i) {
            if (f.type == SoapType::Record)
                r.AppendRecord(f.name, SoapRecord(f.typeName));
            else if (f.type == SoapType::Integer)
                r.Append(f.name, 2026);
            else
                r.Append(f.name, QStringLiteral("x%1").arg(i));
        }
    }
    return r;
}

// Keeps the declared order, so comparing the result with a written list checks order, spelling and
// number at once.
QStringList Names(const SoapInterfaceDef &service)
{
    QStringList out;
    for (const SoapOperationDef &op : service.operations)
        out << op.name;
    return out;
}

} // namespace

// Calls every declared operation except sendInvoice with a sample request, then compares the
// recorded calls with the declarations: name, namespace, parts, and how often each part occurs.
TEST(KolaySoftInterfaces, EveryDeclaredOperationGoesInItsFormAndTheAnswersAreReadBack)
{
    TempProgramFolder program;
    TestCertificates certificates;
    ASSERT_TRUE(certificates.Ok());
    ASSERT_TRUE(Deployment::SetValue(QStringLiteral("SoapCaCertificates"), certificates.Ca()));
    ASSERT_NO_FATAL_FAILURE(UseOwnNamespaces());
    // The session outlives the test. The guard puts it back even when an ASSERT leaves the
    // function early, so the credentials set here do not reach later tests.
    const auto reset = qScopeGuard([] {
        Session() = SessionValues();
        PublishSession();
    });
    Session().EInv.USERNAME = QStringLiteral("kullanici");
    Session().EInv.USERPWD = QStringLiteral("sifre");
    PublishSession();

    // The three lists are written out by hand so that a missing, renamed or moved declaration
    // shows. The names also serve as element names in the request, so their spelling and capitals
    // belong to the interface.
    const QStringList invoice{"sendInvoice",
                              "sendSignedInvoice",
                              "sendInvoiceWithoutDocumentId",
                              "updateInvoice",
                              "sendApplicationResponse",
                              "controlInvoiceXML",
                              "controlApplicationResponseXML",
                              "getCustomerGBList",
                              "getCustomerPKList",
                              "cancelInvoice",
                              "getCustomerCreditCount",
                              "getCustomerCreditSpace",
                              "uploadInvoiceList",
                              "setDocumentFlag",
                              "getCreditActionsforCustomer",
                              "getPrefixList",
                              "getUserAliases",
                              "sendAppResponse",
                              "sendAppResponseList",
                              "getNewUUID",
                              "GetXsltList",
                              "saveToTaslak",
                              "GetOutboxInvoiceStatusWithLogs"};
    const QStringList archive{"sendInvoice",
                              "sendSignedInvoice",
                              "sendInvoiceWithoutId",
                              "sendInvoiceWithoutIdAndUuid",
                              "sendAndApproveInvoice",
                              "sendZReport",
                              "updateInvoice",
                              "cancelInvoice",
                              "QueryInvoice",
                              "QueryArchivedInvoice",
                              "QueryInvoiceWithLocalId",
                              "QueryInvoiceWithReferenceCode",
                              "QueryInvoicesWithReceivedDate",
                              "QueryInvoicesWithReceivedDateWithSearchParams",
                              "QueryInvoicesWithDocumentDate",
                              "QueryInvoicesWithDocumentDateAndSearchParams",
                              "QueryArchivedInvoicesWithDocumentDate",
                              "QueryInvoicesWithGUIDList",
                              "GetLastInvoiceIdAndDate",
                              "controlInvoiceXML",
                              "setEmailSent",
                              "getCustomerCreditCount",
                              "getCustomerCreditSpace",
                              "isEFaturaUser",
                              "setDocumentFlag",
                              "getCreditActionsforCustomer",
                              "getPrefixList",
                              "getNewUUID",
                              "GetXsltList",
                              "GetEAInvoiceStatusWithLogs"};
    // Names are compared just as they stand, the doubled With in
    // QueryOutboxDocumentsWithWithGUIDList included. Tidying one up, here or in the declaration,
    // would change the element that is sent.
    const QStringList query{"QueryInboxDocument",
                            "QueryArchivedInboxDocument",
                            "QueryInboxDocumentsWithGUIDList",
                            "QueryInboxDocumentsWithReceivedDate",
                            "QueryInboxDocumentsWithReceivedDateWithSearchParams",
                            "QueryInboxDocumentsWithDocumentDate",
                            "QueryInboxDocumentsWithDocumentDateAndSearchParams",
                            "QueryInboxArchivedDocumentsWithDocumentDate",
                            "QueryOutboxDocument",
                            "QueryArchivedOutboxDocument",
                            "QueryOutboxDocumentWithLocalId",
                            "QueryOutboxDocumentsWithReceivedDate",
                            "QueryOutboxDocumentsWithReceivedDateWithSearchParams",
                            "QueryOutboxDocumentsWithDocumentDate",
                            "QueryOutboxDocumentsWithDocumentDateAndSearchParams",
                            "QueryOutboxArchivedDocumentsWithDocumentDate",
                            "QueryOutboxDocumentsWithWithGUIDList",
                            "QueryAppResponseOfOutboxDocument",
                            "QueryAppResponseOfInboxDocument",
                            "GetLastInvoiceIdAndDate",
                            "QueryUsers",
                            "QueryUsersByTitle",
                            "GetUserPKListInfo",
                            "GetUserPKList",
                            "GetUserGBList",
                            "GetNewUserPKList",
                            "GetNewUserGBList",
                            "QueryEnvelope",
                            "SetTakenFromEntegrator",
                            "QueryOutboxResponseDocument",
                            "GetPKList",
                            "GetInboxAttachment"};
    // The parts that repeat, and the one list that is wrapped.
    const QStringList repeated{"inputDocumentList", "invoiceXMLList", "vknTcknList",
                               "appResponseList",   "guidList",       "documentIdPrefix",
                               "invoice_uuid_list"};
    // The repeated parts are listed here and not taken from IsList(), so a wrong list flag in a
    // declaration is noticed. For the query service documentUuid repeats as well; in the other two
    // a part of that name is expected once.
    const struct
    {
        SoapInterfaceDef service;
        QStringList operations;
        const char *path;
        QString ns;
        QStringList repeated;
    } services[] = {
        {KolaySoft::InvoiceWS(), invoice, "/InvoiceService/InvoiceWS", kInvoiceNs, repeated},
        {KolaySoft::EArchiveInvoiceWS(), archive, "/EArchiveInvoiceService/EArchiveInvoiceWS",
         kArchiveNs, repeated},
        {KolaySoft::QueryDocumentWS(), query, "/QueryDocumentService/QueryDocumentWS", kQueryNs,
         repeated + QStringList{"documentUuid"}},
    };
    // Guards the lists above against losing an entry together with the declaration.
    EXPECT_EQ(invoice.size(), 23);
    EXPECT_EQ(archive.size(), 30);
    EXPECT_EQ(query.size(), 32);
    // The query service has no address of its own.
    EXPECT_EQ(KolaySoft::QueryAddress(), QString());

    // One process serves all three interfaces, told apart by path and namespace, and its request
    // log runs on from one to the next.
    FakeIntegratorProcess fake(QStringLiteral("kolaysoft"),
                               WithNamespaces(R"({"userName": "kullanici", "password": "sifre"})"),
                               certificates.ServerCertificate(), certificates.ServerKey());
    ASSERT_TRUE(fake.Ok()) << fake.Errors().toStdString();
    for (const auto &s : services) {
        SCOPED_TRACE(s.path);
        EXPECT_EQ(Names(s.service), s.operations);
        // The version belongs to the definition, so a client built from it speaks SOAP 1.2 without
        // being told again.
        EXPECT_EQ(s.service.version, SoapVersion::Soap12);
        KolaySoftClient client(s.service, fake.Address() + QLatin1String(s.path));
        // Marks where this service's requests begin in the shared log. With sendInvoice left out,
        // the first service makes 22 calls and the second 29, so the third one's 32 begin at 51.
        const qsizetype before = fake.Requests().size();
        for (const SoapOperationDef &op : s.service.operations) {
            if (op.name == QLatin1String("sendInvoice"))
                continue; // its own form is the senders' test
            SoapRecord answer;
            // The requests are checked afterwards from the log; here it matters only that the
            // exchange and the reading of the answer succeed.
            const SoapReply r = client.Call(op.name, Sample(op), answer);
            EXPECT_TRUE(r.Ok()) << op.name.toStdString() << ": " << r.errorText.toStdString();
        }
        const QList<QJsonObject> log = fake.Requests().mid(before);
        qsizetype i = 0;
        // Walks the operations a second time and matches them to the log by position. It must skip
        // the same operation as the calling loop, or every later pair would be off by one.
        for (const SoapOperationDef &op : s.service.operations) {
            if (op.name == QLatin1String("sendInvoice"))
                continue;
            SCOPED_TRACE(op.name.toStdString());
            // Stops before indexing past the end if fewer requests arrived than were made.
            ASSERT_LT(i, log.size());
            const QJsonObject &r = log[i++];
            EXPECT_EQ(r.value("violation").toString(), QString());
            QDomDocument d;
            const QDomElement call = Call(r, d);
            EXPECT_EQ(SoapXml::LocalName(call), op.name);
            EXPECT_EQ(call.namespaceURI(), s.ns);
            // The expected parts follow the declaration, with the repeating ones twice, because
            // Sample gives every list two items.
            QStringList expected;
            for (const SoapFieldDef &p : op.parameters) {
                const int times = s.repeated.contains(p.name) ? 2 : 1;
                for (int k = 0; k < times; ++k)
                    expected << p.name;
            }
            EXPECT_EQ(ChildNames(call), expected);
            for (QDomElement c = call.firstChildElement(); !c.isNull();
                 c = c.nextSiblingElement()) {
                EXPECT_EQ(c.namespaceURI(), QString());
                // This is the wrapped list: searchParams itself occurs once and its two items sit
                // inside it as entry elements, where the other lists simply repeat the part.
                if (SoapXml::LocalName(c) == QLatin1String("searchParams")) {
                    EXPECT_EQ(ChildNames(c), (QStringList{"entry", "entry"}));
                }
            }
        }
    }
}

// Feeds fixed answers to operations of all three services and checks how they are read: the record
// type, numbers, bytes, repeated fields, nested records, and fields that are missing.
TEST(KolaySoftInterfaces, QueryAndUserAnswersAndEntResponsesAreReadIntoTheirRecords)
{
    TempProgramFolder program;
    TestCertificates certificates;
    ASSERT_TRUE(certificates.Ok());
    ASSERT_TRUE(Deployment::SetValue(QStringLiteral("SoapCaCertificates"), certificates.Ca()));
    ASSERT_NO_FATAL_FAILURE(UseOwnNamespaces());
    const auto reset = qScopeGuard([] {
        Session() = SessionValues();
        PublishSession();
    });
    Session().EInv.USERNAME = QStringLiteral("kullanici");
    Session().EInv.USERPWD = QStringLiteral("sifre");
    PublishSession();
    // The first document has nearly every kind of field, among them repeated plain values,
    // repeated records and bytes in base64. The second has just two fields, to show that nothing
    // carries over from the first.
    const QString documents =
        "<return><queryState>0</queryState><stateExplanation>Tamam</stateExplanation>"
        "<documentsCount>2</documentsCount><maxRecordIdinList>42</maxRecordIdinList>"
        "<documents><document_uuid>U1</document_uuid><document_content>AAEC</document_content>"
        "<emailSent>1</emailSent><notes>n1</notes><notes>n2</notes>"
        "<despatchInfo><documentNo>D1</documentNo></despatchInfo>"
        "<despatchInfo><documentNo>D2</documentNo></despatchInfo>"
        "<orderInfo><documentDate>2026-03-01</documentDate><documentNo>S7</documentNo>"
        "</orderInfo><taxInfo><taxtTypeCode>0015</taxtTypeCode><taxAmount>1.53</taxAmount>"
        "</taxInfo><report_no>R9</report_no></documents>"
        "<documents><document_uuid>U2</document_uuid><emailSent>0</emailSent></documents>"
        "</return>";
    // Holds an escaped ampersand and Turkish letters, which must come back as plain text.
    const QString users = "<return><queryState>0</queryState><userCount>1</userCount>"
                          "<users><vkn_tckn>1234567891</vkn_tckn><unvan_ad>Güneş &amp; Ortakları"
                          "</unvan_ad><etiket>urn:mail:defaultpk@gunes.example</etiket>"
                          "<tip>Özel</tip></users></return>";
    // There is no cause element here, so the record read from it must report that field as absent.
    const QString entry = "<return><documentUUID>U1</documentUUID><code>0</code>"
                          "<explanation>İptal edildi</explanation><content>AAEC</content></return>";
    // The document and user answers are each given to operations of two services, to show that
    // both definitions lead to the same record type. The setEmailSent answer has its entry twice,
    // because that operation returns a list.
    const QJsonObject operations{
        {"getPrefixList", QJsonObject{{"body", documents}}},
        {"QueryOutboxDocument", QJsonObject{{"body", documents}}},
        {"isEFaturaUser", QJsonObject{{"body", users}}},
        {"getCustomerPKList", QJsonObject{{"body", users}}},
        {"cancelInvoice", QJsonObject{{"body", entry}}},
        {"setEmailSent", QJsonObject{{"body", entry + entry}}},
    };
    FakeIntegratorProcess fake(QStringLiteral("kolaysoft"),
                               WithNamespaces(QJsonDocument(QJsonObject{{"userName", "kullanici"},
                                                                        {"password", "sifre"},
                                                                        {"operations", operations}})
                                                  .toJson(QJsonDocument::Compact)),
                               certificates.ServerCertificate(), certificates.ServerKey());
    ASSERT_TRUE(fake.Ok()) << fake.Errors().toStdString();
    KolaySoftClient invoiceWs(KolaySoft::InvoiceWS(),
                              fake.Address() + QStringLiteral("/InvoiceService/InvoiceWS"));
    KolaySoftClient archiveWs(KolaySoft::EArchiveInvoiceWS(),
                              fake.Address() +
                                  QStringLiteral("/EArchiveInvoiceService/EArchiveInvoiceWS"));
    KolaySoftClient queryWs(KolaySoft::QueryDocumentWS(),
                            fake.Address() +
                                QStringLiteral("/QueryDocumentService/QueryDocumentWS"));

    // Calls an operation without any parameters and hands back the answer read. It records a
    // failure with EXPECT and still returns, so a failed call also shows up in the caller's checks
    // on the answer.
    const auto call = [](KolaySoftClient &c, const char *op) {
        SoapRecord answer;
        const SoapReply r = c.Call(QLatin1String(op), SoapRecord(), answer);
        EXPECT_TRUE(r.Ok()) << op << ": " << r.errorText.toStdString();
        return answer;
    };
    for (auto [client, op] :
         {std::pair{&invoiceWs, "getPrefixList"}, std::pair{&queryWs, "QueryOutboxDocument"}}) {
        SCOPED_TRACE(op);
        const SoapRecord q = call(*client, op).Record(QStringLiteral("return"));
        EXPECT_EQ(q.Type(), QStringLiteral("DocumentQueryResponse"));
        EXPECT_EQ(q.Value("queryState").toInt(), 0);
        EXPECT_EQ(q.Text("stateExplanation"), QStringLiteral("Tamam"));
        EXPECT_EQ(q.Value("documentsCount").toInt(), 2);
        EXPECT_EQ(q.Value("maxRecordIdinList").toInt(), 42);
        const QList<SoapRecord> docs = q.Records(QStringLiteral("documents"));
        ASSERT_EQ(docs.size(), 2);
        EXPECT_EQ(docs[0].Text("document_uuid"), QStringLiteral("U1"));
        // AAEC is base64 for the bytes 0, 1 and 2. The length has to be given, because the first
        // byte is zero and would otherwise end the literal at once.
        EXPECT_EQ(docs[0].Value("document_content").toByteArray(), QByteArray("\x00\x01\x02", 3));
        EXPECT_EQ(docs[0].Value("emailSent").toInt(), 1);
        EXPECT_EQ(docs[0].Values("notes"), (QVariantList{"n1", "n2"}));
        EXPECT_EQ(docs[0].Records("despatchInfo").size(), 2);
        EXPECT_EQ(docs[0].Record("orderInfo").Text("documentNo"), QStringLiteral("S7"));
        // The amount is kept as text, so "1.53" returns digit for digit. Taking the item with
        // value(0) gives an empty record if the list is empty, which fails the comparison and does
        // not crash.
        EXPECT_EQ(docs[0].Records("taxInfo").value(0).Text("taxAmount"), QStringLiteral("1.53"));
        EXPECT_EQ(docs[0].Text("report_no"), QStringLiteral("R9"));
        EXPECT_EQ(docs[1].Text("document_uuid"), QStringLiteral("U2"));
        // A field that was not in the answer is absent, which is different from present and empty.
        EXPECT_FALSE(docs[1].Has("notes"));
    }
    for (auto [client, op] :
         {std::pair{&archiveWs, "isEFaturaUser"}, std::pair{&invoiceWs, "getCustomerPKList"}}) {
        SCOPED_TRACE(op);
        const SoapRecord u = call(*client, op).Record(QStringLiteral("return"));
        EXPECT_EQ(u.Type(), QStringLiteral("UserQueryResponse"));
        EXPECT_EQ(u.Value("userCount").toInt(), 1);
        const QList<SoapRecord> list = u.Records(QStringLiteral("users"));
        ASSERT_EQ(list.size(), 1);
        EXPECT_EQ(list[0].Text("unvan_ad"), QStringLiteral("Güneş & Ortakları"));
        EXPECT_EQ(list[0].Text("etiket"), QStringLiteral("urn:mail:defaultpk@gunes.example"));
        EXPECT_EQ(list[0].Text("tip"), QStringLiteral("Özel"));
    }
    const SoapRecord one = call(archiveWs, "cancelInvoice").Record(QStringLiteral("return"));
    EXPECT_EQ(one.Type(), QStringLiteral("EntResponse"));
    EXPECT_EQ(one.Text("explanation"), QStringLiteral("İptal edildi"));
    EXPECT_EQ(one.Value("content").toByteArray(), QByteArray("\x00\x01\x02", 3));
    EXPECT_FALSE(one.Has("cause"));
    // The same kind of entry as before, but read as a list: both return elements must be kept.
    EXPECT_EQ(call(archiveWs, "setEmailSent").Records(QStringLiteral("return")).size(), 2);
}

// Needs no service: it writes records into envelopes, reads them back and looks up the registered
// names. It covers which fields are written when unset, their order, and the names they have on
// the wire.
TEST(KolaySoftInterfaces, RecordsGoWithTheirPresenceRuleAndTheirRegisteredNames)
{
    TempProgramFolder program;
    const SoapInterfaceDef invoice = KolaySoft::InvoiceWSRegistration();
    const SoapInterfaceDef archive = KolaySoft::EArchiveInvoiceWSRegistration();
    const SoapInterfaceDef query = KolaySoft::QueryDocumentWSRegistration();
    // Writes a record as the element r and returns that element after parsing the bytes again, so
    // the checks see what a receiver would see. The caller supplies the document the element
    // belongs to.
    const auto written = [](const SoapInterfaceDef &service, const SoapRecord &record,
                            QDomDocument &d) {
        SoapEnvelope e(service.version);
        SoapRecords::Write(e, service, QStringLiteral("r"), service.targetNamespace, record);
        EXPECT_TRUE(SoapXml::Parse(e.ToBytes(), d));
        return SoapXml::Child(d.documentElement(), QStringLiteral("Body")).firstChildElement();
    };
    // Fields come out in declared order, whatever the order they were set in: note is set before
    // submitForApproval but is written after documentDate. An optional field set to an empty text
    // counts as given and is written. The last row nests a record type within itself, which shows
    // that a definition may refer to its own type.
    const struct
    {
        const SoapInterfaceDef *service;
        SoapRecord record;
        QStringList children;
    } cases[] = {
        // The required fields always, empty; the optional ones only when given.
        {&invoice,
         SoapRecord("InputDocument"),
         {"documentUUID", "xmlContent", "sourceUrn", "destinationUrn", "documentDate"}},
        {&invoice,
         SoapRecord("InputDocument").Set("note", "").Set("submitForApproval", true),
         {"documentUUID", "xmlContent", "sourceUrn", "destinationUrn", "submitForApproval",
          "documentDate", "note"}},
        {&archive,
         SoapRecord("CreditInfo").Set("totalCredit", 12.5),
         {"code", "explanation", "totalCredit", "remainCredit"}},
        {&archive,
         SoapRecord("CreditAction").Set("action_type", "HEDIYE").Set("purchase_count", 3.0),
         {"purchase_date", "purchase_count", "consideredCount", "credit_unit", "credit_pool_id",
          "buyer_VKN_TCKN", "action_type"}},
        {&archive, SoapRecord("entry2").Set("key", "k").Set("value", "v"), {"key", "value"}},
        {&query,
         SoapRecord("UserListInfo").Set("maxAliasCreationTime", "t"),
         {"size", "maxAliasCreationTime"}},
        {&query,
         SoapRecord("AttachmentResponse").Set("filename", "a.pdf"),
         {"queryState", "filename"}},
        {&query,
         SoapRecord("UserListDocument").Set("fileContent", QByteArray("zip")),
         {"fileContent"}},
        {&invoice,
         SoapRecord("SQLException2")
             .Set("message", "m")
             .SetRecord("nextException",
                        SoapRecord("sqlException3")
                            .SetRecord("nextException", SoapRecord("sqlException3"))),
         {"message", "nextException"}},
    };
    for (const auto &t : cases) {
        SCOPED_TRACE(t.record.Type().toStdString());
        QDomDocument d;
        const QDomElement e = written(*t.service, t.record, d);
        EXPECT_EQ(ChildNames(e), t.children);
        for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
            EXPECT_EQ(c.namespaceURI(), QString());
        const SoapRecord back = SoapRecords::Read(*t.service, t.record.Type(), e);
        // Checks that every field that was set is present again. Required fields that were merely
        // written empty are not looked at here.
        for (const QString &f : t.record.Fields())
            EXPECT_TRUE(back.Has(f)) << f.toStdString();
        // Compares a value for the row that has a key; for the other rows both sides are empty.
        EXPECT_EQ(back.Text("key"), t.record.Text("key"));
    }
    // A full InputDocument comes back as it went.
    SoapRecord full("InputDocument");
    // Each field's value contains the field's own name, so two swapped fields would be noticed,
    // and the markup characters, quotes and ş test the escaping.
    for (const char *f : {"documentUUID", "xmlContent", "sourceUrn", "destinationUrn",
                          "documentNoPrefix", "localId", "documentId", "documentDate", "note"})
        full.Set(QLatin1String(f), QStringLiteral("<%1> & \"ş\"").arg(QLatin1String(f)));
    // False is a given value and has to be written; treating it as unset would make the comparison
    // below fail.
    full.Set("submitForApproval", false);
    QDomDocument d;
    EXPECT_EQ(SoapRecords::Read(invoice, "InputDocument", written(invoice, full, d)), full);

    // The names on the wire of the classes registered under another one.
    const struct
    {
        const SoapInterfaceDef *service;
        const char *record;
        const char *xmlName;
    } names[] = {{&invoice, "Exception2", "Exception"},
                 {&invoice, "SQLException2", "SQLException"},
                 {&invoice, "exception3", "exception"},
                 {&invoice, "sqlException3", "sqlException"},
                 {&archive, "entry2", "entry"},
                 {&archive, "SQLException2", "SQLException"},
                 {&archive, "searchParams2", "searchParams"},
                 {&archive, "sqlException3", "sqlException"},
                 {&query, "entry3", "entry"},
                 {&query, "searchParams4", "searchParams"}};
    for (const auto &n : names) {
        const SoapRecordDef *r = n.service->Record(QLatin1String(n.record));
        // Stops here when the record is not registered, since the pointer is used on the next
        // line.
        ASSERT_NE(r, nullptr) << n.record;
        EXPECT_EQ(r->xmlName, QLatin1String(n.xmlName)) << n.record;
    }
    for (const char *record : {"updateInvoice", "updateInvoiceResponse", "getUserAliases",
                               "UserAddresInfo", "throwable", "CreditActionTypes"})
        EXPECT_NE(invoice.Record(QLatin1String(record)), nullptr) << record;
    // The archive service has both SQLException and SQLException2, and both entry and entry2. Two
    // registered records can therefore share one XML name, so a record has to be looked up by its
    // registered name.
    for (const char *record : {"sendInvoiceWithoutId", "QueryInvoicesWithGUIDList", "exception",
                               "SQLException", "entry"})
        EXPECT_NE(archive.Record(QLatin1String(record)), nullptr) << record;
    // The notes of a ResponseDocument name their items by service.
    const auto notesItem = [](const SoapInterfaceDef &s) {
        // Returns the item name declared for the notes list. A record without such a field gives
        // an empty string, which matches none of the names expected below.
        for (const SoapFieldDef &f : SoapRecords::Fields(s, "ResponseDocument")) {
            if (f.name == QLatin1String("notes"))
                return f.itemName;
        }
        return QString();
    };
    // The same field of the same record has a different item name in each service, so a definition
    // of ResponseDocument cannot simply be copied from one service to another.
    EXPECT_EQ(notesItem(invoice), QStringLiteral("vknTcknList"));
    EXPECT_EQ(notesItem(archive), QStringLiteral("guidList"));
    EXPECT_EQ(notesItem(query), QStringLiteral("documentUuid"));
}
