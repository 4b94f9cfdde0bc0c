/*
 * Runs the whole transfer to the ERP against a service in its own process and checks the store,
 * the results of the steps and the requests the service logged. A test starts the service with a
 * JSON script, inserts rows through the fixture's helpers and calls Run, which works on a
 * connection of its own. The steps depend on each other: customers get their references first,
 * documents follow, and payments, installments and POS records wait for their document's
 * reference. A request repeated under the same CONTROLGUID must get the earlier booking back.
 * Flags, hook and session are global and are reset after each test.
 */
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUuid>

#include <gtest/gtest.h>

#include "Connections.h"
#include "DataModule.h"
#include "ErpTransfer.h"
#include "FakeServiceProcess.h"
#include "Session.h"
#include "TestFixtures.h"
#include "app/PrivateFiles.h"
#include "app/ProgramFolder.h"
#include "db/Query.h"
#include "memdata/MemTable.h"

// Time-outs keep their values; the scale makes their paths quick.
static const bool kErpTimeoutScale = qputenv("RUVO_TIMEOUT_SCALE", "0.01");

namespace {

// Step names are plain text shared with the transfer: results are looked up by them, the hook
// reports them and open attempts store them. A renamed step would read as one that never ran.
const QString kCari = QStringLiteral("CarileriAktar");
const QString kCrm = QStringLiteral("CrmReferanslariniTamamla");
const QString kBelge = QStringLiteral("SatisBelgeleriniAktar");
const QString kTaksit = QStringLiteral("TaksitleriAktar");

// Fields are counted from 1. Field 0 and a field past the last give an empty text, blanks around a
// field are kept, and a text without a separator is its own first field.
TEST(ErpAnswers, FieldsBetweenTheSeparators)
{
    const QString a = QStringLiteral("77© 12 ©LOC 1");
    EXPECT_EQ(AyracliAlanGetir(a, 1), QStringLiteral("77"));
    EXPECT_EQ(AyracliAlanGetir(a, 2), QStringLiteral(" 12 "));
    EXPECT_EQ(AyracliAlanGetir(a, 3), QStringLiteral("LOC 1"));
    EXPECT_EQ(AyracliAlanGetir(a, 4), QString());
    EXPECT_EQ(AyracliAlanGetir(a, 0), QString());
    EXPECT_EQ(AyracliAlanGetir(QStringLiteral("tek"), 1), QStringLiteral("tek"));
}

// Each field is read on its own, so a bad one does not spoil the others: "77©x©L" keeps 77 and L
// with account 0, and "abc©12" keeps account 12 with reference 0. A negative number counts as
// none, as "77©-5" shows. The separator decides whether there are fields at all, so a bare "77"
// yields nothing, not even a reference.
TEST(ErpAnswers, ACustomersAnswerKeepsItsAccountReferenceBesideTheCode)
{
    struct Case
    {
        const char *answer;
        int crm, account;
        const char *code;
    } cases[] = {
        {"77©12©LOC1", 77, 12, "LOC1"}, // three fields: the account is not lost
        {"77©12", 77, 12, ""},
        {" 77 © 12 ", 77, 12, ""},
        {"77©x©L", 77, 0, "L"},
        {"77©-5", 77, 0, ""},
        {"0©Kayıt bulunamadı", 0, 0, ""},
        {"77", 0, 0, ""}, // no separator: the whole answer is a message
        {"", 0, 0, ""},
        {"abc©12", 0, 12, ""},
    };
    for (const Case &c : cases) {
        // The separator is more than one byte in UTF-8, so the narrow literals have to be decoded
        // with fromUtf8; reading them as Latin-1 would put a stray character before it.
        const TCariCevabi r = CariCevabiniOku(QString::fromUtf8(c.answer));
        EXPECT_EQ(r.CrmReferansi, c.crm) << c.answer;
        EXPECT_EQ(r.HesapReferansi, c.account) << c.answer;
        EXPECT_EQ(r.SevkiyatKodu, QString::fromUtf8(c.code)) << c.answer;
    }
}

// Fixed days of March 2026, so that the texts expected in requests can be written out: Gun(30) is
// sent as "20260330 00:00:00".
QDateTime Gun(int d, int h = 0)
{
    return QDateTime(QDate(2026, 3, d), QTime(h, 0));
}

// Rows of cash type 6 are grouped by installment number, the others by due date; each group sums
// its amounts and keeps its earliest dates. Installment 2 comes twice, 40 due on the 10th and 1
// due on the 25th, and becomes 41 due on the 10th. The groups are then sorted by due date and
// numbered anew, so the cash row of 5 + 7 = 12 is row 1, installment 2 is row 2 and installment 1
// is row 3.
TEST(ErpInstallmentPlan, GroupsSumsAndNumbersByDueDate)
{
    // Two installments (cash type 6) numbered 1 and 2, due in reverse order of
    // their numbers; two cash transactions due the same day make one row.
    const QList<TOdemeHareketi> h{
        {6, 1, Gun(1, 10), Gun(20), 30}, {6, 2, Gun(1, 9), Gun(10), 40},
        {0, 1, Gun(1, 10), Gun(1), 5},   {1, 2, Gun(1, 10), Gun(1), 7},
        {6, 2, Gun(2), Gun(25), 1}, // the same installment again: earliest dates, summed
    };
    const QList<QVariantList> plan = BelgeTaksitPlaniniHesapla(h);
    ASSERT_EQ(plan.size(), 3);
    EXPECT_EQ(plan[0], (QVariantList{1, Gun(1, 10), Gun(1), 12.0}));
    EXPECT_EQ(plan[1], (QVariantList{2, Gun(1, 9), Gun(10), 41.0}));
    EXPECT_EQ(plan[2], (QVariantList{3, Gun(1, 10), Gun(20), 30.0}));
    EXPECT_TRUE(BelgeTaksitPlaniniHesapla({}).isEmpty());
}

// The store on each engine, the run's own connection beside it, and the
// integration service as a process of its own.
class ErpTransfer : public EngineTest
{
protected:
    // The run gets m_run while the tests read and write through Store(), so the checks look at the
    // run's work from another connection. The session is reset and filled before PublishSession,
    // which hands the values on.
    void SetUp() override
    {
        EngineTest::SetUp();
        Store();
        QString error;
        m_run = Database::Connect(Store().Settings(), error);
        ASSERT_TRUE(m_run) << error.toStdString();
        Session() = SessionValues{};
        Session().FIRMNR = 125;
        Session().PERIODNR = 3;
        Session().BRANCH = 4;
        Session().KSCODE = QStringLiteral("K01");
        Session().CashierCode = QStringLiteral("0007");
        PublishSession();
    }
    // The hook may capture locals of a finished test and the two flags are global, so they are
    // cleared first. The service process and the run's connection are closed before the base class
    // takes its store down.
    void TearDown() override
    {
        ErpKayitSonrasiKancaKur(nullptr);
        boolProgramKapaniyor = false;
        boolCariAktarimiSuruyor = false;
        m_service.reset();
        m_run.reset();
        Session() = SessionValues{};
        PublishSession();
        EngineTest::TearDown();
    }

    // The service with this script; its address goes into the settings.
    void Service(const QByteArray &script)
    {
        // Each call replaces the process, and with it the log that Requests reads, so a test that
        // calls this again counts from zero. The check is an ASSERT inside a helper, which leaves
        // only the helper; callers wrap it in ASSERT_NO_FATAL_FAILURE to stop the test as well.
        m_service = std::make_unique<FakeServiceProcess>(script);
        ASSERT_TRUE(m_service->Ok()) << m_service->Errors().toStdString();
        m_ayarlar.Adres = m_service->Address();
        m_ayarlar.KasaKodu = QStringLiteral("K01");
        m_ayarlar.KasiyerKodu = QStringLiteral("0007");
        m_ayarlar.Isyeri = 4;
        Session().WEBSERVICEADDR = m_service->Address();
        PublishSession();
    }

    // Whatever way a run ends, by success, fault or closing, the customer flag has to be down
    // afterwards, so the check sits here and covers each test that uses Run.
    TErpAktarimSonucu Run()
    {
        const TErpAktarimSonucu r = ErpAktarimiCalistir(*m_run, m_ayarlar);
        EXPECT_FALSE(boolCariAktarimiSuruyor) << "the flag is down after the run";
        return r;
    }
    // Returns a reference into r, which therefore has to outlive its use. A step that is not in
    // the result reads as a default TErpAdimSonucu, so counts can be compared without a null
    // check; where absence itself matters the tests ask r.Adim for nullptr.
    static const TErpAdimSonucu &Step(const TErpAktarimSonucu &r, const QString &name)
    {
        static const TErpAdimSonucu none;
        const TErpAdimSonucu *s = r.Adim(name);
        return s ? *s : none;
    }

    // Builds the statement from the map with markers :P0, :P1 and so on. Names and markers are
    // collected in one pass, so they stay paired whatever order the map has: {TOTAL, TYPE_} gives
    // "(TOTAL, TYPE_) VALUES (:P0, :P1)". An empty QVariant is how the tests write NULL. A failed
    // insert is recorded as a failure and returns 0, and the test goes on.
    qint64 Insert(const QString &table, const QVariantMap &values)
    {
        QStringList names, marks;
        SqlParams p;
        int i = 0;
        for (auto it = values.begin(); it != values.end(); ++it, ++i) {
            names << it.key();
            marks << QStringLiteral(":P%1").arg(i);
            p.insert(QStringLiteral("P%1").arg(i), it.value());
        }
        Query q(Store());
        const std::optional<qint64> key = q.InsertReturningKey(
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
            p);
        EXPECT_TRUE(key) << table.toStdString() << ": " << q.LastError().toStdString();
        return key.value_or(0);
    }
    // First column of the first row. No row gives an empty QVariant, which looks the same as a
    // NULL column, so a test that needs the row to exist has to know that from its insert.
    QVariant Value(const QString &sql, const SqlParams &p = {})
    {
        Query q(Store());
        EXPECT_TRUE(q.OpenSql(sql, p)) << sql.toStdString() << ": " << q.LastError().toStdString();
        return q.RecordCount() ? q.FieldByIndex(0).Value() : QVariant();
    }
    // The statement must name its one parameter :R. NULL, an absent row and a stored 0 all come
    // back as 0.
    qint64 Int(const QString &sql, qint64 ref)
    {
        return Value(sql, {{QStringLiteral("R"), ref}}).toLongLong();
    }

    // Braces and upper case are part of the text. The tests compare GUIDs as strings between store
    // and request, so the form has to stay the same all the way.
    static QString NewGuid() { return QUuid::createUuid().toString().toUpper(); }

    // By default a customer who still waits for the ERP: TRANSFERED 0, no CRM reference and a GUID
    // already in place. Entries of more replace the defaults of the same name, so one call can
    // make a transferred customer or one without a GUID.
    qint64 Customer(const QString &card, const QVariantMap &more = {})
    {
        QVariantMap v{{QStringLiteral("TYPE_"), 1},
                      {QStringLiteral("CARDNO"), card},
                      {QStringLiteral("NAME_"), QStringLiteral("Ayşe")},
                      {QStringLiteral("SURNAME"), QStringLiteral("Öztürk")},
                      {QStringLiteral("TRANSFERED"), 0},
                      {QStringLiteral("LOGOCRMREF"), 0},
                      {QStringLiteral("CONTROLGUID"), NewGuid()}};
        for (auto it = more.begin(); it != more.end(); ++it)
            v.insert(it.key(), it.value());
        return Insert(QStringLiteral("BV_CUSTOMER"), v);
    }
    // By default a closed document that is ready to go: not cancelled, DOCSTATE 1, LOGOFICHEREF 0.
    // With a card but crm 0 it waits for its customer; with no card it belongs to nobody and goes
    // at once. It has no lines yet, and without a line to send the run marks it and makes no call,
    // so tests that expect a request add one with Line.
    qint64 Document(const QString &card = QString(), int crm = 0, const QVariantMap &more = {})
    {
        QVariantMap v{{QStringLiteral("TYPE_"), 0},
                      {QStringLiteral("CANCELLED"), 0},
                      {QStringLiteral("DOCSTATE"), 1},
                      {QStringLiteral("LOGOFICHEREF"), 0},
                      {QStringLiteral("KSCODE"), QStringLiteral("K01")},
                      {QStringLiteral("DATE_"), Gun(5, 14)},
                      {QStringLiteral("STOPTIME"), QStringLiteral("14:07:09")},
                      {QStringLiteral("FICHENO"), 1},
                      {QStringLiteral("CUSTCARDNO"), card},
                      {QStringLiteral("LOGOCRMREF"), crm},
                      {QStringLiteral("NETTOTAL"), 100.5},
                      {QStringLiteral("CONTROLGUID"), NewGuid()}};
        for (auto it = more.begin(); it != more.end(); ++it)
            v.insert(it.key(), it.value());
        return Insert(QStringLiteral("BV_STFICHE"), v);
    }
    // TOTAL and VATMATRAH are derived with different factors so that a request shows which column
    // it took: amount 3 gives TOTAL 1.5 and VATMATRAH 1.2. Type 0 is a sale and type 1 a cancelled
    // line; a negative or missing quantity is not covered by the default.
    qint64 Line(qint64 doc, int type, double amount, const QVariantMap &more = {})
    {
        QVariantMap v{
            {QStringLiteral("STFICHEREF"), doc},     {QStringLiteral("LINETYPE"), type},
            {QStringLiteral("ITEMREF"), 11},         {QStringLiteral("AMOUNT"), amount},
            {QStringLiteral("NETAMOUNT"), amount},   {QStringLiteral("PRICE"), 0.5},
            {QStringLiteral("TOTAL"), amount * 0.5}, {QStringLiteral("VATMATRAH"), amount * 0.4}};
        for (auto it = more.begin(); it != more.end(); ++it)
            v.insert(it.key(), it.value());
        return Insert(QStringLiteral("BV_STLINE"), v);
    }
    // LOGOFICHEREF tells how far a row has come: 0 or NULL is still waiting, -1 is a document
    // marked without a call, and a positive number is the reference the ERP gave.
    qint64 Reference(const QString &table, qint64 ref)
    {
        return Int(QStringLiteral("SELECT COALESCE(LOGOFICHEREF, 0) FROM %1 WHERE LOGICALREF = :R")
                       .arg(table),
                   ref);
    }

    // The requests of an operation the service logged, in order.
    QList<QJsonObject> Requests(const QString &operation) const
    {
        return m_service->RequestsFor(operation);
    }
    // One table of a request as the service logged it, found by the parameter's name and the row's
    // position. An unknown parameter or row gives an empty object whose values read as empty
    // texts, so a wrong name fails in the comparison rather than here.
    static QJsonObject Row(const QJsonObject &request, const char *parameter, int row = 0)
    {
        return request.value(QStringLiteral("xml"))
            .toObject()
            .value(QLatin1String(parameter))
            .toArray()
            .at(row)
            .toObject();
    }

    std::unique_ptr<Database> m_run;
    std::unique_ptr<FakeServiceProcess> m_service;
    // Passed to each run as it stands. Service fills in the address and the till's codes; the
    // tests switch DosyalariSakla and SatisGonderimi themselves, and both stay set for later runs
    // of the same test.
    TErpAktarimAyarlari m_ayarlar;
};

TEST_P(ErpTransfer, ANewCustomersReferencesReachItsRowsAndThenItsDocumentGoes)
{
    ASSERT_NO_FATAL_FAILURE(Service(R"({"mode": "erp", "firstReference": 5000,
        "operations": {"LogoyaCariGonder": [{"result": "77©12©LOC1"}]}})"));
    // K1 waits and K9 is already transferred, so exactly one customer call is expected later.
    const qint64 cus = Customer(QStringLiteral("K1"));
    Customer(QStringLiteral("K9"),
             {{QStringLiteral("TRANSFERED"), 1}, {QStringLiteral("LOGOCRMREF"), 900}});
    // Rows of card K1 still without a reference, one with a reference of its
    // own, and a document of nobody.
    const qint64 doc = Document(QStringLiteral("K1"));
    Line(doc, 0, 2);
    const qint64 pay = Insert(QStringLiteral("BV_STPAYMENT"), {{QStringLiteral("STFICHEREF"), doc},
                                                               {QStringLiteral("TYPE_"), 0},
                                                               {QStringLiteral("TOTAL"), 1.0},
                                                               {QStringLiteral("LOGOCRMREF"), 0}});
    const qint64 points =
        Insert(QStringLiteral("BV_PUANLINE"), {{QStringLiteral("TYPE_"), 0},
                                               {QStringLiteral("CUSTCARDNO"), QStringLiteral("K1")},
                                               {QStringLiteral("LOGOCRMREF"), 0}});
    // This row of the same card already has reference 55, and the run must fill empty references
    // without replacing it.
    const qint64 own =
        Insert(QStringLiteral("BV_PUANLINE"), {{QStringLiteral("TYPE_"), 0},
                                               {QStringLiteral("CUSTCARDNO"), QStringLiteral("K1")},
                                               {QStringLiteral("LOGOCRMREF"), 55}});
    const qint64 nobody = Document();
    Line(nobody, 0, 1);

    // One run has to do both halves: write 77, 12 and LOC1 to the customer, spread 77 to the rows
    // of card K1, and only then pick the document, which was not eligible when the run began.
    const TErpAktarimSonucu r = Run();
    EXPECT_EQ(Step(r, kCari).Aktarilan, 1) << Step(r, kCari).HataMetni.toStdString();
    EXPECT_EQ(Int(QStringLiteral("SELECT LOGOCRMREF FROM BV_CUSTOMER WHERE LOGICALREF = :R"), cus),
              77);
    EXPECT_EQ(Int(QStringLiteral("SELECT LOGOCLREF FROM BV_CUSTOMER WHERE LOGICALREF = :R"), cus),
              12);
    EXPECT_EQ(Int(QStringLiteral("SELECT TRANSFERED FROM BV_CUSTOMER WHERE LOGICALREF = :R"), cus),
              1);
    EXPECT_EQ(Value(QStringLiteral("SELECT SHIPLOC_CODE FROM BV_CUSTOMER WHERE LOGICALREF = :R"),
                    {{QStringLiteral("R"), cus}})
                  .toString(),
              QStringLiteral("LOC1"));
    EXPECT_EQ(Int(QStringLiteral("SELECT LOGOCRMREF FROM BV_STFICHE WHERE LOGICALREF = :R"), doc),
              77);
    EXPECT_EQ(Value(QStringLiteral("SELECT SHIPLOC_CODE FROM BV_STFICHE WHERE LOGICALREF = :R"),
                    {{QStringLiteral("R"), doc}})
                  .toString(),
              QStringLiteral("LOC1"));
    EXPECT_EQ(Int(QStringLiteral("SELECT LOGOCRMREF FROM BV_STPAYMENT WHERE LOGICALREF = :R"), pay),
              77);
    EXPECT_EQ(
        Int(QStringLiteral("SELECT LOGOCRMREF FROM BV_PUANLINE WHERE LOGICALREF = :R"), points),
        77);
    EXPECT_EQ(Int(QStringLiteral("SELECT LOGOCRMREF FROM BV_PUANLINE WHERE LOGICALREF = :R"), own),
              55);
    EXPECT_EQ(Int(QStringLiteral("SELECT COALESCE(LOGOCRMREF, 0) FROM BV_STFICHE WHERE "
                                 "LOGICALREF = :R"),
                  nobody),
              0)
        << "a document without a card keeps its empty reference";

    // Once the customer has its reference, its document goes in the same run.
    EXPECT_EQ(Step(r, kBelge).Aktarilan, 2);
    // Both documents go in this run and take numbers from 5000 on; the lower bound leaves open
    // which of them goes first.
    EXPECT_GE(Reference(QStringLiteral("BV_STFICHE"), doc), 5000);
    EXPECT_GE(Reference(QStringLiteral("BV_STFICHE"), nobody), 5000);
    ASSERT_EQ(Requests(QStringLiteral("LogoyaCariGonder")).size(), 1)
        << "the transferred one waits";
    const QJsonObject card =
        Row(Requests(QStringLiteral("LogoyaCariGonder")).first(), "fxmlCariMaster");
    EXPECT_EQ(card.value(QStringLiteral("CARDNO")).toString(), QStringLiteral("K1"));
    EXPECT_EQ(card.value(QStringLiteral("NAME_")).toString(), QStringLiteral("Ayşe"));
    EXPECT_EQ(card.value(QStringLiteral("KSCODE")).toString(), QStringLiteral("K01"));
    EXPECT_EQ(card.value(QStringLiteral("CASHIERCODE")).toString(), QStringLiteral("0007"));
    EXPECT_EQ(card.value(QStringLiteral("DIVNR")).toString(), QStringLiteral("4"));
    // Each call is noted as an open attempt until its answer is stored, so an empty list means
    // that nothing is left hanging.
    EXPECT_TRUE(TErpDenemeleri(Store(), QString()).Acik().isEmpty());

    // Nothing is sent again.
    const TErpAktarimSonucu again = Run();
    // Secilen is checked rather than Aktarilan: the records must not even be picked, which is
    // stronger than being picked and refused.
    EXPECT_EQ(Step(again, kCari).Secilen, 0);
    EXPECT_EQ(Step(again, kBelge).Secilen, 0);
    EXPECT_EQ(Requests(QStringLiteral("LogoyaSatisGonder")).size(), 2);
}

// Three ways to be refused: a reference of 0 with a message, a text without a separator, and a
// separator with nothing around it. None may be taken for success, not even "4711", which looks
// like a number. The customer stays at TRANSFERED 0 and the document, whose card has no reference
// yet, is not picked at all.
TEST_P(ErpTransfer, ARefusedCustomerAndItsDocumentWaitForTheNextRun)
{
    struct Case
    {
        const char *answer;
    } cases[] = {{"0©Kayıt reddedildi"}, {"4711"}, {"©"}};
    int n = 0;
    for (const Case &c : cases) {
        const QByteArray script =
            QByteArray(R"({"mode": "erp", "operations": {"LogoyaCariGonder": [{"result": ")") +
            c.answer + "\"}]}}";
        // A new service for each answer empties the log, so the two requests counted below are
        // those of this answer's two runs.
        ASSERT_NO_FATAL_FAILURE(Service(script));
        const QString card = QStringLiteral("R%1").arg(++n);
        const qint64 cus = Customer(card);
        const qint64 doc = Document(card);
        Line(doc, 0, 1);
        const TErpAktarimSonucu r = Run();
        EXPECT_EQ(Step(r, kCari).Reddedilen, 1) << c.answer;
        EXPECT_EQ(
            Int(QStringLiteral("SELECT TRANSFERED FROM BV_CUSTOMER WHERE LOGICALREF = :R"), cus), 0)
            << c.answer;
        EXPECT_EQ(Reference(QStringLiteral("BV_STFICHE"), doc), 0) << c.answer << ": it waits";
        EXPECT_TRUE(Requests(QStringLiteral("LogoyaSatisGonder")).isEmpty()) << c.answer;
        // The next run sends the same customer again, with the same GUID.
        Run();
        const QList<QJsonObject> sent = Requests(QStringLiteral("LogoyaCariGonder"));
        ASSERT_EQ(sent.size(), 2) << c.answer;
        EXPECT_EQ(Row(sent[0], "fxmlCariMaster").value(QStringLiteral("CONTROLGUID")),
                  Row(sent[1], "fxmlCariMaster").value(QStringLiteral("CONTROLGUID")));
        // Takes this customer out of the next round, which expects to send only its own. The CRM
        // reference remains 0, so the documents of earlier rounds go on waiting.
        Store().Exec(QStringLiteral("UPDATE BV_CUSTOMER SET TRANSFERED = 1"));
    }
}

TEST_P(ErpTransfer, ADocumentWhoseAnswerIsLostIsBookedOnceUnderItsGuid)
{
    // The script's first entry books the document but loses the answer; the second answers
    // normally. The till therefore cannot know from the first run whether the booking was made.
    ASSERT_NO_FATAL_FAILURE(Service(R"({"mode": "erp", "firstReference": 7000, "operations":
        {"LogoyaSatisGonder": [{"fault": "booked-reply-lost"}, {"erp": true}]}})"));
    const qint64 doc = Document();
    Line(doc, 0, 3);
    const QString guid =
        Value(QStringLiteral("SELECT CONTROLGUID FROM BV_STFICHE WHERE LOGICALREF = :R"),
              {{QStringLiteral("R"), doc}})
            .toString();

    const TErpAktarimSonucu first = Run();
    EXPECT_TRUE(Step(first, kBelge).Hata);
    EXPECT_EQ(Reference(QStringLiteral("BV_STFICHE"), doc), 0);
    // The attempt left open names the operation, the step, the record and the GUID, with the first
    // time taken from the test's clock. It has to survive the run, since the store still shows the
    // document as unsent.
    const QList<TErpDenemesi> open = TErpDenemeleri(Store(), QString()).Acik();
    ASSERT_EQ(open.size(), 1);
    EXPECT_EQ(open[0].Islem, QStringLiteral("LogoyaSatisGonder"));
    EXPECT_EQ(open[0].Adim, kBelge);
    EXPECT_EQ(open[0].Kayit, doc);
    EXPECT_EQ(open[0].Guid, guid);
    EXPECT_EQ(open[0].Ilk, m_clock.Now());

    // The next run sends it again under the same GUID: the service answers the
    // booking it made.
    const TErpAktarimSonucu second = Run();
    EXPECT_EQ(Step(second, kBelge).Aktarilan, 1) << Step(second, kBelge).HataMetni.toStdString();
    // 7000 is the first number the script gives out, so the second call received the booking of
    // the first and did not make a new one.
    EXPECT_EQ(Reference(QStringLiteral("BV_STFICHE"), doc), 7000);
    EXPECT_TRUE(TErpDenemeleri(Store(), QString()).Acik().isEmpty());
    const QList<QJsonObject> sent = Requests(QStringLiteral("LogoyaSatisGonder"));
    ASSERT_EQ(sent.size(), 2);
    for (const QJsonObject &s : sent)
        EXPECT_EQ(s.value(QStringLiteral("controlGuid")).toString(), guid);
    // The service marks a GUID it has seen before as repeated; the first request must not carry
    // that mark and the second must.
    EXPECT_FALSE(sent[0].value(QStringLiteral("repeated")).toBool());
    EXPECT_TRUE(sent[1].value(QStringLiteral("repeated")).toBool());
    EXPECT_EQ(sent[1].value(QStringLiteral("reference")).toInt(), 7000);
}

// The step is put together by hand here so that the call is real while the write back fails. It
// shows that a GUID made for an old customer is stored before the call; were it stored only with
// the answer, the next run would make another one and the ERP would book the customer twice.
TEST_P(ErpTransfer, AStoreFailureAfterTheCallSendsTheSameGuidAgain)
{
    ASSERT_NO_FATAL_FAILURE(Service(R"({"mode": "erp", "firstReference": 100})"));
    // A customer from before GUIDs: it gets one, kept in the store before the call.
    const qint64 cus =
        Customer(QStringLiteral("G1"), {{QStringLiteral("CONTROLGUID"), QVariant()}});
    const auto guidOf = [&] {
        return Value(QStringLiteral("SELECT CONTROLGUID FROM BV_CUSTOMER WHERE LOGICALREF = :R"),
                     {{QStringLiteral("R"), cus}})
            .toString();
    };
    EXPECT_TRUE(guidOf().isEmpty());

    // The service books the customer; the till dies before it writes the answer.
    ErpKayitSonrasiKancaKur(nullptr);
    {
        // The block ends the life of this context before Run builds its own work on the same
        // connection. The folder for the request files has to be prepared before the step runs.
        TErpAktarimBaglami b(*m_run, m_ayarlar);
        QString e;
        ASSERT_TRUE(b.Klasor.Hazirla(e));
        TErpAdimi adim;
        adim.Ad = kCari;
        adim.Islem = QStringLiteral("LogoyaCariGonder");
        adim.Tablo = QStringLiteral("BV_CUSTOMER");
        adim.Secim = QStringLiteral("SELECT LOGICALREF FROM BV_CUSTOMER WHERE TRANSFERED = 0");
        // The real preparation is used, since it is part of what gives the customer a GUID; only
        // the write back below is replaced.
        adim.Hazirla = CariIstegiHazirla;
        // The prepared texts arrive as a list in the order of the operation's parameters; value()
        // gives an empty text where one is absent.
        adim.Gonder = [](ServiceSoap &s, const QStringList &d) {
            return s.LogoyaCariGonder(d.value(0), d.value(1));
        };
        // Returning false with a reason in hata is how a write back reports failure; the step must
        // end with Hata set and this very text in HataMetni.
        adim.GeriYaz = [](TErpAktarimBaglami &, qint64, const QString &, int, const TErpIstegi &,
                          QString &hata) {
            hata = QStringLiteral("the disk is full");
            return false;
        };
        const TErpAdimSonucu s = AdimiCalistir(b, adim);
        EXPECT_TRUE(s.Hata);
        EXPECT_EQ(s.HataMetni, QStringLiteral("the disk is full"));
    }
    const QString given = guidOf();
    ASSERT_FALSE(given.isEmpty()) << "the GUID is in the record before the call";
    // The service has booked the customer by now, but the store does not know it, which is the
    // state the next run has to repair.
    EXPECT_EQ(Int(QStringLiteral("SELECT TRANSFERED FROM BV_CUSTOMER WHERE LOGICALREF = :R"), cus),
              0);

    const TErpAktarimSonucu r = Run();
    EXPECT_EQ(Step(r, kCari).Aktarilan, 1);
    // The reference is 100, the first one given out, so the second call was answered from the
    // booking that the failed step left behind.
    EXPECT_EQ(Int(QStringLiteral("SELECT LOGOCRMREF FROM BV_CUSTOMER WHERE LOGICALREF = :R"), cus),
              100);
    const QList<QJsonObject> sent = Requests(QStringLiteral("LogoyaCariGonder"));
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0].value(QStringLiteral("controlGuid")).toString(), given);
    EXPECT_EQ(sent[1].value(QStringLiteral("controlGuid")).toString(), given);
    EXPECT_TRUE(sent[1].value(QStringLiteral("repeated")).toBool());
}

TEST_P(ErpTransfer, ADocumentWithNoLineToSendIsMarkedWithoutACallAndItsInstallmentsStillGo)
{
    ASSERT_NO_FATAL_FAILURE(Service(R"({"mode": "erp", "firstReference": 300})"));
    // Every line cancelled or without quantity.
    const qint64 doc = Document();
    Line(doc, 1, 2);
    Line(doc, 0, 0);
    const qint64 inst =
        Insert(QStringLiteral("BV_INSTALLLINE"), {{QStringLiteral("STFICHEREF"), doc},
                                                  {QStringLiteral("TYPE_"), 0},
                                                  {QStringLiteral("LINENR"), 1},
                                                  {QStringLiteral("TOTAL"), 25.5},
                                                  {QStringLiteral("DUEDATE"), Gun(30)},
                                                  {QStringLiteral("CONTROLGUID"), NewGuid()},
                                                  {QStringLiteral("LOGOFICHEREF"), 0}});
    // A document of type 9 goes, its installment lines do not.
    const qint64 nine = Document(QString(), 0, {{QStringLiteral("TYPE_"), 9}});
    Line(nine, 0, 1);
    // The document itself is sent and gets a reference, so this line stays behind because of the
    // document's type and not because it waits.
    const qint64 nineInst =
        Insert(QStringLiteral("BV_INSTALLLINE"), {{QStringLiteral("STFICHEREF"), nine},
                                                  {QStringLiteral("TYPE_"), 0},
                                                  {QStringLiteral("TOTAL"), 1.0},
                                                  {QStringLiteral("CONTROLGUID"), NewGuid()}});
    // Held and cancelled documents never go.
    const qint64 held = Document(QString(), 0, {{QStringLiteral("CANCELLED"), 2}});
    Line(held, 0, 1);
    const qint64 cancelled = Document(QString(), 0, {{QStringLiteral("CANCELLED"), 1}});
    Line(cancelled, 0, 1);

    const TErpAktarimSonucu r = Run();
    // A marked document is counted in Isaretlenen, apart from Aktarilan, as no call was made for
    // it. Its -1 also keeps it from being picked again.
    EXPECT_EQ(Step(r, kBelge).Isaretlenen, 1);
    EXPECT_EQ(Step(r, kBelge).Aktarilan, 1);
    EXPECT_EQ(Reference(QStringLiteral("BV_STFICHE"), doc), -1);
    EXPECT_EQ(Reference(QStringLiteral("BV_STFICHE"), nine), 300);
    EXPECT_EQ(Reference(QStringLiteral("BV_STFICHE"), held), 0);
    EXPECT_EQ(Reference(QStringLiteral("BV_STFICHE"), cancelled), 0);
    const QList<QJsonObject> sent = Requests(QStringLiteral("LogoyaSatisGonder"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(Row(sent[0], "fxmlDocFatMaster").value(QStringLiteral("LOGICALREF")).toString(),
              QString::number(nine));

    EXPECT_EQ(Step(r, kTaksit).Aktarilan, 1);
    // The document of type 9 takes 300 and the installment 301, which shows that documents go
    // before installments.
    EXPECT_EQ(Reference(QStringLiteral("BV_INSTALLLINE"), inst), 301);
    EXPECT_EQ(Reference(QStringLiteral("BV_INSTALLLINE"), nineInst), 0);
    const QList<QJsonObject> installments = Requests(QStringLiteral("Tarvo_TaksitGonder"));
    ASSERT_EQ(installments.size(), 1);
    const QJsonObject row = Row(installments[0], "fxmlMaster");
    // The installment carries the -1 of its marked document. That counts as a reference here: the
    // line waits only while its document still has 0.
    EXPECT_EQ(row.value(QStringLiteral("LOGOFICHEREF")).toString(), QStringLiteral("-1"));
    EXPECT_EQ(row.value(QStringLiteral("TOTAL")).toString(), QStringLiteral("25.5"));
    EXPECT_EQ(row.value(QStringLiteral("DUEDATE")).toString(), QStringLiteral("20260330 00:00:00"));
    EXPECT_EQ(row.value(QStringLiteral("ORDEREXISTS")).toString(), QStringLiteral("0"));
    // Marked documents are not picked again.
    EXPECT_EQ(Step(Run(), kBelge).Secilen, 0);
}

// The request files as they went out, kept in the run's folder while the debug log is on.
TEST_P(ErpTransfer, RequestFilesCarryTheColumnsInOrderWithEscapedTextsAndPointDecimals)
{
    // Numbers below are chosen to tell columns apart and to catch lost digits, and the texts
    // contain the characters that XML must escape.
    ASSERT_NO_FATAL_FAILURE(Service(R"({"mode": "erp"})"));
    m_ayarlar.DosyalariSakla = true;
    Insert(QStringLiteral("BV_COUNTRY"), {{QStringLiteral("CODE"), QStringLiteral("TR")},
                                          {QStringLiteral("NAME_"), QStringLiteral("Türkiye")}});
    Insert(QStringLiteral("BV_CITY"), {{QStringLiteral("COUNTRYCODE"), QStringLiteral("TR")},
                                       {QStringLiteral("CODE"), QStringLiteral("34")},
                                       {QStringLiteral("NAME_"), QStringLiteral("İstanbul")}});
    Insert(QStringLiteral("BV_TOWN"), {{QStringLiteral("COUNTRYCODE"), QStringLiteral("TR")},
                                       {QStringLiteral("CITYCODE"), QStringLiteral("34")},
                                       {QStringLiteral("CODE"), QStringLiteral("K")},
                                       {QStringLiteral("NAME_"), QStringLiteral("Kadıköy")}});
    // A town of a city of no known country has no name.
    Insert(QStringLiteral("BV_CITY"), {{QStringLiteral("COUNTRYCODE"), QStringLiteral("XX")},
                                       {QStringLiteral("CODE"), QStringLiteral("06")},
                                       {QStringLiteral("NAME_"), QStringLiteral("Ankara")}});
    // The name mixes markup characters with letters outside ASCII, and the card number has angle
    // brackets. The second address points to a country that is not in BV_COUNTRY.
    const qint64 cus = Customer(QStringLiteral("K<1>"),
                                {{QStringLiteral("NAME_"), QStringLiteral("Şeker & <Çay> \"Ltd\"")},
                                 {QStringLiteral("DISCRATE"), 0.5},
                                 {QStringLiteral("COUNTRYCODE"), QStringLiteral("TR")},
                                 {QStringLiteral("CITYCODE"), QStringLiteral("34")},
                                 {QStringLiteral("TOWNCODE"), QStringLiteral("K")},
                                 {QStringLiteral("COUNTRYCODE2"), QStringLiteral("XX")},
                                 {QStringLiteral("CITYCODE2"), QStringLiteral("06")},
                                 {QStringLiteral("BIRTHDATE"), Gun(4, 0)}});
    Insert(QStringLiteral("BV_CUSREFERENCE"), {{QStringLiteral("CUSTOMERREF"), cus},
                                               {QStringLiteral("TYPE_"), 1},
                                               {QStringLiteral("LINENR"), 1},
                                               {QStringLiteral("NAME"), QStringLiteral("Ali")}});
    // The item is stored twice on purpose: a plain join on ITEMREF would send each line twice, and
    // the count of two lines further down would fail.
    Insert(QStringLiteral("BV_ITEMS"),
           {{QStringLiteral("ITEMREF"), 11}, {QStringLiteral("SERINOSTATUS"), 1}});
    Insert(QStringLiteral("BV_ITEMS"),
           {{QStringLiteral("ITEMREF"), 11}, {QStringLiteral("SERINOSTATUS"), 1}});
    const qint64 doc = Document();
    // The card payment is inserted before the cash payment, because the header's CASHTYPE is taken
    // from the first one.
    Insert(QStringLiteral("BV_STPAYMENT"), {{QStringLiteral("STFICHEREF"), doc},
                                            {QStringLiteral("TYPE_"), 1},
                                            {QStringLiteral("TOTAL"), 3.0}});
    Insert(QStringLiteral("BV_STPAYMENT"), {{QStringLiteral("STFICHEREF"), doc},
                                            {QStringLiteral("TYPE_"), 0},
                                            {QStringLiteral("TOTAL"), 3.0}});
    Insert(QStringLiteral("BV_INSTALLLINE"), {{QStringLiteral("STFICHEREF"), doc},
                                              {QStringLiteral("TYPE_"), 0},
                                              {QStringLiteral("LOGOFICHEREF"), 0}});
    // The number does not fit in 32 bits, so it comes through whole only if it is handled as a
    // 64-bit value all the way.
    const qint64 sale = Line(doc, 0, 3, {{QStringLiteral("SALEITEMID"), 123456789012LL}});
    Line(doc, 1, 3); // cancelled: not sent
    // A line of type 16 that points to the sale line; it is sent as LINETYPE 2, with the related
    // line's own type 0 in RELATEDLINETYPE.
    Line(doc, 16, 1, {{QStringLiteral("RELATEDLINEREF"), sale}});
    Insert(QStringLiteral("BV_SLTRANS"), {{QStringLiteral("TYPE_"), 0},
                                          {QStringLiteral("STFICHEREF"), doc},
                                          {QStringLiteral("STLINEREF"), sale},
                                          {QStringLiteral("ITEMREF"), 11},
                                          {QStringLiteral("SERIALNO"), QStringLiteral("SN-1")}});
    // An installment of cash type 6 on the document, from which the one row of BelgeTaksit.xml is
    // made.
    Insert(QStringLiteral("BV_PAYTRANS"), {{QStringLiteral("STFICHEREF"), doc},
                                           {QStringLiteral("TYPE_"), 0},
                                           {QStringLiteral("CASHTYPE"), 6},
                                           {QStringLiteral("LINENR"), 1},
                                           {QStringLiteral("DATE_"), Gun(5)},
                                           {QStringLiteral("DUEDATE"), Gun(25)},
                                           {QStringLiteral("TOTAL"), 0.25}});

    const TErpAktarimSonucu r = Run();
    ASSERT_EQ(Step(r, kBelge).Aktarilan, 1) << Step(r, kBelge).HataMetni.toStdString();
    const QString folder = ProgramFolder::File(QStringLiteral("Temp/ERPAktarim"));
    // The owner, group and other bits: Qt adds the "user" bits of whoever looks.
    EXPECT_EQ(QFileInfo(folder).permissions() & 0x7077, PrivateFiles::FolderMode());
    // Checks the mode of each file as it is read, since these files hold customer data. A file
    // that is not there fails here by name and gives an empty text.
    const auto read = [&](const char *name) {
        QFile f(folder + QLatin1Char('/') + QLatin1String(name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        EXPECT_EQ(f.permissions() & 0x7077, PrivateFiles::FileMode()) << name;
        return f.readAll();
    };
    // Rows as element lists, in order.
    const auto rows = [](const QByteArray &xml) {
        // Pairs in a list keep the order of the elements and any repeated name, which a map would
        // lose; the order is part of what is checked.
        QDomDocument d;
        EXPECT_TRUE(d.setContent(xml)) << xml.constData();
        QList<QList<QPair<QString, QString>>> out;
        for (QDomElement t = d.documentElement().firstChildElement(); !t.isNull();
             t = t.nextSiblingElement()) {
            QList<QPair<QString, QString>> row;
            for (QDomElement c = t.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
                row << qMakePair(c.tagName(), c.text());
            out << row;
        }
        return out;
    };
    const auto names = [](const QList<QPair<QString, QString>> &row) {
        QStringList n;
        for (const auto &c : row)
            n << c.first;
        return n.join(QLatin1Char(','));
    };
    const auto value = [](const QList<QPair<QString, QString>> &row, const char *name) {
        // An absent element gives "<missing>" and an empty one gives an empty text, so comparing
        // with QString() demands that the element is there but has no content.
        for (const auto &c : row) {
            if (c.first == QLatin1String(name))
                return c.second;
        }
        return QStringLiteral("<missing>");
    };

    // The raw bytes are checked before parsing, as the parser would turn the character references
    // back into letters and hide how they were written.
    const QByteArray cariXml = read("CariKarti.xml");
    EXPECT_TRUE(
        cariXml.contains("<NAME_>&#x015E;eker &amp; &lt;&#xC7;ay&gt; &quot;Ltd&quot;</NAME_>"))
        << cariXml.constData();
    const auto cari = rows(cariXml);
    ASSERT_EQ(cari.size(), 1);
    // The whole list is compared, so an added, dropped or moved column fails even when each value
    // is still right.
    EXPECT_EQ(names(cari[0]),
              QStringLiteral(
                  "LOGICALREF,TYPE_,CARDNO,NAME_,SURNAME,TAXOFFICE,TAXNR,ADDR,GRPCODE,DISCRATE,"
                  "PRCLINENR,TOWNCODE,TOWNNAME,CITYCODE,CITYNAME,COUNTRYCODE,COUNTRYNAME,HOMETEL,"
                  "MOBILETEL,OFFICETEL,EMAILADDR,ADDR2,TOWNCODE2,TOWNNAME2,CITYCODE2,CITYNAME2,"
                  "COUNTRYCODE2,COUNTRYNAME2,COMPANYDEF,COMPANYTASK,JOB,EMPDATE,INCOME,"
                  "FATHERNAME,BIRTHPLACE,BIRTHDATE,SERIALNO,TCNO,TOWN,CITY,CITIZEN,CREATEDDATE,"
                  "MODIFIEDDATE,LOGOCLREF,LOGOCRMREF,LOGOCRMTYPE,HOMETEL2,MOBILETEL2,MOBILETEL3,"
                  "MOBILETEL4,MOBILETEL5,MOBILETEL6,OFFICETEL2,TRANSFERED,CONTROLGUID,GIVEDATE,"
                  "GIVEPLACE,GENDER,HOWTOFIND1,HOWTOFIND2,HOWTOFIND3,HOWTOFIND4,HOWTOFIND5,"
                  "HOWTOFIND6,HOWTOFIND7,SPECODE,SPECODE1,SPECODE2,SPECODE3,SPECODE4,SPECODE5,"
                  "EINVUSER,KSCODE,CASHIERCODE,DIVNR"));
    EXPECT_EQ(value(cari[0], "CARDNO"), QStringLiteral("K<1>"));
    EXPECT_EQ(value(cari[0], "DISCRATE"), QStringLiteral("0.5"));
    EXPECT_EQ(value(cari[0], "COUNTRYNAME"), QStringLiteral("Türkiye"));
    EXPECT_EQ(value(cari[0], "CITYNAME"), QStringLiteral("İstanbul"));
    EXPECT_EQ(value(cari[0], "TOWNNAME"), QStringLiteral("Kadıköy"));
    EXPECT_EQ(value(cari[0], "COUNTRYNAME2"), QString());
    // BV_CITY does have a name for this code, but names are resolved from the country down: with
    // XX unknown the city stays without a name.
    EXPECT_EQ(value(cari[0], "CITYNAME2"), QString()) << "its country is not known";
    EXPECT_EQ(value(cari[0], "BIRTHDATE"), QStringLiteral("20260304 00:00:00"));
    // INCOME was never set. A NULL column still writes its element, empty, so the column list does
    // not change with the data.
    EXPECT_EQ(value(cari[0], "INCOME"), QString());
    EXPECT_EQ(value(cari[0], "DIVNR"), QStringLiteral("4"));
    const auto detay = rows(read("CariDetay.xml"));
    ASSERT_EQ(detay.size(), 1);
    EXPECT_EQ(names(detay[0]),
              QStringLiteral("LOGICALREF,TYPE_,CUSTOMERREF,NAME,SURNAME,FATHERNAME,COMPANYDEF,"
                             "COMPANYTASK,JOB,EMPDATE,HOMETEL,MOBILETEL,MOBILETEL2,OFFICETEL,"
                             "INCOME,CREATEDDATE,MODIFIEDDATE,LINENR"));
    EXPECT_EQ(value(detay[0], "NAME"), QStringLiteral("Ali"));

    const auto baslik = rows(read("BelgeBaslik.xml"));
    ASSERT_EQ(baslik.size(), 1);
    EXPECT_EQ(names(baslik[0]),
              QStringLiteral(
                  "LOGICALREF,BRANCH,WHOUSE,FACTORY,DEPARTMENT,KSCODE,DATE_,CASHIERCODE,TYPE_,"
                  "STOPTIME,LOGOCLREF,DOCNO,GENEXCTYPE,LINEEXCTYPE,TRANSCURRTYPE,REPORTCURRTYPE,"
                  "TRANSCURRRATE,REPORTCURRRATE,CONTROLGUID,FICHENO,SALESMANCODE,LOGOCRMREF,"
                  "CUSTCARDNO,LOGOPAYPLANCODE,RECEIPTNR,CASHTYPE,OPERATIONTYPE,SHIPLOC_CODE,"
                  "INSTALLCOUNT,FICHEBARCODE,FICHEBARCODE2,EXPLANATION,FICHETYPE,TRADINGGRP,"
                  "SENDEINV,ECRFICHENO,ECRZNO,ECRREGISTERCODE,PARENTCONTROLGUID"));
    EXPECT_EQ(value(baslik[0], "DATE_"), QStringLiteral("20260305 00:00:00"));
    EXPECT_EQ(value(baslik[0], "STOPTIME"), QStringLiteral("14:07:09"));
    EXPECT_EQ(value(baslik[0], "CASHTYPE"), QStringLiteral("4")) << "the first payment is by card";
    EXPECT_EQ(value(baslik[0], "INSTALLCOUNT"), QStringLiteral("1"));
    const auto hareket = rows(read("BelgeHareket.xml"));
    // Three lines were inserted and one is cancelled; the doubled item has not multiplied the
    // other two.
    ASSERT_EQ(hareket.size(), 2) << "the cancelled line stays out";
    EXPECT_EQ(names(hareket[0]),
              QStringLiteral("LOGICALREF,STFICHEREF,LINETYPE,ITEMREF,VARIANTREF,ITEMSERIALNO,"
                             "UNITCODE,VAT,NETAMOUNT,PRICE,DISC1,SERINOSTATUS,SALESMANCODE,"
                             "BARCODE,DISC1CODE,TRANSCODE,ACTIVATIONREF,TOTAL,VATAMNT,"
                             "SELLCURRCODE,CURRSELLPRICE,SELLCURRRATE,CURRTOTAL,SELLCURRTYPE,"
                             "RELATEDLINETYPE,SHIPDATE,ADDTAXRATE,ADDTAXAMOUNT,SALEITEMID"));
    // 3 x 0.4 = 1.2 comes from VATMATRAH; the line's own TOTAL would have been 1.5.
    EXPECT_EQ(value(hareket[0], "TOTAL"), QStringLiteral("1.2")) << "the amount without VAT";
    EXPECT_EQ(value(hareket[0], "PRICE"), QStringLiteral("0.5"));
    EXPECT_EQ(value(hareket[0], "SERINOSTATUS"), QStringLiteral("1"));
    EXPECT_EQ(value(hareket[0], "SALEITEMID"), QStringLiteral("123456789012"));
    EXPECT_EQ(value(hareket[0], "RELATEDLINETYPE"), QString());
    EXPECT_EQ(value(hareket[1], "LINETYPE"), QStringLiteral("2"));
    EXPECT_EQ(value(hareket[1], "RELATEDLINETYPE"), QStringLiteral("0"));
    const auto seri = rows(read("BelgeSeriHareket.xml"));
    ASSERT_EQ(seri.size(), 1);
    EXPECT_EQ(names(seri[0]), QStringLiteral("STFICHEREF,STLINEREF,ITEMREF,SERIALNO"));
    EXPECT_EQ(value(seri[0], "SERIALNO"), QStringLiteral("SN-1"));
    const auto plan = rows(read("BelgeTaksit.xml"));
    ASSERT_EQ(plan.size(), 1);
    EXPECT_EQ(names(plan[0]), QStringLiteral("LINENR,DATE_,DUEDATE,TOTAL"));
    EXPECT_EQ(value(plan[0], "DUEDATE"), QStringLiteral("20260325 00:00:00"));
    EXPECT_EQ(value(plan[0], "TOTAL"), QStringLiteral("0.25"));

    // Without the debug log nothing stays behind.
    m_ayarlar.DosyalariSakla = false;
    // Puts the customer back among those waiting, so the second run has files to write. Otherwise
    // an empty folder would prove little about clearing up.
    Store().Exec(QStringLiteral("UPDATE BV_CUSTOMER SET TRANSFERED = 0"));
    Run();
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
}

TEST_P(ErpTransfer, WithoutTheSalesSwitchDocumentsWaitWhileCustomersAndInstallmentsGo)
{
    // Documents are held back by SatisGonderimi while the other steps keep their own conditions.
    // The installment belongs to a document that already has reference 9, so it need not wait for
    // the document step.
    ASSERT_NO_FATAL_FAILURE(Service(R"({"mode": "erp", "firstReference": 40})"));
    m_ayarlar.SatisGonderimi = false;
    Customer(QStringLiteral("S1"));
    const qint64 doc = Document();
    Line(doc, 0, 1);
    const qint64 sent = Document(QString(), 0, {{QStringLiteral("LOGOFICHEREF"), 9}});
    const qint64 inst =
        Insert(QStringLiteral("BV_INSTALLLINE"), {{QStringLiteral("STFICHEREF"), sent},
                                                  {QStringLiteral("TYPE_"), 0},
                                                  {QStringLiteral("CONTROLGUID"), NewGuid()}});
    const TErpAktarimSonucu r = Run();
    // With the switch off the step has no entry in the result at all, unlike a step that ran and
    // found nothing.
    EXPECT_EQ(r.Adim(kBelge), nullptr);
    EXPECT_EQ(Step(r, kCari).Aktarilan, 1);
    EXPECT_EQ(Reference(QStringLiteral("BV_STFICHE"), doc), 0);
    EXPECT_GT(Reference(QStringLiteral("BV_INSTALLLINE"), inst), 0);
    EXPECT_TRUE(Requests(QStringLiteral("LogoyaSatisGonder")).isEmpty());
}

TEST_P(ErpTransfer, AProbeThatSaysNoWritesNothingAndAFaultEndsOnlyItsStep)
{
    // The service is there but not up: no step sends anything.
    ASSERT_NO_FATAL_FAILURE(Service(R"({"mode": "probe-false"})"));
    // The document has no card, so it does not depend on this customer; that is needed in the
    // second half, where the customer fails and the document still has to go.
    const qint64 cus = Customer(QStringLiteral("P1"));
    const qint64 doc = Document();
    Line(doc, 0, 1);
    TErpAktarimSonucu r = Run();
    EXPECT_TRUE(Step(r, kCari).ServisYok);
    EXPECT_TRUE(Step(r, kBelge).ServisYok);
    EXPECT_TRUE(Requests(QStringLiteral("LogoyaCariGonder")).isEmpty());
    EXPECT_TRUE(Requests(QStringLiteral("LogoyaSatisGonder")).isEmpty());
    EXPECT_EQ(Reference(QStringLiteral("BV_STFICHE"), doc), 0);
    // The probe comes before anything is noted: without a sent request there is no open attempt to
    // clear up later.
    EXPECT_TRUE(TErpDenemeleri(Store(), QString()).Acik().isEmpty());

    // A fault of the customer call ends the customers; the documents still go.
    ASSERT_NO_FATAL_FAILURE(Service(R"({"mode": "erp", "firstReference": 60, "operations":
        {"LogoyaCariGonder": [{"fault": "soap", "reason": "ERP kilitli"}]}})"));
    r = Run();
    EXPECT_TRUE(Step(r, kCari).Hata);
    EXPECT_TRUE(Step(r, kCari).HataMetni.contains(QStringLiteral("ERP kilitli")))
        << Step(r, kCari).HataMetni.toStdString();
    EXPECT_EQ(Int(QStringLiteral("SELECT TRANSFERED FROM BV_CUSTOMER WHERE LOGICALREF = :R"), cus),
              0);
    // The failed customer call used up no number, so the document receives the script's first
    // reference, 60.
    EXPECT_EQ(Reference(QStringLiteral("BV_STFICHE"), doc), 60);
}

TEST_P(ErpTransfer, ClosingStopsEachLoopBeforeItsNextRecordAndTheStepsAfter)
{
    ASSERT_NO_FATAL_FAILURE(Service(R"({"mode": "erp"})"));
    const qint64 first = Customer(QStringLiteral("C1"));
    const qint64 second = Customer(QStringLiteral("C2"));
    const qint64 doc = Document();
    Line(doc, 0, 1);
    QStringList flags;
    // The hook is called after a record has been stored. Setting the closing flag there stops the
    // run between two records: C1 is complete and C2 is untouched, never half done. The text noted
    // along with it shows whether the customer flag was up at that moment.
    ErpKayitSonrasiKancaKur([&](const QString &step, qint64) {
        flags << step + (boolCariAktarimiSuruyor ? QStringLiteral(" on") : QStringLiteral(" off"));
        boolProgramKapaniyor = true;
    });
    const TErpAktarimSonucu r = Run();
    EXPECT_EQ(flags, QStringList{QStringLiteral("CarileriAktar on")});
    EXPECT_EQ(
        Int(QStringLiteral("SELECT TRANSFERED FROM BV_CUSTOMER WHERE LOGICALREF = :R"), first), 1);
    EXPECT_EQ(
        Int(QStringLiteral("SELECT TRANSFERED FROM BV_CUSTOMER WHERE LOGICALREF = :R"), second), 0);
    // Calisti tells a step that was never started from one that ran and found no record.
    EXPECT_FALSE(Step(r, kCrm).Calisti);
    EXPECT_FALSE(Step(r, kBelge).Calisti);
    EXPECT_FALSE(Step(r, kTaksit).Calisti);
    EXPECT_EQ(Requests(QStringLiteral("LogoyaCariGonder")).size(), 1);

    // Open again, the flag is down while the documents go.
    boolProgramKapaniyor = false;
    flags.clear();
    ErpKayitSonrasiKancaKur([&](const QString &step, qint64) {
        flags << step + (boolCariAktarimiSuruyor ? QStringLiteral(" on") : QStringLiteral(" off"));
    });
    // The second run picks up what the first one left: C2, then the document, then the POS record
    // of that document, which became due only once the document had its reference. The customer
    // flag is up for the first of them alone.
    Run();
    EXPECT_EQ(flags, (QStringList{QStringLiteral("CarileriAktar on"),
                                  QStringLiteral("SatisBelgeleriniAktar off"),
                                  QStringLiteral("PosKayitlariniAktar off")}));
}

TEST_P(ErpTransfer, CrmReferencesFillOnlyRowsWithoutOneFromCustomersThatHaveOne)
{
    // The step is called directly below, without the others, so Aktarilan counts its own changes
    // and nothing else.
    ASSERT_NO_FATAL_FAILURE(Service(R"({"mode": "erp"})"));
    Customer(QStringLiteral("A"), {{QStringLiteral("TRANSFERED"), 1},
                                   {QStringLiteral("LOGOCRMREF"), 41},
                                   {QStringLiteral("LOGOCLREF"), 42}});
    // B is transferred but has reference 0, so there is nothing to hand on and its document must
    // stay at 0.
    Customer(QStringLiteral("B"),
             {{QStringLiteral("TRANSFERED"), 1}, {QStringLiteral("LOGOCRMREF"), 0}});
    const qint64 zero = Document(QStringLiteral("A"), 0, {{QStringLiteral("LOGOFICHEREF"), 5}});
    const qint64 null =
        Document(QStringLiteral("A"), 0,
                 {{QStringLiteral("LOGOCRMREF"), QVariant()}, {QStringLiteral("LOGOFICHEREF"), 5}});
    const qint64 good = Document(QStringLiteral("A"), 99, {{QStringLiteral("LOGOFICHEREF"), 5}});
    const qint64 waiting = Document(QStringLiteral("B"), 0, {{QStringLiteral("LOGOFICHEREF"), 5}});
    const qint64 nobody = Document(QString(), 0, {{QStringLiteral("LOGOFICHEREF"), 5}});
    // The line has no CRM reference but an account reference of 7; when the step fills the first
    // from customer A it replaces the second as well, with 42.
    const qint64 inst = Insert(QStringLiteral("BV_INSTALLLINE"),
                               {{QStringLiteral("CUSTCARDNO"), QStringLiteral("A")},
                                {QStringLiteral("LOGOCRMREF"), 0},
                                {QStringLiteral("LOGOCLREF"), 7},
                                {QStringLiteral("LOGOFICHEREF"), 3}});
    const qint64 trans =
        Insert(QStringLiteral("BV_PAYTRANS"), {{QStringLiteral("CUSTCARDNO"), QStringLiteral("A")},
                                               {QStringLiteral("LOGOCRMREF"), QVariant()}});
    TErpAktarimBaglami b(*m_run, m_ayarlar);
    const TErpAdimSonucu s = CrmReferanslariniTamamla(b);
    // The four are the documents with 0 and with NULL, the installment line and the payment
    // transaction. The document with 99, the one of card B and the one without a card are left
    // out.
    EXPECT_EQ(s.Aktarilan, 4);
    const auto crm = [&](const QString &table, qint64 ref) {
        return Int(QStringLiteral("SELECT COALESCE(LOGOCRMREF, 0) FROM %1 WHERE LOGICALREF = :R")
                       .arg(table),
                   ref);
    };
    EXPECT_EQ(crm(QStringLiteral("BV_STFICHE"), zero), 41);
    EXPECT_EQ(crm(QStringLiteral("BV_STFICHE"), null), 41);
    EXPECT_EQ(crm(QStringLiteral("BV_STFICHE"), good), 99);
    EXPECT_EQ(crm(QStringLiteral("BV_STFICHE"), waiting), 0);
    EXPECT_EQ(crm(QStringLiteral("BV_STFICHE"), nobody), 0);
    EXPECT_EQ(crm(QStringLiteral("BV_INSTALLLINE"), inst), 41);
    EXPECT_EQ(
        Int(QStringLiteral("SELECT LOGOCLREF FROM BV_INSTALLLINE WHERE LOGICALREF = :R"), inst),
        42);
    EXPECT_EQ(crm(QStringLiteral("BV_PAYTRANS"), trans), 41);
    // Filled rows no longer match the condition, so the step can run on each transfer without
    // touching them again.
    EXPECT_EQ(CrmReferanslariniTamamla(b).Aktarilan, 0) << "nothing is rewritten";
}

TEST_P(ErpTransfer, TheWorkerRunsOnlyOnTheSendTillWithAnAddress)
{
    ASSERT_NO_FATAL_FAILURE(Service(R"({"mode": "erp"})"));
    // The worker is handed no connection, only a terminal name, so the settings of the local
    // connection have to be in place first. They are global and are cleared again at the end of
    // the test.
    SetLocalConnectionSettings(Store().Settings());
    const qint64 cus = Customer(QStringLiteral("W1"));
    Session().SETINFOTERMINAL = QStringLiteral("KASA1");
    PublishSession();
    struct Case
    {
        // Each of the first three cases breaks one condition: another terminal, a closing program,
        // an address of blanks. The case that sends has to be last, because the request log adds
        // up and W1 is transferred afterwards.
        const char *terminal;
        bool closing;
        bool address;
        bool sends;
    } cases[] = {
        {"KASA2", false, true, false},
        {"KASA1", true, true, false},
        {"KASA1", false, false, false},
        {"KASA1", false, true, true},
    };
    for (const Case &c : cases) {
        boolProgramKapaniyor = c.closing;
        Session().WEBSERVICEADDR = c.address ? m_service->Address() : QStringLiteral("  ");
        PublishSession();
        TErpAktarimSonucu r;
        // The worker returns true even when it has nothing to do; only Calisti in the result tells
        // whether a transfer took place.
        EXPECT_TRUE(ERPAktarimiYap(QLatin1String(c.terminal), &r));
        EXPECT_EQ(r.Calisti, c.sends) << c.terminal;
        EXPECT_EQ(Requests(QStringLiteral("LogoyaCariGonder")).size(), c.sends ? 1 : 0)
            << c.terminal;
    }
    boolProgramKapaniyor = false;
    SetLocalConnectionSettings(ConnectionSettings{});
    EXPECT_EQ(Int(QStringLiteral("SELECT TRANSFERED FROM BV_CUSTOMER WHERE LOGICALREF = :R"), cus),
              1);
}

// The document's discount rate is the discount over the net before it: 18 / (72 + 18) = 20 %. The
// line of 2 x 50 has 10 of its own, so it takes 20 % of the remaining 90, which is 18, and ends at
// 28, or 28 % of 100. Cancelled lines keep their own 10 and take no share.
TEST(ErpPosShares, TheDocumentsDiscountAndSurchargeSpreadOverLinesThatTakeThem)
{
    struct Case
    {
        const char *what;
        TPosSatiri line;
        double net, discount, surcharge;
        double lineDiscount, lineDiscountShare, lineSurcharge;
    } cases[] = {
        // 2 x 50 with its own 10 % discount; a document discount of 18 on a net of 72.
        {"sale", {0, 2, 50, 10, 10, 0}, 72, 18, 0, 28, 28, 0},
        {"return", {2, 2, 50, 10, 10, 0}, 72, 18, 0, 28, 28, 0},
        {"cancel line", {1, 2, 50, 10, 10, 0}, 72, 18, 0, 10, 10, 0},
        {"no price", {0, 2, 0, 0, 0, 0}, 72, 18, 0, 0, 0, 0},
        {"no quantity", {0, 0, 50, 0, 0, 0}, 72, 18, 0, 0, 0, 0},
        // A surcharge of 10 on a net of 110 is 10 %: (100 + 5) x 10 % on top of 5.
        {"surcharge", {0, 1, 100, 0, 0, 5}, 110, 0, 10, 0, 0, 15.5},
        {"nothing over a zero base", {0, 1, 100, 0, 0, 0}, -5, 5, 0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        QList<TPosSatiri> lines{c.line};
        PosPaylariniDagit(lines, c.net, c.discount, c.surcharge);
        EXPECT_DOUBLE_EQ(lines[0].SatirIndirimi, c.lineDiscount) << c.what;
        EXPECT_DOUBLE_EQ(lines[0].SatirIndirimOrani, c.lineDiscountShare) << c.what;
        EXPECT_DOUBLE_EQ(lines[0].SatirArtirimi, c.lineSurcharge) << c.what;
    }
}

// The element names of the first "Table" of a request file kept in the run's folder.
QStringList KeptColumns(const char *name)
{
    // Needs a run with DosyalariSakla on, since otherwise the file is removed. Names are taken
    // from the first row alone and in document order; a file that cannot be read or parsed fails
    // the test and gives an empty list.
    QFile f(ProgramFolder::File(QStringLiteral("Temp/ERPAktarim/")) + QLatin1String(name));
    QDomDocument d;
    EXPECT_TRUE(f.open(QIODevice::ReadOnly) && d.setContent(f.readAll())) << name;
    QStringList out;
    for (QDomElement c = d.documentElement().firstChildElement().firstChildElement(); !c.isNull();
         c = c.nextSiblingElement())
        out << c.tagName();
    return out;
}

// The element names of a cash or bank slip, in the order in which they have to appear. A payment
// starts with these same columns and appends more, so a change here affects the checks of both.
const QStringList kSlipColumns{"LOGICALREF",
                               "TYPE_",
                               "TOTAL",
                               "LOGOCLREF",
                               "FINKSREF",
                               "BNACCREF",
                               "DUEDATE",
                               "SERIALNO",
                               "BNNAME",
                               "BNBRANCHNO",
                               "BNACCOUNTNO",
                               "OWING",
                               "CONTROLGUID",
                               "CURTOTAL",
                               "BRANCH",
                               "DATE_",
                               "KSCODE",
                               "TIME_",
                               "GENEXCTYPE",
                               "LINEEXCTYPE",
                               "TRANSCURRTYPE",
                               "REPORTCURRTYPE",
                               "TRANSCURRRATE",
                               "REPORTCURRRATE",
                               "FICHENO",
                               "DOCNO",
                               "STFICHE_CONTROLGUID",
                               "CASHIERCODE",
                               "WHOUSE",
                               "FACTORY",
                               "DEPARTMENT",
                               "PAYMENTTYPE",
                               "STFICHEREF",
                               "CUSTCARDNO",
                               "STFICHETYPE",
                               "LOGOINVREF",
                               "CASHTYPE",
                               "PAYNR",
                               "BNFICHETYPE",
                               "MAKBUZNO",
                               "ORDEREXISTS",
                               "EXPLANATION",
                               "LOGOPAYPLANCODE",
                               "POINTPAYMENTTYPE",
                               "OPERATIONTYPE",
                               "INSTALLPAY",
                               "LOGOCRMREF"};

TEST_P(ErpTransfer, PaymentsGoOnceTheirDocumentHasAReferenceOneTableATransaction)
{
    // The document step runs as well, so the payments below are built around documents that it
    // will not pick.
    ASSERT_NO_FATAL_FAILURE(Service(R"({"mode": "erp", "firstReference": 800})"));
    m_ayarlar.DosyalariSakla = true;
    // Documents the ERP has; no POS record is asked of them here.
    const auto sent = [&](int ref, const QVariantMap &more = {}) {
        // DOCSTATE 2 keeps these documents out of both POS passes, which take states 1 and 0, so
        // the only requests are those of the payments.
        QVariantMap v{{QStringLiteral("LOGOFICHEREF"), ref}, {QStringLiteral("DOCSTATE"), 2}};
        for (auto it = more.begin(); it != more.end(); ++it)
            v.insert(it.key(), it.value());
        return Document(QString(), 0, v);
    };
    const auto payment = [&](qint64 doc, const QVariantMap &more) {
        // By default a payment that is due: SENDERP 1 and no reference of its own. Each case below
        // changes what should hold it back or let it through.
        QVariantMap v{{QStringLiteral("STFICHEREF"), doc},
                      {QStringLiteral("TYPE_"), 0},
                      {QStringLiteral("PAYMENTTYPE"), 1},
                      {QStringLiteral("TOTAL"), 30.5},
                      {QStringLiteral("SENDERP"), 1},
                      {QStringLiteral("LOGOFICHEREF"), 0},
                      {QStringLiteral("CONTROLGUID"), NewGuid()}};
        for (auto it = more.begin(); it != more.end(); ++it)
            v.insert(it.key(), it.value());
        return Insert(QStringLiteral("BV_STPAYMENT"), v);
    };
    const qint64 three = sent(500, {{QStringLiteral("FICHETYPE"), 3}});
    Line(three, 3, 1); // an order line
    const QString guid = NewGuid();
    // BNFICHETYPE is NULL here and 0 in the next payment, because the two are sent differently:
    // NULL becomes 1 while a stored 0 stays 0.
    const qint64 card = payment(three, {{QStringLiteral("TYPE_"), 1},
                                        {QStringLiteral("CONTROLGUID"), guid},
                                        {QStringLiteral("RECEIPTNR"), QStringLiteral("M-1")},
                                        {QStringLiteral("BNFICHETYPE"), QVariant()}});
    // Two transactions share the payment's GUID, and that GUID is what ties them to it; the
    // request then has one row for each.
    for (int nr : {1, 2})
        Insert(QStringLiteral("BV_PAYTRANS"), {{QStringLiteral("STFICHEREF"), three},
                                               {QStringLiteral("TYPE_"), 0},
                                               {QStringLiteral("CASHTYPE"), 6},
                                               {QStringLiteral("LINENR"), nr},
                                               {QStringLiteral("TOTAL"), 15.25},
                                               {QStringLiteral("CONTROLGUID"), guid}});
    const qint64 other = sent(501);
    // A negative reference on the payment itself does not count as sent, so this one is expected
    // to go. That differs from its document, where -1 is a mark that holds the payment back.
    const qint64 refused =
        payment(other, {{QStringLiteral("LOGOFICHEREF"), -3}, {QStringLiteral("BNFICHETYPE"), 0}});
    const qint64 ofMarked = payment(sent(-1), {});
    const qint64 notForErp = payment(other, {{QStringLiteral("SENDERP"), 0}});
    const qint64 waiting = payment(other, {{QStringLiteral("CUSTCARDNO"), QStringLiteral("K5")},
                                           {QStringLiteral("LOGOCRMREF"), 0}});
    // The document is cancelled so that the document step of this run cannot give it a reference;
    // its payment must keep waiting.
    const qint64 ofUnsent = payment(sent(0, {{QStringLiteral("CANCELLED"), 1}}), {});

    const TErpAktarimSonucu r = Run();
    const TErpAdimSonucu &s = Step(r, QStringLiteral("OdemeleriAktar"));
    // Two payments, not three rows: the one with two transactions went out as a single request.
    EXPECT_EQ(s.Aktarilan, 2) << s.HataMetni.toStdString();
    EXPECT_GE(Reference(QStringLiteral("BV_STPAYMENT"), card), 800);
    EXPECT_GE(Reference(QStringLiteral("BV_STPAYMENT"), refused), 800);
    for (qint64 p : {ofMarked, notForErp, waiting, ofUnsent})
        EXPECT_EQ(Reference(QStringLiteral("BV_STPAYMENT"), p), 0) << p;

    const QList<QJsonObject> calls = Requests(QStringLiteral("LogoyaOdemeGonder"));
    ASSERT_EQ(calls.size(), 2);
    const QJsonArray rows =
        calls[0].value(QStringLiteral("xml")).toObject().value("fxmlDocOdeme").toArray();
    ASSERT_EQ(rows.size(), 2) << "one table a transaction of the payment's GUID";
    for (int i = 0; i < 2; ++i) {
        // Both rows repeat the payment's own total of 30.5; the 15.25 of each transaction is not
        // used. What tells the rows apart is PAYNR, taken from the transaction's LINENR.
        const QJsonObject row = rows.at(i).toObject();
        EXPECT_EQ(row.value("LOGICALREF").toString(), QString::number(card));
        EXPECT_EQ(row.value("TYPE_").toString(), QStringLiteral("6")) << "a document of kind 3";
        EXPECT_EQ(row.value("CASHTYPE").toString(), QStringLiteral("6"));
        EXPECT_EQ(row.value("PAYNR").toString(), QString::number(i + 1));
        EXPECT_EQ(row.value("BNFICHETYPE").toString(), QStringLiteral("1"));
        EXPECT_EQ(row.value("ORDEREXISTS").toString(), QStringLiteral("1"));
        EXPECT_EQ(row.value("LOGOINVREF").toString(), QStringLiteral("500"));
        EXPECT_EQ(row.value("MAKBUZNO").toString(), QStringLiteral("M-1"));
        EXPECT_EQ(row.value("TOTAL").toString(), QStringLiteral("30.5"));
        EXPECT_EQ(row.value("CONTROLGUID").toString(), guid);
        EXPECT_EQ(row.value("LOGOCLREF1").toString(), QStringLiteral("0"));
    }
    // A payment without transactions still sends one row, with CASHTYPE and PAYNR 0. Its document
    // has no order line, so ORDEREXISTS is 0.
    const QJsonObject plain = Row(calls[1], "fxmlDocOdeme");
    EXPECT_EQ(plain.value("TYPE_").toString(), QStringLiteral("0"));
    EXPECT_EQ(plain.value("CASHTYPE").toString(), QStringLiteral("0"));
    EXPECT_EQ(plain.value("PAYNR").toString(), QStringLiteral("0"));
    EXPECT_EQ(plain.value("BNFICHETYPE").toString(), QStringLiteral("0"));
    EXPECT_EQ(plain.value("ORDEREXISTS").toString(), QStringLiteral("0"));
    const QStringList paymentColumns =
        kSlipColumns + QStringList{"LOGOCLREF1",    "POSACQID",    "POSAUTHCODE",
                                   "POSBATCHNUM",   "POSCARDTYPE", "POSINSTCNT",
                                   "POSTERMINALID", "POSISSUERID", "STFICHE_PARENTCONTROLGUID"};
    // 47 columns of the slip and nine more. The count guards the list in the test itself before it
    // is compared with the file.
    EXPECT_EQ(paymentColumns.size(), 56);
    EXPECT_EQ(KeptColumns("BelgeOdeme.xml"), paymentColumns);
    EXPECT_EQ(Step(Run(), QStringLiteral("OdemeleriAktar")).Secilen, 0);
}

TEST_P(ErpTransfer, PointsGiftChequesAndSlipsGoWithoutTheSalesSwitch)
{
    ASSERT_NO_FATAL_FAILURE(Service(R"({"mode": "erp", "firstReference": 900})"));
    m_ayarlar.DosyalariSakla = true;
    m_ayarlar.SatisGonderimi = false;
    // All three kinds share BV_PUANLINE and are told apart by TYPE_: 0 and 1 go as points and 2 as
    // a gift cheque. Their reference is kept in LOGOPUANLINEREF, not in LOGOFICHEREF.
    const auto point = [&](int type, const QString &card, int crm, const QVariantMap &more = {}) {
        QVariantMap v{
            {QStringLiteral("TYPE_"), type},        {QStringLiteral("CUSTCARDNO"), card},
            {QStringLiteral("LOGOCRMREF"), crm},    {QStringLiteral("PUAN"), 12.5},
            {QStringLiteral("LOGOPUANLINEREF"), 0}, {QStringLiteral("CONTROLGUID"), NewGuid()}};
        for (auto it = more.begin(); it != more.end(); ++it)
            v.insert(it.key(), it.value());
        return Insert(QStringLiteral("BV_PUANLINE"), v);
    };
    const qint64 earned = point(0, QStringLiteral("K1"), 31);
    const qint64 spent = point(1, QStringLiteral("K2"), 0); // its customer is not in the ERP yet
    // The cheque has no card and no CRM reference and still goes, since those hold back only rows
    // that belong to a customer. The brackets in its number have to arrive unescaped at the
    // service.
    const qint64 cheque = point(2, QString(), 0,
                                {{QStringLiteral("CHEQUENO"), QStringLiteral("HÇ<1>")},
                                 {QStringLiteral("STARTTIME"), QStringLiteral("09:00:00")}});
    QList<qint64> slips;
    // One slip of each type, alike except for type and receipt number, so that differences in the
    // requests come from the type.
    for (int type : {0, 1, 2})
        slips << Insert(QStringLiteral("BV_CLFICHE"),
                        {{QStringLiteral("TYPE_"), type},
                         {QStringLiteral("PAYMENTTYPE"), 1},
                         {QStringLiteral("TOTAL"), 12.5},
                         {QStringLiteral("CLIENTREF"), 77},
                         {QStringLiteral("DATE_"), Gun(7)},
                         {QStringLiteral("TIME"), QStringLiteral("10:11:12")},
                         {QStringLiteral("SPECODE"), QStringLiteral("REG1")},
                         {QStringLiteral("KSCODE"), QStringLiteral("K01")},
                         {QStringLiteral("RECEIPTNR"), QStringLiteral("T-%1").arg(type)},
                         {QStringLiteral("CONTROLGUID"), NewGuid()}});
    // A payment that would go with the switch on.
    const qint64 doc = Document(QString(), 0, {{QStringLiteral("LOGOFICHEREF"), 5}});
    // The payment's document already has a reference, so the switch is the only thing that keeps
    // this payment from going.
    const qint64 pay =
        Insert(QStringLiteral("BV_STPAYMENT"), {{QStringLiteral("STFICHEREF"), doc},
                                                {QStringLiteral("SENDERP"), 1},
                                                {QStringLiteral("CONTROLGUID"), NewGuid()}});

    const TErpAktarimSonucu r = Run();
    EXPECT_EQ(r.Adim(QStringLiteral("OdemeleriAktar")), nullptr);
    EXPECT_EQ(Reference(QStringLiteral("BV_STPAYMENT"), pay), 0);
    const auto pointRef = [&](qint64 ref) {
        return Int(QStringLiteral("SELECT COALESCE(LOGOPUANLINEREF, 0) FROM BV_PUANLINE WHERE "
                                  "LOGICALREF = :R"),
                   ref);
    };
    // Only the earned points go. The spent ones belong to K2, who has no reference yet, and they
    // are left at 0.
    EXPECT_EQ(Step(r, QStringLiteral("PuanlariAktar")).Aktarilan, 1);
    EXPECT_GE(pointRef(earned), 900);
    EXPECT_EQ(pointRef(spent), 0);
    EXPECT_EQ(Step(r, QStringLiteral("HediyeCekleriniAktar")).Aktarilan, 1);
    EXPECT_GE(pointRef(cheque), 900);
    const QList<QJsonObject> points = Requests(QStringLiteral("LogoyaPuanGonder"));
    ASSERT_EQ(points.size(), 1);
    EXPECT_EQ(points[0].value("values").toObject().value("fiType").toString(), QStringLiteral("0"));
    EXPECT_EQ(Row(points[0], "fxmlMaster").value("PUAN").toString(), QStringLiteral("12.5"));
    const QList<QJsonObject> cheques = Requests(QStringLiteral("LogoyaHediyeCekiGonder"));
    ASSERT_EQ(cheques.size(), 1);
    EXPECT_EQ(cheques[0].value("values").toObject().value("fiType").toString(),
              QStringLiteral("0"));
    EXPECT_EQ(Row(cheques[0], "fxmlMaster").value("CHEQUENO").toString(), QStringLiteral("HÇ<1>"));
    EXPECT_EQ(Row(cheques[0], "fxmlMaster").value("STARTTIME").toString(),
              QStringLiteral("09:00:00"));

    EXPECT_EQ(Step(r, QStringLiteral("KasaBankaFisleriniAktar")).Aktarilan, 3);
    const QList<QJsonObject> slipCalls = Requests(QStringLiteral("LogoyaOdemeGonder"));
    ASSERT_EQ(slipCalls.size(), 3) << "slips only: the payment waits for the switch";
    const char *bnFicheType[] = {"1", "0"};
    // Type 1 is sent with BNFICHETYPE 1 and the other two with 0. Several columns change their
    // name on the way: KSCODE comes from SPECODE, so it is REG1 and not K01, LOGOCLREF comes from
    // CLIENTREF, MAKBUZNO from RECEIPTNR and DUEDATE from DATE_.
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(Reference(QStringLiteral("BV_CLFICHE"), slips[i]), 900);
        const QJsonObject row = Row(slipCalls[i], "fxmlDocOdeme");
        EXPECT_EQ(row.value("LOGICALREF").toString(), QString::number(slips[i]));
        EXPECT_EQ(row.value("BNFICHETYPE").toString(), QLatin1String(bnFicheType[i == 1 ? 0 : 1]));
        EXPECT_EQ(row.value("OPERATIONTYPE").toString(), QStringLiteral("1"));
        EXPECT_EQ(row.value("KSCODE").toString(), QStringLiteral("REG1"));
        EXPECT_EQ(row.value("LOGOCLREF").toString(), QStringLiteral("77"));
        EXPECT_EQ(row.value("TIME_").toString(), QStringLiteral("10:11:12"));
        EXPECT_EQ(row.value("DUEDATE").toString(), QStringLiteral("20260307 00:00:00"));
        EXPECT_EQ(row.value("MAKBUZNO").toString(), QStringLiteral("T-%1").arg(i));
        // No serial number was stored; it goes out as 0 rather than as an empty text.
        EXPECT_EQ(row.value("SERIALNO").toString(), QStringLiteral("0"));
    }
    EXPECT_EQ(KeptColumns("BelgeTahsilat.xml"), kSlipColumns) << "the slip stops at LOGOCRMREF";

    // Once the customer is in the ERP, its points go.
    Customer(QStringLiteral("K2"),
             {{QStringLiteral("TRANSFERED"), 1}, {QStringLiteral("LOGOCRMREF"), 66}});
    const TErpAktarimSonucu again = Run();
    EXPECT_EQ(Step(again, QStringLiteral("PuanlariAktar")).Aktarilan, 1);
    EXPECT_GE(pointRef(spent), 900);
    EXPECT_EQ(Row(Requests(QStringLiteral("LogoyaPuanGonder")).value(1), "fxmlMaster")
                  .value("LOGOCRMREF")
                  .toString(),
              QStringLiteral("66"));
    EXPECT_EQ(Step(again, QStringLiteral("KasaBankaFisleriniAktar")).Secilen, 0);
}

TEST_P(ErpTransfer, PosRecordsInTwoPassesWithSpreadDiscountsAndMappedPayments)
{
    ASSERT_NO_FATAL_FAILURE(Service(R"({"mode": "erp", "firstReference": 4000})"));
    const auto doc = [&](int ref, int state, const QVariantMap &more = {}) {
        // POSMASTERREF is the POS step's own mark of what it has sent. The document references are
        // set already, so the document step leaves these rows alone.
        QVariantMap v{{QStringLiteral("LOGOFICHEREF"), ref},
                      {QStringLiteral("DOCSTATE"), state},
                      {QStringLiteral("POSMASTERREF"), 0}};
        for (auto it = more.begin(); it != more.end(); ++it)
            v.insert(it.key(), it.value());
        return Document(QString(), 0, v);
    };
    const auto payment = [&](qint64 d, int type, double total, const QVariantMap &more = {}) {
        // SENDERP 0 keeps the payment step from picking these rows; the POS record carries them
        // regardless.
        QVariantMap v{{QStringLiteral("STFICHEREF"), d},   {QStringLiteral("TYPE_"), type},
                      {QStringLiteral("PAYMENTTYPE"), 1},  {QStringLiteral("TOTAL"), total},
                      {QStringLiteral("SENDERP"), 0},      {QStringLiteral("TRANSCURRTYPE"), 160},
                      {QStringLiteral("TRANSCURRRATE"), 1}};
        for (auto it = more.begin(); it != more.end(); ++it)
            v.insert(it.key(), it.value());
        return Insert(QStringLiteral("BV_STPAYMENT"), v);
    };
    // 2 x 50 with a related 10 % line discount, a document discount of 18 on a
    // net of 72, and a cancelled line.
    const qint64 sale = doc(900, 1,
                            {{QStringLiteral("NETTOTAL"), 72.0},
                             {QStringLiteral("TOTAL"), 90.0},
                             {QStringLiteral("TOTALDISCOUNTS"), 10.0},
                             {QStringLiteral("VATAMNT"), QVariant()},
                             {QStringLiteral("STARTTIME"), QStringLiteral("14:00:00")}});
    // The 10 % belongs to this line through RELATEDLINEREF, while the 18 of type 10 belongs to the
    // whole document. Neither of those two lines becomes a detail row of its own; they change the
    // totals of this one.
    const qint64 line =
        Line(sale, 0, 2, {{QStringLiteral("PRICE"), 50.0}, {QStringLiteral("TOTAL"), 100.0}});
    Line(sale, 2, 0,
         {{QStringLiteral("TOTAL"), 10.0},
          {QStringLiteral("DISC1"), 10.0},
          {QStringLiteral("RELATEDLINEREF"), line}});
    Line(sale, 10, 1, {{QStringLiteral("TOTAL"), 18.0}});
    const qint64 cancel =
        Line(sale, 1, 1, {{QStringLiteral("PRICE"), 5.0}, {QStringLiteral("TOTAL"), 5.0}});
    payment(sale, 0, 50);
    payment(sale, 1, 30, {{QStringLiteral("POSAUTHCODE"), QStringLiteral("A1")}});
    payment(sale, 4, 2, {{QStringLiteral("POINTPAYMENTTYPE"), 1}});
    payment(sale, 7, 99); // not a POS payment
    // Transactions of cash type 6 are added up to a single POS payment: 10 + 5 = 15. The
    // installment lines below are added up in the same way, 7.5 + 7.5 = 15, but make a second row.
    for (double t : {10.0, 5.0})
        Insert(QStringLiteral("BV_PAYTRANS"), {{QStringLiteral("STFICHEREF"), sale},
                                               {QStringLiteral("CASHTYPE"), 6},
                                               {QStringLiteral("TOTAL"), t}});
    for (double t : {7.5, 7.5})
        Insert(QStringLiteral("BV_INSTALLLINE"), {{QStringLiteral("STFICHEREF"), sale},
                                                  {QStringLiteral("TYPE_"), 0},
                                                  {QStringLiteral("TOTAL"), t},
                                                  {QStringLiteral("LOGOFICHEREF"), 1}});
    // Payment types 10 and 11 differ: the first still gives a POS record, with state "A", and the
    // second keeps the document out for good.
    const qint64 openAccount = doc(901, 1, {{QStringLiteral("TYPE_"), 2}});
    Line(openAccount, 0, 1);
    payment(openAccount, 10, 1);
    const qint64 ordered = doc(902, 1);
    payment(ordered, 11, 1);
    // A document marked -1 goes in the first pass, which takes DOCSTATE 1, but not in the second,
    // which takes DOCSTATE 0.
    const qint64 marked = doc(-1, 1);
    const qint64 markedOpen = doc(-1, 0);
    const qint64 open = doc(905, 0, {{QStringLiteral("NETTOTAL"), 40.0}});

    const TErpAktarimSonucu r = Run();
    const TErpAdimSonucu &s = Step(r, QStringLiteral("PosKayitlariniAktar"));
    EXPECT_EQ(s.Aktarilan, 4) << s.HataMetni.toStdString();
    const auto posRef = [&](qint64 d) {
        return Int(QStringLiteral("SELECT COALESCE(POSMASTERREF, 0) FROM BV_STFICHE WHERE "
                                  "LOGICALREF = :R"),
                   d);
    };
    for (qint64 d : {sale, openAccount, marked, open})
        EXPECT_GE(posRef(d), 4000) << d;
    EXPECT_EQ(posRef(ordered), 0) << "an order on open account is never a POS record";
    EXPECT_EQ(posRef(markedOpen), 0);

    const QList<QJsonObject> calls = Requests(QStringLiteral("MarketeSatisGonder"));
    // Three calls of the first pass, in the order of the inserts, and then the one of the second
    // pass.
    ASSERT_EQ(calls.size(), 4);
    const QJsonObject head = Row(calls[0], "fxmlDocPosMasterUp");
    EXPECT_EQ(head.value("LOGICALREF").toString(), QString::number(sale));
    EXPECT_EQ(head.value("DOCSTATE").toString(), QStringLiteral("K"));
    EXPECT_EQ(head.value("DOCTYPE").toString(), QStringLiteral("1"));
    EXPECT_EQ(head.value("DOCTIME").toString(), QStringLiteral("14:07:09"));
    EXPECT_EQ(head.value("FICHESTARTTIME").toString(), QStringLiteral("14:00:00"));
    // The total is the net one, 72, and not the 90 stored in TOTAL. The document discount of 18 is
    // 20 % of 72 + 18 = 90.
    EXPECT_EQ(head.value("TOTAL").toString(), QStringLiteral("72"));
    // VATAMNT is NULL in the store and has to be sent as 0.
    EXPECT_EQ(head.value("TAXTOTAL").toString(), QStringLiteral("0"));
    EXPECT_EQ(head.value("DOCBUTTOMDISTOTAL").toString(), QStringLiteral("18"));
    EXPECT_EQ(head.value("DOCBUTTOMDISPROP").toString(), QStringLiteral("20"));
    EXPECT_EQ(head.value("LINEDISTOTAL").toString(), QStringLiteral("10"));
    EXPECT_EQ(head.value("USERNR").toString(), QStringLiteral("1"));
    EXPECT_EQ(head.value("TRANSFERED").toString(), QStringLiteral("1"));
    const QJsonArray lines =
        calls[0].value(QStringLiteral("xml")).toObject().value("fxmlDocPosDetail").toArray();
    ASSERT_EQ(lines.size(), 2) << "the sale and the cancel line";
    EXPECT_EQ(lines[0].toObject().value("LOGICALREF").toString(), QString::number(line));
    EXPECT_EQ(lines[0].toObject().value("ACTIVITYTYPE").toString(), QStringLiteral("0"));
    // 10 of its own and 20 % of the remaining 90 make 28, which is also 28 % of the line's 100.
    // The cancel line takes no share and stays at 0.
    EXPECT_EQ(lines[0].toObject().value("LINEDISTOTAL").toString(), QStringLiteral("28"));
    EXPECT_EQ(lines[0].toObject().value("LINEDISPROP").toString(), QStringLiteral("28"));
    EXPECT_EQ(lines[1].toObject().value("LOGICALREF").toString(), QString::number(cancel));
    EXPECT_EQ(lines[1].toObject().value("ACTIVITYTYPE").toString(), QStringLiteral("1"));
    EXPECT_EQ(lines[1].toObject().value("LINEDISTOTAL").toString(), QStringLiteral("0"));
    const QJsonArray pays =
        calls[0].value(QStringLiteral("xml")).toObject().value("fxmlDocPosMasterDown").toArray();
    // The types are mapped: 0 and 1 stay, 4 becomes 7, and the two sums of 15 go as type 5. The
    // payment of type 7 over 99 is absent. "NULL" is sent as a text where there is no card type,
    // and the summed rows carry currency 0.
    struct Pay
    {
        const char *type, *total, *card, *currType;
    } expected[] = {{"0", "50", "NULL", "160"},
                    {"1", "30", "1", "160"},
                    {"7", "2", "NULL", "160"},
                    {"5", "15", "NULL", "0"},
                    {"5", "15", "NULL", "0"}};
    ASSERT_EQ(pays.size(), 5);
    for (int i = 0; i < 5; ++i) {
        const QJsonObject p = pays[i].toObject();
        EXPECT_EQ(p.value("PAYMENTTYPE").toString(), QLatin1String(expected[i].type)) << i;
        EXPECT_EQ(p.value("PAYMENTTOTAL").toString(), QLatin1String(expected[i].total)) << i;
        EXPECT_EQ(p.value("CARDTYPE").toString(), QLatin1String(expected[i].card)) << i;
        EXPECT_EQ(p.value("CURRTYPE").toString(), QLatin1String(expected[i].currType)) << i;
    }
    EXPECT_EQ(pays[1].toObject().value("POSAUTHCODE").toString(), QStringLiteral("A1"));

    const QJsonObject returned = Row(calls[1], "fxmlDocPosMasterUp");
    EXPECT_EQ(returned.value("DOCSTATE").toString(), QStringLiteral("A")) << "open account";
    EXPECT_EQ(returned.value("DOCTYPE").toString(), QStringLiteral("2"));
    EXPECT_EQ(Row(calls[1], "fxmlDocPosDetail").value("ACTIVITYTYPE").toString(),
              QStringLiteral("2"));
    EXPECT_EQ(Row(calls[2], "fxmlDocPosMasterUp").value("LOGICALREF").toString(),
              QString::number(marked));
    // The second pass: the server's time, "A" and one payment of the net total.
    const QJsonObject second = Row(calls[3], "fxmlDocPosMasterUp");
    EXPECT_EQ(second.value("LOGICALREF").toString(), QString::number(open));
    EXPECT_EQ(second.value("DOCSTATE").toString(), QStringLiteral("A"));
    // The time is not the one stored with the document, so only its form hh:mm:ss can be checked.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$"))
                    .match(second.value("DOCTIME").toString())
                    .hasMatch())
        << second.value("DOCTIME").toString().toStdString();
    const QJsonArray secondPays =
        calls[3].value(QStringLiteral("xml")).toObject().value("fxmlDocPosMasterDown").toArray();
    ASSERT_EQ(secondPays.size(), 1);
    // No payment was stored for this document, so the one row is made from its NETTOTAL of 40, as
    // type 0.
    EXPECT_EQ(secondPays[0].toObject().value("PAYMENTTYPE").toString(), QStringLiteral("0"));
    EXPECT_EQ(secondPays[0].toObject().value("PAYMENTTOTAL").toString(), QStringLiteral("40"));

    // Nothing goes twice; the order stays out.
    EXPECT_EQ(Step(Run(), QStringLiteral("PosKayitlariniAktar")).Aktarilan, 0);
    EXPECT_EQ(Requests(QStringLiteral("MarketeSatisGonder")).size(), 4);
}

TEST_P(ErpTransfer, APosRecordWaitsAfterAFailedProbeAndALostAnswerRepeatsItsGuid)
{
    // Scripted answers are used up in order and the last one goes on applying: the third sales
    // call is still answered normally. Both documents already have references, so only the POS
    // step has anything to send and the first probe answer, false, falls to it.
    ASSERT_NO_FATAL_FAILURE(Service(R"({"mode": "erp", "firstReference": 60, "operations":
        {"WebConnecitonControl": [{"result": false}, {"result": true}],
         "MarketeSatisGonder": [{"fault": "booked-reply-lost"}, {"erp": true}]}})"));
    const qint64 waiting = Document(
        QString(), 0, {{QStringLiteral("LOGOFICHEREF"), 5}, {QStringLiteral("DOCSTATE"), 1}});
    const qint64 open = Document(
        QString(), 0, {{QStringLiteral("LOGOFICHEREF"), 6}, {QStringLiteral("DOCSTATE"), 0}});
    const auto posRef = [&](qint64 d) {
        return Int(QStringLiteral("SELECT COALESCE(POSMASTERREF, 0) FROM BV_STFICHE WHERE "
                                  "LOGICALREF = :R"),
                   d);
    };
    // The probe says no in the first pass: the second does not run.
    EXPECT_TRUE(Step(Run(), QStringLiteral("PosKayitlariniAktar")).ServisYok);
    // Neither pass has sent anything: a failed probe ends the whole step, not just its first half.
    EXPECT_TRUE(Requests(QStringLiteral("MarketeSatisGonder")).isEmpty());
    // The first answer is lost after the booking: the step ends there.
    EXPECT_TRUE(Step(Run(), QStringLiteral("PosKayitlariniAktar")).Hata);
    // One request went out and its answer was lost. The step ends at once, so the second document
    // was not tried and both are still at 0.
    EXPECT_EQ(posRef(waiting), 0);
    EXPECT_EQ(posRef(open), 0);
    // The next run repeats the GUID, and the ERP answers its booking.
    EXPECT_EQ(Step(Run(), QStringLiteral("PosKayitlariniAktar")).Aktarilan, 2);
    // 60 was given out when the first answer was lost and comes back for the repeated GUID; the
    // other document takes the next number, 61.
    EXPECT_EQ(posRef(waiting), 60);
    EXPECT_EQ(posRef(open), 61);
    const QList<QJsonObject> calls = Requests(QStringLiteral("MarketeSatisGonder"));
    // One call in the second run and two in the third. Only the repeat of the first document
    // carries the repeated mark.
    ASSERT_EQ(calls.size(), 3);
    EXPECT_EQ(calls[0].value("controlGuid"), calls[1].value("controlGuid"));
    EXPECT_TRUE(calls[1].value("repeated").toBool());
    EXPECT_FALSE(calls[2].value("repeated").toBool());
}

} // namespace

RUVO_ENGINE_TEST_SUITE(ErpTransfer);
