#pragma once

// The slip operations menu (stock, cash and current-account slips). Not on
// this till yet: opening it shows nothing. Kept in the header, as this folder
// has no library of its own yet.
class TformFisheMenu
{
public:
    static void FisIslemlerMenusu() {}
};
