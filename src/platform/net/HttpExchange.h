#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QSslCertificate>
#include <QString>

class QNetworkAccessManager;
class QUrl;

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

// What came back from one HTTP exchange.
struct HttpReply
{
    bool answered = false; // a status line arrived: any status, 4xx and 5xx included
    int status = 0;
    QByteArray body;
    HttpHeaders headers;
    // Not answered: what broke, led by "REST request failed: Error sending data"
    // or "REST request failed: Error receiving data" as the device Parts expect.
    QString errorText;
    // Not answered because a connect or transfer time-out ran out.
    bool timedOut = false;
    // The whole request went out: the peer may have acted on it, answered or not.
    bool requestSent = false;
    // Not answered: the peer closed the connection it had accepted.
    bool connectionClosed = false;
    // Not answered: the reply grew beyond the exchange's limit and was cut off.
    bool tooLarge = false;

    // The request went out whole and the peer hung up before any answer came:
    // what it did with the request is unknown.
    bool AnswerLost() const { return !answered && requestSent && connectionClosed; }

    QString Text() const { return QString::fromUtf8(body); }
    QByteArray Header(const QByteArray &name) const;
};

// One HTTP client (the REST components of the device facade, the SOAP clients):
// it keeps its address, headers and body between requests, and runs each
// request synchronously on the calling thread with a local event loop that
// leaves out user input. Redirects are followed here (never from https to
// http), the peer's certificate is verified, and nothing is sent twice behind
// the caller's back (Qt would resend a request whose connection closed before
// the reply).
class HttpExchange
{
public:
    enum class Method { Get, Post };
    enum class Redirects {
        Follow,      // every redirect; 301, 302 and 303 fetch the new place with GET
        SameRequest, // only 307 and 308, which repeat the request as it was
        None,        // a redirect is the answer
    };

    // The Accept and Accept-Charset headers that every REST component sends;
    // a new exchange starts with them.
    static const QByteArray kRestAccept;
    static const QByteArray kRestAcceptCharset;
    // Where a Part sets no time-out: the limits the old program's HTTP client had.
    static constexpr int kDefaultConnectTimeoutMs = 60000;
    static constexpr int kDefaultTransferTimeoutMs = 60000;

    static const QString kSendError;    // "REST request failed: Error sending data"
    static const QString kReceiveError; // "REST request failed: Error receiving data"
    // What follows those texts when a time-out ran out, as the Turkish Windows
    // client words it; callers test HttpReply::timedOut, not the text.
    static const QString kTimeoutDetail;

    HttpExchange();

    void SetUrl(const QString &url) { m_url = url; }
    const QString &Url() const { return m_url; }
    void SetMethod(Method method) { m_method = method; }
    Method GetMethod() const { return m_method; }
    void SetBody(const QByteArray &body) { m_body = body; }
    const QByteArray &Body() const { return m_body; }
    // Replaces a header of that name (letter case ignored), or adds it. A name or
    // value holding a line break would add header lines of its own: it is
    // refused (false), and the exchange then fails without sending anything.
    bool SetHeader(const QByteArray &name, const QByteArray &value);
    void RemoveHeader(const QByteArray &name);
    const HttpHeaders &Headers() const { return m_headers; }

    // Connect: until the request has gone out (name look-up, TCP, TLS included).
    // Transfer: the longest silence while sending or receiving afterwards. A
    // request without a body has their sum until the reply's head arrives.
    // A value of 0 or less takes the default.
    void SetTimeouts(int connectMs, int transferMs);
    // The same with the silences while sending and while receiving apart; 0 or
    // less means no limit.
    void SetTimeouts(int connectMs, int sendMs, int receiveMs);
    int ConnectTimeoutMs() const { return m_connectTimeoutMs; }
    int TransferTimeoutMs() const { return m_receiveTimeoutMs; }
    int SendTimeoutMs() const { return m_sendTimeoutMs; }
    int ReceiveTimeoutMs() const { return m_receiveTimeoutMs; }
    void SetFollowRedirects(bool follow)
    {
        m_redirects = follow ? Redirects::Follow : Redirects::None;
    }
    void SetRedirects(Redirects redirects) { m_redirects = redirects; }
    // Certificates trusted besides the system's (a private CA of the store network).
    void SetTrustedCertificates(const QList<QSslCertificate> &certificates);
    // The same from a PEM file; a file that cannot be read, or holds no
    // certificate, fails every https request with its name (never a silent
    // fallback to the system's CAs alone). An empty path trusts the system's only.
    void SetTrustedCertificatesFile(const QString &path);
    // The largest reply body kept, in bytes (0: no limit); a longer one is cut off.
    void SetMaxReplyBytes(qint64 bytes) { m_maxReplyBytes = bytes; }

    HttpReply Execute() const;

private:
    HttpReply Send(const QUrl &url, const QByteArray &verb, const QByteArray &body,
                   QNetworkAccessManager &manager) const;

    QString m_url;
    Method m_method = Method::Post;
    QByteArray m_body;
    HttpHeaders m_headers;
    int m_connectTimeoutMs = kDefaultConnectTimeoutMs;
    int m_sendTimeoutMs = kDefaultTransferTimeoutMs;
    int m_receiveTimeoutMs = kDefaultTransferTimeoutMs;
    Redirects m_redirects = Redirects::Follow;
    QList<QSslCertificate> m_trusted;
    QString m_trustedFile;
    QString m_trustedFileError;
    QString m_headerError;
    qint64 m_maxReplyBytes = 0;
};
