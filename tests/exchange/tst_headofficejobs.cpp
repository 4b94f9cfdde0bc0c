#include <atomic>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include "Connections.h"
#include "DataModule.h"
#include "ExchangeWorkers.h"
#include "LocalTransaction.h"
#include "MesajKontrol.h"
#include "RoutinesCrypto.h"
#include "ScriptedMessages.h"
#include "Session.h"
#include "StoreCreator.h"
#include "TestFixtures.h"

namespace {

// The store runs on each engine; the head office is the PostgreSQL server of the
// test run when there is one (SQLite otherwise), in a database of its own.
class HeadOfficeJobs : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        Store();
        m_ho = std::make_unique<TestDatabase>(qEnvironmentVariableIsEmpty("RUVO_TEST_PG")
                                                  ? QStringLiteral("sqlite")
                                                  : QStringLiteral("psql"),
                                              QStringLiteral("ruvo_ho"));
        ASSERT_TRUE(m_ho->Ok()) << m_ho->Error().toStdString();
        QString error;
        ASSERT_TRUE(CreateSchema(m_ho->Db(), SchemaSet::HeadOffice, false, error))
            << error.toStdString();
        Session() = SessionValues{};
        Session().BRANCH = 3;
        Session().KSCODE = QStringLiteral(" K'01 ");
        Session().MerkezBaglantiAyarlari = m_ho->Settings();
        PublishSession();
        Temizle();
    }
    void TearDown() override
    {
        IsHazirlayiciKur(nullptr);
        IsBulununcaKur(nullptr);
        Temizle();
        Session() = SessionValues{};
        PublishSession();
        m_ho.reset();
        EngineTest::TearDown();
    }
    static void Temizle()
    {
        boolAlinanVeriVar = false;
        iBekleyenMesajTipi = 255;
        iBekleyenMesajReferansi = 0;
        dtSonVeriAlmaTarihi = 0;
    }

    Database &Merkez() { return m_ho->Db(); }

    // A job row as the head office writes it; STATUS < 0 leaves it NULL.
    qint64 Is(const QString &kasa, int tip, int durum, int dakika)
    {
        Query q(Merkez());
        const QVariant status = durum < 0 ? QVariant(QMetaType::fromType<int>()) : QVariant(durum);
        const std::optional<qint64> ref = q.InsertReturningKey(
            QStringLiteral("INSERT INTO CLNT_POSKSMESSAGE (KSCODE, TYPE_, STATUS, RESULTTEXT, "
                           "CREATEDDATE) VALUES (:K, :T, :S, 'x', :C)"),
            {{QStringLiteral("K"), kasa},
             {QStringLiteral("T"), tip},
             {QStringLiteral("S"), status},
             {QStringLiteral("C"), QDateTime(QDate(2026, 3, 1), QTime(8, dakika))}});
        EXPECT_TRUE(ref) << q.LastError().toStdString();
        return ref.value_or(0);
    }
    struct Satir
    {
        QVariant status, text, end;
    };
    Satir Oku(qint64 ref)
    {
        Query q(Merkez());
        EXPECT_TRUE(q.OpenSql(QStringLiteral("SELECT STATUS, RESULTTEXT, PROCESSENDDATE FROM "
                                             "CLNT_POSKSMESSAGE WHERE LOGICALREF = :R"),
                              {{QStringLiteral("R"), ref}}));
        return {q.FieldByName(QStringLiteral("STATUS")).Value(),
                q.FieldByName(QStringLiteral("RESULTTEXT")).Value(),
                q.FieldByName(QStringLiteral("PROCESSENDDATE")).Value()};
    }

    std::unique_ptr<TestDatabase> m_ho;
};

TEST_P(HeadOfficeJobs, HeartbeatInsertsItsRowOnceThenUpdatesIt)
{
    const MerkezAlimAyarlari a = MerkezAlimAyarlariniAl();
    EXPECT_EQ(a.kasaKodu, QStringLiteral("K'01"));
    QString error;
    ASSERT_TRUE(KasaSinyaliGonder(a, &error)) << error.toStdString();
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();

    const auto satir = [this](Query &q) {
        EXPECT_TRUE(q.OpenSql(QStringLiteral("SELECT BRANCH, CODE, CREATEDDATE, LASTSIGNAL, VERS, "
                                             "FILE_HASH_VERSION FROM CLNT_POSKS")));
        EXPECT_EQ(q.RecordCount(), 1);
    };
    {
        Query q(Merkez());
        satir(q);
        EXPECT_EQ(q.FieldByName(QStringLiteral("BRANCH")).Value().toInt(), 3);
        EXPECT_EQ(q.FieldByName(QStringLiteral("CODE")).Value().toString(), QStringLiteral("K'01"));
        EXPECT_TRUE(q.FieldByName(QStringLiteral("LASTSIGNAL")).Value().isNull());
        const QString vers = q.FieldByName(QStringLiteral("VERS")).Value().toString();
        EXPECT_EQ(vers.count(QLatin1Char('.')), 2) << vers.toStdString();
        const QDateTime created = q.FieldByName(QStringLiteral("CREATEDDATE")).Value().toDateTime();
        ASSERT_TRUE(created.isValid());
        // The token carries the server's clock as it stands in CREATEDDATE.
        EXPECT_EQ(q.FieldByName(QStringLiteral("FILE_HASH_VERSION")).Value().toString(),
                  SinyalBelirteciSifrele(
                      SinyalMetni(3, QStringLiteral("K'01"),
                                  created.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), vers)));
    }
    ASSERT_TRUE(KasaSinyaliGonder(a, &error)) << error.toStdString();
    Query q(Merkez());
    satir(q);
    EXPECT_FALSE(q.FieldByName(QStringLiteral("LASTSIGNAL")).Value().isNull());
}

TEST(HeartbeatToken, TextAndCipher)
{
    TempProgramFolder folder;
    EXPECT_EQ(SinyalMetni(12, QStringLiteral("KS1"), QStringLiteral("2026-03-05 14:30:00"),
                          QStringLiteral("1.2.3")),
              QStringLiteral("12;KS1;2026-03-05 14:30:00;1.2.3"));
    const QString token =
        SinyalBelirteciSifrele(QStringLiteral("12;KŞ1;2026-03-05 14:30:00;1.2.3"));
    const QByteArray cipher = QByteArray::fromBase64(token.toLatin1());
    EXPECT_FALSE(token.isEmpty());
    EXPECT_EQ(cipher.size() % 8, 0) << "whole 3DES blocks";
    EXPECT_NE(token, SinyalBelirteciSifrele(QStringLiteral("12;KS1;2026-03-05 14:30:00;1.2.3")));
}

TEST(HeadOfficeSchema, JobAndHeartbeatTablesOnEveryEngine)
{
    for (Backend b : {Backend::SQLite, Backend::PostgreSQL, Backend::SqlServer}) {
        const QString ddl = SchemaDdl(SchemaSet::HeadOffice, b);
        for (const char *part : {"CREATE TABLE CLNT_POSKSMESSAGE (", "CREATE TABLE CLNT_POSKS (",
                                 "IX_CLNT_POSKSMESSAGE_KSCODE_STATUS_CREATEDDATE ON "
                                 "CLNT_POSKSMESSAGE (KSCODE, STATUS, CREATEDDATE)",
                                 "FILE_HASH_VERSION", "PROCESSENDDATE", "LASTSIGNAL"})
            EXPECT_TRUE(ddl.contains(QLatin1String(part)))
                << Dialect::BackendName(b).toStdString() << ": " << part;
    }
}

TEST(JobTypes, OnlyTheKnownTypesAreTaken)
{
    struct Case
    {
        int tip;
        bool alinir;
    };
    const Case cases[] = {{-1, false}, {0, true},   {22, true},  {23, false},
                          {24, true},  {25, false}, {49, false}, {50, true},
                          {64, true},  {65, false}, {255, false}};
    for (const Case &c : cases)
        EXPECT_EQ(AlinabilirIsTipi(c.tip), c.alinir) << c.tip;
}

TEST_P(HeadOfficeJobs, OldestJobOfThisRegisterIsClaimedAndTheRestLeftAlone)
{
    // Jobs no poll may take: other types, no status, another register.
    QList<qint64> yabanci;
    for (int tip : {23, 25, 49, 65, 200})
        yabanci << Is(QStringLiteral("K'01"), tip, 1, 0);
    yabanci << Is(QStringLiteral("K'01"), 5, -1, 0) << Is(QStringLiteral("K02"), 5, 1, 0)
            << Is(QStringLiteral("K'01"), 5, 3, 0) << Is(QStringLiteral("K'01"), 5, 4, 0);
    const qint64 yeni = Is(QStringLiteral("K'01"), 57, 1, 20);
    const qint64 eski = Is(QStringLiteral("K'01"), 24, 1, 10);

    QList<int> hazirlanan;
    IsHazirlayiciKur([&hazirlanan](int tip, qint64, Database &, QString &) {
        hazirlanan << tip;
        return false;
    });
    const MerkezAlimAyarlari a = MerkezAlimAyarlariniAl();
    Yoklama y = MesajKontrolEt(a);
    ASSERT_EQ(y.sonuc, YoklamaSonucu::Hazirlandi) << y.hata.toStdString();
    EXPECT_EQ(y.referans, eski);
    EXPECT_TRUE(boolAlinanVeriVar);
    EXPECT_EQ(int(iBekleyenMesajTipi), 24);
    EXPECT_EQ(iBekleyenMesajReferansi, int(eski));
    const Satir s = Oku(eski);
    EXPECT_EQ(s.status.toInt(), 2);
    EXPECT_EQ(s.text.toString(), QString());
    EXPECT_EQ(s.end.toDateTime(), m_clock.Now());

    QString error;
    ASSERT_TRUE(VeriAlindiBilgisiniYaz(a.merkez, eski, true, QString(), &error))
        << error.toStdString();
    EXPECT_FALSE(boolAlinanVeriVar);
    EXPECT_EQ(Oku(eski).status.toInt(), 3);

    y = MesajKontrolEt(a);
    ASSERT_EQ(y.sonuc, YoklamaSonucu::Hazirlandi) << y.hata.toStdString();
    EXPECT_EQ(y.referans, yeni);
    ASSERT_TRUE(VeriAlindiBilgisiniYaz(a.merkez, yeni, false, QStringLiteral("no"), &error));
    EXPECT_EQ(Oku(yeni).status.toInt(), 4);
    EXPECT_EQ(Oku(yeni).text.toString(), QStringLiteral("no"));

    EXPECT_EQ(MesajKontrolEt(a).sonuc, YoklamaSonucu::IsYok);
    EXPECT_EQ(hazirlanan, (QList<int>{24, 57}));
    for (qint64 ref : yabanci)
        EXPECT_EQ(Oku(ref).text.toString(), QStringLiteral("x")) << ref;
    EXPECT_TRUE(Oku(yabanci[5]).status.isNull());
}

TEST_P(HeadOfficeJobs, JobLeftTakenIsResumedOnlyWhenNoNewOneWaits)
{
    // A run that was killed after its claim left this one at 2.
    const qint64 yarim = Is(QStringLiteral("K'01"), 7, 2, 0);
    const qint64 yeni = Is(QStringLiteral("K'01"), 8, 1, 30);
    const MerkezAlimAyarlari a = MerkezAlimAyarlariniAl();
    Yoklama y = MesajKontrolEt(a);
    ASSERT_EQ(y.sonuc, YoklamaSonucu::Hazirlandi) << y.hata.toStdString();
    EXPECT_EQ(y.referans, yeni);
    ASSERT_TRUE(VeriAlindiBilgisiniYaz(a.merkez, yeni, true, QString()));

    y = MesajKontrolEt(a);
    ASSERT_EQ(y.sonuc, YoklamaSonucu::Hazirlandi) << y.hata.toStdString();
    EXPECT_EQ(y.referans, yarim);
    EXPECT_EQ(int(iBekleyenMesajTipi), 7);
    const Satir s = Oku(yarim);
    EXPECT_EQ(s.text.toString(), QStringLiteral("x")) << "taken up without marking it again";
    EXPECT_TRUE(s.end.isNull());
}

TEST_P(HeadOfficeJobs, FailuresAreStoredCutTo200Characters)
{
    const QString uzun = QString(150, QLatin1Char('a')) + QString(150, QChar(0x15F));
    struct Case
    {
        bool hazirlamada; // the staging fails, else the apply
    };
    for (const Case c : {Case{true}, Case{false}}) {
        const qint64 ref = Is(QStringLiteral("K'01"), 1, 1, 0);
        IsHazirlayiciKur([&](int, qint64, Database &, QString &hata) {
            hata = uzun;
            return c.hazirlamada;
        });
        const MerkezAlimAyarlari a = MerkezAlimAyarlariniAl();
        const Yoklama y = MesajKontrolEt(a);
        if (c.hazirlamada) {
            EXPECT_EQ(y.sonuc, YoklamaSonucu::Basarisiz);
            EXPECT_FALSE(boolAlinanVeriVar);
        } else {
            ASSERT_EQ(y.sonuc, YoklamaSonucu::Hazirlandi);
            ASSERT_TRUE(VeriAlindiBilgisiniYaz(a.merkez, ref, false, uzun));
        }
        const Satir s = Oku(ref);
        EXPECT_EQ(s.status.toInt(), 4);
        EXPECT_EQ(s.text.toString(), uzun.left(200));
        EXPECT_EQ(s.end.toDateTime(), m_clock.Now());
    }
}

TEST_P(HeadOfficeJobs, HeadOfficeDownPollsNothing)
{
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 port = probe.serverPort();
    probe.close();
    MerkezAlimAyarlari a = MerkezAlimAyarlariniAl();
    a.merkez.server = QStringLiteral("psql:127.0.0.1:%1").arg(port);
    a.merkez.database = QStringLiteral("ruvo_ho_none");
    boolAlinanVeriVar = true;
    const Yoklama y = MesajKontrolEt(a);
    EXPECT_EQ(y.sonuc, YoklamaSonucu::MerkezYok);
    EXPECT_TRUE(boolAlinanVeriVar) << "the hand-off is not touched";
    // The write-back leaves the job for a later poll.
    EXPECT_FALSE(VeriAlindiBilgisiniYaz(a.merkez, 1, true, QString()));
    EXPECT_TRUE(boolAlinanVeriVar);
}

TEST_P(HeadOfficeJobs, MissingJobTableClearsTheHandOff)
{
    ASSERT_TRUE(Merkez().Exec(QStringLiteral("DROP TABLE CLNT_POSKSMESSAGE")));
    boolAlinanVeriVar = true;
    iBekleyenMesajTipi = 4;
    iBekleyenMesajReferansi = 9;
    const MerkezAlimAyarlari a = MerkezAlimAyarlariniAl();
    const Yoklama y = MesajKontrolEt(a);
    EXPECT_EQ(y.sonuc, YoklamaSonucu::Hata);
    EXPECT_FALSE(boolAlinanVeriVar);
    EXPECT_EQ(int(iBekleyenMesajTipi), 255);
    EXPECT_EQ(iBekleyenMesajReferansi, 0);

    boolAlinanVeriVar = true;
    EXPECT_FALSE(VeriAlindiBilgisiniYaz(a.merkez, 9, true, QString()));
    EXPECT_FALSE(boolAlinanVeriVar);
}

TEST_P(HeadOfficeJobs, WriteBackOfAVanishedRowClearsTheHandOff)
{
    boolAlinanVeriVar = true;
    iBekleyenMesajReferansi = 77;
    const MerkezAlimAyarlari a = MerkezAlimAyarlariniAl();
    EXPECT_TRUE(VeriAlindiBilgisiniYaz(a.merkez, 77, true, QString()));
    EXPECT_FALSE(boolAlinanVeriVar);
    EXPECT_EQ(iBekleyenMesajReferansi, 0);
}

TEST_P(HeadOfficeJobs, TwoReceiversOfOneRegisterTakeAJobOnce)
{
    // Two tills set up with the same register each read the job as new; only
    // the first claim counts, on connections of their own, at the same moment.
    for (int round = 0; round < 5; ++round) {
        const qint64 ref = Is(QStringLiteral("K'01"), 3, 1, round);
        std::atomic<int> alan{0}, hatali{0};
        std::vector<std::thread> alicilar;
        for (int i = 0; i < 2; ++i) {
            alicilar.emplace_back([&] {
                std::unique_ptr<Database> db = m_ho->Connect();
                bool alindi = false;
                if (!db || !IsiAl(*db, ref, alindi))
                    ++hatali;
                alan += alindi ? 1 : 0;
            });
        }
        for (std::thread &t : alicilar)
            t.join();
        EXPECT_EQ(hatali, 0);
        EXPECT_EQ(alan, 1) << "round " << round;
        EXPECT_EQ(Oku(ref).status.toInt(), 2);
        bool alindi = true;
        ASSERT_TRUE(IsiAl(Merkez(), ref, alindi));
        EXPECT_FALSE(alindi) << "a job already taken is not taken again";
    }
}

TEST_P(HeadOfficeJobs, WorkersSeeWhetherTheStoreConnectionIsInATransaction)
{
    const auto gorulen = [] {
        bool islemde = false;
        std::thread([&islemde] { islemde = LokalBaglantiIslemdeMi(); }).join();
        return islemde;
    };
    EXPECT_FALSE(gorulen()) << "no store connection yet";
    SetLocalConnection(&Store());
    EXPECT_FALSE(gorulen());
    ASSERT_TRUE(Store().BeginTransaction());
    EXPECT_TRUE(gorulen());
    ASSERT_TRUE(Store().Commit());
    EXPECT_FALSE(gorulen());
    ASSERT_TRUE(Store().BeginTransaction());
    EXPECT_TRUE(gorulen());
    Store().Rollback();
    EXPECT_FALSE(gorulen());
    std::unique_ptr<Database> ikinci = m_ho->Connect();
    ASSERT_TRUE(ikinci && ikinci->BeginTransaction());
    EXPECT_FALSE(gorulen()) << "another connection's transaction";
    ikinci->Rollback();
    SetLocalConnection(nullptr);
}

// Runs the UI thread's events until `done` holds; false after 20 s.
bool OlanaKadarIsle(const std::function<bool()> &done)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > 20000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

TEST_P(HeadOfficeJobs, TimersFollowTheJobThroughStagingAndWriteBack)
{
    TDM dm;
    VeriAlisverisiIscileriniKur();
    int yazilan = 0;
    SonVeriAlmaTarihiYaziciKur([&yazilan] { ++yazilan; });
    const qint64 ref = Is(QStringLiteral("K'01"), 2, 1, 0);

    dm.TimerMesajKontrolTimer();
    ASSERT_TRUE(OlanaKadarIsle([&] { return dm.CalisanIsciSayisi() == 0; }));
    ASSERT_TRUE(OlanaKadarIsle([&] { return dm.TimerVerileriAnaTabloyaIsle->isActive(); }));
    EXPECT_FALSE(dm.TimerMesajKontrol->isActive()) << "no poll while the data waits";
    EXPECT_EQ(iBekleyenMesajReferansi, int(ref));
    dm.TimerVerileriAnaTabloyaIsle->stop();

    TVeriAlindiBilgisiniMerkezeYaz(true, QString());
    ASSERT_TRUE(OlanaKadarIsle([&] { return dm.TimerMesajKontrol->isActive() && yazilan == 1; }));
    EXPECT_EQ(Oku(ref).status.toInt(), 3);
    EXPECT_FALSE(boolAlinanVeriVar);
    EXPECT_EQ(Session().dtSonVeriAlmaTarihi, m_clock.Now());
    EXPECT_EQ(dtSonVeriAlmaTarihi.load(), m_clock.Now().toMSecsSinceEpoch());

    // A head office that does not answer: nothing polled, the timer on again.
    dm.TimerMesajKontrol->stop();
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    Session().MerkezBaglantiAyarlari.server =
        QStringLiteral("psql:127.0.0.1:%1").arg(probe.serverPort());
    probe.close();
    PublishSession();
    const qint64 bekleyen = Is(QStringLiteral("K'01"), 2, 1, 5);
    dm.TimerMesajKontrolTimer();
    ASSERT_TRUE(OlanaKadarIsle([&] { return dm.CalisanIsciSayisi() == 0; }));
    ASSERT_TRUE(OlanaKadarIsle([&] { return dm.TimerMesajKontrol->isActive(); }));
    EXPECT_FALSE(dm.TimerVerileriAnaTabloyaIsle->isActive());
    EXPECT_EQ(Oku(bekleyen).status.toInt(), 1);
    dm.ZamanlayicilariDurdur();
    SonVeriAlmaTarihiYaziciKur(nullptr);
}

TEST_P(HeadOfficeJobs, StatementsCarryTheirTimeOuts)
{
    if (Merkez().GetBackend() != Backend::PostgreSQL)
        GTEST_SKIP() << "only the PostgreSQL server limits a statement's time";
    const auto sinir = [this] {
        Query q(Merkez());
        EXPECT_TRUE(q.OpenSql(
            QStringLiteral("SELECT setting FROM pg_settings WHERE name = 'statement_timeout'")));
        return q.FieldByName(QStringLiteral("setting")).Value().toString();
    };
    struct Case
    {
        const char *adim;
        bool sorgu;
        QString ms;
    };
    const Case cases[] = {{"read", true, QStringLiteral("136000000")},
                          {"statement", false, QStringLiteral("36000000")},
                          {"read again", true, QStringLiteral("136000000")}};
    for (const Case &c : cases) {
        Query q(Merkez());
        QString error;
        if (c.sorgu)
            BaglantidaSorguAc(QStringLiteral("SELECT LOGICALREF FROM CLNT_POSKS"), q, {}, &error);
        else
            BaglantidaSqlCalistir(QStringLiteral("DELETE FROM CLNT_POSKS WHERE BRANCH = -1"), q, {},
                                  &error);
        EXPECT_TRUE(error.isEmpty()) << c.adim << ": " << error.toStdString();
        EXPECT_EQ(sinir(), c.ms) << c.adim;
    }
}

TEST_P(HeadOfficeJobs, TheUiThreadNeverWaitsForTheHeadOffice)
{
    // A head office that takes the connection and never answers: the handler
    // hands the poll to its worker and the UI thread goes on at once.
    QTcpServer sessiz;
    ASSERT_TRUE(sessiz.listen(QHostAddress::LocalHost, 0));
    ScriptedMessages mesajlar;
    TDM dm;
    VeriAlisverisiIscileriniKur();
    Session().MerkezBaglantiAyarlari.server =
        QStringLiteral("psql:127.0.0.1:%1").arg(sessiz.serverPort());
    PublishSession();
    const qint64 ref = Is(QStringLiteral("K'01"), 2, 1, 0);

    dm.TimerMesajKontrol->start();
    dm.TimerMesajKontrolTimer();
    EXPECT_FALSE(dm.TimerMesajKontrol->isActive()) << "off while its poll runs";
    bool uiCalisti = false;
    QTimer::singleShot(0, [&uiCalisti] { uiCalisti = true; });
    ASSERT_TRUE(OlanaKadarIsle([&] { return uiCalisti && sessiz.hasPendingConnections(); }));
    EXPECT_EQ(dm.CalisanIsciSayisi(), 1) << "the poll still waits on its own thread";

    // The head office hangs up: no poll, no message, the timer on again.
    std::unique_ptr<QTcpSocket> baglanti(sessiz.nextPendingConnection());
    baglanti->abort();
    sessiz.close();
    ASSERT_TRUE(OlanaKadarIsle([&] { return dm.CalisanIsciSayisi() == 0; }));
    ASSERT_TRUE(OlanaKadarIsle([&] { return dm.TimerMesajKontrol->isActive(); }));
    EXPECT_FALSE(dm.TimerVerileriAnaTabloyaIsle->isActive());
    EXPECT_FALSE(boolAlinanVeriVar);
    EXPECT_EQ(Oku(ref).status.toInt(), 1);
    EXPECT_TRUE(mesajlar.All().isEmpty()) << mesajlar.Texts().join(QLatin1Char('|')).toStdString();
    dm.ZamanlayicilariDurdur();
}

TEST_P(HeadOfficeJobs, MissingHeartbeatTableLeavesTheJobsAndTheHandOff)
{
    // The heartbeat fails before its row: the poll stops there.
    ASSERT_TRUE(Merkez().Exec(QStringLiteral("DROP TABLE CLNT_POSKS")));
    const qint64 ref = Is(QStringLiteral("K'01"), 6, 1, 0);
    boolAlinanVeriVar = true;
    iBekleyenMesajReferansi = 5;
    const Yoklama y = MesajKontrolEt(MerkezAlimAyarlariniAl());
    EXPECT_EQ(y.sonuc, YoklamaSonucu::MerkezYok);
    EXPECT_FALSE(y.hata.isEmpty());
    EXPECT_TRUE(boolAlinanVeriVar);
    EXPECT_EQ(iBekleyenMesajReferansi, 5);
    EXPECT_EQ(Oku(ref).status.toInt(), 1);
}

TEST(ReceiveTimer, OnOnlyForTheReceivingTerminalWithAPeriod)
{
    struct Case
    {
        int periodMs;
        const char *terminal;
        const char *getInfo;
        bool on;
    };
    const Case cases[] = {
        {1000, "KASA1", "KASA1", true},  {1000, "KASA1.2", "KASA1.2", true},
        {0, "KASA1", "KASA1", false},    {-1000, "KASA1", "KASA1", false},
        {1000, "kasa1", "KASA1", false}, {1000, "KASA1", "KASA1.2", false},
        {1000, "", "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.terminal) + " / " + c.getInfo + " / " +
                     std::to_string(c.periodMs));
        Session() = SessionValues{};
        Session().MSGCONTPERIOD = c.periodMs;
        Session().GETINFOTERMINAL = QString::fromLatin1(c.getInfo);
        TDM dm;
        dm.MesajKontrolZamanlayicisiniAc(QString::fromLatin1(c.terminal));
        EXPECT_EQ(dm.TimerMesajKontrol->isActive(), c.on);
        if (c.on) {
            EXPECT_EQ(dm.TimerMesajKontrol->interval(), c.periodMs);
        }
        dm.ZamanlayicilariDurdur();
    }
    Session() = SessionValues{};
}

// One receiver in a process of its own: this test program run again with the
// head office, a folder to meet the other receiver in and what to do.
class AliciSureci
{
public:
    AliciSureci(const ConnectionSettings &merkez, const QString &klasor, int no, const QString &kip)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("RUVO_HO_RECEIVER_DIR"), klasor);
        env.insert(QStringLiteral("RUVO_HO_RECEIVER_ID"), QString::number(no));
        env.insert(QStringLiteral("RUVO_HO_RECEIVER_MODE"), kip);
        env.insert(QStringLiteral("RUVO_HO_SERVER"), merkez.server);
        env.insert(QStringLiteral("RUVO_HO_DATABASE"), merkez.database);
        env.insert(QStringLiteral("RUVO_HO_USER"), merkez.user);
        env.insert(QStringLiteral("RUVO_HO_PASSWORD"), merkez.password);
        env.insert(QStringLiteral("RUVO_HO_FOLDER"), merkez.baseFolder);
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--gtest_also_run_disabled_tests"),
                         QStringLiteral("--gtest_filter=DISABLED_ReceiverProcess.OnePoll")});
    }
    ~AliciSureci()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    bool Bitti() { return m_process.waitForFinished(60000) && m_process.exitCode() == 0; }
    void Oldur()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    QString Cikti() { return QString::fromUtf8(m_process.readAllStandardOutput()); }

private:
    QProcess m_process;
};

QString DosyaOku(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
}

bool DosyaBekle(const QString &path, int ms = 30000)
{
    QElapsedTimer t;
    t.start();
    while (!QFile::exists(path)) {
        if (t.elapsed() > ms)
            return false;
        QThread::msleep(10);
    }
    return true;
}

TEST_P(HeadOfficeJobs, TwoReceiverProcessesOfOneRegisterClaimAJobOnce)
{
    if (GetParam() != QLatin1String("sqlite"))
        GTEST_SKIP() << "the head office is the same for every store engine";
    for (int round = 0; round < 3; ++round) {
        const qint64 ref = Is(QStringLiteral("K'01"), 5, 1, round);
        QTemporaryDir klasor;
        ASSERT_TRUE(klasor.isValid());
        {
            // Both find the job new before either claims it.
            AliciSureci bir(m_ho->Settings(), klasor.path(), 1, QStringLiteral("race"));
            AliciSureci iki(m_ho->Settings(), klasor.path(), 2, QStringLiteral("race"));
            ASSERT_TRUE(bir.Bitti()) << bir.Cikti().toStdString();
            ASSERT_TRUE(iki.Bitti()) << iki.Cikti().toStdString();
        }
        const QStringList sonuclar{DosyaOku(klasor.filePath(QStringLiteral("result-1"))),
                                   DosyaOku(klasor.filePath(QStringLiteral("result-2")))};
        EXPECT_EQ(sonuclar.count(QStringLiteral("staged %1").arg(ref)), 1)
            << sonuclar.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(sonuclar.count(QStringLiteral("none")), 1)
            << sonuclar.join(QLatin1Char('|')).toStdString();
        const int hazirlayan = int(QFile::exists(klasor.filePath(QStringLiteral("staged-1")))) +
                               int(QFile::exists(klasor.filePath(QStringLiteral("staged-2"))));
        EXPECT_EQ(hazirlayan, 1) << "round " << round;
        EXPECT_EQ(Oku(ref).status.toInt(), 2);
        // The winner's write-back ends the job before the next round.
        ASSERT_TRUE(VeriAlindiBilgisiniYaz(m_ho->Settings(), ref, true, QString()));
    }
}

TEST_P(HeadOfficeJobs, AReceiverKilledAfterItsClaimIsResumedFromTwo)
{
    if (GetParam() != QLatin1String("sqlite"))
        GTEST_SKIP() << "the head office is the same for every store engine";
    const qint64 ref = Is(QStringLiteral("K'01"), 9, 1, 0);
    QTemporaryDir klasor;
    ASSERT_TRUE(klasor.isValid());
    {
        AliciSureci alici(m_ho->Settings(), klasor.path(), 1, QStringLiteral("hold"));
        ASSERT_TRUE(DosyaBekle(klasor.filePath(QStringLiteral("staged-1"))))
            << alici.Cikti().toStdString();
        alici.Oldur();
    }
    const Satir alinan = Oku(ref);
    ASSERT_EQ(alinan.status.toInt(), 2);
    ASSERT_FALSE(alinan.end.isNull());

    QList<qint64> hazirlanan;
    IsHazirlayiciKur([&hazirlanan](int, qint64 r, Database &, QString &) {
        hazirlanan << r;
        return false;
    });
    const Yoklama y = MesajKontrolEt(MerkezAlimAyarlariniAl());
    ASSERT_EQ(y.sonuc, YoklamaSonucu::Hazirlandi) << y.hata.toStdString();
    EXPECT_EQ(y.referans, ref);
    EXPECT_EQ(hazirlanan, QList<qint64>{ref});
    EXPECT_EQ(iBekleyenMesajReferansi, int(ref));
    EXPECT_EQ(Oku(ref).end, alinan.end) << "resumed without marking it again";
    ASSERT_TRUE(VeriAlindiBilgisiniYaz(m_ho->Settings(), ref, true, QString()));
    EXPECT_EQ(Oku(ref).status.toInt(), 3);
}

// The receiver of the two tests above; run only by them.
TEST(DISABLED_ReceiverProcess, OnePoll)
{
    const QString klasor = qEnvironmentVariable("RUVO_HO_RECEIVER_DIR");
    ASSERT_FALSE(klasor.isEmpty());
    const QString no = qEnvironmentVariable("RUVO_HO_RECEIVER_ID");
    const QString diger = no == QLatin1String("1") ? QStringLiteral("2") : QStringLiteral("1");
    const bool tut = qEnvironmentVariable("RUVO_HO_RECEIVER_MODE") == QLatin1String("hold");
    const QDir d(klasor);
    TempProgramFolder folder;

    Session() = SessionValues{};
    Session().BRANCH = 3;
    Session().KSCODE = QStringLiteral(" K'01 ");
    ConnectionSettings &m = Session().MerkezBaglantiAyarlari;
    m.server = qEnvironmentVariable("RUVO_HO_SERVER");
    m.database = qEnvironmentVariable("RUVO_HO_DATABASE");
    m.user = qEnvironmentVariable("RUVO_HO_USER");
    m.password = qEnvironmentVariable("RUVO_HO_PASSWORD");
    m.baseFolder = qEnvironmentVariable("RUVO_HO_FOLDER");
    PublishSession();

    const auto isaret = [&d](const QString &name, const QString &text) {
        QFile f(d.filePath(name));
        if (f.open(QIODevice::WriteOnly))
            f.write(text.toUtf8());
    };
    if (!tut) {
        IsBulununcaKur([&](qint64) {
            isaret(QStringLiteral("found-") + no, QString());
            DosyaBekle(d.filePath(QStringLiteral("found-") + diger));
        });
    }
    IsHazirlayiciKur([&](int, qint64 ref, Database &, QString &) {
        isaret(QStringLiteral("staged-") + no, QString::number(ref));
        // Held until the test kills this process.
        while (tut)
            QThread::msleep(50);
        return false;
    });
    const Yoklama y = MesajKontrolEt(MerkezAlimAyarlariniAl());
    isaret(QStringLiteral("result-") + no,
           y.sonuc == YoklamaSonucu::Hazirlandi ? QStringLiteral("staged %1").arg(y.referans)
           : y.sonuc == YoklamaSonucu::IsYok    ? QStringLiteral("none")
                                                : QStringLiteral("error ") + y.hata);
    IsHazirlayiciKur(nullptr);
    IsBulununcaKur(nullptr);
}

RUVO_ENGINE_TEST_SUITE(HeadOfficeJobs);

} // namespace
