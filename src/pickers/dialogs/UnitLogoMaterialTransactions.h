#pragma once

#include <memory>

#include "SelectionForm.h"
#include "memdata/MemTable.h"

namespace Ui {
class TformLogoMaterialTransactions;
}

class GridView;

// "Malzeme Hareketleri": an item's stock movements in the ERP for the store's branch.
class TformLogoMaterialTransactions : public TSecimFormu
{
    Q_OBJECT
public:
    explicit TformLogoMaterialTransactions(QWidget *parent = nullptr);
    ~TformLogoMaterialTransactions() override;

    static void LogodanMalzemeHareketleriGetir(int iItemRef, int iVariantRef);

    int prv_iItemRef = 0;
    int prv_iVariantRef = 0;
    MemTable dxMemMalzemeHareket;
    GridView *grdMalzemeHareket = nullptr;

    void FormShow() override;
    // The rows of a `LogodanMalzemeHareketGetir` answer, the last one first.
    void YanitiYaz(const QByteArray &yanit);

private:
    std::unique_ptr<Ui::TformLogoMaterialTransactions> ui;
};
