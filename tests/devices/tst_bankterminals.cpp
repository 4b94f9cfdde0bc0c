/*
 * Runs card payments, refunds and end-of-day closings through the till's own entry points and
 * compares what comes back with what the simulated terminals were asked. The fixture writes the
 * terminal type into the session, so the same wait form, menu and end-of-day call reach either the
 * HTTP service or the in-process connector. Results are read from four places: the returned
 * fields, the simulator's journal, the attempt and counter rows in the store, and the detailed
 * log. Session, device services and the ECR utility are process-wide, so set-up and tear-down must
 * mirror each other. The plain tests at the end check the text and parsing functions without a
 * database or a terminal.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include "DevsimHttp.h"
#include "ModalHelpers.h"
#include "ScriptedMessages.h"
#include "TestFixtures.h"

#include "Connections.h"
#include "DevicePorts.h"
#include "DeviceRegistration.h"
#include "DeviceTiming.h"
#include "ECRUtility.h"
#include "net/HttpExchange.h"
#include "JsonReader.h"
#include "Session.h"
#include "UnitEftPosOperationsMenu.h"
#include "ZCounters.h"
#include "app/Deployment.h"
#include "DeviceAttempts.h"
#include "bank/Ashburn.h"
#include "bank/BankAttempt.h"
#include "bank/BankEndOfDay.h"
#include "bank/CardSlip.h"
#include "bank/DualConnector.h"
#include "bank/DualConnectorSimulator.h"
#include "bank/Nba.h"
#include "UnitPOSDevicePrint.h"
#include "db/Query.h"

// The NBA terminal against `devsim nba` on 127.0.0.1, the DualConnector
// terminal on its simulator, and the bank payment wait form and end of day
// that choose between the terminals.

namespace {

// Literals here hold Azerbaijani and Turkish letters, so they are decoded as UTF-8; a Latin-1
// conversion would turn them into other characters and the text comparisons would fail.
QString S(const char *text)
{
    return QString::fromUtf8(text);
}

// SetUp stores this under NbaApiKey, the sale test expects it unchanged in the apikey header, and
// the log must not contain it.
const QString kApiKey = S("6f1c2a4e-0b7d-4c1e-9a51-3d2f8e7b9c10");

// What `devsim nba` sends for an approved sale, cleaned: the merchant's lines,
// then the customer's up to the cut.
const QString kNbaReceipt = S("\"PASHA\" BANK\r\nMERCHANT COPY\r\nTOTAL 12.50 AZN\r\n"
                              " CUSTOMER COPY\r\nTHANK YOU");

// The simulator's end-of-day printout as the till prints it.
// The settlement reply is parsed as it comes: its "\n" is the JSON escape.
const QString kNbaEndOfDay = S("END OF DAY\nBATCH 42\r\nSALES 3 37.50 AZN\r\n");

// Compared character for character, so the padding spaces around the centred lines and the CRLF
// endings are part of the expectation, as is the mix of dotted and dotless capitals.
const QString kDualConnectorEndOfDay = S("TERMINAL: T0001234\r\n"
                                         "ODƏNIS: 3\r\n"
                                         "       NƏTICƏLƏRIN YOXLANMASI\r\n"
                                         "       RECONCILIATION OF TOTAL\r\n"
                                         "      YERINƏ YETIRILMISDIR      \r\n"
                                         "           PERFORMED            \r\n"
                                         "    NƏTICƏLƏR UST-USTƏ DUSDU    \r\n"
                                         "      THE RESULTS MATCHED       \r\n"
                                         "CƏMİ: 37.50\r\n");

} // namespace

// The tests lean on the values SetUp plants: cash desk "3", bank day counter 7 and terminal id
// NBA00017. Changing one of them shifts the expected counters (8, 9) and the void or refund
// decision.
class BankTerminals : public EngineTest
{
protected:
    // The base class goes first because the store and the temporary folder used below come from
    // it.
    void SetUp() override
    {
        EngineTest::SetUp();
        // The scale outlives the test, so TearDown puts it back to 1; leaving it out would change
        // the timing of whatever runs next in the same process.
        DeviceTiming::SetScale(0.01);
        // The device menus as the till registers them, without the core's key pictures.
        CihazlariKaydet();
        CihazPortlari().ButonlariHazirla.Fill([](QWidget *) {});
        // A blank session first, so that no terminal setting of an earlier test remains under the
        // fields assigned next.
        Session() = SessionValues{};
        SessionValues &s = Session();
        s.KSCODE = S("3");
        // The trailing slash matters: Log() puts the file name straight behind this folder without
        // adding a separator.
        s.LogFolder = m_folder.File(S("Log/"));
        QDir().mkpath(s.LogFolder);
        SetLocalConnection(&Store());
        SetLocalConnectionSettings(Store().Settings());
        Sql(S("INSERT INTO BV_PARAMETERS (PAYMENTDOCNR, PBLASTTOKEN) VALUES (0, NULL)"));
        // PBZNO is the bank day counter. It starts at 7, so the first successful end of day must
        // give 8, and a refund can be a void only for a payment that carries day 7.
        Sql(S("INSERT INTO BV_GENPARAMS (ZNO, ECRZNO, PBZNO) VALUES (1, 1, 7)"));
        Sql(S("INSERT INTO BV_DESIGN (TYPE_, NAME_) VALUES (16, 'gunsonu')"));
        // End-of-day printouts are collected in place of being printed. The lambda holds the
        // fixture's pointer, so TearDown has to replace the service before the fixture is
        // destroyed.
        KartSlipiYazdirmaServisi().GunSonuYazdir = [this](const TGunSonuBaskisi &b) {
            m_endOfDays << b.Metin;
        };
        // The named refund payment and the current bank operation are global; values left from
        // another test would turn a sale check into a refund or attach it to the wrong document.
        IadeEdilenKartOdemesiniTemizle();
        BankaIsleminiTemizle();
        Deployment::SetValue(S("NbaApiKey"), kApiKey);
        // The state is shared between the fixture and the connectors built from it, so a test can
        // change the scenario beforehand and still read the recorded calls once the connector
        // itself is gone.
        m_dc =
            std::make_shared<TDualConnectorSimulatorDurumu>(TDualConnectorSenaryosu::Varsayilan());
        // The source is a factory: it builds a new connector whenever it is called, and the copied
        // shared pointer keeps the state alive on its own, without reaching through the fixture.
        DualConnectorKaynaginiKur(
            [dc = m_dc] { return std::make_unique<DualConnectorSimulator>(dc); });
        m_u = ECRUtilityOlustur();
    }
    void TearDown() override
    {
        // Undoes SetUp while the store still exists: the local connection points at that store and
        // must be cleared before the base class tears it down.
        m_sim.reset();
        ECRUtilityKaldir();
        DualConnectorKaynaginiKur({});
        // A default-constructed service drops the lambda that captured this fixture.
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
    // ASSERT_TRUE returns from this helper only. A failed statement is recorded as a test failure,
    // but the calling test carries on with its next line.
    void Sql(const QString &sql)
    {
        QString error;
        ASSERT_TRUE(Store().Exec(sql, {}, &error)) << error.toStdString();
    }
    int PBZNo() { return PBZNoGetir(&Store()); }

    // Type 1 selects DualConnector, 3 NBA and 0 no terminal. The port is read from m_sim, so an
    // NBA simulator has to be running before this is called; without one the port stays empty.
    void Terminal(int tip)
    {
        BankaTerminaliAyarlari &b = Session().BankaTerminali;
        b.Tipi = tip;
        b.TERMINALID = S("NBA00017");
        b.CURRCODE = S("944");
        // The limit in seconds behind the poll counts below: at 400 ms a poll, 37 polls cover 14.8
        // s and the 38th brings it to 15.2 s.
        b.EMQDELAY = 15;
        b.OdemeTusNo = 4;
        b.IPNO = S("127.0.0.1");
        b.PORTNO = m_sim ? QString::number(m_sim->Port()) : QString();
        Session().CashBox.DetayliLog = true;
        // Comes after the last field has been set, so that what is published holds the complete
        // terminal settings.
        PublishSession();
    }
    // A fresh `devsim nba` with the scripted replies and the terminal settings.
    void Nba(const QByteArray &scenario = R"({"replies": []})", const QByteArray &settings = {})
    {
        // Replacing the simulator also discards the old one's journal, charge count and
        // transaction numbers. That is why a test that calls Nba() again expects counts from zero
        // and TRN-000001 once more. Terminal(3) must follow, since the port belongs to the new
        // instance.
        m_sim = std::make_unique<DevsimHttp>(scenario, QStringList{}, "nba");
        ASSERT_TRUE(m_sim->Ok()) << m_sim->Errors().toStdString();
        Terminal(3);
        // Settings change how the service behaves (flow, number of polls, receipt shape), while
        // the scenario overrides single HTTP replies. A status other than 204 means the settings
        // were not taken, so the test stops relying on them here.
        if (!settings.isEmpty()) {
            HttpExchange ex;
            ex.SetUrl(m_sim->Url("/__nba"));
            ex.SetBody(settings);
            ASSERT_EQ(ex.Execute().status, 204);
        }
    }
    // Keeps the journal's order, so index 0 is the first request to that path. It needs a running
    // NBA simulator, because m_sim is used without a check.
    QList<QJsonObject> Requests(const char *path) const
    {
        QList<QJsonObject> out;
        for (const QJsonObject &r : m_sim->Journal()) {
            if (r.value(S("path")).toString() == QLatin1String(path))
                out << r;
        }
        return out;
    }
    // Joins the content of the files in the log folder, so a check does not depend on how the log
    // names or splits them. A file that cannot be opened is skipped.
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
    // Gives "code - message" in one string. With both fields empty the result is " - ", which is
    // what the tests expect after a success.
    QString Error() const { return m_u->pbl_strHataKodu + S(" - ") + m_u->pbl_strHataMesaji; }
    // A failed query and an empty result both give an invalid QVariant, so converting it to a
    // number yields 0 and to text an empty string.
    QVariant Value(const QString &sql)
    {
        Query q(Store());
        if (!q.OpenSql(sql) || q.IsEmpty())
            return QVariant();
        return q.FieldByIndex(0).Value();
    }
    // The tests expect 1 once the service itself has approved the transaction and 4 when the
    // cashier's word settled it. An attempt that is not found reads as 0 and matches neither.
    int StateOf(const QString &attempt)
    {
        return Value(S("SELECT STATE FROM BV_DEVICEATTEMPT WHERE GUID = '%1'").arg(attempt))
            .toInt();
    }
    // What the service charged (GET /__nba).
    int Charges() const
    {
        // The default of -1 keeps a failed request or a reply without the field from passing as
        // "nothing charged".
        HttpExchange ex;
        ex.SetUrl(m_sim->Url("/__nba"));
        ex.SetMethod(HttpExchange::Method::Get);
        return QJsonDocument::fromJson(ex.Execute().body).object().value(S("charges")).toInt(-1);
    }

    // Collects the output parameters of the NBA calls; ok holds the call's return value, and the
    // strings may be filled even when it is false, as the receipt of a declined sale is.
    struct NbaResult
    {
        bool ok = false;
        QString status, receipt, trnId, pan, batchDate, batchId, terminalId, merchantId, bankRefNo,
            rrn, responseCode, approvalCode, stan, entryMode;
    };
    // Calls the utility directly, without the wait form, so no message is shown and the error
    // stays in the utility's fields. The amount is not an argument: it travels through
    // pbl_fltBankaTutari and must be set before the call.
    NbaResult NbaPay(double amount, bool refund = false)
    {
        m_u->pbl_fltBankaTutari = amount;
        NbaResult r;
        r.ok = refund ? m_u->fnPashaBankNBAIadeAl(r.status, r.receipt, r.trnId, r.pan, r.batchDate,
                                                  r.batchId, r.terminalId, r.merchantId,
                                                  r.bankRefNo, r.rrn, r.responseCode,
                                                  r.approvalCode, r.stan, r.entryMode)
                      : m_u->fnPashaBankNBAOdemeAl(2, r.status, r.receipt, r.trnId, r.pan,
                                                   r.batchDate, r.batchId, r.terminalId,
                                                   r.merchantId, r.bankRefNo, r.rrn, r.responseCode,
                                                   r.approvalCode, r.stan, r.entryMode);
        return r;
    }

    // Output of a DualConnector payment. The two times stay invalid until the reply's dates have
    // been read, which is how a test sees that reading stopped early.
    struct DcResult
    {
        bool ok = false;
        QString kartNo, sahibi, aid, sonKullanma, auth, ref, hostCode, terminalId, merchantId,
            status, cevap, kartAdi;
        QDateTime sunucu, terminal;
    };
    // Both the amount and the document type go through fields of the utility. The document type
    // decides the operation code, so a value left from an earlier call could turn a payment into a
    // return.
    DcResult DcPay(double amount, quint8 belgeTipi)
    {
        m_u->pbl_fltBankaTutari = amount;
        m_u->pbl_FBankaBelgeTipi = belgeTipi;
        DcResult r;
        r.ok = m_u->BankaPOSOdemeAl(r.kartNo, r.sahibi, r.aid, r.sonKullanma, r.auth, r.ref,
                                    r.hostCode, r.terminalId, r.merchantId, r.status, r.cevap,
                                    r.kartAdi, r.sunucu, r.terminal);
        return r;
    }
    // Starts from the default scenario each time, so changes do not add up: after a call that sets
    // status 53, a call that only alters the host date runs with the default status again.
    void Scenario(const std::function<void(TDualConnectorSenaryosu &)> &change)
    {
        TDualConnectorSenaryosu s = TDualConnectorSenaryosu::Varsayilan();
        change(s);
        m_dc->SenaryoyuDegistir(s);
    }
    QStringList DcCalls() const
    {
        QStringList out;
        for (const TDualConnectorCagrisi &c : m_dc->Cagrilar())
            out << c.ad;
        return out;
    }

    // Null in the DualConnector tests. Terminal() checks for that, Requests() and Charges() do
    // not.
    std::unique_ptr<DevsimHttp> m_sim;
    std::shared_ptr<TDualConnectorSimulatorDurumu> m_dc;
    // A plain pointer that the fixture does not delete: ECRUtilityOlustur creates the object and
    // ECRUtilityKaldir removes it, so the pointer must be fetched again after a removal.
    TECRUtility *m_u = nullptr;
    QStringList m_endOfDays;
    // Records the message boxes the code shows and supplies the scripted answers, so a question to
    // the cashier does not wait for a person.
    ScriptedMessages m_messages;
};

// --- NBA ---------------------------------------------------------------------

TEST_P(BankTerminals, AnNbaSaleIsStartedAndPolledUntilApproved)
{
    Nba();
    const NbaResult r = NbaPay(12.5);
    ASSERT_TRUE(r.ok) << Error().toStdString();
    EXPECT_EQ(Error(), S(" - "));

    const QList<QJsonObject> starts = Requests("/transaction/start");
    ASSERT_EQ(starts.size(), 1);
    // Compared as raw text, including the tab after the comma, because the body is built by hand
    // and not by a JSON writer. The amount goes out in hundredths: 12.5 becomes "1250".
    EXPECT_EQ(starts[0].value(S("body")).toString(),
              S("{\"type\": \"sale\", \t\"amount\": \"1250\"}"));
    EXPECT_EQ(DevsimHttp::Header(starts[0], "apikey"), kApiKey);
    EXPECT_EQ(DevsimHttp::Header(starts[0], "Content-Type"), S("application/json"));
    // Two polls running, the third final.
    const QList<QJsonObject> polls = Requests("/transaction/status");
    ASSERT_EQ(polls.size(), 3);
    EXPECT_EQ(polls[0].value(S("body")).toString(), S("{\"trnid\": \"TRN-000001\"}"));

    EXPECT_EQ(r.status, S("approved"));
    EXPECT_EQ(r.receipt, kNbaReceipt);
    EXPECT_EQ(r.trnId, S("TRN-000001"));
    // The caller gets the full card number. Masking happens on the way to the log, checked below,
    // and on the way to the wait form's result, checked in the wait form test.
    EXPECT_EQ(r.pan, S("4169738812345678"));
    EXPECT_EQ(r.batchDate, S("20261216"));
    EXPECT_EQ(r.batchId, S("42"));
    EXPECT_EQ(r.terminalId, S("NBA00017"));
    EXPECT_EQ(r.merchantId, S("M77001"));
    EXPECT_EQ(r.bankRefNo, S("BR5512"));
    EXPECT_EQ(r.rrn, S("634912000321"));
    EXPECT_EQ(r.responseCode, S("00"));
    EXPECT_EQ(r.approvalCode, S("AP1234"));
    EXPECT_EQ(r.stan, S("000321"));
    EXPECT_EQ(r.entryMode, S("chip"));

    // The log has the traffic, the card number masked, never the API key.
    const QString log = Log();
    for (const char *line :
         {"--- Pasabank NBA Transaction Start ---", "----- Pasabank NBA Transaction End -----",
          "--- Pasabank NBA Status Start ---", "----- Pasabank NBA Status End -----",
          "Gönderilen : {\"type\": \"sale\"", "416973******5678"})
        EXPECT_TRUE(log.contains(S(line))) << line;
    EXPECT_FALSE(log.contains(kApiKey));
    EXPECT_FALSE(log.contains(S("4169738812345678")));

    // A customer receipt that is not an array gives the merchant's lines only.
    Nba(R"({"replies": []})", R"({"customerReceipt": "object"})");
    EXPECT_EQ(NbaPay(12.5).receipt, S("\"PASHA\" BANK\r\nMERCHANT COPY\r\nTOTAL 12.50 AZN\r\n"));
}

TEST_P(BankTerminals, AnNbaSaleFailsAsTheServiceAnswers)
{
    // The settings or scripted replies of a case decide how far the sale gets; the error text
    // shows whether the till regards it as finished or as still open. A 400 on the start ends it,
    // while a 500 leaves it to be asked about later.
    const struct
    {
        const char *name;
        QByteArray scenario;
        QByteArray settings;
        bool ok;
        const char *error;
        // Number of status requests expected. "polls" in the settings counts the replies that
        // still say running: 37 of them make the 38th the final one, just inside the limit. Two
        // busy replies followed by a final one give 3.
        int polls;
        // A null pointer means the full approved receipt, while an empty string means that no
        // receipt may come back.
        const char *receipt;
    } cases[] = {
        {"no transaction id", R"({"replies": []})", R"({"noTrnid": true})", false, "error - busy",
         0, ""},
        {"unknown API key",
         R"({"replies": []})",
         {},
         false,
         "401 - Unauthorized (Access token)",
         0,
         ""},
        {"busy",
         R"({"replies": [{"path": "/transaction/start", "status": 400}]})",
         {},
         false,
         "400 - Busy",
         0,
         ""},
        // A server error may follow a started transaction: its fate stays open.
        {"server error",
         R"({"replies": [{"path": "/transaction/start", "status": 500}]})",
         {},
         false,
         "500 - Kart işleminin sonucu alınamadı. Ödemeyi tekrar başlattığınızda önce POS "
         "cihazından bu işlemin sonucu sorulacaktır.",
         0,
         ""},
        {"declined", R"({"replies": []})", R"({"flow": "decline", "polls": 0})", false,
         "51 - not approved", 1, "DECLINED\r\n51 INSUFFICIENT FUNDS\r\n"},
        // 38 × 400 ms reach the 15 s.
        {"cancelled to the limit", R"({"replies": []})", R"({"flow": "cancel", "polls": 0})", false,
         "-1005 - Sorğu vaxtı bitdı. Ödəniş əməliyyatını təkrarlayın.", 38, ""},
        // Still running at the limit: the next try asks before anything new goes.
        {"running to the limit", R"({"replies": []})", R"({"flow": "running"})", false,
         "-1005 - Kart işleminin sonucu alınamadı. Ödemeyi tekrar başlattığınızda önce POS "
         "cihazından bu işlemin sonucu sorulacaktır.",
         38, ""},
        {"approved on the last poll", R"({"replies": []})", R"({"polls": 37})", true, " - ", 38,
         nullptr},
        // A busy service is asked again; the final status decides.
        {"busy twice",
         R"({"replies": [{"path": "/transaction/status", "status": 400, "times": 2}]})",
         R"({"polls": 0})", true, " - ", 3, nullptr},
    };
    for (const auto &c : cases) {
        Nba(c.scenario, c.settings);
        // The case name is the switch here: renaming the case without this line would send the
        // valid key and the sale would be approved.
        if (QByteArray(c.name) == "unknown API key")
            Deployment::SetValue(S("NbaApiKey"), S("00000000-0000-0000-0000-000000000000"));
        const NbaResult r = NbaPay(3.99);
        // Put back before the checks, so the next case starts with the key the simulator accepts.
        Deployment::SetValue(S("NbaApiKey"), kApiKey);
        EXPECT_EQ(r.ok, c.ok) << c.name;
        EXPECT_EQ(Error(), S(c.error)) << c.name;
        EXPECT_EQ(Requests("/transaction/status").size(), c.polls) << c.name;
        EXPECT_EQ(r.receipt, c.receipt ? S(c.receipt) : kNbaReceipt) << c.name;
    }
}

// A start may charge the card: it goes out once, whatever became of its reply.
// Without its transaction id the service cannot be asked, so the next try puts
// the question to the cashier: Evet books it, Hayır starts a new one.
TEST_P(BankTerminals, AnNbaStartWhoseReplyIsLostIsNeverRepeatedByTheTill)
{
    // Two mebibytes of spaces before an empty object are still valid JSON, so the failure comes
    // from the size of the reply and not from its syntax.
    const QByteArray big = QByteArray(2 * 1024 * 1024, ' ') + "{}";
    const struct
    {
        const char *name;
        // One element of the simulator's reply list. "times": 1 limits the fault to the first
        // start, so a second start reaches the service normally.
        QByteArray entry;
        bool processed; // the service started the transaction
    } cases[] = {
        {"cut before the service read it",
         R"({"path": "/transaction/start", "times": 1, "action": "drop"})", false},
        {"cut on the headers",
         R"({"path": "/transaction/start", "times": 1, "action": "drop-on-headers"})", false},
        {"lost after the start",
         R"({"path": "/transaction/start", "times": 1, "afterService": true, "action": "drop"})",
         true},
        {"cut in its body",
         R"({"path": "/transaction/start", "times": 1, "afterService": true, "action": "drop-mid-body"})",
         true},
        {"after the till's time-out",
         R"({"path": "/transaction/start", "times": 1, "afterService": true, "delayMs": 5000})",
         true},
        {"no JSON",
         R"({"path": "/transaction/start", "times": 1, "status": 200, "body": "<html>"})", false},
        {"over a megabyte",
         "{\"path\": \"/transaction/start\", \"times\": 1, \"status\": 200, \"body\": \"" + big +
             "\"}",
         false},
    };
    for (const auto &c : cases) {
        for (const bool evet : {true, false}) {
            // A processed start answered Hayır would be the cashier's second charge.
            if (c.processed != evet)
                continue;
            Nba("{\"replies\": [" + c.entry + "]}", R"({"polls": 0})");
            BankaIsleminiTemizle();
            // The position of the case becomes the last digit of the document's GUID, 0 for the
            // first and 6 for the seventh, so no case finds the open attempt of another. One digit
            // is all the pattern has room for.
            BankaIslemi().BelgeGuid =
                S("{A0000000-0000-0000-0000-00000000000%1}").arg(int(&c - cases));
            EXPECT_FALSE(NbaPay(12.5).ok) << c.name;
            EXPECT_EQ(m_u->pbl_strHataMesaji, KartSonucuBekleniyorMetni()) << c.name;
            EXPECT_EQ(Requests("/transaction/start").size(), 1) << c.name;
            EXPECT_TRUE(Requests("/transaction/status").isEmpty()) << c.name;
            // The attempt has to be in the store although the start failed; the next try finds it
            // by document, device and operation and so knows that a charge may exist.
            const std::optional<TCihazDenemesi> open =
                AcikDeneme(BankaIslemi().BelgeGuid, S("NBA"), S("SALE"), &Store());
            ASSERT_TRUE(open) << c.name;
            EXPECT_EQ(open->IstekNo, QString()) << c.name;

            m_messages.Clear();
            m_messages.Answer(evet ? mrYes : mrNo);
            TBankaPOSSonucu sonuc;
            EXPECT_TRUE(TformPOSDevicePrint::BankaPOSIslemi(12.5, 0, 0, sonuc, open->BelgeGuid))
                << c.name << Error().toStdString();
            // Exactly one question, and nothing else shown before or after it.
            EXPECT_EQ(m_messages.Texts(),
                      QStringList{KasiyerSorusuMetni(KartSonucuAlinamadiMetni())})
                << c.name;
            // One charge either way. Where the service had processed the lost start, Evet books
            // that charge; where it had not, Hayır sends the second start, and that one is
            // charged.
            EXPECT_EQ(Charges(), 1) << c.name;
            EXPECT_EQ(Requests("/transaction/start").size(), evet ? 1 : 2) << c.name;
            EXPECT_EQ(StateOf(open->Guid), evet ? 4 : 1) << c.name;
            // Booked on the cashier's word it has no numbers; the new start has its own.
            EXPECT_EQ(sonuc.pbl_strDocumentNr, evet ? QString() : S("TRN-000001")) << c.name;
        }
    }
}

TEST_P(BankTerminals, AnNbaTransactionWhoseResultWasNotSeenIsAskedForAndBookedOnce)
{
    const QString guid = S("{B0000000-0000-0000-0000-000000000001}");
    // The result comes after the till's 38 polls.
    Nba(R"({"replies": []})", R"({"polls": 38})");
    BankaIslemi().BelgeGuid = guid;
    NbaResult r = NbaPay(12.5);
    EXPECT_FALSE(r.ok);
    // The limit was reached while the service still said running, so the cashier is told that the
    // result is pending, not that the sale failed.
    EXPECT_EQ(Error(), S("-1005 - ") + KartSonucuBekleniyorMetni());
    ASSERT_TRUE(AcikDeneme(guid, S("NBA"), S("SALE"), &Store()));
    // This time the start's reply did arrive, so its transaction id is stored with the attempt,
    // which lets the next try ask the service and not the cashier.
    EXPECT_EQ(AcikDeneme(guid, S("NBA"), S("SALE"), &Store())->IstekNo, S("TRN-000001"));

    // A new till process: the open transaction is found and asked for.
    ECRUtilityKaldir();
    // The new utility and the cleared operation leave only the stored row to connect this try with
    // the earlier one; the document GUID is set again because it is the search key.
    m_u = ECRUtilityOlustur();
    BankaIsleminiTemizle();
    BankaIslemi().BelgeGuid = guid;
    r = NbaPay(12.5);
    ASSERT_TRUE(r.ok) << Error().toStdString();
    EXPECT_EQ(r.trnId, S("TRN-000001"));
    EXPECT_EQ(r.approvalCode, S("AP1234"));
    EXPECT_EQ(r.rrn, S("634912000321"));
    EXPECT_EQ(r.receipt, kNbaReceipt);
    EXPECT_EQ(Requests("/transaction/start").size(), 1);
    // 38 polls of the first try and a single one now: the 38 running replies are used up, so the
    // 39th request gets the approval.
    EXPECT_EQ(Requests("/transaction/status").size(), 39);
    EXPECT_EQ(Charges(), 1);
    EXPECT_FALSE(AcikDeneme(guid, S("NBA"), S("SALE"), &Store()));
    // The booked payment carries the bank day counter, still 7 as no end of day has run. A later
    // refund compares this number to decide between void and refund.
    EXPECT_EQ(BankaIslemi().PBZNo, 7);

    // Still running when asked: nothing new goes, the cashier hears why.
    Nba(R"({"replies": []})", R"({"polls": 60})");
    const QString other = S("{B0000000-0000-0000-0000-000000000002}");
    BankaIslemi().BelgeGuid = other;
    EXPECT_FALSE(NbaPay(12.5).ok);
    // The first try uses 38 of the 60 running replies. The second must give up within the
    // remaining 22; a full round of 38 polls would reach the approval.
    EXPECT_FALSE(NbaPay(12.5).ok);
    EXPECT_EQ(m_u->pbl_strHataMesaji, OncekiKartIslemiSurecekMetni());
    EXPECT_EQ(Requests("/transaction/start").size(), 1);

    // A transaction the service does not know was never started: a new one goes.
    Nba(R"({"replies": []})", R"({"polls": 0})");
    const QString unknown = S("{B0000000-0000-0000-0000-000000000003}");
    // Plants an open attempt by hand, as if an earlier run had stored it, with a transaction id
    // that this fresh simulator has not issued.
    TCihazDenemesi d;
    d.BelgeGuid = unknown;
    d.KasaKodu = S("3");
    d.Cihaz = S("NBA");
    d.Islem = S("SALE");
    d.IstekNo = S("TRN-999999");
    d.Tutar = 12.5;
    QString error;
    ASSERT_TRUE(DenemeyiKaydet(d, error, &Store())) << error.toStdString();
    BankaIslemi().BelgeGuid = unknown;
    r = NbaPay(12.5);
    ASSERT_TRUE(r.ok) << Error().toStdString();
    EXPECT_EQ(r.trnId, S("TRN-000001"));
    // The planted row itself is reused: it ends as approved and its request number is replaced by
    // that of the new start, so no second row is needed for the document.
    EXPECT_EQ(StateOf(d.Guid), 1);
    EXPECT_EQ(
        Value(S("SELECT REQUESTNO FROM BV_DEVICEATTEMPT WHERE GUID = '%1'").arg(d.Guid)).toString(),
        S("TRN-000001"));
}

TEST_P(BankTerminals, AnNbaStatusWithAnotherAmountIsNotBooked)
{
    const QString guid = S("{C0000000-0000-0000-0000-000000000001}");
    // The service reports 999 hundredths, 9.99, for a sale started with 12.5. The 38 running
    // replies make sure the first try ends before it sees a final status.
    Nba(R"({"replies": []})", R"({"polls": 38, "statusAmount": "999"})");
    BankaIslemi().BelgeGuid = guid;
    EXPECT_FALSE(NbaPay(12.5).ok);
    m_messages.Clear();
    TBankaPOSSonucu sonuc;
    // The second try gets the final status, finds the other amount and refuses to book it. The
    // attempt stays open and no new start goes out, so the conflict is not settled by charging
    // again.
    EXPECT_FALSE(TformPOSDevicePrint::BankaPOSIslemi(12.5, 0, 0, sonuc, guid));
    EXPECT_EQ(m_messages.Texts(), QStringList{CelisenTutarMetni(12.5, 9.99)});
    EXPECT_TRUE(AcikDeneme(guid, S("NBA"), S("SALE"), &Store()));
    EXPECT_EQ(Requests("/transaction/start").size(), 1);
}

TEST_P(BankTerminals, AnNbaRefundIsAVoidOnlyForTheWholePaymentOfTheSameDayAndTerminal)
{
    // Nothing named to refund: a clear message, nothing sent.
    Nba();
    // With the refund details cleared, the call has to stop before any request: the empty journal
    // proves that not even a start was tried.
    EXPECT_FALSE(NbaPay(10, true).ok);
    EXPECT_EQ(m_u->pbl_strHataMesaji, IadeEdilecekKartOdemesiYokMesaji());
    EXPECT_TRUE(m_sim->Journal().isEmpty());

    // Measured against a payment of 25 on day 7 at NBA00017. Only a match in amount, day and
    // terminal gives a void. 25.004 still counts as the whole amount because both are 2500 in
    // hundredths; 10.5, day 6 or terminal NBA00099 each turn it into a refund.
    const struct
    {
        int pbzNo;
        const char *terminal;
        double amount;
        const char *type;
    } cases[] = {
        {7, "NBA00017", 25.0, "void"},   {7, "NBA00017", 25.004, "void"},
        {7, "NBA00017", 10.5, "refund"}, {6, "NBA00017", 25.0, "refund"},
        {7, "NBA00099", 25.0, "refund"},
    };
    for (const auto &c : cases) {
        Nba(R"({"replies": []})", R"({"polls": 0})");
        // A reference to the global refund details, so these assignments are what the payment call
        // reads. STAN, RRN and approval code go into the body for void and refund alike.
        TIadeEdilenKartOdemesi &i = IadeEdilenKartOdemesi();
        i.PBZNo = c.pbzNo;
        i.TerminalId = S(c.terminal);
        i.Amount = 25;
        i.RRN = S("634912000111");
        i.STAN = S("000111");
        i.ApprovalCode = S("AP0001");
        const NbaResult r = NbaPay(c.amount, true);
        EXPECT_TRUE(r.ok) << c.type << Error().toStdString();
        EXPECT_EQ(Requests("/transaction/start").value(0).value(S("body")).toString(),
                  S("{\"type\": \"%1\", \t\"amount\": \"%2\", \t\"stan\": \"000111\", \t\"rrn\": "
                    "\"634912000111\", \t\"authcode\": \"AP0001\"}")
                      .arg(QLatin1String(c.type), NbaTutarMetni(c.amount)))
            << c.pbzNo << c.terminal << c.amount;
    }
}

TEST_P(BankTerminals, TheNbaEndOfDayRaisesTheBankDayCounter)
{
    Nba();
    QString text;
    ASSERT_TRUE(BankaTerminaliGunsonuAl(text)) << Error().toStdString();
    EXPECT_EQ(text, kNbaEndOfDay);
    // The counter moves from 7 to 8 only through a settlement that succeeded; the declined one
    // further down leaves it where it was.
    EXPECT_EQ(PBZNo(), 8);
    EXPECT_EQ(Requests("/settlement/start").value(0).value(S("body")).toString(), S("{}"));
    EXPECT_TRUE(Log().contains(S("----- Pasabank NBA Settlement End -----")));

    // A cut connection is tried again.
    Nba(R"({"replies": [{"path": "/settlement/start", "action": "drop", "times": 1}]})");
    ASSERT_TRUE(BankaTerminaliGunsonuAl(text)) << Error().toStdString();
    // Unlike a payment start, a settlement is sent again by itself after a dropped connection: two
    // requests, one retry in the log, and still just one step of the counter.
    EXPECT_EQ(Requests("/settlement/start").size(), 2);
    EXPECT_TRUE(Log().contains(S("----- Pasabank NBA Settlement Retry (1) -----")));
    EXPECT_EQ(PBZNo(), 9);

    Nba(R"({"replies": []})", R"({"settlement": "decline"})");
    EXPECT_FALSE(BankaTerminaliGunsonuAl(text));
    EXPECT_EQ(Error(), S("batch open - not approved"));
    EXPECT_EQ(PBZNo(), 9);

    // A counter that could not be stored is no finished end of day.
    Nba();
    // Must stay the last part of this test: once the table is gone, the counter can be neither
    // read nor written. The settlement itself succeeds here, so the error comes from storing.
    Sql(S("DROP TABLE BV_GENPARAMS"));
    EXPECT_FALSE(BankaTerminaliGunsonuAl(text));
    EXPECT_EQ(m_u->pbl_strHataMesaji, BankaGunSonuSayaciYazilamadiMetni());
}

// --- DualConnector -----------------------------------------------------------

TEST_P(BankTerminals, ADualConnectorPaymentSendsItsRequestAndReadsTheResponse)
{
    Terminal(1);
    // Document types 2, 3, 6 and 7 are sent as operation 4, the others as operation 1. The list
    // covers 0 to 7, so a type moved to the wrong group shows up here.
    const struct
    {
        quint8 belgeTipi;
        int operation;
    } cases[] = {{0, 1}, {1, 1}, {2, 4}, {3, 4}, {4, 1}, {5, 1}, {6, 4}, {7, 4}};
    for (const auto &c : cases) {
        m_dc->SenaryoyuDegistir(TDualConnectorSenaryosu::Varsayilan());
        // The recorded calls keep growing through the loop, as changing the scenario does not
        // clear them; the slice from this position holds just the current payment.
        const int before = m_dc->Cagrilar().size();
        const DcResult r = DcPay(12.5, c.belgeTipi);
        ASSERT_TRUE(r.ok) << Error().toStdString();
        const QList<TDualConnectorCagrisi> calls = m_dc->Cagrilar().mid(before);
        ASSERT_EQ(calls.size(), 3);
        EXPECT_EQ(calls[0].ad, S("init"));
        EXPECT_EQ(calls[1].ad, S("exchange"));
        EXPECT_EQ(calls[2].ad, S("release"));
        EXPECT_EQ(calls[1].zamanAsimi, 180000);
        // The whole map is compared, so a field sent in addition fails the test just as a missing
        // one does.
        const QMap<int, QVariant> expected{{SaAlan::OperationCode, c.operation},
                                           {SaAlan::Amount, S("1250")},
                                           {SaAlan::Currency, S("944")},
                                           {SaAlan::TerminalId, S("NBA00017")}};
        EXPECT_EQ(calls[1].istek, expected) << int(c.belgeTipi);
    }
    const DcResult r = DcPay(12.5, 0);
    EXPECT_EQ(r.kartNo, S("**** **** **** **** 1111"));
    EXPECT_EQ(r.sonKullanma, S("25/12"));
    EXPECT_EQ(r.kartAdi, S("VISA"));
    EXPECT_EQ(r.sahibi, S("AYSEL MAMMADOVA"));
    EXPECT_EQ(r.aid, S("A0000000031010"));
    EXPECT_EQ(r.terminalId, S("T0001234"));
    EXPECT_EQ(r.auth, S("A1B2C3"));
    EXPECT_EQ(r.ref, S("634912000123"));
    EXPECT_EQ(r.hostCode, S("00"));
    EXPECT_EQ(r.merchantId, S("M0042"));
    EXPECT_EQ(r.status, S("Onaylandı."));
    EXPECT_EQ(r.cevap, S("APPROVED"));
    // Server and terminal time differ by two seconds, so swapping the two fields would be noticed.
    EXPECT_EQ(r.sunucu, QDateTime(QDate(2026, 12, 16), QTime(15, 30, 45)));
    EXPECT_EQ(r.terminal, QDateTime(QDate(2026, 12, 16), QTime(15, 30, 47)));
}

TEST_P(BankTerminals, ADualConnectorPaymentFailsWithTheLinksOrTheTerminalsReason)
{
    Terminal(1);
    const struct
    {
        const char *name;
        std::function<void(TDualConnectorSenaryosu &)> change;
        const char *error;
        // Release is expected in every case, even when there is no packet or init fails; a path
        // that returns early without releasing would fail here. Exchange may appear only after a
        // successful init.
        QStringList calls;
    } cases[] = {
        {"no packet",
         [](TDualConnectorSenaryosu &s) { s.PaketYok = true; },
         "-1 - COM init error",
         {S("release")}},
        {"init",
         [](TDualConnectorSenaryosu &s) {
             s.InitSonucu = 1;
             s.HataKodu = 2001;
         },
         "2001 - Terminal not connected",
         {S("init"), S("release")}},
        {"exchange",
         [](TDualConnectorSenaryosu &s) {
             s.ExchangeSonucu = 5;
             s.HataKodu = 3005;
             s.HataMetni = S("Timeout");
         },
         "3005 - Timeout",
         {S("init"), S("exchange"), S("release")}},
        {"status 53",
         [](TDualConnectorSenaryosu &s) { s.Yanit[SaAlan::Status] = 53; },
         "53 - Ödeme alınamadı.",
         {S("init"), S("exchange"), S("release")}},
        {"status 16",
         [](TDualConnectorSenaryosu &s) { s.Yanit[SaAlan::Status] = 16; },
         "16 - Reddedildi.",
         {S("init"), S("exchange"), S("release")}},
        {"status 17",
         [](TDualConnectorSenaryosu &s) { s.Yanit[SaAlan::Status] = 17; },
         "17 - Onaylandı (Çevrimdışı).",
         {S("init"), S("exchange"), S("release")}},
        {"status 99",
         [](TDualConnectorSenaryosu &s) {
             // A status without a text of its own shows the terminal's response text, whereas 53
             // or 16 use the till's wording whatever the terminal says.
             s.Yanit[SaAlan::Status] = 99;
             s.Yanit[SaAlan::ResponseText] = S("CARD BLOCKED");
         },
         "99 - CARD BLOCKED",
         {S("init"), S("exchange"), S("release")}},
    };
    for (const auto &c : cases) {
        Scenario(c.change);
        const int before = m_dc->Cagrilar().size();
        const DcResult r = DcPay(5, 0);
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_EQ(Error(), S(c.error)) << c.name;
        QStringList calls;
        for (const TDualConnectorCagrisi &call : m_dc->Cagrilar().mid(before))
            calls << call.ad;
        EXPECT_EQ(calls, c.calls) << c.name;
    }
    // A declined payment still returns what the terminal said.
    Scenario([](TDualConnectorSenaryosu &s) { s.Yanit[SaAlan::Status] = 53; });
    EXPECT_EQ(DcPay(5, 0).kartNo, S("**** **** **** **** 1111"));

    // A host date that is no date ends the reading; what came before it stays.
    Scenario([](TDualConnectorSenaryosu &s) { s.Yanit[SaAlan::HostDate] = S("2026-12-16"); });
    const DcResult r = DcPay(5, 0);
    // The payment counts as approved although the date is malformed: status decides the result,
    // and the dates are only extra information. The terminal time is missing too, despite its
    // valid default, because it is read after the host date.
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.cevap, S("APPROVED"));
    EXPECT_FALSE(r.sunucu.isValid());
    EXPECT_FALSE(r.terminal.isValid());

    // Without a component there is nothing to talk to.
    DualConnectorKaynaginiKur({});
    EXPECT_FALSE(DcPay(5, 0).ok);
    EXPECT_EQ(Error(), S("-1 - COM init error"));
}

TEST_P(BankTerminals, TheDualConnectorEndOfDayPrintsBilingually)
{
    Terminal(1);
    QString text;
    ASSERT_TRUE(BankaTerminaliGunsonuAl(text)) << Error().toStdString();
    EXPECT_EQ(text, kDualConnectorEndOfDay);
    EXPECT_EQ(PBZNo(), 8);
    ASSERT_EQ(m_dc->Cagrilar().size(), 3);
    // The end of day is operation 59 and carries no amount; sending one would make the maps
    // differ.
    const QMap<int, QVariant> expected{{SaAlan::OperationCode, 59},
                                       {SaAlan::Currency, S("944")},
                                       {SaAlan::TerminalId, S("NBA00017")}};
    EXPECT_EQ(m_dc->Cagrilar()[1].istek, expected);

    // The end of day has its own reply in the scenario, separate from the one for payments. Its
    // failure must leave the counter at 8, the value the first run stored.
    Scenario([](TDualConnectorSenaryosu &s) { s.GunsonuYaniti[SaAlan::Status] = 34; });
    EXPECT_FALSE(BankaTerminaliGunsonuAl(text));
    EXPECT_EQ(Error(), S("34 - Bağlantı kurulamadı"));
    EXPECT_EQ(PBZNo(), 8);
}

// --- the wait form and the menu ----------------------------------------------

TEST_P(BankTerminals, TheWaitFormRunsTheConfiguredTerminalAndFillsTheSlots)
{
    // NBA: approved, its own values in the slots.
    Nba(R"({"replies": []})", R"({"polls": 0})");
    // Reused for the following calls on purpose: a slot that a run does not overwrite would still
    // show the previous payment's value.
    TBankaPOSSonucu sonuc;
    ASSERT_TRUE(TformPOSDevicePrint::BankaPOSIslemi(12.5, 0, 0, sonuc)) << Error().toStdString();
    EXPECT_EQ(sonuc.pbl_strKrediKartNo, S("416973******5678"));
    // NBA supplies no card holder or AID, so these two slots carry the batch id and the STAN. Code
    // that reads them has to know which terminal filled them.
    EXPECT_EQ(sonuc.pbl_strKartSahibi, S("42"));
    EXPECT_EQ(sonuc.pbl_strAID, S("000321"));
    EXPECT_EQ(sonuc.pbl_strAuthCode, S("AP1234"));
    EXPECT_EQ(sonuc.pbl_strReferenceNumber, S("634912000321"));
    EXPECT_EQ(sonuc.pbl_strResponseCodeHost, S("00"));
    EXPECT_EQ(sonuc.pbl_strTerminalID, S("NBA00017"));
    EXPECT_EQ(sonuc.pbl_strMerchantID, S("M77001"));
    EXPECT_EQ(sonuc.pbl_strStatus, S("approved"));
    EXPECT_EQ(sonuc.pbl_strGelenCevap, kNbaReceipt);
    EXPECT_EQ(sonuc.pbl_strKartAdi, QString());
    EXPECT_EQ(sonuc.pbl_strDocumentNr, S("TRN-000001"));
    EXPECT_TRUE(m_messages.All().isEmpty());

    // A declined NBA payment still fills the slots and is shown.
    Nba(R"({"replies": []})", R"({"flow": "decline", "polls": 0})");
    EXPECT_FALSE(TformPOSDevicePrint::BankaPOSIslemi(12.5, 0, 0, sonuc));
    EXPECT_EQ(sonuc.pbl_strStatus, S("not approved"));
    EXPECT_EQ(sonuc.pbl_strGelenCevap, S("DECLINED\r\n51 INSUFFICIENT FUNDS\r\n"));
    EXPECT_EQ(sonuc.pbl_strDocumentNr, S("TRN-000001"));
    EXPECT_EQ(m_messages.Texts(), QStringList{S("51 - not approved")});

    // A return on NBA is a refund.
    m_messages.Clear();
    Nba(R"({"replies": []})", R"({"polls": 0})");
    // Naming just the RRN is enough to get past the "nothing to refund" stop. Amount, day and
    // terminal are not given, so the request is a refund and not a void.
    IadeEdilenKartOdemesi().RRN = S("634912000111");
    EXPECT_TRUE(TformPOSDevicePrint::BankaPOSIslemi(12.5, 2, 0, sonuc));
    EXPECT_TRUE(Requests("/transaction/start")
                    .value(0)
                    .value(S("body"))
                    .toString()
                    .startsWith(S("{\"type\": \"refund\"")));

    // DualConnector: the card payment for a return sends the refund code.
    m_sim.reset();
    Terminal(1);
    ASSERT_TRUE(TformPOSDevicePrint::BankaPOSIslemi(12.5, 2, 0, sonuc));
    EXPECT_EQ(m_dc->Cagrilar().value(1).istek.value(SaAlan::OperationCode).toInt(), 4);
    EXPECT_EQ(sonuc.pbl_strKrediKartNo, S("**** **** **** **** 1111"));
    EXPECT_EQ(sonuc.pbl_strKartSonKullanimTarihi, S("25/12"));
    EXPECT_EQ(sonuc.pbl_strKartAdi, S("VISA"));
    EXPECT_EQ(sonuc.pbl_strTerminalID, S("T0001234"));
    EXPECT_EQ(sonuc.pbl_dtSunucuTarihi, QDateTime(QDate(2026, 12, 16), QTime(15, 30, 45)));
    // The NBA runs above left TRN-000001 here; DualConnector has no such number, so the slot must
    // come back empty.
    EXPECT_EQ(sonuc.pbl_strDocumentNr, QString());
    Scenario([](TDualConnectorSenaryosu &s) { s.Yanit[SaAlan::Status] = 53; });
    EXPECT_FALSE(TformPOSDevicePrint::BankaPOSIslemi(12.5, 0, 0, sonuc));
    EXPECT_EQ(m_messages.Texts(), QStringList{S("53 - Ödeme alınamadı.")});

    // No terminal: the form closes, nothing approved, nothing run.
    m_messages.Clear();
    // Taken before the terminal is switched off, to show that the connector is not touched at all
    // when type 0 is set.
    const int calls = m_dc->Cagrilar().size();
    Terminal(0);
    EXPECT_FALSE(TformPOSDevicePrint::BankaPOSIslemi(12.5, 0, 0, sonuc));
    EXPECT_EQ(m_dc->Cagrilar().size(), calls);
    EXPECT_TRUE(m_messages.All().isEmpty());
}

TEST_P(BankTerminals, TheSimulatorIsChosenBySetting)
{
    // Takes away the fixture's own source, so the connector can only come from the setting made
    // below.
    DualConnectorKaynaginiKur({});
    Terminal(1);
    const QString journal = m_folder.File(S("dc.jsonl"));
    QFile scenario(m_folder.File(S("dc.json")));
    ASSERT_TRUE(scenario.open(QIODevice::WriteOnly));
    // Fields are keyed by their number written as text. Giving "15" the value 53 makes the payment
    // end with the message for status 53.
    scenario.write(QJsonDocument(QJsonObject{{S("response"), QJsonObject{{S("15"), 53}}},
                                             {S("journal"), journal}})
                       .toJson());
    // Closing writes the buffered text to disk; the simulator must find the complete file when the
    // payment starts it.
    scenario.close();
    Deployment::SetValue(S("DualConnectorSimulator"), S("dc.json"));
    TBankaPOSSonucu sonuc;
    EXPECT_FALSE(TformPOSDevicePrint::BankaPOSIslemi(7, 0, 0, sonuc));
    EXPECT_EQ(m_messages.Texts(), QStringList{S("53 - Ödeme alınamadı.")});
    QFile lines(journal);
    ASSERT_TRUE(lines.open(QIODevice::ReadOnly));
    // The journal holds one JSON object per line. Without trimming, the final newline would add an
    // empty fourth element.
    const QList<QByteArray> calls = lines.readAll().trimmed().split('\n');
    ASSERT_EQ(calls.size(), 3);
    const QJsonObject exchange = QJsonDocument::fromJson(calls[1]).object();
    EXPECT_EQ(exchange.value(S("call")).toString(), S("exchange"));
    // The amount in hundredths, as text: 7 becomes "700".
    EXPECT_EQ(exchange.value(S("request")).toObject().value(S("38")).toString(), S("700"));
}

TEST_P(BankTerminals, TheEftPosMenuTakesTheEndOfDayOfEveryTerminal)
{
    // The order is part of the test: DualConnector closes first and NBA second, which fixes the
    // order of the printouts and the numbers 8 and 9 below.
    for (int tip : {1, 3}) {
        if (tip == 3)
            Nba();
        else
            Terminal(1);
        // Has to be prepared before the menu opens, since the menu call does not return until the
        // menu is closed. The second tap closes it; without that tap the test would hang.
        AnswerModal([](QWidget *menu) {
            Tap(menu, "lblMenu_BankaGunsonu");
            Tap(menu, "lblMenu_Cikis");
        });
        TformEftPosOperationsMenu::IslemlerMenusu();
    }
    EXPECT_TRUE(m_messages.All().isEmpty()) << m_messages.Texts().join(S("|")).toStdString();
    EXPECT_EQ(m_endOfDays, (QStringList{kDualConnectorEndOfDay, kNbaEndOfDay}));
    Query q(Store());
    ASSERT_TRUE(q.OpenSql(S("SELECT ZNO FROM BV_CLOSURE WHERE TYPE_ = 1 ORDER BY LOGICALREF")));
    QList<int> numbers;
    for (; !q.Eof(); q.Next())
        numbers << q.FieldByName(S("ZNO")).AsInteger();
    // Both terminals share one counter: 7 goes to 8 with the first closing and to 9 with the
    // second, and each leaves its own closure row.
    EXPECT_EQ(numbers, (QList<int>{8, 9}));
}

// Supplies the parameters for the TEST_P bodies above, which GoogleTest does not run without an
// instantiation. The plain tests below need none.
RUVO_ENGINE_TEST_SUITE(BankTerminals);

// --- the texts of the terminals ----------------------------------------------

TEST(NbaTexts, RequestsAmountsAndReceipts)
{
    EXPECT_EQ(NbaIstekGovdesi({{S("type"), S("sale")}, {S("amount"), S("1250")}}),
              S("{\"type\": \"sale\", \t\"amount\": \"1250\"}"));
    EXPECT_EQ(NbaIstekGovdesi({}), S("{}"));
    // Values are escaped.
    EXPECT_EQ(NbaIstekGovdesi({{S("trnid"), S("a\"b")}}), S("{\"trnid\": \"a\\\"b\"}"));
    // Chosen for binary rounding: 0.29 * 100 is slightly under 29 and 19.99 * 100 slightly under
    // 1999, so cutting off would lose a unit. 1.005 is stored just below its decimal value, yet
    // must round up to 101.
    const std::pair<double, const char *> amounts[] = {
        {12.5, "1250"}, {0.29, "29"}, {1.005, "101"}, {19.99, "1999"}, {100, "10000"}};
    for (const auto &[amount, text] : amounts)
        EXPECT_EQ(NbaTutarMetni(amount), S(text)) << amount;

    // Lines in the logo font are dropped, even with spaces around the name. Inside a line, \n
    // becomes a line end, \mc and \bl vanish, and \cl ends the text, so "C" is lost and no line
    // end follows. The cashier heading and the image code leave just an empty line. Input that is
    // not a JSON array adds nothing.
    const struct
    {
        QStringList arrays;
        const char *text;
    } receipts[] = {
        {{S(R"([{"font":"logo","line":"X"},{"font":"normal","line":"A\\nB\\clC"}])")}, "A\r\nB"},
        {{S(R"([{"font":" logo ","line":"X"},{"line":"\\mcA\\bl"}])"), S(R"([{"line":"B"}])")},
         "A\r\nB\r\n"},
        {{S(R"({"font":"normal","line":"A"})"), S(""), S("not json")}, ""},
        {{S(R"([{"line":"KASSİR QƏBZİ\\imRANDOM.IMG"}])")}, "\r\n"},
    };
    for (const auto &r : receipts)
        EXPECT_EQ(NbaFisMetni(r.arrays), S(r.text)) << r.arrays.join(S("|")).toStdString();

    // Receipt codes survive the status reply's parse; escaped quotes stay quotes.
    JsonValue v;
    // \m and \c are not valid JSON escapes, so the raw reply would not parse. The preparation has
    // to protect those backslashes but leave \" alone, or the string would end at the first inner
    // quote.
    ASSERT_TRUE(JsonReader::Parse(NbaDurumMetniniHazirla(S(R"({"l":"\mc \"q\" \cl"})")), v));
    EXPECT_EQ(v.Find(S("l"))->Text(), S(R"(\mc "q" \cl)"));
}

TEST(DualConnectorTexts, PrintoutCardAndDates)
{
    // The first line with a label wins, so the two LATER lines change nothing. Values are cut at a
    // fixed column: for AID that is the fifth character, which gives "A000" on an unindented line
    // but "D: A000" here, where two spaces push the label to the right.
    const TDualConnectorFisAlanlari f = DualConnectorFisiniOku(
        S("KART: VISA \r\nKARTIN SAHÍBÍ: AYSEL M\r\n  AID: A000\r\nTERMÍNAL: T1\r\n"
          "~0xDA^^\r\nKART: LATER\r\nAID: LATER\r\n")
            .toLatin1());
    EXPECT_EQ(f.kartAdi, S("VISA"));
    EXPECT_EQ(f.kartSahibi, S("AYSEL M"));
    // Positions count from the line's start, wherever the label is.
    EXPECT_EQ(f.aid, S("D: A000"));
    EXPECT_EQ(f.terminalId, S("T1"));
    // A line without its carriage return is not examined.
    EXPECT_EQ(DualConnectorFisiniOku(QByteArray("KART: VISA")).kartAdi, QString());
    // Line feeds are left out of the line.
    EXPECT_EQ(DualConnectorFisiniOku(QByteArray("KART:MC\nX\r")).kartAdi, S("MCX"));

    // The mask has a fixed length and does not follow the number's. Surrounding spaces are removed
    // first, otherwise the last four characters of the second number would include one; a number
    // shorter than four is shown whole.
    const std::pair<const char *, const char *> cards[] = {
        {"4111111111111111", "**** **** **** **** 1111"},
        {"  5555444433332222 ", "**** **** **** **** 2222"},
        {"12", "**** **** **** **** 12"},
    };
    for (const auto &[number, masked] : cards)
        EXPECT_EQ(DualConnectorKartNoMaskele(S(number)), S(masked));
    EXPECT_EQ(DualConnectorSonKullanmaTarihi(S("2512")), S("25/12"));

    // An invalid expected value also means that the function must return false. The rejected texts
    // are 29 February in a non-leap year, one digit too few, the right length of 14 with
    // characters that are not digits, and an empty string.
    const std::pair<const char *, QDateTime> dates[] = {
        {"20261216153045", QDateTime(QDate(2026, 12, 16), QTime(15, 30, 45))},
        {"20240229000000", QDateTime(QDate(2024, 2, 29), QTime(0, 0))},
        {"20230229000000", QDateTime()},
        {"2026121615304", QDateTime()},
        {"2026-12-16 15:", QDateTime()},
        {"", QDateTime()},
    };
    for (const auto &[text, expected] : dates) {
        QDateTime out;
        EXPECT_EQ(DualConnectorTarihiOku(S(text), out), expected.isValid()) << text;
        EXPECT_EQ(out, expected) << text;
    }

    // Known codes have a fixed text; an unknown one, such as 2, passes the given text through.
    const std::pair<int, const char *> payment[] = {{1, "Onaylandı."},
                                                    {16, "Reddedildi."},
                                                    {17, "Onaylandı (Çevrimdışı)."},
                                                    {34, "Bağlantı kurulamadı."},
                                                    {53, "Ödeme alınamadı."},
                                                    {2, "metin"}};
    for (const auto &[code, text] : payment)
        EXPECT_EQ(DualConnectorOdemeDurumMetni(code, S("metin")), S(text)) << code;
    // The end of day has its own wording, without the closing full stop, so the two tables cannot
    // be merged without changing what the cashier sees.
    const std::pair<int, const char *> endOfDay[] = {{1, "Onaylandı"},
                                                     {16, "Reddedildi"},
                                                     {17, "Onaylandı Çevrimdışı"},
                                                     {34, "Bağlantı kurulamadı"},
                                                     {53, "Ödeme ALınamadı"},
                                                     {2, "metin"}};
    for (const auto &[code, text] : endOfDay)
        EXPECT_EQ(DualConnectorGunsonuDurumMetni(code, S("metin")), S(text)) << code;
}

TEST(DualConnectorTexts, TheEndOfDayLines)
{
    const struct
    {
        const char *printout;
        const char *text;
    } cases[] = {
        {"RECONCILIATION OF TOTAL",
         "       NƏTICƏLƏRIN YOXLANMASI\r\n       RECONCILIATION OF TOTAL\r\n"},
        {"   HRS\nA  HRS B\nX HRS\n", "X HRS\r\n"},
        {"1 0xDF^^\r\n~A~B\rC", "AB\r\nC\r\n"},
        {"TERMНNAL ХDЖNНЩ", "TERMINAL ODƏNIS\r\n"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DualConnectorGunsonuMetni(S(c.printout)), S(c.text)) << c.printout;
}
