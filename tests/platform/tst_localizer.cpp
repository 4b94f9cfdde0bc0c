/*
 * Tests the parser of language files and the Localizer built on it: translated strings, form
 * captions, layout direction and Qt's own dialog texts. LocalizerTest gives a test a temporary
 * folder, where Write puts small language files before SetLanguage loads them. Screen builds a
 * form whose object names match the keys in kEnglish and kGerman, so a switch can be checked
 * widget by widget. Language, folder and layout direction are state of the whole process, which is
 * why TearDown returns to the native language.
 */
#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "TestPaths.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>

#include "app/Text.h"
#include "localizer/LanguageFile.h"
#include "localizer/Localizer.h"

TEST(LanguageFile, ReadsSectionsEscapesAndSkipsWhatItCannotRead)
{
    LanguageFile f;
    // Begins with a UTF-8 byte order mark and mixes \r\n with \n; neither may end up in a key or
    // value. Several lines are broken on purpose and must not disturb the good ones around them.
    f.Parse("\xEF\xBB\xBF; yorum\r\n"
            "# yorum\n"
            "yetim=orphan before any section\n"
            "[Strings]\r\n"
            "Tamam=OK\r\n"
            "  Lütfen bekleyin...  =  Please wait...  \n"
            "Geçersiz değer:\\s=Invalid value:\\s\n"
            "İki\\nsatır=Two\\nlines\n"
            "a\\=b=a equals b\n"
            "satır eşittirsiz\n"
            "=anahtarsız\n"
            "boş değer=\n"
            "[Unknown]\n"
            "Evet=Yes from nowhere\n"
            "[Form TfmMessageBox]\n"
            "TfmMessageBox=Attention\n"
            "lblButtons_Tamam = OK\n"
            "[Form ]\n"
            "x=y\n"
            "bozuk \xFF\xFE=broken\n");
    EXPECT_EQ(f.String(QStringLiteral("Tamam")), QStringLiteral("OK"));
    EXPECT_EQ(f.String(QStringLiteral("Lütfen bekleyin...")), QStringLiteral("Please wait..."));
    // Blanks around a key and a value are trimmed, so a space that belongs to the text is written
    // as \s. The lookup uses the unescaped text, here with a real space at its end.
    EXPECT_EQ(f.String(QStringLiteral("Geçersiz değer: ")), QStringLiteral("Invalid value: "));
    EXPECT_EQ(f.String(QStringLiteral("İki\nsatır")), QStringLiteral("Two\nlines"));
    // The escaped "=" belongs to the key; the first unescaped one separates key and value.
    EXPECT_EQ(f.String(QStringLiteral("a=b")), QStringLiteral("a equals b"));
    EXPECT_TRUE(f.String(QStringLiteral("yetim")).isEmpty());
    EXPECT_TRUE(f.String(QStringLiteral("Evet")).isEmpty());
    EXPECT_TRUE(f.String(QStringLiteral("boş değer")).isEmpty());
    // The five entries are Tamam, Lütfen bekleyin..., Geçersiz değer:, İki\nsatır and a\=b. The
    // blank "boş değer" is not counted, nor are lines outside [Strings].
    EXPECT_EQ(f.StringCount(), 5);
    QString caption;
    ASSERT_TRUE(
        f.Caption(QStringLiteral("TfmMessageBox"), QStringLiteral("lblButtons_Tamam"), caption));
    EXPECT_EQ(caption, QStringLiteral("OK"));
    // "x=y" follows a form header without a name. It must not fall into the section before it.
    EXPECT_FALSE(f.Caption(QStringLiteral("TfmMessageBox"), QStringLiteral("x"), caption));

    LanguageFile garbage;
    // The length is given because the data starts with a zero byte, at which a plain C string
    // would end. The 12 bytes also hold an invalid UTF-8 sequence, \xC3\x28.
    garbage.Parse(QByteArray("\x00\x01\x02[[[===\n\xC3\x28", 12));
    EXPECT_TRUE(garbage.IsEmpty());
    EXPECT_FALSE(LanguageFile().Load(QStringLiteral("/nonexistent/BrevonRuvo.EN.lng")));
}

namespace {

// Points Localizer at a temporary folder for the length of one test. Since Localizer's functions
// are static, whatever a test sets there would otherwise reach the next one.
class LocalizerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // QFile doesn't create directories, so the folder must exist before the first Write.
        QDir().mkpath(m_dir.filePath(QStringLiteral("Resource")));
        Localizer::SetFolder(m_dir.filePath(QStringLiteral("Resource")));
    }
    void TearDown() override
    {
        // Back to the native language first, while the test's folder is still set; the folder is
        // given up afterwards.
        Localizer::SetLanguage(Localizer::NativeLanguage());
        Localizer::SetFolder(QString());
    }
    // Stores content under the file name Localizer expects for the code. The file is closed on
    // return, so a SetLanguage call that follows sees the whole content. Call it before switching
    // to that language.
    void Write(const QString &code, const QByteArray &content)
    {
        QFile f(m_dir.filePath(QStringLiteral("Resource/") + Localizer::FileName(code)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }

    // Removes the folder when the fixture is destroyed, which happens after TearDown.
    QTemporaryDir m_dir;
};

// A screen with a frame that brings its own section.
struct Screen
{
    // Owns the widgets below through Qt's parent relation; the pointers are just for access and
    // must not be deleted.
    QWidget form;
    QLabel *title;
    QPushButton *ok;
    QGroupBox *group;
    QLabel *code;
    QLineEdit *total;
    QWidget *frame;

    Screen()
    {
        // Object names are the lookup keys: the form's name picks the section and a child's name
        // the line in it. The Turkish texts are the design texts expected back when a language has
        // no caption.
        form.setObjectName(QStringLiteral("TformDeneme"));
        form.setWindowTitle(QStringLiteral("Deneme"));
        title = new QLabel(QStringLiteral("Başlık"), &form);
        title->setObjectName(QStringLiteral("lblBaslik"));
        ok = new QPushButton(QStringLiteral("Tamam"), &form);
        ok->setObjectName(QStringLiteral("btnTamam"));
        group = new QGroupBox(QStringLiteral("Seçenekler"), &form);
        group->setObjectName(QStringLiteral("grpSecenekler"));
        // Sits inside the group box, so translation has to reach nested children and not just
        // direct ones.
        code = new QLabel(QStringLiteral("Kod"), group);
        code->setObjectName(QStringLiteral("lblKod"));
        total = new QLineEdit(&form);
        total->setObjectName(QStringLiteral("edtToplam"));
        total->setPlaceholderText(QStringLiteral("Toplam"));
        // Content, not a caption: it must survive a switch while the placeholder changes.
        total->setText(QStringLiteral("12,50"));
        frame = new QWidget(&form);
        frame->setObjectName(QStringLiteral("frmKeyboard1"));
        auto *key = new QLabel(QStringLiteral("Boşluk"), frame);
        key->setObjectName(QStringLiteral("lblNormal_Space"));
    }
    // The frame holds a single label, so findChild can't pick a wrong one.
    QString Key() const { return frame->findChild<QLabel *>()->text(); }
};

// The line named like its own section, TformDeneme=Trial, is the window title. The frame has a
// section of its own, apart from the form around it.
const QByteArray kEnglish = "[Strings]\n"
                            "Tamam=OK\n"
                            "Hata=Error\n"
                            "[Form TformDeneme]\n"
                            "TformDeneme=Trial\n"
                            "lblBaslik=Title\n"
                            "btnTamam=OK\n"
                            "grpSecenekler=Options\n"
                            "lblKod=Code\n"
                            "edtToplam=Total\n"
                            "[Form frmKeyboard1]\n"
                            "lblNormal_Space=Space\n";

// Incomplete on purpose: without btnTamam and a title line, a switch from English to German shows
// whether the design text returns or the English one lingers.
const QByteArray kGerman = "[Strings]\n"
                           "Tamam=Gut\n"
                           "[Form TformDeneme]\n"
                           "lblBaslik=Titel\n";

} // namespace

TEST_F(LocalizerTest, ResourceStringsFollowTheLanguage)
{
    Write(QStringLiteral("EN"), kEnglish);
    EXPECT_EQ(Tr("Tamam"), QStringLiteral("Tamam"));
    ASSERT_TRUE(Localizer::SetLanguage(QStringLiteral("EN")));
    EXPECT_EQ(Localizer::Language(), QStringLiteral("EN"));
    EXPECT_EQ(Tr("Tamam"), QStringLiteral("OK"));
    // The translator also answers Qt's translate() in the program's context. The same word in the
    // context "QShortcut", checked below, stays as it is, although [Strings] has an entry for it.
    EXPECT_EQ(QCoreApplication::translate("BrevonRuvo", "Hata"), QStringLiteral("Error"));
    EXPECT_EQ(Tr("Vazgeç"), QStringLiteral("Vazgeç")) << "untranslated texts stay Turkish";
    EXPECT_EQ(QCoreApplication::translate("QShortcut", "Tamam"), QStringLiteral("Tamam"));
    // Asks for a language by code while EN is active. No DE file was written, so the source text
    // comes back, not the English one.
    EXPECT_EQ(Localizer::Text(QStringLiteral("Tamam"), QStringLiteral("DE")),
              QStringLiteral("Tamam"));

    // Workers translate too.
    QString onWorker;
    QThread *t = QThread::create([&] { onWorker = Tr("Hata"); });
    t->start();
    // wait() must come before the read of onWorker and the delete: it guarantees that the thread
    // has finished writing the string.
    t->wait();
    delete t;
    EXPECT_EQ(onWorker, QStringLiteral("Error"));

    ASSERT_TRUE(Localizer::SetLanguage(Localizer::NativeLanguage()));
    EXPECT_EQ(Tr("Tamam"), QStringLiteral("Tamam"));
}

TEST_F(LocalizerTest, AMissingOrDamagedFileLeavesTheTextsNative)
{
    EXPECT_FALSE(Localizer::HasLanguageFile(QStringLiteral("RUS")));
    // A missing file makes the switch fail and leaves the language native.
    EXPECT_FALSE(Localizer::SetLanguage(QStringLiteral("RUS")));
    EXPECT_EQ(Localizer::Language(), Localizer::NativeLanguage());
    EXPECT_EQ(Tr("Tamam"), QStringLiteral("Tamam"));

    // The explicit length keeps the bytes after the embedded zero. Unlike a missing file, a
    // damaged one still counts as loaded: SetLanguage succeeds and the lookups fall back to the
    // source text.
    Write(QStringLiteral("TUK"), QByteArray("\xFF\xFE\x00garbage\n[Strings\nTamam\n", 25));
    EXPECT_TRUE(Localizer::SetLanguage(QStringLiteral("TUK")));
    EXPECT_EQ(Tr("Tamam"), QStringLiteral("Tamam"));
    Screen s;
    Localizer::TranslateForm(&s.form);
    EXPECT_EQ(s.title->text(), QStringLiteral("Başlık"));
}

TEST_F(LocalizerTest, CaptionsByFormAndComponentSwitchAtRunTime)
{
    Write(QStringLiteral("EN"), kEnglish);
    Write(QStringLiteral("DE"), kGerman);
    Screen s;
    // The one TranslateForm call for this screen. The switches below change its captions through
    // SetLanguage alone.
    Localizer::TranslateForm(&s.form); // native: nothing changes
    EXPECT_EQ(s.title->text(), QStringLiteral("Başlık"));

    ASSERT_TRUE(Localizer::SetLanguage(QStringLiteral("EN")));
    EXPECT_EQ(s.form.windowTitle(), QStringLiteral("Trial"));
    EXPECT_EQ(s.title->text(), QStringLiteral("Title"));
    EXPECT_EQ(s.ok->text(), QStringLiteral("OK"));
    EXPECT_EQ(s.group->title(), QStringLiteral("Options"));
    EXPECT_EQ(s.code->text(), QStringLiteral("Code"));
    EXPECT_EQ(s.Key(), QStringLiteral("Space")) << "a frame's section serves its keys";
    EXPECT_EQ(s.total->placeholderText(), QStringLiteral("Total"));
    EXPECT_EQ(s.total->text(), QStringLiteral("12,50")) << "an edit's text is the cashier's";

    // Code owns a caption once it has set it.
    s.code->setText(QStringLiteral("00123"));
    ASSERT_TRUE(Localizer::SetLanguage(QStringLiteral("DE")));
    // German is checked straight after English, so the design texts expected below prove that
    // missing captions fall back to Turkish and not to the language before.
    EXPECT_EQ(s.title->text(), QStringLiteral("Titel"));
    EXPECT_EQ(s.ok->text(), QStringLiteral("Tamam")) << "no German caption: the design text";
    EXPECT_EQ(s.form.windowTitle(), QStringLiteral("Deneme"));
    EXPECT_EQ(s.code->text(), QStringLiteral("00123"));

    ASSERT_TRUE(Localizer::SetLanguage(Localizer::NativeLanguage()));
    EXPECT_EQ(s.title->text(), QStringLiteral("Başlık"));
    EXPECT_EQ(s.group->title(), QStringLiteral("Seçenekler"));
    EXPECT_EQ(s.total->placeholderText(), QStringLiteral("Toplam"));
    EXPECT_EQ(s.Key(), QStringLiteral("Boşluk"));

    // One container in another language, the rest untouched.
    EXPECT_TRUE(Localizer::TranslateContainer(s.frame, QStringLiteral("EN")));
    EXPECT_EQ(s.Key(), QStringLiteral("Space"));
    EXPECT_EQ(s.title->text(), QStringLiteral("Başlık"));
    // There is no FR file, so the call fails and the frame keeps its English caption instead of
    // being reset.
    EXPECT_FALSE(Localizer::TranslateContainer(s.frame, QStringLiteral("FR")));
    EXPECT_EQ(s.Key(), QStringLiteral("Space"));
}

TEST_F(LocalizerTest, PersianAndArabicTurnTheLayoutUnlessLeftToRightIsChosen)
{
    struct Case
    {
        const char *code;
        bool leftToRightView;
        Qt::LayoutDirection expected;
    };
    // AR appears twice to show that the flag alone decides between the directions. The cases run
    // in sequence, so each one must also override the direction left by the one before.
    const QList<Case> cases{
        {"FAR", false, Qt::RightToLeft}, {"AR", false, Qt::RightToLeft},
        {"AR", true, Qt::LeftToRight},   {"EN", false, Qt::LeftToRight},
        {"NTV", false, Qt::LeftToRight}, {"RUS", false, Qt::LeftToRight},
    };
    for (const Case &c : cases) {
        // The result is ignored because no language files are written here: the direction follows
        // the code even when there is nothing to load.
        Localizer::SetLanguage(QString::fromLatin1(c.code), c.leftToRightView);
        EXPECT_EQ(QGuiApplication::layoutDirection(), c.expected) << c.code;
    }
    Localizer::SetLanguage(Localizer::NativeLanguage());
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight);
}

TEST(ShippedLanguageFile, EnglishCoversTheMessageBox)
{
    const QString path = TestSourcePath(QStringLiteral("resources/Resource/BrevonRuvo.EN.lng"));
    LanguageFile f;
    ASSERT_TRUE(f.Load(path)) << path.toStdString();
    EXPECT_GT(f.StringCount(), 20);
    // A sample of common texts; the literals are UTF-8 and must be decoded as such to match the
    // keys.
    for (const char *text : {"Tamam", "Vazgeç", "Evet", "Hayır", "Dikkat", "Uyarı", "Hata",
                             "Bu barkoda sahip malzeme bulunamadı.", "Cari kartı seçilmelidir."})
        EXPECT_FALSE(f.String(QString::fromUtf8(text)).isEmpty()) << text;
    QString caption;
    EXPECT_TRUE(
        f.Caption(QStringLiteral("TfmMessageBox"), QStringLiteral("lblButtons_Vazgec"), caption));
    // Both sides end in a space, which shows that the shipped file keeps blanks that belong to a
    // text.
    EXPECT_EQ(f.String(QStringLiteral("Geçersiz parametre adı: ")),
              QStringLiteral("Invalid parameter name: "));
}

TEST_F(LocalizerTest, QtsOwnDialogsFollowTheLanguage)
{
    struct Case
    {
        const char *code;
        const char *cancel;
    };
    // Azerbaijani has no Qt translation: the Turkish one matches the untranslated screens.
    const QList<Case> cases{{"RUS", "Отмена"},
                            {"DE", "Abbrechen"},
                            {"EN", "Cancel"},
                            {"AZ", "İptal"},
                            {"NTV", "İptal"}};
    for (const Case &c : cases) {
        const QString code = QString::fromLatin1(c.code);
        // SetLanguage fails without a file, so a dummy entry is written. The Cancel text isn't in
        // it and therefore has to come from Qt's own translations.
        if (code != Localizer::NativeLanguage())
            Write(code, "[Strings]\nTamam=x\n");
        ASSERT_TRUE(Localizer::SetLanguage(code)) << c.code;
        // Created anew after each switch, so the button takes its text in the language just set.
        QDialogButtonBox box(QDialogButtonBox::Cancel);
        EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), QString::fromUtf8(c.cancel))
            << c.code;
    }
}
