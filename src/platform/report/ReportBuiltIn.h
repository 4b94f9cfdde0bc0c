#pragma once

#include <QByteArray>
#include <QStringList>

#include "ReportTemplate.h"

// The layouts the program ships, in the template format: a design form prints
// its own when no stored design replaces it, and the demo seeds its designs
// from them.
namespace report {

QStringList BuiltInLayoutNames();
// The layout's text; empty for a name the program does not ship.
QByteArray BuiltInLayoutXml(const QString &name);
TemplateResult BuiltInLayout(const QString &name);

} // namespace report
