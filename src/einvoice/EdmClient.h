#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QList>
#include <QString>

#include "EDocumentSenders.h"
#include "EntityRecords.h"
#include "soap/SoapClient.h"
#include "soap/SoapInterface.h"

// The client of EDM (INTEGRATORTYPE 6): per document a Login and a
// SendInvoice on `EFaturaEDMPort`, SOAP 1.1 document/literal bare, the action
// the operation's name followed by "Request", the fields unqualified.

namespace Edm {

// The Deployment.cfg settings: the address the path "/EFaturaEDM/EFaturaEDM.svc"
// is appended to (EdmServiceAddress) and the namespaces that hold hosts
// (EdmNamespace, EdmCommonNamespace, EdmGibNamespace).
QString ServisAdresi();
QString Adres();
QString TargetNamespace();
QString CommonNamespace();
QString GibNamespace();

// The interface as registered: 24 operations in declaration order, its
// records and where each lives, from the settings as they are now.
SoapInterfaceDef EFaturaEDMPortKaydi();
void EdmArayuzunuKaydet();

// The enumerations the interface declares with their values (written by name).
enum class USERTYPE { USER, ARCHIVE, EARCHIVE };
enum class SIGNTYPE {
    HSM_CUSTOMER,
    HSM_ENTEGRATOR,
    HSM_CLIENT_SIGNED,
    TOKEN_CUSTOMER,
    TOKEN_ENTEGRATOR
};
enum class USERCONTENTTYPE { PROCESSUSER, CANCELUSER };
enum class INVOICE_CONTENT_TYPE { XML, PDF, HTML, ALL };
QString Ad(USERTYPE v);
QString Ad(SIGNTYPE v);
QString Ad(USERCONTENTTYPE v);
QString Ad(INVOICE_CONTENT_TYPE v);
// The value of that name; nullopt for another text.
template <typename E> std::optional<E> Deger(const QString &ad);

struct LoginRequest
{
    std::optional<REQUEST_HEADERType> REQUEST_HEADER;
    std::optional<QString> USER_NAME;
    std::optional<QString> PASSWORD;
    bool operator==(const LoginRequest &) const = default;
};

struct LoginResponse
{
    std::optional<REQUEST_RETURNType> REQUEST_RETURN;
    std::optional<QString> SESSION_ID;
    bool operator==(const LoginResponse &) const = default;
};

struct LogoutRequest
{
    std::optional<REQUEST_HEADERType> REQUEST_HEADER;
    bool operator==(const LogoutRequest &) const = default;
};

struct LogoutResponse
{
    std::optional<REQUEST_RETURNType> REQUEST_RETURN;
    bool operator==(const LogoutResponse &) const = default;
};

// `SENDER` and `RECEIVER` of a send: two attributes.
struct SENDER
{
    std::optional<QString> vkn;
    std::optional<QString> alias;
    bool operator==(const SENDER &) const = default;
};
using RECEIVER = SENDER;

// `AmountType` of UN/CEFACT: a decimal and its `currencyID`.
struct AmountType
{
    QString Deger; // the decimal as written
    std::optional<QString> currencyID;
    bool operator==(const AmountType &) const = default;
};

// `INTERNETSALESDETAILS`: declared by its name; the till never sets it.
struct INTERNETSALESDETAILS
{
    bool operator==(const INTERNETSALESDETAILS &) const = default;
};

// The invoice header record (XML type `HEADER`).
struct HEADER
{
    std::optional<QString> SENDER;
    std::optional<QString> RECEIVER;
    std::optional<QString> SUPPLIER;
    std::optional<QString> CUSTOMER;
    std::optional<QDate> ISSUE_DATE;
    std::optional<AmountType> PAYABLE_AMOUNT;
    std::optional<QString> FROM;
    std::optional<QString> TO;
    std::optional<QString> PROFILEID;
    std::optional<QString> STATUS;
    std::optional<QString> STATUS_DESCRIPTION;
    std::optional<qint64> GIB_STATUS_CODE;
    std::optional<QString> GIB_STATUS_DESCRIPTION;
    std::optional<QString> RESPONSE_CODE;
    std::optional<QString> RESPONSE_DESCRIPTION;
    std::optional<QString> FILENAME;
    std::optional<QString> HASH;
    std::optional<QDateTime> CDATE;
    std::optional<QString> ENVELOPE_IDENTIFIER;
    bool INTERNETSALES = false;
    bool EARCHIVE = false;
    std::optional<Edm::INTERNETSALESDETAILS> INTERNETSALESDETAILS;
    std::optional<QString> INVOICESERIAL_REQUESTED;
    std::optional<QString> EXPORT_GTB_REFNO;
    std::optional<QString> EXPORT_GTB_GCB_TESCILNO;
    std::optional<QDate> EXPORT_GTB_FIILI_IHRACAT_TARIHI;
    std::optional<QString> INVOICE_TYPE;
    std::optional<QString> INVOICE_SEND_TYPE;
    std::optional<QString> EARCHIVE_REPORT_UUID;
    QDate EARCHIVE_REPORT_SENDDATE;
    std::optional<QString> EARCHIVE_REPORT_STATUS;
    std::optional<QString> EARCHIVE_REPORT_STATUSDESC;
    std::optional<QString> CANCEL_EARCHIVE_REPORT_UUID;
    QDate CANCEL_EARCHIVE_REPORT_SENDDATE;
    std::optional<QString> CANCEL_EARCHIVE_REPORT_STATUSDESC;
    std::optional<QString> CANCEL_EARCHIVE_REPORT_STATUS;
    std::optional<QString> ERP_REFERENCE;
    std::optional<QString> DIRECTION;
    std::optional<bool> ISACTIVE;
    std::optional<QString> MOBILE;
    std::optional<bool> MARKED;
    bool operator==(const HEADER &) const = default;
};

struct INVOICE
{
    qint64 TRXID = 0;
    std::optional<QString> UUID;
    std::optional<QString> ID;
    std::optional<Edm::HEADER> HEADER;
    std::optional<base64Binary> CONTENT;
    bool operator==(const INVOICE &) const = default;
};

struct SendInvoiceRequest
{
    std::optional<REQUEST_HEADERType> REQUEST_HEADER;
    std::optional<Edm::SENDER> SENDER;
    std::optional<Edm::RECEIVER> RECEIVER;
    QList<Edm::INVOICE> INVOICE;
    bool operator==(const SendInvoiceRequest &) const = default;
};

struct SendInvoiceResponse
{
    std::optional<REQUEST_RETURNType> REQUEST_RETURN;
    QList<Edm::INVOICE> INVOICE;
    bool operator==(const SendInvoiceResponse &) const = default;
};

// `RequestFault`, the detail of the service's faults; the till reads only
// the fault's text.
struct RequestFault
{
    qint64 INTL_TXN_ID = 0;
    std::optional<QString> CLIENT_TXN_ID;
    qint64 ERROR_CODE = 0;
    std::optional<QString> ERROR_SHORT_DES;
    std::optional<QString> ERROR_LONG_DES;
    std::optional<QString> STACKTRACE;
    std::optional<qint64> ERROR_ELEMENT_INDEX;
    bool operator==(const RequestFault &) const = default;
};

void Yaz(SoapEnvelope &e, const QString &ns, const LoginRequest &r);
void Yaz(SoapEnvelope &e, const QString &ns, const LoginResponse &r);
void Yaz(SoapEnvelope &e, const QString &ns, const LogoutRequest &r);
void Yaz(SoapEnvelope &e, const QString &ns, const LogoutResponse &r);
void Yaz(SoapEnvelope &e, const QString &ns, const SendInvoiceRequest &r);
void Yaz(SoapEnvelope &e, const QString &ns, const SendInvoiceResponse &r);
void Yaz(SoapEnvelope &e, const QString &ns, const RequestFault &r);
bool Oku(const QDomElement &e, LoginRequest &r);
bool Oku(const QDomElement &e, LoginResponse &r);
bool Oku(const QDomElement &e, LogoutRequest &r);
bool Oku(const QDomElement &e, LogoutResponse &r);
bool Oku(const QDomElement &e, SendInvoiceRequest &r);
bool Oku(const QDomElement &e, SendInvoiceResponse &r);
bool Oku(const QDomElement &e, RequestFault &r);

// `EFaturaEDMPort` on a client: each operation posts its request record.
class TEdmPort
{
public:
    explicit TEdmPort(SoapClient &istemci);

    const SoapInterfaceDef &Arayuz() const { return m_arayuz; }
    // Posts the body as the request of `operation` (an empty request record when null).
    SoapReply Cagir(const QString &operation, const std::function<void(SoapEnvelope &)> &govde);
    SoapReply Login(const LoginRequest &istek, std::optional<LoginResponse> &cevap);
    SoapReply SendInvoice(const SendInvoiceRequest &istek,
                          std::optional<SendInvoiceResponse> &cevap);

private:
    SoapInterfaceDef m_arayuz;
    SoapClient &m_istemci;
};

// The EDM part of the send module; used by the send thread only.
class TEdmIstemcisi
{
public:
    // One document: Login, then SendInvoice with the built file as it is.
    // Kabul when neither call drew a fault and the answer record came; Red
    // with a fault's text; AktarimHatasi when the transport failed or the
    // built file cannot be read after the login.
    TGonderimSonucu EdmEFaturaGonder(const TGonderimGirdisi &girdi, QString &hataMetni);
    TGonderimSonucu EdmEArsivGonder(const TGonderimGirdisi &girdi, QString &hataMetni);

private:
    TGonderimSonucu Gonder(bool eFatura, const TGonderimGirdisi &girdi, QString &hataMetni);

    SoapClient HTTPRIO2;
};

} // namespace Edm

// Registers the EDM interface and installs its two senders into the send run.
void EdmIstemcisiniKur();
