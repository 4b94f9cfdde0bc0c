#pragma once

#include "BASICFORM.h"
#include "memdata/MemTable.h"

class GridView;
class LabelButton;

// "Aktivasyon Listesi": the activation prices of an item and variant (`BV_ACTITEMS`).
class TformActivationList : public TfmBasicForm
{
    Q_OBJECT

public:
    explicit TformActivationList(QWidget *parent = nullptr);
    ~TformActivationList() override;

    // The chosen row's PRICE with its ACTIVATIONREF in `iActivationRef`; 0, with
    // the reference unchanged, when there is none or the cashier cancels.
    static double fnAktivasyonFiyatGetir(int iItemRef, int iVariantRef, int &iActivationRef);

    void AktivasyonSorgula();
    void lblButtons_AktivasyonUygulaClick();
    void lblButtons_VazgecClick();

    QString strItemRef;
    QString strVariantRef;
    MemTable dxMemPromosyon;
    GridView *grdAktivasyon = nullptr;
    LabelButton *lblButtons_AktivasyonUygula = nullptr;
    LabelButton *lblButtons_Vazgec = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
