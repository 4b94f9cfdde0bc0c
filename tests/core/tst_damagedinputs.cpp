/*
 * Breaks files of a till's program folder one at a time, starts the till again in the same process
 * and compares the recorded messages with a table. In DamagedInputs, Backup() keeps a good copy,
 * Damage_() replaces the file, Start() drops the old TDM and loads anew, and Restore() puts the
 * copy back before the next case. The TDM, the session values, the language, the busy hook and the
 * umask belong to the process, so what a test changes there has to be undone. The last tests check
 * a locked store and the modes of new files.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>

#include "Connections.h"
#include "Logs.h"
#include "Startup.h"
#include "db/Query.h"
#include "localizer/Localizer.h"
#include "tst_startup_fixture.h"

// What the till says about each damaged file at start-up: the connection
// settings, the store, the till's own settings, the screen settings, the
// registry and a language file, each empty, garbage, in the wrong encoding,
// cut short, a folder in its place, unreadable or huge.

namespace {

// A new kind needs a case in Name() and in Damage_(), a row in each table of the tests and a place
// in the array `all` further down.
enum class Damage { Missing, Empty, Garbage, WrongEncoding, Truncated, Folder, Unreadable, Huge };

const char *Name(Damage d)
{
    switch (d) {
    case Damage::Missing:
        return "missing";
    case Damage::Empty:
        return "empty";
    case Damage::Garbage:
        return "garbage";
    case Damage::WrongEncoding:
        return "wrong encoding";
    case Damage::Truncated:
        return "truncated";
    case Damage::Folder:
        return "folder in place of the file";
    case Damage::Unreadable:
        return "unreadable";
    case Damage::Huge:
        return "huge";
    }
    return "";
}

// The superuser reads a file of mode 000 all the same.
bool CanMakeUnreadable()
{
    return ::geteuid() != 0;
}

// Damages `path`; a text file is cut right after the "=" of its first value.
void Damage_(const QString &path, Damage d)
{
    QFile file(path);
    QByteArray original;
    if (file.open(QIODevice::ReadOnly))
        original = file.readAll();
    file.close();
    // One of the two takes effect, remove() on a file and rmdir() on an empty folder, and frees
    // the name; mkdir() below would fail on a name in use.
    QFile::remove(path);
    QDir().rmdir(path);
    const auto write = [&](const QByteArray &bytes) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    };
    switch (d) {
    case Damage::Missing:
        break;
    case Damage::Empty:
        write(QByteArray());
        break;
    case Damage::Garbage:
        write("Bu bir ayar dosyası değil.\n=== ]]] [[[\nx\n");
        break;
    case Damage::WrongEncoding: {
        // The output starts with the bytes FF FE, which cannot occur in UTF-8, so a reader that
        // checks the encoding has to notice.
        QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
        write(utf16.encode(QString::fromUtf8(original)));
        break;
    }
    case Damage::Truncated: {
        // In a file with the lines "[S]" and "A=1" the "=" is at index 5 and six bytes stay, so
        // the file ends in "A=": a key with no value and no line end. A text without any "=" is
        // cut to half its length.
        const qsizetype eq = original.indexOf('=');
        write(original.left(eq >= 0 ? eq + 1 : original.size() / 2));
        break;
    }
    case Damage::Folder:
        ASSERT_TRUE(QDir().mkdir(path));
        break;
    case Damage::Unreadable:
        // The content stays good and only the mode goes, so the refusal can come from nothing but
        // the access.
        write(original);
        ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::Permissions()));
        break;
    case Damage::Huge: {
        // 3 * 1024 * 1024 is 3145728, the size the messages below name.
        write(QByteArray(3 * 1024 * 1024, 'x'));
        break;
    }
    }
}

const QString kFailed = QStringLiteral("Veritabanı bağlantısı sağlanamadı.\n");

class DamagedInputs : public DemoTillTest
{
protected:
    void TearDown() override
    {
        // A test that an ASSERT stops between Damage_() and Restore() can leave a file of mode
        // 000; its owner gets access back before the base class does its part.
        for (const QString &name : {QStringLiteral("DBConn.cfg"), QStringLiteral("Store.db"),
                                    QStringLiteral("BVSettings.cfg")})
            QFile::setPermissions(m_folder.File(name),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        DemoTillTest::TearDown();
    }
    // Starts the connection again from nothing, as a fresh start would.
    bool Start()
    {
        // The old TDM goes first, so nothing it held from an earlier start is carried into this
        // one, and the cleared messages leave just what this start says.
        delete TDM::Instance();
        m_messages.Clear();
        return LoadDbConnSettings();
    }
    void Backup(const QString &name)
    {
        // QFile::copy() does not overwrite, so an older copy has to go first.
        QFile::remove(m_folder.File(name + QStringLiteral(".good")));
        ASSERT_TRUE(
            QFile::copy(m_folder.File(name), m_folder.File(name + QStringLiteral(".good"))));
    }
    void Restore(const QString &name)
    {
        // The journals of a damaged store must not meet the good one.
        delete TDM::Instance();
        const QString path = m_folder.File(name);
        QFile::remove(path + QStringLiteral("-wal"));
        QFile::remove(path + QStringLiteral("-shm"));
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // Whatever the damage left, file or folder, has to be off the name, since the copy fails
        // on one that exists.
        QFile::remove(path);
        QDir().rmdir(path);
        ASSERT_TRUE(QFile::copy(path + QStringLiteral(".good"), path));
    }
};

} // namespace

TEST_P(DamagedInputs, ConnectionSettingsFileIsRefusedWithItsFault)
{
    const struct
    {
        Damage damage;
        QStringList messages; // a message ending in "…" is matched by its start
    } cases[] = {
        {Damage::Missing,
         {QStringLiteral("Veritabanı bağlantı ayarları yapılmalıdır."),
          kFailed + QStringLiteral("Veritabanı sunucusu belirtilmemiş.")}},
        {Damage::Empty,
         {kFailed + QStringLiteral("DBConn.cfg beklenen biçimde değil: [DBSettings] bölümü "
                                   "bulunamadı.")}},
        {Damage::Garbage,
         {kFailed + QStringLiteral("DBConn.cfg beklenen biçimde değil: [DBSettings] bölümü "
                                   "bulunamadı.")}},
        {Damage::WrongEncoding,
         {kFailed + QStringLiteral("DBConn.cfg geçerli bir UTF-8 metni değil.")}},
        {Damage::Truncated,
         {kFailed + QStringLiteral("DBConn.cfg beklenen biçimde değil: Local_ServerName değeri "
                                   "okunamadı (satır 2).")}},
        {Damage::Folder, {kFailed + QStringLiteral("DBConn.cfg bir dosya değil.")}},
        {Damage::Unreadable, {kFailed + QStringLiteral("DBConn.cfg okunamadı: …")}},
        {Damage::Huge, {kFailed + QStringLiteral("DBConn.cfg çok büyük (3145728 bayt).")}},
    };
    const QString file = QStringLiteral("DBConn.cfg");
    Backup(file);
    for (const auto &c : cases) {
        SCOPED_TRACE(Name(c.damage));
        if (c.damage == Damage::Unreadable && !CanMakeUnreadable())
            continue;
        Damage_(m_folder.File(file), c.damage);
        EXPECT_FALSE(Start());
        const QStringList shown = m_messages.Texts();
        ASSERT_EQ(shown.size(), c.messages.size()) << shown.join(QLatin1Char('|')).toStdString();
        for (int i = 0; i < shown.size(); ++i) {
            const QString &expected = c.messages.at(i);
            // 0x2026 is the "…" itself; chopped(1) drops it, and the reason that follows the
            // prefix is left open.
            if (expected.endsWith(QChar(0x2026)))
                EXPECT_TRUE(shown.at(i).startsWith(expected.chopped(1)))
                    << shown.at(i).toStdString();
            else
                EXPECT_EQ(shown.at(i), expected);
        }
        // Never taken for a connection to a server without a name.
        EXPECT_EQ(LocalConnection(), nullptr);
        Restore(file);
    }
    EXPECT_TRUE(Start()) << m_messages.Texts().join(QLatin1Char('|')).toStdString();
}

TEST_P(DamagedInputs, StoreFileNamesItsFault)
{
    if (GetParam() != QLatin1String("sqlite"))
        GTEST_SKIP() << "the store file is SQLite's";
    const struct
    {
        Damage damage;
        // The Turkish texts are the till's own; the English pieces are parts of SQLite's error
        // texts, such as "file is not a database" and "database disk image is malformed".
        const char *reason; // part of the line after the Part's text
    } cases[] = {
        {Damage::Missing, "Veritabanı dosyası bulunamadı: "},
        // Refused before it is opened: an open would write the journal mode into it.
        {Damage::Empty, "Veritabanı dosyası boş: "},
        {Damage::Garbage, "not a database"},
        {Damage::WrongEncoding, "not a database"},
        {Damage::Truncated, "malformed"},
        {Damage::Folder, "Veritabanı dosyası geçerli bir dosya değil: "},
        {Damage::Unreadable, "unable to open"},
        {Damage::Huge, "not a database"},
    };
    const QString file = QStringLiteral("Store.db");
    Backup(file);
    for (const auto &c : cases) {
        SCOPED_TRACE(Name(c.damage));
        if (c.damage == Damage::Unreadable && !CanMakeUnreadable())
            continue;
        // Damage_() would cut a binary file at a chance "=" byte; halving it keeps the header and
        // makes the fault lie in the missing pages.
        if (c.damage == Damage::Truncated) {
            // A store cut short after its schema: the first read of the rows fails.
            QFile f(m_folder.File(file));
            ASSERT_TRUE(f.resize(f.size() / 2));
        } else {
            Damage_(m_folder.File(file), c.damage);
        }
        EXPECT_FALSE(Start());
        ASSERT_FALSE(m_messages.Texts().isEmpty());
        const QString last = m_messages.Texts().last();
        EXPECT_TRUE(last.startsWith(kFailed)) << last.toStdString();
        EXPECT_TRUE(last.contains(QString::fromUtf8(c.reason))) << last.toStdString();
        if (c.damage == Damage::Missing) {
            EXPECT_FALSE(QFile::exists(m_folder.File(file))); // never made empty
        }
        Restore(file);
    }
    // The store as a link to a device is no store either.
    QFile::remove(m_folder.File(file));
    // /dev/null opens and reads as empty. The expected text is the one for a folder, not the one
    // for an empty file, so the kind of file has to win over its size.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), m_folder.File(file)));
    EXPECT_FALSE(Start());
    EXPECT_TRUE(m_messages.Texts().last().startsWith(
        kFailed + QStringLiteral("Veritabanı dosyası geçerli bir dosya değil: ")));
    // The link has to go before Restore(), whose setPermissions() follows links and would reach
    // the device itself.
    QFile::remove(m_folder.File(file));
    Restore(file);
    EXPECT_TRUE(Start()) << m_messages.Texts().join(QLatin1Char('|')).toStdString();
}

TEST_P(DamagedInputs, TillSettingsFileFallsBackToItsDefaultsAndSaysWhy)
{
    const QString defaults = QStringLiteral("\nAyarların varsayılan değerleri kullanılıyor.");
    // Kinds that still read as text without a usable value pass in silence; the truncated one too,
    // as its first key has lost its value. Kinds that cannot be read as text at all bring one
    // warning.
    const struct
    {
        Damage damage;
        QString warning; // empty: the file reads as one without values
    } cases[] = {
        {Damage::Missing, QString()},
        {Damage::Empty, QString()},
        {Damage::Garbage, QString()},
        {Damage::WrongEncoding,
         QStringLiteral("BVSettings.cfg geçerli bir UTF-8 metni değil.") + defaults},
        {Damage::Truncated, QString()},
        {Damage::Folder, QStringLiteral("BVSettings.cfg bir dosya değil.") + defaults},
        {Damage::Unreadable,
         QStringLiteral("BVSettings.cfg okunamadı: Permission denied") + defaults},
        {Damage::Huge, QStringLiteral("BVSettings.cfg çok büyük (3145728 bayt).") + defaults},
    };
    const QString file = QStringLiteral("BVSettings.cfg");
    Backup(file);
    for (const auto &c : cases) {
        SCOPED_TRACE(Name(c.damage));
        if (c.damage == Damage::Unreadable && !CanMakeUnreadable())
            continue;
        Damage_(m_folder.File(file), c.damage);
        // The start goes on; the terminal check then stops it for the missing register code.
        EXPECT_TRUE(Start());
        // Compared as a whole list and before the terminal check, so that nothing extra said by
        // the start slips through and nothing said by the check is counted.
        EXPECT_EQ(m_messages.Texts(), c.warning.isEmpty() ? QStringList() : QStringList{c.warning});
        EXPECT_TRUE(Session().KSCODE.isEmpty());
        EXPECT_FALSE(TerminalTanimiKontrol());
        Restore(file);
    }
}

RUVO_ENGINE_TEST_SUITE(DamagedInputs);

// Works without Backup(): each round writes the three files good, damages each right after and
// checks its reader, so no round depends on the one before.
TEST(DamagedInputsWithoutStore, ScreenSettingsRegistryAndLanguageFiles)
{
    TempProgramFolder folder;
    ScriptedMessages messages;
    const Damage all[] = {Damage::Missing,       Damage::Empty,     Damage::Garbage,
                          Damage::WrongEncoding, Damage::Truncated, Damage::Folder,
                          Damage::Unreadable,    Damage::Huge};
    const QString misc = folder.File(QStringLiteral("MiscSettings.cfg"));
    const QString registry = UserRegistry::FilePath();
    const QString resource = folder.File(QStringLiteral("Resource"));
    ASSERT_TRUE(QDir().mkpath(resource));
    Localizer::SetFolder(resource + QLatin1Char('/'));
    const QString language =
        resource + QLatin1Char('/') + Localizer::FileName(QStringLiteral("EN"));
    for (const Damage d : all) {
        SCOPED_TRACE(Name(d));
        if (d == Damage::Unreadable && !CanMakeUnreadable())
            continue;
        messages.Clear();
        {
            QFile f(misc);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            // The good file asks for the monitor, so false below is the work of the damage; cut
            // after its "=", for example, it ends in "MonitorInfo=".
            f.write("[ScreenSettings]\r\nMonitorInfo=1\r\n");
        }
        Damage_(misc, d);
        // The second monitor stays off, without a word.
        EXPECT_FALSE(IkinciMonitorAyariniOku());

        KayitaDegerYaz(QStringLiteral("SOFTWARE\\Brevon Ruvo"), QStringLiteral("CLIENTTASKNUMBER"),
                       QStringLiteral("3"));
        Damage_(registry, d);
        // The task number is asked for again.
        int asked = 0;
        // The callback takes the place of the question to the user; the damaged file must lead to
        // exactly one call and to false, although a 3 had been stored.
        EXPECT_FALSE(IstemciGorevNumarasiniHazirla([&] { ++asked; }));
        EXPECT_EQ(asked, 1);

        {
            QFile f(language);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("[Strings]\nKasiyer Kodu=Cashier Code\n");
        }
        Damage_(language, d);
        // Without a language file the native texts stay; one that is there but
        // cannot be opened says "Hata" with the file; one that opens translates what it can.
        const bool fails = d == Damage::Unreadable;
        Localizer::SetLanguage(Localizer::NativeLanguage());
        EXPECT_EQ(DilDegistir(1, true), !fails);
        EXPECT_EQ(messages.Texts(),
                  fails ? QStringList{QStringLiteral("Hata :Dil dosyası okunamadı: ") +
                                      QDir::toNativeSeparators(language) +
                                      QStringLiteral(" (Permission denied)")}
                        : QStringList());
        // Holds in every round, also where the file opens: cut after "Kasiyer Kodu=", the entry
        // has an empty value, and that must not blank the text.
        EXPECT_EQ(Localizer::Text(QStringLiteral("Kasiyer Kodu")), QStringLiteral("Kasiyer Kodu"));

        for (const QString &path : {misc, registry, language}) {
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            QFile::remove(path);
            QDir().rmdir(path);
        }
    }
    Localizer::SetLanguage(Localizer::NativeLanguage());
}

// The store file held by another program: the start waits a few seconds with
// its windows painted, then names the cause.
namespace {
int g_busyCalls = 0;
void CountBusyCall(int waitedMs)
{
    if (waitedMs >= 0)
        ++g_busyCalls;
}
} // namespace

TEST_P(DamagedInputs, LockedStoreEndsTheStartInSecondsAndNamesTheLock)
{
    if (GetParam() != QLatin1String("sqlite"))
        GTEST_SKIP() << "a file lock is SQLite's";
    ConnectionSettings cs;
    cs.server = QStringLiteral("sqlite:Store.db");
    cs.baseFolder = m_folder.Path();
    QString error;
    auto other = Database::Connect(cs, error);
    ASSERT_TRUE(other) << error.toStdString();
    // In WAL mode an exclusive transaction still lets others read; with a rollback journal it
    // shuts out readers too, so the start cannot get at the data at all.
    ASSERT_TRUE(other->Exec(QStringLiteral("PRAGMA journal_mode=DELETE")));
    ASSERT_TRUE(other->Exec(QStringLiteral("BEGIN EXCLUSIVE")));
    Database::SetBusyWaitHook(&CountBusyCall);
    g_busyCalls = 0;
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(Start());
    // Start() has to give up by itself, since the lock is held until the ROLLBACK below; more than
    // 10 counted calls show that it came back to the hook again and again while it waited.
    EXPECT_LT(t.elapsed(), 20000);
    EXPECT_GT(g_busyCalls, 10);
    ASSERT_FALSE(m_messages.Texts().isEmpty());
    EXPECT_TRUE(m_messages.Texts().last().startsWith(kFailed + Database::LockedText()))
        << m_messages.Texts().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(other->Exec(QStringLiteral("ROLLBACK")));
    other.reset();
    Database::SetBusyWaitHook(nullptr);
    EXPECT_TRUE(Start()) << m_messages.Texts().join(QLatin1Char('|')).toStdString();
}

namespace {

QString Mode(const QString &path)
{
    // The mask drops the owner digit that Qt keeps above the user, group and other digits: 0x6600
    // becomes "600", and a file readable by all, 0x6644, becomes "644". The hex digits therefore
    // read like the octal mode. A missing file gives "0" and fails the comparison.
    return QString::number(int(QFile::permissions(path)) & 0x777, 16);
}

} // namespace

TEST(FileModes, TheTillsFoldersAndDataFilesAreItsUsersAloneWhateverTheUmask)
{
    // With an umask of 0 nothing is masked off: a file made with the usual 0666 would stay open to
    // all, so a mode of 600 has to be asked for explicitly.
    const mode_t previous = ::umask(0);
    {
        TempProgramFolder folder;
        ScriptedMessages messages;
        PaylasilanBayraklariSifirla();
        Session() = SessionValues();
        const QString registry = folder.File(QStringLiteral("config/Brevon Ruvo/BrevonRuvo.ini"));
        UserRegistry::SetFilePath(registry);
        const QString home = folder.File(QStringLiteral("till/home"));
        QString error;
        ASSERT_TRUE(CreateDemoStore(home, false, error)) << error.toStdString();
        ProgramFolder::Set(home);
        // The open connection is what makes the -wal and -shm files exist; SQLite removes them on
        // the last clean close, so the TDM has to live until the modes are read.
        ASSERT_TRUE(LoadDbConnSettings()) << messages.Texts().join('|').toStdString();
        WriteEcrLog(QStringLiteral("kayıt"));
        ASSERT_TRUE(KayitaDegerYaz(QStringLiteral("SOFTWARE\\Brevon Ruvo"),
                                   QStringLiteral("CLIENTTASKNUMBER"), QStringLiteral("0")));

        // Qt's permission flags in hex: 0x600 is owner read and write, 0x700 with execute.
        const QDir h(home);
        for (const QString &file :
             {h.filePath(QStringLiteral("Store.db")), h.filePath(QStringLiteral("Store.db-wal")),
              h.filePath(QStringLiteral("Store.db-shm")),
              h.filePath(QStringLiteral("HeadOffice.db")), h.filePath(QStringLiteral("DBConn.cfg")),
              h.filePath(QStringLiteral("BVSettings.cfg")),
              h.filePath(QStringLiteral("MiscSettings.cfg")),
              GunlukLogDosyasiAdi(Session().LogFolder, QStringLiteral("EcrLog"),
                                  QDate::currentDate()),
              registry})
            EXPECT_EQ(Mode(file), QStringLiteral("600")) << file.toStdString();
        for (const QString &dir :
             {folder.File(QStringLiteral("till")), home, h.filePath(QStringLiteral("Log")),
              h.filePath(QStringLiteral("Cursor")), h.filePath(QStringLiteral("Sounds")),
              h.filePath(QStringLiteral("Design")), h.filePath(QStringLiteral("Utility")),
              h.filePath(QStringLiteral("Utility/Ncr/CashDrawer")),
              QFileInfo(registry).absolutePath()})
            EXPECT_EQ(Mode(dir), QStringLiteral("700")) << dir.toStdString();
        // Has to come before the end of the block, where the temporary folder with the open store
        // goes.
        delete TDM::Instance();
        Session() = SessionValues();
    }
    ::umask(previous);
}
