#include "SoapClient.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include "SoapTimeouts.h"
#include "SoapXml.h"
#include "app/Text.h"

QDomElement SoapReply::Body() const
{
    return SoapXml::Child(document.documentElement(), QStringLiteral("Body"));
}

QDomElement SoapReply::Content() const
{
    return Body().firstChildElement();
}

SoapClient::SoapClient(const QString &address, SoapVersion version)
    : m_address(address)
    , m_version(version)
{
}

void SoapClient::SetTimeouts(int connectMs, int sendMs, int receiveMs)
{
    m_connectMs = connectMs;
    m_sendMs = sendMs;
    m_receiveMs = receiveMs;
}

SoapReply SoapClient::Call(const QString &operation, const QString &action,
                           const QByteArray &envelope)
{
    SoapReply result;
    const QUrl url(m_address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        result.error = SoapError::InvalidAddress;
        result.errorText = Tr("Servis adresi geçersiz.");
        return result;
    }

    QNetworkAccessManager manager;
    manager.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    if (m_version == SoapVersion::Soap12) {
        request.setHeader(
            QNetworkRequest::ContentTypeHeader,
            QStringLiteral("application/soap+xml; charset=utf-8; action=\"%1\"").arg(action));
    } else {
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QStringLiteral("text/xml; charset=utf-8"));
        request.setRawHeader("SOAPAction", '"' + action.toUtf8() + '"');
    }
    if (BeforePost)
        BeforePost(request);

    QNetworkReply *reply = manager.post(request, envelope);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    enum class Phase { Connect, Send, Receive } phase = Phase::Connect;
    bool timedOut = false;
    const auto arm = [&timer](int ms) {
        const int scaled = SoapTimeouts::Scaled(ms);
        if (scaled > 0)
            timer.start(scaled);
        else
            timer.stop();
    };
    QObject::connect(&timer, &QTimer::timeout, reply, [&timedOut, reply] {
        timedOut = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::uploadProgress, reply, [&](qint64 sent, qint64) {
        if (phase == Phase::Connect && sent > 0) {
            phase = Phase::Send;
            arm(m_sendMs);
        }
    });
    QObject::connect(reply, &QNetworkReply::requestSent, reply, [&] {
        phase = Phase::Receive;
        arm(m_receiveMs);
    });
    const auto answerArrives = [&] {
        phase = Phase::Receive;
        arm(m_receiveMs);
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, answerArrives);
    QObject::connect(reply, &QNetworkReply::readyRead, reply, answerArrives);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    arm(m_connectMs);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    timer.stop();

    result.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.raw = reply->readAll();
    const QNetworkReply::NetworkError networkError = reply->error();
    const QString networkText = reply->errorString();
    QObject::disconnect(reply, nullptr, nullptr, nullptr);
    delete reply;

    if (timedOut) {
        result.error = SoapError::Timeout;
        result.errorText = Tr("Servis zaman aşımına uğradı.");
        result.raw.clear();
        return result;
    }
    if (result.httpStatus == 0 ||
        (networkError != QNetworkReply::NoError && result.raw.isEmpty())) {
        result.error = SoapError::Transport;
        result.errorText = networkText;
        return result;
    }
    if (AfterExecute)
        AfterExecute(operation, result.raw);

    QString parseError;
    if (!SoapXml::Parse(result.raw, result.document, &parseError) ||
        SoapXml::LocalName(result.document.documentElement()) != QLatin1String("Envelope") ||
        result.Body().isNull()) {
        result.document = QDomDocument();
        if (networkError != QNetworkReply::NoError) {
            result.error = SoapError::Transport;
            result.errorText = networkText;
        } else {
            result.error = SoapError::BadResponse;
            result.errorText = Tr("Servisin yanıtı okunamadı.");
        }
        return result;
    }
    if (SoapFault::FromElement(result.Content(), result.fault)) {
        result.error = SoapError::Fault;
        result.errorText = result.fault.reason.isEmpty() ? result.fault.code : result.fault.reason;
        return result;
    }
    if (networkError != QNetworkReply::NoError) {
        result.error = SoapError::Transport;
        result.errorText = networkText;
    }
    return result;
}
