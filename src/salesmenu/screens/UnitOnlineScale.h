#pragma once

#include <QString>

// The weight of an item read from the online scale.
class TformOnlineScale
{
public:
    // The accepted net weight with `boolResult` true; 0 and false when none was read.
    static double TerazidenBilgiOku(const QString &strMalzemeKodu,
                                    const QString &strMalzemeAciklamasi, const QString &strBirimi,
                                    bool &boolResult);
};
