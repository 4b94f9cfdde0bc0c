#pragma once

#include <atomic>

// Set by the connect worker after the first successful connection of a fiscal
// printer of kind 7 in this run; the login then skips a second connect.
inline std::atomic<bool> boolMaliYaziciBaglandi{false};

// Connects the fiscal printer behind its wait form.
class TformECRConnect
{
public:
    // True when the printer answered.
    static bool fnMaliYazarkasayaBaglan();
};
