/*
 * Runs card payments, refunds and the end of day on the Ashburn terminal. The payment and refund
 * methods hand BankaIsleminiCalistir two callbacks: Gonder sends through KartIslemiGonder in a
 * session of its own, and Sor asks AshburnSor what became of an open request. Inside a session the
 * order is unlock, card, command, result, document close, session end. Card commands go out once,
 * and an unknown outcome is kept apart from a refusal; unlock and end of day may be repeated.
 * Errors travel in the shared pbl_strHataKodu and pbl_strHataMesaji, which later steps can
 * overwrite, so they are copied early.
 */
#include "AshburnLink.h"

#include <optional>

#include "BankAttempt.h"
#include "DeviceAttempts.h"
#include "ECRUtility.h"
#include "Logs.h"
#include "RoutinesNumbers.h"
#include "Session.h"
#include "ZCounters.h"
#include "app/Text.h"

namespace {

// Some literals passed here hold letters outside ASCII, so they are decoded as UTF-8.
QString S(const char *text)
{
    return QString::fromUtf8(text);
}

const QString kKartiDaxilEdin = QStringLiteral("Kartı Daxil Edin");
// Shared by the timeouts and the X key; the message text tells them apart.
const QString kZamanAsimiKodu = QStringLiteral("-1005");

QString XTusuMesaji()
{
    return Tr("Terminalda X düyməsi basılıb.");
}

QString ZamanAsimiMesaji()
{
    return Tr("Sorğu vaxtı bitdı. Ödəniş əməliyyatını təkrarlayın.");
}

// Used on both sides of the full-or-partial test of a refund, so that a tiny floating-point
// difference does not turn a full void into a partial one.
double R2(double v)
{
    return RoundAmount(-2, v);
}

// The service takes amounts as whole minor units: 19.99 is sent as 1999.
JsonValue Tutar(double amount)
{
    return JsonValue::Integer(AshburnKurusTutari(amount));
}

// Prepares the terminal for the operation that follows. The wrappers choose posOperation: 1 for a
// payment, 0 for instalments and for a same-day void, 3 for a refund. It charges nothing, so
// unlike a card command it may run under Tekrarla.
bool Unlock(TECRUtility &u, const char *logName, int posOperation, double amount,
            const QString &token)
{
    TAshburnBaglami b(u);
    b.IstisnaAdi = S(logName);
    return b.Tekrarla(S("UnlockDevice"), [&] {
        JsonValue p = JsonValue::Object();
        p.Add(S("posOperation"), JsonValue::Integer(posOperation));
        p.Add(S("amount"), Tutar(amount));
        p.Add(S("cashBackAmount"), JsonValue::Integer(0));
        p.Add(S("currencyCode"), JsonValue::String(b.Ayarlar().BankaTerminali.CURRCODE));
        p.Add(S("idleText"), JsonValue::String(kKartiDaxilEdin));
        p.Add(S("language"), JsonValue::String(S("AZ")));
        p.Add(S("ecrVersion"), JsonValue::String(AshburnEcrVersiyonu()));
        // The same body text that Command builds from p is passed along for the log.
        const QString body = TAshburnBaglami::CommandBody(S("UNLOCKDEVICE"), p);
        if (!b.Command(S("UnlockDevice"), S("UNLOCKDEVICE"), p, token, body))
            return false;
        // Shown only after the terminal accepted the unlock, when it is ready for a card.
        u.WaitMsgAltMesajGoster(kKartiDaxilEdin);
        return true;
    });
}

// A card command. It may move money, so it goes out once: a lost answer is
// settled by asking the terminal, never by sending it again. `cevap` tells
// whether the service refused it or its fate is unknown.
bool KartKomutu(TECRUtility &u, const char *logName, const char *command,
                const std::function<JsonValue(TAshburnBaglami &)> &params, const QString &token,
                TAshburnCevap *cevap = nullptr)
{
    TAshburnBaglami b(u);
    const QString name = S(logName);
    // Built once, before the send. The callback gets the link because some parameters come from
    // its settings or its store connection.
    const JsonValue p = params(b);
    const bool ok = b.Command(name, S(command), p, token, QString());
    // A success gives later repeatable commands their full number of retries again.
    if (ok)
        u.pbl_iInlineRetryCount = 0;
    // Copied on failure too, since that is when the caller has to tell a refusal from a lost
    // answer.
    if (cevap)
        *cevap = b.SonCevap;
    return ok;
}

// The end of day moves no money: a receive error is repeated as the service expects.
bool TekrarlananKomut(TECRUtility &u, const char *logName, const char *command,
                      const std::function<JsonValue(TAshburnBaglami &)> &params,
                      const QString &token)
{
    TAshburnBaglami b(u);
    const QString name = S(logName);
    // The parameters are built inside the lambda, so each repeat sends freshly read values.
    return b.Tekrarla(name,
                      [&] { return b.Command(name, S(command), params(b), token, QString()); });
}

// How the wait for a card ended: card presented, X key pressed, or time run out.
enum class KartBekleme { Geldi, XTusu, ZamanAsimi };

KartBekleme KartiBekle(TAshburnBaglami &b, const QString &token)
{
    bool x = false;
    // EMQDELAY is multiplied by 1000 to get milliseconds, so a setting of 60 waits up to 60000 ms.
    const bool ended = b.OlayBekle(token, b.Ayarlar().BankaTerminali.EMQDELAY * 1000,
                                   [&](const QString &name, const JsonValue &p) {
                                       if (name == QLatin1String("ONCARD"))
                                           return TAshburnBaglami::Olay::Bitti;
                                       if (name == QLatin1String("ONKBD")) {
                                           const JsonValue *k = p.Find(S("kbdKey"));
                                           // Only the key reported as "FR" ends the wait; other
                                           // keys leave it running.
                                           if (k && k->Text() == QLatin1String("FR")) {
                                               x = true;
                                               return TAshburnBaglami::Olay::Bitti;
                                           }
                                       }
                                       return TAshburnBaglami::Olay::Devam;
                                   });
    // Both the card and the key end the wait with true, so the flag x is needed to tell them
    // apart.
    if (!ended)
        return KartBekleme::ZamanAsimi;
    return x ? KartBekleme::XTusu : KartBekleme::Geldi;
}

// The result wait: the terminal's texts, its receipt and the status.
bool SonucuBekle(TAshburnBaglami &b, const QString &token, TAshburnIslemDurumu &d)
{
    TECRUtility &u = b.u;
    return b.OlayBekle(token, b.Ayarlar().BankaTerminali.EMQDELAY * 1000,
                       [&](const QString &name, const JsonValue &p) {
                           if (name == QLatin1String("ONDISPLAYTEXT")) {
                               const JsonValue *t = p.Find(S("displayText"));
                               // A blank text is skipped, which leaves the last message readable.
                               if (t && !t->Text().trimmed().isEmpty())
                                   u.WaitMsgAltMesajGoster(t->Text());
                               return TAshburnBaglami::Olay::Devam;
                           }
                           if (name == QLatin1String("ONPRINT")) {
                               u.WaitMsgAltMesajGizle();
                               // The receipt is stored in d at once, because the status arrives in
                               // a separate event and both belong to one result.
                               if (const JsonValue *t = p.Find(S("receiptText")))
                                   d.receiptText = AshburnFisiniTemizle(t->Text(), true);
                               if (const JsonValue *n = p.Find(S("documentNr")))
                                   d.documentNr = n->Text();
                               QString next;
                               JsonValue np;
                               // The status normally follows the receipt, so the next event is
                               // read right here. If it is not the status, the wait goes on with
                               // the receipt already kept.
                               if (b.OlayOku(token, next, np) &&
                                   next == QLatin1String("ONTRNSTATUS")) {
                                   d.Oku(np);
                                   return TAshburnBaglami::Olay::Bitti;
                               }
                               return TAshburnBaglami::Olay::Devam;
                           }
                           if (name == QLatin1String("ONTRNSTATUS")) {
                               u.WaitMsgAltMesajGizle();
                               d.Oku(p);
                               return TAshburnBaglami::Olay::Bitti;
                           }
                           return TAshburnBaglami::Olay::Devam;
                       });
}

// Copies one result into the callers' output parameters. The callers run it first with an empty d,
// so an early exit leaves no old values behind, and again at the end with the real result. No
// receipt of the document close is handed out, hence that text is always cleared.
void Sonuclar(const TAshburnIslemDurumu &d, QString &strReceiptText, QString &strDocumentNr,
              QString &strCloseDocReceiptText, QString &strOperationId, QString &strAuthCode,
              QString &strRRN, QString &strStan, QString &strCardType, QString &strText,
              QString &strState)
{
    strReceiptText = d.receiptText;
    strDocumentNr = d.documentNr;
    strCloseDocReceiptText.clear();
    strOperationId = d.operationId;
    strAuthCode = d.authCode;
    strRRN = d.RRN;
    strStan = d.STAN;
    strCardType = d.cardType;
    strText = d.text;
    strState = d.state;
}

// How one card operation's send ended, for its attempt record.
struct TAshburnGonderim
{
    // The operation's own error, held apart from the shared error fields.
    QString kod, mesaj;
    bool gonderildi = false; // the card command went out
};

// To be called right after the failing step: ending the session can replace the shared error.
void HatayiAl(const TECRUtility &u, TAshburnGonderim &g)
{
    g.kod = u.pbl_strHataKodu;
    g.mesaj = u.pbl_strHataMesaji;
}

// One card operation in a session of its own: unlock, the card (when
// `kartBekle`), the card command (`komut`, sent once), the result, the
// document closed and the session finished. A declined or refused request is
// Reddedildi; one whose answer or result did not come is Belirsiz: the
// terminal may have done it, and its next session's queue will tell.
// `belgeGerekli`: a blank document number is still closed (payment) or closes
// nothing (refund).
TGonderimSonucu KartIslemiGonder(TECRUtility &u, const std::function<bool(const QString &)> &unlock,
                                 bool kartBekle,
                                 const std::function<TGonderimSonucu(const QString &)> &komut,
                                 bool belgeGerekli, TAshburnIslemDurumu &d, TAshburnGonderim &g)
{
    d = TAshburnIslemDurumu();
    g = TAshburnGonderim();
    QString token;
    // Without a session no card command can have gone out, so this counts as a refusal and not as
    // an unknown outcome. There is no session to end here either.
    if (!u.fnPashaBankAshburnOpenPos(token)) {
        HatayiAl(u, g);
        return TGonderimSonucu::Reddedildi;
    }
    TAshburnBaglami b(u);
    // Stays a refusal until the card command has gone out; up to then the terminal cannot have
    // moved money.
    TGonderimSonucu sonuc = TGonderimSonucu::Reddedildi;
    try {
        if (!unlock(token)) {
            HatayiAl(u, g);
        } else {
            // A same-day void comes with kartBekle false and goes straight to the command, because
            // it names the payment by its id and needs no card.
            switch (kartBekle ? KartiBekle(b, token) : KartBekleme::Geldi) {
            case KartBekleme::XTusu:
                g.kod = kZamanAsimiKodu;
                g.mesaj = XTusuMesaji();
                break;
            case KartBekleme::ZamanAsimi:
                g.kod = kZamanAsimiKodu;
                g.mesaj = ZamanAsimiMesaji();
                break;
            case KartBekleme::Geldi: {
                // KayitYok means the command was held back because its number could not be
                // recorded. It is reported as a refusal with gonderildi false, while Tamam,
                // Reddedildi and Belirsiz count as sent.
                const TGonderimSonucu gitti = komut(token);
                g.gonderildi = gitti != TGonderimSonucu::KayitYok;
                if (gitti != TGonderimSonucu::Tamam) {
                    HatayiAl(u, g);
                    sonuc = gitti == TGonderimSonucu::Belirsiz ? TGonderimSonucu::Belirsiz
                                                               : TGonderimSonucu::Reddedildi;
                    break;
                }
                // The service accepted the command but no status came in time. The card may have
                // been charged, so the outcome is Belirsiz and must be asked for later.
                if (!SonucuBekle(b, token, d)) {
                    g.kod = kZamanAsimiKodu;
                    g.mesaj = ZamanAsimiMesaji();
                    sonuc = TGonderimSonucu::Belirsiz;
                    break;
                }
                bool kapandi = true;
                // A payment closes its document even when the number is blank; a void or refund
                // does so only when the terminal named one. A skipped close counts as closed.
                if (belgeGerekli || !d.documentNr.trimmed().isEmpty())
                    kapandi = b.BelgeyiKapat(token, d.documentNr, d.operationId);
                if (d.Onaylandi()) {
                    // The card is charged: a document the terminal would not close
                    // does not undo that.
                    if (!kapandi)
                        WriteEcrLog(S("Pasabank: onaylanan işlemin belgesi kapatılamadı (") +
                                    d.documentNr + S("): ") + u.pbl_strHataKodu + S(" - ") +
                                    u.pbl_strHataMesaji);
                    sonuc = TGonderimSonucu::Tamam;
                } else {
                    // A declined request reports the terminal's state and text as its error. If
                    // the document close failed as well, the shared fields hold that newer error
                    // and it is reported instead.
                    if (kapandi) {
                        g.kod = d.state;
                        g.mesaj = d.text;
                    } else {
                        HatayiAl(u, g);
                    }
                    sonuc = TGonderimSonucu::Reddedildi;
                }
                break;
            }
            }
        }
    } catch (const std::exception &e) {
        g.kod = S("-1003");
        g.mesaj = QString::fromUtf8(e.what());
        // Once the command is marked as sent, an exception says nothing about the card, so the
        // outcome becomes unknown. An approval already established is kept.
        if (g.gonderildi && sonuc != TGonderimSonucu::Tamam)
            sonuc = TGonderimSonucu::Belirsiz;
    }
    // Reached after success, refusal, timeout and a caught exception alike, so the opened session
    // is finished on each of these paths. The operation's error is already in g by now.
    b.OturumuBitir(token);
    return sonuc;
}

// The fate of an open card request: a new session's queue holds the result of
// a request the terminal did, and the session open writes it onto the
// request's record (also when another operation opened that session).
TDenemeSonucu AshburnSor(TECRUtility &u, const TCihazDenemesi &den, TAshburnIslemDurumu &d,
                         QString &cevap, double &cihazTutari)
{
    // The card command never went out (no number was given to it).
    if (den.IstekNo.trimmed().isEmpty())
        return TDenemeSonucu::Islenmedi;
    // Reads the attempt record afresh from the store, since the session open may have written to
    // it after den was loaded. Returns nothing while the record holds no readable result;
    // otherwise it fills d, cevap and the amount, and an approval means done.
    const auto kayittan = [&]() -> std::optional<TDenemeSonucu> {
        const std::optional<TCihazDenemesi> kayit = DenemeGetir(den.Guid);
        if (!kayit || !d.KayittanOku(kayit->Cevap))
            return std::nullopt;
        cevap = kayit->Cevap;
        cihazTutari = BankaKurusMetnindenTutar(d.amount);
        return d.Onaylandi() ? TDenemeSonucu::Islendi : TDenemeSonucu::Reddetti;
    };
    // A result that is already recorded settles the question without opening a session.
    if (const auto bilinen = kayittan())
        return *bilinen;
    QString token;
    // If the terminal cannot be reached, the request stays open: the error text goes into cevap
    // and the fate remains unknown.
    if (!u.fnPashaBankAshburnOpenPos(token)) {
        cevap = u.pbl_strHataKodu + S(" - ") + u.pbl_strHataMesaji;
        return TDenemeSonucu::Bilinmiyor;
    }
    // Read right after the open, because the flag describes this thread's latest session open.
    const bool sonunaKadar = AshburnKuyruguSonunaKadarOkundu();
    TAshburnBaglami b(u);
    b.OturumuBitir(token);
    // Second look, now that opening the session has had its chance to store the result. If there
    // is still none, a queue read to its end means the request was not done, and a partly read one
    // leaves it unknown.
    if (const auto bilinen = kayittan())
        return *bilinen;
    // A queue that could not be read to its end says nothing of what it held.
    return sonunaKadar ? TDenemeSonucu::Islenmedi : TDenemeSonucu::Bilinmiyor;
}

// Shared by the direct Authorize call and the payment flow, which differ only in where documentNr
// comes from. The cash-back amount is always 0 and the card digits are sent empty.
JsonValue AuthorizeParams(TAshburnBaglami &b, double amount, const QString &documentNr)
{
    JsonValue p = JsonValue::Object();
    p.Add(S("amount"), Tutar(amount));
    p.Add(S("cashBackAmount"), JsonValue::Integer(0));
    p.Add(S("currencyCode"), JsonValue::String(b.Ayarlar().BankaTerminali.CURRCODE));
    p.Add(S("documentNr"), JsonValue::String(documentNr));
    p.Add(S("panL4Digit"), JsonValue::String(QString()));
    return p;
}

// Differs from AuthorizeParams in that it carries the instalment count and an empty provider, and
// has no cash-back amount.
JsonValue InstallmentParams(TAshburnBaglami &b, double amount, int count, const QString &documentNr)
{
    JsonValue p = JsonValue::Object();
    p.Add(S("amount"), Tutar(amount));
    p.Add(S("currencyCode"), JsonValue::String(b.Ayarlar().BankaTerminali.CURRCODE));
    p.Add(S("installmentPaymentCount"), JsonValue::Integer(count));
    p.Add(S("installmentProvider"), JsonValue::String(QString()));
    p.Add(S("documentNr"), JsonValue::String(documentNr));
    p.Add(S("panL4Digit"), JsonValue::String(QString()));
    return p;
}

// A card command sent once, judged for the attempt record.
TGonderimSonucu KomutSonucu(bool ok, const TAshburnCevap &c)
{
    if (ok)
        return TGonderimSonucu::Tamam;
    // Only an answer recognised as a refusal proves that nothing was done. Any other failure may
    // have reached the terminal, so it must not be reported as a refusal.
    return c.Reddetti() ? TGonderimSonucu::Reddedildi : TGonderimSonucu::Belirsiz;
}

} // namespace

bool TECRUtility::fnPashaBankAshburnUnlockDevice(double fltAmount, const QString &strToken)
{
    return Unlock(*this, "UnlockDevice", 1, fltAmount, strToken);
}

// Instalments unlock with amount 0; the real amount follows in the INSTALLMENT command.
bool TECRUtility::fnPashaBankAshburnUnlockDeviceTaksit(const QString &strToken)
{
    return Unlock(*this, "UnlockDevice", 0, 0, strToken);
}

// Shares its log name with the refund unlock; the two differ in posOperation, 0 here and 3 there.
bool TECRUtility::fnPashaBankAshburnUnlockDeviceVoid(double fltAmount, const QString &strToken)
{
    return Unlock(*this, "UnlockDevice Iade", 0, fltAmount, strToken);
}

bool TECRUtility::fnPashaBankAshburnUnlockDeviceIade(double fltAmount, const QString &strToken)
{
    return Unlock(*this, "UnlockDevice Iade", 3, fltAmount, strToken);
}

// Draws a new document number itself and writes no attempt record. The payment flow does not use
// this method, because it must store the number before sending.
bool TECRUtility::fnPashaBankAshburnAuthorize(double fltAmount, const QString &strToken)
{
    return KartKomutu(
        *this, "Authorize", "AUTHORIZE",
        [&](TAshburnBaglami &b) {
            return AuthorizeParams(b, fltAmount, OdemeBelgeNoGetir(b.Db()));
        },
        strToken);
}

bool TECRUtility::fnPashaBankAshburnInstallment(double fltAmount, int iInstallmentCount,
                                                const QString &strToken)
{
    return KartKomutu(
        *this, "Installment", "INSTALLMENT",
        [&](TAshburnBaglami &b) {
            return InstallmentParams(b, fltAmount, iInstallmentCount, OdemeBelgeNoGetir(b.Db()));
        },
        strToken);
}

// Names the earlier payment by document number and RRN, where the voids use the operation id.
bool TECRUtility::fnPashaBankAshburnRefund(double fltAmount, const QString &strDocumentNr,
                                           const QString &strRRN, const QString &strToken)
{
    return KartKomutu(
        *this, "Refund", "REFUND",
        [&](TAshburnBaglami &b) {
            JsonValue p = JsonValue::Object();
            p.Add(S("amount"), Tutar(fltAmount));
            p.Add(S("currencyCode"), JsonValue::String(b.Ayarlar().BankaTerminali.CURRCODE));
            p.Add(S("documentNr"), JsonValue::String(strDocumentNr));
            p.Add(S("RRN"), JsonValue::String(strRRN));
            return p;
        },
        strToken);
}

bool TECRUtility::fnPashaBankAshburnVoid(const QString &strOperationId, const QString &strToken)
{
    return KartKomutu(
        *this, "Void", "VOID",
        [&](TAshburnBaglami &) {
            JsonValue p = JsonValue::Object();
            p.Add(S("operationId"), JsonValue::String(strOperationId));
            return p;
        },
        strToken);
}

// Sends both amounts: voiding 20.00 of a 50.00 payment gives voidAmount 2000 and originalAmount
// 5000.
bool TECRUtility::fnPashaBankAshburnVoidPartial(double fltVoidAmount, double fltOriginalAmount,
                                                const QString &strOperationId,
                                                const QString &strToken)
{
    return KartKomutu(
        *this, "VoidPartial", "VOIDPARTIAL",
        [&](TAshburnBaglami &) {
            JsonValue p = JsonValue::Object();
            p.Add(S("operationId"), JsonValue::String(strOperationId));
            p.Add(S("voidAmount"), Tutar(fltVoidAmount));
            p.Add(S("originalAmount"), Tutar(fltOriginalAmount));
            return p;
        },
        strToken);
}

// Sent through the repeating helper, so the cashier's code and name are read again for each try.
bool TECRUtility::fnPashaBankAshburnCloseDay(const QString &strToken)
{
    return TekrarlananKomut(
        *this, "CloseDay", "CLOSEDAY",
        [&](TAshburnBaglami &b) {
            JsonValue p = JsonValue::Object();
            p.Add(S("operatorId"), JsonValue::String(b.Ayarlar().CashierCode));
            p.Add(S("operatorName"), JsonValue::String(b.Ayarlar().CashierName));
            return p;
        },
        strToken);
}

// Takes a card payment. The amount and the instalment count come from pbl_fltBankaTutari and
// pbl_iBankaTaksitSayisi and are copied first, so unlock, command and attempt record work with the
// same figures. A count above 0 selects the instalment command.
bool TECRUtility::fnPashaBankAshburnOdemeAl(int iInstallmentCount, QString &strReceiptText,
                                            QString &strDocumentNr, QString &strCloseDocReceiptText,
                                            QString &strOperationId, QString &strAuthCode,
                                            QString &strRRN, QString &strStan, QString &strCardType,
                                            QString &strText, QString &strState)
{
    const double tutar = pbl_fltBankaTutari;
    const int taksit = pbl_iBankaTaksitSayisi;
    Q_UNUSED(iInstallmentCount);
    TAshburnIslemDurumu d;
    Sonuclar(d, strReceiptText, strDocumentNr, strCloseDocReceiptText, strOperationId, strAuthCode,
             strRRN, strStan, strCardType, strText, strState);
    // d and g live outside the callbacks because both the sending and the later query fill them,
    // and the final copy reads whichever result came last.
    TAshburnGonderim g;
    TDenemeIslemleri ops;
    ops.Gonder = [&](TCihazDenemesi &den, QString &cevap, QString &hata) {
        // Each send starts with the full number of retries for the unlock.
        pbl_iInlineRetryCount = 0;
        const auto unlock = [&](const QString &token) {
            return taksit > 0 ? fnPashaBankAshburnUnlockDeviceTaksit(token)
                              : fnPashaBankAshburnUnlockDevice(tutar, token);
        };
        const auto komut = [&](const QString &token) {
            TAshburnBaglami b(*this);
            // A number already on the record is used again, so the request and its record keep the
            // same one.
            if (den.IstekNo.trimmed().isEmpty()) {
                // The number goes onto the record before the request leaves.
                den.IstekNo = OdemeBelgeNoGetir(b.Db());
                QString h;
                // Without a stored number a lost answer could not be traced back, so nothing is
                // sent when drawing or saving it fails. The reason from the save goes into the
                // message.
                if (den.IstekNo.trimmed().isEmpty() || !DenemeyiGuncelle(den, &h)) {
                    HatayiYaz(*this, QString(),
                              Tr("İşlem kaydı yazılamadı, POS cihazına gönderilmedi: ") + h);
                    return TGonderimSonucu::KayitYok;
                }
            }
            TAshburnCevap c;
            const bool ok = taksit > 0
                                ? KartKomutu(
                                      *this, "Installment", "INSTALLMENT",
                                      [&](TAshburnBaglami &bb) {
                                          return InstallmentParams(bb, tutar, taksit, den.IstekNo);
                                      },
                                      token, &c)
                                : KartKomutu(
                                      *this, "Authorize", "AUTHORIZE",
                                      [&](TAshburnBaglami &bb) {
                                          return AuthorizeParams(bb, tutar, den.IstekNo);
                                      },
                                      token, &c);
            // Turns the plain success flag and the kind of answer into the three outcomes
            // KartIslemiGonder works with.
            return KomutSonucu(ok, c);
        };
        const TGonderimSonucu s = KartIslemiGonder(*this, unlock, true, komut, true, d, g);
        // An unknown outcome leaves the answer empty, so a half-filled result is not taken for the
        // terminal's final word.
        cevap = s == TGonderimSonucu::Belirsiz ? QString() : d.KayitMetni();
        hata = g.mesaj;
        return s;
    };
    ops.Sor = [&](const TCihazDenemesi &den, QString &cevap, double &cihazTutari) {
        return AshburnSor(*this, den, d, cevap, cihazTutari);
    };
    const bool ok = BankaIsleminiCalistir(*this, S("ASHBURN"), S("SALE"), tutar, QString(), ops,
                                          g.kod, g.mesaj, g.gonderildi);
    if (ok) {
        TAshburnBaglami b(*this);
        // Keeps the current counter with the payment. A refund compares a payment's counter with
        // the one then current to choose between void and refund.
        BankaIslemi().PBZNo = PBZNoGetir(b.Db());
    }
    Sonuclar(d, strReceiptText, strDocumentNr, strCloseDocReceiptText, strOperationId, strAuthCode,
             strRRN, strStan, strCardType, strText, strState);
    return ok;
}

bool TECRUtility::fnPashaBankAshburnIadeAl(QString &strReceiptText, QString &strDocumentNr,
                                           QString &strCloseDocReceiptText, QString &strOperationId,
                                           QString &strAuthCode, QString &strRRN, QString &strStan,
                                           QString &strCardType, QString &strText,
                                           QString &strState)
{
    const double tutar = pbl_fltBankaTutari;
    // A copy, so the callbacks keep working with the same payment even if the shared one is
    // cleared meanwhile.
    const TIadeEdilenKartOdemesi iade = IadeEdilenKartOdemesi();
    TAshburnIslemDurumu d;
    Sonuclar(d, strReceiptText, strDocumentNr, strCloseDocReceiptText, strOperationId, strAuthCode,
             strRRN, strStan, strCardType, strText, strState);
    // No flow has named the payment: nothing goes out with empty ids.
    if (!iade.Dolu()) {
        HatayiYaz(*this, QString(), IadeEdilecekKartOdemesiYokMesaji());
        return false;
    }
    bool ayniGun = false;
    {
        TAshburnBaglami b(*this);
        // fnPashaBankAshburnGunsonu raises this counter, so an equal number means no end of day
        // has been recorded since the payment.
        ayniGun = PBZNoGetir(b.Db()) == iade.PBZNo;
    }
    TAshburnGonderim g;
    TDenemeIslemleri ops;
    ops.Gonder = [&](TCihazDenemesi &, QString &cevap, QString &hata) {
        const auto unlock = [&](const QString &token) {
            // The unlock has to match the command chosen below, so both depend on ayniGun.
            return ayniGun ? fnPashaBankAshburnUnlockDeviceVoid(tutar, token)
                           : fnPashaBankAshburnUnlockDeviceIade(tutar, token);
        };
        const auto komut = [&](const QString &token) {
            TAshburnCevap c;
            bool ok = false;
            if (!ayniGun)
                ok = KartKomutu(
                    *this, "Refund", "REFUND",
                    [&](TAshburnBaglami &b) {
                        JsonValue p = JsonValue::Object();
                        p.Add(S("amount"), Tutar(tutar));
                        p.Add(S("currencyCode"),
                              JsonValue::String(b.Ayarlar().BankaTerminali.CURRCODE));
                        p.Add(S("documentNr"), JsonValue::String(iade.DocumentNr));
                        p.Add(S("RRN"), JsonValue::String(iade.RRN));
                        return p;
                    },
                    token, &c);
            else if (R2(tutar) != R2(iade.Amount))
                ok = KartKomutu(
                    *this, "VoidPartial", "VOIDPARTIAL",
                    [&](TAshburnBaglami &) {
                        JsonValue p = JsonValue::Object();
                        p.Add(S("operationId"), JsonValue::String(iade.OperationId));
                        p.Add(S("voidAmount"), Tutar(tutar));
                        p.Add(S("originalAmount"), Tutar(iade.Amount));
                        return p;
                    },
                    token, &c);
            else
                ok = KartKomutu(
                    *this, "Void", "VOID",
                    [&](TAshburnBaglami &) {
                        JsonValue p = JsonValue::Object();
                        p.Add(S("operationId"), JsonValue::String(iade.OperationId));
                        return p;
                    },
                    token, &c);
            return KomutSonucu(ok, c);
        };
        // Only a refund waits for the card. belgeGerekli is false, so a result without a document
        // number closes nothing.
        const TGonderimSonucu s = KartIslemiGonder(*this, unlock, !ayniGun, komut, false, d, g);
        cevap = s == TGonderimSonucu::Belirsiz ? QString() : d.KayitMetni();
        hata = g.mesaj;
        return s;
    };
    ops.Sor = [&](const TCihazDenemesi &den, QString &cevap, double &cihazTutari) {
        // AshburnSor may already have filled d from the record, so the check below compares the
        // operation id it read there.
        const TDenemeSonucu s = AshburnSor(*this, den, d, cevap, cihazTutari);
        // The refunded payment's own result is no answer to the refund.
        if ((s == TDenemeSonucu::Islendi || s == TDenemeSonucu::Reddetti) &&
            !iade.OperationId.isEmpty() && d.operationId == iade.OperationId) {
            // Emptied so that the payment's receipt and ids are not handed out as those of the
            // refund; the amount is set to -1 for the same reason.
            d = TAshburnIslemDurumu();
            cihazTutari = -1;
            return TDenemeSonucu::Islenmedi;
        }
        return s;
    };
    // The terminal files the refund's result under the refunded payment's number.
    const QString no = iade.DocumentNr.trimmed().isEmpty() ? iade.OperationId : iade.DocumentNr;
    // A partial void is also recorded as VOID; only a refund after the end of day is recorded as
    // REFUND.
    const bool ok = BankaIsleminiCalistir(*this, S("ASHBURN"), ayniGun ? S("VOID") : S("REFUND"),
                                          tutar, no, ops, g.kod, g.mesaj, g.gonderildi);
    if (ok) {
        TAshburnBaglami b(*this);
        BankaIslemi().PBZNo = PBZNoGetir(b.Db());
    }
    Sonuclar(d, strReceiptText, strDocumentNr, strCloseDocReceiptText, strOperationId, strAuthCode,
             strRRN, strStan, strCardType, strText, strState);
    return ok;
}

// Closes the terminal's day and then raises the local counter. True needs both the receipt event
// and a stored counter; if storing fails, the result is false although strGelenCevap already holds
// the receipt.
bool TECRUtility::fnPashaBankAshburnGunsonu(QString &strGelenCevap)
{
    strGelenCevap.clear();
    QString token;
    if (!fnPashaBankAshburnOpenPos(token))
        return false;
    TAshburnBaglami b(*this);
    bool sonuc = false, zamanAsimi = false;
    try {
        if (!fnPashaBankAshburnCloseDay(token)) {
            // Closing the session can overwrite the shared error, so the reason of the refused end
            // of day is saved first and written back after.
            const QString code = pbl_strHataKodu, message = pbl_strHataMesaji;
            fnPashaBankAshburnClosePos(token);
            HatayiYaz(*this, code, message);
            return false;
        }
        // Waits up to 15 seconds for the receipt and passes over other events. The receipt is
        // taken as the sign that the day was closed, so the counter is raised here and not when
        // the command is accepted.
        const bool geldi = b.OlayBekle(token, 15000, [&](const QString &name, const JsonValue &p) {
            if (name != QLatin1String("ONPRINT"))
                return TAshburnBaglami::Olay::Devam;
            const JsonValue *t = p.Find(S("receiptText"));
            // A missing text gives an empty receipt and still counts as a closed day. The false
            // keeps the caption that is cut from transaction receipts.
            strGelenCevap = AshburnFisiniTemizle(t ? t->Text() : QString(), false);
            if (PBZNoArttir(b.Db())) {
                HatayiTemizle(*this);
                sonuc = true;
            } else {
                HatayiYaz(*this, QString(), BankaGunSonuSayaciYazilamadiMetni());
            }
            return TAshburnBaglami::Olay::Bitti;
        });
        // Remembered and reported only after the session is closed, so that the close cannot
        // replace the timeout error.
        zamanAsimi = !geldi;
    } catch (const std::exception &e) {
        HatayiYaz(*this, S("-1003"), QString::fromUtf8(e.what()));
        // The handler may have set this to true before the exception came.
        sonuc = false;
    }
    const QString code = pbl_strHataKodu, message = pbl_strHataMesaji;
    // A successful close must not wipe the outcome of the end of day, so the saved error is
    // restored. When the close fails, its own error stays, but the return value does not change.
    if (fnPashaBankAshburnClosePos(token)) {
        pbl_strHataKodu = code;
        pbl_strHataMesaji = message;
    }
    if (zamanAsimi) {
        HatayiYaz(*this, kZamanAsimiKodu, Tr("Gözləmə vaxtı."));
        return false;
    }
    return sonuc;
}
