/*
 * Talks to the Izibiz e-invoice and e-archive SOAP services and plugs the result into the document
 * send run. Settings give the addresses and namespaces, from which the two interface records are
 * built and registered; a TIzibizPort then posts request records and parses the answers.
 * TIzibizIstemcisi holds the state of a run: prepare the headers, log in on the e-invoice service,
 * send archive documents with the session id obtained there, log out, release.
 * IzibizIstemcisiniKur wires these steps into the sender callbacks, and that order must hold
 * because the later steps need the prepared headers.
 */
#include "IzibizClient.h"

#include "DocumentPackaging.h"
#include "Logs.h"
#include "Session.h"
#include "app/Deployment.h"
#include "app/Text.h"
#include "soap/SoapEnvelope.h"
#include "soap/SoapXml.h"

namespace Izibiz {

using namespace Kayit;

namespace {

const QString kXsd = QStringLiteral("http://www.w3.org/2001/XMLSchema");
const QString kDsig = QStringLiteral("http://www.w3.org/2000/09/xmldsig#");
const QString kXades = QStringLiteral("http://uri.etsi.org/01903/v1.3.2#");

// What the run's own lines do not say; never a password.
void Log(const QString &metin)
{
    WriteEcrLog(QStringLiteral("Izibiz: ") + metin);
}

QString Ayar(const char *anahtar, const char *varsayilan)
{
    QString v = Deployment::Value(QLatin1String(anahtar), QLatin1String(varsayilan)).trimmed();
    while (v.endsWith(QLatin1Char('/')))
        v.chop(1);
    return v;
}

// Operations in slot order; a request or answer record of another name after it.
struct Islem
{
    // The two record names may stay null; Arayuz then derives them from the operation's name.
    const char *ad;
    const char *istek = nullptr;
    const char *cevap = nullptr;
};

// Builds an interface whose operations follow the list. {"Login"} yields the records LoginRequest
// and LoginResponse, while {"getApplicationResponse", "getAppRespRequest", "getAppRespResponse"}
// keeps its own names. The action text is left empty in each operation, in step with the action
// rule.
SoapInterfaceDef Arayuz(const char *ad, const QString &ns, const QList<Islem> &islemler)
{
    SoapInterfaceDef def;
    def.name = QLatin1String(ad);
    def.targetNamespace = ns;
    def.version = SoapVersion::Soap11;
    def.style = SoapStyle::Bare;
    def.actionRule = SoapActionRule::Empty;
    for (const Islem &i : islemler) {
        const QString name = QLatin1String(i.ad);
        def.operations.append(
            {name, i.istek ? QLatin1String(i.istek) : name + QLatin1String("Request"),
             i.cevap ? QLatin1String(i.cevap) : name + QLatin1String("Response"), QString()});
    }
    return def;
}

// Appends each name with the one namespace it lives in, so names from different namespaces need
// separate calls.
void Kayitlar(SoapInterfaceDef &def, const QString &ns, std::initializer_list<const char *> adlar)
{
    for (const char *ad : adlar)
        def.records.append({QLatin1String(ad), ns});
}

// What both services register beside their own records.
void OrtakKayitlar(SoapInterfaceDef &def)
{
    const QString entity = EntityNamespace();
    Kayitlar(def, entity,
             {"REQUEST", "REQUEST_HEADERType", "REQUEST_RETURNType", "REQUEST_ERRORType",
              "SESSION_ID", "CLIENT_TXN_ID", "REASON", "APPLICATION_NAME", "HOSTNAME",
              "CHANNEL_NAME", "TXN_ID", "ERROR_SHORT_DES", "ERROR_LONG_DES", "ERROR_CODE",
              "RETURN_CODE", "SIGN_STATUS"});
    Kayitlar(def, CommonNamespace(), {"CHANGE_INFOType", "ATTRIBUTESTYPE"});
    Kayitlar(def, base64Binary::XmlMimeNamespace(), {"base64Binary", "hexBinary", "contentType"});
    Kayitlar(def, kXsd, {"Array_Of_string"});
}

// Gives a null string for an unset flag. The Metin for plain strings would still write an element
// for that, so callers test the flag first.
QString FlagAdi(const std::optional<FLAG_VALUE> &v)
{
    return v ? Ad(*v) : QString();
}

// Finds the value whose written name equals the trimmed text, trying the enumerators 0 and 1 only.
// A third enumerator would never be recognised until it is added to this list. Missing or unknown
// text gives nullopt, and the caller picks the default.
template <typename E> std::optional<E> Enum(const std::optional<QString> &metin)
{
    if (!metin)
        return std::nullopt;
    for (const E v : {E(0), E(1)}) {
        if (Ad(v) == metin->trimmed())
            return v;
    }
    return std::nullopt;
}

// Unset flags, texts and content leave their elements out, so a record with nothing set is written
// as an empty PDF_PROPERTIES.
void PdfYaz(SoapEnvelope &e, const PDF_PROPERTIES &p)
{
    e.StartElement(QStringLiteral("PDF_PROPERTIES"), Yalin());
    if (p.EARSIV_PDF_FLAG)
        Metin(e, "EARSIV_PDF_FLAG", FlagAdi(p.EARSIV_PDF_FLAG));
    if (p.PDF_SIGNATURE_FLAG)
        Metin(e, "PDF_SIGNATURE_FLAG", FlagAdi(p.PDF_SIGNATURE_FLAG));
    Metin(e, "PDF_NAME", p.PDF_NAME);
    Metin(e, "EARCHIVE_PDF_XSLT_FILENAME", p.EARCHIVE_PDF_XSLT_FILENAME);
    if (p.PDF_CONTENT)
        p.PDF_CONTENT->Yaz(e, "PDF_CONTENT");
    Metin(e, "EARCHIVE_PDF_VISUALSIGN_FILE", p.EARCHIVE_PDF_VISUALSIGN_FILE);
    e.EndElement();
}

PDF_PROPERTIES PdfOku(const QDomElement &e)
{
    PDF_PROPERTIES p;
    p.EARSIV_PDF_FLAG = Enum<FLAG_VALUE>(MetinOku(e, "EARSIV_PDF_FLAG"));
    p.PDF_SIGNATURE_FLAG = Enum<FLAG_VALUE>(MetinOku(e, "PDF_SIGNATURE_FLAG"));
    p.PDF_NAME = MetinOku(e, "PDF_NAME");
    p.EARCHIVE_PDF_XSLT_FILENAME = MetinOku(e, "EARCHIVE_PDF_XSLT_FILENAME");
    // Content is decoded only when its element exists, which keeps "no PDF" apart from "an empty
    // PDF".
    const QDomElement content = Alt(e, "PDF_CONTENT");
    if (!content.isNull())
        p.PDF_CONTENT = base64Binary::Oku(content);
    p.EARCHIVE_PDF_VISUALSIGN_FILE = MetinOku(e, "EARCHIVE_PDF_VISUALSIGN_FILE");
    return p;
}

// Writes one invoice of an archive request. EARSIV_FLAG, EARSIV_TYPE and INVOICE_CONTENT are
// written in every case; the other fields appear only when they hold a value.
void OzellikYaz(SoapEnvelope &e, const INVOICE_PROPERTIES &p)
{
    e.StartElement(QStringLiteral("INVOICE_PROPERTIES"), Yalin());
    Metin(e, "EARSIV_FLAG", Ad(p.EARSIV_FLAG));
    const EARSIV_PROPERTIES &a = p.EARSIV_PROPERTIES_;
    e.StartElement(QStringLiteral("EARSIV_PROPERTIES"));
    Metin(e, "EARSIV_TYPE", Ad(a.EARSIV_TYPE));
    if (a.EARSIV_EMAIL_FLAG)
        Metin(e, "EARSIV_EMAIL_FLAG", FlagAdi(a.EARSIV_EMAIL_FLAG));
    Metinler(e, "EARSIV_EMAIL", a.EARSIV_EMAIL);
    if (a.SUB_STATUS)
        Metin(e, "SUB_STATUS", Ad(*a.SUB_STATUS));
    Tamsayi(e, "ARCH_INVOICE_ID", a.ARCH_INVOICE_ID);
    Metin(e, "SERI", a.SERI);
    if (a.EARCHIVE_TEST_FLAG)
        Metin(e, "EARCHIVE_TEST_FLAG", FlagAdi(a.EARCHIVE_TEST_FLAG));
    // Closes EARSIV_PROPERTIES here, so that the PDF block, the note and the content become its
    // siblings inside INVOICE_PROPERTIES rather than its children.
    e.EndElement();
    if (p.PDF_PROPERTIES_)
        PdfYaz(e, *p.PDF_PROPERTIES_);
    Metin(e, "ARCHIVE_NOTE", p.ARCHIVE_NOTE);
    p.INVOICE_CONTENT.Yaz(e, "INVOICE_CONTENT");
    e.EndElement();
}

// The reverse of OzellikYaz. A missing or unknown EARSIV_FLAG reads as Y and such an EARSIV_TYPE
// as NORMAL, so after reading, a default cannot be told from a value that was sent.
INVOICE_PROPERTIES FaturaOzellikleriOku(const QDomElement &e)
{
    INVOICE_PROPERTIES p;
    p.EARSIV_FLAG = Enum<FLAG_VALUE>(MetinOku(e, "EARSIV_FLAG")).value_or(FLAG_VALUE::Y);
    const QDomElement a = Alt(e, "EARSIV_PROPERTIES");
    EARSIV_PROPERTIES &o = p.EARSIV_PROPERTIES_;
    o.EARSIV_TYPE =
        Enum<EARSIV_TYPE_VALUE>(MetinOku(a, "EARSIV_TYPE")).value_or(EARSIV_TYPE_VALUE::NORMAL);
    o.EARSIV_EMAIL_FLAG = Enum<FLAG_VALUE>(MetinOku(a, "EARSIV_EMAIL_FLAG"));
    o.EARSIV_EMAIL = MetinlerOku(a, "EARSIV_EMAIL");
    o.SUB_STATUS = Enum<SUB_STATUS_VALUE>(MetinOku(a, "SUB_STATUS"));
    o.ARCH_INVOICE_ID = TamsayiOku(a, "ARCH_INVOICE_ID");
    o.SERI = MetinOku(a, "SERI");
    o.EARCHIVE_TEST_FLAG = Enum<FLAG_VALUE>(MetinOku(a, "EARCHIVE_TEST_FLAG"));
    const QDomElement pdf = Alt(e, "PDF_PROPERTIES");
    if (!pdf.isNull())
        p.PDF_PROPERTIES_ = PdfOku(pdf);
    p.ARCHIVE_NOTE = MetinOku(e, "ARCHIVE_NOTE");
    p.INVOICE_CONTENT = base64Binary::Oku(Alt(e, "INVOICE_CONTENT"));
    return p;
}

// The guard at the head of each Oku: it compares the name without prefix and does not look at the
// namespace. When it fails, Oku returns false and leaves its record untouched.
bool Adi(const QDomElement &e, const char *ad)
{
    return !e.isNull() && SoapXml::LocalName(e) == QLatin1String(ad);
}

std::optional<REQUEST_RETURNType> DonusOku(const QDomElement &e)
{
    const QDomElement r = Alt(e, "REQUEST_RETURN");
    return r.isNull() ? std::nullopt : std::optional(REQUEST_RETURNType::Oku(r));
}

// The answer record of a reply, parsed when the body holds it.
template <typename T>
void CevabiOku(const SoapReply &yanit, const QString &ad, std::optional<T> &cevap)
{
    // Cleared first, so a caller reusing the variable never sees the answer of an earlier call. It
    // stays unset when the call failed, when the body holds another element, or when Oku rejects
    // it; callers therefore test both the reply and this optional.
    cevap.reset();
    if (!yanit.Ok() || yanit.contentName != ad)
        return;
    // Parsed into a local and moved over only on success, so no half-read record can reach the
    // caller. The type T selects the Oku overload.
    T kayit;
    if (Oku(yanit.Content(), kayit))
        cevap = std::move(kayit);
}

// Makes the header that a whole run copies into its requests. SESSION_ID starts as "0" and is
// replaced by IzibizOturumAc; each header made here gets its own GUID as CLIENT_TXN_ID, which then
// stays the same for the run.
REQUEST_HEADERType YeniBaslik(const char *uygulama, const char *neden, const char *sikistirma)
{
    REQUEST_HEADERType h;
    h.SESSION_ID = QStringLiteral("0");
    h.CLIENT_TXN_ID = YeniGuidMetni();
    h.APPLICATION_NAME = QLatin1String(uygulama);
    h.CHANNEL_NAME = QStringLiteral("TARVOYZLM");
    h.HOSTNAME = QStringLiteral("HOST-TRVYZLM-DEFAULT");
    h.REASON = QLatin1String(neden);
    h.COMPRESSED = QLatin1String(sikistirma);
    return h;
}

// An empty adres selects the built-in address. The address is set on the client itself, so a
// client passed in keeps it after the port is gone.
std::unique_ptr<TIzibizPort> ServisGetir(const SoapInterfaceDef &arayuz, const QString &adres,
                                         const QString &yerlesik, SoapClient *istemci)
{
    auto port = std::make_unique<TIzibizPort>(arayuz, istemci);
    port->Istemci().SetAddress(adres.isEmpty() ? yerlesik : adres);
    return port;
}

// Finds the interface in the registry, where an empty name means it is not there; in that case it
// is built and registered on the spot. A registered record is used as it stands, so its namespaces
// are not built from the settings again.
SoapInterfaceDef Kayitli(const char *ad, SoapInterfaceDef (*kayit)())
{
    SoapInterfaceDef def = SoapRegistry::Find(QLatin1String(ad));
    if (def.name.isEmpty()) {
        def = kayit();
        SoapRegistry::Register(def);
    }
    return def;
}

} // namespace

QString ServisAdresi()
{
    return Ayar("IzibizServiceAddress", "https://efatura.izibiz.com.tr");
}

// The setting holds only the host part; this path and the archive path are appended to it, so both
// services move together when the setting changes.
QString EFaturaAdresi()
{
    return ServisAdresi() + QStringLiteral("/EFaturaOIB");
}

QString EArsivAdresi()
{
    return ServisAdresi() + QStringLiteral("/EIArchiveWS/EFaturaArchive");
}

// The four i2i namespaces share one base setting and differ only in their suffix. They must match
// what the service expects, as each request's outer element is written in its service's namespace.
QString EFaturaNamespace()
{
    return Ayar("IzibizNamespaceBase", "http://schemas.i2i.com") + QStringLiteral("/ei/wsdl");
}

QString EArsivNamespace()
{
    return Ayar("IzibizNamespaceBase", "http://schemas.i2i.com") +
           QStringLiteral("/ei/wsdl/archive");
}

QString EntityNamespace()
{
    return Ayar("IzibizNamespaceBase", "http://schemas.i2i.com") + QStringLiteral("/ei/entity");
}

QString CommonNamespace()
{
    return Ayar("IzibizNamespaceBase", "http://schemas.i2i.com") + QStringLiteral("/ei/common");
}

QString GibNamespace()
{
    return Ayar("IzibizGibNamespaceBase", "http://gib.gov.tr") + QStringLiteral("/vedop3/eFatura");
}

// The names returned here are the text sent on the wire, and Enum uses them to read values back,
// so changing one affects both directions.
QString Ad(FLAG_VALUE v)
{
    return v == FLAG_VALUE::Y ? QStringLiteral("Y") : QStringLiteral("N");
}

QString Ad(EARSIV_TYPE_VALUE v)
{
    return v == EARSIV_TYPE_VALUE::INTERNET ? QStringLiteral("INTERNET") : QStringLiteral("NORMAL");
}

QString Ad(SUB_STATUS_VALUE v)
{
    return v == SUB_STATUS_VALUE::NEW ? QStringLiteral("NEW") : QStringLiteral("DRAFT");
}

// Describes the e-invoice service. A name without overrides gets its suffixes mechanically:
// SendInvoice answers with SendInvoiceResponse, while the operation SendInvoiceResponse has
// SendInvoiceResponseRequest and SendInvoiceResponseResponse.
SoapInterfaceDef EFaturaOIBPortKaydi()
{
    const QString ns = EFaturaNamespace();
    SoapInterfaceDef def =
        Arayuz("EFaturaOIBPort", ns,
               {{"Login"},
                {"Logout"},
                {"LoadInvoice"},
                {"SendInvoice"},
                {"GetInvoice"},
                {"MarkInvoice"},
                {"GetUserList"},
                {"GetUserListBinary"},
                {"CheckUser"},
                {"GetInvoiceStatus"},
                {"GetInvoiceStatusAll"},
                {"PrepareInvoiceResponse"},
                {"SendInvoiceResponse"},
                {"SendInvoiceResponseWithServerSign"},
                {"GetEnvelope"},
                {"MarkEnvelope"},
                {"GetEnvelopeStatus"},
                {"getApplicationResponse", "getAppRespRequest", "getAppRespResponse"},
                {"GetInvoiceWithType"}});
    // Registers each operation's request and answer record from the list above, so a new operation
    // needs no second entry below. The const view keeps the loop from detaching the shared Qt
    // list.
    for (const SoapOperationDef &op : std::as_const(def.operations)) {
        def.records.append({op.requestElement, ns});
        def.records.append({op.answerElement, ns});
    }
    Kayitlar(def, ns,
             {"AmountType",
              "CancelUserRequest",
              "CancelUserResponse",
              "ELEMENT",
              "ENVELOPE",
              "ENVELOPE2",
              "ENVELOPE3",
              "ENVELOPE_SEARCH_KEY",
              "GIBUSER",
              "HEADER",
              "HEADER2",
              "INVOICE",
              "INVOICE_SEARCH_KEY",
              "INVOICE_SEARCH_KEY2",
              "INVOICE_STATUS",
              "MARK",
              "MARK2",
              "PrepareCancelUserRequest",
              "PrepareProcessUserRequest",
              "ProcessUserRequest",
              "ProcessUserResponse",
              "RECEIVER",
              "SENDER",
              "USERCONTENT",
              "UserRequest",
              "RequestFault",
              "hexBinary",
              "USERTYPE",
              "SIGNTYPE",
              "USERCONTENTTYPE",
              "TYPE_"});
    Kayitlar(def, GibNamespace(), {"getAppRespRequestType", "getAppRespResponseType"});
    OrtakKayitlar(def);
    return def;
}

// Describes the archive service in its own namespace. WriteToArchiveExtended, the operation used
// for sending, has records named ArchiveInvoiceExtended..., so its names are given in full instead
// of being derived.
SoapInterfaceDef EFaturaArchivePortKaydi()
{
    const QString ns = EArsivNamespace();
    SoapInterfaceDef def =
        Arayuz("EFaturaArchivePort", ns,
               {{"WriteToArchive", "ArchiveInvoiceWriteRequest", "ArchiveInvoiceWriteResponse"},
                {"ReadFromArchive", "ArchiveInvoiceReadRequest", "ArchiveInvoiceReadResponse"},
                {"CopyToArchive", "ArchiveInvoiceCopyRequest", "ArchiveInvoiceCopyResponse"},
                {"ArchiveGenericDocument"},
                {"GenericRead"},
                {"WriteToArchiveExtended", "ArchiveInvoiceExtendedRequest",
                 "ArchiveInvoiceExtendedResponse"},
                {"ArchiveGetInvoiceInfo"},
                {"ReadEArchiveReport"},
                {"CancelEArchiveInvoice"},
                {"GetEArchiveReport"},
                {"GetEArchiveInvoice"},
                {"GetEArchiveInvoiceStatus"},
                {"CancelEDefter"},
                {"GetGenericArchiveByPeriod"},
                {"GetGenericArchiveStatus"},
                {"GetEmailEarchiveInvoice"},
                {"GetEArchiveInvoiceList"},
                {"MarkEArchiveInvoice"},
                {"EArchiveInvoiceCount"}});
    for (const SoapOperationDef &op : std::as_const(def.operations)) {
        def.records.append({op.requestElement, ns});
        def.records.append({op.answerElement, ns});
    }
    Kayitlar(def, ns,
             {"INVOICE_PROPERTIES",
              "EARSIV_PROPERTIES",
              "PDF_PROPERTIES",
              "FLAG_VALUE",
              "EARSIV_TYPE_VALUE",
              "SUB_STATUS_VALUE",
              "ArchiveInvoiceExtendedContent",
              "CancelEArsivInvoiceContent",
              "CancelEDefterContent",
              "DOCUMENT",
              "EARCHIVEINV",
              "EARCHIVE_INVOICE",
              "Elements",
              "GENERIC_CONTENT",
              "HEADER",
              "HEADER2",
              "HEADER3",
              "INVOICE",
              "MARK",
              "REPORT",
              "REPORT_INVOICE",
              "RequestFault",
              "RequestFaultType",
              "hexBinary",
              "DOC_TYPE"});
    // Signature types live in the W3C and ETSI namespaces, which are fixed constants and do not
    // follow the settings.
    Kayitlar(def, kDsig, {"SignatureValue", "SignatureValueType"});
    Kayitlar(def, kXades,
             {"EncapsulatedPKIData", "EncapsulatedPKIDataType", "IdentifierType", "QualifierType"});
    OrtakKayitlar(def);
    return def;
}

// Builds both records from the settings as they are at this moment.
void IzibizArayuzleriniKaydet()
{
    SoapRegistry::Register(EFaturaOIBPortKaydi());
    SoapRegistry::Register(EFaturaArchivePortKaydi());
}

// The outer element carries the service's namespace, while the header and the fields inside are
// unqualified. The Yaz functions for the other requests and answers follow the same pattern.
void Yaz(SoapEnvelope &e, const QString &ns, const LoginRequest &r)
{
    e.StartElement(QStringLiteral("LoginRequest"), ns);
    r.REQUEST_HEADER.Yaz(e);
    Metin(e, "USER_NAME", r.USER_NAME);
    Metin(e, "PASSWORD", r.PASSWORD);
    e.EndElement();
}

void Yaz(SoapEnvelope &e, const QString &ns, const LoginResponse &r)
{
    e.StartElement(QStringLiteral("LoginResponse"), ns);
    if (r.REQUEST_RETURN)
        r.REQUEST_RETURN->Yaz(e);
    Metin(e, "SESSION_ID", r.SESSION_ID);
    e.EndElement();
}

void Yaz(SoapEnvelope &e, const QString &ns, const LogoutRequest &r)
{
    e.StartElement(QStringLiteral("LogoutRequest"), ns);
    r.REQUEST_HEADER.Yaz(e);
    e.EndElement();
}

void Yaz(SoapEnvelope &e, const QString &ns, const LogoutResponse &r)
{
    e.StartElement(QStringLiteral("LogoutResponse"), ns);
    if (r.REQUEST_RETURN)
        r.REQUEST_RETURN->Yaz(e);
    e.EndElement();
}

void Yaz(SoapEnvelope &e, const QString &ns, const ArchiveInvoiceExtendedRequest &r)
{
    e.StartElement(QStringLiteral("ArchiveInvoiceExtendedRequest"), ns);
    r.REQUEST_HEADER.Yaz(e);
    // The wrapper is written once and holds one INVOICE_PROPERTIES per invoice; with an empty list
    // it still appears, without children.
    e.StartElement(QStringLiteral("ArchiveInvoiceExtendedContent"), Yalin());
    for (const INVOICE_PROPERTIES &p : r.ArchiveInvoiceExtendedContent)
        OzellikYaz(e, p);
    e.EndElement();
    e.EndElement();
}

void Yaz(SoapEnvelope &e, const QString &ns, const ArchiveInvoiceExtendedResponse &r)
{
    e.StartElement(QStringLiteral("ArchiveInvoiceExtendedResponse"), ns);
    if (r.REQUEST_RETURN)
        r.REQUEST_RETURN->Yaz(e);
    if (r.ERROR_TYPE)
        r.ERROR_TYPE->Yaz(e, "ERROR_TYPE");
    Metin(e, "INVOICE_ID", r.INVOICE_ID);
    e.EndElement();
}

// Writes the error fields directly inside the fault element. The overload for RequestFaultType
// uses the same element name but nests those fields one level deeper, in RequestFaultResponse.
void Yaz(SoapEnvelope &e, const QString &ns, const RequestFault &r)
{
    r.Yaz(e, "RequestFault", ns);
}

void Yaz(SoapEnvelope &e, const QString &ns, const RequestFaultType &r)
{
    e.StartElement(QStringLiteral("RequestFault"), ns);
    if (r.RequestFaultResponse)
        r.RequestFaultResponse->Yaz(e, "RequestFaultResponse");
    e.EndElement();
}

bool Oku(const QDomElement &e, RequestFault &r)
{
    if (!Adi(e, "RequestFault"))
        return false;
    r = REQUEST_ERRORType::Oku(e);
    return true;
}

// Accepts the same element name as the overload above, so the name alone does not tell the two
// shapes apart: the caller chooses by the record type it passes.
bool Oku(const QDomElement &e, RequestFaultType &r)
{
    if (!Adi(e, "RequestFault"))
        return false;
    const QDomElement response = Alt(e, "RequestFaultResponse");
    r.RequestFaultResponse =
        response.isNull() ? std::nullopt : std::optional(REQUEST_ERRORType::Oku(response));
    return true;
}

// Missing credentials read as empty strings and do not make the call fail; only a wrong element
// name returns false.
bool Oku(const QDomElement &e, LoginRequest &r)
{
    if (!Adi(e, "LoginRequest"))
        return false;
    r.REQUEST_HEADER = REQUEST_HEADERType::Oku(Alt(e, "REQUEST_HEADER"));
    r.USER_NAME = MetinOku(e, "USER_NAME").value_or(QString());
    r.PASSWORD = MetinOku(e, "PASSWORD").value_or(QString());
    return true;
}

bool Oku(const QDomElement &e, LoginResponse &r)
{
    if (!Adi(e, "LoginResponse"))
        return false;
    r.REQUEST_RETURN = DonusOku(e);
    // A login answer without a session id still counts as read and yields an empty one, which
    // IzibizOturumAc passes on.
    r.SESSION_ID = MetinOku(e, "SESSION_ID").value_or(QString());
    return true;
}

bool Oku(const QDomElement &e, LogoutRequest &r)
{
    if (!Adi(e, "LogoutRequest"))
        return false;
    r.REQUEST_HEADER = REQUEST_HEADERType::Oku(Alt(e, "REQUEST_HEADER"));
    return true;
}

bool Oku(const QDomElement &e, LogoutResponse &r)
{
    if (!Adi(e, "LogoutResponse"))
        return false;
    r.REQUEST_RETURN = DonusOku(e);
    return true;
}

bool Oku(const QDomElement &e, ArchiveInvoiceExtendedRequest &r)
{
    if (!Adi(e, "ArchiveInvoiceExtendedRequest"))
        return false;
    r.REQUEST_HEADER = REQUEST_HEADERType::Oku(Alt(e, "REQUEST_HEADER"));
    // Cleared first because the loop appends; a reused record would otherwise keep the invoices of
    // an earlier read.
    r.ArchiveInvoiceExtendedContent.clear();
    for (const QDomElement &p :
         Altlar(Alt(e, "ArchiveInvoiceExtendedContent"), "INVOICE_PROPERTIES"))
        r.ArchiveInvoiceExtendedContent << FaturaOzellikleriOku(p);
    return true;
}

bool Oku(const QDomElement &e, ArchiveInvoiceExtendedResponse &r)
{
    if (!Adi(e, "ArchiveInvoiceExtendedResponse"))
        return false;
    r.REQUEST_RETURN = DonusOku(e);
    const QDomElement error = Alt(e, "ERROR_TYPE");
    // ERROR_TYPE stays unset when the answer has no such element, and its mere presence is what
    // the archive sender takes as a refusal.
    r.ERROR_TYPE = error.isNull() ? std::nullopt : std::optional(REQUEST_ERRORType::Oku(error));
    r.INVOICE_ID = MetinOku(e, "INVOICE_ID");
    return true;
}

// With a null istemci the port creates and owns a client; otherwise it borrows the caller's, which
// must outlive the port. m_istemci is the pointer used in both cases, and m_kendi only holds
// ownership.
TIzibizPort::TIzibizPort(const SoapInterfaceDef &arayuz, SoapClient *istemci)
    : m_arayuz(arayuz)
    , m_istemci(istemci)
{
    if (!m_istemci) {
        m_kendi = std::make_unique<SoapClient>();
        m_istemci = m_kendi.get();
    }
}

TIzibizPort::~TIzibizPort() = default;

// Builds the envelope and posts it under the operation's name. Without a body function it sends
// the operation's request element empty, in the interface's namespace. The function runs before
// this method returns, so the callers' lambdas can capture their arguments by reference.
SoapReply TIzibizPort::Cagir(const QString &operation,
                             const std::function<void(SoapEnvelope &)> &govde)
{
    SoapEnvelope envelope(SoapVersion::Soap11);
    if (govde) {
        govde(envelope);
    } else {
        envelope.StartElement(m_arayuz.RequestElement(operation), m_arayuz.targetNamespace);
        envelope.EndElement();
    }
    return m_istemci->Call(m_arayuz, operation, envelope.ToBytes());
}

// Returns the raw reply and fills cevap separately, because a reply can succeed at SOAP level and
// still lack the expected record. Logout and WriteToArchiveExtended work the same way.
SoapReply TIzibizPort::Login(const LoginRequest &istek, std::optional<LoginResponse> &cevap)
{
    const SoapReply yanit = Cagir(
        QStringLiteral("Login"), [&](SoapEnvelope &e) { Yaz(e, m_arayuz.targetNamespace, istek); });
    CevabiOku(yanit, QStringLiteral("LoginResponse"), cevap);
    return yanit;
}

SoapReply TIzibizPort::Logout(const LogoutRequest &istek, std::optional<LogoutResponse> &cevap)
{
    const SoapReply yanit = Cagir(QStringLiteral("Logout"), [&](SoapEnvelope &e) {
        Yaz(e, m_arayuz.targetNamespace, istek);
    });
    CevabiOku(yanit, QStringLiteral("LogoutResponse"), cevap);
    return yanit;
}

SoapReply TIzibizPort::WriteToArchiveExtended(const ArchiveInvoiceExtendedRequest &istek,
                                              std::optional<ArchiveInvoiceExtendedResponse> &cevap)
{
    // The operation's name and its record names differ here: the reply is matched against
    // ArchiveInvoiceExtendedResponse, not against a name derived from WriteToArchiveExtended.
    const SoapReply yanit = Cagir(QStringLiteral("WriteToArchiveExtended"), [&](SoapEnvelope &e) {
        Yaz(e, m_arayuz.targetNamespace, istek);
    });
    CevabiOku(yanit, QStringLiteral("ArchiveInvoiceExtendedResponse"), cevap);
    return yanit;
}

std::unique_ptr<TIzibizPort> IzibizEFaturaServisiGetir(bool wsdlKullan, const QString &adres,
                                                       SoapClient *istemci)
{
    Q_UNUSED(wsdlKullan)
    return ServisGetir(Kayitli("EFaturaOIBPort", &EFaturaOIBPortKaydi), adres, EFaturaAdresi(),
                       istemci);
}

// Same lookup as for the e-invoice service, but with the archive interface and address. Both the
// default address and the registry are asked on each call.
std::unique_ptr<TIzibizPort> IzibizEArsivServisiGetir(bool wsdlKullan, const QString &adres,
                                                      SoapClient *istemci)
{
    Q_UNUSED(wsdlKullan)
    return ServisGetir(Kayitli("EFaturaArchivePort", &EFaturaArchivePortKaydi), adres,
                       EArsivAdresi(), istemci);
}

// Must come first in a run: it creates the port and both headers, and the other methods refuse to
// work without what they need of these. Calling it again starts over with new GUIDs and the
// session id back at "0".
void TIzibizIstemcisi::IzibizIstekBasliklariniHazirla()
{
    // The bounded time-out of the setting, as it is at the start of this run.
    HTTPRIO1.SetTimeouts(SoapClient::DefaultTimeout());
    HTTPRIO2.SetTimeouts(SoapClient::DefaultTimeout());
    // The port borrows HTTPRIO1, a member that stays in place when the port is released. The
    // archive service has HTTPRIO2 to itself, so setting one service's address does not disturb
    // the other's.
    service = IzibizEFaturaServisiGetir(false, QString(), &HTTPRIO1);
    requestHeader_EFAT =
        YeniBaslik("TARVO RUDIZOZ EFATURA V1.0", "EFATURA GONDERME VE ALMA ISLEMLERI", "N");
    RequestHeader_EARS =
        YeniBaslik("TARVO RUDIZOZ EARSIV V1.0", "EARSIV GONDERME VE ALMA ISLEMLERI", "Y");
}

// Logs in on the e-invoice service and copies the session id into both headers, so one login
// serves the archive calls as well. On failure hata holds the reason and neither header has
// changed.
bool TIzibizIstemcisi::IzibizOturumAc(QString &hata)
{
    if (!service || !requestHeader_EFAT || !RequestHeader_EARS) {
        hata = QStringLiteral("the request headers are not prepared");
        return false;
    }
    // The shared pointer keeps this snapshot of the session alive while its fields are read.
    const std::shared_ptr<const SessionValues> s = SessionSnapshot();
    LoginRequest ALoginRequest;
    ALoginRequest.REQUEST_HEADER = *requestHeader_EFAT;
    ALoginRequest.USER_NAME = s ? s->EInv.USERNAME : QString();
    ALoginRequest.PASSWORD = s ? s->EInv.USERPWD : QString();
    std::optional<LoginResponse> ALoginResponse;
    const SoapReply yanit = service->Login(ALoginRequest, ALoginResponse);
    if (!yanit.Ok()) {
        hata = yanit.errorText;
        return false;
    }
    // The call itself went through, but its body held no readable LoginResponse, so there is no
    // session id to take.
    if (!ALoginResponse) {
        hata = Kayit::EntegratorYanitiOkunamadiMetni();
        return false;
    }
    // An empty session id goes on as it came: the service's answers decide.
    requestHeader_EFAT->SESSION_ID = ALoginResponse->SESSION_ID;
    RequestHeader_EARS->SESSION_ID = ALoginResponse->SESSION_ID;
    return true;
}

// Logs out with whatever session id the e-invoice header holds. Success depends on the reply
// alone; the answer record is not looked at. The headers are kept, so releasing them is up to the
// caller.
bool TIzibizIstemcisi::IzibizOturumKapat(QString &hata)
{
    if (!service || !requestHeader_EFAT) {
        hata = QStringLiteral("the request headers are not prepared");
        return false;
    }
    LogoutRequest ALogoutRequest{*requestHeader_EFAT};
    std::optional<LogoutResponse> ALogoutResponse;
    const SoapReply yanit = service->Logout(ALogoutRequest, ALogoutResponse);
    if (!yanit.Ok()) {
        hata = yanit.errorText;
        return false;
    }
    return true;
}

// Ends the run's state. IzibizOturumAc, IzibizOturumKapat and IzibizEArsivGonder then report an
// error until the headers are prepared again.
void TIzibizIstemcisi::IzibizBasliklariBirak()
{
    requestHeader_EFAT.reset();
    RequestHeader_EARS.reset();
    service.reset();
}

// Sends one document to the archive. A failure to read the file or to get a reply is
// AktarimHatasi; a fault or an error record goes through GonderimReddi; a reply without the
// expected record is Red; anything else is Kabul, with hataMetni cleared.
TGonderimSonucu TIzibizIstemcisi::IzibizEArsivGonder(const TGonderimGirdisi &girdi,
                                                     QString &hataMetni)
{
    // Tests only that the header exists, not that a login succeeded. It stands for an open session
    // because the callback that opens one releases the headers when the login fails.
    if (!RequestHeader_EARS) {
        hataMetni = QStringLiteral("no Izibiz session");
        return TGonderimSonucu::AktarimHatasi;
    }
    // A new port is made for each document, yet the client under it is the member HTTPRIO2, so its
    // time-out setting carries over.
    const std::unique_ptr<TIzibizPort> arsiv =
        IzibizEArsivServisiGetir(false, QString(), &HTTPRIO2);

    INVOICE_PROPERTIES ozellikler;
    ozellikler.EARSIV_FLAG = FLAG_VALUE::Y;
    ozellikler.EARSIV_PROPERTIES_.EARSIV_TYPE = EARSIV_TYPE_VALUE::NORMAL;
    ozellikler.EARSIV_PROPERTIES_.SUB_STATUS = SUB_STATUS_VALUE::NEW;
    ozellikler.EARSIV_PROPERTIES_.EARSIV_EMAIL_FLAG = FLAG_VALUE::N;
    QString hata;
    // The content is filled before anything is sent; if this fails the service hears nothing of
    // the document.
    if (!BelgeyiZiple(girdi.DosyaYolu, ozellikler.INVOICE_CONTENT.Deger, hata)) {
        hataMetni = hata;
        return TGonderimSonucu::AktarimHatasi;
    }
    ArchiveInvoiceExtendedRequest istek;
    // Copies the run's header, so every document of the run goes out with the same session id and
    // CLIENT_TXN_ID.
    istek.REQUEST_HEADER = *RequestHeader_EARS;
    istek.ArchiveInvoiceExtendedContent << ozellikler;

    std::optional<ArchiveInvoiceExtendedResponse> cevap;
    const SoapReply yanit = arsiv->WriteToArchiveExtended(istek, cevap);
    // Tested ahead of Ok(), so that a fault takes the path of a refused document and not that of a
    // failed transport below.
    if (yanit.error == SoapError::Fault) {
        // A fault answers this document alone: the run goes on with the next.
        hataMetni = yanit.errorText;
        return GonderimReddi(girdi, hataMetni, QStringLiteral("Izibiz"));
    }
    if (!yanit.Ok()) {
        hataMetni = yanit.errorText;
        return TGonderimSonucu::AktarimHatasi;
    }
    // The service did answer, though not with the expected record. The caller gets a general text,
    // while the log names the element that came instead.
    if (!cevap) {
        hataMetni = Kayit::EntegratorYanitiOkunamadiMetni();
        Log(QStringLiteral("WriteToArchiveExtended answered %1, not "
                           "ArchiveInvoiceExtendedResponse")
                .arg(yanit.contentName.isEmpty() ? QStringLiteral("nothing") : yanit.contentName));
        return TGonderimSonucu::Red;
    }
    // A refusal can also arrive inside a normal answer, so a successful call is not yet an
    // accepted document.
    if (cevap->ERROR_TYPE) {
        hataMetni = cevap->ERROR_TYPE->ERROR_SHORT_DES;
        return GonderimReddi(girdi, hataMetni, QStringLiteral("Izibiz"));
    }
    hataMetni.clear();
    return TGonderimSonucu::Kabul;
}

} // namespace Izibiz

// Call once at start-up, before a send run. It registers the interfaces, then takes the current
// set of senders, replaces its three Izibiz entries and installs it again, leaving the other
// entries as they were.
void IzibizIstemcisiniKur()
{
    Izibiz::IzibizArayuzleriniKaydet();
    // The send module's part: one client for the program's life, used by the send thread.
    static const auto istemci = std::make_shared<Izibiz::TIzibizIstemcisi>();
    TEBelgeGondericileri g = EBelgeGondericileri();
    // Opens a session in a fixed order: prepare, log out, log in. The first logout needs the
    // prepared header and carries its starting session id; its failure is logged and does not stop
    // the login.
    g.IzibizOturumuAc = [](QString &hata) {
        istemci->IzibizIstekBasliklariniHazirla();
        QString ilk;
        if (!istemci->IzibizOturumKapat(ilk))
            WriteDebugLog(QStringLiteral("Izibiz: the first logout failed (ignored): ") + ilk);
        if (!istemci->IzibizOturumAc(hata)) {
            // Without this release the headers would outlive the failed login, and the archive
            // sender would take them for an open session.
            istemci->IzibizBasliklariBirak();
            return false;
        }
        return true;
    };
    // The headers are released whether or not the logout succeeds, so a failed logout cannot leave
    // an old session id for the next run.
    g.IzibizOturumuKapat = [] {
        QString hata;
        if (!istemci->IzibizOturumKapat(hata))
            WriteDebugLog(QStringLiteral("Izibiz: the logout failed (ignored): ") + hata);
        istemci->IzibizBasliklariBirak();
    };
    g.IzibizEArsivGonder = [](const TGonderimGirdisi &girdi, QString &hataMetni) {
        return istemci->IzibizEArsivGonder(girdi, hataMetni);
    };
    EBelgeGondericileriniKur(g);
}
