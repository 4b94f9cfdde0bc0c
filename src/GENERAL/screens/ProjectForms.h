#pragma once

#include <functional>

#include <QList>
#include <QString>

#include "RoutinesForms.h"

// The registry of screen classes (registered once per run, before any screen
// is made) and of screen names with their ids and captions (at each creation).
// Look-ups ignore case. Misuse is a programming error that ends the program.
class TProjectForms
{
public:
    struct FormClassRow
    {
        int ID = 0;
        QString ClassName;
        bool Active = false;
    };
    struct FormNameRow
    {
        int ID = 0;
        QString Name;
        QString ClassName;
        QString Caption;
        bool Active = false;
    };

    TProjectForms();
    ~TProjectForms();

    void AddFormClass(const QString &className);
    void SetFormName(const QString &name, const QString &newValue);
    int GetFormNameID(const QString &name) const;
    void SetFormCaption(const QString &name, const QString &caption);
    QString GetFormCaption(const QString &name) const;
    int GetFormClassID(const QString &className) const;
    QString GetFormClassName(const QString &className) const;
    QString GetFormName(const QString &name) const;

    const QList<FormClassRow> &FormClasses() const { return m_formClassNameID; }
    const QList<FormNameRow> &FormNames() const { return m_formNameID; }

private:
    int ClassRowOf(const QString &className) const;
    int NameRowOf(const QString &name) const;

    QList<FormClassRow> m_formClassNameID;
    QList<FormNameRow> m_formNameID;
    int m_classCounter = 0;
    int m_nameCounter = 0;
};

// The registry of the run: made by the first class registration, never freed.
TProjectForms &ProjectForms();

// Registers a screen class and makes it creatable by its class name
// (FormBulVeyaOlustur).
void RegisterFormClass(const QString &className, FormFabrikasi factory);
template <typename Form> void RegisterFormClass()
{
    RegisterFormClass(QString::fromLatin1(Form::staticMetaObject.className()),
                      [] { return new Form; });
}

// How a programming error is told before the program ends; the default shows an
// error box. Tests route it to the error stream.
using ProgramHatasiBildirimi = std::function<void(const QString &text, const QString &title)>;
void ProgramHatasiBildirimiAyarla(ProgramHatasiBildirimi bildirim);
// Tells the error ("Change Your Code!") and ends the program at once.
[[noreturn]] void ProgramHatasiylaDur(const QString &text);

// Registers the screens of this library; every library with screens has one such
// routine, called once from main (later calls do nothing).
void GENERALEkranlariniKaydet();
