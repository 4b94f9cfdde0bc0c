#pragma once

// Time-outs of the SOAP clients in milliseconds. The test-only factor
// RUVO_TIMEOUT_SCALE (read once, e.g. "0.01") shortens every time-out so that
// time-out paths run quickly; the values themselves stay as given.
namespace SoapTimeouts {

double Scale();
// The time-out to wait for `milliseconds`; 0 or less means no time-out.
int Scaled(int milliseconds);

} // namespace SoapTimeouts
