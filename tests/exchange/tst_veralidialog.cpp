/*
 * Puts staged rows or a queued head-office job through the receive dialog and its worker, then
 * checks the working tables, the job's status and the hand-off globals. The dialog call blocks in
 * its own event loop, so whatever must be seen while it is open is queued with a zero timer
 * beforehand. Poll, dialog and apply meet in process-wide flags and replaceable function tables,
 * so each test has to leave these as the next one expects them. The last test needs no database:
 * it swaps the apply for a lambda and tries combinations of open screens.
 */
#include <QApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QTimer>

#include <gtest/gtest.h>

#include "Connections.h"
#include "DataModule.h"
#include "ExchangeForms.h"
#include "ExchangePorts.h"
#include "ExchangeWorkers.h"
#include "HeadOfficeGenerator.h"
#include "MesajKontrol.h"
#include "ScriptedMessages.h"
#include "Session.h"
#include "Staging.h"
#include "StoreCreator.h"
#include "TestFixtures.h"
#include "UnitVeriAlDialog.h"

namespace {

// Runs the UI thread's events until `done` holds; false after 30 s.
bool OlanaKadarIsle(const std::function<bool()> &done)
{
    // The condition is tested before any event is processed, so one that already holds returns at
    // once. The limit is looked at once per round, which lets a worker that never finishes fail
    // the test instead of hanging the run.
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > 30000)
            return false;
        // The 20 ms cap ends a round even when events keep arriving, so the condition and the
        // limit are still looked at regularly.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Reads the first column of the first row as a number. The column is looked up through the field
// list because the engines name an unaliased COUNT(*) differently. No row gives -1, which no real
// count can equal.
int Sayi(Database &db, const QString &sql)
{
    Query q(db);
    // An EXPECT, because ASSERT returns without a value and cannot be used in a function that
    // returns int.
    EXPECT_TRUE(q.OpenSql(sql)) << sql.toStdString() << ": " << q.LastError().toStdString();
    return q.IsEmpty() ? -1 : q.FieldByName(q.Fields().first().name).Value().toInt();
}

// Puts the hand-off globals in their idle state, where type 255 and reference 0 stand for no
// waiting job. They outlive a test, so a flag left up by one would change what the next one does.
void ElTesliminiSifirla()
{
    boolAlinanVeriVar = false;
    iBekleyenMesajTipi = 255;
    iBekleyenMesajReferansi = 0;
    boolVeriIsleniyor = false;
    boolBekleyenVeriIsleniyor = false;
    boolCariAktarimiSuruyor = false;
}

// Fixture for tests that open the real dialog on the engine's store. It changes global waits,
// connection settings, ports and session, and TearDown puts each of them back before the base
// class ends the store.
class VeriAlDialog : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        ElTesliminiSifirla();
        TformVeriAlDialog::BeklemeleriKur(20);
        ConnectionSettings magaza = Store().Settings();
        // The worker may wait for a lock the test holds for a while.
        magaza.busyWaitMilliseconds = 60000;
        // Only the copy has the longer lock wait. Its 60 s exceed the 30 s that one OlanaKadarIsle
        // call may take, so the worker does not give up on the lock during a single wait of the
        // test.
        SetLocalConnectionSettings(magaza);
        VeriAlEkranlariniKaydet();
    }
    void TearDown() override
    {
        VeriAlPortlari() = TVeriAlPortlari();
        TformVeriAlDialog::BeklemeleriKur(1000);
        SetLocalConnectionSettings({});
        // The emptied session is published as well, since a test may have published its own values
        // and readers of the published copy would keep them.
        Session() = SessionValues{};
        PublishSession();
        ElTesliminiSifirla();
        EngineTest::TearDown();
    }
    // Runs a statement that has to succeed. A failing ASSERT leaves only this helper, so the
    // calling test is marked failed but goes on with its next line.
    void Calistir(Database &db, const QString &sql)
    {
        QString error;
        ASSERT_TRUE(db.Exec(sql, {}, &error)) << sql.toStdString() << ": " << error.toStdString();
    }
};

// The dialog as the cashier sees it: its caption, size, place and colours; it
// reads left to right, and neither Escape nor a close request ends it while
// its worker applies. It ends once the worker has, with the worker's result.
TEST_P(VeriAlDialog, ShowsTheJobCaptionAndEndsOnlyWithItsWorker)
{
    QString error;
    ASSERT_TRUE(InsertRows(Store(), QStringLiteral("BV_TMPITEMS"), {"ITEMREF", "ITEMNAME"},
                           {{1, QStringLiteral("Çay")}}, error))
        << error.toStdString();
    // Another connection holds the items, so the worker waits for it.
    std::unique_ptr<Database> kilit = Database::Connect(Store().Settings(), error);
    ASSERT_TRUE(kilit) << error.toStdString();
    // The transaction stays open until the timer lambda rolls it back. That keeps the worker from
    // finishing before the dialog has been looked at.
    ASSERT_TRUE(kilit->BeginTransaction());
    // In SQLite any write holds off other writers of the whole database, so a DELETE will do.
    // PostgreSQL would lock only the deleted rows, hence the explicit table lock there. The
    // rollback also undoes the DELETE.
    ASSERT_TRUE(kilit->Exec(Store().GetBackend() == Backend::SQLite
                                ? QStringLiteral("DELETE FROM BV_ITEMS")
                                : QStringLiteral("LOCK TABLE BV_ITEMS IN EXCLUSIVE MODE")));

    // The application is turned right to left so that a dialog reading left to right must have set
    // its own direction. The setting is application-wide and is put back as soon as the dialog
    // call returns.
    QApplication::setLayoutDirection(Qt::RightToLeft);
    // Holds what the lambda saw, for checking after the dialog is gone. The flags start as false,
    // so a lambda that stops early makes the checks fail instead of passing unnoticed.
    struct Gorulen
    {
        QString baslik, pencere;
        QSize boyut;
        QPoint merkez;
        QColor renk;
        int yaziBoyu = 0;
        bool kalin = false, ustte = false, cercevesiz = false, modal = false;
        bool soldanSaga = false, escSonrasiAcik = false, kapatSonrasiAcik = false;
    } g;
    // Queued before the blocking call below, so it runs inside the dialog's event loop. Since it
    // runs on the UI thread, it may read the widgets directly.
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(OlanaKadarIsle([] {
            return TformVeriAlDialog::Current() && TformVeriAlDialog::Current()->isVisible();
        }));
        TformVeriAlDialog *d = TformVeriAlDialog::Current();
        g.baslik = d->LabelCaption->text();
        g.pencere = d->windowTitle();
        g.boyut = d->size();
        g.merkez = d->geometry().center();
        g.renk = d->Panel1->palette().color(QPalette::Window);
        g.yaziBoyu = d->LabelCaption->font().pixelSize();
        g.kalin = d->LabelCaption->font().bold();
        g.ustte = d->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        g.cercevesiz = d->windowFlags().testFlag(Qt::FramelessWindowHint);
        g.modal = d->isModal();
        g.soldanSaga = d->layoutDirection() == Qt::LeftToRight &&
                       d->LabelCaption->layoutDirection() == Qt::LeftToRight;
        // The worker is running (it waits for the lock): nothing closes the dialog.
        ASSERT_TRUE(OlanaKadarIsle([d] { return !d->Timer1->isActive(); }));
        // If the worker had already ended, the dialog would be free to close and the attempts
        // below would prove nothing.
        ASSERT_FALSE(d->IsciBitti());
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // The dialog is tried with the key, with a direct reject and with close. Events are
        // processed before each look at its visibility, so a close that was only queued would show
        // as well.
        QApplication::sendEvent(d, &esc);
        d->reject();
        QApplication::processEvents();
        g.escSonrasiAcik = d->isVisible();
        d->close();
        QApplication::processEvents();
        g.kapatSonrasiAcik = d->isVisible();
        // This lets the worker go on and with it the dialog end, so it has to follow the last
        // visibility check.
        kilit->Rollback();
    });
    QString hata;
    const bool uygulandi = TformVeriAlDialog::VeriAlDialogGoster(1, hata);
    QApplication::setLayoutDirection(Qt::LeftToRight);

    EXPECT_TRUE(uygulandi) << hata.toStdString();
    EXPECT_EQ(g.baslik, QStringLiteral("Malzeme bilgileri alınıyor. Lütfen bekleyin..."));
    EXPECT_EQ(g.pencere, QStringLiteral("Lütfen bekleyin..."));
    EXPECT_EQ(g.boyut, QSize(809, 189));
    EXPECT_EQ(g.merkez, QApplication::primaryScreen()->geometry().center());
    EXPECT_EQ(g.renk, QColor(136, 230, 247));
    EXPECT_EQ(g.yaziBoyu, 40);
    EXPECT_TRUE(g.kalin && g.ustte && g.cercevesiz && g.modal);
    EXPECT_TRUE(g.soldanSaga);
    EXPECT_TRUE(g.escSonrasiAcik);
    EXPECT_TRUE(g.kapatSonrasiAcik);
    EXPECT_FALSE(TformVeriAlDialog::Current()) << "freed after it closed";
    // The one staged row has arrived, so the result reported above was a real apply.
    EXPECT_EQ(Sayi(Store(), QStringLiteral("SELECT COUNT(*) FROM BV_ITEMS")), 1);

    // The program update keeps the design text; a worker that fails ends the dialog too.
    QString baslik;
    QTimer::singleShot(0, [&] {
        if (OlanaKadarIsle([] { return TformVeriAlDialog::Current() != nullptr; }))
            baslik = TformVeriAlDialog::Current()->LabelCaption->text();
    });
    EXPECT_FALSE(TformVeriAlDialog::VeriAlDialogGoster(21, hata));
    EXPECT_EQ(baslik, QStringLiteral("Lütfen Bekleyin..."));
    EXPECT_FALSE(hata.isEmpty());
}

// The road of one job: the head office's row, the staging, the working tables
// and the result written back; a failed apply and a dialog that never showed
// both reach the head office as failed.
TEST_P(VeriAlDialog, AJobGoesFromTheHeadOfficeRowToTheWorkingTablesAndBack)
{
    TDM dm;
    // No real poll beside the one this test runs.
    VeriAlisverisiGovdeleri() = TVeriAlisverisiGovdeleri();
    // The session is filled and published before the transfer is set up. K1 is the same code that
    // the job rows below carry, and the connection settings lead to the test's head office.
    Session() = SessionValues{};
    Session().BRANCH = 3;
    Session().KSCODE = QStringLiteral("K1");
    Session().MerkezBaglantiAyarlari = HeadOffice().Settings();
    PublishSession();
    MerkezVerisiAktariminiKur();
    QString error;
    for (const char *t : {"CLNT_ITEMS", "CLNT_BARCODE", "CLNT_EXCHANGE", "CLNT_HEADER"})
        ASSERT_TRUE(FillHeadOfficeTable(HeadOffice(), QLatin1String(t), 8, 4, error))
            << error.toStdString();
    // Queues a job at status 1 and returns its key. A failed insert is recorded and gives 0, as a
    // lambda with a return value cannot use ASSERT.
    const auto is = [&](int tip) {
        Query q(HeadOffice());
        const std::optional<qint64> ref = q.InsertReturningKey(
            QStringLiteral("INSERT INTO CLNT_POSKSMESSAGE (KSCODE, TYPE_, STATUS, CREATEDDATE) "
                           "VALUES ('K1', :T, 1, :C)"),
            {{QStringLiteral("T"), tip}, {QStringLiteral("C"), m_clock.Now()}});
        EXPECT_TRUE(ref) << q.LastError().toStdString();
        return ref.value_or(0);
    };
    // Queries the head office anew on each call, so a waiting loop sees the status change as soon
    // as it is written.
    const auto durum = [&](qint64 ref) {
        Query q(HeadOffice());
        EXPECT_TRUE(q.OpenSql(QStringLiteral("SELECT STATUS, RESULTTEXT FROM CLNT_POSKSMESSAGE "
                                             "WHERE LOGICALREF = :R"),
                              {{QStringLiteral("R"), ref}}));
        return std::pair{q.FieldByName(QStringLiteral("STATUS")).Value().toInt(),
                         q.FieldByName(QStringLiteral("RESULTTEXT")).Value().toString()};
    };
    // Takes one job through a full round: the poll stages it, the apply runs, and the loop waits
    // for the result to be written back. A job starts at 1, is waited out while at 2, and ends at
    // 3 when applied or 4 when failed. The apply's own result is returned so the caller can
    // compare it with that status.
    const auto isle = [&](qint64 ref, int beklenen) {
        const Yoklama y = MesajKontrolEt(MerkezAlimAyarlariniAl());
        EXPECT_EQ(y.sonuc, YoklamaSonucu::Hazirlandi) << y.hata.toStdString();
        // Proves that the poll staged the job just queued and not one left from an earlier round.
        EXPECT_EQ(iBekleyenMesajReferansi, int(ref));
        const bool sonuc = AlinanVerileriIsle();
        // Both conditions are needed: the flag tells that the local hand-off is over, the status
        // that the head office has its answer.
        EXPECT_TRUE(OlanaKadarIsle([&] { return !boolAlinanVeriVar && durum(ref).first != 2; }));
        // Keeps the module's timers from starting work between this job and the next.
        dm.ZamanlayicilariDurdur();
        EXPECT_EQ(durum(ref).first, beklenen);
        return sonuc;
    };

    // A job of type 1 brings items, barcodes and rates together, so all three tables are counted,
    // each against the 8 rows generated for it.
    const qint64 urunler = is(1);
    EXPECT_TRUE(isle(urunler, 3));
    EXPECT_EQ(durum(urunler).second, QString());
    EXPECT_EQ(Sayi(Store(), QStringLiteral("SELECT COUNT(*) FROM BV_ITEMS")), 8);
    EXPECT_EQ(Sayi(Store(), QStringLiteral("SELECT COUNT(*) FROM BV_BARCODE")), 8);
    EXPECT_EQ(Sayi(Store(), QStringLiteral("SELECT COUNT(*) FROM BV_EXCHANGE")), 8);
    EXPECT_EQ(iBekleyenMesajTipi, 255) << "the hand-off is cleared";

    // The messages fail: the job is at 4 with the reason, its driver tags gone.
    if (Store().GetBackend() == Backend::SQLite) {
        // Both engines raise the same text with driver tags in front, so the checks below serve
        // either. PostgreSQL needs a separate function for its trigger, while SQLite raises from
        // the trigger body.
        Calistir(Store(), QStringLiteral("CREATE TRIGGER NO_HEADER BEFORE INSERT ON BV_HEADER "
                                         "BEGIN SELECT RAISE(FAIL, '[FireDAC][Phys]mesaj "
                                         "kilitli'); END"));
    } else {
        Calistir(Store(), QStringLiteral("CREATE FUNCTION NO_HEADER() RETURNS trigger AS $$ BEGIN "
                                         "RAISE EXCEPTION '[FireDAC][Phys]mesaj kilitli'; END $$ "
                                         "LANGUAGE plpgsql"));
        Calistir(Store(), QStringLiteral("CREATE TRIGGER NO_HEADER BEFORE INSERT ON BV_HEADER "
                                         "FOR EACH STATEMENT EXECUTE FUNCTION NO_HEADER()"));
    }
    Calistir(HeadOffice(), QStringLiteral("UPDATE CLNT_HEADER SET TYPE_ = 3"));
    const qint64 mesajlar = is(16);
    EXPECT_FALSE(isle(mesajlar, 4));
    // Looks for the text inside the result, since a driver may put its own words around what the
    // trigger raised.
    EXPECT_TRUE(durum(mesajlar).second.contains(QStringLiteral("mesaj kilitli")))
        << durum(mesajlar).second.toStdString();
    EXPECT_FALSE(durum(mesajlar).second.contains(QStringLiteral("[FireDAC]")));
    EXPECT_EQ(Sayi(Store(), QStringLiteral("SELECT COUNT(*) FROM BV_HEADER")), 0);

    // No dialog: nothing is applied and the head office hears why.
    ScriptedMessages mesaj;
    VeriAlPortlari() = TVeriAlPortlari();
    const qint64 kurlar = is(7);
    // The first job left 8 rates here. With them removed, a count of 0 at the end shows that the
    // staged rates were not applied.
    Calistir(Store(), QStringLiteral("DELETE FROM BV_EXCHANGE"));
    EXPECT_FALSE(isle(kurlar, 4));
    EXPECT_EQ(durum(kurlar).second, QStringLiteral("Veri alma penceresi gösterilemedi."));
    EXPECT_EQ(Sayi(Store(), QStringLiteral("SELECT COUNT(*) FROM BV_EXCHANGE")), 0);
    IsHazirlayiciKur(nullptr);
    dm.ZamanlayicilariDurdur();
}

RUVO_ENGINE_TEST_SUITE(VeriAlDialog);

// The after-save apply chooses its screen as the apply timer does, applies only
// then, and leaves its flag as it found it.
TEST(AfterSaveApply, ChoosesTheScreenLikeTheTimerAndClearsItsFlag)
{
    // Each row sets a screen state and what must come of it: sonuc is what the replaced apply
    // returns, uygulandi what BekleyenVerileriIsle must return. In "installment open" the
    // installment screen exists and is busy, so although sonuc is true the apply must not run,
    // giving false and no memo.
    const struct
    {
        const char *ad;
        bool staged, musteriAktarimi, satisEkrani, satisAcik, musteriKarti, taksitEkrani,
            taksitAcik, sonuc;
        bool uygulandi;
        int memo; // 0 none, 1 sales screen, 2 installment screen
    } kDurumlar[] = {
        {"nothing staged", false, false, true, false, false, false, false, true, false, 0},
        {"customer transfer", true, true, true, false, false, false, false, true, false, 0},
        {"sale open", true, false, true, true, false, false, false, true, false, 0},
        {"customer card", true, false, true, false, true, false, false, true, false, 0},
        {"sales screen idle", true, false, true, false, false, false, false, true, true, 1},
        {"installment open", true, false, false, false, false, true, true, true, false, 0},
        {"installment idle", true, false, false, false, false, true, false, true, true, 2},
        {"no sale screen", true, false, false, false, false, false, false, true, true, 0},
        {"apply failed", true, false, true, false, false, false, false, false, false, 0},
    };
    ScriptedMessages mesajlar;
    for (const auto &d : kDurumlar) {
        SCOPED_TRACE(d.ad);
        ElTesliminiSifirla();
        boolAlinanVeriVar = d.staged;
        iBekleyenMesajTipi = 1;
        boolCariAktarimiSuruyor = d.musteriAktarimi;
        // The hooks capture this round's variables by reference and are valid only during it. The
        // next round overwrites them, and the defaults are put back after the loop so that none
        // outlives the test.
        TSatisEkraniDenetimleri &e = SatisEkraniDenetimleri();
        e.SatisEkraniVarMi = [&] { return d.satisEkrani; };
        e.SatisEkraniIslemBostami = [&] { return !d.satisAcik; };
        e.MusteriKartiEkraniAcikMi = [&] { return d.musteriKarti; };
        e.TaksitEkraniVarMi = [&] { return d.taksitEkrani; };
        e.TaksitEkraniIslemBostami = [&] { return !d.taksitAcik; };
        int memo = 0;
        e.MesajMemosunuYaz = [&](bool satis, const QStringList &) { memo = satis ? 1 : 2; };
        bool cagrildi = false, bayraklar = false;
        // Stands in for the real apply and notes whether both busy flags were up while it ran,
        // which cannot be seen once the call has returned.
        VeriAlisverisiGovdeleri().AlinanVerileriIsle = [&] {
            cagrildi = true;
            bayraklar = boolBekleyenVeriIsleniyor && boolVeriIsleniyor;
            return d.sonuc;
        };
        EXPECT_EQ(BekleyenVerileriIsle(), d.uygulandi);
        // The apply must have run where the row reports it applied, and also in "apply failed",
        // where it runs but returns false. In the other rows sonuc is true and uygulandi false, so
        // a call would be wrong.
        EXPECT_EQ(cagrildi, d.uygulandi || !d.sonuc);
        // The flags mean something only if the apply was called, so rows without a call pass here.
        EXPECT_TRUE(!cagrildi || bayraklar);
        EXPECT_EQ(memo, d.memo);
        EXPECT_FALSE(boolBekleyenVeriIsleniyor);
        EXPECT_FALSE(boolVeriIsleniyor);
    }
    SatisEkraniDenetimleri() = TSatisEkraniDenetimleri();
    VeriAlisverisiGovdeleri() = TVeriAlisverisiGovdeleri();
    ElTesliminiSifirla();
}

} // namespace
