/*
 * Checks that a device request whose answer was lost is not charged a second time. DenemeIleGonder
 * takes an attempt and a set of callbacks; Device supplies the callbacks and counts the charges.
 * The tests compare the returned result with the rows in BV_DEVICEATTEMPT and with the numbers the
 * device received. Repeating a call for the same document stands for the cashier trying again, and
 * the request number recorded first is the one that counts.
 */
#include <gtest/gtest.h>

#include <thread>

#include "ScriptedMessages.h"
#include "TestFixtures.h"

#include "Connections.h"
#include "DeviceAttempts.h"
#include "MessageHelpers.h"
#include "db/Query.h"

namespace {

class DeviceAttempts : public EngineTest
{
protected:
    void SetUp() override
    {
        // The base class comes first here and last in TearDown, because the connection published
        // below points at its store and must be withdrawn before the store goes.
        EngineTest::SetUp();
        SetLocalConnection(&Store());
        SetLocalConnectionSettings(Store().Settings());
    }
    void TearDown() override
    {
        SetLocalConnection(nullptr);
        SetLocalConnectionSettings({});
        EngineTest::TearDown();
    }
    // Till, device, operation and amount are fixed, so two attempts for one document differ in
    // their request number alone.
    static TCihazDenemesi Yeni(const QString &belge, const QString &no = QStringLiteral("7"))
    {
        TCihazDenemesi d;
        d.BelgeGuid = belge;
        d.KasaKodu = QStringLiteral("K1");
        d.Cihaz = QStringLiteral("ASHBURN");
        d.Islem = QStringLiteral("SALE");
        d.IstekNo = no;
        d.Tutar = 12.5;
        return d;
    }
    // The argument is a raw SQL condition, and "1 = 1" counts the whole table.
    int Rows(const char *where)
    {
        Query q(Store());
        EXPECT_TRUE(q.OpenSql(QStringLiteral("SELECT COUNT(*) FROM BV_DEVICEATTEMPT WHERE ") +
                              QLatin1String(where)));
        return q.FieldByIndex(0).AsInteger();
    }

    // A device stand-in in code: counts what it charged; loses answers on request.
    struct Device
    {
        // Goes up even when the answer is lost, as the device has done its work by then.
        int charged = 0;
        bool loseAnswer = false;
        bool knows = true; // the status query works
        // The amount the status query reports. The lost answer with -1 is still booked although
        // the attempt is for 12.5, while 15 is a conflict, so a negative value counts as no amount
        // known.
        double knownAmount = -1;
        // Serves as the device's memory too: the status query reports a request as done if its
        // number is in this list.
        QStringList numbers;
        // The callbacks hold a pointer to this Device, so it must outlive them. They read
        // loseAnswer and knownAmount at each call, but knows is read only here, so a change to it
        // needs a new Ops().
        TDenemeIslemleri Ops()
        {
            TDenemeIslemleri o;
            o.Gonder = [this](TCihazDenemesi &d, QString &cevap, QString &hata) {
                ++charged;
                numbers << d.IstekNo;
                cevap = QStringLiteral("approved");
                if (loseAnswer) {
                    hata = QStringLiteral("lost");
                    return TGonderimSonucu::Belirsiz;
                }
                return TGonderimSonucu::Tamam;
            };
            if (knows) {
                o.Sor = [this](const TCihazDenemesi &d, QString &cevap, double &tutar) {
                    tutar = knownAmount;
                    cevap = QStringLiteral("status");
                    return numbers.contains(d.IstekNo) ? TDenemeSonucu::Islendi
                                                       : TDenemeSonucu::Islenmedi;
                };
            }
            return o;
        }
    };
};

} // namespace

// The second call offers number 8, but the open record for {D1} holds 7. The device is asked about
// 7, knows it, and the record goes from state 0 to 1 without a second charge.
TEST_P(DeviceAttempts, ALostAnswerIsAskedAboutNotSentAgain)
{
    Device dev;
    dev.loseAnswer = true;
    TDenemeSonucBilgisi r = DenemeIleGonder(Yeni("{D1}"), dev.Ops(), KartSonucuAlinamadiMetni());
    EXPECT_EQ(r.Sonuc, TGonderimSonucu::Belirsiz);
    EXPECT_EQ(Rows("STATE = 0"), 1);

    dev.loseAnswer = false;
    r = DenemeIleGonder(Yeni("{D1}", "8"), dev.Ops(), KartSonucuAlinamadiMetni());
    EXPECT_EQ(r.Sonuc, TGonderimSonucu::Tamam);
    EXPECT_TRUE(r.Soruldu);
    EXPECT_EQ(dev.charged, 1);
    EXPECT_EQ(r.Deneme.IstekNo, QStringLiteral("7"));
    EXPECT_EQ(Rows("STATE = 1"), 1);
    EXPECT_EQ(Rows("STATE = 0"), 0);

    // A new document is a new request.
    r = DenemeIleGonder(Yeni("{D2}", "9"), dev.Ops(), KartSonucuAlinamadiMetni());
    EXPECT_EQ(r.Sonuc, TGonderimSonucu::Tamam);
    EXPECT_EQ(dev.charged, 2);
}

TEST_P(DeviceAttempts, NeverReceivedGoesAgainUnderItsOwnNumber)
{
    Device dev;
    TCihazDenemesi d = Yeni("{D1}", "41");
    QString hata;
    // Only the record is written, so the device has no trace of 41. The status query answers "not
    // processed", and the request goes out under 41 while the new number 42 is dropped.
    ASSERT_TRUE(DenemeyiKaydet(d, hata)) << hata.toStdString(); // the till died before sending
    const TDenemeSonucBilgisi r =
        DenemeIleGonder(Yeni("{D1}", "42"), dev.Ops(), KartSonucuAlinamadiMetni());
    EXPECT_EQ(r.Sonuc, TGonderimSonucu::Tamam);
    EXPECT_TRUE(r.Yinelendi);
    EXPECT_EQ(dev.numbers, QStringList{QStringLiteral("41")});
    EXPECT_EQ(Rows("1 = 1"), 1);
}

TEST_P(DeviceAttempts, WithoutAWayToAskTheCashierDecides)
{
    Device dev;
    dev.knows = false;
    dev.loseAnswer = true;
    DenemeIleGonder(Yeni("{D1}"), dev.Ops(), KartSonucuAlinamadiMetni());
    dev.loseAnswer = false;
    TDenemeSonucBilgisi r = DenemeIleGonder(Yeni("{D1}"), dev.Ops(), KartSonucuAlinamadiMetni());
    // Without a status query neither sending nor booking is possible, so the call returns a
    // question and leaves the charge count at 1.
    EXPECT_EQ(r.Sonuc, TGonderimSonucu::KasiyerSorusu);
    EXPECT_TRUE(r.Hata.startsWith(KartSonucuAlinamadiMetni()));
    EXPECT_EQ(dev.charged, 1);

    r = DenemeIleGonder(Yeni("{D1}"), dev.Ops(), QString(), TKasiyerKarari::Yapildi);
    EXPECT_EQ(r.Sonuc, TGonderimSonucu::Tamam);
    EXPECT_EQ(dev.charged, 1);
    // A record closed on the cashier's word gets state 4, which keeps it apart from state 1 for
    // one the device confirmed.
    EXPECT_EQ(Rows("STATE = 4"), 1);

    // "Not done" sends the same request again.
    dev.loseAnswer = true;
    DenemeIleGonder(Yeni("{D2}", "5"), dev.Ops(), QString());
    dev.loseAnswer = false;
    r = DenemeIleGonder(Yeni("{D2}", "6"), dev.Ops(), QString(), TKasiyerKarari::Yapilmadi);
    EXPECT_EQ(r.Sonuc, TGonderimSonucu::Tamam);
    // The first entry is the 7 sent for {D1} and is skipped. Both sends for {D2} carry 5, so the 6
    // offered with the decision was not used.
    EXPECT_EQ(dev.numbers.mid(1), (QStringList{QStringLiteral("5"), QStringLiteral("5")}));
}

TEST_P(DeviceAttempts, AnAnswerAfterTheCashierLeftTheWaitKeepsTheRecordOpen)
{
    Device dev;
    TDenemeIslemleri ops = dev.Ops();
    // With the wait given up, even an approval counts as uncertain. The answer text is stored, but
    // the state stays 0 so that the next step settles it.
    ops.BeklemeBirakildi = [] { return true; };
    TDenemeSonucBilgisi r = DenemeIleGonder(Yeni("{D1}"), ops, QString());
    EXPECT_EQ(r.Sonuc, TGonderimSonucu::Belirsiz);
    EXPECT_EQ(Rows("STATE = 0 AND ANSWER = 'approved'"), 1);

    // The next step asks, books it, and the cashier's question never comes up.
    ScriptedMessages messages;
    // These operations are built anew and no longer report an abandoned wait. The device knows
    // number 7, so the attempt is booked without a dialog.
    r = KasiyerKarariyla(
        [&](TKasiyerKarari k) { return DenemeIleGonder(Yeni("{D1}"), dev.Ops(), QString(), k); });
    EXPECT_EQ(r.Sonuc, TGonderimSonucu::Tamam);
    EXPECT_EQ(dev.charged, 1);
    EXPECT_TRUE(messages.All().isEmpty());

    // Without a way to ask, the cashier's "Hayır" sends the same request again.
    dev.knows = false;
    dev.loseAnswer = true;
    DenemeIleGonder(Yeni("{D2}", "3"), dev.Ops(), QString());
    dev.loseAnswer = false;
    // The reply has to be queued before the call, because the question comes up inside
    // KasiyerKarariyla, which then runs the lambda with the decision.
    messages.Answer(mrNo);
    r = KasiyerKarariyla([&](TKasiyerKarari k) {
        return DenemeIleGonder(Yeni("{D2}", "4"), dev.Ops(), KartSonucuAlinamadiMetni(), k);
    });
    EXPECT_EQ(r.Sonuc, TGonderimSonucu::Tamam);
    EXPECT_EQ(dev.numbers.last(), QStringLiteral("3"));
    ASSERT_EQ(messages.All().size(), 1);
    EXPECT_TRUE(messages.All().first().text.contains(KartSonucuAlinamadiMetni()));
}

// The attempt is for 12.5 and the device reports 15. Both amounts must appear in the message, and
// the record stays open because neither can be taken as right.
TEST_P(DeviceAttempts, ADifferentAmountAtTheDeviceIsNotBooked)
{
    Device dev;
    dev.loseAnswer = true;
    DenemeIleGonder(Yeni("{D1}"), dev.Ops(), QString());
    dev.loseAnswer = false;
    dev.knownAmount = 15;
    const TDenemeSonucBilgisi r = DenemeIleGonder(Yeni("{D1}"), dev.Ops(), QString());
    EXPECT_EQ(r.Sonuc, TGonderimSonucu::Celiski);
    EXPECT_TRUE(r.Hata.contains(QStringLiteral("12.50")));
    EXPECT_TRUE(r.Hata.contains(QStringLiteral("15.00")));
    EXPECT_EQ(Rows("STATE = 0"), 1);
    EXPECT_EQ(dev.charged, 1);
}

TEST_P(DeviceAttempts, TillsAndDocumentsNeverShareARecordAndWorkersCommitTheirOwn)
{
    Device dev;
    dev.loseAnswer = true;
    TCihazDenemesi other = Yeni("{D1}");
    other.KasaKodu = QStringLiteral("K2");
    DenemeIleGonder(other, dev.Ops(), QString());
    // Open attempts are listed by till, so K1 does not see the record left by K2 for the same
    // document.
    EXPECT_EQ(AcikDenemeler(QStringLiteral("K1")).size(), 0);
    ASSERT_EQ(AcikDenemeler(QStringLiteral("K2")).size(), 1);

    // A worker commits its record on a connection of its own; on the server engine
    // that holds even while a posting is open on the session's connection, and the
    // record stays when the posting is rolled back (an SQLite file takes one writer).
    const bool posting = GetParam() != QLatin1String("sqlite");
    if (posting) {
        ASSERT_TRUE(Store().BeginTransaction());
    }
    std::thread worker([&] {
        TCihazDenemesi d = Yeni("{D3}");
        QString hata;
        EXPECT_TRUE(DenemeyiKaydet(d, hata)) << hata.toStdString();
    });
    // Joining before the rollback makes sure that the worker's record is written while the posting
    // is still open.
    worker.join();
    if (posting)
        Store().Rollback();
    EXPECT_EQ(Rows("DOCGUID = '{D3}'"), 1);
    const auto acik = AcikDeneme(QStringLiteral("{D3}"), QStringLiteral("ASHBURN"));
    ASSERT_TRUE(acik.has_value());
    EXPECT_DOUBLE_EQ(acik->Tutar, 12.5);
}

TEST_P(DeviceAttempts, AStoreWithoutTheTableGetsItAtTheFirstRecord)
{
    QString error;
    // The table is dropped to act as an older store, so the first save has to create it and then
    // write the record.
    ASSERT_TRUE(Store().Exec(QStringLiteral("DROP TABLE BV_DEVICEATTEMPT"), {}, &error))
        << error.toStdString();
    TCihazDenemesi d = Yeni("{D1}");
    ASSERT_TRUE(DenemeyiKaydet(d, error)) << error.toStdString();
    EXPECT_TRUE(AcikDeneme(QStringLiteral("{D1}"), QStringLiteral("ASHBURN")).has_value());
}

// TEST_P bodies do not run until the suite is instantiated with its engines.
RUVO_ENGINE_TEST_SUITE(DeviceAttempts);
