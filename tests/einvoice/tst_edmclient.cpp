#include <QRegularExpression>
#include <QTimeZone>

#include "EdmClient.h"
#include "IntegratorFixture.h"
#include "soap/SoapEnvelope.h"

// The EDM client: its two senders inside the send run, against the EDM
// stand-in over TLS, and its declared interface.

namespace {

using namespace Edm;

class EdmRunTest : public IntegratorRunTest
{
protected:
    void SetUp() override
    {
        IntegratorRunTest::SetUp();
        Session().EInv.EMAIL = QStringLiteral("fatura@ornek.com.tr");
        Session().EInv.SENDERLABELCODE = QStringLiteral("urn:mail:defaultgb@ornek.com.tr");
        PublishSession();
        EdmIstemcisiniKur();
    }
    void StartEdm(const QByteArray &scenario = "{}")
    {
        Start("edm", scenario);
        ASSERT_TRUE(Deployment::SetValue(QStringLiteral("EdmServiceAddress"), m_fake->Address()));
    }
    QList<QJsonObject> Sends() const
    {
        // Logins are left out, so Sends()[0] is the first document handed over.
        return m_fake->RequestsFor(QStringLiteral("SendInvoiceRequest"));
    }
};

QDomElement Child(const QDomElement &e, const char *name)
{
    return SoapXml::Child(e, QLatin1String(name));
}

} // namespace

TEST_P(EdmRunTest, EachDocumentIsOneLoginAndOneSendOfItsBuiltFile)
{
    StartEdm();
    // Saved first and therefore sent first; the request positions in the table below rest on this
    // order.
    const int archive = Add(QStringLiteral("BRA2026000000001"));
    const int invoice = Add(QStringLiteral("BRE2026000000002"), 4);
    const TEBelgeCalismasi run = Run(6);
    ASSERT_TRUE(run.Bitti) << run.Hata.toStdString();
    EXPECT_EQ(SendEinv(archive), 2);
    EXPECT_EQ(SendEinv(invoice), 2);
    EXPECT_EQ(Violations(Requests()), QString());
    // The login is repeated for the second document and no logout is sent. With these four entries
    // confirmed, requests 0 and 1 belong to the e-archive document, 2 and 3 to the e-invoice.
    EXPECT_EQ(Operations(Requests()), (QStringList{"LoginRequest", "SendInvoiceRequest",
                                                   "LoginRequest", "SendInvoiceRequest"}));

    const QList<QJsonObject> all = m_fake->Requests();
    // Upper-case digits without braces; a GUID in QUuid's default text form, with braces and
    // lower-case letters, would not match.
    const QRegularExpression guid(
        QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    QSet<QString> guids;
    // login and send are positions in the request list. A null `to` means the value isn't compared
    // with a fixed text; it is still checked against the RECEIVER alias.
    const struct
    {
        int login, send, ref;
        const char *receipt;
        const char *from, *to, *earchive, *sendType;
    } docs[] = {
        {0, 1, archive, "BRA2026000000001", "urn:mail:fatura@ornek.com.tr",
         "urn:mail:fatura@ornek.com.tr", "true", "E-Arşiv"},
        {2, 3, invoice, "BRE2026000000002", "urn:mail:defaultgb@ornek.com.tr", nullptr, "false",
         "E-Fatura"},
    };
    QStringList sessions;
    for (const auto &d : docs) {
        SCOPED_TRACE(d.receipt);
        const QJsonObject &login = all[d.login];
        const QJsonObject &send = all[d.send];
        EXPECT_EQ(login.value(QStringLiteral("soapAction")).toString(),
                  QStringLiteral("LoginRequest"));
        EXPECT_EQ(send.value(QStringLiteral("soapAction")).toString(),
                  QStringLiteral("SendInvoiceRequest"));
        // No session exists before the login, and the client says so with 0.
        EXPECT_EQ(HeaderField(login, QStringLiteral("SESSION_ID")), QStringLiteral("0"));
        const QString session = login.value(QStringLiteral("session")).toString();
        EXPECT_EQ(HeaderField(send, QStringLiteral("SESSION_ID")), session);
        sessions << session;
        for (const QJsonObject *r : {&login, &send}) {
            EXPECT_EQ(HeaderField(*r, QStringLiteral("APPLICATION_NAME")),
                      QStringLiteral("TARVO RUDIZOZ EFATURA V1.0"));
            const QString txn = HeaderField(*r, QStringLiteral("CLIENT_TXN_ID"));
            EXPECT_TRUE(guid.match(txn).hasMatch()) << txn.toStdString();
            guids << txn;
        }
        QDomDocument doc;
        const QDomElement body = Call(send, doc);
        const QDomElement in = Child(body, "INVOICE");
        const QDomElement head = Child(in, "HEADER");
        EXPECT_EQ(in.attribute(QStringLiteral("TRXID")), QStringLiteral("0"));
        EXPECT_EQ(in.attribute(QStringLiteral("ID")), QLatin1String(d.receipt));
        const QString uuid = in.attribute(QStringLiteral("UUID"));
        EXPECT_TRUE(guid.match(uuid).hasMatch());
        // The document's CONTROLGUID must not be used here: the UUID is made new for the send, and
        // EARCHIVE_REPORT_UUID repeats it.
        EXPECT_NE(uuid, Guid(d.ref)) << "a GUID of its own, not the document's";
        guids << uuid;
        EXPECT_EQ(Child(head, "EARCHIVE_REPORT_UUID").text(), uuid);
        EXPECT_EQ(Child(head, "SENDER").text(), m_store->Ayarlar().EInv.TAXNR);
        EXPECT_EQ(Child(head, "FROM").text(), QLatin1String(d.from));
        if (d.to) {
            EXPECT_EQ(Child(head, "TO").text(), QLatin1String(d.to));
        }
        // Sender and receiver are stated twice in a request, as attributes beside the invoice and
        // as texts in its header. These checks hold the two places together.
        EXPECT_EQ(Child(body, "SENDER").attribute(QStringLiteral("alias")),
                  Child(head, "FROM").text());
        EXPECT_EQ(Child(body, "RECEIVER").attribute(QStringLiteral("vkn")),
                  Child(head, "RECEIVER").text());
        EXPECT_EQ(Child(body, "RECEIVER").attribute(QStringLiteral("alias")),
                  Child(head, "TO").text());
        EXPECT_EQ(Child(head, "EARCHIVE").text(), QLatin1String(d.earchive));
        EXPECT_EQ(Child(head, "INVOICE_SEND_TYPE").text(), QString::fromUtf8(d.sendType));
        // Both report dates are filled for the e-invoice as well, although its EARCHIVE field is
        // false.
        EXPECT_EQ(Child(head, "EARCHIVE_REPORT_SENDDATE").text(), QStringLiteral("2026-03-05"));
        EXPECT_EQ(Child(head, "CANCEL_EARCHIVE_REPORT_SENDDATE").text(),
                  QStringLiteral("2026-03-05"));
        EXPECT_EQ(QByteArray::fromBase64(Child(in, "CONTENT").text().toLatin1()),
                  Built(QLatin1String(d.receipt)))
            << "the built file as it is: byte-order mark, not zipped";
        // Date and time are fixed while the offset is left open, so +03:00 passes as well as
        // +00:00 and the test doesn't depend on the machine's time zone.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^2026-03-05T14:30:00[+-]\\d\\d:\\d\\d$"))
                        .match(HeaderField(send, QStringLiteral("ACTION_DATE")))
                        .hasMatch())
            << HeaderField(send, QStringLiteral("ACTION_DATE")).toStdString();
    }
    // Two documents with a login transaction, a send transaction and an invoice UUID give 2 x 3 =
    // 6. The set drops duplicates, so one reused value would leave 5.
    EXPECT_EQ(guids.size(), 6) << "three new GUIDs per document";
    EXPECT_NE(sessions[0], sessions[1]) << "each document its own session";
    EXPECT_FALSE(Logs().contains(QLatin1String("gizli-Sifre1")));
}

TEST_P(EdmRunTest, FaultsAreRefusalsAndEverythingElseEndsTheRun)
{
    // Shortened so that the time-out case waits a second and a half. It is set before the first
    // request goes out.
    ASSERT_TRUE(Deployment::SetValue(QStringLiteral("SoapTimeoutMs"), QStringLiteral("1500")));
    // A list of answers is used up in order: the first meets the first document and the empty one
    // lets the second through. That is how the first three cases show that the run goes on after a
    // refusal.
    const struct
    {
        const char *name;
        const char *scenario;
        bool runEnds;
        const char *text; // EINVERRDESC of the first document when the run goes on
        int sends;        // SendInvoice requests for the first document
    } cases[] = {
        {"login fault",
         R"({"operations": {"LoginRequest": [{"fault": "soap", "reason": "Yetkisiz"}, {}]}})",
         false, "Yetkisiz", 0},
        {"send fault",
         R"({"operations": {"SendInvoiceRequest": [{"answer": "refusal", "message": "Şema hatası"}, {}]}})",
         false, "Şema hatası", 1},
        {"no answer record",
         R"({"operations": {"SendInvoiceRequest": [{"element": "Other"}, {}]}})", false,
         "Entegratör yanıtı okunamadı.", 1},
        {"HTTP 500", R"({"operations": {"SendInvoiceRequest": {"fault": "http500"}}})", true,
         nullptr, 1},
        {"malformed", R"({"operations": {"LoginRequest": {"fault": "malformed"}}})", true, nullptr,
         0},
        {"time-out", R"({"operations": {"SendInvoiceRequest": {"fault": "timeout"}}})", true,
         nullptr, 1},
        {"down", R"({"down": true})", true, nullptr, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        StartEdm(c.scenario);
        const int first = Add(QStringLiteral("BRA2026000000001"));
        const int second = Add(QStringLiteral("BRA2026000000002"));
        const TEBelgeCalismasi run = Run(6);
        // Bitti is true when the run came to its end, even if documents were refused on the way.
        EXPECT_EQ(run.Bitti, !c.runEnds) << run.Hata.toStdString();
        EXPECT_EQ(SendEinv(first), 0);
        // After a refusal the second document is still sent and reaches 2. After a transport
        // failure the run stops before it, so both stay at 0 and wait for the next run.
        EXPECT_EQ(SendEinv(second), c.runEnds ? 0 : 2);
        // A transport failure says nothing about the document, so no text is written to its row.
        EXPECT_EQ(ErrDesc(first), c.runEnds ? QString() : QString::fromUtf8(c.text));
        if (!m_fake->Requests().isEmpty() || c.sends > 0) {
            const QStringList ops = Operations(Requests());
            // Counts the sends before the second login; the search starts at 1 to pass over the
            // first document's own login. For the login fault the list is Login, Login, Send, so
            // the cut is at 1 and holds no send. For the send fault it is Login, Send, Login,
            // Send, cut at 2, with one send. Without a second login indexOf gives -1, and mid(0,
            // -1) takes the whole list.
            const int firstSends = int(ops.mid(0, ops.indexOf(QStringLiteral("LoginRequest"), 1))
                                           .count(QStringLiteral("SendInvoiceRequest")));
            EXPECT_EQ(firstSends, c.sends);
        }
        EXPECT_FALSE(Logs().contains(QLatin1String("gizli-Sifre1")));
        // The next case adds the same receipt numbers again, so the rows of this one have to go.
        ASSERT_TRUE(m_store->Db().Exec(QStringLiteral("DELETE FROM BV_STFICHE")));
        // A send without an answer leaves its record in the Defter folder, and that record would
        // be carried into the next case.
        QDir(QDir(EBelgeKlasoru()).filePath(QStringLiteral("Defter"))).removeRecursively();
    }
}

TEST_P(EdmRunTest, AnEmptySessionAMissingFileAndAReturnCode)
{
    // Two odd answers in one scenario: a login that succeeds with an empty session, and a send
    // that is answered with return code 7.
    StartEdm(R"({"operations": {"LoginRequest": {"session": ""},
                                "SendInvoiceRequest": {"returnCode": 7}}})");
    const int a = Add(QStringLiteral("BRE2026000000001"), 4);
    EXPECT_TRUE(Run(6).Bitti);
    EXPECT_EQ(SendEinv(a), 2) << "a non-zero return code is only logged";
    // An ASSERT, because the lines below index the list.
    ASSERT_EQ(Sends().size(), 1);
    // The client passes the empty session on as it got it; it doesn't count as a failed login.
    EXPECT_EQ(HeaderField(Sends()[0], QStringLiteral("SESSION_ID")), QString());
    EXPECT_TRUE(Logs().contains(QStringLiteral("RETURN_CODE 7"))) << Logs().toStdString();
    // A customer without a postbox label: TO and the alias are there, empty.
    QDomDocument d;
    const QDomElement body = Call(Sends()[0], d);
    EXPECT_TRUE(Child(body, "RECEIVER").hasAttribute(QStringLiteral("alias")));
    EXPECT_EQ(Child(body, "RECEIVER").attribute(QStringLiteral("alias")), QString());
    // isNull is what tells an absent TO from an empty one, since the text is empty in both cases.
    EXPECT_FALSE(Child(Child(Child(body, "INVOICE"), "HEADER"), "TO").isNull());

    // The built file gone after the login: the sender fails and the run ends.
    TEdmIstemcisi client;
    // The sender is called directly here, without a run around it, so the file can be absent from
    // the start.
    TGonderimGirdisi in;
    in.DosyaYolu = QDir(EBelgeKlasoru()).filePath(QStringLiteral("YOK.xml"));
    // The order counts: the receipt number comes first, then the tax number.
    in.EkGirdiler = {QStringLiteral("YOK"), QStringLiteral("11111111111")};
    QString error;
    EXPECT_EQ(client.EdmEArsivGonder(in, error), TGonderimSonucu::AktarimHatasi);
    EXPECT_TRUE(error.contains(QLatin1String("YOK.xml")));
    // The last request is the login, so the client logged in before it looked for the file and
    // sent nothing afterwards.
    EXPECT_EQ(Operations(Requests()).last(), QStringLiteral("LoginRequest"));
}

TEST_P(EdmRunTest, AReplyLostAfterTheBookingBooksTheDocumentOnce)
{
    StartEdm(R"({"operations": {"SendInvoiceRequest": [{"fault": "booked-reply-lost"}, {}]}})");
    const int a = Add(QStringLiteral("BRA2026000000001"));
    EXPECT_FALSE(Run(6).Bitti);
    // Acceptance was not heard, so the row still waits, and the next run has to offer the document
    // again.
    EXPECT_EQ(SendEinv(a), 0);
    const TEBelgeCalismasi run = Run(6);
    EXPECT_TRUE(run.Bitti) << run.Hata.toStdString();
    EXPECT_EQ(run.Tekrar, 1);
    EXPECT_EQ(SendEinv(a), 2);
    ASSERT_EQ(Sends().size(), 2);
    EXPECT_EQ(Sends()[1].value(QStringLiteral("booked")).toInt(), 1) << "booked once";
    // The bodies differ because the transaction and invoice GUIDs are made new for each send; what
    // has to stay the same is the content, compared below.
    EXPECT_NE(Sends()[0].value(QStringLiteral("body")).toString(),
              Sends()[1].value(QStringLiteral("body")).toString());
    // Two documents, because elements of both trees are alive in the one comparison.
    QDomDocument d0, d1;
    EXPECT_EQ(Child(Child(Call(Sends()[0], d0), "INVOICE"), "CONTENT").text(),
              Child(Child(Call(Sends()[1], d1), "INVOICE"), "CONTENT").text())
        << "the same built file";
}

RUVO_ENGINE_TEST_SUITE(EdmRunTest);

TEST(EdmInterface, EveryDeclaredOperationSendsItsRequestRecord)
{
    TempProgramFolder folder;
    TestCertificates certificates;
    ASSERT_TRUE(certificates.Ok());
    ASSERT_TRUE(Deployment::SetValue(QStringLiteral("SoapCaCertificates"), certificates.Ca()));
    FakeIntegratorProcess fake(QStringLiteral("edm"), "{}", certificates.ServerCertificate(),
                               certificates.ServerKey());
    ASSERT_TRUE(fake.Ok());
    ASSERT_TRUE(Deployment::SetValue(QStringLiteral("EdmServiceAddress"), fake.Address()));
    // The interface is registered before a port asks for its definition.
    EdmArayuzunuKaydet();
    SoapClient client(Adres());
    TEdmPort port(client);
    const SoapInterfaceDef &def = port.Arayuz();
    // The count and the name at position 16 pin the declared list: an operation added, dropped
    // before that place or moved shows up here.
    ASSERT_EQ(def.operations.size(), 24);
    EXPECT_EQ(def.operations[16].name, QStringLiteral("getApplicationResponse"));
    for (const SoapOperationDef &op : def.operations) {
        SCOPED_TRACE(op.name.toStdString());
        // The action comes from the operation's name even where that begins in lower case:
        // getApplicationResponse gives getApplicationResponseRequest. The request element is read
        // from the definition instead.
        EXPECT_EQ(def.Action(op.name), op.name + QStringLiteral("Request"));
        if (op.name == QLatin1String("Login") || op.name == QLatin1String("SendInvoice"))
            continue; // the till's own, sent whole by the run tests
        // Called without arguments; what counts here is the name, the action and the answer
        // element, not the content.
        const SoapReply reply = port.Cagir(op.name, {});
        EXPECT_TRUE(reply.Ok()) << reply.errorText.toStdString();
        EXPECT_EQ(reply.contentName, def.AnswerElement(op.name));
        const QJsonObject last = fake.Requests().last();
        EXPECT_EQ(last.value(QStringLiteral("operation")).toString(), op.requestElement);
        EXPECT_EQ(last.value(QStringLiteral("soapAction")).toString(),
                  op.name + QStringLiteral("Request"));
        EXPECT_TRUE(last.value(QStringLiteral("declared")).toBool());
    }
    // Records come from several schemas. An element with the right name in the wrong namespace is
    // a different element in XML, so one record of each kind is pinned to its namespace.
    const struct
    {
        const char *record;
        const char *ns;
    } records[] = {
        {"SendInvoiceRequest", "http://tempuri.org/"},
        {"getAppRespRequest", "http://tempuri.org/"},
        {"ATTRIBUTESTYPE", "http://schemas.i2i.com/ei/common"},
        {"getAppRespResponseType", "http://gib.gov.tr/vedop3/eFatura"},
        {"base64Binary", "http://www.w3.org/2005/05/xmlmime"},
        {"Array_Of_token", "http://www.w3.org/2001/XMLSchema"},
        {"AmountType",
         "urn:un:unece:uncefact:data:specification:UnqualifiedDataTypesSchemaModule:2"},
        {"CurrencyCodeContentType", "urn:un:unece:uncefact:codelist:specification:54217:2001"},
    };
    for (const auto &r : records)
        EXPECT_EQ(def.RecordNamespace(QLatin1String(r.record)), QLatin1String(r.ns)) << r.record;
}

namespace {

// Sends a record through real bytes, so escaping and encoding are covered along with the fields.
// The type has to be default-constructible and comparable. The checks are EXPECTs because an
// ASSERT can't be used in a function that returns a value; after a failure the unread record comes
// back and the caller's comparison decides.
template <typename T> T RoundTrip(const T &record)
{
    SoapEnvelope e;
    Yaz(e, QStringLiteral("urn:test"), record);
    QDomDocument d;
    EXPECT_TRUE(SoapXml::Parse(e.ToBytes(), d));
    T back;
    EXPECT_TRUE(
        Oku(SoapXml::Child(d.documentElement(), QStringLiteral("Body")).firstChildElement(), back));
    return back;
}

} // namespace

TEST(EdmRecords, EveryRecordWithFieldsRoundTrips)
{
    REQUEST_HEADERType header;
    header.SESSION_ID = QStringLiteral("S");
    header.CLIENT_TXN_ID = Kayit::YeniGuidMetni();
    // The offset is given in seconds east of UTC, so this is -05:00; a reader that drops the sign
    // or converts to local time would be found out.
    header.ACTION_DATE = QDateTime(QDate(2026, 3, 5), QTime(1, 2, 3), QTimeZone(-5 * 3600));
    header.COMPRESSED = QStringLiteral("N");
    // The second value is absent while its neighbours are set, so a reader that goes by position
    // instead of by name would shift the rest.
    const REQUEST_RETURNType ret{1, std::nullopt, 4, {QStringLiteral("uyarı")}};

    // Neighbouring fields get different texts, such as rc and rd, so two that are written or read
    // in each other's place make the comparison fail.
    HEADER full;
    full.SENDER = QStringLiteral("1");
    full.RECEIVER = QStringLiteral("2");
    full.SUPPLIER = QStringLiteral("s");
    full.CUSTOMER = QStringLiteral("c");
    full.ISSUE_DATE = QDate(2026, 1, 31);
    // The amount is text, so the trailing zero of 1234.50 has to survive; a trip through a
    // floating-point number would lose it.
    full.PAYABLE_AMOUNT = AmountType{QStringLiteral("1234.50"), QStringLiteral("TRY")};
    full.FROM = QStringLiteral("f");
    // Empty on purpose: a customer without a postbox label produces this in a real send.
    full.TO = QString();
    full.PROFILEID = QStringLiteral("EARSIVFATURA");
    full.STATUS = QStringLiteral("st");
    full.STATUS_DESCRIPTION = QStringLiteral("sd");
    full.GIB_STATUS_CODE = -1;
    full.GIB_STATUS_DESCRIPTION = QStringLiteral("g");
    full.RESPONSE_CODE = QStringLiteral("rc");
    full.RESPONSE_DESCRIPTION = QStringLiteral("rd");
    full.FILENAME = QStringLiteral("f.xml");
    full.HASH = QStringLiteral("ABC");
    full.CDATE = QDateTime(QDate(2026, 2, 1), QTime(10, 0), QTimeZone(3 * 3600));
    full.ENVELOPE_IDENTIFIER = QStringLiteral("e");
    full.INTERNETSALES = true;
    full.EARCHIVE = true;
    full.INTERNETSALESDETAILS = INTERNETSALESDETAILS{};
    full.INVOICESERIAL_REQUESTED = QStringLiteral("A");
    full.EXPORT_GTB_REFNO = QStringLiteral("r");
    full.EXPORT_GTB_GCB_TESCILNO = QStringLiteral("t");
    full.EXPORT_GTB_FIILI_IHRACAT_TARIHI = QDate(2026, 2, 2);
    full.INVOICE_TYPE = QStringLiteral("SATIS");
    full.INVOICE_SEND_TYPE = QStringLiteral("E-Arşiv");
    full.EARCHIVE_REPORT_UUID = QStringLiteral("U");
    full.EARCHIVE_REPORT_SENDDATE = QDate(2026, 3, 5);
    full.EARCHIVE_REPORT_STATUS = QStringLiteral("1");
    full.EARCHIVE_REPORT_STATUSDESC = QStringLiteral("2");
    full.CANCEL_EARCHIVE_REPORT_UUID = QStringLiteral("3");
    full.CANCEL_EARCHIVE_REPORT_SENDDATE = QDate(2026, 3, 6);
    full.CANCEL_EARCHIVE_REPORT_STATUSDESC = QStringLiteral("4");
    full.CANCEL_EARCHIVE_REPORT_STATUS = QStringLiteral("5");
    full.ERP_REFERENCE = QStringLiteral("6");
    full.DIRECTION = QStringLiteral("OUT");
    // False has to come back as written, just as the true values around it do.
    full.ISACTIVE = false;
    full.MOBILE = QStringLiteral("m");
    full.MARKED = true;
    // A negative TRXID checks the sign, and the content starts with the three bytes of a
    // byte-order mark, which must pass through unchanged.
    const INVOICE invoice{-2, QStringLiteral("U"), QStringLiteral("BRA1"), full,
                          base64Binary{QByteArray("\xEF\xBB\xBF<a/>"), QStringLiteral("text/xml")}};
    // The optional parts are absent here, in contrast to the full invoice beside it.
    const INVOICE bare{0, std::nullopt, std::nullopt, std::nullopt, std::nullopt};

    // SENDER holds an empty text and RECEIVER an absent one. The comparison tells the two apart,
    // so neither may turn into the other on the way.
    const SendInvoiceRequest send{header,
                                  SENDER{QStringLiteral("1"), QString()},
                                  RECEIVER{std::nullopt, QStringLiteral("a")},
                                  {invoice, bare}};
    EXPECT_EQ(RoundTrip(send), send);
    EXPECT_EQ(RoundTrip(SendInvoiceResponse{ret, {bare}}), (SendInvoiceResponse{ret, {bare}}));
    // A record with nothing filled in has to be readable as well.
    EXPECT_EQ(RoundTrip(SendInvoiceRequest{}), SendInvoiceRequest{});
    const LoginRequest login{header, QStringLiteral("u"), std::nullopt};
    EXPECT_EQ(RoundTrip(login), login);
    EXPECT_EQ(RoundTrip(LoginResponse{ret, QString()}), (LoginResponse{ret, QString()}));
    EXPECT_EQ(RoundTrip(LoginResponse{}), LoginResponse{});
    EXPECT_EQ(RoundTrip(LogoutRequest{header}), LogoutRequest{header});
    EXPECT_EQ(RoundTrip(LogoutResponse{ret}), LogoutResponse{ret});
    // An absent text directly before a closing 0 shows that zero is written as a value and not
    // taken for nothing.
    const RequestFault fault{
        9, QStringLiteral("T"), 3, QStringLiteral("kısa"), QStringLiteral("uzun"), std::nullopt, 0};
    EXPECT_EQ(RoundTrip(fault), fault);
}

TEST(EdmRecords, EnumerationsAreWrittenByTheirNames)
{
    // Ad gives the text for a value and Deger finds the value for a text; the two halves below
    // cover one direction each.
    EXPECT_EQ(Ad(USERTYPE::USER), QStringLiteral("USER"));
    EXPECT_EQ(Ad(USERTYPE::EARCHIVE), QStringLiteral("EARCHIVE"));
    EXPECT_EQ(Ad(SIGNTYPE::HSM_CLIENT_SIGNED), QStringLiteral("HSM_CLIENT_SIGNED"));
    EXPECT_EQ(Ad(SIGNTYPE::TOKEN_ENTEGRATOR), QStringLiteral("TOKEN_ENTEGRATOR"));
    EXPECT_EQ(Ad(USERCONTENTTYPE::CANCELUSER), QStringLiteral("CANCELUSER"));
    EXPECT_EQ(Ad(INVOICE_CONTENT_TYPE::ALL), QStringLiteral("ALL"));
    EXPECT_EQ(Deger<USERTYPE>(QStringLiteral("ARCHIVE")), USERTYPE::ARCHIVE);
    EXPECT_EQ(Deger<SIGNTYPE>(QStringLiteral("TOKEN_CUSTOMER")), SIGNTYPE::TOKEN_CUSTOMER);
    EXPECT_EQ(Deger<USERCONTENTTYPE>(QStringLiteral("PROCESSUSER")), USERCONTENTTYPE::PROCESSUSER);
    EXPECT_EQ(Deger<INVOICE_CONTENT_TYPE>(QStringLiteral("PDF")), INVOICE_CONTENT_TYPE::PDF);
    // Names are matched with their case, so user is not USER. An unknown name gives no value
    // instead of a default one.
    EXPECT_FALSE(Deger<USERTYPE>(QStringLiteral("user")).has_value());
    EXPECT_FALSE(Deger<INVOICE_CONTENT_TYPE>(QStringLiteral("ZIP")).has_value());
}
