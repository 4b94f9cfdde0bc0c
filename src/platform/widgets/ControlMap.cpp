#include "ControlMap.h"

#include <QAbstractButton>
#include <QAction>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSaveFile>
#include <QScreen>
#include <QTableView>
#include <QTimer>
#include <QWidget>
#include <QWindow>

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
        }
        // A table's column headers as shown, for checking that none is cut:
        // text, section width, the header font's pixel size and the width the
        // header needs for its text at that font (margins and sort mark included).
        const auto *table = qobject_cast<const QTableView *>(view);
        if (table && view->model() && !table->horizontalHeader()->isHidden()) {
            const QHeaderView *h = table->horizontalHeader();
            const int px = QFontInfo(h->font()).pixelSize();
            QJsonArray headers;
            for (int v = 0; v < h->count(); ++v) {
                const int logical = h->logicalIndex(v);
                if (h->isSectionHidden(logical))
                    continue;
                QJsonObject header;
                header[QStringLiteral("text")] =
                    view->model()->headerData(logical, Qt::Horizontal).toString();
                header[QStringLiteral("w")] = h->sectionSize(logical);
                header[QStringLiteral("px")] = px;
                header[QStringLiteral("need")] = h->sectionSizeHint(logical);
                headers.append(header);
            }
            c[QStringLiteral("headers")] = headers;
        }
    }
    return c;
}

QJsonObject Window(const QWidget *w)
{
    QJsonObject o;
    o[QStringLiteral("name")] = w->objectName();
    o[QStringLiteral("class")] = QString::fromLatin1(w->metaObject()->className());
    o[QStringLiteral("title")] = w->windowTitle();
    o[QStringLiteral("geometry")] = Rect(w->geometry());
    o[QStringLiteral("frame")] = Rect(w->frameGeometry());
    // Where the window's own corner maps to on the screen: the control
    // rectangles are worked out from it, and for a moment after a window
    // manager has placed a window it can still be the old place.
    o[QStringLiteral("origin")] = Rect(QRect(w->mapToGlobal(QPoint(0, 0)), w->size()));
    o[QStringLiteral("modal")] = w->isModal();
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
    for (const QWidget *child : w->findChildren<QWidget *>()) {
        const QString name = child->objectName();
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) || child->isWindow() ||
            !child->isVisibleTo(w) || controls.contains(name))
            continue;
        controls[name] = Control(child);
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
