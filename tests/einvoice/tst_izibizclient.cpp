#include <QRegularExpression>
#include <QTimeZone>

#include "IntegratorFixture.h"
#include "IzibizClient.h"
#include "soap/SoapEnvelope.h"

// The Izibiz client: its session and e-archive sender inside the send run,
// against the Izibiz stand-in over TLS, and its declared interfaces.

namespace {

using namespace Izibiz;

// The comparison with this list is by order as well as by name. REQUEST_HEADERType has more
// fields, such as INTL_TXN_ID and ACTION_DATE, and the run leaves those unset, so one of them
// turning up here means an unset field was written.
const QStringList kSentHeader{"SESSION_ID", "CLIENT_TXN_ID", "REASON",    "APPLICATION_NAME",
                              "HOSTNAME",   "CHANNEL_NAME",  "COMPRESSED"};

// Fixture of the run tests. Its tests are TEST_P, so they run for the parameters that the suite's
// instantiation supplies, and a test must not assume one particular parameter.
class IzibizRunTest : public IntegratorRunTest
{
protected:
    void SetUp() override
    {
        IntegratorRunTest::SetUp();
        IzibizIstemcisiniKur();
    }
    void StartIzibiz(const QByteArray &scenario = "{}")
    {
        Start("izibiz", scenario);
        // The address is known only once the process has started, so the setting is written after
        // Start. The ASSERT needs this helper to return void.
        ASSERT_TRUE(
            Deployment::SetValue(QStringLiteral("IzibizServiceAddress"), m_fake->Address()));
    }
};

// Lists the local names of the direct child elements in document order, repeats included and
// namespaces left out. A null element gives an empty list, so a missing parent shows up as a
// failed comparison and not as a crash.
QStringList Children(const QDomElement &e)
{
    QStringList out;
    for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        out << SoapXml::LocalName(c);
    return out;
}

} // namespace

TEST_P(IzibizRunTest, ARunIsOneSessionWithOneWritePerEArchiveInvoice)
{
    StartIzibiz();
    // Nothing waits: the session all the same.
    ASSERT_TRUE(Run(1).Bitti);
    // A run opens with a logout before it logs in and closes with another, so three requests are
    // the least a completed run makes.
    EXPECT_EQ(Operations(Requests()),
              (QStringList{"LogoutRequest", "LoginRequest", "LogoutRequest"}));

    const int a = Add(QStringLiteral("BRA2026000000001"));
    const int b = Add(QStringLiteral("BRA2026000000002"));
    const int e = Add(QStringLiteral("BRE2026000000003"), 4); // e-invoices never go to Izibiz
    const TEBelgeCalismasi run = Run(1);
    ASSERT_TRUE(run.Bitti) << run.Hata.toStdString();
    // Acceptance moves SENDEINV from 0 to 2. The e-invoice stays at 0, is not counted in Kabul and
    // does not keep the run from finishing.
    EXPECT_EQ(run.Kabul, 2);
    EXPECT_EQ(SendEinv(a), 2);
    EXPECT_EQ(SendEinv(b), 2);
    EXPECT_EQ(SendEinv(e), 0);
    EXPECT_EQ(Violations(Requests()), QString());

    const QList<QJsonObject> all = m_fake->Requests();
    // Three requests from the empty run and five from this one make 8. This is an ASSERT because
    // the entries are indexed below.
    ASSERT_EQ(all.size(), 8);
    // Skips the empty run's three requests, so that index 0 is this run's opening logout, 1 the
    // login, 2 and 3 the writes and 4 the closing logout.
    const QList<QJsonObject> second = all.mid(3);
    EXPECT_EQ(Operations(Requests()).mid(3),
              (QStringList{"LogoutRequest", "LoginRequest", "ArchiveInvoiceExtendedRequest",
                           "ArchiveInvoiceExtendedRequest", "LogoutRequest"}));
    const QString session = second[1].value(QStringLiteral("session")).toString();
    ASSERT_FALSE(session.isEmpty());
    // Upper-case hex digits in groups of 8-4-4-4-12, anchored at both ends. The default text of a
    // QUuid, lower case and in braces, would not match.
    const QRegularExpression guid(
        QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    // One row for each request of the second run. Before the login is answered the header carries
    // the session "0", so the opening logout and the login itself have it; the writes and the
    // closing logout carry the answered id. The archive flag picks the namespace and the
    // application name expected.
    struct Expect
    {
        int at;
        const char *session; // nullptr: the answered one
        bool archive;
    } expect[] = {{0, "0", false},
                  {1, "0", false},
                  {2, nullptr, true},
                  {3, nullptr, true},
                  {4, nullptr, false}};
    QString invoiceTxn, archiveTxn;
    for (const Expect &x : expect) {
        SCOPED_TRACE(x.at);
        const QJsonObject &r = second[x.at];
        QDomDocument d;
        const QDomElement body = Call(r, d);
        EXPECT_EQ(body.namespaceURI(), x.archive ? EArsivNamespace() : EFaturaNamespace());
        EXPECT_EQ(r.value(QStringLiteral("soapAction")).toString(), QString());
        const QDomElement header = SoapXml::Child(body, QStringLiteral("REQUEST_HEADER"));
        EXPECT_EQ(header.namespaceURI(), QString()) << "children are unqualified";
        EXPECT_EQ(Children(header), kSentHeader) << "unset fields are never written";
        EXPECT_EQ(HeaderField(r, QStringLiteral("SESSION_ID")),
                  x.session ? QLatin1String(x.session) : session);
        const QString txn = HeaderField(r, QStringLiteral("CLIENT_TXN_ID"));
        EXPECT_TRUE(guid.match(txn).hasMatch()) << txn.toStdString();
        // Picks the slot for the request's service by reference. The first header of each kind
        // fills its slot and the later ones are compared with it: requests 0, 1 and 4 share one
        // id, requests 2 and 3 the other.
        QString &same = x.archive ? archiveTxn : invoiceTxn;
        if (same.isEmpty())
            same = txn;
        EXPECT_EQ(txn, same) << "one CLIENT_TXN_ID per header and run";
        EXPECT_EQ(HeaderField(r, QStringLiteral("APPLICATION_NAME")),
                  x.archive ? QStringLiteral("TARVO RUDIZOZ EARSIV V1.0")
                            : QStringLiteral("TARVO RUDIZOZ EFATURA V1.0"));
    }
    // The two services' headers must not share an id, and the empty run's opening logout, all[0],
    // must have had a different one from this run.
    EXPECT_NE(invoiceTxn, archiveTxn);
    EXPECT_NE(HeaderField(all[0], QStringLiteral("CLIENT_TXN_ID")), invoiceTxn) << "new every run";

    // The write: the zip of the built file, byte for byte, and only the set properties.
    QDomDocument d;
    const QDomElement write = Call(second[2], d);
    const QDomElement properties =
        SoapXml::Child(SoapXml::Child(write, QStringLiteral("ArchiveInvoiceExtendedContent")),
                       QStringLiteral("INVOICE_PROPERTIES"));
    // PDF_PROPERTIES and ARCHIVE_NOTE belong to the record too but are not set by the sender, so
    // they must be missing altogether and not written empty.
    EXPECT_EQ(Children(properties),
              (QStringList{"EARSIV_FLAG", "EARSIV_PROPERTIES", "INVOICE_CONTENT"}));
    EXPECT_EQ(Children(SoapXml::Child(properties, QStringLiteral("EARSIV_PROPERTIES"))),
              (QStringList{"EARSIV_TYPE", "EARSIV_EMAIL_FLAG", "SUB_STATUS"}));
    // Undoes the base64 of the content, so the bytes can be compared with the zip file on disk.
    // Equality shows that the very archive kept in the folder was uploaded.
    const QByteArray zip = QByteArray::fromBase64(
        SoapXml::Child(properties, QStringLiteral("INVOICE_CONTENT")).text().toLatin1());
    QFile archive(QDir(EBelgeKlasoru()).filePath(QStringLiteral("BRA2026000000001.zip")));
    ASSERT_TRUE(archive.open(QIODevice::ReadOnly)) << "the archive stays beside the file";
    EXPECT_EQ(zip, archive.readAll());
    EXPECT_EQ(second[2].value(QStringLiteral("uuid")).toString(), Guid(a));
    EXPECT_FALSE(Logs().contains(QLatin1String("gizli-Sifre1")));
}

// A refusal concerns one document: it gets the service's text and stays at SENDEINV 0, while the
// run carries on to the next document and still ends as finished. A SOAP fault on the write and an
// answer without the expected record are treated the same way.
TEST_P(IzibizRunTest, RefusalsAndFaultsAnswerTheirDocumentAndTheRunGoesOn)
{
    const struct
    {
        const char *name;
        const char *answer; // the first write's
        const char *text;   // into EINVERRDESC
    } cases[] = {
        {"error record", R"({"answer": "refusal", "code": 12, "message": "Şema hatası"})",
         "Şema hatası"},
        {"error record, empty text", R"({"answer": "refusal", "message": ""})", ""},
        {"SOAP fault", R"({"fault": "soap", "reason": "Geçersiz belge"})", "Geçersiz belge"},
        {"no answer record", R"({"element": "SomethingElse"})", "Entegratör yanıtı okunamadı."},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A JSON array gives one answer per call, in order. The first write gets the case's answer
        // and the second succeeds, so the test depends on the bad document being written first.
        StartIzibiz(QByteArray(R"({"operations": {"ArchiveInvoiceExtendedRequest": [)") + c.answer +
                    R"(, {"answer": "success"}]}})");
        // The counter moves once per case and both numbers use it: case 1 adds BRA2026000000101
        // and BRA2026000000201, case 2 the same ending in 02.
        const int bad = Add(QStringLiteral("BRA20260000001%1").arg(++n, 2, 10, QLatin1Char('0')));
        const int good = Add(QStringLiteral("BRA20260000002%1").arg(n, 2, 10, QLatin1Char('0')));
        const TEBelgeCalismasi run = Run(1);
        EXPECT_TRUE(run.Bitti) << run.Hata.toStdString();
        EXPECT_EQ(SendEinv(bad), 0);
        // A refusal with an empty message leaves an empty text, so for that case SENDEINV staying
        // 0 is the only mark on the document.
        EXPECT_EQ(ErrDesc(bad), QString::fromUtf8(c.text));
        EXPECT_EQ(SendEinv(good), 2) << "the next document still goes";
        EXPECT_EQ(Operations(Requests()).last(), QStringLiteral("LogoutRequest"));
        // Marked, so the next case starts with nothing waiting from this one.
        ASSERT_TRUE(m_store->Db().Exec(
            QStringLiteral("UPDATE BV_STFICHE SET SENDEINV = 2 WHERE LOGICALREF = :R"),
            {{QStringLiteral("R"), bad}}));
    }
}

// Unlike a refusal, a broken exchange leaves open whether the document was booked. The run
// therefore stops, and neither the state nor the error text of the document is touched, so that a
// later run can take it up again.
TEST_P(IzibizRunTest, ATransportFailureEndsTheRunAndTheDocumentKeepsItsState)
{
    // A short limit, so that the time-out case fails after 1.5 seconds. It holds for the other
    // cases as well.
    ASSERT_TRUE(Deployment::SetValue(QStringLiteral("SoapTimeoutMs"), QStringLiteral("1500")));
    const struct
    {
        const char *name;
        const char *scenario;
        bool loggedOut; // the closing logout reached the service
    } cases[] = {
        {"HTTP 500", R"({"operations": {"ArchiveInvoiceExtendedRequest": {"fault": "http500"}}})",
         true},
        {"malformed",
         R"({"operations": {"ArchiveInvoiceExtendedRequest": {"fault": "malformed"}}})", true},
        {"time-out", R"({"operations": {"ArchiveInvoiceExtendedRequest": {"fault": "timeout"}}})",
         true},
        {"hang-up", R"({"operations": {"ArchiveInvoiceExtendedRequest": {"fault": "close"}}})",
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        StartIzibiz(c.scenario);
        const int a = Add(QStringLiteral("BRA2026000000001"));
        const int b = Add(QStringLiteral("BRA2026000000002"));
        // Plants an older error text. Finding it unchanged after the run proves that the failure
        // neither cleared nor replaced it.
        ASSERT_TRUE(m_store->Db().Exec(
            QStringLiteral("UPDATE BV_STFICHE SET EINVERRDESC = 'eski' WHERE LOGICALREF = :R"),
            {{QStringLiteral("R"), a}}));
        const TEBelgeCalismasi run = Run(1);
        EXPECT_FALSE(run.Bitti);
        EXPECT_EQ(SendEinv(a), 0);
        EXPECT_EQ(ErrDesc(a), QStringLiteral("eski"));
        EXPECT_EQ(SendEinv(b), 0) << "waits for the next run";
        // Exactly one write: the run stopped at the first document and did not try the second.
        EXPECT_EQ(Operations(Requests()).count(QStringLiteral("ArchiveInvoiceExtendedRequest")), 1);
        // Compares two truth values, so a row can also demand that the closing logout is missing.
        EXPECT_EQ(Operations(Requests()).last() == QLatin1String("LogoutRequest"), c.loggedOut);
        EXPECT_FALSE(Logs().contains(QLatin1String("gizli-Sifre1")));
        // The rows and the Defter folder go together, because every case adds the same two
        // document numbers again and has to start with nothing kept from the case before.
        ASSERT_TRUE(m_store->Db().Exec(QStringLiteral("DELETE FROM BV_STFICHE")));
        QDir(QDir(EBelgeKlasoru()).filePath(QStringLiteral("Defter"))).removeRecursively();
    }
}

// Three sessions over one document, and their order matters: the failed login leaves it at 0, so
// the second run still has something to send. By the third run it is already sent.
TEST_P(IzibizRunTest, TheSessionsBadAnswers)
{
    const int a = Add(QStringLiteral("BRA2026000000001"));

    // A login fault ends the run before any document, with no closing logout.
    StartIzibiz(R"({"operations": {"LoginRequest": {"fault": "soap", "reason": "Hatalı şifre"}}})");
    TEBelgeCalismasi run = Run(1);
    EXPECT_FALSE(run.Bitti);
    EXPECT_TRUE(run.Hata.contains(QStringLiteral("Hatalı şifre"))) << run.Hata.toStdString();
    EXPECT_EQ(Operations(Requests()), (QStringList{"LogoutRequest", "LoginRequest"}));
    EXPECT_EQ(SendEinv(a), 0);

    // Logout faults are ignored; an empty session id goes on as it came.
    StartIzibiz(
        R"({"operations": {"LogoutRequest": {"fault": "soap"}, "LoginRequest": {"session": ""}}})");
    run = Run(1);
    EXPECT_TRUE(run.Bitti) << run.Hata.toStdString();
    EXPECT_EQ(SendEinv(a), 2);
    EXPECT_EQ(Violations(Requests()), QString());
    const QList<QJsonObject> r =
        m_fake->RequestsFor(QStringLiteral("ArchiveInvoiceExtendedRequest"));
    ASSERT_EQ(r.size(), 1);
    // The empty id from the login is passed on as received; the client does not fall back to the
    // "0" it uses before a login.
    EXPECT_EQ(HeaderField(r[0], QStringLiteral("SESSION_ID")), QString());

    // The service down: the login cannot be made.
    StartIzibiz(R"({"down": true})");
    // The document was sent by the run before, so this failure comes from the session alone: a run
    // with nothing waiting still needs its login.
    EXPECT_FALSE(Run(1).Bitti);
}

// The client is told to trust a different CA from the one behind the server's certificate, so the
// TLS handshake fails. The empty request list is the point: neither the opening logout nor the
// login with its password reached the service.
TEST_P(IzibizRunTest, AnUntrustedCertificateIsNeverTalkedTo)
{
    StartIzibiz();
    ASSERT_TRUE(
        Deployment::SetValue(QStringLiteral("SoapCaCertificates"), s_certificates->OtherCa()));
    const int a = Add(QStringLiteral("BRA2026000000001"));
    EXPECT_FALSE(Run(1).Bitti);
    EXPECT_TRUE(Operations(Requests()).isEmpty());
    EXPECT_EQ(SendEinv(a), 0);
}

// The service books the document but its reply is lost, so the client cannot tell this from a
// failed send and leaves SENDEINV at 0. The second run repeats the write and counts it in Tekrar,
// and the service's booked count stays at 1 after both writes.
TEST_P(IzibizRunTest, AReplyLostAfterTheBookingBooksTheDocumentOnce)
{
    StartIzibiz(R"({"operations": {"ArchiveInvoiceExtendedRequest": [{"fault": "booked-reply-lost"},
                                                               {"answer": "success"}]}})");
    const int a = Add(QStringLiteral("BRA2026000000001"));
    EXPECT_FALSE(Run(1).Bitti);
    EXPECT_EQ(SendEinv(a), 0);
    // Keeps the bytes built by the first run. The repeat has to use that same file, since a newly
    // built one could differ from what the service already booked.
    const QByteArray first = Built(QStringLiteral("BRA2026000000001"));

    const TEBelgeCalismasi run = Run(1);
    EXPECT_TRUE(run.Bitti) << run.Hata.toStdString();
    EXPECT_EQ(run.Tekrar, 1);
    EXPECT_EQ(SendEinv(a), 2);
    EXPECT_EQ(ErrDesc(a), QString());
    EXPECT_EQ(Built(QStringLiteral("BRA2026000000001")), first) << "the same built file";
    const QList<QJsonObject> writes =
        m_fake->RequestsFor(QStringLiteral("ArchiveInvoiceExtendedRequest"));
    ASSERT_EQ(writes.size(), 2);
    EXPECT_EQ(writes[0].value(QStringLiteral("booked")).toInt(), 1);
    EXPECT_EQ(writes[1].value(QStringLiteral("booked")).toInt(), 1) << "booked once";
    EXPECT_EQ(Violations(Requests()), QString());
}

RUVO_ENGINE_TEST_SUITE(IzibizRunTest);

// Each declared operation of both interfaces reaches the stand-in as its request record.
TEST(IzibizInterfaces, EveryDeclaredOperationSendsItsRequestRecord)
{
    // These tests have no fixture, so the folder, the certificates and the service are made here.
    // Locals are destroyed in reverse order, so the service stops before its certificates and the
    // folder go.
    TempProgramFolder folder;
    TestCertificates certificates;
    ASSERT_TRUE(certificates.Ok());
    ASSERT_TRUE(Deployment::SetValue(QStringLiteral("SoapCaCertificates"), certificates.Ca()));
    FakeIntegratorProcess fake(QStringLiteral("izibiz"), "{}", certificates.ServerCertificate(),
                               certificates.ServerKey());
    ASSERT_TRUE(fake.Ok());
    ASSERT_TRUE(Deployment::SetValue(QStringLiteral("IzibizServiceAddress"), fake.Address()));
    IzibizArayuzleriniKaydet();

    // Both services sit behind one address and differ in path, so the path expected for each port
    // shows that a call went to the right one.
    const struct
    {
        std::unique_ptr<TIzibizPort> port;
        int operations;
        const char *path;
    } ports[] = {
        {IzibizEFaturaServisiGetir(false, QString(), nullptr), 19, "/EFaturaOIB"},
        {IzibizEArsivServisiGetir(false, QString(), nullptr), 19, "/EIArchiveWS/EFaturaArchive"}};
    for (const auto &p : ports) {
        const SoapInterfaceDef &def = p.port->Arayuz();
        EXPECT_EQ(def.operations.size(), p.operations);
        // In the bare style the body's element is the request record and not the operation's name.
        // That is why op.requestElement, and not op.name, is compared with what the service
        // received.
        EXPECT_EQ(def.style, SoapStyle::Bare);
        for (const SoapOperationDef &op : def.operations) {
            SCOPED_TRACE(op.name.toStdString());
            EXPECT_EQ(def.Action(op.name), QString());
            // Login, Logout and the write are the till's own: the run tests send them whole.
            if (op.name == QLatin1String("Login") || op.name == QLatin1String("Logout") ||
                op.name == QLatin1String("WriteToArchiveExtended"))
                continue;
            const SoapReply reply = p.port->Cagir(op.name, {});
            EXPECT_TRUE(reply.Ok()) << reply.errorText.toStdString();
            EXPECT_EQ(reply.contentName, def.AnswerElement(op.name));
            // The calls are made one at a time, so the last entry is the request just sent.
            const QJsonObject last = fake.Requests().last();
            EXPECT_EQ(last.value(QStringLiteral("operation")).toString(), op.requestElement);
            EXPECT_EQ(last.value(QStringLiteral("path")).toString(), QLatin1String(p.path));
            EXPECT_TRUE(last.value(QStringLiteral("declared")).toBool());
        }
    }
    const SoapInterfaceDef invoice = EFaturaOIBPortKaydi();
    // Pins the position as well as the name: index 17 is the 18th of the 19 operations. This
    // operation also shows why the request element is declared separately, as getAppRespRequest
    // cannot be derived from getApplicationResponse.
    EXPECT_EQ(invoice.operations[17].name, QStringLiteral("getApplicationResponse"));
    EXPECT_EQ(invoice.RequestElement(QStringLiteral("getApplicationResponse")),
              QStringLiteral("getAppRespRequest"));
    const SoapInterfaceDef archive = EFaturaArchivePortKaydi();
    EXPECT_EQ(archive.operations[5].name, QStringLiteral("WriteToArchiveExtended"));
}

TEST(IzibizInterfaces, RecordsLiveInTheirNamespaces)
{
    TempProgramFolder folder;
    const SoapInterfaceDef invoice = EFaturaOIBPortKaydi();
    const SoapInterfaceDef archive = EFaturaArchivePortKaydi();
    // A record's namespace is its own and not simply that of its interface: the invoice interface
    // alone spreads these rows over three namespaces. The def member is a reference, so the two
    // definitions above must outlive the table.
    const struct
    {
        const SoapInterfaceDef &def;
        const char *record;
        QString ns;
    } cases[] = {
        {invoice, "LoginRequest", "http://schemas.i2i.com/ei/wsdl"},
        {invoice, "getAppRespRequest", "http://schemas.i2i.com/ei/wsdl"},
        {invoice, "getAppRespResponseType", "http://gib.gov.tr/vedop3/eFatura"},
        {invoice, "USERTYPE", "http://schemas.i2i.com/ei/wsdl"},
        {invoice, "REQUEST_HEADERType", "http://schemas.i2i.com/ei/entity"},
        {archive, "REQUEST_ERRORType", "http://schemas.i2i.com/ei/entity"},
        {archive, "ERROR_SHORT_DES", "http://schemas.i2i.com/ei/entity"},
        {archive, "CHANGE_INFOType", "http://schemas.i2i.com/ei/common"},
        {archive, "ATTRIBUTESTYPE", "http://schemas.i2i.com/ei/common"},
        {archive, "base64Binary", "http://www.w3.org/2005/05/xmlmime"},
        {archive, "ArchiveInvoiceExtendedRequest", "http://schemas.i2i.com/ei/wsdl/archive"},
        {archive, "INVOICE_PROPERTIES", "http://schemas.i2i.com/ei/wsdl/archive"},
        {archive, "SUB_STATUS_VALUE", "http://schemas.i2i.com/ei/wsdl/archive"},
        {archive, "SignatureValue", "http://www.w3.org/2000/09/xmldsig#"},
        {archive, "QualifierType", "http://uri.etsi.org/01903/v1.3.2#"},
        {archive, "Array_Of_string", "http://www.w3.org/2001/XMLSchema"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.record);
        EXPECT_EQ(c.def.RecordNamespace(QLatin1String(c.record)), c.ns);
    }
    // The namespace base is a setting.
    ASSERT_TRUE(
        Deployment::SetValue(QStringLiteral("IzibizNamespaceBase"), QStringLiteral("urn:test")));
    // The definition is built anew by this call, after the setting was changed, and so shows the
    // new base; the tail "/ei/wsdl/archive" stays fixed.
    EXPECT_EQ(EFaturaArchivePortKaydi().targetNamespace,
              QStringLiteral("urn:test/ei/wsdl/archive"));
}

namespace {

// Writes the record into an envelope with Yaz, parses the bytes and reads the first element of the
// Body back with Oku. The result starts out as a default T, so a field lost on the way keeps its
// default and fails the caller's comparison. EXPECT is used because ASSERT does not work in a
// function that returns a value.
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

REQUEST_HEADERType FullHeader()
{
    REQUEST_HEADERType h;
    h.SESSION_ID = QStringLiteral("S-1");
    h.CLIENT_TXN_ID = QStringLiteral("0F8FAD5B-D9CB-469F-A165-70867728950E");
    // This is 2^53 + 1, which a double cannot hold: a path through floating point would bring back
    // 9007199254740992.
    h.INTL_TXN_ID = 9007199254740993LL;
    h.INTL_PARENT_TXN_ID = -4;
    // A fixed offset of 3 * 3600 seconds, that is +03:00, so the result does not depend on the
    // machine's time zone.
    h.ACTION_DATE = QDateTime(QDate(2026, 3, 5), QTime(14, 30, 1), QTimeZone(3 * 3600));
    h.CHANGE_INFO = CHANGE_INFOType{QDate(2026, 1, 2), 3, 4, QDate(2026, 2, 3), 5, 6};
    // Markup characters, quotes and Turkish letters together exercise both the escaping and the
    // UTF-8 encoding.
    h.REASON = QStringLiteral("<neden> & \"çğü\"");
    h.APPLICATION_NAME = QStringLiteral("A");
    h.HOSTNAME = QStringLiteral("H");
    h.CHANNEL_NAME = QStringLiteral("C");
    h.SIMULATION_FLAG = QStringLiteral("Y");
    h.COMPRESSED = QStringLiteral("N");
    h.SIGN_STATUS = QStringLiteral("CLIENT_SIGNED");
    h.ATTRIBUTES = {ATTRIBUTESTYPE{QStringLiteral("x")}, ATTRIBUTESTYPE{QStringLiteral("y")}};
    return h;
}

} // namespace

TEST(IzibizRecords, EveryRecordWithFieldsRoundTrips)
{
    REQUEST_RETURNType ret{
        7, QStringLiteral("T"), -3, {QStringLiteral("w1"), QStringLiteral("w2")}};
    EXPECT_EQ(RoundTrip(LoginRequest{FullHeader(), QStringLiteral("u"), QStringLiteral("p")}),
              (LoginRequest{FullHeader(), QStringLiteral("u"), QStringLiteral("p")}));
    EXPECT_EQ(RoundTrip(LoginResponse{ret, QStringLiteral("S-9")}),
              (LoginResponse{ret, QStringLiteral("S-9")}));
    // An answer without the return record: the absent optional must come back absent and not as an
    // empty record.
    EXPECT_EQ(RoundTrip(LoginResponse{std::nullopt, QString()}),
              (LoginResponse{std::nullopt, QString()}));
    EXPECT_EQ(RoundTrip(LogoutRequest{FullHeader()}), LogoutRequest{FullHeader()});
    EXPECT_EQ(RoundTrip(LogoutResponse{ret}), LogoutResponse{ret});

    INVOICE_PROPERTIES full;
    full.EARSIV_FLAG = FLAG_VALUE::N;
    full.EARSIV_PROPERTIES_ = EARSIV_PROPERTIES{EARSIV_TYPE_VALUE::INTERNET,
                                                FLAG_VALUE::Y,
                                                {QStringLiteral("a@b.c"), QStringLiteral("d@e.f")},
                                                SUB_STATUS_VALUE::DRAFT,
                                                42,
                                                QStringLiteral("ABC"),
                                                FLAG_VALUE::Y};
    // The length is given because the content has a zero byte in it: 4 letters, the zero and 0xff
    // make 6. Without it the array would end at the zero. INVOICE_CONTENT below does the same with
    // 5.
    full.PDF_PROPERTIES_ =
        PDF_PROPERTIES{FLAG_VALUE::Y,
                       FLAG_VALUE::N,
                       QStringLiteral("f.pdf"),
                       QStringLiteral("x.xslt"),
                       base64Binary{QByteArray("%PDF\0\xff", 6), QStringLiteral("application/pdf")},
                       QStringLiteral("v")};
    full.ARCHIVE_NOTE = QStringLiteral("not");
    full.INVOICE_CONTENT = base64Binary{QByteArray("PK\x03\x04\0", 5), std::nullopt};
    // The second item has nothing but an empty content. Together with the full one it covers both
    // extremes and the order of the list in a single request.
    INVOICE_PROPERTIES bare;
    bare.INVOICE_CONTENT.Deger = QByteArray();
    const ArchiveInvoiceExtendedRequest request{FullHeader(), {full, bare}};
    EXPECT_EQ(RoundTrip(request), request);

    REQUEST_ERRORType error{1,
                            QStringLiteral("TX"),
                            std::nullopt,
                            5,
                            QStringLiteral("kısa"),
                            QStringLiteral("uzun"),
                            QStringLiteral("st"),
                            2};
    // Both records present, an error record that is present but empty, and nothing at all. The
    // last two must stay distinguishable after the trip.
    const ArchiveInvoiceExtendedResponse answers[] = {
        {ret, error, QStringLiteral("INV-1")},
        {std::nullopt, REQUEST_ERRORType{}, std::nullopt},
        {},
    };
    for (const auto &a : answers)
        EXPECT_EQ(RoundTrip(a), a);

    // The faults' details: the e-invoice service's with CLIENT_TXN_ID, the e-archive one's wrapped.
    RequestFault invoiceFault = error;
    // Swaps one id for the other, so that this fault carries CLIENT_TXN_ID and no TXN_ID.
    invoiceFault.TXN_ID.reset();
    invoiceFault.CLIENT_TXN_ID = QStringLiteral("C-1");
    EXPECT_EQ(RoundTrip(invoiceFault), invoiceFault);
    EXPECT_EQ(RoundTrip(RequestFaultType{error}), RequestFaultType{error});
    EXPECT_EQ(RoundTrip(RequestFaultType{}), RequestFaultType{});
}
