#pragma once

#include <QDate>
#include <QString>
#include <QtGlobal>

class Database;
class Dialect;

// Promotion rules that single out one item (`BV_PROMOTION`). A rule is active
// while the server's current date and time lies between its `BEGDATE` and
// `ENDDATE`. They read the given connection (the session's store connection when
// none), show a failing query as "Hata :" and answer false; nothing raises.

// The SQL condition that the date's weekday column allows it, NULL counting as
// allowed: " COALESCE(MONDAY,1) = 1 " for a Monday and so on to SUNDAY.
QString HaftaGunuKosulu(const QDate &date);
// The same for today (the program's clock).
QString BugunHaftaGunuKosulu();

// The item earns no points: an active points rule (`TYPE_` 0, `LINETYPE` 111).
bool PuanHaricMalzemeMi(int itemRef, Database *connection = nullptr);
// The item has an active line promotion today (`TYPE_` 1, `LINETYPE` 110).
bool PromosyonluMalzemeMi(int itemRef, Database *connection = nullptr);
// The same test as a scalar subquery on an item column of an outer query: the
// lowest such rule's LOGICALREF, NULL when there is none.
QString PromosyonluMalzemeAltSorgusu(const QString &itemRefColumn, const Dialect &dialect);
// No discount may be given on the item: an active no-discount rule today (`TYPE_` 1,
// `LINETYPE` 113) naming its shelf code (`GROUPTYPE` 1), its item reference
// (`GROUPTYPE` 12) or its category code (`GROUPTYPE` 9) in `GROUPVALUE`.
bool IndirimYasakliMalzemeMi(int itemRef, const QString &shelfCode, const QString &categoryCode,
                             Database *connection = nullptr);

// Raised each time a promotion package replaces rows of `BV_PROMOTION`, on any
// thread: whoever keeps rules or their look-ups reads them again when it has moved.
quint64 PromosyonKurallariNesli();
void PromosyonKurallariDegisti();
