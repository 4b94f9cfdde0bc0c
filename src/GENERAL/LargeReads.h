#pragma once

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include "db/Database.h"

// Reads for lists of a whole month: the rows as the engine gives them, each
// value converted once into the list's own table, without a query table
// between that would parse every date and copy every value first.

// The rows of one statement with the macros expanded, the columns found by
// name. After a failure (its message shown, as OpenQuery shows it) no row is
// kept.
class TToptanOkuma
{
public:
    bool Oku(Database &db, const QString &sql, const SqlParams &params);
    int RecordCount() const { return int(m_rows.size()); }
    // -1 for a column the statement does not give; names ignore case.
    int FieldIndex(const QString &name) const;
    const QVariant &Value(int row, int field) const;

private:
    QHash<QString, int> m_fields;
    QList<QVariantList> m_rows;
};

// The days of a period: the day of a stored date, its start and its text
// (solar with `gunesTakvimi`), each made once a day.
class TGunler
{
public:
    explicit TGunler(bool gunesTakvimi)
        : m_gunesTakvimi(gunesTakvimi)
    {
    }
    // The day of a date as the engine gave it (SQLite's text or a date and
    // time); null for an empty or unreadable one.
    QDate Gun(const QVariant &tarih) const;
    // The day at 00:00 (an invalid date and time for a null day).
    QVariant Baslangic(const QDate &gun);
    QString Metin(const QDate &gun);

private:
    bool m_gunesTakvimi;
    QHash<qint64, QDateTime> m_baslangic;
    QHash<qint64, QString> m_metin;
};

// A date column of a large read that only its day is taken from: PostgreSQL
// hands it over as text (named `alias`), so that no date and time is made for
// each row; the other engines give it as they keep it.
QString GunSutunu(const Database &db, const QString &column, const QString &alias);
