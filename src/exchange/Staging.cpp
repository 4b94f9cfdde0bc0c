/*
 * Copies a job's head-office tables into the store's staging tables, following the job definitions
 * that IsTipiBul looks up. MerkezVerisiniAktar chooses the route: Adimlar empties and fills within
 * one transaction, while PaketlerleAktar commits the emptying and the package tables separately.
 * Both read and write through a shared Kopya, which pulls rows from one connection and inserts
 * them in groups on the other. Mind the return values: Islemde, PaketlerleAktar and
 * MerkezVerisiniAktar return true on failure, whereas Bosalt, Kopya and Adimlar return true on
 * success. The remaining functions locate, open or attach the SQLite staging file and install the
 * copy in the job poll.
 */
#include "Staging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "Connections.h"
#include "MesajKontrol.h"
#include "Session.h"
#include "SsisPackages.h"
#include "StagingCatalogue.h"
#include "db/Database.h"
#include "db/Query.h"

namespace {

// Rows handed to one multi-row insert round; the insert splits them further by
// the engine's limit on bound values.
constexpr int kYazmaGrubu = 1000;

QString Ayrac(const QStringList &sutunlar)
{
    return sutunlar.join(QStringLiteral(", "));
}

// Falls back to the statement text when the driver gives no message, because Islemde takes an
// empty reason to mean that the transaction itself failed.
bool Bosalt(Database &magaza, const QString &sql, QString &hata)
{
    hata.clear();
    if (magaza.Exec(sql, {}, &hata))
        return true;
    if (hata.isEmpty())
        hata = sql;
    return false;
}

// Holds references, so both connections must outlive it. It starts no transaction of its own; the
// caller wraps its calls in Islemde.
class Kopya
{
public:
    Kopya(Database &merkez, Database &magaza, int sayfa)
        : m_merkez(merkez)
        , m_magaza(magaza)
        , m_sayfa(sayfa)
    {
    }

    // Pass `bosalt` as false when the target was emptied before, or when an earlier entry has
    // already loaded rows into the same target.
    bool Tablo(const AsamaTablosu &t, bool bosalt, QString &hata)
    {
        // MerkezSutunlari gives an empty list for a name it does not know, which would otherwise
        // produce an invalid SELECT.
        if (t.sutunlar.isEmpty()) {
            hata = QStringLiteral("no columns for ") + t.kaynak;
            return false;
        }
        if (bosalt && !Bosalt(m_magaza, QStringLiteral("DELETE FROM ") + t.Hedef(), hata))
            return false;
        return t.sayfali ? Sayfalar(t, hata) : Oku(t, OkumaSql(t, false), {}, nullptr, hata);
    }

private:
    // LOGICALREF is selected after the listed columns, so Oku finds it at index t.sutunlar.size().
    // A paged read of CLNT_CUSTOMER ends in "WHERE LOGICALREF > :ANAHTAR ORDER BY LOGICALREF ASC";
    // the ascending order is what makes the last key read the start of the next page.
    static QString OkumaSql(const AsamaTablosu &t, bool sayfali)
    {
        QStringList kosullar;
        // The parentheses keep a condition containing OR from merging with the key test joined by
        // AND.
        if (!t.kosul.isEmpty())
            kosullar << QLatin1Char('(') + t.kosul + QLatin1Char(')');
        if (sayfali)
            kosullar << QStringLiteral("LOGICALREF > :ANAHTAR");
        QString sql = QStringLiteral("SELECT ") + Ayrac(t.sutunlar) +
                      QStringLiteral(", LOGICALREF FROM ") + t.kaynak;
        if (!kosullar.isEmpty())
            sql += QStringLiteral(" WHERE ") + kosullar.join(QStringLiteral(" AND "));
        return sql + QStringLiteral(" ORDER BY LOGICALREF ASC");
    }

    // Pages until one comes back short, so rows added meanwhile are not missed and
    // gaps in the keys neither repeat nor skip a row.
    bool Sayfalar(const AsamaTablosu &t, QString &hata)
    {
        const QString sql = m_merkez.GetDialect().FirstRows(OkumaSql(t, true), m_sayfa);
        // Paging starts above key 0, so it relies on positive LOGICALREF values.
        qint64 anahtar = 0;
        for (;;) {
            int okunan = 0;
            if (!Oku(t, sql, {{QStringLiteral("ANAHTAR"), anahtar}}, &okunan, hata))
                return false;
            // With pages of 300000, a table of 700000 rows is read as 300000, 300000 and 100000,
            // and the short page ends it. An exact multiple costs one more read that returns no
            // rows.
            if (okunan < m_sayfa)
                return true;
            anahtar = m_sonAnahtar;
        }
    }

    bool Oku(const AsamaTablosu &t, const QString &sql, const SqlParams &params, int *okunan,
             QString &hata)
    {
        SqlReader okuyucu(m_merkez);
        // A customer page is far larger than memory should hold at once.
        okuyucu.SetStreaming(t.sayfali);
        if (!okuyucu.Open(sql, params)) {
            hata = okuyucu.LastError();
            return false;
        }
        const int n = t.sutunlar.size();
        // Stays -1 for tables without the design rewrite, which switches off the TYPE_ test in the
        // loop.
        int tipSirasi = t.tasarim22 ? t.sutunlar.indexOf(QStringLiteral("TYPE_")) : -1;
        QList<QVariantList> grup;
        grup.reserve(kYazmaGrubu);
        int sayi = 0;
        while (okuyucu.Next()) {
            QVariantList satir;
            satir.reserve(n);
            for (int i = 0; i < n; ++i)
                satir << okuyucu.Value(i);
            // Receipt designs come as 18 and are kept as 22.
            if (tipSirasi >= 0 && !satir[tipSirasi].isNull() && satir[tipSirasi].toInt() == 18)
                satir[tipSirasi] = 22;
            // The key is remembered for Sayfalar but not added to `satir`, so the head office's
            // LOGICALREF is not written to the staging table.
            m_sonAnahtar = okuyucu.Value(n).toLongLong();
            grup << satir;
            ++sayi;
            // 2500 rows are written as 1000 and 1000 here, and the last 500 by the Yaz call at the
            // end.
            if (grup.size() >= kYazmaGrubu && !Yaz(t, grup, hata))
                return false;
        }
        // A failed read ends the loop just like the last row does. Without this check a table cut
        // short would count as complete.
        if (!okuyucu.LastError().isEmpty()) {
            hata = okuyucu.LastError();
            return false;
        }
        if (okunan)
            *okunan = sayi;
        return Yaz(t, grup, hata);
    }

    // Clears `grup` whatever the insert returns, so the caller can go on filling the same list. An
    // empty group is a success, which covers tables without rows and exact multiples of the group
    // size.
    bool Yaz(const AsamaTablosu &t, QList<QVariantList> &grup, QString &hata)
    {
        if (grup.isEmpty())
            return true;
        const bool tamam = InsertRows(m_magaza, t.Hedef(), t.sutunlar, grup, hata);
        grup.clear();
        return tamam;
    }

    Database &m_merkez;
    Database &m_magaza;
    int m_sayfa;
    qint64 m_sonAnahtar = 0;
};

// `bosalt` false: the tables were emptied already (the package way of type 0).
bool Adimlar(const IsTipiTanimi &is, Kopya &kopya, Database &magaza, QString &hata,
             bool bosalt = true)
{
    if (bosalt) {
        for (const QString &tablo : is.onceBosaltilan) {
            if (!Bosalt(magaza, QStringLiteral("DELETE FROM ") + tablo, hata))
                return false;
        }
        if (!is.bosaltmaSql.isEmpty() && !Bosalt(magaza, is.bosaltmaSql, hata))
            return false;
    }
    // Tables are emptied one by one only when the type has no emptying of its own. Type 0 loads
    // BV_TMPPROMOTION in two parts, and a DELETE before the second part would wipe the first.
    const bool herTablo = bosalt && is.onceBosaltilan.isEmpty() && is.bosaltmaSql.isEmpty();
    for (const AsamaTablosu &t : is.tablolar) {
        if (!kopya.Tablo(t, herTablo, hata))
            return false;
    }
    // The rates run as type 7 inside the same transaction. `bosalt` is left at its default here,
    // so BV_TMPEXCHANGE is emptied even when this call was told not to empty.
    if (is.kurlarDa) {
        if (const IsTipiTanimi *kurlar = IsTipiBul(7))
            return Adimlar(*kurlar, kopya, magaza, hata);
    }
    return true;
}

// Runs `adim` in one transaction of the staging connection; true when it failed,
// with the cleaned reason in `hata` and nothing of it left behind.
template <typename Adim> bool Islemde(Database &magaza, QString &hata, Adim adim)
{
    Transaction islem(magaza);
    if (!islem.IsActive()) {
        hata = HataMetniniTemizle(magaza.TransactionError());
        return true;
    }
    QString neden;
    // Commit is tried only after the step succeeded. If the reason is still empty, the
    // transaction's own error is read before Rollback can replace it.
    if (!adim(neden) || !islem.Commit()) {
        if (neden.isEmpty())
            neden = magaza.TransactionError();
        islem.Rollback();
        hata = HataMetniniTemizle(neden);
        return true;
    }
    return false;
}

// The package way: the package tables are emptied, then each is loaded and
// committed on its own as a package would; what follows them (type 0's other
// tables, type 1's exchange rates) is one batch copy again.
bool PaketlerleAktar(const IsTipiTanimi &is, Kopya &kopya, Database &magaza, QString &hata,
                     const SsisCalistirici &ssis)
{
    QList<AsamaTablosu> paketli;
    // Takes over the tables and the rates flag but not the emptying lists, so Adimlar treats what
    // is left as a type that empties table by table.
    IsTipiTanimi kalan;
    kalan.tablolar = is.tablolar;
    kalan.kurlarDa = is.kurlarDa;
    QStringList paketAdlari;
    for (const QString &paket : is.paketler) {
        // Takes the first table that matches, comparing without "CLNT_" and ignoring case:
        // "CLNT_ITMCASE" matches "ItmCase". For type 0, "Promotion" takes the TYPE_ = 1 entry
        // because it is listed first, and the TYPE_ <> 1 entry stays in `kalan`.
        for (qsizetype i = 0; i < kalan.tablolar.size(); ++i) {
            if (kalan.tablolar[i].kaynak.mid(5).compare(paket, Qt::CaseInsensitive) == 0) {
                paketli << kalan.tablolar.takeAt(i);
                paketAdlari << paket;
                break;
            }
        }
    }
    QStringList bosaltilan = is.onceBosaltilan;
    if (bosaltilan.isEmpty()) {
        for (const AsamaTablosu &t : paketli)
            bosaltilan << t.Hedef();
    }
    // This commits before any load, so after a later failure the package tables not yet reached
    // stay empty instead of getting their old rows back.
    if (Islemde(magaza, hata, [&](QString &neden) {
            for (const QString &tablo : bosaltilan) {
                if (!Bosalt(magaza, QStringLiteral("DELETE FROM ") + tablo, neden))
                    return false;
            }
            return true;
        }))
        return true;
    for (qsizetype i = 0; i < paketli.size(); ++i) {
        // The runner loads and commits the package's table itself; its error
        // text is the step's, as it gives it.
        if (ssis) {
            QString neden;
            if (!ssis(QStringLiteral("BrevonRuvo") + paketAdlari[i], neden)) {
                hata = neden;
                return true;
            }
            continue;
        }
        const AsamaTablosu &t = paketli[i];
        if (Islemde(magaza, hata, [&](QString &neden) { return kopya.Tablo(t, false, neden); }))
            return true;
    }
    // Type 3 ends here, since both of its tables have packages. Type 1 goes on with no tables left
    // but the rates still to copy.
    if (kalan.tablolar.isEmpty() && !kalan.kurlarDa)
        return false;
    // Type 0 emptied its whole list above; for other types the remaining tables still have to be
    // emptied.
    const bool bosalt = is.onceBosaltilan.isEmpty();
    return Islemde(magaza, hata,
                   [&](QString &neden) { return Adimlar(kalan, kopya, magaza, neden, bosalt); });
}

} // namespace

// Removes every occurrence, matching case: "[Microsoft][SQL Server]Timeout" becomes "Timeout".
QString HataMetniniTemizle(const QString &metin)
{
    QString sonuc = metin;
    for (const char *etiket : {"[FireDAC]", "[Phys]", "[ODBC]", "[Microsoft]",
                               "[SQL Server Native Client 11.0]", "[SQL Server]"})
        sonuc.remove(QLatin1String(etiket));
    return sonuc;
}

AktarimYontemi AktarimYontemiBul(int receiveDataType)
{
    return receiveDataType == 2 ? AktarimYontemi::Paket : AktarimYontemi::Toplu;
}

bool MerkezVerisiniAktar(int tip, Database &merkez, Database &magaza, QString &hata, int sayfa,
                         AktarimYontemi yontem, const SsisCalistirici &ssis)
{
    hata.clear();
    const IsTipiTanimi *is = IsTipiBul(tip);
    if (!is) {
        hata = QStringLiteral("no staging for job type %1").arg(tip);
        return true;
    }
    // With a page size of 0 or less, the short-page test in Sayfalar could never be true and the
    // loop would not end, so the default replaces it.
    Kopya kopya(merkez, magaza, sayfa > 0 ? sayfa : kMusteriSayfasi);
    if (yontem == AktarimYontemi::Paket && !is->paketler.isEmpty())
        return PaketlerleAktar(*is, kopya, magaza, hata, ssis);
    return Islemde(magaza, hata,
                   [&](QString &neden) { return Adimlar(*is, kopya, magaza, neden); });
}

QString AsamaDosyasi(const ConnectionSettings &magaza)
{
    ServerAddress adres;
    QString hata;
    if (!ServerAddress::Parse(magaza.server, magaza.baseFolder, adres, hata) ||
        adres.backend != Backend::SQLite || adres.host.isEmpty() ||
        adres.host == QLatin1String(":memory:"))
        return {};
    // The last suffix is kept and ".staging" goes before it: "Store.v2.db" gives
    // "Store.v2.staging.db", and "Store" without a suffix gives "Store.staging.db".
    const QFileInfo dosya(adres.host);
    const QString uzanti = dosya.suffix().isEmpty() ? QStringLiteral("db") : dosya.suffix();
    return dosya.dir().filePath(dosya.completeBaseName() + QStringLiteral(".staging.") + uzanti);
}

std::unique_ptr<Database> AsamaBaglantisiAc(const ConnectionSettings &magaza, QString &hata)
{
    const QString dosya = AsamaDosyasi(magaza);
    if (dosya.isEmpty() || !QFile::exists(dosya))
        return Database::Connect(magaza, hata);
    ConnectionSettings ayar = magaza;
    ayar.server = QStringLiteral("sqlite:") + dosya;
    // Should the file vanish after the check above, opening fails instead of creating an empty
    // database without the staging tables.
    ayar.createMissingFile = false;
    return Database::Connect(ayar, hata);
}

bool AsamaDosyasiniBagla(Database &magaza, bool &baglandi, QString &hata)
{
    baglandi = false;
    hata.clear();
    const QString dosya = AsamaDosyasi(magaza.Settings());
    if (dosya.isEmpty() || !QFile::exists(dosya))
        return true;
    {
        // The query lives in its own block so that it is gone before ATTACH runs. If the schema is
        // already attached, `baglandi` stays false and the caller knows not to detach it.
        Query liste(magaza);
        if (!liste.OpenSql(QStringLiteral("PRAGMA database_list"))) {
            hata = liste.LastError();
            return false;
        }
        for (liste.First(); !liste.Eof(); liste.Next()) {
            if (liste.FieldByName(QStringLiteral("name"))
                    .Value()
                    .toString()
                    .compare(QLatin1String(kAsamaSemasi), Qt::CaseInsensitive) == 0)
                return true;
        }
    }
    if (!magaza.Exec(QStringLiteral("ATTACH DATABASE :DOSYA AS ") + QLatin1String(kAsamaSemasi),
                     {{QStringLiteral("DOSYA"), dosya}}, &hata))
        return false;
    QString yoksay;
    // A failure to set the journal mode is ignored, because the attached file is readable either
    // way.
    magaza.Exec(QStringLiteral("PRAGMA ") + QLatin1String(kAsamaSemasi) +
                    QStringLiteral(".journal_mode=WAL"),
                {}, &yoksay);
    baglandi = true;
    return true;
}

AsamaEki::AsamaEki(Database &magaza)
    : m_magaza(magaza)
{
    AsamaDosyasiniBagla(m_magaza, m_bagli, m_hata);
}

// Detaches only what this object attached, so an inner AsamaEki leaves the schema to the outer
// one. The transaction must have ended by now: SQLite refuses DETACH inside one, and the error is
// dropped here.
AsamaEki::~AsamaEki()
{
    if (!m_bagli)
        return;
    QString yoksay;
    m_magaza.Exec(QStringLiteral("DETACH DATABASE ") + QLatin1String(kAsamaSemasi), {}, &yoksay);
}

void MerkezVerisiAktariminiKur()
{
    IsHazirlayiciKur([](int tip, qint64, Database &merkez, QString &hata) {
        QString neden;
        const std::unique_ptr<Database> magaza =
            AsamaBaglantisiAc(LocalConnectionSettings(), neden);
        if (!magaza) {
            hata = HataMetniniTemizle(neden);
            return true;
        }
        const std::shared_ptr<const SessionValues> oturum = SessionSnapshot();
        // Without a session the value 1 selects the batch copy.
        const AktarimYontemi yontem = AktarimYontemiBul(oturum ? oturum->RECEIVEDATATYPE : 1);
        // The packages' runner where one is installed; else our own copy with
        // the packages' commits.
        SsisCalistirici ssis;
        // `ssis` stays empty when no dtexec path is set, and PaketlerleAktar then loads the
        // package tables through Kopya. The settings are captured by value, so the runner does not
        // depend on this block.
        if (yontem == AktarimYontemi::Paket) {
            const TSsisAyarlari ayarlar = SsisAyarlariniAl();
            if (!ayarlar.dtexec.isEmpty())
                ssis = [ayarlar](const QString &paket, QString &h) {
                    return SSISPaketiCalistir(paket, ayarlar, h);
                };
        }
        return MerkezVerisiniAktar(tip, merkez, *magaza, hata, kMusteriSayfasi, yontem, ssis);
    });
}
