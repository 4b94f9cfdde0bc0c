/*
 * Runs the "Kaydet" button of the sale screen, TKaydet::lblPayment_KaydetClick, against a real
 * store and a recording device, and checks what was shown, sent and stored. A test fills a
 * receipt, adjusts the receipt, the screen or the session, and presses the button. It then reads
 * the messages, the device's lists and the tables. The order under test is checks first, then
 * outside services and the device, then the posting, so many tests drop a table to make a chosen
 * step fail and press the button again. Session values, the installed device and the loaded return
 * values are shared state, which is why loops and teardowns set them back. A derived fixture adds
 * a fake head office for receipts paid with a gift cheque.
 */
#include <gtest/gtest.h>

#include <functional>

#include <QTemporaryDir>

#include "PromotionPorts.h"
#include "DevsimHttp.h"
#include "FakeIntegrationService.h"
#include "GiftChequeStates.h"
#include "IntegrationServices.h"
#include "OperatingChecks.h"
#include "DeviceForms.h"
#include "ReceiptSave.h"
#include "vuk/VukTypes.h"
#include "peripherals/PeripheralSettings.h"
#include "RoutinesText.h"
#include "SaleDevice.h"
#include "UserRights.h"
#include "SalePostingFixture.h"

namespace {

// Control GUID of the sale that is being returned. The return tests write it both into the stored
// sale header and into the return receipt, and that match is how the save finds the sale.
const QUuid kIadeEdilen =
    QUuid::fromString(QStringLiteral("{3C7A9E12-5B4D-4F60-8A1B-2C3D4E5F6071}"));

// A device that records what it was handed and answers as told.
class RecordingDevice : public TSatisCihazi
{
public:
    // Records the request before it looks at succeed, so a refused hand-over counts as a call too.
    // A test that expects no contact with the device therefore checks that kinds is empty,
    // whatever the outcome would have been.
    bool SatisiGonder(TSatisCihaziTuru tur, const TSatisCihaziIstegi &istek,
                      TSatisCihaziSonucu &sonuc) override
    {
        kinds << tur;
        netTotals << istek.NetToplam;
        parents << istek.UstBelgeId;
        // These values are shared state and not part of the request, so they are read at the
        // moment of the call: what counts is what they hold when the device would use them. A sale
        // S000009 with cash payment P-5 is recorded as "S000009|P-5".
        const TVukHizliIadeDegerleri &vuk = VukHizliIadeDegerleri();
        returnedSales << vuk.strIadeEdilenSatisNo + QLatin1Char('|') + vuk.strNakitOdemeId;
        types << istek.BelgeTipi;
        sonuc = TSatisCihaziSonucu();
        // Filled in before the failure branch, because a device can fail after it has already
        // taken some of the payments.
        sonuc.OdenenOdemeler = paid;
        if (!succeed) {
            sonuc.HataKodu = QStringLiteral("E1");
            sonuc.HataMesaji = QStringLiteral("Kağıt bitti");
            sonuc.HataGosterildi = shownByDevice;
            return false;
        }
        // The fixed answer of a successful print. Tests look for exactly these values in the
        // stored header, as in "1|7|42|UID-42|SIC1", which proves that the answer reached the
        // posting.
        sonuc.iEcrZNo = 7;
        sonuc.iEcrFisNo = 42;
        sonuc.strEcrFisUid = QStringLiteral("UID-42");
        sonuc.strKasaSicilNo = sicil;
        sonuc.XmlFisHediyeCeki = giftTemplate;
        sonuc.boolPrintHediyeCeki = !giftTemplate.isEmpty();
        return true;
    }
    // Cancels go to their own list and leave kinds alone, so a cancel is never mistaken for a sale
    // sent to the device.
    bool MaliFisiIptalEt(const TSatisCihaziIstegi &istek, TSatisCihaziSonucu &sonuc) override
    {
        cancels << istek.BelgeNo;
        sonuc = TSatisCihaziSonucu();
        if (!succeed)
            sonuc.HataMesaji = QStringLiteral("Mali yazarkasadan fiş iptal edilemedi.");
        return succeed;
    }
    void KasaCekmecesiniAc() override { ++drawer; }
    void DisplayeVeriGonder(int, const QString &text, const QString &, double, double) override
    {
        display << text;
    }

    // One entry for each SatisiGonder call, so its size is the number of hand-overs. It grows for
    // the whole test unless the test clears it between cases.
    QList<TSatisCihaziTuru> kinds;
    QList<double> netTotals;
    QStringList parents;
    QStringList returnedSales; // the VUK terminal's returned sale: number|cash payment id
    QList<int> types;
    QString sicil = QStringLiteral("SIC1");
    // Ids of the payments the device reports as taken, in the form the save compares with: lower
    // case and without braces.
    QStringList paid;
    QStringList display;
    QStringList cancels;
    QString giftTemplate;
    // Makes a failed answer claim that the device has already told the cashier, in which case the
    // save must stay quiet.
    bool shownByDevice = false;
    bool succeed = true;
    int drawer = 0;
};

class Save : public SaleStoreTest
{
protected:
    void SetUp() override
    {
        SaleStoreTest::SetUp();
        // Installed as a plain pointer to a member of this fixture, so it has to be taken out
        // again in TearDown before the fixture object is destroyed.
        SatisCihaziniKur(&m_device);
    }
    void TearDown() override
    {
        SatisCihaziniKur(nullptr);
        // Clears the rules in the user's row and in the loaded copy. It runs before the base
        // TearDown because it still needs the store.
        Compulsory({});
        SaleStoreTest::TearDown();
    }

public:
    // Public, as are the helpers below, because the case tables call them through a Save
    // reference. C++ lets a test class derived from Save use protected members on itself, but not
    // through a reference to the base.
    Database &Db() { return Store(); }
    void Drop(const char *table) { DropTable(table); }
    void Restore(const char *table) { RestoreTable(table); }
    // Makes exactly the given rules compulsory for the current cashier and drops the ones set
    // before. The column is a list of 30 flags joined by semicolons and rules count from 1, so
    // {28, 26} sets the entries at index 27 and 25. A rule number must lie between 1 and 30,
    // otherwise the index leaves the list.
    void Compulsory(const QList<int> &rules)
    {
        QStringList values(30, QStringLiteral("0"));
        for (int rule : rules)
            values[rule - 1] = QStringLiteral("1");
        // ASSERT_TRUE returns from the function it stands in, so a failure here ends this helper
        // but not the test that called it.
        ASSERT_TRUE(
            Store().Exec(QStringLiteral("UPDATE BV_USERS SET COMPULSORY = :C WHERE CODE = :K"),
                         {{QStringLiteral("C"), values.join(QLatin1Char(';'))},
                          {QStringLiteral("K"), Session().CashierCode}}));
        // The update alone changes only the table. The rules must be loaded again before the next
        // save can see them.
        ZorunluluklariYukle(&Store());
    }
    // Also sets the register type to 1, so a test that wants another type has to assign it after
    // this call.
    void FiscalServerMode()
    {
        Session().MaliSunucuModu = true;
        Session().CASHREGISTERTYPE = 1;
    }

protected:
    // Builds a screen whose callbacks write into this fixture. They capture this, so the screen
    // must not be used after the test has ended.
    TKaydetEkrani Screen()
    {
        TKaydetEkrani ekran;
        ekran.KaydetButonuEtkin = [this](bool on) { m_buttonStates << on; };
        ekran.GirisAlaninaOdaklan = [this] { ++m_focus; };
        return ekran;
    }

    RecordingDevice m_device;
    // The states passed to the button callback, in order. One press that runs through leaves
    // false, then true.
    QList<bool> m_buttonStates;
    int m_focus = 0;
};

} // namespace

// Each case breaks one condition of a receipt that could otherwise be saved and expects that
// condition's message alone, with no device call and no header. At the end a receipt that meets
// the compulsory rules is posted, which shows that the refusals come from the broken conditions
// and not from the fixture.
TEST_P(Save, ChecksStopTheSaveInOrder)
{
    struct Case
    {
        const char *name;
        // Runs after the receipt is filled and before TKaydet is built, so the changed receipt and
        // screen are what the save starts with.
        std::function<void(Save &, TSatisBelgesi &, TKaydetEkrani &)> setup;
        QString message; // empty: stops silently
    };
    const QList<Case> cases{
        {"no sale open", [](Save &, TSatisBelgesi &b, TKaydetEkrani &) { b.SatisDurumu = 0; }, {}},
        // "Kaydet" always answers: a receipt without its payment says what is missing.
        {"no payment yet",
         [](Save &, TSatisBelgesi &b, TKaydetEkrani &) {
             // The last row of the sale lines is the payment line. Removing it leaves the items in
             // place with nothing paid.
             b.dxMemSatis.Last();
             b.dxMemSatis.Delete();
         },
         QStringLiteral("Ödeme girilmedi. Fişi kaydetmeden önce ödemeyi giriniz.")},
        {"open account before cash",
         [](Save &, TSatisBelgesi &b, TKaydetEkrani &) {
             // The same missing payment line as in the case above. Only the open-account state
             // differs, and it must win with its own message.
             b.FBelgeDurumu = bdAcik;
             b.dxMemSatis.Last();
             b.dxMemSatis.Delete();
         },
         QStringLiteral("Açık hesap satışında fişi kapatmak için önce \"Nakit\" tuşuna "
                        "basınız.")},
        {"receipt limit",
         [](Save &, TSatisBelgesi &b, TKaydetEkrani &) {
             b.FEvrakTipi = evFis;
             // The fixture's receipt comes to 48, well over a limit of 10. The loop's reset to 0
             // switches the limit off for the other cases.
             Session().FICHELIMIT = 10;
         },
         QStringLiteral("Fiş limiti aşılmıştır.")},
        {"postbox of an e-invoice customer",
         [](Save &, TSatisBelgesi &, TKaydetEkrani &e) {
             // The panel flag belongs to the screen and the sending flag to the session. The case
             // sets both to reach this message.
             e.Sonlandirma.EFaturaPaneliGorunur = true;
             Session().EFaturaGonderimAcik = true;
         },
         QStringLiteral("E-Fatura mükellefi posta kutusu bilgileri güncellenmelidir.")},
        {"invoice without a number on a fiscal printer",
         [](Save &s, TSatisBelgesi &, TKaydetEkrani &) {
             s.FiscalServerMode();
             ASSERT_TRUE(s.Db().Exec(QStringLiteral("UPDATE BV_PARAMETERS SET LASTINVNR = ''")));
         },
         QStringLiteral("E-Fatura, E-Arşiv gibi bilgi fişlerinde belge no alanı boş olamaz.")},
        {"underpaid on a fiscal printer",
         [](Save &s, TSatisBelgesi &b, TKaydetEkrani &) {
             s.FiscalServerMode();
             // Takes away the payment of 20 and leaves 28 against a total of 48. The payment line
             // among the sale lines stays, so the check for a missing payment passes and the
             // amount is what stops the save.
             b.dxMemOdeme.Last();
             b.dxMemOdeme.Delete();
         },
         QStringLiteral("Eksik ödeme yapılamaz.")},
        {"underpaid without a device",
         [](Save &, TSatisBelgesi &b, TKaydetEkrani &) {
             b.dxMemOdeme.Last();
             b.dxMemOdeme.Delete();
         },
         QStringLiteral("Eksik ödeme yapılamaz.")},
        {"underpaid before the cash box has it",
         [](Save &, TSatisBelgesi &b, TKaydetEkrani &) {
             Session().CashBoxModu = true;
             b.dxMemOdeme.First();
             b.dxMemOdeme.Edit();
             // One cent short: 27.99 and the other payment of 20 make 47.99 against 48. The
             // refusal has to come before the cash box is called, since it could register a
             // receipt that is then not saved.
             b.dxMemOdeme.FieldByName(QStringLiteral("TOTAL")).SetValue(27.99);
             b.dxMemOdeme.Post();
         },
         QStringLiteral("Eksik ödeme yapılamaz.")},
        {"trading group before the special codes",
         [](Save &s, TSatisBelgesi &, TKaydetEkrani &) {
             // Both rules are broken at once here, so the message shows which is checked first.
             // The next case supplies the trading group and thereby reaches the check of the
             // lines.
             s.Compulsory({28, 26});
         },
         QStringLiteral("Ticari işlem grubu seçilmelidir.")},
        {"special code of the sale lines",
         [](Save &s, TSatisBelgesi &b, TKaydetEkrani &) {
             s.Compulsory({28, 26});
             b.prv_strTicariIslemGrubu = QStringLiteral("TG1");
         },
         QStringLiteral("Hareket özelkodu girilmemiş satırlar mevcut. Hareket özelkodu "
                        "girilmelidir.")},
        {"return rule does not bind a sale",
         [](Save &s, TSatisBelgesi &b, TKaydetEkrani &) {
             // Had rule 2 applied to a sale, its own message would appear. The document type that
             // cannot be saved from this screen gives the case a known later stop, so that it fits
             // the shared expectations of a refused save.
             s.Compulsory({2});
             b.FBelgeTipi = btSiparisBelgesi; // then stops: never posted from here
         },
         QStringLiteral("Bu belge tipi satış ekranından kaydedilemez.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases change session values, user rules and the last invoice number. All of them are
        // put back at the start of each round, so that a case cannot fail because of what an
        // earlier one left behind.
        Session().FICHELIMIT = 0;
        Session().EFaturaGonderimAcik = false;
        Session().MaliSunucuModu = false;
        Session().CASHREGISTERTYPE = 0;
        Session().CashBoxModu = false;
        Compulsory({});
        ASSERT_TRUE(Store().Exec(QStringLiteral("UPDATE BV_PARAMETERS SET LASTINVNR = '000001'")));
        TSatisBelgesi b;
        FillReceipt(b, Store());
        TKaydetEkrani ekran = Screen();
        c.setup(*this, b, ekran);
        TKaydet kaydet(b, ekran);
        // Cleared only after the setup and the constructor, so the lists hold nothing but the
        // effect of the press.
        m_messages.Clear();
        m_buttonStates.clear();

        EXPECT_FALSE(kaydet.lblPayment_KaydetClick());
        EXPECT_EQ(m_messages.Texts(), c.message.isEmpty() ? QStringList{} : QStringList{c.message});
        // The button is switched off during the save and must be switched on again after a refusal
        // too, or the cashier could not try a second time.
        EXPECT_EQ(m_buttonStates, (QList<bool>{false, true}));
        EXPECT_TRUE(m_device.kinds.isEmpty());
        EXPECT_EQ(Count("BV_STFICHE"), 0);
    }

    // With every check passed the receipt is posted.
    Compulsory({28, 26});
    TSatisBelgesi b;
    FillReceipt(b, Store());
    b.prv_strTicariIslemGrubu = QStringLiteral("TG1");
    // Every row gets a code, the payment line included, so no row is left that the rule for the
    // lines could complain about.
    for (b.dxMemSatis.First(); !b.dxMemSatis.Eof(); b.dxMemSatis.Next()) {
        b.dxMemSatis.Edit();
        b.dxMemSatis.FieldByName(QStringLiteral("TRANSCODE")).SetValue(QStringLiteral("H1"));
        b.dxMemSatis.Post();
    }
    m_messages.Clear();
    TKaydet kaydet(b, Screen());
    EXPECT_TRUE(kaydet.lblPayment_KaydetClick()) << m_messages.Texts().join(';').toStdString();
    // Headers of TYPE_ 8 are left out of this and the similar queries. The 0 in ECRPRINT records
    // that no printer was involved, as the fiscal mode is off here.
    EXPECT_EQ(
        Rows(QStringLiteral("SELECT TYPE_, TRADINGGRP, ECRPRINT FROM BV_STFICHE WHERE TYPE_ <> 8")),
        QStringList{"0|TG1|0"});
    // Back to the state in which the first case above stops silently: no sale is open any more.
    EXPECT_EQ(b.SatisDurumu, 0);
}

// A printed receipt cannot be taken back by a failed posting. The save therefore keeps the
// device's answer and a pending mark, and the next press only repeats the posting.
TEST_P(Save, ARetriedSaveNeverHandsTheReceiptToTheDeviceAgain)
{
    FiscalServerMode();
    Journal(QStringLiteral("01"));
    TSatisBelgesi b;
    FillReceipt(b, Store());
    b.FEvrakTipi = evFis;
    TKaydet kaydet(b, Screen());

    // The device prints, then the posting fails at its last write.
    DropTable("BV_TMPPAYTRANS");
    EXPECT_FALSE(kaydet.lblPayment_KaydetClick());
    EXPECT_EQ(m_device.kinds, QList<TSatisCihaziTuru>{TSatisCihaziTuru::MaliYazici});
    EXPECT_EQ(m_device.netTotals, QList<double>{48});
    // The header is gone along with the failed write, so the posting is all or nothing.
    EXPECT_EQ(Count("BV_STFICHE"), 0);
    // This mark is what separates a repeat from a new save. While it is set, the device must not
    // be asked again.
    EXPECT_TRUE(Session().KayitBekliyor);
    // The drawer opens only for a receipt that is stored. The count of 1 after the second press
    // confirms it.
    EXPECT_EQ(m_device.drawer, 0);
    ASSERT_EQ(m_messages.All().size(), 1);
    EXPECT_EQ(m_messages.All().first().kind, QStringLiteral("warning"));

    // The cashier presses "Kaydet" again: posted at once with what the device answered.
    RestoreTable("BV_TMPPAYTRANS");
    m_messages.Clear();
    EXPECT_TRUE(kaydet.lblPayment_KaydetClick()) << m_messages.Texts().join(';').toStdString();
    // Still the one call from the first press. The Z number 7 and receipt number 42 in the header
    // below can only come from that earlier answer.
    EXPECT_EQ(m_device.kinds.size(), 1);
    EXPECT_EQ(Rows(QStringLiteral("SELECT ECRPRINT, ECRZNO, ECRFICHENO, ECRUID, ECRREGISTERCODE, "
                                  "RECEIPTNR FROM BV_STFICHE WHERE TYPE_ <> 8")),
              QStringList{"1|7|42|UID-42|SIC1|F000001"});
    // The journal row has done its work once the receipt is stored. If it stayed, the finished
    // sale would still look open.
    EXPECT_EQ(Count("BV_TMPSTFICHE"), 0);
    EXPECT_FALSE(Session().KayitBekliyor);
    EXPECT_TRUE(Session().MaliFisYazdir);
    EXPECT_FALSE(Session().MaliFisYazdirmaBelirsiz);
    EXPECT_EQ(m_device.drawer, 1);
    EXPECT_EQ(m_device.display, (QStringList{"Para Üstü", "Para Üstü"}));
    // Counted over both presses, the failed one and the successful one.
    EXPECT_EQ(m_focus, 2);
}

TEST_P(Save, APrinterFailureMarksThePaymentsItTook)
{
    FiscalServerMode();
    Journal(QStringLiteral("01"));
    TSatisBelgesi b;
    FillReceipt(b, Store());
    b.FEvrakTipi = evFis;
    b.dxMemOdeme.First();
    m_device.succeed = false;
    // The device names the first payment as taken. Its id is brought into the lower-case form
    // without braces, so that the save can find the payment row again.
    m_device.paid = {
        ParantezsizMetin(b.dxMemOdeme.FieldByName(QStringLiteral("ECRGUID")).Value()).toLower()};
    TKaydet kaydet(b, Screen());

    EXPECT_FALSE(kaydet.lblPayment_KaydetClick());
    EXPECT_EQ(m_messages.Texts(), QStringList{QStringLiteral("E1 - Kağıt bitti")});
    // Only the payment that the device named may carry the mark. The other one was never taken and
    // stays unmarked.
    QList<bool> sent;
    for (b.dxMemOdeme.First(); !b.dxMemOdeme.Eof(); b.dxMemOdeme.Next())
        sent << b.dxMemOdeme.FieldByName(QStringLiteral("OKCCihazinaGonderildi")).AsBoolean();
    EXPECT_EQ(sent, (QList<bool>{true, false}));
    EXPECT_EQ(Count("BV_STFICHE"), 0);
    // The receipt may have reached the printer: the journal says so.
    EXPECT_EQ(Rows(QStringLiteral("SELECT ERRTYPE FROM BV_TMPSTFICHE")), QStringList{"2"});
    EXPECT_TRUE(Session().MaliFisYazdirmaBelirsiz);
    EXPECT_FALSE(Session().KayitBekliyor);
}

// Two ends of the fiscal mode: without a device the save is refused, while a receipt with nothing
// to pay needs no device and is stored as not printed.
TEST_P(Save, DeviceCasesOfTheFiscalServerMode)
{
    struct Case
    {
        const char *name;
        bool noDevice;
        bool zeroTotal;
        QStringList messages;
        int deviceCalls;
        // Also gives the expected result of the press: an empty text means the save must return
        // false.
        QString stored; // ECRPRINT of the posted header; empty: nothing posted
    };
    const Case cases[] = {
        {"no device connected", true, false, {QStringLiteral("Cihaz bağlı değil.")}, 0, {}},
        {"nothing to pay goes to no printer", false, true, {}, 0, QStringLiteral("0")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FiscalServerMode();
        // Set in both directions in each round, because the first case takes the device away and
        // the second needs it back.
        SatisCihaziniKur(c.noDevice ? nullptr : &m_device);
        m_device.kinds.clear();
        m_messages.Clear();
        ASSERT_TRUE(Store().Exec(QStringLiteral("DELETE FROM BV_STFICHE")));
        TSatisBelgesi b;
        FillReceipt(b, Store());
        b.FEvrakTipi = evFis;
        if (c.zeroTotal) {
            b.dxMemTotals.First();
            b.dxMemTotals.Edit();
            b.dxMemTotals.FieldByName(QStringLiteral("Toplamlar_NetTotal")).SetValue(0.0);
            b.dxMemTotals.Post();
            // The payments go together with the total. A total of 0 with 48 still paid would be a
            // different case.
            b.dxMemOdeme.EmptyTable();
        }
        TKaydet kaydet(b, Screen());
        EXPECT_EQ(kaydet.lblPayment_KaydetClick(), !c.stored.isEmpty());
        EXPECT_EQ(m_messages.Texts(), c.messages);
        EXPECT_EQ(m_device.kinds.size(), c.deviceCalls);
        EXPECT_EQ(Rows(QStringLiteral("SELECT ECRPRINT FROM BV_STFICHE WHERE TYPE_ <> 8")),
                  c.stored.isEmpty() ? QStringList{} : QStringList{c.stored});
    }
}

// The first press fails with a notice the device has already shown, so no message may follow. The
// second press goes to the device again, since nothing was printed, and that answer brings the
// gift cheque template.
TEST_P(Save, TheDevicesOwnNoticeIsNotShownTwiceAndTheGiftTemplateStays)
{
    FiscalServerMode();
    Journal(QStringLiteral("01"));
    TSatisBelgesi b;
    FillReceipt(b, Store());
    b.FEvrakTipi = evFis;
    m_device.succeed = false;
    m_device.shownByDevice = true;
    TKaydet kaydet(b, Screen());
    EXPECT_FALSE(kaydet.lblPayment_KaydetClick());
    EXPECT_TRUE(m_messages.All().isEmpty()) << m_messages.Texts().join(';').toStdString();

    m_device.succeed = true;
    m_device.giftTemplate = QStringLiteral("<NewDataSet>@HEDIYECEKIBARKODU@</NewDataSet>");
    EXPECT_TRUE(kaydet.lblPayment_KaydetClick()) << m_messages.Texts().join(';').toStdString();
    // The template is kept as received, with its placeholder for the barcode still unfilled.
    EXPECT_EQ(b.XmlFisHediyeCeki, m_device.giftTemplate);
    EXPECT_TRUE(b.boolPrintHediyeCeki);
}

TEST_P(Save, DeviceTypeSixTakesAtMostSixtyItemLines)
{
    // The fixture brings two item lines of its own: 59 more make 61 and are refused, 58 more make
    // exactly 60 and go to the device.
    for (int extra : {59, 58}) {
        SCOPED_TRACE(extra);
        FiscalServerMode();
        // Has to follow FiscalServerMode, which sets the type to 1.
        Session().CASHREGISTERTYPE = 6;
        m_device.kinds.clear();
        m_messages.Clear();
        TSatisBelgesi b;
        FillReceipt(b, Store());
        b.FEvrakTipi = evFis;
        MemTable &t = b.dxMemSatis;
        for (int i = 0; i < extra; ++i) {
            t.Append();
            t.FieldByName(QStringLiteral("LINETYPE")).SetValue(0);
            t.FieldByName(QStringLiteral("NETAMOUNT")).SetValue(1.0);
            t.FieldByName(QStringLiteral("AMOUNT")).SetValue(1.0);
            t.Post();
        }
        TKaydet kaydet(b, Screen());
        // The result is left unchecked on purpose of the case: the added lines matter only for
        // their number, and the test looks at the message and the device call.
        kaydet.lblPayment_KaydetClick();
        const bool refused = extra == 59;
        EXPECT_EQ(m_messages.Saw(QStringLiteral("En fazla 60 kalem ürün satılabilir.")), refused);
        EXPECT_EQ(m_device.kinds.size(), refused ? 0 : 1);
    }
}

// The item limit counts the two item lines of the fixture and not the payment line, so a limit of
// 1 refuses the receipt and a limit of 2 lets it through. A refusal by the limit happens before
// the device call, a refusal by the cash box after it, and neither stores anything.
TEST_P(Save, CashBoxModeRegistersDocumentTypesUpToSevenWithinTheItemLimit)
{
    const struct
    {
        const char *name;
        int documentType, limit;
        bool succeed;
        QStringList messages;
        int deviceCalls;
        QString stored; // ECRPRINT|ECRZNO|ECRFICHENO|ECRUID|ECRREGISTERCODE; empty: nothing posted
    } cases[] = {
        {"one line over the limit",
         0,
         1,
         true,
         {QStringLiteral("En fazla 1 adet ürün satılabilir.")},
         0,
         {}},
        {"exactly the limit", 0, 2, true, {}, 1, QStringLiteral("1|7|42|UID-42|FN-0001-ABCD")},
        {"a return", 2, 2, true, {}, 1, QStringLiteral("1|7|42|UID-42|FN-0001-ABCD")},
        {"refused by the cash box", 0, 199, false, {QStringLiteral("E1 - Kağıt bitti")}, 1, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Session().CashBoxModu = true;
        Session().CashBoxMalzemeLimiti = c.limit;
        m_device.kinds.clear();
        m_device.succeed = c.succeed;
        // Longer than what is stored: of these 15 characters the header keeps the first 12,
        // "FN-0001-ABCD".
        m_device.sicil = QStringLiteral("FN-0001-ABCDEFG");
        m_messages.Clear();
        ASSERT_TRUE(Store().Exec(QStringLiteral("DELETE FROM BV_STFICHE")));
        TSatisBelgesi b;
        FillReceipt(b, Store());
        b.FBelgeTipi = quint8(c.documentType);
        // Only a quick return's money back names the returned sale's document.
        const bool hizliIade = c.documentType == 2;
        if (hizliIade) {
            b.FIadeSekli = isHizliIade;
            b.guidHizliIadeControlGuid = kIadeEdilen;
        }
        // Set in every round, also for a plain sale. The empty parent expected there proves that
        // leftover return values do not slip into a sale.
        Session().IadeEdilenSatis.CONTROLGUID = kIadeEdilen;
        Session().IadeEdilenSatis.ECRUID = QStringLiteral("DOC-7");
        TKaydet kaydet(b, Screen());
        EXPECT_EQ(kaydet.lblPayment_KaydetClick(), !c.stored.isEmpty());
        EXPECT_EQ(m_messages.Texts(), c.messages);
        EXPECT_EQ(m_device.kinds.size(), c.deviceCalls);
        if (c.deviceCalls) {
            EXPECT_EQ(m_device.kinds.last(), TSatisCihaziTuru::CashBox);
            EXPECT_EQ(m_device.parents.last(), hizliIade ? QStringLiteral("DOC-7") : QString());
            EXPECT_EQ(m_device.types.last(), c.documentType);
        }
        EXPECT_EQ(Rows(QStringLiteral("SELECT ECRPRINT, ECRZNO, ECRFICHENO, ECRUID, "
                                      "ECRREGISTERCODE FROM BV_STFICHE WHERE TYPE_ <> 8")),
                  c.stored.isEmpty() ? QStringList{} : QStringList{c.stored});
    }

    // After a restart the session no longer knows the returned sale: its stored
    // document gives the parent.
    Session().IadeEdilenSatis = IadeEdilenSatisDegerleri();
    Session().CashBoxMalzemeLimiti = 199;
    m_device.kinds.clear();
    m_device.succeed = true;
    ASSERT_TRUE(Store().Exec(QStringLiteral("DELETE FROM BV_STFICHE")));
    // The stored sale carries the same control GUID and a document id that differs from DOC-7, so
    // the parent seen by the device shows which source was used.
    ASSERT_TRUE(
        Store().Exec(QStringLiteral("INSERT INTO BV_STFICHE (TYPE_, CANCELLED, CONTROLGUID, "
                                    "ECRUID) VALUES (0, 0, :G, 'UID-SALE')"),
                     {{QStringLiteral("G"), kIadeEdilen}}));
    TSatisBelgesi b;
    FillReceipt(b, Store());
    b.FBelgeTipi = btPerakendeSatisIadeFaturasi;
    b.FIadeSekli = isHizliIade;
    b.guidHizliIadeControlGuid = kIadeEdilen;
    TKaydet kaydet(b, Screen());
    EXPECT_TRUE(kaydet.lblPayment_KaydetClick()) << m_messages.Texts().join('|').toStdString();
    ASSERT_EQ(m_device.kinds.size(), 1);
    EXPECT_EQ(m_device.parents.last(), QStringLiteral("UID-SALE"));
}

// The terminal needs the number of the returned sale and the id of its cash payment. Loaded values
// are used only if they belong to this very sale, otherwise both are read from the store.
TEST_P(Save, AVukReturnNamesItsSaleEvenWhenTheLoadedValuesAreGone)
{
    ASSERT_TRUE(Store().Exec(QStringLiteral("DELETE FROM BV_STFICHE")));
    ASSERT_TRUE(Store().Exec(
        QStringLiteral("INSERT INTO BV_STFICHE (TYPE_, CANCELLED, CONTROLGUID, EXTID) VALUES "
                       "(0, 0, :G, 'S000009')"),
        {{QStringLiteral("G"), kIadeEdilen}}));
    // The cash payment of the stored sale. Its P-5 is what must be sent whenever the loaded values
    // cannot be used.
    ASSERT_TRUE(Store().Exec(QStringLiteral(
        "INSERT INTO BV_STPAYMENT (STFICHEREF, TYPE_, TOTAL, BNACCOUNTNO) SELECT LOGICALREF, 0, "
        "10, 'P-5' FROM BV_STFICHE WHERE EXTID = 'S000009'")));
    const struct
    {
        const char *name;
        TVukHizliIadeDegerleri loaded; // as the quick return's load left them
        QString sent;
    } cases[] = {
        {"gone with a restart", {}, QStringLiteral("S000009|P-5")},
        {"another sale's",
         {QStringLiteral("S000001"), {}, QStringLiteral("P-1")},
         QStringLiteral("S000009|P-5")},
        {"the sale's own",
         {QStringLiteral("S000009"), {}, QStringLiteral("P-77")},
         QStringLiteral("S000009|P-77")},
    };
    Session().Vuk507Modu = true;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_device.returnedSales.clear();
        m_messages.Clear();
        // Removes the return posted in the round before and keeps the TYPE_ 0 sale, which the next
        // round has to find.
        ASSERT_TRUE(Store().Exec(QStringLiteral("DELETE FROM BV_STFICHE WHERE TYPE_ <> 0")));
        VukHizliIadeDegerleri() = c.loaded;
        TSatisBelgesi b;
        FillReceipt(b, Store());
        b.FBelgeTipi = btPerakendeSatisIadeFaturasi;
        b.FIadeSekli = isHizliIade;
        b.guidHizliIadeControlGuid = kIadeEdilen;
        b.strHizliIadeExtId = QStringLiteral("S000009");
        TKaydet kaydet(b, Screen());
        EXPECT_TRUE(kaydet.lblPayment_KaydetClick()) << m_messages.Texts().join('|').toStdString();
        EXPECT_EQ(m_device.returnedSales, QStringList{c.sent});
    }
    Session().Vuk507Modu = false;
    // Both the mode and these values outlive the test object, so they are cleared by hand for the
    // tests that follow.
    VukHizliIadeDegerleriniTemizle();
}

// The result tells whether the cancel may go on, not whether a device took part. In the cases
// without a device call it is true as well, and it is false only where the device was asked and
// refused.
TEST_P(Save, TheDocumentCancelGoesToTheFiscalDeviceFirst)
{
    const struct
    {
        const char *name;
        bool fiscalMode;
        int deviceType;
        int documentType;
        bool succeed;
        bool cancelled;
        int deviceCalls;
        QStringList messages;
    } cases[] = {
        {"a sale on device type 2", true, 1, 0, true, true, 1, {}},
        {"the device refuses",
         true,
         1,
         0,
         false,
         false,
         1,
         {QStringLiteral("Mali yazarkasadan fiş iptal edilemedi.")}},
        {"a return is cancelled in the store only", true, 5, 2, true, true, 0, {}},
        {"device type 3 and a retail sale", true, 2, 0, true, true, 1, {}},
        {"an EFT-POS-only device", true, 11, 0, true, true, 0, {}},
        {"not the fiscal-server mode", false, 1, 0, true, true, 0, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Session().MaliSunucuModu = c.fiscalMode;
        Session().CASHREGISTERTYPE = c.deviceType;
        m_device.succeed = c.succeed;
        m_device.cancels.clear();
        m_messages.Clear();
        TSatisBelgesi b;
        FillReceipt(b, Store());
        b.FBelgeTipi = quint8(c.documentType);
        // Only the device's part of the cancel runs here, so no stored document is needed and the
        // number can be freely chosen.
        EXPECT_EQ(MaliCihazdaBelgeyiIptalEt(b, QStringLiteral("F000009")), c.cancelled);
        EXPECT_EQ(m_device.cancels.size(), c.deviceCalls);
        EXPECT_EQ(m_messages.Texts(), c.messages);
    }
}

// A receipt of a loyalty card goes to `devsim loyalty` before it is posted, once,
// and its order stays with it for the return.
TEST_P(Save, ALoyaltyCardReceiptIsReportedOnceAndItsOrderKept)
{
    const QString key = QStringLiteral("6f1c2a9e-0b4d-4c55-9a8e-3f2b7d1e4c60");
    DevsimHttp sim(R"({"replies": []})",
                   {QStringLiteral("--api-key"), key, QStringLiteral("--card"),
                    QStringLiteral("5000111122223333=100"), QStringLiteral("--card"),
                    QStringLiteral("5000999900001111=5")},
                   "loyalty");
    // Stops the test before any setting points to a simulator that did not start.
    ASSERT_TRUE(sim.Ok()) << sim.Errors().toStdString();
    // The loyalty service's wait form, as the till registers it.
    CihazEkranlariniKaydet();
    QMap<QString, QString> settings{{QStringLiteral("UMICOADDRESS"), sim.Url("/api/v1/")},
                                    {QStringLiteral("UMICOAPIKEY"), key},
                                    {QStringLiteral("UMICOPOSID"), QStringLiteral("POS-7")},
                                    {QStringLiteral("UMICOTIMEOUT"), QStringLiteral("5")},
                                    {QStringLiteral("LOYALTYACTIVE"), QStringLiteral("1")},
                                    {QStringLiteral("LOYALTYSYSTEM"), QStringLiteral("2")}};
    // The reader looks into the map by reference, so changing an entry later in the test takes
    // effect at once without installing it again.
    CevreBirimiAyarOkuyucusunuKur(
        {[&settings](const QString &k, const QString &d) { return settings.value(k, d).toInt(); },
         [&settings](const QString &k, const QString &d) { return settings.value(k, d); }});
    // Takes the reader out on every way of leaving the test, a failed ASSERT included. It is
    // declared after the map and is therefore destroyed before it, so the reader never outlives
    // the settings.
    struct Reset
    {
        ~Reset() { CevreBirimiAyarOkuyucusunuKur({}); }
    } reset;
    const auto paths = [&sim] {
        QStringList p;
        // Cuts the eight characters of "/api/v1/", which turns "/api/v1/orders/pay" into
        // "orders/pay".
        for (const QJsonObject &r : sim.Journal())
            p << r.value(QStringLiteral("path")).toString().mid(8);
        return p;
    };
    // The card payment of the fixture becomes a points payment of 20.
    const auto receipt = [this](TSatisBelgesi &b, bool points) {
        FillReceipt(b, Store());
        b.FEvrakTipi = evFis;
        MemTable &o = b.dxMemOdeme;
        o.Last();
        o.Edit();
        // Changes the kind of the payment and not its amount, so the receipt stays fully paid: 28
        // and 20 make 48. Without points the row becomes a second cash payment.
        o.FieldByName(QStringLiteral("TYPE_")).SetValue(points ? int(otUmicoPuan) : 0);
        o.Post();
    };
    const auto screen = [this](const char *card) {
        TKaydetEkrani e = Screen();
        e.Sonlandirma.MusteriKartNo = QLatin1String(card);
        return e;
    };

    // Too few points: refused with the service's text, nothing posted.
    {
        TSatisBelgesi b;
        receipt(b, true);
        // This card holds 5 points and the receipt spends 20. The service refuses at the checkout,
        // so no pay request follows.
        TKaydet kaydet(b, screen("5000999900001111"));
        EXPECT_FALSE(kaydet.lblPayment_KaydetClick());
        EXPECT_EQ(m_messages.Texts(),
                  QStringList{
                      "INSUFFICIENT_BONUS - Hesabda kifayət qədər bonus yoxdur.not enough points"});
        EXPECT_EQ(Count("BV_STFICHE"), 0);
        EXPECT_EQ(paths(), QStringList{"orders/checkout"});
    }

    // The posting fails once: the retry posts without a second report.
    Journal(QStringLiteral("01"));
    TSatisBelgesi b;
    receipt(b, true);
    TKaydet kaydet(b, screen("5000111122223333"));
    // Lets the report to the service succeed and the posting after it fail, which is the moment
    // when a careless repeat would charge the points twice.
    DropTable("BV_TMPPAYTRANS");
    m_messages.Clear();
    EXPECT_FALSE(kaydet.lblPayment_KaydetClick());
    RestoreTable("BV_TMPPAYTRANS");
    m_messages.Clear();
    EXPECT_TRUE(kaydet.lblPayment_KaydetClick()) << m_messages.Texts().join(';').toStdString();
    // The list covers the whole test so far: one checkout from the refused card, then one checkout
    // and one pay for this receipt. The second press added nothing.
    EXPECT_EQ(paths(), (QStringList{"orders/checkout", "orders/checkout", "orders/pay"}));
    // The order number has to survive the failed posting, since the press that stored the header
    // did not ask the service again.
    EXPECT_EQ(Rows(QStringLiteral("SELECT EXTID FROM BV_STFICHE WHERE TYPE_ = 0")),
              QStringList{"ORD-1"});
    EXPECT_EQ(Rows(QStringLiteral("SELECT TYPE_, TOTAL FROM BV_STPAYMENT ORDER BY TYPE_")),
              (QStringList{"0|28", "8|20"}));
    const QStringList saleGuid =
        Rows(QStringLiteral("SELECT CONTROLGUID FROM BV_STFICHE WHERE TYPE_ = 0"));
    ASSERT_EQ(saleGuid.size(), 1);

    // Without a spend a failing service is shown and the receipt is saved all the same.
    settings[QStringLiteral("UMICOAPIKEY")] = QStringLiteral("wrong");
    {
        TSatisBelgesi c;
        receipt(c, false);
        TKaydet k(c, screen("5000111122223333"));
        m_messages.Clear();
        EXPECT_TRUE(k.lblPayment_KaydetClick());
        ASSERT_EQ(m_messages.Texts().size(), 1);
        EXPECT_TRUE(
            m_messages.Texts()[0].startsWith(QStringLiteral("API_KEY_INVALID - Yanlış ApiKey")))
            << m_messages.Texts()[0].toStdString();
        // The sale with points and this one.
        EXPECT_EQ(Count("BV_STFICHE WHERE TYPE_ = 0"), 2);
    }
    settings[QStringLiteral("UMICOAPIKEY")] = key;

    // A return of that sale refunds its order.
    const int before = int(sim.Journal().size());
    TSatisBelgesi r;
    receipt(r, false);
    r.FBelgeTipi = btPerakendeSatisIadeFaturasi;
    // The link to the sale is its control GUID alone. The save has to read the order number from
    // the stored header.
    r.guidHizliIadeControlGuid = QUuid(saleGuid[0]);
    TKaydet iade(r, screen("5000111122223333"));
    m_messages.Clear();
    // The result is not checked, as the requests sent are the subject here.
    iade.lblPayment_KaydetClick();
    const QList<QJsonObject> j = sim.Journal();
    // The return adds two requests, and the refund must be the first of them.
    ASSERT_EQ(int(j.size()), before + 2) << m_messages.Texts().join(';').toStdString();
    EXPECT_EQ(j[before].value(QStringLiteral("path")).toString(),
              QStringLiteral("/api/v1/refunds"));
    // The journal holds the request body as text, so it is parsed a second time to reach the order
    // number.
    const QJsonObject body =
        QJsonDocument::fromJson(j[before].value(QStringLiteral("body")).toString().toUtf8())
            .object();
    EXPECT_EQ(body.value(QStringLiteral("order_ext_id")).toString(), QStringLiteral("ORD-1"));
}

// A read that fails must not pass for an empty answer. The save stops with a message of its own,
// followed on the next line by the database's reason, before a device is called or a row is
// written.
TEST_P(Save, AReadTheSaveNeedsStopsItBeforeAnyDeviceOrWrite)
{
    struct Case
    {
        const char *name;
        std::function<void(Save &, TSatisBelgesi &)> fail;
        std::function<void(Save &)> restore;
        QString message; // the first line; the database's reason follows
    };
    const QList<Case> cases{
        {"the journal's control GUID", [](Save &s, TSatisBelgesi &) { s.Drop("BV_TMPSTFICHE"); },
         [](Save &s) { s.Restore("BV_TMPSTFICHE"); },
         QStringLiteral("Fiş kaydedilmedi: açık fişin kontrol numarası okunamadı.")},
        {"the mark that the printer may have the receipt",
         [](Save &s, TSatisBelgesi &) {
             // Only the column for the printer mark is missing, so the journal row can still be
             // read and the save gets as far as setting the mark. That has to succeed before
             // printing, or a crash would leave no trace of a receipt that may be on paper.
             ASSERT_TRUE(
                 s.Db().Exec(QStringLiteral("ALTER TABLE BV_TMPSTFICHE DROP COLUMN ERRTYPE")));
         },
         [](Save &s) {
             // The table still exists without its column, so it is dropped first and then put back
             // whole.
             s.Drop("BV_TMPSTFICHE");
             s.Restore("BV_TMPSTFICHE");
         },
         QStringLiteral("Fiş mali yazıcıya gönderilmedi: fişin durumu kaydedilemedi.")},
        {"the customer for the terminal",
         [](Save &s, TSatisBelgesi &b) {
             // Each round starts in the fiscal mode, so this case leaves it for the terminal. The
             // customer reference makes the save read the customer, and the missing town table
             // makes that read fail.
             Session().MaliSunucuModu = false;
             Session().Vuk507Modu = true;
             b.iMusteriKartReferansi = 1;
             s.Drop("BV_TOWN");
         },
         [](Save &s) {
             Session().Vuk507Modu = false;
             s.Restore("BV_TOWN");
         },
         QStringLiteral("Fiş terminale gönderilmedi: müşteri bilgileri okunamadı.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FiscalServerMode();
        ASSERT_TRUE(Store().Exec(QStringLiteral("DELETE FROM BV_TMPSTFICHE")));
        Journal(QStringLiteral("01"));
        TSatisBelgesi b;
        FillReceipt(b, Store());
        b.FEvrakTipi = evFis;
        // Comes after the journal and the receipt are prepared, because those steps need the
        // tables that are broken here.
        c.fail(*this, b);
        m_device.kinds.clear();
        m_messages.Clear();
        Session().MaliFisYazdirmaBelirsiz = false;
        TKaydet kaydet(b, Screen());

        EXPECT_FALSE(kaydet.lblPayment_KaydetClick());
        const QStringList texts = m_messages.Texts();
        ASSERT_EQ(texts.size(), 1) << texts.join('|').toStdString();
        // The first line is the fixed text. What follows differs between databases, so it is only
        // required not to be empty.
        const QStringList parts = texts.first().split(QLatin1Char('\n'));
        EXPECT_EQ(parts.first(), c.message);
        EXPECT_TRUE(parts.size() >= 2 && !parts.at(1).trimmed().isEmpty())
            << "the database's own reason: " << texts.first().toStdString();
        EXPECT_TRUE(m_device.kinds.isEmpty()) << "nothing reaches a device";
        EXPECT_FALSE(Session().MaliFisYazdirmaBelirsiz) << "nothing was printed";
        EXPECT_EQ(Count("BV_STFICHE"), 0);
        EXPECT_EQ(Count("BV_STPAYMENT"), 0);
        // Needed before the next round, which begins by deleting from the journal table.
        c.restore(*this);
    }
}

RUVO_ENGINE_TEST_SUITE(Save);

namespace {

// The save of a receipt paid partly with a gift cheque, against the fake head
// office and its cheque table.
class GiftChequeSave : public Save
{
protected:
    // The order matters: the service must run before its address can be put into the session, and
    // the session must be published before the integration services are set up. The cheque is
    // worth 20, the same as the payment it replaces.
    void SetUp() override
    {
        Save::SetUp();
        ASSERT_TRUE(m_service.Start());
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_TRUE(m_service.UseChequeStore(m_folder.filePath(QStringLiteral("cheques.db"))));
        ASSERT_TRUE(m_service.AddCheque(QStringLiteral("HC1"), 20));
        Session().WEBSERVICEADDR = m_service.Address();
        PublishSession();
        EntegrasyonServisleriniKur();
    }
    void TearDown() override
    {
        // Takes out the probe and the cheque port that the set-up installed, before the fake
        // service they lead to is destroyed with the fixture.
        WebServisProbunuKur(nullptr);
        PromosyonPortlari().HediyeCekiDurumu.Fill({});
        Save::TearDown();
    }
    // Turns the payment of TYPE_ 1, the fixture's 20, into a gift cheque payment with the serial
    // number HC1. The amount stays, so the receipt is still paid in full. It is stored as TYPE_ 6.
    static void PaidWithTheCheque(TSatisBelgesi &b)
    {
        MemTable &o = b.dxMemOdeme;
        ASSERT_TRUE(o.Locate(QStringLiteral("TYPE_"), 1));
        o.Edit();
        o.FieldByName(QStringLiteral("TYPE_")).SetValue(int(otHediyeCeki));
        o.FieldByName(QStringLiteral("SERIALNO")).SetValue(QStringLiteral("HC1"));
        ASSERT_TRUE(o.Post());
    }

    FakeIntegrationService m_service;
    QTemporaryDir m_folder;
};

} // namespace

// The cheque's state at the head office, 0 for usable and 1 for spent, has to follow the receipt.
// It is taken before the posting and given back if the posting fails, which is allowed here
// because nothing has been printed.
TEST_P(GiftChequeSave, TheChequeIsSpentOnlyWithTheStoredReceipt)
{
    Journal(QStringLiteral("01"));
    TSatisBelgesi b;
    FillReceipt(b, Store());
    PaidWithTheCheque(b);
    TKaydet kaydet(b, Screen());

    // The head office is down: blocked with its message, nothing stored.
    m_service.SetMode(FakeIntegrationService::Mode::ProbeFalse);
    EXPECT_FALSE(kaydet.lblPayment_KaydetClick());
    EXPECT_TRUE(m_messages.Saw(QStringLiteral("Merkeze bağlantı kurulamadı. Hediye çeki ödemesi "
                                              "silinmelidir.")));
    EXPECT_EQ(Count("BV_STFICHE"), 0);
    EXPECT_EQ(m_service.ChequeState(QStringLiteral("HC1")), 0);

    // It answers, but the posting fails: the cheque is usable again.
    m_service.SetMode(FakeIntegrationService::Mode::Normal);
    DropTable("BV_TMPPAYTRANS");
    m_messages.Clear();
    EXPECT_FALSE(kaydet.lblPayment_KaydetClick());
    EXPECT_EQ(Count("BV_STFICHE"), 0);
    EXPECT_EQ(m_service.ChequeState(QStringLiteral("HC1")), 0);
    // One request took the cheque and the second gave it back.
    EXPECT_EQ(m_service.RequestsFor("LogodaHediyeCekiDurumunuDegistir").size(), 2);

    // Saved: spent once, with the receipt.
    RestoreTable("BV_TMPPAYTRANS");
    m_messages.Clear();
    EXPECT_TRUE(kaydet.lblPayment_KaydetClick()) << m_messages.Texts().join(';').toStdString();
    EXPECT_EQ(m_service.ChequeState(QStringLiteral("HC1")), 1);
    EXPECT_EQ(Rows(QStringLiteral("SELECT SERIALNO FROM BV_STPAYMENT WHERE TYPE_ = 6")),
              QStringList{"HC1"});

    // Another till's receipt with the same cheque is refused.
    Journal(QStringLiteral("01"));
    TSatisBelgesi ikinci;
    FillReceipt(ikinci, Store());
    PaidWithTheCheque(ikinci);
    TKaydet kaydet2(ikinci, Screen());
    m_messages.Clear();
    EXPECT_FALSE(kaydet2.lblPayment_KaydetClick());
    EXPECT_TRUE(m_messages.Saw(QStringLiteral("Hediye çeki merkezde kabul edilmedi: HC1. Hediye "
                                              "çeki ödemesi silinmelidir.")));
    EXPECT_EQ(Count("BV_STFICHE WHERE TYPE_ <> 8"), 1);
}

// Once the printer has the receipt, its cheque stays spent even if the posting fails, as the paper
// cannot be undone. After a restart the save has to recognise the cheque as its own, neither
// asking for it again nor giving it back.
TEST_P(GiftChequeSave, AfterARestartTheReceiptThatTookTheChequeIsSavedOnce)
{
    FiscalServerMode();
    Journal(QStringLiteral("01"));
    // The control GUID of the open journal row is what links the printed receipt to its second
    // life after the restart.
    const QUuid fis = QUuid::fromString(Rows(QStringLiteral("SELECT CONTROLGUID FROM "
                                                            "BV_TMPSTFICHE"))
                                            .value(0));
    ASSERT_FALSE(fis.isNull());
    const auto istekler = [this] {
        return m_service.RequestsFor("LogodaHediyeCekiDurumunuDegistir").size();
    };
    {
        TSatisBelgesi b;
        FillReceipt(b, Store());
        PaidWithTheCheque(b);
        TKaydet kaydet(b, Screen());
        // The head office takes the cheque, the printer prints, the posting fails.
        DropTable("BV_TMPPAYTRANS");
        EXPECT_FALSE(kaydet.lblPayment_KaydetClick());
        EXPECT_EQ(m_device.kinds.size(), 1);
        EXPECT_EQ(Rows(QStringLiteral("SELECT ERRTYPE FROM BV_TMPSTFICHE")), QStringList{"1"});
        EXPECT_EQ(m_service.ChequeState(QStringLiteral("HC1")), 1);
        // A single request: the cheque was taken, and because the receipt is printed it is not
        // given back.
        EXPECT_EQ(istekler(), 1);
    }

    // The till restarts: a fresh screen on the reloaded journal. A posting
    // that fails again keeps the printed receipt's cheque.
    Session().KayitBekliyor =
        Rows(QStringLiteral("SELECT ERRTYPE FROM BV_TMPSTFICHE")) == QStringList{"1"};
    m_messages.Clear();
    TSatisBelgesi b;
    FillReceipt(b, Store());
    // Ties the fresh receipt to the reloaded journal row. Without this it would count as another
    // receipt, and its cheque would be refused as already spent.
    b.tmpCONTROLGUID = fis;
    PaidWithTheCheque(b);
    TKaydet kaydet(b, Screen());
    EXPECT_FALSE(kaydet.lblPayment_KaydetClick());
    // The save may fail only because of the posting. A message about the cheque would mean that
    // the receipt was refused its own payment.
    EXPECT_FALSE(m_messages.Texts().join(';').contains(QStringLiteral("Hediye çeki")))
        << m_messages.Texts().join(';').toStdString();
    EXPECT_EQ(m_service.ChequeState(QStringLiteral("HC1")), 1);
    EXPECT_EQ(istekler(), 1);

    RestoreTable("BV_TMPPAYTRANS");
    m_messages.Clear();
    EXPECT_TRUE(kaydet.lblPayment_KaydetClick()) << m_messages.Texts().join(';').toStdString();
    EXPECT_EQ(m_device.kinds.size(), 1) << "printed once, before the restart";
    EXPECT_EQ(istekler(), 1);
    EXPECT_EQ(m_service.ChequeState(QStringLiteral("HC1")), 1);
    // Joined with the header, so the cheque payment is shown to belong to the receipt that was
    // stored and not merely to exist.
    EXPECT_EQ(Rows(QStringLiteral("SELECT P.SERIALNO FROM BV_STPAYMENT P JOIN BV_STFICHE F ON "
                                  "F.LOGICALREF = P.STFICHEREF WHERE P.TYPE_ = 6")),
              QStringList{"HC1"});
    EXPECT_EQ(Count("BV_STFICHE WHERE TYPE_ <> 8"), 1);
    EXPECT_EQ(Count("BV_TMPSTFICHE"), 0);

    // Another receipt with the same cheque is still refused.
    Journal(QStringLiteral("01"));
    TSatisBelgesi ikinci;
    FillReceipt(ikinci, Store());
    PaidWithTheCheque(ikinci);
    TKaydet kaydet2(ikinci, Screen());
    m_messages.Clear();
    EXPECT_FALSE(kaydet2.lblPayment_KaydetClick());
    EXPECT_TRUE(m_messages.Saw(QStringLiteral("Hediye çeki merkezde kabul edilmedi: HC1. Hediye "
                                              "çeki ödemesi silinmelidir.")));
    EXPECT_EQ(Count("BV_STFICHE WHERE TYPE_ <> 8"), 1);
    // The refusal comes before the printer, so the count is still that of the one print before the
    // restart.
    EXPECT_EQ(m_device.kinds.size(), 1);
}

// Needs its own line although the class derives from Save, because googletest instantiates
// parameters for each suite by name.
RUVO_ENGINE_TEST_SUITE(GiftChequeSave);
