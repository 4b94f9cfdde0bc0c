/*
 * Reads a streamed column as an optional number and passes the rows of a query to a callback,
 * warning the user when the read fails.
 */
#include "ReportSums.h"

#include "MessageHelpers.h"
#include "db/Query.h"

namespace raporsatirlari {

Sayi SayiOku(const DirectRow &r, int column)
{
    return r.IsNull(column) ? std::nullopt : Sayi(r.Number(column));
}

bool Oku(Database &db, const QString &sql, const SqlParams &params,
         const std::function<void(const DirectRow &)> &satir)
{
    QString hata;
    if (StreamRows(db, sql, params, satir, hata))
        return true;
    ShowWarningMessage(HataMetni(hata));
    return false;
}

} // namespace raporsatirlari
