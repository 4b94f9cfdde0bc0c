/*
 * Puts finished layout pages on an output: a PDF, one PNG per page, or a JSON dump. Layout
 * positions are millimetres from the paper's top-left corner; PaintPage scales them to dots and
 * serves both the PDF writer and PageImage, which the PNG writer calls. A layout that failed
 * produces no PDF or PNG, while the JSON is written with the error in it and still reports
 * failure.
 */
#include "ReportDevice.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextOption>

#include <cmath>

namespace report {

namespace {

QRectF Scaled(const QRectF &mm, double k)
{
    return QRectF(mm.x() * k, mm.y() * k, mm.width() * k, mm.height() * k);
}

} // namespace

// Items are drawn in list order, so later ones cover earlier ones. Fonts are set in points and
// resolved by the painter's device, not by k: the device's resolution has to match k, or text and
// boxes scale apart.
void PaintPage(QPainter &painter, const LayoutPage &page, double k)
{
    for (const LayoutItem &item : page.items) {
        const QRectF r = Scaled(item.rect, k);
        switch (item.kind) {
        case LayoutItem::Kind::Text: {
            if (item.text.isEmpty())
                break;
            painter.setFont(ReportFont(item.font));
            painter.setPen(Qt::black);
            Qt::Alignment align = item.align == Align::Center  ? Qt::AlignHCenter
                                  : item.align == Align::Right ? Qt::AlignRight
                                                               : Qt::AlignLeft;
            QTextOption option(align | Qt::AlignTop);
            // The layout has already split wrapped text into one item per line; wrapping again
            // here could break a line that measures slightly wider on this device.
            option.setWrapMode(QTextOption::NoWrap);
            // Without AlignAbsolute, Qt mirrors the alignment: a "left" label
            // of a right-to-left text starts at the right edge.
            if (item.rightToLeft)
                option.setTextDirection(Qt::RightToLeft);
            painter.drawText(r, item.text, option);
            break;
        }
        case LayoutItem::Kind::Line:
            // At least one device unit wide: 0.1 mm at 150 dpi is 0.59 pixels and is raised to 1.
            painter.setPen(QPen(Qt::black, std::max(item.penWidth * k, 1.0)));
            painter.drawLine(r.topLeft(), r.bottomRight());
            break;
        case LayoutItem::Kind::Rectangle:
            painter.setPen(QPen(Qt::black, std::max(item.penWidth * k, 1.0)));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(r);
            break;
        case LayoutItem::Kind::Image:
            if (!item.image.isNull()) {
                // Barcodes keep sharp modules and their proportions.
                QSizeF size = QSizeF(item.image.size()).scaled(r.size(), Qt::KeepAspectRatio);
                painter.drawImage(QRectF(r.topLeft(), size), item.image);
            }
            break;
        }
    }
}

bool PdfDevice::Write(const LayoutDocument &document, QString &error)
{
    if (!document.ok()) {
        error = document.error;
        return false;
    }
    QPdfWriter writer(m_path);
    writer.setCreator(QStringLiteral("Brevon Ruvo"));
    writer.setResolution(1200);
    const double k = writer.resolution() / 25.4;
    QPainter painter;
    for (int i = 0; i < document.pages.size(); ++i) {
        const LayoutPage &page = document.pages[i];
        // The size applies to the next page started, so it is set before begin() for page 1 and
        // before newPage() for the others. ExactMatch keeps Qt from snapping to a standard size
        // that is nearly the same.
        writer.setPageSize(QPageSize(QSizeF(page.width, page.height), QPageSize::Millimeter,
                                     QString(), QPageSize::ExactMatch));
        // Item positions already include the report's margins, so margins of the writer's own
        // would shift everything.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        if (i == 0) {
            if (!painter.begin(&writer)) {
                error = QStringLiteral("PDF yazılamadı: ") + m_path;
                return false;
            }
        } else {
            writer.newPage();
        }
        PaintPage(painter, page, k);
    }
    if (document.pages.isEmpty() && !painter.begin(&writer)) {
        error = QStringLiteral("PDF yazılamadı: ") + m_path;
        return false;
    }
    painter.end();
    if (!QFileInfo::exists(m_path)) {
        error = QStringLiteral("PDF yazılamadı: ") + m_path;
        return false;
    }
    return true;
}

// A4 at 150 dpi gives 1240 x 1754 pixels. A null image comes back when none could be created, and
// saving it then fails in PngDevice::Write.
QImage PageImage(const LayoutPage &page, double dotsPerInch)
{
    const double k = dotsPerInch / 25.4;
    QImage image(int(std::lround(page.width * k)), int(std::lround(page.height * k)),
                 QImage::Format_RGB32);
    if (image.isNull())
        return image;
    // Set before the painter opens, because point sizes turn into pixels by this resolution. 150
    // dpi is 150 / 0.0254, rounded to 5906 dots per metre.
    image.setDotsPerMeterX(int(std::lround(dotsPerInch / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(dotsPerInch / 0.0254)));
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintPage(painter, page, k);
    return image;
}

QString PngDevice::PagePath(const QString &path, int page)
{
    if (page == 1)
        return path;
    // Only the last suffix is split off: "out/a.b.png" for page 2 gives "out/a.b-2.png".
    const QFileInfo info(path);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral("-%1.").arg(page) +
                               info.suffix());
}

bool PngDevice::Write(const LayoutDocument &document, QString &error)
{
    if (!document.ok()) {
        error = document.error;
        return false;
    }
    for (int i = 0; i < document.pages.size(); ++i) {
        const QImage image = PageImage(document.pages[i], m_dpi);
        if (!image.save(PagePath(m_path, i + 1), "PNG")) {
            error = QStringLiteral("Resim yazılamadı: ") + PagePath(m_path, i + 1);
            return false;
        }
    }
    return true;
}

bool JsonDevice::Write(const LayoutDocument &document, QString &error)
{
    QJsonObject root;
    if (!document.ok())
        root.insert(QStringLiteral("error"), document.error);
    QJsonArray pages;
    for (const LayoutPage &page : document.pages) {
        QJsonArray items;
        for (const LayoutItem &item : page.items) {
            // Indexed by the enum's number, so the order must follow LayoutItem::Kind.
            static const char *kinds[] = {"text", "line", "rect", "image"};
            QJsonObject o{{QStringLiteral("kind"), QLatin1String(kinds[int(item.kind)])},
                          {QStringLiteral("name"), item.component},
                          {QStringLiteral("band"), item.band},
                          {QStringLiteral("x"), item.rect.x()},
                          {QStringLiteral("y"), item.rect.y()},
                          {QStringLiteral("width"), item.rect.width()},
                          {QStringLiteral("height"), item.rect.height()}};
            // Barcode images carry their encoded value as text, so it shows up here too.
            if (item.kind == LayoutItem::Kind::Text || !item.text.isEmpty())
                o.insert(QStringLiteral("text"), item.text);
            items << o;
        }
        pages << QJsonObject{{QStringLiteral("width"), page.width},
                             {QStringLiteral("height"), page.height},
                             {QStringLiteral("items"), items}};
    }
    root.insert(QStringLiteral("pages"), pages);
    // QSaveFile replaces the target only in commit(), so a failed write leaves an earlier file as
    // it was.
    QSaveFile f(m_path);
    if (!f.open(QIODevice::WriteOnly)) {
        error = f.errorString();
        return false;
    }
    f.write(QJsonDocument(root).toJson(QJsonDocument::Indented));
    if (!f.commit()) {
        error = f.errorString();
        return false;
    }
    // A failed layout has its file written by now, yet the caller gets false and the layout's
    // error.
    return document.ok() || (error = document.error, false);
}

} // namespace report
