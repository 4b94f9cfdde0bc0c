#pragma once

// The reports menu. Not on this till yet: opening it shows nothing. Kept in
// the header, as this folder has no library of its own yet.
class TformReportsMenu
{
public:
    static void RaporlarMenusu() {}
};
