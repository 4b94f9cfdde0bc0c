#include "SoapFault.h"

#include "SoapXml.h"

bool SoapFault::FromElement(const QDomElement &element, SoapFault &fault)
{
    using SoapXml::Child;
    if (element.isNull() || SoapXml::LocalName(element) != QLatin1String("Fault"))
        return false;
    fault = SoapFault();
    const QDomElement code11 = Child(element, QStringLiteral("faultcode"));
    if (!code11.isNull()) {
        fault.code = code11.text().trimmed();
        fault.reason = Child(element, QStringLiteral("faultstring")).text().trimmed();
        fault.detail = Child(element, QStringLiteral("detail")).text().trimmed();
        return true;
    }
    fault.code =
        Child(Child(element, QStringLiteral("Code")), QStringLiteral("Value")).text().trimmed();
    fault.reason =
        Child(Child(element, QStringLiteral("Reason")), QStringLiteral("Text")).text().trimmed();
    fault.detail = Child(element, QStringLiteral("Detail")).text().trimmed();
    return true;
}
