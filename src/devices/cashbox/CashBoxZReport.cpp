// The cash-box Z report with its closure record, and the control tape, of the
// device facade. Both run from the reports menu on the UI thread: the exchange
// with the cash box runs beside it while the screen stays painted, the store is
// written on the UI thread's own connection.

#include "cashbox/CashBoxIslemi.h"

#include <QUuid>

#include "DeviceDates.h"
#include "DeviceThreads.h"
#include "Logs.h"
#include "MessageHelpers.h"
#include "RoutinesCrypto.h"
#include "RoutinesNumbers.h"
#include "ZCounters.h"
#include "app/Clock.h"
#include "app/FormatSettings.h"
#include "app/Text.h"
#include "db/Dialect.h"
#include "memdata/MemTable.h"

using namespace CashBox;

namespace {

JsonValue Metin(const QString &text)
{
    return JsonValue::String(text);
}

// A count as the cash box writes it: 0 when it is not a whole number.
int Sayi(const JsonValue *v, bool *okunamadi = nullptr)
{
    // `okunamadi` is only ever set to true, so the caller has to start it at false. " 12 " gives
    // 12, while "12.5", a boolean or a missing member gives 0 and sets the flag.
    if (!v || !(v->IsNumber() || v->IsString())) {
        if (okunamadi)
            *okunamadi = true;
        return 0;
    }
    bool ok = false;
    const int n = v->Text().trimmed().toInt(&ok);
    if (!ok && okunamadi)
        *okunamadi = true;
    return ok ? n : 0;
}

double Tutar(const JsonValue *v)
{
    // A missing member and a real zero look the same in the result; where the difference matters,
    // the caller checks for the member first, as ParaBirimiOku does.
    if (!v || !(v->IsNumber() || v->IsString()))
        return 0;
    return VaryantiSayiyaCevir(v->Text().trimmed());
}

// The sum of "vatSum" over the entries of a VAT array; false when it is no array.
bool KdvToplami(const JsonValue *v, double &toplam)
{
    toplam = 0;
    if (!v || !v->IsArray())
        return false;
    // Entries with 1.8 and 0.36 give 2.16, and an entry without "vatSum" adds 0. An empty array is
    // still an array: the sum is 0 and the member counts as present.
    for (int i = 0; i < v->Count(); ++i)
        toplam += Tutar(v->At(i).Find(QStringLiteral("vatSum")));
    return true;
}

// The members of one currency element in the cash box's order, and where the
// closure keeps those it stores.
enum class Tur { Adet, Tutar, Kdv };
// One expected member of a currency element, tied to its place in the closure by a pointer to
// member. At most one of the two pointers is set; with both null the member must be present but
// its value is dropped.
struct Uye
{
    QString ad;
    Tur tur;
    int TCashBoxKapanisi::*adet;
    double TCashBoxKapanisi::*tutar;
};

// The order of this list matters: when ParaBirimiOku stops at the first missing member, it decides
// which figures were already read. A new stored figure needs its entry here, a line in AlanlariAl
// and a column in KapanisKaydiniYaz.
const QList<Uye> &ParaBirimiUyeleri()
{
    using K = TCashBoxKapanisi;
    // Built once, on first use. The language makes that first use safe between threads, which
    // counts because the replies are read beside the UI thread.
    static const QList<Uye> uyeler = [] {
        QList<Uye> u{
            {QStringLiteral("saleCount"), Tur::Adet, &K::saleCount, nullptr},
            {QStringLiteral("saleSum"), Tur::Tutar, nullptr, &K::saleSum},
            {QStringLiteral("saleCashSum"), Tur::Tutar, nullptr, &K::saleCashSum},
            {QStringLiteral("saleCashlessSum"), Tur::Tutar, nullptr, &K::saleCashlessSum},
            {QStringLiteral("salePrepaymentSum"), Tur::Tutar, nullptr, nullptr},
            {QStringLiteral("saleCreditSum"), Tur::Tutar, nullptr, nullptr},
            {QStringLiteral("saleBonusSum"), Tur::Tutar, nullptr, &K::saleBonusSum},
            {QStringLiteral("saleVatAmounts"), Tur::Kdv, nullptr, &K::saleVatSum},
            {QStringLiteral("depositCount"), Tur::Adet, nullptr, nullptr},
            {QStringLiteral("depositSum"), Tur::Tutar, nullptr, nullptr},
            {QStringLiteral("withdrawCount"), Tur::Adet, nullptr, nullptr},
            {QStringLiteral("withdrawSum"), Tur::Tutar, nullptr, nullptr},
            {QStringLiteral("moneyBackCount"), Tur::Adet, &K::moneyBackCount, nullptr},
            {QStringLiteral("moneyBackSum"), Tur::Tutar, nullptr, &K::moneyBackSum},
            {QStringLiteral("moneyBackCashSum"), Tur::Tutar, nullptr, &K::moneyBackCashSum},
            {QStringLiteral("moneyBackCashlessSum"), Tur::Tutar, nullptr, &K::moneyBackCashlessSum},
            {QStringLiteral("moneyBackPrepaymentSum"), Tur::Tutar, nullptr, nullptr},
            {QStringLiteral("moneyBackCreditSum"), Tur::Tutar, nullptr, nullptr},
            {QStringLiteral("moneyBackBonusSum"), Tur::Tutar, nullptr, &K::moneyBackBonusSum},
            {QStringLiteral("moneyBackVatAmounts"), Tur::Kdv, nullptr, nullptr},
        };
        // Two groups of eight endings add 16 names, from "rollbackCount" to
        // "correctionVatAmounts", to the 20 above. They are checked for presence only.
        for (const char *grup : {"rollback", "correction"}) {
            for (const char *son : {"Count", "Sum", "CashSum", "CashlessSum", "PrepaymentSum",
                                    "CreditSum", "BonusSum", "VatAmounts"}) {
                const QString ad = QLatin1String(grup) + QLatin1String(son);
                // QByteArray compares the characters; two plain const char pointers would compare
                // addresses.
                const Tur t = QByteArray(son) == "Count"        ? Tur::Adet
                              : QByteArray(son) == "VatAmounts" ? Tur::Kdv
                                                                : Tur::Tutar;
                u.append({ad, t, nullptr, nullptr});
            }
        }
        return u;
    }();
    return uyeler;
}

// Reads the members of a currency element. `ilkEksikteDur`: the first missing
// member ends the reading, the ones after it stay as they are; otherwise every
// present member is read. False when a member was missing; its name in `eksik`.
bool ParaBirimiOku(const JsonValue &e, TCashBoxKapanisi &k, bool ilkEksikteDur, QString &eksik)
{
    bool tam = true;
    for (const Uye &u : ParaBirimiUyeleri()) {
        // An element that is not an object has no members, so it is reported as lacking the first
        // one, "saleCount".
        const JsonValue *v = e.IsObject() ? e.Find(u.ad) : nullptr;
        double kdv = 0;
        // A VAT member that is present but no array counts as missing; for the other kinds being
        // present is enough, and an unreadable value becomes 0 later.
        const bool var = v && (u.tur != Tur::Kdv || KdvToplami(v, kdv));
        if (!var) {
            // Only the first gap is named: with "saleSum" and "depositSum" both absent, `eksik`
            // holds "saleSum".
            if (tam)
                eksik = u.ad;
            tam = false;
            // If "saleCreditSum" is absent, saleSum and saleCashSum are already stored, while the
            // bonus, VAT and money-back figures after it are not touched.
            if (ilkEksikteDur)
                return false;
            continue;
        }
        switch (u.tur) {
        case Tur::Adet:
            if (u.adet)
                k.*u.adet = Sayi(v);
            break;
        case Tur::Tutar:
            if (u.tutar)
                k.*u.tutar = Tutar(v);
            break;
        case Tur::Kdv:
            // KdvToplami has already summed the array in the check above, so the result is only
            // stored here.
            if (u.tutar)
                k.*u.tutar = kdv;
            break;
        }
    }
    return tam;
}

// The close-shift members of the ZeroMQ and REST JSON replies under `data`:
// every member is expected; the shift is closed all the same, so what is missing
// is 0 and is told in `sorun`.
void KapanisVerisiniOku(const JsonValue &data, TCashBoxKapanisi &k, QString &sorun)
{
    QStringList eksikler;
    // Looks a member up and notes its name when it is absent, so that each use below both reads
    // and checks. Data that is not an object makes every lookup fail, and all the names end up in
    // the notice.
    const auto uye = [&](const char *ad) -> const JsonValue * {
        const JsonValue *v = data.IsObject() ? data.Find(QLatin1String(ad)) : nullptr;
        if (!v)
            eksikler << QLatin1String(ad);
        return v;
    };
    if (uye("document_id"))
        k.belgeId = MetinOku(data, "document_id").trimmed();
    bool okunamadi = false;
    if (const JsonValue *v = uye("reportNumber")) {
        // A report number that is present but no whole number is stored as 0, and its text goes
        // into the notice, for example "reportNumber (A7)".
        k.raporNo = Sayi(v, &okunamadi);
        if (okunamadi)
            eksikler << QStringLiteral("reportNumber (%1)").arg(v->Text());
    }
    // A missing member arrives in Sayi as null and becomes 0, its name having been noted by `uye`
    // on the way.
    k.ilkBelgeNo = Sayi(uye("firstDocNumber"));
    k.sonBelgeNo = Sayi(uye("lastDocNumber"));
    k.gonderilecekBelge = Sayi(uye("docCountToSend"));
    if (uye("shiftOpenAtUtc"))
        k.acilis = MetinOku(data, "shiftOpenAtUtc");
    const JsonValue *c = uye("currencies");
    // An absent list was already noted by `uye`; this covers the one that is there but is no
    // array.
    if (c && !c->IsArray())
        eksikler << QStringLiteral("currencies");
    for (int i = 0; c && c->IsArray() && i < c->Count(); ++i) {
        // The last element holds the figures; a member it lacks is 0, not the earlier one.
        TCashBoxKapanisi sifir;
        // Without this reset a second element lacking "saleBonusSum" would keep the bonus of the
        // first. Only the currency figures are cleared; the report number and document numbers
        // read above stay.
        k.AlanlariAl(sifir);
        QString eksik;
        // Reads on past a gap, so the later figures of the element are still taken. The note has
        // the form "currencies[0].saleBonusSum".
        if (!ParaBirimiOku(c->At(i), k, false, eksik))
            eksikler << QStringLiteral("currencies[%1].%2").arg(i).arg(eksik);
    }
    // Left untouched when nothing is missing: ZRaporuAl takes a non-empty `sorun` as the sign to
    // show a notice.
    if (!eksikler.isEmpty())
        sorun = Tr("Cihaz vardiyayı kapattı, ancak yanıtında eksik ya da okunamayan alanlar "
                   "var: %1")
                    .arg(eksikler.join(QStringLiteral(", ")));
}

// A date-time of the cash box (ISO, UTC) in local time; invalid for "null",
// an empty or an unreadable text.
QDateTime YerelZaman(const QString &text)
{
    const QString t = text.trimmed();
    // The word is compared as text because MetinOku passes on a JSON string "null" unchanged,
    // unlike a real JSON null, which it makes empty.
    if (t.isEmpty() || t.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0)
        return QDateTime();
    QDateTime utc;
    if (!IsoTarihiCoz(t, utc))
        return QDateTime();
    // On a till set to UTC+4, 08:00 from the cash box becomes 12:00.
    return UtcZamaniYerelSaateCevir(utc);
}

// A date in the system's short date format ("05.03.2026"); invalid otherwise.
QDateTime KisaTarih(const QString &text)
{
    const FormatSettings &f = FormatSettings::Current();
    QString format = f.shortDateFormat;
    // In a Qt date format "mm" means minutes and "MM" the month, so the setting has to be
    // translated first. With "." as separator, "dd/mm/yyyy" becomes "dd.MM.yyyy".
    format.replace(QStringLiteral("mm"), QStringLiteral("MM"));
    format.replace(QLatin1Char('/'), f.dateSeparator);
    const QDate d = QDate::fromString(text.trimmed(), format);
    // The text carries no time of day, so a valid date stands for the start of that day.
    return d.isValid() ? d.startOfDay() : QDateTime();
}

// For the codes of the till and the cashier, which are texts in the session but numbers in the
// closure row: "007" gives 7, and "K7" or an empty text gives 0.
int TamsayiMetin(const QString &text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : 0;
}

} // namespace

// Copies the figures of one currency and nothing else. The identity of the closure (document id,
// report number, opening time, raw reply) is left alone, which KapanisVerisiniOku relies on when
// it clears the figures between elements.
void TCashBoxKapanisi::AlanlariAl(const TCashBoxKapanisi &o)
{
    saleCount = o.saleCount;
    saleSum = o.saleSum;
    saleCashSum = o.saleCashSum;
    saleCashlessSum = o.saleCashlessSum;
    saleBonusSum = o.saleBonusSum;
    saleVatSum = o.saleVatSum;
    moneyBackCount = o.moneyBackCount;
    moneyBackSum = o.moneyBackSum;
    moneyBackCashSum = o.moneyBackCashSum;
    moneyBackCashlessSum = o.moneyBackCashlessSum;
    moneyBackBonusSum = o.moneyBackBonusSum;
}

// --- Z report ---------------------------------------------------------------------------

bool TCashBoxIslemi::ZRaporuAl(QString &strTokenClosureGuid)
{
    // Errors of an earlier operation must go first, as the text sent by mail below is read from
    // the shared error message.
    HatalariTemizle();
    TCashBoxKapanisi k;
    bool kapandi = false;
    // Mail is the default; a route turns it off for failures that the cash box itself reported.
    // The Webkassa and REST JSON routes do not get this flag, so their failures are always mailed.
    bool mail = true;
    QString sorun;
    // The lambda fills the locals above by reference and they are read straight after, so this
    // call must not return before the exchange is over.
    EkranDonmadanCalistir(
        [&] {
            switch (m_c.EntegratorTipi) {
            case tetToken1:
                kapandi = ZmqKapat(k, mail, sorun);
                break;
            case tetToken2:
                kapandi = ImzaliKapat(k, mail);
                break;
            case tetToken3:
                kapandi = WebkassaKapat(k);
                break;
            case tetToken4:
                kapandi = RestJsonKapat(k, sorun);
                break;
            }
        },
        Tr("Lütfen bekleyin..."));

    bool result = false;
    // From here on the shift is closed in the cash box. A failure below concerns only the record
    // on this side and does not reopen the shift.
    if (kapandi) {
        QString hata;
        result = KapanisKaydiniYaz(k, strTokenClosureGuid, hata);
        if (!result) {
            // The comparison relies on tetToken3 and tetToken4 standing after the other two kinds
            // in the enumeration. Those two report "-1003", the others no code.
            Hata(m_c.EntegratorTipi >= tetToken3 ? kIstekHatasi : QString(), hata);
            // Needed because the route may have switched the mail off: ZmqKapat leaves the flag
            // false after a successful close.
            mail = true;
        } else if (!sorun.isEmpty()) {
            // Recorded all the same: the cashier and the log are told what was missing.
            WriteEcrLog(sorun);
            UiThreadindeCalistir([&sorun] { ShowNoticeMessage(sorun); });
        }
    }
    if (!result && mail)
        m_u.CashBoxHatayiMailGonder(m_u.pbl_strHataMesaji);
    // Only these two kinds are tried again. The counter sits in m_u and not in this object,
    // because each new try runs in a TCashBoxIslemi of its own.
    if (m_c.EntegratorTipi == tetToken3 || m_c.EntegratorTipi == tetToken4) {
        if (result) {
            m_u.pbl_iInlineRetryCount = 0;
        } else if (Tekrarla(m_c.EntegratorTipi == tetToken3
                                ? QStringLiteral("----- Token3 ZReport Retry (")
                                : QStringLiteral("----- CashBoxZRaporuAl Retry ("))) {
            // Goes through the facade, so the whole sequence runs again, including its own error
            // handling and record. The result and the guid of the inner run become those of this
            // one.
            result = m_u.CashBoxZRaporuAl(strTokenClosureGuid);
        }
    }
    return result;
}

bool TCashBoxIslemi::ZmqKapat(TCashBoxKapanisi &k, bool &mail, QString &sorun)
{
    // The device's refusal and a time-out end without mail.
    mail = false;
    // Tells KapanisKaydiniYaz to read the opening time as ISO text in UTC.
    k.tarihIso = true;
    Log(QStringLiteral("--- CashBoxZRaporuAl Start ---"));
    Log(QStringLiteral("Gönderilen : Connection Open"));
    bool kapandi = false;
    try {
        // The connection lives only inside this block, so it is closed before the "Connection
        // Close" line is logged, also after an exception.
        ZmqBaglantisi z(m_c.IPNO, m_c.PORTNO);
        const JsonValue token = Belirtec();
        Cevap c;
        // Bounded like the other long requests, so the menu never waits for ever.
        if (ZmqIste(z, ZmqIstegi(QStringLiteral("closeShift"), &token), c, m_c.ENDDELAY * 1000,
                    kEndZamanAsimi)) {
            // A reply without a readable code carries -99 and is therefore treated as a refusal.
            if (c.code != 0) {
                Hata(QString::number(c.code), c.message);
            } else {
                kapandi = true;
                // The raw text is kept for the RECEIVEDMSG column, so the record also holds what
                // the fields do not.
                k.cevap = m_u.v_Reply;
                // The shift counts as closed by the code alone. With no object under `data` every
                // member is listed in `sorun`, yet the closure is still recorded.
                KapanisVerisiniOku(c.data, k, sorun);
            }
        }
    } catch (const IstekHatasi &e) {
        // No code is given here, as the failure arose on this side and the cash box sent none.
        Hata(QString(), e.metin);
        mail = true;
    } catch (const std::exception &e) {
        Hata(QString(), QString::fromUtf8(e.what()));
        mail = true;
    }
    if (!kapandi)
        HataSatiri();
    Log(QStringLiteral("Gönderilen : Connection Close"));
    Log(QStringLiteral("---- CashBoxZRaporuAl End ----"));
    return kapandi;
}

bool TCashBoxIslemi::ImzaliKapat(TCashBoxKapanisi &k, bool &mail)
{
    k.tarihIso = true;
    try {
        JsonValue istek = JsonValue::Object();
        istek.Add(QStringLiteral("employeeName"), Metin(m_s->CashierName));
        const QString text = ImzaliGonder(m_c.IPNO, m_c.PORTNO, QStringLiteral("/close_shift"),
                                          QStringLiteral("close_shift"), istek);
        const JsonValue cevap = JsonNesnesi(text);
        // Only the exact lower-case "success" passes; a missing status reads as empty and is a
        // refusal.
        if (MetinOku(cevap, "status") != QLatin1String("success")) {
            Hata(MetinOku(cevap, "code"), MetinOku(cevap, "message"));
            // A refusal by the cash box is shown but not mailed. The exceptions below leave the
            // flag as ZRaporuAl set it, which is true.
            mail = false;
            return false;
        }
        k.cevap = text;
        QString eksik;
        // This service puts the currency figures in the reply itself, not in a list. Reading ends
        // at the first absent member, and the members read after this call do not depend on it.
        ParaBirimiOku(cevap, k, true, eksik);
        k.belgeId = MetinOku(cevap, "documentID");
        k.raporNo = Sayi(cevap.Find(QStringLiteral("reportNumber")));
        k.ilkBelgeNo = Sayi(cevap.Find(QStringLiteral("firstDocNumber")));
        k.sonBelgeNo = Sayi(cevap.Find(QStringLiteral("lastDocNumber")));
        k.gonderilecekBelge = Sayi(cevap.Find(QStringLiteral("docCountToSend")));
        k.acilis = MetinOku(cevap, "shiftOpenAtUtc");
        return true;
    } catch (const IstekHatasi &e) {
        Hata(QString(), e.metin);
    } catch (const std::exception &e) {
        Hata(QString(), QString::fromUtf8(e.what()));
    }
    return false;
}

bool TCashBoxIslemi::WebkassaKapat(TCashBoxKapanisi &k)
{
    // The opening time of this route is read in the system's short date format.
    k.tarihIso = false;
    Log(QStringLiteral("--- Token3 ZReport Start ---"));
    bool kapandi = false;
    try {
        JsonValue govde = JsonValue::Object();
        govde.Add(QStringLiteral("Token"), Metin(m_u.CashBoxErisimAnahtari));
        govde.Add(QStringLiteral("CashboxUniqueNumber"), Metin(m_c.TERMINALID));
        const HttpReply r =
            RestGonder(RestAdresi(m_c.IPNO, QStringLiteral("/api/ZReport")), govde, kJson);
        // Any other status ends with false; no message is set here for it.
        if (Basarili(r.status)) {
            const JsonValue kok = JsonNesnesi(r.Text());
            const JsonValue *data = kok.Find(QStringLiteral("Data"));
            if (data && data->IsObject()) {
                // "ReportNumber" is kept as the document id and ends in LASTECRUID, while
                // "ShiftNumber" is the number that goes to ZNO and to the Z counter. This route
                // fills no counts or sums of sales and returns.
                k.belgeId = MetinOku(*data, "ReportNumber").trimmed();
                k.raporNo = Sayi(data->Find(QStringLiteral("ShiftNumber")));
                k.gonderilecekBelge = Sayi(data->Find(QStringLiteral("DocumentCount")));
                k.acilis = MetinOku(*data, "StartOn");
                k.cevap = r.Text();
                HatalariTemizle();
                kapandi = true;
            } else {
                // A successful HTTP status can still carry a refusal: without an object under
                // "Data" the code and the text come from the error part of the body.
                QString kod, metin;
                WebkassaHatalari(kok, kod, metin);
                Hata(kod, metin);
            }
        }
    } catch (const IstekHatasi &e) {
        Hata(kIstekHatasi, e.metin);
        HataSatiri(QStringLiteral("ZReport"));
    }
    Log(QStringLiteral("----- Token3 ZReport End -----"));
    return kapandi;
}

bool TCashBoxIslemi::RestJsonKapat(TCashBoxKapanisi &k, QString &sorun)
{
    k.tarihIso = false;
    Log(QStringLiteral("--- CashBoxZRaporuAl Start ---"));
    bool kapandi = false;
    try {
        JsonValue govde = JsonValue::Object();
        govde.Add(QStringLiteral("operation"), Metin(QStringLiteral("closeShift")));
        govde.Add(QStringLiteral("cashierName"), Metin(m_s->CashierName));
        govde.Add(QStringLiteral("username"), Metin(m_c.ECRLOGIN));
        govde.Add(QStringLiteral("password"), Metin(m_c.ECRPWD));
        // The operation is named in the body, so the address is used without a path.
        const HttpReply r = RestGonder(RestAdresi(m_c.IPNO, QString()), govde, kJsonUtf8);
        if (Basarili(r.status)) {
            const Cevap c = CevabiOku(r.Text());
            // Both conditions must hold here: code 0 without an object under `data` is a refusal,
            // whereas ZmqKapat goes by the code alone.
            if (!c.dataVar || c.code != 0) {
                Hata(QString::number(c.code), c.message.trimmed());
            } else {
                // Clears what an earlier failed step may have left, so a closed shift does not
                // carry an old error text.
                HatalariTemizle();
                kapandi = true;
                k.cevap = r.Text();
                KapanisVerisiniOku(c.data, k, sorun);
            }
        }
    } catch (const IstekHatasi &e) {
        Hata(kIstekHatasi, e.metin);
        HataSatiri(QStringLiteral("ZReport"));
    }
    Log(QStringLiteral("----- CashBoxZRaporuAl End -----"));
    return kapandi;
}

// Writes the closure row and moves the Z counter in one transaction on the UI thread's connection.
// Every failure comes back as false with the reason in `hata`; exceptions do not leave the two
// kinds caught below.
bool TCashBoxIslemi::KapanisKaydiniYaz(const TCashBoxKapanisi &k, QString &strTokenClosureGuid,
                                       QString &hata)
{
    try {
        Database &db = Baglanti();
        // The closing route has set tarihIso. An opening time that cannot be read is no failure:
        // it becomes an invalid QDateTime and is stored as NULL.
        const QDateTime acilis = k.tarihIso ? YerelZaman(k.acilis) : KisaTarih(k.acilis);
        // Made before the insert, because the same value goes into CONTROLGUID and, after the
        // commit, back to the caller.
        const QUuid guid = GuidOlustur();
        // The counts and amounts of the other closure kinds are 0 in a cash-box row.
        const QStringList sifirlar = {
            "DISCTOTAL",       "DOCCANCELTOTAL",   "ITMCANCELTOTAL",   "TOTALCANCELAMNT",
            "GIFTCARDTOTAL",   "INVCOUNT",         "INVCANCELCNT",     "INVTOTAL",
            "INVVATTOTAL",     "INVSPCTOTAL",      "INVSPCVATTOTAL",   "INVCANCELTOTAL",
            "INVNETTOTAL",     "DISPCNT",          "DISPCANCELCNT",    "DISPTOTAL",
            "DISPVATTOTAL",    "DISPSPCTOTAL",     "DISPSPCVATTOTAL",  "DISPCANCELTOTAL",
            "DISPNETTOTAL",    "RTRNCANCELCNT",    "RTRNVATTOTAL",     "RTRNSPCTOTAL",
            "RTRNSPCVATTOTAL", "RTRNCANCELTOTAL",  "FICHECANCELCNT",   "FICHEVATTOTAL",
            "FICHESPCTOTAL",   "FICHESPCVATTOTAL", "FICHECANCELTOTAL", "DOCSUMMARY",
            "CUSTOMERQUITY",   "CASHIN",           "CASHOUT",          "SUMSPCVATAMNT",
            "ISSEND"};
        // DATE_ is the clock of the till at the moment of writing; the opening time told by the
        // cash box goes to EMQACTIVATIONDATE. Several columns share one figure: saleSum fills
        // FICHETOTAL, FICHENETTOTAL and SALESSUMMARY alike.
        QList<QPair<QString, QVariant>> kolonlar = {
            {QStringLiteral("TYPE_"), 2},
            {QStringLiteral("DATE_"), Clock::CurrentNow()},
            {QStringLiteral("ZNO"), k.raporNo},
            {QStringLiteral("BRANCHCODE"), m_s->BRANCH},
            {QStringLiteral("KSCODE"), TamsayiMetin(m_s->KSCODE)},
            {QStringLiteral("CASHIERCODE"), TamsayiMetin(m_s->CashierCode)},
            {QStringLiteral("RTRNCNT"), k.moneyBackCount},
            {QStringLiteral("RTRNTOTAL"), k.moneyBackSum},
            {QStringLiteral("RTRNNETTOTAL"), k.moneyBackSum},
            {QStringLiteral("FICHECNT"), k.saleCount},
            {QStringLiteral("FICHETOTAL"), k.saleSum},
            {QStringLiteral("FICHENETTOTAL"), k.saleSum},
            {QStringLiteral("SALESCNT"), k.saleCount},
            {QStringLiteral("CASHAMNT"), k.saleCashSum},
            {QStringLiteral("CARDAMNT"), k.saleCashlessSum},
            {QStringLiteral("POINTPYMNTAMNT"), k.saleBonusSum},
            {QStringLiteral("SUMVATAMNT"), k.saleVatSum},
            {QStringLiteral("SALESSUMMARY"), k.saleSum},
            {QStringLiteral("RETURNSUMMARY"), k.moneyBackSum},
            {QStringLiteral("ECRREGISTERCODE"), m_c.TERMINALID},
            {QStringLiteral("LASTECRUID"), k.belgeId},
            {QStringLiteral("EMQNO"), QString()},
            {QStringLiteral("NKAREGNO"), QString()},
            {QStringLiteral("RECEIVEDMSG"), k.cevap},
            {QStringLiteral("EMQACTIVATIONDATE"),
             acilis.isValid() ? QVariant(acilis) : QVariant(QMetaType(QMetaType::QDateTime))},
            {QStringLiteral("FIRSTDOCNUMBER"), k.ilkBelgeNo},
            {QStringLiteral("LASTDOCNUMBER"), k.sonBelgeNo},
            {QStringLiteral("DOCCOUNTTOSEND"), k.gonderilecekBelge},
            {QStringLiteral("RTRNCASHAMNT"), k.moneyBackCashSum},
            {QStringLiteral("RTRNCARDAMNT"), k.moneyBackCashlessSum},
            {QStringLiteral("RTRNPOINTPYMNTAMNT"), k.moneyBackBonusSum},
            {QStringLiteral("CONTROLGUID"), Dialect::GuidText(guid)},
        };
        // A name may stand in only one of the two lists; in both it would appear twice in the
        // INSERT, and the 0 would compete with the real value for one parameter.
        for (const QString &s : sifirlar)
            kolonlar.append({s, 0});
        QStringList adlar, yerler;
        SqlParams params;
        // ZNO, for instance, gives the column "ZNO", the placeholder ":ZNO" and a parameter under
        // the same name. The values are bound and do not become part of the SQL text, which
        // matters for the raw reply.
        for (const auto &[ad, deger] : kolonlar) {
            adlar << ad;
            yerler << QLatin1Char(':') + ad;
            params.insert(ad, deger);
        }
        // The row and the counter belong together: both or neither.
        Transaction t(db);
        if (!t.IsActive()) {
            hata = db.TransactionError();
            return false;
        }
        if (!db.Exec(QStringLiteral("INSERT INTO BV_CLOSURE (%1) VALUES (%2)")
                         .arg(adlar.join(QStringLiteral(", ")), yerler.join(QStringLiteral(", "))),
                     params, &hata))
            return false;
        // Gets the same connection, so that the counter changes inside the open transaction.
        if (!EcrZNoArttir(k.raporNo, &db)) {
            hata = Tr("Cihaz Z numarası güncellenemedi.");
            return false;
        }
        if (!t.Commit()) {
            hata = db.TransactionError();
            return false;
        }
        // Set only after the commit, so the caller does not receive the guid of a row that was not
        // stored.
        strTokenClosureGuid = Dialect::GuidText(guid);
        return true;
    } catch (const IstekHatasi &e) {
        hata = e.metin;
    } catch (const std::exception &e) {
        hata = QString::fromUtf8(e.what());
    }
    return false;
}

// --- control tape -----------------------------------------------------------------------

bool TCashBoxIslemi::KontrolBandi(MemTable &baslik, MemTable &bant)
{
    // Fetches the tape beside the UI thread, then fills the two tables on the calling thread once
    // the exchange is over.
    HatalariTemizle();
    if (m_c.EntegratorTipi == tetToken3 || m_c.EntegratorTipi == tetToken4) {
        // These services have no control tape.
        m_u.CashBoxHatayiMailGonder(QString());
        return false;
    }
    JsonValue veri;
    bool geldi = false;
    // Unlike the Z report, mail is off by default here: a refusal ends quietly, and only an
    // exception switches it on.
    bool mail = false;
    EkranDonmadanCalistir(
        [&] {
            // Kinds 3 and 4 have left above, so everything but tetToken1 goes to the signed
            // service.
            geldi = m_c.EntegratorTipi == tetToken1 ? ZmqKontrolBandi(veri, mail)
                                                    : ImzaliKontrolBandi(veri, mail);
        },
        Tr("Lütfen bekleyin..."));
    bool result = false;
    if (geldi) {
        // The tables are filled outside the exchange, so the handlers of the fetching methods no
        // longer apply and errors in the content are caught here.
        try {
            KontrolBandiniDoldur(veri, baslik, bant);
            result = true;
        } catch (const IstekHatasi &e) {
            Log(QStringLiteral("Error Message : ") + e.metin);
            Hata(kIstekHatasi, e.metin);
            mail = true;
        } catch (const std::exception &e) {
            Log(QStringLiteral("Error Message : ") + QString::fromUtf8(e.what()));
            Hata(kIstekHatasi, QString::fromUtf8(e.what()));
            mail = true;
        }
    }
    if (!result && mail)
        m_u.CashBoxHatayiMailGonder(m_u.pbl_strHataMesaji);
    return result;
}

bool TCashBoxIslemi::ZmqKontrolBandi(JsonValue &veri, bool &mail)
{
    Log(QStringLiteral("---- CashBoxGetControlTape Start ----"));
    Log(QStringLiteral("Gönderilen : Connection Open"));
    bool geldi = false;
    try {
        ZmqBaglantisi z(m_c.IPNO, m_c.PORTNO);
        const JsonValue giris = ZmqGiris();
        Cevap login;
        // Both requests use the same socket, which allows a new send only after a reply was
        // received. That is why the tape is asked for only inside the branch of an answered login.
        if (ZmqIste(z, ZmqIstegi(QStringLiteral("toLogin"), &giris), login)) {
            if (login.code != 0) {
                // The user sees the general connection text; the code from the cash box is kept
                // beside it.
                Hata(QString::number(login.code), BaglantiKurulamadi());
            } else {
                // The fresh token is stored before Belirtec() makes the parameters of the next
                // request.
                m_u.CashBoxErisimAnahtari = MetinOku(login.data, "access_token");
                const JsonValue token = Belirtec();
                Cevap c;
                // ENDDELAY is in seconds and the limit in milliseconds: 30 becomes 30000.
                if (ZmqIste(z, ZmqIstegi(QStringLiteral("getControlTape"), &token), c,
                            m_c.ENDDELAY * 1000, kEndZamanAsimi)) {
                    if (c.code != 0) {
                        Hata(QString::number(c.code), c.message);
                    } else if (!c.dataVar) {
                        // Never the login's data in its place.
                        throw IstekHatasi{Tr("Kontrol bandı yanıtında \"data\" yok.")};
                    } else {
                        // Handed over only after the code and the data were both checked; on every
                        // other path `veri` stays as the caller passed it.
                        veri = c.data;
                        geldi = true;
                    }
                }
            }
        }
    } catch (const IstekHatasi &e) {
        Log(QStringLiteral("Error Message : ") + e.metin);
        Hata(kIstekHatasi, e.metin);
        mail = true;
    } catch (const std::exception &e) {
        Log(QStringLiteral("Error Message : ") + QString::fromUtf8(e.what()));
        Hata(kIstekHatasi, QString::fromUtf8(e.what()));
        mail = true;
    }
    if (!geldi)
        HataSatiri();
    Log(QStringLiteral("Gönderilen : Connection Close"));
    Log(QStringLiteral("----- CashBoxGetControlTape End -----"));
    return geldi;
}

bool TCashBoxIslemi::ImzaliKontrolBandi(JsonValue &veri, bool &mail)
{
    try {
        JsonValue istek = JsonValue::Object();
        istek.Add(QStringLiteral("employeeName"), Metin(m_s->CashierName));
        const JsonValue cevap =
            JsonNesnesi(ImzaliGonder(m_c.IPNO, m_c.PORTNO, QStringLiteral("/control_tape"),
                                     QStringLiteral("control_tape"), istek));
        if (MetinOku(cevap, "status") != QLatin1String("success")) {
            Hata(MetinOku(cevap, "code"), MetinOku(cevap, "message"));
            return false;
        }
        // The whole reply is handed over, because this service has "tape" and the shift members at
        // the top level, where the ZeroMQ route finds them under `data`.
        veri = cevap;
        return true;
    } catch (const IstekHatasi &e) {
        Log(QStringLiteral("Error Message : ") + e.metin);
        Hata(kIstekHatasi, e.metin);
        // Set only in the handlers: the refusal above returns with the flag still false.
        mail = true;
    } catch (const std::exception &e) {
        Log(QStringLiteral("Error Message : ") + QString::fromUtf8(e.what()));
        Hata(kIstekHatasi, QString::fromUtf8(e.what()));
        mail = true;
    }
    return false;
}

void TCashBoxIslemi::KontrolBandiniDoldur(const JsonValue &veri, MemTable &baslik, MemTable &bant)
{
    // An absent or unreadable time gives an empty QVariant, so the field is left without a value
    // instead of holding a wrong moment.
    const auto zaman = [](const JsonValue &o, const char *ad) -> QVariant {
        const QDateTime t = YerelZaman(MetinOku(o, ad));
        return t.isValid() ? QVariant(t) : QVariant();
    };
    // The tables are opened if needed and then only appended to; rows already in them are not
    // removed here.
    if (!baslik.Active())
        baslik.Open();
    baslik.Append();
    baslik.FieldByName(QStringLiteral("documents_quantity"))
        .SetValue(Sayi(veri.Find(QStringLiteral("documents_quantity"))));
    baslik.FieldByName(QStringLiteral("shift_number"))
        .SetValue(Sayi(veri.Find(QStringLiteral("shift_number"))));
    for (const char *ad : {"shiftOpenAtUtc", "shiftCloseAtUtc", "createdAtUtc"})
        baslik.FieldByName(QLatin1String(ad)).SetValue(zaman(veri, ad));
    baslik.Post();

    const JsonValue *tape = veri.Find(QStringLiteral("tape"));
    // A missing list is an error, but an empty one is not: it leaves the header row alone and the
    // call succeeds.
    if (!tape || !tape->IsArray())
        throw IstekHatasi{Tr("Kontrol bandı yanıtında \"tape\" listesi yok.")};
    if (!bant.Active())
        bant.Open();
    for (int i = 0; i < tape->Count(); ++i) {
        const JsonValue &e = tape->At(i);
        // Every member on its own: a missing one is 0 or empty, never the element before's.
        const auto tutar = [&e](const char *ad) {
            // Amounts of the tape come in hundredths: 1250 is stored as 12.5.
            const double v = Tutar(e.Find(QLatin1String(ad)));
            return v > 0 ? v / 100 : v;
        };
        const QString tip = MetinOku(e, "type").trimmed();
        const JsonValue *teslim = e.Find(QStringLiteral("delivered"));
        // Only a JSON true counts as delivered; a missing member, a number or the text "true" does
        // not.
        const bool gonderildi = teslim && teslim->IsBool() && teslim->BoolValue();
        // A type without a translation is shown as it came, so a new kind of document still has a
        // text in the list.
        QString tipMetni = tip;
        if (tip == QLatin1String("openshift"))
            tipMetni = QStringLiteral("Növbənin açılması");
        else if (tip == QLatin1String("sale"))
            tipMetni = QStringLiteral("Satış");
        else if (tip == QLatin1String("deposit"))
            tipMetni = QStringLiteral("Mədaxil");
        bant.Append();
        bant.FieldByName(QStringLiteral("type")).SetValue(tip);
        bant.FieldByName(QStringLiteral("number")).SetValue(Sayi(e.Find(QStringLiteral("number"))));
        bant.FieldByName(QStringLiteral("item_count"))
            .SetValue(Sayi(e.Find(QStringLiteral("item_count"))));
        bant.FieldByName(QStringLiteral("total_sum")).SetValue(tutar("total_sum"));
        bant.FieldByName(QStringLiteral("total_vat")).SetValue(tutar("total_vat"));
        bant.FieldByName(QStringLiteral("document_id"))
            .SetValue(MetinOku(e, "document_id").trimmed());
        bant.FieldByName(QStringLiteral("short_document_id"))
            .SetValue(MetinOku(e, "short_document_id").trimmed());
        // The same flag is stored twice, as 1 or 0 for the program and as a text for display
        // below.
        bant.FieldByName(QStringLiteral("delivered")).SetValue(gonderildi ? 1 : 0);
        bant.FieldByName(QStringLiteral("createdAtUtc")).SetValue(zaman(e, "createdAtUtc"));
        bant.FieldByName(QStringLiteral("delivered_str"))
            .SetValue(gonderildi ? QStringLiteral("Göndərilib") : QStringLiteral("Göndəriliməyib"));
        bant.FieldByName(QStringLiteral("type_str")).SetValue(tipMetni);
        bant.Post();
    }
}

// --- the facade's entries -----------------------------------------------------------

bool TECRUtility::CashBoxZRaporuAl(QString &strTokenClosureGuid)
{
    // A new object for each call; what must outlast it, such as the error message and the retry
    // counter, is kept in this facade.
    TCashBoxIslemi islem(*this);
    return islem.ZRaporuAl(strTokenClosureGuid);
}

bool TECRUtility::CashBoxGetControlTape(MemTable &dxMemData, MemTable &dxMemTape)
{
    TCashBoxIslemi islem(*this);
    return islem.KontrolBandi(dxMemData, dxMemTape);
}

// Lays out the header table and the table of tape entries. KontrolBandiniDoldur finds the fields
// by name, so a name changed here has to be changed there too.
void CashBoxKontrolBandiTablolariniKur(MemTable &dxMemControlTape, MemTable &dxMemControlTapeData)
{
    // Closed and stripped of its fields first, so a second call does not add the same fields
    // again.
    dxMemControlTape.Close();
    dxMemControlTape.SetFields({});
    dxMemControlTape.setObjectName(QStringLiteral("dxMemControlTape"));
    dxMemControlTape.AddField(QStringLiteral("documents_quantity"), FieldType::Integer);
    dxMemControlTape.AddField(QStringLiteral("shift_number"), FieldType::Small);
    dxMemControlTape.AddField(QStringLiteral("shiftOpenAtUtc"), FieldType::DateTime);
    dxMemControlTape.AddField(QStringLiteral("shiftCloseAtUtc"), FieldType::DateTime);
    dxMemControlTape.AddField(QStringLiteral("createdAtUtc"), FieldType::DateTime);
    dxMemControlTape.Open();

    MemTable &d = dxMemControlTapeData;
    d.Close();
    d.SetFields({});
    d.setObjectName(QStringLiteral("dxMemControlTapeData"));
    // `type` holds the word sent by the cash box and `type_str` the text shown for it; `delivered`
    // and `delivered_str` form the same kind of pair.
    d.AddField(QStringLiteral("type"), FieldType::String, 50);
    d.AddField(QStringLiteral("number"), FieldType::Small);
    d.AddField(QStringLiteral("item_count"), FieldType::Integer);
    d.AddField(QStringLiteral("total_sum"), FieldType::Float);
    d.AddField(QStringLiteral("total_vat"), FieldType::Float);
    d.AddField(QStringLiteral("document_id"), FieldType::String, 200);
    d.AddField(QStringLiteral("short_document_id"), FieldType::String, 100);
    d.AddField(QStringLiteral("delivered"), FieldType::Small);
    d.AddField(QStringLiteral("createdAtUtc"), FieldType::DateTime);
    d.AddField(QStringLiteral("delivered_str"), FieldType::String, 50);
    d.AddField(QStringLiteral("type_str"), FieldType::String, 50);
    d.Open();
}
