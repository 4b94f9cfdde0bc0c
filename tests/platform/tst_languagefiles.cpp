/*
 * Compares the shipped language files with the texts the program's sources really use, and checks
 * how broken lines in such files are reported. The helpers scan the source tree at run time:
 * ResourceStrings collects literals passed to Tr(), and FormCaptions walks the .ui files as XML,
 * so a newly added text is demanded without editing the tests. Shipped loads one language file, in
 * which the first test looks up what the scans found. The last test works through Localizer, whose
 * folder, language and reporter outlive a test, so it sets them again at its end.
 */
#include <gtest/gtest.h>

#include "TestPaths.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include "app/Text.h"
#include "localizer/LanguageFile.h"
#include "localizer/Localizer.h"

namespace {

// A file that can't be opened reads as empty text rather than failing here. The minimum counts
// asserted in the first test catch a scan that found too little.
QString ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Texts such as "12,50" or "..." have nothing to translate and are left out of the scans.
// QChar::isLetter works on Unicode, so Turkish letters count as well.
bool HasLetter(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetter(); });
}

// The text of adjacent C++ string literals ("a" "b"), escapes resolved.
QString LiteralText(const QString &literals)
{
    // A backslash takes the next character with it, so an escaped quote doesn't end the literal.
    // The source text "a\"b" "c" gives the bodies a\"b and c, which are joined to a"bc.
    static const QRegularExpression literal(QStringLiteral(R"re("((?:[^"\\\n]|\\.)*)")re"));
    QString out;
    for (auto it = literal.globalMatch(literals); it.hasNext();) {
        const QString body = it.next().captured(1);
        for (qsizetype i = 0; i < body.size(); ++i) {
            // The bound keeps the ++i below inside the body.
            if (body[i] != QLatin1Char('\\') || i + 1 == body.size()) {
                out += body[i];
                continue;
            }
            const QChar n = body[++i];
            // An escape other than \n and \t stands for the character after the backslash, which
            // is right for \" and \\.
            out += n == QLatin1Char('n')   ? QChar(QLatin1Char('\n'))
                   : n == QLatin1Char('t') ? QChar(QLatin1Char('\t'))
                                           : n;
        }
    }
    return out;
}

// Where a text is used, for the message of a failing check.
using Uses = QHash<QString, QString>;

// Every Turkish text given to Tr() as a literal in the program's sources.
Uses ResourceStrings()
{
    // The lookbehind rejects longer names that merely end in Tr. The argument must consist of
    // string literals up to the closing parenthesis, so a call with a variable or an expression is
    // not collected.
    static const QRegularExpression call(
        QStringLiteral(R"re((?<![A-Za-z0-9_])Tr\(\s*((?:"(?:[^"\\\n]|\\.)*"\s*)+)\))re"));
    Uses texts;
    QDirIterator files(TestSourcePath(QStringLiteral("src")),
                       {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QString source = ReadAll(path);
        for (auto it = call.globalMatch(source); it.hasNext();) {
            const QString text = LiteralText(it.next().captured(1));
            // The text is the key, so one used in several files is kept once, with the file
            // visited last as its place.
            if (HasLetter(text))
                texts.insert(text, QFileInfo(path).fileName());
        }
    }
    return texts;
}

// One text to be found in a language file: form and component are the lookup key, while text is
// the Turkish original and serves just the failure message.
struct Caption
{
    // Object name of the root widget in the .ui file, which names the [Form ...] section.
    QString form;
    // Object name of the widget or action. For a window title it equals form.
    QString component;
    QString text;
};

// The captions the localizer sets on the forms made from .ui files: texts of
// labels and buttons, titles of group boxes, texts of actions, hints of edits
// and the window title (its key is the form's own name).
QList<Caption> FormCaptions()
{
    QList<Caption> captions;
    QDirIterator files(TestSourcePath(QStringLiteral("src")), {QStringLiteral("*.ui")}, QDir::Files,
                       QDirIterator::Subdirectories);
    // Classes whose "text" property is a caption. QLineEdit is left out because its text is
    // content; its hint is handled separately below.
    static const QSet<QString> textClasses{
        QStringLiteral("QLabel"),       QStringLiteral("QPushButton"),
        QStringLiteral("QToolButton"),  QStringLiteral("QCheckBox"),
        QStringLiteral("QRadioButton"), QStringLiteral("QCommandLinkButton")};
    static const QSet<QString> titleClasses{QStringLiteral("QGroupBox"), QStringLiteral("QMenu")};
    while (files.hasNext()) {
        const QString path = files.next();
        const QString content = ReadAll(path);
        // Promoted widgets appear under their own class name, so the base class is needed to tell
        // whether they carry a caption. The declarations are gathered before the XML pass because
        // a .ui file lists them after the widgets that use them.
        QHash<QString, QString> extends;
        {
            static const QRegularExpression custom(QStringLiteral(
                R"re(<customwidget>\s*<class>([^<]+)</class>\s*<extends>([^<]+)</extends>)re"));
            for (auto it = custom.globalMatch(content); it.hasNext();) {
                const auto m = it.next();
                extends.insert(m.captured(1), m.captured(2));
            }
        }
        // Follows a chain of promotions to a class that isn't declared in this form: a custom
        // label extending QLabel is treated as QLabel. The limit of 10 steps ends the loop even if
        // the declarations form a circle.
        const auto baseOf = [&](QString cls) {
            for (int i = 0; i < 10 && extends.contains(cls); ++i)
                cls = extends.value(cls);
            return cls;
        };
        QXmlStreamReader xml(content);
        QString form;
        QStringList classes; // of the open <widget> elements; "action" for an action
        // Runs parallel to classes: both are pushed and popped together, so their last entries
        // describe the innermost open element.
        QStringList names;
        // Name of the open <property>, empty outside of one. This keeps a <string> belonging to
        // some other element, such as an <attribute>, from being taken for a caption.
        QString property;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement()) {
                const auto name = xml.name();
                if (name == QLatin1String("widget") || name == QLatin1String("action")) {
                    classes
                        << (name == QLatin1String("action")
                                ? QStringLiteral("action")
                                : baseOf(
                                      xml.attributes().value(QLatin1String("class")).toString()));
                    names << xml.attributes().value(QLatin1String("name")).toString();
                    // The first widget in document order is the root, and its name serves as the
                    // form name for the rest of the file.
                    if (form.isEmpty())
                        form = names.last();
                } else if (name == QLatin1String("property")) {
                    property = xml.attributes().value(QLatin1String("name")).toString();
                } else if (name == QLatin1String("string") && !classes.isEmpty() &&
                           !property.isEmpty()) {
                    const QString cls = classes.last();
                    // One open element means the string belongs to the root, where the window
                    // title is the only property that counts.
                    const bool root = classes.size() == 1;
                    // The property and the class must fit together. "text" on a nested QLabel is a
                    // caption, "text" on a QLineEdit is not, and "placeholderText" on that
                    // QLineEdit is.
                    const bool caption =
                        (root && property == QLatin1String("windowTitle")) ||
                        (!root && property == QLatin1String("text") &&
                         (textClasses.contains(cls) || cls == QLatin1String("action"))) ||
                        (!root && property == QLatin1String("title") &&
                         titleClasses.contains(cls)) ||
                        (!root && property == QLatin1String("placeholderText") &&
                         cls == QLatin1String("QLineEdit"));
                    // Moves the reader to the closing </string>, so the loop goes on behind it.
                    // The enclosing property stays open until its own end tag.
                    const QString text = xml.readElementText();
                    if (caption && HasLetter(text))
                        captions.append({form, names.last(), text});
                }
            } else if (xml.isEndElement()) {
                const auto name = xml.name();
                if (name == QLatin1String("widget") || name == QLatin1String("action")) {
                    // Must mirror the push at the start tag. Otherwise later strings would be
                    // credited to the wrong component and the root test would go wrong.
                    classes.removeLast();
                    names.removeLast();
                } else if (name == QLatin1String("property")) {
                    property.clear();
                }
            }
        }
        // Malformed XML also ends the loop, so without this check the captions after the error
        // would be dropped silently.
        EXPECT_FALSE(xml.hasError()) << path.toStdString();
    }
    return captions;
}

// A failed load is recorded as a test failure, but the file object is still returned, so the
// caller goes on and reports its own findings too.
LanguageFile Shipped(const QString &code)
{
    LanguageFile file;
    const QString path =
        TestSourcePath(QStringLiteral("resources/Resource/") + Localizer::FileName(code));
    EXPECT_TRUE(file.Load(path)) << path.toStdString();
    return file;
}

// "%1", "%2", "%s", "%d" as a sorted list: a translation keeps every one of them.
QStringList Placeholders(const QString &text)
{
    // Sorting lets a translation change the word order: "%2 of %1" matches "%1: %2". Repeats are
    // kept, so using "%1" twice differs from using it once.
    static const QRegularExpression placeholder(QStringLiteral("%[0-9sd]"));
    QStringList found;
    for (auto it = placeholder.globalMatch(text); it.hasNext();)
        found << it.next().captured(0);
    found.sort();
    return found;
}

} // namespace

TEST(ShippedLanguageFiles, EnglishAndRussianTranslateEveryTextAndCaption)
{
    const Uses strings = ResourceStrings();
    const QList<Caption> captions = FormCaptions();
    // The scan itself must see the program, or the test proves nothing.
    ASSERT_GT(strings.size(), 700);
    ASSERT_GT(captions.size(), 500);
    for (const char *code : {"EN", "RUS"}) {
        const LanguageFile file = Shipped(QString::fromLatin1(code));
        EXPECT_TRUE(file.Problems().isEmpty())
            << code << ": line " << file.Problems().value(0).line;
        // Gaps are collected instead of failing one by one, so a single run shows what a language
        // lacks.
        QStringList missing;
        for (auto it = strings.cbegin(); it != strings.cend(); ++it) {
            // String() gives an empty result for a text without a translation, so an entry left
            // blank in the file counts as missing.
            const QString translation = file.String(it.key());
            if (translation.isEmpty())
                missing << it.value() + QStringLiteral(": [Strings] ") + it.key();
            else if (Placeholders(translation) != Placeholders(it.key()))
                missing << it.value() + QStringLiteral(": placeholders differ: ") + it.key();
        }
        for (const Caption &c : captions) {
            QString caption;
            if (!file.Caption(c.form, c.component, caption))
                missing << QStringLiteral("[Form %1] %2 (%3)").arg(c.form, c.component, c.text);
        }
        // QHash has no stable order; sorting groups the string entries by source file and keeps
        // the message the same between runs. At most 40 entries are printed, though the full
        // number is given.
        missing.sort();
        EXPECT_TRUE(missing.isEmpty())
            << code << ": " << missing.size() << " without a line (add the texts to [Strings], "
            << "then run scripts/language-files):\n"
            << missing.mid(0, 40).join(QLatin1Char('\n')).toStdString();
    }
}

TEST(ShippedLanguageFiles, EveryLanguageLaysOutTheKeyboard)
{
    for (const QString &code : Localizer::LanguageCodes()) {
        const LanguageFile file = Shipped(code);
        EXPECT_TRUE(file.Problems().isEmpty()) << code.toStdString();
        QSet<QString> letters;
        // Keys 11 to 42 are 32 labels, lblNormal_11 to lblNormal_42. With one character on each,
        // the set must end up with 32 entries; a character on two keys leaves 31.
        for (int key = 11; key <= 42; ++key) {
            QString caption;
            ASSERT_TRUE(file.Caption(QStringLiteral("TfrmKeyboard"),
                                     QStringLiteral("lblNormal_%1").arg(key), caption))
                << code.toStdString() << " key " << key;
            EXPECT_EQ(caption.size(), 1) << code.toStdString() << " key " << key;
            letters.insert(caption);
        }
        EXPECT_EQ(letters.size(), 32) << code.toStdString() << ": a character on two keys";
        QString persian;
        // Key 49 is checked both ways: the FAR file must have a caption for it, and the other
        // languages must not.
        EXPECT_EQ(
            file.Caption(QStringLiteral("TfrmKeyboard"), QStringLiteral("lblNormal_49"), persian),
            code == QLatin1String("FAR"))
            << code.toStdString();
        QString hide;
        EXPECT_TRUE(
            file.Caption(QStringLiteral("TfrmKeyboard"), QStringLiteral("lblOzel_Gizle"), hide));
        EXPECT_FALSE(file.String(QStringLiteral("Farsça")).isEmpty()) << code.toStdString();
    }
}

TEST(LanguageFileProblems, EachBrokenLineIsSkippedAndNamed)
{
    LanguageFile f;
    // Parse gets raw bytes, so one line can hold the invalid byte \xFF. The last two lines end in
    // \r\n and the others in \n, and the captions must come out alike.
    f.Parse("; yorum\n"
            "yetim=orphan\n"       // 2: before any section
            "[Strings]\n"          // 3
            "Tamam=OK\n"           // 4
            "satır eşittirsiz\n"   // 5: no "="
            "=anahtarsız\n"        // 6: no key
            "bozuk \xFF=broken\n"  // 7: not UTF-8
            "Evet=Yes\n"           // 8
            "boş değer=\n"         // 9: not translated yet, not broken
            "[Bilinmeyen]\n"       // 10: unknown section
            "Hayır=ignored\n"      // 11: inside it, not noted again
            "[Form TformX]\r\n"    // 12
            "lblA=A caption\r\n"); // 13
    EXPECT_EQ(f.String(QStringLiteral("Tamam")), QStringLiteral("OK"));
    EXPECT_EQ(f.String(QStringLiteral("Evet")), QStringLiteral("Yes"));
    EXPECT_TRUE(f.String(QStringLiteral("Hayır")).isEmpty());
    QString caption;
    EXPECT_TRUE(f.Caption(QStringLiteral("TformX"), QStringLiteral("lblA"), caption));
    using F = LanguageFile::Fault;
    const QList<QPair<int, F>> expected{{2, F::OutsideSection},
                                        {5, F::NoEquals},
                                        {6, F::EmptyKey},
                                        {7, F::NotUtf8},
                                        {10, F::UnknownSection}};
    // Asserted, because the loop below indexes Problems() by the length of expected.
    ASSERT_EQ(f.Problems().size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(f.Problems().at(i).line, expected.at(i).first) << i;
        EXPECT_EQ(f.Problems().at(i).fault, expected.at(i).second) << i;
    }
}

TEST(LanguageFileProblems, TheLocalizerReportsThemOncePerFile)
{
    QTemporaryDir dir;
    Localizer::SetFolder(dir.path());
    QStringList reported;
    // The lambda holds a reference to the local list, so the reporter has to be replaced before
    // this function returns.
    Localizer::SetProblemReporter([&](const QString &text) { reported << text; });
    {
        // The block closes the file, which flushes it to disk before SetLanguage reads it.
        QFile f(dir.filePath(Localizer::FileName(QStringLiteral("DE"))));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Strings]\nTamam=Gut\nkaputt\nHata=Fehler\n");
    }
    {
        // Not a language file at all: a few lines tell it, not one per line.
        QFile f(dir.filePath(Localizer::FileName(QStringLiteral("FR"))));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(500, 'x').append('\n').repeated(100));
    }
    ASSERT_TRUE(Localizer::SetLanguage(QStringLiteral("DE")));
    EXPECT_EQ(Tr("Tamam"), QStringLiteral("Gut"));
    EXPECT_EQ(Tr("Hata"), QStringLiteral("Fehler"));
    ASSERT_EQ(reported.size(), 1);
    EXPECT_TRUE(reported.first().startsWith(QStringLiteral("Dil dosyasındaki satır atlandı: ")));
    EXPECT_TRUE(reported.first().contains(QStringLiteral("BrevonRuvo.DE.lng, satır 3")))
        << reported.first().toStdString();
    ASSERT_TRUE(Localizer::SetLanguage(QStringLiteral("DE")));
    EXPECT_EQ(reported.size(), 1) << "a file is read and reported once";

    reported.clear();
    ASSERT_TRUE(Localizer::SetLanguage(QStringLiteral("FR")));
    // The 100 bad lines give 20 single reports and one closing report for the other 80, hence 21.
    EXPECT_EQ(reported.size(), 21);
    EXPECT_TRUE(reported.last().contains(QStringLiteral("80 satır daha")))
        << reported.last().toStdString();

    // The reporter goes first, so the language change below can't call into the local list.
    Localizer::SetProblemReporter({});
    Localizer::SetLanguage(Localizer::NativeLanguage());
    Localizer::SetFolder(QString());
}
