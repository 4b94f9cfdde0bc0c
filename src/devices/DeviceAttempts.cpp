/*
 * Keeps a database record of each request to a payment device, so that a request whose result was
 * lost is settled before another goes out. DenemeIleGonder is the core: it looks for an open
 * record of the same document, device and operation, finds out what became of it, and then
 * finishes, resends or stops. A new request is recorded before it is sent and closed once the
 * outcome is clear. Reads and writes pick their connection through Baglanti, which keeps them out
 * of a posting's transaction. KasiyerKarariyla adds the cashier's answer when the device cannot be
 * asked.
 */
#include "DeviceAttempts.h"

#include <cmath>
#include <memory>

#include <QCoreApplication>
#include <QThread>

#include "Connections.h"
#include "Logs.h"
#include "MessageHelpers.h"
#include "RoutinesCrypto.h"
#include "app/Text.h"
#include "db/Database.h"
#include "db/Dialect.h"
#include "db/Query.h"
#include "db/Schema.h"
#include "StoreTables.h"

namespace {

// Defined after the includes, so this one-letter macro cannot rewrite names inside the headers. It
// takes string literals only.
#define S QStringLiteral

// A worker keeps one connection of its own for the records; a commit on the
// connection of a posting would end the posting's transaction.
thread_local std::unique_ptr<Database> t_kendi;

// The thread's own connection, opened again when the session's store changed.
Database *KendiBaglantisi(QString &hata)
{
    const ConnectionSettings ayar = LocalConnectionSettings();
    // A closed connection or a changed server, database or user drops the old one. If opening
    // fails, the pointer stays null and the next call tries again.
    if (t_kendi &&
        (!t_kendi->IsOpen() || t_kendi->Settings().server != ayar.server ||
         t_kendi->Settings().database != ayar.database || t_kendi->Settings().user != ayar.user))
        t_kendi.reset();
    if (!t_kendi)
        t_kendi = YeniLokalBaglantiAc(&hata);
    return t_kendi.get();
}

// Picks a connection that is not inside a transaction. The given one is used if it is idle.
// Otherwise the user interface thread takes the session's connection, provided none was given and
// it is idle, or else opens a temporary one; a worker thread uses its own lasting one. Null means
// opening failed, so callers test the object before using it.
class Baglanti
{
public:
    Baglanti(Database *verilen, QString &hata)
    {
        if (verilen && !verilen->InTransaction()) {
            m_db = verilen;
            return;
        }
        const bool ui = QThread::currentThread() == QCoreApplication::instance()->thread();
        if (ui && !verilen) {
            Database *oturum = LocalConnection();
            if (oturum && !oturum->InTransaction()) {
                m_db = oturum;
                return;
            }
        }
        if (ui) {
            // Rare: the session's connection is inside a posting. A short-lived
            // connection of its own keeps the record out of that transaction.
            m_gecici = YeniLokalBaglantiAc(&hata);
            m_db = m_gecici.get();
            return;
        }
        m_db = KendiBaglantisi(hata);
    }
    Database *operator->() const { return m_db; }
    Database *Get() const { return m_db; }
    explicit operator bool() const { return m_db != nullptr; }

private:
    Database *m_db = nullptr;
    // Owns the temporary connection, which closes with this object; a pointer taken from Get must
    // not outlive it.
    std::unique_ptr<Database> m_gecici;
};

// Must name each column that Oku reads, since Liste selects just these.
const QString kAlanlar = S("GUID, DOCGUID, KSCODE, DEVICE, OPERATION, REQUESTNO, AMOUNT, STATE, "
                           "ANSWER, CREATEDDATE");

TCihazDenemesi Oku(Query &q)
{
    TCihazDenemesi d;
    d.Guid = q.FieldByName(S("GUID")).AsString();
    d.BelgeGuid = q.FieldByName(S("DOCGUID")).AsString();
    d.KasaKodu = q.FieldByName(S("KSCODE")).AsString();
    d.Cihaz = q.FieldByName(S("DEVICE")).AsString();
    d.Islem = q.FieldByName(S("OPERATION")).AsString();
    d.IstekNo = q.FieldByName(S("REQUESTNO")).AsString();
    d.Tutar = q.FieldByName(S("AMOUNT")).AsFloat();
    d.Durum = TDenemeDurumu(q.FieldByName(S("STATE")).AsInteger());
    d.Cevap = q.FieldByName(S("ANSWER")).AsString();
    d.Olusturma = q.FieldByName(S("CREATEDDATE")).AsDateTime();
    return d;
}

// One statement in a transaction of its own. A new record is on disk before
// the request leaves. A close need not wait for the disk: should it be lost,
// the record is still open and the next step asks the device again, so it
// survives a killed till without a flush of its own.
bool Yaz(Database &db, const QString &sql, const SqlParams &p, QString &hata,
         bool diskeKadar = true)
{
    const bool sqlite = db.GetBackend() == Backend::SQLite;
    QString yoksay;
    // SQLite does not let this setting change inside a transaction, so it is lowered before the
    // begin and raised again after the end.
    if (!diskeKadar && sqlite)
        db.Exec(S("PRAGMA synchronous=NORMAL"), {}, &yoksay);
    bool ok = db.BeginTransaction();
    if (!ok)
        hata = db.LastError();
    // SET LOCAL lasts until the end of the current transaction, so it has to follow the begin and
    // needs no undoing.
    if (ok && !diskeKadar && db.GetBackend() == Backend::PostgreSQL)
        db.Exec(S("SET LOCAL synchronous_commit TO OFF"), {}, &yoksay);
    if (ok && !db.Exec(sql, p, &hata)) {
        db.Rollback();
        ok = false;
    }
    if (ok && !db.Commit()) {
        // The error text is fetched before the rollback, which is a database call of its own and
        // could replace it.
        hata = db.LastError();
        db.Rollback();
        ok = false;
    }
    // The failures above clear ok instead of returning, so this line is reached after them too and
    // the connection goes back to full flushing.
    if (!diskeKadar && sqlite)
        db.Exec(S("PRAGMA synchronous=FULL"), {}, &yoksay);
    return ok;
}

// A store made before the records existed gets the table at the first write.
bool TabloHazir(Database &db, QString &hata)
{
    QString yok;
    // The condition is never true, so no row is read; the statement fails if the table cannot be
    // queried, and that failure leads to the creation below.
    if (db.Exec(S("SELECT 1 FROM BV_DEVICEATTEMPT WHERE 1 = 0"), {}, &yok))
        return true;
    for (const TableDef &t : CoreStoreTables()) {
        if (t.name != QLatin1String("BV_DEVICEATTEMPT"))
            continue;
        for (const QString &ddl : RenderDdl(t, db.GetBackend())) {
            if (!db.Exec(ddl, {}, &hata))
                return false;
        }
        WriteDebugLog(S("BV_DEVICEATTEMPT tablosu oluşturuldu."));
        return true;
    }
    // The table has no definition in the list, so the error of the first probe is reported.
    hata = yok;
    return false;
}

// The texts kosul and sira go straight into the statement, so they must be fixed SQL; values
// belong in p. A missing connection or a failed query gives an empty list and a line in the log.
QList<TCihazDenemesi> Liste(Database *verilen, const QString &kosul, const SqlParams &p,
                            const QString &sira)
{
    QString hata;
    Baglanti db(verilen, hata);
    if (!db) {
        WriteDebugLog(S("Cihaz denemeleri okunamadı: ") + hata);
        return {};
    }
    Query q(*db.Get());
    if (!q.OpenSql(S("SELECT ") + kAlanlar + S(" FROM BV_DEVICEATTEMPT WHERE ") + kosul +
                       S(" ORDER BY ") + sira,
                   p)) {
        WriteDebugLog(S("Cihaz denemeleri okunamadı: ") + q.LastError());
        return {};
    }
    QList<TCihazDenemesi> out;
    for (q.First(); !q.Eof(); q.Next())
        out.append(Oku(q));
    return out;
}

bool Kapat(TCihazDenemesi &d, TDenemeDurumu durum, const QString &cevap, Database *db,
           QString &hata)
{
    // The caller's copy takes the new state before the write and keeps it if the write fails. The
    // stored record then stays open, and the next attempt settles it.
    d.Durum = durum;
    d.Cevap = cevap;
    if (!DenemeyiKapat(d, durum, cevap, &hata, db)) {
        WriteDebugLog(S("Cihaz denemesi kapatılamadı (") + d.Guid + S("): ") + hata);
        return false;
    }
    return true;
}

// The device did not answer the question about the earlier request.
QString OncekiIslemSorulamadiMetni(const QString &kontrolMetni)
{
    return Tr("Önceki işlemin sonucu cihazdan alınamadı; yeni işlem gönderilmedi. Cihazın "
              "bağlantısını kontrol edip tekrar deneyiniz.") +
           (kontrolMetni.isEmpty() ? QString() : S("\n") + kontrolMetni);
}

} // namespace

bool DenemeyiKaydet(TCihazDenemesi &d, QString &hata, Database *verilen)
{
    Baglanti db(verilen, hata);
    if (!db) {
        if (hata.isEmpty())
            hata = Tr("Veritabanı bağlantısı yok.");
        return false;
    }
    if (!TabloHazir(*db.Get(), hata))
        return false;
    // The identifier, state and time are set here, over whatever the caller filled in. Later
    // updates find the row by this Guid, which is why d is taken by reference.
    d.Guid = Dialect::GuidText(GuidOlustur());
    d.Durum = TDenemeDurumu::Acik;
    d.Olusturma = QDateTime::currentDateTime();
    return Yaz(*db.Get(),
               S("INSERT INTO BV_DEVICEATTEMPT (GUID, DOCGUID, KSCODE, DEVICE, OPERATION, "
                 "REQUESTNO, AMOUNT, STATE, ANSWER, CREATEDDATE) VALUES (:GUID, :DOCGUID, "
                 ":KSCODE, :DEVICE, :OPERATION, :REQUESTNO, :AMOUNT, 0, :ANSWER, :CREATEDDATE)"),
               {{S("GUID"), d.Guid},
                {S("DOCGUID"), d.BelgeGuid},
                {S("KSCODE"), d.KasaKodu},
                {S("DEVICE"), d.Cihaz},
                {S("OPERATION"), d.Islem},
                {S("REQUESTNO"), d.IstekNo},
                {S("AMOUNT"), d.Tutar},
                {S("ANSWER"), d.Cevap},
                {S("CREATEDDATE"), d.Olusturma}},
               hata);
}

bool DenemeyiKapat(const TCihazDenemesi &d, TDenemeDurumu durum, const QString &cevap,
                   QString *hataOut, Database *verilen)
{
    QString hata;
    Baglanti db(verilen, hata);
    // The request number is written again because sending may have changed it, and the answer is
    // cut to 4000 characters. The final false skips the wait for the disk.
    bool ok = db && Yaz(*db.Get(),
                        S("UPDATE BV_DEVICEATTEMPT SET STATE = :STATE, ANSWER = :ANSWER, "
                          "REQUESTNO = :REQUESTNO, CLOSEDDATE = XXNOWXX WHERE GUID = :GUID"),
                        {{S("STATE"), int(durum)},
                         {S("ANSWER"), cevap.left(4000)},
                         {S("REQUESTNO"), d.IstekNo},
                         {S("GUID"), d.Guid}},
                        hata, false);
    if (hataOut)
        *hataOut = hata;
    return ok;
}

bool DenemeyiGuncelle(const TCihazDenemesi &d, QString *hataOut, Database *verilen)
{
    QString hata;
    Baglanti db(verilen, hata);
    // Changes a record just while it is open, so a late answer cannot overwrite a closed one.
    // Unlike a close, this write waits for the disk.
    bool ok =
        db &&
        Yaz(*db.Get(),
            S("UPDATE BV_DEVICEATTEMPT SET REQUESTNO = :REQUESTNO, ANSWER = :ANSWER "
              "WHERE GUID = :GUID AND STATE = 0"),
            {{S("REQUESTNO"), d.IstekNo}, {S("ANSWER"), d.Cevap.left(4000)}, {S("GUID"), d.Guid}},
            hata);
    if (hataOut)
        *hataOut = hata;
    return ok;
}

std::optional<TCihazDenemesi> AcikDeneme(const QString &belgeGuid, const QString &cihaz,
                                         const QString &islem, Database *db)
{
    // A blank document id returns at once; otherwise all records without a document would count as
    // one another's earlier attempts.
    if (belgeGuid.trimmed().isEmpty())
        return std::nullopt;
    SqlParams p{{S("DOCGUID"), belgeGuid}, {S("DEVICE"), cihaz}};
    QString kosul = S("DOCGUID = :DOCGUID AND DEVICE = :DEVICE AND STATE = 0");
    if (!islem.isEmpty()) {
        kosul += S(" AND OPERATION = :OPERATION");
        p.insert(S("OPERATION"), islem);
    }
    // Newest first, so the first entry is the latest open attempt. With an empty islem, attempts
    // of any operation qualify.
    const QList<TCihazDenemesi> l = Liste(db, kosul, p, S("CREATEDDATE DESC, LOGICALREF DESC"));
    if (l.isEmpty())
        return std::nullopt;
    return l.first();
}

QList<TCihazDenemesi> AcikDenemeler(const QString &kasaKodu, const QString &cihaz, Database *db)
{
    SqlParams p{{S("KSCODE"), kasaKodu}};
    QString kosul = S("KSCODE = :KSCODE AND STATE = 0");
    if (!cihaz.isEmpty()) {
        kosul += S(" AND DEVICE = :DEVICE");
        p.insert(S("DEVICE"), cihaz);
    }
    // Oldest first, the reverse of AcikDeneme; an empty cihaz lists the open records of all
    // devices of that till.
    return Liste(db, kosul, p, S("CREATEDDATE, LOGICALREF"));
}

std::optional<TCihazDenemesi> DenemeGetir(const QString &guid, Database *db)
{
    const QList<TCihazDenemesi> l =
        Liste(db, S("GUID = :GUID"), {{S("GUID"), guid}}, S("LOGICALREF"));
    if (l.isEmpty())
        return std::nullopt;
    return l.first();
}

QList<TCihazDenemesi> BelgeDenemeleri(const QString &belgeGuid, const QString &cihaz, Database *db)
{
    if (belgeGuid.trimmed().isEmpty())
        return {};
    // Has no condition on the state, so closed attempts are listed along with open ones.
    return Liste(db, S("DOCGUID = :DOCGUID AND DEVICE = :DEVICE"),
                 {{S("DOCGUID"), belgeGuid}, {S("DEVICE"), cihaz}}, S("LOGICALREF"));
}

QString KartSonucuAlinamadiMetni()
{
    return Tr("Kart işleminin sonucu alınamadı. POS cihazında son işlemi kontrol ediniz.");
}

QString CelisenTutarMetni(double kayitli, double cihazda)
{
    return Tr("Cihazın bildirdiği tutar kayıttakinden farklı. Kayıttaki tutar: %1, cihazdaki "
              "tutar: %2. Belge kaydedilmedi; cihazdaki işlemi kontrol ediniz.")
        .arg(QString::number(kayitli, 'f', 2), QString::number(cihazda, 'f', 2));
}

QString KasiyerSorusuMetni(const QString &kontrolMetni)
{
    return kontrolMetni + S("\n") + Tr("İşlem cihazda yapıldı mı?");
}

// Settles an open attempt first and sends only if nothing is left in doubt. When an open record
// exists, yeni serves just to find it, and the stored copy with its amount and request number is
// what may go out again. The decision karar matters in that case alone.
TDenemeSonucBilgisi DenemeIleGonder(TCihazDenemesi yeni, const TDenemeIslemleri &islemler,
                                    const QString &kontrolMetni, TKasiyerKarari karar, Database *db)
{
    TDenemeSonucBilgisi r;
    QString hata;
    std::optional<TCihazDenemesi> acik = AcikDeneme(yeni.BelgeGuid, yeni.Cihaz, yeni.Islem, db);
    TCihazDenemesi d;
    if (acik) {
        d = *acik;
        r.Deneme = d;
        // The starting value covers a missing Sor function: with no decision either, the cashier
        // has to be asked.
        TDenemeSonucu fate = TDenemeSonucu::Sorulamaz;
        QString cevap;
        // Below zero means that no amount was reported. A cashier's decision leaves it so, and the
        // comparison of amounts is then skipped.
        double cihazTutari = -1;
        if (karar == TKasiyerKarari::Yok && islemler.Sor) {
            fate = islemler.Sor(d, cevap, cihazTutari);
            r.Soruldu = fate != TDenemeSonucu::Bilinmiyor && fate != TDenemeSonucu::Sorulamaz;
            WriteDebugLog(S("Açık cihaz denemesi soruldu (") + d.Cihaz + S(" ") + d.Islem + S(" ") +
                          d.IstekNo + S("): ") + QString::number(int(fate)));
        } else if (karar == TKasiyerKarari::Yapildi) {
            fate = TDenemeSonucu::Islendi;
        } else if (karar == TKasiyerKarari::Yapilmadi) {
            fate = TDenemeSonucu::Islenmedi;
        }
        switch (fate) {
        case TDenemeSonucu::Islendi:
            // Half a cent is the limit: for a recorded 12.50 a reported 12.504 passes, while 12.51
            // is a conflict. The record then stays open with the device's answer saved in it.
            if (cihazTutari >= 0 && std::fabs(cihazTutari - d.Tutar) >= 0.005) {
                r.Sonuc = TGonderimSonucu::Celiski;
                r.Hata = CelisenTutarMetni(d.Tutar, cihazTutari);
                d.Cevap = cevap;
                DenemeyiGuncelle(d, nullptr, db);
                r.Deneme = d;
                return r;
            }
            Kapat(d,
                  karar == TKasiyerKarari::Yapildi ? TDenemeDurumu::KasiyerOnayladi
                                                   : TDenemeDurumu::Tamamlandi,
                  karar == TKasiyerKarari::Yapildi ? Tr("Kasiyer onayladı") : cevap, db, hata);
            // The earlier request did go through, so success is returned without sending; a second
            // send could charge twice.
            r.Sonuc = TGonderimSonucu::Tamam;
            r.Deneme = d;
            return r;
        case TDenemeSonucu::Reddetti:
            Kapat(d, TDenemeDurumu::Reddedildi, cevap, db, hata);
            // Refused: nothing moved, so a new request may go.
            acik.reset();
            break;
        case TDenemeSonucu::Islenmedi:
            // The open record is used again: acik stays set, so no new one is written below and
            // the same request goes out once more.
            r.Yinelendi = true;
            break;
        case TDenemeSonucu::Sorulamaz:
            // Nothing is sent and the record stays open until a call brings the cashier's
            // decision.
            r.Sonuc = TGonderimSonucu::KasiyerSorusu;
            r.Hata = KasiyerSorusuMetni(kontrolMetni);
            return r;
        case TDenemeSonucu::Bilinmiyor:
            r.Sonuc = TGonderimSonucu::Belirsiz;
            r.Hata = cevap.isEmpty() ? OncekiIslemSorulamadiMetni(kontrolMetni) : cevap;
            return r;
        }
    }
    if (!acik) {
        d = yeni;
        // No record, no sending: a request without one could not be traced if its answer were
        // lost.
        if (!DenemeyiKaydet(d, hata, db)) {
            r.Sonuc = TGonderimSonucu::KayitYok;
            r.Hata = Tr("İşlem kaydı yazılamadı, cihaza gönderilmedi: ") + hata;
            r.Deneme = d;
            return r;
        }
    }
    QString cevap, gonderimHatasi;
    // Kept for comparison, as Gonder may change the request number in d.
    const QString ilkNo = d.IstekNo;
    const TGonderimSonucu s = islemler.Gonder(d, cevap, gonderimHatasi);
    r.Hata = gonderimHatasi;
    // Looked at before the result, so even a late success does not close the record; it stays open
    // with the answer, and the next call asks the device.
    if (islemler.BeklemeBirakildi && islemler.BeklemeBirakildi()) {
        // Nobody waits for this answer any more: the next step settles it.
        d.Cevap = cevap;
        DenemeyiGuncelle(d, nullptr, db);
        WriteDebugLog(S("Cihaz cevabı bekleme bırakıldıktan sonra geldi (") + d.Guid + S(")."));
        r.Sonuc = TGonderimSonucu::Belirsiz;
        r.Deneme = d;
        return r;
    }
    switch (s) {
    case TGonderimSonucu::Tamam:
        // A failed close is just logged and the result stays a success, because the device has
        // done its work.
        Kapat(d, TDenemeDurumu::Tamamlandi, cevap, db, hata);
        break;
    case TGonderimSonucu::Reddedildi:
        Kapat(d, TDenemeDurumu::Reddedildi, cevap, db, hata);
        break;
    // The outcome is unclear, so the record stays open. It is written only when there is a new
    // request number or an answer, which spares a needless flush to disk.
    default:
        if (d.IstekNo != ilkNo || !cevap.isEmpty()) {
            d.Cevap = cevap;
            DenemeyiGuncelle(d, nullptr, db);
        }
        break;
    }
    r.Sonuc = s;
    r.Deneme = d;
    return r;
}

// Runs calistir once, and a second time only if the cashier has to be asked. The function must
// pass its argument on to DenemeIleGonder, where the decision takes the place of the device's
// answer.
TDenemeSonucBilgisi
KasiyerKarariyla(const std::function<TDenemeSonucBilgisi(TKasiyerKarari)> &calistir)
{
    TDenemeSonucBilgisi r = calistir(TKasiyerKarari::Yok);
    if (r.Sonuc != TGonderimSonucu::KasiyerSorusu)
        return r;
    // Anything but a clear yes counts as not done, and the second run then sends the stored
    // request again.
    const TKasiyerKarari karar =
        EvetHayirSor(r.Hata) == mrYes ? TKasiyerKarari::Yapildi : TKasiyerKarari::Yapilmadi;
    WriteDebugLog(S("Kasiyer kararı: ") +
                  (karar == TKasiyerKarari::Yapildi ? S("yapıldı") : S("yapılmadı")));
    return calistir(karar);
}
