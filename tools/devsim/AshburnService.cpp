#include "HttpStandIn.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QSet>

// `devsim ashburn`: the PashaBank Ashburn terminal service under "/v102/" on
// `devsim http`. It keeps the sessions by their bearer tokens (an unknown token
// gets 401), one event queue for the terminal, and plays a scripted card flow.
// Scripted replies of the scenario come first; what the terminal does is set by
// POST /__ashburn with a JSON object of settings (merged into the current ones):
//
//   flow "approve"           after the card command: approve, decline, silent (no result)
//   card "present"           after an unlock for a card: present, xkey, none
//   cardPolls 1              event polls before the card (or the X key) shows
//   resultPolls 1            event polls before the terminal's text and receipt show
//   displayText "..."        the terminal's text during the transaction ("" for none)
//   receiptText "..."        the receipt, with the service's raw printer codes
//   statusDocumentNr ""      documentNr of the status event ("" = the receipt's, or "null")
//   text "..." / state ...   status text and state of a declined transaction
//   closeDocFailures 0       CLOSEDOC fails this many times first
//   endOfDay true            CLOSEDAY puts an "End of Day report" receipt in the queue
//   endOfDayPolls 1          event polls before it shows
//   endlessQueue false       getEvent never reports the queue empty
//   busy false               openpos answers ANOTHER_OPERATION_IN_PROGRESS
//   queue [{...}]            events put in the queue now ({"eventName", "properties"})
//   drop {"AUTHORIZE": n}    the next n requests of a command (or "openpos",
//                            "getEvent") are read and the connection cut
//   afterWork {"AUTHORIZE": {"action": "drop", "delayMs": 0, "times": 1}}
//                            the next requests of a command are done, and only
//                            then is the answer lost ("drop"), cut
//                            ("drop-mid-body") or late ("delayMs")
//   session "TOKEN"          a session that the service already holds
//   statusAmount ""          the amount the status event reports (minor units;
//                            "" = the request's)
//
// GET /__ashburn answers what the terminal did: {"charges": n, "refunds": n,
// "transactions": [{"command", "documentNr", "operationId", "amount",
// "approved"}]}. A card command whose documentNr the terminal already did is
// not done again: its receipt and result go into the queue once more, as a
// terminal answers a repeated number.
//
// The receipt texts go out with single backslashes, which are no valid JSON
// escapes, as the real service writes them.
int AshburnStandInMain(int argc, char **argv);

namespace {

QString S(const char *text)
{
    return QString::fromUtf8(text);
}

struct Event
{
    QJsonObject event;
    int due = 0; // the poll count from which it may be read
};

class AshburnDevice : public HttpDeviceService
{
public:
    AshburnDevice()
    {
        m_config = QJsonObject{
            {S("flow"), S("approve")},
            {S("card"), S("present")},
            {S("cardPolls"), 1},
            {S("resultPolls"), 1},
            {S("displayText"), S("Şifrə daxil edin")},
            {S("receiptText"),
             S("\\mc\\imRANDOM.IMG\\blKASSİR QƏBZİ\\nPASHA BANK\\nTID: 12345678\\nRRN: 000123"
               "\\nApproval Code: A1B2\\nMƏBLƏĞ 19.99 AZN\\cl\\nARTIQ")},
            {S("statusDocumentNr"), QString()},
            {S("text"), S("Approved")},
            {S("state"), S("Approved")},
            {S("closeDocFailures"), 0},
            {S("endOfDay"), true},
            {S("endOfDayPolls"), 1},
            {S("endlessQueue"), false},
            {S("busy"), false},
        };
    }

    QJsonObject Answer(const HttpRequest &r) override
    {
        const QString path = QString::fromUtf8(r.path);
        const QJsonObject in = QJsonDocument::fromJson(r.body).object();
        if (path == QLatin1String("/__ashburn"))
            return r.method == "GET" ? Done() : Configure(in);
        QString name = path.section(QLatin1Char('/'), -1);
        if (name == QLatin1String("executeposcmd"))
            name = in.value(S("header")).toObject().value(S("command")).toString();
        if (Drop(name))
            return QJsonObject{{S("action"), S("drop")}};
        if (path == QLatin1String("/v102/openpos"))
            return OpenPos(in);
        const QByteArray auth = r.Header("Authorization");
        const QString token = QString::fromUtf8(auth.mid(7));
        if (!auth.startsWith("Bearer ") || !m_sessions.contains(token))
            return Reply(401, S("UNAUTHORIZED"), S("Invalid access token"));
        if (path == QLatin1String("/v102/closepos")) {
            m_sessions.remove(token);
            return Reply(200, S("OK"), QString());
        }
        if (path == QLatin1String("/v102/getEvent"))
            return GetEvent();
        if (path == QLatin1String("/v102/executeposcmd"))
            return AfterWork(name, Command(name, in.value(S("params")).toObject()));
        return Reply(404, S("NOT_FOUND"), S("Unknown path"));
    }

private:
    QString C(const char *name) const { return m_config.value(S(name)).toString(); }
    int N(const char *name) const { return m_config.value(S(name)).toInt(); }

    QJsonObject Configure(const QJsonObject &in)
    {
        for (auto it = in.begin(); it != in.end(); ++it) {
            if (it.key() == QLatin1String("queue")) {
                for (const QJsonValue &e : it.value().toArray())
                    m_queue.append(Event{e.toObject(), 0});
            } else if (it.key() == QLatin1String("drop")) {
                const QJsonObject drops = it.value().toObject();
                for (auto d = drops.begin(); d != drops.end(); ++d)
                    m_drops[d.key()] = d.value().toInt();
            } else if (it.key() == QLatin1String("afterWork")) {
                const QJsonObject after = it.value().toObject();
                for (auto a = after.begin(); a != after.end(); ++a)
                    m_afterWork[a.key()] = a.value().toObject();
            } else if (it.key() == QLatin1String("session")) {
                m_sessions.insert(it.value().toString());
            } else {
                m_config.insert(it.key(), it.value());
            }
        }
        return QJsonObject{{S("status"), 204}, {S("body"), QString()}};
    }

    QJsonObject Done() const
    {
        int charges = 0, refunds = 0;
        QJsonArray all;
        for (const QJsonObject &t : m_done) {
            all.append(t);
            if (!t.value(S("approved")).toBool())
                continue;
            const QString c = t.value(S("command")).toString();
            if (c == QLatin1String("AUTHORIZE") || c == QLatin1String("INSTALLMENT"))
                ++charges;
            else
                ++refunds;
        }
        return HttpJsonReply(200, QJsonObject{{S("charges"), charges},
                                              {S("refunds"), refunds},
                                              {S("transactions"), all}});
    }

    // How the answer of work already done travels.
    QJsonObject AfterWork(const QString &name, QJsonObject reply)
    {
        auto it = m_afterWork.find(name);
        if (it == m_afterWork.end() || it.value().value(S("times")).toInt(1) <= 0)
            return reply;
        QJsonObject &how = it.value();
        how.insert(S("times"), how.value(S("times")).toInt(1) - 1);
        for (const char *key : {"action", "delayMs"}) {
            if (how.contains(S(key)))
                reply.insert(S(key), how.value(S(key)));
        }
        return reply;
    }

    bool Drop(const QString &name)
    {
        auto it = m_drops.find(name);
        if (it == m_drops.end() || it.value() <= 0)
            return false;
        --it.value();
        return true;
    }

    // The reply text with the single backslashes of the real service: every
    // escaped backslash of the JSON writer goes back to one.
    static QJsonObject Raw(int status, const QJsonObject &body)
    {
        QString text = QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact));
        text.replace(S("\\\\"), S("\\"));
        return QJsonObject{{S("status"), status},
                           {S("headers"), QJsonObject{{S("Content-Type"), S("application/json")}}},
                           {S("body"), text}};
    }

    static QJsonObject Reply(int status, const QString &code, const QString &message)
    {
        return HttpJsonReply(status,
                             QJsonObject{{S("resultCode"), code}, {S("resultMessage"), message}});
    }

    QJsonObject OpenPos(const QJsonObject &in)
    {
        if (in.value(S("licenseToken")).toString().isEmpty())
            return Reply(200, S("INVALID_LICENSE"), S("License token is empty"));
        if (m_config.value(S("busy")).toBool())
            return Reply(200, S("ANOTHER_OPERATION_IN_PROGRESS"),
                         S("Another operation is in progress"));
        const QString token = S("TOK-%1").arg(++m_next);
        m_sessions.insert(token);
        return HttpJsonReply(200, QJsonObject{{S("resultCode"), S("OK")},
                                              {S("resultMessage"), QString()},
                                              {S("accessToken"), token}});
    }

    QJsonObject GetEvent()
    {
        ++m_polls;
        for (int i = 0; i < m_queue.size(); ++i) {
            if (m_queue[i].due > m_polls)
                continue;
            QJsonObject e = m_queue.takeAt(i).event;
            e.insert(S("result"),
                     QJsonObject{{S("resultCode"), S("OK")}, {S("resultMessage"), QString()}});
            return Raw(200, e);
        }
        if (m_config.value(S("endlessQueue")).toBool())
            return Raw(200, QJsonObject{
                                {S("eventName"), S("ONDISPLAYTEXT")},
                                {S("result"), QJsonObject{{S("resultCode"), S("OK")},
                                                          {S("resultMessage"), S("")}}},
                                {S("properties"), QJsonObject{{S("displayText"), S("Gözləyin")}}}});
        return HttpJsonReply(
            200, QJsonObject{{S("eventName"), QString()},
                             {S("result"), QJsonObject{{S("resultCode"), S("OK")},
                                                       {S("resultMessage"), S("Queue empty.")}}},
                             {S("properties"), QJsonObject{}}});
    }

    void Push(const QString &name, const QJsonObject &properties, int polls)
    {
        m_queue.append(Event{QJsonObject{{S("eventName"), name}, {S("properties"), properties}},
                             m_polls + polls});
    }

    QJsonObject Command(const QString &command, const QJsonObject &p)
    {
        if (command == QLatin1String("UNLOCKDEVICE")) {
            const QString idle = p.value(S("idleText")).toString();
            const int operation = p.value(S("posOperation")).toInt();
            // The void unlocks with operation 0 and an amount; it needs no card.
            const bool forCard = idle == S("Kartı Daxil Edin") &&
                                 (operation != 0 || p.value(S("amount")).toDouble() == 0);
            if (forCard) {
                if (C("card") == QLatin1String("present"))
                    Push(S("ONCARD"), QJsonObject{}, N("cardPolls"));
                else if (C("card") == QLatin1String("xkey"))
                    Push(S("ONKBD"), QJsonObject{{S("kbdKey"), S("FR")}}, N("cardPolls"));
            }
            return Reply(200, S("OK"), QString());
        }
        if (command == QLatin1String("AUTHORIZE") || command == QLatin1String("INSTALLMENT") ||
            command == QLatin1String("REFUND") || command == QLatin1String("VOID") ||
            command == QLatin1String("VOIDPARTIAL")) {
            Transaction(command, p);
            return Reply(200, S("OK"), QString());
        }
        if (command == QLatin1String("CLOSEDOC")) {
            if (m_closeDocFailures < N("closeDocFailures")) {
                ++m_closeDocFailures;
                return Reply(200, S("DOCUMENT_NOT_FOUND"), S("Document can not be closed"));
            }
            m_closeDocFailures = 0;
            return Reply(200, S("OK"), QString());
        }
        if (command == QLatin1String("CLOSEDAY")) {
            if (m_config.value(S("endOfDay")).toBool())
                Push(S("ONPRINT"),
                     QJsonObject{{S("receiptText"),
                                  S("\\mcEnd of Day report\\nKASSİR QƏBZİ\\nCƏMİ 3 ƏMƏLİYYAT\\cl")},
                                 {S("documentNr"), QString()}},
                     N("endOfDayPolls"));
            return Reply(200, S("OK"), QString());
        }
        if (command == QLatin1String("LOCKDEVICE") || command == QLatin1String("REMOVECARD"))
            return Reply(200, S("OK"), QString());
        return Reply(200, S("UNKNOWN_COMMAND"), S("Unknown command"));
    }

    void Transaction(const QString &command, const QJsonObject &p)
    {
        const QString flow = C("flow");
        const int polls = N("resultPolls");
        QString documentNr = p.value(S("documentNr")).toString();
        const bool charge =
            command == QLatin1String("AUTHORIZE") || command == QLatin1String("INSTALLMENT");
        // A number the terminal already did: it tells that one's result again.
        if (charge && !documentNr.isEmpty() && m_results.contains(documentNr)) {
            const auto &[receipt, status] = m_results.value(documentNr);
            Push(S("ONPRINT"), receipt, polls);
            Push(S("ONTRNSTATUS"), status, polls);
            return;
        }
        if (flow == QLatin1String("silent"))
            return;
        if (!C("displayText").isEmpty())
            Push(S("ONDISPLAYTEXT"), QJsonObject{{S("displayText"), C("displayText")}}, polls);
        const QString operationId = p.value(S("operationId")).toString();
        if (documentNr.isEmpty()) {
            // A void is filed under the voided payment's number.
            for (const QJsonObject &t : m_done) {
                if (!operationId.isEmpty() && t.value(S("operationId")).toString() == operationId)
                    documentNr = t.value(S("documentNr")).toString();
            }
        }
        if (documentNr.isEmpty())
            documentNr = S("D%1").arg(++m_next);
        const QJsonObject receipt{{S("receiptText"), C("receiptText")},
                                  {S("documentNr"), documentNr}};
        Push(S("ONPRINT"), receipt, polls);
        const bool approved = flow == QLatin1String("approve");
        const QString statusNr = C("statusDocumentNr");
        const double amount = p.contains(S("voidAmount")) ? p.value(S("voidAmount")).toDouble()
                                                          : p.value(S("amount")).toDouble();
        const QString reported =
            C("statusAmount").isEmpty() ? QString::number(qint64(amount)) : C("statusAmount");
        const QString newId = S("OP-%1-%2").arg(command).arg(++m_next);
        const QJsonObject status{{S("operationId"), newId},
                                 {S("documentNr"), statusNr.isEmpty() ? documentNr : statusNr},
                                 {S("authCode"), S("A1B2")},
                                 {S("RRN"), S("000123")},
                                 {S("STAN"), S("4567")},
                                 {S("cardType"), S("VISA")},
                                 {S("amount"), reported},
                                 {S("text"), approved ? S("Approved") : C("text")},
                                 {S("state"), approved ? S("Approved") : C("state")}};
        Push(S("ONTRNSTATUS"), status, polls);
        if (charge)
            m_results.insert(documentNr, {receipt, status});
        m_done.append(QJsonObject{{S("command"), command},
                                  {S("documentNr"), documentNr},
                                  {S("operationId"), newId},
                                  {S("amount"), qint64(amount)},
                                  {S("approved"), approved}});
    }

    QJsonObject m_config;
    QSet<QString> m_sessions;
    QList<Event> m_queue;
    QHash<QString, int> m_drops;
    QHash<QString, QJsonObject> m_afterWork;
    QList<QJsonObject> m_done;                                 // what the terminal did, in order
    QHash<QString, QPair<QJsonObject, QJsonObject>> m_results; // by documentNr
    int m_polls = 0;
    int m_next = 0;
    int m_closeDocFailures = 0;
};

} // namespace

int AshburnStandInMain(int argc, char **argv)
{
    AshburnDevice device;
    return RunHttpStandIn(argc, argv, "ashburn", &device);
}
