#include "AshburnLink.h"

#include "ECRUtility.h"
#include "RoutinesNumbers.h"
#include "Session.h"
#include "ZCounters.h"
#include "app/Text.h"

namespace {

QString S(const char *text)
{
    return QString::fromUtf8(text);
}

const QString kKartiDaxilEdin = QStringLiteral("Kartı Daxil Edin");
const QString kZamanAsimiKodu = QStringLiteral("-1005");

QString XTusuMesaji()
{
    return Tr("Terminalda X düyməsi basılıb.");
}

QString ZamanAsimiMesaji()
{
    return Tr("Sorğu vaxtı bitdı. Ödəniş əməliyyatını təkrarlayın.");
}

double R2(double v)
{
    return RoundAmount(-2, v);
}

JsonValue Tutar(double amount)
{
    return JsonValue::Integer(AshburnKurusTutari(amount));
}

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
        const QString body = TAshburnBaglami::CommandBody(S("UNLOCKDEVICE"), p);
        if (!b.Command(S("UnlockDevice"), S("UNLOCKDEVICE"), p, token, body))
            return false;
        u.WaitMsgAltMesajGoster(kKartiDaxilEdin);
        return true;
    });
}

// A card command with its params built anew on every attempt (a repeated
// AUTHORIZE takes a new document number).
bool KartKomutu(TECRUtility &u, const char *logName, const char *command,
                const std::function<JsonValue(TAshburnBaglami &)> &params, const QString &token)
{
    TAshburnBaglami b(u);
    const QString name = S(logName);
    return b.Tekrarla(name, [&] {
        const JsonValue p = params(b);
        return b.Command(name, S(command), p, token, QString());
    });
}

enum class KartBekleme { Geldi, XTusu, ZamanAsimi };

KartBekleme KartiBekle(TAshburnBaglami &b, const QString &token)
{
    bool x = false;
    const bool ended = b.OlayBekle(token, b.Ayarlar().BankaTerminali.EMQDELAY * 1000,
                                   [&](const QString &name, const JsonValue &p) {
                                       if (name == QLatin1String("ONCARD"))
                                           return TAshburnBaglami::Olay::Bitti;
                                       if (name == QLatin1String("ONKBD")) {
                                           const JsonValue *k = p.Find(S("kbdKey"));
                                           if (k && k->Text() == QLatin1String("FR")) {
                                               x = true;
                                               return TAshburnBaglami::Olay::Bitti;
                                           }
                                       }
                                       return TAshburnBaglami::Olay::Devam;
                                   });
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
                               if (t && !t->Text().trimmed().isEmpty())
                                   u.WaitMsgAltMesajGoster(t->Text());
                               return TAshburnBaglami::Olay::Devam;
                           }
                           if (name == QLatin1String("ONPRINT")) {
                               u.WaitMsgAltMesajGizle();
                               if (const JsonValue *t = p.Find(S("receiptText")))
                                   d.receiptText = AshburnFisiniTemizle(t->Text(), true);
                               if (const JsonValue *n = p.Find(S("documentNr")))
                                   d.documentNr = n->Text();
                               QString next;
                               JsonValue np;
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

// What comes after the card command, for the payment and the refund: the
// result, the document closed, the state judged. `belgeGerekli`: a blank
// document number is still closed (payment) or closes nothing (refund).
bool Tamamla(TAshburnBaglami &b, const QString &token, TAshburnIslemDurumu &d, bool belgeGerekli,
             QString &gecKod, QString &gecMesaj)
{
    TECRUtility &u = b.u;
    if (!SonucuBekle(b, token, d)) {
        gecKod = kZamanAsimiKodu;
        gecMesaj = ZamanAsimiMesaji();
        return false;
    }
    if (belgeGerekli || !d.documentNr.trimmed().isEmpty()) {
        if (!b.BelgeyiKapat(token, d.documentNr, d.operationId))
            return false;
    }
    if (d.Onaylandi()) {
        HatayiTemizle(u);
        return true;
    }
    HatayiYaz(u, d.state, d.text);
    return false;
}

} // namespace

bool TECRUtility::fnPashaBankAshburnUnlockDevice(double fltAmount, const QString &strToken)
{
    return Unlock(*this, "UnlockDevice", 1, fltAmount, strToken);
}

bool TECRUtility::fnPashaBankAshburnUnlockDeviceTaksit(const QString &strToken)
{
    return Unlock(*this, "UnlockDevice", 0, 0, strToken);
}

bool TECRUtility::fnPashaBankAshburnUnlockDeviceVoid(double fltAmount, const QString &strToken)
{
    return Unlock(*this, "UnlockDevice Iade", 0, fltAmount, strToken);
}

bool TECRUtility::fnPashaBankAshburnUnlockDeviceIade(double fltAmount, const QString &strToken)
{
    return Unlock(*this, "UnlockDevice Iade", 3, fltAmount, strToken);
}

bool TECRUtility::fnPashaBankAshburnAuthorize(double fltAmount, const QString &strToken)
{
    return KartKomutu(
        *this, "Authorize", "AUTHORIZE",
        [&](TAshburnBaglami &b) {
            JsonValue p = JsonValue::Object();
            p.Add(S("amount"), Tutar(fltAmount));
            p.Add(S("cashBackAmount"), JsonValue::Integer(0));
            p.Add(S("currencyCode"), JsonValue::String(b.Ayarlar().BankaTerminali.CURRCODE));
            p.Add(S("documentNr"), JsonValue::String(OdemeBelgeNoGetir(b.Db())));
            p.Add(S("panL4Digit"), JsonValue::String(QString()));
            return p;
        },
        strToken);
}

bool TECRUtility::fnPashaBankAshburnInstallment(double fltAmount, int iInstallmentCount,
                                                const QString &strToken)
{
    return KartKomutu(
        *this, "Installment", "INSTALLMENT",
        [&](TAshburnBaglami &b) {
            JsonValue p = JsonValue::Object();
            p.Add(S("amount"), Tutar(fltAmount));
            p.Add(S("currencyCode"), JsonValue::String(b.Ayarlar().BankaTerminali.CURRCODE));
            p.Add(S("installmentPaymentCount"), JsonValue::Integer(iInstallmentCount));
            p.Add(S("installmentProvider"), JsonValue::String(QString()));
            p.Add(S("documentNr"), JsonValue::String(OdemeBelgeNoGetir(b.Db())));
            p.Add(S("panL4Digit"), JsonValue::String(QString()));
            return p;
        },
        strToken);
}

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

bool TECRUtility::fnPashaBankAshburnCloseDay(const QString &strToken)
{
    return KartKomutu(
        *this, "CloseDay", "CLOSEDAY",
        [&](TAshburnBaglami &b) {
            JsonValue p = JsonValue::Object();
            p.Add(S("operatorId"), JsonValue::String(b.Ayarlar().CashierCode));
            p.Add(S("operatorName"), JsonValue::String(b.Ayarlar().CashierName));
            return p;
        },
        strToken);
}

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
    pbl_iInlineRetryCount = 0;
    QString token;
    if (!fnPashaBankAshburnOpenPos(token))
        return false;
    TAshburnBaglami b(*this);
    QString gecKod, gecMesaj;
    bool sonuc = false;
    try {
        const bool acildi = taksit > 0 ? fnPashaBankAshburnUnlockDeviceTaksit(token)
                                       : fnPashaBankAshburnUnlockDevice(tutar, token);
        if (acildi) {
            switch (KartiBekle(b, token)) {
            case KartBekleme::XTusu:
                gecKod = kZamanAsimiKodu;
                gecMesaj = XTusuMesaji();
                break;
            case KartBekleme::ZamanAsimi:
                gecKod = kZamanAsimiKodu;
                gecMesaj = ZamanAsimiMesaji();
                break;
            case KartBekleme::Geldi:
                if (taksit > 0 ? fnPashaBankAshburnInstallment(tutar, taksit, token)
                               : fnPashaBankAshburnAuthorize(tutar, token))
                    sonuc = Tamamla(b, token, d, true, gecKod, gecMesaj);
                break;
            }
        }
    } catch (const std::exception &e) {
        HatayiYaz(*this, S("-1003"), QString::fromUtf8(e.what()));
        sonuc = false;
    }
    Sonuclar(d, strReceiptText, strDocumentNr, strCloseDocReceiptText, strOperationId, strAuthCode,
             strRRN, strStan, strCardType, strText, strState);
    b.OturumuBitir(token);
    if (!gecKod.isEmpty())
        HatayiYaz(*this, gecKod, gecMesaj);
    return sonuc && gecKod.isEmpty();
}

bool TECRUtility::fnPashaBankAshburnIadeAl(QString &strReceiptText, QString &strDocumentNr,
                                           QString &strCloseDocReceiptText, QString &strOperationId,
                                           QString &strAuthCode, QString &strRRN, QString &strStan,
                                           QString &strCardType, QString &strText,
                                           QString &strState)
{
    const double tutar = pbl_fltBankaTutari;
    const TIadeEdilenKartOdemesi iade = IadeEdilenKartOdemesi();
    TAshburnIslemDurumu d;
    Sonuclar(d, strReceiptText, strDocumentNr, strCloseDocReceiptText, strOperationId, strAuthCode,
             strRRN, strStan, strCardType, strText, strState);
    // No flow has named the payment: nothing goes out with empty ids.
    if (!iade.Dolu()) {
        HatayiYaz(*this, QString(), IadeEdilecekKartOdemesiYokMesaji());
        return false;
    }
    QString token;
    if (!fnPashaBankAshburnOpenPos(token))
        return false;
    TAshburnBaglami b(*this);
    QString gecKod, gecMesaj;
    bool sonuc = false;
    try {
        const bool ayniGun = PBZNoGetir(b.Db()) == iade.PBZNo;
        const bool acildi = ayniGun ? fnPashaBankAshburnUnlockDeviceVoid(tutar, token)
                                    : fnPashaBankAshburnUnlockDeviceIade(tutar, token);
        KartBekleme kart = KartBekleme::Geldi;
        if (acildi && !ayniGun)
            kart = KartiBekle(b, token);
        if (!acildi) {
        } else if (kart == KartBekleme::XTusu) {
            gecKod = kZamanAsimiKodu;
            gecMesaj = XTusuMesaji();
        } else if (kart == KartBekleme::ZamanAsimi) {
            gecKod = kZamanAsimiKodu;
            gecMesaj = ZamanAsimiMesaji();
        } else {
            bool gonderildi = false;
            if (!ayniGun)
                gonderildi = fnPashaBankAshburnRefund(tutar, iade.DocumentNr, iade.RRN, token);
            else if (R2(tutar) != R2(iade.Amount))
                gonderildi =
                    fnPashaBankAshburnVoidPartial(tutar, iade.Amount, iade.OperationId, token);
            else
                gonderildi = fnPashaBankAshburnVoid(iade.OperationId, token);
            if (gonderildi)
                sonuc = Tamamla(b, token, d, false, gecKod, gecMesaj);
        }
    } catch (const std::exception &e) {
        HatayiYaz(*this, S("-1003"), QString::fromUtf8(e.what()));
        sonuc = false;
    }
    Sonuclar(d, strReceiptText, strDocumentNr, strCloseDocReceiptText, strOperationId, strAuthCode,
             strRRN, strStan, strCardType, strText, strState);
    b.OturumuBitir(token);
    if (!gecKod.isEmpty())
        HatayiYaz(*this, gecKod, gecMesaj);
    return sonuc && gecKod.isEmpty();
}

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
            const QString code = pbl_strHataKodu, message = pbl_strHataMesaji;
            fnPashaBankAshburnClosePos(token);
            HatayiYaz(*this, code, message);
            return false;
        }
        const bool geldi = b.OlayBekle(token, 15000, [&](const QString &name, const JsonValue &p) {
            if (name != QLatin1String("ONPRINT"))
                return TAshburnBaglami::Olay::Devam;
            const JsonValue *t = p.Find(S("receiptText"));
            strGelenCevap = AshburnFisiniTemizle(t ? t->Text() : QString(), false);
            PBZNoArttir(b.Db());
            HatayiTemizle(*this);
            sonuc = true;
            return TAshburnBaglami::Olay::Bitti;
        });
        zamanAsimi = !geldi;
    } catch (const std::exception &e) {
        HatayiYaz(*this, S("-1003"), QString::fromUtf8(e.what()));
        sonuc = false;
    }
    const QString code = pbl_strHataKodu, message = pbl_strHataMesaji;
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
