#pragma once

#include <memory>

#include <QString>
#include <QVariant>

#include "db/Database.h"

// The rows of one statement, one after another, each value as Qt's driver
// gives it and whether it is the value the row before had in that column: a
// long list whose values repeat from row to row makes each of them once. On
// SQLite a statement without values is read straight from the engine's
// library, without a value made per column and row; otherwise through Qt.
class TSatirOkuyucu
{
public:
    explicit TSatirOkuyucu(Database &db);
    ~TSatirOkuyucu();
    TSatirOkuyucu(const TSatirOkuyucu &) = delete;
    TSatirOkuyucu &operator=(const TSatirOkuyucu &) = delete;

    // False with the driver's message in Hata().
    bool Ac(const QString &sql, const SqlParams &params = {});
    // The next row; false at the end and on a failure (Hata() then says it).
    bool Sonraki();
    int KolonSayisi() const;
    QString KolonAdi(int kolon) const; // upper case
    // The column's value differs from the row before's (always on the first row).
    bool Degisti(int kolon) const;
    // The value of the current row; made once per change of the column.
    const QVariant &Deger(int kolon);
    const QString &Hata() const;

    class Kaynak;

private:
    std::unique_ptr<Kaynak> m_kaynak;
    Database &m_db;
    QString m_hata;
};
