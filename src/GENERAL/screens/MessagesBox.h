#pragma once

#include <memory>

#include <QDialog>
#include "PencereSuruklemesi.h"

class QTimer;
class LabelButton;

namespace Ui {
class TfmMessageBox;
}

// The four kinds of the touch message box.
enum class MesajKutusuTipi { Dikkat, Uyari, Onay, EvetHayir };

// The touch message box behind the message helpers: borderless, on top, two
// large label buttons; Enter or the left button give mrYes, the right button
// mrNo, Esc mrCancel. Four item-entry errors play the error sound, and those
// and two more cannot be dismissed with Enter.
class TfmMessageBox : public QDialog
{
    Q_OBJECT

public:
    explicit TfmMessageBox(QWidget *parent = nullptr);
    ~TfmMessageBox() override;

    // Creates a box of the kind, shows it modally, frees it; gives the modal result.
    static int MesajGoster(MesajKutusuTipi tip, const QString &text);

    void MesajiHazirla(MesajKutusuTipi tip, const QString &text);
    const QString &Mesaj() const { return m_mesaj; }
    QTimer *TimerSesCal() const { return m_timerSesCal; }

    // The messages that sound the error and the ones that Enter does not close.
    static bool HataSesliMesajMi(const QString &text);
    static bool EnterYokSayilanMesajMi(const QString &text);

public slots:
    void reject() override; // Esc, or the window closed otherwise: mrCancel

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private slots:
    void lblButtons_TamamClick();
    void lblButtons_VazgecClick();
    void lblGeneralMouseDown();
    void lblGeneralMouseUp();
    void TimerSesCalTimer();
    void BekleyenKarakteriAtmayiBitir();

private:
    void MesajAlaniniBoyutla();
    QString HataSesiDosyasi() const;
    void SesiDurdur();
    void ButonResminiDegistir(QObject *label, const QString &resim);
    void Ortala();

    std::unique_ptr<Ui::TfmMessageBox> ui;
    QTimer *m_timerSesCal = nullptr;
    QString m_mesaj;
    bool m_karakterAtilacak = false;
    PencereSuruklemesi m_surukleme;
};
