#include "UnitMalzemeBakiyeSorgula.h"

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "PickerPorts.h"
#include "ItemServices.h"
#include "RoutinesNumbers.h"
#include "Session.h"
#include "app/Text.h"
#include "memdata/MemTable.h"

namespace {

constexpr int kZamanAsimiMs = 10000;

} // namespace

TMalzemeBakiyeThread::TMalzemeBakiyeThread(int iMalzemeReferansi, int iVaryantReferansi, int iAmbar,
                                           QObject *parent)
    : QThread(parent)
    , m_iMalzemeReferansi(iMalzemeReferansi)
    , m_iVaryantReferansi(iVaryantReferansi)
    , m_iAmbar(iAmbar)
{
    setObjectName(QStringLiteral("TMalzemeBakiyeThread"));
}

void TMalzemeBakiyeThread::run()
{
    try {
        const TMalzemeMerkezServisleri servis = MalzemeMerkezServisleriKopyasi();
        QByteArray yanit;
        QString hata;
        const TMerkezCagriSonucu sonuc =
            servis.LogodanMalzemeBakiyeGetir
                ? servis.LogodanMalzemeBakiyeGetir(
                      kZamanAsimiMs, kZamanAsimiMs, QString::number(m_iMalzemeReferansi),
                      QString::number(m_iVaryantReferansi), QString::number(m_iAmbar), yanit, hata)
                : TMerkezCagriSonucu::Ulasilamadi;
        if (sonuc == TMerkezCagriSonucu::Ulasilamadi) {
            boolMerkezBaglantiSaglanamadi = true;
            return;
        }
        MemTable satirlar;
        MerkezYanitSatirlariniOku(yanit, satirlar);
        // Every row in turn: the last one's figure stays.
        if (satirlar.Active() && satirlar.HasField(QStringLiteral("TOTAL")))
            for (satirlar.First(); !satirlar.Eof(); satirlar.Next())
                fltMalzemeBakiyesi =
                    VaryantiSayiyaCevir(satirlar.FieldByName(QStringLiteral("TOTAL")).Value());
    } catch (...) {
        boolMerkezBaglantiSaglanamadi = true;
    }
}

TformMalzemeBakiyeSorgula::TformMalzemeBakiyeSorgula(int iMalzemeReferansi, int iVaryantReferansi,
                                                     QWidget *parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , iMalzemeReferansi(iMalzemeReferansi)
    , iVaryantReferansi(iVaryantReferansi)
{
    setObjectName(QStringLiteral("formMalzemeBakiyeSorgula"));
    setFixedSize(508, 114);
    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameShape(QFrame::Box);
    auto *etiket = new QLabel(Tr("Lütfen Bekleyin..."), panel);
    etiket->setObjectName(QStringLiteral("Label1"));
    etiket->setAlignment(Qt::AlignCenter);
    QFont f = etiket->font();
    f.setPointSize(16);
    f.setBold(true);
    etiket->setFont(f);
    auto *ic = new QVBoxLayout(panel);
    ic->addWidget(etiket);
    auto *dis = new QVBoxLayout(this);
    dis->setContentsMargins(0, 0, 0, 0);
    dis->addWidget(panel);
    panel->installEventFilter(this);
    etiket->installEventFilter(this);
    Timer1.setInterval(50);
    Timer1.setSingleShot(true);
    tmrKontrol.setInterval(100);
    tmrKontrol.setSingleShot(true);
    connect(&Timer1, &QTimer::timeout, this, [this] { IsciyiBaslat(); });
    connect(&tmrKontrol, &QTimer::timeout, this, [this] {
        tmrKontrol.stop();
        accept();
    });
    Timer1.start();
}

TformMalzemeBakiyeSorgula::~TformMalzemeBakiyeSorgula()
{
    if (m_isci) {
        m_isci->wait();
        delete m_isci;
    }
}

void TformMalzemeBakiyeSorgula::IsciyiBaslat()
{
    Timer1.stop();
    m_isci = new TMalzemeBakiyeThread(iMalzemeReferansi, iVaryantReferansi, Session().WHOUSE);
    // The end comes back to this thread, which then closes the window.
    connect(m_isci, &QThread::finished, this, [this] {
        fltMalzemeBakiyesi = m_isci->fltMalzemeBakiyesi;
        boolMerkezBaglantiSaglanamadi = m_isci->boolMerkezBaglantiSaglanamadi;
        tmrKontrol.start();
    });
    m_isci->start();
}

void TformMalzemeBakiyeSorgula::mousePressEvent(QMouseEvent *event)
{
    m_surukleme.Bas(this, event);
}

void TformMalzemeBakiyeSorgula::mouseMoveEvent(QMouseEvent *event)
{
    m_surukleme.Tasi(this, event);
}

void TformMalzemeBakiyeSorgula::mouseReleaseEvent(QMouseEvent *)
{
    m_surukleme.Birak();
}

bool TformMalzemeBakiyeSorgula::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_surukleme.Bas(this, static_cast<QMouseEvent *>(event));
        return true;
    case QEvent::MouseMove:
        m_surukleme.Tasi(this, static_cast<QMouseEvent *>(event));
        return true;
    case QEvent::MouseButtonRelease:
        m_surukleme.Birak();
        return true;
    default:
        return QDialog::eventFilter(watched, event);
    }
}

double TformMalzemeBakiyeSorgula::fnBakiyeSorgula(int iMalzemeReferansi, int iVaryantReferansi,
                                                  bool &boolMerkezeBaglantiSaglanamadi)
{
    TformMalzemeBakiyeSorgula form(iMalzemeReferansi, iVaryantReferansi);
    form.exec();
    boolMerkezeBaglantiSaglanamadi = form.boolMerkezBaglantiSaglanamadi;
    return form.fltMalzemeBakiyesi;
}
