#pragma once

#include <QDomElement>
#include <QString>

// A SOAP fault as the service sent it (1.1: faultcode, faultstring, detail;
// 1.2: Code/Value, Reason/Text, Detail).
struct SoapFault
{
    QString code;
    QString reason;
    QString detail;    // the detail's text
    QString detailXml; // the detail's content as markup
    QString faultXml;  // the whole Fault element as markup

    // What a caller reports: the reason, else the detail's markup, else the
    // whole fault.
    QString Text() const;

    // Reads `element` when it is a Fault element; false otherwise.
    static bool FromElement(const QDomElement &element, SoapFault &fault);
};
