#pragma once

#include <QPoint>

class QMouseEvent;
class QWidget;

// Drags a frameless window by its body: through the window system when it can,
// else by following the mouse.
class PencereSuruklemesi
{
public:
    void Bas(QWidget *window, QMouseEvent *event);
    void Tasi(QWidget *window, QMouseEvent *event);
    void Birak() { m_surukleniyor = false; }

private:
    QPoint m_baslangic;
    bool m_surukleniyor = false;
};
