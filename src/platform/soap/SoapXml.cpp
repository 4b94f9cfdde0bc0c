#include "SoapXml.h"

QString SoapXml::LocalName(const QDomElement &element)
{
    const QString local = element.localName();
    return local.isEmpty() ? element.tagName().section(QLatin1Char(':'), -1) : local;
}

QDomElement SoapXml::Child(const QDomElement &parent, const QString &localName)
{
    for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (LocalName(e) == localName)
            return e;
    }
    return QDomElement();
}

QDomElement SoapXml::ChildAt(const QDomElement &parent, int index)
{
    QDomElement e = parent.firstChildElement();
    for (int i = 0; i < index && !e.isNull(); ++i)
        e = e.nextSiblingElement();
    return e;
}

bool SoapXml::Parse(const QByteArray &bytes, QDomDocument &document, QString *error)
{
    QString message;
    int line = 0, column = 0;
    if (bytes.trimmed().isEmpty()) {
        if (error)
            *error = QStringLiteral("empty document");
        return false;
    }
    if (!document.setContent(bytes, true, &message, &line, &column)) {
        if (error)
            *error = QStringLiteral("%1 (%2:%3)").arg(message).arg(line).arg(column);
        return false;
    }
    return true;
}
