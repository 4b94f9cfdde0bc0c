/*
 * Builds the JSON requests of a loyalty sale, refund and balance query and brings the replies back
 * through out parameters and the pbl_ fields of TECRUtility. Each operation makes one UmicoIslemi,
 * which clears the earlier result, sends through Gonder and records a failure through Hata. A
 * balance is one GET. A sale and a refund are two POSTs each: the external id in the first reply
 * goes into the second request, and only the second success makes the operation succeed. Document
 * lines are first reduced to TUmicoSatiri, so the total sent is the sum of the rounded lines sent.
 */
#include "Umico.h"

#include <algorithm>

#include <QDateTime>
#include <QUrl>

#include "DeviceTexts.h"
#include "ECRUtility.h"
#include "net/HttpExchange.h"
#include "JsonReader.h"
#include "JsonValue.h"
#include "LogMasking.h"
#include "Logs.h"
#include "RoutinesCrypto.h"
#include "RoutinesNumbers.h"
#include "RoutinesText.h"
#include "Session.h"
#include "app/Clock.h"
#include "app/Text.h"
#include "memdata/MemTable.h"

namespace {

// The code for failures to which the service gave none: no reply, an unreadable reply, a missing
// external id, or a refusal without "error_code".
const QString kIletisimHatasi = QStringLiteral("-1003");

// The first argument is a power of ten: -2 keeps two decimals.
double R2(double value)
{
    return RoundAmount(-2, value);
}

// Rounded with the same R2 as the line and total calculations, so the figures written agree with
// those that were added up.
JsonValue Tutar(double value)
{
    return JsonValue::Decimal(R2(value), 2);
}

JsonValue Metin(const QString &text)
{
    return JsonValue::String(text);
}

// ISO 8601 local time with its UTC offset ("2026-12-16T08:52:10+04:00").
QString Zaman(const QDateTime &now)
{
    // Converted first, so that the clock time and the offset below belong to the same zone.
    const QDateTime local = now.toLocalTime();
    // Qt gives the offset in seconds; from here on it is minutes.
    const int offset = local.offsetFromUtc() / 60;
    // The sign is written separately, so the hours and minutes must come from the absolute value:
    // -210 minutes gives 210 / 60 = 3 and 210 % 60 = 30, hence "-03:30".
    const int a = offset < 0 ? -offset : offset;
    return local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) +
           (offset < 0 ? QLatin1Char('-') : QLatin1Char('+')) +
           QStringLiteral("%1:%2")
               .arg(a / 60, 2, 10, QLatin1Char('0'))
               .arg(a % 60, 2, 10, QLatin1Char('0'));
}

// Called once per sale or refund; both requests of the operation carry the same value, as the id
// and as the number.
QString YeniGuid()
{
    return ParantezsizMetin(QVariant::fromValue(GuidOlustur()));
}

// A number of a reply, a JSON number or a text with "," or "." as separator,
// read whatever the system's number format is.
bool SayiOku(const JsonValue *value, double &out)
{
    // A null pointer is a field the reply does not have, so callers may pass the result of Find
    // directly.
    if (!value || !(value->IsNumber() || value->IsString()))
        return false;
    QString text = value->Text().trimmed();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double n = text.toDouble(&ok);
    // `out` is written only on success, so a caller's default survives a bad field.
    if (ok)
        out = n;
    return ok;
}

// A missing field and a JSON null both give an empty text; callers need only isEmpty() to detect
// either.
QString MetinOku(const JsonValue &reply, const char *name)
{
    const JsonValue *v = reply.Find(QLatin1String(name));
    if (!v || v->IsNull())
        return QString();
    if (v->IsBool())
        return v->BoolValue() ? QStringLiteral("true") : QStringLiteral("false");
    return v->Text();
}

// Decimals are cut off, and a missing or unreadable number is 0. In the refusal table 0 matches no
// entry, except that HTTP 403 has its text whatever the status is.
int TamsayiOku(const JsonValue &reply, const char *name)
{
    double n = 0;
    return SayiOku(reply.Find(QLatin1String(name)), n) ? int(n) : 0;
}

// The log copy of a request or reply: secrets and the card number masked.
QString LogMetni(const QString &json)
{
    JsonValue value;
    if (!JsonReader::Parse(json, value))
        return JsonBosluklariniSil(json);
    // Works on the parsed copy made for the log; the request body and the reply that is evaluated
    // are not touched.
    MaskJsonSecrets(value);
    if (value.IsObject()) {
        // Looked up at the top level only, which is where the sale and refund bodies put the card
        // number.
        if (const JsonValue *kart = value.Find(QStringLiteral("loy_card_number")))
            value.Replace(QStringLiteral("loy_card_number"),
                          JsonValue::String(MaskCardNumber(kart->Text())));
    }
    return JsonBosluklariniSil(value.ToJson());
}

// One loyalty operation: its log, its requests and its result fields.
class UmicoIslemi
{
public:
    // Starting an operation wipes the error and the reply text of the one before, so a caller must
    // read them before the next call. The detail log setting is read once here and holds for the
    // whole operation.
    UmicoIslemi(TECRUtility &u, const TUmicoAyarlari &ayarlar)
        : m_u(u)
        , m_ayarlar(ayarlar)
        , m_logla(TECRUtility::Oturum()->CashBox.DetayliLog)
    {
        m_u.pbl_strHataKodu.clear();
        m_u.pbl_strHataMesaji.clear();
        m_u.pbl_strDonusDegeri.clear();
    }

    void Log(const QString &text) const
    {
        if (m_logla)
            WriteEcrLog(text);
    }

    // Sends one request; false with a communication error ("-1003") when no
    // reply came or it is not a JSON object. The reply is read as it came; the
    // compacted copy is only for the log and pbl_strDonusDegeri.
    bool Gonder(const QString &yol, HttpExchange::Method method, const JsonValue *govde,
                const QString &logAdresi, HttpReply &cevap, JsonValue &json,
                bool bosOlabilir = false)
    {
        HttpExchange ex;
        // The service address ends in "/", so `yol` must not begin with one.
        ex.SetUrl(m_ayarlar.ServisAdresi + yol);
        ex.SetMethod(method);
        ex.SetHeader("Accept", "application/json, text/plain; q=0.9, text/html;q=0.8,");
        ex.SetHeader("Accept-Charset", "UTF-8, *;q=0.8");
        ex.SetHeader("ApiKey", m_ayarlar.ApiKey.toUtf8());
        // The service reads its JSON bodies under this type.
        ex.SetHeader("Content-Type", "application/x-www-form-urlencoded");
        ex.SetFollowRedirects(true);
        // Seconds to milliseconds: the default 30 becomes 30000, given to both timeouts.
        const int ms = m_ayarlar.ZamanAsimi * 1000;
        ex.SetTimeouts(ms, ms);
        // A request with a body logs the masked body. One without, the balance query, logs
        // `logAdresi`, which the caller builds with the card number masked; the callers with a
        // body pass it empty.
        if (govde) {
            const QString metin = govde->ToJson();
            ex.SetBody(metin.toUtf8());
            Log(QStringLiteral("Gönderilen : ") + LogMetni(metin));
        } else {
            Log(QStringLiteral("Gönderilen : ") + logAdresi);
        }
        cevap = ex.Execute();
        // Only a missing reply ends here. A reply with an error status goes on to the parser,
        // because its body holds the reason; judging cevap.status is left to the caller.
        if (!cevap.answered)
            return IletisimHatasi(cevap.errorText);
        const QString metin = cevap.Text();
        // Stored before parsing, so the reply text is still there for the caller when it turns out
        // to be unreadable. A second request of the same operation replaces it.
        m_u.pbl_strDonusDegeri = JsonBosluklariniSil(SatirSonlariniDegistir(metin, QString()));
        if (!metin.trimmed().isEmpty())
            Log(QStringLiteral("Gelen : ") + LogMetni(SatirSonlariniDegistir(metin, QString())));
        // The second step of a sale or refund may be confirmed by status alone. With 200 and no
        // body the caller gets an empty object; with 500 and no body this is skipped and the reply
        // ends as a communication error.
        if (bosOlabilir && metin.trimmed().isEmpty() && Basarili(cevap.status)) {
            json = JsonValue::Object();
            return true;
        }
        // Stays empty when the text is valid JSON but an array or a plain value; the fixed reason
        // is used then.
        QString hata;
        if (!JsonReader::Parse(metin, json, &hata) || !json.IsObject())
            return IletisimHatasi(Tr("Hizmetin yanıtı okunamadı (HTTP %1): %2")
                                      .arg(cevap.status)
                                      .arg(hata.isEmpty() ? Tr("JSON nesnesi değil") : hata));
        return true;
    }

    // Exactly 200, 201 and 202. The balance query does not use this and accepts 200 alone.
    static bool Basarili(int status) { return status >= 200 && status <= 202; }

    bool IletisimHatasi(const QString &text) { return Hata(kIletisimHatasi, text); }

    // The common exit of every failure. It always returns false, so that callers can record an
    // error and return in one statement.
    bool Hata(const QString &kod, const QString &text)
    {
        m_u.pbl_strHataKodu = kod;
        m_u.pbl_strHataMesaji = text;
        Log(kod.isEmpty() ? text : kod + QStringLiteral(" - ") + text);
        return false;
    }

    // A refusal: the service's "error_code" with the table's text (when asked
    // for) and the "description"; without a code "-1003" and the "message".
    bool Ret(const HttpReply &cevap, const JsonValue &json, bool tablodan)
    {
        // Two different statuses meet here: cevap.status is the HTTP one, "status" in the body is
        // the service's own. HTTP 409 with "status" 102 gives the text about insufficient bonus,
        // followed by the service's description.
        const QString kod = MetinOku(json, "error_code").trimmed();
        const QString tablo =
            tablodan ? fnUmicoHataMesajiGetir(cevap.status, TamsayiOku(json, "status")) : QString();
        if (kod.isEmpty()) {
            // With neither a code nor a "message" field there is nothing to quote, so the HTTP
            // status is put into a sentence and the cashier does not get an empty error.
            if (!json.Find(QStringLiteral("message")))
                return IletisimHatasi(
                    tablo +
                    Tr("Hizmet HTTP %1 ile yanıt verdi, açıklama göndermedi.").arg(cevap.status));
            return Hata(kIletisimHatasi, tablo + MetinOku(json, "message"));
        }
        return Hata(kod, tablo + MetinOku(json, "description"));
    }

    // Leaves pbl_strDonusDegeri alone: after a success it still holds the last reply.
    void SonuclariTemizle()
    {
        m_u.pbl_strHataKodu.clear();
        m_u.pbl_strHataMesaji.clear();
    }

private:
    TECRUtility &m_u;
    // Held by reference, like m_u: the settings must outlive the operation and should not change
    // between its two requests.
    const TUmicoAyarlari &m_ayarlar;
    bool m_logla;
};

// The two forms share only the first fields. A refund item points to the line of the original sale
// with "order_item_number" and has no price; a sale item carries the price and the promotion
// fields.
JsonValue KalemSatiri(const TUmicoSatiri &s, bool iade)
{
    JsonValue item = JsonValue::Object();
    item.Add(QStringLiteral("item_number"), JsonValue::Integer(s.SiraNo));
    item.Add(QStringLiteral("product_id"), Metin(OzelKarakterleriTemizle(s.Barkod)));
    item.Add(QStringLiteral("product_group_id"), Metin(s.Barkod));
    if (iade) {
        item.Add(QStringLiteral("quantity"), Tutar(s.Miktar));
        item.Add(QStringLiteral("order_item_number"), JsonValue::Integer(s.IadeSatirNo));
        item.Add(QStringLiteral("refund_amount"), Tutar(s.Tutar));
        item.Add(QStringLiteral("desc_text"), JsonValue::Null());
        return item;
    }
    item.Add(QStringLiteral("price"), Tutar(s.Fiyat));
    item.Add(QStringLiteral("quantity"), Tutar(s.Miktar));
    item.Add(QStringLiteral("promo_id"), JsonValue::Null());
    // No promotion is worked out here: the amounts before and after are the same s.Tutar and the
    // discount is 0. The document totals follow the same rule.
    item.Add(QStringLiteral("amount_before_promo"), Tutar(s.Tutar));
    item.Add(QStringLiteral("promo_discount_pct"), JsonValue::Integer(0));
    item.Add(QStringLiteral("amount_after_promo"), Tutar(s.Tutar));
    item.Add(QStringLiteral("preferred_offer_ext_ids"), JsonValue::Null());
    item.Add(QStringLiteral("desc_text"), JsonValue::Null());
    return item;
}

JsonValue Kalemler(const QList<TUmicoSatiri> &satirlar, bool iade)
{
    JsonValue items = JsonValue::Array();
    for (const TUmicoSatiri &s : satirlar)
        items.Append(KalemSatiri(s, iade));
    return items;
}

} // namespace

QList<TUmicoSatiri> UmicoSatirlariniHazirla(MemTable &satirlar, double &belgeToplami)
{
    QList<TUmicoSatiri> out;
    // Reset before the column check, so a table without LINETYPE or NETAMOUNT gives an empty list
    // and a total of 0. The other columns are optional and count as 0 or empty.
    belgeToplami = 0;
    const int fTip = satirlar.FieldIndex(QStringLiteral("LINETYPE"));
    const int fMiktar = satirlar.FieldIndex(QStringLiteral("NETAMOUNT"));
    const int fKdv = satirlar.FieldIndex(QStringLiteral("VATAMNT"));
    const int fMatrah = satirlar.FieldIndex(QStringLiteral("VATMATRAH"));
    const int fBarkod = satirlar.FieldIndex(QStringLiteral("BARCODE"));
    const int fIade = satirlar.FieldIndex(QStringLiteral("iIadeSatirNo"));
    if (fTip < 0 || fMiktar < 0)
        return out;
    const auto sayi = [&](int row, int field) {
        return field < 0 ? 0.0 : satirlar.ValueAt(row, field).toDouble();
    };
    for (int row = 0; row < satirlar.RecordCount(); ++row) {
        const int tip = satirlar.ValueAt(row, fTip).toInt();
        // Rounded before the test below: a quantity of 0.004 becomes 0 and the line is dropped, so
        // the division by `miktar` further down never meets a zero.
        const double miktar = R2(sayi(row, fMiktar));
        // Written as a negated comparison, which also drops a quantity that is not a number.
        if ((tip != 0 && tip != 3) || !(miktar > 0))
            continue;
        TUmicoSatiri s;
        // Counts the accepted lines, not the table rows: if the second of three rows is skipped,
        // the third goes out as item 2.
        s.SiraNo = int(out.size()) + 1;
        s.Barkod = fBarkod < 0 ? QString() : satirlar.ValueAt(row, fBarkod).toString();
        // The gross amount of the line: VAT plus the base it is charged on.
        const double brut = R2(sayi(row, fKdv) + sayi(row, fMatrah));
        s.Miktar = miktar;
        s.Fiyat = R2(brut / miktar);
        // Multiplied back from the rounded price, so price times quantity agrees with the amount
        // sent. A gross of 10.00 for 3 pieces gives a price of 3.33 and an amount of 9.99, and it
        // is 9.99 that enters the document total.
        s.Tutar = R2(s.Miktar * s.Fiyat);
        s.IadeSatirNo = fIade < 0 ? 0 : satirlar.ValueAt(row, fIade).toInt();
        // Rounded after each addition, so binary remainders of the doubles do not build up over a
        // long document.
        belgeToplami = R2(belgeToplami + s.Tutar);
        out.append(s);
    }
    return out;
}

// A payment table without one of the two columns counts as no points spent.
double UmicoHarcananPuan(MemTable &odemeler, double belgeToplami)
{
    const int fTip = odemeler.FieldIndex(QStringLiteral("TYPE_"));
    const int fToplam = odemeler.FieldIndex(QStringLiteral("TOTAL"));
    if (fTip < 0 || fToplam < 0)
        return 0;
    double toplam = 0;
    for (int row = 0; row < odemeler.RecordCount(); ++row) {
        if (odemeler.ValueAt(row, fTip).toInt() == 8)
            toplam = R2(toplam + R2(odemeler.ValueAt(row, fToplam).toDouble()));
    }
    // Points payments of 25.00 on a document of 20.00 give 20.00, so the sale never offers more
    // points than its own total.
    return toplam > belgeToplami ? belgeToplami : toplam;
}

// The same `durum` means different things under different HTTP statuses: 201 is a refund above the
// order amount under 400 and 422, but an inactive card under 409. Both values are therefore
// needed. The texts are fixed and do not pass through Tr.
QString fnUmicoHataMesajiGetir(int httpDurumu, int durum)
{
    const auto in = [durum](std::initializer_list<int> list) {
        return std::find(list.begin(), list.end(), durum) != list.end();
    };
    switch (httpDurumu) {
    case 400:
        if (durum == 101)
            return QStringLiteral("Kart hesabı səhfdir.");
        if (durum == 201)
            return QStringLiteral("Geri ödəniş məbləği sifariş məbləğindən çoxdur.");
        break;
    case 401:
        if (durum == 6)
            return QStringLiteral("ApiKey təyin edilməyib.");
        break;
    case 403:
        // The only HTTP status here that needs no `durum`.
        return QStringLiteral("Yanlış ApiKey ayarlandı.");
    case 404:
        if (in({5, 103, 104, 200}))
            return QStringLiteral("Hesab tapılmadı.");
        if (durum == 300)
            return QStringLiteral("Təklif tapılmadı.");
        break;
    case 409:
        switch (durum) {
        case 2:
            return QStringLiteral("Müştəri hesabı aktiv deyil.");
        case 3:
        case 4:
        case 105:
        case 201:
            return QStringLiteral("Kart aktiv deyil.");
        case 7:
            return QStringLiteral("Bu hesab üçün balların geri alınması deaktivdir.");
        case 102:
            return QStringLiteral("Hesabda kifayət qədər bonus yoxdur.");
        case 106:
            return QStringLiteral("İstifadə ediləcək bonus sifariş məbləğindən çoxdur.");
        case 301:
            return QStringLiteral("Təklif maksimum istifadə sayını keçdi.");
        case 302:
            return QStringLiteral("Təklif hələ başlamayıb və ya artıq bitib.");
        case 303:
            return QStringLiteral("Təklif müştəri tərəfindən aktiv deyil,lakin müştərinin "
                                  "aktivləşdirilməsi tələb olunur.");
        default:
            break;
        }
        break;
    case 422:
        if (durum == 201)
            return QStringLiteral("Geri ödəniş məbləği sifariş məbləğindən çoxdur.");
        break;
    case 500:
        if (durum == 100)
            return QStringLiteral("General/Unexpected error.");
        break;
    default:
        break;
    }
    return QString();
}

bool UmicoIadeBelgesiMi(int belgeTipi)
{
    return belgeTipi == 2 || belgeTipi == 3 || belgeTipi == 6 || belgeTipi == 7;
}

bool TECRUtility::fnUmicoBakiyeGetir(const QString &strKartNo, double &fltPuan)
{
    UmicoIslemi islem(*this, UmicoAyarlari);
    // Set first, so every failure leaves the caller with 0 points.
    fltPuan = 0;
    // The card number is one path segment whatever it holds ("/", "?", "#").
    const QString yol = QStringLiteral("customers/") +
                        QString::fromLatin1(QUrl::toPercentEncoding(strKartNo)) +
                        QStringLiteral("/balances");
    islem.Log(QStringLiteral("--- UmicoBakiyeGetir Start ---"));
    HttpReply cevap;
    JsonValue json;
    bool sonuc = false;
    // A second address just for the log, because the real path contains the full card number.
    const QString logAdresi = UmicoAyarlari.ServisAdresi + QStringLiteral("customers/") +
                              MaskCardNumber(strKartNo) + QStringLiteral("/balances");
    if (islem.Gonder(yol, HttpExchange::Method::Get, nullptr, logAdresi, cevap, json)) {
        if (cevap.status == 200) {
            double puan = 0;
            // A reply without a readable number still counts as a success, with 0 points.
            fltPuan = SayiOku(json.Find(QStringLiteral("available_points")), puan) ? puan : 0;
            islem.SonuclariTemizle();
            sonuc = true;
        } else {
            // Ret only fills in the error fields here; `sonuc` is already false. The refusal table
            // is left out, so the message is the service's own text.
            islem.Ret(cevap, json, false);
        }
    }
    islem.Log(QStringLiteral("--- UmicoBakiyeGetir End ---"));
    return sonuc;
}

// Opens the order with "orders/checkout" and closes it with "orders/pay". The identifiers tell how
// far a failed sale got: `siparisGuid` is always set, while `siparisExtId` is filled only after an
// accepted checkout. False with a filled `siparisExtId` therefore means an order that exists at
// the service but has no confirmed payment.
bool TECRUtility::fnUmicoSatisYap(int belgeTipi, MemTable &satirlar, MemTable &odemeler,
                                  const QString &kartNo, bool puanHarca, QString &siparisExtId,
                                  QString &siparisGuid)
{
    Q_UNUSED(belgeTipi);
    UmicoIslemi islem(*this, UmicoAyarlari);
    // From here on the operation reads dxMemSatis and dxMemOdeme, not the caller's tables. The
    // refund fills the same two, so their content lasts only until the next sale or refund.
    dxMemSatis.CopyFrom(satirlar);
    dxMemOdeme.CopyFrom(odemeler);
    double toplam = 0;
    const QList<TUmicoSatiri> kalemler = UmicoSatirlariniHazirla(dxMemSatis, toplam);
    const double puan = puanHarca ? UmicoHarcananPuan(dxMemOdeme, toplam) : 0.0;
    siparisGuid = YeniGuid();
    siparisExtId.clear();
    islem.Log(QStringLiteral("--- UmicoSatisGonder Start ---"));

    // Taken once, so both requests state the same creation time; the payment time is read later,
    // after the checkout reply.
    const QString olusturma = Zaman(Clock::CurrentNow());
    // Builds both bodies, so that the pay request repeats the checkout's lines and totals exactly.
    // Null gives the checkout form. The captures are references: the pay body must be built after
    // `siparisExtId` has been filled.
    const auto govde = [&](const QString *odemeZamani) {
        JsonValue b = JsonValue::Object();
        b.Add(QStringLiteral("order_created_at"), Metin(olusturma));
        if (odemeZamani) {
            b.Add(QStringLiteral("order_paid_at"), Metin(*odemeZamani));
            b.Add(QStringLiteral("order_ext_id"), Metin(siparisExtId));
        }
        b.Add(QStringLiteral("order_id"), Metin(siparisGuid));
        b.Add(QStringLiteral("order_number"), Metin(siparisGuid));
        b.Add(QStringLiteral("pos_ext_id"), Metin(UmicoAyarlari.PosExtId));
        b.Add(QStringLiteral("pos_cashier_id"), Metin(Oturum()->CashierCode));
        b.Add(QStringLiteral("offers"), JsonValue::Null());
        b.Add(QStringLiteral("amount_before_promo"), Tutar(toplam));
        b.Add(QStringLiteral("amount_after_promo"), Tutar(toplam));
        b.Add(QStringLiteral("currency_code"), Metin(QStringLiteral("AZN")));
        b.Add(QStringLiteral("loy_card_number"), Metin(kartNo));
        b.Add(QStringLiteral("desc_text"), Metin(QString()));
        // Needs both the cashier's choice and points to spend. With `puanHarca` set but no points
        // payment in the document this is false and "max_redeem_points" is 0.
        b.Add(QStringLiteral("redeem_points"), JsonValue::Bool(puanHarca && puan > 0));
        b.Add(QStringLiteral("redeem_all_points"), JsonValue::Bool(false));
        b.Add(QStringLiteral("max_redeem_points"), Tutar(puan));
        b.Add(QStringLiteral("items"), Kalemler(kalemler, false));
        return b;
    };

    bool sonuc = false;
    HttpReply cevap;
    JsonValue json;
    const JsonValue checkout = govde(nullptr);
    if (islem.Gonder(QStringLiteral("orders/checkout"), HttpExchange::Method::Post, &checkout,
                     QString(), cevap, json)) {
        if (!UmicoIslemi::Basarili(cevap.status)) {
            islem.Ret(cevap, json, true);
        } else if (MetinOku(json, "order_ext_id").isEmpty()) {
            // Without this id the pay request could not name the order, so an accepted checkout
            // that lacks it ends as a failure.
            islem.IletisimHatasi(Tr("Hizmetin yanıtında \"order_ext_id\" yok."));
        } else {
            siparisExtId = MetinOku(json, "order_ext_id");
            islem.SonuclariTemizle();
            const QString odeme = Zaman(Clock::CurrentNow());
            const JsonValue pay = govde(&odeme);
            // An unpaid order is a failure: the caller keeps the identifiers to
            // settle it with the service.
            if (islem.Gonder(QStringLiteral("orders/pay"), HttpExchange::Method::Post, &pay,
                             QString(), cevap, json, true)) {
                // `cevap` and `json` are reused and now hold the pay reply; `json` may be an empty
                // object, which is why only the status is checked.
                if (UmicoIslemi::Basarili(cevap.status)) {
                    sonuc = true;
                    islem.SonuclariTemizle();
                    // Gonder writes no reply line for an empty body; the status logged here shows
                    // that the answer came.
                    islem.Log(QStringLiteral("Gelen : ") + QString::number(cevap.status));
                } else {
                    islem.Ret(cevap, json, true);
                }
            }
        }
    }
    islem.Log(QStringLiteral("----- UmicoSatisGonder End -----"));
    return sonuc;
}

// Registers the refund with "refunds" and confirms it with "refunds/accept", in the same two-step
// pattern as the sale. The amount comes from the lines alone. False with a filled `iadeExtId`
// means a refund that was registered but whose acceptance is not confirmed.
bool TECRUtility::fnUmicoIadeYap(int belgeTipi, MemTable &satirlar, MemTable &odemeler,
                                 const QString &siparisExtId, const QString &kartNo, bool puanHarca,
                                 QString &iadeExtId, double &paraIadesi, double &birikenSayi,
                                 QString &iadeGuid)
{
    Q_UNUSED(belgeTipi);
    Q_UNUSED(puanHarca);
    UmicoIslemi islem(*this, UmicoAyarlari);
    dxMemSatis.CopyFrom(satirlar);
    dxMemOdeme.CopyFrom(odemeler);
    double toplam = 0;
    const QList<TUmicoSatiri> kalemler = UmicoSatirlariniHazirla(dxMemSatis, toplam);
    iadeGuid = YeniGuid();
    iadeExtId.clear();
    // Both figures come from the first reply, so they can be filled even when the acceptance fails
    // afterwards; the return value has to be checked before they are used.
    paraIadesi = 0;
    birikenSayi = 0;
    islem.Log(QStringLiteral("--- UmicoIadeGonder Start ---"));

    const QString olusturma = Zaman(Clock::CurrentNow());
    // Null gives the registration, a time gives the acceptance. As in the sale, the captures are
    // references, so the second body must wait until `iadeExtId` is known.
    const auto govde = [&](const QString *kabulZamani) {
        JsonValue b = JsonValue::Object();
        b.Add(QStringLiteral("refund_id"), Metin(iadeGuid));
        b.Add(QStringLiteral("refund_number"), Metin(iadeGuid));
        if (kabulZamani) {
            b.Add(QStringLiteral("refund_ext_id"), Metin(iadeExtId));
            b.Add(QStringLiteral("refund_created_at"), Metin(olusturma));
            b.Add(QStringLiteral("refunded_at"), Metin(*kabulZamani));
        } else {
            b.Add(QStringLiteral("refund_created_at"), Metin(olusturma));
        }
        b.Add(QStringLiteral("order_number"), JsonValue::Null());
        b.Add(QStringLiteral("order_paid_at"), JsonValue::Null());
        b.Add(QStringLiteral("order_id"), JsonValue::Null());
        // The original sale is named only when registering, by its external id. The acceptance
        // refers to the refund through "refund_ext_id" and sends null here.
        b.Add(QStringLiteral("order_ext_id"),
              kabulZamani ? JsonValue::Null() : Metin(siparisExtId));
        b.Add(QStringLiteral("pos_ext_id"), Metin(UmicoAyarlari.PosExtId));
        b.Add(QStringLiteral("pos_cashier_id"), Metin(Oturum()->CashierCode));
        b.Add(QStringLiteral("refund_amount"), Tutar(toplam));
        b.Add(QStringLiteral("currency_code"), Metin(QStringLiteral("AZN")));
        b.Add(QStringLiteral("loy_card_number"), Metin(kartNo));
        b.Add(QStringLiteral("desc_text"), Metin(QString()));
        b.Add(QStringLiteral("items"), Kalemler(kalemler, true));
        return b;
    };

    bool sonuc = false;
    HttpReply cevap;
    JsonValue json;
    const JsonValue refund = govde(nullptr);
    if (islem.Gonder(QStringLiteral("refunds"), HttpExchange::Method::Post, &refund, QString(),
                     cevap, json)) {
        if (!UmicoIslemi::Basarili(cevap.status)) {
            islem.Ret(cevap, json, true);
        } else if (MetinOku(json, "refund_ext_id").isEmpty()) {
            islem.IletisimHatasi(Tr("Hizmetin yanıtında \"refund_ext_id\" yok."));
        } else {
            iadeExtId = MetinOku(json, "refund_ext_id");
            double n = 0;
            // If the field is missing or unreadable, the 0 set at the start stays. The same holds
            // for "accrued_number" below.
            if (SayiOku(json.Find(QStringLiteral("amount_refund_with_money")), n))
                paraIadesi = n;
            if (SayiOku(json.Find(QStringLiteral("accrued_number")), n))
                birikenSayi = n;
            islem.SonuclariTemizle();
            const QString kabul = Zaman(Clock::CurrentNow());
            const JsonValue accept = govde(&kabul);
            if (islem.Gonder(QStringLiteral("refunds/accept"), HttpExchange::Method::Post, &accept,
                             QString(), cevap, json, true)) {
                if (UmicoIslemi::Basarili(cevap.status)) {
                    sonuc = true;
                    islem.SonuclariTemizle();
                    islem.Log(QStringLiteral("Gelen : ") + QString::number(cevap.status));
                } else {
                    islem.Ret(cevap, json, true);
                }
            }
        }
    }
    islem.Log(QStringLiteral("----- UmicoIadeGonder End -----"));
    return sonuc;
}
