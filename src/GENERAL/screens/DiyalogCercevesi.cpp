#include "DiyalogCercevesi.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <utility>

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>

#include "BASICFORM.h"
#include "LabelButton.h"
#include "UnitKeyboard.h"
#include "UnitNumpad.h"
#include "widgets/WindowFrame.h"
#include "widgets/WindowStack.h"

namespace {

constexpr int kCerceveKalinligi = 2;
const char *const kCerceveIsareti = "ruvoDialogFrame";
const char *const kOrtalayiciAdi = "ruvoCentring";
constexpr int kEnCokDuzeltme = 8;
constexpr int kAralik = 6;
const QColor kCerceveRengi(0x70, 0x70, 0x70);

// The frame of a dialog: four thin strips along its edges, above its
// controls, blind to the mouse and nameless, so that neither a control list
// nor the designer takes them for controls.
class CerceveCizimi : public QObject
{
public:
    explicit CerceveCizimi(QWidget *form)
        : QObject(form)
        , m_form(form)
    {
        setProperty(kCerceveIsareti, true);
        for (QWidget *&kenar : m_kenarlar) {
            kenar = new QWidget(form);
            kenar->setAttribute(Qt::WA_TransparentForMouseEvents);
            kenar->setFocusPolicy(Qt::NoFocus);
            kenar->setAutoFillBackground(true);
            QPalette pal = kenar->palette();
            pal.setColor(QPalette::Window, kCerceveRengi);
            kenar->setPalette(pal);
            kenar->show();
        }
        form->installEventFilter(this);
        Yerlestir();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_form && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
            Yerlestir();
        return QObject::eventFilter(watched, event);
    }

private:
    void Yerlestir()
    {
        const int w = m_form->width();
        const int h = m_form->height();
        const int k = kCerceveKalinligi;
        m_kenarlar[0]->setGeometry(0, 0, w, k);
        m_kenarlar[1]->setGeometry(0, h - k, w, k);
        m_kenarlar[2]->setGeometry(0, 0, k, h);
        m_kenarlar[3]->setGeometry(w - k, 0, k, h);
        for (QWidget *kenar : m_kenarlar)
            kenar->raise();
    }

    QWidget *m_form;
    std::array<QWidget *, 4> m_kenarlar{};
};

QWidget *SahipPenceresi(const QWidget *window)
{
    if (const QWindow *h = window->windowHandle(); h && h->transientParent()) {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top != window && top->windowHandle() == h->transientParent())
                return top;
        }
    }
    if (window->parentWidget())
        return window->parentWidget()->window();
    QWidget *owner = WindowStack::Installed() ? WindowStack::OwnerFor(window) : nullptr;
    return owner != window ? owner : nullptr;
}

bool TusTakimiMi(const QWidget *w)
{
    return qobject_cast<const TfrmNumpad *>(w) || qobject_cast<const TfrmKeyboard *>(w);
}

bool IcindeMi(const QWidget *w, const QWidget *holder)
{
    return w && holder && (w == holder || holder->isAncestorOf(w));
}

// The controls a keypad must leave readable: the edits and the text labels
// (not the touch keys, whose names carry their role before a "_").
bool KorunanMi(const QWidget *w)
{
    if (qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QComboBox *>(w) ||
        qobject_cast<const QTextEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w) ||
        qobject_cast<const QAbstractItemView *>(w))
        return true;
    if (qobject_cast<const QLineEdit *>(w)) {
        // The inner edit of a spin or combo box counts with its box.
        const QWidget *p = w->parentWidget();
        return !qobject_cast<const QAbstractSpinBox *>(p) && !qobject_cast<const QComboBox *>(p);
    }
    if (const auto *label = qobject_cast<const QLabel *>(w)) {
        if (qobject_cast<const LabelButton *>(label) || label->text().trimmed().isEmpty() ||
            label->objectName().contains(QLatin1Char('_')))
            return false;
        return true;
    }
    return false;
}

QRect Yeri(const QWidget *w, const QWidget *in)
{
    return QRect(w->mapTo(in, QPoint(0, 0)), w->size());
}

void BasligiYerlestir(TfmBasicForm *form, const QSize &screen)
{
    QFrame *panel = form->pnlInheritedMenuBar;
    QLabel *baslik = form->lblInheritedMenuBar;
    if (!panel || !baslik || panel->isHidden())
        return;
    if (baslik->text().isEmpty() || baslik->text() == QLatin1String("Başlık"))
        baslik->setText(form->windowTitle());
    if (baslik->text().trimmed().isEmpty())
        return;
    int ust = std::numeric_limits<int>::max();
    int alt = 0;
    QList<QWidget *> alanlar;
    for (QObject *o : form->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        // Hidden ones too: a dialog shows some of its fields only for some uses.
        if (!w || w->isWindow() || w == panel || w->objectName().isEmpty())
            continue;
        alanlar.append(w);
        ust = std::min(ust, w->y());
        alt = std::max(alt, w->geometry().bottom() + 1);
    }
    const int bant = kCerceveKalinligi + baslik->fontMetrics().height() + kAralik;
    int kaydir = alanlar.isEmpty() ? 0 : std::max(0, bant - ust);
    if (kaydir > 0) {
        // Room below the fields first; the rest by growing, within the screen.
        const int bosAlt = std::max(0, form->height() - alt);
        const int buyume = std::max(0, kaydir - bosAlt);
        const int sigar = std::max(0, screen.height() - form->height());
        const int yeniYukseklik = form->height() + std::min(buyume, sigar);
        kaydir = std::min(kaydir, yeniYukseklik - alt);
        if (yeniYukseklik != form->height())
            form->resize(form->width(), yeniYukseklik);
        for (QWidget *w : std::as_const(alanlar))
            w->move(w->x(), w->y() + kaydir);
    }
    const int yukseklik = alanlar.isEmpty() ? bant : std::max(0, ust + kaydir);
    // The title picture gives way to the caption in a dialog's band.
    for (QLabel *resim : {form->imgInheritedMenuBar, form->imgInheritedReversedMenuBar}) {
        if (resim) {
            resim->setGeometry(0, 0, form->width(), 0);
            resim->hide();
        }
    }
    panel->setGeometry(0, 0, form->width(), yukseklik);
    baslik->setGeometry(0, 0, form->width(), yukseklik);
    baslik->setAlignment(Qt::AlignCenter);
    baslik->show();
    form->setProperty(kDiyalogBasligi, baslik->objectName());
}

// Moves `tus` to the free place nearest to where its design put it, within
// its holder; a dialog that has no room for it grows, within the screen.
void TusTakiminiYerlestir(TfmBasicForm *form, QWidget *tus, const QSize &screen)
{
    QWidget *tutucu = tus->parentWidget();
    const auto engeller = [&] {
        QList<QRect> list;
        for (QWidget *w : form->findChildren<QWidget *>()) {
            if (w == tus || w->isWindow() || IcindeMi(w, tus) || !w->isVisibleTo(form) ||
                w->objectName().isEmpty() || IcindeMi(tutucu, w))
                continue;
            const bool kardes = w->parentWidget() == tutucu;
            if (kardes || KorunanMi(w))
                list.append(Yeri(w, tutucu));
        }
        return list;
    };
    QList<QRect> engel = engeller();
    const auto serbest = [&](const QRect &r) {
        if (!tutucu->rect().contains(r))
            return false;
        return std::none_of(engel.cbegin(), engel.cend(),
                            [&r](const QRect &e) { return e.intersects(r); });
    };
    const QRect ilk = tus->geometry();
    if (serbest(ilk))
        return;
    // The nearest free place on a fine grid over the holder.
    const auto enYakin = [&]() -> std::optional<QPoint> {
        std::optional<QPoint> best;
        qint64 bestDistance = std::numeric_limits<qint64>::max();
        const int step = 6;
        for (int y = 0; y + ilk.height() <= tutucu->height(); y += step) {
            for (int x = 0; x + ilk.width() <= tutucu->width(); x += step) {
                const QRect r(QPoint(x, y), ilk.size());
                const qint64 dx = x - ilk.x();
                const qint64 dy = y - ilk.y();
                const qint64 d = dx * dx + dy * dy;
                if (d < bestDistance && serbest(r)) {
                    best = r.topLeft();
                    bestDistance = d;
                }
            }
        }
        return best;
    };
    if (const auto yer = enYakin()) {
        tus->move(*yer);
        return;
    }
    if (tutucu != form)
        return;
    // Beside the controls it would cover, else below them: the dialog grows.
    QRect sag, alti;
    for (const QRect &e : std::as_const(engel)) {
        if (e.top() < ilk.bottom() && e.bottom() > ilk.top())
            sag = sag.united(e);
        if (e.left() < ilk.right() && e.right() > ilk.left())
            alti = alti.united(e);
    }
    const int sagX = sag.isNull() ? ilk.x() : sag.right() + 1 + kAralik;
    const int altY = alti.isNull() ? ilk.y() : alti.bottom() + 1 + kAralik;
    const int genislik = sagX + ilk.width() + kAralik;
    const int yukseklik = altY + ilk.height() + kAralik;
    if (genislik <= screen.width()) {
        form->resize(std::max(form->width(), genislik), form->height());
        tus->move(sagX, ilk.y());
    } else if (yukseklik <= screen.height()) {
        form->resize(form->width(), std::max(form->height(), yukseklik));
        tus->move(ilk.x(), altY);
    }
}

// Keeps a window centred over its owner until the window system has placed
// it and the owner has its place, and stops once the cashier touches it.
class Ortalayici : public QObject
{
public:
    Ortalayici(QWidget *window, QWidget *owner)
        : QObject(window)
        , m_window(window)
        , m_owner(owner)
    {
        setObjectName(QLatin1String(kOrtalayiciAdi));
        window->installEventFilter(this);
        if (owner)
            owner->installEventFilter(this);
    }

    void Sahip(QWidget *owner)
    {
        if (m_owner == owner)
            return;
        if (m_owner)
            m_owner->removeEventFilter(this);
        m_owner = owner;
        if (m_owner)
            m_owner->installEventFilter(this);
    }

    void Ortala()
    {
        if (!m_window)
            return;
        m_active = true;
        m_moves = 0;
        m_target = SahibineOrtalanmisYer(WindowFrame::Of(m_window).size(), m_owner);
        Uygula();
        if (QWindow *h = m_window->windowHandle(); h && h != m_handle) {
            m_handle = h;
            h->installEventFilter(this);
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_window)
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
            if (watched == m_window)
                m_active = false;
            break;
        case QEvent::Hide:
            if (watched == m_window)
                m_active = false;
            break;
        case QEvent::Expose:
        case QEvent::Move:
        case QEvent::Resize:
            if (m_active)
                Sonra();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void Uygula()
    {
        if (!m_window || WindowFrame::Of(m_window).topLeft() == m_target)
            return;
        // A window manager that insists on its own place wins in the end.
        if (++m_moves > kEnCokDuzeltme) {
            m_active = false;
            return;
        }
        m_window->move(m_target);
    }

    // Once the event that reported the new place is done with.
    void Sonra()
    {
        if (m_pending)
            return;
        m_pending = true;
        QTimer::singleShot(0, this, [this] {
            m_pending = false;
            if (!m_active || !m_window || !m_window->isVisible())
                return;
            m_target = SahibineOrtalanmisYer(WindowFrame::Of(m_window).size(), m_owner);
            Uygula();
        });
    }

    QPointer<QWidget> m_window;
    QPointer<QWidget> m_owner;
    QPointer<QWindow> m_handle;
    QPoint m_target;
    bool m_active = false;
    bool m_pending = false;
    int m_moves = 0;
};

} // namespace

bool DiyalogMu(const TfmBasicForm *form, const QSize &screen)
{
    if (!form || !form->isWindow())
        return false;
    if (form->width() < screen.width() || form->height() < screen.height())
        return true;
    // A full-size one is a dialog when it is answered ("Tamam", "Vazgeç") over
    // the screen it was opened from; the menus are screens of their own.
    if (!form->isModal())
        return false;
    const bool yanitlanir = form->findChild<QLabel *>(QStringLiteral("lblButtons_Tamam")) ||
                            form->findChild<QLabel *>(QStringLiteral("lblButtons_Vazgec"));
    const QWidget *owner = SahipPenceresi(form);
    return yanitlanir && owner && owner->isVisible();
}

void DiyalogDuzeniniKur(TfmBasicForm *form, const QSize &screen)
{
    if (!form)
        return;
    BasligiYerlestir(form, screen);
    for (QWidget *w : form->findChildren<QWidget *>()) {
        if (TusTakimiMi(w) && w->isVisibleTo(form))
            TusTakiminiYerlestir(form, w, screen);
    }
    const QObjectList children = form->children();
    const bool cerceveli = std::any_of(children.cbegin(), children.cend(), [](const QObject *o) {
        return o->property(kCerceveIsareti).toBool();
    });
    if (!cerceveli)
        new CerceveCizimi(form);
}

QPoint SahibineOrtalanmisYer(const QSize &size, const QWidget *owner)
{
    QRect alan;
    QScreen *ekran = nullptr;
    if (owner && owner->isVisible()) {
        alan = WindowFrame::Of(owner);
        ekran = QGuiApplication::screenAt(alan.center());
    }
    if (!ekran)
        ekran = QGuiApplication::primaryScreen();
    if (!alan.isValid() && ekran)
        alan = ekran->geometry();
    QPoint yer = alan.center() - QPoint(size.width() / 2, size.height() / 2);
    if (ekran) {
        // Inside the monitor, its top left corner first when it is too large.
        const QRect e = ekran->geometry();
        yer.setX(std::max(e.left(), std::min(yer.x(), e.right() + 1 - size.width())));
        yer.setY(std::max(e.top(), std::min(yer.y(), e.bottom() + 1 - size.height())));
    }
    return yer;
}

void SahibineOrtala(QWidget *window, QWidget *owner)
{
    if (!window)
        return;
    if (!owner)
        owner = SahipPenceresi(window);
    auto *ortalayici = static_cast<Ortalayici *>(
        window->findChild<QObject *>(QLatin1String(kOrtalayiciAdi), Qt::FindDirectChildrenOnly));
    if (!ortalayici)
        ortalayici = new Ortalayici(window, owner);
    ortalayici->Sahip(owner);
    ortalayici->Ortala();
}
