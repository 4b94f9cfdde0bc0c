/*
 * Writes the receipts of each day into a text file and delivers it to the hand terminal's folder,
 * on a background thread. OtoFisDosyasiOlustur takes the settings, lists the thread and starts it.
 * The thread opens its own connection, finds the days that have documents and builds one file per
 * day in the working folder, which ElTerminalineKopyala then puts in place under its final name. A
 * failed day is logged and the next one still runs. The list of threads is shared and guarded by a
 * mutex, so that program exit can wait for them.
 */
#include "AutoReceiptFile.h"

#include <atomic>
#include <cmath>
#include <set>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QPointer>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "Connections.h"
#include "Logs.h"
#include "Session.h"
#include "app/CodePage857.h"
#include "app/FormatSettings.h"
#include "db/Query.h"

namespace {

using S = QString;

const QString kThreadName = QStringLiteral("TOtoFisOlusturThread");

// Called halfway through a copy, when set. Atomic because the copying thread reads it while
// another thread may set it.
std::atomic<void (*)()> g_kopyaArasiKancasi{nullptr};

// The filter of the run's documents; `F` is BV_STFICHE.
QString BelgeKosulu(const QString &F, bool tekFis)
{
    // The range is half open: a document of the last second of the day is in, one at the next
    // midnight is out. :REF appears only with tekFis, so the caller must bind it in just that
    // case.
    QString kosul = F + S(".KSCODE = :KS AND ") + F + S(".CANCELLED = 0 AND ") + F +
                    S(".DATE_ >= :GUNBASI AND ") + F + S(".DATE_ < :ERTESIGUN");
    if (tekFis)
        kosul += S(" AND ") + F + S(".LOGICALREF = :REF");
    return kosul;
}

// Pads but does not cut: a 10-character date in width 12 gets two blanks, a longer text stays
// whole.
QString SagaBosluk(const QString &metin, int genislik)
{
    return metin.leftJustified(genislik, QLatin1Char(' '));
}

// Pads on the left without cutting: "7" in width 3 becomes "007".
QString SolaSifir(const QString &metin, int genislik)
{
    return metin.rightJustified(genislik, QLatin1Char('0'));
}

QString MetinDegeri(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

// STARTTIME is kept as "hh:nn:ss" text; other forms are read as they come.
QString SaatMetni(const QVariant &v)
{
    // Real time values need no parsing; the text forms below are tried from strict to loose.
    if (v.typeId() == QMetaType::QTime)
        return v.toTime().toString(S("hh:mm:ss"));
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().time().toString(S("hh:mm:ss"));
    const QString metin = MetinDegeri(v).trimmed();
    // "9:5:3" fails the first form and passes the second as "09:05:03"; "14:30" passes the third
    // as "14:30:00".
    for (const QString &bicim : {S("hh:mm:ss"), S("h:m:s"), S("hh:mm")}) {
        const QTime t = QTime::fromString(metin, bicim);
        if (t.isValid())
            return t.toString(S("hh:mm:ss"));
    }
    const QDateTime dt = QDateTime::fromString(metin, Qt::ISODate);
    // Text that no form can read is passed on unchanged rather than lost.
    return dt.isValid() ? dt.time().toString(S("hh:mm:ss")) : metin;
}

QDateTime TarihDegeri(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().startOfDay();
    // The form with milliseconds comes first, then the plain one. The result can still be invalid,
    // so callers that need a day must check it.
    QDateTime dt = QDateTime::fromString(MetinDegeri(v).trimmed(), Qt::ISODateWithMs);
    if (!dt.isValid())
        dt = QDateTime::fromString(MetinDegeri(v).trimmed(), Qt::ISODate);
    return dt;
}

bool SifirMi(double deger)
{
    // Sums of floating-point amounts may miss 0 by a tiny rest, so a plain comparison with 0 would
    // not do.
    return std::abs(deger) < 0.0000001;
}

QMutex &CalisanlarKilidi()
{
    // Guards the list returned by Calisanlar; take it before touching that list.
    static QMutex kilit;
    return kilit;
}

QList<QPointer<TOtoFisOlusturThread>> &Calisanlar()
{
    // The guarded pointers turn null when a finished thread object is deleted, so the list cannot
    // hold a dangling one.
    static QList<QPointer<TOtoFisOlusturThread>> liste;
    return liste;
}

} // namespace

// Called in the starting thread, so the worker takes its folders and shop code from these settings
// and not from the session.
TOtoFisAyarlari OtoFisAyarlariniAl()
{
    const SessionValues &s = Session();
    TOtoFisAyarlari a;
    a.KSCODE = s.KSCODE;
    // The first folder that is not empty wins: CursorFolder, then TempFolder, then the system's
    // temporary folder.
    a.CalismaKlasoru = !s.CursorFolder.isEmpty() ? s.CursorFolder : s.TempFolder;
    if (a.CalismaKlasoru.isEmpty())
        a.CalismaKlasoru = QDir::tempPath();
    // File names are joined to the folder by plain concatenation, so the slash must be there.
    if (!a.CalismaKlasoru.endsWith(QLatin1Char('/')))
        a.CalismaKlasoru += QLatin1Char('/');
    a.ElTerminaliKlasoru = s.ELTERMINALDIR.trimmed();
    return a;
}

QString OtoFisDosyaAdi(const QDate &gun, int iSTFicheRef, const QString &ksCode)
{
    // The extension has three characters: code "7" gives "007" and "1234" gives "123". Document 42
    // with code "7" therefore ends in "_42.007".
    QString uzanti = ksCode.size() >= 3 ? ksCode.left(3) : SolaSifir(ksCode, 3);
    for (QChar &c : uzanti) {
        // A path separator in the code would turn part of the name into a folder.
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20)
            c = QLatin1Char('_');
    }
    return S("OTOFIS") + gun.toString(S("ddMMyyyy")) + S("_") + QString::number(iSTFicheRef) +
           S(".") + uzanti;
}

QString OtoFisHarfleriniDuzelt(const QString &metin)
{
    static const struct
    {
        char16_t from;
        char16_t to;
    } kTablo[] = {
        {0x20AC, 0x00C7}, // Ç
        {0x0081, 0x00FC}, // ü
        {0x2021, 0x00E7}, // ç
        {0x008D, 0x0131}, // ı
        {0x201D, 0x00F6}, // ö
        {0x02DC, 0x0130}, // İ
        {0x2122, 0x00D6}, // Ö
        {0x0161, 0x00DC}, // Ü
        {0x009E, 0x015E}, // Ş
        {0x0178, 0x015F}, // ş
        {0x00A6, 0x011E}, // Ğ
        {0x00A7, 0x011F}, // ğ
    };
    // One character replaces one character, so the length stays the same and the callers' field
    // widths hold. Characters outside the table pass unchanged.
    QString out = metin;
    for (QChar &c : out) {
        for (const auto &t : kTablo) {
            if (c.unicode() == t.from) {
                c = QChar(t.to);
                // Stops at the first match, so a letter just replaced is not looked up again.
                break;
            }
        }
    }
    return out;
}

QString OtoFisSayisi(double deger, const QString &bicim, int genislik)
{
    QString metin = FormatSettings::FormatFloat(bicim, deger);
    // The file uses a point whatever the local decimal separator is.
    metin.replace(FormatSettings::Current().decimalSeparator, QLatin1Char('.'));
    // In width 6, 1.5 as "0.000" becomes "01.500", while 100 gives "100.000", which is cut to
    // "100.00".
    return metin.size() >= genislik ? metin.left(genislik) : SolaSifir(metin, genislik);
}

// Appends the records of one receipt to kayitlar and leaves what is already there. satirYazildi
// tells the caller whether an item was written; false as the result means the query failed.
bool OtoFisKayitlariniOku(Database &db, int iSTFicheRef, QStringList &kayitlar, bool &satirYazildi,
                          QString &hata)
{
    satirYazildi = false;
    // Joined row by row, an item with two discounts would come out twice. The left join keeps
    // items without any, whose sums read as 0.
    Query satirlar(db);
    // The line discounts of each line in one grouped pass over the receipt.
    if (!satirlar.OpenSql(
            S("SELECT L.LOGICALREF, I.ITEMCODE, I.ITEMNAME, L.BARCODE, L.VATDEPCODE, "
              "L.NETAMOUNT, L.PRICE, COALESCE(R.INDIRIMTOPLAMI, 0) AS INDIRIMTOPLAMI, "
              "COALESCE(R.ORANTOPLAMI, 0) AS ORANTOPLAMI "
              "FROM BV_STLINE L XXNOLOCKXX "
              "JOIN BV_ITEMS I XXNOLOCKXX ON I.ITEMREF = L.ITEMREF "
              "LEFT JOIN (SELECT D.RELATEDLINEREF, SUM(D.TOTAL) AS INDIRIMTOPLAMI, "
              "SUM(D.DISC1) AS ORANTOPLAMI FROM BV_STLINE D XXNOLOCKXX "
              "WHERE D.STFICHEREF = :REF AND D.LINETYPE IN (2, 16) "
              "GROUP BY D.RELATEDLINEREF) R ON R.RELATEDLINEREF = L.LOGICALREF "
              "WHERE L.STFICHEREF = :REF AND L.LINETYPE IN (0, 3) AND L.NETAMOUNT > 0 "
              "ORDER BY L.LOGICALREF"),
            {{S("REF"), iSTFicheRef}})) {
        hata = satirlar.LastError();
        return false;
    }
    for (satirlar.First(); !satirlar.Eof(); satirlar.Next()) {
        auto alan = [&](const char *ad) { return satirlar.FieldByName(S(ad)); };
        const double miktar = alan("NETAMOUNT").AsFloat();
        const double fiyat = alan("PRICE").AsFloat();
        // Padded first and cut afterwards: "123" becomes "000123", and a longer code keeps its
        // first six characters.
        const QString kod =
            OtoFisHarfleriniDuzelt(SolaSifir(alan("ITEMCODE").AsString(), 6)).left(6);
        const QString ad = OtoFisHarfleriniDuzelt(alan("ITEMNAME").AsString().trimmed()).left(20);
        const QString barkod = OtoFisHarfleriniDuzelt(alan("BARCODE").AsString()).left(20);
        kayitlar << S("SATIS;") + kod + S(";") + ad + S(";") + barkod + S(";") +
                        SolaSifir(alan("VATDEPCODE").AsString(), 2) + S(";") +
                        OtoFisSayisi(miktar, S("0.000"), 6) + S(";") +
                        OtoFisSayisi(fiyat, S("0.00"), 10) + S(";;;;;;");
        // The discount sum only decides whether there is a discount; the amount comes from the
        // added percentages. Price 100, quantity 2 and rates 10 and 5 give 100 * 2 * 15 / 100 =
        // 30.
        double indirim = 0;
        if (!SifirMi(alan("INDIRIMTOPLAMI").AsFloat()))
            indirim = fiyat * miktar * alan("ORANTOPLAMI").AsFloat() / 100;
        // Follows directly after the SATIS record of its item. Rates that add up to 0 give no
        // record.
        if (indirim > 0)
            kayitlar << S("İNDİRİM;SNS;--;") + OtoFisSayisi(indirim, S("0.00"), 10);
        satirYazildi = true;
    }
    return true;
}

TOtoFisOlusturThread::TOtoFisOlusturThread(int iSTFicheRef, const QDate &dtIlkTarih,
                                           const QDate &dtSonTarih, const TOtoFisAyarlari &ayarlar,
                                           QObject *parent)
    : QThread(parent)
    , iSTFicheRef(iSTFicheRef)
    , dtIlkTarih(dtIlkTarih)
    , dtSonTarih(dtSonTarih)
    , m_ayarlar(ayarlar)
{
    setObjectName(kThreadName);
}

TOtoFisOlusturThread::~TOtoFisOlusturThread() = default;

void TOtoFisOlusturThread::run()
{
    WriteDebugLog(kThreadName + S(" IsRunning"));
    // An exception that left run() would end the whole program, so it becomes an error of this
    // thread.
    try {
        GunleriIsle();
    } catch (...) {
        HataYaz(S("beklenmeyen hata"));
    }
}

void TOtoFisOlusturThread::HataYaz(const QString &hata)
{
    // strHataMesaji holds only the latest error; with several failed days, the earlier ones are
    // found in the log.
    boolHataOlustu = true;
    strHataMesaji = hata;
    WriteDebugLog(kThreadName + S(" ") + QString::number(iSTFicheRef) + S(": ") + hata);
}

void TOtoFisOlusturThread::GunleriIsle()
{
    QString hata;
    // Opened inside run(), so the worker does not share the connection of the thread that started
    // it.
    FLocalConnectionHR = YeniLokalBaglantiAc(&hata);
    if (!FLocalConnectionHR) {
        HataYaz(S("veritabanı bağlantısı açılamadı: ") + hata);
        return;
    }
    QList<QDate> gunler;
    if (!GunleriListele(gunler, hata)) {
        HataYaz(S("günler okunamadı: ") + hata);
    } else {
        for (const QDate &gun : gunler) {
            QString gunHatasi;
            // An error is noted and the loop goes on, so one bad day does not hold back the
            // others.
            if (!GunlukFisleriYaz(gun, gunHatasi))
                HataYaz(gun.toString(S("dd.MM.yyyy")) + S(": ") + gunHatasi);
        }
    }
    // Closed here, in the thread that opened it, and not left to the destructor, which runs
    // elsewhere.
    FLocalConnectionHR.reset();
}

bool TOtoFisOlusturThread::GunleriListele(QList<QDate> &gunler, QString &hata)
{
    SqlReader r(*FLocalConnectionHR);
    SqlParams p{{S("KS"), m_ayarlar.KSCODE},
                {S("GUNBASI"), dtIlkTarih.startOfDay()},
                {S("ERTESIGUN"), dtSonTarih.addDays(1).startOfDay()}};
    // 0 or less means all receipts of the range; then the SQL has no :REF to bind.
    if (iSTFicheRef > 0)
        p.insert(S("REF"), iSTFicheRef);
    if (!r.Open(S("SELECT F.DATE_ FROM BV_STFICHE F XXNOLOCKXX WHERE ") +
                    BelgeKosulu(S("F"), iSTFicheRef > 0),
                p)) {
        hata = r.LastError();
        return false;
    }
    // The set drops repeats and sorts: five documents on two days give two dates, the earlier
    // first.
    std::set<QDate> gunKumesi;
    while (r.Next()) {
        const QDateTime t = TarihDegeri(r.Value(0));
        // A document whose date cannot be read adds no day.
        if (t.isValid())
            gunKumesi.insert(t.date());
    }
    // Next() also ends on an error, so without this check a list broken off halfway would pass as
    // complete.
    if (!r.LastError().isEmpty()) {
        hata = r.LastError();
        return false;
    }
    gunler = QList<QDate>(gunKumesi.begin(), gunKumesi.end());
    return true;
}

QString TOtoFisOlusturThread::GunlukDosyaHazirla(const QDate &gun) const
{
    return OtoFisDosyaAdi(gun, iSTFicheRef, m_ayarlar.KSCODE);
}

// Collects all records in memory and writes the file only once every query has succeeded. A day
// without items returns true and leaves no file; failures are told through hata.
bool TOtoFisOlusturThread::GunlukFisleriYaz(const QDate &gun, QString &hata)
{
    Database &db = *FLocalConnectionHR;
    const QString ad = GunlukDosyaHazirla(gun);
    const QString yol = m_ayarlar.CalismaKlasoru + ad;

    // A one-receipt file left by an interrupted run is extended.
    QStringList kayitlar;
    bool dosyadaSatirVar = false;
    // Only one-receipt runs read an old file; a run over all receipts overwrites it.
    if (iSTFicheRef > 0 && QFile::exists(yol)) {
        QFile eski(yol);
        if (eski.open(QIODevice::ReadOnly)) {
            kayitlar = CodePage857::Decode(eski.readAll()).split(S("\r\n"), Qt::SkipEmptyParts);
            // Items already in the old file count, so it is not thrown away below when this pass
            // adds none.
            for (const QString &k : std::as_const(kayitlar))
                dosyadaSatirVar = dosyadaSatirVar || k.startsWith(S("SATIS;"));
        }
    }

    // The document discounts of the day in one grouped pass, on every engine.
    Query belgeler(db);
    // These values serve both uses of BelgeKosulu in the statement, for F outside and for G in the
    // discount subquery.
    SqlParams p{{S("KS"), m_ayarlar.KSCODE},
                {S("GUNBASI"), gun.startOfDay()},
                {S("ERTESIGUN"), gun.addDays(1).startOfDay()}};
    if (iSTFicheRef > 0)
        p.insert(S("REF"), iSTFicheRef);
    // The left joins keep receipts without a customer card or a document discount. The order by
    // date and reference fixes the order of the receipts in the file.
    if (!belgeler.OpenSql(
            S("SELECT F.LOGICALREF, F.DATE_, F.STARTTIME, F.CUSTCARDNO, C.ADDR, C.TAXOFFICE, "
              "C.TAXNR, F.NETTOTAL, COALESCE(D.BELGEINDIRIMI, 0) AS BELGEINDIRIMI "
              "FROM BV_STFICHE F XXNOLOCKXX "
              "LEFT JOIN BV_CUSTOMER C XXNOLOCKXX ON C.CARDNO = F.CUSTCARDNO "
              "LEFT JOIN (SELECT L.STFICHEREF, SUM(L.TOTAL) AS BELGEINDIRIMI "
              "FROM BV_STLINE L XXNOLOCKXX JOIN BV_STFICHE G XXNOLOCKXX "
              "ON G.LOGICALREF = L.STFICHEREF WHERE L.LINETYPE IN (10, 11, 12, 13) AND ") +
                BelgeKosulu(S("G"), iSTFicheRef > 0) +
                S(" GROUP BY L.STFICHEREF) D ON D.STFICHEREF = F.LOGICALREF WHERE ") +
                BelgeKosulu(S("F"), iSTFicheRef > 0) + S(" ORDER BY F.DATE_, F.LOGICALREF"),
            p)) {
        hata = belgeler.LastError();
        return false;
    }

    bool satirYazildi = dosyadaSatirVar;
    for (belgeler.First(); !belgeler.Eof(); belgeler.Next()) {
        auto alan = [&](const char *adi) { return belgeler.FieldByName(S(adi)); };
        const int ref = alan("LOGICALREF").AsInteger();
        const QDateTime tarih = TarihDegeri(alan("DATE_").Value());
        // Date and time form one field of 25 characters: 12 for the date, a blank, and 12 for the
        // time.
        kayitlar << S("INFO;") + SagaBosluk(tarih.toString(S("dd/MM/yyyy")), 12) + S(" ") +
                        SagaBosluk(SaatMetni(alan("STARTTIME").Value()), 12) + S(";") +
                        OtoFisSayisi(alan("NETTOTAL").AsFloat(), S("0.00"), 10) + S(";");
        const QString kart = alan("CUSTCARDNO").AsString().trimmed();
        // The four customer records are written together or not at all. A card number without a
        // customer row still gets them, with empty address and tax fields.
        if (!kart.isEmpty()) {
            auto duzelt = [&](const char *adi, int uzunluk) {
                return OtoFisHarfleriniDuzelt(alan(adi).AsString().trimmed()).left(uzunluk);
            };
            kayitlar << S("CARI;") + kart.left(20) + S(";");
            kayitlar << S("ADRES;") + duzelt("ADDR", 80) + S(";");
            kayitlar << S("VERGI;") + duzelt("TAXOFFICE", 15) + S(";") + duzelt("TAXNR", 15) +
                            S(";");
            kayitlar << S("FATURA;");
        }
        bool belgedeSatirVar = false;
        // Must stay between the customer records and the document discount, as the order of the
        // list is the order in the file.
        if (!OtoFisKayitlariniOku(db, ref, kayitlar, belgedeSatirVar, hata))
            return false;
        satirYazildi = satirYazildi || belgedeSatirVar;
        const double belgeIndirimi = alan("BELGEINDIRIMI").AsFloat();
        if (belgeIndirimi > 0)
            kayitlar << S("İNDİRİM;TOP;--;") + OtoFisSayisi(belgeIndirimi, S("0.00"), 10);
        Query odeme(db);
        // Only the payment with the lowest LOGICALREF counts, so a receipt paid in two ways shows
        // the first. One without payments gets no such record.
        if (!odeme.OpenSql(S("SELECT TYPE_ FROM BV_STPAYMENT XXNOLOCKXX WHERE LOGICALREF = "
                             "(SELECT MIN(LOGICALREF) FROM BV_STPAYMENT XXNOLOCKXX "
                             "WHERE STFICHEREF = :REF)"),
                           {{S("REF"), ref}})) {
            hata = odeme.LastError();
            return false;
        }
        if (!odeme.IsEmpty()) {
            odeme.First();
            kayitlar << (odeme.FieldByIndex(0).AsInteger() == 1 ? S("KREDI;1;;;;") : S("NAKIT;;;"));
        }
    }

    // Nothing to sell in the file: no file at all.
    if (!satirYazildi) {
        // Also clears an old file without items. A day with nothing to sell is a success, not an
        // error.
        QFile::remove(yol);
        return true;
    }
    QFile dosya(yol);
    QByteArray baytlar;
    // Every record ends in CR LF, the mark by which an interrupted file is split when it is read
    // back.
    for (const QString &k : std::as_const(kayitlar))
        baytlar += CodePage857::Encode(k) + QByteArrayLiteral("\r\n");
    // A short write or a failed flush, as on a full disk, counts as a failure just like a failed
    // open.
    if (!dosya.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        dosya.write(baytlar) != baytlar.size() || !dosya.flush()) {
        // The text is fetched before close(), which resets it.
        hata = yol + S(": ") + dosya.errorString();
        dosya.close();
        // A half-written file must go, since a later one-receipt run would read it and add to it.
        QFile::remove(yol);
        return false;
    }
    // Closed before the copy, which opens the file again by its path.
    dosya.close();
    bool kopyalandi = false;
    QString kopyaHatasi;
    // Without a target folder the day counts as failed, so the missing setting shows up in the
    // log.
    if (m_ayarlar.ElTerminaliKlasoru.isEmpty())
        kopyaHatasi = S("ELTERMINALDIR tanımlı değil; ") + ad + S(" kopyalanmadı");
    else
        kopyalandi = ElTerminalineKopyala(yol, m_ayarlar.ElTerminaliKlasoru, ad, kopyaHatasi);
    // Removed even when the copy failed: if a one-receipt file stayed, the next run would append
    // the same receipt a second time.
    QFile::remove(yol);
    if (!kopyalandi) {
        hata = kopyaHatasi;
        return false;
    }
    return true;
}

// Writes under a temporary name and renames at the end, so a reader of the folder finds the
// earlier file or the complete new one, but no half. hata is set on each failure.
bool ElTerminalineKopyala(const QString &kaynak, const QString &klasor, const QString &ad,
                          QString &hata)
{
    QFile giris(kaynak);
    if (!giris.open(QIODevice::ReadOnly)) {
        hata = kaynak + S(": ") + giris.errorString();
        return false;
    }
    const QByteArray baytlar = giris.readAll();
    giris.close();
    const QDir hedef(klasor);
    // Created in the target folder itself, because rename cannot move a file to another file
    // system.
    QTemporaryFile gecici(hedef.filePath(S(".OTOFIS-XXXXXX.tmp")));
    if (!gecici.open()) {
        hata = klasor + S(": ") + gecici.errorString();
        return false;
    }
    // Split so that the hook can run between the halves: 5 bytes are written as 2 and 3.
    const qsizetype yarisi = baytlar.size() / 2;
    bool yazildi = gecici.write(baytlar.constData(), yarisi) == yarisi;
    // Loaded once into a local, so the pointer tested is the pointer called even if it is changed
    // meanwhile.
    if (void (*kanca)() = g_kopyaArasiKancasi.load())
        kanca();
    yazildi = yazildi && gecici.write(baytlar.constData() + yarisi, baytlar.size() - yarisi) ==
                             baytlar.size() - yarisi;
    // flush hands Qt's buffer to the system and fsync sends it to the disk; both must precede the
    // rename, or a power cut could leave the final name on an incomplete file.
    yazildi = yazildi && gecici.flush() && ::fsync(gecici.handle()) == 0;
    if (!yazildi) {
        hata = gecici.fileName() + S(": ") + gecici.errorString();
        // The temporary file deletes itself on this and the later failure return.
        return false;
    }
    // Qt creates temporary files for their owner alone; the program that collects this one may run
    // as another user.
    gecici.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                          QFileDevice::ReadGroup | QFileDevice::ReadOther);
    const QString hedefYolu = hedef.filePath(ad);
    // rename(2) replaces an older file in one step.
    if (std::rename(QFile::encodeName(gecici.fileName()).constData(),
                    QFile::encodeName(hedefYolu).constData()) != 0) {
        hata = hedefYolu + S(": ") + QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // The temporary name is gone after the rename, so the object must no longer delete by it.
    gecici.setAutoRemove(false);
    return true;
}

// A null pointer takes the hook out again.
void OtoFisKopyaArasiKancasiKur(void (*kanca)())
{
    g_kopyaArasiKancasi = kanca;
}

// Returns at once; errors of the run reach the log, not the caller.
void OtoFisDosyasiOlustur(int iSTFicheRef, const QDate &dtIlkTarih, const QDate &dtSonTarih)
{
    auto *thread =
        new TOtoFisOlusturThread(iSTFicheRef, dtIlkTarih, dtSonTarih, OtoFisAyarlariniAl());
    // The object belongs to the calling thread, whose event loop deletes it after the run.
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    {
        QMutexLocker lock(&CalisanlarKilidi());
        // A static initialiser runs once, so the exit routine is registered a single time however
        // many files are made.
        static const bool bekleyiciKuruldu = [] {
            // The program does not end under a thread still writing.
            qAddPostRoutine(&OtoFisIsleriniBekle);
            return true;
        }();
        Q_UNUSED(bekleyiciKuruldu);
        QList<QPointer<TOtoFisOlusturThread>> &liste = Calisanlar();
        // Entries of threads already deleted are dropped here, which keeps the list from growing.
        liste.removeAll(nullptr);
        liste.append(thread);
    }
    // Started only after it was listed, so OtoFisIsleriniBekle can find it from its first moment.
    thread->start();
}

void OtoFisIsleriniBekle()
{
    QList<QPointer<TOtoFisOlusturThread>> liste;
    {
        // Only the copying of the list is locked; waiting under the lock would block every new
        // start for the length of a run.
        QMutexLocker lock(&CalisanlarKilidi());
        liste = Calisanlar();
    }
    for (const QPointer<TOtoFisOlusturThread> &t : liste) {
        // An entry is null if its thread has finished and been deleted; there is nothing left to
        // wait for.
        if (t)
            t->wait();
    }
}
