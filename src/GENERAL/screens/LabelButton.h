#pragma once

#include <functional>

#include <QLabel>

// A label that acts as a touch button: pressed() on a left-button press,
// released() on its release, clicked() when the release is inside the label.
// A click handler runs with the label and its panel disabled, so a second press
// while it runs is ignored; both are enabled again whatever the handler did.
class LabelButton : public QLabel
{
    Q_OBJECT

public:
    explicit LabelButton(QWidget *parent = nullptr);
    explicit LabelButton(const QString &text, QWidget *parent = nullptr);

    bool IsDown() const { return m_down; }

    void SetClickHandler(std::function<void()> handler);
    // A handler set, or a receiver on clicked().
    bool HasClickHandler() const;
    // A screen design can switch the key's click off; the key then looks and
    // presses as before but does nothing.
    void SetClickOn(bool on) { m_clickOn = on; }
    bool ClickOn() const { return m_clickOn; }

public slots:
    // Fires clicked() as a touch would (shortcut keys, Enter).
    void click();

signals:
    void pressed();
    void released();
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void Fire();

    bool m_down = false;
    bool m_clickOn = true;
    std::function<void()> m_handler;
};
