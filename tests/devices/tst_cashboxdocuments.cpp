/*
 * Runs sales, money backs, Z reports and control tape requests through the cash-box code against a
 * simulator process and checks what was sent, answered, stored, logged and mailed. The fixture
 * builds session values, a store, three in-memory tables and the device utility. Start() then
 * launches a simulator for one integrator kind and points the session at it. Tests send with
 * Send(), which calls the utility directly, with Kaydet(), which goes through the attempt record,
 * or with the wait form. Results are judged from the simulator's journal of requests, its registry
 * of accepted documents and the store. Session changes have to be published before the device code
 * runs, and each Start() begins a new journal and registry.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include "DevsimHttp.h"
#include "DevsimSmtp.h"
#include "PinnedZone.h"
#include "ScriptedMessages.h"
#include "TestFixtures.h"

#include "CashBoxDocument.h"
#include "CashBoxIslemi.h"
#include "CashBoxTransport.h"
#include "Connections.h"
#include "DeviceAttempts.h"
#include "DeviceTiming.h"
#include "DeviceWaitForm.h"
#include "LabelButton.h"
#include "DeviceWorker.h"
#include "ECRPrintCashBox.h"
#include "ECRUtility.h"
#include "EcrRoutines.h"
#include "ZCounters.h"
#include "db/Query.h"
#include "Session.h"
#include "app/Deployment.h"

// The cash-box documents on the four transports: sales and money backs, the Z
// report with its closure record, the control tape; against `devsim cashbox` on
// 127.0.0.1 and a store on every engine.

namespace {

// Non-ASCII letters and a space are both needed: tetToken1 and tetToken4 must send the name as it
// stands, while tetToken2 must send it without the space.
const char *kCashier = "Ayşe Yılmaz";
// The first line's name: the quotes go, the backslash and the letters stay.
const char *kSut = "Süt \"Tam\" 1\\2 yağlı";

struct Satir
{
    // In the documents checked here the kinds 0 and 3 go to the cash box as items, while 2 and 4
    // are left out of the item list.
    int tip;
    const char *ad;
    const char *kod;
    const char *birim;
    double miktar, matrah, kdv, oran;
};

// Rebuilds the table from nothing, so a test can call it again on the same table to replace its
// receipt. The texts are UTF-8 literals and must be read with fromUtf8, or the Turkish and
// Azerbaijani letters would not match the expected documents.
void Satirlar(MemTable &t, const QList<Satir> &satirlar)
{
    // The table may still be open with columns from an earlier call, so it is closed and emptied
    // of fields before the eight columns are defined again.
    t.Close();
    t.SetFields({});
    t.setObjectName(QStringLiteral("dxMemSatis"));
    t.AddField(QStringLiteral("LINETYPE"), FieldType::Small);
    t.AddField(QStringLiteral("ITEMNAME"), FieldType::String, 50);
    t.AddField(QStringLiteral("ITEMCODE"), FieldType::String, 25);
    t.AddField(QStringLiteral("UNITCODE"), FieldType::String, 10);
    t.AddField(QStringLiteral("NETAMOUNT"), FieldType::Float);
    t.AddField(QStringLiteral("VATMATRAH"), FieldType::Float);
    t.AddField(QStringLiteral("VATAMNT"), FieldType::Float);
    t.AddField(QStringLiteral("RATE"), FieldType::Float);
    t.Open();
    for (const Satir &s : satirlar) {
        t.Append();
        t.FieldByName(QStringLiteral("LINETYPE")).SetValue(s.tip);
        t.FieldByName(QStringLiteral("ITEMNAME")).SetValue(QString::fromUtf8(s.ad));
        t.FieldByName(QStringLiteral("ITEMCODE")).SetValue(QString::fromUtf8(s.kod));
        t.FieldByName(QStringLiteral("UNITCODE")).SetValue(QString::fromUtf8(s.birim));
        t.FieldByName(QStringLiteral("NETAMOUNT")).SetValue(s.miktar);
        t.FieldByName(QStringLiteral("VATMATRAH")).SetValue(s.matrah);
        t.FieldByName(QStringLiteral("VATAMNT")).SetValue(s.kdv);
        t.FieldByName(QStringLiteral("RATE")).SetValue(s.oran);
        t.Post();
    }
}

// Takes pairs of payment type and amount. The tests show where the types end up: 0 is cash, 1 and
// 2 add up as cashless, 4 is the bonus sum, 10 is credit at tetToken1 and the other amount at
// tetToken2, and 9000 or 9001 mark a money back as an installment one.
void Odemeler(MemTable &t, const QList<QPair<int, double>> &odemeler)
{
    t.Close();
    t.SetFields({});
    t.setObjectName(QStringLiteral("dxMemOdeme"));
    t.AddField(QStringLiteral("TYPE_"), FieldType::Small);
    t.AddField(QStringLiteral("TOTAL"), FieldType::Float);
    t.Open();
    for (const auto &[tip, tutar] : odemeler) {
        t.Append();
        t.FieldByName(QStringLiteral("TYPE_")).SetValue(tip);
        t.FieldByName(QStringLiteral("TOTAL")).SetValue(tutar);
        t.Post();
    }
}

// Leaves KartNo unset, so the documents are also tested with a null card number; tetToken4 has to
// send it as an empty text. The name shows up as the credit contract at tetToken1 and as the
// client name at tetToken4.
void Musteri(MemTable &t, const QString &ad)
{
    t.Close();
    t.SetFields({});
    t.setObjectName(QStringLiteral("dxMemMusteriBilgileri"));
    t.AddField(QStringLiteral("MusteriAdi"), FieldType::String, 200);
    t.AddField(QStringLiteral("KartNo"), FieldType::String, 200);
    t.Open();
    t.Append();
    t.FieldByName(QStringLiteral("MusteriAdi")).SetValue(ad);
    t.Post();
}

// The receipt of most cases: a line, a discount, a weighed line, a surcharge, a
// line of quantity 0 and an order line at another rate.
const QList<Satir> kFis = {
    {0, kSut, "SUT-1", "ADET", 2, 2.97, 0.53, 18},
    {2, "İndirim", "", "", 1, -0.5, 0, 18},
    {0, "Pendir", "PEN-1", "KG", 0.375, 3.39, 0.61, 18},
    {4, "Masraf", "", "", 1, 1, 0, 18},
    {0, "Boş", "BOS-1", "ADET", 0, 1, 0, 18},
    {3, "Çay", "CAY-1", "ADET", 1, 4.55, 0.45, 10},
};

// Undoes the form encoding of the signed requests to get at the JSON inside, so a test can compare
// the document text itself and not its base64 form.
QString Decoded(const QJsonObject &line)
{
    // The body starts with the five characters "data=", and the base64 runs up to the first "&".
    // With "data=e30%3D&..." the "&" is at 11, so 11 - 5 = 6 characters are cut out, "e30%3D"
    // becomes "e30=", and that decodes to "{}".
    QString body = line.value(QStringLiteral("body")).toString();
    QString data = body.mid(5, body.indexOf(QLatin1Char('&')) - 5);
    data.replace(QStringLiteral("%3D"), QStringLiteral("="));
    return QString::fromUtf8(QByteArray::fromBase64(data.toLatin1()));
}

// A body that is not JSON gives an empty object here, so a lookup in it yields an empty value and
// no failure of its own.
QJsonObject Body(const QJsonObject &line)
{
    return QJsonDocument::fromJson(line.value(QStringLiteral("body")).toString().toUtf8()).object();
}

QString RestOperationOf(const QJsonObject &line)
{
    return Body(line).value(QStringLiteral("operation")).toString();
}

// Returns the message text as received. Comparing text and not parsed JSON is what lets a test
// check the member order and a number format such as 2.00, which parsing would lose.
QString Raw(const QJsonObject &line)
{
    return line.value(QStringLiteral("raw")).toString();
}

// Names each request so that one comparison covers all four kinds. The journal line's own
// operation is preferred, then the one inside a JSON body, and the path comes last, so a signed
// sale reads as "/sale" and a tetToken4 sale as "sale".
QStringList Operations(const QList<QJsonObject> &journal)
{
    QStringList out;
    for (const QJsonObject &line : journal) {
        if (line.contains(QStringLiteral("operation")))
            out << line.value(QStringLiteral("operation")).toString();
        else if (Body(line).contains(QStringLiteral("operation")))
            out << Body(line).value(QStringLiteral("operation")).toString();
        else
            out << line.value(QStringLiteral("path")).toString();
    }
    return out;
}

// The shared setup of the TEST_P cases. It talks to the utility as the application would, and
// keeps the tables, the result and the simulator as members so that a test only states what
// differs from the default sale.
class CashBoxDocuments : public EngineTest
{
protected:
    // The order matters: the base fixture comes first because it provides the store, and the
    // utility is created only after the session and the local connection are in place.
    void SetUp() override
    {
        EngineTest::SetUp();
        // Shortens the waits of the device code for the length of a test. The scale is global, so
        // TearDown puts 1 back, and tests that care about waiting count pauses and do not measure
        // time.
        DeviceTiming::SetScale(0.01);
        // The session is shared by the whole process, so each test starts from default values and
        // not from what the previous one left.
        Session() = SessionValues{};
        SessionValues &s = Session();
        s.CashBoxModu = true;
        // The space is deliberate test data: tetToken2 has to send this code as "01A".
        s.KSCODE = QStringLiteral("01 A");
        s.CashierCode = QStringLiteral("K01");
        s.CashierName = QString::fromUtf8(kCashier);
        s.LogFolder = m_folder.File(QStringLiteral("Log/"));
        QDir().mkpath(s.LogFolder);
        CashBoxAyarlari &c = s.CashBox;
        c.IPNO = QStringLiteral("127.0.0.1");
        c.TERMINALID = QStringLiteral("FN-0001");
        c.MERCHANTID = QStringLiteral("merchant-key");
        c.ECRLOGIN = QStringLiteral("kassir@example.az");
        // The message texts that several tests look for in the log depend on this switch. It also
        // makes the checks that tokens and passwords stay out of the log meaningful.
        c.DetayliLog = true;
        PublishSession();
        SetLocalConnection(&Store());
        SetLocalConnectionSettings(Store().Settings());
        // The two counters differ so that a wrong one is noticed. A sale whose reply brings no Z
        // number of its own is expected to report 5, the ECRZNO.
        Sql(QStringLiteral("INSERT INTO BV_GENPARAMS (ZNO, ECRZNO) VALUES (3, 5)"));
        m_u = ECRUtilityOlustur();
        Satirlar(m_lines, kFis);
        // The amounts are all different, so a payment put in the wrong group shows. At tetToken1
        // the 5.5 and 4 make the sum of 9.50, the 2 is reported as credit outside it, the 1 of
        // points counts only when that option is on, and the 0.5 of type 8 appears in no sum.
        Odemeler(m_payments, {{0, 5.5}, {1, 4}, {4, 1}, {10, 2}, {8, 0.5}});
        Musteri(m_customer, QStringLiteral("Ali Veli"));
    }
    // Takes things down in reverse: the utility goes before the connection it works on, and the
    // pointer to the store is cleared before the base fixture, which owns the store, is taken
    // down.
    void TearDown() override
    {
        ECRUtilityKaldir();
        SetLocalConnection(nullptr);
        SetLocalConnectionSettings({});
        Session() = SessionValues{};
        PublishSession();
        DeviceTiming::SetScale(1);
        EngineTest::TearDown();
    }

    // The ASSERT leaves only this helper. The failure is recorded, but the calling test goes on to
    // its next statement.
    void Sql(const QString &sql, const SqlParams &params = {})
    {
        QString error;
        ASSERT_TRUE(Store().Exec(sql, params, &error)) << error.toStdString();
    }
    // Replaces the running simulator with a new one of the given kind. The default scenario
    // scripts no replies, so the simulator answers with its own service; a scripted scenario
    // overrides chosen requests. Call it after changing other session values or publish them
    // separately, as this function publishes the session at its end.
    void Start(TTokenEntegratorTipi kind, const QByteArray &scenario = R"({"replies": []})")
    {
        // Indexed by the kind itself, so tetToken1 to tetToken4 have to keep the values 0 to 3 in
        // this order. The comparisons with tetToken3 below rest on the same order.
        static const char *modes[] = {"zmq", "signed", "webkassa", "restjson"};
        // The old simulator ends before the registry path changes, so it cannot write into the
        // file of the new one.
        m_sim.reset();
        // The counter gives each start its own file, registry-1.jsonl, then registry-2.jsonl.
        // Without it, documents from an earlier start in the same test would be counted again.
        m_registry = m_folder.File(QStringLiteral("registry-%1.jsonl").arg(++m_starts));
        m_sim = std::make_unique<DevsimHttp>(
            scenario,
            QStringList{QStringLiteral("--mode"), QLatin1String(modes[kind]),
                        QStringLiteral("--password"), QStringLiteral("secret-pw"),
                        QStringLiteral("--registry"), m_registry},
            "cashbox");
        ASSERT_TRUE(m_sim->Ok()) << m_sim->Errors().toStdString();
        CashBoxAyarlari &c = Session().CashBox;
        c.EntegratorTipi = kind;
        // The last two kinds log in with the password the simulator was started with; the first
        // two are given another value.
        c.ECRPWD = kind >= tetToken3 ? QStringLiteral("secret-pw") : QStringLiteral("1234");
        c.PORTNO = QString::number(m_sim->Port());
        // The last two kinds expect a complete base address with the port inside, while the first
        // two take a bare host and read the port from PORTNO.
        c.IPNO = kind >= tetToken3 ? QStringLiteral("http://127.0.0.1:%1").arg(m_sim->Port())
                                   : QStringLiteral("127.0.0.1");
        PublishSession();
    }
    // A plain mail sink that takes the error mails of the cash box.
    void Mails()
    {
        // The callers wrap this helper in ASSERT_NO_FATAL_FAILURE, because the ASSERT below would
        // otherwise end only the helper and let the test run on without a mail sink.
        m_smtp = std::make_unique<DevsimSmtp>(
            QStringList{QStringLiteral("--no-starttls"), QStringLiteral("--user"),
                        QStringLiteral("till@store.az"), QStringLiteral("--password"),
                        QStringLiteral("mail-pw")});
        ASSERT_TRUE(m_smtp->Ok());
        // The mail settings come from the store, so the port the sink was given has to be written
        // there before the first error is raised.
        Sql(QStringLiteral("INSERT INTO BV_PARAMETERS (MAILSERVER, MAILUSERNAME, MAILUSERPWD, "
                           "MAILPORTNO, MAILSSL) VALUES ('127.0.0.1', 'till@store.az', 'mail-pw', "
                           ":P, 1)"),
            {{QStringLiteral("P"), QString::number(m_smtp->Port())}});
        Sql(QStringLiteral("INSERT INTO BV_ECRDEF (TYPE_, MAILSEND) VALUES (3, 'a@store.az')"));
        // The sink offers no STARTTLS, so the login travels over an unencrypted connection, and
        // this setting has to allow that.
        Deployment::SetValue(QStringLiteral("MailPlainAuthAllowed"), QStringLiteral("1"));
    }
    // Gives 0 when no sink was started. The sink lives for the whole test while simulators come
    // and go, so loops compare the count before and after a case.
    int MailCount() const { return m_smtp ? int(m_smtp->Mails().size()) : 0; }

    // Sends the current tables straight through the utility, without an attempt record. Type 0 is
    // a sale; the tests use 2, 3, 6 and 7 for money backs, which also need the id of the parent
    // document.
    bool Send(int type = 0, const QString &parent = QString())
    {
        // The fields are handed over by reference as outputs, so old values must go first.
        // Otherwise the id of an earlier success could pass for the result of a failed send.
        m_result = TCashBoxBelgeSonucu();
        return m_u->CashBoxSatisYap(type, m_lines, m_payments, m_customer, parent,
                                    m_result.strEcrUid, m_result.iEcrFicheNo, m_result.iEcrZNo,
                                    m_result.iEcrShiftDocNo);
    }
    // With no error set this gives exactly " - ", which the case tables use as the expected text
    // of a success or of a failure that leaves both fields empty.
    QString Error() const
    {
        return m_u->pbl_strHataKodu + QStringLiteral(" - ") + m_u->pbl_strHataMesaji;
    }
    QString LogText() const
    {
        // Reads every file of the log folder afresh on each call. The text covers the test from
        // its beginning, so in a loop it also contains the lines of earlier cases.
        QString all;
        const QDir folder(Session().LogFolder);
        for (const QString &f : folder.entryList(QDir::Files)) {
            QFile file(folder.filePath(f));
            if (file.open(QIODevice::ReadOnly))
                all += QString::fromUtf8(file.readAll());
        }
        return all;
    }

    // The documents the cash box registered, in order.
    QList<QJsonObject> Registered() const
    {
        QList<QJsonObject> out;
        QFile f(m_registry);
        // A file that cannot be opened counts as no document registered, which is what a test
        // expects when nothing has been accepted yet.
        if (!f.open(QIODevice::ReadOnly))
            return out;
        for (const QByteArray &line : f.readAll().split('\n')) {
            // Each document is one line, and the line break after the last one leaves an empty
            // piece at the end of the split, which must not count as a document.
            if (!line.trimmed().isEmpty())
                out << QJsonDocument::fromJson(line).object();
        }
        return out;
    }
    // The sale `guid` through its attempt record, as the save sends it.
    TDenemeSonucBilgisi Kaydet(const QString &guid, TKasiyerKarari karar = TKasiyerKarari::Yok,
                               int type = 0, const QString &parent = QString())
    {
        // The recording path is given the utility and not the tables, so the fixture's tables are
        // copied into it on each call. Unlike Send(), this does not clear m_result, so a test that
        // expects an empty id after an earlier success relies on the called function to clear it.
        m_u->dxMemSatis.CopyFrom(m_lines);
        m_u->dxMemOdeme.CopyFrom(m_payments);
        m_u->dxMemMusteriBilgileri.CopyFrom(m_customer);
        return CashBoxBelgesiniKaydet(*m_u, type, parent, guid, karar, m_result);
    }

    // Stands in for the message boxes: it keeps what would have been shown and gives the answers a
    // test has set, so no dialog waits for a user.
    ScriptedMessages m_messages;
    // The registry of the simulator started last; after a new Start() the documents of the earlier
    // one are out of reach of Registered().
    QString m_registry;
    int m_starts = 0;
    std::unique_ptr<DevsimHttp> m_sim;
    std::unique_ptr<DevsimSmtp> m_smtp;
    // Not owned by the fixture: ECRUtilityOlustur() hands it out and ECRUtilityKaldir() ends it,
    // so after the latter the pointer has to be fetched again before use.
    TECRUtility *m_u = nullptr;
    // The wait-form requests hold pointers to these tables, so changing them between two calls
    // changes what the second call sends.
    MemTable m_lines, m_payments, m_customer;
    TCashBoxBelgeSonucu m_result;
};

} // namespace

// The difference between the total and the payments goes to the first group large enough to carry
// it. For 100 against 60 and 39.99 the missing 0.01 makes the first group 60.01; for 99 against 50
// and 50 the surplus 1 makes it 49. At 100.5 the gap is 0.3, so the 0 and the 0.2 are passed over
// and 100 becomes 100.3. At 90 against 5 and 5 the gap exceeds both groups and nothing changes.
TEST(CashBoxDocument, PaymentsAreBroughtToTheItemsTotal)
{
    const struct
    {
        double total;
        QList<double> before, after;
    } cases[] = {
        {100, {60, 0, 0, 0, 39.99}, {60.01, 0, 0, 0, 39.99}},
        {100, {50, 50.01, 0, 0, 0}, {49.99, 50.01, 0, 0, 0}},
        {101, {50, 50}, {51, 50}},
        {99, {50, 50}, {49, 50}},
        {100.5, {0, 0.2, 100, 0, 0}, {0, 0.2, 100.3, 0, 0}}, // the first group that can take it
        {90, {5, 5}, {5, 5}},                                // none can give 10
        {10, {10, 0}, {10, 0}},
    };
    for (const auto &c : cases) {
        // The function changes the groups through pointers, so it works on a copy. The non-const
        // loop detaches that copy from the shared data before the addresses are taken, and the
        // list is not resized afterwards, so the pointers stay valid.
        QList<double> groups = c.before;
        QList<double *> pointers;
        for (double &g : groups)
            pointers << &g;
        CashBox::OdemeleriToplamaEsitle(c.total, pointers);
        // This compares the doubles exactly, so a group left a tiny fraction beside the literal
        // would fail.
        EXPECT_EQ(groups, c.after) << c.total;
    }
    // Conversion to hundredths must round and not cut off: 0.29 * 100 is slightly below 29 in
    // binary. The value 1.005 is harder, as its product lies just under 100.5, and 101 is still
    // required.
    EXPECT_EQ(CashBox::Kurus(0.29), 29);
    EXPECT_EQ(CashBox::Kurus(1.005), 101);
    EXPECT_EQ(CashBox::Kurus(-3.5), -350);
}

// Of the six receipt lines three remain: the discount and the surcharge are left out by their
// kind, and the line with quantity 0 is left out as well.
TEST(CashBoxDocument, OnlyItemLinesGoAndAmountsAreRoundedToTwoDecimals)
{
    MemTable lines;
    Satirlar(lines, kFis);
    const QList<CashBox::TBelgeSatiri> s = CashBox::BelgeSatirlari(lines);
    ASSERT_EQ(s.size(), 3);
    EXPECT_EQ(s[1].ITEMNAME, QStringLiteral("Pendir"));
    // The price is calculated from the rounded quantity: 0.375 becomes 0.38, the sum is 3.39 +
    // 0.61 = 4, and 4 / 0.38 gives 10.53.
    EXPECT_DOUBLE_EQ(s[1].Miktar, 0.38);
    EXPECT_DOUBLE_EQ(s[1].Tutar, 4);
    EXPECT_DOUBLE_EQ(s[1].BirimFiyat, 10.53);
    const QList<CashBox::TKdvGrubu> vat = CashBox::KdvGruplari(lines);
    ASSERT_EQ(vat.size(), 2);
    // The groups come in order of the rate and not of the receipt, so the 10 percent group of the
    // last line stands first with 4.55 + 0.45 = 5. The other group is 3.50 + 4.00 = 7.50.
    EXPECT_DOUBLE_EQ(vat[0].Oran, 10);
    EXPECT_DOUBLE_EQ(vat[0].Toplam, 5);
    EXPECT_DOUBLE_EQ(vat[1].Toplam, 7.5);

    // A quantity that rounds to 0.00 would divide by zero: the document is refused.
    Satirlar(lines, {{0, "Safran", "S", "G", 0.004, 1, 0, 18}});
    // A quantity of exactly 0, as in the default receipt, is dropped without an error; it is the
    // rounding to 0.00 that throws.
    EXPECT_THROW(CashBox::BelgeSatirlari(lines), CashBox::IstekHatasi);
    // Only discounts and surcharges: an empty list.
    Satirlar(lines, {{2, "İndirim", "", "", 1, -1, 0, 18}, {4, "Masraf", "", "", 1, 1, 0, 18}});
    EXPECT_TRUE(CashBox::BelgeSatirlari(lines).isEmpty());
    MemTable payments;
    Odemeler(payments, {});
    // An empty document still carries every sum as 0.00 and both lists, but neither a header nor a
    // credit contract, which appear in the full sale below.
    EXPECT_EQ(
        CashBox::ZmqBelgeVerisi({}, lines, payments).ToJson(),
        QStringLiteral(
            R"({"cashier":"","currency":"AZN","items":[],"sum":0.00,"cashSum":0.00,"cashlessSum":0.00,"prepaymentSum":0.00,"creditSum":0.00,"bonusSum":0.00,"vatAmounts":[]})"));
}

// Compares the whole message character by character, then sends once more with the header off and
// the points counted as a payment.
TEST_P(CashBoxDocuments, ZeroMqSaleLogsInAndSendsTheDocument)
{
    Start(tetToken1);
    Session().CashBox.BaslikSatirlari = true;
    PublishSession();
    Sql(QStringLiteral("INSERT INTO BV_HEADER (TYPE_, EXP1, EXP2) VALUES (0, 'BREVON MARKET', "
                       "'Bakı')"));
    ASSERT_TRUE(Send()) << Error().toStdString();
    const QList<QJsonObject> j = m_sim->Journal();
    ASSERT_EQ(Operations(j), (QStringList{"toLogin", "createDocument"}));
    const QString small = QStringLiteral("[center][size=small][/center]");
    // The header has eight lines: the two texts stored here and six blank ones for the columns
    // that were not filled.
    const QString header = QStringLiteral("[center][size=normalBREVON MARKET[/center]"
                                          "[center][size=small]Bakı[/center]") +
                           small.repeated(6);
    // The sum of 9.50 is cash 5.50 plus cashless 4.00, not the item total of 12.50. Credit 2.00
    // stands beside it with the customer's name, and the points stay at 0.00 until the option is
    // switched on. In the item name the quotes are gone and the backslash is escaped.
    EXPECT_EQ(
        Raw(j[1]),
        QStringLiteral(
            R"({"parameters":{"access_token":"zmq-1","doc_type":"sale","data":{"header":")") +
            header +
            QString::fromUtf8(
                R"(","cashier":"Ayşe Yılmaz","currency":"AZN","items":[{"itemName":"Süt Tam 1\\2 yağlı","itemCodeType":1,"itemCode":"SUT-1","itemQuantity":2.00,"itemPrice":1.75,"itemSum":3.50,"itemVatPercent":18.00},{"itemName":"Pendir","itemCodeType":1,"itemCode":"PEN-1","itemQuantity":0.38,"itemPrice":10.53,"itemSum":4.00,"itemVatPercent":18.00},{"itemName":"Çay","itemCodeType":1,"itemCode":"CAY-1","itemQuantity":1.00,"itemPrice":5.00,"itemSum":5.00,"itemVatPercent":10.00}],"sum":9.50,"cashSum":5.50,"cashlessSum":4.00,"prepaymentSum":0.00,"creditSum":2.00,"creditContract":"Ali Veli","bonusSum":0.00,"vatAmounts":[{"vatSum":5.00,"vatPercent":10.00},{"vatSum":7.50,"vatPercent":18.00}]}},"operationId":"createDocument","version":1})"));
    EXPECT_EQ(m_result.strEcrUid, QStringLiteral("DOC-1")); // trimmed
    EXPECT_EQ(m_result.iEcrFicheNo, 1);
    EXPECT_EQ(m_result.iEcrZNo, 5);
    EXPECT_EQ(m_result.iEcrShiftDocNo, 1);
    EXPECT_EQ(m_u->CashBoxErisimAnahtari, QStringLiteral("zmq-1"));
    const QString log = LogText();
    EXPECT_TRUE(log.contains(QStringLiteral("---- CashBoxSatisYap Start ----")));
    EXPECT_TRUE(log.contains(QStringLiteral("----- CashBoxSatisYap End -----")));
    // The token travels in each message, and those messages are logged in detail, so it has to be
    // masked on the way to the log.
    EXPECT_FALSE(log.contains(QStringLiteral("zmq-1")));

    // Points count as a payment with POINTPAYMENTTYPE 2; POSTYPE 0 has no header.
    Session().PointPaymentTypeAcik = true;
    Session().CashBox.BaslikSatirlari = false;
    PublishSession();
    ASSERT_TRUE(Send()) << Error().toStdString();
    // Each send logs in again, so the second document is the fourth request, at index 3. value()
    // gives an empty object if that request is missing, so the checks fail and the test does not
    // crash.
    const QString second = Raw(m_sim->Journal().value(3));
    EXPECT_FALSE(second.contains(QStringLiteral("\"header\"")));
    EXPECT_TRUE(second.contains(QStringLiteral(R"("sum":10.50,)"))) << second.toStdString();
    EXPECT_TRUE(second.contains(QStringLiteral(R"("bonusSum":1.00,)")));
}

// The first sale is needed because the simulator checks that the parent document exists. The
// payment type decides the rest: 9000 and 9001 add the installment mark to the message, and plain
// cash does not.
TEST_P(CashBoxDocuments, ZeroMqMoneyBackCarriesItsParentAndTheInstallmentKind)
{
    Start(tetToken1);
    ASSERT_TRUE(Send()) << Error().toStdString();
    const struct
    {
        int type;
        QList<QPair<int, double>> payments;
        bool installment;
    } cases[] = {{2, {{9000, 3.5}}, true}, {3, {{0, 3.5}}, false}, {7, {{9001, 1}}, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        Satirlar(m_lines, {kFis.first()});
        Odemeler(m_payments, c.payments);
        // The types 2, 3 and 7 all have to go out as the same money-back document; they differ
        // here only in their payments.
        ASSERT_TRUE(Send(c.type, QStringLiteral("DOC-1"))) << Error().toStdString();
        const QString raw = Raw(m_sim->Journal().last());
        EXPECT_TRUE(raw.contains(QStringLiteral(R"("doc_type":"money_back")")));
        EXPECT_TRUE(raw.contains(QStringLiteral(R"("currency":"AZN","parentDocument":"DOC-1",)")))
            << raw.toStdString();
        // Checked in both directions, so the mark must be present for an installment and absent
        // for cash, directly between the parent document and the items.
        EXPECT_EQ(raw.contains(QStringLiteral(R"("moneyBackType":7,"items")")), c.installment);
    }
    // The cash box refuses a money back of a document it does not know.
    EXPECT_FALSE(Send(2, QStringLiteral("DOC-99")));
    EXPECT_EQ(Error(), QStringLiteral("7 - parent document not found"));
}

// Each case starts its own simulator with one scripted misbehaviour. Refusals and a blank answer
// only set the error, while a reply that cannot be parsed is raised as an error and therefore also
// mailed.
TEST_P(CashBoxDocuments, ZeroMqFailuresEndTheDocumentAndOnlyRaisedErrorsMail)
{
    ASSERT_NO_FATAL_FAILURE(Mails());
    // Limits how long a missing answer is waited for. The value 15 leads to at least 150 pauses,
    // ten for each unit, and the table below counts on that.
    Session().CashBox.ENDDELAY = 15;
    PublishSession();
    const struct
    {
        const char *name;
        const char *scenario;
        const char *error; // code " - " message, its start
        // One request means the login failed and no document was sent; two mean the document did
        // go out.
        int requests, mails;
        qint64 pauses; // at least
    } cases[] = {
        {"login refused", R"({"replies":[{"operation":"toLogin","code":401,"message":"pin"}]})",
         "401 - Vergi Token cihazına bağlantı kurulamadı.", 1, 0, 0},
        {"document refused",
         R"({"replies":[{"operation":"createDocument","code":3,"message":"Növbə bağlıdır"}]})",
         "3 - Növbə bağlıdır", 2, 0, 0},
        // Connected, but the answer was blank: not "no connection".
        {"no document reply", R"({"replies":[{"operation":"createDocument","action":"blank"}]})",
         "-1002 - Vergi Token cihazına bağlanıldı, ancak belgenin cevabı alınamadı (cevap boş "
         "geldi)",
         2, 0, 150},
        {"reply not JSON",
         R"({"replies":[{"operation":"createDocument","action":"raw","raw":"<html>"}]})",
         "-1003 - ", 2, 1, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Start(tetToken1, c.scenario);
        const int mailsBefore = MailCount();
        const qint64 pausesBefore = DeviceTiming::PauseCount();
        EXPECT_FALSE(Send());
        EXPECT_TRUE(Error().startsWith(QString::fromUtf8(c.error))) << Error().toStdString();
        EXPECT_EQ(m_sim->Journal().size(), c.requests);
        EXPECT_EQ(MailCount() - mailsBefore, c.mails);
        if (c.pauses) {
            // The login's own few polls come first.
            EXPECT_GE(DeviceTiming::PauseCount() - pausesBefore, c.pauses);
            // The upper limit leaves room for the login's polls, but a second full wait for the
            // same answer would exceed it.
            EXPECT_LT(DeviceTiming::PauseCount() - pausesBefore, c.pauses + 50);
        }
        // The failure must be readable in the log with the same text the cashier gets, whichever
        // way it arose.
        EXPECT_TRUE(LogText().contains(Error().trimmed())) << "the failure line";
        EXPECT_TRUE(m_result.strEcrUid.isEmpty());
    }
}

// The amounts go as whole hundredths and the quantities as thousandths: 3.50 becomes 350, 2
// becomes 2000, and 0.375 is first rounded to 0.38 and then sent as 380. The rate of 18 is sent as
// 1800.
TEST_P(CashBoxDocuments, SignedHttpSaleIsSignedInHundredthsAndKeepsTheItemNamesSpaces)
{
    Start(tetToken2);
    // The document number follows the last one in the store, so 41 has to lead to "42" in the
    // message.
    Sql(QStringLiteral("INSERT INTO BV_STFICHE (DATE_, DOCNO) VALUES (:D, '41')"),
        {{QStringLiteral("D"), QDateTime(QDate(2026, 3, 5), QTime(9, 0))}});
    Satirlar(m_lines, {kFis[0], kFis[2]});
    // The types 1 and 2 add up to 500 cashless, type 4 gives 100 of bonuses and type 10 gives 200
    // as other. The amount of 1350 is the total of these payments with the 550 cash, not the item
    // total of 750.
    Odemeler(m_payments, {{0, 5.5}, {1, 4}, {2, 1}, {4, 1}, {10, 2}});
    ASSERT_TRUE(Send()) << Error().toStdString();
    const QList<QJsonObject> j = m_sim->Journal();
    // This kind has no login request: the sale is the first and only call.
    ASSERT_EQ(Operations(j), QStringList{"/sale"});
    // The simulator checks the signature of each request and notes a mismatch here, so an empty
    // text means the signature matched.
    EXPECT_EQ(j[0].value(QStringLiteral("signError")).toString(), QString());
    EXPECT_EQ(
        Decoded(j[0]),
        QString::fromUtf8(
            R"({"docNumber":"42","wsName":"01A","departmentName":"","printFooter":"","employeeName":"AyşeYılmaz","amount":1350,"currency":"AZN","items":[{"itemId":"SUT-1","itemName":"Süt Tam 1\\2 yağlı","itemQRCode":"","itemQty":2000,"itemAmount":350,"discount":0,"itemTaxes":[{"taxName":"ƏDV","taxPrc":1800,"calcType":"1"}]},{"itemId":"PEN-1","itemName":"Pendir","itemQRCode":"","itemQty":380,"itemAmount":400,"discount":0,"itemTaxes":[{"taxName":"ƏDV","taxPrc":1800,"calcType":"1"}]}],"payments":{"cashAmount":550,"cashlessAmount":500,"bonusesAmount":100,"otherAmount":200}})"));
    EXPECT_EQ(m_result.strEcrUid, QStringLiteral("SGN-1"));
    EXPECT_EQ(m_result.iEcrFicheNo, 1);
    EXPECT_EQ(m_result.iEcrZNo, 5);
    // The reply of this kind has no document number within the shift, so the field stays 0.
    EXPECT_EQ(m_result.iEcrShiftDocNo, 0);
    EXPECT_TRUE(LogText().contains(QStringLiteral("Gönderilen (sale): data=")));
    EXPECT_TRUE(LogText().contains(QStringLiteral("Gelen (sale): ")));

    // A money back uses a path of its own, and its parent id has to stand before the items.
    ASSERT_TRUE(Send(6, QStringLiteral("SGN-1"))) << Error().toStdString();
    const QJsonObject refund = m_sim->Journal().last();
    EXPECT_EQ(refund.value(QStringLiteral("path")).toString(), QStringLiteral("/refund"));
    EXPECT_TRUE(Decoded(refund).contains(
        QStringLiteral(R"("currency":"AZN","parentDocID":"SGN-1","items")")));
}

// First covers how replies are judged, then the batch file that has to run before a document is
// posted.
TEST_P(CashBoxDocuments, SignedHttpRepliesAndTheStartFile)
{
    ASSERT_NO_FATAL_FAILURE(Mails());
    const struct
    {
        const char *name;
        // This text is placed inside a JSON string of the scenario, so its quotes carry
        // backslashes. The raw literal keeps them as they are, and the simulator's parser removes
        // them.
        const char *body;
        bool result;
        const char *error;
        int fiscalNum, mails;
    } cases[] = {
        {"refused", R"({\"status\":\"error\",\"message\":\"kassa bağlı\",\"code\":\"12\"})", false,
         "12 - kassa bağlı", 0, 0},
        {"empty document id",
         R"({\"status\":\"success\",\"document_id\":\" \",\"fiscalNum\":\"5\"})", false,
         "-1003 - document_id is empty", 0, 0},
        {"fiscal number not a number",
         R"({\"status\":\"success\",\"document_id\":\"X-1\",\"fiscalNum\":\"abc\"})", true, " - ",
         0, 0},
        {"reply not JSON", "oops", false, "-1003 - ", 0, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Start(tetToken2,
              QStringLiteral(R"({"replies":[{"path":"/sale","status":200,"body":"%1"}]})")
                  .arg(QString::fromUtf8(c.body))
                  .toUtf8());
        const int before = MailCount();
        // A document id made only of spaces counts as missing and fails the sale, but a fiscal
        // number that is no number is tolerated: the sale succeeds and the number is 0.
        EXPECT_EQ(Send(), c.result);
        EXPECT_TRUE(Error().startsWith(QString::fromUtf8(c.error))) << Error().toStdString();
        EXPECT_EQ(m_result.iEcrFicheNo, c.fiscalNum);
        EXPECT_EQ(MailCount() - before, c.mails);
    }

    // The start file runs as the cashier's user before the post, waited for with DETAILLOG.
    Start(tetToken2);
    const QString marker = m_folder.File(QStringLiteral("ran.txt"));
    QFile script(m_folder.File(QStringLiteral("AdbStart.bat")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The pause makes the wait testable: if the file were only started, the marker would not exist
    // yet when the sale returns. The user id it writes is compared with that of the test process.
    script.write(QStringLiteral("#!/bin/sh\nsleep 0.2\nid -u > '%1'\n").arg(marker).toUtf8());
    script.close();
    // Without the execute right the file cannot be started, which is what the last part of this
    // test brings about on purpose.
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(Send()) << Error().toStdString();
    QFile ran(marker);
    ASSERT_TRUE(ran.open(QIODevice::ReadOnly)) << "run before the post and waited for";
    EXPECT_EQ(ran.readAll().trimmed().toLongLong(), qint64(getuid()));
    EXPECT_TRUE(LogText().contains(QStringLiteral("Gönderilen : Executing AdbStart.bat file...")));
    // A file that cannot be started fails the document with DETAILLOG.
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_FALSE(Send());
    EXPECT_EQ(m_u->pbl_strHataKodu, QStringLiteral("-1003"));
    // Still one request, the successful sale: the failed start stopped the second document before
    // it was posted.
    EXPECT_EQ(m_sim->Journal().size(), 1);
}

// The expected text is built around the check number taken from the request itself, because that
// number is made anew for a sale sent without a document guid.
TEST_P(CashBoxDocuments, WebkassaCheckInWholePositionsWithItsUnitCodes)
{
    Start(tetToken3);
    Session().CashBox.TERMINALID = QStringLiteral("SWK00032685");
    PublishSession();
    // Only cards of type 15 count as units. The text ' 796 ' is trimmed to the number 796, and KG,
    // stored under type 13, is not found and comes back unchanged at the end of the test.
    Sql(QStringLiteral("INSERT INTO BV_CARDS (TYPE_, CODE, DESCR) VALUES (15, 'ADET', ' 796 '), "
                       "(15, 'KOLI', 'box'), (13, 'KG', '166')"));
    // The second unit has no card, but is itself a number and goes out as 112. The first line
    // costs 89.28 + 10.71 = 99.99: its price stays 99.99 while the payment is sent as 100.
    Satirlar(m_lines, {{0, "Su", "SU-1", "ADET", 1, 89.28, 10.71, 12},
                       {0, "Yağ", "YAG-1", "112", 1, 100, 12, 12}});
    Odemeler(m_payments, {{0, 99.99}, {1, 112}});
    ASSERT_TRUE(Send()) << Error().toStdString();
    const QList<QJsonObject> j = m_sim->Journal();
    ASSERT_EQ(Operations(j), (QStringList{"/api/Authorize", "/api/Check"}));
    const QString body = j[1].value(QStringLiteral("body")).toString();
    const QString guid = Body(j[1]).value(QStringLiteral("ExternalCheckNumber")).toString();
    EXPECT_EQ(
        body,
        QString::fromUtf8(
            R"({"Token":"wk-1","CashboxUniqueNumber":"SWK00032685","OperationType":"2","Positions":[{"Count":1,"Price":99.99,"TaxPercent":12,"Tax":10.71,"TaxType":100,"PositionName":"Su","PositionCode":"1","Discount":0,"Markup":0,"SectionCode":"1","IsStorno":false,"MarkupDeleted":false,"DiscountDeleted":false,"UnitCode":796,"Mark":""},{"Count":1,"Price":112,"TaxPercent":12,"Tax":12,"TaxType":100,"PositionName":"Yağ","PositionCode":"1","Discount":0,"Markup":0,"SectionCode":"1","IsStorno":false,"MarkupDeleted":false,"DiscountDeleted":false,"UnitCode":112,"Mark":""}],"TicketModifiers":[],"Payments":[{"Sum":100,"PaymentType":0},{"Sum":112,"PaymentType":1}],"Change":0,"RoundType":2,"ExternalCheckNumber":")") +
            guid + QStringLiteral(R"(","CustomerEmail":""})"));
    // The check number must be a guid in capital letters without braces. It is also the document
    // id the sale returns, so it is known even before the reply.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$"))
                    .match(guid)
                    .hasMatch())
        << guid.toStdString();
    EXPECT_EQ(m_result.strEcrUid, guid);
    EXPECT_EQ(m_result.iEcrFicheNo, 1);
    // This kind takes the Z number from the reply, so it is not the 5 of the store.
    EXPECT_EQ(m_result.iEcrZNo, 12);
    EXPECT_EQ(m_u->fnTokenBirimKoduGetir(QStringLiteral("KG")), QStringLiteral("KG"));
    EXPECT_FALSE(LogText().contains(QStringLiteral("wk-1")));

    // A return is operation 3.
    ASSERT_TRUE(Send(2, m_result.strEcrUid)) << Error().toStdString();
    EXPECT_EQ(Body(m_sim->Journal().last()).value(QStringLiteral("OperationType")).toString(),
              QStringLiteral("3"));
}

// The units are converted while the check is being built, after the login. A failure there leaves
// the login as the only request, so nothing can have been registered.
TEST_P(CashBoxDocuments, WebkassaRefusesBadUnitsBeforeSendingAndErrorsBesideData)
{
    ASSERT_NO_FATAL_FAILURE(Mails());
    Sql(QStringLiteral("INSERT INTO BV_CARDS (TYPE_, CODE, DESCR) VALUES (15, 'KOLI', 'box\"')"));
    // Two ways to have no number: KOLI has a card whose text is not numeric, and ADET has no card
    // here and is not numeric itself.
    for (const char *unit : {"KOLI", "ADET"}) {
        SCOPED_TRACE(unit);
        Start(tetToken3);
        Satirlar(m_lines, {{0, "Su", "SU-1", unit, 1, 1, 0, 0}});
        Odemeler(m_payments, {{0, 1}});
        const int before = MailCount();
        EXPECT_FALSE(Send());
        EXPECT_EQ(m_u->pbl_strHataKodu, QStringLiteral("-1003"));
        EXPECT_TRUE(m_u->pbl_strHataMesaji.contains(QLatin1String(unit)))
            << m_u->pbl_strHataMesaji.toStdString();
        // The message has to name the unit so that the card can be corrected, and the error is
        // mailed because it was raised and not answered by the service.
        EXPECT_EQ(Operations(m_sim->Journal()), QStringList{"/api/Authorize"}) << "nothing sent";
        EXPECT_EQ(MailCount() - before, 1);
    }

    Start(tetToken3, R"({"replies":[{"path":"/api/Check","status":200,
        "body":"{\"Data\":{\"CheckOrderNumber\":4,\"ShiftNumber\":2},\"Errors\":[]}"}]})");
    Satirlar(m_lines, {{0, "Su", "SU-1", "796", 1, 1, 0, 0}});
    // Data beside errors: no success, but the check may be registered.
    EXPECT_FALSE(Send());
    EXPECT_TRUE(Error().contains(QStringLiteral("belgenin cevabı alınamadı")))
        << Error().toStdString();
    // Code and text are trimmed, and of the two errors the second one is reported.
    Start(tetToken3, R"({"replies":[{"path":"/api/Check","status":200,
        "body":"{\"Errors\":[{\"Code\":1,\"Text\":\"a\"},{\"Code\":\" 11 \",\"Text\":\" Смена закрыта \"}]}"}]})");
    EXPECT_FALSE(Send());
    EXPECT_EQ(Error(), QString::fromUtf8("11 - Смена закрыта"));
}

// The connection takes three requests of its own before the first document, and the exact list
// shows that they come in this order.
TEST_P(CashBoxDocuments, RestJsonSaleAndMoneyBackAfterTheConnection)
{
    Start(tetToken4);
    // The price per unit is (2.7 + 0.3) / 1.5 = 2, and the payment of 3 matches the item total.
    Satirlar(m_lines, {{0, "Su", "SU-1", "ADET", 1.5, 2.7, 0.3, 10}});
    Odemeler(m_payments, {{0, 3}});
    ASSERT_TRUE(Send()) << Error().toStdString();
    const QList<QJsonObject> j = m_sim->Journal();
    ASSERT_EQ(Operations(j), (QStringList{"getInfo", "toLogin", "openShift", "sale"}));
    EXPECT_EQ(
        j[3].value(QStringLiteral("body")).toString(),
        QString::fromUtf8(
            R"({"data":{"items":[{"name":"Su","code":"SU-1","quantity":1.5,"salePrice":2,"purchasePrice":1,"vatType":1,"quantityType":1}],"cashPayment":3.00,"cardPayment":0.00,"bonusPayment":0.00,"clientName":"Ali Veli","clientTotalBonus":0.00,"clientEarnedBonus":0.00,"clientBonusCardNumber":"","cashierName":"Ayşe Yılmaz","currency":"AZN"},"operation":"sale","username":"kassir@example.az","password":"secret-pw"})"));
    EXPECT_EQ(m_result.strEcrUid, QStringLiteral("RJ-1"));
    EXPECT_EQ(m_result.iEcrFicheNo, 1);
    EXPECT_EQ(m_result.iEcrZNo, 5);
    EXPECT_EQ(m_result.iEcrShiftDocNo, 1);
    // The password is part of each request body of this kind, so it must be left out when the body
    // is logged.
    EXPECT_FALSE(LogText().contains(QStringLiteral("secret-pw")));

    ASSERT_TRUE(Send(3, QStringLiteral("RJ-1"))) << Error().toStdString();
    const QString back = m_sim->Journal().last().value(QStringLiteral("body")).toString();
    EXPECT_TRUE(back.startsWith(QStringLiteral(R"({"data":{"parentDocumentId":"RJ-1","items")")));
    EXPECT_TRUE(
        back.contains(QStringLiteral(R"("operation":"moneyBack","isManual":true,"username")")));
}

// Tells apart two unusable answers: a reply that says success but has no data is only reported,
// while an HTTP error status is also mailed.
TEST_P(CashBoxDocuments, RestJsonRefusalEndsAtOnceAndOtherStatusesMail)
{
    ASSERT_NO_FATAL_FAILURE(Mails());
    Start(tetToken4, R"({"replies":[{"operation":"sale","status":200,
        "body":"{\"code\":0,\"message\":\"no data\"}"}]})");
    // A success without its data is none, and the document may be registered.
    EXPECT_FALSE(Send());
    EXPECT_TRUE(Error().startsWith(QStringLiteral("0 - "))) << Error().toStdString();
    EXPECT_TRUE(Error().contains(QStringLiteral("no data"))) << Error().toStdString();
    // Three requests for the connection and one sale: the document is not sent a second time.
    EXPECT_EQ(m_sim->Journal().size(), 4);
    EXPECT_EQ(MailCount(), 0);

    // A server error does not tell whether the document was registered.
    Start(tetToken4, R"({"replies":[{"operation":"sale","status":500,"body":"{}"}]})");
    EXPECT_FALSE(Send());
    EXPECT_TRUE(Error().contains(QStringLiteral("HTTP durumu 500"))) << Error().toStdString();
    EXPECT_EQ(m_sim->Journal().size(), 4) << "no repeat without a broken reply";
    EXPECT_EQ(MailCount(), 1);
}

// Goes through the same entry as the save: the form waits in the foreground while a worker thread
// sends, and the results come back in a structure of their own.
TEST_P(CashBoxDocuments, TheWaitFormSendsOnItsWorkerAndTheSaveGetsTheResults)
{
    Start(tetToken1);
    TSatisCihaziIstegi istek;
    // The request only points to the tables, which therefore have to live until the call has
    // returned.
    istek.BelgeTipi = 0;
    istek.Satirlar = &m_lines;
    istek.Odemeler = &m_payments;
    istek.Musteri = &m_customer;
    TSatisCihaziSonucu sonuc;
    TKasaCihazlari cihazlar;
    ASSERT_TRUE(cihazlar.SatisiGonder(TSatisCihaziTuru::CashBox, istek, sonuc))
        << sonuc.HataMetni().toStdString();
    EXPECT_EQ(sonuc.strEcrFisUid, QStringLiteral("DOC-1"));
    EXPECT_EQ(sonuc.iEcrFisNo, 1);
    EXPECT_EQ(sonuc.iEcrZNo, 5);
    EXPECT_EQ(sonuc.strKasaSicilNo, QStringLiteral("FN-0001"));
    // The thread's name and the fact that it was started show that the document really went over
    // the worker and not over the calling thread.
    EXPECT_EQ(DeviceWorkers::IdThreadMaliFisYazdirCashBox().ThreadName(),
              QStringLiteral("MaliFisYazdirCashBox"));
    EXPECT_TRUE(DeviceWorkers::IdThreadMaliFisYazdirCashBox().EverStarted());
    EXPECT_TRUE(m_messages.All().isEmpty()) << "the save shows the error, not the form";

    Start(tetToken1, R"({"replies":[{"operation":"createDocument","code":3,"message":"bağlı"}]})");
    EXPECT_FALSE(cihazlar.SatisiGonder(TSatisCihaziTuru::CashBox, istek, sonuc));
    EXPECT_EQ(sonuc.HataMetni(), QStringLiteral("3 - bağlı"));
    // The structure still held the id of the first success, so an empty field shows that a failed
    // call clears it.
    EXPECT_TRUE(sonuc.strEcrFisUid.isEmpty());

    // A blank address: nothing is sent and the error fields stay as they are.
    Session().CashBox.IPNO.clear();
    PublishSession();
    // With the error fields emptied, the message has to come from the fallback text, so an empty
    // result cannot hide behind an older error.
    m_u->pbl_strHataKodu.clear();
    m_u->pbl_strHataMesaji.clear();
    EXPECT_FALSE(cihazlar.SatisiGonder(TSatisCihaziTuru::CashBox, istek, sonuc));
    EXPECT_EQ(sonuc.HataMetni(), CihazCevapVermediMetni()) << "never an empty notice";
    // These are the login and the refused document of the second simulator; the call with the
    // blank address added nothing.
    EXPECT_EQ(m_sim->Journal().size(), 2);
}

// Three kinds append the document id to the configured address. For tetToken3 the text is a query
// with the terminal id and the document id as parameters.
TEST_P(CashBoxDocuments, TheReceiptQrTextFollowsTheIntegratorKind)
{
    m_u->CashBoxQrAdresi = QStringLiteral("https://q.test/");
    Session().CashBox.TERMINALID = QStringLiteral("SWK1");
    // The deduced pairs hold the literals as const char *, so texts of different length still have
    // one common type in this list.
    for (const auto &[kind, text] :
         {std::pair{tetToken1, "https://q.test/D-1"}, std::pair{tetToken2, "https://q.test/D-1"},
          std::pair{tetToken3, "https://q.test/Ticket?chb=SWK1&extnum=D-1"},
          std::pair{tetToken4, "https://q.test/D-1"}}) {
        Session().CashBox.EntegratorTipi = kind;
        PublishSession();
        EXPECT_EQ(m_u->CashBoxQrMetni(QStringLiteral("D-1")), QLatin1String(text));
    }
}

// --- Z report and closure record -------------------------------------------------------

namespace {

// The closure columns a test reads, as "a|b|c" texts.
QStringList Closures(Database &db, const char *columns)
{
    // Rows come back in the order in which they were stored. The values are turned into text in
    // one fixed way, so the same expected line serves every database engine.
    QStringList out;
    Query q(db);
    // A failed query returns its error as the only row, so the comparison in the test fails and
    // shows the reason.
    if (!q.OpenSql(QStringLiteral("SELECT %1 FROM BV_CLOSURE ORDER BY LOGICALREF")
                       .arg(QLatin1String(columns))))
        return {q.LastError()};
    for (q.First(); !q.Eof(); q.Next()) {
        QStringList row;
        for (int i = 0; i < q.FieldCount(); ++i) {
            // Null is tested first, as a null value still has a type and would otherwise print as
            // a number or an empty text. Floating-point values are cut to ten digits, so a sum
            // like 9.5 reads the same whatever the engine adds at the end.
            const QVariant v = q.FieldByIndex(i).Value();
            if (v.isNull())
                row << QStringLiteral("null");
            else if (v.metaType().id() == QMetaType::Double ||
                     v.metaType().id() == QMetaType::Float)
                row << QString::number(v.toDouble(), 'g', 10);
            else if (v.metaType().id() == QMetaType::QDateTime)
                row << v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
            else
                row << v.toString();
        }
        out << row.join(QLatin1Char('|'));
    }
    return out;
}

} // namespace

// Follows one closed shift from the request to the stored record and the counter, then repeats it
// with a slow reply to watch the user interface.
TEST_P(CashBoxDocuments, ZeroMqZReportStoresTheClosureAndTheNextZNumber)
{
    PinnedZone zone("UTC-4"); // four hours ahead of UTC
    Start(tetToken1);
    // These values return in the closure row below as 12, 7 and 3, so they are set to something
    // other than the fixture's defaults.
    Session().KSCODE = QStringLiteral("12");
    Session().CashierCode = QStringLiteral("7");
    Session().BRANCH = 3;
    PublishSession();
    ASSERT_TRUE(m_u->CashBoxCihazaBaglan()) << Error().toStdString();
    ASSERT_TRUE(Send()) << Error().toStdString();
    QString guid;
    ASSERT_TRUE(m_u->CashBoxZRaporuAl(guid)) << Error().toStdString();
    const QString close = Raw(m_sim->Journal().last());
    // The report uses the token of the last login: the connection got the first one and the sale
    // the second, hence "zmq-2".
    EXPECT_EQ(
        close,
        QStringLiteral(
            R"({"parameters":{"access_token":"zmq-2"},"operationId":"closeShift","version":1})"));
    // The guid is 36 characters and two braces. The same text is stored as the control guid, so
    // the caller can find its record.
    EXPECT_EQ(guid.size(), 38);
    EXPECT_TRUE(guid.startsWith(QLatin1Char('{')));
    EXPECT_EQ(Closures(Store(), "TYPE_, ZNO, BRANCHCODE, KSCODE, CASHIERCODE, FICHECNT, "
                                "FICHETOTAL, FICHENETTOTAL, SALESCNT, CASHAMNT, SALESSUMMARY, "
                                "RTRNCNT, RETURNSUMMARY, ECRREGISTERCODE, LASTECRUID, "
                                "EMQACTIVATIONDATE, FIRSTDOCNUMBER, LASTDOCNUMBER, ISSEND, "
                                "DISCTOTAL"),
              QStringList{"2|57|3|12|7|1|9.5|9.5|1|9.5|9.5|0|0|FN-0001|Z-57|2024-03-01 "
                          "09:30:00|1|2|0|0"});
    EXPECT_EQ(Closures(Store(), "CONTROLGUID"), QStringList{guid});
    // The complete reply is kept beside the numbers read from it.
    EXPECT_EQ(Closures(Store(), "RECEIVEDMSG"), QStringList{m_u->v_Reply});
    // The counter follows the number the cash box reports, 57 + 1, and not the 5 that was in the
    // store.
    EXPECT_EQ(EcrZNoGetir(&Store()), 58);
    EXPECT_TRUE(m_messages.All().isEmpty());

    // A slow cash box: the UI thread goes on handling its events meanwhile.
    Start(tetToken1, R"({"replies":[{"operation":"closeShift","delayMs":600,"code":0,
        "data":{"reportNumber":58}}]})");
    bool ticked = false;
    // The call below blocks its caller for about 600 ms, so this timer can fire before it returns
    // only if the call keeps the event loop running.
    QTimer::singleShot(100, [&ticked] { ticked = true; });
    m_messages.Clear();
    ASSERT_TRUE(m_u->CashBoxZRaporuAl(guid)) << Error().toStdString();
    EXPECT_TRUE(ticked) << "the screen stays painted while the shift closes";
    EXPECT_EQ(EcrZNoGetir(&Store()), 59);
}

// Refused, blank and unreadable replies must leave neither a closure row nor a changed counter.
// Replies that merely lack members are stored as far as they go, and the user is told what was
// missing.
TEST_P(CashBoxDocuments, ZeroMqZReportRefusalsTimeOutsAndIncompleteReplies)
{
    ASSERT_NO_FATAL_FAILURE(Mails());
    Session().CashBox.ENDDELAY = 15;
    Session().CashBox.DetayliLog = false;
    PublishSession();
    // Sums may be numbers or texts with a decimal comma. Of the two currencies the last one is
    // stored: 2 receipts and 12.5, not 9 and 99.5. Its VAT amounts are added, 1.5 + 2.25 = 3.75.
    // The document id is trimmed, and the text "null" counts as no date.
    const QByteArray partial = R"({"replies":[{"operation":"closeShift","code":0,"data":
        {"document_id":" Z-9 ","reportNumber":"%1","firstDocNumber":1,"lastDocNumber":4,
         "docCountToSend":0,"shiftOpenAtUtc":"null","currencies":[
            {"saleCount":9,"saleSum":"99,5"},
            {"saleCount":2,"saleSum":"12,5","saleCashSum":10,"saleCashlessSum":2.5,
             "salePrepaymentSum":0,"saleCreditSum":0,"saleBonusSum":0,
             "saleVatAmounts":[{"vatSum":1.5},{"vatSum":"2,25"}]}]}}]})";
    const struct
    {
        const char *name;
        QByteArray scenario;
        bool result;
        const char *error;
        int mails;
        QString row; // ZNO|FICHECNT|FICHETOTAL|CASHAMNT|SUMVATAMNT|LASTECRUID|EMQACTIVATIONDATE
        // After a readable number 57 the counter is 58. For "5a" the record gets 0 and the counter
        // moves on from its own value, 5 + 1 = 6. A failure leaves it at 5.
        int ecrZNo;
        bool notice;
    } cases[] = {
        {"refused",
         R"({"replies":[{"operation":"closeShift","code":3,"message":"Növbə bağlıdır"}]})",
         false,
         "3 - Növbə bağlıdır",
         0,
         {},
         5,
         false},
        {"blank reply",
         R"({"replies":[{"operation":"closeShift","action":"blank"}]})",
         false,
         "-1002 - Vergi Token cihazına bağlanıldı, ancak cihazın cevabı boş geldi.",
         0,
         {},
         5,
         false},
        {"not JSON",
         R"({"replies":[{"operation":"closeShift","action":"raw","raw":"<x>"}]})",
         false,
         " - Vergi Token cihazının yanıtı okunamadı",
         1,
         {},
         5,
         false},
        {"members missing", QString::fromUtf8(partial).arg(QStringLiteral("57")).toUtf8(), true,
         " - ", 0, QStringLiteral("57|2|12.5|10|3.75|Z-9|null"), 58, true},
        {"report number not a number",
         QString::fromUtf8(partial).arg(QStringLiteral("5a")).toUtf8(), true, " - ", 0,
         QStringLiteral("0|2|12.5|10|3.75|Z-9|null"), 6, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one store, so the record and the counter are put back before each of
        // them.
        Sql(QStringLiteral("DELETE FROM BV_CLOSURE"));
        Sql(QStringLiteral("UPDATE BV_GENPARAMS SET ECRZNO = 5"));
        m_messages.Clear();
        Start(tetToken1, c.scenario);
        const int before = MailCount();
        QString guid;
        EXPECT_EQ(m_u->CashBoxZRaporuAl(guid), c.result);
        EXPECT_TRUE(Error().startsWith(QString::fromUtf8(c.error))) << Error().toStdString();
        EXPECT_EQ(MailCount() - before, c.mails);
        EXPECT_EQ(Closures(Store(), "ZNO, FICHECNT, FICHETOTAL, CASHAMNT, SUMVATAMNT, LASTECRUID, "
                                    "EMQACTIVATIONDATE"),
                  c.row.isEmpty() ? QStringList{} : QStringList{c.row});
        EXPECT_EQ(EcrZNoGetir(&Store()), c.ecrZNo);
        EXPECT_EQ(m_messages.All().size(), c.notice ? 1 : 0);
        if (c.notice) {
            // The notice names the place of the first gap with its index, so the second currency
            // appears as currencies[1].
            EXPECT_TRUE(
                m_messages.Texts().first().contains(QStringLiteral("currencies[1].depositCount")))
                << m_messages.Texts().first().toStdString();
        }
        if (!c.result) {
            EXPECT_TRUE(LogText().contains(Error().trimmed())) << "the error line, DETAILLOG off";
        }
    }
}

// Here the report's numbers stand at the top level of the reply and not under currencies.
TEST_P(CashBoxDocuments, SignedHttpZReportReadsItsTopLevelUntilAMemberIsMissing)
{
    // The pinned zone is four hours ahead of UTC, so the 05:30 of the reply has to be stored as
    // 09:30.
    PinnedZone zone("UTC-4");
    ASSERT_NO_FATAL_FAILURE(Mails());
    // The reply has no bonus sum. The sums before it are taken, but the money-back count of 1 and
    // sum of 5 after it stay 0 in the record, while document id, report number and date are still
    // read. The first reply serves one request, and the next request gets the refusal.
    Start(tetToken2, R"({"replies":[{"path":"/close_shift","times":1,"status":200,"body":
        "{\"status\":\"success\",\"saleCount\":3,\"saleSum\":30,\"saleCashSum\":20,\"saleCashlessSum\":10,\"salePrepaymentSum\":0,\"saleCreditSum\":0,\"moneyBackCount\":1,\"moneyBackSum\":5,\"documentID\":\"SZ-1\",\"reportNumber\":8,\"shiftOpenAtUtc\":\"2024-03-01T05:30:00\"}"},
        {"path":"/close_shift","status":200,"body":"{\"status\":\"error\",\"message\":\"açık değil\",\"code\":\"4\"}"}]})");
    QString guid;
    ASSERT_TRUE(m_u->CashBoxZRaporuAl(guid)) << Error().toStdString();
    EXPECT_EQ(Closures(Store(), "ZNO, FICHECNT, FICHETOTAL, CASHAMNT, CARDAMNT, POINTPYMNTAMNT, "
                                "RTRNCNT, RTRNTOTAL, SUMVATAMNT, LASTECRUID, EMQACTIVATIONDATE, "
                                "DOCCOUNTTOSEND"),
              QStringList{"8|3|30|20|10|0|0|0|0|SZ-1|2024-03-01 09:30:00|0"});
    EXPECT_EQ(EcrZNoGetir(&Store()), 9);
    EXPECT_EQ(m_sim->Journal().first().value(QStringLiteral("path")).toString(),
              QStringLiteral("/close_shift"));
    EXPECT_TRUE(LogText().contains(QStringLiteral("Gönderilen (close_shift): data=")));

    EXPECT_FALSE(m_u->CashBoxZRaporuAl(guid));
    EXPECT_EQ(Error(), QStringLiteral("4 - açık değil"));
    // The refused second report has added no record.
    EXPECT_EQ(Closures(Store(), "ZNO").size(), 1);
    EXPECT_EQ(MailCount(), 0);
}

// Runs the two remaining kinds in one test, so the counter that the first report sets to 58 is the
// starting point of the last one.
TEST_P(CashBoxDocuments, WebkassaAndRestJsonZReports)
{
    ASSERT_NO_FATAL_FAILURE(Mails());
    Start(tetToken3);
    ASSERT_TRUE(m_u->CashBoxCihazaBaglan()) << Error().toStdString();
    QString guid;
    ASSERT_TRUE(m_u->CashBoxZRaporuAl(guid)) << Error().toStdString();
    // Compared as objects, so the order of the two members does not matter; an additional member
    // would fail.
    EXPECT_EQ(Body(m_sim->Journal().last()),
              (QJsonObject{{QStringLiteral("Token"), QStringLiteral("wk-1")},
                           {QStringLiteral("CashboxUniqueNumber"), QStringLiteral("FN-0001")}}));
    EXPECT_EQ(Closures(Store(), "ZNO, LASTECRUID, DOCCOUNTTOSEND, FICHECNT, EMQACTIVATIONDATE"),
              QStringList{"57|Z-57|0|0|2024-03-01 00:00:00"});
    EXPECT_EQ(EcrZNoGetir(&Store()), 58);
    EXPECT_FALSE(LogText().contains(QStringLiteral("wk-1")));

    // Status 500: no text, no retry, a mail with an empty text.
    Start(tetToken3, R"({"replies":[{"path":"/api/ZReport","status":500,"body":"{}"}]})");
    EXPECT_FALSE(m_u->CashBoxZRaporuAl(guid));
    EXPECT_EQ(Error(), QStringLiteral(" - "));
    // One request, the report itself: this path neither logs in first nor repeats after a complete
    // but unsuccessful reply.
    EXPECT_EQ(m_sim->Journal().size(), 1);
    EXPECT_EQ(MailCount(), 1);

    // REST JSON: a report without its number is stored as 0 and counts on by one;
    // a date with a time after it is no short date.
    Sql(QStringLiteral("DELETE FROM BV_CLOSURE"));
    // Without a report number the record gets 0, and the counter goes from 58 to 59.
    Start(tetToken4, R"({"replies":[{"operation":"closeShift","status":200,"body":
        "{\"code\":0,\"message\":\"OK\",\"data\":{\"document_id\":\"R-1\",\"shiftOpenAtUtc\":\"01.03.2024 08:00\",\"currencies\":[]}}"}]})");
    ASSERT_TRUE(m_u->CashBoxZRaporuAl(guid)) << Error().toStdString();
    EXPECT_EQ(Closures(Store(), "ZNO, LASTECRUID, EMQACTIVATIONDATE"), QStringList{"0|R-1|null"});
    EXPECT_EQ(EcrZNoGetir(&Store()), 59);
    EXPECT_EQ(RestOperationOf(m_sim->Journal().last()), QStringLiteral("closeShift"));
    EXPECT_EQ(m_messages.All().size(), 1) << "the missing members are told";
}

// A connection cut in the middle of a reply is the case that is repeated: one first try and six
// repetitions, each with its own mail, and no closure record at the end.
TEST_P(CashBoxDocuments, ABrokenZReportReplyIsTriedSevenTimesAndMailedEachTime)
{
    ASSERT_NO_FATAL_FAILURE(Mails());
    Start(tetToken4, R"({"replies":[{"operation":"closeShift","action":"drop-mid-body",
        "status":200,"body":"{\"code\":0,\"data\":{}}"}]})");
    QString guid;
    EXPECT_FALSE(m_u->CashBoxZRaporuAl(guid));
    EXPECT_EQ(m_sim->Journal().size(), 7);
    EXPECT_EQ(MailCount(), 7);
    const QString log = LogText();
    EXPECT_TRUE(log.contains(QStringLiteral("----- CashBoxZRaporuAl Retry (6) -----")));
    EXPECT_FALSE(log.contains(QStringLiteral("Retry (7)")));
    EXPECT_TRUE(Closures(Store(), "ZNO").isEmpty());
    // Spent: the next one is not repeated until an operation succeeds.
    EXPECT_FALSE(m_u->CashBoxZRaporuAl(guid));
    // Seven requests from before and one new one: with the repetitions used up, this report is
    // tried only once.
    EXPECT_EQ(m_sim->Journal().size(), 8);
}

// --- control tape ---------------------------------------------------------------------------

TEST_P(CashBoxDocuments, ControlTapeFillsItsTwoTables)
{
    // Covers times with and without a trailing Z; both are read as UTC, so 05:30 becomes 09:30 and
    // 06:00Z becomes 10:00.
    PinnedZone zone("UTC-4");
    // The rows differ on purpose: numbers as texts, padded texts, a null time, and two rows with
    // most members missing.
    Start(tetToken1, R"({"replies":[{"operation":"getControlTape","code":0,"data":
        {"documents_quantity":3,"shift_number":"12","shiftOpenAtUtc":"2024-03-01T05:30:00",
         "shiftCloseAtUtc":"null","createdAtUtc":"2024-03-01T06:00:00Z","tape":[
          {"type":"openshift","number":1,"item_count":0,"total_sum":0,"total_vat":0,
           "document_id":" D1 ","short_document_id":"d1","delivered":true,"createdAtUtc":"2024-03-01T05:30:00"},
          {"type":" sale ","number":"2","item_count":3,"total_sum":1250,"total_vat":"208,33",
           "document_id":"D2","short_document_id":"d2","delivered":false,"createdAtUtc":null},
          {"type":"moneyBack","number":3,"item_count":1,"total_sum":-300},
          {"type":"deposit","number":4}]}}]})");
    MemTable header, tape;
    // The columns have to exist before the tape is requested, as the request only fills the two
    // tables.
    CashBoxKontrolBandiTablolariniKur(header, tape);
    ASSERT_TRUE(m_u->CashBoxGetControlTape(header, tape)) << Error().toStdString();
    EXPECT_EQ(Operations(m_sim->Journal()), (QStringList{"toLogin", "getControlTape"}));
    ASSERT_EQ(header.RecordCount(), 1);
    header.First();
    EXPECT_EQ(header.FieldByName(QStringLiteral("documents_quantity")).AsInteger(), 3);
    EXPECT_EQ(header.FieldByName(QStringLiteral("shift_number")).AsInteger(), 12);
    EXPECT_EQ(header.FieldByName(QStringLiteral("shiftOpenAtUtc")).AsDateTime(),
              QDateTime(QDate(2024, 3, 1), QTime(9, 30)));
    EXPECT_TRUE(header.FieldByName(QStringLiteral("shiftCloseAtUtc")).IsNull());
    EXPECT_EQ(header.FieldByName(QStringLiteral("createdAtUtc")).AsDateTime(),
              QDateTime(QDate(2024, 3, 1), QTime(10, 0)));

    ASSERT_EQ(tape.RecordCount(), 4);
    QStringList rows;
    for (tape.First(); !tape.Eof(); tape.Next()) {
        QStringList r;
        for (const char *f :
             {"type", "number", "item_count", "total_sum", "total_vat", "document_id",
              "short_document_id", "delivered", "delivered_str", "type_str"})
            r << tape.FieldByName(QLatin1String(f)).AsString();
        r << (tape.FieldByName(QStringLiteral("createdAtUtc")).IsNull()
                  ? QStringLiteral("null")
                  : tape.FieldByName(QStringLiteral("createdAtUtc"))
                        .AsDateTime()
                        .toString(QStringLiteral("hh:mm")));
        rows << r.join(QLatin1Char('|'));
    }
    // The sale's 1250 is shown as 12,5 and its VAT of 208,33 as 2,0833. The money back keeps its
    // -300, and its type is shown unchanged, as there is no text for it. Missing numbers become 0,
    // missing texts stay empty, and a row without the delivered member counts as not delivered.
    EXPECT_EQ(rows,
              (QStringList{
                  QString::fromUtf8("openshift|1|0|0|0|D1|d1|1|Göndərilib|Növbənin açılması|09:30"),
                  QString::fromUtf8("sale|2|3|12,5|2,0833|D2|d2|0|Göndəriliməyib|Satış|null"),
                  QString::fromUtf8("moneyBack|3|1|-300|0|||0|Göndəriliməyib|moneyBack|null"),
                  QString::fromUtf8("deposit|4|0|0|0|||0|Göndəriliməyib|Mədaxil|null"),
              }));
    EXPECT_FALSE(LogText().contains(QStringLiteral("zmq-1")));
}

// An answer that refuses the request is only reported; a tape that cannot be read, or a kind that
// has none, is also mailed.
TEST_P(CashBoxDocuments, ControlTapeFailures)
{
    ASSERT_NO_FATAL_FAILURE(Mails());
    const struct
    {
        const char *name;
        TTokenEntegratorTipi kind;
        const char *scenario;
        const char *error;
        // One header row remains when only the tape itself is missing, because the header is
        // filled before the rows are read.
        int headerRows, mails;
    } cases[] = {
        {"login refused", tetToken1,
         R"({"replies":[{"operation":"toLogin","code":5,"message":"x"}]})",
         "5 - Vergi Token cihazına bağlantı kurulamadı.", 0, 0},
        {"tape refused", tetToken1,
         R"({"replies":[{"operation":"getControlTape","code":9,"message":"Lent yoxdur"}]})",
         "9 - Lent yoxdur", 0, 0},
        {"no data", tetToken1, R"({"replies":[{"operation":"getControlTape","code":0}]})",
         "-1003 - ", 0, 1},
        {"no tape", tetToken1,
         R"({"replies":[{"operation":"getControlTape","code":0,"data":{"shift_number":3}}]})",
         "-1003 - ", 1, 1},
        {"signed refusal", tetToken2, R"({"replies":[{"path":"/control_tape","status":200,
            "body":"{\"status\":\"error\",\"message\":\"m\",\"code\":\"2\"}"}]})",
         "2 - m", 0, 0},
        {"webkassa has none", tetToken3, R"({"replies":[]})", " - ", 0, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.kind, c.scenario);
        // New tables for each case, so rows from an earlier one cannot influence the counts.
        MemTable header, tape;
        CashBoxKontrolBandiTablolariniKur(header, tape);
        const int before = MailCount();
        EXPECT_FALSE(m_u->CashBoxGetControlTape(header, tape));
        EXPECT_TRUE(Error().startsWith(QString::fromUtf8(c.error))) << Error().toStdString();
        EXPECT_EQ(header.RecordCount(), c.headerRows);
        EXPECT_EQ(tape.RecordCount(), 0);
        EXPECT_EQ(MailCount() - before, c.mails);
    }
}

// Uses the simulator's own service without scripted replies, so the tape and the report have to
// agree with the sale that was really sent.
TEST_P(CashBoxDocuments, TheStandInsTapeAndZReportFollowTheShift)
{
    for (TTokenEntegratorTipi kind : {tetToken1, tetToken2}) {
        SCOPED_TRACE(kind);
        Start(kind);
        ASSERT_TRUE(m_u->CashBoxCihazaBaglan()) << Error().toStdString();
        Satirlar(m_lines, {kFis.first()});
        Odemeler(m_payments, {{0, 3.5}});
        ASSERT_TRUE(Send()) << Error().toStdString();
        MemTable header, tape;
        CashBoxKontrolBandiTablolariniKur(header, tape);
        ASSERT_TRUE(m_u->CashBoxGetControlTape(header, tape)) << Error().toStdString();
        // The opening of the shift comes first on the tape, so the sale is the last row.
        tape.Last();
        EXPECT_EQ(tape.FieldByName(QStringLiteral("type_str")).AsString(),
                  QString::fromUtf8("Satış"));
        EXPECT_DOUBLE_EQ(tape.FieldByName(QStringLiteral("total_sum")).AsFloat(), 3.5);
        QString guid;
        ASSERT_TRUE(m_u->CashBoxZRaporuAl(guid)) << Error().toStdString();
    }
    // Both kinds write into the same store, and each new simulator begins with the same report
    // number, so two equal rows are right.
    EXPECT_EQ(Closures(Store(), "ZNO, FICHECNT, FICHETOTAL"),
              (QStringList{"57|1|3.5", "57|1|3.5"}));
}

// The open attempts of a sale at the cash box.
static int OpenAttempts(const QString &guid)
{
    // Gives 1 or 0, as the lookup returns at most one open attempt. Money backs are recorded under
    // another kind and are not seen here.
    return AcikDeneme(guid, QStringLiteral("CASHBOX"), QStringLiteral("SALE")) ? 1 : 0;
}

// In each case the first save ends with an unusable answer and must be reported as unclear, with
// its attempt left open. The second save, after a simulated restart, has to settle it so that
// exactly one document is registered, whether or not the first try got through.
TEST_P(CashBoxDocuments, AnAnswerThatIsNotUsableLeavesTheDocumentOpenAndTheNextSaveSettlesIt)
{
    Session().CashBox.ENDDELAY = 15;
    // A cash box still busy with a late answer takes the next login after it.
    Session().CashBox.EMQDELAY = 300;
    // A unit Webkassa takes as a number.
    Satirlar(m_lines, {{0, "Su", "SU-1", "796", 2, 2.54, 0.46, 18}});
    // The payment equals the item total, 2.54 + 0.46 = 3, so the same sale can be used for all
    // four kinds.
    Odemeler(m_payments, {{0, 3}});
    PublishSession();
    // Makes an answer that is valid and reports success but is far too large to be accepted, so a
    // success the client cannot use is covered as well.
    const QByteArray big(10 * 1024 * 1024, 'x');
    const QByteArray bigSigned =
        R"({"replies":[{"path":"/sale","times":1,"status":200,"body":"{\"status\":\"success\",\"document_id\":\"SGN-9\",\"fiscalNum\":\"9\",\"pad\":\")" +
        big + R"(\"}"}]})";
    const QByteArray bigCheck =
        R"({"replies":[{"path":"/api/Check","times":1,"status":200,"body":"{\"Data\":{\"CheckOrderNumber\":9,\"ShiftNumber\":1},\"pad\":\")" +
        big + R"(\"}"}]})";
    const struct
    {
        const char *name;
        TTokenEntegratorTipi kind;
        QByteArray scenario;
        // A scripted reply normally takes the place of the service, so nothing is registered;
        // afterService lets the document be registered first and then spoils the answer. For
        // tetToken1, a dropped, delayed or oversized answer is registered without that switch.
        bool registered; // the cash box took the document the first time
    } cases[] = {
        {"zmq reply lost after registration", tetToken1,
         R"({"replies":[{"operation":"createDocument","times":1,"action":"drop"}]})", true},
        {"zmq reply after the time-out", tetToken1,
         R"({"replies":[{"operation":"createDocument","times":1,"delayMs":800}]})", true},
        {"zmq blank answer, nothing registered", tetToken1,
         R"({"replies":[{"operation":"createDocument","times":1,"action":"blank"}]})", false},
        {"zmq 10 MB success", tetToken1,
         R"({"replies":[{"operation":"createDocument","times":1,"action":"oversized"}]})", true},
        {"zmq success without its document id", tetToken1,
         R"({"replies":[{"operation":"createDocument","times":1,"code":0,"data":{"document_number":4}}]})",
         false},
        {"zmq registered, success without its document id", tetToken1,
         R"({"replies":[{"operation":"createDocument","times":1,"afterService":true,"code":0,"data":{}}]})",
         true},
        {"signed reply lost after registration", tetToken2,
         R"({"replies":[{"path":"/sale","times":1,"afterService":true,"action":"drop"}]})", true},
        {"signed connection cut mid-answer", tetToken2,
         R"({"replies":[{"path":"/sale","times":1,"afterService":true,"action":"drop-mid-body"}]})",
         true},
        {"signed dropped before registration", tetToken2,
         R"({"replies":[{"path":"/sale","times":1,"action":"drop"}]})", false},
        {"signed 10 MB success", tetToken2, bigSigned, false},
        {"webkassa reply lost after registration", tetToken3,
         R"({"replies":[{"path":"/api/Check","times":1,"afterService":true,"action":"drop"}]})",
         true},
        {"webkassa dropped before registration", tetToken3,
         R"({"replies":[{"path":"/api/Check","times":1,"action":"drop"}]})", false},
        {"webkassa 10 MB success", tetToken3, bigCheck, false},
        {"restjson reply lost after registration", tetToken4,
         R"({"replies":[{"operation":"sale","times":1,"afterService":true,"action":"drop"}]})",
         true},
        {"restjson success without its document id", tetToken4,
         R"({"replies":[{"operation":"sale","times":1,"status":200,"body":"{\"code\":0,\"message\":\"OK\",\"data\":{}}"}]})",
         false},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.kind, c.scenario);
        // Each case has its own guid, from ...000000000001 upwards, because the attempts of all
        // cases are kept in the same store.
        const QString guid =
            QStringLiteral("{00000000-0000-0000-0000-%1}").arg(++n, 12, 10, QLatin1Char('0'));
        TDenemeSonucBilgisi r = Kaydet(guid);
        EXPECT_EQ(r.Sonuc, TGonderimSonucu::Belirsiz) << r.Hata.toStdString();
        EXPECT_TRUE(r.Hata.contains(QStringLiteral("belgenin cevabı alınamadı")))
            << r.Hata.toStdString();
        // The device was reached, and saying otherwise would suggest that nothing can have been
        // registered.
        EXPECT_FALSE(r.Hata.contains(QStringLiteral("bağlantı kurulamadı")))
            << r.Hata.toStdString();
        EXPECT_TRUE(m_result.strEcrUid.isEmpty());
        EXPECT_EQ(OpenAttempts(guid), 1);
        EXPECT_EQ(Registered().size(), c.registered ? 1 : 0);

        // A restart: the record is all that is left of the first try.
        ECRUtilityKaldir();
        // The old object is gone, so the pointer must be replaced before Kaydet() uses it again.
        m_u = ECRUtilityOlustur();
        if (c.kind == tetToken4) {
            // Nothing to ask: the cashier checks the cash box and decides.
            r = Kaydet(guid);
            EXPECT_EQ(r.Sonuc, TGonderimSonucu::KasiyerSorusu);
            EXPECT_TRUE(r.Hata.contains(CashBoxKontrolMetni())) << r.Hata.toStdString();
            EXPECT_EQ(Registered().size(), c.registered ? 1 : 0) << "nothing sent meanwhile";
            // The answer given for the cashier matches what the simulator really did, as a person
            // looking at the cash box would find it.
            r = Kaydet(guid, c.registered ? TKasiyerKarari::Yapildi : TKasiyerKarari::Yapilmadi);
        } else {
            r = Kaydet(guid);
        }
        ASSERT_EQ(r.Sonuc, TGonderimSonucu::Tamam) << r.Hata.toStdString();
        const QList<QJsonObject> reg = Registered();
        ASSERT_EQ(reg.size(), 1) << "one document at the cash box";
        EXPECT_EQ(OpenAttempts(guid), 0);
        // A document confirmed by the cashier has no id or number to compare, so here only the
        // state of the attempt is checked. In the other cases the result must carry the registered
        // document's own values.
        if (c.kind == tetToken4 && c.registered) {
            EXPECT_EQ(r.Deneme.Durum, TDenemeDurumu::KasiyerOnayladi);
        } else {
            EXPECT_EQ(m_result.strEcrUid, reg[0].value(QStringLiteral("id")).toString());
            EXPECT_EQ(m_result.iEcrFicheNo, reg[0].value(QStringLiteral("number")).toInt());
        }
        // Every try of the document carried the same number.
        QStringList numbers;
        for (const QJsonObject &line : m_sim->Journal()) {
            if (c.kind == tetToken2 &&
                line.value(QStringLiteral("path")).toString() == QStringLiteral("/sale"))
                numbers << QJsonDocument::fromJson(Decoded(line).toUtf8())
                               .object()
                               .value(QStringLiteral("docNumber"))
                               .toString();
            if (c.kind == tetToken3 &&
                line.value(QStringLiteral("path")).toString() == QStringLiteral("/api/Check"))
                numbers << Body(line).value(QStringLiteral("ExternalCheckNumber")).toString();
        }
        if (c.kind == tetToken2 || c.kind == tetToken3) {
            // Webkassa is asked with the same check; the signed service only gets
            // a document again that its tape does not show.
            EXPECT_EQ(numbers.size(), c.kind == tetToken3 || !c.registered ? 2 : 1);
            // A repeated number is what lets the cash box recognise the second request as the same
            // document.
            EXPECT_EQ(numbers.count(numbers.value(0)), numbers.size());
            EXPECT_FALSE(numbers.value(0).isEmpty());
        }
    }
}

// Covers three situations: a record that disagrees with the document found, a sale changed between
// two saves, and a device that is not there at all.
TEST_P(CashBoxDocuments, TheCashBoxKnowsTheDocumentWithAnotherAmountOrTheTillNoCashBox)
{
    Session().CashBox.ENDDELAY = 15;
    PublishSession();
    for (TTokenEntegratorTipi kind : {tetToken1, tetToken2}) {
        SCOPED_TRACE(int(kind));
        Start(
            kind,
            kind == tetToken1
                ? R"({"replies":[{"operation":"createDocument","times":1,"action":"drop"}]})"
                : R"({"replies":[{"path":"/sale","times":1,"afterService":true,"action":"drop"}]})");
        const QString guid =
            QStringLiteral("{10000000-0000-0000-0000-00000000000%1}").arg(int(kind));
        ASSERT_EQ(Kaydet(guid).Sonuc, TGonderimSonucu::Belirsiz);
        const std::optional<TCihazDenemesi> d =
            AcikDeneme(guid, QStringLiteral("CASHBOX"), QStringLiteral("SALE"));
        ASSERT_TRUE(d);
        EXPECT_GT(d->Tutar, 0);
        // Raises the recorded amount by 1, so the record and the document at the cash box no
        // longer agree although both carry the same reference.
        Sql(QStringLiteral("UPDATE BV_DEVICEATTEMPT SET AMOUNT = :A WHERE GUID = :G"),
            {{QStringLiteral("A"), d->Tutar + 1}, {QStringLiteral("G"), d->Guid}});
        const TDenemeSonucBilgisi r = Kaydet(guid);
        // A contradiction is neither booked nor sent again: the error shows both amounts, and the
        // attempt stays open for a decision.
        EXPECT_EQ(r.Sonuc, TGonderimSonucu::Celiski);
        EXPECT_TRUE(r.Hata.contains(QString::number(d->Tutar + 1, 'f', 2))) << r.Hata.toStdString();
        EXPECT_TRUE(r.Hata.contains(QString::number(d->Tutar, 'f', 2))) << r.Hata.toStdString();
        EXPECT_TRUE(m_result.strEcrUid.isEmpty()) << "not booked";
        EXPECT_EQ(OpenAttempts(guid), 1);
        EXPECT_EQ(Registered().size(), 1);
    }

    // The sale changed after its check went: the check Webkassa has is not this sale.
    Satirlar(m_lines, {{0, "Su", "SU-1", "796", 2, 2.54, 0.46, 18}});
    Odemeler(m_payments, {{0, 3}});
    Start(tetToken3,
          R"({"replies":[{"path":"/api/Check","times":1,"afterService":true,"action":"drop"}]})");
    const QString changed = QStringLiteral("{10000000-0000-0000-0000-000000000009}");
    ASSERT_EQ(Kaydet(changed).Sonuc, TGonderimSonucu::Belirsiz);
    // The sale grows from 3.00 to 3.81 + 0.69 = 4.50 under the same guid, so the open attempt no
    // longer describes it.
    Satirlar(m_lines, {{0, "Su", "SU-1", "796", 3, 3.81, 0.69, 18}});
    Odemeler(m_payments, {{0, 4.5}});
    const TDenemeSonucBilgisi r = Kaydet(changed);
    EXPECT_NE(r.Sonuc, TGonderimSonucu::Tamam);
    // Either decimal sign is accepted, so the check does not depend on how the number is
    // formatted.
    EXPECT_TRUE(r.Hata.contains(QStringLiteral("3.00")) || r.Hata.contains(QStringLiteral("3,00")))
        << r.Hata.toStdString();
    // Webkassa takes whole position sums: 4.50 goes as 5.
    EXPECT_TRUE(r.Hata.contains(QStringLiteral("5.00")) || r.Hata.contains(QStringLiteral("5,00")))
        << r.Hata.toStdString();
    EXPECT_TRUE(m_result.strEcrUid.isEmpty()) << "not booked";
    EXPECT_EQ(OpenAttempts(changed), 1);
    EXPECT_EQ(Registered().size(), 1);

    // No cash box on the port: nothing can have moved and that is what is said.
    const struct
    {
        TTokenEntegratorTipi kind;
        const char *error;
    } gone[] = {
        {tetToken1, "-1001 - Vergi Token cihazına bağlantı kurulamadı."},
        {tetToken2, "-1003 - REST request failed: Error sending data"},
    };
    for (const auto &c : gone) {
        SCOPED_TRACE(int(c.kind));
        Start(c.kind);
        // Starting and then ending the simulator leaves a valid port in the session on which
        // nobody listens any more.
        m_sim.reset();
        const QString guid =
            QStringLiteral("{20000000-0000-0000-0000-00000000000%1}").arg(int(c.kind));
        const TDenemeSonucBilgisi r = Kaydet(guid);
        // With no connection the outcome is known, so this is a refusal and not an unclear result.
        EXPECT_EQ(r.Sonuc, TGonderimSonucu::Reddedildi);
        EXPECT_TRUE(r.Hata.startsWith(QString::fromUtf8(c.error))) << r.Hata.toStdString();
        EXPECT_EQ(OpenAttempts(guid), 0) << "a document that never left leaves nothing open";
    }
}

// The sale and its money back have the same amount, so a search of the tape by amount alone could
// return the wrong document.
TEST_P(CashBoxDocuments, AMoneyBackWhoseAnswerIsLostIsFoundOnTheTapeAsAMoneyBack)
{
    Session().CashBox.ENDDELAY = 15;
    PublishSession();
    for (TTokenEntegratorTipi kind : {tetToken1, tetToken2}) {
        SCOPED_TRACE(int(kind));
        // For tetToken1 both documents use the same operation, so the first scripted entry lets
        // the sale through and the second drops the answer to the money back. For tetToken2 the
        // path alone tells them apart.
        Start(
            kind,
            kind == tetToken1
                ? R"({"replies":[{"operation":"createDocument","times":1},
                                         {"operation":"createDocument","times":1,"action":"drop"}]})"
                : R"({"replies":[{"path":"/refund","times":1,"afterService":true,"action":"drop"}]})");
        // The sale first, then its money back of the same amount.
        ASSERT_TRUE(Send()) << Error().toStdString();
        // Kept in a variable, because the following saves write into the same result.
        const QString parent = m_result.strEcrUid;
        const QString guid =
            QStringLiteral("{30000000-0000-0000-0000-00000000000%1}").arg(int(kind));
        ASSERT_EQ(Kaydet(guid, TKasiyerKarari::Yok, 3, parent).Sonuc, TGonderimSonucu::Belirsiz);
        EXPECT_TRUE(AcikDeneme(guid, QStringLiteral("CASHBOX"), QStringLiteral("MONEYBACK")));
        const TDenemeSonucBilgisi r = Kaydet(guid, TKasiyerKarari::Yok, 3, parent);
        ASSERT_EQ(r.Sonuc, TGonderimSonucu::Tamam) << r.Hata.toStdString();
        const QList<QJsonObject> reg = Registered();
        ASSERT_EQ(reg.size(), 2);
        EXPECT_EQ(reg[1].value(QStringLiteral("type")).toString(), QStringLiteral("moneyBack"));
        EXPECT_EQ(m_result.strEcrUid, reg[1].value(QStringLiteral("id")).toString())
            << "the money back, not the sale of the same amount";
    }
}

// The whole conversation at the save for the kind that cannot be asked: the first call fails with
// an unclear result, and the next one puts the question before it does anything else.
TEST_P(CashBoxDocuments, TheSaveAsksTheCashierWhereTheCashBoxCannotBeAsked)
{
    Start(tetToken4,
          R"({"replies":[{"operation":"sale","times":1,"afterService":true,"action":"drop"}]})");
    TSatisCihaziIstegi istek;
    istek.BelgeTipi = 0;
    istek.Satirlar = &m_lines;
    istek.Odemeler = &m_payments;
    istek.Musteri = &m_customer;
    // The guid ties the calls together. The same value makes the second call a continuation of the
    // first, and the new value further down begins another sale.
    istek.BelgeGuid = QStringLiteral("{40000000-0000-0000-0000-000000000001}");
    TSatisCihaziSonucu sonuc;
    TKasaCihazlari cihazlar;
    EXPECT_FALSE(cihazlar.SatisiGonder(TSatisCihaziTuru::CashBox, istek, sonuc));
    EXPECT_TRUE(sonuc.HataMetni().contains(QStringLiteral("belgenin cevabı alınamadı")))
        << sonuc.HataMetni().toStdString();
    EXPECT_TRUE(m_messages.All().isEmpty()) << "the save shows the error";

    // The cashier finds the document on the cash box: booked, nothing sent again.
    m_messages.Answer(mrYes);
    ASSERT_TRUE(cihazlar.SatisiGonder(TSatisCihaziTuru::CashBox, istek, sonuc))
        << sonuc.HataMetni().toStdString();
    ASSERT_EQ(m_messages.All().size(), 1);
    EXPECT_EQ(m_messages.All()[0].kind, QStringLiteral("yesno"));
    EXPECT_TRUE(m_messages.All()[0].text.startsWith(CashBoxKontrolMetni()));
    EXPECT_EQ(Registered().size(), 1);
    EXPECT_EQ(Operations(m_sim->Journal()).count(QStringLiteral("sale")), 1);
    EXPECT_TRUE(sonuc.strEcrFisUid.isEmpty()) << "the cashier's word carries no numbers";

    // The cashier finds nothing: the same document goes again.
    istek.BelgeGuid = QStringLiteral("{40000000-0000-0000-0000-000000000002}");
    Start(tetToken4, R"({"replies":[{"operation":"sale","times":1,"action":"drop"}]})");
    m_messages.Clear();
    EXPECT_FALSE(cihazlar.SatisiGonder(TSatisCihaziTuru::CashBox, istek, sonuc));
    // Set only after the first failure, whose call puts no question. The answer no means the
    // document was not found, so it may be sent again.
    m_messages.Answer(mrNo);
    ASSERT_TRUE(cihazlar.SatisiGonder(TSatisCihaziTuru::CashBox, istek, sonuc))
        << sonuc.HataMetni().toStdString();
    const QList<QJsonObject> reg = Registered();
    ASSERT_EQ(reg.size(), 1);
    EXPECT_EQ(sonuc.strEcrFisUid, reg[0].value(QStringLiteral("id")).toString());
}

// Presses "Vazgeç" on the device wait form once it is offered and `hazir`
// (the request is out) holds.
static void VazgecBas(std::function<bool()> hazir)
{
    // The timer belongs to the application and not to this function, which returns before the wait
    // form exists. It must be started before the blocking call and finds the form from inside that
    // form's event loop.
    auto *poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, [poll, hazir] {
        auto *form = qobject_cast<DeviceWaitForm *>(QApplication::activeModalWidget());
        if (!form || !form->lblButtons_Vazgec->isVisible() || !hazir())
            return;
        // Stopped before the click, so that events handled during the click cannot trigger it a
        // second time. Deletion is deferred because the timer is still delivering its signal.
        poll->stop();
        poll->deleteLater();
        QTest::mouseClick(form->lblButtons_Vazgec, Qt::LeftButton);
    });
    poll->start(10);
}

// The cashier leaves the wait while the cash box is still at work: the
// document it registers afterwards is found and booked by the next save.
TEST_P(CashBoxDocuments, VazgecLeavesTheDocumentOpenAndTheNextSaveBooksWhatTheCashBoxTook)
{
    // The document is registered at once but answered only after 1.5 seconds, which leaves time to
    // press the button in between.
    Start(tetToken2,
          R"({"replies":[{"path":"/sale","times":1,"afterService":true,"delayMs":1500}]})");
    const QString guid = QStringLiteral("{50000000-0000-0000-0000-000000000001}");
    TSatisCihaziIstegi istek;
    istek.BelgeTipi = 0;
    istek.Satirlar = &m_lines;
    istek.Odemeler = &m_payments;
    istek.Musteri = &m_customer;
    istek.BelgeGuid = guid;
    TSatisCihaziSonucu sonuc;
    TKasaCihazlari cihazlar;
    // The open attempt serves as the sign that sending has begun. The lambda refers to local
    // variables, which live until the end of the test.
    VazgecBas([&] { return OpenAttempts(guid) == 1; });
    EXPECT_FALSE(cihazlar.SatisiGonder(TSatisCihaziTuru::CashBox, istek, sonuc));
    // The form has already told the cashier that the document is open; this flag tells the caller
    // so, and there is exactly one message.
    EXPECT_TRUE(sonuc.HataGosterildi);
    EXPECT_TRUE(sonuc.strEcrFisUid.isEmpty());
    EXPECT_EQ(m_messages.Texts(), QStringList{DeviceWaitForm::BelgeAcikKaldiMetni()});
    EXPECT_EQ(OpenAttempts(guid), 1);

    // The answer comes after the cashier left: the record stays open.
    ASSERT_TRUE(
        QTest::qWaitFor([] { return DeviceWaitForm::BirakilanCalisanSayisi() == 0; }, 20000));
    EXPECT_EQ(Registered().size(), 1);
    EXPECT_EQ(OpenAttempts(guid), 1);

    m_messages.Clear();
    // The same guid leads to the open attempt, and the document is found at the cash box and
    // booked with its own id and number, without a question.
    ASSERT_TRUE(cihazlar.SatisiGonder(TSatisCihaziTuru::CashBox, istek, sonuc))
        << sonuc.HataMetni().toStdString();
    const QList<QJsonObject> reg = Registered();
    ASSERT_EQ(reg.size(), 1) << "one document at the cash box";
    EXPECT_EQ(sonuc.strEcrFisUid, reg[0].value(QStringLiteral("id")).toString());
    EXPECT_EQ(sonuc.iEcrFisNo, reg[0].value(QStringLiteral("number")).toInt());
    EXPECT_EQ(OpenAttempts(guid), 0);
    EXPECT_TRUE(m_messages.All().isEmpty());
}

// Gives the TEST_P cases their engines, so each runs once per engine; the two plain TEST cases
// need no store and run once.
RUVO_ENGINE_TEST_SUITE(CashBoxDocuments);
