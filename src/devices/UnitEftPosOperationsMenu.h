#pragma once

// The EFT-POS operations menu (bank end of day, reprints, device operations).
// Not on this till yet: opening it shows nothing.
class TformEftPosOperationsMenu
{
public:
    static void IslemlerMenusu();
};
