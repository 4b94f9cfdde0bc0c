#pragma once

// The list of the ERP's invoices. Not on this till yet: opening it shows
// nothing and answers as if it was left. Kept in the header, as this folder
// has no library of its own yet.
class TformLogoInvList
{
public:
    static bool LogoFaturaListesi() { return false; }
};
