#include "HttpStandIn.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// `devsim nba`: the PashaBank NBA terminal service on `devsim http`. It checks
// the "apikey" header (--api-key; a missing or wrong key gets 401), keeps the
// transactions it started and moves each from running to its final status
// after a number of status polls. Scripted replies of the scenario come first
// (HTTP statuses, "drop", "drop-on-headers"); what the terminal does is set by
// POST /__nba with a JSON object of settings (merged into the current ones):
//
//   flow "approve"           approve, decline, cancel, running (never final)
//   polls 2                  status polls that answer "in progress" first
//   noTrnid false            the start answers without "trnid" (status "error",
//                            state "busy")
//   customerReceipt "array"  array, object (not an array) or none
//   settlement "approve"     approve or decline
//   pan "4169738812345678"   the card number of a final status
//   statusAmount ""          the amount a final status reports ("" = the start's)
//
// GET /__nba answers what the terminal did: {"charges": n, "refunds": n,
// "transactions": [{"trnid", "type", "amount", "flow"}]}; a transaction counts
// once it was started with a flow that approves it, whether or not anyone
// asked its status.
//
// The receipts of a status go out with single backslashes, which are no valid
// JSON escapes, as the real service writes them; the settlement receipt holds
// only "\n", which is one.
int NbaStandInMain(int argc, char **argv);

namespace {

QString S(const char *text)
{
    return QString::fromUtf8(text);
}

struct Transaction
{
    QString type;
    QString amount;
    QString flow;
    int pollsLeft = 0;
};

QJsonArray Lines(std::initializer_list<std::pair<const char *, const char *>> lines)
{
    QJsonArray out;
    for (const auto &l : lines)
        out.append(QJsonObject{{S("font"), S(l.first)}, {S("line"), S(l.second)}});
    return out;
}

class NbaDevice : public HttpDeviceService
{
public:
    NbaDevice()
    {
        m_config = QJsonObject{
            {S("flow"), S("approve")},       {S("polls"), 2},
            {S("noTrnid"), false},           {S("customerReceipt"), S("array")},
            {S("settlement"), S("approve")}, {S("pan"), S("4169738812345678")},
        };
    }

    QList<QCommandLineOption> Options() const override { return {m_apiKeyOption}; }
    bool Configure(const QCommandLineParser &parser, QString &) override
    {
        m_apiKey = parser.value(m_apiKeyOption).toUtf8();
        return true;
    }

    QJsonObject Answer(const HttpRequest &r) override
    {
        const QString path = QString::fromUtf8(r.path);
        const QJsonObject in = QJsonDocument::fromJson(r.body).object();
        if (path == QLatin1String("/__nba"))
            return r.method == "GET" ? Done() : Settings(in);
        if (r.method != "POST")
            return HttpJsonReply(405, QJsonObject{{S("message"), S("Method not allowed")}});
        if (r.Header("apikey") != m_apiKey)
            return HttpJsonReply(401, QJsonObject{{S("message"), S("Invalid API key")}});
        if (path == QLatin1String("/transaction/start"))
            return Start(in);
        if (path == QLatin1String("/transaction/status"))
            return Status(in);
        if (path == QLatin1String("/settlement/start"))
            return Settlement();
        return HttpJsonReply(404, QJsonObject{{S("message"), S("Unknown path")}});
    }

private:
    QString C(const char *name) const { return m_config.value(S(name)).toString(); }

    QJsonObject Done() const
    {
        int charges = 0, refunds = 0;
        QJsonArray all;
        for (const QString &id : m_order) {
            const Transaction &t = m_transactions.value(id);
            all.append(QJsonObject{
                {S("trnid"), id},
                {S("type"), t.type},
                {S("amount"), C("statusAmount").isEmpty() ? t.amount : C("statusAmount")},
                {S("flow"), t.flow}});
            if (t.flow != QLatin1String("approve"))
                continue;
            if (t.type == QLatin1String("sale"))
                ++charges;
            else
                ++refunds;
        }
        return HttpJsonReply(200, QJsonObject{{S("charges"), charges},
                                              {S("refunds"), refunds},
                                              {S("transactions"), all}});
    }

    QJsonObject Settings(const QJsonObject &in)
    {
        for (auto it = in.begin(); it != in.end(); ++it)
            m_config.insert(it.key(), it.value());
        return QJsonObject{{S("status"), 204}, {S("body"), QString()}};
    }

    // The reply text with the single backslashes of the real service.
    static QJsonObject Raw(int status, const QJsonObject &body)
    {
        QString text = QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact));
        text.replace(S("\\\\"), S("\\"));
        return QJsonObject{{S("status"), status},
                           {S("headers"), QJsonObject{{S("Content-Type"), S("application/json")}}},
                           {S("body"), text}};
    }

    QJsonObject Start(const QJsonObject &in)
    {
        const QString type = in.value(S("type")).toString();
        const QString amount = in.value(S("amount")).toString();
        bool digits = !amount.isEmpty();
        for (QChar c : amount)
            digits = digits && c.isDigit();
        if ((type != QLatin1String("sale") && type != QLatin1String("refund") &&
             type != QLatin1String("void")) ||
            !digits)
            return HttpJsonReply(422, QJsonObject{{S("message"), S("Invalid request")}});
        if (m_config.value(S("noTrnid")).toBool())
            return HttpJsonReply(200,
                                 QJsonObject{{S("status"), S("error")}, {S("state"), S("busy")}});
        const QString id = S("TRN-%1").arg(++m_next, 6, 10, QLatin1Char('0'));
        m_transactions.insert(
            id, Transaction{type, amount, C("flow"), m_config.value(S("polls")).toInt()});
        m_order.append(id);
        return HttpJsonReply(200, QJsonObject{{S("trnid"), id},
                                              {S("status"), S("in progress")},
                                              {S("state"), S("started")}});
    }

    QJsonObject Status(const QJsonObject &in)
    {
        auto it = m_transactions.find(in.value(S("trnid")).toString());
        if (it == m_transactions.end())
            return HttpJsonReply(404, QJsonObject{{S("message"), S("Unknown transaction")}});
        Transaction &t = it.value();
        if (t.flow == QLatin1String("running") || t.pollsLeft > 0) {
            --t.pollsLeft;
            return HttpJsonReply(200, QJsonObject{{S("status"), S("in progress")},
                                                  {S("state"), S("waiting for card")}});
        }
        if (t.flow == QLatin1String("cancel"))
            return HttpJsonReply(200, QJsonObject{{S("status"), S("cancelled")},
                                                  {S("state"), S("cancelled on terminal")}});
        QJsonObject reply{{S("pan"), C("pan")},
                          {S("batchDate"), S("20261216")},
                          {S("batchId"), S("42")},
                          {S("terminalid"), S("NBA00017")},
                          {S("merchantid"), S("M77001")},
                          {S("bankrefno"), S("BR5512")},
                          {S("rrn"), S("634912000321")},
                          {S("stan"), S("000321")},
                          {S("entrymode"), S("chip")},
                          {S("amount"), C("statusAmount").isEmpty() ? t.amount : C("statusAmount")},
                          {S("type"), t.type}};
        if (t.flow == QLatin1String("decline")) {
            reply.insert(S("status"), S("not approved"));
            reply.insert(S("state"), S("51"));
            reply.insert(S("responsecode"), S("51"));
            reply.insert(S("approvalcode"), QString());
            reply.insert(
                S("errorreceipt"),
                Lines({{"logo", "PASHA"}, {"normal", "\\mcDECLINED\\n51 INSUFFICIENT FUNDS"}}));
            return Raw(200, reply);
        }
        reply.insert(S("status"), S("approved"));
        reply.insert(S("state"), S("00"));
        reply.insert(S("responsecode"), S("00"));
        reply.insert(S("approvalcode"), S("AP1234"));
        reply.insert(S("merchantreceipt"), Lines({{"logo", "PASHA"},
                                                  {"normal", "\\mc\"PASHA\" BANK\\nMERCHANT COPY"},
                                                  {" bold ", "TOTAL 12.50 AZN"}}));
        const QString customer = C("customerReceipt");
        if (customer == QLatin1String("array"))
            reply.insert(S("customerreceipt"), Lines({{"normal", "KASSİR QƏBZİ CUSTOMER COPY"},
                                                      {"normal", "THANK YOU\\clCUT HERE"}}));
        else if (customer == QLatin1String("object"))
            reply.insert(S("customerreceipt"),
                         QJsonObject{{S("font"), S("normal")}, {S("line"), S("NOT A LIST")}});
        return Raw(200, reply);
    }

    QJsonObject Settlement()
    {
        if (C("settlement") != QLatin1String("approve"))
            return HttpJsonReply(
                200, QJsonObject{{S("status"), S("not approved")}, {S("state"), S("batch open")}});
        return Raw(200,
                   QJsonObject{{S("status"), S("approved")},
                               {S("state"), S("closed")},
                               {S("settlementreceipt"), Lines({{"logo", "PASHA"},
                                                               {"normal", "END OF DAY\\nBATCH 42"},
                                                               {"normal", "SALES 3 37.50 AZN"}})}});
    }

    QCommandLineOption m_apiKeyOption{S("api-key"), S("nba: the apikey it accepts"), S("key"),
                                      S("6f1c2a4e-0b7d-4c1e-9a51-3d2f8e7b9c10")};
    QByteArray m_apiKey;
    QJsonObject m_config;
    QHash<QString, Transaction> m_transactions;
    QStringList m_order;
    int m_next = 0;
};

} // namespace

int NbaStandInMain(int argc, char **argv)
{
    NbaDevice device;
    return RunHttpStandIn(argc, argv, "nba", &device);
}
