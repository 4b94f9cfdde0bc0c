/*
 * Exercises the sale document in memory, with no window: its defaults, the questions it answers
 * about lines and payments, its type label, the registry of open documents and the sign of stored
 * amounts. What a document answers depends both on its own fields and tables and on the settings
 * behind Session(), so the tests set those first and then ask. Session() outlives a test, which is
 * why both fixtures put it back to a fresh SessionValues. The customer-card tests at the end also
 * need a store, since their rules are loaded from a cashier's row in BV_USERS.
 */
#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "ScriptedMessages.h"
#include "TestFixtures.h"

#include "SalesDocument.h"
#include "Session.h"
#include "UserRights.h"

namespace {

// Resets the shared session on both sides of a test: before, so that a setting left by another
// suite cannot change the result, and after, so that a limit or device type set here does not
// reach the next one.
class SaleModel : public ::testing::Test
{
protected:
    void SetUp() override { Session() = SessionValues(); }
    void TearDown() override { Session() = SessionValues(); }
};

// Posts one line of the given type and returns its record id. A test that needs to move the cursor
// back to this line passes the id to GotoRecId.
int AddLine(TSatisBelgesi &b, int lineType)
{
    b.dxMemSatis.Append();
    b.dxMemSatis.FieldByName(QStringLiteral("LINETYPE")).SetValue(lineType);
    b.dxMemSatis.Post();
    return b.dxMemSatis.RecId();
}

// Posts one payment. The branch number is a null string unless the caller gives one.
void AddPayment(TSatisBelgesi &b, int type, bool sent, const QString &branch = QString())
{
    b.dxMemOdeme.Append();
    b.dxMemOdeme.FieldByName(QStringLiteral("TYPE_")).SetValue(type);
    b.dxMemOdeme.FieldByName(QStringLiteral("BNBRANCHNO")).SetValue(branch);
    // The flag is written just for a sent payment. An unsent one keeps what Append put there, so
    // these rows also lean on the default checked in NewLinesAndPaymentsAreNotSentToTheDevice.
    if (sent)
        b.dxMemOdeme.FieldByName(QStringLiteral("OKCCihazinaGonderildi")).SetValue(true);
    b.dxMemOdeme.Post();
}

} // namespace

TEST_F(SaleModel, NewDocumentTakesTheDefaults)
{
    // The default has to be set before the document is built, because nothing after the
    // constructor in this test would read it. Code 5 comes out as btToptanSatisIrsaliyesi.
    Session().DEFAULTDOCTYPE = 5;
    TSatisBelgesi b;
    EXPECT_EQ(b.FBelgeTipi, btToptanSatisIrsaliyesi);
    EXPECT_EQ(b.FEvrakTipi, evFatura);
    EXPECT_EQ(b.FBelgeDurumu, bdKapali);
    EXPECT_EQ(b.SatisDurumu, 0);
    EXPECT_EQ(b.GirilenMiktar, 1);
    EXPECT_EQ(b.EkranTipi(), etNormalSatis);
    for (MemTable *t : {&b.dxMemSatis, &b.dxMemOdeme, &b.dxMemTotals, &b.dxMemDovizGrid,
                        &b.dxMemKonsinyeTotals, &b.dxMemSLTrans, &b.dxMemPuanHarca}) {
        EXPECT_TRUE(t->Active()) << qPrintable(t->objectName());
        EXPECT_TRUE(t->objectName().startsWith(QLatin1String("dxMem")));
    }
    EXPECT_EQ(b.dxMemSatis.objectName(), QStringLiteral("dxMemSatis"));
}

TEST_F(SaleModel, NewLinesAndPaymentsAreNotSentToTheDevice)
{
    TSatisBelgesi b;
    b.dxMemSatis.Append();
    // Two checks, because the field must hold a stored false and not merely be unset: code that
    // filters on the flag would otherwise meet nulls in fresh rows.
    EXPECT_FALSE(b.dxMemSatis.FieldByName(QStringLiteral("OKCCihazinaGonderildi")).IsNull());
    EXPECT_FALSE(b.dxMemSatis.FieldByName(QStringLiteral("OKCCihazinaGonderildi")).AsBoolean());
    b.dxMemSatis.Cancel();
    b.dxMemOdeme.Append();
    EXPECT_FALSE(b.dxMemOdeme.FieldByName(QStringLiteral("OKCCihazinaGonderildi")).IsNull());
    b.dxMemOdeme.Cancel();
}

// Two conditions make the screen busy: a sale state other than 0 and at least one line. The steps
// change one of them at a time, so an answer built on a single condition fails at one of the four
// checks.
TEST_F(SaleModel, IslemBostamiFollowsTheSaleState)
{
    TSatisBelgesi b;
    EXPECT_TRUE(b.IslemBostami());
    b.SatisDurumu = 1;
    EXPECT_TRUE(b.IslemBostami()); // no lines
    AddLine(b, stSatis);
    EXPECT_FALSE(b.IslemBostami());
    b.SatisDurumu = 0;
    EXPECT_TRUE(b.IslemBostami()); // rows remain, but no sale is open
}

// The payment position is recognised from lines anywhere in the table, here a subtotal separator
// followed by a payment line, and not from the current row. Two plain sale lines are not enough,
// and state 0 makes the answer false although the rows are still there.
TEST_F(SaleModel, PaymentPositionLeavesTheCurrentLine)
{
    TSatisBelgesi b;
    b.SatisDurumu = 2;
    const int first = AddLine(b, stSatis);
    AddLine(b, stSatis);
    EXPECT_FALSE(b.EvrakOdemeKonumundaMi());
    AddLine(b, stAraToplamAyraci);
    AddLine(b, stOdemeBilgiSatiri);
    // Puts the cursor on a plain sale line before asking. The record id is compared afterwards
    // because a search through the table that did not restore the cursor would leave the cashier
    // on another line.
    ASSERT_TRUE(b.dxMemSatis.GotoRecId(first));
    EXPECT_TRUE(b.EvrakOdemeKonumundaMi());
    EXPECT_EQ(b.dxMemSatis.RecId(), first);
    b.SatisDurumu = 0;
    EXPECT_FALSE(b.EvrakOdemeKonumundaMi());
}

TEST_F(SaleModel, PaymentQuestions)
{
    TSatisBelgesi b;
    EXPECT_FALSE(b.TaksitOdemesiVarMi());
    // One sent and one unsent payment, so that "sent" and "partly sent" are both true once the
    // session is in the right mode.
    AddPayment(b, otNakit, true);
    AddPayment(b, otKrediKarti, false, QStringLiteral("12"));

    // Outside the fiscal-server mode nothing counts as sent.
    EXPECT_FALSE(b.OdemeCihazaGonderildiMi());
    EXPECT_FALSE(b.OdemeCihazaKismenGonderildiMi());
    Session().MaliSunucuModu = true;
    Session().CASHREGISTERTYPE = 3;
    EXPECT_TRUE(b.OdemeCihazaGonderildiMi());
    EXPECT_TRUE(b.OdemeCihazaKismenGonderildiMi());
    EXPECT_FALSE(b.KartliOdemeSubeNoVarMi());
    // The rows are the same as for the check before; the device type alone changes from 3 to 11.
    // The branch number "12" on the card payment therefore counts with type 11 and not with type
    // 3.
    Session().CASHREGISTERTYPE = 11;
    EXPECT_TRUE(b.KartliOdemeSubeNoVarMi());

    AddPayment(b, otTaksit, false);
    EXPECT_TRUE(b.TaksitOdemesiVarMi());
}

// The limit applies to a receipt that is not a return, and a limit of 0 switches it off. With a
// limit of 100 the total of 100.01 is over it; the later steps change one condition each and
// restore the earlier one before going on.
TEST_F(SaleModel, ReceiptLimit)
{
    Session().FICHELIMIT = 100;
    TSatisBelgesi b;
    b.FEvrakTipi = evFis;
    b.dxMemTotals.Append();
    b.dxMemTotals.FieldByName(QStringLiteral("NETTOTAL")).SetValue(100.01);
    b.dxMemTotals.Post();
    EXPECT_TRUE(b.FisLimitiAsildiMi());
    b.FBelgeTipi = btPerakendeSatisIadeFaturasi;
    EXPECT_FALSE(b.FisLimitiAsildiMi());
    b.FBelgeTipi = btPerakendeSatisFaturasi;
    b.FEvrakTipi = evFatura;
    EXPECT_FALSE(b.FisLimitiAsildiMi());
    b.FEvrakTipi = evFis;
    Session().FICHELIMIT = 0;
    EXPECT_FALSE(b.FisLimitiAsildiMi());
}

TEST_F(SaleModel, DocumentTypeLabels)
{
    const QString bt = QStringLiteral("Belge Tipi : ");
    struct Case
    {
        const char *name;
        bool askDocType;
        bool fiscalDevice;
        int type, kind;
        QString expected; // empty: the label stays as it was
    };
    // The kind in brackets appears when the question for the document type is on or the fiscal
    // device is in use, and then for types 0 and 1; types 2 and 7 stay without it. Kind 3 has a
    // label with type 0 but none with type 1, so that row expects the old label, as do type 9 and
    // kind 7.
    const Case cases[] = {
        {"kind shown, receipt", true, false, 0, 1, bt + "Perakende Satış Faturası (Fiş)"},
        {"kind shown, invoice", true, false, 1, 2, bt + "Toptan Satış Faturası (Fatura)"},
        {"kind shown, e-invoice", true, false, 0, 4, bt + "Perakende Satış Faturası (E-Fatura)"},
        {"kind shown on the fiscal device", false, true, 1, 1, bt + "Toptan Satış Faturası (Fiş)"},
        {"return without kind", true, false, 2, 1, bt + "Perakende Satış İade Faturası"},
        {"dispatch without kind", true, false, 7, 2, bt + "Toptan Satış İade İrsaliyesi"},
        {"assignment shown", true, false, 0, 3, bt + "Perakende Satış Faturası (Temlik)"},
        {"assignment not shown", false, false, 0, 3, bt + "Perakende Satış Faturası"},
        {"kind not shown", false, false, 4, 1, bt + "Perakende Satış İrsaliyesi"},
        {"assignment of another type", true, false, 1, 3, QString()},
        {"unknown type", false, false, 9, 1, QString()},
        {"unknown kind", true, false, 0, 7, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Session().AskDocTypeAcik = c.askDocType;
        Session().MaliSunucuModu = c.fiscalDevice;
        Session().CASHREGISTERTYPE = c.fiscalDevice ? 2 : 0;
        TSatisBelgesi b;
        // Gives the label a known text first. None of the expected labels in the table equals this
        // one, so a label that was wrongly left alone cannot pass for a new one.
        b.FBelgeTipi = 5;
        b.FEvrakTipi = 2;
        Session().AskDocTypeAcik = false;
        b.BelgeTipiniLabeleYazdir();
        const QString before = b.BelgeTipiEtiketi();
        ASSERT_EQ(before, bt + "Toptan Satış İrsaliyesi");
        Session().AskDocTypeAcik = c.askDocType;

        // The codes are cast from plain numbers so that values without a label, such as type 9 or
        // kind 7, can be stored as well.
        b.FBelgeTipi = quint8(c.type);
        b.FEvrakTipi = quint8(c.kind);
        b.BelgeTipiniLabeleYazdir();
        EXPECT_EQ(b.BelgeTipiEtiketi(), c.expected.isEmpty() ? before : c.expected);
    }
}

TEST_F(SaleModel, DefaultsAfterAPosting)
{
    Session().DEFAULTDOCTYPE = 1;
    TSatisBelgesi b;
    QStringList labels;
    QObject::connect(&b, &TSatisBelgesi::BelgeTipiEtiketiDegisti,
                     [&labels](const QString &text) { labels.append(text); });
    b.FBelgeTipi = btPerakendeSatisIadeFaturasi;
    b.FEvrakTipi = evFis;
    b.BelgeTipiniLabeleYazdir();
    b.BelgeTipiniDefaultaCek();
    // The listener was connected after the constructor, so the two signals are one from writing
    // the return label and one from going back to the default.
    EXPECT_EQ(labels.size(), 2);
    EXPECT_EQ(b.FBelgeTipi, btToptanSatisFaturasi);
    EXPECT_EQ(b.FEvrakTipi, evFatura);
    EXPECT_EQ(b.BelgeTipiEtiketi(), QStringLiteral("Belge Tipi : Toptan Satış Faturası"));
    EXPECT_EQ(b.FiyatTipiEtiketi(), QStringLiteral("Normal Satış"));
    EXPECT_EQ(labels.value(labels.size() - 1), b.BelgeTipiEtiketi());

    // With the question switched on, going back to the default picks the receipt kind instead of
    // the invoice kind, and the label shows it in brackets.
    Session().AskDocTypeAcik = true;
    b.BelgeTipiniDefaultaCek();
    EXPECT_EQ(b.FEvrakTipi, evFis);
    EXPECT_EQ(b.BelgeTipiEtiketi(), QStringLiteral("Belge Tipi : Toptan Satış Faturası (Fiş)"));

    // A default outside 0 to 7 keeps the type.
    Session().DEFAULTDOCTYPE = 8;
    b.FBelgeTipi = btPerakendeSatisIrsaliyesi;
    b.BelgeTipiniDefaultaCek();
    EXPECT_EQ(b.FBelgeTipi, btPerakendeSatisIrsaliyesi);
}

// The search goes by screen kind and not by order of registration: normal sale, then instalment
// sale, then canteen. The canteen document was registered first, yet it is found last, and then
// just when the argument is true.
TEST_F(SaleModel, OpenSalesAreFoundInScreenOrder)
{
    EXPECT_EQ(AcikSatisBelgesi(), nullptr);
    TSatisBelgesi kantin(etKantinSatis);
    AcikSatisBelgesiniKaydet(&kantin);
    EXPECT_EQ(AcikSatisBelgesi(), nullptr);
    EXPECT_EQ(AcikSatisBelgesi(true), &kantin);
    {
        TSatisBelgesi taksit(etTaksitliSatis);
        AcikSatisBelgesiniKaydet(&taksit);
        EXPECT_EQ(AcikSatisBelgesi(true), &taksit);
        TSatisBelgesi satis(etNormalSatis);
        AcikSatisBelgesiniKaydet(&satis);
        // Registered twice on purpose: the single removal below must be enough to bring the
        // instalment sale forward.
        AcikSatisBelgesiniKaydet(&satis);
        EXPECT_EQ(AcikSatisBelgesi(), &satis);
        AcikSatisBelgesiKaydiniSil(&satis);
        EXPECT_EQ(AcikSatisBelgesi(), &taksit);
        // Puts the document back so that its destructor, at the end of the block, has an entry to
        // remove. A pointer left behind would be returned by the searches that follow.
        AcikSatisBelgesiniKaydet(&satis);
    } // a freed document leaves the registry
    EXPECT_EQ(EkranSatisBelgesi(etNormalSatis), nullptr);
    EXPECT_EQ(AcikSatisBelgesi(true), &kantin);
    AcikSatisBelgesiKaydiniSil(&kantin);
}

// The same kind of discount needs a different right on each screen, so the numbers must come from
// the policy of the document's own screen. No discount (itYok) needs right 0.
TEST_F(SaleModel, ScreenPoliciesNameTheirOwnRights)
{
    EXPECT_EQ(TSatisBelgesi(etNormalSatis).Politika().IndirimYetkisi(itMlzYuzdeInd), 1);
    EXPECT_EQ(TSatisBelgesi(etTaksitliSatis).Politika().IndirimYetkisi(itMlzTutarInd), 62);
    EXPECT_EQ(TSatisBelgesi(etKantinSatis).Politika().IndirimYetkisi(itBelgeTutarInd), 92);
    EXPECT_EQ(TEkranPolitikasi::Politika(etKantinSatis).SatirEklemeYetkisi, 99);
    EXPECT_EQ(TEkranPolitikasi::Politika(etNormalSatis).IndirimYetkisi(itYok), 0);
}

// Discount lines are negative in memory and positive in the store: -10 is saved as 10, and 7 is
// read back as -7. Sales and surcharge lines keep their sign in the direction tested here.
TEST(DocumentCodes, AmountsOfDiscountLinesChangeSignForStorage)
{
    EXPECT_EQ(SatirTutariniKayitIcinCevir(stSatirIndirimi, -10.0), 10.0);
    EXPECT_EQ(SatirTutariniKayitIcinCevir(stBelgeIndirimi, -3.5), 3.5);
    EXPECT_EQ(SatirTutariniKayitIcinCevir(stSatis, 10.0), 10.0);
    EXPECT_EQ(SatirTutariniKayitIcinCevir(stSatirMasrafi, 4.0), 4.0);
    EXPECT_EQ(SatirTutariniBellekIcinCevir(stHediyeCekiIndirimi, 7.0), -7.0);
    EXPECT_TRUE(KdvDahilBelgeTipiMi(btPerakendeSatisIadeIrsaliyesi));
    EXPECT_FALSE(KdvDahilBelgeTipiMi(btToptanSatisIadeFaturasi));
    EXPECT_EQ(OdemeTipiBasligi(otKrediKarti), QStringLiteral("Kredi Kartlı Ödenen"));
    EXPECT_EQ(OdemeTipiBasligi(otKasaNakitGiris), QString());
}

// --- The customer-card rule ---------------------------------------------------

namespace {

// Runs the card rule against a real store. The cashier code in the session and the code of the row
// that Rules() inserts must both be "0001", or the loaded rules would belong to nobody who is
// signed in.
class CustomerCardRule : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        Session() = SessionValues();
        Session().CashierCode = QStringLiteral("0001");
    }
    // Runs in the reverse order of SetUp: the loaded rules and the session are cleared before the
    // base class takes the engine down, so neither reaches the next test.
    void TearDown() override
    {
        ZorunluluklariYukle(nullptr); // no connection: the rules are emptied
        Session() = SessionValues();
        EngineTest::TearDown();
    }
    // Stores the rule list for the cashier and then loads it; the load has to follow the insert. A
    // failed assertion returns from this helper before the load, so the rules stay as they were.
    void Rules(const QString &compulsory)
    {
        ASSERT_TRUE(Store().Exec(QStringLiteral("INSERT INTO BV_USERS (CODE, TYPE_, COMPULSORY)"
                                                " VALUES (:C, 2, :R)"),
                                 {{"C", QStringLiteral("0001")}, {"R", compulsory}}));
        ZorunluluklariYukle(&Store());
    }
    ScriptedMessages messages;
};

} // namespace

TEST_P(CustomerCardRule, RuleSixteenAsksForACardFirst)
{
    // Positions in the list count from 1: fifteen zeros and then a 1 switch on rule 16 alone. The
    // card of two blanks below counts as no card.
    Rules(QStringLiteral("0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;1"));
    TSatisBelgesi b;
    EXPECT_TRUE(b.fnCariKartiGirisiZorunluMu(QStringLiteral("  ")));
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("Cari kartı seçilmelidir.")});

    // A card on an open sale lets the entry through without a message.
    messages.Clear();
    b.SatisDurumu = 2;
    EXPECT_FALSE(b.fnCariKartiGirisiZorunluMu(QStringLiteral("4000123")));
    // A card typed before the sale opened does not count yet.
    b.SatisDurumu = 0;
    // True again, since both a card and an open sale are needed. The one message counted next is
    // from this call, which shows that the accepted card before it added none.
    EXPECT_TRUE(b.fnCariKartiGirisiZorunluMu(QStringLiteral("4000123")));
    EXPECT_EQ(messages.All().size(), 1);
}

TEST_P(CustomerCardRule, WithoutTheRuleNothingIsAsked)
{
    // The list is shorter than sixteen entries. A position past its end, such as 4 here, reads as
    // switched off, and so does rule 16, which lets even a null card through without a message.
    Rules(QStringLiteral("1;0;1"));
    EXPECT_TRUE(ZorunlulukVarMi(1));
    EXPECT_FALSE(ZorunlulukVarMi(2));
    EXPECT_TRUE(ZorunlulukVarMi(3));
    EXPECT_FALSE(ZorunlulukVarMi(4));
    TSatisBelgesi b;
    EXPECT_FALSE(b.fnCariKartiGirisiZorunluMu(QString()));
    EXPECT_TRUE(messages.All().isEmpty());
}

// The TEST_P bodies above run just for the parameters that a suite registration gives them.
RUVO_ENGINE_TEST_SUITE(CustomerCardRule);
