/*
 * Finds, creates and shows top-level screens by class name, and centres and translates them.
 * Factories registered under an upper-cased name fill one map; FormBulVeyaOlustur looks among the
 * application's top-level widgets first and only then asks a factory, and both show functions
 * build on it. A factory has to be registered before its screen is asked for, otherwise the lookup
 * ends in nullptr.
 */
#include "RoutinesForms.h"

#include <algorithm>

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include "localizer/Localizer.h"

namespace {

QHash<QString, FormFabrikasi> &Factories()
{
    static QHash<QString, FormFabrikasi> factories; // upper-case class name -> factory
    return factories;
}

int g_createdForms = 0;

// Ends a local event loop when the watched window is hidden or closed.
class HideWatcher : public QObject
{
public:
    // The loop is held by reference and must outlive the watcher; declaring it first in
    // FormModalGoster gives that order.
    HideWatcher(QWidget *window, QEventLoop &loop)
        : m_loop(loop)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide || event->type() == QEvent::Close ||
            event->type() == QEvent::Destroy)
            m_loop.quit();
        return QObject::eventFilter(watched, event);
    }

private:
    QEventLoop &m_loop;
};

} // namespace

void FormFabrikasiKaydet(const QString &className, FormFabrikasi factory)
{
    Factories().insert(className.toUpper(), std::move(factory));
}

void FormFabrikalariniTemizle()
{
    Factories().clear();
}

QWidget *FormBulVeyaOlustur(const QString &className)
{
    // Hidden widgets are listed too, so a closed form that was not deleted is shown again instead
    // of being created twice. Only the exact class matches, not a base class.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (QString::fromLatin1(w->metaObject()->className())
                .compare(className, Qt::CaseInsensitive) == 0) {
            w->show();
            return w;
        }
    }
    const auto it = Factories().constFind(className.toUpper());
    if (it == Factories().constEnd() || !it.value())
        return nullptr;
    QWidget *form = it.value()();
    if (!form)
        return nullptr;
    // A form made with a parent would otherwise appear inside it, and topLevelWidgets would not
    // find it on the next lookup.
    if (!form->isWindow())
        form->setWindowFlag(Qt::Window);
    form->winId(); // the window exists before it is first shown
    ++g_createdForms;
    return form;
}

QWidget *FormGoster(const QString &className)
{
    QWidget *form = FormBulVeyaOlustur(className);
    if (form && !form->isVisible())
        form->show();
    return form;
}

QWidget *FormModalGoster(const QString &className)
{
    // A form may delete itself on closing; the QPointer then turns null, so the caller gets
    // nullptr and no dangling pointer.
    QPointer<QWidget> form = FormBulVeyaOlustur(className);
    if (!form || form->isVisible())
        return form;
    if (auto *dialog = qobject_cast<QDialog *>(form.data())) {
        dialog->exec();
        return form;
    }
    QEventLoop loop;
    HideWatcher watcher(form, loop);
    QObject::connect(form, &QObject::destroyed, &loop, &QEventLoop::quit);
    // Modality has to be set before show, since Qt does not apply it to a window that is already
    // visible.
    form->setWindowModality(Qt::ApplicationModal);
    form->show();
    loop.exec(QEventLoop::DialogExec);
    return form;
}

int OlusturulanFormSayisi()
{
    return g_createdForms;
}

bool FormEkrandaMi(const QWidget *form)
{
    return form && QApplication::topLevelWidgets().contains(const_cast<QWidget *>(form));
}

void FormuEkranaOrtala(QWidget *form)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!form || !screen)
        return;
    // On a 1920 wide monitor an 800 wide form lands 560 pixels from its left edge.
    const QRect area = screen->geometry();
    // A form larger than the monitor keeps its top left corner on it.
    form->move(area.left() + std::max(0, (area.width() - form->width()) / 2),
               area.top() + std::max(0, (area.height() - form->height()) / 2));
}

void DilUygula(QObject *container, int designLanguage)
{
    if (!container)
        return;
    try {
        if (designLanguage == 1) {
            Localizer::TranslateContainer(container, Localizer::NativeLanguage());
            return;
        }
        if (designLanguage < 2 || designLanguage > 9)
            return;
        // The list starts at design language 2, so 2 reads entry 0 and 9 reads entry 7.
        const QString code = Localizer::LanguageCodes().value(designLanguage - 2);
        if (Localizer::HasLanguageFile(code))
            Localizer::TranslateContainer(container, code);
    } catch (...) {
    }
}
