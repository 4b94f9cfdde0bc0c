/*
 * Posts a SOAP envelope and turns whatever comes back into a SoapReply with one kind of error.
 * Call checks the address, sets up an HttpExchange from the client's and the deployment's
 * settings, and sorts out transport failures first. An answer that did arrive goes through Scan,
 * which streams only as far as the body's first element. Call itself builds a document only for a
 * Fault; otherwise that waits until the reply is asked for its Body or Content. Traced messages
 * pass through SoapMaskedBody on their way to the log.
 */
#include "SoapClient.h"

#include <QBuffer>
#include <QLoggingCategory>
#include <QUrl>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include "SoapInterface.h"
#include "SoapTimeouts.h"
#include "SoapXml.h"
#include "app/Deployment.h"
#include "app/Text.h"
#include "net/HttpExchange.h"

Q_LOGGING_CATEGORY(lcSoapTrace, "ruvo.soap.trace", QtWarningMsg)

namespace {

constexpr qint64 kDefaultMaxAnswerBytes = 128 * 1024 * 1024;
constexpr int kDefaultTimeoutMs = 120000;

bool TraceOn()
{
    return Deployment::Value(QStringLiteral("SoapTrace"), QStringLiteral("0")).trimmed() ==
               QLatin1String("1") ||
           lcSoapTrace().isDebugEnabled();
}

void Trace(const char *what, const QString &operation, const HttpHeaders &headers,
           const QByteArray &body)
{
    QByteArray lines;
    for (const auto &h : headers) {
        // Any header whose name holds "password", in any letter case, keeps its name in the log
        // and loses its value.
        const bool secret = h.first.toLower().contains("password");
        lines += h.first + ": " + (secret ? QByteArray("******") : h.second) + '\n';
    }
    qCInfo(lcSoapTrace).noquote() << what << operation << '\n'
                                  << QString::fromUtf8(lines + SoapMaskedBody(body));
}

// What one pass over the answer found, without keeping any of it.
struct EnvelopeScan
{
    // Speaks only for the part that was read, up to the body's first element; a fault further on
    // does not show here.
    bool wellFormed = false;
    QString envelopeNamespace; // empty when the root is no Envelope
    bool body = false;
    QString contentName;
    QString contentNamespace;
};

// Reads the head of the answer as a stream, up to the body's first element:
// an Envelope root and a Body found by name among the root's children. What
// follows is read by the caller (as a document when small, as a stream when
// a DataSet), which meets any fault in it.
EnvelopeScan Scan(const QByteArray &raw)
{
    EnvelopeScan scan;
    // Through a device the reader decodes a block at a time, never the whole answer.
    QBuffer buffer;
    buffer.setData(raw);
    buffer.open(QIODevice::ReadOnly);
    QXmlStreamReader reader(&buffer);
    int depth = 0;
    bool inBody = false;
    // Ends at the body's first element, so a large answer costs no more than its head.
    while (!reader.atEnd() && scan.contentName.isEmpty()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            // A root of another name, or an Envelope without a namespace, leaves the namespace
            // empty; no Body is looked for then.
            if (depth == 1 && reader.name() == QLatin1String("Envelope")) {
                scan.envelopeNamespace = reader.namespaceUri().toString();
            } else if (depth == 2 && !scan.envelopeNamespace.isEmpty() && !scan.body &&
                       reader.name() == QLatin1String("Body")) {
                scan.body = true;
                inBody = true;
            } else if (depth == 3 && inBody && scan.contentName.isEmpty()) {
                scan.contentName = reader.name().toString();
                scan.contentNamespace = reader.namespaceUri().toString();
            }
        } else if (token == QXmlStreamReader::EndElement) {
            // The Body has ended, so a child of a later sibling is not taken for its content.
            if (depth == 2)
                inBody = false;
            --depth;
        }
    }
    // With the content found, the scan stopped inside open elements and the depth is still 3.
    // Without it, the document must have closed back to 0; an empty Body therefore counts as well
    // formed, with an empty content name.
    scan.wellFormed = !reader.hasError() && (depth == 0 || !scan.contentName.isEmpty());
    return scan;
}

} // namespace

QDomElement SoapReply::Content() const
{
    return Body().firstChildElement();
}

QDomElement SoapReply::Body() const
{
    // Parsed once and kept, so `raw` must not change after the first use. A failed parse is kept
    // too, as an empty document: later calls return a null element without trying again. Copies
    // made of the reply after this share the document.
    if (!m_document) {
        m_document = std::make_shared<QDomDocument>();
        if (!SoapXml::Parse(raw, *m_document))
            *m_document = QDomDocument();
    }
    return SoapXml::Child(m_document->documentElement(), QStringLiteral("Body"));
}

QByteArray SoapMaskedBody(const QByteArray &body)
{
    QXmlStreamReader reader(body);
    QByteArray out;
    QXmlStreamWriter writer(&out);
    int masking = 0; // depth inside a password element
    while (!reader.atEnd()) {
        reader.readNext();
        // The output so far is thrown away, so a message that breaks off is never shown in part.
        if (reader.hasError())
            return QByteArray("(not XML, left out)");
        if (reader.isStartDocument() || reader.isEndDocument())
            continue;
        if (reader.isStartElement() &&
            (masking > 0 ||
             reader.name().contains(QLatin1String("password"), Qt::CaseInsensitive))) {
            // The counter holds how many elements are open from the password element down. One
            // with a single child runs through 1, 2, 1, 0: the start tag and the stars are written
            // at the first step, the end tag at the last, and nothing in between.
            if (masking++ == 0) {
                writer.writeCurrentToken(reader);
                writer.writeCharacters(QStringLiteral("******"));
            }
            continue;
        }
        if (reader.isEndElement() && masking > 0) {
            if (--masking == 0)
                writer.writeCurrentToken(reader);
            continue;
        }
        if (masking > 0)
            continue;
        writer.writeCurrentToken(reader);
    }
    return out;
}

int SoapClient::DefaultTimeout()
{
    bool ok = false;
    const int ms =
        Deployment::Value(QStringLiteral("SoapTimeoutMs"), QString::number(kDefaultTimeoutMs))
            .trimmed()
            .toInt(&ok);
    // 0 is kept because it means no limit; a negative number or text that is no number falls back
    // to the default.
    return ok && ms >= 0 ? ms : kDefaultTimeoutMs;
}

SoapClient::SoapClient(const QString &address, SoapVersion version)
    : m_address(address)
    , m_version(version)
{
    m_connectMs = m_sendMs = m_receiveMs = DefaultTimeout();
}

SoapReply SoapClient::Call(const SoapInterfaceDef &interfaceDef, const QString &operation,
                           const QByteArray &envelope)
{
    // The other Call reads the version from the member, so it is swapped for this one call and put
    // back afterwards. BeforePost and AfterExecute see the interface's version meanwhile.
    const SoapVersion own = m_version;
    m_version = interfaceDef.version;
    SoapReply reply = Call(operation, interfaceDef.Action(operation), envelope);
    m_version = own;
    return reply;
}

void SoapClient::SetTimeouts(int connectMs, int sendMs, int receiveMs)
{
    m_connectMs = connectMs;
    m_sendMs = sendMs;
    m_receiveMs = receiveMs;
}

qint64 SoapClient::MaxAnswerBytes()
{
    bool ok = false;
    const qint64 bytes = Deployment::Value(QStringLiteral("SoapMaxAnswerBytes"),
                                           QString::number(kDefaultMaxAnswerBytes))
                             .trimmed()
                             .toLongLong(&ok);
    // Unlike with the time-outs, 0 does not lift the limit here; it gives the default.
    return ok && bytes > 0 ? bytes : kDefaultMaxAnswerBytes;
}

SoapReply SoapClient::Call(const QString &operation, const QString &action,
                           const QByteArray &envelope)
{
    SoapReply result;
    // Strict mode refuses a malformed address instead of repairing it. Nothing is sent in that
    // case, and requestSent stays false.
    const QUrl url(m_address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        result.error = SoapError::InvalidAddress;
        result.errorText = Tr("Servis adresi geçersiz.");
        return result;
    }

    HttpExchange exchange;
    exchange.SetUrl(m_address.trimmed());
    exchange.SetMethod(HttpExchange::Method::Post);
    exchange.RemoveHeader("Accept");
    exchange.RemoveHeader("Accept-Charset");
    // SOAP 1.2 carries the action as a parameter of the content type, SOAP 1.1 in a header of its
    // own, in quotes.
    if (m_version == SoapVersion::Soap12) {
        exchange.SetHeader("Content-Type", "application/soap+xml; charset=utf-8; action=\"" +
                                               action.toUtf8() + '"');
    } else {
        exchange.SetHeader("Content-Type", "text/xml; charset=utf-8");
        exchange.SetHeader("SOAPAction", '"' + action.toUtf8() + '"');
    }
    exchange.SetBody(envelope);
    // Scaled for each call, so the client's getters keep giving the values that were set.
    exchange.SetTimeouts(SoapTimeouts::Scaled(m_connectMs), SoapTimeouts::Scaled(m_sendMs),
                         SoapTimeouts::Scaled(m_receiveMs));
    exchange.SetRedirects(HttpExchange::Redirects::SameRequest);
    exchange.SetMaxReplyBytes(MaxAnswerBytes());
    exchange.SetTrustedCertificatesFile(
        Deployment::Value(QStringLiteral("SoapCaCertificates"), QString()));
    // Runs after the settings above, so the hook can override them, and before the trace, so that
    // headers it adds are logged too.
    if (BeforePost)
        BeforePost(exchange);
    const bool trace = TraceOn();
    if (trace)
        Trace("request", operation, exchange.Headers(), envelope);

    HttpReply http = exchange.Execute();
    if (trace)
        Trace("answer", operation, http.headers, http.body);
    // Set before the failures are sorted, because FateUnknown needs it for a time-out.
    result.requestSent = http.requestSent;
    // The three failures below return before status and raw answer are stored, and AfterExecute is
    // not called for them.
    if (http.tooLarge) {
        result.error = SoapError::TooLarge;
        result.errorText = Tr("Servisin yanıtı izin verilen boyutu aşıyor.");
        return result;
    }
    if (http.timedOut) {
        result.error = SoapError::Timeout;
        result.errorText = Tr("Servis zaman aşımına uğradı.");
        return result;
    }
    if (!http.answered) {
        if (http.AnswerLost()) {
            result.error = SoapError::AnswerLost;
            result.errorText = Tr("İstek gönderildi, yanıt alınamadı.");
        } else {
            result.error = SoapError::Transport;
            result.errorText = http.errorText;
        }
        return result;
    }

    result.httpStatus = http.status;
    // The body is moved out, so the trace above has to come first.
    result.raw = std::move(http.body);
    if (AfterExecute)
        AfterExecute(operation, result.raw);

    const bool statusOk = result.httpStatus >= 200 && result.httpStatus < 300;
    const QString httpText = QStringLiteral("HTTP %1").arg(result.httpStatus);
    const EnvelopeScan scan = Scan(result.raw);
    // The status alone does not decide yet, since a SOAP fault usually comes with HTTP 500. An
    // HTML page with status 500 gives Transport and "HTTP 500"; the same page with 200 gives
    // BadResponse.
    if (!scan.wellFormed || scan.envelopeNamespace.isEmpty() || !scan.body) {
        // An error status without a SOAP answer is the transport's.
        result.error = statusOk ? SoapError::BadResponse : SoapError::Transport;
        result.errorText = statusOk ? Tr("Servisin yanıtı okunamadı.") : httpText;
        return result;
    }
    if (scan.envelopeNamespace != SoapEnvelopeNamespace(m_version)) {
        result.error = SoapError::BadResponse;
        result.errorText = Tr("Servisin yanıtı başka bir SOAP sürümünde.");
        return result;
    }
    result.contentName = scan.contentName;
    result.contentNamespace = scan.contentNamespace;
    // Content() parses the whole answer, so the name is tested first and a large DataSet never
    // gets that far.
    if (scan.contentName == QLatin1String("Fault") &&
        SoapFault::FromElement(result.Content(), result.fault)) {
        result.error = SoapError::Fault;
        result.errorText = result.fault.Text();
        return result;
    }
    // A proper envelope under an error status that was not read as a fault: the call fails, but
    // the raw answer and the content name stay in the reply.
    if (!statusOk) {
        result.error = SoapError::Transport;
        result.errorText = httpText;
    }
    return result;
}
