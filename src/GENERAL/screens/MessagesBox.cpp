/*
 * Runs an application-modal message box: MesajGoster builds one on the stack, fills it, places it
 * and blocks in exec() until it ends with mrYes, mrNo or mrCancel. The icons and the first button
 * faces are painted in code, while the pressed and released faces come from image files. The
 * message text, kept in m_mesaj, also decides behaviour: certain translated texts sound an error
 * and swallow one queued key press when shown, and these and two more ignore Enter. Filling comes
 * before placing because a long text makes the box taller.
 */
#include "MessagesBox.h"

#include <algorithm>

#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScreen>
#include <QWindow>
#include <QTimer>

#include "DiyalogCercevesi.h"
#include "MessageHelpers.h"
#include "Session.h"
#include "app/ProgramFolder.h"
#include "app/Text.h"
#include "localizer/Localizer.h"
#include "sound/SoundPlayer.h"
#include "ui_MessagesBox.h"
#include "widgets/ControlMap.h"
#include "widgets/WindowStack.h"

namespace {

// The form's own artwork, drawn once.
const QColor kTuruncu(0xD7, 0x6B, 0x00);

QPixmap BaslikCubuguResmi()
{
    // A band at the foot of the title bar; the rest stays clear for the title.
    QPixmap pix(576, 72);
    // A new pixmap has undefined pixels, so it must be cleared before anything is painted on part
    // of it.
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.fillRect(QRect(0, 64, 576, 8), kTuruncu);
    p.fillRect(QRect(0, 62, 576, 2), QColor(0xF2, 0xB2, 0x66));
    return pix;
}

// The shapes stay about 8 pixels inside the 160-pixel square because the 6-pixel outline is
// centred on their edge: the circle from 8 to 152 is painted from 5 to 155, so nothing is cut off.
QPixmap SimgeZemini(const QColor &renk, bool ucgen)
{
    QPixmap pix(160, 160);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(renk.darker(130), 6));
    p.setBrush(renk);
    if (ucgen) {
        QPainterPath path;
        path.moveTo(80, 10);
        path.lineTo(152, 148);
        path.lineTo(8, 148);
        path.closeSubpath();
        p.drawPath(path);
    } else {
        p.drawEllipse(QRectF(8, 8, 144, 144));
    }
    return pix;
}

QPixmap UyariResmi()
{
    QPixmap pix = SimgeZemini(QColor(0xF5, 0xC2, 0x18), true);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    // Bar and dot share the centre line x = 80: the bar runs from 72 to 88, the dot from 71 to 89.
    p.drawRoundedRect(QRectF(72, 50, 16, 58), 6, 6);
    p.drawEllipse(QRectF(71, 116, 18, 18));
    return pix;
}

QPixmap BilgiResmi()
{
    QPixmap pix = SimgeZemini(QColor(0x1E, 0x78, 0xD2), false);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(69, 32, 22, 22));
    p.drawRoundedRect(QRectF(70, 66, 20, 62), 6, 6);
    return pix;
}

QPixmap SoruResmi()
{
    QPixmap pix = SimgeZemini(QColor(0x2E, 0x9E, 0x4F), false);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 16, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath path;
    path.moveTo(56, 62);
    // The hook rises from the left, bends over to the right at (104, 60) and comes back to the
    // middle at (80, 100), where the dot below continues it.
    path.cubicTo(56, 30, 104, 30, 104, 60);
    path.cubicTo(104, 80, 80, 80, 80, 100);
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(70, 114, 20, 20));
    return pix;
}

QPixmap ButonYuzuResmi()
{
    QPixmap pix(135, 55);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 55);
    g.setColorAt(0, QColor(0xFF, 0xFF, 0xFF));
    g.setColorAt(1, QColor(0xE6, 0xE6, 0xE6));
    p.setBrush(g);
    p.setPen(QPen(kTuruncu, 2));
    // The half-pixel inset leaves room for the 2-pixel pen: the right edge lies at 133.5 and is
    // painted to 134.5, within the width of 135.
    p.drawRoundedRect(QRectF(1.5, 1.5, 132, 52), 10, 10);
    return pix;
}

// The shared button pictures of "image/Standart/", read from the program
// folder once found; a missing file gives a null picture and is tried again.
QPixmap PaylasilanButonResmi(const QString &dosya)
{
    static QHash<QString, QPixmap> resimler;
    const QString yol = ProgramFolder::File(QStringLiteral("image/Standart/") + dosya);
    // The full path is the key, so a different program folder gets its own entry instead of a
    // picture read from the old one.
    auto it = resimler.constFind(yol);
    if (it != resimler.constEnd())
        return *it;
    const QPixmap resim(yol);
    if (!resim.isNull())
        resimler.insert(yol, resim);
    return resim;
}

} // namespace

TfmMessageBox::TfmMessageBox(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TfmMessageBox>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // The box keeps its layout in every language and view.
    setLayoutDirection(Qt::LeftToRight);
    resize(584, 284);
    // The box keeps its size and fonts on every screen.
    setProperty(ControlMap::kUnscaledProperty, true);
    setFocusPolicy(Qt::StrongFocus);

    ui->imgInheritedMenuBar->setPixmap(BaslikCubuguResmi());
    ui->imgInformation->setPixmap(BilgiResmi());
    ui->imgWarn->setPixmap(UyariResmi());
    ui->imgSoru->setPixmap(SoruResmi());
    ui->imgButtons_Tamam->setPixmap(ButonYuzuResmi());
    ui->imgButtons_Vazgec->setPixmap(ButonYuzuResmi());
    // The button labels take no focus, so keys stay with the box and its keyPressEvent decides
    // what they do.
    for (QLabel *l : {ui->lblButtons_Tamam, ui->lblButtons_Vazgec})
        l->setFocusPolicy(Qt::NoFocus);

    m_timerSesCal = new QTimer(this);
    m_timerSesCal->setObjectName(QStringLiteral("TimerSesCal"));
    m_timerSesCal->setInterval(1);
    connect(m_timerSesCal, &QTimer::timeout, this, &TfmMessageBox::TimerSesCalTimer);

    // FormCreate: the buttons and their pressed look.
    connect(ui->lblButtons_Tamam, &LabelButton::clicked, this,
            &TfmMessageBox::lblButtons_TamamClick);
    connect(ui->lblButtons_Vazgec, &LabelButton::clicked, this,
            &TfmMessageBox::lblButtons_VazgecClick);
    // Both labels share the two slots, which find the label concerned through sender().
    for (LabelButton *l : {ui->lblButtons_Tamam, ui->lblButtons_Vazgec}) {
        connect(l, &LabelButton::pressed, this, &TfmMessageBox::lblGeneralMouseDown);
        connect(l, &LabelButton::released, this, &TfmMessageBox::lblGeneralMouseUp);
    }

    // Needs the widgets made by setupUi; MesajiHazirla sets its own captions later, over the ones
    // translated here.
    Localizer::TranslateForm(this);
}

// A box destroyed before the queued call has ended the key filter is still installed on the
// application, so it is taken off here.
TfmMessageBox::~TfmMessageBox()
{
    if (m_karakterAtilacak)
        qApp->removeEventFilter(this);
}

int TfmMessageBox::MesajGoster(MesajKutusuTipi tip, const QString &text)
{
    TfmMessageBox box; // owned by the application, not by the active screen
    box.MesajiHazirla(tip, text);
    box.Ortala();
    return box.exec();
}

void TfmMessageBox::MesajiHazirla(MesajKutusuTipi tip, const QString &text)
{
    // Both question kinds show the second button and the question picture; only EvetHayir changes
    // the captions to yes and no, the other kinds keep those of the form.
    const bool soru = tip == MesajKutusuTipi::Onay || tip == MesajKutusuTipi::EvetHayir;
    for (QWidget *w : {static_cast<QWidget *>(ui->pnlButtons_Tamam),
                       static_cast<QWidget *>(ui->imgButtons_Tamam),
                       static_cast<QWidget *>(ui->lblButtons_Tamam)})
        w->setVisible(true);
    for (QWidget *w : {static_cast<QWidget *>(ui->pnlButtons_Vazgec),
                       static_cast<QWidget *>(ui->imgButtons_Vazgec),
                       static_cast<QWidget *>(ui->lblButtons_Vazgec)})
        w->setVisible(soru);
    // A notice wears the warning picture and a warning the information one.
    ui->imgWarn->setVisible(tip == MesajKutusuTipi::Dikkat);
    ui->imgInformation->setVisible(tip == MesajKutusuTipi::Uyari);
    ui->imgSoru->setVisible(soru);
    if (tip == MesajKutusuTipi::EvetHayir) {
        ui->lblButtons_Tamam->setText(Tr("Evet"));
        ui->lblButtons_Vazgec->setText(Tr("Hayır"));
    }
    m_mesaj = text;
    ui->lbMessage->setText(text);
    // Measures the label, so the text must already be set.
    MesajAlaniniBoyutla();
    ui->pnlInheritedMenuBar->setText(tip == MesajKutusuTipi::Dikkat ? Tr("Dikkat") : Tr("Uyarı"));
}

void TfmMessageBox::MesajAlaniniBoyutla()
{
    // The text keeps to the message area, which grows downwards (the box with
    // it, the buttons below it) for a text of more lines than it holds, as
    // far as the screen allows.
    constexpr int kAltBosluk = 8;
    QLabel *mesaj = ui->lbMessage;
    // The box is not shown yet, so the style's font may not have been applied; measuring without
    // it could give the wrong height.
    mesaj->ensurePolished();
    const int oda = ui->pnlMesaj->height() - mesaj->y() - kAltBosluk;
    int gereken = mesaj->heightForWidth(mesaj->width());
    // A negative value means the label has no height that depends on its width, and the size hint
    // serves instead.
    if (gereken < 0)
        gereken = mesaj->sizeHint().height();
    int buyume = std::max(0, gereken - oda);
    // Growth stops at the free height of the screen. With room for 100 and a text of 160 the box
    // would grow by 60, but from a height of 284 on a screen with 320 free it grows by 36 only.
    if (const QScreen *ekran = screen() ? screen() : QGuiApplication::primaryScreen())
        buyume = std::min(buyume, std::max(0, ekran->availableGeometry().height() - height()));
    mesaj->resize(mesaj->width(), oda + buyume);
    if (buyume == 0)
        return;
    resize(width(), height() + buyume);
    ui->pnlMesaj->resize(ui->pnlMesaj->width(), ui->pnlMesaj->height() + buyume);
    ui->pnlButonlar->move(ui->pnlButonlar->x(), ui->pnlButonlar->y() + buyume);
}

// The comparison is exact and made against the current translation, so a caller must pass the same
// translated text with nothing added.
bool TfmMessageBox::HataSesliMesajMi(const QString &text)
{
    return text == Tr("Bu barkoda sahip malzeme bulunamadı.") ||
           text == Tr("Hatalı KDV departmanı.") ||
           text == Tr("Fiyat sıfır olduğu için satış yapılamaz.") ||
           text == Tr("Girilen miktar tamsayı olmalıdır.");
}

bool TfmMessageBox::EnterYokSayilanMesajMi(const QString &text)
{
    return HataSesliMesajMi(text) || text == Tr("Cari kartı seçilmelidir.") ||
           text == Tr("Öğrenci kartı seçilmelidir.");
}

// An empty result means no sound: showEvent, SesiDurdur and the timer slot each test for it before
// doing anything.
QString TfmMessageBox::HataSesiDosyasi() const
{
    const SessionValues &s = Session();
    const QString klasor =
        s.SoundsFolder.isEmpty() ? ProgramFolder::File(QStringLiteral("Sounds/")) : s.SoundsFolder;
    return SoundPlayer::SoundFile(klasor, s.SOUNDNAME);
}

void TfmMessageBox::Ortala()
{
    // Over the screen it belongs to, which is not always the active window
    // (none is active for a moment after a wait form has closed). The window
    // system is told the owner too, so that it keeps the box over it.
    setWindowModality(Qt::ApplicationModal);
    QWidget *ana =
        WindowStack::Installed() ? WindowStack::OwnerFor(this) : WindowStack::TopmostScreen(this);
    if (ana == this)
        ana = nullptr;
    // Asking for the id forces the native window into existence; before that windowHandle() may be
    // null and no owner could be set.
    winId();
    if (ana && ana->windowHandle() && windowHandle())
        windowHandle()->setTransientParent(ana->windowHandle());
    SahibineOrtala(this, ana);
}

void TfmMessageBox::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    setFocus();
    if (!HataSesliMesajMi(m_mesaj) || HataSesiDosyasi().isEmpty())
        return;
    // The scanner's Enter that raised the error is still queued: it must not
    // reach the entry field once the box is gone. Events queued before this
    // point are delivered before the queued call that ends the filter.
    m_karakterAtilacak = true;
    // On the application object the filter sees key presses before the widget they are meant for,
    // whichever that is.
    qApp->installEventFilter(this);
    QMetaObject::invokeMethod(this, &TfmMessageBox::BekleyenKarakteriAtmayiBitir,
                              Qt::QueuedConnection);
    m_timerSesCal->start();
}

void TfmMessageBox::BekleyenKarakteriAtmayiBitir()
{
    // Reached from the filter and from the queued call; whichever comes second finds the flag
    // cleared and does nothing.
    if (!m_karakterAtilacak)
        return;
    m_karakterAtilacak = false;
    qApp->removeEventFilter(this);
}

bool TfmMessageBox::eventFilter(QObject *watched, QEvent *event)
{
    // Enter counts, as its text is a carriage return, while keys without text such as Shift or the
    // arrows pass. The first match ends the filter, so one key press at most is lost.
    if (m_karakterAtilacak && event->type() == QEvent::KeyPress &&
        !static_cast<QKeyEvent *>(event)->text().isEmpty()) {
        BekleyenKarakteriAtmayiBitir();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfmMessageBox::keyPressEvent(QKeyEvent *event)
{
    // Accepting every key keeps it from travelling on to a parent widget.
    event->accept();
    switch (event->key()) {
    case Qt::Key_Escape:
        done(mrCancel);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // For these texts Enter leaves the box open, so that a scanner's closing Enter cannot
        // dismiss an error unread; Esc and the buttons still close it.
        if (!EnterYokSayilanMesajMi(m_mesaj))
            lblButtons_TamamClick();
        break;
    default:
        break;
    }
}

// Closing the window by other means also arrives here through QDialog, and so returns mrCancel
// rather than QDialog's own code.
void TfmMessageBox::reject()
{
    done(mrCancel);
}

// A left press on a button is accepted by LabelButton and does not reach this handler, so pressing
// a button starts no drag.
void TfmMessageBox::mousePressEvent(QMouseEvent *event)
{
    // The box is dragged by its body.
    m_surukleme.Bas(this, event);
}

void TfmMessageBox::mouseMoveEvent(QMouseEvent *event)
{
    m_surukleme.Tasi(this, event);
}

void TfmMessageBox::mouseReleaseEvent(QMouseEvent *)
{
    m_surukleme.Birak();
}

void TfmMessageBox::SesiDurdur()
{
    if (HataSesiDosyasi().isEmpty())
        return;
    // A failing player must not keep the click handlers from going on to done().
    try {
        SoundPlayer::Current().Stop();
    } catch (...) {
    }
}

// Also called directly for Enter, so both ways stop the sound and return mrYes, for plain notices
// as well as questions.
void TfmMessageBox::lblButtons_TamamClick()
{
    SesiDurdur();
    done(mrYes);
}

void TfmMessageBox::lblButtons_VazgecClick()
{
    SesiDurdur();
    done(mrNo);
}

void TfmMessageBox::lblGeneralMouseDown()
{
    ButonResminiDegistir(sender(), QStringLiteral("ButtonButtonsDown.png"));
}

void TfmMessageBox::lblGeneralMouseUp()
{
    ButonResminiDegistir(sender(), QStringLiteral("ButtonButtonsUp.png"));
}

void TfmMessageBox::ButonResminiDegistir(QObject *label, const QString &resim)
{
    if (!label)
        return;
    const QString ad = label->objectName();
    if (!ad.contains(QLatin1String("lblButtons_")))
        return;
    // The part after the underscore links label and picture: "lblButtons_Tamam" gives "Tamam", and
    // so "imgButtons_Tamam".
    const QString parca = ad.mid(ad.indexOf(QLatin1Char('_')) + 1);
    auto *img = findChild<QLabel *>(QStringLiteral("imgButtons_") + parca);
    const QPixmap pix = PaylasilanButonResmi(resim);
    // If the image file is missing, the face already shown stays.
    if (img && !pix.isNull())
        img->setPixmap(pix);
}

void TfmMessageBox::TimerSesCalTimer()
{
    // Stopping first makes the repeating timer fire once per showing; otherwise the sound would
    // restart at each 1 ms tick.
    m_timerSesCal->stop();
    const QString dosya = HataSesiDosyasi();
    if (dosya.isEmpty())
        return;
    // A sound that cannot be played is ignored, and the message stays up without it.
    try {
        SoundPlayer::Current().Play(dosya);
    } catch (...) {
    }
}
