#pragma once

#include <functional>

#include <QByteArray>
#include <QDomDocument>
#include <QDomElement>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

class QTcpServer;
class QTcpSocket;

// One request as the fake service received it.
struct FakeSoapRequest
{
    QString method;
    QString path;
    QHash<QByteArray, QByteArray> headers;            // names in lower case
    QList<QPair<QByteArray, QByteArray>> headerLines; // as they came, in order
    QByteArray body;
    QDomDocument document; // the body parsed with namespaces; null when it is not XML
    QString soapAction;    // without the quotes
    QString envelopeNamespace;
    QString operation; // local name of the body's first element
    QString operationNamespace;
    // The operation's child elements in order: name and text.
    QList<QPair<QString, QString>> parameters;
    bool wellFormed = false;

    QString Parameter(const QString &name) const;
    QStringList ParameterNames() const;
    // The markup inside a parameter element (an XML parameter's document).
    QString ParameterXml(const QString &name) const;
    // The parameter element as a namespace-aware reader sees it; null when absent.
    QDomElement ParameterElement(const QString &name) const;
};

struct FakeSoapResponse
{
    int status = 200;
    QByteArray body;
    QByteArray contentType = "text/xml; charset=utf-8";
    int delayMs = 0;       // answer after this long
    bool noAnswer = false; // keep the connection open and never answer
    bool hangUp = false;   // close the connection without answering
    // Extra members of the request's line in the log.
    QJsonObject logged;
};

// A small HTTP/1.1 server on 127.0.0.1 (plain, or TLS with a certificate and
// key) that answers SOAP posts through a handler and records every request, in
// memory and, when a log file is set, as one JSON line each. Runs on the thread
// that made it; a client blocking in its own event loop on that thread is
// still served.
class FakeSoapServer : public QObject
{
    Q_OBJECT
public:
    explicit FakeSoapServer(QObject *parent = nullptr);
    ~FakeSoapServer() override;

    // Serves TLS with this PEM certificate (chain) and key; before Start.
    bool UseTls(const QString &certificateFile, const QString &keyFile, QString *error = nullptr);
    // Appends one JSON line per request to `path` (SOAPAction, operation,
    // parameter names, plain values with passwords masked, XML parameters as
    // rows, and what the handler adds); false when it cannot be opened.
    bool SetLogFile(const QString &path);
    // The log lines carry the headers and the whole body too (the stand-ins of
    // services whose tests read them; passwords included, test data only).
    void SetLogRaw(bool raw) { m_logRaw = raw; }
    // Listens on 127.0.0.1 (port 0: any free port).
    bool Start(quint16 port = 0);
    // Closes the port: the service is down.
    void Stop();
    bool IsListening() const;
    quint16 Port() const { return m_port; }
    QString Url(const QString &path) const;

    QList<FakeSoapRequest> Requests() const { return m_requests; }
    QList<FakeSoapRequest> RequestsFor(const QString &operation) const;
    void ClearRequests() { m_requests.clear(); }

    static QByteArray Envelope(const QString &bodyXml);
    static QByteArray FaultEnvelope(const QString &code, const QString &reason);
    static QString Escaped(const QString &text);

protected:
    virtual FakeSoapResponse Answer(const FakeSoapRequest &request) = 0;

private:
    void OnConnection();
    void OnReadable(QTcpSocket *socket);
    void Respond(QTcpSocket *socket, const FakeSoapResponse &response);

    void Log(const FakeSoapRequest &request, const QJsonObject &extra);

    QTcpServer *m_server;
    quint16 m_port = 0;
    bool m_tls = false;
    QString m_logPath;
    int m_logged = 0;
    bool m_logRaw = false;
    QHash<QTcpSocket *, QByteArray> m_pending;
    QList<FakeSoapRequest> m_requests;
};
