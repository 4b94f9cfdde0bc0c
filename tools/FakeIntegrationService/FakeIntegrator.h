#pragma once

#include <functional>
#include <optional>

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QStringList>

#include "FakeSoapServer.h"

// A stand-in for one e-document integrator's SOAP services: the postbox
// (IPostBoxService: Login, Logout, SendDocument), Veriban (Login,
// TransferSalesInvoiceFile), Izibiz (Login and Logout on /EFaturaOIB,
// WriteToArchiveExtended on /EIArchiveWS/EFaturaArchive), KolaySoft (sendInvoice
// on /InvoiceService/InvoiceWS and /EArchiveInvoiceService/EArchiveInvoiceWS,
// the declared query service on /QueryDocumentService/QueryDocumentWS, SOAP
// 1.2, credentials in header lines) and EDM (LoginRequest and
// SendInvoiceRequest on /EFaturaEDM/EFaturaEDM.svc). Every request is checked
// against the integrator's contract (method, path, content type, action,
// envelope, element names, order and qualification, credentials, session
// ids, the packed document); a violation is answered with HTTP 400 and its
// rule, and kept. Each document is booked by the UUID of its UBL invoice; a
// second booking of a booked UUID is refused.
//
// The scenario (JSON) gives the credentials, the namespaces and per operation
// a queue of answers (each answers one call, "times" more, the last one every
// call after):
//
//   {"userName": "u", "password": "p", "down": false,
//    "namespaces": {"target": "http://tempuri.org/", ...},
//    "operations": {"SendDocument": [{"answer": "refusal", "code": "5", "message": "..."},
//                                    {"fault": "booked-reply-lost"}, {"answer": "success"}]}}
//
// An answer may carry a "body": the markup inside the answer element of a
// declared operation the till does not call (its empty element otherwise).
// An answer is "success" (the default) or "refusal" (the integrator's own
// refusal: a result code, a false flag, an error record), or a "fault": "soap"
// (HTTP 500 with a SOAP fault, "reason" its text), "soap-200", "http500" (no
// body), "http500-fault" (as "soap"), "timeout" (never answers), "close" (hangs
// up after reading the request), "malformed" (XML cut off) or
// "booked-reply-lost" (books the document, then hangs up). A SOAP 1.2 fault
// carries the "detail" markup when given, and no Reason when "reason" is
// empty. KolaySoft's sendInvoice answers a scripted "body" in place of its
// own. With "down" every connection is closed unread. Izibiz and EDM: a login
// answer's "session" gives the session id issued (empty included), an
// answer's "element" puts that element in the body in place of the answer
// record, EDM's "returnCode" the RETURN_CODE of a SendInvoice answer.
class FakeIntegrator : public FakeSoapServer
{
    Q_OBJECT
public:
    enum class Kind { Postbox, Veriban, Izibiz, KolaySoft, Edm };
    static std::optional<Kind> KindOf(const QString &name);

    explicit FakeIntegrator(Kind kind, QObject *parent = nullptr);

    Kind GetKind() const { return m_kind; }
    // The service's base address ("https://127.0.0.1:port").
    QString Address() const { return Url(QString()); }

    bool LoadScenario(const QByteArray &json, QString *error = nullptr);
    // The scenario says the service is down: the program stops listening.
    bool Down() const { return m_down; }
    // The namespace of a role ("target", "contract", "commonLib", "arrays",
    // "entity", "archive", "einvoice", "earchive", "kolaysoftInvoice",
    // "kolaysoftArchive", "kolaysoftQuery"), the scenario's or the default.
    QString Namespace(const QString &role) const;

    // The contract rules the requests broke, in order.
    QStringList Violations() const { return m_violations; }
    // The UUIDs of the booked invoices, in the order they were booked.
    QStringList Booked() const { return m_booked; }

protected:
    FakeSoapResponse Answer(const FakeSoapRequest &request) override;

private:
    struct Queued
    {
        QJsonObject answer;
        int times = 1;
    };

    // Checks the common part of a request: POST, the path, the content type
    // and action of the SOAP version, a well-formed envelope of that version
    // with one body element of that name and namespace; the rule broken, or empty.
    QString CheckEnvelope(const FakeSoapRequest &request, const QString &path, bool soap12,
                          const QString &action, const QString &element,
                          const QString &elementNamespace) const;
    QJsonObject NextAnswer(const QString &operation);
    FakeSoapResponse Violation(const QString &rule);
    FakeSoapResponse Envelope(bool soap12, const QString &bodyXml) const;
    FakeSoapResponse Fault(bool soap12, const QString &reason, int status = 500,
                           const QString &detail = QString()) const;
    // Books the invoice in `document` (the UBL file's bytes); false with the
    // reason when it is no invoice or its UUID is booked already.
    bool Book(const QByteArray &document, QString &uuid, QString &problem);
    bool BookUuid(const QString &uuid, QString &problem);
    // Answers a call by its scripted fault, when it has one; `book` books first.
    std::optional<FakeSoapResponse> ScriptedFault(const QJsonObject &answer, bool soap12,
                                                  const std::function<void()> &book = {});

    // A declared operation the till does not call, its envelope checked by
    // the caller: answered with its empty answer element (`answerElement`,
    // the operation's name and "Response" unless given) or the scripted
    // "body" inside it.
    FakeSoapResponse Declared(const FakeSoapRequest &request, bool soap12, const QString &ns,
                              const QString &answerElement = QString());
    // The same for a SOAP 1.1 operation whose envelope is checked here first.
    FakeSoapResponse DeclaredAt(const FakeSoapRequest &request, const QString &path,
                                const QString &action, const QString &ns);
    FakeSoapResponse Postbox(const FakeSoapRequest &request);
    FakeSoapResponse Veriban(const FakeSoapRequest &request);
    FakeSoapResponse Izibiz(const FakeSoapRequest &request);
    FakeSoapResponse KolaySoft(const FakeSoapRequest &request);
    FakeSoapResponse Edm(const FakeSoapRequest &request);

    Kind m_kind;
    QString m_userName = QStringLiteral("kullanici");
    QString m_password = QStringLiteral("sifre");
    bool m_down = false;
    QHash<QString, QString> m_namespaces;
    QHash<QString, QList<Queued>> m_queues;
    QStringList m_violations;
    QStringList m_booked;
    QString m_session;            // the session id issued last
    bool m_sessionIssued = false; // a login answered (its id may be empty)
    QSet<QString> m_closed;       // sessions logged out
    QSet<QString> m_transactions; // CLIENT_TXN_IDs seen
    int m_sessions = 0;
};
