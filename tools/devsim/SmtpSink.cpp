// `devsim smtp`: an SMTP server on 127.0.0.1 that keeps every mail it accepts.
// It offers STARTTLS when given --tls-cert and --tls-key (unless --no-starttls),
// AUTH LOGIN and PLAIN against --user and --password (then required before
// MAIL), and writes each message to <--out>/<n>.eml and one JSON line to
// --journal: {"seq", "from", "to": [...], "tls", "authUser", "authTls", "file"}.

#include <cstdio>
#include <memory>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTimer>

namespace {

// Filled once at startup and then read by reference from the server and its sessions, so it must
// outlive them.
struct Settings
{
    QSslCertificate certificate;
    QSslKey key;
    // True only when certificate and key files were opened and --no-starttls is absent.
    bool offerTls = false;
    // An empty name means that MAIL needs no login.
    QByteArray user;
    QByteArray password;
    QString out;
    QString journal;
};

// One client connection, from greeting to disconnect. Received bytes gather in m_buffer, and
// m_stage decides whether the next piece is a command, an answer within AUTH or the text of a
// mail. The object deletes itself when the socket disconnects; the settings and the counter belong
// to others and must live longer.
class Session : public QObject
{
public:
    Session(QSslSocket *socket, const Settings &settings, int *seq)
        : m_socket(socket)
        , m_settings(settings)
        , m_seq(seq)
    {
        connect(socket, &QSslSocket::readyRead, this, [this] { Read(); });
        // Both deletions wait for the event loop, because the signal can come while Read or Line
        // is still running, for instance out of the QUIT branch.
        connect(socket, &QSslSocket::disconnected, this, [this] {
            m_socket->deleteLater();
            deleteLater();
        });
        // Set when the handshake is complete, not when STARTTLS is received, so the journal's
        // "tls" tells of a connection that was really encrypted.
        connect(socket, &QSslSocket::encrypted, this, [this] { m_tls = true; });
        Send("220 devsim ESMTP ready");
    }

private:
    enum class Stage { Command, AuthUser, AuthPassword, AuthPlain, Data };

    void Send(const QByteArray &line) { m_socket->write(line + "\r\n"); }

    // TCP keeps no message borders: a chunk may hold half a line or several commands. The loop
    // takes whole pieces and leaves an unfinished rest in the buffer for the next call.
    void Read()
    {
        m_buffer += m_socket->readAll();
        for (;;) {
            if (m_stage == Stage::Data) {
                // Cuts the mail at the line with the single dot. For "Hi", CR LF, ".", CR LF,
                // "QUIT", CR LF the mark is found at 2: 4 bytes are kept, "Hi" with its line end,
                // and 7 are removed, which leaves QUIT as the next command.
                const qsizetype end = m_buffer.indexOf("\r\n.\r\n");
                // In an empty mail the dot comes first, and the CR LF before it has already gone
                // with the DATA line, so the longer mark cannot match.
                const bool onlyDot = m_buffer.startsWith(".\r\n");
                if (end < 0 && !onlyDot)
                    return;
                const QByteArray data = onlyDot ? QByteArray() : m_buffer.left(end + 2);
                m_buffer.remove(0, onlyDot ? 3 : end + 5);
                Store(data);
                m_stage = Stage::Command;
                continue;
            }
            const qsizetype nl = m_buffer.indexOf("\r\n");
            if (nl < 0)
                return;
            const QByteArray line = m_buffer.left(nl);
            m_buffer.remove(0, nl + 2);
            Line(line);
            // After QUIT the socket is closing, and lines still in the buffer are not to be
            // answered.
            if (m_socket->state() != QAbstractSocket::ConnectedState)
                return;
        }
    }

    // Shared end of AUTH LOGIN and AUTH PLAIN. A success notes the name, which opens MAIL, and
    // whether the password came over TLS. A failure leaves an earlier login as it was.
    bool CheckAuth(const QByteArray &user, const QByteArray &password)
    {
        const bool ok = user == m_settings.user && password == m_settings.password;
        if (ok) {
            m_authUser = QString::fromUtf8(user);
            m_authTls = m_tls;
        }
        Send(ok ? "235 2.7.0 Authentication successful" : "535 5.7.8 Authentication failed");
        return ok;
    }

    void Line(const QByteArray &line)
    {
        // Within an AUTH exchange the line is base64 data and must not be matched against the
        // commands. The stage moves on before the check, so a failed login returns to normal
        // commands.
        switch (m_stage) {
        case Stage::AuthUser:
            m_pendingUser = QByteArray::fromBase64(line);
            m_stage = Stage::AuthPassword;
            Send("334 UGFzc3dvcmQ6");
            return;
        case Stage::AuthPassword:
            m_stage = Stage::Command;
            CheckAuth(m_pendingUser, QByteArray::fromBase64(line));
            return;
        case Stage::AuthPlain: {
            m_stage = Stage::Command;
            // The decoded text is identity, NUL, user, NUL, password, so the user is part 1 and
            // the password part 2. value() gives an empty array for a part that is absent, where
            // an index would run past the end.
            const QList<QByteArray> parts = QByteArray::fromBase64(line).split('\0');
            CheckAuth(parts.value(1), parts.value(2));
            return;
        }
        default:
            break;
        }
        // The upper-case copy serves only to recognise the command. Arguments are cut from the
        // original line, since base64 and mailbox names depend on case.
        const QByteArray upper = line.toUpper();
        if (upper.startsWith("EHLO") || upper.startsWith("HELO")) {
            // Every line of a multi-line reply but the last has a hyphen after the code, and Send
            // adds the final CR LF. STARTTLS is no longer listed once TLS is on.
            QByteArray reply = "250-devsim\r\n";
            if (m_settings.offerTls && !m_tls)
                reply += "250-STARTTLS\r\n";
            reply += "250-AUTH LOGIN PLAIN\r\n250 8BITMIME";
            Send(reply);
        } else if (upper.startsWith("STARTTLS")) {
            if (!m_settings.offerTls || m_tls) {
                Send("502 5.5.1 Not offered");
                return;
            }
            // The client starts its handshake after this reply, so it must leave in plain text
            // before encryption begins; hence the flush.
            Send("220 2.0.0 Ready to start TLS");
            m_socket->flush();
            m_socket->setLocalCertificate(m_settings.certificate);
            m_socket->setPrivateKey(m_settings.key);
            m_socket->setPeerVerifyMode(QSslSocket::VerifyNone);
            m_socket->startServerEncryption();
            // Sender, recipients and login given in plain text do not carry over; the client has
            // to log in again under TLS.
            ResetEnvelope();
        } else if (upper.startsWith("AUTH LOGIN")) {
            // 10 is the length of "AUTH LOGIN". A user name sent on the same line skips the first
            // prompt.
            const QByteArray initial = line.mid(10).trimmed();
            if (initial.isEmpty()) {
                m_stage = Stage::AuthUser;
                Send("334 VXNlcm5hbWU6");
            } else {
                m_pendingUser = QByteArray::fromBase64(initial);
                m_stage = Stage::AuthPassword;
                Send("334 UGFzc3dvcmQ6");
            }
        } else if (upper.startsWith("AUTH PLAIN")) {
            const QByteArray initial = line.mid(10).trimmed();
            if (initial.isEmpty()) {
                m_stage = Stage::AuthPlain;
                Send("334 ");
            } else {
                const QList<QByteArray> parts = QByteArray::fromBase64(initial).split('\0');
                CheckAuth(parts.value(1), parts.value(2));
            }
        } else if (upper.startsWith("MAIL FROM:")) {
            // m_authUser is filled only by a successful login, so an empty one means not logged
            // in.
            if (!m_settings.user.isEmpty() && m_authUser.isEmpty()) {
                Send("530 5.7.0 Authentication required");
                return;
            }
            // Stored as sent, with angle brackets and parameters: "MAIL FROM:<a> SIZE=10" gives
            // "<a> SIZE=10". A null sender is therefore "<>", which is not empty and passes the
            // check at DATA.
            m_from = QString::fromUtf8(line.mid(10).trimmed());
            Send("250 2.1.0 OK");
        } else if (upper.startsWith("RCPT TO:")) {
            m_to.append(QString::fromUtf8(line.mid(8).trimmed()));
            Send("250 2.1.5 OK");
        } else if (upper.startsWith("DATA")) {
            if (m_from.isEmpty() || m_to.isEmpty()) {
                Send("503 5.5.1 Bad sequence");
                return;
            }
            m_stage = Stage::Data;
            Send("354 End data with <CR><LF>.<CR><LF>");
        } else if (upper.startsWith("RSET")) {
            // The login stays valid here, unlike in ResetEnvelope.
            m_from.clear();
            m_to.clear();
            Send("250 OK");
        } else if (upper.startsWith("NOOP")) {
            Send("250 OK");
        } else if (upper.startsWith("QUIT")) {
            Send("221 2.0.0 Bye");
            // Closes only after pending bytes are written, so the goodbye still reaches the
            // client.
            m_socket->disconnectFromHost();
        } else {
            Send("500 5.5.2 Unknown command");
        }
    }

    void ResetEnvelope()
    {
        m_from.clear();
        m_to.clear();
        m_authUser.clear();
    }

    void Store(QByteArray data)
    {
        // Dot-stuffing undone.
        data.replace("\r\n..", "\r\n.");
        // The first line has no CR LF before it, so the replacement above misses it: "..x" at the
        // start becomes ".x" here.
        if (data.startsWith(".."))
            data.remove(0, 1);
        // The counter is shared by all sessions, so mails are numbered in the order they were
        // completed. It begins at 1 in each run, and a file of the same name is overwritten, while
        // the journal is appended to.
        const int n = ++*m_seq;
        const QString file = QDir(m_settings.out).filePath(QStringLiteral("%1.eml").arg(n));
        QFile f(file);
        if (f.open(QIODevice::WriteOnly))
            f.write(data);
        // Closed before the journal line is written, so whoever follows the journal finds the
        // mail's text already on disk.
        f.close();
        if (!m_settings.journal.isEmpty()) {
            QFile j(m_settings.journal);
            if (j.open(QIODevice::Append | QIODevice::WriteOnly)) {
                const QJsonObject line{{QStringLiteral("seq"), n},
                                       {QStringLiteral("from"), m_from},
                                       {QStringLiteral("to"), QJsonArray::fromStringList(m_to)},
                                       {QStringLiteral("tls"), m_tls},
                                       {QStringLiteral("authUser"), m_authUser},
                                       {QStringLiteral("authTls"), m_authTls},
                                       {QStringLiteral("file"), file}};
                j.write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
            }
        }
        // The next mail needs its own sender and recipients, but the login holds for the whole
        // connection.
        m_from.clear();
        m_to.clear();
        Send("250 2.0.0 OK queued");
    }

    QSslSocket *m_socket;
    const Settings &m_settings;
    int *m_seq;
    QByteArray m_buffer;
    Stage m_stage = Stage::Command;
    bool m_tls = false;
    QByteArray m_pendingUser;
    QString m_authUser;
    bool m_authTls = false;
    QString m_from;
    QStringList m_to;
};

class Server : public QTcpServer
{
public:
    explicit Server(const Settings &settings)
        : m_settings(settings)
    {
    }

protected:
    // Replaces the plain socket Qt would create with one that can change to TLS later. It starts
    // unencrypted, and the session waits for STARTTLS.
    void incomingConnection(qintptr descriptor) override
    {
        auto *socket = new QSslSocket(this);
        socket->setSocketDescriptor(descriptor);
        new Session(socket, m_settings, &m_seq);
    }

private:
    const Settings &m_settings;
    int m_seq = 0;
};

} // namespace

int SmtpSinkMain(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("TCP port, 0 for any"),
                                  QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption cert(QStringLiteral("tls-cert"), QStringLiteral("PEM certificate"),
                                  QStringLiteral("file"));
    const QCommandLineOption key(QStringLiteral("tls-key"), QStringLiteral("PEM private key"),
                                 QStringLiteral("file"));
    const QCommandLineOption noTls(QStringLiteral("no-starttls"),
                                   QStringLiteral("do not offer STARTTLS"));
    const QCommandLineOption user(QStringLiteral("user"), QStringLiteral("AUTH user name"),
                                  QStringLiteral("name"));
    const QCommandLineOption password(QStringLiteral("password"), QStringLiteral("AUTH password"),
                                      QStringLiteral("password"));
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("folder of the .eml files"),
                                 QStringLiteral("folder"), QStringLiteral("."));
    const QCommandLineOption journal(QStringLiteral("journal"),
                                     QStringLiteral("JSON lines journal"), QStringLiteral("file"));
    const QCommandLineOption maxSeconds(QStringLiteral("max-seconds"),
                                        QStringLiteral("stop after this many seconds"),
                                        QStringLiteral("seconds"), QStringLiteral("600"));
    parser.addOptions({port, cert, key, noTls, user, password, out, journal, maxSeconds});
    parser.process(app);

    Settings settings;
    if (parser.isSet(cert)) {
        // The key is looked at only along with a certificate. A certificate without --tls-key ends
        // in the error below, as an empty file name cannot be opened.
        QFile c(parser.value(cert)), k(parser.value(key));
        if (!c.open(QIODevice::ReadOnly) || !k.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "devsim smtp: cannot read the certificate or key\n");
            return 1;
        }
        settings.certificate = QSslCertificate(c.readAll(), QSsl::Pem);
        // The key is read as RSA in PEM form; other kinds do not load.
        settings.key = QSslKey(k.readAll(), QSsl::Rsa, QSsl::Pem);
        settings.offerTls = !parser.isSet(noTls);
    }
    settings.user = parser.value(user).toUtf8();
    settings.password = parser.value(password).toUtf8();
    settings.out = parser.value(out);
    settings.journal = parser.value(journal);
    QDir().mkpath(settings.out);

    // Declared after the settings it refers to, so it is destroyed before them.
    Server server(settings);
    if (!server.listen(QHostAddress::LocalHost, quint16(parser.value(port).toUInt()))) {
        std::fprintf(stderr, "devsim smtp: %s\n", qPrintable(server.errorString()));
        return 1;
    }
    QTimer::singleShot(parser.value(maxSeconds).toInt() * 1000, &app, &QCoreApplication::quit);
    // Prints the port really bound, which the caller cannot know when it asked for 0. The server
    // already listens by now, so a client may connect as soon as it reads the line.
    std::printf("READY 127.0.0.1:%u\n", unsigned(server.serverPort()));
    std::fflush(stdout);
    return app.exec();
}
