#pragma once

#include <QDialog>
#include <QString>

#include "PencereSuruklemesi.h"

class QFrame;
class QLabel;
class QThread;
class QTimer;

// The modal wait dialog of a staged job's apply: it shows the job's caption
// while its worker TVerileriIsleThread applies the data, and closes only once
// that worker has ended, whatever its outcome.
class TformVeriAlDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TformVeriAlDialog(QWidget *parent = nullptr);
    ~TformVeriAlDialog() override;

    // Shows the dialog of job type `tip` until its worker has applied the
    // staged data; true when it was applied, else false with the reason.
    static bool VeriAlDialogGoster(int tip, QString &hata);
    // The receive dialog on screen, or nullptr.
    static TformVeriAlDialog *Current();
    // The two pauses before the worker starts and after it ended (1000 ms);
    // they only let the cashier read the caption, so tests shorten them.
    static void BeklemeleriKur(int ms);

    QFrame *Panel1 = nullptr;
    QLabel *LabelCaption = nullptr;
    QTimer *Timer1 = nullptr;
    QTimer *tmrKontrol = nullptr;

    quint8 FMesajTipi = 255;
    bool boolHataOlusmadi = false;
    QString strHataMesaji;

    // Whether the worker has ended.
    bool IsciBitti() const { return m_bitti; }

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void FormCreate();
    void Timer1Timer();
    void tmrKontrolTimer();

    QThread *m_isci = nullptr;
    bool m_bitti = false;
    PencereSuruklemesi m_surukleme;
};
