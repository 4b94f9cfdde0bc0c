#pragma once

class QWidget;

// The customer display on the second monitor. No display is built on this till
// yet: it never opens, so refreshing and closing have nothing to do.
class TformCustomerDisplayPanel
{
public:
    // The opened display form, or null when there is none.
    static QWidget *MusteriDisplayPaneliniAc();
    // Copies the sales screen's customer fields to the display when it is open.
    static void MusteriDisplayPanelGuncelle();
    static void MusteriDisplayEkraniniKapat();
};
