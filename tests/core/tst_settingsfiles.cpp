#include <gtest/gtest.h>

#include <QFile>

#include "ScriptedMessages.h"
#include "Session.h"
#include "SettingsFiles.h"
#include "SqlHelpers.h"
#include "TestFixtures.h"
#include "app/IniFile.h"

namespace {

void Write(const QString &file, const char *section, const char *key, const QString &value)
{
    ASSERT_TRUE(AyarDosyasinaMetinYaz(file, QLatin1String(section), QLatin1String(key), value));
}

// A value typed into the file by hand, without the scrambling.
void WritePlain(const QString &file, const char *section, const char *key, const QString &value)
{
    IniFile ini;
    ini.Load(file);
    ini.SetValue(AyarAdiniKaristir(QLatin1String(section)), AyarAdiniKaristir(QLatin1String(key)),
                 value);
    ASSERT_TRUE(ini.Save(file, true));
}

} // namespace

TEST(SettingsFiles, ScramblingHidesNamesAndValuesReversibly)
{
    EXPECT_EQ(AyarAdiniKaristir(QStringLiteral(" KSCODE ")),
              AyarAdiniKaristir(QStringLiteral("KSCODE")));
    EXPECT_FALSE(AyarAdiniKaristir(QStringLiteral("KSCODE")).contains(QLatin1String("KSCODE")));
    const QString once = AyarDegeriniKaristir(QStringLiteral("O'Brien ; [x]=1"));
    EXPECT_NE(once, AyarDegeriniKaristir(QStringLiteral("O'Brien ; [x]=1")));
    EXPECT_EQ(AyarDegeriniCoz(once), QStringLiteral("O'Brien ; [x]=1"));
    EXPECT_EQ(AyarDegeriniCoz(QStringLiteral("plain text")), QString());
    EXPECT_EQ(AyarDegeriniCoz(QString()), QString());
}

TEST(SettingsFiles, ReadersFallBackAsTheFileSays)
{
    TempProgramFolder folder;
    const QString file = AyarDosyasiYolu();
    QString text = QStringLiteral("unchanged");

    // No file: integers 0, texts left as they were.
    EXPECT_EQ(AyarDosyasindanSayiOku(QStringLiteral("GenelParametreler"),
                                     QStringLiteral("TOTALPENNYDIGIT"), QStringLiteral("2")),
              0);
    EXPECT_FALSE(AyarDosyasindanMetinOku(QStringLiteral("TerminalAyarlari"),
                                         QStringLiteral("KSCODE"), QStringLiteral("X"), text));
    EXPECT_EQ(text, QStringLiteral("unchanged"));

    Write(file, "GenelParametreler", "MSGCONTPERIOD", QStringLiteral("30"));
    Write(file, "GenelParametreler", "ROUNDMTD", QStringLiteral("abc"));
    Write(file, "GenelParametreler", "ASKPRINTER", QString());
    WritePlain(file, "GenelParametreler", "PRINTYESNO", QStringLiteral("1"));
    Write(file, "TerminalAyarlari", "KSCODE", QStringLiteral("0'1"));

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
    EXPECT_TRUE(s.CheckVersion.isEmpty()); // the key is missing
    EXPECT_TRUE(s.WorkingModeAcik);

    // Values other than 0 and 1 keep the working mode as it was.
    for (const auto &[stored, expected] : {std::pair{"7", true}, std::pair{"x", false},
                                           std::pair{"1", true}, std::pair{"0", false}}) {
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
    EXPECT_TRUE(KayittanDegerOku(key, QStringLiteral("CLIENTTASKNUMBER")).isEmpty());
    EXPECT_TRUE(KayitaDegerYaz(key, QStringLiteral("CLIENTTASKNUMBER"), QStringLiteral("3")));
    EXPECT_EQ(KayittanDegerOku(key, QStringLiteral("CLIENTTASKNUMBER")), QStringLiteral("3"));
    EXPECT_TRUE(
        KayittanDegerOku(QStringLiteral("SOFTWARE\\Other"), QStringLiteral("CLIENTTASKNUMBER"))
            .isEmpty());
}

namespace {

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
    ASSERT_TRUE(ExecuteSql(QStringLiteral("INSERT INTO BV_PARAMETERS (DEBUGLOG, DEFTOWNCODE, "
                                          "INSCOUNT) VALUES (NULL, :T, 7)"),
                           {{QStringLiteral("T"), QStringLiteral("Ka'dıköy")}}));
    QString error;
    EXPECT_EQ(ParametredenSayiOku(QStringLiteral("DEBUGLOG"), QStringLiteral("0"), &error), 0);
    EXPECT_EQ(ParametredenSayiOku(QStringLiteral("DEBUGLOG"), QStringLiteral("4"), &error), 4);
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
        EXPECT_EQ(ParametredenSayiOku(QLatin1String(name), QStringLiteral("5"), &error), 0);
        EXPECT_FALSE(error.isEmpty());
        ASSERT_EQ(m_messages.All().size(), 1);
        EXPECT_TRUE(m_messages.All().first().text.startsWith(QStringLiteral("Hata :")));
    }
    EXPECT_EQ(ParametredenSayiOku(QStringLiteral("INSCOUNT"), QStringLiteral("0")), 7);
}

TEST_P(StoreSettingsTest, UserPropertiesKeepOneRowWithTheLastValue)
{
    const QString user = QStringLiteral("0001"), form = QStringLiteral("TformSalesTransactions");
    const QString grid = QStringLiteral("cxGrid1"), width = QStringLiteral("Width");
    EXPECT_TRUE(KullaniciAyariOku(user, form, grid, width).isEmpty());
    EXPECT_TRUE(KullaniciAyariKaydet(user, form, grid, width, QStringLiteral("120")));
    EXPECT_TRUE(KullaniciAyariKaydet(user, form, grid, width, QStringLiteral("it's 140")));
    EXPECT_TRUE(
        KullaniciAyariKaydet(user, form, QStringLiteral("other"), width, QStringLiteral("9")));
    EXPECT_EQ(KullaniciAyariOku(user, form, grid, width), QStringLiteral("it's 140"));
    Query q(Store());
    ASSERT_TRUE(OpenQuery(QStringLiteral("SELECT COUNT(*) FROM LK_CLNT_APPLICATION_PROPERTY "
                                         "WHERE COMPONENT_NAME = :C"),
                          q, {{QStringLiteral("C"), grid}}));
    EXPECT_EQ(q.FieldByIndex(0).AsInteger(), 1);
    EXPECT_FALSE(Store().InTransaction());
    EXPECT_TRUE(m_messages.All().isEmpty());
}

RUVO_ENGINE_TEST_SUITE(StoreSettingsTest);
