/*
 * Wraps or shrinks the text of plain labels until it fits their rectangle. The watched labels
 * share one event filter, which runs the fit when a label paints and drops the remembered base
 * when somebody else changes the font. The state lives in dynamic properties on each label: its
 * base font, whether that font was its own, its base wrapping and the key of the last fit. Fitting
 * starts from that base, so a label can grow back when its text gets shorter.
 */
#include "TextFit.h"

#include <QEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QTextDocument>

#include "widgets/WidgetPlacement.h"

namespace {

const char *const kTemelFont = "ruvoFitBaseFont";
const char *const kTemelKendi = "ruvoFitBaseOwn"; // the base was the label's own font
const char *const kTemelKaydirma = "ruvoFitBaseWrap";
const char *const kSonSigdirma = "ruvoFitKey";
const char *const kIzleniyor = "ruvoFitWatched";
constexpr int kEnKucukYazi = 6; // pixels; below it nothing is readable anyway

bool g_sigdiriliyor = false; // our own font changes are no new base

bool Uygun(const QLabel *l)
{
    // Rich text is left out further down because SigarMi would measure its tags as visible
    // characters. Empty, picture and scaled labels have no text to fit.
    if (l->text().isEmpty() || !l->pixmap().isNull() || l->hasScaledContents())
        return false;
    if (l->textFormat() == Qt::RichText ||
        (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text())))
        return false;
    return true;
}

QRect MetinAlani(const QLabel *l, const QFont &f)
{
    QRect r = l->contentsRect();
    const int m = l->margin();
    r.adjust(m, m, -m, -m);
    int indent = l->indent();
    // A negative indent asks for Qt's automatic one: half the width of an x when the label has a
    // frame, otherwise none. The area therefore depends on the font being tried.
    if (indent < 0)
        indent = l->frameWidth() > 0 ? QFontMetrics(f).horizontalAdvance(QLatin1Char('x')) / 2 : 0;
    if (indent > 0) {
        if (l->alignment() & Qt::AlignRight)
            r.setRight(r.right() - indent);
        else if (!(l->alignment() & Qt::AlignHCenter))
            r.setLeft(r.left() + indent);
    }
    return r;
}

bool SigarMi(const QLabel *l, const QFont &f, bool wrap)
{
    const QRect area = MetinAlani(l, f);
    if (area.width() <= 0 || area.height() <= 0)
        return false;
    const QFontMetrics fm(f);
    const int flags = Qt::AlignLeft | Qt::AlignTop | (wrap ? Qt::TextWordWrap : 0);
    // The height of 1 << 20 keeps the line count unlimited while measuring, so only the width
    // drives the wrapping and the height is compared afterwards.
    const QRect need = fm.boundingRect(QRect(0, 0, area.width(), 1 << 20), flags, l->text());
    return need.width() <= area.width() && need.height() <= area.height();
}

void Uygula(QLabel *l, const QFont &font, bool wrap)
{
    const QFont base = l->property(kTemelFont).value<QFont>();
    g_sigdiriliyor = true;
    // A base that came by inheritance is restored by clearing the label's font, so the label
    // follows its parent again. Setting an equal font would pin it.
    if (font == base && !l->property(kTemelKendi).toBool()) {
        if (l->testAttribute(Qt::WA_SetFont))
            l->setFont(QFont()); // inherits again
    } else if (l->font() != font || !l->testAttribute(Qt::WA_SetFont)) {
        l->setFont(font);
    }
    if (l->wordWrap() != wrap)
        l->setWordWrap(wrap);
    g_sigdiriliyor = false;
}

class Izleyici : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only these events are those of a whole label: a label being destroyed
        // is a plain widget by the time its last events pass.
        if (event->type() != QEvent::FontChange && event->type() != QEvent::Paint)
            return false;
        auto *label = static_cast<QLabel *>(watched);
        if (event->type() == QEvent::FontChange && !g_sigdiriliyor) {
            // Someone else set a font: that is the new base.
            label->setProperty(kTemelFont, QVariant());
            label->setProperty(kSonSigdirma, QVariant());
        } else if (event->type() == QEvent::Paint) {
            // The filter runs before the label's own paint, so this very drawing already uses the
            // fitted font.
            MetinSigdirma::Sigdir(label);
        }
        return false;
    }
};

Izleyici &TekIzleyici()
{
    static auto *izleyici = new Izleyici; // lives for the run
    return *izleyici;
}

} // namespace

namespace MetinSigdirma {

void Izle(QWidget *root)
{
    if (!root)
        return;
    QList<QLabel *> labels = root->findChildren<QLabel *>();
    if (auto *self = qobject_cast<QLabel *>(root))
        labels.prepend(self);
    for (QLabel *label : labels) {
        if (!label->property(kIzleniyor).toBool()) {
            label->setProperty(kIzleniyor, true);
            label->installEventFilter(&TekIzleyici());
        }
        if (label->isVisible()) // a hidden one is fitted when it is first painted
            Sigdir(label);
    }
}

void Sigdir(QLabel *l)
{
    if (!l || !Uygun(l))
        return;
    const QString key = l->text() + QChar(0x1F) + QString::number(l->width()) + QChar(0x1F) +
                        QString::number(l->height());
    // Applying a font asks for another paint, which leads back here. The unchanged key ends that
    // round.
    if (l->property(kTemelFont).isValid() && l->property(kSonSigdirma).toString() == key)
        return;
    if (!l->property(kTemelFont).isValid()) {
        l->setProperty(kTemelFont, l->font());
        l->setProperty(kTemelKendi, l->testAttribute(Qt::WA_SetFont));
        l->setProperty(kTemelKaydirma, l->wordWrap());
    }
    l->setProperty(kSonSigdirma, key);
    const QFont base = l->property(kTemelFont).value<QFont>();
    const bool baseWrap = l->property(kTemelKaydirma).toBool();
    // A free label may take more lines when it has the height for them.
    const bool mayWrap = baseWrap || ((l->isWindow() || PlacedByGeometry(l)) &&
                                      l->text().contains(QLatin1Char(' ')));
    if (SigarMi(l, base, baseWrap)) {
        Uygula(l, base, baseWrap);
        return;
    }
    if (mayWrap && SigarMi(l, base, true)) {
        Uygula(l, base, true);
        return;
    }
    QFont f = base;
    // A base of 19 pixels tries 18 down to 6, each size unwrapped first and then wrapped. A base
    // of 6 or less skips the loop and keeps its size. When nothing fits, the last font tried is
    // applied.
    for (int px = QFontInfo(base).pixelSize() - 1; px >= kEnKucukYazi; --px) {
        f.setPixelSize(px);
        if (SigarMi(l, f, false)) {
            Uygula(l, f, false);
            return;
        }
        if (mayWrap && SigarMi(l, f, true)) {
            Uygula(l, f, true);
            return;
        }
    }
    Uygula(l, f, mayWrap);
}

void GeriAl(QLabel *l)
{
    if (!l || !l->property(kTemelFont).isValid())
        return;
    // Uygula reads the base from the properties, so they are cleared only after it.
    Uygula(l, l->property(kTemelFont).value<QFont>(), l->property(kTemelKaydirma).toBool());
    l->setProperty(kTemelFont, QVariant());
    l->setProperty(kSonSigdirma, QVariant());
}

bool Sigiyor(const QLabel *l)
{
    return !Uygun(l) || SigarMi(l, l->font(), l->wordWrap());
}

} // namespace MetinSigdirma
