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

// The client of Izibiz (INTEGRATORTYPE 1): the e-invoice service
// `EFaturaOIBPort` serves the session of a run (Login, Logout), the e-archive
// service `EFaturaArchivePort` takes each e-archive invoice zipped through
// WriteToArchiveExtended. Both are SOAP 1.1, document/literal bare: the body
// element is the request record in its service's namespace, every field an
// unqualified element, the SOAP action empty.

namespace Izibiz {

// The Deployment.cfg settings of the services, with their defaults: the
// address the paths are appended to (IzibizServiceAddress) and the base of
// the namespaces (IzibizNamespaceBase), besides the revenue administration's
// (IzibizGibNamespaceBase).
QString ServisAdresi();
QString EFaturaAdresi(); // + "/EFaturaOIB"
QString EArsivAdresi();  // + "/EIArchiveWS/EFaturaArchive"
QString EFaturaNamespace();
QString EArsivNamespace();
QString EntityNamespace();
QString CommonNamespace();
QString GibNamespace();

// The two interfaces as registered (operations in slot order, their records
// and where each record lives), from the settings as they are now.
SoapInterfaceDef EFaturaOIBPortKaydi();
SoapInterfaceDef EFaturaArchivePortKaydi();
// Registers both; once at program start (and again by tests that move them).
void IzibizArayuzleriniKaydet();

enum class FLAG_VALUE { Y, N };
enum class EARSIV_TYPE_VALUE { INTERNET, NORMAL };
enum class SUB_STATUS_VALUE { NEW, DRAFT };
QString Ad(FLAG_VALUE v);
QString Ad(EARSIV_TYPE_VALUE v);
QString Ad(SUB_STATUS_VALUE v);

struct LoginRequest
{
    REQUEST_HEADERType REQUEST_HEADER;
    QString USER_NAME;
    QString PASSWORD;
    bool operator==(const LoginRequest &) const = default;
};

struct LoginResponse
{
    std::optional<REQUEST_RETURNType> REQUEST_RETURN;
    QString SESSION_ID;
    bool operator==(const LoginResponse &) const = default;
};

struct LogoutRequest
{
    REQUEST_HEADERType REQUEST_HEADER;
    bool operator==(const LogoutRequest &) const = default;
};

struct LogoutResponse
{
    std::optional<REQUEST_RETURNType> REQUEST_RETURN;
    bool operator==(const LogoutResponse &) const = default;
};

struct PDF_PROPERTIES
{
    std::optional<FLAG_VALUE> EARSIV_PDF_FLAG;
    std::optional<FLAG_VALUE> PDF_SIGNATURE_FLAG;
    std::optional<QString> PDF_NAME;
    std::optional<QString> EARCHIVE_PDF_XSLT_FILENAME;
    std::optional<base64Binary> PDF_CONTENT;
    std::optional<QString> EARCHIVE_PDF_VISUALSIGN_FILE;
    bool operator==(const PDF_PROPERTIES &) const = default;
};

struct EARSIV_PROPERTIES
{
    EARSIV_TYPE_VALUE EARSIV_TYPE = EARSIV_TYPE_VALUE::NORMAL;
    std::optional<FLAG_VALUE> EARSIV_EMAIL_FLAG;
    QStringList EARSIV_EMAIL;
    std::optional<SUB_STATUS_VALUE> SUB_STATUS;
    std::optional<qint64> ARCH_INVOICE_ID;
    std::optional<QString> SERI;
    std::optional<FLAG_VALUE> EARCHIVE_TEST_FLAG;
    bool operator==(const EARSIV_PROPERTIES &) const = default;
};

struct INVOICE_PROPERTIES
{
    FLAG_VALUE EARSIV_FLAG = FLAG_VALUE::Y;
    EARSIV_PROPERTIES EARSIV_PROPERTIES_;
    std::optional<PDF_PROPERTIES> PDF_PROPERTIES_;
    std::optional<QString> ARCHIVE_NOTE;
    base64Binary INVOICE_CONTENT;
    bool operator==(const INVOICE_PROPERTIES &) const = default;
};

struct ArchiveInvoiceExtendedRequest
{
    REQUEST_HEADERType REQUEST_HEADER;
    QList<INVOICE_PROPERTIES> ArchiveInvoiceExtendedContent;
    bool operator==(const ArchiveInvoiceExtendedRequest &) const = default;
};

struct ArchiveInvoiceExtendedResponse
{
    std::optional<REQUEST_RETURNType> REQUEST_RETURN;
    std::optional<REQUEST_ERRORType> ERROR_TYPE;
    std::optional<QString> INVOICE_ID;
    bool operator==(const ArchiveInvoiceExtendedResponse &) const = default;
};

// The detail of the e-invoice service's faults: the fields of
// REQUEST_ERRORType with CLIENT_TXN_ID in place of TXN_ID. Not read: a fault is
// judged by its text.
using RequestFault = REQUEST_ERRORType;
// The detail of the e-archive service's faults (`RequestFault` of `RequestFaultType`).
struct RequestFaultType
{
    std::optional<REQUEST_ERRORType> RequestFaultResponse;
    bool operator==(const RequestFaultType &) const = default;
};

// The body element of each record (in `ns`) and its reading back.
void Yaz(SoapEnvelope &e, const QString &ns, const LoginRequest &r);
void Yaz(SoapEnvelope &e, const QString &ns, const LoginResponse &r);
void Yaz(SoapEnvelope &e, const QString &ns, const LogoutRequest &r);
void Yaz(SoapEnvelope &e, const QString &ns, const LogoutResponse &r);
void Yaz(SoapEnvelope &e, const QString &ns, const ArchiveInvoiceExtendedRequest &r);
void Yaz(SoapEnvelope &e, const QString &ns, const ArchiveInvoiceExtendedResponse &r);
void Yaz(SoapEnvelope &e, const QString &ns, const RequestFault &r);
void Yaz(SoapEnvelope &e, const QString &ns, const RequestFaultType &r);
bool Oku(const QDomElement &e, RequestFault &r);
bool Oku(const QDomElement &e, RequestFaultType &r);
bool Oku(const QDomElement &e, LoginRequest &r);
bool Oku(const QDomElement &e, LoginResponse &r);
bool Oku(const QDomElement &e, LogoutRequest &r);
bool Oku(const QDomElement &e, LogoutResponse &r);
bool Oku(const QDomElement &e, ArchiveInvoiceExtendedRequest &r);
bool Oku(const QDomElement &e, ArchiveInvoiceExtendedResponse &r);

// One SOAP interface of Izibiz on a client: each operation posts its request
// record and reads its answer record. A reply that is no SOAP answer, a fault
// or an answer without the expected element leaves the record empty.
class TIzibizPort
{
public:
    TIzibizPort(const SoapInterfaceDef &arayuz, SoapClient *istemci);
    ~TIzibizPort();
    TIzibizPort(const TIzibizPort &) = delete;
    TIzibizPort &operator=(const TIzibizPort &) = delete;

    const SoapInterfaceDef &Arayuz() const { return m_arayuz; }
    SoapClient &Istemci() { return *m_istemci; }

    // Posts the body as the request of `operation` (a declared one).
    SoapReply Cagir(const QString &operation, const std::function<void(SoapEnvelope &)> &govde);

    SoapReply Login(const LoginRequest &istek, std::optional<LoginResponse> &cevap);
    SoapReply Logout(const LogoutRequest &istek, std::optional<LogoutResponse> &cevap);
    SoapReply WriteToArchiveExtended(const ArchiveInvoiceExtendedRequest &istek,
                                     std::optional<ArchiveInvoiceExtendedResponse> &cevap);

private:
    SoapInterfaceDef m_arayuz;
    SoapClient *m_istemci;
    std::unique_ptr<SoapClient> m_kendi; // the client made when none was given
};

// The interfaces on `istemci` (a new client when null). An empty address is
// the built-in one; there is no service description reader, so with
// `wsdlKullan` the interface still comes from its registration.
std::unique_ptr<TIzibizPort> IzibizEFaturaServisiGetir(bool wsdlKullan, const QString &adres,
                                                       SoapClient *istemci);
std::unique_ptr<TIzibizPort> IzibizEArsivServisiGetir(bool wsdlKullan, const QString &adres,
                                                      SoapClient *istemci);

// The Izibiz part of the send module: the session of one run and the
// e-archive sender. Lives as long as the program; used by the send thread only.
class TIzibizIstemcisi
{
public:
    // Takes the e-invoice interface and makes the two request headers.
    void IzibizIstekBasliklariniHazirla();
    // Login: the answered session id into both headers. False with the reason
    // when the call failed.
    bool IzibizOturumAc(QString &hata);
    // Logout with the e-invoice header. False with the reason when it failed.
    bool IzibizOturumKapat(QString &hata);
    // Frees the headers and releases the interface.
    void IzibizBasliklariBirak();

    // One e-archive invoice, zipped. Kabul when the reply holds no ERROR_TYPE;
    // Red with ERROR_SHORT_DES, or with a SOAP fault's text; AktarimHatasi when
    // the transport failed or the packaging did.
    TGonderimSonucu IzibizEArsivGonder(const TGonderimGirdisi &girdi, QString &hataMetni);

    const std::optional<REQUEST_HEADERType> &EFaturaBasligi() const { return requestHeader_EFAT; }
    const std::optional<REQUEST_HEADERType> &EArsivBasligi() const { return RequestHeader_EARS; }

private:
    SoapClient HTTPRIO1;
    SoapClient HTTPRIO2;
    std::unique_ptr<TIzibizPort> service;
    std::optional<REQUEST_HEADERType> requestHeader_EFAT;
    std::optional<REQUEST_HEADERType> RequestHeader_EARS;
};

} // namespace Izibiz

// Registers the Izibiz interfaces and installs its session and sender into
// the send run (the other integrators' senders stay as they are).
void IzibizIstemcisiniKur();
