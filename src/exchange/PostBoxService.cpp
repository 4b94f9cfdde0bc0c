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
    using namespace SoapFields;
    SoapInterfaceDef def;
    def.name = QStringLiteral("IPostBoxService");
    def.targetNamespace = TargetNamespace();
    def.version = SoapVersion::Soap11;
    def.style = SoapStyle::Wrapped;
    def.actionRule = SoapActionRule::NamespaceInterface;
    const QString contract = ContractNamespace();
    const QString common = CommonLibNamespace();
    const QString arrays = ArraysNamespace();
    const auto nillable = [](SoapFieldDef f) {
        f.nillable = true;
        return f;
    };
    const SoapFieldDef login = nillable(In(Record("login", "LoginType"), contract));
    const SoapFieldDef sessionID = nillable(Text("sessionID"));
    for (const QString &name : operations) {
        SoapOperationDef op{name, {}, {}, {}};
        if (name == QLatin1String("GetVersions") || name == QLatin1String("GetDiagnosisResult"))
            op.action = def.targetNamespace + QStringLiteral("ICommonEndpoints/") + name;
        if (name == QLatin1String("Login")) {
            op.parameters = {login};
            op.answers = {Boolean("LoginResult"), Text("sessionID")};
        } else if (name == QLatin1String("Logout")) {
            op.parameters = {sessionID};
        } else if (name == QLatin1String("SendDocument")) {
            op.parameters = {sessionID, nillable(Wrapped(Text("paramList"), "string", arrays)),
                             nillable(In(Record("document", "DocumentType"), contract))};
            op.answers = {nillable(In(Record("SendDocumentResult", "ResultType"), contract)),
                          Long("refId")};
        } else if (name == QLatin1String("getUserListNew")) {
            op.parameters = {login, In(Enumeration("listType", "UserListType"), common)};
            op.answers = {Record("getUserListNewResult", "DocumentType")};
        }
        def.operations.append(op);
    }
    // The records in the data-contract namespace, their fields in their order.
    def.records.append(
        {"LoginType",
         contract,
         {Text("appStr"), Text("passWord"), Text("source"), Text("userName"), Text("version")}});
    def.records.append({"DocumentType",
                        contract,
                        {Record("binaryData", "base64BinaryData"), DateTime("currentDate"),
                         Text("fileName"), Text("hash")}});
    def.records.append({"base64BinaryData", contract, {Bytes("Value"), Text("contentType")}});
    def.records.append({"ResultType",
                        contract,
                        {Integer("errorCode"), Wrapped(Text("outputList"), "string", arrays),
                         Integer("resultCode"), Text("resultMsg")}});
    for (const char *record :
         {"ServiceVersionResult", "DiagnosticParameter", "DiagnosticResult", "DiagnosticException",
          "ElementType", "ReconInvoiceType", "DocumentStatusType", "DocumentStatusBatchType",
          "Document", "GibUserType", "GibUserInfoType", "MailStatusResult", "MailStatusDetail"})
        def.records.append({QString::fromLatin1(record), contract});
    const auto enumeration = [&def](const char *name, const QString &ns,
                                    const QStringList &values = {}) {
        SoapRecordDef e{QString::fromLatin1(name), ns};
        e.enumeration = true;
        e.values = values;
        def.records.append(e);
    };
    enumeration("UserListType", common, {"GBLIST", "PKLIST", "LIST4760", "LIST5015"});
    enumeration("SendRecvType", common);
    enumeration("InvoiceType", common);
    for (const char *name : {"GetDocumentType", "DocumentDataType", "EArchiveInvoiceStatusForRecon",
                             "EArchiveDocumentTypes", "InvoiceDateType", "PostBoxDateType",
                             "AppRespStatus", "InvoiceStatus"})
        enumeration(name, contract);
    SoapRecordDef strings{QStringLiteral("ArrayOfstring"), arrays};
    strings.itemType = QStringLiteral("string");
    def.records.append(strings);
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

SoapReply IPostBoxService::Call(const QString &operation, const SoapRecord &request,
                                SoapRecord &answer)
{
    const SoapInterfaceDef service = Interface();
    SoapClient client(m_address, service.version);
    client.SetTimeouts(m_connectMs, m_sendMs, m_receiveMs);
    SoapReply reply =
        client.Call(service, operation, SoapRecords::Request(service, operation, request));
    if (reply.Ok() && !SoapRecords::Answer(service, operation, reply.Content(), answer)) {
        reply.error = SoapError::BadResponse;
        reply.errorText = Tr("Servisin yanıtı okunamadı.");
    }
    return reply;
}

SoapReply IPostBoxService::Login(const SoapRecord &login, bool &loginResult, QString &sessionID)
{
    SoapRecord request;
    request.SetRecord(QStringLiteral("login"), login);
    SoapRecord answer;
    const SoapReply reply = Call(QStringLiteral("Login"), request, answer);
    loginResult = reply.Ok() && answer.Value(QStringLiteral("LoginResult")).toBool();
    sessionID = answer.Text(QStringLiteral("sessionID"));
    return reply;
}

SoapReply IPostBoxService::Logout(const QString &sessionID)
{
    SoapRecord request, answer;
    request.Set(QStringLiteral("sessionID"), sessionID);
    return Call(QStringLiteral("Logout"), request, answer);
}

SoapReply IPostBoxService::SendDocument(const QString &sessionID, const QStringList &paramList,
                                        const SoapRecord &document, SoapRecord &sendDocumentResult,
                                        qint64 &refId)
{
    SoapRecord request, answer;
    request.Set(QStringLiteral("sessionID"), sessionID);
    request.SetEmptyList(QStringLiteral("paramList"));
    for (const QString &p : paramList)
        request.Append(QStringLiteral("paramList"), p);
    request.SetRecord(QStringLiteral("document"), document);
    SoapReply reply = Call(QStringLiteral("SendDocument"), request, answer);
    sendDocumentResult = answer.Record(QStringLiteral("SendDocumentResult"));
    refId = answer.Value(QStringLiteral("refId")).toLongLong();
    if (reply.Ok() && !answer.Has(QStringLiteral("SendDocumentResult"))) {
        reply.error = SoapError::BadResponse;
        reply.errorText = Tr("Servisin yanıtı okunamadı.");
    }
    return reply;
}
