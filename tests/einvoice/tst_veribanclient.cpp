/*
 * Queues documents, runs the send and then compares what each side recorded: the state and error
 * text stored per document, the requests the fake service logged, and the program's own log. In
 * the fixture tests the order is fixed: Start a fake, Point the settings at it, Add documents,
 * then Run. The first two of them cover accepted, refused and broken exchanges, the third a resend
 * after a lost answer. The last test needs no fixture: it calls the service client directly and
 * passes records through XML and back.
 */
#include <QJsonDocument>

#include "IntegratorFixture.h"
#include "VeribanClient.h"
#include "soap/SoapEnvelope.h"

// The Veriban e-archive sender through the send run against the Veriban
// stand-in over TLS, and the declared interface of the service.

namespace {

class VeribanClientTest : public IntegratorRunTest
{
protected:
    void SetUp() override
    {
        IntegratorRunTest::SetUp();
        VeribanGondericisiniKur();
    }
    // The address is read from the running fake, so this has to follow each Start and come before
    // Run. A failed ASSERT leaves only this helper; the calling test goes on.
    void Point(const FakeIntegratorProcess &fake)
    {
        ASSERT_TRUE(
            Deployment::SetValue(QStringLiteral("VeribanServiceAddress"),
                                 fake.Address() + QStringLiteral("/IntegrationService.svc")));
    }
    // The mode is changed in the session and then published, so call this before the Run that
    // should use it. It stays in force for later runs of the same test until it is set again.
    void SendMode(const QString &mode)
    {
        Session().EFaturaGonderimModu = mode;
        PublishSession();
    }
    // The caller supplies the document because the returned element is a node inside it: keep d
    // alive as long as the element is used.
    static QDomElement File(const QJsonObject &request, QDomDocument &d)
    {
        return SoapXml::Child(Call(request, d), QStringLiteral("transferFile"));
    }
};

} // namespace

// The e-invoice is queued between two e-archive invoices on purpose: the run has to pass over it
// and still reach the second one. State 2 marks a document as sent, 0 as not sent.
TEST_P(VeribanClientTest, EArchiveInvoicesGoZippedAfterALoginEachAndEInvoicesStay)
{
    FakeIntegratorProcess &fake = Start("veriban");
    Point(fake);
    SendMode(QStringLiteral("ELEKTRONIK"));
    const int first = Add(QStringLiteral("EAR2026000000011"));
    const int invoice = Add(QStringLiteral("EFT2026000000011"), 4, QStringLiteral("900000000003"));
    const int second = Add(QStringLiteral("EAR2026000000012"));

    const TEBelgeCalismasi c = Run(3);
    EXPECT_TRUE(c.Bitti) << c.Hata.toStdString();
    EXPECT_EQ(SendEinv(first), 2);
    EXPECT_EQ(SendEinv(second), 2);
    // No sender takes an e-invoice through Veriban: built, nothing written back.
    EXPECT_EQ(SendEinv(invoice), 0);
    EXPECT_FALSE(Built(QStringLiteral("EFT2026000000011")).isEmpty());
    const QList<QJsonObject> log = Requests();
    EXPECT_EQ(Violations(log), QString());
    // Two documents, two logins, no logout.
    ASSERT_EQ(Operations(log), (QStringList{"Login", "TransferSalesInvoiceFile", "Login",
                                            "TransferSalesInvoiceFile"}));
    // Positions 1 and 3 are the transfers and the entry before each is its login. The session code
    // has to match that very login, so reusing the first session for the second document would
    // fail here.
    for (int i : {1, 3}) {
        EXPECT_EQ(log[i].value("soapAction").toString(),
                  QStringLiteral("TransferSalesInvoiceFile"));
        EXPECT_EQ(log[i].value("values").toObject().value("sessionCode").toString(),
                  log[i - 1].value("session").toString());
    }
    EXPECT_EQ(log[0].value("soapAction").toString(), QStringLiteral("Login"));
    const QStringList numbers{"EAR2026000000011", "EAR2026000000012"};
    for (int i = 0; i < 2; ++i) {
        QDomDocument d;
        // The transfer of document i stands at 1 + 2 * i in the log, since a login precedes each
        // one: document 0 is entry 1, document 1 is entry 3.
        const QDomElement f = File(log[1 + 2 * i], d);
        QStringList fields;
        for (QDomElement e = f.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
            fields << SoapXml::LocalName(e);
        // The lists are compared with their order, so a field that is present but in the wrong
        // place fails as well.
        EXPECT_EQ(fields, (QStringList{"FileDataType", "FileNameWithExtension", "BinaryData",
                                       "BinaryDataHash", "InvoiceTransportationType",
                                       "IsInvoiceCreatedAtDelivery", "IsInternetSalesInvoice"}));
        EXPECT_EQ(Path(f, {"FileNameWithExtension"}), numbers[i] + QStringLiteral(".zip"));
        EXPECT_EQ(Path(f, {"InvoiceTransportationType"}), QStringLiteral("ELEKTRONIK"));
        const QByteArray zip = QByteArray::fromBase64(Path(f, {"BinaryData"}).toLatin1());
        // The archive must hold the XML under the document's number, with the same bytes as the
        // file that was built. For the first document the entry is EAR2026000000011.xml inside
        // EAR2026000000011.zip.
        EXPECT_EQ(Unzipped(zip, numbers[i] + QStringLiteral(".xml")), Built(numbers[i]));
        // The hash covers the zip bytes after Base64 decoding, not the encoded text or the XML,
        // and is written as upper-case hex.
        EXPECT_EQ(Path(f, {"BinaryDataHash"}),
                  QString::fromLatin1(
                      QCryptographicHash::hash(zip, QCryptographicHash::Md5).toHex().toUpper()));
    }

    // The sending mode names the transport type.
    const struct
    {
        const char *mode;
        const char *sent;
    } modes[] = {{"KAGIT", "KAGIT"}, {"", "NONE"}};
    // Counting on from 20 gives the numbers EAR2026000000021 and EAR2026000000022, clear of those
    // used above.
    int n = 20;
    for (const auto &m : modes) {
        SendMode(QLatin1String(m.mode));
        Add(QStringLiteral("EAR20260000000%1").arg(++n));
        // Exactly one document is accepted per run, although the e-invoice queued earlier is still
        // at state 0.
        EXPECT_EQ(Run(3).Kabul, 1);
        QDomDocument d;
        // The request log keeps growing over the runs, so the last transfer is the one that
        // belongs to this mode.
        EXPECT_EQ(Path(File(RequestsFor(QStringLiteral("TransferSalesInvoiceFile")).last(), d),
                       {"InvoiceTransportationType"}),
                  QLatin1String(m.sent));
    }
    // The search comes after all the runs above, so a single line written by any of them is enough
    // to fail it.
    EXPECT_EQ(Count(Logs(), QStringLiteral("gizli-Sifre1")), 0);
}

TEST_P(VeribanClientTest, FaultsAndRefusalsAreStoredAndBrokenExchangesEndTheRun)
{
    // The line is drawn between an answer and a broken exchange. If the service answers with a
    // refusal or a fault, it concerns one document and the run completes; if no usable answer
    // arrives, the run itself stops and the document keeps its earlier state.
    enum class Outcome { Accepted, Refused, RunEnds };
    const struct
    {
        const char *name;
        const char *scenario;
        Outcome outcome;
        const char *text;
        // The number of transfer requests the fake must have seen. Zero means that the exchange
        // failed at the login or before it; one means that the login passed, even with an empty
        // session code, and the trouble, if there was one, came with the transfer.
        int transfers;
    } cases[] = {
        {"wrong password", R"({"password": "baska"})", Outcome::Refused,
         "Kullanıcı adı veya şifre hatalı.", 0},
        {"empty session code", R"({"operations": {"Login": {"session": ""}}})", Outcome::Accepted,
         "", 1},
        {"refused without a description",
         R"({"operations": {"TransferSalesInvoiceFile": {"answer": "refusal", "message": ""}}})",
         Outcome::Refused, "", 1},
        {"refused",
         R"({"operations": {"TransferSalesInvoiceFile": {"answer": "refusal",
             "message": "Fatura numarası hatalı"}}})",
         Outcome::Refused, "Fatura numarası hatalı", 1},
        {"transfer fault",
         R"({"operations": {"TransferSalesInvoiceFile": {"fault": "soap",
             "reason": "Dosya okunamadı."}}})",
         Outcome::Refused, "Dosya okunamadı.", 1},
        {"down", R"({"down": true})", Outcome::RunEnds, nullptr, 0},
        {"hang-up after the login",
         R"({"operations": {"TransferSalesInvoiceFile": {"fault": "close"}}})", Outcome::RunEnds,
         nullptr, 1},
        {"HTTP 500 without a fault",
         R"({"operations": {"TransferSalesInvoiceFile": {"fault": "http500"}}})", Outcome::RunEnds,
         nullptr, 1},
        {"malformed login answer", R"({"operations": {"Login": {"fault": "malformed"}}})",
         Outcome::RunEnds, nullptr, 0},
        {"time-out", R"({"operations": {"TransferSalesInvoiceFile": {"fault": "timeout"}}})",
         Outcome::RunEnds, nullptr, 1},
        {"untrusted certificate", "{}", Outcome::RunEnds, nullptr, 0},
    };
    int n = 0;
    for (const auto &t : cases) {
        SCOPED_TRACE(t.name);
        // Refused and broken cases leave their document at state 0. Without this step the next run
        // would pick those documents up again and the transfer counts would no longer hold.
        MarkAllSent();
        FakeIntegratorProcess &fake = Start("veriban", t.scenario);
        Point(fake);
        // The scenario for this case is empty, so the fake itself behaves normally. The failure
        // comes from the client trusting a different certificate authority, which stops the
        // connection before any request is made: hence zero transfers.
        const bool untrusted = QByteArray(t.name) == "untrusted certificate";
        ASSERT_TRUE(
            Deployment::SetValue(QStringLiteral("SoapCaCertificates"),
                                 untrusted ? s_certificates->OtherCa() : s_certificates->Ca()));
        // Only the time-out case gets the short limit of one second, so that it ends quickly. The
        // others get twenty, so that a slow machine does not turn them into time-outs.
        ASSERT_TRUE(Deployment::SetValue(
            QStringLiteral("SoapTimeoutMs"),
            QLatin1String(QByteArray(t.name) == "time-out" ? "1000" : "20000")));
        // The counter is padded to two digits to keep the number at its full length: the first
        // case gives EAR2026000000201, the eleventh EAR2026000000211.
        const int ref = Add(QStringLiteral("EAR20260000002%1").arg(++n, 2, 10, QLatin1Char('0')));
        // An earlier error text is planted so that the three outcomes can be told apart:
        // acceptance clears it, a refusal replaces it, and a run that ends early leaves it as it
        // was.
        SetErrDesc(ref, QStringLiteral("önceki ret"));
        // The log carries over from case to case, so the checks below compare growth, not totals.
        const int endedBefore = Count(Logs(), QStringLiteral("the run ended"));
        const int linesBefore = Count(Logs(), QStringLiteral("\n"));

        const TEBelgeCalismasi c = Run(3);
        EXPECT_EQ(Violations(Requests()), QString());
        // This count is absolute, unlike those taken from the log: it holds because the fake
        // started for this case begins with no requests.
        EXPECT_EQ(RequestsFor(QStringLiteral("TransferSalesInvoiceFile")).size(), t.transfers);
        switch (t.outcome) {
        case Outcome::Accepted:
            EXPECT_TRUE(c.Bitti) << c.Hata.toStdString();
            EXPECT_EQ(SendEinv(ref), 2);
            EXPECT_EQ(ErrDesc(ref), QString());
            break;
        case Outcome::Refused:
            EXPECT_TRUE(c.Bitti) << c.Hata.toStdString();
            EXPECT_EQ(SendEinv(ref), 0);
            // The service's text is stored as it came. A refusal without a description still
            // overwrites the planted text, with an empty one.
            EXPECT_EQ(ErrDesc(ref), QString::fromUtf8(t.text));
            break;
        case Outcome::RunEnds:
            EXPECT_FALSE(c.Bitti);
            EXPECT_EQ(SendEinv(ref), 0);
            EXPECT_EQ(ErrDesc(ref), QStringLiteral("önceki ret"));
            EXPECT_EQ(Count(Logs(), QStringLiteral("the run ended")), endedBefore + 1);
            // Together with the check above, this shows that the line about the ended run is the
            // only one the whole run added.
            EXPECT_EQ(Count(Logs(), QStringLiteral("\n")), linesBefore + 1) << "one log line";
            break;
        }
        // The ledger is kept in the document folder and outlasts a run. Its entries are deleted
        // after each case so that a transfer left open here cannot influence how the next case's
        // run behaves.
        TGonderimDefteri ledger(EBelgeKlasoru());
        QString error;
        ASSERT_TRUE(ledger.Ac(error));
        for (const TGonderimKaydi &k : ledger.Kayitlar())
            ledger.Sil(k.BelgeAnahtari, error);
    }
    // The last case leaves the wrong authority in the settings, so the right one is put back
    // before the test ends.
    ASSERT_TRUE(Deployment::SetValue(QStringLiteral("SoapCaCertificates"), s_certificates->Ca()));
    EXPECT_EQ(Count(Logs(), QStringLiteral("gizli-Sifre1")), 0);
}

TEST_P(VeribanClientTest, ADocumentWhoseAnswerWasLostGoesAgainTheSameAndIsBookedOnceAsSent)
{
    // The two answers are used in turn: the first transfer is booked but its reply never arrives,
    // the second is answered with success. That makes the first run fail although the service
    // already has the document.
    FakeIntegratorProcess &fake = Start(
        "veriban", R"({"operations": {"TransferSalesInvoiceFile": [{"fault": "booked-reply-lost"},
                                                                    {"answer": "success"}]}})");
    Point(fake);
    const int ref = Add(QStringLiteral("EAR2026000000778"));
    EXPECT_FALSE(Run(3).Bitti);
    const TEBelgeCalismasi second = Run(3);
    EXPECT_TRUE(second.Bitti) << second.Hata.toStdString();
    // The second run has to recognise the document as a repeat instead of counting it as new.
    EXPECT_EQ(second.Tekrar, 1);
    const QList<QJsonObject> sends = RequestsFor(QStringLiteral("TransferSalesInvoiceFile"));
    ASSERT_EQ(sends.size(), 2);
    QDomDocument a, b;
    // Name, archive and hash must be identical in both transfers. Comparing the encoded archive is
    // strict: even a different timestamp inside the zip would show up.
    for (const char *field : {"FileNameWithExtension", "BinaryData", "BinaryDataHash"})
        EXPECT_EQ(Path(File(sends[0], a), {field}), Path(File(sends[1], b), {field})) << field;
    // After two transfers the fake still counts one booking, so the resend was taken as the same
    // document.
    EXPECT_EQ(sends[1].value("booked").toInt(), 1);
    EXPECT_EQ(SendEinv(ref), 2);
    EXPECT_EQ(ErrDesc(ref), QString());
    // Once the answer has been stored, a third run finds nothing left to send.
    EXPECT_EQ(Run(3).Gonderilen, 0);
}

// Google Test runs the body of a TEST_P only when its suite is instantiated, so the three tests
// above depend on this line.
RUVO_ENGINE_TEST_SUITE(VeribanClientTest);

// Works in three steps: the declared operation names are compared with a fixed list, the
// operations are called over TLS with empty requests to check name and action, and sample records
// are written to XML and read back.
TEST(VeribanInterface, EveryDeclaredOperationAndRecordIsRegisteredAndGoesAsDeclared)
{
    const QStringList operations{"Login",
                                 "Logout",
                                 "CheckRegisterNumberIsEInvoiceCustomer",
                                 "TransferSalesInvoiceFile",
                                 "TransferSalesInvoiceFileWithIntegrationCode",
                                 "TransferManufacturedReceiptFile",
                                 "TransferManufacturedReceiptFileWithIntegrationCode",
                                 "TransferSelfEmploymentReceiptFile",
                                 "TransferSelfEmploymentReceiptFileWithIntegrationCode",
                                 "TransferOkcOldDocumentFile",
                                 "TransferOkcOldDocumentFileWithIntegrationCode",
                                 "TransferOkcNewDocumentFile",
                                 "TransferOkcNewDocumentFileWithIntegrationCode",
                                 "GetSalesInvoiceUUIDListWithCustomerRegisterNumber",
                                 "GetTransferFileStatus",
                                 "GetTransferFileStatusWithIntegrationCode",
                                 "GetTransferOkcDocumentFileStatus",
                                 "GetTransferOkcDocumentFileStatusWithIntegrationCode",
                                 "GetSalesInvoiceStatusWithInvoiceUUID",
                                 "GetSalesInvoiceStatusWithInvoiceNumber",
                                 "GetSalesInvoiceStatusWithIntegrationCode",
                                 "GetManufacturedReceiptStatusWithReceiptUUID",
                                 "GetManufacturedReceiptStatusWithReceiptNumber",
                                 "GetManufacturedReceiptStatusWithIntegrationCode",
                                 "GetSelfEmploymentReceiptStatusWithReceiptUUID",
                                 "GetSelfEmploymentReceiptStatusWithReceiptNumber",
                                 "GetSelfEmploymentReceiptStatusWithIntegrationCode",
                                 "GetOkcOldDocumentStatusWithZReportDate",
                                 "GetOkcOldDocumentStatusWithZReportNo",
                                 "GetOkcOldDocumentStatusWithIntegrationCode",
                                 "GetOkcNewDocumentStatusWithYMReportNo",
                                 "GetOkcNewDocumentStatusWithIntegrationCode",
                                 "CancelSalesInvoiceWithInvoiceUUID",
                                 "CancelSalesInvoiceWithInvoiceNumber",
                                 "CancelSalesInvoiceWithIntegrationCode",
                                 "CancelManufacturedReceiptWithReceiptUUID",
                                 "CancelManufacturedReceiptWithReceiptNumber",
                                 "CancelManufacturedReceiptWithIntegrationCode",
                                 "CancelSelfEmploymentReceiptWithReceiptUUID",
                                 "CancelSelfEmploymentReceiptWithReceiptNumber",
                                 "CancelSelfEmploymentReceiptWithIntegrationCode",
                                 "DownloadSalesInvoiceWithInvoiceUUID",
                                 "DownloadSalesInvoiceWithInvoiceNumber",
                                 "DownloadSalesInvoiceWithIntegrationCode",
                                 "DownloadManufacturedReceiptWithReceiptUUID",
                                 "DownloadManufacturedReceiptWithReceiptNumber",
                                 "DownloadManufacturedReceiptWithIntegrationCode",
                                 "DownloadSelfEmploymentReceiptWithReceiptUUID",
                                 "DownloadSelfEmploymentReceiptWithReceiptNumber",
                                 "DownloadSelfEmploymentReceiptWithIntegrationCode"};
    TempProgramFolder program;
    TestCertificates certificates;
    ASSERT_TRUE(certificates.Ok());
    ASSERT_TRUE(Deployment::SetValue(QStringLiteral("SoapCaCertificates"), certificates.Ca()));
    const SoapInterfaceDef service = IIntegrationService::Interface();
    QStringList declared;
    for (const SoapOperationDef &op : service.operations)
        declared << op.name;
    // The comparison includes the order, so a new operation has to be entered in the list at the
    // place where the interface declares it.
    EXPECT_EQ(declared, operations);

    FakeIntegratorProcess fake(QStringLiteral("veriban"), "{}", certificates.ServerCertificate(),
                               certificates.ServerKey());
    ASSERT_TRUE(fake.Ok()) << fake.Errors().toStdString();
    IIntegrationService client(fake.Address() + QStringLiteral("/IntegrationService.svc"));
    QStringList sent;
    for (const QString &op : operations) {
        // These two are left out because the send tests above already exercise them with real
        // content.
        if (op == QLatin1String("Login") || op == QLatin1String("TransferSalesInvoiceFile"))
            continue;
        SoapRecord answer;
        const SoapReply r = client.Call(op, SoapRecord(), answer);
        EXPECT_TRUE(r.Ok()) << op.toStdString() << ": " << r.errorText.toStdString();
        sent << op;
    }
    const QList<QJsonObject> log = fake.Requests();
    // A fatal check, because the loop below indexes one list with the size of the other.
    ASSERT_EQ(log.size(), sent.size());
    for (qsizetype i = 0; i < log.size(); ++i) {
        EXPECT_EQ(log[i].value("operation").toString(), sent[i]);
        EXPECT_EQ(log[i].value("soapAction").toString(), sent[i]);
        EXPECT_EQ(log[i].value("violation").toString(), QString());
    }

    // The records: base fields first, required ones always, optional ones when given.
    const QString ns = service.targetNamespace;
    // Fills both required and optional fields. The binary value includes the byte 0xFF, which is
    // not valid UTF-8, so it survives the round trip only if it is carried as binary data and not
    // as text.
    SoapRecord full(QStringLiteral("EArchiveTransferFile"));
    full.Set("FileDataType", "TXT_INZIP")
        .Set("FileNameWithExtension", "A.zip")
        .Set("BinaryData", QByteArray("\x01\x02\xFF", 3))
        .Set("BinaryDataHash", "ABC")
        .Append("ReceiverMailTargetAddresses", "a@b.example")
        .Set("ReceiverGsmNo", "05320000000")
        .Set("InvoiceTransportationType", "KAGIT")
        .Set("IsInvoiceCreatedAtDelivery", true)
        .Set("IsInternetSalesInvoice", false);
    SoapRecord result(QStringLiteral("TransferResult"));
    result.Set("OperationCompleted", true).Set("Description", "d").Set("TransferFileUniqueId", "x");
    const struct
    {
        SoapRecord record;
        QStringList children;
        // Differs from the written record only in the last case, where an empty record comes back
        // with the four required fields filled in: XML_INZIP, NONE and two false values.
        SoapRecord readBack;
    } cases[] = {
        {full,
         {"FileDataType", "FileNameWithExtension", "BinaryData", "BinaryDataHash",
          "ReceiverMailTargetAddresses", "ReceiverGsmNo", "InvoiceTransportationType",
          "IsInvoiceCreatedAtDelivery", "IsInternetSalesInvoice"},
         full},
        {result, {"OperationCompleted", "Description", "TransferFileUniqueId"}, result},
        {SoapRecord("VeribanServiceFault").Set("FaultCode", "1").Set("FaultDescription", "f"),
         {"FaultCode", "FaultDescription"},
         SoapRecord("VeribanServiceFault").Set("FaultCode", "1").Set("FaultDescription", "f")},
        // Nothing given: the required fields go with their first or false value.
        {SoapRecord("EArchiveTransferFile"),
         {"FileDataType", "InvoiceTransportationType", "IsInvoiceCreatedAtDelivery",
          "IsInternetSalesInvoice"},
         SoapRecord("EArchiveTransferFile")
             .Set("FileDataType", "XML_INZIP")
             .Set("InvoiceTransportationType", "NONE")
             .Set("IsInvoiceCreatedAtDelivery", false)
             .Set("IsInternetSalesInvoice", false)},
    };
    for (const auto &t : cases) {
        SCOPED_TRACE(t.record.Type().toStdString());
        SoapEnvelope e(service.version);
        SoapRecords::Write(e, service, QStringLiteral("r"), ns, t.record);
        QDomDocument d;
        ASSERT_TRUE(SoapXml::Parse(e.ToBytes(), d));
        // The record was written under the name r as the only content of the body, so the first
        // child element is the record itself.
        const QDomElement r =
            SoapXml::Child(d.documentElement(), QStringLiteral("Body")).firstChildElement();
        QStringList children;
        for (QDomElement c = r.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
            children << SoapXml::LocalName(c);
            // Each field has to carry the service's own namespace: a correct local name alone is
            // not enough.
            EXPECT_EQ(c.namespaceURI(), ns);
        }
        EXPECT_EQ(children, t.children);
        // Reading back through the same definition has to restore values and types, so this also
        // catches a field that is written correctly but parsed wrongly.
        EXPECT_EQ(SoapRecords::Read(service, t.record.Type(), r), t.readBack);
    }
    // These records are not sent by the tests here, so only their presence in the interface is
    // checked.
    for (const char *declared : {"EArchiveManufacturedFile", "TransferQueryResult",
                                 "DownloadDocumentDataTypes", "TransferDocumentDataTypes"})
        EXPECT_NE(service.Record(QLatin1String(declared)), nullptr) << declared;
}
