#pragma once

#include <memory>

#include <QString>
#include <QWidget>
#include "PencereSuruklemesi.h"
#include "WaitPanel.h"

class LabelButton;
class QFrame;
class QLabel;
class QTimer;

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
    // The wait the cashier may leave: "Vazgeç" appears after `vazgecMs`.
    void BirakilabilirYap(int vazgecMs);
    bool Birakilabilir() const { return m_birakilabilir; }
    bool Vazgecildi() const { return m_vazgecildi; }
    QFrame *pnlButtons_Vazgec() const { return m_pnlVazgec; }
    LabelButton *lblButtons_Vazgec() const { return m_lblVazgec; }

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void EtiketiYerlestir();
    void VazgecGoster();

    std::unique_ptr<Ui::TformWaitPanel> ui;
    PencereSuruklemesi m_surukleme;
    QFrame *m_pnlVazgec = nullptr;
    LabelButton *m_lblVazgec = nullptr;
    QTimer *m_tmrVazgec = nullptr;
    bool m_birakilabilir = false;
    bool m_vazgecildi = false;
    int m_serit = 0;        // the strip beneath the text that holds "Vazgeç"
    int m_enAzGenislik = 0; // wide enough for the button once it shows
    static constexpr int kVazgecSeridi = 60;
};
