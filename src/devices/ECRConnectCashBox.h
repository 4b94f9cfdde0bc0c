#pragma once

// The cash box logs in with the administrator role while this is set; the
// login clears it so that its connection uses the ordinary role.
inline bool boolCashBoxYoneticiGirisi = false;

// Connects and logs in the cash box behind its wait form.
class TformECRConnectCashBOX
{
public:
    // True when the device is connected and logged in.
    static bool fnCashBoxCihazinaBaglan();
};
