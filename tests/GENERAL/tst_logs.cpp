/*
 * Exercises the daily log files, the masking of secrets in them, the version text and the
 * translation of designs by language number. The log tests share a fixture that points the session
 * at a temporary folder and installs a fixed clock, so file names and time stamps can be compared
 * byte by byte. Log calls on the main thread see the session directly, while worker threads see
 * the values last handed over by PublishSession, so a test must publish before it starts a worker.
 * The remaining tests call pure formatting functions or apply a language file to a small widget.
 */
#include <gtest/gtest.h>

#include "QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include "Logs.h"
#include "MessageHelpers.h"
#include "ScriptedMessages.h"
#include "app/Deployment.h"
#include "RoutinesForms.h"
#include "Session.h"
#include "TestFixtures.h"
#include "app/Clock.h"
#include "localizer/Localizer.h"

namespace {

// Session and clock are global, so this fixture saves the session, replaces both for one test and
// puts them back afterwards.
class LogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_saved = Session();
        Session().LogFolder = m_folder.Path();
        // The clock is installed by address, so TearDown has to uninstall it before the fixture
        // and its m_clock are destroyed.
        Clock::Install(&m_clock);
    }
    void TearDown() override
    {
        Clock::Install(nullptr);
        Session() = m_saved;
        // Restoring the session alone would leave this test's values in the published copy, where
        // workers of a later test would find them.
        PublishSession();
    }
    QByteArray Read(const QString &name) const
    {
        QFile f(m_folder.File(name));
        // The marker makes a missing file differ from an empty one, and a failed comparison then
        // shows which of the two happened.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    bool Exists(const QString &name) const { return QFile::exists(m_folder.File(name)); }
    QByteArray ReadFile(const QString &name) const { return Read(name); }

    TempProgramFolder m_folder;
    ScriptedMessages m_messages;
    // One second before midnight: a single Advance(1000) moves the log to the file of 3 March.
    FixedClock m_clock{QDateTime(QDate(2026, 3, 2), QTime(23, 59, 59))};
    SessionValues m_saved;
};

} // namespace

TEST_F(LogsTest, LinesGoToTheDayFileAndMidnightStartsANewOne)
{
    WriteEcrLog(QStringLiteral("İstek: <Satış/>"));
    m_clock.Advance(1000);
    WriteEcrLog(QStringLiteral("Cevap: tamam"));
    m_clock.Advance(1000);
    WriteEcrLog(QStringLiteral("ikinci satır"));

    // The day in the file name and the day in the line must come from the same clock. The first
    // line stays alone in 020326, and the two after midnight share 030326.
    EXPECT_EQ(Read(QStringLiteral("EcrLog020326.txt")),
              QByteArray("02.03.2026 23:59:59 - İstek: <Satış/>\r\n"));
    EXPECT_EQ(Read(QStringLiteral("EcrLog030326.txt")),
              QByteArray("03.03.2026 00:00:00 - Cevap: tamam\r\n"
                         "03.03.2026 00:00:01 - ikinci satır\r\n"));
}

TEST_F(LogsTest, AppendingKeepsTheFileAListOfLines)
{
    QFile f(m_folder.File(QStringLiteral("EcrLog020326.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The last line has no line break. The writer must add one before its own text, or the new
    // entry would be glued to "yarım kalan".
    f.write("eski satır\r\nyarım kalan");
    f.close();
    WriteEcrLog(QStringLiteral("yeni"));
    EXPECT_EQ(Read(QStringLiteral("EcrLog020326.txt")),
              QByteArray("eski satır\r\nyarım kalan\r\n02.03.2026 23:59:59 - yeni\r\n"));
}

TEST_F(LogsTest, DebugLogOnlyWhenSwitchedOn)
{
    Session().DebugLogAcik = false;
    WriteDebugLog(QStringLiteral("Kaydet initialize"));
    EXPECT_FALSE(Exists(QStringLiteral("DebugLog020326.txt")));

    Session().DebugLogAcik = true;
    WriteDebugLog(QStringLiteral("Kaydet initialize"));
    EXPECT_EQ(Read(QStringLiteral("DebugLog020326.txt")),
              QByteArray("02.03.2026 23:59:59 - Kaydet initialize\r\n"));
    // The two logs keep separate files: a debug line must not create the other one.
    EXPECT_FALSE(Exists(QStringLiteral("EcrLog020326.txt")));
}

TEST_F(LogsTest, WorkersFollowThePublishedValues)
{
    Session().DebugLogAcik = false;
    PublishSession();
    // The main session now says true and the published copy still says false, so the result shows
    // which of them a worker reads.
    Session().DebugLogAcik = true; // not published yet
    const auto onWorker = [] {
        QThread *t = QThread::create([] { WriteDebugLog(QStringLiteral("işçi")); });
        t->start();
        // Waiting first makes the file complete before it is checked, and a QThread must not be
        // deleted while it is still running.
        t->wait();
        delete t;
    };
    onWorker();
    EXPECT_FALSE(Exists(QStringLiteral("DebugLog020326.txt")));
    PublishSession();
    onWorker();
    EXPECT_EQ(Read(QStringLiteral("DebugLog020326.txt")),
              QByteArray("02.03.2026 23:59:59 - işçi\r\n"));
}

TEST(LogMasking, SecretsBecomeStars)
{
    struct Case
    {
        const char *text;
        const char *key;
        QStringList secrets;
        const char *expected;
    };
    // Each case gives the text, the login key, the other secrets and the result. The key is
    // replaced even inside a longer word, while other secrets must stand alone: with "1" as a
    // secret, ">1<" is masked and "12,50" is not. Empty secrets match nothing. If "34" were
    // replaced before "123456", the result would be "12******56" and leave parts of the longer
    // secret readable.
    const QList<Case> cases{
        {"<Login Key=\"K3Y\"/><Sale Key=\"K3Y\"/>",
         "K3Y",
         {},
         "<Login Key=\"******\"/><Sale Key=\"******\"/>"},
        {"anahtar yok K3Y", "", {}, "anahtar yok K3Y"},
        {"kasiyer 1234 admin 99887766", "", {"1234", "99887766"}, "kasiyer ****** admin ******"},
        // The longer secret is masked whole, not around a shorter one inside it.
        {"pwd=123456", "", {"34", "123456"}, "pwd=******"},
        {"boş şifreler dokunmaz", "", {"", ""}, "boş şifreler dokunmaz"},
        // A short password stays readable inside amounts and words, never alone.
        {"<Pwd>1</Pwd><Amount>12,50</Amount> 1",
         "",
         {"1"},
         "<Pwd>******</Pwd><Amount>12,50</Amount> ******"},
        {"sa:sa Satış sa", "", {"sa"}, "******:****** Satış ******"},
        // The login key goes wherever it is.
        {"token=abcK3Yxyz", "K3Y", {}, "token=abc******xyz"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(LogMetniniMaskele(QString::fromUtf8(c.text), QString::fromUtf8(c.key), c.secrets),
                  QString::fromUtf8(c.expected));
    }
}

TEST_F(LogsTest, BothLogsMaskTheSessionSecrets)
{
    // Every value set here must vanish from the log without being passed to the write call; the
    // writers collect them from the session. A new secret field in the session needs the same
    // treatment and a line in this test.
    Session().FiscalServerLoginKey = QStringLiteral("ZX-SECRET");
    Session().CASHREGISTERCASHIERPWD = QStringLiteral("4321");
    Session().CASHREGISTERADMINPWD = QStringLiteral("adm1n");
    Session().CASHREGISTERXZPASSWORD = QStringLiteral("7777");
    Session().CashBox.ECRPWD = QStringLiteral("kutu");
    Session().ErpSql.SQLUSERPWD = QStringLiteral("erp-pw");
    // This list takes secrets that have no session field of their own, and its entries are masked
    // like the rest.
    Session().LogMaskedSecrets = {QStringLiteral("servis")};
    Session().DebugLogAcik = true;
    WriteEcrLog(QStringLiteral("<Req Key=\"ZX-SECRET\" Pwd=\"4321\" Z=\"7777\"/>"));
    WriteDebugLog(QStringLiteral("adm1n kutu erp-pw servis"));
    EXPECT_EQ(Read(QStringLiteral("EcrLog020326.txt")),
              QByteArray("02.03.2026 23:59:59 - <Req Key=\"******\" Pwd=\"******\" "
                         "Z=\"******\"/>\r\n"));
    EXPECT_EQ(Read(QStringLiteral("DebugLog020326.txt")),
              QByteArray("02.03.2026 23:59:59 - ****** ****** ****** ******\r\n"));
}

TEST_F(LogsTest, TwoThreadsLoseNoLine)
{
    constexpr int kLines = 2000;
    Session().DebugLogAcik = true;
    // The workers need the temporary folder from SetUp in the published copy, so this has to come
    // before they start.
    PublishSession();
    const auto writer = [](const char *who) {
        return QThread::create([who] {
            for (int i = 0; i < kLines; ++i)
                WriteEcrLog(QStringLiteral("%1 %2").arg(QLatin1String(who)).arg(i));
        });
    };
    QThread *a = writer("a");
    QThread *b = writer("b");
    a->start();
    b->start();
    // The main thread writes at the same time as both workers, so three writers compete for one
    // file.
    for (int i = 0; i < kLines; ++i)
        WriteEcrLog(QStringLiteral("ui %1").arg(i));
    a->wait();
    b->wait();
    delete a;
    delete b;

    // Every line ends in a line feed, so splitting 6000 lines gives 6001 parts, the last of them
    // empty.
    const QList<QByteArray> lines = Read(QStringLiteral("EcrLog020326.txt")).split('\n');
    ASSERT_EQ(lines.size(), 3 * kLines + 1);
    EXPECT_TRUE(lines.last().isEmpty());
    // Holds the number expected next from each writer. A name seen for the first time starts at 0,
    // because operator[] inserts a default value.
    QHash<QByteArray, int> next;
    for (int i = 0; i < 3 * kLines; ++i) {
        const QByteArray &line = lines[i];
        ASSERT_TRUE(line.startsWith("02.03.2026 23:59:59 - ") && line.endsWith('\r'))
            << line.data();
        // The stamp "02.03.2026 23:59:59 - " is 22 characters long and the line still ends in a
        // carriage return. Cutting both off leaves, for example, "a 17", which splits into writer
        // and number.
        const QList<QByteArray> parts = line.mid(22).chopped(1).split(' ');
        ASSERT_EQ(parts.size(), 2) << line.data();
        // Each writer's lines arrive whole and in its own order.
        EXPECT_EQ(parts[1].toInt(), next[parts[0]]++) << line.data();
    }
    // The order check would not notice lines missing at a writer's end; these totals do.
    EXPECT_EQ(next.value("a"), kLines);
    EXPECT_EQ(next.value("b"), kLines);
    EXPECT_EQ(next.value("ui"), kLines);
}

TEST_F(LogsTest, AFailingWriteNeverReachesTheCaller)
{
    // A plain file takes the name that the log path needs as a folder, so neither the folder nor
    // the log file can be created.
    QFile blocker(m_folder.File(QStringLiteral("notafolder")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Session().LogFolder = m_folder.File(QStringLiteral("notafolder/Log/"));
    Session().DebugLogAcik = true;
    EXPECT_NO_THROW(WriteEcrLog(QStringLiteral("kaybolur")));
    EXPECT_NO_THROW(WriteDebugLog(QStringLiteral("kaybolur")));
}

TEST(LogFileNames, DayMonthAndTwoDigitYear)
{
    // The separator is added only where the folder lacks one: both "/till/Log/" and "/till/Log"
    // give one slash before the name.
    EXPECT_EQ(GunlukLogDosyasiAdi(QStringLiteral("/till/Log/"), QStringLiteral("EcrLog"),
                                  QDate(2026, 3, 3)),
              QStringLiteral("/till/Log/EcrLog030326.txt"));
    EXPECT_EQ(GunlukLogDosyasiAdi(QStringLiteral("/till/Log"), QStringLiteral("DebugLog"),
                                  QDate(2031, 12, 25)),
              QStringLiteral("/till/Log/DebugLog251231.txt"));
    // Without a log folder the name has no folder part.
    EXPECT_EQ(GunlukLogDosyasiAdi(QString(), QStringLiteral("EcrLog"), QDate(2026, 1, 9)),
              QStringLiteral("EcrLog090126.txt"));
}

TEST(ProgramVersion, TwoDigitsAfterTheMajor)
{
    struct Case
    {
        int major, minor, release, build;
        const char *expected;
    };
    // Minor, release and build always take two characters: 1 is padded to "01", 123 is cut to "12"
    // and 2024 to "20". The major number keeps its own length.
    const QList<Case> cases{
        {3, 1, 2, 45, "v3.01.02.45"},
        {1, 0, 0, 1, "v1.00.00.01"},
        {12, 10, 99, 0, "v12.10.99.00"},
        {2, 123, 7, 2024, "v2.12.07.20"}, // a longer number keeps its first two digits
    };
    for (const Case &c : cases)
        EXPECT_EQ(ProgramVersiyonuBicimle(c.major, c.minor, c.release, c.build),
                  QString::fromLatin1(c.expected));
    // The real version changes with each release, so only its shape is checked.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^v\\d+\\.\\d\\d\\.\\d\\d\\.\\d\\d$"))
                    .match(ProgramVersiyonuGetir())
                    .hasMatch())
        << ProgramVersiyonuGetir().toStdString();
}

namespace {

// Builds a design with one label and, on request, the English language file that translates it.
class DesignLanguageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // This name selects the section [Form rptSatisFisi] in the language file, and the label's
        // name selects the line inside it. Renaming either one here without the file text would
        // leave the label untranslated.
        m_design.setObjectName(QStringLiteral("rptSatisFisi"));
        m_title = new QLabel(QStringLiteral("Toplam"), &m_design);
        m_title->setObjectName(QStringLiteral("lblToplam"));
    }
    // The chosen language is global and would otherwise leak into later tests.
    void TearDown() override { Localizer::SetLanguage(Localizer::NativeLanguage()); }
    void WriteEnglish()
    {
        QDir().mkpath(m_folder.File(QStringLiteral("Resource")));
        // The file is closed and its text flushed when f goes out of scope at the end of this
        // helper, before a test applies the language.
        QFile f(m_folder.File(QStringLiteral("Resource/BrevonRuvo.EN.lng")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Strings]\nYalnız=Only\n[Form rptSatisFisi]\nlblToplam=Total\n");
    }

    TempProgramFolder m_folder;
    QWidget m_design;
    // The design is the label's parent and deletes it, so there is no delete here.
    QLabel *m_title = nullptr;
};

} // namespace

TEST_F(DesignLanguageTest, DilUygulaTranslatesOnlyWithTheLanguageFile)
{
    DilUygula(&m_design, 2);
    EXPECT_EQ(m_title->text(), QStringLiteral("Toplam")) << "no English file yet";
    WriteEnglish();
    // The first attempt without a file must not be remembered: the same call succeeds once the
    // file exists.
    DilUygula(&m_design, 2);
    EXPECT_EQ(m_title->text(), QStringLiteral("Total"));
    // Numbers 0 and 10 and a null design are ignored. The label keeps "Total" from the previous
    // call, and the null pointer must not crash.
    DilUygula(&m_design, 0);
    DilUygula(&m_design, 10);
    DilUygula(nullptr, 2);
    EXPECT_EQ(m_title->text(), QStringLiteral("Total"));
    // 1: the native texts, with or without language files.
    DilUygula(&m_design, 1);
    EXPECT_EQ(m_title->text(), QStringLiteral("Toplam"));
}

TEST_F(DesignLanguageTest, DileGoreKaynakMetni)
{
    WriteEnglish();
    struct Case
    {
        int language;
        const char *expected;
    };
    // Language 0 returns the first argument untouched. For the other numbers the second argument
    // is the key: 2 finds "Only" in the English file, and a number without a file or outside the
    // range falls back to the key itself.
    const QList<Case> cases{
        {0, "verilen"}, {1, "Yalnız"}, {2, "Only"},    {3, "Yalnız"}, // no Azerbaijani file
        {7, "Yalnız"},  {8, "Yalnız"}, {-1, "Yalnız"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(
            DileGoreKaynakMetni(QStringLiteral("verilen"), QStringLiteral("Yalnız"), c.language),
            QString::fromUtf8(c.expected))
            << c.language;
}

TEST_F(LogsTest, TheApplicationLogKeepsEveryMessageAndItsAnswerMasked)
{
    Session().Local_Password = QStringLiteral("s3cret");
    ShowWarningMessage(QStringLiteral("Veritabanı bağlantısı sağlanamadı.\nparola s3cret yanlış"));
    // The answer must be queued before the question is asked, as nobody is there to click.
    m_messages.Answer(mrNo);
    EvetHayirSor(QStringLiteral("Devam edilsin mi?"));
    WriteAppLog(QStringLiteral("Program kapandı (çıkış kodu 0)."));
    // Always on, in the program folder's Log/, whatever the session's log folder says.
    const QByteArray log = ReadFile(QStringLiteral("Log/AppLog020326.txt"));
    // A line feed inside the message stays bare; only the end of the entry gets the carriage
    // return and line feed. The password is masked in the middle of the text.
    EXPECT_TRUE(log.contains("23:59:59 - Veritabanı bağlantısı sağlanamadı.\nparola ****** "
                             "yanlış\r\n"))
        << log.toStdString();
    EXPECT_TRUE(log.contains("Devam edilsin mi? → Hayır\r\n")) << log.toStdString();
    EXPECT_TRUE(log.contains("Program kapandı (çıkış kodu 0).\r\n"));
    EXPECT_FALSE(log.contains("s3cret"));
}

TEST_F(LogsTest, DailyLogsOlderThanTheRetentionGo)
{
    QDir(m_folder.Path()).mkpath(QStringLiteral("Log"));
    // A file goes only if its name is a known log prefix, a real date and .txt, and that date is
    // before the limit. 999999 is no date, Notes is no known log and .bak is another ending, so
    // those stay however old they look.
    const struct
    {
        const char *name;
        bool stays;
    } files[] = {
        {"AppLog010326.txt", true},  {"AppLog310126.txt", true},   {"AppLog300126.txt", false},
        {"EcrLog150225.txt", false}, {"DebugLog010226.txt", true}, {"DebugLog311225.txt", false},
        {"AppLog999999.txt", true},  {"Notes150225.txt", true},    {"EcrLog150225.bak", true},
    };
    for (const auto &f : files) {
        QFile file(m_folder.File(QStringLiteral("Log/") + QLatin1String(f.name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // 30 days before 2 March 2026 is 31 January: that day's file still stays.
    EXPECT_EQ(LogSaklamaGunu(), 30);
    // The return value counts the deleted files: AppLog300126, EcrLog150225 and DebugLog311225.
    EXPECT_EQ(EskiLoglariSil(m_folder.File(QStringLiteral("Log")), 30, m_clock.Now().date()), 3);
    for (const auto &f : files)
        EXPECT_EQ(Exists(QStringLiteral("Log/") + QLatin1String(f.name)), f.stays) << f.name;

    // The setting of the deployment file decides, and the log applies it itself once a day.
    ASSERT_TRUE(Deployment::SetValue(QStringLiteral("LogRetentionDays"), QStringLiteral("1")));
    EXPECT_EQ(LogSaklamaGunu(), 1);
    // With one day of retention the limit on 3 March is 2 March, so the file of 1 March is now too
    // old.
    m_clock.Advance(1000); // 3 March
    // No explicit clean-up call follows: the first write of the new day has to remove the old file
    // by itself.
    WriteAppLog(QStringLiteral("yeni gün"));
    EXPECT_FALSE(Exists(QStringLiteral("Log/AppLog010326.txt")));
    EXPECT_TRUE(Exists(QStringLiteral("Log/AppLog030326.txt")));
}
