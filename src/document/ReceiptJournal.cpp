/*
 * Keeps a copy of the open receipt in the BV_TMP tables while it is edited and rebuilds the
 * receipt from it after an interruption. `dxMemSatisBeforePost` turns a new row into an insert,
 * with a header when none is open, and an edited row into an update of its changed columns. During
 * a change of several rows the writes wait in lists of the document until
 * `BekleyenSatirGuncellemeleriniYaz` sends them; one line can also be held back for
 * `TutulanSatiriYaz`. The reload deletes the old rows and posts the lines again, so the same
 * mirror writes the new journal.
 */
#include "ReceiptJournal.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include <QHash>
#include <QSet>

#include "CardLookups.h"
#include "Connections.h"
#include "CurrencyLookups.h"
#include "DailyNumber.h"
#include "DocumentChange.h"
#include "DocumentCodes.h"
#include "DocumentNumbers.h"
#include "DocumentRows.h"
#include "ItemLookups.h"
#include "Logs.h"
#include "MessageHelpers.h"
#include "PromotionLookups.h"
#include "RoutinesCrypto.h"
#include "RoutinesNumbers.h"
#include "RoutinesText.h"
#include "SalesDocument.h"
#include "Session.h"
#include "SqlHelpers.h"
#include "app/Clock.h"
#include "app/Text.h"
#include "DocumentTables.h"
#include "db/Query.h"
#include "db/Schema.h"

namespace {

using Kolonlar = QList<QPair<QString, QVariant>>;

// The first argument of `RoundAmount` is a power of ten: -2 keeps two decimals, -6 keeps six and 0
// gives whole numbers.
double R2(double value)
{
    return RoundAmount(-2, value);
}

double R6(double value)
{
    return RoundAmount(-6, value);
}

QString Ad(const char *name)
{
    return QString::fromLatin1(name);
}

// Text columns hold '' rather than NULL for an empty value.
QString Metin(const QString &value)
{
    return value.isNull() ? QString(QLatin1String("")) : value;
}

QString SaatMetni(const QDateTime &an)
{
    return an.toString(QStringLiteral("HH:mm:ss"));
}

// Journal line types stored as positive amounts (memory holds them negative).
bool MutlakTutarliMi(int satirTipi)
{
    // A cancellation of -15.00 in memory is stored as 15.00, and `Yukle` negates it again by this
    // same test. A type added here without its counterpart in memory would come back with the
    // wrong sign.
    return satirTipi == stIptal || IndirimSatiriMi(satirTipi);
}

// The reload skips a line whose type is not listed here, and the old journal row is already
// deleted by then. A new line type that has to survive a restart must be added to this list.
bool BilinenSatirTipiMi(int satirTipi)
{
    switch (satirTipi) {
    case stSatis:
    case stIptal:
    case stSatirIndirimi:
    case stSiparis:
    case stSatirMasrafi:
    case stHizmet:
    case stBelgeIndirimi:
    case stPromosyonBelgeIndirimi:
    case stYuvarlamaIndirimi:
    case stPuanIndirimi:
    case stBelgeMasrafi:
    case stHediyeCekiIndirimi:
    case stPromosyonSatirIndirimi:
        return true;
    default:
        return false;
    }
}

// Plays the same part for payments: a type not in this set is left out by the reload and is gone
// with the old journal.
bool BilinenOdemeTipiMi(int odemeTipi)
{
    static const QSet<int> kTipler{
        otNakit,         otKrediKarti,        otMusteriCeki, otSenet,
        otPuan,          otHediyeKartiSatisi, otHediyeCeki,  otHediyeKartiIadesi,
        otAcikHesap,     otSiparisAcikHesap,  otTaksit,      otTaksitIadesi,
        otBankaHavalesi, otUmicoPuan};
    return kTipler.contains(odemeTipi);
}

// The display captions the reload gives restored payments.
QString OdemeSatiriAdi(int odemeTipi)
{
    switch (odemeTipi) {
    case otNakit:
    case otKrediKarti:
    case otMusteriCeki:
    case otSenet:
    case otPuan:
    case otHediyeCeki:
    case otUmicoPuan:
    case otAcikHesap:
    case otSiparisAcikHesap:
    case otTaksit:
        return OdemeTipiBasligi(odemeTipi);
    // Types that `BilinenOdemeTipiMi` accepts but that have no case above, such as
    // `otBankaHavalesi`, are restored with an empty caption.
    default:
        return QString();
    }
}

QString SatisDevamEdiyor()
{
    return Tr("Satış Durumu") + QStringLiteral(" : ") + Tr("Satış Devam Ediyor");
}

// Converts through the rule `MemTable` has for its own date fields, so a date the engine handed
// back as text and a real date value can be compared and stored alike.
QDateTime TarihDegeri(const QVariant &value)
{
    FieldDef def;
    def.type = FieldType::DateTime;
    return MemTable::Coerce(def, value).toDateTime();
}

// An invalid date becomes an empty value and so NULL in the journal.
QVariant Tarih(const QDateTime &value)
{
    return value.isValid() ? QVariant(value) : QVariant();
}

// A memory value as it is, or a number turned by `f`; an empty field stays empty.
template <typename F> QVariant Sayisal(const MemField &field, F f)
{
    if (field.IsNull())
        return QVariant();
    return f(field.AsFloat());
}

QVariant Aynen(const MemField &field)
{
    return field.Value();
}

// Statements of the journal: every value bound, table and column names are code constants.
bool Calistir(Database &db, const QString &sql, const SqlParams &params, QString &hata,
              int *etkilenen = nullptr)
{
    // The test after the expansion takes any text in `hata` as a failure, so callers pass it in
    // empty and do not reuse one that still holds an older message.
    QString metin = ExpandSqlPlaceholders(sql, &hata, &db.GetDialect());
    if (!hata.isEmpty())
        return false;
    Query q(db);
    if (!q.ExecSql(metin, params)) {
        hata = q.LastError();
        return false;
    }
    if (etkilenen)
        *etkilenen = q.RowsAffected();
    return true;
}

// The reading counterpart of `Calistir`: `q` belongs to the caller, who walks the rows after a
// true result. An empty result is a success, so callers test `IsEmpty` themselves.
bool Ac(Database &db, Query &q, const QString &sql, const SqlParams &params, QString &hata)
{
    QString metin = ExpandSqlPlaceholders(sql, &hata, &db.GetDialect());
    if (!hata.isEmpty())
        return false;
    if (!q.OpenSql(metin, params)) {
        hata = q.LastError();
        return false;
    }
    return true;
}

// Inserts one row and gives its key, or no value with the reason in `hata`. Column names and
// values both come from `kolonlar` in its order, and this order alone ties a value to its column.
std::optional<qint64> Ekle(Database &db, const QString &tablo, const Kolonlar &kolonlar,
                           QString &hata)
{
    // Bound in order, each name once: no look-up of a placeholder by its name.
    SqlValues degerler;
    degerler.reserve(kolonlar.size());
    for (const auto &k : kolonlar)
        degerler << k.second;
    Query q(db);
    const std::optional<qint64> key =
        q.InsertValuesReturningKey(EklemeMetni(tablo, kolonlar), degerler);
    if (!key)
        hata = q.LastError();
    return key;
}

// The LOGICALREF of this register's open journal header as a subquery; `kasa`
// the placeholder of the register's code. Every line written names it, so its
// text is made once per engine and placeholder.
QString AcikBaslik(const Database &db, const QString &kasa)
{
    struct Metin
    {
        Backend motor;
        QString kasa;
        QString metin;
    };
    static thread_local std::vector<Metin> metinler;
    // A hit needs the same engine and the same placeholder. The text is returned by value, so
    // clearing the list later does not touch what a caller holds.
    for (const Metin &m : metinler)
        if (m.motor == db.GetBackend() && m.kasa == kasa)
            return m.metin;
    // `BirlesimMetni` passes placeholders such as :V13 or :V25 that depend on the size of its
    // statement, so the list would otherwise grow with each new size.
    if (metinler.size() >= 32)
        metinler.clear();
    // Takes the smallest LOGICALREF, the same header `BaslikBul` reaches by its ORDER BY. With two
    // open headers, say 7 and 9, both ways name 7.
    metinler.push_back({db.GetBackend(), kasa,
                        db.GetDialect().SmallestSubquery(
                            QStringLiteral("LOGICALREF"),
                            QStringLiteral("FROM BV_TMPSTFICHE XXNOLOCKXX WHERE KSCODE = ") + kasa +
                                QStringLiteral(" AND OPERATIONTYPE = 1"))});
    return metinler.back().metin;
}

// One INSERT under this register's journal header, found by the statement
// itself: the header's LOGICALREF, or 0 when there is none (the row is then
// taken out again).
std::optional<qint64> BaslikAltinaEkle(Database &db, const QString &tablo, const Kolonlar &kolonlar,
                                       QString &hata)
{
    QStringList adlar, yerler;
    SqlParams params{{QStringLiteral("KSCODE"), Session().KSCODE}};
    // The value given for STFICHEREF is ignored and the subquery put in its place. The placeholder
    // KSCODE is taken by that subquery, so a column list passed in must not hold a column of this
    // name.
    for (const auto &k : kolonlar) {
        adlar << k.first;
        if (k.first == QLatin1String("STFICHEREF")) {
            yerler << QStringLiteral("COALESCE(") + AcikBaslik(db, QStringLiteral(":KSCODE")) +
                          QStringLiteral(", 0)");
            continue;
        }
        yerler << QLatin1Char(':') + k.first;
        params.insert(k.first, k.second);
    }
    QString sql =
        ExpandSqlPlaceholders(QStringLiteral("INSERT INTO ") + tablo + QStringLiteral(" (") +
                                  adlar.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                                  yerler.join(QStringLiteral(", ")) + QLatin1Char(')'),
                              &hata, &db.GetDialect());
    if (!hata.isEmpty())
        return std::nullopt;
    Query q(db);
    // Asks for STFICHEREF instead of the row's own key, because it tells whether the statement met
    // a header. The caller gets no value for a failure, 0 for no header and the header's number
    // otherwise.
    const std::optional<qint64> baslik =
        q.InsertReturningKey(sql, params, QStringLiteral("STFICHEREF"));
    if (!baslik) {
        hata = q.LastError();
        return std::nullopt;
    }
    // A row under 0 belongs to no receipt and no later look-up through the header would find it,
    // so it must not stay.
    if (*baslik == 0 &&
        !Calistir(db,
                  QStringLiteral("DELETE FROM ") + tablo + QStringLiteral(" WHERE STFICHEREF = 0"),
                  {}, hata))
        return std::nullopt;
    return baslik;
}

// Runs `is` in the connection's open transaction, or in one of its own.
template <typename F> bool IslemIcinde(Database &db, QString &hata, F is)
{
    // Inside the caller's transaction a false is only passed up; nothing is rolled back here, so
    // the owner of the transaction has to do it.
    if (db.InTransaction())
        return is();
    if (!db.BeginTransaction()) {
        hata = db.LastError();
        return false;
    }
    if (!is()) {
        db.Rollback();
        return false;
    }
    // A commit that fails is followed by a rollback, so the connection is not left in a half-ended
    // transaction for the next statement.
    if (!db.Commit()) {
        hata = db.LastError();
        db.Rollback();
        return false;
    }
    return true;
}

// Null when neither the caller nor the session has a connection; the public functions test for it
// before they use the result.
Database *BaglantiSec(Database *baglanti)
{
    return baglanti ? baglanti : LocalConnection();
}

// Probes the session connection before a statement, never inside a transaction.
void BaglantiyiDenetle(Database &db)
{
    if (&db == LocalConnection() && !db.InTransaction())
        EnsureLocalConnection();
}

QString BaglantiHatasi(const QString &hata)
{
    return hata.isEmpty() ? Tr("Bağlantı Başarısız") : hata;
}

// Returns false in each case, which lets callers write `return HatayiGoster(hata)` or put it
// behind an `||`. An empty text is shown as a failed connection.
bool HatayiGoster(const QString &hata)
{
    ShowWarningMessage(HataMetni(BaglantiHatasi(hata)));
    return false;
}

// LOGICALREF of this register's journal header: 0 without one; false on a failure.
bool BaslikBul(Database &db, int &baslik, QString &hata)
{
    // `baslik` is set to 0 before the read, so true with 0 means that no receipt is open while
    // false leaves the question unanswered.
    Query q(db);
    baslik = 0;
    if (!Ac(db, q,
            QStringLiteral("SELECT LOGICALREF FROM BV_TMPSTFICHE XXNOLOCKXX "
                           "WHERE KSCODE = :KSCODE AND OPERATIONTYPE = 1 ORDER BY LOGICALREF"),
            {{QStringLiteral("KSCODE"), Session().KSCODE}}, hata))
        return false;
    if (!q.IsEmpty()) {
        q.First();
        baslik = q.FieldByName(QStringLiteral("LOGICALREF")).AsInteger();
    }
    return true;
}

// The receipt whose journal line inserts are kept back (the kept line or a
// change's new lines), so that a delete of one by its number alone finds it.
// UI thread only.
TSatisBelgesi *g_eklemeBelgesi = nullptr;

// The pointer is dropped only when the document has neither waiting inserts nor a kept line left;
// one that names another document is not touched.
void EklemeBelgesiniBirak(const TSatisBelgesi &belge)
{
    if (g_eklemeBelgesi == &belge && belge.BekleyenSatirEklemeleri.isEmpty() && !belge.TutulanSatir)
        g_eklemeBelgesi = nullptr;
}

// Sets `ad` in a row's columns as an UPDATE after its INSERT would.
void KolonuYaz(Kolonlar &kolonlar, const QString &ad, const QVariant &deger)
{
    // Names are compared without regard to case, as the engines treat them. A column missing from
    // the insert is appended, so a SHIPDATE set after the line was queued still reaches the row.
    for (auto &k : kolonlar) {
        if (k.first.compare(ad, Qt::CaseInsensitive) == 0) {
            k.second = deger;
            return;
        }
    }
    kolonlar.append({ad, deger});
}

// Runs `toplu` (emptied) and gives the first failure's text (its server code
// in `durum`); `anahtar`, when asked for, receives the key the last statement
// returned. `onayla` true asks for the transaction's commit to go along, and
// tells whether it went (Database::DirectExecBatchCommitting).
bool TopluCalistir(Database &db, std::vector<DirectStatement> &toplu, QString &hata,
                   std::optional<qint64> *anahtar = nullptr, bool *onayla = nullptr,
                   QByteArray *durum = nullptr)
{
    // A change writes as many lines per statement as it touched, so its texts
    // are often new or rare, and the server would plan each anew for its first
    // five runs (a hundred values make that dearer than the run) before it
    // keeps one plan: these key look-ups have the same plan for any values.
    if (db.GetBackend() == Backend::PostgreSQL && db.InTransaction() && !toplu.empty()) {
        // SET LOCAL lasts until the end of the transaction, which is why this is done only inside
        // one. It goes in front, because it must be in force before the statements it is meant
        // for.
        DirectStatement planSabit;
        planSabit.sql = QStringLiteral("SET LOCAL plan_cache_mode = force_generic_plan");
        toplu.insert(toplu.begin(), std::move(planSabit));
    }
    // Counted after the extra statement was put in front, so that result n - 1 is still the answer
    // to the caller's last statement.
    const size_t n = toplu.size();
    bool onaylandi = false;
    const std::vector<DirectResult> sonuclar =
        onayla && *onayla ? db.DirectExecBatchCommitting(std::move(toplu), onaylandi)
                          : db.DirectExecBatch(toplu);
    if (onayla)
        *onayla = onaylandi;
    // Emptied on failure as well, so a caller that goes on with the same list cannot send the
    // statements a second time.
    toplu.clear();
    for (const DirectResult &r : sonuclar) {
        if (!r.ok) {
            hata = r.error;
            if (durum)
                *durum = r.state;
            return false;
        }
    }
    // Fewer results than statements, or a last one without a key, is a failure: the caller could
    // not tell whether its row found a header.
    if (anahtar) {
        *anahtar = n == 0 || sonuclar.size() < n ? std::nullopt : sonuclar[n - 1].key;
        if (!*anahtar) {
            hata = QStringLiteral("no key returned");
            return false;
        }
    }
    return true;
}

// The SQL type of a journal line column on `motor`, for a value that must carry
// its type before the statement gives it one.
QString SatirKolonuTipi(const QString &kolon, Backend motor)
{
    // Built once from the table definitions, with upper-case names so that the look-up ignores
    // case. A column the journal table does not have gives an empty type, which the update by
    // VALUES list treats as an error.
    static const QHash<QString, ColumnDef> kolonlar = [] {
        QHash<QString, ColumnDef> h;
        for (const TableDef &t : SalesStoreTables()) {
            if (t.name != QLatin1String("BV_TMPSTLINE"))
                continue;
            for (const ColumnDef &c : t.columns)
                h.insert(c.name.toUpper(), c);
        }
        return h;
    }();
    const auto it = kolonlar.constFind(kolon.toUpper());
    return it == kolonlar.constEnd() ? QString() : ColumnTypeSql(*it, motor);
}

// One value's text for a journal line column on the direct path; `cift`: the
// column is DOUBLE PRECISION, which reads the shortest text of a number as it
// reads the longest. Null for no value.
void SatirDegeriniYaz(DirectTexts &metinler, const QVariant *v, bool cift, const Dialect &d)
{
    // The raw value is read only when the stored type is exactly Double or Int; other types, such
    // as 64-bit integers, texts and typed nulls, take the general conversion. Reading them through
    // the same pointer cast would be undefined.
    if (!v || !v->isValid())
        metinler.AddNull();
    else if (v->typeId() == QMetaType::Double && !v->isNull() && cift)
        metinler.AddDouble(*static_cast<const double *>(v->constData()));
    else if (v->typeId() == QMetaType::Double && !v->isNull())
        metinler.AddNumber(*static_cast<const double *>(v->constData()));
    else if (v->typeId() == QMetaType::Int && !v->isNull())
        metinler.AddInteger(*static_cast<const int *>(v->constData()));
    else
        metinler.AddValue(d.ToParameter(*v));
}

// Rows of BV_TMPSTLINE under this register's journal header, which each row's
// insert finds itself: one statement for every few hundred rows of the same
// columns. `baslik` the header's LOGICALREF, 0 when there is none (the rows
// are then taken out again).
// `once`: statements of the same transaction sent together with the first
// insert, PostgreSQL's direct path only (they wait for no answer of theirs).
// `onayla` true: the transaction's last writes, whose commit may go along when
// one statement takes every row; it tells whether it went.
bool SatirlariBaslikAltinaEkle(Database &db, const QList<const Kolonlar *> &satirlar,
                               qint64 &baslik, QString &hata,
                               std::vector<DirectStatement> *once = nullptr, bool *onayla = nullptr)
{
    // The result in `baslik` steers the caller: -1 while nothing was written, 0 when no header was
    // found and the rows still have to be written, above 0 when they are in.
    baslik = -1;
    // The wish is kept aside and the flag set to false at once, so each early return reports that
    // the commit did not go along and the caller has to do it.
    const bool onayIstendi = onayla && *onayla;
    if (onayla)
        *onayla = false;
    // Rows with the same columns together, in the order they were met.
    QList<QStringList> sekiller;
    // A multi-row VALUES needs the same columns in each row, but `SatirYaz` adds SHIPDATE, VAT and
    // DISC1 only to some lines. Rows are therefore grouped by their exact list of names, in the
    // same order.
    QList<QList<const Kolonlar *>> gruplar;
    for (const Kolonlar *k : satirlar) {
        QStringList adlar;
        adlar.reserve(k->size());
        for (const auto &kolon : *k)
            adlar << kolon.first;
        const qsizetype yer = sekiller.indexOf(adlar);
        if (yer >= 0) {
            gruplar[yer].append(k);
        } else {
            sekiller.append(adlar);
            gruplar.append({k});
        }
    }
    // Bounds the number of bound values in one statement: 450 rows of one shape go as 200, 200 and
    // 50.
    constexpr int kParca = 200;
    for (qsizetype g = 0; g < gruplar.size(); ++g) {
        const QStringList &adlar = sekiller.at(g);
        const QList<const Kolonlar *> &grup = gruplar.at(g);
        for (qsizetype bas = 0; bas < grup.size(); bas += kParca) {
            const qsizetype son = std::min(grup.size(), bas + kParca);
            // A scan writes one line of the same columns again and again: its
            // statement's text is made once (the macros are filled in as always).
            struct TMetin
            {
                Backend motor;
                QStringList adlar;
                qsizetype satirlar;
                QString sql;
                std::vector<bool> cift; // the column is DOUBLE PRECISION
            };
            static thread_local std::vector<TMetin> metinler;
            // The text depends on the engine, the columns and the number of rows, and a stored one
            // is taken only when all three agree.
            auto metin = std::find_if(metinler.begin(), metinler.end(), [&](const TMetin &m) {
                return m.motor == db.GetBackend() && m.satirlar == son - bas && m.adlar == adlar;
            });
            if (metin == metinler.end()) {
                // The %1 is filled with the position of the row's STFICHEREF value, where the
                // register's code is bound. Placeholders are numbered on through all rows: with 30
                // columns the second row starts at :V30.
                const QString baslikBul = QStringLiteral("COALESCE(") +
                                          AcikBaslik(db, QStringLiteral(":V%1")) +
                                          QStringLiteral(", 0)");
                QString sql = QStringLiteral("INSERT INTO BV_TMPSTLINE (") +
                              adlar.join(QStringLiteral(", ")) + QStringLiteral(") VALUES ");
                qsizetype yer = 0;
                for (qsizetype i = bas; i < son; ++i) {
                    sql += i == bas ? QStringLiteral("(") : QStringLiteral(", (");
                    for (qsizetype c = 0; c < adlar.size(); ++c, ++yer) {
                        if (c > 0)
                            sql += QStringLiteral(", ");
                        sql += adlar.at(c) == QLatin1String("STFICHEREF")
                                   ? baslikBul.arg(yer)
                                   : QStringLiteral(":V") + QString::number(yer);
                    }
                    sql += QLatin1Char(')');
                }
                std::vector<bool> cift(size_t(adlar.size()));
                for (qsizetype c = 0; c < adlar.size(); ++c)
                    cift[size_t(c)] = SatirKolonuTipi(adlar.at(c), db.GetBackend()) ==
                                      QLatin1String("DOUBLE PRECISION");
                // Drops the oldest text when sixteen are kept; the names of columns and the count
                // make more shapes than are worth keeping.
                if (metinler.size() >= 16)
                    metinler.erase(metinler.begin());
                metinler.push_back({db.GetBackend(), adlar, son - bas, sql, std::move(cift)});
                // Taken only after the append, which may move the vector's elements and would make
                // an older iterator invalid.
                metin = metinler.end() - 1;
            }
            // On PostgreSQL's direct path each value's text goes straight into one buffer.
            const bool dogrudan = db.GetBackend() == Backend::PostgreSQL && db.Direct();
            const QVariant kasa(Session().KSCODE);
            SqlValues degerler;
            DirectTexts metinDegerleri;
            // Twelve characters a value is a guess for the first allocation, not a limit.
            if (dogrudan)
                metinDegerleri.Reserve((son - bas) * adlar.size(), (son - bas) * adlar.size() * 12);
            else
                degerler.reserve((son - bas) * adlar.size());
            for (qsizetype i = bas; i < son; ++i) {
                qsizetype c = 0;
                for (const auto &kolon : *grup.at(i)) {
                    // The row's own STFICHEREF value is not used on this path; the register's code
                    // goes in its place, since the placeholder there sits inside the header
                    // subquery.
                    const QVariant &v =
                        kolon.first == QLatin1String("STFICHEREF") ? kasa : kolon.second;
                    if (dogrudan)
                        SatirDegeriniYaz(metinDegerleri, &v, metin->cift[size_t(c)],
                                         db.GetDialect());
                    else
                        degerler << v;
                    ++c;
                }
            }
            // The stored text still holds its macros and they are filled in for each run, as in
            // the other statements of this journal.
            const QString sql = ExpandSqlPlaceholders(metin->sql, &hata, &db.GetDialect());
            if (!hata.isEmpty())
                return false;
            std::optional<qint64> bulunan;
            // The commit may go along only when one statement takes all rows. With 250 rows or two
            // shapes a first statement would otherwise commit while the rest is still to be
            // written.
            const bool onayGider =
                onayIstendi && once && db.Direct() && gruplar.size() == 1 && grup.size() <= kParca;
            if (once && db.Direct() && (!once->empty() || onayGider)) {
                DirectStatement ekle;
                // With the commit along, a row finding no header fails the
                // statement (a division by zero) instead of going in under 0:
                // nothing of the transaction is then committed.
                ekle.sql = db.GetDialect().InsertReturningKey(
                    sql, onayGider ? QStringLiteral("STFICHEREF / (CASE WHEN STFICHEREF = 0 THEN 0 "
                                                    "ELSE 1 END)")
                                   : QStringLiteral("STFICHEREF"));
                // The values are moved into the statement, so neither buffer may be read after
                // this point.
                if (dogrudan) {
                    ekle.kind = DirectStatement::Values::AsTexts;
                    ekle.texts = std::move(metinDegerleri);
                } else {
                    ekle.kind = DirectStatement::Values::InOrder;
                    ekle.values = std::move(degerler);
                }
                once->push_back(std::move(ekle));
                bool onaylandi = onayGider;
                QByteArray durum;
                if (!TopluCalistir(db, *once, hata, &bulunan, &onaylandi, &durum)) {
                    // Only the division by zero of a commit that was sent along is taken as a
                    // missing header: header 57 gives 57 / 1, header 0 gives 0 / 0. Any other
                    // error goes back to the caller as it is.
                    if (!onayGider || durum != "22012" || !db.InTransaction())
                        return false;
                    // The header is gone and the change took nothing back: its
                    // deletes and updates found no line without it. Its lines
                    // make a new header in a new transaction, as a first line does.
                    db.Rollback();
                    if (!db.BeginTransaction(true)) {
                        hata = db.LastError();
                        return false;
                    }
                    hata.clear();
                    // Tells the caller to write the rows under a new header, in the transaction
                    // just begun; `onayla` stays false, so the commit is still the caller's.
                    baslik = 0;
                    return true;
                }
                if (onayla)
                    *onayla = onaylandi;
            } else if (dogrudan) {
                const DirectResult r = db.DirectExecTexts(
                    db.GetDialect().InsertReturningKey(sql, QStringLiteral("STFICHEREF")),
                    metinDegerleri, DirectRead::Key);
                if (!r.ok || !r.key) {
                    hata = r.ok ? QStringLiteral("no key returned") : r.error;
                    return false;
                }
                bulunan = r.key;
            } else {
                Query q(db);
                bulunan = q.InsertValuesReturningKey(sql, degerler, QStringLiteral("STFICHEREF"));
                if (!bulunan) {
                    hata = q.LastError();
                    return false;
                }
            }
            baslik = *bulunan;
            // With 0 the rows just written are removed and the function ends with true; the caller
            // then writes the whole list again under a new header.
            if (baslik == 0)
                return Calistir(db, QStringLiteral("DELETE FROM BV_TMPSTLINE WHERE STFICHEREF = 0"),
                                {}, hata);
        }
    }
    return true;
}

// The same when the header is gone: a new one, as the first line of a receipt
// makes it, with the rows under it; inside the caller's transaction.
bool SatirlariYeniBaslikAltinaEkle(Database &db, const QList<const Kolonlar *> &satirlar,
                                   const std::function<bool(int &, QString &)> &baslikYaz,
                                   QString &hata)
{
    int baslik = 0;
    // Looks for a header once more, so one that does exist is used and not doubled. Only without
    // one does it call `baslikYaz`, and a missing `baslikYaz` makes the write fail.
    if (!BaslikBul(db, baslik, hata))
        return false;
    if (baslik == 0 && (!baslikYaz || !baslikYaz(baslik, hata)))
        return false;
    for (const Kolonlar *k : satirlar) {
        // The rows are shared with the caller and stay unchanged; the copy gets the real header
        // number in place of the marker they were queued with.
        Kolonlar satir = *k;
        KolonuYaz(satir, QStringLiteral("STFICHEREF"), baslik);
        if (!Ekle(db, QStringLiteral("BV_TMPSTLINE"), satir, hata))
            return false;
    }
    return true;
}

// Drops the kept-back insert of line `satirNo`; true when there was one. The
// kept line inside a change is only marked for the change's end, which may
// still be undone.
bool EklemeyiBirak(TSatisBelgesi &belge, Database &db, int satirNo)
{
    auto &eklemeler = belge.BekleyenSatirEklemeleri;
    // A line of the running change exists only in this list, so taking it out, together with its
    // waiting changes, is the whole delete.
    for (qsizetype i = 0; i < eklemeler.size(); ++i) {
        if (eklemeler.at(i).SatirNo == satirNo) {
            eklemeler.removeAt(i);
            belge.BekleyenSatirGuncellemeleri.remove(satirNo);
            EklemeBelgesiniBirak(belge);
            return true;
        }
    }
    if (!belge.TutulanSatir || belge.TutulanSatir->SatirNo != satirNo)
        return false;
    // The number goes to the delete list without being added twice. At the end of the change it
    // meets the kept insert and both fall away; if the change is undone the kept line is still
    // there.
    if (belge.SatirGuncellemeleriBiriktir && db.InTransaction()) {
        belge.BekleyenSatirGuncellemeleri.remove(satirNo);
        if (!belge.BekleyenSatirSilmeleri.contains(satirNo))
            belge.BekleyenSatirSilmeleri.append(satirNo);
        return true;
    }
    // Outside a change the kept line has not reached the journal, so forgetting it leaves nothing
    // to delete.
    belge.TutulanSatir.reset();
    EklemeBelgesiniBirak(belge);
    return true;
}

// The header columns a journal payment row copies.
const char *const kOdemeBaslikKolonlari[] = {"LOGOCRMREF",  "CUSTCARDNO", "DATE_",      "BRANCH",
                                             "WHOUSE",      "FACTORY",    "DEPARTMENT", "KSCODE",
                                             "CASHIERCODE", "STOPTIME"};

// Built from the same list that `OdemeBaslikDegerleri` reads, so a column added to the list is
// both selected and copied.
QString OdemeBaslikKolonlari()
{
    QStringList adlar;
    for (const char *alan : kOdemeBaslikKolonlari)
        adlar << Ad(alan);
    return adlar.join(QStringLiteral(", "));
}

// Reads the header's payment columns of the current row of `q` into `satir`.
void OdemeBaslikDegerleri(Query &q, QVariantMap &satir)
{
    for (const char *alan : kOdemeBaslikKolonlari)
        satir.insert(Ad(alan), q.FieldByName(QLatin1String(alan)).Value());
}

// The columns of a journal payment row that come from the current payment
// itself (the header's are added by the caller), with a new CONTROLGUID.
Kolonlar OdemeninKolonlari(TSatisBelgesi &b)
{
    // Reads the current row of `dxMemOdeme`, so the caller must stand on the payment being
    // written. A new CONTROLGUID is made on each call: calling twice for one payment gives two
    // different rows.
    MemTable &o = b.dxMemOdeme;
    const SessionValues &s = Session();
    const auto odeme = [&o](const char *alan) {
        return o.FieldByName(QLatin1String(alan)).Value();
    };
    const QUuid guid = GuidOlustur();
    WriteDebugLog(QStringLiteral("GuidCheck tmp_odeme_bilgikaydet_1: ") + Dialect::GuidText(guid));
    Kolonlar k;
    // These columns have the same name in memory and in the journal, and `Yukle` reads them back
    // by that name. A payment detail that must survive a restart belongs in both lists.
    for (const char *alan : {"TYPE_",           "TOTAL",
                             "RECEIPTNR",       "CHANGETOTAL",
                             "SENDERP",         "EXPLANATION",
                             "LOGOPAYPLANCODE", "POINTPAYMENTTYPE",
                             "BNACCREF",        "SERIALNO",
                             "BNNAME",          "BNBRANCHNO",
                             "BNACCOUNTNO",     "OWING",
                             "FINKSREF",        "GENEXCTYPE",
                             "LINEEXCTYPE",     "TRANSCURRTYPE",
                             "REPORTCURRTYPE",  "TRANSCURRRATE",
                             "REPORTCURRRATE",  "FROMPARTIALPAYMENT"})
        k.append({Ad(alan), odeme(alan)});
    k.append(
        {QStringLiteral("DUEDATE"), Tarih(o.FieldByName(QStringLiteral("DUEDATE")).AsDateTime())});
    // The journal spells the column CURTOTAL and memory CURRTOTAL; the reload makes the same
    // change of name in the other direction.
    k.append({QStringLiteral("CURTOTAL"), odeme("CURRTOTAL")});
    k.append({QStringLiteral("LOGOCLREF"), s.DEFAULTCLREF});
    k.append({QStringLiteral("LOGOFICHEREF"), 0});
    // 2 marks a payment on a return document, 1 one on a sale.
    k.append({QStringLiteral("PAYMENTTYPE"), IadeBelgeTipiMi(b.FBelgeTipi) ? 2 : 1});
    k.append({QStringLiteral("BNFICHETYPE"), s.BNFICHETYPE >= 1 ? s.BNFICHETYPE : 1});
    k.append({QStringLiteral("INSTALLPAY"), 2});
    k.append({QStringLiteral("INSTRETURN"), 0});
    k.append({QStringLiteral("CONTROLGUID"), guid});
    // A card payment's terminal details: a reload must give them back to the save
    // and to a later refund.
    for (const char *alan : {"POSACQID", "POSAUTHCODE", "POSBATCHNUM", "POSCARDTYPE", "POSINSTCNT",
                             "POSTERMINALID", "POSISSUERID", "SLIPDTL", "KEYNO", "PBZNO"}) {
        // A payment table without these fields is accepted; the missing columns are simply left
        // out of the insert.
        if (o.HasField(Ad(alan)))
            k.append({Ad(alan), odeme(alan)});
    }
    return k;
}

// The header columns a journal payment row takes under its own names (DATE_
// too; TIME_ is the header's STOPTIME).
const char *const kOdemeninBaslikKolonlari[] = {"LOGOCRMREF", "CUSTCARDNO", "BRANCH",
                                                "WHOUSE",     "FACTORY",    "DEPARTMENT",
                                                "KSCODE",     "CASHIERCODE"};

// Inside a change of several rows that holds its own transaction (a payment
// step): the journal header as read there once, so each further row is one
// insert. Null outside such a change.
QVariantMap *AdimOnbellegi(const TSatisBelgesi &belge, Database &db)
{
    struct Onbellek
    {
        quint64 islem = 0;
        const TSatisBelgesi *belge = nullptr;
        QVariantMap satir;
    };
    static Onbellek o; // UI thread only
    if (!belge.SatirGuncellemeleriBiriktir || !db.InTransaction())
        return nullptr;
    // The stored header is good for one change of one document only. A new change number or
    // another document empties it, so a header from a change that was undone is never taken for
    // the present one.
    if (o.islem != TBelgeDegisikligi::IslemNumarasi() || o.belge != &belge) {
        o.islem = TBelgeDegisikligi::IslemNumarasi();
        o.belge = &belge;
        o.satir.clear();
    }
    return &o.satir;
}

// The header of this register, from the change's read when there is one.
bool AdimdakiBaslik(const TSatisBelgesi &belge, Database &db, int &baslik, QString &hata)
{
    QVariantMap *onbellek = AdimOnbellegi(belge, db);
    if (!onbellek)
        return BaslikBul(db, baslik, hata);
    // Only the header's number is needed here, so an entry that holds nothing else is enough.
    if (onbellek->contains(QStringLiteral("LOGICALREF"))) {
        baslik = onbellek->value(QStringLiteral("LOGICALREF")).toInt();
        return true;
    }
    // The header and what its payment rows copy, read once for the whole change.
    Query q(db);
    baslik = 0;
    if (!Ac(db, q,
            QStringLiteral("SELECT LOGICALREF, ") + OdemeBaslikKolonlari() +
                QStringLiteral(" FROM BV_TMPSTFICHE XXNOLOCKXX WHERE KSCODE = :KSCODE AND "
                               "OPERATIONTYPE = 1 ORDER BY LOGICALREF"),
            {{QStringLiteral("KSCODE"), Session().KSCODE}}, hata))
        return false;
    // No header is a success with `baslik` 0 and is not remembered, because the caller is about to
    // create one and stores its number itself.
    if (q.IsEmpty())
        return true;
    q.First();
    baslik = q.FieldByName(QStringLiteral("LOGICALREF")).AsInteger();
    onbellek->insert(QStringLiteral("LOGICALREF"), baslik);
    OdemeBaslikDegerleri(q, *onbellek);
    return true;
}

// The same header after the connection check; false after the message.
bool AcikBaslikBul(Database *db, int &baslik)
{
    if (!db)
        return HatayiGoster(QString());
    BaglantiyiDenetle(*db);
    QString hata;
    return BaslikBul(*db, baslik, hata) || HatayiGoster(hata);
}

// Removes the header and the rows of the four tables under it, all or nothing. Inside the reload's
// transaction it joins that one, so a failed reload brings the deleted receipt back.
bool BelgeyiSil(Database &db, int baslik, QString &hata)
{
    const SqlParams p{{QStringLiteral("REF"), baslik}};
    return IslemIcinde(db, hata, [&] {
        return Calistir(db, QStringLiteral("DELETE FROM BV_TMPSTFICHE WHERE LOGICALREF = :REF"), p,
                        hata) &&
               Calistir(db, QStringLiteral("DELETE FROM BV_TMPSTLINE WHERE STFICHEREF = :REF"), p,
                        hata) &&
               Calistir(db, QStringLiteral("DELETE FROM BV_TMPSLTRANS WHERE STFICHEREF = :REF"), p,
                        hata) &&
               Calistir(db, QStringLiteral("DELETE FROM BV_TMPSTPAYMENT WHERE STFICHEREF = :REF"),
                        p, hata) &&
               Calistir(db, QStringLiteral("DELETE FROM BV_TMPPAYTRANS WHERE STFICHEREF = :REF"), p,
                        hata);
    });
}

// `kolon` becomes part of the statement's text and must be a constant of the code; only the value
// is bound. True means that a header was changed. Without an open header the result is false, but
// no message is shown.
bool BaslikKolonunuYaz(const QString &kolon, const QVariant &deger, Database *baglanti)
{
    Database *db = BaglantiSec(baglanti);
    if (!db)
        return HatayiGoster(QString());
    BaglantiyiDenetle(*db);
    QString hata;
    int etkilenen = 0;
    if (!Calistir(*db,
                  QStringLiteral("UPDATE BV_TMPSTFICHE SET ") + kolon +
                      QStringLiteral(" = :DEGER WHERE KSCODE = :KSCODE AND OPERATIONTYPE = 1"),
                  {{QStringLiteral("DEGER"), deger}, {QStringLiteral("KSCODE"), Session().KSCODE}},
                  hata, &etkilenen))
        return HatayiGoster(hata);
    return etkilenen > 0;
}

// Compares a journal value with the value memory asks for.
bool Farkli(const QVariant &kayit, const QVariant &hedef, FieldType tip)
{
    // Texts are compared as strings, so NULL and an empty text count as equal and cause no update.
    switch (tip) {
    case FieldType::String:
        return kayit.toString() != hedef.toString();
    case FieldType::DateTime:
        return TarihDegeri(kayit) != TarihDegeri(hedef);
    default:
        // An empty number and 0 count as different, so setting an empty amount to 0 is written.
        // Two numbers are compared exactly; any rounding has to be done before the call.
        if (kayit.isNull() || hedef.isNull())
            return kayit.isNull() != hedef.isNull();
        return kayit.toDouble() != hedef.toDouble();
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Helpers on this register's journal

bool GeciciSatiriSil(int iSatirNo, Database *baglanti)
{
    Database *db = BaglantiSec(baglanti);
    if (!db)
        return HatayiGoster(QString());
    // A line whose insert is still waiting is not in the table, so a DELETE would miss it and the
    // line would be written later. The waiting list is asked first, but only when it belongs to
    // the same connection.
    if (g_eklemeBelgesi && BaglantiSec(g_eklemeBelgesi->LokalBaglanti()) == db &&
        EklemeyiBirak(*g_eklemeBelgesi, *db, iSatirNo))
        return true;
    BaglantiyiDenetle(*db);
    // The statement finds the open header itself; with none it removes nothing.
    QString hata;
    if (!Calistir(
            *db,
            QStringLiteral("DELETE FROM BV_TMPSTLINE WHERE LINENR = :LINENR AND STFICHEREF = ") +
                AcikBaslik(*db, QStringLiteral(":KSCODE")),
            {{QStringLiteral("KSCODE"), Session().KSCODE}, {QStringLiteral("LINENR"), iSatirNo}},
            hata))
        return HatayiGoster(hata);
    return true;
}

bool IndirimSatiriniSil(TSatisBelgesi &belge, int iSatirNo)
{
    Database *db = BaglantiSec(belge.LokalBaglanti());
    if (db && EklemeyiBirak(belge, *db, iSatirNo))
        return true;
    // Three cases in order: an insert that never went out is dropped, a written row inside a
    // change is put on the delete list, and outside a change it is deleted at once.
    if (db && belge.SatirGuncellemeleriBiriktir && db->InTransaction()) {
        // A LINENR is never given again while the change runs, so the row waits
        // for the end without meeting a newer one; its pending changes go with it.
        belge.BekleyenSatirGuncellemeleri.remove(iSatirNo);
        belge.BekleyenSatirSilmeleri.append(iSatirNo);
        return true;
    }
    return GeciciSatiriSil(iSatirNo, db);
}

bool GeciciBelgeyiSil(int iBaslikReferansi, Database *baglanti)
{
    Database *db = BaglantiSec(baglanti);
    if (!db)
        return HatayiGoster(QString());
    BaglantiyiDenetle(*db);
    QString hata;
    if (!BelgeyiSil(*db, iBaslikReferansi, hata))
        return HatayiGoster(hata);
    return true;
}

bool BekleyenFisTipiniYaz(int iBelgeTipi, Database *baglanti)
{
    return BaslikKolonunuYaz(QStringLiteral("TYPE_"), iBelgeTipi, baglanti);
}

bool BekleyenFiseKartNoYaz(const QString &strKartNo, Database *baglanti)
{
    return BaslikKolonunuYaz(QStringLiteral("CUSTCARDNO"), Metin(strKartNo.trimmed()), baglanti);
}

bool BekleyenFisHataTipiniYaz(int iHataTipi, Database *baglanti, QString *hataMetni)
{
    bool yazildi = false;
    QString hata;
    // Shows no message itself: the reason goes to `hataMetni` and the caller decides what to do
    // with it. Without a connection the result is false, yet the session flag for type 1 is still
    // set.
    if (Database *db = BaglantiSec(baglanti)) {
        BaglantiyiDenetle(*db);
        yazildi = Calistir(
            *db,
            QStringLiteral("UPDATE BV_TMPSTFICHE SET ERRTYPE = :ERRTYPE WHERE KSCODE = :KSCODE"),
            {{QStringLiteral("ERRTYPE"), iHataTipi}, {QStringLiteral("KSCODE"), Session().KSCODE}},
            hata);
    }
    // A posting that failed after the device is pending whatever the journal
    // took; a print that is not started because of the failure is not uncertain.
    if (iHataTipi == 1)
        Session().KayitBekliyor = true;
    else if (iHataTipi == 2 && yazildi)
        Session().MaliFisYazdirmaBelirsiz = true;
    // The text is filled in after a success too, so only the return value tells how the write
    // ended.
    if (hataMetni)
        *hataMetni = BaglantiHatasi(hata);
    return yazildi;
}

namespace {

// `sql` with placeholders :V0, :V1, ... in the order of `degerler`.
bool SiraylaCalistir(Database &db, const QString &sql, const QVariantList &degerler, QString &hata)
{
    const QString metin = ExpandSqlPlaceholders(sql, &hata, &db.GetDialect());
    if (!hata.isEmpty())
        return false;
    if (db.Direct()) {
        const DirectResult r = db.DirectExecValues(metin, degerler, DirectRead::Key);
        if (!r.ok)
            hata = r.error;
        return r.ok;
    }
    SqlParams p;
    // The names V0, V1 and so on follow the positions in the list, matching the order in which the
    // text was built.
    for (int i = 0; i < degerler.size(); ++i)
        p.insert(QStringLiteral("V") + QString::number(i), degerler.at(i));
    Query q(db);
    if (!q.ExecSql(metin, p)) {
        hata = q.LastError();
        return false;
    }
    return true;
}

// The update of `satirSayisi` lines by a VALUES list: for each line its
// LINENR, then each column's value and, unless every line changes the column
// (`hepsi`), its change flag; the register last.
QString BirlesimMetni(const Database &db, const QStringList &kolonlar, const QStringList &tipler,
                      const std::vector<bool> &hepsi, qsizetype satirSayisi)
{
    // The placeholders count up in the order in which `SatirlariBirlesimleGuncelle` appends the
    // values. Two lines with TOTAL on both and DISC1 on one give: line V0, TOTAL V1, DISC1 V2, its
    // flag V3, the second line V4 to V7, the register V8, the bounds V9 and V10. A change here
    // needs the same change there.
    QString sql = QStringLiteral("UPDATE BV_TMPSTLINE SET ");
    for (int k = 0; k < kolonlar.size(); ++k) {
        const QString n = QString::number(k);
        sql += (k ? QStringLiteral(", ") : QString()) + kolonlar.at(k);
        // An empty value can be a real new value, so it cannot stand for a column left alone; the
        // flag does that, and 0 keeps what the row has.
        if (hepsi[size_t(k)])
            sql += QStringLiteral(" = Y.V") + n;
        else
            sql += QStringLiteral(" = CASE WHEN Y.B") + n + QStringLiteral(" = 1 THEN Y.V") + n +
                   QStringLiteral(" ELSE BV_TMPSTLINE.") + kolonlar.at(k) + QStringLiteral(" END");
    }
    sql += QStringLiteral(" FROM (VALUES ");
    int sayi = 0;
    // Each call uses up the next number, so the order of the calls is the order of the bound
    // values. With a type given it wraps the placeholder in a CAST.
    const auto yer = [&sayi](const QString &tip = QString()) {
        const QString ad = QStringLiteral(":V") + QString::number(sayi++);
        return tip.isEmpty()
                   ? ad
                   : QStringLiteral("CAST(") + ad + QStringLiteral(" AS ") + tip + QLatin1Char(')');
    };
    const QString tamsayi = QStringLiteral("INTEGER");
    for (qsizetype i = 0; i < satirSayisi; ++i) {
        // The first row gives the list its types.
        const bool ilk = i == 0;
        sql += (ilk ? QStringLiteral("(") : QStringLiteral(", (")) + yer(ilk ? tamsayi : QString());
        for (int k = 0; k < kolonlar.size(); ++k) {
            sql += QStringLiteral(", ") + yer(ilk ? tipler.at(k) : QString());
            if (!hepsi[size_t(k)])
                sql += QStringLiteral(", ") + yer(ilk ? tamsayi : QString());
        }
        sql += QLatin1Char(')');
    }
    // The names must follow the layout of the rows above: a flag column appears only where a flag
    // was written.
    sql += QStringLiteral(") AS Y (N");
    for (int k = 0; k < kolonlar.size(); ++k) {
        sql += QStringLiteral(", V") + QString::number(k);
        if (!hepsi[size_t(k)])
            sql += QStringLiteral(", B") + QString::number(k);
    }
    sql += QStringLiteral(") WHERE BV_TMPSTLINE.STFICHEREF = ") + AcikBaslik(db, yer()) +
           QStringLiteral(" AND BV_TMPSTLINE.LINENR = Y.N");
    // One line: its number once more, for the index (a journal analysed while
    // it was nearly empty would otherwise be walked line by line). Several
    // lines: their first and last bound the read (SatirKumeleri); their list
    // again would be a filter each row of the run is compared with, number by
    // number.
    if (satirSayisi == 1) {
        sql += QStringLiteral(" AND BV_TMPSTLINE.LINENR = :V0"); // the first row's number
    } else {
        sql += QStringLiteral(" AND BV_TMPSTLINE.LINENR BETWEEN ") + yer(tamsayi);
        sql += QStringLiteral(" AND ") + yer(tamsayi);
    }
    return sql;
}

// PostgreSQL: line numbers sorted into runs whose neighbours are a few lines
// apart, each written by its own statement bounded by the run's first and last
// line. A journal analysed while nearly empty is otherwise read for a list of
// lines through its header alone, every line of the receipt against the list.
// Many runs go as one, bounded by the first and last line of all.
QList<QList<int>> SatirKumeleri(QList<int> satirlar)
{
    constexpr int kAralik = 16;
    constexpr qsizetype kEnCok = 4;
    std::sort(satirlar.begin(), satirlar.end());
    QList<QList<int>> kumeler;
    for (const int satir : std::as_const(satirlar)) {
        if (kumeler.isEmpty() || satir - kumeler.last().last() > kAralik)
            kumeler.append(QList<int>());
        kumeler.last().append(satir);
    }
    // Past four runs the cost of several statements outweighs the narrower bounds, so the sorted
    // lines go back as one run.
    if (kumeler.size() > kEnCok)
        return {satirlar};
    return kumeler;
}

// The `i`th LINENR of a statement over several lines, bound as :N`i`; its name.
QString SatirNumarasiBagla(int i, int satirNo, QStringList &numaralar, SqlParams &p)
{
    const QString n = QStringLiteral("N%1").arg(i);
    numaralar << QLatin1Char(':') + n;
    p.insert(n, satirNo);
    return n;
}

// PostgreSQL: the lines' changes joined from a VALUES list, a flag beside each
// value telling whether the line changes that column. A CASE on LINENR would
// be walked branch by branch for every row and column.
// `toplu`: on the direct path the statement joins it instead of being run.
bool SatirlariBirlesimleGuncelle(Database &db, const QMap<int, Kolonlar> &bekleyen,
                                 const QList<int> &parca, QString &hata,
                                 std::vector<DirectStatement> *toplu = nullptr)
{
    // Collects each column that at least one of the lines changes, in the order met. Lines without
    // waiting changes are passed over, and with no column at all there is nothing to send.
    QStringList kolonlar;
    for (const int satir : parca) {
        const auto it = bekleyen.constFind(satir);
        if (it == bekleyen.constEnd())
            continue;
        for (const auto &d : *it) {
            if (!kolonlar.contains(d.first))
                kolonlar << d.first;
        }
    }
    if (kolonlar.isEmpty())
        return true;
    QStringList tipler;
    for (const QString &k : std::as_const(kolonlar)) {
        tipler << SatirKolonuTipi(k, db.GetBackend());
        // Without a type the first row could not be cast, so an unknown column stops the write and
        // its name goes into the message.
        if (tipler.last().isEmpty()) {
            hata = QStringLiteral("BV_TMPSTLINE: ") + k;
            return false;
        }
    }
    // Each value's text straight into one buffer: a hundred lines make
    // thousands of values, most of them numbers.
    const bool dogrudan = db.Direct() != nullptr;
    QVariantList degerler; // without the direct path
    DirectTexts metinDegerleri;
    metinDegerleri.Reserve(parca.size() * (1 + 2 * kolonlar.size()) + 1,
                           parca.size() * (8 + 24 * kolonlar.size()));
    // Each line's value of each column, null where the line leaves it; a
    // column every line changes needs no flag and no CASE (a recompute changes
    // the same columns on every line).
    const size_t kolonSayisi = size_t(kolonlar.size());
    // A table of lines by columns with pointers to the waiting values, not copies. `bekleyen` must
    // therefore stay unchanged until the values have been written out below.
    std::vector<const QVariant *> satirDegerleri(size_t(parca.size()) * kolonSayisi);
    std::vector<qsizetype> degisen(kolonSayisi);
    for (qsizetype i = 0; i < parca.size(); ++i) {
        const auto it = bekleyen.constFind(parca.at(i));
        if (it == bekleyen.constEnd())
            continue;
        const QVariant **satirinki = satirDegerleri.data() + size_t(i) * kolonSayisi;
        for (const auto &d : *it) {
            const qsizetype k = kolonlar.indexOf(d.first);
            // A column is counted once a line even if it were listed twice; otherwise the
            // comparison with the number of lines below could go wrong.
            if (k >= 0 && !satirinki[k]) {
                satirinki[k] = &d.second;
                ++degisen[size_t(k)];
            }
        }
    }
    std::vector<bool> hepsi(kolonSayisi);
    QString sekil; // the statement's shape: its columns, flags and lines
    for (qsizetype k = 0; k < kolonlar.size(); ++k) {
        // Two lines that both change TOTAL give a count of 2 out of 2 and no flag; with DISC1 on
        // one of them the count is 1 and that column gets its flag.
        hepsi[size_t(k)] = degisen[size_t(k)] == parca.size();
        sekil += kolonlar.at(k) + (hepsi[size_t(k)] ? QLatin1Char(',') : QLatin1Char('?'));
    }
    // For the two lines above the shape reads "TOTAL,DISC1?2". The flag marks and the line count
    // belong to it, since both change the placeholders of the text.
    sekil += QString::number(parca.size());
    std::vector<bool> cift(kolonSayisi);
    for (qsizetype k = 0; k < kolonlar.size(); ++k)
        cift[size_t(k)] = tipler.at(k) == QLatin1String("DOUBLE PRECISION");
    for (qsizetype i = 0; i < parca.size(); ++i) {
        const int satir = parca.at(i);
        const QVariant *const *satirinki = satirDegerleri.data() + size_t(i) * kolonSayisi;
        // Both branches write the same sequence, which is the line number, then each value with
        // its flag where there is one. Only the container differs.
        if (!dogrudan) {
            degerler << satir;
            for (qsizetype k = 0; k < kolonlar.size(); ++k) {
                const QVariant *v = satirinki[k];
                degerler << (v ? *v : QVariant());
                if (!hepsi[size_t(k)])
                    degerler << QVariant(v ? 1 : 0);
            }
            continue;
        }
        metinDegerleri.AddInteger(satir);
        for (qsizetype k = 0; k < kolonlar.size(); ++k) {
            const QVariant *v = satirinki[k];
            SatirDegeriniYaz(metinDegerleri, v, cift[size_t(k)], db.GetDialect());
            if (!hepsi[size_t(k)])
                metinDegerleri.AddInteger(v ? 1 : 0);
        }
    }
    // The register follows the last row, at the place where `BirlesimMetni` asks for the header.
    if (dogrudan)
        metinDegerleri.AddValue(db.GetDialect().ToParameter(Session().KSCODE));
    else
        degerler << Session().KSCODE;
    // The bounds exist only for several lines; a single line uses its own number again and binds
    // nothing more.
    if (parca.size() > 1) {
        const auto [ilk, son] = std::minmax_element(parca.cbegin(), parca.cend());
        if (dogrudan) {
            metinDegerleri.AddInteger(*ilk);
            metinDegerleri.AddInteger(*son);
        } else {
            degerler << *ilk << *son;
        }
    }
    // A recompute sends the same shape each time: its text is made once.
    static thread_local QHash<QString, QString> metinler;
    auto it = metinler.constFind(sekil);
    if (it == metinler.constEnd()) {
        if (metinler.size() >= 32)
            metinler.clear();
        it = metinler.insert(sekil, BirlesimMetni(db, kolonlar, tipler, hepsi, parca.size()));
    }
    if (!dogrudan)
        return SiraylaCalistir(db, *it, degerler, hata);
    const QString metin = ExpandSqlPlaceholders(*it, &hata, &db.GetDialect());
    if (!hata.isEmpty())
        return false;
    // With a list given the statement is only queued and true says nothing about its success;
    // errors appear when the list is sent.
    if (toplu) {
        DirectStatement guncelle;
        guncelle.sql = metin;
        guncelle.kind = DirectStatement::Values::AsTexts;
        guncelle.texts = std::move(metinDegerleri);
        toplu->push_back(std::move(guncelle));
        return true;
    }
    const DirectResult r = db.DirectExecTexts(metin, metinDegerleri, DirectRead::Key);
    if (!r.ok)
        hata = r.error;
    return r.ok;
}

} // namespace

// Sends all that a change has collected: waiting inserts are first merged with later edits and
// deletes of the same line, then come the deletes, then updates and inserts. The lists are emptied
// on the way, so after a false a second call cannot make up for the first. `onayla` comes back
// true only when the commit went along.
bool BekleyenSatirGuncellemeleriniYaz(TSatisBelgesi &belge, Database &db, QString &hata,
                                      bool *onayla)
{
    const bool onayIstendi = onayla && *onayla;
    if (onayla)
        *onayla = false;
    QList<int> &silinecekler = belge.BekleyenSatirSilmeleri;
    auto &bekleyen = belge.BekleyenSatirGuncellemeleri;
    // The kept line and the change's new lines: a line deleted again goes
    // nowhere, a line changed since goes in as it stands now.
    QList<Kolonlar> eklenecekler;
    std::function<bool(int &, QString &)> baslikYaz;
    // A line both added and deleted within the change cancels out and leaves no statement behind.
    const auto al = [&](const TSatisBelgesi::TBekleyenSatirEklemesi &e) {
        if (const qsizetype sil = silinecekler.indexOf(e.SatirNo); sil >= 0) {
            silinecekler.removeAt(sil);
            bekleyen.remove(e.SatirNo);
            return;
        }
        Kolonlar k = e.Kolonlar;
        // Later edits go straight into the insert: a line queued with TOTAL 10 and then set to 8
        // is inserted with 8 and needs no update.
        if (const auto it = bekleyen.find(e.SatirNo); it != bekleyen.end()) {
            for (const auto &d : *it)
                KolonuYaz(k, d.first, d.second);
            bekleyen.erase(it);
        }
        eklenecekler.append(std::move(k));
        if (!baslikYaz)
            baslikYaz = e.BaslikYaz;
    };
    if (belge.TutulanSatir) {
        // The kept line stays in the document and is only marked as taken along, because the
        // change can still be undone and the line then has to be written by another way.
        al(*belge.TutulanSatir);
        belge.TutulanSatirDegisiklikte = true;
    }
    for (const auto &e : std::as_const(belge.BekleyenSatirEklemeleri))
        al(e);
    belge.BekleyenSatirEklemeleri.clear();
    EklemeBelgesiniBirak(belge);

    // On PostgreSQL the updates of lines already in the journal come before the
    // inserts (they never touch a row inserted here), and on its direct path
    // they and the deletes go with the first insert, or together on their own:
    // the change's writes wait for the server once.
    const bool toplu = db.GetBackend() == Backend::PostgreSQL && db.Direct();
    std::vector<DirectStatement> birlikte;

    // The deletes first: a row they take has no pending change left.
    constexpr int kSilmeParcasi = 300;
    const bool pg = db.GetBackend() == Backend::PostgreSQL;
    QList<QList<int>> silmeParcalari;
    // Limits one statement to 300 lines. On PostgreSQL such a part is split further into runs of
    // neighbouring lines.
    for (int bas = 0; bas < silinecekler.size(); bas += kSilmeParcasi) {
        const QList<int> parca = silinecekler.mid(bas, kSilmeParcasi);
        if (pg)
            silmeParcalari += SatirKumeleri(parca);
        else
            silmeParcalari.append(parca);
    }
    for (const QList<int> &parca : std::as_const(silmeParcalari)) {
        QStringList numaralar;
        SqlParams p{{QStringLiteral("KSCODE"), Session().KSCODE}};
        // Each number is bound under its own name, N0, N1 and so on, and the list of names forms
        // the IN condition.
        for (int i = 0; i < parca.size(); ++i)
            SatirNumarasiBagla(i, parca.at(i), numaralar, p);
        QString sil = QStringLiteral("DELETE FROM BV_TMPSTLINE WHERE LINENR IN (") +
                      numaralar.join(QStringLiteral(", ")) + QLatin1Char(')');
        if (pg && parca.size() > 1) {
            const auto [ilk, son] = std::minmax_element(parca.cbegin(), parca.cend());
            sil += QStringLiteral(" AND LINENR BETWEEN :ILK AND :SON");
            p.insert(QStringLiteral("ILK"), *ilk);
            p.insert(QStringLiteral("SON"), *son);
        }
        sil += QStringLiteral(" AND STFICHEREF = ") + AcikBaslik(db, QStringLiteral(":KSCODE"));
        if (toplu) {
            DirectStatement d;
            d.sql = ExpandSqlPlaceholders(sil, &hata, &db.GetDialect());
            if (!hata.isEmpty())
                return false;
            // Carries its values by name, unlike the insert and the updates of the same batch,
            // whose values go by position.
            d.params = p;
            birlikte.push_back(std::move(d));
        } else if (!Calistir(db, sil, p, hata)) {
            return false;
        }
    }
    // On the direct path the deletes are only queued at this point and have not run yet.
    silinecekler.clear();
    // All updates are built before the waiting changes are cleared, because the builder reads the
    // values from there.
    if (pg) {
        constexpr int kBirlesimParcasi = 300;
        const QList<int> satirlar = bekleyen.keys();
        for (int bas = 0; bas < satirlar.size(); bas += kBirlesimParcasi) {
            for (const QList<int> &kume : SatirKumeleri(satirlar.mid(bas, kBirlesimParcasi))) {
                if (!SatirlariBirlesimleGuncelle(db, bekleyen, kume, hata,
                                                 toplu ? &birlikte : nullptr))
                    return false;
            }
        }
        bekleyen.clear();
    }
    if (!eklenecekler.isEmpty()) {
        QList<const Kolonlar *> satirlar;
        satirlar.reserve(eklenecekler.size());
        // Points into `eklenecekler`, which must not change from here on: the same pointers are
        // used a second time when the header turns out to be missing.
        for (const Kolonlar &k : std::as_const(eklenecekler))
            satirlar << &k;
        qint64 baslik = -1;
        bool onaylandi = onayIstendi;
        // Takes the queued deletes and updates along in front of the first insert and empties the
        // list, so the block for PostgreSQL below finds nothing left to send.
        if (!SatirlariBaslikAltinaEkle(db, satirlar, baslik, hata, &birlikte, &onaylandi))
            return false;
        if (onayla)
            *onayla = onaylandi;
        // The header went away in the meantime. The flag is false while a new one is being made
        // and true only after the rows are in, so a failure does not leave a claim that a header
        // exists.
        if (baslik == 0) {
            belge.GunlukBaslikVar = false;
            if (!SatirlariYeniBaslikAltinaEkle(db, satirlar, baslikYaz, hata))
                return false;
            belge.GunlukBaslikVar = true;
        }
    }
    if (pg) {
        // Nothing was waiting, or the insert has already taken the batch along. `onayla` keeps the
        // answer it got there.
        if (birlikte.empty())
            return true;
        bool onaylandi = onayIstendi;
        const bool yazildi = TopluCalistir(db, birlikte, hata, nullptr, &onaylandi);
        if (onayla)
            *onayla = onaylandi;
        return yazildi;
    }
    // SQLite has no round trips to save: one kept statement per line, its
    // text named by the columns alone, costs less than a CASE prepared anew.
    if (db.GetBackend() == Backend::SQLite) {
        for (auto it = bekleyen.cbegin(); it != bekleyen.cend(); ++it) {
            Kolonlar degisim = it.value();
            if (degisim.isEmpty())
                continue;
            // Sorted by name, so the same set of columns gives the same text in whatever order the
            // edits came, and the kept statement can be used again.
            std::sort(degisim.begin(), degisim.end(),
                      [](const auto &a, const auto &b) { return a.first < b.first; });
            QString metin = QStringLiteral("UPDATE BV_TMPSTLINE SET ");
            SqlParams p{{QStringLiteral("KSCODE"), Session().KSCODE},
                        {QStringLiteral("N"), it.key()}};
            for (int k = 0; k < degisim.size(); ++k) {
                const QString v = QStringLiteral("V%1").arg(k);
                if (k > 0)
                    metin += QStringLiteral(", ");
                metin += degisim.at(k).first + QStringLiteral(" = :") + v;
                p.insert(v, degisim.at(k).second);
            }
            metin += QStringLiteral(" WHERE STFICHEREF = ") +
                     AcikBaslik(db, QStringLiteral(":KSCODE")) + QStringLiteral(" AND LINENR = :N");
            if (!Calistir(db, metin, p, hata))
                return false;
        }
        bekleyen.clear();
        return true;
    }
    // One statement per hundred lines: a CASE on LINENR for each changed column.
    constexpr int kParca = 100;
    const QList<int> satirlar = bekleyen.keys();
    for (int bas = 0; bas < satirlar.size(); bas += kParca) {
        const QList<int> parca = satirlar.mid(bas, kParca);
        // For a line that changes TOTAL and one that changes PRICE each column gets one branch.
        // The placeholders V0_0 and V1_0 carry the line's and the column's index, so they do not
        // collide.
        QMap<QString, QStringList> kolonlar; // column -> its WHEN branches
        QStringList numaralar;
        SqlParams p{{QStringLiteral("KSCODE"), Session().KSCODE}};
        for (int i = 0; i < parca.size(); ++i) {
            const QString n = SatirNumarasiBagla(i, parca.at(i), numaralar, p);
            const auto &degisim = bekleyen.value(parca.at(i));
            for (int k = 0; k < degisim.size(); ++k) {
                const QString v = QStringLiteral("V%1_%2").arg(i).arg(k);
                kolonlar[degisim.at(k).first]
                    << QStringLiteral("WHEN :") + n + QStringLiteral(" THEN :") + v;
                p.insert(v, degisim.at(k).second);
            }
        }
        // ELSE with the column itself keeps the value for lines of the statement that do not
        // change that column; without it they would be set to NULL.
        QStringList atamalar;
        for (auto it = kolonlar.cbegin(); it != kolonlar.cend(); ++it)
            atamalar << it.key() + QStringLiteral(" = CASE LINENR ") +
                            it.value().join(QLatin1Char(' ')) + QStringLiteral(" ELSE ") +
                            it.key() + QStringLiteral(" END");
        if (atamalar.isEmpty())
            continue;
        if (!Calistir(
                db,
                QStringLiteral("UPDATE BV_TMPSTLINE SET ") + atamalar.join(QStringLiteral(", ")) +
                    QStringLiteral(" WHERE STFICHEREF = ") +
                    AcikBaslik(db, QStringLiteral(":KSCODE")) + QStringLiteral(" AND LINENR IN (") +
                    numaralar.join(QStringLiteral(", ")) + QLatin1Char(')'),
                p, hata))
            return false;
    }
    bekleyen.clear();
    return true;
}

bool TutulanSatiriYaz(TSatisBelgesi &belge)
{
    if (!belge.TutulanSatir)
        return true;
    // Taken out of the document before the write, so a failed write is reported once and is not
    // tried again by the next call.
    const TSatisBelgesi::TBekleyenSatirEklemesi satir = std::move(*belge.TutulanSatir);
    belge.TutulanSatir.reset();
    belge.TutulanSatirDegisiklikte = false;
    EklemeBelgesiniBirak(belge);
    Database *db = BaglantiSec(belge.LokalBaglanti());
    if (!db)
        return HatayiGoster(QString());
    const QList<const Kolonlar *> satirlar{&satir.Kolonlar};
    QString hata;
    qint64 baslik = -1;
    // The statement looks for the header by itself and needs no transaction; with 0 as the result
    // it has already removed its row.
    if (!SatirlariBaslikAltinaEkle(*db, satirlar, baslik, hata))
        return HatayiGoster(hata);
    if (baslik != 0)
        return true;
    // The header went meanwhile: the line makes a new one, as a first line does.
    belge.GunlukBaslikVar = false;
    // A new header and its line belong together: if the line fails, the header must not stay
    // behind alone.
    if (!IslemIcinde(*db, hata, [&] {
            return SatirlariYeniBaslikAltinaEkle(*db, satirlar, satir.BaslikYaz, hata);
        }))
        return HatayiGoster(hata);
    belge.GunlukBaslikVar = true;
    return true;
}

void BekleyenSatirEklemeleriniBirak(TSatisBelgesi &belge)
{
    // For a change that was undone: its new lines are forgotten, while the kept line stays and
    // only loses the mark of having gone along, so it can still be written.
    belge.BekleyenSatirEklemeleri.clear();
    belge.TutulanSatirDegisiklikte = false;
    EklemeBelgesiniBirak(belge);
}

// Gives -1 for a failed read, 0 when nothing is posted under the GUID and the reference otherwise.
// Callers must keep -1 apart from 0, since 0 allows the receipt to be posted.
int KaydedilmisBelgeRef(Database &db, const QUuid &guid, QString &hata)
{
    // A null GUID names no receipt, so it counts as not posted without asking the database.
    if (guid.isNull())
        return 0;
    Query q(db);
    // Not a dirty read: only what is committed counts as posted.
    if (!Ac(db, q,
            QStringLiteral("SELECT LOGICALREF FROM BV_STFICHE WHERE CONTROLGUID = :G AND "
                           "CANCELLED <> 2"),
            {{QStringLiteral("G"), Dialect::GuidText(guid)}}, hata))
        return -1;
    if (q.IsEmpty())
        return 0;
    q.First();
    return q.FieldByName(QStringLiteral("LOGICALREF")).AsInteger();
}

// True with a null `guid` means that no receipt is waiting; false means that the journal could not
// be read. A caller that treats both alike could lose a waiting receipt.
bool BekleyenFisGuidiniOku(Database *baglanti, QUuid &guid, QString &hata)
{
    guid = QUuid();
    hata.clear();
    Database *db = BaglantiSec(baglanti);
    if (!db) {
        hata = BaglantiHatasi(QString());
        return false;
    }
    Query q(*db);
    if (!Ac(*db, q,
            QStringLiteral("SELECT CONTROLGUID FROM BV_TMPSTFICHE XXNOLOCKXX "
                           "WHERE KSCODE = :KSCODE AND OPERATIONTYPE = 1 ORDER BY LOGICALREF"),
            {{QStringLiteral("KSCODE"), Session().KSCODE}}, hata)) {
        hata = BaglantiHatasi(hata);
        return false;
    }
    if (q.IsEmpty())
        return true;
    q.First();
    guid = QUuid::fromString(q.FieldByName(QStringLiteral("CONTROLGUID")).AsString());
    if (!guid.isNull())
        WriteDebugLog(QStringLiteral("GuidCheck tmp_har_Kaydet2: ") + Dialect::GuidText(guid));
    return true;
}

// The short form shows the reason itself and gives a null GUID both for no receipt and for a
// failed read; without any connection it stays silent.
QUuid BekleyenFisGuidiniOku(Database *baglanti)
{
    QUuid guid;
    QString hata;
    if (BaglantiSec(baglanti) && !BekleyenFisGuidiniOku(baglanti, guid, hata))
        HatayiGoster(hata);
    return guid;
}

// Gives the open header's number, 0 without one, and -1 after the message when it could not be
// read.
int BekleyenFisReferansiGetir(Database *baglanti)
{
    Database *db = BaglantiSec(baglanti);
    if (!db) {
        HatayiGoster(QString());
        return -1;
    }
    QString hata;
    int baslik = 0;
    if (!BaslikBul(*db, baslik, hata)) {
        HatayiGoster(hata);
        return -1;
    }
    return baslik;
}

// ---------------------------------------------------------------------------
// Mirror

TFisGunlugu::TFisGunlugu(TSatisBelgesi &belge, TFisGunluguEkrani ekran)
    : m_belge(belge)
    , m_ekran(std::move(ekran))
{
}

TFisGunlugu::~TFisGunlugu()
{
    // The kept inserts name this journal for a new header.
    if (g_eklemeBelgesi == &m_belge)
        g_eklemeBelgesi = nullptr;
}

Database *TFisGunlugu::Baglanti() const
{
    return m_belge.LokalBaglanti();
}

QString TFisGunlugu::KartNo() const
{
    // The screen's callback is optional; without it the card number is an empty text and not NULL.
    return Metin(m_ekran.MusteriKartNo ? m_ekran.MusteriKartNo().trimmed() : QString());
}

// Tries the cheapest write that fits the row: none at all, one payment statement, one line
// statement, and last a transaction that can also create the header. False makes the post of the
// memory row fail, so memory and journal do not drift apart.
bool TFisGunlugu::dxMemSatisBeforePost(MemTable &dxMemSatis)
{
    Database *db = Baglanti();
    QString hata;
    bool yazildi = false;
    if (db) {
        BaglantiyiDenetle(*db);
        const bool ekleniyor = dxMemSatis.GetState() == MemTable::State::Insert;
        // A row that adds nothing to an existing header (a separator) is not
        // written at all, a payment's display row is one statement.
        if (ekleniyor && m_belge.GunlukBaslikVar && YazilacakYokMu(dxMemSatis)) {
            if (m_ekran.DurumPaneliniYaz)
                m_ekran.DurumPaneliniYaz(SatisDevamEdiyor());
            return true;
        }
        bool tekOdeme = false, hareket = false;
        if (ekleniyor && m_belge.GunlukBaslikVar && m_belge.fltPuanIskOrani <= 0 &&
            !AdimOnbellegi(m_belge, *db) &&
            dxMemSatis.FieldByName(QStringLiteral("LINETYPE")).AsInteger() == stOdemeBilgiSatiri)
            OdemeninYazilacaklari(dxMemSatis, tekOdeme, hareket);
        // The payment is copied from the header by a single statement here. An extra
        // BV_TMPPAYTRANS row needs a second insert and so takes the path through the transaction.
        if (tekOdeme && !hareket) {
            BaglantiyiDenetle(*db);
            int eklenen = 0;
            // No header any more: the whole write follows and makes one.
            if (OdemeyiBaslikAltinaYaz(eklenen, hata) && eklenen > 0)
                return true;
            if (!hata.isEmpty()) {
                HatayiGoster(hata);
                return false;
            }
            // No row and no error means that the header is gone; with the flag down the code below
            // looks for one or makes it.
            m_belge.GunlukBaslikVar = false;
        }
        int baslik = -1;
        // A line that is one insert under an existing header needs no
        // transaction of its own: the statement is atomic by itself, and inside
        // the caller's transaction it is one statement of it.
        const bool tekSatir = ekleniyor && TekSatirYazimiMi(dxMemSatis);
        // With a header seen before, the insert finds it itself; without one
        // (`GunlukBaslikVar` false again) the whole write follows.
        if (tekSatir && m_belge.GunlukBaslikVar)
            yazildi = EklenenSatiriYaz(dxMemSatis, hata, kBaslikInsertte);
        if (!yazildi && hata.isEmpty()) {
            // The flag may be down although a header exists, as on the first line after a start.
            // One found here is used at once, and the line still needs no transaction.
            if (tekSatir && BaslikBul(*db, baslik, hata) && baslik > 0) {
                m_belge.GunlukBaslikVar = true;
                yazildi = EklenenSatiriYaz(dxMemSatis, hata, baslik);
            } else if (hata.isEmpty()) {
                yazildi = IslemIcinde(*db, hata, [&] {
                    return ekleniyor ? EklenenSatiriYaz(dxMemSatis, hata, baslik)
                                     : DegisenSatiriYaz(dxMemSatis, hata);
                });
            }
        }
    }
    if (yazildi)
        return true;
    hata = BaglantiHatasi(hata);
    // During a reload the first error is only remembered and no message appears;
    // `BekleyenSatisiYukle` rolls back and reports it once.
    if (m_yukleniyor) {
        if (m_yuklemeHatasi.isEmpty())
            m_yuklemeHatasi = hata;
    } else {
        HatayiGoster(hata);
    }
    return false;
}

// Tells which rows a payment's display line stands for, a BV_TMPSTPAYMENT row, a BV_TMPPAYTRANS
// row, both or neither. It looks at the current row of `dxMemOdeme`, and without one both stay
// false.
void TFisGunlugu::OdemeninYazilacaklari(MemTable &t, bool &odeme, bool &hareket)
{
    TSatisBelgesi &b = m_belge;
    MemTable &o = b.dxMemOdeme;
    odeme = hareket = false;
    if (!o.Active() || o.IsEmpty() || o.Eof())
        return;
    const bool paraUstu = t.FieldByName(QStringLiteral("ITEMNAME")).AsString() == Tr("Para Üstü");
    const int odemeTipi = o.FieldByName(QStringLiteral("TYPE_")).AsInteger();
    // The payment row needs a closed document and a type other than instalment, the movement only
    // the instalment flag. Cash paid on a closed sale with instalments therefore gives both rows,
    // and a change line gives none.
    odeme = odemeTipi != otTaksit && !paraUstu && b.FBelgeDurumu == bdKapali;
    hareket = b.boolTaksitHareketiVarMi && !paraUstu;
}

bool TFisGunlugu::YazilacakYokMu(MemTable &t)
{
    // While a points discount is in force even a separator can cause a write, because the discount
    // line is added after whatever row comes first.
    if (m_belge.fltPuanIskOrani > 0)
        return false;
    const int tip = t.FieldByName(QStringLiteral("LINETYPE")).AsInteger();
    if (tip == stAraToplamAyraci)
        return true;
    if (tip != stOdemeBilgiSatiri)
        return false;
    bool odeme = false, hareket = false;
    OdemeninYazilacaklari(t, odeme, hareket);
    return !odeme && !hareket;
}

// A line counts as one insert only without serial numbers, as their rows need the key of the line
// just written, and without a points discount, which would add a second line.
bool TFisGunlugu::TekSatirYazimiMi(MemTable &t) const
{
    const int tip = t.FieldByName(QStringLiteral("LINETYPE")).AsInteger();
    if (tip == stOdemeBilgiSatiri || tip == stAraToplamAyraci || m_belge.fltPuanIskOrani > 0)
        return false;
    const MemTable &s = m_belge.dxMemSLTrans;
    if (!s.Active() || s.IsEmpty())
        return true;
    // Serial rows are tied to the line through its GUID, so this works before the line has a place
    // in the journal.
    const QString guid = t.FieldByName(QStringLiteral("GUID")).AsString();
    const int fGuid = s.FieldIndex(QStringLiteral("SatisGuid"));
    for (int row = 0; row < s.RecordCount(); ++row) {
        if (s.ValueAt(row, fGuid).toString() == guid)
            return false;
    }
    return true;
}

// `baslik` says what is known of the header: `kBaslikInsertte` leaves it to the insert, below 0
// has it looked up, 0 creates one and above 0 is used as it is.
bool TFisGunlugu::EklenenSatiriYaz(MemTable &t, QString &hata, int baslik)
{
    if (m_ekran.DurumPaneliniYaz)
        m_ekran.DurumPaneliniYaz(SatisDevamEdiyor());
    Database &db = *Baglanti();
    if (baslik == kBaslikInsertte)
        return SatirYaz(t, baslik, hata);
    if (baslik < 0 && !AdimdakiBaslik(m_belge, db, baslik, hata))
        return false;
    if (baslik == 0 && !BaslikYaz(baslik, hata))
        return false;
    m_belge.GunlukBaslikVar = true;
    // Stores the number alone. `OdemeYaz` notices that the payment columns are missing and reads
    // them when it needs them.
    if (QVariantMap *onbellek = AdimOnbellegi(m_belge, db))
        onbellek->insert(QStringLiteral("LOGICALREF"), baslik);

    switch (t.FieldByName(QStringLiteral("LINETYPE")).AsInteger()) {
    case stOdemeBilgiSatiri:
        if (!OdemeYaz(t, baslik, hata))
            return false;
        break;
    case stAraToplamAyraci:
        break;
    default:
        if (!SatirYaz(t, baslik, hata))
            return false;
        break;
    }
    // Added after the row itself, when the header is certain to exist.
    return m_belge.fltPuanIskOrani > 0 ? PuanIndirimiSatiriYaz(baslik, hata) : true;
}

// Writes a new header from the document's fields and the session. It is also called back later,
// when a waiting insert finds its header gone, so it must draw on the document alone and not on
// the line being posted. `baslik` is set only after a success.
bool TFisGunlugu::BaslikYaz(int &baslik, QString &hata)
{
    TSatisBelgesi &b = m_belge;
    // A new receipt reads its factors and currency types afresh.
    b.BarkodKatsayilari.clear();
    b.DovizTipleri.clear();
    const SessionValues &s = Session();
    Database &db = *Baglanti();
    const QDateTime simdi = Clock::CurrentNow();

    // A GUID already set is kept, so a receipt restored by the reload goes on under its old
    // identity and can be recognised as already posted. The two receipt barcodes are treated in
    // the same way.
    if (b.tmpCONTROLGUID.isNull()) {
        b.tmpCONTROLGUID = GuidOlustur();
        WriteDebugLog(QStringLiteral("GuidCheck tmp_har_Kaydet1: ") +
                      Dialect::GuidText(b.tmpCONTROLGUID));
    } else {
        WriteDebugLog(QStringLiteral("GuidCheck tmp_har_Kaydet2: ") +
                      Dialect::GuidText(b.tmpCONTROLGUID));
    }
    if (b.strFICHEBARCODE.isEmpty())
        b.strFICHEBARCODE = FisBarkoduUret();
    if (b.strFICHEBARCODE2.isEmpty())
        b.strFICHEBARCODE2 = FisBarkodu2Uret();
    b.strBitisSaati = SaatMetni(simdi);

    double indirim = 0, kdv = 0, masraf = 0, net = 0, matrah = 0, netDoviz = 0, ilave = 0;
    // Reads row 0 by index and leaves the current row of the totals where it is; without totals
    // all amounts go in as 0.
    if (b.dxMemTotals.Active() && !b.dxMemTotals.IsEmpty()) {
        const auto oku = [&b](const char *alan) {
            return b.dxMemTotals.ValueAt(0, b.dxMemTotals.FieldIndex(QLatin1String(alan)))
                .toDouble();
        };
        indirim = oku("DISCTOTAL");
        kdv = oku("VATTOTAL");
        masraf = oku("TOTALSURCHARGE");
        net = oku("NETTOTAL");
        matrah = oku("VATMATRAHTOTAL");
        netDoviz = oku("NETTOTAL_NOROUNDDOVIZ");
        ilave = oku("ADDTAXAMOUNT");
    }
    const double raporKuru = DovizKuruGetir(s.RaporParaBirimiKodu, &db);
    const int raporTipi = s.RDCURRTYPE > 0 ? s.RDCURRTYPE : s.YerelParaBirimiTipi;

    // TOTAL is stored before discounts: a net of 90 with a discount of 10 gives 100. OPERATIONTYPE
    // 1 is what the look-ups of this journal search for, and ERRTYPE 0 marks a receipt without a
    // failed save. The report total is computed only with a rate above 0.
    Kolonlar k{
        {QStringLiteral("FIRMNR"), s.FIRMNR},
        {QStringLiteral("PERIODNR"), s.PERIODNR},
        {QStringLiteral("LOGOFICHEREF"), 0},
        {QStringLiteral("BRANCH"), s.BRANCH},
        {QStringLiteral("WHOUSE"), s.WHOUSE},
        {QStringLiteral("FACTORY"), s.FACTORY},
        {QStringLiteral("DEPARTMENT"), s.DEPARTMENT},
        {QStringLiteral("KSCODE"), Metin(s.KSCODE)},
        {QStringLiteral("DATE_"), simdi},
        {QStringLiteral("FICHENO"), GunlukFisNoGetir(&db)},
        {QStringLiteral("CASHIERCODE"), Metin(s.CashierCode)},
        {QStringLiteral("TYPE_"), int(b.FBelgeTipi)},
        {QStringLiteral("FICHETYPE"), int(b.FEvrakTipi)},
        {QStringLiteral("PTYPE"), OdemeKisitlari().FiyatTipi},
        {QStringLiteral("DOCSTATE"), int(b.FBelgeDurumu)},
        {QStringLiteral("STARTTIME"), Metin(b.strBaslangicSaati)},
        {QStringLiteral("STOPTIME"), b.strBitisSaati},
        {QStringLiteral("CUSTCARDNO"), KartNo()},
        {QStringLiteral("TOTALDISCOUNTS"), R2(indirim)},
        {QStringLiteral("VATAMNT"), R2(kdv)},
        {QStringLiteral("TOTALSURCHARGE"), R2(masraf)},
        {QStringLiteral("TOTAL"), R2(net + indirim)},
        {QStringLiteral("VATMATRAH"), R2(matrah)},
        {QStringLiteral("NETTOTAL"), R2(net)},
        {QStringLiteral("REPORTNETTOTAL"),
         raporKuru > 0 ? DovizTutariHesapla(raporKuru, netDoviz) : 0.0},
        {QStringLiteral("ADDTAXAMOUNT"), R2(ilave)},
        {QStringLiteral("CREATEDDATE"),
         b.pbl_boolBelgeBekletmedenGelen && b.pbl_dtCreatedDate.isValid() ? b.pbl_dtCreatedDate
                                                                          : simdi},
        {QStringLiteral("CANCELLED"), 0},
        {QStringLiteral("EXPLANATION"), Metin(b.prv_strFaturaAciklamasi.trimmed())},
        {QStringLiteral("TRADINGGRP"), Metin(b.prv_strTicariIslemGrubu.trimmed())},
        {QStringLiteral("LOGOCRMREF"), b.iMusteriKartCrmRef},
        {QStringLiteral("LOGOCLREF"), s.DEFAULTCLREF},
        {QStringLiteral("SHIPLOC_CODE"), Metin(b.strSHIPLOC_CODE)},
        {QStringLiteral("LOCALREPORTCURRTYPE"), raporTipi},
        {QStringLiteral("LOCALREPORTCURRRATE"), raporKuru},
        {QStringLiteral("GENEXCTYPE"), 1},
        {QStringLiteral("LINEEXCTYPE"), 1},
        {QStringLiteral("TRANSCURRTYPE"), 0},
        {QStringLiteral("REPORTCURRTYPE"), 0},
        {QStringLiteral("TRANSCURRRATE"), 0.0},
        {QStringLiteral("REPORTCURRRATE"), 0.0},
        {QStringLiteral("CONTROLGUID"), b.tmpCONTROLGUID},
        {QStringLiteral("FICHEBARCODE"), b.strFICHEBARCODE},
        {QStringLiteral("FICHEBARCODE2"), b.strFICHEBARCODE2},
        {QStringLiteral("SALESMANCODE"), Metin(QString())},
        {QStringLiteral("DOCNO"), Metin(QString())},
        {QStringLiteral("RELATIONREF"), 0},
        {QStringLiteral("APPROVETYPE"), 0},
        {QStringLiteral("OPERATIONTYPE"), 1},
        {QStringLiteral("POINTAMOUNT"), 0.0},
        {QStringLiteral("POINTTOTAL"), 0.0},
        {QStringLiteral("ERRTYPE"), 0},
    };
    // The GUID of the returned sale is stored only when there is one; on reload its presence on a
    // return document marks a quick return.
    if (!b.guidHizliIadeControlGuid.isNull()) {
        k.append({QStringLiteral("PARENTCONTROLGUID"), b.guidHizliIadeControlGuid});
        k.append({QStringLiteral("EXTID"), Metin(b.strHizliIadeExtId)});
    }

    const std::optional<qint64> ref = Ekle(db, QStringLiteral("BV_TMPSTFICHE"), k, hata);
    if (!ref)
        return false;
    baslik = int(*ref);
    return true;
}

// Builds the row for a line and then writes it in one of three ways: queued or held back in
// memory, as a statement that finds the header itself, or under a known header together with its
// serial numbers.
bool TFisGunlugu::SatirYaz(MemTable &t, int baslik, QString &hata)
{
    Database &db = *Baglanti();
    const auto f = [&t](const char *alan) { return t.FieldByName(QLatin1String(alan)); };
    const int bellekTipi = f("LINETYPE").AsInteger();
    const int teslim = f("TESLIM").AsInteger();
    // An item line that is not delivered is stored as an order whatever memory calls it, and the
    // sign rule below follows the stored type.
    const int kayitTipi =
        (teslim == 0 && MalzemeSatiriMi(bellekTipi)) ? int(stSiparis) : bellekTipi;
    const bool mutlak = MutlakTutarliMi(kayitTipi);
    // An empty amount stays empty. For the kinds stored as positive a memory value of -20.00
    // becomes 20.00; the others are rounded to two decimals.
    const auto tutar = [&](const char *alan) {
        return Sayisal(f(alan), [mutlak](double v) { return mutlak ? MutlakDeger(v) : R2(v); });
    };
    // Rounds first and removes the sign afterwards, for the tax amounts that memory may hold with
    // more decimals.
    const auto yuvarlakTutar = [&](const char *alan) {
        return Sayisal(f(alan), [mutlak](double v) { return mutlak ? MutlakDeger(R2(v)) : R2(v); });
    };

    // LINENR is the memory row's `RecId`, the one link between memory and journal: later updates
    // and deletes find the row by it.
    Kolonlar k{
        {QStringLiteral("STFICHEREF"), baslik},
        {QStringLiteral("LINENR"), t.RecId()},
        {QStringLiteral("RELATEDLNNR"), Aynen(f("RELATEDLINENR"))},
        {QStringLiteral("LINETYPE"), kayitTipi},
        {QStringLiteral("DELIVERYTYPE"), teslim},
        {QStringLiteral("ITEMREF"), Aynen(f("ITEMREF"))},
        {QStringLiteral("VARIANTREF"), Aynen(f("VARIANTREF"))},
        {QStringLiteral("ACTIVATIONREF"), Aynen(f("ACTIVATIONREF"))},
        {QStringLiteral("ITEMSERIALNO"), Aynen(f("ITEMSERIALNO"))},
        {QStringLiteral("UNITCODE"), Aynen(f("UNITCODE"))},
        {QStringLiteral("BARCODE"), Aynen(f("BARCODE"))},
        {QStringLiteral("SALESMANCODE"), Aynen(f("SALESMANCODE"))},
        {QStringLiteral("VATDEPCODE"), Aynen(f("VATDEPCODE"))},
        {QStringLiteral("DISC1CODE"), Aynen(f("DISC1CODE"))},
        {QStringLiteral("TRANSCODE"), Aynen(f("TRANSCODE"))},
        {QStringLiteral("SELLCURRCODE"), Aynen(f("SELLCURRCODE"))},
        {QStringLiteral("SELLCURRTYPE"), Aynen(f("SELLCURRTYPE"))},
        {QStringLiteral("DISCTYPE"), Aynen(f("DISCTYPE"))},
        {QStringLiteral("CURRSELLPRICE"), Aynen(f("CURRSELLPRICE"))},
        {QStringLiteral("SELLCURRRATE"), Aynen(f("SELLCURRRATE"))},
        {QStringLiteral("AMOUNT"), Aynen(f("AMOUNT"))},
        {QStringLiteral("NETAMOUNT"), Aynen(f("NETAMOUNT"))},
        {QStringLiteral("ADDTAXRATE"), Aynen(f("ADDTAXRATE"))},
        {QStringLiteral("PRICE"), Sayisal(f("PRICE"), R6)},
        {QStringLiteral("RESERVEDTEXT"), ParantezsizMetin(f("ECRGUID").Value())},
        {QStringLiteral("TOTAL"), tutar("TOTAL")},
        {QStringLiteral("CURRTOTAL"), tutar("CURRTOTAL")},
        {QStringLiteral("VATMATRAH"), yuvarlakTutar("VATMATRAH")},
        {QStringLiteral("VATAMNT"), yuvarlakTutar("VATAMNT")},
        {QStringLiteral("ADDTAXAMOUNT"), yuvarlakTutar("ADDTAXAMOUNT")},
        {QStringLiteral("POINTAMOUNT"), 0.0},
        {QStringLiteral("CLNT_STLINEREF"), Aynen(f("CLNTSTLINEREF"))},
    };
    // The field RATE means a discount on discount lines and a VAT rate on the others listed here,
    // so it goes to DISC1 or to VAT. The reload separates them again in the same way.
    if (IndirimSatiriMi(bellekTipi)) {
        k.append({QStringLiteral("VAT"), 0.0});
        k.append({QStringLiteral("DISC1"), Sayisal(f("RATE"), R6)});
    } else if (bellekTipi == stSatis || bellekTipi == stIptal || bellekTipi == stSiparis ||
               bellekTipi == stSatirMasrafi || bellekTipi == stBelgeMasrafi) {
        k.append({QStringLiteral("VAT"), Aynen(f("RATE"))});
        k.append({QStringLiteral("DISC1"), 0.0});
    }
    if (!f("SHIPDATE").IsNull() && f("SHIPDATE").AsDateTime().isValid())
        k.append({QStringLiteral("SHIPDATE"), f("SHIPDATE").AsDateTime()});
    // Only item lines have a unit conversion; the zeros stored for the rest are turned into 1 by
    // the reload.
    if (MalzemeSatiriMi(bellekTipi)) {
        const QString barkod = f("BARCODE").AsString();
        const auto [katsayi1, katsayi2] = SatirKatsayilari(m_belge, barkod, db);
        k.append({QStringLiteral("CONVFACT1"), katsayi1});
        k.append({QStringLiteral("CONVFACT2"), katsayi2});
    } else {
        k.append({QStringLiteral("CONVFACT1"), 0.0});
        k.append({QStringLiteral("CONVFACT2"), 0.0});
    }

    if (baslik == kBaslikInsertte) {
        // Inside a change the insert goes with the change's other rows; the
        // line the entry keeps back goes with its promotions' change or alone.
        const bool degisiklikte = m_belge.SatirGuncellemeleriBiriktir && db.InTransaction();
        // One line at most is held back, only on request and only outside a transaction. With one
        // already kept the new line is written at once.
        const bool tut = !degisiklikte && m_belge.SatirEklemesiniTut && !m_belge.TutulanSatir &&
                         !db.InTransaction();
        if (degisiklikte || tut) {
            // The callback holds a pointer to this object so that a new header can be made later,
            // which is why the destructor has to drop the global pointer to the document.
            TSatisBelgesi::TBekleyenSatirEklemesi e{
                t.RecId(), std::move(k), [this](int &b, QString &h) { return BaslikYaz(b, h); }};
            if (tut) {
                m_belge.TutulanSatir = std::move(e);
                m_belge.SatirEklemesiniTut = false;
            } else {
                m_belge.BekleyenSatirEklemeleri.append(std::move(e));
            }
            g_eklemeBelgesi = &m_belge;
            // True although nothing is in the database yet; from here on the document's lists are
            // responsible for the line.
            return true;
        }
        const std::optional<qint64> bulunan =
            BaslikAltinaEkle(db, QStringLiteral("BV_TMPSTLINE"), k, hata);
        // False with an empty `hata` tells `dxMemSatisBeforePost` that no header was found, and
        // the flag is lowered with it.
        m_belge.GunlukBaslikVar = bulunan && *bulunan > 0;
        return m_belge.GunlukBaslikVar;
    }
    // On this path the row's own key is needed, because the serial numbers point to it.
    const std::optional<qint64> satirRef = Ekle(db, QStringLiteral("BV_TMPSTLINE"), k, hata);
    if (!satirRef)
        return false;
    return SeriNolariYaz(t, baslik, *satirRef, hata);
}

// The GUID first decides whether the line has serial numbers at all; an empty GUID means none. The
// rows to write are then picked by `StlineSatirNo`, so both fields must be filled before the line
// is posted.
bool TFisGunlugu::SeriNolariYaz(MemTable &t, int baslik, qint64 satirRef, QString &hata)
{
    MemTable &s = m_belge.dxMemSLTrans;
    if (!s.Active() || s.IsEmpty())
        return true;
    const QString guid = t.FieldByName(QStringLiteral("GUID")).AsString();
    const int fGuid = s.FieldIndex(QStringLiteral("SatisGuid"));
    const int fSatir = s.FieldIndex(QStringLiteral("StlineSatirNo"));
    bool satirinSerisiVar = false;
    for (int row = 0; row < s.RecordCount() && !guid.isEmpty(); ++row)
        satirinSerisiVar = satirinSerisiVar || s.ValueAt(row, fGuid).toString() == guid;
    if (!satirinSerisiVar)
        return true;

    Database &db = *Baglanti();
    const int recId = t.RecId();
    const auto deger = [&s](int row, const char *alan) {
        return s.ValueAt(row, s.FieldIndex(QLatin1String(alan)));
    };
    for (int row = 0; row < s.RecordCount(); ++row) {
        if (s.ValueAt(row, fSatir).toInt() != recId)
            continue;
        const Kolonlar k{
            {QStringLiteral("TYPE_"), deger(row, "TYPE_")},
            {QStringLiteral("STFICHEREF"), baslik},
            {QStringLiteral("STLINEREF"), satirRef},
            {QStringLiteral("ITEMREF"), deger(row, "ITEMREF")},
            {QStringLiteral("SERIALREF"), deger(row, "SERIALREF")},
            {QStringLiteral("SERIALNO"), deger(row, "SERIALNO")},
        };
        if (!Ekle(db, QStringLiteral("BV_TMPSLTRANS"), k, hata))
            return false;
    }
    return true;
}

// The row is selected from the header itself: without an open header the SELECT is empty, nothing
// is inserted and `eklenen` stays 0, which is not an error. The caller must test the count.
bool TFisGunlugu::OdemeyiBaslikAltinaYaz(int &eklenen, QString &hata)
{
    eklenen = 0;
    if (m_ekran.DurumPaneliniYaz)
        m_ekran.DurumPaneliniYaz(SatisDevamEdiyor());
    WriteDebugLog(QStringLiteral("TMP STPayment Tablosuna Kaydet Start"));
    QStringList adlar{QStringLiteral("STFICHEREF")}, secim{QStringLiteral("H.LOGICALREF")};
    SqlParams p{{QStringLiteral("GUNLUKKASA"), Session().KSCODE}};
    // Names and select list grow together in the same order, first the payment's own values as
    // parameters and then the columns copied from the header.
    for (const auto &[ad, deger] : OdemeninKolonlari(m_belge)) {
        adlar << ad;
        secim << QLatin1Char(':') + ad;
        p.insert(ad, deger);
    }
    for (const char *alan : kOdemeninBaslikKolonlari) {
        adlar << Ad(alan);
        secim << QStringLiteral("H.") + Ad(alan);
    }
    adlar << QStringLiteral("DATE_") << QStringLiteral("TIME_");
    secim << QStringLiteral("H.DATE_") << QStringLiteral("H.STOPTIME");
    if (!Calistir(*Baglanti(),
                  QStringLiteral("INSERT INTO BV_TMPSTPAYMENT (") +
                      adlar.join(QStringLiteral(", ")) + QStringLiteral(") SELECT ") +
                      secim.join(QStringLiteral(", ")) +
                      QStringLiteral(" FROM BV_TMPSTFICHE H WHERE H.LOGICALREF = ") +
                      AcikBaslik(*Baglanti(), QStringLiteral(":GUNLUKKASA")),
                  p, hata, &eklenen))
        return false;
    WriteDebugLog(QStringLiteral("TMP STPayment Tablosuna Kaydet End"));
    return true;
}

// Writes the payment row, the movement row or both for a display line, under a header that must
// exist. The header's values come from the change's stored copy or are read here.
bool TFisGunlugu::OdemeYaz(MemTable &t, int baslik, QString &hata)
{
    TSatisBelgesi &b = m_belge;
    MemTable &o = b.dxMemOdeme;
    bool odemeYazilir = false, hareketYazilir = false;
    OdemeninYazilacaklari(t, odemeYazilir, hareketYazilir);
    if (!odemeYazilir && !hareketYazilir)
        return true;
    const int odemeTipi = o.FieldByName(QStringLiteral("TYPE_")).AsInteger();

    Database &db = *Baglanti();
    QVariantMap *onbellek = AdimOnbellegi(b, db);
    QVariantMap baslikSatiri;
    // The copy serves only when it is of this header and holds the payment columns. STOPTIME
    // stands for them, since a header just created has stored its number alone.
    if (onbellek && onbellek->value(QStringLiteral("LOGICALREF")).toInt() == baslik &&
        onbellek->contains(QStringLiteral("STOPTIME"))) {
        baslikSatiri = *onbellek;
    } else {
        Query h(db);
        if (!Ac(db, h,
                QStringLiteral("SELECT ") + OdemeBaslikKolonlari() +
                    QStringLiteral(" FROM BV_TMPSTFICHE WHERE LOGICALREF = :REF"),
                {{QStringLiteral("REF"), baslik}}, hata))
            return false;
        if (h.IsEmpty()) {
            hata = Tr("İşlem tamamlanamadı.");
            return false;
        }
        h.First();
        OdemeBaslikDegerleri(h, baslikSatiri);
        // Kept for the next payment of the same change, with the number added because the query
        // did not select it.
        if (onbellek) {
            baslikSatiri.insert(QStringLiteral("LOGICALREF"), baslik);
            *onbellek = baslikSatiri;
        }
    }
    const auto baslikDegeri = [&baslikSatiri](const char *alan) {
        return baslikSatiri.value(Ad(alan));
    };
    const QDateTime baslikTarihi = TarihDegeri(baslikDegeri("DATE_"));
    const auto odeme = [&o](const char *alan) {
        return o.FieldByName(QLatin1String(alan)).Value();
    };
    const SessionValues &s = Session();

    if (odemeYazilir) {
        WriteDebugLog(QStringLiteral("TMP STPayment Tablosuna Kaydet Start"));
        Kolonlar k{{QStringLiteral("STFICHEREF"), baslik}};
        k << OdemeninKolonlari(b);
        for (const char *alan : kOdemeninBaslikKolonlari)
            k.append({Ad(alan), baslikDegeri(alan)});
        k.append({QStringLiteral("DATE_"), Tarih(baslikTarihi)});
        k.append({QStringLiteral("TIME_"), baslikDegeri("STOPTIME")});
        if (!Ekle(db, QStringLiteral("BV_TMPSTPAYMENT"), k, hata))
            return false;
        WriteDebugLog(QStringLiteral("TMP STPayment Tablosuna Kaydet End"));
    }
    if (hareketYazilir) {
        const QUuid guid = GuidOlustur();
        WriteDebugLog(QStringLiteral("GuidCheck tmp_taksit_bilgikaydet_1: ") +
                      Dialect::GuidText(guid));
        // An instalment is dated now and due on its own date; for other payments the header's date
        // serves as both.
        const bool taksit = odemeTipi == otTaksit;
        const QDateTime vade = o.FieldByName(QStringLiteral("DUEDATE")).AsDateTime();
        Kolonlar k{
            {QStringLiteral("TYPE_"), 0},
            {QStringLiteral("FIRMNR"), s.FIRMNR},
            {QStringLiteral("PERIODNR"), s.PERIODNR},
            {QStringLiteral("LINENR"), o.RecId()},
            {QStringLiteral("DATE_"), Tarih(taksit ? Clock::CurrentNow() : baslikTarihi)},
            {QStringLiteral("DUEDATE"), Tarih(taksit ? vade : baslikTarihi)},
            {QStringLiteral("STFICHEREF"), baslik},
            {QStringLiteral("LOGOFICHEREF"), 0},
            {QStringLiteral("LOGOCLREF"), s.DEFAULTCLREF},
            {QStringLiteral("LOGOCRMREF"), b.iMusteriKartCrmRef},
            {QStringLiteral("BRANCH"), s.BRANCH},
            {QStringLiteral("WHOUSE"), s.WHOUSE},
            {QStringLiteral("FACTORY"), s.FACTORY},
            {QStringLiteral("DEPARTMENT"), s.DEPARTMENT},
            {QStringLiteral("KSCODE"), Metin(s.KSCODE)},
            {QStringLiteral("CASHIERCODE"), s.CashierCode},
            {QStringLiteral("CUSTCARDNO"), KartNo()},
            {QStringLiteral("TRANSCURRTYPE"), 0},
            {QStringLiteral("REPORTCURRTYPE"), 0},
            {QStringLiteral("TRANSCURRRATE"), 0.0},
            {QStringLiteral("REPORTCURRRATE"), 0.0},
            {QStringLiteral("TOTAL"), odeme("TOTAL")},
            {QStringLiteral("PAID"), 0.0},
            {QStringLiteral("CONTROLGUID"), guid},
        };
        // -1 leaves the column out for types without a code. The 6 of an instalment matters most,
        // because the reload finds the instalments by CASHTYPE = 6.
        int kasaTipi = -1;
        switch (odemeTipi) {
        case otNakit:
        case otPuan:
            kasaTipi = 1;
            break;
        case otKrediKarti:
            kasaTipi = 4;
            break;
        case otMusteriCeki:
            kasaTipi = 2;
            break;
        case otSenet:
            kasaTipi = 3;
            break;
        case otTaksit:
            kasaTipi = 6;
            break;
        default:
            break;
        }
        if (kasaTipi >= 0)
            k.append({QStringLiteral("CASHTYPE"), kasaTipi});
        if (!Ekle(db, QStringLiteral("BV_TMPPAYTRANS"), k, hata))
            return false;
    }
    return true;
}

// Counts before it inserts, because it is called after each new row while the discount is in force
// and the receipt should carry one such line.
bool TFisGunlugu::PuanIndirimiSatiriYaz(int baslik, QString &hata)
{
    Database &db = *Baglanti();
    Query q(db);
    // One points-discount line while the discount stays in force: written once.
    if (!Ac(db, q,
            QStringLiteral("SELECT COUNT(*) AS SAYI FROM BV_TMPSTLINE "
                           "WHERE STFICHEREF = :REF AND LINETYPE = 13"),
            {{QStringLiteral("REF"), baslik}}, hata))
        return false;
    q.First();
    if (q.FieldByName(QStringLiteral("SAYI")).AsInteger() > 0)
        return true;
    const QString bos = Metin(QString());
    // LINENR is left out on purpose: the line mirrors no memory row, and the reload's sort puts a
    // row without a number first. The empty texts and zeros keep the other columns from being
    // NULL.
    const Kolonlar k{
        {QStringLiteral("STFICHEREF"), baslik},
        {QStringLiteral("LINETYPE"), int(stPuanIndirimi)},
        {QStringLiteral("VAT"), 0.0},
        {QStringLiteral("DISC1"), R6(m_belge.fltPuanIskOrani)},
        {QStringLiteral("DELIVERYTYPE"), 1},
        {QStringLiteral("ITEMREF"), 0},
        {QStringLiteral("VARIANTREF"), 0},
        {QStringLiteral("ACTIVATIONREF"), 0},
        {QStringLiteral("SELLCURRTYPE"), 0},
        {QStringLiteral("DISCTYPE"), 0},
        {QStringLiteral("ITEMSERIALNO"), bos},
        {QStringLiteral("UNITCODE"), bos},
        {QStringLiteral("BARCODE"), bos},
        {QStringLiteral("SALESMANCODE"), bos},
        {QStringLiteral("VATDEPCODE"), bos},
        {QStringLiteral("TRANSCODE"), bos},
        {QStringLiteral("SELLCURRCODE"), bos},
        {QStringLiteral("AMOUNT"), 0.0},
        {QStringLiteral("NETAMOUNT"), 1.0},
        {QStringLiteral("PRICE"), 0.0},
        {QStringLiteral("CURRSELLPRICE"), 0.0},
        {QStringLiteral("SELLCURRRATE"), 0.0},
        {QStringLiteral("CURRTOTAL"), 0.0},
        {QStringLiteral("VATMATRAH"), 0.0},
        {QStringLiteral("VATAMNT"), 0.0},
        {QStringLiteral("ADDTAXRATE"), 0.0},
        {QStringLiteral("ADDTAXAMOUNT"), 0.0},
        {QStringLiteral("POINTAMOUNT"), 0.0},
        {QStringLiteral("DISC1CODE"), Metin(Session().POINTDISCCODE)},
        {QStringLiteral("TOTAL"), MutlakDeger(R2(m_belge.fltPuanIskTutari))},
    };
    return Ekle(db, QStringLiteral("BV_TMPSTLINE"), k, hata).has_value();
}

namespace {

// How a journal line column is made from its memory field.
enum class Donusum { Aynen, Tamsayi, Tarih, Mutlak, MutlakYuvarlak, Oran };

// `kolon` is the journal's name and `alan` the memory field's, which differ for DELIVERYTYPE and
// TESLIM or VAT and RATE. `donusum` is applied to the old and the new value alike, and `tip`
// chooses how `Farkli` compares the two.
struct TDegisenKolon
{
    const char *kolon;
    const char *alan;
    FieldType tip;
    Donusum donusum = Donusum::Aynen;
};

// The columns an edit of a line may change, in the order they are compared:
// DELIVERYTYPE first (its change also gives the line its kind), then those of
// every line, then the amounts as the line's kind keeps them, the VAT rate of
// the kinds that carry one and the currency.
QList<TDegisenKolon> DegisenKolonlar(int bellekTipi)
{
    // DELIVERYTYPE has to stay at index 0, because `DegisenSatiriYaz` recognises it by that
    // position and writes LINETYPE with it.
    QList<TDegisenKolon> d{
        {"DELIVERYTYPE", "TESLIM", FieldType::Integer, Donusum::Tamsayi},
        {"TRANSCODE", "TRANSCODE", FieldType::String},
        {"SALESMANCODE", "SALESMANCODE", FieldType::String},
        {"SHIPDATE", "SHIPDATE", FieldType::DateTime, Donusum::Tarih},
        {"NETAMOUNT", "NETAMOUNT", FieldType::Float},
        {"AMOUNT", "AMOUNT", FieldType::Float},
        {"PRICE", "PRICE", FieldType::Float},
    };
    // Cancellation lines keep positive amounts in the journal like the discount
    // kinds, so the reload's negation gives them back as they were.
    if (IndirimSatiriMi(bellekTipi) || bellekTipi == stIptal) {
        // A discount keeps its rate in RATE, stored with six decimals as on insert; a cancellation
        // has a DISC1 field of its own that is copied unchanged.
        d.append({"DISC1", IndirimSatiriMi(bellekTipi) ? "RATE" : "DISC1", FieldType::Float,
                  IndirimSatiriMi(bellekTipi) ? Donusum::Oran : Donusum::Aynen});
        d.append({"TOTAL", "TOTAL", FieldType::Float, Donusum::Mutlak});
        d.append({"VATMATRAH", "VATMATRAH", FieldType::Float, Donusum::MutlakYuvarlak});
        d.append({"VATAMNT", "VATAMNT", FieldType::Float, Donusum::MutlakYuvarlak});
        d.append({"CURRTOTAL", "CURRTOTAL", FieldType::Float, Donusum::Mutlak});
        d.append({"ADDTAXAMOUNT", "ADDTAXAMOUNT", FieldType::Float, Donusum::MutlakYuvarlak});
    } else {
        for (const char *kolon :
             {"DISC1", "TOTAL", "VATMATRAH", "VATAMNT", "CURRTOTAL", "ADDTAXAMOUNT"})
            d.append({kolon, kolon, FieldType::Float});
    }
    // The VAT rate changes with the customer (wholesale VAT): the reload must see the new one.
    if (bellekTipi == stSatis || bellekTipi == stIptal || bellekTipi == stSiparis ||
        bellekTipi == stSatirMasrafi || bellekTipi == stBelgeMasrafi)
        d.append({"VAT", "RATE", FieldType::Float});
    d.append({"DISC1CODE", "DISC1CODE", FieldType::String});
    d.append({"DISCTYPE", "DISCTYPE", FieldType::Integer});
    d.append({"SELLCURRCODE", "SELLCURRCODE", FieldType::String});
    d.append({"SELLCURRTYPE", "SELLCURRTYPE", FieldType::Integer});
    d.append({"CURRSELLPRICE", "CURRSELLPRICE", FieldType::Float});
    d.append({"SELLCURRRATE", "SELLCURRRATE", FieldType::Float});
    return d;
}

// An empty number stays empty under the absolute and rate conversions, while `Tamsayi` turns it
// into 0. With `MutlakYuvarlak` a value of -12.50 becomes 12.50.
QVariant Donustur(const QVariant &d, Donusum donusum)
{
    const auto sayisal = [&d](auto f) {
        return d.isNull() ? QVariant() : QVariant(f(d.toDouble()));
    };
    switch (donusum) {
    case Donusum::Aynen:
        return d;
    case Donusum::Tamsayi:
        return d.toInt();
    case Donusum::Tarih:
        return Tarih(d.toDateTime());
    case Donusum::Mutlak:
        return sayisal([](double x) { return MutlakDeger(x); });
    case Donusum::MutlakYuvarlak:
        return sayisal([](double x) { return MutlakDeger(R2(x)); });
    case Donusum::Oran:
        return sayisal(R6);
    }
    return d;
}

} // namespace

bool TFisGunlugu::DegisenSatiriYaz(MemTable &t, QString &hata)
{
    Database &db = *Baglanti();
    // The journal row holds what the line held before this edit, so the changed
    // columns come from memory and the update is the only round trip. No
    // header, no row: the update finds nothing to mirror.
    static const QString kSatirTipi = QStringLiteral("LINETYPE");
    const int bellekTipi = t.FieldByName(kSatirTipi).AsInteger();
    // The kinds' column lists and their fields, found once for this table.
    struct TKonum
    {
        QList<TDegisenKolon> kolonlar;
        QList<int> alanlar;
        QStringList adlar;      // the journal columns' names
        QStringList alanAdlari; // the fields' names as the table had them
    };
    // The lists are kept by the address of the table's field array with its count, then by line
    // type. An address can be used again by another table, so the names are checked below before
    // an entry is believed.
    static thread_local QHash<QPair<const void *, int>, QHash<int, TKonum>> konumlar;
    const auto anahtar =
        qMakePair(static_cast<const void *>(t.Fields().constData()), t.FieldCount());
    if (konumlar.size() > 16 && !konumlar.contains(anahtar))
        konumlar.clear();
    TKonum &konum = konumlar[anahtar][bellekTipi];
    // Found again when the fields are no longer where they were.
    for (int i = 0; i < konum.alanlar.size(); ++i) {
        const int alan = konum.alanlar.at(i);
        // A field that was not found last time makes the entry worthless, so the positions are
        // looked up afresh.
        if (alan < 0) {
            konum = TKonum();
            break;
        }
        // The very name the table had needs no comparing at all.
        const QString &ad = t.Fields().at(alan).name;
        // The same data pointer and length mean the same shared string, which saves comparing its
        // characters on each edit.
        if (ad.constData() == konum.alanAdlari.at(i).constData() &&
            ad.size() == konum.alanAdlari.at(i).size())
            continue;
        const QLatin1String beklenen(konum.kolonlar.at(i).alan);
        // The same spelling is the common case and much cheaper to tell.
        if (ad != beklenen && ad.compare(beklenen, Qt::CaseInsensitive) != 0) {
            konum = TKonum();
            break;
        }
        // A new table where the last one was: its own name is the one to keep.
        konum.alanAdlari[i] = ad;
    }
    // Runs on first use and after an entry was thrown away; the four lists are filled side by
    // side, so one index fits them all.
    if (konum.kolonlar.isEmpty()) {
        konum.kolonlar = DegisenKolonlar(bellekTipi);
        for (const TDegisenKolon &k : std::as_const(konum.kolonlar)) {
            konum.alanlar << t.FieldIndex(QLatin1String(k.alan));
            konum.adlar << Ad(k.kolon);
            konum.alanAdlari << (konum.alanlar.last() >= 0
                                     ? t.Fields().at(konum.alanlar.last()).name
                                     : QString());
        }
    }
    QList<QPair<QString, QVariant>> bekleyen;
    bekleyen.reserve(konum.kolonlar.size() + 1);
    for (int i = 0; i < konum.kolonlar.size(); ++i) {
        const TDegisenKolon &k = konum.kolonlar.at(i);
        const int alan = konum.alanlar.at(i);
        // Most columns are untouched by an edit: their cells are still the stored ones.
        if (t.StoredCellKept(alan))
            continue;
        // Both values pass through the same conversion, so a difference that the journal would not
        // show, such as the sign of a discount amount, causes no write.
        const QVariant eski = Donustur(t.StoredValue(alan), k.donusum);
        const QVariant yeni = Donustur(t.FieldByIndex(alan).Value(), k.donusum);
        if (!Farkli(eski, yeni, k.tip))
            continue;
        bekleyen.append({konum.adlar.at(i), yeni});
        if (i == 0) // a changed delivery also gives the line its kind
            bekleyen.append({QStringLiteral("LINETYPE"), bellekTipi});
    }
    // An edit that changes nothing the journal keeps needs no statement at all.
    if (bekleyen.isEmpty())
        return true;
    const bool degisiklikte = m_belge.SatirGuncellemeleriBiriktir && db.InTransaction();
    // The kept line is not written yet: it will be as it stands.
    if (!degisiklikte && m_belge.TutulanSatir && m_belge.TutulanSatir->SatirNo == t.RecId()) {
        // Writes the new values into the insert that is still held back; an UPDATE would find no
        // row yet. Inside a change this is not done, since the change may be undone and the kept
        // line must then be as before.
        for (const auto &d : std::as_const(bekleyen))
            KolonuYaz(m_belge.TutulanSatir->Kolonlar, d.first, d.second);
        return true;
    }
    if (degisiklikte) {
        auto &satir = m_belge.BekleyenSatirGuncellemeleri[t.RecId()];
        if (satir.isEmpty()) {
            satir = std::move(bekleyen);
            return true;
        }
        // The last value of a column wins: TOTAL set to 9 and then to 8 is sent once, with 8. New
        // columns are added behind those already waiting.
        for (const auto &d : bekleyen) {
            auto eski = std::find_if(satir.begin(), satir.end(),
                                     [&d](const auto &x) { return x.first == d.first; });
            if (eski != satir.end())
                eski->second = d.second;
            else
                satir.append(d);
        }
        return true;
    }
    // Outside a change the columns go out at once. The smallest LOGICALREF limits the update to
    // one row, even if a line number were to occur twice under the header.
    QStringList atamalar;
    SqlParams p{{QStringLiteral("KSCODE"), Session().KSCODE},
                {QStringLiteral("LINENR"), t.RecId()}};
    for (const auto &[kolon, deger] : bekleyen) {
        atamalar << kolon + QStringLiteral(" = :") + kolon;
        p.insert(kolon, deger);
    }
    // One statement for the changed columns: the same end state as one update each.
    return Calistir(
        db,
        QStringLiteral("UPDATE BV_TMPSTLINE SET ") + atamalar.join(QStringLiteral(", ")) +
            QStringLiteral(" WHERE LOGICALREF = (SELECT MIN(LOGICALREF) FROM BV_TMPSTLINE "
                           "WHERE STFICHEREF = ") +
            AcikBaslik(db, QStringLiteral(":KSCODE")) + QStringLiteral(" AND LINENR = :LINENR)"),
        p, hata);
}

// ---------------------------------------------------------------------------
// Reload

void TFisGunlugu::EkraniTemizle()
{
    // The screen's own clearing replaces all that follows; the rest serves a document without a
    // screen. Closing and opening a table empties it.
    if (m_ekran.ClearAll) {
        m_ekran.ClearAll();
        return;
    }
    TSatisBelgesi &b = m_belge;
    for (MemTable *t :
         {&b.dxMemSatis, &b.dxMemTotals, &b.dxMemOdeme, &b.dxMemSLTrans, &b.dxMemPuanHarca}) {
        t->Close();
        t->Open();
    }
    b.FGirisTipi = gtSatis;
    b.boolBelgedeIndirimVar = false;
    b.boolBelgedeMasrafVar = false;
    b.boolFisKopyalandi = false;
    b.boolAraToplamdaPromosyonUygulandi = false;
    // The points of a customer are kept when one is set. `Yukle` relies on this order: it fills in
    // the customer first and clears afterwards.
    if (b.iMusteriKartReferansi == 0) {
        b.fltMevcutMusteriPuani = 0;
        b.fltMevcutMusteriPuanTutari = 0;
        if (m_ekran.MusteriAlanlariniYaz)
            m_ekran.MusteriAlanlariniYaz(QString(), QString(), QString());
    }
}

bool TFisGunlugu::BekleyenSatisiYukle()
{
    Database *db = Baglanti();
    int baslik = 0;
    if (!AcikBaslikBul(db, baslik))
        return false;
    // No open header means that nothing was interrupted, which is a success with memory left as it
    // is.
    if (baslik == 0)
        return true;
    QString hata;

    // A receipt already posted under the journal's GUID is what a killed run
    // left behind: the journal goes, nothing is posted again.
    Query guid(*db);
    if (!Ac(*db, guid,
            QStringLiteral("SELECT CONTROLGUID FROM BV_TMPSTFICHE WHERE LOGICALREF = :REF"),
            {{QStringLiteral("REF"), baslik}}, hata))
        return HatayiGoster(hata);
    const QUuid gunlukGuid =
        guid.IsEmpty()
            ? QUuid()
            : QUuid::fromString(guid.FieldByName(QStringLiteral("CONTROLGUID")).AsString());
    const int kayitli = KaydedilmisBelgeRef(*db, gunlukGuid, hata);
    if (kayitli < 0)
        return HatayiGoster(hata);
    if (kayitli > 0) {
        if (!BelgeyiSil(*db, baslik, hata))
            return HatayiGoster(hata);
        WriteDebugLog(QStringLiteral("GuidCheck already posted, journal cleared: ") +
                      Dialect::GuidText(gunlukGuid));
        m_belge.GunlukBaslikVar = false;
        // The document must not go on with a GUID that is already posted, or its next receipt
        // would be taken for the old one and thrown away.
        if (m_belge.tmpCONTROLGUID == gunlukGuid)
            m_belge.tmpCONTROLGUID = GuidOlustur();
        ShowNoticeMessage(Tr("Yarım kalan satış daha önce kaydedilmiş; ikinci kez "
                             "kaydedilmedi. Kayıtlı fişi kontrol ediniz."));
        return true;
    }

    // Memory and journal are rebuilt together: a crash or a failure on the way
    // rolls the journal back to the interrupted receipt.
    const bool kendiIslemi = !db->InTransaction();
    // Within a transaction of the caller nothing is committed or rolled back here; after a false
    // the caller has to undo it to get the old journal back.
    if (kendiIslemi && !db->BeginTransaction())
        return HatayiGoster(db->LastError());
    m_yukleniyor = true;
    m_yuklemeHatasi.clear();
    MemTable &t = m_belge.dxMemSatis;
    t.DisableControls();
    bool yuklendi = Yukle(baslik, hata);
    // An error of the mirror counts even when `Yukle` itself ended well, because it was only
    // remembered and not shown.
    if (yuklendi && !m_yuklemeHatasi.isEmpty()) {
        hata = m_yuklemeHatasi;
        yuklendi = false;
    }
    m_yukleniyor = false;
    if (yuklendi && kendiIslemi && !db->Commit()) {
        hata = db->LastError();
        yuklendi = false;
    }
    if (!yuklendi) {
        if (kendiIslemi)
            db->Rollback();
        // A row left half filled by the failure must be dropped before the tables are cleared.
        // Memory then starts empty while the journal still holds the receipt for a later attempt.
        if (t.IsEditing())
            t.Cancel();
        EkraniTemizle();
        m_belge.SatisDurumu = 0;
    }
    t.EnableControls();
    if (!yuklendi)
        return HatayiGoster(hata);
    return true;
}

// Reads all rows of the old journal, takes the header into the document, deletes the journal and
// then posts the lines and payments to memory. The mirror writes each of them again under a new
// header, so this must run in one transaction with `m_yukleniyor` set.
bool TFisGunlugu::Yukle(int baslik, QString &hata)
{
    TSatisBelgesi &b = m_belge;
    Database &db = *Baglanti();
    const SqlParams ref{{QStringLiteral("REF"), baslik}};

    // Discount lines follow their item line; the points-discount line has no LINENR
    // and comes first on every engine.
    Query satirlar(db);
    if (!Ac(db, satirlar,
            QStringLiteral(
                "SELECT L.*, I.ITEMCODE AS I_ITEMCODE, I.ITEMNAME AS I_ITEMNAME, "
                "I.ITEMSTATUS AS I_ITEMSTATUS, I.SERINOSTATUS AS I_SERINOSTATUS, "
                "I.RYNCODE AS I_RYNCODE, I.PRODUCERCODE AS I_PRODUCERCODE, "
                "I.GRPCODE AS I_GRPCODE, I.SUPPLIERCODE AS I_SUPPLIERCODE, "
                "S.CODE AS S_CODE, S.CODE2 AS S_CODE2, S.CODE3 AS S_CODE3, S.CODE4 AS S_CODE4, "
                "S.CODE5 AS S_CODE5 "
                "FROM BV_TMPSTLINE L "
                "INNER JOIN BV_TMPSTFICHE F ON F.LOGICALREF = L.STFICHEREF "
                "LEFT JOIN BV_ITEMS I ON I.ITEMREF = L.ITEMREF "
                "LEFT JOIN BV_ITMSPECODES S ON S.ITEMREF = L.ITEMREF AND S.VARIANTREF = "
                "L.VARIANTREF "
                "WHERE L.STFICHEREF = :REF "
                "ORDER BY CASE WHEN (CASE WHEN L.LINETYPE IN (2, 16) THEN L.RELATEDLNNR "
                "ELSE L.LINENR END) IS NULL THEN 0 ELSE 1 END, "
                "CASE WHEN L.LINETYPE IN (2, 16) THEN L.RELATEDLNNR ELSE L.LINENR END, "
                "CASE WHEN L.LINENR IS NULL THEN 0 ELSE 1 END, L.LINENR, L.LOGICALREF"),
            ref, hata))
        return false;
    if (satirlar.IsEmpty())
        return BelgeyiSil(db, baslik, hata); // a header without lines does not survive

    if (m_ekran.DurumPaneliniYaz)
        m_ekran.DurumPaneliniYaz(SatisDevamEdiyor());

    // All four are opened before the rows they read are deleted below. If a card number belongs to
    // several customers, the sort makes the one with the smallest reference the first row.
    Query fis(db), seriler(db), odemeler(db), taksitler(db);
    if (!Ac(db, fis,
            QStringLiteral(
                "SELECT F.*, C.NAME_ AS C_NAME, C.SURNAME AS C_SURNAME, "
                "C.LOGICALREF AS C_REF, C.LOGOCRMTYPE AS C_CRMTYPE "
                "FROM BV_TMPSTFICHE F LEFT JOIN BV_CUSTOMER C ON C.CARDNO = F.CUSTCARDNO "
                "WHERE F.LOGICALREF = :REF ORDER BY C.LOGICALREF"),
            ref, hata) ||
        !Ac(db, seriler,
            QStringLiteral("SELECT * FROM BV_TMPSLTRANS WHERE STFICHEREF = :REF AND TYPE_ = 0 "
                           "ORDER BY LOGICALREF"),
            ref, hata) ||
        !Ac(db, odemeler,
            QStringLiteral("SELECT * FROM BV_TMPSTPAYMENT WHERE STFICHEREF = :REF "
                           "ORDER BY LOGICALREF"),
            ref, hata) ||
        !Ac(db, taksitler,
            QStringLiteral("SELECT * FROM BV_TMPPAYTRANS WHERE STFICHEREF = :REF AND CASHTYPE = 6 "
                           "ORDER BY LOGICALREF"),
            ref, hata))
        return false;
    if (fis.IsEmpty()) {
        hata = Tr("İşlem tamamlanamadı.");
        return false;
    }
    fis.First();
    const auto h = [&fis](const char *alan) { return fis.FieldByName(QLatin1String(alan)); };

    // Header
    const QUuid kontrolGuid = QUuid::fromString(h("CONTROLGUID").AsString());
    const QUuid ustGuid = QUuid::fromString(h("PARENTCONTROLGUID").AsString());
    // A return tied to its sale is a quick return, whatever its return type.
    if (!ustGuid.isNull() && IadeBelgeTipiMi(h("TYPE_").AsInteger()))
        b.FIadeSekli = isHizliIade;
    // A header without a readable GUID leaves the document's own in place.
    if (!kontrolGuid.isNull())
        b.tmpCONTROLGUID = kontrolGuid;
    b.iMusteriKartCariRef = h("LOGOCLREF").AsInteger();
    b.iMusteriKartCrmRef = h("LOGOCRMREF").AsInteger();
    b.iMusteriKartReferansi = h("C_REF").IsNull() ? 0 : h("C_REF").AsInteger();
    b.iMusteriKartCrmTipi = h("C_CRMTYPE").AsInteger();
    b.prv_strFaturaAciklamasi = h("EXPLANATION").AsString();
    b.prv_strTicariIslemGrubu = h("TRADINGGRP").AsString();
    b.strFICHEBARCODE = h("FICHEBARCODE").AsString();
    b.strFICHEBARCODE2 = h("FICHEBARCODE2").AsString();
    b.strSHIPLOC_CODE = h("SHIPLOC_CODE").AsString();
    b.guidHizliIadeControlGuid = ustGuid;
    b.strHizliIadeExtId = ustGuid.isNull() ? QString() : h("EXTID").AsString();
    if (m_ekran.MusteriAlanlariniYaz)
        m_ekran.MusteriAlanlariniYaz(
            h("C_NAME").AsString() + QLatin1Char(' ') + h("C_SURNAME").AsString(),
            h("CUSTCARDNO").AsString(), MusteriTipiMetni(b.iMusteriKartCrmTipi));

    const int hataTipi = h("ERRTYPE").AsInteger();
    // Restores what the interrupted save knew: 1 means that a posting is still due, 2 that it is
    // not certain whether the fiscal receipt was printed.
    Session().KayitBekliyor = hataTipi == 1;
    Session().MaliFisYazdirmaBelirsiz = hataTipi == 2;

    const bool acik = h("DOCSTATE").AsInteger() == 0;
    b.FBelgeDurumu = acik ? bdAcik : bdKapali;
    if (m_ekran.BelgeDurumuEtiketiniYaz)
        m_ekran.BelgeDurumuEtiketiniYaz(Tr("Belge Durumu") + QStringLiteral(" : ") +
                                        (acik ? Tr("Açık") : Tr("Kapalı")));

    // An empty or 0 type counts as an invoice; a number not listed leaves the document's type as
    // it was.
    switch (h("FICHETYPE").AsInteger()) {
    case evFis:
        b.FEvrakTipi = evFis;
        break;
    case evEFatura:
        b.FEvrakTipi = evEFatura;
        break;
    case 0:
    case evFatura:
        b.FEvrakTipi = evFatura;
        break;
    default:
        break;
    }

    const int kayitliFiyatTipi = h("PTYPE").AsInteger();
    // An old header without a price type takes the session's default: a stored 0 with a default of
    // 2 gives 2.
    const int fiyatTipi = kayitliFiyatTipi > 0 ? kayitliFiyatTipi : Session().DEFPRCLINENR;
    if (fiyatTipi > 0) {
        const QString ad = FiyatTipiAdiGetir(fiyatTipi, &db);
        if (!ad.trimmed().isEmpty() && m_ekran.FiyatTipiEtiketiniYaz)
            m_ekran.FiyatTipiEtiketiniYaz(ad);
    }
    FiyatTipiOdemeKisitlariniYukle(fiyatTipi, &db);

    // Kept within the range of the byte it is stored in, so 300 becomes 255 and does not wrap
    // round to 44.
    b.FBelgeTipi = quint8(qBound(0, h("TYPE_").AsInteger(), 255));
    b.BelgeTipiniLabeleYazdir();
    // 2 for a sale with a known customer, 1 for one without.
    b.SatisDurumu = b.iMusteriKartReferansi < 1 ? 1 : 2;
    const int onay = h("APPROVETYPE").AsInteger();
    if (!h("APPROVETYPE").IsNull() && onay >= odOnayBekliyor && onay <= odOnaylandi)
        b.iBelgeninOnayDurumu = TOnayDurumu(onay);

    const int riskTipi = Session().RISKLIMITTYPE;
    if ((riskTipi == 1 || riskTipi == 2) && b.iMusteriKartReferansi > 0 &&
        m_ekran.MusteriRiskLimitBilgileriGoster)
        m_ekran.MusteriRiskLimitBilgileriGoster();
    if (m_ekran.MusteriDisplayPanelGuncelle)
        m_ekran.MusteriDisplayPanelGuncelle();

    // From here the receipt exists only in the opened queries and the document's fields, until the
    // first posted line creates a new header. The header values had to be read before this, as
    // `BaslikYaz` takes them from the document.
    if (!BelgeyiSil(db, baslik, hata))
        return false;
    EkraniTemizle();
    b.strBaslangicSaati = SaatMetni(Clock::CurrentNow());

    // Lines
    MemTable &t = b.dxMemSatis;
    MemTable &sl = b.dxMemSLTrans;
    const auto satirEkle = [&t](int satirTipi) {
        t.Append();
        t.FieldByName(QStringLiteral("LINETYPE")).SetValue(satirTipi);
    };
    // Posting runs the mirror, which writes the journal row. A refused row is cancelled, so the
    // table does not stay in edit mode.
    const auto gonder = [&t]() {
        if (t.Post())
            return true;
        t.Cancel();
        return false;
    };
    // Holds the new row number and amount of the last item line. The stored RELATEDLNNR cannot be
    // used, because the rows get new numbers here.
    int bagliSatir = 0;
    double bagliTutar = 0;
    for (satirlar.First(); !satirlar.Eof(); satirlar.Next()) {
        const auto j = [&satirlar](const char *alan) {
            return satirlar.FieldByName(QLatin1String(alan));
        };
        const int tip = j("LINETYPE").AsInteger();
        // Skipped rows are not written again and so drop out of the journal.
        if (!BilinenSatirTipiMi(tip))
            continue;
        // The separator that stands before a document discount or charge is not stored in the
        // journal, so it is put back here; the mirror does not write it either.
        if (tip == stBelgeIndirimi || tip == stPromosyonBelgeIndirimi ||
            tip == stYuvarlamaIndirimi || tip == stPuanIndirimi || tip == stHediyeCekiIndirimi) {
            satirEkle(stAraToplamAyraci);
            if (!gonder())
                return false;
            b.boolBelgedeIndirimVar = true;
        } else if (tip == stBelgeMasrafi) {
            satirEkle(stAraToplamAyraci);
            if (!gonder())
                return false;
            b.boolBelgedeMasrafVar = true;
        }

        satirEkle(tip);
        const auto m = [&t](const char *alan) { return t.FieldByName(QLatin1String(alan)); };
        // Remembered for the discount and charge lines that follow in the sorted rows.
        if (MalzemeSatiriMi(tip)) {
            bagliSatir = t.RecId();
            bagliTutar = R2(j("TOTAL").AsFloat());
        }
        const int malzeme = j("ITEMREF").AsInteger();
        m("ITEMREF").SetValue(j("ITEMREF").Value());
        // Reads the rate from the column `SatirYaz` chose: DISC1 for discounts, VAT for the other
        // kinds. A charge has no item name and shows its code.
        if (IndirimSatiriMi(tip)) {
            m("ITEMNAME").SetValue(IndirimSatiriAdi(tip));
            m("RATE").SetValue(j("DISC1").Value());
        } else if (tip == stSatirMasrafi || tip == stBelgeMasrafi) {
            m("ITEMNAME").SetValue(j("DISC1CODE").Value());
            m("RATE").SetValue(j("VAT").Value());
        } else {
            m("ITEMNAME").SetValue(j("I_ITEMNAME").AsString());
            m("ITEMCODE").SetValue(j("I_ITEMCODE").AsString());
            m("RATE").SetValue(j("VAT").Value());
            m("AMOUNT").SetValue(j("AMOUNT").Value());
            m("PRICE").SetValue(j("PRICE").Value());
            m("CURRSELLPRICE").SetValue(j("CURRSELLPRICE").Value());
        }
        // These fields have the same name on both sides. TESLIM and CLNTSTLINEREF further down are
        // set singly because the journal names them differently.
        for (const char *alan :
             {"ADDTAXRATE", "BARCODE", "SELLCURRCODE", "SELLCURRTYPE", "SELLCURRRATE", "NETAMOUNT",
              "SALESMANCODE", "ITEMSERIALNO", "UNITCODE", "DISCTYPE", "DISC1CODE", "TRANSCODE",
              "ACTIVATIONREF", "VATDEPCODE", "VARIANTREF"})
            m(alan).SetValue(j(alan).Value());
        m("SHIPDATE").SetValue(Tarih(TarihDegeri(j("SHIPDATE").Value())));
        m("SERINOSTATUS").SetValue(j("I_SERINOSTATUS").Value());
        m("RYNCODE").SetValue(j("I_RYNCODE").Value());
        m("PRODUCERCODE").SetValue(j("I_PRODUCERCODE").Value());
        m("SUPPLIERCODE").SetValue(j("I_SUPPLIERCODE").Value());
        m("CATEGORYCODE").SetValue(j("I_GRPCODE").Value());
        m("SPECODE").SetValue(j("S_CODE").Value());
        m("SPECODE2").SetValue(j("S_CODE2").Value());
        m("SPECODE3").SetValue(j("S_CODE3").Value());
        m("SPECODE4").SetValue(j("S_CODE4").Value());
        m("SPECODE5").SetValue(j("S_CODE5").Value());
        m("TESLIM").SetValue(j("DELIVERYTYPE").Value());
        m("CLNTSTLINEREF").SetValue(j("CLNT_STLINEREF").Value());
        // The journal holds this GUID without braces, so they are added before it is read. An
        // empty or unreadable text gets a new GUID, and the line is never left without one.
        if (tip == stSatis || tip == stIptal || tip == stSiparis || tip == stHizmet) {
            const QString metin = j("RESERVEDTEXT").AsString().trimmed();
            QUuid ecr;
            if (!metin.isEmpty())
                ecr = QUuid::fromString(QLatin1Char('{') + metin + QLatin1Char('}'));
            m("ECRGUID").SetValue(ecr.isNull() ? GuidOlustur() : ecr);
        }
        m("iPromoStatus").SetValue(malzeme > 0 && PromosyonluMalzemeMi(malzeme, &db) ? 1 : 0);

        const double kdv = j("VATAMNT").AsFloat();
        const double matrah = j("VATMATRAH").AsFloat();
        // Turns the stored positive amounts back: a cancellation of 15.00 becomes -15.00. The
        // NOROUND fields take the journal's value as it stands, without the rounding to two
        // decimals.
        if (MutlakTutarliMi(tip)) {
            for (const char *alan : {"TOTAL", "VATAMNT", "VATMATRAH", "CURRTOTAL", "ADDTAXAMOUNT"})
                m(alan).SetValue(-R2(j(alan).AsFloat()));
            m("VATAMNT_NOROUND").SetValue(-kdv);
            m("VATAMNT_NOROUNDDVZ").SetValue(-kdv);
            m("VATMATRAH_NOROUND").SetValue(-matrah);
            m("VATMATRAH_NOROUNDDVZ").SetValue(-matrah);
        } else {
            for (const char *alan : {"TOTAL", "VATAMNT", "VATMATRAH", "CURRTOTAL", "ADDTAXAMOUNT"})
                m(alan).SetValue(R2(j(alan).AsFloat()));
            m("VATAMNT_NOROUND").SetValue(kdv);
            m("VATAMNT_NOROUNDDVZ").SetValue(kdv);
            m("VATMATRAH_NOROUND").SetValue(matrah);
            m("VATMATRAH_NOROUNDDVZ").SetValue(matrah);
        }
        // Sales, orders and document-wide lines stand on their own; what falls under default
        // belongs to the item line read last and gets its new number and amount.
        switch (tip) {
        case stSatis:
        case stSiparis:
        case stBelgeIndirimi:
        case stPromosyonBelgeIndirimi:
        case stYuvarlamaIndirimi:
        case stPuanIndirimi:
        case stBelgeMasrafi:
        case stHediyeCekiIndirimi:
            m("RELATEDLINENR").SetValue(0);
            m("RELATEDSTTOTAL").SetValue(0.0);
            break;
        default:
            m("RELATEDLINENR").SetValue(bagliSatir);
            m("RELATEDSTTOTAL").SetValue(bagliTutar);
            break;
        }
        // A factor of 0, as stored for lines without a conversion, counts as 1. Factors 1 and 12
        // give 12, factors 12 and 1 give 0.08333333; a result that is not finite becomes 1.
        double k1 = j("CONVFACT1").AsFloat();
        double k2 = j("CONVFACT2").AsFloat();
        if (R2(k1) == 0)
            k1 = 1;
        if (R2(k2) == 0)
            k2 = 1;
        const double katsayi = k2 / k1;
        m("CONVFACT").SetValue(std::isfinite(katsayi) ? RoundAmount(-8, katsayi) : 1.0);
        // The line gets a new GUID and its serial rows the same one; by it the mirror sees that
        // the line has serials.
        const QUuid satirGuid = GuidOlustur();
        m("GUID").SetValue(satirGuid);
        m("iTartiliUrun").SetValue(j("I_ITEMSTATUS").AsInteger() == 1 ? 1 : 0);

        // The serial rows go into memory first, so the mirror writes them with the line.
        const int satirRef = j("LOGICALREF").AsInteger();
        const int yeniSatir = t.RecId();
        for (seriler.First(); !seriler.Eof(); seriler.Next()) {
            const auto s = [&seriler](const char *alan) {
                return seriler.FieldByName(QLatin1String(alan));
            };
            if (s("STLINEREF").AsInteger() != satirRef)
                continue;
            sl.Append();
            for (const char *alan :
                 {"TYPE_", "STFICHEREF", "STLINEREF", "ITEMREF", "SERIALREF", "SERIALNO"})
                sl.FieldByName(QLatin1String(alan)).SetValue(s(alan).Value());
            // The new row number takes the place of the old one, since the mirror picks the serial
            // rows by it.
            sl.FieldByName(QStringLiteral("StlineSatirNo")).SetValue(yeniSatir);
            sl.FieldByName(QStringLiteral("SatisGuid")).SetValue(satirGuid);
            sl.Post();
        }
        // Must come after the serial rows and all fields, because the mirror reads them during
        // this call.
        if (!gonder())
            return false;
    }

    // Payments
    MemTable &o = b.dxMemOdeme;
    // Posts the display row of the payment that is current in `dxMemOdeme`. The mirror writes the
    // journal's payment from that current row, so the payment has to be posted first and must not
    // be left in between.
    const auto odemeSatiriEkle = [&](int odemeTipi) {
        satirEkle(stOdemeBilgiSatiri);
        t.FieldByName(QStringLiteral("ITEMNAME")).SetValue(OdemeSatiriAdi(odemeTipi));
        t.FieldByName(QStringLiteral("TOTAL"))
            .SetValue(R2(o.FieldByName(QStringLiteral("TOTAL")).AsFloat()));
        t.FieldByName(QStringLiteral("CURRTOTAL"))
            .SetValue(R2(o.FieldByName(QStringLiteral("CURRTOTAL")).AsFloat()));
        t.FieldByName(QStringLiteral("SELLCURRCODE"))
            .SetValue(o.FieldByName(QStringLiteral("CURRCODE")).Value());
        t.FieldByName(QStringLiteral("SELLCURRTYPE"))
            .SetValue(o.FieldByName(QStringLiteral("TRANSCURRTYPE")).Value());
        return gonder();
    };
    // Two separators stand before the payments, as they are not in the journal and have to be made
    // again.
    if (!odemeler.IsEmpty()) {
        for (int i = 0; i < 2; ++i) {
            satirEkle(stAraToplamAyraci);
            if (!gonder())
                return false;
        }
    }
    for (odemeler.First(); !odemeler.Eof(); odemeler.Next()) {
        const auto p = [&odemeler](const char *alan) {
            return odemeler.FieldByName(QLatin1String(alan));
        };
        const int odemeTipi = p("TYPE_").AsInteger();
        // A payment of an unknown type gets neither a payment nor a display row.
        if (!BilinenOdemeTipiMi(odemeTipi))
            continue;
        o.Append();
        for (const char *alan :
             {"TYPE_",         "TOTAL",           "RECEIPTNR",         "BNACCREF",
              "SERIALNO",      "BNNAME",          "CHANGETOTAL",       "SENDERP",
              "EXPLANATION",   "LOGOPAYPLANCODE", "POINTPAYMENTTYPE",  "BNBRANCHNO",
              "BNACCOUNTNO",   "OWING",           "FINKSREF",          "CONTROLGUID",
              "GENEXCTYPE",    "LINEEXCTYPE",     "TRANSCURRTYPE",     "REPORTCURRTYPE",
              "TRANSCURRRATE", "REPORTCURRRATE",  "FROMPARTIALPAYMENT"})
            o.FieldByName(QLatin1String(alan)).SetValue(p(alan).Value());
        // Copied only where both tables have the field, so an older or smaller payment table does
        // not stop the reload.
        for (const char *alan :
             {"POSACQID", "POSAUTHCODE", "POSBATCHNUM", "POSCARDTYPE", "POSINSTCNT",
              "POSTERMINALID", "POSISSUERID", "SLIPDTL", "KEYNO", "PBZNO"}) {
            if (o.HasField(Ad(alan)) && odemeler.HasField(Ad(alan)))
                o.FieldByName(QLatin1String(alan)).SetValue(p(alan).Value());
        }
        o.FieldByName(QStringLiteral("DUEDATE")).SetValue(Tarih(TarihDegeri(p("DUEDATE").Value())));
        o.FieldByName(QStringLiteral("CURRTOTAL")).SetValue(p("CURTOTAL").Value());
        // The journal stores the currency as a number only; the code for the display is looked up
        // from it.
        o.FieldByName(QStringLiteral("CURRCODE"))
            .SetValue(DovizKoduGetir(p("TRANSCURRTYPE").AsInteger(), &db));
        o.FieldByName(QStringLiteral("ECRGUID")).SetValue(GuidOlustur());
        o.Post();
        // Set before the display row is posted, because the mirror writes LOGOCLREF of the new
        // payment row from the session.
        Session().DEFAULTCLREF = p("LOGOCLREF").AsInteger();
        if (!odemeSatiriEkle(odemeTipi))
            return false;
        WriteDebugLog(QStringLiteral("GuidCheck tmp_kay_getir_1: ") + p("CONTROLGUID").AsString());
    }
    // Must be on before the loop: the mirror writes no payment row for an instalment, only the
    // movement, and that only while this flag is set.
    if (!taksitler.IsEmpty())
        b.boolTaksitHareketiVarMi = true;
    for (taksitler.First(); !taksitler.Eof(); taksitler.Next()) {
        const auto p = [&taksitler](const char *alan) {
            return taksitler.FieldByName(QLatin1String(alan));
        };
        o.Append();
        o.FieldByName(QStringLiteral("TYPE_")).SetValue(int(otTaksit));
        o.FieldByName(QStringLiteral("DUEDATE")).SetValue(Tarih(TarihDegeri(p("DUEDATE").Value())));
        o.FieldByName(QStringLiteral("TOTAL")).SetValue(p("TOTAL").Value());
        o.FieldByName(QStringLiteral("ECRGUID")).SetValue(GuidOlustur());
        o.Post();
        Session().DEFAULTCLREF = p("LOGOCLREF").AsInteger();
        b.iMusteriKartCrmRef = p("LOGOCRMREF").AsInteger();
        if (!odemeSatiriEkle(otTaksit))
            return false;
    }
    // Catches an error the mirror remembered without a post being refused, before more is written
    // to the transaction.
    if (!m_yuklemeHatasi.isEmpty())
        return false;

    // An interrupted save stays marked: a second crash must not lose it.
    if (hataTipi == 1 || hataTipi == 2) {
        // The new header was created with ERRTYPE 0, so the mark has to be written again, within
        // the same transaction.
        if (!Calistir(db,
                      QStringLiteral("UPDATE BV_TMPSTFICHE SET ERRTYPE = :ERRTYPE "
                                     "WHERE KSCODE = :KSCODE AND OPERATIONTYPE = 1"),
                      {{QStringLiteral("ERRTYPE"), hataTipi},
                       {QStringLiteral("KSCODE"), Session().KSCODE}},
                      hata))
            return false;
    }

    // Comes last, when all lines, discounts and payments are in place to be counted.
    b.YenidenHesapla();
    return true;
}

// The result tells whether the question was put, not how it was answered. Yes switches
// `MaliFisYazdir` off; any other answer leaves it as it was.
bool TFisGunlugu::MaliFisSorusunuSor()
{
    if (!Session().MaliFisYazdirmaBelirsiz)
        return false;
    if (EvetHayirSor(Tr("Fiş mali yazıcıdan yazdırıldı mı ?")) == mrYes)
        Session().MaliFisYazdir = false;
    return true;
}
