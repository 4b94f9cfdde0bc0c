// devsim fiscal: the fiscal server program ("Zeltrix") as the till sees it.
//
// It listens on a local socket (a name or a full path; the folder is made
// for this user only) and speaks the copy-data frame of the Windows protocol:
// uint32 LE kind 0, uint32 LE byte count, UTF-16LE text with a closing zero.
// Each connection carries one request and gets one reply. It keeps the state
// of a simple device (Z, receipt and journal numbers, registration number,
// the open receipt) and answers every code with success unless the scenario
// says otherwise. Every request is appended to the record file as one JSON
// line: its number, its code, the frame bytes (base64), the text and the
// values of its PARAM elements.
//
// Scenario (JSON, read again whenever the file changes):
//   {"registration": "AB12345678",
//    "rules": [ {"code": 7, "nth": 1, "ISLEMDURUMU": "1", "HATAKODU": "12",
//                "HATAMESAJI": "Kağıt bitti"},
//               {"code": 1, "omit": ["KASASICILNO"]},
//               {"code": 2, "delayMs": 500},
//               {"request": 3, "close": true},
//               {"code": 6, "raw": "not xml"},
//               {"code": 9, "fields": {"ZNO": "A1"}},
//               {"code": 50, "frame": "odd" | "oversize" | "truncated"},
//               {"code": 9, "nth": 1, "acceptPayments": 1},
//               {"code": 9, "malformed": true} ]}
// "acceptPayments" takes only the first n payments of the request and fails
// the rest (HATAKODU "99" unless the rule names one); the receipt stays open
// and the next payments request carries the others. "malformed" answers as
// usual but with a reply that is not well-formed XML.
// A rule matches by operation code, by the n-th request of that code and by
// the n-th request overall (each only when given); the first match wins.
//
// "close" drops the connection after reading the request, before the device
// does anything. The other faults come after the device did its work:
//   {"code": 9, "afterService": true, "action": "drop"}   no reply at all
//   {"code": 9, "cutBefore": "FISNO"}   the reply text ends before that element
//   "delayMs" (a reply after the till stopped waiting), "frame" (a cut or
//   refused frame).
// The printer check (code 2) reports the last receipt closed: ZNO, FISNO,
// EJNO, FISGUID, and FISACIK 1 while a receipt is open. With --state the
// counts of what the device did are written after every request as JSON:
// receiptsClosed, receiptsOpened, linesOnOpenReceipt, cancels, receiptOpen,
// zNo, lastReceiptNo, lastFisGuid.

#include <cstdio>

#include <sys/stat.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QSaveFile>
#include <QTimer>
#include <QUuid>
#include <QtEndian>

namespace {

constexpr quint32 kMaxRequestBytes = 16u * 1024u * 1024u;

QByteArray Frame(const QString &text)
{
    QByteArray out(8, '\0');
    qToLittleEndian<quint32>(quint32((text.size() + 1) * 2), out.data() + 4);
    for (const QChar c : text) {
        out.append(char(c.unicode() & 0xFF));
        out.append(char(c.unicode() >> 8));
    }
    out.append(2, '\0');
    return out;
}

// The till's own tolerant reading: "<name", the next ">", up to "</name>".
QString Element(const QString &text, const QString &name, qsizetype from = 0,
                qsizetype *end = nullptr)
{
    const qsizetype open = text.indexOf(QLatin1Char('<') + name, from);
    if (open < 0)
        return {};
    const qsizetype gt = text.indexOf(QLatin1Char('>'), open + 1 + name.size());
    if (gt < 0)
        return {};
    const QString closeTag = QStringLiteral("</") + name + QLatin1Char('>');
    const qsizetype close = text.indexOf(closeTag, gt + 1);
    if (close < 0)
        return {};
    if (end)
        *end = close + closeTag.size();
    return text.mid(gt + 1, close - gt - 1).trimmed();
}

// Every occurrence of <outer>...</outer>, in order.
QStringList Blocks(const QString &text, const QString &outer)
{
    QStringList out;
    const QString open = QLatin1Char('<') + outer + QLatin1Char('>');
    const QString close = QStringLiteral("</") + outer + QLatin1Char('>');
    qsizetype from = 0;
    while ((from = text.indexOf(open, from)) >= 0) {
        const qsizetype start = from + open.size();
        const qsizetype end = text.indexOf(close, start);
        if (end < 0)
            break;
        out << text.mid(start, end - start);
        from = end + close.size();
    }
    return out;
}

const char *const kParamElements[] = {
    "EFTPOSTIPI",   "ISLEMTIPI",    "XZRAPORSIFRE",    "PORTNO",    "LOGINKEY",
    "KASIYERID",    "KASIYERSIFRE", "YONETICISIFRE",   "COMPORTNO", "CIHAZTERMINALNO",
    "BAGLANTITIPI", "IPNO",         "VERIGONDERIMTIPI"};

struct Reply
{
    QList<QPair<QString, QString>> elements;
    QString paymentInfo;

    void Set(const QString &name, const QString &value)
    {
        for (auto &e : elements) {
            if (e.first == name) {
                e.second = value;
                return;
            }
        }
        elements.append({name, value});
    }
    void Remove(const QString &name)
    {
        elements.removeIf([&](const auto &e) { return e.first == name; });
    }
    QString Text() const
    {
        QString out = QStringLiteral("<NewDataSet><SONUC>");
        for (const auto &e : elements)
            out += QLatin1Char('<') + e.first + QLatin1Char('>') + e.second + QStringLiteral("</") +
                   e.first + QLatin1Char('>');
        out += QStringLiteral("</SONUC>") + paymentInfo + QStringLiteral("</NewDataSet>");
        return out;
    }
};

class FiscalServer : public QObject
{
public:
    FiscalServer(QString scenarioPath, QString recordPath)
        : m_scenarioPath(std::move(scenarioPath))
        , m_recordPath(std::move(recordPath))
    {
        m_server.setSocketOptions(QLocalServer::UserAccessOption);
        connect(&m_server, &QLocalServer::newConnection, this, [this] { Accept(); });
    }

    bool Listen(const QString &name, QString &error)
    {
        if (name.contains(QLatin1Char('/'))) {
            const QString folder = QFileInfo(name).absolutePath();
            if (!QDir().mkpath(folder)) {
                error = QStringLiteral("cannot make ") + folder;
                return false;
            }
            ::chmod(QFile::encodeName(folder).constData(), 0700);
        }
        QLocalServer::removeServer(name); // a socket left by an earlier run
        if (!m_server.listen(name)) {
            error = m_server.errorString();
            return false;
        }
        return true;
    }
    QString Endpoint() const { return m_server.fullServerName(); }

private:
    void Accept()
    {
        while (QLocalSocket *s = m_server.nextPendingConnection()) {
            connect(s, &QLocalSocket::readyRead, this, [this, s] { Read(s); });
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
        }
    }

    void Read(QLocalSocket *s)
    {
        QByteArray &buffer = m_buffers[s];
        buffer += s->readAll();
        if (buffer.size() < 8)
            return;
        const quint32 bytes = qFromLittleEndian<quint32>(buffer.constData() + 4);
        if (bytes % 2 != 0 || bytes > kMaxRequestBytes) {
            std::fprintf(stderr, "devsim fiscal: request frame of %u bytes refused\n", bytes);
            m_buffers.remove(s);
            s->disconnectFromServer();
            return;
        }
        if (quint64(buffer.size()) < 8 + quint64(bytes))
            return;
        const QByteArray frame = buffer.left(8 + int(bytes));
        m_buffers.remove(s);
        QString text;
        for (quint32 i = 0; i + 1 < bytes; i += 2) {
            const char16_t u = char16_t(quint8(frame[8 + i]) | (quint8(frame[8 + i + 1]) << 8));
            if (u == 0)
                break;
            text.append(QChar(u));
        }
        Handle(s, frame, text);
    }

    void LoadScenario()
    {
        if (m_scenarioPath.isEmpty())
            return;
        const QFileInfo info(m_scenarioPath);
        if (!info.exists() || info.lastModified() == m_scenarioTime)
            return;
        QFile f(m_scenarioPath);
        if (!f.open(QIODevice::ReadOnly))
            return;
        QJsonParseError e{};
        const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &e);
        if (e.error != QJsonParseError::NoError) {
            std::fprintf(stderr, "devsim fiscal: scenario: %s\n", qPrintable(e.errorString()));
            return;
        }
        m_scenario = doc.object();
        m_scenarioTime = info.lastModified();
        const QString registration = m_scenario.value(QStringLiteral("registration")).toString();
        if (!registration.isEmpty())
            m_registration = registration;
    }

    QJsonObject RuleFor(int code, int nthOfCode, int request) const
    {
        const QJsonArray rules = m_scenario.value(QStringLiteral("rules")).toArray();
        for (const QJsonValue &v : rules) {
            const QJsonObject r = v.toObject();
            if (r.contains(QStringLiteral("code")) &&
                r.value(QStringLiteral("code")).toInt() != code)
                continue;
            if (r.contains(QStringLiteral("nth")) &&
                r.value(QStringLiteral("nth")).toInt() != nthOfCode)
                continue;
            if (r.contains(QStringLiteral("request")) &&
                r.value(QStringLiteral("request")).toInt() != request)
                continue;
            return r;
        }
        return {};
    }

    void Record(int request, int code, const QByteArray &frame, const QString &text)
    {
        if (m_recordPath.isEmpty())
            return;
        QJsonObject params;
        for (const char *name : kParamElements)
            params.insert(QLatin1String(name), Element(text, QLatin1String(name)));
        const QJsonObject line{
            {QStringLiteral("n"), request},
            {QStringLiteral("time"), QDateTime::currentDateTime().toString(Qt::ISODateWithMs)},
            {QStringLiteral("code"), code},
            {QStringLiteral("frame"), QString::fromLatin1(frame.toBase64())},
            {QStringLiteral("text"), text},
            {QStringLiteral("param"), params}};
        QFile f(m_recordPath);
        if (f.open(QIODevice::WriteOnly | QIODevice::Append))
            f.write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
    }

    Reply DefaultReply(int code, const QString &text)
    {
        Reply r;
        r.Set(QStringLiteral("ISLEMDURUMU"), QStringLiteral("0"));
        r.Set(QStringLiteral("HATAKODU"), QString());
        r.Set(QStringLiteral("HATAMESAJI"), QString());
        const QDateTime now = QDateTime::currentDateTime();
        switch (code) {
        case 1:
        case 21:
            r.Set(QStringLiteral("KASASICILNO"), m_registration);
            r.Set(QStringLiteral("KASATARIH"), now.toString(QStringLiteral("dd.MM.yyyy")));
            r.Set(QStringLiteral("KASASAAT"), now.toString(QStringLiteral("HH:mm")));
            break;
        case 2:
            r.Set(QStringLiteral("ZNO"), QString::number(m_zNo));
            r.Set(QStringLiteral("FISNO"), QString::number(m_receiptNo));
            r.Set(QStringLiteral("EJNO"), QString::number(m_journalNo));
            r.Set(QStringLiteral("FISGUID"), m_lastFisGuid);
            r.Set(QStringLiteral("FISACIK"),
                  m_receiptOpen ? QStringLiteral("1") : QStringLiteral("0"));
            break;
        case 8: {
            QStringList ids;
            for (const QString &line : Blocks(text, QStringLiteral("SATIR")))
                ids << Element(line, QStringLiteral("ID"));
            if (!ids.isEmpty()) {
                if (m_receiptOpen)
                    ++m_linesOnOpenReceipt;
                else
                    ++m_receiptsOpened;
            }
            m_receiptOpen = !ids.isEmpty() || m_receiptOpen;
            r.Set(QStringLiteral("URUNID"), ids.join(QLatin1Char('@')));
            break;
        }
        case 9: {
            QStringList ids;
            QString info;
            for (const QString &payment : Blocks(text, QStringLiteral("ODEME"))) {
                const QString id = Element(payment, QStringLiteral("ID"));
                ids << id;
                if (Element(payment, QStringLiteral("TIPI")) == QLatin1String("1"))
                    info += QStringLiteral("<KART><PAYMENTID>") + id +
                            QStringLiteral("</PAYMENTID><ACQUIRERID>0046</ACQUIRERID>"
                                           "<AUTHCODE>123456</AUTHCODE><BATCHNUM>12</BATCHNUM>"
                                           "<CARDTYPE>1</CARDTYPE><INSTALLMENTCNT>0"
                                           "</INSTALLMENTCNT><TERMINALID>T0000001</TERMINALID>"
                                           "<ISSUERID>0046</ISSUERID><REFERANCECODE>R") +
                            QString::number(m_receiptNo + 1) +
                            QStringLiteral("</REFERANCECODE><MERCHANTID>M0000042</MERCHANTID>"
                                           "<RRN>000123456789</RRN><STANNUM>000321</STANNUM>"
                                           "</KART>");
            }
            ++m_receiptNo;
            ++m_journalNo;
            ++m_receiptsClosed;
            m_receiptOpen = false;
            m_lastFisGuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
            r.Set(QStringLiteral("ODEMEID"), ids.join(QLatin1Char('@')));
            r.Set(QStringLiteral("ZNO"), QString::number(m_zNo));
            r.Set(QStringLiteral("FISNO"), QString::number(m_receiptNo));
            r.Set(QStringLiteral("EJNO"), QString::number(m_journalNo));
            r.Set(QStringLiteral("FISGUID"), m_lastFisGuid);
            if (!info.isEmpty())
                r.paymentInfo =
                    QStringLiteral("<PAYMENTINFO>") + info + QStringLiteral("</PAYMENTINFO>");
            break;
        }
        case 4:
            if (!text.contains(QStringLiteral("<SATIR>")))
                ++m_cancels;
            m_receiptOpen = false;
            break;
        case 6:
            r.Set(QStringLiteral("ZNO"), QString::number(m_zNo));
            ++m_zNo;
            m_receiptNo = 0;
            break;
        case 7:
            r.Set(QStringLiteral("ZNO"), QString::number(m_zNo));
            r.Set(QStringLiteral("FISNO"), QString::number(m_receiptNo));
            break;
        default:
            break;
        }
        return r;
    }

    void Handle(QLocalSocket *s, const QByteArray &frame, const QString &text)
    {
        LoadScenario();
        const int request = ++m_requests;
        bool ok = false;
        const int code = Element(text, QStringLiteral("ISLEMTIPI")).toInt(&ok);
        const int nth = ++m_perCode[ok ? code : -1];
        Record(request, ok ? code : -1, frame, text);
        const QJsonObject rule = RuleFor(code, nth, request);

        if (rule.value(QStringLiteral("close")).toBool()) {
            WriteState();
            s->disconnectFromServer();
            return;
        }
        QByteArray out;
        const QString badFrame = rule.value(QStringLiteral("frame")).toString();
        if (rule.contains(QStringLiteral("raw"))) {
            out = Frame(rule.value(QStringLiteral("raw")).toString());
        } else if (code == 9 && rule.contains(QStringLiteral("acceptPayments"))) {
            Reply r;
            const int n = rule.value(QStringLiteral("acceptPayments")).toInt();
            QStringList ids;
            for (const QString &payment : Blocks(text, QStringLiteral("ODEME"))) {
                if (ids.size() >= n)
                    break;
                ids << Element(payment, QStringLiteral("ID"));
            }
            r.Set(QStringLiteral("ISLEMDURUMU"),
                  rule.value(QStringLiteral("ISLEMDURUMU")).toString(QStringLiteral("1")));
            r.Set(QStringLiteral("HATAKODU"),
                  rule.value(QStringLiteral("HATAKODU")).toString(QStringLiteral("99")));
            r.Set(QStringLiteral("HATAMESAJI"), rule.value(QStringLiteral("HATAMESAJI"))
                                                    .toString(QStringLiteral("Kart okunamadı")));
            r.Set(QStringLiteral("ODEMEID"), ids.join(QLatin1Char('@')));
            out = Frame(r.Text());
        } else {
            Reply r = DefaultReply(code, text);
            for (const char *name : {"ISLEMDURUMU", "HATAKODU", "HATAMESAJI"}) {
                if (rule.contains(QLatin1String(name)))
                    r.Set(QLatin1String(name), rule.value(QLatin1String(name)).toString());
            }
            const QJsonObject fields = rule.value(QStringLiteral("fields")).toObject();
            for (auto it = fields.begin(); it != fields.end(); ++it)
                r.Set(it.key(), it.value().toString());
            for (const QJsonValue &name : rule.value(QStringLiteral("omit")).toArray())
                r.Remove(name.toString());
            QString reply = r.Text();
            if (rule.value(QStringLiteral("malformed")).toBool())
                reply.replace(QStringLiteral("</NewDataSet>"), QStringLiteral("<&</NewDataSet"));
            const QString cut = rule.value(QStringLiteral("cutBefore")).toString();
            if (!cut.isEmpty() && reply.indexOf(QLatin1Char('<') + cut) >= 0)
                reply.truncate(reply.indexOf(QLatin1Char('<') + cut));
            out = Frame(reply);
        }
        WriteState();
        if (rule.value(QStringLiteral("afterService")).toBool() &&
            rule.value(QStringLiteral("action")).toString() == QLatin1String("drop")) {
            s->disconnectFromServer();
            return;
        }
        if (badFrame == QLatin1String("odd")) {
            qToLittleEndian<quint32>(quint32(out.size() - 8 - 1), out.data() + 4);
        } else if (badFrame == QLatin1String("oversize")) {
            qToLittleEndian<quint32>(0x7FFFFFFEu, out.data() + 4);
        } else if (badFrame == QLatin1String("truncated")) {
            out.truncate(out.size() / 2);
        }
        const int delay = rule.value(QStringLiteral("delayMs")).toInt();
        QPointer<QLocalSocket> target(s);
        QTimer::singleShot(delay, this, [target, out, badFrame] {
            if (!target)
                return;
            target->write(out);
            target->flush();
            if (!badFrame.isEmpty())
                target->disconnectFromServer();
        });
    }

    void WriteState() const
    {
        if (m_statePath.isEmpty())
            return;
        const QJsonObject state{{QStringLiteral("receiptsClosed"), m_receiptsClosed},
                                {QStringLiteral("receiptsOpened"), m_receiptsOpened},
                                {QStringLiteral("linesOnOpenReceipt"), m_linesOnOpenReceipt},
                                {QStringLiteral("cancels"), m_cancels},
                                {QStringLiteral("receiptOpen"), m_receiptOpen},
                                {QStringLiteral("zNo"), m_zNo},
                                {QStringLiteral("lastReceiptNo"), m_receiptNo},
                                {QStringLiteral("lastFisGuid"), m_lastFisGuid}};
        // Written whole and renamed over the old one in one step, so a
        // reader never sees half of it, nor a moment with no file at all.
        QSaveFile f(m_statePath);
        if (!f.open(QIODevice::WriteOnly))
            return;
        f.write(QJsonDocument(state).toJson(QJsonDocument::Compact));
        f.commit();
    }

public:
    QString m_statePath;

private:
    QLocalServer m_server;
    QString m_scenarioPath;
    QString m_recordPath;
    QJsonObject m_scenario;
    QDateTime m_scenarioTime;
    QHash<QLocalSocket *, QByteArray> m_buffers;
    QHash<int, int> m_perCode;
    int m_requests = 0;
    QString m_registration = QStringLiteral("BR00000001");
    int m_zNo = 1;
    int m_receiptNo = 0;
    int m_journalNo = 0;
    bool m_receiptOpen = false;
    QString m_lastFisGuid;
    int m_receiptsClosed = 0;
    int m_receiptsOpened = 0;
    int m_linesOnOpenReceipt = 0;
    int m_cancels = 0;
};

} // namespace

int FiscalServerMain(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("devsim-fiscal"));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("The fiscal server program on a local socket."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("socket"),
                      QStringLiteral("Socket name or full path (default BV_ECRSUNUCU)."),
                      QStringLiteral("name"), QStringLiteral("BV_ECRSUNUCU")});
    parser.addOption({QStringLiteral("scenario"), QStringLiteral("Scenario JSON file."),
                      QStringLiteral("file")});
    parser.addOption({{QStringLiteral("record"), QStringLiteral("journal")},
                      QStringLiteral("File that every request is appended to (JSON lines)."),
                      QStringLiteral("file")});
    parser.addOption({QStringLiteral("state"),
                      QStringLiteral("File the device's counts are written to (JSON)."),
                      QStringLiteral("file")});
    parser.process(app);

    FiscalServer server(parser.value(QStringLiteral("scenario")),
                        parser.value(QStringLiteral("record")));
    server.m_statePath = parser.value(QStringLiteral("state"));
    QString error;
    if (!server.Listen(parser.value(QStringLiteral("socket")), error)) {
        std::fprintf(stderr, "devsim fiscal: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("READY %s\n", qPrintable(server.Endpoint()));
    std::fflush(stdout);
    return app.exec();
}
