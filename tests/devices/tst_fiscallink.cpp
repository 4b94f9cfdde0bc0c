/*
 * Drives TECRUtility's operations against a simulated fiscal server and checks the result fields,
 * the messages shown and the files written. A test first gives the simulator rules, usually bound
 * to a request code, then calls one operation and looks at what came back. The utility keeps its
 * fields between calls, so several tests make two or more calls to see that old values are cleared
 * or, for the registration number, kept. The last two tests cover the judgement that follows a
 * send: whether a receipt may go again as new, and what became of payments without an answer.
 */
#include <gtest/gtest.h>

#include <QFileInfo>

#include "FiscalAttempts.h"
#include "FiscalEnvelope.h"
#include "FiscalSimFixture.h"
#include "Logs.h"
#include "SaleDevice.h"
#include "app/Clock.h"

// The till and the fiscal server stand-in on the till's own socket: what is
// sent, what is read back, what is written down, and every broken reply.

namespace {

const QString kServerDown = QStringLiteral("Eft Pos mali fiş yazıcı sunucusu çalışmıyor.");

// Builds one simulator rule from name and value pairs. The tables below leave out "code"; their
// loops add it, so the same fault can be described without tying it to a request.
QJsonObject Rule(std::initializer_list<QPair<QString, QJsonValue>> members)
{
    QJsonObject o;
    for (const auto &m : members)
        o.insert(m.first, m.second);
    return o;
}

} // namespace

class FiscalLink : public FiscalServerTest
{
protected:
    QString EcrLog() const
    {
        // The log has one file per day. The name is made from Clock, so that the test looks at the
        // day the program's own clock gives. A file that does not exist reads as an empty text.
        QFile f(GunlukLogDosyasiAdi(Session().LogFolder, QStringLiteral("EcrLog"),
                                    Clock::CurrentNow().date()));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

TEST_F(FiscalLink, TheConnectSendsCodeOneAndTakesTheRegistrationNumber)
{
    m_sim.SetScenario({{QStringLiteral("registration"), QStringLiteral("ZX98765432")}});
    ASSERT_TRUE(m_utility->YaziciyaBaglan());
    EXPECT_EQ(m_utility->pbl_strKasaSicilNo, QStringLiteral("ZX98765432"));
    EXPECT_EQ(m_utility->pbl_strIslemDurumu, QStringLiteral("0"));
    EXPECT_EQ(m_sim.Codes(), QList<int>{1});
    // The connect sends the bare envelope with code 1 and nothing after it, so the whole text can
    // be compared.
    EXPECT_EQ(m_sim.LastText(), GovdesizMaliIstek(OturumZarfDegerleri(Session(), 1)));
    EXPECT_TRUE(m_messages.All().isEmpty());
}

TEST_F(FiscalLink, AReplyWithoutTheRegistrationNumberKeepsTheLastOne)
{
    ASSERT_TRUE(m_utility->YaziciyaBaglan());
    const QString number = m_utility->pbl_strKasaSicilNo;
    // If the connect had left the number empty, the comparisons below would prove nothing.
    ASSERT_FALSE(number.isEmpty());
    // The same check succeeds twice, first with a blank number and then with the element left out.
    // Neither may wipe the number taken at the connect, unlike the Z number, which a later reply
    // without it does clear.
    m_sim.SetRules({Rule({{QStringLiteral("code"), 2},
                          {QStringLiteral("fields"),
                           QJsonObject{{QStringLiteral("KASASICILNO"), QStringLiteral(" ")}}}})});
    ASSERT_TRUE(m_utility->PrinterKontrol());
    EXPECT_EQ(m_utility->pbl_strKasaSicilNo, number) << "a blank number";
    m_sim.SetRules({Rule({{QStringLiteral("code"), 2},
                          {QStringLiteral("omit"), QJsonArray{QStringLiteral("KASASICILNO")}}})});
    ASSERT_TRUE(m_utility->PrinterKontrol());
    EXPECT_EQ(m_utility->pbl_strKasaSicilNo, number) << "no number";
}

TEST_F(FiscalLink, EveryBrokenReplyFailsWithItsClearResult)
{
    // In the expected raw reply "*" stands for any text that is not empty, and {} asks for an
    // empty one. The error fields are filled from a reply that states them; a transport failure
    // leaves them empty. The cases share one utility, so the odd frame after "Kağıt bitti" also
    // shows that the code and message of the previous case are gone.
    const struct
    {
        const char *name;
        QJsonObject rule;
        QString donus;    // the raw reply kept
        QString hataKodu; // the error fields
        QString hataMesaji;
    } cases[] = {
        {"the server closes without a reply", Rule({{QStringLiteral("close"), true}}), {}, {}, {}},
        {"a reply that is not XML",
         Rule({{QStringLiteral("raw"), QStringLiteral(" garbage ")}}),
         QStringLiteral("garbage"),
         {},
         {}},
        {"a reply without ISLEMDURUMU",
         Rule({{QStringLiteral("omit"), QJsonArray{QStringLiteral("ISLEMDURUMU")}}}),
         QStringLiteral("*"),
         {},
         {}},
        {"ISLEMDURUMU other than 0",
         Rule({{QStringLiteral("ISLEMDURUMU"), QStringLiteral("1")},
               {QStringLiteral("HATAKODU"), QStringLiteral("12")},
               {QStringLiteral("HATAMESAJI"), QStringLiteral("Kağıt bitti")}}),
         QStringLiteral("*"), QStringLiteral("12"), QStringLiteral("Kağıt bitti")},
        {"an odd frame", Rule({{QStringLiteral("frame"), QStringLiteral("odd")}}), {}, {}, {}},
        {"an oversize frame",
         Rule({{QStringLiteral("frame"), QStringLiteral("oversize")}}),
         {},
         {},
         {}},
        {"a frame cut short",
         Rule({{QStringLiteral("frame"), QStringLiteral("truncated")}}),
         {},
         {},
         {}},
        {"a reply later than the bound", Rule({{QStringLiteral("delayMs"), 4500}}), {}, {}, {}},
        {"an empty reply", Rule({{QStringLiteral("raw"), QStringLiteral("   ")}}), {}, {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QJsonObject rule = c.rule;
        // PrinterKontrol sends code 2, so the fault has to be bound to that code.
        rule.insert(QStringLiteral("code"), 2);
        m_sim.SetRules({rule});
        m_messages.Clear();
        EXPECT_FALSE(m_utility->PrinterKontrol());
        if (c.donus == QLatin1String("*"))
            EXPECT_FALSE(m_utility->pbl_strDonusDegeri.isEmpty());
        else
            EXPECT_EQ(m_utility->pbl_strDonusDegeri, c.donus);
        EXPECT_EQ(m_utility->pbl_strHataKodu, c.hataKodu);
        EXPECT_EQ(m_utility->pbl_strHataMesaji, c.hataMesaji);
        EXPECT_TRUE(m_messages.All().isEmpty()) << "the printer check shows nothing";
    }
    // The link is whole again for the next request.
    m_sim.SetRules({});
    // Runs on the utility that has just been through the whole table, including the reply that
    // came too late; nothing left from those may be taken for this answer.
    EXPECT_TRUE(m_utility->PrinterKontrol());
}

TEST_F(FiscalLink, WithoutTheServerEveryOperationSaysItIsNotRunning)
{
    m_sim.Stop();
    // A server that cannot be reached is announced by each of these operations, the printer check
    // included, although that check stays silent when a reply is merely broken. The message must
    // appear exactly once, and no error code or reply may remain in the fields.
    const struct
    {
        const char *name;
        std::function<bool(TECRUtility &)> run;
    } operations[] = {
        {"connect", [](TECRUtility &u) { return u.YaziciyaBaglan(); }},
        {"printer check", [](TECRUtility &u) { return u.PrinterKontrol(); }},
        {"X report", [](TECRUtility &u) { return u.XRaporuAl(); }},
        {"Z report", [](TECRUtility &u) { return u.ZRaporuAl(); }},
        {"cancel", [](TECRUtility &u) { return u.FisiIptalEt(); }},
    };
    for (const auto &o : operations) {
        m_messages.Clear();
        EXPECT_FALSE(o.run(*m_utility)) << o.name;
        EXPECT_EQ(m_messages.Texts(), QStringList{kServerDown}) << o.name;
        EXPECT_TRUE(m_utility->pbl_strHataKodu.isEmpty()) << o.name;
        EXPECT_TRUE(m_utility->pbl_strDonusDegeri.isEmpty()) << o.name;
    }
    m_messages.Clear();
    m_utility->MaliYazarkasaZRaporuYenidenYazdir(QStringLiteral("12"));
    // The list comparison also fixes the order: first the connection message, then the notice of
    // the Z copy itself.
    EXPECT_EQ(m_messages.Texts(), (QStringList{kServerDown, CihazCevapVermediMetni()}))
        << "the copy's own notice says what to check, never an empty \" - \"";
}

TEST_F(FiscalLink, RepliesAreReadAsTheDeviceWritesThem)
{
    // The attribute on ISLEMDURUMU does not hide its 0, and the FISNO that is never closed reads
    // as empty without turning the report into a failure.
    m_sim.SetRules({Rule({{QStringLiteral("code"), 7},
                          {QStringLiteral("raw"),
                           QStringLiteral("<NewDataSet><ISLEMDURUMU kind=\"ok\">0</ISLEMDURUMU>"
                                          "<ZNO>41</ZNO><FISNO>7")}})});
    ASSERT_TRUE(m_utility->XRaporuAl());
    EXPECT_EQ(m_utility->pbl_strZno, QStringLiteral("41"));
    EXPECT_TRUE(m_utility->pbl_strFisNo.isEmpty()) << "no closing tag";

    m_sim.SetRules(
        {Rule({{QStringLiteral("code"), 7},
               {QStringLiteral("raw"), QStringLiteral("<R><ISLEMDURUMU>0</ISLEMDURUMU></R>")}})});
    ASSERT_TRUE(m_utility->XRaporuAl()) << "success with nothing but the state";
    // The previous report left 41 in this field, so an empty value shows that the fields are
    // cleared for each request.
    EXPECT_TRUE(m_utility->pbl_strZno.isEmpty());
}

TEST_F(FiscalLink, AFailedReportShowsCodeAndMessage)
{
    m_sim.SetRules({Rule({{QStringLiteral("code"), 6},
                          {QStringLiteral("ISLEMDURUMU"), QStringLiteral("1")},
                          {QStringLiteral("HATAKODU"), QStringLiteral("61")},
                          {QStringLiteral("HATAMESAJI"), QStringLiteral("Z raporu alınamadı")}})});
    EXPECT_FALSE(m_utility->ZRaporuAl());
    // The notice is the code and the message joined by " - ". The failure also leaves the raw
    // reply in the fields for whoever looks at it next.
    EXPECT_EQ(m_messages.Texts(), QStringList{QStringLiteral("61 - Z raporu alınamadı")});
    EXPECT_FALSE(m_utility->pbl_strDonusDegeri.isEmpty()) << "the reply stays in the fields";
}

TEST_F(FiscalLink, AnIngenico820MakesTheNextReceiptACompletion)
{
    // The session is changed first and then published; the two steps belong together wherever a
    // test here changes a setting.
    Session().CASHREGISTERTYPE = 1;
    PublishSession();
    m_sim.SetRules({Rule({{QStringLiteral("code"), 9},
                          {QStringLiteral("ISLEMDURUMU"), QStringLiteral("1")},
                          {QStringLiteral("HATAKODU"), QStringLiteral("820")}})});
    const QString payments = MaliZarfBaslangici(OturumZarfDegerleri(Session(), 9)) +
                             QStringLiteral("<ODEMELER></ODEMELER>") + MaliZarfKapanisi(false);
    EXPECT_FALSE(m_utility->OdemeYazdir(payments));
    // The 820 answer raises this global flag. The next OdemeYazdir gets the same text with code 9,
    // but sends it as code 57, a completion of the half receipt, which is why the recorded codes
    // are 9 and 57.
    EXPECT_TRUE(IngenicoFisYarimKaldi);
    m_sim.SetRules({});
    EXPECT_TRUE(m_utility->OdemeYazdir(payments)) << "the completion is judged";
    EXPECT_EQ(m_sim.Codes(), (QList<int>{9, 57}));
    EXPECT_TRUE(WorkingFile("ECRFisYenidenYazdir.xml").contains("<ISLEMTIPI>57</ISLEMTIPI>"));
}

TEST_F(FiscalLink, FilesAndTheDeviceLogHoldNoSecret)
{
    Session().EcrLogAcik = true;
    PublishSession();
    // The reply repeats the login key in an element that has nothing to do with logins, so masking
    // by element name would not be enough.
    m_sim.SetRules(
        {Rule({{QStringLiteral("fields"),
                QJsonObject{{QStringLiteral("ECHO"), QStringLiteral("LK-SECRET-9")}}}})});
    m_utility->MaliYazarkasaZRaporuYenidenYazdir(QStringLiteral("12"));
    // The Z copy first checks the printer with code 2 and then asks for the copy with 55. That is
    // why two sent and two received entries are expected in the log.
    EXPECT_EQ(m_sim.Codes(), (QList<int>{2, 55}));
    EXPECT_TRUE(m_sim.LastText().contains(QStringLiteral("<LOGINKEY>LK-SECRET-9</LOGINKEY>")))
        << "the server itself gets the key";

    const QString log = EcrLog();
    EXPECT_EQ(log.count(QStringLiteral("Gönderilen : ")), 2);
    EXPECT_EQ(log.count(QStringLiteral("Gelen : ")), 2);
    for (const QByteArray &text :
         {WorkingFile("ECRSonZYazdir.xml"), WorkingFile("MaliFisDonusDegeri.xml"), log.toUtf8()}) {
        // An empty text would pass the search for secrets, so each source must have content first.
        ASSERT_FALSE(text.isEmpty());
        for (const char *secret : {"LK-SECRET-9", "7777", "4321", "adm1n"})
            EXPECT_FALSE(text.contains(secret)) << secret << " in " << text.left(80).constData();
    }
    for (const char *name : {"ECRSonZYazdir.xml", "MaliFisDonusDegeri.xml"}) {
        const QFileInfo info(TECRUtility::fnGetPath() + QLatin1String(name));
        // Qt reports the current user's rights along with the owner's. Those two bits are masked
        // out, and what is left must be read and write for the owner, with nothing for group or
        // others.
        EXPECT_EQ(info.permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner)
            << name << " is for its owner only";
    }
    EXPECT_TRUE(
        WorkingFile("ECRSonZYazdir.xml").endsWith("<ZNO>12</ZNO></BASLIK></FIS></NewDataSet>"));
}

TEST_F(FiscalLink, WithoutTheLogSettingNoTrafficIsLogged)
{
    // EcrLogAcik is not switched on here. It governs the log of the traffic only: the reply file
    // is written either way.
    ASSERT_TRUE(m_utility->XRaporuAl());
    EXPECT_FALSE(EcrLog().contains(QStringLiteral("Gönderilen")));
    EXPECT_FALSE(EcrLog().contains(QStringLiteral("Gelen")));
    EXPECT_FALSE(WorkingFile("MaliFisDonusDegeri.xml").isEmpty()) << "the reply file is written";
}

TEST_F(FiscalLink, ThePairingTakesItsValuesFromItsArguments)
{
    // The address, port, device type, cashier and terminal values must come from the arguments.
    // Just the X/Z report password and the login key have no argument to come from. The second
    // argument, "ignored", is not among the pieces looked for.
    ASSERT_TRUE(m_utility->CihazEslemesi(QStringLiteral("10.0.0.9"), QStringLiteral("ignored"),
                                         QStringLiteral("5"), QStringLiteral("1111"),
                                         QStringLiteral("2222"), QStringLiteral("4"),
                                         QStringLiteral("RG1"), 4100, 9, 2));
    const QString text = m_sim.LastText();
    for (const char *piece :
         {"<EFTPOSTIPI>9</EFTPOSTIPI> ", "<ISLEMTIPI>21</ISLEMTIPI> ",
          "<XZRAPORSIFRE>7777</XZRAPORSIFRE> ", "<PORTNO>4100</PORTNO> ",
          "<LOGINKEY>LK-SECRET-9</LOGINKEY> ", "<KASIYERID>5</KASIYERID> ",
          "<KASIYERSIFRE>1111</KASIYERSIFRE> ", "<YONETICISIFRE>2222</YONETICISIFRE> ",
          "<COMPORTNO>COM4</COMPORTNO> ", "<CIHAZTERMINALNO>RG1</CIHAZTERMINALNO> ",
          "<BAGLANTITIPI>2</BAGLANTITIPI> ", "<IPNO>10.0.0.9</IPNO> "})
        EXPECT_TRUE(text.contains(QLatin1String(piece))) << piece;
    EXPECT_FALSE(m_utility->pbl_strKasaSicilNo.isEmpty());
}

// How a receipt request ends by what came back: only a refusal the device
// stated, or a request that never left, lets it go again as new; a success
// without both numbers is no success.
TEST_F(FiscalLink, AReceiptReplyIsASuccessOnlyWithItsNumbersAndARefusalOnlyWhenStated)
{
    struct Case
    {
        const char *name;
        QJsonObject rule;
        TGonderimSonucu expected;
    };
    // A refusal needs a readable ISLEMDURUMU other than 0. Whatever leaves open whether the device
    // printed is Belirsiz, even a success whose ZNO is missing or whose FISNO is "x", because the
    // sale cannot be booked without numbers and cannot be sent again without risking a second
    // receipt.
    const Case cases[] = {
        {"success", {}, TGonderimSonucu::Tamam},
        {"refused", Rule({{"ISLEMDURUMU", "1"}, {"HATAKODU", "12"}}), TGonderimSonucu::Reddedildi},
        {"reply lost after the work", Rule({{"afterService", true}, {"action", "drop"}}),
         TGonderimSonucu::Belirsiz},
        {"connection dropped on reading", Rule({{"close", true}}), TGonderimSonucu::Belirsiz},
        {"cut before the receipt number", Rule({{"cutBefore", "FISNO"}}),
         TGonderimSonucu::Belirsiz},
        {"no Z number", Rule({{"omit", QJsonArray{"ZNO"}}}), TGonderimSonucu::Belirsiz},
        {"receipt number not a number", Rule({{"fields", QJsonObject{{"FISNO", "x"}}}}),
         TGonderimSonucu::Belirsiz},
        {"frame over the limit", Rule({{"frame", "oversize"}}), TGonderimSonucu::Belirsiz},
        {"frame cut", Rule({{"frame", "truncated"}}), TGonderimSonucu::Belirsiz},
        {"not a reply", Rule({{"raw", "garbage"}}), TGonderimSonucu::Belirsiz},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QJsonObject rule = c.rule;
        rule.insert(QStringLiteral("code"), 9);
        m_sim.SetRules({rule});
        // The return value is not used, since MaliCevapSonucu judges by what the call left in the
        // utility's fields.
        m_utility->OdemeYazdir(GovdesizMaliIstek(OturumZarfDegerleri(*TECRUtility::Oturum(), 9)));
        QString hata;
        EXPECT_EQ(MaliCevapSonucu(*m_utility, true, false, hata), c.expected);
        // The error text belongs to the uncertain outcome: it is filled for Belirsiz and empty for
        // the other two.
        EXPECT_EQ(hata.isEmpty(), c.expected != TGonderimSonucu::Belirsiz) << hata.toStdString();
    }
    // With the server stopped the request cannot have reached the device, so it counts as refused
    // and may go again. A connection that breaks after it was made, as in the table, does not.
    m_sim.Stop();
    m_utility->OdemeYazdir(GovdesizMaliIstek(OturumZarfDegerleri(*TECRUtility::Oturum(), 9)));
    QString hata;
    EXPECT_EQ(MaliCevapSonucu(*m_utility, true, false, hata), TGonderimSonucu::Reddedildi)
        << "the request never left";
}

// The fate of payments whose reply was lost, from the device's last receipt
// before the request and now.
TEST(FiscalPaymentsFate, OneMoreReceiptInTheSameZIsThisOne)
{
    const auto numbers = [](const char *z, const char *f) {
        TMaliFisNumaralari n;
        n.Zno = QString::fromLatin1(z);
        n.FisNo = QString::fromLatin1(f);
        return n;
    };
    struct Case
    {
        const char *name;
        TMaliFisNumaralari before, now;
        TDenemeSonucu expected;
    };
    // Counting works only inside one Z period. From 3/7 to 3/8 the receipt is this one, and 3/7
    // again means nothing was printed. At 3/9 another receipt may have come between, after a Z
    // report the count starts over, and without one of the two readings there is nothing to
    // compare; those end as Sorulamaz.
    const Case cases[] = {
        {"one more", numbers("3", "7"), numbers("3", "8"), TDenemeSonucu::Islendi},
        {"the same", numbers("3", "7"), numbers("3", "7"), TDenemeSonucu::Islenmedi},
        {"two more", numbers("3", "7"), numbers("3", "9"), TDenemeSonucu::Sorulamaz},
        {"a Z report between", numbers("3", "7"), numbers("4", "1"), TDenemeSonucu::Sorulamaz},
        {"no numbers before", numbers("", ""), numbers("3", "8"), TDenemeSonucu::Sorulamaz},
        {"no numbers now", numbers("3", "7"), numbers("", ""), TDenemeSonucu::Sorulamaz},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TCihazDenemesi d;
        // The record's answer as a cut reply left it: what was known before stays.
        d.Cevap = KayitCevabi(c.before, numbers("", ""), QStringLiteral("<NewDataSet><SONUC>"));
        // KayitCevabi packs the numbers before the request, the receipt's own numbers and the raw
        // reply into one text. OdemeSonucunuBul takes the earlier numbers out of it and compares
        // them with those read now, so the record alone has to be enough.
        EXPECT_EQ(OdemeSonucunuBul(d, c.now), c.expected);
    }
    // A finished record holds both sets of numbers. KayittakiNumaralar must give the closed
    // receipt, 8 with its id, and KayittakiOnceki the one before it, 7; if the two were mixed up,
    // the count above would go wrong.
    TMaliFisNumaralari closed = numbers("3", "8");
    closed.FisGuid = QStringLiteral("G-1");
    const QString kayit = KayitCevabi(numbers("3", "7"), closed, QStringLiteral("<A>1</A>"));
    EXPECT_EQ(KayittakiNumaralar(kayit).FisNo, QStringLiteral("8"));
    EXPECT_EQ(KayittakiNumaralar(kayit).FisGuid, QStringLiteral("G-1"));
    EXPECT_EQ(KayittakiOnceki(kayit).FisNo, QStringLiteral("7"));
}
