#pragma once

#include <QDialog>
#include <QThread>
#include <QTimer>

#include "PencereSuruklemesi.h"

// Fetches one balance figure of an item from the head office on its own thread.
class TMalzemeBakiyeThread : public QThread
{
    Q_OBJECT
public:
    TMalzemeBakiyeThread(int iMalzemeReferansi, int iVaryantReferansi, int iAmbar,
                         QObject *parent = nullptr);

    // Written by the thread; read only after it has finished.
    double fltMalzemeBakiyesi = 0;
    bool boolMerkezBaglantiSaglanamadi = false;

protected:
    void run() override;

private:
    int m_iMalzemeReferansi;
    int m_iVaryantReferansi;
    int m_iAmbar;
};

// "Lütfen Bekleyin...": waits, modally, while the worker fetches the balance.
class TformMalzemeBakiyeSorgula : public QDialog
{
    Q_OBJECT
public:
    TformMalzemeBakiyeSorgula(int iMalzemeReferansi, int iVaryantReferansi,
                              QWidget *parent = nullptr);
    ~TformMalzemeBakiyeSorgula() override;

    // The balance, 0 with `boolMerkezeBaglantiSaglanamadi` set when the head
    // office could not be reached.
    static double fnBakiyeSorgula(int iMalzemeReferansi, int iVaryantReferansi,
                                  bool &boolMerkezeBaglantiSaglanamadi);

    int iMalzemeReferansi = 0;
    int iVaryantReferansi = 0;
    double fltMalzemeBakiyesi = 0;
    bool boolMerkezBaglantiSaglanamadi = false;
    QTimer Timer1;
    QTimer tmrKontrol;

protected:
    // Only the worker's end closes the window.
    void reject() override {}
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void IsciyiBaslat();
    TMalzemeBakiyeThread *m_isci = nullptr;
    PencereSuruklemesi m_surukleme;
};
