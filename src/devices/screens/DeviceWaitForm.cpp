#include "DeviceWaitForm.h"

#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>

#include "DeviceWorker.h"
#include "MessageHelpers.h"

namespace {

constexpr int kBorder = 2;
const QColor kPanelRengi(136, 230, 247);

} // namespace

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

    tmrFormShow = new QTimer(this);
    tmrFormShow->setObjectName(QStringLiteral("tmrFormShow"));
    tmrFormShow->setInterval(100);
    connect(tmrFormShow, &QTimer::timeout, this, [this] { tmrFormShowTimer(); });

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
    tmrFormShow->start();
}

void DeviceWaitForm::tmrFormShowTimer()
{
    tmrFormShow->stop();
    if (m_workerStarted)
        return;
    LabelCaption->repaint();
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
    ShowNoticeMessage(hataKodu + QStringLiteral(" - ") + hataMesaji);
}

void DeviceWaitForm::WorkerEnded()
{
    m_workerEnded = true;
    accept();
}

void DeviceWaitForm::keyPressEvent(QKeyEvent *event)
{
    if (m_keysIgnored) {
        event->accept();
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
