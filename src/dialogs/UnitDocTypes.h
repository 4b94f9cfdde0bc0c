#pragma once

#include <memory>

#include "SelectionForm.h"

namespace Ui {
class TformDocTypes;
}

class TSatisBelgesi;

// "Belge Tipi": the eight document types of a sale screen; the choice goes
// straight into the open sale (the sales screen's, else the installment
// screen's, else the canteen screen's).
class TformDocTypes : public TSecimFormu
{
    Q_OBJECT
public:
    explicit TformDocTypes(TSatisBelgesi *belge = nullptr, QWidget *parent = nullptr);
    ~TformDocTypes() override;

    // Shows the dialog on the open sale; true when a type was set.
    static bool BelgeTipiSec();

    bool TipSecildi = false;

private:
    void TipSec(int sag, int belgeTipi);

    TSatisBelgesi *m_belge;
    std::unique_ptr<Ui::TformDocTypes> ui;
};
