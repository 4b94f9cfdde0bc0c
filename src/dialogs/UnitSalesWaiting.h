#pragma once

#include <memory>

#include "SelectionForm.h"
#include "memdata/MemTable.h"

namespace Ui {
class TformSalesWaiting;
}

class GridView;
class TGridFiltreSatiri;

// "Bekleyen Belge Listesi": the held documents of one operation type.
class TformSalesWaiting : public TSecimFormu
{
    Q_OBJECT
public:
    explicit TformSalesWaiting(QWidget *parent = nullptr);
    ~TformSalesWaiting() override;

    // True with the chosen document's LOGICALREF; 0 otherwise.
    static bool BekleyenBelgeGetir(int iOperationType, int &iSTFicheRef);

    int iOperationType = 0;
    int iSTFicheRef = 0;
    GridView *grdBekleyenBelgeler = nullptr;
    MemTable dxMemBekleyenBelgeler;
    TGridFiltreSatiri *filtreSatiri = nullptr;

    void FormShow() override;
    void lblButtons_TamamClick();

private:
    std::unique_ptr<Ui::TformSalesWaiting> ui;
};
