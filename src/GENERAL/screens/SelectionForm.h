#pragma once

#include <functional>
#include <initializer_list>

#include "BASICFORM.h"

class LabelButton;
class QLineEdit;

// The frame of the selection dialogs: the caption from the title, touch keys
// bound by name, and editors that become the embedded keyboard's or keypad's
// target when entered.
class TSecimFormu : public TfmBasicForm
{
    Q_OBJECT
public:
    explicit TSecimFormu(QWidget *parent = nullptr);

    // The key `name` (a LabelButton) runs `islem`; null when the design has none.
    LabelButton *Dugme(const char *name, std::function<void()> islem);
    // Sets the caption of the title panel.
    void BaslikYaz(const QString &baslik);
    static void Odakla(QLineEdit *edit);

protected:
    // After setupUi: the texts through the language file, the title caption,
    // and the editors that the keyboard or keypad types into.
    void TasarimiBagla(std::initializer_list<QWidget *> tusTakimiHedefleri);
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_tusTakimi = nullptr;
};
