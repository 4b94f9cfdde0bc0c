#include "HttpExchange.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <QEventLoop>
#include <QFile>
#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslConfiguration>
#include <QTimer>
#include <QUrl>

const QByteArray HttpExchange::kRestAccept =
    QByteArrayLiteral("application/json, text/plain; q=0.9, text/html;q=0.8,");
const QByteArray HttpExchange::kRestAcceptCharset = QByteArrayLiteral("UTF-8, *;q=0.8");
const QString HttpExchange::kSendError = QStringLiteral("REST request failed: Error sending data");
const QString HttpExchange::kReceiveError =
    QStringLiteral("REST request failed: Error receiving data");
const QString HttpExchange::kTimeoutDetail = QStringLiteral(": (12002) İşlem zamanı aşıldı");

QByteArray HttpReply::Header(const QByteArray &name) const
{
    for (const auto &h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    }
    return QByteArray();
}

namespace {

// The request body as a device that can be read once. Qt sends a request again
// on its own when the peer closes before answering; a payment or an event
// request must never go twice, and a body that cannot be rewound makes Qt
// give up with an error instead.
class OneShotBody : public QIODevice
{
public:
    explicit OneShotBody(const QByteArray &data)
        : m_data(data)
    {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }
    bool AllRead() const { return m_pos >= m_data.size(); }
    bool reset() override { return false; }
    qint64 bytesAvailable() const override
    {
        return m_data.size() - m_pos + QIODevice::bytesAvailable();
    }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 n = qMin(maxSize, qint64(m_data.size()) - m_pos);
        if (n <= 0)
            return m_pos >= m_data.size() ? -1 : 0;
        memcpy(data, m_data.constData() + m_pos, size_t(n));
        m_pos += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_data;
    qint64 m_pos = 0;
};

} // namespace

HttpExchange::HttpExchange()
{
    SetHeader("Accept", kRestAccept);
    SetHeader("Accept-Charset", kRestAcceptCharset);
}

bool HttpExchange::SetHeader(const QByteArray &name, const QByteArray &value)
{
    const auto breaks = [](const QByteArray &text) {
        return text.contains('\r') || text.contains('\n') || text.contains('\0');
    };
    if (name.isEmpty() || breaks(name) || breaks(value)) {
        m_headerError = QStringLiteral("the header %1 holds a line break")
                            .arg(QString::fromLatin1(name.left(64))
                                     .remove(QLatin1Char('\r'))
                                     .remove(QLatin1Char('\n')));
        return false;
    }
    for (auto &h : m_headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0) {
            h.second = value;
            return true;
        }
    }
    m_headers.append({name, value});
    return true;
}

void HttpExchange::RemoveHeader(const QByteArray &name)
{
    m_headers.removeIf([&name](const QPair<QByteArray, QByteArray> &h) {
        return h.first.compare(name, Qt::CaseInsensitive) == 0;
    });
}

void HttpExchange::SetTimeouts(int connectMs, int transferMs)
{
    m_connectTimeoutMs = connectMs > 0 ? connectMs : kDefaultConnectTimeoutMs;
    m_sendTimeoutMs = m_receiveTimeoutMs = transferMs > 0 ? transferMs : kDefaultTransferTimeoutMs;
}

void HttpExchange::SetTimeouts(int connectMs, int sendMs, int receiveMs)
{
    m_connectTimeoutMs = qMax(0, connectMs);
    m_sendTimeoutMs = qMax(0, sendMs);
    m_receiveTimeoutMs = qMax(0, receiveMs);
}

void HttpExchange::SetTrustedCertificates(const QList<QSslCertificate> &certificates)
{
    m_trusted = certificates;
}

void HttpExchange::SetTrustedCertificatesFile(const QString &path)
{
    m_trustedFile = path.trimmed();
    m_trustedFileError.clear();
    m_trusted.clear();
    if (m_trustedFile.isEmpty())
        return;
    QFile file(m_trustedFile);
    if (!file.open(QIODevice::ReadOnly)) {
        m_trustedFileError = QStringLiteral("CA certificates %1 cannot be read: %2")
                                 .arg(m_trustedFile, file.errorString());
        return;
    }
    m_trusted = QSslCertificate::fromData(file.readAll(), QSsl::Pem);
    if (m_trusted.isEmpty())
        m_trustedFileError =
            QStringLiteral("CA certificates %1 hold no certificate").arg(m_trustedFile);
}

namespace {

struct Hop
{
    QUrl url;
    QByteArray verb;
    QByteArray body;
};

bool IsHttps(const QUrl &url)
{
    return url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
}

// The pieces of a large reply were allocated on Qt's network thread and freed
// on this one; the C library keeps such memory unless it is asked to give it
// back, and a till that read one large list should not stay that large.
void GiveBackNetworkBuffers(const HttpReply &reply)
{
#ifdef __GLIBC__
    constexpr qsizetype kLarge = 16 * 1024 * 1024;
    if (reply.body.size() >= kLarge)
        malloc_trim(0);
#else
    Q_UNUSED(reply);
#endif
}

} // namespace

HttpReply HttpExchange::Send(const QUrl &url, const QByteArray &verb, const QByteArray &body,
                             QNetworkAccessManager &manager) const
{
    HttpReply result;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    // Redirects are followed in Execute: Qt's own would need the body twice.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    for (const auto &h : m_headers)
        request.setRawHeader(h.first, h.second);
    request.setHeader(QNetworkRequest::ContentLengthHeader, qint64(body.size()));
    if (IsHttps(url)) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
        if (!m_trusted.isEmpty())
            tls.addCaCertificates(m_trusted);
        request.setSslConfiguration(tls);
    }

    OneShotBody device(body);
    QPointer<QNetworkReply> reply = manager.sendCustomRequest(request, verb, &device);
    bool sent = false;    // the head has gone out; with the body, the whole request
    bool headers = false; // the reply's status line and headers arrived
    bool timedOut = false;
    QByteArray received;
    QEventLoop loop;
    QTimer connectTimer, transferTimer;
    connectTimer.setSingleShot(true);
    transferTimer.setSingleShot(true);
    const auto expire = [&] {
        timedOut = true;
        if (reply)
            reply->abort();
    };
    const auto arm = [](QTimer &timer, int ms) {
        if (ms > 0)
            timer.start(ms);
        else
            timer.stop();
    };
    // Until the whole request is out the send limit counts, then the receive limit.
    const auto activity = [&] {
        connectTimer.stop();
        const bool receiving = headers || (sent && device.AllRead());
        arm(transferTimer, receiving ? m_receiveTimeoutMs : m_sendTimeoutMs);
    };
    QObject::connect(&connectTimer, &QTimer::timeout, &loop, expire);
    QObject::connect(&transferTimer, &QTimer::timeout, &loop, expire);
    QObject::connect(reply, &QNetworkReply::requestSent, &loop, [&] {
        sent = true;
        activity();
    });
    QObject::connect(reply, &QNetworkReply::uploadProgress, &loop, [&](qint64 done, qint64) {
        if (done > 0)
            activity();
    });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] {
        headers = true;
        activity();
        // A large body announced by its length is kept in one piece of that size.
        const qint64 length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        if (length > received.capacity() && (m_maxReplyBytes <= 0 || length <= m_maxReplyBytes))
            received.reserve(length);
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, &loop, activity);
    // The body is taken as it comes, so that Qt holds no second copy of it and a
    // reply beyond the limit is cut off early.
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        activity();
        if (result.tooLarge)
            return;
        received.append(reply->readAll());
        if (m_maxReplyBytes > 0 && received.size() > m_maxReplyBytes) {
            result.tooLarge = true;
            received = QByteArray();
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Qt tells when a body has gone out, but not when a bare request head has:
    // without a body the two limits make one for the whole wait.
    const int firstWait = body.isEmpty() && m_connectTimeoutMs > 0 && m_receiveTimeoutMs > 0
                              ? m_connectTimeoutMs + m_receiveTimeoutMs
                          : body.isEmpty() ? 0
                                           : m_connectTimeoutMs;
    arm(connectTimer, firstWait);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    connectTimer.stop();
    transferTimer.stop();

    const QNetworkReply::NetworkError error = reply->error();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Qt rewinds the body for a 307 or 308 even when it follows no redirect; the
    // status line is the answer then.
    const bool rewound = error == QNetworkReply::ContentReSendError &&
                         (status.toInt() == 307 || status.toInt() == 308);
    // Errors below 200 are the connection's; the others name an HTTP status.
    const bool broken = !rewound && ((error > QNetworkReply::NoError && error < 200) ||
                                     error == QNetworkReply::ContentReSendError ||
                                     error == QNetworkReply::ProtocolFailure ||
                                     error == QNetworkReply::ProtocolUnknownError);
    const bool receiving = (sent && device.AllRead()) || headers || status.isValid();
    result.requestSent = (sent || headers || status.isValid()) && device.AllRead();
    if (result.tooLarge) {
        result.errorText =
            kReceiveError +
            QStringLiteral(": the reply is larger than %1 bytes").arg(m_maxReplyBytes);
    } else if (timedOut) {
        result.timedOut = true;
        result.errorText = (receiving ? kReceiveError : kSendError) + kTimeoutDetail;
    } else if (status.isValid() && !broken) {
        result.answered = true;
        result.status = status.toInt();
        received.append(reply->readAll());
        result.body = std::move(received);
        for (const auto &pair : reply->rawHeaderPairs())
            result.headers.append(pair);
    } else if (error == QNetworkReply::RemoteHostClosedError ||
               error == QNetworkReply::ContentReSendError) {
        // The peer hung up on a connection that was made; Qt would have sent the
        // request again.
        result.connectionClosed = true;
        result.errorText = receiving || device.AllRead() ? kReceiveError : kSendError;
    } else {
        result.errorText =
            (receiving ? kReceiveError : kSendError) + QStringLiteral(": ") + reply->errorString();
    }
    delete reply.data();
    return result;
}

HttpReply HttpExchange::Execute() const
{
    constexpr int kMaxRedirects = 20;
    Hop hop{QUrl(m_url),
            m_method == Method::Get ? QByteArrayLiteral("GET") : QByteArrayLiteral("POST"),
            m_method == Method::Get ? QByteArray() : m_body};
    if (!hop.url.isValid() || hop.url.host().isEmpty() ||
        (hop.url.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) != 0 &&
         !IsHttps(hop.url))) {
        HttpReply result;
        result.errorText = kSendError + QStringLiteral(": invalid address ") + m_url;
        return result;
    }
    if (!m_headerError.isEmpty()) {
        HttpReply result;
        result.errorText = kSendError + QStringLiteral(": ") + m_headerError;
        return result;
    }
    if (IsHttps(hop.url) && !m_trustedFileError.isEmpty()) {
        HttpReply result;
        result.errorText = kSendError + QStringLiteral(": ") + m_trustedFileError;
        return result;
    }

    // A manager of the calling thread for this one exchange: no connection, cookie
    // or thread is shared with another request.
    QNetworkAccessManager manager;
    manager.setCookieJar(nullptr);
    for (int redirects = 0;; ++redirects) {
        HttpReply reply = Send(hop.url, hop.verb, hop.body, manager);
        GiveBackNetworkBuffers(reply);
        const QByteArray location = reply.Header("Location");
        const bool sameRequest = reply.status == 307 || reply.status == 308;
        const bool redirect = reply.answered && (reply.status == 301 || reply.status == 302 ||
                                                 reply.status == 303 || sameRequest);
        if (m_redirects == Redirects::None || !redirect || location.isEmpty() ||
            (m_redirects == Redirects::SameRequest && !sameRequest))
            return reply;
        const QUrl next = hop.url.resolved(QUrl::fromEncoded(location));
        if (redirects >= kMaxRedirects || !next.isValid() || (IsHttps(hop.url) && !IsHttps(next)) ||
            (!IsHttps(next) && next.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive))) {
            HttpReply refused;
            refused.errorText = kReceiveError + QStringLiteral(": redirect refused to ") +
                                QString::fromUtf8(location);
            return refused;
        }
        // 307 and 308 repeat the request as it was; the others fetch the new place.
        if (reply.status != 307 && reply.status != 308) {
            hop.verb = QByteArrayLiteral("GET");
            hop.body.clear();
        }
        hop.url = next;
    }
}
