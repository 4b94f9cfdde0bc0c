#pragma once

#include <functional>

#include <QString>
#include <QStringList>

class QObject;

// The run-time localizer: language files "BrevonRuvo." + code + ".lng" in the
// program's "Resource/" folder translate the resource strings (everything
// given to Tr()) and the captions of forms by form and component name. The
// native texts, "NTV", are the Turkish ones written in code and forms.
// Switching, forms and folders are UI-thread business; Text() is safe anywhere.
class Localizer
{
public:
    static QString NativeLanguage(); // "NTV"
    // "EN", "AZ", "FAR", "AR", "RUS", "TUK", "DE", "FR", in this order.
    static const QStringList &LanguageCodes();
    static QString FileName(const QString &code);
    // Persian and Arabic read right to left.
    static bool IsRightToLeft(const QString &code);

    // The folder of the language files; by default the program folder's "Resource/".
    static void SetFolder(const QString &folder);
    static QString Folder();
    static bool HasLanguageFile(const QString &code);

    // Switches Tr() and the captions of the open forms to `code` ("NTV" for
    // the native texts) and sets the layout direction: right to left for
    // Persian and Arabic unless the left-to-right view is chosen. A missing
    // or unreadable file switches to the native texts and gives false.
    // Qt's own texts (file and print dialogs, standard buttons) follow in
    // the language's Qt translation, or in Turkish where Qt has none.
    static bool SetLanguage(const QString &code, bool leftToRightView = false);
    static QString Language();
    // The language of Qt's translation for a code ("tr" for "NTV", "ru" for "RUS").
    static QString QtLanguage(const QString &code);

    // Receives one line for each line a language file skips, the Turkish
    // cause first (the application log). Messages are given outside every lock.
    static void SetProblemReporter(std::function<void(const QString &)> reporter);

    // A resource string in the current language, or in `code`; the native
    // text itself when there is no translation.
    static QString Text(const QString &native);
    static QString Text(const QString &native, const QString &code);

    // Translates a form's captions into the current language and keeps it
    // translated when the language changes. Call once its widgets are made,
    // before code sets texts of its own.
    static void TranslateForm(QObject *form);
    // Translates the captions of a container (a form, a frame, a report
    // design) into `code`, "NTV" restoring the design texts. A caption that
    // code changed since the last translation is left alone. False, and
    // nothing changed, when the language file is missing.
    static bool TranslateContainer(QObject *container, const QString &code);
    // A frame that sets its captions from the language files itself (the
    // on-screen keyboard, whose language box may differ from the screen's):
    // translating its holder leaves the frame alone.
    static void LeaveCaptionsAlone(QObject *frame);
};
