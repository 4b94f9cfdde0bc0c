/*
 * Prints whole sales through EcrFisYazdir and follows them across failures and restarts. A plain
 * print sends code 2 (check), 8 (lines) and 9 (payments), and the recorded codes show which steps
 * were taken or skipped. Attempts are also kept in the table BV_DEVICEATTEMPT under the document's
 * id, and on the next save this record and the device's own numbers decide what goes again. The
 * tests share the session, MaliFisAcik and IngenicoFisYarimKaldi, which are global, so the fixture
 * sets them up and clears them around each test.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <QTimer>

#include "Connections.h"
#include "DeviceAttempts.h"
#include "DeviceTiming.h"
#include "ECRPrint.h"
#include "EcrRoutines.h"
#include "FiscalSimFixture.h"
#include "db/Query.h"

// The receipt hand-off against the fiscal server stand-in, on both store
// engines: what the device receives for a sale, a payment it refuses half
// way, replies it sends in odd forms or loses, the cancels and the header print.

namespace {

QString S(const char *text)
{
    return QString::fromUtf8(text);
}

// Puts the number, in decimal and padded to eight digits, into the first group: 99 gives
// {00000099-...}. A different number is a different document or payment to the program.
QString Guid(int n)
{
    return QStringLiteral("{%1-0000-0000-0000-000000000000}").arg(n, 8, 10, QLatin1Char('0'));
}

// Two lines of 25, which add up to the 50 of the request and of SalePayments. iTmpRecId is left
// empty because the print fills it.
void SaleLines(MemTable &t)
{
    // The table is closed and its fields are dropped first, so that a loop can call this again for
    // a fresh sale.
    t.Close();
    t.SetFields({});
    for (const char *f : {"LINETYPE", "RELATEDLINENR", "iTmpRecId"})
        t.AddField(S(f), FieldType::Integer);
    for (const char *f : {"PRICE", "NETAMOUNT", "RATE", "TOTAL"})
        t.AddField(S(f), FieldType::Float);
    for (const char *f : {"BARCODE", "ITEMNAME", "UNITCODE", "SELLCURRCODE", "VATDEPCODE"})
        t.AddField(S(f), FieldType::String, 50);
    t.AddField(S("OKCCihazinaGonderildi"), FieldType::Boolean);
    t.Open();
    for (int i = 0; i < 2; ++i) {
        t.Append();
        t.FieldByName(S("LINETYPE")).SetValue(0);
        t.FieldByName(S("PRICE")).SetValue(25.0);
        t.FieldByName(S("NETAMOUNT")).SetValue(1.0);
        t.FieldByName(S("RATE")).SetValue(20.0);
        t.FieldByName(S("TOTAL")).SetValue(25.0);
        t.FieldByName(S("BARCODE")).SetValue(S("869123401001") + QString::number(i));
        t.FieldByName(S("ITEMNAME")).SetValue(S("Ürün ") + QString::number(i + 1));
        t.FieldByName(S("UNITCODE")).SetValue(S("ADET"));
        t.FieldByName(S("SELLCURRCODE")).SetValue(QString());
        t.FieldByName(S("OKCCihazinaGonderildi")).SetValue(false);
        t.Post();
    }
}

// Payments of the given types, 50 in all; ECRGUIDs 1, 2, ...
void SalePayments(MemTable &t, const QList<int> &types)
{
    // Rebuilt from nothing as well, which also takes away card data and sent marks from an earlier
    // print.
    t.Close();
    t.SetFields({});
    t.AddField(S("TYPE_"), FieldType::Small);
    t.AddField(S("TOTAL"), FieldType::Float);
    t.AddField(S("CHANGETOTAL"), FieldType::Float);
    t.AddField(S("BNACCREF"), FieldType::Integer);
    t.AddField(S("ECRGUID"), FieldType::Guid);
    t.AddField(S("OKCCihazinaGonderildi"), FieldType::Boolean);
    for (const char *f : {"POSACQID", "POSAUTHCODE", "POSBATCHNUM", "POSTERMINALID", "POSISSUERID",
                          "POSCARDTYPE", "SERIALNO", "BNNAME", "BNBRANCHNO", "OWING"})
        t.AddField(S(f), FieldType::String, 30);
    t.AddField(S("POSINSTCNT"), FieldType::Small);
    t.Open();
    int n = 0;
    for (int type : types) {
        t.Append();
        t.FieldByName(S("TYPE_")).SetValue(type);
        // The total is split evenly: {0, 1} gives 25 each, {0, 1, 1} about 16.67 each. Type 0 is
        // cash and type 1 a card.
        t.FieldByName(S("TOTAL")).SetValue(50.0 / types.size());
        t.FieldByName(S("CHANGETOTAL")).SetValue(0.0);
        t.FieldByName(S("ECRGUID")).SetValue(Guid(++n));
        t.FieldByName(S("OKCCihazinaGonderildi")).SetValue(false);
        t.Post();
    }
}

// Rows count from 0 here, and a null value reads as an empty text.
QString Column(MemTable &t, int row, const char *field)
{
    return t.ValueAt(row, t.FieldIndex(S(field))).toString();
}

// Presses "Vazgeç" on the wait form `name` as soon as it offers it.
void VazgecWhenOffered(const char *name, bool &tapped)
{
    // Started before the print, because the print blocks in a modal form; the timer then fires
    // inside that form's event loop.
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, name, &tapped] {
        QWidget *f = QApplication::activeModalWidget();
        auto *b = f ? f->findChild<QLabel *>(QStringLiteral("lblButtons_Vazgec")) : nullptr;
        if (!b || f->objectName() != QLatin1String(name) || !b->isVisible())
            return;
        // Stopped before the click, since the click may run events and a further tick would press
        // again. The timer is deleted later because this code runs inside its own signal.
        poll->stop();
        poll->deleteLater();
        tapped = true;
        QTest::mouseClick(b, Qt::LeftButton);
    });
    poll->start(10);
}

// Lets the workers the cashier left behind come to their end.
bool LeftWorkersEnded()
{
    // Waits up to 20 seconds. qWait keeps the event loop running, so what the workers post back is
    // handled meanwhile, and a false result means that some are still at work.
    QDeadlineTimer limit(20000);
    while (DeviceWaitForm::BirakilanCalisanSayisi() > 0 && !limit.hasExpired())
        QTest::qWait(20);
    return DeviceWaitForm::BirakilanCalisanSayisi() == 0;
}

} // namespace

// A till in the fiscal-server mode on a store of each engine, talking to the
// stand-in on the till's own socket name.
class FiscalPrint : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The program reaches the store through this global connection, so it is set as soon as
        // the base fixture has opened the store and before anything prints.
        SetLocalConnection(&Store());
        SetLocalConnectionSettings(Store().Settings());
        Session() = SessionValues{};
        SessionValues &s = Session();
        s.MaliSunucuModu = true;
        s.KSCODE = S("01");
        s.CASHREGISTERTYPE = 2;
        s.CASHREGISTERPORT = 59000;
        s.CASHREGISTERIP = S("192.168.1.20");
        s.CASHREGISTERXZPASSWORD = S("7777");
        s.CASHREGISTERCASHIERPWD = S("4321");
        s.CASHREGISTERADMINPWD = S("adm1n");
        s.CASHREGISTERREGNO = S("AB123");
        s.CASHREGISTERCOMPORT = S("3");
        s.FiscalServerLoginKey = S("LK-SECRET-9");
        s.LogFolder = m_folder.File(S("Log/"));
        QDir().mkpath(s.LogFolder);
        PublishSession();
        // The till waits 3 seconds for a reply. The delays in the tests are chosen around this:
        // 2500 ms still arrives in time and 4500 ms does not.
        Deployment::SetValue(S("FiscalServerReplyTimeout"), S("3000"));
        QString error;
        // The simulator listens on the name the till itself connects to, and it is up before the
        // utility is created.
        ASSERT_TRUE(m_sim.Start(FiscalServerLink::ServerName(), error)) << error.toStdString();
        m_utility = ECRUtilityOlustur();
        SaleLines(m_lines);
        SalePayments(m_payments, {0, 1});
        m_request.KasaKodu = S("01");
        m_request.KasiyerAdi = S("Ayşe");
        m_request.BelgeNo = S("F-1");
        m_request.BelgeBarkodu2 = S("2000001");
        m_request.NetToplam = 50;
        m_request.MasrafsizNetToplam = 50;
        m_request.BelgeGuid = Guid(99);
        m_request.BelgeDurumu = 1; // closed by its payments
        // The request keeps pointers to the two tables. SaleLines and SalePayments refill the same
        // objects, so a test that calls them again need not touch the request.
        m_request.Satirlar = &m_lines;
        m_request.Odemeler = &m_payments;
    }
    void SetType(int type)
    {
        Session().CASHREGISTERTYPE = type;
        PublishSession();
    }
    void TearDown() override
    {
        // The utility goes first, then the server it talks to. The flags and the session are
        // global and would otherwise reach the next test, and the connection is cleared before the
        // base fixture's teardown, so that no pointer to its store is left behind.
        ECRUtilityKaldir();
        m_sim.Stop();
        MaliFisAcik = false;
        IngenicoFisYarimKaldi = false;
        Session() = SessionValues{};
        PublishSession();
        SetLocalConnection(nullptr);
        SetLocalConnectionSettings({});
        EngineTest::TearDown();
    }
    QByteArray WorkingFile(const char *name) const
    {
        QFile f(TECRUtility::fnGetPath() + QLatin1String(name));
        // A missing file reads as empty. A check that something is not in a file therefore means
        // little without another check that the file has content.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    bool Print() { return EcrFisYazdir(m_request, m_result); }
    // The till starts again: the session flag is gone, the store keeps its records.
    void Restart()
    {
        // With the flag cleared and a new utility, the next print can learn about an unfinished
        // receipt only from the store and the device.
        ECRUtilityKaldir();
        MaliFisAcik = false;
        m_utility = ECRUtilityOlustur();
    }
    int Attempts(const char *operation, TDenemeDurumu state)
    {
        // Counts over the documents of the whole test. A loop that expects 1 open attempt
        // therefore relies on the earlier cases having been settled.
        Query q(Store());
        EXPECT_TRUE(q.OpenSql(S("SELECT COUNT(*) FROM BV_DEVICEATTEMPT WHERE DEVICE = 'FISCAL' "
                                "AND OPERATION = :O AND STATE = :S"),
                              {{S("O"), S(operation)}, {S("S"), int(state)}}));
        return q.FieldByIndex(0).AsInteger();
    }
    // The payments of the last payments request, by their ID.
    QStringList LastPaymentIds() const
    {
        // Goes back from the newest request to the first with code 9 and reads just that one, so
        // payments of earlier tries do not mix in.
        QStringList ids;
        const QList<QJsonObject> r = m_sim.Requests();
        for (auto it = r.crbegin(); it != r.crend(); ++it) {
            if (it->value(S("code")).toInt() != 9)
                continue;
            const QString text = it->value(S("text")).toString();
            qsizetype from = 0;
            // The closing bracket in the pattern keeps "<ODEMELER>" from matching. The ID is read
            // from the text starting at this payment, so it is this payment's own, and the step of
            // 7 is the length of "<ODEME>".
            while ((from = text.indexOf(S("<ODEME>"), from)) >= 0) {
                ids << XmlEtiketDegeriOku(S("ID"), text.mid(from));
                from += 7;
            }
            break;
        }
        return ids;
    }

    // Members are created in the order they are declared, and m_sim takes its path from m_runtime,
    // so m_runtime has to stay above it.
    PrivateRuntimeFolder m_runtime;
    ScriptedMessages m_messages;
    FiscalSim m_sim{m_runtime.Path()};
    TECRUtility *m_utility = nullptr;
    MemTable m_lines;
    MemTable m_payments;
    TSatisCihaziIstegi m_request;
    TSatisCihaziSonucu m_result;
};

TEST_P(FiscalPrint, TheDevicePrintsTheLinesThenThePaymentsAndHandsBackItsNumbers)
{
    ASSERT_TRUE(m_utility->YaziciyaBaglan()); // the registration number comes with the connect
    // Drops the connect from the record, so that the codes below belong to the print alone.
    m_sim.ClearRecord();
    SalePayments(m_payments, {0, 1, 1});
    // The cashier sees the order of the cards while the device works.
    m_sim.SetRules({QJsonObject{{S("code"), 2}, {S("delayMs"), 400}}});
    QStringList shownList;
    QString caption;
    // Fires at 250 ms, while the check is still held back for 400 ms, so the form is on the
    // screen. The print blocks this function, which is why the look at the form has to come from a
    // timer.
    QTimer::singleShot(250, [&] {
        if (TformECRPrint *f = formECRPrint()) {
            caption = f->LabelCaption->text();
            if (f->lvKrediKartListesi->isVisible())
                for (int i = 0; i < f->lvKrediKartListesi->count(); ++i)
                    shownList << f->lvKrediKartListesi->item(i)->text();
        }
    });
    ASSERT_TRUE(Print());
    EXPECT_EQ(caption, S("Mali fiş yazdırılıyor. Lütfen bekleyin..."));
    // The cash payment is not listed; the two cards are numbered from 1.
    EXPECT_EQ(shownList, QStringList({S("1 - "), S("2 - ")}));
    EXPECT_EQ(m_sim.Codes(), (QList<int>{2, 8, 9}));
    EXPECT_TRUE(m_messages.All().isEmpty()) << m_messages.Texts().join(S("; ")).toStdString();
    EXPECT_EQ(m_result.iEcrZNo, 1);
    EXPECT_EQ(m_result.iEcrFisNo, 1);
    EXPECT_EQ(m_result.iEcrEjNo, 1);
    EXPECT_FALSE(m_result.strEcrFisUid.isEmpty());
    EXPECT_EQ(m_result.strKasaSicilNo, S("BR00000001"));
    EXPECT_EQ(m_result.OdenenSatirlar, QStringList({S("1"), S("2")}));
    EXPECT_EQ(m_result.OdenenOdemeler.size(), 3);
    EXPECT_FALSE(MaliFisAcik);
    EXPECT_TRUE(m_result.XmlFisHediyeCeki.contains(S("@HEDIYECEKIBARKODU@")));
    // The lines carry their record ids, the ids the device reported.
    EXPECT_EQ(Column(m_lines, 1, "iTmpRecId"), S("2"));
    // The card rows got the card data of the reply; the cash row none.
    for (int row : {1, 2}) {
        EXPECT_EQ(Column(m_payments, row, "POSACQID"), S("0046"));
        EXPECT_EQ(Column(m_payments, row, "POSAUTHCODE"), S("123456"));
        EXPECT_EQ(Column(m_payments, row, "SERIALNO"), S("000123456789"));
        EXPECT_EQ(Column(m_payments, row, "BNBRANCHNO"), S("000321"));
        EXPECT_EQ(Column(m_payments, row, "OWING"), S("M0000042"));
    }
    EXPECT_EQ(Column(m_payments, 0, "POSACQID"), QString());
    EXPECT_TRUE(WorkingFile("ECRFisBaslik.xml").contains("<SATIRLAR>"));
    EXPECT_TRUE(WorkingFile("ECROdeme.xml").contains("<ODEMELER>"));
    // The working copy of the payments request is written without the login key, although the
    // server gets it.
    EXPECT_FALSE(WorkingFile("ECROdeme.xml").contains("LK-SECRET-9"));
}

TEST_P(FiscalPrint, APaymentRefusedHalfWayIsSentAloneNextTime)
{
    // The first payments request is answered after one payment has been taken: the device keeps
    // that one and refuses the rest.
    m_sim.SetRules({QJsonObject{{S("code"), 9}, {S("nth"), 1}, {S("acceptPayments"), 1}}});
    ASSERT_FALSE(Print());
    EXPECT_EQ(m_messages.Texts(), QStringList{S("99 - Kart okunamadı")});
    EXPECT_TRUE(m_result.HataGosterildi);
    EXPECT_EQ(m_result.iEcrZNo, 0);
    // From the last row: the card was taken, the cash was not.
    EXPECT_EQ(m_result.OdenenOdemeler, QStringList{Guid(2)});
    EXPECT_TRUE(MaliFisAcik) << "the lines are on the device";

    // The save marks what the device took; the next print sends the rest only.
    m_payments.Last();
    // Print itself does not set this mark. Without it the card payment would be sent, and charged,
    // a second time.
    m_payments.Edit();
    m_payments.FieldByName(S("OKCCihazinaGonderildi")).SetValue(true);
    m_payments.Post();
    m_sim.ClearRecord();
    m_messages.Clear();
    ASSERT_TRUE(Print());
    // Code 8 is missing because MaliFisAcik still says that the lines are on the device, and the
    // one payment sent is the cash that was refused.
    EXPECT_EQ(m_sim.Codes(), (QList<int>{2, 9}));
    EXPECT_EQ(LastPaymentIds(), QStringList{Guid(1)});
    EXPECT_FALSE(m_sim.Requests().last().value(S("text")).toString().contains(S("<SATIR>")));
    EXPECT_FALSE(MaliFisAcik);
    EXPECT_EQ(m_result.iEcrFisNo, 1);
}

TEST_P(FiscalPrint, APrintedReceiptIsNeverPrintedTwiceNorBookedWithoutItsNumbers)
{
    // Numbers that are not whole numbers: the sale is not booked on them, but
    // the next save finds the receipt closed by the device's check and books
    // the numbers the device reports, without a second receipt.
    m_sim.SetRules({QJsonObject{{S("code"), 9}, {S("fields"), QJsonObject{{S("ZNO"), S("A1")}}}}});
    ASSERT_FALSE(Print());
    // The print reports failure, and yet the device has closed a receipt. This is the state the
    // next save must recognise.
    EXPECT_EQ(m_sim.Count("receiptsClosed"), 1);
    m_sim.SetRules({});
    m_sim.ClearRecord();
    ASSERT_TRUE(Print());
    // The check alone settles it: the device's last receipt number has moved on by one, so neither
    // lines nor payments go out again.
    EXPECT_EQ(m_sim.Codes(), QList<int>{2});
    EXPECT_EQ(m_sim.Count("receiptsClosed"), 1);
    EXPECT_EQ(m_result.iEcrZNo, 1);
    EXPECT_EQ(m_result.iEcrFisNo, 1);
    EXPECT_EQ(m_result.strEcrFisUid, m_sim.State().value(S("lastFisGuid")).toString());

    // A reply that is not well-formed: printed, only the card data are lost.
    m_request.BelgeGuid = Guid(98);
    m_messages.Clear();
    SalePayments(m_payments, {1});
    m_sim.SetRules({QJsonObject{{S("code"), 9}, {S("malformed"), true}}});
    // The numbers are found by text search even in a damaged reply, so the receipt can be booked.
    // The card data need well-formed XML and stay empty.
    ASSERT_TRUE(Print());
    EXPECT_EQ(m_result.iEcrFisNo, 2);
    EXPECT_EQ(Column(m_payments, 0, "POSACQID"), QString());
    EXPECT_TRUE(m_messages.All().isEmpty());
}

TEST_P(FiscalPrint, RefusedLinesStopThePrintBeforeAnyPayment)
{
    m_sim.SetRules({QJsonObject{{S("code"), 8},
                                {S("ISLEMDURUMU"), S("1")},
                                {S("HATAKODU"), S("12")},
                                {S("HATAMESAJI"), S("Kağıt bitti")}}});
    ASSERT_FALSE(Print());
    // No code 9: payments must not be taken for lines the device has refused.
    EXPECT_EQ(m_sim.Codes(), (QList<int>{2, 8}));
    EXPECT_EQ(m_messages.Texts(), QStringList{S("12 - Kağıt bitti")});
    EXPECT_FALSE(MaliFisAcik);
    EXPECT_TRUE(m_result.OdenenOdemeler.isEmpty());

    // An Ingenico device that answers "820" completes the half receipt next time.
    SetType(1);
    m_sim.SetRules({QJsonObject{{S("code"), 8},
                                {S("ISLEMDURUMU"), S("1")},
                                {S("HATAKODU"), S("820")},
                                {S("HATAMESAJI"), S("Yarım fiş")}}});
    m_sim.ClearRecord();
    ASSERT_FALSE(Print());
    EXPECT_TRUE(IngenicoFisYarimKaldi);
    m_sim.SetRules({});
    Print();
    // The record was cleared before the failing print, so its check and refused lines are the
    // first two codes. What follows belongs to the second print.
    const QList<int> next = m_sim.Codes().mid(2);
    EXPECT_FALSE(next.contains(8)) << "the lines are not printed a second time";
    EXPECT_TRUE(next.contains(57));
    IngenicoFisYarimKaldi = false;
}

TEST_P(FiscalPrint, AnEftPosOnlyDeviceTakesOnlyCardPaymentsWithABank)
{
    // Type 11 gets neither a check nor lines, just code 9. Of the two payments the card goes,
    // having a bank number in BNBRANCHNO, and the cash row is left out.
    SetType(11);
    m_payments.Last();
    m_payments.Edit();
    m_payments.FieldByName(S("BNBRANCHNO")).SetValue(S("0046"));
    m_payments.Post();
    ASSERT_TRUE(Print());
    EXPECT_EQ(m_sim.Codes(), QList<int>{9});
    EXPECT_EQ(LastPaymentIds(), QStringList{Guid(2)});

    SalePayments(m_payments, {0});
    // A document already recorded as printed is not sent again, so the cash sale needs its own id
    // to show that type 11 has nothing to send for it.
    m_request.BelgeGuid = Guid(98);
    m_sim.ClearRecord();
    EXPECT_FALSE(Print());
    EXPECT_TRUE(m_sim.Codes().isEmpty());
}

TEST_P(FiscalPrint, TheCancelsGoToTheDevice)
{
    TKasaCihazlari devices;
    MaliFisAcik = true;
    // Success lowers the open receipt flag. The cancel for this type is the bare envelope, without
    // any lines.
    ASSERT_TRUE(devices.MaliFisiIptalEt(m_request, m_result));
    EXPECT_EQ(m_sim.Codes(), QList<int>{4});
    EXPECT_FALSE(MaliFisAcik);
    EXPECT_TRUE(m_sim.LastText().endsWith(S("</PARAM></NewDataSet> ")));

    m_sim.SetRules({QJsonObject{{S("code"), 4}, {S("ISLEMDURUMU"), S("1")}}});
    EXPECT_FALSE(devices.MaliFisiIptalEt(m_request, m_result));
    // The refusal carries no error code or message of its own, so the general text is used. It is
    // handed back in the result and not shown here, or the cashier would see it twice.
    EXPECT_EQ(m_result.HataMetni(), S("Mali yazarkasadan fiş iptal edilemedi."));
    EXPECT_TRUE(m_messages.All().isEmpty()) << "the caller shows it";

    // Device type 8 prints the receipt and cancels it at once.
    SetType(8);
    m_sim.SetRules({QJsonObject{{S("code"), 2}, {S("delayMs"), 300}}});
    m_sim.ClearRecord();
    QString caption;
    QTimer::singleShot(150, [&] {
        if (TformECRPrint *f = formECRPrint())
            caption = f->LabelCaption->text();
    });
    ASSERT_TRUE(devices.MaliFisiIptalEt(m_request, m_result));
    EXPECT_EQ(caption, S("Mali fiş iptal ediliyor. Lütfen bekleyin..."));
    // Type 8 is checked first, and its cancel request carries the sale lines with it, which is why
    // this request ends with the closing tags of a receipt.
    EXPECT_EQ(m_sim.Codes(), (QList<int>{2, 4}));
    EXPECT_TRUE(m_sim.LastText().contains(S("<SATIRLAR><SATIR><ID>1</ID>")));
    EXPECT_TRUE(m_sim.LastText().endsWith(S("</SATIRLAR></FIS></NewDataSet>")));
    EXPECT_TRUE(WorkingFile("ECRFisIptaliYazdir.xml").contains("<SATIRLAR>"));

    // Outside types 1 to 9 the cancel sends nothing.
    SetType(11);
    m_sim.ClearRecord();
    EXPECT_FALSE(EcrFisIptalEt());
    EXPECT_TRUE(m_sim.Codes().isEmpty());
}

TEST_P(FiscalPrint, ACancelTheCashierLeftIsToldOnceAndEndsOnTheDevice)
{
    TKasaCihazlari devices;
    MaliFisAcik = true;
    // Shortens the form's waits so that "Vazgeç" is offered well before the answer, which comes
    // after 1.5 seconds.
    DeviceTiming::SetScale(0.02);
    m_sim.SetRules({QJsonObject{{S("code"), 4}, {S("afterService"), true}, {S("delayMs"), 1500}}});
    bool tapped = false;
    VazgecWhenOffered("formECRCancelPrint", tapped);
    EXPECT_FALSE(devices.MaliFisiIptalEt(m_request, m_result));
    // The scale holds for the whole process, so it goes back to 1 as soon as the call returns.
    DeviceTiming::SetScale(1);
    EXPECT_TRUE(tapped);
    EXPECT_TRUE(m_result.HataGosterildi) << "no second notice from the caller";
    EXPECT_EQ(m_messages.Texts(), QStringList{DeviceWaitForm::BeklemeBirakildiMetni()});
    ASSERT_TRUE(LeftWorkersEnded());
    EXPECT_EQ(m_sim.Codes(), QList<int>{4}) << "the device got the cancel once";
    // Compared again after the worker has ended: its late answer must not bring up a second
    // message.
    EXPECT_EQ(m_messages.Texts(), QStringList{DeviceWaitForm::BeklemeBirakildiMetni()});
}

TEST_P(FiscalPrint, TheHeaderPrintRunsOnTheOlivettiOnly)
{
    SetType(7);
    MaliFisAcik = true;
    ASSERT_TRUE(
        TformECRPrint::fnOlivettiMX915BaslikYazdir(S("01"), S("Ayşe"), S("F-9"), 0, 0, m_result));
    // The header print is a check followed by code 10, and it lowers the open receipt flag. With
    // type 2 below it returns false before anything is sent.
    EXPECT_EQ(m_sim.Codes(), (QList<int>{2, 10}));
    EXPECT_TRUE(m_sim.LastText().contains(S("<FATURANO>F-9</FATURANO>")));
    EXPECT_FALSE(MaliFisAcik);

    SetType(2);
    m_sim.ClearRecord();
    EXPECT_FALSE(
        TformECRPrint::fnOlivettiMX915BaslikYazdir(S("01"), S("Ayşe"), S("F-9"), 0, 0, m_result));
    EXPECT_TRUE(m_sim.Codes().isEmpty());
}

TEST(AradakiMetniAl, TextBetweenTheMarkers)
{
    // The end marker counts only after the start marker, and the first one there ends the text:
    // "[a]b]" gives "a". If either is missing or they stand the wrong way round, the result is
    // empty.
    EXPECT_EQ(AradakiMetniAl(S("a[x]b"), S("["), S("]")), S("x"));
    EXPECT_EQ(AradakiMetniAl(S("a x]b"), S("["), S("]")), QString());
    EXPECT_EQ(AradakiMetniAl(S("]a[x"), S("["), S("]")), QString());
    EXPECT_EQ(AradakiMetniAl(S("[a]b]"), S("["), S("]")), S("a"));
}

TEST_P(FiscalPrint, TheGiftChequeRequestReachesTheFiscalServerAsFilled)
{
    SetType(3);
    const QString request =
        S("<ISTEK><ISLEMTIPI>72</ISLEMTIPI><HEDIYECEKI><BARKODTIPI>QR</BARKODTIPI>"
          "<BARKOD>1234567890123456</BARKOD></HEDIYECEKI></ISTEK>");
    TKasaCihazlari cihaz;
    // The text is handed over ready made with its code 72, and both the code and the barcode must
    // arrive as they were given.
    cihaz.HediyeCekiFisiYazdir(request);
    // last() may not be called on an empty list, so the test stops here if nothing was sent.
    ASSERT_FALSE(m_sim.Requests().isEmpty());
    const QString sent = m_sim.Requests().last().value(S("text")).toString();
    EXPECT_TRUE(sent.contains(S("<ISLEMTIPI>72</ISLEMTIPI>"))) << sent.toStdString();
    EXPECT_TRUE(sent.contains(S("<BARKOD>1234567890123456</BARKOD>"))) << sent.toStdString();
}

TEST_P(FiscalPrint, APaymentsReplyLostAfterTheDeviceClosedTheReceiptIsSettledWithoutASecondOne)
{
    struct Case
    {
        const char *name;
        QJsonObject rule;
        bool processed; // the device closed the receipt before the reply went wrong
    };
    // From the till's side these faults look much the same: no usable answer. The processed column
    // says what the device really did, and it must not be guessed from the kind of fault.
    const Case cases[] = {
        {"reply lost", {{S("afterService"), true}, {S("action"), S("drop")}}, true},
        {"reply cut before the receipt number", {{S("cutBefore"), S("FISNO")}}, true},
        {"success without the receipt number", {{S("omit"), QJsonArray{S("FISNO")}}}, true},
        {"frame cut", {{S("frame"), S("truncated")}}, true},
        {"frame over the limit", {{S("frame"), S("oversize")}}, true},
        // The till waits 3 s (FiscalServerReplyTimeout of the fixture).
        {"reply after the till stopped waiting", {{S("delayMs"), 4500}}, true},
        {"not a reply the till can read", {{S("raw"), S("not xml")}}, false},
        {"connection dropped before the device did anything", {{S("close"), true}}, false},
    };
    int guid = 500;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_request.BelgeGuid = Guid(++guid);
        SaleLines(m_lines);
        SalePayments(m_payments, {0, 1});
        // The simulator counts receipts over the whole test, so each case compares with its own
        // starting value.
        const int closedBefore = m_sim.Count("receiptsClosed");
        QJsonObject rule = c.rule;
        rule.insert(S("code"), 9);
        m_sim.SetRules({rule});
        EXPECT_FALSE(Print());
        EXPECT_EQ(m_sim.Count("receiptsClosed"), closedBefore + (c.processed ? 1 : 0));
        // Neither success nor refusal is known, so the record has to stay open for the next save
        // to settle.
        EXPECT_EQ(Attempts("PAYMENTS", TDenemeDurumu::Acik), 1) << "the attempt stays open";
        ASSERT_FALSE(m_messages.Texts().isEmpty());
        // A text that starts with " - " would mean that an empty error code and message had been
        // joined.
        EXPECT_FALSE(m_messages.Texts().last().startsWith(S(" - ")));

        // The till starts again and the cashier saves once more.
        Restart();
        m_sim.SetRules({});
        m_sim.ClearRecord();
        m_messages.Clear();
        ASSERT_TRUE(Print()) << m_messages.Texts().join(S("; ")).toStdString();
        EXPECT_EQ(m_sim.Count("receiptsClosed"), closedBefore + 1) << "one receipt";
        EXPECT_EQ(m_sim.Count("linesOnOpenReceipt"), 0);
        // If the device had closed the receipt, the check shows one more number and nothing else
        // is sent. If it had not, the number is unchanged and the payments go once more, without
        // the lines, which the device already holds.
        EXPECT_EQ(m_sim.Codes(), c.processed ? QList<int>{2} : (QList<int>{2, 9}));
        EXPECT_EQ(m_result.iEcrFisNo, m_sim.State().value(S("lastReceiptNo")).toInt());
        EXPECT_EQ(m_result.iEcrZNo, m_sim.State().value(S("zNo")).toInt());
        EXPECT_EQ(m_result.strEcrFisUid, m_sim.State().value(S("lastFisGuid")).toString());
        EXPECT_EQ(Attempts("PAYMENTS", TDenemeDurumu::Acik), 0);
        EXPECT_TRUE(m_messages.All().isEmpty()) << m_messages.Texts().join(S("; ")).toStdString();

        // Saved or not, the same document never prints again; a reply the
        // record holds gives its card data once more.
        m_payments.SetRecNo(2);
        m_payments.Edit();
        m_payments.FieldByName(S("POSACQID")).Clear();
        m_payments.Post();
        m_sim.ClearRecord();
        ASSERT_TRUE(Print());
        // The third save does not even send a check: the numbers come from the settled record.
        EXPECT_TRUE(m_sim.Codes().isEmpty());
        EXPECT_EQ(m_result.strEcrFisUid, m_sim.State().value(S("lastFisGuid")).toString());
        // Checked only where the second save sent the payments itself and got a whole reply. In
        // the other cases the reply with the card data had been lost or damaged.
        if (!c.processed) {
            EXPECT_EQ(Column(m_payments, 1, "POSACQID"), S("0046"));
        }
    }
}

TEST_P(FiscalPrint, LinesWhoseReplyWasDamagedGoAgainOnlyAfterTheOpenReceiptIsCancelled)
{
    struct Case
    {
        const char *name;
        QJsonObject rule;
    };
    const Case cases[] = {
        {"reply lost", {{S("afterService"), true}, {S("action"), S("drop")}}},
        {"frame cut", {{S("frame"), S("truncated")}}},
        {"connection dropped before the device did anything", {{S("close"), true}}},
        {"not a reply the till can read", {{S("raw"), S("<NewDataSet><SONUC>")}}},
    };
    int guid = 600;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_request.BelgeGuid = Guid(++guid);
        QJsonObject rule = c.rule;
        rule.insert(S("code"), 8);
        m_sim.SetRules({rule});
        const int closedBefore = m_sim.Count("receiptsClosed");
        EXPECT_FALSE(Print());
        EXPECT_FALSE(MaliFisAcik);
        EXPECT_EQ(Attempts("LINES", TDenemeDurumu::Acik), 1);
        m_sim.SetRules({});
        m_sim.ClearRecord();
        m_messages.Clear();
        ASSERT_TRUE(Print()) << m_messages.Texts().join(S("; ")).toStdString();
        // After the check comes a cancel (4), and then lines and payments from the start. The
        // cancel is sent even when the device had done nothing, because the till cannot tell that
        // from a lost reply, and lines sent onto a receipt still open would be on it twice.
        EXPECT_EQ(m_sim.Codes(), (QList<int>{2, 4, 8, 9}));
        EXPECT_EQ(m_sim.Count("linesOnOpenReceipt"), 0);
        EXPECT_EQ(m_sim.Count("receiptsClosed"), closedBefore + 1);
        EXPECT_EQ(Attempts("LINES", TDenemeDurumu::Acik), 0);
    }

    // Lines printed, then the till stopped before the payments: after the
    // restart only the payments go, onto the receipt the device holds.
    m_request.BelgeGuid = Guid(650);
    // Only the payments fail here, so the lines have a clear answer. After the restart no cancel
    // is needed, and the codes are 2 and 9.
    m_sim.SetRules({QJsonObject{{S("code"), 9}, {S("close"), true}}});
    EXPECT_FALSE(Print());
    Restart();
    m_sim.SetRules({});
    m_sim.ClearRecord();
    ASSERT_TRUE(Print());
    EXPECT_EQ(m_sim.Codes(), (QList<int>{2, 9}));
    EXPECT_EQ(m_sim.Count("linesOnOpenReceipt"), 0);
}

TEST_P(FiscalPrint, WhereTheDeviceCannotTellTheCashierChecksAndDecides)
{
    // A check reply without the last receipt's numbers tells nothing.
    const QJsonObject silentCheck{{S("code"), 2}, {S("omit"), QJsonArray{S("ZNO"), S("FISNO")}}};
    struct Case
    {
        const char *name;
        QJsonObject fault; // of the payments request
        int answer;
        // Of the second save: its check, the question, then the save once more
        // with the cashier's answer (and its own check).
        QList<int> codes;
    };
    // With "yes" the receipt is booked as printed and no payments go, so the codes are two checks.
    // With "no" the payments follow the second check. A wrong answer would mean a second receipt
    // or none.
    const Case cases[] = {
        {"the receipt closed before the reply was lost",
         {{S("code"), 9}, {S("afterService"), true}, {S("action"), S("drop")}},
         mrYes,
         {2, 2}},
        {"the request never reached the device",
         {{S("code"), 9}, {S("close"), true}},
         mrNo,
         {2, 2, 9}},
    };
    int guid = 700;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_request.BelgeGuid = Guid(++guid);
        const int closedBefore = m_sim.Count("receiptsClosed");
        // The check is already silent during the first save, so no number from before the payments
        // is recorded, and later there is nothing to compare with.
        m_sim.SetRules({silentCheck, c.fault});
        EXPECT_FALSE(Print());
        m_sim.SetRules({silentCheck});
        m_sim.ClearRecord();
        m_messages.Clear();
        // The answer is laid down beforehand, because the question comes up while Print() is
        // running.
        m_messages.Answer(c.answer);
        EXPECT_TRUE(Print());
        ASSERT_FALSE(m_messages.All().isEmpty());
        EXPECT_EQ(m_messages.All().first().kind, S("yesno"));
        EXPECT_TRUE(
            m_messages.All().first().text.contains(S("Yazarkasada son fişi kontrol ediniz")));
        EXPECT_EQ(m_sim.Codes(), c.codes);
        EXPECT_EQ(m_sim.Count("receiptsClosed") - closedBefore, 1) << "one receipt";
    }
}

TEST_P(FiscalPrint, VazgecLeavesTheReceiptOpenAndTheNextSaveSettlesItWithOneReceipt)
{
    struct Case
    {
        const char *name;
        int code; // the request whose answer comes late
    };
    const Case cases[] = {
        {"payments answered late", 9},
        {"lines answered late", 8},
    };
    int guid = 700;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_request.BelgeGuid = Guid(++guid);
        SaleLines(m_lines);
        SalePayments(m_payments, {0, 1});
        const int closedBefore = m_sim.Count("receiptsClosed");
        // "Vazgeç" after 1 s; the device answers after 2.5 s, within the
        // till's 3 s, when the cashier has already left.
        DeviceTiming::SetScale(0.1);
        // The device does its work at once and only the answer is late, so when the cashier
        // leaves, the request has already taken effect.
        m_sim.SetRules(
            {QJsonObject{{S("code"), c.code}, {S("afterService"), true}, {S("delayMs"), 2500}}});
        m_messages.Clear();
        bool tapped = false;
        VazgecWhenOffered("formECRPrint", tapped);
        EXPECT_FALSE(Print());
        DeviceTiming::SetScale(1);
        EXPECT_TRUE(tapped);
        EXPECT_EQ(m_result.HataMesaji, DeviceWaitForm::BelgeAcikKaldiMetni());
        EXPECT_TRUE(m_result.HataGosterildi) << "the form told the cashier";
        EXPECT_EQ(m_result.iEcrFisNo, 0);
        // The left worker still writes to the store when its answer comes. The attempts are
        // counted after it has ended, or the result would depend on timing.
        ASSERT_TRUE(LeftWorkersEnded());
        // On a slow store the cashier may leave while the lines are still out.
        EXPECT_EQ(
            Attempts("LINES", TDenemeDurumu::Acik) + Attempts("PAYMENTS", TDenemeDurumu::Acik), 1)
            << "the late answer leaves the record open";
        EXPECT_EQ(m_messages.Texts(), QStringList{DeviceWaitForm::BelgeAcikKaldiMetni()})
            << "nothing more once the cashier has left";

        m_sim.SetRules({});
        m_sim.ClearRecord();
        m_messages.Clear();
        // The next save settles either case without asking. The codes are not compared, because
        // they depend on which request was out when the cashier left; what counts is one receipt,
        // no leftover lines and the device's own numbers.
        ASSERT_TRUE(Print()) << m_messages.Texts().join(S("; ")).toStdString();
        EXPECT_EQ(m_sim.Count("receiptsClosed"), closedBefore + 1) << "one receipt";
        EXPECT_EQ(m_sim.Count("linesOnOpenReceipt"), 0);
        EXPECT_EQ(m_result.iEcrFisNo, m_sim.State().value(S("lastReceiptNo")).toInt());
        EXPECT_EQ(m_result.strEcrFisUid, m_sim.State().value(S("lastFisGuid")).toString());
        EXPECT_EQ(Attempts("LINES", TDenemeDurumu::Acik), 0);
        EXPECT_EQ(Attempts("PAYMENTS", TDenemeDurumu::Acik), 0);
        // The next case starts with a new utility and a lowered flag, so nothing in memory is
        // carried over.
        Restart();
    }
}

// Tests written with TEST_P run only once their suite is given its parameters; this gives
// FiscalPrint the store engines.
RUVO_ENGINE_TEST_SUITE(FiscalPrint);
