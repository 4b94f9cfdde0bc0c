/*
 * Prints laid-out pages through QPrinter and QPainter. Print checks the document, settles on a
 * queue, sets up the printer, lets the caller confirm or change it, and then paints page after
 * page. The outcome is kept in m_result and the queue name in m_used, both reset at the start of a
 * run. Write reduces the outcome to success or failure.
 */
#include "ReportPrinter.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>

namespace report {

namespace {

// Qt's CUPS engine takes job options (key, value, key, value …) under this
// key; Qt Print Support declares it in a private header only.
const auto kCupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// The size is passed as it stands and the orientation stays portrait, so a 297 x 210 page is
// simply wider than tall and is not turned again. The exact match keeps a size near a standard one
// from being replaced by it.
QPageLayout PageLayoutOf(const LayoutPage &page)
{
    return QPageLayout(QPageSize(QSizeF(page.width, page.height), QPageSize::Millimeter, QString(),
                                 QPageSize::ExactMatch),
                       QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// For a blank bin, this exact Turkish text or "auto" in any letter case, no tray option is sent.
bool IsAutomaticBin(const QString &bin)
{
    return bin.trimmed().isEmpty() || bin == QStringLiteral("Otomatik Seç") ||
           bin.compare(QLatin1String("auto"), Qt::CaseInsensitive) == 0;
}

} // namespace

PrinterDevice::PrinterDevice(QString printerName, PrintOptions options)
    : m_name(std::move(printerName))
    , m_options(std::move(options))
{
}

PrinterDevice::PrinterDevice(const PageSetup &page, PrintOptions options)
    : m_name(page.printer)
    , m_options(std::move(options))
{
    // A bin given in the options wins over the template's.
    if (m_options.bin.isEmpty())
        m_options.bin = page.bin;
}

bool PrinterDevice::IsDefaultName(const QString &name)
{
    return name.trimmed().isEmpty() || name.trimmed() == QLatin1String("Default");
}

PrintResult PrinterDevice::Print(const LayoutDocument &document, QString &error)
{
    // Failed is the starting value, so each error return below can hand back m_result without
    // setting it.
    m_result = PrintResult::Failed;
    m_used.clear();
    if (!document.ok()) {
        error = document.error;
        return m_result;
    }
    if (document.pages.isEmpty()) {
        error = QStringLiteral("Yazdırılacak sayfa yok.");
        return m_result;
    }
    QString name = m_name.trimmed();
    if (IsDefaultName(name)) {
        name = QPrinterInfo::defaultPrinterName();
        if (name.isEmpty()) {
            error = QStringLiteral("Varsayılan yazıcı tanımlı değil.");
            return m_result;
        }
    } else if (!QPrinterInfo::availablePrinterNames().contains(name)) {
        // QPrinter would print to a PDF file of that name instead.
        error = QStringLiteral("Yazıcı bulunamadı: ") + name;
        return m_result;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::NativeFormat);
    printer.setPrinterName(name);
    if (!printer.isValid()) {
        error = QStringLiteral("Yazıcı bulunamadı: ") + name;
        return m_result;
    }
    printer.setDocName(m_options.documentName);
    // Puts the origin at the paper's corner, not at the corner of the printable area.
    printer.setFullPage(true);
    // Zero or negative counts print one copy.
    printer.setCopyCount(std::max(1, m_options.copies));
    // Must be set before painting begins, because begin() opens the first page with the layout
    // then in force.
    printer.setPageLayout(PageLayoutOf(document.pages.first()));
    if (!IsAutomaticBin(m_options.bin)) {
        printer.printEngine()->setProperty(kCupsOptions,
                                           QStringList{QStringLiteral("InputSlot"), m_options.bin});
    }
    // Without a callback printing goes ahead. A cancel leaves the error text untouched.
    if (m_options.askPrinter && !m_options.askPrinter(printer)) {
        m_result = PrintResult::Cancelled;
        return m_result;
    }
    // Read back from the printer because the callback may have chosen another queue.
    m_used = printer.printerName();
    QPainter painter;
    for (int i = 0; i < document.pages.size(); ++i) {
        const LayoutPage &page = document.pages[i];
        if (i > 0) {
            // A new layout takes effect with the next newPage(), so the order of these two calls
            // gives each page its own size.
            printer.setPageLayout(PageLayoutOf(page));
            printer.newPage();
        } else if (!painter.begin(&printer)) {
            error = QStringLiteral("Yazıcıya basılamadı: ") + m_used;
            return m_result;
        }
        // Converts millimetres to device dots: at 600 dpi the factor is about 23.6.
        PaintPage(painter, page, printer.resolution() / 25.4);
    }
    // end() closes the job, so the printer's state is looked at after it.
    if (!painter.end() || printer.printerState() == QPrinter::Error) {
        error = QStringLiteral("Yazıcıya basılamadı: ") + m_used;
        return m_result;
    }
    m_result = PrintResult::Printed;
    return m_result;
}

bool PrinterDevice::Write(const LayoutDocument &document, QString &error)
{
    // Printed and Cancelled both give true.
    return Print(document, error) != PrintResult::Failed;
}

} // namespace report
