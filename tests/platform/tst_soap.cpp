/*
 * Tests the SOAP layer from both ends: envelopes are built and parsed again, and answers, faults
 * and DataSets given as literal XML are read into objects and tables. Interface definitions,
 * password masking and time-out scaling are checked without a connection. The client tests run
 * against a simulated HTTP server with prepared replies, whose journal shows how many requests
 * really went out. Settings such as the size limit are written through Deployment before the calls
 * that depend on them.
 */
#include <QDomDocument>

#include <gtest/gtest.h>

#include "DevsimHttp.h"
#include "QtPrinters.h"
#include "TestFixtures.h"
#include "app/Deployment.h"
#include "memdata/MemTable.h"
#include "net/HttpExchange.h"
#include "soap/SoapClient.h"
#include "soap/DataSetReader.h"
#include "soap/SoapEnvelope.h"
#include "soap/SoapFault.h"
#include "soap/SoapInterface.h"
#include "soap/SoapTimeouts.h"
#include "soap/SoapXml.h"

namespace {

// Parses the finished bytes again, so the tests judge what a receiver would see and not how the
// envelope was written. The caller owns the document because the returned element belongs to its
// tree. EXPECT is used since ASSERT can only stand in a function returning void.
QDomElement OperationOf(const QByteArray &envelope, QDomDocument &doc)
{
    EXPECT_TRUE(SoapXml::Parse(envelope, doc));
    return SoapXml::Child(doc.documentElement(), QStringLiteral("Body")).firstChildElement();
}

// A result element holding a schema and a diffgram, as .NET writes a DataSet.
QByteArray DataSetResult(const QString &rows, bool withDiffgram = true)
{
    // The schema describes one table, ISYERI, with the columns NR and NAME, whatever rows are
    // passed in. The tests rely on this when rows lack a column or bring others.
    QString xml = QStringLiteral(
        "<Result xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">"
        "<xs:schema id=\"NewDataSet\"><xs:element name=\"NewDataSet\"><xs:complexType><xs:choice>"
        "<xs:element name=\"ISYERI\"><xs:complexType><xs:sequence>"
        "<xs:element name=\"NR\" type=\"xs:int\"/><xs:element name=\"NAME\" type=\"xs:string\"/>"
        "</xs:sequence></xs:complexType></xs:element>"
        "</xs:choice></xs:complexType></xs:element></xs:schema>");
    // The arg() call belongs to the diffgram text alone, so the rows go into that part and the
    // schema is never searched for place markers. Without a diffgram the rows are ignored.
    if (withDiffgram)
        xml += QStringLiteral(
                   "<diffgr:diffgram xmlns:diffgr=\"urn:schemas-microsoft-com:xml-diffgram-v1\">"
                   "<NewDataSet xmlns=\"\">%1</NewDataSet></diffgr:diffgram>")
                   .arg(rows);
    xml += QStringLiteral("</Result>");
    return xml.toUtf8();
}

} // namespace

TEST(SoapEnvelope, EscapesTextsAndDeclaresTheOperationNamespace)
{
    SoapEnvelope envelope;
    envelope.StartElement(QStringLiteral("Op"), QStringLiteral("urn:svc/"));
    envelope.AddText(QStringLiteral("fszAciklama"), QStringLiteral("a<b>&\"c' İş</x>"));
    // XML 1.0 has no way to carry the characters 1 and 1F, not even as references, so they are
    // dropped, while the tab is legal and stays: the text comes back as "xyz\tw".
    envelope.AddText(QStringLiteral("fszKontrol"), QStringLiteral("x\x01y\x1Fz\tw"));
    // A parser turns a literal CR LF, and a CR alone, into one LF. The text can only come back
    // with its carriage returns if they are written as character references.
    envelope.AddText(QStringLiteral("fszSatirlar"), QStringLiteral("a\r\nb\rc\n"));
    envelope.AddXml(QStringLiteral("fxmlSatirlar"),
                    QStringLiteral("<D><L>a&#13;\nb\r\nc</L></D>")); // a literal CR LF is a LF
    envelope.EndElement();
    const QByteArray bytes = envelope.ToBytes();
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?>"));
    // The only "</x>" is in the text of fszAciklama, so finding it in the bytes would mean the
    // text had gone in as markup.
    EXPECT_FALSE(bytes.contains("</x>"));

    QDomDocument doc;
    const QDomElement op = OperationOf(bytes, doc);
    EXPECT_EQ(doc.documentElement().namespaceURI(), SoapEnvelopeNamespace(SoapVersion::Soap11));
    EXPECT_EQ(op.localName(), "Op");
    EXPECT_EQ(op.namespaceURI(), "urn:svc/");
    const QDomElement text = SoapXml::Child(op, QStringLiteral("fszAciklama"));
    EXPECT_EQ(text.namespaceURI(), "urn:svc/"); // children are qualified by the default namespace
    EXPECT_EQ(text.text(), QStringLiteral("a<b>&\"c' İş</x>"));
    EXPECT_EQ(SoapXml::Child(op, QStringLiteral("fszKontrol")).text(), "xyz\tw");
    EXPECT_EQ(SoapXml::Child(op, QStringLiteral("fszSatirlar")).text(), "a\r\nb\rc\n");
    EXPECT_EQ(SoapXml::Child(op, QStringLiteral("fxmlSatirlar")).text(), "a\r\nb\nc");
}

TEST(SoapEnvelope, EmbedsADocumentAsMarkupAndRefusesABrokenOne)
{
    SoapEnvelope envelope(SoapVersion::Soap12);
    envelope.StartElement(QStringLiteral("Op"), QStringLiteral("urn:svc/"));
    QString error;
    // An XML declaration may stand only at the very start of a document. It must be left out when
    // the document is embedded, or the parse of the whole envelope below would fail.
    EXPECT_TRUE(envelope.AddXml(QStringLiteral("fxmlMaster"),
                                QStringLiteral("<?xml version=\"1.0\"?><NewDataSet><Table>"
                                               "<CODE>A&amp;B</CODE><EMPTY/></Table></NewDataSet>"),
                                &error));
    // Two kinds of broken input are refused: here Table is never closed, and further down
    // "<a/><b/>" has two roots. Either would spoil the envelope or change its structure.
    EXPECT_FALSE(envelope.AddXml(QStringLiteral("fxmlDetail"),
                                 QStringLiteral("<NewDataSet><Table></NewDataSet>"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(envelope.AddXml(QStringLiteral("fxmlTwo"), QStringLiteral("<a/><b/>"), &error));
    // An empty document is no error: the parameter element is still written, just without content.
    EXPECT_TRUE(envelope.AddXml(QStringLiteral("fxmlNone"), QString(), &error));
    envelope.EndElement();

    QDomDocument doc;
    const QDomElement op = OperationOf(envelope.ToBytes(), doc);
    EXPECT_EQ(doc.documentElement().namespaceURI(), SoapEnvelopeNamespace(SoapVersion::Soap12));
    QStringList children;
    for (QDomElement e = op.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        children << e.localName();
    // The refused parameters leave no trace, not even an empty element, so after a failed AddXml
    // the envelope can still be filled and closed as usual.
    EXPECT_EQ(children, (QStringList{"fxmlMaster", "fxmlNone"}));
    const QDomElement table =
        SoapXml::Child(SoapXml::Child(SoapXml::Child(op, QStringLiteral("fxmlMaster")),
                                      QStringLiteral("NewDataSet")),
                       QStringLiteral("Table"));
    EXPECT_EQ(SoapXml::Child(table, QStringLiteral("CODE")).text(), "A&B");
    EXPECT_FALSE(SoapXml::Child(table, QStringLiteral("EMPTY")).isNull());
}

TEST(SoapEnvelope, EmbeddedDocumentsKeepTheirOwnNamespaces)
{
    // Namespaces of the root element, its first child and that one's first child.
    struct Case
    {
        const char *document;
        const char *root;
        const char *child;
        // In the last case Row has the prefix d and stays in urn:doc, although it declares a
        // default namespace itself. That default reaches only names without a prefix, so X is the
        // one that lands in urn:in.
        const char *grandchild;
    } cases[] = {
        {"<NewDataSet><Table><X>1</X></Table></NewDataSet>", "", "", ""},
        {"<NewDataSet xmlns=\"\"><Table><X/></Table></NewDataSet>", "", "", ""},
        {"<Doc xmlns=\"urn:doc\"><Row><X/></Row></Doc>", "urn:doc", "urn:doc", "urn:doc"},
        {"<d:Doc xmlns:d=\"urn:doc\"><Row><X/></Row></d:Doc>", "urn:doc", "", ""},
        {"<d:Doc xmlns:d=\"urn:doc\"><d:Row xmlns=\"urn:in\"><X/></d:Row></d:Doc>", "urn:doc",
         "urn:doc", "urn:in"},
    };
    for (const Case &c : cases) {
        // With "urn:svc/" as default, an embedded element without a prefix would inherit that
        // namespace unless the default is undone. With no outer namespace there is nothing to
        // undo, and the results must be the same.
        for (const QString &outer : {QStringLiteral("urn:svc/"), QString()}) {
            SoapEnvelope envelope;
            envelope.StartElement(QStringLiteral("Op"), outer);
            ASSERT_TRUE(
                envelope.AddXml(QStringLiteral("fxmlMaster"), QString::fromUtf8(c.document)))
                << c.document;
            envelope.EndElement();
            QDomDocument doc;
            const QDomElement parameter =
                SoapXml::Child(OperationOf(envelope.ToBytes(), doc), QStringLiteral("fxmlMaster"));
            // The parameter element itself belongs to the operation, so it takes the outer
            // namespace; only what lies inside it keeps its own.
            EXPECT_EQ(parameter.namespaceURI(), outer) << c.document;
            const QDomElement root = parameter.firstChildElement();
            const QDomElement child = root.firstChildElement();
            EXPECT_EQ(root.namespaceURI(), QString::fromUtf8(c.root)) << c.document;
            EXPECT_EQ(child.namespaceURI(), QString::fromUtf8(c.child)) << c.document;
            // The name is checked as well because a missing element also reports an empty
            // namespace and would pass the cases that expect "".
            EXPECT_EQ(child.firstChildElement().localName(), "X") << c.document;
            EXPECT_EQ(child.firstChildElement().namespaceURI(), QString::fromUtf8(c.grandchild))
                << c.document;
        }
    }
}

TEST(SoapFault, ReadsBothVersions)
{
    struct Case
    {
        // SOAP 1.1 keeps faultcode and faultstring as unqualified children, SOAP 1.2 nests them as
        // Code/Value and Reason/Text in the envelope's namespace. Both end up in the same two
        // members.
        const char *xml;
        const char *code;
        const char *reason;
    } cases[] = {
        {"<s:Fault "
         "xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><faultcode>s:Server</faultcode>"
         "<faultstring>Kayıt bulunamadı</faultstring><detail>d</detail></s:Fault>",
         "s:Server", "Kayıt bulunamadı"},
        {"<e:Fault xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\"><e:Code><e:Value>e:Receiver"
         "</e:Value></e:Code><e:Reason><e:Text xml:lang=\"tr\">Oturum "
         "yok</e:Text></e:Reason></e:Fault>",
         "e:Receiver", "Oturum yok"},
    };
    for (const Case &c : cases) {
        QDomDocument doc;
        ASSERT_TRUE(SoapXml::Parse(c.xml, doc));
        SoapFault fault;
        ASSERT_TRUE(SoapFault::FromElement(doc.documentElement(), fault)) << c.xml;
        // The code is kept as written, prefix included: "s:Server", not "Server".
        EXPECT_EQ(fault.code, c.code);
        EXPECT_EQ(fault.reason, QString::fromUtf8(c.reason));
    }
    QDomDocument doc;
    ASSERT_TRUE(SoapXml::Parse("<OpResponse/>", doc));
    SoapFault none;
    // FromElement also serves as the test of whether an element is a fault at all: any other
    // answer gives false.
    EXPECT_FALSE(SoapFault::FromElement(doc.documentElement(), none));
}

TEST(SoapFault, TheTextIsTheReasonElseTheDetailElseTheWholeFault)
{
    struct Case
    {
        const char *xml;
        // The first case has both a reason and a detail, and the reason wins. In the second the
        // faultstring is there but empty, which counts as none, so the detail's content is given
        // as markup without the detail element around it.
        const char *text;
    } cases[] = {
        {"<s:Fault xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><faultcode>s:Server"
         "</faultcode><faultstring>Oturum kapalı</faultstring><detail><X>1</X></detail></s:Fault>",
         "Oturum kapalı"},
        {"<s:Fault xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><faultcode>s:Server"
         "</faultcode><faultstring/><detail><RequestFault><ERROR_SHORT_DES>Hata"
         "</ERROR_SHORT_DES></RequestFault></detail></s:Fault>",
         "<RequestFault><ERROR_SHORT_DES>Hata</ERROR_SHORT_DES></RequestFault>"},
        {"<e:Fault xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\"><e:Code><e:Value>"
         "e:Receiver</e:Value></e:Code><e:Detail><SQLException><message>Bağlantı yok</message>"
         "</SQLException></e:Detail></e:Fault>",
         "<SQLException><message>Bağlantı yok</message></SQLException>"},
    };
    for (const Case &c : cases) {
        QDomDocument doc;
        ASSERT_TRUE(SoapXml::Parse(c.xml, doc)) << c.xml;
        SoapFault fault;
        ASSERT_TRUE(SoapFault::FromElement(doc.documentElement(), fault)) << c.xml;
        EXPECT_EQ(fault.Text(), QString::fromUtf8(c.text)) << c.xml;
    }
    // Neither a reason nor a detail: the whole fault, as markup.
    QDomDocument doc;
    ASSERT_TRUE(SoapXml::Parse("<e:Fault xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\">"
                               "<e:Code><e:Value>e:Sender</e:Value></e:Code></e:Fault>",
                               doc));
    SoapFault bare;
    ASSERT_TRUE(SoapFault::FromElement(doc.documentElement(), bare));
    // Only the start and the value are compared, so the tags may carry namespace declarations in
    // whatever way the markup is written.
    EXPECT_TRUE(bare.Text().startsWith(QStringLiteral("<e:Fault")));
    EXPECT_TRUE(bare.Text().contains(QStringLiteral(">e:Sender</e:Value>")));
}

TEST(SoapEnvelope, BareRecordsAttributesOptionalFieldsListsAndBase64)
{
    // A bare body: the record is the body element; its fields unqualified.
    SoapEnvelope envelope;
    envelope.StartElement(QStringLiteral("SendInvoiceRequest"), QStringLiteral("urn:edm"));
    // INVOICE belongs to no namespace although its parent's default is urn:edm, so that default
    // has to be undone here. The fields inside follow it, as "EMPTY|" and "CONTENT|" below show.
    envelope.StartElement(QStringLiteral("INVOICE"), QString(""));
    // Inside an attribute the quote has to be escaped besides the ampersand, or the value would
    // end after A&.
    envelope.AddAttribute(QStringLiteral("UUID"), QStringLiteral("A&\"B"));
    envelope.AddOptionalText(QStringLiteral("NOTE"), std::nullopt);
    envelope.AddOptionalText(QStringLiteral("EMPTY"), QString());
    // The content starts with the three bytes of a UTF-8 byte order mark. Base64 carries them
    // unchanged, which matters where a receiver needs the document byte for byte.
    envelope.AddBase64(QStringLiteral("CONTENT"), QByteArray("\xEF\xBB\xBF<x/>"));
    envelope.EndElement();
    // The list element and its items take separate namespaces: paramList is in urn:edm, each
    // string in urn:arrays. AddList closes what it opens, so the EndElement below ends the
    // request.
    envelope.AddList(QStringLiteral("paramList"), QStringLiteral("string"),
                     {QStringLiteral("SIGNED=0"), QStringLiteral("A<B")}, QStringLiteral("urn:edm"),
                     QStringLiteral("urn:arrays"));
    envelope.EndElement();

    QDomDocument doc;
    const QDomElement request = OperationOf(envelope.ToBytes(), doc);
    EXPECT_EQ(request.localName(), "SendInvoiceRequest");
    EXPECT_EQ(request.namespaceURI(), "urn:edm");
    const QDomElement invoice = request.firstChildElement();
    EXPECT_EQ(invoice.localName(), "INVOICE");
    EXPECT_TRUE(invoice.namespaceURI().isEmpty());
    EXPECT_EQ(invoice.attribute("UUID"), "A&\"B");
    QStringList fields;
    for (QDomElement e = invoice.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        fields << e.localName() + QLatin1Char('|') + e.namespaceURI();
    // A field given no value is not written; one given an empty value is.
    EXPECT_EQ(fields, (QStringList{"EMPTY|", "CONTENT|"}));
    EXPECT_EQ(QByteArray::fromBase64(SoapXml::Child(invoice, "CONTENT").text().toLatin1()),
              QByteArray("\xEF\xBB\xBF<x/>"));
    const QDomElement list = SoapXml::Child(request, QStringLiteral("paramList"));
    EXPECT_EQ(list.namespaceURI(), "urn:edm");
    QStringList items;
    for (QDomElement e = list.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        items << e.localName() + QLatin1Char('|') + e.namespaceURI() + QLatin1Char('|') + e.text();
    EXPECT_EQ(items, (QStringList{"string|urn:arrays|SIGNED=0", "string|urn:arrays|A<B"}));
}

TEST(SoapInterface, TheActionFollowsTheInterfacesRule)
{
    SoapInterfaceDef def;
    def.name = QStringLiteral("IPostBoxService");
    def.targetNamespace = QStringLiteral("http://tempuri.org/");
    // The four values are the operation's name, its request element, its answer element and its
    // action. Those left empty are derived when asked for.
    def.operations = {{"Login", {}, {}, {}},
                      {"GetVersions", {}, {}, "http://tempuri.org/ICommonEndpoints/GetVersions"},
                      {"WriteToArchiveExtended",
                       "ArchiveInvoiceExtendedRequest",
                       "ArchiveInvoiceExtendedResponse",
                       {}}};
    struct Case
    {
        SoapActionRule rule;
        const char *operation;
        const char *action;
    } cases[] = {
        {SoapActionRule::Empty, "Login", ""},
        {SoapActionRule::OperationName, "Login", "Login"},
        {SoapActionRule::OperationRequest, "Login", "LoginRequest"},
        {SoapActionRule::NamespaceOperation, "Login", "http://tempuri.org/Login"},
        {SoapActionRule::NamespaceInterface, "Login", "http://tempuri.org/IPostBoxService/Login"},
        {SoapActionRule::NamespaceInterface, "GetVersions",
         "http://tempuri.org/ICommonEndpoints/GetVersions"},
    };
    for (const Case &c : cases) {
        // The action is worked out at each call from the rule then set, so one definition can
        // serve all the cases.
        def.actionRule = c.rule;
        EXPECT_EQ(def.Action(c.operation), QString::fromLatin1(c.action)) << c.action;
    }
    // With no element names given, the request element is the operation's name and the answer
    // element is that name with "Response" added. Given names are used as they are.
    EXPECT_EQ(def.RequestElement("Login"), "Login");
    EXPECT_EQ(def.AnswerElement("Login"), "LoginResponse");
    EXPECT_EQ(def.RequestElement("WriteToArchiveExtended"), "ArchiveInvoiceExtendedRequest");
    EXPECT_EQ(def.AnswerElement("WriteToArchiveExtended"), "ArchiveInvoiceExtendedResponse");
    EXPECT_EQ(def.Operation("Yok"), nullptr);
    def.records = {{"LoginType", "urn:contract"}};
    EXPECT_EQ(def.RecordNamespace("LoginType"), "urn:contract");
    // A record type that is not listed falls back to the interface's target namespace.
    EXPECT_EQ(def.RecordNamespace("Other"), "http://tempuri.org/");

    SoapRegistry::Register(def);
    EXPECT_EQ(SoapRegistry::Find("IPostBoxService").operations.size(), 3);
    def.operations.removeLast();
    // Registering a name again replaces the earlier definition, so the count goes from 3 to 2
    // instead of a second entry being added. An unknown name gives a definition with an empty
    // name, which is how a caller tells that nothing was found.
    SoapRegistry::Register(def);
    EXPECT_EQ(SoapRegistry::Find("IPostBoxService").operations.size(), 2);
    EXPECT_TRUE(SoapRegistry::Find("Yok").name.isEmpty());
}

TEST(SoapClient, MasksPasswordsInATraceAndRefusesHeaderLineBreaks)
{
    // Elements are matched by local name, in any case and with text before "password": passWord,
    // PASSWORD and fszPassword make the three masks counted below. The nested element in PASSWORD
    // has to go with the rest of the content.
    const QByteArray masked = SoapMaskedBody(
        "<a:Login xmlns:a=\"urn:x\"><a:passWord>gizli</a:passWord><userName>u</userName>"
        "<PASSWORD><b>iç</b></PASSWORD><fszPassword>p</fszPassword></a:Login>");
    EXPECT_FALSE(masked.contains("gizli")) << masked.constData();
    EXPECT_FALSE(masked.contains("iç")) << masked.constData();
    EXPECT_FALSE(masked.contains(">p<")) << masked.constData();
    EXPECT_EQ(masked.count("******"), 3) << masked.constData();
    EXPECT_TRUE(masked.contains("<userName>u</userName>")) << masked.constData();
    // In a body that is not XML there are no elements to tell a password by, so the whole text is
    // withheld from the trace.
    EXPECT_EQ(SoapMaskedBody("password=gizli"), QByteArray("(not XML, left out)"));

    DevsimHttp sim(R"({"replies": [{"path": "/x", "status": 200, "body": "<x/>"}]})");
    ASSERT_TRUE(sim.Ok()) << sim.Errors().toStdString();
    TempProgramFolder folder;
    // Both a CR LF pair and a single LF must be refused, since either could end the header line
    // and start another.
    for (const QByteArray &value : {QByteArray("p\r\nX-Injected: 1"), QByteArray("p\nq")}) {
        SoapClient client(sim.Url("/x"), SoapVersion::Soap12);
        // The hook returns nothing, so it cannot stop the call by itself. The refused header has
        // to make Call fail with a Transport error, or the request would go out without the header
        // it needed.
        client.BeforePost = [&value](HttpExchange &exchange) {
            EXPECT_FALSE(exchange.SetHeader("Password", value));
        };
        const SoapReply reply = client.Call("Op", QString(), "<x/>");
        EXPECT_EQ(reply.error, SoapError::Transport);
        EXPECT_TRUE(reply.errorText.contains(QStringLiteral("line break")))
            << reply.errorText.toStdString();
    }
    EXPECT_TRUE(sim.Journal().isEmpty()) << "nothing went out";

    // SOAP 1.2 carries the action, empty too, in the content type; the time-outs
    // come from the setting.
    ASSERT_TRUE(Deployment::SetValue(QStringLiteral("SoapTimeoutMs"), QStringLiteral("45000")));
    SoapClient client(sim.Url("/x"), SoapVersion::Soap12);
    // One setting feeds both time-outs, and the client has them without a call to SetTimeouts.
    EXPECT_EQ(client.ConnectTimeout(), 45000);
    EXPECT_EQ(client.ReceiveTimeout(), 45000);
    client.BeforePost = [](HttpExchange &exchange) {
        EXPECT_TRUE(exchange.SetHeader("Username", "kullanici"));
    };
    client.Call("sendInvoice", QString(), "<x/>");
    // The count is 1 although three clients were used, as the two refused calls left no request.
    // ASSERT is needed because the next lines read the first entry.
    ASSERT_EQ(sim.Journal().size(), 1);
    EXPECT_EQ(DevsimHttp::Header(sim.Journal()[0], "Content-Type"),
              QStringLiteral("application/soap+xml; charset=utf-8; action=\"\""));
    EXPECT_EQ(DevsimHttp::Header(sim.Journal()[0], "Username"), QStringLiteral("kullanici"));
}

TEST(DataSetReader, ReadsRowsByColumnWithMissingColumnsEmpty)
{
    // The OTHER row stands between the two ISYERI rows and must be passed over when the table is
    // named, so the count is 2 and Next() goes straight from NR 1 to NR 2.
    const QByteArray result =
        DataSetResult(QStringLiteral("<ISYERI><NR>1</NR><NAME>Merkez &amp; Depo</NAME></ISYERI>"
                                     "<OTHER><NR>9</NR></OTHER>"
                                     "<ISYERI><NR>2</NR></ISYERI>"));
    MemTable rows;
    const DataSetReader::Result read = DataSetReader::ReadResult(result, rows, "ISYERI");
    EXPECT_TRUE(read.ok) << read.error.toStdString();
    EXPECT_EQ(read.rows, 2);
    ASSERT_EQ(rows.FieldCount(), 2); // the schema's columns of the table
    EXPECT_EQ(rows.Fields()[1].name, "NAME");
    rows.First();
    EXPECT_EQ(rows.FieldByName("NAME").AsString(), "Merkez & Depo");
    rows.Next();
    EXPECT_EQ(rows.FieldByName("NR").AsString(), "2");
    // The second row has no NAME, so it must read as empty instead of keeping the value of the row
    // before.
    EXPECT_EQ(rows.FieldByName("NAME").AsString(), "");

    // Without a schema the first row names the columns; every row is read.
    MemTable loose;
    // The second row has its columns in the order B, A. Values are placed by element name, so A is
    // still "2"; placed by position it would be "y".
    EXPECT_EQ(DataSetReader::ReadResult("<R><s/><diffgram><D><T><A>1</A><B>x</B></T>"
                                        "<T><B>y</B><A>2</A></T></D></diffgram></R>",
                                        loose)
                  .rows,
              2);
    ASSERT_EQ(loose.FieldCount(), 2);
    loose.Last();
    EXPECT_EQ(loose.FieldByName("A").AsString(), "2");
    EXPECT_EQ(loose.FieldByName("B").AsString(), "y");

    // A table of the caller's own gets its values in their XML form.
    MemTable typed;
    // The schema knows only NR and NAME, yet TOTAL and DATE_ are filled too: fields the caller has
    // added decide what is read and as which type. The number is parsed with a decimal point, as
    // XML writes it, not by the display format.
    typed.AddField("NR", FieldType::Integer);
    typed.AddField("TOTAL", FieldType::Float);
    typed.AddField("DATE_", FieldType::DateTime);
    EXPECT_EQ(DataSetReader::ReadResult(DataSetResult(QStringLiteral(
                                            "<ISYERI><NR>7</NR><TOTAL>1234.5</TOTAL>"
                                            "<DATE_>2026-03-05T10:20:30+03:00</DATE_></ISYERI>")),
                                        typed)
                  .rows,
              1);
    typed.First();
    EXPECT_EQ(typed.FieldByName("NR").AsInteger(), 7);
    EXPECT_DOUBLE_EQ(typed.FieldByName("TOTAL").AsFloat(), 1234.5);
    EXPECT_EQ(typed.FieldByName("DATE_").AsDateTime(),
              QDateTime(QDate(2026, 3, 5), QTime(10, 20, 30)));
}

TEST(DataSetReader, MissingLevelsGiveNoRows)
{
    const QByteArray cases[] = {
        DataSetResult(QString()), // empty dataset element
        DataSetResult(QStringLiteral("<ISYERI><NR>1</NR></ISYERI>"), false), // schema only
        QByteArray("<Result><a/><b><NewDataSet><ISYERI/></NewDataSet></b></Result>"),
        QByteArray("<Result/>"),
    };
    // Finding no rows is a success and not an error: the table is left open and empty, so a caller
    // can go through it without a special case.
    for (const QByteArray &xml : cases) {
        MemTable rows;
        const DataSetReader::Result read = DataSetReader::ReadResult(xml, rows, "ISYERI");
        EXPECT_TRUE(read.ok) << xml.constData();
        EXPECT_EQ(read.rows, 0) << xml.constData();
        EXPECT_TRUE(rows.Active());
        EXPECT_EQ(rows.RecordCount(), 0);
    }
    MemTable rows;
    // The names in the last argument become fields even when the answer is empty, so code that
    // asks for NR by name finds the field whether or not rows came.
    EXPECT_EQ(DataSetReader::ReadResult(QByteArray(), rows, QString(), {"NR"}).rows, 0);
    EXPECT_TRUE(rows.HasField("NR"));
}

TEST(DataSetReader, FindsTheBodyByNameAndCountsElementsOnly)
{
    const QString rows = QStringLiteral("<ISYERI><NR>1</NR><NAME>A</NAME></ISYERI>"
                                        "<ISYERI><NR>2</NR><NAME>B</NAME></ISYERI>");
    const QString result = QString::fromUtf8(DataSetResult(rows));
    const auto answer = [&result](const QString &beforeBody, const QString &inside) {
        // This arg() fills all the markers in one pass, so a percent sign in the result would not
        // be taken for another marker. Marker 2 occurs twice, putting the same blanks and comments
        // before the operation element and inside it.
        return QStringLiteral("<?xml version=\"1.0\"?><s:Envelope "
                              "xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\">%1<s:Body>"
                              "%2<OpResponse xmlns=\"urn:x\">%2%3</OpResponse></s:Body>"
                              "</s:Envelope>")
            .arg(beforeBody, inside, result)
            .toUtf8();
    };
    struct Case
    {
        const char *name;
        QByteArray xml;
        // Used twice below, for the rows the reader reports and for the records the table holds,
        // so a reader that appends rows and then fails would be noticed.
        int rows;
        bool ok;
    };
    // The cut removes 20 bytes while the closing tags of Body and Envelope take 9 + 13 = 22, so
    // the text breaks off just after the "</" of Body. Both rows are complete by then, and the
    // reader must still hold them back. Well-formed XML without a usable body is no failure, only
    // an answer with 0 rows.
    const QList<Case> cases = {
        {"plain", answer({}, {}), 2, true},
        {"header first", answer("<s:Header><h:Token xmlns:h=\"urn:h\">1</h:Token></s:Header>", {}),
         2, true},
        {"blanks and comments", answer("\n  <!-- x -->\n ", "\n <!-- y --> \n"), 2, true},
        {"no body", QByteArray("<s:Envelope xmlns:s=\"urn:e\"><s:Header/></s:Envelope>"), 0, true},
        {"not an envelope", QByteArray("<Body><OpResponse/></Body>"), 0, true},
        // A fault after the rows: nothing half read is appended.
        {"cut off", answer({}, {}).left(answer({}, {}).size() - 20), 0, false},
        {"not xml", QByteArray("not <xml"), 0, false},
    };
    for (const Case &c : cases) {
        MemTable table;
        // ReadAnswer takes the whole envelope and finds its way to the result, where ReadResult in
        // the tests above starts from the result element itself.
        const DataSetReader::Result read = DataSetReader::ReadAnswer(c.xml, table, "ISYERI");
        EXPECT_EQ(read.rows, c.rows) << c.name;
        EXPECT_EQ(read.ok, c.ok) << c.name;
        EXPECT_EQ(table.RecordCount(), c.rows) << c.name;
    }
}

TEST(SoapClient, OneCallIsOnePostAndEachFailureHasItsKind)
{
    TempProgramFolder folder;
    const QByteArray envelope11 =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
        "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
        "<OpResponse xmlns=\"urn:t\"><OpResult>ok</OpResult></OpResponse></soap:Body>"
        "</soap:Envelope>";
    const QByteArray fault =
        "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
        "<soap:Fault><faultcode>soap:Server</faultcode><faultstring>Kayıt reddedildi"
        "</faultstring></soap:Fault></soap:Body></soap:Envelope>";
    const QByteArray envelope12 = "<e:Envelope xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\">"
                                  "<e:Body><OpResponse/></e:Body></e:Envelope>";
    QJsonArray replies;
    const auto reply = [&replies](const char *path, int status, const QByteArray &body,
                                  const char *action = "reply", const char *redirect = nullptr) {
        QJsonObject r{{"path", path},
                      {"status", status},
                      {"body", QString::fromUtf8(body)},
                      {"action", action}};
        // A redirect target is put in only when one is given, so the other replies have no such
        // key.
        if (redirect)
            r.insert("redirect", redirect);
        replies.append(r);
    };
    reply("/ok", 200, envelope11);
    reply("/lost", 200, envelope11, "drop");
    reply("/fault500", 500, fault);
    reply("/fault200", 200, fault);
    reply("/empty500", 500, {});
    reply("/html500", 500, "<html><body>down</body></html>");
    reply("/notxml", 200, "not <xml");
    reply("/v12", 200, envelope12);
    reply("/moved", 302, {}, "reply", "/ok");
    reply("/again", 307, {}, "reply", "/ok");
    // Blanks after the root element are legal XML, so this answer has nothing wrong with it but
    // its size.
    reply("/big", 200, envelope11 + QByteArray(4096, ' '));
    DevsimHttp sim(QJsonDocument(QJsonObject{{"replies", replies}}).toJson());
    ASSERT_TRUE(sim.Ok()) << sim.Errors().toStdString();
    // The padding alone is 4096 bytes, so /big goes over the limit by the length of its envelope,
    // while the other answers stay well below it.
    ASSERT_TRUE(Deployment::SetValue(QStringLiteral("SoapMaxAnswerBytes"), QStringLiteral("4096")));

    struct Case
    {
        const char *path;
        SoapError error;
        int posts; // requests the stand-in saw for this call
        // True in each row: whatever went wrong with the answer, the request had already left.
        bool sent;
        const char *text;
    };
    // The HTTP status alone does not decide the kind of error. A SOAP fault is reported as Fault
    // with status 500 and with 200 alike, and a 500 without one is a Transport error. A 307 asks
    // for the same request at the new place, so /again makes two posts, while the 302 of /moved is
    // not followed.
    const Case cases[] = {
        {"/ok", SoapError::None, 1, true, ""},
        // The service read the request and hung up: never posted again.
        {"/lost", SoapError::AnswerLost, 1, true, "İstek gönderildi, yanıt alınamadı."},
        {"/fault500", SoapError::Fault, 1, true, "Kayıt reddedildi"},
        {"/fault200", SoapError::Fault, 1, true, "Kayıt reddedildi"},
        {"/empty500", SoapError::Transport, 1, true, "HTTP 500"},
        {"/html500", SoapError::Transport, 1, true, "HTTP 500"},
        {"/notxml", SoapError::BadResponse, 1, true, "Servisin yanıtı okunamadı."},
        {"/v12", SoapError::BadResponse, 1, true, "Servisin yanıtı başka bir SOAP sürümünde."},
        // Another place is not asked for with the request's body again.
        {"/moved", SoapError::Transport, 1, true, "HTTP 302"},
        {"/again", SoapError::None, 2, true, ""},
        {"/big", SoapError::TooLarge, 1, true, "Servisin yanıtı izin verilen boyutu aşıyor."},
    };
    // The journal keeps growing over all the cases, so each case counts only what was added since
    // the one before.
    qsizetype seen = 0;
    for (const Case &c : cases) {
        SoapClient client(sim.Url(c.path));
        client.SetTimeouts(20000);
        // Declared before the hook that captures it by reference, and new for each case, so a
        // count from an earlier call cannot slip in.
        int afterExecute = 0;
        client.AfterExecute = [&afterExecute](const QString &, const QByteArray &) {
            ++afterExecute;
        };
        const SoapReply r = client.Call("Op", "urn:t/Op", envelope11);
        EXPECT_EQ(r.error, c.error) << c.path << " " << r.errorText.toStdString();
        EXPECT_EQ(r.errorText, QString::fromUtf8(c.text)) << c.path;
        EXPECT_EQ(r.requestSent, c.sent) << c.path;
        // Only a lost answer leaves open whether the service carried out the operation. A caller
        // must not simply repeat such a call, or the work might be done twice.
        EXPECT_EQ(r.FateUnknown(), c.error == SoapError::AnswerLost) << c.path;
        const QList<QJsonObject> journal = sim.Journal();
        EXPECT_EQ(journal.size() - seen, c.posts) << c.path;
        seen = journal.size();
        // Only an answer that came whole is handed on.
        const bool answered = c.error != SoapError::AnswerLost && c.error != SoapError::TooLarge;
        // An answer handed on need not be a good one: faults, HTTP errors and unreadable texts
        // count too, as they arrived in full.
        EXPECT_EQ(afterExecute, answered ? 1 : 0) << c.path;
        if (c.error == SoapError::None) {
            EXPECT_EQ(r.contentName, "OpResponse");
            EXPECT_EQ(r.contentNamespace, "urn:t");
            EXPECT_EQ(SoapXml::Child(r.Content(), "OpResult").text(), "ok");
        }
    }

    // A CA file that cannot be read is named, and no https call goes out.
    SoapClient tls(QStringLiteral("https://127.0.0.1:%1/ok").arg(sim.Port()));
    tls.SetTimeouts(20000);
    // No such file is put in the folder, so reading it must fail. The error has to name it, as the
    // kind Transport alone would also fit a failed TLS handshake.
    ASSERT_TRUE(Deployment::SetValue(QStringLiteral("SoapCaCertificates"),
                                     folder.File(QStringLiteral("yok.pem"))));
    const SoapReply noCa = tls.Call("Op", "urn:t/Op", envelope11);
    EXPECT_EQ(noCa.error, SoapError::Transport);
    EXPECT_TRUE(noCa.errorText.contains(QStringLiteral("yok.pem"))) << noCa.errorText.toStdString();
    EXPECT_EQ(sim.Journal().size(), seen) << "a CA file that cannot be read stops the call";
}

TEST(SoapTimeouts, ScaledKeepsNoLimitAndAtLeastOneMillisecond)
{
    // Zero stands for no limit and a negative value is treated the same way, so neither may be
    // turned into a real time-out by the scale.
    EXPECT_EQ(SoapTimeouts::Scaled(0), 0);
    EXPECT_EQ(SoapTimeouts::Scaled(-5), 0);
    // A scale below 1 could round a limit of 1 ms down to 0, which would then mean no limit at
    // all; the result is therefore kept at 1 or more.
    EXPECT_GE(SoapTimeouts::Scaled(1), 1);
    // The expected value is computed from Scale() itself, so the test holds whatever scale is in
    // force where it runs.
    EXPECT_EQ(SoapTimeouts::Scaled(120000), qRound(120000 * SoapTimeouts::Scale()));
}
