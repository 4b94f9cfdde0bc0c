/*
 * Turns bytes arriving on a local TCP or TLS socket into parsed SOAP requests and writes back what
 * the subclass's Answer returns. OnConnection gives each socket a buffer in m_pending, OnReadable
 * fills it until the request is complete, then parses, records, answers and logs it, and Respond
 * sends the reply and closes. The work is driven by signals, so the owning thread needs a running
 * event loop. UseTls has to come before Start, because it replaces the listening object.
 */
#include "FakeSoapServer.h"

#include <QDomDocument>
#include <QFile>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextStream>
#include <QTimer>

namespace {

// localName is empty for an element parsed without namespace processing; the tag name after its
// last colon serves then, so "s:Body" gives "Body".
QString LocalName(const QDomElement &e)
{
    return e.localName().isEmpty() ? e.tagName().section(QLatin1Char(':'), -1) : e.localName();
}

QByteArray ReasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

// The first element of the envelope's body; null when the body is not SOAP.
QDomElement OperationElement(const QDomDocument &document)
{
    // The envelope's own name is not checked, and the last Body wins if there are several. Without
    // one, body stays null, and firstChildElement on a null element is null again, so callers need
    // only one isNull test.
    QDomElement body;
    for (QDomElement e = document.documentElement().firstChildElement(); !e.isNull();
         e = e.nextSiblingElement()) {
        if (LocalName(e) == QLatin1String("Body"))
            body = e;
    }
    return body.firstChildElement();
}

// Parses the envelope's body for the log.
void ReadSoap(FakeSoapRequest &request)
{
    // The second argument switches on namespace processing, on which namespaceURI depends. XML
    // that parses but has no operation keeps its document, yet wellFormed stays false and
    // operation empty.
    if (!request.document.setContent(request.body, true)) {
        request.document = QDomDocument();
        return;
    }
    const QDomElement operation = OperationElement(request.document);
    if (operation.isNull())
        return;
    request.wellFormed = true;
    request.envelopeNamespace = request.document.documentElement().namespaceURI();
    request.operation = LocalName(operation);
    request.operationNamespace = operation.namespaceURI();
    for (QDomElement p = operation.firstChildElement(); !p.isNull(); p = p.nextSiblingElement())
        request.parameters.append({LocalName(p), p.text()});
}

} // namespace

// The first parameter of that name counts. An absent one and an empty one both give an empty
// string; ParameterElement tells them apart.
QString FakeSoapRequest::Parameter(const QString &name) const
{
    for (const auto &p : parameters) {
        if (p.first == name)
            return p.second;
    }
    return QString();
}

QStringList FakeSoapRequest::ParameterNames() const
{
    QStringList names;
    for (const auto &p : parameters)
        names << p.first;
    return names;
}

QString FakeSoapRequest::ParameterXml(const QString &name) const
{
    // An absent parameter gives a null element without children, hence an empty string. Indent -1
    // keeps save from adding whitespace, so the markup is not padded.
    const QDomElement p = ParameterElement(name);
    QString out;
    QTextStream stream(&out);
    for (QDomNode n = p.firstChild(); !n.isNull(); n = n.nextSibling())
        n.save(stream, -1);
    return out;
}

QDomElement FakeSoapRequest::ParameterElement(const QString &name) const
{
    // Walks the parsed document rather than the parameters list, since that holds only text. The
    // element returned is a handle into the request's document, not a copy: editing it edits the
    // recorded request.
    for (QDomElement p = OperationElement(document).firstChildElement(); !p.isNull();
         p = p.nextSiblingElement()) {
        if (LocalName(p) == name)
            return p;
    }
    return QDomElement();
}

FakeSoapServer::FakeSoapServer(QObject *parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
{
    // Both signals may fire for one connection. OnConnection empties the queue, so the later call
    // finds nothing to do.
    connect(m_server, &QTcpServer::newConnection, this, &FakeSoapServer::OnConnection);
    connect(m_server, &QTcpServer::pendingConnectionAvailable, this, &FakeSoapServer::OnConnection);
}

bool FakeSoapServer::UseTls(const QString &certificateFile, const QString &keyFile, QString *error)
{
    const auto fail = [error](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    // Every failure returns before m_server is touched, so a bad certificate or key leaves the
    // plain server usable.
    if (m_server->isListening())
        return fail(QStringLiteral("already listening"));
    const QList<QSslCertificate> chain = QSslCertificate::fromPath(certificateFile);
    if (chain.isEmpty())
        return fail(QStringLiteral("no certificate in %1").arg(certificateFile));
    QFile file(keyFile);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read %1").arg(keyFile));
    const QByteArray pem = file.readAll();
    // The key's algorithm has to be named when loading it, so RSA is tried first and elliptic
    // curve second.
    QSslKey key(pem, QSsl::Rsa);
    if (key.isNull())
        key = QSslKey(pem, QSsl::Ec);
    if (key.isNull())
        return fail(QStringLiteral("no key in %1").arg(keyFile));
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificateChain(chain);
    tls.setPrivateKey(key);
    // Clients are not asked for a certificate of their own.
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    auto *server = new QSslServer(this);
    server->setSslConfiguration(tls);
    delete m_server;
    m_server = server;
    // Only pendingConnectionAvailable is used with TLS: QSslServer queues a socket once its
    // handshake is done, whereas newConnection can come earlier, when there is nothing to take.
    connect(m_server, &QTcpServer::pendingConnectionAvailable, this, &FakeSoapServer::OnConnection);
    m_tls = true;
    return true;
}

bool FakeSoapServer::SetLogFile(const QString &path)
{
    QFile file(path);
    // Opening for append creates the file and proves it writable; it is closed again at once, and
    // Log reopens it for each line. On failure an earlier path stays in force.
    if (!file.open(QIODevice::Append))
        return false;
    m_logPath = path;
    return true;
}

void FakeSoapServer::Log(const FakeSoapRequest &request, const QJsonObject &extra)
{
    // The stand-in's own control requests are not the service's.
    if (m_logPath.isEmpty() || request.path.startsWith(QLatin1String("/__")))
        return;
    // The number rises only past the check above, so control requests leave no gaps in it.
    QJsonObject line{{"n", ++m_logged},
                     {"method", request.method},
                     {"path", request.path},
                     {"soapAction", request.soapAction},
                     {"operation", request.operation}};
    QJsonArray names;
    QJsonObject values;
    QJsonObject documents;
    for (const auto &p : request.parameters) {
        names.append(p.first);
        // An XML parameter goes in as its rows: the children of its root, each
        // with its columns.
        const QDomElement root = request.ParameterElement(p.first).firstChildElement();
        // A parameter holding <Rows><Row><A>1</A></Row></Rows> is logged under "xml" as
        // [{"A":"1"}]; one with text alone goes under "values".
        if (!root.isNull()) {
            QJsonArray rows;
            for (QDomElement row = root.firstChildElement(); !row.isNull();
                 row = row.nextSiblingElement()) {
                QJsonObject columns;
                for (QDomElement c = row.firstChildElement(); !c.isNull();
                     c = c.nextSiblingElement())
                    columns.insert(LocalName(c), c.text());
                rows.append(columns);
            }
            documents.insert(p.first, rows);
        } else {
            const bool secret = p.first.contains(QLatin1String("password"), Qt::CaseInsensitive);
            values.insert(p.first, secret ? QStringLiteral("******") : p.second);
        }
    }
    if (m_logRaw) {
        QJsonArray headers;
        for (const auto &h : request.headerLines)
            headers.append(QJsonArray{QString::fromLatin1(h.first), QString::fromUtf8(h.second)});
        line.insert("headers", headers);
        line.insert("body", QString::fromUtf8(request.body));
    }
    line.insert("parameters", names);
    line.insert("values", values);
    line.insert("xml", documents);
    // The handler's members go in last and replace a standard member of the same name.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        line.insert(it.key(), it.value());
    QFile file(m_logPath);
    if (file.open(QIODevice::Append))
        file.write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
}

FakeSoapServer::~FakeSoapServer() = default;

bool FakeSoapServer::Start(quint16 port)
{
    // A second Start changes nothing, whatever port it names.
    if (m_server->isListening())
        return true;
    // Port 0 falls back to m_port, which is 0 before the first start and afterwards the port last
    // used. A Stop followed by Start() therefore reopens the same address, and clients can keep
    // theirs.
    if (!m_server->listen(QHostAddress::LocalHost, port ? port : m_port))
        return false;
    m_port = m_server->serverPort();
    return true;
}

void FakeSoapServer::Stop()
{
    // Connections already accepted stay open and can still be answered; m_port is kept, so Url
    // remains the same.
    m_server->close();
}

bool FakeSoapServer::IsListening() const
{
    return m_server->isListening();
}

QString FakeSoapServer::Url(const QString &path) const
{
    // The path is filled in last, so a percent sequence in it is not mistaken for a placeholder.
    return QStringLiteral("%1://127.0.0.1:%2%3")
        .arg(QLatin1String(m_tls ? "https" : "http"))
        .arg(m_port)
        .arg(path);
}

QList<FakeSoapRequest> FakeSoapServer::RequestsFor(const QString &operation) const
{
    QList<FakeSoapRequest> out;
    for (const FakeSoapRequest &r : m_requests) {
        if (r.operation == operation)
            out << r;
    }
    return out;
}

QString FakeSoapServer::Escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

QByteArray FakeSoapServer::Envelope(const QString &bodyXml)
{
    // The body is inserted as markup, unescaped; text from outside has to pass through Escaped
    // first.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                          "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                          "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                          "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">"
                          "<soap:Body>%1</soap:Body></soap:Envelope>")
        .arg(bodyXml)
        .toUtf8();
}

QByteArray FakeSoapServer::FaultEnvelope(const QString &code, const QString &reason)
{
    return Envelope(QStringLiteral("<soap:Fault><faultcode>%1</faultcode>"
                                   "<faultstring>%2</faultstring><detail/></soap:Fault>")
                        .arg(Escaped(code), Escaped(reason)));
}

void FakeSoapServer::OnConnection()
{
    // One signal can stand for several waiting connections, so the queue is drained until it
    // returns null.
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        m_pending.insert(socket, QByteArray());
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { OnReadable(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            // Dropping the entry keeps m_pending free of dead pointers. The socket is still
            // emitting this signal, so it may only be deleted later.
            m_pending.remove(socket);
            socket->deleteLater();
        });
    }
}

void FakeSoapServer::OnReadable(QTcpSocket *socket)
{
    auto it = m_pending.find(socket);
    // No entry means this connection's request was already taken; further bytes are ignored.
    if (it == m_pending.end())
        return;
    // A request may arrive in pieces. Each call adds to the buffer and returns until the blank
    // line and the whole body are there.
    it.value().append(socket->readAll());
    QByteArray &data = it.value();
    const qsizetype headerEnd = data.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return;
    FakeSoapRequest request;
    const QList<QByteArray> lines = data.left(headerEnd).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = QString::fromLatin1(first.value(0));
    request.path = QString::fromLatin1(first.value(1));
    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon > 0) {
            // A repeated header overwrites the earlier one here, while headerLines keeps both.
            request.headers.insert(line.left(colon).trimmed().toLower(),
                                   line.mid(colon + 1).trimmed());
            request.headerLines.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
        }
    }
    // A missing or unreadable length counts as 0. With the blank line at offset 200 and a length
    // of 50, 254 bytes are needed: 200, the 4 separator bytes and the body.
    const qsizetype length = request.headers.value("content-length").toLongLong();
    if (data.size() < headerEnd + 4 + length)
        return;
    request.body = data.mid(headerEnd + 4, length);
    data.clear();
    // The entry goes before Answer runs, so that no later readyRead can handle the request twice.
    // The reference data is invalid from here on; the body was copied out above.
    m_pending.remove(socket); // one request per connection
    QByteArray action = request.headers.value("soapaction");
    if (action.isEmpty()) {
        // SOAP 1.2 carries the action in the content type.
        const QByteArray type = request.headers.value("content-type");
        const qsizetype at = type.indexOf("action=");
        // From application/soap+xml; action="urn:x"; charset=utf-8 this takes "urn:x" with its
        // quotes, which are stripped below. A SOAPAction header of just two quotes is not empty,
        // so it does not get here and ends as an empty action.
        if (at >= 0)
            action = type.mid(at + 7).split(';').value(0);
    }
    // The size test matters for a lone quote, which both starts and ends with one.
    if (action.startsWith('"') && action.endsWith('"') && action.size() >= 2)
        action = action.mid(1, action.size() - 2);
    request.soapAction = QString::fromUtf8(action);
    ReadSoap(request);
    // Recorded before Answer, so a handler reading Requests() finds the current request as the
    // last.
    m_requests.append(request);

    const FakeSoapResponse response = Answer(request);
    // Logged before anything is sent, so a client that has its answer can already look for the
    // line; hang-ups and unanswered calls are logged too.
    Log(request, response.logged);
    if (response.hangUp) {
        socket->disconnectFromHost();
        return;
    }
    if (response.noAnswer)
        return;
    if (response.delayMs <= 0) {
        Respond(socket, response);
        return;
    }
    // The client may leave during the delay, and the socket is then deleted; the guard turns null
    // and nothing is written.
    QPointer<QTcpSocket> guard(socket);
    QTimer::singleShot(response.delayMs, this, [this, guard, response] {
        if (guard)
            Respond(guard, response);
    });
}

void FakeSoapServer::Respond(QTcpSocket *socket, const FakeSoapResponse &response)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' +
                      ReasonPhrase(response.status) + "\r\n";
    head += "Content-Type: " + response.contentType + "\r\n";
    head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    socket->write(head);
    socket->write(response.body);
    // disconnectFromHost waits until the written bytes are sent, so the answer is not cut off.
    socket->disconnectFromHost();
}
