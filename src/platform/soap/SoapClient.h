#pragma once

#include <functional>
#include <memory>

#include <QByteArray>
#include <QDomDocument>
#include <QString>

#include "SoapEnvelope.h"
#include "SoapFault.h"

class HttpExchange;
struct SoapInterfaceDef;

enum class SoapError {
    None,
    InvalidAddress, // not an http or https address
    Transport,      // refused, reset, TLS refused, HTTP error without a SOAP answer
    Timeout,        // the connect, send or receive time-out ran out
    Fault,          // the service answered with a SOAP fault
    BadResponse,    // the answer is not a SOAP envelope of this version
    AnswerLost,     // the request went out whole, then the service hung up unanswered
    TooLarge,       // the answer is larger than the limit (SoapMaxAnswerBytes)
};

// The outcome of one call: the raw answer and what a streaming look at it found.
// Nothing builds a document of the whole answer unless Content() is asked for,
// so that a large DataSet answer is only ever read as a stream.
struct SoapReply
{
    SoapError error = SoapError::None;
    QString errorText;
    SoapFault fault;
    int httpStatus = 0;
    QByteArray raw;
    // The request went out whole: the service may have acted on it, whatever
    // came back (a time-out or a lost answer then leaves its fate open).
    bool requestSent = false;
    // The local name and namespace of the body's first element.
    QString contentName;
    QString contentNamespace;

    bool Ok() const { return error == SoapError::None; }
    // The service may have booked what the call sent without the till knowing.
    bool FateUnknown() const
    {
        return error == SoapError::AnswerLost || (error == SoapError::Timeout && requestSent);
    }
    // The body's first element (the operation's answer or the fault), parsed on
    // first use; meant for small answers. Null when the answer does not parse.
    QDomElement Content() const;
    QDomElement Body() const;

private:
    mutable std::shared_ptr<QDomDocument> m_document;
};

// A SOAP 1.1/1.2 client over HTTP. Each call is one POST through a one-shot
// body, so no request is ever sent twice; 307 and 308 redirects are followed
// here, other redirects are errors. TLS certificates are always verified, with
// the CA certificates of the Deployment.cfg setting SoapCaCertificates trusted
// besides the system's. Each call is blocking: it runs a local event loop that
// keeps painting but holds back user input, on whatever thread calls it, with
// a network manager of its own for that call. Not shared between threads.
// With the Deployment.cfg setting SoapTrace at 1 each request and answer go to
// the log category "ruvo.soap.trace", every password element and header masked.
class SoapClient
{
public:
    explicit SoapClient(const QString &address = QString(),
                        SoapVersion version = SoapVersion::Soap11);

    void SetAddress(const QString &address) { m_address = address; }
    const QString &Address() const { return m_address; }
    SoapVersion Version() const { return m_version; }

    // Milliseconds; 0 means no limit. A new client has the Deployment.cfg
    // setting SoapTimeoutMs (120000 unless set) for all three. The connect time-out runs until the
    // request starts going out, the send time-out until it is sent, the receive time-out between
    // two pieces of the answer.
    void SetTimeouts(int connectMs, int sendMs, int receiveMs);
    void SetTimeouts(int allMs) { SetTimeouts(allMs, allMs, allMs); }
    int ConnectTimeout() const { return m_connectMs; }
    int SendTimeout() const { return m_sendMs; }
    int ReceiveTimeout() const { return m_receiveMs; }

    // The largest answer kept, in bytes: the Deployment.cfg setting
    // SoapMaxAnswerBytes (128 MiB unless set).
    static qint64 MaxAnswerBytes();
    // The time-out of a new client, in milliseconds (SoapTimeoutMs).
    static int DefaultTimeout();

    // Called with each request before it is posted (extra header lines).
    std::function<void(HttpExchange &exchange)> BeforePost;
    // Called after each call that got an answer, with the operation's name and
    // the raw answer.
    std::function<void(const QString &operation, const QByteArray &response)> AfterExecute;

    // Posts the envelope with the SOAP action `action` and waits for the answer.
    SoapReply Call(const QString &operation, const QString &action, const QByteArray &envelope);
    // The same for an operation of a registered interface: its action by the
    // interface's rule, in the interface's SOAP version.
    SoapReply Call(const SoapInterfaceDef &interfaceDef, const QString &operation,
                   const QByteArray &envelope);

private:
    QString m_address;
    SoapVersion m_version;
    int m_connectMs = 0;
    int m_sendMs = 0;
    int m_receiveMs = 0;
};

// What a trace may show of a message: the text of every element whose name
// holds "password" (in any letter case) replaced by "******".
QByteArray SoapMaskedBody(const QByteArray &body);
