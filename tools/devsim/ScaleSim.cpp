// `devsim scale`: an online scale on the device end of a serial line (a pty
// made by socat). Protocols 1 and 5 answer each "$" with the next weight of
// --reply (the last one stays); protocol 4 sends its next weight on its own,
// for each line "send" on the standard input and every --interval-ms when set. Frames: 1 STX weight
// ETX, 4 "ST" blank weight blank "kg" CR LF, 5 weight "kg", 0 weight CR LF; --raw sends the text as
// given (garbage),
// --silent never answers. Every chunk received is one line "request <hex>" in
// --journal. Prints "READY" once the line is open.

#include <cstdio>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>

namespace {

// A type other than 1, 4 or 5 takes the default branch, and so does a --type that is no number, as
// it converts to 0.
QByteArray Frame(int type, const QByteArray &weight, bool raw)
{
    if (raw)
        return weight;
    switch (type) {
    case 1:
        return "\x02" + weight + "\x03";
    case 4:
        return "ST " + weight + " kg\r\n";
    case 5:
        return weight + "kg";
    default:
        return weight + "\r\n";
    }
}

} // namespace

int ScaleStandInMain(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("devsim scale: an online scale on a pty"));
    parser.addHelpOption();
    const QCommandLineOption device(QStringLiteral("device"),
                                    QStringLiteral("The device end of the serial line."),
                                    QStringLiteral("path"));
    const QCommandLineOption type(QStringLiteral("type"), QStringLiteral("Protocol 0, 1, 4 or 5."),
                                  QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption reply(QStringLiteral("reply"),
                                   QStringLiteral("A weight to send, in turn; the last stays."),
                                   QStringLiteral("text"));
    const QCommandLineOption raw(QStringLiteral("raw"), QStringLiteral("Send replies unframed."));
    const QCommandLineOption silent(QStringLiteral("silent"), QStringLiteral("Never answer."));
    const QCommandLineOption interval(QStringLiteral("interval-ms"),
                                      QStringLiteral("Protocol 4: the pause between two sends."),
                                      QStringLiteral("ms"), QStringLiteral("0"));
    const QCommandLineOption journal(QStringLiteral("journal"),
                                     QStringLiteral("Where the received bytes are written."),
                                     QStringLiteral("file"));
    const QCommandLineOption maxSeconds(QStringLiteral("max-seconds"),
                                        QStringLiteral("Ends after this many seconds."),
                                        QStringLiteral("s"), QStringLiteral("600"));
    parser.addOptions({device, type, reply, raw, silent, interval, journal, maxSeconds});
    parser.process(app);

    // O_NOCTTY keeps the line from becoming the controlling terminal of the process. O_NONBLOCK
    // keeps reads and writes from stopping the event loop, which also serves the timers and the
    // standard input.
    const int fd =
        ::open(QFile::encodeName(parser.value(device)).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        std::fprintf(stderr, "devsim scale: cannot open %s\n", qPrintable(parser.value(device)));
        return 1;
    }
    termios tio{};
    // In raw mode bytes pass unchanged and at once. The usual line mode would hold a lone "$" back
    // until a line end, echo it and translate CR and LF. A device that is no terminal fails
    // tcgetattr and is used as it is.
    if (::tcgetattr(fd, &tio) == 0) {
        ::cfmakeraw(&tio);
        ::tcsetattr(fd, TCSANOW, &tio);
    }
    const int protocol = parser.value(type).toInt();
    QList<QByteArray> weights;
    for (const QString &r : parser.values(reply))
        weights << r.toLatin1();
    // The list must not be empty, or the index in nextFrame would be -1.
    if (weights.isEmpty())
        weights << QByteArray("0.000");
    const bool unframed = parser.isSet(raw);
    const bool quiet = parser.isSet(silent);
    int next = 0;
    // The counter runs on and the index is capped: replies A and B go out as A, B, B, B. Requests,
    // "send" lines and the timer share it, so each frame sent uses up one weight.
    auto nextFrame = [&] {
        const QByteArray w = weights.at(qMin(next, int(weights.size()) - 1));
        ++next;
        return Frame(protocol, w, unframed);
    };
    // Repeats after a partial write. On an error or a full line it gives up and the rest of the
    // frame is dropped, so the event loop is not held.
    auto send = [fd](const QByteArray &bytes) {
        qsizetype sent = 0;
        while (sent < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.constData() + sent, size_t(bytes.size() - sent));
            if (n <= 0)
                return;
            sent += n;
        }
    };
    QFile log(parser.value(journal));
    if (parser.isSet(journal))
        log.open(QIODevice::WriteOnly | QIODevice::Append);

    QSocketNotifier incoming(fd, QSocketNotifier::Read);
    QObject::connect(&incoming, &QSocketNotifier::activated, [&] {
        char buffer[256];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0)
            return;
        const QByteArray bytes(buffer, int(n));
        // Written before the check for silence, so --silent and protocol 4 runs record their input
        // too. The flush lets a reader see the line while the program still runs.
        if (log.isOpen()) {
            log.write("request " + bytes.toHex() + "\n");
            log.flush();
        }
        if (quiet || protocol == 4)
            return;
        // Requests are counted by byte and not by chunk: "$$" in one read gets two frames, and
        // other bytes get none.
        for (const char c : bytes) {
            if (c == '$')
                send(nextFrame());
        }
    });
    QTimer unprompted;
    QSocketNotifier commands(STDIN_FILENO, QSocketNotifier::Read);
    // A new notifier starts enabled. With the other protocols nothing reads the standard input, so
    // waiting data there would make it fire again and again.
    commands.setEnabled(false);
    if (protocol == 4 && !quiet) {
        QObject::connect(&unprompted, &QTimer::timeout, [&] { send(nextFrame()); });
        // An interval of 0 leaves the timer stopped, as a zero timer would fire without pause.
        // Shorter positive values are raised, so 5 becomes 10 ms.
        if (parser.value(interval).toInt() > 0)
            unprompted.start(qMax(10, parser.value(interval).toInt()));
        QObject::connect(&commands, &QSocketNotifier::activated, [&] {
            char buffer[64];
            const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (n <= 0) {
                // A closed standard input stays readable for ever, so the notifier must go off or
                // it would fire without end. The timer keeps sending.
                commands.setEnabled(false);
                return;
            }
            for (const QByteArray &line : QByteArray(buffer, int(n)).split('\n')) {
                if (line.trimmed() == "send")
                    send(nextFrame());
            }
        });
        commands.setEnabled(true);
    }
    QTimer::singleShot(parser.value(maxSeconds).toInt() * 1000, &app, &QCoreApplication::quit);
    std::printf("READY\n");
    // Output to a pipe is buffered, so without the flush a waiting parent process would not see
    // the line.
    std::fflush(stdout);
    const int rc = app.exec();
    ::close(fd);
    return rc;
}
