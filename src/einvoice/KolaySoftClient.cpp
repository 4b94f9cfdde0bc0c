/*
 * Sends one e-invoice or e-archive document to the integrator over SOAP, and describes the
 * integrator's three web services as data. Each registration builder assembles a table of
 * operations and records; the accessor of the same service registers that table on first use and
 * returns the registered one afterwards. A send reads the session values, fills a single
 * InputDocument and goes through KolaySoftClient::Call, which turns records into a request and the
 * reply back into records. The public senders are handed on as function pointers, so the installer
 * at the end must run before anything sends through that table.
 */
#include "KolaySoftClient.h"

#include "Logs.h"
#include "Session.h"
#include "app/Deployment.h"
#include "app/Text.h"
#include "net/HttpExchange.h"

namespace {

using namespace SoapFields;

// Two minutes. It serves twice in Timeout(): as the default handed to the setting lookup and as
// the fallback when the configured text is unusable.
constexpr int kTimeoutMs = 120000;

// Works on its own copy of the field, so it can wrap a freshly made one inside a list, as in
// Required(Text("code")), without touching a definition used elsewhere.
SoapFieldDef Required(SoapFieldDef f)
{
    f.required = true;
    return f;
}

// The name is what fields and lists refer to as their type, so it has to be distinct within one
// service. xmlName is kept apart from it because several records may share one XML name: "entry2"
// and "entry3" both carry "entry".
SoapRecordDef Rec(const QString &name, const QString &ns, const QList<SoapFieldDef> &fields = {},
                  const QString &xmlName = QString())
{
    SoapRecordDef r{name, ns, fields};
    r.xmlName = xmlName;
    return r;
}

// A list type has no fields of its own; itemType names what it holds. That is either another
// record of the same service or a plain type such as "string".
SoapRecordDef ListOf(const QString &name, const QString &ns, const QString &itemType,
                     const QString &xmlName = QString())
{
    SoapRecordDef r = Rec(name, ns, {}, xmlName);
    r.itemType = itemType;
    return r;
}

// An enumeration is also a record definition, told apart by its flag and holding values instead of
// fields. CreditAction refers to it by the name "CreditActionTypes", so the two strings must stay
// equal.
SoapRecordDef CreditActionTypes(const QString &ns)
{
    SoapRecordDef e{QStringLiteral("CreditActionTypes"), ns};
    e.enumeration = true;
    e.values =
        QStringList{"BASLAMA", "SATINALMA", "DEVIR_GIRIS", "HEDIYE", "DEVIR_CIKIS", "TRANSFER"};
    return e;
}

// The records of the two sending services.
QList<SoapRecordDef> SendRecords(const QString &ns)
{
    // Both sending services get the same definitions, each stamped with its own namespace. A
    // change to InputDocument or EntResponse here therefore reaches the invoice and the archive
    // service alike.
    return {
        Rec("InputDocument", ns,
            {Required(Text("documentUUID")), Required(Text("xmlContent")),
             Required(Text("sourceUrn")), Required(Text("destinationUrn")),
             Text("documentNoPrefix"), Text("localId"), Text("documentId"),
             Boolean("submitForApproval"), Required(Text("documentDate")), Text("note")}),
        Rec("EntResponse", ns,
            {Text("documentUUID"), Text("documentID"), Text("code"), Text("explanation"),
             Text("cause"), Bytes("content")}),
        Rec("CreditInfo", ns,
            {Required(Text("code")), Required(Text("explanation")),
             Required(Decimal("totalCredit")), Required(Decimal("remainCredit"))}),
        Rec("flagSetter", ns,
            {Text("document_direction"), Text("flag_name"), Required(Integer("flag_value")),
             Text("document_uuid")}),
        Rec("CreditAction", ns,
            {Required(Text("purchase_date")), Required(Decimal("purchase_count")),
             Required(Decimal("consideredCount")), Required(Integer("credit_unit")),
             Required(Text("credit_pool_id")), Required(Text("buyer_VKN_TCKN")),
             Required(Enumeration("action_type", "CreditActionTypes"))}),
        CreditActionTypes(ns),
        Rec("XsltResponse", ns, {Text("name"), Bytes("content"), Boolean("isDefault")}),
        Rec("XsltListResponse", ns,
            {Repeated(Record("xsltList", "XsltResponse")), Text("documentsCount"),
             Boolean("isSuccess"), Text("code"), Text("explanation"), Text("cause")}),
        Rec("logResponse", ns),
        Rec("stackTraceElement", ns),
        ListOf("throwable", ns, "stackTraceElement"),
    };
}

// Keeps the order of the names, so a run of plain text fields can be written as one list and
// joined with fields of other types.
QList<SoapFieldDef> Texts(const QStringList &names)
{
    QList<SoapFieldDef> out;
    for (const QString &n : names)
        out << Text(n);
    return out;
}

// One request and answer shape shared by every operation in names. It is only a shorthand for
// writing the tables; Interface() unfolds it into one definition per operation.
struct Op
{
    QStringList names;
    QList<SoapFieldDef> parameters;
    QList<SoapFieldDef> answers;
};

// Unfolds the grouped shapes into single operations, in the order of slotOrder and not of ops. The
// two lists are matched by exact name: a name found only in slotOrder becomes an operation with no
// parameters and no answers, and a name found only in ops is dropped without notice. A new
// operation therefore has to be entered in both.
SoapInterfaceDef Interface(const char *name, const QString &ns, const QList<Op> &ops,
                           const QStringList &slotOrder)
{
    SoapInterfaceDef def;
    def.name = QLatin1String(name);
    def.targetNamespace = ns;
    def.version = SoapVersion::Soap12;
    def.style = SoapStyle::Wrapped;
    def.actionRule = SoapActionRule::Empty;
    def.unqualified = true;
    for (const QString &slot : slotOrder) {
        // Starts empty and is filled by the search below. The search does not stop at a match, so
        // if a name stood in two groups the later group would win.
        SoapOperationDef op{slot, {}, {}, {}};
        for (const Op &o : ops) {
            if (o.names.contains(slot)) {
                op.parameters = o.parameters;
                op.answers = o.answers;
            }
        }
        def.operations.append(op);
    }
    return def;
}

// For operations that give back a single record. The element is called "return" whatever its type,
// which is why Gonder reads its results under that name.
SoapFieldDef Answer(const QString &type)
{
    return Record(QStringLiteral("return"), type);
}

// The repeated form of the same element, for operations that answer with one record per item sent.
// Reading it gives a list, which may be empty.
SoapFieldDef Answers(const QString &type)
{
    return Repeated(Record(QStringLiteral("return"), type));
}

// The service name is the key, and an empty name in the found definition means it is not
// registered yet. The first registration wins: a definition built later, for instance with a
// changed namespace setting, is thrown away in favour of the registered one.
SoapInterfaceDef Registered(const SoapInterfaceDef &registration)
{
    SoapInterfaceDef def = SoapRegistry::Find(registration.name);
    if (def.name.isEmpty()) {
        def = registration;
        SoapRegistry::Register(def);
    }
    return def;
}

void Logla(const QString &metin)
{
    // Never the header lines: one of them is the password.
    WriteDebugLog(QStringLiteral("KolaySoft: ") + metin);
}

// Either character alone is enough, so a lone carriage return or a lone line feed is caught as
// well as the pair.
bool SatirKirar(const QString &text)
{
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

enum class Servis { EFatura, EArsiv };

// Runs one send from start to result. Both services share it, and the differences are the
// interface, the address, the name of the list element and the two URN fields. hata is written on
// every path except acceptance, where it keeps whatever the caller had in it, so it should be read
// only when the result is not Kabul.
TGonderimSonucu Gonder(Servis servis, const TGonderimGirdisi &girdi, QString &hata)
{
    // The shared pointer is held until the function returns, so the values stay alive and
    // unchanged for this send even if the session is replaced meanwhile.
    const std::shared_ptr<const SessionValues> s = SessionSnapshot();
    // Stands in when there is no session, giving empty settings instead of a null dereference. It
    // is a named object because ayar is a reference and needs something that lives as long as the
    // function.
    const SessionValues bos;
    const SessionValues &ayar = s ? *s : bos;
    // The credentials become header lines: a line break would add lines of its own.
    if (SatirKirar(ayar.EInv.USERNAME) || SatirKirar(ayar.EInv.USERPWD)) {
        // The caller gets a text meant for the user, while the log gets its own wording that names
        // the cause but not the values.
        hata = KolaySoft::InvalidCredentialsText();
        Logla(QStringLiteral("the integrator's user name or password holds a line break; "
                             "nothing is sent"));
        return TGonderimSonucu::Red;
    }
    const bool fatura = servis == Servis::EFatura;
    // The first call for a service also registers it. The address is looked up separately, as it
    // is no part of the interface definition.
    const SoapInterfaceDef arayuz =
        fatura ? KolaySoft::InvoiceWS() : KolaySoft::EArchiveInvoiceWS();
    KolaySoftClient client(arayuz,
                           fatura ? KolaySoft::InvoiceAddress() : KolaySoft::ArchiveAddress());

    SoapRecord belge(QStringLiteral("InputDocument"));
    // EkGirdiler is read by position: 0 is the document number, 1 its date and 2 the receiver's
    // URN. value() gives an empty string for a position that is not there, so a short list does
    // not fail here but sends an empty field. The archive service has no sender or receiver label
    // to give, so both URNs go out empty. localId is the same for every document.
    belge.Set(QStringLiteral("documentUUID"), girdi.BelgeAnahtari)
        .Set(QStringLiteral("sourceUrn"), fatura ? ayar.EInv.SENDERLABELCODE : QString())
        .Set(QStringLiteral("destinationUrn"), fatura ? girdi.EkGirdiler.value(2) : QString())
        .Set(QStringLiteral("documentNoPrefix"), QString())
        .Set(QStringLiteral("localId"), QStringLiteral("1"))
        .Set(QStringLiteral("documentId"), girdi.EkGirdiler.value(0))
        .Set(QStringLiteral("documentDate"), girdi.EkGirdiler.value(1))
        .Set(QStringLiteral("xmlContent"), girdi.BelgeMetni);
    SoapRecord istek;
    // The element name must be the parameter name that the chosen service registers for
    // sendInvoice: inputDocumentList for the invoice service and invoiceXMLList for the archive
    // service. Both parameters are repeated, but a send puts exactly one document in.
    istek.AppendRecord(
        fatura ? QStringLiteral("inputDocumentList") : QStringLiteral("invoiceXMLList"), belge);

    // Filled by Call from the reply body, so it has content to read only after both error checks
    // below have passed.
    SoapRecord yanit;
    const SoapReply r = client.Call(QStringLiteral("sendInvoice"), istek, yanit);
    // A refusal of the send itself; on a repeat it may say the service holds it already.
    if (r.error == SoapError::Fault) {
        // Faults are taken out before the general check, because the service has answered and its
        // text says why. Left to the next branch, a refusal would be reported as a transport
        // failure.
        hata = r.fault.Text();
        // The result is not fixed to Red here. GonderimReddi gets the input and the text and
        // decides what the refusal amounts to.
        return GonderimReddi(girdi, hata, QStringLiteral("KolaySoft"));
    }
    // A transport failure ends the run, which writes the one log line.
    if (!r.Ok()) {
        // Puts service and operation before the cause, for example "InvoiceWS sendInvoice: " and
        // then the error text. A reply that arrived but could not be read ends here too, since
        // Call marks it as BadResponse with a text of its own.
        hata = arayuz.name + QStringLiteral(" sendInvoice: ") + r.errorText;
        return TGonderimSonucu::AktarimHatasi;
    }
    const QList<SoapRecord> sonuclar = yanit.Records(QStringLiteral("return"));
    if (sonuclar.isEmpty()) {
        // The call went through but carries no result for the document. This counts as a refusal,
        // so that silence is never taken for acceptance.
        hata = KolaySoft::NoResultText();
        return TGonderimSonucu::Red;
    }
    // Only the first answer counts; its code read as a whole number.
    const SoapRecord &ilk = sonuclar.first();
    // toInt() gives 0 both for the text "0" and for text it cannot read, and 0 is the code for
    // success. The flag separates them: " 0 " is trimmed, read as 0 and accepted, while "" or "E0"
    // also gives 0 but leaves the flag false and goes on to the refusal.
    bool sayi = false;
    const int kod = ilk.Text(QStringLiteral("code")).trimmed().toInt(&sayi);
    if (sayi && kod == 0)
        return TGonderimSonucu::Kabul;
    // Uses the code as received and not the parsed number, so a code that is no number still
    // shows. Code "7" with explanation "A" and cause "B" gives "7: A, B"; an empty cause leaves
    // the comma and blank at the end.
    hata = ilk.Text(QStringLiteral("code")) + QStringLiteral(": ") +
           ilk.Text(QStringLiteral("explanation")) + QStringLiteral(", ") +
           ilk.Text(QStringLiteral("cause"));
    return GonderimReddi(girdi, hata, QStringLiteral("KolaySoft"));
}

} // namespace

namespace KolaySoft {

// The setting is looked up on each call, and Gonder calls this for every send, so the address is
// not fixed for the life of the program.
QString InvoiceAddress()
{
    return Deployment::Value(QStringLiteral("KolaySoftInvoiceAddress"),
                             QStringLiteral("https://servis.kolaysoft.com.tr/InvoiceService/"
                                            "InvoiceWS"));
}

QString ArchiveAddress()
{
    return Deployment::Value(QStringLiteral("KolaySoftArchiveAddress"),
                             QStringLiteral("https://servis.kolaysoft.com.tr/"
                                            "EArchiveInvoiceService/EArchiveInvoiceWS"));
}

// Unlike the other two services this one has no built-in address, so without a setting the result
// is empty and a caller has to be ready for that.
QString QueryAddress()
{
    return Deployment::Value(QStringLiteral("KolaySoftQueryAddress"), QString());
}

// This value is stamped on the interface and on all its records when the registration is built. It
// takes effect only through the first registration, because Registered() keeps the earlier
// definition.
QString InvoiceNamespace()
{
    return Deployment::Value(QStringLiteral("KolaySoftInvoiceNamespace"),
                             QStringLiteral("http://service.kolaysoft.com.tr/"));
}

QString ArchiveNamespace()
{
    return Deployment::Value(QStringLiteral("KolaySoftArchiveNamespace"),
                             QStringLiteral("http://service.kolaysoft.com.tr/"));
}

// The three services have the same default but separate settings, so one can be moved to another
// namespace without the others.
QString QueryNamespace()
{
    return Deployment::Value(QStringLiteral("KolaySoftQueryNamespace"),
                             QStringLiteral("http://service.kolaysoft.com.tr/"));
}

// Gives a positive number of milliseconds whatever the setting holds. " 30000 " gives 30000; an
// empty text, "abc", "0", "-5" and "3000000000", which does not fit an int, all give 120000.
int Timeout()
{
    bool ok = false;
    const int ms =
        Deployment::Value(QStringLiteral("KolaySoftTimeoutMs"), QString::number(kTimeoutMs))
            .trimmed()
            .toInt(&ok);
    return ok && ms > 0 ? ms : kTimeoutMs;
}

// Kept as a function, so the text is looked up through Tr when it is needed and not once at
// program start.
QString InvalidCredentialsText()
{
    return Tr("Entegratör kullanıcı adı veya şifresi geçersiz karakter içeriyor.");
}

QString NoResultText()
{
    return Tr("Entegratör yanıtında belge sonucu yok.");
}

// The records of query answers, used by all three services. Only the item name of the notes list
// differs between them, so each caller passes its own: vknTcknList, guidList or documentUuid.
QList<SoapRecordDef> QueryRecords(const QString &ns, const QString &notesItem)
{
    // The document record is put together in stretches because Texts() can only make text fields;
    // fields of other types are added between the stretches at their place in the order. The
    // strings are the element names themselves, so an odd spelling is part of the name and tidying
    // it would name a different element.
    QList<SoapFieldDef> document =
        Texts({"document_uuid", "document_id", "envelope_uuid", "document_profile",
               "system_creation_time", "document_issue_date", "source_id", "destination_id",
               "source_urn", "source_title", "destination_urn", "currency_code", "invoice_total",
               "state_code", "state_explanation", "cause", "content_type"});
    // The content is declared as bytes and not as text, and emailSent is the only field of this
    // record marked as required.
    document << Bytes("document_content") << Required(Integer("emailSent"));
    document << Texts({"emailSentDate", "cancelled", "cancel_date", "reference_document_uuid",
                       "response_document_uuid", "response_code", "response_validation_state",
                       "response_received_date", "gtb_reference_no", "gtb_gcb_tescil_no",
                       "gtb_fiili_ihracat_tarihi", "reserved1", "reserved2", "reserved3",
                       "document_type_code"});
    // despatchInfo and taxInfo may occur many times, orderInfo once. They refer to DocumentInfo
    // and TaxInfo by name, so those records may stand later in the returned list.
    document << Repeated(Text("notes"), notesItem)
             << Repeated(Record("despatchInfo", "DocumentInfo"))
             << Record("orderInfo", "DocumentInfo") << Repeated(Record("taxInfo", "TaxInfo"));
    document << Texts({"taxInclusiveAmount",
                       "taxExlusiveAmount",
                       "allowanceTotalAmount",
                       "taxAmount0015",
                       "lineExtensionAmount",
                       "suplierPersonName",
                       "supplierPersonMiddleName",
                       "supplierPersonFamilyName",
                       "customerPersonName",
                       "customerPersonMiddleName",
                       "customerPersonFamilyName",
                       "destination_title",
                       "is_read",
                       "is_archieved",
                       "is_accounted",
                       "is_transferred",
                       "is_printed",
                       "local_id",
                       "sendingType",
                       "buyerCustomerPartyName",
                       "buyerCustomerPersonName",
                       "buyerCustomerPersonFamilyName",
                       "report_no",
                       "cancel_report_no"});
    // The Array_Of_ records describe the same items as list types of their own. The answer records
    // above them do not use these; they declare repeated fields directly.
    return {
        Rec("DocumentQueryResponse", ns,
            {Required(Integer("queryState")), Text("stateExplanation"),
             Required(Integer("documentsCount")), Required(Integer("maxRecordIdinList")),
             Repeated(Record("documents", "ResponseDocument"))}),
        Rec("UserQueryResponse", ns,
            {Required(Integer("queryState")), Text("stateExplanation"),
             Required(Integer("userCount")), Repeated(Record("users", "ResponseUser"))}),
        Rec("ResponseUser", ns,
            Texts(
                {"vkn_tckn", "unvan_ad", "etiket", "tip", "ilkKayitZamani", "etiketKayitZamani"})),
        Rec("DocumentInfo", ns, Texts({"documentDate", "documentNo"})),
        Rec("TaxInfo", ns, Texts({"taxtTypeCode", "taxtTypeName", "taxAmount", "taxPercentage"})),
        Rec("ResponseDocument", ns, document),
        ListOf("Array_Of_ResponseUser", ns, "ResponseUser"),
        ListOf("Array_Of_ResponseDocument", ns, "ResponseDocument"),
        ListOf("Array_Of_DocumentInfo", ns, "DocumentInfo"),
        ListOf("Array_Of_TaxInfo", ns, "TaxInfo"),
    };
}

// Only builds the definition and leaves the registry alone; InvoiceWS() does the registering. The
// namespace is read once at the top, so the interface and all its records agree on it.
SoapInterfaceDef InvoiceWSRegistration()
{
    const QString ns = InvoiceNamespace();
    // Operations are grouped by equal parameters and answers, not by order. saveToTaslak stands in
    // the first group since it takes and returns the same as sendInvoice, yet it is the last but
    // one in the list of operations below.
    const QList<Op> ops{
        {{"sendInvoice", "sendSignedInvoice", "sendInvoiceWithoutDocumentId", "updateInvoice",
          "sendApplicationResponse", "saveToTaslak"},
         {Repeated(Record("inputDocumentList", "InputDocument"), "inputDocumentList")},
         {Answers("EntResponse")}},
        {{"controlInvoiceXML"}, {Text("invoiceXML")}, {Answer("EntResponse")}},
        {{"controlApplicationResponseXML"}, {Text("appResponseXML")}, {Answer("EntResponse")}},
        {{"cancelInvoice"}, {Text("invoiceUUID")}, {Answer("EntResponse")}},
        {{"uploadInvoiceList"},
         Texts({"invoiceListXML", "sourceUrn", "documentPrefix", "xsltPath"}),
         {Answer("EntResponse")}},
        {{"setDocumentFlag"}, {Record("flagSetter", "flagSetter")}, {Answer("EntResponse")}},
        {{"sendAppResponse"},
         Texts({"invoiceUUID", "responseCode", "responseExplanation"}),
         {Answer("EntResponse")}},
        {{"getCustomerGBList", "getCustomerPKList"}, {}, {Answer("UserQueryResponse")}},
        {{"getCustomerCreditCount", "getCustomerCreditSpace"},
         {Text("vkn_tckn")},
         {Answer("CreditInfo")}},
        {{"getCreditActionsforCustomer"}, {Text("vkn_tckn")}, {Answers("CreditAction")}},
        {{"getPrefixList"}, {}, {Answer("DocumentQueryResponse")}},
        {{"getUserAliases"},
         {Repeated(Text("vknTcknList"), "vknTcknList")},
         {Answers("UserAddresInfo")}},
        {{"sendAppResponseList"},
         {Repeated(Record("appResponseList", "AppResponseDocument"), "appResponseList")},
         {Answers("EntResponse")}},
        {{"getNewUUID"}, {}, {Text("return")}},
        {{"GetXsltList"}, {}, {Answer("XsltListResponse")}},
        {{"GetOutboxInvoiceStatusWithLogs"}, {Text("documentUuid")}, {Answer("logResponse")}},
    };
    // This list alone sets the order of the operations. Each name must be spelled exactly as in
    // the groups above, or the operation would end up without parameters and answers.
    SoapInterfaceDef def = Interface("InvoiceWS", ns, ops,
                                     {"sendInvoice",
                                      "sendSignedInvoice",
                                      "sendInvoiceWithoutDocumentId",
                                      "updateInvoice",
                                      "sendApplicationResponse",
                                      "controlInvoiceXML",
                                      "controlApplicationResponseXML",
                                      "getCustomerGBList",
                                      "getCustomerPKList",
                                      "cancelInvoice",
                                      "getCustomerCreditCount",
                                      "getCustomerCreditSpace",
                                      "uploadInvoiceList",
                                      "setDocumentFlag",
                                      "getCreditActionsforCustomer",
                                      "getPrefixList",
                                      "getUserAliases",
                                      "sendAppResponse",
                                      "sendAppResponseList",
                                      "getNewUUID",
                                      "GetXsltList",
                                      "saveToTaslak",
                                      "GetOutboxInvoiceStatusWithLogs"});
    // Both sets are needed: the sends use InputDocument and EntResponse, while getPrefixList and
    // the customer lists answer with the query records.
    def.records = SendRecords(ns) + QueryRecords(ns, QStringLiteral("vknTcknList"));
    // Names that differ only by a number or by case, such as Exception2 and exception3, keep the
    // records apart here, while the last argument gives the XML name. sqlException3 refers to
    // itself through nextException, which works because types are linked by name and lets errors
    // form a chain.
    def.records << Rec("AppResponseDocument", ns,
                       Texts({"invoiceUUID", "responseCode", "responseExplanation"}))
                << Rec("UserAddresInfo", ns,
                       {Text("vkn_tckn"), Repeated(Text("gbList"), "vknTcknList"),
                        Repeated(Text("pkList"), "vknTcknList")})
                << Rec("Exception2", ns, {Text("message")}, "Exception")
                << Rec("SQLException2", ns,
                       {Text("SQLState"), Integer("errorCode"), Text("message"),
                        Record("nextException", "sqlException3")},
                       "SQLException")
                << Rec("exception3", ns, {}, "exception")
                << Rec("sqlException3", ns, {Record("nextException", "sqlException3")},
                       "sqlException")
                << ListOf("updateInvoice", ns, "InputDocument")
                << ListOf("updateInvoiceResponse", ns, "EntResponse")
                << ListOf("Array_Of_XsltResponse", ns, "XsltResponse")
                << ListOf("getCreditActionsforCustomerResponse", ns, "CreditAction")
                << ListOf("sendAppResponseList", ns, "AppResponseDocument")
                << ListOf("getUserAliasesResponse", ns, "UserAddresInfo")
                << ListOf("getUserAliases", ns, "string");
    return def;
}

// Has the same build steps as the invoice service but its own operations. Its sendInvoice takes
// the documents under invoiceXMLList, which Gonder must match when it fills the request.
SoapInterfaceDef EArchiveInvoiceWSRegistration()
{
    const QString ns = ArchiveNamespace();
    // Shared by the five date-range queries. The two that also take search parameters append that
    // field to this list, so a change here reaches all five.
    const QList<SoapFieldDef> dates{Text("startDate"), Text("endDate"), Text("withXML"),
                                    Text("minRecordId")};
    // The outer element is searchParams and the items inside it are named entry. The item type is
    // entry2, whose XML name is also entry.
    const SoapFieldDef search = Wrapped(Record("searchParams", "entry2"), "entry");
    const QList<Op> ops{
        {{"sendInvoice", "sendSignedInvoice", "sendInvoiceWithoutId", "sendInvoiceWithoutIdAndUuid",
          "sendAndApproveInvoice", "updateInvoice"},
         {Repeated(Record("invoiceXMLList", "InputDocument"), "invoiceXMLList")},
         {Answers("EntResponse")}},
        {{"sendZReport"},
         {Record("zReportXML", "InputDocument"), Text("reportType")},
         {Answer("EntResponse")}},
        {{"cancelInvoice"},
         Texts({"invoice_uuid", "cancelReason", "cancelDate"}),
         {Answer("EntResponse")}},
        {{"QueryInvoice"},
         Texts({"paramType", "parameter", "withXML"}),
         {Answer("DocumentQueryResponse")}},
        {{"QueryArchivedInvoice"},
         Texts({"paramType", "parameter", "withXML"}) << Integer("fiscalYear"),
         {Answer("DocumentQueryResponse")}},
        {{"QueryInvoiceWithLocalId"}, {Text("localId")}, {Answer("DocumentQueryResponse")}},
        {{"QueryInvoiceWithReferenceCode"},
         {Text("referenceCode")},
         {Answer("DocumentQueryResponse")}},
        {{"QueryInvoicesWithReceivedDate", "QueryInvoicesWithDocumentDate",
          "QueryArchivedInvoicesWithDocumentDate"},
         dates,
         {Answer("DocumentQueryResponse")}},
        {{"QueryInvoicesWithReceivedDateWithSearchParams",
          "QueryInvoicesWithDocumentDateAndSearchParams"},
         dates + QList<SoapFieldDef>{search},
         {Answer("DocumentQueryResponse")}},
        {{"QueryInvoicesWithGUIDList"},
         {Repeated(Text("guidList"), "guidList")},
         {Answer("DocumentQueryResponse")}},
        {{"GetLastInvoiceIdAndDate"},
         {Text("source_id"), Repeated(Text("documentIdPrefix"), "guidList")},
         {Answer("DocumentQueryResponse")}},
        {{"getPrefixList"}, {}, {Answer("DocumentQueryResponse")}},
        {{"controlInvoiceXML"}, {Text("invoiceXML")}, {Answer("EntResponse")}},
        {{"setDocumentFlag"}, {Record("flagSetter", "flagSetter")}, {Answer("EntResponse")}},
        {{"setEmailSent"},
         {Repeated(Text("invoice_uuid_list"), "guidList")},
         {Answers("EntResponse")}},
        {{"getCustomerCreditCount", "getCustomerCreditSpace"},
         {Text("vkn_tckn")},
         {Answer("CreditInfo")}},
        {{"isEFaturaUser"}, {Text("vkn_tckn")}, {Answer("UserQueryResponse")}},
        {{"getCreditActionsforCustomer"}, {Text("vkn_tckn")}, {Answers("CreditAction")}},
        {{"getNewUUID"}, {}, {Text("return")}},
        {{"GetXsltList"}, {}, {Answer("XsltListResponse")}},
        {{"GetEAInvoiceStatusWithLogs"}, {Text("documentUuid")}, {Answer("logResponse")}},
    };
    // The order differs from the groups above: sendZReport comes before updateInvoice here, though
    // updateInvoice belongs to the first group.
    SoapInterfaceDef def = Interface("EArchiveInvoiceWS", ns, ops,
                                     {"sendInvoice",
                                      "sendSignedInvoice",
                                      "sendInvoiceWithoutId",
                                      "sendInvoiceWithoutIdAndUuid",
                                      "sendAndApproveInvoice",
                                      "sendZReport",
                                      "updateInvoice",
                                      "cancelInvoice",
                                      "QueryInvoice",
                                      "QueryArchivedInvoice",
                                      "QueryInvoiceWithLocalId",
                                      "QueryInvoiceWithReferenceCode",
                                      "QueryInvoicesWithReceivedDate",
                                      "QueryInvoicesWithReceivedDateWithSearchParams",
                                      "QueryInvoicesWithDocumentDate",
                                      "QueryInvoicesWithDocumentDateAndSearchParams",
                                      "QueryArchivedInvoicesWithDocumentDate",
                                      "QueryInvoicesWithGUIDList",
                                      "GetLastInvoiceIdAndDate",
                                      "controlInvoiceXML",
                                      "setEmailSent",
                                      "getCustomerCreditCount",
                                      "getCustomerCreditSpace",
                                      "isEFaturaUser",
                                      "setDocumentFlag",
                                      "getCreditActionsforCustomer",
                                      "getPrefixList",
                                      "getNewUUID",
                                      "GetXsltList",
                                      "GetEAInvoiceStatusWithLogs"});
    // In this service the items of the notes list are named guidList, the same item name its own
    // lists of texts use.
    def.records = SendRecords(ns) + QueryRecords(ns, QStringLiteral("guidList"));
    // One field list for both entry records. They differ in name only, so that searchParams can
    // hold entry2 and searchParams2 can hold entry.
    const QList<SoapFieldDef> pair{Text("key"), Text("value")};
    const QList<SoapFieldDef> sql{Text("SQLState"), Integer("errorCode"), Text("message"),
                                  Record("nextException", "sqlException3")};
    def.records << Rec("entry", ns, pair) << Rec("entry2", ns, pair, "entry")
                << Rec("SQLException", ns, sql) << Rec("SQLException2", ns, sql, "SQLException")
                << Rec("exception", ns)
                << Rec("sqlException3", ns, {Record("nextException", "sqlException3")},
                       "sqlException")
                << ListOf("sendInvoiceWithoutId", ns, "InputDocument")
                << ListOf("sendInvoiceWithoutIdResponse", ns, "EntResponse")
                << ListOf("Array_Of_XsltResponse", ns, "XsltResponse")
                << ListOf("getCreditActionsforCustomerResponse", ns, "CreditAction")
                << ListOf("QueryInvoicesWithGUIDList", ns, "string")
                << ListOf("searchParams", ns, "entry2")
                << ListOf("searchParams2", ns, "entry", "searchParams");
    return def;
}

// Declared and registered only: no part of the till calls it.
SoapInterfaceDef QueryDocumentWSRegistration()
{
    const QString ns = QueryNamespace();
    // The inbox queries take one field more than the outbox queries, takenFromEntegrator, placed
    // before minRecordId. That is why the two lists are written out separately.
    const QList<SoapFieldDef> inbox{Text("startDate"),    Text("endDate"),
                                    Text("documentType"), Text("queried"),
                                    Text("withXML"),      Text("takenFromEntegrator"),
                                    Text("minRecordId")};
    const QList<SoapFieldDef> outbox{Text("startDate"), Text("endDate"), Text("documentType"),
                                     Text("queried"),   Text("withXML"), Text("minRecordId")};
    const SoapFieldDef search = Wrapped(Record("searchParams", "entry"), "entry");
    const QList<SoapFieldDef> byParameter = Texts({"paramType", "parameter", "withXML"});
    // The archived queries take the same three texts and then the fiscal year as an integer.
    // Building on byParameter keeps the common part equal in both.
    const QList<SoapFieldDef> archived = byParameter + QList<SoapFieldDef>{Integer("fiscalYear")};
    // guids and uuids share the item name documentUuid and differ only in the outer element, so
    // they cannot replace each other in a request.
    const SoapFieldDef guids = Repeated(Text("guidList"), "documentUuid");
    const SoapFieldDef uuids = Repeated(Text("documentUuid"), "documentUuid");
    const QList<Op> ops{
        {{"QueryInboxDocument", "QueryOutboxDocument"},
         byParameter,
         {Answer("DocumentQueryResponse")}},
        {{"QueryArchivedInboxDocument", "QueryArchivedOutboxDocument"},
         archived,
         {Answer("DocumentQueryResponse")}},
        {{"QueryInboxDocumentsWithGUIDList", "QueryOutboxDocumentsWithWithGUIDList"},
         {guids, Text("documentType")},
         {Answer("DocumentQueryResponse")}},
        {{"QueryInboxDocumentsWithReceivedDate", "QueryInboxDocumentsWithDocumentDate",
          "QueryInboxArchivedDocumentsWithDocumentDate"},
         inbox,
         {Answer("DocumentQueryResponse")}},
        {{"QueryInboxDocumentsWithReceivedDateWithSearchParams",
          "QueryInboxDocumentsWithDocumentDateAndSearchParams"},
         inbox + QList<SoapFieldDef>{search},
         {Answer("DocumentQueryResponse")}},
        {{"QueryOutboxDocumentWithLocalId"}, {Text("localId")}, {Answer("DocumentQueryResponse")}},
        {{"QueryOutboxDocumentsWithReceivedDate", "QueryOutboxDocumentsWithDocumentDate",
          "QueryOutboxArchivedDocumentsWithDocumentDate"},
         outbox,
         {Answer("DocumentQueryResponse")}},
        {{"QueryOutboxDocumentsWithReceivedDateWithSearchParams",
          "QueryOutboxDocumentsWithDocumentDateAndSearchParams"},
         outbox + QList<SoapFieldDef>{search},
         {Answer("DocumentQueryResponse")}},
        {{"QueryAppResponseOfOutboxDocument", "QueryAppResponseOfInboxDocument"},
         Texts({"document_UUID", "withXML"}),
         {Answer("DocumentQueryResponse")}},
        {{"GetLastInvoiceIdAndDate"},
         {Text("source_id"), Repeated(Text("documentIdPrefix"), "documentUuid")},
         {Answer("DocumentQueryResponse")}},
        {{"QueryUsers"},
         Texts({"startdate", "finishDate", "vkn_tckn"}),
         {Answer("UserQueryResponse")}},
        {{"QueryUsersByTitle"}, {Text("title")}, {Answer("UserQueryResponse")}},
        {{"GetUserPKListInfo"}, {}, {Answer("UserListInfo")}},
        {{"GetUserPKList", "GetUserGBList", "GetNewUserPKList", "GetNewUserGBList"},
         {},
         {Answer("UserListDocument")}},
        {{"QueryEnvelope"}, {Text("envelopeUUID")}, {Answer("DocumentQueryResponse")}},
        {{"SetTakenFromEntegrator", "QueryOutboxResponseDocument"},
         {uuids},
         {Answer("DocumentQueryResponse")}},
        {{"GetPKList"}, {Text("vknTckn")}, {Answer("UserQueryResponse")}},
        {{"GetInboxAttachment"},
         Texts({"documentUUID", "fileName"}),
         {Answer("AttachmentResponse")}},
    };
    // The doubled "WithWith" is part of the operation name and stands in the groups above in the
    // same form. Changing it in one place only would break the match and leave the operation
    // without its fields.
    SoapInterfaceDef def = Interface("QueryDocumentWS", ns, ops,
                                     {"QueryInboxDocument",
                                      "QueryArchivedInboxDocument",
                                      "QueryInboxDocumentsWithGUIDList",
                                      "QueryInboxDocumentsWithReceivedDate",
                                      "QueryInboxDocumentsWithReceivedDateWithSearchParams",
                                      "QueryInboxDocumentsWithDocumentDate",
                                      "QueryInboxDocumentsWithDocumentDateAndSearchParams",
                                      "QueryInboxArchivedDocumentsWithDocumentDate",
                                      "QueryOutboxDocument",
                                      "QueryArchivedOutboxDocument",
                                      "QueryOutboxDocumentWithLocalId",
                                      "QueryOutboxDocumentsWithReceivedDate",
                                      "QueryOutboxDocumentsWithReceivedDateWithSearchParams",
                                      "QueryOutboxDocumentsWithDocumentDate",
                                      "QueryOutboxDocumentsWithDocumentDateAndSearchParams",
                                      "QueryOutboxArchivedDocumentsWithDocumentDate",
                                      "QueryOutboxDocumentsWithWithGUIDList",
                                      "QueryAppResponseOfOutboxDocument",
                                      "QueryAppResponseOfInboxDocument",
                                      "GetLastInvoiceIdAndDate",
                                      "QueryUsers",
                                      "QueryUsersByTitle",
                                      "GetUserPKListInfo",
                                      "GetUserPKList",
                                      "GetUserGBList",
                                      "GetNewUserPKList",
                                      "GetNewUserGBList",
                                      "QueryEnvelope",
                                      "SetTakenFromEntegrator",
                                      "QueryOutboxResponseDocument",
                                      "GetPKList",
                                      "GetInboxAttachment"});
    // The sending records are left out because no operation of this service takes an InputDocument
    // or answers with an EntResponse.
    def.records = QueryRecords(ns, QStringLiteral("documentUuid"));
    const QList<SoapFieldDef> pair{Text("key"), Text("value")};
    // The four entry records have the same two fields, and three of them carry the XML name entry
    // explicitly. The searchParams lists below each refer to one of them by its distinct name.
    def.records << Rec("UserListInfo", ns,
                       {Required(Integer("size")), Text("maxFirstCreationTime"),
                        Text("maxAliasCreationTime")})
                << Rec("AttachmentResponse", ns,
                       {Required(Integer("queryState")), Text("stateExplanation"), Text("filename"),
                        Text("attachmentContent")})
                << Rec("UserListDocument", ns,
                       {Text("code"), Text("explanation"), Text("fileName"), Bytes("fileContent")})
                << Rec("entry", ns, pair) << Rec("entry2", ns, pair, "entry")
                << Rec("entry3", ns, pair, "entry") << Rec("entry4", ns, pair, "entry")
                << ListOf("QueryOutboxResponseDocument", ns, "string")
                << ListOf("searchParams", ns, "entry")
                << ListOf("searchParams2", ns, "entry2", "searchParams")
                << ListOf("searchParams3", ns, "entry4", "searchParams")
                << ListOf("searchParams4", ns, "entry3", "searchParams");
    return def;
}

// Builds the whole definition on each call, even when the registered one is then returned. The
// result is worth keeping in a local where it is used more than once, as Gonder does.
SoapInterfaceDef InvoiceWS()
{
    return Registered(InvoiceWSRegistration());
}

SoapInterfaceDef EArchiveInvoiceWS()
{
    return Registered(EArchiveInvoiceWSRegistration());
}

SoapInterfaceDef QueryDocumentWS()
{
    return Registered(QueryDocumentWSRegistration());
}

} // namespace KolaySoft

// The timeout setting is read once and used for connecting, sending and receiving alike, so a
// changed setting reaches only clients made afterwards. The send and receive values copy
// m_connectMs; members are initialised in the order of their declaration, so m_connectMs has to be
// declared before them.
KolaySoftClient::KolaySoftClient(const SoapInterfaceDef &service, const QString &address)
    : m_service(service)
    , m_address(address)
    , m_connectMs(KolaySoft::Timeout())
    , m_sendMs(m_connectMs)
    , m_receiveMs(m_connectMs)
{
}

// Makes one request and reads its reply. A fault or a transport error comes back unchanged in the
// reply, and answer should be read only when the reply is Ok. The operation has to be one that the
// service definition lists, because both the request and the answer are shaped by it.
SoapReply KolaySoftClient::Call(const QString &operation, const SoapRecord &request,
                                SoapRecord &answer)
{
    SoapClient client(m_address, m_service.version);
    client.SetTimeouts(m_connectMs, m_sendMs, m_receiveMs);
    // Read at each POST: a reload of the parameters counts from the next request.
    client.BeforePost = [](HttpExchange &exchange) {
        // Holds the snapshot while both headers are written, so user name and password come from
        // the same set of values. Without a session both headers are still set, but empty. The
        // lambda captures nothing and so does not depend on the life of this object.
        const std::shared_ptr<const SessionValues> s = SessionSnapshot();
        exchange.SetHeader("Username", s ? s->EInv.USERNAME.toUtf8() : QByteArray());
        exchange.SetHeader("Password", s ? s->EInv.USERPWD.toUtf8() : QByteArray());
    };
    SoapReply reply =
        client.Call(m_service, operation, SoapRecords::Request(m_service, operation, request));
    // The order of the test matters: the body is read into records only if the reply is Ok, so a
    // fault keeps its own error and text. A body that cannot be read becomes a BadResponse, which
    // keeps an unreadable answer from passing as a success.
    if (reply.Ok() && !SoapRecords::Answer(m_service, operation, reply.Content(), answer)) {
        reply.error = SoapError::BadResponse;
        reply.errorText = Tr("Servisin yanıtı okunamadı.");
    }
    return reply;
}

// A plain function with the signature the sender table expects. It fixes the service, so callers
// outside never see the Servis type.
TGonderimSonucu KolaySoftEFaturaGonder(const TGonderimGirdisi &girdi, QString &hataMetni)
{
    return Gonder(Servis::EFatura, girdi, hataMetni);
}

TGonderimSonucu KolaySoftEArsivGonder(const TGonderimGirdisi &girdi, QString &hataMetni)
{
    return Gonder(Servis::EArsiv, girdi, hataMetni);
}

void KolaySoftGondericileriniKur()
{
    // Starts from a copy of the current table so that senders installed by others stay in it. A
    // fresh table would drop them.
    TEBelgeGondericileri g = EBelgeGondericileri();
    g.KolaySoftEFaturaGonder = &KolaySoftEFaturaGonder;
    g.KolaySoftEArsivGonder = &KolaySoftEArsivGonder;
    // Writes the changed copy back; until this call the two new entries exist only in the local g.
    EBelgeGondericileriniKur(g);
}
