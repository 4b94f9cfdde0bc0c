/*
 * Shows one splash window during startup and frees it afterwards. AcilisEkraniniGoster makes it on
 * first use and AcilisEkraniniKapat deletes it; both work on the shared pointer g_splash, which
 * AcilisEkrani hands out. The window draws its own picture, rounds its corners on resize and picks
 * its screen on show.
 */
#include "UnitTarvoSplash.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QRegion>
#include <QScreen>

#include "RoutinesForms.h"
#include "Session.h"

namespace {

// Turns null by itself when the window is deleted, so a second close does nothing and a later show
// makes a new window.
QPointer<TformTarvoSplash> g_splash;

QPixmap AcilisResmi()
{
    QPixmap pix(500, 300);
    pix.fill(QColor(0xD7, 0x6B, 0x00));
    QPainter p(&pix);
    p.setPen(Qt::white);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(44);
    f.setBold(true);
    p.setFont(f);
    p.drawText(pix.rect(), Qt::AlignCenter, QStringLiteral("Brevon Ruvo"));
    return pix;
}

} // namespace

TformTarvoSplash::TformTarvoSplash(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("formTarvoSplash"));
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(AcilisResmi());
    Image1->setGeometry(0, 0, 500, 300);
    resize(500, 300);
    boolFormKapat = false;
}

TformTarvoSplash::~TformTarvoSplash() = default;

void TformTarvoSplash::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return; // nothing to shape off screen
    // Rounded corners of 50 x 50 over the client area.
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 25, 25);
    // A mask is fixed to one size, so it is built again from the current rectangle on each resize.
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void TformTarvoSplash::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    const QList<QScreen *> screens = QGuiApplication::screens();
    // The second screen is used just when the session asks for it and it exists; otherwise the
    // window is centred.
    if (Session().IkinciMonitor && screens.size() > 1)
        move(screens.at(1)->geometry().topLeft());
    else
        FormuEkranaOrtala(this);
}

bool TformTarvoSplash::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        repaint();
    return QWidget::event(event);
}

void AcilisEkraniniGoster()
{
    if (!g_splash)
        g_splash = new TformTarvoSplash;
    g_splash->show();
    // Paints immediately, without waiting for the event loop, which may not run yet during
    // startup.
    g_splash->repaint();
}

void AcilisEkraniniKapat()
{
    if (!g_splash)
        return;
    g_splash->boolFormKapat = true;
    g_splash->close();
    delete g_splash.data();
}

TformTarvoSplash *AcilisEkrani()
{
    return g_splash;
}
