#pragma once

// Time-outs of the SOAP clients in milliseconds. The test-only factor
// RUVO_TIMEOUT_SCALE (read once, e.g. "0.01") shortens every time-out so that
// time-out paths run quickly (never below half a second, so that a loopback
// answer on a busy machine is not taken for a time-out); the values
// themselves stay as given.
namespace SoapTimeouts {

double Scale();
// The time-out to wait for `milliseconds`; 0 or less means no time-out.
int Scaled(int milliseconds);

} // namespace SoapTimeouts
