#pragma once

#include "TransferLogScreen.h"

// "E-Arşiv Aktarım Raporu": the documents of a period with their e-document
// sending state and the integrator's error text.
class TformEArchiveLogViewer : public TAktarimLogEkrani
{
    Q_OBJECT

public:
    explicit TformEArchiveLogViewer(QWidget *parent = nullptr);

    // Shows the screen modally and frees it.
    static void AktarimLoglariniGoster();

protected:
    bool SatirlariOku(const TAktarimRaporuFiltresi &filtre) override;
};
