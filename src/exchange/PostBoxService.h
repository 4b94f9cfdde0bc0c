#pragma once

#include <QString>

#include "EInvoiceUsers.h"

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

    // The namespaces of the service (deployment settings with their defaults).
    static QString TargetNamespace();
    static QString ContractNamespace();  // records: ".../2004/07/eFaturaWebService"
    static QString CommonLibNamespace(); // enumerations: ".../2004/07/CommonLib"
    static QString UserListTypeName(UserListType type);

private:
    QString m_address;
    int m_connectMs = 0;
    int m_sendMs = 0;
    int m_receiveMs = 0;
};
