#pragma once

#include <memory>

#include <QUuid>

#include "SelectionForm.h"
#include "memdata/MemTable.h"

namespace Ui {
class TformViewItemSerial;
}

class GridView;

// "Seri No": the serials already recorded for one sale line.
class TformViewItemSerial : public TSecimFormu
{
    Q_OBJECT
public:
    explicit TformViewItemSerial(QWidget *parent = nullptr);
    ~TformViewItemSerial() override;

    // Shows the rows of `dxMem` that belong to line `AGuid`; `dxMem` is not changed.
    static void MalzemeyeGirilenSerileriGoster(const QUuid &AGuid, const MemTable &dxMem);

    QUuid prv_AGuid;
    MemTable dxMemSLTrans;
    GridView *grdSeriNo = nullptr;

    // A copy of `kaynak` that keeps only the rows of `prv_AGuid`.
    void SerileriAl(const MemTable &kaynak);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::unique_ptr<Ui::TformViewItemSerial> ui;
};
