#pragma once

// True when the cash-box settings that the configured integrator needs are
// there; otherwise the notice naming the first missing one has been shown.
bool TokenParametreleriniKontrolEt();
