#include <QJsonDocument>

#include "IntegratorFixture.h"
#include "KolaySoftClient.h"
#include "PostBoxClient.h"
#include "VeribanClient.h"

// A document whose answer was lost goes again; the postbox, Veriban and
// KolaySoft clients judge the answer to that repeat through the run against
// each integrator's stand-in.

namespace {

class IntegratorRepeatTest : public IntegratorRunTest
{
protected:
    void SetUp() override
    {
        IntegratorRunTest::SetUp();
        PostaKutusuOturumunuUnut();
        PostaKutusuGondericileriniKur();
        VeribanGondericisiniKur();
        KolaySoftGondericileriniKur();
    }
    void Point(const QString &address)
    {
        for (const auto &[key, path] :
             {std::pair{"PostBoxServiceAddress", "/PostBoxService.svc"},
              std::pair{"VeribanServiceAddress", "/IntegrationService.svc"},
              std::pair{"KolaySoftInvoiceAddress", "/InvoiceService/InvoiceWS"},
              std::pair{"KolaySoftArchiveAddress", "/EArchiveInvoiceService/EArchiveInvoiceWS"}})
            ASSERT_TRUE(Deployment::SetValue(QLatin1String(key), address + QLatin1String(path)));
    }
};

} // namespace

// A refusal turns into Sent only when two things meet: an earlier send whose answer was lost, and
// a repeat refused as a duplicate of this very document. The cases take away one condition at a
// time.
TEST_P(IntegratorRepeatTest, ARepeatRefusedUnderItsOwnKeyIsBookedOnceAsSent)
{
    const struct
    {
        const char *name; // the stand-in's name
        int type;         // INTEGRATORTYPE
        const char *send; // the operation that carries the document
        const char *code; // the refusal's code field
    } integrators[] = {
        {"postbox", 4, "SendDocument", "0"},
        {"veriban", 3, "TransferSalesInvoiceFile", ""},
        {"kolaysoft", 2, "sendInvoice", "5"},
    };
    enum class Outcome { Sent, Refused, RunEnds };
    // The answer to the repeat; "%1" stands for the document's key, "%2" for it in lower case.
    const struct
    {
        const char *name;
        const char *answer;
        bool lostFirst; // the first send was booked and its answer lost
        Outcome outcome;
        // Read only for Refused, so the other rows leave it null. A Refused row must give a text:
        // null would become an empty string, which any description contains, and the check would
        // pass on everything.
        const char *text; // part of the stored refusal
    } cases[] = {
        {"the service's own duplicate refusal", R"({"answer": "success"})", true, Outcome::Sent,
         nullptr},
        {"a refusal naming the key", R"({"answer": "refusal", "message": "Belge %1 kayıtlı"})",
         true, Outcome::Sent, nullptr},
        {"a fault naming the key in lower case",
         R"({"fault": "soap", "reason": "Duplicate document: %2"})", true, Outcome::Sent, nullptr},
        {"a refusal naming no key",
         R"({"answer": "refusal", "message": "Bu belge daha önce alındı"})", true, Outcome::Refused,
         "Bu belge daha önce alındı"},
        {"a fault naming no key", R"({"fault": "soap", "reason": "Mükerrer gönderim"})", true,
         Outcome::Refused, "Mükerrer gönderim"},
        {"a hang-up on the repeat", R"({"fault": "close"})", true, Outcome::RunEnds, nullptr},
        {"a first send refused under its key",
         R"({"answer": "refusal", "message": "Belge %1 kayıtlı"})", false, Outcome::Refused,
         "kayıtlı"},
    };
    // Counts on across both loops, so the numbers run from EAR2026000000201 to EAR2026000000221
    // and no two passes share a document.
    int n = 0;
    for (const auto &i : integrators) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(i.name) + ": " + c.name);
            // Refused and RunEnds passes leave their document at SendEinv 0. Left open, it could
            // join the next pass's run and upset the counts, which expect a single document.
            MarkAllSent();
            const int ref =
                Add(QStringLiteral("EAR20260000002%1").arg(++n, 2, 10, QLatin1Char('0')));
            // An old refusal is planted so that each outcome shows: Sent must clear it, Refused
            // must put the new text in its place, and RunEnds must leave it as it was.
            SetErrDesc(ref, QStringLiteral("önceki ret"));
            const QString key = Guid(ref);
            QJsonObject answer = QJsonDocument::fromJson(
                                     QString::fromUtf8(c.answer).arg(key, key.toLower()).toUtf8())
                                     .object();
            // Only the refusal answers carry a message; faults carry a reason instead, so they and
            // the plain success get no code.
            if (answer.contains(QStringLiteral("message")))
                answer.insert(QStringLiteral("code"), QLatin1String(i.code));
            QJsonArray answers;
            if (c.lostFirst)
                answers << QJsonObject{{"fault", "booked-reply-lost"}};
            // The closing success is a spare. With a lost first send the list has three entries
            // for two expected sends, otherwise two for one, so a client that sends once too often
            // is caught by the request count below.
            answers << answer << QJsonObject{{"answer", "success"}};
            const QByteArray scenario =
                QJsonDocument(QJsonObject{{"operations", QJsonObject{{i.send, answers}}}})
                    .toJson(QJsonDocument::Compact);
            FakeIntegratorProcess &fake = Start(i.name, scenario);
            // Has to follow Start, which supplies the address. The wrapper stops the test if an
            // assertion inside Point fails.
            ASSERT_NO_FATAL_FAILURE(Point(fake.Address()));
            // The first run has to end unfinished with the document still at 0, or the second run
            // would have no repeat to make.
            if (c.lostFirst) {
                const TEBelgeCalismasi first = Run(i.type);
                ASSERT_FALSE(first.Bitti);
                ASSERT_EQ(SendEinv(ref), 0);
            }
            // Taken after the first run, so the difference computed later covers the judged run
            // alone.
            const int takenBefore = Count(Logs(), key + QStringLiteral(" was refused again"));

            const TEBelgeCalismasi run = Run(i.type);
            EXPECT_EQ(run.Tekrar, c.lostFirst ? 1 : 0);
            const QList<QJsonObject> sends = RequestsFor(QLatin1String(i.send));
            ASSERT_EQ(sends.size(), c.lostFirst ? 2 : 1);
            // With a lost answer the first send already booked the document, so the count must
            // still be 1 after the repeat. In the case without one, the only send is refused and
            // it stays 0.
            EXPECT_EQ(sends.last().value("booked").toInt(), c.lostFirst ? 1 : 0)
                << "the repeat books nothing";
            EXPECT_EQ(Violations(Requests()), QString());
            const int taken =
                Count(Logs(), key + QStringLiteral(" was refused again")) - takenBefore;
            switch (c.outcome) {
            case Outcome::Sent:
                EXPECT_TRUE(run.Bitti) << run.Hata.toStdString();
                EXPECT_EQ(run.Kabul, 1);
                EXPECT_EQ(run.Red, 0);
                EXPECT_EQ(SendEinv(ref), 2);
                EXPECT_EQ(ErrDesc(ref), QString());
                EXPECT_EQ(taken, 1);
                break;
            // Also covers a refusal that names the key when nothing was lost before: Tekrar is 0
            // there, so the refusal stands although its wording matches a Sent case.
            case Outcome::Refused:
                EXPECT_TRUE(run.Bitti) << run.Hata.toStdString();
                EXPECT_EQ(run.Red, 1);
                EXPECT_EQ(SendEinv(ref), 0);
                EXPECT_TRUE(ErrDesc(ref).contains(QString::fromUtf8(c.text)))
                    << ErrDesc(ref).toStdString();
                EXPECT_EQ(taken, 0);
                break;
            // A dropped connection gives no verdict, so the document stays open for another run
            // and is counted neither as sent nor as refused.
            case Outcome::RunEnds:
                EXPECT_FALSE(run.Bitti);
                EXPECT_EQ(SendEinv(ref), 0);
                EXPECT_EQ(ErrDesc(ref), QStringLiteral("önceki ret"));
                EXPECT_EQ(taken, 0);
                break;
            }
        }
    }
}

RUVO_ENGINE_TEST_SUITE(IntegratorRepeatTest);
