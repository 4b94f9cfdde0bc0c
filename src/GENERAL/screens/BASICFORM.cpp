/*
 * Gives screens a common base dialog with a title band, shortcut actions, a context menu, picture
 * keys, stored grid and screen designs, and scaling from a design size to the monitor. The first
 * show runs FormCreate and FormShow, then scales when needed and applies the stored design again
 * at the real size; later shows repeat FormShow but not the scaling. A key label finds its picture
 * through its object name, and the loaded pictures are shared by the screens. File choosers,
 * messages and the screen size come through one replaceable set of services, so a caller tests an
 * entry before using it.
 */
#include "BASICFORM.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QImageWriter>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMenu>
#include <QMessageBox>
#include <QMetaProperty>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScreen>
#include <QStandardPaths>
#include <QUrl>

#include "DiyalogCercevesi.h"
#include "ErrorDispatcher.h"
#include "GridLayouts.h"
#include "GridView.h"
#include "LabelButton.h"
#include "Logs.h"
#include "MessageHelpers.h"
#include "ProjectForms.h"
#include "RoutinesForms.h"
#include "RoutinesText.h"
#include "TextFit.h"
#include "UnitSaveFile.h"
#include "Session.h"
#include "app/Clock.h"
#include "app/FormatSettings.h"
#include "app/PrivateFiles.h"
#include "app/ProgramFolder.h"
#include "app/Text.h"
#include "export/XlsxExport.h"
#include "widgets/FormDesigner.h"
#include "widgets/WidgetPlacement.h"

namespace {

// Dynamic properties keep this state on the widget itself, so it disappears together with the
// widget and no table has to be kept in step. An object that never had the property reads as 0 or
// false, which the code takes as "not marked".
const char *const kTagProperty = "tag";
const char *const kMenuTagProperty = "menuTag";
const char *const kButonEtiketiProperty = "ruvoLabelButtonRole";
const char *const kTarihKutusuProperty = "ruvoDateEditKeys";
// Set on a picture that ButonResminiHazirla made itself. eventFilter moves, shows and hides such a
// picture with its key, while a picture the screen brought along is left where the screen put it.
const char *const kUretilenResimProperty = "ruvoKeyPictureMade";
// The factors of the last rescale, for the layout checks.
const char *const kYaziOlcegiProperty = ControlMap::kFontScaleProperty;
const char *const kYatayOlcekProperty = "ruvoScaleX";
const char *const kDikeyOlcekProperty = "ruvoScaleY";

// Index order of `ButonResimleri`.
const std::array<const char *, kButonResmiSayisi> kButonResmiAdlari = {
    "ButtonCalcUp",       "ButtonCalcDown",    "ButtonKeyboardUp",   "ButtonKeyboardDown",
    "ButtonMenuUp",       "ButtonMenuDown",    "ButtonOperationsUp", "ButtonOperationsDown",
    "ButtonPaymentUp",    "ButtonPaymentDown", "ButtonPluUp",        "ButtonPluDown",
    "ButtonPluTabUp",     "ButtonPluTabDown",  "ButtonButtonsUp",    "ButtonButtonsDown",
    "ButtonEnterUp",      "ButtonEnterDown",   "ButtonBackUp",       "ButtonBackDown",
    "ButtonZeroUp",       "ButtonZeroDown",    "ButtonSpaceUp",      "ButtonEnterUp2",
    "ButtonRightKeyDown", "ButtonRightKeyUp",  "ButtonUpKeyDown",    "ButtonUpKeyUp",
    "ButtonDownKeyDown",  "ButtonDownKeyUp"};

// `denendi` remembers the attempt and not the success, so a missing file is tried once and then
// left alone until ButonResimleriniBosalt. A slot whose file did not load keeps a null pixmap, and
// the code that sets pictures tests for that.
struct ButonResimleriTablosu
{
    std::array<QPixmap, kButonResmiSayisi> resimler;
    std::array<bool, kButonResmiSayisi> denendi{};
    // Counts attempts to read, including those that failed. It stands still when a second screen
    // opens, because the first one already tried the files.
    int okunan = 0;
};

// The table is built at its first use and not at program start, because a QPixmap needs the
// application object to exist first. It must therefore first be reached after QApplication has
// been made.
ButonResimleriTablosu &ButonResimleri()
{
    static ButonResimleriTablosu tablo;
    return tablo;
}

const QColor kTuruncu(215, 107, 0);    // the colour value 27607
const QColor kCamgobegi(33, 208, 239); // the colour value 15716385
const QColor kBeyaz(255, 255, 255);

// A label button role: its name prefix, its picture's prefix, the pictures and
// the text colours (invalid: unchanged).
struct ButonRolu
{
    const char *etiket;
    const char *resim;
    // `birakilmis` and `basili` are positions in kButonResmiAdlari, so moving a name in that list
    // gives a key another picture. For example kPluTab holds 12 and 13, which are "ButtonPluTabUp"
    // and "ButtonPluTabDown".
    int birakilmis;
    int basili;
    QColor birakilmisRenk;
    QColor basiliRenk;
};

// A role with empty colours changes its picture on a press but leaves the text colour as it is,
// because an empty QColor is not valid and the press and release code tests for that.
const ButonRolu kCalc{"lblCalc_", "imgCalc_", 0, 1, kCamgobegi, kBeyaz};
const ButonRolu kKeyboard{"lblKeyboard_", "imgKeyboard_", 2, 3, {}, {}};
const ButonRolu kMenu{"lblMenu_", "imgMenu_", 4, 5, {}, {}};
const ButonRolu kOperation{"lblOperation_", "imgOperation_", 6, 7, kTuruncu, kBeyaz};
const ButonRolu kPayment{"lblPayment_", "imgPayment_", 8, 9, {}, {}};
const ButonRolu kPlu{"lblPlu_", "imgPlu_", 10, 11, kCamgobegi, kBeyaz};
const ButonRolu kPluTab{"lblPluTab_", "imgPluTab_", 12, 13, kBeyaz, kCamgobegi};
const ButonRolu kButtons{"lblButtons_", "imgButtons_", 14, 15, kTuruncu, kBeyaz};
const ButonRolu kEnter{"lblEnter_", "imgEnter_", 16, 17, kBeyaz, kTuruncu};
const ButonRolu kBack{"lblBack_", "imgBack_", 18, 19, {}, {}};
const ButonRolu kZero{"lblZero_", "imgZero_", 20, 21, kCamgobegi, kBeyaz};

// The press and release lists hold the same eleven roles in a different order. A new role belongs
// in both: missing from this one, its labels would not be wired at all; missing from the release
// list, a key would stay pressed after the finger is lifted.
const std::array<const ButonRolu *, 11> kBasmaSirasi = {&kCalc, &kZero,   &kBack,      &kKeyboard,
                                                        &kMenu, &kEnter,  &kOperation, &kPayment,
                                                        &kPlu,  &kPluTab, &kButtons};
const std::array<const ButonRolu *, 11> kBirakmaSirasi = {
    &kCalc, &kKeyboard, &kMenu, &kEnter,  &kOperation, &kPayment,
    &kPlu,  &kZero,     &kBack, &kPluTab, &kButtons};

// Returns the first role in `order` whose prefix occurs anywhere in the name, or null when none
// does. The closing underscore of a prefix matters: "lblPluTab_3" contains "lblPluTab_" but not
// "lblPlu_", so the two roles stay apart whatever the order.
template <size_t N>
const ButonRolu *RolBul(const QString &name, const std::array<const ButonRolu *, N> &order)
{
    for (const ButonRolu *r : order) {
        if (name.contains(QLatin1String(r->etiket)))
            return r;
    }
    return nullptr;
}

// Screens whose menus offer the screen and grid design (to group "Z" only).
const QStringList kTasarimEkranlari = {QStringLiteral("formSalesTransactions"),
                                       QStringLiteral("formPartialPaying"),
                                       QStringLiteral("formCustomerList"),
                                       QStringLiteral("formCustomerBrowser"),
                                       QStringLiteral("formItemList"),
                                       QStringLiteral("formItemVariantList"),
                                       QStringLiteral("formLastDocPrint"),
                                       QStringLiteral("formInstallmentTransactions"),
                                       QStringLiteral("formCustomer"),
                                       QStringLiteral("formCanteenTransactions"),
                                       QStringLiteral("formCustomerDisplayPanel")};
const QStringList kGonderEkranlari = {
    QStringLiteral("formCountingFicheDtl"), QStringLiteral("formUserDefinedInputSlipDtl"),
    QStringLiteral("formUserDefinedOutputSlipDtl"), QStringLiteral("formDocumentBasedReport")};

// Tells a wired key from an ordinary label by the mark and not by the name, so a label made after
// EtiketOlaylariniBagla ran does not count until that method runs again.
bool ButonEtiketiMi(const QLabel *label)
{
    return label->property(kButonEtiketiProperty).toBool();
}

// Colour texts of a stored design: a colour name ("clWhite"), a hexadecimal
// value ("$00BBGGRR", blue first) or a decimal one.
bool RenkMetniniCoz(const QString &text, QColor &colour)
{
    // The keys are in capitals because the lookup turns the text into capitals first; a name added
    // in mixed case would never be found. "clWhite" and "CLWHITE" therefore give the same colour.
    static const QHash<QString, QColor> names = {
        {QStringLiteral("CLBLACK"), QColor(0, 0, 0)},
        {QStringLiteral("CLMAROON"), QColor(128, 0, 0)},
        {QStringLiteral("CLGREEN"), QColor(0, 128, 0)},
        {QStringLiteral("CLOLIVE"), QColor(128, 128, 0)},
        {QStringLiteral("CLNAVY"), QColor(0, 0, 128)},
        {QStringLiteral("CLPURPLE"), QColor(128, 0, 128)},
        {QStringLiteral("CLTEAL"), QColor(0, 128, 128)},
        {QStringLiteral("CLGRAY"), QColor(128, 128, 128)},
        {QStringLiteral("CLSILVER"), QColor(192, 192, 192)},
        {QStringLiteral("CLRED"), QColor(255, 0, 0)},
        {QStringLiteral("CLLIME"), QColor(0, 255, 0)},
        {QStringLiteral("CLYELLOW"), QColor(255, 255, 0)},
        {QStringLiteral("CLBLUE"), QColor(0, 0, 255)},
        {QStringLiteral("CLFUCHSIA"), QColor(255, 0, 255)},
        {QStringLiteral("CLAQUA"), QColor(0, 255, 255)},
        {QStringLiteral("CLWHITE"), QColor(255, 255, 255)},
        {QStringLiteral("CLMONEYGREEN"), QColor(192, 220, 192)},
        {QStringLiteral("CLSKYBLUE"), QColor(166, 202, 240)},
        {QStringLiteral("CLCREAM"), QColor(255, 251, 240)},
        {QStringLiteral("CLMEDGRAY"), QColor(160, 160, 164)}};
    const QString t = text.trimmed();
    const auto it = names.constFind(t.toUpper());
    if (it != names.constEnd()) {
        colour = it.value();
        return true;
    }
    bool ok = false;
    const qlonglong v =
        t.startsWith(QLatin1Char('$')) ? t.mid(1).toLongLong(&ok, 16) : t.toLongLong(&ok, 10);
    // Text that is not a number, a negative value and anything above $FFFFFF are refused, and
    // `colour` then keeps what the caller had in it.
    if (!ok || v < 0 || v > 0xFFFFFF)
        return false;
    // Red sits in the lowest byte. The value 27607 is hexadecimal 6BD7, which gives red D7 = 215,
    // green 6B = 107 and blue 0, the same orange as kTuruncu.
    colour = QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
    return true;
}

// `value` becomes 0 when the text is no number, so a caller must look at the result before using
// it. Spaces around the number are allowed.
bool IntegerMetni(const QString &text, int &value)
{
    bool ok = false;
    value = text.trimmed().toInt(&ok);
    return ok;
}

// Both events are delivered before the function returns, which is why they can live on the stack.
// The press goes straight to `target`, so the editor itself handles Esc before the form's
// keyPressEvent could swallow it.
void EscGonder(QWidget *target)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    QCoreApplication::sendEvent(target, &release);
}

// The simple artwork of a button picture: a rounded face in the role's
// colour, lighter when released, darker and sunk when pressed.
QImage ButonResmiCiz(const QString &name)
{
    // "Down" can be the direction of an arrow key as well as its state. "ButtonDownKeyUp" is the
    // released down arrow and is excepted here; "ButtonDownKeyDown" is rightly taken as pressed.
    const bool pressed =
        name.contains(QLatin1String("Down")) && !name.startsWith(QLatin1String("ButtonDownKeyUp"));
    QColor base(70, 80, 95);
    // The order of the tests counts: "PluTab" has to come before "Plu", because a tab's name
    // contains both. Names that match nothing, such as the keyboard, space and arrow keys, keep
    // the grey-blue start colour.
    if (name.contains(QLatin1String("Calc")) || name.contains(QLatin1String("Zero")))
        base = QColor(20, 60, 110);
    else if (name.contains(QLatin1String("PluTab")))
        base = QColor(0, 110, 120);
    else if (name.contains(QLatin1String("Plu")))
        base = QColor(25, 45, 90);
    else if (name.contains(QLatin1String("Payment")))
        base = QColor(30, 120, 60);
    else if (name.contains(QLatin1String("Menu")))
        base = QColor(30, 90, 160);
    else if (name.contains(QLatin1String("Enter")))
        base = QColor(215, 107, 0);
    else if (name.contains(QLatin1String("Back")))
        base = QColor(170, 40, 40);
    else if (name.contains(QLatin1String("Buttons")) || name.contains(QLatin1String("Operations")))
        base = QColor(45, 50, 60);
    // Arrow keys are square. "Keyboard" also contains "Key" and has to be excluded, or the
    // keyboard keys would get the square size instead of the 160 by 80 face.
    const QSize size =
        name.contains(QLatin1String("Key")) && !name.contains(QLatin1String("Keyboard"))
            ? QSize(80, 80)
            : QSize(160, 80);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF face = QRectF(image.rect()).adjusted(2, 2, -2, -2);
    QLinearGradient g(face.topLeft(), face.bottomLeft());
    g.setColorAt(0, pressed ? base.darker(140) : base.lighter(150));
    g.setColorAt(1, pressed ? base.darker(110) : base);
    p.setPen(QPen(base.darker(180), 2));
    p.setBrush(g);
    // The pressed face starts one pixel further right and lower while its right and bottom edges
    // stay, which makes the key look sunk.
    p.drawRoundedRect(pressed ? face.adjusted(1, 1, 0, 0) : face, 10, 10);
    // Arrow keys carry their arrow.
    QPainterPath arrow;
    const QPointF c = face.center();
    // The words are matched with the direction in front of "Key", so the state at the end does not
    // disturb the choice: "ButtonUpKeyDown" contains "UpKey" but not "DownKey" and gets the upward
    // arrow.
    if (name.contains(QLatin1String("RightKey"))) {
        arrow.moveTo(c + QPointF(-12, -16));
        arrow.lineTo(c + QPointF(14, 0));
        arrow.lineTo(c + QPointF(-12, 16));
    } else if (name.contains(QLatin1String("UpKey"))) {
        arrow.moveTo(c + QPointF(-16, 12));
        arrow.lineTo(c + QPointF(0, -14));
        arrow.lineTo(c + QPointF(16, 12));
    } else if (name.contains(QLatin1String("DownKey"))) {
        arrow.moveTo(c + QPointF(-16, -12));
        arrow.lineTo(c + QPointF(0, 14));
        arrow.lineTo(c + QPointF(16, -12));
    }
    if (!arrow.isEmpty()) {
        arrow.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawPath(arrow);
    }
    // The painter lets go of the image before it is returned; an image handed out while still
    // being painted on could be copied or changed under the painter.
    p.end();
    return image;
}

// Brings one key to its resting look. The picture's name is the role's picture prefix plus what
// follows the first underscore, so "lblCalc_7" belongs to "imgCalc_7". EtiketOlaylariniBagla calls
// it after the pictures are loaded, since a picture that is still null is not set.
void ButonResminiHazirla(QWidget *form, QLabel *label, const ButonRolu *rol)
{
    const QString name = label->objectName();
    const QString imageName =
        QLatin1String(rol->resim) + name.mid(name.indexOf(QLatin1Char('_')) + 1);
    QLabel *image = form->findChild<QLabel *>(imageName);
    if (!image && label->parentWidget()) {
        // A key whose screen brings no picture of its own gets one beneath it,
        // the size of the key, following it wherever it goes.
        image = new QLabel(label->parentWidget());
        // The name must follow the same pattern as a designed picture's, because the press, the
        // release and eventFilter find the picture again by this name.
        image->setObjectName(imageName);
        image->setProperty(kUretilenResimProperty, true);
        image->setScaledContents(true);
        // Clicks have to pass through the picture, so that the key label above it stays the one
        // that receives them.
        image->setAttribute(Qt::WA_TransparentForMouseEvents);
        image->setGeometry(label->geometry());
        // isHidden asks for the key's own setting. isVisible would be false for a key on a screen
        // that has not been shown yet, and the new picture would then stay hidden.
        image->setVisible(!label->isHidden());
        image->stackUnder(label);
    }
    // At rest every key shows its released picture and text colour.
    if (image && image->pixmap().isNull() && TagDegeri(image) != kTagTasarimdaDuzenlendi &&
        !ButonResmi(rol->birakilmis).isNull())
        image->setPixmap(ButonResmi(rol->birakilmis));
    // A control tagged kTagTasarimdaDuzenlendi keeps the look it was given: here its text colour,
    // above its picture. The press and release methods keep to the same rule.
    if (TagDegeri(label) != kTagTasarimdaDuzenlendi && rol->birakilmisRenk.isValid()) {
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, rol->birakilmisRenk);
        label->setPalette(pal);
    }
}

// Design pixels at the top of the title band that show nothing (0: none).
int BosBaslikYuksekligi(const TfmBasicForm *form)
{
    // Only a full screen gives its title band up; a dialog keeps its frame.
    if (form->size() != TfmBasicForm::TasarimBoyutu())
        return 0;
    const bool picture = !form->imgInheritedMenuBar->pixmap().isNull() ||
                         !form->imgInheritedReversedMenuBar->pixmap().isNull();
    if (picture && !form->pnlInheritedMenuBar->isHidden())
        return 0;
    const QString caption = form->lblInheritedMenuBar->text().trimmed();
    const bool titled = !form->pnlInheritedMenuBar->isHidden() && !caption.isEmpty() &&
                        caption != Tr("Başlık") && !form->lblInheritedMenuBar->isHidden();
    const int band = form->pnlInheritedMenuBar->height();
    // With a title only the picture's part is given up and the caption strip stays; without one
    // the whole band goes. With the sizes set in CerceveyiKur that is 72 or 97 design pixels.
    const int cut = titled ? form->imgInheritedMenuBar->height() : band;
    // A screen that puts its own controls into the band keeps it as designed.
    for (QWidget *w : form->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (w != form->pnlInheritedMenuBar && !w->isWindow() && PlacedByGeometry(w) && w->y() < cut)
            return 0;
    }
    return cut;
}

} // namespace

// A null object and an object without a tag both read as 0, so callers can pass the result of a
// lookup or a missing parent without testing it first.
int TagDegeri(const QObject *object)
{
    return object ? object->property(kTagProperty).toInt() : 0;
}

void TagDegeriAyarla(QObject *object, int tag)
{
    if (object)
        object->setProperty(kTagProperty, tag);
}

// An index outside the table gives an empty name, which matches the empty pixmap ButonResmi
// returns for the same index.
QString ButonResmiDosyaAdi(int index)
{
    if (index < 0 || index >= kButonResmiSayisi)
        return {};
    return QLatin1String(kButonResmiAdlari[size_t(index)]) + QStringLiteral(".png");
}

// Fills the slots not tried yet, so the call costs almost nothing from the second screen on. A
// file that cannot be read leaves its slot empty and the keys then keep the picture they have.
void ButonResimleriniYukle()
{
    ButonResimleriTablosu &t = ButonResimleri();
    const QString folder = ProgramFolder::File(QStringLiteral("image/Standart/"));
    for (int i = 0; i < kButonResmiSayisi; ++i) {
        if (t.denendi[size_t(i)])
            continue;
        t.denendi[size_t(i)] = true;
        ++t.okunan;
        QPixmap picture;
        if (picture.load(folder + ButonResmiDosyaAdi(i), "PNG"))
            t.resimler[size_t(i)] = picture;
    }
}

// Returns a reference into the shared table. The reference itself stays valid after
// ButonResimleriniBosalt, but the pixmap behind it is then empty until the files are loaded again.
const QPixmap &ButonResmi(int index)
{
    static const QPixmap empty;
    if (index < 0 || index >= kButonResmiSayisi)
        return empty;
    return ButonResimleri().resimler[size_t(index)];
}

int ButonResmiOkumaSayisi()
{
    return ButonResimleri().okunan;
}

// Forgets the pictures and also the attempts, so the next ButonResimleriniYukle reads the files
// again. Labels that already show a picture keep their own copy of it.
void ButonResimleriniBosalt()
{
    ButonResimleri() = ButonResimleriTablosu{};
}

// Writes a drawn picture into the program's picture folder. Names outside the table are refused
// before a path is built from them, so no other file can be named. True also means that the file
// was there already.
bool ButonResminiCikar(const QString &resourceName)
{
    bool known = false;
    for (const char *n : kButonResmiAdlari)
        known = known || resourceName == QLatin1String(n);
    if (!known)
        return false;
    const QString folder = ProgramFolder::File(QStringLiteral("image/Standart/"));
    if (!PrivateFiles::MakeFolder(folder))
        return false;
    const QString path = folder + resourceName + QStringLiteral(".png");
    // An existing file is left as it is, so artwork placed in the folder is not overwritten by the
    // simple drawn picture.
    if (QFileInfo::exists(path))
        return true;
    return ButonResmiCiz(resourceName).save(path, "PNG");
}

void ButonResimleriniCikar()
{
    for (const char *n : kButonResmiAdlari)
        ButonResminiCikar(QLatin1String(n)); // a failed picture is skipped
}

// Builds a format with a positive and a negative part. Two digits give ",0.00;-,0.00"; zero or a
// negative count gives ",0;-,0" without a decimal point.
QString GosterimFormatiOlustur(int digits)
{
    const QString f =
        digits > 0 ? QStringLiteral(".") + QString(digits, QLatin1Char('0')) : QString();
    return QStringLiteral(",0") + f + QStringLiteral(";-,0") + f;
}

// Drops control characters and the characters Windows does not allow in a file name, without
// putting anything in their place: "Stok: A/B" becomes "Stok AB". A text made up of nothing else
// gives an empty name.
QString DosyaAdiniTemizle(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || QStringLiteral("/\\<>:\"|?*").contains(c))
            continue;
        out.append(c);
    }
    return out;
}

// Only the caption is cleaned. The fixed text and the underscores in the date pattern contain
// nothing a file name forbids, so they can be added afterwards.
QString DisaAktarmaDosyaAdi(const QString &caption, const QDate &today)
{
    return DosyaAdiniTemizle(caption) + QStringLiteral(" Verileri_") +
           today.toString(QStringLiteral("dd_MM_yyyy"));
}

TfmBasicForm::Servisler &TfmBasicForm::Services()
{
    static Servisler servisler;
    static bool kuruldu = false;
    if (!kuruldu) {
        // The flag has to be set before the call, because VarsayilanServisleriKur fetches the same
        // object through Services. Set afterwards, the two functions would call each other without
        // end.
        kuruldu = true;
        VarsayilanServisleriKur();
    }
    return servisler;
}

// Puts the default services in place, also over services set earlier. The last three have no
// default and stay empty; the menu entries and the help key that use them then do nothing.
void TfmBasicForm::VarsayilanServisleriKur()
{
    Servisler &s = Services();
    s.KayitDosyasiSec = [](QWidget *parent, const QString &proposed, const QString &filter) {
        return TformSaveFile::KayitDosyasiSec(parent, QString(), proposed, filter);
    };
    s.DosyaAc = [](const QString &path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    s.FormAdiGoster = [](const QString &text, const QString &title) {
        QMessageBox::information(nullptr, title, text, QMessageBox::Ok);
    };
    s.MasaustuKlasoru = [] {
        return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    };
    // Without a monitor the design size is reported, so the size comparison in showEvent finds no
    // difference to scale for.
    s.EkranBoyutu = [] {
        const QScreen *screen = QGuiApplication::primaryScreen();
        return screen ? screen->size() : TasarimBoyutu();
    };
    s.KisayolListesiAc = nullptr;
    s.TasarimModunaGec = nullptr;
    s.TasarimiVarsayilanaGetir = nullptr;
}

TfmBasicForm::TfmBasicForm(QWidget *parent)
    : QDialog(parent)
{
    // Left empty so that a derived screen's design names it; FormCreate names
    // a screen that has no name of its own.
    setWindowFlag(Qt::FramelessWindowHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(11);
    setFont(f);
    // The start size must be set before CerceveyiKur, which takes the width of the band and its
    // parts from it. The actions in turn have to exist before MenuleriKur puts them into the
    // menus.
    resize(364, 234);
    setProperty(kYaziOlcegiProperty, 1.0); // until a rescale says otherwise
    setProperty(kYatayOlcekProperty, 1.0);
    setProperty(kDikeyOlcekProperty, 1.0);
    CerceveyiKur();
    EylemleriKur();
    MenuleriKur();
}

TfmBasicForm::~TfmBasicForm() = default;

// Builds the band as a picture area 72 high with a caption strip of 25 below it, 97 together. The
// second picture is the right-to-left one and stays hidden until FormShow swaps the two.
void TfmBasicForm::CerceveyiKur()
{
    pnlInheritedMenuBar = new QFrame(this);
    pnlInheritedMenuBar->setObjectName(QStringLiteral("pnlInheritedMenuBar"));
    pnlInheritedMenuBar->setGeometry(0, 0, width(), 97);
    pnlInheritedMenuBar->setAutoFillBackground(true);
    imgInheritedMenuBar = new QLabel(pnlInheritedMenuBar);
    imgInheritedMenuBar->setObjectName(QStringLiteral("imgInheritedMenuBar"));
    imgInheritedMenuBar->setScaledContents(true);
    imgInheritedMenuBar->setGeometry(0, 0, width(), 72);
    imgInheritedReversedMenuBar = new QLabel(pnlInheritedMenuBar);
    imgInheritedReversedMenuBar->setObjectName(QStringLiteral("imgInheritedReversedMenuBar"));
    imgInheritedReversedMenuBar->setScaledContents(true);
    imgInheritedReversedMenuBar->setGeometry(0, 0, 1024, 72);
    imgInheritedReversedMenuBar->hide();
    lblInheritedMenuBar = new QLabel(Tr("Başlık"), pnlInheritedMenuBar);
    lblInheritedMenuBar->setObjectName(QStringLiteral("lblInheritedMenuBar"));
    lblInheritedMenuBar->setAlignment(Qt::AlignCenter);
    QFont title(QStringLiteral("Arial"));
    title.setPixelSize(20);
    title.setBold(true);
    lblInheritedMenuBar->setFont(title);
    lblInheritedMenuBar->setGeometry(0, 72, width(), 25);
}

void TfmBasicForm::EylemleriKur()
{
    ActionListInherited = new QObject(this);
    ActionListInherited->setObjectName(QStringLiteral("ActionListInherited"));
    // Each action is a child of ActionListInherited, which owns it, and is also added to the form
    // itself. Without addAction its shortcut would not work while the action sits in no visible
    // menu.
    const auto make = [this](const char *name, const QString &text, const QKeySequence &key,
                             void (TfmBasicForm::*slot)()) {
        auto *a = new QAction(text, ActionListInherited);
        a->setObjectName(QLatin1String(name));
        a->setShortcut(key);
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, [this, slot] { (this->*slot)(); });
        addAction(a);
        return a;
    };
    ActionCloseForm = make("ActionCloseForm", Tr("Kapat"), QKeySequence(Qt::ALT | Qt::Key_F4),
                           &TfmBasicForm::ActionCloseFormExecute);
    ActionHelpForm = make("ActionHelpForm", QStringLiteral("Help Form"), QKeySequence(Qt::Key_F1),
                          &TfmBasicForm::ActionHelpFormExecute);
    ActionFormname =
        make("ActionFormname", Tr("Form Adı"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F12),
             &TfmBasicForm::ActionFormnameExecute);
    ActionExceleGonder = make("ActionExceleGonder", Tr("Excele Gönder"),
                              QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E),
                              &TfmBasicForm::ActionExceleGonderExecute);
    ActionSaveScreen = make("ActionSaveScreen", Tr("Masaüstüne Resim olarak Kaydet"),
                            QKeySequence(), &TfmBasicForm::ActionSaveScreenExecute);
}

// Builds the context menu with its submenus hidden. FormShow decides by the screen's name and the
// user's group which of them appear, because neither is certain while the base constructor runs.
void TfmBasicForm::MenuleriKur()
{
    PopupMenuInherited = new QMenu(this);
    PopupMenuInherited->setObjectName(QStringLiteral("PopupMenuInherited"));
    miGonder = PopupMenuInherited->addMenu(Tr("Gönder"));
    miGonder->setObjectName(QStringLiteral("miGonder"));
    miGonder->addAction(ActionExceleGonder);
    miGonder->addAction(ActionSaveScreen);
    miGonder->menuAction()->setVisible(false);

    MenuItemInheritedEkranTasarim = PopupMenuInherited->addMenu(Tr("Ekran Tasarımı"));
    MenuItemInheritedEkranTasarim->setObjectName(QStringLiteral("MenuItemInheritedEkranTasarim"));
    MenuItemInheritedEkranTasarim->addAction(Tr("Tasarım Moduna Geç"), this, [this] {
        // The service is looked up when the entry is chosen and not when the menu is built, so one
        // that is put in later still takes effect on open screens.
        if (Services().TasarimModunaGec)
            Services().TasarimModunaGec(this);
    });
    MenuItemInheritedEkranTasarim->addAction(Tr("Tasarımı Varsayılana Getir"), this, [this] {
        if (Services().TasarimiVarsayilanaGetir)
            Services().TasarimiVarsayilanaGetir(this);
    });
    MenuItemInheritedEkranTasarim->menuAction()->setVisible(false);

    GridTasarm1 = PopupMenuInherited->addMenu(Tr("Grid Tasarımı"));
    GridTasarm1->setObjectName(QStringLiteral("GridTasarm1"));
    MenuItemInheritedKolonEkleKaldr1 = GridTasarm1->addAction(
        Tr("Kolon Ekle/Kaldır"), this, [this] { MenuItemInheritedKolonEkleKaldr1Click(); });
    MenuItemInheritedKolonEkleKaldr1->setObjectName(
        QStringLiteral("MenuItemInheritedKolonEkleKaldr1"));
    MenuItemKolonKaydet =
        GridTasarm1->addAction(Tr("Tasarımı Kaydet"), this, [this] { MenuItemKolonKaydetClick(); });
    MenuItemKolonKaydet->setObjectName(QStringLiteral("MenuItemKolonKaydet"));
    InheritedKolonVarsaylan1 = GridTasarm1->addAction(Tr("Tasarımı Varsayılana Getir"), this,
                                                      [this] { InheritedKolonVarsaylan1Click(); });
    InheritedKolonVarsaylan1->setObjectName(QStringLiteral("InheritedKolonVarsaylan1"));
    GridTasarm1->menuAction()->setVisible(false);
}

// Runs once, from the first show, unless it was called before. The name is settled first because
// the registration and the form number are looked up by it, and the pictures are loaded before the
// labels are wired, since wiring sets the resting picture from the table.
void TfmBasicForm::FormCreate()
{
    m_olusturuldu = true;
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("fmBasicForm"));
    const QString name = objectName();
    ProjectForms().SetFormName(name, name);
    FormID = ProjectForms().GetFormNameID(name);
    ProjectForms().SetFormCaption(name, windowTitle());
    BilesenGorunumleriniAyarla();
    ButonResimleriniYukle();
    EtiketOlaylariniBagla();
    SetBasicformFormats();
}

// Labels tagged kTagKendiArkaPlani and those directly in the title band keep their own background.
// Date editors do not go below the year 1900 and get a calendar to choose from.
void TfmBasicForm::BilesenGorunumleriniAyarla()
{
    for (QLabel *label : findChildren<QLabel *>()) {
        if (TagDegeri(label) != kTagKendiArkaPlani && label->parentWidget() != pnlInheritedMenuBar)
            label->setAutoFillBackground(false); // takes the colour of its panel
    }
    for (QDateEdit *edit : findChildren<QDateEdit *>()) {
        edit->setMinimumDate(QDate(1900, 1, 1));
        edit->setCalendarPopup(true);
    }
}

// Wires labels and date editors that are not marked yet, so calling it again after adding controls
// leaves the earlier ones alone. The list is taken before the loop, and pictures made during it
// have names starting with "img", so they are not mistaken for keys.
void TfmBasicForm::EtiketOlaylariniBagla()
{
    for (QLabel *label : findChildren<QLabel *>()) {
        if (ButonEtiketiMi(label))
            continue;
        if (const ButonRolu *rol = RolBul(label->objectName(), kBasmaSirasi)) {
            label->setProperty(kButonEtiketiProperty, true);
            label->installEventFilter(this);
            ButonResminiHazirla(this, label, rol);
        }
    }
    // Date editors: the keys reach the editor's inner line edit first.
    for (QDateEdit *edit : findChildren<QDateEdit *>()) {
        if (edit->property(kTarihKutusuProperty).toBool())
            continue;
        edit->setProperty(kTarihKutusuProperty, true);
        edit->installEventFilter(this);
        if (auto *inner = edit->findChild<QLineEdit *>())
            inner->installEventFilter(this);
    }
}

bool TfmBasicForm::TarihKutusuKeyDown(QDateEdit *edit, QKeyEvent *event)
{
    // Backspace moves left and Delete right, so a date is overwritten, never
    // shortened; Delete at the end of the text does nothing.
    const auto *inner = edit->findChild<QLineEdit *>();
    // The text is taken to be 19 characters long when the format also holds a time, otherwise 10
    // as in "dd.MM.yyyy". With ten, Delete moves the cursor from 9 to 10 and does nothing at 10.
    const int end = edit->displayFormat().size() >= 19 ? 19 : 10;
    int key = 0;
    if (event->key() == Qt::Key_Backspace)
        key = Qt::Key_Left;
    else if (event->key() == Qt::Key_Delete && (!inner || inner->cursorPosition() < end))
        key = Qt::Key_Right;
    else if (event->key() != Qt::Key_Delete)
        return false;
    if (key) {
        // The replacement key goes to the editor and so passes through eventFilter again. This
        // ends there, because Left and Right are neither Backspace nor Delete and make this method
        // return false.
        QKeyEvent moved(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(edit, &moved);
    }
    // True swallows the original key, also when nothing was moved. Passed on, Delete or Backspace
    // would remove a digit or empty a section.
    return true;
}

// Takes the digit counts from the session and writes the display formats back into it, so they
// apply to the whole program and not to this screen alone. The fixed amount format keeps two
// digits whatever the settings say.
void TfmBasicForm::SetBasicformFormats()
{
    SessionValues &s = Session();
    FormatSettings::Current().currencyDecimals = s.TOTALPENNYDIGIT;
    s.TutarGosterimFormati = GosterimFormatiOlustur(s.TOTALPENNYDIGIT);
    s.MiktarGosterimFormati = GosterimFormatiOlustur(s.AMOUNTPENNYDIGIT);
    s.SabitTutarGosterimFormati = GosterimFormatiOlustur(2);
    // Amount editors show the amount digits with thousand separators.
    for (QDoubleSpinBox *edit : findChildren<QDoubleSpinBox *>()) {
        if (edit->property("currencyEditor").toBool()) {
            // Editors are picked by their "currencyEditor" property. A negative digit count is
            // raised to 0 here, which agrees with GosterimFormatiOlustur showing no decimals for
            // it.
            edit->setDecimals(qMax(0, s.TOTALPENNYDIGIT));
            edit->setGroupSeparatorShown(true);
        }
    }
}

// Shows the pressed look of a key. The picture is looked up on each press and may be missing; the
// text colour still changes then. If the pressed picture was not loaded, the key keeps the one it
// shows.
void TfmBasicForm::ButonEtiketiMouseDown(QLabel *label)
{
    const ButonRolu *rol = label ? RolBul(label->objectName(), kBasmaSirasi) : nullptr;
    if (!rol)
        return;
    const QString name = label->objectName();
    const QString suffix = name.mid(name.indexOf(QLatin1Char('_')) + 1);
    QLabel *image = findChild<QLabel *>(QLatin1String(rol->resim) + suffix);
    if (image && TagDegeri(image) != kTagTasarimdaDuzenlendi && !ButonResmi(rol->basili).isNull())
        image->setPixmap(ButonResmi(rol->basili));
    if (TagDegeri(label) != kTagTasarimdaDuzenlendi && rol->basiliRenk.isValid()) {
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, rol->basiliRenk);
        label->setPalette(pal);
    }
}

// Counterpart of ButonEtiketiMouseDown and bound to the same conditions. If the two differed, a
// key could take on the pressed look without ever losing it.
void TfmBasicForm::ButonEtiketiMouseUp(QLabel *label)
{
    const ButonRolu *rol = label ? RolBul(label->objectName(), kBirakmaSirasi) : nullptr;
    if (!rol)
        return;
    const QString name = label->objectName();
    const QString suffix = name.mid(name.indexOf(QLatin1Char('_')) + 1);
    QLabel *image = findChild<QLabel *>(QLatin1String(rol->resim) + suffix);
    if (image && TagDegeri(image) != kTagTasarimdaDuzenlendi &&
        !ButonResmi(rol->birakilmis).isNull())
        image->setPixmap(ButonResmi(rol->birakilmis));
    if (TagDegeri(label) != kTagTasarimdaDuzenlendi && rol->birakilmisRenk.isValid()) {
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, rol->birakilmisRenk);
        label->setPalette(pal);
    }
}

// Serves the keys and the date editors. For a label the event is looked at but not consumed, so
// the label still gets its own click; a date key that was replaced is the one case where the event
// stops here.
bool TfmBasicForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show || event->type() == QEvent::Hide ||
        event->type() == QEvent::Move || event->type() == QEvent::Resize) {
        // A picture made for a key goes where the key goes.
        auto *key = qobject_cast<QLabel *>(watched);
        if (key && ButonEtiketiMi(key)) {
            const ButonRolu *rol = RolBul(key->objectName(), kBasmaSirasi);
            const QString name = key->objectName();
            auto *image = rol ? findChild<QLabel *>(QLatin1String(rol->resim) +
                                                    name.mid(name.indexOf(QLatin1Char('_')) + 1))
                              : nullptr;
            if (image && image->property(kUretilenResimProperty).toBool()) {
                if (event->type() == QEvent::Show || event->type() == QEvent::Hide)
                    image->setVisible(!key->isHidden());
                else
                    image->setGeometry(key->geometry());
            }
        }
    }
    if (event->type() == QEvent::KeyPress) {
        // A key press reaches the editor's inner line edit first, whose parent is the date editor.
        // For other objects the object itself is tested.
        QObject *owner = qobject_cast<QLineEdit *>(watched) ? watched->parent() : watched;
        auto *date = qobject_cast<QDateEdit *>(owner);
        if (date && date->property(kTarihKutusuProperty).toBool() &&
            TarihKutusuKeyDown(date, static_cast<QKeyEvent *>(event)))
            return true;
    }
    auto *label = qobject_cast<QLabel *>(watched);
    if (label && ButonEtiketiMi(label)) {
        if (event->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            ButonEtiketiMouseDown(label);
        else if (event->type() == QEvent::MouseButtonRelease &&
                 static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            ButonEtiketiMouseUp(label);
    }
    return QDialog::eventFilter(watched, event);
}

// Brings the screen up in a fixed order: create, show, scale, dress as a dialog, fit the texts,
// place. Scaling has to follow FormShow, which loads grids and the stored design at design size,
// and placing comes last because it depends on the final size.
void TfmBasicForm::showEvent(QShowEvent *event)
{
    if (!m_olusturuldu)
        FormCreate();
    QDialog::showEvent(event);
    FormShow();
    if (!m_olceklendi) {
        // Set before the scaling starts, so that a later show does not enlarge the controls a
        // second time, and so that the design applied at the end of the scaling knows the final
        // size is reached.
        m_olceklendi = true;
        const QSize screen = Services().EkranBoyutu ? Services().EkranBoyutu() : TasarimBoyutu();
        if (m_olceklemeAcik && screen.isValid() &&
            (screen != TasarimBoyutu() || BosBaslikYuksekligi(this) > 0)) {
            EkraniOlcekle(double(screen.width()) / TasarimBoyutu().width(),
                          double(screen.height()) / TasarimBoyutu().height());
            ResizeKit1ExitResize();
        }
    }
    // A dialog gets its frame, its title band and room for its keypad.
    const QSize ekran = Services().EkranBoyutu ? Services().EkranBoyutu() : TasarimBoyutu();
    const bool diyalog = DiyalogMu(this, ekran);
    if (diyalog)
        DiyalogDuzeniniKur(this, ekran);
    MetinSigdirma::Izle(this); // keys and labels made since creation too
    // A screen placed by nobody opens in the middle of the monitor, scaled; a
    // dialog over the screen that owns it.
    if (isWindow() && !testAttribute(Qt::WA_Moved)) {
        if (diyalog)
            SahibineOrtala(this, nullptr);
        else
            FormuEkranaOrtala(this);
        // Centring moves the window and Qt notes that as a placement. The note is cleared so that
        // the next show centres the screen again, while a screen moved by FormShow to the second
        // monitor is left there.
        setAttribute(Qt::WA_Moved, false);
    }
}

// Runs at each show, before the scaling on the first one. What it does must therefore bear
// repeating: mirroring is guarded by m_tersCevrildi, and shortcut actions are looked up by name
// before one is made.
void TfmBasicForm::FormShow()
{
    const SessionValues &s = Session();
    // 1. Right-to-left view
    if (s.SagdanSolaGorunum) {
        QApplication::setLayoutDirection(Qt::RightToLeft);
        setLayoutDirection(Qt::RightToLeft);
        const QSize screen = Services().EkranBoyutu ? Services().EkranBoyutu() : TasarimBoyutu();
        // When scaling for another screen size lies ahead, the mirroring is left to
        // ResizeKit1ExitResize. Otherwise it happens here, since that method may not run at all.
        if (!m_olceklemeAcik || screen == TasarimBoyutu())
            KontrolleriTersCevir();
        imgInheritedMenuBar->hide();
        imgInheritedReversedMenuBar->setGeometry(0, 0, pnlInheritedMenuBar->width(),
                                                 imgInheritedMenuBar->height());
        imgInheritedReversedMenuBar->show();
    }
    // 2. Shortcut actions, grid views, combo boxes
    KisayolEylemleriniEkle();
    for (GridView *view : findChildren<GridView *>()) {
        // The direction is set before the stored layout is loaded, so the layout is applied to a
        // view that already runs from right to left.
        if (s.SagdanSolaGorunum)
            GridKolonlariniTersCevir(view);
        GridTasariminiYukle(view);
    }
    for (QComboBox *combo : findChildren<QComboBox *>()) {
        // A combo box with entries but no choice gets its first entry. This sends the usual change
        // signals, so a handler connected to them runs during the show.
        if (combo->currentIndex() < 0 && combo->count() > 0)
            combo->setCurrentIndex(0);
    }
    // 3. The stored screen design; a screen without it keeps its own layout.
    try {
        // An exception ends the design but not the show, and must not leave an event handler of
        // Qt. Rows applied before it stay applied.
        EkranTasariminiUygula();
    } catch (...) {
    }
    // 4, 5. Menus
    const bool tasarim =
        s.AuthGroup == QLatin1String("Z") && kTasarimEkranlari.contains(objectName());
    MenuItemInheritedEkranTasarim->menuAction()->setVisible(tasarim);
    GridTasarm1->menuAction()->setVisible(tasarim);
    miGonder->menuAction()->setVisible(kGonderEkranlari.contains(objectName()));
    // 6. Second monitor
    const QList<QScreen *> screens = QGuiApplication::screens();
    // Moves the screen to the corner of the second monitor in the system's list. The move also
    // tells showEvent that the screen has been placed, so it is not centred afterwards.
    if (s.IkinciMonitor && screens.size() > 1)
        move(screens.at(1)->geometry().topLeft());
}

// Gives the keys captioned "Tamam" and "Vazgeç" the shortcuts from the session. The caption must
// match the translated word exactly and the label must have a click handler; the first such label
// found gets the shortcut.
void TfmBasicForm::KisayolEylemleriniEkle()
{
    const SessionValues &s = Session();
    const struct
    {
        QString caption;
        QString key;
        QString suffix;
    } kinds[] = {{Tr("Tamam"), s.Kisayol_Genel_Tamam, QStringLiteral("_Kisayol_Genel_Tamam")},
                 {Tr("Vazgeç"), s.Kisayol_Genel_Vazgec, QStringLiteral("_Kisayol_Genel_Vazgec")}};
    for (const auto &kind : kinds) {
        if (kind.key.trimmed().isEmpty())
            continue;
        const QKeySequence key =
            QKeySequence::fromString(kind.key.trimmed(), QKeySequence::PortableText);
        if (key.isEmpty())
            continue;
        const QString actionName = objectName() + kind.suffix;
        for (LabelButton *label : findChildren<LabelButton *>()) {
            if (label->text() != kind.caption || !label->HasClickHandler())
                continue;
            // The action's name contains the screen's name and the kind, so finding it means the
            // shortcut was made for an earlier label or at an earlier show. A second action with
            // the same key would make the shortcut ambiguous, and Qt would then trigger neither.
            if (ActionListInherited->findChild<QAction *>(actionName))
                break;
            auto *a = new QAction(ActionListInherited);
            a->setObjectName(actionName);
            a->setShortcut(key);
            a->setShortcutContext(Qt::WindowShortcut);
            // The label can be deleted before the action is, for instance when a screen rebuilds
            // its keys. The guarded pointer then turns null and the shortcut does nothing.
            QPointer<LabelButton> target(label);
            connect(a, &QAction::triggered, this, [target] {
                if (target)
                    target->click(); // ignored while the label's handler still runs
            });
            addAction(a);
        }
    }
}

// Mirrors each control within its own holder. Doing it twice would put the controls back on the
// left, so the flag lets it happen once in the life of the screen.
void TfmBasicForm::KontrolleriTersCevir()
{
    if (m_tersCevrildi)
        return;
    m_tersCevrildi = true;
    const auto insideSelfMirroring = [this](const QWidget *w) {
        // The search starts at the parent, so a holder that mirrors its own content is itself
        // moved to the other side while the controls within it are left to it.
        for (const QWidget *p = w->parentWidget(); p && p != this; p = p->parentWidget()) {
            if (p->property(kKendiniAynalar).toBool())
                return true;
        }
        return false;
    };
    for (QWidget *w : findChildren<QWidget *>()) {
        if (!PlacedByGeometry(w) || w == pnlInheritedMenuBar || insideSelfMirroring(w))
            continue;
        const int parentWidth = w->parentWidget()->width();
        // The gap on the left becomes the gap on the right: in a holder 1024 wide, a control at 10
        // with width 100 goes to 1024 - 10 - 100 = 914.
        w->move(parentWidth - w->x() - w->width(), w->y());
    }
}

// Scales the controls, fonts and window from the design size and closes an empty title band. It
// multiplies what it finds, so it must run once; showEvent sees to that. The factors are also
// stored as properties for later readers.
void TfmBasicForm::EkraniOlcekle(double sx, double sy)
{
    // The empty part of the title band is dropped and the content below it
    // takes the whole height.
    const int cut = BosBaslikYuksekligi(this);
    const int designHeight = height();
    // The content below the cut is stretched over the full height. For a design 768 high with cut
    // 72 and sy 1.5 the factor is 1.5 * 768 / 696, about 1.655, and a control at y 172 lands at
    // (172 - 72) * 1.655, rounded to 166.
    const double syContent = cut > 0 ? sy * designHeight / double(designHeight - cut) : sy;
    // Text grows as the design looks enlarged: by the smaller of the two
    // factors, so what fitted at the design size fits again.
    const double fontScale = std::min(sx, syContent);
    setProperty(kYaziOlcegiProperty, fontScale);
    setProperty(kYatayOlcekProperty, sx);
    setProperty(kDikeyOlcekProperty, syContent);
    const auto scaled = [sx, syContent](const QRect &r, int shift) {
        const int y = std::max(0, r.y() - shift);
        return QRect(int(std::lround(r.x() * sx)), int(std::lround(y * syContent)),
                     int(std::lround(r.width() * sx)), int(std::lround(r.height() * syContent)));
    };
    const auto scaleFont = [fontScale](QWidget *w) {
        QFont f = w->font();
        // A font carries either a pixel size or a point size, and the unused one reads as -1. The
        // size the font really has is the one scaled, and a pixel size does not fall below 1,
        // because Qt refuses 0.
        if (f.pixelSize() > 0)
            f.setPixelSize(std::max(1, int(std::lround(f.pixelSize() * fontScale))));
        else if (f.pointSizeF() > 0)
            f.setPointSizeF(f.pointSizeF() * fontScale);
        w->setFont(f);
    };
    // Fitted texts start again from their own fonts.
    for (QLabel *label : findChildren<QLabel *>())
        MetinSigdirma::GeriAl(label);
    const QList<QWidget *> children = findChildren<QWidget *>();
    QList<QRect> geometries;
    // The positions are noted before anything changes. The resize further down can lay the band
    // out anew, and a position read after that would be scaled from a wrong start.
    for (QWidget *w : children)
        geometries.append(w->geometry());
    const bool titled = cut > 0 && cut < pnlInheritedMenuBar->height();
    const int bandHeight = pnlInheritedMenuBar->height();
    resize(int(std::lround(width() * sx)), int(std::lround(height() * sy)));
    scaleFont(this);
    for (int i = 0; i < children.size(); ++i) {
        QWidget *w = children[i];
        if (w->isWindow())
            continue;
        const bool inBand = w == pnlInheritedMenuBar || w->parentWidget() == pnlInheritedMenuBar;
        // Positions are relative to the parent, so the cut is taken off for direct children of the
        // form alone; deeper controls move along with their holders. A band that is being closed
        // is laid out separately further down.
        if (PlacedByGeometry(w) && !(cut > 0 && inBand))
            w->setGeometry(scaled(geometries[i], w->parentWidget() == this ? cut : 0));
        // Widgets without a font of their own take over the form's, which has been scaled already.
        // Scaling them here as well would enlarge their text twice.
        if (w->testAttribute(Qt::WA_SetFont))
            scaleFont(w);
    }
    if (cut > 0) {
        // The title alone, across the top; or nothing at all.
        imgInheritedMenuBar->hide();
        imgInheritedReversedMenuBar->hide();
        imgInheritedMenuBar->setGeometry(0, 0, width(), 0);
        imgInheritedReversedMenuBar->setGeometry(0, 0, width(), 0);
        // What is left of the band is the caption strip: 97 - 72 = 25 design pixels, about 41 at a
        // factor of 1.655. With no title, cut equals the band height, the strip is 0 high and the
        // band is hidden.
        const int captionHeight = int(std::lround((bandHeight - cut) * syContent));
        pnlInheritedMenuBar->setGeometry(0, 0, width(), captionHeight);
        lblInheritedMenuBar->setGeometry(0, 0, width(), captionHeight);
        pnlInheritedMenuBar->setVisible(titled);
        // A control the design puts beside the title keeps its place; the
        // band gives it room at both ends, so that the title stays centred.
        const QRect bant = pnlInheritedMenuBar->geometry();
        int kenar = 0;
        for (QWidget *w : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            // Hidden ones too: they are shown for some documents only.
            if (w == pnlInheritedMenuBar || w->isWindow() || !PlacedByGeometry(w))
                continue;
            const QRect r = w->geometry().intersected(bant);
            // An overlap of a single pixel comes from rounding the scaled edges and does not count
            // as a control beside the title.
            if (r.width() <= 1 || r.height() <= 1)
                continue;
            // The side is chosen by the control's centre. On a form 1920 wide, a control starting
            // at 1800 needs 120 on the right, so the title runs from 120 to 1800 and stays
            // centred.
            kenar = std::max(kenar, w->geometry().center().x() > width() / 2
                                        ? width() - w->x()
                                        : w->geometry().right() + 1);
        }
        // Something across the band (a list laid over it) leaves it as it is.
        const int baslikGenisligi =
            lblInheritedMenuBar->fontMetrics().horizontalAdvance(lblInheritedMenuBar->text());
        // If the caption would no longer fit between the margins, the margin is dropped and the
        // band takes the full width. The value is kept because resizeEvent lays the band out again
        // with it.
        m_baslikKenari = width() - 2 * kenar >= baslikGenisligi ? kenar : 0;
        BaslikBandiniYerlestir();
    }
}

double TfmBasicForm::YaziOlcegi() const
{
    return property(kYaziOlcegiProperty).toDouble();
}

double TfmBasicForm::YatayOlcek() const
{
    return property(kYatayOlcekProperty).toDouble();
}

// Lays the band's parts out from the present width, margin and heights, with the caption below the
// picture. After the scaling has closed the picture area its height is 0, and the caption then
// fills the band. The width is held at 0 or more, should the window become narrower than both
// margins.
void TfmBasicForm::BaslikBandiniYerlestir()
{
    const int bantGenisligi = std::max(0, width() - 2 * m_baslikKenari);
    pnlInheritedMenuBar->setGeometry(m_baslikKenari, 0, bantGenisligi,
                                     pnlInheritedMenuBar->height());
    imgInheritedMenuBar->setGeometry(0, 0, bantGenisligi, imgInheritedMenuBar->height());
    lblInheritedMenuBar->setGeometry(0, imgInheritedMenuBar->height(), bantGenisligi,
                                     pnlInheritedMenuBar->height() - imgInheritedMenuBar->height());
    if (imgInheritedReversedMenuBar->isVisible())
        imgInheritedReversedMenuBar->setGeometry(0, 0, bantGenisligi,
                                                 imgInheritedReversedMenuBar->height());
}

// Finishes the scaling, and the order matters: the controls are mirrored first, then texts are
// fitted, then the stored design is applied.
void TfmBasicForm::ResizeKit1ExitResize()
{
    if (Session().SagdanSolaGorunum)
        KontrolleriTersCevir();
    // Labels keep their scaled boxes (a label sized to a text it does not hold
    // yet would be too small for the one it gets); their texts fit into them.
    MetinSigdirma::Izle(this);
    try {
        // The design applied in FormShow was scaled along with the controls: a stored Left of 100
        // stands at 150 after a factor of 1.5. Applying the rows again puts the stored numbers
        // back, so they hold at the real screen size and are not mirrored.
        EkranTasariminiUygula();
    } catch (...) {
    }
}

// Keeps the separator and the close entry at the end of the context menu, below entries a screen
// has added meanwhile. It removes the ones from the last activation by their mark and appends them
// anew, so they do not pile up.
void TfmBasicForm::FormActivate()
{
    const QList<QAction *> actions = PopupMenuInherited->actions();
    for (QAction *a : actions) {
        if (a->property(kMenuTagProperty).toInt() == 1000) {
            PopupMenuInherited->removeAction(a);
            // The separator was made for this menu and can go. The close action belongs to
            // ActionListInherited and carries the Alt+F4 shortcut, so it must survive being taken
            // out of the menu.
            if (a != ActionCloseForm)
                a->deleteLater();
        }
    }
    QAction *separator = PopupMenuInherited->addSeparator();
    separator->setProperty(kMenuTagProperty, 1000);
    PopupMenuInherited->addAction(ActionCloseForm);
    ActionCloseForm->setProperty(kMenuTagProperty, 1000);
}

void TfmBasicForm::changeEvent(QEvent *event)
{
    // Qt sends this event when the window loses the focus too, so the active state has to be asked
    // for.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
    QDialog::changeEvent(event);
}

void TfmBasicForm::contextMenuEvent(QContextMenuEvent *event)
{
    PopupMenuInherited->popup(event->globalPos());
    event->accept();
}

void TfmBasicForm::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // The title panel and its picture are aligned to the top.
    BaslikBandiniYerlestir();
}

void TfmBasicForm::closeEvent(QCloseEvent *event)
{
    FormClose();
    QDialog::closeEvent(event);
}

// Runs inside closeEvent, in time for Qt to see the attribute when the close goes through. Qt
// deletes the screen a little later from the event loop, so a pointer kept beyond the close goes
// stale.
void TfmBasicForm::FormClose()
{
    setAttribute(Qt::WA_DeleteOnClose); // every screen is freed when it closes
}

// Decides whether Enter moves to the next control. It does when nothing in this window has the
// focus, and from line editors, spin boxes and combo boxes unless their holder is tagged
// kTagEnterIlerlemez. From a grid or a button it does not.
bool TfmBasicForm::EnterIleIlerlesinMi() const
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus || focus->window() != this)
        return true;
    const bool editor = qobject_cast<QLineEdit *>(focus) ||
                        qobject_cast<QAbstractSpinBox *>(focus) || qobject_cast<QComboBox *>(focus);
    if (!editor)
        return false;
    return TagDegeri(focus->parentWidget()) != kTagEnterIlerlemez;
}

void TfmBasicForm::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (EnterIleIlerlesinMi())
            focusNextChild();
        // Enter is taken here whether or not the focus moves. Left to QDialog it would press the
        // dialog's default button.
        event->accept();
        return;
    case Qt::Key_Escape:
        // A screen closes by its buttons or Alt+F4, never by Esc.
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

// Walks from the focused widget up to the form, so a cell editor inside a grid finds its grid as
// well. It asks the form's own focus widget, which is remembered while the context menu is open;
// the menu entries depend on that.
GridView *TfmBasicForm::OdaktakiGrid() const
{
    for (QWidget *w = focusWidget(); w && w != this; w = w->parentWidget()) {
        if (auto *grid = qobject_cast<GridView *>(w))
            return grid;
    }
    return nullptr;
}

// Closes in steps, so that a press does not throw away an edit and the screen together. While a
// cell or a row is being edited the first press cancels the edit, and the next one closes. Nothing
// happens without the active window and a focused control.
void TfmBasicForm::ActionCloseFormExecute()
{
    QWidget *focus = focusWidget();
    if (!isActiveWindow() || !focus)
        return;
    if (GridView *grid = OdaktakiGrid()) {
        MemTable *table = grid->Table();
        if (focus != grid && grid->IsCellEditing()) {
            EscGonder(focus); // the cell editor cancels the edit
            // Esc to the cell editor may leave the row itself in edit state, so the row is
            // cancelled as well when it still is.
            if (table && table->IsEditing())
                table->Cancel();
            return;
        }
        if (table && table->IsEditing()) {
            table->Cancel();
            return;
        }
        close();
        return;
    }
    // A plain editor is told Esc and the screen stays; a combo box closes it.
    if (qobject_cast<QLineEdit *>(focus) && !qobject_cast<QComboBox *>(focus->parentWidget())) {
        EscGonder(focus);
        return;
    }
    if (qobject_cast<QAbstractSpinBox *>(focus) ||
        qobject_cast<QAbstractSpinBox *>(focus->parentWidget())) {
        EscGonder(focus);
        return;
    }
    close();
}

void TfmBasicForm::ActionHelpFormExecute()
{
    if (Services().KisayolListesiAc)
        Services().KisayolListesiAc(this);
}

void TfmBasicForm::ActionFormnameExecute()
{
    if (Services().FormAdiGoster)
        Services().FormAdiGoster(objectName(), QString::fromLatin1(metaObject()->className()));
}

// Exports the focused grid to a workbook the user chooses and offers to open it. A missing grid,
// model or file chooser, or an empty path from the chooser, ends it without a message.
void TfmBasicForm::ActionExceleGonderExecute()
{
    GridView *grid = OdaktakiGrid();
    if (!grid || !grid->Model() || !Services().KayitDosyasiSec)
        return;
    const QString proposed = DisaAktarmaDosyaAdi(windowTitle(), Clock::CurrentNow().date());
    QString path =
        Services().KayitDosyasiSec(this, proposed, QStringLiteral("Excel Files (*.xlsx)"));
    if (path.isEmpty())
        return;
    // The ending is added when the user left it out, without regard to case: "Rapor" becomes
    // "Rapor.xlsx", while "Rapor.XLSX" stays as typed.
    if (!path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        path += QStringLiteral(".xlsx");
    MemTable *table = grid->Table();
    // The export walks the rows; the screen's scroll handler must not run for each.
    std::function<void(MemTable &)> afterScroll;
    if (table)
        std::swap(afterScroll, table->AfterScroll);
    QString error;
    const bool ok =
        ExportModelToXlsx(*grid->Model(), path, DosyaAdiniTemizle(windowTitle()), error);
    // The second swap gives the handler back, and does so before any message appears, since the
    // screen works on while a message is open and needs its scroll handler again.
    if (table)
        std::swap(afterScroll, table->AfterScroll);
    if (!ok) {
        ShowWarningMessage(HataMetni(error));
        return;
    }
    QString question = Tr("Excel dosyası \"%s\" açılacaktır.");
    question.replace(QStringLiteral("%s"), path);
    if (AskConfirmation(question) == mrYes && Services().DosyaAc)
        Services().DosyaAc(path);
}

// Saves the whole primary screen, not only this window, to the desktop folder. The file is named
// after the window title, so a second picture under the same title replaces the first.
void TfmBasicForm::ActionSaveScreenExecute()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen || !Services().MasaustuKlasoru)
        return;
    const QString path = Services().MasaustuKlasoru() + QLatin1Char('/') +
                         DosyaAdiniTemizle(windowTitle()) + QStringLiteral(".jpeg");
    const QPixmap picture = screen->grabWindow(0);
    QImageWriter writer(path, "JPEG");
    if (!writer.write(picture.toImage()))
        ShowWarningMessage(HataMetni(writer.errorString()));
}

void TfmBasicForm::MenuItemKolonKaydetClick()
{
    GridView *grid = OdaktakiGrid();
    if (!grid || grid->objectName().isEmpty())
        return;
    // The layout is stored under the class name and the grid's object name, the same pair
    // GridTasariminiYukle reads with. Renaming either one loses sight of the layouts stored so
    // far, and a grid without a name cannot be stored.
    GridTasarimiKaydet(QString::fromLatin1(metaObject()->className()), grid->objectName(),
                       grid->SaveLayout());
}

void TfmBasicForm::InheritedKolonVarsaylan1Click()
{
    GridView *grid = OdaktakiGrid();
    if (!grid || grid->objectName().isEmpty())
        return;
    // Removes the stored layout and does not touch the grid on the screen, which keeps its present
    // columns until the screen is built anew.
    GridTasarimiSil(QString::fromLatin1(metaObject()->className()), grid->objectName());
}

void TfmBasicForm::MenuItemInheritedKolonEkleKaldr1Click()
{
    if (GridView *grid = OdaktakiGrid())
        grid->ShowColumnCustomization();
}

void TfmBasicForm::GridTasariminiYukle(GridView *view)
{
    if (!view || view->objectName().isEmpty())
        return;
    QByteArray layout;
    if (GridTasarimiOku(QString::fromLatin1(metaObject()->className()), view->objectName(), layout))
        view->RestoreLayout(layout); // an unreadable layout leaves the designed one
}

void TfmBasicForm::GridKolonlariniTersCevir(GridView *view)
{
    if (view)
        view->SetRightToLeft(true);
}

// Looks the design up by class name, so screens of one class share it whatever their object names
// are. Without a stored design nothing is changed.
void TfmBasicForm::EkranTasariminiUygula()
{
    QList<EkranTasarimSatiri> rows;
    if (!EkranTasarimiOku(QString::fromLatin1(metaObject()->className()), rows))
        return;
    EkranTasarimSatirlariniUygula(rows);
}

namespace {
void TasarimlaYerlesenleriIcerideTut(QWidget *form, const QList<QPointer<QWidget>> &placed,
                                     const QList<QRect> &before, const QSize &screen);
} // namespace

// Applies the rows in their given order, so a later row for the same property wins. Rows naming
// the form itself go to the form, others to a child found by name. The places are checked after
// the last row, because Left, Top, Width and Height come as separate rows.
void TfmBasicForm::EkranTasarimSatirlariniUygula(const QList<EkranTasarimSatiri> &rows)
{
    // Where the controls a row places stood before the design.
    QList<QPointer<QWidget>> placed;
    QList<QRect> before;
    for (const EkranTasarimSatiri &row : rows) {
        QObject *component = row.ComponentName == objectName()
                                 ? static_cast<QObject *>(this)
                                 : findChild<QObject *>(row.ComponentName);
        if (!component || row.ComponentName.isEmpty())
            continue; // renamed or removed since the design was stored
        // The place is noted before a control's first position row takes effect and not again for
        // the later ones, so the comparison afterwards is made with the place before the whole
        // design.
        if (auto *w = qobject_cast<QWidget *>(component);
            w && !placed.contains(w) &&
            QStringList({QStringLiteral("Left"), QStringLiteral("Top"), QStringLiteral("Width"),
                         QStringLiteral("Height")})
                .contains(row.Property)) {
            placed.append(w);
            before.append(w->geometry());
        }
        if (row.Property == QLatin1String("Image")) {
            auto *image = qobject_cast<QLabel *>(component);
            QPixmap picture;
            // Data that is no readable picture leaves the label with the one it had.
            if (image && picture.loadFromData(row.Image))
                image->setPixmap(picture);
            continue;
        }
        TasarimOzelliginiUygula(component, row.Property, row.Value);
    }
    // At the first show of a screen about to be scaled the design is applied
    // again after the scaling; its places are checked then, at the real size.
    const QSize screen = Services().EkranBoyutu ? Services().EkranBoyutu() : TasarimBoyutu();
    if (!m_olceklendi && m_olceklemeAcik && screen.isValid() && screen != TasarimBoyutu())
        return;
    TasarimlaYerlesenleriIcerideTut(this, placed, before, screen);
}

namespace {

// Controls a design moved out of their holder or off the screen go back
// inside (logged); `before`: where each stood before the design.
void TasarimlaYerlesenleriIcerideTut(QWidget *form, const QList<QPointer<QWidget>> &placed,
                                     const QList<QRect> &before, const QSize &screen)
{
    // Holders first: a holder put back carries its controls along.
    QList<int> order;
    // The form itself has depth 0 and its direct children 1. A control that no longer exists also
    // counts as 0 and is skipped in the loop below.
    const auto depth = [form](const QWidget *w) {
        int d = 0;
        for (; w && w != form; w = w->parentWidget())
            ++d;
        return d;
    };
    for (int i = 0; i < placed.size(); ++i)
        order.append(i);
    // Controls of the same depth keep the order of their rows. A holder is corrected before its
    // contents, so these are measured against the place it finally has.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return depth(placed[a]) < depth(placed[b]); });
    const QRect screenArea(QPoint(0, 0), screen);
    for (int i : order) {
        QWidget *w = placed[i];
        if (!w || w->geometry() == before[i])
            continue; // what the screen placed itself stays as it is
        QRect area;
        if (w == form) {
            // The form is held against the monitor it stands on, while a control is held against
            // the area of its holder. A control placed by a layout gets no area of its own, as the
            // layout decides its place.
            if (form->isWindow() && form->screen())
                area = form->screen()->geometry();
        } else if (PlacedByGeometry(w)) {
            area = HolderArea(form, w, screenArea);
        }
        const QRect kept = KeptInside(w->geometry(), area);
        if (kept == w->geometry())
            continue;
        WriteDebugLog(QStringLiteral("Ekran tasarimi %1.%2: %3,%4 %5x%6 tutucusunun ya da ekranin "
                                     "disinda, %7,%8 %9x%10 olarak kondu")
                          .arg(form->objectName(), w->objectName())
                          .arg(w->x())
                          .arg(w->y())
                          .arg(w->width())
                          .arg(w->height())
                          .arg(kept.x())
                          .arg(kept.y())
                          .arg(kept.width())
                          .arg(kept.height()));
        w->setGeometry(kept);
    }
}

} // namespace

// Translates one stored property to its Qt counterpart. A control of the wrong kind or a value
// that cannot be read leaves things as they are, so one bad row does not stop the others.
void TfmBasicForm::TasarimOzelliginiUygula(QObject *component, const QString &property,
                                           const QString &value)
{
    if (!component)
        return;
    auto *widget = qobject_cast<QWidget *>(component);
    int number = 0;
    if (property == QLatin1String("Visible")) {
        if (widget && value == QLatin1String("True"))
            widget->show();
        else if (widget && value == QLatin1String("False"))
            widget->hide();
    } else if (property.startsWith(QLatin1String("Font."))) {
        if (!widget)
            return;
        QFont f = widget->font();
        if (property == QLatin1String("Font.Style")) {
            // The style code is a sum of bits: 1 bold, 2 italic, 4 underlined, 8 struck out. A
            // code of 5 gives bold and underlined text and switches the other two off.
            const int style = YaziStiliKoduGetir(value);
            f.setBold(style & 1);
            f.setItalic(style & 2);
            f.setUnderline(style & 4);
            f.setStrikeOut(style & 8);
            widget->setFont(f);
        } else if (property == QLatin1String("Font.Color")) {
            QColor colour;
            if (RenkMetniniCoz(value, colour)) {
                QPalette pal = widget->palette();
                // Labels draw with WindowText and editors with Text, so both are set and the row
                // works for either kind.
                pal.setColor(QPalette::WindowText, colour);
                pal.setColor(QPalette::Text, colour);
                widget->setPalette(pal);
            }
        } else if (property == QLatin1String("Font.Size")) {
            if (IntegerMetni(value, number) && number > 0) {
                // Setting points clears the pixel size, so a later scaling takes the point branch
                // for this font.
                f.setPointSize(number);
                widget->setFont(f);
            }
        } else if (property == QLatin1String("Font.Name")) {
            f.setFamily(value);
            widget->setFont(f);
        }
    } else if (property == QLatin1String("Left") || property == QLatin1String("Top") ||
               property == QLatin1String("Width") || property == QLatin1String("Height")) {
        if (!widget || !IntegerMetni(value, number))
            return;
        QRect r = widget->geometry();
        // Left and Top move the control and keep its size, while Width and Height keep its upper
        // left corner. The four rows of a control can therefore come in any order.
        if (property == QLatin1String("Left"))
            r.moveLeft(number);
        else if (property == QLatin1String("Top"))
            r.moveTop(number);
        else if (property == QLatin1String("Width"))
            r.setWidth(number);
        else
            r.setHeight(number);
        widget->setGeometry(r);
    } else if (property == QLatin1String("Tag")) {
        // The number lands where TagDegeri reads it, so a stored tag can also switch behaviour:
        // with kTagTasarimdaDuzenlendi a key no longer changes its picture or colour when pressed.
        if (IntegerMetni(value, number))
            TagDegeriAyarla(component, number);
    } else if (property == QLatin1String(kTiklamaOlayi)) {
        if (auto *key = qobject_cast<LabelButton *>(component)) {
            // The two known values switch the key's click on or off; any other text leaves it as
            // it is.
            if (value == QLatin1String(kOlayAcik))
                key->SetClickOn(true);
            else if (value == QLatin1String(kOlayKapali))
                key->SetClickOn(false);
        }
    } else if (property == QLatin1String("Caption")) {
        // Labels and buttons have a "text" property and take the caption there. A widget without
        // one, such as the form, gets it as its window title.
        if (component->metaObject()->indexOfProperty("text") >= 0)
            component->setProperty("text", value);
        else if (widget)
            widget->setWindowTitle(value);
    } else if (property == QLatin1String("Stretch")) {
        if (auto *label = qobject_cast<QLabel *>(component))
            label->setScaledContents(value == QLatin1String("True"));
    } else {
        // Only a property the component has; no new ones are made from stored text.
        const QByteArray name = property.toLatin1();
        if (component->metaObject()->indexOfProperty(name.constData()) >= 0)
            component->setProperty(name.constData(), value);
    }
}
