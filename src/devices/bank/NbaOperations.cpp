/*
 * Carries out sales, refunds, voids and the end of day on the NBA terminal service through JSON
 * requests over HTTP. Payments and refunds gather the caller's output strings in one struct and
 * hand NbaIslemi's two callbacks to BankaIsleminiCalistir: one sends the start and polls for the
 * result, the other asks about an earlier attempt. The settlement takes its own path and is the
 * one call repeated after a transport failure. All requests pass through TNbaBaglami::Exchange,
 * which writes the log and the error fields; its HTTP status later decides whether a failed start
 * was refused or is open.
 */
#include "Nba.h"

#include <functional>

#include "Ashburn.h"
#include "AshburnLink.h"
#include "BankAttempt.h"
#include "DeviceAttempts.h"
#include "DeviceTiming.h"
#include "ECRUtility.h"
#include "net/HttpExchange.h"
#include "JsonReader.h"
#include "JsonValue.h"
#include "LogMasking.h"
#include "Logs.h"
#include "RoutinesNumbers.h"
#include "RoutinesText.h"
#include "Session.h"
#include "ZCounters.h"
#include "app/Deployment.h"
#include "app/Text.h"
#include "vuk/VukLink.h"

namespace {

QString S(const char *text)
{
    return QString::fromUtf8(text);
}

// Compared for equality only: "not approved" contains "approved", so a substring test would take a
// refusal for an approval.
const QString kOnaylandi = QStringLiteral("approved");
const QString kOnaylanmadi = QStringLiteral("not approved");
const QString kIptal = QStringLiteral("cancelled");

enum class Cagri { Baslat, Durum, Gunsonu };

// A member as the service's client reads it: strings and numbers as their
// text, true and false as words; anything else cannot be read.
bool Oku(const JsonValue &o, const char *name, QString &target)
{
    // On false the target keeps its old content. Callers that must tell a missing member from an
    // earlier value have to pass a fresh string.
    const JsonValue *v = o.IsObject() ? o.Find(S(name)) : nullptr;
    if (!v)
        return false;
    if (v->IsString() || v->IsNumber()) {
        target = v->Text();
        return true;
    }
    if (v->IsBool()) {
        target = v->BoolValue() ? S("true") : S("false");
        return true;
    }
    return false;
}

bool DiziOku(const JsonValue &o, const char *name, QString &target)
{
    const JsonValue *v = o.IsObject() ? o.Find(S(name)) : nullptr;
    if (!v || !v->IsArray())
        return false;
    // The array travels on as JSON text, which NbaFisMetni parses again.
    target = v->ToJson();
    return true;
}

QString ZamanAsimiMesaji()
{
    return Tr("Sorğu vaxtı bitdı. Ödəniş əməliyyatını təkrarlayın.");
}

// One NBA call's view of the till: the settings of the calling thread, its
// store connection and the device log.
class TNbaBaglami
{
public:
    // Holding the settings pointer keeps those settings alive for as long as this object exists.
    explicit TNbaBaglami(TECRUtility &u_)
        : u(u_)
        , m_s(TECRUtility::Oturum())
    {
    }

    TECRUtility &u;
    const SessionValues &Ayarlar() const { return *m_s; }
    Database *Db()
    {
        // The store connection is made on first use, so a call that never needs the counter does
        // without one.
        if (!m_db)
            m_db = std::make_unique<TVukVeritabani>();
        return m_db->Db();
    }
    void Log(const QString &text) const
    {
        // Depends on the DetayliLog setting. The retry lines of Tekrarla bypass it and are written
        // in either case.
        if (m_s->CashBox.DetayliLog)
            WriteEcrLog(text);
    }

    // One request. True for a 2xx reply that is a JSON object (`reply`, and
    // `text` the cleaned reply); otherwise the error fields tell why.
    bool Exchange(Cagri cagri, const QString &body, JsonValue &reply, QString &text);
    // The last exchange's HTTP status; 0 when no usable reply came (none, cut,
    // late, too big, or a 2xx that is no JSON object).
    int SonDurum = 0;
    // Runs the call again after a transport failure while the shared counter allows.
    bool Tekrarla(const QString &name, const std::function<bool()> &call);

private:
    std::shared_ptr<const SessionValues> m_s;
    std::unique_ptr<TVukVeritabani> m_db;
};

bool TNbaBaglami::Exchange(Cagri cagri, const QString &body, JsonValue &reply, QString &text)
{
    // Everything is reset first, because Tekrarla runs several exchanges on one object and a
    // failed one must not show the previous reply or status.
    reply = JsonValue::Object();
    text.clear();
    SonDurum = 0;
    const char *path = cagri == Cagri::Baslat  ? "/transaction/start"
                       : cagri == Cagri::Durum ? "/transaction/status"
                                               : "/settlement/start";
    const QString ad = cagri == Cagri::Baslat  ? S("Transaction")
                       : cagri == Cagri::Durum ? S("Status")
                                               : S("Settlement");
    const QString istisnaAdi = cagri == Cagri::Baslat  ? S(" - (Transaction Start) ")
                               : cagri == Cagri::Durum ? S(" - (Transaction Status) ")
                                                       : S(" - (Settlement Start) ");
    // The status call writes its lines together once the exchange is over.
    QStringList durumSatirlari;
    // Lines of a status call are collected and written below in one block, while the other calls
    // log as they go.
    const auto log = [&](const QString &line) {
        if (cagri == Cagri::Durum)
            durumSatirlari << line;
        else
            Log(line);
    };
    if (cagri != Cagri::Durum)
        Log(S("--- Pasabank NBA ") + ad + S(" Start ---"));

    HttpExchange ex;
    BankaZamanAsimlariniKur(ex);
    ex.SetUrl(S("http://") + m_s->BankaTerminali.IPNO + S(":") + m_s->BankaTerminali.PORTNO +
              S(path));
    ex.SetMethod(HttpExchange::Method::Post);
    ex.SetFollowRedirects(true);
    ex.SetHeader("apikey", Deployment::Value(S("NbaApiKey"), QString()).toUtf8());
    ex.SetHeader("Content-Type", "application/json");
    ex.SetBody(body.toUtf8());
    log(S("Gönderilen : ") + body);
    HttpReply r = ex.Execute();
    DeviceTiming::Duraklat(100);
    // An oversized reply is treated like none at all: SonDurum stays 0, so a start that met one
    // counts as open, not as refused.
    if (r.answered && r.body.size() > kBankaEnBuyukCevap) {
        r.answered = false;
        r.errorText = BankaCevabiCokBuyukMetni();
    }

    bool ok = false;
    // Transport errors and unreadable JSON share the code -1003. The message must be passed on
    // unchanged, because Tekrarla recognises a transport failure by the text in it.
    const auto istisna = [&](const QString &message) {
        HatayiYaz(u, S("-1003"), message);
        log(S("-1003") + istisnaAdi + message);
    };
    if (!r.answered) {
        istisna(r.errorText);
    } else {
        const QString raw = r.Text();
        text = cagri == Cagri::Durum ? NbaDurumMetniniHazirla(raw)
                                     : SatirSonlariniDegistir(raw, QString());
        // The masked copy is for the log and pbl_strDonusDegeri. Parsing and the caller's `text`
        // use the unmasked reply.
        const QString masked = MaskJsonSecrets(text);
        u.pbl_strDonusDegeri = masked;
        log(S("Gelen : ") + (cagri == Cagri::Durum
                                 ? MaskedLogText(SatirSonlariniDegistir(text, QString()))
                                 : masked));
        // Exactly 200, 201 and 202 count as success; a 204, for instance, falls to the last branch
        // and becomes error "204". NbaIslemi tests the same range, so the two must change
        // together.
        if (r.status >= 200 && r.status <= 202) {
            QString error;
            if (!JsonReader::Parse(text, reply, &error) || !reply.IsObject()) {
                // A failed parse may leave something else in `reply`, so it is made an empty
                // object again. SonDurum is not set here: a 200 that cannot be read says nothing
                // about what the service did.
                reply = JsonValue::Object();
                istisna(error.isEmpty() ? S("JSON object expected") : error);
            } else {
                ok = true;
                SonDurum = r.status;
            }
        } else if (r.status == 401) {
            SonDurum = r.status;
            HatayiYaz(u, S("401"), S("Unauthorized (Access token)"));
        } else if (r.status == 400) {
            SonDurum = r.status;
            HatayiYaz(u, S("400"), S("Busy"));
        } else {
            SonDurum = r.status;
            HatayiYaz(u, QString::number(r.status), S("Error"));
            log(QString::number(r.status) + S(" - Error"));
        }
    }
    if (cagri == Cagri::Durum) {
        Log(S("--- Pasabank NBA Status Start ---"));
        for (const QString &line : durumSatirlari)
            Log(line);
        Log(S("----- Pasabank NBA Status End -----"));
    } else {
        Log(S("----- Pasabank NBA ") + ad + S(" End -----"));
    }
    return ok;
}

// `call` has to set the error fields when it returns false, since the decision rests on the error
// message. The limit is tested before the counter goes up, so from 0 the retries are numbered 1 to
// 6, seven calls in all. After giving up the counter keeps its value; callers set it to 0 before
// they begin.
bool TNbaBaglami::Tekrarla(const QString &name, const std::function<bool()> &call)
{
    for (;;) {
        if (call()) {
            u.pbl_iInlineRetryCount = 0;
            return true;
        }
        const QString &m = u.pbl_strHataMesaji;
        if (!(m.contains(HttpExchange::kReceiveError) || m.contains(HttpExchange::kSendError)) ||
            u.pbl_iInlineRetryCount > 5)
            return false;
        ++u.pbl_iInlineRetryCount;
        DeviceTiming::Duraklat(500);
        WriteEcrLog(S("----- Pasabank NBA ") + name + S(" Retry (") +
                    QString::number(u.pbl_iInlineRetryCount) + S(") -----"));
    }
}

// The outputs of a payment or refund.
struct TNbaSonucu
{
    // All members are string references and are filled by position in fnPashaBankNBAOdemeAl and
    // fnPashaBankNBAIadeAl. Changing the order here without changing it there would still compile
    // and would swap outputs.
    QString &strStatus, &strReceiptText, &strTrnID, &strPan, &strBatchDate, &strBatchID,
        &strTerminalID, &strMerchantID, &strBankRefNo, &strRRN, &strResponseCode, &strApprovalCode,
        &strStan, &strEntryMode;
};

// What one status call said of a transaction.
enum class NbaDurum {
    Onaylandi,   // "approved"
    Onaylanmadi, // "not approved"
    Iptal,       // "cancelled"
    Suruyor,     // any other status: still running
    Bilinmeyen,  // the service does not know the transaction (404)
    Cevapsiz,    // no usable answer
};

// The status call; `httpDurum` is the reply's status (0: no usable reply).
bool DurumCagrisi(TECRUtility &u, const QString &trnId, QString &strStatus, QString &strResultJson,
                  QString &strErrorReceipt, QString &strMerchantReceipt,
                  QString &strCustomerReceipt, int &httpDurum)
{
    TNbaBaglami b(u);
    JsonValue reply;
    QString text;
    const bool ok = b.Exchange(Cagri::Durum, NbaIstekGovdesi({{S("trnid"), trnId}}), reply, text);
    // Handed over before the result is tested, because the caller needs the 404 of a failed call.
    httpDurum = b.SonDurum;
    if (!ok)
        return false;
    HatayiTemizle(u);
    QString state;
    Oku(reply, "status", strStatus);
    Oku(reply, "state", state);
    strResultJson = reply.ToJson();
    DiziOku(reply, "errorreceipt", strErrorReceipt);
    DiziOku(reply, "merchantreceipt", strMerchantReceipt);
    DiziOku(reply, "customerreceipt", strCustomerReceipt);
    // A cancelled transaction returns false although the exchange worked. The caller tells it from
    // a failed exchange by strStatus, which therefore must not hold an old value on entry.
    if (strStatus == kIptal) {
        HatayiYaz(u, strStatus, state);
        return false;
    }
    return true;
}

// Asks the status once; a final status is read into the outputs, with the
// amount the service knows (-1 when it does not say).
NbaDurum DurumOku(TECRUtility &u, TNbaSonucu &o, QString &state, double &tutar)
{
    // Fresh strings for each call, so that a "cancelled" or a receipt from an earlier poll cannot
    // be taken for this one's.
    QString status, resultJson, errorReceipt, merchantReceipt, customerReceipt;
    int http = 0;
    const bool ok = DurumCagrisi(u, o.strTrnID, status, resultJson, errorReceipt, merchantReceipt,
                                 customerReceipt, http);
    if (!ok) {
        // Checked before the HTTP status, since a cancellation arrives with a successful one.
        if (status == kIptal)
            return NbaDurum::Iptal;
        return http == 404 ? NbaDurum::Bilinmeyen : NbaDurum::Cevapsiz;
    }
    // A transaction still running returns before the outputs, `state` and `tutar` are touched.
    if (status != kOnaylandi && status != kOnaylanmadi)
        return NbaDurum::Suruyor;
    // An approval yields the merchant's and then the customer's receipt as one text, a refusal
    // only the error receipt.
    o.strReceiptText = status == kOnaylandi ? NbaFisMetni({merchantReceipt, customerReceipt})
                                            : NbaFisMetni({errorReceipt});
    JsonValue r;
    // DurumCagrisi hands the reply over as JSON text, so it is parsed once more. Members the reply
    // lacks leave their outputs as they were.
    JsonReader::Parse(resultJson, r);
    Oku(r, "pan", o.strPan);
    Oku(r, "batchDate", o.strBatchDate);
    Oku(r, "batchId", o.strBatchID);
    Oku(r, "terminalid", o.strTerminalID);
    Oku(r, "merchantid", o.strMerchantID);
    Oku(r, "bankrefno", o.strBankRefNo);
    Oku(r, "rrn", o.strRRN);
    Oku(r, "responsecode", o.strResponseCode);
    Oku(r, "approvalcode", o.strApprovalCode);
    Oku(r, "stan", o.strStan);
    Oku(r, "entrymode", o.strEntryMode);
    Oku(r, "state", state);
    QString amount;
    tutar = Oku(r, "amount", amount) ? BankaKurusMetnindenTutar(amount) : -1;
    o.strStatus = status;
    return status == kOnaylandi ? NbaDurum::Onaylandi : NbaDurum::Onaylanmadi;
}

// Polls the transaction until it is final or the limit has passed. A limit
// that passes leaves the transaction's fate open, unless the service had
// cancelled it (then nothing moved).
TGonderimSonucu SonucuBekle(TECRUtility &u, TNbaSonucu &o, QString &kod, QString &mesaj)
{
    // EMQDELAY is in seconds. Only the 400 ms pauses count towards the limit, not the time the
    // exchanges take: 60 gives 60000 / 400 = 150 polls, which last longer than a minute. As the
    // limit is tested after a poll, even 0 asks once.
    const int limitMs = TECRUtility::Oturum()->BankaTerminali.EMQDELAY * 1000;
    o.strReceiptText.clear();
    QString state;
    double tutar = -1;
    NbaDurum son = NbaDurum::Cevapsiz;
    int polls = 0;
    for (;;) {
        DeviceTiming::Duraklat(400);
        ++polls;
        // Each poll replaces the last answer, and only approved or not approved ends the loop
        // early. A cancellation followed by a lost reply at the limit therefore ends as open, not
        // as refused.
        son = DurumOku(u, o, state, tutar);
        if (son == NbaDurum::Onaylandi || son == NbaDurum::Onaylanmadi)
            break;
        if (qint64(polls) * 400 >= limitMs)
            break;
    }
    // A cancelled transaction and an open one carry the same code and message, so callers must go
    // by the returned value. Still running, unknown to the service and no usable answer all end as
    // Belirsiz.
    switch (son) {
    case NbaDurum::Onaylandi:
        return TGonderimSonucu::Tamam;
    case NbaDurum::Onaylanmadi:
        kod = state;
        mesaj = o.strStatus;
        return TGonderimSonucu::Reddedildi;
    case NbaDurum::Iptal:
        kod = S("-1005");
        mesaj = ZamanAsimiMesaji();
        return TGonderimSonucu::Reddedildi;
    default:
        kod = S("-1005");
        mesaj = ZamanAsimiMesaji();
        return TGonderimSonucu::Belirsiz;
    }
}

// The transaction start, sent once: a start the service may have taken is
// never repeated behind the cashier's back. `httpDurum` as for the status.
bool Baslat(TECRUtility &u, const QString &strType, double fltAmount, QString &strTrnID,
            QString &strStatus, QString &strState, int &httpDurum)
{
    TNbaBaglami b(u);
    QList<QPair<QString, QString>> members{{S("type"), strType},
                                           {S("amount"), NbaTutarMetni(fltAmount)}};
    // A refund or void names the original payment by its stan, rrn and approval code. They are
    // read here from IadeEdilenKartOdemesi, so they must still be set when the start goes out.
    if (strType == QLatin1String("refund") || strType == QLatin1String("void")) {
        const TIadeEdilenKartOdemesi &iade = IadeEdilenKartOdemesi();
        members << qMakePair(S("stan"), iade.STAN) << qMakePair(S("rrn"), iade.RRN)
                << qMakePair(S("authcode"), iade.ApprovalCode);
    }
    JsonValue reply;
    QString text;
    const bool ok = b.Exchange(Cagri::Baslat, NbaIstekGovdesi(members), reply, text);
    httpDurum = b.SonDurum;
    if (!ok)
        return false;
    Oku(reply, "trnid", strTrnID);
    Oku(reply, "status", strStatus);
    Oku(reply, "state", strState);
    // A readable reply without a transaction id is a refusal: its status and state become error
    // code and text. httpDurum then lies between 200 and 202, by which NbaIslemi tells it from a
    // lost reply.
    if (strTrnID.trimmed().isEmpty()) {
        HatayiYaz(u, strStatus, strState);
        return false;
    }
    HatayiTemizle(u);
    u.pbl_iInlineRetryCount = 0;
    return true;
}

// A payment, refund or void through its attempt record: the start, then the
// polls. The record gets the service's transaction id as soon as the start
// reply gives it; a start whose reply was lost has none, and the service can
// then not be asked: the cashier checks the terminal.
bool NbaIslemi(TECRUtility &u, const QString &islem, const QString &type, double tutar,
               TNbaSonucu &o)
{
    // Both callbacks write to these locals and to `o` by reference, so they may run only while
    // this function does.
    QString kod, mesaj;
    bool gonderildi = false;
    TDenemeIslemleri ops;
    ops.Gonder = [&](TCihazDenemesi &den, QString &cevap, QString &hata) {
        u.pbl_iInlineRetryCount = 0;
        // Set before the request goes out, so a start that fails or gets no reply counts as sent
        // too.
        gonderildi = true;
        kod.clear();
        mesaj.clear();
        // The service never got an earlier start: it numbers the new one itself.
        o.strTrnID.clear();
        QString status, state;
        int http = 0;
        // Examples: a 400 or a 200 without an id gives Reddedildi, while a 500, a 404 or a lost
        // reply (0) gives Belirsiz.
        if (!Baslat(u, type, tutar, o.strTrnID, status, state, http)) {
            kod = u.pbl_strHataKodu;
            mesaj = u.pbl_strHataMesaji;
            o.strStatus = status;
            hata = mesaj;
            // Refused in words (no id, busy, not authorised): nothing started.
            // No usable reply or a server error: it may have started.
            return (http >= 200 && http <= 202) || http == 400 || http == 401
                       ? TGonderimSonucu::Reddedildi
                       : TGonderimSonucu::Belirsiz;
        }
        // The id is stored before the polling starts, so that the attempt can still be asked about
        // if the wait ends without a result. If storing fails this is only logged, because the
        // transaction is already running and its result is still needed.
        den.IstekNo = o.strTrnID;
        QString h;
        if (!DenemeyiGuncelle(den, &h))
            WriteEcrLog(S("Pasabank NBA: işlem numarası kayda yazılamadı (") + o.strTrnID +
                        S("): ") + h);
        const TGonderimSonucu s = SonucuBekle(u, o, kod, mesaj);
        cevap = o.strStatus + S(" ") + o.strRRN + S(" ") + o.strApprovalCode;
        hata = mesaj;
        return s;
    };
    // Asks once, without waiting. `cihazTutari` carries an amount only for an approved transaction
    // and is -1 in all other answers.
    ops.Sor = [&](const TCihazDenemesi &den, QString &cevap, double &cihazTutari) {
        if (den.IstekNo.trimmed().isEmpty())
            return TDenemeSonucu::Sorulamaz;
        // DurumOku asks by the id in `o`, so the recorded one has to be put there first.
        o.strTrnID = den.IstekNo;
        QString state;
        switch (DurumOku(u, o, state, cihazTutari)) {
        case NbaDurum::Onaylandi:
            cevap = o.strStatus + S(" ") + o.strRRN + S(" ") + o.strApprovalCode;
            return TDenemeSonucu::Islendi;
        case NbaDurum::Onaylanmadi:
        case NbaDurum::Iptal:
            cevap = o.strStatus + S(" ") + state;
            // DurumOku may have read an amount from a refused transaction as well; it is dropped
            // because no money moved.
            cihazTutari = -1;
            return TDenemeSonucu::Reddetti;
        // Here a 404 means that the earlier attempt was not processed. While SonucuBekle waits for
        // a fresh start, the same answer at the limit leaves the result open.
        case NbaDurum::Bilinmeyen:
            cihazTutari = -1;
            return TDenemeSonucu::Islenmedi;
        case NbaDurum::Suruyor:
            cevap = OncekiKartIslemiSurecekMetni();
            cihazTutari = -1;
            return TDenemeSonucu::Bilinmiyor;
        case NbaDurum::Cevapsiz:
            break;
        }
        cihazTutari = -1;
        return TDenemeSonucu::Bilinmiyor;
    };
    const bool ok =
        BankaIsleminiCalistir(u, S("NBA"), islem, tutar, QString(), ops, kod, mesaj, gonderildi);
    // Notes the end-of-day counter of the successful operation. fnPashaBankNBAIadeAl compares such
    // a number with the current counter to choose between void and refund.
    if (ok) {
        TNbaBaglami b(u);
        BankaIslemi().PBZNo = PBZNoGetir(b.Db());
    }
    return ok;
}

} // namespace

// WriteString appends to `out`, quotes included. Type "sale" and amount "1250" give {"type":
// "sale", then a blank, a tab and "amount": "1250"}; no members give "{}", the settlement's body.
QString NbaIstekGovdesi(const QList<QPair<QString, QString>> &members)
{
    QString out = S("{");
    for (int i = 0; i < members.size(); ++i) {
        if (i > 0)
            out += S(", \t");
        JsonValue::WriteString(members[i].first, out);
        out += S(": ");
        JsonValue::WriteString(members[i].second, out);
    }
    return out + S("}");
}

// The DualConnector payment sends its amount through this function too, so a change here reaches
// both terminals.
QString NbaTutarMetni(double amount)
{
    return QString::number(AshburnKurusTutari(amount));
}

QString NbaFisMetni(const QStringList &arrays)
{
    QString text;
    for (const QString &json : arrays) {
        JsonValue a;
        if (json.isEmpty() || !JsonReader::Parse(json, a) || !a.IsArray())
            continue;
        for (int i = 0; i < a.Count(); ++i) {
            // Declared inside the loop so that an entry without one of the members does not
            // inherit it from the entry before. An entry without "font" is kept, and one without
            // "line" adds an empty line.
            QString font, line;
            Oku(a.At(i), "font", font);
            Oku(a.At(i), "line", line);
            if (font.trimmed() != QLatin1String("logo"))
                text += line + S("\r\n");
        }
    }
    return AshburnFisiniTemizle(text, true);
}

QString NbaDurumMetniniHazirla(const QString &text)
{
    return AshburnOlayMetniniHazirla(text);
}

// One bare start without an attempt record or polling. True means that the service gave a
// transaction id, not that the payment was approved.
bool TECRUtility::fnPashaBankNBATransactionStart(const QString &strType, double fltAmount,
                                                 QString &strTrnID, QString &strStatus,
                                                 QString &strState)
{
    int http = 0;
    return Baslat(*this, strType, fltAmount, strTrnID, strStatus, strState, http);
}

// True says only that a usable answer came and was not "cancelled": a running and a not approved
// transaction return true as well, so the caller has to look at strStatus.
bool TECRUtility::fnPashaBankNBATransactionStatus(const QString &strTrnID, QString &strStatus,
                                                  QString &strResultJson, QString &strErrorReceipt,
                                                  QString &strMerchantReceipt,
                                                  QString &strCustomerReceipt)
{
    int http = 0;
    return DurumCagrisi(*this, strTrnID, strStatus, strResultJson, strErrorReceipt,
                        strMerchantReceipt, strCustomerReceipt, http);
}

bool TECRUtility::fnPashaBankNBASettlementStart(QString &strGelenCevap,
                                                QString &strSettlementReceipt, QString &strStatus,
                                                QString &strState)
{
    TNbaBaglami b(*this);
    // Repeats only when the error message holds a send or receive error of HttpExchange. A
    // settlement answered with another status puts that status into the message and so normally
    // ends the loop.
    return b.Tekrarla(S("Settlement"), [&] {
        JsonValue reply;
        QString text;
        if (!b.Exchange(Cagri::Gunsonu, NbaIstekGovdesi({}), reply, text))
            return false;
        // The full reply, not the masked one; fnPashaBankNBAGunsonu parses it again.
        strGelenCevap = text;
        Oku(reply, "status", strStatus);
        Oku(reply, "state", strState);
        DiziOku(reply, "settlementreceipt", strSettlementReceipt);
        if (strStatus != kOnaylandi) {
            HatayiYaz(*this, strState, strStatus);
            return false;
        }
        HatayiTemizle(*this);
        return true;
    });
}

bool TECRUtility::fnPashaBankNBAOdemeAl(int iInstallmentCount, QString &strStatus,
                                        QString &strReceiptText, QString &strTrnID, QString &strPan,
                                        QString &strBatchDate, QString &strBatchID,
                                        QString &strTerminalID, QString &strMerchantID,
                                        QString &strBankRefNo, QString &strRRN,
                                        QString &strResponseCode, QString &strApprovalCode,
                                        QString &strStan, QString &strEntryMode)
{
    // The service takes no installment count.
    Q_UNUSED(iInstallmentCount);
    pbl_iInlineRetryCount = 0;
    // Cleared so that an id left in the caller's string cannot be taken for this payment's.
    strTrnID.clear();
    TNbaSonucu o{strStatus,       strReceiptText,  strTrnID,      strPan,       strBatchDate,
                 strBatchID,      strTerminalID,   strMerchantID, strBankRefNo, strRRN,
                 strResponseCode, strApprovalCode, strStan,       strEntryMode};
    return NbaIslemi(*this, S("SALE"), S("sale"), pbl_fltBankaTutari, o);
}

bool TECRUtility::fnPashaBankNBAIadeAl(QString &strStatus, QString &strReceiptText,
                                       QString &strTrnID, QString &strPan, QString &strBatchDate,
                                       QString &strBatchID, QString &strTerminalID,
                                       QString &strMerchantID, QString &strBankRefNo,
                                       QString &strRRN, QString &strResponseCode,
                                       QString &strApprovalCode, QString &strStan,
                                       QString &strEntryMode)
{
    pbl_iInlineRetryCount = 0;
    strTrnID.clear();
    // A copy for the decision below; Baslat reads the references again when it builds the request.
    const TIadeEdilenKartOdemesi iade = IadeEdilenKartOdemesi();
    // No flow has named the payment: a refund without its references is not sent.
    if (!iade.Dolu()) {
        HatayiYaz(*this, QString(), IadeEdilecekKartOdemesiYokMesaji());
        return false;
    }
    const double tutar = pbl_fltBankaTutari;
    TNbaBaglami b(*this);
    // A void needs the same end-of-day counter, the same terminal and the full amount. A payment
    // of 12.50 made under counter 7 and returned in full while it is still 7 is voided; returning
    // 5.00 of it, or the whole once the counter has moved, is a refund. Both amounts are rounded
    // first, so tiny differences between doubles do not matter.
    const bool iptal = PBZNoGetir(b.Db()) == iade.PBZNo &&
                       b.Ayarlar().BankaTerminali.TERMINALID == iade.TerminalId &&
                       RoundAmount(-2, iade.Amount) == RoundAmount(-2, tutar);
    TNbaSonucu o{strStatus,       strReceiptText,  strTrnID,      strPan,       strBatchDate,
                 strBatchID,      strTerminalID,   strMerchantID, strBankRefNo, strRRN,
                 strResponseCode, strApprovalCode, strStan,       strEntryMode};
    return NbaIslemi(*this, iptal ? S("VOID") : S("REFUND"), iptal ? S("void") : S("refund"), tutar,
                     o);
}

bool TECRUtility::fnPashaBankNBAGunsonu(QString &strGelenCevap)
{
    pbl_iInlineRetryCount = 0;
    QString cevap, fis, status, state;
    if (!fnPashaBankNBASettlementStart(cevap, fis, status, state))
        return false;
    // Set before the counter is moved, so the caller has the receipt even when writing the counter
    // fails and the result is false.
    strGelenCevap = NbaFisMetni({fis});
    JsonValue reply;
    JsonReader::Parse(cevap, reply);
    Oku(reply, "state", state);
    Oku(reply, "status", status);
    if (status != kOnaylandi) {
        HatayiYaz(*this, state, status);
        return false;
    }
    TNbaBaglami b(*this);
    // The terminal closed its day; a counter that did not move must not pass
    // for a finished end of day.
    if (!PBZNoArttir(b.Db())) {
        HatayiYaz(*this, QString(), BankaGunSonuSayaciYazilamadiMetni());
        return false;
    }
    HatayiTemizle(*this);
    return true;
}
