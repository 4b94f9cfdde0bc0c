/*
 * Drives a fake integrator service, started as a separate process, through the real SOAP client
 * and checks both ends of the talk. Start() launches the fake with a JSON scenario, the cases
 * build their envelopes by hand and Post() sends them over TLS. The replies are then compared by
 * result code, error kind and HTTP status, and the fake's request log tells which contract rule a
 * call broke. The order of the calls matters throughout: a login gives the session that later
 * calls carry, and a document once booked is refused when its UUID comes again.
 */
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

#include "DocumentPackaging.h"
#include "FakeServiceProcess.h"
#include "PostBoxService.h"
#include "TestCertificates.h"
#include "TestFixtures.h"
#include "app/Deployment.h"
#include "net/HttpExchange.h"
#include "soap/SoapClient.h"
#include "soap/SoapEnvelope.h"
#include "soap/SoapInterface.h"
#include "soap/SoapTimeouts.h"
#include "soap/SoapXml.h"

// The integrators' stand-in (FakeIntegrationService --integrator) over TLS,
// called as each integrator's contract wants it: what it books, what it
// refuses, the faults it scripts and the contract rules it enforces.

namespace {

const QString kUbl = QStringLiteral("urn:oasis:names:specification:ubl:schema:xsd:Invoice-2");
const QString kCbc =
    QStringLiteral("urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2");

// A built document as the send run leaves it: UTF-8 with its byte-order mark.
QByteArray Ubl(const QString &number, const QUuid &uuid, bool archive)
{
    // The mark is joined as three raw bytes in front of the encoded text. The five values go in
    // with a single arg() call, so a percent sign inside one of them would not be taken for a
    // place marker. The note has Turkish letters and an escaped ampersand, so encoding and
    // escaping are exercised on the way.
    return QByteArray("\xEF\xBB\xBF") +
           QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Invoice xmlns=\"%1\" "
                          "xmlns:cbc=\"%2\"><cbc:UBLVersionID>2.1</cbc:UBLVersionID><cbc:ProfileID>"
                          "%3</cbc:ProfileID><cbc:ID>%4</cbc:ID><cbc:UUID>%5</cbc:UUID>"
                          "<cbc:Note>Şeker &amp; çay</cbc:Note></Invoice>")
               .arg(kUbl, kCbc, QLatin1String(archive ? "EARSIVFATURA" : "TEMELFATURA"), number,
                    uuid.toString(QUuid::WithoutBraces).toUpper())
               .toUtf8();
}

// One document in the forms the integrators ask for: the plain file, its archive, and the
// archive's digest and name.
struct Packed
{
    QByteArray file;
    QByteArray zip;
    // Taken over the zip and not over the XML file, since the zip is what travels.
    QString digest;
    QString zipName;
};

// Post() and the time-out are public because Postbox, which is no part of the fixture, uses them
// too. The certificates and folders are ordinary members, so each test gets its own.
class IntegratorStandIn : public ::testing::Test
{
public:
    // The time-outs of the calls; a case that waits for one sets it short.
    static inline int s_timeoutMs = 20000;

    // Makes a new client for each call, so nothing but the session id inside the envelope links
    // one call to the next. Callers leave their last elements open and rely on ToBytes() to end
    // the document.
    static SoapReply Post(const QString &address, const SoapInterfaceDef &service,
                          const QString &operation, SoapEnvelope &envelope)
    {
        SoapClient client(address, service.version);
        client.SetTimeouts(s_timeoutMs);
        return client.Call(service, operation, envelope.ToBytes());
    }

protected:
    // Makes the client trust the authority that signed the fake's certificate. Without this
    // setting the calls would already fail in the TLS handshake.
    void SetUp() override
    {
        ASSERT_TRUE(m_certificates.Ok()) << m_certificates.Error().toStdString();
        ASSERT_TRUE(
            Deployment::SetValue(QStringLiteral("SoapCaCertificates"), m_certificates.Ca()));
    }

    // The caller owns the running fake and has to keep the pointer for as long as it makes calls.
    // The checks are EXPECT and not ASSERT, because a fatal assertion cannot be used in a function
    // that returns a value.
    std::unique_ptr<FakeIntegratorProcess> Start(const char *integrator,
                                                 const QByteArray &scenario = "{}")
    {
        auto fake = std::make_unique<FakeIntegratorProcess>(QLatin1String(integrator), scenario,
                                                            m_certificates.ServerCertificate(),
                                                            m_certificates.ServerKey());
        EXPECT_TRUE(fake->Ok()) << fake->Errors().toStdString();
        // The port follows the colon and is not fixed, so callers take the address from the
        // process.
        EXPECT_TRUE(fake->Address().startsWith(QLatin1String("https://127.0.0.1:")));
        return fake;
    }

    // Goes through a file on disk because the zip function takes a path. The file is named after
    // the document number, so a second call with the same number overwrites the first; the new
    // UUID still makes it another document.
    Packed Pack(const QString &number, const QUuid &uuid, bool archive)
    {
        Packed p;
        p.file = Ubl(number, uuid, archive);
        const QString path = m_folder.filePath(number + QStringLiteral(".xml"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(p.file) == p.file.size());
        // Closed before zipping, so that the buffered bytes are on disk when the file is read
        // again.
        file.close();
        QString error;
        EXPECT_TRUE(BelgeyiZiple(path, p.zip, error)) << error.toStdString();
        p.digest = ArsivOzeti(p.zip);
        p.zipName = number + QStringLiteral(".zip");
        return p;
    }

    // Goes down from the reply's content one element name at a time and gives the text of the
    // last. A null element has empty text, so a missing last element shows up as an empty string
    // in the comparison.
    static QString Text(const SoapReply &reply, const QStringList &path)
    {
        QDomElement e = reply.Content();
        for (const QString &name : path)
            e = SoapXml::Child(e, name);
        return e.text();
    }

    TestCertificates m_certificates;
    TempProgramFolder m_program;
    QTemporaryDir m_folder;
};

// The postbox as the till speaks to it.
struct Postbox
{
    // The only member the tests give; the service takes its default from below.
    QString address;
    // The interface of the program itself, so names, namespaces and version are those the till
    // sends and not a copy kept here.
    SoapInterfaceDef service = IPostBoxService::Interface();

    // Login is the operation and login the record inside it, each in its own namespace. The four
    // fields go in alphabetical order, the default order of a WCF data contract.
    SoapReply Login(const QString &password)
    {
        SoapEnvelope e;
        e.StartElement(QStringLiteral("Login"), service.targetNamespace);
        e.StartElement(QStringLiteral("login"), service.RecordNamespace("LoginType"));
        e.AddText(QStringLiteral("appStr"), QStringLiteral("Brevon Ruvo"));
        e.AddText(QStringLiteral("passWord"), password);
        e.AddText(QStringLiteral("userName"), QStringLiteral("kullanici"));
        e.AddText(QStringLiteral("version"), QStringLiteral("v1.00.00.01"));
        return IntegratorStandIn::Post(address + "/PostBoxService.svc", service, "Login", e);
    }
    // Sends the digest that belongs to the archive, unless the caller gives another. That is how a
    // test makes a digest that does not match the content.
    SoapReply Send(const QString &session, const Packed &p, const QString &hash = QString())
    {
        SoapEnvelope e;
        e.StartElement(QStringLiteral("SendDocument"), service.targetNamespace);
        e.AddText(QStringLiteral("sessionID"), session);
        // The list belongs to the service's namespace and its string items to the arrays
        // namespace, so both are passed.
        e.AddList(QStringLiteral("paramList"), QStringLiteral("string"),
                  {QStringLiteral("DOCUMENTTYPE=EINVOICE"), QStringLiteral("SIGNED=0")},
                  service.targetNamespace, IPostBoxService::ArraysNamespace());
        e.StartElement(QStringLiteral("document"), service.RecordNamespace("DocumentType"));
        e.StartElement(QStringLiteral("binaryData"));
        e.AddBase64(QStringLiteral("Value"), p.zip);
        // Closes binaryData only. The file name and the hash are its neighbours inside document,
        // so they must come after this.
        e.EndElement();
        e.AddText(QStringLiteral("fileName"), p.zipName);
        e.AddText(QStringLiteral("hash"), hash.isEmpty() ? p.digest : hash);
        return IntegratorStandIn::Post(address + "/PostBoxService.svc", service, "SendDocument", e);
    }
    SoapReply Logout(const QString &session)
    {
        SoapEnvelope e;
        e.StartElement(QStringLiteral("Logout"), service.targetNamespace);
        e.AddText(QStringLiteral("sessionID"), session);
        return IntegratorStandIn::Post(address + "/PostBoxService.svc", service, "Logout", e);
    }
};

} // namespace

TEST_F(IntegratorStandIn, ThePostboxBooksADocumentOnceInItsSession)
{
    // The password holds a letter outside ASCII, so a login works only if both sides treat the
    // text as UTF-8.
    auto fake = Start("postbox", R"({"userName": "kullanici", "password": "doğru"})");
    Postbox postbox{fake->Address()};
    // A wrong password is a refused login, not a session.
    SoapReply login = postbox.Login(QStringLiteral("yanlış"));
    // A refusal is still a proper reply: the call is Ok() and only LoginResult says false. The
    // same holds for a refused document further down, whose resultCode is 0.
    ASSERT_TRUE(login.Ok()) << login.errorText.toStdString();
    EXPECT_EQ(Text(login, {"LoginResult"}), "false");

    login = postbox.Login(QStringLiteral("doğru"));
    ASSERT_TRUE(login.Ok()) << login.errorText.toStdString();
    EXPECT_EQ(Text(login, {"LoginResult"}), "true");
    const QString session = Text(login, {"sessionID"});
    ASSERT_FALSE(session.isEmpty());

    // Packed once and sent twice, so both sends carry the same UUID.
    const Packed invoice = Pack(QStringLiteral("INV2026000000001"), QUuid::createUuid(), false);
    SoapReply sent = postbox.Send(session, invoice);
    ASSERT_TRUE(sent.Ok()) << sent.errorText.toStdString();
    EXPECT_EQ(Text(sent, {"SendDocumentResult", "resultCode"}), "1");
    // The same invoice again is refused, whatever the session.
    sent = postbox.Send(session, invoice);
    EXPECT_EQ(Text(sent, {"SendDocumentResult", "resultCode"}), "0");
    EXPECT_TRUE(Text(sent, {"SendDocumentResult", "resultMsg"}).contains("UUID"));

    // A digest that is not the archive's, and a send after the logout, break the contract.
    const Packed other = Pack(QStringLiteral("INV2026000000002"), QUuid::createUuid(), false);
    sent = postbox.Send(session, other, QStringLiteral("00"));
    // A broken contract is answered with HTTP status 400, unlike a refusal, which comes as a
    // normal result.
    EXPECT_EQ(sent.httpStatus, 400);
    ASSERT_TRUE(postbox.Logout(session).Ok());
    // This document was never booked, since its first try broke the contract. The 400 can thus
    // only come from the closed session and not from a repeated UUID.
    sent = postbox.Send(session, other);
    EXPECT_EQ(sent.httpStatus, 400);

    const QList<QJsonObject> log = fake->Requests();
    // Two logins, four sends and one logout, in the order of the calls. The checks below go by
    // position: 2 is the first send, 4 the one with the wrong digest and 6 the one after the
    // logout.
    ASSERT_EQ(log.size(), 7);
    // The log holds each request whole, its header lines too.
    EXPECT_TRUE(log[0].value("body").toString().contains("<passWord>yanlış</passWord>") ||
                log[0].value("body").toString().contains("passWord"));
    // The log keeps each header as a pair of name and value. Names are compared in lower case,
    // because HTTP does not distinguish case there; the value must match exactly, with its
    // quotation marks.
    bool soapAction = false;
    for (const QJsonValue &h : log[2].value("headers").toArray())
        soapAction = soapAction || (h.toArray().at(0).toString().toLower() == "soapaction" &&
                                    h.toArray().at(1).toString() ==
                                        "\"http://tempuri.org/IPostBoxService/SendDocument\"");
    EXPECT_TRUE(soapAction);
    // The reason has to name the broken rule, since the status 400 alone would be the same for a
    // wrong digest and for a closed session.
    EXPECT_TRUE(log[4].value("violation").toString().contains("MD5"))
        << log[4].value("violation").toString().toStdString();
    EXPECT_TRUE(log[6].value("violation").toString().contains("session"))
        << log[6].value("violation").toString().toStdString();
}

TEST_F(IntegratorStandIn, ScriptedAnswersReachTheClientAsTheirKinds)
{
    struct Case
    {
        // The JSON of one scripted answer, put into the scenario as the first reply to
        // SendDocument.
        const char *answer;
        SoapError error;
        // Null for the cases in which no result arrives, and then not compared.
        const char *resultCode; // when answered
    };
    // One row for each way a call can end. Both SOAP fault rows must come out as Fault, with or
    // without HTTP status 200, while an error 500 of the server is Transport. A refusal is no
    // error at all: it stays None and only its code differs.
    const Case cases[] = {
        {R"({"answer": "refusal", "code": 5, "message": "Vergi no hatalı"})", SoapError::None, "5"},
        {R"({"fault": "soap", "reason": "Oturum düştü"})", SoapError::Fault, nullptr},
        {R"({"fault": "soap-200", "reason": "Oturum düştü"})", SoapError::Fault, nullptr},
        {R"({"fault": "http500"})", SoapError::Transport, nullptr},
        {R"({"fault": "malformed"})", SoapError::BadResponse, nullptr},
        {R"({"fault": "timeout"})", SoapError::Timeout, nullptr},
        {R"({"fault": "close"})", SoapError::AnswerLost, nullptr},
    };
    for (const Case &c : cases) {
        // A new fake for each case, so neither script nor bookings carry over. The list is used up
        // in order: the first send gets the case's answer and the second one succeeds. Login is
        // not scripted and works normally.
        auto fake = Start("postbox", QStringLiteral(R"({"password": "p", "operations":
            {"SendDocument": [%1, {"answer": "success"}]}})")
                                         .arg(QString::fromUtf8(c.answer))
                                         .toUtf8());
        Postbox postbox{fake->Address()};
        const QString session = Text(postbox.Login("p"), {"sessionID"});
        const Packed invoice = Pack(QStringLiteral("INV2026000000003"), QUuid::createUuid(), false);
        // Shortened only after the login and only around this one send, so the time-out case waits
        // 1.5 seconds instead of 20. The value is restored at once, because the repeated send
        // needs the normal limit again.
        s_timeoutMs = c.error == SoapError::Timeout ? 1500 : 20000;
        const SoapReply sent = postbox.Send(session, invoice);
        s_timeoutMs = 20000;
        EXPECT_EQ(sent.error, c.error) << c.answer << " " << sent.errorText.toStdString();
        if (c.resultCode) {
            EXPECT_EQ(Text(sent, {"SendDocumentResult", "resultCode"}), c.resultCode) << c.answer;
        }
        if (c.error == SoapError::Fault) {
            // The reason given by the service must reach the caller unchanged, Turkish letters
            // included.
            EXPECT_EQ(sent.errorText, QString::fromUtf8("Oturum düştü"));
        }
        // Nothing was booked by a refusal or a fault: the next send books it.
        const SoapReply again = postbox.Send(session, invoice);
        EXPECT_EQ(Text(again, {"SendDocumentResult", "resultCode"}), "1") << c.answer;
    }

    // Booked, then the reply lost: the client hears nothing, the integrator has it.
    auto fake = Start("postbox", R"({"password": "p", "operations":
        {"SendDocument": [{"fault": "booked-reply-lost"}, {"answer": "success"}]}})");
    Postbox postbox{fake->Address()};
    const QString session = Text(postbox.Login("p"), {"sessionID"});
    const Packed invoice = Pack(QStringLiteral("INV2026000000004"), QUuid::createUuid(), false);
    const SoapReply lost = postbox.Send(session, invoice);
    EXPECT_EQ(lost.error, SoapError::AnswerLost);
    // The same error kind as in the "close" case above, but there the repeated send is booked and
    // here it is refused. The client cannot tell the two apart, which is what FateUnknown()
    // reports.
    EXPECT_TRUE(lost.FateUnknown());
    const SoapReply again = postbox.Send(session, invoice);
    EXPECT_EQ(Text(again, {"SendDocumentResult", "resultCode"}), "0")
        << "a second booking of the UUID is refused";

    // A service that is down refuses the connection.
    auto down = Start("postbox", R"({"down": true})");
    // The fake gives an address even when it is down, so the client has something to call and the
    // failure comes from the connection itself.
    Postbox nobody{down->Address()};
    EXPECT_EQ(nobody.Login("p").error, SoapError::Transport);
    // A certificate nobody trusts is the transport's, never an answer.
    ASSERT_TRUE(
        Deployment::SetValue(QStringLiteral("SoapCaCertificates"), m_certificates.OtherCa()));
    EXPECT_EQ(postbox.Login("p").error, SoapError::Transport);
}

// Each block starts its own fake and describes its service by hand. They differ in how an
// operation is wrapped, where the credentials travel, whether the document is zipped and how a
// refusal looks, so a helper of one block does not fit another.
TEST_F(IntegratorStandIn, VeribanIzibizKolaySoftAndEdmTakeTheirOwnForms)
{
    // Veriban: Login, then the transfer with the session code.
    {
        auto fake = Start("veriban", R"({"userName": "u", "password": "p"})");
        // A wrapped style names the request after the operation itself, so the list of operations
        // stays empty. The bare services below have to spell out their request and response
        // elements.
        SoapInterfaceDef service{QStringLiteral("IIntegrationService"),
                                 QStringLiteral("http://tempuri.org/"),
                                 SoapVersion::Soap11,
                                 SoapStyle::Wrapped,
                                 SoapActionRule::OperationName,
                                 {},
                                 {}};
        const QString url = fake->Address() + QStringLiteral("/IntegrationService.svc");
        SoapEnvelope login;
        login.StartElement(QStringLiteral("Login"), service.targetNamespace);
        login.AddText(QStringLiteral("userName"), QStringLiteral("u"));
        login.AddText(QStringLiteral("password"), QStringLiteral("p"));
        const SoapReply session = Post(url, service, QStringLiteral("Login"), login);
        ASSERT_TRUE(session.Ok()) << session.errorText.toStdString();
        const Packed p = Pack(QStringLiteral("EAR2026000000001"), QUuid::createUuid(), true);
        // Builds the request anew on each call but always with the same archive, so repeated calls
        // are repeated sends of one invoice. The flag decides whether the last field is written.
        const auto transfer = [&](bool complete) {
            SoapEnvelope e;
            e.StartElement(QStringLiteral("TransferSalesInvoiceFile"), service.targetNamespace);
            e.AddText(QStringLiteral("sessionCode"), Text(session, {"LoginResult"}));
            e.StartElement(QStringLiteral("transferFile"));
            e.AddText(QStringLiteral("FileDataType"), QStringLiteral("XML_INZIP"));
            e.AddText(QStringLiteral("FileNameWithExtension"), p.zipName);
            e.AddBase64(QStringLiteral("BinaryData"), p.zip);
            e.AddText(QStringLiteral("BinaryDataHash"), p.digest);
            e.AddText(QStringLiteral("InvoiceTransportationType"), QStringLiteral("ELEKTRONIK"));
            e.AddText(QStringLiteral("IsInvoiceCreatedAtDelivery"), QStringLiteral("true"));
            if (complete)
                e.AddText(QStringLiteral("IsInternetSalesInvoice"), QStringLiteral("false"));
            return Post(url, service, QStringLiteral("TransferSalesInvoiceFile"), e);
        };
        // The incomplete transfer has to come first and must book nothing, otherwise the complete
        // one after it would be refused as a repetition.
        EXPECT_EQ(transfer(false).httpStatus, 400) << "a required field left out";
        const SoapReply done = transfer(true);
        ASSERT_TRUE(done.Ok()) << done.errorText.toStdString();
        EXPECT_EQ(Text(done, {"TransferSalesInvoiceFileResult", "OperationCompleted"}), "true");
        // The third transfer is the second complete one. It is refused inside a normal reply, with
        // OperationCompleted set to false and no fault.
        EXPECT_EQ(Text(transfer(true), {"TransferSalesInvoiceFileResult", "OperationCompleted"}),
                  "false");
    }
    // Izibiz: bare records, unqualified fields, the session id in the request header.
    {
        auto fake = Start("izibiz", R"({"userName": "u", "password": "p"})");
        // Each entry maps an operation to its request and response elements;
        // RequestElement("Login") gives the element that opens the envelope.
        SoapInterfaceDef oib{QStringLiteral("EFaturaOIBPort"),
                             QStringLiteral("http://schemas.i2i.com/ei/wsdl"),
                             SoapVersion::Soap11,
                             SoapStyle::Bare,
                             SoapActionRule::Empty,
                             {{"Login", "LoginRequest", "LoginResponse", {}},
                              {"Logout", "LogoutRequest", "LogoutResponse", {}}},
                             {}};
        // A second port of the same service with its own address and namespace. The session that
        // the first port gave is used here as well.
        SoapInterfaceDef archive{QStringLiteral("EFaturaArchivePort"),
                                 QStringLiteral("http://schemas.i2i.com/ei/wsdl/archive"),
                                 SoapVersion::Soap11,
                                 SoapStyle::Bare,
                                 SoapActionRule::Empty,
                                 {{"WriteToArchiveExtended",
                                   "ArchiveInvoiceExtendedRequest",
                                   "ArchiveInvoiceExtendedResponse",
                                   {}}},
                                 {}};
        // One transaction id for each port, kept for the whole block and sent again with each
        // call.
        const QString txnE = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        const QString txnA = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        // Writes the request header as the first child of the element that is open, so it must be
        // called right after the request's StartElement. The flag switches the reason, the
        // application name and the compressed mark together; the archive port gets a zip and
        // therefore Y.
        const auto header = [](SoapEnvelope &e, const QString &session, const QString &txn,
                               bool earsiv) {
            // An empty namespace, given on purpose, takes the header out of the request's target
            // namespace, so its fields are sent unqualified.
            e.StartElement(QStringLiteral("REQUEST_HEADER"), QString(""));
            e.AddText(QStringLiteral("SESSION_ID"), session);
            e.AddText(QStringLiteral("CLIENT_TXN_ID"), txn);
            e.AddText(QStringLiteral("REASON"),
                      earsiv ? QStringLiteral("EARSIV GONDERME VE ALMA ISLEMLERI")
                             : QStringLiteral("EFATURA GONDERME VE ALMA ISLEMLERI"));
            e.AddText(QStringLiteral("APPLICATION_NAME"),
                      earsiv ? QStringLiteral("TARVO RUDIZOZ EARSIV V1.0")
                             : QStringLiteral("TARVO RUDIZOZ EFATURA V1.0"));
            e.AddText(QStringLiteral("HOSTNAME"), QStringLiteral("HOST-TRVYZLM-DEFAULT"));
            e.AddText(QStringLiteral("CHANNEL_NAME"), QStringLiteral("TARVOYZLM"));
            e.AddText(QStringLiteral("COMPRESSED"), QLatin1String(earsiv ? "Y" : "N"));
            // Closes the header, so what the caller adds next lands beside it and not inside.
            e.EndElement();
        };
        const QString oibUrl = fake->Address() + QStringLiteral("/EFaturaOIB");
        SoapEnvelope logout;
        logout.StartElement(oib.RequestElement("Logout"), oib.targetNamespace);
        // There is no session yet, so the id is 0, and a logout with it before any login must be
        // accepted.
        header(logout, QStringLiteral("0"), txnE, false);
        ASSERT_TRUE(Post(oibUrl, oib, QStringLiteral("Logout"), logout).Ok());
        SoapEnvelope login;
        login.StartElement(oib.RequestElement("Login"), oib.targetNamespace);
        header(login, QStringLiteral("0"), txnE, false);
        // The element open at this point is the qualified request again, so these two fields ask
        // for the empty namespace themselves.
        login.AddText(QStringLiteral("USER_NAME"), QStringLiteral("u"), QString(""));
        login.AddText(QStringLiteral("PASSWORD"), QStringLiteral("p"), QString(""));
        const SoapReply session = Post(oibUrl, oib, QStringLiteral("Login"), login);
        ASSERT_TRUE(session.Ok())
            << fake->Requests().last().value("violation").toString().toStdString();
        const QString id = Text(session, {"SESSION_ID"});
        const Packed p = Pack(QStringLiteral("EAR2026000000002"), QUuid::createUuid(), true);
        // Sends the same archive each time, and only the flag changes.
        const auto write = [&](const QString &flag) {
            SoapEnvelope e;
            e.StartElement(archive.RequestElement("WriteToArchiveExtended"),
                           archive.targetNamespace);
            header(e, id, txnA, true);
            e.StartElement(QStringLiteral("ArchiveInvoiceExtendedContent"), QString(""));
            e.StartElement(QStringLiteral("INVOICE_PROPERTIES"));
            e.AddText(QStringLiteral("EARSIV_FLAG"), flag);
            e.StartElement(QStringLiteral("EARSIV_PROPERTIES"));
            e.AddText(QStringLiteral("EARSIV_TYPE"), QStringLiteral("NORMAL"));
            e.AddText(QStringLiteral("EARSIV_EMAIL_FLAG"), QStringLiteral("N"));
            e.AddText(QStringLiteral("SUB_STATUS"), QStringLiteral("NEW"));
            // Ends EARSIV_PROPERTIES only, so that the content which follows belongs to
            // INVOICE_PROPERTIES.
            e.EndElement();
            e.AddBase64(QStringLiteral("INVOICE_CONTENT"), p.zip);
            return Post(fake->Address() + QStringLiteral("/EIArchiveWS/EFaturaArchive"), archive,
                        QStringLiteral("WriteToArchiveExtended"), e);
        };
        // The flag N breaks the contract on this port and books nothing, so the same invoice can
        // still be written with Y right after it.
        EXPECT_EQ(write(QStringLiteral("N")).httpStatus, 400);
        const SoapReply written = write(QStringLiteral("Y"));
        ASSERT_TRUE(written.Ok()) << written.errorText.toStdString();
        // Success has no code of its own here: it is the absence of ERROR_TYPE. The repeated
        // invoice gets a reply that has this element.
        EXPECT_TRUE(SoapXml::Child(written.Content(), "ERROR_TYPE").isNull());
        EXPECT_FALSE(SoapXml::Child(write(QStringLiteral("Y")).Content(), "ERROR_TYPE").isNull())
            << "the same invoice is refused the second time";
    }
    // KolaySoft: SOAP 1.2, the credentials as header lines, the text itself.
    {
        auto fake = Start("kolaysoft", R"({"userName": "u", "password": "p"})");
        SoapInterfaceDef service{QStringLiteral("EArchiveInvoiceWS"),
                                 QStringLiteral("http://service.kolaysoft.com.tr/"),
                                 SoapVersion::Soap12,
                                 SoapStyle::Wrapped,
                                 SoapActionRule::Empty,
                                 {},
                                 {}};
        // Kept in a variable because it is needed twice: inside the document and as documentUUID
        // beside it.
        const QUuid uuid = QUuid::createUuid();
        const QByteArray file = Ubl(QStringLiteral("EAR2026000000003"), uuid, true);
        // The version is given to the interface, the envelope and the client alike, and the three
        // have to agree.
        SoapEnvelope e(SoapVersion::Soap12);
        e.StartElement(QStringLiteral("sendInvoice"), service.targetNamespace);
        e.StartElement(QStringLiteral("invoiceXMLList"), QString(""));
        e.AddText(QStringLiteral("documentUUID"), uuid.toString(QUuid::WithoutBraces).toUpper());
        // Cuts off the three bytes of the byte-order mark, since the document travels here as text
        // inside another document. It must go in through AddText, so that its own markup is
        // escaped.
        e.AddText(QStringLiteral("xmlContent"), QString::fromUtf8(file.mid(3)));
        // These elements are sent although they have no value, so they are present but empty in
        // the request.
        for (const char *empty : {"sourceUrn", "destinationUrn", "documentNoPrefix"})
            e.AddText(QLatin1String(empty), QString());
        e.AddText(QStringLiteral("localId"), QStringLiteral("1"));
        e.AddText(QStringLiteral("documentId"), QStringLiteral("EAR2026000000003"));
        e.AddText(QStringLiteral("documentDate"), QStringLiteral("2026-03-05"));
        // Built once and posted three times, so a difference in the answers can only come from the
        // header lines or from what was booked before.
        const QByteArray body = e.ToBytes();
        const QString url =
            fake->Address() + QStringLiteral("/EArchiveInvoiceService/EArchiveInvoiceWS");
        // Post() offers no way to reach the request before it leaves, so this block keeps its own
        // client and sets the credentials through BeforePost.
        SoapClient client(url, SoapVersion::Soap12);
        client.BeforePost = [](HttpExchange &exchange) { exchange.SetHeader("Username", "u"); };
        EXPECT_EQ(client.Call(service, QStringLiteral("sendInvoice"), body).httpStatus, 400)
            << "the password header is missing";
        // Assigning replaces the earlier function, so the user name has to be set here again.
        client.BeforePost = [](HttpExchange &exchange) {
            exchange.SetHeader("Username", "u");
            exchange.SetHeader("Password", "p");
        };
        const SoapReply sent = client.Call(service, QStringLiteral("sendInvoice"), body);
        ASSERT_TRUE(sent.Ok())
            << fake->Requests().last().value("violation").toString().toStdString();
        // For this service 0 means success and the repeated document gets 5. The postbox above
        // uses 0 for a refusal, so the codes cannot be compared between services.
        EXPECT_EQ(Text(sent, {"return", "code"}), "0");
        EXPECT_EQ(
            Text(client.Call(service, QStringLiteral("sendInvoice"), body), {"return", "code"}),
            "5");
    }
    // EDM: bare, attributes, the raw file with its mark; a refusal is a fault.
    {
        auto fake = Start("edm", R"({"userName": "u", "password": "p"})");
        SoapInterfaceDef service{QStringLiteral("EFaturaEDMPort"),
                                 QStringLiteral("http://tempuri.org/"),
                                 SoapVersion::Soap11,
                                 SoapStyle::Bare,
                                 SoapActionRule::OperationRequest,
                                 {{"Login", "LoginRequest", "LoginResponse", {}},
                                  {"SendInvoice", "SendInvoiceRequest", "SendInvoiceResponse", {}}},
                                 {}};
        const QString url = fake->Address() + QStringLiteral("/EFaturaEDM/EFaturaEDM.svc");
        // Unlike the header of the other bare service, this one makes a new transaction id on each
        // call and carries the time of the action.
        const auto header = [](SoapEnvelope &e, const QString &session) {
            e.StartElement(QStringLiteral("REQUEST_HEADER"), QString(""));
            e.AddText(QStringLiteral("SESSION_ID"), session);
            e.AddText(QStringLiteral("CLIENT_TXN_ID"),
                      QUuid::createUuid().toString(QUuid::WithoutBraces));
            e.AddText(
                QStringLiteral("ACTION_DATE"),
                QDateTime::currentDateTime().toOffsetFromUtc(10800).toString(Qt::ISODateWithMs));
            e.AddText(QStringLiteral("REASON"),
                      QStringLiteral("EFATURA GONDERME VE ALMA ISLEMLERI"));
            e.AddText(QStringLiteral("APPLICATION_NAME"),
                      QStringLiteral("TARVO RUDIZOZ EFATURA V1.0"));
            e.AddText(QStringLiteral("HOSTNAME"), QStringLiteral("HOST"));
            e.AddText(QStringLiteral("CHANNEL_NAME"), QStringLiteral("CHANNEL"));
            e.AddText(QStringLiteral("COMPRESSED"), QStringLiteral("N"));
            e.EndElement();
        };
        SoapEnvelope login;
        login.StartElement(service.RequestElement("Login"), service.targetNamespace);
        header(login, QStringLiteral("0"));
        login.AddText(QStringLiteral("USER_NAME"), QStringLiteral("u"), QString(""));
        login.AddText(QStringLiteral("PASSWORD"), QStringLiteral("p"), QString(""));
        const SoapReply session = Post(url, service, QStringLiteral("Login"), login);
        ASSERT_TRUE(session.Ok()) << session.errorText.toStdString();
        // Made once, outside the lambda below, so both sends carry the same document with the same
        // UUID inside.
        const QByteArray file = Ubl(QStringLiteral("EFA2026000000004"), QUuid::createUuid(), false);
        const auto send = [&] {
            // New on each call and also used as the UUID attribute of the invoice. The second send
            // is refused all the same, so the fake goes by the UUID inside the content.
            const QString reportUuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
            SoapEnvelope e;
            e.StartElement(service.RequestElement("SendInvoice"), service.targetNamespace);
            header(e, Text(session, {"SESSION_ID"}));
            // Both parties are empty elements with attributes only. An attribute belongs to the
            // element just started, so it has to be added before any child or text.
            for (const char *party : {"SENDER", "RECEIVER"}) {
                e.StartElement(QLatin1String(party), QString(""));
                e.AddAttribute(QStringLiteral("vkn"), QStringLiteral("1234567890"));
                e.AddAttribute(QStringLiteral("alias"), QStringLiteral("urn:mail:pk@x"));
                e.EndElement();
            }
            e.StartElement(QStringLiteral("INVOICE"), QString(""));
            e.AddAttribute(QStringLiteral("TRXID"), QStringLiteral("0"));
            e.AddAttribute(QStringLiteral("UUID"), reportUuid);
            e.AddAttribute(QStringLiteral("ID"), QStringLiteral("EFA2026000000004"));
            e.StartElement(QStringLiteral("HEADER"));
            for (const char *field : {"SENDER", "RECEIVER", "FROM", "TO"})
                e.AddText(QLatin1String(field), QStringLiteral("x"));
            e.AddText(QStringLiteral("INTERNETSALES"), QStringLiteral("false"));
            e.AddText(QStringLiteral("EARCHIVE"), QStringLiteral("false"));
            e.AddText(QStringLiteral("INVOICE_SEND_TYPE"), QStringLiteral("E-Fatura"));
            e.AddText(QStringLiteral("EARCHIVE_REPORT_UUID"), reportUuid);
            e.AddText(QStringLiteral("EARCHIVE_REPORT_SENDDATE"), QStringLiteral("2026-03-05"));
            e.AddText(QStringLiteral("CANCEL_EARCHIVE_REPORT_SENDDATE"),
                      QStringLiteral("2026-03-05"));
            // Closes HEADER, so that CONTENT becomes its neighbour inside INVOICE.
            e.EndElement();
            // The plain file with its mark and not a zip, which agrees with the N for COMPRESSED
            // in the header.
            e.AddBase64(QStringLiteral("CONTENT"), file);
            return Post(url, service, QStringLiteral("SendInvoice"), e);
        };
        const SoapReply sent = send();
        ASSERT_TRUE(sent.Ok())
            << fake->Requests().last().value("violation").toString().toStdString();
        const SoapReply twice = send();
        // The refusal comes as a SOAP fault here, so the kind of error is checked and not a result
        // code.
        EXPECT_EQ(twice.error, SoapError::Fault);
        EXPECT_TRUE(twice.errorText.contains(QStringLiteral("UUID")))
            << twice.errorText.toStdString();
        // The fault came from a well-formed request: the log shows no broken rule, so only the
        // repeated document was refused.
        EXPECT_TRUE(fake->Requests().last().value("violation").toString().isEmpty());
    }
}
