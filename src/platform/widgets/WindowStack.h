#pragma once

class QWidget;

// How the till's windows stack and take input, whatever the window manager.
// A screen shown while a modal one is open lies on top of it and takes the
// keyboard, the mouse and touch (the modal one waits beneath); a dialog opened
// over any window, a splash or wait panel included, lies above it; closing a
// window gives the input back to the one it was opened from.
namespace WindowStack {

// Watches every top-level window of the application (once per run).
void Install();
bool Installed();

// The window a new top-level window is opened from: the newest modal window
// for a plain screen (so that it is not blocked), for a modal one the topmost
// window that stays on top (splash, wait panel), else the newest modal or
// active window. Null when there is none.
QWidget *OwnerFor(const QWidget *window);

} // namespace WindowStack
