#pragma once

#include <memory>

#include "SelectionForm.h"
#include "memdata/MemTable.h"

namespace Ui {
class TformPriceTypeList;
}

class GridView;

// "Fiyat Başlıkları": the normal price or one of the alternative price lists.
class TformPriceTypeList : public TSecimFormu
{
    Q_OBJECT
public:
    explicit TformPriceTypeList(QWidget *parent = nullptr);
    ~TformPriceTypeList() override;

    // On a choice the price number (0 the normal price) and its name; both stay
    // as they were otherwise. The result tells nothing.
    static bool fnFiyatBaslikEkraniniAc(int &iFiyatNo, QString &strFiyatBaslik);

    bool boolResult = false;
    MemTable dxMemList;
    GridView *grdList = nullptr;

    void FormShow() override;
    void lblButtons_TamamClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::unique_ptr<Ui::TformPriceTypeList> ui;
};
