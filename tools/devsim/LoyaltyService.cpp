/*
 * Answers one request at a time from accounts, orders and refunds held in memory. A call passes
 * the key check, then the path prefix, then the balance route or one of the POST routes, and every
 * outcome, a refusal too, is returned as a scenario-form reply. State moves in a chain: checkout
 * creates an order, paying takes its points, a refund opens only on a paid order, and accepting it
 * raises the order's refunded total. Orders and refunds draw their numbers from one counter, so an
 * id depends on all earlier calls of both kinds.
 */
#include "LoyaltyService.h"

#include <QJsonDocument>
#include <QUrl>

namespace {

QJsonObject Reply(int status, const QJsonObject &body)
{
    return QJsonObject{
        {QStringLiteral("status"), status},
        {QStringLiteral("headers"),
         QJsonObject{{QStringLiteral("Content-Type"), QStringLiteral("application/json")}}},
        {QStringLiteral("body"),
         QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact))}};
}

// http is the status of the HTTP reply, while status goes inside the JSON body.
QJsonObject Refusal(int http, int status, const char *code, const char *description)
{
    return Reply(http, QJsonObject{{QStringLiteral("status"), status},
                                   {QStringLiteral("error_code"), QLatin1String(code)},
                                   {QStringLiteral("description"), QLatin1String(description)}});
}

// Amounts come as JSON numbers with two decimals.
double Number(const QJsonObject &o, const char *name)
{
    // A missing member, or one sent as a string such as "12.50", counts as 0 and raises no error.
    return o.value(QLatin1String(name)).toDouble();
}

QString Text(const QJsonObject &o, const char *name)
{
    return o.value(QLatin1String(name)).toString();
}

} // namespace

QJsonObject LoyaltyService::Answer(const QByteArray &method, const QByteArray &path,
                                   const QByteArray &apiKey, const QByteArray &body)
{
    if (apiKey.isEmpty())
        return Refusal(401, 6, "API_KEY_MISSING", "ApiKey header is missing");
    if (apiKey != m_apiKey)
        return Refusal(403, 1, "API_KEY_INVALID", "ApiKey is not valid");
    const QByteArray prefix = "/api/v1/";
    if (!path.startsWith(prefix))
        return Refusal(404, 0, "NOT_FOUND", "no such path");
    const QList<QByteArray> parts = path.mid(prefix.size()).split('/');

    if (method == "GET" && parts.size() == 3 && parts[0] == "customers" && parts[2] == "balances") {
        // Decoded only after the split, so an encoded slash (%2F) stays inside the card number and
        // adds no path part.
        const QString card = QUrl::fromPercentEncoding(parts[1]);
        if (!m_points.contains(card))
            return Refusal(404, 5, "ACCOUNT_NOT_FOUND", "card account not found");
        return Reply(200, QJsonObject{{QStringLiteral("available_points"), m_points.value(card)}});
    }
    if (method != "POST")
        return Refusal(404, 0, "NOT_FOUND", "no such path");

    // A body that is no JSON object becomes an empty one, and the routes then refuse it for its
    // missing id.
    const QJsonObject in = QJsonDocument::fromJson(body).object();
    const QByteArray route = path.mid(prefix.size());
    if (route == "orders/checkout") {
        const QString card = Text(in, "loy_card_number");
        if (!m_points.contains(card))
            return Refusal(404, 5, "ACCOUNT_NOT_FOUND", "card account not found");
        const double redeem = in.value(QStringLiteral("redeem_points")).toBool()
                                  ? Number(in, "max_redeem_points")
                                  : 0;
        // The small margin absorbs rounding of doubles: 0.1 + 0.2 is still accepted against a
        // balance of 0.3.
        if (redeem > m_points.value(card) + 1e-9)
            return Refusal(409, 102, "INSUFFICIENT_BONUS", "not enough points");
        const QString id = QStringLiteral("ORD-%1").arg(++m_next);
        // Only notes the points to redeem; the balance changes when the order is paid.
        m_orders.insert(id, Order{card, Number(in, "amount_after_promo"), redeem, false, 0});
        return Reply(200, QJsonObject{{QStringLiteral("order_ext_id"), id},
                                      {QStringLiteral("state"), QStringLiteral("checked_out")}});
    }
    if (route == "orders/pay") {
        const QString id = Text(in, "order_ext_id");
        auto it = m_orders.find(id);
        if (it == m_orders.end())
            return Refusal(404, 200, "ORDER_NOT_FOUND", "order not found");
        // Paying again gives the same answer but takes the points once, so a client may repeat a
        // call whose reply was lost.
        if (!it->paid) {
            it->paid = true;
            m_points[it->card] -= it->redeem;
        }
        return Reply(200, QJsonObject{{QStringLiteral("order_ext_id"), id},
                                      {QStringLiteral("state"), QStringLiteral("paid")}});
    }
    if (route == "refunds") {
        auto it = m_orders.find(Text(in, "order_ext_id"));
        if (it == m_orders.end() || !it->paid)
            return Refusal(404, 104, "ORDER_NOT_FOUND", "order not found");
        const double amount = Number(in, "refund_amount");
        if (it->refunded + amount > it->amount + 1e-9)
            return Refusal(422, 201, "REFUND_TOO_LARGE", "refund exceeds the order");
        const QString id = QStringLiteral("REF-%1").arg(++m_next);
        m_refunds.insert(id, Refund{it.key(), amount, false});
        // What the points paid is given back as points, the rest as money.
        const double money = amount - (it->amount > 0 ? it->redeem * amount / it->amount : 0);
        return Reply(200, QJsonObject{{QStringLiteral("refund_ext_id"), id},
                                      {QStringLiteral("amount_refund_with_money"), money},
                                      {QStringLiteral("accrued_number"), 1}});
    }
    if (route == "refunds/accept") {
        auto it = m_refunds.find(Text(in, "refund_ext_id"));
        if (it == m_refunds.end())
            return Refusal(404, 103, "REFUND_NOT_FOUND", "refund not found");
        // A repeated accept must not count twice. The order exists, since a refund is made only
        // from a found one and orders are not removed.
        if (!it->accepted) {
            it->accepted = true;
            m_orders[it->order].refunded += it->amount;
        }
        return Reply(200, QJsonObject{{QStringLiteral("refund_ext_id"), it.key()},
                                      {QStringLiteral("state"), QStringLiteral("accepted")}});
    }
    return Refusal(404, 0, "NOT_FOUND", "no such path");
}
