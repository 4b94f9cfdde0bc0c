#pragma once

#include <memory>

#include "SelectionForm.h"
#include "memdata/MemTable.h"

namespace Ui {
class TformRenovation;
}

class GridView;
class TSatisBelgesi;

// "Tadilat": the items of the open sale that stay for an alteration, ticked
// and printed on the alteration slip.
class TformRenovation : public TSecimFormu
{
    Q_OBJECT
public:
    explicit TformRenovation(TSatisBelgesi &belge, QWidget *parent = nullptr);
    ~TformRenovation() override;

    // Shows the dialog over the open sale; `strFisBarkodu` becomes the new
    // slip's barcode after a confirmed slip, empty otherwise.
    static void TadilatIslemi(TSatisBelgesi &belge, QString &strFisBarkodu);

    QString strFisBarkodu;
    MemTable dxMemTadilat;
    GridView *cxGrid1 = nullptr;

    void FormShow() override;
    void lblButtons_TamamClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TSatisBelgesi &m_belge;
    std::unique_ptr<Ui::TformRenovation> ui;
};
