/*
 * Runs a query and walks its rows forward, telling for each column whether its value differs from
 * the row before, so that a caller can skip work on repeated values. Open chooses between two
 * sources behind one interface: direct SQLite stepping when there are no parameters and a native
 * handle is available, otherwise a Qt query. After that, Next moves to a row, and Changed and
 * Value describe that row. Both sources report failures to the Database as well as through
 * LastError.
 */
#include "ChangeReader.h"
#include "SqliteDirect.h"

#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlRecord>

#include <sqlite3.h>

class ChangeReader::Source
{
public:
    virtual ~Source() = default;
    // False means either the end of the rows or a failure; the text is filled in only for a
    // failure.
    virtual bool Next(QString &hata) = 0;
    virtual int ColumnCount() const = 0;
    virtual QString ColumnName(int kolon) const = 0;
    virtual bool Changed(int kolon) const = 0;
    virtual const QVariant &Value(int kolon) = 0;
};

namespace {

// Rows straight from SQLite: a column is compared with the row before by its
// stored bytes, and only a changed one is turned into a value, the way Qt's
// driver makes it.
class SqliteSource final : public ChangeReader::Source
{
public:
    // Takes over the prepared statement. Open has already called StatementStarts, and Bitir makes
    // the matching StatementEnds call.
    SqliteSource(Database &db, sqlite3 *baglanti, sqlite3_stmt *deyim)
        : m_db(db)
        , m_baglanti(baglanti)
        , m_deyim(deyim)
        , m_kolonlar(std::size_t(sqlite3_column_count(deyim)))
    {
    }
    ~SqliteSource() override { Bitir(); }

    bool Next(QString &hata) override
    {
        // Stepping a finished SQLite statement again could restart the query, so once Bitir has
        // cleared the pointer every further call ends here.
        if (!m_deyim)
            return false;
        const int rc = sqlite3_step(m_deyim);
        if (rc == SQLITE_ROW) {
            for (int i = 0; i < int(m_kolonlar.size()); ++i)
                Karsilastir(i);
            return true;
        }
        if (rc != SQLITE_DONE) {
            // The error text is fetched while the statement is still open, before Bitir finalizes
            // it; the failure is reported after StatementEnds.
            hata = SqliteDirect::ErrorText(m_db, m_baglanti, rc, "Unable to fetch row");
            Bitir();
            m_db.StatementFailed(hata);
            return false;
        }
        Bitir();
        return false;
    }
    int ColumnCount() const override { return int(m_kolonlar.size()); }
    QString ColumnName(int kolon) const override
    {
        QString ad = QString::fromUtf8(sqlite3_column_name(m_deyim, kolon));
        return ad.remove(QLatin1Char('"')).toUpper();
    }
    bool Changed(int kolon) const override { return m_kolonlar[std::size_t(kolon)].degisti; }
    const QVariant &Value(int kolon) override
    {
        Kolon &k = m_kolonlar[std::size_t(kolon)];
        // Built on first request and then kept for as long as the column stays the same, so a
        // column nobody asks for costs no conversion.
        if (!k.hazir) {
            k.deger = Yap(kolon, k);
            k.hazir = true;
        }
        return k.deger;
    }

private:
    struct Kolon
    {
        int tur = -1; // the storage class of the row before; none before the first
        // Holds an integer, or the bit pattern of a double; tur tells which.
        qint64 sayi = 0;
        std::string baytlar;
        bool degisti = true;
        bool hazir = false;
        QVariant deger;
    };

    // Compares the current cell with the remembered one and then remembers the current one. The
    // storage class must match too, so leftovers of another class cannot cause a false match: with
    // 5, NULL, 5 the number 5 is still in sayi at the third row, but the class differs from NULL
    // and the column counts as changed.
    void Karsilastir(int i)
    {
        Kolon &k = m_kolonlar[std::size_t(i)];
        const int tur = sqlite3_column_type(m_deyim, i);
        bool ayni = tur == k.tur;
        switch (tur) {
        case SQLITE_INTEGER: {
            const qint64 v = sqlite3_column_int64(m_deyim, i);
            ayni = ayni && v == k.sayi;
            k.sayi = v;
            break;
        }
        case SQLITE_FLOAT: {
            // Comparing bits instead of numbers keeps 0.0 and -0.0 apart, so a change of sign is
            // not lost.
            const qint64 v = std::bit_cast<qint64>(sqlite3_column_double(m_deyim, i));
            ayni = ayni && v == k.sayi;
            k.sayi = v;
            break;
        }
        case SQLITE_NULL:
            break;
        default: {
            const void *p = tur == SQLITE_BLOB
                                ? sqlite3_column_blob(m_deyim, i)
                                : static_cast<const void *>(sqlite3_column_text(m_deyim, i));
            // Asked after the text or blob call, so for text it is the length of the UTF-8 form
            // just fetched.
            const std::size_t n = std::size_t(sqlite3_column_bytes(m_deyim, i));
            // SQLite may return a null pointer for an empty value, so memcmp is skipped when the
            // length is 0.
            ayni = ayni && n == k.baytlar.size() &&
                   (n == 0 || std::memcmp(p, k.baytlar.data(), n) == 0);
            if (!ayni)
                k.baytlar.assign(static_cast<const char *>(p), n);
            break;
        }
        }
        k.tur = tur;
        k.degisti = !ayni;
        // An unchanged cell keeps its flag: a value already built is reused, and one not built yet
        // can still come from this row, whose content is the same.
        if (!ayni)
            k.hazir = false;
    }

    // The value as Qt's SQLite driver gives it.
    QVariant Yap(int i, const Kolon &k) const
    {
        switch (k.tur) {
        case SQLITE_INTEGER:
            return QVariant(qint64(k.sayi));
        case SQLITE_FLOAT:
            return QVariant(std::bit_cast<double>(k.sayi));
        case SQLITE_NULL:
            // A NULL still carries the string type, whatever the column held in other rows.
            return QVariant(QMetaType::fromType<QString>());
        case SQLITE_BLOB:
            return QVariant(QByteArray(k.baytlar.data(), qsizetype(k.baytlar.size())));
        default:
            // Text is read from the statement's current row, not from baytlar, so it must be asked
            // for before the next step. The byte count is halved into characters: 10 bytes give 5.
            return QVariant(QString(static_cast<const QChar *>(sqlite3_column_text16(m_deyim, i)),
                                    sqlite3_column_bytes16(m_deyim, i) / qsizetype(sizeof(QChar))));
        }
    }

    // Safe to call repeatedly: the cleared pointer keeps the destructor from finalizing twice and
    // from calling StatementEnds twice.
    void Bitir()
    {
        if (!m_deyim)
            return;
        sqlite3_finalize(m_deyim);
        m_deyim = nullptr;
        m_db.StatementEnds();
    }

    Database &m_db;
    sqlite3 *m_baglanti;
    sqlite3_stmt *m_deyim;
    std::vector<Kolon> m_kolonlar;
};

// Equal as the list keeps them: the same kind, both NULL or the same value.
bool SameValue(const QVariant &a, const QVariant &b)
{
    // The type is checked first because QVariant may call an integer 1 and a double 1.0 equal, and
    // here they count as different.
    if (a.typeId() != b.typeId() || a.isNull() != b.isNull())
        return false;
    if (a.isNull())
        return true;
    if (a.typeId() == QMetaType::QString) {
        const QString &x = *static_cast<const QString *>(a.constData());
        const QString &y = *static_cast<const QString *>(b.constData());
        // A null string and an empty one compare equal in Qt, so nullness is compared separately.
        return x.isNull() == y.isNull() && x == y;
    }
    return a == b;
}

// Rows through Qt: a value equal to the row before's is dropped for the one
// already kept.
class QtSource final : public ChangeReader::Source
{
public:
    QtSource(Database &db, QSqlQuery &&sorgu)
        : m_db(db)
        , m_sorgu(std::move(sorgu))
    {
        // The query has already run, so its record gives the column names before the first row is
        // fetched.
        const QSqlRecord kayit = m_sorgu.record();
        for (int i = 0; i < kayit.count(); ++i)
            m_adlar << kayit.fieldName(i).toUpper();
        m_degerler.resize(std::size_t(m_adlar.size()));
        m_degisti.assign(std::size_t(m_adlar.size()), true);
    }

    bool Next(QString &hata) override
    {
        if (!m_sorgu.next()) {
            if (m_sorgu.lastError().type() != QSqlError::NoError) {
                hata = m_db.ErrorText(m_sorgu.lastError());
                m_db.StatementFailed(hata);
            }
            return false;
        }
        for (int i = 0; i < m_adlar.size(); ++i) {
            QVariant v = m_sorgu.value(i);
            QVariant &onceki = m_degerler[std::size_t(i)];
            // The first row has no predecessor, so m_ilk marks all its columns as changed,
            // whatever the empty slots would compare to.
            const bool ayni = !m_ilk && SameValue(v, onceki);
            if (!ayni)
                onceki = std::move(v);
            m_degisti[std::size_t(i)] = !ayni;
        }
        m_ilk = false;
        return true;
    }
    int ColumnCount() const override { return int(m_adlar.size()); }
    QString ColumnName(int kolon) const override { return m_adlar.value(kolon); }
    bool Changed(int kolon) const override { return m_degisti[std::size_t(kolon)]; }
    const QVariant &Value(int kolon) override { return m_degerler[std::size_t(kolon)]; }

private:
    Database &m_db;
    QSqlQuery m_sorgu;
    QStringList m_adlar;
    std::vector<QVariant> m_degerler;
    std::vector<bool> m_degisti;
    bool m_ilk = true;
};

} // namespace

ChangeReader::ChangeReader(Database &db)
    : m_db(db)
{
}

ChangeReader::~ChangeReader() = default;

bool ChangeReader::Open(const QString &sql, const SqlParams &params)
{
    // Ends the former source first, so its statement is finalized and its StatementEnds call made
    // before a new statement starts.
    m_source.reset();
    m_error.clear();
    // The direct path binds nothing, so any parameter sends the query through Qt. As it also
    // bypasses Run, it expands macros and reports start, end and failure itself.
    if (sqlite3 *baglanti = params.isEmpty() ? SqliteDirect::Handle(m_db) : nullptr) {
        if (!m_db.StatementStarts(m_error))
            return false;
        const QString metin = m_db.GetDialect().ExpandMacros(sql);
        sqlite3_stmt *deyim = nullptr;
        // The length is in bytes, two for each UTF-16 unit: 20 units are passed as 40.
        const int rc = sqlite3_prepare16_v2(baglanti, metin.utf16(),
                                            int(metin.size() * sizeof(QChar)), &deyim, nullptr);
        // Text that is empty or only a comment prepares without error but yields no statement;
        // that counts as a failure too.
        if (rc != SQLITE_OK || !deyim) {
            m_error = SqliteDirect::ErrorText(m_db, baglanti, rc, "Unable to execute statement");
            sqlite3_finalize(deyim);
            m_db.StatementEnds();
            m_db.StatementFailed(m_error);
            return false;
        }
        m_source = std::make_unique<SqliteSource>(m_db, baglanti, deyim);
        return true;
    }
    QSqlQuery sorgu(m_db.Handle());
    sorgu.setForwardOnly(true);
    if (!m_db.Run(sorgu, sql, params, m_error))
        return false;
    m_source = std::make_unique<QtSource>(m_db, std::move(sorgu));
    return true;
}

bool ChangeReader::Next()
{
    return m_source && m_source->Next(m_error);
}

int ChangeReader::ColumnCount() const
{
    return m_source ? m_source->ColumnCount() : 0;
}

QString ChangeReader::ColumnName(int kolon) const
{
    return m_source ? m_source->ColumnName(kolon) : QString();
}

// Needs a successful Open and a Next that returned true; unlike ColumnCount and ColumnName it does
// not check for a source.
bool ChangeReader::Changed(int kolon) const
{
    return m_source->Changed(kolon);
}

// The reference points into the source's own storage: a later Next may change what it refers to,
// and Open destroys it. Copy the value to keep it longer.
const QVariant &ChangeReader::Value(int kolon)
{
    return m_source->Value(kolon);
}

const QString &ChangeReader::LastError() const
{
    return m_error;
}
