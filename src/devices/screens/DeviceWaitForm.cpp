#include "DeviceWaitForm.h"

#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>

#include "DeviceTiming.h"
#include "DeviceWorker.h"
#include "DiyalogCercevesi.h"
#include "LabelButton.h"
#include "Logs.h"
#include "MessageCount.h"
#include "MessageHelpers.h"
#include "SaleDevice.h"
#include "app/Text.h"

namespace {

constexpr int kBorder = 2;
constexpr int kVazgecNominalMs = 10000;
constexpr int kVazgecSeridi = 64;      // the strip the form grows by for the button
constexpr int kBitisBeklemesiTik = 10; // ticks of 100 ms for a run that is ending
const QColor kPanelRengi(136, 230, 247);

// Workers of forms the cashier left that have not ended yet (UI thread).
int g_birakilanCalisan = 0;

} // namespace

void DeviceWaitForm::Birakici::operator()(DeviceWaitForm *form) const
{
    if (!form)
        return;
    form->m_sahipBirakti = true;
    // The worker still writes into the form: it goes when the worker ends.
    if (form->m_workerStarted && !form->m_workerEnded)
        return;
    delete form;
}

QString DeviceWaitForm::BeklemeBirakildiMetni()
{
    return Tr("İşlemin sonucu beklenmeden bırakıldı. Cihazdaki sonucu kontrol ediniz.");
}

QString DeviceWaitForm::BelgeAcikKaldiMetni()
{
    return Tr("İşlemin sonucu beklenmeden bırakıldı. Belge açık kaldı; bir sonraki adımda "
              "cihazdaki sonuç sorulacak.");
}

int DeviceWaitForm::VazgecBeklemesiMs()
{
    return qMax(1, int(kVazgecNominalMs * DeviceTiming::Scale()));
}

int DeviceWaitForm::BirakilanCalisanSayisi()
{
    return g_birakilanCalisan;
}

DeviceWaitForm::DeviceWaitForm(const QString &caption, QWidget *parent)
    : TfmBasicForm(parent)
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
    pnlInheritedMenuBar->hide();
    resize(640, 160);
    QPalette frame = palette();
    frame.setColor(QPalette::Window, QColor(40, 40, 40));
    setPalette(frame);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAutoFillBackground(true);
    QPalette pal = Panel1->palette();
    pal.setColor(QPalette::Window, kPanelRengi);
    pal.setColor(QPalette::WindowText, Qt::white);
    Panel1->setPalette(pal);
    QFont arial(QStringLiteral("Arial"));
    Panel1->setFont(arial);

    LabelCaption = new QLabel(caption, Panel1);
    LabelCaption->setObjectName(QStringLiteral("LabelCaption"));
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(29);
    f.setBold(true);
    LabelCaption->setFont(f);
    LabelCaption->setAlignment(Qt::AlignCenter);
    LabelCaption->setWordWrap(true);
    // A wait form has no title band: what it waits for is its title.
    setProperty(kDiyalogBasligi, LabelCaption->objectName());

    tmrFormShow = new QTimer(this);
    tmrFormShow->setObjectName(QStringLiteral("tmrFormShow"));
    tmrFormShow->setInterval(100);
    connect(tmrFormShow, &QTimer::timeout, this, [this] { tmrFormShowTimer(); });

    // Hidden until the wait has lasted long enough; then the form grows by a
    // strip beneath its own controls and the button stands in it.
    pnlButtons_Vazgec = new QFrame(Panel1);
    pnlButtons_Vazgec->setObjectName(QStringLiteral("pnlButtons_Vazgec"));
    pnlButtons_Vazgec->setGeometry(0, 0, 135, 55);
    lblButtons_Vazgec = new LabelButton(Tr("Vazgeç"), pnlButtons_Vazgec);
    lblButtons_Vazgec->setObjectName(QStringLiteral("lblButtons_Vazgec"));
    lblButtons_Vazgec->setGeometry(pnlButtons_Vazgec->rect());
    lblButtons_Vazgec->setAlignment(Qt::AlignCenter);
    QFont buton(QStringLiteral("Arial"));
    buton.setPixelSize(15);
    buton.setBold(true);
    lblButtons_Vazgec->setFont(buton);
    lblButtons_Vazgec->SetClickHandler([this] { BeklemeyiBirak(); });
    pnlButtons_Vazgec->hide();
    m_birakmaMetni = BeklemeBirakildiMetni();

    tmrVazgec = new QTimer(this);
    tmrVazgec->setObjectName(QStringLiteral("tmrVazgec"));
    tmrVazgec->setSingleShot(true);
    connect(tmrVazgec, &QTimer::timeout, this, [this] { VazgecGoster(); });

    Panel1->installEventFilter(this);
    LabelCaption->installEventFilter(this);
}

DeviceWaitForm::~DeviceWaitForm() = default;

void DeviceWaitForm::FormShow()
{
    TfmBasicForm::FormShow();
    const QRect inner = rect().adjusted(kBorder, kBorder, -kBorder, -kBorder);
    Panel1->setGeometry(inner);
    LabelCaption->setGeometry(Panel1->rect().adjusted(8, 0, -8, 0));
    if (!m_workerStarted && !m_workerEnded)
        tmrFormShow->start();
    if (m_birakilabilir && !m_workerEnded && !pnlButtons_Vazgec->isVisible())
        tmrVazgec->start(VazgecBeklemesiMs());
}

void DeviceWaitForm::VazgecGoster()
{
    if (m_workerEnded || pnlButtons_Vazgec->isVisible())
        return;
    resize(width(), height() + kVazgecSeridi);
    const QRect inner = rect().adjusted(kBorder, kBorder, -kBorder, -kBorder);
    Panel1->setGeometry(inner);
    const QSize b = pnlButtons_Vazgec->size();
    pnlButtons_Vazgec->move((inner.width() - b.width()) / 2,
                            inner.height() - kVazgecSeridi + (kVazgecSeridi - b.height()) / 2);
    pnlButtons_Vazgec->show();
    pnlButtons_Vazgec->raise();
    // Grown by the strip, it stays over the middle of the screen it waits on.
    if (isWindow() && isVisible())
        SahibineOrtala(this, nullptr);
    repaint();
}

void DeviceWaitForm::BeklemeyiBirak()
{
    // A form its caller frees after the modal loop cannot be left early.
    if (!m_birakilabilir || m_workerEnded || m_beklemeBirakildi)
        return;
    m_beklemeBirakildi = true;
    tmrVazgec->stop();
    if (m_workerStarted) {
        m_sayildi = true;
        ++g_birakilanCalisan;
    } else {
        // Nothing was sent: nothing runs on.
        tmrFormShow->stop();
        m_workerEnded = true;
    }
    WriteDebugLog(objectName() + QStringLiteral(": the cashier left the wait"));
    QDialog::done(QDialog::Rejected);
    ShowNoticeMessage(m_birakmaMetni);
}

void DeviceWaitForm::tmrFormShowTimer()
{
    tmrFormShow->stop();
    if (m_workerStarted || m_workerEnded)
        return;
    // A worker that the cashier left still talks to a device: this operation
    // starts when it has ended.
    if (g_birakilanCalisan > 0) {
        tmrFormShow->start();
        return;
    }
    // Such a worker's thread may still be finishing for a moment.
    if (Worker().IsRunning() && ++m_bitisBeklemesi <= kBitisBeklemesiTik) {
        tmrFormShow->start();
        return;
    }
    LabelCaption->repaint();
    m_mesajlarBaslangicta = ShownMessageCount();
    m_paintedBeforeStart = m_captionPainted;
    m_workerStarted = true;
    const bool started = Worker().Start([this] {
        try {
            WorkerBody();
        } catch (...) {
            pbl_boolResult = false;
        }
        QMetaObject::invokeMethod(
            this, [this] { WorkerEnded(); }, Qt::QueuedConnection);
    });
    if (!started) {
        // The component's previous run has not ended: this operation cannot run.
        pbl_boolResult = false;
        WorkerEnded();
    }
}

void DeviceWaitForm::WarnPOSMessage(const QString &hataKodu, const QString &hataMesaji)
{
    const QString metin = CihazHataMetni(hataKodu, hataMesaji);
    if (BeklemeBirakildi()) {
        // The cashier has moved on; the caller settles the result later.
        WriteDebugLog(objectName() + QStringLiteral(" (left): ") + metin);
        return;
    }
    // Without code and message the cashier may have read why already (the
    // fiscal server is not running): one notice is enough.
    if (hataKodu.trimmed().isEmpty() && hataMesaji.trimmed().isEmpty() &&
        ShownMessageCount() != m_mesajlarBaslangicta)
        return;
    ShowNoticeMessage(metin);
}

void DeviceWaitForm::WorkerEnded()
{
    m_workerEnded = true;
    tmrVazgec->stop();
    if (m_sayildi) {
        m_sayildi = false;
        --g_birakilanCalisan;
    }
    if (m_beklemeBirakildi) {
        WriteDebugLog(objectName() + QStringLiteral(": the worker of a left wait has ended"));
        if (m_sahipBirakti)
            deleteLater();
        return;
    }
    accept();
}

void DeviceWaitForm::keyPressEvent(QKeyEvent *event)
{
    if (m_keysIgnored) {
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Escape && pnlButtons_Vazgec->isVisible()) {
        event->accept();
        BeklemeyiBirak();
        return;
    }
    TfmBasicForm::keyPressEvent(event);
}

void DeviceWaitForm::changeEvent(QEvent *event)
{
    TfmBasicForm::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        repaint();
}

void DeviceWaitForm::closeEvent(QCloseEvent *event)
{
    // Closed only by the end of its worker, which still writes into the form.
    if (!m_workerEnded) {
        event->ignore();
        return;
    }
    TfmBasicForm::closeEvent(event);
    // Its maker frees it (Yeni): never twice.
    if (m_birakilabilir)
        setAttribute(Qt::WA_DeleteOnClose, false);
}

void DeviceWaitForm::reject()
{
    if (m_workerEnded)
        TfmBasicForm::reject();
}

bool DeviceWaitForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == LabelCaption && event->type() == QEvent::Paint)
        m_captionPainted = true;
    if (watched == Panel1 || watched == LabelCaption) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
                m_drag.Bas(this, static_cast<QMouseEvent *>(event));
            break;
        case QEvent::MouseMove:
            m_drag.Tasi(this, static_cast<QMouseEvent *>(event));
            break;
        case QEvent::MouseButtonRelease:
            m_drag.Birak();
            break;
        default:
            break;
        }
    }
    return TfmBasicForm::eventFilter(watched, event);
}
