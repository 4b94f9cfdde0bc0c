#include <gtest/gtest.h>

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>

#include "FakeServiceProcess.h"
#include "TestCertificates.h"
#include "XSession.h"
#include "app/IniFile.h"

// An e-archive invoice a cashier saves through X reaches the integrator: the
// real till with the Izibiz stand-in over TLS, then started again with EDM's;
// and, without a window manager, with Veriban's sending electronically and
// with KolaySoft's, which also takes the e-invoice of a registered taxpayer.

namespace {

const QString kLogin = QStringLiteral("formCashierLogin");
const QString kMenu = QStringLiteral("formMain");
const QString kSales = QStringLiteral("formSalesTransactions");
const QString kEntry = QStringLiteral("edtEntrance");

// Returns the first element inside the SOAP Body, or a null element when there is none. The
// element belongs to the tree held by the document, so the caller passes in a document of its own
// and keeps it for as long as it uses the result.
QDomElement Body(const QJsonObject &request, QDomDocument &d)
{
    // The second argument turns on namespace processing. Without it localName() would be empty and
    // the Body would not be found under any prefix.
    d.setContent(request.value(QStringLiteral("body")).toString().toUtf8(), true);
    for (QDomElement e = d.documentElement().firstChildElement(); !e.isNull();
         e = e.nextSiblingElement()) {
        if (e.localName() == QLatin1String("Body"))
            return e.firstChildElement();
    }
    return QDomElement();
}

// Walks down one child per step, as in "REQUEST_HEADER/SESSION_ID". A missing step gives a null
// element, whose children are null and whose text is empty, so an absent field reads like an empty
// one.
QString Field(const QDomElement &e, const char *path)
{
    QDomElement at = e;
    for (const QString &name : QString::fromLatin1(path).split(QLatin1Char('/')))
        at = at.firstChildElement(name);
    return at.text();
}

// The values of a logged request's header lines of that name.
QStringList HeaderValues(const QJsonObject &request, const char *name)
{
    // All matches are returned and not just the first, so a comparison with a list of one value
    // also fails for a header sent twice. Names are compared without regard to case, as HTTP
    // requires.
    QStringList out;
    for (const QJsonValue &h : request.value(QStringLiteral("headers")).toArray()) {
        const QJsonArray pair = h.toArray();
        if (pair[0].toString().compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            out << pair[1].toString();
    }
    return out;
}

// One file of a zip archive, read by unzip.
QByteArray Unzipped(const QByteArray &zip, const QString &name)
{
    // The folder and the archive in it are deleted on return. If the archive cannot be written, or
    // unzip cannot be started or takes more than 10 seconds, the result is empty.
    QTemporaryDir dir;
    QFile archive(dir.filePath(QStringLiteral("sent.zip")));
    if (!archive.open(QIODevice::WriteOnly) || archive.write(zip) != zip.size())
        return QByteArray();
    // Closing flushes the data to disk before unzip opens the file by name.
    archive.close();
    QProcess unzip;
    // With -p the member goes to standard output without any messages, so the output can be
    // compared byte for byte.
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), archive.fileName(), name});
    return unzip.waitForFinished(10000) ? unzip.readAllStandardOutput() : QByteArray();
}

class EArchiveThroughX : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_certificates.Ok()) << m_certificates.Error().toStdString();
        QString error;
        XSession::Options options;
        options.windowManager = WindowManager();
        ASSERT_TRUE(m_x.Start(options, error)) << error.toStdString();
        ASSERT_TRUE(m_x.MakeDemoStore(error, {QStringLiteral("--earchive")}))
            << error.toStdString();
        // Set in the environment of the test process, from which the till inherits it, so it has
        // to happen before StartTill. Runs two seconds apart leave room for several within the 40
        // seconds of WaitSent.
        qputenv("RUVO_EDOCUMENT_INTERVAL_MS", "2000");
    }
    void TearDown() override
    {
        // The variable belongs to the whole test process and would otherwise reach the tests that
        // run after this one.
        qunsetenv("RUVO_EDOCUMENT_INTERVAL_MS");
        if (HasFailure())
            m_x.ReportFailure();
    }

    virtual bool WindowManager() const { return true; }

    // The integrator of the store and where this till finds its stand-in:
    // each address key with the path the stand-in serves it under.
    void UseIntegrator(int type, const char *integrator,
                       const QList<std::pair<const char *, const char *>> &addresses,
                       int sendMode = 1)
    {
        m_fake = std::make_unique<FakeIntegratorProcess>(QLatin1String(integrator), "{}",
                                                         m_certificates.ServerCertificate(),
                                                         m_certificates.ServerKey());
        ASSERT_TRUE(m_fake->Ok()) << m_fake->Errors().toStdString();
        IniFile deployment;
        const QString path = QDir(m_x.Home()).filePath(QStringLiteral("Deployment.cfg"));
        deployment.Load(path);
        deployment.SetValue(QStringLiteral("Deployment"), QStringLiteral("SoapCaCertificates"),
                            m_certificates.Ca());
        for (const auto &[key, at] : addresses)
            deployment.SetValue(QStringLiteral("Deployment"), QLatin1String(key),
                                m_fake->Address() + QLatin1String(at));
        ASSERT_TRUE(deployment.Save(path, true));
        QString error;
        // The KolaySoft checks expect this user name and password again in the request headers,
        // and the Veriban test passes 2 as the sending mode.
        ASSERT_TRUE(m_x.StoreExec(QStringLiteral("UPDATE BV_EINVPARAMS SET INTEGRATORTYPE = %1, "
                                                 "SENDMODE = %2, USERNAME = 'kullanici', "
                                                 "USERPWD = 'sifre'")
                                      .arg(type)
                                      .arg(sendMode),
                                  error))
            << error.toStdString();
    }

    // Logs in and opens the sales screen.
    void OpenSales(bool firstStart)
    {
        QString error;
        EXPECT_TRUE(m_x.StartTill(error)) << error.toStdString();
        if (firstStart) {
            EXPECT_TRUE(m_x.WaitForActive(QStringLiteral("formClientConfig")));
            EXPECT_TRUE(m_x.Click(QStringLiteral("formClientConfig"), QStringLiteral("btnOk")));
        }
        EXPECT_TRUE(m_x.WaitForFocus(kLogin, QStringLiteral("edtKasiyerKodu")));
        EXPECT_TRUE(m_x.Type(QStringLiteral("0001")));
        EXPECT_TRUE(m_x.WaitForFocus(kLogin, QStringLiteral("edtKasiyerSifresi")));
        EXPECT_TRUE(m_x.Type(QStringLiteral("123456")));
        EXPECT_TRUE(m_x.WaitForActive(kMenu));
        EXPECT_TRUE(m_x.Click(kMenu, QStringLiteral("lblMenu_SatisIslemleri")));
        EXPECT_TRUE(m_x.WaitForFocus(kSales, kEntry));
    }

    // Sells one item to a customer picked by part of the name and saves it
    // cash; the LOGICALREF of the saved sale.
    int SellToACustomer(const QString &name = QStringLiteral("Meh*"))
    {
        // A method that returns a value cannot use the ASSERT macros, so the steps here go on
        // after a failure. Callers must check HasFailure() before they use the returned reference.
        // The count is taken first because the store may already hold sales, from an earlier call
        // for instance; the new one shows as one more.
        const int before =
            m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE")).toInt();
        const QString picker = QStringLiteral("formCustomerList");
        EXPECT_TRUE(m_x.Click(kSales, QStringLiteral("lblOperation_Cari")));
        EXPECT_TRUE(m_x.WaitForFocus(picker, QStringLiteral("edtMusteriAdi")));
        EXPECT_TRUE(m_x.Type(name));
        // The pattern has to narrow the list to a single customer before the choice is confirmed,
        // or another one might be picked.
        EXPECT_TRUE(m_x.WaitFor([&](const ControlMapView &m) {
            return m.Rows(picker, QStringLiteral("grdCustomer")) == 1;
        }));
        EXPECT_TRUE(m_x.Click(picker, QStringLiteral("lblButtons_Tamam")));
        EXPECT_TRUE(m_x.WaitForActive(QStringLiteral("formDocState")));
        EXPECT_TRUE(m_x.Click(QStringLiteral("formDocState"), QStringLiteral("lblButtons_Kapali")));
        EXPECT_TRUE(m_x.WaitForFocus(kSales, kEntry));
        // The screen marks which e-document the sale becomes.
        const bool invoice = name != QLatin1String("Meh*");
        // Both labels are checked, so a sale marked as both kinds or as neither fails. Any name
        // other than "Meh*" is taken for a registered taxpayer with e-invoices; a second e-archive
        // customer would need a change to that condition.
        EXPECT_TRUE(m_x.WaitFor([&](const ControlMapView &m) {
            const bool eInvoice = m.Text(kSales, QStringLiteral("lblEFatura")) == "E-Fatura";
            const bool eArchive = m.Text(kSales, QStringLiteral("lblEArsiv")) == "E-Arşiv";
            return eInvoice == invoice && eArchive == !invoice;
        })) << "the e-document mark of "
            << name.toStdString();
        EXPECT_TRUE(m_x.Scan(QStringLiteral("8691234010013")));
        EXPECT_TRUE(m_x.WaitFor([&](const ControlMapView &) {
            return m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTLINE")).toInt() == 1;
        }));
        EXPECT_TRUE(m_x.Click(kSales, QStringLiteral("lblPayment_Nakit")));
        EXPECT_TRUE(m_x.WaitFor([&](const ControlMapView &) {
            return m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTPAYMENT")).toInt() ==
                   1;
        }));
        EXPECT_TRUE(m_x.Click(kSales, QStringLiteral("lblPayment_Kaydet")));
        EXPECT_TRUE(m_x.WaitFor([&](const ControlMapView &) {
            return m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE")).toInt() ==
                   before + 1;
        }));
        EXPECT_TRUE(m_x.WaitForFocus(kSales, kEntry));
        // The count has just risen by one, so the highest reference is that of the sale saved
        // here.
        return m_x.StoreValue(QStringLiteral("SELECT MAX(LOGICALREF) FROM BV_STFICHE")).toInt();
    }

    bool WaitSent(int ref)
    {
        // Returns false when the row has not reached SENDEINV 2 within 40 seconds, and leaves it
        // to the caller to fail with a message that names the integrator.
        return m_x.WaitFor(
            [&](const ControlMapView &) {
                return m_x.StoreValue(QStringLiteral("SELECT SENDEINV FROM BV_STFICHE WHERE "
                                                     "LOGICALREF = %1")
                                          .arg(ref))
                           .toInt() == 2;
            },
            40000);
    }
    QString Receipt(int ref)
    {
        // The receipt number is also the base name of the files the till builds, so tests pass it
        // to Built with .xml or .zip added.
        return m_x
            .StoreValue(
                QStringLiteral("SELECT RECEIPTNR FROM BV_STFICHE WHERE LOGICALREF = %1").arg(ref))
            .toString();
    }
    QByteArray Built(const QString &name)
    {
        // A file that is missing or cannot be opened gives an empty array.
        QFile f(QDir(m_x.Home()).filePath(QStringLiteral("EBelge/") + name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QStringList Violations() const
    {
        QStringList out;
        for (const QJsonObject &r : m_fake->Requests())
            if (r.contains(QStringLiteral("violation")))
                out << r.value(QStringLiteral("violation")).toString();
        return out;
    }

    int FicheType(int ref)
    {
        // The tests expect 2 for an e-archive invoice and 4 for an e-invoice.
        return m_x
            .StoreValue(
                QStringLiteral("SELECT FICHETYPE FROM BV_STFICHE WHERE LOGICALREF = %1").arg(ref))
            .toInt();
    }

    TestCertificates m_certificates;
    XSession m_x;
    std::unique_ptr<FakeIntegratorProcess> m_fake;
};

// The same till on a bare X server.
class EDocumentsWithoutWindowManager : public EArchiveThroughX
{
protected:
    bool WindowManager() const override { return false; }
};

} // namespace

TEST_F(EArchiveThroughX, TheSavedInvoiceGoesToIzibizThenToEdm)
{
    // Izibiz: the invoice goes in the next run's session.
    ASSERT_NO_FATAL_FAILURE(UseIntegrator(1, "izibiz", {{"IzibizServiceAddress", ""}}));
    OpenSales(true);
    const int first = SellToACustomer();
    // Stops here if a step in the two helpers failed, as the reference might then belong to
    // another sale or to none.
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(WaitSent(first)) << "the e-archive invoice was not sent";
    const QString number = Receipt(first);
    // The session's closing logout follows the write.
    ASSERT_TRUE(m_x.WaitFor(
        [&](const ControlMapView &) {
            const QList<QJsonObject> r = m_fake->Requests();
            for (int i = 0; i + 1 < r.size(); ++i) {
                if (r[i].value(QStringLiteral("operation")) ==
                    QLatin1String("ArchiveInvoiceExtendedRequest"))
                    return r[i + 1].value(QStringLiteral("operation")) ==
                           QLatin1String("LogoutRequest");
            }
            return false;
        },
        20000));
    const QList<QJsonObject> r = m_fake->Requests();
    int write = -1;
    for (int i = 0; i < r.size(); ++i) {
        if (r[i].value(QStringLiteral("operation")) ==
            QLatin1String("ArchiveInvoiceExtendedRequest")) {
            EXPECT_EQ(write, -1) << "one write";
            write = i;
        }
    }
    // The two requests before the write are read below. With logout, login, write and logout in
    // the log, write is 2 and the closing logout is at 3.
    ASSERT_GE(write, 2);
    // One document for each body, because parsing another request into the same one would replace
    // the tree the earlier element belongs to.
    QDomDocument d0, d1, d2, d3;
    const QDomElement logout = Body(r[write - 2], d0), login = Body(r[write - 1], d1),
                      body = Body(r[write], d2), last = Body(r[write + 1], d3);
    EXPECT_EQ(logout.localName(), QStringLiteral("LogoutRequest"));
    EXPECT_EQ(Field(logout, "REQUEST_HEADER/SESSION_ID"), QStringLiteral("0"));
    EXPECT_EQ(login.localName(), QStringLiteral("LoginRequest"));
    const QString session = r[write - 1].value(QStringLiteral("session")).toString();
    EXPECT_EQ(Field(body, "REQUEST_HEADER/SESSION_ID"), session);
    EXPECT_EQ(Field(last, "REQUEST_HEADER/SESSION_ID"), session);
    const QByteArray zip = QByteArray::fromBase64(
        Field(body, "ArchiveInvoiceExtendedContent/INVOICE_PROPERTIES/INVOICE_CONTENT").toLatin1());
    EXPECT_EQ(zip, Built(number + QStringLiteral(".zip")));
    // The built file begins with the three bytes of the UTF-8 byte order mark, directly followed
    // by the root element.
    EXPECT_TRUE(Built(number + QStringLiteral(".xml")).startsWith("\xEF\xBB\xBF<Invoice"));
    EXPECT_TRUE(Violations().isEmpty()) << Violations().join('\n').toStdString();
    m_x.StopTill();

    // EDM: started again, one login and one send of the built file.
    ASSERT_NO_FATAL_FAILURE(UseIntegrator(6, "edm", {{"EdmServiceAddress", ""}}));
    OpenSales(false);
    const int second = SellToACustomer();
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(WaitSent(second)) << "the e-archive invoice was not sent to EDM";
    QStringList operations;
    for (const QJsonObject &q : m_fake->Requests())
        operations << q.value(QStringLiteral("operation")).toString();
    EXPECT_EQ(operations, (QStringList{"LoginRequest", "SendInvoiceRequest"}));
    QDomDocument d4;
    const QDomElement send = Body(m_fake->Requests().value(1), d4);
    // EDM gets the XML file itself in base64, whereas Izibiz was sent the zip.
    EXPECT_EQ(QByteArray::fromBase64(Field(send, "INVOICE/CONTENT").toLatin1()),
              Built(Receipt(second) + QStringLiteral(".xml")));
    EXPECT_EQ(Field(send, "INVOICE/HEADER/INVOICE_SEND_TYPE"), QStringLiteral("E-Arşiv"));
    EXPECT_TRUE(Violations().isEmpty()) << Violations().join('\n').toStdString();
    // The run with the other integrator must leave the first sale marked as sent.
    EXPECT_EQ(
        m_x.StoreValue(
               QStringLiteral("SELECT SENDEINV FROM BV_STFICHE WHERE LOGICALREF = %1").arg(first))
            .toInt(),
        2);
}

TEST_F(EDocumentsWithoutWindowManager, VeribanSendsElectronicallyAndKolaySoftTakesBothKinds)
{
    // Veriban, sending mode 2: a login, then the zipped file sent electronically.
    ASSERT_NO_FATAL_FAILURE(
        UseIntegrator(3, "veriban", {{"VeribanServiceAddress", "/IntegrationService.svc"}}, 2));
    OpenSales(true);
    const int first = SellToACustomer();
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(WaitSent(first)) << "the e-archive invoice was not sent to Veriban";
    QStringList operations;
    for (const QJsonObject &q : m_fake->Requests())
        operations << q.value(QStringLiteral("operation")).toString();
    EXPECT_EQ(operations, (QStringList{"Login", "TransferSalesInvoiceFile"}));
    QDomDocument d0;
    const QDomElement file =
        Body(m_fake->RequestsFor(QStringLiteral("TransferSalesInvoiceFile")).value(0), d0)
            .firstChildElement(QStringLiteral("transferFile"));
    // This follows from the sending mode 2 that was passed to UseIntegrator above.
    EXPECT_EQ(Field(file, "InvoiceTransportationType"), QStringLiteral("ELEKTRONIK"));
    const QString number = Receipt(first);
    EXPECT_EQ(Field(file, "FileNameWithExtension"), number + QStringLiteral(".zip"));
    // The XML is taken out of the archive that was sent and compared with the built file, so the
    // check covers the content and not the way it was compressed.
    EXPECT_EQ(Unzipped(QByteArray::fromBase64(Field(file, "BinaryData").toLatin1()),
                       number + QStringLiteral(".xml")),
              Built(number + QStringLiteral(".xml")));
    EXPECT_TRUE(Violations().isEmpty()) << Violations().join('\n').toStdString();
    m_x.StopTill();

    // KolaySoft: an e-archive invoice and the e-invoice of the registered
    // taxpayer, each in one sendInvoice to its own service.
    ASSERT_NO_FATAL_FAILURE(
        UseIntegrator(2, "kolaysoft",
                      {{"KolaySoftInvoiceAddress", "/InvoiceService/InvoiceWS"},
                       {"KolaySoftArchiveAddress", "/EArchiveInvoiceService/EArchiveInvoiceWS"}}));
    OpenSales(false);
    const int archive = SellToACustomer();
    const int invoice = SellToACustomer(QStringLiteral("Gün*"));
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(FicheType(archive), 2);
    EXPECT_EQ(FicheType(invoice), 4) << "the taxpayer's sale is an e-invoice";
    ASSERT_TRUE(WaitSent(archive)) << "the e-archive invoice was not sent to KolaySoft";
    ASSERT_TRUE(WaitSent(invoice)) << "the e-invoice was not sent to KolaySoft";
    const QList<QJsonObject> sends = m_fake->RequestsFor(QStringLiteral("sendInvoice"));
    ASSERT_EQ(sends.size(), 2);
    // The rows are in the order of the two sales, because sends[i] is compared with expected[i].
    // The list name is the element that wraps the document in the body. Both mailbox addresses are
    // empty for the e-archive invoice, and a field missing from the request meets that too, as
    // Field gives an empty text for it.
    const struct
    {
        int ref;
        const char *path;
        const char *list;
        const char *source;
        const char *destination;
    } expected[] = {
        {archive, "/EArchiveInvoiceService/EArchiveInvoiceWS", "invoiceXMLList", "", ""},
        {invoice, "/InvoiceService/InvoiceWS", "inputDocumentList",
         "urn:mail:defaultgb@brevonruvo.example", "urn:mail:defaultpk@gunesgida.example"},
    };
    for (int i = 0; i < 2; ++i) {
        const auto &e = expected[i];
        const QString number = Receipt(e.ref);
        // Adds the receipt number to each failure message in this pass, which tells the two
        // documents apart.
        SCOPED_TRACE(number.toStdString());
        EXPECT_EQ(sends[i].value(QStringLiteral("path")).toString(), QLatin1String(e.path));
        // Comparing with a list of one value demands that each credential is sent exactly once in
        // the headers.
        EXPECT_EQ(HeaderValues(sends[i], "Username"), QStringList{"kullanici"});
        EXPECT_EQ(HeaderValues(sends[i], "Password"), QStringList{"sifre"});
        QDomDocument d;
        const QDomElement input = Body(sends[i], d).firstChildElement(QLatin1String(e.list));
        EXPECT_EQ(Field(input, "documentId"), number);
        const QByteArray built = Built(number + QStringLiteral(".xml"));
        // The mark is asserted before mid(3) cuts it off below. The till sends the text without
        // it, so comparing the whole file would fail.
        ASSERT_TRUE(built.startsWith("\xEF\xBB\xBF<Invoice"));
        EXPECT_EQ(Field(input, "xmlContent"), QString::fromUtf8(built.mid(3)));
        // One comparison covers both cases: the profile must be present in the e-invoice and
        // absent from the e-archive invoice.
        EXPECT_EQ(built.contains("<cbc:ProfileID>TEMELFATURA</cbc:ProfileID>"), e.ref == invoice);
        EXPECT_EQ(Field(input, "sourceUrn"), QLatin1String(e.source));
        EXPECT_EQ(Field(input, "destinationUrn"), QLatin1String(e.destination));
    }
    EXPECT_TRUE(Violations().isEmpty()) << Violations().join('\n').toStdString();
}
