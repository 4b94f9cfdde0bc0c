#pragma once

#include <memory>

#include "SelectionForm.h"
#include "memdata/MemTable.h"

namespace Ui {
class TformItemBalanceList;
}

class GridView;

// An item's stock balance in each warehouse, asked from the ERP.
class TformItemBalanceList : public TSecimFormu
{
    Q_OBJECT
public:
    explicit TformItemBalanceList(QWidget *parent = nullptr);
    ~TformItemBalanceList() override;

    // Asks the head office behind the wait panel and shows the balances; an
    // unreachable head office gives "Merkeze bağlantı kurulamadı." and no screen.
    static void BakiyeSorgula(int iMalzemeReferansi, int iVaryantReferansi);

    int iMalzemeReferansi = 0;
    int iVaryantReferansi = 0;
    MemTable dxMemBakiye;
    GridView *grdBakiye = nullptr;

    // The rows of a `LogodanMalzemeBakiyeGetir` answer appended to dxMemBakiye.
    void YanitiYaz(const QByteArray &yanit);
    void FormShow() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::unique_ptr<Ui::TformItemBalanceList> ui;
};
