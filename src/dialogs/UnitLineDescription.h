#pragma once

#include <QString>

// The free text of a line (a serial number typed by hand).
class TformLineDescription
{
public:
    // True with the typed text when closed with OK and the text is not empty.
    static bool fnManuelSeriNoGiris(QString &strSeriNo);
};
