#pragma once

#include "ReportDevice.h"

namespace report {

// An Excel 97-2003 workbook of the same rows as the XLSX device: BIFF8
// records in a compound document. Lines beyond a sheet's 65,536 rows go on
// to the next sheet. A failed write leaves no file behind.
class XlsDevice : public ReportDevice
{
public:
    explicit XlsDevice(QString path)
        : m_path(std::move(path))
    {
    }
    bool Write(const LayoutDocument &document, QString &error) override;

private:
    QString m_path;
};

} // namespace report
