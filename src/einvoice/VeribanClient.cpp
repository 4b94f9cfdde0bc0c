/*
 * Sends e-archive invoices to Veriban's SOAP service. Registration describes the operations and
 * records, Interface keeps that description in the SOAP registry, and Call uses it both to build a
 * request and to read the answer. VeribanEArsivGonder runs the whole exchange for one document:
 * login, building the archive, transfer, and the sorting of the outcome into accepted, refused or
 * failed transport. It is reached through the table of senders once VeribanGondericisiniKur has
 * entered it there.
 */
#include "VeribanClient.h"

#include "EDocumentArchive.h"
#include "Logs.h"
#include "Session.h"
#include "app/Deployment.h"
#include "app/Text.h"
#include "soap/SoapEnvelope.h"

namespace {

void Logla(const QString &metin)
{
    // Operation names and reasons only: the login carries the credentials.
    WriteDebugLog(QStringLiteral("IIntegrationService: ") + metin);
}

} // namespace

// A blank address counts as none given and falls back to the configured one; any other is used
// without its surrounding blanks.
IIntegrationService::IIntegrationService(const QString &address)
    : m_address(address.trimmed().isEmpty() ? ServiceAddress() : address.trimmed())
{
}

QString IIntegrationService::ServiceAddress()
{
    return Deployment::Value(QStringLiteral("VeribanServiceAddress"),
                             QStringLiteral("https://efaturatransfer.veriban.com.tr/"
                                            "IntegrationService.svc"));
}

QString IIntegrationService::TargetNamespace()
{
    return Deployment::Value(QStringLiteral("VeribanServiceNamespace"),
                             QStringLiteral("http://tempuri.org/"));
}

SoapInterfaceDef IIntegrationService::Interface()
{
    // An empty name in the found definition means the interface is not registered yet. Later calls
    // get the registered definition, so a namespace setting changed after the first call has no
    // effect on it; Registration alone reads the setting anew.
    SoapInterfaceDef def = SoapRegistry::Find(QStringLiteral("IIntegrationService"));
    if (def.name.isEmpty()) {
        def = Registration();
        SoapRegistry::Register(def);
    }
    return def;
}

SoapInterfaceDef IIntegrationService::Registration()
{
    // Each name becomes a declared operation, but only Login and TransferSalesInvoiceFile get
    // parameters and answers below. Another operation needs its parts described in the loop before
    // Call can carry data for it.
    static const QStringList operations{"Login",
                                        "Logout",
                                        "CheckRegisterNumberIsEInvoiceCustomer",
                                        "TransferSalesInvoiceFile",
                                        "TransferSalesInvoiceFileWithIntegrationCode",
                                        "TransferManufacturedReceiptFile",
                                        "TransferManufacturedReceiptFileWithIntegrationCode",
                                        "TransferSelfEmploymentReceiptFile",
                                        "TransferSelfEmploymentReceiptFileWithIntegrationCode",
                                        "TransferOkcOldDocumentFile",
                                        "TransferOkcOldDocumentFileWithIntegrationCode",
                                        "TransferOkcNewDocumentFile",
                                        "TransferOkcNewDocumentFileWithIntegrationCode",
                                        "GetSalesInvoiceUUIDListWithCustomerRegisterNumber",
                                        "GetTransferFileStatus",
                                        "GetTransferFileStatusWithIntegrationCode",
                                        "GetTransferOkcDocumentFileStatus",
                                        "GetTransferOkcDocumentFileStatusWithIntegrationCode",
                                        "GetSalesInvoiceStatusWithInvoiceUUID",
                                        "GetSalesInvoiceStatusWithInvoiceNumber",
                                        "GetSalesInvoiceStatusWithIntegrationCode",
                                        "GetManufacturedReceiptStatusWithReceiptUUID",
                                        "GetManufacturedReceiptStatusWithReceiptNumber",
                                        "GetManufacturedReceiptStatusWithIntegrationCode",
                                        "GetSelfEmploymentReceiptStatusWithReceiptUUID",
                                        "GetSelfEmploymentReceiptStatusWithReceiptNumber",
                                        "GetSelfEmploymentReceiptStatusWithIntegrationCode",
                                        "GetOkcOldDocumentStatusWithZReportDate",
                                        "GetOkcOldDocumentStatusWithZReportNo",
                                        "GetOkcOldDocumentStatusWithIntegrationCode",
                                        "GetOkcNewDocumentStatusWithYMReportNo",
                                        "GetOkcNewDocumentStatusWithIntegrationCode",
                                        "CancelSalesInvoiceWithInvoiceUUID",
                                        "CancelSalesInvoiceWithInvoiceNumber",
                                        "CancelSalesInvoiceWithIntegrationCode",
                                        "CancelManufacturedReceiptWithReceiptUUID",
                                        "CancelManufacturedReceiptWithReceiptNumber",
                                        "CancelManufacturedReceiptWithIntegrationCode",
                                        "CancelSelfEmploymentReceiptWithReceiptUUID",
                                        "CancelSelfEmploymentReceiptWithReceiptNumber",
                                        "CancelSelfEmploymentReceiptWithIntegrationCode",
                                        "DownloadSalesInvoiceWithInvoiceUUID",
                                        "DownloadSalesInvoiceWithInvoiceNumber",
                                        "DownloadSalesInvoiceWithIntegrationCode",
                                        "DownloadManufacturedReceiptWithReceiptUUID",
                                        "DownloadManufacturedReceiptWithReceiptNumber",
                                        "DownloadManufacturedReceiptWithIntegrationCode",
                                        "DownloadSelfEmploymentReceiptWithReceiptUUID",
                                        "DownloadSelfEmploymentReceiptWithReceiptNumber",
                                        "DownloadSelfEmploymentReceiptWithIntegrationCode"};
    using namespace SoapFields;
    SoapInterfaceDef def;
    def.name = QStringLiteral("IIntegrationService");
    def.targetNamespace = TargetNamespace();
    def.version = SoapVersion::Soap11;
    def.style = SoapStyle::Wrapped;
    def.actionRule = SoapActionRule::OperationName;
    // The names are compared as text, so a name in the list and its branch here have to stay
    // spelled alike; otherwise the operation is declared without parts.
    for (const QString &name : operations) {
        SoapOperationDef op{name, {}, {}, {}};
        if (name == QLatin1String("Login")) {
            op.parameters = {Text("userName"), Text("password")};
            op.answers = {Text("LoginResult")};
        } else if (name == QLatin1String("TransferSalesInvoiceFile")) {
            // The part names given here are the ones TransferSalesInvoiceFile sets in its request
            // and looks up in the answer, so a change has to be made in both places.
            op.parameters = {Text("sessionCode"), Record("transferFile", "EArchiveTransferFile")};
            op.answers = {Record("TransferSalesInvoiceFileResult", "TransferResult")};
        }
        def.operations.append(op);
    }
    const QString ns = def.targetNamespace;
    // This record holds the fields of the file itself. The e-archive record below builds on it and
    // adds those about delivery to the customer.
    def.records.append(
        {"TransferFile",
         ns,
         {Enumeration("FileDataType", "TransferDocumentDataTypes", true),
          Text("FileNameWithExtension"), Bytes("BinaryData"), Text("BinaryDataHash")}});
    SoapRecordDef archive{
        "EArchiveTransferFile",
        ns,
        {Wrapped(Text("ReceiverMailTargetAddresses"), "string"), Text("ReceiverGsmNo"),
         Enumeration("InvoiceTransportationType", "InvoiceTransportationTypes", true),
         Boolean("IsInvoiceCreatedAtDelivery", true), Boolean("IsInternetSalesInvoice", true)}};
    // Through the base, an EArchiveTransferFile also has the fields of TransferFile. The sender
    // relies on this when it sets the file name, type, bytes and hash on the same record as the
    // delivery fields.
    archive.base = QStringLiteral("TransferFile");
    def.records.append(archive);
    def.records.append(
        {"OperationResult", ns, {Boolean("OperationCompleted", true), Text("Description")}});
    SoapRecordDef transfer{"TransferResult", ns, {Text("TransferFileUniqueId")}};
    // OperationCompleted and Description belong to the base record, and the sender reads both from
    // a TransferResult.
    transfer.base = QStringLiteral("OperationResult");
    def.records.append(transfer);
    def.records.append({"VeribanServiceFault", ns, {Text("FaultCode"), Text("FaultDescription")}});
    // These records are declared by name and namespace alone, without fields.
    for (const char *record :
         {"EArchiveManufacturedFile", "EArchiveSelfEmploymentFile", "EArchiveOkcDocumentFile",
          "DownloadResult", "DownloadFile", "DocumentQueryResult", "EArchiveInvoiceQueryResult",
          "EArchiveReceiptQueryResult", "EArchiveOkcDocumentQueryResult", "TransferQueryResult"})
        def.records.append({QString::fromLatin1(record), ns});
    // Adds an enumeration to the same list as the records. It captures `def` and `ns` by
    // reference, which is fine as it is used only inside this function.
    const auto enumeration = [&def, &ns](const char *name, const QStringList &values) {
        SoapRecordDef e{QString::fromLatin1(name), ns};
        e.enumeration = true;
        e.values = values;
        def.records.append(e);
    };
    // The values are the literal texts that go into the request. The sender uses "XML_INZIP" from
    // this list and one of the three transportation types from the next.
    enumeration("TransferDocumentDataTypes", {"XML_INZIP", "TXT_INZIP", "CSV_INZIP", "XLS_INZIP"});
    enumeration("InvoiceTransportationTypes", {"NONE", "ELEKTRONIK", "KAGIT"});
    enumeration("DownloadDocumentDataTypes",
                {"XML_INZIP", "HTML_INZIP", "IMAGE_INZIP", "PDF_INZIP"});
    return def;
}

SoapReply IIntegrationService::Call(const QString &operation, const SoapRecord &request,
                                    SoapRecord &answer)
{
    // One copy of the definition serves the request and the answer, so both are handled by the
    // same description.
    const SoapInterfaceDef service = Interface();
    // No time-outs of its own: the SOAP layer's bounded ones apply.
    SoapClient client(m_address, service.version);
    SoapReply reply =
        client.Call(service, operation, SoapRecords::Request(service, operation, request));
    // The answer is read only after a successful call. One that does not fit the declared
    // operation turns the reply into BadResponse, so callers need to check nothing but the reply.
    if (reply.Ok() && !SoapRecords::Answer(service, operation, reply.Content(), answer)) {
        reply.error = SoapError::BadResponse;
        reply.errorText = Tr("Servisin yanıtı okunamadı.");
    }
    return reply;
}

SoapReply IIntegrationService::Login(const QString &userName, const QString &password,
                                     QString &sessionCode)
{
    SoapRecord request, answer;
    request.Set(QStringLiteral("userName"), userName).Set(QStringLiteral("password"), password);
    const SoapReply reply = Call(QStringLiteral("Login"), request, answer);
    // The code is overwritten after a failed call too, so the caller has to look at the reply
    // before using it.
    sessionCode = answer.Text(QStringLiteral("LoginResult"));
    return reply;
}

SoapReply IIntegrationService::TransferSalesInvoiceFile(const QString &sessionCode,
                                                        const SoapRecord &transferFile,
                                                        SoapRecord &result)
{
    SoapRecord request, answer;
    request.Set(QStringLiteral("sessionCode"), sessionCode)
        .SetRecord(QStringLiteral("transferFile"), transferFile);
    SoapReply reply = Call(QStringLiteral("TransferSalesInvoiceFile"), request, answer);
    const QString part = QStringLiteral("TransferSalesInvoiceFileResult");
    result = answer.Record(part);
    // An answer without its result part is an error here. Passed on as it is, it would reach the
    // sender as a transfer that was not completed and be handled as a refusal of the document,
    // although the service said nothing about it.
    if (reply.Ok() && !answer.Has(part)) {
        reply.error = SoapError::BadResponse;
        reply.errorText = Tr("Servisin yanıtı okunamadı.");
    }
    return reply;
}

TGonderimSonucu VeribanEArsivGonder(const TGonderimGirdisi &girdi, QString &hata)
{
    // The snapshot is held until the function returns, because `ayar` refers into it. Without a
    // session the default-constructed values stand in, and the login goes out with those.
    const std::shared_ptr<const SessionValues> s = SessionSnapshot();
    const SessionValues bos;
    const SessionValues &ayar = s ? *s : bos;
    IIntegrationService servis;

    QString oturum;
    const SoapReply giris = servis.Login(ayar.EInv.USERNAME, ayar.EInv.USERPWD, oturum);
    // The fault is tested before the general failure because the two end differently: a fault of
    // the service gives Red, anything else that went wrong gives AktarimHatasi.
    if (giris.error == SoapError::Fault) {
        hata = giris.errorText;
        Logla(QStringLiteral("Login: ") + hata);
        return TGonderimSonucu::Red;
    }
    // A transport failure ends the run, which writes the one log line.
    if (!giris.Ok()) {
        hata = QStringLiteral("Login: ") + giris.errorText;
        return TGonderimSonucu::AktarimHatasi;
    }
    // An empty session code goes as it came: the service's answer decides.

    TBelgeArsivi arsiv;
    // The archive is built only after the login has succeeded, so a refused or failed login costs
    // no file work.
    if (!BelgeArsiviHazirla(girdi, arsiv, hata))
        return TGonderimSonucu::AktarimHatasi;
    // Only the exact texts "KAGIT" and "ELEKTRONIK" are passed on. Any other setting, an empty or
    // lower-case one included, is sent as "NONE", so the field always holds one of the declared
    // enumeration values.
    const QString mod = ayar.EFaturaGonderimModu;
    SoapRecord dosya(QStringLiteral("EArchiveTransferFile"));
    // The name, the bytes and the hash come from the same prepared archive and have to be replaced
    // together if the archive is ever built differently.
    dosya.Set(QStringLiteral("FileNameWithExtension"), arsiv.Ad)
        .Set(QStringLiteral("FileDataType"), QStringLiteral("XML_INZIP"))
        .Set(QStringLiteral("BinaryData"), arsiv.Baytlar)
        .Set(QStringLiteral("BinaryDataHash"), arsiv.Ozet)
        .Set(QStringLiteral("InvoiceTransportationType"),
             mod == QLatin1String("KAGIT") || mod == QLatin1String("ELEKTRONIK")
                 ? mod
                 : QStringLiteral("NONE"))
        .Set(QStringLiteral("IsInvoiceCreatedAtDelivery"), true)
        .Set(QStringLiteral("IsInternetSalesInvoice"), false);

    SoapRecord sonuc;
    const SoapReply aktarim = servis.TransferSalesInvoiceFile(oturum, dosya, sonuc);
    // A refusal of the transfer itself; on a repeat it may say the service holds it already.
    if (aktarim.error == SoapError::Fault) {
        hata = aktarim.errorText;
        // Unlike a login fault, which says nothing about the document, a refused transfer goes
        // through GonderimReddi, and that function's result is returned.
        return GonderimReddi(girdi, hata, QStringLiteral("IIntegrationService"));
    }
    if (!aktarim.Ok()) {
        hata = QStringLiteral("TransferSalesInvoiceFile: ") + aktarim.errorText;
        return TGonderimSonucu::AktarimHatasi;
    }
    // A call that went through is not yet an accepted document: the service reports its own
    // verdict in this field.
    if (sonuc.Value(QStringLiteral("OperationCompleted")).toBool())
        return TGonderimSonucu::Kabul;
    // A refusal without a SOAP fault carries its reason in Description, and it is decided in the
    // same way as a fault of the transfer.
    hata = sonuc.Text(QStringLiteral("Description"));
    return GonderimReddi(girdi, hata, QStringLiteral("IIntegrationService"));
}

void VeribanGondericisiniKur()
{
    // The current set is copied, one entry is changed and the set is installed again, so senders
    // installed earlier stay in place.
    TEBelgeGondericileri g = EBelgeGondericileri();
    g.VeribanEArsivGonder = &VeribanEArsivGonder;
    EBelgeGondericileriniKur(g);
}
