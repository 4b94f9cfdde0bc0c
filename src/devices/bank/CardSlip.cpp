/*
 * Builds card slip and bank end-of-day printouts and hands them to print callbacks that other code
 * registers. Slip data is gathered into a record on the calling thread; the header and footer
 * lookup, the design check and the print callback then run through UiThreadindeCalistir on the
 * local connection. A printout goes out only if BV_DESIGN has a row for its type and the callback
 * is set; otherwise it is skipped silently. The end of day can also be stored in BV_CLOSURE, and
 * only that write decides its result.
 */
#include "CardSlip.h"

#include <stdexcept>

#include "Connections.h"
#include "DocumentCodes.h"
#include "DeviceThreads.h"
#include "RoutinesCrypto.h"
#include "RoutinesNumbers.h"
#include "Session.h"
#include "SqlHelpers.h"
#include "ZCounters.h"
#include "app/Clock.h"
#include "app/FormatSettings.h"
#include "app/Text.h"
#include "db/Dialect.h"
#include "db/Query.h"

namespace {

QString S(const char *text)
{
    return QString::fromUtf8(text);
}

// Text that is not a whole number becomes 0: " 12 " gives 12, while "" and "A1" give 0.
int Tamsayi(const QString &text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : 0;
}

// The English label is searched for in the terminal's reply; the other one takes its place on the
// slip.
struct Etiket
{
    const char *ingilizce;
    const char *etiket;
};

// In table order: a line holding two labels ends with the later one.
const Etiket kEtiketler[] = {
    {"TID:", "Terminal ID:"},           {"MID:", "Müştəri ID:"},    {"Version:", "Versiya:"},
    {"Stan No:", "Stan No:"},           {"Batch No:", "Batch No:"}, {"RRN:", "RRN:"},
    {"Approval Code:", "Təsdiq Kodu:"}, {"Date:", "Tarix:"},        {"Time:", "Vaxt:"},
    {"Card Number:", "Kart Nömrəsi:"},
};

// Combines the terminal's values with the session's register, cashier and branch and the current
// time. Texts are cut to fixed lengths here, so whatever is built from the record, the slip detail
// included, carries the shortened values.
TKrediKartiSlipKaydi Kayit(quint8 belgeTipi, const QString &kartNo, const QString &kartSahibi,
                           const QString &aid, const QString &sonKullanma, const QString &authCode,
                           const QString &referansNo, const QString &hostCevapKodu,
                           const QString &terminalId, const QString &merchantId,
                           const QString &durum, const QString &cevapMetni, const QString &kartAdi,
                           const QDateTime &hostTarihi, const QDateTime &terminalTarihi,
                           double tutar)
{
    const SessionValues &s = Session();
    TKrediKartiSlipKaydi k;
    k.KSCODE = Tamsayi(s.KSCODE);
    k.CASHIERCODE = Tamsayi(s.CashierCode);
    k.BRANCHCODE = s.BRANCH;
    k.DATE_ = Clock::CurrentNow();
    k.CARDNO = kartNo.left(40);
    k.CARDOWNER = kartSahibi.left(100);
    k.AID = aid.left(50);
    k.CARDEXPIRYDATE = sonKullanma.left(10);
    k.AUTHCODE = authCode.left(100);
    k.REFERENCENUMBER = referansNo.left(100);
    k.RESPONSECODEHOST = hostCevapKodu.left(50);
    k.TERMINALID = terminalId.left(50);
    k.MERCHANTID = merchantId.left(50);
    k.STATUS = durum.left(100);
    k.HOSTDATE = hostTarihi;
    k.TERMINALDATE = terminalTarihi;
    k.AMOUNT = tutar;
    // Only the record's copy is cut; the slip's reply rows are split from the full text.
    k.TEXTRESPONSE = cevapMetni.left(2500);
    k.CARDNAME = kartAdi.left(100);
    k.DOCTYPE = BelgeTipiAdi(belgeTipi).left(100);
    return k;
}

// Takes the header from the first TYPE_ 0 row and the footer from the first TYPE_ 2 row, by
// LOGICALREF. Both are cleared first, so without a connection or a row they stay empty and
// printing can still go on.
void BaslikVeAltBilgi(Database *db, QStringList &baslik, QString &altBilgi)
{
    baslik.clear();
    altBilgi.clear();
    if (!db)
        return;
    Query q(*db);
    if (OpenQuery(S("SELECT EXP1, EXP2, EXP3, EXP4, EXP5, EXP6 FROM BV_HEADER XXNOLOCKXX "
                    "WHERE TYPE_ = 0 ORDER BY LOGICALREF"),
                  q, {}, true, false)) {
        // Empty columns are added too, so the list holds either no lines or exactly six, and each
        // line keeps its position.
        for (int i = 0; i < 6; ++i)
            baslik << q.FieldByIndex(i).AsString();
    }
    Query f(*db);
    if (OpenQuery(S("SELECT DESCRIPTION FROM BV_HEADER XXNOLOCKXX WHERE TYPE_ = 2 "
                    "ORDER BY LOGICALREF"),
                  f, {}, true, false))
        altBilgi = f.FieldByIndex(0).AsString();
}

// No connection counts as no design, which also stops the printout.
bool DizaynVar(Database *db, int tip)
{
    if (!db)
        return false;
    Query q(*db);
    return OpenQuery(S("SELECT LOGICALREF FROM BV_DESIGN XXNOLOCKXX WHERE TYPE_ = :T"), q,
                     {{S("T"), tip}}, true, false);
}

void Yazdir(TKartSlipiBaskisi baski)
{
    // The lambda refers to the local baski, so it has to be finished when this call returns;
    // queuing it for later would leave it with a dead object.
    UiThreadindeCalistir([&baski] {
        Database *db = LocalConnection();
        BaslikVeAltBilgi(db, baski.BaslikSatirlari, baski.AltBilgi);
        if (!DizaynVar(db, baski.DizaynTipi))
            return;
        if (KartSlipiYazdirmaServisi().SlipYazdir)
            KartSlipiYazdirmaServisi().SlipYazdir(baski);
    });
}

// A field of the slip detail: a ";" inside a value would shift the fields
// after it.
QString Alan(const QString &value)
{
    QString v = value;
    // "A;B" becomes "A,B;": the only semicolon left is the one that ends the field.
    v.replace(QLatin1Char(';'), QLatin1Char(','));
    return v + QLatin1Char(';');
}

} // namespace

TKartSlipiYazdirmaServisi &KartSlipiYazdirmaServisi()
{
    // Created on first use and kept until the program ends, so callbacks set through the returned
    // reference serve all later printouts.
    static TKartSlipiYazdirmaServisi servis;
    return servis;
}

// Gives one row for each piece between CR LF pairs, blank lines included; an empty response still
// gives one empty row. "TID: 12345" becomes TAG "Terminal ID:" with VALUE "12345". A line without
// a known label keeps an empty TAG and its whole trimmed text as VALUE. The label search is
// case-sensitive.
QList<TSlipYanitSatiri> SlipYanitSatirlari(const QString &responseText)
{
    QList<TSlipYanitSatiri> rows;
    for (const QString &piece : responseText.split(S("\r\n"))) {
        TSlipYanitSatiri row;
        row.VALUE = piece.trimmed();
        for (const Etiket &e : kEtiketler) {
            const QString ing = S(e.ingilizce);
            if (!piece.contains(ing))
                continue;
            row.TAG = S(e.etiket);
            // Cuts by the label's length from the start of the value, which relies on the label
            // standing first in the line.
            row.VALUE = row.VALUE.mid(ing.size()).trimmed();
        }
        // The cut to 250 characters comes after the label is removed, so the label does not use up
        // any of the value's room.
        row.TAG = row.TAG.left(250);
        row.VALUE = row.VALUE.left(250);
        rows << row;
    }
    return rows;
}

// With ":" as the separator, 5 March 2024 14:07:09 becomes "20240305 14:07:09". An invalid date
// gives an empty text.
QString TarihiSlipMetnineCevir(const QDateTime &date)
{
    const QString sep(FormatSettings::Current().timeSeparator);
    return date.toString(S("yyyyMMdd HH") + sep + S("mm") + sep + S("ss"));
}

// Reads the layout written by TarihiSlipMetnineCevir by fixed positions. The characters between
// the parts are not checked, so a text written with another one-character separator still reads
// back. Anything after the 17th character is ignored. Callers must expect std::invalid_argument
// for text that does not fit.
QDateTime SlipMetnindenTarihAl(const QString &text)
{
    // Positions count from 1: in "20240305 14:07:09", sayi(10, 2) reads 14.
    const auto sayi = [&text](int from, int count) {
        bool ok = false;
        const int n = text.mid(from - 1, count).toInt(&ok);
        // mid() returns a shorter piece at the end of the text without complaint. The length check
        // stops "20240305 14:07:0" from being read as second 0.
        if (!ok || text.size() < from - 1 + count)
            throw std::invalid_argument(
                QStringLiteral("'%1' is not a valid date").arg(text).toStdString());
        return n;
    };
    const QDate d(sayi(1, 4), sayi(5, 2), sayi(7, 2));
    const QTime t(sayi(10, 2), sayi(13, 2), sayi(16, 2), 0);
    // Catches numbers that parse but form no real date or time, such as 20240230 or hour 25.
    if (!d.isValid() || !t.isValid())
        throw std::invalid_argument(
            QStringLiteral("'%1' is not a valid date").arg(text).toStdString());
    return QDateTime(d, t);
}

QString SonaEgikCizgiEkle(const QString &text)
{
    // An empty text becomes "/".
    return text.endsWith(QLatin1Char('/')) ? text : text + QLatin1Char('/');
}

// Writes 22 fields that carry no names, apart from the "RefNo=" prefix on the first, so a reader
// depends on their order and new fields can't go in between. The reference number appears twice,
// first with that prefix and again as the 11th field. The text ends with ";", so splitting it on
// that character leaves an empty last piece.
QString SlipDetayMetni(const TKrediKartiSlipKaydi &k, int belgeTipi)
{
    QString t;
    t += Alan(S("RefNo=") + k.REFERENCENUMBER);
    t += Alan(QString::number(k.KSCODE));
    t += Alan(QString::number(k.CASHIERCODE));
    t += Alan(QString::number(k.BRANCHCODE));
    t += Alan(TarihiSlipMetnineCevir(k.DATE_));
    t += Alan(k.CARDNO);
    t += Alan(k.CARDOWNER);
    t += Alan(k.AID);
    t += Alan(k.CARDEXPIRYDATE);
    t += Alan(k.AUTHCODE);
    t += Alan(k.REFERENCENUMBER);
    t += Alan(k.RESPONSECODEHOST);
    t += Alan(k.TERMINALID);
    t += Alan(k.MERCHANTID);
    t += Alan(k.STATUS);
    // A missing host or terminal date leaves an empty field, which keeps the later ones in place.
    t += Alan(TarihiSlipMetnineCevir(k.HOSTDATE));
    t += Alan(TarihiSlipMetnineCevir(k.TERMINALDATE));
    t += Alan(SayiyiNoktaliMetneCevir(k.AMOUNT));
    t += Alan(k.TEXTRESPONSE);
    t += Alan(k.CARDNAME);
    t += Alan(k.DOCTYPE);
    t += Alan(QString::number(belgeTipi));
    return t;
}

void KrediKartiSlipiYazdir(QString &strSlipDetay, quint8 belgeTipi, const QString &kartNo,
                           const QString &kartSahibi, const QString &aid,
                           const QString &sonKullanma, const QString &authCode,
                           const QString &referansNo, const QString &hostCevapKodu,
                           const QString &terminalId, const QString &merchantId,
                           const QString &durum, const QString &cevapMetni, const QString &kartAdi,
                           const QDateTime &hostTarihi, const QDateTime &terminalTarihi,
                           double tutar)
{
    TKartSlipiBaskisi baski;
    baski.DizaynTipi = 15;
    baski.Kayit = Kayit(belgeTipi, kartNo, kartSahibi, aid, sonKullanma, authCode, referansNo,
                        hostCevapKodu, terminalId, merchantId, durum, cevapMetni, kartAdi,
                        hostTarihi, terminalTarihi, tutar);
    baski.Yanitlar = SlipYanitSatirlari(cevapMetni);
    // Filled before printing, so the caller gets the detail text even when no design exists and
    // nothing is printed.
    strSlipDetay = SlipDetayMetni(baski.Kayit, belgeTipi);
    Yazdir(baski);
}

// Prints the same record as KrediKartiSlipiYazdir under design type 17, but without splitting the
// reply into rows and without returning a detail text.
void KrediKartiIslemSlipiYazdir(quint8 belgeTipi, const QString &kartNo, const QString &kartSahibi,
                                const QString &aid, const QString &sonKullanma,
                                const QString &authCode, const QString &referansNo,
                                const QString &hostCevapKodu, const QString &terminalId,
                                const QString &merchantId, const QString &durum,
                                const QString &cevapMetni, const QString &kartAdi,
                                const QDateTime &hostTarihi, const QDateTime &terminalTarihi,
                                double tutar)
{
    TKartSlipiBaskisi baski;
    baski.DizaynTipi = 17;
    baski.Kayit = Kayit(belgeTipi, kartNo, kartSahibi, aid, sonKullanma, authCode, referansNo,
                        hostCevapKodu, terminalId, merchantId, durum, cevapMetni, kartAdi,
                        hostTarihi, terminalTarihi, tutar);
    Yazdir(baski);
}

// The result tells only whether the closure row was stored: without kaydet it is true, and a
// skipped printout does not change it. hata may be null and is left untouched on success.
bool KrediKartiGunSonuYazdir(const QString &metin, bool kaydet, QString *hata)
{
    bool sonuc = true;
    // sonuc and the arguments are captured by reference and sonuc is returned right after, so the
    // work must be complete when this call returns.
    UiThreadindeCalistir([&] {
        const SessionValues &s = Session();
        Database *db = LocalConnection();
        TGunSonuBaskisi baski;
        baski.KSCODE = Tamsayi(s.KSCODE);
        baski.CASHIERCODE = Tamsayi(s.CashierCode);
        baski.BRANCHCODE = s.BRANCH;
        baski.DATE_ = Clock::CurrentNow();
        baski.Metin = metin;
        BaslikVeAltBilgi(db, baski.BaslikSatirlari, baski.AltBilgi);
        if (kaydet) {
            QString error;
            if (!db) {
                error = Tr("Veritabanı bağlantısı yok.");
            } else {
                // The counts and amounts of a bank end of day are all 0.
                static const char *const kSifirlar[] = {
                    "DISCTOTAL",     "DOCCANCELTOTAL", "ITMCANCELTOTAL",     "TOTALCANCELAMNT",
                    "GIFTCARDTOTAL", "INVCOUNT",       "INVCANCELCNT",       "INVTOTAL",
                    "INVVATTOTAL",   "INVSPCTOTAL",    "INVSPCVATTOTAL",     "INVCANCELTOTAL",
                    "INVNETTOTAL",   "DISPCNT",        "DISPCANCELCNT",      "DISPTOTAL",
                    "DISPVATTOTAL",  "DISPSPCTOTAL",   "DISPSPCVATTOTAL",    "DISPCANCELTOTAL",
                    "DISPNETTOTAL",  "RTRNCNT",        "RTRNCANCELCNT",      "RTRNTOTAL",
                    "RTRNVATTOTAL",  "RTRNSPCTOTAL",   "RTRNSPCVATTOTAL",    "RTRNCANCELTOTAL",
                    "RTRNNETTOTAL",  "FICHECNT",       "FICHECANCELCNT",     "FICHETOTAL",
                    "FICHEVATTOTAL", "FICHESPCTOTAL",  "FICHESPCVATTOTAL",   "FICHECANCELTOTAL",
                    "FICHENETTOTAL", "DOCSUMMARY",     "SALESCNT",           "CASHAMNT",
                    "CARDAMNT",      "CUSTOMERQUITY",  "POINTPYMNTAMNT",     "CASHIN",
                    "CASHOUT",       "SUMVATAMNT",     "SUMSPCVATAMNT",      "SALESSUMMARY",
                    "RETURNSUMMARY", "FIRSTDOCNUMBER", "LASTDOCNUMBER",      "DOCCOUNTTOSEND",
                    "RTRNCASHAMNT",  "RTRNCARDAMNT",   "RTRNPOINTPYMNTAMNT", "ISSEND"};
                QList<QPair<QString, QVariant>> kolonlar = {
                    {S("TYPE_"), 1},
                    {S("DATE_"), baski.DATE_},
                    {S("ZNO"), PBZNoGetir(db)},
                    {S("BRANCHCODE"), baski.BRANCHCODE},
                    {S("KSCODE"), baski.KSCODE},
                    {S("CASHIERCODE"), baski.CASHIERCODE},
                    {S("ECRREGISTERCODE"), QString()},
                    {S("LASTECRUID"), QString()},
                    {S("EMQNO"), QString()},
                    {S("NKAREGNO"), QString()},
                    {S("RECEIVEDMSG"), metin},
                    {S("CONTROLGUID"), Dialect::GuidText(GuidOlustur())},
                };
                for (const char *c : kSifirlar)
                    kolonlar.append({S(c), 0});
                // Names, placeholders and values all come from the one list, so they can't drift
                // apart: "ZNO" gives the column ZNO, the placeholder :ZNO and the parameter ZNO. A
                // new column needs only an entry above.
                QStringList adlar, yerler;
                SqlParams params;
                for (const auto &[ad, deger] : kolonlar) {
                    adlar << ad;
                    yerler << QLatin1Char(':') + ad;
                    params.insert(ad, deger);
                }
                // Only the column names, constants of this function, go into the SQL text; the
                // values are bound. Failure is recognised by a non-empty error.
                db->Exec(S("INSERT INTO BV_CLOSURE (%1) VALUES (%2)")
                             .arg(adlar.join(S(", ")), yerler.join(S(", "))),
                         params, &error);
            }
            // A failed write is reported but does not return early, so the end-of-day text can
            // still be printed below.
            if (!error.isEmpty()) {
                sonuc = false;
                if (hata)
                    *hata = error;
            }
        }
        // Without a connection DizaynVar is false, so nothing is printed in that case either.
        if (DizaynVar(db, 16) && KartSlipiYazdirmaServisi().GunSonuYazdir)
            KartSlipiYazdirmaServisi().GunSonuYazdir(baski);
    });
    return sonuc;
}
