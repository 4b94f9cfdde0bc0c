#include "PostBoxService.h"

#include "Logs.h"
#include "app/Deployment.h"
#include "app/Text.h"
#include "soap/SoapClient.h"
#include "soap/SoapEnvelope.h"
#include "soap/SoapInterface.h"
#include "soap/SoapXml.h"

IPostBoxService::IPostBoxService(const QString &address)
    : m_address(address)
    , m_connectMs(SoapClient::DefaultTimeout())
    , m_sendMs(m_connectMs)
    , m_receiveMs(m_connectMs)
{
}

void IPostBoxService::SetTimeouts(int connectMs, int sendMs, int receiveMs)
{
    m_connectMs = connectMs;
    m_sendMs = sendMs;
    m_receiveMs = receiveMs;
}

QString IPostBoxService::TargetNamespace()
{
    return Deployment::Value(QStringLiteral("PostBoxServiceNamespace"),
                             QStringLiteral("http://tempuri.org/"));
}

QString IPostBoxService::ContractNamespace()
{
    return Deployment::Value(
        QStringLiteral("PostBoxContractNamespace"),
        QStringLiteral("http://schemas.datacontract.org/2004/07/eFaturaWebService"));
}

QString IPostBoxService::CommonLibNamespace()
{
    return Deployment::Value(QStringLiteral("PostBoxCommonLibNamespace"),
                             QStringLiteral("http://schemas.datacontract.org/2004/07/CommonLib"));
}

QString IPostBoxService::ArraysNamespace()
{
    return Deployment::Value(
        QStringLiteral("PostBoxArraysNamespace"),
        QStringLiteral("http://schemas.microsoft.com/2003/10/Serialization/Arrays"));
}

SoapInterfaceDef IPostBoxService::Interface()
{
    SoapInterfaceDef def = SoapRegistry::Find(QStringLiteral("IPostBoxService"));
    if (def.name.isEmpty()) {
        def = Registration();
        SoapRegistry::Register(def);
    }
    return def;
}

SoapInterfaceDef IPostBoxService::Registration()
{
    static const QStringList operations{"GetVersions",
                                        "GetDiagnosisResult",
                                        "Ping",
                                        "ALive",
                                        "Login",
                                        "Logout",
                                        "sendEnvelope",
                                        "sendInvoice",
                                        "sendApplicationResponse",
                                        "sendEnvelopeEx",
                                        "sendInvoiceEx",
                                        "sendSignedInvoice",
                                        "sendApplicationResponseEx",
                                        "sendEArchiveDocument",
                                        "receiveDocument",
                                        "receiveDone",
                                        "receiveInvoice",
                                        "receiveInvoiceDone",
                                        "receiveApplicationResponse",
                                        "receiveApplicationResponseDone",
                                        "getApplicationResponse",
                                        "getInvoiceStatus",
                                        "getAppRespStatus",
                                        "getEnvelopeList",
                                        "getEnvelope",
                                        "getInvoiceList",
                                        "getInvoice",
                                        "getUserList",
                                        "getUserListNew",
                                        "getApprovalFlowList",
                                        "setApprovalFlowId",
                                        "getApprovalFlowRes",
                                        "getDocumentStatus",
                                        "getDocumentStatusEx",
                                        "getEArchiveXslt",
                                        "getInvoiceApplicationResponse",
                                        "getInvoiceResponseData",
                                        "setApplicationResponseOption",
                                        "getEArchiveInvoicePdfData",
                                        "getDocumentData",
                                        "getReconciliationList",
                                        "sendReconciliationReport",
                                        "createElementId",
                                        "cancelEArchiveInvoice",
                                        "SendEArchiveListForReconcilition",
                                        "SendDocument",
                                        "GetDocument",
                                        "GetDocumentDone",
                                        "GetDocumentStatus",
                                        "GetDocumentStatusBatch",
                                        "GetDocumentData",
                                        "GetDocumentList",
                                        "GetValidateGIBUser",
                                        "CheckGibUser",
                                        "GetMailStatus"};
    SoapInterfaceDef def;
    def.name = QStringLiteral("IPostBoxService");
    def.targetNamespace = TargetNamespace();
    def.version = SoapVersion::Soap11;
    def.style = SoapStyle::Wrapped;
    def.actionRule = SoapActionRule::NamespaceInterface;
    for (const QString &name : operations) {
        SoapOperationDef op{name, {}, {}, {}};
        if (name == QLatin1String("GetVersions") || name == QLatin1String("GetDiagnosisResult"))
            op.action = def.targetNamespace + QStringLiteral("ICommonEndpoints/") + name;
        def.operations.append(op);
    }
    const QString contract = ContractNamespace();
    const QString common = CommonLibNamespace();
    for (const char *record : {"LoginType", "DocumentType", "base64BinaryData", "ResultType"})
        def.records.append({QString::fromLatin1(record), contract});
    for (const char *enumeration : {"UserListType", "SendRecvType", "InvoiceType"})
        def.records.append({QString::fromLatin1(enumeration), common});
    def.records.append({QStringLiteral("ArrayOfstring"), ArraysNamespace()});
    return def;
}

QString IPostBoxService::UserListTypeName(UserListType type)
{
    switch (type) {
    case UserListType::GBLIST:
        return QStringLiteral("GBLIST");
    case UserListType::PKLIST:
        return QStringLiteral("PKLIST");
    case UserListType::LIST4760:
        return QStringLiteral("LIST4760");
    case UserListType::LIST5015:
        return QStringLiteral("LIST5015");
    }
    return QString();
}

bool IPostBoxService::getUserListNew(const LoginType2 &login, UserListType listType,
                                     DocumentType2 &reply, QString &error)
{
    const QString operation = QStringLiteral("getUserListNew");
    const SoapInterfaceDef service = Interface();
    const QString target = service.targetNamespace;
    const QString contract = service.RecordNamespace(QStringLiteral("LoginType"));

    SoapEnvelope envelope(SoapVersion::Soap11);
    envelope.StartElement(operation, target);
    // The record's fields in their order; only the given ones are written.
    envelope.StartElement(QStringLiteral("login"), contract);
    const struct
    {
        const char *name;
        const QString &value;
    } fields[] = {{"appStr", login.appStr},
                  {"passWord", login.passWord},
                  {"userName", login.userName},
                  {"version", login.version}};
    for (const auto &f : fields) {
        if (!f.value.isEmpty())
            envelope.AddText(QString::fromLatin1(f.name), f.value);
    }
    envelope.EndElement();
    envelope.AddText(QStringLiteral("listType"), UserListTypeName(listType),
                     service.RecordNamespace(QStringLiteral("UserListType")));
    envelope.EndElement();

    SoapClient client(m_address, SoapVersion::Soap11);
    client.SetTimeouts(m_connectMs, m_sendMs, m_receiveMs);
    const SoapReply answer = client.Call(service, operation, envelope.ToBytes());
    if (!answer.Ok()) {
        error = answer.errorText;
        WriteDebugLog(QStringLiteral("IPostBoxService getUserListNew: ") + error);
        return false;
    }
    const QDomElement response = answer.Content();
    const QDomElement result = SoapXml::Child(response, operation + QLatin1String("Result"));
    if (SoapXml::LocalName(response) != operation + QLatin1String("Response") || result.isNull()) {
        error = Tr("Servisin yanıtı okunamadı.");
        return false;
    }
    reply = DocumentType2();
    const QDomElement binary = SoapXml::Child(result, QStringLiteral("binaryData"));
    reply.binaryData =
        QByteArray::fromBase64(SoapXml::Child(binary, QStringLiteral("Value")).text().toLatin1());
    reply.fileName = SoapXml::Child(result, QStringLiteral("fileName")).text();
    reply.hash = SoapXml::Child(result, QStringLiteral("hash")).text();
    reply.currentDate = QDateTime::fromString(
        SoapXml::Child(result, QStringLiteral("currentDate")).text().trimmed(), Qt::ISODate);
    return true;
}
