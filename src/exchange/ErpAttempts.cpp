/*
 * Keeps a record in BV_ERPATTEMPT of each transfer to the ERP that was begun and not yet closed,
 * so that a repeat goes out under the GUID of the first try. Baslat comes before sending: it
 * settles the GUID and adds or counts up the attempt. Kapat removes the row. An attempt is
 * identified by operation, table and record number together, and Bul and Acik read back what is
 * still open.
 */
#include "ErpAttempts.h"

#include "Logs.h"
#include "RoutinesCrypto.h"
#include "StoreTables.h"
#include "app/Clock.h"
#include "db/Database.h"
#include "db/Query.h"

namespace {

// Both SELECTs use this list, and Oku fetches its fields by these names, so a new column has to be
// added in both places.
const QString kAlanlar = QStringLiteral(
    "OPERATION, STEP, TABLENAME, RECORDREF, CONTROLGUID, ATTEMPTS, FIRSTDATE, LASTDATE");

TErpDenemesi Oku(Query &q)
{
    TErpDenemesi d;
    d.Islem = q.FieldByName(QStringLiteral("OPERATION")).AsString();
    d.Adim = q.FieldByName(QStringLiteral("STEP")).AsString();
    d.Tablo = q.FieldByName(QStringLiteral("TABLENAME")).AsString();
    d.Kayit = q.FieldByName(QStringLiteral("RECORDREF")).AsLargeInt();
    d.Guid = q.FieldByName(QStringLiteral("CONTROLGUID")).AsString().trimmed();
    d.Deneme = q.FieldByName(QStringLiteral("ATTEMPTS")).AsInteger();
    d.Ilk = q.FieldByName(QStringLiteral("FIRSTDATE")).AsDateTime();
    d.Son = q.FieldByName(QStringLiteral("LASTDATE")).AsDateTime();
    return d;
}

} // namespace

TErpDenemeleri::TErpDenemeleri(Database &db, const QString &kasaKodu)
    : m_db(db)
    , m_kasaKodu(kasaKodu)
{
}

bool TErpDenemeleri::TabloHazir(Database &db, QString &hata)
{
    QString yok;
    // The condition matches no row, so the query only tests whether the table can be read. Its
    // error is kept aside, since a missing table is expected on the first run.
    if (db.Exec(QStringLiteral("SELECT 1 FROM BV_ERPATTEMPT WHERE 1 = 0"), {}, &yok))
        return true;
    for (const TableDef &t : CoreStoreTables()) {
        if (t.name != QLatin1String("BV_ERPATTEMPT"))
            continue;
        for (const QString &ddl : RenderDdl(t, db.GetBackend())) {
            if (!db.Exec(ddl, {}, &hata))
                return false;
        }
        WriteDebugLog(QStringLiteral("BV_ERPATTEMPT tablosu oluşturuldu."));
        return true;
    }
    // With no definition of the table to create it from, the error of the first test is the reason
    // returned.
    hata = yok;
    return false;
}

std::optional<TErpDenemesi> TErpDenemeleri::Bul(const QString &islem, const QString &tablo,
                                                qint64 kayit, QString *hata)
{
    Query q(m_db);
    if (!q.OpenSql(QStringLiteral("SELECT ") + kAlanlar +
                       QStringLiteral(" FROM BV_ERPATTEMPT WHERE OPERATION = :O AND "
                                      "TABLENAME = :T AND RECORDREF = :R"),
                   {{QStringLiteral("O"), islem},
                    {QStringLiteral("T"), tablo},
                    {QStringLiteral("R"), kayit}})) {
        // An empty result stands for "no attempt" as well as for a failed query. `hata` is not
        // cleared here, so the caller has to pass it in empty to tell the two apart.
        if (hata)
            *hata = q.LastError();
        return std::nullopt;
    }
    if (q.IsEmpty())
        return std::nullopt;
    q.First();
    return Oku(q);
}

QList<TErpDenemesi> TErpDenemeleri::Acik(QString *hata)
{
    QList<TErpDenemesi> out;
    Query q(m_db);
    if (!q.OpenSql(QStringLiteral("SELECT ") + kAlanlar +
                   QStringLiteral(" FROM BV_ERPATTEMPT ORDER BY LOGICALREF"))) {
        // A failed query also gives an empty list, so a caller that needs the difference has to
        // pass `hata`.
        if (hata)
            *hata = q.LastError();
        return out;
    }
    for (q.First(); !q.Eof(); q.Next())
        out << Oku(q);
    return out;
}

// Gives a record without a GUID a new one, or takes over the one it has received in the meantime.
// On success `guid` holds what the record holds, which need not be the one generated here.
bool TErpDenemeleri::KayidaGuidYaz(const QString &tablo, qint64 kayit, QString &guid, QString &hata)
{
    guid = Dialect::GuidText(GuidOlustur());
    // The one write of the run that must outlive a power cut: a record booked
    // under this GUID and then sent under another would be booked twice.
    const bool sqlite = m_db.GetBackend() == Backend::SQLite;
    QString yoksay;
    // With FULL, SQLite syncs the write to disk before the commit returns. SQLite does not change
    // this setting inside a transaction, so it takes effect only when none is open.
    if (sqlite)
        m_db.Exec(QStringLiteral("PRAGMA synchronous=FULL"), {}, &yoksay);
    Query q(m_db);
    // `tablo` is the step's own constant, never input.
    const bool ok = q.ExecSql(QStringLiteral("UPDATE ") + tablo +
                                  QStringLiteral(" SET CONTROLGUID = :G WHERE LOGICALREF = :R "
                                                 "AND COALESCE(CONTROLGUID, '') = ''"),
                              {{QStringLiteral("G"), guid}, {QStringLiteral("R"), kayit}});
    // The setting belongs to the connection and is put back before the result is checked, so a
    // failed update does not leave it raised.
    if (sqlite)
        m_db.Exec(QStringLiteral("PRAGMA synchronous=NORMAL"), {}, &yoksay);
    if (!ok) {
        hata = q.LastError();
        return false;
    }
    // No affected row means that the record already has a GUID or no longer exists; the query
    // below finds out which.
    if (q.RowsAffected() == 1)
        return true;
    // Another writer gave it one meanwhile: that one goes.
    Query g(m_db);
    if (!g.OpenSql(QStringLiteral("SELECT CONTROLGUID FROM ") + tablo +
                       QStringLiteral(" WHERE LOGICALREF = :R"),
                   {{QStringLiteral("R"), kayit}}) ||
        g.IsEmpty()) {
        hata = g.LastError().isEmpty() ? QStringLiteral("the record is gone") : g.LastError();
        return false;
    }
    g.First();
    guid = g.FieldByIndex(0).AsString().trimmed();
    return !guid.isEmpty();
}

// Three sources for the GUID are tried in order: the open attempt, the value the caller passes in,
// and a newly written one. The chosen GUID comes back in `guid`, and the caller has to send under
// that one.
bool TErpDenemeleri::Baslat(const QString &islem, const QString &adim, const QString &tablo,
                            qint64 kayit, QString &guid, QString &hata)
{
    hata.clear();
    // The table is checked until it has been found or created once; after that this object skips
    // the test.
    if (!m_tabloHazir && !(m_tabloHazir = TabloHazir(m_db, hata)))
        return false;
    const QDateTime simdi = Clock::CurrentNow();
    const std::optional<TErpDenemesi> acik = Bul(islem, tablo, kayit, &hata);
    if (!hata.isEmpty())
        return false;
    // The first try's GUID wins over the record's present one, because the ERP may already have
    // booked under it. If the attempt holds G1 and the record G2, G1 is sent again and ATTEMPTS
    // goes from 1 to 2.
    if (acik && !acik->Guid.isEmpty()) {
        if (acik->Guid.compare(guid.trimmed(), Qt::CaseInsensitive) != 0)
            WriteDebugLog(QStringLiteral("ERP aktarımı: %1 %2 kaydı ilk gönderimin GUID'i ile "
                                         "yeniden gönderiliyor (%3, kayıtta %4).")
                              .arg(tablo)
                              .arg(kayit)
                              .arg(acik->Guid, guid.trimmed()));
        guid = acik->Guid;
        return m_db.Exec(QStringLiteral("UPDATE BV_ERPATTEMPT SET ATTEMPTS = ATTEMPTS + 1, "
                                        "LASTDATE = :D WHERE OPERATION = :O AND TABLENAME = :T "
                                        "AND RECORDREF = :R"),
                         {{QStringLiteral("D"), simdi},
                          {QStringLiteral("O"), islem},
                          {QStringLiteral("T"), tablo},
                          {QStringLiteral("R"), kayit}},
                         &hata);
    }
    guid = guid.trimmed();
    // The GUID is stored in the record before the attempt is inserted. If the insert then fails,
    // the record still carries its GUID for the next run.
    if (guid.isEmpty() && !KayidaGuidYaz(tablo, kayit, guid, hata))
        return false;
    if (acik) // an attempt without a GUID: the record's goes in its place
        m_db.Exec(QStringLiteral("DELETE FROM BV_ERPATTEMPT WHERE OPERATION = :O AND "
                                 "TABLENAME = :T AND RECORDREF = :R"),
                  {{QStringLiteral("O"), islem},
                   {QStringLiteral("T"), tablo},
                   {QStringLiteral("R"), kayit}},
                  &hata);
    // A new attempt counts as the first, and its two dates are equal. Later tries change only the
    // count and LASTDATE, so FIRSTDATE keeps the time of the first.
    return m_db.Exec(QStringLiteral("INSERT INTO BV_ERPATTEMPT (OPERATION, STEP, TABLENAME, "
                                    "RECORDREF, CONTROLGUID, KSCODE, ATTEMPTS, FIRSTDATE, "
                                    "LASTDATE) VALUES (:O, :S, :T, :R, :G, :K, 1, :D, :D)"),
                     {{QStringLiteral("O"), islem},
                      {QStringLiteral("S"), adim},
                      {QStringLiteral("T"), tablo},
                      {QStringLiteral("R"), kayit},
                      {QStringLiteral("G"), guid},
                      {QStringLiteral("K"), m_kasaKodu},
                      {QStringLiteral("D"), simdi}},
                     &hata);
}

// Deleting a row that is not there is no error, so closing twice does no harm. While the row
// remains, the next Baslat for the record counts as a repeat and uses its GUID.
bool TErpDenemeleri::Kapat(const QString &islem, const QString &tablo, qint64 kayit, QString &hata)
{
    return m_db.Exec(
        QStringLiteral("DELETE FROM BV_ERPATTEMPT WHERE OPERATION = :O AND "
                       "TABLENAME = :T AND RECORDREF = :R"),
        {{QStringLiteral("O"), islem}, {QStringLiteral("T"), tablo}, {QStringLiteral("R"), kayit}},
        &hata);
}
