#include "EDocumentRun.h"

#include <atomic>

#include <QMutex>
#include <QSet>

#include "Connections.h"
#include "DataModule.h"
#include "EDocumentFolder.h"
#include "EDocumentLedger.h"
#include "Logs.h"
#include "SqlHelpers.h"
#include "UblValues.h"
#include "app/Clock.h"
#include "app/Text.h"
#include "db/Query.h"

namespace {

constexpr int kHataMetniSiniri = 499;

const QString kSecimSql = QStringLiteral(
    "SELECT LOGICALREF FROM BV_STFICHE XXNOLOCKXX WHERE CANCELLED = 0 AND TYPE_ IN (0, 1, 3, 4) "
    "AND SENDEINV = 0 ORDER BY LOGICALREF");

void Logla(const QString &metin)
{
    WriteEcrLog(QStringLiteral("TVeriGonderThreadEArsiv: ") + metin);
}

// A document that stays unbuilt is named once per program run, not every 40 s.
void BirKezLogla(const Database &db, int logicalRef, const QString &metin)
{
    static QMutex lock;
    static QSet<QString> yazilanlar;
    const QString anahtar = db.Settings().server + QLatin1Char('|') + db.Settings().database +
                            QLatin1Char('|') + QString::number(logicalRef) + QLatin1Char('|') +
                            metin;
    {
        QMutexLocker l(&lock);
        if (yazilanlar.contains(anahtar))
            return;
        yazilanlar.insert(anahtar);
    }
    Logla(metin);
}

// One row changed, or the write-back failed.
bool GeriYaz(Database &db, const QString &sql, const SqlParams &params, QString &hata)
{
    Query q(db);
    if (!q.ExecSql(sql, params)) {
        hata = q.LastError();
        return false;
    }
    if (q.RowsAffected() != 1) {
        hata = QStringLiteral("%1 rows changed").arg(q.RowsAffected());
        return false;
    }
    return true;
}

bool Kabul(Database &db, int ref, QString &hata)
{
    return GeriYaz(db,
                   QStringLiteral("UPDATE BV_STFICHE SET SENDEINV = 2, EINVERRDESC = :TEXT "
                                  "WHERE LOGICALREF = :REF"),
                   {{QStringLiteral("TEXT"), QString()}, {QStringLiteral("REF"), ref}}, hata);
}

bool Ret(Database &db, int ref, const QString &metin, QString &hata)
{
    return GeriYaz(
        db, QStringLiteral("UPDATE BV_STFICHE SET EINVERRDESC = :TEXT WHERE LOGICALREF = :REF"),
        {{QStringLiteral("TEXT"), metin.left(kHataMetniSiniri)}, {QStringLiteral("REF"), ref}},
        hata);
}

QStringList EkGirdiler(const TGonderimYolu &yol, const TUblBelgesi &b)
{
    QStringList out;
    for (const TEkGirdi g : yol.EkGirdiler) {
        switch (g) {
        case TEkGirdi::BelgeNo:
            out << b.BelgeNo;
            break;
        case TEkGirdi::BelgeTarihi:
            out << UblTarihMetni(b.Tarih);
            break;
        case TEkGirdi::PostaKutusuEtiketi:
            out << b.PostaKutusuEtiketi;
            break;
        case TEkGirdi::MusteriVergiNo:
            out << b.MusteriVergiNo;
            break;
        }
    }
    return out;
}

QString MetinBomsuz(const QByteArray &baytlar)
{
    const QByteArray bom("\xEF\xBB\xBF");
    return QString::fromUtf8(baytlar.startsWith(bom) ? baytlar.mid(bom.size()) : baytlar);
}

// The documents of records whose outcome was written back while their
// removal was lost (a stop in between) are sent: those records go.
void EskiKayitlariTemizle(Database &db, TGonderimDefteri &defter, const QSet<int> &bekleyenler)
{
    for (const TGonderimKaydi &k : defter.Kayitlar()) {
        if (k.LogicalRef <= 0 || bekleyenler.contains(k.LogicalRef))
            continue;
        Query q(db);
        QString hata;
        if (!OpenQuery(QStringLiteral("SELECT SENDEINV FROM BV_STFICHE WHERE LOGICALREF = :REF"), q,
                       {{QStringLiteral("REF"), k.LogicalRef}}, false, false, &hata))
            continue;
        if (q.FieldByName(QStringLiteral("SENDEINV")).AsInteger() == 2 &&
            !defter.Sil(k.BelgeAnahtari, hata))
            Logla(hata);
    }
}

} // namespace

QString BelgeNoDosyaAdiOlamazMetni()
{
    return Tr("Belge numarası dosya adı olarak kullanılamaz.");
}

TEBelgeCalismasi EBelgeleriGonder(Database &db, const TEBelgeAyarlari &ayarlar)
{
    TEBelgeCalismasi c;
    const auto bitir = [&c](const QString &neden) {
        c.Bitti = false;
        c.Hata = neden;
        Logla(QStringLiteral("the run ended: ") + neden);
        return c;
    };
    const TEBelgeGondericileri gondericiler = EBelgeGondericileri();

    // 1. The Izibiz session comes first, on every run; a failed login ends it.
    const bool izibiz = ayarlar.EntegratorTipi == 1 && bool(gondericiler.IzibizOturumuAc);
    if (izibiz) {
        QString hata;
        if (!gondericiler.IzibizOturumuAc(hata))
            return bitir(QStringLiteral("the Izibiz login failed: ") + hata);
    }
    // The closing block: the session is closed however the run ends.
    struct Kapanis
    {
        const TEBelgeGondericileri &g;
        bool izibiz;
        ~Kapanis()
        {
            if (izibiz && g.IzibizOturumuKapat) {
                try {
                    g.IzibizOturumuKapat();
                } catch (...) {
                }
            }
        }
    } kapanis{gondericiler, izibiz};

    QString klasor, hata;
    if (!EBelgeKlasoruHazirla(klasor, hata))
        return bitir(hata);
    TGonderimDefteri defter(klasor);
    if (!defter.Ac(hata))
        return bitir(hata);

    // 3. The documents that wait, in the order they were saved.
    Query secim(db);
    OpenQuery(kSecimSql, secim, {}, false, false, &hata);
    if (!hata.isEmpty())
        return bitir(QStringLiteral("the selection failed: ") + hata);
    QList<int> refs;
    for (secim.First(); !secim.Eof(); secim.Next())
        refs << secim.FieldByName(QStringLiteral("LOGICALREF")).AsInteger();
    c.Secilen = int(refs.size());
    EskiKayitlariTemizle(db, defter, QSet<int>(refs.begin(), refs.end()));

    // 4. Each document. A program that closes meanwhile does not wait for the
    // rest: they go at the next start.
    for (const int ref : std::as_const(refs)) {
        if (boolProgramKapaniyor)
            break;
        const TUblBelgesi b = UblBelgesiOlustur(db, ref, ayarlar);
        switch (b.Sonuc) {
        case TUblSonucu::Olustu:
            break;
        case TUblSonucu::BaslikYok:
        case TUblSonucu::BelgeAnahtariGecersiz:
            ++c.Atlanan;
            BirKezLogla(db, ref, b.Hata + QStringLiteral("; it is not built and waits"));
            continue;
        case TUblSonucu::BelgeNoGecersiz: {
            ++c.Atlanan;
            BirKezLogla(db, ref, b.Hata + QStringLiteral("; it is not built"));
            QString e;
            if (!Ret(db, ref, BelgeNoDosyaAdiOlamazMetni(), e)) {
                ++c.GeriYazmaHatasi;
                Logla(QStringLiteral("document %1: the refusal could not be written back: %2")
                          .arg(ref)
                          .arg(e));
            }
            continue;
        }
        case TUblSonucu::StilSayfasiHatasi:
        case TUblSonucu::SorguHatasi:
            return bitir(QStringLiteral("document %1: %2").arg(ref).arg(b.Hata));
        }

        // A document whose last answer was never written back goes again with
        // the bytes the integrator may already hold.
        const std::optional<TGonderimKaydi> onceki = defter.Bul(b.BelgeAnahtari);
        const QByteArray baytlar =
            onceki && !onceki->Baytlar.isEmpty() ? onceki->Baytlar : b.Baytlar();
        const QString dosya = klasor + b.BelgeNo + QStringLiteral(".xml");
        if (!BelgeDosyasiniYaz(dosya, baytlar, hata))
            return bitir(hata);
        ++c.Olusturulan;

        const TGonderimYolu *yol = GonderimYoluBul(b.Tur, ayarlar.EntegratorTipi);
        const TEBelgeGondericisi gonderici = yol ? gondericiler.*(yol->Gonderici) : nullptr;
        if (!gonderici)
            continue; // no sender for this kind: nothing is written back

        TGonderimKaydi kayit;
        kayit.BelgeAnahtari = b.BelgeAnahtari;
        kayit.LogicalRef = ref;
        kayit.BelgeNo = b.BelgeNo;
        kayit.Tur = b.Tur;
        kayit.Entegrator = ayarlar.EntegratorTipi;
        kayit.IlkDeneme =
            onceki && onceki->IlkDeneme.isValid() ? onceki->IlkDeneme : Clock::CurrentNow();
        kayit.Deneme = (onceki ? onceki->Deneme : 0) + 1;
        kayit.Baytlar = baytlar;
        if (!defter.Kaydet(kayit, hata))
            return bitir(hata);
        if (onceki) {
            ++c.Tekrar;
            Logla(QStringLiteral("document %1 (%2) goes to %3 again: its earlier answer was "
                                 "not written back (attempt %4)")
                      .arg(ref)
                      .arg(b.BelgeNo, QLatin1String(yol->Ad))
                      .arg(kayit.Deneme));
        }

        TGonderimGirdisi girdi;
        girdi.BelgeAnahtari = b.BelgeAnahtari;
        if (yol->MetinAlir)
            girdi.BelgeMetni = MetinBomsuz(baytlar);
        else
            girdi.DosyaYolu = dosya;
        girdi.EkGirdiler = EkGirdiler(*yol, b);
        girdi.Klasor = klasor;
        girdi.Tekrar = onceki.has_value();

        QString metin;
        TGonderimSonucu sonuc = TGonderimSonucu::AktarimHatasi;
        ++c.Gonderilen;
        try {
            sonuc = gonderici(girdi, metin);
        } catch (const std::exception &e) {
            metin = QString::fromLocal8Bit(e.what());
        } catch (...) {
            metin = QStringLiteral("an unknown error");
        }

        switch (sonuc) {
        case TGonderimSonucu::Kabul:
            ++c.Kabul;
            if (!Kabul(db, ref, hata)) {
                // The record stays: the next run hands it over as a repeat.
                ++c.GeriYazmaHatasi;
                Logla(QStringLiteral("document %1 (%2) was accepted by %3, but that could not "
                                     "be written back: %4")
                          .arg(ref)
                          .arg(b.BelgeNo, QLatin1String(yol->Ad), hata));
            } else if (!defter.Sil(b.BelgeAnahtari, hata)) {
                Logla(hata);
            }
            break;
        case TGonderimSonucu::Red:
            ++c.Red;
            if (!Ret(db, ref, metin, hata)) {
                ++c.GeriYazmaHatasi;
                Logla(QStringLiteral("document %1 (%2): the refusal of %3 could not be written "
                                     "back: %4")
                          .arg(ref)
                          .arg(b.BelgeNo, QLatin1String(yol->Ad), hata));
            }
            // Refused is not booked: the next run builds it afresh.
            if (!defter.Sil(b.BelgeAnahtari, hata))
                Logla(hata);
            break;
        case TGonderimSonucu::AktarimHatasi:
            return bitir(QStringLiteral("document %1 (%2): %3 failed: %4")
                             .arg(ref)
                             .arg(b.BelgeNo, QLatin1String(yol->Ad), metin));
        }
    }
    if (c.Gonderilen > 0 || c.Atlanan > 0)
        WriteDebugLog(QStringLiteral("TVeriGonderThreadEArsiv: %1 waiting, %2 built, %3 sent "
                                     "(%4 again), %5 accepted, %6 refused, %7 not built")
                          .arg(c.Secilen)
                          .arg(c.Olusturulan)
                          .arg(c.Gonderilen)
                          .arg(c.Tekrar)
                          .arg(c.Kabul)
                          .arg(c.Red)
                          .arg(c.Atlanan));
    return c;
}

bool EBelgeAktarimiYap()
{
    const std::shared_ptr<const SessionValues> s = SessionSnapshot();
    if (!s)
        return true;
    // Once for each loaded set of values, not at every run.
    static std::atomic<const SessionValues *> uyarilan{nullptr};
    if (s->EInvSifresiAcikMetin && uyarilan.exchange(s.get()) != s.get())
        Logla(QStringLiteral("the integrator password of BV_EINVPARAMS is stored unciphered; "
                             "store it enciphered"));
    QString hata;
    std::unique_ptr<Database> db = YeniLokalBaglantiAc(&hata);
    if (!db) {
        Logla(QStringLiteral("the run ended: no store connection: ") + hata);
        return false;
    }
    const TEBelgeCalismasi c = EBelgeleriGonder(*db, TEBelgeAyarlari::Oturumdan(*s));
    db.reset();
    return c.Bitti;
}
