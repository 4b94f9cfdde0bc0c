/*
 * Collects the rows and commands of one posting in memory and then writes them with as few
 * statements as the backend allows. Rows are known by their index in the plan, so a row can refer
 * to another before either has a database key; links are stored beside the rows and turned into
 * key values just before the insert. On PostgreSQL and SQLite the keys are reserved first and the
 * rows go out in bulk, while other backends insert row by row and learn the keys on the way.
 * Commands follow the rows. No transaction is opened here, so the caller must hold one and roll it
 * back on false.
 */
#include "SalePostingPlan.h"

#include <algorithm>

#include "db/Query.h"

namespace {

// PostgreSQL takes at most 65,535 values in a statement and SQLite 32,766.
constexpr int kDegerSiniri = 30000;

// Accepts the underscore and any Unicode letter or digit, so a placeholder name ends at the first
// space, comma, bracket or operator.
bool AdKarakteri(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// `sql` with each :NAME placeholder renamed :V<n> in the order they come,
// their values appended to `degerler` (a name used twice takes two places).
QString SiraliYerlerle(const QString &sql, const SqlParams &params, QVariantList &degerler)
{
    // For example, "A = :X AND B = :Y AND C = :X" becomes "A = :V0 AND B = :V1 AND C = :V2" with
    // the values X, Y, X. The place in the list is then the number in the name, which lets the
    // same list serve binding by position and by name.
    QString out;
    out.reserve(sql.size() + 16);
    // A null character means outside quotes. Text inside single or double quotes is copied
    // untouched, so a colon in a literal is not taken for a placeholder; a doubled quote closes
    // and reopens at once, with the same result.
    QChar tirnak;
    for (int i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (!tirnak.isNull()) {
            out += c;
            if (c == tirnak)
                tirnak = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            tirnak = c;
            out += c;
            continue;
        }
        // The colon must be followed by a name character and not preceded by another colon, so a
        // "::" cast is copied as it stands.
        if (c == QLatin1Char(':') && i + 1 < sql.size() && AdKarakteri(sql[i + 1]) &&
            (i == 0 || sql[i - 1] != QLatin1Char(':')) &&
            (i + 1 >= sql.size() || sql[i + 1] != QLatin1Char(':'))) {
            int j = i + 1;
            while (j < sql.size() && AdKarakteri(sql[j]))
                ++j;
            out += QStringLiteral(":V") + QString::number(degerler.size());
            degerler << params.value(sql.mid(i + 1, j - i - 1));
            // The loop's own increment then lands on the first character after the name.
            i = j - 1;
            continue;
        }
        out += c;
    }
    return out;
}

// Expects :V<n> in the text to stand for degerler[n]. The direct path hands over the list as it
// is, and the other path builds the names V0, V1 and so on from the positions. `hata` is set only
// on failure.
bool Calistir(Database &db, const QString &sql, const QVariantList &degerler, QString &hata)
{
    if (db.Direct()) {
        const DirectResult r = db.DirectExecValues(sql, degerler, DirectRead::Key);
        if (!r.ok)
            hata = r.error;
        return r.ok;
    }
    SqlParams params;
    for (int i = 0; i < degerler.size(); ++i)
        params.insert(QStringLiteral("V") + QString::number(i), degerler[i]);
    Query q(db);
    if (!q.ExecSql(sql, params)) {
        hata = q.LastError();
        return false;
    }
    return true;
}

} // namespace

// The returned index is the row's identity for AnahtarVer and for the key list, so rows must stay
// in the order they were added. Spell a table's name the same way each time: tables are compared
// case-sensitively, and two spellings would be counted and keyed as two tables.
int TKayitPlani::Ekle(const QString &tablo, TKolonDegerleri kolonlar)
{
    m_satirlar.append({tablo, std::move(kolonlar)});
    return int(m_satirlar.size()) - 1;
}

// Asks that `kolon` of row `satir` receive the key of row `hedef`. The target must have been added
// earlier, because the row-by-row path knows a key only once that row is inserted; the assertion
// checks this in debug builds alone.
void TKayitPlani::AnahtarVer(int satir, const QString &kolon, int hedef)
{
    Q_ASSERT(hedef < satir);
    m_baglar.append({satir, hedef, kolon});
}

// On PostgreSQL a command may share one statement with the inserts. The parts of such a statement
// work on the same snapshot, so a command must not count on finding rows that this plan adds, nor
// on the effects of another command.
void TKayitPlani::KomutEkle(const QString &sql, const SqlParams &degerler)
{
    m_komutlar.append({sql, degerler});
}

// Tables come in the order of their first row. AnahtarSecimi and AnahtarlariOku both rely on this
// order to match the K<i> columns to tables.
QStringList TKayitPlani::Tablolar() const
{
    QStringList tablolar;
    for (const TSatir &s : m_satirlar) {
        if (!tablolar.contains(s.tablo))
            tablolar << s.tablo;
    }
    return tablolar;
}

// Gives one select expression per table, which can also be placed in a larger query whose values
// then go to AnahtarlariOku. With three rows in the second table, the column K1 returns a single
// text such as "10,11,12". Sequence values are not given back on rollback, so a failed posting
// leaves gaps in the keys.
QStringList TKayitPlani::AnahtarSecimi() const
{
    QStringList secim;
    const QStringList tablolar = Tablolar();
    for (int i = 0; i < tablolar.size(); ++i) {
        const int adet =
            int(std::count_if(m_satirlar.cbegin(), m_satirlar.cend(),
                              [&](const TSatir &s) { return s.tablo == tablolar[i]; }));
        // The sequence is looked up once (OFFSET 0 keeps the planner from
        // folding the lookup into every row).
        secim << QStringLiteral("(SELECT string_agg(CAST(nextval(S.Q) AS VARCHAR), ',') FROM "
                                "(SELECT CAST(pg_get_serial_sequence('%1', 'logicalref') AS "
                                "REGCLASS) AS Q OFFSET 0) S, generate_series(1, %2)) AS K%3")
                     .arg(tablolar[i])
                     .arg(adet)
                     .arg(i);
    }
    return secim;
}

// `degerler` must hold just the values of AnahtarSecimi, in its order, and the plan must have no
// rows added in between.
bool TKayitPlani::AnahtarlariOku(const QList<QVariant> &degerler, QString &hata)
{
    const QStringList tablolar = Tablolar();
    if (degerler.size() != tablolar.size()) {
        hata = QStringLiteral("no keys reserved");
        return false;
    }
    m_anahtarlar = QList<qint64>(m_satirlar.size(), 0);
    for (int i = 0; i < tablolar.size(); ++i) {
        // The aggregate promises no order, hence the sort: "12,10,11" for three rows gives them
        // 10, 11 and 12. Other registers may draw from the sequence at the same time, so the
        // numbers need not be consecutive.
        QList<qint64> anahtarlar;
        for (const QString &k : degerler[i].toString().split(QLatin1Char(','), Qt::SkipEmptyParts))
            anahtarlar << k.toLongLong();
        // Handed out in the order asked for, so in the order of the rows.
        std::sort(anahtarlar.begin(), anahtarlar.end());
        int n = 0;
        for (int satir = 0; satir < m_satirlar.size(); ++satir) {
            if (m_satirlar[satir].tablo != tablolar[i])
                continue;
            if (n >= anahtarlar.size()) {
                hata = tablolar[i] + QStringLiteral(": no key reserved");
                return false;
            }
            m_anahtarlar[satir] = anahtarlar[n++];
        }
    }
    return true;
}

bool TKayitPlani::AnahtarlariAyir(Database &db, QString &hata)
{
    if (m_satirlar.isEmpty())
        return true;
    if (db.GetBackend() == Backend::PostgreSQL) {
        Query q(db);
        if (!q.OpenSql(QStringLiteral("SELECT ") + AnahtarSecimi().join(QStringLiteral(", ")))) {
            hata = q.LastError();
            return false;
        }
        q.First();
        QList<QVariant> degerler;
        for (int i = 0; i < q.FieldCount(); ++i)
            degerler << q.FieldByIndex(i).Value();
        return AnahtarlariOku(degerler, hata);
    }
    // SQLite: the transaction holds the file's write lock, so the keys the
    // table would give next are this posting's; AUTOINCREMENT never gives a
    // key again that sqlite_sequence has seen.
    m_anahtarlar = QList<qint64>(m_satirlar.size(), 0);
    // Both sources are needed: sqlite_sequence has no entry for a table that never had an insert,
    // and the table itself may no longer hold its highest key. If the sequence stands at 41 and
    // the highest stored key is 38, two new rows get 42 and 43.
    for (const QString &tablo : Tablolar()) {
        Query q(db);
        if (!q.OpenSql(QStringLiteral("SELECT MAX(K) FROM (SELECT seq AS K FROM sqlite_sequence "
                                      "WHERE UPPER(name) = :T UNION ALL SELECT MAX(LOGICALREF) "
                                      "FROM ") +
                           tablo + QLatin1Char(')'),
                       {{QStringLiteral("T"), tablo.toUpper()}})) {
            hata = q.LastError();
            return false;
        }
        q.First();
        qint64 sonraki = q.FieldByIndex(0).AsLargeInt() + 1;
        for (int satir = 0; satir < m_satirlar.size(); ++satir) {
            if (m_satirlar[satir].tablo == tablo)
                m_anahtarlar[satir] = sonraki++;
        }
    }
    return true;
}

// Must run after the keys are known and before TopluYaz gathers the columns, since a link can add
// a column to its row. A value already present under that name is replaced, so the column is not
// listed twice.
void TKayitPlani::BaglariCoz()
{
    for (const TBag &b : std::as_const(m_baglar)) {
        TKolonDegerleri &kolonlar = m_satirlar[b.satir].kolonlar;
        const qint64 anahtar = m_anahtarlar.value(b.hedef);
        const auto it = std::find_if(kolonlar.begin(), kolonlar.end(),
                                     [&](const auto &k) { return k.first == b.kolon; });
        if (it != kolonlar.end())
            it->second = anahtar;
        else
            kolonlar.append({b.kolon, anahtar});
    }
}

// Keys read beforehand through AnahtarlariOku are kept when their count matches the rows; if rows
// were added since, all keys are reserved anew. A plan is meant for one write, as a second would
// send the same keys again.
bool TKayitPlani::Yaz(Database &db, QString &hata)
{
    const Backend motor = db.GetBackend();
    if (motor != Backend::PostgreSQL && motor != Backend::SQLite)
        return SirayaYaz(db, hata);
    if (m_anahtarlar.size() != m_satirlar.size() && !AnahtarlariAyir(db, hata))
        return false;
    BaglariCoz();
    return TopluYaz(db, hata);
}

// Splits the plan into parts, groups the parts into statements, and takes the statement texts from
// a cache when a plan of the same shape was written before. The values are gathered anew on each
// call.
bool TKayitPlani::TopluYaz(Database &db, QString &hata)
{
    struct TParca
    {
        QString sql;
        QVariantList degerler;
        QString bas; // a table's rows: the insert's head, its rows' placeholders follow
        int satirSayisi = 0;
        int kolonSayisi = 0;
    };
    const bool tekCumle = db.GetBackend() == Backend::PostgreSQL;
    // What decides the statements' text: the tables' columns, their parts'
    // rows and the commands. A receipt of the same shape sends the same text,
    // made once.
    QString sekil = tekCumle ? QStringLiteral("P;") : QStringLiteral("S;");
    QList<TParca> parcalar;
    for (const QString &tablo : Tablolar()) {
        // The key is always column 0 and is not entered in `yerler`, so a row must not bring a
        // LOGICALREF of its own. The other columns are the union over the table's rows, in order
        // of first appearance.
        QStringList kolonlar{QStringLiteral("LOGICALREF")};
        QHash<QString, int> yerler;
        QList<int> satirlar;
        for (int satir = 0; satir < m_satirlar.size(); ++satir) {
            if (m_satirlar[satir].tablo != tablo)
                continue;
            satirlar << satir;
            for (const auto &k : std::as_const(m_satirlar[satir].kolonlar)) {
                if (!yerler.contains(k.first)) {
                    yerler.insert(k.first, int(kolonlar.size()));
                    kolonlar << k.first;
                }
            }
        }
        const QString bas = QStringLiteral("INSERT INTO ") + tablo + QStringLiteral(" (") +
                            kolonlar.join(QStringLiteral(", ")) + QStringLiteral(") VALUES ");
        const int kolonSayisi = int(kolonlar.size());
        // With 40 columns a part holds 30000 / 40 = 750 rows, so 800 rows make parts of 750 and
        // 50. The lower bound of 1 keeps the loop below advancing.
        const int parcadaSatir = std::max(1, kDegerSiniri / kolonSayisi);
        for (int ilk = 0; ilk < satirlar.size(); ilk += parcadaSatir) {
            TParca p;
            p.bas = bas;
            p.kolonSayisi = kolonSayisi;
            const int son = std::min<int>(ilk + parcadaSatir, satirlar.size());
            p.satirSayisi = son - ilk;
            p.degerler.resize(qsizetype(p.satirSayisi) * kolonSayisi);
            for (int i = ilk; i < son; ++i) {
                const int satir = satirlar[i];
                QVariant *satirDegerleri = p.degerler.data() + qsizetype(i - ilk) * kolonSayisi;
                satirDegerleri[0] = m_anahtarlar[satir];
                // A column a row does not have is stored as it would be without it: empty.
                const TKolonDegerleri &satirKolonlari = m_satirlar[satir].kolonlar;
                for (int k = 0; k < satirKolonlari.size(); ++k) {
                    // Rows of a table mostly share their columns and their order.
                    const QString &ad = satirKolonlari[k].first;
                    // The +1 skips the key column. With columns LOGICALREF, A, B, C and a row
                    // holding A and C, A is found directly at 1, while C meets B at 2 and is
                    // looked up at 3.
                    const int yer =
                        k + 1 < kolonlar.size() && kolonlar[k + 1] == ad ? k + 1 : yerler.value(ad);
                    satirDegerleri[yer] = satirKolonlari[k].second;
                }
            }
            sekil += bas + QString::number(p.satirSayisi) + QLatin1Char(';');
            parcalar.append(std::move(p));
        }
    }
    for (const TKomut &k : std::as_const(m_komutlar)) {
        TParca p;
        p.sql = SiraliYerlerle(k.sql, k.degerler, p.degerler);
        sekil += p.sql + QLatin1Char(';');
        parcalar.append(std::move(p));
    }
    // Every part numbers its values from 0 at :P; they are numbered anew in
    // the statement that carries them.
    const auto numarala = [](const TParca &p, int ilk) {
        QString out;
        out.reserve(p.sql.size() + p.degerler.size() * 4);
        const QStringView metin(p.sql);
        // The digits a command's placeholder already has are dropped and counting goes on from
        // `ilk`. Started at 3, "(:P, :P)" becomes "(:V3, :V4)", and a command that follows has its
        // :V0 turned into :V5. This holds because placeholders and values are in the same order
        // within a part.
        int n = ilk;
        qsizetype kopyalanan = 0;
        for (qsizetype i = metin.indexOf(QLatin1Char(':')); i >= 0 && i + 1 < metin.size();
             i = metin.indexOf(QLatin1Char(':'), i + 1)) {
            if (metin[i + 1] != QLatin1Char('P') && metin[i + 1] != QLatin1Char('V'))
                continue;
            // :P is a row value; :V<n> a command's, renumbered the same way.
            qsizetype j = i + 2;
            while (j < metin.size() && metin[j].isDigit())
                ++j;
            out += metin.mid(kopyalanan, i - kopyalanan);
            out += QStringLiteral(":V");
            out += QString::number(n++);
            kopyalanan = j;
            i = j - 1;
        }
        out += metin.mid(kopyalanan);
        return out;
    };
    // On PostgreSQL the parts that fit go in one statement, each but the last
    // as a data-modifying WITH item; elsewhere each part on its own.
    QList<QPair<int, int>> cumleler;
    // Pairs are half-open ranges of parts. Parts with 20000, 8000 and 5000 values give the
    // statements [0, 2) and [2, 3), as the third would raise 28000 to 33000. Parts are taken in
    // sequence and not rearranged to fill a statement better.
    for (int ilk = 0; ilk < parcalar.size();) {
        int son = ilk + 1;
        if (tekCumle) {
            int toplam = int(parcalar[ilk].degerler.size());
            while (son < parcalar.size() &&
                   toplam + parcalar[son].degerler.size() <= kDegerSiniri) {
                toplam += int(parcalar[son].degerler.size());
                ++son;
            }
        }
        cumleler.append({ilk, son});
        ilk = son;
    }
    // One cache per thread, so no lock is needed. The key must cover whatever changes the text or
    // the grouping; anything new that affects either has to go into `sekil` too, or a text with
    // the wrong placeholders would be reused.
    static thread_local QHash<QString, QStringList> metinler;
    auto bilinen = metinler.constFind(sekil);
    if (bilinen == metinler.constEnd()) {
        for (TParca &p : parcalar) {
            // An empty head marks a command, whose text was already made above.
            if (p.bas.isEmpty())
                continue;
            p.sql = p.bas;
            for (int i = 0; i < p.satirSayisi; ++i) {
                p.sql += i ? QStringLiteral(", (") : QStringLiteral("(");
                for (int c = 0; c < p.kolonSayisi; ++c)
                    p.sql += (c ? QStringLiteral(", :P") : QStringLiteral(":P"));
                p.sql += QLatin1Char(')');
            }
        }
        QStringList yeni;
        for (const auto &[ilk, son] : std::as_const(cumleler)) {
            QString sql;
            int sayi = 0;
            for (int i = ilk; i < son; ++i) {
                const QString metin = numarala(parcalar[i], sayi);
                sayi += int(parcalar[i].degerler.size());
                // Three parts give "WITH W0 AS (...), W1 AS (...) ..." with the third as the main
                // statement. A part alone in its statement is sent without WITH.
                if (i + 1 < son)
                    sql += (i == ilk ? QStringLiteral("WITH W") : QStringLiteral(", W")) +
                           QString::number(i) + QStringLiteral(" AS (") + metin + QLatin1Char(')');
                else
                    sql += (i == ilk ? QString() : QStringLiteral(" ")) + metin;
            }
            yeni << sql;
        }
        // Shapes vary with the number of rows, so the cache is emptied at 32 entries to stay
        // bounded. Clearing invalidates the iterator, which the insert below sets again.
        if (metinler.size() >= 32)
            metinler.clear();
        bilinen = metinler.insert(sekil, yeni);
    }
    const QStringList sqller = *bilinen;
    // Values are joined in the order in which the parts were numbered. A failure stops here with
    // earlier statements already executed, which the caller's rollback has to undo.
    for (int k = 0; k < cumleler.size(); ++k) {
        QVariantList degerler;
        for (int i = cumleler[k].first; i < cumleler[k].second; ++i)
            degerler += parcalar[i].degerler;
        if (!Calistir(db, sqller[k], degerler, hata))
            return false;
    }
    return true;
}

// Each insert returns the row's key, which is stored at once so that later rows linked to it can
// use it. Links are therefore resolved row by row here and not through BaglariCoz.
bool TKayitPlani::SirayaYaz(Database &db, QString &hata)
{
    m_anahtarlar = QList<qint64>(m_satirlar.size(), 0);
    for (int satir = 0; satir < m_satirlar.size(); ++satir) {
        for (const TBag &b : std::as_const(m_baglar)) {
            if (b.satir != satir)
                continue;
            TKolonDegerleri &kolonlar = m_satirlar[satir].kolonlar;
            const auto it = std::find_if(kolonlar.begin(), kolonlar.end(),
                                         [&](const auto &k) { return k.first == b.kolon; });
            if (it != kolonlar.end())
                it->second = m_anahtarlar[b.hedef];
            else
                kolonlar.append({b.kolon, m_anahtarlar[b.hedef]});
        }
        const auto ref =
            BelgeSatiriEkle(db, m_satirlar[satir].tablo, m_satirlar[satir].kolonlar, hata);
        if (!ref)
            return false;
        m_anahtarlar[satir] = *ref;
    }
    for (const TKomut &k : std::as_const(m_komutlar)) {
        QVariantList degerler;
        // Calistir takes the list by reference and so sees the values that SiraliYerlerle has just
        // put in it.
        if (!Calistir(db, SiraliYerlerle(k.sql, k.degerler, degerler), degerler, hata))
            return false;
    }
    return true;
}
