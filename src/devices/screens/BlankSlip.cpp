/*
 * Prints a page with one blank: BosFisYazdir picks the default printer, and BosFisSayfasiniYazdir
 * sets the page, paints it and reports failure by its result.
 */
#include "BlankSlip.h"

#include <QFont>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

// A receipt roll's width; the height only has to hold the one label.
const QSizeF kSayfaMm(80.0, 20.0);
constexpr double kKenarMm = 6.35;

} // namespace

bool BosFisSayfasiniYazdir(QPrinter &yazici)
{
    const QPageLayout sayfa(
        QPageSize(kSayfaMm, QPageSize::Millimeter, QStringLiteral("BosFis"), QPageSize::ExactMatch),
        QPageLayout::Portrait, QMarginsF(0, 0, kKenarMm, kKenarMm), QPageLayout::Millimeter);
    // Must come before the painter begins, since a running print job keeps its layout.
    if (!yazici.setPageLayout(sayfa))
        return false;
    QPainter p;
    if (!p.begin(&yazici))
        return false;
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(1);
    p.setFont(font);
    // The point is the text's baseline; the ascent keeps the blank below the page's top edge.
    p.drawText(QPointF(0, p.fontMetrics().ascent()), QStringLiteral(" "));
    return p.end();
}

void BosFisYazdir()
{
    try {
        const QPrinterInfo varsayilan = QPrinterInfo::defaultPrinter();
        if (varsayilan.isNull())
            return;
        QPrinter yazici(varsayilan, QPrinter::HighResolution);
        BosFisSayfasiniYazdir(yazici);
    } catch (...) {
    }
}
