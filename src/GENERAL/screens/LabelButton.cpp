#include "LabelButton.h"

#include <QMetaMethod>
#include <QMouseEvent>
#include <QPointer>

#include "ErrorDispatcher.h"

LabelButton::LabelButton(QWidget *parent)
    : QLabel(parent)
{
}

LabelButton::LabelButton(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
}

void LabelButton::SetClickHandler(std::function<void()> handler)
{
    m_handler = std::move(handler);
}

bool LabelButton::HasClickHandler() const
{
    return m_handler || isSignalConnected(QMetaMethod::fromSignal(&LabelButton::clicked));
}

void LabelButton::click()
{
    if (isEnabled())
        Fire();
}

void LabelButton::Fire()
{
    if (!m_clickOn)
        return;
    QPointer<LabelButton> self(this);
    emit clicked();
    if (self && m_handler) {
        const std::function<void()> handler = m_handler; // the handler may replace itself
        RunButtonHandler(this, handler);
    }
}

void LabelButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QLabel::mousePressEvent(event);
        return;
    }
    m_down = true;
    event->accept();
    emit pressed();
}

void LabelButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_down) {
        QLabel::mouseReleaseEvent(event);
        return;
    }
    m_down = false;
    event->accept();
    const bool inside = rect().contains(event->position().toPoint());
    emit released();
    // The click handler may close the window that holds the label, so it comes last.
    if (inside)
        Fire();
}

void LabelButton::changeEvent(QEvent *event)
{
    // A label disabled while held down must not click when it is enabled again.
    if (event->type() == QEvent::EnabledChange && !isEnabled() && m_down) {
        m_down = false;
        emit released();
    }
    QLabel::changeEvent(event);
}
