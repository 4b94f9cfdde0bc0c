#pragma once

#include <memory>
#include <optional>

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QSet>
#include <QStringList>

#include "FakeSoapServer.h"

// A stand-in for the head office's integration web service: answers each
// operation from a scripted reply ("<operation>Response" around it) and keeps
// the requests. Unscripted parts answer in the service's own shape: Boolean
// results false (the probe true), string results empty, class results absent,
// out parameters present with zero or empty values, DataSets without rows. A
// request whose SOAP action, content type or namespaces are not the service's
// is refused with HTTP 400 and its reason logged; an unknown operation gets a
// fault.
//
// A script (JSON, from a file or a text) gives each operation a queue of
// answers; each answers one call ("times" more), the last one every call after:
//
//   {"mode": "normal|probe-false|fault|slow|erp", "delay": 0, "firstReference": 1000,
//    "namespace": "http://tempuri.org/",
//    "operations": {"LogoyaPuanGonder": [{"result": "0©Reddedildi"}, {"result": "7001©Tamam"}],
//                   "LogodanPuanGetir": {"out": {"outdbPuanBakiyeTLTutar": "250"}},
//                   "LogodanIsyeriListesiGetir": {"dataset": {"table": "Table",
//                        "columns": ["NR", "NAME"], "rows": [["0", "Merkez"]]}},
//                   "WebConnecitonControl": [{"result": false}],
//                   "LogoyaSatisGonder": [{"fault": "booked-reply-lost"}, {"erp": true}]}}
//
// A POST of a script to "/__script" replaces the present one (and resets the
// mode unless it names one). An answer is "result" (a text or a Boolean), "resultXml" (markup of a
// class result), "out" (out parameters), "dataset" (one table, or "datasets" several) or "erp" (the
// emulator's booking), with "delay" in ms; or a "fault": "soap" (HTTP 500 with a SOAP Fault),
// "soap-200" (the Fault with HTTP 200), "http500" (HTTP 500, empty body), "http500-html" (HTTP 500
// with a web page), "timeout" (never answers), "close" (hangs up after reading the request),
// "malformed" (XML cut off) or "booked-reply-lost" (books the send as the
// emulator does, then hangs up), with "reason" for a fault's text.
//
// The ERP emulator (mode "erp", or an answer with "erp") answers every send
// operation with the next reference from "firstReference", keyed by the
// operation and the CONTROLGUID of the request's first XML document: a repeated
// key gets the reference it already has and is counted, never booked twice.
class FakeIntegrationService : public FakeSoapServer
{
    Q_OBJECT
public:
    enum class Mode {
        Normal,
        ProbeFalse, // WebConnecitonControl answers false
        Fault,      // every operation answers a SOAP fault
        Slow,       // every operation answers after SlowDelay (or never when 0)
        Erp,        // the send operations book through the ERP emulator
    };

    // One booking of the ERP emulator.
    struct Booking
    {
        QString operation;
        QString controlGuid; // empty when the request carried none
        int reference = 0;
        int repeats = 0; // requests of the same key after the first
    };

    explicit FakeIntegrationService(QObject *parent = nullptr);
    ~FakeIntegrationService() override;

    QString Address() const { return Url(QStringLiteral("/Service.asmx")); }
    void SetNamespace(const QString &ns) { m_namespace = ns; }
    QString Namespace() const { return m_namespace; }

    void SetMode(Mode mode) { m_mode = mode; }
    Mode GetMode() const { return m_mode; }
    void SetSlowDelay(int ms) { m_slowDelayMs = ms; }
    // Only these operations are slow (empty: all of them).
    void SetSlowOperations(const QStringList &operations) { m_slowOperations = operations; }

    // The result element's text (escaped here).
    void SetResult(const QString &operation, const QString &text);
    // Markup inside the result element (class results).
    void SetResultXml(const QString &operation, const QString &markup);
    // Out parameters (values escaped here), in place of their unscripted values.
    void SetOutParameters(const QString &operation, const QList<QPair<QString, QString>> &values);
    // A DataSet answer: schema of the table and a diffgram with the rows.
    void SetDataSet(const QString &operation, const QString &table, const QStringList &columns,
                    const QList<QStringList> &rows);
    // The whole body content of the answer, as given.
    void SetRawBody(const QString &operation, const QString &bodyXml);
    void SetFault(const QString &operation, const QString &reason);
    void ClearScripts();

    // Loads a script (see above) over the present one, or in its place; false
    // with the reason, and nothing changed, when it does not fit the service.
    bool LoadScript(const QByteArray &json, QString *error = nullptr, bool replace = false);
    bool LoadScriptFile(const QString &path, QString *error = nullptr);
    // Adds answers to the end of an operation's queue (the script's form).
    void AddAnswers(const QString &operation, const QJsonArray &answers);

    // The ERP emulator's bookings in the order they were made, and how many
    // requests came again for a key already booked.
    QList<Booking> Bookings() const { return m_bookings; }
    int RepeatedBookings() const;
    void SetFirstReference(int reference) { m_nextReference = reference; }
    // Whether the operation answers with a send answer (reference © message).
    static bool IsSendOperation(const QString &operation);

    // A DataSet block (schema then diffgram) of one table.
    static QString DataSetMarkup(const QString &table, const QStringList &columns,
                                 const QList<QStringList> &rows);
    // The names of the service's operations, in interface order.
    static QStringList Operations();

    // The XML documents an operation received in one parameter, in order (the
    // points spends of LogoyaPuanGonder are its "fxmlMaster").
    QStringList ReceivedDocuments(const QString &operation, const QString &parameter) const;

    // Keeps the gift cheques in an SQLite file, which several services (and
    // processes) may share: LogodanHediyeCekiGetir answers from it and
    // LogodaHediyeCekiDurumunuDegistir changes a state in one conditional
    // update, so that of two tills spending one cheque only the first gets
    // true: a state is only ever changed into another one (used from usable,
    // or back from cancelled; cancelled from usable or used; usable again from
    // used or cancelled). False when the file cannot be used.
    bool UseChequeStore(const QString &path);
    // A cheque in the store (replacing one of that number); false on failure.
    bool AddCheque(const QString &chequeNo, double amount, int state = 0, int giveType = 0,
                   const QString &giveValue = QString(), int limitType = 0, double limitValue = 0);
    // The cheque's state in the store; -1 when there is none.
    int ChequeState(const QString &chequeNo) const;

    // Why each refused request was refused, in order.
    QStringList Refusals() const { return m_refusals; }

protected:
    FakeSoapResponse Answer(const FakeSoapRequest &request) override;

private:
    QString m_namespace = QStringLiteral("http://tempuri.org/");
    Mode m_mode = Mode::Normal;
    int m_slowDelayMs = 0;
    QStringList m_slowOperations;
    QMap<QString, QString> m_resultMarkup;
    QMap<QString, QList<QPair<QString, QString>>> m_outValues;
    QMap<QString, QString> m_rawBodies;
    QMap<QString, QString> m_faults;
    QStringList m_refusals;
    QString m_chequeConnection;

    struct Queued
    {
        QJsonObject answer;
        int times = 1;
        // The answer once built, for answers that do not depend on the request.
        std::shared_ptr<FakeSoapResponse> built = std::make_shared<FakeSoapResponse>();
    };
    QHash<QString, QList<Queued>> m_queues;
    QList<Booking> m_bookings;
    int m_nextReference = 1000;

    QString Refusal(const FakeSoapRequest &request) const;
    // The next scripted answer of the operation; none when it has none.
    std::optional<Queued> NextAnswer(const QString &operation);
    // Books a send request through the emulator; its send answer text.
    QString Book(const FakeSoapRequest &request, QJsonObject &logged);
    FakeSoapResponse Scripted(const FakeSoapRequest &request, const QJsonObject &answer);
    bool ChequeAnswer(const FakeSoapRequest &request, QString &result,
                      QList<QPair<QString, QString>> &outs);
};
