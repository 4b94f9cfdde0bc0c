#include "EdmClient.h"

#include <QFile>

#include "Logs.h"
#include "Session.h"
#include "app/Clock.h"
#include "app/Deployment.h"
#include "soap/SoapEnvelope.h"
#include "soap/SoapXml.h"

namespace Edm {

using namespace Kayit;

namespace {

const QString kXsd = QStringLiteral("http://www.w3.org/2001/XMLSchema");
const QString kUdt =
    QStringLiteral("urn:un:unece:uncefact:data:specification:UnqualifiedDataTypesSchemaModule:2");
const QString kCurrency = QStringLiteral("urn:un:unece:uncefact:codelist:specification:54217:2001");

// What the run's own lines do not say; never a password.
void Log(const QString &metin)
{
    WriteEcrLog(QStringLiteral("EDM: ") + metin);
}

QString Ayar(const char *anahtar, const char *varsayilan)
{
    return Deployment::Value(QLatin1String(anahtar), QLatin1String(varsayilan)).trimmed();
}

bool Adi(const QDomElement &e, const char *ad)
{
    return !e.isNull() && SoapXml::LocalName(e) == QLatin1String(ad);
}

std::optional<REQUEST_HEADERType> BaslikOku(const QDomElement &e)
{
    const QDomElement h = Alt(e, "REQUEST_HEADER");
    return h.isNull() ? std::nullopt : std::optional(REQUEST_HEADERType::Oku(h));
}

std::optional<REQUEST_RETURNType> DonusOku(const QDomElement &e)
{
    const QDomElement r = Alt(e, "REQUEST_RETURN");
    return r.isNull() ? std::nullopt : std::optional(REQUEST_RETURNType::Oku(r));
}

void Taraf(SoapEnvelope &e, const char *ad, const std::optional<SENDER> &t)
{
    if (!t)
        return;
    e.StartElement(QLatin1String(ad), Yalin());
    if (t->vkn)
        e.AddAttribute(QStringLiteral("vkn"), *t->vkn);
    if (t->alias)
        e.AddAttribute(QStringLiteral("alias"), *t->alias);
    e.EndElement();
}

std::optional<SENDER> TarafOku(const QDomElement &ust, const char *ad)
{
    const QDomElement e = Alt(ust, ad);
    if (e.isNull())
        return std::nullopt;
    SENDER t;
    if (e.hasAttribute(QStringLiteral("vkn")))
        t.vkn = e.attribute(QStringLiteral("vkn"));
    if (e.hasAttribute(QStringLiteral("alias")))
        t.alias = e.attribute(QStringLiteral("alias"));
    return t;
}

void BaslikKaydiYaz(SoapEnvelope &e, const HEADER &h)
{
    e.StartElement(QStringLiteral("HEADER"), Yalin());
    Metin(e, "SENDER", h.SENDER);
    Metin(e, "RECEIVER", h.RECEIVER);
    Metin(e, "SUPPLIER", h.SUPPLIER);
    Metin(e, "CUSTOMER", h.CUSTOMER);
    Tarih(e, "ISSUE_DATE", h.ISSUE_DATE);
    if (h.PAYABLE_AMOUNT) {
        e.StartElement(QStringLiteral("PAYABLE_AMOUNT"));
        if (h.PAYABLE_AMOUNT->currencyID)
            e.AddAttribute(QStringLiteral("currencyID"), *h.PAYABLE_AMOUNT->currencyID);
        e.Writer().writeCharacters(XmlSafeText(h.PAYABLE_AMOUNT->Deger));
        e.EndElement();
    }
    Metin(e, "FROM", h.FROM);
    Metin(e, "TO", h.TO);
    Metin(e, "PROFILEID", h.PROFILEID);
    Metin(e, "STATUS", h.STATUS);
    Metin(e, "STATUS_DESCRIPTION", h.STATUS_DESCRIPTION);
    Tamsayi(e, "GIB_STATUS_CODE", h.GIB_STATUS_CODE);
    Metin(e, "GIB_STATUS_DESCRIPTION", h.GIB_STATUS_DESCRIPTION);
    Metin(e, "RESPONSE_CODE", h.RESPONSE_CODE);
    Metin(e, "RESPONSE_DESCRIPTION", h.RESPONSE_DESCRIPTION);
    Metin(e, "FILENAME", h.FILENAME);
    Metin(e, "HASH", h.HASH);
    TarihSaat(e, "CDATE", h.CDATE);
    Metin(e, "ENVELOPE_IDENTIFIER", h.ENVELOPE_IDENTIFIER);
    Mantiksal(e, "INTERNETSALES", h.INTERNETSALES);
    Mantiksal(e, "EARCHIVE", h.EARCHIVE);
    if (h.INTERNETSALESDETAILS) {
        e.StartElement(QStringLiteral("INTERNETSALESDETAILS"));
        e.EndElement();
    }
    Metin(e, "INVOICESERIAL_REQUESTED", h.INVOICESERIAL_REQUESTED);
    Metin(e, "EXPORT_GTB_REFNO", h.EXPORT_GTB_REFNO);
    Metin(e, "EXPORT_GTB_GCB_TESCILNO", h.EXPORT_GTB_GCB_TESCILNO);
    Tarih(e, "EXPORT_GTB_FIILI_IHRACAT_TARIHI", h.EXPORT_GTB_FIILI_IHRACAT_TARIHI);
    Metin(e, "INVOICE_TYPE", h.INVOICE_TYPE);
    Metin(e, "INVOICE_SEND_TYPE", h.INVOICE_SEND_TYPE);
    Metin(e, "EARCHIVE_REPORT_UUID", h.EARCHIVE_REPORT_UUID);
    Tarih(e, "EARCHIVE_REPORT_SENDDATE", h.EARCHIVE_REPORT_SENDDATE);
    Metin(e, "EARCHIVE_REPORT_STATUS", h.EARCHIVE_REPORT_STATUS);
    Metin(e, "EARCHIVE_REPORT_STATUSDESC", h.EARCHIVE_REPORT_STATUSDESC);
    Metin(e, "CANCEL_EARCHIVE_REPORT_UUID", h.CANCEL_EARCHIVE_REPORT_UUID);
    Tarih(e, "CANCEL_EARCHIVE_REPORT_SENDDATE", h.CANCEL_EARCHIVE_REPORT_SENDDATE);
    Metin(e, "CANCEL_EARCHIVE_REPORT_STATUSDESC", h.CANCEL_EARCHIVE_REPORT_STATUSDESC);
    Metin(e, "CANCEL_EARCHIVE_REPORT_STATUS", h.CANCEL_EARCHIVE_REPORT_STATUS);
    Metin(e, "ERP_REFERENCE", h.ERP_REFERENCE);
    Metin(e, "DIRECTION", h.DIRECTION);
    Mantiksal(e, "ISACTIVE", h.ISACTIVE);
    Metin(e, "MOBILE", h.MOBILE);
    Mantiksal(e, "MARKED", h.MARKED);
    e.EndElement();
}

HEADER BaslikKaydiOku(const QDomElement &e)
{
    HEADER h;
    h.SENDER = MetinOku(e, "SENDER");
    h.RECEIVER = MetinOku(e, "RECEIVER");
    h.SUPPLIER = MetinOku(e, "SUPPLIER");
    h.CUSTOMER = MetinOku(e, "CUSTOMER");
    h.ISSUE_DATE = TarihOku(e, "ISSUE_DATE");
    const QDomElement amount = Alt(e, "PAYABLE_AMOUNT");
    if (!amount.isNull()) {
        AmountType a;
        a.Deger = amount.text();
        if (amount.hasAttribute(QStringLiteral("currencyID")))
            a.currencyID = amount.attribute(QStringLiteral("currencyID"));
        h.PAYABLE_AMOUNT = a;
    }
    h.FROM = MetinOku(e, "FROM");
    h.TO = MetinOku(e, "TO");
    h.PROFILEID = MetinOku(e, "PROFILEID");
    h.STATUS = MetinOku(e, "STATUS");
    h.STATUS_DESCRIPTION = MetinOku(e, "STATUS_DESCRIPTION");
    h.GIB_STATUS_CODE = TamsayiOku(e, "GIB_STATUS_CODE");
    h.GIB_STATUS_DESCRIPTION = MetinOku(e, "GIB_STATUS_DESCRIPTION");
    h.RESPONSE_CODE = MetinOku(e, "RESPONSE_CODE");
    h.RESPONSE_DESCRIPTION = MetinOku(e, "RESPONSE_DESCRIPTION");
    h.FILENAME = MetinOku(e, "FILENAME");
    h.HASH = MetinOku(e, "HASH");
    h.CDATE = TarihSaatOku(e, "CDATE");
    h.ENVELOPE_IDENTIFIER = MetinOku(e, "ENVELOPE_IDENTIFIER");
    h.INTERNETSALES = MantiksalOku(e, "INTERNETSALES").value_or(false);
    h.EARCHIVE = MantiksalOku(e, "EARCHIVE").value_or(false);
    if (!Alt(e, "INTERNETSALESDETAILS").isNull())
        h.INTERNETSALESDETAILS = INTERNETSALESDETAILS{};
    h.INVOICESERIAL_REQUESTED = MetinOku(e, "INVOICESERIAL_REQUESTED");
    h.EXPORT_GTB_REFNO = MetinOku(e, "EXPORT_GTB_REFNO");
    h.EXPORT_GTB_GCB_TESCILNO = MetinOku(e, "EXPORT_GTB_GCB_TESCILNO");
    h.EXPORT_GTB_FIILI_IHRACAT_TARIHI = TarihOku(e, "EXPORT_GTB_FIILI_IHRACAT_TARIHI");
    h.INVOICE_TYPE = MetinOku(e, "INVOICE_TYPE");
    h.INVOICE_SEND_TYPE = MetinOku(e, "INVOICE_SEND_TYPE");
    h.EARCHIVE_REPORT_UUID = MetinOku(e, "EARCHIVE_REPORT_UUID");
    h.EARCHIVE_REPORT_SENDDATE = TarihOku(e, "EARCHIVE_REPORT_SENDDATE").value_or(QDate());
    h.EARCHIVE_REPORT_STATUS = MetinOku(e, "EARCHIVE_REPORT_STATUS");
    h.EARCHIVE_REPORT_STATUSDESC = MetinOku(e, "EARCHIVE_REPORT_STATUSDESC");
    h.CANCEL_EARCHIVE_REPORT_UUID = MetinOku(e, "CANCEL_EARCHIVE_REPORT_UUID");
    h.CANCEL_EARCHIVE_REPORT_SENDDATE =
        TarihOku(e, "CANCEL_EARCHIVE_REPORT_SENDDATE").value_or(QDate());
    h.CANCEL_EARCHIVE_REPORT_STATUSDESC = MetinOku(e, "CANCEL_EARCHIVE_REPORT_STATUSDESC");
    h.CANCEL_EARCHIVE_REPORT_STATUS = MetinOku(e, "CANCEL_EARCHIVE_REPORT_STATUS");
    h.ERP_REFERENCE = MetinOku(e, "ERP_REFERENCE");
    h.DIRECTION = MetinOku(e, "DIRECTION");
    h.ISACTIVE = MantiksalOku(e, "ISACTIVE");
    h.MOBILE = MetinOku(e, "MOBILE");
    h.MARKED = MantiksalOku(e, "MARKED");
    return h;
}

void FaturaYaz(SoapEnvelope &e, const INVOICE &f)
{
    e.StartElement(QStringLiteral("INVOICE"), Yalin());
    e.AddAttribute(QStringLiteral("TRXID"), QString::number(f.TRXID));
    if (f.UUID)
        e.AddAttribute(QStringLiteral("UUID"), *f.UUID);
    if (f.ID)
        e.AddAttribute(QStringLiteral("ID"), *f.ID);
    if (f.HEADER)
        BaslikKaydiYaz(e, *f.HEADER);
    if (f.CONTENT)
        f.CONTENT->Yaz(e, "CONTENT");
    e.EndElement();
}

QList<INVOICE> FaturalariOku(const QDomElement &ust)
{
    QList<INVOICE> out;
    for (const QDomElement &e : Altlar(ust, "INVOICE")) {
        INVOICE f;
        f.TRXID = e.attribute(QStringLiteral("TRXID")).toLongLong();
        if (e.hasAttribute(QStringLiteral("UUID")))
            f.UUID = e.attribute(QStringLiteral("UUID"));
        if (e.hasAttribute(QStringLiteral("ID")))
            f.ID = e.attribute(QStringLiteral("ID"));
        const QDomElement h = Alt(e, "HEADER");
        if (!h.isNull())
            f.HEADER = BaslikKaydiOku(h);
        const QDomElement c = Alt(e, "CONTENT");
        if (!c.isNull())
            f.CONTENT = base64Binary::Oku(c);
        out << f;
    }
    return out;
}

template <typename T>
void CevabiOku(const SoapReply &yanit, const QString &ad, std::optional<T> &cevap)
{
    cevap.reset();
    if (!yanit.Ok() || yanit.contentName != ad)
        return;
    T kayit;
    if (Oku(yanit.Content(), kayit))
        cevap = std::move(kayit);
}

REQUEST_HEADERType YeniBaslik(const QString &oturum)
{
    REQUEST_HEADERType h;
    h.SESSION_ID = oturum;
    h.CLIENT_TXN_ID = YeniGuidMetni();
    h.ACTION_DATE = Clock::CurrentNow();
    h.REASON = QStringLiteral("EFATURA GONDERME VE ALMA ISLEMLERI");
    // The same application name for e-archive invoices: a wire value.
    h.APPLICATION_NAME = QStringLiteral("TARVO RUDIZOZ EFATURA V1.0");
    h.HOSTNAME = QStringLiteral("HOST-TRVYZLM-DEFAULT");
    h.CHANNEL_NAME = QStringLiteral("TARVOYZLM");
    h.COMPRESSED = QStringLiteral("N");
    return h;
}

} // namespace

QString ServisAdresi()
{
    QString v = Ayar("EdmServiceAddress", "https://portal2.edmbilisim.com.tr");
    while (v.endsWith(QLatin1Char('/')))
        v.chop(1);
    return v;
}

QString Adres()
{
    return ServisAdresi() + QStringLiteral("/EFaturaEDM/EFaturaEDM.svc");
}

QString TargetNamespace()
{
    return Ayar("EdmNamespace", "http://tempuri.org/");
}

QString CommonNamespace()
{
    return Ayar("EdmCommonNamespace", "http://schemas.i2i.com/ei/common");
}

QString GibNamespace()
{
    return Ayar("EdmGibNamespace", "http://gib.gov.tr/vedop3/eFatura");
}

QString Ad(USERTYPE v)
{
    static const char *const adlar[] = {"USER", "ARCHIVE", "EARCHIVE"};
    return QLatin1String(adlar[int(v)]);
}

QString Ad(SIGNTYPE v)
{
    static const char *const adlar[] = {"HSM_CUSTOMER", "HSM_ENTEGRATOR", "HSM_CLIENT_SIGNED",
                                        "TOKEN_CUSTOMER", "TOKEN_ENTEGRATOR"};
    return QLatin1String(adlar[int(v)]);
}

QString Ad(USERCONTENTTYPE v)
{
    return v == USERCONTENTTYPE::PROCESSUSER ? QStringLiteral("PROCESSUSER")
                                             : QStringLiteral("CANCELUSER");
}

QString Ad(INVOICE_CONTENT_TYPE v)
{
    static const char *const adlar[] = {"XML", "PDF", "HTML", "ALL"};
    return QLatin1String(adlar[int(v)]);
}

namespace {

template <typename E> constexpr int kDegerSayisi = 0;
template <> constexpr int kDegerSayisi<USERTYPE> = 3;
template <> constexpr int kDegerSayisi<SIGNTYPE> = 5;
template <> constexpr int kDegerSayisi<USERCONTENTTYPE> = 2;
template <> constexpr int kDegerSayisi<INVOICE_CONTENT_TYPE> = 4;

} // namespace

template <typename E> std::optional<E> Deger(const QString &ad)
{
    for (int i = 0; i < kDegerSayisi<E>; ++i) {
        if (Ad(E(i)) == ad)
            return E(i);
    }
    return std::nullopt;
}

template std::optional<USERTYPE> Deger<USERTYPE>(const QString &);
template std::optional<SIGNTYPE> Deger<SIGNTYPE>(const QString &);
template std::optional<USERCONTENTTYPE> Deger<USERCONTENTTYPE>(const QString &);
template std::optional<INVOICE_CONTENT_TYPE> Deger<INVOICE_CONTENT_TYPE>(const QString &);

SoapInterfaceDef EFaturaEDMPortKaydi()
{
    SoapInterfaceDef def;
    def.name = QStringLiteral("EFaturaEDMPort");
    def.targetNamespace = TargetNamespace();
    def.version = SoapVersion::Soap11;
    def.style = SoapStyle::Bare;
    def.actionRule = SoapActionRule::OperationRequest;
    for (const char *ad : {"Login",
                           "Logout",
                           "LoadInvoice",
                           "SendInvoice",
                           "GetInvoice",
                           "MarkInvoice",
                           "GetUserList",
                           "GetUserListBinary",
                           "CheckUser",
                           "GetInvoiceStatus",
                           "PrepareInvoiceResponse",
                           "SendInvoiceResponse",
                           "SendInvoiceResponseWithServerSign",
                           "GetEnvelope",
                           "MarkEnvelope",
                           "GetEnvelopeStatus",
                           "getApplicationResponse",
                           "CancelInvoice",
                           "GetSessionInfo",
                           "EmailInvoice",
                           "ArchiveInvoice",
                           "CheckCounter",
                           "GetInvoiceSerial",
                           "GetInvoiceResponseDate"}) {
        const QString name = QLatin1String(ad);
        const bool appResp = name == QLatin1String("getApplicationResponse");
        def.operations.append(
            {name, appResp ? QStringLiteral("getAppRespRequest") : name + QLatin1String("Request"),
             appResp ? QStringLiteral("getAppRespResponse") : name + QLatin1String("Response"),
             QString()});
    }
    const QString ns = def.targetNamespace;
    for (const SoapOperationDef &op : std::as_const(def.operations)) {
        def.records.append({op.requestElement, ns});
        def.records.append({op.answerElement, ns});
    }
    for (const char *ad : {"REQUEST",
                           "REQUEST_HEADERType",
                           "REQUEST_RETURNType",
                           "REQUEST_ERRORType",
                           "RequestFault",
                           "SENDER",
                           "RECEIVER",
                           "INVOICE",
                           "HEADER",
                           "GetUserListResponseX",
                           "GetInvoiceStatusAllRequest",
                           "GetInvoiceSerialResponseX",
                           "GetInvoiceResponseDateResponseX",
                           "UserRequest",
                           "ARCHIVE",
                           "ENVELOPE",
                           "ENVELOPE_SEARCH_KEY",
                           "ELEMENT",
                           "MARK",
                           "INVOICE_SEARCH_KEY",
                           "INVOICE_STATUS",
                           "INVOICESERIALLIST",
                           "INVOICERESPONSEDATE_SEARCH_KEY",
                           "INVOICERESPONSEDATELIST",
                           "GIBUSER",
                           "USERCONTENT",
                           "INTERNETSALESDETAILS",
                           "gonderiBilgileri",
                           "gonderiTasiyan",
                           "tuzelKisi",
                           "gercekKisi",
                           "ArrayOfINVOICE",
                           "ArrayOfENVELOPE",
                           "Array_Of_ENVELOPE",
                           "ArrayOfGIBUSER",
                           "ArrayOfBase64Binary",
                           "Array_Of_ATTRIBUTESTYPE",
                           "Array_Of_USERCONTENT",
                           "USERTYPE",
                           "SIGNTYPE",
                           "USERCONTENTTYPE",
                           "INVOICE_CONTENT_TYPE",
                           "TYPE"})
        def.records.append({QLatin1String(ad), ns});
    for (const char *ad : {"CHANGE_INFOType", "ATTRIBUTESTYPE"})
        def.records.append({QLatin1String(ad), CommonNamespace()});
    // The application-response records of the revenue administration.
    def.records.append({QStringLiteral("getAppRespRequestType"), GibNamespace()});
    def.records.append({QStringLiteral("getAppRespResponseType"), GibNamespace()});
    def.records.append({QStringLiteral("base64Binary"), base64Binary::XmlMimeNamespace()});
    for (const char *ad : {"Array_Of_string", "Array_Of_boolean", "Array_Of_token"})
        def.records.append({QLatin1String(ad), kXsd});
    def.records.append({QStringLiteral("AmountType"), kUdt});
    def.records.append({QStringLiteral("CurrencyCodeContentType"), kCurrency});
    def.records.append({QStringLiteral("currencyID"), kCurrency});
    return def;
}

void EdmArayuzunuKaydet()
{
    SoapRegistry::Register(EFaturaEDMPortKaydi());
}

void Yaz(SoapEnvelope &e, const QString &ns, const LoginRequest &r)
{
    e.StartElement(QStringLiteral("LoginRequest"), ns);
    if (r.REQUEST_HEADER)
        r.REQUEST_HEADER->Yaz(e);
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
    if (r.REQUEST_HEADER)
        r.REQUEST_HEADER->Yaz(e);
    e.EndElement();
}

void Yaz(SoapEnvelope &e, const QString &ns, const LogoutResponse &r)
{
    e.StartElement(QStringLiteral("LogoutResponse"), ns);
    if (r.REQUEST_RETURN)
        r.REQUEST_RETURN->Yaz(e);
    e.EndElement();
}

void Yaz(SoapEnvelope &e, const QString &ns, const SendInvoiceRequest &r)
{
    e.StartElement(QStringLiteral("SendInvoiceRequest"), ns);
    if (r.REQUEST_HEADER)
        r.REQUEST_HEADER->Yaz(e);
    Taraf(e, "SENDER", r.SENDER);
    Taraf(e, "RECEIVER", r.RECEIVER);
    // The invoices go straight into the request, with no list element around them.
    for (const INVOICE &f : r.INVOICE)
        FaturaYaz(e, f);
    e.EndElement();
}

void Yaz(SoapEnvelope &e, const QString &ns, const SendInvoiceResponse &r)
{
    e.StartElement(QStringLiteral("SendInvoiceResponse"), ns);
    if (r.REQUEST_RETURN)
        r.REQUEST_RETURN->Yaz(e);
    for (const INVOICE &f : r.INVOICE)
        FaturaYaz(e, f);
    e.EndElement();
}

void Yaz(SoapEnvelope &e, const QString &ns, const RequestFault &r)
{
    e.StartElement(QStringLiteral("RequestFault"), ns);
    Tamsayi(e, "INTL_TXN_ID", r.INTL_TXN_ID);
    Metin(e, "CLIENT_TXN_ID", r.CLIENT_TXN_ID);
    Tamsayi(e, "ERROR_CODE", r.ERROR_CODE);
    Metin(e, "ERROR_SHORT_DES", r.ERROR_SHORT_DES);
    Metin(e, "ERROR_LONG_DES", r.ERROR_LONG_DES);
    Metin(e, "STACKTRACE", r.STACKTRACE);
    Tamsayi(e, "ERROR_ELEMENT_INDEX", r.ERROR_ELEMENT_INDEX);
    e.EndElement();
}

bool Oku(const QDomElement &e, LoginRequest &r)
{
    if (!Adi(e, "LoginRequest"))
        return false;
    r.REQUEST_HEADER = BaslikOku(e);
    r.USER_NAME = MetinOku(e, "USER_NAME");
    r.PASSWORD = MetinOku(e, "PASSWORD");
    return true;
}

bool Oku(const QDomElement &e, LoginResponse &r)
{
    if (!Adi(e, "LoginResponse"))
        return false;
    r.REQUEST_RETURN = DonusOku(e);
    r.SESSION_ID = MetinOku(e, "SESSION_ID");
    return true;
}

bool Oku(const QDomElement &e, LogoutRequest &r)
{
    if (!Adi(e, "LogoutRequest"))
        return false;
    r.REQUEST_HEADER = BaslikOku(e);
    return true;
}

bool Oku(const QDomElement &e, LogoutResponse &r)
{
    if (!Adi(e, "LogoutResponse"))
        return false;
    r.REQUEST_RETURN = DonusOku(e);
    return true;
}

bool Oku(const QDomElement &e, SendInvoiceRequest &r)
{
    if (!Adi(e, "SendInvoiceRequest"))
        return false;
    r.REQUEST_HEADER = BaslikOku(e);
    r.SENDER = TarafOku(e, "SENDER");
    r.RECEIVER = TarafOku(e, "RECEIVER");
    r.INVOICE = FaturalariOku(e);
    return true;
}

bool Oku(const QDomElement &e, SendInvoiceResponse &r)
{
    if (!Adi(e, "SendInvoiceResponse"))
        return false;
    r.REQUEST_RETURN = DonusOku(e);
    r.INVOICE = FaturalariOku(e);
    return true;
}

bool Oku(const QDomElement &e, RequestFault &r)
{
    if (!Adi(e, "RequestFault"))
        return false;
    r.INTL_TXN_ID = TamsayiOku(e, "INTL_TXN_ID").value_or(0);
    r.CLIENT_TXN_ID = MetinOku(e, "CLIENT_TXN_ID");
    r.ERROR_CODE = TamsayiOku(e, "ERROR_CODE").value_or(0);
    r.ERROR_SHORT_DES = MetinOku(e, "ERROR_SHORT_DES");
    r.ERROR_LONG_DES = MetinOku(e, "ERROR_LONG_DES");
    r.STACKTRACE = MetinOku(e, "STACKTRACE");
    r.ERROR_ELEMENT_INDEX = TamsayiOku(e, "ERROR_ELEMENT_INDEX");
    return true;
}

TEdmPort::TEdmPort(SoapClient &istemci)
    : m_istemci(istemci)
{
    m_arayuz = SoapRegistry::Find(QStringLiteral("EFaturaEDMPort"));
    if (m_arayuz.name.isEmpty()) {
        m_arayuz = EFaturaEDMPortKaydi();
        SoapRegistry::Register(m_arayuz);
    }
}

SoapReply TEdmPort::Cagir(const QString &operation,
                          const std::function<void(SoapEnvelope &)> &govde)
{
    SoapEnvelope envelope(SoapVersion::Soap11);
    if (govde) {
        govde(envelope);
    } else {
        envelope.StartElement(m_arayuz.RequestElement(operation), m_arayuz.targetNamespace);
        envelope.EndElement();
    }
    return m_istemci.Call(m_arayuz, operation, envelope.ToBytes());
}

SoapReply TEdmPort::Login(const LoginRequest &istek, std::optional<LoginResponse> &cevap)
{
    const SoapReply yanit = Cagir(
        QStringLiteral("Login"), [&](SoapEnvelope &e) { Yaz(e, m_arayuz.targetNamespace, istek); });
    CevabiOku(yanit, QStringLiteral("LoginResponse"), cevap);
    return yanit;
}

SoapReply TEdmPort::SendInvoice(const SendInvoiceRequest &istek,
                                std::optional<SendInvoiceResponse> &cevap)
{
    const SoapReply yanit = Cagir(QStringLiteral("SendInvoice"), [&](SoapEnvelope &e) {
        Yaz(e, m_arayuz.targetNamespace, istek);
    });
    CevabiOku(yanit, QStringLiteral("SendInvoiceResponse"), cevap);
    return yanit;
}

TGonderimSonucu TEdmIstemcisi::EdmEFaturaGonder(const TGonderimGirdisi &girdi, QString &hataMetni)
{
    return Gonder(true, girdi, hataMetni);
}

TGonderimSonucu TEdmIstemcisi::EdmEArsivGonder(const TGonderimGirdisi &girdi, QString &hataMetni)
{
    return Gonder(false, girdi, hataMetni);
}

TGonderimSonucu TEdmIstemcisi::Gonder(bool eFatura, const TGonderimGirdisi &girdi,
                                      QString &hataMetni)
{
    const QString belgeNo = girdi.EkGirdiler.value(0);
    const QString musteriVergiNo = girdi.EkGirdiler.value(1);
    const QString postaKutusu = girdi.EkGirdiler.value(2);
    const std::shared_ptr<const SessionValues> s = SessionSnapshot();
    const EFaturaParametreleri p = s ? s->EInv : EFaturaParametreleri();

    // A fault refuses the document; on a repeat it may say the service holds it already.
    const auto hata = [&](const SoapReply &yanit) {
        hataMetni = yanit.errorText;
        if (yanit.error != SoapError::Fault)
            return TGonderimSonucu::AktarimHatasi;
        return GonderimReddi(girdi, hataMetni, QStringLiteral("EDM"));
    };

    HTTPRIO2.SetAddress(Adres());
    HTTPRIO2.SetTimeouts(SoapClient::DefaultTimeout());
    TEdmPort oturum(HTTPRIO2);
    LoginRequest login;
    login.REQUEST_HEADER = YeniBaslik(QStringLiteral("0"));
    login.USER_NAME = p.USERNAME;
    login.PASSWORD = p.USERPWD;
    std::optional<LoginResponse> loginCevabi;
    const SoapReply girisYaniti = oturum.Login(login, loginCevabi);
    if (!girisYaniti.Ok())
        return hata(girisYaniti);
    if (!loginCevabi) {
        hataMetni = EntegratorYanitiOkunamadiMetni();
        Log(QStringLiteral("Login answered %1, not LoginResponse")
                .arg(girisYaniti.contentName.isEmpty() ? QStringLiteral("nothing")
                                                       : girisYaniti.contentName));
        return TGonderimSonucu::Red;
    }
    // An empty or missing session id is sent as it came: the service decides.
    const QString oturumNo = loginCevabi->SESSION_ID.value_or(QString());

    QFile dosya(girdi.DosyaYolu);
    if (girdi.DosyaYolu.isEmpty() || !dosya.open(QIODevice::ReadOnly)) {
        hataMetni = QStringLiteral("the built file %1 cannot be read: %2")
                        .arg(girdi.DosyaYolu, dosya.errorString());
        return TGonderimSonucu::AktarimHatasi;
    }
    const QByteArray baytlar = dosya.readAll();
    dosya.close();

    INVOICE fatura;
    fatura.ID = belgeNo;
    fatura.UUID = YeniGuidMetni();
    HEADER b;
    b.SENDER = p.TAXNR;
    b.RECEIVER = musteriVergiNo;
    const QString posta = QStringLiteral("urn:mail:") + p.EMAIL;
    b.FROM = eFatura ? p.SENDERLABELCODE : posta;
    b.TO = eFatura ? postaKutusu : posta;
    b.INTERNETSALES = false;
    b.EARCHIVE = !eFatura;
    b.INVOICE_SEND_TYPE = eFatura ? QStringLiteral("E-Fatura") : QStringLiteral("E-Arşiv");
    b.EARCHIVE_REPORT_UUID = fatura.UUID;
    const QDate bugun = Clock::CurrentNow().date();
    b.EARCHIVE_REPORT_SENDDATE = bugun;
    b.CANCEL_EARCHIVE_REPORT_SENDDATE = bugun;
    fatura.HEADER = b;
    fatura.CONTENT = base64Binary{baytlar, std::nullopt};

    SendInvoiceRequest istek;
    istek.REQUEST_HEADER = YeniBaslik(oturumNo);
    istek.SENDER = SENDER{b.SENDER, b.FROM};
    istek.RECEIVER = RECEIVER{b.RECEIVER, b.TO};
    istek.INVOICE << fatura;

    // A client of its own for the send, on the same address.
    SoapClient gonderim(Adres());
    gonderim.SetTimeouts(SoapClient::DefaultTimeout());
    TEdmPort port(gonderim);
    std::optional<SendInvoiceResponse> cevap;
    const SoapReply yanit = port.SendInvoice(istek, cevap);
    if (!yanit.Ok())
        return hata(yanit);
    if (!cevap) {
        hataMetni = EntegratorYanitiOkunamadiMetni();
        Log(QStringLiteral("SendInvoice answered %1, not SendInvoiceResponse")
                .arg(yanit.contentName.isEmpty() ? QStringLiteral("nothing") : yanit.contentName));
        return TGonderimSonucu::Red;
    }
    if (cevap->REQUEST_RETURN && cevap->REQUEST_RETURN->RETURN_CODE != 0)
        Log(QStringLiteral("SendInvoice of %1 answered RETURN_CODE %2")
                .arg(belgeNo)
                .arg(cevap->REQUEST_RETURN->RETURN_CODE));
    hataMetni.clear();
    return TGonderimSonucu::Kabul;
}

} // namespace Edm

void EdmIstemcisiniKur()
{
    Edm::EdmArayuzunuKaydet();
    static const auto istemci = std::make_shared<Edm::TEdmIstemcisi>();
    TEBelgeGondericileri g = EBelgeGondericileri();
    g.EdmEFaturaGonder = [](const TGonderimGirdisi &girdi, QString &hataMetni) {
        return istemci->EdmEFaturaGonder(girdi, hataMetni);
    };
    g.EdmEArsivGonder = [](const TGonderimGirdisi &girdi, QString &hataMetni) {
        return istemci->EdmEArsivGonder(girdi, hataMetni);
    };
    EBelgeGondericileriniKur(g);
}
