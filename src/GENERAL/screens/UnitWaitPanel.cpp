#include "UnitWaitPanel.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QThread>
#include <QTimer>

#include "LabelButton.h"
#include "app/Text.h"

#include "localizer/Localizer.h"
#include "ui_UnitWaitPanel.h"

namespace {

TformWaitPanel *g_panel = nullptr;

bool OnUiThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void PaneliGoster(const QString &text, bool buyuk)
{
    if (!OnUiThread())
        return;
    const bool yeni = g_panel == nullptr;
    if (yeni)
        g_panel = new TformWaitPanel;
    // Keys and clicks wait in the queue until the work is done: a barcode
    // scanned meanwhile reaches the entry field whole, after it.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (!g_panel) // a handler run just now closed it
        g_panel = new TformWaitPanel;
    g_panel->MetniGoster(text, buyuk);
    if (yeni) {
        if (QScreen *ekran = QGuiApplication::primaryScreen())
            g_panel->move(ekran->availableGeometry().center() - g_panel->rect().center());
    }
    g_panel->show();
    g_panel->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void PaneliKapat()
{
    if (!OnUiThread() || !g_panel)
        return;
    TformWaitPanel *panel = g_panel;
    g_panel = nullptr;
    panel->close();
    delete panel;
}

bool PaneliBirakilabilirGoster(const QString &text, int vazgecMs)
{
    if (!OnUiThread())
        return false;
    // A window of its own: its modality holds only from its first show.
    PaneliKapat();
    g_panel = new TformWaitPanel;
    // The screens beneath take no input while it waits, as behind a device's wait form.
    g_panel->setWindowModality(Qt::ApplicationModal);
    g_panel->MetniGoster(text, false);
    g_panel->BirakilabilirYap(vazgecMs);
    if (QScreen *ekran = QGuiApplication::primaryScreen())
        g_panel->move(ekran->availableGeometry().center() - g_panel->rect().center());
    g_panel->show();
    g_panel->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return true;
}

bool PaneliVazgecildi()
{
    return g_panel && g_panel->Vazgecildi();
}

} // namespace

TformWaitPanel *AcikBeklemePaneli()
{
    return g_panel;
}

void BeklemePaneliniKur()
{
    BeklemePaneliServisiniKur(
        {&PaneliGoster, &PaneliKapat, &PaneliBirakilabilirGoster, &PaneliVazgecildi});
}

TformWaitPanel::TformWaitPanel(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::TformWaitPanel>())
{
    ui->setupUi(this);
    // It never takes the keyboard from the screen the cashier works on.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                   Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::StrongFocus);

    ui->Panel1->setAutoFillBackground(true);
    QPalette renkler = ui->Panel1->palette();
    renkler.setColor(QPalette::Window, QColor(0x88, 0xE6, 0xF7));
    // The text is drawn in the system's window colour.
    renkler.setColor(QPalette::WindowText, palette().color(QPalette::Base));
    ui->Panel1->setPalette(renkler);
    QFont panelYazisi(QStringLiteral("Arial"));
    panelYazisi.setPixelSize(15);
    ui->Panel1->setFont(panelYazisi);

    QFont yazi(QStringLiteral("Arial"));
    yazi.setPixelSize(20);
    yazi.setBold(true);
    ui->LabelCaption->setFont(yazi);
    ui->LabelCaption->setPalette(renkler);

    Localizer::TranslateForm(this);
}

TformWaitPanel::~TformWaitPanel() = default;

QFrame *TformWaitPanel::Panel1() const
{
    return ui->Panel1;
}

QLabel *TformWaitPanel::LabelCaption() const
{
    return ui->LabelCaption;
}

void TformWaitPanel::MetniGoster(const QString &text, bool buyuk)
{
    // The panel reads left to right in every language and view.
    setLayoutDirection(Qt::LeftToRight);
    ui->Panel1->setLayoutDirection(Qt::LeftToRight);
    ui->LabelCaption->setLayoutDirection(Qt::LeftToRight);
    if (buyuk) {
        resize(width(), 200);
        QFont yazi = ui->LabelCaption->font();
        yazi.setPointSize(40);
        ui->LabelCaption->setFont(yazi);
    }
    setWindowTitle(text);
    ui->LabelCaption->setText(text);
    // A text of more than one line (what the wait is for) gets the height it needs.
    const int gerekli = ui->LabelCaption->sizeHint().height() + 16 + m_serit;
    if (height() < gerekli)
        resize(width(), gerekli);
    EtiketiYerlestir();
    const int pay = buyuk ? 60 : 30;
    resize(qMax(ui->LabelCaption->x() + ui->LabelCaption->width() + pay, m_enAzGenislik), height());
}

void TformWaitPanel::BirakilabilirYap(int vazgecMs)
{
    if (m_birakilabilir)
        return;
    m_birakilabilir = true;
    m_pnlVazgec = new QFrame(ui->Panel1);
    m_pnlVazgec->setObjectName(QStringLiteral("pnlButtons_Vazgec"));
    m_pnlVazgec->setGeometry(0, 0, 135, 45);
    m_pnlVazgec->setFrameShape(QFrame::Box);
    m_lblVazgec = new LabelButton(Tr("Vazgeç"), m_pnlVazgec);
    m_lblVazgec->setObjectName(QStringLiteral("lblButtons_Vazgec"));
    m_lblVazgec->setGeometry(m_pnlVazgec->rect());
    m_lblVazgec->setAlignment(Qt::AlignCenter);
    m_lblVazgec->setFont(ui->LabelCaption->font());
    m_lblVazgec->setPalette(ui->LabelCaption->palette());
    m_lblVazgec->SetClickHandler([this] {
        m_vazgecildi = true;
        m_pnlVazgec->hide();
    });
    m_pnlVazgec->hide();
    m_tmrVazgec = new QTimer(this);
    m_tmrVazgec->setObjectName(QStringLiteral("tmrVazgec"));
    m_tmrVazgec->setSingleShot(true);
    connect(m_tmrVazgec, &QTimer::timeout, this, [this] { VazgecGoster(); });
    m_tmrVazgec->start(qMax(0, vazgecMs));
}

void TformWaitPanel::VazgecGoster()
{
    if (m_vazgecildi || !m_pnlVazgec || m_pnlVazgec->isVisible())
        return;
    // The panel grows by a strip beneath the text, and the button stands in it.
    m_serit = kVazgecSeridi;
    m_enAzGenislik = m_pnlVazgec->width() + 40;
    resize(qMax(width(), m_enAzGenislik), height() + m_serit);
    m_pnlVazgec->show();
    m_pnlVazgec->raise();
    repaint();
}

void TformWaitPanel::EtiketiYerlestir()
{
    // Sized to its text, 10 from the left, centred from top to bottom.
    QLabel *l = ui->LabelCaption;
    l->setGeometry(10, 0, l->sizeHint().width(), ui->Panel1->height() - m_serit);
    if (m_pnlVazgec) {
        const QSize b = m_pnlVazgec->size();
        m_pnlVazgec->move((ui->Panel1->width() - b.width()) / 2,
                          ui->Panel1->height() - m_serit + (m_serit - b.height()) / 2);
    }
}

void TformWaitPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    ui->Panel1->setGeometry(rect());
    EtiketiYerlestir();
}

bool TformWaitPanel::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        update();
    return QWidget::event(event);
}

void TformWaitPanel::keyPressEvent(QKeyEvent *event)
{
    // A key typed while the panel has the focus types nothing anywhere.
    event->accept();
}

void TformWaitPanel::mousePressEvent(QMouseEvent *event)
{
    // The cashier drags the panel by its body.
    m_surukleme.Bas(this, event);
}

void TformWaitPanel::mouseMoveEvent(QMouseEvent *event)
{
    m_surukleme.Tasi(this, event);
}

void TformWaitPanel::mouseReleaseEvent(QMouseEvent *)
{
    m_surukleme.Birak();
}
