/*
 * Drives a bank card terminal over its HTTP and JSON interface: opens a session, sends commands,
 * polls the event queue and closes documents and the session. TAshburnBaglami carries one
 * operation's settings, log and HTTP exchange, while the TECRUtility methods are the operations
 * built on it. An open yields a token that the later calls send as a Bearer header, and it first
 * empties the queue of results left by earlier work. Errors travel beside the bool results, as a
 * code and message kept in TECRUtility together with a retry counter, so the order in which calls
 * write or clear them matters. A session ends with remove card, lock device and close, in that
 * order.
 */
#include "AshburnLink.h"

#include <cmath>
#include <mutex>

#include "BankAttempt.h"
#include "CardSlip.h"
#include "DeviceAttempts.h"
#include "DeviceTexts.h"
#include "DeviceThreads.h"
#include "DeviceTiming.h"
#include "ECRUtility.h"
#include "net/HttpExchange.h"
#include "JsonReader.h"
#include "LogMasking.h"
#include "Logs.h"
#include "RoutinesMachine.h"
#include "RoutinesNumbers.h"
#include "RoutinesText.h"
#include "Session.h"
#include "ZCounters.h"
#include "app/Text.h"
#include "vuk/VukLink.h"

namespace {

// Decodes the literal as UTF-8, which the Turkish and Azerbaijani letters in texts such as KASSİR
// QƏBZİ need.
QString S(const char *text)
{
    return QString::fromUtf8(text);
}

// Stored with code 401 when the service refuses the token, and also when an open finds the
// terminal busy and no earlier token is saved.
const QString kYetkisiz = QStringLiteral("Unauthorized (Access token)");
// The error code for an exchange that gave no usable reply, which includes a reply dropped for its
// size.
const QString kBaglantiHatasi = QStringLiteral("-1003");
// Compared exactly with resultMessage to recognise the end of the queue; with any other wording
// the reply is taken for an event.
const QString kKuyrukBos = QStringLiteral("Queue empty.");
// The queue is emptied at open up to this many events: a service that never
// reports it empty must not hold the till forever.
constexpr int kEnFazlaKuyrukOlayi = 100;

// One record for the whole process, handed out by reference, so a change made through one caller
// is seen by the next.
TIadeEdilenKartOdemesi g_iade;
// Kept per thread, so a caller must ask on the same thread that ran the open.
thread_local bool t_kuyrukSonunaKadar = false;

// A missing member, a JSON null and a parent that is not an object all give a null string; nested
// objects and arrays come back as JSON text. Where missing must be told apart from null, use
// UyeVar.
QString Uye(const JsonValue &o, const char *name)
{
    const JsonValue *v = o.IsObject() ? o.Find(S(name)) : nullptr;
    if (!v || v->IsNull())
        return QString();
    if (v->IsString() || v->IsNumber())
        return v->Text();
    if (v->IsBool())
        return v->BoolValue() ? S("true") : S("false");
    return v->ToJson();
}

// A member that is present but null counts as present, so TAshburnIslemDurumu::Oku lets it blank a
// field.
bool UyeVar(const JsonValue &o, const char *name)
{
    return o.IsObject() && o.Find(S(name)) != nullptr;
}

// Broken text, or JSON whose top level is not an object, becomes an empty object. Callers can look
// up members without a check and then see a missing result code, which counts as a failure.
JsonValue Coz(const QString &text)
{
    JsonValue v;
    if (!JsonReader::Parse(text, v) || !v.IsObject())
        v = JsonValue::Object();
    return v;
}

} // namespace

// One of the three identifiers is enough; a value of blanks alone counts as empty.
bool TIadeEdilenKartOdemesi::Dolu() const
{
    return !OperationId.trimmed().isEmpty() || !RRN.trimmed().isEmpty() ||
           !DocumentNr.trimmed().isEmpty();
}

TIadeEdilenKartOdemesi &IadeEdilenKartOdemesi()
{
    return g_iade;
}

// Assigns a fresh record instead of replacing the object, so references handed out earlier stay
// valid and see the emptied fields.
void IadeEdilenKartOdemesiniTemizle()
{
    g_iade = TIadeEdilenKartOdemesi();
}

QString IadeEdilecekKartOdemesiYokMesaji()
{
    return Tr("İade edilecek kart ödemesi bulunamadı. Kart iadesi yapılamaz.");
}

// Turns the terminal's receipt markup into plain text. For example, "A\blB\nC\clD" with literal
// backslashes becomes "AB", a line break and "C".
QString AshburnFisiniTemizle(const QString &text, bool islemFisi)
{
    QString t = text;
    t.remove(S("\\mc"));
    t.remove(S("\\imRANDOM.IMG"));
    t.remove(S("\\bl"));
    t.replace(S("\\n"), S("\r\n"));
    const int cl = t.indexOf(S("\\cl"));
    // The first \cl ends the receipt: the marker and whatever follows it are dropped.
    if (cl >= 0)
        t = t.left(cl);
    // The title is taken off transaction slips only; the end of day report passes false and keeps
    // its text.
    if (islemFisi)
        t.remove(S("KASSİR QƏBZİ"));
    return t;
}

// Receipt texts carry markup such as \mc, which is not a valid JSON escape. Doubling the
// backslashes makes the parser return the markup literally, in the form AshburnFisiniTemizle looks
// for.
QString AshburnOlayMetniniHazirla(const QString &text)
{
    QString t = text;
    t.replace(S("\\"), S("\\\\"));
    // Must follow the doubling: an escaped quote \" has just become \\", which would end the JSON
    // string early, so it is turned back into \".
    t.replace(S("\\\\\""), S("\\\""));
    return t;
}

// Gives the amount in hundredths. The product is rounded because 19.99 * 100 lies just below 1999
// in binary, and cutting off the fraction would give 1998.
qint64 AshburnKurusTutari(double amount)
{
    return std::llround(RoundAmount(-2, amount) * 100.0);
}

QString AshburnEcrVersiyonu()
{
    const QStringList parts = DosyaVersiyonuGetir().split(QLatin1Char('.'));
    return S("Brevon Mivo v") + QStringList(parts.mid(0, 3)).join(QLatin1Char('.'));
}

void HatayiTemizle(TECRUtility &u)
{
    u.pbl_strHataKodu.clear();
    u.pbl_strHataMesaji.clear();
}

void HatayiYaz(TECRUtility &u, const QString &code, const QString &message)
{
    u.pbl_strHataKodu = code;
    u.pbl_strHataMesaji = message;
}

// Merges the members of a result event into what is already held. A member that is absent leaves
// its field alone, so a status can be laid over a record begun from a receipt.
void TAshburnIslemDurumu::Oku(const JsonValue &p)
{
    const auto al = [&p](const char *name, QString &target) {
        if (UyeVar(p, name))
            target = Uye(p, name);
    };
    al("operationId", operationId);
    if (UyeVar(p, "documentNr")) {
        const QString nr = Uye(p, "documentNr");
        // A blank or "null" number keeps the receipt's.
        if (!nr.trimmed().isEmpty() && nr.trimmed() != QLatin1String("null"))
            documentNr = nr;
    }
    al("authCode", authCode);
    al("RRN", RRN);
    al("STAN", STAN);
    al("cardType", cardType);
    al("text", text);
    al("state", state);
    al("amount", amount);
    // Matches the whole text only; a longer text that merely contains this one stays as the
    // terminal sent it.
    if (text == QLatin1String("1026 - Action code"))
        text = Tr("1026 - Terminal kartının şirfrəsi səhf qeyd olunub");
}

// Writes the form KayittanOku reads back. The member names and the eventName value must stay the
// same in both, or records already stored can no longer be read.
QString TAshburnIslemDurumu::KayitMetni() const
{
    JsonValue o = JsonValue::Object();
    o.Add(S("eventName"), JsonValue::String(S("ONTRNSTATUS")));
    for (const auto &[name, value] :
         {std::pair{"documentNr", &documentNr}, std::pair{"operationId", &operationId},
          std::pair{"authCode", &authCode}, std::pair{"RRN", &RRN}, std::pair{"STAN", &STAN},
          std::pair{"cardType", &cardType}, std::pair{"text", &text}, std::pair{"state", &state},
          std::pair{"amount", &amount}})
        o.Add(S(name), JsonValue::String(*value));
    // The record keeps 4000 characters; the receipt yields first.
    o.Add(S("receiptText"), JsonValue::String(receiptText.left(2500)));
    return o.ToJson();
}

// Returns false for text that is not such a record and leaves the object untouched. On success the
// object is reset first, so no older value remains where the record lacks a member. A long receipt
// comes back cut to its first 2500 characters.
bool TAshburnIslemDurumu::KayittanOku(const QString &kayit)
{
    JsonValue o;
    if (!JsonReader::Parse(kayit, o) || !o.IsObject() ||
        Uye(o, "eventName") != QLatin1String("ONTRNSTATUS"))
        return false;
    *this = TAshburnIslemDurumu();
    documentNr = Uye(o, "documentNr");
    operationId = Uye(o, "operationId");
    authCode = Uye(o, "authCode");
    RRN = Uye(o, "RRN");
    STAN = Uye(o, "STAN");
    cardType = Uye(o, "cardType");
    text = Uye(o, "text");
    state = Uye(o, "state");
    amount = Uye(o, "amount");
    receiptText = Uye(o, "receiptText");
    return true;
}

// Meant to be asked after an exchange has failed: an OK reply carries a result code too and would
// also give true here.
bool TAshburnCevap::Reddetti() const
{
    // The service said no in words, or refused the token: nothing was done. A
    // reply without a result code, a 5xx or none at all may follow work done.
    if (!Cevaplandi)
        return false;
    if (Durum >= 200 && Durum <= 202)
        return SonucKoduVar;
    // Any other status, 400 for instance, counts as undecided even if it carries a result code.
    return Durum == 401;
}

// True only if the last open on this thread got as far as the empty queue reply. An open that
// failed, could not read an event or stopped at the limit leaves it false.
bool AshburnKuyruguSonunaKadarOkundu()
{
    return t_kuyrukSonunaKadar;
}

// --- the context of one operation --------------------------------------------

TAshburnBaglami::TAshburnBaglami(TECRUtility &u_)
    : u(u_)
    , m_s(TECRUtility::Oturum())
{
}

TAshburnBaglami::~TAshburnBaglami() = default;

Database *TAshburnBaglami::Db() const
{
    // The database is opened at first use, so operations that need none never open it; the
    // const_cast allows this from a const method.
    if (!m_db)
        const_cast<TAshburnBaglami *>(this)->m_db = std::make_unique<TVukVeritabani>();
    return m_db->Db();
}

bool TAshburnBaglami::LogAcik() const
{
    return m_s->CashBox.DetayliLog;
}

// Writes only while detailed logging is on. Retries and failed record writes call WriteEcrLog
// directly and so do not depend on that setting.
void TAshburnBaglami::Log(const QString &text) const
{
    if (LogAcik())
        WriteEcrLog(text);
}

QString TAshburnBaglami::Adres(const QString &path) const
{
    return S("http://") + m_s->BankaTerminali.IPNO + S(":") + m_s->BankaTerminali.PORTNO + path;
}

// Sends one POST and sorts the outcome. True means a status of 200 to 202 together with resultCode
// OK; otherwise the code and message are left in u. With acilis set no token is sent, and the
// caller judges the reply through status.
bool TAshburnBaglami::Exchange(const QString &name, const QString &path, const QString &token,
                               const QString *body, const QString &logBody, bool acilis,
                               JsonValue &reply, int *status)
{
    reply = JsonValue::Object();
    // Stays 0 when nothing was answered, which lets Ac tell silence from a refusal.
    if (status)
        *status = 0;
    // Reset before sending, so that after a failure Reddetti cannot judge by the previous
    // exchange.
    SonCevap = TAshburnCevap();
    Log(S("--- Pasabank ") + name + S(" Start ---"));
    bool ok = false;
    HttpExchange ex;
    BankaZamanAsimlariniKur(ex);
    ex.SetUrl(Adres(path));
    ex.SetMethod(HttpExchange::Method::Post);
    ex.SetFollowRedirects(true);
    ex.SetHeader("Content-Type", "application/json");
    if (!acilis)
        ex.SetHeader("Authorization", (S("Bearer ") + token).toUtf8());
    // A null body sends the POST without content, as closing the session does.
    if (body)
        ex.SetBody(body->toUtf8());
    // The log text is passed separately from the body, so the open can log its credentials masked
    // while sending them whole.
    Log(S("Gönderilen : ") + logBody);
    HttpReply r = ex.Execute();
    DeviceTiming::Duraklat(100);
    // An oversized reply is treated as no answer: it takes the connection error path, and Reddetti
    // will not read it as a refusal, since the work may have been done.
    if (r.answered && r.body.size() > kBankaEnBuyukCevap) {
        r.answered = false;
        r.errorText = BankaCevabiCokBuyukMetni();
    }
    if (!r.answered) {
        HatayiYaz(u, kBaglantiHatasi, r.errorText);
        if (!r.errorText.trimmed().isEmpty())
            Log(kBaglantiHatasi + S(" - (") + (IstisnaAdi.isEmpty() ? name : IstisnaAdi) + S(") ") +
                r.errorText);
    } else {
        if (status)
            *status = r.status;
        SonCevap.Cevaplandi = true;
        SonCevap.Durum = r.status;
        const QString text = SatirSonlariniDegistir(r.Text(), QString());
        // Only the masked text is stored and logged; the reply is parsed from the unmasked one,
        // because Ac needs the real access token.
        u.pbl_strDonusDegeri = MaskJsonSecrets(text);
        Log(S("Gelen : ") + MaskJsonSecrets(text));
        reply = Coz(text);
        SonCevap.SonucKoduVar = !Uye(reply, "resultCode").trimmed().isEmpty();
        const QString code = Uye(reply, "resultCode");
        const QString message = Uye(reply, "resultMessage");
        if (r.status >= 200 && r.status <= 202) {
            if (code == QLatin1String("OK")) {
                ok = true;
                // A successful close keeps the stored error, so the reason an operation failed
                // survives the end of its session.
                if (name != QLatin1String("ClosePos"))
                    HatayiTemizle(u);
            } else {
                HatayiYaz(u, code, message);
            }
        } else if (r.status == 401 && !acilis) {
            HatayiYaz(u, S("401"), kYetkisiz);
        } else {
            // A 401 to the open itself also lands here, as no token was sent that could be
            // refused; the service's own code and message are kept.
            HatayiYaz(u, code, message);
            if (!message.trimmed().isEmpty())
                Log(code.trimmed().isEmpty() ? message : code + S(" - ") + message);
        }
    }
    Log(S("----- Pasabank ") + name + S(" End -----"));
    return ok;
}

// Builds {"header":{"command":"CLOSEDOC"},"params":{...}}, the envelope shared by the commands
// sent here.
QString TAshburnBaglami::CommandBody(const QString &command, const JsonValue &params)
{
    JsonValue header = JsonValue::Object();
    header.Add(S("command"), JsonValue::String(command));
    JsonValue body = JsonValue::Object();
    body.Add(S("header"), header);
    body.Add(S("params"), params);
    return body.ToJson();
}

// A null logBody logs the body in the form JsonBosluklariniSil gives; any other value is logged as
// passed. The reply is copied out on failure too.
bool TAshburnBaglami::Command(const QString &name, const QString &command, const JsonValue &params,
                              const QString &token, const QString &logBody, JsonValue *reply)
{
    const QString body = CommandBody(command, params);
    JsonValue r;
    const bool ok = Exchange(name, S("/v102/executeposcmd"), token, &body,
                             logBody.isNull() ? JsonBosluklariniSil(body) : logBody, false, r);
    if (reply)
        *reply = r;
    return ok;
}

// Repeats the operation only while its error message contains the receive error text; other
// failures return at once. Starting from a counter of 0 there are at most seven tries: the sixth
// retry raises it to 6, and the next failure stops. The counter lives in u and is reset here only
// by success, so nested and later calls share it.
bool TAshburnBaglami::Tekrarla(const QString &name, const std::function<bool()> &operation)
{
    for (;;) {
        if (operation()) {
            u.pbl_iInlineRetryCount = 0;
            return true;
        }
        if (!u.pbl_strHataMesaji.contains(HttpExchange::kReceiveError) ||
            u.pbl_iInlineRetryCount > 5)
            return false;
        ++u.pbl_iInlineRetryCount;
        DeviceTiming::Duraklat(500);
        WriteEcrLog(S("----- Pasabank ") + name + S(" Retry (") +
                    QString::number(u.pbl_iInlineRetryCount) + S(") -----"));
    }
}

// Gives false both for a failed read and for an empty queue; a caller that must tell them apart
// calls fnPashaBankAshburnGetEvent itself.
bool TAshburnBaglami::OlayOku(const QString &token, QString &name, JsonValue &props)
{
    QString json;
    bool empty = false;
    // The read sets the name only if the reply has one, so an old name would otherwise pass for
    // the new event's.
    name.clear();
    if (!u.fnPashaBankAshburnGetEvent(token, name, json, empty) || empty)
        return false;
    props = Coz(json);
    return true;
}

// Polls until the handler answers Bitti. A failed read or an empty queue is just one more poll.
bool TAshburnBaglami::OlayBekle(
    const QString &token, int limitMs,
    const std::function<Olay(const QString &name, const JsonValue &props)> &handler)
{
    int polls = 0;
    for (;;) {
        DeviceTiming::Duraklat(400);
        ++polls;
        QString name;
        JsonValue props;
        if (OlayOku(token, name, props) && handler(name, props) == Olay::Bitti)
            return true;
        // Counts 400 ms per poll, not the clock: a limit of 1000 gives three polls. Time spent in
        // the requests comes on top, so the real wait is longer.
        if (polls * 400 >= limitMs)
            return false;
    }
}

// Makes up to five calls with 300 ms between them. Each call has its own retries inside, so a dead
// connection can take much longer than the pauses suggest.
bool TAshburnBaglami::BelgeyiKapat(const QString &token, const QString &documentNr,
                                   const QString &operationId)
{
    for (int attempt = 1;; ++attempt) {
        if (u.fnPashaBankAshburnCloseDoc(token, documentNr, operationId))
            return true;
        if (attempt >= 5)
            return false;
        DeviceTiming::Duraklat(300);
    }
}

// Removing the card and locking the device need the token, so both come before the close.
void TAshburnBaglami::OturumuBitir(const QString &token)
{
    u.fnPashaBankAshburnRemoveCard(token);
    u.PashaBankAshburnLockDevice(token);
    // A close that fails and then succeeds on a retry has already overwritten the error, so the
    // earlier one is put back. If the close fails for good, its own error stays.
    const QString code = u.pbl_strHataKodu, message = u.pbl_strHataMesaji;
    if (u.fnPashaBankAshburnClosePos(token)) {
        u.pbl_strHataKodu = code;
        u.pbl_strHataMesaji = message;
    }
}

// --- the operations of the session layer -------------------------------------

bool TECRUtility::fnPashaBankAshburnGetEvent(const QString &strToken, QString &strEventName,
                                             QString &strPropertiesJson, bool &boolQueueIsEmpty)
{
    TAshburnBaglami b(*this);
    // The event name is not reset here, unlike the other outputs; a caller that reuses its
    // variable must clear it first.
    boolQueueIsEmpty = false;
    strPropertiesJson.clear();
    // The request is not sent through Exchange: the text has to be prepared before parsing, and
    // the result code sits one level down, under result.
    HttpExchange ex;
    BankaZamanAsimlariniKur(ex);
    ex.SetUrl(b.Adres(S("/v102/getEvent")));
    ex.SetMethod(HttpExchange::Method::Get);
    ex.SetFollowRedirects(true);
    ex.SetHeader("Authorization", (S("Bearer ") + strToken).toUtf8());
    HttpReply r = ex.Execute();
    DeviceTiming::Duraklat(100);
    if (r.answered && r.body.size() > kBankaEnBuyukCevap) {
        r.answered = false;
        r.errorText = BankaCevabiCokBuyukMetni();
    }
    if (!r.answered) {
        HatayiYaz(*this, kBaglantiHatasi, r.errorText);
        b.Log(S("--- Pasabank GetEvent Start ---"));
        b.Log(S("Gönderilen : getEvent"));
        if (!r.errorText.trimmed().isEmpty())
            b.Log(kBaglantiHatasi + S(" - (GetEvent) ") + r.errorText);
        b.Log(S("----- Pasabank GetEvent End -----"));
        return false;
    }
    // Must come before the parse; receipt markup would otherwise make the text invalid JSON and
    // the event would be lost as an empty object.
    const QString text = AshburnOlayMetniniHazirla(r.Text());
    pbl_strDonusDegeri = text;
    b.Log(S("--- Pasabank GetEvent Start ---"));
    b.Log(S("Gönderilen : getEvent"));
    b.Log(S("Gelen : ") + SatirSonlariniDegistir(text, QString()));
    b.Log(S("----- Pasabank GetEvent End -----"));
    const JsonValue reply = Coz(text);
    if (r.status >= 200 && r.status <= 202) {
        if (UyeVar(reply, "eventName"))
            strEventName = Uye(reply, "eventName");
        const JsonValue *result = reply.Find(S("result"));
        // A named object, so that res can refer to it until the end. A reply without result then
        // reads as an empty code and is reported as a failure.
        const JsonValue none = JsonValue::Object();
        const JsonValue &res = result && result->IsObject() ? *result : none;
        const QString code = Uye(res, "resultCode");
        const QString message = Uye(res, "resultMessage");
        if (code != QLatin1String("OK")) {
            HatayiYaz(*this, code, message);
            return false;
        }
        HatayiTemizle(*this);
        // An empty queue is a success: the method returns true with the flag set and no
        // properties.
        if (message == kKuyrukBos) {
            boolQueueIsEmpty = true;
        } else if (const JsonValue *p = reply.Find(S("properties")); p && p->IsObject()) {
            strPropertiesJson = p->ToJson();
        }
        return true;
    }
    if (r.status == 401) {
        HatayiYaz(*this, S("401"), kYetkisiz);
    } else {
        HatayiYaz(*this, Uye(reply, "resultCode"), Uye(reply, "resultMessage"));
        if (!pbl_strHataMesaji.trimmed().isEmpty())
            b.Log(pbl_strHataKodu.trimmed().isEmpty()
                      ? pbl_strHataMesaji
                      : pbl_strHataKodu + S(" - ") + pbl_strHataMesaji);
    }
    return false;
}

namespace {

// The open itself, without the queue: true with the session's token.
bool Ac(TAshburnBaglami &b, QString &token)
{
    // The Exchange result is ignored, since the open is decided by status and accessToken.
    TECRUtility &u = b.u;
    const BankaTerminaliAyarlari &t = b.Ayarlar().BankaTerminali;
    JsonValue body = JsonValue::Object();
    body.Add(S("licenseToken"), JsonValue::String(t.MERCHANTID));
    body.Add(S("alias"), JsonValue::String(t.TERMINALID));
    body.Add(S("username"), JsonValue::String(QString()));
    body.Add(S("password"), JsonValue::String(QString()));
    const QString text = body.ToJson();
    JsonValue reply;
    // Exchange overwrites the error even with blanks. If the reply brings neither token nor code,
    // these values are put back.
    const QString oncekiKod = u.pbl_strHataKodu, oncekiMesaj = u.pbl_strHataMesaji;
    int status = 0;
    b.Exchange(S("OpenPos"), S("/v102/openpos"), QString(), &text, MaskedLogText(text), true, reply,
               &status);
    // Not answered, or another status: the exchange has set the error.
    if (status < 200 || status > 202)
        return false;
    const QString code = Uye(reply, "resultCode");
    const QString message = Uye(reply, "resultMessage");
    const QString accessToken = Uye(reply, "accessToken");
    // A token is enough whatever the result code says. It is saved so that a later open which
    // finds the terminal busy can go on with it.
    if (!accessToken.trimmed().isEmpty()) {
        token = accessToken;
        PBSonTokenKaydet(token, b.Db());
        HatayiTemizle(u);
        return true;
    }
    if (code == QLatin1String("ANOTHER_OPERATION_IN_PROGRESS")) {
        // The busy reply brought no token, so the last saved one is taken up again; without it the
        // session cannot be used and the open fails.
        token = PBSonTokenGetir(b.Db());
        if (token.trimmed().isEmpty()) {
            HatayiYaz(u, S("401"), kYetkisiz);
            return false;
        }
        HatayiTemizle(u);
        return true;
    }
    if (!code.isEmpty()) {
        HatayiYaz(u, code, message);
    } else {
        u.pbl_strHataKodu = oncekiKod;
        u.pbl_strHataMesaji = oncekiMesaj;
    }
    return false;
}

void AltSatiriTemizle(TECRUtility &u)
{
    u.WaitMsgAltMesajGizle();
}

// A leftover transaction that answers an open card request of this till: its
// status goes onto that request's record, where the request's next try (also
// after a restart) finds it.
bool AcikIstegeYaz(const TAshburnIslemDurumu &d)
{
    const QString nr = d.documentNr.trimmed();
    // A blank number identifies no request and must not match a record whose own number is empty.
    if (nr.isEmpty())
        return false;
    bool yazildi = false;
    // Each record is copied because its Cevap is changed before it is stored.
    for (TCihazDenemesi a : AcikDenemeler(TECRUtility::Oturum()->KSCODE, S("ASHBURN"))) {
        if (a.IstekNo != nr)
            continue;
        a.Cevap = d.KayitMetni();
        QString hata;
        // A failed write leaves the return value as it was. If no record was stored, the open
        // treats the leftover as nobody's and handles its slip itself.
        if (DenemeyiGuncelle(a, &hata))
            yazildi = true;
        else
            WriteEcrLog(S("Pasabank OpenPos: kart işleminin sonucu kayda yazılamadı (") + nr +
                        S("): ") + hata);
    }
    return yazildi;
}

// Closes a leftover's document (whatever the fifth attempt returns) and notes
// that the session must be finished and opened anew.
void BelgeyiKapatVeBirak(TAshburnBaglami &b, const QString &token, const TAshburnIslemDurumu &d,
                         bool &yeniden)
{
    b.BelgeyiKapat(token, d.documentNr, d.operationId);
    // Keeps a failed close from looking like a failed open. A declined leftover must therefore
    // write its error after this call.
    HatayiTemizle(b.u);
    yeniden = true;
}

} // namespace

bool TECRUtility::fnPashaBankAshburnOpenPos(QString &strToken)
{
    TAshburnBaglami b(*this);
    // Declared outside the retried step, because the second open further down depends on it.
    bool yeniden = false;
    const bool sonuc = b.Tekrarla(S("OpenPos"), [&] {
        // Cleared on every try, so a failed open does not keep the true of an earlier one.
        t_kuyrukSonunaKadar = false;
        // Only a failed open can cause a retry. Once there is a token the step returns true, even
        // if the queue could not be read to its end.
        if (!Ac(b, strToken))
            return false;
        // Empty the queue: receipts and results an earlier operation left.
        QList<TAshburnIslemDurumu> kalanlar;
        // Counts passes of the loop; a pass that handles a receipt may take a second event from
        // the queue.
        for (int i = 0;; ++i) {
            if (i >= kEnFazlaKuyrukOlayi) {
                b.Log(S("Pasabank OpenPos: olay kuyruğu %1 olaydan sonra boşaltılmadan bırakıldı.")
                          .arg(kEnFazlaKuyrukOlayi));
                break;
            }
            QString name, json;
            bool empty = false;
            // Called directly instead of through OlayOku, because only a queue reported empty, not
            // a failed read, may set the flag.
            if (!fnPashaBankAshburnGetEvent(strToken, name, json, empty)) {
                b.Log(S("Pasabank OpenPos: olay kuyruğu okunamadı."));
                break;
            }
            if (empty) {
                t_kuyrukSonunaKadar = true;
                break;
            }
            const JsonValue p = Coz(json);
            if (name == QLatin1String("ONPRINT")) {
                const QString receipt = Uye(p, "receiptText");
                // An end of day report belongs to no single payment: it raises the counter and is
                // printed, but opens no leftover and closes no document.
                if (receipt.contains(S("End of Day report")) || receipt.contains(S("GÜN SONU"))) {
                    const QString metin = AshburnFisiniTemizle(receipt, false);
                    if (!PBZNoArttir(b.Db()))
                        WriteEcrLog(S("Pasabank OpenPos: banka gün sonu sayacı (PBZNO) "
                                      "artırılamadı."));
                    UiThreadindeCalistir([&metin] { KrediKartiGunSonuYazdir(metin, true); });
                    continue;
                }
                AltSatiriTemizle(*this);
                TAshburnIslemDurumu d;
                d.receiptText = AshburnFisiniTemizle(receipt, true);
                // Taken from the receipt first; Oku keeps it if the status brings a blank number.
                d.documentNr = Uye(p, "documentNr");
                QString next;
                JsonValue np;
                // When the next event is the result, it completes this receipt at once. One that
                // arrives on a later pass is merged into the last receipt kept.
                if (b.OlayOku(strToken, next, np) && next == QLatin1String("ONTRNSTATUS"))
                    d.Oku(np);
                kalanlar << d;
            } else if (name == QLatin1String("ONTRNSTATUS")) {
                AltSatiriTemizle(*this);
                if (!kalanlar.isEmpty()) {
                    kalanlar.last().Oku(p);
                } else {
                    // A result without its receipt counts only for the request it answers.
                    TAshburnIslemDurumu d;
                    d.Oku(p);
                    // Without a matching open request, this result is neither printed nor is its
                    // document closed.
                    if (AcikIstegeYaz(d))
                        BelgeyiKapatVeBirak(b, strToken, d, yeniden);
                }
            }
        }
        // A failed read may have left an error, which must not reach the operation that asked for
        // the session.
        HatayiTemizle(*this);
        for (const TAshburnIslemDurumu &d : kalanlar) {
            // One that answers an open card request of this till is booked by that
            // request's next try, which prints its slip.
            const bool istegin = AcikIstegeYaz(d);
            // Follows the write to the request's record, so the result is already stored should
            // the till stop while the document is being closed.
            BelgeyiKapatVeBirak(b, strToken, d, yeniden);
            if (istegin)
                continue;
            const QDateTime none;
            if (d.Onaylandi()) {
                QString slipDetay;
                // The lambda uses locals by reference, so it has to finish before they go out of
                // scope.
                UiThreadindeCalistir([&] {
                    KrediKartiSlipiYazdir(slipDetay, 0, QString(), QString(), d.STAN, QString(),
                                          d.authCode, d.RRN, d.text, QString(), d.operationId,
                                          d.state, d.receiptText, d.cardType, none, none, 0);
                });
            } else {
                // Comes after the document's close, which clears the error. The open still
                // succeeds, and the caller finds the declined state and text here.
                HatayiYaz(*this, d.state, d.text);
                if (!d.receiptText.trimmed().isEmpty())
                    UiThreadindeCalistir([&] {
                        KrediKartiIslemSlipiYazdir(0, QString(), QString(), d.STAN, QString(),
                                                   d.authCode, d.RRN, d.text, QString(),
                                                   d.operationId, d.state, d.receiptText,
                                                   d.cardType, none, none, 0);
                    });
            }
        }
        if (yeniden) {
            // The session that found the leftover is closed now; the operation
            // that asked for a session gets a fresh one.
            b.OturumuBitir(strToken);
        }
        return true;
    });
    if (sonuc && yeniden) {
        // Ac clears the error on success, so that of a declined leftover is kept across the second
        // open. This open does not read the queue again.
        const QString code = pbl_strHataKodu, message = pbl_strHataMesaji;
        QString token;
        if (Ac(b, token)) {
            strToken = token;
            pbl_strHataKodu = code;
            pbl_strHataMesaji = message;
        }
    }
    return sonuc;
}

// Sends no body and logs a fixed word in its place.
bool TECRUtility::fnPashaBankAshburnClosePos(const QString &strToken)
{
    TAshburnBaglami b(*this);
    return b.Tekrarla(S("ClosePos"), [&] {
        JsonValue reply;
        return b.Exchange(S("ClosePos"), S("/v102/closepos"), strToken, nullptr, S("closepos"),
                          false, reply);
    });
}

// The service takes a list of operations per document; this call sends a list of one.
bool TECRUtility::fnPashaBankAshburnCloseDoc(const QString &strToken, const QString &strDocumentNr,
                                             const QString &strOperationId)
{
    TAshburnBaglami b(*this);
    return b.Tekrarla(S("CloseDoc"), [&] {
        JsonValue ops = JsonValue::Array();
        ops.Append(JsonValue::String(strOperationId));
        JsonValue p = JsonValue::Object();
        p.Add(S("documentNr"), JsonValue::String(strDocumentNr));
        p.Add(S("operations"), ops);
        return b.Command(S("CloseDoc"), S("CLOSEDOC"), p, strToken, QString());
    });
}

namespace {

// Lock device and remove card: the reply is logged, never judged.
void Bildir(TAshburnBaglami &b, const char *name, const char *command, const JsonValue &params,
            const QString &token, bool whiteSpaceRemoved)
{
    // Any answer ends the loop, whatever its status. Nothing here writes the stored error, which
    // is why OturumuBitir can send both commands before saving it.
    TECRUtility &u = b.u;
    const QString ad = S(name);
    for (;;) {
        b.Log(S("--- Pasabank ") + ad + S(" Start ---"));
        const QString body = TAshburnBaglami::CommandBody(S(command), params);
        HttpExchange ex;
        BankaZamanAsimlariniKur(ex);
        ex.SetUrl(b.Adres(S("/v102/executeposcmd")));
        ex.SetMethod(HttpExchange::Method::Post);
        ex.SetFollowRedirects(true);
        ex.SetHeader("Content-Type", "application/json");
        ex.SetHeader("Authorization", (S("Bearer ") + token).toUtf8());
        ex.SetBody(body.toUtf8());
        // The flag changes only the log line; the body sent is the same either way.
        b.Log(S("Gönderilen : ") + (whiteSpaceRemoved ? JsonBosluklariniSil(body) : body));
        const HttpReply r = ex.Execute();
        DeviceTiming::Duraklat(100);
        if (r.answered) {
            b.Log(S("Gelen : ") + SatirSonlariniDegistir(r.Text(), QString()));
            b.Log(S("----- Pasabank ") + ad + S(" End -----"));
            u.pbl_iInlineRetryCount = 0;
            return;
        }
        b.Log(S("(") + ad + S(") ") + r.errorText);
        b.Log(S("----- Pasabank ") + ad + S(" End -----"));
        if (!b.LogAcik() || !r.errorText.contains(HttpExchange::kReceiveError) ||
            u.pbl_iInlineRetryCount > 5)
            return;
        ++u.pbl_iInlineRetryCount;
        DeviceTiming::Duraklat(500);
        WriteEcrLog(S("----- Pasabank ") + ad + S(" Retry (") +
                    QString::number(u.pbl_iInlineRetryCount) + S(") -----"));
    }
}

} // namespace

void TECRUtility::PashaBankAshburnLockDevice(const QString &strToken)
{
    TAshburnBaglami b(*this);
    JsonValue p = JsonValue::Object();
    p.Add(S("idleText"), JsonValue::String(S("Welcome")));
    Bildir(b, "LockDevice", "LOCKDEVICE", p, strToken, true);
}

bool TECRUtility::fnPashaBankAshburnRemoveCard(const QString &strToken)
{
    TAshburnBaglami b(*this);
    JsonValue p = JsonValue::Object();
    p.Add(S("text"), JsonValue::String(S("Card Removed")));
    Bildir(b, "RemoveCard", "REMOVECARD", p, strToken, false);
    // Constant, since the outcome is only logged; it does not show that the card was removed.
    return true;
}

// Shows the text by unlocking the device with zero amounts and the message as its idle text.
bool TECRUtility::fnPashaBankAshburnMesajGoster(const QString &strMesaj, const QString &strToken)
{
    TAshburnBaglami b(*this);
    JsonValue p = JsonValue::Object();
    p.Add(S("posOperation"), JsonValue::Integer(0));
    p.Add(S("amount"), JsonValue::Integer(0));
    p.Add(S("cashBackAmount"), JsonValue::Integer(0));
    p.Add(S("currencyCode"), JsonValue::String(b.Ayarlar().BankaTerminali.CURRCODE));
    p.Add(S("idleText"), JsonValue::String(strMesaj));
    p.Add(S("language"), JsonValue::String(S("AZ")));
    p.Add(S("ecrVersion"), JsonValue::String(AshburnEcrVersiyonu()));
    // Built a second time only for the log, so the message appears there as it was sent.
    const QString body = TAshburnBaglami::CommandBody(S("UNLOCKDEVICE"), p);
    return b.Command(S("UnlockDeviceCustomMessage"), S("UNLOCKDEVICE"), p, strToken, body);
}
