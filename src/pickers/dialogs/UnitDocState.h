#pragma once

#include <memory>

#include "DocumentCodes.h"
#include "SelectionForm.h"

namespace Ui {
class TformDocState;
}

// "Belge Durumu": whether the document is left open (on account) or closed.
class TformDocState : public TSecimFormu
{
    Q_OBJECT
public:
    explicit TformDocState(QWidget *parent = nullptr);
    ~TformDocState() override;

    // bdKapali unless "Açık" was pressed.
    static TBelgeDurumu BelgeAcikKapaliSec();

    TBelgeDurumu Sonuc = bdKapali;

private:
    std::unique_ptr<Ui::TformDocState> ui;
};
