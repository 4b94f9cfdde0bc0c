/*
 * Builds an on-screen numeric keypad, with the key labels, painted pictures, key sending and frame
 * dragging it rests on. A key is a panel holding a picture under a label: pressing and releasing
 * the label swaps the look, and a tap on a character key leads to Yaz, which sends the caption to
 * the widget in xActiveControl and then restores focus and caret. Enter instead goes to whichever
 * widget has the focus once the event loop runs again. Pictures are painted on first use and
 * shared from a cache. A drag must be started by a mouse press before the event filter moves the
 * frame.
 */
#include "UnitNumpad.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include "SolarDatePicker.h"
#include "app/FormatSettings.h"
#include "app/Text.h"

namespace {

// Dynamic property names. kTag holds the kind of key, -99 for a character key, 5 for Back and 6
// for Enter, and the press and release handlers read it to choose picture and colour.
const char kTag[] = "Tag";
const char kPicture[] = "Resim";

// Control characters need their own cases because Qt's key codes for them differ from the
// character codes: '\b' is 8, while Qt::Key_Backspace lies far above the character range.
// Printable ones map directly, so 'a' gives 0x41, which is Qt::Key_A, and '7' gives 0x37, which is
// Qt::Key_7.
int KeyOfCharacter(QChar c)
{
    switch (c.unicode()) {
    case '\b':
        return Qt::Key_Backspace;
    case ' ':
        return Qt::Key_Space;
    case '\r':
        return Qt::Key_Return;
    case '\t':
        return Qt::Key_Tab;
    case 0x1B:
        return Qt::Key_Escape;
    default:
        // Qt names printable keys by their upper-case character.
        return c.toUpper().unicode();
    }
}

// Gives an injected control key the text that goes with it, for receivers that read the event's
// text rather than its key code. Keys outside the list are sent with an empty text.
QString TextOfKey(int key)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QStringLiteral("\r");
    case Qt::Key_Tab:
        return QStringLiteral("\t");
    case Qt::Key_Escape:
        return QString(QChar(0x1B));
    case Qt::Key_Backspace:
        return QStringLiteral("\b");
    default:
        return {};
    }
}

QColor Darker(const QColor &c, int percent)
{
    return c.darker(percent);
}

void DrawArrow(QPainter &p, const QRectF &r, int direction)
{
    // direction: 0 up, 1 right, 2 down, 3 left
    const QPointF c = r.center();
    // The size follows the shorter side, so the arrow fits a tall or wide key as well. For a 50 by
    // 52 picture the inset rectangle is 47 by 49, s is about 13.2, and an up arrow has its tip
    // 13.2 above the centre and its base about 7.9 below it.
    const qreal s = qMin(r.width(), r.height()) * 0.28;
    QPainterPath path;
    switch (direction) {
    case 0:
        path.moveTo(c.x(), c.y() - s);
        path.lineTo(c.x() + s, c.y() + s * 0.6);
        path.lineTo(c.x() - s, c.y() + s * 0.6);
        break;
    case 1:
        path.moveTo(c.x() + s, c.y());
        path.lineTo(c.x() - s * 0.6, c.y() + s);
        path.lineTo(c.x() - s * 0.6, c.y() - s);
        break;
    case 2:
        path.moveTo(c.x(), c.y() + s);
        path.lineTo(c.x() + s, c.y() - s * 0.6);
        path.lineTo(c.x() - s, c.y() - s * 0.6);
        break;
    default:
        path.moveTo(c.x() - s, c.y());
        path.lineTo(c.x() + s * 0.6, c.y() + s);
        path.lineTo(c.x() + s * 0.6, c.y() - s);
        break;
    }
    path.closeSubpath();
    p.drawPath(path);
}

// Paints a picture from its name alone: the prefix selects size, face colour and arrow, and "Down"
// normally marks the pressed look. It paints a plain key for an unknown name too, so TusResmi
// checks the name first.
QPixmap DrawKeyPicture(const QString &name)
{
    const bool enter = name.startsWith(QLatin1String("ButtonEnter"));
    const bool space = name.startsWith(QLatin1String("ButtonSpace"));
    const QSize size = enter ? QSize(50, 108) : space ? QSize(271, 52) : QSize(50, 52);
    // "Down" can also be the direction of the arrow. ButtonDownKeyUp.png is the down arrow at rest
    // and must not count as pressed, while ButtonDownKeyDown.png is the same key pressed.
    const bool down =
        name.contains(QLatin1String("Down")) && !name.startsWith(QLatin1String("ButtonDownKeyUp"));
    QColor face = QColor(0x2E, 0x3B, 0x4E);
    if (name.startsWith(QLatin1String("ButtonDownKey")))
        face = name.endsWith(QLatin1String("Down.png")) ? QColor(0x4A, 0x6A, 0x94) : face;
    else if (down)
        face = QColor(0x4A, 0x6A, 0x94);
    // Comes after the pressed colour and overrides it: ButtonZeroDown.png counts as down above,
    // yet ends with the grey face set here.
    if (name.startsWith(QLatin1String("ButtonZero")) ||
        name.startsWith(QLatin1String("ButtonButtons")))
        face = name.startsWith(QLatin1String("ButtonZero")) ? QColor(0x3C, 0x46, 0x55)
                                                            : QColor(0x55, 0x6F, 0x8C);
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(pixmap.rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    QLinearGradient gradient(r.topLeft(), r.bottomLeft());
    gradient.setColorAt(0, face.lighter(130));
    gradient.setColorAt(1, Darker(face, 130));
    p.setPen(QPen(Darker(face, 170), 1.5));
    p.setBrush(gradient);
    p.drawRoundedRect(r, 6, 6);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xE8, 0xF4, 0xFA));
    // These prefixes include "Key", so ButtonUpKeyDown.png gets an up arrow whatever its state.
    // Names that match none of the four, such as the plain, Enter and space keys, keep an empty
    // face.
    if (name.startsWith(QLatin1String("ButtonUpKey")))
        DrawArrow(p, r, 0);
    else if (name.startsWith(QLatin1String("ButtonRightKey")))
        DrawArrow(p, r, 1);
    else if (name.startsWith(QLatin1String("ButtonDownKey")))
        DrawArrow(p, r, 2);
    else if (name.startsWith(QLatin1String("ButtonBack")))
        DrawArrow(p, r, 3);
    return pixmap;
}

// The names TusResmi will paint. A new picture has to be added here as well as handled in
// DrawKeyPicture, or TusResmi returns a null pixmap for it.
const QStringList &KeyPictureNames()
{
    static const QStringList names{
        QStringLiteral("ButtonKeyboardUp.png"),   QStringLiteral("ButtonKeyboardDown.png"),
        QStringLiteral("ButtonBackUp.png"),       QStringLiteral("ButtonBackDown.png"),
        QStringLiteral("ButtonEnterUp2.png"),     QStringLiteral("ButtonEnterDown.png"),
        QStringLiteral("ButtonZeroDown.png"),     QStringLiteral("ButtonButtonsUp.png"),
        QStringLiteral("ButtonSpaceUp.png"),      QStringLiteral("ButtonUpKeyUp.png"),
        QStringLiteral("ButtonUpKeyDown.png"),    QStringLiteral("ButtonDownKeyUp.png"),
        QStringLiteral("ButtonDownKeyDown.png"),  QStringLiteral("ButtonRightKeyUp.png"),
        QStringLiteral("ButtonRightKeyDown.png"),
    };
    return names;
}

// The edit whose caret the keypad moves, or nullptr for a target it does not serve.
QLineEdit *KeypadEdit(QWidget *target)
{
    // The solar date picker is turned away before the other casts, so it is refused even if it
    // also matches one of them.
    if (!target || qobject_cast<TSolarDatePicker *>(target))
        return nullptr;
    if (auto *edit = qobject_cast<QLineEdit *>(target))
        return edit;
    // A spin box is typed into through the line edit it holds as a child; the caret belongs to
    // that child, while the key events still go to the spin box itself.
    if (qobject_cast<QAbstractSpinBox *>(target))
        return target->findChild<QLineEdit *>();
    // A combo box that is not editable has no line edit, so the result is nullptr and the keypad
    // leaves it alone.
    if (auto *combo = qobject_cast<QComboBox *>(target))
        return combo->lineEdit();
    return nullptr;
}

// The place where typed text will begin. Typing replaces a selection, so its start counts and not
// the cursor: with "234" selected in "12345" this gives 1, and typing "00" makes "1005" with the
// caret due at 1 + 2 = 3.
int Caret(const QLineEdit *edit)
{
    return edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
}

} // namespace

// ---------------------------------------------------------------------------

void TusEtiketi::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        LabelButton::mouseDoubleClickEvent(event);
        return;
    }
    // The platform turns the second press of a double tap into this event:
    // it shows the pressed look and fires only the double-click action.
    m_ciftTiklamaBasili = true;
    event->accept();
    emit pressed();
    emit doubleClicked();
}

// Ends a press that began as a double click. That release is kept from LabelButton, so the second
// tap restores the key's look through released() without going through the normal click handling.
// The flag is cleared first, so the next tap is an ordinary one again.
void TusEtiketi::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_ciftTiklamaBasili && event->button() == Qt::LeftButton) {
        m_ciftTiklamaBasili = false;
        event->accept();
        emit released();
        return;
    }
    LabelButton::mouseReleaseEvent(event);
}

// Sends synchronously: when this returns, the target has already handled both press and release.
// Callers rely on that when they set the caret straight afterwards. The event goes to the given
// widget whether or not it has the focus.
void KarakterGonder(QWidget *target, QChar c)
{
    if (!target)
        return;
    const QString text(c);
    QKeyEvent press(QEvent::KeyPress, KeyOfCharacter(c), Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, KeyOfCharacter(c), Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &release);
}

void TusEnjekteEt(int key)
{
    // The zero timer delays the work until control is back in the event loop, so the focus is
    // looked up after the tap's handler has finished and may have moved it. With no focused widget
    // the key is dropped.
    QTimer::singleShot(0, qApp, [key] {
        QWidget *focused = QApplication::focusWidget();
        if (!focused)
            return;
        QPointer<QWidget> guard(focused);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, TextOfKey(key));
        QCoreApplication::sendEvent(focused, &press);
        // Handling the press may delete the widget, for instance when Return closes a dialog, and
        // the release must not be sent to a dead object.
        if (!guard)
            return;
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, TextOfKey(key));
        QCoreApplication::sendEvent(focused, &release);
    });
}

QColor TusYaziRengi()
{
    return QColor(0x21, 0xD0, 0xEF);
}

void TusYaziRenginiAyarla(QWidget *label, const QColor &colour)
{
    if (!label)
        return;
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

// The cache lives as long as the program and hands out QPixmap values, which share their pixels,
// so keys with the same picture cost one painting. As QPixmap requires, call it from the GUI
// thread with the application object in place. An unknown name is not cached and gives a null
// pixmap.
QPixmap TusResmi(const QString &name)
{
    static QHash<QString, QPixmap> pictures;
    if (!pictures.contains(name)) {
        if (!KeyPictureNames().contains(name))
            return {};
        pictures.insert(name, DrawKeyPicture(name));
    }
    return pictures.value(name);
}

bool TusResminiAyarla(QLabel *picture, const QString &name)
{
    if (!picture)
        return false;
    const QPixmap pixmap = TusResmi(name);
    if (pixmap.isNull())
        return false;
    picture->setPixmap(pixmap);
    // The name is stored beside the pixmap, since a pixmap cannot tell which picture it came from.
    picture->setProperty(kPicture, name);
    return true;
}

// ---------------------------------------------------------------------------

CerceveSurukleyici::CerceveSurukleyici(QWidget *frame)
    : QObject(frame)
    , m_frame(frame)
{
}

// Records the pointer and the frame's position at the press. Each later move is measured from
// these two points and not from the previous move, so rounding or clamping on the way does not add
// up.
void CerceveSurukleyici::BasladiginiBildir(const QPoint &globalPos)
{
    m_dragging = true;
    m_start = globalPos;
    m_frameStart = m_frame->pos();
}

// Follows a drag through the move and release events of the frame and its title bar. Until
// BasladiginiBildir has been called, both pass through untouched; during a drag they are consumed
// here.
bool CerceveSurukleyici::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseMove: {
        if (!m_dragging)
            break;
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // Global coordinates are needed because the frame moves under the pointer and local ones
        // would shift with it. A frame at (100, 50), pressed at (500, 400) and dragged to (530,
        // 390), goes to (130, 40).
        QPoint to = m_frameStart + (mouse->globalPosition().toPoint() - m_start);
        // The upper bound is the host's size less the frame's: a 218 wide frame in an 800 wide
        // host stops at x = 582. If the host is smaller than the frame, qMax keeps the bound at 0,
        // so the range stays valid and the frame sits at the edge.
        if (const QWidget *host = m_frame->parentWidget()) {
            // Anywhere inside the host form, never out of it.
            to.setX(qBound(0, to.x(), qMax(0, host->width() - m_frame->width())));
            to.setY(qBound(0, to.y(), qMax(0, host->height() - m_frame->height())));
        }
        m_frame->move(to);
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (m_dragging) {
            m_dragging = false;
            return true;
        }
        break;
    default:
        break;
    }
    return false;
}

// ---------------------------------------------------------------------------

QLabel *TusCercevesiniKur(QWidget *frame, CerceveSurukleyici *surukleyici)
{
    // Without this flag a child widget would not paint the Window colour set below.
    frame->setAutoFillBackground(true);
    QPalette background = frame->palette();
    background.setColor(QPalette::Window, QColor(0x1C, 0x24, 0x30));
    frame->setPalette(background);
    frame->installEventFilter(surukleyici);

    auto *top = new QLabel(Tr("  Klavye"), frame);
    top->setObjectName(QStringLiteral("PanelTop"));
    top->setGeometry(0, 0, frame->width(), 25);
    top->setAutoFillBackground(true);
    QPalette topPalette = top->palette();
    topPalette.setColor(QPalette::Window, QColor(0x2E, 0x3B, 0x4E));
    topPalette.setColor(QPalette::WindowText, Qt::white);
    top->setPalette(topPalette);
    // The bar receives its own mouse events, so it needs both filters: the frame's starts the drag
    // on the press, and the dragger's follows the move and the release.
    top->installEventFilter(frame);
    top->installEventFilter(surukleyici);
    return top;
}

// The size must be set before TusCercevesiniKur, which takes the title bar's width from it. The
// dragger is a child of this widget and goes away with it.
TfrmNumpad::TfrmNumpad(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmNumpad1"));
    resize(218, 244);
    m_surukleyici = new CerceveSurukleyici(this);
    TusCercevesiniKur(this, m_surukleyici);

    const int lefts[4] = {6, 58, 110, 162};
    const int tops[4] = {27, 79, 132, 186};
    const char *const digits[3][3] = {{"7", "8", "9"}, {"4", "5", "6"}, {"1", "2", "3"}};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const QString digit = QString::fromLatin1(digits[row][col]);
            TusEtiketi *key = TusEkle(digit, false, digit, lefts[col], tops[row], 50, 52, -99);
            // Both signals lead to the same handler so that quick tapping loses nothing: of two
            // fast taps on 7, the first arrives as clicked and the second as doubleClicked, and
            // "77" is typed.
            connect(key, &TusEtiketi::clicked, this, [this, key] { lblNormalGeneralClick(key); });
            connect(key, &TusEtiketi::doubleClicked, this,
                    [this, key] { lblNormalGeneralClick(key); });
        }
    }
    TusEtiketi *zero =
        TusEkle(QStringLiteral("10"), false, QStringLiteral("0"), 6, 186, 50, 52, -99);
    connect(zero, &TusEtiketi::clicked, this, [this, zero] { lblNormalGeneralClick(zero); });
    connect(zero, &TusEtiketi::doubleClicked, this, [this, zero] { lblNormalGeneralClick(zero); });
    TusEtiketi *twoZeros =
        TusEkle(QStringLiteral("11"), false, QStringLiteral("00"), 58, 186, 50, 52, -99);
    connect(twoZeros, &TusEtiketi::clicked, this,
            [this, twoZeros] { lblNormal_11Click(twoZeros); });
    connect(twoZeros, &TusEtiketi::doubleClicked, this,
            [this, twoZeros] { lblNormal_11Click(twoZeros); });
    TusEtiketi *threeZeros =
        TusEkle(QStringLiteral("12"), false, QStringLiteral("000"), 110, 186, 50, 52, -99);
    connect(threeZeros, &TusEtiketi::clicked, this,
            [this, threeZeros] { lblNormal_12Click(threeZeros); });
    connect(threeZeros, &TusEtiketi::doubleClicked, this,
            [this, threeZeros] { lblNormal_12Click(threeZeros); });
    // The decimal key types the separator of the format settings.
    TusEtiketi *decimal =
        TusEkle(QStringLiteral("44"), false, QString(FormatSettings::Current().decimalSeparator),
                162, 186, 50, 52, -99);
    connect(decimal, &TusEtiketi::clicked, this,
            [this, decimal] { lblNormalGeneralClick(decimal); });
    connect(decimal, &TusEtiketi::doubleClicked, this,
            [this, decimal] { lblNormalGeneralClick(decimal); });

    TusEtiketi *back = TusEkle(QStringLiteral("Back"), true, QString(), 162, 27, 50, 52, 5);
    connect(back, &TusEtiketi::clicked, this, [this] { lblOzel_BackClick(); });
    TusEtiketi *enter =
        TusEkle(QStringLiteral("Enter"), true, QStringLiteral("ENTER"), 162, 79, 50, 105, 6);
    QFont enterFont = enter->font();
    enterFont.setPixelSize(13);
    enter->setFont(enterFont);
    connect(enter, &TusEtiketi::clicked, this, [this] { imgOzel_EnterClick(); });
}

// Makes one key and wires its look, while the caller connects the taps. The three widgets share a
// name pattern, pnlNormal_7, imgNormal_7 and lblNormal_7 for part "7", and TusResimKutusu depends
// on it to get from label to picture. The label is created last and so lies over the picture and
// takes the mouse.
TusEtiketi *TfrmNumpad::TusEkle(const QString &part, bool special, const QString &caption, int x,
                                int y, int w, int h, int tag)
{
    const QString kind = special ? QStringLiteral("Ozel_") : QStringLiteral("Normal_");
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("pnl") + kind + part);
    panel->setGeometry(x, y, w, h);
    auto *picture = new QLabel(panel);
    picture->setObjectName(QStringLiteral("img") + kind + part);
    picture->setGeometry(0, 0, w, h);
    // Fits the shared picture to the key's box: the Enter picture is 108 high, the key 105.
    picture->setScaledContents(true);
    TusResminiAyarla(picture, tag == 5   ? QStringLiteral("ButtonBackUp.png")
                              : tag == 6 ? QStringLiteral("ButtonEnterUp2.png")
                                         : QStringLiteral("ButtonKeyboardUp.png"));
    auto *label = new TusEtiketi(caption, panel);
    label->setObjectName(QStringLiteral("lbl") + kind + part);
    label->setGeometry(0, 0, w, h);
    label->setAlignment(Qt::AlignCenter);
    label->setProperty(kTag, tag);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(19);
    f.setBold(true);
    label->setFont(f);
    TusYaziRenginiAyarla(label, tag == -99 ? TusYaziRengi() : QColor(Qt::white));
    connect(label, &LabelButton::pressed, this,
            [this, label] { lblNumpadGeneralMouseDown(label); });
    connect(label, &LabelButton::released, this, [this, label] { lblNumpadGeneralMouseUp(label); });
    return label;
}

// Swaps the prefix of the label's name for that of its picture: "lblOzel_Back" splits at the first
// underscore and gives "imgOzel_Back". A name without an underscore gives nullptr, which
// TusResminiAyarla accepts.
QLabel *TfrmNumpad::TusResimKutusu(QWidget *key) const
{
    const QString name = key->objectName();
    const int split = name.indexOf(QLatin1Char('_'));
    if (split < 0)
        return nullptr;
    const QString part = name.mid(split + 1);
    const bool special = name.startsWith(QLatin1String("lblOzel"));
    return findChild<QLabel *>(
        (special ? QStringLiteral("imgOzel_") : QStringLiteral("imgNormal_")) + part);
}

// Types the characters one by one, so the control's input rules see them singly, then focuses the
// control and places the caret. Does nothing for an unset target, one KeypadEdit does not serve,
// or an empty text.
void TfrmNumpad::Yaz(const QString &characters)
{
    QWidget *target = xActiveControl;
    QLineEdit *edit = KeypadEdit(target);
    if (!edit || characters.isEmpty())
        return;
    // Taken before sending, because typing removes the selection and moves the cursor.
    const int caret = Caret(edit);
    QPointer<QLineEdit> guard(edit);
    for (QChar c : characters)
        KarakterGonder(target, c);
    // A character can set off handlers that delete the edit or its control, so both are checked
    // before they are touched again.
    if (!guard || !xActiveControl)
        return;
    target->setFocus(Qt::OtherFocusReason);
    // Set after the focus, since gaining the focus may itself change the caret or the selection.
    edit->setCursorPosition(caret + int(characters.size()));
}

// The caption is also the data: a character key types the first character of what it shows. The
// two handlers below take two and three characters for the 00 and 000 keys.
void TfrmNumpad::lblNormalGeneralClick(QWidget *sender)
{
    if (auto *label = qobject_cast<QLabel *>(sender))
        Yaz(label->text().left(1));
}

void TfrmNumpad::lblNormal_11Click(QWidget *sender)
{
    if (auto *label = qobject_cast<QLabel *>(sender))
        Yaz(label->text().left(2));
}

void TfrmNumpad::lblNormal_12Click(QWidget *sender)
{
    if (auto *label = qobject_cast<QLabel *>(sender))
        Yaz(label->text().left(3));
}

void TfrmNumpad::lblOzel_BackClick()
{
    QWidget *target = xActiveControl;
    QLineEdit *edit = KeypadEdit(target);
    if (!edit)
        return;
    const int caret = Caret(edit);
    QPointer<QLineEdit> guard(edit);
    KarakterGonder(target, QLatin1Char('\b'));
    if (!guard || !xActiveControl)
        return;
    target->setFocus(Qt::OtherFocusReason);
    // Back where it was, not one place left: the keypad's habit.
    edit->setCursorPosition(caret);
}

// Does not use xActiveControl: Return goes to the widget focused when the queued call runs, which
// after a digit tap is the target that Yaz focused.
void TfrmNumpad::imgOzel_EnterClick()
{
    TusEnjekteEt(Qt::Key_Return);
}

// Pressing inverts the caption colours: character keys turn white, while Back and Enter take the
// resting colour of the character keys.
void TfrmNumpad::lblNumpadGeneralMouseDown(QWidget *sender)
{
    const int tag = sender->property(kTag).toInt();
    QLabel *picture = TusResimKutusu(sender);
    if (tag == 5) {
        TusYaziRenginiAyarla(sender, TusYaziRengi());
        TusResminiAyarla(picture, QStringLiteral("ButtonBackDown.png"));
    } else if (tag == 6) {
        TusYaziRenginiAyarla(sender, TusYaziRengi());
        TusResminiAyarla(picture, QStringLiteral("ButtonEnterDown.png"));
    } else {
        TusYaziRenginiAyarla(sender, Qt::white);
        TusResminiAyarla(picture, QStringLiteral("ButtonKeyboardDown.png"));
    }
}

// Must restore the same pictures and colours that TusEkle gives a new key, or a key would look
// different after its first tap.
void TfrmNumpad::lblNumpadGeneralMouseUp(QWidget *sender)
{
    const int tag = sender->property(kTag).toInt();
    QLabel *picture = TusResimKutusu(sender);
    if (tag == 5) {
        TusYaziRenginiAyarla(sender, Qt::white);
        TusResminiAyarla(picture, QStringLiteral("ButtonBackUp.png"));
    } else if (tag == 6) {
        TusYaziRenginiAyarla(sender, Qt::white);
        TusResminiAyarla(picture, QStringLiteral("ButtonEnterUp2.png"));
    } else {
        TusYaziRenginiAyarla(sender, TusYaziRengi());
        TusResminiAyarla(picture, QStringLiteral("ButtonKeyboardUp.png"));
    }
}

void TfrmNumpad::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        FrameMouseDown(event->globalPosition().toPoint());
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

// Catches presses on the title bar, where TusCercevesiniKur installed this filter. The event type
// is tested first, which is what makes the casts to QMouseEvent valid.
bool TfrmNumpad::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress &&
        watched->objectName() == QLatin1String("PanelTop") &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        PanelTopMouseDown(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmNumpad::FrameMouseDown(const QPoint &globalPos)
{
    m_surukleyici->BasladiginiBildir(globalPos);
}

void TfrmNumpad::PanelTopMouseDown(const QPoint &globalPos)
{
    m_surukleyici->BasladiginiBildir(globalPos);
}
