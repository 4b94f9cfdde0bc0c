#pragma once

#include <QImage>
#include <QString>

#include "ReportTemplate.h"

namespace report {

// The symbol as a black-on-white image with its quiet zone; null when the
// value cannot be encoded in that symbology (an EAN-13 with letters).
QImage RenderBarcode(BarcodeKind kind, const QString &value);

} // namespace report
