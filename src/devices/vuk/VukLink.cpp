/*
 * Carries JSON requests to the payment terminal over HTTP and holds the operations built on that
 * exchange. TVukIstegi does the work: TransactionHandle draws a sequence number from the BV_ECRDEF
 * row, Gonder posts the body and logs both directions masked, and Coz or ZarfiOku reads the reply.
 * A missing or unreadable answer travels as TVukHatasi, which most operations turn into an error
 * code and text. Both modes share one counter, which ZarfiOku overwrites with the number the
 * terminal returns.
 */
#include "VukLink.h"

#include <algorithm>

#include "Connections.h"
#include "DeviceDates.h"
#include "DeviceThreads.h"
#include "DeviceTiming.h"
#include "ECRUtility.h"
#include "JsonDyn.h"
#include "LogMasking.h"
#include "Logs.h"
#include "RoutinesText.h"
#include "Session.h"
#include "app/Clock.h"
#include "app/Text.h"
#include "db/Query.h"

namespace {

// The literals include Turkish letters, as in the debug log texts, so they are decoded as UTF-8.
QString S(const char *text)
{
    return QString::fromUtf8(text);
}

const QString kIletisimHatasi = QStringLiteral("-1003");

// The first TYPE_ 4 row: the one both modes read their settings from.
const QString kVukSatiri =
    QStringLiteral(" WHERE LOGICALREF = (SELECT MIN(LOGICALREF) FROM BV_ECRDEF WHERE TYPE_ = 4)");

QString ModAdi(TVukModu mod)
{
    return mod == TVukModu::Vuk507 ? S("Vuk507") : S("Vuk509");
}

JsonValue ReceiptInformation(const VukAyarlari &a)
{
    JsonValue r = JsonValue::Object();
    r.Add(S("ReceiptImageEnabled"), JsonValue::Bool(false));
    r.Add(S("ReceiptWidth"), JsonValue::String(a.FisGenisligi));
    r.Add(S("PrintCustomerReceipt"), JsonValue::Bool(true));
    r.Add(S("PrintMerchantReceipt"), JsonValue::Bool(true));
    r.Add(S("PrintCustomerReceiptCopy"), JsonValue::Bool(false));
    return r;
}

// The short operations wait the settings' delay; a delay that is not set
// waits as long as an HTTP client does by default.
int KisaZamanAsimi(const VukAyarlari &a)
{
    // A Gecikme of 20 gives 20000 ms before scaling.
    return VukZamanAsimi(a.Gecikme > 0 ? a.Gecikme * 1000
                                       : HttpExchange::kDefaultTransferTimeoutMs);
}

QString ZarfEksik(const char *member)
{
    return Tr("Terminalin yanıtında \"%1\" bilgisi yok.").arg(QLatin1String(member));
}

// One of FinalizeSale and CancelSale: the same body, their own path and log.
bool SatisIslemi(TECRUtility &u, const char *islem, const QString &strOrderNo)
{
    // The operation name serves as both the URL path and the log text, so "FinalizeSale" is posted
    // to "/FinalizeSale" and must be spelled as the terminal expects.
    TVukIstegi istek(u, TVukModu::Vuk507);
    const QString ad = S(islem);
    istek.Log(S("--- Vuk507 ") + ad + S(" Start ---"));
    bool sonuc = false;
    try {
        JsonValue sale = JsonValue::Object();
        sale.Add(S("OrderNo"), JsonValue::String(strOrderNo));
        sale.Add(S("SendResponseBeforePrint"), JsonValue::Bool(true));
        sale.Add(S("ReceiptInformation"), ReceiptInformation(istek.Ayarlar()));
        JsonValue body = JsonValue::Object();
        body.Add(S("Sale"), sale);
        body.Add(S("TransactionHandle"), istek.TransactionHandle());
        const HttpReply reply = istek.Gonder(S("/") + ad, body, KisaZamanAsimi(istek.Ayarlar()));
        std::unique_ptr<JsonValue> json;
        // Only the verdict is used. ZarfiOku has already set the error fields and stored the
        // returned sequence number.
        sonuc = istek.ZarfiOku(reply, json);
    } catch (const TVukHatasi &e) {
        u.pbl_strHataKodu = kIletisimHatasi;
        u.pbl_strHataMesaji = S("(Vuk507 ") + ad + S(" Error) ") + e.Metin();
    }
    if (!sonuc)
        istek.HataLogla();
    istek.Log(S("----- Vuk507 ") + ad + S(" End -----"));
    return sonuc;
}

// Both sides of a GUID comparison go through this one form, so letter case and outer blanks do not
// prevent a match.
QString Anahtar(const QVariant &guid)
{
    return ParantezsizMetin(guid).trimmed().toUpper();
}

// Tables without the column are left alone. The call belongs between Edit and Post.
void AlanaYaz(MemTable &t, const char *field, const QVariant &value)
{
    if (t.HasField(S(field)))
        t.FieldByName(S(field)).SetValue(value);
}

// Address, port and serial number come from the caller, not from the settings, and the reason for
// a failure goes to mesaj, not to the pbl_ error fields.
bool Eslesme(const QString &pairingMode, TECRUtility &u, TVukModu mod, const QString &ip,
             const QString &serial, int port, QString &mesaj)
{
    TVukIstegi istek(u, mod);
    const QString ad = ModAdi(mod);
    istek.Log(S("--- ") + ad + S(" Pairing Start ---"));
    bool sonuc = false;
    mesaj.clear();
    try {
        JsonValue body = JsonValue::Object();
        // The fixed number "1" keeps TransactionHandle from drawing on the stored counter, so
        // pairing does not move it.
        body.Add(S("TransactionHandle"), istek.TransactionHandle(S("1"), serial));
        const QString adres = ip + S(":") + QString::number(port) + pairingMode;
        const HttpReply reply = istek.Gonder(QString(), body, VukZamanAsimi(70000), adres);
        // Status 400 gets its own text here; other statuses outside 200 to 202 show just their
        // number.
        if (reply.status == 400) {
            mesaj = S("400 - Busy");
        } else if (reply.status < 200 || reply.status > 202) {
            mesaj = QString::number(reply.status) + S(" Error");
        } else {
            const std::unique_ptr<JsonValue> json = TVukIstegi::Coz(reply);
            const bool hata = VukGerekliBool(*json, S("HasError"));
            const QString metin = VukGerekliMetin(*json, S("Message"));
            // The value is dropped; the call only demands that the member is there and throws if
            // it is not.
            VukGerekliMetin(*json, S("ErrorCode"));
            if (hata)
                mesaj = metin;
            sonuc = !hata;
        }
    } catch (const TVukHatasi &e) {
        mesaj = S("(Error) ") + e.Metin();
    }
    if (!sonuc && !mesaj.trimmed().isEmpty())
        istek.Log(mesaj);
    istek.Log(S("----- ") + ad + S(" Pairing End -----"));
    return sonuc;
}

} // namespace

// The text is kept twice: the base class holds it for what(), and m_metin keeps the QString so
// that callers get it back without a conversion.
TVukHatasi::TVukHatasi(const QString &text, bool zamanAsimi)
    : std::runtime_error(text.toStdString())
    , m_metin(text)
    , m_zamanAsimi(zamanAsimi)
{
}

// The UI thread borrows the shared local connection and leaves m_kendi empty. Any other thread
// opens a connection of its own, which this object owns, so the pointer from Db() must not outlive
// it.
TVukVeritabani::TVukVeritabani()
{
    if (UiThreadindeMi()) {
        m_db = LocalConnection();
        return;
    }
    m_kendi = YeniLokalBaglantiAc();
    m_db = m_kendi.get();
}

TVukVeritabani::~TVukVeritabani() = default;

// The reference points into the session that was passed in and is valid only as long as that
// session.
const VukAyarlari &VukAyarlariGetir(const SessionValues &s, TVukModu mod)
{
    return mod == TVukModu::Vuk507 ? s.Vuk507 : s.Vuk509;
}

// Adding one and reading the value back are asked of the database as one statement, so no separate
// read precedes the write. With no database the number is "1".
QString VukIslemSiraNoAl(Database *db)
{
    if (!db)
        return S("1");
    // Null counts as 1, so the row then holds 2; a value of 0 or below sends 1.
    const QString sql = db->GetDialect().UpdateReturning(
        S("UPDATE BV_ECRDEF SET TRANSEQ = COALESCE(TRANSEQ, 1) + 1"), kVukSatiri, S("TRANSEQ"));
    Query q(*db);
    if (q.OpenSql(sql) && !q.IsEmpty()) {
        // The statement returns the value after the increase, so one is taken off: a row holding 7
        // becomes 8 and 7 is sent.
        const qint64 gonderilen = q.FieldByIndex(0).AsLargeInt() - 1;
        return QString::number(gonderilen > 0 ? gonderilen : 1);
    }
    // The counter could not move: the request goes out with the value read.
    Query oku(*db);
    if (oku.OpenSql(S("SELECT TRANSEQ FROM BV_ECRDEF") + kVukSatiri) && !oku.IsEmpty()) {
        const qint64 deger = oku.FieldByIndex(0).AsLargeInt();
        if (deger > 0)
            return QString::number(deger);
    }
    return S("1");
}

// Zero is stored as 1. The result says nothing about the update: it is true with no database too.
bool VukIslemSiraNoYaz(Database *db, qint64 value)
{
    if (db) {
        Query q(*db);
        q.ExecSql(S("UPDATE BV_ECRDEF SET TRANSEQ = :V") + kVukSatiri,
                  {{S("V"), value == 0 ? 1 : value}});
    }
    return true;
}

int VukZamanAsimi(int nominalMs)
{
    // A scale of 0.5 turns 70000 into 35000. The lower bound keeps a very small scale from
    // yielding a wait of 0.
    return std::max(1, int(nominalMs * DeviceTiming::Scale()));
}

// The session is taken once, so all settings read through this object come from the same one.
TVukIstegi::TVukIstegi(TECRUtility &u, TVukModu mod)
    : m_u(u)
    , m_mod(mod)
    , m_oturum(TECRUtility::Oturum())
{
}

TVukIstegi::~TVukIstegi() = default;

const VukAyarlari &TVukIstegi::Ayarlar() const
{
    return VukAyarlariGetir(*m_oturum, m_mod);
}

bool TVukIstegi::LogAcik() const
{
    return Ayarlar().DetayliLog;
}

// Writes only when the mode's settings have DetayliLog on. HataLogla goes through here too, so
// errors are not logged without it either.
void TVukIstegi::Log(const QString &text) const
{
    if (LogAcik())
        WriteEcrLog(text);
}

void TVukIstegi::HataLogla() const
{
    if (m_u.pbl_strHataMesaji.trimmed().isEmpty())
        return;
    // With a code the line reads like "-1003 - text"; with a blank code the text stands alone.
    Log(m_u.pbl_strHataKodu.trimmed().isEmpty()
            ? m_u.pbl_strHataMesaji
            : m_u.pbl_strHataKodu + S(" - ") + m_u.pbl_strHataMesaji);
}

JsonValue TVukIstegi::TransactionHandle(const QString &siraNo, const QString &seriNo) const
{
    // An empty siraNo draws a new number from the database and moves the counter, so each such
    // call uses one up. A number that is given leaves the counter alone.
    const QString sira = siraNo.isEmpty() ? VukIslemSiraNoAl(Db()) : siraNo;
    JsonValue h = JsonValue::Object();
    h.Add(S("SerialNumber"),
          JsonValue::String(seriNo.isEmpty() ? Ayarlar().VukTerminalNo : seriNo));
    h.Add(S("TransactionDate"), JsonValue::String(TarihiIsoBicimdeYaz(Clock::CurrentNow())));
    // The sequence is already text, so it is added as a literal rather than as a JSON string.
    h.Add(S("TransactionSequence"), JsonValue::Literal(sira));
    h.Add(S("Fingerprint"), JsonValue::String(S("BrevonRuvo")));
    return h;
}

// Throws only when no answer came; any HTTP status is returned, and the caller has to check it. A
// given adres replaces the service address and path together, and donusDegeri false keeps the
// previous pbl_strDonusDegeri.
HttpReply TVukIstegi::Gonder(const QString &path, const JsonValue &body, int timeoutMs,
                             const QString &adres, bool donusDegeri, const QString &logOnEki)
{
    QString url = adres.isEmpty() ? Ayarlar().ServisAdresi + path : adres;
    // The settings hold a host and a port: the scheme is ours.
    if (!url.contains(S("://")))
        url = S("http://") + url;
    HttpExchange ex;
    ex.SetUrl(url);
    ex.SetMethod(HttpExchange::Method::Post);
    ex.SetHeader("Content-Type", "application/json");
    ex.SetFollowRedirects(true);
    ex.SetTimeouts(timeoutMs, timeoutMs);
    const QString metin = body.ToJson();
    ex.SetBody(metin.toUtf8());
    // Logged before sending, so the request is on record even when no answer follows. The log gets
    // the masked text while the terminal gets the full body.
    Log(logOnEki + MaskedLogText(metin));
    const HttpReply reply = ex.Execute();
    // The pause stands before the check below, so it also follows an exchange that failed.
    DeviceTiming::Duraklat(100);
    // The timeout flag travels with the exception; callers use it to tell a timeout from other
    // connection errors.
    if (!reply.answered)
        throw TVukHatasi(reply.errorText, reply.timedOut);
    // Line breaks are removed only for the kept copy and the log. The caller receives the reply as
    // it arrived, so a card number taken from it still has to pass through VukKartNo.
    const QString gelen = SatirSonlariniDegistir(reply.Text(), QString());
    // Card numbers never stay in the clear, not even in memory.
    if (donusDegeri)
        m_u.pbl_strDonusDegeri = MaskJsonSecrets(gelen);
    Log(S("Gelen : ") + MaskedLogText(gelen));
    return reply;
}

// Never returns null: text that does not parse becomes a TVukHatasi carrying the parser's message,
// or a general one when the parser gave none.
std::unique_ptr<JsonValue> TVukIstegi::Coz(const HttpReply &reply)
{
    QString hata;
    std::unique_ptr<JsonValue> json = TJsonDyn::Parse(reply.Text(), &hata);
    if (!json)
        throw TVukHatasi(hata.isEmpty() ? Tr("Terminalin yanıtı JSON nesnesi değil.") : hata);
    return json;
}

// A reply without a readable sequence leaves the counter alone, while a returned zero is stored as
// 1 by VukIslemSiraNoYaz.
void TVukIstegi::SiraNoyuSakla(const JsonValue &json)
{
    qint64 sira = 0;
    if (TJsonDyn::TryGetInt64(&json, S("TransactionHandle.TransactionSequence"), sira))
        VukIslemSiraNoYaz(Db(), sira);
}

// There are two kinds of false. With json null the HTTP status was outside 200 to 202; with json
// set the terminal answered and reported an error. An unreadable or incomplete reply throws
// instead. fnVuk507SatisSonucunuAl depends on this difference.
bool TVukIstegi::ZarfiOku(const HttpReply &reply, std::unique_ptr<JsonValue> &json)
{
    // The same pointer may be passed for a second query; without the reset, an HTTP error would
    // leave the earlier reply in it.
    json.reset();
    if (reply.status < 200 || reply.status > 202) {
        m_u.pbl_strHataMesaji = QString::number(reply.status) + S(" Error");
        return false;
    }
    json = Coz(reply);
    // All three members are demanded before anything is stored, so an incomplete reply throws
    // without touching the counter.
    const bool hata = VukGerekliBool(*json, S("HasError"));
    const QString mesaj = VukGerekliMetin(*json, S("Message"));
    const QString kod = VukGerekliMetin(*json, S("ErrorCode"));
    // Stands before the error check because an error reply can carry a sequence number as well.
    SiraNoyuSakla(*json);
    if (hata) {
        m_u.pbl_strHataKodu = kod;
        m_u.pbl_strHataMesaji = mesaj;
        return false;
    }
    m_u.pbl_strHataKodu.clear();
    m_u.pbl_strHataMesaji.clear();
    return true;
}

// Compared as text after trimming: " 6 " matches, "06" does not.
bool VukTamamlanmisDurumMu(const QString &statusId)
{
    static const QStringList kDurumlar{S("3"),  S("4"),  S("5"),  S("6"),  S("8"),
                                       S("9"),  S("10"), S("18"), S("19"), S("20"),
                                       S("21"), S("22"), S("23"), S("24")};
    return kDurumlar.contains(statusId.trimmed());
}

// Differs from VukTamamlanmisDurumMu in state 23 alone, whose text in VukDurumMetni says that the
// sale is not completed.
bool VukOncedenTamamlanmisDurumMu(const QString &statusId)
{
    return statusId.trimmed() != S("23") && VukTamamlanmisDurumMu(statusId);
}

QString VukDurumMetni(const QString &statusId)
{
    // The terminal's own wording, misspellings included.
    static const char *const kMetinler[] = {
        "Satış askıya alındı.",
        "Ödeme bekliyor.",
        "Döküman oluşturuluyor.",
        "Döküman bekleniyor.",
        "Döküman oluşturuldu.",
        "Tamamlandı.",
        "Satıştan vazgeçildi.",
        "Döküman oluşturulamadı.",
        "İmzalanıyor.",
        "İmzalama işlemi başarısız.",
        "İptal edildi.",
        "Ödemeler iptal ediliyor.",
        "Ödemeler iptal edildi.",
        "Ödeme iptali geerçekleştirilemedi.",
        "Döküman iptal ediliyor.",
        "Döküman iptlai gerçekleştirilemedi.",
        "Döküman iptali bekleniyor.",
        "İmzalandı.",
        "ERP operasyonlarında.",
        "Döküman onaylandı.",
        "Döküman onaylanmadı.",
        "Inspection bekleniyor.",
        "Tamamlanmamış satış.",
    };
    bool ok = false;
    // State ids start at 1 and the array at 0, so "6" picks the sixth entry, "Tamamlandı.". The
    // order of the entries is therefore fixed. Text that is not a number, 0 and anything above 23
    // give an empty string.
    const int id = statusId.trimmed().toInt(&ok);
    if (!ok || id < 1 || id > int(std::size(kMetinler)))
        return QString();
    // The entries are also the keys passed to Tr, so a changed spelling would no longer find its
    // translation.
    return Tr(kMetinler[id - 1]);
}

// For members a reply must have: a missing one throws, and the message names the path. VukMetin is
// the counterpart for optional members.
QString VukGerekliMetin(const JsonValue &root, const QString &path)
{
    QString v;
    if (!TJsonDyn::TryGetStr(&root, path, v))
        throw TVukHatasi(ZarfEksik(path.toUtf8().constData()));
    return v;
}

bool VukGerekliBool(const JsonValue &root, const QString &path)
{
    bool v = false;
    if (!TJsonDyn::TryGetBool(&root, path, v))
        throw TVukHatasi(ZarfEksik(path.toUtf8().constData()));
    return v;
}

// A missing member and one that is not a whole number end in the same error.
qint64 VukGerekliTamsayi(const JsonValue &root, const QString &path)
{
    qint64 v = 0;
    if (!TJsonDyn::TryGetInt64(&root, path, v))
        throw TVukHatasi(Tr("Terminalin yanıtında \"%1\" tam sayı değil.").arg(path));
    return v;
}

// The outcome of the read is ignored on purpose, so a caller cannot tell a missing member from an
// empty one.
QString VukMetin(const JsonValue *root, const QString &path)
{
    QString v;
    TJsonDyn::TryGetStr(root, path, v);
    return v;
}

QString VukKartNo(const QString &cardNo)
{
    return MaskCardNumber(cardNo.trimmed());
}

// The operations of the facade.

QString TECRUtility::fnVuk507ConvertSaleStatusId(const QString &strStatusId)
{
    return VukDurumMetni(strStatusId);
}

QString TECRUtility::fnVuk509ConvertSaleStatusId(const QString &strStatusId)
{
    return VukDurumMetni(strStatusId);
}

// For callers without a TVukIstegi: the connection is picked for the current thread and lives only
// for this call. The call moves the counter.
QString TECRUtility::Vuk507IslemSiraNoAl()
{
    TVukVeritabani db;
    return VukIslemSiraNoAl(db.Db());
}

// There is no separate counter for this mode; both draw on the same row, so numbers used by one
// are skipped by the other.
QString TECRUtility::Vuk509IslemSiraNoAl()
{
    return Vuk507IslemSiraNoAl();
}

bool TECRUtility::Vuk507IslemSiraNoYaz(qint64 value)
{
    TVukVeritabani db;
    return VukIslemSiraNoYaz(db.Db(), value);
}

bool TECRUtility::Vuk509IslemSiraNoYaz(qint64 value)
{
    return Vuk507IslemSiraNoYaz(value);
}

bool TECRUtility::fnVuk507FinalizeSale(const QString &strOrderNo)
{
    return SatisIslemi(*this, "FinalizeSale", strOrderNo);
}

bool TECRUtility::fnVuk507CancelSale(const QString &strOrderNo)
{
    return SatisIslemi(*this, "CancelSale", strOrderNo);
}

// Posts a Print body with the sale number. An error reported by the terminal and a failed exchange
// both return false, the latter with code -1003.
bool TECRUtility::fnVuk507_PrintOut(const QString &strSaleNumber)
{
    TVukIstegi istek(*this, TVukModu::Vuk507);
    istek.Log(S("--- Vuk507 PrintOut Start ---"));
    bool sonuc = false;
    try {
        JsonValue print = JsonValue::Object();
        print.Add(S("SaleNumber"), JsonValue::String(strSaleNumber));
        JsonValue body = JsonValue::Object();
        body.Add(S("Print"), print);
        body.Add(S("TransactionHandle"), istek.TransactionHandle());
        const HttpReply reply = istek.Gonder(S("/PrintOut"), body, KisaZamanAsimi(istek.Ayarlar()));
        std::unique_ptr<JsonValue> json;
        sonuc = istek.ZarfiOku(reply, json);
    } catch (const TVukHatasi &e) {
        pbl_strHataKodu = kIletisimHatasi;
        pbl_strHataMesaji = e.Metin();
    }
    if (!sonuc)
        istek.HataLogla();
    istek.Log(S("----- Vuk507 PrintOut End -----"));
    return sonuc;
}

// The reason for a failure comes back in strHataMesaji, which is empty after a success.
bool TECRUtility::Vuk507CihazEslemesi(const QString &strIPAdresi,
                                      const QString &strMaliYazarkasaSicilNo,
                                      int iMaliYazarkasaPort, QString &strHataMesaji)
{
    return Eslesme(S("/Pairing"), *this, TVukModu::Vuk507, strIPAdresi, strMaliYazarkasaSicilNo,
                   iMaliYazarkasaPort, strHataMesaji);
}

bool TECRUtility::Vuk509CihazEslemesi(const QString &strIPAdresi,
                                      const QString &strMaliYazarkasaSicilNo,
                                      int iMaliYazarkasaPort, QString &strHataMesaji)
{
    return Eslesme(S("/Pairing"), *this, TVukModu::Vuk509, strIPAdresi, strMaliYazarkasaSicilNo,
                   iMaliYazarkasaPort, strHataMesaji);
}

// Looks the sale up by order number and returns the reply unjudged: neither the HTTP status nor
// HasError is checked. Null means the text did not parse, and a missing answer leaves as a
// TVukHatasi.
std::unique_ptr<JsonValue>
TECRUtility::fnVuk507SatisSonucunuAlDetayli(const QString &OrderNoControlGuid)
{
    TVukIstegi istek(*this, TVukModu::Vuk507);
    JsonValue sale = JsonValue::Object();
    sale.Add(S("OrderNo"), JsonValue::String(ParantezsizMetin(OrderNoControlGuid)));
    JsonValue body = JsonValue::Object();
    body.Add(S("Sale"), sale);
    body.Add(S("TransactionHandle"), istek.TransactionHandle());
    // The last argument keeps this query from replacing the reply held in pbl_strDonusDegeri.
    const HttpReply reply =
        istek.Gonder(S("/GetSaleResult"), body, KisaZamanAsimi(istek.Ayarlar()), QString(), false);
    return TJsonDyn::Parse(reply.Text());
}

// Reads the sale's ids into the output strings and, unless CheckOnly is set, copies payment
// details into dxMemOdeme and item ids into dxMemData. The output strings keep their old values
// when the reply has no Data.
bool TECRUtility::fnVuk507SatisSonucunuAl(const QString &strSaleNumber, QString &strSaleId,
                                          QString &strStatusId, QString &strMerchantID,
                                          QString &strTerminalID, QString &strSaleUID,
                                          QString &strAcquirerId, MemTable &dxMemData,
                                          MemTable &dxMemOdeme, const QString &OrderNoControlGuid,
                                          bool CheckOnly)
{
    pbl_boolVukZamanAsimi = false;
    TVukIstegi istek(*this, TVukModu::Vuk507);
    istek.Log(S("--- Vuk507 GetSaleResult Start ---  Timer Bekle :0"));
    // ZarfiOku overwrites both fields when the terminal reports an error; the old values are put
    // back if a check finds nothing.
    const QString eskiKod = pbl_strHataKodu;
    const QString eskiMesaj = pbl_strHataMesaji;
    bool sonuc = false;
    try {
        // The body is built anew on each call, so the second query gets its own sequence number.
        const auto sor = [&](bool satisNumarasiyla) {
            JsonValue sale = JsonValue::Object();
            if (satisNumarasiyla)
                sale.Add(S("SaleNumber"), JsonValue::String(strSaleNumber));
            else
                sale.Add(S("OrderNo"), JsonValue::String(ParantezsizMetin(OrderNoControlGuid)));
            JsonValue body = JsonValue::Object();
            body.Add(S("Sale"), sale);
            body.Add(S("TransactionHandle"), istek.TransactionHandle());
            return istek.Gonder(S("/GetSaleResult"), body, VukZamanAsimi(120000));
        };
        std::unique_ptr<JsonValue> json;
        // The order number is tried first. The sale number is a second try, made only if the
        // terminal answered with an error; an HTTP error leaves json null and ends the search.
        bool tamam = istek.ZarfiOku(sor(false), json);
        if (!tamam && json && !strSaleNumber.isEmpty())
            tamam = istek.ZarfiOku(sor(true), json);
        // A null json means an HTTP error, which stays a failure even for a check.
        if (!tamam && json && CheckOnly) {
            // A check that finds nothing leaves everything as it was.
            pbl_strHataKodu = eskiKod;
            pbl_strHataMesaji = eskiMesaj;
            sonuc = true;
        } else if (tamam) {
            sonuc = true;
            const JsonValue *data = nullptr;
            // A reply without Data still counts as success. Once Data is there, all five members
            // are required, and a missing one fails the whole call.
            if (TJsonDyn::TryGetObject(json.get(), S("Data"), data)) {
                strSaleId = VukGerekliMetin(*data, S("Id"));
                strStatusId = VukGerekliMetin(*data, S("StatusId"));
                strMerchantID = VukGerekliMetin(*data, S("MerchantId"));
                strTerminalID = VukGerekliMetin(*data, S("TerminalId"));
                strSaleUID = VukGerekliMetin(*data, S("SaleUid"));
            }
            if (data && !CheckOnly) {
                // Counts the rows written, not the payments read: it moves on only after a Post,
                // so it can fall behind i.
                int satir = 0;
                const int odemeSayisi = TJsonDyn::GetArrayCount(data, S("AddedPayments"));
                for (int i = 0; i < odemeSayisi; ++i) {
                    const JsonValue &p = data->Find(S("AddedPayments"))->At(i);
                    // Each payment has its own handler, so one that cannot be read does not turn a
                    // sale result already obtained into a failure.
                    try {
                        const qint64 id = VukGerekliTamsayi(p, S("Id"));
                        // Read only to demand that it is there; the value is not used. The same
                        // goes for other calls below whose result is dropped.
                        VukGerekliTamsayi(p, S("StatusId"));
                        const qint64 tip = VukGerekliTamsayi(p, S("PaymentTypeId"));
                        VukGerekliTamsayi(p, S("PaymentMediatorId"));
                        VukGerekliTamsayi(p, S("OperationTypeId"));
                        const QString referans = VukGerekliMetin(p, S("MediatorPaymentReference"));
                        const QString kartNo = VukKartNo(VukMetin(&p, S("CardNo")));
                        const JsonValue *online = nullptr;
                        const JsonValue *nakit = nullptr;
                        if (TJsonDyn::TryGetObject(&p, S("OnlinePayment"), online)) {
                            WriteDebugLog(S("VUK507 Satış Sonucunu AL Start"));
                            // Throws when a member of OnlinePayment is missing, which skips this
                            // payment.
                            const auto oku = [online](const char *m) {
                                return VukGerekliMetin(*online, S(m)).trimmed();
                            };
                            oku("TransactionNo");
                            const QString batch = oku("BatchNo");
                            const QString auth = oku("AuthorizationCode");
                            oku("AcquirerTransaction");
                            oku("AcquirerName");
                            // An optional member: strAcquirerId changes only when the reply has
                            // it, and with several online payments the last one wins.
                            const QString acq = VukMetin(online, S("AcquirerId")).trimmed();
                            if (online->Find(S("AcquirerId")))
                                strAcquirerId = acq;
                            oku("ResponseCode");
                            // AdditionalData is JSON held inside a string, so it needs a parse of
                            // its own before its members can be read.
                            const std::unique_ptr<JsonValue> ek =
                                TJsonDyn::Parse(oku("AdditionalData"));
                            if (!ek)
                                throw TVukHatasi(Tr("AdditionalData JSON değil."));
                            VukMetin(ek.get(), S("CardTypeText"));
                            const QString issuer = VukMetin(ek.get(), S("IssuerId"));
                            const QString terminal = VukMetin(ek.get(), S("TerminalId"));
                            // All required reads are done by now, so a bad payment cannot leave a
                            // row half written. Payments beyond the number of rows are dropped.
                            // SetRecNo counts from 1, hence satir + 1.
                            if (satir < dxMemOdeme.RecordCount()) {
                                dxMemOdeme.SetRecNo(satir + 1);
                                dxMemOdeme.Edit();
                                AlanaYaz(dxMemOdeme, "POSACQID", acq);
                                AlanaYaz(dxMemOdeme, "POSAUTHCODE", auth);
                                AlanaYaz(dxMemOdeme, "POSBATCHNUM", batch);
                                AlanaYaz(dxMemOdeme, "POSCARDTYPE", QString::number(tip));
                                AlanaYaz(dxMemOdeme, "POSTERMINALID", terminal);
                                AlanaYaz(dxMemOdeme, "POSISSUERID", issuer);
                                AlanaYaz(dxMemOdeme, "OWING", referans);
                                AlanaYaz(dxMemOdeme, "BNACCOUNTNO", QString::number(id));
                                AlanaYaz(dxMemOdeme, "SERIALNO", kartNo);
                                dxMemOdeme.Post();
                                ++satir;
                            }
                            WriteDebugLog(S("VUK507 Satış Sonucunu AL END"));
                        } else if (TJsonDyn::TryGetObject(&p, S("CashPayment"), nakit)) {
                            // A cash payment fills three columns only; the card columns of the row
                            // keep what they held.
                            if (satir < dxMemOdeme.RecordCount()) {
                                dxMemOdeme.SetRecNo(satir + 1);
                                dxMemOdeme.Edit();
                                AlanaYaz(dxMemOdeme, "POSCARDTYPE", QString::number(tip));
                                AlanaYaz(dxMemOdeme, "OWING", referans);
                                AlanaYaz(dxMemOdeme, "BNACCOUNTNO", QString::number(id));
                                dxMemOdeme.Post();
                                ++satir;
                            }
                        }
                    } catch (const TVukHatasi &) {
                        // A payment that cannot be read leaves its row as it was.
                    }
                }
                const int kalemSayisi = TJsonDyn::GetArrayCount(data, S("AddedSaleItems"));
                // Without an ECRGUID column the index is negative and the loop does not run, as
                // items could not be matched to lines.
                const int fGuid = dxMemData.FieldIndex(S("ECRGUID"));
                for (int i = 0; i < kalemSayisi && fGuid >= 0; ++i) {
                    const JsonValue &k = data->Find(S("AddedSaleItems"))->At(i);
                    qint64 kalemId = 0;
                    if (!TJsonDyn::TryGetInt64(&k, S("Id"), kalemId))
                        continue;
                    // ReservedText is compared with the line's ECRGUID; that is how an item finds
                    // its line, regardless of the order in the reply.
                    const QString anahtar = Anahtar(VukMetin(&k, S("ReservedText")));
                    for (int row = 0; row < dxMemData.RecordCount(); ++row) {
                        // An empty key is refused outright, otherwise an item without the text
                        // would match the first line with a blank GUID.
                        if (anahtar.isEmpty() || Anahtar(dxMemData.ValueAt(row, fGuid)) != anahtar)
                            continue;
                        // ValueAt takes rows from 0 and SetRecNo from 1, so row 0 is record 1.
                        dxMemData.SetRecNo(row + 1);
                        dxMemData.Edit();
                        AlanaYaz(dxMemData, "SALEITEMID", kalemId);
                        dxMemData.Post();
                        // One item marks one line, the first that matches.
                        break;
                    }
                }
            }
        }
    } catch (const TVukHatasi &e) {
        // sonuc may already be true when a required member of Data turns out to be missing, so it
        // is taken back here.
        sonuc = false;
        pbl_strHataKodu = kIletisimHatasi;
        pbl_strHataMesaji = S("(Vuk507 GetSaleResult Error) ") + e.Metin();
        // Set for a timeout only, so the caller can tell it from other failures that share the
        // same code.
        if (e.ZamanAsimi())
            pbl_boolVukZamanAsimi = true;
    }
    if (!sonuc)
        istek.HataLogla();
    istek.Log(S("----- Vuk507 GetSaleResult End -----"));
    return sonuc;
}
