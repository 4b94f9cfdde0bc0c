#pragma once

#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>

#include "ReportData.h"
#include "ReportTemplate.h"

// The laid-out pages every device draws: positions in mm from the paper's
// top left corner.
namespace report {

struct LayoutItem
{
    enum class Kind { Text, Line, Rectangle, Image };
    Kind kind = Kind::Text;
    QRectF rect;
    QString text;
    QString component;
    QString band; // the innermost band that printed it
    FontStyle font;
    Align align = Align::Left;
    bool rightToLeft = false;
    double penWidth = 0.2;
    QImage image;
};

struct LayoutPage
{
    double width = 0, height = 0;
    QList<LayoutItem> items;
};

struct LayoutDocument
{
    QList<LayoutPage> pages;
    QString error; // set when the report could not be laid out
    bool ok() const { return error.isEmpty(); }
};

struct LayoutOptions
{
    QDateTime now = QDateTime::currentDateTime();
    int maxPages = 5000;
    int maxMemoChars = 200000;
};

LayoutDocument LayOut(const ReportTemplate &report, const ReportData &data,
                      const LayoutOptions &options = {});

// The font family a design's family prints with ("Arial" → Liberation Sans).
QString SubstituteFamily(const QString &family);
// The font a component's style prints with.
QFont ReportFont(const FontStyle &style);

} // namespace report
