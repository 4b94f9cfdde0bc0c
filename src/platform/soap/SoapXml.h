#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QString>

// Small helpers for reading SOAP answers by local names, whatever prefixes
// the service chose.
namespace SoapXml {

QString LocalName(const QDomElement &element);
// The first child element with that local name; null when there is none.
QDomElement Child(const QDomElement &parent, const QString &localName);
// The child element at `index` among the element children (0 the first).
QDomElement ChildAt(const QDomElement &parent, int index);
// Parses with namespaces; false with the reason on a broken document.
bool Parse(const QByteArray &bytes, QDomDocument &document, QString *error = nullptr);

} // namespace SoapXml
