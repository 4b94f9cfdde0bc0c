#include <gtest/gtest.h>

#include <functional>

#include <QCoreApplication>
#include <QFile>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include "HeadOfficeService.h"
#include "SettingsFiles.h"
#include "XSession.h"

// The quick return as a cashier works it: the real program on a demo store and
// its head office (a SQLite file beside it), with the integration service's
// stand-in answering the checks, with and without a window manager, through
// keys, scans and clicks only.

namespace {

const QString kConfig = QStringLiteral("formClientConfig");
const QString kLogin = QStringLiteral("formCashierLogin");
const QString kMain = QStringLiteral("formMain");
const QString kSales = QStringLiteral("formSalesTransactions");
const QString kMessage = QStringLiteral("TfmMessageBox");
const QString kQuick = QStringLiteral("formQuickReturn");
const QString kSearch = QStringLiteral("formSearchFicheForQuickReturn");
const QString kCheck = QStringLiteral("formCheckCenterConnection");
const QString kReturns = QStringLiteral("formCenterQuickReturnFicheControl");
const QString kEntry = QStringLiteral("edtEntrance");
const QString kLines = QStringLiteral("grdSatirlar");
const QString kBread = QStringLiteral("8691234010013");
const QString kMilk = QStringLiteral("8691234010020");

// A demo till with its head office and the integration service's stand-in,
// and the cashier's steps on the quick return.
class QuickReturnStory
{
protected:
    // Prepares everything the till needs but does not start it, so a test can still change
    // parameters or settings. The order matters: the tool and the user update both work on the
    // program folder that MakeDemoStore has filled.
    void Begin(bool windowManager)
    {
        QString error;
        XSession::Options o;
        o.windowManager = windowManager;
        ASSERT_TRUE(m_x.Start(o, error)) << error.toStdString();
        ASSERT_TRUE(m_x.MakeDemoStore(error)) << error.toStdString();
        ASSERT_TRUE(m_office.Start()) << "port 8089 of the demo's integration service is taken";
        // The head office the demo store names: a SQLite file of the program folder.
        QProcess tool;
        tool.setProcessChannelMode(QProcess::MergedChannels);
        // The tool is found relative to the test's own binary, not the working directory. Since
        // --home is the session's folder, the file HeadOffice.db lands where Office() opens it.
        tool.start(QDir(QCoreApplication::applicationDirPath())
                       .absoluteFilePath(QStringLiteral("../../bin/BrevonRuvoDb")),
                   {QStringLiteral("create"), QStringLiteral("--server"),
                    QStringLiteral("sqlite:HeadOffice.db"), QStringLiteral("--home"), m_x.Home(),
                    QStringLiteral("--head-office"), QStringLiteral("--force")});
        ASSERT_TRUE(tool.waitForFinished(60000) && tool.exitCode() == 0) << tool.readAll().data();
        // The demo cashier holds the quick return's right himself.
        QString auth = Text(QStringLiteral("SELECT AUTH FROM BV_USERS WHERE CODE = '0001'"));
        // Padding to 35 characters makes index 34 exist before it is written. A text of 20
        // characters gains 15 zeros, and one that is already longer keeps its full length.
        auth = auth.leftJustified(35, QLatin1Char('0'));
        auth[34] = QLatin1Char('0');
        ASSERT_NO_FATAL_FAILURE(
            Exec(QStringLiteral("UPDATE BV_USERS SET AUTH = '%1' WHERE CODE = '0001'").arg(auth)));
    }
    // The failure report comes first, while the till is still up to be reported on. The named
    // database connection is global to the test process, so it is removed here; otherwise the next
    // test would find it still open on this test's file.
    void End()
    {
        if (::testing::Test::HasFailure())
            m_x.ReportFailure();
        m_x.StopTill();
        QSqlDatabase::removeDatabase(QStringLiteral("headoffice"));
    }
    void Exec(const QString &sql)
    {
        QString error;
        ASSERT_TRUE(m_x.StoreExec(sql, error)) << sql.toStdString() << ": " << error.toStdString();
    }
    // A NULL or a missing row reads as 0, since an invalid QVariant converts to it. Checks for
    // zero rows therefore use COUNT(*), which returns a row in either case.
    int Value(const QString &sql) { return m_x.StoreValue(sql).toInt(); }
    QString Text(const QString &sql) { return m_x.StoreValue(sql).toString(); }
    // A statement at the head office, or its first value.
    QVariant Office(const QString &sql)
    {
        // The connection is made on first use and found again by its name on later calls. The name
        // and options below take effect when it is opened, so they are set before open().
        QSqlDatabase db = QSqlDatabase::contains(QStringLiteral("headoffice"))
                              ? QSqlDatabase::database(QStringLiteral("headoffice"))
                              : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                                          QStringLiteral("headoffice"));
        db.setDatabaseName(QDir(m_x.Home()).filePath(QStringLiteral("HeadOffice.db")));
        // The till works on the same file from another process. With this timeout a locked
        // database is retried for up to five seconds before the statement fails.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        if (!db.isOpen() && !db.open())
            return QStringLiteral("error: ") + db.lastError().text();
        QSqlQuery q(db);
        // Failures come back as a text starting with "error: ", and a statement without a result
        // row gives an invalid QVariant. Comparing an INSERT's result with QVariant() thus proves
        // that it succeeded, and a mismatch prints the reason.
        if (!q.exec(sql))
            return QStringLiteral("error: ") + q.lastError().text();
        return q.next() ? q.value(0) : QVariant();
    }

    void OpenSalesScreen(bool firstStart = true)
    {
        QString error;
        ASSERT_TRUE(m_x.StartTill(error)) << error.toStdString();
        // The configuration window is confirmed on the first start only. After a kill and restart
        // the login is the first window, so such callers pass false.
        if (firstStart) {
            ASSERT_TRUE(m_x.WaitForActive(kConfig));
            ASSERT_TRUE(m_x.Click(kConfig, QStringLiteral("btnOk")));
        }
        ASSERT_TRUE(m_x.WaitForFocus(kLogin, QStringLiteral("edtKasiyerKodu")));
        ASSERT_TRUE(m_x.Type(QStringLiteral("0001")));
        ASSERT_TRUE(m_x.WaitForFocus(kLogin, QStringLiteral("edtKasiyerSifresi")));
        ASSERT_TRUE(m_x.Type(QStringLiteral("123456")));
        ASSERT_TRUE(m_x.WaitForActive(kMain, 30000));
        ASSERT_TRUE(m_x.Click(kMain, QStringLiteral("lblMenu_SatisIslemleri")));
        ASSERT_TRUE(m_x.WaitForFocus(kSales, kEntry));
    }
    // `documentsAfter` is the running total of saved documents in the store, not the number added
    // by this call: 1 after the sale, 2 once its return is saved. Cancelled documents and those of
    // TYPE_ 8 are left out.
    void PayCashAndSave(int documentsAfter)
    {
        ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblPayment_Nakit")));
        // The payment has to be in the temporary table before "Kaydet" is clicked. Exactly one row
        // is expected, so the document on screen must have no payment yet.
        ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) {
            return Value(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTPAYMENT")) == 1;
        }));
        ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblPayment_Kaydet")));
        ASSERT_TRUE(m_x.WaitFor(
            [&](const ControlMapView &m) {
                // The active window is checked along with the count, so that the caller's next
                // click finds the sales screen in front.
                return m.Active() == kSales &&
                       Value(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE WHERE CANCELLED = 0 "
                                            "AND TYPE_ <> 8")) == documentsAfter;
            },
            30000));
    }
    void OpenQuickReturn()
    {
        ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblOperation_Iade")));
        ASSERT_TRUE(m_x.WaitForFocus(kQuick, QStringLiteral("edtFisKodu")));
    }
    // Waits for the wait form `form` to show and to close again.
    void WaitForm(const QString &form, const QString &text)
    {
        // Two waits in a row: first the form with its expected text, then its disappearance. Call
        // it right after the input that raises the form, because the first wait has to see it
        // open.
        ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &m) {
            return m.Windows().contains(form) && m.Text(form, QStringLiteral("Label1")) == text;
        })) << "the wait form "
            << form.toStdString() << " shows";
        ASSERT_TRUE(m_x.WaitFor(
            [&](const ControlMapView &m) { return !m.Windows().contains(form); }, 15000));
    }
    // A touch on the cell of `row` under the column captioned `column`.
    bool ClickCell(const QString &window, const QString &grid, int row, const QString &column)
    {
        // Returns false instead of asserting, so a caller can wrap it in ASSERT_TRUE and stop at
        // its own line. The cell is looked up afresh on each map, because rows and columns may
        // still be settling when the window appears.
        if (!m_x.WaitForPlaced(window))
            return false;
        QPoint point;
        // Besides answering whether the cell can be hit, this stores its middle in `point`. The
        // click below therefore uses the position from the map that ended the wait.
        const auto cell = [&](const ControlMapView &m) {
            const QRect line = m.GridRow(window, grid, row);
            if (line.isEmpty() || m.Rows(window, grid) <= row)
                return false;
            for (const auto &v :
                 m.ControlObject(window, grid).value(QStringLiteral("sections")).toArray()) {
                const QJsonObject h = v.toObject();
                if (h.value(QStringLiteral("text")).toString() != column)
                    continue;
                // The column is cut to the visible part of the row, so that its middle is a spot
                // that can be touched. With x = -10 and w = 60 in a row 400 wide, left is 0 and
                // right is 50, and the click goes 25 to the right of the row's start.
                const int left = std::max(h.value(QStringLiteral("x")).toInt(), 0);
                const int right = std::min(h.value(QStringLiteral("x")).toInt() +
                                               h.value(QStringLiteral("w")).toInt(),
                                           line.width());
                point = QPoint(line.x() + (left + right) / 2, line.center().y());
                // Less than 16 pixels in view does not count as a hit, and the wait goes on. A
                // column at x = 390 in a row 400 wide shows only 10, whatever its full width.
                return right - left >= 16;
            }
            return false;
        };
        // The failure names the caption and the row, which the caller's plain ASSERT_TRUE would
        // not show.
        if (!m_x.WaitFor(cell, 10000)) {
            ADD_FAILURE() << "no cell " << column.toStdString() << " of row " << row;
            return false;
        }
        return m_x.ClickAt(point);
    }
    bool Rows(int n)
    {
        // Asks for the quick return window to be active as well as for the row count. Rows(0)
        // after a refusal thus also shows that the message box has gone.
        return m_x.WaitFor([&](const ControlMapView &m) {
            return m.Active() == kQuick && m.Rows(kQuick, kLines) == n;
        });
    }

    XSession m_x;
    HeadOfficeService m_office;
};

// The parameter says whether a window manager runs. QuickReturnStory is not a test class itself,
// which lets this fixture and the device one both combine it with TestWithParam without two gtest
// bases.
class QuickReturnThroughX : public ::testing::TestWithParam<bool>, public QuickReturnStory
{
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(Begin(GetParam())); }
    void TearDown() override { End(); }
};

} // namespace

TEST_P(QuickReturnThroughX, AScannedReceiptComesBackInPartAndSurvivesAKill)
{
    // Each test sets this before the till starts. With 2 the sale comes from the store and the
    // head office is asked about earlier returns; the next test uses 3 and loads the sale itself
    // from the head office.
    ASSERT_NO_FATAL_FAILURE(Exec(QStringLiteral("UPDATE BV_PARAMETERS SET ASKQUICKRTRN = 2")));
    ASSERT_NO_FATAL_FAILURE(OpenSalesScreen());
    for (const QString &b : {kBread, kMilk})
        ASSERT_TRUE(m_x.Scan(b));
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) {
        return Value(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTLINE")) == 2;
    }));
    ASSERT_NO_FATAL_FAILURE(PayCashAndSave(1));
    // Read while the sale is the only document in the table. Later queries have to name TYPE_,
    // because the return is stored beside it.
    const QString sale = Text(QStringLiteral("SELECT CONTROLGUID FROM BV_STFICHE"));
    const QString barcode = Text(QStringLiteral("SELECT FICHEBARCODE FROM BV_STFICHE"));
    ASSERT_EQ(barcode.size(), 16);
    // Another till has taken a return of it, which the head office holds.
    ASSERT_EQ(Office(QStringLiteral("INSERT INTO CLNT_STFICHE (TYPE_, CANCELLED, CONTROLGUID, "
                                    "PARENTCONTROLGUID) VALUES (2, 0, '%1', '%2')")
                         .arg(QUuid::createUuid().toString(QUuid::WithBraces).toUpper(), sale)),
              QVariant());

    // The head office is asked; the cashier does not go on.
    ASSERT_NO_FATAL_FAILURE(OpenQuickReturn());
    m_x.Screenshot(QStringLiteral("01-quick-return"));
    ASSERT_TRUE(m_x.Scan(barcode));
    // The wait form proves that the head office was asked. The return inserted above exists only
    // there, so the question that follows can come from nowhere else.
    ASSERT_NO_FATAL_FAILURE(
        WaitForm(kReturns, QStringLiteral("Hızlı İade Bilgileri Sorgulanıyor...")));
    ASSERT_TRUE(m_x.WaitForActive(kMessage));
    EXPECT_EQ(m_x.LastMap().Text(kMessage, QStringLiteral("lbMessage")),
              QStringLiteral("Bu fişin iadesi alınmıştır. Devam etmek istiyor musunuz ?"));
    ASSERT_TRUE(m_x.Click(kMessage, QStringLiteral("lblButtons_Vazgec")));
    ASSERT_TRUE(Rows(0)) << "nothing is loaded";

    // Asked again, and this time he goes on: the bread comes back.
    ASSERT_TRUE(m_x.Scan(barcode));
    ASSERT_NO_FATAL_FAILURE(
        WaitForm(kReturns, QStringLiteral("Hızlı İade Bilgileri Sorgulanıyor...")));
    ASSERT_TRUE(m_x.WaitForActive(kMessage));
    ASSERT_TRUE(m_x.Click(kMessage, QStringLiteral("lblButtons_Tamam")));
    // Both lines of the sale are offered. Only row 0, the bread, is ticked next, so one line must
    // reach the sales screen.
    ASSERT_TRUE(Rows(2));
    m_x.Screenshot(QStringLiteral("02-sale-loaded"));
    ASSERT_TRUE(ClickCell(kQuick, kLines, 0, QStringLiteral("Seç")));
    ASSERT_TRUE(m_x.Click(kQuick, QStringLiteral("lblButtons_Tamam")));
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &m) {
        return m.Active() == kSales &&
               Value(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTLINE")) == 1;
    }));
    // The link to the sale is already in the temporary document before anything is saved, which is
    // what the restart below relies on.
    EXPECT_EQ(Text(QStringLiteral("SELECT PARENTCONTROLGUID FROM BV_TMPSTFICHE")), sale);

    // Killed before "Kaydet": the journal brings the return back with its link.
    m_x.KillTill();
    // A restart after a kill goes straight to the login. The open return must then come back by
    // itself, without another scan of the receipt.
    ASSERT_NO_FATAL_FAILURE(OpenSalesScreen(false));
    ASSERT_TRUE(m_x.WaitFor([](const ControlMapView &m) {
        return m.Text(kSales, QStringLiteral("edtToplam")) == QLatin1String("15,00");
    })) << "the returned bread is on the screen again";
    // With the return open no second one starts, and nothing of it is lost.
    ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblOperation_Iade")));
    ASSERT_TRUE(m_x.WaitForActive(kMessage));
    EXPECT_EQ(m_x.LastMap().Text(kMessage, QStringLiteral("lbMessage")),
              QStringLiteral("Ekranda işlem varken iade işlemi yapılamaz."));
    ASSERT_TRUE(m_x.Click(kMessage, QStringLiteral("lblButtons_Tamam")));
    ASSERT_TRUE(m_x.WaitForFocus(kSales, kEntry));
    // The refused second return must leave the open one untouched: the same single line is still
    // in the temporary table.
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTLINE")), 1);
    // Two documents are expected: the sale and its return.
    ASSERT_NO_FATAL_FAILURE(PayCashAndSave(2));
    EXPECT_EQ(Text(QStringLiteral("SELECT TYPE_ || '|' || PARENTCONTROLGUID FROM BV_STFICHE "
                                  "WHERE TYPE_ = 2")),
              QStringLiteral("2|") + sale);
    // GROUP_CONCAT joins the barcodes of all the return's lines with commas. Equality with the
    // bread's barcode alone therefore also proves that the milk was not returned.
    EXPECT_EQ(Text(QStringLiteral("SELECT GROUP_CONCAT(L.BARCODE) FROM BV_STLINE L JOIN "
                                  "BV_STFICHE F ON F.LOGICALREF = L.STFICHEREF WHERE F.TYPE_ = 2")),
              kBread);

    // A second quick return: the store's own return is asked about first.
    ASSERT_NO_FATAL_FAILURE(OpenQuickReturn());
    ASSERT_TRUE(m_x.Scan(barcode));
    // No wait form is expected this time. The return saved above is in the store's own tables, and
    // the question comes up straight from there.
    ASSERT_TRUE(m_x.WaitForActive(kMessage));
    EXPECT_EQ(m_x.LastMap().Text(kMessage, QStringLiteral("lbMessage")),
              QStringLiteral("Bu fişin iadesi alınmıştır. Devam etmek istiyor musunuz ?"));
    ASSERT_TRUE(m_x.Click(kMessage, QStringLiteral("lblButtons_Vazgec")));
    ASSERT_TRUE(Rows(0)) << "nothing is loaded";
    ASSERT_TRUE(m_x.Click(kQuick, QStringLiteral("lblButtons_Vazgec")));
    ASSERT_TRUE(m_x.WaitForFocus(kSales, kEntry));
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTLINE")), 0);
}

TEST_P(QuickReturnThroughX, AHeadOfficeSaleIsReturnedInTwoPartsAndNoMore)
{
    ASSERT_NO_FATAL_FAILURE(Exec(QStringLiteral("UPDATE BV_PARAMETERS SET ASKQUICKRTRN = 3")));
    // A sale of another till of the store, as the head office holds it.
    const QString sale = QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
    const QString barcode = QStringLiteral("5555666677778888");
    // Three statements build one sale, tied together by the reference 7: three loaves at 15 and
    // one milk at 42.5 make 45 + 42.5 = 87.5, the amount of the header and of the payment.
    // RETAMOUNT starts at 0 on both lines and is the count the later checks follow.
    for (const QString &sql :
         {QStringLiteral(
              "INSERT INTO CLNT_STFICHE (LOGICALREF, TYPE_, CANCELLED, KSCODE, DATE_, "
              "FICHENO, DOCNO, NETTOTAL, FICHETYPE, DOCSTATE, CONTROLGUID, FICHEBARCODE) "
              "VALUES (7, 0, 0, '02', DATETIME('now', 'localtime'), 31, 'D-31', 87.5, 1, "
              "1, '%1', '%2')")
              .arg(sale, barcode),
          QStringLiteral(
              "INSERT INTO CLNT_STLINE (LOGICALREF, STFICHEREF, LINETYPE, ITEMREF, VARIANTREF, "
              "BARCODE, UNITCODE, AMOUNT, NETAMOUNT, PRICE, CURRSELLPRICE, VAT, TOTAL, CURRTOTAL, "
              "VATMATRAH, VATAMNT, SELLCURRCODE, SELLCURRTYPE, SELLCURRRATE, DELIVERYTYPE, "
              "RETAMOUNT) VALUES "
              "(70, 7, 0, 1001, 0, '8691234010013', 'ADET', 3, 3, 15, 15, 1, 45, 45, 44.55, 0.45, "
              "'TRY', 160, 1, 1, 0), "
              "(71, 7, 0, 1002, 0, '8691234010020', 'ADET', 1, 1, 42.5, 42.5, 1, 42.5, 42.5, "
              "42.08, 0.42, 'TRY', 160, 1, 1, 0)"),
          QStringLiteral("INSERT INTO CLNT_STPAYMENT (STFICHEREF, TYPE_, TOTAL, CURTOTAL, "
                         "TRANSCURRTYPE) VALUES (7, 0, 87.5, 87.5, 160)")})
        ASSERT_EQ(Office(sql), QVariant()) << sql.toStdString();
    ASSERT_NO_FATAL_FAILURE(OpenSalesScreen());

    // Found through the receipt search.
    ASSERT_NO_FATAL_FAILURE(OpenQuickReturn());
    ASSERT_TRUE(m_x.Click(kQuick, QStringLiteral("lblButtons_Liste")));
    ASSERT_TRUE(m_x.WaitForFocus(kSearch, QStringLiteral("edtKasaKodu")));
    // The search is confirmed with the form's own criteria, and the sale inserted above is the
    // single hit.
    ASSERT_TRUE(m_x.Click(kSearch, QStringLiteral("lblButtons_Tamam")));
    ASSERT_TRUE(m_x.WaitFor(
        [](const ControlMapView &m) { return m.Rows(kSearch, QStringLiteral("cxGrid1")) == 1; }));
    m_x.Screenshot(QStringLiteral("01-search"));
    // An empty caption selects the column without a title. Touching its cell in the found row is
    // what fetches the receipt, as the wait form shows next.
    ASSERT_TRUE(ClickCell(kSearch, QStringLiteral("cxGrid1"), 0, QString()));
    ASSERT_NO_FATAL_FAILURE(WaitForm(kCheck, QStringLiteral("Merkez bağlantısı kuruluyor...")));
    ASSERT_TRUE(Rows(2));
    m_x.Screenshot(QStringLiteral("02-head-office-sale"));

    // Two of the three loaves: ticked, lowered by one with "-".
    ASSERT_TRUE(ClickCell(kQuick, kLines, 0, QStringLiteral("Seç")));
    // Touching the quantity cell brings up its plus and minus buttons. They are not part of the
    // window until then, so the test waits for the control before clicking it.
    ASSERT_TRUE(ClickCell(kQuick, kLines, 0, QStringLiteral("İade Alınacak Miktar")));
    ASSERT_TRUE(m_x.WaitFor([](const ControlMapView &m) {
        return m.HasControl(kQuick, QStringLiteral("btnIadeMiktariEksi"));
    }));
    ASSERT_TRUE(m_x.Click(kQuick, QStringLiteral("btnIadeMiktariEksi")));
    // The buttons vanish once the quantity has been changed. Waiting for that keeps the click on
    // "Tamam" from coming while the cell is still being edited.
    ASSERT_TRUE(m_x.WaitFor([](const ControlMapView &m) {
        return !m.HasControl(kQuick, QStringLiteral("btnIadeMiktariEksi"));
    }));
    ASSERT_TRUE(m_x.Click(kQuick, QStringLiteral("lblButtons_Tamam")));
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &m) {
        return m.Active() == kSales &&
               Value(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTLINE")) == 1;
    }));
    EXPECT_EQ(Value(QStringLiteral("SELECT NETAMOUNT FROM BV_TMPSTLINE")), 2);
    // The sale itself is only at the head office, so this return is the store's first document and
    // the count is 1, not 2.
    ASSERT_NO_FATAL_FAILURE(PayCashAndSave(1));
    EXPECT_EQ(Office(QStringLiteral("SELECT GROUP_CONCAT(RETAMOUNT) FROM "
                                    "(SELECT RETAMOUNT FROM CLNT_STLINE ORDER BY LOGICALREF)"))
                  .toString(),
              QStringLiteral("2.0,0.0"));
    // Status 1 stands while part of the sale can still be returned; it becomes 2 below, when
    // nothing is left.
    EXPECT_EQ(Office(QStringLiteral("SELECT RETURNSTATUS FROM CLNT_STFICHE")).toInt(), 1);

    // The rest, by its scanned barcode: every line with what is left.
    ASSERT_NO_FATAL_FAILURE(OpenQuickReturn());
    ASSERT_TRUE(m_x.Scan(barcode));
    ASSERT_NO_FATAL_FAILURE(WaitForm(kCheck, QStringLiteral("Merkez bağlantısı kuruluyor...")));
    ASSERT_TRUE(Rows(2));
    ASSERT_TRUE(m_x.Click(kQuick, QStringLiteral("lblButtons_HepsiniSec")));
    ASSERT_TRUE(m_x.Click(kQuick, QStringLiteral("lblButtons_Tamam")));
    // One loaf and one milk are left, so both lines come over even though the bread was already
    // returned in part.
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &m) {
        return m.Active() == kSales &&
               Value(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTLINE")) == 2;
    }));
    ASSERT_NO_FATAL_FAILURE(PayCashAndSave(2));
    // Returned in all: three loaves and one milk, 3 + 1 = 4, the full amount sold.
    EXPECT_EQ(Office(QStringLiteral("SELECT SUM(RETAMOUNT) FROM CLNT_STLINE")).toDouble(), 4.0);
    EXPECT_EQ(Office(QStringLiteral("SELECT RETURNSTATUS FROM CLNT_STFICHE")).toInt(), 2);

    // A third time: nothing is left.
    ASSERT_NO_FATAL_FAILURE(OpenQuickReturn());
    ASSERT_TRUE(m_x.Scan(barcode));
    ASSERT_NO_FATAL_FAILURE(WaitForm(kCheck, QStringLiteral("Merkez bağlantısı kuruluyor...")));
    // A sale returned in full is refused with a message that offers no way to go on, unlike the
    // question asked in the first test.
    ASSERT_TRUE(m_x.WaitForActive(kMessage));
    EXPECT_EQ(m_x.LastMap().Text(kMessage, QStringLiteral("lbMessage")),
              QStringLiteral("İadesi alınmış fişin tekrar iadesi alınamaz."));
    ASSERT_TRUE(m_x.Click(kMessage, QStringLiteral("lblButtons_Tamam")));
    ASSERT_TRUE(Rows(0));
    ASSERT_TRUE(m_x.Click(kQuick, QStringLiteral("lblButtons_Vazgec")));
    ASSERT_TRUE(m_x.WaitForActive(kSales));
    // Still the two returns from before: the refused third attempt has stored nothing.
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE WHERE TYPE_ = 2")), 2);
}

// Runs each test twice and ends its name in "openbox" or "bare", so a failure shows at once
// whether a window manager was running.
INSTANTIATE_TEST_SUITE_P(WindowManager, QuickReturnThroughX, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool> &i) {
                             return std::string(i.param ? "openbox" : "bare");
                         });

namespace {

// The device modes: the till gives the return to the device the sale went
// through, which must learn which sale comes back.
class QuickReturnOnADeviceThroughX : public ::testing::TestWithParam<bool>, public QuickReturnStory
{
protected:
    // The till is stopped before its device, so it does not lose the connection while it still
    // runs. The journal goes last, when the simulator no longer writes to it; it lies in the
    // system's temporary folder and would otherwise stay behind.
    void TearDown() override
    {
        End();
        if (m_sim.state() != QProcess::NotRunning) {
            m_sim.kill();
            m_sim.waitForFinished(5000);
        }
        if (!m_journal.isEmpty())
            QFile::remove(m_journal);
    }
    // The demo till in `mode` (a "BVSettings.cfg" switch), its device
    // `devsim` with `args` and its BV_ECRDEF row made by `row` with the port.
    void MakeTill(const QString &mode, const QStringList &args, const QString &row)
    {
        // The simulator has to run before the device row can be written, because its port is known
        // only then and fills the %1 in `row`. The till starts later, in SaleAndItsReturn, and
        // finds both the mode switch and the device in place.
        ASSERT_NO_FATAL_FAILURE(Begin(GetParam()));
        ASSERT_TRUE(
            AyarDosyasinaMetinYaz(QDir(m_x.Home()).filePath(QStringLiteral("BVSettings.cfg")),
                                  QStringLiteral("GenelParametreler"), mode, QStringLiteral("1")));
        QString error;
        const int port = XSession::StartDevsim(m_sim, args, error);
        ASSERT_GT(port, 0) << error.toStdString();
        ASSERT_NO_FATAL_FAILURE(Exec(row.arg(port)));
    }
    // Gives an empty text if the file cannot be opened, so a check for an expected entry then
    // fails instead of passing unnoticed.
    QString Journal() const
    {
        QFile f(m_journal);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // One item sold and saved through the device, then taken back whole by the
    // code a scanner reads off the receipt; with `killed` the till is killed
    // before "Kaydet" and the return is saved after the restart.
    void SaleAndItsReturn(const std::function<QString()> &code, bool killed = false)
    {
        // `code` is a function because the number it reads exists only after the sale has been
        // saved. It is called just before the scan, when the device's answer is already in the
        // store.
        ASSERT_NO_FATAL_FAILURE(OpenSalesScreen());
        ASSERT_TRUE(m_x.Scan(kBread));
        ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) {
            return Value(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTLINE")) == 1;
        }));
        ASSERT_NO_FATAL_FAILURE(PayCashAndSave(1));
        ASSERT_NO_FATAL_FAILURE(OpenQuickReturn());
        ASSERT_TRUE(m_x.Scan(code()));
        ASSERT_TRUE(Rows(1));
        ASSERT_TRUE(m_x.Click(kQuick, QStringLiteral("lblButtons_HepsiniSec")));
        ASSERT_TRUE(m_x.Click(kQuick, QStringLiteral("lblButtons_Tamam")));
        ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &m) {
            return m.Active() == kSales &&
                   Value(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTLINE")) == 1;
        }));
        // The kill falls between taking the line over and paying, so the saved return has to get
        // its link to the sale from what the till kept on disk.
        if (killed) {
            m_x.KillTill();
            ASSERT_NO_FATAL_FAILURE(OpenSalesScreen(false));
            ASSERT_TRUE(m_x.WaitFor([](const ControlMapView &m) {
                return m.Text(kSales, QStringLiteral("edtToplam")) == QLatin1String("15,00");
            })) << "the return is on the screen again";
        }
        ASSERT_NO_FATAL_FAILURE(PayCashAndSave(2));
    }

    QProcess m_sim;
    QString m_journal;
};

} // namespace

TEST_P(QuickReturnOnADeviceThroughX, TheVukTerminalLearnsTheReturnedSaleAfterARestart)
{
    // A fresh UUID in the name keeps runs that share the temporary folder from reading or removing
    // each other's journal.
    m_journal = QDir::temp().filePath(
        QStringLiteral("vuk-%1.jsonl").arg(QUuid::createUuid().toString(QUuid::Id128)));
    ASSERT_NO_FATAL_FAILURE(
        MakeTill(QStringLiteral("VUK507MODU"),
                 {QStringLiteral("vuk"), QStringLiteral("--journal"), m_journal,
                  QStringLiteral("--max-seconds"), QStringLiteral("300")},
                 QStringLiteral("INSERT INTO BV_ECRDEF (TYPE_, IPNO, PORTNO, TERMINALID, EMQDELAY, "
                                "DETAILLOG, PRINTFICHEBARCODE, RECEIPTWIDTH, TRANSEQ) VALUES (4, "
                                "'127.0.0.1', '%1', 'VK0000012345', 15, 0, 0, '80mm', 1)")));
    // The terminal's number of the sale (its EXTID), as the receipt shows it;
    // killed before "Kaydet", the journal still knows which sale comes back.
    ASSERT_NO_FATAL_FAILURE(SaleAndItsReturn(
        [this] { return Text(QStringLiteral("SELECT EXTID FROM BV_STFICHE WHERE TYPE_ = 0")); },
        true));
    const QString extId = Text(QStringLiteral("SELECT EXTID FROM BV_STFICHE WHERE TYPE_ = 0"));
    // The number the terminal gave the sale's cash payment, taken from the payment row of the sale
    // and not of the return.
    const QString payment = Text(QStringLiteral(
        "SELECT P.BNACCOUNTNO FROM BV_STPAYMENT P JOIN BV_STFICHE F ON F.LOGICALREF = "
        "P.STFICHEREF WHERE F.TYPE_ = 0 AND P.TYPE_ = 0"));
    ASSERT_FALSE(extId.isEmpty());
    ASSERT_FALSE(payment.isEmpty());
    const QString journal = Journal();
    // The journal keeps each request's body as a JSON text; the sale goes as
    // the bare number of its EXTID.
    QString numara = extId;
    // Removes leading non-digits and then leading zeros: a value such as "AB000123" becomes "123",
    // the form in which the request carries the number.
    numara.remove(QRegularExpression(QStringLiteral("^\\D*0*")));
    // The body is a JSON text inside JSON, so its quotes appear in the file with a backslash
    // before them. The comma after the number makes sure the whole number matches: 12 is not found
    // in 123.
    EXPECT_TRUE(journal.contains(QStringLiteral("RelatedSaleId\\\":") + numara + QLatin1Char(',')))
        << extId.toStdString();
    EXPECT_TRUE(journal.contains(QStringLiteral("RelatedPaymentId\\\":") + payment))
        << "the cash payment's id at the terminal goes with the return";
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE WHERE TYPE_ = 2")), 1);
    // The return must also point to the sale in the store itself, not just at the terminal.
    EXPECT_EQ(Text(QStringLiteral("SELECT PARENTCONTROLGUID FROM BV_STFICHE WHERE TYPE_ = 2")),
              Text(QStringLiteral("SELECT CONTROLGUID FROM BV_STFICHE WHERE TYPE_ = 0")));
}

TEST_P(QuickReturnOnADeviceThroughX, TheCashBoxMoneyBackNamesTheSaleByItsQrCode)
{
    m_journal = QDir::temp().filePath(
        QStringLiteral("cashbox-%1.jsonl").arg(QUuid::createUuid().toString(QUuid::Id128)));
    // This device uses its own mode switch and a BV_ECRDEF row of TYPE_ 3, where the terminal
    // above has TYPE_ 4. The %1 again takes the simulator's port.
    ASSERT_NO_FATAL_FAILURE(MakeTill(
        QStringLiteral("CASHBOXMODU"),
        {QStringLiteral("cashbox"), QStringLiteral("--mode"), QStringLiteral("zmq"),
         QStringLiteral("--journal"), m_journal, QStringLiteral("--max-seconds"),
         QStringLiteral("300")},
        QStringLiteral("INSERT INTO BV_ECRDEF (TYPE_, IPNO, PORTNO, ECRPWD, TERMINALID, "
                       "INTEGRATORTYPE, DETAILLOG, CHECKCONN, EMQDELAY, ENDDELAY) VALUES (3, "
                       "'127.0.0.1', '%1', '1234', 'FN-0001', 1, 1, 1, 15, 15)")));
    // The e-receipt's QR code: the cash box's address and the sale's fiscal id.
    ASSERT_NO_FATAL_FAILURE(SaleAndItsReturn([this] {
        return QStringLiteral("https://monitoring.e-kassa.az/#/index?doc=") +
               Text(QStringLiteral("SELECT ECRUID FROM BV_STFICHE WHERE TYPE_ = 0"));
    }));
    const QString uid = Text(QStringLiteral("SELECT ECRUID FROM BV_STFICHE WHERE TYPE_ = 0"));
    ASSERT_FALSE(uid.isEmpty());
    // The closing quote is part of the pattern, so the id must match to its end and not just as
    // the start of a longer one.
    EXPECT_TRUE(Journal().contains(QStringLiteral("parentDocument\\\":\\\"%1\\\"").arg(uid)))
        << "the money back names the sale's document at the cash box";
    // Asks for a return that is saved and also has ECRPRINT set to 1, so a return stored without
    // that mark would fail here.
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE WHERE TYPE_ = 2 AND "
                                   "ECRPRINT = 1")),
              1);
}

INSTANTIATE_TEST_SUITE_P(WindowManager, QuickReturnOnADeviceThroughX,
                         ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool> &i) {
                             return std::string(i.param ? "openbox" : "bare");
                         });
