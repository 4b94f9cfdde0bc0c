#include "UnitVeriAlDialog.h"

#include <atomic>
#include <exception>
#include <memory>

#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QThread>
#include <QTimer>

#include "widgets/ControlMap.h"
#include "StagedDataApply.h"
#include "StagingCatalogue.h"
#include "app/Text.h"

namespace {

TformVeriAlDialog *g_current = nullptr;
std::atomic<int> g_bekleme{1000};

constexpr int kGenislik = 809;
constexpr int kYukseklik = 189;
constexpr int kKenar = 2;

// What the worker hands back; the dialog reads it once the worker has ended.
struct IsciSonucu
{
    bool uygulandi = false;
    QString hata;
};

} // namespace

TformVeriAlDialog::TformVeriAlDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("formVeriAlDialog"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setModal(true);
    setFixedSize(kGenislik, kYukseklik);
    setWindowTitle(Tr("Lütfen bekleyin..."));
    // Its caption is its title; it keeps its size on every screen.
    setProperty("ruvoDialogTitle", QStringLiteral("LabelCaption"));
    setProperty(ControlMap::kUnscaledProperty, true);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAutoFillBackground(true);
    QPalette renkler = Panel1->palette();
    renkler.setColor(QPalette::Window, QColor(136, 230, 247));
    // The caption is drawn in the system's window colour.
    renkler.setColor(QPalette::WindowText, palette().color(QPalette::Base));
    Panel1->setPalette(renkler);
    Panel1->installEventFilter(this);

    LabelCaption = new QLabel(Tr("Lütfen Bekleyin..."), Panel1);
    LabelCaption->setObjectName(QStringLiteral("LabelCaption"));
    QFont yazi(QStringLiteral("Arial"));
    yazi.setPixelSize(40);
    yazi.setBold(true);
    LabelCaption->setFont(yazi);
    LabelCaption->setPalette(renkler);
    LabelCaption->setAlignment(Qt::AlignCenter);
    LabelCaption->setWordWrap(true);

    // Read left to right in every language and view.
    for (QWidget *w : {static_cast<QWidget *>(this), static_cast<QWidget *>(Panel1),
                       static_cast<QWidget *>(LabelCaption)})
        w->setLayoutDirection(Qt::LeftToRight);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(g_bekleme);
    connect(Timer1, &QTimer::timeout, this, &TformVeriAlDialog::Timer1Timer);
    tmrKontrol = new QTimer(this);
    tmrKontrol->setObjectName(QStringLiteral("tmrKontrol"));
    tmrKontrol->setSingleShot(true);
    tmrKontrol->setInterval(g_bekleme);
    connect(tmrKontrol, &QTimer::timeout, this, &TformVeriAlDialog::tmrKontrolTimer);

    FormCreate();
    Timer1->start();
}

TformVeriAlDialog::~TformVeriAlDialog()
{
    // The worker writes into what this dialog handed it, never into the dialog;
    // still, nothing of it may outlive the dialog unseen.
    if (m_isci)
        m_isci->wait();
    if (g_current == this)
        g_current = nullptr;
}

void TformVeriAlDialog::FormCreate()
{
    g_current = this;
}

TformVeriAlDialog *TformVeriAlDialog::Current()
{
    return g_current;
}

void TformVeriAlDialog::BeklemeleriKur(int ms)
{
    g_bekleme = qMax(0, ms);
}

bool TformVeriAlDialog::VeriAlDialogGoster(int tip, QString &hata)
{
    hata.clear();
    TformVeriAlDialog dialog;
    // The program update keeps the design text.
    const IsTipiTanimi *is = IsTipiBul(tip);
    if (is && !is->baslik.isEmpty())
        dialog.LabelCaption->setText(Tr(is->baslik.toUtf8().constData()));
    dialog.FMesajTipi = quint8(tip);
    if (const QScreen *ekran = QGuiApplication::primaryScreen())
        dialog.move(ekran->geometry().center() - dialog.rect().center());
    dialog.exec();
    hata = dialog.strHataMesaji;
    return dialog.boolHataOlusmadi;
}

void TformVeriAlDialog::Timer1Timer()
{
    Timer1->stop();
    if (m_isci)
        return;
    // The session is read here, on the UI thread; the worker gets a copy.
    const TVeriIslemeAyarlari ayarlar = VeriIslemeAyarlariniAl();
    const int tip = FMesajTipi;
    auto sonuc = std::make_shared<IsciSonucu>();
    m_isci = QThread::create([tip, ayarlar, sonuc] {
        try {
            sonuc->uygulandi = VerileriIsle(tip, ayarlar, sonuc->hata);
        } catch (const std::exception &e) {
            sonuc->uygulandi = false;
            sonuc->hata = QString::fromUtf8(e.what());
        } catch (...) {
            sonuc->uygulandi = false;
        }
    });
    m_isci->setObjectName(QStringLiteral("TVerileriIsleThread"));
    connect(m_isci, &QThread::finished, this, [this, sonuc] {
        boolHataOlusmadi = sonuc->uygulandi;
        strHataMesaji = sonuc->hata;
        m_isci->deleteLater();
        m_isci = nullptr;
        m_bitti = true;
        tmrKontrol->start();
    });
    m_isci->start();
}

void TformVeriAlDialog::tmrKontrolTimer()
{
    tmrKontrol->stop();
    done(QDialog::Accepted);
}

void TformVeriAlDialog::reject()
{
    // Escape or a window manager's close: the apply goes on, and so does the dialog.
    if (m_bitti)
        QDialog::reject();
}

void TformVeriAlDialog::closeEvent(QCloseEvent *event)
{
    if (m_bitti)
        QDialog::closeEvent(event);
    else
        event->ignore();
}

void TformVeriAlDialog::keyPressEvent(QKeyEvent *event)
{
    // A key or a scan while the data is applied types nothing anywhere.
    event->accept();
}

bool TformVeriAlDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Panel1) {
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
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TformVeriAlDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    if (!Panel1)
        return;
    Panel1->setGeometry(rect().adjusted(kKenar, kKenar, -kKenar, -kKenar));
    LabelCaption->setGeometry(Panel1->rect());
}
