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

    QString Refusal(const FakeSoapRequest &request) const;
};
