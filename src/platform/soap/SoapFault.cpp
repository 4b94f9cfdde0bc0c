/*
 * Turns a Fault element into plain strings and picks the one to report. FromElement recognises the
 * fault's layout by its children, and Text then falls back from reason to detail to whole markup.
 */
#include "SoapFault.h"

#include <QTextStream>

#include "SoapXml.h"

namespace {

QString Markup(const QDomNode &node, bool withNode)
{
    QString out;
    QTextStream stream(&out);
    if (withNode) {
        // An indent of -1 makes Qt add no whitespace, so the markup stays as close to the received
        // content as the DOM holds it.
        node.save(stream, -1);
    } else {
        for (QDomNode n = node.firstChild(); !n.isNull(); n = n.nextSibling())
            n.save(stream, -1);
    }
    return out.trimmed();
}

} // namespace

QString SoapFault::Text() const
{
    if (!reason.isEmpty())
        return reason;
    if (!detailXml.isEmpty())
        return detailXml;
    return faultXml;
}

bool SoapFault::FromElement(const QDomElement &element, SoapFault &fault)
{
    using SoapXml::Child;
    if (element.isNull() || SoapXml::LocalName(element) != QLatin1String("Fault"))
        return false;
    // Clears values left from an earlier fault in the caller's object.
    fault = SoapFault();
    fault.faultXml = Markup(element, true);
    // The presence of faultcode selects the 1.1 layout; the envelope's version is not consulted.
    const QDomElement code11 = Child(element, QStringLiteral("faultcode"));
    QDomElement detail;
    if (!code11.isNull()) {
        fault.code = code11.text().trimmed();
        fault.reason = Child(element, QStringLiteral("faultstring")).text().trimmed();
        detail = Child(element, QStringLiteral("detail"));
    } else {
        fault.code =
            Child(Child(element, QStringLiteral("Code")), QStringLiteral("Value")).text().trimmed();
        fault.reason = Child(Child(element, QStringLiteral("Reason")), QStringLiteral("Text"))
                           .text()
                           .trimmed();
        detail = Child(element, QStringLiteral("Detail"));
    }
    fault.detail = detail.text().trimmed();
    // A missing detail is a null node without children, which yields an empty string.
    fault.detailXml = Markup(detail, false);
    return true;
}
