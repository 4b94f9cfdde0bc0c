#include "FakeSoapServer.h"

#include <QDomDocument>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextStream>
#include <QTimer>

namespace {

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
    const QDomElement p = ParameterElement(name);
    QString out;
    QTextStream stream(&out);
    for (QDomNode n = p.firstChild(); !n.isNull(); n = n.nextSibling())
        n.save(stream, -1);
    return out;
}

QDomElement FakeSoapRequest::ParameterElement(const QString &name) const
{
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
    connect(m_server, &QTcpServer::newConnection, this, &FakeSoapServer::OnConnection);
}

FakeSoapServer::~FakeSoapServer() = default;

bool FakeSoapServer::Start(quint16 port)
{
    if (m_server->isListening())
        return true;
    if (!m_server->listen(QHostAddress::LocalHost, port ? port : m_port))
        return false;
    m_port = m_server->serverPort();
    return true;
}

void FakeSoapServer::Stop()
{
    m_server->close();
}

bool FakeSoapServer::IsListening() const
{
    return m_server->isListening();
}

QString FakeSoapServer::Url(const QString &path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path);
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
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        m_pending.insert(socket, QByteArray());
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { OnReadable(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_pending.remove(socket);
            socket->deleteLater();
        });
    }
}

void FakeSoapServer::OnReadable(QTcpSocket *socket)
{
    auto it = m_pending.find(socket);
    if (it == m_pending.end())
        return;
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
        if (colon > 0)
            request.headers.insert(line.left(colon).trimmed().toLower(),
                                   line.mid(colon + 1).trimmed());
    }
    const qsizetype length = request.headers.value("content-length").toLongLong();
    if (data.size() < headerEnd + 4 + length)
        return;
    request.body = data.mid(headerEnd + 4, length);
    data.clear();
    m_pending.remove(socket); // one request per connection
    QByteArray action = request.headers.value("soapaction");
    if (action.isEmpty()) {
        // SOAP 1.2 carries the action in the content type.
        const QByteArray type = request.headers.value("content-type");
        const qsizetype at = type.indexOf("action=");
        if (at >= 0)
            action = type.mid(at + 7).split(';').value(0);
    }
    if (action.startsWith('"') && action.endsWith('"') && action.size() >= 2)
        action = action.mid(1, action.size() - 2);
    request.soapAction = QString::fromUtf8(action);
    ReadSoap(request);
    m_requests.append(request);

    const FakeSoapResponse response = Answer(request);
    if (response.noAnswer)
        return;
    if (response.delayMs <= 0) {
        Respond(socket, response);
        return;
    }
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
    socket->write(head + response.body);
    socket->disconnectFromHost();
}
