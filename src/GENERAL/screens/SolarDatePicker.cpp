/*
 * Implements a line edit for solar or Gregorian dates that checks digits while they are typed and
 * drops down a month calendar. Drop builds the popup, gives its calendar the options and the text,
 * and TakvimdenSecildi takes the chosen date back when the grid signals a double click or Enter.
 * The calendar keeps year, month and day; month and year moves go through TarihiYaz, which refuses
 * invalid dates and lets AyiCiz rebuild the cell table that the grid paints and hit-tests. The
 * popup pointer, the button picture and the date divider are shared by the pickers.
 */
#include "SolarDatePicker.h"

#include <algorithm>

#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QStyleOptionToolButton>
#include <QTimer>
#include <QToolButton>

#include "LabelButton.h"
#include "MessageHelpers.h"
#include "app/FormatSettings.h"
#include "app/Text.h"

namespace {

// One picture for the buttons of every picker; SetGlyph changes it and repaints them.
TGlyphType g_glyph = gtCalendar;
// The popup now open, or null. Kapat clears it, and the QPointer also clears itself if the popup
// is deleted some other way.
QPointer<TPopupForm> g_popup;

const QColor kMaroon(0x80, 0x00, 0x00);
const QColor kNavy(0x00, 0x00, 0x80);
const QColor kGreen(0x00, 0x80, 0x00);

// Accepts 0 to 9 only. QChar::isDigit would also take Persian and Arabic digits, which the date
// checks here do not expect.
bool IsAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

void DrawGlyph(QPainter &p, const QRect &area, TGlyphType glyph)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The picture is a centred square with a margin of about 3 pixels on the shorter side, never
    // under 6 pixels. A 23 by 21 button gives a side of 15.
    const int side = qMax(6, qMin(area.width(), area.height()) - 6);
    const QRect r(area.center().x() - side / 2, area.center().y() - side / 2, side, side);
    if (glyph == gtCalendar) {
        p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
        p.setBrush(Qt::white);
        p.drawRect(r.adjusted(0, 1, -1, -1));
        p.fillRect(QRect(r.left(), r.top() + 1, r.width(), qMax(2, side / 4)),
                   QColor(0xC0, 0x30, 0x30));
        // With a side of 15 a cell is 3 pixels and the column step 3 + 1 = 4, so the three columns
        // start 1, 5 and 9 pixels from the left. The lower bound of 1 keeps the cells from
        // vanishing in a tiny button.
        const int cell = qMax(1, side / 5);
        for (int row = 0; row < 2; ++row) {
            for (int col = 0; col < 3; ++col) {
                p.fillRect(QRect(r.left() + cell / 2 + col * (cell + cell / 2),
                                 r.top() + side / 2 + row * (cell + 1), cell, cell),
                           QColor(0x40, 0x40, 0x40));
            }
        }
    } else {
        const QColor colour = glyph == gtBlueArrowDown    ? QColor(0x20, 0x50, 0xD0)
                              : glyph == gtGreenArrowDown ? QColor(0x20, 0x90, 0x30)
                                                          : Qt::black;
        QPainterPath arrow;
        arrow.moveTo(r.left() + side * 0.15, r.top() + side * 0.35);
        arrow.lineTo(r.right() - side * 0.15, r.top() + side * 0.35);
        arrow.lineTo(r.center().x(), r.bottom() - side * 0.25);
        arrow.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawPath(arrow);
    }
    p.restore();
}

// The picker's button: the shared picture over the platform's button face.
class GlyphButton : public QToolButton
{
public:
    using QToolButton::QToolButton;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        // The button face has to be painted first, otherwise it would cover the picture.
        QToolButton::paintEvent(event);
        QPainter p(this);
        DrawGlyph(p, rect(), g_glyph);
    }
};

} // namespace

// ---------------------------------------------------------------------------

TCustomButtonEdit::TCustomButtonEdit(QWidget *parent)
    : QLineEdit(parent)
{
    // The edit keeps left-to-right reading whatever its form uses.
    setLayoutDirection(Qt::LeftToRight);
    m_button = new GlyphButton(this);
    // Keeps the button out of the tab order; otherwise Tab would stop on it and the edit would see
    // a focus loss on the way.
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->setCursor(Qt::ArrowCursor);
    connect(m_button, &QToolButton::clicked, this, [this] { ButtonClick(); });
    DugmeyiYerlestir();
}

void TCustomButtonEdit::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    DugmeyiYerlestir();
}

void TCustomButtonEdit::changeEvent(QEvent *event)
{
    QLineEdit::changeEvent(event);
    // A change of direction does not resize the edit, so resizeEvent alone would leave the button
    // on the old side.
    if (event->type() == QEvent::LayoutDirectionChange)
        DugmeyiYerlestir();
}

// Puts the button inside the edit with one pixel free around it and reserves its width in the text
// margins, so that text never runs under it. An edit of 120 by 23 gets a button 23 wide and 21
// high at x = 96, and a right margin of 23. In a right-to-left edit the button sits at x = 1 and
// the margin is on the left. The height is held at 0 or above for an edit lower than 2 pixels.
void TCustomButtonEdit::DugmeyiYerlestir()
{
    const int h = qMax(0, height() - 2);
    const int w = h + 2;
    const bool rtl = isRightToLeft();
    m_button->setGeometry(rtl ? 1 : width() - w - 1, 1, w, h);
    setTextMargins(rtl ? w : 0, 0, rtl ? 0 : w, 0);
}

// ---------------------------------------------------------------------------

TSolarDatePicker::TSolarDatePicker(QWidget *parent)
    : TCustomButtonEdit(parent)
{
    // A new picker puts the shared divider back to the date separator.
    OrtakAyiraciAyarla(FormatSettings::Current().dateSeparator);
}

TSolarDatePicker::~TSolarDatePicker()
{
    // The popup has no parent widget and would outlive the picker, so it is closed here. A popup
    // opened by another picker stays open.
    if (g_popup && g_popup->Picker() == this)
        TPopupForm::Kapat();
}

// Reads the text as a solar date and converts it. The three numbers are converted in place: solar
// before SemsiyiMiladiyeCevir, Gregorian after it. Failure gives an invalid QDate, and error, when
// passed, says whether reading or converting failed; on success error is left untouched.
QDate TSolarDatePicker::ShamsiToGregorian(QString *error) const
{
    quint16 y = 0, m = 0, d = 0;
    QString readError;
    if (!MetniTariheCevir(text(), y, m, d, OrtakAyirac(), &readError)) {
        if (error)
            *error = readError;
        return {};
    }
    if (!SemsiyiMiladiyeCevir(y, m, d)) {
        if (error)
            *error = TarihHatasiMetni(text().trimmed());
        return {};
    }
    return QDate(y, m, d);
}

void TSolarDatePicker::SetShamsiDateFromGregorian(const QDate &date)
{
    // An invalid date empties the field. Years below 1 are stopped here too, because the casts to
    // quint16 below would wrap them round to large positive years.
    if (!date.isValid() || date.year() < 1) {
        clear();
        return;
    }
    quint16 y = quint16(date.year()), m = quint16(date.month()), d = quint16(date.day());
    if (!MiladiyiSemsiyeCevir(y, m, d)) {
        clear();
        return;
    }
    // The arguments run day, month, year here, the reverse of the conversion call above.
    setText(TarihiMetneCevir(d, m, y, OrtakAyirac()));
}

void TSolarDatePicker::SetShamsiDateFromGregorian(const QDateTime &date)
{
    SetShamsiDateFromGregorian(date.date());
}

// The divider character is shared, so a change also affects how other pickers read and write their
// text. Text already in the field is not rewritten.
void TSolarDatePicker::SetDivider(TDivider divider)
{
    if (divider == m_divider)
        return;
    m_divider = divider;
    OrtakAyiraciAyarla(AyiracKarakteri(divider));
}

// The setter changes the content as well: on replaces whatever is in the field with today's date,
// off empties it. Set it before assigning a date, not after.
void TSolarDatePicker::SetShowDefaultDate(bool on)
{
    m_showDefaultDate = on;
    if (on)
        BugununTarihiniYaz();
    else
        clear();
}

TGlyphType TSolarDatePicker::Glyph()
{
    return g_glyph;
}

void TSolarDatePicker::SetGlyph(TGlyphType glyph)
{
    g_glyph = glyph;
    // The picture is global, so each button edit in the application has to repaint, not only the
    // pickers of one form.
    const QWidgetList widgets = QApplication::allWidgets();
    for (QWidget *w : widgets) {
        if (auto *edit = qobject_cast<TCustomButtonEdit *>(w))
            edit->Button()->update();
    }
}

TCustomSolarCalendar *TSolarDatePicker::Takvim() const
{
    // Null unless the open popup was opened by this picker, so one picker never reads a date from
    // another's calendar.
    return g_popup && g_popup->Picker() == this ? g_popup->Takvim() : nullptr;
}

// Reports no failure by itself. Callers that need to know whether the text is a date use
// MetinGecerliMi.
TakvimTarihi TSolarDatePicker::GecerliTarih() const
{
    return TakvimTarihi::MetindenOku(text(), m_dateKind);
}

void TSolarDatePicker::TarihiYaz(const TakvimTarihi &date)
{
    setText(date.Metin());
}

bool TSolarDatePicker::MetinGecerliMi() const
{
    bool ok = false;
    const TakvimTarihi date = TakvimTarihi::MetindenOku(text(), m_dateKind, &ok);
    // Two conditions: the text could be read, and the result is a date that exists in the calendar
    // of m_dateKind.
    return ok && date.Gecerli();
}

void TSolarDatePicker::BugununTarihiniYaz()
{
    setText(TakvimTarihi::Bugun(m_dateKind).Metin());
}

void TSolarDatePicker::GecersizTarihMesajiGoster() const
{
    QString message =
        m_dateKind == dkSolar ? m_persianInvalidDateMessage : m_englishInvalidDateMessage;
    // A blank custom message counts as not set, and the standard text of the current calendar is
    // used instead.
    if (message.trimmed().isEmpty()) {
        message = m_dateKind == dkSolar
                      ? Tr(".تاريخ وارد شده معتبر نميباشد، لطفاً تاريخ صحيح را وارد نمائيد")
                      : Tr("Invalid date, Enter correct date please.");
    }
    ShowWarningMessage(message);
}

void TSolarDatePicker::ButtonClick()
{
    // The signal comes before the read-only test, so listeners are told about clicks on a
    // read-only field too, and a directly connected one can still make the field read-only to keep
    // the calendar shut.
    emit OnButtonClick();
    if (!isReadOnly())
        Drop();
}

void TSolarDatePicker::Drop()
{
    // The calendar warns about a date it cannot read, so an empty or bad text is replaced with
    // today's date before it is handed over.
    if (!MetinGecerliMi())
        BugununTarihiniYaz();
    // Only one popup may be open. This closes any earlier one, also that of another picker, before
    // the new popup registers itself as g_popup.
    TPopupForm::Kapat();

    auto *popup = new TPopupForm(this);
    const QRect own(mapToGlobal(QPoint(0, 0)), size());
    const QScreen *s = screen();
    // Without a screen a 1024 by 768 area is assumed, so that Konum still has limits to work with.
    const QRect screenRect = s ? s->geometry() : QRect(0, 0, 1024, 768);
    popup->move(TPopupForm::Konum(own, screenRect, isRightToLeft()));

    auto *calendar = new TCustomSolarCalendar(popup);
    popup->SetTakvim(calendar);
    calendar->SetMonthObject(moComboBox);
    connect(calendar, &TCustomSolarCalendar::GunCiftTiklandi, this,
            [this] { TakvimdenSecildi(true); });
    connect(calendar, &TCustomSolarCalendar::GunEnterIleSecildi, this,
            [this] { TakvimdenSecildi(false); });
    // The kind has to be set before the input date: SetDateKind resets the calendar to today and
    // also decides how SetInputDate reads the text. In the reverse order the picker's date would
    // be lost.
    calendar->SetDateKind(m_dateKind);
    calendar->SetShowToDay(m_showToDay);
    calendar->SetShowCellInColor(m_showCellInColor);
    calendar->SetMonthObject(m_monthObject);
    calendar->SetVisibleLayoutSwitch(VisibleLayoutSwitch());
    calendar->SetEnabledDays(m_enabledDays);
    calendar->SetInputDate(text().trimmed());
    connect(calendar, &TCustomSolarCalendar::OnLayoutClick, this, &TSolarDatePicker::OnLayoutClick);
    connect(calendar, &TCustomSolarCalendar::OnNextClick, this, &TSolarDatePicker::OnNextClick);
    connect(calendar, &TCustomSolarCalendar::OnPrevClick, this, &TSolarDatePicker::OnPrevClick);
    popup->show();
    popup->activateWindow();
    // With the focus on the grid the arrow keys and Enter work at once, without a click first.
    if (QWidget *grid = calendar->findChild<QWidget *>(QStringLiteral("grdDays")))
        grid->setFocus();
}

void TSolarDatePicker::Close()
{
    TPopupForm::Kapat();
}

// Takes the chosen date back into the edit. A double click passes true and is followed by a
// validity check with a message; Enter passes false and skips it. OutputDate is empty for an
// invalid date, which then empties the field.
void TSolarDatePicker::TakvimdenSecildi(bool freeAndWarn)
{
    TCustomSolarCalendar *calendar = Takvim();
    if (!calendar)
        return;
    setText(calendar->OutputDate());
    // The kind is copied before Kapat and the edit's own kind follows the calendar's, so text and
    // kind match when the validity check runs.
    const TDateKind kind = calendar->DateKind();
    TPopupForm::Kapat();
    m_dateKind = kind;
    window()->activateWindow();
    setFocus(Qt::OtherFocusReason);
    if (freeAndWarn && !MetinGecerliMi())
        GecersizTarihMesajiGoster();
}

// Rewrites the text in the other calendar and switches m_dateKind with it. The two must change
// together, because the text alone does not tell which calendar it belongs to. When reading or
// converting fails both stay as they were and the user gets the message.
void TSolarDatePicker::TakvimiDegistir()
{
    bool ok = false;
    const TakvimTarihi date = TakvimTarihi::MetindenOku(text(), m_dateKind, &ok);
    const QString converted = ok ? date.ConvertDate() : QString();
    if (converted.isEmpty()) {
        // An unconverted text would silently read as a date of the other calendar.
        GecersizTarihMesajiGoster();
        setFocus(Qt::OtherFocusReason);
        return;
    }
    setText(converted);
    m_dateKind = m_dateKind == dkSolar ? dkGregorian : dkSolar;
}

int TSolarDatePicker::ImlecKonumu() const
{
    // After BirKarakterSec(3) character 3 is selected but the cursor stands behind it at 4, so the
    // selection's start is the position meant.
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

void TSolarDatePicker::BirKarakterSec(int position)
{
    setSelection(position, 1);
}

// Handles keys in order of priority: the Ctrl shortcuts, then movement within a complete masked
// date, then the filter for typed characters, and last QLineEdit's own behaviour. Each branch that
// uses up a key accepts the event and returns, otherwise QLineEdit would act on it a second time.
void TSolarDatePicker::keyPressEvent(QKeyEvent *event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const int key = event->key();
    if (ctrl && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        // Ctrl+Enter is used up even when no switch takes place, which is the case for an empty
        // field or a hidden layout switch.
        if (VisibleLayoutSwitch() && !text().isEmpty())
            TakvimiDegistir();
        event->accept();
        return;
    }
    if (ctrl && key == Qt::Key_Down) {
        Drop();
        event->accept();
        return;
    }
    // Ten characters make a complete date of the form dd/mm/yyyy. With the mask on, the cursor
    // becomes a one-character selection moving between 0 and 9; Backspace and Delete only move it,
    // so the dividers cannot be removed.
    if (m_maskEnabled && text().size() == 10 && !ctrl) {
        const int p = ImlecKonumu();
        switch (key) {
        case Qt::Key_Up:
        case Qt::Key_Down:
            event->accept();
            return;
        case Qt::Key_Left:
        case Qt::Key_Backspace:
            BirKarakterSec(qMax(0, p - 1));
            event->accept();
            return;
        case Qt::Key_Right:
        case Qt::Key_Delete:
            BirKarakterSec(qMin(9, p + 1));
            event->accept();
            return;
        default:
            break;
        }
    }
    const QString typed = event->text();
    // Keys without text and Ctrl combinations such as copy and paste are not filtered here and go
    // on to QLineEdit.
    if (m_autoCheck && !ctrl && !typed.isEmpty()) {
        const QChar c = typed.at(0);
        // With the mask on, Backspace is swallowed in an incomplete text as well; without it
        // QLineEdit deletes as usual.
        if (c == QLatin1Char('\b')) {
            if (!m_maskEnabled)
                QLineEdit::keyPressEvent(event);
            else
                event->accept();
            return;
        }
        // Printable characters are used up whether KarakteriIsle takes them or not, so a letter
        // never gets into the field. Control characters, such as those of Enter or Escape, fall
        // through to QLineEdit.
        if (c.isPrint()) {
            KarakteriIsle(c);
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void TSolarDatePicker::KarakteriIsle(QChar c)
{
    // A complete date is overwritten digit by digit, a shorter text grows by insertion. A
    // character that is neither a digit nor the shared divider is dropped.
    if (IsAsciiDigit(c)) {
        if (text().size() == 10)
            TamTarihteRakamYaz(c);
        else
            EksikTarihteRakamYaz(c);
    } else if (c == OrtakAyirac()) {
        AyiraciYaz();
    }
}

// Replaces one digit of a complete date and selects the next. Positions 2 and 5 hold the dividers
// and are stepped over: in 05/07/1399 with position 2 selected, typing 1 changes position 3 and
// gives 05/17/1399. Such a value in between is let through, since digits can only be changed one
// at a time; the check on leaving the field judges the whole date.
void TSolarDatePicker::TamTarihteRakamYaz(QChar digit)
{
    int p = ImlecKonumu();
    if (p == 2 || p == 5)
        ++p;
    // With the cursor behind the last character there is nothing to overwrite, so the digit is
    // dropped.
    if (p >= 10)
        return;
    QString t = text();
    t[p] = digit;
    setText(t);
    // The selection stays on the last digit once it is reached, so further digits keep replacing
    // that one.
    BirKarakterSec(p == 9 ? 9 : p + 1);
}

// Inserts a digit into an incomplete date, but only if the result can still become a valid one.
// The new text is built and tested as a candidate first, so a refused digit leaves text and cursor
// unchanged. The parts are day, month and year in that order, and missing parts count as empty.
void TSolarDatePicker::EksikTarihteRakamYaz(QChar digit)
{
    const QChar divider = OrtakAyirac();
    const int p = ImlecKonumu();
    QString candidate = text();
    candidate.insert(p, digit);
    const QStringList parts = candidate.split(divider);
    if (parts.size() > 3)
        return;
    for (const QString &part : parts) {
        for (QChar c : part) {
            if (!IsAsciiDigit(c))
                return;
        }
    }
    const QString &dayText = parts.at(0);
    const QString monthText = parts.size() > 1 ? parts.at(1) : QString();
    const QString yearText = parts.size() > 2 ? parts.at(2) : QString();
    if (dayText.size() > 2 || monthText.size() > 2 || yearText.size() > 4)
        return;
    // An empty month reads as 0. One digit is accepted as it is, because 0 or 1 may be the start
    // of 01 or 12; the range is tested once there are two digits.
    const int month = monthText.toInt();
    if (monthText.size() == 2 && (month < 1 || month > 12))
        return;
    if (dayText.size() == 2) {
        // The day must fit its month, the leap day counted while the year is unknown.
        int maxDay = 31;
        // Until the month is known the day may go up to 31. With a complete year the real month
        // length counts: for a Gregorian 29/02/202 the digit 3 is refused, as February 2023 has 28
        // days, while 4 is accepted.
        if (month >= 1 && month <= 12) {
            const int year = yearText.toInt();
            maxDay = yearText.size() == 4 && year >= 1
                         ? AyinGunSayisi(m_dateKind, quint16(year), quint16(month))
                         : AyinGunSayisi(m_dateKind, m_dateKind == dkSolar ? 1399 : 2024,
                                         quint16(month));
        }
        const int day = dayText.toInt();
        if (day < 1 || day > maxDay)
            return;
    }
    int caret = p + 1;
    // The divider is added only when typing at the end and once a day or month has both digits.
    // With / as divider, 1 and then 2 give 12/ with the cursor at 3; typing 07 gives 12/07/.
    // Inserting in the middle adds none.
    if (caret == candidate.size()) {
        if ((parts.size() == 1 && dayText.size() == 2) ||
            (parts.size() == 2 && monthText.size() == 2)) {
            candidate += divider;
            ++caret;
        }
    }
    setText(candidate);
    setCursorPosition(caret);
}

void TSolarDatePicker::AyiraciYaz()
{
    const QString t = text();
    const int p = ImlecKonumu();
    // A typed divider is accepted only at the end, after a digit, and as the first or second one.
    // It lets a one-digit part be closed by hand, as in 5/, which the automatic divider does not
    // do.
    if (p != t.size() || t.isEmpty() || t.endsWith(OrtakAyirac()) || t.count(OrtakAyirac()) >= 2)
        return;
    setText(t + OrtakAyirac());
    // t still holds the old text, so its length plus one is the place behind the new divider.
    setCursorPosition(t.size() + 1);
}

void TSolarDatePicker::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // Another window taking the focus is no exit from the field.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    // Checked once the base class has finished its own focus handling. What follows for invalid
    // text depends on the options: a message and a return to the field, today's date in its place,
    // or nothing when the field is empty and has no mask.
    const bool valid = MetinGecerliMi();
    if (m_checkInputOnExit && !text().trimmed().isEmpty() && !valid) {
        GecersizTarihMesajiGoster();
        // The focus change is still under way inside this handler. Asking for the focus back from
        // the event loop makes sure the return comes after it. Passing this as context drops the
        // call if the picker is deleted first.
        QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
        return;
    }
    // With the mask an empty field is filled with today's date as well; without it an empty field
    // may stay empty.
    if (!valid && (m_maskEnabled || !text().trimmed().isEmpty()))
        BugununTarihiniYaz();
}

void TSolarDatePicker::mouseReleaseEvent(QMouseEvent *event)
{
    QLineEdit::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || !m_maskEnabled || text().isEmpty())
        return;
    // Reduces a click or a dragged selection to a single character. A click behind the last of ten
    // characters gives cursor position 10 and selects character 9.
    BirKarakterSec(qMin(cursorPosition(), int(text().size()) - 1));
}

// ---------------------------------------------------------------------------

TPopupForm::TPopupForm(TSolarDatePicker *picker)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_picker(picker)
    , m_host(picker ? picker->window() : nullptr)
{
    setObjectName(QStringLiteral("PopupForm"));
    setFixedSize(kGenislik, kYukseklik);
    // Registers this popup as the open one, which Kapat and Takvim rely on. Drop has closed any
    // earlier popup by then.
    g_popup = this;
    // Stands in for taking over the host window's messages while open.
    qApp->installEventFilter(this);
}

TPopupForm::~TPopupForm()
{
    // Covers a popup deleted without Kapat; after Kapat the second removal has no effect.
    qApp->removeEventFilter(this);
}

TPopupForm *TPopupForm::Acik()
{
    return g_popup;
}

void TPopupForm::Kapat()
{
    TPopupForm *popup = g_popup;
    if (!popup)
        return;
    // Cleared before anything else because hiding a window sends events that can lead back into
    // Kapat; such a nested call then finds no popup and returns.
    g_popup = nullptr;
    qApp->removeEventFilter(popup);
    popup->hide();
    // Kapat is often called from the popup's own key handler or from a signal of its calendar.
    // Deleting at once would destroy objects whose methods are still running, so deletion waits
    // for the event loop.
    popup->deleteLater();
}

// Places the popup under the picker, aligned to its right edge by a fixed 215 pixels, and then
// moves it back onto the screen. A picker at x = 500 with width 120 gives 405. At x = 50 the
// result is -45, which becomes the screen's left edge, or 55 when the picker reads right to left.
QPoint TPopupForm::Konum(const QRect &picker, const QRect &screen, bool rightToLeft)
{
    const int pickerRight = picker.left() + picker.width();
    const int pickerBottom = picker.top() + picker.height();
    const int screenRight = screen.left() + screen.width();
    const int screenBottom = screen.top() + screen.height();
    int left = picker.left() + picker.width() - 215;
    int top = pickerBottom;
    if (left + kGenislik > screenRight)
        left = pickerRight - kGenislik;
    if (rightToLeft) {
        if (left < screen.left())
            left = picker.left() + 5;
        if (pickerRight > screenRight)
            left = screenRight - kGenislik;
    } else if (left < screen.left()) {
        left = screen.left();
    }
    // When there is no room below the picker the popup goes directly above it.
    if (top + kYukseklik > screenBottom)
        top = picker.top() - kYukseklik;
    return {left, top};
}

// Watches the whole application and closes the popup when the application loses activation, the
// host window is clicked, or the host is hidden or closed. It returns false in every case, so a
// click that closes the popup still reaches the control under it.
bool TPopupForm::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ApplicationDeactivate:
        Kapat();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton && mouse->button() != Qt::RightButton)
            break;
        // Mouse events also pass through the filter addressed to the native window object, which
        // is not a QWidget; the cast then gives null and the event is skipped. Clicks inside the
        // popup belong to a different window and do not close it.
        const auto *w = qobject_cast<QWidget *>(watched);
        if (w && m_host && w->window() == m_host)
            Kapat();
        break;
    }
    case QEvent::Hide:
    case QEvent::Close:
        if (watched == m_host)
            Kapat();
        break;
    default:
        break;
    }
    return false;
}

void TPopupForm::keyPressEvent(QKeyEvent *event)
{
    // The grid ignores keys it does not use, which is how Escape gets from there to the popup.
    if (event->key() != Qt::Key_Escape) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Taken before Kapat so that the focus can go back to the picker that opened the popup; the
    // QPointer covers a picker deleted in the meantime.
    QPointer<TSolarDatePicker> picker = m_picker;
    Kapat();
    if (picker) {
        picker->window()->activateWindow();
        picker->setFocus(Qt::OtherFocusReason);
    }
}

// ---------------------------------------------------------------------------

// The day grid: 7 columns of 30 and 6 rows of 15 pixels, painted here.
class TCustomSolarCalendar::Izgara : public QWidget
{
public:
    explicit Izgara(TCustomSolarCalendar *calendar)
        : QWidget(calendar)
        , m_calendar(calendar)
    {
        setObjectName(QStringLiteral("grdDays"));
        setFocusPolicy(Qt::StrongFocus);
        setMouseTracking(true);
    }

    // Tests the same rectangles that are used for painting, so the mirrored solar grid needs no
    // case of its own. Row and column are left unchanged when nothing is hit.
    bool HucreBul(const QPoint &pos, int &row, int &column) const
    {
        for (int r = 0; r < 6; ++r) {
            for (int c = 0; c < 7; ++c) {
                if (m_calendar->HucreDikdortgeni(r, c).contains(pos)) {
                    row = r;
                    column = c;
                    return true;
                }
            }
        }
        return false;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const TCustomSolarCalendar &cal = *m_calendar;
        const bool custom = cal.m_userInterface == uiCustom;
        p.fillRect(rect(), custom ? cal.m_backgroundColor : QColor(Qt::white));
        // The column of the weekly holiday: Friday is column 6 of the solar grid, which starts on
        // Saturday, and Sunday is column 0 of the Gregorian one.
        const int holiday = cal.m_dateKind == dkSolar ? 6 : 0;
        QFont normal = font();
        QFont bold = font();
        bold.setBold(true);
        for (int r = 0; r < 6; ++r) {
            for (int c = 0; c < 7; ++c) {
                const QRect cell = cal.HucreDikdortgeni(r, c);
                p.fillRect(cell, custom ? (r % 2 ? cal.m_secondRowColor : cal.m_firstRowColor)
                                        : QColor(Qt::white));
                p.setPen(QColor(0xD8, 0xD8, 0xD8));
                p.drawRect(cell.adjusted(0, 0, -1, -1));
                const Hucre &h = cal.m_cells[r][c];
                // Number 0 marks a cell without a day, which keeps its background and frame only.
                if (h.number == 0)
                    continue;
                const bool selected = r == cal.m_selectedRow && c == cal.m_selectedColumn;
                QColor colour = custom ? cal.m_cellFontColor : QColor(Qt::black);
                // The order decides the colour: selection first, then grey for neighbouring
                // months, then the holiday colour. A selected holiday therefore shows in the
                // selection colour.
                if (selected)
                    colour = custom ? cal.m_selectedCellFontColor : QColor(Qt::red);
                else if (h.month != 0)
                    colour = Qt::gray;
                else if (cal.m_showCellInColor && c == holiday)
                    colour = kMaroon;
                p.setFont(selected ? bold : normal);
                p.setPen(colour);
                // One-digit numbers start 4 pixels further right to stand roughly under the last
                // digit of the others.
                const int x = cell.left() + (h.number < 10 ? 10 : 6);
                p.drawText(QRect(x, cell.top() + 2, cell.width(), cell.height()),
                           Qt::AlignLeft | Qt::AlignTop, QString::number(h.number));
            }
        }
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        int row = 0, column = 0;
        if (event->button() == Qt::LeftButton && HucreBul(event->position().toPoint(), row, column))
            m_calendar->HucreSec(row, column);
        setFocus();
    }

    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        // The signal carries no cell. The press that begins a double click has already gone
        // through HucreSec, and the receiver reads the date from the calendar.
        if (event->button() == Qt::LeftButton)
            emit m_calendar->GunCiftTiklandi();
    }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        int row = 0, column = 0;
        QString hint;
        if (HucreBul(event->position().toPoint(), row, column)) {
            const Hucre &h = m_calendar->m_cells[row][column];
            // The full date appears as a tooltip over the selected day only; over other cells the
            // empty hint removes it.
            if (h.month == 0 && h.number == m_calendar->m_day)
                hint = m_calendar->m_hintText;
        }
        setToolTip(hint);
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        TCustomSolarCalendar &cal = *m_calendar;
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            emit cal.GunEnterIleSecildi();
            return;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right: {
            // Without a selection the arrows start from the cell of the month's first day.
            int row = cal.m_selectedRow < 0 ? 0 : cal.m_selectedRow;
            int column = cal.m_selectedColumn < 0 ? cal.m_firstColumn : cal.m_selectedColumn;
            // The solar grid runs right to left: Left goes to the next column.
            const int step = cal.m_dateKind == dkSolar ? 1 : -1;
            if (event->key() == Qt::Key_Up)
                --row;
            else if (event->key() == Qt::Key_Down)
                ++row;
            else if (event->key() == Qt::Key_Left)
                column += step;
            else
                column -= step;
            // There is no wrapping: a step beyond the edge of the grid does nothing. A step onto a
            // grey number changes the month through HucreSec.
            if (row >= 0 && row < 6 && column >= 0 && column < 7)
                cal.HucreSec(row, column);
            return;
        }
        default:
            // Passes unused keys up to the parents, which the popup needs in order to see Escape.
            event->ignore();
        }
    }

    void contextMenuEvent(QContextMenuEvent *event) override
    {
        if (m_calendar->m_monthObject == moPopupMenu)
            m_calendar->m_monthMenu->exec(event->globalPos());
    }

private:
    TCustomSolarCalendar *m_calendar;
};

// The up-down beside the year box: the upper half counts up, the lower down.
class TCustomSolarCalendar::YilOklari : public QWidget
{
public:
    explicit YilOklari(TCustomSolarCalendar *calendar, QWidget *parent)
        : QWidget(parent)
        , m_calendar(calendar)
    {
        setObjectName(QStringLiteral("udYear"));
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().button());
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        const int w = width(), h = height();
        const QPointF up[3] = {{w * 0.2, h * 0.42}, {w * 0.8, h * 0.42}, {w * 0.5, h * 0.12}};
        const QPointF down[3] = {{w * 0.2, h * 0.58}, {w * 0.8, h * 0.58}, {w * 0.5, h * 0.88}};
        p.drawPolygon(up, 3);
        p.drawPolygon(down, 3);
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        // The step starts from the calendar's current year, not from what has been typed in the
        // box.
        const int delta = event->position().y() < height() / 2.0 ? 1 : -1;
        const int year = m_calendar->m_year + delta;
        if (year < 1340 || year > 9999)
            return;
        m_calendar->YiliDegistir(delta);
        // Written from m_year after the step, so the box shows the year really in force even if
        // YiliDegistir refused the change.
        m_calendar->m_yearBox->setText(QString::number(m_calendar->m_year));
    }

private:
    TCustomSolarCalendar *m_calendar;
};

namespace {

// Left edges from right to left: entry 0 is the rightmost heading and entry 6 the leftmost. The
// leftmost is the holiday in both calendars, Friday or Sunday, which is why the constructor
// colours entry 6 differently.
const int kHeadingLefts[7] = {188, 160, 135, 100, 67, 40, 2};

void SetTextColour(QWidget *w, const QColor &colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colour);
    w->setPalette(p);
}

void SetBackground(QWidget *w, const QColor &colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
    // A child widget does not paint the palette's window colour by itself; without this the new
    // colour would not show.
    w->setAutoFillBackground(true);
}

} // namespace

// Builds the child widgets at fixed positions and then shows today's month. The widgets have to
// exist before YerlesimiGuncelle and AyiCiz run, because both write to them without testing for
// null.
TCustomSolarCalendar::TCustomSolarCalendar(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SolarCalendar"));
    setFixedSize(TPopupForm::kGenislik, TPopupForm::kYukseklik);
    // The children inherit this direction even in a right-to-left application; the solar view is
    // mirrored through coordinates instead.
    setLayoutDirection(Qt::LeftToRight);
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(11);
    setFont(f);
    m_captionColor = palette().color(QPalette::Active, QPalette::Highlight);
    SetBackground(this, m_backgroundColor);

    m_captionBar = new QWidget(this);
    m_captionBar->setObjectName(QStringLiteral("pnlCaption"));
    m_captionBar->setGeometry(0, 0, width(), 25);
    m_captionBar->installEventFilter(this);
    SetBackground(m_captionBar, m_captionColor);

    QFont boldFont = font();
    boldFont.setBold(true);
    m_prevYear = new QToolButton(m_captionBar);
    m_prevYear->setObjectName(QStringLiteral("btnPriorYear"));
    m_prevYear->setGeometry(6, 5, 20, 16);
    m_prevYear->setArrowType(Qt::LeftArrow);
    m_nextYear = new QToolButton(m_captionBar);
    m_nextYear->setObjectName(QStringLiteral("btnNextYear"));
    m_nextYear->setGeometry(190, 5, 20, 16);
    m_nextYear->setArrowType(Qt::RightArrow);
    for (QToolButton *b : {m_prevYear, m_nextYear}) {
        b->setFont(boldFont);
        b->setCursor(Qt::PointingHandCursor);
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRaise(true);
    }
    connect(m_prevYear, &QToolButton::clicked, this, [this] {
        // The editor is closed first, otherwise its box would go on showing the old year.
        YilDuzenleyicisiniGizle();
        YiliDegistir(-1);
    });
    connect(m_nextYear, &QToolButton::clicked, this, [this] {
        YilDuzenleyicisiniGizle();
        YiliDegistir(1);
    });

    m_yearLabel = new LabelButton(m_captionBar);
    m_yearLabel->setObjectName(QStringLiteral("lblYear"));
    m_yearLabel->move(95, 7);
    m_yearLabel->setCursor(Qt::PointingHandCursor);
    m_yearLabel->setToolTip(Tr("سال جاري - كليك كنيد"));
    SetTextColour(m_yearLabel, Qt::white);
    connect(m_yearLabel, &LabelButton::clicked, this, [this] {
        if (m_enableYearButtons)
            YilDuzenleyicisiniGoster();
    });

    m_yearBox = new QLineEdit(m_captionBar);
    m_yearBox->setObjectName(QStringLiteral("edtYear"));
    m_yearBox->setGeometry(95, 5, 35, 17);
    m_yearBox->setFrame(false);
    m_yearBox->setMaxLength(4);
    m_yearBox->installEventFilter(this);
    m_yearBox->hide();
    m_yearArrows = new YilOklari(this, m_captionBar);
    m_yearArrows->setGeometry(150, 5, 13, 17);
    m_yearArrows->hide();

    for (int i = 0; i < 7; ++i) {
        m_headings[i] = new QLabel(this);
        m_headings[i]->move(kHeadingLefts[i], 30);
        SetTextColour(m_headings[i], i == 6 ? kMaroon : kGreen);
    }

    m_grid = new Izgara(this);
    m_grid->setGeometry(0, 50, width(), 96);

    m_todayLabel = new LabelButton(this);
    m_todayLabel->setObjectName(QStringLiteral("lblToday"));
    m_todayLabel->setCursor(Qt::PointingHandCursor);
    QFont underlined = font();
    underlined.setUnderline(true);
    m_todayLabel->setFont(underlined);
    SetTextColour(m_todayLabel, kNavy);
    m_todayLabel->installEventFilter(this);
    connect(m_todayLabel, &LabelButton::clicked, this, [this] { BugunuGoster(); });

    m_monthLabel = new QLabel(this);
    m_monthLabel->setObjectName(QStringLiteral("lblMonth"));
    SetTextColour(m_monthLabel, kNavy);
    m_monthBox = new QComboBox(this);
    m_monthBox->setObjectName(QStringLiteral("cmbMonth"));
    m_monthBox->setMaxVisibleItems(12);
    m_monthBox->setFocusPolicy(Qt::ClickFocus);
    // The activated signal comes from the user's choice only, not from setCurrentIndex, so
    // redrawing does not trigger a month change. Index 0 is month 1.
    connect(m_monthBox, &QComboBox::activated, this, [this](int index) { AySecildi(index + 1); });
    m_monthMenu = new QMenu(this);
    // An action group is exclusive by default, so checking one month unchecks the one before.
    auto *group = new QActionGroup(m_monthMenu);
    for (int m = 1; m <= 12; ++m) {
        QAction *a = m_monthMenu->addAction(QString());
        a->setCheckable(true);
        a->setData(m);
        group->addAction(a);
        connect(a, &QAction::triggered, this, [this, m] { AySecildi(m); });
    }

    // Both texts for the today label are fixed at construction. A click on the label asks for the
    // current day again.
    m_miladiDate = TakvimTarihi::Bugun(dkGregorian).Metin();
    m_solarDate = TakvimTarihi::Bugun(dkSolar).Metin();
    const TakvimTarihi today = TakvimTarihi::Bugun(m_dateKind);
    m_year = today.Year();
    m_month = today.Month();
    m_day = today.Day();
    YerlesimiGuncelle();
    AyiCiz();
}

TCustomSolarCalendar::~TCustomSolarCalendar() = default;

// Year, month and day of one calendar mean nothing in the other, so they are reset to today. A
// date to be kept has to be set again after this call.
void TCustomSolarCalendar::SetDateKind(TDateKind kind)
{
    m_dateKind = kind;
    const TakvimTarihi today = TakvimTarihi::Bugun(kind);
    m_year = today.Year();
    m_month = today.Month();
    m_day = today.Day();
    YerlesimiGuncelle();
    AyiCiz();
}

void TCustomSolarCalendar::SetMonthObject(TMonthObject value)
{
    m_monthObject = value;
    YerlesimiGuncelle();
    // The cells depend on this value too: with moNone the grey days of the neighbouring months are
    // left out.
    AyiCiz();
}

void TCustomSolarCalendar::SetEnableYearButtons(bool on)
{
    m_enableYearButtons = on;
    m_prevYear->setEnabled(on);
    m_nextYear->setEnabled(on);
    // The year label tests the flag only when clicked, so an editor that is already open has to be
    // closed here.
    if (!on)
        YilDuzenleyicisiniGizle();
}

void TCustomSolarCalendar::SetShowToDay(bool on)
{
    m_showToDay = on;
    m_todayLabel->setVisible(on);
}

void TCustomSolarCalendar::SetShowCellInColor(bool on)
{
    m_showCellInColor = on;
    m_grid->update();
}

void TCustomSolarCalendar::SetUserInterface(TUserInterface value)
{
    m_userInterface = value;
    SetBackground(this, value == uiCustom ? m_backgroundColor : QColor(Qt::white));
    m_grid->update();
}

void TCustomSolarCalendar::SetFirstRowColor(const QColor &c)
{
    m_firstRowColor = c;
    m_grid->update();
}

void TCustomSolarCalendar::SetSecondRowColor(const QColor &c)
{
    m_secondRowColor = c;
    m_grid->update();
}

void TCustomSolarCalendar::SetCellFontColor(const QColor &c)
{
    m_cellFontColor = c;
    m_grid->update();
}

void TCustomSolarCalendar::SetSelectedCellFontColor(const QColor &c)
{
    m_selectedCellFontColor = c;
    m_grid->update();
}

void TCustomSolarCalendar::SetBackgroundColor(const QColor &c)
{
    m_backgroundColor = c;
    // The colour is always remembered but shown only in the custom look; SetUserInterface applies
    // it when that look is turned on.
    if (m_userInterface == uiCustom)
        SetBackground(this, c);
    m_grid->update();
}

void TCustomSolarCalendar::SetCaptionColor(const QColor &c)
{
    m_captionColor = c;
    SetBackground(m_captionBar, c);
}

// Reads a Gregorian text in the order of the application's short date format. For yyyy-mm-dd the
// letters stand at 0, 5 and 8, so the first part is the year; for dd/mm/yyyy the first is the day.
// On false some outputs may already have been written, so the caller must not use them.
bool TCustomSolarCalendar::KisaTarihOku(const QString &text, quint16 &year, quint16 &month,
                                        quint16 &day) const
{
    const FormatSettings &fs = FormatSettings::Current();
    const QString format = fs.shortDateFormat.toLower();
    QStringList parts = text.trimmed().split(fs.dateSeparator);
    // The picker writes its text with the shared divider, which can differ from the date
    // separator, so that one is tried as well.
    if (parts.size() != 3)
        parts = text.trimmed().split(OrtakAyirac());
    if (parts.size() != 3)
        return false;
    // The parts come in the order of the short date format's letters.
    QList<QPair<int, QChar>> order{{int(format.indexOf(QLatin1Char('d'))), QLatin1Char('d')},
                                   {int(format.indexOf(QLatin1Char('m'))), QLatin1Char('m')},
                                   {int(format.indexOf(QLatin1Char('y'))), QLatin1Char('y')}};
    std::sort(order.begin(), order.end());
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        const int v = parts.at(i).toInt(&ok, 10);
        // Tested before the cast, because a larger number would be cut to 16 bits and could pass
        // as a valid year.
        if (!ok || v < 0 || v > 0xFFFF)
            return false;
        const QChar which = order.at(i).second;
        (which == QLatin1Char('d') ? day : which == QLatin1Char('m') ? month : year) = quint16(v);
    }
    return true;
}

// Reads the text by the rules of the current calendar, so SetDateKind has to come first. Text that
// cannot be read, or a date that does not exist, brings a message and leaves the previous date
// shown.
void TCustomSolarCalendar::SetInputDate(const QString &text)
{
    m_inputDate = text;
    quint16 y = 0, m = 0, d = 0;
    const bool read = m_dateKind == dkGregorian ? KisaTarihOku(text, y, m, d)
                                                : MetniTariheCevir(text, y, m, d, OrtakAyirac());
    if (!read || y == 0 || m == 0 || d == 0 || !TarihGecerliMi(m_dateKind, y, m, d)) {
        GecersizTarihMesajiGoster();
    } else {
        m_year = y;
        m_month = m;
        m_day = d;
    }
    AyiCiz();
}

QString TCustomSolarCalendar::OutputDate() const
{
    // The result is empty when the stored numbers are no date of the current calendar.
    if (!TarihGecerliMi(m_dateKind, m_year, m_month, m_day))
        return {};
    return TarihiMetneCevir(m_day, m_month, m_year, OrtakAyirac());
}

TakvimTarihi TCustomSolarCalendar::GecerliTarih() const
{
    return TakvimTarihi(m_dateKind, m_year, m_month, m_day);
}

// Stores a date and redraws the month. Invalid dates are silently refused, so callers can shift a
// date and pass it on without testing it.
void TCustomSolarCalendar::TarihiYaz(const TakvimTarihi &date)
{
    if (!date.Gecerli())
        return;
    m_year = date.Year();
    m_month = date.Month();
    m_day = date.Day();
    AyiCiz();
}

// Applies one of TakvimTarihi's shift methods, passed as a member pointer, to a copy of the date.
// The calendar itself does not move; the LInc and LDec methods only return the text of the shifted
// date.
TakvimTarihi TCustomSolarCalendar::Kaydirilmis(void (TakvimTarihi::*shift)(int), int n) const
{
    TakvimTarihi date = GecerliTarih();
    (date.*shift)(n);
    return date;
}

QString TCustomSolarCalendar::LIncYear(int n) const
{
    return Kaydirilmis(&TakvimTarihi::IncYear, n).Metin();
}

QString TCustomSolarCalendar::LIncMonth(int n) const
{
    return Kaydirilmis(&TakvimTarihi::IncMonth, n).Metin();
}

QString TCustomSolarCalendar::LIncDay(int n) const
{
    return Kaydirilmis(&TakvimTarihi::IncDay, n).Metin();
}

QString TCustomSolarCalendar::LDecYear(int n) const
{
    return Kaydirilmis(&TakvimTarihi::DecYear, n).Metin();
}

QString TCustomSolarCalendar::LDecMonth(int n) const
{
    return Kaydirilmis(&TakvimTarihi::DecMonth, n).Metin();
}

QString TCustomSolarCalendar::LDecDay(int n) const
{
    return Kaydirilmis(&TakvimTarihi::DecDay, n).Metin();
}

int TCustomSolarCalendar::HucreSayisi(int row, int column) const
{
    // Positions outside the grid give 0, the same as an empty cell.
    if (row < 0 || row >= 6 || column < 0 || column >= 7)
        return 0;
    return m_cells[row][column].number;
}

// The month offset of a cell: -1 for the previous month, 0 for the current, 1 for the next. Since
// 0 is also the answer for empty or outside cells, HucreSayisi is needed to tell them apart.
int TCustomSolarCalendar::HucreAyi(int row, int column) const
{
    if (row < 0 || row >= 6 || column < 0 || column >= 7)
        return 0;
    return m_cells[row][column].month;
}

// Cells keep the same row and column numbering in both calendars. Only this mapping mirrors the
// solar grid, and both painting and hit testing go through it.
QRect TCustomSolarCalendar::HucreDikdortgeni(int row, int column) const
{
    // Column 0 is Saturday at the right of the solar grid, Sunday at the left otherwise.
    const int x =
        m_dateKind == dkSolar ? width() - kSutunGenisligi * (column + 1) : kSutunGenisligi * column;
    return {x, row * kSatirYuksekligi, kSutunGenisligi, kSatirYuksekligi};
}

bool TCustomSolarCalendar::YilDuzenleniyor() const
{
    // isHidden looks at the box's own state. isVisible would also be false while the popup itself
    // is not shown yet.
    return !m_yearBox->isHidden();
}

// Refreshes what depends on the calendar kind and the month control: captions, positions and
// visibility. What depends on the chosen date is left to YaziAlanlariniGuncelle, which AyiCiz
// calls, so the setters call this method first and AyiCiz after it.
void TCustomSolarCalendar::YerlesimiGuncelle()
{
    const bool solar = m_dateKind == dkSolar;
    m_prevYear->setToolTip(solar ? Tr("سال قبل") : Tr("Prior Year"));
    m_nextYear->setToolTip(solar ? Tr("سال بعد") : Tr("Next Year"));
    for (int i = 0; i < 7; ++i) {
        // Left edges run from the right: the solar grid's Saturday, the Gregorian Saturday.
        m_headings[i]->setText(solar ? GunBasligi(dkSolar, i) : GunBasligi(dkGregorian, 6 - i));
        m_headings[i]->adjustSize();
    }
    m_todayLabel->setText(solar ? Tr("%1 : امروز").arg(m_solarDate)
                                : Tr("Today : %1").arg(m_miladiDate));
    // The Gregorian position is counted from the label's width, so the label must be resized
    // before it is moved.
    m_todayLabel->adjustSize();
    m_todayLabel->move(solar ? 5 : width() - m_todayLabel->width() - 5, 150);
    m_todayLabel->setVisible(m_showToDay);

    // Clearing the list loses the current index, so it is kept and put back. Signals are blocked
    // so that nobody sees the short-lived states.
    const int current = m_monthBox->currentIndex();
    m_monthBox->blockSignals(true);
    m_monthBox->clear();
    for (int m = 1; m <= 12; ++m)
        m_monthBox->addItem(AyListeAdi(m_dateKind, m));
    m_monthBox->setCurrentIndex(current);
    m_monthBox->blockSignals(false);
    m_monthBox->setGeometry(solar ? 135 : 5, 147, 80, 20);
    m_monthBox->setVisible(m_monthObject == moComboBox);
    const QList<QAction *> actions = m_monthMenu->actions();
    for (QAction *a : actions)
        a->setText(AyListeAdi(m_dateKind, a->data().toInt()));
    m_monthLabel->move(solar ? 100 : 5, 150);
    m_monthLabel->setVisible(m_monthObject != moComboBox);
}

void TCustomSolarCalendar::YaziAlanlariniGuncelle()
{
    m_yearLabel->setText(m_dateKind == dkSolar ? Tr("%1 سال").arg(m_year)
                                               : Tr("Year %1").arg(m_year));
    m_yearLabel->adjustSize();
    m_monthLabel->setText(AyAdi(m_dateKind, m_month));
    m_monthLabel->adjustSize();
    m_monthBox->blockSignals(true);
    m_monthBox->setCurrentIndex(m_month - 1);
    m_monthBox->blockSignals(false);
    const QList<QAction *> actions = m_monthMenu->actions();
    for (QAction *a : actions)
        a->setChecked(a->data().toInt() == m_month);
    // The tooltip of the selected day: day number, month name and year.
    m_hintText =
        QStringLiteral("%1 %2 %3").arg(m_day).arg(AyListeAdi(m_dateKind, m_month)).arg(m_year);
}

// Rebuilds the 6 by 7 cell table for the stored month. A 31-day month that starts in column 3
// fills row 0 with 1 to 4 and ends in row 4, column 5. After a 30-day month the free cells before
// it become 28, 29 and 30; the cells behind it become 1 in row 4 and 2 to 8 in row 5.
void TCustomSolarCalendar::AyiCiz()
{
    // No selection event while the month is laid out.
    m_cizimSuruyor = true;
    YaziAlanlariniGuncelle();
    for (auto &row : m_cells) {
        for (Hucre &h : row)
            h = Hucre();
    }
    // Stays -1 if the stored day does not occur in the month, and then no cell is drawn as
    // selected.
    m_selectedRow = m_selectedColumn = -1;
    const int length = AyinGunSayisi(m_dateKind, m_year, m_month);
    // A negative column would index outside the table, so it is raised to 0.
    const int first =
        qMax(0, HaftaninGunuSutunu(m_dateKind, HaftaninGunu(m_dateKind, m_year, m_month, 1)));
    m_firstColumn = first;
    int row = 0, column = first;
    m_lastRow = m_lastColumn = 0;
    for (int d = 1; d <= length && row < 6; ++d) {
        m_cells[row][column] = {d, 0};
        if (d == m_day) {
            m_selectedRow = row;
            m_selectedColumn = column;
        }
        m_lastRow = row;
        m_lastColumn = column;
        if (++column == 7) {
            column = 0;
            ++row;
        }
    }
    if (m_monthObject != moNone && length > 0) {
        // Before month 1 comes month 12 of the year before.
        const quint16 prevMonth = m_month == 1 ? 12 : m_month - 1;
        const quint16 prevYear = m_month == 1 ? m_year - 1 : m_year;
        const int prevLength = AyinGunSayisi(m_dateKind, prevYear, prevMonth);
        // The last free cell before day 1 gets the previous month's last day, and the numbers
        // count down to the left of it in column order.
        for (int c = 0; c < first; ++c)
            m_cells[0][c] = {prevLength - (first - 1 - c), -1};
        int lastFilledRow = qMin(5, m_lastRow + 1);
        // A 28-day month that starts in column 0 ends exactly at row 3, column 6. One more row
        // would leave the last one empty, so rows 4 and 5 are both filled, with 1 to 14.
        if (m_lastRow == 3 && m_lastColumn == 6)
            lastFilledRow = 5;
        int next = 1;
        // Only the first row starts behind the last day; c = 0 restarts the later ones. If the
        // month ends in column 6 the inner loop is skipped once.
        for (int r = m_lastRow, c = m_lastColumn + 1; r <= lastFilledRow; ++r, c = 0) {
            for (; c < 7; ++c)
                m_cells[r][c] = {next++, 1};
        }
    }
    m_cizimSuruyor = false;
    m_grid->update();
}

// The single entry for choosing a cell, used by mouse and arrow keys. A day of the shown month is
// selected and reported through OnDayClick; a grey day changes the month without that signal.
void TCustomSolarCalendar::HucreSec(int row, int column)
{
    if (m_cizimSuruyor || row < 0 || row >= 6 || column < 0 || column >= 7)
        return;
    // Bit n of the mask stands for column n, not for a fixed weekday: bit 0 is Saturday in the
    // solar grid and Sunday in the Gregorian one. Grey days in a disabled column are refused as
    // well.
    if (!(m_enabledDays & (1u << column)))
        return;
    const Hucre h = m_cells[row][column];
    if (h.number == 0)
        return;
    if (h.month == 0) {
        m_day = quint16(h.number);
        m_selectedRow = row;
        m_selectedColumn = column;
        // The month is unchanged, so refreshing the texts and repainting is enough; the cells need
        // no rebuild.
        YaziAlanlariniGuncelle();
        m_grid->setToolTip(m_hintText);
        m_grid->update();
        emit OnDayClick();
    } else {
        // A grey number moves to its month; the day number stays where it fits.
        TakvimTarihi date = GecerliTarih();
        // The offset -1 or 1 is the shift itself. With day 5 selected, a click on a grey 30 shows
        // day 5 of the previous month.
        date.IncMonth(h.month);
        TarihiYaz(date);
    }
    YilDuzenleyicisiniGizle();
}

void TCustomSolarCalendar::YiliDegistir(int delta)
{
    TakvimTarihi date = GecerliTarih();
    date.IncYear(delta);
    // A step that leads to an invalid date changes nothing and sends no signal.
    if (!date.Gecerli())
        return;
    TarihiYaz(date);
    // The signals follow the direction of the step, so the caption buttons and the arrows beside
    // the year box report alike.
    if (delta < 0)
        emit OnPrevClick();
    else
        emit OnNextClick();
}

void TCustomSolarCalendar::YilDuzenleyicisiniGoster()
{
    // The arrows change the date at once, so the starting year is kept for Escape to go back to.
    m_yearAtEditStart = m_year;
    m_yearBox->setText(QString::number(m_year));
    m_yearLabel->hide();
    m_yearBox->show();
    m_yearArrows->show();
    m_yearBox->setFocus();
    m_yearBox->selectAll();
}

void TCustomSolarCalendar::YilDuzenleyicisiniGizle()
{
    // Read before hiding, because a hidden widget loses the focus. The grid takes the focus over
    // only if the box had it, so a call from elsewhere does not pull it there.
    const bool hadFocus = m_yearBox->hasFocus();
    m_yearBox->hide();
    m_yearArrows->hide();
    m_yearLabel->show();
    if (hadFocus)
        m_grid->setFocus();
}

// Accepts 1341 to 3000 for the solar calendar and 1900 to 3000 for the Gregorian one. The editor
// closes in either case; an empty, unreadable or out-of-range entry leaves the date as it was.
void TCustomSolarCalendar::YilKutusuEnter()
{
    bool ok = false;
    const int year = m_yearBox->text().toInt(&ok, 10);
    const bool accepted =
        ok && year <= 3000 && (m_dateKind == dkSolar ? year > 1340 : year >= 1900);
    YilDuzenleyicisiniGizle();
    if (accepted) {
        TakvimTarihi date = GecerliTarih();
        date.GotoYear(year);
        TarihiYaz(date);
    }
}

// Months count from 1; both the combo box and the popup menu end here.
void TCustomSolarCalendar::AySecildi(int month)
{
    TakvimTarihi date = GecerliTarih();
    date.GotoMonth(month);
    TarihiYaz(date);
}

void TCustomSolarCalendar::BugunuGoster()
{
    TarihiYaz(TakvimTarihi::Bugun(m_dateKind));
    YilDuzenleyicisiniGizle();
}

void TCustomSolarCalendar::GecersizTarihMesajiGoster() const
{
    ShowWarningMessage(m_dateKind == dkSolar
                           ? Tr(".تاريخ وارد شده معتبر نميباشد، لطفاً تاريخ صحيح را وارد نمائيد")
                           : Tr("Invalid date, Enter correct date please."));
}

// Serves three children: a press on the caption bar closes the year editor, the today label
// changes colour under the mouse, and the year box gets its keys checked. Only keys used up or
// refused in the year box return true.
bool TCustomSolarCalendar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_captionBar && event->type() == QEvent::MouseButtonPress) {
        YilDuzenleyicisiniGizle();
    } else if (watched == m_todayLabel) {
        if (event->type() == QEvent::Enter)
            SetTextColour(m_todayLabel, Qt::blue);
        else if (event->type() == QEvent::Leave)
            SetTextColour(m_todayLabel, m_captionColor);
    } else if (watched == m_yearBox && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape) {
            YilDuzenleyicisiniGizle();
            // Goes back to the year from before the editing, which also undoes steps made with the
            // arrows. Returning true keeps Escape from travelling on to the popup, which would
            // close.
            TakvimTarihi date = GecerliTarih();
            date.GotoYear(m_yearAtEditStart);
            TarihiYaz(date);
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            YilKutusuEnter();
            return true;
        }
        const QString typed = key->text();
        // Only printable non-digits are held back, so Backspace and shortcuts still work. Pasted
        // text does not come through here; YilKutusuEnter rejects it if it is not a number.
        if (!typed.isEmpty() && typed.at(0).isPrint() && !IsAsciiDigit(typed.at(0)))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}
