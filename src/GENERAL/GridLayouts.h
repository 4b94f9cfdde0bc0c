#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Looks stored in `BV_DESIGN` for every till of the store: grid layouts
// (`TYPE_` 10, by screen class and view name) and screen designs (`TYPE_` 9,
// by screen class). All on the session's store connection, UI thread only.

constexpr int kEkranTasarimiTipi = 9;
constexpr int kGridTasarimiTipi = 10;

// The stored layout of a grid view; false when there is none or the read
// failed (the failure is shown).
bool GridTasarimiOku(const QString &formClassName, const QString &viewName, QByteArray &layout);
// Updates the view's row (MODIFIEDDATE now) or inserts one (CREATEDDATE now);
// a failure is shown and gives false.
bool GridTasarimiKaydet(const QString &formClassName, const QString &viewName,
                        const QByteArray &layout);
// Deletes the view's rows, silently.
bool GridTasarimiSil(const QString &formClassName, const QString &viewName);

// One row of a screen design: a property of a component of a screen.
struct EkranTasarimSatiri
{
    QString FormName;
    QString ComponentName;
    QString Property; // "Left", "Top", "Width", "Height", "Tag", "Visible", "Caption",
                      // "Font.Name", "Font.Size", "Font.Color", "Font.Style", "Image", "Stretch"
    QString Value;
    QByteArray Image; // the picture of an "Image" row (PNG, JPEG or BMP)
};

// The design table as stored in `TEMPLATE`, and back; false for a text that
// is not a design table.
QByteArray EkranTasariminiYaz(const QList<EkranTasarimSatiri> &rows);
bool EkranTasariminiCoz(const QByteArray &bytes, QList<EkranTasarimSatiri> &rows);

// The stored design of a screen class; false when there is none or on any
// error (nothing is shown: a screen without its design keeps its own layout).
bool EkranTasarimiOku(const QString &formClassName, QList<EkranTasarimSatiri> &rows);
// Stores the design of a screen class (one row per class); a failure is shown.
bool EkranTasarimiKaydet(const QString &formClassName, const QList<EkranTasarimSatiri> &rows);
// Deletes the stored design of a screen class, silently.
bool EkranTasarimiSil(const QString &formClassName);
