#pragma once

#include "ReportDevice.h"

namespace report {

// An Office Open XML workbook: each printed line a row, each text a cell in
// x order, numbers as numbers. A failed write leaves no file behind.
class XlsxDevice : public ReportDevice
{
public:
    explicit XlsxDevice(QString path)
        : m_path(std::move(path))
    {
    }
    bool Write(const LayoutDocument &document, QString &error) override;

private:
    QString m_path;
};

} // namespace report
