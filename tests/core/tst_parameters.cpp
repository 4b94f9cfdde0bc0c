/*
 * Loads the till's parameters from a settings file and the demo store's tables, and checks what
 * ends up in the global session. A typical case writes the settings, changes rows through SQL,
 * runs LoadParameters and compares Session() with the expected values. That session is shared by
 * the whole process, so tests clear it and plant old values before the load, never after it. The
 * published snapshot, the message list, the debug log and the masked session dump are checked as
 * further results of the same load.
 */
#include <gtest/gtest.h>

#include <functional>

#include <QFile>

#include "DemoStoreFixture.h"
#include "DemoStore.h"
#include "Logs.h"
#include "Parameters.h"
#include "ScriptedMessages.h"
#include "Session.h"
#include "SessionDump.h"
#include "SettingsFiles.h"
#include "SqlHelpers.h"
#include "StoreCreator.h"
#include "TestFixtures.h"
#include "app/HostInfo.h"
#include "app/IniFile.h"

namespace {

// One entry of the settings file in readable form; WriteSettings scrambles all three parts. The
// section and key are bare pointers, so they must outlive the list, which string literals do.
struct Key
{
    const char *section;
    const char *key;
    QString value;
};

// The register of the demo store, as its head office would set it up.
QList<Key> BaseSettings()
{
    // Several values are chosen for what the load does with them: the blanks around KSCODE must be
    // trimmed, and 2 and 3 decimals must give two different display formats. DEFAULTBNACCREF1 is
    // left out on purpose of the base, so the bank account comes from the table unless a case adds
    // that key.
    return {
        {"GenelParametreler", "TOTALPENNYDIGIT", QStringLiteral("2")},
        {"GenelParametreler", "AMOUNTPENNYDIGIT", QStringLiteral("3")},
        {"GenelParametreler", "MSGCONTPERIOD", QStringLiteral("0")},
        {"GenelParametreler", "WEBSERVICEADDR", QStringLiteral("http://127.0.0.1:8089/S.asmx")},
        {"LogoParametreleri", "FIRMNR", QStringLiteral("1")},
        {"LogoParametreleri", "PERIODNR", QStringLiteral("1")},
        {"LogoParametreleri", "BRANCH", QStringLiteral("0")},
        {"LogoParametreleri", "WHOUSE", QStringLiteral("0")},
        {"LogoParametreleri", "FACTORY", QStringLiteral("0")},
        {"LogoParametreleri", "DEPARTMENT", QStringLiteral("0")},
        {"TerminalAyarlari", "KSCODE", QStringLiteral(" 01 ")},
        {"TerminalAyarlari", "TERMINALNAME", QStringLiteral("TILL1")},
    };
}

// Builds the file from an empty IniFile, so only the given keys are set. Callers append their own
// keys to BaseSettings(), and a repeated key takes its last value: MSGCONTPERIOD 0 followed by 30
// loads as 30. The assertion leaves only this function, so after a failed save the calling test
// still runs on.
void WriteSettings(const QList<Key> &keys)
{
    IniFile ini;
    // Names and values go through different functions. A key written with plain names would not be
    // in the form the other entries have.
    for (const Key &k : keys)
        ini.SetValue(AyarAdiniKaristir(QLatin1String(k.section)),
                     AyarAdiniKaristir(QLatin1String(k.key)), AyarDegeriniKaristir(k.value));
    ASSERT_TRUE(ini.Save(AyarDosyasiYolu(), true));
}

// A demo store on each engine as the session's local connection.
class ParametersTest : public EngineTest
{
protected:
    // The base set-up comes first because Store() is used below. The blank session is published as
    // well, so a value later found in the snapshot must have been put there by the test or by a
    // load.
    void SetUp() override
    {
        EngineTest::SetUp();
        Session() = SessionValues{};
        PublishSession();
        ASSERT_TRUE(TillUsesDemoStore(Store()));
    }
    // Undoes SetUp in reverse: the session lets go of the local connection and its settings before
    // the base class tears down what it set up. The blank session is published again so that the
    // next test's workers do not see this one's values.
    void TearDown() override
    {
        SetLocalConnection(nullptr);
        SetLocalConnectionSettings({});
        Session() = SessionValues{};
        PublishSession();
        EngineTest::TearDown();
    }

    // For loads that must succeed, and succeed silently: a message to the user fails the test even
    // when LoadParameters returns true. Messages pile up in m_messages over the whole test, so a
    // test that expects one has to call LoadParameters itself and clear the list before the next
    // check.
    void Load()
    {
        QString error;
        ASSERT_TRUE(LoadParameters(&error)) << error.toStdString();
        EXPECT_TRUE(m_messages.All().isEmpty()) << m_messages.Texts().join('|').toStdString();
    }
    void Exec(const QString &sql, const SqlParams &params = {})
    {
        QString error;
        ASSERT_TRUE(ExecuteSql(sql, params, nullptr, false, false, &error)) << error.toStdString();
    }
    // A column name cannot be bound as an SQL parameter, so it is put into the text and has to be
    // a literal from this code; the value is bound, which lets a case pass a quote or NULL. There
    // is no WHERE, so every row changes, and an empty table stays empty.
    void SetParameter(const char *column, const QVariant &value)
    {
        Exec(QStringLiteral("UPDATE BV_PARAMETERS SET %1 = :V").arg(QLatin1String(column)),
             {{QStringLiteral("V"), value}});
    }

    // Takes the messages that the load would show to the user, so tests can count them and compare
    // their kind and text.
    ScriptedMessages m_messages;
};

} // namespace

TEST_P(ParametersTest, TheDemoStoreLoadsEverythingASaleNeeds)
{
    WriteSettings(BaseSettings());
    // Has to be set before the load, because the head-office connection's application name is put
    // together from it.
    Session().YerelIPAdresi = QStringLiteral("192.0.2.7");
    Load();
    const SessionValues &s = Session();
    EXPECT_EQ(s.KSCODE, QStringLiteral("01"));
    EXPECT_EQ(s.TERMINALNAME, QStringLiteral("TILL1"));
    EXPECT_EQ(s.FIRMNR, 1);
    EXPECT_EQ(s.PERIODNR, 1);
    // The file names no bank account, so 101 is the table's own default. The bank cases further
    // down rely on the same number when a reference from the file is not found.
    EXPECT_EQ(s.DEFAULTBNACCREF, 101);
    EXPECT_EQ(s.DEFAULTFINKSREF, 1);
    EXPECT_EQ(s.DEFAULTCLREF, 1000);
    EXPECT_EQ(s.DEFAULTCLCODE, QStringLiteral("120.01.0001"));
    EXPECT_EQ(s.TutarGosterimFormati, QStringLiteral(",0.00;-,0.00"));
    EXPECT_EQ(s.MiktarGosterimFormati, QStringLiteral(",0.000;-,0.000"));
    EXPECT_EQ(s.ErpSql.SQLSRVNAME, QStringLiteral("LOGOSRV"));
    EXPECT_EQ(s.MerkezBaglantiAyarlari.server, QStringLiteral("sqlite:HeadOffice.db"));
    EXPECT_EQ(s.MerkezBaglantiAyarlari.applicationName,
              QStringLiteral("BrevonRuvoBranch_192.0.2.7"));
    EXPECT_FALSE(s.PointInfCntAcik);
    EXPECT_FALSE(s.EArsivGonderimAcik);
    EXPECT_TRUE(s.PrintYesNoAcik);
    EXPECT_EQ(s.DATACODEPAGE, QStringLiteral("1254"));
    EXPECT_EQ(s.BankaTerminali.Tipi, 0);
    EXPECT_EQ(s.CashBoxMalzemeLimiti, 199);
    EXPECT_TRUE(s.LogMaskedSecrets.contains(QStringLiteral("logo")));
    EXPECT_FALSE(s.TempFolder.isEmpty());

    // Workers see the new values only once they are complete.
    const auto snapshot = SessionSnapshot();
    // SetUp published a blank session, so these values can only be here if LoadParameters
    // published the new ones itself.
    EXPECT_EQ(snapshot->KSCODE, QStringLiteral("01"));
    EXPECT_EQ(snapshot->DEFAULTBNACCREF, 101);
}

TEST_P(ParametersTest, WithoutTheSettingsFileIntegersAreZero)
{
    // No settings are written first. A missing file is not an error: texts stay empty and numbers
    // become 0. This differs from a key that is present but out of range; CASHREGISTERPORT is 0
    // here, while a port of 0 written in the file becomes 59000.
    Load();
    const SessionValues &s = Session();
    EXPECT_TRUE(s.KSCODE.isEmpty());
    EXPECT_EQ(s.TOTALPENNYDIGIT, 0);
    EXPECT_EQ(s.TutarGosterimFormati, QStringLiteral(",0;-,0"));
    EXPECT_EQ(s.FIRMNR, 0);
    EXPECT_EQ(s.CASHREGISTERPORT, 0);
    EXPECT_EQ(s.MSGCONTPERIOD, 0);
    // A receive period of 0 does not become the interval, which stays at 10000. Only a positive
    // period replaces it.
    EXPECT_EQ(s.MesajKontrolAraligi, 10000);
}

namespace {

// One row of the settings table. The load runs between before and check: before plants an old
// value in a cleared session, which is how a case tells "keeps the old one" from "falls back to a
// default". The name is printed on failure, as all rows share one test body.
struct SettingCase
{
    const char *name;
    QList<Key> keys;
    std::function<void(SessionValues &)> before;
    std::function<bool(const SessionValues &)> check;
};

} // namespace

TEST_P(ParametersTest, SettingsFileValuesMapAsTheTillReadsThem)
{
    const auto nothing = [](SessionValues &) {};
    // Sets the mode along with the type, because the type counts only in that mode: the case that
    // gives CASHREGISTERTYPE 1 alone ends with kind 0.
    const auto fiscal = [](const char *type) {
        return QList<Key>{{"GenelParametreler", "MALISUNUCUMODU", QStringLiteral("1")},
                          {"GenelParametreler", "CASHREGISTERTYPE", QLatin1String(type)}};
    };
    const auto genel = [](const char *key, const char *value) {
        return QList<Key>{{"GenelParametreler", key, QLatin1String(value)}};
    };
    // A positive reference is looked up among the bank cards: 102 and 201 are found and used, 999
    // is not and leaves 101 from the table. A negative one skips the lookup, so -5 arrives as it
    // is.
    const auto bank = [](const char *value) {
        return QList<Key>{{"LogoParametreleri", "DEFAULTBNACCREF1", QLatin1String(value)}};
    };
    // Bad values meet one of three fates, and the cases pin which setting has which: clamped to
    // the nearer end, replaced by a default, or ignored in favour of the old value. An absent key
    // is not the same as 0 either: ASKPRINTER left out keeps the question off, while 0 turns it
    // on. The register types are renumbered rather than copied, 1 to 2, 2 to 3 and 3 to 1, with 11
    // unchanged.
    const SettingCase cases[] = {
        {"type 1 is kind 2", fiscal("1"), nothing,
         [](const SessionValues &s) { return s.CASHREGISTERTYPE == 2; }},
        {"type 2 is kind 3", fiscal("2"), nothing,
         [](const SessionValues &s) { return s.CASHREGISTERTYPE == 3; }},
        {"type 3 is kind 1", fiscal("3"), nothing,
         [](const SessionValues &s) { return s.CASHREGISTERTYPE == 1; }},
        {"type 4 is none", fiscal("4"), nothing,
         [](const SessionValues &s) { return s.CASHREGISTERTYPE == 0; }},
        {"type 11 stays", fiscal("11"), nothing,
         [](const SessionValues &s) { return s.CASHREGISTERTYPE == 11 && s.MaliSunucuModu; }},
        {"no kind outside the fiscal-server mode", genel("CASHREGISTERTYPE", "1"), nothing,
         [](const SessionValues &s) { return s.CASHREGISTERTYPE == 0 && !s.MaliSunucuModu; }},
        {"receive period in ms", genel("MSGCONTPERIOD", "30"), nothing,
         [](const SessionValues &s) {
             // The file holds seconds and the session milliseconds: 30 becomes 30 * 1000 = 30000,
             // and being positive it also sets the interval. A period of 3000000 would be
             // 3000000000, more than a 32-bit int holds, so it is cut to 2147483000, the last
             // whole second that fits.
             return s.MSGCONTPERIOD == 30000 && s.MesajKontrolAraligi == 30000;
         }},
        {"default period leaves the interval", genel("MSGCONTPERIOD", "-1"), nothing,
         [](const SessionValues &s) {
             // The -1 is still multiplied by 1000, so code that asks for the default period must
             // test for a negative number and not for -1.
             return s.MSGCONTPERIOD == -1000 && s.MesajKontrolAraligi == 10000;
         }},
        {"document type out of range keeps the old one", genel("DEFAULTDOCTYPE", "9"),
         [](SessionValues &s) { s.DEFAULTDOCTYPE = 3; },
         [](const SessionValues &s) { return s.DEFAULTDOCTYPE == 3; }},
        {"document type 5", genel("DEFAULTDOCTYPE", "5"), nothing,
         [](const SessionValues &s) { return s.DEFAULTDOCTYPE == 5; }},
        {"hand-terminal folder ends in a separator", genel("ELTERMINALDIR", "/srv/el"), nothing,
         [](const SessionValues &s) { return s.ELTERMINALDIR == QLatin1String("/srv/el/"); }},
        {"printer question off by default",
         {},
         nothing,
         [](const SessionValues &s) { return !s.AskPrinterAcik && s.PrintYesNoAcik; }},
        {"printer question on at 0", genel("ASKPRINTER", "0"), nothing,
         [](const SessionValues &s) { return s.AskPrinterAcik; }},
        {"printing off at 1", genel("PRINTYESNO", "1"), nothing,
         [](const SessionValues &s) { return !s.PrintYesNoAcik; }},
        {"device log on only at 1", genel("ECRLOGFILE", "1"), nothing,
         [](const SessionValues &s) { return s.EcrLogAcik; }},
        {"cashier number trimmed", genel("CASHREGISTERCASHIERNO", "  12 "), nothing,
         [](const SessionValues &s) { return s.CASHREGISTERCASHIERNO == QLatin1String("12"); }},
        {"blank cashier number keeps the old one", genel("CASHREGISTERCASHIERNO", "  "),
         [](SessionValues &s) { s.CASHREGISTERCASHIERNO = QStringLiteral("7"); },
         [](const SessionValues &s) { return s.CASHREGISTERCASHIERNO == QLatin1String("7"); }},
        {"serial port not a number", genel("CASHREGISTERCOMPORT", "COM3"), nothing,
         [](const SessionValues &s) { return s.CASHREGISTERCOMPORT == QLatin1String("0"); }},
        {"serial port 3", genel("CASHREGISTERCOMPORT", "3"), nothing,
         [](const SessionValues &s) { return s.CASHREGISTERCOMPORT == QLatin1String("3"); }},
        {"connection kind 3 keeps the old one", genel("CASHREGISTERCONTYPE", "3"),
         [](SessionValues &s) { s.CASHREGISTERCONTYPE = 2; },
         [](const SessionValues &s) { return s.CASHREGISTERCONTYPE == 2; }},
        {"material slip 3 is 0", genel("SENDMATERIALSLIP", "3"), nothing,
         [](const SessionValues &s) { return s.SENDMATERIALSLIP == 0; }},
        {"right-to-left at 1", genel("VIEWTYPE", "1"), nothing,
         [](const SessionValues &s) { return s.SagdanSolaGorunum; }},
        {"bank account of the file", bank("102"), nothing,
         [](const SessionValues &s) { return s.DEFAULTBNACCREF == 102; }},
        {"a credit card counts too", bank("201"), nothing,
         [](const SessionValues &s) { return s.DEFAULTBNACCREF == 201; }},
        {"an unknown bank card leaves the table's", bank("999"), nothing,
         [](const SessionValues &s) { return s.DEFAULTBNACCREF == 101; }},
        {"a negative one is taken unchecked", bank("-5"), nothing,
         [](const SessionValues &s) { return s.DEFAULTBNACCREF == -5; }},
        // Out of range: clamped to the nearer end, or refused for the default.
        {"quantity decimals -5 are none", genel("AMOUNTPENNYDIGIT", "-5"), nothing,
         [](const SessionValues &s) {
             // The format follows the clamped number, not the one in the file. With 0 decimals the
             // decimal point goes too.
             return s.AMOUNTPENNYDIGIT == 0 && s.MiktarGosterimFormati == QLatin1String(",0;-,0");
         }},
        {"quantity decimals 400 are six", genel("AMOUNTPENNYDIGIT", "400"), nothing,
         [](const SessionValues &s) {
             // Six is the upper limit for both decimal settings, so 400 gives six zeros after the
             // point.
             return s.AMOUNTPENNYDIGIT == 6 &&
                    s.MiktarGosterimFormati == QLatin1String(",0.000000;-,0.000000");
         }},
        {"amount decimals 9 are six", genel("TOTALPENNYDIGIT", "9"), nothing,
         [](const SessionValues &s) { return s.TOTALPENNYDIGIT == 6; }},
        {"language 999 is Turkish", genel("LANGUAGEID", "999"), nothing,
         [](const SessionValues &s) { return s.LANGUAGEID == 0; }},
        {"language 8 is French", genel("LANGUAGEID", "8"), nothing,
         [](const SessionValues &s) { return s.LANGUAGEID == 8; }},
        {"design language 12 is none", genel("DESIGNRESOURCE", "12"), nothing,
         [](const SessionValues &s) { return s.DESIGNRESOURCE == 0; }},
        {"calendar 7 keeps the old one", genel("CALENDARTYPE", "7"),
         [](SessionValues &s) { s.CALENDARTYPE = 2; },
         [](const SessionValues &s) { return s.CALENDARTYPE == 2; }},
        {"device port 70000 is the default", genel("CASHREGISTERPORT", "70000"), nothing,
         [](const SessionValues &s) { return s.CASHREGISTERPORT == 59000; }},
        {"device port 0 is the default", genel("CASHREGISTERPORT", "0"), nothing,
         [](const SessionValues &s) { return s.CASHREGISTERPORT == 59000; }},
        {"device port 9100 stays", genel("CASHREGISTERPORT", "9100"), nothing,
         [](const SessionValues &s) { return s.CASHREGISTERPORT == 9100; }},
        {"a receive period past the timer's range is cut", genel("MSGCONTPERIOD", "3000000"),
         nothing, [](const SessionValues &s) { return s.MSGCONTPERIOD == 2147483000; }},
        {"a negative card cut is none", genel("CUSTCARDCUTFIRST", "-3"), nothing,
         [](const SessionValues &s) { return s.CUSTCARDCUTFIRST == 0; }},
        {"serial port -2 is 0", genel("CASHREGISTERCOMPORT", "-2"), nothing,
         [](const SessionValues &s) { return s.CASHREGISTERCOMPORT == QLatin1String("0"); }},
    };
    // The order matters: clear the session, plant the old value, write the file, load. Clearing
    // after before() would wipe the planted value, and not clearing at all would let one case's
    // result pass as the next one's old value.
    for (const SettingCase &c : cases) {
        Session() = SessionValues{};
        c.before(Session());
        WriteSettings(BaseSettings() + c.keys);
        Load();
        EXPECT_TRUE(c.check(Session())) << c.name;
    }
}

TEST_P(ParametersTest, OutOfRangeSettingsAreLoggedWithWhatWasDone)
{
    // The log switch is a table column and the folder a session value, so both must be in place
    // before the load whose notes are to be read. The folder is the test's own, which keeps the
    // log apart from a real one.
    SetParameter("DEBUGLOG", 1);
    Session().LogFolder = m_folder.Path();
    WriteSettings(BaseSettings() +
                  QList<Key>{{"GenelParametreler", "AMOUNTPENNYDIGIT", QStringLiteral("-5")},
                             {"GenelParametreler", "LANGUAGEID", QStringLiteral("999")},
                             {"GenelParametreler", "CALENDARTYPE", QStringLiteral("7")}});
    Load();
    // The daily log's name contains the date, so it is worked out with the same function and clock
    // instead of being spelled out.
    QFile log(GunlukLogDosyasiAdi(m_folder.Path(), QStringLiteral("DebugLog"),
                                  Clock::CurrentNow().date()));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    // One line for each way of handling a bad value: clamped, with the allowed range; replaced by
    // the default; and old value kept, with that value shown. AMOUNTPENNYDIGIT appears as -5
    // because the added key overrides the 3 of the base settings.
    for (const char *line : {"AMOUNTPENNYDIGIT = -5 geçersiz; 0 kullanılıyor (0 - 6).",
                             "LANGUAGEID = 999 geçersiz; 0 kullanılıyor.",
                             "CALENDARTYPE = 7 geçersiz; önceki değer (0) korunuyor."})
        EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line << "\n" << text.toStdString();
    // Values in range are not mentioned.
    EXPECT_FALSE(text.contains(QLatin1String("TOTALPENNYDIGIT")));
}

namespace {

// One row of the column table: a single BV_PARAMETERS column, the value put in it and what the
// session must hold after the load. Unlike SettingCase it has no step of its own before the load,
// since the loop plants the same old values for every row.
struct ColumnCase
{
    const char *column;
    QVariant value;
    std::function<bool(const SessionValues &)> check;
};

} // namespace

TEST_P(ParametersTest, ParameterColumnsKeepTheirDefaultsAndPolarities)
{
    WriteSettings(BaseSettings());
    // An invalid QVariant is bound as SQL NULL. Many columns treat NULL and 0 differently, so both
    // need a case.
    const QVariant null;
    // The meaning of 0, NULL and odd values differs from column to column, so no common rule can
    // replace these rows. ISSENDERP is off at 0 but on at NULL, CONVUSETYPE gives 1 at 0 but 0 at
    // NULL, and PRINTTRSUPPORT is on for both and off at 1. FICHELIMIT is rounded to six decimals,
    // 1.23456789 to 1.234568. The expected 7, 9, 5.5 and 160 are the values planted in the loop
    // below.
    const ColumnCase cases[] = {
        {"DEFTOWNCODE", QStringLiteral("NONE"), [](auto &s) { return s.DEFTOWNCODE.isEmpty(); }},
        {"DEFTOWNCODE", QStringLiteral("K'y"),
         [](auto &s) { return s.DEFTOWNCODE == QLatin1String("K'y"); }},
        {"PRINTTRSUPPORT", null, [](auto &s) { return s.PrintTrSupportAcik; }},
        {"PRINTTRSUPPORT", 0, [](auto &s) { return s.PrintTrSupportAcik; }},
        {"PRINTTRSUPPORT", 1, [](auto &s) { return !s.PrintTrSupportAcik; }},
        {"DOCTRANSCLOSE", null, [](auto &s) { return s.DocTransCloseAcik; }},
        {"CLOSEWAIT", null, [](auto &s) { return s.CLOSEWAIT == 1; }},
        {"CLOSEWAIT", 3, [](auto &s) { return s.CLOSEWAIT == 3; }},
        {"APPROVETYPE", 1, [](auto &s) { return !s.ApproveTypeAcik; }},
        {"APPROVETYPE", 2, [](auto &s) { return s.ApproveTypeAcik; }},
        {"APPROVETYPE", null, [](auto &s) { return s.ApproveTypeAcik; }},
        {"INSSALESPOINT", 2, [](auto &s) { return !s.InsSalesPointAcik; }},
        {"CREDITVIEWTYPE", 2, [](auto &s) { return s.CreditViewTypeAcik; }},
        {"CREDITVIEWTYPE", 1, [](auto &s) { return !s.CreditViewTypeAcik; }},
        {"INVPRICETYPE", 5, [](auto &s) { return s.INVPRICETYPE == 1; }},
        {"INVPRICETYPE", 0, [](auto &s) { return s.INVPRICETYPE == 0; }},
        {"DOCPRINTROWSORT", 4, [](auto &s) { return s.DOCPRINTROWSORT == 1; }},
        {"FICHELIMIT", 1.23456789, [](auto &s) { return s.FICHELIMIT == 1.234568; }},
        {"LOCALCURRTYPE", 0, [](auto &s) { return s.LOCALCURRTYPE == 7; }},
        {"LOCALCURRTYPE", 20, [](auto &s) { return s.LOCALCURRTYPE == 20; }},
        {"LOCALCURRTYPE", null, [](auto &s) { return s.LOCALCURRTYPE == 160; }},
        {"RDCURRTYPE", 20,
         [](auto &s) {
             // The currency's code is looked up from its number, so both have to change together.
             return s.RDCURRTYPE == 20 && s.RaporParaBirimiKodu == QLatin1String("EUR");
         }},
        {"RDCURRTYPE", 0,
         [](auto &s) {
             // A 0 falls back to the local currency, number and code, which the loop puts into the
             // session before the load.
             return s.RDCURRTYPE == 160 && s.RaporParaBirimiKodu == QLatin1String("TRY");
         }},
        {"RDCURRTYPE", 999, [](auto &s) { return s.RaporParaBirimiKodu == QLatin1String("TRY"); }},
        {"SALERDCURRTYPE", null,
         [](auto &s) { return s.SALERDCURRTYPE == 160 && s.SatisRaporParaBirimiKodu == "TRY"; }},
        {"QUICKRTRNDAYLIMIT", -3, [](auto &s) { return s.QUICKRTRNDAYLIMIT == 9; }},
        {"QUICKRTRNDAYLIMIT", null, [](auto &s) { return s.QUICKRTRNDAYLIMIT == 0; }},
        {"CONVUSETYPE", 0, [](auto &s) { return s.CONVUSETYPE == 1; }},
        {"CONVUSETYPE", null, [](auto &s) { return s.CONVUSETYPE == 0; }},
        {"ISSENDERP", 0, [](auto &s) { return !s.IsSendErpAcik; }},
        {"ISSENDERP", null, [](auto &s) { return s.IsSendErpAcik; }},
        {"CASHPRICEAPP", 0, [](auto &s) { return !s.CashPriceAppAcik; }},
        {"CASHPRICEAPP", null, [](auto &s) { return s.CashPriceAppAcik; }},
        {"ASKDOCTYPE", 0, [](auto &s) { return s.AskDocTypeAcik; }},
        {"SCALETYPE", 3, [](auto &s) { return s.SCALETYPE == 0; }},
        {"SCALETYPE", 4, [](auto &s) { return s.SCALETYPE == 4; }},
        {"NEGLEVELCTRL", 4, [](auto &s) { return s.NEGLEVELCTRL == 0; }},
        {"DEFAULTDELIVERYCHECK", 2, [](auto &s) { return s.DEFAULTDELIVERYCHECK == 2; }},
        {"INSSRVCARDVAT", null, [](auto &s) { return s.INSSRVCARDVAT == 5.5; }},
        {"DEFAULTBNACCREF", null, [](auto &s) { return s.DEFAULTBNACCREF == -1; }},
        {"DEBUGLOG", 2, [](auto &s) { return s.DebugLogAcik; }},
        {"EARCHIVEUSER", 1, [](auto &s) { return s.EArchiveUserAcik && !s.EArsivGonderimAcik; }},
    };
    for (const ColumnCase &c : cases) {
        // A new row for every case, so a column set by an earlier case cannot influence this one.
        // The row must exist before SetParameter, whose UPDATE would otherwise change nothing.
        Exec(QStringLiteral("DELETE FROM BV_PARAMETERS"));
        Exec(QStringLiteral("INSERT INTO BV_PARAMETERS (QUICKRTRNDAYLIMIT, INSSRVCARDVAT) "
                            "VALUES (0, 0)"));
        SetParameter(c.column, c.value);
        Session() = SessionValues{};
        SessionValues &s = Session();
        // Values the load may keep or fall back to. LOCALCURRTYPE at 0 keeps this 7 but at NULL
        // takes the local currency's 160, a QUICKRTRNDAYLIMIT of -3 keeps the 9, and a NULL
        // INSSRVCARDVAT keeps 5.5. They must be set after the session is cleared and before
        // Load().
        s.LOCALCURRTYPE = 7;
        s.QUICKRTRNDAYLIMIT = 9;
        s.INSSRVCARDVAT = 5.5;
        s.YerelParaBirimiTipi = 160;
        s.YerelParaBirimiKodu = QStringLiteral("TRY");
        Load();
        EXPECT_TRUE(c.check(Session())) << c.column << " = " << c.value.toString().toStdString();
    }
}

TEST_P(ParametersTest, AMissingColumnFailsTheLoadUnlessItIsGuarded)
{
    WriteSettings(BaseSettings());
    // CLOSEWAIT is a guarded column: when it is missing the load still succeeds and gives 1, the
    // same value as for NULL.
    Exec(QStringLiteral("ALTER TABLE BV_PARAMETERS DROP COLUMN CLOSEWAIT"));
    Load();
    EXPECT_EQ(Session().CLOSEWAIT, 1);

    // The marker goes into both the live session and the snapshot. The file still says 01, so if a
    // failing load copied over even part of what it had read, the marker would be gone from one of
    // them.
    Session().KSCODE = QStringLiteral("OLD");
    PublishSession();
    Exec(QStringLiteral("ALTER TABLE BV_PARAMETERS DROP COLUMN BAUDRATE"));
    QString error;
    // Calls LoadParameters directly because Load() asserts success and silence. The failure is
    // reported twice over, to the caller through error and to the user as one warning that carries
    // the same text.
    EXPECT_FALSE(LoadParameters(&error));
    EXPECT_TRUE(error.contains(QLatin1String("BAUDRATE")));
    ASSERT_EQ(m_messages.All().size(), 1);
    EXPECT_EQ(m_messages.All().first().kind, QStringLiteral("warning"));
    EXPECT_EQ(m_messages.All().first().text, QStringLiteral("Hata :") + error);
    // Nothing of the failed load reaches the session or the workers.
    EXPECT_EQ(Session().KSCODE, QStringLiteral("OLD"));
    EXPECT_EQ(SessionSnapshot()->KSCODE, QStringLiteral("OLD"));

    // A missing table shows the driver's message once.
    m_messages.Clear();
    Exec(QStringLiteral("DROP TABLE BV_EINVPARAMS"));
    EXPECT_FALSE(LoadParameters(&error));
    EXPECT_EQ(m_messages.All().size(), 1);
}

// Checks how four BV_EINVPARAMS columns combine into two switches, a mode text and an integrator
// type.
TEST_P(ParametersTest, EDocumentSendingFollowsItsFourSettings)
{
    WriteSettings(BaseSettings());
    const QVariant null;
    const struct
    {
        QVariant archive, invoice, sendMode, integrator;
        bool archiveOn, invoiceOn;
        const char *mode;
        int integratorType;
    } cases[] = {
        {0, 0, 1, 2, true, true, "KAGIT", 2},        {0, 1, 0, 2, false, false, "", 2},
        {0, 0, 2, 0, false, false, "ELEKTRONIK", 0}, {null, 0, 1, 6, false, true, "KAGIT", 6},
        {1, 0, 2, 5, false, true, "ELEKTRONIK", 0},
    };
    for (const auto &c : cases) {
        Exec(QStringLiteral("UPDATE BV_EINVPARAMS SET EARCHIVEUSER = :A, EINVOICEUSER = :I, "
                            "SENDMODE = :S, INTEGRATORTYPE = :T, USERPWD = :P"),
             {{QStringLiteral("A"), c.archive},
              {QStringLiteral("I"), c.invoice},
              {QStringLiteral("S"), c.sendMode},
              {QStringLiteral("T"), c.integrator},
              {QStringLiteral("P"), QStringLiteral("plain'pw")}});
        Session() = SessionValues{};
        Load();
        const SessionValues &s = Session();
        EXPECT_EQ(s.EArsivGonderimAcik, c.archiveOn) << c.mode << c.integratorType;
        EXPECT_EQ(s.EFaturaGonderimAcik, c.invoiceOn) << c.mode << c.integratorType;
        EXPECT_EQ(s.EFaturaGonderimModu, QLatin1String(c.mode));
        EXPECT_EQ(s.EntegratorTipi, c.integratorType);
        // A password stored in the clear stays as it is; the send run warns of it.
        EXPECT_EQ(s.EInv.USERPWD, QStringLiteral("plain'pw"));
        EXPECT_TRUE(s.EInvSifresiAcikMetin);
    }
    Exec(QStringLiteral("UPDATE BV_EINVPARAMS SET USERPWD = ''"));
    Load();
    EXPECT_FALSE(Session().EInvSifresiAcikMetin);
}

// Checks when a terminal row of BV_ECRDEF, the one with TYPE_ 2, gives a usable terminal kind, and
// how its delay is limited.
TEST_P(ParametersTest, BankTerminalNeedsItsPaymentKey)
{
    WriteSettings(BaseSettings());
    Exec(QStringLiteral("INSERT INTO BV_PAYMENTKEY (TYPE_, CODE, KEYNO) VALUES (1, 'BONUS', 4)"));
    // The first three rows try the delay limits: 10 is too small and 301 too large, and both
    // become 15 rather than the nearer end, while 300 is still accepted. In the fourth the account
    // has no payment key, so kind and key are both 0. In the last the key 4 is found, but POSTYPE
    // 4 gives no kind, so callers must test the kind and not the key.
    const struct
    {
        int postype;
        const char *account;
        int delay;
        int kind, key, expectedDelay;
    } cases[] = {
        {2, "BONUS", 10, 2, 4, 15}, {2, "BONUS", 301, 2, 4, 15}, {2, "BONUS", 300, 2, 4, 300},
        {3, "WORLD", 60, 0, 0, 60}, {4, "BONUS", 60, 0, 4, 60},
    };
    for (const auto &c : cases) {
        Exec(QStringLiteral("DELETE FROM BV_ECRDEF"));
        Exec(QStringLiteral("INSERT INTO BV_ECRDEF (TYPE_, POSTYPE, BANKACCCODE, EMQDELAY, "
                            "TERMINALID) VALUES (2, :P, :B, :D, 'T1')"),
             {{QStringLiteral("P"), c.postype},
              {QStringLiteral("B"), QLatin1String(c.account)},
              {QStringLiteral("D"), c.delay}});
        // Cleared for each case so that a kind or key of 0 is the load's own result and not left
        // from the case before.
        Session() = SessionValues{};
        Load();
        const BankaTerminaliAyarlari &b = Session().BankaTerminali;
        EXPECT_EQ(b.Tipi, c.kind) << c.postype << c.account;
        EXPECT_EQ(b.OdemeTusNo, c.key);
        EXPECT_EQ(b.EMQDELAY, c.expectedDelay) << c.delay;
        EXPECT_EQ(b.TERMINALID, QStringLiteral("T1"));
    }
    Exec(QStringLiteral("DELETE FROM BV_ECRDEF"));
    Load();
    EXPECT_EQ(Session().BankaTerminali.Tipi, 0);
}

// Checks that BV_ECRDEF rows are told apart by TYPE_, with 3 filling CashBox and 4 filling Vuk507,
// and that each set applies its own limits and polarities.
TEST_P(ParametersTest, DeviceRowsLoadIntoTheirSets)
{
    QList<Key> keys = BaseSettings();
    // The TYPE_ 4 row is wanted in Vuk507, so that mode is switched on here; Vuk509 has no such
    // key and must stay empty.
    keys << Key{"GenelParametreler", "VUK507MODU", QStringLiteral("1")};
    WriteSettings(keys);
    Exec(QStringLiteral(
        "INSERT INTO BV_ECRDEF (TYPE_, IPNO, PORTNO, ECRPWD, CHECKCONN, EMQDELAY, ENDDELAY, "
        "ITEMCOUNT, INTEGRATORTYPE, DETAILLOG, POSTYPE) "
        "VALUES (3, '127.0.0.1', '5555', '4321', 0, 10, 601, 0, 3, 1, 1)"));
    Exec(QStringLiteral("INSERT INTO BV_ECRDEF (TYPE_, IPNO, PORTNO, TERMINALID, EMQDELAY, "
                        "DETAILLOG, PRINTFICHEBARCODE) VALUES (4, '127.0.0.1', '8080', "
                        "'VT01', 40, 0, 1)"));
    Load();
    const SessionValues &s = Session();
    EXPECT_EQ(s.CashBox.IPNO, QStringLiteral("127.0.0.1"));
    // CHECKCONN is reversed: the 0 in the row turns this on.
    EXPECT_TRUE(s.CashBox.SatisOncesiBaglan);
    // Out-of-range numbers get fixed defaults, not the nearer limit: a delay of 10 becomes 15, an
    // end delay of 601 becomes 60, and an item count of 0 becomes 199.
    EXPECT_EQ(s.CashBox.EMQDELAY, 15);
    EXPECT_EQ(s.CashBox.ENDDELAY, 60);
    EXPECT_EQ(s.CashBox.EntegratorTipi, 2);
    EXPECT_TRUE(s.CashBox.DetayliLog);
    EXPECT_TRUE(s.CashBox.BaslikSatirlari);
    EXPECT_EQ(s.CashBoxMalzemeLimiti, 199);
    // The device password joins the list of texts to be masked in logs as part of the load.
    EXPECT_TRUE(s.LogMaskedSecrets.contains(QStringLiteral("4321")));
    EXPECT_EQ(s.Vuk507.ServisAdresi, QStringLiteral("127.0.0.1:8080"));
    EXPECT_EQ(s.Vuk507.VukTerminalNo, QStringLiteral("VT01"));
    EXPECT_EQ(s.Vuk507.Gecikme, 40);
    EXPECT_EQ(s.Vuk507.FisGenisligi, QStringLiteral("58mm"));
    // DETAILLOG has opposite meanings in the two sets: this row holds 0 and the log is on, while
    // the CashBox row needs 1 for the same. PRINTFICHEBARCODE is reversed in the same way, so its
    // 1 turns the barcode off.
    EXPECT_TRUE(s.Vuk507.DetayliLog);
    EXPECT_FALSE(s.Vuk507.VukFisBarkoduYazdir);
    EXPECT_TRUE(s.Vuk509.ServisAdresi.isEmpty()); // its mode is off

    // NULL and 1 both mean no connection before the sale. The session is not cleared, so the true
    // from the first load must be overwritten and not just left alone. An item count of 50 is in
    // range and is kept.
    for (const auto &[checkConnection, reconnect] :
         {std::pair{QVariant(), false}, std::pair{QVariant(1), false}}) {
        Exec(QStringLiteral("UPDATE BV_ECRDEF SET CHECKCONN = :C, ITEMCOUNT = 50 WHERE TYPE_ = 3"),
             {{QStringLiteral("C"), checkConnection}});
        Load();
        EXPECT_EQ(Session().CashBox.SatisOncesiBaglan, reconnect);
        EXPECT_EQ(Session().CashBoxMalzemeLimiti, 50);
    }
}

TEST(FunctionKeys, NamesByNumber)
{
    // Three groups of eleven keys, F2 to F12 each time: plain from 1, with CTRL from 12 and with
    // SHIFT from 23. For example 13 is one past the start of the CTRL group, so it is CTRL+F3. F1
    // has no number. The cases sit on both ends of each group, where an off-by-one would show.
    const struct
    {
        int number;
        const char *name;
    } cases[] = {{0, ""},         {1, "F2"},        {11, "F12"},      {12, "CTRL+F2"},
                 {13, "CTRL+F3"}, {22, "CTRL+F12"}, {23, "SHIFT+F2"}, {33, "SHIFT+F12"},
                 {34, ""},        {-1, ""}};
    for (const auto &c : cases)
        EXPECT_EQ(FonksiyonTusuAdi(c.number), QLatin1String(c.name)) << c.number;
}

TEST_P(ParametersTest, ShortcutKeysGoToTheirOperations)
{
    WriteSettings(BaseSettings());
    // The head office's keys alone, not the demo store's.
    Exec(QStringLiteral("DELETE FROM BV_SHORTKEYDEF WHERE TYPE_ = 3"));
    const QString insert =
        QStringLiteral("INSERT INTO BV_SHORTKEYDEF (TYPE_, LINENR, ITEMREF) VALUES (:T, :L, :I)");
    const struct
    {
        int type, line, operation;
    } rows[] = {{3, 13, 24}, {3, 1, 1},   {3, 33, 106}, {3, 2, 100},
                {3, 3, 50},  {3, 40, 25}, {3, 0, 2},    {0, 5, 10}};
    for (const auto &r : rows)
        Exec(insert, {{QStringLiteral("T"), r.type},
                      {QStringLiteral("L"), r.line},
                      {QStringLiteral("I"), r.operation}});
    Load();
    const SessionValues &s = Session();
    EXPECT_EQ(s.Kisayol_SatisKonsolu_Nakit, QStringLiteral("CTRL+F3"));
    EXPECT_EQ(s.Kisayol_Genel_Tamam, QStringLiteral("F2"));
    EXPECT_EQ(s.Kisayol_EvraklaOdeme_HediyeCeki, QStringLiteral("SHIFT+F12"));
    EXPECT_TRUE(s.Kisayol_Genel_Vazgec.isEmpty());
    EXPECT_TRUE(s.Kisayol_SatisKonsolu_Urun.isEmpty());
    EXPECT_TRUE(s.Kisayol_SatisKonsolu_Kaydet.isEmpty());
    EXPECT_EQ(s.KisayolTuslari.value(100), QStringLiteral("F3"));
    EXPECT_FALSE(s.KisayolTuslari.contains(50));

    // A key taken away at the head office is gone after the next load.
    Exec(QStringLiteral("DELETE FROM BV_SHORTKEYDEF WHERE ITEMREF = 24"));
    // The session is not cleared in between, so the load itself has to empty a shortcut whose row
    // is gone while keeping the others.
    Load();
    EXPECT_TRUE(Session().Kisayol_SatisKonsolu_Nakit.isEmpty());
    EXPECT_EQ(Session().Kisayol_Genel_Tamam, QStringLiteral("F2"));
}

// Runs without the fixture, so it brings its own folder and message catcher and clears the global
// session at both ends. It goes the whole way from nothing set up, through creating the demo
// store, to a dump of the session, and then checks the values a sale depends on.
TEST(SessionDump, TheDemoStoreIsReadyForASale)
{
    TempProgramFolder folder;
    ScriptedMessages messages;
    Session() = SessionValues{};
    QStringList lines;
    QString error;
    // Before the store exists the dump must fail with a readable error instead of listing a blank
    // session.
    EXPECT_FALSE(OturumDokumuAl(lines, error));
    EXPECT_EQ(error, QStringLiteral("Veritabanı bağlantı ayarları yapılmalıdır."));

    ASSERT_TRUE(CreateDemoStore(folder.Path(), false, error)) << error.toStdString();
    // Written after the store is created and before the dump, so the dump has a second password to
    // mask besides those the store sets up.
    ASSERT_TRUE(AyarDosyasinaMetinYaz(AyarDosyasiYolu(), QStringLiteral("GenelParametreler"),
                                      QStringLiteral("CASHREGISTERADMINPWD"),
                                      QStringLiteral("s3cret")));
    ASSERT_TRUE(OturumDokumuAl(lines, error)) << error.toStdString();
    EXPECT_TRUE(messages.All().isEmpty()) << messages.Texts().join('|').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("KSCODE=01")));
    EXPECT_TRUE(lines.contains(QStringLiteral("TERMINALNAME=") + HostInfo::ComputerName()));
    EXPECT_TRUE(lines.contains(QStringLiteral("ErpSql.SQLUSERPWD=******")));
    EXPECT_TRUE(lines.contains(QStringLiteral("CASHREGISTERADMINPWD=******")));
    // Looks at every line and not just the two masked ones above, so a secret copied into some
    // other field is found too. The last check holds the format: each line is a name, an equals
    // sign and a value.
    for (const QString &line : lines) {
        EXPECT_FALSE(line.contains(QLatin1String("s3cret"))) << line.toStdString();
        EXPECT_FALSE(line.endsWith(QLatin1String("PWD=logo"))) << line.toStdString();
        EXPECT_TRUE(line.contains(QLatin1Char('='))) << line.toStdString();
    }

    // What the check before a sale asks of the parameters.
    const SessionValues &s = Session();
    // Numbers that refer to a record must be above 0. Branch, factory, department and warehouse
    // may be 0, which is a valid choice and the one the base settings make.
    EXPECT_GT(s.FIRMNR, 0);
    EXPECT_GT(s.PERIODNR, 0);
    EXPECT_GE(s.BRANCH, 0);
    EXPECT_GE(s.FACTORY, 0);
    EXPECT_GE(s.DEPARTMENT, 0);
    EXPECT_GE(s.WHOUSE, 0);
    EXPECT_GT(s.DEFAULTBNACCREF, 0);
    EXPECT_GT(s.DEFAULTFINKSREF, 0);
    EXPECT_GT(s.DEFAULTCLREF, 0);
    EXPECT_GE(s.MSGCONTPERIOD, 0);
    EXPECT_FALSE(s.KSCODE.isEmpty() || s.TERMINALNAME.isEmpty());
    EXPECT_FALSE(s.WEBSERVICEADDR.isEmpty());
    for (const QString &v : {s.ErpSql.SQLSRVNAME, s.ErpSql.SQLDBNAME, s.ErpSql.SQLUSERNAME,
                             s.ErpSql.SQLUSERPWD, s.MerkezSql.SQLSRVNAME, s.MerkezSql.SQLDBNAME,
                             s.MerkezSql.SQLUSERNAME, s.MerkezSql.SQLUSERPWD})
        EXPECT_FALSE(v.trimmed().isEmpty());
    Session() = SessionValues{};
}

// Tests written with TEST_P run only once their suite is instantiated, here for the store engines.
// The two plain TEST cases above do not depend on it.
RUVO_ENGINE_TEST_SUITE(ParametersTest);
