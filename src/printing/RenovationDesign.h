#pragma once

#include "DesignReport.h"
#include "memdata/MemTable.h"

// The data form of the alteration slip print (design type 16): one row of
// dxMemTadilat per item that stays for alteration, read by the report through
// the pipeline "Tadilat"; the built-in layout prints the slip's date and
// barcode (Code 128) above the items. UI thread.
class TformRenovationDesign
{
public:
    TformRenovationDesign();

    // MalzemeKodu, MalzemeAciklamasi, TadilatAciklamasi, TadilatFiyati,
    // FisTarihi, FisBarkodu.
    MemTable dxMemTadilat;

    // The report with the built-in layout and the rows of dxMemTadilat.
    TRaporTasarimi ppReportDesign() const;
    // Opens the design chooser on the type-16 designs; false, printing
    // nothing, when no such design is stored.
    bool Yazdir() const;

    static constexpr qint16 kDizaynTipi = 16;
};
