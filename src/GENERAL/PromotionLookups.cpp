/*
 * Builds and runs the BV_PROMOTION checks for an item and keeps a generation number for the rules.
 * Each check passes a select to KayitVarMi, so a failed read gives the same answer as no rule. The
 * weekday condition is part of the line-promotion and no-discount checks but not of the points
 * one. The generation number is only raised and read here; the look-ups do not consult it.
 */
#include "PromotionLookups.h"

#include <atomic>

#include "LookupQuery.h"
#include "app/Clock.h"

namespace {

// Both ends of the period are included. The outer blanks matter, because the text is glued between
// SQL words such as "AND".
const char *const kActive = " BEGDATE <= XXNOWXX AND ENDDATE >= XXNOWXX ";

// Starts at 1, so a reader whose remembered number begins at 0 sees a change at once.
std::atomic<quint64> g_nesil{1};

} // namespace

QString HaftaGunuKosulu(const QDate &date)
{
    static const char *const columns[] = {"MONDAY", "TUESDAY",  "WEDNESDAY", "THURSDAY",
                                          "FRIDAY", "SATURDAY", "SUNDAY"};
    // Qt counts Monday as 1 and Sunday as 7, so Wednesday (3) picks columns[2]. An invalid date
    // has day 0, which would index before the array, and is therefore treated as a Monday.
    const int day = date.isValid() ? date.dayOfWeek() : 1;
    return QStringLiteral(" COALESCE(%1,1) = 1 ").arg(QLatin1String(columns[day - 1]));
}

QString BugunHaftaGunuKosulu()
{
    return HaftaGunuKosulu(Clock::CurrentNow().date());
}

bool PuanHaricMalzemeMi(int itemRef, Database *connection)
{
    return KayitVarMi(connection,
                      QStringLiteral("SELECT LOGICALREF FROM BV_PROMOTION XXNOLOCKXX"
                                     " WHERE TYPE_ = 0 AND LINETYPE = 111 AND ITEMREF = :ITEMREF"
                                     " AND") +
                          QLatin1String(kActive),
                      {{QStringLiteral("ITEMREF"), itemRef}});
}

QString PromosyonluMalzemeAltSorgusu(const QString &itemRefColumn, const Dialect &dialect)
{
    // itemRefColumn enters the SQL as text and must name a column of the outer query. The weekday
    // column gets the rule table's alias, so that it cannot be confused with an outer column:
    // "COALESCE(MONDAY,1)" becomes "COALESCE(PRM110.MONDAY,1)".
    return dialect.SmallestSubquery(
        QStringLiteral("PRM110.LOGICALREF"),
        QStringLiteral("FROM BV_PROMOTION PRM110 XXNOLOCKXX"
                       " WHERE PRM110.TYPE_ = 1 AND PRM110.LINETYPE = 110 AND PRM110.ITEMREF = ") +
            itemRefColumn +
            QStringLiteral(" AND PRM110.BEGDATE <= XXNOWXX AND PRM110.ENDDATE >= XXNOWXX AND") +
            BugunHaftaGunuKosulu().replace(QLatin1String("COALESCE("),
                                           QLatin1String("COALESCE(PRM110.")));
}

bool PromosyonluMalzemeMi(int itemRef, Database *connection)
{
    // Reference 0 is answered without a query.
    if (itemRef == 0)
        return false;
    return KayitVarMi(connection,
                      QStringLiteral("SELECT LOGICALREF FROM BV_PROMOTION XXNOLOCKXX"
                                     " WHERE TYPE_ = 1 AND LINETYPE = 110 AND ITEMREF = :ITEMREF"
                                     " AND") +
                          QLatin1String(kActive) + QStringLiteral("AND") + BugunHaftaGunuKosulu(),
                      {{QStringLiteral("ITEMREF"), itemRef}});
}

bool IndirimYasakliMalzemeMi(int itemRef, const QString &shelfCode, const QString &categoryCode,
                             Database *connection)
{
    // One matching rule of the three kinds is enough. The item reference is bound as text because
    // GROUPVALUE is the same column that is compared with the shelf and category codes.
    return KayitVarMi(connection,
                      QStringLiteral("SELECT LOGICALREF FROM BV_PROMOTION XXNOLOCKXX"
                                     " WHERE TYPE_ = 1 AND LINETYPE = 113 AND") +
                          QLatin1String(kActive) + QStringLiteral("AND") + BugunHaftaGunuKosulu() +
                          QStringLiteral("AND ((GROUPTYPE = 1 AND GROUPVALUE = :SHELF)"
                                         " OR (GROUPTYPE = 12 AND GROUPVALUE = :ITEMREF)"
                                         " OR (GROUPTYPE = 9 AND GROUPVALUE = :CATEGORY))"),
                      {{QStringLiteral("ITEMREF"), QString::number(itemRef)},
                       {QStringLiteral("SHELF"), shelfCode},
                       {QStringLiteral("CATEGORY"), categoryCode}});
}

quint64 PromosyonKurallariNesli()
{
    return g_nesil.load(std::memory_order_acquire);
}

void PromosyonKurallariDegisti()
{
    // Call it after the new rows are in place: a thread that reads the raised number also sees
    // what this thread wrote to memory before raising it.
    g_nesil.fetch_add(1, std::memory_order_acq_rel);
}
