#pragma once

#include <QtGlobal>

// The fixed pauses of the device protocols (the 100 ms reply polls, the 500 ms
// repeat pause, ...). Limits are counted in pauses of their nominal length, so
// a test that shortens the pauses still checks how many are made.
namespace DeviceTiming {

// 1 in production; a test sets a smaller scale to shorten every pause.
void SetScale(double scale);
double Scale();

// Sleeps `nominalMs` times the scale (at least 1 ms) on the calling thread and
// counts the pause.
void Duraklat(int nominalMs);

// Pauses made since the start of the process (tests).
qint64 PauseCount();

} // namespace DeviceTiming
