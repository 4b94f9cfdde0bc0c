/*
 * Opens the real sales screen on a filled demo store and checks what the cashier would see and
 * touch. The fixture logs a cashier into the global session and installs a head office probe whose
 * timing and answer the tests steer through atomics. Tests set the store rows and session values
 * that the screen reads on opening, then open it with Ac() and read its widgets, its document
 * table and the recorded messages. Session, hooks and local connection are global, so TearDown
 * puts them back after the form and its probe worker are gone.
 */
#include <atomic>

#include <QAction>
#include <QBuffer>
#include <QDateEdit>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "Connections.h"
#include "DemoStore.h"
#include "GridView.h"
#include "LabelButton.h"
#include "ModalHelpers.h"
#include "Logs.h"
#include "OperatingChecks.h"
#include "RoutinesForms.h"
#include "SalesForms.h"
#include "ScriptedMessages.h"
#include "Session.h"
#include "TestFixtures.h"
#include "UnitSalesTransactions.h"
#include "UnitSelectShipInfo.h"
#include "UserRights.h"
#include "db/Query.h"
#include "sound/SilentSoundPlayer.h"

namespace {

// Runs the event loop until the condition holds; false when it never did.
bool Bekle(const std::function<bool()> &kosul)
{
    // The 30 seconds are a ceiling, not a delay: the condition is polled about every 10 ms, and
    // the wait also delivers events that a worker thread has queued.
    QDeadlineTimer deadline(30000);
    while (!kosul() && !deadline.hasExpired())
        QTest::qWait(10);
    // Asked once more, so a condition that comes true during the last wait still counts. It is
    // called again after it has held, so it must have no side effects.
    return kosul();
}

// A port on 127.0.0.1 where nothing listens.
quint16 KapaliPort()
{
    QTcpServer server;
    // Port 0 lets the system pick a free port. The number has to be read before close(), since a
    // server that does not listen reports 0.
    server.listen(QHostAddress::LocalHost, 0);
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

// The probe runs on a worker thread, so whatever a test changes or reads while one may be running
// is atomic. m_merkez and m_closedPort are plain because SetUp writes them before any form can
// start a probe.
class SalesScreen : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The session is global, so it starts from defaults here; a test then sets just the values
        // it needs before calling Ac().
        Session() = SessionValues{};
        DemoStoreOptions options;
        QString error;
        // A failed ASSERT in SetUp skips the test body but still runs TearDown, which therefore
        // has to cope with a null m_form.
        ASSERT_TRUE(FillDemoStore(Store(), options, error)) << error.toStdString();
        SetLocalConnection(&Store());
        SessionValues &s = Session();
        s.CashierCode = QStringLiteral("0001");
        s.CashierName = QStringLiteral("Elif Şahin");
        s.AuthGroup = QStringLiteral("Z");
        s.KSCODE = QStringLiteral("01");
        PublishSession();
        // Copied here on the test's thread, so the worker reads this copy and does not touch
        // HeadOffice().
        m_merkez = HeadOffice().Settings();
        // The probe opens a connection to the head office, as a reachable or a
        // closed server; it also counts how many run at once.
        WebServisProbunuKur([this](int) {
            const int now = ++m_running;
            int max = m_maxRunning.load();
            // Raises the recorded maximum without a lock. When the exchange fails, max is reloaded
            // with the stored value, and the loop ends once that is at least now. Two overlapping
            // probes would store 2; probes that never overlap leave it at 1.
            while (now > max && !m_maxRunning.compare_exchange_weak(max, now)) {
            }
            // Counted after m_running and the maximum, so a test that sees m_started reach 1 knows
            // the probe is already included in both.
            ++m_started;
            // Keeps the probe in progress for as long as a test wants. Only the worker sleeps; the
            // event loop of the test goes on.
            while (m_hold.load())
                QThread::msleep(5);
            ConnectionSettings settings = m_merkez;
            // Read after the hold, so the value at release decides the answer, not the value when
            // the probe began.
            if (!m_reachable.load())
                settings.server = QStringLiteral("psql:127.0.0.1:%1").arg(m_closedPort);
            const bool ok = MerkezBaglantisiAc(settings) != nullptr;
            // Lowered after the connection attempt, so zero means that no probe is still
            // connecting, although the worker may not have returned yet.
            --m_running;
            return ok;
        });
        m_closedPort = KapaliPort();
        SatisEkranlariniKaydet();
        // The design size, so the screen is not scaled to the test's display.
        m_ekranBoyutu = TfmBasicForm::Services().EkranBoyutu;
        // The former hook was kept just above, because TearDown must put it back for tests that
        // run later in the same process.
        TfmBasicForm::Services().EkranBoyutu = [] { return TfmBasicForm::TasarimBoyutu(); };
    }
    // The order matters: the form goes first, then the probe is released and awaited, and only
    // then are the hooks and the connection removed. The probe uses members of this fixture, so it
    // must not outlive it.
    void TearDown() override
    {
        if (m_form) {
            m_form->close();
            // Deletes the closed form now instead of in some later event loop, while the store and
            // the session it works on are still in place.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        // Without this a probe that a failed test left on hold would never end, and the wait below
        // would use up its 30 seconds.
        m_hold = false;
        Bekle([this] { return m_running.load() == 0; });
        QTest::qWait(20); // let the finished worker free itself
        WebServisProbunuKur(nullptr);
        MerkezBakiyeSorgusunuKur(nullptr);
        SoundPlayer::Install(nullptr);
        TfmBasicForm::Services().EkranBoyutu = m_ekranBoyutu;
        SetLocalConnection(nullptr);
        Session() = SessionValues{};
        PublishSession();
        EngineTest::TearDown();
    }

    // Opens the screen by its class name, as the program does. The result is null when the form is
    // of another class, so tests assert it before using m_form.
    TformSalesTransactions *Ac()
    {
        m_form = qobject_cast<TformSalesTransactions *>(
            FormGoster(QStringLiteral("TformSalesTransactions")));
        return m_form;
    }
    // Asks the screen, not the worker: it is true once the form has taken in the answer, which can
    // be later than m_running falling to 0. A null form never satisfies it.
    bool ProbBitti()
    {
        return Bekle([this] { return m_form && !m_form->MerkezBaglantiKontroluSuruyor(); });
    }
    // Keys are numbered from 1 and the list from 0, so key 1 is entry 0. value() gives null for a
    // number outside the list.
    LabelButton *Tus(int n) { return m_form->PluTuslari.value(n - 1); }
    // Call it before Ac(), since the keys are filled when the screen opens. A failed ASSERT leaves
    // only this helper, not the calling test.
    void KisaYolEkle(int lineNr, int itemRef, int variantRef = 0)
    {
        Query q(Store());
        ASSERT_TRUE(q.ExecSql(QStringLiteral("INSERT INTO BV_SHORTKEYDEF (TYPE_, LINENR, ITEMREF, "
                                             "VARIANTREF) VALUES (0, :L, :I, :V)"),
                              {{"L", lineNr}, {"I", itemRef}, {"V", variantRef}}))
            << q.LastError().toStdString();
    }
    // Writes a line straight into the document's table, past the screen's own way of adding items,
    // so no lookup, message or sound is involved. Amount and net amount are 1.
    void Satir(int lineType, int itemRef, int teslim = 1)
    {
        MemTable &t = m_form->Belge().dxMemSatis;
        t.Append();
        t.FieldByName(QStringLiteral("LINETYPE")).SetValue(lineType);
        t.FieldByName(QStringLiteral("ITEMREF")).SetValue(itemRef);
        t.FieldByName(QStringLiteral("VARIANTREF")).SetValue(0);
        t.FieldByName(QStringLiteral("AMOUNT")).SetValue(1.0);
        t.FieldByName(QStringLiteral("NETAMOUNT")).SetValue(1.0);
        t.FieldByName(QStringLiteral("TESLIM")).SetValue(teslim);
        ASSERT_TRUE(t.Post());
    }

    ScriptedMessages m_messages;
    // Becomes null by itself when the form is deleted, which TearDown and the test of the late
    // answer rely on.
    QPointer<TformSalesTransactions> m_form;
    ConnectionSettings m_merkez;
    std::function<QSize()> m_ekranBoyutu;
    quint16 m_closedPort = 0;
    std::atomic<int> m_running{0};
    std::atomic<int> m_maxRunning{0};
    std::atomic<int> m_started{0};
    std::atomic<bool> m_hold{false};
    std::atomic<bool> m_reachable{true};
};

} // namespace

TEST_P(SalesScreen, OpensWithItsStatusAndQuickKeys)
{
    KisaYolEkle(11, 99999); // its item is missing: left out
    KisaYolEkle(12, 1013);
    KisaYolEkle(21, 1014);
    ASSERT_TRUE(Ac());
    // Panel 0 shows the outcome of the probe, so it can be read only after the answer has arrived.
    ASSERT_TRUE(ProbBitti());
    EXPECT_EQ(m_form->size(), QSize(1024, 768));
    EXPECT_EQ(TformSalesTransactions::Instance(), m_form.data());
    EXPECT_EQ(AcikSatisBelgesi(), &m_form->Belge());

    EXPECT_EQ(m_form->PanelMetni(0), QStringLiteral("Bağlantı var"));
    EXPECT_EQ(m_form->PanelMetni(1), QStringLiteral("Brevon Ruvo ") + ProgramVersiyonuGetir());
    EXPECT_EQ(m_form->PanelMetni(2), QStringLiteral("0001 - Elif Şahin"));
    EXPECT_EQ(m_form->PanelMetni(4), QStringLiteral("Son Veri Alma Tarihi: "));
    EXPECT_EQ(m_form->PanelMetni(5), QStringLiteral("Satış Durumu : Satışa Hazır"));
    EXPECT_EQ(m_form->MemoReceivedMessage->toPlainText(),
              QStringLiteral("Hoş geldiniz! İyi çalışmalar dileriz."));
    EXPECT_EQ(m_form->Belge().SatisDurumu, 0);

    const struct
    {
        int key;
        const char *caption;
        const char *hint;
        // Key 11 shows the pattern: stored with item 1013 and variant 0, it carries 1013 as its
        // hint and 0 as its tag. A key without an item has empty texts and the tag -99. The space
        // at the end of key 11's caption belongs to the expected text, which is 20 characters
        // long.
        int tag;
    } keys[] = {
        {1, "Ekmek 350 g", "1001", 0},
        {9, "Erkek Tişört Beyaz M", "1401", 5002},
        {10, "Kahvaltı Kolisi", "1201", 0},
        {11, "Çamaşır Deterjanı 4 ", "1013", 0},
        {12, "", "", -99},
        {20, "", "", -99},
    };
    for (const auto &k : keys) {
        SCOPED_TRACE(k.key);
        EXPECT_EQ(Tus(k.key)->text(), QString::fromUtf8(k.caption));
        EXPECT_EQ(Tus(k.key)->property("Hint").toString(), QString::fromLatin1(k.hint));
        EXPECT_EQ(TagDegeri(Tus(k.key)), k.tag);
    }

    auto *tab2 = m_form->findChild<LabelButton *>(QStringLiteral("lblPluTab_2"));
    QTest::mouseClick(tab2, Qt::LeftButton);
    EXPECT_EQ(Tus(1)->text(), QStringLiteral("Kağıt Havlu 6'lı"));
    EXPECT_EQ(TagDegeri(Tus(2)), -99);
}

TEST_P(SalesScreen, ShowsPricesOnTheQuickKeys)
{
    Session().PLUVIEWTYPE = 2;
    ASSERT_TRUE(Ac());
    EXPECT_EQ(Tus(1)->text(), QStringLiteral("Ekmek 350 g [15,00]"));
    // With the price the text has 25 characters, so the price is not held to the 20 characters of
    // the longest captions in the test above.
    EXPECT_EQ(Tus(2)->text(), QStringLiteral("Tam Yağlı Süt 1 L [42,50]"));
}

TEST_P(SalesScreen, ProbesTheHeadOfficeOneAtATime)
{
    // Set before the screen opens, so that its very first probe is caught in progress.
    m_hold = true;
    ASSERT_TRUE(Ac());
    ASSERT_TRUE(Bekle([this] { return m_started.load() == 1; }));
    // While a probe runs, neither a new show nor the timer starts another.
    m_form->MerkezBaglantiKontrolunuBaslat();
    m_form->tmrMerkezBaglantiKontrolTimer();
    m_hold = false;
    ASSERT_TRUE(ProbBitti());
    EXPECT_EQ(m_form->PanelMetni(0), QStringLiteral("Bağlantı var"));
    EXPECT_TRUE(m_form->tmrMerkezBaglantiKontrol->isActive());
    EXPECT_EQ(m_form->tmrMerkezBaglantiKontrol->interval(), 20000);

    // The head office goes away: the next probe says so and the one after follows.
    m_reachable = false;
    // Called directly, so the test need not wait out the 20 second interval. The timer stops while
    // a probe runs and is started again when the answer arrives.
    m_form->tmrMerkezBaglantiKontrolTimer();
    EXPECT_FALSE(m_form->tmrMerkezBaglantiKontrol->isActive());
    ASSERT_TRUE(Bekle([this] { return m_form->PanelMetni(0) == QStringLiteral("Bağlantı yok"); }));
    EXPECT_TRUE(m_form->tmrMerkezBaglantiKontrol->isActive());

    m_reachable = true;
    m_form->tmrMerkezBaglantiKontrolTimer();
    ASSERT_TRUE(Bekle([this] { return m_form->PanelMetni(0) == QStringLiteral("Bağlantı var"); }));
    // One probe from opening, one that fails and one that succeeds again. The two attempts made
    // during the hold added none.
    EXPECT_EQ(m_started.load(), 3);
    EXPECT_EQ(m_maxRunning.load(), 1);

    // The indicator is drawn from the connection images.
    const QImage bar = m_form->findChild<QWidget *>(QStringLiteral("StatusBar1"))->grab().toImage();
    // The image is drawn at offset (2, 3) in the bar: its pixel (12, 12) lands on (14, 15). Image
    // 0 is the connected one, as the last probe succeeded.
    EXPECT_EQ(bar.pixelColor(14, 15), m_form->imgLstBaglanti[0].toImage().pixelColor(12, 12));
}

TEST_P(SalesScreen, ClosingDropsALateProbeAnswer)
{
    m_hold = true;
    ASSERT_TRUE(Ac());
    ASSERT_TRUE(Bekle([this] { return m_started.load() == 1; }));
    // The probe is still held here, so its answer can come only after the form has been deleted.
    m_form->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(m_form.isNull());
    EXPECT_EQ(AcikSatisBelgesi(), nullptr);
    m_hold = false;
    ASSERT_TRUE(Bekle([this] { return m_running.load() == 0; }));
    // Lets the event loop run a little longer, so that an answer queued for the deleted form would
    // be delivered within this test.
    QTest::qWait(20);
}

TEST_P(SalesScreen, CreatesTheConfiguredShortcutActions)
{
    Session().Kisayol_SatisKonsolu_Kaydet = QStringLiteral("F12");
    // The same key on purpose: both actions must exist and keep F12. No shortcut is set for Urun,
    // so no action is expected for it.
    Session().Kisayol_SatisKonsolu_Nakit = QStringLiteral("F12");
    Session().Kisayol_SatisKonsolu_Adet = QStringLiteral("Ctrl+F2");
    ASSERT_TRUE(Ac());
    const auto action = [this](const char *name) {
        return m_form->ActionListInherited->findChild<QAction *>(QLatin1String(name));
    };
    ASSERT_TRUE(action("Kisayol_SatisKonsolu_Kaydet"));
    ASSERT_TRUE(action("Kisayol_SatisKonsolu_Nakit"));
    EXPECT_EQ(action("Kisayol_SatisKonsolu_Kaydet")->shortcut(), QKeySequence(Qt::Key_F12));
    EXPECT_EQ(action("Kisayol_SatisKonsolu_Nakit")->shortcut(), QKeySequence(Qt::Key_F12));
    EXPECT_EQ(action("Kisayol_SatisKonsolu_Urun"), nullptr);

    // The action presses its screen button.
    int adet = 0;
    // insert() replaces the entry for this label, so the counter runs in place of the button's
    // real work.
    m_form->EtiketIslemleri.insert(QStringLiteral("lblCalc_3"), [&adet] { ++adet; });
    action("Kisayol_SatisKonsolu_Adet")->trigger();
    EXPECT_EQ(adet, 1);
    m_form->findChild<LabelButton *>(QStringLiteral("lblCalc_3"))->setEnabled(false);
    // The count stays at 1, so the action has to respect the disabled button and not call its
    // handler directly.
    action("Kisayol_SatisKonsolu_Adet")->trigger();
    EXPECT_EQ(adet, 1);
}

TEST_P(SalesScreen, ShowsTheItemPictureOfTheCurrentLine)
{
    QByteArray png;
    {
        // A picture of 4 by 4 pixels can be told from the placeholder by its size alone. The block
        // ends the buffer's life before png is used.
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    }
    Query q(Store());
    ASSERT_TRUE(q.ExecSql(QStringLiteral("UPDATE BV_ITEMS SET ITEMIMAGE1 = :P WHERE ITEMREF = :I"),
                          {{"P", png}, {"I", 1003}}));
    ASSERT_TRUE(q.ExecSql(QStringLiteral("UPDATE BV_ITEMS SET ITEMIMAGE1 = :P WHERE ITEMREF = :I"),
                          {{"P", QByteArray("no picture here")}, {"I", 1002}}));
    Session().IMGPLACE = 1;
    ASSERT_TRUE(Ac());
    EXPECT_TRUE(m_form->imgResim1->isVisible());
    EXPECT_FALSE(m_form->findChild<QWidget *>(QStringLiteral("GroupBox2"))->isVisible());

    Satir(stIptal, 1001);
    Satir(stSatis, 1003);
    Satir(stSatis, 1002);      // unknown format
    Satir(stSiparis, 1005, 0); // no picture
    MemTable &t = m_form->Belge().dxMemSatis;
    const auto picture = [this] { return m_form->imgResim1->pixmap(); };
    // Only the table's current record moves from here on; the picture has to follow it without any
    // call to the screen.
    t.First();
    const QSize noPicture = picture().size();
    EXPECT_FALSE(picture().isNull());
    t.Next();
    EXPECT_EQ(picture().size(), QSize(4, 4));
    t.Next();
    // Bytes that cannot be decoded leave the previous picture standing, whereas the next line,
    // which has no picture at all, brings the placeholder back.
    EXPECT_EQ(picture().size(), QSize(4, 4));
    t.Next();
    EXPECT_EQ(picture().size(), noPicture);
}

TEST_P(SalesScreen, TogglesDeliveryByTouch)
{
    ASSERT_TRUE(Ac());
    TSatisBelgesi &belge = m_form->Belge();
    // Puts the document into the state that SatisaHazirla() would give it, without going through
    // the preparation.
    belge.SatisDurumu = 1;
    Satir(stSiparis, 1001, 0);
    GridView *grid = m_form->cxGrid2;
    const auto touch = [grid] {
        const QModelIndex cell =
            grid->Model()->index(0, grid->ColumnOfField(QStringLiteral("TESLIM")));
        // An item view takes its mouse events on the viewport, and visualRect() is in the
        // viewport's coordinates. The column is found by field name, so the order of columns does
        // not matter.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
    };
    const auto line = [&belge] {
        return qMakePair(belge.dxMemSatis.FieldByName(QStringLiteral("LINETYPE")).AsInteger(),
                         belge.dxMemSatis.FieldByName(QStringLiteral("TESLIM")).AsInteger());
    };
    touch();
    // Line type and delivery flag change together: the first touch gives type 0 with delivery 1,
    // the second gives type 3 with delivery 0.
    EXPECT_EQ(line(), qMakePair(0, 1));
    EXPECT_EQ(m_form->focusWidget(), m_form->edtEntrance);
    touch();
    EXPECT_EQ(line(), qMakePair(3, 0));

    // Any touch on the grid hands the typing back to the entry field.
    m_form->edtEntrance->setText(QStringLiteral("869"));
    // Moves the focus away first, otherwise the check below would hold without the touch doing
    // anything.
    grid->setFocus();
    const QModelIndex name =
        grid->Model()->index(0, grid->ColumnOfField(QStringLiteral("BARCODE")));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(name).center());
    EXPECT_EQ(m_form->focusWidget(), m_form->edtEntrance);
    // The text is kept but selected, so the next key typed replaces it.
    EXPECT_EQ(m_form->edtEntrance->selectedText(), QStringLiteral("869"));

    // Without right 17 the touch is refused with the right's message.
    Query q(Store());
    QString auth(130, QLatin1Char('0'));
    // Right 17 is at index 16, counted from 0. The '1' marks the right as withheld; the zeros
    // around it do not.
    auth[16] = QLatin1Char('1');
    ASSERT_TRUE(q.ExecSql(QStringLiteral("UPDATE BV_USERS SET AUTH = :A WHERE CODE = '0001'"),
                          {{"A", auth}}));
    Session().AuthGroup = QStringLiteral("K");
    // The rights are loaded from the store, so this has to follow both the update of the user's
    // row and the change of group.
    YetkileriYukle(&Store());
    touch();
    EXPECT_EQ(line(), qMakePair(3, 0));
    EXPECT_TRUE(m_messages.Saw(QStringLiteral("Bu işlem için yetkili değilsiniz.")));
}

TEST_P(SalesScreen, PreparesASaleOnlyWithACurrentDate)
{
    ASSERT_TRUE(Ac());
    TSatisBelgesi &belge = m_form->Belge();
    Query q(Store());
    // This stored slip makes the preparation refuse the system date. Once the table is emptied the
    // same call succeeds.
    ASSERT_TRUE(q.ExecSql(QStringLiteral("INSERT INTO BV_STFICHE (DATE_) VALUES (:D)"),
                          {{"D", QDateTime(QDate(2026, 3, 6), QTime(9, 0))}}))
        << q.LastError().toStdString();
    EXPECT_FALSE(m_form->SatisaHazirla());
    EXPECT_TRUE(m_messages.Saw(QStringLiteral("Sistem tarihi güncel değil.")));
    EXPECT_EQ(belge.SatisDurumu, 0);

    ASSERT_TRUE(q.ExecSql(QStringLiteral("DELETE FROM BV_STFICHE")));
    // Left over from an earlier customer, so that the last check can show the preparation clears
    // it.
    m_form->findChild<QLineEdit *>(QStringLiteral("edtCustName"))->setText(QStringLiteral("Ayşe"));
    EXPECT_TRUE(m_form->SatisaHazirla());
    EXPECT_EQ(belge.SatisDurumu, 1);
    // Exact to the second, so the start time has to come from the test's clock and not from the
    // machine's.
    EXPECT_EQ(belge.strBaslangicSaati, QStringLiteral("14:30:00"));
    EXPECT_TRUE(m_form->findChild<QLineEdit *>(QStringLiteral("edtCustName"))->text().isEmpty());
}

TEST_P(SalesScreen, QuickKeysAddTheirItemWithTheFoundSound)
{
    SilentSoundPlayer player;
    SoundPlayer::Install(&player);
    ASSERT_TRUE(QDir().mkpath(m_folder.File(QStringLiteral("Sounds"))));
    QFile sound(m_folder.File(QStringLiteral("Sounds/bulundu.wav")));
    ASSERT_TRUE(sound.open(QIODevice::WriteOnly));
    sound.write("RIFF");
    sound.close();
    Session().SoundsFolder = m_folder.File(QStringLiteral("Sounds")) + QLatin1Char('/');
    Session().SOUNDNAME2 = QStringLiteral("bulundu.wav");
    ASSERT_TRUE(Ac());
    YetkileriYukle();
    ZorunluluklariYukle();
    // The list of messages is compared as a whole further down, so anything shown while opening
    // must be gone.
    m_messages.Clear();
    // The item of key 2 is gone from the store after the keys were filled.
    ASSERT_TRUE(Store().Exec(QStringLiteral("DELETE FROM BV_ITEMS WHERE ITEMREF = 1002")));
    MemTable &satis = m_form->Belge().dxMemSatis;
    // Moves the table to its last record as a side effect and gives an empty text when there are
    // no lines.
    const auto sonSatir = [&satis] {
        if (satis.IsEmpty())
            return QString();
        satis.Last();
        return QStringLiteral("%1/%2")
            .arg(satis.FieldByName(QStringLiteral("ITEMREF")).AsInteger())
            .arg(satis.FieldByName(QStringLiteral("VARIANTREF")).AsInteger());
    };
    const struct
    {
        int key;
        const char *lastLine; // ITEMREF/VARIANTREF of the last line afterwards
        int lines;
        // The total so far, not the number for this key: it stays at 1 because the later two keys
        // add nothing.
        int played;
    } cases[] = {
        {1, "1001/0", 1, 1},  // an item
        {12, "1001/0", 1, 1}, // an empty key
        {2, "1001/0", 1, 1},  // nothing added: no sound
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        m_form->edtEntrance->setText(QStringLiteral("12"));
        QTest::mouseClick(Tus(c.key), Qt::LeftButton);
        EXPECT_EQ(sonSatir(), QString::fromLatin1(c.lastLine));
        EXPECT_EQ(satis.RecordCount(), c.lines);
        // The sound is played by way of this timer, so the count is meaningful only after it has
        // stopped.
        ASSERT_TRUE(Bekle([&] { return !m_form->TimerSesCal->isActive(); }));
        EXPECT_EQ(player.Played().size(), c.played);
        // The entry field is emptied even when the item is not found, as with key 2. Key 12 has no
        // item, so nothing is asked of the field there.
        if (c.key != 12) {
            EXPECT_TRUE(m_form->edtEntrance->text().isEmpty());
        }
    }
    EXPECT_EQ(m_messages.Texts(),
              QStringList{QStringLiteral("Bu barkoda sahip malzeme bulunamadı.")});
    EXPECT_EQ(player.Played().value(0), QFileInfo(sound).absoluteFilePath());

    // A sound file that is missing plays nothing and leaves the timer off.
    Session().SOUNDNAME2 = QStringLiteral("yok.wav");
    m_form->UrunBulunduSesiniBaslat();
    ASSERT_TRUE(Bekle([&] { return !m_form->TimerSesCal->isActive(); }));
    EXPECT_EQ(player.Played().size(), 1);
}

// The "Sevk Tarihi" cell of an order line opens the picker on the line's date
// (today when it has none); "Tamam" sets the date, "Vazgeç" keeps it.
TEST_P(SalesScreen, AnOrderLinesShipDateCellSetsItsDate)
{
    ASSERT_TRUE(Ac());
    TSatisBelgesi &belge = m_form->Belge();
    belge.SatisDurumu = 1;
    Satir(stSiparis, 1001, 0);
    Satir(stSatis, 1002);
    MemTable &t = belge.dxMemSatis;
    const auto shipDate = [&t](int row) {
        // Rows count from 0 and record numbers from 1. This also makes the row the current record.
        t.SetRecNo(row + 1);
        return t.FieldByName(QStringLiteral("SHIPDATE")).Value().toDate();
    };
    const QDate today = m_clock.Now().date();
    // The cases build on each other. The first moves the date to today plus 2; the second picks
    // plus 4 but cancels, so plus 2 stays; the third starts from plus 2 and confirms plus 4.
    const struct
    {
        int row;
        const char *button;
        QDate shown;
        QDate after;
    } cases[] = {
        {0, "lblButtons_Tamam", today, today.addDays(2)},
        {0, "lblButtons_Vazgec", today.addDays(2), today.addDays(2)},
        {0, "lblButtons_Tamam", today.addDays(2), today.addDays(4)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << c.button);
        QDate shown;
        bool opened = false;
        const char *button = c.button;
        // Arranged before the click, because the click returns only after the modal picker has
        // closed. A new date is picked in every case, so that cancelling has something to discard.
        AnswerModalOf<TformSelectShipInfo>([&, button](TformSelectShipInfo *f) {
            opened = true;
            shown = f->CalendarPickerSevkTarihi->date();
            f->CalendarPickerSevkTarihi->setDate(shown.addDays(2));
            Tap(f, button);
        });
        m_form->cxGridDBTableView1CellClick(c.row, QStringLiteral("SHIPDATE"));
        EXPECT_TRUE(opened);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(shipDate(c.row), c.after);
    }
    // A sale line's cell opens nothing.
    bool opened = false;
    // A picker that opened by mistake would hold the click below in its modal loop; this closes
    // it, so the test fails instead of hanging.
    QTimer::singleShot(200, m_form, [&opened] {
        if (auto *f = qobject_cast<TformSelectShipInfo *>(QApplication::activeModalWidget())) {
            opened = true;
            f->reject();
        }
    });
    m_form->cxGridDBTableView1CellClick(1, QStringLiteral("SHIPDATE"));
    // Longer than the 200 ms above, so the timer has fired before its result is checked and while
    // the captured flag still exists.
    QTest::qWait(300);
    EXPECT_FALSE(opened);
    EXPECT_FALSE(shipDate(1).isValid());
}

RUVO_ENGINE_TEST_SUITE(SalesScreen);
