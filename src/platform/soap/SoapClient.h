#pragma once

#include <functional>

#include <QByteArray>
#include <QDomDocument>
#include <QString>

#include "SoapEnvelope.h"
#include "SoapFault.h"

class QNetworkRequest;

enum class SoapError {
    None,
    InvalidAddress, // not an http or https address
    Transport,      // refused, reset, HTTP error without a SOAP answer
    Timeout,        // the connect, send or receive time-out ran out
    Fault,          // the service answered with a SOAP fault
    BadResponse,    // the answer is not a SOAP envelope
};

// The outcome of one call: the raw answer and, when it parsed, its document.
struct SoapReply
{
    SoapError error = SoapError::None;
    QString errorText;
    SoapFault fault;
    int httpStatus = 0;
    QByteArray raw;
    QDomDocument document;

    bool Ok() const { return error == SoapError::None; }
    QDomElement Body() const;
    // The first element of the body: the operation's answer (or the fault).
    QDomElement Content() const;
};

// A SOAP 1.1/1.2 client over HTTP. Each call is blocking: it runs a local event
// loop that keeps painting but holds back user input, on whatever thread calls
// it, with a network manager of its own for that call. Not shared between threads.
class SoapClient
{
public:
    explicit SoapClient(const QString &address = QString(),
                        SoapVersion version = SoapVersion::Soap11);

    void SetAddress(const QString &address) { m_address = address; }
    const QString &Address() const { return m_address; }
    SoapVersion Version() const { return m_version; }

    // Milliseconds; 0 means no limit. The connect time-out runs until the request
    // starts going out, the send time-out until it is sent, the receive time-out
    // between two pieces of the answer.
    void SetTimeouts(int connectMs, int sendMs, int receiveMs);
    void SetTimeouts(int allMs) { SetTimeouts(allMs, allMs, allMs); }
    int ConnectTimeout() const { return m_connectMs; }
    int SendTimeout() const { return m_sendMs; }
    int ReceiveTimeout() const { return m_receiveMs; }

    // Called with each request before it is posted (extra header lines).
    std::function<void(QNetworkRequest &request)> BeforePost;
    // Called after each call that got an answer, with the operation's name and
    // the raw answer.
    std::function<void(const QString &operation, const QByteArray &response)> AfterExecute;

    // Posts the envelope with the SOAP action `action` and waits for the answer.
    SoapReply Call(const QString &operation, const QString &action, const QByteArray &envelope);

private:
    QString m_address;
    SoapVersion m_version;
    int m_connectMs = 0;
    int m_sendMs = 0;
    int m_receiveMs = 0;
};
