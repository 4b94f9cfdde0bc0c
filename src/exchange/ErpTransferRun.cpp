/*
 * Runs one ERP transfer from gate to log. ERPAktarimiYap checks whether a run may start and opens
 * a connection, ErpAktarimiCalistir calls the steps in a fixed order over one shared context, and
 * AdimiCalistir is the loop that takes a step's selected records through request, probe, booking,
 * call and write-back. Failures travel as a bool with a text, or as an exception that Korumali
 * catches, and end up in the step's result, so later steps still run. A record's state lives in
 * its reference column and its open attempt, which is what lets the next run resume.
 */
#include "ErpTransfer.h"

#include <exception>
#include <mutex>

#include <QCoreApplication>
#include <QThread>

#include "Connections.h"
#include "DataModule.h"
#include "Logs.h"
#include "Session.h"
#include "db/Database.h"
#include "db/Query.h"
#include "memdata/MemTable.h"

namespace {

const QChar kAyirac(0x00A9); // "©"

// Guards g_kanca, which is set by one thread and read by the worker.
std::mutex g_kancaKilidi;
std::function<void(const QString &, qint64)> g_kanca;

void KayitSonrasi(const QString &adim, qint64 kayit)
{
    // The hook is copied under the lock and called outside it, so a hook may itself call
    // ErpKayitSonrasiKancaKur without blocking on the mutex. A hook being removed at that moment
    // can therefore still run once more.
    std::function<void(const QString &, qint64)> kanca;
    {
        std::lock_guard<std::mutex> kilit(g_kancaKilidi);
        kanca = g_kanca;
    }
    if (kanca)
        kanca(adim, kayit);
}

// Set from the start of the run to the end of the customer phase, and cleared
// on every way out of it: the apply of head-office data and the exit wait for it.
class CariAktarimiBayragi
{
public:
    CariAktarimiBayragi() { boolCariAktarimiSuruyor = true; }
    ~CariAktarimiBayragi() { Indir(); }
    void Indir() { boolCariAktarimiSuruyor = false; }
};

// A step behind its own guard: whatever it throws ends it, never the run.
TErpAdimSonucu Korumali(const QString &ad, const std::function<TErpAdimSonucu()> &adim)
{
    // Filled in advance as a failure and returned only when the step throws. The counts the step
    // had reached are lost then: the result shows 0 records and the error text.
    TErpAdimSonucu hata;
    hata.Adim = ad;
    hata.Calisti = true;
    hata.Hata = true;
    try {
        return adim();
    } catch (const std::exception &e) {
        hata.HataMetni = QString::fromLocal8Bit(e.what());
    } catch (...) {
        hata.HataMetni = QStringLiteral("unexpected error");
    }
    WriteDebugLog(QStringLiteral("ERP aktarımı %1: %2").arg(ad, hata.HataMetni));
    return hata;
}

void AdimiYaz(const TErpAdimSonucu &s)
{
    // A run comes every half minute, so a step that found nothing stays out of the log unless it
    // failed.
    if (!s.Calisti || (s.Secilen == 0 && !s.Hata))
        return;
    // The last two texts go in through one arg call, so a "%1" inside an error text is not taken
    // for a place marker.
    WriteDebugLog(QStringLiteral("ERP aktarımı %1: %2 kayıt, %3 gönderildi, %4 aktarıldı, %5 "
                                 "reddedildi, %6 işaretlendi%7%8")
                      .arg(s.Adim)
                      .arg(s.Secilen)
                      .arg(s.Gonderilen)
                      .arg(s.Aktarilan)
                      .arg(s.Reddedilen)
                      .arg(s.Isaretlenen)
                      .arg(s.ServisYok ? QStringLiteral(", servise ulaşılamadı") : QString(),
                           s.Hata ? QStringLiteral(", hata: ") + s.HataMetni : QString()));
}

// Empty when there is no file, no table, no CONTROLGUID column or no row; otherwise the trimmed
// value of the first row.
QString IlkGuid(const TErpIstegi &istek)
{
    if (istek.Dosyalar.isEmpty() || !istek.Dosyalar.first().Tablo)
        return QString();
    MemTable &t = *istek.Dosyalar.first().Tablo;
    const int i = t.FieldIndex(QStringLiteral("CONTROLGUID"));
    return i >= 0 && t.RecordCount() > 0 ? t.ValueAt(0, i).toString().trimmed() : QString();
}

} // namespace

void ErpKayitSonrasiKancaKur(std::function<void(const QString &adim, qint64 kayit)> kanca)
{
    std::lock_guard<std::mutex> kilit(g_kancaKilidi);
    g_kanca = std::move(kanca);
}

TErpAktarimAyarlari ErpAktarimAyarlariniAl()
{
    // The UI thread reads its own values, a worker the published snapshot.
    std::shared_ptr<const SessionValues> snapshot;
    const QCoreApplication *app = QCoreApplication::instance();
    const bool arayuz = app && QThread::currentThread() == app->thread();
    if (!arayuz)
        snapshot = SessionSnapshot();
    // The shared pointer is declared outside the branch so that the snapshot stays alive until its
    // values are copied below.
    const SessionValues &s = arayuz || !snapshot ? Session() : *snapshot;
    TErpAktarimAyarlari a;
    a.Adres = s.WEBSERVICEADDR.trimmed();
    a.SatisGonderimi = s.IsSendErpAcik;
    a.DosyalariSakla = s.DebugLogAcik;
    a.KasaKodu = s.KSCODE;
    a.KasiyerKodu = s.CashierCode;
    a.Isyeri = s.BRANCH;
    return a;
}

// The pointer leads into Adimlar: it holds only while this result exists and its list is not
// changed.
const TErpAdimSonucu *TErpAktarimSonucu::Adim(const QString &ad) const
{
    for (const TErpAdimSonucu &s : Adimlar) {
        if (s.Adim == ad)
            return &s;
    }
    return nullptr;
}

// The connection is kept by reference and must outlive the context; the settings are copied, so
// they stay the same for the whole run.
TErpAktarimBaglami::TErpAktarimBaglami(Database &db, const TErpAktarimAyarlari &ayarlar)
    : Db(db)
    , Ayarlar(ayarlar)
    , Klasor(ayarlar.DosyalariSakla)
    , Denemeler(db, ayarlar.KasaKodu)
{
}

std::shared_ptr<MemTable> ErpIstekTablosuOku(Database &db, const TErpIstekKolonlari &kolonlar,
                                             const QString &sql, qint64 kayit, QString &hata)
{
    Query q(db);
    if (!q.OpenSql(sql, {{QStringLiteral("R"), kayit}})) {
        hata = q.LastError();
        return nullptr;
    }
    // A null result stands for an error, with its text in `hata`.
    return IstekTablosuYap(kolonlar, q, {}, hata);
}

bool ErpReferansiYaz(Database &db, const QString &tablo, qint64 kayit, int referans, QString &hata,
                     const QString &kolon)
{
    // `tablo` and `kolon` are the steps' own constants. A reference below 0 is
    // a refusal of the ERP's and goes again; one above 0 stays.
    Query q(db);
    // NULL counts as 0 here. With -1 stored and 5012 answered the column becomes 5012; with 5012
    // stored and 6000 answered no row matches and 5012 stays. Both return true, since true means
    // that the statement ran, not that a row changed. The names are put into the text because SQL
    // cannot bind a table or column as a parameter.
    if (q.ExecSql(QStringLiteral("UPDATE %1 SET %2 = :REF WHERE LOGICALREF = :R AND "
                                 "COALESCE(%2, 0) <= 0")
                      .arg(tablo, kolon),
                  {{QStringLiteral("REF"), referans}, {QStringLiteral("R"), kayit}}))
        return true;
    hata = q.LastError();
    return false;
}

QString AyracliAlanGetir(const QString &text, int index)
{
    if (index < 1)
        return QString();
    // For "12©345©A" the list is "12", "345", "A", so index 2 gives "345"; index 4 is past the
    // end, where value() returns an empty string.
    return text.split(kAyirac).value(index - 1);
}

TCariCevabi CariCevabiniOku(const QString &answer)
{
    TCariCevabi c;
    c.CrmReferansi = GonderimCevabiniAyir(answer).ReferansNo;
    bool ok = false;
    // toInt clears `ok` for an empty, non-numeric or overflowing field, so "15©x©S1" gives account
    // reference 0 and still keeps "S1" as the shipping code.
    const int hesap = AyracliAlanGetir(answer, 2).trimmed().toInt(&ok);
    c.HesapReferansi = ok && hesap > 0 ? hesap : 0;
    c.SevkiyatKodu = AyracliAlanGetir(answer, 3);
    return c;
}

TErpAdimSonucu AdimiCalistir(TErpAktarimBaglami &b, const TErpAdimi &adim)
{
    TErpAdimSonucu s;
    s.Adim = adim.Ad;
    // Ends the step with an error while keeping the counts reached so far, because it returns the
    // same `s` the loop counts in.
    const auto hata = [&s](const QString &metin) {
        s.Hata = true;
        s.HataMetni = metin;
        return s;
    };
    if (boolProgramKapaniyor)
        return s;
    s.Calisti = true;

    // The keys are read out first and the query ends with this block, so no selection stays open
    // during the long service calls and the write-backs below.
    QList<qint64> kayitlar;
    {
        Query q(b.Db);
        if (!q.OpenSql(adim.Secim))
            return hata(q.LastError());
        for (q.First(); !q.Eof(); q.Next())
            kayitlar << q.FieldByIndex(0).AsLargeInt();
    }
    s.Secilen = int(kayitlar.size());
    if (kayitlar.isEmpty())
        return s;

    ServiceSoap istemci;
    istemci.SetAddress(b.Ayarlar.Adres);
    for (const qint64 kayit : std::as_const(kayitlar)) {
        // The exit waits for this worker: it stops before the next record.
        if (boolProgramKapaniyor)
            break;
        TErpIstegi istek;
        QString neden;
        if (!adim.Hazirla(b, kayit, istek, neden))
            return hata(neden);
        // Skipped before the probe: the record is counted in Secilen only, and the hook is not
        // called for it.
        if (istek.Atla)
            continue;
        // The probe comes before the attempt is booked, so an unreachable service leaves no new
        // attempt behind. Records that are only marked wait for it too.
        if (!istemci.CagriyaHazirla(ServisZamanAsimlari::ArkaPlan)) {
            s.ServisYok = true;
            return s;
        }
        if (!istek.Gonderilecek) {
            if (!adim.Isaretle(b, kayit, neden))
                return hata(neden);
            ++s.Isaretlenen;
            KayitSonrasi(adim.Ad, kayit);
            continue;
        }

        // The record goes with the GUID of its open attempt, if it has one.
        QString guid = IlkGuid(istek);
        if (!b.Denemeler.Baslat(adim.Islem, adim.Ad, adim.Tablo, kayit, guid, neden))
            return hata(neden);
        // Baslat may have put the open attempt's GUID into `guid`. It has to be in the table
        // before the files are written, because the texts sent come from those files.
        IstekKolonunuDegistir(*istek.Dosyalar.first().Tablo, QStringLiteral("CONTROLGUID"), guid);

        QStringList metinler, adlar;
        for (const TErpIstekDosyasi &d : std::as_const(istek.Dosyalar)) {
            QString metin;
            if (!b.Klasor.Yaz(d.Ad, *d.Tablo, metin, neden)) {
                // Removes the files of this record that were written before the failing one.
                b.Klasor.Temizle(adlar);
                return hata(neden);
            }
            metinler << metin;
            adlar << d.Ad;
        }
        const ServisSonucu<QString> cevap = adim.Gonder(istemci, metinler);
        b.Klasor.Temizle(adlar);
        ++s.Gonderilen;
        // Kapat is not reached on this path, so the attempt stays open and the next run sends the
        // record with the same GUID.
        if (!cevap.Basarili) {
            if (cevap.AkibetiBelirsiz())
                WriteDebugLog(QStringLiteral("ERP aktarımı %1: %2 %3 kaydı gönderildi, yanıtı "
                                             "alınamadı; %4 ile yeniden gönderilecek.")
                                  .arg(adim.Ad, adim.Tablo)
                                  .arg(kayit)
                                  .arg(guid));
            return hata(cevap.HataMetni);
        }
        // A step with its own answer format supplies ReferansOku; the others use the common send
        // answer.
        const int referans = adim.ReferansOku ? adim.ReferansOku(cevap.Deger)
                                              : GonderimCevabiniAyir(cevap.Deger).ReferansNo;
        if (referans <= 0) {
            // Refused: the record keeps its state and goes again next run.
            ++s.Reddedilen;
            KayitSonrasi(adim.Ad, kayit);
            continue;
        }
        // The reference and the closing of the attempt are stored together or not at all. With the
        // reference alone an attempt would stay open for a finished record; with the closing alone
        // the record would go out again under a new GUID.
        Transaction tx(b.Db);
        if (!tx.IsActive())
            return hata(b.Db.LastError());
        if (!adim.GeriYaz(b, kayit, cevap.Deger, referans, istek, neden) ||
            !b.Denemeler.Kapat(adim.Islem, adim.Tablo, kayit, neden))
            return hata(neden);
        if (!tx.Commit())
            return hata(b.Db.LastError());
        ++s.Aktarilan;
        KayitSonrasi(adim.Ad, kayit);
    }
    return s;
}

TErpAktarimSonucu ErpAktarimiCalistir(Database &db, const TErpAktarimAyarlari &ayarlar)
{
    TErpAktarimSonucu sonuc;
    sonuc.Calisti = true;
    CariAktarimiBayragi bayrak;
    // Every write of the run comes again from its record when lost: it holds
    // the store's write lock, which a sale's save waits for, only for a moment.
    QString yoksay;
    if (db.GetBackend() == Backend::SQLite)
        db.Exec(QStringLiteral("PRAGMA synchronous=NORMAL"), {}, &yoksay);
    TErpAktarimBaglami b(db, ayarlar);
    QString hata;
    // A folder that cannot be prepared is logged and does not stop the run; a file that then fails
    // to be written ends its own step.
    if (!b.Klasor.Hazirla(hata))
        WriteDebugLog(QStringLiteral("ERP aktarımı: ") + hata);

    // Each call adds one entry to Adimlar, in running order. A step left out by SatisGonderimi
    // adds none, so Adim() returns null for it.
    const auto calistir = [&](const QString &ad, TErpAdimSonucu (*adim)(TErpAktarimBaglami &)) {
        sonuc.Adimlar << Korumali(ad, [&] { return adim(b); });
        AdimiYaz(sonuc.Adimlar.last());
    };
    calistir(QStringLiteral("CarileriAktar"), CarileriAktar);
    calistir(QStringLiteral("CrmReferanslariniTamamla"), CrmReferanslariniTamamla);
    // Lowered here and not at the end of the run, so that whoever waits for the customer phase
    // does not wait for the documents as well.
    bayrak.Indir();
    if (ayarlar.SatisGonderimi)
        calistir(QStringLiteral("SatisBelgeleriniAktar"), SatisBelgeleriniAktar);
    calistir(QStringLiteral("TaksitleriAktar"), TaksitleriAktar);
    if (ayarlar.SatisGonderimi)
        calistir(QStringLiteral("OdemeleriAktar"), OdemeleriAktar);
    calistir(QStringLiteral("PuanlariAktar"), PuanlariAktar);
    calistir(QStringLiteral("HediyeCekleriniAktar"), HediyeCekleriniAktar);
    calistir(QStringLiteral("KasaBankaFisleriniAktar"), KasaBankaFisleriniAktar);
    calistir(QStringLiteral("PosKayitlariniAktar"), PosKayitlariniAktar);
    // The setting belongs to the connection, which is the caller's, so it is put back. Korumali
    // holds whatever a step throws, so a failed step does not skip this.
    if (db.GetBackend() == Backend::SQLite)
        db.Exec(QStringLiteral("PRAGMA synchronous=FULL"), {}, &yoksay);
    return sonuc;
}

bool ERPAktarimiYap(const QString &terminalAdi, TErpAktarimSonucu *sonuc)
{
    // A closed gate returns true and leaves `sonuc` untouched, so the caller sees from Calisti
    // whether a run took place.
    if (boolProgramKapaniyor || boolVeriIsleniyor || boolBekleyenVeriIsleniyor)
        return true;
    const TErpAktarimAyarlari ayarlar = ErpAktarimAyarlariniAl();
    if (ayarlar.Adres.isEmpty())
        return true;
    const std::shared_ptr<const SessionValues> s = SessionSnapshot();
    if (!s || terminalAdi.isEmpty() || terminalAdi != s->SETINFOTERMINAL)
        return true;
    // Raised before the connection is opened, so that this time is covered too. The run raises the
    // flag again and lowers it after the customer steps; this object's destructor covers the
    // return on a failed connection.
    CariAktarimiBayragi bayrak;
    QString hata;
    const std::unique_ptr<Database> magaza = YeniLokalBaglantiAc(&hata);
    if (!magaza) {
        WriteDebugLog(QStringLiteral("ERP aktarımı: mağaza veritabanına bağlanılamadı: ") + hata);
        return false;
    }
    const TErpAktarimSonucu r = ErpAktarimiCalistir(*magaza, ayarlar);
    if (sonuc)
        *sonuc = r;
    return true;
}
