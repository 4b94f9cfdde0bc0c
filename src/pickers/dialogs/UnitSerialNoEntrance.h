#pragma once

#include <memory>

#include <QUuid>

#include "SelectionForm.h"
#include "memdata/MemTable.h"

namespace Ui {
class TformSerialNoEntrance;
}

class GridView;
class QLineEdit;

// "Seri No Girişi": the serials of an item in stock, ticked by the cashier.
class TformSerialNoEntrance : public TSecimFormu
{
    Q_OBJECT
public:
    explicit TformSerialNoEntrance(QWidget *parent = nullptr);
    ~TformSerialNoEntrance() override;

    // Appends each chosen serial to the open sale's dxMemSLTrans for the line
    // `ASatisGuid`. True with the count and `iIslemTipi` 0 (sale) when serials
    // were chosen, or `iIslemTipi` 1 (order) when none was; false when closed.
    static bool SeriNoGiris(int iMalzemeReferansi, const QUuid &ASatisGuid, int &iSeciliAdet,
                            int &iIslemTipi, int &iSecebilecegiMaksimumAdet,
                            bool boolPromosyondanGelen);

    int iMalzemeReferansi = 0;
    QUuid SatisGuid;
    int iSecebilecegiMaksimumAdet = 0;
    bool boolPromosyondanGelen = false;
    int iSeciliAdeti = 0;
    int iIslemTipi = 0;
    bool boolIslemSonucu = false;
    bool boolBaglantiVar = false;

    MemTable dxMemSeriNo;
    GridView *grdSeriNo = nullptr;
    QLineEdit *edtSeriNo = nullptr;

    // Fills the list behind the wait panel; false with the error already shown.
    bool SeriListesiniDoldur();
    void edtSeriNoChange();
    // A click on any cell of a row ticks or unticks it.
    void SatiriSec(int visibleRow);
    void lblButtons_TamamClick();

private:
    std::unique_ptr<Ui::TformSerialNoEntrance> ui;
};
