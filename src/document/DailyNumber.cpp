#include "DailyNumber.h"

#include "LookupQuery.h"
#include "app/Clock.h"

int GunlukFisNoGetir(Database *connection)
{
    // A range on DATE_ instead of its date part: the same day on every engine,
    // and the index on the column still serves.
    const QDate bugun = Clock::CurrentNow().date();
    bool basarisiz = false;
    const QVariant enBuyuk =
        IlkDegeriGetir(connection,
                       QStringLiteral("SELECT MAX(FICHENO) FROM BV_STFICHE XXNOLOCKXX "
                                      "WHERE DATE_ >= :GUNBASI AND DATE_ < :ERTESIGUN"),
                       {{QStringLiteral("GUNBASI"), bugun.startOfDay()},
                        {QStringLiteral("ERTESIGUN"), bugun.addDays(1).startOfDay()}},
                       true, &basarisiz);
    if (basarisiz || enBuyuk.isNull())
        return 1;
    return enBuyuk.toInt() + 1;
}
