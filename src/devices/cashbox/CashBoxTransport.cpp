/*
 * Builds, sends and reads the messages exchanged with a cash box. On the ZeroMQ route ZmqIstegi
 * makes the frame, ZmqBaglantisi carries it and hands back the raw text, and CevabiOku turns that
 * text into a Cevap. On the HTTP side Imzala only prepares a signed body, while RestPost performs
 * the whole exchange. An unusable address, a socket error or an unreadable reply leaves as
 * IstekHatasi, whereas a reply that did not come in time is just a false from Iste. The socket
 * inside a ZmqBaglantisi is the state that lasts between its calls.
 */
#include "CashBoxTransport.h"

#include <optional>

#include <QCryptographicHash>
#include <QSslCertificate>
#include <QThread>

#include <zmq.hpp>

#include "DeviceTiming.h"
#include "JsonReader.h"
#include "app/Deployment.h"
#include "app/Text.h"

namespace CashBox {

namespace {
constexpr int kPollMs = 100;

bool Durduruldu()
{
    // The flag belongs to the thread that runs Iste, so requestInterruption() on that thread ends
    // the wait after the current pause.
    const QThread *t = QThread::currentThread();
    return t && t->isInterruptionRequested();
}
} // namespace

QString BaglantiKurulamadi()
{
    return Tr("Vergi Token cihazına bağlantı kurulamadı.");
}

QString CevapBosGeldi()
{
    return Tr("Vergi Token cihazına bağlanıldı, ancak cihazın cevabı boş geldi.");
}

QString BelgeCevabiAlinamadi(const QString &ayrinti)
{
    return Tr("Vergi Token cihazına bağlanıldı, ancak belgenin cevabı alınamadı (%1). Belge "
              "kasada kayıtlı olabilir; bir sonraki \"Kaydet\" ile belgenin durumu kasadan "
              "sorulacaktır.")
        .arg(ayrinti);
}

QString BuyukBelgeCevabi(qsizetype bayt)
{
    return BelgeCevabiAlinamadi(
        Tr("cevap %1 bayt; en çok %2 bayt okunur").arg(bayt).arg(kBelgeCevabiSiniri));
}

QString ZmqIstegi(const QString &operationId, const JsonValue *parameters)
{
    JsonValue frame = JsonValue::Object();
    if (parameters)
        frame.Add(QStringLiteral("parameters"), *parameters);
    frame.Add(QStringLiteral("operationId"), JsonValue::String(operationId));
    frame.Add(QStringLiteral("version"), JsonValue::Integer(1));
    return frame.ToJson();
}

QString MetinOku(const JsonValue &object, const char *name)
{
    // Absent and JSON null both end as an empty text, so a caller that must tell them apart has to
    // use Find itself. An object or array comes back as its JSON text.
    const JsonValue *v = object.Find(QLatin1String(name));
    if (!v)
        return QString();
    if (v->IsString() || v->IsNumber())
        return v->Text();
    if (v->IsBool())
        return v->BoolValue() ? QStringLiteral("true") : QStringLiteral("false");
    if (v->IsNull())
        return QString();
    return v->ToJson();
}

int TamsayiOku(const JsonValue &object, const char *name, int otherwise)
{
    const JsonValue *v = object.Find(QLatin1String(name));
    if (!v || !(v->IsNumber() || v->IsString()))
        return otherwise;
    bool ok = false;
    // The literal 0 and the string "0" both give 0, while "12.5" or a number beyond the range of
    // int gives `otherwise`.
    const int n = v->Text().trimmed().toInt(&ok);
    return ok ? n : otherwise;
}

Cevap CevabiOku(const QString &text)
{
    Cevap c;
    QString error;
    // A valid JSON array parses without an error text; the fallback wording covers that case.
    if (!JsonReader::Parse(text, c.kok, &error) || !c.kok.IsObject())
        throw IstekHatasi{Tr("Vergi Token cihazının yanıtı okunamadı: %1")
                              .arg(error.isEmpty() ? Tr("JSON nesnesi değil") : error)};
    // A missing code becomes kKodYok (-99), which differs from the 0 that means success.
    c.code = TamsayiOku(c.kok, "code");
    c.message = MetinOku(c.kok, "message");
    if (const JsonValue *d = c.kok.Find(QStringLiteral("data")); d && d->IsObject()) {
        c.data = *d;
        c.dataVar = true;
    }
    return c;
}

// --- ZeroMQ -------------------------------------------------------------------

struct ZmqBaglantisi::Impl
{
    // Declared before the socket because the socket is built from it; members are destroyed in
    // reverse order, so the socket also goes first.
    zmq::context_t context;
    zmq::socket_t socket{context, zmq::socket_type::req};
};

ZmqBaglantisi::ZmqBaglantisi(const QString &host, const QString &port)
{
    bool portOk = false;
    const int portNumber = port.trimmed().toInt(&portOk);
    if (!portOk || portNumber <= 0 || portNumber > 65535)
        throw IstekHatasi{Tr("Vergi Token cihazının port numarası geçersiz: %1").arg(port)};
    try {
        m_impl = std::make_unique<Impl>();
        // A request that was never answered is dropped when the socket closes.
        m_impl->socket.set(zmq::sockopt::linger, 0);
        // A reply far over any limit is refused by the library instead of held in memory.
        m_impl->socket.set(zmq::sockopt::maxmsgsize, int64_t(4 * kKontrolBandiSiniri));
        const QString endpoint = QStringLiteral("tcp://") + host.trimmed() + QLatin1Char(':') +
                                 QString::number(portNumber);
        // A ZeroMQ connect over tcp returns before the peer answers: a cash box that is switched
        // off raises nothing here and shows only as a missing reply in Iste.
        m_impl->socket.connect(endpoint.toStdString());
    } catch (const zmq::error_t &e) {
        m_impl.reset();
        throw IstekHatasi{Tr("Vergi Token cihazının adresi kullanılamıyor (%1:%2): %3")
                              .arg(host, port, QString::fromUtf8(e.what()))};
    }
}

ZmqBaglantisi::~ZmqBaglantisi()
{
    if (!m_impl)
        return;
    // The socket goes before its context, because closing a context waits for the sockets still
    // open in it. No exception may leave a destructor.
    try {
        m_impl->socket.close();
        m_impl->context.close();
    } catch (...) {
    }
}

bool ZmqBaglantisi::Iste(const QString &request, int limitMs, QString &reply, bool *bos)
{
    reply.clear();
    if (bos)
        *bos = false;
    const QByteArray bytes = request.toUtf8();
    bool sent = false;
    try {
        sent = m_impl->socket
                   .send(zmq::buffer(bytes.constData(), size_t(bytes.size())),
                         zmq::send_flags::dontwait)
                   .has_value();
    } catch (const zmq::error_t &e) {
        throw IstekHatasi{QString::fromUtf8(e.what())};
    }
    // The one reply of a request socket: after a blank one nothing more comes.
    bool awaiting = sent;
    // Takes at most one message off the socket and does not block. Once a message was taken,
    // `awaiting` keeps it from calling recv again, which a request socket refuses until the next
    // send.
    const auto read = [&]() -> QString {
        if (!awaiting)
            return QString();
        zmq::message_t message;
        try {
            if (!m_impl->socket.recv(message, zmq::recv_flags::dontwait))
                return QString();
        } catch (const zmq::error_t &e) {
            throw IstekHatasi{QString::fromUtf8(e.what())};
        }
        awaiting = false;
        return QString::fromUtf8(static_cast<const char *>(message.data()),
                                 qsizetype(message.size()));
    };
    QString got = read();
    int pauses = 0;
    // With limitMs 250 the loop pauses at 0, 100 and 200 ms, so there are 3 pauses and 4 reads;
    // with 0 the single read above is all. The product is made in qint64 so that a long limit
    // cannot overflow int.
    while (got.trimmed().isEmpty() && qint64(pauses) * kPollMs < limitMs && !Durduruldu()) {
        DeviceTiming::Duraklat(kPollMs);
        ++pauses;
        got = read();
    }
    if (got.trimmed().isEmpty()) {
        // True only if the request went out and a message was taken, so the caller can tell a
        // blank answer from silence.
        if (bos)
            *bos = sent && !awaiting;
        return false;
    }
    reply = got;
    return true;
}

// --- signed HTTP ------------------------------------------------------------------

ImzaliGovde Imzala(const QString &compactJson, const QString &merchantKey)
{
    // The hash covers the plain Base64 text; "=" is escaped only after signing. "{}" gives "e30=",
    // is signed in that form and is sent as "e30%3D".
    const QString data = QString::fromLatin1(compactJson.toUtf8().toBase64());
    const QString hex = QString::fromLatin1(
        QCryptographicHash::hash((data + merchantKey).toUtf8(), QCryptographicHash::Sha1).toHex());
    const QString sign = QString::fromLatin1(hex.toLower().toUtf8().toBase64());
    ImzaliGovde g;
    g.data = QString(data).replace(QLatin1Char('='), QStringLiteral("%3D"));
    g.sign = QString(sign).replace(QLatin1Char('='), QStringLiteral("%3D"));
    return g;
}

// --- REST ---------------------------------------------------------------------------

QString RestAdresi(const QString &ipno, const QString &path)
{
    // The two parts are joined as they are: the path must bring its own leading slash or be empty.
    if (ipno.contains(QLatin1String("http")))
        return ipno + path;
    return QStringLiteral("https://") + ipno + path;
}

HttpReply RestPost(const QString &url, const QByteArray &body, const QByteArray &contentType)
{
    HttpExchange ex;
    ex.SetUrl(url);
    ex.SetMethod(HttpExchange::Method::Post);
    ex.SetHeader("Accept", HttpExchange::kRestAccept);
    ex.SetHeader("Accept-Charset", HttpExchange::kRestAcceptCharset);
    ex.SetHeader("Content-Type", contentType);
    ex.SetFollowRedirects(true);
    ex.SetTimeouts(kHttpZamanAsimiMs, kHttpZamanAsimiMs);
    const QString ca = Deployment::Value(QStringLiteral("CashBoxCaCertificates"), QString());
    // A blank setting leaves the certificates of the exchange untouched.
    if (!ca.trimmed().isEmpty())
        ex.SetTrustedCertificates(QSslCertificate::fromPath(ca.trimmed()));
    ex.SetBody(body);
    const HttpReply reply = ex.Execute();
    DeviceTiming::Duraklat(100);
    return reply;
}

QString WebkassaFisSitesi()
{
    return Deployment::Value(QStringLiteral("WebkassaReceiptSite"),
                             QStringLiteral("https://webkassa.kz/"));
}

} // namespace CashBox
