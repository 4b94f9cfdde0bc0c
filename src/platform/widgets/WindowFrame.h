#pragma once

#include <QRect>
#include <QWidget>

// The rectangle a top-level window takes on the screen, its frame included.
//
// A window manager that frames a window in two steps (openbox makes the frame
// 1 x 1 first and grows it after) can leave Qt with frame margins read at the
// first step, and so with a "frame" smaller than the window it holds. Such a
// frame is no place to centre on or to check: the window's own rectangle
// stands in for it.
namespace WindowFrame {

inline QRect Sound(const QRect &frame, const QRect &window)
{
    if (window.isEmpty() || frame.contains(window))
        return frame;
    return window;
}

inline QRect Of(const QWidget *w)
{
    return Sound(w->frameGeometry(), w->geometry());
}

} // namespace WindowFrame
