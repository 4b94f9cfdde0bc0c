/*
 * Opening yields null, and refreshing or closing the display does nothing.
 */
#include "UnitCustomerDisplayPanel.h"

QWidget *TformCustomerDisplayPanel::MusteriDisplayPaneliniAc()
{
    return nullptr;
}

void TformCustomerDisplayPanel::MusteriDisplayPanelGuncelle() {}

void TformCustomerDisplayPanel::MusteriDisplayEkraniniKapat() {}
