/*
 * Drives the till from the outside and checks it from the outside. The fixture opens an X session
 * with a demo store and points printing at a PDF folder, a test seeds rows by SQL, and only then
 * does LogIn start the till. From there the steps form a chain: a click or key is sent, then a
 * wait on the control map, the store or the PDF folder confirms it before the next input goes out.
 * Results are read back from control texts, store queries, the text of printed PDFs and exported
 * sheets. Prints are counted against a number taken beforehand, so an extra or missing print
 * breaks the later waits of the same test.
 */
#include <algorithm>

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include "FakeServiceProcess.h"
#include "XSession.h"
#include "app/IniFile.h"

// The reports menu of the real program on a demo store, with and without a
// window manager, through keys and clicks only: a cash sale rung up, then the
// cashier's cash-up counted through the keypad and printed; a right the
// cashier lacks refused; the e-archive item after a restart with e-archive
// sending on; the sales reports through their filters, the chooser and the
// preview; the transfer and document lists, the item-based report with the
// ERP's balances and the promotion report.

namespace {

// Window names as the control map reports them. They are matched as plain strings, so a renamed
// form shows up here as a wait that fails, not as a build error.
const QString kConfig = QStringLiteral("formClientConfig");
const QString kLogin = QStringLiteral("formCashierLogin");
const QString kMain = QStringLiteral("formMain");
const QString kSales = QStringLiteral("formSalesTransactions");
const QString kMessage = QStringLiteral("TfmMessageBox");
const QString kReports = QStringLiteral("formReportsMenu");
const QString kCashUp = QStringLiteral("formCashierPaymentRpt");
const QString kEntry = QStringLiteral("edtEntrance");

// The seven entries expected whatever the e-archive settings are. The e-archive label is left out
// because its presence depends on the sending parameters, and the cash-up test checks it on its
// own.
const QStringList kItems = {
    QStringLiteral("lblMenu_GenelSatRpr"),   QStringLiteral("lblMenu_BelgeBazliSatisRaporu"),
    QStringLiteral("lblMenu_MlzSatRpr"),     QStringLiteral("lblMenu_SatisElemanRaporu"),
    QStringLiteral("lblMenu_AktarimRaporu"), QStringLiteral("lblMenu_PromosyonRaporu"),
    QStringLiteral("lblMenu_KasiyerHspAlma")};

// Formats a number the way the till's fields show it, with two decimals and a comma: 40 gives
// "40,00" and -47.5 gives "-47,50". No thousands separator is put in, so 1234.5 gives "1234,50".
QString Amount(double v)
{
    return QString::number(v, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

// The bool parameter says whether the session runs with a window manager. googletest builds a new
// fixture object for each test and parameter, so each run has its own session and demo store, and
// nothing seeded in one test reaches another.
class ReportsThroughX : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        QString error;
        XSession::Options o;
        // Has to be set before Start, which takes the options.
        o.windowManager = GetParam();
        ASSERT_TRUE(m_x.Start(o, error)) << error.toStdString();
        ASSERT_TRUE(m_x.MakeDemoStore(error)) << error.toStdString();
        // The existing deployment file is loaded, given one more value and written back, so its
        // other settings stay. This needs the demo store's home folder first and has to be done
        // before a test starts the till.
        IniFile deployment;
        const QString path = QDir(m_x.Home()).filePath(QStringLiteral("Deployment.cfg"));
        deployment.Load(path);
        deployment.SetValue(QStringLiteral("Deployment"), QStringLiteral("PrintPdfFolder"),
                            Prints());
        ASSERT_TRUE(deployment.Save(path, true));
    }
    void TearDown() override
    {
        // Non-fatal EXPECT failures count here as well, so the session's report is made for any
        // failed run and skipped for a passing one.
        if (HasFailure())
            m_x.ReportFailure();
    }
    // A failed ASSERT only leaves the function it stands in. Callers therefore wrap this helper,
    // and the other void helpers below, in ASSERT_NO_FATAL_FAILURE; without it a test would carry
    // on with rows that were not seeded.
    void Exec(const QString &sql)
    {
        QString error;
        ASSERT_TRUE(m_x.StoreExec(sql, error)) << sql.toStdString() << ": " << error.toStdString();
    }
    // A value that is NULL or not numeric becomes 0, so a SUM over no rows reads as 0 and has to
    // be told apart from a real total by the caller.
    double Number(const QString &sql) { return m_x.StoreValue(sql).toDouble(); }
    QString Prints() const { return QDir(m_x.Home()).filePath(QStringLiteral("Prints")); }
    // Oldest first.
    QStringList Pdfs() const
    {
        // QDir::Time alone puts the newest first; Reversed turns that round, so constLast() is the
        // latest print. A folder that does not exist yet gives an empty list, which makes a count
        // of 0 before the first print.
        return QDir(Prints()).entryList({QStringLiteral("*.pdf")}, QDir::Files,
                                        QDir::Time | QDir::Reversed);
    }
    QString PdfText(const QString &name) const
    {
        // The "-" argument sends the text to standard output. simplified() then folds line breaks
        // and the column padding of -layout into single blanks, which is why expected texts such
        // as "2x 50,00 TRY 100,00" are written with one blank between columns.
        QProcess p;
        p.start(QStringLiteral("pdftotext"),
                {QStringLiteral("-layout"), QDir(Prints()).filePath(name), QStringLiteral("-")});
        // Also false when the tool cannot be started. The text returned then matches none of the
        // expected strings, so the check on the print fails and shows this as the reason.
        if (!p.waitForFinished(60000))
            return QStringLiteral("<pdftotext did not run>");
        return QString::fromUtf8(p.readAllStandardOutput()).simplified();
    }

    // Starts the till and signs in cashier 0001. The configuration window is confirmed only on the
    // first start in a store; a test that restarts the till passes false, because waiting for that
    // window again would time out.
    void LogIn(bool firstStart)
    {
        QString error;
        ASSERT_TRUE(m_x.StartTill(error)) << error.toStdString();
        if (firstStart) {
            ASSERT_TRUE(m_x.WaitForActive(kConfig));
            ASSERT_TRUE(m_x.Click(kConfig, QStringLiteral("btnOk")));
        }
        ASSERT_TRUE(m_x.WaitForFocus(kLogin, QStringLiteral("edtKasiyerKodu")));
        ASSERT_TRUE(m_x.Type(QStringLiteral("0001")));
        // The focus is awaited before typing the password, as keys sent too early would still land
        // in the code field.
        ASSERT_TRUE(m_x.WaitForFocus(kLogin, QStringLiteral("edtKasiyerSifresi")));
        ASSERT_TRUE(m_x.Type(QStringLiteral("123456")));
        ASSERT_TRUE(m_x.WaitForActive(kMain, 30000));
    }
    void OpenReports()
    {
        // The main menu's entry carries the same control name as the general sales report inside
        // the reports menu; only the window name tells the two apart.
        ASSERT_TRUE(m_x.Click(kMain, QStringLiteral("lblMenu_GenelSatRpr")));
        ASSERT_TRUE(m_x.WaitForActive(kReports));
    }
    // The keypad's keys, one touch each; "\n" is its Enter.
    void Keypad(const QString &window, const QString &keys)
    {
        // Each character becomes one click on a key label. The zero key is numbered 10, so "50\n"
        // clicks lblNormal_5, lblNormal_10 and lblOzel_Enter. Only digits and "\n" are mapped by
        // the keys used here; another character would look for a label made of the prefix and that
        // character.
        for (QChar c : keys) {
            const QString key = c == QLatin1Char('\n')  ? QStringLiteral("lblOzel_Enter")
                                : c == QLatin1Char('0') ? QStringLiteral("lblNormal_10")
                                                        : QStringLiteral("lblNormal_") + c;
            ASSERT_TRUE(m_x.Click(window, key)) << key.toStdString();
        }
    }
    void TypeIntoCell(const QString &grid, int row, const QString &column, const QString &keys)
    {
        // The click selects the cell the keypad will write to, so it must succeed before the first
        // key. The closing "\n" in the callers' strings is what enters the value.
        ASSERT_TRUE(m_x.ClickCell(kCashUp, grid, row, column)) << column.toStdString();
        ASSERT_NO_FATAL_FAILURE(Keypad(kCashUp, keys));
    }

    // Held by value, so the session lasts exactly as long as the fixture object and is still there
    // when TearDown asks for the failure report.
    XSession m_x;
};

} // namespace

TEST_P(ReportsThroughX, TheCashUpCountsTheHandedOverMoneyAndADeniedReportStaysShut)
{
    // The cashier may not see the sales report (right 15) but counts his cash.
    const QString auth = m_x.StoreValue(QStringLiteral("SELECT AUTH FROM BV_USERS WHERE CODE = "
                                                       "'0001' AND TYPE_ = 2"))
                             .toString();
    // Makes sure the string reaches past the position written below, so the index cannot fall
    // outside it.
    ASSERT_GE(auth.size(), 51);
    QString denied = auth;
    // Rights are counted from 1 and the string from 0, so right 15 is index 14. A '1' takes the
    // right away; the list test below writes '0' to grant one.
    denied[14] = QLatin1Char('1');
    ASSERT_NO_FATAL_FAILURE(Exec(QStringLiteral("UPDATE BV_USERS SET AUTH = '%1' WHERE CODE = "
                                                "'0001'")
                                     .arg(denied)));
    // A card collection of today on a bank account, as the installment screen books it.
    ASSERT_NO_FATAL_FAILURE(Exec(
        QStringLiteral("INSERT INTO BV_STPAYMENT (STFICHEREF, TYPE_, PAYMENTTYPE, TOTAL, CURTOTAL, "
                       "BNACCREF, CASHIERCODE, DATE_) VALUES (0, 15, 1, 40, 40, 101, '0001', '%1')")
            .arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd 09:00:00.000")))));

    ASSERT_NO_FATAL_FAILURE(LogIn(true));
    ASSERT_TRUE(m_x.Click(kMain, QStringLiteral("lblMenu_SatisIslemleri")));
    ASSERT_TRUE(m_x.WaitForFocus(kSales, kEntry));
    ASSERT_TRUE(m_x.Scan(QStringLiteral("8691234010013")));
    // Both conditions are needed: the stored line shows that the barcode was taken, the empty
    // entry field that the screen is ready for the payment touch.
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &m) {
        return Number(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTLINE")) == 1 &&
               m.Text(kSales, kEntry).isEmpty();
    }));
    ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblPayment_Nakit")));
    // The payment has to be in the temporary table before the receipt is saved, otherwise the save
    // could be touched with nothing paid.
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) {
        return Number(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTPAYMENT")) == 1;
    }));
    ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblPayment_Kaydet")));
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &m) {
        return m.Active() == kSales &&
               Number(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE WHERE CANCELLED = 0")) == 1;
    }));
    // Read from the store instead of written as a constant, so the test does not depend on the
    // demo item's price. The check for more than 0 also catches the case of no matching row, which
    // Number turns into 0.
    const double cash = Number(
        QStringLiteral("SELECT SUM(TOTAL) FROM BV_STPAYMENT WHERE TYPE_ = 0 AND PAYMENTTYPE = 1"));
    ASSERT_GT(cash, 0);
    ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblOperation_Cikis")));
    ASSERT_TRUE(m_x.WaitForActive(kMain));
    // Taken after the sale, so whatever the sale itself may have printed is not mistaken for the
    // cash-up's page.
    const int printedBefore = int(Pdfs().size());

    // Seven reports while e-archive sending is off.
    ASSERT_NO_FATAL_FAILURE(OpenReports());
    m_x.Screenshot(QStringLiteral("01-reports-menu"));
    // EXPECT instead of ASSERT lets the loop run through, so one run names all the missing
    // entries.
    for (const QString &item : kItems)
        EXPECT_TRUE(m_x.LastMap().HasControl(kReports, item)) << item.toStdString();
    EXPECT_FALSE(m_x.LastMap().HasControl(kReports, QStringLiteral("lblMenu_EArsivAktarimRaporu")));

    // The touch that the changed AUTH string must refuse. The message box has to be closed before
    // the menu can be used again, and the menu must still be open after it.
    ASSERT_TRUE(m_x.Click(kReports, QStringLiteral("lblMenu_GenelSatRpr")));
    ASSERT_TRUE(m_x.WaitForActive(kMessage));
    EXPECT_EQ(m_x.LastMap().Text(kMessage, QStringLiteral("lbMessage")),
              QStringLiteral("Bu işlem için yetkili değilsiniz."));
    ASSERT_TRUE(m_x.Click(kMessage, QStringLiteral("lblButtons_Tamam")));
    ASSERT_TRUE(m_x.WaitForActive(kReports)) << "the menu stays";

    // The cash-up: the sale's cash and the card collection are the system's.
    ASSERT_TRUE(m_x.Click(kReports, QStringLiteral("lblMenu_KasiyerHspAlma")));
    ASSERT_TRUE(m_x.WaitForActive(kCashUp));
    // The totals are awaited, not read once, because the window can be active before its fields
    // are filled. The single row in the card grid is the seeded collection, and the count of 40 is
    // typed into it below.
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &m) {
        return m.Text(kCashUp, QStringLiteral("currEdtNakit")) == Amount(cash) &&
               m.Text(kCashUp, QStringLiteral("currEdtKrediKarti")) == Amount(40) &&
               m.Rows(kCashUp, QStringLiteral("grdKrediKarti")) == 1;
    })) << "the system totals show the day";
    m_x.Screenshot(QStringLiteral("02-cash-up"));
    const QString grid = QStringLiteral("grdBanknot");
    // Two notes of 50 and one of 5: 2 x 50 + 1 x 5 = 105 in cash. With the 40 typed into the card
    // row, 145 is handed over in all.
    ASSERT_NO_FATAL_FAILURE(TypeIntoCell(grid, 0, QStringLiteral("Adet"), QStringLiteral("2\n")));
    ASSERT_NO_FATAL_FAILURE(
        TypeIntoCell(grid, 0, QStringLiteral("Değeri"), QStringLiteral("50\n")));
    ASSERT_NO_FATAL_FAILURE(TypeIntoCell(grid, 1, QStringLiteral("Adet"), QStringLiteral("1\n")));
    ASSERT_NO_FATAL_FAILURE(TypeIntoCell(grid, 1, QStringLiteral("Değeri"), QStringLiteral("5\n")));
    ASSERT_NO_FATAL_FAILURE(TypeIntoCell(QStringLiteral("grdKrediKarti"), 0,
                                         QStringLiteral("Tutar"), QStringLiteral("40\n")));
    // The system's total less what was handed over. Were the sale 57.5, this would be 57.5 + 40 -
    // 145 = -47.5, shown as "-47,50"; a negative result means that more was counted than the
    // system expects.
    const QString fark = Amount(cash + 40 - 145);
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &m) {
        return m.Text(kCashUp, QStringLiteral("currEdtKasiyerNakit")) == Amount(105) &&
               m.Text(kCashUp, QStringLiteral("currEdtKasiyerKK")) == Amount(40) &&
               m.Text(kCashUp, QStringLiteral("currEdtFark")) == fark;
    })) << "the handed-over totals and the difference follow the keypad";
    m_x.Screenshot(QStringLiteral("03-counted"));

    ASSERT_TRUE(m_x.Click(kCashUp, QStringLiteral("lblButtons_Yazdir")));
    // Waits for the window to be active again as well as for the file, so the close button below
    // is not touched while printing still holds the screen.
    ASSERT_TRUE(m_x.WaitFor(
        [&](const ControlMapView &m) {
            return m.Active() == kCashUp && Pdfs().size() == printedBefore + 1;
        },
        30000))
        << "the cash-up printed";
    const QString printed = PdfText(Pdfs().constLast());
    // The printed page is compared with the same string as the field on screen, so the two cannot
    // drift apart unnoticed.
    EXPECT_TRUE(printed.contains(QStringLiteral("Fark Toplami ") + fark)) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("2x 50,00 TRY 100,00"))) << printed.toStdString();

    ASSERT_TRUE(m_x.Click(kCashUp, QStringLiteral("lblButtons_Kapat")));
    ASSERT_TRUE(m_x.WaitForActive(kReports));
    ASSERT_TRUE(m_x.Click(kReports, QStringLiteral("lblMenu_Cikis")));
    ASSERT_TRUE(m_x.WaitForActive(kMain));
    // The till is stopped before the parameters change and started again after, so the menu is
    // built by a program that has seen the new values from its start.
    m_x.StopTill();

    // With e-archive sending on, the eighth report is there.
    ASSERT_NO_FATAL_FAILURE(Exec(QStringLiteral(
        "UPDATE BV_EINVPARAMS SET SENDMODE = 2, INTEGRATORTYPE = 1, EARCHIVEUSER = 0")));
    ASSERT_NO_FATAL_FAILURE(LogIn(false));
    ASSERT_NO_FATAL_FAILURE(OpenReports());
    EXPECT_TRUE(m_x.LastMap().HasControl(kReports, QStringLiteral("lblMenu_EArsivAktarimRaporu")));
    for (const QString &item : kItems)
        EXPECT_TRUE(m_x.LastMap().HasControl(kReports, item)) << item.toStdString();
    m_x.Screenshot(QStringLiteral("04-reports-menu-e-archive"));
    ASSERT_TRUE(m_x.Click(kReports, QStringLiteral("lblMenu_Cikis")));
    ASSERT_TRUE(m_x.WaitForActive(kMain));
}

// The general sales report and the salesman report of the day, each through
// its filter, the chooser and the preview; the filter stays open between runs.
TEST_P(ReportsThroughX, TheSalesReportsOpenInThePreviewAndPrint)
{
    // A completed sale of today by a salesman, paid in cash.
    const QDateTime now = QDateTime::currentDateTime();
    // Five minutes ago, but never before today: at 14:00 this is 13:55, while at 00:02 it would be
    // 23:57 of the day before and 00:00:05 is taken instead. Without that limit a run just after
    // midnight would seed a sale outside the day's report.
    const QDateTime at = std::max(now.addSecs(-300), QDateTime(now.date(), QTime(0, 0, 5)));
    const QString when = at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    ASSERT_NO_FATAL_FAILURE(
        Exec(QStringLiteral(
                 "INSERT INTO BV_STFICHE (TYPE_, CANCELLED, DOCSTATE, VATMATRAH, VATAMNT, "
                 "NETTOTAL, KSCODE, CASHIERCODE, DATE_) VALUES (0, 0, 1, 50, 7.5, 57.5, '01', "
                 "'0001', '%1')")
                 .arg(when)));
    // MAX(LOGICALREF) finds the receipt inserted just before, so the line and the payment must
    // follow it with no other receipt in between. The amounts agree across the three rows: 50 +
    // 7.5 = 57.5.
    ASSERT_NO_FATAL_FAILURE(Exec(QStringLiteral(
        "INSERT INTO BV_STLINE (STFICHEREF, LINETYPE, SALESMANCODE, NETAMOUNT, TOTAL, VATMATRAH, "
        "VATAMNT) SELECT MAX(LOGICALREF), 0, 'STC001', 1, 57.5, 50, 7.5 FROM BV_STFICHE")));
    ASSERT_NO_FATAL_FAILURE(Exec(
        QStringLiteral("INSERT INTO BV_STPAYMENT (STFICHEREF, TYPE_, PAYMENTTYPE, TOTAL, "
                       "CASHIERCODE, KSCODE, DATE_) SELECT MAX(LOGICALREF), 0, 1, 57.5, '0001', "
                       "'01', '%1' FROM BV_STFICHE")
            .arg(when)));
    // A second design of the general sales report, so the chooser lists two.
    ASSERT_NO_FATAL_FAILURE(Exec(QStringLiteral(
        "INSERT INTO BV_DESIGN (TYPE_, NAME_, TEMPLATE) SELECT 6, 'Satış Raporu (Kopya)', "
        "TEMPLATE FROM BV_DESIGN WHERE TYPE_ = 6")));
    const QString filter = QStringLiteral("formSalesRptFilter");
    const QString chooser = QStringLiteral("formUserReportsList");
    const QString preview = QStringLiteral("FormRBPreview");

    ASSERT_NO_FATAL_FAILURE(LogIn(true));
    ASSERT_NO_FATAL_FAILURE(OpenReports());
    ASSERT_TRUE(m_x.Click(kReports, QStringLiteral("lblMenu_GenelSatRpr")));
    ASSERT_TRUE(m_x.WaitForActive(filter));
    m_x.Screenshot(QStringLiteral("11-sales-report-filter"));
    ASSERT_TRUE(m_x.Click(filter, QStringLiteral("lblButtons_Tamam")));
    ASSERT_TRUE(m_x.WaitForActive(chooser));
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &m) {
        return m.Items(chooser, QStringLiteral("lvRaporlar")).size() == 2;
    })) << "two designs of the general sales report";
    ASSERT_TRUE(m_x.ClickItem(chooser, QStringLiteral("lvRaporlar"), 0));
    ASSERT_TRUE(m_x.Click(chooser, QStringLiteral("lblButtons_Tamam")));
    ASSERT_TRUE(m_x.WaitForActive(preview, 30000));
    EXPECT_EQ(m_x.LastMap().Geometry(preview).size(), m_x.LastMap().Screen().size())
        << "the preview fills the screen";
    m_x.Screenshot(QStringLiteral("12-preview"));
    ASSERT_TRUE(m_x.Click(preview, QStringLiteral("btnSonrakiSayfa")));
    ASSERT_TRUE(m_x.Wheel(preview, QStringLiteral("ppViewer"), true));
    ASSERT_TRUE(m_x.Wheel(preview, QStringLiteral("ppViewer"), false));
    ASSERT_TRUE(m_x.Click(preview, QStringLiteral("edtZoom")));
    // Selects the old zoom text so that typing replaces it instead of adding to it.
    ASSERT_TRUE(m_x.Key(QStringLiteral("ctrl+a")));
    ASSERT_TRUE(m_x.Type(QStringLiteral("75")));
    ASSERT_TRUE(m_x.Key(QStringLiteral("Return")));
    // The field turning from the typed "75" into "75 %" shows that the value was taken and not
    // merely typed.
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &m) {
        return m.Text(preview, QStringLiteral("edtZoom")) == QLatin1String("75 %");
    }));
    ASSERT_TRUE(m_x.Click(preview, QStringLiteral("btnButunSayfa")));

    // "Excel olarak kaydet" as an xlsx file, its type chosen in the dialog.
    ASSERT_TRUE(m_x.Click(preview, QStringLiteral("btnExcelOlarakKaydet")));
    ASSERT_TRUE(m_x.WaitForFocus(QStringLiteral("formSaveFile"), QStringLiteral("fileNameEdit")));
    ASSERT_TRUE(m_x.Key(QStringLiteral("ctrl+a")));
    ASSERT_TRUE(m_x.Type(QStringLiteral("rapor.xlsx")));
    // Tabs towards the file type box without relying on its place in the tab order. The loop gives
    // up after 12 steps, and the short pause lets the focus move before it is read again; the
    // assertion after it tells a found box from a loop that ran out.
    for (int i = 0; i < 12 && m_x.Map().Focus() != QLatin1String("fileTypeCombo"); ++i) {
        ASSERT_TRUE(m_x.Key(QStringLiteral("Tab")));
        m_x.Settle(150);
    }
    ASSERT_EQ(m_x.Map().Focus(), QStringLiteral("fileTypeCombo"));
    ASSERT_TRUE(m_x.Key(QStringLiteral("Down")));
    ASSERT_TRUE(m_x.Key(QStringLiteral("Return")));
    // The name was typed without a folder, and the file is looked for one level above the
    // session's home folder.
    const QString sheet = QDir(m_x.Home()).filePath(QStringLiteral("../rapor.xlsx"));
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &m) {
        // A missing file has size 0 in QFileInfo, so this waits for existence and content at once.
        // The object is made anew on each poll, which keeps an earlier, cached size from being
        // read.
        return m.Active() == preview && QFileInfo(sheet).size() > 0;
    })) << "the sheet is written";
    QProcess csv;
    csv.start(QStringLiteral("xlsx2csv"), {sheet});
    ASSERT_TRUE(csv.waitForFinished(60000));
    const QString cells = QString::fromUtf8(csv.readAllStandardOutput());
    // The sheet gives the amount as 57.5 with a point, while the printed page below shows the same
    // amount as 57,50.
    EXPECT_TRUE(cells.contains(QStringLiteral("Nakit")) && cells.contains(QStringLiteral("57.5")))
        << cells.toStdString();

    // Space prints, Esc closes; the filter is still there.
    const int printed = int(Pdfs().size());
    // Touches the page view first, so the space key goes there and not to a control used before.
    ASSERT_TRUE(m_x.Click(preview, QStringLiteral("ppViewer")));
    ASSERT_TRUE(m_x.Key(QStringLiteral("space")));
    ASSERT_TRUE(
        m_x.WaitFor([&](const ControlMapView &) { return Pdfs().size() == printed + 1; }, 30000));
    const QString report = PdfText(Pdfs().constLast());
    EXPECT_TRUE(report.contains(QStringLiteral("Nakit *57,50"))) << report.toStdString();
    ASSERT_TRUE(m_x.Key(QStringLiteral("Escape")));
    ASSERT_TRUE(m_x.WaitForActive(filter)) << "the filter stays open";

    // With Ctrl held at the chooser's "Tamam" the report goes to the printer.
    ASSERT_TRUE(m_x.Click(filter, QStringLiteral("lblButtons_Tamam")));
    ASSERT_TRUE(m_x.WaitForActive(chooser));
    ASSERT_TRUE(m_x.ClickItem(chooser, QStringLiteral("lvRaporlar"), 0));
    // Ctrl stays down until the till has taken the touch: it asks the keyboard then.
    ASSERT_TRUE(m_x.KeyDown(QStringLiteral("ctrl")));
    // The outcome is kept instead of asserted on the spot. An ASSERT would leave the test with
    // Ctrl still pressed in the session, so the key is released first and the result checked
    // after. If the click fails, && skips the wait.
    const bool clicked =
        m_x.Click(chooser, QStringLiteral("lblButtons_Tamam")) &&
        m_x.WaitFor([&](const ControlMapView &m) { return m.WindowCount(chooser) == 0; });
    ASSERT_TRUE(m_x.KeyUp(QStringLiteral("ctrl")));
    ASSERT_TRUE(clicked);
    ASSERT_TRUE(m_x.WaitFor(
        [&](const ControlMapView &m) {
            return m.Active() == filter && Pdfs().size() == printed + 2;
        },
        30000))
        << "printed without the preview";
    // The file count alone would not show whether a preview had opened on the way.
    EXPECT_EQ(m_x.LastMap().WindowCount(preview), 0);
    ASSERT_TRUE(m_x.Click(filter, QStringLiteral("lblButtons_Vazgec")));
    ASSERT_TRUE(m_x.WaitForActive(kReports));

    // The salesman report of the day: its single design opens in the preview.
    const QString salesmen = QStringLiteral("formSalesManRptFilter");
    ASSERT_TRUE(m_x.Click(kReports, QStringLiteral("lblMenu_SatisElemanRaporu")));
    ASSERT_TRUE(m_x.WaitForFocus(salesmen, QStringLiteral("edtSaticiKodu")));
    ASSERT_TRUE(m_x.Click(salesmen, QStringLiteral("lblButtons_Tamam")));
    ASSERT_TRUE(m_x.WaitForActive(preview, 30000));
    m_x.Screenshot(QStringLiteral("13-salesman-preview"));
    ASSERT_TRUE(m_x.Click(preview, QStringLiteral("ppViewer")));
    ASSERT_TRUE(m_x.Key(QStringLiteral("space")));
    ASSERT_TRUE(
        m_x.WaitFor([&](const ControlMapView &) { return Pdfs().size() == printed + 3; }, 30000));
    const QString rows = PdfText(Pdfs().constLast());
    // The row carries the seeded salesman code, the line's NETAMOUNT of 1 and its TOTAL of 57.5.
    // The receipt, its line and its payment must all be there for the row to come out like this.
    EXPECT_TRUE(rows.contains(QStringLiteral("STC001 Ahmet Kaya $1,00 $57,50 1 $57,50")))
        << rows.toStdString();
    ASSERT_TRUE(m_x.Key(QStringLiteral("Escape")));
    ASSERT_TRUE(m_x.WaitForActive(salesmen));
    ASSERT_TRUE(m_x.Click(salesmen, QStringLiteral("lblButtons_Vazgec")));
    ASSERT_TRUE(m_x.WaitForActive(kReports));
    ASSERT_TRUE(m_x.Click(kReports, QStringLiteral("lblMenu_Cikis")));
    ASSERT_TRUE(m_x.WaitForActive(kMain));
}

// Runs each test of the fixture twice, with true named "openbox" and false named "bare".
// googletest allows only letters, digits and underscores in these names, and they must differ from
// each other.
INSTANTIATE_TEST_SUITE_P(WindowManager, ReportsThroughX, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool> &i) {
                             return std::string(i.param ? "openbox" : "bare");
                         });

// The lists of the reports menu and the item-based and promotion reports, on
// the window manager, with the integration web service as a process on the
// demo's address.
class ReportListsThroughX : public ReportsThroughX
{
};

// One long run through the lists and reports in a single till session. The seeded rows, the
// service process and the print count are shared by the later steps, so moving a step changes what
// the following ones find.
TEST_P(ReportListsThroughX, TransferAndDocumentListsItemBalancesAndPromotions)
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime at = std::max(now.addSecs(-300), QDateTime(now.date(), QTime(0, 0, 5)));
    const QString when = at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    // Ties the seeded receipt to the service's answer: the same value goes into CONTROLGUID in the
    // store and into the reply, which is how the error text can find its receipt.
    const QString refused = QStringLiteral("{00000000-0000-0000-0000-0000000000A1}");
    // Takes whichever demo item has the lowest positive reference. An empty result converts to 0,
    // which the assertion below rejects.
    const int item = m_x.StoreValue(QStringLiteral("SELECT MIN(ITEMREF) FROM BV_ITEMS WHERE "
                                                   "ITEMREF > 0"))
                         .toInt();
    ASSERT_GT(item, 0);
    const QString itemName =
        m_x.StoreValue(
               QStringLiteral("SELECT MIN(ITEMNAME) FROM BV_ITEMS WHERE ITEMREF = %1").arg(item))
            .toString();
    // A sale the ERP refused, with a line of a demo item, and a return it took.
    ASSERT_NO_FATAL_FAILURE(Exec(
        QStringLiteral("INSERT INTO BV_STFICHE (TYPE_, CANCELLED, LOGOFICHEREF, CONTROLGUID, "
                       "NETTOTAL, REPORTNETTOTAL, KSCODE, CASHIERCODE, RECEIPTNR, STOPTIME, "
                       "DATE_) VALUES (0, 0, 0, '%1', 40, 40, '01', '0001', 'R-RED', '10:00:00', "
                       "'%2')")
            .arg(refused, when)));
    // Attaches the line through MAX(LOGICALREF), so it has to run before the return is inserted;
    // after it, the line would hang on the return.
    ASSERT_NO_FATAL_FAILURE(Exec(
        QStringLiteral("INSERT INTO BV_STLINE (STFICHEREF, LINETYPE, ITEMREF, BARCODE, AMOUNT, "
                       "NETAMOUNT, PRICE, TOTAL) SELECT MAX(LOGICALREF), 0, %1, 'E2E1', 2, 2, 20, "
                       "40 FROM BV_STFICHE")
            .arg(item)));
    // The return is stored with a positive 25. The minus sign expected in the document list and
    // its sheet comes from the report, not from this row.
    ASSERT_NO_FATAL_FAILURE(Exec(
        QStringLiteral("INSERT INTO BV_STFICHE (TYPE_, CANCELLED, LOGOFICHEREF, NETTOTAL, "
                       "REPORTNETTOTAL, KSCODE, CASHIERCODE, RECEIPTNR, STOPTIME, DATE_) VALUES "
                       "(2, 0, 77, 25, 25, '01', '0001', 'R-IADE', '10:05:00', '%1')")
            .arg(when)));
    ASSERT_NO_FATAL_FAILURE(Exec(QStringLiteral(
        "INSERT INTO BV_PROMOTION (TYPE_, LINETYPE, PAYMENTTYPE, DISCTYPE, DESCRIPTION_, "
        "DISCRATE) VALUES (1, 4, 1, 0, 'E2E Reyon Kurali', 15)")));
    QString auth =
        m_x.StoreValue(QStringLiteral("SELECT AUTH FROM BV_USERS WHERE CODE = '0001'")).toString();
    // Pads a short string with '0' to 24 characters so that index 23, right 24, exists; a longer
    // string is left as it is. The '0' written there grants the right.
    auth = auth.leftJustified(24, QLatin1Char('0'));
    auth[23] = QLatin1Char('0');
    ASSERT_NO_FATAL_FAILURE(
        Exec(QStringLiteral("UPDATE BV_USERS SET AUTH = '%1' WHERE CODE = '0001'").arg(auth)));

    // The service logs the refusal and answers the balances after two seconds.
    const QByteArray script = QStringLiteral(
                                  R"({"operations": {
  "LogodanLogBilgisiGetir": {"dataset": {"table": "Table", "columns": ["CONTROLGUID", "DESCRIPTION"],
      "rows": [["%1", "Satır 1\r\nHata Mesaji: Cari hesap bulunamadı"]]}},
  "LogodanMalzemeBakiyeGetir": {"delay": 2000, "dataset": {"table": "Table",
      "columns": ["AMBARNO", "AMBARACIKLAMASI", "TOTAL", "REEL_TOTAL", "STOCKREF"],
      "rows": [["0", "Merkez", "40", "37,5", "%2"]]}}}})")
                                  .arg(refused)
                                  .arg(item)
                                  .toUtf8();
    // Held by pointer so the service can be stopped in the middle of the test by reset(). It
    // starts before the till, and the check below tells an occupied port from a failing report.
    auto office = std::make_unique<FakeServiceProcess>(script, QStringList{}, 8089);
    ASSERT_TRUE(office->Ok()) << "port 8089 of the demo's integration service is taken: "
                              << office->Errors().toStdString();

    ASSERT_NO_FATAL_FAILURE(LogIn(true));
    ASSERT_NO_FATAL_FAILURE(OpenReports());

    // "Belge Aktarım Raporu", the refused ones: the sale with the service's text.
    const QString transfers = QStringLiteral("formFicheLogViewer");
    ASSERT_TRUE(m_x.Click(kReports, QStringLiteral("lblMenu_AktarimRaporu")));
    ASSERT_TRUE(m_x.WaitForActive(transfers));
    ASSERT_TRUE(m_x.Click(transfers, QStringLiteral("cmbAktarimDurumu")));
    m_x.Settle(300);
    // Two steps down from the state the box opens on lead to the refused documents. The pause
    // before them gives the list time to open.
    ASSERT_TRUE(m_x.Key(QStringLiteral("Down")));
    ASSERT_TRUE(m_x.Key(QStringLiteral("Down")));
    ASSERT_TRUE(m_x.Key(QStringLiteral("Return")));
    // The opened list is a window of its own. Until no window class contains "ComboBox", the next
    // touch could land on the list instead of the report button.
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &m) {
        for (const QJsonValue &w : m.Root().value(QStringLiteral("windows")).toArray()) {
            if (w.toObject()
                    .value(QStringLiteral("class"))
                    .toString()
                    .contains(QLatin1String("ComboBox")))
                return false;
        }
        return m.Active() == transfers;
    })) << "the list of states is closed";
    ASSERT_TRUE(m_x.Click(transfers, QStringLiteral("lblButtons_RaporAl")));
    // Finds a row by its receipt number and gives -1 if there is none; the first match wins. It
    // reads the last map, also when called inside a wait, so the row it returns is only good for a
    // map showing the same state of the grid.
    const auto rowOf = [&](const QString &window, const QString &grid, const QString &receipt) {
        const ControlMapView m = m_x.LastMap();
        for (int i = 0; i < m.Items(window, grid).size(); ++i) {
            if (m.CellText(window, grid, i, QStringLiteral("Fiş No")) == receipt)
                return i;
        }
        return -1;
    };
    // The rows first, then the service's texts on those not transferred.
    EXPECT_TRUE(m_x.WaitFor(
        [&](const ControlMapView &m) {
            const int red = rowOf(transfers, QStringLiteral("grdLog"), QStringLiteral("R-RED"));
            return m.Active() == transfers && red >= 0 &&
                   m.CellText(transfers, QStringLiteral("grdLog"), red,
                              QStringLiteral("Hata Mesajı"))
                           .trimmed() == QStringLiteral("Cari hesap bulunamadı");
        },
        30000))
        << m_x.LastMap().Rows(transfers, QStringLiteral("grdLog")) << " rows: "
        << m_x.LastMap()
               .Items(transfers, QStringLiteral("grdLog"))
               .join(QLatin1Char('|'))
               .toStdString();
    m_x.Screenshot(QStringLiteral("21-transfer-report"));
    EXPECT_EQ(rowOf(transfers, QStringLiteral("grdLog"), QStringLiteral("R-IADE")), -1)
        << "the return reached the ERP";
    ASSERT_TRUE(m_x.Click(transfers, QStringLiteral("lblButtons_Kapat")));
    ASSERT_TRUE(m_x.WaitForActive(kReports));

    // "Belge Bazlı Satış Raporu": the return negative, the list to a sheet.
    const QString documents = QStringLiteral("formDocumentBasedReport");
    ASSERT_TRUE(m_x.Click(kReports, QStringLiteral("lblMenu_BelgeBazliSatisRaporu")));
    ASSERT_TRUE(m_x.WaitForActive(documents));
    ASSERT_TRUE(m_x.Click(documents, QStringLiteral("lblButtons_RaporAl")));
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &m) {
        return m.Rows(documents, QStringLiteral("grdBelgeler")) >= 2;
    }));
    m_x.Screenshot(QStringLiteral("22-document-list"));
    // The row index is found once and used for the amount, the context menu and the preview
    // button, so the grid must keep its order until the last of them.
    const int ret = rowOf(documents, QStringLiteral("grdBelgeler"), QStringLiteral("R-IADE"));
    ASSERT_GE(ret, 0) << m_x.LastMap().Dump().toStdString();
    EXPECT_EQ(m_x.LastMap().CellText(documents, QStringLiteral("grdBelgeler"), ret,
                                     QStringLiteral("Net Tutar")),
              QStringLiteral("-25,00"));
    const QRect cell = m_x.LastMap().GridCell(documents, QStringLiteral("grdBelgeler"), ret,
                                              QStringLiteral("Fiş No"));
    // Guards the touch: the centre of an invalid rectangle would still be a point, and the click
    // would hit something else.
    ASSERT_TRUE(cell.isValid());
    // The plain click selects the row before the context menu is opened on it.
    ASSERT_TRUE(m_x.ClickAt(cell.center()));
    ASSERT_TRUE(m_x.RightClickAt(cell.center()));
    ASSERT_TRUE(m_x.ClickMenuItem(QStringLiteral("Gönder")));
    ASSERT_TRUE(m_x.ClickMenuItem(QStringLiteral("Excele Gönder")));
    ASSERT_TRUE(m_x.WaitForFocus(QStringLiteral("formSaveFile"), QStringLiteral("fileNameEdit")));
    ASSERT_TRUE(m_x.Key(QStringLiteral("ctrl+a")));
    ASSERT_TRUE(m_x.Type(QStringLiteral("belgeler.xlsx")));
    ASSERT_TRUE(m_x.Key(QStringLiteral("Return")));
    ASSERT_TRUE(m_x.WaitForActive(kMessage)) << "the question to open the file";
    // Declines the offer to open the file, so no other program comes up over the till.
    ASSERT_TRUE(m_x.Click(kMessage, QStringLiteral("lblButtons_Vazgec")));
    ASSERT_TRUE(m_x.WaitForActive(documents));
    const QString sheet = QDir(m_x.Home()).filePath(QStringLiteral("../belgeler.xlsx"));
    QProcess csv;
    csv.start(QStringLiteral("xlsx2csv"), {sheet});
    ASSERT_TRUE(csv.waitForFinished(60000));
    const QStringList lines =
        QString::fromUtf8(csv.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // One heading line plus one line per grid row; the empty piece after the last line break is
    // dropped by the split. With only the two seeded receipts in the list this would be 3 lines.
    EXPECT_EQ(lines.size(), m_x.LastMap().Rows(documents, QStringLiteral("grdBelgeler")) + 1)
        << lines.join(QLatin1Char('|')).toStdString();
    const auto returnLine = std::find_if(lines.cbegin(), lines.cend(), [](const QString &l) {
        return l.contains(QStringLiteral("R-IADE"));
    });
    // Must hold before the iterator is read on the next line, since cend() points at nothing.
    ASSERT_NE(returnLine, lines.cend());
    EXPECT_TRUE(returnLine->contains(QStringLiteral("-25"))) << returnLine->toStdString();

    // The row's button opens the receipt's preview.
    const QRect button = m_x.LastMap().GridCell(documents, QStringLiteral("grdBelgeler"), ret,
                                                QStringLiteral("Önizleme"));
    ASSERT_TRUE(button.isValid());
    ASSERT_TRUE(m_x.ClickAt(button.center()));
    ASSERT_TRUE(m_x.WaitForActive(QStringLiteral("formFicheLinesPreview")));
    ASSERT_TRUE(m_x.Key(QStringLiteral("Escape")));
    ASSERT_TRUE(m_x.WaitForActive(documents));
    ASSERT_TRUE(m_x.Click(documents, QStringLiteral("lblButtons_Kapat")));
    ASSERT_TRUE(m_x.WaitForActive(kReports));

    // "Malzeme Bazlı Satış Raporu" with the balances: the wait panel while the
    // service takes its time, then the balance design's page.
    const QString items = QStringLiteral("formMaterialSalesRptFilter");
    const QString chooser = QStringLiteral("formUserReportsList");
    const QString preview = QStringLiteral("FormRBPreview");
    ASSERT_TRUE(m_x.Click(kReports, QStringLiteral("lblMenu_MlzSatRpr")));
    ASSERT_TRUE(m_x.WaitForActive(items));
    ASSERT_TRUE(m_x.Click(items, QStringLiteral("chkBoxMalzemeBakiyeleriGosterilsin")));
    // The touch on the box is confirmed before "Tamam", or the report could start without asking
    // the service for balances.
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &m) {
        return m.ControlObject(items, QStringLiteral("chkBoxMalzemeBakiyeleriGosterilsin"))
            .value(QStringLiteral("checked"))
            .toBool();
    })) << "the balances asked for";
    ASSERT_TRUE(m_x.Click(items, QStringLiteral("lblButtons_Tamam")));
    // The panel is visible only while the answer is held back, so the delay in the service's
    // script must stay long enough for this poll to catch it. The name is matched in part.
    EXPECT_TRUE(m_x.WaitFor([&](const ControlMapView &m) {
        for (const QString &w : m.Windows()) {
            if (w.contains(QLatin1String("WaitPanel")))
                return true;
        }
        return false;
    })) << "the wait panel while the ERP answers";
    m_x.Screenshot(QStringLiteral("23-balances-wait"));
    ASSERT_TRUE(m_x.WaitForActive(chooser, 30000));
    // Picked by its name, not its position, because the next checks need the design that prints
    // balances.
    ASSERT_TRUE(
        m_x.ClickItem(chooser, QStringLiteral("lvRaporlar"), QStringLiteral("Malzeme Bakiyeleri")));
    ASSERT_TRUE(m_x.Click(chooser, QStringLiteral("lblButtons_Tamam")));
    ASSERT_TRUE(m_x.WaitForActive(preview, 30000));
    // Baseline for the rest of the test: the balance page is +1 and the promotion page +2. The run
    // without the service in between is cancelled in the chooser and adds nothing.
    const int printed = int(Pdfs().size());
    ASSERT_TRUE(m_x.Click(preview, QStringLiteral("ppViewer")));
    ASSERT_TRUE(m_x.Key(QStringLiteral("space")));
    ASSERT_TRUE(
        m_x.WaitFor([&](const ControlMapView &) { return Pdfs().size() == printed + 1; }, 30000));
    const QString balances = PdfText(Pdfs().constLast());
    // The item name goes through simplified() because PdfText has folded its blanks the same way.
    // The service's "37,5" appears on the page as "37,50".
    EXPECT_TRUE(balances.contains(itemName.simplified()) &&
                balances.contains(QStringLiteral("37,50")))
        << balances.toStdString();
    ASSERT_TRUE(m_x.Key(QStringLiteral("Escape")));
    ASSERT_TRUE(m_x.WaitForActive(items));

    // With the service gone: the notice, then the report without balances.
    office.reset();
    ASSERT_TRUE(m_x.Click(items, QStringLiteral("lblButtons_Tamam")));
    ASSERT_TRUE(m_x.WaitForActive(kMessage, 30000));
    EXPECT_EQ(m_x.LastMap().Text(kMessage, QStringLiteral("lbMessage")),
              QStringLiteral("Merkeze bağlantı kurulamadı."));
    ASSERT_TRUE(m_x.Click(kMessage, QStringLiteral("lblButtons_Tamam")));
    // The failed request must not end the report: after the notice is closed the chooser still
    // opens.
    ASSERT_TRUE(m_x.WaitForActive(chooser));
    ASSERT_TRUE(m_x.Click(chooser, QStringLiteral("lblButtons_Vazgec")));
    ASSERT_TRUE(m_x.WaitForActive(items));
    ASSERT_TRUE(m_x.Click(items, QStringLiteral("lblButtons_Vazgec")));
    ASSERT_TRUE(m_x.WaitForActive(kReports));

    // "Aktif Promosyon Raporu": the chooser at once, the rule on the page.
    ASSERT_TRUE(m_x.Click(kReports, QStringLiteral("lblMenu_PromosyonRaporu")));
    ASSERT_TRUE(m_x.WaitForActive(preview, 30000)) << "its single design opens in the preview";
    ASSERT_TRUE(m_x.Click(preview, QStringLiteral("ppViewer")));
    ASSERT_TRUE(m_x.Key(QStringLiteral("space")));
    ASSERT_TRUE(
        m_x.WaitFor([&](const ControlMapView &) { return Pdfs().size() == printed + 2; }, 30000));
    const QString promotions = PdfText(Pdfs().constLast());
    // The page must show both the rule's kind in words and the description seeded above, so a page
    // with only headings does not pass.
    EXPECT_TRUE(promotions.contains(QStringLiteral("Reyon Bazında İndirim")) &&
                promotions.contains(QStringLiteral("E2E Reyon Kurali")))
        << promotions.toStdString();
    ASSERT_TRUE(m_x.Key(QStringLiteral("Escape")));
    ASSERT_TRUE(m_x.WaitForActive(kReports));
    ASSERT_TRUE(m_x.Click(kReports, QStringLiteral("lblMenu_Cikis")));
    ASSERT_TRUE(m_x.WaitForActive(kMain));
}

// Only the run with a window manager. The tests belong to a fixture class of their own because a
// parameter list applies to a whole fixture, and the base fixture is also run without one.
INSTANTIATE_TEST_SUITE_P(WindowManager, ReportListsThroughX, ::testing::Values(true),
                         [](const ::testing::TestParamInfo<bool> &) {
                             return std::string("openbox");
                         });
