/*
 * Damages one value at a time in a till's settings files, user registry or store, starts the till
 * on it and checks the message shown, the warning logged and the session values left behind. A
 * typical case writes its damage, calls Start(), which drops the old data module and collected
 * messages before loading the connection settings, and then reads m_messages, Session() or the
 * lines LogCapture kept. Rows of a table share one folder and one store, so each row's damage is
 * undone or overwritten before the next row runs. Where the store file itself matters, SQLite and
 * the other engines take separate branches.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include "Connections.h"
#include "Logs.h"
#include "app/Clock.h"
#include "Startup.h"
#include "app/UserRegistry.h"
#include "db/Query.h"
#include "tst_startup_fixture.h"

// What the till says at start-up about each wrong value: which file, which
// setting, which value; where the value has a default the start goes on with
// it and says so in the log. A store file it refuses is left as it was.

namespace {

// Both prefixes end in a newline because they are compared as the start of a message: the detail
// has to begin on its own line.
const QString kFailed = QStringLiteral("Veritabanı bağlantısı sağlanamadı.\n");
const QString kTerminal = QStringLiteral("Terminal tanımları yapılmalıdır.\n");

// Lives at namespace scope because a Qt message handler is a plain function pointer and cannot
// carry an object along.
QStringList g_log;
void KeepWarning(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    // Other message types are dropped, not passed on to the previous handler, so they do not
    // appear in the test output while a capture lives.
    if (type == QtWarningMsg)
        g_log << text;
}

// The program's diagnostic lines while it lives.
class LogCapture
{
public:
    LogCapture()
    {
        // Emptied before the handler is installed, so a line left by an earlier capture cannot
        // satisfy a later check.
        g_log.clear();
        m_previous = qInstallMessageHandler(&KeepWarning);
    }
    // Puts back the handler found at construction. Captures therefore have to end in the reverse
    // order of their start, which scoped locals guarantee.
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    // The one line holding every part, or empty.
    static QString Line(const QStringList &parts)
    {
        // The const view keeps the range loop from detaching the shared list.
        for (const QString &line : std::as_const(g_log)) {
            bool all = true;
            // Parts are plain substrings and may stand in any order, but all in the same line;
            // parts spread over two lines do not match.
            for (const QString &p : parts)
                all = all && line.contains(p);
            if (all)
                return line;
        }
        return QString();
    }

private:
    QtMessageHandler m_previous;
};

QString Joined(const QStringList &texts)
{
    return texts.join(QLatin1Char('|'));
}

// Size, time and bytes of a file, to prove it was not written.
struct FileState
{
    // Stays -1 for a missing file, which keeps it apart from an existing empty file with size 0.
    qint64 size = -1;
    qint64 modifiedNs = 0;
    QByteArray bytes;
    // Compares all three members, so a rewrite with identical bytes still shows through the
    // modification time.
    bool operator==(const FileState &) const = default;
};

FileState StateOf(const QString &path)
{
    FileState s;
    const QFileInfo info(path);
    // A missing file returns the defaults, so callers check size >= 0 before they trust a
    // comparison of two states.
    if (!info.exists())
        return s;
    s.size = info.size();
    struct stat st
    {
    };
    // stat gives the time in nanoseconds, finer than the milliseconds of QDateTime. The seconds
    // are widened to 64 bits before multiplying: 5 s and 7 ns become 5000000007.
    if (::stat(QFile::encodeName(path).constData(), &st) == 0)
        s.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    QFile f(path);
    // A file that cannot be opened leaves bytes empty; size and time still take part in the
    // comparison.
    if (f.open(QIODevice::ReadOnly))
        s.bytes = f.readAll();
    return s;
}

class StartupCases : public DemoTillTest
{
protected:
    void TearDown() override
    {
        // An assertion can leave a test while its store is read-only. Write permission comes back
        // before the base class tears the folder down.
        QFile::setPermissions(m_folder.File(QStringLiteral("Store.db")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        DemoTillTest::TearDown();
    }
    // One fresh start of the till. The old data module goes first so that nothing of the previous
    // start is reused, and the messages are cleared so that a count of 1 afterwards speaks of this
    // start alone. The result is that of LoadDbConnSettings().
    bool Start()
    {
        delete TDM::Instance();
        m_messages.Clear();
        return LoadDbConnSettings();
    }
    // The settings file's path as the messages and log lines spell it, with the platform's
    // separators.
    QString Settings() const { return QDir::toNativeSeparators(AyarDosyasiYolu()); }
    // Writes to the settings file only; the DBSettings section lives in the file of
    // VeritabaniAyarDosyasiYolu(). A failed assertion here returns from this helper, not from the
    // calling test, which goes on with the failure recorded.
    void Write(const char *section, const char *key, const QString &value)
    {
        ASSERT_TRUE(AyarDosyasinaMetinYaz(AyarDosyasiYolu(), QLatin1String(section),
                                          QLatin1String(key), value));
    }
    bool Sqlite() const { return GetParam() == QLatin1String("sqlite"); }
    // The database the till opens: the SQLite file, or the engine's store.
    bool Exec(const QString &sql)
    {
        if (!Sqlite())
            return Store().Exec(sql);
        // Opens a connection of its own to the SQLite file, so it works before the till has
        // started. The connection ends with db on return, and a failed connect simply yields
        // false.
        ConnectionSettings cs;
        cs.server = QStringLiteral("sqlite:Store.db");
        cs.baseFolder = m_folder.Path();
        QString error;
        auto db = Database::Connect(cs, error);
        return db && db->Exec(sql);
    }
};

} // namespace

TEST_P(StartupCases, ValuesWithADefaultAreReplacedByItAndLogged)
{
    const struct
    {
        const char *name;
        const char *section;
        const char *key;
        const char *stored;
        const char *used;
        // A pointer to member lets one loop check a different session field per row.
        int SessionValues::*value;
    } cases[] = {
        {"decimals not a number", "GenelParametreler", "TOTALPENNYDIGIT", "abc", "2",
         &SessionValues::TOTALPENNYDIGIT},
        {"decimals beyond an int", "GenelParametreler", "TOTALPENNYDIGIT", "99999999999", "2",
         &SessionValues::TOTALPENNYDIGIT},
        {"decimals above the bound", "GenelParametreler", "TOTALPENNYDIGIT", "99", "6",
         &SessionValues::TOTALPENNYDIGIT},
        {"quantity decimals", "GenelParametreler", "AMOUNTPENNYDIGIT", "x1", "2",
         &SessionValues::AMOUNTPENNYDIGIT},
        {"firm number as text", "LogoParametreleri", "FIRMNR", "on iki", "-1",
         &SessionValues::FIRMNR},
        {"period number as text", "LogoParametreleri", "PERIODNR", "3a", "-1",
         &SessionValues::PERIODNR},
    };
    // The rows separate three outcomes. "abc" and "99999999999" do not give an int, so the default
    // 2 is used; "99" is a valid int but too large, so it is cut to 6; "3a" is refused as a whole
    // and gives -1, not 3.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Write(c.section, c.key, QString::fromLatin1(c.stored));
        LogCapture log;
        ASSERT_TRUE(Start()) << Joined(m_messages.Texts()).toStdString();
        EXPECT_TRUE(m_messages.Texts().isEmpty()) << Joined(m_messages.Texts()).toStdString();
        EXPECT_EQ(Session().*c.value, QString::fromLatin1(c.used).toInt());
        // The single log line has to name the file, the setting, the stored value and the value
        // used instead.
        EXPECT_FALSE(LogCapture::Line({Settings(), QLatin1String(c.key), QLatin1String(c.stored),
                                       QLatin1String(c.used)})
                         .isEmpty())
            << Joined(g_log).toStdString();
        // Stores the replacement, so the next row starts with its own damage as the only one in
        // the file.
        Write(c.section, c.key, QString::fromLatin1(c.used));
    }
    // The last start ran with the period number replaced by -1, and the terminal check still
    // accepts the till.
    EXPECT_TRUE(TerminalTanimiKontrol()) << Joined(m_messages.Texts()).toStdString();
}

TEST_P(StartupCases, ConnectionSettingsNameTheFileTheSettingAndTheValue)
{
    const QString file = QDir::toNativeSeparators(VeritabaniAyarDosyasiYolu());
    const QString section = QStringLiteral("DBSettings");
    QString server;
    // Reads the working server name into server before the rows overwrite it; the second half of
    // the test writes it back.
    AyarDosyasi(VeritabaniAyarDosyasiYolu())
        .DegerVar(section, QStringLiteral("Local_ServerName"), server);
    const struct
    {
        const char *value;
        const char *reason;
    } cases[] = {
        {"sqlite:", "SQLite veritabanı dosyasının yolu yazılmamış"},
        {"psql:localhost:abc", "bağlantı noktası \"abc\" geçersiz"},
        {"psql:localhost:70000", "bağlantı noktası \"70000\" geçersiz"},
        {"psql:localhost:", "bağlantı noktası \"\" geçersiz"},
        {"oracle:magaza", "Bilinmeyen veritabanı sürücüsü"},
    };
    // Port numbers end at 65535, so 70000 is refused although it is a number. An empty port after
    // the last colon is refused too and does not fall back to a default.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        ASSERT_TRUE(AyarDosyasinaMetinYaz(VeritabaniAyarDosyasiYolu(), section,
                                          QStringLiteral("Local_ServerName"),
                                          QString::fromUtf8(c.value)));
        EXPECT_FALSE(Start());
        // Exactly one message: a refused connection must not be reported a second time by a later
        // step of the start.
        ASSERT_EQ(m_messages.Texts().size(), 1) << Joined(m_messages.Texts()).toStdString();
        const QString shown = m_messages.Texts().first();
        // For the last row the text after the first line is the file path followed by: ,
        // [DBSettings] Local_ServerName = "oracle:magaza": and then the reason.
        EXPECT_TRUE(shown.startsWith(kFailed + file +
                                     QStringLiteral(", [DBSettings] "
                                                    "Local_ServerName = \"") +
                                     QString::fromUtf8(c.value) + QStringLiteral("\": ")))
            << shown.toStdString();
        EXPECT_TRUE(shown.contains(QString::fromUtf8(c.reason))) << shown.toStdString();
    }

    // The working mode has a default: the start goes on and the log says why.
    ASSERT_TRUE(AyarDosyasinaMetinYaz(VeritabaniAyarDosyasiYolu(), section,
                                      QStringLiteral("Local_ServerName"), server));
    ASSERT_TRUE(AyarDosyasinaMetinYaz(VeritabaniAyarDosyasiYolu(), section,
                                      QStringLiteral("WorkingMode"), QStringLiteral("abc")));
    // Read before the store says whether the debug log is on: it still gets there.
    ASSERT_TRUE(Exec(QStringLiteral("UPDATE BV_PARAMETERS SET DEBUGLOG = 1")));
    LogCapture log;
    EXPECT_TRUE(Start()) << Joined(m_messages.Texts()).toStdString();
    // "abc" counts as 0 for the working mode, so the flag ends up false while the start succeeds.
    EXPECT_FALSE(Session().WorkingModeAcik);
    EXPECT_TRUE(Session().DebugLogAcik);
    const QString line =
        LogCapture::Line({file, QStringLiteral("WorkingMode"), QStringLiteral("\"abc\""),
                          QStringLiteral("0 kullanılıyor")});
    // Has to hold for the last check to mean anything, because contains() is true for an empty
    // string.
    EXPECT_FALSE(line.isEmpty()) << Joined(g_log).toStdString();
    // The day's file, whatever day the test clock gives.
    const QStringList logs =
        QDir(Session().LogFolder).entryList({QStringLiteral("DebugLog*.txt")}, QDir::Files);
    // Stops the test unless there is exactly one file, since first() below needs an entry.
    ASSERT_EQ(logs.size(), 1) << logs.join(' ').toStdString();
    QFile debugLog(QDir(Session().LogFolder).filePath(logs.first()));
    ASSERT_TRUE(debugLog.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(debugLog.readAll()).contains(line));
}

TEST_P(StartupCases, TerminalCheckSaysWhichFileOrValueIsWrong)
{
    const QString file = AyarDosyasiYolu();
    // The undamaged copy each row is restored from.
    const QString good = file + QStringLiteral(".good");
    ASSERT_TRUE(QFile::copy(file, good));
    QByteArray original;
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        original = f.readAll();
    }
    // Replaces the whole settings file with the given bytes. The file is closed when f goes out of
    // scope, before the till reads it.
    const auto write = [&](const QByteArray &bytes) {
        QFile::remove(file);
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    const struct
    {
        const char *name;
        // Runs inside the loop, not while the table is built, so each damage meets a freshly
        // restored file.
        std::function<void()> damage;
        // Every entry has to appear in the one message; the cut file, for example, must be
        // reported both as cut and by the setting that could not be read.
        QStringList reasons;
    } cases[] = {
        {"missing",
         [&] { QFile::remove(file); },
         {QStringLiteral("Ayar dosyası bulunamadı: ") + Settings()}},
        {"empty",
         [&] { write(QByteArray()); },
         {QStringLiteral("Ayar dosyası boş ya da ayar dosyası biçiminde değil: ") + Settings()}},
        {"cut in the register code",
         [&] {
             // Cut inside the scrambled value of KSCODE: the key is there, its value is not.
             const QByteArray key = AyarAdiniKaristir(QStringLiteral("KSCODE")).toUtf8() + '=';
             // Setting names are stored scrambled, so the search uses the scrambled form with the
             // equals sign behind it.
             const qsizetype at = original.indexOf(key);
             ASSERT_GE(at, 0);
             // Keeps everything up to ten bytes into the value. With the key found at 200 and 8
             // bytes long including the sign, the first 218 bytes remain.
             write(original.left(at + key.size() + 10));
         },
         {QStringLiteral("Ayar dosyası kesik ya da bozuk: ") + Settings(),
          Settings() + QStringLiteral(", [TerminalAyarlari] KSCODE değeri okunamadı")}},
        {"no register code",
         [&] { Write("TerminalAyarlari", "KSCODE", QString()); },
         {Settings() + QStringLiteral(", [TerminalAyarlari] KSCODE")}},
        {"another terminal's name",
         [&] { Write("TerminalAyarlari", "TERMINALNAME", QStringLiteral("BASKA-KASA")); },
         {Settings() +
          QStringLiteral(", [TerminalAyarlari] TERMINALNAME = \"BASKA-KASA\"; bu "
                         "kasanın terminal adı \"") +
          HostInfo::ComputerName() + QLatin1Char('"')}},
        {"task number not a number",
         [&] {
             // The task number is kept in the user registry, not in the settings file, so the
             // expected message names the registry's file.
             KayitaDegerYaz(QStringLiteral("SOFTWARE\\Brevon Ruvo"),
                            QStringLiteral("CLIENTTASKNUMBER"), QStringLiteral("abc"));
         },
         {QDir::toNativeSeparators(UserRegistry::FilePath()) +
          QStringLiteral(", CLIENTTASKNUMBER = \"abc\" geçersiz")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.damage();
        // The start itself succeeds with a damaged or missing settings file, as the connection
        // values come from another file. It is the terminal check that refuses.
        ASSERT_TRUE(Start()) << Joined(m_messages.Texts()).toStdString();
        m_messages.Clear();
        EXPECT_FALSE(TerminalTanimiKontrol());
        ASSERT_EQ(m_messages.Texts().size(), 1);
        const QString shown = m_messages.Texts().first();
        EXPECT_TRUE(shown.startsWith(kTerminal)) << shown.toStdString();
        for (const QString &reason : c.reasons)
            EXPECT_TRUE(shown.contains(reason)) << shown.toStdString();
        // QFile::copy does not overwrite an existing file, so the damaged one has to go first. In
        // the "missing" row there is nothing to remove, and the result is ignored.
        QFile::remove(file);
        ASSERT_TRUE(QFile::copy(good, file));
        // Restoring the settings file does not touch the registry, so the task number is set back
        // separately.
        KayitaDegerYaz(QStringLiteral("SOFTWARE\\Brevon Ruvo"), QStringLiteral("CLIENTTASKNUMBER"),
                       QStringLiteral("0"));
    }
    ASSERT_TRUE(Start());
    EXPECT_TRUE(TerminalTanimiKontrol()) << Joined(m_messages.Texts()).toStdString();
}

TEST_P(StartupCases, StoreParametersWithoutARowOrWithTextStartOnTheirDefaults)
{
    if (Sqlite()) {
        // PostgreSQL keeps the column an integer; SQLite holds what it is given.
        ASSERT_TRUE(Exec(QStringLiteral("UPDATE BV_PARAMETERS SET DEBUGLOG = 'abc'")));
        // This capture ends with the block, before the next one is made; the second check cannot
        // be met by a line from this start.
        LogCapture log;
        EXPECT_TRUE(Start()) << Joined(m_messages.Texts()).toStdString();
        EXPECT_TRUE(m_messages.Texts().isEmpty()) << Joined(m_messages.Texts()).toStdString();
        EXPECT_FALSE(Session().DebugLogAcik);
        EXPECT_FALSE(LogCapture::Line({QStringLiteral("BV_PARAMETERS.DEBUGLOG"),
                                       QStringLiteral("\"abc\""), QStringLiteral("0 kullanılıyor")})
                         .isEmpty())
            << Joined(g_log).toStdString();
    }
    // The table stays and only its rows go. That start succeeds on defaults, whereas a store
    // without the table is refused.
    ASSERT_TRUE(Exec(QStringLiteral("DELETE FROM BV_PARAMETERS")));
    LogCapture log;
    EXPECT_TRUE(Start()) << Joined(m_messages.Texts()).toStdString();
    EXPECT_FALSE(LogCapture::Line({QStringLiteral("BV_PARAMETERS"), QStringLiteral("satır yok"),
                                   QStringLiteral("varsayılan")})
                     .isEmpty())
        << Joined(g_log).toStdString();
    EXPECT_EQ(Session().INSCOUNT, 5);
    EXPECT_EQ(Session().DEFAULTCLREF, -1);
}

TEST_P(StartupCases, MissingUsersTableIsADatabaseErrorNotAWrongPassword)
{
    ASSERT_TRUE(Start()) << Joined(m_messages.Texts()).toStdString();
    // Dropped after the start, on the connection the till already holds, so it is the login query
    // that meets the missing table.
    ASSERT_TRUE(LocalConnection()->Exec(QStringLiteral("DROP TABLE BV_USERS")));
    m_messages.Clear();
    EXPECT_FALSE(KasiyerGirisiYap(QStringLiteral("0001"), QStringLiteral("123456")));
    ASSERT_EQ(m_messages.Texts().size(), 1) << Joined(m_messages.Texts()).toStdString();
    const QString shown = m_messages.Texts().first();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Hata :"))) << shown.toStdString();
    // Engines spell the name differently: PostgreSQL folds unquoted names to lower case.
    EXPECT_TRUE(shown.contains(QStringLiteral("bv_users"), Qt::CaseInsensitive))
        << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("Hatalı kasiyer kodu veya şifre")));
}

TEST_P(StartupCases, AStoreThatIsRefusedIsNotWritten)
{
    if (!Sqlite()) {
        // Without its parameters table the database is no store; nothing is added to it.
        ASSERT_TRUE(Exec(QStringLiteral("DROP TABLE BV_PARAMETERS")));
        EXPECT_FALSE(Start());
        // last() needs a non-empty list. Only the final message is examined in this branch.
        ASSERT_FALSE(m_messages.Texts().isEmpty());
        EXPECT_TRUE(m_messages.Texts().last().startsWith(kFailed));
        EXPECT_TRUE(m_messages.Texts().last().contains(QStringLiteral("BV_PARAMETERS tablosu yok")))
            << Joined(m_messages.Texts()).toStdString();
        return;
    }
    const QString store = m_folder.File(QStringLiteral("Store.db"));
    const QString good = store + QStringLiteral(".good");
    {
        // One file holding every change: the copy below is then the whole store.
        ConnectionSettings cs;
        cs.server = QStringLiteral("sqlite:Store.db");
        cs.baseFolder = m_folder.Path();
        QString error;
        auto db = Database::Connect(cs, error);
        ASSERT_TRUE(db) << error.toStdString();
        // In WAL mode recent commits may still lie in the -wal file. The checkpoint moves them
        // into Store.db, and the connection closes with this block before the copy is taken.
        ASSERT_TRUE(db->Exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")));
    }
    ASSERT_TRUE(QFile::copy(store, good));
    // The data module goes first to release the file. The side files are removed too, because
    // SQLite would otherwise take a left-over -wal as belonging to the next Store.db.
    const auto reset = [&] {
        delete TDM::Instance();
        QFile::setPermissions(store, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QFile::remove(store);
        QFile::remove(store + QStringLiteral("-wal"));
        QFile::remove(store + QStringLiteral("-shm"));
    };
    const struct
    {
        const char *name;
        std::function<void()> make;
        QString reason;
    } cases[] = {
        {"empty file",
         [&] {
             QFile f(store);
             // Opening for writing creates the file with zero bytes.
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         },
         QStringLiteral("Veritabanı dosyası boş: ") + QDir::toNativeSeparators(store)},
        {"read-only file",
         [&] {
             ASSERT_TRUE(QFile::copy(good, store));
             ASSERT_TRUE(
                 QFile::setPermissions(store, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
         },
         QStringLiteral("Veritabanı dosyası salt okunur: ") + QDir::toNativeSeparators(store)},
        {"another program's database",
         [&] {
             // A plain SQLite file in rollback mode, which the store's journal mode would change.
             const QString name = QStringLiteral("foreign");
             {
                 // The handle and the query must be gone before removeDatabase() is called, or Qt
                 // warns that the connection is still in use; hence the inner block.
                 QSqlDatabase h = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
                 h.setDatabaseName(store);
                 ASSERT_TRUE(h.open());
                 QSqlQuery q(h);
                 ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE NOTES (A TEXT)")));
                 ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO NOTES VALUES ('x')")));
                 h.close();
             }
             QSqlDatabase::removeDatabase(name);
         },
         QStringLiteral("Veritabanı dosyası bir mağaza veritabanı değil: ") +
             QDir::toNativeSeparators(store) + QStringLiteral(" (BV_PARAMETERS tablosu yok")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        c.make();
        // Taken after the damage and before the start, so any difference found later comes from
        // the start.
        const FileState before = StateOf(store);
        ASSERT_GE(before.size, 0);
        QTest::qWait(20); // a write now would show in the modification time
        EXPECT_FALSE(Start());
        ASSERT_EQ(m_messages.Texts().size(), 1) << Joined(m_messages.Texts()).toStdString();
        EXPECT_TRUE(m_messages.Texts().first().startsWith(kFailed + c.reason))
            << m_messages.Texts().first().toStdString();
        EXPECT_TRUE(StateOf(store) == before) << "the refused store was written";
        // Opening the file in WAL mode could leave this side file even with Store.db itself
        // unchanged.
        EXPECT_FALSE(QFile::exists(store + QStringLiteral("-wal")));
        // A refused store must not stay behind as the local connection.
        EXPECT_EQ(LocalConnection(), nullptr);
    }
    // The good copy opens again, which shows that the refusals came from the files and left
    // nothing that blocks a later start.
    reset();
    ASSERT_TRUE(QFile::copy(good, store));
    EXPECT_TRUE(Start()) << Joined(m_messages.Texts()).toStdString();
}

RUVO_ENGINE_TEST_SUITE(StartupCases);
