#pragma once

#include <QString>

#include "EDocumentSenders.h"
#include "soap/SoapClient.h"
#include "soap/SoapInterface.h"
#include "soap/SoapRecord.h"

// Client of Veriban's integration service `IIntegrationService` (SOAP 1.1,
// document/literal wrapped, one namespace for the interface and its records,
// the operation's name for its action).
class IIntegrationService
{
public:
    // The built-in address unless another is given (a deployment setting).
    explicit IIntegrationService(const QString &address = QString());
    const QString &Address() const { return m_address; }

    // Login: the session code in `sessionCode`.
    SoapReply Login(const QString &userName, const QString &password, QString &sessionCode);
    // Sends an `EArchiveTransferFile`; the `TransferResult` comes back.
    SoapReply TransferSalesInvoiceFile(const QString &sessionCode, const SoapRecord &transferFile,
                                       SoapRecord &result);
    // Any declared operation with the parts given in `request`.
    SoapReply Call(const QString &operation, const SoapRecord &request, SoapRecord &answer);

    // The service address and namespace (deployment settings with their defaults).
    static QString ServiceAddress();
    static QString TargetNamespace();
    // The interface as registered (once), and the registration from the settings as they are now.
    static SoapInterfaceDef Interface();
    static SoapInterfaceDef Registration();

private:
    QString m_address;
};

// The e-archive sender of Veriban (INTEGRATORTYPE 3): a login, then the zipped
// document with TransferSalesInvoiceFile; no logout. A fault of either call is
// a refusal with the fault's text; a transport failure, an answer of another
// shape or a file problem ends the run.
TGonderimSonucu VeribanEArsivGonder(const TGonderimGirdisi &girdi, QString &hataMetni);

// Puts the sender among the installed ones.
void VeribanGondericisiniKur();
