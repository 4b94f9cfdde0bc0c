#pragma once

#include <QString>

#include "ReportLayout.h"

class QPainter;

// Where laid-out pages go. Printer, preview and spreadsheet devices implement
// the same interface.
namespace report {

class ReportDevice
{
public:
    virtual ~ReportDevice() = default;
    virtual bool Write(const LayoutDocument &document, QString &error) = 0;
};

// Draws one page on a painter whose unit is `dotsPerMm` device pixels.
void PaintPage(QPainter &painter, const LayoutPage &page, double dotsPerMm);
// The page on white at a resolution; a preview's zoom is a resolution too.
QImage PageImage(const LayoutPage &page, double dotsPerInch);

class PdfDevice : public ReportDevice
{
public:
    explicit PdfDevice(QString path)
        : m_path(std::move(path))
    {
    }
    bool Write(const LayoutDocument &document, QString &error) override;

private:
    QString m_path;
};

// One PNG per page: the path itself for page 1, "name-2.png" … after it.
class PngDevice : public ReportDevice
{
public:
    explicit PngDevice(QString path, int dpi = 150)
        : m_path(std::move(path))
        , m_dpi(dpi)
    {
    }
    bool Write(const LayoutDocument &document, QString &error) override;
    static QString PagePath(const QString &path, int page);

private:
    QString m_path;
    int m_dpi;
};

// Pages, items, texts and positions as JSON, for diagnosis.
class JsonDevice : public ReportDevice
{
public:
    explicit JsonDevice(QString path)
        : m_path(std::move(path))
    {
    }
    bool Write(const LayoutDocument &document, QString &error) override;

private:
    QString m_path;
};

} // namespace report
