#pragma once

#include <QDomElement>
#include <QString>

// A SOAP fault as the service sent it (1.1: faultcode, faultstring, detail;
// 1.2: Code/Value, Reason/Text, Detail).
struct SoapFault
{
    QString code;
    QString reason;
    QString detail;

    // Reads `element` when it is a Fault element; false otherwise.
    static bool FromElement(const QDomElement &element, SoapFault &fault);
};
