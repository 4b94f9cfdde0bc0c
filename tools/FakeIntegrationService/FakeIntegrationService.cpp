#include "FakeIntegrationService.h"

FakeIntegrationService::FakeIntegrationService(QObject *parent)
    : FakeSoapServer(parent)
{
}

void FakeIntegrationService::SetResult(const QString &operation, const QString &text)
{
    m_resultMarkup.insert(operation, Escaped(text));
}

void FakeIntegrationService::SetResultXml(const QString &operation, const QString &markup)
{
    m_resultMarkup.insert(operation, markup);
}

void FakeIntegrationService::SetOutParameters(const QString &operation,
                                              const QList<QPair<QString, QString>> &values)
{
    QString markup;
    for (const auto &v : values)
        markup += QStringLiteral("<%1>%2</%1>").arg(v.first, Escaped(v.second));
    m_outMarkup.insert(operation, markup);
}

void FakeIntegrationService::SetDataSet(const QString &operation, const QString &table,
                                        const QStringList &columns, const QList<QStringList> &rows)
{
    m_resultMarkup.insert(operation, DataSetMarkup(table, columns, rows));
}

void FakeIntegrationService::SetRawBody(const QString &operation, const QString &bodyXml)
{
    m_rawBodies.insert(operation, bodyXml);
}

void FakeIntegrationService::SetFault(const QString &operation, const QString &reason)
{
    m_faults.insert(operation, reason);
}

void FakeIntegrationService::ClearScripts()
{
    m_resultMarkup.clear();
    m_outMarkup.clear();
    m_rawBodies.clear();
    m_faults.clear();
}

QString FakeIntegrationService::DataSetMarkup(const QString &table, const QStringList &columns,
                                              const QList<QStringList> &rows)
{
    QString schema =
        QStringLiteral(
            "<xs:schema id=\"NewDataSet\" xmlns=\"\" xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
            "xmlns:msdata=\"urn:schemas-microsoft-com:xml-msdata\">"
            "<xs:element name=\"NewDataSet\" msdata:IsDataSet=\"true\"><xs:complexType>"
            "<xs:choice minOccurs=\"0\" maxOccurs=\"unbounded\"><xs:element name=\"%1\">"
            "<xs:complexType><xs:sequence>")
            .arg(table);
    for (const QString &c : columns)
        schema +=
            QStringLiteral("<xs:element name=\"%1\" type=\"xs:string\" minOccurs=\"0\"/>").arg(c);
    schema += QStringLiteral("</xs:sequence></xs:complexType></xs:element></xs:choice>"
                             "</xs:complexType></xs:element></xs:schema>");
    QString data;
    int n = 0;
    for (const QStringList &row : rows) {
        ++n;
        data += QStringLiteral("<%1 diffgr:id=\"%1%2\" msdata:rowOrder=\"%3\">")
                    .arg(table)
                    .arg(n)
                    .arg(n - 1);
        for (int i = 0; i < columns.size() && i < row.size(); ++i) {
            if (!row[i].isNull()) // a NULL of the DataSet has no element
                data += QStringLiteral("<%1>%2</%1>").arg(columns[i], Escaped(row[i]));
        }
        data += QStringLiteral("</%1>").arg(table);
    }
    return schema +
           QStringLiteral("<diffgr:diffgram xmlns:msdata=\"urn:schemas-microsoft-com:xml-msdata\" "
                          "xmlns:diffgr=\"urn:schemas-microsoft-com:xml-diffgram-v1\">"
                          "<NewDataSet xmlns=\"\">%1</NewDataSet></diffgr:diffgram>")
               .arg(data);
}

FakeSoapResponse FakeIntegrationService::Answer(const FakeSoapRequest &request)
{
    FakeSoapResponse response;
    const QString &op = request.operation;
    if (m_mode == Mode::Slow && (m_slowOperations.isEmpty() || m_slowOperations.contains(op))) {
        response.delayMs = m_slowDelayMs;
        response.noAnswer = m_slowDelayMs <= 0;
    }
    if (!request.wellFormed) {
        response.status = 500;
        response.body = FaultEnvelope(QStringLiteral("soap:Client"),
                                      QStringLiteral("The request is not a SOAP envelope."));
        return response;
    }
    if (m_mode == Mode::Fault || m_faults.contains(op)) {
        response.status = 500;
        response.body = FaultEnvelope(
            QStringLiteral("soap:Server"),
            m_faults.value(op, QStringLiteral("Server was unable to process request.")));
        return response;
    }
    if (m_rawBodies.contains(op)) {
        response.body = Envelope(m_rawBodies.value(op));
        return response;
    }
    QString result;
    if (op == QLatin1String("WebConnecitonControl") && m_mode == Mode::ProbeFalse) {
        result = QStringLiteral("<WebConnecitonControlResult>false</WebConnecitonControlResult>");
    } else if (m_resultMarkup.contains(op)) {
        result = QStringLiteral("<%1Result>%2</%1Result>").arg(op, m_resultMarkup.value(op));
    } else if (op == QLatin1String("WebConnecitonControl")) {
        result = QStringLiteral("<WebConnecitonControlResult>true</WebConnecitonControlResult>");
    }
    response.body = Envelope(QStringLiteral("<%1Response xmlns=\"%2\">%3%4</%1Response>")
                                 .arg(op, m_namespace, result, m_outMarkup.value(op)));
    return response;
}
