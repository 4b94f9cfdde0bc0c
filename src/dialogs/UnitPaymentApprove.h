#pragma once

// The list of receipts waiting for payment approval. Not on this till yet:
// opening it shows nothing. Kept in the header so that the main menu, below
// this library, can reach it.
class TformPaymentApprove
{
public:
    static void OnayBekleyenBelgeler() {}
};
