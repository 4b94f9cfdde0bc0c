#pragma once

class QLabel;
class QWidget;

// Text that does not fit its label or key is never clipped: it wraps onto the
// lines the label has room for and, when even that does not fit, takes a
// smaller font. The label's own font and wrapping stay its base: whenever the
// text, the size or the base font changes, the text is fitted again from it.
namespace MetinSigdirma {

// Watches every label under `root` (the ones that exist now); fits the visible
// ones now and every one again when it is painted after a change.
void Izle(QWidget *root);
// Fits one label now.
void Sigdir(QLabel *label);
// Gives a fitted label its base font and wrapping back and forgets them, so
// that a new base (a rescaled font) can be set on it.
void GeriAl(QLabel *label);
// True when the label's text lies whole within it at its present font.
bool Sigiyor(const QLabel *label);

} // namespace MetinSigdirma
