/*
 * Drives the till program inside an X session and judges it from two sides: the map of controls on
 * screen and the rows in the store's database. Each test first builds a demo store and makes its
 * changes to rights, shortcuts or configuration, then starts the till, logs in and acts on the
 * sales screen. The order matters, because the helpers that prepare the store run before the one
 * that starts the program. Nearly everything after a click is awaited by polling, since the
 * program runs on its own and its screen and database change at different moments. One session
 * object per test carries the whole state.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include "FakeServiceProcess.h"
#include "XSession.h"

// The sales screen's "Menü" as a cashier uses it: the real program on a demo
// store, with and without a window manager, through keys and clicks only.

namespace {

// Object names of the program's forms and controls, matched as plain text against the control map.
// A form or control renamed in the program has to be renamed here too, or the waits run out.
// kEntry is looked up on two forms: the sales screen and the collection code form.
const QString kConfig = QStringLiteral("formClientConfig");
const QString kLogin = QStringLiteral("formCashierLogin");
const QString kMain = QStringLiteral("formMain");
const QString kSales = QStringLiteral("formSalesTransactions");
const QString kMenu = QStringLiteral("formSalesMenu");
const QString kMessage = QStringLiteral("TfmMessageBox");
const QString kEntry = QStringLiteral("edtEntrance");
const QString kGiftCard = QStringLiteral("formGiftCard");

// The bool parameter says whether a window manager runs in the session. Focus and window
// activation can differ without one, so the helpers wait for the active form or the focused
// control before sending input.
class SalesMenuThroughX : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        QString error;
        XSession::Options o;
        o.windowManager = GetParam();
        // A fatal failure here makes GoogleTest skip the test body, yet TearDown still runs, so a
        // session that did not start is reported as well.
        ASSERT_TRUE(m_x.Start(o, error)) << error.toStdString();
    }
    void TearDown() override
    {
        // HasFailure also counts the non-fatal EXPECT failures, so a test that ran to its end with
        // one wrong value still gets its report.
        if (HasFailure())
            m_x.ReportFailure();
    }
    // Returns void because the ASSERT macros can only leave a void function. They leave just this
    // helper, so a caller that must stop as well wraps the call in ASSERT_NO_FATAL_FAILURE.
    void Exec(const QString &sql)
    {
        QString error;
        ASSERT_TRUE(m_x.StoreExec(sql, error)) << sql.toStdString() << ": " << error.toStdString();
    }
    // A result that does not convert to a number reads as 0. Text is for columns whose exact
    // content matters.
    int Value(const QString &sql) { return m_x.StoreValue(sql).toInt(); }

    void MakeTill()
    {
        QString error;
        ASSERT_TRUE(m_x.MakeDemoStore(error)) << error.toStdString();
    }
    // The demo cashier asks a supervisor for some rights; these he holds himself.
    void Grant(std::initializer_list<int> rights)
    {
        // AUTH holds one character per right, with right number r at index r - 1, and '0' there
        // means the cashier holds it himself. The string is read first and changed in place, so
        // the rights not named keep their setting.
        QString auth = m_x.StoreValue(QStringLiteral("SELECT AUTH FROM BV_USERS WHERE CODE = "
                                                     "'0001'"))
                           .toString();
        for (int r : rights) {
            // Writing past the end of the string is avoided by padding it first. With an AUTH of
            // 120 characters and right 128, eight '0' are appended and index 127 is then set. The
            // padding is '0' too, so rights 121 to 127 are granted along with it.
            if (auth.size() < r)
                auth = auth.leftJustified(r, QLatin1Char('0'));
            auth[r - 1] = QLatin1Char('0');
        }
        ASSERT_NO_FATAL_FAILURE(
            Exec(QStringLiteral("UPDATE BV_USERS SET AUTH = '%1' WHERE CODE = '0001'").arg(auth)));
    }
    // The demo's fiscal-server till; the device stand-in keeps its counts in a
    // state file of the program folder.
    void MakeFiscalTill()
    {
        QString error;
        ASSERT_TRUE(m_x.MakeDemoStore(error, {QStringLiteral("--fiscal")})) << error.toStdString();
        // Kept in the fixture because DeviceCount reads the same file later. The path has to be
        // the one passed to the device below, or the counts would come from nowhere.
        m_state = QDir(m_x.Home()).filePath(QStringLiteral("fiscal-state.json"));
        QFile f(QDir(m_x.Home()).filePath(QStringLiteral("Deployment.cfg")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(f.readAll());
        // The same QFile object is opened again for writing further down, and open fails on a file
        // that is still open.
        f.close();
        const qsizetype at = text.indexOf(QStringLiteral("FiscalServerArguments="));
        ASSERT_GE(at, 0);
        const qsizetype end = text.indexOf(QLatin1Char('\n'), at);
        // The argument goes at the end of the existing line, so the arguments already there stay
        // in force. When that line is the last one and has no newline, indexOf gives -1 and the
        // text is appended at the end of the file. The quotes keep a path with spaces together as
        // one argument.
        text.insert(end < 0 ? text.size() : end, QStringLiteral(" --state \"%1\"").arg(m_state));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The text reaches the disk at the latest when f is destroyed on return, which is before
        // the test goes on to start the till.
        f.write(text.toUtf8());
    }
    // Reads the file afresh on each call, so two calls around an action show what the action
    // changed. Gives -1 when the file cannot be opened and 0 when it has no number under that
    // name.
    int DeviceCount(const char *name) const
    {
        QFile f(m_state);
        if (!f.open(QIODevice::ReadOnly))
            return -1;
        return QJsonDocument::fromJson(f.readAll()).object().value(QLatin1String(name)).toInt();
    }

    // Needs a store made by MakeTill or MakeFiscalTill. Ends with the focus in the entry field of
    // the sales screen, which is where Scan input is expected to go.
    void OpenSalesScreen()
    {
        QString error;
        ASSERT_TRUE(m_x.StartTill(error)) << error.toStdString();
        ASSERT_TRUE(m_x.WaitForActive(kConfig));
        ASSERT_TRUE(m_x.Click(kConfig, QStringLiteral("btnOk")));
        ASSERT_TRUE(m_x.WaitForFocus(kLogin, QStringLiteral("edtKasiyerKodu")));
        ASSERT_TRUE(m_x.Type(QStringLiteral("0001")));
        // Waiting for the focus to move keeps the password from being typed into the cashier code
        // field.
        ASSERT_TRUE(m_x.WaitForFocus(kLogin, QStringLiteral("edtKasiyerSifresi")));
        ASSERT_TRUE(m_x.Type(QStringLiteral("123456")));
        // Logging in gets its own limit of 30000 instead of the default of the other waits.
        ASSERT_TRUE(m_x.WaitForActive(kMain, 30000));
        ASSERT_TRUE(m_x.Click(kMain, QStringLiteral("lblMenu_SatisIslemleri")));
        ASSERT_TRUE(m_x.WaitForFocus(kSales, kEntry));
    }

    // Scans the barcodes and returns once the sale has taken them all. It counts on one new row in
    // BV_TMPSTLINE for each barcode, so a code that only raised the quantity of an existing line
    // would leave the first wait unfulfilled.
    void RingUp(const QStringList &barcodes)
    {
        // Counting from the rows already present lets the helper add to a sale in progress: with 2
        // rows before and 1 barcode it waits for 3.
        const int before = Value(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTLINE"));
        for (const QString &b : barcodes)
            ASSERT_TRUE(m_x.Scan(b));
        ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) {
            return Value(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTLINE")) ==
                   before + barcodes.size();
        }));
        // The row can be stored before the screen has finished with the scan. An empty entry field
        // on the active sales form shows that it is ready for the next input.
        ASSERT_TRUE(m_x.WaitFor([](const ControlMapView &m) {
            return m.Active() == kSales && m.Text(kSales, kEntry).isEmpty();
        }));
    }

    void OpenMenu()
    {
        ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblOperation_Menu")));
        ASSERT_TRUE(m_x.WaitForActive(kMenu));
        EXPECT_EQ(m_x.LastMap().Text(kMenu, QStringLiteral("lblInheritedMenuBar")),
                  QStringLiteral("MENÜ"));
    }

    // Answers the message box with its OK button. The text is checked with EXPECT, so a wrong text
    // is recorded but the box is still closed. It does not wait for the box to go away; the
    // callers wait for the form that follows.
    void Confirm(const QString &text)
    {
        ASSERT_TRUE(m_x.WaitForActive(kMessage));
        EXPECT_EQ(m_x.LastMap().Text(kMessage, QStringLiteral("lbMessage")), text);
        ASSERT_TRUE(m_x.Click(kMessage, QStringLiteral("lblButtons_Tamam")));
    }

    // The cell of `column` in row `row` of the sales grid, wherever the grid has
    // put it: the middle of the part of it that the grid shows, as a finger finds it.
    bool ClickCell(int row, const QString &column)
    {
        // Returns bool rather than asserting, so that callers can put the whole click inside
        // ASSERT_TRUE. Rows count from 0.
        const QString grid = QStringLiteral("cxGridDBTableView1");
        if (!m_x.WaitForPlaced(kSales))
            return false;
        QPoint point;
        // Run again on each new control map until it succeeds, because the grid may still be
        // filling or laying out its columns. It leaves the spot to click in point, which is used
        // only after a true result.
        const auto cell = [&](const ControlMapView &m) {
            const QRect line = m.GridRow(kSales, grid, row);
            if (line.isEmpty() || m.Rows(kSales, grid) <= row)
                return false;
            const QJsonArray sections =
                m.ControlObject(kSales, grid).value(QStringLiteral("sections")).toArray();
            for (const QJsonValue &v : sections) {
                const QJsonObject h = v.toObject();
                if (h.value(QStringLiteral("text")).toString() != column)
                    continue;
                const int x = h.value(QStringLiteral("x")).toInt();
                // The header's x counts from the left edge of the row and is negative when the
                // grid is scrolled sideways. Clipping to the row gives the visible part: with x =
                // -30, width 100 and a row 400 wide starting at 10, left is 0, right is 70 and the
                // click lands at 10 + 35 = 45.
                const int left = std::max(x, 0);
                const int right = std::min(x + h.value(QStringLiteral("w")).toInt(), line.width());
                point = QPoint(line.x() + (left + right) / 2, line.center().y());
                // A strip narrower than 16 pixels, or a column wholly out of view where right is
                // below left, counts as not there yet and the wait goes on.
                return right - left >= 16;
            }
            return false;
        };
        if (!m_x.WaitFor(cell, 10000)) {
            // Records the failure together with the control map, as the caller would otherwise
            // only report a false value.
            ADD_FAILURE() << "no cell " << column.toStdString() << " of row " << row
                          << " in sight on the sales grid\n"
                          << m_x.LastMap().Dump().toStdString();
            return false;
        }
        return m_x.ClickAt(point);
    }
    QString Text(const QString &sql) { return m_x.StoreValue(sql).toString(); }

    // GoogleTest builds a new fixture for each test and each parameter, so a session and its store
    // are not carried over from one to the next.
    XSession m_x;
    // Empty until MakeFiscalTill sets it; DeviceCount has a meaning only after that.
    QString m_state;
};

} // namespace

// Holds one sale through the menu entry and a second one through a shortcut key, and expects the
// same confirmation and the same kind of stored document from both.
TEST_P(SalesMenuThroughX, ACashierHoldsASaleAndTheNextOneByItsShortcut)
{
    ASSERT_NO_FATAL_FAILURE(MakeTill());
    // Function 26 on F5 (key number 4).
    Exec(QStringLiteral("INSERT INTO BV_SHORTKEYDEF (TYPE_, LINENR, ITEMREF, ALTITEMREF, "
                        "VARIANTREF) VALUES (3, 4, 26, 0, 0)"));
    ASSERT_NO_FATAL_FAILURE(OpenSalesScreen());
    ASSERT_NO_FATAL_FAILURE(
        RingUp({QStringLiteral("8691234010013"), QStringLiteral("8691234010020")}));
    ASSERT_NO_FATAL_FAILURE(OpenMenu());
    m_x.Screenshot(QStringLiteral("01-menu"));
    ASSERT_TRUE(m_x.Click(kMenu, QStringLiteral("lblMenu_BelgeBeklet")));
    ASSERT_NO_FATAL_FAILURE(Confirm(QStringLiteral("Belge beklemeye alınacaktır.")));
    // Both conditions sit in one wait, as the document can be stored before the sales screen is
    // active again. CANCELLED = 2 marks a held document here; a cancelled one has 1.
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &m) {
        return m.Active() == kSales &&
               Value(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE WHERE CANCELLED = 2")) == 1;
    }));
    // The two scanned articles have moved from the temporary table to the stored lines, and the
    // temporary table is left empty for the next sale.
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM BV_STLINE WHERE LINETYPE = 0")), 2);
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTLINE")), 0);
    // Polled rather than read once, because the total on screen may be redrawn after the database
    // has changed.
    ASSERT_TRUE(m_x.WaitFor([](const ControlMapView &m) {
        return m.Text(kSales, QStringLiteral("edtToplam")) == QLatin1String("0,00");
    })) << "the screen is empty";
    m_x.Screenshot(QStringLiteral("02-held"));

    ASSERT_NO_FATAL_FAILURE(RingUp({QStringLiteral("8691234010037")}));
    ASSERT_NO_FATAL_FAILURE(OpenMenu());
    ASSERT_TRUE(m_x.Key(QStringLiteral("F5")));
    ASSERT_NO_FATAL_FAILURE(Confirm(QStringLiteral("Belge beklemeye alınacaktır.")));
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &m) {
        return m.Active() == kSales &&
               Value(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE WHERE CANCELLED = 2")) == 2;
    }));
    // Counts over both held documents: two lines from the first and one from the second.
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM BV_STLINE WHERE LINETYPE = 0")), 3);
}

// Follows a sale from the menu through customer, document state and invoice type, and then pays
// and saves it. The stored document is checked for its types and for the card number of the picked
// customer.
TEST_P(SalesMenuThroughX, AReceiptBecomesAWholesaleInvoiceOfAPickedCustomer)
{
    const QString type = QStringLiteral("formWholeSaleOrRetail");
    const QString picker = QStringLiteral("formCustomerList");
    ASSERT_NO_FATAL_FAILURE(MakeTill());
    ASSERT_NO_FATAL_FAILURE(Grant({128, 130}));
    ASSERT_NO_FATAL_FAILURE(OpenSalesScreen());
    ASSERT_NO_FATAL_FAILURE(RingUp({QStringLiteral("8691234010013")}));
    ASSERT_NO_FATAL_FAILURE(OpenMenu());
    ASSERT_TRUE(m_x.Click(kMenu, QStringLiteral("lblMenu_FisiFaturayaAktar")));
    ASSERT_TRUE(m_x.WaitForFocus(picker, QStringLiteral("edtMusteriAdi")));
    ASSERT_TRUE(m_x.Type(QStringLiteral("Meh*")));
    // The OK button takes the customer the list stands on, so the filter must have narrowed it to
    // one row before the click.
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &m) {
        return m.Rows(picker, QStringLiteral("grdCustomer")) == 1;
    }));
    ASSERT_TRUE(m_x.Click(picker, QStringLiteral("lblButtons_Tamam")));
    // The picker asks whether the document stays open: paid at once.
    const QString state = QStringLiteral("formDocState");
    ASSERT_TRUE(m_x.WaitForActive(state));
    ASSERT_TRUE(m_x.Click(state, QStringLiteral("lblButtons_Kapali")));
    ASSERT_TRUE(m_x.WaitForActive(type));
    EXPECT_EQ(m_x.LastMap().Text(type, QStringLiteral("lblInheritedMenuBar")),
              QStringLiteral("Fatura Tipi"));
    m_x.Screenshot(QStringLiteral("01-invoice-type"));
    ASSERT_TRUE(m_x.Click(type, QStringLiteral("lblMenu_Kapali")));
    ASSERT_TRUE(m_x.WaitFor([](const ControlMapView &m) {
        return m.Active() == kSales &&
               m.Text(kSales, QStringLiteral("edtCustName")) == QStringLiteral("Mehmet Öztürk");
    })) << "the menu closes with the customer on the sale";

    ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblPayment_Nakit")));
    // The payment has to be in the temporary table before the sale is saved; clicking save earlier
    // would race with it.
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) {
        return Value(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTPAYMENT")) == 1;
    }));
    ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblPayment_Kaydet")));
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) {
        return Value(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE")) == 1;
    }));
    EXPECT_EQ(Value(QStringLiteral("SELECT TYPE_ FROM BV_STFICHE")), 1);
    EXPECT_EQ(Value(QStringLiteral("SELECT FICHETYPE FROM BV_STFICHE")), 2);
    EXPECT_EQ(m_x.StoreValue(QStringLiteral("SELECT CUSTCARDNO FROM BV_STFICHE")).toString(),
              QStringLiteral("900000000002"));
}

// Cancels a whole sale and checks that the store and the fiscal device agree on it.
TEST_P(SalesMenuThroughX, ACashierCancelsASaleOnTheFiscalDevice)
{
    ASSERT_NO_FATAL_FAILURE(MakeFiscalTill());
    ASSERT_NO_FATAL_FAILURE(Grant({9}));
    ASSERT_NO_FATAL_FAILURE(OpenSalesScreen());
    ASSERT_NO_FATAL_FAILURE(
        RingUp({QStringLiteral("8691234010013"), QStringLiteral("8691234010020")}));
    // Taken just before the menu opens, so the later check looks at the difference and not at what
    // the device had counted earlier.
    const int cancels = DeviceCount("cancels");
    ASSERT_NO_FATAL_FAILURE(OpenMenu());
    ASSERT_TRUE(m_x.Click(kMenu, QStringLiteral("lblMenu_BelgeIptali")));
    ASSERT_NO_FATAL_FAILURE(Confirm(QStringLiteral("Belge iptal edilecektir.")));
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &m) {
        return m.Active() == kSales &&
               Value(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE WHERE CANCELLED = 1")) == 1;
    }));
    m_x.Screenshot(QStringLiteral("01-cancelled"));
    EXPECT_EQ(DeviceCount("cancels"), cancels + 1) << "the device cancelled its receipt";
    // The cancelled sale is kept as a document of its own, and it is the only one.
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE")), 1);
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTLINE")), 0);
}

// Sells a gift card, then tries to refund it twice: once while the integration service has no
// answer for the spend, and once when it has. Money and points may be booked only in the second
// case.
TEST_P(SalesMenuThroughX, AGiftCardIsSoldAndRefundedAfterTheHeadOfficeBooksTheRefund)
{
    // The head office's integration service where the demo store looks for it.
    FakeServiceProcess office("{}", {}, 8089);
    ASSERT_TRUE(office.Ok()) << "port 8089 of the demo's integration service is taken: "
                             << office.Errors().toStdString();
    ASSERT_NO_FATAL_FAILURE(MakeTill());
    ASSERT_NO_FATAL_FAILURE(Grant({23}));
    ASSERT_NO_FATAL_FAILURE(OpenSalesScreen());

    ASSERT_NO_FATAL_FAILURE(OpenMenu());
    ASSERT_TRUE(m_x.Click(kMenu, QStringLiteral("lblMenu_HediyeKarti")));
    ASSERT_TRUE(m_x.WaitForFocus(kGiftCard, QStringLiteral("currEdtTutar")));
    m_x.Screenshot(QStringLiteral("01-gift-card"));
    ASSERT_TRUE(m_x.Type(QStringLiteral("250")));
    ASSERT_TRUE(m_x.Click(kGiftCard, QStringLiteral("edtCustCardNo")));
    ASSERT_TRUE(m_x.WaitForFocus(kGiftCard, QStringLiteral("edtCustCardNo")));
    ASSERT_TRUE(m_x.Type(QStringLiteral("HK1001")));
    ASSERT_TRUE(m_x.Key(QStringLiteral("Return")));
    // The points line is the sign that the sale of the card is complete, so the checks below can
    // read the tables once without waiting.
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &m) {
        return m.Active() == kSales &&
               Value(QStringLiteral("SELECT COUNT(*) FROM BV_PUANLINE WHERE TYPE_ = 0")) == 1;
    })) << "the menu closes once the card is sold";
    m_x.Screenshot(QStringLiteral("02-sold"));
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE WHERE CANCELLED = 0")), 1);
    EXPECT_EQ(Text(QStringLiteral("SELECT CUSTCARDNO FROM BV_STFICHE")), QStringLiteral("HK1001"));
    EXPECT_EQ(Text(QStringLiteral("SELECT ITEMREF || '|' || TOTAL FROM BV_STLINE")),
              QStringLiteral("1801|250.0"));
    EXPECT_EQ(Text(QStringLiteral("SELECT TYPE_ || '|' || TOTAL FROM BV_STPAYMENT")),
              QStringLiteral("5|250.0"));
    // A point is worth a kuruş in the demo's gift-card definition.
    EXPECT_EQ(Text(QStringLiteral("SELECT P.PUAN || '|' || P.CUSTCARDNO FROM BV_PUANLINE P "
                                  "JOIN BV_STFICHE F ON F.LOGICALREF = P.STFICHEREF")),
              QStringLiteral("25000.0|HK1001"));
    // Selling the card leaves exactly one customer row under its number.
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM BV_CUSTOMER WHERE CARDNO = 'HK1001'")), 1);

    // The head office knows the card's balance but does not take the spend at first:
    // no money goes out.
    const QByteArray balance = R"("LogodanPuanGetir": {"out": {"outdbPuanBakiyeTLTutar": "250"}})";
    ASSERT_TRUE(office.ReplaceScript("{\"operations\": {" + balance + "}}"));
    // Goes as far as pressing OK and leaves the outcome to the caller, as it differs between the
    // two runs. An ASSERT inside the lambda leaves only the lambda, which is why both calls are
    // wrapped in ASSERT_NO_FATAL_FAILURE.
    const auto refund = [&] {
        ASSERT_NO_FATAL_FAILURE(OpenMenu());
        ASSERT_TRUE(m_x.Click(kMenu, QStringLiteral("lblMenu_HediyeKartiIade")));
        ASSERT_TRUE(m_x.WaitForFocus(kGiftCard, QStringLiteral("edtCustCardNo")))
            << "the refund asks for the card first";
        ASSERT_TRUE(m_x.Type(QStringLiteral("HK1001")));
        ASSERT_TRUE(m_x.Key(QStringLiteral("Return")));
        // The amount is not typed here but comes from the service's answer. Pressing OK before it
        // has arrived would refund something else than the balance.
        ASSERT_TRUE(m_x.WaitFor([](const ControlMapView &m) {
            return m.Text(kGiftCard, QStringLiteral("currEdtTutar")) == QStringLiteral("250,00");
        })) << "the head office's balance of the card";
        m_x.Screenshot(QStringLiteral("03-refund"));
        ASSERT_TRUE(m_x.Click(kGiftCard, QStringLiteral("lblButtons_Tamam")));
    };
    ASSERT_NO_FATAL_FAILURE(refund());
    ASSERT_TRUE(m_x.WaitForActive(kMessage));
    EXPECT_EQ(m_x.LastMap().Text(kMessage, QStringLiteral("lbMessage")),
              QStringLiteral("Merkeze bağlantı kurulamadı. Puanla ödeme yapılamaz."));
    ASSERT_TRUE(m_x.Click(kMessage, QStringLiteral("lblButtons_Tamam")));
    ASSERT_TRUE(m_x.WaitForActive(kSales));
    // The refused refund must leave no trace: neither the payment row of type 7 nor the points
    // line of type 1 that the booked refund creates further down.
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM BV_STPAYMENT WHERE TYPE_ = 7")), 0);
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM BV_PUANLINE WHERE TYPE_ = 1")), 0);

    // The balance answer stays and the spend now gets a result. The number before the © sign is
    // what the till is expected to store: 7001 turns up in LOGOPUANLINEREF below.
    ASSERT_TRUE(
        office.ReplaceScript("{\"operations\": {" + balance +
                             ", \"LogoyaPuanGonder\": {\"result\": \"7001\u00A9Tamam\"}}}"));
    ASSERT_NO_FATAL_FAILURE(refund());
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &m) {
        return m.Active() == kSales &&
               Value(QStringLiteral("SELECT COUNT(*) FROM BV_PUANLINE WHERE TYPE_ = 1")) == 1;
    }));
    // The refund carries the reference the head office gave the spend.
    EXPECT_EQ(Text(QStringLiteral("SELECT LOGOPUANLINEREF || '|' || PUANPRICE || '|' || CUSTCARDNO "
                                  "FROM BV_PUANLINE WHERE TYPE_ = 1")),
              QStringLiteral("7001|250.0|HK1001"));
    EXPECT_EQ(Text(QStringLiteral("SELECT PAYMENTTYPE || '|' || TOTAL FROM BV_STPAYMENT WHERE "
                                  "TYPE_ = 7")),
              QStringLiteral("2|250.0"));
    // The till sent the spend in both runs, so the service has two requests on record. The last
    // one belongs to the booked refund.
    const QList<QJsonObject> sent = office.RequestsFor(QStringLiteral("LogoyaPuanGonder"));
    ASSERT_EQ(sent.size(), 2) << "the refused spend and the booked one";
    const QJsonArray rows = sent.last().value("xml").toObject().value("fxmlMaster").toArray();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].toObject().value("CUSTCARDNO").toString(), QStringLiteral("HK1001"));
}

// Checks three ways through the collection entry: the supervisor declines, a valid code is taken,
// and an unknown customer's code is refused. The result is read from the till's output.
TEST_P(SalesMenuThroughX, AScannedCollectionCodeReachesTheCollectionSlip)
{
    ASSERT_NO_FATAL_FAILURE(MakeTill());
    ASSERT_NO_FATAL_FAILURE(OpenSalesScreen());
    ASSERT_NO_FATAL_FAILURE(OpenMenu());
    const QString qr = QStringLiteral("formCollectionWithQR");
    const QString supervisor = QStringLiteral("formAuth");
    // Right 117 of the demo cashier needs the supervisor: without him nothing opens.
    ASSERT_TRUE(m_x.Click(kMenu, QStringLiteral("lblMenu_TahsilatQR")));
    ASSERT_TRUE(m_x.WaitForFocus(supervisor, QStringLiteral("edtKasiyerSifresi")));
    ASSERT_TRUE(m_x.Click(supervisor, QStringLiteral("lblButtons_Vazgec")));
    ASSERT_TRUE(m_x.WaitForActive(kMenu)) << "the menu stays open after a denied right";
    ASSERT_TRUE(m_x.Click(kMenu, QStringLiteral("lblMenu_TahsilatQR")));
    ASSERT_TRUE(m_x.WaitForFocus(supervisor, QStringLiteral("edtKasiyerSifresi")));
    ASSERT_TRUE(m_x.Type(QStringLiteral("999999")));
    ASSERT_TRUE(m_x.Click(supervisor, QStringLiteral("lblButtons_Tamam")));
    ASSERT_TRUE(m_x.WaitForFocus(qr, kEntry));
    m_x.Screenshot(QStringLiteral("01-qr"));
    // Mehmet Öztürk's account pays 150 TL to salesperson STC001.
    ASSERT_TRUE(m_x.Scan(QStringLiteral("2002-900000000002-STC001-150,50-CashIn-TH0042-Aidat 12")));
    ASSERT_TRUE(m_x.WaitForActive(kMenu)) << "the menu stays open after the collection";
    const QString expected = QStringLiteral(
        "TahsilatFormAcQR: kind 2, client 2002 900000000002, salesman STC001, amount 150.50, "
        "operation 1, document TH0042, note Aidat 12");
    // Output of another process can arrive after the form has closed, so it is polled as well.
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) {
        return m_x.TillOutput().contains(expected);
    })) << m_x.TillOutput().toStdString();

    // A code of no store customer is refused and asked again.
    ASSERT_TRUE(m_x.Click(kMenu, QStringLiteral("lblMenu_TahsilatQR")));
    // The earlier approval does not carry over: the supervisor is asked again each time the entry
    // is used.
    ASSERT_TRUE(m_x.WaitForFocus(supervisor, QStringLiteral("edtKasiyerSifresi")));
    ASSERT_TRUE(m_x.Type(QStringLiteral("999999")));
    ASSERT_TRUE(m_x.Click(supervisor, QStringLiteral("lblButtons_Tamam")));
    ASSERT_TRUE(m_x.WaitForFocus(qr, kEntry));
    ASSERT_TRUE(m_x.Scan(QStringLiteral("9999-X-STC001-10-CashIn-TH0043-yok")));
    ASSERT_TRUE(m_x.WaitForActive(kMessage));
    EXPECT_EQ(m_x.LastMap().Text(kMessage, QStringLiteral("lbMessage")),
              QStringLiteral("Hatalı karekod."));
    ASSERT_TRUE(m_x.Click(kMessage, QStringLiteral("lblButtons_Tamam")));
    // After the refusal the code form has the focus again, so it takes the cancel button to get
    // back to the menu.
    ASSERT_TRUE(m_x.WaitForFocus(qr, kEntry));
    ASSERT_TRUE(m_x.Click(qr, QStringLiteral("lblButtons_Vazgec")));
    ASSERT_TRUE(m_x.WaitForActive(kMenu));
    // Still the single line of the valid code, so the refused one did not reach the collection
    // slip.
    EXPECT_EQ(m_x.TillOutput().count(QStringLiteral("TahsilatFormAcQR:")), 1);
}

// Turns a sale line into an order, picks its ship date in the grid and follows that date from the
// temporary table into the saved order document.
TEST_P(SalesMenuThroughX, AnOrderLineTakesItsShipDateFromItsCellIntoTheSavedSale)
{
    const QString picker = QStringLiteral("formCustomerList");
    const QString ship = QStringLiteral("formSelectShipInfo");
    ASSERT_NO_FATAL_FAILURE(MakeTill());
    ASSERT_NO_FATAL_FAILURE(Grant({17, 19}));
    ASSERT_NO_FATAL_FAILURE(OpenSalesScreen());
    // An order is booked to a customer's account.
    ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblOperation_Cari")));
    ASSERT_TRUE(m_x.WaitForFocus(picker, QStringLiteral("edtMusteriAdi")));
    ASSERT_TRUE(m_x.Type(QStringLiteral("Meh*")));
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &m) {
        return m.Rows(picker, QStringLiteral("grdCustomer")) == 1;
    }));
    ASSERT_TRUE(m_x.Click(picker, QStringLiteral("lblButtons_Tamam")));
    const QString state = QStringLiteral("formDocState");
    ASSERT_TRUE(m_x.WaitForActive(state));
    ASSERT_TRUE(m_x.Click(state, QStringLiteral("lblButtons_Kapali")));
    ASSERT_TRUE(m_x.WaitForFocus(kSales, kEntry));
    ASSERT_NO_FATAL_FAILURE(RingUp({QStringLiteral("8691234010013")}));

    // Not delivered now: the line becomes an order.
    ASSERT_TRUE(ClickCell(0, QStringLiteral("Teslim")));
    // The sale has a single line, so the query needs no condition. LINETYPE 3 is the order line
    // that the ship date is then set on.
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) {
        return Value(QStringLiteral("SELECT LINETYPE FROM BV_TMPSTLINE")) == 3;
    }));
    ASSERT_TRUE(ClickCell(0, QStringLiteral("Sevk Tarihi")));
    ASSERT_TRUE(m_x.WaitForActive(ship));
    const QDate today = QDate::currentDate();
    const QString edit = QStringLiteral("CalendarPickerSevkTarihi");
    m_x.Screenshot(QStringLiteral("01-ship-date"));
    // The day of the date, two days on.
    const QRect box = m_x.LastMap().Control(ship, edit);
    // A click 12 pixels inside the left edge is meant to land in the day, the part that the Up key
    // then changes.
    ASSERT_TRUE(m_x.ClickAt(QPoint(box.x() + 12, box.center().y())));
    ASSERT_TRUE(m_x.Key(QStringLiteral("Up")));
    ASSERT_TRUE(m_x.Key(QStringLiteral("Up")));
    // Without wrapping the day stops at the month's last.
    const QDate chosen =
        QDate(today.year(), today.month(), std::min(today.day() + 2, today.daysInMonth()));
    const QString day = chosen.toString(Qt::ISODate);
    ASSERT_TRUE(m_x.Click(ship, QStringLiteral("lblButtons_Tamam")));
    ASSERT_TRUE(m_x.WaitForActive(kSales));
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) {
        // An ISO date such as 2024-05-17 has 10 characters, so left(10) compares the date alone
        // and drops a time that may follow it.
        return Text(QStringLiteral("SELECT SHIPDATE FROM BV_TMPSTLINE")).left(10) == day;
    })) << Text(QStringLiteral("SELECT SHIPDATE FROM BV_TMPSTLINE")).toStdString();

    const QString payment = QStringLiteral("formPartialPaying");
    ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblPayment_EvraklaOdeme")));
    ASSERT_TRUE(m_x.WaitForActive(payment));
    ASSERT_TRUE(m_x.Click(payment, QStringLiteral("lblButtons_SipAcikHesap")));
    ASSERT_TRUE(m_x.WaitForActive(kSales));
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) {
        return Value(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTPAYMENT")) == 1;
    }));
    ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblPayment_Kaydet")));
    // The sale and, tied to it, the order document of its undelivered line.
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) {
        return Value(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE")) == 2;
    }));
    m_x.Screenshot(QStringLiteral("02-saved"));
    // Sorted in the inner query, so the result does not depend on which of the two documents was
    // stored first: 0 is the sale and 8 the order.
    EXPECT_EQ(Text(QStringLiteral("SELECT group_concat(TYPE_, ',') FROM (SELECT TYPE_ FROM "
                                  "BV_STFICHE ORDER BY TYPE_)")),
              QStringLiteral("0,8"));
    // group_concat would repeat the date for a second line, so equality with one date also proves
    // that the order document has exactly one order line.
    EXPECT_EQ(Text(QStringLiteral("SELECT group_concat(substr(L.SHIPDATE, 1, 10), ',') FROM "
                                  "BV_STLINE L JOIN BV_STFICHE F ON F.LOGICALREF = L.STFICHEREF "
                                  "WHERE F.TYPE_ = 8 AND L.LINETYPE = 3")),
              day);
    // Looks at the order lines of both documents. NULL needs its own test, as comparing it with <>
    // gives no match in SQL and a line without a date would slip through.
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM BV_STLINE WHERE LINETYPE = 3 AND "
                                   "(SHIPDATE IS NULL OR substr(SHIPDATE, 1, 10) <> '%1')")
                        .arg(day)),
              0)
        << "every stored order line has the chosen date";
}

// Runs each test twice. The generator replaces the index at the end of the test name with openbox
// or bare; GoogleTest allows only letters, digits and underscores there and requires the names to
// be unique.
INSTANTIATE_TEST_SUITE_P(WindowManager, SalesMenuThroughX, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool> &i) {
                             return std::string(i.param ? "openbox" : "bare");
                         });
