/*
 * Plays the terminal from memory: VukDevice parses the request, notes its TransactionSequence,
 * routes by path to an operation and wraps the result in a reply. CompleteSale and PartialReturn
 * append to one list of sales, which the lookups by order number, sale number and id search;
 * StartPayment keeps its payments in a hash that GetPaymentResult reads. One counter numbers
 * sales, payments, items and card payments. A sale has to be completed before it can be read,
 * finalized, printed or returned, and the state lasts as long as the device object.
 */
#include "HttpStandIn.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// `devsim vuk`: the VUK 507 / VUK 509 terminal service on `devsim http`. It
// keeps the sales by order number and sale number (each with its payments and
// items), the returns made of them and the VUK 509 payments by their sale
// reference, and answers every operation in the service's envelope. Scripted
// replies of the scenario come first; what the terminal does is set by
// POST /__vuk with a JSON object of settings (merged into the current ones):
//
//   saleStatus "6"            StatusId of a new sale
//   paymentStatuses ["2"]     StatusId of the payments, in order (the last repeats)
//   acquirerId "ACQ-1"        AcquirerId of card payments; null leaves it out
//   cardNo "4111111111111111" the card number the terminal reports
//   additionalData "{...}"    AdditionalData text of card payments
//   documentType "2"          Type.Id of the financial document ("" for none)
//   transactionSequence 0     TransactionSequence of the replies (0: the request's + 1)
//   delayMs {"/Path": ms}     the next reply of that path comes that much later
//   notEligible false         PartialReturn refuses the return
//   returnReadFailures 0      GetSaleResult of a return fails this many times first
//   returnStatus "6"          StatusId of a return
//   paymentSuccessful true    isSuccessful of StartPayment and CancelPayment
//   hasAbondon false          HasAbondon of StartPayment and CancelPayment
//   paymentResultErrorCode 5059  ErrorCode of GetPaymentResult for an unknown reference
//   reportResult "..." / gunSonu "..."  texts of CreateReport and PerformEOD
//
// POST /__counts answers what the terminal did so far: salesCompleted (sales
// made by CompleteSale), completeSaleRequests, paymentsTaken (VUK 509 card
// payments), startPaymentRequests.
int VukStandInMain(int argc, char **argv);

namespace {

// Brings an order number to one form: "{ab-12}" and "AB-12" both become "AB-12". The trim follows
// the removal of the braces, so blanks just inside them go too. A second pass changes nothing,
// which lets CompleteSale hand an already converted number to ByOrder.
QString Guidless(QString text)
{
    text.remove(QLatin1Char('{'));
    text.remove(QLatin1Char('}'));
    return text.trimmed().toUpper();
}

class VukDevice : public HttpDeviceService
{
public:
    // The defaults describe a terminal on which everything succeeds. delayMs needs no entry, as a
    // missing one reads as an empty object in Answer; settings read through C() do need theirs,
    // because a missing one would come out as "0".
    VukDevice()
    {
        m_config = QJsonObject{
            {QStringLiteral("saleStatus"), QStringLiteral("6")},
            {QStringLiteral("paymentStatuses"), QJsonArray{QStringLiteral("2")}},
            {QStringLiteral("acquirerId"), QStringLiteral("ACQ-1")},
            {QStringLiteral("cardNo"), QStringLiteral("4111111111111111")},
            {QStringLiteral("additionalData"),
             QStringLiteral(R"({"CardTypeText":"VISA","IssuerId":"ISS-9","TerminalId":"T-77"})")},
            {QStringLiteral("documentType"), QStringLiteral("2")},
            {QStringLiteral("transactionSequence"), 0},
            {QStringLiteral("notEligible"), false},
            {QStringLiteral("returnReadFailures"), 0},
            {QStringLiteral("returnStatus"), QStringLiteral("6")},
            {QStringLiteral("paymentSuccessful"), true},
            {QStringLiteral("hasAbondon"), false},
            {QStringLiteral("paymentResultErrorCode"), 5059},
            {QStringLiteral("reportResult"), QStringLiteral("X RAPORU\nTOPLAM 0,00")},
            {QStringLiteral("gunSonu"), QStringLiteral("GUN SONU\nTOPLAM 0,00")},
        };
    }

    // A body that is no JSON object parses to an empty object, so the operation just sees absent
    // fields. The two control paths return early and therefore neither change m_sequence nor use
    // up a delay.
    QJsonObject Answer(const HttpRequest &r) override
    {
        const QJsonObject in = QJsonDocument::fromJson(r.body).object();
        const QString path = QString::fromUtf8(r.path);
        if (path == QLatin1String("/__vuk")) {
            // The merge covers the top level only; an object or array replaces the old value
            // whole. After {"delayMs":{"/A":100}}, posting {"delayMs":{"/B":50}} leaves a delay
            // for /B alone.
            for (auto it = in.begin(); it != in.end(); ++it)
                m_config.insert(it.key(), it.value());
            return QJsonObject{{QStringLiteral("status"), 204},
                               {QStringLiteral("body"), QString()}};
        }
        if (path == QLatin1String("/__counts"))
            return HttpJsonReply(200, QJsonObject{
                                          {QStringLiteral("salesCompleted"), m_salesCompleted},
                                          {QStringLiteral("completeSaleRequests"), m_completeSales},
                                          {QStringLiteral("paymentsTaken"), m_paymentsTaken},
                                          {QStringLiteral("startPaymentRequests"), m_startPayments},
                                      });
        // Has to be set before Route, since Handle() derives the reply's sequence from it. A
        // request without a handle gives 0.
        m_sequence = in.value(QStringLiteral("TransactionHandle"))
                         .toObject()
                         .value(QStringLiteral("TransactionSequence"))
                         .toInteger();
        QJsonObject reply = Route(path, in);
        QJsonObject delays = m_config.value(QStringLiteral("delayMs")).toObject();
        // The first reply of the path uses the delay up, even if it is a refusal. delays is a
        // copy, so the shortened object must be written back; otherwise later replies of the path
        // would be late as well.
        if (delays.contains(path)) {
            reply.insert(QStringLiteral("delayMs"), delays.value(path).toInt());
            delays.remove(path);
            m_config.insert(QStringLiteral("delayMs"), delays);
        }
        return reply;
    }

private:
    // Filled by position in CompleteSale and PartialReturn, so a changed field order would put
    // values into the wrong fields. status stays text until SaleJson makes it a number; text that
    // is no number comes out as 0.
    struct Payment
    {
        qint64 id = 0;
        QString status;
        bool online = false;
        QString external;
        double amount = 0;
    };
    // Also filled by position. total and quantity stay as they were sold; a return raises only
    // returned, and SaleJson works out what is left.
    struct Item
    {
        qint64 id = 0;
        QString reserved;
        double total = 0;
        double quantity = 0;
        double returned = 0;
    };
    // Holds a sale or a return. A return has no orderNo and is found by sale number or id;
    // failedReads counts its refused GetSaleResult reads.
    struct Sale
    {
        qint64 id = 0;
        QString saleNumber;
        QString orderNo;
        QString status;
        QList<Payment> payments;
        QList<Item> items;
        QString invoiceNo;
        QString docType;
        bool isReturn = false;
        int failedReads = 0;
    };
    // The references in PaymentReply are built from id: 4 gives AQR-4, AU4, TX4 and RRN4, so a
    // stored payment reports the same ones again on GetPaymentResult.
    struct CardPayment
    {
        QString reference;
        double amount = 0;
        qint64 id = 0;
    };

    // Reads a setting as text, whether it was posted as "6" or 6. A value that is neither a string
    // nor a whole number, null included, becomes "0", so a caller to whom null matters has to test
    // the raw value first.
    QString C(const char *name) const
    {
        const QJsonValue v = m_config.value(QLatin1String(name));
        return v.isString() ? v.toString() : QString::number(v.toInteger());
    }

    // A request with sequence 41 is answered with 42. A nonzero transactionSequence setting takes
    // the place of that result, which lets a scenario send a number out of step.
    QJsonObject Handle() const
    {
        const qint64 fixed = m_config.value(QStringLiteral("transactionSequence")).toInteger();
        return QJsonObject{{QStringLiteral("TransactionSequence"), fixed ? fixed : m_sequence + 1}};
    }

    // Data is left out for an Undefined value only; a JSON null would appear as a null Data.
    // Operations with nothing to report pass Undefined.
    QJsonObject Envelope(const QJsonValue &data, bool error = false,
                         const QString &message = QString(), const QString &code = QString())
    {
        QJsonObject body{{QStringLiteral("HasError"), error},
                         {QStringLiteral("Message"), message},
                         {QStringLiteral("ErrorCode"), code},
                         {QStringLiteral("TransactionHandle"), Handle()}};
        if (!data.isUndefined())
            body.insert(QStringLiteral("Data"), data);
        return HttpJsonReply(200, body);
    }

    // A refusal still has HTTP status 200, so a client notices it by HasError and ErrorCode, not
    // by the status.
    QJsonObject Refuse(const QString &code, const QString &message)
    {
        return Envelope(QJsonValue::Undefined, true, message, code);
    }

    // Card number, additional data and acquirer come from the current settings, so changing them
    // also alters the replies for sales already stored. Payment statuses and the document type
    // were stored with the sale and stay as they were.
    QJsonObject SaleJson(const Sale &s) const
    {
        QJsonArray payments;
        for (const Payment &p : s.payments) {
            QJsonObject o{
                {QStringLiteral("Id"), p.id},
                {QStringLiteral("StatusId"), p.status.toInt()},
                {QStringLiteral("PaymentTypeId"), p.online ? 2 : 1},
                {QStringLiteral("PaymentMediatorId"), p.online ? 2 : 1},
                {QStringLiteral("OperationTypeId"), s.isReturn ? 2 : 1},
                {QStringLiteral("MediatorPaymentReference"), QStringLiteral("MPR-%1").arg(p.id)},
                {QStringLiteral("ExternalReference"), p.external},
                {QStringLiteral("Amount"), p.amount}};
            if (p.online) {
                o.insert(QStringLiteral("CardNo"), C("cardNo"));
                QJsonObject online{
                    {QStringLiteral("CardNo"), C("cardNo")},
                    {QStringLiteral("TransactionNo"), QStringLiteral("TRX-%1").arg(p.id)},
                    {QStringLiteral("BatchNo"), QStringLiteral("12")},
                    {QStringLiteral("AuthorizationCode"), QStringLiteral("AUTH%1").arg(p.id)},
                    {QStringLiteral("AcquirerTransaction"), QStringLiteral("AT-%1").arg(p.id)},
                    {QStringLiteral("AcquirerName"), QStringLiteral("Test Bankası")},
                    {QStringLiteral("ResponseCode"), QStringLiteral("00")},
                    {QStringLiteral("AdditionalData"), C("additionalData")}};
                // The raw value is tested because C() would turn null into "0" and the field would
                // be sent after all.
                if (!m_config.value(QStringLiteral("acquirerId")).isNull())
                    online.insert(QStringLiteral("AcquirerId"), C("acquirerId"));
                o.insert(QStringLiteral("OnlinePayment"), online);
            } else {
                o.insert(QStringLiteral("CashPayment"), QJsonObject{});
            }
            payments.append(o);
        }
        QJsonArray items;
        // Shows what is left after returns, with the price in proportion: 3 pieces for 30.00 with
        // 1 returned give quantity 2 and 30 * 2 / 3 = 20.00. The quantity test avoids a division
        // by zero.
        for (const Item &i : s.items)
            items.append(QJsonObject{
                {QStringLiteral("Id"), i.id},
                {QStringLiteral("ReservedText"), i.reserved},
                {QStringLiteral("TotalPriceAmount"),
                 i.quantity > 0 ? i.total * (i.quantity - i.returned) / i.quantity : 0.0},
                {QStringLiteral("ItemQuantity"), i.quantity - i.returned}});
        QJsonArray documents;
        // Without a document type the array is still sent, but empty.
        if (!s.docType.isEmpty())
            documents.append(QJsonObject{
                {QStringLiteral("InvoiceNo"), s.invoiceNo},
                {QStringLiteral("Type"),
                 QJsonObject{{QStringLiteral("Id"), s.docType},
                             {QStringLiteral("Name"), s.docType == QLatin1String("1")
                                                          ? QStringLiteral("E-Invoice")
                                                          : QStringLiteral("E-Archive")}}}});
        return QJsonObject{{QStringLiteral("Id"), s.id},
                           {QStringLiteral("SaleNumber"), s.saleNumber},
                           {QStringLiteral("StatusId"), s.status},
                           {QStringLiteral("MerchantId"), QStringLiteral("MRC-500")},
                           {QStringLiteral("TerminalId"), QStringLiteral("TRM-507")},
                           {QStringLiteral("SaleUid"), QStringLiteral("UID-%1").arg(s.id)},
                           {QStringLiteral("AddedPayments"), payments},
                           {QStringLiteral("AddedSaleItems"), items},
                           {QStringLiteral("FinancialDocuments"), documents}};
    }

    // index is the payment's place in its sale, from 0. With ["2","4"] three payments get "2", "4"
    // and "4", as qMin holds the index at the last entry. An empty list, or a setting that is no
    // array, gives "2".
    QString PaymentStatus(int index) const
    {
        const QJsonArray list = m_config.value(QStringLiteral("paymentStatuses")).toArray();
        if (list.isEmpty())
            return QStringLiteral("2");
        const QJsonValue v = list.at(qMin(index, int(list.size()) - 1));
        return v.isString() ? v.toString() : QString::number(v.toInteger());
    }

    // Returns a reference into m_sales, good until the next append, which may move the elements.
    // The caller still has to set the status and, for a sale, the order number.
    Sale &NewSale(bool isReturn)
    {
        Sale s;
        // The first sale gets id 1, S000001 and GIB2026000000001; a return that draws 7 gets
        // R000007. Payments and items draw from the same counter, so sale numbers have gaps.
        s.id = ++m_next;
        s.saleNumber = QStringLiteral("%1%2")
                           .arg(isReturn ? QLatin1String("R") : QLatin1String("S"))
                           .arg(s.id, 6, 10, QLatin1Char('0'));
        s.isReturn = isReturn;
        s.docType = C("documentType");
        s.invoiceNo = QStringLiteral("GIB2026%1").arg(s.id, 9, 10, QLatin1Char('0'));
        m_sales.append(s);
        return m_sales.last();
    }

    // Takes the number with or without braces, as the stored one went through Guidless too. A
    // request without an order number finds nothing, though returns have an empty orderNo.
    Sale *ByOrder(const QString &order)
    {
        for (Sale &s : m_sales) {
            if (!order.isEmpty() && s.orderNo == Guidless(order))
                return &s;
        }
        return nullptr;
    }
    // Compares exactly: S000001 is found, s000001 is not. Returns are found as well, so a caller
    // that wants sales only has to check isReturn.
    Sale *ByNumber(const QString &number)
    {
        for (Sale &s : m_sales) {
            if (!number.isEmpty() && s.saleNumber == number)
                return &s;
        }
        return nullptr;
    }
    // Ids start at 1, so the 0 read from a missing RelatedSaleId matches nothing.
    Sale *ById(qint64 id)
    {
        for (Sale &s : m_sales) {
            if (s.id == id)
                return &s;
        }
        return nullptr;
    }

    // Paths are compared exactly. For operations that carry no Sale the object taken out first is
    // simply empty; they read their own part of the request.
    QJsonObject Route(const QString &path, const QJsonObject &in)
    {
        const QJsonObject sale = in.value(QStringLiteral("Sale")).toObject();
        if (path == QLatin1String("/CompleteSale"))
            return CompleteSale(sale);
        if (path == QLatin1String("/GetSaleResult")) {
            // The presence of SaleNumber decides, not its content: an empty one is refused even if
            // OrderNo would match.
            Sale *s = sale.contains(QStringLiteral("SaleNumber"))
                          ? ByNumber(sale.value(QStringLiteral("SaleNumber")).toString())
                          : ByOrder(sale.value(QStringLiteral("OrderNo")).toString());
            if (!s)
                return Refuse(QStringLiteral("1001"), QStringLiteral("Sale not found"));
            // With returnReadFailures 2 the first two reads of a return are refused and the third
            // answers. The count is kept per return, so the next one starts from zero.
            if (s->isReturn &&
                s->failedReads < m_config.value(QStringLiteral("returnReadFailures")).toInt()) {
                ++s->failedReads;
                return Refuse(QStringLiteral("1002"), QStringLiteral("Sale is being processed"));
            }
            return Envelope(SaleJson(*s));
        }
        if (path == QLatin1String("/FinalizeSale") || path == QLatin1String("/CancelSale")) {
            Sale *s = ByOrder(sale.value(QStringLiteral("OrderNo")).toString());
            if (!s)
                return Refuse(QStringLiteral("1001"), QStringLiteral("Sale not found"));
            // Replaces the status whatever it was, and later GetSaleResult replies show the new
            // one. The payments keep theirs.
            s->status =
                path == QLatin1String("/FinalizeSale") ? QStringLiteral("6") : QStringLiteral("11");
            return Envelope(QJsonValue::Undefined);
        }
        if (path == QLatin1String("/PrintOut")) {
            const QString number = in.value(QStringLiteral("Print"))
                                       .toObject()
                                       .value(QStringLiteral("SaleNumber"))
                                       .toString();
            // Nothing is printed; the sale or return only has to exist.
            if (!ByNumber(number))
                return Refuse(QStringLiteral("1001"), QStringLiteral("Sale not found"));
            return Envelope(QJsonValue::Undefined);
        }
        if (path == QLatin1String("/Pairing"))
            return Envelope(QJsonValue::Undefined);
        if (path == QLatin1String("/GetReturnableSale"))
            return Returnable(sale);
        if (path == QLatin1String("/PartialReturn"))
            return PartialReturn(sale);
        if (path == QLatin1String("/StartPayment"))
            return StartPayment(in.value(QStringLiteral("Payment")).toObject());
        if (path == QLatin1String("/GetPaymentResult")) {
            const QString ref = in.value(QStringLiteral("PaymentResult"))
                                    .toObject()
                                    .value(QStringLiteral("SaleReference"))
                                    .toString();
            // StartPayment stores only payments that succeeded and were not abandoned, hence the
            // fixed true and false below. C() turns the configured number 5059 into the text
            // "5059".
            if (!m_cardPayments.contains(ref))
                return Refuse(C("paymentResultErrorCode"), QStringLiteral("Payment not found"));
            return PaymentReply(m_cardPayments.value(ref), true, false);
        }
        if (path == QLatin1String("/CancelPayment")) {
            const QJsonObject c = in.value(QStringLiteral("Cancel")).toObject();
            // No stored payment is looked up; the settings alone decide the outcome. The acquirer
            // reference fills the reference field, so the reply returns it as saleReference.
            CardPayment p{c.value(QStringLiteral("AcquirerReference")).toString(),
                          c.value(QStringLiteral("Amount")).toDouble(), ++m_next};
            return PaymentReply(p, m_config.value(QStringLiteral("paymentSuccessful")).toBool(),
                                m_config.value(QStringLiteral("hasAbondon")).toBool());
        }
        // The requested ReportType follows on a line of its own, so the output shows which report
        // was asked for.
        if (path == QLatin1String("/CreateReport"))
            return Envelope(QJsonObject{{QStringLiteral("reportResult"),
                                         C("reportResult") + QStringLiteral("\n") +
                                             in.value(QStringLiteral("ReportType")).toString()}});
        if (path == QLatin1String("/PerformEOD"))
            return Envelope(QJsonObject{{QStringLiteral("gunSonu"), C("gunSonu")}});
        // An unknown path gets a 404 without the envelope, so a mistyped one cannot pass for a
        // refusal by the service.
        return HttpJsonReply(
            404, QJsonObject{{QStringLiteral("error"), QStringLiteral("no such path")}});
    }

    // The request is counted before the checks, so completeSaleRequests minus salesCompleted gives
    // the refused attempts.
    QJsonObject CompleteSale(const QJsonObject &in)
    {
        ++m_completeSales;
        const QString order = Guidless(in.value(QStringLiteral("OrderNo")).toString());
        if (order.isEmpty())
            return Refuse(QStringLiteral("1003"), QStringLiteral("OrderNo is required"));
        // A repeated order is refused, not answered with the first sale: after "{ab-12}", "AB-12"
        // gets 1004. The client can still read the sale through GetSaleResult.
        if (ByOrder(order))
            return Refuse(QStringLiteral("1004"), QStringLiteral("OrderNo is already used"));
        // The reference stays valid through the loops below, because they append to the sale's own
        // lists and not to m_sales.
        Sale &s = NewSale(false);
        s.orderNo = order;
        s.status = C("saleStatus");
        ++m_salesCompleted;
        int index = 0;
        for (const QJsonValue &v : in.value(QStringLiteral("PaymentInformations")).toArray()) {
            const QJsonObject p = v.toObject();
            // Mediator 2 makes a card payment; another value, or none, makes a cash payment.
            s.payments.append(Payment{++m_next, PaymentStatus(index++),
                                      p.value(QStringLiteral("Mediator")).toInt() == 2,
                                      p.value(QStringLiteral("ExternalReferenceText")).toString(),
                                      p.value(QStringLiteral("Amount")).toDouble()});
        }
        for (const QJsonValue &v : in.value(QStringLiteral("AddedSaleItems")).toArray()) {
            const QJsonObject i = v.toObject();
            // The offset puts item ids beyond 32 bits: after sale 1 and payment 2 the first item
            // gets 5000000003, while 32 bits end at 4294967295. A client has to keep them in 64
            // bits to name the right item in a return.
            s.items.append(Item{5000000000LL + ++m_next,
                                i.value(QStringLiteral("ReservedText")).toString(),
                                i.value(QStringLiteral("TotalPriceAmount")).toDouble(),
                                i.value(QStringLiteral("ItemQuantity")).toDouble(), 0});
        }
        return Envelope(SaleJson(s));
    }

    // Offers the quantities and prices still open, as SaleJson takes off earlier returns. The
    // number of a return is refused as if it did not exist.
    QJsonObject Returnable(const QJsonObject &in)
    {
        Sale *s = ByNumber(in.value(QStringLiteral("SaleNumber")).toString());
        if (!s || s->isReturn)
            return Refuse(QStringLiteral("1001"), QStringLiteral("Sale not found"));
        QJsonObject data = SaleJson(*s);
        return Envelope(data);
    }

    // Books the returned quantities on the original's items and records the return as a Sale of
    // its own, which does not count in salesCompleted. The answer carries the R number by which
    // GetSaleResult finds it.
    QJsonObject PartialReturn(const QJsonObject &in)
    {
        if (m_config.value(QStringLiteral("notEligible")).toBool())
            return Refuse(QStringLiteral("2001"),
                          QStringLiteral("The sale is not eligible for partial return yet."));
        Sale *original = ById(in.value(QStringLiteral("RelatedSaleId")).toInteger());
        if (!original)
            return Refuse(QStringLiteral("1001"), QStringLiteral("Related sale not found"));
        for (const QJsonValue &v : in.value(QStringLiteral("AddedSaleItems")).toArray()) {
            const QJsonObject i = v.toObject();
            // toInteger is needed for the 64-bit item ids; toInt would give 0 for them and no item
            // would match.
            const qint64 related = i.value(QStringLiteral("RelatedSaleItemId")).toInteger();
            bool found = false;
            for (Item &item : original->items) {
                if (item.id != related)
                    continue;
                found = true;
                const double q = i.value(QStringLiteral("ItemQuantity")).toDouble();
                // Quantities add up over returns: of 3 sold, returns of 1 and 2 pass and one more
                // is refused. The margin absorbs rounding: with 0.3 sold and 0.1 returned, a
                // further 0.2 makes 0.30000000000000004, which a plain comparison would refuse.
                if (item.returned + q > item.quantity + 1e-9)
                    return Refuse(QStringLiteral("2002"), QStringLiteral("Quantity exceeds"));
                item.returned += q;
            }
            if (!found)
                return Refuse(QStringLiteral("2003"), QStringLiteral("Unknown sale item"));
        }
        // original points into m_sales, whose elements this append may move, so it must not be
        // used from here on.
        Sale &s = NewSale(true);
        s.status = C("returnStatus");
        for (const QJsonValue &v : in.value(QStringLiteral("PaymentInformations")).toArray()) {
            const QJsonObject p = v.toObject();
            // Payments of a return get "2" whatever paymentStatuses holds, and no external
            // reference.
            s.payments.append(Payment{++m_next, QStringLiteral("2"),
                                      p.value(QStringLiteral("Mediator")).toInt() == 2, QString(),
                                      p.value(QStringLiteral("Amount")).toDouble()});
        }
        for (const QJsonValue &v : in.value(QStringLiteral("AddedSaleItems")).toArray()) {
            const QJsonObject i = v.toObject();
            // The price is the request's ReturnAmount, not a share worked out from the original
            // item.
            s.items.append(Item{5000000000LL + ++m_next,
                                i.value(QStringLiteral("ReservedText")).toString(),
                                i.value(QStringLiteral("ReturnAmount")).toDouble(),
                                i.value(QStringLiteral("ItemQuantity")).toDouble(), 0});
        }
        return Envelope(SaleJson(s));
    }

    // HasError stays false even for a failed or abandoned payment, so a client has to read
    // isSuccessful and HasAbondon. HasAbondon sits beside HasError, a place Envelope does not
    // provide.
    QJsonObject PaymentReply(const CardPayment &p, bool successful, bool abandoned)
    {
        QJsonObject body{
            {QStringLiteral("HasError"), false},
            {QStringLiteral("HasAbondon"), abandoned},
            {QStringLiteral("Message"), QString()},
            {QStringLiteral("ErrorCode"), QString()},
            {QStringLiteral("TransactionHandle"), Handle()},
            {QStringLiteral("Data"),
             QJsonObject{
                 {QStringLiteral("isSuccessful"), successful},
                 {QStringLiteral("saleReference"), p.reference},
                 {QStringLiteral("acquirerReference"), QStringLiteral("AQR-%1").arg(p.id)},
                 {QStringLiteral("authorizationCode"), QStringLiteral("AU%1").arg(p.id)},
                 {QStringLiteral("batchNo"), QStringLiteral("7")},
                 {QStringLiteral("transactionNo"), QStringLiteral("TX%1").arg(p.id)},
                 {QStringLiteral("cardNo"), C("cardNo")},
                 {QStringLiteral("retrievalReferenceNo"), QStringLiteral("RRN%1").arg(p.id)}}}};
        return HttpJsonReply(200, body);
    }

    QJsonObject StartPayment(const QJsonObject &in)
    {
        ++m_startPayments;
        CardPayment p{in.value(QStringLiteral("SaleReference")).toString(),
                      in.value(QStringLiteral("Amount")).toDouble(), ++m_next};
        const bool successful = m_config.value(QStringLiteral("paymentSuccessful")).toBool();
        const bool abandoned = m_config.value(QStringLiteral("hasAbondon")).toBool();
        // A failed or abandoned payment raises only the request count. insert replaces an earlier
        // payment with the same reference while the counter still goes up: two successful requests
        // with one reference leave one entry and a count of 2, which reveals a double charge.
        if (successful && !abandoned) {
            m_cardPayments.insert(p.reference, p);
            ++m_paymentsTaken;
        }
        return PaymentReply(p, successful, abandoned);
    }

    QJsonObject m_config;
    qint64 m_sequence = 0;
    // The last number given out; it is raised before use, so 0 names nothing.
    qint64 m_next = 0;
    // Entries are only added: a cancelled sale stays, and its order number remains in use.
    QList<Sale> m_sales;
    QHash<QString, CardPayment> m_cardPayments;
    // No request resets the four counters, so a scenario with several steps has to compare values
    // before and after.
    int m_salesCompleted = 0;
    int m_completeSales = 0;
    int m_paymentsTaken = 0;
    int m_startPayments = 0;
};

} // namespace

// The device is handed over by address and has to outlast the call; its sales and settings are
// gone when this returns.
int VukStandInMain(int argc, char **argv)
{
    VukDevice device;
    return RunHttpStandIn(argc, argv, "vuk", &device);
}
