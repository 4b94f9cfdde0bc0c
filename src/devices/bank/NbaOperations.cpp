#include "Nba.h"

#include <functional>

#include "Ashburn.h"
#include "AshburnLink.h"
#include "DeviceTiming.h"
#include "ECRUtility.h"
#include "HttpExchange.h"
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

const QString kOnaylandi = QStringLiteral("approved");
const QString kOnaylanmadi = QStringLiteral("not approved");
const QString kIptal = QStringLiteral("cancelled");

enum class Cagri { Baslat, Durum, Gunsonu };

// A member as the service's client reads it: strings and numbers as their
// text, true and false as words; anything else cannot be read.
bool Oku(const JsonValue &o, const char *name, QString &target)
{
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
    explicit TNbaBaglami(TECRUtility &u_)
        : u(u_)
        , m_s(TECRUtility::Oturum())
    {
    }

    TECRUtility &u;
    const SessionValues &Ayarlar() const { return *m_s; }
    Database *Db()
    {
        if (!m_db)
            m_db = std::make_unique<TVukVeritabani>();
        return m_db->Db();
    }
    void Log(const QString &text) const
    {
        if (m_s->CashBox.DetayliLog)
            WriteEcrLog(text);
    }

    // One request. True for a 2xx reply that is a JSON object (`reply`, and
    // `text` the cleaned reply); otherwise the error fields tell why.
    bool Exchange(Cagri cagri, const QString &body, JsonValue &reply, QString &text);
    // Runs the call again after a transport failure while the shared counter allows.
    bool Tekrarla(const QString &name, const std::function<bool()> &call);

private:
    std::shared_ptr<const SessionValues> m_s;
    std::unique_ptr<TVukVeritabani> m_db;
};

bool TNbaBaglami::Exchange(Cagri cagri, const QString &body, JsonValue &reply, QString &text)
{
    reply = JsonValue::Object();
    text.clear();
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
    const auto log = [&](const QString &line) {
        if (cagri == Cagri::Durum)
            durumSatirlari << line;
        else
            Log(line);
    };
    if (cagri != Cagri::Durum)
        Log(S("--- Pasabank NBA ") + ad + S(" Start ---"));

    HttpExchange ex;
    ex.SetUrl(S("http://") + m_s->BankaTerminali.IPNO + S(":") + m_s->BankaTerminali.PORTNO +
              S(path));
    ex.SetMethod(HttpExchange::Method::Post);
    ex.SetFollowRedirects(true);
    ex.SetHeader("apikey", Deployment::Value(S("NbaApiKey"), QString()).toUtf8());
    ex.SetHeader("Content-Type", "application/json");
    ex.SetBody(body.toUtf8());
    log(S("Gönderilen : ") + body);
    const HttpReply r = ex.Execute();
    DeviceTiming::Duraklat(100);

    bool ok = false;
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
        const QString masked = MaskJsonSecrets(text);
        u.pbl_strDonusDegeri = masked;
        log(S("Gelen : ") + (cagri == Cagri::Durum
                                 ? MaskedLogText(SatirSonlariniDegistir(text, QString()))
                                 : masked));
        if (r.status >= 200 && r.status <= 202) {
            QString error;
            if (!JsonReader::Parse(text, reply, &error) || !reply.IsObject()) {
                reply = JsonValue::Object();
                istisna(error.isEmpty() ? S("JSON object expected") : error);
            } else {
                ok = true;
            }
        } else if (r.status == 401) {
            HatayiYaz(u, S("401"), S("Unauthorized (Access token)"));
        } else if (r.status == 400) {
            HatayiYaz(u, S("400"), S("Busy"));
        } else {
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
    QString &strStatus, &strReceiptText, &strTrnID, &strPan, &strBatchDate, &strBatchID,
        &strTerminalID, &strMerchantID, &strBankRefNo, &strRRN, &strResponseCode, &strApprovalCode,
        &strStan, &strEntryMode;
};

// Polls the transaction until it is final or the limit has passed.
bool SonucuBekle(TECRUtility &u, TNbaSonucu &o)
{
    const int limitMs = TECRUtility::Oturum()->BankaTerminali.EMQDELAY * 1000;
    o.strReceiptText.clear();
    bool bekliyor = true;
    QString state;
    int polls = 0;
    for (;;) {
        DeviceTiming::Duraklat(400);
        ++polls;
        QString status, resultJson, errorReceipt, merchantReceipt, customerReceipt;
        if (u.fnPashaBankNBATransactionStatus(o.strTrnID, status, resultJson, errorReceipt,
                                              merchantReceipt, customerReceipt) &&
            (status == kOnaylandi || status == kOnaylanmadi)) {
            bekliyor = false;
            o.strReceiptText = status == kOnaylandi
                                   ? NbaFisMetni({merchantReceipt, customerReceipt})
                                   : NbaFisMetni({errorReceipt});
            JsonValue r;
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
            o.strStatus = status;
            break;
        }
        if (qint64(polls) * 400 >= limitMs)
            break;
    }
    if (bekliyor) {
        HatayiYaz(u, S("-1005"), ZamanAsimiMesaji());
        return false;
    }
    if (o.strStatus == kOnaylandi) {
        HatayiTemizle(u);
        return true;
    }
    HatayiYaz(u, state, o.strStatus);
    return false;
}

} // namespace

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

bool TECRUtility::fnPashaBankNBATransactionStart(const QString &strType, double fltAmount,
                                                 QString &strTrnID, QString &strStatus,
                                                 QString &strState)
{
    TNbaBaglami b(*this);
    return b.Tekrarla(S("Transaction"), [&] {
        QList<QPair<QString, QString>> members{{S("type"), strType},
                                               {S("amount"), NbaTutarMetni(fltAmount)}};
        if (strType == QLatin1String("refund") || strType == QLatin1String("void")) {
            const TIadeEdilenKartOdemesi &iade = IadeEdilenKartOdemesi();
            members << qMakePair(S("stan"), iade.STAN) << qMakePair(S("rrn"), iade.RRN)
                    << qMakePair(S("authcode"), iade.ApprovalCode);
        }
        JsonValue reply;
        QString text;
        if (!b.Exchange(Cagri::Baslat, NbaIstekGovdesi(members), reply, text))
            return false;
        Oku(reply, "trnid", strTrnID);
        Oku(reply, "status", strStatus);
        Oku(reply, "state", strState);
        if (strTrnID.trimmed().isEmpty()) {
            HatayiYaz(*this, strStatus, strState);
            return false;
        }
        HatayiTemizle(*this);
        return true;
    });
}

bool TECRUtility::fnPashaBankNBATransactionStatus(const QString &strTrnID, QString &strStatus,
                                                  QString &strResultJson, QString &strErrorReceipt,
                                                  QString &strMerchantReceipt,
                                                  QString &strCustomerReceipt)
{
    TNbaBaglami b(*this);
    JsonValue reply;
    QString text;
    if (!b.Exchange(Cagri::Durum, NbaIstekGovdesi({{S("trnid"), strTrnID}}), reply, text))
        return false;
    HatayiTemizle(*this);
    QString state;
    Oku(reply, "status", strStatus);
    Oku(reply, "state", state);
    strResultJson = reply.ToJson();
    DiziOku(reply, "errorreceipt", strErrorReceipt);
    DiziOku(reply, "merchantreceipt", strMerchantReceipt);
    DiziOku(reply, "customerreceipt", strCustomerReceipt);
    if (strStatus == kIptal) {
        HatayiYaz(*this, strStatus, state);
        return false;
    }
    return true;
}

bool TECRUtility::fnPashaBankNBASettlementStart(QString &strGelenCevap,
                                                QString &strSettlementReceipt, QString &strStatus,
                                                QString &strState)
{
    TNbaBaglami b(*this);
    return b.Tekrarla(S("Settlement"), [&] {
        JsonValue reply;
        QString text;
        if (!b.Exchange(Cagri::Gunsonu, NbaIstekGovdesi({}), reply, text))
            return false;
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
    strTrnID.clear();
    QString state;
    if (!fnPashaBankNBATransactionStart(S("sale"), pbl_fltBankaTutari, strTrnID, strStatus, state))
        return false;
    TNbaSonucu o{strStatus,       strReceiptText,  strTrnID,      strPan,       strBatchDate,
                 strBatchID,      strTerminalID,   strMerchantID, strBankRefNo, strRRN,
                 strResponseCode, strApprovalCode, strStan,       strEntryMode};
    return SonucuBekle(*this, o);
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
    const TIadeEdilenKartOdemesi iade = IadeEdilenKartOdemesi();
    // No flow has named the payment: a refund without its references is not sent.
    if (!iade.Dolu()) {
        HatayiYaz(*this, QString(), IadeEdilecekKartOdemesiYokMesaji());
        return false;
    }
    const double tutar = pbl_fltBankaTutari;
    TNbaBaglami b(*this);
    const bool iptal = PBZNoGetir(b.Db()) == iade.PBZNo &&
                       b.Ayarlar().BankaTerminali.TERMINALID == iade.TerminalId &&
                       RoundAmount(-2, iade.Amount) == RoundAmount(-2, tutar);
    QString state;
    if (!fnPashaBankNBATransactionStart(iptal ? S("void") : S("refund"), tutar, strTrnID, strStatus,
                                        state))
        return false;
    TNbaSonucu o{strStatus,       strReceiptText,  strTrnID,      strPan,       strBatchDate,
                 strBatchID,      strTerminalID,   strMerchantID, strBankRefNo, strRRN,
                 strResponseCode, strApprovalCode, strStan,       strEntryMode};
    return SonucuBekle(*this, o);
}

bool TECRUtility::fnPashaBankNBAGunsonu(QString &strGelenCevap)
{
    pbl_iInlineRetryCount = 0;
    QString cevap, fis, status, state;
    if (!fnPashaBankNBASettlementStart(cevap, fis, status, state))
        return false;
    strGelenCevap = NbaFisMetni({fis});
    JsonValue reply;
    JsonReader::Parse(cevap, reply);
    Oku(reply, "state", state);
    Oku(reply, "status", status);
    if (status != kOnaylandi) {
        HatayiYaz(*this, state, status);
        return false;
    }
    HatayiTemizle(*this);
    TNbaBaglami b(*this);
    PBZNoArttir(b.Db());
    return true;
}
