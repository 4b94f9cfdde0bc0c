#pragma once

#include <QLayout>
#include <QWidget>

// A child widget placed by its own geometry, not by a layout of its parent:
// one that a rescale, a fit or the designer may move and size.
inline bool PlacedByGeometry(const QWidget *w)
{
    if (w->isWindow() || !w->parentWidget())
        return false;
    const QLayout *layout = w->parentWidget()->layout();
    return !layout || layout->indexOf(const_cast<QWidget *>(w)) < 0;
}
