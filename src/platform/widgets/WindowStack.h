#pragma once

class QWidget;

// How the till's windows stack and take input, whatever the window manager.
// The windows are kept in the order they were shown. A screen shown while a
// modal one is open lies on top of it and takes the keyboard, the mouse and
// touch (the modal one waits beneath); every other window (dialog, wait form,
// message box), with a parent or without, is owned by the topmost open screen,
// or by a window that stays on top when it is newer (splash, wait panel).
// Closing a window gives the input back to the one it was opened from, and a
// modal window beneath a screen of its own never takes the input back from it.
namespace WindowStack {

// Watches every top-level window of the application (once per run).
void Install();
bool Installed();

// The window a new top-level window is opened from: for a plain screen the
// newest open window it would not be blocked by; for a modal one the newest
// window that stays on top when nothing was shown after it, else the topmost
// open screen. Null when there is none.
QWidget *OwnerFor(const QWidget *window);

// The topmost open window that takes the input: where a new window belongs
// and where the input goes when one closes. Null when there is none.
QWidget *TopmostScreen(const QWidget *except = nullptr);

} // namespace WindowStack
