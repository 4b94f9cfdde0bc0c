/*
 * Gives dialogs a shared frame: named keys get click handlers, and the design's on-screen keyboard
 * or keypad follows the focus. TasarimiBagla must run once the child widgets exist, because it
 * looks them up by name; from then on eventFilter redirects the keyboard's target.
 */
#include "SelectionForm.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>

#include "LabelButton.h"
#include "PaymentWidgets.h"
#include "UnitKeyboard.h"
#include "UnitNumpad.h"

TSecimFormu::TSecimFormu(QWidget *parent)
    : TfmBasicForm(parent)
{
}

LabelButton *TSecimFormu::Dugme(const char *name, std::function<void()> islem)
{
    auto *dugme = findChild<LabelButton *>(QString::fromLatin1(name));
    if (dugme)
        dugme->SetClickHandler(std::move(islem));
    return dugme;
}

void TSecimFormu::BaslikYaz(const QString &baslik)
{
    setWindowTitle(baslik);
    if (lblInheritedMenuBar)
        lblInheritedMenuBar->setText(baslik);
}

void TSecimFormu::Odakla(QLineEdit *edit)
{
    if (!edit || !edit->isEnabled())
        return;
    edit->setFocus();
    edit->selectAll();
}

void TSecimFormu::TasarimiBagla(std::initializer_list<QWidget *> tusTakimiHedefleri)
{
    TasarimMetinleriniCevir(this);
    if (lblInheritedMenuBar)
        lblInheritedMenuBar->setText(windowTitle());
    // Three names are tried in turn and the first match wins. With none of them m_tusTakimi stays
    // null and eventFilter ignores focus changes.
    m_tusTakimi = findChild<TfrmKeyboard *>(QStringLiteral("frmKeyboard"));
    if (!m_tusTakimi)
        m_tusTakimi = findChild<TfrmKeyboard *>(QStringLiteral("frmKeyboard1"));
    if (!m_tusTakimi)
        m_tusTakimi = findChild<TfrmNumpad *>(QStringLiteral("frmNumpad1"));
    for (QWidget *w : tusTakimiHedefleri)
        w->installEventFilter(this);
}

bool TSecimFormu::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && m_tusTakimi) {
        if (auto *w = qobject_cast<QWidget *>(watched)) {
            if (auto *k = qobject_cast<TfrmKeyboard *>(m_tusTakimi))
                k->xActiveControl = w;
            else if (auto *n = qobject_cast<TfrmNumpad *>(m_tusTakimi))
                n->xActiveControl = w;
        }
    }
    // The event is passed on in every case, so the editor still does its own focus handling.
    return TfmBasicForm::eventFilter(watched, event);
}
