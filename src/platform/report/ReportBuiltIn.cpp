/*
 * Lists and reads the XML layouts compiled into the program as Qt resources; look-ups go through
 * EnsureResources first, since the folder cannot be found until the resources are registered.
 */
#include "ReportBuiltIn.h"

#include <QDir>
#include <QFile>

// The resources of a static library are linked in only when named.
static void InitLayoutResources()
{
    // Q_INIT_RESOURCE must not be used inside a namespace, hence this helper at global scope.
    Q_INIT_RESOURCE(ReportLayouts);
}

namespace report {

namespace {

const QString kFolder = QStringLiteral(":/report/layouts");

void EnsureResources()
{
    // The static's initialiser runs once, even when several threads arrive together.
    static const bool done = (InitLayoutResources(), true);
    Q_UNUSED(done);
}

} // namespace

QStringList BuiltInLayoutNames()
{
    EnsureResources();
    QStringList names;
    for (const QString &file : QDir(kFolder).entryList({QStringLiteral("*.xml")}, QDir::Files))
        names << file.chopped(4);
    return names;
}

QByteArray BuiltInLayoutXml(const QString &name)
{
    EnsureResources();
    // With slashes and dots refused, a name such as ../x cannot lead out of the folder.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('.')))
        return QByteArray();
    QFile f(kFolder + QLatin1Char('/') + name + QStringLiteral(".xml"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TemplateResult BuiltInLayout(const QString &name)
{
    const QByteArray xml = BuiltInLayoutXml(name);
    if (xml.isEmpty())
        return TemplateResult{std::nullopt,
                              TemplateError(QStringLiteral("yerleşik düzen yok: ") + name)};
    return ReadTemplate(xml);
}

} // namespace report
