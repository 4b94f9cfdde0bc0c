#include "UnitWaitPanel.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QThread>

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

} // namespace

TformWaitPanel *AcikBeklemePaneli()
{
    return g_panel;
}

void BeklemePaneliniKur()
{
    BeklemePaneliServisiniKur({&PaneliGoster, &PaneliKapat});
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
    EtiketiYerlestir();
    const int pay = buyuk ? 60 : 30;
    resize(ui->LabelCaption->x() + ui->LabelCaption->width() + pay, height());
}

void TformWaitPanel::EtiketiYerlestir()
{
    // Sized to its text, 10 from the left, centred from top to bottom.
    QLabel *l = ui->LabelCaption;
    l->setGeometry(10, 0, l->sizeHint().width(), ui->Panel1->height());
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
