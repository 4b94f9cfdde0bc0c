#pragma once

#include <functional>

#include <QString>

// How device code crosses between the UI thread and its workers.

bool UiThreadindeMi();

// Runs `work` on the UI thread and returns when it is done: directly on the
// UI thread, else handed over and waited for (a worker's notices).
void UiThreadindeCalistir(const std::function<void()> &work);

// Runs `work` and returns when it is done. On the UI thread the work runs on
// a helper thread while the screen keeps painting and the cashier's input
// waits; the wait panel shows `text` when it lasts longer than 100 ms. Off
// the UI thread it simply runs.
void EkranDonmadanCalistir(const std::function<void()> &work, const QString &text);

// Waits until `tryTake` succeeds; on the UI thread with the screen painted
// as above. `tryTake` is called on the calling thread.
void EkranDonmadanBekle(const std::function<bool()> &tryTake, const QString &text);
