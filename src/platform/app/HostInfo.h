#pragma once

#include <QString>

namespace HostInfo {

// The computer's name; empty when it cannot be read.
QString ComputerName();
// Tests stand the till on a computer of another name; an empty name gives the
// real one back.
void SetComputerNameForTesting(const QString &name);
// The last IPv4 address that the computer's host name resolves to; empty on failure.
QString LastIPv4Address();

} // namespace HostInfo
