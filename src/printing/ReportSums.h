#pragma once
// The long reports (months of lines) sum their lines in C++ over one streamed
// read instead of in SQL: the engines spend seconds on per-line expressions
// that C++ runs in milliseconds. The sums keep SQL's rules for NULLs.
#include <functional>
#include <optional>

#include <QString>
#include <QVariant>

#include "db/Database.h"
#include "db/DirectStatements.h"

class DirectRow;

namespace raporsatirlari {

using Sayi = std::optional<double>; // NULL as SQL keeps it

// SUM(x): NULLs are left out; NULL when no value was there.
struct SatirToplami
{
    double deger = 0;
    bool var = false;
    void Ekle(Sayi x)
    {
        if (x)
            deger += *x, var = true;
    }
    Sayi Deger() const { return var ? Sayi(deger) : std::nullopt; }
};

Sayi SayiOku(const DirectRow &r, int column);
inline QVariant Degeri(Sayi x)
{
    return x ? QVariant(*x) : QVariant();
}
// a + b and a - b with a NULL on either side giving NULL.
inline Sayi Arti(Sayi a, Sayi b)
{
    return a && b ? Sayi(*a + *b) : std::nullopt;
}
inline Sayi Eksi(Sayi a, Sayi b)
{
    return a && b ? Sayi(*a - *b) : std::nullopt;
}

// Streams the rows of `sql` (its macros expanded) to `satir`; false, with the
// driver's message shown as "Hata :", when the read failed.
bool Oku(Database &db, const QString &sql, const SqlParams &params,
         const std::function<void(const DirectRow &)> &satir);

} // namespace raporsatirlari
