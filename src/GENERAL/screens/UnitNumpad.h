#pragma once

#include <QColor>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include "LabelButton.h"

class QLabel;
class QLineEdit;

// A key's label or picture on the touch keypads: a tap clicks; the second
// tap of a double tap gives doubleClicked() instead of a second click.
class TusEtiketi : public LabelButton
{
    Q_OBJECT

public:
    using LabelButton::LabelButton;

signals:
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_ciftTiklamaBasili = false;
};

// Sends the control the character message of a physical key press, handled
// at once by the control's own input rules.
void KarakterGonder(QWidget *target, QChar c);
// Puts a press and a release of a key into the keyboard input: the control
// that has the focus when the current handler is done receives them.
void TusEnjekteEt(int key);

// The caption colour of the keys at rest.
QColor TusYaziRengi();
void TusYaziRenginiAyarla(QWidget *label, const QColor &colour);
// The shared key pictures by file name ("ButtonKeyboardUp.png" ...).
QPixmap TusResmi(const QString &name);
// Shows a shared picture on a key picture; false, and the picture kept, when
// there is no picture of that name.
bool TusResminiAyarla(QLabel *picture, const QString &name);

// Moves a frame inside its host form while its background or top bar is dragged.
class CerceveSurukleyici : public QObject
{
public:
    explicit CerceveSurukleyici(QWidget *frame);
    void BasladiginiBildir(const QPoint &globalPos);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_frame;
    QPoint m_start;
    QPoint m_frameStart;
    bool m_dragging = false;
};

// The dark background of a key frame and its dragging title bar "  Klavye"
// across the frame's width; returns the title bar.
QLabel *TusCercevesiniKur(QWidget *frame, CerceveSurukleyici *surukleyici);

// The on-screen numeric keypad that dialogs embed: it types into the edit the
// host names in xActiveControl, through that edit's own input rules.
class TfrmNumpad : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmNumpad(QWidget *parent = nullptr);

    // The edit to type into; set by the host when one of its edits is entered.
    QPointer<QWidget> xActiveControl;

    void lblNormalGeneralClick(QWidget *sender);
    void lblNormal_11Click(QWidget *sender);
    void lblNormal_12Click(QWidget *sender);
    void lblOzel_BackClick();
    void imgOzel_EnterClick();
    void lblNumpadGeneralMouseDown(QWidget *sender);
    void lblNumpadGeneralMouseUp(QWidget *sender);
    void FrameMouseDown(const QPoint &globalPos);
    void PanelTopMouseDown(const QPoint &globalPos);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TusEtiketi *TusEkle(const QString &part, bool special, const QString &caption, int x, int y,
                        int w, int h, int tag);
    void Yaz(const QString &characters);
    QLabel *TusResimKutusu(QWidget *key) const;

    CerceveSurukleyici *m_surukleyici = nullptr;
};
