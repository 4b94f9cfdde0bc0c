#pragma once

// The installment operations hub. Not on this till yet: opening it shows
// nothing. Kept in the header, as this folder has no library of its own yet.
class TformInstallmentOperations
{
public:
    static void TaksitIslemleri() {}
};
