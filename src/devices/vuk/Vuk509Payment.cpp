/*
 * Takes, refunds and reprints card payments on a terminal through JSON requests sent by
 * TVukIstegi. A sale goes to StartPayment through DenemeIleGonder, which is handed one callback
 * that sends the payment and one that asks for the result under the same reference; with no open
 * attempt, that question is also put once beforehand. The sale works on dxMemOdeme, a copy of the
 * caller's payment rows that is copied back at the end, while a refund writes to the caller's rows
 * directly. Results come back as a bool, with the reason for a failure in pbl_strHataKodu and
 * pbl_strHataMesaji.
 */
#include "DeviceAttempts.h"
#include "DeviceThreads.h"
#include "ECRUtility.h"
#include "JsonDyn.h"
#include "Logs.h"
#include "MessageHelpers.h"
#include "RoutinesNumbers.h"
#include "RoutinesText.h"
#include "Session.h"
#include "VukLink.h"
#include "app/Text.h"
#include "db/Query.h"

namespace {

QString S(const char *text)
{
    return QString::fromUtf8(text);
}

// Stored as the error code when a TVukHatasi was caught, that is when no answer came or the answer
// could not be read. Codes reported by the terminal are stored as they came.
const QString kIletisimHatasi = QStringLiteral("-1003");

// Gecikme times 1000 is the wait in milliseconds, so 30 gives 30000 before VukZamanAsimi scales
// it. Zero or a negative value takes the HTTP default.
int KisaSure(const VukAyarlari &a)
{
    return VukZamanAsimi(a.Gecikme > 0 ? a.Gecikme * 1000
                                       : HttpExchange::kDefaultTransferTimeoutMs);
}

// The first card payment row, made current; false when there is none.
bool IlkKartOdemesi(MemTable &o)
{
    // The cursor is part of the result: returning from inside the loop leaves it on the match, and
    // callers then edit or read the current row without seeking again.
    for (o.First(); !o.Eof(); o.Next()) {
        if (o.FieldByName(S("TYPE_")).AsInteger() == 1)
            return true;
    }
    return false;
}

// A column the table does not have is passed over silently. The caller must have put the row in
// edit state and must post it.
void AlanaYaz(MemTable &t, const char *field, const QVariant &value)
{
    if (t.HasField(S(field)))
        t.FieldByName(S(field)).SetValue(value);
}

// The card details of a completed payment into the first card row.
void KartBilgileriniYaz(MemTable &o, const JsonValue &reply)
{
    if (!IlkKartOdemesi(o))
        return;
    o.Edit();
    // VukMetin gives an empty text for a path it cannot read, so a detail absent from the reply
    // overwrites the column with an empty value.
    AlanaYaz(o, "POSACQID", VukMetin(&reply, S("Data.acquirerReference")));
    AlanaYaz(o, "POSAUTHCODE", VukMetin(&reply, S("Data.authorizationCode")));
    AlanaYaz(o, "POSBATCHNUM", VukMetin(&reply, S("Data.batchNo")));
    AlanaYaz(o, "POSTERMINALID", VukMetin(&reply, S("Data.transactionNo")));
    // The reply holds the card number as the terminal sent it; it is masked here, before it
    // reaches the table.
    AlanaYaz(o, "SERIALNO", VukKartNo(VukMetin(&reply, S("Data.cardNo"))));
    AlanaYaz(o, "OWING", VukMetin(&reply, S("Data.retrievalReferenceNo")));
    o.Post();
}

// Sale and refund both send this as AdditionalInfo, so a change here affects the two of them. Only
// the receipt width comes from the settings.
JsonValue EkBilgi(const VukAyarlari &a)
{
    JsonValue info = JsonValue::Object();
    info.Add(S("isResponseBeforePrintEnabled"), JsonValue::Bool(true));
    info.Add(S("print"), JsonValue::Bool(true));
    info.Add(S("isCustomerReceiptPrintEnabled"), JsonValue::Bool(true));
    info.Add(S("isMerchantReceiptPrintEnabled"), JsonValue::Bool(true));
    info.Add(S("receiptImage"), JsonValue::Bool(false));
    info.Add(S("receiptWidth"), JsonValue::String(a.FisGenisligi));
    return info;
}

// "HasError" and "HasAbondon" count as true unless they say false.
bool Bayrak(const JsonValue &reply, const char *name)
{
    // When the value cannot be read, the left side of the return is already true. A reply with
    // HasError false but no HasAbondon is therefore still treated as refused.
    bool v = true;
    return !TJsonDyn::TryGetBool(&reply, S(name), v) || v;
}

// The reading of a StartPayment or CancelPayment reply; true when the card
// operation went through.
bool OdemeCevabiniOku(TECRUtility &u, TVukIstegi &istek, const HttpReply &reply,
                      std::unique_ptr<JsonValue> &json, const char *reddedildi,
                      const char *tamamlanamadi)
{
    // Outside 200 to 202 the body is not read and json stays null; a 503 gives the message "503
    // Error". The error code is not set here, which is why both callers clear it when they start.
    if (reply.status < 200 || reply.status > 202) {
        u.pbl_strHataMesaji = QString::number(reply.status) + S(" Error");
        return false;
    }
    // Coz throws rather than returning null, so json can be dereferenced below. The callers catch
    // the TVukHatasi.
    json = TVukIstegi::Coz(reply);
    const QString mesaj = VukMetin(json.get(), S("Message"));
    const QString kod = VukMetin(json.get(), S("ErrorCode"));
    qint64 sira = 0;
    // Done before the outcome is judged, so a refused payment also brings the stored counter in
    // line with the terminal. Zero is left out because VukIslemSiraNoYaz would store it as 1.
    if (TJsonDyn::TryGetInt64(json.get(), S("TransactionHandle.TransactionSequence"), sira) &&
        sira != 0)
        VukIslemSiraNoYaz(istek.Db(), sira);
    if (Bayrak(*json, "HasError") || Bayrak(*json, "HasAbondon")) {
        u.pbl_strHataKodu = kod;
        u.pbl_strHataMesaji = mesaj.trimmed().isEmpty() ? S(reddedildi) : mesaj;
        return false;
    }
    // Compared as text, so a missing value counts as not completed. Success needs an explicit true
    // here as well as both flags above being false.
    if (VukMetin(json.get(), S("Data.isSuccessful")) != S("true")) {
        u.pbl_strHataKodu = kod;
        u.pbl_strHataMesaji = mesaj.trimmed().isEmpty() ? S(tamamlanamadi) : mesaj;
        return false;
    }
    u.pbl_strHataKodu.clear();
    u.pbl_strHataMesaji.clear();
    return true;
}

// An empty result means that no terminal is preselected, and the caller then leaves
// SelectedTerminals out of the request.
QString TerminalKodu(Database *db, MemTable &o)
{
    if (!db || o.IsEmpty())
        return QString();
    // The last payment row decides, not the first card row. This moves the cursor, so the caller
    // has to read the amount before calling.
    o.Last();
    if (o.FieldByName(S("TYPE_")).AsInteger() != 1 || !o.HasField(S("BNACCREF")))
        return QString();
    Query q(*db);
    // Several rows may match the card reference; the order makes the one with the lowest
    // LOGICALREF win.
    const QString sql = db->GetDialect().FirstRows(
        S("SELECT CODE FROM BV_CARDS XXNOLOCKXX WHERE TYPE_ = 16 AND CARDREF = :R "
          "ORDER BY LOGICALREF"),
        1);
    if (!q.OpenSql(sql, {{S("R"), o.FieldByName(S("BNACCREF")).AsInteger()}}) || q.IsEmpty())
        return QString();
    return q.FieldByName(S("CODE")).AsString();
}

} // namespace

// Returns the parsed reply even when it reports an error, and null when it is not readable JSON.
// The HTTP status is not looked at, and a request without an answer leaves as a TVukHatasi.
std::unique_ptr<JsonValue>
TECRUtility::fnVuk509SatisSonucunuAlDetayli(const QString &, const QString &OrderNoControlGuid)
{
    TVukIstegi istek(*this, TVukModu::Vuk509);
    JsonValue sonuc = JsonValue::Object();
    // StartPayment passes the reference through the same ParantezsizMetin; the two forms must stay
    // equal or the terminal would be asked about a different reference.
    sonuc.Add(S("SaleReference"), JsonValue::String(ParantezsizMetin(OrderNoControlGuid)));
    JsonValue body = JsonValue::Object();
    body.Add(S("PaymentResult"), sonuc);
    body.Add(S("TransactionHandle"), istek.TransactionHandle());
    const HttpReply reply = istek.Gonder(S("/GetPaymentResult"), body, KisaSure(istek.Ayarlar()));
    std::unique_ptr<JsonValue> json = TJsonDyn::Parse(reply.Text());
    bool hata = false;
    if (json && TJsonDyn::TryGetBool(json.get(), S("HasError"), hata) && hata) {
        const QString kod = VukMetin(json.get(), S("ErrorCode")).trimmed();
        // 5059: the terminal has no earlier result for the reference.
        if (kod != S("5059")) {
            // The message goes in last, so a "%d" inside the terminal's own text is not replaced.
            // A code that is not a number shows as 0.
            const QString mesaj = Tr("Hata [%d]: %s")
                                      .replace(S("%d"), QString::number(kod.toInt()))
                                      .replace(S("%s"), VukMetin(json.get(), S("Message")));
            // The query may run on a worker thread, so the notice is handed to the UI thread; the
            // text is captured by value.
            UiThreadindeCalistir([mesaj] { ShowNoticeMessage(mesaj); });
        }
    }
    return json;
}

// True means that the payment was taken or that none was needed on the terminal. After false, the
// reason is in the pbl_ error fields.
bool TECRUtility::fnVuk509SatisYap(const TVukBelgeGirdisi &girdi, MemTable &musteri,
                                   MemTable &satirlar, MemTable &odemeler, TVukBelgeSonucu &sonuc)
{
    sonuc.boolEFatura = sonuc.boolEArsiv = false;
    pbl_boolVukZamanAsimi = false;
    pbl_strHataKodu.clear();
    pbl_strHataMesaji.clear();
    // Types 2 and 3 are handled by fnVuk509IadeYap, so nothing is sent for them here.
    if (girdi.FBelgeTipi >= 2)
        return true;
    if (!IlkKartOdemesi(odemeler)) {
        sonuc.strSaleId = S("0");
        return true; // a cash-only document does not use the terminal
    }
    // Only dxMemOdeme is copied back to the caller; the lines and the customer are read and stay
    // unchanged there.
    dxMemSatis.CopyFrom(satirlar);
    dxMemOdeme.CopyFrom(odemeler);
    dxMemMusteriBilgileri.CopyFrom(musteri);
    const QString referans = girdi.strBelgeBarkodu;
    TVukIstegi istek(*this, TVukModu::Vuk509);
    // The attempt is filed under the order number, or under the barcode when that is blank. The
    // terminal itself is asked with the barcode in both cases.
    const QString belge = girdi.strSiparisNo.trimmed().isEmpty() ? referans : girdi.strSiparisNo;
    // Stricter than a plain error check: a null reply or a missing flag is not a success, because
    // each value has to be present with the expected text.
    const auto basarili = [](const JsonValue *j) {
        return j && VukMetin(j, S("HasError")) == S("false") &&
               VukMetin(j, S("HasAbondon")) == S("false") &&
               VukMetin(j, S("Data.isSuccessful")) == S("true");
    };

    // Looked up before DenemeIleGonder runs, because the value is needed again below to choose the
    // error message.
    const std::optional<TCihazDenemesi> acik =
        AcikDeneme(belge, S("VUK509"), S("SALE"), istek.Db());
    if (!acik) {
        // A payment that an earlier attempt completed is not taken twice.
        const std::unique_ptr<JsonValue> onceki =
            fnVuk509SatisSonucunuAlDetayli(QString(), referans);
        if (basarili(onceki.get())) {
            KartBilgileriniYaz(dxMemOdeme, *onceki);
            sonuc.strSaleNumber = VukMetin(onceki.get(), S("Data.saleReference"));
            odemeler.CopyFrom(dxMemOdeme);
            return true;
        }
    }

    TCihazDenemesi yeni;
    yeni.BelgeGuid = belge;
    yeni.KasaKodu = istek.Oturum().KSCODE;
    yeni.Cihaz = S("VUK509");
    yeni.Islem = S("SALE");
    yeni.IstekNo = ParantezsizMetin(referans);
    IlkKartOdemesi(dxMemOdeme);
    // Rounded the same way as the amount sent in the request, so that the recorded and the
    // requested amounts agree.
    yeni.Tutar = RoundAmount(-2, dxMemOdeme.FieldByName(S("TOTAL")).AsFloat());

    // The callbacks capture locals of this method by reference, so they must not be kept or called
    // after it returns.
    TDenemeIslemleri ops;
    // A payment whose answer was lost: the terminal's result for the reference.
    ops.Sor = [&](const TCihazDenemesi &, QString &cevap, double &) {
        // The answers map as follows: no reply, unreadable JSON or an error other than 5059 is
        // Bilinmiyor; 5059 is Islenmedi; a reply without full success is Reddetti; a success is
        // Islendi.
        std::unique_ptr<JsonValue> json;
        try {
            json = fnVuk509SatisSonucunuAlDetayli(QString(), referans);
        } catch (const TVukHatasi &e) {
            cevap = e.Metin();
            return TDenemeSonucu::Bilinmiyor;
        }
        if (!json) {
            cevap = Tr("VUK509 terminalinden önceki ödemenin sonucu alınamadı. Terminalin "
                       "bağlantısını kontrol edip tekrar kaydediniz.");
            return TDenemeSonucu::Bilinmiyor;
        }
        // A HasError that is missing or unreadable counts as an error, so such a reply ends as
        // Bilinmiyor unless its code is 5059.
        bool hata = true;
        if (!TJsonDyn::TryGetBool(json.get(), S("HasError"), hata))
            hata = true;
        if (hata) {
            const QString kod = VukMetin(json.get(), S("ErrorCode")).trimmed();
            cevap = kod + S(" ") + VukMetin(json.get(), S("Message"));
            // 5059: no result for the reference, the payment never started.
            return kod == S("5059") ? TDenemeSonucu::Islenmedi : TDenemeSonucu::Bilinmiyor;
        }
        // Gonder left the masked copy of the reply in pbl_strDonusDegeri; that copy is handed on,
        // cut to 2000 characters, not the raw reply.
        cevap = pbl_strDonusDegeri.left(2000);
        if (!basarili(json.get()))
            return TDenemeSonucu::Reddetti;
        // The row and the sale number are filled just as after a direct StartPayment, so a
        // recovered payment looks the same to the caller.
        KartBilgileriniYaz(dxMemOdeme, *json);
        sonuc.strSaleNumber = VukMetin(json.get(), S("Data.saleReference"));
        return TDenemeSonucu::Islendi;
    };
    ops.Gonder = [&](TCihazDenemesi &, QString &cevap, QString &hata) -> TGonderimSonucu {
        try {
            // Other steps move the cursor of dxMemOdeme, so the card row is found again before
            // TOTAL is read.
            IlkKartOdemesi(dxMemOdeme);
            const double tutar = RoundAmount(-2, dxMemOdeme.FieldByName(S("TOTAL")).AsFloat());
            JsonValue payment = JsonValue::Object();
            payment.Add(S("SaleReference"), JsonValue::String(ParantezsizMetin(referans)));
            payment.Add(S("Amount"), JsonValue::General(tutar));
            payment.Add(S("CurrencyCode"), JsonValue::String(S("TRY")));
            payment.Add(S("OperationType"), JsonValue::String(S("Sale")));
            const QString terminal = TerminalKodu(istek.Db(), dxMemOdeme);
            if (!terminal.isEmpty()) {
                JsonValue secili = JsonValue::Array();
                secili.Append(JsonValue::String(terminal));
                payment.Add(S("SelectedTerminals"), secili);
            }
            payment.Add(S("SelectedSlots"), JsonValue::Array());
            // Takes Gecikme as it stands, without the factor of 1000 that KisaSure applies for the
            // HTTP wait.
            payment.Add(S("PinEntryTimeout"), JsonValue::Integer(istek.Ayarlar().Gecikme));
            payment.Add(S("AllowDismissCardRead"), JsonValue::Bool(true));
            payment.Add(S("AdditionalInfo"), EkBilgi(istek.Ayarlar()));
            JsonValue body = JsonValue::Object();
            body.Add(S("Payment"), payment);
            // Building the handle takes a number from the stored counter, so it is done once for
            // each request.
            body.Add(S("TransactionHandle"), istek.TransactionHandle());
            istek.Log(S("--- Vuk509 StartPayment Start ---"));
            // The wait is a fixed 120000 ms before scaling, not the delay from the settings, as
            // the answer comes only after the customer has dealt with the card.
            const HttpReply reply = istek.Gonder(S("/StartPayment"), body, VukZamanAsimi(120000));
            istek.Log(S("----- Vuk509 StartPayment End -----"));
            cevap = pbl_strDonusDegeri.left(2000);
            std::unique_ptr<JsonValue> json;
            const bool tamam = OdemeCevabiniOku(
                *this, istek, reply, json, "VUK 509 odeme islemi reddedildi veya iptal edildi.",
                "VUK 509 odeme islemi basarili tamamlanamadi.");
            if (tamam) {
                KartBilgileriniYaz(dxMemOdeme, *json);
                sonuc.strSaleNumber = VukMetin(json.get(), S("Data.saleReference"));
                return TGonderimSonucu::Tamam;
            }
            hata = pbl_strHataMesaji;
            // A server error may come after the terminal took the card.
            return reply.status >= 500 ? TGonderimSonucu::Belirsiz : TGonderimSonucu::Reddedildi;
        } catch (const TVukHatasi &e) {
            // No answer does not prove that no payment was made: the request may have reached the
            // terminal. The outcome is therefore Belirsiz, not Reddedildi.
            pbl_strHataKodu = kIletisimHatasi;
            pbl_strHataMesaji = e.Metin();
            if (e.ZamanAsimi())
                pbl_boolVukZamanAsimi = true;
            return TGonderimSonucu::Belirsiz;
        }
    };
    ops.BeklemeBirakildi = pbl_BeklemeBirakildi;
    const TDenemeSonucBilgisi r =
        DenemeIleGonder(yeni, ops, KartSonucuAlinamadiMetni(), TKasiyerKarari::Yok, istek.Db());
    const bool tamam = r.Sonuc == TGonderimSonucu::Tamam;
    // A refusal keeps the text that OdemeCevabiniOku wrote. An unclear outcome with an attempt
    // already open and r.Yinelendi false takes the text from r; other unclear outcomes keep the
    // send error and add the advice to save again. Remaining failures also take the text from r.
    if (r.Sonuc == TGonderimSonucu::Belirsiz && acik && !r.Yinelendi) {
        pbl_strHataKodu.clear();
        pbl_strHataMesaji = r.Hata;
    } else if (r.Sonuc == TGonderimSonucu::Belirsiz) {
        pbl_strHataMesaji += S(" ") + Tr("Ödeme terminalde alınmış olabilir; tekrar "
                                         "kaydettiğinizde önce terminalin sonucu sorulur.");
    } else if (!tamam && r.Sonuc != TGonderimSonucu::Reddedildi) {
        pbl_strHataKodu.clear();
        pbl_strHataMesaji = r.Hata;
    }
    if (!tamam)
        istek.HataLogla();
    // Copied back after a failure too, so the caller's rows match dxMemOdeme in either case.
    odemeler.CopyFrom(dxMemOdeme);
    return tamam;
}

// Returns true without contacting the terminal unless the type is 2 or 3 and the active payment
// table has a card row.
bool TECRUtility::fnVuk509IadeYap(const TVukBelgeGirdisi &girdi, MemTable &, MemTable &,
                                  MemTable &odemeler, TVukBelgeSonucu &sonuc)
{
    sonuc.boolEFatura = false;
    pbl_strHataKodu.clear();
    pbl_strHataMesaji.clear();
    if ((girdi.FBelgeTipi != 2 && girdi.FBelgeTipi != 3) || !odemeler.Active() ||
        !IlkKartOdemesi(odemeler))
        return true;
    const QString referans = girdi.strBelgeBarkodu;
    // Only the notice of the check matters here.
    fnVuk509SatisSonucunuAlDetayli(QString(), referans);
    double tutar = 0;
    // One request refunds all card rows together: rows of 10.10 and 5.25 give 15.35, and rows of
    // other types are left out.
    for (odemeler.First(); !odemeler.Eof(); odemeler.Next()) {
        if (odemeler.FieldByName(S("TYPE_")).AsInteger() == 1)
            tutar += RoundAmount(-2, odemeler.FieldByName(S("TOTAL")).AsFloat());
    }
    TVukIstegi istek(*this, TVukModu::Vuk509);
    bool tamam = false;
    try {
        JsonValue cancel = JsonValue::Object();
        // The sum is rounded again because adding doubles can bring back stray digits behind the
        // rounded rows.
        cancel.Add(S("Amount"), JsonValue::General(RoundAmount(-2, tutar)));
        cancel.Add(S("AcquirerReference"), JsonValue::String(referans));
        cancel.Add(S("PinEntryTimeout"), JsonValue::Integer(istek.Ayarlar().Gecikme));
        cancel.Add(S("AllowDismissCardRead"), JsonValue::Bool(true));
        cancel.Add(S("AdditionalInfo"), EkBilgi(istek.Ayarlar()));
        JsonValue body = JsonValue::Object();
        body.Add(S("Cancel"), cancel);
        body.Add(S("TransactionHandle"), istek.TransactionHandle());
        istek.Log(S("--- Vuk509 CancelPayment Start ---"));
        // The empty address makes Gonder use the service address from the settings.
        const HttpReply reply = istek.Gonder(S("/CancelPayment"), body, KisaSure(istek.Ayarlar()),
                                             QString(), true, S("Gonderilen : "));
        istek.Log(S("----- Vuk509 CancelPayment End -----"));
        std::unique_ptr<JsonValue> json;
        tamam = OdemeCevabiniOku(*this, istek, reply, json,
                                 "VUK 509 iade islemi sirasinda hata olustu.",
                                 "VUK 509 iade islemi basarili tamamlanamadi.");
        if (tamam) {
            // State 6 is among those VukTamamlanmisDurumMu accepts as completed.
            sonuc.strStatusId = S("6");
            // The summing loop ran the cursor to the end, so the card row has to be made current
            // again before Edit.
            if (IlkKartOdemesi(odemeler)) {
                odemeler.Edit();
                AlanaYaz(odemeler, "POSAUTHCODE", ParantezsizMetin(referans));
                odemeler.Post();
            }
        }
    } catch (const TVukHatasi &e) {
        tamam = false;
        pbl_strHataKodu = kIletisimHatasi;
        pbl_strHataMesaji = S("(Vuk509 CancelPayment Error) ") + e.Metin();
    }
    if (!tamam)
        istek.HataLogla();
    return tamam;
}

bool TECRUtility::fnVuk509_PrintOut(const QString &strSaleNumber)
{
    TVukIstegi istek(*this, TVukModu::Vuk509);
    istek.Log(S("--- Vuk509 PrintOut Start ---"));
    bool sonuc = false;
    try {
        JsonValue print = JsonValue::Object();
        print.Add(S("SaleNumber"), JsonValue::String(strSaleNumber));
        JsonValue body = JsonValue::Object();
        body.Add(S("Print"), print);
        body.Add(S("TransactionHandle"), istek.TransactionHandle());
        std::unique_ptr<JsonValue> json;
        // ZarfiOku fills the error fields when the terminal reports an error, and throws when
        // HasError, Message or ErrorCode is missing; that case ends in the handler below.
        sonuc = istek.ZarfiOku(istek.Gonder(S("/PrintOut"), body, KisaSure(istek.Ayarlar())), json);
    } catch (const TVukHatasi &e) {
        pbl_strHataKodu = kIletisimHatasi;
        pbl_strHataMesaji = e.Metin();
    }
    if (!sonuc)
        istek.HataLogla();
    istek.Log(S("----- Vuk509 PrintOut End -----"));
    return sonuc;
}
