#include "Localizer.h"

#include <memory>

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QList>
#include <QMutex>
#include <QPointer>
#include <QTranslator>

#include "LanguageFile.h"
#include "app/ProgramFolder.h"
#include "app/Text.h"

namespace {

const char kContext[] = "BrevonRuvo";
const char kNativeProperty[] = "ruvoNativeText";
const char kAppliedProperty[] = "ruvoAppliedText";
const char kOwnCaptionsProperty[] = "ruvoOwnCaptions";

using FilePtr = std::shared_ptr<const LanguageFile>;

struct State
{
    QMutex mutex;
    QString folder; // empty: the program folder's "Resource/"
    QString language = Localizer::NativeLanguage();
    FilePtr current;
    QHash<QString, FilePtr> files; // by path; only files that could be read
    std::function<void(const QString &)> reporter;
};

State &S()
{
    static State state;
    return state;
}

QString FolderLocked(const State &s)
{
    QString folder =
        s.folder.isEmpty() ? ProgramFolder::File(QStringLiteral("Resource")) : s.folder;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

bool IsNative(const QString &code)
{
    return code.trimmed().isEmpty() || code.trimmed() == Localizer::NativeLanguage();
}

QString FaultText(LanguageFile::Fault fault)
{
    switch (fault) {
    case LanguageFile::Fault::NotUtf8:
        return Tr("satır UTF-8 metni değil");
    case LanguageFile::Fault::OutsideSection:
        return Tr("satır bir bölümün içinde değil");
    case LanguageFile::Fault::UnknownSection:
        return Tr("bilinmeyen bölüm; satırları okunmadı");
    case LanguageFile::Fault::NoEquals:
        return Tr("satırda \"=\" yok");
    case LanguageFile::Fault::EmptyKey:
        return Tr("satırın anahtarı boş");
    }
    return {};
}

// One log line per skipped line, so a translator finds each; a file that is
// not a language file at all is told in a few lines, not thousands.
void ReportProblems(const QString &path, const LanguageFile &file)
{
    std::function<void(const QString &)> reporter;
    {
        State &s = S();
        QMutexLocker lock(&s.mutex);
        reporter = s.reporter;
    }
    const QList<LanguageFile::Problem> &problems = file.Problems();
    if (!reporter || problems.isEmpty())
        return;
    constexpr int kMostLines = 20;
    const QString shown = QDir::toNativeSeparators(path);
    for (int i = 0; i < problems.size() && i < kMostLines; ++i) {
        reporter(Tr("Dil dosyasındaki satır atlandı: %1, satır %2 (%3)")
                     .arg(shown)
                     .arg(problems.at(i).line)
                     .arg(FaultText(problems.at(i).fault)));
    }
    if (problems.size() > kMostLines) {
        reporter(Tr("Dil dosyasında %1 satır daha atlandı: %2")
                     .arg(problems.size() - kMostLines)
                     .arg(shown));
    }
}

FilePtr LoadFile(const QString &code)
{
    if (IsNative(code))
        return nullptr;
    State &s = S();
    QString path;
    {
        QMutexLocker lock(&s.mutex);
        path = FolderLocked(s) + Localizer::FileName(code.trimmed());
        if (const FilePtr cached = s.files.value(path))
            return cached;
    }
    // Read outside the lock: the translator answers Tr() from the current file meanwhile.
    auto file = std::make_shared<LanguageFile>();
    if (!file->Load(path))
        return nullptr;
    {
        QMutexLocker lock(&s.mutex);
        if (const FilePtr cached = s.files.value(path))
            return cached; // another thread read it first and has reported it
        s.files.insert(path, file);
    }
    ReportProblems(path, *file);
    return file;
}

FilePtr CurrentFile()
{
    State &s = S();
    QMutexLocker lock(&s.mutex);
    return s.current;
}

// Answers QCoreApplication::translate("BrevonRuvo", text) from the current file.
class LanguageFileTranslator : public QTranslator
{
public:
    using QTranslator::QTranslator;

    QString translate(const char *context, const char *sourceText, const char * = nullptr,
                      int = -1) const override
    {
        if (!context || !sourceText || qstrcmp(context, kContext) != 0)
            return {};
        const FilePtr file = CurrentFile();
        return file ? file->String(QString::fromUtf8(sourceText)) : QString();
    }
    bool isEmpty() const override { return false; }
};

QPointer<LanguageFileTranslator> g_translator;
QPointer<QTranslator> g_qtTranslator;

// Qt's translation of the language, else the Turkish one: the untranslated
// texts of the program are Turkish, so its dialogs then match its screens.
void InstallQtTranslator(const QString &code)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    if (g_qtTranslator) {
        QCoreApplication::removeTranslator(g_qtTranslator);
        delete g_qtTranslator;
    }
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto *translator = new QTranslator(app);
    if (!translator->load(QStringLiteral("qt_") + Localizer::QtLanguage(code), folder) &&
        !translator->load(QStringLiteral("qt_tr"), folder)) {
        delete translator;
        return;
    }
    g_qtTranslator = translator;
    QCoreApplication::installTranslator(translator);
}

// The forms given to TranslateForm, translated again at every switch (UI thread).
QList<QPointer<QObject>> &TranslatedForms()
{
    static QList<QPointer<QObject>> forms;
    return forms;
}

void InstallTranslator(bool translate)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    if (g_translator)
        QCoreApplication::removeTranslator(g_translator);
    if (!translate)
        return;
    if (!g_translator)
        g_translator = new LanguageFileTranslator(app);
    // Installing again sends the LanguageChange event to every widget.
    QCoreApplication::installTranslator(g_translator);
}

// The property that holds the caption of an object, or nullptr. Widgets are
// told by their class names, so the language files work without the widget library.
const char *CaptionProperty(QObject *object, QObject *container)
{
    if (object->inherits("QMenu") || object->inherits("QGroupBox"))
        return "title";
    if (object->inherits("QLabel") || object->inherits("QAbstractButton") ||
        object->inherits("QAction"))
        return "text";
    if (object->inherits("QLineEdit"))
        return "placeholderText"; // the text is the cashier's, the hint the program's
    if (object->isWidgetType() &&
        (object == container || object->inherits("QDialog") || object->inherits("QMainWindow")))
        return "windowTitle";
    if (object->metaObject()->indexOfProperty("caption") >= 0)
        return "caption";
    return nullptr;
}

bool SectionCaption(const LanguageFile &file, const QObject *holder, const QString &component,
                    QString &caption)
{
    return (!holder->objectName().isEmpty() &&
            file.Caption(holder->objectName(), component, caption)) ||
           file.Caption(QString::fromLatin1(holder->metaObject()->className()), component, caption);
}

// The nearest section of the object's holders (itself for the container, then
// its parents up to the container) that names it: frames keep their own.
bool FindCaption(const LanguageFile &file, QObject *object, QObject *container, QString &caption)
{
    const QString name = object->objectName();
    // The window title is the section's own name: [Form NAME] NAME=title.
    if (object == container) {
        const QString className = QString::fromLatin1(object->metaObject()->className());
        return (!name.isEmpty() && file.Caption(name, name, caption)) ||
               file.Caption(className, className, caption) ||
               file.Caption(className, name, caption);
    }
    for (QObject *holder = object->parent(); holder; holder = holder->parent()) {
        if (SectionCaption(file, holder, name, caption))
            return true;
        if (holder == container)
            break;
    }
    return false;
}

// Whether the object lies in a frame, below the container, that keeps its own captions.
bool InFrameWithOwnCaptions(const QObject *object, const QObject *container)
{
    for (const QObject *o = object; o && o != container; o = o->parent()) {
        if (o->property(kOwnCaptionsProperty).toBool())
            return true;
    }
    return false;
}

void TranslateObject(QObject *object, QObject *container, const LanguageFile *file)
{
    if (object->objectName().isEmpty())
        return;
    const char *property = CaptionProperty(object, container);
    if (!property)
        return;
    const QString current = object->property(property).toString();
    const QVariant applied = object->property(kAppliedProperty);
    if (applied.isValid() && applied.toString() != current)
        return; // code has set this caption since: it is no longer the design text
    if (!applied.isValid())
        object->setProperty(kNativeProperty, current);
    const QString native = object->property(kNativeProperty).toString();
    QString caption;
    if (!file || !FindCaption(*file, object, container, caption))
        caption = native;
    if (caption != current)
        object->setProperty(property, caption);
    object->setProperty(kAppliedProperty, caption);
}

} // namespace

QString Localizer::NativeLanguage()
{
    return QStringLiteral("NTV");
}

const QStringList &Localizer::LanguageCodes()
{
    static const QStringList codes{
        QStringLiteral("EN"),  QStringLiteral("AZ"),  QStringLiteral("FAR"), QStringLiteral("AR"),
        QStringLiteral("RUS"), QStringLiteral("TUK"), QStringLiteral("DE"),  QStringLiteral("FR")};
    return codes;
}

QString Localizer::FileName(const QString &code)
{
    return QStringLiteral("BrevonRuvo.") + code + QStringLiteral(".lng");
}

bool Localizer::IsRightToLeft(const QString &code)
{
    const QString c = code.trimmed();
    return c == QLatin1String("FAR") || c == QLatin1String("AR");
}

void Localizer::SetFolder(const QString &folder)
{
    State &s = S();
    QMutexLocker lock(&s.mutex);
    s.folder = folder;
    s.files.clear();
}

QString Localizer::Folder()
{
    State &s = S();
    QMutexLocker lock(&s.mutex);
    return FolderLocked(s);
}

bool Localizer::HasLanguageFile(const QString &code)
{
    if (IsNative(code))
        return false;
    return QFileInfo(Folder() + FileName(code.trimmed())).isFile();
}

bool Localizer::SetLanguage(const QString &code, bool leftToRightView)
{
    const FilePtr file = LoadFile(code);
    const bool ok = IsNative(code) || file;
    {
        State &s = S();
        QMutexLocker lock(&s.mutex);
        s.current = file;
        s.language = file ? code.trimmed() : NativeLanguage();
    }
    InstallQtTranslator(Language());
    InstallTranslator(file != nullptr);
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        QGuiApplication::setLayoutDirection(
            IsRightToLeft(code) && !leftToRightView ? Qt::RightToLeft : Qt::LeftToRight);
    }
    const QString language = Language();
    QList<QPointer<QObject>> &forms = TranslatedForms();
    forms.removeAll(QPointer<QObject>());
    const QList<QPointer<QObject>> open = forms;
    for (const QPointer<QObject> &form : open) {
        if (form)
            TranslateContainer(form, language);
    }
    return ok;
}

QString Localizer::QtLanguage(const QString &code)
{
    static const QHash<QString, QString> languages{{QStringLiteral("NTV"), QStringLiteral("tr")},
                                                   {QStringLiteral("EN"), QStringLiteral("en")},
                                                   {QStringLiteral("AZ"), QStringLiteral("az")},
                                                   {QStringLiteral("FAR"), QStringLiteral("fa")},
                                                   {QStringLiteral("AR"), QStringLiteral("ar")},
                                                   {QStringLiteral("RUS"), QStringLiteral("ru")},
                                                   {QStringLiteral("TUK"), QStringLiteral("tk")},
                                                   {QStringLiteral("DE"), QStringLiteral("de")},
                                                   {QStringLiteral("FR"), QStringLiteral("fr")}};
    return languages.value(code.trimmed(), QStringLiteral("tr"));
}

void Localizer::SetProblemReporter(std::function<void(const QString &)> reporter)
{
    State &s = S();
    QMutexLocker lock(&s.mutex);
    s.reporter = std::move(reporter);
}

QString Localizer::Language()
{
    State &s = S();
    QMutexLocker lock(&s.mutex);
    return s.language;
}

QString Localizer::Text(const QString &native)
{
    const FilePtr file = CurrentFile();
    if (!file)
        return native;
    const QString text = file->String(native);
    return text.isEmpty() ? native : text;
}

QString Localizer::Text(const QString &native, const QString &code)
{
    const FilePtr file = LoadFile(code);
    if (!file)
        return native;
    const QString text = file->String(native);
    return text.isEmpty() ? native : text;
}

void Localizer::TranslateForm(QObject *form)
{
    if (!form)
        return;
    QList<QPointer<QObject>> &forms = TranslatedForms();
    forms.removeAll(QPointer<QObject>());
    if (!forms.contains(form))
        forms.append(form);
    TranslateContainer(form, Language());
}

bool Localizer::TranslateContainer(QObject *container, const QString &code)
{
    if (!container)
        return false;
    FilePtr file;
    if (!IsNative(code)) {
        file = LoadFile(code);
        if (!file)
            return false;
    }
    TranslateObject(container, container, file.get());
    const QList<QObject *> children = container->findChildren<QObject *>();
    for (QObject *child : children) {
        if (!InFrameWithOwnCaptions(child, container))
            TranslateObject(child, container, file.get());
    }
    return true;
}

void Localizer::LeaveCaptionsAlone(QObject *frame)
{
    if (frame)
        frame->setProperty(kOwnCaptionsProperty, true);
}
