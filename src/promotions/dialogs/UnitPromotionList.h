#pragma once

#include "BASICFORM.h"
#include "memdata/MemTable.h"

class GridView;
class LabelButton;
class TSatisBelgesi;

// "Promosyon Listesi": the item and shelf promotions that could serve the line
// just entered; the chosen one becomes its line discount.
class TformPromotionList : public TfmBasicForm
{
    Q_OBJECT

public:
    explicit TformPromotionList(QWidget *parent = nullptr);
    ~TformPromotionList() override;

    // Fills the list for the open sale's current line and shows it only when
    // it has rows.
    static void CokluPromosyonUygula();

    void PromosyonSorgula();
    void lblButtons_PromosyonuUygulaClick();
    void lblButtons_VazgecClick();

    TSatisBelgesi *Belge = nullptr;
    MemTable dxMemPromosyon;
    GridView *grdPromosyon = nullptr;
    LabelButton *lblButtons_PromosyonuUygula = nullptr;
    LabelButton *lblButtons_Vazgec = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
