/*
 * Checks how settings are written and read back, in scrambled files, in registry-style values and
 * in the store tables BV_PARAMETERS and LK_CLNT_APPLICATION_PROPERTY. On the file path, names and
 * values are scrambled, saved through IniFile and unscrambled by the readers, and a value that
 * would not survive this is refused before the file is touched. File tests work in a
 * TempProgramFolder, while store tests run on the StoreSettingsTest fixture, which sets the global
 * local connection. The session is global too, so the test that fills it resets it at the end.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "ScriptedMessages.h"
#include "Session.h"
#include "SettingsFiles.h"
#include "SqlHelpers.h"
#include "TestFixtures.h"
#include "app/IniFile.h"

namespace {

// Goes through the real writer, so the names and the value are scrambled. A failing ASSERT here
// leaves this helper only; the calling test goes on with the failure recorded.
void Write(const QString &file, const char *section, const char *key, const QString &value)
{
    ASSERT_TRUE(AyarDosyasinaMetinYaz(file, QLatin1String(section), QLatin1String(key), value));
}

// A value typed into the file by hand, without the scrambling.
void WritePlain(const QString &file, const char *section, const char *key, const QString &value)
{
    IniFile ini;
    // Loading first keeps the keys written earlier, which the same test still reads afterwards.
    ini.Load(file);
    // The names are scrambled as usual, so the reader finds the key and it is the value alone that
    // it cannot decode.
    ini.SetValue(AyarAdiniKaristir(QLatin1String(section)), AyarAdiniKaristir(QLatin1String(key)),
                 value);
    ASSERT_TRUE(ini.Save(file, true));
}

} // namespace

TEST(SettingsFiles, ScramblingHidesNamesAndValuesReversibly)
{
    // Names are trimmed before scrambling, and the same name must give the same result each time,
    // since that is how a key is found again in the file.
    EXPECT_EQ(AyarAdiniKaristir(QStringLiteral(" KSCODE ")),
              AyarAdiniKaristir(QStringLiteral("KSCODE")));
    EXPECT_FALSE(AyarAdiniKaristir(QStringLiteral("KSCODE")).contains(QLatin1String("KSCODE")));
    const QString once = AyarDegeriniKaristir(QStringLiteral("O'Brien ; [x]=1"));
    // Unlike names, a value scrambles differently on each call. Two scrambled values therefore
    // cannot be compared; they have to be decoded first.
    EXPECT_NE(once, AyarDegeriniKaristir(QStringLiteral("O'Brien ; [x]=1")));
    EXPECT_EQ(AyarDegeriniCoz(once), QStringLiteral("O'Brien ; [x]=1"));
    // Text that the scrambler did not produce decodes to an empty string, just as empty input
    // does, so the result alone does not tell the two apart.
    EXPECT_EQ(AyarDegeriniCoz(QStringLiteral("plain text")), QString());
    EXPECT_EQ(AyarDegeriniCoz(QString()), QString());
}

TEST(SettingsFiles, ReadersFallBackAsTheFileSays)
{
    TempProgramFolder folder;
    const QString file = AyarDosyasiYolu();
    // Filled beforehand so that an output left alone can be told from one set to empty.
    QString text = QStringLiteral("unchanged");

    // No file: integers 0, texts left as they were.
    EXPECT_EQ(AyarDosyasindanSayiOku(QStringLiteral("GenelParametreler"),
                                     QStringLiteral("TOTALPENNYDIGIT"), QStringLiteral("2")),
              0);
    // Without a file the given default is ignored: X does not arrive here, and the integer reader
    // above returns 0 although its default is 2.
    EXPECT_FALSE(AyarDosyasindanMetinOku(QStringLiteral("TerminalAyarlari"),
                                         QStringLiteral("KSCODE"), QStringLiteral("X"), text));
    EXPECT_EQ(text, QStringLiteral("unchanged"));

    Write(file, "GenelParametreler", "MSGCONTPERIOD", QStringLiteral("30"));
    Write(file, "GenelParametreler", "ROUNDMTD", QStringLiteral("abc"));
    Write(file, "GenelParametreler", "ASKPRINTER", QString());
    WritePlain(file, "GenelParametreler", "PRINTYESNO", QStringLiteral("1"));
    Write(file, "TerminalAyarlari", "KSCODE", QStringLiteral("0'1"));

    // A stored empty value acts like a missing key, so ASKPRINTER yields its default 1. The plain
    // 1 under PRINTYESNO is not taken as 1: it does not decode, and the result is 0.
    const struct
    {
        const char *key;
        const char *defaultText;
        int expected;
    } numbers[] = {
        {"MSGCONTPERIOD", "-1", 30}, {"TOTALPENNYDIGIT", "2", 2}, // missing key
        {"ROUNDMTD", "0", 0},                                     // not an integer
        {"ASKPRINTER", "1", 1},                                   // empty value
        {"PRINTYESNO", "0", 0},                                   // typed in plain text
        {"CUSTCARDCUTFIRST", "", 0},                              // missing, empty default
    };
    for (const auto &n : numbers)
        EXPECT_EQ(AyarDosyasindanSayiOku(QStringLiteral("GenelParametreler"), QLatin1String(n.key),
                                         QLatin1String(n.defaultText)),
                  n.expected)
            << n.key;

    EXPECT_TRUE(AyarDosyasindanMetinOku(QStringLiteral("TerminalAyarlari"),
                                        QStringLiteral("KSCODE"), QString(), text));
    EXPECT_EQ(text, QStringLiteral("0'1"));
    // In a file that exists, a missing key counts as success: the call returns true and hands over
    // the default T1. False is what the missing file gave above.
    EXPECT_TRUE(AyarDosyasindanMetinOku(QStringLiteral("TerminalAyarlari"),
                                        QStringLiteral("TERMINALNAME"), QStringLiteral("T1"),
                                        text));
    EXPECT_EQ(text, QStringLiteral("T1"));

    // The file can hold the database password: only its owner reads it.
    const QFileDevice::Permissions p = QFile::permissions(file);
    EXPECT_TRUE(p.testFlag(QFileDevice::ReadOwner) && p.testFlag(QFileDevice::WriteOwner));
    EXPECT_FALSE(p & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
                      QFileDevice::WriteOther));
}

TEST(SettingsFiles, ConnectionFileFillsTheSession)
{
    TempProgramFolder folder;
    SessionValues &s = Session();
    s = SessionValues{};
    // Set beforehand to show that a failed read still changes the session: the old directory is
    // wiped although the call returns false.
    s.UpdateDir = QStringLiteral("old");
    EXPECT_FALSE(VeritabaniAyarlariniOku());
    EXPECT_EQ(s.CheckVersion, QStringLiteral("1"));
    EXPECT_TRUE(s.UpdateDir.isEmpty());

    const QString file = VeritabaniAyarDosyasiYolu();
    Write(file, "DBSettings", "Local_ServerName", QStringLiteral("psql:db.example:5432"));
    Write(file, "DBSettings", "Local_DatabaseName", QStringLiteral("STORE"));
    Write(file, "DBSettings", "Local_UserName", QStringLiteral("till"));
    Write(file, "DBSettings", "Local_Password", QStringLiteral("p'w"));
    Write(file, "DBSettings", "WorkingMode", QStringLiteral("1"));
    ASSERT_TRUE(VeritabaniAyarlariniOku());
    EXPECT_EQ(s.Local_ServerName, QStringLiteral("psql:db.example:5432"));
    EXPECT_EQ(s.Local_DatabaseName, QStringLiteral("STORE"));
    EXPECT_EQ(s.Local_UserName, QStringLiteral("till"));
    EXPECT_EQ(s.Local_Password, QStringLiteral("p'w"));
    // A missing key gives an empty text here, while the missing file above left CheckVersion at 1.
    // The two cases must stay distinct.
    EXPECT_TRUE(s.CheckVersion.isEmpty()); // the key is missing
    EXPECT_TRUE(s.WorkingModeAcik);

    // Values other than 0 and 1 keep the working mode as it was.
    for (const auto &[stored, expected] : {std::pair{"7", true}, std::pair{"x", false},
                                           std::pair{"1", true}, std::pair{"0", false}}) {
        // The order of the pairs matters, because each starts from the mode the previous one left.
        // The mode is on from the 1 written above, so 7 leaves it on; x is no integer and ends up
        // off, as 0 does; 1 turns it on again and 0 off.
        Write(file, "DBSettings", "WorkingMode", QLatin1String(stored));
        ASSERT_TRUE(VeritabaniAyarlariniOku());
        EXPECT_EQ(s.WorkingModeAcik, expected) << stored;
    }
    Write(file, "DBSettings", "CheckVersion", QStringLiteral("0"));
    ASSERT_TRUE(VeritabaniAyarlariniOku());
    EXPECT_EQ(s.CheckVersion, QStringLiteral("0"));
    s = SessionValues{};
}

TEST(SettingsFiles, RegistryValues)
{
    TempProgramFolder folder;
    const QString key = QStringLiteral("SOFTWARE\\Brevon Ruvo");
    // A value that was not written reads as empty text.
    EXPECT_TRUE(KayittanDegerOku(key, QStringLiteral("CLIENTTASKNUMBER")).isEmpty());
    EXPECT_TRUE(KayitaDegerYaz(key, QStringLiteral("CLIENTTASKNUMBER"), QStringLiteral("3")));
    EXPECT_EQ(KayittanDegerOku(key, QStringLiteral("CLIENTTASKNUMBER")), QStringLiteral("3"));
    // The same value name under another key stays empty, so values are kept apart by key.
    EXPECT_TRUE(
        KayittanDegerOku(QStringLiteral("SOFTWARE\\Other"), QStringLiteral("CLIENTTASKNUMBER"))
            .isEmpty());
}

namespace {

// The readers and writers under test take no connection argument, so the fixture sets the global
// one, together with its settings, and clears both afterwards.
class StoreSettingsTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        SetLocalConnection(&Store());
        SetLocalConnectionSettings(Store().Settings());
    }
    void TearDown() override
    {
        SetLocalConnection(nullptr);
        SetLocalConnectionSettings({});
        EngineTest::TearDown();
    }

    ScriptedMessages m_messages;
};

} // namespace

TEST_P(StoreSettingsTest, ParameterReadersTakeOnlyTheTablesColumns)
{
    // The one row holds a NULL, a text with a quote and Turkish letters, and a number; columns
    // left out here serve the default cases below.
    ASSERT_TRUE(ExecuteSql(QStringLiteral("INSERT INTO BV_PARAMETERS (DEBUGLOG, DEFTOWNCODE, "
                                          "INSCOUNT) VALUES (NULL, :T, 7)"),
                           {{QStringLiteral("T"), QStringLiteral("Ka'dıköy")}}));
    QString error;
    // DEBUGLOG is NULL, so the caller's default comes back. Reading it with 0 and then with 4
    // proves that the result follows the default and not the column.
    EXPECT_EQ(ParametredenSayiOku(QStringLiteral("DEBUGLOG"), QStringLiteral("0"), &error), 0);
    EXPECT_EQ(ParametredenSayiOku(QStringLiteral("DEBUGLOG"), QStringLiteral("4"), &error), 4);
    // The column name matches regardless of letter case: inscount finds the 7 stored in INSCOUNT.
    EXPECT_EQ(ParametredenSayiOku(QStringLiteral("inscount"), QStringLiteral("0"), &error), 7);
    QString text;
    EXPECT_TRUE(ParametredenMetinOku(QStringLiteral("DEFTOWNCODE"), QString(), text, &error));
    EXPECT_EQ(text, QStringLiteral("Ka'dıköy"));
    EXPECT_TRUE(ParametredenMetinOku(QStringLiteral("SOUNDNAME"), QStringLiteral("a.wav"), text));
    EXPECT_EQ(text, QStringLiteral("a.wav"));
    EXPECT_TRUE(m_messages.All().isEmpty());

    // A name outside the table never reaches the statement.
    for (const char *name : {"DEBUGLOG FROM BV_USERS; DELETE FROM BV_PARAMETERS; --", "PASSWORD"}) {
        m_messages.Clear();
        // A refused name returns 0 and not the default 5, fills the error and shows one message.
        // PASSWORD is a well-formed name but a column of BV_USERS, so it is refused as well.
        EXPECT_EQ(ParametredenSayiOku(QLatin1String(name), QStringLiteral("5"), &error), 0);
        EXPECT_FALSE(error.isEmpty());
        ASSERT_EQ(m_messages.All().size(), 1);
        EXPECT_TRUE(m_messages.All().first().text.startsWith(QStringLiteral("Hata :")));
    }
    // The row survived the names above, and the call also works without an error pointer.
    EXPECT_EQ(ParametredenSayiOku(QStringLiteral("INSCOUNT"), QStringLiteral("0")), 7);
}

TEST_P(StoreSettingsTest, UserPropertiesKeepOneRowWithTheLastValue)
{
    const QString user = QStringLiteral("0001"), form = QStringLiteral("TformSalesTransactions");
    const QString grid = QStringLiteral("cxGrid1"), width = QStringLiteral("Width");
    EXPECT_TRUE(KullaniciAyariOku(user, form, grid, width).isEmpty());
    EXPECT_TRUE(KullaniciAyariKaydet(user, form, grid, width, QStringLiteral("120")));
    // The same user, form, component and property again, so this must replace the 120 and not add
    // a second row.
    EXPECT_TRUE(KullaniciAyariKaydet(user, form, grid, width, QStringLiteral("it's 140")));
    EXPECT_TRUE(
        KullaniciAyariKaydet(user, form, QStringLiteral("other"), width, QStringLiteral("9")));
    EXPECT_EQ(KullaniciAyariOku(user, form, grid, width), QStringLiteral("it's 140"));
    Query q(Store());
    ASSERT_TRUE(OpenQuery(QStringLiteral("SELECT COUNT(*) FROM LK_CLNT_APPLICATION_PROPERTY "
                                         "WHERE COMPONENT_NAME = :C"),
                          q, {{QStringLiteral("C"), grid}}));
    // The count is restricted to cxGrid1, so the row saved for the other component does not enter
    // it. Two saves must leave one row.
    EXPECT_EQ(q.FieldByIndex(0).AsInteger(), 1);
    // Saving must not leave a transaction open on the shared store connection.
    EXPECT_FALSE(Store().InTransaction());
    EXPECT_TRUE(m_messages.All().isEmpty());
}

RUVO_ENGINE_TEST_SUITE(StoreSettingsTest);

namespace {

// Where the +256 shift of 16-bit units cannot carry a character: into the
// surrogates, into a string or line end, or out of a surrogate pair.
bool ShiftCannotCarry(char32_t cp)
{
    // Adding 0x100 moves U+D700 to 0xD800 and U+D7FF to 0xD8FF, both surrogates, which cannot
    // stand alone.
    if (cp >= 0xD700 && cp <= 0xD7FF)
        return true;
    // In 16 bits, 0xFF00 + 0x100 wraps to 0, the string end; 0xFF0A becomes line feed and 0xFF0D
    // carriage return.
    if (cp == 0xFF00 || cp == 0xFF0A || cp == 0xFF0D)
        return true;
    if (cp < 0x10000)
        return false;
    // Both halves of a pair are shifted, and each must stay in its own half of the surrogate
    // range. U+1F600 is D83D DE00 and becomes D93D DF00, still a pair. U+10FFFF is DBFF DFFF and
    // becomes DCFF E0FF, which is none.
    const char32_t high = 0xD800 + ((cp - 0x10000) >> 10);
    const char32_t low = 0xDC00 + ((cp - 0x10000) & 0x3FF);
    return high >= 0xDB00 || low >= 0xDF00;
}

} // namespace

// Takes each code point outside the surrogates and requires the refusal to agree with
// ShiftCannotCarry, then checks through real files that accepted characters come back unchanged
// and refused ones do not.
TEST(SettingsFiles, EveryCodePointReadsBackOrIsRefused)
{
    TempProgramFolder folder;
    const QString section = QStringLiteral("GenelParametreler");
    // Values go to a file in batches through the writer's own scrambling and
    // come back through the reader; a refused value is written raw to a file of
    // its own, to show it would indeed not come back.
    struct Batch
    {
        QString file;
        IniFile ini;
        // The plain keys and values behind ini, kept so that flush can compare what it reads back.
        QList<QPair<QString, QString>> values;
    };
    Batch accepted{folder.File(QStringLiteral("Accepted.cfg")), {}, {}};
    Batch raw{folder.File(QStringLiteral("Raw.cfg")), {}, {}};
    // The first two count characters; lost counts refused values that came back different from the
    // raw file.
    int written = 0, refused = 0, lost = 0;
    // Fills the IniFile directly, past the writer's refusal, so that refused values can be stored
    // too.
    const auto add = [&](Batch &b, const QString &key, const QString &value) {
        b.ini.SetValue(AyarAdiniKaristir(section), AyarAdiniKaristir(key),
                       AyarDegeriniKaristir(value));
        b.values.append({key, value});
    };
    const auto flush = [&](Batch &b) {
        if (b.values.isEmpty())
            return;
        ASSERT_TRUE(b.ini.Save(b.file, true));
        const AyarDosyasi readBack(b.file);
        ASSERT_TRUE(readBack.Var()) << readBack.Hata().toStdString();
        for (const auto &[key, value] : std::as_const(b.values)) {
            QString back;
            // Each value starts with the letter a, so the empty default can never pass for a
            // correct value.
            ASSERT_TRUE(readBack.MetinOku(section, key, QString(), back));
            // An accepted value must match exactly. For the raw batch differences are just
            // counted, as the total is judged at the end.
            if (&b == &accepted)
                EXPECT_EQ(back, value) << key.toStdString();
            else if (back != value)
                ++lost;
        }
        b.ini = IniFile();
        b.values.clear();
    };
    // Accepted characters travel 64 to a value, refused ones one to a value.
    QString run;
    // The argument serves only to make the key unique: it is the code point at which the run
    // ended. The first run covers U+0000 to U+003F and gets the key K3f.
    const auto endRun = [&](char32_t next) {
        if (run.isEmpty())
            return;
        // The letters a and b at the ends keep blanks and control characters away from the edges
        // of the value.
        add(accepted, QStringLiteral("K%1").arg(uint(next), 0, 16),
            QStringLiteral("a") + run + QStringLiteral("b"));
        run.clear();
        if (accepted.values.size() == 64)
            flush(accepted);
    };
    // Counts characters, not the length of run, because a character above U+FFFF takes two units
    // in a QString. A refused character in between does not end a run.
    int inRun = 0;
    for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF)
            continue; // no characters of their own
        const QString one = QString::fromUcs4(&cp, 1);
        const QString value = QStringLiteral("a") + one + QStringLiteral("b");
        const bool refuse = !AyarDegeriYazilamazsaNedeni(value).isEmpty();
        // Stops at the first disagreement; going on could report hundreds of thousands of
        // failures.
        ASSERT_EQ(refuse, ShiftCannotCarry(cp)) << std::hex << uint(cp);
        if (!refuse) {
            ++written;
            run += one;
            if (++inRun == 64) {
                endRun(cp);
                inRun = 0;
            }
            continue;
        }
        ++refused;
        // NUL and CR survive this reader but end a line or string for others.
        if (cp == 0xFF00 || cp == 0xFF0D)
            continue;
        // One character per value, so a loss can be put down to that character alone.
        add(raw, QStringLiteral("R%1").arg(uint(cp), 0, 16), value);
        if (raw.values.size() == 64)
            flush(raw);
    }
    // One past the last code point, so the key cannot clash with an earlier one. The unfinished
    // run has to enter the batch before the batch is flushed.
    endRun(0x110000);
    flush(accepted);
    flush(raw);
    // Guards against a rule that refuses too much. By ShiftCannotCarry, 459,011 of the 1,112,064
    // code points tried are refused, which leaves 653,053 written.
    EXPECT_GT(written, 600000);
    EXPECT_EQ(lost, refused - 2); // every refused value but NUL and CR is lost raw
}

TEST(SettingsFiles, AValueThatWouldNotReadBackIsRefusedWithItsReason)
{
    TempProgramFolder folder;
    const QString file = AyarDosyasiYolu();
    Write(file, "GenelParametreler", "ROUNDMTD", QStringLiteral("5"));
    // The whole file is kept as it stands before the refusals, not just the one key, so a change
    // anywhere in it would show. The QFile closes when the lambda returns, before the writer is
    // called.
    const QString before = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }();
    const struct
    {
        const char *name;
        QString value;
        // The part of the error that must name the culprit: the code point in hexadecimal, or the
        // marker itself. The marker row has nothing to do with the shift; that text is refused
        // inside a value as such.
        const char *shown;
    } refused[] = {
        {"fullwidth asterisk", QStringLiteral("5\uFF0A5"), "(U+FF0A)"},
        {"Hangul syllables at the end of their block", QStringLiteral("x\uD7A3y"), "(U+D7A3)"},
        {"outside the basic plane", QString::fromUcs4(U"\U0010FFFF"), "(U+10FFFF)"},
        {"the end marker", QStringLiteral("a?$@;:<>^b"), "?$@;:<>^"},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.name);
        // A new recorder for each row, so the list compared below holds this row's message alone.
        ScriptedMessages messages;
        QString error;
        EXPECT_FALSE(AyarDosyasinaMetinYaz(file, QStringLiteral("GenelParametreler"),
                                           QStringLiteral("ROUNDMTD"), c.value, &error));
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.shown))) << error.toStdString();
        // The user is shown exactly the text that the caller gets in error.
        EXPECT_EQ(messages.Texts(), QStringList{error});
        EXPECT_TRUE(error.startsWith(QStringLiteral("Ayar değeri dosyaya yazıldığında geri "
                                                    "okunamaz")));
    }
    // Nothing was written: the stored value is the old one.
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), before);
    EXPECT_EQ(AyarDosyasindanSayiOku(QStringLiteral("GenelParametreler"),
                                     QStringLiteral("ROUNDMTD"), QStringLiteral("0")),
              5);

    // What the shift carries is written, Turkish letters and emoji alike.
    for (const QString &value : {QStringLiteral("Şişli Çarşı İĞÜÖ"), QString::fromUcs4(U"😀 kasa"),
                                 QStringLiteral("한국")}) {
        ScriptedMessages messages;
        ASSERT_TRUE(AyarDosyasinaMetinYaz(file, QStringLiteral("TerminalAyarlari"),
                                          QStringLiteral("KSCODE"), value));
        QString back;
        ASSERT_TRUE(AyarDosyasindanMetinOku(QStringLiteral("TerminalAyarlari"),
                                            QStringLiteral("KSCODE"), QString(), back));
        EXPECT_EQ(back, value);
        EXPECT_TRUE(messages.All().isEmpty());
    }
}
