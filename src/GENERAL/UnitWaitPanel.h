#pragma once

#include <memory>

#include <QString>
#include <QWidget>
#include "PencereSuruklemesi.h"

class QFrame;
class QLabel;

namespace Ui {
class TformWaitPanel;
}

// The non-modal wait panel: one line of text on top of every window, put on
// the screen before the UI thread becomes busy. One panel at most exists.
void BeklemePaneliGoster(const QString &text);
// The large variant for the print and save waits: 200 high, a 40-point text.
void BeklemePaneliBuyukGoster(const QString &text);
// Closes and frees the panel; nothing happens when none is open.
void BeklemePaneliKapat();

class TformWaitPanel;
// The open panel, or nullptr.
TformWaitPanel *AcikBeklemePaneli();

// Closes the wait panel when the scope ends, on every path out of it.
class BeklemePaneliKapatici
{
public:
    BeklemePaneliKapatici() = default;
    // Shows the panel (the large one when `buyuk`) as well.
    explicit BeklemePaneliKapatici(const QString &text, bool buyuk = false);
    ~BeklemePaneliKapatici();
    BeklemePaneliKapatici(const BeklemePaneliKapatici &) = delete;
    BeklemePaneliKapatici &operator=(const BeklemePaneliKapatici &) = delete;
};

class TformWaitPanel : public QWidget
{
    Q_OBJECT

public:
    explicit TformWaitPanel(QWidget *parent = nullptr);
    ~TformWaitPanel() override;

    QFrame *Panel1() const;
    QLabel *LabelCaption() const;

    void MetniGoster(const QString &text, bool buyuk);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void EtiketiYerlestir();

    std::unique_ptr<Ui::TformWaitPanel> ui;
    PencereSuruklemesi m_surukleme;
};
