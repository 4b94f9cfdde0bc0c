#pragma once

// The fiscal register reports menu (X report, Z report, Z reprint, monthly Z
// report, control tape). Not on this till yet: opening it shows nothing.
class TformCashRegisterReportsMenu
{
public:
    static void MaliYazarkasaRaporlarMenusu();
};
