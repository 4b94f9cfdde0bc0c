#pragma once

#include "TransferLogScreen.h"

// "Belge Aktarım Raporu": the documents, payments and slips of a period with
// their ERP transfer state, and for those not transferred the error the
// integration web service logged.
class TformFicheLogViewer : public TAktarimLogEkrani
{
    Q_OBJECT

public:
    explicit TformFicheLogViewer(QWidget *parent = nullptr);

    // Shows the screen modally and frees it.
    static void AktarimLoglariniGoster();

protected:
    bool SatirlariOku(const TAktarimRaporuFiltresi &filtre) override;
    void SatirlarOkundu() override;
};
