#pragma once

#include <atomic>
#include <memory>

#include <QByteArray>
#include <QString>

#include "net/HttpExchange.h"
#include "JsonValue.h"

// While set, the ZeroMQ connection only logs in: the sales screens set it
// around the per-sale login, the login sequence clears it.
inline std::atomic<bool> CashBoxSadeceGiris{false};

// The cash box's identity, named as the keys of its info reply.
struct TCashBoxKimlikBilgileri
{
    QString cashbox_tax_number;
    QString company_tax_number;
    QString company_name;
    QString object_tax_number;
    QString object_address;
    QString object_name;
    QString cashbox_factory_number;
    QString cashregister_factory_number;
    QString cashregister_model;
    QString qr_code_url;
    QString firmware_version;
    QString last_online_time; // ISO 8601 in UTC
};

namespace CashBox {

// "Vergi Token cihazına bağlantı kurulamadı."
QString BaglantiKurulamadi();
// The cash box was reached but its answer was blank: not the same as no connection.
QString CevapBosGeldi();
// The cash box was reached but its answer to a document was lost, late, cut or
// unreadable: the document may be registered, the next "Kaydet" asks.
QString BelgeCevabiAlinamadi(const QString &ayrinti);
// The largest reply a cash-box document or its control tape may have; a larger
// one is not read.
constexpr qsizetype kBelgeCevabiSiniri = 1024 * 1024;
// The same for an answer over that limit, which is not read.
QString BuyukBelgeCevabi(qsizetype bayt);
constexpr qsizetype kKontrolBandiSiniri = 8 * 1024 * 1024;
// The codes of a cash box that did not answer in time (EMQDELAY, ENDDELAY)
// and of an error raised during a request.
inline const QString kEmqZamanAsimi = QStringLiteral("-1001");
inline const QString kEndZamanAsimi = QStringLiteral("-1002");
inline const QString kIstekHatasi = QStringLiteral("-1003");
// The code of a reply whose `code` is missing or not a number.
constexpr int kKodYok = -99;

// An error raised inside a cash-box operation; its text becomes the message
// of code "-1003".
struct IstekHatasi
{
    QString metin;
};

// The frame of a ZeroMQ request: `parameters` (when given), `operationId` and
// `version` 1, in this order.
QString ZmqIstegi(const QString &operationId, const JsonValue *parameters = nullptr);

// What a JSON reply of the ZeroMQ and REST JSON cash boxes says.
struct Cevap
{
    int code = kKodYok;
    QString message;
    JsonValue data;       // null when the reply has no object under `data`
    bool dataVar = false; // an object under `data`
    JsonValue kok;        // the whole reply
};
// Reads a reply; throws IstekHatasi when it is not a JSON object.
Cevap CevabiOku(const QString &text);
// An integer member read as text: `otherwise` when absent or not a number.
int TamsayiOku(const JsonValue &object, const char *name, int otherwise = kKodYok);
// A member as text (a number by its literal); empty when absent.
QString MetinOku(const JsonValue &object, const char *name);

// One ZeroMQ context and request socket for the length of one operation,
// closed without lingering whatever the outcome, so that an unanswered
// request never holds the operation back.
class ZmqBaglantisi
{
public:
    // Connects to "tcp://" + host + ":" + port; throws IstekHatasi when the
    // address is refused (a port that is not a number, say).
    ZmqBaglantisi(const QString &host, const QString &port);
    ~ZmqBaglantisi();
    ZmqBaglantisi(const ZmqBaglantisi &) = delete;
    ZmqBaglantisi &operator=(const ZmqBaglantisi &) = delete;

    // Sends one request and waits for its reply: one read at once, then a
    // pause of 100 ms before each further read until the pauses make up
    // `limitMs`. A blank reply counts as none. False when none came; `bos` is
    // then set when the cash box did answer, with blanks.
    bool Iste(const QString &request, int limitMs, QString &reply, bool *bos = nullptr);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// The body of a signed HTTP request: "data=" + Base64 of the compacted JSON,
// "&sign=" + Base64 of the lower-case SHA-1 hex of that Base64 text followed
// by the merchant key, with every "=" written "%3D".
struct ImzaliGovde
{
    QString data; // as sent
    QString sign; // as sent
    QString Govde() const
    {
        return QStringLiteral("data=") + data + QStringLiteral("&sign=") + sign;
    }
};
ImzaliGovde Imzala(const QString &compactJson, const QString &merchantKey);

// The signed HTTP, Webkassa and REST JSON time-outs (connect and transfer each).
constexpr int kHttpZamanAsimiMs = 10000;

// A POST of a JSON body to a cash-box REST service, then the 100 ms pause the
// service needs. Certificates of a private CA named in "Deployment.cfg"
// (CashBoxCaCertificates) are trusted besides the system's.
HttpReply RestPost(const QString &url, const QByteArray &body, const QByteArray &contentType);

// "https://" + address, or the address itself when it holds "http" anywhere.
QString RestAdresi(const QString &ipno, const QString &path);

// The address of the Webkassa public receipt site ("Deployment.cfg"
// WebkassaReceiptSite).
QString WebkassaFisSitesi();

} // namespace CashBox
