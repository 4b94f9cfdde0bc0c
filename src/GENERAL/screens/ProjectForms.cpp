/*
 * Records screen classes and screen names in two lists, searched without regard to case, and ends
 * the program on misuse. RegisterFormClass feeds both the class list and the factory table, so a
 * class known here can also be created by name. Rows are only ever added, so ids and row positions
 * stay stable through the run.
 */
#include "ProjectForms.h"

#include <cstdio>
#include <cstdlib>

#include <QApplication>
#include <QMessageBox>

#include "BASICFORM.h"

namespace {

// A function-local static exists from the first call on, whatever the order in which other globals
// are set up.
ProgramHatasiBildirimi &Bildirim()
{
    static ProgramHatasiBildirimi bildirim;
    return bildirim;
}

const QString kChangeYourCode = QStringLiteral("Change Your Code!");

} // namespace

void ProgramHatasiBildirimiAyarla(ProgramHatasiBildirimi bildirim)
{
    Bildirim() = std::move(bildirim);
}

// Does not return, which callers rely on: they use the row index right after their check without
// another branch.
void ProgramHatasiylaDur(const QString &text)
{
    // Written and flushed before any box appears, since the box waits for the user and _Exit does
    // not flush open streams.
    std::fprintf(stderr, "%s: %s\n", qPrintable(kChangeYourCode), text.toUtf8().constData());
    std::fflush(stderr);
    if (Bildirim()) {
        // A handler that has been set replaces the box. Without one, the box needs a QApplication;
        // before that exists, the error stream is the only output.
        Bildirim()(text, kChangeYourCode);
    } else if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
        QMessageBox::critical(nullptr, kChangeYourCode, text);
    }
    // Nothing is open this early in a run, and nothing must be saved after a wrong registry.
    std::_Exit(EXIT_FAILURE);
}

TProjectForms::TProjectForms() = default;
TProjectForms::~TProjectForms() = default;

// Returns the row index, or -1 when there is none; this is not the ID, which starts at 1.
int TProjectForms::ClassRowOf(const QString &className) const
{
    const QString key = className.toUpper();
    for (int i = 0; i < m_formClassNameID.size(); ++i) {
        if (m_formClassNameID[i].ClassName.toUpper() == key)
            return i;
    }
    return -1;
}

int TProjectForms::NameRowOf(const QString &name) const
{
    const QString key = name.toUpper();
    for (int i = 0; i < m_formNameID.size(); ++i) {
        if (m_formNameID[i].Name.toUpper() == key)
            return i;
    }
    return -1;
}

void TProjectForms::AddFormClass(const QString &className)
{
    // The comparison ignores case, so names that differ only in case count as duplicates and end
    // the program.
    if (ClassRowOf(className) >= 0)
        ProgramHatasiylaDur(QStringLiteral("Dublicate Registered ClassName:") + className);
    FormClassRow row;
    row.ID = ++m_classCounter;
    row.ClassName = className;
    m_formClassNameID.append(row);
}

void TProjectForms::SetFormName(const QString &name, const QString &newValue)
{
    const int i = NameRowOf(name);
    if (i >= 0) {
        m_formNameID[i].Name = newValue;
        return;
    }
    FormNameRow row;
    row.ID = ++m_nameCounter;
    row.Name = name;
    m_formNameID.append(row);
}

int TProjectForms::GetFormNameID(const QString &name) const
{
    const int i = NameRowOf(name);
    return i < 0 ? -1 : m_formNameID[i].ID;
}

// The name must already have a row from SetFormName; an unknown one ends the program instead of
// adding a row.
void TProjectForms::SetFormCaption(const QString &name, const QString &caption)
{
    const int i = NameRowOf(name);
    if (i < 0)
        ProgramHatasiylaDur(QStringLiteral("UnRegistered FormName:") + name);
    m_formNameID[i].Caption = caption;
}

QString TProjectForms::GetFormCaption(const QString &name) const
{
    const int i = NameRowOf(name);
    if (i < 0)
        ProgramHatasiylaDur(QStringLiteral("UnRegistered FormName:") + name);
    return m_formNameID[i].Caption;
}

int TProjectForms::GetFormClassID(const QString &className) const
{
    const int i = ClassRowOf(className);
    return i < 0 ? -1 : m_formClassNameID[i].ID;
}

// Gives the spelling used at registration, whatever the case of the argument, or an empty string
// for an unknown class.
QString TProjectForms::GetFormClassName(const QString &className) const
{
    const int i = ClassRowOf(className);
    return i < 0 ? QString() : m_formClassNameID[i].ClassName;
}

QString TProjectForms::GetFormName(const QString &name) const
{
    const int i = NameRowOf(name);
    return i < 0 ? QString() : m_formNameID[i].ClassName;
}

TProjectForms &ProjectForms()
{
    // Never being destroyed, the registry can still be used by code that runs while other statics
    // are torn down.
    static TProjectForms *registry = new TProjectForms; // lives until the process ends
    return *registry;
}

void RegisterFormClass(const QString &className, FormFabrikasi factory)
{
    // Goes first, so a duplicate ends the program before its factory is stored.
    ProjectForms().AddFormClass(className);
    FormFabrikasiKaydet(className, std::move(factory));
}

void GENERALEkranlariniKaydet()
{
    static bool kaydedildi = false;
    // Without this guard a second call would register the same class again, which AddFormClass
    // treats as a fatal error.
    if (kaydedildi)
        return;
    kaydedildi = true;
    RegisterFormClass<TfmBasicForm>();
}
