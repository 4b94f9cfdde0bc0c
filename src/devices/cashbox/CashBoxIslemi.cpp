/*
 * Common ground for the cash box operations: it sends requests over ZeroMQ, signed HTTP or REST,
 * logs both directions and keeps the last error in the shared TECRUtility object. Failures surface
 * in three ways. ZmqIste stores the error through Hata and returns false, ImzaliGonder,
 * ImzaliGonderMetin and RestGonder throw IstekHatasi, and ImzaliPost and RestPostEt hand back the
 * unanswered reply for the caller to judge. Request and reply texts pass through MaskedLogText
 * before they reach the log.
 */
#include "cashbox/CashBoxIslemi.h"

#include "Connections.h"
#include "DeviceThreads.h"
#include "DeviceTiming.h"
#include "LogMasking.h"
#include "Logs.h"
#include "RoutinesText.h"
#include "app/Text.h"

using namespace CashBox;

const QByteArray TCashBoxIslemi::kJson = "application/json";
const QByteArray TCashBoxIslemi::kJsonUtf8 = "application/json; charset=utf-8";

namespace {

JsonValue Metin(const QString &text)
{
    return JsonValue::String(text);
}

QString SatirSonlarsiz(const QString &text)
{
    return SatirSonlariniDegistir(text, QString());
}

} // namespace

// Members are initialised in the order the class declares them, and m_c reads m_s while m_logla
// reads m_c, so that declaration order has to be kept.
TCashBoxIslemi::TCashBoxIslemi(TECRUtility &u)
    : m_u(u)
    , m_s(TECRUtility::Oturum())
    , m_c(m_s->CashBox)
    , m_logla(m_c.DetayliLog)
{
}

TCashBoxIslemi::~TCashBoxIslemi() = default;

void TCashBoxIslemi::Log(const QString &text) const
{
    if (m_logla)
        WriteEcrLog(text);
}

void TCashBoxIslemi::Hata(const QString &kod, const QString &mesaj)
{
    m_u.pbl_strHataKodu = kod;
    m_u.pbl_strHataMesaji = mesaj;
}

// Writes to the log even when detailed logging is off, and does nothing without a message. The
// overload taking an operation name goes through Log instead, so it appears only with detailed
// logging.
void TCashBoxIslemi::HataSatiri() const
{
    const QString &mesaj = m_u.pbl_strHataMesaji;
    if (mesaj.isEmpty())
        return;
    const QString &kod = m_u.pbl_strHataKodu;
    WriteEcrLog(kod.isEmpty() ? mesaj : kod + QStringLiteral(" - ") + mesaj);
}

void TCashBoxIslemi::HataSatiri(const QString &islem) const
{
    const QString &kod = m_u.pbl_strHataKodu;
    const QString &mesaj = m_u.pbl_strHataMesaji;
    Log(kod.isEmpty() ? mesaj
                      : kod + QStringLiteral(" - (") + islem + QStringLiteral(") ") + mesaj);
}

// Decides on a retry, waits and counts it; the caller repeats the request itself. It looks at the
// message last stored, so Hata must have run before. The counter lives in the shared object:
// starting from 0, the test passes for 0 to 5, which allows six retries. `onEk` has to open the
// bracket that the log line closes.
bool TCashBoxIslemi::Tekrarla(const QString &onEk)
{
    if (!m_u.pbl_strHataMesaji.contains(HttpExchange::kReceiveError) ||
        m_u.pbl_iInlineRetryCount > 5)
        return false;
    ++m_u.pbl_iInlineRetryCount;
    DeviceTiming::Duraklat(500);
    WriteEcrLog(onEk + QString::number(m_u.pbl_iInlineRetryCount) + QStringLiteral(") -----"));
    return true;
}

JsonValue TCashBoxIslemi::ZmqGiris() const
{
    JsonValue p = JsonValue::Object();
    p.Add(QStringLiteral("pin"), Metin(m_c.ECRPWD));
    p.Add(QStringLiteral("role"), Metin(QStringLiteral("admin")));
    p.Add(QStringLiteral("cashregister_factory_number"), Metin(m_c.TERMINALID));
    return p;
}

// Reads the token at the time of the call, so a login must have stored one before this is built.
JsonValue TCashBoxIslemi::Belirtec() const
{
    JsonValue p = JsonValue::Object();
    p.Add(QStringLiteral("access_token"), Metin(m_u.CashBoxErisimAnahtari));
    return p;
}

JsonValue TCashBoxIslemi::RestJsonIstegi(const char *operation, const QString &kullanici,
                                         const QString &sifre) const
{
    JsonValue b = JsonValue::Object();
    b.Add(QStringLiteral("operation"), Metin(QLatin1String(operation)));
    b.Add(QStringLiteral("username"), Metin(kullanici));
    b.Add(QStringLiteral("password"), Metin(sifre));
    return b;
}

// True means only that a reply came; whether the cash box accepted the request has to be read from
// `cevap`. On false, `cevap` and v_Reply keep their former values.
bool TCashBoxIslemi::ZmqIste(ZmqBaglantisi &z, const QString &istek, Cevap &cevap, int limitMs,
                             const QString &kod)
{
    Log(QStringLiteral("Gönderilen : ") + MaskedLogText(istek));
    QString reply;
    bool bos = false;
    if (!z.Iste(istek, limitMs, reply, &bos)) {
        // `bos` tells an empty answer from a connection that failed, and so picks the message.
        Hata(kod, bos ? CevapBosGeldi() : BaglantiKurulamadi());
        return false;
    }
    m_u.v_Reply = reply;
    Log(QStringLiteral("Gelen : ") + MaskedLogText(reply));
    cevap = CevabiOku(reply);
    return true;
}

// Removes the blanks from the JSON before signing. A text that must go out exactly as built, such
// as the one from ImzaliBelge with its item names, belongs in ImzaliGonderMetin.
QString TCashBoxIslemi::ImzaliGonder(const QString &host, const QString &port, const QString &yol,
                                     const QString &onEk, const JsonValue &istek) const
{
    return ImzaliGonderMetin(host, port, yol, onEk, TECRUtility::fnBosluklariSil(istek.ToJson()));
}

QString TCashBoxIslemi::ImzaliGonderMetin(const QString &host, const QString &port,
                                          const QString &yol, const QString &onEk,
                                          const QString &compact) const
{
    const HttpReply r = ImzaliPost(host, port, yol, onEk, compact);
    if (!r.answered)
        throw IstekHatasi{r.errorText};
    return r.Text();
}

HttpReply TCashBoxIslemi::ImzaliPost(const QString &host, const QString &port, const QString &yol,
                                     const QString &onEk, const QString &compact) const
{
    // The signature is made over this exact text, so `compact` must be final here; changing it
    // afterwards would no longer match the signature.
    const ImzaliGovde g = Imzala(compact, m_c.MERCHANTID);
    // The data is only Base64 of the request: its masked JSON goes to the log.
    Log(QStringLiteral("Gönderilen (") + onEk + QStringLiteral("): data=") +
        MaskedLogText(compact) + QStringLiteral("&sign=") + g.sign);
    HttpExchange ex;
    ex.SetUrl(QStringLiteral("http://") + host + QLatin1Char(':') + port + yol);
    ex.SetMethod(HttpExchange::Method::Post);
    ex.SetHeader("Content-Type", kJson);
    ex.SetHeader("Connection", "close");
    ex.SetTimeouts(kHttpZamanAsimiMs, kHttpZamanAsimiMs);
    ex.SetBody(g.Govde().toUtf8());
    const HttpReply r = ex.Execute();
    if (r.answered) {
        // Shortens the log entry only; the caller still gets the full reply. The cut is made in
        // bytes and may split a UTF-8 character, which then shows as a replacement sign.
        const QString text = r.body.size() > kBelgeCevabiSiniri
                                 ? QString::fromUtf8(r.body.left(2000)) + QStringLiteral(" ...")
                                 : r.Text();
        Log(QStringLiteral("Gelen (") + onEk + QStringLiteral("): ") +
            MaskedLogText(SatirSonlarsiz(text)));
    }
    return r;
}

HttpReply TCashBoxIslemi::RestGonder(const QString &url, const JsonValue &govde,
                                     const QByteArray &tur)
{
    const HttpReply r = RestPostEt(url, govde, tur);
    // Only a missing answer throws. A reply with an HTTP error status is returned like any other,
    // so the caller has to check it.
    if (!r.answered)
        throw IstekHatasi{r.errorText};
    return r;
}

// Stores the reply text in pbl_strDonusDegeri, with line ends removed and cut short if too long.
// Parse the returned HttpReply, not that text. Without an answer the field keeps its earlier
// value.
HttpReply TCashBoxIslemi::RestPostEt(const QString &url, const JsonValue &govde,
                                     const QByteArray &tur)
{
    const QString body = govde.ToJson();
    Log(QStringLiteral("Gönderilen : ") + MaskedLogText(body));
    const HttpReply r = RestPost(url, body.toUtf8(), tur);
    if (!r.answered)
        return r;
    // A reply over the limit is not kept whole, not even in the log.
    m_u.pbl_strDonusDegeri =
        SatirSonlarsiz(r.body.size() > kBelgeCevabiSiniri
                           ? QString::fromUtf8(r.body.left(2000)) + QStringLiteral(" ...")
                           : r.Text());
    Log(QStringLiteral("Gelen : ") + MaskedLogText(m_u.pbl_strDonusDegeri));
    return r;
}

// Each entry overwrites the one before, so the last error of the array is what remains. Without an
// Errors array both outputs stay untouched, and the caller must set them beforehand.
void TCashBoxIslemi::WebkassaHatalari(const JsonValue &kok, QString &kod, QString &metin) const
{
    const JsonValue *errors = kok.Find(QStringLiteral("Errors"));
    if (!errors || !errors->IsArray())
        return;
    for (int i = 0; i < errors->Count(); ++i) {
        kod = MetinOku(errors->At(i), "Code").trimmed();
        metin = MetinOku(errors->At(i), "Text").trimmed();
    }
}

// The UI thread shares the local connection, while another thread gets one of its own, opened at
// first use and kept in m_ownDb. A failed opening leaves m_ownDb empty, so the next call tries
// again. Nothing locks m_ownDb, so one object should serve one worker thread at a time.
Database &TCashBoxIslemi::Baglanti()
{
    if (UiThreadindeMi()) {
        if (Database *db = LocalConnection())
            return *db;
        throw IstekHatasi{Tr("Veritabanı bağlantısı yok.")};
    }
    if (!m_ownDb) {
        QString error;
        m_ownDb = YeniLokalBaglantiAc(&error);
        if (!m_ownDb)
            throw IstekHatasi{error.isEmpty() ? Tr("Veritabanı bağlantısı yok.") : error};
    }
    return *m_ownDb;
}
