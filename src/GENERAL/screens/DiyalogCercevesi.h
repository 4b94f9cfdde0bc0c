#pragma once

#include <QSize>

class QWidget;
class TfmBasicForm;

// The dynamic property a dialog's window carries once it is laid out: the
// object name of its title control ("lblInheritedMenuBar"). The control map
// writes it as the window's "dialogTitle", so a window with it is a dialog.
inline constexpr char kDiyalogBasligi[] = "ruvoDialogTitle";

// A dialog: a screen that does not fill the screen, or a full-size one that
// is answered with "Tamam" or "Vazgeç", shown modally over another screen.
bool DiyalogMu(const TfmBasicForm *form, const QSize &screen);

// Lays a scaled dialog out: its title in a band above its fields, its keypad
// or keyboard beside or below its edits and labels (the dialog grows when it
// must, within `screen`), and a frame drawn round it. Runs once per show.
void DiyalogDuzeniniKur(TfmBasicForm *form, const QSize &screen);

// The rectangle `size` takes centred over `owner` (the primary monitor when
// there is none), moved inside the owner's monitor.
QPoint SahibineOrtalanmisYer(const QSize &size, const QWidget *owner);

// Centres `window` over `owner` now, and again once the window system has
// mapped it, unless it has been moved since (dragged by the cashier). A null
// owner: the window's own transient parent or parent, else the monitor.
void SahibineOrtala(QWidget *window, QWidget *owner);
