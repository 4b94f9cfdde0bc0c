// `devsim cashbox --mode zmq|signed|webkassa|restjson`: the cash box of the
// till's cash-box mode on 127.0.0.1. It keeps a small cash box (identity,
// credentials, the token of the last login, the shift), answers in the wire
// format of its mode and records every request; a scenario replaces answers.
//
// zmq: a REP socket. Scenario {"replies": [{"operation": "getInfo", "times": 1,
//   "code": 3, "message": "...", "data": {...}, "delayMs": 0,
//   "action": "reply|blank|raw", "raw": "text"}]}: an entry with "code",
//   "message" or "data" answers with exactly those members, one without them
//   delays the cash box's own answer. "blank" answers three spaces, "raw" the
//   text as it is. "afterService": true lets the cash box do the work first and
//   then answers as the entry says; "drop" does the work and never answers (the
//   socket starts afresh), "oversized" answers the cash box's reply padded to
//   "size" bytes (10 MB). The journal holds {"seq", "raw", "operation"} per request.
// signed, webkassa, restjson: the HTTP stand-in (see HttpStandIn.h) with the
//   service behind it; the signed mode checks the signature and journals the
//   decoded request under "decoded".
// Every mode registers sales and money backs: a money back of a document it did
// not register, or a document without items, is refused; the Webkassa check
// must be JSON as it stands; a check whose ExternalCheckNumber it already has is
// answered with that check's data and not registered again. The close shift
// gives the shift's figures (report number 57 first) and starts a new count; zmq
// and signed give the control tape. --registry FILE gets one JSON line per
// registered sale or money back ({"id", "type", "number", "sum"}).

#include "HttpStandIn.h"

#include <cstdio>
#include <cstring>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QHash>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>
#include <QThread>

#include <zmq.hpp>

namespace {

// The state behind all four modes: the services and ZmqAnswer read and change one instance through
// a reference. Booking a document takes two steps. Its number comes from documents first, then
// Note gets that number as an argument and books the figures; Note itself does not advance
// documents.
struct Kasa
{
    // The credentials below are defaults. KasaOptions::Apply replaces one of them when its option
    // was given.
    QString pin = QStringLiteral("1234");
    QString factory = QStringLiteral("FN-0001");
    QString key = QStringLiteral("merchant-key");
    QString login = QStringLiteral("kassir@example.az");
    QString password = QStringLiteral("secret");
    // Empty until the first login. Each login replaces it, so an earlier token stops working.
    QString token;
    int logins = 0;
    bool shiftOpen = false;
    // CloseShift does not reset this, so numbers and ids run on across shifts. Deposits and
    // Webkassa checks take their numbers from it too.
    int documents = 0;
    // Filled by Register alone, so deposits and Webkassa checks are not in it. It outlives the
    // shift, so a money back may name a sale of an earlier one.
    QStringList documentIds; // of the sales and money backs, in order
    // It also stands for the shift now open: the control tape gives it as shift_number, and the
    // opening of the first shift is noted as "SHIFT-57".
    int reportNumber = 57;   // of the next Z report
    // The shift's figures and its tape, as the Z report and the control tape give them.
    int saleCount = 0, moneyBackCount = 0;
    // In whole currency units. The tape holds minor units instead, see the rounding in Note.
    double saleSum = 0, moneyBackSum = 0;
    QJsonArray tape;
    QString registry;                   // one line per registered document
    // Kept across shifts, so a repeated number still gets its first answer after a Z report.
    QHash<QString, QJsonObject> checks; // Webkassa: the data of each ExternalCheckNumber

    // Books a document that already has its number: registry line, shift totals, tape entry. The
    // totals and the registry know the types "sale" and "moneyBack" alone; "openshift" and
    // "deposit" go on the tape and nowhere else. Callers must therefore turn a wire name such as
    // "money_back" into "moneyBack" first, or the sum would miss the totals.
    void Note(const QString &type, const QString &id, double sum, int items, int number)
    {
        if (!registry.isEmpty() &&
            (type == QLatin1String("sale") || type == QLatin1String("moneyBack"))) {
            // Opened for each document and closed at the end of this block, so the line is written
            // out before the caller answers the request. A test can thus find a sale in the
            // registry even when its answer was held back.
            QFile file(registry);
            // When the file can't be opened, the line is left out and the figures below are still
            // booked.
            if (file.open(QIODevice::Append | QIODevice::WriteOnly))
                file.write(QJsonDocument(QJsonObject{{QStringLiteral("id"), id},
                                                     {QStringLiteral("type"), type},
                                                     {QStringLiteral("number"), number},
                                                     {QStringLiteral("sum"), sum}})
                               .toJson(QJsonDocument::Compact) +
                           '\n');
        }
        if (type == QLatin1String("sale")) {
            ++saleCount;
            saleSum += sum;
        } else if (type == QLatin1String("moneyBack")) {
            ++moneyBackCount;
            moneyBackSum += sum;
        }
        // The tape wants minor units. 19.99 * 100 falls just under 1999 in floating point, so it
        // is rounded; cutting off the fraction would give 1998. An id shorter than eight
        // characters, such as "DOC-12", is its own short id.
        tape.append(QJsonObject{{QStringLiteral("type"), type},
                                {QStringLiteral("number"), number},
                                {QStringLiteral("item_count"), items},
                                {QStringLiteral("total_sum"), qRound64(sum * 100)},
                                {QStringLiteral("total_vat"), 0},
                                {QStringLiteral("document_id"), id},
                                {QStringLiteral("short_document_id"), id.left(8)},
                                {QStringLiteral("delivered"), true},
                                {QStringLiteral("createdAtUtc"),
                                 QDateTime::currentDateTimeUtc().toString(Qt::ISODate)}});
    }
    // The members of the one currency of the shift.
    QJsonObject Currency() const
    {
        QJsonObject c;
        const QJsonArray noVat;
        // The member names are put together from group and suffix, for example "saleCount" or
        // "moneyBackCashlessSum". Rollbacks and corrections have no counters here, so their
        // members are there with 0.
        for (const char *group : {"sale", "moneyBack", "rollback", "correction"}) {
            const QString g = QLatin1String(group);
            const bool sale = g == QLatin1String("sale");
            const bool back = g == QLatin1String("moneyBack");
            const double sum = sale ? saleSum : back ? moneyBackSum : 0;
            c.insert(g + QStringLiteral("Count"), sale ? saleCount : back ? moneyBackCount : 0);
            c.insert(g + QStringLiteral("Sum"), sum);
            // Note keeps no split by kind of payment, so the whole sum stands as cash and the
            // other kinds are 0.
            c.insert(g + QStringLiteral("CashSum"), sum);
            for (const char *m : {"CashlessSum", "PrepaymentSum", "CreditSum", "BonusSum"})
                c.insert(g + QLatin1String(m), 0);
            c.insert(g + QStringLiteral("VatAmounts"), noVat);
        }
        for (const char *m : {"depositCount", "depositSum", "withdrawCount", "withdrawSum"})
            c.insert(QLatin1String(m), 0);
        return c;
    }
    // Closes the shift: the report's members, then a fresh shift count.
    QJsonObject CloseShift()
    {
        // The report is built before the resets, because it reads reportNumber, documents and the
        // totals that they change. The first report is "Z-57", the next "Z-58". This method does
        // not ask whether a shift is open: ZmqAnswer refuses that case before calling, the HTTP
        // services close without asking.
        QJsonObject d{{QStringLiteral("document_id"), QStringLiteral("Z-%1").arg(reportNumber)},
                      {QStringLiteral("reportNumber"), reportNumber},
                      {QStringLiteral("firstDocNumber"), 1},
                      {QStringLiteral("lastDocNumber"), documents},
                      {QStringLiteral("docCountToSend"), 0},
                      {QStringLiteral("shiftOpenAtUtc"), QStringLiteral("2024-03-01T05:30:00")},
                      {QStringLiteral("currencies"), QJsonArray{Currency()}}};
        ++reportNumber;
        shiftOpen = false;
        saleCount = moneyBackCount = 0;
        saleSum = moneyBackSum = 0;
        tape = QJsonArray();
        return d;
    }
    // Describes the shift that is running now. Right after a close the tape is empty and the
    // number has moved on, so it gives quantity 0 for shift 58 after the first report. The
    // quantity counts every tape entry, openings and deposits included.
    QJsonObject ControlTape() const
    {
        return QJsonObject{
            {QStringLiteral("documents_quantity"), tape.size()},
            {QStringLiteral("shift_number"), reportNumber},
            {QStringLiteral("shiftOpenAtUtc"), QStringLiteral("2024-03-01T05:30:00")},
            {QStringLiteral("shiftCloseAtUtc"), QStringLiteral("null")},
            {QStringLiteral("createdAtUtc"), QStringLiteral("2026-12-16T06:00:00")},
            {QStringLiteral("tape"), tape}};
    }

    // A sale or money back: its id, or an empty id with the refusal's text when
    // the parent of a money back is unknown or the document has no items.
    QString Register(const char *prefix, bool moneyBack, const QString &parent, bool hasItems,
                     QString &refusal)
    {
        // Both refusals return before documents moves, so a refused request leaves no gap in the
        // numbers. Items are checked first: a money back that lacks both items and a known parent
        // is told "items missing". The callers pass whether the request's items member is an
        // array.
        if (!hasItems) {
            refusal = QStringLiteral("items missing");
            return QString();
        }
        // The id must match exactly, without surrounding spaces. It is known for the life of the
        // process, as the list is in memory only.
        if (moneyBack && !documentIds.contains(parent)) {
            refusal = QStringLiteral("parent document not found");
            return QString();
        }
        // The number is raised before it is used, so the first id is "DOC-1", "SGN-1" or "RJ-1",
        // and the caller can read the same number back from documents.
        ++documents;
        const QString id = QStringLiteral("%1-%2").arg(QLatin1String(prefix)).arg(documents);
        documentIds << id;
        return id;
    }

    // Fixed data apart from the cash register's factory number, which follows --factory so that it
    // agrees with what the login expects. The spaces around the cash box tax number are part of
    // the answer; a reader that does not trim will carry them along.
    QJsonObject Identity() const
    {
        return QJsonObject{
            {QStringLiteral("cashbox_tax_number"), QStringLiteral(" 1234567891 ")},
            {QStringLiteral("company_tax_number"), QStringLiteral("1400057421")},
            {QStringLiteral("company_name"), QStringLiteral("Brevon Market MMC")},
            {QStringLiteral("object_tax_number"), QStringLiteral("1400057421-13001")},
            {QStringLiteral("object_address"), QStringLiteral("Bakı, Nizami küç. 5")},
            {QStringLiteral("object_name"), QStringLiteral("Mağaza 13")},
            {QStringLiteral("cashbox_factory_number"), QStringLiteral("CB-778899")},
            {QStringLiteral("cashregister_factory_number"), factory},
            {QStringLiteral("cashregister_model"), QStringLiteral("NKA-2")},
            {QStringLiteral("qr_code_url"),
             QStringLiteral("https://monitoring.e-kassa.az/#/index?doc=")},
            {QStringLiteral("firmware_version"), QStringLiteral("3.1.7")},
            {QStringLiteral("last_online_time"), QStringLiteral("2026-12-16T05:45:09Z")},
        };
    }
    // The counter makes every token different: after "zmq-1" the next login gives "zmq-2", and a
    // request that still carries "zmq-1" is refused.
    QString NewToken(const char *prefix)
    {
        token = QStringLiteral("%1-%2").arg(QLatin1String(prefix)).arg(++logins);
        return token;
    }
};

// Adds one compact JSON object as one line. The file is opened and closed on each call, so another
// process can read the finished lines while this one runs. An empty path means that no journal is
// wanted, and a file that can't be opened is passed over.
void Append(const QString &path, const QJsonObject &line)
{
    if (path.isEmpty())
        return;
    QFile file(path);
    if (file.open(QIODevice::Append | QIODevice::WriteOnly))
        file.write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
}

QJsonObject Coded(int code, const QString &message, const QJsonObject &data = {})
{
    QJsonObject o{{QStringLiteral("code"), code}, {QStringLiteral("message"), message}};
    // A success carries "data" even when it is empty, while a refusal without data leaves the
    // member out: code 0 gives "data": {}, code 3 gives just code and message.
    if (!data.isEmpty() || code == 0)
        o.insert(QStringLiteral("data"), data);
    return o;
}

// --- ZeroMQ ---------------------------------------------------------------------------

QJsonObject ZmqAnswer(Kasa &k, const QJsonObject &request)
{
    // The order of the checks is the protocol: getInfo and toLogin work without a token,
    // everything after them needs one. A request that is not JSON becomes an empty object, matches
    // neither name and so ends with code 403.
    const QString op = request.value(QStringLiteral("operationId")).toString();
    const QJsonObject p = request.value(QStringLiteral("parameters")).toObject();
    // The test for an empty token matters before the first login: a request without access_token
    // reads as an empty string, which would otherwise equal the empty token.
    const auto tokenOk = [&] {
        return !k.token.isEmpty() && p.value(QStringLiteral("access_token")).toString() == k.token;
    };
    if (op == QLatin1String("getInfo"))
        return Coded(0, QStringLiteral("OK"), k.Identity());
    if (op == QLatin1String("toLogin")) {
        // PIN, factory number and role must all fit, and a mismatch in any of them gets the same
        // message. A failed login leaves the token of the last good one valid.
        if (p.value(QStringLiteral("pin")).toString() != k.pin ||
            p.value(QStringLiteral("cashregister_factory_number")).toString() != k.factory ||
            p.value(QStringLiteral("role")).toString() != QLatin1String("admin"))
            return Coded(401, QStringLiteral("Invalid PIN"));
        return Coded(0, QStringLiteral("OK"),
                     QJsonObject{{QStringLiteral("access_token"), k.NewToken("zmq")}});
    }
    if (!tokenOk())
        return Coded(403, QStringLiteral("Invalid access token"));
    if (op == QLatin1String("openShift")) {
        if (k.shiftOpen)
            return Coded(4, QStringLiteral("Shift already opened"));
        k.shiftOpen = true;
        // Opening a shift puts an entry on the tape but takes no document number; the entry
        // carries the number of the last document.
        k.Note(QStringLiteral("openshift"), QStringLiteral("SHIFT-%1").arg(k.reportNumber), 0, 0,
               k.documents);
        return Coded(0, QStringLiteral("OK"), QJsonObject{{QStringLiteral("shift_open"), true}});
    }
    if (op == QLatin1String("closeShift")) {
        if (!k.shiftOpen)
            return Coded(3, QStringLiteral("Shift is not opened"));
        // CloseShift also sets shiftOpen to false, so a second closeShift in a row gets code 3.
        return Coded(0, QStringLiteral("OK"), k.CloseShift());
    }
    if (op == QLatin1String("getControlTape"))
        return Coded(0, QStringLiteral("OK"), k.ControlTape());
    if (op == QLatin1String("createDocument")) {
        const QString type = p.value(QStringLiteral("doc_type")).toString();
        const QJsonObject data = p.value(QStringLiteral("data")).toObject();
        // A deposit has no items, so it is handled before Register, which would refuse it. It
        // still takes the next number: after two sales it is "DEP-3" and the next sale "DOC-4".
        if (type == QLatin1String("deposit")) {
            ++k.documents;
            k.Note(QStringLiteral("deposit"), QStringLiteral("DEP-%1").arg(k.documents),
                   data.value(QStringLiteral("sum")).toDouble(), 0, k.documents);
            return Coded(0, QStringLiteral("OK"),
                         QJsonObject{{QStringLiteral("document_id"),
                                      QStringLiteral("DEP-%1").arg(k.documents)},
                                     {QStringLiteral("document_number"), k.documents},
                                     {QStringLiteral("shift_document_number"), k.documents}});
        }
        if (type != QLatin1String("sale") && type != QLatin1String("money_back"))
            return Coded(8, QStringLiteral("Unknown document type"));
        QString refusal;
        const QString id = k.Register("DOC", type == QLatin1String("money_back"),
                                      data.value(QStringLiteral("parentDocument")).toString(),
                                      data.value(QStringLiteral("items")).isArray(), refusal);
        // An empty id is how Register tells a refusal; the text is then in refusal and nothing has
        // been booked.
        if (id.isEmpty())
            return Coded(7, refusal);
        // The wire name "money_back" becomes "moneyBack" here, the name that Note and Currency
        // count under.
        k.Note(type == QLatin1String("sale") ? QStringLiteral("sale") : QStringLiteral("moneyBack"),
               id, data.value(QStringLiteral("sum")).toDouble(),
               int(data.value(QStringLiteral("items")).toArray().size()), k.documents);
        // The id goes out with a space on each side, " DOC-3 ", but is stored as "DOC-3". A money
        // back has to name the trimmed form, or its parent is not found.
        return Coded(0, QStringLiteral("OK"),
                     QJsonObject{{QStringLiteral("document_id"), QStringLiteral(" %1 ").arg(id)},
                                 {QStringLiteral("document_number"), k.documents},
                                 {QStringLiteral("shift_document_number"), k.documents}});
    }
    return Coded(99, QStringLiteral("Unknown operation"));
}

struct ZmqEntry
{
    QJsonObject reply;
    // How many more requests the entry serves: negative for no limit, 0 for used up.
    int remaining;
};

// Serves one request at a time on one thread: journal, pick an entry, do the work, then reply or
// drop. Returns 1 when the scenario can't be read or the port can't be bound, and 0 once
// maxSeconds have passed.
int RunZmq(const QCommandLineParser &parser, Kasa &k, const QString &journal, quint16 port,
           const QString &scenarioFile, int maxSeconds)
{
    QList<ZmqEntry> entries;
    if (!scenarioFile.isEmpty()) {
        QFile f(scenarioFile);
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "devsim cashbox: cannot read the scenario\n");
            return 1;
        }
        // An entry without "times" gets -1 and serves without limit. A file that is not valid JSON
        // or has no "replies" gives an empty list, and the cash box then answers everything
        // itself.
        for (const QJsonValue &v : QJsonDocument::fromJson(f.readAll())
                                       .object()
                                       .value(QStringLiteral("replies"))
                                       .toArray())
            entries.append({v.toObject(), v.toObject().value(QStringLiteral("times")).toInt(-1)});
    }
    Q_UNUSED(parser);
    zmq::context_t context;
    zmq::socket_t socket(context, zmq::socket_type::rep);
    // With linger 0 a reply that nobody fetches is thrown away on close. Otherwise the end of the
    // context could wait for it and the process would hang at exit.
    socket.set(zmq::sockopt::linger, 0);
    std::string endpoint;
    try {
        // Port 0 leaves the choice to the system, so the real port is known only after the bind
        // and is read back from last_endpoint.
        socket.bind(port ? "tcp://127.0.0.1:" + std::to_string(port)
                         : std::string("tcp://127.0.0.1:0"));
        endpoint = socket.get(zmq::sockopt::last_endpoint);
    } catch (const zmq::error_t &e) {
        std::fprintf(stderr, "devsim cashbox: %s\n", e.what());
        return 1;
    }
    const std::string::size_type colon = endpoint.rfind(':');
    std::printf("READY 127.0.0.1:%s\n", endpoint.substr(colon + 1).c_str());
    // Into a pipe, stdout is buffered, and a starter waiting for READY would not see the line
    // without the flush. The socket is bound by now, so a client may connect as soon as it reads
    // the port.
    std::fflush(stdout);

    QElapsedTimer clock;
    clock.start();
    int seq = 0;
    // The multiplication is done in 64 bits, as an int would overflow from 2147484 seconds on. The
    // limit is looked at between requests, so a running delay is finished first.
    while (clock.elapsed() < qint64(maxSeconds) * 1000) {
        zmq::pollitem_t item{socket.handle(), 0, ZMQ_POLLIN, 0};
        // The short wait brings the loop back to its time check even when no request comes.
        zmq::poll(&item, 1, std::chrono::milliseconds(100));
        if (!(item.revents & ZMQ_POLLIN))
            continue;
        zmq::message_t message;
        if (!socket.recv(message, zmq::recv_flags::none))
            continue;
        const QByteArray raw(static_cast<const char *>(message.data()), qsizetype(message.size()));
        const QJsonObject request = QJsonDocument::fromJson(raw).object();
        const QString op = request.value(QStringLiteral("operationId")).toString();
        // Written before the answer is chosen, so a request that is dropped, delayed or refused is
        // in the journal as well. The numbers start at 1.
        Append(journal, QJsonObject{{QStringLiteral("seq"), ++seq},
                                    {QStringLiteral("raw"), QString::fromUtf8(raw)},
                                    {QStringLiteral("operation"), op}});

        QJsonObject entry;
        // The first fitting entry in file order wins, and one without "operation" fits every
        // request. Used-up entries are passed over, so two entries for getInfo with "times" 1 and
        // 2 serve the first request and then the next two; the fourth gets the cash box's own
        // answer.
        for (ZmqEntry &e : entries) {
            const QString want = e.reply.value(QStringLiteral("operation")).toString();
            if ((!want.isEmpty() && want != op) || e.remaining == 0)
                continue;
            // An unlimited entry stays at -1; counting it down as well would serve no purpose.
            if (e.remaining > 0)
                --e.remaining;
            entry = e.reply;
            break;
        }
        QByteArray out;
        const QString action = entry.value(QStringLiteral("action")).toString();
        // Says whether the entry supplies the answer's text. An entry with just "delayMs", "drop"
        // or "oversized" does not, so the cash box does its work for it.
        const bool scripted = action == QLatin1String("blank") || action == QLatin1String("raw") ||
                              entry.contains(QStringLiteral("code")) ||
                              entry.contains(QStringLiteral("message")) ||
                              entry.contains(QStringLiteral("data"));
        // The cash box does the work unless the entry answers in its place.
        QJsonObject done;
        // With "afterService" the result in done is not sent, but its effects on the cash box
        // remain. A createDocument answered by {"code": 3, "afterService": true} registers the
        // sale and still tells the till code 3.
        if (!scripted || entry.value(QStringLiteral("afterService")).toBool())
            done = ZmqAnswer(k, request);
        if (action == QLatin1String("blank")) {
            out = "   ";
        } else if (action == QLatin1String("raw")) {
            out = entry.value(QStringLiteral("raw")).toString().toUtf8();
        } else if (scripted) {
            QJsonObject o;
            // Members that the entry lacks are left out, not filled with defaults: {"code": 3}
            // goes out without a message, so a scenario can test incomplete answers.
            for (const char *name : {"code", "message", "data"}) {
                if (entry.contains(QLatin1String(name)))
                    o.insert(QLatin1String(name), entry.value(QLatin1String(name)));
            }
            out = QJsonDocument(o).toJson(QJsonDocument::Compact);
        } else {
            out = QJsonDocument(done).toJson(QJsonDocument::Compact);
            if (action == QLatin1String("oversized") && out.endsWith('}')) {
                // Spliced in as bytes: serialising 10 MB through a JSON
                // document keeps the stand-in busy past the till's time-outs
                // on a loaded machine.
                const int size = entry.value(QStringLiteral("size")).toInt(10 * 1024 * 1024);
                // The closing brace is cut off and put back after the padding. With size 5,
                // {"code":0} becomes {"code":0,"pad":"xxxxx"}. The size counts the padding alone,
                // so the message is somewhat longer, and an empty object takes no comma.
                out.chop(1);
                out += done.isEmpty() ? "\"pad\":\"" : ",\"pad\":\"";
                out += QByteArray(size, 'x');
                out += "\"}";
            }
        }
        // A REP socket has to send before it may receive again, so just leaving out the reply
        // would make the next receive fail. This comes before the delay below, so "delayMs" has no
        // effect on a dropped answer.
        if (action == QLatin1String("drop")) {
            // The document is registered, its answer never goes: a fresh socket
            // on the same port takes the next request.
            socket.close();
            // Options belong to a socket, not to the context, so linger has to be set again on the
            // new one.
            socket = zmq::socket_t(context, zmq::socket_type::rep);
            socket.set(zmq::sockopt::linger, 0);
            // Uses the port that was really bound, as the port argument may be 0 and would give a
            // different one that the till doesn't know.
            const std::string at = "tcp://127.0.0.1:" + endpoint.substr(colon + 1);
            // ZeroMQ closes a socket in the background, so the old one can hold the port a little
            // longer and the bind fails at first. It is tried again every 20 ms, and after 5
            // seconds the run ends with 1.
            QDeadlineTimer until(5000);
            for (;;) {
                try {
                    socket.bind(at);
                    break;
                } catch (const zmq::error_t &e) {
                    if (until.hasExpired()) {
                        std::fprintf(stderr, "devsim cashbox: %s\n", e.what());
                        return 1;
                    }
                    QThread::msleep(20);
                }
            }
            continue;
        }
        // The sleep holds up the whole loop: later requests wait in the queue, and the time counts
        // towards maxSeconds.
        const int delay = entry.value(QStringLiteral("delayMs")).toInt();
        if (delay > 0)
            QThread::msleep(ulong(delay));
        // Each received request that was not dropped gets exactly one send, which puts the REP
        // socket back into its receiving state.
        socket.send(zmq::buffer(out.constData(), size_t(out.size())), zmq::send_flags::none);
    }
    return 0;
}

// --- signed HTTP --------------------------------------------------------------------

class SignedService : public HttpDeviceService
{
public:
    explicit SignedService(Kasa &k)
        : m_k(k)
    {
    }

    // The signature is checked before the path, so a badly signed request gets code "401" whatever
    // it asks for. Refusals of known paths travel with HTTP status 200 and are told by "status"
    // and "code"; the codes are strings in this format, "0" and not 0.
    QJsonObject Answer(const HttpRequest &r) override
    {
        QString error;
        const QJsonObject in = Decode(r, error);
        // The error text decides, not the decoded object: a correctly signed body that holds no
        // JSON object gives an empty one without an error.
        if (!error.isEmpty())
            return HttpJsonReply(200, Refusal(error, QStringLiteral("401")));
        if (r.path == "/get_info") {
            // Identity returns a new object each time, so it can be changed here. This format puts
            // the members at the top level next to status, message and code.
            QJsonObject out = m_k.Identity();
            out.remove(QStringLiteral("last_online_time"));
            out.insert(QStringLiteral("status"), QStringLiteral("success"));
            out.insert(QStringLiteral("message"), QStringLiteral("OK"));
            out.insert(QStringLiteral("code"), QStringLiteral("0"));
            return HttpJsonReply(200, out);
        }
        if (r.path == "/sale" || r.path == "/refund") {
            QString refusal;
            const QString id = m_k.Register("SGN", r.path == "/refund",
                                            in.value(QStringLiteral("parentDocID")).toString(),
                                            in.value(QStringLiteral("items")).isArray(), refusal);
            if (id.isEmpty())
                return HttpJsonReply(200, Refusal(refusal, QStringLiteral("7")));
            // This mode sends minor units, while the totals are in whole units: 1999 is booked as
            // 19.99 and comes out on the tape as 1999 again.
            m_k.Note(r.path == "/sale" ? QStringLiteral("sale") : QStringLiteral("moneyBack"), id,
                     in.value(QStringLiteral("amount")).toDouble() / 100,
                     int(in.value(QStringLiteral("items")).toArray().size()), m_k.documents);
            return HttpJsonReply(
                200, QJsonObject{{QStringLiteral("status"), QStringLiteral("success")},
                                 {QStringLiteral("message"), QStringLiteral("OK")},
                                 {QStringLiteral("code"), QStringLiteral("0")},
                                 {QStringLiteral("document_id"), id},
                                 {QStringLiteral("fiscalNum"), QString::number(m_k.documents)}});
        }
        if (r.path == "/close_shift") {
            QJsonObject out = m_k.CloseShift();
            // This format has no list of currencies. The one entry is taken out and its members
            // are put at the top level, so saleCount stands beside reportNumber, and document_id
            // is renamed to documentID.
            const QJsonObject currency =
                out.take(QStringLiteral("currencies")).toArray().at(0).toObject();
            out.insert(QStringLiteral("documentID"), out.take(QStringLiteral("document_id")));
            for (auto it = currency.begin(); it != currency.end(); ++it)
                out.insert(it.key(), it.value());
            out.insert(QStringLiteral("status"), QStringLiteral("success"));
            out.insert(QStringLiteral("message"), QStringLiteral("OK"));
            out.insert(QStringLiteral("code"), QStringLiteral("0"));
            return HttpJsonReply(200, out);
        }
        if (r.path == "/control_tape") {
            QJsonObject out = m_k.ControlTape();
            out.insert(QStringLiteral("status"), QStringLiteral("success"));
            out.insert(QStringLiteral("message"), QStringLiteral("OK"));
            out.insert(QStringLiteral("code"), QStringLiteral("0"));
            return HttpJsonReply(200, out);
        }
        if (r.path == "/open_shift") {
            // The PIN is checked on top of the signature. Opening a shift that is already open
            // succeeds again, and unlike in the zmq mode nothing goes on the tape.
            if (in.value(QStringLiteral("pincode")).toString() != m_k.pin)
                return HttpJsonReply(
                    200, Refusal(QStringLiteral("wrong pincode"), QStringLiteral("403")));
            m_k.shiftOpen = true;
            return HttpJsonReply(
                200, QJsonObject{{QStringLiteral("status"), QStringLiteral("success")},
                                 {QStringLiteral("message"), QStringLiteral("shift opened")},
                                 {QStringLiteral("code"), QStringLiteral("0")}});
        }
        // Here the HTTP status is 404 too, while the other refusals keep 200.
        return HttpJsonReply(404, Refusal(QStringLiteral("no such path"), QStringLiteral("404")));
    }

    // Decodes the request a second time for the journal. That is harmless, as Decode changes no
    // state. An empty signError means that the signature was accepted; otherwise it has the reason
    // and decoded is an empty object.
    void Decorate(const HttpRequest &r, QJsonObject &line) override
    {
        QString error;
        const QJsonObject decoded = Decode(r, error);
        line.insert(QStringLiteral("decoded"), decoded);
        line.insert(QStringLiteral("signError"), error);
    }

private:
    static QJsonObject Refusal(const QString &message, const QString &code)
    {
        return QJsonObject{{QStringLiteral("status"), QStringLiteral("error")},
                           {QStringLiteral("message"), message},
                           {QStringLiteral("code"), code}};
    }

    // The request's JSON when its form, header and signature are right.
    QJsonObject Decode(const HttpRequest &r, QString &error) const
    {
        if (r.Header("Content-Type").isEmpty()) {
            error = QStringLiteral("no content type");
            return {};
        }
        // The body must be data=...&sign=... with these two fields in this order. Base64 has no
        // '&', so the split can't cut through a value.
        const QList<QByteArray> parts = r.body.split('&');
        if (parts.size() != 2 || !parts[0].startsWith("data=") || !parts[1].startsWith("sign=")) {
            error = QStringLiteral("bad form");
            return {};
        }
        const QByteArray data = parts[0].mid(5);
        const QByteArray sign = parts[1].mid(5);
        // The padding must arrive as %3D. The field names with their own '=' have been cut off by
        // now, so any '=' left over is unescaped padding.
        if (data.contains('=') || sign.contains('=')) {
            error = QStringLiteral("raw = in the body");
            return {};
        }
        // The signature covers the base64 text with its real padding, not the escaped one:
        // "eyJhIjoxfQ%3D%3D" is hashed as "eyJhIjoxfQ==" followed by the merchant key. The
        // replacement is case-sensitive, so "%3d" stays as it is.
        QByteArray plain = data;
        plain.replace("%3D", "=");
        const QByteArray hex =
            QCryptographicHash::hash(plain + m_k.key.toUtf8(), QCryptographicHash::Sha1)
                .toHex()
                .toLower();
        // The base64 is made from the hex text, not from the raw digest. SHA-1 gives 20 bytes, so
        // 40 hex characters and 56 of base64, with two padding signs that are escaped to match the
        // sign field as it was sent.
        QByteArray expected = hex.toBase64();
        expected.replace("=", "%3D");
        if (expected != sign) {
            error = QStringLiteral("bad sign");
            return {};
        }
        return QJsonDocument::fromJson(QByteArray::fromBase64(plain)).object();
    }

    // Refers to the Kasa inside HttpKasa, which must outlive the service.
    Kasa &m_k;
};

// --- Webkassa ----------------------------------------------------------------------------

class WebkassaService : public HttpDeviceService
{
public:
    explicit WebkassaService(Kasa &k)
        : m_k(k)
    {
    }

    QJsonObject Answer(const HttpRequest &r) override
    {
        // A body that is not JSON gives an empty object here. Login and token checks then fail by
        // themselves; the check path parses again to report the reason.
        const QJsonObject in = QJsonDocument::fromJson(r.body).object();
        if (r.path == "/api/Authorize") {
            // A failed login is told through "Errors" with HTTP status 200, and the text has a
            // space at both ends, so a till that shows it has to trim it.
            if (in.value(QStringLiteral("Login")).toString() != m_k.login ||
                in.value(QStringLiteral("Password")).toString() != m_k.password)
                return HttpJsonReply(200, Errors(2, QStringLiteral(" Неверный логин или пароль ")));
            return HttpJsonReply(
                200, QJsonObject{{QStringLiteral("Data"),
                                  QJsonObject{{QStringLiteral("Token"), m_k.NewToken("wk")}}}});
        }
        if (r.path == "/api/Cashboxes") {
            // An empty token is refused first, since before the first login a request without
            // "Token" would equal it.
            if (m_k.token.isEmpty() || in.value(QStringLiteral("Token")).toString() != m_k.token)
                return HttpJsonReply(200, Errors(3, QStringLiteral("Срок действия токена истек")));
            return HttpJsonReply(
                200,
                QJsonObject{
                    {QStringLiteral("Data"),
                     QJsonObject{{QStringLiteral("List"),
                                  QJsonArray{QJsonObject{{QStringLiteral("UniqueNumber"),
                                                          QStringLiteral("SWK00032685")}}}}}}});
        }
        if (r.path == "/api/ZReport") {
            if (m_k.token.isEmpty() || in.value(QStringLiteral("Token")).toString() != m_k.token)
                return HttpJsonReply(200, Errors(3, QStringLiteral("Срок действия токена истек")));
            // This really closes the shift, so a second ZReport gives the next number.
            // ReportNumber carries the text "Z-57", ShiftNumber the plain 57.
            const QJsonObject z = m_k.CloseShift();
            return HttpJsonReply(
                200,
                QJsonObject{
                    {QStringLiteral("Data"),
                     QJsonObject{
                         {QStringLiteral("ReportNumber"), z.value(QStringLiteral("document_id"))},
                         {QStringLiteral("ShiftNumber"), z.value(QStringLiteral("reportNumber"))},
                         {QStringLiteral("DocumentCount"),
                          z.value(QStringLiteral("lastDocNumber"))},
                         {QStringLiteral("StartOn"), QStringLiteral("01.03.2024")}}}});
        }
        if (r.path == "/api/Check") {
            // The check must be JSON as it stands: a bare unit code that is not a
            // number breaks it.
            QJsonParseError error;
            // Parsed once more because the error text is needed. A body that fails here gets HTTP
            // status 400, before token and positions are looked at.
            const QJsonDocument doc = QJsonDocument::fromJson(r.body, &error);
            if (!doc.isObject())
                return HttpJsonReply(400, Errors(400, error.errorString()));
            if (m_k.token.isEmpty() || in.value(QStringLiteral("Token")).toString() != m_k.token)
                return HttpJsonReply(200, Errors(3, QStringLiteral("Срок действия токена истек")));
            if (in.value(QStringLiteral("Positions")).toArray().isEmpty())
                return HttpJsonReply(200, Errors(5, QStringLiteral("Нет позиций")));
            const QString ext = in.value(QStringLiteral("ExternalCheckNumber")).toString();
            // A known number returns before documents moves and before Note, so a till that sends
            // a check again after a lost answer gets the same CheckNumber and the sale is counted
            // once. Without an ExternalCheckNumber a repeat can't be recognised and is registered
            // as a new check.
            if (!ext.isEmpty() && m_k.checks.contains(ext))
                return HttpJsonReply(200, QJsonObject{{QStringLiteral("Data"), m_k.checks[ext]}});
            ++m_k.documents;
            const QJsonObject data{
                {QStringLiteral("CheckNumber"), QStringLiteral("CHK%1").arg(m_k.documents)},
                {QStringLiteral("CheckOrderNumber"), m_k.documents},
                {QStringLiteral("ShiftNumber"), 12},
                {QStringLiteral("OfflineMode"), false}};
            // Stored before the answer leaves, so the repeat works even if that answer is lost on
            // its way.
            if (!ext.isEmpty())
                m_k.checks.insert(ext, data);
            // The amount comes from the payments, not the positions: 10 by one means and 5.5 by
            // another are booked as 15.5.
            double sum = 0;
            for (const QJsonValue &p : in.value(QStringLiteral("Payments")).toArray())
                sum += p.toObject().value(QStringLiteral("Sum")).toDouble();
            // The type is compared as text, since toString gives an empty string for a JSON
            // number. The registry and the tape carry the till's ExternalCheckNumber as the id,
            // not the CheckNumber of the answer.
            m_k.Note(in.value(QStringLiteral("OperationType")).toString() == QLatin1String("3")
                         ? QStringLiteral("moneyBack")
                         : QStringLiteral("sale"),
                     ext, sum, int(in.value(QStringLiteral("Positions")).toArray().size()),
                     m_k.documents);
            return HttpJsonReply(200, QJsonObject{{QStringLiteral("Data"), data}});
        }
        return HttpJsonReply(404, Errors(404, QStringLiteral("Not found")));
    }

private:
    // An error answer has no "Data" member, and the list holds a single entry.
    static QJsonObject Errors(int code, const QString &text)
    {
        return QJsonObject{
            {QStringLiteral("Errors"), QJsonArray{QJsonObject{{QStringLiteral("Code"), code},
                                                              {QStringLiteral("Text"), text}}}}};
    }
    Kasa &m_k;
};

// --- REST JSON ------------------------------------------------------------------------------

class RestJsonService : public HttpDeviceService
{
public:
    explicit RestJsonService(Kasa &k)
        : m_k(k)
    {
    }

    QJsonObject Answer(const HttpRequest &r) override
    {
        const QJsonObject in = QJsonDocument::fromJson(r.body).object();
        // Every request carries the credentials, getInfo included. The token from toLogin is
        // handed out but not asked for by the other operations.
        if (in.value(QStringLiteral("username")).toString() != m_k.login ||
            in.value(QStringLiteral("password")).toString() != m_k.password)
            return HttpJsonReply(200, QJsonObject{{QStringLiteral("code"), 401},
                                                  {QStringLiteral("message"),
                                                   QStringLiteral("  Invalid credentials  ")}});
        const QString op = in.value(QStringLiteral("operation")).toString();
        if (op == QLatin1String("getInfo"))
            return HttpJsonReply(200, Coded(0, QStringLiteral("OK"), m_k.Identity()));
        if (op == QLatin1String("toLogin"))
            return HttpJsonReply(
                200, Coded(0, QStringLiteral("OK"),
                           QJsonObject{{QStringLiteral("access_token"), m_k.NewToken("rj")}}));
        // No check for an open shift here: opening twice succeeds twice.
        if (op == QLatin1String("openShift")) {
            m_k.shiftOpen = true;
            return HttpJsonReply(200, Coded(0, QStringLiteral("Shift opened"),
                                            QJsonObject{{QStringLiteral("shift_open"), true}}));
        }
        if (op == QLatin1String("closeShift")) {
            QJsonObject z = m_k.CloseShift();
            // insert replaces the value from CloseShift, as this format gives the date as day,
            // month and year without a time.
            z.insert(QStringLiteral("shiftOpenAtUtc"), QStringLiteral("01.03.2024"));
            return HttpJsonReply(200, Coded(0, QStringLiteral("OK"), z));
        }
        if (op == QLatin1String("sale") || op == QLatin1String("moneyBack")) {
            const QJsonObject data = in.value(QStringLiteral("data")).toObject();
            QString refusal;
            // The parent is named by "parentDocumentId" in this format. A sale may leave it out,
            // as Register looks at it for money backs alone.
            const QString id =
                m_k.Register("RJ", op == QLatin1String("moneyBack"),
                             data.value(QStringLiteral("parentDocumentId")).toString(),
                             data.value(QStringLiteral("items")).isArray(), refusal);
            if (id.isEmpty())
                return HttpJsonReply(200, QJsonObject{{QStringLiteral("code"), 7},
                                                      {QStringLiteral("message"), refusal}});
            // The three kinds of payment are added up, and a missing one counts as 0: cash 5 and
            // card 10 are booked as 15.
            m_k.Note(op == QLatin1String("sale") ? QStringLiteral("sale")
                                                 : QStringLiteral("moneyBack"),
                     id,
                     data.value(QStringLiteral("cashPayment")).toDouble() +
                         data.value(QStringLiteral("cardPayment")).toDouble() +
                         data.value(QStringLiteral("bonusPayment")).toDouble(),
                     int(data.value(QStringLiteral("items")).toArray().size()), m_k.documents);
            // shift_document_number goes out as text and document_number as a number, though both
            // have the same value; a reader has to accept both kinds.
            return HttpJsonReply(
                200, Coded(0, QStringLiteral("OK"),
                           QJsonObject{{QStringLiteral("document_id"), id},
                                       {QStringLiteral("document_number"), m_k.documents},
                                       {QStringLiteral("shift_document_number"),
                                        QString::number(m_k.documents)}}));
        }
        return HttpJsonReply(
            200, QJsonObject{{QStringLiteral("code"), 99},
                             {QStringLiteral("message"), QStringLiteral("Unknown operation")}});
    }

private:
    Kasa &m_k;
};

// The options every mode takes for its cash box.
class KasaOptions
{
public:
    // Declared so that the parser accepts it and lists it in the help. Its value is read earlier
    // by ModeOf, and Apply leaves it alone; the default here has to agree with the one there.
    QCommandLineOption mode{QStringLiteral("mode"),
                            QStringLiteral("zmq, signed, webkassa or restjson"),
                            QStringLiteral("mode"), QStringLiteral("zmq")};
    QCommandLineOption pin{QStringLiteral("pin"), QStringLiteral("PIN of the login and the shift"),
                           QStringLiteral("pin")};
    QCommandLineOption factory{QStringLiteral("factory"),
                               QStringLiteral("cashregister_factory_number of the login"),
                               QStringLiteral("number")};
    QCommandLineOption key{QStringLiteral("key"), QStringLiteral("merchant key of the signed mode"),
                           QStringLiteral("key")};
    QCommandLineOption login{QStringLiteral("login"),
                             QStringLiteral("user name (webkassa, restjson)"),
                             QStringLiteral("name")};
    QCommandLineOption password{QStringLiteral("password"),
                                QStringLiteral("password (webkassa, restjson)"),
                                QStringLiteral("password")};

    QCommandLineOption registry{QStringLiteral("registry"),
                                QStringLiteral("one JSON line per registered document"),
                                QStringLiteral("file")};

    // An option has to be in this list and, to have an effect on the cash box, in Apply. The
    // parser ends the program on an option it does not know.
    QList<QCommandLineOption> All() const
    {
        return {mode, pin, factory, key, login, password, registry};
    }
    void Apply(const QCommandLineParser &p, Kasa &k) const
    {
        // isSet keeps the defaults of Kasa for options that were not given. An option given with
        // an empty value does replace the default.
        if (p.isSet(pin))
            k.pin = p.value(pin);
        if (p.isSet(factory))
            k.factory = p.value(factory);
        if (p.isSet(key))
            k.key = p.value(key);
        if (p.isSet(login))
            k.login = p.value(login);
        if (p.isSet(password))
            k.password = p.value(password);
        if (p.isSet(registry))
            k.registry = p.value(registry);
    }
};

// An HTTP mode: the stand-in's own options plus the cash box's.
template <typename Service> class HttpKasa : public HttpDeviceService
{
public:
    QList<QCommandLineOption> Options() const override { return m_options.All(); }
    // The service was built with a reference to m_kasa, so values set now still reach it. Nothing
    // is checked here; a wrong key or PIN shows in the answers to requests.
    bool Configure(const QCommandLineParser &p, QString &) override
    {
        m_options.Apply(p, m_kasa);
        return true;
    }
    QJsonObject Answer(const HttpRequest &r) override { return m_service.Answer(r); }
    // A service that does not define Decorate itself uses the one of HttpDeviceService, so just
    // the signed mode adds members here.
    void Decorate(const HttpRequest &r, QJsonObject &line) override { m_service.Decorate(r, line); }

private:
    KasaOptions m_options;
    Kasa m_kasa;
    // Must stay below m_kasa: members are built in the order of declaration and destroyed in
    // reverse, so the service never holds a reference to a cash box that is gone.
    Service m_service{m_kasa};
};

// Looks through the raw arguments because the mode decides which service is built, before a parser
// exists. Takes "--mode signed" and "--mode=signed"; the first one found wins. A "--mode" at the
// very end has no value and is passed over, which leaves the default.
QString ModeOf(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--mode") == 0 && i + 1 < argc)
            return QString::fromLocal8Bit(argv[i + 1]);
        if (std::strncmp(argv[i], "--mode=", 7) == 0)
            return QString::fromLocal8Bit(argv[i] + 7);
    }
    return QStringLiteral("zmq");
}

} // namespace

// Picks the mode and hands over: the HTTP modes pass the untouched arguments to RunHttpStandIn and
// return its result, zmq parses its own options below. An unknown mode gives exit code 2, apart
// from the 1 of a failed start.
int CashBoxStandInMain(int argc, char **argv)
{
    const QString mode = ModeOf(argc, argv);
    if (mode == QLatin1String("signed")) {
        HttpKasa<SignedService> service;
        return RunHttpStandIn(argc, argv, "cashbox", &service);
    }
    if (mode == QLatin1String("webkassa")) {
        HttpKasa<WebkassaService> service;
        return RunHttpStandIn(argc, argv, "cashbox", &service);
    }
    if (mode == QLatin1String("restjson")) {
        HttpKasa<RestJsonService> service;
        return RunHttpStandIn(argc, argv, "cashbox", &service);
    }
    if (mode != QLatin1String("zmq")) {
        std::fprintf(stderr, "devsim cashbox: unknown mode %s\n", qPrintable(mode));
        return 2;
    }

    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    KasaOptions options;
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("TCP port, 0 for any"),
                                  QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption scenario(QStringLiteral("scenario"),
                                      QStringLiteral("scenario JSON file"), QStringLiteral("file"));
    const QCommandLineOption journal(QStringLiteral("journal"),
                                     QStringLiteral("request journal (JSON lines)"),
                                     QStringLiteral("file"));
    const QCommandLineOption maxSeconds(QStringLiteral("max-seconds"),
                                        QStringLiteral("stop after this many seconds"),
                                        QStringLiteral("seconds"), QStringLiteral("600"));
    parser.addOptions(options.All());
    parser.addOptions({port, scenario, journal, maxSeconds});
    // Ends the program by itself after --help or a wrong option, so the code below runs with
    // arguments that parsed.
    parser.process(app);
    Kasa kasa;
    options.Apply(parser, kasa);
    // A port that is not a number reads as 0, which means any free port. A max-seconds that is not
    // a number also reads as 0, and the loop then ends right after READY.
    return RunZmq(parser, kasa, parser.value(journal), quint16(parser.value(port).toUInt()),
                  parser.value(scenario), parser.value(maxSeconds).toInt());
}
