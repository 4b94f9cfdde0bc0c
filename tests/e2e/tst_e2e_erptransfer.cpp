/*
 * Two end-to-end tests share a fixture that prepares a demo store, an ERP emulator and a till, and
 * then works the till's screens as a cashier would. Nothing here calls the transfer directly: a
 * test saves a sale or inserts a row, then polls the store until a reference above zero appears in
 * it. Those references show what the till recorded, while the emulator's bookings and requests
 * show what reached the other side, and the assertions compare the two. The store and settings
 * must be ready before StartTill, and Login must come before any sale. Emulator counts build up
 * over a whole test, so later expectations include earlier sales.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>

#include "HeadOfficeService.h"
#include "SettingsFiles.h"
#include "TestFixtures.h"
#include "XSession.h"

// The send till transfers to the ERP: the real program on a demo store whose
// integration service is the ERP emulator, a customer made on the customer
// card and a sale to it rung up through keys, clicks and scans only; a lost
// answer sent again under its GUID; the exit that waits for a customer
// transfer in progress; and a till whose sales are not sent to the ERP.

namespace {

const QString kLogin = QStringLiteral("formCashierLogin");
const QString kMain = QStringLiteral("formMain");
const QString kSales = QStringLiteral("formSalesTransactions");
const QString kEntry = QStringLiteral("edtEntrance");
const QString kPicker = QStringLiteral("formCustomerList");
const QString kCard = QStringLiteral("formCustomer");

// The transfer runs every 3 s instead of 30 s.
const char kScale[] = "0.1";
// At a run every 3 s this leaves room for about twenty runs, enough for a chain that takes several
// of them or for a send that has to be repeated.
const int kWithinMs = 60000;

// Holds the screen session and the emulator for one test. Helpers returning void use ASSERT_,
// which leaves just the helper itself, so callers wrap them in ASSERT_NO_FATAL_FAILURE.
// SellAndSave returns a key and therefore has to use EXPECT_; its callers check HasFailure()
// before trusting that key.
class ErpTransferThroughX : public ::testing::Test
{
protected:
    // Leaves the till unstarted so that a test can still change parameters in the store. A fatal
    // failure in here skips the test body, but TearDown still runs.
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(m_x.Start(XSession::Options{}, error)) << error.toStdString();
        ASSERT_TRUE(m_x.MakeDemoStore(error)) << error.toStdString();
        // The port is fixed, so two of these tests cannot run side by side on one machine.
        ASSERT_TRUE(m_erp.Start()) << "port 8089 of the demo's integration service is taken";
        // An ASSERT_ inside the lambda would return from the lambda alone and let SetUp go on. The
        // result is therefore carried out in m_loaded and asserted afterwards, as with each later
        // script.
        m_erp.On([&] {
            m_loaded = m_erp.Service().LoadScript(R"({"mode": "erp", "firstReference": 5000})",
                                                  &error, true);
        });
        ASSERT_TRUE(m_loaded) << error.toStdString();
        // Has to be in the environment before the till starts, because a running process does not
        // see later changes made by its parent.
        qputenv("RUVO_INTERVAL_SCALE", kScale);
        // This till sends: its name with its task number is SETINFOTERMINAL.
        const QString settings = QDir(m_x.Home()).filePath(QStringLiteral("BVSettings.cfg"));
        const QString terminal = m_x.SetTaskNumber(QStringLiteral("2"));
        for (const char *key : {"TERMINALNAME", "SETINFOTERMINAL"})
            ASSERT_TRUE(AyarDosyasinaMetinYaz(settings, QStringLiteral("TerminalAyarlari"),
                                              QLatin1String(key), terminal));
        // What the demo holds is in the ERP already: the story follows its own records.
        for (const char *sql : {"UPDATE BV_CUSTOMER SET TRANSFERED = 1",
                                "UPDATE BV_STFICHE SET LOGOFICHEREF = 1, POSMASTERREF = 1",
                                "UPDATE BV_STPAYMENT SET LOGOFICHEREF = 1",
                                "UPDATE BV_INSTALLLINE SET LOGOFICHEREF = 1",
                                "UPDATE BV_PUANLINE SET LOGOPUANLINEREF = 1",
                                "UPDATE BV_CLFICHE SET LOGOFICHEREF = 1"})
            ASSERT_TRUE(m_x.StoreExec(QLatin1String(sql), error)) << error.toStdString();
    }
    void TearDown() override
    {
        // Reports while the till is still up; after StopTill there would be no live screen left to
        // describe.
        if (HasFailure())
            m_x.ReportFailure();
        m_x.StopTill();
        // The variable belongs to the test process, so without this it would carry over into tests
        // that run later in it.
        qunsetenv("RUVO_INTERVAL_SCALE");
    }

    // Goes from the login form to an empty entry field on the sales form. Each step waits for the
    // focus before typing, since keys go to whichever control has it at that moment.
    void Login()
    {
        ASSERT_TRUE(m_x.WaitForFocus(kLogin, QStringLiteral("edtKasiyerKodu")));
        ASSERT_TRUE(m_x.Type(QStringLiteral("0001")));
        ASSERT_TRUE(m_x.WaitForFocus(kLogin, QStringLiteral("edtKasiyerSifresi")));
        ASSERT_TRUE(m_x.Type(QStringLiteral("123456")));
        ASSERT_TRUE(m_x.WaitForActive(kMain, 30000));
        ASSERT_TRUE(m_x.Click(kMain, QStringLiteral("lblMenu_SatisIslemleri")));
        ASSERT_TRUE(m_x.WaitForFocus(kSales, kEntry));
    }

    // A new customer through "Cari" and "Yeni Cari", put on the receipt.
    void NewCustomer(const QString &name)
    {
        ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblOperation_Cari")));
        ASSERT_TRUE(m_x.WaitForFocus(kPicker, QStringLiteral("edtMusteriAdi")));
        ASSERT_TRUE(m_x.Click(kPicker, QStringLiteral("lblButtons_YeniCari")));
        ASSERT_TRUE(m_x.WaitForActive(kCard));
        ASSERT_TRUE(m_x.Click(kCard, QStringLiteral("edtNAME_")));
        ASSERT_TRUE(m_x.WaitForFocus(kCard, QStringLiteral("edtNAME_")));
        ASSERT_TRUE(m_x.Type(name));
        ASSERT_TRUE(m_x.Click(kCard, QStringLiteral("edtSURNAME")));
        ASSERT_TRUE(m_x.WaitForFocus(kCard, QStringLiteral("edtSURNAME")));
        // The ampersand and angle brackets are special in XML, so this surname gets through a SOAP
        // request intact only if it is escaped.
        ASSERT_TRUE(m_x.Type(QStringLiteral("Sahin & <Ogul>")));
        // The card number is typed only where the field accepts input. If the control map has no
        // "enabled" entry, toBool(true) counts the field as enabled. The number is a constant, so
        // a second customer made by this helper in one store would carry the same one.
        if (m_x.LastMap()
                .ControlObject(kCard, QStringLiteral("edtCARDNO"))
                .value(QStringLiteral("enabled"))
                .toBool(true)) {
            ASSERT_TRUE(m_x.Click(kCard, QStringLiteral("edtCARDNO")));
            ASSERT_TRUE(m_x.WaitForFocus(kCard, QStringLiteral("edtCARDNO")));
            ASSERT_TRUE(m_x.Type(QStringLiteral("900000000777")));
        }
        m_x.Screenshot(QStringLiteral("01-new-customer"));
        ASSERT_TRUE(m_x.Click(kCard, QStringLiteral("lblButtons_Kaydet")));
        ASSERT_TRUE(m_x.WaitForActive(kPicker));
        ASSERT_TRUE(m_x.Click(kPicker, QStringLiteral("lblButtons_Tamam")));
        const QString state = QStringLiteral("formDocState");
        ASSERT_TRUE(m_x.WaitForActive(state));
        ASSERT_TRUE(m_x.Click(state, QStringLiteral("lblButtons_Kapali")));
        // The prefix is enough because the field may show more than the first name. The streamed
        // text is evaluated only on failure, and sets the name on screen against the newest
        // customer in the store, which tells a failed save from a failed selection.
        ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &m) {
            return m.Active() == kSales && m.Text(kSales, kEntry).isEmpty() &&
                   m.Text(kSales, QStringLiteral("edtCustName")).startsWith(name);
        })) << m_x.LastMap().Text(kSales, QStringLiteral("edtCustName")).toStdString()
            << " / "
            << m_x.StoreValue(QStringLiteral("SELECT NAME_ FROM BV_CUSTOMER WHERE LOGICALREF = "
                                             "(SELECT MAX(LOGICALREF) FROM BV_CUSTOMER)"))
                   .toString()
                   .toStdString();
    }

    // Scans the barcodes, pays cash (or ten lira in cash and the rest by the
    // first card) and saves; the new document's key.
    qint64 SellAndSave(const QStringList &barcodes, bool mixed = false)
    {
        // Taken before the first scan, so that a higher maximum at the end can only be a document
        // saved since. An empty table gives null, which Value turns into 0.
        const qint64 before = Value(QStringLiteral("SELECT MAX(LOGICALREF) FROM BV_STFICHE"));
        for (const QString &b : barcodes)
            EXPECT_TRUE(m_x.Scan(b));
        // Expects one temporary line per barcode. A list whose barcodes shared a line would never
        // reach the count, and the wait would fail.
        EXPECT_TRUE(m_x.WaitFor([&](const ControlMapView &m) {
            return Value(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTLINE")) == barcodes.size() &&
                   m.Text(kSales, kEntry).isEmpty();
        }));
        if (mixed) {
            const QString screen = QStringLiteral("formPartialPaying");
            const QString amount = QStringLiteral("formMakePayment");
            EXPECT_TRUE(m_x.Click(kSales, QStringLiteral("lblPayment_EvraklaOdeme")));
            EXPECT_TRUE(m_x.WaitForActive(screen));
            EXPECT_TRUE(m_x.Click(screen, QStringLiteral("lblButtons_Cash1")));
            EXPECT_TRUE(m_x.WaitForFocus(amount, QStringLiteral("currEdtTutar")));
            // The amount is built from two keypad clicks, and the wait below requires the field to
            // read exactly "10" before Enter is clicked.
            EXPECT_TRUE(m_x.Click(amount, QStringLiteral("lblNormal_1")));
            EXPECT_TRUE(m_x.Click(amount, QStringLiteral("lblNormal_10")));
            EXPECT_TRUE(m_x.WaitFor([&](const ControlMapView &m) {
                return m.Text(amount, QStringLiteral("currEdtTutar")) == QLatin1String("10");
            }));
            EXPECT_TRUE(m_x.Click(amount, QStringLiteral("lblOzel_Enter")));
            // The cash row has to be in the grid before the card is chosen, so that the card is
            // offered what remains after it.
            EXPECT_TRUE(m_x.WaitFor([&](const ControlMapView &m) {
                return m.Active() == screen &&
                       m.Rows(screen, QStringLiteral("grdParcaliOdeme")) == 1;
            }));
            EXPECT_TRUE(m_x.Click(screen, QStringLiteral("lblButtons_Credit1")));
            EXPECT_TRUE(m_x.WaitForFocus(amount, QStringLiteral("currEdtTutar")));
            // No amount is entered for the card: Return accepts what the field already holds. The
            // receipt must therefore come to more than ten lira for a second payment to exist.
            EXPECT_TRUE(m_x.Key(QStringLiteral("Return")));
            EXPECT_TRUE(m_x.WaitForActive(kSales));
        } else {
            EXPECT_TRUE(m_x.Click(kSales, QStringLiteral("lblPayment_Nakit")));
        }
        // Saving has to wait for the payment rows: two for a mixed payment, one for cash.
        EXPECT_TRUE(m_x.WaitFor([&](const ControlMapView &) {
            return Value(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTPAYMENT")) == (mixed ? 2 : 1);
        }));
        EXPECT_TRUE(m_x.Click(kSales, QStringLiteral("lblPayment_Kaydet")));
        // An empty entry field alone would not prove the save, as it was empty before the click
        // too. The growing key is what shows that a new document exists.
        EXPECT_TRUE(m_x.WaitFor([&](const ControlMapView &m) {
            return m.Active() == kSales && m.Text(kSales, kEntry).isEmpty() &&
                   Value(QStringLiteral("SELECT MAX(LOGICALREF) FROM BV_STFICHE")) > before;
        }));
        return Value(QStringLiteral("SELECT MAX(LOGICALREF) FROM BV_STFICHE"));
    }

    // Null and non-numeric results become 0, so a "greater than 0" check also fails on a reference
    // that was never filled in.
    qint64 Value(const QString &sql) { return m_x.StoreValue(sql).toLongLong(); }
    qint64 Of(const char *sql, qint64 ref) { return Value(QString::fromLatin1(sql).arg(ref)); }
    // The emulator's bookings of an operation, and how often they came again.
    QList<FakeIntegrationService::Booking> Bookings(const QString &operation)
    {
        QList<FakeIntegrationService::Booking> all;
        // The list is copied inside On and filtered outside it, so the emulator's data is touched
        // only within On.
        m_erp.On([&] { all = m_erp.Service().Bookings(); });
        QList<FakeIntegrationService::Booking> out;
        for (const auto &b : std::as_const(all)) {
            if (b.operation == operation)
                out << b;
        }
        return out;
    }
    // Counts requests, not bookings. A document sent twice under one GUID adds two here but a
    // single entry to Bookings, where its repeats field rises instead.
    int Received(const QString &operation)
    {
        int n = 0;
        m_erp.On([&] {
            for (const FakeSoapRequest &r : m_erp.Service().Requests())
                n += r.operation == operation ? 1 : 0;
        });
        return n;
    }

    // Members are destroyed in reverse order, so the emulator goes before the session. The till
    // has been stopped by TearDown by then and no longer needs it.
    XSession m_x;
    HeadOfficeService m_erp;
    bool m_loaded = false;
};

} // namespace

// Runs three stages on one till: a customer with a cash sale, a sale whose answer is lost, and an
// exit during a slow customer transfer. The order matters, because the expected totals in the
// second stage include the first.
TEST_F(ErpTransferThroughX, ACustomerAndItsSaleAreBookedOnceAndTheExitWaitsForTheCustomers)
{
    QString error;
    ASSERT_TRUE(m_x.StartTill(error)) << error.toStdString();
    ASSERT_NO_FATAL_FAILURE(Login());
    ASSERT_NO_FATAL_FAILURE(NewCustomer(QStringLiteral("Senay")));
    const qint64 customer = Value(QStringLiteral("SELECT MAX(LOGICALREF) FROM BV_CUSTOMER"));
    const qint64 sale = SellAndSave({QStringLiteral("8691234010013")});
    ASSERT_FALSE(HasFailure());
    // Shows that the sale was really rung up to the customer; otherwise the customer and the
    // document could both reach the ERP unconnected.
    EXPECT_FALSE(m_x.StoreValue(QStringLiteral("SELECT CUSTCARDNO FROM BV_STFICHE WHERE "
                                               "LOGICALREF = %1")
                                    .arg(sale))
                     .toString()
                     .isEmpty());

    // The customer, then its document, its payment and its POS record.
    ASSERT_TRUE(m_x.WaitFor(
        [&](const ControlMapView &) {
            return Of("SELECT COALESCE(POSMASTERREF, 0) FROM BV_STFICHE WHERE LOGICALREF = %1",
                      sale) > 0;
        },
        kWithinMs))
        << "the sale's POS record reached the ERP";
    // The POS record is the last link of the chain, so once its reference is there the earlier
    // ones can be checked at once, without further waiting.
    EXPECT_GT(Of("SELECT LOGOCRMREF FROM BV_CUSTOMER WHERE LOGICALREF = %1", customer), 0);
    EXPECT_EQ(Of("SELECT TRANSFERED FROM BV_CUSTOMER WHERE LOGICALREF = %1", customer), 1);
    EXPECT_GT(Of("SELECT LOGOFICHEREF FROM BV_STFICHE WHERE LOGICALREF = %1", sale), 0);
    EXPECT_GT(Of("SELECT LOGOCRMREF FROM BV_STFICHE WHERE LOGICALREF = %1", sale), 0);
    EXPECT_GT(Of("SELECT MIN(LOGOFICHEREF) FROM BV_STPAYMENT WHERE STFICHEREF = %1", sale), 0);
    EXPECT_EQ(Bookings(QStringLiteral("LogoyaCariGonder")).size(), 1);
    EXPECT_EQ(Bookings(QStringLiteral("LogoyaSatisGonder")).size(), 1);
    EXPECT_EQ(Bookings(QStringLiteral("LogoyaOdemeGonder")).size(), 1);
    EXPECT_EQ(Bookings(QStringLiteral("MarketeSatisGonder")).size(), 1);
    m_x.Screenshot(QStringLiteral("02-transferred"));

    // The ERP books the next sale, paid part cash and part by card, and the
    // answer is lost: the next run sends it again under the same GUID, and it
    // is booked once, then its two payments and its POS record.
    m_erp.On([&] {
        m_loaded = m_erp.Service().LoadScript(
            R"({"mode": "erp", "operations": {"LogoyaSatisGonder":
                [{"fault": "booked-reply-lost"}, {"erp": true}]}})",
            &error);
    });
    ASSERT_TRUE(m_loaded) << error.toStdString();
    const qint64 second =
        SellAndSave({QStringLiteral("8691234010013"), QStringLiteral("8691234010020")}, true);
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(m_x.WaitFor(
        [&](const ControlMapView &) {
            return Of("SELECT COALESCE(POSMASTERREF, 0) FROM BV_STFICHE WHERE LOGICALREF = %1",
                      second) > 0;
        },
        kWithinMs))
        << "the second sale's POS record reached the ERP";
    EXPECT_GT(Of("SELECT LOGOFICHEREF FROM BV_STFICHE WHERE LOGICALREF = %1", second), 0);
    EXPECT_EQ(
        Of("SELECT COUNT(*) FROM BV_STPAYMENT WHERE STFICHEREF = %1 AND LOGOFICHEREF > 0", second),
        2)
        << "the cash and the card payment";
    // One payment from the first sale plus cash and card from the second make three; the POS
    // records come to one per sale.
    EXPECT_EQ(Bookings(QStringLiteral("LogoyaOdemeGonder")).size(), 3);
    EXPECT_EQ(Bookings(QStringLiteral("MarketeSatisGonder")).size(), 2);
    // One request for the first sale and two for the second: the one whose answer was lost and the
    // one that repeated it.
    EXPECT_EQ(Received(QStringLiteral("LogoyaSatisGonder")), 3);
    const QList<FakeIntegrationService::Booking> documents =
        Bookings(QStringLiteral("LogoyaSatisGonder"));
    ASSERT_EQ(documents.size(), 2) << "one booking a sale";
    // The second entry is the second sale, sent once more after its first booking. The reference
    // in the till must equal the one booked, which shows that the repeat returned the existing
    // booking and the till stored it.
    EXPECT_EQ(documents[1].repeats, 1);
    EXPECT_EQ(documents[1].reference,
              Of("SELECT LOGOFICHEREF FROM BV_STFICHE WHERE LOGICALREF = %1", second));
    // No attempt row for a document may remain once its answer has been received, even after the
    // lost one.
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM BV_ERPATTEMPT WHERE TABLENAME = "
                                   "'BV_STFICHE' AND OPERATION = 'LogoyaSatisGonder'")),
              0);

    // A customer on its way to a slow ERP: the login's exit waits for it.
    m_erp.On([&] {
        m_loaded = m_erp.Service().LoadScript(
            R"({"mode": "erp", "operations": {"LogoyaCariGonder": [{"erp": true, "delay": 6000}]}})",
            &error);
    });
    ASSERT_TRUE(m_loaded) << error.toStdString();
    ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblOperation_Cikis")));
    ASSERT_TRUE(m_x.WaitForActive(kMain));
    ASSERT_TRUE(m_x.Click(kMain, QStringLiteral("lblMenu_Cikis")));
    ASSERT_TRUE(m_x.WaitForActive(kLogin));
    // Read before the insert, so that any rise can be put down to the new row; the customers
    // already in the store have been sent.
    const int before = Received(QStringLiteral("LogoyaCariGonder"));
    // Written straight into the store because the till is back at its login form. TRANSFERED = 0
    // marks the row as still to be sent.
    ASSERT_TRUE(m_x.StoreExec(QStringLiteral("INSERT INTO BV_CUSTOMER (TYPE_, CARDNO, NAME_, "
                                             "TRANSFERED) VALUES (1, '900000000888', 'Yavaş', 0)"),
                              error))
        << error.toStdString();
    ASSERT_TRUE(m_x.WaitFor(
        [&](const ControlMapView &) {
            return Received(QStringLiteral("LogoyaCariGonder")) > before;
        },
        kWithinMs))
        << "the slow customer is on its way";
    // The request has arrived but its answer is held back for 6 s, so this click has to fall
    // within that time for the exit to meet a transfer in progress.
    ASSERT_TRUE(m_x.Click(kLogin, QStringLiteral("lblButtons_Vazgec")));
    // The panel is found by its class, and its name is then read from the map to look up the
    // caption. If no such window is open yet, the lambda returns false and the wait goes on.
    ASSERT_TRUE(m_x.WaitFor([](const ControlMapView &m) {
        for (const QJsonValue &w : m.Root().value(QStringLiteral("windows")).toArray()) {
            const QJsonObject o = w.toObject();
            if (o.value(QStringLiteral("class")).toString() == QLatin1String("TformWaitPanel"))
                return m.Text(o.value(QStringLiteral("name")).toString(),
                              QStringLiteral("LabelCaption")) ==
                       QStringLiteral("Merkeze veriler aktarılıyor. Lütfen bekleyin...");
        }
        return false;
    })) << "the exit shows the wait";
    m_x.Screenshot(QStringLiteral("03-exit-waits"));
    // Polls for up to 600 × 50 ms = 30 s, well beyond the 6 s delay, and stops as soon as the
    // process has ended.
    for (int i = 0; i < 600 && m_x.TillRunning(); ++i)
        QThread::msleep(50);
    EXPECT_FALSE(m_x.TillRunning()) << "the till ends once the customer is through";
    // Read after the till has ended, so a reference here means the answer was stored before the
    // exit and not just awaited.
    EXPECT_GT(Value(QStringLiteral("SELECT LOGOCRMREF FROM BV_CUSTOMER WHERE CARDNO = "
                                   "'900000000888'")),
              0);
}

// Checks that something is not sent, which needs proof that the transfer ran at all. The points,
// cheque and slip rows give that proof, and the sale is examined only after they have been booked.
TEST_F(ErpTransferThroughX, WithSalesSendingOffOnlyPointsChequesAndSlipsReachTheErp)
{
    QString error;
    // Set before the till starts, so the parameter already holds when it first reads the store.
    ASSERT_TRUE(m_x.StoreExec(QStringLiteral("UPDATE BV_PARAMETERS SET ISSENDERP = 0"), error))
        << error.toStdString();
    ASSERT_TRUE(m_x.StartTill(error)) << error.toStdString();
    ASSERT_NO_FATAL_FAILURE(Login());
    const qint64 sale = SellAndSave({QStringLiteral("8691234010013")});
    ASSERT_FALSE(HasFailure());

    // Written after the sale, so the run that books them has passed the sale.
    const QString slipGuid = QStringLiteral("{5D1A0C2E-7B3F-4C11-9E2A-0000000000C1}");
    for (const QString &sql :
         {QStringLiteral("INSERT INTO BV_PUANLINE (TYPE_, CUSTCARDNO, LOGOCRMREF, PUAN, "
                         "LOGOPUANLINEREF, CONTROLGUID) VALUES (0, 'K1', 31, 12.5, 0, "
                         "'{5D1A0C2E-7B3F-4C11-9E2A-0000000000A1}')"),
          QStringLiteral("INSERT INTO BV_PUANLINE (TYPE_, PUAN, LOGOPUANLINEREF, CHEQUENO, "
                         "STARTTIME, CONTROLGUID) VALUES (2, 12.5, 0, 'HC1', '09:00:00', "
                         "'{5D1A0C2E-7B3F-4C11-9E2A-0000000000B1}')"),
          QStringLiteral("INSERT INTO BV_CLFICHE (TYPE_, PAYMENTTYPE, TOTAL, CLIENTREF, DATE_, "
                         "TIME, SPECODE, KSCODE, RECEIPTNR, CONTROLGUID) VALUES (0, 1, 12.5, 77, "
                         "'2026-01-07 00:00:00', '10:11:12', 'REG1', 'K01', 'T-0', '%1')")
              .arg(slipGuid)})
        ASSERT_TRUE(m_x.StoreExec(sql, error)) << error.toStdString();
    // Both counts cover whole tables, which works because SetUp gave the demo's own rows a
    // reference. COALESCE matters for the slip, whose insert leaves LOGOFICHEREF out.
    ASSERT_TRUE(m_x.WaitFor(
        [&](const ControlMapView &) {
            return Value(QStringLiteral("SELECT COUNT(*) FROM BV_PUANLINE WHERE "
                                        "COALESCE(LOGOPUANLINEREF, 0) = 0")) == 0 &&
                   Value(QStringLiteral("SELECT COUNT(*) FROM BV_CLFICHE WHERE "
                                        "COALESCE(LOGOFICHEREF, 0) = 0")) == 0;
        },
        kWithinMs))
        << "the points, the gift cheque and the slip reached the ERP";
    // The two BV_PUANLINE rows go out as different operations: the TYPE_ 0 row as points, the
    // TYPE_ 2 row with its CHEQUENO as a gift cheque.
    EXPECT_EQ(Bookings(QStringLiteral("LogoyaPuanGonder")).size(), 1);
    EXPECT_EQ(Bookings(QStringLiteral("LogoyaHediyeCekiGonder")).size(), 1);
    // Slips and sale payments share this operation, so a payment sent by mistake would make the
    // size 2. The GUID then confirms that the single booking is the slip.
    const QList<FakeIntegrationService::Booking> slips =
        Bookings(QStringLiteral("LogoyaOdemeGonder"));
    ASSERT_EQ(slips.size(), 1) << "the slip, and no payment of the sale";
    // Both sides are put in upper case, as the letter case of a GUID's hex digits carries no
    // meaning.
    EXPECT_EQ(slips[0].controlGuid.toUpper(), slipGuid.toUpper());

    // The sale, its payment and so its POS record stay in the till.
    EXPECT_EQ(Received(QStringLiteral("LogoyaSatisGonder")), 0);
    EXPECT_EQ(Received(QStringLiteral("MarketeSatisGonder")), 0);
    EXPECT_EQ(Of("SELECT COALESCE(LOGOFICHEREF, 0) FROM BV_STFICHE WHERE LOGICALREF = %1", sale),
              0);
    EXPECT_EQ(Of("SELECT COALESCE(POSMASTERREF, 0) FROM BV_STFICHE WHERE LOGICALREF = %1", sale),
              0);
    // Expects 1 rather than 0, since the count is of unsent payments: the cash payment must exist
    // and still have no reference.
    EXPECT_EQ(Of("SELECT COUNT(*) FROM BV_STPAYMENT WHERE STFICHEREF = %1 AND "
                 "COALESCE(LOGOFICHEREF, 0) = 0",
                 sale),
              1);
    m_x.Screenshot(QStringLiteral("04-sales-not-sent"));
}
