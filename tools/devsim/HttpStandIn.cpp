/*
 * Runs a local HTTP or HTTPS server whose replies come from a JSON scenario, from a device
 * service, or from both, with optional delays and broken connections. Incoming bytes collect in a
 * per-connection buffer; Serve cuts requests out of it, Scenario picks a reply object, and Answer
 * turns that object into timed writes or an abort. The scenario and its counters are shared by all
 * connections, while a busy flag keeps the replies on one connection in order. RunHttpStandIn
 * configures the service and scenario before it listens, and the entry points at the end only
 * choose a name and a service.
 */
#include "HttpStandIn.h"

#include "LoyaltyService.h"

#include <cstdio>
#include <memory>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTimer>

namespace {

using Request = HttpRequest;

// The scripted replies, used up in order of the file.
class Scenario
{
public:
    // Replaces the whole scenario, at startup or when a client sends one to /__scenario. Text that
    // does not parse to a JSON object returns before anything is cleared, so the previous entries
    // and their counters stay in force.
    bool Load(const QByteArray &json, QString &error)
    {
        QJsonParseError parseError;
        const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
        if (!doc.isObject()) {
            error = parseError.errorString();
            return false;
        }
        m_entries.clear();
        // "times" becomes the entry's counter. Without it the counter is -1, and an entry with 0
        // is never chosen.
        for (const QJsonValue &v : doc.object().value(QStringLiteral("replies")).toArray())
            m_entries.append({v.toObject(), v.toObject().value(QStringLiteral("times")).toInt(-1)});
        m_default = doc.object().value(QStringLiteral("default")).toObject();
        return true;
    }

    // An entry names the operation of a JSON body: replies are chosen once
    // the whole request is in.
    bool MatchesOnBody() const
    {
        // One such entry is enough to delay the choice for every request, also for those on other
        // paths, and it still counts after its own replies are used up.
        for (const Entry &e : m_entries) {
            if (e.reply.contains(QStringLiteral("operation")))
                return true;
        }
        return false;
    }

    // `scripted` tells whether an entry or the default answered.
    QJsonObject Take(const Request &r, bool *scripted = nullptr)
    {
        if (scripted)
            *scripted = true;
        // The first entry that matches and has replies left wins, so order matters. With a 503
        // entry of "times" 1 followed by an unlimited 200 entry for the same path, the first
        // request gets 503 and all later ones get 200.
        for (Entry &e : m_entries) {
            const QString path = e.reply.value(QStringLiteral("path")).toString();
            const QString method = e.reply.value(QStringLiteral("method")).toString();
            // An absent path or "*" matches everything. The comparison is with the whole request
            // target, query included, so an entry for "/a" does not match "/a?x=1".
            if (!path.isEmpty() && path != QLatin1String("*") && path.toUtf8() != r.path)
                continue;
            if (!method.isEmpty() && method.toUtf8().toUpper() != r.method)
                continue;
            // REST services that name the operation in the body.
            const QString operation = e.reply.value(QStringLiteral("operation")).toString();
            // A body that is not a JSON object yields an empty operation here and so fails to
            // match an entry that names one.
            if (!operation.isEmpty() && QJsonDocument::fromJson(r.body)
                                                .object()
                                                .value(QStringLiteral("operation"))
                                                .toString() != operation)
                continue;
            if (e.remaining == 0)
                continue;
            // Counted down only after path, method and operation have all matched, so requests
            // meant for other entries do not use this one up. Negative counters are left alone.
            if (e.remaining > 0)
                --e.remaining;
            return e.reply;
        }
        // The default counts as scripted: with one in place, unmatched requests get it and do not
        // fall through to the service.
        if (!m_default.isEmpty())
            return m_default;
        if (scripted)
            *scripted = false;
        return QJsonObject{{QStringLiteral("status"), 404},
                           {QStringLiteral("body"), QStringLiteral("no scripted reply")}};
    }

private:
    struct Entry
    {
        QJsonObject reply;
        int remaining; // -1: no limit
    };
    QList<Entry> m_entries;
    QJsonObject m_default;
};

class Server : public QTcpServer
{
public:
    Server(const QString &journal, QSslCertificate certificate, QSslKey key)
        : m_journal(journal)
        , m_certificate(std::move(certificate))
        , m_key(std::move(key))
    {
    }
    Scenario scenario;
    HttpDeviceService *service = nullptr; // answers what the scenario leaves

protected:
    // Takes over each accepted descriptor itself, so the sockets are driven by the signals
    // connected here and not through the server's pending connection queue.
    void incomingConnection(qintptr descriptor) override
    {
        QTcpSocket *socket = nullptr;
        if (m_certificate.isNull()) {
            socket = new QTcpSocket(this);
            socket->setSocketDescriptor(descriptor);
        } else {
            auto *tls = new QSslSocket(this);
            tls->setSocketDescriptor(descriptor);
            // Certificate and key have to be set before startServerEncryption, because the
            // handshake presents them to the client.
            tls->setLocalCertificate(m_certificate);
            tls->setPrivateKey(m_key);
            tls->setPeerVerifyMode(QSslSocket::VerifyNone);
            connect(tls, &QSslSocket::sslErrors, tls, [tls] { tls->abort(); });
            tls->startServerEncryption();
            socket = tls;
        }
        // Held by shared pointer because the read handler and the timers started in Answer both
        // use it, and a timer can fire after the socket is gone.
        auto state = std::make_shared<Connection>();
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, state] {
            state->buffer += socket->readAll();
            Serve(socket, state);
        });
        // Deletion waits for the event loop, so an abort() inside Serve or Answer does not destroy
        // the socket while those methods are still on the stack.
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

private:
    struct Connection
    {
        QByteArray buffer;
        bool busy = false;      // a reply is being written
        bool haveReply = false; // the headers of the next request are read
        // False when Take found neither an entry nor a default; a service, if there is one, then
        // answers in place of the 404.
        bool scripted = true;
        // Kept between reads, since it may be chosen from the headers while the body is still
        // arriving.
        QJsonObject reply;
    };
    using State = std::shared_ptr<Connection>;

    // Takes every complete request off the buffer; a reply in progress holds the rest.
    void Serve(QTcpSocket *socket, const State &state)
    {
        // Runs again on each read and after each finished reply. An incomplete request stays in
        // the buffer and its headers are parsed afresh next time; haveReply stops that second pass
        // from taking another scenario entry.
        while (!state->busy) {
            QByteArray &buffer = state->buffer;
            const int end = buffer.indexOf("\r\n\r\n");
            if (end < 0)
                return;
            Request r;
            // Splitting at the line feed leaves a carriage return on each line, which trimmed()
            // removes.
            const QList<QByteArray> lines = buffer.left(end).split('\n');
            const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
            r.method = first.value(0).toUpper();
            r.path = first.value(1);
            for (int i = 1; i < lines.size(); ++i) {
                // Only the first colon separates name from value, so "Host: a:80" gives the value
                // "a:80". Lines without a colon, or starting with one, are skipped.
                const int colon = lines[i].indexOf(':');
                if (colon > 0)
                    r.headers.append(
                        {lines[i].left(colon).trimmed(), lines[i].mid(colon + 1).trimmed()});
            }
            // A missing or non-numeric Content-Length converts to 0, and the request then ends
            // with its headers.
            const qsizetype length = r.Header("Content-Length").toLongLong();
            const bool control = r.path == "/__scenario";
            const bool needsBody = scenario.MatchesOnBody();
            if (!control && !state->haveReply && !needsBody) {
                // Chosen once the headers are in, so that a drop can come before the body.
                state->reply = scenario.Take(r, &state->scripted);
                state->haveReply = true;
                if (state->reply.value(QStringLiteral("action")).toString() ==
                    QLatin1String("drop-on-headers")) {
                    // Journalled as incomplete and with an empty body, because r.body has not been
                    // filled yet.
                    Journal(r, false);
                    buffer.clear();
                    // Set before the abort and not reset, so nothing more is served on this
                    // connection.
                    state->busy = true;
                    socket->abort();
                    return;
                }
            }
            // The 4 is the blank line's "\r\n\r\n". With end at 40 and a length of 10, the request
            // is whole once 54 bytes are buffered; anything beyond that belongs to the next
            // request.
            if (buffer.size() < end + 4 + length)
                return;
            r.body = buffer.mid(end + 4, length);
            buffer.remove(0, end + 4 + length);
            if (!control && !state->haveReply) {
                state->reply = scenario.Take(r, &state->scripted);
                state->haveReply = true;
            }
            // Control requests are handled here, before the journal and the service, and use up no
            // scenario entry. Their answer is written at once, so the loop simply goes on to the
            // next request.
            if (control) {
                QString error;
                const bool ok = scenario.Load(r.body, error);
                Write(socket, ok ? 204 : 400, {}, ok ? QByteArray() : error.toUtf8());
                continue;
            }
            // Written before the service answers, so Decorate runs ahead of any change that Answer
            // makes for this request.
            Journal(r, true);
            if (!state->scripted && service) {
                state->reply = service->Answer(r);
            } else if (service && state->reply.value(QStringLiteral("afterService")).toBool()) {
                // The service does the work; the scripted entry only decides how
                // its answer travels (lost, late, cut).
                QJsonObject done = service->Answer(r);
                // Only these keys come from the entry; status, headers and body are the service's.
                // An entry with "afterService" and "action": "drop" lets the service process the
                // request while the client receives no answer.
                for (const char *key : {"action", "delayMs", "stallMs"}) {
                    const QString k = QString::fromLatin1(key);
                    if (state->reply.contains(k))
                        done.insert(k, state->reply.value(k));
                }
                state->reply = done;
            }
            // Ends the loop until the reply is out. haveReply is cleared so that the next request
            // on this connection chooses its own.
            state->busy = true;
            state->haveReply = false;
            Answer(socket, state->reply, state);
        }
    }

    // Sends the reply object from a timer, even for a delay of 0, and then calls Serve again.
    // Without that call, requests already in the buffer would wait until the client sent more
    // bytes.
    void Answer(QTcpSocket *socket, const QJsonObject &reply, const State &state)
    {
        const QString action = reply.value(QStringLiteral("action")).toString();
        if (action == QLatin1String("drop")) {
            socket->abort();
            return;
        }
        // The client may disconnect during the delay, which deletes the socket; the guarded
        // pointer then reads as null and the callback stops.
        QPointer<QTcpSocket> guard(socket);
        const int delay = reply.value(QStringLiteral("delayMs")).toInt();
        QTimer::singleShot(delay, this, [this, guard, reply, action, state] {
            if (!guard)
                return;
            QList<QPair<QByteArray, QByteArray>> headers;
            const QJsonObject h = reply.value(QStringLiteral("headers")).toObject();
            for (auto it = h.begin(); it != h.end(); ++it)
                headers.append({it.key().toUtf8(), it.value().toString().toUtf8()});
            int status = reply.value(QStringLiteral("status")).toInt(200);
            const QString redirect = reply.value(QStringLiteral("redirect")).toString();
            if (!redirect.isEmpty()) {
                headers.append({"Location", redirect.toUtf8()});
                // A redirect without a status becomes 302, while an explicit one such as 307 is
                // kept.
                if (!reply.contains(QStringLiteral("status")))
                    status = 302;
            }
            const QByteArray body =
                reply.contains(QStringLiteral("bodyBase64"))
                    ? QByteArray::fromBase64(
                          reply.value(QStringLiteral("bodyBase64")).toString().toLatin1())
                    : reply.value(QStringLiteral("body")).toString().toUtf8();
            const int stall = reply.value(QStringLiteral("stallMs")).toInt();
            if (action == QLatin1String("drop-mid-body")) {
                // Announces the full length but sends half: for a 10-byte body the header says 10
                // and 5 bytes follow.
                Write(guard, status, headers, body.left(body.size() / 2), body.size());
                // abort() discards unsent data, so the first half is pushed out before it, with a
                // wait of at most one second.
                guard->flush();
                guard->waitForBytesWritten(1000);
                guard->abort();
                return;
            }
            if (stall <= 0) {
                Write(guard, status, headers, body);
                state->busy = false;
                Serve(guard, state);
                return;
            }
            const qsizetype half = body.size() / 2;
            // The busy flag stays set during the stall, so no other reply gets in between the
            // halves. A 7-byte body goes out as 3 bytes and then 4.
            Write(guard, status, headers, body.left(half), body.size());
            QTimer::singleShot(stall, this, [this, guard, rest = body.mid(half), state] {
                if (!guard)
                    return;
                guard->write(rest);
                state->busy = false;
                Serve(guard, state);
            });
        });
    }

    // A negative length announces the size of the body given; callers that send only a part pass
    // the full size. The text/plain type is added only if the headers name no Content-Type, in any
    // letter case.
    static void Write(QTcpSocket *socket, int status,
                      const QList<QPair<QByteArray, QByteArray>> &headers, const QByteArray &body,
                      qsizetype length = -1)
    {
        QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + " Scripted\r\n";
        bool hasType = false;
        for (const auto &h : headers) {
            out += h.first + ": " + h.second + "\r\n";
            hasType = hasType || h.first.compare("Content-Type", Qt::CaseInsensitive) == 0;
        }
        if (!hasType)
            out += "Content-Type: text/plain; charset=utf-8\r\n";
        out += "Content-Length: " + QByteArray::number(length < 0 ? body.size() : length) + "\r\n";
        out += "\r\n";
        out += body;
        socket->write(out);
    }

    // Appends one JSON object per line and closes the file on return, so the line is written
    // before the reply is sent. Without a journal path nothing is numbered and Decorate is not
    // called.
    void Journal(const Request &r, bool complete)
    {
        if (m_journal.isEmpty())
            return;
        QJsonArray headers;
        for (const auto &h : r.headers)
            headers.append(QJsonArray{QString::fromUtf8(h.first), QString::fromUtf8(h.second)});
        QJsonObject line{{QStringLiteral("seq"), ++m_seq},
                         {QStringLiteral("complete"), complete},
                         {QStringLiteral("method"), QString::fromUtf8(r.method)},
                         {QStringLiteral("path"), QString::fromUtf8(r.path)},
                         {QStringLiteral("headers"), headers},
                         {QStringLiteral("body"), QString::fromUtf8(r.body)},
                         {QStringLiteral("bodyBase64"), QString::fromLatin1(r.body.toBase64())}};
        if (service && complete)
            service->Decorate(r, line);
        QFile file(m_journal);
        if (file.open(QIODevice::Append | QIODevice::WriteOnly))
            file.write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
    }

    QString m_journal;
    QSslCertificate m_certificate;
    QSslKey m_key;
    int m_seq = 0;
};

} // namespace

namespace {

// The loyalty service with its options.
class LoyaltyDevice : public HttpDeviceService
{
public:
    QList<QCommandLineOption> Options() const override { return {m_apiKey, m_card}; }
    bool Configure(const QCommandLineParser &parser, QString &) override
    {
        m_service.SetApiKey(parser.value(m_apiKey).toUtf8());
        for (const QString &c : parser.values(m_card)) {
            // Splits at the last equals sign: "123=50" adds card 123 with 50 points. Without one,
            // left(-1) returns the whole text and the card starts with 0 points.
            const int eq = c.lastIndexOf(QLatin1Char('='));
            m_service.AddCard(c.left(eq), eq < 0 ? 0 : c.mid(eq + 1).toDouble());
        }
        return true;
    }
    QJsonObject Answer(const HttpRequest &r) override
    {
        return m_service.Answer(r.method, r.path, r.Header("ApiKey"), r.body);
    }

private:
    QCommandLineOption m_apiKey{QStringLiteral("api-key"),
                                QStringLiteral("loyalty: the ApiKey it accepts"),
                                QStringLiteral("key")};
    QCommandLineOption m_card{QStringLiteral("card"),
                              QStringLiteral("loyalty: a card account NUMBER=POINTS"),
                              QStringLiteral("card")};
    LoyaltyService m_service;
};

} // namespace

// Names compare without regard to case and the first match wins. An absent header gives an empty
// array, the same as a header with an empty value.
QByteArray HttpRequest::Header(const QByteArray &name) const
{
    for (const auto &h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    }
    return QByteArray();
}

// Builds the same kind of object as a scenario entry, so a service's reply passes through
// Server::Answer like a scripted one.
QJsonObject HttpJsonReply(int status, const QJsonObject &body)
{
    return QJsonObject{
        {QStringLiteral("status"), status},
        {QStringLiteral("headers"),
         QJsonObject{{QStringLiteral("Content-Type"), QStringLiteral("application/json")}}},
        {QStringLiteral("body"),
         QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact))}};
}

// Returns 1 if any setup step fails, otherwise the event loop's exit code. The service may be
// null; it is not owned here and has to outlive the call.
int RunHttpStandIn(int argc, char **argv, const char *name, HttpDeviceService *service)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("TCP port, 0 for any"),
                                  QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption scenario(QStringLiteral("scenario"),
                                      QStringLiteral("scenario JSON file"), QStringLiteral("file"));
    const QCommandLineOption journal(QStringLiteral("journal"),
                                     QStringLiteral("request journal (JSON lines)"),
                                     QStringLiteral("file"));
    const QCommandLineOption cert(QStringLiteral("tls-cert"),
                                  QStringLiteral("PEM certificate: serve HTTPS"),
                                  QStringLiteral("file"));
    const QCommandLineOption key(QStringLiteral("tls-key"), QStringLiteral("PEM private key"),
                                 QStringLiteral("file"));
    const QCommandLineOption maxSeconds(QStringLiteral("max-seconds"),
                                        QStringLiteral("stop after this many seconds"),
                                        QStringLiteral("seconds"), QStringLiteral("600"));
    parser.addOptions({port, scenario, journal, cert, key, maxSeconds});
    // The service's options must be registered before process(), which ends the program on an
    // unknown option.
    if (service)
        parser.addOptions(service->Options());
    parser.process(app);

    QSslCertificate certificate;
    QSslKey privateKey;
    if (parser.isSet(cert)) {
        QFile c(parser.value(cert)), k(parser.value(key));
        if (!c.open(QIODevice::ReadOnly) || !k.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "devsim %s: cannot read the certificate or key\n", name);
            return 1;
        }
        // The key is read as RSA in PEM form; content that does not parse so leaves a null object
        // and stops the start below.
        certificate = QSslCertificate(c.readAll(), QSsl::Pem);
        privateKey = QSslKey(k.readAll(), QSsl::Rsa, QSsl::Pem);
        if (certificate.isNull() || privateKey.isNull()) {
            std::fprintf(stderr, "devsim %s: unusable certificate or key\n", name);
            return 1;
        }
    }

    Server server(parser.value(journal), certificate, privateKey);
    if (service) {
        QString error;
        if (!service->Configure(parser, error)) {
            std::fprintf(stderr, "devsim %s: %s\n", name, qPrintable(error));
            return 1;
        }
        server.service = service;
    }
    if (parser.isSet(scenario)) {
        QFile f(parser.value(scenario));
        QString error;
        if (!f.open(QIODevice::ReadOnly) || !server.scenario.Load(f.readAll(), error)) {
            std::fprintf(stderr, "devsim %s: bad scenario %s\n", name, qPrintable(error));
            return 1;
        }
    }
    if (!server.listen(QHostAddress::LocalHost, quint16(parser.value(port).toUInt()))) {
        std::fprintf(stderr, "devsim %s: %s\n", name, qPrintable(server.errorString()));
        return 1;
    }
    // Converted to milliseconds, so the default of 600 stops the server after 600000 ms, whether
    // or not requests are still open.
    QTimer::singleShot(parser.value(maxSeconds).toInt() * 1000, &app, &QCoreApplication::quit);
    // Printed only once the port is listening, with the actual number, which matters when port 0
    // let the system choose. The flush is needed because output to a pipe is buffered.
    std::printf("READY 127.0.0.1:%u\n", unsigned(server.serverPort()));
    std::fflush(stdout);
    return app.exec();
}

int HttpStandInMain(int argc, char **argv)
{
    return RunHttpStandIn(argc, argv, "http", nullptr);
}

int LoyaltyStandInMain(int argc, char **argv)
{
    LoyaltyDevice device;
    return RunHttpStandIn(argc, argv, "loyalty", &device);
}
