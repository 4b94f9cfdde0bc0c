/*
 * Starts a window move on a left press and, where the system refuses it, keeps the pointer's
 * offset from the window corner so that Tasi can follow the mouse.
 */
#include "PencereSuruklemesi.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

void PencereSuruklemesi::Bas(QWidget *window, QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    event->accept();
    // Once the system has taken over, m_surukleniyor stays false and Tasi does nothing.
    if (window->windowHandle() && window->windowHandle()->startSystemMove())
        return;
    m_surukleniyor = true;
    m_baslangic = event->globalPosition().toPoint() - window->pos();
}

void PencereSuruklemesi::Tasi(QWidget *window, QMouseEvent *event)
{
    if (m_surukleniyor && (event->buttons() & Qt::LeftButton))
        window->move(event->globalPosition().toPoint() - m_baslangic);
}
