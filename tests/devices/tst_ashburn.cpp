/*
 * Drives the till's Ashburn calls against a simulated terminal and checks both sides of the
 * exchange. The fixture fills the local database and the session, starts the simulator and catches
 * printed slips; a test then scripts the terminal with Terminal(), runs Pay() or Refund(), and
 * compares the returned fields with the simulator's journal, its own count of charges, the log and
 * the database. Tests of lost answers make a second call, which has to settle the attempt record
 * the first one left open. Plain tests at the end cover the text and amount helpers without a
 * terminal.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QTest>
#include <QTimer>

#include "DevsimHttp.h"
#include "ScriptedMessages.h"
#include "TestFixtures.h"

#include "Connections.h"
#include "DeviceAttempts.h"
#include "DocumentCodes.h"
#include "DeviceTiming.h"
#include "DeviceWaitForm.h"
#include "LabelButton.h"
#include "ECRUtility.h"
#include "net/HttpExchange.h"
#include "JsonReader.h"
#include "Session.h"
#include "ZCounters.h"
#include "app/FormatSettings.h"
#include "bank/Ashburn.h"
#include "bank/BankAttempt.h"
#include "bank/CardSlip.h"
#include "UnitPOSDevicePrint.h"
#include "db/Query.h"

// The PashaBank Ashburn terminal against `devsim ashburn` on 127.0.0.1: the
// requests as the service reads them, the results, the counters, the closure
// rows and the slips as the printing subsystem receives them.

namespace {

QString S(const char *text)
{
    return QString::fromUtf8(text);
}

// The journal keeps a request's body as a string that holds JSON itself, so it needs this second
// parse before M() can walk it.
JsonValue Body(const QJsonObject &request)
{
    JsonValue v;
    JsonReader::Parse(request.value(S("body")).toString(), v);
    return v;
}

// A member as text: strings and numbers as written, the rest as JSON.
QString M(const JsonValue &o, const char *path)
{
    // Walks the path one part at a time: a number indexes an array, another word names an object
    // member. With {"operations":["OP-OLD"]}, `operations.0` gives OP-OLD.
    const JsonValue *v = &o;
    for (const QString &part : S(path).split(QLatin1Char('.'))) {
        bool index = false;
        const int i = part.toInt(&index);
        if (index)
            v = (v->IsArray() && i < v->Count()) ? &v->At(i) : nullptr;
        else
            v = v->IsObject() ? v->Find(part) : nullptr;
        // A marker instead of an empty string, so a check for an empty member, such as the
        // username in openpos, fails when the member is absent.
        if (!v)
            return S("<missing>");
    }
    if (v->IsString() || v->IsNumber())
        return v->Text();
    return v->ToJson();
}

QString Approved()
{
    return S("Approved");
}

// The receipt the stand-in sends, cleaned as a transaction receipt.
const QString kReceipt =
    S("\r\nPASHA BANK\r\nTID: 12345678\r\nRRN: 000123\r\nApproval Code: A1B2\r\n"
      "MƏBLƏĞ 19.99 AZN");

// The document id the recovery tests pay under. Attempt records are looked up by it, so two calls
// belong to the same sale when both use it.
const QString kSale = S("{5A1E0000-0000-0000-0000-000000000001}");

// Holds one simulator, one till object and what the till printed during a test. SetUp and TearDown
// also fill and clear state that outlives the fixture, such as the session, the printing hooks and
// the pending bank operation.
class AshburnTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // Shortens the device waits to a hundredth, so a test can let a 15 s wait run out.
        // TearDown puts the scale back to 1 for the tests that follow.
        DeviceTiming::SetScale(0.01);
        Session() = SessionValues{};
        SessionValues &s = Session();
        s.KSCODE = S("3");
        s.CashierCode = S("12");
        s.CashierName = S("Elif Şahin");
        s.BRANCH = 1;
        s.LogFolder = m_folder.File(S("Log/"));
        QDir().mkpath(s.LogFolder);
        SetLocalConnection(&Store());
        SetLocalConnectionSettings(Store().Settings());
        // The counter starts at 0, so the first payment goes out as document number 1. PBLASTTOKEN
        // is NULL because the busy-session test needs a till with no stored token.
        Sql(S("INSERT INTO BV_PARAMETERS (PAYMENTDOCNR, PBLASTTOKEN) VALUES (0, NULL)"));
        // PBZNO is the current bank day. The tests build on the 7: a payment of day 7 is voided,
        // one of day 6 is refunded, and an end of day gives 8.
        Sql(S("INSERT INTO BV_GENPARAMS (ZNO, ECRZNO, PBZNO) VALUES (1, 1, 7)"));
        // EXP1 and EXP2 come back as the first two heading lines of a print, and the TYPE_ 2 row
        // below as its footer.
        Sql(S("INSERT INTO BV_HEADER (TYPE_, EXP1, EXP2) VALUES (0, 'MAĞAZA', 'Bakı')"));
        Sql(S("INSERT INTO BV_HEADER (TYPE_, DESCRIPTION) VALUES (2, 'Təşəkkürlər')"));
        for (int type : {15, 16, 17})
            Sql(S("INSERT INTO BV_DESIGN (TYPE_, NAME_) VALUES (:T, 'slip')"), {{S("T"), type}});
        // Both printing hooks are replaced by lambdas that collect the data, so the tests can look
        // at a slip before any layout. They capture this, which is why TearDown must reset them
        // before the fixture goes.
        KartSlipiYazdirmaServisi().SlipYazdir = [this](const TKartSlipiBaskisi &b) {
            m_slips << b;
        };
        KartSlipiYazdirmaServisi().GunSonuYazdir = [this](const TGunSonuBaskisi &b) {
            m_endOfDays << b;
        };
        // A refund target or bank operation left by another test would change what this one sends;
        // the refund test, for example, begins with no payment named.
        IadeEdilenKartOdemesiniTemizle();
        BankaIsleminiTemizle();
        m_u = ECRUtilityOlustur();
        // With a direct connection the lambda runs inside the emit itself. The texts are therefore
        // in m_lowerLine, in order, as soon as the payment call returns.
        QObject::connect(
            m_u, &TECRUtility::AltMesajDegisti, m_u, [this](const QString &t) { m_lowerLine << t; },
            Qt::DirectConnection);
        Start();
    }
    void TearDown() override
    {
        // The simulator and the till object go first, while the database connection is still set;
        // the connection and the session are cleared after them.
        m_sim.reset();
        ECRUtilityKaldir();
        KartSlipiYazdirmaServisi() = TKartSlipiYazdirmaServisi();
        IadeEdilenKartOdemesiniTemizle();
        BankaIsleminiTemizle();
        SetLocalConnection(nullptr);
        SetLocalConnectionSettings({});
        Session() = SessionValues{};
        PublishSession();
        DeviceTiming::SetScale(1);
        EngineTest::TearDown();
    }
    void Sql(const QString &sql, const SqlParams &params = {})
    {
        QString error;
        // A failed ASSERT leaves just this helper: the test is marked as failed but its next
        // statements still run.
        ASSERT_TRUE(Store().Exec(sql, params, &error)) << error.toStdString();
    }
    QVariant Value(const QString &sql)
    {
        Query q(Store());
        // A failed query and an empty result both give an invalid QVariant, which toInt() turns
        // into 0.
        if (!q.OpenSql(sql) || q.IsEmpty())
            return QVariant();
        return q.FieldByIndex(0).Value();
    }
    // Gives the test a new simulator with an empty journal and fresh settings, and points the
    // session at its port. The database, the captured slips and the pending bank operation are
    // kept, so a test that calls this several times must clear those itself where they matter.
    void Start(const QByteArray &scenario = R"({"replies": []})")
    {
        // The new simulator is built before the old one is released, so both exist for a moment
        // and the port has to be read again below.
        m_sim = std::make_unique<DevsimHttp>(scenario, QStringList{}, "ashburn");
        ASSERT_TRUE(m_sim->Ok()) << m_sim->Errors().toStdString();
        BankaTerminaliAyarlari &b = Session().BankaTerminali;
        b.Tipi = 2;
        b.IPNO = S("127.0.0.1");
        b.PORTNO = QString::number(m_sim->Port());
        // Sent as licenseToken in openpos, with TERMINALID as alias. The log test searches for
        // exactly this value to see that it was masked.
        b.MERCHANTID = S("LIC-SECRET-42");
        b.TERMINALID = S("ASH01");
        b.CURRCODE = S("944");
        b.EMQDELAY = 15;
        b.OdemeTusNo = 4;
        Session().CashBox.DetayliLog = true;
        // Must come after the fields above. SetUp publishes nothing itself and relies on this call
        // for the cashier, branch and log folder it set.
        PublishSession();
    }
    // Sets what the terminal does next (POST /__ashburn).
    void Terminal(const QByteArray &settings)
    {
        HttpExchange ex;
        ex.SetUrl(m_sim->Url("/__ashburn"));
        ex.SetBody(settings);
        // The control request lands in the same journal as the till's own traffic; Requests()
        // takes it out again.
        ASSERT_EQ(ex.Execute().status, 204);
    }
    QList<QJsonObject> Requests() const
    {
        QList<QJsonObject> out;
        // Without this filter the settings sent by Terminal() and the reads made by Done() would
        // count as steps of the till.
        for (const QJsonObject &r : m_sim->Journal()) {
            if (r.value(S("path")).toString() != QLatin1String("/__ashburn"))
                out << r;
        }
        return out;
    }
    // What the till asked for, in order: paths, and commands by name; the
    // event requests of a run become one "getEvent×n".
    QStringList Steps() const
    {
        QStringList out;
        int events = 0;
        // Writes the pending run of event requests as one entry and starts again from 0. Two
        // getEvent calls followed by CLOSEDOC give `getEvent×2`, `CLOSEDOC`.
        const auto flush = [&] {
            if (events)
                out << S("getEvent×%1").arg(events);
            events = 0;
        };
        for (const QJsonObject &r : Requests()) {
            // Takes the last path segment, so `/v102/executeposcmd` becomes `executeposcmd`, which
            // is then replaced by the command in the body.
            const QString path = r.value(S("path")).toString().section(QLatin1Char('/'), -1);
            if (path == QLatin1String("getEvent")) {
                ++events;
                continue;
            }
            flush();
            out << (path == QLatin1String("executeposcmd") ? M(Body(r), "header.command") : path);
        }
        // A run that ends the journal has no later step to flush it, as when the till gives up on
        // an endless queue.
        flush();
        return out;
    }
    // Gives the bodies of the requests with this command, in sending order. A request the
    // simulator dropped is in the journal as well, so size() counts what the till sent and not
    // what the terminal carried out.
    QList<JsonValue> Commands(const char *command) const
    {
        QList<JsonValue> out;
        for (const QJsonObject &r : Requests()) {
            const JsonValue b = Body(r);
            if (M(b, "header.command") == QLatin1String(command))
                out << b;
        }
        return out;
    }
    // Joins the files of the log folder into one text. A folder without files gives an empty
    // string, which is how a test sees that nothing was logged.
    QString Log() const
    {
        QString all;
        for (const QString &f : QDir(Session().LogFolder).entryList(QDir::Files)) {
            QFile file(Session().LogFolder + f);
            if (file.open(QIODevice::ReadOnly))
                all += QString::fromUtf8(file.readAll());
        }
        return all;
    }

    // Takes the output parameters of a payment or refund. Pay() and Refund() fill a new one at
    // each call, so a value cannot come from an earlier try.
    struct Result
    {
        bool ok = false;
        QString receipt, documentNr, closeDoc, operationId, authCode, rrn, stan, cardType, text,
            state;
    };
    Result Pay(double amount, int installments = 0)
    {
        // The till reads the amount from this public field; it is not a parameter of the call. The
        // installment count is passed both ways. With 0 the card command is AUTHORIZE, with 3 it
        // is INSTALLMENT.
        m_u->pbl_fltBankaTutari = amount;
        m_u->pbl_iBankaTaksitSayisi = installments;
        Result r;
        r.ok = m_u->fnPashaBankAshburnOdemeAl(installments, r.receipt, r.documentNr, r.closeDoc,
                                              r.operationId, r.authCode, r.rrn, r.stan, r.cardType,
                                              r.text, r.state);
        return r;
    }
    Result Refund(double amount)
    {
        // Sets the amount alone. The payment being refunded comes from IadeEdilenKartOdemesi(), so
        // PaidEarlier() has to be called first.
        m_u->pbl_fltBankaTutari = amount;
        Result r;
        r.ok =
            m_u->fnPashaBankAshburnIadeAl(r.receipt, r.documentNr, r.closeDoc, r.operationId,
                                          r.authCode, r.rrn, r.stan, r.cardType, r.text, r.state);
        return r;
    }
    QString Error() const { return m_u->pbl_strHataKodu + S(" - ") + m_u->pbl_strHataMesaji; }
    // What the terminal did (GET /__ashburn).
    QJsonObject Done() const
    {
        // The simulator counts charges and refunds by itself, so a second charge shows here even
        // when the till reports a single success.
        HttpExchange ex;
        ex.SetUrl(m_sim->Url("/__ashburn"));
        ex.SetMethod(HttpExchange::Method::Get);
        return QJsonDocument::fromJson(ex.Execute().body).object();
    }
    std::optional<TCihazDenemesi> Open()
    {
        // Empty when the sale has no open SALE attempt, which is the state expected after a
        // booking. The lookup is by kSale, so the payment must have run under that id.
        return AcikDeneme(kSale, S("ASHBURN"), S("SALE"), &Store());
    }
    void PaidEarlier(int pbzNo, double amount)
    {
        // Describes the payment a refund refers to. The bank day decides between void and refund,
        // and the amount decides whether a void is full or partial.
        TIadeEdilenKartOdemesi &i = IadeEdilenKartOdemesi();
        i.PBZNo = pbzNo;
        i.OperationId = S("OP-PAID-9");
        i.DocumentNr = S("41");
        i.Amount = amount;
        i.RRN = S("000777");
    }

    std::unique_ptr<DevsimHttp> m_sim;
    // Not owned by the fixture: ECRUtilityOlustur() makes it and ECRUtilityKaldir() removes it.
    // Tests swap it to stand for a restarted till; the lower-line connection from SetUp is not
    // made again for the new object.
    TECRUtility *m_u = nullptr;
    QStringList m_lowerLine;
    QList<TKartSlipiBaskisi> m_slips;
    QList<TGunSonuBaskisi> m_endOfDays;
    ScriptedMessages m_messages;
};

TEST_P(AshburnTest, APaymentRunsItsSessionAndLeavesTheTerminalLocked)
{
    const Result r = Pay(19.99);
    ASSERT_TRUE(r.ok) << Error().toStdString();
    // The first getEvent empties the queue after the session open, the second waits for the card,
    // and the three after AUTHORIZE wait for the result. The document is closed before the card is
    // released and the terminal locked.
    EXPECT_EQ(Steps(), (QStringList{S("openpos"), S("getEvent×1"), S("UNLOCKDEVICE"),
                                    S("getEvent×1"), S("AUTHORIZE"), S("getEvent×3"), S("CLOSEDOC"),
                                    S("REMOVECARD"), S("LOCKDEVICE"), S("closepos")}));
    const QList<QJsonObject> requests = Requests();
    const JsonValue open = Body(requests[0]);
    EXPECT_EQ(M(open, "licenseToken"), S("LIC-SECRET-42"));
    EXPECT_EQ(M(open, "alias"), S("ASH01"));
    EXPECT_EQ(M(open, "username"), QString());
    // The token arrives in the reply to openpos, so that request carries none. Request 2,
    // UNLOCKDEVICE, already has it.
    EXPECT_EQ(DevsimHttp::Header(requests[0], "Authorization"), QString());
    EXPECT_EQ(DevsimHttp::Header(requests[2], "Authorization"), S("Bearer TOK-1"));
    EXPECT_EQ(DevsimHttp::Header(requests[2], "Content-Type"), S("application/json"));

    const JsonValue unlock = Commands("UNLOCKDEVICE").value(0);
    // Comparing the whole JSON text pins the order of the members as well as their values. The
    // amount goes in minor units: 19.99 is sent as 1999.
    EXPECT_EQ(unlock.Find(S("params"))->ToJson(),
              S("{\"posOperation\":1,\"amount\":1999,\"cashBackAmount\":0,\"currencyCode\":"
                "\"944\",\"idleText\":\"Kartı Daxil Edin\",\"language\":\"AZ\",\"ecrVersion\":\"") +
                  AshburnEcrVersiyonu() + S("\"}"));
    EXPECT_TRUE(AshburnEcrVersiyonu().startsWith(S("Brevon Mivo v")));
    const JsonValue authorize = Commands("AUTHORIZE").value(0);
    EXPECT_EQ(authorize.Find(S("params"))->ToJson(),
              S("{\"amount\":1999,\"cashBackAmount\":0,\"currencyCode\":\"944\","
                "\"documentNr\":\"1\",\"panL4Digit\":\"\"}"));
    const JsonValue close = Commands("CLOSEDOC").value(0);
    EXPECT_EQ(M(close, "params.documentNr"), S("1"));
    // The operation id the terminal gave with its result must return in the close, as a list of
    // one.
    EXPECT_EQ(M(close, "params.operations"), S("[\"") + r.operationId + S("\"]"));
    EXPECT_EQ(M(Commands("LOCKDEVICE").value(0), "params.idleText"), S("Welcome"));
    EXPECT_EQ(M(Commands("REMOVECARD").value(0), "params.text"), S("Card Removed"));

    EXPECT_EQ(r.receipt, kReceipt);
    EXPECT_EQ(r.documentNr, S("1"));
    EXPECT_TRUE(r.operationId.startsWith(S("OP-AUTHORIZE-")));
    EXPECT_EQ(r.authCode, S("A1B2"));
    EXPECT_EQ(r.rrn, S("000123"));
    EXPECT_EQ(r.stan, S("4567"));
    EXPECT_EQ(r.cardType, S("VISA"));
    EXPECT_EQ(r.state, Approved());
    EXPECT_EQ(r.closeDoc, QString());
    EXPECT_EQ(m_u->pbl_strHataKodu, QString());
    // The last entry is empty because the line is cleared when the payment ends; otherwise the PIN
    // prompt would stay on the screen.
    EXPECT_EQ(m_lowerLine, (QStringList{S("Kartı Daxil Edin"), S("Şifrə daxil edin"), QString()}));
    EXPECT_EQ(Value(S("SELECT PAYMENTDOCNR FROM BV_PARAMETERS")).toInt(), 1);
    EXPECT_EQ(PBSonTokenGetir(&Store()), S("TOK-1"));

    // The log holds the exchange, never the licence or the session token.
    const QString log = Log();
    EXPECT_TRUE(log.contains(S("--- Pasabank OpenPos Start ---")));
    EXPECT_TRUE(log.contains(S("\"licenseToken\":\"******\"")));
    EXPECT_TRUE(log.contains(S("\"accessToken\":\"******\"")));
    EXPECT_FALSE(log.contains(S("LIC-SECRET-42")));
    EXPECT_TRUE(log.contains(S("----- Pasabank CloseDoc End -----")));

    // Without the detail log nothing is written.
    QDir(Session().LogFolder).removeRecursively();
    // The first payment's log was deleted with the folder. The folder is made again so that an
    // empty Log() means nothing was written, not that there was nowhere to write.
    QDir().mkpath(Session().LogFolder);
    Session().CashBox.DetayliLog = false;
    PublishSession();
    ASSERT_TRUE(Pay(5).ok);
    EXPECT_EQ(Log(), QString());
}

TEST_P(AshburnTest, AnInstallmentPaymentUnlocksWithoutAnAmount)
{
    const Result r = Pay(120, 3);
    ASSERT_TRUE(r.ok) << Error().toStdString();
    // The unlock carries 0 for both the operation and the amount; the 120.00 travels later, as
    // 12000, in INSTALLMENT.
    const JsonValue unlock = Commands("UNLOCKDEVICE").value(0);
    EXPECT_EQ(M(unlock, "params.posOperation"), S("0"));
    EXPECT_EQ(M(unlock, "params.amount"), S("0"));
    EXPECT_TRUE(Commands("AUTHORIZE").isEmpty());
    EXPECT_EQ(Commands("INSTALLMENT").value(0).Find(S("params"))->ToJson(),
              S("{\"amount\":12000,\"currencyCode\":\"944\",\"installmentPaymentCount\":3,"
                "\"installmentProvider\":\"\",\"documentNr\":\"1\",\"panL4Digit\":\"\"}"));
}

TEST_P(AshburnTest, TheXKeyAndTheTimeOutEndThePaymentAfterTheSessionIsFinished)
{
    const struct
    {
        const char *card;
        const char *error;
        // How often the till asks for an event between the unlock and the end: 2 when the X key
        // comes at the second poll, and 15000 / 400 = 37.5, rounded up to 38, when no card comes.
        int eventsAfterUnlock;
    } cases[] = {
        {R"({"card": "xkey", "cardPolls": 2})", "-1005 - Terminalda X düyməsi basılıb.", 2},
        // 15 s at 400 ms: the 38th poll gives up.
        {R"({"card": "none"})", "-1005 - Sorğu vaxtı bitdı. Ödəniş əməliyyatını təkrarlayın.", 38},
    };
    for (const auto &c : cases) {
        // Steps() covers the whole journal, so the second case would otherwise see the steps of
        // the first.
        Start();
        Terminal(c.card);
        const Result r = Pay(10);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(Error(), S(c.error));
        // No card command was sent, so there is no document to close, but the terminal is still
        // locked and the session closed for the next customer.
        EXPECT_EQ(Steps(), (QStringList{S("openpos"), S("getEvent×1"), S("UNLOCKDEVICE"),
                                        S("getEvent×%1").arg(c.eventsAfterUnlock), S("REMOVECARD"),
                                        S("LOCKDEVICE"), S("closepos")}))
            << c.card;
    }

    // No result after the card command: the terminal may still charge, so the
    // cashier is not sent to repeat it; the next try asks first.
    Start();
    Terminal(R"({"flow": "silent"})");
    EXPECT_FALSE(Pay(10).ok);
    EXPECT_EQ(Error(), S("-1005 - ") + KartSonucuBekleniyorMetni());
    // A close has to name the operation, and its id comes with the result that never arrived.
    EXPECT_TRUE(Commands("CLOSEDOC").isEmpty());
}

TEST_P(AshburnTest, ADeclinedPaymentIsClosedAndReportsItsState)
{
    Terminal(R"({"flow": "decline", "state": "Declined", "text": "1026 - Action code",
                 "statusDocumentNr": "null"})");
    const Result r = Pay(10);
    EXPECT_FALSE(r.ok);
    // The code 1026 is kept while the terminal's own text after it is replaced by the till's
    // message, with the state in front.
    EXPECT_EQ(Error(), S("Declined - 1026 - Terminal kartının şirfrəsi səhf qeyd olunub"));
    // An ASSERT, because the next check reads element 0.
    ASSERT_EQ(Commands("CLOSEDOC").size(), 1);
    // "null" in the status keeps the receipt's document number.
    EXPECT_EQ(M(Commands("CLOSEDOC")[0], "params.documentNr"), S("1"));
    EXPECT_EQ(r.documentNr, S("1"));
}

TEST_P(AshburnTest, FiveFailedDocumentClosesFailADeclineButNeverUndoACharge)
{
    // Four failures and then a success show that the fifth try is still made. The cases below fail
    // five times and expect no sixth.
    Terminal(R"({"closeDocFailures": 4})");
    EXPECT_TRUE(Pay(10).ok) << Error().toStdString();
    EXPECT_EQ(Commands("CLOSEDOC").size(), 5);

    // The card is charged: a document the terminal would not close is logged,
    // and the payment stands.
    Start();
    Terminal(R"({"closeDocFailures": 5})");
    EXPECT_TRUE(Pay(10).ok);
    EXPECT_EQ(Commands("CLOSEDOC").size(), 5);
    EXPECT_TRUE(Log().contains(S("onaylanan işlemin belgesi kapatılamadı")));

    Start();
    Terminal(R"({"closeDocFailures": 5, "flow": "decline", "state": "Declined"})");
    EXPECT_FALSE(Pay(10).ok);
    EXPECT_EQ(Commands("CLOSEDOC").size(), 5);
    // For a decline the failure to close replaces the reason of the decline in the error.
    EXPECT_EQ(Error(), S("DOCUMENT_NOT_FOUND - Document can not be closed"));
    // Even after the last failed close the card is released, the terminal locked and the session
    // ended.
    EXPECT_EQ(Steps().mid(Steps().size() - 3),
              (QStringList{S("REMOVECARD"), S("LOCKDEVICE"), S("closepos")}));
}

TEST_P(AshburnTest, ARefundIsAVoidOnTheSameBankDayAndARefundLater)
{
    // Nothing named to refund: a clear message, nothing sent.
    Result r = Refund(10);
    // Refused before a session is opened, so the journal stays empty.
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(m_u->pbl_strHataMesaji, IadeEdilecekKartOdemesiYokMesaji());
    EXPECT_TRUE(Requests().isEmpty());

    // The current bank day is 7 and the payment was 25.00. The same day with the full amount gives
    // VOID, the same day with 10.50 gives VOIDPARTIAL with 1050 of 2500, and day 6 gives REFUND,
    // which is the one that asks for the card.
    const struct
    {
        int pbzNo;
        double amount;
        const char *command;
        const char *params;
        int posOperation;
        bool card;
    } cases[] = {
        {7, 25.0, "VOID", R"({"operationId":"OP-PAID-9"})", 0, false},
        // Compared rounded: 25.004 is the amount paid.
        {7, 25.004, "VOID", R"({"operationId":"OP-PAID-9"})", 0, false},
        {7, 10.5, "VOIDPARTIAL",
         R"({"operationId":"OP-PAID-9","voidAmount":1050,"originalAmount":2500})", 0, false},
        {6, 10.5, "REFUND",
         R"({"amount":1050,"currencyCode":"944","documentNr":"41","RRN":"000777"})", 3, true},
    };
    for (const auto &c : cases) {
        Start();
        PaidEarlier(c.pbzNo, 25);
        r = Refund(c.amount);
        ASSERT_TRUE(r.ok) << c.command << Error().toStdString();
        const JsonValue unlock = Commands("UNLOCKDEVICE").value(0);
        EXPECT_EQ(M(unlock, "params.posOperation"), QString::number(c.posOperation));
        // 25.004 is expected as 2500 here. The conversion itself is checked against fixed numbers
        // in the texts tests at the end.
        EXPECT_EQ(M(unlock, "params.amount"), QString::number(AshburnKurusTutari(c.amount)));
        EXPECT_EQ(Commands(c.command).value(0).Find(S("params"))->ToJson(), S(c.params))
            << c.command;
        // A void needs no card: the command follows the unlock at once.
        const QStringList steps = Steps();
        const int unlockAt = steps.indexOf(S("UNLOCKDEVICE"));
        // Both sides are truth values: the command stands directly after the unlock exactly when
        // no card is needed. For a refund that place is taken by the event requests that wait for
        // the card.
        EXPECT_EQ(steps.value(unlockAt + 1) == S(c.command), !c.card) << c.command;
        EXPECT_EQ(Commands("CLOSEDOC").size(), 1);
    }
}

TEST_P(AshburnTest, TheEndOfDayRaisesTheCounterAndIsRecorded)
{
    QString text;
    ASSERT_TRUE(m_u->fnPashaBankAshburnGunsonu(text)) << Error().toStdString();
    // The report reaches the caller already cleaned, with CR LF line breaks, and the same text is
    // stored and printed below.
    EXPECT_EQ(text, S("End of Day report\r\nKASSİR QƏBZİ\r\nCƏMİ 3 ƏMƏLİYYAT"));
    EXPECT_EQ(PBZNoGetir(&Store()), 8);
    EXPECT_EQ(Commands("CLOSEDAY").value(0).Find(S("params"))->ToJson(),
              S("{\"operatorId\":\"12\",\"operatorName\":\"Elif Şahin\"}"));
    // An end of day needs no card, so the terminal is neither unlocked nor locked; the session is
    // just opened and closed around it.
    EXPECT_EQ(Steps(), (QStringList{S("openpos"), S("getEvent×1"), S("CLOSEDAY"), S("getEvent×1"),
                                    S("closepos")}));

    // The menu prints it with its closure row.
    ASSERT_TRUE(KrediKartiGunSonuYazdir(text, true));
    EXPECT_EQ(Value(S("SELECT COUNT(*) FROM BV_CLOSURE WHERE TYPE_ = 1")).toInt(), 1);
    // The closure row carries the counter after the raise from 7 to 8, so the printing has to come
    // after the end of day.
    EXPECT_EQ(Value(S("SELECT ZNO FROM BV_CLOSURE WHERE TYPE_ = 1")).toInt(), 8);
    EXPECT_EQ(Value(S("SELECT RECEIVEDMSG FROM BV_CLOSURE WHERE TYPE_ = 1")).toString(), text);
    EXPECT_EQ(Value(S("SELECT KSCODE FROM BV_CLOSURE WHERE TYPE_ = 1")).toInt(), 3);
    EXPECT_EQ(Value(S("SELECT CARDAMNT FROM BV_CLOSURE WHERE TYPE_ = 1")).toDouble(), 0);
    ASSERT_EQ(m_endOfDays.size(), 1);
    EXPECT_EQ(m_endOfDays[0].Metin, text);
    EXPECT_EQ(m_endOfDays[0].BaslikSatirlari.value(0), S("MAĞAZA"));
    EXPECT_EQ(m_endOfDays[0].AltBilgi, S("Təşəkkürlər"));

    // No receipt within 15 s.
    Start();
    Terminal(R"({"endOfDay": false})");
    EXPECT_FALSE(m_u->fnPashaBankAshburnGunsonu(text));
    EXPECT_EQ(Error(), S("-1005 - Gözləmə vaxtı."));
    EXPECT_EQ(Steps(), (QStringList{S("openpos"), S("getEvent×1"), S("CLOSEDAY"), S("getEvent×38"),
                                    S("closepos")}));
    // A report that did not come leaves the counter alone: it still holds the 8 of the successful
    // run above.
    EXPECT_EQ(PBZNoGetir(&Store()), 8);
}

TEST_P(AshburnTest, WhatAnEarlierOperationLeftIsFinishedAtTheNextOpen)
{
    // A late end-of-day receipt and an approved transaction left in the queue.
    Terminal(R"({"queue": [
        {"eventName": "ONPRINT", "properties": {"receiptText": "\\mcGÜN SONU\\nCƏMİ 1\\cl"}},
        {"eventName": "ONPRINT", "properties": {"receiptText": "TID: 1;2\\nRRN: 000555",
                                                "documentNr": "31"}},
        {"eventName": "ONTRNSTATUS", "properties": {"operationId": "OP-OLD", "documentNr": "",
            "authCode": "Z9", "RRN": "000555", "STAN": "11", "cardType": "MC",
            "text": "Approved", "state": "Approved"}}]})");
    const Result r = Pay(10);
    ASSERT_TRUE(r.ok) << Error().toStdString();
    // The queued receipt without a document number was taken as an end-of-day report, so it raises
    // the counter and writes a closure row as a regular one does.
    EXPECT_EQ(PBZNoGetir(&Store()), 8);
    EXPECT_EQ(Value(S("SELECT ZNO FROM BV_CLOSURE WHERE TYPE_ = 1")).toInt(), 8);
    ASSERT_EQ(m_endOfDays.size(), 1);
    // The printer codes at both ends are gone, and the code for a new line has become CR LF.
    EXPECT_EQ(m_endOfDays[0].Metin, S("GÜN SONU\r\nCƏMİ 1"));
    // The left-over transaction is closed and its slip printed; the payment
    // then runs in a session of its own.
    const QList<JsonValue> closes = Commands("CLOSEDOC");
    ASSERT_EQ(closes.size(), 2);
    // The status event came with an empty document number, so the 31 is the one from the receipt
    // queued before it.
    EXPECT_EQ(M(closes[0], "params.documentNr"), S("31"));
    EXPECT_EQ(M(closes[0], "params.operations.0"), S("OP-OLD"));
    // One slip for two transactions: the left-over one is printed here, while the slip of the new
    // payment is left to its caller.
    ASSERT_EQ(m_slips.size(), 1);
    EXPECT_EQ(m_slips[0].DizaynTipi, 15);
    EXPECT_EQ(m_slips[0].Kayit.REFERENCENUMBER, S("000555"));
    EXPECT_EQ(m_slips[0].Kayit.MERCHANTID, S("OP-OLD"));
    EXPECT_EQ(m_slips[0].Kayit.TEXTRESPONSE, S("TID: 1;2\r\nRRN: 000555"));
    EXPECT_EQ(m_slips[0].Yanitlar.value(0).TAG, S("Terminal ID:"));
    EXPECT_EQ(m_slips[0].BaslikSatirlari.value(1), S("Bakı"));
    const QStringList steps = Steps();
    // Four event requests for three queued events, because one more has to find the queue empty.
    // The clean-up then ends its session, and the payment begins with an openpos of its own.
    EXPECT_EQ(steps.mid(0, 7),
              (QStringList{S("openpos"), S("getEvent×4"), S("CLOSEDOC"), S("REMOVECARD"),
                           S("LOCKDEVICE"), S("closepos"), S("openpos")}));
    EXPECT_EQ(steps.count(S("closepos")), 2);

    // A declined one prints the transaction slip.
    Start();
    // The captured slips belong to the fixture and survive Start(), so the approved slip from
    // above has to go first.
    m_slips.clear();
    Terminal(R"({"queue": [
        {"eventName": "ONPRINT", "properties": {"receiptText": "DECLINED", "documentNr": "32"}},
        {"eventName": "ONTRNSTATUS", "properties": {"operationId": "OP-D", "text": "No funds",
                                                    "state": "Declined"}}]})");
    ASSERT_TRUE(Pay(10).ok);
    ASSERT_EQ(m_slips.size(), 1);
    // Design 17 for the decline, where the approved transaction above used 15.
    EXPECT_EQ(m_slips[0].DizaynTipi, 17);
    EXPECT_EQ(m_slips[0].Kayit.STATUS, S("Declined"));
}

TEST_P(AshburnTest, TheSessionOpenAndTheCommandsRefuseWhatTheyCannotUse)
{
    // The service holds another session and no token is stored.
    Terminal(R"({"busy": true})");
    EXPECT_FALSE(Pay(10).ok);
    EXPECT_EQ(Error(), S("401 - Unauthorized (Access token)"));
    // Without a token the till can neither use nor end the other session, so it stops after the
    // first request.
    EXPECT_EQ(Steps(), QStringList{S("openpos")});
    // With the stored token of that session the payment goes on.
    PBSonTokenKaydet(S("TOK-HELD"), &Store());
    Terminal(R"({"session": "TOK-HELD"})");
    EXPECT_TRUE(Pay(10).ok) << Error().toStdString();
    // The payment ran to its end under the stored token; no new one was handed out.
    EXPECT_EQ(DevsimHttp::Header(Requests().last(), "Authorization"), S("Bearer TOK-HELD"));

    // 401 on a command.
    Start(R"({"replies": [{"path": "/v102/executeposcmd", "method": "POST", "times": 1,
                           "status": 401, "body": "{}"}]})");
    EXPECT_FALSE(Pay(10).ok);
    EXPECT_EQ(Error(), S("401 - Unauthorized (Access token)"));
    // The scripted 401 is used up by the first command, UNLOCKDEVICE, so the card command is never
    // reached.
    EXPECT_TRUE(Commands("AUTHORIZE").isEmpty());

    // 202 with "OK" is success; 204 is a failure with the reply's empty code.
    Start(R"({"replies": [
        {"path": "/v102/executeposcmd", "method": "POST", "times": 1, "status": 202,
         "body": "{\"resultCode\":\"OK\"}"},
        {"path": "/v102/executeposcmd", "method": "POST", "times": 1, "status": 204,
         "body": ""}]})");
    // The two replies are used in order, 202 for this call and 204 for the next. The token is
    // passed by hand because no session is opened here.
    EXPECT_TRUE(m_u->fnPashaBankAshburnMesajGoster(S("Salam"), S("TOK-1")));
    EXPECT_FALSE(m_u->fnPashaBankAshburnMesajGoster(S("Salam"), S("TOK-1")));
    EXPECT_EQ(m_u->pbl_strHataKodu, QString());
    EXPECT_EQ(M(Commands("UNLOCKDEVICE").value(0), "params.idleText"), S("Salam"));
}

// A card command goes out once. One the terminal never read is sent again by
// the next try, under its own number, after the terminal's queue showed no
// result for it; the session open, which moves no money, is still repeated.
TEST_P(AshburnTest, ACardCommandTheTerminalNeverReadIsSentAgainUnderItsNumber)
{
    // The attempt is recorded under this id; Open() finds it again by the same one.
    BankaIslemi().BelgeGuid = kSale;
    Terminal(R"({"drop": {"AUTHORIZE": 1}})");
    Result r = Pay(10);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(m_u->pbl_strHataKodu, S("-1003"));
    EXPECT_EQ(m_u->pbl_strHataMesaji, KartSonucuBekleniyorMetni());
    // One request, though it failed: repeating it within the same call could charge the card twice
    // if the first had been read after all.
    EXPECT_EQ(Commands("AUTHORIZE").size(), 1);
    EXPECT_FALSE(Log().contains(S("Authorize Retry")));
    // The record keeps the document number that went out, which lets the next try send the same
    // one.
    EXPECT_EQ(Open()->IstekNo, S("1"));

    // Two openings are lost and the third gets through, which the log shows as `Retry (2)`.
    Terminal(R"({"drop": {"openpos": 2}})");
    r = Pay(10);
    ASSERT_TRUE(r.ok) << Error().toStdString();
    QStringList numbers;
    for (const JsonValue &a : Commands("AUTHORIZE"))
        numbers << M(a, "params.documentNr");
    EXPECT_EQ(numbers, (QStringList{S("1"), S("1")}));
    EXPECT_EQ(r.documentNr, S("1"));
    EXPECT_EQ(Done().value(S("charges")).toInt(), 1);
    EXPECT_FALSE(Open());
    EXPECT_TRUE(Log().contains(S("----- Pasabank OpenPos Retry (2) -----")));
    // The second try reused number 1, so the counter did not move on to 2.
    EXPECT_EQ(Value(S("SELECT PAYMENTDOCNR FROM BV_PARAMETERS")).toInt(), 1);
}

// The terminal charged, and its answer did not reach the till. The next try
// (here from a new till process) opens a session, finds the result for that
// documentNr in the queue, and books it: one charge, its numbers.
TEST_P(AshburnTest, AChargeWhoseAnswerWasLostIsAskedForAndBookedOnce)
{
    const struct
    {
        const char *name;
        const char *settings;
        // The card commands expected over both tries: 1 when the result is found in the queue, 2
        // when the number has to be sent again.
        int authorizes;
    } cases[] = {
        {"lost", R"({"afterWork": {"AUTHORIZE": {"action": "drop"}}})", 1},
        {"cut", R"({"afterWork": {"AUTHORIZE": {"action": "drop-mid-body"}}})", 1},
        {"late", R"({"afterWork": {"AUTHORIZE": {"delayMs": 5000}}})", 1},
        // The reply came, the result did not within the wait and is not in the
        // queue yet either: the number goes again, and the terminal answers it
        // with the result of the charge it made under that number.
        {"no result in time", R"({"resultPolls": 60})", 2},
    };
    for (const auto &c : cases) {
        Start();
        // The previous case left its bank operation set. The same sale id can be used again
        // because that case ended with its attempt closed.
        BankaIsleminiTemizle();
        BankaIslemi().BelgeGuid = kSale;
        Terminal(c.settings);
        Result r = Pay(19.99);
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_EQ(m_u->pbl_strHataMesaji, KartSonucuBekleniyorMetni()) << c.name;
        ASSERT_TRUE(Open()) << c.name;
        // Read from the record and not written as a constant, because the document counter in the
        // database runs on from case to case.
        const QString number = Open()->IstekNo;
        EXPECT_FALSE(number.isEmpty()) << c.name;
        // The heart of the case: the terminal has charged although the till reported a failure.
        EXPECT_EQ(Done().value(S("charges")).toInt(), 1) << c.name;

        // A new till object and a cleared bank operation leave the database as the place to learn
        // about the earlier charge, as after a restart.
        ECRUtilityKaldir();
        m_u = ECRUtilityOlustur();
        BankaIsleminiTemizle();
        BankaIslemi().BelgeGuid = kSale;
        Terminal(R"({"resultPolls": 1})");
        r = Pay(19.99);
        ASSERT_TRUE(r.ok) << c.name << Error().toStdString();
        EXPECT_EQ(r.documentNr, number) << c.name;
        EXPECT_EQ(r.authCode, S("A1B2")) << c.name;
        EXPECT_EQ(r.rrn, S("000123")) << c.name;
        EXPECT_EQ(r.receipt, kReceipt) << c.name;
        EXPECT_EQ(Commands("AUTHORIZE").size(), c.authorizes) << c.name;
        EXPECT_EQ(Done().value(S("charges")).toInt(), 1) << c.name;
        EXPECT_FALSE(Open()) << c.name;
        // The booking keeps the bank day of the charge, which a later refund compares with the
        // current one to choose between void and refund.
        EXPECT_EQ(BankaIslemi().PBZNo, 7) << c.name;
        // Its document was closed when it was found; the booking prints its slip.
        EXPECT_EQ(Commands("CLOSEDOC").size(), 1) << c.name;
        EXPECT_TRUE(m_slips.isEmpty()) << c.name;
    }

    // An end of day in between drains the queue: the result waits on the record.
    Start();
    BankaIsleminiTemizle();
    // A different id, so this part does not meet the records of the cases above.
    BankaIslemi().BelgeGuid = S("{D0000000-0000-0000-0000-000000000009}");
    Terminal(R"({"afterWork": {"AUTHORIZE": {"action": "drop"}}})");
    EXPECT_FALSE(Pay(5).ok);
    QString text;
    // Opening the session for the end of day reads the queue, and with it the result of the lost
    // payment, which would be gone if it were not stored on the open record.
    EXPECT_TRUE(m_u->fnPashaBankAshburnGunsonu(text)) << Error().toStdString();
    const Result r = Pay(5);
    ASSERT_TRUE(r.ok) << Error().toStdString();
    // The second payment is answered from the record, with no new card command.
    EXPECT_EQ(Commands("AUTHORIZE").size(), 1);
    EXPECT_EQ(Done().value(S("charges")).toInt(), 1);
}

// A refund goes through its own record, under the refunded payment's number.
TEST_P(AshburnTest, ARefundWhoseAnswerWasLostIsAskedForAndBookedOnce)
{
    // Day 6 is not the current day 7, so the refund goes out as REFUND and not as a void.
    PaidEarlier(6, 25);
    BankaIslemi().BelgeGuid = kSale;
    Terminal(R"({"afterWork": {"REFUND": {"action": "drop"}}})");
    EXPECT_FALSE(Refund(10.5).ok);
    EXPECT_EQ(m_u->pbl_strHataMesaji, KartSonucuBekleniyorMetni());
    // The kind is part of the lookup: the same sale id can have a SALE and a REFUND attempt apart
    // from each other.
    const auto open = AcikDeneme(kSale, S("ASHBURN"), S("REFUND"), &Store());
    ASSERT_TRUE(open);
    EXPECT_EQ(open->IstekNo, S("41"));

    // Just the till object is replaced; the sale id and the payment to refund stay set for the
    // second try.
    ECRUtilityKaldir();
    m_u = ECRUtilityOlustur();
    const Result r = Refund(10.5);
    ASSERT_TRUE(r.ok) << Error().toStdString();
    EXPECT_TRUE(r.operationId.startsWith(S("OP-REFUND-")));
    EXPECT_EQ(Commands("REFUND").size(), 1);
    EXPECT_EQ(Done().value(S("refunds")).toInt(), 1);
    EXPECT_FALSE(AcikDeneme(kSale, S("ASHBURN"), S("REFUND"), &Store()));
}

TEST_P(AshburnTest, AResultWithAnotherAmountIsNotBooked)
{
    BankaIslemi().BelgeGuid = kSale;
    // The status reports 999 minor units, 9.99, against the 19.99 the till asked for.
    Terminal(R"({"afterWork": {"AUTHORIZE": {"action": "drop"}}, "statusAmount": "999"})");
    EXPECT_FALSE(Pay(19.99).ok);
    EXPECT_FALSE(Pay(19.99).ok);
    EXPECT_EQ(m_u->pbl_strHataMesaji, CelisenTutarMetni(19.99, 9.99));
    // The attempt stays open, so the difference is not lost and no new charge can start for this
    // sale.
    EXPECT_TRUE(Open());
    EXPECT_EQ(Commands("AUTHORIZE").size(), 1);
    // Asked again, it says the same: still not booked, nothing new sent.
    EXPECT_FALSE(Pay(19.99).ok);
    EXPECT_EQ(Commands("AUTHORIZE").size(), 1);
}

TEST_P(AshburnTest, AQueueThatNeverEmptiesIsLeftAfterAHundredEvents)
{
    Terminal(R"({"endlessQueue": true})");
    QString token;
    // Giving up on the queue does not fail the open: the call succeeds and the limit is noted in
    // the log.
    ASSERT_TRUE(m_u->fnPashaBankAshburnOpenPos(token));
    EXPECT_EQ(Steps(), (QStringList{S("openpos"), S("getEvent×100")}));
    EXPECT_TRUE(Log().contains(S("olay kuyruğu 100 olaydan sonra")));
}

TEST_P(AshburnTest, TheWaitFormRunsThePaymentAndFillsTheSlots)
{
    TBankaPOSSonucu sonuc;
    ASSERT_TRUE(TformPOSDevicePrint::BankaPOSIslemi(19.99, 0, 0, sonuc)) << Error().toStdString();
    EXPECT_EQ(sonuc.pbl_strKrediKartNo, QString());
    // The result type has no slots of its own for these values: the STAN goes into pbl_strAID, and
    // the operation id into pbl_strMerchantID further down.
    EXPECT_EQ(sonuc.pbl_strAID, S("4567"));
    EXPECT_EQ(sonuc.pbl_strAuthCode, S("A1B2"));
    EXPECT_EQ(sonuc.pbl_strReferenceNumber, S("000123"));
    EXPECT_EQ(sonuc.pbl_strResponseCodeHost, Approved());
    EXPECT_TRUE(sonuc.pbl_strMerchantID.startsWith(S("OP-AUTHORIZE-")));
    EXPECT_EQ(sonuc.pbl_strStatus, Approved());
    EXPECT_EQ(sonuc.pbl_strGelenCevap, kReceipt);
    EXPECT_EQ(sonuc.pbl_strKartAdi, S("VISA"));
    EXPECT_EQ(sonuc.pbl_strDocumentNr, S("1"));
    EXPECT_TRUE(m_messages.All().isEmpty());

    // A return refunds; the failure is shown as code " - " message.
    Start();
    Terminal(R"({"card": "xkey"})");
    // Day 6 makes this a refund that waits for a card, so the X key can end it. A void of the same
    // day would not wait.
    PaidEarlier(6, 19.99);
    EXPECT_FALSE(TformPOSDevicePrint::BankaPOSIslemi(19.99, 2, 0, sonuc));
    EXPECT_EQ(m_messages.Texts(), QStringList{S("-1005 - Terminalda X düyməsi basılıb.")});
    EXPECT_FALSE(Commands("UNLOCKDEVICE").isEmpty());
}

// The cashier leaves the wait while the terminal is charging: the late answer
// leaves the record open, and the next payment of the sale books that charge.
TEST_P(AshburnTest, VazgecLeavesTheChargeOpenAndTheNextPaymentBooksIt)
{
    Terminal(R"({"afterWork": {"AUTHORIZE": {"delayMs": 1500}}})");
    // The payment call below blocks in a modal form, so the click has to come from a timer that
    // fires inside that form's event loop.
    auto *poll = new QTimer(qApp);
    // Left once the charge is written down and out.
    QObject::connect(poll, &QTimer::timeout, [this, poll] {
        auto *form = qobject_cast<DeviceWaitForm *>(QApplication::activeModalWidget());
        // Clicking before the record exists would leave nothing open to check, so the timer waits
        // for the form, its visible button and the open attempt together.
        if (!form || !form->lblButtons_Vazgec->isVisible() || !Open())
            return;
        // Stopped before the click, which may run more events and would let the timer fire a
        // second time.
        poll->stop();
        // Deleted later because this code still runs in the timer's own signal.
        poll->deleteLater();
        QTest::mouseClick(form->lblButtons_Vazgec, Qt::LeftButton);
    });
    poll->start(10);
    TBankaPOSSonucu sonuc;
    EXPECT_FALSE(TformPOSDevicePrint::BankaPOSIslemi(19.99, 0, 0, sonuc, kSale));
    EXPECT_TRUE(sonuc.pbl_strAuthCode.isEmpty());
    EXPECT_EQ(m_messages.Texts(), QStringList{DeviceWaitForm::BelgeAcikKaldiMetni()});
    ASSERT_TRUE(Open()) << "the record stays open";

    // The abandoned worker is still waiting for the delayed answer. The checks below mean
    // something only once it has received it and finished.
    ASSERT_TRUE(
        QTest::qWaitFor([] { return DeviceWaitForm::BirakilanCalisanSayisi() == 0; }, 20000));
    EXPECT_EQ(Done().value(S("charges")).toInt(), 1);
    EXPECT_TRUE(Open()) << "an answer after the cashier left is not booked";

    m_messages.Clear();
    Terminal(R"({"resultPolls": 1})");
    ASSERT_TRUE(TformPOSDevicePrint::BankaPOSIslemi(19.99, 0, 0, sonuc, kSale))
        << Error().toStdString();
    EXPECT_EQ(sonuc.pbl_strAuthCode, S("A1B2"));
    EXPECT_EQ(sonuc.pbl_strReferenceNumber, S("000123"));
    // Still the one command from the first call: the second call found the charge instead of
    // making another.
    EXPECT_EQ(Commands("AUTHORIZE").size(), 1);
    EXPECT_EQ(Done().value(S("charges")).toInt(), 1);
    EXPECT_FALSE(Open());
    EXPECT_TRUE(m_messages.All().isEmpty());
}

// The TEST_P bodies above are run through this instantiation; without it they would not be
// executed.
RUVO_ENGINE_TEST_SUITE(AshburnTest);

// --- the texts of the terminal and the slip ---------------------------------

TEST(AshburnTexts, ReceiptsAreCleanedOfThePrinterCodes)
{
    // The new-line code becomes CR LF, and the C after the `\cl` code is dropped together with the
    // codes.
    EXPECT_EQ(AshburnFisiniTemizle(S("A\\nB\\clC\\mc"), true), S("A\r\nB"));
    EXPECT_EQ(AshburnFisiniTemizle(S("\\mc\\imRANDOM.IMG\\blKASSİR QƏBZİ\\nX"), true), S("\r\nX"));
    // With false the heading KASSİR QƏBZİ stays; with true, in the check above, it is removed
    // along with the image name.
    EXPECT_EQ(AshburnFisiniTemizle(S("KASSİR QƏBZİ\\nX"), false), S("KASSİR QƏBZİ\r\nX"));
    // Single backslashes survive parsing; escaped quotes stay quotes.
    JsonValue v;
    // `\m` is not a valid JSON escape, so the event text has to be prepared before it is parsed.
    // `\n` also stays a backslash and an n, because it is a printer code here and not a line
    // break.
    ASSERT_TRUE(JsonReader::Parse(AshburnOlayMetniniHazirla(S(R"({"t":"a\mc \"q\" \n b"})")), v));
    EXPECT_EQ(v.Find(S("t"))->Text(), S(R"(a\mc "q" \n b)"));
    // Binary fractions make these hard: 0.29 * 100 is slightly under 29 and would be cut to 28,
    // and 1.005 * 100 is slightly under 100.5 and would round to 100 instead of 101.
    const std::pair<double, qint64> amounts[] = {
        {19.99, 1999}, {0.29, 29}, {1.005, 101}, {12.5, 1250}, {0.0, 0}};
    for (const auto &[amount, minor] : amounts)
        EXPECT_EQ(AshburnKurusTutari(amount), minor) << amount;
}

TEST(CardSlipTexts, ResponseLinesGetTheirBilingualLabels)
{
    const QList<TSlipYanitSatiri> rows =
        SlipYanitSatirlari(S("TID: 12345678\r\nRRN: 000123\r\nApproval Code: A1B2\r\n"
                             "  Salam  \r\n\r\nMID: 1 Date: 2024"));
    // Six lines in and six rows out: a blank line keeps its row, with an empty label and value.
    // The loop below indexes by this count.
    ASSERT_EQ(rows.size(), 6);
    const QStringList expected[] = {{S("Terminal ID:"), S("12345678")},
                                    {S("RRN:"), S("000123")},
                                    {S("Təsdiq Kodu:"), S("A1B2")},
                                    {QString(), S("Salam")},
                                    {QString(), QString()},
                                    // Two labels: the later one, the value cut twice.
                                    {S("Tarix:"), S("e: 2024")}};
    for (int i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].TAG, expected[i][0]) << i;
        EXPECT_EQ(rows[i].VALUE, expected[i][1]) << i;
    }
}

TEST(CardSlipTexts, TheSlipDetailHasTwentyTwoFieldsWhateverTheValuesHold)
{
    FormatSettings saved = FormatSettings::Current();
    // The comma is set to show that the slip text does not follow the local format: the amount is
    // still written as 12.5.
    FormatSettings::Current().decimalSeparator = QLatin1Char(',');
    TKrediKartiSlipKaydi k;
    k.KSCODE = 3;
    k.CASHIERCODE = 12;
    k.BRANCHCODE = 1;
    k.DATE_ = QDateTime(QDate(2024, 1, 5), QTime(9, 7, 3));
    k.REFERENCENUMBER = S("000123");
    k.CARDOWNER = S("ALİ;VELİ");
    k.TEXTRESPONSE = S("TID: 1\r\nRRN: 2");
    k.AMOUNT = 12.5;
    k.DOCTYPE = BelgeTipiAdi(0);
    const QString detail = SlipDetayMetni(k, 0);
    // The settings are shared, so they are put back before the first check; a failing ASSERT
    // returns early and would otherwise leave the comma in place.
    FormatSettings::Current() = saved;
    EXPECT_TRUE(detail.startsWith(S("RefNo=000123;3;12;1;20240105 09:07:03;")));
    EXPECT_TRUE(detail.endsWith(S("Perakende Satış Faturası;0;")));
    const QStringList fields = detail.split(QLatin1Char(';'));
    // Twenty-two fields, each ended by a semicolon, split into 23 pieces, the last one empty.
    ASSERT_EQ(fields.size(), 23) << detail.toStdString();
    // A semicolon inside a value would shift the fields after it, so it is written as a comma.
    EXPECT_EQ(fields[6], S("ALİ,VELİ"));
    EXPECT_EQ(fields[10], S("000123"));
    EXPECT_EQ(fields[17], S("12.5"));
    // Line breaks do not separate fields and pass through unchanged.
    EXPECT_EQ(fields[18], S("TID: 1\r\nRRN: 2"));
    // A document type without a name gives an empty text, not an error.
    EXPECT_EQ(BelgeTipiAdi(8), QString());
    EXPECT_EQ(BelgeTipiAdi(7), S("Toptan Satış İade İrsaliyesi"));
}

TEST(CardSlipTexts, DatesAndAddresses)
{
    const QDateTime when(QDate(2024, 1, 5), QTime(9, 7, 3));
    EXPECT_EQ(TarihiSlipMetnineCevir(when), S("20240105 09:07:03"));
    EXPECT_EQ(SlipMetnindenTarihAl(S("20240105 09:07:03")), when);
    // Text in another form throws instead of giving an invalid date, so callers have to expect the
    // exception.
    EXPECT_THROW(SlipMetnindenTarihAl(S("2024-01-05")), std::invalid_argument);
    EXPECT_EQ(SonaEgikCizgiEkle(S("http://10.0.0.1:8080")), S("http://10.0.0.1:8080/"));
    // A slash that is already there is not doubled, while an empty address becomes a single slash.
    EXPECT_EQ(SonaEgikCizgiEkle(S("http://a/")), S("http://a/"));
    EXPECT_EQ(SonaEgikCizgiEkle(QString()), S("/"));
}

} // namespace
