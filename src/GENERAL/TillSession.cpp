#include "TillSession.h"

#include <QDeadlineTimer>
#include <QThread>

#include "Logs.h"
#include "Session.h"
#include "app/Text.h"
#include "db/Database.h"
#include "db/Query.h"

namespace {

// The first key of the two-key advisory lock: the program's own space.
constexpr qint32 kKilitAlani = 0x52564B53; // "RVKS"
// How long a restarted till waits for its earlier session to end.
constexpr int kEskiOturumBeklemeMs = 15000;

Database *g_kilitliBaglanti = nullptr;
QString g_kilitliKasa;

qint32 KasaAnahtari(const QString &ksCode)
{
    // FNV-1a: the same number in every run and on every machine.
    quint32 h = 2166136261u;
    for (const char c : ksCode.trimmed().toUtf8()) {
        h ^= quint8(c);
        h *= 16777619u;
    }
    return qint32(h & 0x7fffffffu);
}

QString KilitSorgusu(const char *islev, qint32 anahtar)
{
    return QStringLiteral("SELECT %1(%2, %3) AS SONUC")
        .arg(QLatin1String(islev))
        .arg(kKilitAlani)
        .arg(anahtar);
}

bool Tek(Database &db, const QString &sql, const SqlParams &params, QVariant &deger, QString &hata)
{
    Query q(db);
    if (!q.OpenSql(sql, params)) {
        hata = q.LastError();
        return false;
    }
    deger = q.IsEmpty() ? QVariant() : q.FieldByIndex(0).Value();
    return true;
}

// A boolean of the server, which may come as its text ("t", "f").
bool Sonuc(const QVariant &v)
{
    if (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray) {
        const QString t = v.toString().trimmed().toLower();
        return t == QLatin1String("t") || t == QLatin1String("true") || t == QLatin1String("1");
    }
    return v.toBool();
}

} // namespace

QString KasaOturumAdi(const QString &ksCode)
{
    // The terminal too: two machines set up with one register code by mistake
    // must not end each other's sessions. The server keeps 63 bytes of it.
    const QString terminal = Session().TERMINALNAME.trimmed();
    QString ad = QStringLiteral("BrevonRuvo kasa ") + ksCode.trimmed() +
                 (terminal.isEmpty() ? QString() : QLatin1Char(' ') + terminal);
    while (ad.toUtf8().size() > 63)
        ad.chop(1);
    return ad;
}

bool KasaOturumunuSahiplen(Database &db, const QString &ksCode, QString *hata)
{
    if (db.GetBackend() != Backend::PostgreSQL)
        return true;
    const qint32 anahtar = KasaAnahtari(ksCode);
    const QString ad = KasaOturumAdi(ksCode);
    QString e;
    QVariant v;
    const auto basarisiz = [&](const QString &neden) {
        WriteDebugLog(QStringLiteral("Kasa oturum kilidi alınamadı: ") + neden);
        if (hata)
            *hata = neden;
        return false;
    };
    // Named before the lock is taken: a run killed right after taking it is
    // still known as this till's.
    if (!Tek(db, QStringLiteral("SELECT set_config('application_name', :AD, false) AS SONUC"),
             {{QStringLiteral("AD"), ad}}, v, e))
        return basarisiz(e);
    QList<int> sonlandirilan;
    QDeadlineTimer sure(kEskiOturumBeklemeMs);
    for (;;) {
        if (!Tek(db, KilitSorgusu("pg_try_advisory_lock", anahtar), {}, v, e))
            return basarisiz(e);
        if (Sonuc(v))
            break;
        Query sahip(db);
        if (!sahip.OpenSql(
                QStringLiteral("SELECT L.pid AS PID, A.application_name AS AD FROM pg_locks L "
                               "LEFT JOIN pg_stat_activity A ON A.pid = L.pid "
                               "WHERE L.locktype = 'advisory' AND L.granted AND L.objsubid = 2 "
                               "AND L.classid = %1 AND L.objid = %2 AND L.pid <> pg_backend_pid() "
                               "AND L.database = (SELECT oid FROM pg_database WHERE datname = "
                               "current_database())")
                    .arg(kKilitAlani)
                    .arg(anahtar)))
            return basarisiz(sahip.LastError());
        bool yabanci = false;
        for (sahip.First(); !sahip.Eof(); sahip.Next()) {
            const int pid = sahip.FieldByName(QStringLiteral("PID")).AsInteger();
            if (sahip.FieldByName(QStringLiteral("AD")).AsString() != ad) {
                yabanci = true;
                continue;
            }
            if (sonlandirilan.contains(pid))
                continue; // ending: its lock goes when it is gone
            if (!Tek(db, QStringLiteral("SELECT pg_terminate_backend(:P) AS SONUC"),
                     {{QStringLiteral("P"), pid}}, v, e))
                return basarisiz(e);
            if (!Sonuc(v))
                return basarisiz(Tr("Kasanın veritabanındaki önceki oturumu (%1) kapatılamadı; "
                                    "veritabanı kullanıcısının yetkisini kontrol ediniz.")
                                     .arg(pid));
            WriteDebugLog(QStringLiteral("Kasanın önceki oturumu sonlandırıldı: ") +
                          QString::number(pid));
            sonlandirilan << pid;
        }
        // Another program's lock under the same number: this till cannot tell
        // whose it is and works on without one rather than end it.
        if (yabanci && sonlandirilan.isEmpty()) {
            WriteDebugLog(QStringLiteral("Kasa oturum kilidi başka bir oturumda, kilitsiz "
                                         "devam ediliyor: ") +
                          ksCode);
            return true;
        }
        if (sure.hasExpired())
            return basarisiz(Tr("Kasanın veritabanındaki önceki oturumu kapanmadı; veritabanı "
                                "sunucusunu kontrol ediniz."));
        QThread::msleep(20);
    }
    // The lock is let go once the ended session's transaction is over; its
    // process leaves a moment later, and is waited for so nothing of it is left
    // (outside a transaction only: inside one the server's activity view stands still).
    while (!sonlandirilan.isEmpty() && !db.InTransaction() && !sure.hasExpired()) {
        QStringList pidler;
        for (const int pid : sonlandirilan)
            pidler << QString::number(pid);
        if (!Tek(db,
                 QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid IN (%1)")
                     .arg(pidler.join(QLatin1Char(','))),
                 {}, v, e))
            return basarisiz(e);
        if (v.toInt() == 0)
            break;
        QThread::msleep(20);
    }
    g_kilitliBaglanti = &db;
    g_kilitliKasa = ksCode;
    Database::SetReopenHook(&KasaOturumKilidiniYenile);
    return true;
}

void KasaOturumKilidiniYenile(Database &db)
{
    thread_local bool yenileniyor = false;
    if (&db != g_kilitliBaglanti || g_kilitliKasa.isEmpty() || yenileniyor)
        return;
    // Taking the lock again may itself find the session lost once more.
    yenileniyor = true;
    QString hata;
    if (!KasaOturumunuSahiplen(db, g_kilitliKasa, &hata))
        WriteDebugLog(QStringLiteral("Kasa oturum kilidi yeniden alınamadı: ") + hata);
    yenileniyor = false;
}
