/*
 * Plays the head office by writing data and job rows into a PostgreSQL database, then works the
 * till's screens and follows what becomes of each job. SetUp connects the till to that database,
 * and MakeThisTillTheReceiver completes the settings, which has to happen before the till starts.
 * Data goes into the CLNT_ tables first and Job announces it afterwards, since the running till
 * polls for jobs. A job's STATUS is the shared signal: inserted as 1, it reads 2 while the data is
 * staged and 3 once it is applied. The outcome is then checked in the store, on the sales screen
 * and in the printed PDFs.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QSysInfo>

#include "SettingsFiles.h"
#include "TestFixtures.h"
#include "UpdatePackage.h"
#include "XSession.h"
#include "db/Query.h"

// Head-office data reaching the till between two sales: the real program polls
// a head-office database of the test run, and staged data waits for an open
// sale and for a customer card over the sales screen, then is applied behind
// its wait dialog; what arrived is used at once.

namespace {

const QString kLogin = QStringLiteral("formCashierLogin");
const QString kMain = QStringLiteral("formMain");
const QString kSales = QStringLiteral("formSalesTransactions");
const QString kDialog = QStringLiteral("formVeriAlDialog");
const QString kPicker = QStringLiteral("formCustomerList");
const QString kCard = QStringLiteral("formCustomer");
const QString kEntry = QStringLiteral("edtEntrance");
const QString kMemo = QStringLiteral("MemoReceivedMessage");
// This barcode must not exist in the demo store: the first test counts it as 0 before the data is
// applied and scans it afterwards.
const QString kNewBarcode = QStringLiteral("8699990000019");
const QString kChooser = QStringLiteral("formUserReportsList");

// The parameter is the session's windowManager option, as GetParam hands it over. The till is not
// started by the fixture, so each test can first prepare the store, the settings and the head
// office.
class ReceiveThroughX : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        // An unset variable counts as empty too. The check comes first, so a run without a head
        // office does not start a session or build a store.
        if (qEnvironmentVariableIsEmpty("RUVO_TEST_PG"))
            GTEST_SKIP() << "the head office is a PostgreSQL database of the test run";
        QString error;
        XSession::Options o;
        o.windowManager = GetParam();
        ASSERT_TRUE(m_x.Start(o, error)) << error.toStdString();
        ASSERT_TRUE(m_x.MakeDemoStore(error)) << error.toStdString();
        // The head office is made after the session and the demo store, and its connection
        // settings are then written to the till through UseHeadOffice.
        m_ho = std::make_unique<TestDatabase>(QStringLiteral("psql"), QStringLiteral("ruvo_ho"));
        ASSERT_TRUE(m_ho->Ok()) << m_ho->Error().toStdString();
        const ConnectionSettings &merkez = m_ho->Settings();
        ASSERT_TRUE(
            m_x.UseHeadOffice(merkez.server, merkez.database, merkez.user, merkez.password, error))
            << error.toStdString();
    }
    void TearDown() override
    {
        if (HasFailure())
            m_x.ReportFailure();
    }
    // m_ho is null until SetUp has created the database, so this is for use after a SetUp that
    // went through.
    Database &Merkez() { return m_ho->Db(); }

    void Exec(const QString &sql)
    {
        QString error;
        ASSERT_TRUE(m_x.StoreExec(sql, error)) << sql.toStdString() << ": " << error.toStdString();
    }

    // This till receives, every second, from the test's head office.
    void MakeThisTillTheReceiver()
    {
        // Reads the till's own code into m_kasa, which Job needs to address its rows; a job made
        // before this call would carry an empty code.
        const QString settings = QDir(m_x.Home()).filePath(QStringLiteral("BVSettings.cfg"));
        ASSERT_TRUE(AyarDosyasi(settings).DegerVar(QStringLiteral("TerminalAyarlari"),
                                                   QStringLiteral("KSCODE"), m_kasa));
        m_kasa = m_kasa.trimmed();
        // The program's registry values live in an INI file beside the session's home, under a
        // group path that looks like a registry key.
        QSettings registry(
            QDir(m_x.Home()).filePath(QStringLiteral("../config/Brevon Ruvo/BrevonRuvo.ini")),
            QSettings::IniFormat);
        registry.setValue(QStringLiteral("SOFTWARE/Brevon Ruvo/CLIENTTASKNUMBER"),
                          QStringLiteral("3"));
        // Writes the value to the file now, so that it is there for another process to read.
        registry.sync();
        // The suffix repeats the task number 3 set above, so the two have to change together. On a
        // host named kasa1, both keys below become "kasa1.3"; the equal names are what make this
        // till the one that receives.
        const QString terminal = QSysInfo::machineHostName() + QStringLiteral(".3");
        for (const char *key : {"TERMINALNAME", "GETINFOTERMINAL"})
            ASSERT_TRUE(AyarDosyasinaMetinYaz(settings, QStringLiteral("TerminalAyarlari"),
                                              QLatin1String(key), terminal));
        ASSERT_TRUE(AyarDosyasinaMetinYaz(settings, QStringLiteral("GenelParametreler"),
                                          QStringLiteral("MSGCONTPERIOD"), QStringLiteral("1")));
    }

    // The names of a table's columns other than its key.
    static QStringList Columns(Database &db, const QString &table)
    {
        // The condition 1 = 0 fetches no rows but still describes the columns. A failure is
        // reported by EXPECT because ASSERT cannot be used in a function that returns a value.
        Query q(db);
        EXPECT_TRUE(
            q.OpenSql(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE 1 = 0")))
            << q.LastError().toStdString();
        QStringList names;
        for (const auto &f : q.Fields()) {
            // The key is left out so that the database receiving a copied row assigns its own.
            // Names are put in upper case because PostgreSQL folds unquoted names to lower case,
            // while the callers compare and look up names by exact case.
            if (f.name.compare(QLatin1String("LOGICALREF"), Qt::CaseInsensitive) != 0)
                names << f.name.toUpper();
        }
        return names;
    }

    // The head office holds the store's items, as it would: an items job
    // replaces them whole. One new item comes with its barcode and price.
    void HeadOfficeHoldsTheItemsAndANewOne()
    {
        QString error;
        ConnectionSettings cs;
        // Opens the store file by a second connection of the test's own. The test calls this
        // helper before the till is started.
        cs.server = QStringLiteral("sqlite:") + m_x.StorePath();
        std::unique_ptr<Database> store = Database::Connect(cs, error);
        ASSERT_TRUE(store) << error.toStdString();
        // Each base name stands for a pair of tables, such as BV_ITEMS in the store and CLNT_ITEMS
        // at the head office. As an items job replaces the store's rows, a demo row not copied
        // here would be gone after the apply.
        for (const char *base : {"ACTITEMS", "BARCODE", "ITMCASE", "ITEMLIMITS", "ITEMS",
                                 "SHORTKEYDEF", "VARIANT", "VRNTCHARASGN", "EXCHANGE"}) {
            const QString from = QStringLiteral("BV_") + QLatin1String(base);
            const QString to = QStringLiteral("CLNT_") + QLatin1String(base);
            const QStringList own = Columns(*store, from);
            QStringList columns;
            // Keeps the columns that both tables have, in the head office's order: with A, B, C
            // there and B, C, D in the store, the list is B, C. The same list is used for reading
            // and for inserting, so values and names stay in step.
            for (const QString &c : Columns(Merkez(), to)) {
                if (own.contains(c))
                    columns << c;
            }
            Query rows(*store);
            ASSERT_TRUE(rows.OpenSql(QStringLiteral("SELECT ") + columns.join(QLatin1Char(',')) +
                                     QStringLiteral(" FROM ") + from));
            QList<QVariantList> values;
            for (rows.First(); !rows.Eof(); rows.Next()) {
                QVariantList row;
                for (const QString &c : columns)
                    row << rows.FieldByName(c).Value();
                values << row;
            }
            // An empty table is fine and skips the insert; its count of 0 is still noted below.
            ASSERT_TRUE(values.isEmpty() || InsertRows(Merkez(), to, columns, values, error))
                << to.toStdString() << ": " << error.toStdString();
            m_copied[QLatin1String(base)] = values.size();
        }
        // The new item is a copy of a demo item with its own reference, code and price.
        const auto copyRow = [&](const QString &table, const QString &where,
                                 const QVariantMap &changes) {
            // Works on the head office's tables and so must come after the loop that fills them.
            // If the condition matches several rows, the first one is copied.
            const QStringList columns = Columns(Merkez(), table);
            Query q(Merkez());
            ASSERT_TRUE(q.OpenSql(QStringLiteral("SELECT ") + columns.join(QLatin1Char(',')) +
                                  QStringLiteral(" FROM ") + table + QStringLiteral(" WHERE ") +
                                  where));
            ASSERT_FALSE(q.IsEmpty()) << table.toStdString();
            QVariantList row;
            // Changes are looked up by upper-case column name, the form Columns returns. A name in
            // the changes that is not a column of the table has no effect and raises no error.
            for (const QString &c : columns)
                row << (changes.contains(c) ? changes.value(c) : q.FieldByName(c).Value());
            QString error;
            ASSERT_TRUE(InsertRows(Merkez(), table, columns, {row}, error)) << error.toStdString();
        };
        const int itemRef =
            m_x.StoreValue(QStringLiteral("SELECT ITEMREF FROM BV_BARCODE WHERE BARCODE = "
                                          "'8691234010013'"))
                .toInt();
        ASSERT_GT(itemRef, 0);
        // The offset keeps the new reference away from the copied ones: an item with reference 12
        // would give 900012.
        const int newRef = itemRef + 900000;
        ASSERT_NO_FATAL_FAILURE(copyRow(QStringLiteral("CLNT_ITEMS"),
                                        QStringLiteral("ITEMREF = %1").arg(itemRef),
                                        {{"ITEMREF", newRef},
                                         {"ITEMCODE", QStringLiteral("YENI.001")},
                                         {"ITEMNAME", QStringLiteral("Merkezden Gelen Ürün")},
                                         {"SELLPRICE1", 12.34},
                                         {"CURRSELLPRICE", 12.34}}));
        // The barcode row carries the same new reference as the item row, which ties the two
        // together. The price is in both, and the test later expects it on the screen as "12,34".
        ASSERT_NO_FATAL_FAILURE(copyRow(QStringLiteral("CLNT_BARCODE"),
                                        QStringLiteral("BARCODE = '8691234010013'"),
                                        {{"ITEMREF", newRef},
                                         {"BARCODE", kNewBarcode},
                                         {"SELLPRICE", 12.34},
                                         {"CURRSELLPRICE", 12.34}}));
    }

    qint64 Job(int type)
    {
        // The row is addressed by m_kasa and starts with STATUS 1. The tests use type 1 for items,
        // 16 for head-office messages, 21 for an update and 50 for designs. A failed insert is
        // reported and returns 0, and the test goes on from there.
        Query q(Merkez());
        const std::optional<qint64> ref = q.InsertReturningKey(
            QStringLiteral("INSERT INTO CLNT_POSKSMESSAGE (KSCODE, TYPE_, STATUS, RESULTTEXT, "
                           "CREATEDDATE) VALUES (:K, :T, 1, '', :C)"),
            {{QStringLiteral("K"), m_kasa},
             {QStringLiteral("T"), type},
             {QStringLiteral("C"), QDateTime::currentDateTime()}});
        EXPECT_TRUE(ref) << q.LastError().toStdString();
        return ref.value_or(0);
    }
    int Status(qint64 ref)
    {
        // Asks the database afresh at each call, so it can serve as a condition inside WaitFor.
        Query q(Merkez());
        q.OpenSql(QStringLiteral("SELECT STATUS FROM CLNT_POSKSMESSAGE WHERE LOGICALREF = :R"),
                  {{QStringLiteral("R"), ref}});
        return q.FieldByName(QStringLiteral("STATUS")).Value().toInt();
    }
    int JournalLines()
    {
        return m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTLINE")).toInt();
    }
    bool WaitForEmptyEntry()
    {
        // The focus alone would not do, as the box can have it while it still shows the last
        // input. A scan is fit to follow only when the box is empty.
        return m_x.WaitFor([](const ControlMapView &m) {
            return m.Active() == kSales && m.Focus() == kEntry && m.Text(kSales, kEntry).isEmpty();
        });
    }
    // The wait dialog comes with its caption over the screen beneath and goes again.
    void ExpectTheWaitDialog(const QString &caption)
    {
        ASSERT_TRUE(m_x.WaitForActive(kDialog, 30000)) << "the wait dialog of the apply";
        // The dialog can be active before its caption is set, so the text is awaited on its own.
        ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &m) {
            return m.Text(kDialog, QStringLiteral("LabelCaption")) == caption;
        }));
        // A copy of the map is kept so that the size, the position and the modal window are judged
        // from one and the same moment.
        const ControlMapView map = m_x.LastMap();
        const QRect g = map.Geometry(kDialog);
        EXPECT_EQ(g.size(), QSize(809, 189));
        // The distance is the sum of the horizontal and vertical offsets: 2 across and 2 down
        // still pass, 3 and 2 do not. This leaves room for rounding when the dialog is centred.
        EXPECT_LE((g.center() - map.Screen().center()).manhattanLength(), 4);
        EXPECT_TRUE(map.Modal() == kDialog) << map.Modal().toStdString();
        m_x.Screenshot(QStringLiteral("receive-dialog"));
        // The window has to be gone from the list, not just inactive, so a dialog left behind
        // another form would not pass.
        ASSERT_TRUE(m_x.WaitFor(
            [](const ControlMapView &m) { return !m.Windows().contains(kDialog); }, 30000))
            << "the dialog goes once the data is applied";
    }
    static bool Received(const ControlMapView &m)
    {
        // Matches the memo's first line alone: a fixed sentence followed by date and time in
        // brackets. The text of an earlier job has the same form and stays in the memo, so callers
        // combine this check with the status of the job they wait for.
        static const QRegularExpression first(QStringLiteral(
            "^Bilgiler başarıyla alındı\\. \\(\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d\\)$"));
        return first.match(m.Text(kSales, kMemo).section(QLatin1Char('\n'), 0, 0)).hasMatch();
    }

    XSession m_x;
    std::unique_ptr<TestDatabase> m_ho;
    QString m_kasa;
    // Rows copied per table, keyed by the name without a prefix, such as "ITEMS".
    QMap<QString, int> m_copied;
};

} // namespace

TEST_P(ReceiveThroughX, StagedDataWaitsForTheSaleAndTheCustomerCardThenArrives)
{
    ASSERT_NO_FATAL_FAILURE(MakeThisTillTheReceiver());
    ASSERT_NO_FATAL_FAILURE(HeadOfficeHoldsTheItemsAndANewOne());
    // The demo cashier may open a new customer card.
    QString auth =
        m_x.StoreValue(QStringLiteral("SELECT AUTH FROM BV_USERS WHERE CODE = '0001'")).toString();
    // Pads the rights to 37 characters so that index 36 exists: a text of 10 characters gets 27
    // zeros, and a longer one is left as it is. The next line sets that one position, the right to
    // open a new customer card, whatever it held before.
    auth = auth.leftJustified(37, QLatin1Char('0'));
    auth[36] = QLatin1Char('0');
    ASSERT_NO_FATAL_FAILURE(
        Exec(QStringLiteral("UPDATE BV_USERS SET AUTH = '%1' WHERE CODE = '0001'").arg(auth)));

    QString error;
    ASSERT_TRUE(m_x.StartTill(error)) << error.toStdString();
    ASSERT_TRUE(m_x.WaitForFocus(kLogin, QStringLiteral("edtKasiyerKodu")));
    ASSERT_TRUE(m_x.Type(QStringLiteral("0001")));
    ASSERT_TRUE(m_x.WaitForFocus(kLogin, QStringLiteral("edtKasiyerSifresi")));
    ASSERT_TRUE(m_x.Type(QStringLiteral("123456")));
    ASSERT_TRUE(m_x.WaitForActive(kMain, 30000));
    ASSERT_TRUE(m_x.Click(kMain, QStringLiteral("lblMenu_SatisIslemleri")));
    ASSERT_TRUE(m_x.WaitForFocus(kSales, kEntry));

    // A sale is open when the items job comes: it is staged, not applied.
    ASSERT_TRUE(m_x.Scan(QStringLiteral("8691234010013")));
    // The journal line is what makes the sale open, so it has to be stored before the job is
    // created. Otherwise the data could be applied at once.
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) { return JournalLines() == 1; }));
    const qint64 items = Job(1);
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) { return Status(items) == 2; }, 30000));
    // Status 2 shows that the data has been fetched. The pause then gives the till time to apply
    // it too early, so that the checks below for no dialog, an unchanged status and a missing
    // barcode carry weight.
    m_x.Settle(3000);
    EXPECT_FALSE(m_x.LastMap().Windows().contains(kDialog));
    EXPECT_EQ(Status(items), 2);
    EXPECT_EQ(m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_BARCODE WHERE BARCODE = '") +
                             kNewBarcode + QLatin1Char('\''))
                  .toInt(),
              0);

    // "Kaydet": the sale is saved and the data arrives behind the dialog.
    ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblPayment_Nakit")));
    ASSERT_TRUE(m_x.WaitForFocus(kSales, kEntry));
    ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblPayment_Kaydet")));
    ASSERT_NO_FATAL_FAILURE(
        ExpectTheWaitDialog(QStringLiteral("Malzeme bilgileri alınıyor. Lütfen bekleyin...")));
    EXPECT_EQ(m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE")).toInt(), 1);
    // The three signs need not appear in the same instant, so one wait covers them together. Panel
    // 4 starts with a fixed label, and a text longer than that label shows that something follows
    // it.
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &m) {
        return Status(items) == 3 && Received(m) &&
               m.Panels(kSales, QStringLiteral("StatusBar1")).value(4).size() >
                   QStringLiteral("Son Veri Alma Tarihi: ").size();
    })) << "the job is done, the memo and the status bar say when";
    // The length above says nothing about the wording, so the label itself is checked here.
    EXPECT_TRUE(m_x.LastMap()
                    .Panels(kSales, QStringLiteral("StatusBar1"))
                    .value(4)
                    .startsWith(QStringLiteral("Son Veri Alma Tarihi: ")));
    // The copied items plus the new one: had the job added to the store's items instead of
    // replacing them, the count would be about twice as high.
    EXPECT_EQ(m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_ITEMS")).toInt(),
              m_copied.value(QStringLiteral("ITEMS")) + 1);
    ASSERT_TRUE(WaitForEmptyEntry());

    // A customer card open over the idle sales screen holds the next job back.
    ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblOperation_Cari")));
    ASSERT_TRUE(m_x.WaitForFocus(kPicker, QStringLiteral("edtMusteriAdi")));
    ASSERT_TRUE(m_x.Click(kPicker, QStringLiteral("lblButtons_YeniCari")));
    ASSERT_TRUE(m_x.WaitForActive(kCard));
    const QString message = QStringLiteral("Hafta sonu kampanyası başladı.");
    {
        Query q(Merkez());
        ASSERT_TRUE(q.ExecSql(QStringLiteral("INSERT INTO CLNT_HEADER (TYPE_, DESCRIPTION) "
                                             "VALUES (3, :D)"),
                              {{QStringLiteral("D"), message}}))
            << q.LastError().toStdString();
    }
    // The message is already in CLNT_HEADER when the job appears, so the till cannot find a job
    // without its data.
    const qint64 header = Job(16);
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) { return Status(header) == 2; }, 30000));
    m_x.Settle(3000);
    EXPECT_FALSE(m_x.LastMap().Windows().contains(kDialog)) << "nothing over the customer card";
    EXPECT_EQ(Status(header), 2);
    // Closing the card is enough to let the data in. The customer list is still open beneath the
    // wait dialog and gets the keys back when the dialog goes, as the wait for kPicker below
    // shows.
    ASSERT_TRUE(m_x.Click(kCard, QStringLiteral("lblButtons_Vazgec")));
    ASSERT_NO_FATAL_FAILURE(ExpectTheWaitDialog(
        QStringLiteral("Merkezden gelen mesaj bilgileri alınıyor. Lütfen bekleyin...")));
    // Received alone would already be true from the items job. The status and the second memo line
    // tie the wait to this message.
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &m) {
        return Status(header) == 3 && Received(m) &&
               m.Text(kSales, kMemo).section(QLatin1Char('\n'), 1, 1) == message;
    })) << "the memo's second line is the head office's message";
    ASSERT_TRUE(m_x.WaitForActive(kPicker));
    ASSERT_TRUE(m_x.Click(kPicker, QStringLiteral("lblButtons_Vazgec")));
    ASSERT_TRUE(WaitForEmptyEntry());

    // What arrived is used at once: the new barcode rings up at its new price.
    ASSERT_TRUE(m_x.Scan(kNewBarcode));
    // A count of 1 means the new item is the only line, as the earlier sale left the journal when
    // it was saved.
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &m) {
        return JournalLines() == 1 && m.Text(kSales, QStringLiteral("edtToplam")) == "12,34";
    })) << "the new item at its new price";
    m_x.StopTill();
}

// A receipt design from the head office becomes the default and the next sale
// prints it without the chooser; a signed update job runs the updater behind
// the wait dialog with the seven values.
TEST_P(ReceiveThroughX, ADesignJobMakesTheDefaultReceiptAndAnUpdateRunsTheUpdater)
{
    ASSERT_NO_FATAL_FAILURE(MakeThisTillTheReceiver());
    // The sales are receipts; the store has two receipt designs, the demo's the default.
    ASSERT_NO_FATAL_FAILURE(Exec(QStringLiteral("UPDATE BV_PARAMETERS SET ASKDOCTYPE = 0")));
    // Read while the store still has a single receipt design, since the query picks by type alone.
    // The same holds for the reference taken below.
    const QByteArray demo =
        m_x.StoreValue(QStringLiteral("SELECT TEMPLATE FROM BV_DESIGN WHERE TYPE_ = 0"))
            .toByteArray();
    // replace() does nothing when the text is absent. Without this check the head office's design
    // could end up identical to the demo's, and the prints could not be told apart.
    ASSERT_TRUE(demo.contains("caption=\"TOPLAM\""));
    const int demoRef =
        m_x.StoreValue(QStringLiteral("SELECT LOGICALREF FROM BV_DESIGN WHERE TYPE_ = 0")).toInt();
    {
        QString error;
        ConnectionSettings cs;
        cs.server = QStringLiteral("sqlite:") + m_x.StorePath();
        std::unique_ptr<Database> store = Database::Connect(cs, error);
        ASSERT_TRUE(store) << error.toStdString();
        // The second design makes the default matter: with more than one receipt design and no
        // default, the till would have to ask which to print.
        ASSERT_TRUE(InsertRows(*store, QStringLiteral("BV_DESIGN"), {"TYPE_", "NAME_", "TEMPLATE"},
                               {{0, QStringLiteral("İkinci Fiş"), demo}}, error))
            << error.toStdString();
    }
    const QString settings = QDir(m_x.Home()).filePath(QStringLiteral("BVSettings.cfg"));
    ASSERT_TRUE(AyarDosyasinaMetinYaz(settings, QStringLiteral("OndegerDizaynlar"),
                                      QStringLiteral("FICHEDEFDSGN"), QString::number(demoRef)));
    // The head office's design, the default of receipts.
    QByteArray merkezFisi = demo;
    // Only this caption differs, so "MERKEZ TOPLAMI" in a PDF shows which design was printed.
    merkezFisi.replace("caption=\"TOPLAM\"", "caption=\"MERKEZ TOPLAMI\"");
    {
        QString error;
        ASSERT_TRUE(InsertRows(
            Merkez(), QStringLiteral("CLNT_DESIGN"),
            {"TYPE_", "NAME_", "TEMPLATE", "ISDEFAULT", "CREATEDDATE"},
            {{50, QStringLiteral("Merkez Fişi"), merkezFisi, 1, QDateTime::currentDateTime()}},
            error))
            << error.toStdString();
    }
    // The update's key: the till trusts the public half.
    const QString home = m_x.Home();
    // The private key is written outside the till's home and used just by the test to sign the
    // package. The public key goes into the home, where Deployment.cfg names it below.
    ASSERT_TRUE(SigningKeys(QDir(home).filePath(QStringLiteral("../update.pem")),
                            QDir(home).filePath(QStringLiteral("update-public.pem"))));
    {
        QFile f(QDir(home).filePath(QStringLiteral("Deployment.cfg")));
        ASSERT_TRUE(f.open(QIODevice::Append));
        // The leading line break puts the setting on a line of its own even if the file does not
        // end with one.
        f.write("\nUpdatePublicKeyFile=update-public.pem\n");
    }
    // QDir::Time sorts the newest file first, so index 0 is the latest receipt and index 1 the one
    // before it. The receipts land here because this fixture keeps the demo's folder setting.
    const auto pdfs = [&] {
        return QDir(QDir(home).filePath(QStringLiteral("Prints")))
            .entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time);
    };

    QString error;
    ASSERT_TRUE(m_x.StartTill(error)) << error.toStdString();
    ASSERT_TRUE(m_x.WaitForFocus(kLogin, QStringLiteral("edtKasiyerKodu")));
    ASSERT_TRUE(m_x.Type(QStringLiteral("0001")));
    ASSERT_TRUE(m_x.WaitForFocus(kLogin, QStringLiteral("edtKasiyerSifresi")));
    ASSERT_TRUE(m_x.Type(QStringLiteral("123456")));
    ASSERT_TRUE(m_x.WaitForActive(kMain, 30000));
    ASSERT_TRUE(m_x.Click(kMain, QStringLiteral("lblMenu_SatisIslemleri")));
    ASSERT_TRUE(m_x.WaitForFocus(kSales, kEntry));

    // A sale is open when the design job comes; its save brings the design.
    ASSERT_TRUE(m_x.Scan(QStringLiteral("8691234010013")));
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) { return JournalLines() == 1; }));
    const qint64 design = Job(50);
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) { return Status(design) == 2; }, 30000));
    ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblPayment_Nakit")));
    ASSERT_TRUE(m_x.WaitForFocus(kSales, kEntry));
    ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblPayment_Kaydet")));
    ASSERT_NO_FATAL_FAILURE(
        ExpectTheWaitDialog(QStringLiteral("Dizayn bilgileri alınıyor. Lütfen bekleyin...")));
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) { return Status(design) == 3; }, 30000));
    ASSERT_TRUE(WaitForEmptyEntry());
    // The first PDF has to exist before the next sale begins, so that the two differ in time and
    // the order by age holds.
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) { return pdfs().size() == 1; }))
        << "the first sale printed the old default";

    // The next sale prints the head office's design, and nobody is asked.
    ASSERT_TRUE(m_x.Scan(QStringLiteral("8691234010020")));
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) { return JournalLines() == 1; }));
    ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblPayment_Nakit")));
    ASSERT_TRUE(m_x.WaitForFocus(kSales, kEntry));
    ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblPayment_Kaydet")));
    ASSERT_TRUE(m_x.WaitFor(
        [&](const ControlMapView &m) {
            // The check runs at each poll while the print is awaited, so a chooser that opened in
            // between is noticed and not only one left open at the end.
            EXPECT_FALSE(m.Windows().contains(kChooser)) << "no chooser for the default";
            return pdfs().size() == 2;
        },
        30000));
    // Turns one receipt into text, chosen by its place in the list from newest to oldest: 0 is the
    // second sale here, 1 the first.
    const auto printed = [&](int newest) {
        QProcess text;
        text.start(
            QStringLiteral("pdftotext"),
            {QDir(QDir(home).filePath(QStringLiteral("Prints"))).filePath(pdfs().value(newest)),
             QStringLiteral("-")});
        EXPECT_TRUE(text.waitForFinished(30000));
        return QString::fromUtf8(text.readAllStandardOutput());
    };
    EXPECT_TRUE(printed(0).contains(QStringLiteral("MERKEZ TOPLAMI"))) << printed(0).toStdString();
    EXPECT_FALSE(printed(1).contains(QStringLiteral("MERKEZ TOPLAMI"))) << printed(1).toStdString();
    ASSERT_TRUE(WaitForEmptyEntry());

    // A signed update: the updater runs while the dialog shows its design text.
    const QString record = QDir(home).filePath(QStringLiteral("../updater.args"));
    // A shell script stands in for the updater. It writes its arguments one per line to a ".part"
    // file, waits three seconds and then renames the file. The ".part" file thus shows that the
    // script is running, and the final name appears only with complete contents.
    const QByteArray updater = "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + record.toUtf8() +
                               ".part'\nsleep 3\nmv '" + record.toUtf8() + ".part' '" +
                               record.toUtf8() + "'\n";
    // The package is signed with the private key made above and then zipped. The script goes in
    // under the updater's file name, so it is what the till runs.
    const QByteArray package =
        ZipArchive(SignedPackage({{QStringLiteral("Brevon Ruvo Sys.exe"), "sys"},
                                  {QStringLiteral("Brevon Ruvo Update.exe"), updater}},
                                 QDir(home).filePath(QStringLiteral("../update.pem"))));
    {
        QString error;
        ASSERT_TRUE(InsertRows(Merkez(), QStringLiteral("CLNT_OTHERDEF"),
                               {"TYPE_", "FILEBINARY", "MAJVERS", "MINVERS", "RELVERS"},
                               {{1, package, 2, 0, 1}}, error))
            << error.toStdString();
    }
    const qint64 update = Job(21);
    ASSERT_TRUE(m_x.WaitForActive(kDialog, 30000));
    // Caption and ".part" file are looked for in the same poll, which shows that the dialog is up
    // while the script is in its wait.
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &m) {
        return m.Text(kDialog, QStringLiteral("LabelCaption")) ==
                   QStringLiteral("Lütfen Bekleyin...") &&
               QFile::exists(record + QStringLiteral(".part"));
    })) << "the dialog stays while the updater runs";
    ASSERT_TRUE(m_x.WaitFor(
        [&](const ControlMapView &m) {
            // Status 3 is asked for together with the closed dialog, so the record is read only
            // after the till has reported the job as done.
            return !m.Windows().contains(kDialog) && Status(update) == 3;
        },
        30000));
    QFile args(record);
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    // Skipping empty parts drops the piece after the last line break. It would drop an empty
    // argument as well, so a count of 8 also shows that none was empty: the leading word and the
    // seven values after it.
    const QStringList values = QString::fromUtf8(args.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(values.size(), 8) << values.join('|').toStdString();
    EXPECT_EQ(values[0], QStringLiteral("BRVGUNCELLE"));
    // Compares resolved paths, so a symbolic link or a trailing slash in the argument makes no
    // difference.
    EXPECT_EQ(QDir(values[2]).canonicalPath(), QDir(home).canonicalPath());
    EXPECT_EQ(values[3], QString::number(update));
    EXPECT_EQ(values[5], QStringLiteral("BrevonRuvo"));
    EXPECT_EQ(values[6], QStringLiteral("BrevonRuvo"));
    // toLongLong gives 0 for text that is not a number, so this asks for a positive number without
    // fixing which one.
    EXPECT_GT(values[7].toLongLong(), 0);
    // Handing over to the updater must not end the till itself, so it is checked before StopTill
    // closes it.
    EXPECT_TRUE(m_x.TillRunning());
    m_x.StopTill();
}

INSTANTIATE_TEST_SUITE_P(WindowManager, ReceiveThroughX, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool> &i) {
                             // The returned word ends the full test name, as in
                             // WindowManager/ReceiveThroughX.StagedDataWaitsForTheSaleAndTheCustomerCardThenArrives/openbox,
                             // so one setting can be picked with a test filter.
                             return i.param ? std::string("openbox") : std::string("bare");
                         });
