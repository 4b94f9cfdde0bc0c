#pragma once

#include <memory>

#include <QString>
#include <QWidget>
#include "PencereSuruklemesi.h"
#include "WaitPanel.h"

class QFrame;
class QLabel;

namespace Ui {
class TformWaitPanel;
}

class TformWaitPanel;
// The open panel, or nullptr.
TformWaitPanel *AcikBeklemePaneli();
// Makes this panel the wait panel of every routine (BeklemePaneliGoster …);
// EkranServisleriniKur does it at start-up.
void BeklemePaneliniKur();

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
