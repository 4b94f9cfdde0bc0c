#pragma once

#include <QList>
#include <QString>

#include "EDocumentSenders.h"
#include "soap/SoapClient.h"
#include "soap/SoapInterface.h"
#include "soap/SoapRecord.h"

// KolaySoft's web services: InvoiceWS (e-invoices), EArchiveInvoiceWS
// (e-archive invoices) and QueryDocumentWS (declared, called by nothing).
// SOAP 1.2, document/literal wrapped, an empty action, unqualified parameters
// and fields, answers named "return"; the credentials travel as two header
// lines on every request, there is no login.
namespace KolaySoft {

// The addresses and namespaces (deployment settings). The query service has
// no address of its own: empty unless set.
QString InvoiceAddress();
QString ArchiveAddress();
QString QueryAddress();
QString InvoiceNamespace();
QString ArchiveNamespace();
QString QueryNamespace();

// The interfaces as registered (once), and their registrations from the settings as they are now.
SoapInterfaceDef InvoiceWS();
SoapInterfaceDef EArchiveInvoiceWS();
SoapInterfaceDef QueryDocumentWS();
SoapInterfaceDef InvoiceWSRegistration();
SoapInterfaceDef EArchiveInvoiceWSRegistration();
SoapInterfaceDef QueryDocumentWSRegistration();

// The records the three services share, in `ns`; the repeated notes of a
// ResponseDocument carry `notesItem` as their item name.
QList<SoapRecordDef> QueryRecords(const QString &ns, const QString &notesItem);

// The time-out of connect, send and receive (120000 ms unless the setting
// KolaySoftTimeoutMs says otherwise).
int Timeout();

// Text for credentials that would break the header lines.
QString InvalidCredentialsText();
// Text for an answer without a document's result.
QString NoResultText();

} // namespace KolaySoft

// A client of one KolaySoft service: every POST gets the "Username" and
// "Password" header lines, read from the session at that moment.
class KolaySoftClient
{
public:
    KolaySoftClient(const SoapInterfaceDef &service, const QString &address);
    const QString &Address() const { return m_address; }
    int ConnectTimeout() const { return m_connectMs; }
    int SendTimeout() const { return m_sendMs; }
    int ReceiveTimeout() const { return m_receiveMs; }

    // The declared operation with the parts given in `request`; the answer's parts in `answer`.
    SoapReply Call(const QString &operation, const SoapRecord &request, SoapRecord &answer);

private:
    SoapInterfaceDef m_service;
    QString m_address;
    int m_connectMs;
    int m_sendMs;
    int m_receiveMs;
};

// The senders (INTEGRATORTYPE 2): one sendInvoice of the document's text on
// InvoiceWS (further inputs: number, date, the receiver's label) or on
// EArchiveInvoiceWS (number, date). The first answer's code 0 is an
// acceptance, another one a refusal with "code: explanation, cause"; a fault
// a refusal with its text; a transport failure or an answer of another shape
// ends the run. Credentials holding a line break are refused before anything
// goes out.
TGonderimSonucu KolaySoftEFaturaGonder(const TGonderimGirdisi &girdi, QString &hataMetni);
TGonderimSonucu KolaySoftEArsivGonder(const TGonderimGirdisi &girdi, QString &hataMetni);

// Puts both senders among the installed ones.
void KolaySoftGondericileriniKur();
