#pragma once

#include <functional>

#include <QByteArray>
#include <QString>

// The link to the fiscal server program. Each request is one local-socket
// connection carrying the copy-data record of the Windows protocol byte for
// byte, in both directions: uint32 LE data kind (0), uint32 LE byte count,
// then that many bytes of UTF-16LE text ending in a zero character. The
// server's socket lives in a folder only this user can enter, and a reply is
// read only on the connection of its request, from a server of this user.
class FiscalServerLink
{
public:
    enum class Result {
        Reply,      // a whole reply frame arrived
        NotRunning, // no server of this user answers the socket
        NoReply,    // the server closed, or the reply bound expired, before a whole frame
        BadFrame,   // an odd or oversize byte count
    };
    struct Exchange
    {
        Result result = Result::NoReply;
        QString reply;
        QString detail; // why it failed, for the log
    };
    enum class Frame { Incomplete, Complete, Invalid };

    static constexpr quint32 kMaxFrameBytes = 8u * 1024u * 1024u;
    static constexpr int kDefaultReplyTimeoutMs = 300000;
    static constexpr const char *kServerWindowName = "BV_ECRSUNUCU";

    // The socket of this till's server: "BV_ECRSUNUCU" in the user's private
    // runtime folder ("BrevonRuvo" under XDG_RUNTIME_DIR), followed by "." and
    // the task number when CLIENTTASKNUMBER is not 0.
    static QString ServerName();
    // Makes the socket's folder (owner only) when missing; false, with the
    // reason, when it exists but another user can enter it or owns it.
    static bool PrepareServerFolder(const QString &serverName, QString *error = nullptr);
    // How long a reply may take: "FiscalServerReplyTimeout" of Deployment.cfg, in ms.
    static int ReplyTimeoutMs();

    static QByteArray EncodeFrame(const QString &text);
    // Reads the first frame of `buffer`: Complete with its text up to the first
    // zero character, Incomplete while bytes are missing, Invalid (with `why`)
    // for an odd byte count or one above kMaxFrameBytes, known from the header alone.
    static Frame DecodeFrame(const QByteArray &buffer, QString &text, QString *why = nullptr);

    // One request on the calling thread: connects, runs `beforeSend` once the
    // server has answered the connection, sends, and reads one reply frame
    // within `timeoutMs`. An interruption request on the calling thread ends
    // the wait as no reply.
    static Exchange Send(const QString &serverName, const QString &request, int timeoutMs,
                         const std::function<void()> &beforeSend = {});
    // A server of this user takes connections on the socket.
    static bool IsListening(const QString &serverName);
};
