/*
 * Reads, saves and deletes the rows of BV_DESIGN that hold grid layouts and screen designs. A grid
 * layout is kept as the bytes the caller gives, while a screen design goes through
 * EkranTasariminiYaz on its way in and EkranTasariminiCoz on its way out, as compact JSON. Both
 * kinds are saved by TasarimSatiriniYaz, which looks for a row first and then updates or inserts.
 * The select given to it is the one the matching read uses, so a save changes the row that the
 * next read finds.
 */
#include "GridLayouts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "Connections.h"
#include "MessageHelpers.h"
#include "SqlHelpers.h"
#include "app/Clock.h"
#include "db/Query.h"

namespace {

// The order by LOGICALREF decides between duplicates: the row with the lowest reference is both
// the one read and the one updated.
const QString kSelectGrid =
    QStringLiteral("SELECT LOGICALREF, TEMPLATE FROM BV_DESIGN XXNOLOCKXX "
                   "WHERE TYPE_ = :TYPE AND NAME_ = :NAME AND OBJ_NAME = :OBJ ORDER BY LOGICALREF");
const QString kSelectDesign =
    QStringLiteral("SELECT LOGICALREF, TEMPLATE FROM BV_DESIGN XXNOLOCKXX "
                   "WHERE TYPE_ = :TYPE AND NAME_ = :NAME ORDER BY LOGICALREF");

// Updates the first row found by `select` or inserts a new one.
bool TasarimSatiriniYaz(const QString &select, const SqlParams &key, const QString &objName,
                        const QByteArray &bytes)
{
    Database *db = LocalConnection();
    if (!db)
        return false;
    Query q(*db);
    QString error;
    // A false result means either no row or a failed query, and only the error text tells them
    // apart. Going on after a failure would insert a second row beside one that could not be read.
    const bool found = OpenQuery(select, q, key, true, true, &error);
    if (!found && !error.isEmpty())
        return false;
    const QDateTime now = Clock::CurrentNow();
    if (found) {
        return ExecuteSql(
            QStringLiteral("UPDATE BV_DESIGN SET TEMPLATE = :TEMPLATE, "
                           "MODIFIEDDATE = :NOW WHERE LOGICALREF = :REF"),
            {{QStringLiteral("TEMPLATE"), bytes},
             {QStringLiteral("NOW"), now},
             {QStringLiteral("REF"), q.FieldByName(QStringLiteral("LOGICALREF")).AsLargeInt()}});
    }
    // The key already carries the columns the select filters on. OBJ is set here because the key
    // of a screen design lacks it, while the INSERT below names it for both kinds.
    SqlParams params = key;
    params.insert(QStringLiteral("TEMPLATE"), bytes);
    params.insert(QStringLiteral("NOW"), now);
    params.insert(QStringLiteral("OBJ"), objName);
    return ExecuteSql(QStringLiteral("INSERT INTO BV_DESIGN (TYPE_, NAME_, OBJ_NAME, TEMPLATE, "
                                     "CREATEDDATE) VALUES (:TYPE, :NAME, :OBJ, :TEMPLATE, :NOW)"),
                      params);
}

} // namespace

bool GridTasarimiOku(const QString &formClassName, const QString &viewName, QByteArray &layout)
{
    layout.clear();
    Database *db = LocalConnection();
    if (!db)
        return false;
    Query q(*db);
    if (!OpenQuery(kSelectGrid, q,
                   {{QStringLiteral("TYPE"), kGridTasarimiTipi},
                    {QStringLiteral("NAME"), formClassName},
                    {QStringLiteral("OBJ"), viewName}}))
        return false;
    // A row whose TEMPLATE is empty counts as no layout, so the result is false although the row
    // was found.
    layout = q.FieldByName(QStringLiteral("TEMPLATE")).AsBytes();
    return !layout.isEmpty();
}

bool GridTasarimiKaydet(const QString &formClassName, const QString &viewName,
                        const QByteArray &layout)
{
    return TasarimSatiriniYaz(kSelectGrid,
                              {{QStringLiteral("TYPE"), kGridTasarimiTipi},
                               {QStringLiteral("NAME"), formClassName},
                               {QStringLiteral("OBJ"), viewName}},
                              viewName, layout);
}

bool GridTasarimiSil(const QString &formClassName, const QString &viewName)
{
    // All rows of the key go, not just the first: a duplicate left behind would become the first
    // row and bring an old layout back.
    return SqlCalistirSessiz(
        QStringLiteral("DELETE FROM BV_DESIGN WHERE NAME_ = :NAME AND OBJ_NAME = :OBJ "
                       "AND TYPE_ = :TYPE"),
        {{QStringLiteral("NAME"), formClassName},
         {QStringLiteral("OBJ"), viewName},
         {QStringLiteral("TYPE"), kGridTasarimiTipi}});
}

QByteArray EkranTasariminiYaz(const QList<EkranTasarimSatiri> &rows)
{
    QJsonArray array;
    for (const EkranTasarimSatiri &r : rows) {
        QJsonObject o;
        o.insert(QStringLiteral("FormName"), r.FormName);
        o.insert(QStringLiteral("ComponentName"), r.ComponentName);
        o.insert(QStringLiteral("Property"), r.Property);
        o.insert(QStringLiteral("Value"), r.Value);
        // JSON has no type for raw bytes, so the picture is stored as Base64 text. A row without
        // one gets no "Image" key, which the reader takes as an empty picture.
        if (!r.Image.isEmpty())
            o.insert(QStringLiteral("Image"), QString::fromLatin1(r.Image.toBase64()));
        array.append(o);
    }
    QJsonObject root;
    root.insert(QStringLiteral("BrevonRuvoScreenDesign"), 1);
    root.insert(QStringLiteral("Rows"), array);
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

bool EkranTasariminiCoz(const QByteArray &bytes, QList<EkranTasarimSatiri> &rows)
{
    rows.clear();
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    const QJsonObject root = doc.object();
    // toInt gives 0 for a marker that is missing or not a number, so JSON of another kind is
    // refused here before its rows are looked at.
    if (root.value(QStringLiteral("BrevonRuvoScreenDesign")).toInt() != 1 ||
        !root.value(QStringLiteral("Rows")).isArray())
        return false;
    // Texts longer than the table's 1000 characters are not a design of ours.
    const auto text = [](const QJsonObject &o, const char *key, QString &out) {
        // A missing key is accepted as empty text, but a number, a boolean or a null fails. A text
        // of 1000 characters passes and one of 1001 fails.
        const QJsonValue v = o.value(QLatin1String(key));
        if (!v.isString() && !v.isUndefined())
            return false;
        out = v.toString();
        return out.size() <= 1000;
    };
    for (const QJsonValue &v : root.value(QStringLiteral("Rows")).toArray()) {
        if (!v.isObject()) {
            rows.clear();
            return false;
        }
        const QJsonObject o = v.toObject();
        EkranTasarimSatiri r;
        QString image;
        if (!text(o, "FormName", r.FormName) || !text(o, "ComponentName", r.ComponentName) ||
            !text(o, "Property", r.Property) || !text(o, "Value", r.Value)) {
            // One bad row discards the rows already read, so a caller gets a whole design or an
            // empty list, not a part of one.
            rows.clear();
            return false;
        }
        const QJsonValue img = o.value(QStringLiteral("Image"));
        // An "Image" that is not a string leaves the picture empty and does not fail the design,
        // unlike the four texts above.
        if (img.isString())
            r.Image = QByteArray::fromBase64(img.toString().toLatin1());
        rows.append(r);
    }
    return true;
}

bool EkranTasarimiOku(const QString &formClassName, QList<EkranTasarimSatiri> &rows)
{
    rows.clear();
    Database *db = LocalConnection();
    if (!db)
        return false;
    Query q(*db);
    QString error;
    if (!OpenQuery(
            kSelectDesign, q,
            {{QStringLiteral("TYPE"), kEkranTasarimiTipi}, {QStringLiteral("NAME"), formClassName}},
            true, false, &error))
        return false;
    return EkranTasariminiCoz(q.FieldByName(QStringLiteral("TEMPLATE")).AsBytes(), rows);
}

bool EkranTasarimiKaydet(const QString &formClassName, const QList<EkranTasarimSatiri> &rows)
{
    // The select does not filter on OBJ_NAME, so the class's row is found whatever that column
    // holds; the empty name is used only when a row is inserted.
    return TasarimSatiriniYaz(
        kSelectDesign,
        {{QStringLiteral("TYPE"), kEkranTasarimiTipi}, {QStringLiteral("NAME"), formClassName}},
        QString(), EkranTasariminiYaz(rows));
}

bool EkranTasarimiSil(const QString &formClassName)
{
    return SqlCalistirSessiz(
        QStringLiteral("DELETE FROM BV_DESIGN WHERE NAME_ = :NAME AND TYPE_ = :TYPE"),
        {{QStringLiteral("NAME"), formClassName}, {QStringLiteral("TYPE"), kEkranTasarimiTipi}});
}
