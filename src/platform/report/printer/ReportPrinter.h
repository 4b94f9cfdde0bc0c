#pragma once

#include <QString>

#include <functional>

#include "report/ReportDevice.h"

class QPrinter;

namespace report {

struct PrintOptions
{
    int copies = 1;
    // The template's paper bin; empty or "Otomatik Seç" leaves it to the printer.
    QString bin;
    QString documentName = QStringLiteral("Brevon Ruvo");
    // Asked once the printer is set up and before anything prints (the caller
    // shows QPrintDialog here, a test answers itself); false cancels.
    std::function<bool(QPrinter &)> askPrinter;
};

enum class PrintResult { Printed, Cancelled, Failed };

// Prints laid-out pages on a system print queue (CUPS): the default one or one
// by name, each page at its own size, so a roll is cut after its content.
class PrinterDevice : public ReportDevice
{
public:
    // "" or "Default" is the system's default printer.
    explicit PrinterDevice(QString printerName = QString(), PrintOptions options = {});
    // The printer and bin the template names.
    PrinterDevice(const PageSetup &page, PrintOptions options);

    PrintResult Print(const LayoutDocument &document, QString &error);
    // A cancelled print is no failure: true, no error, Cancelled() tells.
    bool Write(const LayoutDocument &document, QString &error) override;
    bool Cancelled() const { return m_result == PrintResult::Cancelled; }
    // The queue the last print went to, once it was found.
    QString PrinterName() const { return m_used; }

    static bool IsDefaultName(const QString &name);

private:
    QString m_name;
    PrintOptions m_options;
    PrintResult m_result = PrintResult::Failed;
    QString m_used;
};

} // namespace report
