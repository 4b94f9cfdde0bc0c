/*
 * Checks how TOnayBekleyenBelgeler lists waiting sales and collections and moves them from
 * APPROVETYPE 1 to 2. A test inserts rows, loads the list with OnayBekleyenleriYukle, approves the
 * current row and compares the tables, the message texts and the caught slips. A collection takes
 * a longer path: its row is claimed for the till, the payment is sent to the ERP service, and only
 * a positive answer lets the approval be written. Several tests cut into that path with a second
 * till, a failed send or an old claim. Tills are told apart there by KSCODE in the shared Session,
 * so the order in which tests switch it matters.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <QLineEdit>
#include <QThread>

#include "DemoStoreFixture.h"
#include "PaymentPorts.h"
#include "FakeIntegrationService.h"
#include "ModalHelpers.h"
#include "ScriptedMessages.h"
#include "TestFixtures.h"

#include "Connections.h"
#include "DemoStore.h"
#include "GridView.h"
#include "IntegrationServices.h"
#include "OperatingChecks.h"
#include "PaymentApprove.h"
#include "PaymentServices.h"
#include "PromotionRules.h"
#include "Session.h"
#include "SlipPrinting.h"
#include "UnitPaymentApprove.h"
#include "UnitReceiptNr.h"
#include "db/Query.h"

// Payment approval of held sales and installment collections: on two
// connections for two tills, against the fake integration service for the
// ERP posting; the slips are caught at the print interface.

namespace {

// Store() and m_folder come from EngineTest; this class adds the fake ERP service, the scripted
// messages and the caught slips.
class PaymentApprove : public EngineTest
{
protected:
    void SetUp() override
    {
        // The base set-up goes first because the lines after it already use Store().
        EngineTest::SetUp();
        ASSERT_TRUE(TillUsesDemoStore(Store()));
        ASSERT_TRUE(m_service.Start());
        Session() = SessionValues{};
        SessionValues &s = Session();
        s.WEBSERVICEADDR = m_service.Address();
        s.YerelParaBirimiTipi = 160;
        s.YerelParaBirimiKodu = QStringLiteral("TRY");
        s.AuthGroup = QStringLiteral("Z");
        s.ApproveTypeAcik = false; // APPROVETYPE 1: approval in use
        PublishSession();
        EntegrasyonServisleriniKur();
        TMakbuzYazdirmaServisleri slips;
        // Both callbacks turn a slip into one line of text in m_printed, so a test can check the
        // arguments and how many slips there were.
        slips.BelgeOdemeMakbuzuYazdir = [this](int ref) {
            m_printed << QStringLiteral("payment %1").arg(ref);
        };
        slips.TahsilatMakbuzuYazdir = [this](int clRef, int type, const QString &receipt,
                                             const QString &invoice, const QString &docNo,
                                             double amount) {
            m_printed << QStringLiteral("collection %1 %2 %3 %4 %5 %6")
                             .arg(clRef)
                             .arg(type)
                             .arg(receipt, invoice, docNo)
                             .arg(amount);
        };
        MakbuzYazdirmaServisleriniKur(slips);
    }
    void TearDown() override
    {
        // The slip callbacks capture this fixture. They are replaced before it is destroyed, or a
        // later print would write into a dead m_printed.
        MakbuzYazdirmaServisleriniKur({});
        OdemePortlari().PuanHarcamasiGonder.Fill({});
        OdemePortlari().HediyeCekiGetir.Fill({});
        OdemePortlari().TaksitOdemesiGonder.Fill({});
        WebServisProbunuKur(nullptr);
        // The till lets go of its local connection while the store still exists; the base TearDown
        // comes last.
        SetLocalConnection(nullptr);
        SetLocalConnectionSettings({});
        Session() = SessionValues{};
        PublishSession();
        EngineTest::TearDown();
    }

    // Returns the new row's key. On failure it records the error and returns 0 without ending the
    // test, so the first reported failure is the one to read.
    qint64 Insert(const QString &sql, const SqlParams &params = {})
    {
        Query q(Store());
        const auto key = q.InsertReturningKey(sql, params);
        EXPECT_TRUE(key.has_value()) << q.LastError().toStdString();
        return key.value_or(0);
    }
    // Renders each row as text with | between the cells: 2 and 2 become "2|2". NULL becomes "null"
    // while an empty text stays empty, so the two can be told apart. Other values go through
    // double with up to 10 significant digits, so an integer and a decimal column holding the same
    // value compare equal.
    QStringList Rows(Database &db, const QString &sql)
    {
        Query q(db);
        EXPECT_TRUE(q.OpenSql(sql)) << q.LastError().toStdString();
        QStringList rows;
        for (q.First(); !q.Eof(); q.Next()) {
            QStringList cells;
            for (int i = 0; i < q.FieldCount(); ++i) {
                const QVariant v = q.FieldByIndex(i).Value();
                cells << (v.isNull() ? QStringLiteral("null")
                          : v.typeId() == QMetaType::QString
                              ? v.toString()
                              : QString::number(v.toDouble(), 'g', 10));
            }
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }
    QStringList Rows(const QString &sql) { return Rows(Store(), sql); }

    // A held sale waiting for approval: cash 30 and card 20.
    qint64 WaitingSale(const QString &card, double total, int approve = 1, int cancelled = 2)
    {
        // The defaults, approve 1 and cancelled 2, are the pair the list picks up; a test passes
        // other values to get rows that must be left out. The two payments stay 30 and 20 whatever
        // total is given.
        const qint64 ref =
            Insert(QStringLiteral("INSERT INTO BV_STFICHE (CUSTCARDNO, CASHIERCODE, NETTOTAL, "
                                  "CANCELLED, APPROVETYPE) VALUES (:C, '0001', :T, :X, :A)"),
                   {{QStringLiteral("C"), card},
                    {QStringLiteral("T"), total},
                    {QStringLiteral("X"), cancelled},
                    {QStringLiteral("A"), approve}});
        Insert(QStringLiteral("INSERT INTO BV_STPAYMENT (STFICHEREF, TYPE_, TOTAL, CURTOTAL, "
                              "TRANSCURRTYPE, RECEIPTNR) VALUES (:R, 0, 30, 30, 0, '')"),
               {{QStringLiteral("R"), ref}});
        Insert(QStringLiteral("INSERT INTO BV_STPAYMENT (STFICHEREF, TYPE_, TOTAL, CURTOTAL, "
                              "TRANSCURRTYPE, RECEIPTNR) VALUES (:R, 1, 20, 20, 0, '')"),
               {{QStringLiteral("R"), ref}});
        return ref;
    }
    // The fixed values are checked further on: 501, 601 and A.01 in the document sent to the ERP,
    // 45, F9 and DOC9 on the slip, and R0 as the receipt number that must survive a failed
    // approval. The total is the caller's.
    qint64 WaitingCollection(double total)
    {
        return Insert(
            QStringLiteral("INSERT INTO BV_APPAYTRANS (INSTALLREF, FICHEREF, FICHETYPE, "
                           "INSTALLTYPE, PAYMENTTYPE, PAYMENTDATE, TOTAL, TRANSCURRTYPE, "
                           "TRANSCURRRATE, ACCCODE, REPAYPLANCODE, KSCODE, CASHIERCODE, RECEIPTNR, "
                           "CLIENTDEF, APPROVETYPE, LOGOCLREF, DOCNO, FICHENO) VALUES (501, 601, "
                           "8, 1, 0, :D, :T, 0, 0, 'A.01', 'P1', '01', '0002', 'R0', "
                           "'Ali Veli', 1, 45, 'DOC9', 'F9')"),
            {{QStringLiteral("D"), QDateTime(QDate(2026, 3, 5), QTime(0, 0))},
             {QStringLiteral("T"), total}});
    }
    // Approves the current row with this receipt number and a yes to the question.
    void Approve(TOnayBekleyenBelgeler &b, const QString &receipt)
    {
        // Takes the place of the receipt number dialog: the number goes back through the reference
        // and true means confirmed. The function stays on b until the next Approve replaces it.
        b.MakbuzNoGirisi = [receipt](QString &nr) {
            nr = receipt;
            return true;
        };
        b.Onayla();
    }

    FakeIntegrationService m_service;
    ScriptedMessages m_messages;
    // Slips in the order they were printed; tests clear it when only later prints matter.
    QStringList m_printed;
};

TEST_P(PaymentApprove, ListsWaitingSalesThenCollectionsWithTheirPayments)
{
    // The sale stores only the card number K1; the listed name has to be found through this
    // customer row. A collection carries its name itself, in CLIENTDEF.
    Insert(QStringLiteral("INSERT INTO BV_CUSTOMER (TYPE_, CARDNO, NAME_, SURNAME) "
                          "VALUES (1, 'K1', 'Ayşe', 'Yılmaz')"));
    const qint64 sale = WaitingSale(QStringLiteral("K1"), 50);
    // An installment line of the sale is expected among its payments further down, as the row with
    // TYPE_ 9000.
    Insert(QStringLiteral(
               "INSERT INTO BV_INSTALLLINE (STFICHEREF, TOTAL, LINENR) VALUES (:R, 12.5, 1)"),
           {{QStringLiteral("R"), sale}});
    WaitingSale(QStringLiteral("K1"), 70, 2);    // approved already
    WaitingSale(QStringLiteral("K1"), 80, 1, 0); // a completed sale
    const qint64 collection = WaitingCollection(200);

    TOnayBekleyenBelgeler b;
    ASSERT_TRUE(b.OnayBekleyenleriYukle(&Store()));
    QStringList docs;
    for (b.dxMemDocs.First(); !b.dxMemDocs.Eof(); b.dxMemDocs.Next())
        docs << QStringLiteral("%1 %2 %3 %4 %5")
                    .arg(b.dxMemDocs.FieldByName(QStringLiteral("LINENR")).AsInteger())
                    .arg(b.dxMemDocs.FieldByName(QStringLiteral("FICHETYPE")).AsInteger())
                    .arg(b.dxMemDocs.FieldByName(QStringLiteral("FICHEREF")).AsInteger())
                    .arg(b.dxMemDocs.FieldByName(QStringLiteral("NAME_")).AsString() +
                         b.dxMemDocs.FieldByName(QStringLiteral("SURNAME")).AsString())
                    .arg(b.dxMemDocs.FieldByName(QStringLiteral("NETTOTAL")).AsFloat());
    // LINENR runs on across both kinds of document. FICHETYPE here is the list's own mark, 1 for a
    // sale and 2 for a collection; the collection's row in the database holds 8.
    EXPECT_EQ(docs, (QStringList{QStringLiteral("1 1 %1 AyşeYılmaz 50").arg(sale),
                                 QStringLiteral("2 2 %1 Ali Veli 200").arg(collection)}));
    // Reads whatever the filter has left visible, so it has to be called after OdemeleriFiltrele.
    const auto payments = [&b] {
        QStringList rows;
        for (b.dxMemParcaliOdeme.First(); !b.dxMemParcaliOdeme.Eof(); b.dxMemParcaliOdeme.Next())
            rows << QStringLiteral("%1 %2 %3")
                        .arg(b.dxMemParcaliOdeme.FieldByName(QStringLiteral("TYPE_")).AsInteger())
                        .arg(b.dxMemParcaliOdeme.FieldByName(QStringLiteral("TOTAL")).AsFloat())
                        .arg(
                            b.dxMemParcaliOdeme.FieldByName(QStringLiteral("CURRCODE")).AsString());
        return rows;
    };
    // Moving the document cursor alone is not relied on: after each move OdemeleriFiltrele is
    // called to narrow the payments to the current document.
    b.dxMemDocs.First();
    b.OdemeleriFiltrele();
    // Cash, card and installment line in that order. The payments were stored with currency type
    // 0, which shows as the TRY set in the Session.
    EXPECT_EQ(payments(), (QStringList{"0 30 TRY", "1 20 TRY", "9000 12.5 TRY"}));
    b.dxMemParcaliOdeme.First();
    EXPECT_EQ(b.dxMemParcaliOdeme.FieldByName(QStringLiteral("ODEMETIPIADI")).AsString(),
              QStringLiteral("Nakit"));
    b.dxMemDocs.Last();
    b.OdemeleriFiltrele();
    // A collection has no payment rows of its own; its whole amount appears as a single line.
    EXPECT_EQ(payments(), QStringList{"9000 200 TRY"});
    EXPECT_EQ(b.dxMemTaksitOdemesi.RecordCount(), 1);
}

TEST_P(PaymentApprove, ASaleIsApprovedOnceAndOnlyItsCashGetsTheReceiptNumber)
{
    const qint64 sale = WaitingSale(QStringLiteral(""), 50);
    TOnayBekleyenBelgeler b;
    ASSERT_TRUE(b.OnayBekleyenleriYukle(&Store()));
    // One document is listed, so it is the current row that Approve works on.
    Approve(b, QStringLiteral("M-17"));
    EXPECT_EQ(m_messages.Texts(), QStringList{QStringLiteral("Belge onaylanacaktır.")});
    EXPECT_EQ(Rows(QStringLiteral("SELECT APPROVETYPE, CANCELLED FROM BV_STFICHE")),
              QStringList{QStringLiteral("2|2")})
        << "approval does not complete the sale";
    // The cash line, type 0, takes M-17 while the card line, type 1, keeps its empty text.
    EXPECT_EQ(Rows(QStringLiteral("SELECT TYPE_, RECEIPTNR FROM BV_STPAYMENT ORDER BY TYPE_")),
              (QStringList{QStringLiteral("0|M-17"), QStringLiteral("1|")}));
    EXPECT_EQ(m_printed, QStringList{QStringLiteral("payment %1").arg(sale)});

    m_messages.Clear();
    Approve(b, QStringLiteral("M-18"));
    // The question is missing this time: the list already knows the sale as approved and refuses
    // before asking. A list that is out of date asks first, as the two-till test shows.
    EXPECT_EQ(m_messages.Texts(),
              QStringList{QStringLiteral("Onaylanmış belge yeniden onaylanamaz.")});
    m_printed.clear();
    // An approved document can be printed again; the slip is the same as the one the approval
    // produced.
    b.Yazdir();
    EXPECT_EQ(m_printed, QStringList{QStringLiteral("payment %1").arg(sale)});
}

TEST_P(PaymentApprove, TwoTillsCannotBothApproveTheSameSale)
{
    WaitingSale(QStringLiteral(""), 50);
    QString error;
    // A second connection to the same database plays the other till; it is declared before the
    // lists so that it outlives the one using it.
    std::unique_ptr<Database> secondTill = Database::Connect(Store().Settings(), error);
    ASSERT_NE(secondTill, nullptr) << error.toStdString();
    TOnayBekleyenBelgeler first, second;
    // Both lists are loaded before either approves, so the second still shows the sale as waiting
    // when its turn comes.
    ASSERT_TRUE(first.OnayBekleyenleriYukle(&Store()));
    ASSERT_TRUE(second.OnayBekleyenleriYukle(secondTill.get()));
    Approve(first, QStringLiteral("A1"));
    m_messages.Clear();
    m_printed.clear();
    Approve(second, QStringLiteral("B2"));
    // The stale list lets the question through, and the refusal comes after the yes. The state in
    // the database therefore decides, not the one on the screen.
    EXPECT_EQ(m_messages.Texts(),
              (QStringList{QStringLiteral("Belge onaylanacaktır."),
                           QStringLiteral("Onaylanmış belge yeniden onaylanamaz.")}));
    EXPECT_TRUE(m_printed.isEmpty());
    // The first till's number is still there; B2 has not overwritten it.
    EXPECT_EQ(Rows(QStringLiteral("SELECT RECEIPTNR FROM BV_STPAYMENT WHERE TYPE_ = 0")),
              QStringList{QStringLiteral("A1")});
}

TEST_P(PaymentApprove, ADeletedOrRecalledSaleIsNotApproved)
{
    const qint64 sale = WaitingSale(QStringLiteral(""), 50);
    TOnayBekleyenBelgeler b;
    ASSERT_TRUE(b.OnayBekleyenleriYukle(&Store()));
    // Deleted after the list was loaded, so the approval meets a document that is on the screen
    // but no longer in the table.
    ASSERT_TRUE(Store().Exec(QStringLiteral("DELETE FROM BV_STFICHE WHERE LOGICALREF = :R"),
                             {{QStringLiteral("R"), sale}}));
    Approve(b, QStringLiteral("X"));
    EXPECT_EQ(m_messages.Texts(),
              (QStringList{QStringLiteral("Belge onaylanacaktır."),
                           QStringLiteral("Belge kullanıcı tarafından iptal edilmiş.")}));
    // The payment lines were not deleted with the sale, which makes them a witness: a receipt
    // number here would mean the approval had written something before it stopped.
    EXPECT_EQ(Rows(QStringLiteral("SELECT RECEIPTNR FROM BV_STPAYMENT WHERE TYPE_ = 0")),
              QStringList{QStringLiteral("")});
    m_messages.Clear();
    // After the failed approval the listed row still counts as unapproved, so printing is refused
    // as well.
    b.Yazdir();
    EXPECT_EQ(m_messages.Texts(),
              QStringList{QStringLiteral("Ödemesi onaylanmamış belgeler yazdırılamaz.")});
    EXPECT_TRUE(m_printed.isEmpty());
}

TEST_P(PaymentApprove, ACollectionIsPostedToTheErpBeforeItsApprovalIsWritten)
{
    const qint64 ref = WaitingCollection(200);
    // One attempt each: the service mode, the ERP's answer, the second message shown, and the row
    // afterwards as APPROVETYPE and RECEIPTNR.
    struct Case
    {
        const char *what;
        FakeIntegrationService::Mode mode;
        const char *answer;
        const char *message;
        const char *stored;
    };
    // The successful case has to come last. The first two leave the row at "1|R0", ready for
    // another attempt; after "2|T-5" a further approval would be refused. In the first case the
    // answer "true" is never reached, because the probe fails before it.
    const Case cases[] = {
        {"down", FakeIntegrationService::Mode::ProbeFalse, "true", "Merkeze bağlantı kurulamadı.",
         "1|R0"},
        {"refused", FakeIntegrationService::Mode::Normal, "false", "Taksit ödemesi yapılamadı.",
         "1|R0"},
        {"taken", FakeIntegrationService::Mode::Normal, "true", "İşlem tamamlandı.", "2|T-5"},
    };
    TOnayBekleyenBelgeler b;
    ASSERT_TRUE(b.OnayBekleyenleriYukle(&Store()));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        m_messages.Clear();
        m_service.SetMode(c.mode);
        m_service.SetResult(QStringLiteral("LogoyaTaksitOdemesiGonder"), QLatin1String(c.answer));
        Approve(b, QStringLiteral("T-5"));
        EXPECT_EQ(m_messages.Texts(), (QStringList{QStringLiteral("Belge onaylanacaktır."),
                                                   QString::fromUtf8(c.message)}));
        EXPECT_EQ(Rows(QStringLiteral("SELECT APPROVETYPE, RECEIPTNR FROM BV_APPAYTRANS")),
                  QStringList{QLatin1String(c.stored)});
    }
    // Three attempts give one slip, from the one the ERP accepted. In order: client reference,
    // type, receipt, invoice, document number, amount.
    EXPECT_EQ(m_printed, QStringList{QStringLiteral("collection 45 0 T-5 F9 DOC9 200")});
    QStringList sent = m_service.ReceivedDocuments(QStringLiteral("LogoyaTaksitOdemesiGonder"),
                                                   QStringLiteral("fxmlTaksit"));
    // The refused attempt was sent too, so the last document is the accepted one.
    ASSERT_FALSE(sent.isEmpty());
    // Empty namespace attributes are cut out so that the elements can be matched as plain text.
    sent.last().remove(QStringLiteral(" xmlns=\"\""));
    for (const char *part : {"<TAKSITREF>501</TAKSITREF>", "<FISREFERANSI>601</FISREFERANSI>",
                             "<MAKBUZNO>T-5</MAKBUZNO>", "<HESAPKODU>A.01</HESAPKODU>"})
        EXPECT_TRUE(sent.last().contains(QLatin1String(part))) << part << sent.last().toStdString();
    // MASTERREF carries the key of the collection's own row, which ties the ERP posting to it.
    EXPECT_TRUE(sent.last().contains(QStringLiteral("<MASTERREF>%1</MASTERREF>").arg(ref)));
    // The posting also leaves a copy of the document in the program folder.
    EXPECT_TRUE(QFile::exists(m_folder.File(QStringLiteral("Temp/TaksitOdemesi.xml"))));
}

TEST_P(PaymentApprove, TwoTillsSendACollectionToTheErpOnce)
{
    WaitingCollection(200);
    m_service.SetResult(QStringLiteral("LogoyaTaksitOdemesiGonder"), QStringLiteral("true"));
    QString error;
    std::unique_ptr<Database> secondTill = Database::Connect(Store().Settings(), error);
    ASSERT_NE(secondTill, nullptr) << error.toStdString();
    TOnayBekleyenBelgeler first, second;
    ASSERT_TRUE(first.OnayBekleyenleriYukle(&Store()));
    ASSERT_TRUE(second.OnayBekleyenleriYukle(secondTill.get()));

    // Till 02 approves while till 01's posting is on its way to the ERP.
    const auto send = OdemePortlari().TaksitOdemesiGonder;
    QStringList duringSend;
    // The port is wrapped to get a moment between claim and answer. The variable send keeps the
    // previous function, so the wrapper can pass the document on instead of calling itself.
    OdemePortlari().TaksitOdemesiGonder.Fill([&](const QString &xml) {
        // The second till is let in once only. Without this check, a nested approval that did
        // reach the port would start another one from inside itself.
        if (duringSend.isEmpty()) {
            // Session is shared by both tills in this process, so the code becomes 02 for the
            // nested approval and goes back to 01 before the first till finishes its own.
            Session().KSCODE = QStringLiteral("02");
            m_messages.Clear();
            Approve(second, QStringLiteral("B2"));
            duringSend = m_messages.Texts();
            m_messages.Clear();
            Session().KSCODE = QStringLiteral("01");
        }
        return send(xml);
    });
    Session().KSCODE = QStringLiteral("01");
    Approve(first, QStringLiteral("A1"));
    // Till 02 is turned away because the row is claimed, not because it is approved: at this
    // moment the approval has not been written yet.
    EXPECT_EQ(duringSend,
              (QStringList{QStringLiteral("Belge onaylanacaktır."),
                           QStringLiteral("Bu taksit ödemesi 01 numaralı kasada ERP'ye "
                                          "gönderiliyor. Daha sonra listeyi güncelleyip tekrar "
                                          "deneyiniz.")}));
    // The first till's question is missing only because the wrapper cleared the messages after it
    // had been asked.
    EXPECT_EQ(m_messages.Texts(), QStringList{QStringLiteral("İşlem tamamlandı.")});

    // Afterwards the second till finds it approved.
    m_messages.Clear();
    Session().KSCODE = QStringLiteral("02");
    // The list of the second till was never reloaded, so it asks again and is then refused on the
    // state in the database.
    Approve(second, QStringLiteral("B3"));
    EXPECT_EQ(m_messages.Texts(),
              (QStringList{QStringLiteral("Belge onaylanacaktır."),
                           QStringLiteral("Onaylanmış belge yeniden onaylanamaz.")}));
    // Three approvals were tried and one request reached the ERP.
    EXPECT_EQ(m_service.RequestsFor(QStringLiteral("LogoyaTaksitOdemesiGonder")).size(), 1);
    // The claim of till 01 stays on the row after the approval, beside the receipt number A1.
    EXPECT_EQ(Rows(QStringLiteral("SELECT APPROVETYPE, RECEIPTNR, CLAIMKSCODE FROM BV_APPAYTRANS")),
              QStringList{QStringLiteral("2|A1|01")});
    EXPECT_EQ(m_printed.size(), 1);
}

TEST_P(PaymentApprove, AFailedSendLeavesTheCollectionToBeSentAgain)
{
    WaitingCollection(200);
    Session().KSCODE = QStringLiteral("01");
    TOnayBekleyenBelgeler b;
    ASSERT_TRUE(b.OnayBekleyenleriYukle(&Store()));
    struct Case
    {
        const char *what;
        FakeIntegrationService::Mode mode;
        const char *claim; // who holds it afterwards
        const char *message;
    };
    // The order matters: the first two cases give the claim back, so the row can be tried again,
    // while the last one leaves it with till 01, which the rest of the test builds on.
    const Case cases[] = {
        {"down", FakeIntegrationService::Mode::ProbeFalse, "null", "Merkeze bağlantı kurulamadı."},
        {"refused", FakeIntegrationService::Mode::Normal, "null", "Taksit ödemesi yapılamadı."},
        // The ERP may have booked it: only this till may send it again, after
        // the cashier checked.
        {"no answer", FakeIntegrationService::Mode::Normal, "01",
         "Taksit ödemesinin sonucu ERP'den alınamadı; ödeme ERP'ye ulaşmış olabilir. ERP'de "
         "kontrol edip tekrar deneyiniz."},
    };
    // Stands for all cases, though only "refused" gets to see it: "down" stops at the probe and
    // "no answer" gets a fault in its place.
    m_service.SetResult(QStringLiteral("LogoyaTaksitOdemesiGonder"), QStringLiteral("false"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        m_messages.Clear();
        m_service.SetMode(c.mode);
        // The fault is set for the last case only and stays in force until ClearScripts.
        if (QLatin1String(c.claim) == QLatin1String("01"))
            m_service.SetFault(QStringLiteral("LogoyaTaksitOdemesiGonder"),
                               QStringLiteral("Timeout expired"));
        Approve(b, QStringLiteral("T-1"));
        EXPECT_EQ(m_messages.Texts(), (QStringList{QStringLiteral("Belge onaylanacaktır."),
                                                   QString::fromUtf8(c.message)}));
        // A definite failure clears the claim, giving "1|null"; an unknown outcome keeps it,
        // giving "1|01". Clearing it there too would let another till book the same payment twice.
        EXPECT_EQ(Rows(QStringLiteral("SELECT APPROVETYPE, CLAIMKSCODE FROM BV_APPAYTRANS")),
                  QStringList{QStringLiteral("1|") + QLatin1String(c.claim)});
    }
    // Counted before till 02 tries, so the comparison at the end also proves that its attempt sent
    // nothing.
    const int sentBefore =
        m_service.RequestsFor(QStringLiteral("LogoyaTaksitOdemesiGonder")).size();

    // Another till cannot take it over.
    QString error;
    std::unique_ptr<Database> secondTill = Database::Connect(Store().Settings(), error);
    ASSERT_NE(secondTill, nullptr) << error.toStdString();
    TOnayBekleyenBelgeler other;
    ASSERT_TRUE(other.OnayBekleyenleriYukle(secondTill.get()));
    Session().KSCODE = QStringLiteral("02");
    m_messages.Clear();
    Approve(other, QStringLiteral("X"));
    // The text at index 1 follows the question. value() gives an empty text when there is no
    // second message, so the check fails without reading past the end.
    EXPECT_EQ(m_messages.Texts().value(1),
              QStringLiteral("Bu taksit ödemesi 01 numaralı kasada ERP'ye gönderiliyor. Daha "
                             "sonra listeyi güncelleyip tekrar deneyiniz."));

    // The same till, after a restart, sends it once more when the cashier says so.
    Session().KSCODE = QStringLiteral("01");
    m_service.ClearScripts();
    m_service.SetResult(QStringLiteral("LogoyaTaksitOdemesiGonder"), QStringLiteral("true"));
    // A new object remembers nothing of the failed send; that the earlier outcome is unknown has
    // to come from the claim in the database.
    TOnayBekleyenBelgeler restarted;
    ASSERT_TRUE(restarted.OnayBekleyenleriYukle(&Store()));
    m_messages.Clear();
    Approve(restarted, QStringLiteral("T-2"));
    // Taking up its own old claim adds a second question between the usual one and the result, so
    // the cashier confirms that the ERP has no such payment.
    EXPECT_EQ(m_messages.Texts(),
              (QStringList{QStringLiteral("Belge onaylanacaktır."),
                           QStringLiteral("Bu taksit ödemesinin önceki gönderiminin sonucu "
                                          "alınamamıştı. ERP'de kayıtlı olmadığını kontrol "
                                          "ediniz; ödeme yeniden gönderilecektir."),
                           QStringLiteral("İşlem tamamlandı.")}));
    // Exactly one more request since the count was taken.
    EXPECT_EQ(m_service.RequestsFor(QStringLiteral("LogoyaTaksitOdemesiGonder")).size(),
              sentBefore + 1);
    EXPECT_EQ(Rows(QStringLiteral("SELECT APPROVETYPE, RECEIPTNR FROM BV_APPAYTRANS")),
              QStringList{QStringLiteral("2|T-2")});
}

TEST_P(PaymentApprove, AClaimOfAKilledTillIsTakenOverOnlyOnceItIsStale)
{
    const qint64 ref = WaitingCollection(200);
    QString error;
    // The server's clock is read once and handed to each claim below, so ages are exact and the
    // test need not wait.
    const QDateTime now = SunucuZamaniGetir(Store(), error);
    ASSERT_TRUE(now.isValid()) << error.toStdString();
    // Writes the claim of till 07 straight into the row, dated the given number of seconds back,
    // as if that till had stopped in the middle of a send.
    const auto claimedBy07 = [&](int secondsAgo) {
        ASSERT_TRUE(Store().Exec(
            QStringLiteral("UPDATE BV_APPAYTRANS SET CLAIMKSCODE = '07', "
                           "CLAIMDATE = :D WHERE LOGICALREF = :R"),
            {{QStringLiteral("D"), now.addSecs(-secondsAgo)}, {QStringLiteral("R"), ref}}));
    };
    // A minute old is still fresh, which supposes that kTahsilatSahiplenmeSuresiSn is more than
    // 60.
    claimedBy07(60);
    QString holder;
    EXPECT_EQ(
        TaksitTahsilatiniSahiplen(Store(), int(ref), QStringLiteral("01"), now, error, &holder),
        TTahsilatSahiplenme::BaskaKasada);
    // The refused caller learns who has the row; the number goes into the message for the cashier.
    EXPECT_EQ(holder, QStringLiteral("07"));
    // The age of the claim does not matter to its own till. The result is YenidenAlindi, not
    // Alindi, so the caller can tell that an earlier send may have gone through.
    EXPECT_EQ(TaksitTahsilatiniSahiplen(Store(), int(ref), QStringLiteral("07"), now, error),
              TTahsilatSahiplenme::YenidenAlindi)
        << "its own till after a restart";
    // One minute past the limit, so another till may take it over; that also counts as
    // YenidenAlindi.
    claimedBy07(kTahsilatSahiplenmeSuresiSn + 60);
    EXPECT_EQ(TaksitTahsilatiniSahiplen(Store(), int(ref), QStringLiteral("01"), now, error),
              TTahsilatSahiplenme::YenidenAlindi);
    // The claim now belongs to 01 and is fresh, so the former holder is refused like any other
    // till.
    EXPECT_EQ(TaksitTahsilatiniSahiplen(Store(), int(ref), QStringLiteral("07"), now, error),
              TTahsilatSahiplenme::BaskaKasada);
    // Returns true although nothing is given back: true means that the statement ran, not that a
    // claim was released.
    EXPECT_TRUE(TaksitTahsilatiniBirak(Store(), int(ref), QStringLiteral("07"), error));
    EXPECT_EQ(Rows(QStringLiteral("SELECT CLAIMKSCODE FROM BV_APPAYTRANS")), QStringList{"01"})
        << "only the holder gives it back";
    EXPECT_TRUE(TaksitTahsilatiniBirak(Store(), int(ref), QStringLiteral("01"), error));
    // After a proper release the row has no holder, so this is a first claim again: Alindi.
    EXPECT_EQ(TaksitTahsilatiniSahiplen(Store(), int(ref), QStringLiteral("07"), now, error),
              TTahsilatSahiplenme::Alindi);
    // Yok is the answer for a collection that no longer exists, kept apart from one that is held
    // elsewhere.
    ASSERT_TRUE(Store().Exec(QStringLiteral("DELETE FROM BV_APPAYTRANS")));
    EXPECT_EQ(TaksitTahsilatiniSahiplen(Store(), int(ref), QStringLiteral("07"), now, error),
              TTahsilatSahiplenme::Yok);
}

TEST_P(PaymentApprove, TwoTillsRacingOverTheCollectionsClaimEachOnce)
{
    const int kCount = 30;
    QList<int> refs;
    for (int i = 0; i < kCount; ++i)
        refs << int(WaitingCollection(10 + i));
    QString error;
    const QDateTime now = SunucuZamaniGetir(Store(), error);
    ASSERT_TRUE(now.isValid()) << error.toStdString();
    // Copied before the threads start, so they do not touch Store() and each opens a connection of
    // its own.
    const ConnectionSettings settings = Store().Settings();
    // Start line for the two threads: neither claims before both have connected, or one might
    // finish the list alone.
    std::atomic<int> ready{0};
    // One slot per thread, so the lists need no lock; they are read only after the joins.
    QStringList failures[2];
    QList<int> won[2];
    const auto till = [&](int t) {
        QString e;
        auto db = Database::Connect(settings, e);
        if (!db) {
            failures[t] << e;
            // Counted even when the connection failed, since the other thread would otherwise spin
            // forever.
            ++ready;
            return;
        }
        ++ready;
        while (ready < 2)
            QThread::yieldCurrentThread();
        // One till goes up the list, the other down: they meet in the middle.
        for (int i = 0; i < kCount; ++i) {
            // With 30 rows till 0 starts at index 0 and till 1 at index 29.
            const int ref = refs[t == 0 ? i : kCount - 1 - i];
            const TTahsilatSahiplenme r = TaksitTahsilatiniSahiplen(
                *db, ref, t == 0 ? QStringLiteral("01") : QStringLiteral("02"), now, e);
            // A row is won by Alindi and lost by BaskaKasada. Anything else is a failure,
            // YenidenAlindi included, because each till asks for a row once and all the claims are
            // fresh.
            if (r == TTahsilatSahiplenme::Alindi)
                won[t] << ref;
            else if (r != TTahsilatSahiplenme::BaskaKasada)
                failures[t] << QStringLiteral("%1: %2 %3").arg(ref).arg(int(r)).arg(e);
        }
    };
    std::thread a(till, 0), b(till, 1);
    // Joining makes the threads' writes visible here and keeps the locals they captured by
    // reference alive long enough.
    a.join();
    b.join();
    EXPECT_TRUE(failures[0].isEmpty()) << failures[0].join(';').toStdString();
    EXPECT_TRUE(failures[1].isEmpty()) << failures[1].join(';').toStdString();
    // Together with the check below that no row was won twice, a total of 30 means that each
    // collection has exactly one winner.
    EXPECT_EQ(won[0].size() + won[1].size(), kCount);
    for (int ref : won[1])
        EXPECT_FALSE(won[0].contains(ref)) << ref;
    // The database has to agree with the return values: all the rows carry the code of one of the
    // two tills.
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM BV_APPAYTRANS WHERE CLAIMKSCODE IN "
                                  "('01', '02')")),
              QStringList{QString::number(kCount)});
}

TEST_P(PaymentApprove, TheErpPostingWaitsLongerForItsProbeThanTheSaleScreenCalls)
{
    // With the tests' time-out scale the 10 s probe gives up after 0.5 s, the
    // 120 s probe of the approval after 1.2 s: a probe answering in 0.7 s
    // reaches only the approval.
    WaitingCollection(200);
    m_service.SetMode(FakeIntegrationService::Mode::Slow);
    m_service.SetSlowOperations({QStringLiteral("WebConnecitonControl")});
    m_service.SetSlowDelay(700);
    m_service.SetResult(QStringLiteral("LogoyaTaksitOdemesiGonder"), QStringLiteral("true"));
    // Uses the shorter limit: an answer after 0.7 s is too late for 0.5 s, so the service counts
    // as unreachable.
    EXPECT_FALSE(WebServisErisimKontrol());
    TOnayBekleyenBelgeler b;
    ASSERT_TRUE(b.OnayBekleyenleriYukle(&Store()));
    // The same 0.7 s falls within the 1.2 s of the approval, so the posting goes through with the
    // service unchanged.
    Approve(b, QStringLiteral("S-1"));
    EXPECT_EQ(m_messages.Texts(), (QStringList{QStringLiteral("Belge onaylanacaktır."),
                                               QStringLiteral("İşlem tamamlandı.")}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT APPROVETYPE FROM BV_APPAYTRANS")), QStringList{"2"});
}

TEST_P(PaymentApprove, WithApprovalOffACollectionIsLeftAlone)
{
    WaitingCollection(200);
    // True switches approval off, the reverse of what SetUp chose. The list still loads and
    // Approve can be called, but nothing may be sent or written.
    Session().ApproveTypeAcik = true;
    TOnayBekleyenBelgeler b;
    ASSERT_TRUE(b.OnayBekleyenleriYukle(&Store()));
    Approve(b, QStringLiteral("T"));
    EXPECT_TRUE(m_service.RequestsFor(QStringLiteral("LogoyaTaksitOdemesiGonder")).isEmpty());
    EXPECT_EQ(Rows(QStringLiteral("SELECT APPROVETYPE FROM BV_APPAYTRANS")), QStringList{"1"});
}

TEST_P(PaymentApprove, TheScreenAsksForTheReceiptNumberAndApproves)
{
    const qint64 sale = WaitingSale(QStringLiteral(""), 50);
    // A blank number once confirmed is written as an empty text.
    AnswerModal([](QWidget *screen) {
        // This lambda runs inside the open screen. Opening, clicking and closing all happen before
        // OnayBekleyenBelgeler returns.
        EXPECT_EQ(screen->windowTitle(), QStringLiteral("Onay Bekleyen Belgeler"));
        auto *grid = screen->findChild<GridView *>(QStringLiteral("grdBelgeler"));
        ASSERT_NE(grid, nullptr);
        ASSERT_EQ(grid->model()->rowCount(), 1);
        // The click below opens the receipt dialog, itself modal, so its answer has to be
        // registered before the click.
        AnswerModal([screen](QWidget *receipt) {
            EXPECT_EQ(receipt->windowTitle(), QStringLiteral("Makbuz Numarası"));
            receipt->findChild<QLineEdit *>(QStringLiteral("edtKasaIslemNo"))
                ->setText(QStringLiteral("  "));
            Tap(receipt, "lblButtons_Tamam");
            // The close is queued instead of called directly, so the receipt dialog can finish
            // handling its own button first. With screen as context the call is dropped if the
            // screen is already gone.
            QTimer::singleShot(0, screen, [screen] { Tap(screen, "lblButtons_Kapat"); });
        });
        // The cell is looked up by field name, so the test does not depend on where the ONAYLA
        // column stands.
        const QModelIndex approve =
            grid->model()->index(0, grid->ColumnOfField(QStringLiteral("ONAYLA")));
        // Emitting the signal takes the place of a mouse click and runs the approval just as the
        // grid would.
        emit grid->clicked(approve);
    });
    TformPaymentApprove::OnayBekleyenBelgeler();
    // The warning about the blank number comes before the approval question, and neither stops the
    // approval here.
    EXPECT_EQ(m_messages.Texts(),
              (QStringList{QStringLiteral("Makbuz no girilmemiş. İşleme devam edilecektir."),
                           QStringLiteral("Belge onaylanacaktır.")}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT APPROVETYPE FROM BV_STFICHE")), QStringList{"2"});
    EXPECT_EQ(m_printed, QStringList{QStringLiteral("payment %1").arg(sale)});
}

// TEST_P bodies run only for the parameters that an instantiation supplies, so the suite depends
// on this line.
RUVO_ENGINE_TEST_SUITE(PaymentApprove);

} // namespace
