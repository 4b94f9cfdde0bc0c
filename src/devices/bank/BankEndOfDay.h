#pragma once

#include <QString>

// The end of day of the session's bank terminal (1 DualConnector, 2 Ashburn,
// 3 NBA) on the calling thread: true with the terminal's end-of-day text;
// false with the error in the device facade's fields, or without a terminal.
bool BankaTerminaliGunsonuAl(QString &strGelenCevap);
