#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QString>

// `devsim loyalty`: the loyalty service behind "/api/v1/" on `devsim http`.
// Scripted replies of the scenario come first; what they leave is answered
// here: it checks the "ApiKey" header (missing: 401 with "status" 6, wrong:
// 403), keeps the card accounts (--card NUMBER=POINTS), the orders and the
// refunds, and answers in the scenario's reply form.
class LoyaltyService
{
public:
    void SetApiKey(const QByteArray &key) { m_apiKey = key; }
    void AddCard(const QString &number, double points) { m_points.insert(number, points); }

    QJsonObject Answer(const QByteArray &method, const QByteArray &path, const QByteArray &apiKey,
                       const QByteArray &body);

private:
    struct Order
    {
        QString card;
        double amount = 0;
        double redeem = 0;
        bool paid = false;
        double refunded = 0;
    };
    struct Refund
    {
        QString order;
        double amount = 0;
        bool accepted = false;
    };

    QByteArray m_apiKey;
    QHash<QString, double> m_points;
    QHash<QString, Order> m_orders;
    QHash<QString, Refund> m_refunds;
    int m_next = 0;
};
