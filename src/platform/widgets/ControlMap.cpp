#include "ControlMap.h"

#include <algorithm>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAction>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QTextEdit>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "WindowFrame.h"

namespace {

QJsonArray Rect(const QRect &r)
{
    return {r.x(), r.y(), r.width(), r.height()};
}

QString NameOf(const QWidget *w)
{
    return w ? w->objectName() : QString();
}

QJsonObject Control(const QWidget *w)
{
    QJsonObject c;
    c[QStringLiteral("r")] = Rect(QRect(w->mapToGlobal(QPoint(0, 0)), w->size()));
    if (!w->isEnabled())
        c[QStringLiteral("enabled")] = false;
    if (const auto *label = qobject_cast<const QLabel *>(w)) {
        if (!label->text().isEmpty())
            c[QStringLiteral("text")] = label->text();
    } else if (const auto *edit = qobject_cast<const QLineEdit *>(w)) {
        if (edit->echoMode() == QLineEdit::Normal)
            c[QStringLiteral("text")] = edit->text();
    } else if (const auto *memo = qobject_cast<const QPlainTextEdit *>(w)) {
        c[QStringLiteral("text")] = memo->toPlainText();
    } else if (const auto *rich = qobject_cast<const QTextEdit *>(w)) {
        c[QStringLiteral("text")] = rich->toPlainText();
    } else if (const auto *button = qobject_cast<const QAbstractButton *>(w)) {
        c[QStringLiteral("text")] = button->text();
        if (button->isCheckable())
            c[QStringLiteral("checked")] = button->isChecked();
    } else if (const auto *view = qobject_cast<const QAbstractItemView *>(w)) {
        if (view->model()) {
            c[QStringLiteral("rows")] = view->model()->rowCount();
            // Where the first row lies, so a driver can touch a row.
            const QRect first = view->visualRect(view->model()->index(0, 0));
            if (first.isValid())
                c[QStringLiteral("row0")] =
                    Rect(QRect(view->viewport()->mapToGlobal(QPoint(0, first.top())),
                               QSize(view->viewport()->width(), first.height())));
            // Each shown row of a short list by its text: an icon list lays its
            // items side by side, so the first row's place tells nothing of the rest.
            constexpr int kShortList = 50;
            QJsonArray items;
            for (int row = 0; row < std::min(view->model()->rowCount(), kShortList); ++row) {
                const QModelIndex index = view->model()->index(row, 0);
                const QRect r = view->visualRect(index);
                if (!r.isValid() || !view->viewport()->rect().intersects(r))
                    continue;
                QJsonObject item;
                item[QStringLiteral("text")] = index.data(Qt::DisplayRole).toString();
                // A grid's row names each cell by its column's header.
                if (view->model()->columnCount() > 1) {
                    QJsonObject cells;
                    for (int col = 0; col < view->model()->columnCount(); ++col)
                        cells[view->model()->headerData(col, Qt::Horizontal).toString()] =
                            view->model()->index(row, col).data(Qt::DisplayRole).toString();
                    item[QStringLiteral("cells")] = cells;
                }
                item[QStringLiteral("r")] =
                    Rect(QRect(view->viewport()->mapToGlobal(r.topLeft()), r.size()));
                items.append(item);
            }
            if (!items.isEmpty())
                c[QStringLiteral("items")] = items;
        }
    }
    // A status bar that paints its panels itself names their texts.
    const QVariant panels = w->property(ControlMap::kPanelsProperty);
    if (panels.isValid())
        c[QStringLiteral("panels")] = QJsonArray::fromStringList(panels.toStringList());
    return c;
}

// What a layout check needs of a control: its holder, kind, font, where it
// shows and how much room its text needs at its font.
const char kLabelButtonRole[] = "ruvoLabelButtonRole";

QString HolderOf(const QWidget *w, const QWidget *window)
{
    for (const QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
        const QString name = p->objectName();
        if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_")))
            return name;
    }
    return window->objectName();
}

QString KindOf(const QWidget *w)
{
    if (const auto *label = qobject_cast<const QLabel *>(w)) {
        if (w->inherits("LabelButton") || label->property(kLabelButtonRole).toBool())
            return QStringLiteral("key");
        if (label->text().isEmpty() && (label->hasScaledContents() || !label->pixmap().isNull()))
            return QStringLiteral("image");
        return QStringLiteral("label");
    }
    if (qobject_cast<const QLineEdit *>(w) || w->inherits("QAbstractSpinBox") ||
        w->inherits("QTextEdit") || w->inherits("QPlainTextEdit") || w->inherits("QComboBox"))
        return QStringLiteral("edit");
    if (qobject_cast<const QAbstractButton *>(w))
        return QStringLiteral("button");
    if (qobject_cast<const QAbstractItemView *>(w))
        return QStringLiteral("grid");
    return QStringLiteral("panel");
}

QString PlainText(const QLabel *label)
{
    const QString text = label->text();
    const bool rich = label->textFormat() == Qt::RichText ||
                      (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    return rich ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
}

void AddLayout(QJsonObject &c, const QWidget *w, const QWidget *window, int paint)
{
    c[QStringLiteral("parent")] = HolderOf(w, window);
    c[QStringLiteral("kind")] = KindOf(w);
    c[QStringLiteral("z")] = paint;
    c[QStringLiteral("font")] = QFontInfo(w->font()).pixelSize();
    // The part a holder leaves visible, when it cuts the control.
    const QRect whole(w->mapToGlobal(QPoint(0, 0)), w->size());
    QRect shown = whole;
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
        shown &= QRect(p->mapToGlobal(QPoint(0, 0)), p->size());
        if (p == window)
            break;
    }
    if (shown != whole)
        c[QStringLiteral("clip")] = Rect(shown);
    // Content of a scroll area is cut by its viewport on purpose.
    for (const QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
        const auto *area = qobject_cast<const QAbstractScrollArea *>(p->parentWidget());
        if (area && area->viewport() == p) {
            c[QStringLiteral("scrolled")] = true;
            break;
        }
    }
    const QFontMetrics fm(w->font());
    if (const auto *label = qobject_cast<const QLabel *>(w)) {
        const QString text = PlainText(label);
        if (text.isEmpty())
            return;
        const QRect cr = label->contentsRect().adjusted(label->margin(), label->margin(),
                                                        -label->margin(), -label->margin());
        const int indent = std::max(0, label->indent());
        const QSize room(std::max(0, cr.width() - indent), cr.height());
        const int flags = Qt::TextExpandTabs | (label->wordWrap() ? Qt::TextWordWrap : 0);
        const QRect need = fm.boundingRect(
            QRect(0, 0, label->wordWrap() ? room.width() : 100000, 100000), flags, text);
        c[QStringLiteral("tw")] = need.width();
        c[QStringLiteral("th")] = need.height();
        c[QStringLiteral("room")] = QJsonArray{room.width(), room.height()};
        if (label->wordWrap())
            c[QStringLiteral("wrap")] = true;
    } else if (const auto *button = qobject_cast<const QAbstractButton *>(w)) {
        if (!button->text().isEmpty()) {
            c[QStringLiteral("tw")] =
                fm.horizontalAdvance(QString(button->text()).remove(QLatin1Char('&')));
            c[QStringLiteral("th")] = fm.height();
        }
    } else if (const auto *table = qobject_cast<const QTableView *>(w)) {
        const QHeaderView *header = table->horizontalHeader();
        if (!header || !header->isVisible() || !table->model())
            return;
        const QFontMetrics hfm(header->font());
        const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        QJsonArray sections;
        for (int v = 0; v < header->count(); ++v) {
            const int logical = header->logicalIndex(v);
            if (header->isSectionHidden(logical))
                continue;
            const QString text =
                table->model()->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString();
            QJsonObject s;
            s[QStringLiteral("text")] = text;
            s[QStringLiteral("x")] = header->sectionViewportPosition(logical); // to touch a column
            s[QStringLiteral("w")] = header->sectionSize(logical);
            s[QStringLiteral("room")] = std::max(0, header->sectionSize(logical) - 2 * margin);
            s[QStringLiteral("tw")] = hfm.horizontalAdvance(text);
            sections.append(s);
        }
        c[QStringLiteral("sections")] = sections;
    }
}

// Paint order: a parent before its children, siblings bottom to top.
void PaintOrder(const QWidget *w, QHash<const QWidget *, int> &order)
{
    order.insert(w, int(order.size()));
    for (const QObject *o : w->children()) {
        const auto *child = qobject_cast<const QWidget *>(o);
        if (child && !child->isWindow())
            PaintOrder(child, order);
    }
}

// The caption of the title panel; the message box's panel is its caption.
const QLabel *TitleOf(const QWidget *w)
{
    if (const auto *title = w->findChild<QLabel *>(QStringLiteral("lblInheritedMenuBar")))
        return title;
    return w->findChild<QLabel *>(QStringLiteral("pnlInheritedMenuBar"));
}

// The font factor of the window's last rescale: the form says it where it
// knows it, else the title caption's font against its 20 px of the design.
void AddScales(QJsonObject &o, const QWidget *w)
{
    const QSize design(1024, 768);
    QSize screen = design;
    if (const QScreen *s = w->screen() ? w->screen() : QGuiApplication::primaryScreen())
        screen = s->geometry().size();
    // A window that keeps its design size at every screen (message boxes,
    // some lists) grows by nothing, and its fonts must not either.
    if (w->property(ControlMap::kUnscaledProperty).toBool())
        o[QStringLiteral("geometryScale")] = QJsonArray{1.0, 1.0};
    else
        o[QStringLiteral("geometryScale")] = QJsonArray{double(screen.width()) / design.width(),
                                                        double(screen.height()) / design.height()};
    const QVariant given = w->property(ControlMap::kFontScaleProperty);
    if (given.isValid() && given.toDouble() > 0) {
        o[QStringLiteral("fontScale")] = given.toDouble();
        o[QStringLiteral("fontScaleFrom")] = QString::fromLatin1(ControlMap::kFontScaleProperty);
    } else if (const QLabel *title = TitleOf(w)) {
        o[QStringLiteral("fontScale")] = QFontInfo(title->font()).pixelSize() / 20.0;
        o[QStringLiteral("fontScaleFrom")] = title->objectName();
    }
}

QJsonObject Window(const QWidget *w)
{
    QJsonObject o;
    o[QStringLiteral("name")] = w->objectName();
    o[QStringLiteral("class")] = QString::fromLatin1(w->metaObject()->className());
    o[QStringLiteral("title")] = w->windowTitle();
    o[QStringLiteral("geometry")] = Rect(w->geometry());
    o[QStringLiteral("frame")] = Rect(WindowFrame::Of(w));
    // Where the window's own corner maps to on the screen: the control
    // rectangles are worked out from it, and for a moment after a window
    // manager has placed a window it can still be the old place.
    o[QStringLiteral("origin")] = Rect(QRect(w->mapToGlobal(QPoint(0, 0)), w->size()));
    o[QStringLiteral("modal")] = w->isModal();
    // A dialog names its title control, so that a test can check it is seen;
    // a window that leaves part of the screen to what is beneath it is one too.
    const QVariant dialogTitle = w->property("ruvoDialogTitle");
    if (dialogTitle.isValid())
        o[QStringLiteral("dialogTitle")] = dialogTitle.toString();
    if (const QScreen *s = w->screen()) {
        const QSize screen = s->geometry().size();
        o[QStringLiteral("dialog")] =
            dialogTitle.isValid() || (w->inherits("QDialog") && (w->width() < screen.width() ||
                                                                 w->height() < screen.height()));
    }
    if (dialogTitle.isValid())
        o[QStringLiteral("titleControl")] = dialogTitle.toString();
    else if (const QLabel *title = TitleOf(w))
        o[QStringLiteral("titleControl")] = title->objectName();
    AddScales(o, w);
    // Lets a driver ask the window system where the window really is.
    if (const QWindow *h = w->windowHandle(); h && h->handle())
        o[QStringLiteral("wid")] = QString::number(h->winId());
    if (const QWindow *h = w->windowHandle(); h && h->transientParent()) {
        for (const QWidget *top : QApplication::topLevelWidgets()) {
            if (top->windowHandle() == h->transientParent())
                o[QStringLiteral("owner")] = top->objectName();
        }
    }
    QJsonObject controls;
    // A popup menu's items are actions, not widgets: each by its text.
    if (const auto *menu = qobject_cast<const QMenu *>(w)) {
        for (QAction *a : menu->actions()) {
            if (!a->isVisible() || a->isSeparator() || a->text().isEmpty())
                continue;
            QJsonObject item;
            const QRect r = menu->actionGeometry(a);
            item[QStringLiteral("r")] = Rect(QRect(menu->mapToGlobal(r.topLeft()), r.size()));
            if (!a->isEnabled())
                item[QStringLiteral("enabled")] = false;
            controls[QString(a->text()).remove(QLatin1Char('&'))] = item;
        }
    }
    QHash<const QWidget *, int> paint;
    PaintOrder(w, paint);
    for (const QWidget *child : w->findChildren<QWidget *>()) {
        const QString name = child->objectName();
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) || child->isWindow() ||
            !child->isVisibleTo(w) || controls.contains(name))
            continue;
        QJsonObject c = Control(child);
        AddLayout(c, child, w, paint.value(child, -1));
        controls[name] = c;
    }
    o[QStringLiteral("controls")] = controls;
    return o;
}

class Writer : public QObject
{
public:
    Writer(const QString &path, QObject *parent)
        : QObject(parent)
        , m_path(path)
    {
    }

    void Write()
    {
        const QByteArray now = ControlMap::Snapshot();
        if (now == m_last)
            return;
        QSaveFile file(m_path);
        if (file.open(QIODevice::WriteOnly) && file.write(now) == now.size() && file.commit())
            m_last = now;
    }

private:
    QString m_path;
    QByteArray m_last;
};

} // namespace

namespace ControlMap {

QByteArray Snapshot()
{
    QJsonObject root;
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        root[QStringLiteral("screen")] = Rect(screen->geometry());
    root[QStringLiteral("active")] = NameOf(QApplication::activeWindow());
    root[QStringLiteral("modal")] = NameOf(QApplication::activeModalWidget());
    const QWidget *focus = QApplication::focusWidget();
    root[QStringLiteral("focus")] = NameOf(focus);
    root[QStringLiteral("focusWindow")] = focus ? NameOf(focus->window()) : QString();
    QJsonArray windows;
    for (const QWidget *w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->windowType() != Qt::ToolTip && w->windowType() != Qt::Desktop)
            windows.append(Window(w));
    }
    root[QStringLiteral("windows")] = windows;
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

void Start(const QString &path, int intervalMs)
{
    auto *writer = new Writer(path, qApp);
    auto *timer = new QTimer(writer);
    QObject::connect(timer, &QTimer::timeout, writer, &Writer::Write);
    timer->start(intervalMs);
}

} // namespace ControlMap
