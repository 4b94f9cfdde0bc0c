/*
 * Carries one text request to the fiscal server over a local socket and brings back one reply.
 * Send ties the steps together: PrepareServerFolder vets the folder, the peer's user is checked,
 * EncodeFrame builds the bytes, and DecodeFrame is retried on a growing buffer until a frame is
 * whole, invalid or out of time. Failures up to the peer check give NotRunning; later ones give
 * NoReply or BadFrame, so a caller can tell whether sending had begun. No state is kept between
 * calls.
 */
#include "FiscalServerLink.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <QtEndian>

#include "app/Deployment.h"
#include "app/UserRegistry.h"

namespace {

constexpr int kConnectTimeoutMs = 3000;
constexpr int kReadSliceMs = 100;

// The socket waits do not notice an interruption request, so the loops in Send poll this between
// short waits.
bool Interrupted()
{
    const QThread *t = QThread::currentThread();
    return t && t->isInterruptionRequested();
}

// Only a server that runs as this user may answer for the fiscal device.
bool PeerIsThisUser(const QLocalSocket &socket)
{
    ucred peer{};
    socklen_t size = sizeof(peer);
    const int fd = int(socket.socketDescriptor());
    // For a connecting client, SO_PEERCRED reports the user of the process that listens on the
    // socket, as recorded by the kernel. A failed query counts as a foreign server.
    if (fd < 0 || getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0)
        return false;
    return peer.uid == getuid();
}

} // namespace

QString FiscalServerLink::ServerName()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // Without a runtime folder the path falls back to the shared temp folder, where the user id in
    // the name keeps the users' folders apart.
    if (folder.isEmpty())
        folder = QDir::tempPath() + QStringLiteral("/runtime-") + QString::number(getuid());
    QString name = QLatin1String(kServerWindowName);
    const QString task = UserRegistry::Read(QStringLiteral("SOFTWARE\\Brevon Ruvo"),
                                            QStringLiteral("CLIENTTASKNUMBER"))
                             .trimmed();
    // An empty task and "0" both give the plain name; task "3" gives "BV_ECRSUNUCU.3". The server
    // receives this same path as its argument, so both sides must take it from here.
    if (!task.isEmpty() && task != QLatin1String("0"))
        name += QLatin1Char('.') + task;
    return folder + QStringLiteral("/BrevonRuvo/") + name;
}

bool FiscalServerLink::PrepareServerFolder(const QString &serverName, QString *error)
{
    const QString folder = QFileInfo(serverName).absolutePath();
    const auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (!QFileInfo::exists(folder)) {
        if (!QDir().mkpath(folder))
            return fail(QStringLiteral("cannot make ") + folder);
        // Only a folder made here gets its mode set. The result is not read, because the checks
        // below run on new and existing folders alike and catch a mode that did not take.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner);
    }
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return fail(folder + QStringLiteral(" is not a folder"));
    if (st.st_uid != getuid())
        return fail(folder + QStringLiteral(" belongs to another user"));
    // A single group or other bit is enough to refuse: 0700 passes, 0750 does not.
    if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return fail(folder + QStringLiteral(" is open to other users"));
    return true;
}

int FiscalServerLink::ReplyTimeoutMs()
{
    bool ok = false;
    const int ms = Deployment::Value(QStringLiteral("FiscalServerReplyTimeout"),
                                     QString::number(kDefaultReplyTimeoutMs))
                       .trimmed()
                       .toInt(&ok);
    // Text that is not a number, zero and negative values all fall back to the default, so Send
    // never gets a bound that has already expired.
    return ok && ms > 0 ? ms : kDefaultReplyTimeoutMs;
}

QByteArray FiscalServerLink::EncodeFrame(const QString &text)
{
    // The count covers the text and its ending zero but not the 8 header bytes: "AB" gives (2 + 1)
    // * 2 = 6, a frame of 14 bytes. size() counts UTF-16 units, so a character outside the basic
    // plane takes 4 bytes.
    const quint32 bytes = quint32((text.size() + 1) * 2);
    QByteArray frame(8, Qt::Uninitialized);
    qToLittleEndian<quint32>(0, frame.data());
    qToLittleEndian<quint32>(bytes, frame.data() + 4);
    frame.reserve(8 + int(bytes));
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        frame.append(char(u & 0xFF));
        frame.append(char(u >> 8));
    }
    frame.append('\0');
    frame.append('\0');
    return frame;
}

FiscalServerLink::Frame FiscalServerLink::DecodeFrame(const QByteArray &buffer, QString &text,
                                                      QString *why)
{
    if (buffer.size() < 8)
        return Frame::Incomplete;
    const quint32 bytes = qFromLittleEndian<quint32>(buffer.constData() + 4);
    // Checked before the body is awaited; otherwise a bad count would keep the caller waiting for
    // bytes until the timeout.
    if (bytes % 2 != 0 || bytes > kMaxFrameBytes) {
        if (why)
            *why = QStringLiteral("reply frame of %1 bytes refused").arg(bytes);
        return Frame::Invalid;
    }
    if (quint64(buffer.size()) < 8 + quint64(bytes))
        return Frame::Incomplete;
    const char *p = buffer.constData() + 8;
    QString out;
    out.reserve(int(bytes / 2));
    for (quint32 i = 0; i + 1 < bytes; i += 2) {
        // The quint8 casts matter where char is signed: a low byte of 0xFC would otherwise extend
        // to 0xFFFC and overwrite the high byte. A count of 0 skips the loop and yields a
        // complete, empty reply.
        const char16_t u = char16_t(quint8(p[i]) | (quint8(p[i + 1]) << 8));
        if (u == 0)
            break;
        out.append(QChar(u));
    }
    text = out;
    return Frame::Complete;
}

FiscalServerLink::Exchange FiscalServerLink::Send(const QString &serverName, const QString &request,
                                                  int timeoutMs,
                                                  const std::function<void()> &beforeSend)
{
    Exchange x;
    QString why;
    if (!PrepareServerFolder(serverName, &why)) {
        x.result = Result::NotRunning;
        x.detail = why;
        return x;
    }
    QLocalSocket socket;
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(kConnectTimeoutMs)) {
        x.result = Result::NotRunning;
        x.detail = socket.errorString();
        return x;
    }
    // This must stay ahead of beforeSend and the write, so that no request text reaches another
    // user's server.
    if (!PeerIsThisUser(socket)) {
        x.result = Result::NotRunning;
        x.detail = QStringLiteral("the server runs as another user");
        return x;
    }
    if (beforeSend)
        beforeSend();

    // Started after beforeSend, so the time spent there is not charged to the reply. Writing and
    // reading share this one bound.
    QElapsedTimer clock;
    clock.start();
    const QByteArray frame = EncodeFrame(request);
    if (socket.write(frame) != frame.size()) {
        // The result stays at its initial NoReply from here on, since the server may already hold
        // some or all of the request.
        x.detail = socket.errorString();
        return x;
    }
    // write() only queues the bytes; this loop pushes them out. If the server disconnects
    // meanwhile, the loop ends and the read loop below reports it.
    while (socket.bytesToWrite() > 0 && socket.state() == QLocalSocket::ConnectedState) {
        if (clock.elapsed() >= timeoutMs || Interrupted()) {
            x.detail = QStringLiteral("the request could not be written");
            return x;
        }
        socket.waitForBytesWritten(kReadSliceMs);
    }

    QByteArray buffer;
    for (;;) {
        // Reading and decoding come before the state and time checks, so a whole reply counts even
        // if the server closed right after sending it or the time has just run out.
        buffer += socket.readAll();
        QString text;
        switch (DecodeFrame(buffer, text, &why)) {
        case Frame::Complete:
            x.result = Result::Reply;
            x.reply = text;
            return x;
        case Frame::Invalid:
            x.result = Result::BadFrame;
            x.detail = why;
            return x;
        case Frame::Incomplete:
            break;
        }
        if (socket.state() != QLocalSocket::ConnectedState && socket.bytesAvailable() == 0) {
            x.detail = QStringLiteral("the server closed after %1 bytes").arg(buffer.size());
            return x;
        }
        const qint64 left = timeoutMs - clock.elapsed();
        if (left <= 0) {
            x.detail = QStringLiteral("no reply within %1 ms").arg(timeoutMs);
            return x;
        }
        if (Interrupted()) {
            x.detail = QStringLiteral("stopped while waiting for the reply");
            return x;
        }
        // Waits at most 100 ms at a time so an interruption is seen soon; with 40 ms left it waits
        // only 40.
        socket.waitForReadyRead(int(qMin<qint64>(left, kReadSliceMs)));
    }
}

// Probes by connecting and closing without sending a frame. As a side effect the socket folder is
// created when missing.
bool FiscalServerLink::IsListening(const QString &serverName)
{
    if (!PrepareServerFolder(serverName))
        return false;
    QLocalSocket socket;
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(kConnectTimeoutMs))
        return false;
    const bool ours = PeerIsThisUser(socket);
    socket.disconnectFromServer();
    return ours;
}
