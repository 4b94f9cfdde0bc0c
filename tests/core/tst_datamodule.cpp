/*
 * Calls the data module's timer handlers by hand and checks which timers run afterwards, then
 * tests start-up and shutdown against a demo store. The timer tests set the shared flags and
 * replace screen queries and worker bodies with lambdas, so no tick has to be waited for. Where a
 * worker runs, they wait with OlanaKadarIsle until it has ended before they look. Flags, hooks,
 * session and clock are global, so DataModuleTest puts them back after each test. The database
 * tests judge LoadDbConnSettings by the messages, the session and the connection it leaves.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <semaphore>

#include <QDir>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include "Connections.h"
#include "DataModule.h"
#include "OperationScreens.h"
#include "RoutinesForms.h"
#include "Startup.h"
#include "tst_startup_fixture.h"

// A canteen screen stand-in: the canteen library has none of its own yet.
class TformCanteenTransactions : public QWidget
{
    Q_OBJECT
};

namespace {

// The fields down to applyResult set up the situation, the rest is the expected outcome. Rows are
// filled by position, so a new field needs a value at the same place in each of them. An
// applyResult of 1 is a success; 0 is a failed apply, which keeps the timer on and the memo
// unwritten.
struct GateCase
{
    const char *name;
    bool staged;
    int jobType;
    bool customerTransfer;
    bool timerApply;
    bool afterSaveApply;
    bool salesScreen;
    bool saleOpen;
    bool customerCard;
    bool installmentScreen;
    bool installmentOpen;
    int applyResult;
    // expected
    bool timerOn;
    bool applied;
    int memo; // 0 none, 1 sales screen, 2 installment screen
};

// With nothing staged, type 255 or an apply already running, the timer goes off and nothing is
// applied. A customer transfer, an open sale or installment, or a customer card over the sales
// screen keeps the timer on for another try. Two rows pin the order: in "sales before inst." the
// open sale holds the apply back although the installment screen is idle, and in "installment card
// ok" the open card does not matter because there is no sales screen.
const GateCase kGateCases[] = {
    // name                 stg type  cust  tApp  sApp  sal   open  card  inst  iopen res  on app
    // memo
    {"nothing staged", false, 1, false, false, false, false, false, false, false, false, 1, false,
     false, 0},
    {"job type none", true, 255, false, false, false, false, false, false, false, false, 1, false,
     false, 0},
    {"customer transfer", true, 1, true, false, false, false, false, false, false, false, 1, true,
     false, 0},
    {"timer apply runs", true, 1, false, true, false, false, false, false, false, false, 1, false,
     false, 0},
    {"after-save apply", true, 1, false, false, true, false, false, false, false, false, 1, false,
     false, 0},
    {"sale open", true, 1, false, false, false, true, true, false, false, false, 1, true, false, 0},
    {"customer card open", true, 1, false, false, false, true, false, true, false, false, 1, true,
     false, 0},
    {"sales screen idle", true, 1, false, false, false, true, false, false, false, false, 1, false,
     true, 1},
    {"sales before inst.", true, 1, false, false, false, true, true, false, true, false, 1, true,
     false, 0},
    {"installment open", true, 1, false, false, false, false, false, false, true, true, 1, true,
     false, 0},
    {"installment card ok", true, 1, false, false, false, false, false, true, true, false, 1, false,
     true, 2},
    {"no sale screen", true, 1, false, false, false, false, false, false, false, false, 1, false,
     true, 0},
    {"apply failed", true, 1, false, false, false, true, false, false, false, false, 0, true, true,
     0},
};

class DataModuleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PaylasilanBayraklariSifirla();
        Clock::Install(&m_clock);
    }
    // The hooks hold lambdas that refer to locals of the finished test, so they are replaced with
    // empty ones. PublishSession follows the reset of the session, so that the reset values are
    // the published ones too. The clock lets go of m_clock, which dies with the fixture.
    void TearDown() override
    {
        SatisEkraniDenetimleri() = TSatisEkraniDenetimleri();
        VeriAlisverisiGovdeleri() = TVeriAlisverisiGovdeleri();
        PaylasilanBayraklariSifirla();
        Session() = SessionValues();
        PublishSession();
        Clock::Install(nullptr);
    }

    TempProgramFolder m_folder;
    FixedClock m_clock{QDateTime(QDate(2026, 3, 5), QTime(14, 30, 0))};
    ScriptedMessages m_messages;
};

} // namespace

TEST_F(DataModuleTest, ApplyTimerChecksFlagsThenScreensInOrder)
{
    for (const GateCase &c : kGateCases) {
        SCOPED_TRACE(c.name);
        TDM dm;
        boolAlinanVeriVar = c.staged;
        iBekleyenMesajTipi = quint8(c.jobType);
        boolCariAktarimiSuruyor = c.customerTransfer;
        boolVeriIsleniyor = c.timerApply;
        boolBekleyenVeriIsleniyor = c.afterSaveApply;
        TSatisEkraniDenetimleri &d = SatisEkraniDenetimleri();
        d.SatisEkraniVarMi = [&] { return c.salesScreen; };
        d.SatisEkraniIslemBostami = [&] { return !c.saleOpen; };
        d.MusteriKartiEkraniAcikMi = [&] { return c.customerCard; };
        d.TaksitEkraniVarMi = [&] { return c.installmentScreen; };
        d.TaksitEkraniIslemBostami = [&] { return !c.installmentOpen; };
        int memo = 0;
        QStringList lines;
        d.MesajMemosunuYaz = [&](bool sales, const QStringList &l) {
            memo = sales ? 1 : 2;
            lines = l;
        };
        bool applied = false;
        bool flagDuringApply = false;
        VeriAlisverisiGovdeleri().AlinanVerileriIsle = [&] {
            applied = true;
            flagDuringApply = boolVeriIsleniyor;
            return c.applyResult;
        };

        // Started first, so that an inactive timer afterwards means the handler stopped it and not
        // that it never ran.
        dm.TimerVerileriAnaTabloyaIsle->start();
        dm.TimerVerileriAnaTabloyaIsleTimer();

        EXPECT_EQ(dm.TimerVerileriAnaTabloyaIsle->isActive(), c.timerOn);
        EXPECT_EQ(applied, c.applied);
        EXPECT_EQ(memo, c.memo);
        // The flag has to drop after a failed apply too, or the next tick would take it for a
        // running one and give up, as in the row "timer apply runs".
        if (applied) {
            EXPECT_TRUE(flagDuringApply);
            EXPECT_FALSE(boolVeriIsleniyor);
        }
        if (memo) {
            ASSERT_FALSE(lines.isEmpty());
            EXPECT_EQ(lines.first(),
                      QStringLiteral("Bilgiler başarıyla alındı. (05.03.2026 14:30:00)"));
        }
        PaylasilanBayraklariSifirla();
    }
}

TEST_F(DataModuleTest, TimerIntervalsAndSwitchOnRules)
{
    TDM dm;
    EXPECT_EQ(dm.TimerMesajKontrol->interval(), 10000);
    EXPECT_EQ(dm.TimerVerileriAnaTabloyaIsle->interval(), 2000);
    EXPECT_EQ(dm.TimerVeriGonderMerkezDB->interval(), 30000);
    EXPECT_EQ(dm.TimerVeriGonder->interval(), 30000);
    EXPECT_EQ(dm.TimerVeriGonderEArsiv->interval(), 40000);

    SessionValues &s = Session();
    // One setting denies each timer here: an ftp address for the service, a password of one space
    // for the head office, integrator type 0 for the e-archive. The second block changes just
    // these three, and all three timers start.
    s.WEBSERVICEADDR = QStringLiteral("ftp://merkez");
    s.MerkezSql = {QStringLiteral("srv"), QStringLiteral("db"), QStringLiteral("sa"),
                   QStringLiteral(" ")};
    s.EArsivGonderimAcik = true;
    s.EntegratorTipi = 0;
    s.EFaturaGonderimModu = QStringLiteral("ELEKTRONIK");
    dm.GonderimZamanlayicilariniAc();
    EXPECT_FALSE(dm.TimerVeriGonder->isActive());
    EXPECT_FALSE(dm.TimerVeriGonderMerkezDB->isActive());
    EXPECT_FALSE(dm.TimerVeriGonderEArsiv->isActive());

    s.WEBSERVICEADDR = QStringLiteral("http://merkez/Service.asmx");
    s.MerkezSql.SQLUSERPWD = QStringLiteral("x");
    s.EntegratorTipi = 2;
    dm.GonderimZamanlayicilariniAc();
    EXPECT_TRUE(dm.TimerVeriGonder->isActive());
    EXPECT_TRUE(dm.TimerVeriGonderMerkezDB->isActive());
    EXPECT_TRUE(dm.TimerVeriGonderEArsiv->isActive());

    // The session's period replaces the 10000 ms set at construction. The timer starts when the
    // name passed in equals GETINFOTERMINAL: KASA2 leaves it off, KASA1 starts it with 5000 ms.
    s.MSGCONTPERIOD = 5000;
    s.GETINFOTERMINAL = QStringLiteral("KASA1");
    dm.MesajKontrolZamanlayicisiniAc(QStringLiteral("KASA2"));
    EXPECT_FALSE(dm.TimerMesajKontrol->isActive());
    dm.MesajKontrolZamanlayicisiniAc(QStringLiteral("KASA1"));
    EXPECT_TRUE(dm.TimerMesajKontrol->isActive());
    EXPECT_EQ(dm.TimerMesajKontrol->interval(), 5000);
}

TEST_F(DataModuleTest, WorkerRearmsItsTimerAtItsEndButNotWhenClosing)
{
    KayitaDegerYaz(QStringLiteral("SOFTWARE\\Brevon Ruvo"), QStringLiteral("CLIENTTASKNUMBER"),
                   QStringLiteral("0"));
    // The send body runs on the terminal that SETINFOTERMINAL names, so the till names itself
    // here. The next test shows that another name keeps a send body from running.
    Session().SETINFOTERMINAL = BuTerminalinAdi();
    PublishSession();
    for (const bool closing : {false, true}) {
        SCOPED_TRACE(closing ? "closing" : "running");
        TDM dm;
        // Holds the worker inside its body until the test lets it go, so the state "a run is going
        // on" lasts as long as the checks need. The counter is atomic because the body runs on
        // another thread than the test.
        std::binary_semaphore release{0};
        std::atomic<int> runs{0};
        VeriAlisverisiGovdeleri().TVeriGonderThread = [&] {
            ++runs;
            release.acquire();
        };
        dm.TimerVeriGonder->start();
        dm.TimerVeriGonderTimer();
        EXPECT_FALSE(dm.TimerVeriGonder->isActive());
        ASSERT_TRUE(OlanaKadarIsle([&] { return runs == 1; }));
        dm.TimerVeriGonderTimer(); // a tick while the run goes on starts nothing
        EXPECT_EQ(dm.CalisanIsciSayisi(), 1);
        // Set while the worker is still held, so that its end already sees the flag. Set after the
        // release, it could come too late and the timer would be rearmed.
        boolProgramKapaniyor = closing;
        release.release();
        ASSERT_TRUE(OlanaKadarIsle([&] { return dm.CalisanIsciSayisi() == 0; }));
        QApplication::processEvents();
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(dm.TimerVeriGonder->isActive(), !closing);
        PaylasilanBayraklariSifirla();
    }
}

TEST_F(DataModuleTest, SendWorkerDoesNothingOnAnotherTerminalOrWhileApplying)
{
    KayitaDegerYaz(QStringLiteral("SOFTWARE\\Brevon Ruvo"), QStringLiteral("CLIENTTASKNUMBER"),
                   QStringLiteral("0"));
    struct Case
    {
        const char *name;
        bool thisTerminalSends;
        bool applying;
        bool runs;
    } cases[] = {{"sending terminal", true, false, true},
                 {"other terminal", false, false, false},
                 {"apply running", true, true, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Session().SETINFOTERMINAL = c.thisTerminalSends ? BuTerminalinAdi() : QStringLiteral("X");
        PublishSession();
        boolBekleyenVeriIsleniyor = c.applying;
        TDM dm;
        std::atomic<bool> ran{false};
        VeriAlisverisiGovdeleri().TVeriGonderThreadMerkezDB = [&] { ran = true; };
        dm.TimerVeriGonderMerkezDBTimer();
        ASSERT_TRUE(OlanaKadarIsle([&] { return dm.CalisanIsciSayisi() == 0; }));
        QApplication::processEvents();
        EXPECT_EQ(ran.load(), c.runs);
        // The test never starts this timer itself, so an active one proves that the run, carried
        // out or skipped, switched it on.
        EXPECT_TRUE(dm.TimerVeriGonderMerkezDB->isActive()); // the next tick retries
        PaylasilanBayraklariSifirla();
    }
}

TEST_F(DataModuleTest, ReceiveTimerStaysOffWhileStagedDataWaits)
{
    TDM dm;
    // Plays a receive run that stages a message of type 3. It asks for the apply timer through
    // ZamanlayiciyiAcIste, since a QTimer cannot be started from a thread other than its own.
    VeriAlisverisiGovdeleri().TMesajKontrolThread = [&] {
        boolAlinanVeriVar = true;
        iBekleyenMesajTipi = 3;
        dm.ZamanlayiciyiAcIste(dm.TimerVerileriAnaTabloyaIsle);
    };
    dm.TimerMesajKontrolTimer();
    ASSERT_TRUE(OlanaKadarIsle([&] { return dm.CalisanIsciSayisi() == 0; }));
    ASSERT_TRUE(OlanaKadarIsle([&] { return dm.TimerVerileriAnaTabloyaIsle->isActive(); }));
    // The receive timer has to stay off now, so that no new message is fetched while the staged
    // one waits.
    EXPECT_FALSE(dm.TimerMesajKontrol->isActive());
}

TEST_F(DataModuleTest, OpeningTheSameScreenTwiceGivesOneScreen)
{
    FormFabrikasiKaydet(QStringLiteral("TformCanteenTransactions"),
                        [] { return new TformCanteenTransactions; });
    const int before = OlusturulanFormSayisi();
    EXPECT_EQ(IslemEkraniAc(0, 10003, 0), 0);
    EXPECT_EQ(IslemEkraniAc(0, 10003, 0), 0);
    EXPECT_EQ(OlusturulanFormSayisi(), before + 1);
    int open = 0;
    // topLevelWidgets returns a list of its own, so deleting a screen does not disturb the loop.
    // The delete keeps the screen from living on into later tests.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (qobject_cast<TformCanteenTransactions *>(w)) {
            ++open;
            EXPECT_TRUE(w->isVisible());
            delete w;
        }
    }
    EXPECT_EQ(open, 1);
    FormFabrikalariniTemizle();

    // An installment screen that this build lacks is a notice, not the end of the program.
    m_messages.Clear();
    EXPECT_EQ(IslemEkraniAc(0, 10002, 0), 0);
    EXPECT_EQ(m_messages.All().size(), 1);
}

TEST_F(DataModuleTest, LabelBarcodeSymbologyFollowsTheDataLength)
{
    // The length decides: 8 characters give EAN8, 13 give EAN13, and the other lengths tried, 7
    // and 0, give Code128. "ABC-123456789" counts 3 + 1 + 9 = 13 characters and so becomes EAN13
    // although it holds letters.
    const struct
    {
        const char *data;
        TBarkodTipi type;
    } cases[] = {{"12345678", TBarkodTipi::EAN8},
                 {"8690000000017", TBarkodTipi::EAN13},
                 {"1234567", TBarkodTipi::Code128},
                 {"ABC-123456789", TBarkodTipi::EAN13},
                 {"", TBarkodTipi::Code128}};
    for (const auto &c : cases)
        EXPECT_EQ(BarkodTipiBelirle(QString::fromLatin1(c.data)), c.type) << c.data;
}

TEST_F(DataModuleTest, GridTextsTurnTurkish)
{
    TDM dm;
    dm.SetcxResourcetoTurkish();
    EXPECT_EQ(GridKutuphanesiMetni(QStringLiteral("Invalid Date")),
              QStringLiteral("Hatalı tarih."));
    EXPECT_EQ(GridKutuphanesiMetni(QStringLiteral("Value out of bounds")),
              QStringLiteral("Hatalı tarih aralığı."));
    EXPECT_EQ(GridKutuphanesiMetni(QStringLiteral("Could not convert to date")),
              QStringLiteral("Geçersiz tarih."));
}

class DataModuleDbTest : public DemoTillTest
{
};

TEST_P(DataModuleDbTest, LoadDbConnSettingsConnectsAndMakesTheFolders)
{
    ASSERT_TRUE(LoadDbConnSettings()) << m_messages.Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(m_messages.All().isEmpty());
    ASSERT_NE(TDM::Instance(), nullptr);
    ASSERT_NE(LocalConnection(), nullptr);
    EXPECT_EQ(LocalConnection(), TDM::Instance()->ADOConnectionLocal());
    EXPECT_EQ(Session().KSCODE, QStringLiteral("01"));
    for (const char *folder :
         {"Cursor", "Sounds", "Design", "Log", "Utility/Partner/CashDrawer/x86",
          "Utility/Partner/CashDrawer/x64", "Utility/Ncr/CashDrawer"})
        EXPECT_TRUE(QDir(ProgramFolder::File(QLatin1String(folder))).exists()) << folder;
    EXPECT_EQ(Session().DesignFolder, ProgramFolder::File(QStringLiteral("Design/")));
    EXPECT_EQ(Session().NcrCekmeceKlasoru,
              ProgramFolder::File(QStringLiteral("Utility/Ncr/CashDrawer/")));
    EXPECT_FALSE(
        QFile::exists(ProgramFolder::File(QStringLiteral("Utility/Ncr/CashDrawer/PrTest.bat"))));
    // The demo register sends to the ERP service and copies to its head office.
    const SqlSunucuParametreleri &m = Session().MerkezSql;
    EXPECT_TRUE(TDM::Instance()->TimerVeriGonder->isActive());
    // The head office timer needs four settings, none of them empty. The expected value is worked
    // out from the session, so the test holds whether or not the demo store fills them.
    EXPECT_EQ(TDM::Instance()->TimerVeriGonderMerkezDB->isActive(),
              !m.SQLSRVNAME.isEmpty() && !m.SQLDBNAME.isEmpty() && !m.SQLUSERNAME.isEmpty() &&
                  !m.SQLUSERPWD.isEmpty());
    EXPECT_FALSE(TDM::Instance()->TimerVeriGonderEArsiv->isActive());
}

TEST_P(DataModuleDbTest, LoadDbConnSettingsFailuresEndTheStart)
{
    const QString missing = QStringLiteral("Veritabanı bağlantı ayarları yapılmalıdır.");
    const QString failed = QStringLiteral("Veritabanı bağlantısı sağlanamadı.");
    // Without the file the start reports twice: first that the settings are missing, then that the
    // connection failed, with the reason that no server is named.
    QFile::remove(VeritabaniAyarDosyasiYolu());
    EXPECT_FALSE(LoadDbConnSettings());
    EXPECT_EQ(
        m_messages.Texts(),
        QStringList({missing, failed + QStringLiteral("\nVeritabanı sunucusu belirtilmemiş.")}));

    // The driver's reason follows the text on a line of its own.
    m_messages.Clear();
    AyarDosyasinaMetinYaz(VeritabaniAyarDosyasiYolu(), QStringLiteral("DBSettings"),
                          QStringLiteral("Local_ServerName"), QStringLiteral("psql:127.0.0.1:1"));
    EXPECT_FALSE(LoadDbConnSettings());
    ASSERT_EQ(m_messages.Texts().size(), 1);
    EXPECT_TRUE(m_messages.Texts().first().startsWith(failed + QLatin1Char('\n')));
    // More than five characters beyond the fixed text: the line break takes one, so at least five
    // belong to the driver's reason.
    EXPECT_GT(m_messages.Texts().first().size(), failed.size() + 5);
}

TEST_P(DataModuleDbTest, FailedParameterLoadKeepsTheSession)
{
    ASSERT_TRUE(Store().Exec(QStringLiteral("DROP TABLE BV_PARAMETERS")));
    if (GetParam() == QLatin1String("sqlite")) {
        // With SQLite the table must also go from Store.db in the test's folder, reached through a
        // connection of its own. That connection is released at the end of this block, before the
        // load begins.
        std::unique_ptr<Database> demo;
        ConnectionSettings cs;
        cs.server = QStringLiteral("sqlite:Store.db");
        cs.baseFolder = m_folder.Path();
        QString error;
        demo = Database::Connect(cs, error);
        ASSERT_TRUE(demo && demo->Exec(QStringLiteral("DROP TABLE BV_PARAMETERS")));
    }
    // Marker values. Both must survive the failed load, which shows that a load that breaks off
    // leaves no half-filled session behind.
    Session().FIRMNR = 777;
    Session().KSCODE = QStringLiteral("ESKI");
    EXPECT_FALSE(LoadDbConnSettings());
    ASSERT_FALSE(m_messages.Texts().isEmpty());
    EXPECT_TRUE(m_messages.Texts().last().startsWith(
        QStringLiteral("Veritabanı bağlantısı sağlanamadı.\n")));
    EXPECT_TRUE(m_messages.Texts().last().contains(QLatin1String("BV_PARAMETERS")))
        << m_messages.Texts().join('|').toStdString();
    EXPECT_EQ(Session().FIRMNR, 777);
    EXPECT_EQ(Session().KSCODE, QStringLiteral("ESKI"));
}

namespace {
// Records whether the store connection was still there when the screen went.
class KapanisEkrani : public QWidget
{
public:
    explicit KapanisEkrani(bool &connected)
        : m_connected(connected)
    {
    }
    // Asks during destruction, the last moment at which a screen could still use the store.
    ~KapanisEkrani() override { m_connected = LocalConnection() != nullptr; }

private:
    bool &m_connected;
};
} // namespace

TEST_P(DataModuleDbTest, ReleaseFreesScreensBeforeTheConnections)
{
    ASSERT_TRUE(LoadDbConnSettings());
    QWidget login;
    GirisEkraniniYayinla(&login);
    // Both start as false, so a screen that is never destroyed fails the test just like one
    // destroyed too late.
    bool first = false, second = false;
    // QPointer turns null when its widget is deleted, whoever deletes it. Of the two, a is shown
    // and b is not, so a hidden screen has to be freed as well.
    QPointer<QWidget> a = new KapanisEkrani(first);
    QPointer<QWidget> b = new KapanisEkrani(second);
    a->show();
    boolProgramKapaniyor = true;
    UygulamayiKapat();
    EXPECT_TRUE(a.isNull());
    EXPECT_TRUE(b.isNull());
    EXPECT_TRUE(first);
    EXPECT_TRUE(second);
    EXPECT_EQ(TDM::Instance(), nullptr);
    EXPECT_EQ(LocalConnection(), nullptr);
    // login is a local, so its published pointer is withdrawn before it goes out of scope.
    GirisEkraniniYayinla(nullptr);
}

RUVO_ENGINE_TEST_SUITE(DataModuleDbTest);

#include "tst_datamodule.moc"
