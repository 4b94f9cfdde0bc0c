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

    QString Text() const { return QString::fromUtf8(body); }
    QByteArray Header(const QByteArray &name) const;
};

// One HTTP client of a device protocol (the REST components of the device
// facade): it keeps its address, headers and body between requests, and runs
// each request synchronously on the calling thread with a local event loop that
// leaves out user input. Redirects are followed (never from https to http), the
// peer's certificate is verified, and nothing is sent twice behind the caller's
// back (Qt would resend a request whose connection closed before the reply).
class HttpExchange
{
public:
    enum class Method { Get, Post };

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
    // Replaces a header of that name (letter case ignored), or adds it.
    void SetHeader(const QByteArray &name, const QByteArray &value);
    void RemoveHeader(const QByteArray &name);
    const HttpHeaders &Headers() const { return m_headers; }

    // Connect: until the request has gone out (name look-up, TCP, TLS included).
    // Transfer: the longest silence while sending or receiving afterwards. A
    // request without a body has their sum until the reply's head arrives.
    void SetTimeouts(int connectMs, int transferMs);
    int ConnectTimeoutMs() const { return m_connectTimeoutMs; }
    int TransferTimeoutMs() const { return m_transferTimeoutMs; }
    void SetFollowRedirects(bool follow) { m_followRedirects = follow; }
    // Certificates trusted besides the system's (a private CA of the store network).
    void SetTrustedCertificates(const QList<QSslCertificate> &certificates);

    HttpReply Execute() const;

private:
    HttpReply Send(const QUrl &url, const QByteArray &verb, const QByteArray &body,
                   QNetworkAccessManager &manager) const;

    QString m_url;
    Method m_method = Method::Post;
    QByteArray m_body;
    HttpHeaders m_headers;
    int m_connectTimeoutMs = kDefaultConnectTimeoutMs;
    int m_transferTimeoutMs = kDefaultTransferTimeoutMs;
    bool m_followRedirects = true;
    QList<QSslCertificate> m_trusted;
};
