/*
 * Answers single questions about items, variants and barcodes, with one query per call and nothing
 * kept between calls. Most functions pass a statement to IlkDegeriGetir and turn a null result
 * into their neutral value. The plain text columns of BV_ITEMS share MalzemeAlaniGetir, and the
 * single barcode factors share BarkodKatsayisiGetir. BarkodKatsayilariGetir and MalzemeKaydiVarMi
 * use other helpers, since the first needs two columns of one row and the second only whether a
 * row exists.
 */
#include "ItemLookups.h"

#include <cmath>

#include "LookupQuery.h"
#include "db/Query.h"
#include "RoutinesNumbers.h"

namespace {

SqlParams ItemRef(int itemRef)
{
    return {{QStringLiteral("ITEMREF"), itemRef}};
}

// One text column of the item's row; the column is a code constant of this file.
QString MalzemeAlaniGetir(const char *column, int itemRef, Database *connection)
{
    // A column name cannot be bound as a parameter, so it is put into the text, while the
    // reference is bound. If an item has several rows, the one with the lowest LOGICALREF answers.
    const QVariant value = IlkDegeriGetir(connection,
                                          QStringLiteral("SELECT %1 FROM BV_ITEMS XXNOLOCKXX"
                                                         " WHERE ITEMREF = :ITEMREF"
                                                         " ORDER BY LOGICALREF")
                                              .arg(QLatin1String(column)),
                                          ItemRef(itemRef));
    return value.isNull() ? QString() : value.toString();
}

double BarkodKatsayisiGetir(const char *column, const QString &barcode, Database *connection)
{
    // The trimming serves this test alone: the query gets the barcode as it was passed, with any
    // blanks around it.
    if (barcode.trimmed().isEmpty())
        return 1.0;
    const QVariant value = IlkDegeriGetir(connection,
                                          QStringLiteral("SELECT %1 FROM BV_BARCODE XXNOLOCKXX"
                                                         " WHERE BARCODE = :BARCODE")
                                              .arg(QLatin1String(column)),
                                          {{QStringLiteral("BARCODE"), barcode}}, false);
    const double factor = DegerSayiyaCevir(value);
    // A zero factor would silently zero the quantity it multiplies.
    return std::isfinite(factor) && factor > 0 ? factor : 1.0;
}

} // namespace

bool MalzemeKaydiVarMi(const QString &key, int kind, Database *connection)
{
    // This is the name of the bound parameter that the four statements share, not the value looked
    // for.
    const QString value = QStringLiteral("KEY");
    switch (kind) {
    case 1:
        return KayitVarMi(connection,
                          QStringLiteral("SELECT LOGICALREF FROM BV_BARCODE XXNOLOCKXX"
                                         " WHERE BARCODE = :KEY"),
                          {{value, key}});
    case 2:
    case 3:
    case 4: {
        // References are integers: a text that is not one names no row.
        bool number = true;
        // Kind 4 skips the conversion because an item code is free text, and `number` then stays
        // true. For kinds 2 and 3, " 42 " gives 42, while "12A", an empty text or a number too
        // large for an int gives false without a query.
        const int ref = kind == 4 ? 0 : key.trimmed().toInt(&number);
        if (!number)
            return false;
        const QString sql = kind == 2 ? QStringLiteral("SELECT LOGICALREF FROM BV_ITEMS XXNOLOCKXX"
                                                       " WHERE ITEMREF = :KEY")
                            : kind == 3
                                ? QStringLiteral("SELECT LOGICALREF FROM BV_VARIANT"
                                                 " XXNOLOCKXX WHERE VARIANTREF = :KEY")
                                : QStringLiteral("SELECT LOGICALREF FROM BV_ITEMS XXNOLOCKXX"
                                                 " WHERE ITEMCODE = :KEY");
        // A reference is bound as an integer and a code as text, so the code "007" keeps its zeros
        // in the comparison.
        return KayitVarMi(connection, sql, {{value, kind == 4 ? QVariant(key) : QVariant(ref)}});
    }
    default:
        return false;
    }
}

QString MalzemeKoduGetir(int itemRef, Database *connection)
{
    return MalzemeAlaniGetir("ITEMCODE", itemRef, connection);
}

QString MalzemeAdiGetir(int itemRef, Database *connection)
{
    return MalzemeAlaniGetir("ITEMNAME", itemRef, connection);
}

QString MalzemeGrupKoduGetir(int itemRef, Database *connection)
{
    return MalzemeAlaniGetir("GRPCODE", itemRef, connection);
}

QString UreticiKoduGetir(int itemRef, Database *connection)
{
    return MalzemeAlaniGetir("PRODUCERCODE", itemRef, connection);
}

QString TedarikciKoduGetir(int itemRef, Database *connection)
{
    return MalzemeAlaniGetir("SUPPLIERCODE", itemRef, connection);
}

QString ReyonKoduGetir(int itemRef, Database *connection)
{
    return MalzemeAlaniGetir("RYNCODE", itemRef, connection);
}

int MalzemeDurumuGetir(int itemRef, Database *connection)
{
    const QVariant value = IlkDegeriGetir(connection,
                                          QStringLiteral("SELECT ITEMSTATUS FROM BV_ITEMS"
                                                         " XXNOLOCKXX WHERE ITEMREF = :ITEMREF"
                                                         " ORDER BY LOGICALREF"),
                                          ItemRef(itemRef));
    // An item without a row, a null status and a stored 0 all give 0, so a caller cannot tell them
    // apart here.
    return value.isNull() ? 0 : value.toInt();
}

QString MalzemeOzelKoduGetir(int itemRef, Database *connection)
{
    // The LEFT JOIN keeps an item that has no special code: its row comes back with a null CODE,
    // which ends as empty text. The order takes the item's first row, then the first special code
    // of that row.
    const QVariant value = IlkDegeriGetir(connection,
                                          QStringLiteral("SELECT S.CODE FROM BV_ITEMS I XXNOLOCKXX"
                                                         " LEFT JOIN BV_ITMSPECODES S XXNOLOCKXX"
                                                         " ON S.ITEMREF = I.ITEMREF"
                                                         " WHERE I.ITEMREF = :ITEMREF"
                                                         " ORDER BY I.LOGICALREF, S.LOGICALREF"),
                                          ItemRef(itemRef));
    return value.isNull() ? QString() : value.toString();
}

QString VaryantAdiGetir(int variantRef, Database *connection)
{
    const QVariant value =
        IlkDegeriGetir(connection,
                       QStringLiteral("SELECT VARIANTNAME FROM BV_VARIANT"
                                      " XXNOLOCKXX WHERE VARIANTREF = :VARIANTREF"
                                      " ORDER BY LOGICALREF"),
                       {{QStringLiteral("VARIANTREF"), variantRef}});
    return value.isNull() ? QString() : value.toString();
}

double BarkodKatsayi1Getir(const QString &barcode, Database *connection)
{
    return BarkodKatsayisiGetir("CONVFACT1", barcode, connection);
}

double BarkodKatsayi2Getir(const QString &barcode, Database *connection)
{
    return BarkodKatsayisiGetir("CONVFACT2", barcode, connection);
}

std::pair<double, double> BarkodKatsayilariGetir(const QString &barcode, Database *connection)
{
    if (barcode.trimmed().isEmpty())
        return {1.0, 1.0};
    // The Query below needs a database to be built on, so the connection is resolved here; when
    // there is none, both factors are 1.
    Database *db = OkunacakBaglanti(connection);
    if (!db)
        return {1.0, 1.0};
    Query q(*db);
    if (!IlkSatiriGetir(connection,
                        QStringLiteral("SELECT CONVFACT1, CONVFACT2 FROM BV_BARCODE XXNOLOCKXX"
                                       " WHERE BARCODE = :BARCODE"),
                        {{QStringLiteral("BARCODE"), barcode}}, q, false))
        return {1.0, 1.0};
    // The index follows the column order of the SELECT above, 0 for CONVFACT1 and 1 for CONVFACT2,
    // so the two must be changed together. Each factor falls back on its own: stored values of 6
    // and 0 give {6, 1}.
    const auto katsayi = [&q](int i) {
        const double factor = DegerSayiyaCevir(q.FieldByIndex(i).Value());
        return std::isfinite(factor) && factor > 0 ? factor : 1.0;
    };
    return {katsayi(0), katsayi(1)};
}

double MalzemeKdvOraniGetir(int itemRef, int wholesaleFlag, Database *connection, bool *ok)
{
    bool failed = false;
    // Only a flag of exactly 1 picks the wholesale department; any other value reads D1. The LEFT
    // JOINs keep the item's row when a department is missing, so that case gives a null rate and
    // not a failed query.
    const QVariant value = IlkDegeriGetir(
        connection,
        QStringLiteral("SELECT %1 FROM BV_ITEMS I XXNOLOCKXX"
                       " LEFT JOIN BV_DEPARTMENT D1 XXNOLOCKXX ON D1.CODE = I.KDVDEPNR"
                       " LEFT JOIN BV_DEPARTMENT D2 XXNOLOCKXX ON D2.CODE = I.TOPKDVDEPNR"
                       " WHERE I.ITEMREF = :ITEMREF ORDER BY I.LOGICALREF")
            .arg(wholesaleFlag == 1 ? QLatin1String("D2.VAT") : QLatin1String("D1.VAT")),
        ItemRef(itemRef), true, &failed);
    // An item that is not found still sets `ok` to true, as only a failed query clears it. The
    // returned rate alone does not show the difference.
    if (ok)
        *ok = !failed;
    return DegerSayiyaCevir(value);
}
