#include "MesajKontrol.h"

#include <mutex>

#include <QMetaObject>
#include <QThread>
#include <QVersionNumber>

#include "Connections.h"
#include "DataModule.h"
#include "RoutinesCrypto.h"
#include "Session.h"
#include "SqlHelpers.h"
#include "app/Clock.h"

namespace {

constexpr int kSonucMetniUzunlugu = 200;
// Reads of the head office may scan its large tables; statements wait less.
constexpr int kSorguZamanAsimi = 136000;
constexpr int kKomutZamanAsimi = 36000;

std::mutex g_hazirlayiciKilidi;
IsHazirlayici g_hazirlayici;
std::function<void(qint64)> g_isBulununca;

// PostgreSQL ends a statement after its session's statement_timeout. SQLite
// has no such limit; SQL Server's is a client-side attribute of the statement.
bool ZamanAsimiKur(Database &db, int saniye, QString *error)
{
    if (db.GetBackend() != Backend::PostgreSQL)
        return true;
    QString err;
    if (db.Exec(QStringLiteral("SET statement_timeout = %1").arg(qint64(saniye) * 1000), {}, &err))
        return true;
    if (error)
        *error = err;
    return false;
}

bool HazirlamaAdimi(int tip, qint64 referans, Database &merkez, QString &hata)
{
    IsHazirlayici hazirlayici;
    {
        std::lock_guard<std::mutex> kilit(g_hazirlayiciKilidi);
        hazirlayici = g_hazirlayici;
    }
    if (hazirlayici)
        return hazirlayici(tip, referans, merkez, hata);
    return false; // nothing to stage yet: every job counts as staged
}

bool Hazirla(const QString &sql, Query &query, QString &sonuc, QString *error)
{
    QString err;
    sonuc = ExpandSqlPlaceholders(sql, &err, &query.GetDatabase().GetDialect());
    if (sonuc.isEmpty()) {
        if (error)
            *error = err;
        return false;
    }
    return true;
}

// The server's clock as "yyyy-MM-dd hh:mm:ss", the form the token carries.
bool SunucuZamani(Database &db, QString &metin, QDateTime &zaman, QString &error)
{
    Query q(db);
    if (!q.OpenSql(QStringLiteral("SELECT ") + db.GetDialect().Now() +
                   QStringLiteral(" AS SrvTarih"))) {
        error = q.LastError();
        return false;
    }
    const QVariant v = q.FieldByName(QStringLiteral("SrvTarih")).Value();
    zaman =
        v.metaType().id() == QMetaType::QDateTime
            ? v.toDateTime()
            : QDateTime::fromString(v.toString().left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!zaman.isValid()) {
        error = QStringLiteral("the server's clock could not be read");
        return false;
    }
    zaman = QDateTime(zaman.date(),
                      QTime(zaman.time().hour(), zaman.time().minute(), zaman.time().second()));
    metin = zaman.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return true;
}

void ElTesliminiTemizle()
{
    boolAlinanVeriVar = false;
    iBekleyenMesajTipi = 255;
    iBekleyenMesajReferansi = 0;
}

// The job of this register in `durum`, oldest first.
bool IsBul(Database &db, const QString &kasaKodu, int durum, qint64 &referans, int &tip,
           QString &error)
{
    const Dialect &d = db.GetDialect();
    const QString sql = d.FirstRows(
        QStringLiteral("SELECT LOGICALREF, TYPE_ FROM CLNT_POSKSMESSAGE XXNOLOCKXX "
                       "WHERE KSCODE = :KSCODE AND STATUS = :STATUS "
                       "AND (TYPE_ BETWEEN 0 AND 22 OR TYPE_ = 24 OR TYPE_ BETWEEN 50 AND 64) "
                       "ORDER BY CREATEDDATE ASC, LOGICALREF ASC"),
        1);
    Query q(db);
    if (!BaglantidaSorguAc(
            sql, q, {{QStringLiteral("KSCODE"), kasaKodu}, {QStringLiteral("STATUS"), durum}},
            &error))
        return false;
    referans = q.FieldByName(QStringLiteral("LOGICALREF")).Value().toLongLong();
    tip = q.FieldByName(QStringLiteral("TYPE_")).Value().toInt();
    return true;
}

bool SonucuYaz(Database &db, qint64 referans, int durum, const QString &metin, QString &error)
{
    Query q(db);
    return BaglantidaSqlCalistir(QStringLiteral("UPDATE CLNT_POSKSMESSAGE SET STATUS = :STATUS, "
                                                "RESULTTEXT = :TEXT, PROCESSENDDATE = :NOW "
                                                "WHERE LOGICALREF = :REF"),
                                 q,
                                 {{QStringLiteral("STATUS"), durum},
                                  {QStringLiteral("TEXT"), SonucMetniniKes(metin)},
                                  {QStringLiteral("NOW"), Clock::CurrentNow()},
                                  {QStringLiteral("REF"), referans}},
                                 &error);
}

void ArayuzdeCalistir(std::function<void()> is)
{
    TDM *dm = TDM::Instance();
    if (!dm)
        return;
    QMetaObject::invokeMethod(dm, std::move(is), Qt::QueuedConnection);
}

} // namespace

bool BaglantidaSorguAc(const QString &sql, Query &query, const SqlParams &params, QString *error)
{
    if (error)
        error->clear();
    QString metin;
    if (!Hazirla(sql, query, metin, error) ||
        !ZamanAsimiKur(query.GetDatabase(), kSorguZamanAsimi, error))
        return false;
    if (!query.OpenSql(metin, params)) {
        if (error)
            *error = query.LastError();
        return false;
    }
    return !query.Eof();
}

bool BaglantidaSqlCalistir(const QString &sql, Query &query, const SqlParams &params,
                           QString *error)
{
    if (error)
        error->clear();
    QString metin;
    if (!Hazirla(sql, query, metin, error) ||
        !ZamanAsimiKur(query.GetDatabase(), kKomutZamanAsimi, error))
        return false;
    if (!query.ExecSql(metin, params)) {
        if (error)
            *error = query.LastError();
        return false;
    }
    return true;
}

MerkezAlimAyarlari MerkezAlimAyarlariniAl()
{
    MerkezAlimAyarlari a;
    const std::shared_ptr<const SessionValues> s = SessionSnapshot();
    const SessionValues &v = s ? *s : Session();
    a.merkez = v.MerkezBaglantiAyarlari;
    a.sube = v.BRANCH;
    a.kasaKodu = v.KSCODE.trimmed();
    const QVersionNumber n = QVersionNumber::fromString(QStringLiteral(RUVO_VERSION));
    a.surum =
        QStringLiteral("%1.%2.%3").arg(n.segmentAt(0)).arg(n.segmentAt(1)).arg(n.segmentAt(2));
    return a;
}

QString SinyalMetni(int sube, const QString &kasaKodu, const QString &sunucuZamani,
                    const QString &surum)
{
    return QString::number(sube) + QLatin1Char(';') + kasaKodu + QLatin1Char(';') + sunucuZamani +
           QLatin1Char(';') + surum;
}

bool KasaSinyaliGonder(const MerkezAlimAyarlari &ayarlar, QString *error)
{
    QString err;
    // The connection itself is the test: a head office that does not answer
    // gives up here, before anything is read.
    std::unique_ptr<Database> db = MerkezBaglantisiAc(ayarlar.merkez, &err);
    if (!db) {
        if (error)
            *error = err;
        return false;
    }
    QString zamanMetni;
    QDateTime zaman;
    if (!SunucuZamani(*db, zamanMetni, zaman, err)) {
        if (error)
            *error = err;
        return false;
    }
    const SqlParams anahtar{{QStringLiteral("BRANCH"), ayarlar.sube},
                            {QStringLiteral("CODE"), ayarlar.kasaKodu}};
    Query q(*db);
    const bool var =
        BaglantidaSorguAc(QStringLiteral("SELECT LOGICALREF FROM CLNT_POSKS XXNOLOCKXX "
                                         "WHERE BRANCH = :BRANCH AND CODE = :CODE"),
                          q, anahtar, &err);
    if (!var && !err.isEmpty()) {
        if (error)
            *error = err;
        return false;
    }
    const QString belirtec = SinyalBelirteciSifrele(
        SinyalMetni(ayarlar.sube, ayarlar.kasaKodu, zamanMetni, ayarlar.surum));
    SqlParams degerler = anahtar;
    degerler.insert(QStringLiteral("VERS"), ayarlar.surum);
    degerler.insert(QStringLiteral("TOKEN"), belirtec);
    degerler.insert(QStringLiteral("SRV"), zaman);
    Query yaz(*db);
    const QString sql =
        var ? QStringLiteral("UPDATE CLNT_POSKS SET LASTSIGNAL = :SRV, VERS = :VERS, "
                             "FILE_HASH_VERSION = :TOKEN WHERE BRANCH = :BRANCH AND CODE = :CODE")
            : QStringLiteral("INSERT INTO CLNT_POSKS (BRANCH, CODE, VERS, FILE_HASH_VERSION, "
                             "CREATEDDATE) VALUES (:BRANCH, :CODE, :VERS, :TOKEN, :SRV)");
    // A row that could not be written does not stop the poll.
    if (!BaglantidaSqlCalistir(sql, yaz, degerler, &err) && error)
        *error = err;
    return true;
}

bool IsiAl(Database &merkez, qint64 referans, bool &alindi, QString *error)
{
    // Taken only when this receiver changed the row: a second one that read
    // the same job finds it no longer new and leaves it.
    Query q(merkez);
    alindi = false;
    if (!BaglantidaSqlCalistir(
            QStringLiteral("UPDATE CLNT_POSKSMESSAGE SET STATUS = 2, "
                           "RESULTTEXT = '', PROCESSENDDATE = :NOW "
                           "WHERE LOGICALREF = :REF AND COALESCE(STATUS, 0) = 1"),
            q, {{QStringLiteral("NOW"), Clock::CurrentNow()}, {QStringLiteral("REF"), referans}},
            error))
        return false;
    alindi = q.RowsAffected() == 1;
    return true;
}

bool AlinabilirIsTipi(int tip)
{
    return (tip >= 0 && tip <= 22) || tip == 24 || (tip >= 50 && tip <= 64);
}

void IsHazirlayiciKur(IsHazirlayici hazirlayici)
{
    std::lock_guard<std::mutex> kilit(g_hazirlayiciKilidi);
    g_hazirlayici = std::move(hazirlayici);
}

void IsBulununcaKur(std::function<void(qint64 referans)> kanca)
{
    std::lock_guard<std::mutex> kilit(g_hazirlayiciKilidi);
    g_isBulununca = std::move(kanca);
}

QString SonucMetniniKes(const QString &text)
{
    return text.left(kSonucMetniUzunlugu);
}

Yoklama MesajKontrolEt(const MerkezAlimAyarlari &ayarlar)
{
    Yoklama y;
    if (!KasaSinyaliGonder(ayarlar, &y.hata))
        return y;
    y.hata.clear();
    const auto hata = [&y](const QString &text) {
        ElTesliminiTemizle();
        y.sonuc = YoklamaSonucu::Hata;
        y.hata = text;
        return y;
    };
    QString err;
    std::unique_ptr<Database> db = MerkezBaglantisiAc(ayarlar.merkez, &err);
    if (!db)
        return hata(err);

    qint64 referans = 0;
    int tip = 255;
    if (IsBul(*db, ayarlar.kasaKodu, 1, referans, tip, err)) {
        std::function<void(qint64)> bulununca;
        {
            std::lock_guard<std::mutex> kilit(g_hazirlayiciKilidi);
            bulununca = g_isBulununca;
        }
        if (bulununca)
            bulununca(referans);
        bool alindi = false;
        if (!IsiAl(*db, referans, alindi, &err))
            return hata(err);
        if (!alindi) {
            ElTesliminiTemizle();
            y.sonuc = YoklamaSonucu::IsYok;
            return y;
        }
    } else if (!err.isEmpty()) {
        return hata(err);
    } else if (!IsBul(*db, ayarlar.kasaKodu, 2, referans, tip, err)) {
        if (!err.isEmpty())
            return hata(err);
        ElTesliminiTemizle();
        y.sonuc = YoklamaSonucu::IsYok;
        return y;
    }

    y.tip = tip;
    y.referans = referans;
    QString hazirlamaHatasi;
    if (HazirlamaAdimi(tip, referans, *db, hazirlamaHatasi)) {
        if (!SonucuYaz(*db, referans, 4, hazirlamaHatasi, err))
            return hata(err);
        y.sonuc = YoklamaSonucu::Basarisiz;
        y.hata = SonucMetniniKes(hazirlamaHatasi);
        return y;
    }
    iBekleyenMesajTipi = quint8(tip);
    iBekleyenMesajReferansi = int(referans);
    boolAlinanVeriVar = true;
    y.sonuc = YoklamaSonucu::Hazirlandi;
    return y;
}

bool VeriAlindiBilgisiniYaz(const ConnectionSettings &merkez, qint64 referans, bool hataOlusmadi,
                            const QString &hata, QString *error)
{
    QString err;
    std::unique_ptr<Database> db = MerkezBaglantisiAc(merkez, &err);
    if (!db) {
        // The job stays at 2 and is taken up again by a later poll.
        if (error)
            *error = err;
        return false;
    }
    Query q(*db);
    const bool var = BaglantidaSorguAc(QStringLiteral("SELECT LOGICALREF FROM CLNT_POSKSMESSAGE "
                                                      "XXNOLOCKXX WHERE LOGICALREF = :REF"),
                                       q, {{QStringLiteral("REF"), referans}}, &err);
    bool ok = err.isEmpty();
    if (var)
        ok = SonucuYaz(*db, referans, hataOlusmadi ? 3 : 4, hataOlusmadi ? QString() : hata, err);
    ElTesliminiTemizle();
    if (!ok && error)
        *error = err;
    return ok;
}

void TVeriAlindiBilgisiniMerkezeYaz(bool hataOlusmadi, const QString &hata)
{
    const MerkezAlimAyarlari ayarlar = MerkezAlimAyarlariniAl();
    const qint64 referans = iBekleyenMesajReferansi;
    QThread *thread = QThread::create([ayarlar, referans, hataOlusmadi, hata] {
        QString err;
        const bool yazildi =
            VeriAlindiBilgisiniYaz(ayarlar.merkez, referans, hataOlusmadi, hata, &err);
        if (yazildi && hataOlusmadi) {
            const QDateTime simdi = Clock::CurrentNow();
            dtSonVeriAlmaTarihi = simdi.toMSecsSinceEpoch();
            ArayuzdeCalistir([simdi] {
                Session().dtSonVeriAlmaTarihi = simdi;
                SonVeriAlmaTarihiGoster();
            });
        }
        if (TDM *dm = TDM::Instance())
            dm->ZamanlayiciyiAcIste(dm->TimerMesajKontrol);
    });
    thread->setObjectName(QStringLiteral("TVeriAlindiBilgisiniMerkezeYaz"));
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

namespace {
std::function<void()> g_sonVeriAlmaYazici;
}

void SonVeriAlmaTarihiYaziciKur(std::function<void()> yazici)
{
    g_sonVeriAlmaYazici = std::move(yazici);
}

void SonVeriAlmaTarihiGoster()
{
    if (g_sonVeriAlmaYazici)
        g_sonVeriAlmaYazici();
}
