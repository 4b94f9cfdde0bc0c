/*
 * Drives the till program through its screens and checks the outcome in three places: the control
 * map, the store's tables and the files left under the session's home. The fixture seeds the store
 * first, and the single test then starts the till and walks one session from login to a refused
 * reprint. The steps depend on each other: the PDF count grows from one to four along the way, and
 * later waits rely on the exact number reached before. Progress is awaited by polling a condition,
 * so a step begins once the previous one has shown its effect.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include "XSession.h"

// The print menu of the sales screen on a fiscal-server till: the reprint of
// the sale just made, its preview, the device's copy and the slip copy, the
// installment agreement of an earlier sale behind the supervisor's right,
// today's payments and a collection receipt, and the refusal while a sale is
// open. The real program on the demo's fiscal
// store, its device stand-in recording, the slips read from their PDFs.

namespace {

// Window names as the control map reports them; they must match the running program exactly, or
// the waits on them cannot succeed.
const QString kConfig = QStringLiteral("formClientConfig");
const QString kLogin = QStringLiteral("formCashierLogin");
const QString kMain = QStringLiteral("formMain");
const QString kSales = QStringLiteral("formSalesTransactions");
const QString kMenu = QStringLiteral("formSalesMenu");
const QString kPrintMenu = QStringLiteral("formPrintMenu");
const QString kLastDoc = QStringLiteral("formLastDocPrint");
const QString kPreview = QStringLiteral("formFicheLinesPreview");
const QString kMessage = QStringLiteral("TfmMessageBox");
// The entry field is looked up inside kSales and the grid inside kLastDoc; a control name is used
// together with its window.
const QString kEntry = QStringLiteral("edtEntrance");
const QString kList = QStringLiteral("grdSonFisler");

// The receipt design prints the copy's own fields.
const char kCopyDesign[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<report version="1" mainPipeline="Fisler">
  <page width="120" height="60" marginLeft="2" marginTop="2" marginRight="2" marginBottom="2" printer="Default"/>
  <band type="detail" height="20">
    <text name="t1" pipeline="Fisler" field="FICHEBARCODE" x="0" y="0" width="110" height="5"/>
    <text name="t2" pipeline="Fisler" field="USERDESCRIPTION" x="0" y="6" width="110" height="5"/>
    <text name="t3" pipeline="Fisler" field="LASTDOCPRINTDESCR" x="0" y="12" width="110" height="5"/>
  </band>
</report>)";

// Reads the device record as one JSON object per line and returns the "code" values in file order.
// An unreadable file gives an empty list, and a line without a numeric code counts as 0, so the
// list keeps one entry per non-blank line.
QList<int> Codes(const QString &record)
{
    QList<int> codes;
    QFile f(record);
    if (!f.open(QIODevice::ReadOnly))
        return codes;
    for (const QByteArray &line : f.readAll().split('\n')) {
        // Splitting on the line feed leaves an empty last piece when the file ends with one;
        // without this check it would add a false 0.
        if (!line.trimmed().isEmpty())
            codes << QJsonDocument::fromJson(line).object().value(QStringLiteral("code")).toInt();
    }
    return codes;
}

// Extracts the text with the external pdftotext tool: "-" sends it to standard output and
// "-layout" keeps the placement on the page. If the tool cannot be started the result is empty, so
// a missing tool shows up as texts not found.
QString PdfText(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // Blocks for up to 60 seconds; the output is read in one go afterwards.
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Holds the session and the helpers shared by the steps. GoogleTest builds a new fixture for each
// test, so neither the session nor the record path carries over.
class ReprintThroughX : public ::testing::Test
{
protected:
    // Prepares the store before the till is started. A failing ASSERT leaves SetUp at once, and
    // GoogleTest then skips the test body but still runs TearDown.
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(m_x.Start({}, error)) << error.toStdString();
        ASSERT_TRUE(m_x.MakeDemoStore(error, {QStringLiteral("--fiscal")})) << error.toStdString();
        // The home folder is asked for only after Start has succeeded.
        m_record = QDir(m_x.Home()).filePath(QStringLiteral("fiscal-record.jsonl"));
        // The design goes into the statement between single quotes, so its text must not contain
        // one; its XML attributes use double quotes for that reason too.
        ASSERT_TRUE(m_x.StoreExec(QStringLiteral("UPDATE BV_DESIGN SET TEMPLATE = '%1' "
                                                 "WHERE TYPE_ = 0")
                                      .arg(QString::fromUtf8(kCopyDesign)),
                                  error))
            << error.toStdString();
        // Another cashier's sale of Ayşe Yılmaz on two installments; she has
        // two references in the first slot.
        for (const char *sql :
             {"INSERT INTO BV_CUSREFERENCE (CUSTOMERREF, TYPE_, LINENR, NAME, SURNAME) "
              "SELECT LOGICALREF, 1, 1, 'Eski', 'Referans' FROM BV_CUSTOMER "
              "WHERE CARDNO = '900000000001'",
              "INSERT INTO BV_CUSREFERENCE (CUSTOMERREF, TYPE_, LINENR, NAME, SURNAME) "
              "SELECT LOGICALREF, 1, 1, 'Yeni', 'Referansli' FROM BV_CUSTOMER "
              "WHERE CARDNO = '900000000001'",
              "INSERT INTO BV_STFICHE (TYPE_, CANCELLED, DATE_, CUSTCARDNO, CASHIERCODE, "
              "FICHEBARCODE, NETTOTAL, FICHENO, DOCNO) VALUES (0, 0, "
              "'2026-01-10 10:00:00.000', '900000000001', '0002', '4000000001', 501, 1, "
              "'TKS000001')",
              "INSERT INTO BV_STLINE (STFICHEREF, LINETYPE, ITEMREF, NETAMOUNT, TOTAL) "
              "SELECT LOGICALREF, 0, (SELECT MIN(ITEMREF) FROM BV_ITEMS), 1, 501 "
              "FROM BV_STFICHE WHERE FICHEBARCODE = '4000000001'",
              "INSERT INTO BV_PAYTRANS (STFICHEREF, CASHTYPE, TOTAL, DUEDATE) "
              "SELECT LOGICALREF, 6, 250.25, '2026-03-10 00:00:00.000' FROM BV_STFICHE "
              "WHERE FICHEBARCODE = '4000000001'",
              "INSERT INTO BV_PAYTRANS (STFICHEREF, CASHTYPE, TOTAL, DUEDATE) "
              "SELECT LOGICALREF, 6, 250.75, '2026-02-10 00:00:00.000' FROM BV_STFICHE "
              "WHERE FICHEBARCODE = '4000000001'"}) {
            // The order matters: the sale must exist before its line and payments, which find its
            // LOGICALREF through the barcode. An INSERT with SELECT that matches nothing adds no
            // row and is no SQL error, so a wrong card number or barcode would only show later, in
            // the agreement's text.
            ASSERT_TRUE(m_x.StoreExec(QString::fromUtf8(sql), error)) << sql << error.toStdString();
        }
        QString auth =
            m_x.StoreValue(QStringLiteral("SELECT AUTH FROM BV_USERS WHERE CODE = '0001'"))
                .toString();
        // Index 40 is the forty-first character, the place of right 41 in the string. The rest is
        // kept, so only this right of cashier 0001 changes, and the text read must have at least
        // 41 characters.
        auth[40] = QLatin1Char('2');
        ASSERT_TRUE(m_x.StoreExec(
            QStringLiteral("UPDATE BV_USERS SET AUTH = '%1' WHERE CODE = '0001'").arg(auth), error))
            << error.toStdString();
    }
    // HasFailure also covers EXPECT failures, which let the test run on. The report is made here,
    // while m_x still exists.
    void TearDown() override
    {
        if (HasFailure())
            m_x.ReportFailure();
    }

    // An empty or non-numeric value becomes 0, so a wait for a count of 1 simply goes on.
    int Value(const QString &sql) { return m_x.StoreValue(sql).toInt(); }

    // Reads the folder anew at each call, which lets the waits poll it. A folder that does not
    // exist yet gives an empty list. The paths come in QDir's default order, by file name.
    QStringList Prints() const
    {
        const QDir folder(QDir(m_x.Home()).filePath(QStringLiteral("Prints")));
        QStringList files;
        for (const QString &f : folder.entryList({QStringLiteral("*.pdf")}, QDir::Files))
            files << folder.filePath(f);
        return files;
    }

    // A touch on the cell of `column` in row `row` of a grid.
    bool ClickCell(const QString &window, const QString &grid, int row, const QString &column)
    {
        // Positions come from the last map taken, so the window must have been awaited before the
        // click.
        const QRect r = m_x.LastMap().GridRow(window, grid, row);
        for (const QJsonValue &h : m_x.LastMap()
                                       .ControlObject(window, grid)
                                       .value(QStringLiteral("sections"))
                                       .toArray()) {
            const QJsonObject s = h.toObject();
            // The column is found by its caption, and its x counts from the row's left edge. With
            // a row at 10 and a section at 200 that is 80 wide, the click lands at 10 + 200 + 40 =
            // 250, in the middle of the row's height.
            if (s.value(QStringLiteral("text")).toString() == column)
                return m_x.ClickAt(QPoint(r.x() + s.value(QStringLiteral("x")).toInt() +
                                              s.value(QStringLiteral("w")).toInt() / 2,
                                          r.center().y()));
        }
        // ASSERT cannot be used in a function that returns a value, so the failure is recorded
        // here and false lets the caller's ASSERT stop the test.
        ADD_FAILURE() << "no column " << column.toStdString();
        return false;
    }

    // Starts from the sales screen and ends with the print menu active. Being void, it may use
    // ASSERT, but that leaves only this helper; callers wrap it in ASSERT_NO_FATAL_FAILURE to stop
    // as well.
    void OpenPrintMenu()
    {
        ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblOperation_Menu")));
        ASSERT_TRUE(m_x.WaitForActive(kMenu));
        ASSERT_TRUE(m_x.Click(kMenu, QStringLiteral("lblMenu_Yazdir")));
        ASSERT_TRUE(m_x.WaitForActive(kPrintMenu));
    }
    // Does not wait for a window after the last click, because the outcome differs: the reprint
    // screen when no sale is open, a message when one is.
    void OpenReprint()
    {
        ASSERT_NO_FATAL_FAILURE(OpenPrintMenu());
        ASSERT_TRUE(m_x.Click(kPrintMenu, QStringLiteral("lblMenu_SonBelgeyiYazdir")));
    }
    // The texts of the print jobs that hold `part`.
    QStringList PrintsWith(const QString &part) const
    {
        QStringList texts;
        for (const QString &f : Prints()) {
            const QString t = PdfText(f);
            if (t.contains(part))
                texts << t;
        }
        return texts;
    }

    XSession m_x;
    QString m_record;
};

} // namespace

TEST_F(ReprintThroughX, TheLastSaleIsReprintedItsPaymentListedAndAnAgreementPrinted)
{
    QString error;
    // The till starts after SetUp has changed the store, so the design and the cashier's rights
    // are in place before the login.
    ASSERT_TRUE(m_x.StartTill(error)) << error.toStdString();
    ASSERT_TRUE(m_x.WaitForActive(kConfig));
    ASSERT_TRUE(m_x.Click(kConfig, QStringLiteral("btnOk")));
    ASSERT_TRUE(m_x.WaitForFocus(kLogin, QStringLiteral("edtKasiyerKodu")));
    ASSERT_TRUE(m_x.Type(QStringLiteral("0001")));
    ASSERT_TRUE(m_x.WaitForFocus(kLogin, QStringLiteral("edtKasiyerSifresi")));
    ASSERT_TRUE(m_x.Type(QStringLiteral("123456")));
    ASSERT_TRUE(m_x.WaitForActive(kMain, 30000));
    ASSERT_TRUE(m_x.Click(kMain, QStringLiteral("lblMenu_SatisIslemleri")));
    ASSERT_TRUE(m_x.WaitForFocus(kSales, kEntry));

    // A sale, printed on the device, posted and its slip printed.
    ASSERT_TRUE(m_x.Scan(QStringLiteral("8691234010013")));
    // The condition ignores the map and asks the store: the payment is touched only once the
    // scanned line has been written.
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) {
        return Value(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTLINE")) == 1;
    }));
    ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblPayment_Nakit")));
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) {
        return Value(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTPAYMENT")) == 1;
    }));
    ASSERT_TRUE(m_x.WaitForFocus(kSales, kEntry));
    ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblPayment_Kaydet")));
    // The screen, the slip and the posted sale may be ready in any order, so one condition asks
    // for all three. The cashier code keeps the seeded sale of 0002 out of the count.
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &m) {
        return m.Active() == kSales && Prints().size() == 1 &&
               Value(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE WHERE CANCELLED = 0 AND "
                                    "CASHIERCODE = '0001'")) == 1;
    }));
    const QString barcode =
        m_x.StoreValue(
               QStringLiteral("SELECT FICHEBARCODE FROM BV_STFICHE WHERE CASHIERCODE = '0001'"))
            .toString();
    ASSERT_FALSE(barcode.isEmpty());
    // Taken once the sale is finished, so that the codes recorded by the sale itself can be cut
    // off later.
    const int deviceBefore = int(Codes(m_record).size());

    // The sale heads the list of the reprint screen.
    ASSERT_NO_FATAL_FAILURE(OpenReprint());
    ASSERT_TRUE(m_x.WaitForActive(kLastDoc));
    // One row, although the store holds two sales: the seeded one is not listed.
    ASSERT_TRUE(m_x.WaitFor([](const ControlMapView &m) { return m.Rows(kLastDoc, kList) == 1; }));
    EXPECT_FALSE(m_x.LastMap().Text(kLastDoc, QStringLiteral("edtSonFisNo")).isEmpty());
    m_x.Screenshot(QStringLiteral("01-reprint"));

    // Its preview: the title and the payment row under the line, then Esc.
    ASSERT_TRUE(ClickCell(kLastDoc, kList, 0, QStringLiteral("Önizleme")));
    ASSERT_TRUE(m_x.WaitForActive(kPreview));
    ASSERT_TRUE(m_x.WaitFor([](const ControlMapView &m) {
        return m.Rows(kPreview, QStringLiteral("grdHareketler")) == 4;
    })) << "the line, two separators, the cash payment";
    EXPECT_TRUE(m_x.LastMap()
                    .Text(kPreview, QStringLiteral("lblInheritedMenuBar"))
                    .startsWith(QStringLiteral("Belge Tipi : Perakende Satış Faturası")))
        << m_x.LastMap().Text(kPreview, QStringLiteral("lblInheritedMenuBar")).toStdString();
    m_x.Screenshot(QStringLiteral("02-preview"));
    ASSERT_TRUE(m_x.Key(QStringLiteral("Escape")));
    ASSERT_TRUE(m_x.WaitForActive(kLastDoc));

    // The explanation, then "Seç": the device's copy after the question, the slip copy.
    ASSERT_TRUE(m_x.Click(kLastDoc, QStringLiteral("MemoAciklama")));
    ASSERT_TRUE(m_x.Type(QStringLiteral("Musteri kopya istedi")));
    ASSERT_TRUE(ClickCell(kLastDoc, kList, 0, QStringLiteral("Seç")));
    ASSERT_TRUE(m_x.WaitForActive(kMessage));
    EXPECT_EQ(m_x.LastMap().Text(kMessage, QStringLiteral("lbMessage")),
              QStringLiteral("Belge EFT POS cihazından da yazdırılacaktır."));
    m_x.Screenshot(QStringLiteral("03-device-question"));
    ASSERT_TRUE(m_x.Click(kMessage, QStringLiteral("lblButtons_Tamam")));
    ASSERT_TRUE(m_x.WaitFor(
        [&](const ControlMapView &m) { return m.Active() == kSales && Prints().size() == 2; }));
    // Compares only what was recorded since the sale: with five earlier entries, mid(5) starts at
    // the sixth. The parentheses around the expected list keep its comma from splitting the
    // macro's arguments.
    EXPECT_EQ(Codes(m_record).mid(deviceBefore), (QList<int>{2, 23}))
        << "the printer check, then the receipt copy";
    QStringList files = Prints();
    files.sort();
    QString copy;
    // The first sale's slip lies in the same folder, so the copy is picked by its phrase. If no
    // file has it, copy stays empty and the expectations below fail.
    for (const QString &f : files)
        if (PdfText(f).contains(QStringLiteral("Fiş Kopyasıdır")))
            copy = PdfText(f);
    EXPECT_TRUE(copy.contains(QStringLiteral("Fiş Kopyasıdır. Mali Kayıt Dışıdır.")))
        << copy.toStdString();
    EXPECT_TRUE(copy.contains(QStringLiteral("Musteri kopya istedi"))) << copy.toStdString();
    EXPECT_TRUE(copy.contains(barcode)) << copy.toStdString();

    // The agreement asks the supervisor for right 41: left, the menu stays;
    // given, the installment sale found by its barcode prints its agreement.
    const QString supervisor = QStringLiteral("formAuth");
    ASSERT_NO_FATAL_FAILURE(OpenPrintMenu());
    ASSERT_TRUE(m_x.Click(kPrintMenu, QStringLiteral("lblMenu_SozlesmeYazdir")));
    ASSERT_TRUE(m_x.WaitForFocus(supervisor, QStringLiteral("edtKasiyerSifresi")));
    ASSERT_TRUE(m_x.Click(supervisor, QStringLiteral("lblButtons_Vazgec")));
    ASSERT_TRUE(m_x.WaitForActive(kPrintMenu)) << "the menu stays open after a denied right";
    ASSERT_TRUE(m_x.Click(kPrintMenu, QStringLiteral("lblMenu_SozlesmeYazdir")));
    ASSERT_TRUE(m_x.WaitForFocus(supervisor, QStringLiteral("edtKasiyerSifresi")));
    ASSERT_TRUE(m_x.Type(QStringLiteral("999999")));
    ASSERT_TRUE(m_x.Click(supervisor, QStringLiteral("lblButtons_Tamam")));
    const QString agreement = QStringLiteral("formAgreementPrint");
    ASSERT_TRUE(m_x.WaitForActive(agreement));
    ASSERT_TRUE(m_x.Click(agreement, QStringLiteral("edtFisBarkodu")));
    ASSERT_TRUE(m_x.Type(QStringLiteral("4000000001")));
    m_x.Screenshot(QStringLiteral("04-agreement"));
    ASSERT_TRUE(m_x.Click(agreement, QStringLiteral("lblButtons_Tamam")));
    // Exactly three files: the attempt left at the supervisor's window must not have printed one.
    ASSERT_TRUE(m_x.WaitFor(
        [&](const ControlMapView &m) { return m.Active() == kSales && Prints().size() == 3; }));
    const QStringList agreements = PrintsWith(QStringLiteral("1.Taksit"));
    // Must be fatal, as first() may not be called on an empty list.
    ASSERT_EQ(agreements.size(), 1);
    const QString a = agreements.first();
    // The two installments, 250.25 and 250.75, add up to the 501 that is expected in words as
    // "BeşYüzBir". The name parts "Yeni" and "Referansli" belong to the reference inserted second.
    for (const QString &part :
         {QStringLiteral("Ayşe"), QStringLiteral("Yılmaz"), QStringLiteral("Yeni"),
          QStringLiteral("Referansli"), QStringLiteral("2.Taksit"), QStringLiteral("250,75"),
          QStringLiteral("250,25"), QStringLiteral("BeşYüzBir")})
        EXPECT_TRUE(a.contains(part)) << part.toStdString() << " in " << a.toStdString();
    EXPECT_FALSE(a.contains(QStringLiteral("Eski"))) << "the older reference of the slot";
    // The March installment was inserted before the February one, so insertion order alone would
    // fail this check.
    EXPECT_LT(a.indexOf(QStringLiteral("250,75")), a.indexOf(QStringLiteral("250,25")))
        << "the earlier due date first";

    // "Tahsilat Yazdır" (the supervisor again), "Son Tahsilatlar", today's
    // payments: the sale's one cash payment, its preview, its receipt.
    ASSERT_NO_FATAL_FAILURE(OpenPrintMenu());
    ASSERT_TRUE(m_x.Click(kPrintMenu, QStringLiteral("lblMenu_TahsilatYazdir")));
    ASSERT_TRUE(m_x.WaitForFocus(supervisor, QStringLiteral("edtKasiyerSifresi")));
    ASSERT_TRUE(m_x.Type(QStringLiteral("999999")));
    ASSERT_TRUE(m_x.Click(supervisor, QStringLiteral("lblButtons_Tamam")));
    const QString search = QStringLiteral("formPaymentPrint");
    const QString payments = QStringLiteral("formPaymentsList");
    ASSERT_TRUE(m_x.WaitForActive(search));
    ASSERT_TRUE(m_x.Click(search, QStringLiteral("lblButtons_SonTahsilatlar")));
    ASSERT_TRUE(m_x.WaitForActive(payments));
    EXPECT_EQ(m_x.LastMap().Rows(payments, QStringLiteral("grdTahsilatlar")), 0)
        << "empty until listed";
    ASSERT_TRUE(m_x.Click(payments, QStringLiteral("lblButtons_Listele")));
    // The active window is checked together with the row count, so the cell is clicked only when
    // the list is in front and filled.
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &m) {
        return m.Active() == payments && m.Rows(payments, QStringLiteral("grdTahsilatlar")) == 1;
    }));
    EXPECT_EQ(m_x.LastMap().Text(payments, QStringLiteral("lblSatirSayisi")), QStringLiteral("1"));
    m_x.Screenshot(QStringLiteral("05-payments"));
    ASSERT_TRUE(
        ClickCell(payments, QStringLiteral("grdTahsilatlar"), 0, QStringLiteral("Önizleme")));
    ASSERT_TRUE(m_x.WaitForActive(kPreview));
    ASSERT_TRUE(m_x.Key(QStringLiteral("Escape")));
    ASSERT_TRUE(m_x.WaitForActive(payments));
    ASSERT_TRUE(m_x.Click(payments, QStringLiteral("lblButtons_Yazdir")));
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &m) {
        return m.Active() == kSales && Prints().size() == 4;
    })) << "the list and the search screen close";
    // The cash word may stand on more than one slip; last() takes the one whose file name sorts
    // last.
    const QStringList receipts = PrintsWith(QStringLiteral("Nakit"));
    ASSERT_FALSE(receipts.isEmpty());
    EXPECT_TRUE(receipts.last().contains(QStringLiteral("15,00"))) << receipts.last().toStdString();

    // With a sale open nothing is reprinted.
    ASSERT_TRUE(m_x.WaitForFocus(kSales, kEntry));
    ASSERT_TRUE(m_x.Scan(QStringLiteral("8691234010020")));
    // Expecting one line again relies on the posted sale's line having left the table.
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) {
        return Value(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTLINE")) == 1;
    }));
    ASSERT_NO_FATAL_FAILURE(OpenReprint());
    ASSERT_TRUE(m_x.WaitForActive(kMessage));
    EXPECT_EQ(m_x.LastMap().Text(kMessage, QStringLiteral("lbMessage")),
              QStringLiteral("Ekranda işlem varken fiş yazdırılamaz."));
    ASSERT_TRUE(m_x.Click(kMessage, QStringLiteral("lblButtons_Tamam")));
    ASSERT_TRUE(m_x.WaitForActive(kSales));
    // The count is still that of the collection receipt, so the refused reprint has produced no
    // file.
    EXPECT_EQ(Prints().size(), 4);
}
