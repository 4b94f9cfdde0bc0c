#pragma once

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
class FakeIntegrationService : public FakeSoapServer
{
    Q_OBJECT
public:
    enum class Mode {
        Normal,
        ProbeFalse, // WebConnecitonControl answers false
        Fault,      // every operation answers a SOAP fault
        Slow,       // every operation answers after SlowDelay (or never when 0)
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

    QString Refusal(const FakeSoapRequest &request) const;
    bool ChequeAnswer(const FakeSoapRequest &request, QString &result,
                      QList<QPair<QString, QString>> &outs);
};
