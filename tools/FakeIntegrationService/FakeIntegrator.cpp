/*
 * Plays the service side of several SOAP invoice integrators, so that a client can be tested
 * without the real ones. Answer passes a request to the handler of its Kind. The handler checks it
 * strictly, then applies a scripted fault, a scripted refusal or its own answer, and an accepted
 * invoice is booked by UUID so that a second sending is refused. A broken rule becomes a
 * plain-text HTTP 400 through Violation, not a SOAP fault. Sessions, booked UUIDs and answer
 * queues live in the object between requests, so the scenario is loaded first and, where a service
 * has sessions, Login comes before a document.
 */
#include "FakeIntegrator.h"

#include <QCryptographicHash>
#include <QDomDocument>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QUuid>
#include <QXmlStreamReader>

#include <unzip.h>

namespace {

// Namespaces are compared as exact strings, so the SOAP version and the UBL fields are recognised
// by URI whatever prefix the sender chose.
const QString kSoap11 = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
const QString kSoap12 = QStringLiteral("http://www.w3.org/2003/05/soap-envelope");
const QString kUbl = QStringLiteral("urn:oasis:names:specification:ubl:schema:xsd:Invoice-2");
const QString kCbc =
    QStringLiteral("urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2");

// QDom leaves localName() empty for a node made without namespace processing. The tag name after
// its last colon is then used, so "cbc:ID" gives "ID" either way.
QString LocalName(const QDomElement &e)
{
    return e.localName().isEmpty() ? e.tagName().section(QLatin1Char(':'), -1) : e.localName();
}

// Text and comments between the children are skipped, so indentation in a request does not matter.
// A null parent gives an empty list.
QList<QDomElement> Elements(const QDomElement &parent)
{
    QList<QDomElement> out;
    for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        out << e;
    return out;
}

// Order and repeats are kept, so one comparison with an expected list finds a missing, extra,
// doubled or swapped field.
QStringList Names(const QDomElement &parent)
{
    QStringList out;
    for (const QDomElement &e : Elements(parent))
        out << LocalName(e);
    return out;
}

// The first child of that name, whatever its namespace; callers that care about the namespace
// check it themselves. With no match the result is a null element, whose text is empty and which
// has no children, so calls can be nested and texts read without a null test.
QDomElement Child(const QDomElement &parent, const QString &name)
{
    for (const QDomElement &e : Elements(parent)) {
        if (LocalName(e) == name)
            return e;
    }
    return QDomElement();
}

// The rule broken when `parent`'s children are not `expected` in order, each
// in the namespace `ns` (empty: unqualified).
QString Fields(const QDomElement &parent, const QStringList &expected, const QString &ns)
{
    const QStringList got = Names(parent);
    // The whole list must match: for the expected "sessionCode,transferFile", a request holding
    // "transferFile,sessionCode" fails just as one without a session code does.
    if (got != expected) {
        return QStringLiteral("%1 holds %2, not %3")
            .arg(LocalName(parent), got.join(QLatin1Char(',')), expected.join(QLatin1Char(',')));
    }
    // Names are settled first, so the namespace message points at a field that is known to belong
    // here. A null and an empty QString compare equal, so passing QString() as `ns` demands
    // unqualified elements.
    for (const QDomElement &e : Elements(parent)) {
        if (e.namespaceURI() != ns) {
            return QStringLiteral("%1/%2 is in namespace \"%3\", not \"%4\"")
                .arg(LocalName(parent), LocalName(e), e.namespaceURI(), ns);
        }
    }
    // An empty string means that no rule is broken. CheckZip and CheckEnvelope keep the same
    // convention, and callers pass any other text to Violation.
    return QString();
}

// The entries of a zip archive; empty when it is none.
QList<QPair<QString, QByteArray>> ZipEntries(const QByteArray &zip)
{
    QList<QPair<QString, QByteArray>> out;
    // The archive is opened by file name, so the bytes need a real file. It is removed when `file`
    // goes out of scope, on the early returns too.
    QTemporaryFile file;
    if (!file.open() || file.write(zip) != zip.size())
        return out;
    // The archive is read through a second handle on the same path, which would not see bytes
    // still held in this object's write buffer.
    file.flush();
    unzFile archive = unzOpen64(QFile::encodeName(file.fileName()).constData());
    if (!archive)
        return out;
    // Moving past the last entry returns a code other than UNZ_OK, which ends the loop. An entry
    // that cannot be read ends it as well and keeps those before it, so a damaged archive of one
    // entry gives an empty list and fails the callers' test for exactly one.
    for (int rc = unzGoToFirstFile(archive); rc == UNZ_OK; rc = unzGoToNextFile(archive)) {
        char name[512] = {};
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(archive, &info, name, sizeof name, nullptr, 0, nullptr, 0) !=
                UNZ_OK ||
            unzOpenCurrentFile(archive) != UNZ_OK)
            break;
        // The buffer takes its size from the entry's own header and is left unfilled, because the
        // read below must overwrite all of it or the entry is dropped.
        QByteArray bytes(qsizetype(info.uncompressed_size), Qt::Uninitialized);
        const int read = unzReadCurrentFile(archive, bytes.data(), unsigned(bytes.size()));
        unzCloseCurrentFile(archive);
        // A failed read returns a negative number and a truncated entry a smaller one; both differ
        // from the size. An empty entry reads 0 of 0 bytes and is kept.
        if (read != bytes.size())
            break;
        out.append({QString::fromUtf8(name), bytes});
    }
    unzClose(archive);
    return out;
}

// What ReadInvoice found. `ok` means that a UUID was read; otherwise `problem` says why not. An
// invoice can be ok with an empty id or profile, so callers compare those themselves.
struct Invoice
{
    bool ok = false;
    QString id;
    QString uuid;
    // Decides in the handlers whether the document is judged as an e-archive invoice
    // (EARSIVFATURA) or as an e-invoice.
    QString profile;
    QString problem;
};

// Read as a stream to its end (a large document is not built into a tree):
// well-formed, a UBL Invoice root, its cbc:ID, cbc:UUID and cbc:ProfileID.
Invoice ReadInvoice(const QByteArray &bytes)
{
    Invoice invoice;
    QXmlStreamReader reader(bytes);
    // Counts the open elements: 1 inside the root, 2 inside one of its direct children.
    int depth = 0;
    // Points at the member that receives the text of the element being read, null while the text
    // is of no interest. Text is appended rather than assigned, because the reader may deliver one
    // element's text in several Characters tokens.
    QString *field = nullptr;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            // The root is judged as soon as it opens, so a foreign document is refused without
            // reading the rest of it.
            if (depth == 1 &&
                (reader.name() != QLatin1String("Invoice") || reader.namespaceUri() != kUbl)) {
                invoice.problem = QStringLiteral("the document is no UBL Invoice");
                return invoice;
            }
            // Any new element ends the collecting, so text of a nested element never runs into the
            // field around it.
            field = nullptr;
            // Only direct children of the root count. UBL repeats cbc:ID deeper down, in parties
            // and lines for example, and without the depth test those would be appended to the
            // invoice number.
            if (depth == 2 && reader.namespaceUri() == kCbc) {
                if (reader.name() == QLatin1String("ID"))
                    field = &invoice.id;
                else if (reader.name() == QLatin1String("UUID"))
                    field = &invoice.uuid;
                else if (reader.name() == QLatin1String("ProfileID"))
                    field = &invoice.profile;
            }
        } else if (token == QXmlStreamReader::Characters && field && depth == 2) {
            *field += reader.text();
        } else if (token == QXmlStreamReader::EndElement) {
            field = nullptr;
            --depth;
        }
    }
    // An error shows only once the reader stops, perhaps after all three fields were read. The
    // result is reset so that a document broken further down yields no usable UUID. Empty input
    // ends here too.
    if (reader.hasError()) {
        invoice = Invoice();
        invoice.problem = QStringLiteral("the document is not XML");
        return invoice;
    }
    invoice.id = invoice.id.trimmed();
    // Upper case makes the UUID a stable key: "ab12" and "AB12" count as the same document when it
    // is booked.
    invoice.uuid = invoice.uuid.trimmed().toUpper();
    invoice.profile = invoice.profile.trimmed();
    // Only the UUID is required, since booking depends on it. A missing number shows up when a
    // caller compares it with the file name or with a field of the request.
    invoice.ok = !invoice.uuid.isEmpty();
    if (!invoice.ok)
        invoice.problem = QStringLiteral("the invoice has no cbc:UUID");
    return invoice;
}

// The rule a zipped document breaks (one entry named `entry`, a byte-order
// mark, an invoice numbered as the entry); `bytes` the entry's content.
QString CheckZip(const QByteArray &zip, const QString &entry, QByteArray &bytes)
{
    const QList<QPair<QString, QByteArray>> entries = ZipEntries(zip);
    // Also the answer for bytes that are no archive at all: they give 0 entries.
    if (entries.size() != 1)
        return QStringLiteral("the archive holds %1 entries, not one").arg(entries.size());
    if (entries[0].first != entry)
        return QStringLiteral("the archive's entry is \"%1\", not \"%2\"")
            .arg(entries[0].first, entry);
    // Handed back with its byte-order mark and set before the checks below, so callers must use it
    // only when the returned rule is empty.
    bytes = entries[0].second;
    if (!bytes.startsWith("\xEF\xBB\xBF"))
        return QStringLiteral("the zipped file has no byte-order mark");
    // The mark is three bytes, so the XML starts at offset 3.
    const Invoice invoice = ReadInvoice(bytes.mid(3));
    if (!invoice.ok)
        return invoice.problem;
    // The number is the entry's name up to its first dot: "ABC1.xml" must hold an invoice whose
    // cbc:ID is "ABC1". The comparison is case-sensitive.
    const QString number = entry.section(QLatin1Char('.'), 0, 0);
    if (invoice.id != number)
        return QStringLiteral("the invoice is %1, the entry %2").arg(invoice.id, entry);
    return QString();
}

// Gives 32 upper-case hex digits. Callers compare the text exactly, so a correct hash sent in
// lower case is refused. They pass the decoded archive, not its base64 text or the invoice inside.
QString Md5(const QByteArray &bytes)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toUpper());
}

// Accepts upper-case hex in groups of 8-4-4-4-12 without braces. A caller that allows lower case
// converts with toUpper() first; one that passes the text as it came thereby demands upper case.
bool IsGuidText(const QString &text)
{
    static const QRegularExpression guid(
        QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    return guid.match(text).hasMatch();
}

// The operations each service declares beside the ones the till calls: a
// request of theirs is answered with its empty answer record, as a service
// would answer a request it cannot serve, so a declared interface can be tried.
const QStringList kIzibizInvoiceDeclared{
    "LoadInvoiceRequest",         "SendInvoiceRequest",
    "GetInvoiceRequest",          "MarkInvoiceRequest",
    "GetUserListRequest",         "GetUserListBinaryRequest",
    "CheckUserRequest",           "GetInvoiceStatusRequest",
    "GetInvoiceStatusAllRequest", "PrepareInvoiceResponseRequest",
    "SendInvoiceResponseRequest", "SendInvoiceResponseWithServerSignRequest",
    "GetEnvelopeRequest",         "MarkEnvelopeRequest",
    "GetEnvelopeStatusRequest",   "getAppRespRequest",
    "GetInvoiceWithTypeRequest"};
// ArchiveInvoiceExtendedRequest is left out on purpose: the handler looks in this list first, so
// an entry here would be answered with an empty record, and the invoice would be neither checked
// nor booked.
const QStringList kIzibizArchiveDeclared{"ArchiveInvoiceWriteRequest",
                                         "ArchiveInvoiceReadRequest",
                                         "ArchiveInvoiceCopyRequest",
                                         "ArchiveGenericDocumentRequest",
                                         "GenericReadRequest",
                                         "ArchiveGetInvoiceInfoRequest",
                                         "ReadEArchiveReportRequest",
                                         "CancelEArchiveInvoiceRequest",
                                         "GetEArchiveReportRequest",
                                         "GetEArchiveInvoiceRequest",
                                         "GetEArchiveInvoiceStatusRequest",
                                         "CancelEDefterRequest",
                                         "GetGenericArchiveByPeriodRequest",
                                         "GetGenericArchiveStatusRequest",
                                         "GetEmailEarchiveInvoiceRequest",
                                         "GetEArchiveInvoiceListRequest",
                                         "MarkEArchiveInvoiceRequest",
                                         "EArchiveInvoiceCountRequest"};
// EDM's operations by their request record (their action is the name + "Request").
const QHash<QString, QString> kEdmDeclared{
    {"LogoutRequest", "Logout"},
    {"LoadInvoiceRequest", "LoadInvoice"},
    {"GetInvoiceRequest", "GetInvoice"},
    {"MarkInvoiceRequest", "MarkInvoice"},
    {"GetUserListRequest", "GetUserList"},
    {"GetUserListBinaryRequest", "GetUserListBinary"},
    {"CheckUserRequest", "CheckUser"},
    {"GetInvoiceStatusRequest", "GetInvoiceStatus"},
    {"PrepareInvoiceResponseRequest", "PrepareInvoiceResponse"},
    {"SendInvoiceResponseRequest", "SendInvoiceResponse"},
    {"SendInvoiceResponseWithServerSignRequest", "SendInvoiceResponseWithServerSign"},
    {"GetEnvelopeRequest", "GetEnvelope"},
    {"MarkEnvelopeRequest", "MarkEnvelope"},
    {"GetEnvelopeStatusRequest", "GetEnvelopeStatus"},
    {"getAppRespRequest", "getApplicationResponse"},
    {"CancelInvoiceRequest", "CancelInvoice"},
    {"GetSessionInfoRequest", "GetSessionInfo"},
    {"EmailInvoiceRequest", "EmailInvoice"},
    {"ArchiveInvoiceRequest", "ArchiveInvoice"},
    {"CheckCounterRequest", "CheckCounter"},
    {"GetInvoiceSerialRequest", "GetInvoiceSerial"},
    {"GetInvoiceResponseDateRequest", "GetInvoiceResponseDate"}};

// Cuts the seven letters of "Request" off the end, so "GetInvoiceRequest" becomes
// "GetInvoiceResponse". The name must end in "Request", as those in the declared tables do; the
// ending is not tested.
QString AnswerOf(const QString &request)
{
    return request.chopped(int(QStringLiteral("Request").size())) + QStringLiteral("Response");
}

// LoadScenario refuses any other name, which is why the chain in ScriptedFault needs no branch for
// an unknown one. A new fault has to be added in both places.
const QStringList kFaults{"soap",    "soap-200", "http500",   "http500-fault",
                          "timeout", "close",    "malformed", "booked-reply-lost"};

} // namespace

// Names match exactly, in lower case. An unknown name gives nullopt, leaving the caller to report
// it.
std::optional<FakeIntegrator::Kind> FakeIntegrator::KindOf(const QString &name)
{
    static const QHash<QString, Kind> kinds{{"postbox", Kind::Postbox},
                                            {"veriban", Kind::Veriban},
                                            {"izibiz", Kind::Izibiz},
                                            {"kolaysoft", Kind::KolaySoft},
                                            {"edm", Kind::Edm}};
    // Tested before reading, since value() would return a default-made Kind for a missing key and
    // an unknown name would pass for a real service.
    if (!kinds.contains(name))
        return std::nullopt;
    return kinds.value(name);
}

FakeIntegrator::FakeIntegrator(Kind kind, QObject *parent)
    : FakeSoapServer(parent)
    , m_kind(kind)
{
    // Requests and answers go to the log whole: the integrators' tests read them.
    SetLogRaw(true);
}

// A namespace set by the scenario wins over the default, even when it is empty. An unknown role
// without an override gives an empty string.
QString FakeIntegrator::Namespace(const QString &role) const
{
    // Three roles share one default but keep separate keys, so a scenario can change the namespace
    // of one of those services and leave the other two.
    static const QHash<QString, QString> defaults{
        {"target", "http://tempuri.org/"},
        {"contract", "http://schemas.datacontract.org/2004/07/eFaturaWebService"},
        {"commonLib", "http://schemas.datacontract.org/2004/07/CommonLib"},
        {"arrays", "http://schemas.microsoft.com/2003/10/Serialization/Arrays"},
        {"einvoice", "http://schemas.i2i.com/ei/wsdl"},
        {"archive", "http://schemas.i2i.com/ei/wsdl/archive"},
        {"kolaysoftInvoice", "http://service.kolaysoft.com.tr/"},
        {"kolaysoftArchive", "http://service.kolaysoft.com.tr/"},
        {"kolaysoftQuery", "http://service.kolaysoft.com.tr/"},
    };
    return m_namespaces.value(role, defaults.value(role));
}

// Works in two passes: the first checks every scripted answer, the second stores. A scenario with
// an unknown fault or answer therefore returns false before any member has changed.
bool FakeIntegrator::LoadScenario(const QByteArray &json, QString *error)
{
    // `error` may be null; the text is then dropped and the result is still false.
    const auto fail = [error](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (!document.isObject())
        return fail(QStringLiteral("the scenario is not a JSON object: ") +
                    parseError.errorString());
    const QJsonObject scenario = document.object();
    const QJsonObject operations = scenario.value("operations").toObject();
    for (auto it = operations.begin(); it != operations.end(); ++it) {
        // An operation may be given one answer or an array of them; a single one is treated as an
        // array of one, here and in the second pass.
        const QJsonArray answers =
            it.value().isArray() ? it.value().toArray() : QJsonArray{it.value()};
        for (const QJsonValue &a : answers) {
            const QString fault = a.toObject().value("fault").toString();
            // A missing "answer" counts as success, so an entry holding only a fault or a message
            // passes. An item that is no object reads as an empty one, which is a plain success.
            const QString answer = a.toObject().value("answer").toString(QStringLiteral("success"));
            if (!fault.isEmpty() && !kFaults.contains(fault))
                return fail(QStringLiteral("unknown fault \"%1\" of %2").arg(fault, it.key()));
            if (answer != QLatin1String("success") && answer != QLatin1String("refusal"))
                return fail(QStringLiteral("unknown answer \"%1\" of %2").arg(answer, it.key()));
        }
    }
    // Credentials the scenario does not name keep their present value, whereas `down` falls back
    // to false when it is absent.
    m_userName = scenario.value("userName").toString(m_userName);
    m_password = scenario.value("password").toString(m_password);
    m_down = scenario.value("down").toBool();
    const QJsonObject namespaces = scenario.value("namespaces").toObject();
    for (auto it = namespaces.begin(); it != namespaces.end(); ++it)
        m_namespaces.insert(it.key(), it.value().toString());
    // Answers are added behind those already queued, so loading a second scenario extends the
    // queues rather than replacing them. Namespaces from an earlier load also stay unless named
    // again.
    for (auto it = operations.begin(); it != operations.end(); ++it) {
        QList<Queued> &queue = m_queues[it.key()];
        // "times" below 1 is raised to 1, so every scripted answer is given at least once.
        for (const QJsonValue &a :
             it.value().isArray() ? it.value().toArray() : QJsonArray{it.value()})
            queue.append(Queued{a.toObject(), qMax(1, a.toObject().value("times").toInt(1))});
    }
    return true;
}

// Gives the scripted answers of an operation in turn, and the last one for good. With A (times 2)
// followed by B, the calls return A, A, B, B and so on: A's count goes 2, 1, 0 and A is removed,
// while B, alone in the queue, is not counted down. Without a script the result is an empty
// object, which the handlers treat as success.
QJsonObject FakeIntegrator::NextAnswer(const QString &operation)
{
    auto it = m_queues.find(operation);
    if (it == m_queues.end() || it->isEmpty())
        return QJsonObject();
    Queued &first = it->first();
    // Copied before the entry may be removed, because `first` refers into the list and is dangling
    // after removeFirst().
    const QJsonObject answer = first.answer;
    // The size is tested first, so the count of the last entry is left untouched and the queue,
    // once filled, does not run empty.
    if (it->size() > 1 && --first.times <= 0)
        it->removeFirst();
    return answer;
}

// The rule is kept in m_violations, written to the log and sent as the body, so a broken contract
// can be seen on both sides. Plain text with status 400 keeps it distinct from a fault that the
// service itself would send.
FakeSoapResponse FakeIntegrator::Violation(const QString &rule)
{
    m_violations << rule;
    qWarning().noquote() << "FakeIntegrator: a request broke the contract:" << rule;
    FakeSoapResponse response;
    response.status = 400;
    response.contentType = "text/plain; charset=utf-8";
    response.body = rule.toUtf8();
    response.logged.insert("violation", rule);
    return response;
}

// `bodyXml` goes in as markup, so callers must escape any text they put into it.
FakeSoapResponse FakeIntegrator::Envelope(bool soap12, const QString &bodyXml) const
{
    FakeSoapResponse response;
    if (!soap12) {
        // The class name is needed: this method hides the base class's Envelope, which builds the
        // SOAP 1.1 form.
        response.body = FakeSoapServer::Envelope(bodyXml);
        return response;
    }
    response.contentType = "application/soap+xml; charset=utf-8";
    // Both values go into one arg() call, which replaces in a single pass. With two chained calls,
    // a "%2" inside the body would be taken for a placeholder.
    response.body = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><env:Envelope "
                                   "xmlns:env=\"%1\"><env:Body>%2</env:Body></env:Envelope>")
                        .arg(kSoap12, bodyXml)
                        .toUtf8();
    return response;
}

FakeSoapResponse FakeIntegrator::Fault(bool soap12, const QString &reason, int status,
                                       const QString &detail) const
{
    // The SOAP 1.1 form carries the reason alone; `detail` is used only for SOAP 1.2.
    if (!soap12) {
        FakeSoapResponse response;
        response.status = status;
        response.body = FaultEnvelope(QStringLiteral("soap:Server"), reason);
        return response;
    }
    // SOAP 1.2: the reason's Text only when there is one, the detail's markup as given.
    FakeSoapResponse response = Envelope(
        true,
        QStringLiteral("<env:Fault><env:Code><env:Value>env:Receiver</env:Value>"
                       "</env:Code>%1%2</env:Fault>")
            .arg(reason.isEmpty() ? QString()
                                  : QStringLiteral("<env:Reason><env:Text xml:lang=\"tr\">"
                                                   "%1</env:Text></env:Reason>")
                                        .arg(Escaped(reason)),
                 detail.isEmpty() ? QString()
                                  : QStringLiteral("<env:Detail>%1</env:Detail>").arg(detail)));
    // Set last, because the response made by Envelope comes with its own status.
    response.status = status;
    return response;
}

// Gives nullopt when the answer scripts no fault, and the handler then goes on to its normal
// answer. `book` is called for booked-reply-lost only.
std::optional<FakeSoapResponse> FakeIntegrator::ScriptedFault(const QJsonObject &answer,
                                                              bool soap12,
                                                              const std::function<void()> &book)
{
    const QString fault = answer.value("fault").toString();
    if (fault.isEmpty())
        return std::nullopt;
    // A missing reason gets the default text. An explicitly empty one stays empty, and a SOAP 1.2
    // fault then has no Reason element.
    const QString reason = answer.value("reason").toString(QStringLiteral("İşlem yapılamadı."));
    FakeSoapResponse response;
    const QString detail = answer.value("detail").toString();
    // Two names for the same reply, a fault envelope under status 500. "soap-200" sends the same
    // envelope under 200, for a client that must look into the body and not just at the status.
    if (fault == QLatin1String("soap") || fault == QLatin1String("http500-fault")) {
        response = Fault(soap12, reason, 500, detail);
    } else if (fault == QLatin1String("soap-200")) {
        response = Fault(soap12, reason, 200, detail);
    } else if (fault == QLatin1String("http500")) {
        // Status 500 with an HTML content type and no envelope, so the client has to cope without
        // a fault to parse.
        response.status = 500;
        response.contentType = "text/html; charset=utf-8";
    } else if (fault == QLatin1String("timeout")) {
        response.noAnswer = true;
    } else if (fault == QLatin1String("close")) {
        response.hangUp = true;
    } else if (fault == QLatin1String("malformed")) {
        response = Envelope(soap12, QStringLiteral("<Answer><Half>"));
        // The elements are already unclosed, and the last third of the bytes goes as well: a body
        // of 300 bytes keeps 200. The closing envelope tags are lost, so no parser can accept it.
        response.body.chop(response.body.size() / 3);
    } else if (fault == QLatin1String("booked-reply-lost")) {
        // The document is booked before the connection drops, so sending the same UUID again is
        // refused as a duplicate. A call without `book` only hangs up; the test is needed because
        // calling an empty std::function throws.
        if (book)
            book();
        response.hangUp = true;
    }
    response.logged.insert("answer", fault);
    return response;
}

// Reads the invoice and books its UUID. On false, `problem` holds the reason. `uuid` is filled as
// soon as the invoice can be read, so the log can name a duplicate too.
bool FakeIntegrator::Book(const QByteArray &document, QString &uuid, QString &problem)
{
    // Handlers keep the byte-order mark on the bytes they pass, since the contract requires it
    // there. It is dropped here before parsing.
    const QByteArray text = document.startsWith("\xEF\xBB\xBF") ? document.mid(3) : document;
    const Invoice invoice = ReadInvoice(text);
    if (!invoice.ok) {
        problem = invoice.problem;
        return false;
    }
    uuid = invoice.uuid;
    return BookUuid(uuid, problem);
}

// The UUID must already be in upper case, as ReadInvoice delivers it, because it is compared
// exactly. A repeat returns false with the text that the client gets as the service's refusal, and
// the list stays as it was.
bool FakeIntegrator::BookUuid(const QString &uuid, QString &problem)
{
    if (m_booked.contains(uuid)) {
        problem = QStringLiteral("Bu UUID ile bir belge daha önce alındı: %1").arg(uuid);
        return false;
    }
    m_booked << uuid;
    return true;
}

// Returns the first rule broken, going from the HTTP request inwards: method, path, content type,
// action, envelope, body. An empty `action` does not switch the action check off; it demands a
// quoted empty one.
QString FakeIntegrator::CheckEnvelope(const FakeSoapRequest &request, const QString &path,
                                      bool soap12, const QString &action, const QString &element,
                                      const QString &elementNamespace) const
{
    if (request.method != QLatin1String("POST"))
        return QStringLiteral("method %1, not POST").arg(request.method);
    if (request.path != path)
        return QStringLiteral("path %1, not %2").arg(request.path, path);
    const QByteArray type = request.headers.value("content-type");
    // The part at index 0 is the media type and the parameters follow, so the loop starts at 1.
    const QList<QByteArray> parts = type.split(';');
    QByteArray charset;
    QByteArray actionParameter;
    bool hasAction = false;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray p = parts[i].trimmed();
        // Name and value are accepted in any case and with or without quotes: charset="UTF-8"
        // becomes utf-8. The action below is stricter; it keeps its case and its quotes for the
        // comparison.
        if (p.toLower().startsWith("charset="))
            charset = p.mid(8).toLower().replace('"', QByteArray());
        if (p.startsWith("action=")) {
            hasAction = true;
            actionParameter = p.mid(7);
        }
    }
    const QByteArray media = parts.value(0).trimmed().toLower();
    if (charset != "utf-8")
        return QStringLiteral("content type \"%1\" does not name charset=utf-8")
            .arg(QString::fromLatin1(type));
    // The quotes belong to the expected value. For the action Login the header must read "Login"
    // with them, and for an empty action it must be just the two quotes.
    const QByteArray quoted = '"' + action.toUtf8() + '"';
    // SOAP 1.2 carries the action as a parameter of the content type, SOAP 1.1 in a SOAPAction
    // header of its own.
    if (soap12) {
        if (media != "application/soap+xml")
            return QStringLiteral("content type \"%1\" is not SOAP 1.2")
                .arg(QString::fromLatin1(type));
        if (!hasAction || actionParameter != quoted)
            return QStringLiteral("content type \"%1\" does not carry action=%2")
                .arg(QString::fromLatin1(type), QString::fromUtf8(quoted));
    } else {
        if (media != "text/xml")
            return QStringLiteral("content type \"%1\" is not SOAP 1.1")
                .arg(QString::fromLatin1(type));
        if (!request.headers.contains("soapaction") ||
            request.headers.value("soapaction") != quoted)
            return QStringLiteral("SOAPAction %1, not %2")
                .arg(QString::fromLatin1(request.headers.value("soapaction", "(none)")),
                     QString::fromUtf8(quoted));
    }
    // Must come before the document is used: everything below relies on a parsed envelope.
    if (!request.wellFormed)
        return QStringLiteral("the body is no SOAP envelope");
    const QString envelope = soap12 ? kSoap12 : kSoap11;
    if (request.envelopeNamespace != envelope)
        return QStringLiteral("envelope namespace \"%1\", not \"%2\"")
            .arg(request.envelopeNamespace, envelope);
    const QDomElement root = request.document.documentElement();
    for (const QDomElement &e : Elements(root)) {
        // An empty Header element is allowed; only entries inside it break the rule.
        if (LocalName(e) == QLatin1String("Header") && !Elements(e).isEmpty())
            return QStringLiteral("the envelope carries SOAP header entries");
    }
    // If there is no Body, Child gives a null element and the count below is 0, so that case is
    // reported by the same rule.
    const QDomElement body = Child(root, QStringLiteral("Body"));
    if (Elements(body).size() != 1)
        return QStringLiteral("the body holds %1 elements, not one").arg(Elements(body).size());
    if (request.operation != element || request.operationNamespace != elementNamespace)
        return QStringLiteral("body element {%1}%2, not {%3}%4")
            .arg(request.operationNamespace, request.operation, elementNamespace, element);
    return QString();
}

// Gives an operation that is declared but not played a formally correct answer. The caller must
// have checked the envelope. A scenario can still script a fault for it or fill the record through
// "body".
FakeSoapResponse FakeIntegrator::Declared(const FakeSoapRequest &request, bool soap12,
                                          const QString &ns, const QString &answerElement)
{
    const QJsonObject answer = NextAnswer(request.operation);
    if (auto fault = ScriptedFault(answer, soap12))
        return *fault;
    // Without a given name the answer is the operation plus "Response": GetVersions gives
    // GetVersionsResponse. Where the operation's own name ends in "Request", the caller passes the
    // name instead.
    const QString element =
        answerElement.isEmpty() ? request.operation + QStringLiteral("Response") : answerElement;
    const QString body = answer.value("body").toString();
    // The two forms treat the scripted body differently: the prefix in the SOAP 1.2 form leaves
    // unprefixed children without a namespace, while the default namespace in the other form
    // covers them too. The body is inserted as markup, unescaped.
    FakeSoapResponse response = Envelope(
        soap12, soap12
                    ? QStringLiteral("<ns2:%1 xmlns:ns2=\"%2\">%3</ns2:%1>").arg(element, ns, body)
                    : QStringLiteral("<%1 xmlns=\"%2\">%3</%1>").arg(element, ns, body));
    response.logged.insert("declared", true);
    return response;
}

FakeSoapResponse FakeIntegrator::Answer(const FakeSoapRequest &request)
{
    // A service that is down hangs up before any check, so the request uses up no scripted answer
    // and records no violation.
    if (m_down) {
        FakeSoapResponse response;
        response.hangUp = true;
        return response;
    }
    FakeSoapResponse response;
    switch (m_kind) {
    case Kind::Postbox:
        response = Postbox(request);
        break;
    case Kind::Veriban:
        response = Veriban(request);
        break;
    case Kind::Izibiz:
        response = Izibiz(request);
        break;
    case Kind::KolaySoft:
        response = KolaySoft(request);
        break;
    case Kind::Edm:
        response = Edm(request);
        break;
    }
    // How many documents are booked once this request is through.
    response.logged.insert("booked", int(m_booked.size()));
    return response;
}

// Plays a service with Login, SendDocument and Logout, where a refusal is a value inside the
// answer record and not a SOAP fault. Other operations get an empty record once their envelope is
// right.
FakeSoapResponse FakeIntegrator::Postbox(const FakeSoapRequest &request)
{
    const QString target = Namespace("target");
    const QString contract = Namespace("contract");
    const QString op = request.operation;
    // These two operations belong to a different interface, and its name is part of the action:
    // target + "ICommonEndpoints/GetVersions", but target + "IPostBoxService/Login".
    const bool common =
        op == QLatin1String("GetVersions") || op == QLatin1String("GetDiagnosisResult");
    const QString rule = CheckEnvelope(
        request, QStringLiteral("/PostBoxService.svc"), false,
        target + QLatin1String(common ? "ICommonEndpoints/" : "IPostBoxService/") + op, op, target);
    if (!rule.isEmpty())
        return Violation(rule);
    // This must stay above the NextAnswer call: Declared takes the answer itself, and one request
    // would otherwise use up two.
    if (op != QLatin1String("Login") && op != QLatin1String("Logout") &&
        op != QLatin1String("SendDocument"))
        return Declared(request, false, target);
    const QDomElement call = Child(Child(request.document.documentElement(), "Body"), op);
    // Taken before the fields are checked, so a request that then breaks a rule has still used up
    // its scripted answer.
    const QJsonObject answer = NextAnswer(op);

    if (op == QLatin1String("Login")) {
        const QDomElement login = Child(call, QStringLiteral("login"));
        if (Names(call) != QStringList{"login"} || login.namespaceURI() != contract)
            return Violation(QStringLiteral("Login holds %1, not one login in %2")
                                 .arg(Names(call).join(QLatin1Char(',')), contract));
        // The record's fields in their order, each only when given.
        const QStringList order{"appStr", "passWord", "source", "userName", "version"};
        // Fields may be left out but not swapped, repeated or unknown, so each position must be
        // greater than the one before. appStr (0), userName (3), passWord (1) fails at the third,
        // as 1 is not above 3. An unknown name gives -1 and fails even as the first field.
        int last = -1;
        for (const QDomElement &f : Elements(login)) {
            const int at = int(order.indexOf(LocalName(f)));
            if (at <= last || f.namespaceURI() != contract)
                return Violation(QStringLiteral("login's fields %1 are not LoginType's, in order")
                                     .arg(Names(login).join(QLatin1Char(','))));
            last = at;
        }
        // `source` stands in the order list so that its place is known, yet it must not be sent.
        // This gives it a message of its own.
        if (!Child(login, "source").isNull())
            return Violation(QStringLiteral("login carries a source"));
        // A missing field reads as empty text, so leaving it out and sending it empty are refused
        // alike.
        if (Child(login, "appStr").text().isEmpty() || Child(login, "version").text().isEmpty())
            return Violation(QStringLiteral("login lacks appStr or version"));
        if (auto fault = ScriptedFault(answer, false))
            return *fault;
        // A wrong password or a scripted refusal gives LoginResult false and an empty session. It
        // also clears a session from an earlier login, so documents are refused until the next
        // success.
        const bool accepted = Child(login, "userName").text() == m_userName &&
                              Child(login, "passWord").text() == m_password &&
                              answer.value("answer").toString() != QLatin1String("refusal");
        // Unique across stand-ins too, as a service's own session ids are.
        m_session = accepted ? QStringLiteral("S-%1-%2")
                                   .arg(++m_sessions)
                                   .arg(QUuid::createUuid().toString(QUuid::Id128).left(8))
                             : QString();
        FakeSoapResponse response = Envelope(
            false, QStringLiteral("<LoginResponse xmlns=\"%1\"><LoginResult>%2</LoginResult>"
                                  "<sessionID>%3</sessionID></LoginResponse>")
                       .arg(target, QLatin1String(accepted ? "true" : "false"), m_session));
        response.logged.insert("session", m_session);
        return response;
    }
    if (op == QLatin1String("Logout")) {
        const QString rule = Fields(call, {"sessionID"}, target);
        if (!rule.isEmpty())
            return Violation(rule);
        // Closed before the scripted fault, so a logout whose reply fails still ends the session.
        // The id is not compared with the open one; closing another id has no effect on it.
        m_closed.insert(Child(call, "sessionID").text());
        if (auto fault = ScriptedFault(answer, false))
            return *fault;
        return Envelope(false, QStringLiteral("<LogoutResponse xmlns=\"%1\"/>").arg(target));
    }

    // SendDocument
    const QDomElement session = Child(call, QStringLiteral("sessionID"));
    const QDomElement list = Child(call, QStringLiteral("paramList"));
    const QDomElement document = Child(call, QStringLiteral("document"));
    // Only names and order are compared here; Fields does not fit, because `document` is in
    // another namespace than its two neighbours.
    if (Names(call) != QStringList{"sessionID", "paramList", "document"})
        return Violation(QStringLiteral("SendDocument holds %1").arg(Names(call).join(',')));
    if (session.namespaceURI() != target || list.namespaceURI() != target ||
        document.namespaceURI() != contract)
        return Violation(QStringLiteral("SendDocument's parts are not in their namespaces"));
    // The empty test matters before the first login: m_session is then empty, and a request with
    // an empty sessionID would otherwise match it.
    if (session.text() != m_session || m_session.isEmpty() || m_closed.contains(m_session))
        return Violation(QStringLiteral("SendDocument with session \"%1\", not the open \"%2\"")
                             .arg(session.text(), m_session));
    QStringList parameters;
    for (const QDomElement &item : Elements(list)) {
        if (LocalName(item) != QLatin1String("string") ||
            item.namespaceURI() != Namespace("arrays"))
            return Violation(QStringLiteral("paramList item {%1}%2, not {%3}string")
                                 .arg(item.namespaceURI(), LocalName(item), Namespace("arrays")));
        parameters << item.text();
    }
    // The same rule of rising positions as for the login's fields: some may be absent, none out of
    // order.
    const QStringList order{"binaryData", "currentDate", "fileName", "hash"};
    int last = -1;
    for (const QDomElement &f : Elements(document)) {
        const int at = int(order.indexOf(LocalName(f)));
        if (at <= last || f.namespaceURI() != contract)
            return Violation(QStringLiteral("document's fields %1 are not DocumentType's, in order")
                                 .arg(Names(document).join(',')));
        last = at;
    }
    if (!Child(document, "currentDate").isNull())
        return Violation(QStringLiteral("document carries a currentDate"));
    const QDomElement binary = Child(document, QStringLiteral("binaryData"));
    if (Names(binary) != QStringList{"Value"})
        return Violation(
            QStringLiteral("binaryData holds %1, not Value alone").arg(Names(binary).join(',')));
    // fromBase64 skips characters outside its alphabet, so line breaks in the text do no harm.
    // Damaged content shows up in the archive check below.
    const QByteArray zip = QByteArray::fromBase64(Child(binary, "Value").text().toLatin1());
    const QString fileName = Child(document, "fileName").text();
    if (!fileName.endsWith(QLatin1String(".zip")))
        return Violation(QStringLiteral("fileName \"%1\" is no .zip").arg(fileName));
    QByteArray file;
    // The names must pair up: "ABC1.zip" has to hold "ABC1.xml", and that invoice's number has to
    // be ABC1.
    const QString zipRule = CheckZip(zip, fileName.chopped(4) + QStringLiteral(".xml"), file);
    if (!zipRule.isEmpty())
        return Violation(zipRule);
    if (Child(document, "hash").text() != Md5(zip))
        return Violation(QStringLiteral("hash %1 is not the archive's MD5 %2")
                             .arg(Child(document, "hash").text(), Md5(zip)));
    // CheckZip hands back only the bytes, so the invoice is read again for its profile, which
    // decides the parameters that must come with it.
    const bool archive = ReadInvoice(file.mid(3)).profile == QLatin1String("EARSIVFATURA");
    // The size is tested first because the entries are then read by index. An e-archive invoice
    // sends three parameters, the second checked only by its beginning since the address varies;
    // an e-invoice sends exactly two fixed ones.
    const bool listOk = archive ? parameters.size() == 3 &&
                                      parameters[0] == QLatin1String("DOCUMENTTYPE=EARCHIVE") &&
                                      parameters[1].startsWith(QLatin1String("ALIAS=urn:mail:")) &&
                                      parameters[2] == QLatin1String("SIGNED=0")
                                : parameters == QStringList{"DOCUMENTTYPE=EINVOICE", "SIGNED=0"};
    if (!listOk)
        return Violation(QStringLiteral("paramList %1 does not fit the %2")
                             .arg(parameters.join(','),
                                  QLatin1String(archive ? "e-archive invoice" : "e-invoice")));

    QString uuid, problem;
    // Faults come after all checks, so a faulty request is reported as a violation even when a
    // fault is scripted. The lambda runs only for booked-reply-lost.
    if (auto fault = ScriptedFault(answer, false, [&] { Book(file, uuid, problem); }))
        return *fault;
    // Result code 1 means taken, 0 a document that could not be booked. A scripted refusal brings
    // its own code and message and books nothing, so the same invoice can be sent again later.
    int code = 1;
    QString message;
    if (answer.value("answer").toString() == QLatin1String("refusal")) {
        // Going through QVariant accepts the code as a number or as numeric text; a missing one
        // gives 0.
        code = answer.value("code").toVariant().toInt();
        message = answer.value("message").toString();
    } else if (!Book(file, uuid, problem)) {
        code = 0;
        message = problem;
    }
    // errorCode stays 0 on a refusal too: the outcome is in resultCode and resultMsg. refId is the
    // number of documents booked so far.
    FakeSoapResponse response = Envelope(
        false, QStringLiteral("<SendDocumentResponse xmlns=\"%1\"><SendDocumentResult xmlns=\"%2\">"
                              "<errorCode>0</errorCode><resultCode>%3</resultCode>"
                              "<resultMsg>%4</resultMsg></SendDocumentResult><refId>%5</refId>"
                              "</SendDocumentResponse>")
                   .arg(target, contract)
                   .arg(code)
                   .arg(Escaped(message))
                   .arg(m_booked.size()));
    response.logged.insert("uuid", uuid);
    return response;
}

// Plays a service with Login and a file transfer. A refused login is a SOAP fault, whereas a
// refused document is a normal record with OperationCompleted false.
FakeSoapResponse FakeIntegrator::Veriban(const FakeSoapRequest &request)
{
    const QString target = Namespace("target");
    const QString op = request.operation;
    const QString rule =
        CheckEnvelope(request, QStringLiteral("/IntegrationService.svc"), false, op, op, target);
    if (!rule.isEmpty())
        return Violation(rule);
    if (op != QLatin1String("Login") && op != QLatin1String("TransferSalesInvoiceFile"))
        return Declared(request, false, target);
    const QDomElement call = Child(Child(request.document.documentElement(), "Body"), op);
    const QJsonObject answer = NextAnswer(op);
    if (op == QLatin1String("Login")) {
        const QString fields = Fields(call, {"userName", "password"}, target);
        if (!fields.isEmpty())
            return Violation(fields);
        if (auto fault = ScriptedFault(answer, false))
            return *fault;
        if (Child(call, "userName").text() != m_userName ||
            Child(call, "password").text() != m_password ||
            answer.value("answer").toString() == QLatin1String("refusal"))
            return Fault(false, answer.value("message").toString(
                                    QStringLiteral("Kullanıcı adı veya şifre hatalı.")));
        // A scenario may issue a session code of its own (an empty one too).
        m_session = answer.contains("session") ? answer.value("session").toString()
                                               : QUuid::createUuid().toString(QUuid::WithoutBraces);
        // Counts successful logins. This is how the transfer below knows that a session was issued
        // even when the scenario issued an empty code.
        ++m_sessions;
        FakeSoapResponse response = Envelope(
            false, QStringLiteral("<LoginResponse xmlns=\"%1\"><LoginResult>%2</LoginResult>"
                                  "</LoginResponse>")
                       .arg(target, m_session));
        response.logged.insert("session", m_session);
        return response;
    }
    QString fields = Fields(call, {"sessionCode", "transferFile"}, target);
    if (!fields.isEmpty())
        return Violation(fields);
    // Comparing the codes is not enough: before any login both may be empty. With the count, an
    // empty code is accepted only if a login really issued it.
    if (Child(call, "sessionCode").text() != m_session || m_sessions == 0)
        return Violation(QStringLiteral("sessionCode \"%1\" is not the one issued (\"%2\")")
                             .arg(Child(call, "sessionCode").text(), m_session));
    const QDomElement file = Child(call, QStringLiteral("transferFile"));
    // All seven fields are required in this order, unlike a record whose fields may be left out.
    fields = Fields(file,
                    {"FileDataType", "FileNameWithExtension", "BinaryData", "BinaryDataHash",
                     "InvoiceTransportationType", "IsInvoiceCreatedAtDelivery",
                     "IsInternetSalesInvoice"},
                    target);
    if (!fields.isEmpty())
        return Violation(fields);
    if (Child(file, "FileDataType").text() != QLatin1String("XML_INZIP"))
        return Violation(QStringLiteral("FileDataType is not XML_INZIP"));
    if (!QStringList{"NONE", "ELEKTRONIK", "KAGIT"}.contains(
            Child(file, "InvoiceTransportationType").text()))
        return Violation(QStringLiteral("InvoiceTransportationType %1 is none of NONE, "
                                        "ELEKTRONIK, KAGIT")
                             .arg(Child(file, "InvoiceTransportationType").text()));
    if (Child(file, "IsInvoiceCreatedAtDelivery").text() != QLatin1String("true") ||
        Child(file, "IsInternetSalesInvoice").text() != QLatin1String("false"))
        return Violation(QStringLiteral("IsInvoiceCreatedAtDelivery must be true and "
                                        "IsInternetSalesInvoice false"));
    const QString name = Child(file, "FileNameWithExtension").text();
    const QByteArray zip = QByteArray::fromBase64(Child(file, "BinaryData").text().toLatin1());
    QByteArray document;
    // The extension is tested before four characters are cut off, so the entry's name is derived
    // only from a real ".zip" name.
    const QString zipRule =
        name.endsWith(QLatin1String(".zip"))
            ? CheckZip(zip, name.chopped(4) + QStringLiteral(".xml"), document)
            : QStringLiteral("FileNameWithExtension \"%1\" is no .zip").arg(name);
    if (!zipRule.isEmpty())
        return Violation(zipRule);
    if (Child(file, "BinaryDataHash").text() != Md5(zip))
        return Violation(QStringLiteral("BinaryDataHash is not the archive's MD5"));

    QString uuid, problem;
    if (auto fault = ScriptedFault(answer, false, [&] { Book(document, uuid, problem); }))
        return *fault;
    bool completed = true;
    QString description;
    // A scripted refusal is tested first and does not book. An invoice sent twice takes the second
    // branch and reports the duplicate in Description.
    if (answer.value("answer").toString() == QLatin1String("refusal")) {
        completed = false;
        description = answer.value("message").toString();
    } else if (!Book(document, uuid, problem)) {
        completed = false;
        description = problem;
    }
    // The id is present only when the transfer completed, the description only when there is one.
    // The id is new for each answer and not derived from the invoice.
    FakeSoapResponse response = Envelope(
        false,
        QStringLiteral(
            "<TransferSalesInvoiceFileResponse xmlns=\"%1\"><TransferSalesInvoiceFileResult>"
            "<OperationCompleted>%2</OperationCompleted>%3%4"
            "</TransferSalesInvoiceFileResult></TransferSalesInvoiceFileResponse>")
            .arg(target, QLatin1String(completed ? "true" : "false"),
                 description.isEmpty()
                     ? QString()
                     : QStringLiteral("<Description>%1</Description>").arg(Escaped(description)),
                 completed ? QStringLiteral("<TransferFileUniqueId>%1</TransferFileUniqueId>")
                                 .arg(QUuid::createUuid().toString(QUuid::WithoutBraces))
                           : QString()));
    response.logged.insert("uuid", uuid);
    return response;
}

// Plays two services at once: one path for login and logout, another for the e-archive invoice,
// with a session shared between them. Requests carry a REQUEST_HEADER with fixed texts, which is
// checked before the operation itself.
FakeSoapResponse FakeIntegrator::Izibiz(const FakeSoapRequest &request)
{
    // Any path but the login one is treated as the archive service, and the envelope check then
    // refuses it unless it is the exact archive path.
    const bool session = request.path == QLatin1String("/EFaturaOIB");
    const QString ns = session ? Namespace("einvoice") : Namespace("archive");
    const QString element = request.operation;
    const QStringList known = session ? QStringList{"LoginRequest", "LogoutRequest"}
                                      : QStringList{"ArchiveInvoiceExtendedRequest"};
    // Looked up per path, before the header checks: a declared operation needs only a correct
    // envelope, not the fixed header texts.
    if ((session ? kIzibizInvoiceDeclared : kIzibizArchiveDeclared).contains(element))
        return DeclaredAt(request,
                          session ? QStringLiteral("/EFaturaOIB")
                                  : QStringLiteral("/EIArchiveWS/EFaturaArchive"),
                          QString(), ns);
    // Catches an operation sent to the wrong one of the two paths as well, such as LoginRequest to
    // the archive service.
    if (!known.contains(element))
        return Violation(QStringLiteral("the till sends no %1 to %2").arg(element, request.path));
    const QString rule = CheckEnvelope(request,
                                       session ? QStringLiteral("/EFaturaOIB")
                                               : QStringLiteral("/EIArchiveWS/EFaturaArchive"),
                                       false, QString(), element, ns);
    if (!rule.isEmpty())
        return Violation(rule);
    const QDomElement call = Child(Child(request.document.documentElement(), "Body"), element);
    const QDomElement header = Child(call, QStringLiteral("REQUEST_HEADER"));
    // The request element is in the service's namespace but its children are unqualified, hence
    // the empty namespace here and in the checks below.
    QString fields = Fields(header,
                            {"SESSION_ID", "CLIENT_TXN_ID", "REASON", "APPLICATION_NAME",
                             "HOSTNAME", "CHANNEL_NAME", "COMPRESSED"},
                            QString());
    if (!fields.isEmpty())
        return Violation(fields);
    // The expected texts of the header from REASON onwards, in field order. The two services
    // differ in the first two and in COMPRESSED, which is Y where the content is an archive.
    const QStringList expected =
        session ? QStringList{"EFATURA GONDERME VE ALMA ISLEMLERI", "TARVO RUDIZOZ EFATURA V1.0",
                              "HOST-TRVYZLM-DEFAULT", "TARVOYZLM", "N"}
                : QStringList{"EARSIV GONDERME VE ALMA ISLEMLERI", "TARVO RUDIZOZ EARSIV V1.0",
                              "HOST-TRVYZLM-DEFAULT", "TARVOYZLM", "Y"};
    const QList<QDomElement> values = Elements(header);
    for (int i = 0; i < expected.size(); ++i) {
        // The offset of 2 skips SESSION_ID and CLIENT_TXN_ID, which vary: i = 0 is REASON and i =
        // 4 is the seventh field, COMPRESSED. Indexing is within range because Fields has just
        // confirmed all seven.
        if (values[i + 2].text() != expected[i])
            return Violation(QStringLiteral("REQUEST_HEADER/%1 is \"%2\", not \"%3\"")
                                 .arg(LocalName(values[i + 2]), values[i + 2].text(), expected[i]));
    }
    const QString txn = Child(header, "CLIENT_TXN_ID").text();
    // Passed as it came, so a lower-case GUID is refused here.
    if (!IsGuidText(txn))
        return Violation(QStringLiteral("CLIENT_TXN_ID \"%1\" is no upper-case GUID").arg(txn));
    const QString sessionId = Child(header, "SESSION_ID").text();
    const QJsonObject answer = NextAnswer(element);

    if (element == QLatin1String("LoginRequest")) {
        fields = Fields(call, {"REQUEST_HEADER", "USER_NAME", "PASSWORD"}, QString());
        if (!fields.isEmpty())
            return Violation(fields);
        // No session exists yet at login, and the contract writes that as "0", not as an empty
        // field.
        if (sessionId != QLatin1String("0"))
            return Violation(
                QStringLiteral("Login with SESSION_ID \"%1\", not \"0\"").arg(sessionId));
        if (auto fault = ScriptedFault(answer, false))
            return *fault;
        if (Child(call, "USER_NAME").text() != m_userName ||
            Child(call, "PASSWORD").text() != m_password ||
            answer.value("answer").toString() == QLatin1String("refusal"))
            return Fault(false, answer.value("message").toString(
                                    QStringLiteral("Kullanıcı adı veya şifre hatalı.")));
        m_session = answer.contains("session") ? answer.value("session").toString()
                                               : QUuid::createUuid().toString(QUuid::WithoutBraces);
        // Tells "no login yet" from "logged in with an empty session id", which a scenario may
        // issue.
        m_sessionIssued = true;
        FakeSoapResponse response = Envelope(
            false, QStringLiteral("<LoginResponse xmlns=\"%1\"><REQUEST_RETURN><INTL_TXN_ID>1"
                                  "</INTL_TXN_ID><RETURN_CODE>0</RETURN_CODE></REQUEST_RETURN>"
                                  "<SESSION_ID>%2</SESSION_ID></LoginResponse>")
                       .arg(ns, m_session));
        response.logged.insert("session", m_session);
        return response;
    }
    if (element == QLatin1String("LogoutRequest")) {
        fields = Fields(call, {"REQUEST_HEADER"}, QString());
        if (!fields.isEmpty())
            return Violation(fields);
        // "0" is accepted besides the open session. Such a logout closes the id "0" only, so a
        // session issued under another id stays usable.
        if (sessionId != QLatin1String("0") && sessionId != m_session)
            return Violation(QStringLiteral("Logout with SESSION_ID \"%1\", neither \"0\" nor the "
                                            "open \"%2\"")
                                 .arg(sessionId, m_session));
        m_closed.insert(sessionId);
        if (auto fault = ScriptedFault(answer, false))
            return *fault;
        return Envelope(false, QStringLiteral("<LogoutResponse xmlns=\"%1\"/>").arg(ns));
    }

    fields = Fields(call, {"REQUEST_HEADER", "ArchiveInvoiceExtendedContent"}, QString());
    if (!fields.isEmpty())
        return Violation(fields);
    // The session must match, must come from a login and must not have been logged out. A new
    // login replaces m_session and so opens the way again.
    if (sessionId != m_session || !m_sessionIssued || m_closed.contains(sessionId))
        return Violation(QStringLiteral("WriteToArchiveExtended with SESSION_ID \"%1\", not the "
                                        "open \"%2\"")
                             .arg(sessionId, m_session));
    // The content is nested three levels deep, and each level is checked for exact fields before
    // the next is opened, so a message names the level that is wrong.
    const QDomElement content = Child(call, QStringLiteral("ArchiveInvoiceExtendedContent"));
    fields = Fields(content, {"INVOICE_PROPERTIES"}, QString());
    if (!fields.isEmpty())
        return Violation(fields);
    const QDomElement properties = Child(content, QStringLiteral("INVOICE_PROPERTIES"));
    fields = Fields(properties, {"EARSIV_FLAG", "EARSIV_PROPERTIES", "INVOICE_CONTENT"}, QString());
    if (!fields.isEmpty())
        return Violation(fields);
    const QDomElement earsiv = Child(properties, QStringLiteral("EARSIV_PROPERTIES"));
    fields = Fields(earsiv, {"EARSIV_TYPE", "EARSIV_EMAIL_FLAG", "SUB_STATUS"}, QString());
    if (!fields.isEmpty())
        return Violation(fields);
    if (Child(properties, "EARSIV_FLAG").text() != QLatin1String("Y") ||
        Child(earsiv, "EARSIV_TYPE").text() != QLatin1String("NORMAL") ||
        Child(earsiv, "EARSIV_EMAIL_FLAG").text() != QLatin1String("N") ||
        Child(earsiv, "SUB_STATUS").text() != QLatin1String("NEW"))
        return Violation(QStringLiteral("the e-archive properties are not Y, NORMAL, N, NEW"));
    const QDomElement invoiceContent = Child(properties, QStringLiteral("INVOICE_CONTENT"));
    if (invoiceContent.hasAttributes())
        return Violation(QStringLiteral("INVOICE_CONTENT carries attributes"));
    const QByteArray zip = QByteArray::fromBase64(invoiceContent.text().toLatin1());
    // The request has no field for a file name, so the entry's own name is read from the archive
    // and given to CheckZip. Its name test then holds by itself; what remains is the byte-order
    // mark and the number in the name against the invoice.
    const QList<QPair<QString, QByteArray>> entries = ZipEntries(zip);
    // Needed before entries[0] is read below; bytes that are no archive give an empty list.
    if (entries.size() != 1)
        return Violation(QStringLiteral("INVOICE_CONTENT is no archive of one entry"));
    QByteArray document;
    const QString zipRule = CheckZip(zip, entries[0].first, document);
    if (!zipRule.isEmpty())
        return Violation(zipRule);

    QString uuid, problem;
    // A fault comes before the "element" answer and before the normal booking, so only
    // booked-reply-lost leaves the invoice booked here.
    if (auto fault = ScriptedFault(answer, false, [&] { Book(document, uuid, problem); }))
        return *fault;
    // A reply whose body holds some other element than the answer record.
    if (answer.contains("element"))
        return Envelope(
            false,
            QStringLiteral("<%1 xmlns=\"%2\"/>").arg(answer.value("element").toString(), ns));
    QString error;
    if (answer.value("answer").toString() == QLatin1String("refusal"))
        error = answer.value("message").toString();
    else if (!Book(document, uuid, problem))
        error = problem;
    // The refusal is tested apart from the text, because a scripted refusal without a message
    // leaves `error` empty and would otherwise be answered as a success.
    const bool refused =
        answer.value("answer").toString() == QLatin1String("refusal") || !error.isEmpty();
    // Exactly one of two records is sent: ERROR_TYPE, or REQUEST_RETURN with the booked UUID as
    // INVOICE_ID. The error code comes from the scenario and is 0 when none is given.
    FakeSoapResponse response = Envelope(
        false,
        QStringLiteral(
            "<ArchiveInvoiceExtendedResponse xmlns=\"%1\">%2</ArchiveInvoiceExtendedResponse>")
            .arg(ns, refused
                         ? QStringLiteral("<ERROR_TYPE><INTL_TXN_ID>1</INTL_TXN_ID><ERROR_CODE>%1"
                                          "</ERROR_CODE><ERROR_SHORT_DES>%2</ERROR_SHORT_DES>"
                                          "</ERROR_TYPE>")
                               .arg(answer.value("code").toVariant().toInt())
                               .arg(Escaped(error))
                         : QStringLiteral("<REQUEST_RETURN><INTL_TXN_ID>1</INTL_TXN_ID>"
                                          "<RETURN_CODE>0</RETURN_CODE></REQUEST_RETURN>"
                                          "<INVOICE_ID>%1</INVOICE_ID>")
                               .arg(uuid)));
    response.logged.insert("uuid", uuid);
    return response;
}

// Plays three SOAP 1.2 services on three paths. There is no session: the credentials come with
// each request as HTTP headers. Only sendInvoice on the invoice and archive paths is checked in
// full.
FakeSoapResponse FakeIntegrator::KolaySoft(const FakeSoapRequest &request)
{
    const bool archive = request.path == QLatin1String("/EArchiveInvoiceService/EArchiveInvoiceWS");
    const bool query = request.path == QLatin1String("/QueryDocumentService/QueryDocumentWS");
    // An unknown path falls to the invoice service and is refused by the path check that follows.
    const QString ns = archive ? Namespace("kolaysoftArchive")
                       : query ? Namespace("kolaysoftQuery")
                               : Namespace("kolaysoftInvoice");
    // The query service declares no sendInvoice; the others answer their
    // declared operations the till does not call with their empty answer.
    const bool declared = query || request.operation != QLatin1String("sendInvoice");
    // For a declared operation its own name is passed as the expected one, so any name gets
    // through while path, namespace and empty action are still enforced.
    const QString rule = CheckEnvelope(
        request,
        archive ? QStringLiteral("/EArchiveInvoiceService/EArchiveInvoiceWS")
        : query ? QStringLiteral("/QueryDocumentService/QueryDocumentWS")
                : QStringLiteral("/InvoiceService/InvoiceWS"),
        true, QString(), declared ? request.operation : QStringLiteral("sendInvoice"), ns);
    if (!rule.isEmpty())
        return Violation(rule);
    // The credentials travel as two header lines, each exactly once.
    for (const char *name : {"username", "password"}) {
        // Counted in the raw header lines, because a lookup by name in `headers` shows one value
        // and would not reveal a repeat. Names are compared without regard to case.
        int count = 0;
        for (const auto &line : request.headerLines)
            count += line.first.compare(name, Qt::CaseInsensitive) == 0;
        if (count != 1)
            return Violation(QStringLiteral("the header %1 comes %2 times, not once")
                                 .arg(QLatin1String(name))
                                 .arg(count));
    }
    // A declared operation leaves the queue alone here, since Declared takes its answer later;
    // reading it twice would skip one.
    const QJsonObject answer = declared ? QJsonObject() : NextAnswer(QStringLiteral("sendInvoice"));
    const bool bookedThenLost =
        answer.value("fault").toString() == QLatin1String("booked-reply-lost");
    // Other faults are sent before the credentials and the fields are judged. This one waits,
    // because booking needs the UUID of an invoice that has been read and checked.
    if (!bookedThenLost) {
        if (auto fault = ScriptedFault(answer, true))
            return *fault;
    }
    const bool authorised = request.headers.value("username") == m_userName.toUtf8() &&
                            request.headers.value("password") == m_password.toUtf8();
    if (!authorised)
        return Fault(true, QStringLiteral("Kullanıcı doğrulanamadı."));
    if (declared)
        return Declared(request, true, ns);

    const QDomElement call =
        Child(Child(request.document.documentElement(), "Body"), "sendInvoice");
    // The two services name the same record differently; its fields are the same.
    const QString listName =
        archive ? QStringLiteral("invoiceXMLList") : QStringLiteral("inputDocumentList");
    QString fields = Fields(call, {listName}, QString());
    if (!fields.isEmpty())
        return Violation(fields);
    const QDomElement input = Child(call, listName);
    fields = Fields(input,
                    {"documentUUID", "xmlContent", "sourceUrn", "destinationUrn",
                     "documentNoPrefix", "localId", "documentId", "documentDate"},
                    QString());
    if (!fields.isEmpty())
        return Violation(fields);
    // The invoice travels as escaped text, neither zipped nor in base64, so a byte-order mark
    // would show as the single character U+FEFF and not as three bytes.
    const QString text = Child(input, "xmlContent").text();
    if (text.startsWith(QChar(0xFEFF)))
        return Violation(QStringLiteral("xmlContent starts with a byte-order mark"));
    const Invoice invoice = ReadInvoice(text.toUtf8());
    if (!invoice.ok)
        return Violation(QStringLiteral("xmlContent: ") + invoice.problem);
    // The record repeats the invoice's number, and the two must agree, so a record paired with the
    // wrong document is noticed.
    if (Child(input, "documentId").text() != invoice.id)
        return Violation(QStringLiteral("documentId %1 is not the invoice's %2")
                             .arg(Child(input, "documentId").text(), invoice.id));
    if (Child(input, "localId").text() != QLatin1String("1") ||
        !Child(input, "documentNoPrefix").text().isEmpty())
        return Violation(QStringLiteral("localId must be 1 and documentNoPrefix empty"));
    // The text is not converted first, so the GUID must be in upper case. It is checked for its
    // form only and is not compared with the invoice's UUID.
    if (!IsGuidText(Child(input, "documentUUID").text()))
        return Violation(QStringLiteral("documentUUID \"%1\" is no GUID without braces")
                             .arg(Child(input, "documentUUID").text()));
    // Checks the shape, four digits, two and two with hyphens, over the whole text, so a date
    // followed by a time fails.
    if (!QRegularExpression(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"))
             .match(Child(input, "documentDate").text())
             .hasMatch())
        return Violation(QStringLiteral("documentDate \"%1\" is not yyyy-mm-dd")
                             .arg(Child(input, "documentDate").text()));
    if (archive && (!Child(input, "sourceUrn").text().isEmpty() ||
                    !Child(input, "destinationUrn").text().isEmpty()))
        return Violation(QStringLiteral("an e-archive invoice carries urns"));

    // The invoice was read above: booked by its UUID without reading it again.
    QString uuid = invoice.uuid, problem;
    // The booking is done here, so ScriptedFault gets no callback and only drops the connection.
    // Its result can be dereferenced because the fault is known to be set. A UUID booked earlier
    // changes nothing: the client loses the reply all the same.
    if (bookedThenLost) {
        BookUuid(uuid, problem);
        return *ScriptedFault(answer, true);
    }
    // A scripted answer list stands in for the service's own (nothing is booked).
    if (answer.contains("body")) {
        FakeSoapResponse response =
            Envelope(true, QStringLiteral("<ns2:sendInvoiceResponse xmlns:ns2=\"%1\">%2"
                                          "</ns2:sendInvoiceResponse>")
                               .arg(ns, answer.value("body").toString()));
        response.logged.insert("answer", QStringLiteral("body"));
        return response;
    }
    // Code "0" means taken and "5" a UUID that was booked before. The code is kept as text, so a
    // scenario may give a number or a string.
    QString code = QStringLiteral("0"), explanation, cause;
    if (answer.value("answer").toString() == QLatin1String("refusal")) {
        code = answer.value("code").toVariant().toString();
        explanation = answer.value("message").toString();
        cause = answer.value("cause").toString();
    } else if (!BookUuid(uuid, problem)) {
        code = QStringLiteral("5");
        explanation = problem;
    }
    // Leaves the element out when there is no value, so a success carries just its code and no
    // empty explanation.
    const auto optional = [](const char *name, const QString &value) {
        return value.isEmpty()
                   ? QString()
                   : QStringLiteral("<%1>%2</%1>").arg(QLatin1String(name), Escaped(value));
    };
    FakeSoapResponse response = Envelope(
        true, QStringLiteral("<ns2:sendInvoiceResponse xmlns:ns2=\"%1\"><return><code>%2</code>%3%4"
                             "</return></ns2:sendInvoiceResponse>")
                  .arg(ns, Escaped(code), optional("explanation", explanation),
                       optional("cause", cause)));
    response.logged.insert("uuid", uuid);
    return response;
}

// Plays a service where a refused document is a SOAP fault. It asks for a time stamp and a
// transaction id that has not been used before, and takes the invoice as a plain file in base64,
// not zipped.
FakeSoapResponse FakeIntegrator::Edm(const FakeSoapRequest &request)
{
    const QString ns = Namespace("target");
    const QString element = request.operation;
    // The action comes from the table because it is not always the element's name:
    // getAppRespRequest is sent with the action getApplicationResponseRequest.
    if (kEdmDeclared.contains(element))
        return DeclaredAt(request, QStringLiteral("/EFaturaEDM/EFaturaEDM.svc"),
                          kEdmDeclared.value(element) + QStringLiteral("Request"), ns);
    if (element != QLatin1String("LoginRequest") && element != QLatin1String("SendInvoiceRequest"))
        return Violation(QStringLiteral("the till sends no %1 to EDM").arg(element));
    const QString rule = CheckEnvelope(request, QStringLiteral("/EFaturaEDM/EFaturaEDM.svc"), false,
                                       element, element, ns);
    if (!rule.isEmpty())
        return Violation(rule);
    const QDomElement call = Child(Child(request.document.documentElement(), "Body"), element);
    const QDomElement header = Child(call, QStringLiteral("REQUEST_HEADER"));
    QString fields = Fields(header,
                            {"SESSION_ID", "CLIENT_TXN_ID", "ACTION_DATE", "REASON",
                             "APPLICATION_NAME", "HOSTNAME", "CHANNEL_NAME", "COMPRESSED"},
                            QString());
    if (!fields.isEmpty())
        return Violation(fields);
    // Only these three have fixed texts here; the other header fields need just be present, or are
    // checked one by one below.
    if (Child(header, "REASON").text() != QLatin1String("EFATURA GONDERME VE ALMA ISLEMLERI") ||
        Child(header, "APPLICATION_NAME").text() != QLatin1String("TARVO RUDIZOZ EFATURA V1.0") ||
        Child(header, "COMPRESSED").text() != QLatin1String("N"))
        return Violation(QStringLiteral("REQUEST_HEADER's REASON, APPLICATION_NAME or COMPRESSED"));
    const QDateTime actionDate =
        QDateTime::fromString(Child(header, "ACTION_DATE").text(), Qt::ISODateWithMs);
    // The date parser also accepts a time without an offset or one ending in Z, so the ending is
    // tested apart: +03:00 passes, Z does not.
    static const QRegularExpression offset(QStringLiteral("[+-]\\d\\d:\\d\\d$"));
    if (!actionDate.isValid() || !offset.match(Child(header, "ACTION_DATE").text()).hasMatch())
        return Violation(QStringLiteral("ACTION_DATE \"%1\" is no date and time with an offset")
                             .arg(Child(header, "ACTION_DATE").text()));
    const QString txn = Child(header, "CLIENT_TXN_ID").text();
    // Either case is accepted, but the upper-case form is what is stored and compared, so a repeat
    // in another case is still found.
    if (!IsGuidText(txn.toUpper()))
        return Violation(QStringLiteral("CLIENT_TXN_ID \"%1\" is no GUID").arg(txn));
    if (m_transactions.contains(txn.toUpper()))
        return Violation(QStringLiteral("CLIENT_TXN_ID %1 came twice").arg(txn));
    // Recorded before the operation's own fields are checked. A request refused further down has
    // used up its id, and the next attempt needs a new one.
    m_transactions.insert(txn.toUpper());
    const QString sessionId = Child(header, "SESSION_ID").text();
    const QJsonObject answer = NextAnswer(element);

    if (element == QLatin1String("LoginRequest")) {
        fields = Fields(call, {"REQUEST_HEADER", "USER_NAME", "PASSWORD"}, QString());
        if (!fields.isEmpty())
            return Violation(fields);
        if (sessionId != QLatin1String("0"))
            return Violation(
                QStringLiteral("Login with SESSION_ID \"%1\", not \"0\"").arg(sessionId));
        if (auto fault = ScriptedFault(answer, false))
            return *fault;
        if (Child(call, "USER_NAME").text() != m_userName ||
            Child(call, "PASSWORD").text() != m_password ||
            answer.value("answer").toString() == QLatin1String("refusal"))
            return Fault(false, answer.value("message").toString(
                                    QStringLiteral("Kullanıcı adı veya şifre hatalı.")));
        m_session = answer.contains("session") ? answer.value("session").toString()
                                               : QUuid::createUuid().toString(QUuid::WithoutBraces);
        m_sessionIssued = true;
        FakeSoapResponse response =
            Envelope(false, QStringLiteral("<LoginResponse xmlns=\"%1\"><SESSION_ID>%2</SESSION_ID>"
                                           "</LoginResponse>")
                                .arg(ns, m_session));
        response.logged.insert("session", m_session);
        return response;
    }
    fields = Fields(call, {"REQUEST_HEADER", "SENDER", "RECEIVER", "INVOICE"}, QString());
    if (!fields.isEmpty())
        return Violation(fields);
    // Logout is among the declared operations here and closes nothing, so the test asks only
    // whether this is the session last issued.
    if (sessionId != m_session || !m_sessionIssued)
        return Violation(QStringLiteral("SendInvoice with SESSION_ID \"%1\", not the open \"%2\"")
                             .arg(sessionId, m_session));
    const QDomElement invoice = Child(call, QStringLiteral("INVOICE"));
    // Both attributes must be present on each party, but may be empty.
    for (const char *e : {"SENDER", "RECEIVER"}) {
        const QDomElement party = Child(call, QLatin1String(e));
        if (!party.hasAttribute("vkn") || !party.hasAttribute("alias"))
            return Violation(
                QStringLiteral("%1 lacks its vkn or alias attribute").arg(QLatin1String(e)));
    }
    if (invoice.attribute("TRXID") != QLatin1String("0") ||
        !IsGuidText(invoice.attribute("UUID").toUpper()))
        return Violation(QStringLiteral("INVOICE's TRXID must be 0 and UUID a GUID"));
    // Two ids made separately must differ; equal ones show that the sender used a single GUID for
    // both the request and the invoice.
    if (invoice.attribute("UUID").toUpper() == txn.toUpper())
        return Violation(QStringLiteral("INVOICE's UUID repeats the CLIENT_TXN_ID"));
    fields = Fields(invoice, {"HEADER", "CONTENT"}, QString());
    if (!fields.isEmpty())
        return Violation(fields);
    const QDomElement head = Child(invoice, QStringLiteral("HEADER"));
    fields = Fields(head,
                    {"SENDER", "RECEIVER", "FROM", "TO", "INTERNETSALES", "EARCHIVE",
                     "INVOICE_SEND_TYPE", "EARCHIVE_REPORT_UUID", "EARCHIVE_REPORT_SENDDATE",
                     "CANCEL_EARCHIVE_REPORT_SENDDATE"},
                    QString());
    if (!fields.isEmpty())
        return Violation(fields);
    // Compared in upper case, since the INVOICE's own UUID is accepted in either case.
    if (Child(head, "EARCHIVE_REPORT_UUID").text().toUpper() != invoice.attribute("UUID").toUpper())
        return Violation(QStringLiteral("EARCHIVE_REPORT_UUID is not the INVOICE's UUID"));
    const QByteArray document = QByteArray::fromBase64(Child(invoice, "CONTENT").text().toLatin1());
    // The mark shows that the file was sent byte for byte as built, not rewritten from text on the
    // way.
    if (!document.startsWith("\xEF\xBB\xBF"))
        return Violation(QStringLiteral("CONTENT is not the built file with its byte-order mark"));
    const Invoice ubl = ReadInvoice(document.mid(3));
    if (!ubl.ok)
        return Violation(QStringLiteral("CONTENT: ") + ubl.problem);
    if (invoice.attribute("ID") != ubl.id)
        return Violation(QStringLiteral("INVOICE's ID %1 is not the invoice's %2")
                             .arg(invoice.attribute("ID"), ubl.id));
    // The invoice's own profile decides what the header must say: EARSIVFATURA requires "true"
    // with "E-Arşiv", any other profile "false" with "E-Fatura". Contradicting fields are refused.
    const bool earchive = ubl.profile == QLatin1String("EARSIVFATURA");
    if (Child(head, "EARCHIVE").text() != QLatin1String(earchive ? "true" : "false") ||
        Child(head, "INVOICE_SEND_TYPE").text() !=
            (earchive ? QStringLiteral("E-Arşiv") : QStringLiteral("E-Fatura")))
        return Violation(QStringLiteral("EARCHIVE and INVOICE_SEND_TYPE do not fit the invoice"));

    QString uuid, problem;
    if (auto fault = ScriptedFault(answer, false, [&] { Book(document, uuid, problem); }))
        return *fault;
    // Refusals and duplicates both leave as faults. A scripted refusal returns before Book, so the
    // invoice stays unbooked and can be sent again.
    if (answer.value("answer").toString() == QLatin1String("refusal"))
        return Fault(false, answer.value("message").toString(QStringLiteral("Belge alınamadı.")));
    if (!Book(document, uuid, problem))
        return Fault(false, problem);
    // The invoice is booked by now, so an answer with a scripted "element" is an odd reply to a
    // document that was taken. RETURN_CODE is 0 unless the scenario sets another.
    FakeSoapResponse response =
        answer.contains("element")
            ? Envelope(
                  false,
                  QStringLiteral("<%1 xmlns=\"%2\"/>").arg(answer.value("element").toString(), ns))
            : Envelope(false,
                       QStringLiteral("<SendInvoiceResponse xmlns=\"%1\"><REQUEST_RETURN>"
                                      "<INTL_TXN_ID>1</INTL_TXN_ID><RETURN_CODE>%2</RETURN_CODE>"
                                      "</REQUEST_RETURN></SendInvoiceResponse>")
                           .arg(ns)
                           .arg(answer.value("returnCode").toInt()));
    response.logged.insert("uuid", uuid);
    return response;
}

// Shared by the SOAP 1.1 services whose request elements end in "Request". The caller has already
// found the operation in its table, so the element is compared with itself and the check is really
// about path, action and namespace. A scripted answer is queued under the request element's name.
FakeSoapResponse FakeIntegrator::DeclaredAt(const FakeSoapRequest &request, const QString &path,
                                            const QString &action, const QString &ns)
{
    const QString rule = CheckEnvelope(request, path, false, action, request.operation, ns);
    if (!rule.isEmpty())
        return Violation(rule);
    return Declared(request, false, ns, AnswerOf(request.operation));
}
