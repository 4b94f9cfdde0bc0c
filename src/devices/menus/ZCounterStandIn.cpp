/*
 * Advances the Z counter in the parameter row with the lowest LOGICALREF: 7 becomes 8. The new
 * CREATEDDATE is bound from the program's clock, not the database's.
 */
#include "ZCounterStandIn.h"

#include "SqlHelpers.h"
#include "app/Clock.h"

bool ZNoArttir()
{
    return ExecuteSql(
        QStringLiteral("UPDATE BV_GENPARAMS SET ZNO = CASE WHEN COALESCE(ZNO, 0) = 0 THEN 1 "
                       "ELSE ZNO END + 1, CREATEDDATE = :NOW WHERE LOGICALREF = "
                       "(SELECT MIN(LOGICALREF) FROM BV_GENPARAMS)"),
        {{QStringLiteral("NOW"), Clock::CurrentNow()}});
}
