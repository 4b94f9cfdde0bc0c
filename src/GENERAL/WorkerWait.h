#pragma once

#include <functional>

// Runs `is` on a thread of its own and returns once it has returned. Meanwhile
// the UI thread keeps its windows (the wait panel among them) painted and
// holds the cashier's keys and clicks back until the job is done. `is` must
// not touch a widget; an exception leaving it is logged and ends the job
// (false). UI thread only.
bool IsParcacigindaBekle(const std::function<void()> &is);
