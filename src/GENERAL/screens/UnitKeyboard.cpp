/*
 * Builds an on-screen keyboard out of small panels, each holding a picture and, on the keys with
 * text, a caption label, and sends what is tapped to the control in xActiveControl. Character keys
 * end in lblNormalGeneralClick and special keys in OzelTusaBas, which tells them apart by tag;
 * both use Tur to find out what kind of control is being typed into. Object names tie the rest
 * together: pressed looks, letter case and translated captions are found through them. The
 * captions given at construction are kept as the fallback for a change of language.
 */
#include "UnitKeyboard.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "BASICFORM.h"
#include "Session.h"
#include "SolarDatePicker.h"
#include "UnitNumpad.h"
#include "app/Text.h"
#include "localizer/LanguageFile.h"
#include "localizer/Localizer.h"

namespace {

const char kTag[] = "Tag";

// The pointer clears itself when the keyboard is destroyed, so GecerliKlavye then returns null and
// not a stale address.
QPointer<TfrmKeyboard> g_current;

// Language numbers of the session and the codes of their language files.
const char *const kLanguageCodes[9] = {"NTV", "EN", "AZ", "FAR", "AR", "RUS", "TUK", "DE", "FR"};
// The position is the language number and must match kLanguageCodes; it also becomes the item data
// of the language box. Number 0 loads no file: the keyboard then shows its built-in captions.
const char *const kLanguageNames[9] = {"Türkçe", "İngilizce", "Azerice", "Farsça",   "Arapça",
                                       "Rusça",  "Türkmence", "Almanca", "Fransızca"};

bool CanTakeFocus(const QWidget *w)
{
    return w && w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus;
}

// Returns null for a combo box that is not editable and for the multi-line editors, so callers
// have to handle null. Spin boxes, and with them date and time edits, are searched for their child
// editor because QAbstractSpinBox keeps its lineEdit() protected.
QLineEdit *InnerEdit(QWidget *target)
{
    if (auto *edit = qobject_cast<QLineEdit *>(target))
        return edit;
    if (auto *combo = qobject_cast<QComboBox *>(target))
        return combo->lineEdit();
    if (qobject_cast<QAbstractSpinBox *>(target))
        return target->findChild<QLineEdit *>();
    return nullptr;
}

// With a selection the answer is its start, because a typed character takes the selection's place.
// With positions 2 to 4 selected the caret counts as 2, and one step further, 3, is just behind
// the new character.
int CaretOf(QWidget *target)
{
    if (const QLineEdit *edit = InnerEdit(target))
        return edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    if (auto *plain = qobject_cast<QPlainTextEdit *>(target))
        return plain->textCursor().selectionStart();
    if (auto *rich = qobject_cast<QTextEdit *>(target))
        return rich->textCursor().selectionStart();
    return 0;
}

void SetCaret(QWidget *target, int position)
{
    if (QLineEdit *edit = InnerEdit(target)) {
        edit->setCursorPosition(position);
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(target)) {
        QTextCursor c = plain->textCursor();
        // The character count includes the closing paragraph mark, so the last valid position is
        // one less. An empty document counts 1 and allows only position 0.
        c.setPosition(qBound(0, position, plain->document()->characterCount() - 1));
        plain->setTextCursor(c);
    } else if (auto *rich = qobject_cast<QTextEdit *>(target)) {
        QTextCursor c = rich->textCursor();
        c.setPosition(qBound(0, position, rich->document()->characterCount() - 1));
        rich->setTextCursor(c);
    }
}

// Multi-line editors report 0. That is enough, since the length is compared only for targets of
// the kind Para, which have an inner line edit.
int TextLength(QWidget *target)
{
    const QLineEdit *edit = InnerEdit(target);
    return edit ? int(edit->text().size()) : 0;
}

} // namespace

TfrmKeyboard::TfrmKeyboard(QWidget *parent)
    : QWidget(parent)
{
    Olustur(Session().LANGUAGEID, Session().SagdanSolaGorunum);
}

TfrmKeyboard::TfrmKeyboard(int languageId, bool rightToLeft, QWidget *parent)
    : QWidget(parent)
{
    Olustur(languageId, rightToLeft);
}

TfrmKeyboard *TfrmKeyboard::GecerliKlavye()
{
    return g_current;
}

// The order matters: the keys and the language box must exist before they can be mirrored, and the
// captions must be recorded before DileCevir replaces them.
void TfrmKeyboard::Olustur(int languageId, bool rightToLeft)
{
    // DileCevir uses this name as the section to look captions up in, so changing it changes which
    // translations are found.
    setObjectName(QStringLiteral("frmKeyboard1"));
    resize(884, 327);
    m_surukleyici = new CerceveSurukleyici(this);
    QLabel *top = TusCercevesiniKur(this, m_surukleyici);
    m_tasarimBasliklari.insert(top, top->text());

    const QString keyboardUp = QStringLiteral("ButtonKeyboardUp.png");
    const QString zeroDown = QStringLiteral("ButtonZeroDown.png");

    // Row 1: ESC, digits, @ _, backspace, -
    OzelTus(QStringLiteral("Esc"), QStringLiteral("ESC"), 16, 42, 50, 52, 1,
            QStringLiteral("ButtonKeyboardDown.png"));
    const char *const digits[10] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};
    // Keys are 50 wide with a gap of 4, hence the step of 54. The last digit, 0, is key number 10
    // at x = 559, and the @ key continues the row at 613.
    for (int i = 0; i < 10; ++i)
        KarakterTusu(i + 1, QString::fromLatin1(digits[i]), 73 + 54 * i, 42);
    KarakterTusu(51, QStringLiteral("@"), 613, 42);
    KarakterTusu(52, QStringLiteral("_"), 667, 42);
    // The key holds its arrow, so that the arrow is part of the key it is drawn on.
    if (TusEtiketi *backSpace =
            OzelTus(QStringLiteral("BackSpace"), QString(), 721, 42, 98, 52, 5, zeroDown)) {
        // The icon lies on top of the key's label and receives the taps made on it, so it needs
        // the same connections as the label. Its own tag, 90, is handled together with the label's
        // 5.
        auto *icon = new TusEtiketi(backSpace);
        icon->setObjectName(QStringLiteral("imgOzel_BackSpaceIcon"));
        icon->setGeometry(30, 10, 38, 32);
        icon->setScaledContents(true);
        icon->setPixmap(TusResmi(QStringLiteral("ButtonBackUp.png")));
        icon->setProperty(kTag, 90);
        icon->installEventFilter(this);
        connect(icon, &TusEtiketi::clicked, this, [this, icon] { lblOzelGeneralClick(icon); });
        connect(icon, &TusEtiketi::doubleClicked, this,
                [this, icon] { lblOzelGeneralClick(icon); });
        connect(icon, &LabelButton::pressed, this, [this, icon] { BasiliGorunum(icon, true); });
        connect(icon, &LabelButton::released, this, [this, icon] { BasiliGorunum(icon, false); });
    }
    // The tag 11 does not clash with the space key's 11: character keys go to
    // lblNormalGeneralClick, which sends the caption and does not read the tag.
    KarakterTusu(45, QStringLiteral("-"), 823, 42, 11);

    // Row 2: Tab, Q .. Ü, Enter, +
    OzelTus(QStringLiteral("Tab"), QStringLiteral("TAB"), 16, 98, 84, 52, 2, zeroDown);
    const QStringList row2 = QStringLiteral("Q W E R T Y U I O P Ğ Ü").split(QLatin1Char(' '));
    // Key numbers become object names and must stay unique. The letter rows take 11 to 22, 23 to
    // 33 and 34 to 44, and the keys placed singly use 45 to 52.
    for (int i = 0; i < row2.size(); ++i)
        KarakterTusu(11 + i, row2.at(i), 121 + 54 * i, 98);
    TusEtiketi *enter = OzelTus(QStringLiteral("Enter"), QStringLiteral("ENTER"), 769, 98, 50, 108,
                                6, QStringLiteral("ButtonEnterUp2.png"));
    QFont enterFont = enter->font();
    enterFont.setPixelSize(13);
    enter->setFont(enterFont);
    KarakterTusu(46, QStringLiteral("+"), 823, 98, 12);

    // Row 3: Caps Lock, A .. İ, *
    OzelTus(QStringLiteral("CapsLock"), QStringLiteral("CAPS LOCK"), 16, 154, 124, 52, 3, zeroDown);
    const QStringList row3 = QStringLiteral("A S D F G H J K L Ş İ").split(QLatin1Char(' '));
    for (int i = 0; i < row3.size(); ++i)
        KarakterTusu(23 + i, row3.at(i), 149 + 54 * i, 154);
    KarakterTusu(47, QStringLiteral("*"), 823, 154, 13);

    // Row 4: hide, the two Persian letters, Z .. ",", up arrow, /
    TusEtiketi *hide =
        OzelTus(QStringLiteral("Gizle"), Tr("Gizle"), 16, 210, 50, 52, 0, keyboardUp);
    // The parent is the key's panel, so hiding it takes the picture away along with the caption. A
    // panel hidden explicitly stays hidden when the keyboard itself is shown.
    hide->parentWidget()->hide();
    KarakterTusu(50, QStringLiteral("ژ"), 69, 210);
    KarakterTusu(49, QStringLiteral("پ"), 121, 210);
    const QStringList row4 = QStringLiteral("Z X C V B N M Ö Ç . ,").split(QLatin1Char(' '));
    for (int i = 0; i < row4.size(); ++i)
        KarakterTusu(34 + i, row4.at(i), 175 + 54 * i, 210);
    ResimTusu(QStringLiteral("Up"), 769, 210, 50, 52, 7, QStringLiteral("ButtonUpKeyUp.png"));
    KarakterTusu(48, QStringLiteral("/"), 823, 210, 14);

    // Row 5: language box, space, arrows
    cmbDiller = new QComboBox(this);
    cmbDiller->setObjectName(QStringLiteral("cmbDiller"));
    cmbDiller->setGeometry(19, 278, 172, 30);
    for (int i = 0; i < 9; ++i)
        cmbDiller->addItem(Tr(kLanguageNames[i]), i);
    cmbDiller->installEventFilter(this);
    ResimTusu(QStringLiteral("Space"), 289, 266, 271, 52, 11, QStringLiteral("ButtonSpaceUp.png"));
    ResimTusu(QStringLiteral("Left"), 715, 266, 50, 52, 8, QStringLiteral("ButtonBackUp.png"));
    ResimTusu(QStringLiteral("Down"), 769, 266, 50, 52, 9, QStringLiteral("ButtonDownKeyUp.png"));
    ResimTusu(QStringLiteral("Right"), 823, 266, 50, 52, 10,
              QStringLiteral("ButtonRightKeyUp.png"));

    // The screen that holds the keyboard leaves its keys to it when it mirrors.
    setProperty(kKendiniAynalar, true);
    SagdanSolaGoster(rightToLeft);
    g_current = this;
    FarsTuslariniGoster(false);
    {
        const QSignalBlocker block(cmbDiller);
        // An unknown language number gives index -1, which leaves the box without a selection and
        // its current data invalid.
        cmbDiller->setCurrentIndex(cmbDiller->findData(languageId));
    }
    // The keys follow the language box, not the screen's language; they
    // start in the session language, as the host form's captions do.
    Localizer::LeaveCaptionsAlone(this);
    // Language 0 and numbers outside the table keep the captions the keys were built with.
    if (languageId >= 1 && languageId <= 8)
        DileCevir(QString::fromLatin1(kLanguageCodes[languageId]));
    if (languageId == 3)
        FarsTuslariniGoster(true);
    // Connected last, so that filling the box and choosing the first language do not run the
    // handler.
    connect(cmbDiller, &QComboBox::currentIndexChanged, this,
            [this] { cmbDillerPropertiesChange(); });
}

// Every key panel must be created here, because the list it is added to is what AynalaSagdanSola
// walks through. A panel made elsewhere would stay in place when the keyboard is mirrored.
QWidget *TfrmKeyboard::TusPaneli(const QString &part, int x, int y, int w, int h)
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("pnl") + part);
    panel->setGeometry(x, y, w, h);
    m_tusPanelleri.append(panel);
    return panel;
}

// Builds a key that types the first character of its caption. The number ends up in the names of
// the panel, picture and label, which is how BasiliGorunum finds the picture and how a language
// file addresses the caption.
TusEtiketi *TfrmKeyboard::KarakterTusu(int number, const QString &caption, int x, int y, int tag)
{
    const QString part = QString::number(number);
    QWidget *panel = TusPaneli(QStringLiteral("Normal_") + part, x, y, 50, 52);
    auto *picture = new QLabel(panel);
    picture->setObjectName(QStringLiteral("imgNormal_") + part);
    picture->setGeometry(0, 0, 50, 52);
    picture->setScaledContents(true);
    TusResminiAyarla(picture, QStringLiteral("ButtonKeyboardUp.png"));
    // Created after the picture, so it is stacked above it and receives the taps.
    auto *label = new TusEtiketi(caption, panel);
    label->setObjectName(QStringLiteral("lblNormal_") + part);
    label->setGeometry(0, 0, 50, 52);
    label->setAlignment(Qt::AlignCenter);
    label->setProperty(kTag, tag);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(19);
    f.setBold(true);
    label->setFont(f);
    TusYaziRenginiAyarla(label, TusYaziRengi());
    label->installEventFilter(this);
    connect(label, &TusEtiketi::clicked, this, [this, label] { lblNormalGeneralClick(label); });
    // A quick second tap arrives as a double click and not as another click. Without this
    // connection, typing the same letter twice in a hurry would lose one.
    connect(label, &TusEtiketi::doubleClicked, this,
            [this, label] { lblNormalGeneralClick(label); });
    connect(label, &LabelButton::pressed, this, [this, label] { BasiliGorunum(label, true); });
    connect(label, &LabelButton::released, this, [this, label] { BasiliGorunum(label, false); });
    m_tasarimBasliklari.insert(label, caption);
    return label;
}

// Builds a key that acts by its tag. It returns the label, not the panel; the panel is reached
// through the label's parent.
TusEtiketi *TfrmKeyboard::OzelTus(const QString &part, const QString &caption, int x, int y, int w,
                                  int h, int tag, const QString &restPicture)
{
    QWidget *panel = TusPaneli(QStringLiteral("Ozel_") + part, x, y, w, h);
    auto *picture = new QLabel(panel);
    picture->setObjectName(QStringLiteral("imgOzel_") + part);
    picture->setGeometry(0, 0, w, h);
    picture->setScaledContents(true);
    TusResminiAyarla(picture, restPicture);
    auto *label = new TusEtiketi(caption, panel);
    label->setObjectName(QStringLiteral("lblOzel_") + part);
    label->setGeometry(0, 0, w, h);
    label->setAlignment(Qt::AlignCenter);
    label->setProperty(kTag, tag);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(19);
    f.setBold(true);
    label->setFont(f);
    TusYaziRenginiAyarla(label, Qt::white);
    label->installEventFilter(this);
    // This key has its own handler and so does not depend on its tag. It also works without a
    // control to type into, which OzelTusaBas would demand.
    if (part == QLatin1String("Gizle")) {
        connect(label, &TusEtiketi::clicked, this, [this] { lblOzel_GizleClick(); });
    } else {
        connect(label, &TusEtiketi::clicked, this, [this, label] { lblOzelGeneralClick(label); });
        connect(label, &TusEtiketi::doubleClicked, this,
                [this, label] { lblOzelGeneralClick(label); });
    }
    connect(label, &LabelButton::pressed, this, [this, label] { BasiliGorunum(label, true); });
    connect(label, &LabelButton::released, this, [this, label] { BasiliGorunum(label, false); });
    m_tasarimBasliklari.insert(label, caption);
    return label;
}

// Here the picture is itself the key: there is no caption label, and nothing is recorded for
// translation. BasiliGorunum therefore finds the sender itself as the picture to change.
TusEtiketi *TfrmKeyboard::ResimTusu(const QString &part, int x, int y, int w, int h, int tag,
                                    const QString &restPicture)
{
    QWidget *panel = TusPaneli(QStringLiteral("Ozel_") + part, x, y, w, h);
    auto *picture = new TusEtiketi(panel);
    picture->setObjectName(QStringLiteral("imgOzel_") + part);
    picture->setGeometry(0, 0, w, h);
    picture->setScaledContents(true);
    TusResminiAyarla(picture, restPicture);
    picture->setProperty(kTag, tag);
    picture->installEventFilter(this);
    // The arrow and space pictures act once on a double tap.
    connect(picture, &TusEtiketi::clicked, this, [this, picture] { lblOzelGeneralClick(picture); });
    connect(picture, &LabelButton::pressed, this,
            [this, picture] { BasiliGorunum(picture, true); });
    connect(picture, &LabelButton::released, this,
            [this, picture] { BasiliGorunum(picture, false); });
    return picture;
}

void TfrmKeyboard::SagdanSolaGoster(bool on)
{
    // Mirroring is a toggle that keeps no original positions, so running it again for the same
    // direction would undo it.
    if (on == m_sagdanSola)
        return;
    AynalaSagdanSola();
    m_sagdanSola = on;
}

void TfrmKeyboard::AynalaSagdanSola()
{
    auto mirror = [](QWidget *w) {
        const QWidget *parent = w->parentWidget();
        // The distance to the left edge becomes the distance to the right edge. In a width of 884,
        // a key at 16 that is 50 wide moves to 884 - 16 - 50 = 818, and a second pass gives 16
        // again. A child that fills its panel stays at 0.
        w->move(parent->width() - w->x() - w->width(), w->y());
    };
    for (QWidget *panel : std::as_const(m_tusPanelleri)) {
        mirror(panel);
        const QList<QWidget *> inner = panel->findChildren<QWidget *>();
        for (QWidget *w : inner)
            mirror(w);
    }
    mirror(cmbDiller);
}

// The two panels are found by name, so the numbers 49 and 50 must match those given to
// KarakterTusu for these letters.
void TfrmKeyboard::FarsTuslariniGoster(bool visible)
{
    for (const char *name : {"pnlNormal_49", "pnlNormal_50"}) {
        if (QWidget *panel = findChild<QWidget *>(QString::fromLatin1(name)))
            panel->setVisible(visible);
    }
}

TfrmKeyboard::HedefTuru TfrmKeyboard::Tur(QWidget *target) const
{
    if (!target)
        return HedefTuru::Yok;
    if (qobject_cast<TSolarDatePicker *>(target))
        return HedefTuru::GunesTarihi;
    if (qobject_cast<QLineEdit *>(target) || qobject_cast<QPlainTextEdit *>(target) ||
        qobject_cast<QTextEdit *>(target))
        return HedefTuru::Duz;
    // This test must come before the one for QAbstractSpinBox, from which QDateTimeEdit derives;
    // otherwise date and time edits would be taken for Para. An edit that displays no year, month
    // or day section counts as Saat.
    if (auto *dateTime = qobject_cast<QDateTimeEdit *>(target)) {
        const bool timeOnly = !(dateTime->displayedSections() & QDateTimeEdit::DateSections_Mask);
        return timeOnly ? HedefTuru::Saat : HedefTuru::TarihKutusu;
    }
    if (qobject_cast<QAbstractSpinBox *>(target))
        return HedefTuru::Para;
    if (auto *combo = qobject_cast<QComboBox *>(target))
        return combo->isEditable() ? HedefTuru::Kombo : HedefTuru::ResimliKombo;
    return HedefTuru::Yok;
}

void TfrmKeyboard::lblNormalGeneralClick(QWidget *sender)
{
    // Held in a guarded pointer because handling the character may destroy the control. It is
    // tested again after the character has been sent.
    QPointer<QWidget> target = xActiveControl.data();
    const auto *label = qobject_cast<QLabel *>(sender);
    if (!label || !CanTakeFocus(target) || label->text().isEmpty())
        return;
    const HedefTuru kind = Tur(target);
    if (kind == HedefTuru::Yok)
        return;
    const QChar c = label->text().at(0);
    // A combo box without an editor has no caret to keep, so it gets just the character.
    if (kind == HedefTuru::ResimliKombo) {
        KarakterGonder(target, c);
        return;
    }
    // Caret and length are read before sending, since the control may change both while it takes
    // the character.
    const int caret = CaretOf(target);
    const int before = TextLength(target);
    KarakterGonder(target, c);
    if (!target)
        return;
    target->setFocus(Qt::OtherFocusReason);
    if (kind == HedefTuru::GunesTarihi || kind == HedefTuru::Saat)
        return; // the picker and the time edit place their own caret
    // A currency edit that regrouped its digits grew by two characters.
    const int step = kind == HedefTuru::Para && TextLength(target) - before == 2 ? 2 : 1;
    // Typing 4 at the end of 123 may give 1.234: the length goes from 3 to 5, so the caret moves
    // from 3 to 5. Without regrouping it moves by one. Setting it after the focus also overrides a
    // caret change made on focus-in.
    SetCaret(target, caret + step);
}

void TfrmKeyboard::lblOzelGeneralClick(QWidget *sender)
{
    OzelTusaBas(sender->property(kTag).toInt());
}

void TfrmKeyboard::OzelTusaBas(int tag)
{
    // Caps Lock changes only the keyboard's own captions, so it is handled before a target is
    // required.
    if (tag == 3) {
        BuyukKucukHarfDegistir();
        return;
    }
    QPointer<QWidget> target = xActiveControl.data();
    if (!CanTakeFocus(target))
        return;
    const HedefTuru kind = Tur(target);
    if (kind == HedefTuru::Yok)
        return;
    switch (tag) {
    // Escape, Tab and Return are injected without giving the focus back afterwards. After Tab,
    // that would undo the move to the next control.
    case 1:
        TusEnjekteEt(Qt::Key_Escape);
        break;
    case 2:
        TusEnjekteEt(Qt::Key_Tab);
        break;
    case 6:
        TusEnjekteEt(Qt::Key_Return);
        break;
    case 5:
    // The tag of the arrow icon drawn on the backspace key, so both parts of the key do the same.
    case 90: {
        if (kind == HedefTuru::ResimliKombo) {
            KarakterGonder(target, QLatin1Char('\b'));
            break;
        }
        const int caret = CaretOf(target);
        KarakterGonder(target, QLatin1Char('\b'));
        if (!target)
            break;
        target->setFocus(Qt::OtherFocusReason);
        if (kind != HedefTuru::GunesTarihi && kind != HedefTuru::Saat)
            SetCaret(target, caret);
        break;
    }
    case 8:
    case 10: {
        const int caret = CaretOf(target);
        TusEnjekteEt(tag == 8 ? Qt::Key_Left : Qt::Key_Right);
        if (kind == HedefTuru::ResimliKombo)
            break;
        target->setFocus(Qt::OtherFocusReason);
        // The injected key moves the caret from here; the picker keeps its selection.
        if (kind != HedefTuru::GunesTarihi)
            SetCaret(target, caret);
        break;
    }
    case 11: {
        if (kind == HedefTuru::ResimliKombo) {
            KarakterGonder(target, QLatin1Char(' '));
            break;
        }
        // Date, time and solar date controls ignore the space key; it is sent only where a space
        // can be part of free text or of a value being typed.
        if (kind != HedefTuru::Duz && kind != HedefTuru::Para && kind != HedefTuru::Kombo)
            break;
        const int caret = CaretOf(target);
        KarakterGonder(target, QLatin1Char(' '));
        if (!target)
            break;
        target->setFocus(Qt::OtherFocusReason);
        SetCaret(target, caret + 1);
        break;
    }
    default:
        break; // the up and down arrows only show their pressed look
    }
}

QString TfrmKeyboard::HarfBoyutunuCevir(const QString &caption, bool upper) const
{
    // Turkish and Azerbaijani pair I with ı and İ with i.
    const int language = cmbDiller ? cmbDiller->currentData().toInt() : 0;
    const bool dottedI = language == 0 || language == 2;
    QString out;
    for (QChar c : caption) {
        if (dottedI && upper && c == QLatin1Char('i'))
            out += QChar(0x0130);
        else if (dottedI && upper && c == QChar(0x0131))
            out += QLatin1Char('I');
        else if (dottedI && !upper && c == QLatin1Char('I'))
            out += QChar(0x0131);
        else if (dottedI && !upper && c == QChar(0x0130))
            out += QLatin1Char('i');
        else
            out += upper ? c.toUpper() : c.toLower();
    }
    return out;
}

void TfrmKeyboard::BuyukKucukHarfDegistir()
{
    boolUpperCase = !boolUpperCase;
    const QList<QLabel *> labels = findChildren<QLabel *>();
    for (QLabel *label : labels) {
        // Only character keys have names that begin with lblNormal, so captions such as ENTER and
        // TAB keep their case. The text now on the key is converted, not the recorded one, which
        // keeps a translated layout in place.
        if (label->objectName().section(QLatin1Char('_'), 0, 0) == QLatin1String("lblNormal"))
            label->setText(HarfBoyutunuCevir(label->text(), boolUpperCase));
    }
}

// Returns false only when the language has no file, in which case the captions are left as they
// are. cmbDillerPropertiesChange relies on this result to decide whether the two Persian keys
// appear.
bool TfrmKeyboard::DileCevir(const QString &code)
{
    const QString path = Localizer::Folder() + Localizer::FileName(code);
    if (!QFileInfo(path).isFile())
        return false;
    LanguageFile file;
    if (!file.Load(path))
        return true; // an unreadable file translates nothing
    const QString section = objectName();
    const QString classSection = QString::fromLatin1(metaObject()->className());
    for (auto it = m_tasarimBasliklari.cbegin(); it != m_tasarimBasliklari.cend(); ++it) {
        QLabel *label = it.key();
        QString caption;
        // The section of this object's name wins over that of its class. A caption found in
        // neither falls back to the recorded one, so nothing of the previously chosen language
        // remains on the keys.
        if (!file.Caption(section, label->objectName(), caption) &&
            !file.Caption(classSection, label->objectName(), caption))
            caption = it.value();
        label->setText(caption);
    }
    return true;
}

void TfrmKeyboard::TasarimBasliklariniGeriYukle()
{
    for (auto it = m_tasarimBasliklari.cbegin(); it != m_tasarimBasliklari.cend(); ++it)
        it.key()->setText(it.value());
}

void TfrmKeyboard::cmbDillerPropertiesChange()
{
    // Hidden first for every choice, so that only a switch to language 3 with an existing file
    // brings the two keys back.
    FarsTuslariniGoster(false);
    const int value = cmbDiller->currentData().isValid() ? cmbDiller->currentData().toInt() : -1;
    if (value >= 1 && value <= 8) {
        if (DileCevir(QString::fromLatin1(kLanguageCodes[value])) && value == 3)
            FarsTuslariniGoster(true);
    } else {
        TasarimBasliklariniGeriYukle();
    }
    // Choosing a language can move the focus to the box; this hands it back so that typing can go
    // on in the same control.
    if (CanTakeFocus(xActiveControl))
        xActiveControl->setFocus(Qt::OtherFocusReason);
}

void TfrmKeyboard::lblOzel_GizleClick()
{
    hide();
}

void TfrmKeyboard::FrameMouseActivate()
{
    g_current = this;
}

void TfrmKeyboard::FrameMouseDown(const QPoint &globalPos)
{
    m_surukleyici->BasladiginiBildir(globalPos);
}

void TfrmKeyboard::PanelTopMouseDown(const QPoint &globalPos)
{
    m_surukleyici->BasladiginiBildir(globalPos);
}

void TfrmKeyboard::mousePressEvent(QMouseEvent *event)
{
    // A press on the keyboard makes it the one GecerliKlavye returns, which matters when several
    // exist. Until then it is the one built last.
    FrameMouseActivate();
    if (event->button() == Qt::LeftButton) {
        FrameMouseDown(event->globalPosition().toPoint());
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

bool TfrmKeyboard::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        FrameMouseActivate();
        if (event->type() == QEvent::MouseButtonPress &&
            watched->objectName() == QLatin1String("PanelTop") &&
            static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            PanelTopMouseDown(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
            // The press on the title is used up by the drag. Presses on keys must pass through
            // instead, or their labels would never report a click.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Swaps the picture, and for keys with text the colour, while a key is held. The released look
// must match the picture and colour given at construction, or the key would look different after
// its first tap.
void TfrmKeyboard::BasiliGorunum(QWidget *sender, bool down)
{
    const QString name = sender->objectName();
    // The part after the first underscore links a label to its picture: lblOzel_CapsLock gives
    // CapsLock, which leads to imgOzel_CapsLock.
    QString part = name.section(QLatin1Char('_'), 1);
    if (part == QLatin1String("BackSpaceIcon"))
        part = QStringLiteral("BackSpace");
    const bool character = name.startsWith(QLatin1String("lblNormal_"));
    auto *picture = findChild<QLabel *>(
        (character ? QStringLiteral("imgNormal_") : QStringLiteral("imgOzel_")) + part);
    const QColor cyan = TusYaziRengi();
    const QColor white(Qt::white);
    QString pictureName;
    QColor caption;
    if (character) {
        pictureName = down ? QStringLiteral("ButtonKeyboardDown.png")
                           : QStringLiteral("ButtonKeyboardUp.png");
        caption = down ? white : cyan;
    } else if (part == QLatin1String("Esc")) {
        // Escape works the other way round from the character keys: it rests on the dark picture
        // with white text and changes to the light one when pressed.
        pictureName = down ? QStringLiteral("ButtonKeyboardUp.png")
                           : QStringLiteral("ButtonKeyboardDown.png");
        caption = down ? cyan : white;
    } else if (part == QLatin1String("Tab") || part == QLatin1String("CapsLock") ||
               part == QLatin1String("BackSpace")) {
        pictureName =
            down ? QStringLiteral("ButtonButtonsUp.png") : QStringLiteral("ButtonZeroDown.png");
        caption = down ? cyan : white;
    } else if (part == QLatin1String("Enter")) {
        pictureName =
            down ? QStringLiteral("ButtonEnterDown.png") : QStringLiteral("ButtonEnterUp2.png");
        caption = down ? cyan : white;
    } else if (part == QLatin1String("Space")) {
        pictureName =
            down ? QStringLiteral("ButtonButtonsUp.png") : QStringLiteral("ButtonSpaceUp.png");
    } else if (part == QLatin1String("Up")) {
        pictureName =
            down ? QStringLiteral("ButtonUpKeyDown.png") : QStringLiteral("ButtonUpKeyUp.png");
    } else if (part == QLatin1String("Left")) {
        pictureName =
            down ? QStringLiteral("ButtonBackDown.png") : QStringLiteral("ButtonBackUp.png");
    } else if (part == QLatin1String("Down")) {
        pictureName =
            down ? QStringLiteral("ButtonDownKeyDown.png") : QStringLiteral("ButtonDownKeyUp.png");
    } else if (part == QLatin1String("Right")) {
        pictureName = down ? QStringLiteral("ButtonRightKeyDown.png")
                           : QStringLiteral("ButtonRightKeyUp.png");
    } else {
        // A key not listed above, such as Gizle, keeps its look when pressed.
        return;
    }
    TusResminiAyarla(picture, pictureName);
    // The arrow and space keys leave the colour unset and are their own picture, so they skip this
    // step.
    if (caption.isValid() && qobject_cast<QLabel *>(sender) && sender != picture)
        TusYaziRenginiAyarla(sender, caption);
}
