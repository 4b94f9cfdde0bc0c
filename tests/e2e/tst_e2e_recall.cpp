/*
 * Drives the till through XSession and judges each step two ways: by the control map, which tells
 * what is on the screen, and by SQL on the store, which tells what was written. A test prepares
 * the store and the cashier's rights first, then starts the till, logs in and rings up a sale, and
 * only then goes its own way through hold and recall. A sale being rung up lives in the BV_TMP
 * tables, the journal; a held or completed one lives in BV_STFICHE and BV_STLINE. The checks
 * follow a sale as it moves between the two, so that it is neither lost nor present twice.
 */
#include <gtest/gtest.h>

#include "XSession.h"

// A held sale brought back through "Belge Getir" and finished, then copied
// through "Satış Kopyala" and saved as a second sale: the real program on a
// demo store, with and without a window manager, through keys and clicks only.

namespace {

// Form names as the control map reports them. kEntry is the exception: it names a control on
// kSales and is passed together with that form.
const QString kConfig = QStringLiteral("formClientConfig");
const QString kLogin = QStringLiteral("formCashierLogin");
const QString kMain = QStringLiteral("formMain");
const QString kSales = QStringLiteral("formSalesTransactions");
const QString kMenu = QStringLiteral("formSalesMenu");
const QString kMessage = QStringLiteral("TfmMessageBox");
const QString kWaiting = QStringLiteral("formSalesWaiting");
const QString kCopy = QStringLiteral("formSalesCopy");
const QString kEntry = QStringLiteral("edtEntrance");

// The parameter says whether the session runs a window manager. GoogleTest builds a new fixture
// for each test, so no store, till or session carries over from one to the next.
class RecallThroughX : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        QString error;
        XSession::Options o;
        o.windowManager = GetParam();
        // A fatal failure here skips the test body, but TearDown still runs.
        ASSERT_TRUE(m_x.Start(o, error)) << error.toStdString();
    }
    void TearDown() override
    {
        if (HasFailure())
            m_x.ReportFailure();
    }
    void Exec(const QString &sql)
    {
        QString error;
        ASSERT_TRUE(m_x.StoreExec(sql, error)) << sql.toStdString() << ": " << error.toStdString();
    }
    // Counts in BV_STFICHE depend on CANCELLED: 2 marks a held sale, 0 a completed one.
    int Value(const QString &sql) { return m_x.StoreValue(sql).toInt(); }
    QString Text(const QString &sql) { return m_x.StoreValue(sql).toString(); }

    // The demo cashier asks a supervisor for some rights; these he holds himself.
    void Grant(std::initializer_list<int> rights)
    {
        QString auth = Text(QStringLiteral("SELECT AUTH FROM BV_USERS WHERE CODE = '0001'"));
        // Rights are numbered from 1, so right r is character r - 1 of AUTH, and '0' there means
        // no supervisor is asked. A string shorter than r is first padded on the right with '0'.
        // For example, with 5 characters and right 8 it grows to 8 and index 7 is set; the padding
        // also gives him rights 6 and 7. A right below 1 would index before the string.
        for (int r : rights) {
            if (auth.size() < r)
                auth = auth.leftJustified(r, QLatin1Char('0'));
            auth[r - 1] = QLatin1Char('0');
        }
        // A fatal assertion returns only from the function it stands in. The wrapper makes the
        // caller stop too, which is why the tests wrap their calls to these helpers.
        ASSERT_NO_FATAL_FAILURE(
            Exec(QStringLiteral("UPDATE BV_USERS SET AUTH = '%1' WHERE CODE = '0001'").arg(auth)));
    }
    // Pass false when the till has already been started on this store: the configuration form is
    // then not expected, and waiting for it would fail the test.
    void OpenSalesScreen(bool firstStart = true)
    {
        QString error;
        ASSERT_TRUE(m_x.StartTill(error)) << error.toStdString();
        if (firstStart) {
            ASSERT_TRUE(m_x.WaitForActive(kConfig));
            ASSERT_TRUE(m_x.Click(kConfig, QStringLiteral("btnOk")));
        }
        // Keys go to whatever has the focus, so each field must have it before its text is typed.
        ASSERT_TRUE(m_x.WaitForFocus(kLogin, QStringLiteral("edtKasiyerKodu")));
        ASSERT_TRUE(m_x.Type(QStringLiteral("0001")));
        ASSERT_TRUE(m_x.WaitForFocus(kLogin, QStringLiteral("edtKasiyerSifresi")));
        ASSERT_TRUE(m_x.Type(QStringLiteral("123456")));
        ASSERT_TRUE(m_x.WaitForActive(kMain, 30000));
        ASSERT_TRUE(m_x.Click(kMain, QStringLiteral("lblMenu_SatisIslemleri")));
        ASSERT_TRUE(m_x.WaitForFocus(kSales, kEntry));
    }
    // Needs an empty journal, because the row count is compared with the number of barcodes
    // scanned: two barcodes must end as exactly two rows.
    void RingUp(const QStringList &barcodes)
    {
        for (const QString &b : barcodes)
            ASSERT_TRUE(m_x.Scan(b));
        ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) {
            return Value(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTLINE")) == barcodes.size();
        }));
        // The journal row alone does not show that the screen is done with the scan. An empty
        // entry field on the active sales form does, and the next click can follow.
        ASSERT_TRUE(m_x.WaitFor([](const ControlMapView &m) {
            return m.Active() == kSales && m.Text(kSales, kEntry).isEmpty();
        }));
    }
    void OpenMenu()
    {
        ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblOperation_Menu")));
        ASSERT_TRUE(m_x.WaitForActive(kMenu));
    }
    // Needs a sale without payments, since it waits for exactly one payment row. A sale that
    // already has its payment goes straight to Save.
    void PayCashAndSave(int completedAfter)
    {
        ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblPayment_Nakit")));
        ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) {
            return Value(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTPAYMENT")) == 1;
        }));
        Save(completedAfter);
    }
    // completedAfter is the total of completed sales in the store after this save, not the number
    // added: 1 for the first sale, 2 for the second.
    void Save(int completedAfter)
    {
        ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblPayment_Kaydet")));
        ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &m) {
            return m.Active() == kSales &&
                   Value(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE WHERE CANCELLED = 0")) ==
                       completedAfter;
        }));
    }

    XSession m_x;
};

} // namespace

TEST_P(RecallThroughX, AHeldSaleComesBackIsSavedAndIsCopiedIntoASecondSale)
{
    QString error;
    ASSERT_TRUE(m_x.MakeDemoStore(error)) << error.toStdString();
    ASSERT_NO_FATAL_FAILURE(Grant({8, 129}));
    ASSERT_NO_FATAL_FAILURE(OpenSalesScreen());
    ASSERT_NO_FATAL_FAILURE(
        RingUp({QStringLiteral("8691234010013"), QStringLiteral("8691234010020")}));

    // Hold
    ASSERT_NO_FATAL_FAILURE(OpenMenu());
    ASSERT_TRUE(m_x.Click(kMenu, QStringLiteral("lblMenu_BelgeBeklet")));
    ASSERT_TRUE(m_x.WaitForActive(kMessage));
    ASSERT_TRUE(m_x.Click(kMessage, QStringLiteral("lblButtons_Tamam")));
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &m) {
        return m.Active() == kSales &&
               Value(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE WHERE CANCELLED = 2")) == 1;
    }));
    // The held sale is the customer's, as another till would have held it.
    ASSERT_NO_FATAL_FAILURE(Exec(
        QStringLiteral("UPDATE BV_STFICHE SET CUSTCARDNO = '900000000002' WHERE CANCELLED = 2")));
    // Read now because the recall removes the held row; the value is needed later to recognise the
    // sale.
    const QString heldGuid =
        Text(QStringLiteral("SELECT CONTROLGUID FROM BV_STFICHE WHERE CANCELLED = 2"));

    // Recall
    ASSERT_NO_FATAL_FAILURE(OpenMenu());
    ASSERT_TRUE(m_x.Click(kMenu, QStringLiteral("lblMenu_BelgeGetir")));
    ASSERT_TRUE(m_x.WaitForActive(kWaiting));
    ASSERT_TRUE(m_x.WaitFor([](const ControlMapView &m) {
        return m.Rows(kWaiting, QStringLiteral("grdBekleyenBelgeler")) == 1;
    }));
    m_x.Screenshot(QStringLiteral("01-held-list"));
    ASSERT_TRUE(m_x.ClickRow(kWaiting, QStringLiteral("grdBekleyenBelgeler"), 0));
    ASSERT_TRUE(m_x.Click(kWaiting, QStringLiteral("lblButtons_Tamam")));
    // The customer was written straight into the store, so his name on the screen shows that the
    // recall read the stored sale.
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &m) {
        return m.Active() == kSales &&
               m.Text(kSales, QStringLiteral("edtCustName")) == QStringLiteral("Mehmet Öztürk") &&
               Value(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTLINE")) == 2;
    })) << "the lines are back on the screen and in the journal";
    m_x.Screenshot(QStringLiteral("02-recalled"));
    // A recall moves the sale rather than copying it: the held header and its lines must be gone
    // while the journal has them.
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE WHERE CANCELLED = 2")), 0);
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM BV_STLINE")), 0);
    ASSERT_NO_FATAL_FAILURE(PayCashAndSave(1));
    // The same GUID proves that the held sale itself was completed, not a new one made from its
    // lines.
    EXPECT_EQ(Text(QStringLiteral("SELECT CONTROLGUID FROM BV_STFICHE WHERE CANCELLED = 0")),
              heldGuid);
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM BV_STLINE WHERE LINETYPE = 0")), 2);
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE WHERE CANCELLED = 2")), 0);
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTFICHE")), 0);
    // No filter is needed while the store has a single sale. After the copy there are two, so the
    // source is then looked up by this reference.
    const int source = Value(QStringLiteral("SELECT LOGICALREF FROM BV_STFICHE"));
    const QString sourceRow = Text(QStringLiteral(
        "SELECT CONTROLGUID || '|' || FICHEBARCODE || '|' || FICHEBARCODE2 || '|' || NETTOTAL "
        "FROM BV_STFICHE"));

    // Copy
    ASSERT_NO_FATAL_FAILURE(OpenMenu());
    ASSERT_TRUE(m_x.Click(kMenu, QStringLiteral("lblMenu_SatisKopyala")));
    ASSERT_TRUE(m_x.WaitForFocus(kCopy, QStringLiteral("edtMusteriAdi")));
    ASSERT_TRUE(m_x.Type(QStringLiteral("meh")));
    ASSERT_TRUE(m_x.WaitFor(
        [](const ControlMapView &m) { return m.Rows(kCopy, QStringLiteral("cxGrid1")) == 1; }));
    m_x.Screenshot(QStringLiteral("03-copy-list"));
    ASSERT_TRUE(m_x.Click(kCopy, QStringLiteral("lblButtons_Tamam")));
    // The copy brings its payment along, so Save is called directly below, without another cash
    // payment.
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &m) {
        return m.Active() == kSales &&
               Value(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTLINE")) == 2 &&
               Value(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTPAYMENT")) == 1;
    })) << "the copied lines and payment are on the screen and in the journal";
    m_x.Screenshot(QStringLiteral("04-copied"));
    ASSERT_NO_FATAL_FAILURE(Save(2));

    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE WHERE CANCELLED = 0 AND "
                                   "CUSTCARDNO = '900000000002'")),
              2);
    // COUNT(DISTINCT) skips nulls and duplicates, so 2 means both sales have a GUID and barcodes
    // of their own. The four lines further down are two from each sale.
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(DISTINCT CONTROLGUID) FROM BV_STFICHE")), 2);
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(DISTINCT FICHEBARCODE) FROM BV_STFICHE")), 2);
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(DISTINCT FICHEBARCODE2) FROM BV_STFICHE")), 2);
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM BV_STLINE WHERE LINETYPE = 0")), 4);
    EXPECT_EQ(
        Text(QStringLiteral(
                 "SELECT CONTROLGUID || '|' || FICHEBARCODE || '|' || FICHEBARCODE2 || '|' || "
                 "NETTOTAL FROM BV_STFICHE WHERE LOGICALREF = %1")
                 .arg(source)),
        sourceRow)
        << "the source sale is unchanged";
}

TEST_P(RecallThroughX, AKillAfterTheRecallLeavesTheSaleInTheJournalOnly)
{
    QString error;
    ASSERT_TRUE(m_x.MakeDemoStore(error)) << error.toStdString();
    ASSERT_NO_FATAL_FAILURE(Grant({8}));
    ASSERT_NO_FATAL_FAILURE(OpenSalesScreen());
    ASSERT_NO_FATAL_FAILURE(
        RingUp({QStringLiteral("8691234010013"), QStringLiteral("8691234010037")}));
    ASSERT_NO_FATAL_FAILURE(OpenMenu());
    ASSERT_TRUE(m_x.Click(kMenu, QStringLiteral("lblMenu_BelgeBeklet")));
    ASSERT_TRUE(m_x.WaitForActive(kMessage));
    ASSERT_TRUE(m_x.Click(kMessage, QStringLiteral("lblButtons_Tamam")));
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &m) {
        return m.Active() == kSales &&
               Value(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE WHERE CANCELLED = 2")) == 1;
    }));
    ASSERT_NO_FATAL_FAILURE(OpenMenu());
    ASSERT_TRUE(m_x.Click(kMenu, QStringLiteral("lblMenu_BelgeGetir")));
    ASSERT_TRUE(m_x.WaitForActive(kWaiting));
    // No row is clicked first, unlike in the other test; the only held sale is expected to be
    // taken as it stands.
    ASSERT_TRUE(m_x.Click(kWaiting, QStringLiteral("lblButtons_Tamam")));
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &m) {
        return m.Active() == kSales &&
               Value(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTLINE")) == 2;
    }));
    // The kill must come after the wait above, when both lines have reached the journal; earlier
    // it could land in the middle of the recall.
    m_x.KillTill();

    // After the restart the sale is back from the journal, and nowhere else.
    ASSERT_NO_FATAL_FAILURE(OpenSalesScreen(false));
    // The journal would count two rows even if the till had not read them. The total on the screen
    // shows that it did.
    ASSERT_TRUE(m_x.WaitFor([](const ControlMapView &m) {
        return m.Text(kSales, QStringLiteral("edtToplam")) == QLatin1String("104,90");
    })) << "the recalled lines are on the screen again";
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTLINE")), 2);
    // Counted without a CANCELLED filter, so a leftover held sale would fail this as well as a
    // completed one.
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE")), 0);
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM BV_STLINE")), 0);
    ASSERT_NO_FATAL_FAILURE(PayCashAndSave(1));
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM BV_STLINE WHERE LINETYPE = 0")), 2);
}

// Each test runs twice, and the suffix in its name, openbox or bare, tells which session failed.
INSTANTIATE_TEST_SUITE_P(WindowManager, RecallThroughX, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool> &i) {
                             return std::string(i.param ? "openbox" : "bare");
                         });
