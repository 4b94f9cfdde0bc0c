#pragma once

#include <QString>
#include <QStringList>

#include "EInvoiceUsers.h"
#include "soap/SoapClient.h"
#include "soap/SoapInterface.h"
#include "soap/SoapRecord.h"

// Client of the ERP vendor's e-invoice postbox service `IPostBoxService`
// (SOAP 1.1, document style), as far as the till uses it here.
class IPostBoxService
{
public:
    explicit IPostBoxService(const QString &address);
    void SetTimeouts(int connectMs, int sendMs, int receiveMs);

    // The list of kind `listType`; false with the fault's or the transport's
    // text in `error`, or when the answer has another shape.
    bool getUserListNew(const LoginType2 &login, UserListType listType, DocumentType2 &reply,
                        QString &error);

    // The session operations and the document send. Each answers the call's
    // outcome: a fault, a transport error or an answer of another shape
    // leaves it not Ok(). A `LoginType` and a `DocumentType` record go in,
    // the `ResultType` record comes back.
    SoapReply Login(const SoapRecord &login, bool &loginResult, QString &sessionID);
    SoapReply Logout(const QString &sessionID);
    SoapReply SendDocument(const QString &sessionID, const QStringList &paramList,
                           const SoapRecord &document, SoapRecord &sendDocumentResult,
                           qint64 &refId);
    // Any declared operation with the parts given in `request`; its answer's
    // declared parts in `answer`.
    SoapReply Call(const QString &operation, const SoapRecord &request, SoapRecord &answer);

    // The namespaces of the service (deployment settings with their defaults).
    static QString TargetNamespace();
    static QString ContractNamespace();  // records: ".../2004/07/eFaturaWebService"
    static QString CommonLibNamespace(); // enumerations: ".../2004/07/CommonLib"
    static QString ArraysNamespace();    // lists: ".../2003/10/Serialization/Arrays"
    static QString UserListTypeName(UserListType type);
    // The interface as it is registered: its operations in slot order, the
    // action rule ("IPostBoxService/", "ICommonEndpoints/" for two) and where
    // its records live.
    static SoapInterfaceDef Interface();
    // The registration itself, from the settings as they are now.
    static SoapInterfaceDef Registration();

private:
    QString m_address;
    int m_connectMs;
    int m_sendMs;
    int m_receiveMs;
};
