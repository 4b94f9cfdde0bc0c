/*
 * Runs the items of the sales menu on prepared sales and checks the result, the messages, the
 * rights asked for, the hook calls and the database rows. A typical test sets the fixture's
 * answers, builds a hook set with Screen(), gives it with a sale to TSatisMenusu or
 * TformSalesMenu, and reads back what the hooks noted. The hooks read the fixture's fields when
 * they are called, so a field must be set before the item runs. SalesMenu holds that shared state;
 * the two fixtures derived from it add a fiscal simulator and the real form. TMenuSonu::Kapanir
 * closes the menu, AcikKalir leaves it open.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QDateEdit>
#include <QTimer>

#include "EcrRoutines.h"
#include "FiscalSimFixture.h"
#include "LabelButton.h"
#include "ModalHelpers.h"
#include "ReceiptSave.h"
#include "SaleDevice.h"
#include "SalePostingFixture.h"
#include "SalesMenu.h"
#include "UnitSalesMenu.h"
#include "UnitSelectShipInfo.h"
#include "UnitWholeSaleOrRetail.h"

// The sales menu's items on an open receipt of a real store: what each one
// refuses, what it writes, and whether the menu stays.

namespace {

// Plays the screen around the menu. Some fields are answers that a test sets (m_denied, m_eftPos,
// m_deviceOk, m_picked), others are records that the hooks fill (m_rights, m_calls, m_fields).
// GoogleTest builds a new fixture for each test, so the defaults below hold at its start, but a
// loop over cases inside one test has to reset whatever an earlier case changed.
class SalesMenu : public SaleStoreTest
{
protected:
    void SetUp() override
    {
        // The base must run first, because its Store() is handed on as the local connection in the
        // next step.
        SaleStoreTest::SetUp();
        SetLocalConnection(&Store());
        Journal(QStringLiteral("01"));
    }

    // Hooks that count what the items reached; rights are granted unless denied.
    TSatisMenusuEkrani Screen()
    {
        // The lambdas capture this, so the hooks must not outlive the fixture.
        // SistemTarihiGuncelMi, QRKodIleTahsilat and MusteriKartNo are not assigned here; tests
        // whose items reach them set them on the returned object before building the menu.
        TSatisMenusuEkrani e;
        // True means the right is missing. The number is noted before the answer is given, so a
        // denied right appears in m_rights too, and the order of the list is the order of asking.
        e.HakYok = [this](int hak) {
            m_rights << hak;
            return m_denied.contains(hak);
        };
        e.ClearAll = [this] { m_calls << QStringLiteral("ClearAll"); };
        e.BekleyenVerileriIsle = [this] { m_calls << QStringLiteral("BekleyenVerileriIsle"); };
        e.EftPosaGonderildi = [this] { return m_eftPos; };
        // Notes the receipt number it was given, so a cancel of receipt A000001 leaves "device
        // A000001" in m_calls. With m_deviceOk false it plays a device that refuses.
        e.MaliCihazdaIptal = [this](TSatisBelgesi &, const QString &no) {
            m_calls << QStringLiteral("device ") + no;
            return m_deviceOk;
        };
        // Lets the check pass but notes which of the two was asked for, so a test can see that the
        // check came before the dialog.
        e.HediyeKartiAcilabilirMi = [this](bool iade) {
            m_calls << (iade ? QStringLiteral("checks return") : QStringLiteral("checks sale"));
            return true;
        };
        e.HediyeKartiAc = [this] { m_calls << QStringLiteral("HediyeKartiAc"); };
        e.HediyeKartiIadeEt = [this] { m_calls << QStringLiteral("HediyeKartiIadeEt"); };
        e.FaturaTipiSec = [this] {
            m_calls << QStringLiteral("FaturaTipiSec");
            return m_faturaTipi;
        };
        // The customer is filled in even when m_pickerOk is false. A caller that looked at the
        // record instead of the return value would therefore take over a customer nobody picked,
        // and the "nothing picked" case would fail.
        e.MusteriKartiGetir = [this](TSecilenMusteri &k) {
            m_calls << QStringLiteral("MusteriKartiGetir");
            k = m_picked;
            return m_pickerOk;
        };
        e.PuanBakiyesiGetir = [this](const QString &kartNo, TMerkezPuanBakiyesi &p) {
            m_calls << QStringLiteral("points ") + kartNo;
            p = m_points;
        };
        // Keeps the last set of field texts the menu sent to the screen, so that their formatting
        // can be compared without a form.
        e.MusteriAlanlariniGoster = [this](const TMusteriAlanlari &a) { m_fields = a; };
        return e;
    }

public:
    // This part is public because the lambdas in the case tables receive the fixture as SalesMenu
    // &. A test class derived from it may not reach protected members through a reference to the
    // base.
    void Answer(int result) { m_messages.Answer(result); }

    QList<int> m_rights;
    // Rights listed here are refused by HakYok; while it is empty, everything is granted.
    QList<int> m_denied;
    // Hook calls in the order they happened. Several tests compare the whole list, so a new entry
    // in a hook changes their expected values.
    QStringList m_calls;
    bool m_eftPos = false;
    bool m_deviceOk = true;
    TFaturaTipi m_faturaTipi = ftPerakende;
    TSecilenMusteri m_picked;
    bool m_pickerOk = true;
    TMerkezPuanBakiyesi m_points;
    TMusteriAlanlari m_fields;
};

} // namespace

TEST_P(SalesMenu, HoldAndCancelStoreTheSaleAndEmptyTheScreen)
{
    // Hold and cancel share one path and differ in three ways: the right asked for (8 or 9), the
    // CANCELLED value stored (2 or 1), and the device call, which only the cancel makes and which
    // comes before ClearAll.
    const struct
    {
        const char *name;
        bool cancel;
        int right;
        int cancelled;
        QStringList calls;
    } cases[] = {
        {"hold", false, 8, 2, {"ClearAll", "BekleyenVerileriIsle"}},
        {"cancel", true, 9, 1, {"device A000001", "ClearAll", "BekleyenVerileriIsle"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        // The sale stored by the first case has to go, because the queries below expect exactly
        // one header.
        ASSERT_TRUE(Store().Exec(QStringLiteral("DELETE FROM BV_STFICHE"), {}, &error));
        m_calls.clear();
        m_rights.clear();
        m_messages.Clear();
        TSatisBelgesi b;
        FillReceipt(b, Store());
        // Read before the item runs, because afterwards the sale has been reset and the count
        // could no longer be compared with the stored lines.
        const int lines = b.dxMemSatis.RecordCount() - 1; // the payment display row stays out
        TSatisMenusu menu(b, Screen());
        EXPECT_EQ(c.cancel ? menu.BelgeIptali() : menu.BelgeBeklet(), TMenuSonu::Kapanir);
        EXPECT_EQ(m_rights, QList<int>{c.right});
        EXPECT_EQ(m_messages.Texts(),
                  QStringList{c.cancel ? QStringLiteral("Belge iptal edilecektir.")
                                       : QStringLiteral("Belge beklemeye alınacaktır.")});
        // Comparing the whole list also fixes the order: a device call after ClearAll, or a device
        // call on a hold, would fail here.
        EXPECT_EQ(m_calls, c.calls);
        EXPECT_EQ(Rows(QStringLiteral("SELECT CANCELLED FROM BV_STFICHE WHERE TYPE_ <> 8")),
                  QStringList{QString::number(c.cancelled)});
        // Going through the header counts lines tied to the stored sale, not lines that may be
        // left without one.
        EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM BV_STLINE L JOIN BV_STFICHE F ON "
                                      "F.LOGICALREF = L.STFICHEREF WHERE F.TYPE_ <> 8")),
                  QStringList{QString::number(lines)});
        EXPECT_EQ(b.SatisDurumu, 0);
        // The journal copy must be gone once the sale is stored, or the same sale would exist
        // twice.
        EXPECT_EQ(Count("BV_TMPSTFICHE"), 0);
    }
}

TEST_P(SalesMenu, HoldAndCancelRefusalsLeaveTheSaleAsItWas)
{
    // Each setup changes the filled receipt, the session or the fixture just before the item runs,
    // and messages lists the complete output expected. In the last two cases the confirmation
    // question is that output: the refusal comes after it, from the cashier or from the device.
    const struct
    {
        const char *name;
        bool cancel;
        std::function<void(TSatisBelgesi &, SalesMenu &)> setup;
        QStringList messages;
    } cases[] = {
        {"no sale to hold",
         false,
         [](TSatisBelgesi &b, SalesMenu &) {
             // Both are cleared so that the sale is empty by its rows and by its state. Only the
             // sale in memory is emptied; the journal written by FillReceipt stays, which is why
             // the journal count at the end holds here too.
             b.dxMemSatis.EmptyTable();
             b.SatisDurumu = 0;
         },
         {"Ekranda satış yok."}},
        {"no sale to cancel",
         true,
         [](TSatisBelgesi &b, SalesMenu &) {
             b.dxMemSatis.EmptyTable();
             b.SatisDurumu = 0;
         },
         {"Ekranda satış yok."}},
        {"approved payment, APPROVETYPE 1",
         false,
         [](TSatisBelgesi &b, SalesMenu &) {
             // An approved payment blocks the item with this flag off. The loop switches it back
             // on before each case, so the approved state alone is not what the other cases run
             // into.
             Session().ApproveTypeAcik = false;
             b.iBelgeninOnayDurumu = odOnaylandi;
         },
         {"Ödemesi onaylanmış belge bekletilemez."}},
        {"approved payment, cancel",
         true,
         [](TSatisBelgesi &b, SalesMenu &) {
             Session().ApproveTypeAcik = false;
             b.iBelgeninOnayDurumu = odOnaylandi;
         },
         {"Ödemesi onaylanmış belge iptal edilemez."}},
        {"gift cheque payment",
         false,
         [](TSatisBelgesi &b, SalesMenu &) {
             // The payment type alone is enough for the refusal; no amount is set on the row.
             b.dxMemOdeme.Append();
             b.dxMemOdeme.FieldByName(QStringLiteral("TYPE_")).SetValue(int(otHediyeCeki));
             b.dxMemOdeme.Post();
         },
         {"Hediye çeki ödemesi olan belgeler bekletilemez. Hediye çek ödemesi silinmelidir."}},
        {"gift cheque payment, cancel",
         true,
         [](TSatisBelgesi &b, SalesMenu &) {
             b.dxMemOdeme.Append();
             b.dxMemOdeme.FieldByName(QStringLiteral("TYPE_")).SetValue(int(otHediyeCeki));
             b.dxMemOdeme.Post();
         },
         {"Hediye çeki ödemesi olan belgeler iptal edilemez. Hediye çek ödemesi silinmelidir."}},
        {"receipt on the EFT-POS",
         false,
         [](TSatisBelgesi &, SalesMenu &t) { t.m_eftPos = true; },
         {"EFT Pos cihazına gönderilmiş belge bekletilemez."}},
        {"the cashier says Vazgeç",
         false,
         [](TSatisBelgesi &, SalesMenu &t) { t.Answer(mrCancel); },
         {"Belge beklemeye alınacaktır."}},
        {"the device refuses the cancel",
         true,
         [](TSatisBelgesi &, SalesMenu &t) { t.m_deviceOk = false; },
         {"Belge iptal edilecektir."}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes what an earlier setup may have left: the approval cases switch this flag off, and
        // later ones change m_eftPos or m_deviceOk.
        Session().ApproveTypeAcik = true;
        m_eftPos = false;
        m_deviceOk = true;
        m_calls.clear();
        m_messages.Clear();
        TSatisBelgesi b;
        FillReceipt(b, Store());
        c.setup(b, *this);
        // Taken after the setup, so that the "no sale" cases compare with their emptied table and
        // not with the receipt as it was first filled.
        const int rows = b.dxMemSatis.RecordCount();
        const int state = b.SatisDurumu;
        TSatisMenusu menu(b, Screen());
        // A refusal here still closes the menu, so the return value cannot tell it from success.
        // The messages, the missing ClearAll and the row counts do that.
        EXPECT_EQ(c.cancel ? menu.BelgeIptali() : menu.BelgeBeklet(), TMenuSonu::Kapanir);
        EXPECT_EQ(m_messages.Texts(), c.messages);
        // Looks for ClearAll instead of an empty list, because in the case where the device
        // refuses, its own call is rightly noted.
        EXPECT_FALSE(m_calls.contains(QStringLiteral("ClearAll")));
        EXPECT_EQ(b.dxMemSatis.RecordCount(), rows);
        EXPECT_EQ(b.SatisDurumu, state);
        EXPECT_EQ(Count("BV_STFICHE"), 0);
        // No case clears the journal and each one fills a receipt again, so a count of 1 also
        // relies on FillReceipt replacing the earlier journal entry instead of adding to it.
        EXPECT_EQ(Count("BV_TMPSTFICHE"), 1);
    }
}

// A hold that cannot be written leaves the journal and the screen as they
// were: the sale is either held or still in the journal, never both.
TEST_P(SalesMenu, AFailedHoldKeepsTheJournalAndTheSale)
{
    TSatisBelgesi b;
    FillReceipt(b, Store());
    const int rows = b.dxMemSatis.RecordCount();
    // With the payment table gone the hold fails part of the way through its writes. The zero
    // counts for BV_STFICHE and BV_STLINE below then show that nothing written before the failure
    // was kept.
    DropTable("BV_STPAYMENT");
    TSatisMenusu menu(b, Screen());
    EXPECT_EQ(menu.BelgeBeklet(), TMenuSonu::Kapanir);
    // Put back before the checks, because the second hold at the end of this test needs the table
    // again.
    RestoreTable("BV_STPAYMENT");
    EXPECT_FALSE(m_calls.contains(QStringLiteral("ClearAll")));
    EXPECT_EQ(b.dxMemSatis.RecordCount(), rows);
    // The state is still the one of an open sale; a hold that succeeds sets it to 0.
    EXPECT_EQ(b.SatisDurumu, 1);
    EXPECT_EQ(Count("BV_STFICHE"), 0);
    EXPECT_EQ(Count("BV_STLINE"), 0);
    EXPECT_EQ(Count("BV_TMPSTFICHE"), 1);
    // The lines are counted as well as the header, so a journal that lost its lines but kept its
    // header would be noticed.
    EXPECT_EQ(Count("BV_TMPSTLINE"), 2);

    // Once the store takes it again, the same sale is held once.
    EXPECT_EQ(menu.BelgeBeklet(), TMenuSonu::Kapanir);
    // The query returns one value per header, so the single "2" proves both the held state and
    // that the failed attempt left no second sale behind.
    EXPECT_EQ(Rows(QStringLiteral("SELECT CANCELLED FROM BV_STFICHE WHERE TYPE_ <> 8")),
              QStringList{"2"});
    EXPECT_EQ(Count("BV_TMPSTFICHE"), 0);
}

// A denied right ends the item with its own message; the table says what the
// menu does then.
TEST_P(SalesMenu, EveryItemAsksItsRight)
{
    // Declared before the table because the alteration slip lambda captures it by reference and
    // passes it to the item as its argument.
    QString barkod;
    const struct
    {
        const char *item;
        std::function<TMenuSonu(TSatisMenusu &)> run;
        // Used twice: as the list of denied rights and as the exact list the item is expected to
        // ask for. The entry with an empty list therefore runs with nothing denied.
        QList<int> rights;
        // A denied right does not have one common outcome: recall, printing, copy, invoice
        // transfer and QR collection keep the menu open, the other items close it.
        TMenuSonu after;
        bool emptyScreen = false;
    } cases[] = {
        {"Belge Beklet", [](TSatisMenusu &m) { return m.BelgeBeklet(); }, {8}, TMenuSonu::Kapanir},
        {"Belge Getir", [](TSatisMenusu &m) { return m.BelgeGetir(); }, {8}, TMenuSonu::AcikKalir},
        {"Belge İptali", [](TSatisMenusu &m) { return m.BelgeIptali(); }, {9}, TMenuSonu::Kapanir},
        {"Hediye Kartı",
         [](TSatisMenusu &m) { return m.HediyeKarti(false); },
         {23},
         TMenuSonu::Kapanir},
        {"Hediye Kartı İade",
         [](TSatisMenusu &m) { return m.HediyeKarti(true); },
         {23},
         TMenuSonu::Kapanir},
        {"Kasa Nakit Giriş",
         [](TSatisMenusu &m) { return m.KasaNakit(1); },
         {12},
         TMenuSonu::Kapanir},
        {"Kasa Nakit Çıkış",
         [](TSatisMenusu &m) { return m.KasaNakit(2); },
         {13},
         TMenuSonu::Kapanir},
        {"Yazdırma İşlemleri",
         [](TSatisMenusu &m) { return m.Yazdir(); },
         {131},
         TMenuSonu::AcikKalir},
        {"Satış Kopyala",
         [](TSatisMenusu &m) { return m.SatisKopyala(); },
         {129},
         TMenuSonu::AcikKalir,
         true},
        {"Fişi Faturaya Aktar",
         [](TSatisMenusu &m) { return m.FisiFaturayaAktar(); },
         {130},
         TMenuSonu::AcikKalir},
        {"Tahsilat (QR)",
         [](TSatisMenusu &m) { return m.TahsilatQR(); },
         {117},
         TMenuSonu::AcikKalir},
        {"Tadilat Fişi Gir",
         [&barkod](TSatisMenusu &m) { return m.TadilatFisiGir(barkod); },
         {},
         TMenuSonu::Kapanir},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.item);
        m_rights.clear();
        m_calls.clear();
        // Replaces the list of the previous case, so each item meets only its own refusal.
        m_denied = c.rights;
        TSatisBelgesi b;
        b.LokalBaglantiyiAyarla(&Store());
        // Recall runs with a receipt on the screen and still has to return AcikKalir. The refusal
        // for an open sale returns Kapanir, so this result shows that recall asks for its right
        // first.
        if (!c.emptyScreen)
            FillReceipt(b, Store());
        TSatisMenusuEkrani e = Screen();
        // A stale date would also leave recall and copy with AcikKalir. Reporting a current date
        // makes the denied right the only one of the two that can explain the result.
        e.SistemTarihiGuncelMi = [] { return true; };
        // Leaves a mark if QR collection goes on in spite of the refusal; the check of m_calls
        // below would then fail.
        e.QRKodIleTahsilat = [this](TQRTahsilat &) {
            m_calls << QStringLiteral("QR");
            return false;
        };
        TSatisMenusu menu(b, e);
        EXPECT_EQ(c.run(menu), c.after);
        EXPECT_EQ(m_rights, c.rights);
        // A denied item must not reach any of the noting hooks. The item without a right is
        // exempt, since nothing stops it.
        EXPECT_TRUE(m_calls.isEmpty() || c.rights.isEmpty()) << m_calls.join(',').toStdString();
        EXPECT_EQ(Count("BV_STFICHE"), 0);
    }
}

TEST_P(SalesMenu, ItemsForAnEmptyScreenRefuseAnOpenSale)
{
    QString barkod;
    // The rights are granted here, so the open receipt is what stops each item. Gift cards and
    // till cash are listed once per direction because the wording of the message depends on the
    // argument.
    const struct
    {
        const char *item;
        std::function<TMenuSonu(TSatisMenusu &)> run;
        QString message;
    } cases[] = {
        {"gift card sale", [](TSatisMenusu &m) { return m.HediyeKarti(false); },
         QStringLiteral("Ekranda işlem varken hediye kartı açılamaz.")},
        {"gift card return", [](TSatisMenusu &m) { return m.HediyeKarti(true); },
         QStringLiteral("Ekranda işlem varken hediye kartı iade edilemez.")},
        {"till cash in", [](TSatisMenusu &m) { return m.KasaNakit(1); },
         QStringLiteral("Ekranda işlem varken kasa nakit giriş işlemi yapılamaz.")},
        {"till cash out", [](TSatisMenusu &m) { return m.KasaNakit(2); },
         QStringLiteral("Ekranda işlem varken kasa nakit çıkış işlemi yapılamaz.")},
        {"alteration delivery", [](TSatisMenusu &m) { return m.TadilatFisiTeslimEt(); },
         QStringLiteral("Ekranda işlem varken tadilat fişi teslim edilemez.")},
        {"recall", [](TSatisMenusu &m) { return m.BelgeGetir(); },
         QStringLiteral("Ekranda işlem varken belge getirilemez.")},
        {"copy", [](TSatisMenusu &m) { return m.SatisKopyala(); },
         QStringLiteral("Ekranda işlem varken satış kopyalanamaz.")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.item);
        m_messages.Clear();
        m_calls.clear();
        TSatisBelgesi b;
        FillReceipt(b, Store());
        TSatisMenusu menu(b, Screen());
        // These refusals close the menu, unlike the stale date in the next test, which leaves it
        // open.
        EXPECT_EQ(c.run(menu), TMenuSonu::Kapanir);
        EXPECT_EQ(m_messages.Texts(), QStringList{c.message});
        EXPECT_TRUE(m_calls.isEmpty()) << m_calls.join(',').toStdString();
    }
}

TEST_P(SalesMenu, RecallAndCopyStopOnAStaleSystemDateWithTheMenuOpen)
{
    for (const bool copy : {false, true}) {
        SCOPED_TRACE(copy ? "copy" : "recall");
        TSatisBelgesi b;
        b.LokalBaglantiyiAyarla(&Store());
        TSatisMenusuEkrani e = Screen();
        int dateChecks = 0, opened = 0;
        e.SistemTarihiGuncelMi = [&dateChecks] {
            ++dateChecks;
            return false;
        };
        // One counter serves both hooks, so whichever item runs is counted, and a single zero
        // proves that neither dialog was opened.
        e.BelgeGetir = e.SatisKopyala = [&opened] {
            ++opened;
            return TMenuSonu::Kapanir;
        };
        TSatisMenusu menu(b, e);
        EXPECT_EQ(copy ? menu.SatisKopyala() : menu.BelgeGetir(), TMenuSonu::AcikKalir);
        // Exactly one date check is expected; a second would mean the item asks again after it was
        // told no.
        EXPECT_EQ(dateChecks, 1);
        EXPECT_EQ(opened, 0);

        // The same sale with a current date gets through. Without this half, an item that never
        // opened its dialog would pass the test.
        e.SistemTarihiGuncelMi = [] { return true; };
        TSatisMenusu fine(b, e);
        EXPECT_EQ(copy ? fine.SatisKopyala() : fine.BelgeGetir(), TMenuSonu::Kapanir);
        EXPECT_EQ(opened, 1);
    }
}

TEST_P(SalesMenu, GiftCardItemsRunTheirChecksThenTheDialog)
{
    for (const bool iade : {false, true}) {
        SCOPED_TRACE(iade ? "return" : "sale");
        m_calls.clear();
        m_rights.clear();
        TSatisBelgesi b;
        b.LokalBaglantiyiAyarla(&Store());
        TSatisMenusu menu(b, Screen());
        EXPECT_EQ(menu.HediyeKarti(iade), TMenuSonu::Kapanir);
        EXPECT_EQ(m_rights, QList<int>{23});
        // The check comes first in the list and the dialog second, and the direction has to match
        // in both: a return must not run the sale's check or open its dialog.
        EXPECT_EQ(m_calls, iade ? (QStringList{"checks return", "HediyeKartiIadeEt"})
                                : (QStringList{"checks sale", "HediyeKartiAc"}));
    }
}

TEST_P(SalesMenu, AssignmentSaleNeedsACustomerAndARetailInvoice)
{
    // The first row has a customer and a retail type and would succeed with the session flag on,
    // so the flag is the only thing holding it back. The next two rows each break one condition,
    // and the last one meets them all.
    const struct
    {
        const char *name;
        bool temlik;
        int customer;
        int type;
        QStringList messages;
        TMenuSonu after;
        int kind;
    } cases[] = {
        {"TEMLIK 0 does nothing", false, 5, 0, {}, TMenuSonu::AcikKalir, evFatura},
        {"no customer",
         true,
         0,
         0,
         {"Temlik satışı yalnız müşteri kartlı satışlarda yapılabilir."},
         TMenuSonu::AcikKalir,
         evFatura},
        {"a wholesale invoice",
         true,
         5,
         1,
         {"Temlik satışı için belge tipinin perakende satış faturası seçilmesi gerekmektedir."},
         TMenuSonu::AcikKalir,
         evFatura},
        {"a retail invoice with a customer", true, 5, 0, {}, TMenuSonu::Kapanir, evTemlik},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_messages.Clear();
        Session().TemlikAcik = c.temlik;
        TSatisBelgesi b;
        FillReceipt(b, Store());
        // Set to a known value, so that evTemlik afterwards can only come from the item and a
        // refused case can be seen to leave the kind alone.
        b.FEvrakTipi = evFatura;
        b.iMusteriKartReferansi = c.customer;
        b.FBelgeTipi = quint8(c.type);
        TSatisMenusu menu(b, Screen());
        EXPECT_EQ(menu.TemlikSatis(), c.after);
        EXPECT_EQ(m_messages.Texts(), c.messages);
        EXPECT_EQ(b.FEvrakTipi, c.kind);
    }
}

TEST_P(SalesMenu, QrCollectionFillsTheCollectionSlipAndKeepsTheMenu)
{
    TSatisBelgesi b;
    b.LokalBaglantiyiAyarla(&Store());
    TSatisMenusuEkrani e = Screen();
    e.QRKodIleTahsilat = [](TQRTahsilat &q) {
        q.iClientRef = 7;
        q.fltAmount = 125.5;
        q.iOperationType = 1;
        return true;
    };
    TQRTahsilat opened;
    // Counts how often the collection slip was opened. It stays at 1 after the abandoned code
    // further down.
    int kinds = 0;
    e.TahsilatFormAcQR = [&](const TQRTahsilat &q) {
        opened = q;
        ++kinds;
    };
    TSatisMenusu menu(b, e);
    // The menu stays open even though the collection succeeded, the same as when the code is
    // abandoned.
    EXPECT_EQ(menu.TahsilatQR(), TMenuSonu::AcikKalir);
    EXPECT_EQ(m_rights, QList<int>{117});
    EXPECT_EQ(kinds, 1);
    EXPECT_EQ(opened.iClientRef, 7);
    EXPECT_DOUBLE_EQ(opened.fltAmount, 125.5);

    // A code the cashier abandons opens nothing.
    e.QRKodIleTahsilat = [](TQRTahsilat &) { return false; };
    TSatisMenusu abandoned(b, e);
    EXPECT_EQ(abandoned.TahsilatQR(), TMenuSonu::AcikKalir);
    EXPECT_EQ(kinds, 1);
}

TEST(InvoiceType, ChangesTheDocumentTypeByTheTable)
{
    // Types come in pairs, an even one for retail and the next odd one for wholesale, and the
    // choice moves only inside the pair. Type 5 becomes 4 for retail and stays 5 for wholesale;
    // type 2 stays 2 for retail and becomes 3 for wholesale.
    const int perakende[] = {0, 0, 2, 2, 4, 4, 6, 6};
    const int toptan[] = {1, 1, 3, 3, 5, 5, 7, 7};
    for (int tip = 0; tip < 8; ++tip) {
        SCOPED_TRACE(tip);
        EXPECT_EQ(FaturaTipineGoreBelgeTipi(tip, ftPerakende), perakende[tip]);
        EXPECT_EQ(FaturaTipineGoreBelgeTipi(tip, ftToptan), toptan[tip]);
    }
    // Values outside 0 to 7 come back unchanged. Applying the odd and even rule to them would turn
    // -1 into another type for a retail choice.
    EXPECT_EQ(FaturaTipineGoreBelgeTipi(9, ftToptan), 9);
    EXPECT_EQ(FaturaTipineGoreBelgeTipi(-1, ftPerakende), -1);
}

TEST_P(SalesMenu, ReceiptToInvoiceWithACustomerOnTheSale)
{
    // In the first three rows the kind becomes evFatura and the type follows the chosen invoice
    // type, for example 4 with ftToptan gives 5. The e-invoice row would go from 1 to 0 if the
    // choice were applied, so it shows that the question is skipped there.
    const struct
    {
        const char *name;
        int kind;
        int type;
        TFaturaTipi choice;
        int kindAfter;
        int typeAfter;
        bool asked;
    } cases[] = {
        {"receipt to wholesale", evFis, 0, ftToptan, evFatura, 1, true},
        {"wholesale back to retail", evFis, 1, ftPerakende, evFatura, 0, true},
        {"retail dispatch to wholesale", evFis, 4, ftToptan, evFatura, 5, true},
        {"an e-invoice keeps its kind and type", evEFatura, 1, ftPerakende, evEFatura, 1, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_calls.clear();
        m_rights.clear();
        m_faturaTipi = c.choice;
        TSatisBelgesi b;
        FillReceipt(b, Store());
        // A sale that already has a customer needs no picker. That is why right 130 is asked for
        // alone here, while the test with the picker expects 128 after it.
        b.iMusteriKartReferansi = 3;
        b.FEvrakTipi = quint8(c.kind);
        b.FBelgeTipi = quint8(c.type);
        TSatisMenusu menu(b, Screen());
        EXPECT_EQ(menu.FisiFaturayaAktar(), TMenuSonu::Kapanir);
        EXPECT_EQ(m_rights, QList<int>{130});
        EXPECT_EQ(b.FEvrakTipi, c.kindAfter);
        EXPECT_EQ(b.FBelgeTipi, c.typeAfter);
        EXPECT_EQ(m_calls.contains(QStringLiteral("FaturaTipiSec")), c.asked);
        EXPECT_FALSE(m_calls.contains(QStringLiteral("MusteriKartiGetir")));
    }
    // The transfer changes the open sale in memory only; nothing is stored until the sale is
    // completed.
    EXPECT_EQ(Count("BV_STFICHE"), 0);
}

TEST_P(SalesMenu, ReceiptToInvoicePicksACustomerWithPointsAndBalance)
{
    // The sign of the balance becomes a letter and the amount is shown without it: -12.5 gives
    // "12,50 (A)", 12.5 gives "12,50 (B)", and 0 has no letter. In the last row 40 points are
    // waiting in the hook but "0,00" is expected, because the hook must not be called.
    const struct
    {
        const char *name;
        bool pointsAsked;
        double balance;
        const char *balanceText;
        const char *points;
    } cases[] = {
        {"a debt", true, -12.5, "12,50 (A)", "40,00"},
        {"a credit", true, 12.5, "12,50 (B)", "40,00"},
        {"nothing owed", true, 0, "0,00", "40,00"},
        {"POINTINFCNT 2 asks nothing", false, 0, "0,00", "0,00"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The last row switches this off, so it is set on every pass and switched on again after
        // the loop.
        Session().PointInfCntAcik = c.pointsAsked;
        m_calls.clear();
        m_rights.clear();
        m_faturaTipi = ftToptan;
        m_picked = TSecilenMusteri();
        m_picked.iMusteriReferansi = 4;
        m_picked.iMusteriLogoReferansi = 40;
        m_picked.iMusteriKartTipi = 1;
        m_picked.strMusteriKartNo = QStringLiteral("C-4");
        m_picked.strMusteriAdi = QStringLiteral("Deniz");
        m_picked.strMusteriSoyadi = QStringLiteral("Yıldız");
        m_points = TMerkezPuanBakiyesi();
        m_points.Puan = 40;
        m_points.CariBakiye = c.balance;
        TSatisBelgesi b;
        FillReceipt(b, Store());
        b.FEvrakTipi = evFis;
        TSatisMenusu menu(b, Screen());
        EXPECT_EQ(menu.FisiFaturayaAktar(), TMenuSonu::Kapanir);
        // Order matters: the right for the transfer comes first, and the right for the customer is
        // asked for only once a picker is needed.
        EXPECT_EQ(m_rights, (QList<int>{130, 128}));
        EXPECT_EQ(m_calls.contains(QStringLiteral("points C-4")), c.pointsAsked);
        EXPECT_EQ(m_fields.edtCustName, QStringLiteral("Deniz Yıldız"));
        EXPECT_EQ(m_fields.edtMusteriTipi, QStringLiteral("Kurumsal"));
        EXPECT_EQ(m_fields.edtCariBakiye, QString::fromUtf8(c.balanceText));
        EXPECT_EQ(m_fields.edtPoint, QString::fromUtf8(c.points));
        EXPECT_EQ(b.iMusteriKartReferansi, 4);
        // The customer carries two references with different values, 4 and 40, so mixing them up
        // would show.
        EXPECT_EQ(b.iMusteriKartCariRef, 40);
        // Taking over a customer moves the sale from state 1, which a filled receipt has, to state
        // 2.
        EXPECT_EQ(b.SatisDurumu, 2);
        EXPECT_EQ(b.FEvrakTipi, evFatura);
        EXPECT_EQ(b.FBelgeTipi, 1);
    }
    Session().PointInfCntAcik = true;
    EXPECT_EQ(Count("BV_STFICHE"), 0);
}

TEST_P(SalesMenu, ReceiptToInvoiceRefusalsKeepTheMenuAndTheSale)
{
    // Of these five cases only the closed customer on a return goes through: type 2 lifts the
    // block that the same customer meets with type 0. Just one refusal has a message from the
    // menu; the others end silently.
    const struct
    {
        const char *name;
        int type;
        std::function<void(SalesMenu &)> setup;
        QStringList messages;
        TMenuSonu after;
        int kindAfter;
    } cases[] = {
        {"right 128 denied",
         0,
         [](SalesMenu &t) { t.m_denied = {128}; },
         {},
         TMenuSonu::AcikKalir,
         evFis},
        {"nothing picked",
         0,
         [](SalesMenu &t) { t.m_pickerOk = false; },
         {},
         TMenuSonu::AcikKalir,
         evFis},
        {"closed for sale",
         0,
         [](SalesMenu &t) { t.m_picked.iSatisDurumu = 1; },
         {"Bu müşteri kartı satışa kapalıdır. İşleme devam edilemez."},
         TMenuSonu::AcikKalir,
         evFis},
        {"closed for sale on a return is accepted",
         2,
         [](SalesMenu &t) { t.m_picked.iSatisDurumu = 1; },
         {},
         TMenuSonu::Kapanir,
         evFatura},
        {"the customer removed",
         0,
         [](SalesMenu &t) { t.m_picked.boolCariIptal = true; },
         {},
         TMenuSonu::AcikKalir,
         evFis},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_messages.Clear();
        // The setups change the fixture, not the sale, so the denied right, the picker result and
        // the customer have to be put back before each one.
        m_denied.clear();
        m_pickerOk = true;
        m_picked = TSecilenMusteri();
        m_picked.iMusteriReferansi = 4;
        c.setup(*this);
        TSatisBelgesi b;
        FillReceipt(b, Store());
        b.FEvrakTipi = evFis;
        b.FBelgeTipi = quint8(c.type);
        TSatisMenusu menu(b, Screen());
        EXPECT_EQ(menu.FisiFaturayaAktar(), c.after);
        EXPECT_EQ(m_messages.Texts(), c.messages);
        // The picked customer always has reference 4, so 0 after a refusal shows that the sale did
        // not keep it.
        EXPECT_EQ(b.iMusteriKartReferansi, c.after == TMenuSonu::Kapanir ? 4 : 0);
        // A removed customer puts the kind back to its default, which is the invoice here.
        if (QLatin1String(c.name) != QLatin1String("the customer removed")) {
            EXPECT_EQ(b.FEvrakTipi, c.kindAfter);
        }
    }
}

TEST_P(SalesMenu, ReceiptToInvoiceIsOffWithAskDocTypeZeroOutsideVuk507)
{
    Session().AskDocTypeAcik = true;
    // With the flag on, the item is available only when the argument is true. With the flag off it
    // is available without that argument.
    EXPECT_FALSE(TSatisMenusu::FisiFaturayaAktarAcikMi(false));
    EXPECT_TRUE(TSatisMenusu::FisiFaturayaAktarAcikMi(true));
    Session().AskDocTypeAcik = false;
    EXPECT_TRUE(TSatisMenusu::FisiFaturayaAktarAcikMi(false));

    TSatisBelgesi b;
    FillReceipt(b, Store());
    b.FEvrakTipi = evFis;
    TSatisMenusuEkrani e = Screen();
    // The flag on the hook set switches the item off in the logic as well, not just on the form:
    // it returns before calling any noting hook and leaves the kind as it was.
    e.FisiFaturayaAktarEtkin = false;
    TSatisMenusu menu(b, e);
    EXPECT_EQ(menu.FisiFaturayaAktar(), TMenuSonu::AcikKalir);
    EXPECT_EQ(b.FEvrakTipi, evFis);
    EXPECT_TRUE(m_calls.isEmpty());
}

TEST_P(SalesMenu, TheModelEightNumberFollowsTheDocument)
{
    // Each pair of columns gets its own prefix, so the returned text tells which pair was read.
    // "FS11" is stored as series "FS" and number "11", and is expected back joined and not
    // increased.
    const char *const numbers[][3] = {
        {"LASTFICHESERIES", "LASTFICHENR", "FS11"},
        {"LASTINVSERIES", "LASTINVNR", "PF22"},
        {"LASTWHOLEINVSERIES", "LASTWHOLEINVNR", "TF33"},
        {"LASTRETURNSERIES", "LASTRETURNNR", "IA44"},
        {"LASTDISPSERIES", "LASTDISPNR", "IR55"},
    };
    for (const auto &n : numbers) {
        const QString value = QLatin1String(n[2]);
        QString error;
        // The column names are put into the text because SQL cannot bind identifiers; the values
        // are bound as parameters.
        ASSERT_TRUE(Store().Exec(
            QStringLiteral("UPDATE BV_PARAMETERS SET %1 = :S, %2 = :N")
                .arg(QLatin1String(n[0]), QLatin1String(n[1])),
            {{QStringLiteral("S"), value.left(2)}, {QStringLiteral("N"), value.mid(2)}}, &error))
            << error.toStdString();
    }
    // The kind comes before the type: the receipt row has type 1 and still gives FS11, while the
    // same type as an invoice gives TF33. Among invoices, type 5 reads the dispatch pair and type
    // 2 the return pair. A number on the screen wins only in the row that also has a card number.
    const struct
    {
        const char *name;
        int type;
        int kind;
        QString faturaNo;
        QString kartNo;
        const char *number;
    } cases[] = {
        {"the invoice number already on the screen", 0, evFatura, "X-9", "C-1", "X-9"},
        {"no card number: the number on the screen is not used", 0, evFis, "X-9", "", "FS11"},
        {"a receipt", 1, evFis, "", "", "FS11"},
        {"a retail invoice", 0, evFatura, "", "", "PF22"},
        {"a wholesale invoice", 1, evFatura, "", "", "TF33"},
        {"a dispatch", 5, evFatura, "", "", "IR55"},
        {"a return", 2, evFatura, "", "", "IA44"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TSatisBelgesi b;
        b.LokalBaglantiyiAyarla(&Store());
        b.FBelgeTipi = quint8(c.type);
        b.FEvrakTipi = quint8(c.kind);
        b.strFaturaBelgeNo = c.faturaNo;
        TSatisMenusuEkrani e = Screen();
        const QString kartNo = c.kartNo;
        e.MusteriKartNo = [kartNo] { return kartNo; };
        EXPECT_EQ(TSatisMenusu(b, e).BelgeNumarasiBelirle(), QString::fromUtf8(c.number));
    }
}

RUVO_ENGINE_TEST_SUITE(SalesMenu);

// ---------------------------------------------------------------------------
// The cancel against the fiscal server stand-in.

namespace {

// Replaces the counting device hook with the real cancel routine, talking to a simulator. To
// GoogleTest this is a suite of its own, so it has to be registered separately from SalesMenu.
class SalesMenuFiscal : public SalesMenu
{
protected:
    void SetUp() override
    {
        SalesMenu::SetUp();
        SessionValues &s = Session();
        s.MaliSunucuModu = true;
        s.CASHREGISTERTYPE = 2;
        s.CASHREGISTERPORT = 59000;
        s.FiscalServerLoginKey = QStringLiteral("LK-1");
        // The values set on the session above have to be published before the device code starts;
        // a test that changes one of them afterwards has to publish again.
        PublishSession();
        Deployment::SetValue(QStringLiteral("FiscalServerReplyTimeout"), QStringLiteral("3000"));
        QString error;
        // The simulator is started before the device utility is created, and TearDown goes through
        // these steps in reverse. An assert here ends SetUp, so the test body does not run without
        // a simulator.
        ASSERT_TRUE(m_sim.Start(FiscalServerLink::ServerName(), error)) << error.toStdString();
        ECRUtilityOlustur();
        SatisCihaziniKur(&m_devices);
    }
    void TearDown() override
    {
        // Takes the pointer to m_devices back first, because that object dies with the fixture and
        // must not stay registered.
        SatisCihaziniKur(nullptr);
        ECRUtilityKaldir();
        m_sim.Stop();
        // This flag lives outside the fixture, so a receipt left open by one test would otherwise
        // carry over to the next one in the same process.
        MaliFisAcik = false;
        SalesMenu::TearDown();
    }
    TSatisMenusuEkrani RealDevice()
    {
        TSatisMenusuEkrani e = Screen();
        e.MaliCihazdaIptal = &MaliCihazdaBelgeyiIptalEt;
        return e;
    }

    // Must stay above m_sim: members are built in the order they are declared, and m_sim takes its
    // folder from m_runtime.Path(). The order of destruction is the reverse, so the folder also
    // outlives the simulator.
    PrivateRuntimeFolder m_runtime;
    FiscalSim m_sim{m_runtime.Path()};
    TKasaCihazlari m_devices;
};

} // namespace

TEST_P(SalesMenuFiscal, TheDeviceCancelsFirstThenTheSaleIsStoredCancelled)
{
    TSatisBelgesi b;
    FillReceipt(b, Store());
    b.FEvrakTipi = evFis;
    TSatisMenusu menu(b, RealDevice());
    EXPECT_EQ(menu.BelgeIptali(), TMenuSonu::Kapanir);
    // Proves that the request reached the simulator. The call list below has no "device" entry,
    // because RealDevice() replaced the hook that writes it.
    EXPECT_FALSE(m_sim.Codes().isEmpty());
    EXPECT_EQ(Rows(QStringLiteral("SELECT CANCELLED FROM BV_STFICHE WHERE TYPE_ <> 8")),
              QStringList{"1"});
    EXPECT_EQ(m_calls, (QStringList{"ClearAll", "BekleyenVerileriIsle"}));
}

TEST_P(SalesMenuFiscal, AFailedDeviceCancelWritesNothing)
{
    // The device does not answer at all.
    m_sim.Stop();
    TSatisBelgesi b;
    FillReceipt(b, Store());
    b.FEvrakTipi = evFis;
    const int rows = b.dxMemSatis.RecordCount();
    TSatisMenusu menu(b, RealDevice());
    EXPECT_EQ(menu.BelgeIptali(), TMenuSonu::Kapanir);
    // Without a device answer the cancel must end with this message and leave the sale open, or
    // the till would show a cancelled sale that the device still holds. TearDown stops the
    // simulator again, so Stop() has to bear a second call.
    EXPECT_TRUE(m_messages.Saw(QStringLiteral("Mali yazarkasadan fiş iptal edilemedi.")))
        << m_messages.Texts().join(';').toStdString();
    EXPECT_EQ(Count("BV_STFICHE"), 0);
    EXPECT_EQ(b.dxMemSatis.RecordCount(), rows);
    EXPECT_EQ(b.SatisDurumu, 1);
}

// Model 8 prints the open receipt and cancels it at once, under the number
// the document would have taken.
TEST_P(SalesMenuFiscal, ModelEightPrintsAndCancelsUnderTheReceiptNumber)
{
    Session().CASHREGISTERTYPE = 8;
    // SetUp has already published the session with register type 2, so the change to 8 has to be
    // published again.
    PublishSession();
    QString error;
    ASSERT_TRUE(Store().Exec(QStringLiteral("UPDATE BV_PARAMETERS SET LASTFICHESERIES = 'FS', "
                                            "LASTFICHENR = '11'"),
                             {}, &error))
        << error.toStdString();
    TSatisBelgesi b;
    FillReceipt(b, Store());
    b.FEvrakTipi = evFis;
    TSatisMenusu menu(b, RealDevice());
    EXPECT_EQ(menu.BelgeIptali(), TMenuSonu::Kapanir);
    // The receipt is printed (2) and cancelled (4); nothing else reaches the device.
    EXPECT_EQ(m_sim.Codes(), (QList<int>{2, 4}))
        << m_messages.Texts().join(QLatin1Char(';')).toStdString();
    QStringList texts;
    for (const QJsonObject &r : m_sim.Requests())
        texts << QJsonDocument(r).toJson(QJsonDocument::Compact);
    // Searches the text of all requests together, so the check does not depend on which request or
    // field carries the number.
    EXPECT_TRUE(texts.join(' ').contains(QStringLiteral("FS11"))) << texts.join('\n').toStdString();
    EXPECT_EQ(Rows(QStringLiteral("SELECT CANCELLED FROM BV_STFICHE WHERE TYPE_ <> 8")),
              QStringList{"1"});
}

RUVO_ENGINE_TEST_SUITE(SalesMenuFiscal);

// ---------------------------------------------------------------------------
// The screens

namespace {

// Runs the same hooks behind the real form. Menu() returns the form prepared but not visible.
class SalesMenuScreen : public SalesMenu
{
protected:
    std::unique_ptr<TformSalesMenu> Menu(TSatisBelgesi &b, TSatisMenusuEkrani e)
    {
        auto menu = std::make_unique<TformSalesMenu>(b, std::move(e));
        // Called by hand because nothing shows the form here; a test that checks visibility calls
        // show() itself.
        menu->FormShow();
        return menu;
    }
};

} // namespace

TEST_P(SalesMenuScreen, ShowsTheFifteenItemsUnderItsTitle)
{
    TSatisBelgesi b;
    b.LokalBaglantiyiAyarla(&Store());
    auto menu = Menu(b, Screen());
    EXPECT_EQ(menu->lblInheritedMenuBar->text(), QStringLiteral("MENÜ"));
    const char *const items[][2] = {
        {"BelgeBeklet", "Belge Beklet"},
        {"KasaNakitGiris", "Kasa Nakit Giriş"},
        {"BelgeGetir", "Belge Getir"},
        {"KasaNakitCikis", "Kasa Nakit Çıkış"},
        {"BelgeIptali", "Belge İptali"},
        {"Yazdir", "Yazdırma İşlemleri"},
        {"HediyeKarti", "Hediye Kartı"},
        {"SatisKopyala", "Satış Kopyala"},
        {"HediyeKartiIade", "Hediye Kartı İade"},
        {"Tadilat", "Tadilat Fişi Gir"},
        {"TadilatTeslim", "Tadilat Fişi Teslim Et"},
        {"FisiFaturayaAktar", "Fişi Faturaya Aktar"},
        {"TahsilatQR", "Tahsilat (QR)"},
        {"TemlikSatis", "Temlik Satış"},
        {"Cikis", "Çıkış"},
    };
    QList<QPoint> places;
    for (const auto &item : items) {
        SCOPED_TRACE(item[0]);
        LabelButton *label = menu->Etiket(QLatin1String(item[0]));
        // Ends the test when the label is missing, since the next lines use the pointer.
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), QString::fromUtf8(item[1]));
        EXPECT_EQ(label->parentWidget()->objectName(),
                  QStringLiteral("pnlMenu_") + QLatin1String(item[0]));
        // Each label sits in its own panel, so positions are converted to the form's coordinates
        // before they are compared.
        places << label->parentWidget()->mapTo(menu.get(), QPoint(0, 0));
    }
    // Two columns, row by row; "Çıkış" below them all.
    for (int i = 0; i + 1 < 14; i += 2) {
        // Items 0 and 1 share a row, 2 and 3 the next, up to 12 and 13. The order of the table
        // above is therefore part of the check, and item 14 is compared apart from the pairs.
        EXPECT_EQ(places[i].y(), places[i + 1].y()) << i;
        EXPECT_LT(places[i].x(), places[i + 1].x()) << i;
        if (i + 2 < 14) {
            EXPECT_LT(places[i].y(), places[i + 2].y()) << i;
        }
    }
    EXPECT_GT(places[14].y(), places[12].y());
    // The assignment sale is offered only with TEMLIK 1.
    EXPECT_TRUE(menu->findChild<QWidget *>(QStringLiteral("pnlMenu_TemlikSatis"))->isHidden());
    Session().TemlikAcik = true;
    // A second form is built after the flag is changed. It is a temporary that lives to the end of
    // the statement, long enough for the pointer found in it.
    EXPECT_FALSE(
        Menu(b, Screen())->findChild<QWidget *>(QStringLiteral("pnlMenu_TemlikSatis"))->isHidden());
}

TEST_P(SalesMenuScreen, ReceiptToInvoiceIsGreyWithAskDocTypeZero)
{
    TSatisBelgesi b;
    b.LokalBaglantiyiAyarla(&Store());
    const struct
    {
        bool askDocTypeZero;
        bool vuk507;
        bool enabled;
    } cases[] = {{false, false, true}, {true, false, false}, {true, true, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.askDocTypeZero << c.vuk507);
        Session().AskDocTypeAcik = c.askDocTypeZero;
        Session().Vuk507Modu = c.vuk507;
        auto menu = Menu(b, Screen());
        EXPECT_EQ(menu->Etiket(QStringLiteral("FisiFaturayaAktar"))->isEnabled(), c.enabled);
        // The panel is checked on its own, because a label inside a disabled panel reports itself
        // as disabled too, while a disabled label says nothing about its panel.
        EXPECT_EQ(
            menu->findChild<QWidget *>(QStringLiteral("pnlMenu_FisiFaturayaAktar"))->isEnabled(),
            c.enabled);
    }
}

TEST_P(SalesMenuScreen, ShortcutsComeFromTheSessionAndRunTheirItemOnce)
{
    Session().Kisayol_Menu_BelgeBeklet = QStringLiteral("F5");
    Session().Kisayol_Menu_HediyeKarti = QStringLiteral("CTRL+F3");
    TSatisBelgesi b;
    FillReceipt(b, Store());
    // The first answer is for the press that counts. The second is a spare, so that if a repeated
    // press got through, its question would also be cancelled and appear as an extra message.
    m_messages.Answer(mrCancel);
    m_messages.Answer(mrCancel);
    auto menu = Menu(b, Screen());
    QStringList names;
    for (QAction *a : menu->ActionListInherited->findChildren<QAction *>())
        if (a->objectName().startsWith(QLatin1String("Kisayol_Menu_")))
            names << a->objectName() + QLatin1Char('=') + a->shortcut().toString();
    // Sorted so that the comparison does not depend on the order in which the actions were
    // created. The exact list also shows that the other items get no such action here.
    names.sort();
    EXPECT_EQ(names,
              (QStringList{"Kisayol_Menu_BelgeBeklet=F5", "Kisayol_Menu_HediyeKarti=Ctrl+F3"}));

    // A second press while the first one runs is ignored.
    QAction *hold =
        menu->ActionListInherited->findChild<QAction *>(QStringLiteral("Kisayol_Menu_BelgeBeklet"));
    // Has to be queued before the press, since trigger() returns only after the item has finished.
    // A zero timer fires once events are processed, and hold as its context drops it if the action
    // is gone.
    QTimer::singleShot(0, hold, [hold] { hold->trigger(); });
    hold->trigger();
    EXPECT_EQ(m_messages.Texts(), QStringList{"Belge beklemeye alınacaktır."});
    // The guard must be released when the item ends, or no later shortcut would run.
    EXPECT_FALSE(menu->boolKisayolTusunaBasildi);
    // A label that is grey takes no shortcut.
    m_messages.Clear();
    menu->Etiket(QStringLiteral("BelgeBeklet"))->setEnabled(false);
    hold->trigger();
    EXPECT_TRUE(m_messages.Texts().isEmpty());
}

TEST_P(SalesMenuScreen, AnItemIsGreyWhileItRunsAndTheMenuClosesOrStays)
{
    TSatisBelgesi b;
    b.LokalBaglantiyiAyarla(&Store());
    TSatisMenusuEkrani e = Screen();
    bool greyWhileRunning = false;
    // The hook needs the form, but the form is built from the hooks. The pointer is captured by
    // reference and filled in once the form exists, before the first tap.
    TformSalesMenu *shown = nullptr;
    e.HediyeKartiAc = [&] {
        LabelButton *l = shown->Etiket(QStringLiteral("HediyeKarti"));
        greyWhileRunning = !l->isEnabled() && !l->parentWidget()->isEnabled();
        // Failing on purpose checks the hardest way out: the label and its panel must be enabled
        // again and the menu closed even when the dialog throws.
        throw std::runtime_error("dialog failed");
    };
    e.QRKodIleTahsilat = [](TQRTahsilat &) { return false; };
    auto menu = Menu(b, e);
    shown = menu.get();
    menu->show();
    Tap(menu.get(), "lblMenu_HediyeKarti");
    EXPECT_TRUE(greyWhileRunning);
    EXPECT_TRUE(menu->Etiket(QStringLiteral("HediyeKarti"))->isEnabled());
    EXPECT_TRUE(menu->Etiket(QStringLiteral("HediyeKarti"))->parentWidget()->isEnabled());
    EXPECT_FALSE(menu->isVisible());

    menu->show();
    Tap(menu.get(), "lblMenu_TahsilatQR");
    // QR collection returns AcikKalir for an abandoned code, and the form has to follow that
    // result and stay.
    EXPECT_TRUE(menu->isVisible());
    Tap(menu.get(), "lblMenu_Cikis");
    EXPECT_FALSE(menu->isVisible());
}

TEST_P(SalesMenuScreen, InvoiceTypeDialogAnswersItsChoice)
{
    for (const auto &[label, tip] :
         {std::pair{"lblMenu_Acik", ftPerakende}, std::pair{"lblMenu_Kapali", ftToptan}}) {
        SCOPED_TRACE(label);
        // Registered before the call, because FaturaTipiSec() does not return until the dialog has
        // been answered.
        AnswerModalOf<TformWholeSaleOrRetail>([label](TformWholeSaleOrRetail *f) {
            EXPECT_EQ(f->lblInheritedMenuBar->text(), QStringLiteral("Fatura Tipi"));
            Tap(f, label);
        });
        EXPECT_EQ(TformWholeSaleOrRetail::FaturaTipiSec(), tip);
    }
    AnswerModalOf<TformWholeSaleOrRetail>([](TformWholeSaleOrRetail *f) { f->reject(); });
    // Leaving the dialog without a choice gives retail, the same answer as lblMenu_Acik, so a
    // caller cannot tell the two apart.
    EXPECT_EQ(TformWholeSaleOrRetail::FaturaTipiSec(), ftPerakende);
}

TEST_P(SalesMenuScreen, ShipDatePickerOpensOnTheLineDateOrToday)
{
    // Taken from the fixture's clock and not from the system, so the test does not change its
    // result around midnight.
    const QDate today = m_clock.Now().date();
    const struct
    {
        const char *name;
        QDate given;
        QDate shown;
        const char *button;
        bool ok;
        QDate after;
    } cases[] = {
        {"no date: today", QDate(), today, "lblButtons_Tamam", true, today.addDays(3)},
        {"the line's date", QDate(2026, 4, 1), QDate(2026, 4, 1), "lblButtons_Tamam", true,
         QDate(2026, 4, 4)},
        {"Vazgeç keeps it", QDate(2026, 4, 1), QDate(2026, 4, 1), "lblButtons_Vazgec", false,
         QDate(2026, 4, 1)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QDate shown;
        const char *button = c.button;
        AnswerModalOf<TformSelectShipInfo>([&shown, button](TformSelectShipInfo *f) {
            EXPECT_EQ(f->lblInheritedMenuBar->text(), QStringLiteral("Sevkiyat Bilgileri"));
            shown = f->CalendarPickerSevkTarihi->date();
            // The date is moved by three days whichever button follows. With Tamam the caller's
            // date has to follow the move; with Vazgeç it has to stay as given although the picker
            // shows another day.
            f->CalendarPickerSevkTarihi->setDate(shown.addDays(3));
            Tap(f, button);
        });
        QDate date = c.given;
        EXPECT_EQ(TformSelectShipInfo::fnSevkiyatBilgileri(date), c.ok);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(date, c.after);
    }
}

RUVO_ENGINE_TEST_SUITE(SalesMenuScreen);
