/*
 * Loads the whole result of a statement into memory and turns its date values into days. Oku fills
 * a map of column names and a list of rows; a caller looks up each index once with FieldIndex and
 * then reads cells with Value. TGunler takes such a cell through Gun to a QDate, from which
 * Baslangic and Metin give midnight and the display text, kept per day. GunSutunu prepares the
 * SELECT so that PostgreSQL sends dates as text, which GunMetni reads.
 */
#include "LargeReads.h"

#include "Connections.h"
#include "DateUtils.h"
#include "MessageHelpers.h"
#include "SqlHelpers.h"
#include "app/FormatSettings.h"
#include "db/DirectStatements.h"
#include "db/Query.h"
#include "memdata/MemTable.h"

namespace {

bool Goster(const QString &message)
{
    ShowWarningMessage(HataMetni(message));
    return false;
}

// The digits of text[from, from + count), -1 when one is not a digit.
int Rakamlar(const QString &text, int from, int count)
{
    // There is no bounds check here: the caller must have tested the length of the text before it
    // asks for a range.
    int value = 0;
    for (int i = from; i < from + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// The day of a date's text as SQLite keeps it and PostgreSQL writes it,
// "yyyy-MM-dd" with or without "HH:mm:ss[.fraction]" after a blank or a "T",
// read without a date parser; null for any other text.
QDate GunMetni(const QString &text)
{
    const qsizetype n = text.size();
    if (n < 10 || text[4] != u'-' || text[7] != u'-')
        return {};
    if (n > 10) {
        if ((text[10] != u' ' && text[10] != u'T') || n < 19 || text[13] != u':' ||
            text[16] != u':')
            return {};
        const int hour = Rakamlar(text, 11, 2), minute = Rakamlar(text, 14, 2),
                  second = Rakamlar(text, 17, 2);
        if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
            return {};
        // A length of 20 is a dot with no digit after it. The limit of 29 allows nine fraction
        // digits, at most 999999999, which still fits the int that Rakamlar builds.
        if (n > 19 &&
            (n == 20 || n > 29 || text[19] != u'.' || Rakamlar(text, 20, int(n) - 20) < 0))
            return {};
    }
    const int year = Rakamlar(text, 0, 4), month = Rakamlar(text, 5, 2), day = Rakamlar(text, 8, 2);
    if (year < 0 || month < 0 || day < 0)
        return {};
    // Digits alone do not make a day: "2024-02-30" gets this far and gives an invalid date, which
    // Gun then hands to the general conversion.
    return QDate(year, month, day);
}

} // namespace

bool TToptanOkuma::Oku(Database &db, const QString &sql, const SqlParams &params)
{
    // Clearing comes before the first possible failure, so an earlier result cannot be taken for
    // the one asked for now.
    m_fields.clear();
    m_rows.clear();
    // The cashier left the wait for the server: the statement is not sent.
    if (!EnsureLocalConnection())
        return Goster(BaglantiBeklemesiBirakildiMetni());
    QString error;
    const Dialect dialect = db.GetDialect();
    const QString text = ExpandSqlPlaceholders(sql, &error, &dialect);
    if (!error.isEmpty())
        return Goster(error);
    if (db.Direct()) {
        DirectResult r = db.DirectExec(text, params, DirectRead::Rows);
        if (!r.ok)
            return Goster(r.error);
        // Names are stored in upper case, as FieldIndex looks them up. If two columns share a
        // name, the later one replaces the earlier in the map.
        for (int i = 0; i < r.fields.size(); ++i)
            m_fields.insert(r.fields[i].name.toUpper(), i);
        m_rows = std::move(r.rows);
        return true;
    }
    Query q(db);
    if (!q.OpenSql(text, params))
        return Goster(q.LastError());
    for (int i = 0; i < q.FieldCount(); ++i)
        m_fields.insert(q.Fields()[i].name.toUpper(), i);
    m_rows.reserve(q.RecordCount());
    for (int r = 0; r < q.RecordCount(); ++r) {
        QVariantList row;
        row.reserve(q.FieldCount());
        for (int i = 0; i < q.FieldCount(); ++i)
            row << q.ValueAt(r, i);
        m_rows << std::move(row);
    }
    return true;
}

int TToptanOkuma::FieldIndex(const QString &name) const
{
    return m_fields.value(name.toUpper(), -1);
}

const QVariant &TToptanOkuma::Value(int row, int field) const
{
    // The static null gives the returned reference something lasting to point to. An index of -1
    // from FieldIndex ends here too, so a missing column reads as null. A reference into the rows
    // holds only until the next Oku.
    static const QVariant none;
    if (row < 0 || row >= m_rows.size() || field < 0 || field >= m_rows[row].size())
        return none;
    return m_rows[row][field];
}

QDate TGunler::Gun(const QVariant &tarih) const
{
    if (tarih.isNull())
        return {};
    switch (tarih.metaType().id()) {
    case QMetaType::QDateTime:
        return tarih.toDateTime().date();
    case QMetaType::QDate:
        return tarih.toDate();
    case QMetaType::QString:
        // Text in the expected form is read here without the general conversion; any other text
        // leaves the switch and goes to MemTable::Coerce.
        if (const QDate gun = GunMetni(tarih.toString()); gun.isValid())
            return gun;
        break;
    default:
        break;
    }
    static const FieldDef alan{QString(), FieldType::DateTime};
    return MemTable::Coerce(alan, tarih).toDateTime().date();
}

QVariant TGunler::Baslangic(const QDate &gun)
{
    if (!gun.isValid())
        return QDateTime();
    auto it = m_baslangic.find(gun.toJulianDay());
    if (it == m_baslangic.end())
        it = m_baslangic.insert(gun.toJulianDay(), QDateTime(gun, QTime(0, 0)));
    return *it;
}

QString TGunler::Metin(const QDate &gun)
{
    if (!gun.isValid())
        return {};
    // The text is made once for each different day, so a month of rows formats at most 31 texts
    // however many rows there are.
    auto it = m_metin.find(gun.toJulianDay());
    if (it == m_metin.end())
        it = m_metin.insert(gun.toJulianDay(), m_gunesTakvimi ? ShamsiTariheCevir(gun)
                                                              : FormatSettings::DateToStr(gun));
    return *it;
}

QString GunSutunu(const Database &db, const QString &column, const QString &alias)
{
    // The alias is used for PostgreSQL only. With the other engines the column keeps its own name,
    // so a caller that looks it up by alias must choose one equal to that name.
    return db.GetBackend() == Backend::PostgreSQL
               ? QStringLiteral("CAST(%1 AS VARCHAR(30)) AS %2").arg(column, alias)
               : column;
}
