/*
 * Runs the quick return's search and load against sales stored by the fixture and checks the
 * result, the messages shown and the in-memory tables. Bul starts a look-up; Yuklenen, Alan and
 * Tipler read what it left in the sale table. The web-service check and the question about returns
 * at the head office are replaced by callbacks that give the answers a test sets and record each
 * call, so tests can also check when the head office was not asked. ASKQUICKRTRN decides the path:
 * 0 to 2 start in the store and differ in how an earlier return is treated, 3 reads the head
 * office alone. Session changes are published before the look-up where a case depends on the new
 * mode.
 */
#include <gtest/gtest.h>

#include "DocumentCodes.h"
#include "QuickReturn.h"
#include "QuickReturnFixture.h"

// The quick return's look-up and load on a real store and head office: which
// key finds which sale, the rules with their exact texts, and what the tables
// hold after a load from either side.

namespace {

// Adds the object under test to the stored sales. The callbacks capture this fixture and m_iade
// belongs to it, so they cannot outlive what they refer to.
class QuickReturnLookup : public QuickReturnTest
{
protected:
    void SetUp() override
    {
        QuickReturnTest::SetUp();
        // The first callback answers whether the web service can be reached, the second whether
        // the head office holds a return for the given sale. Both read the members at call time,
        // so a test can change the answer between look-ups.
        m_iade = std::make_unique<THizliIade>(THizliIadeSorulari{[this] {
                                                                     ++m_baglantiSorusu;
                                                                     return m_merkezErisilebilir;
                                                                 },
                                                                 [this](const QUuid &g) {
                                                                     m_iadeSorulari << g;
                                                                     return m_merkezdeIadeVar;
                                                                 }});
    }

    THizliIadeSonucu Bul(const QString &barkod, const QString &belgeNo = QString())
    {
        return m_iade->IadeFisiBul(barkod, belgeNo);
    }
    // The sale the look-up loaded; 0 when none.
    int Yuklenen() const { return m_iade->dxMemSatis.IsEmpty() ? 0 : m_iade->iStFicheRef; }
    // Reads one cell by row and field name. An invalid QVariant stands for a field without a
    // value, which the tests keep apart from 0.
    QVariant Alan(int satir, const char *alan) const
    {
        const MemTable &t = m_iade->dxMemSatis;
        return t.ValueAt(satir, t.FieldIndex(QString::fromLatin1(alan)));
    }
    // The line types in table order, a short way to check which lines were loaded and how they
    // were sorted.
    QList<int> Tipler() const
    {
        QList<int> tipler;
        for (int i = 0; i < m_iade->dxMemSatis.RecordCount(); ++i)
            tipler << Alan(i, "LINETYPE").toInt();
        return tipler;
    }

    std::unique_ptr<THizliIade> m_iade;
    // The defaults describe a head office that is reachable and knows of no return, so a test
    // states only where it differs.
    bool m_merkezErisilebilir = true;
    bool m_merkezdeIadeVar = false;
    int m_baglantiSorusu = 0;
    QList<QUuid> m_iadeSorulari;
};

// These texts are compared character by character, so a change of wording in the program must be
// made here too. kYok also stands for a head-office sale that has no lines.
const QString kYok = QStringLiteral("Aranan fiş bulunamadı veya fiş başka kasaya ait.");
const QString kTekrar = QStringLiteral("İadesi alınmış fişin tekrar iadesi alınamaz.");
const QString kSoru = QStringLiteral("Bu fişin iadesi alınmıştır. Devam etmek istiyor musunuz ?");

} // namespace

// One sale carries a different value in each key field, and each case searches by one of them in
// one mode. The same value is tried in a mode where it must not count, to show that the mode
// decides which keys are used.
TEST_P(QuickReturnLookup, EachModeFindsTheSaleByItsKeys)
{
    // The start of the e-receipt address. The cash-box cases put the fiscal id behind it, and the
    // look-up has to get the id out again.
    ECRUtilityOlustur()->CashBoxQrAdresi = QStringLiteral("https://fis.example/q/");
    Sale satis;
    // Holds a quote and both LIKE wildcards on purpose: the quote would break SQL put together as
    // text, and the wildcards would match too much if they were not taken literally.
    satis.barcode = QStringLiteral("12'4%_67890123456");
    satis.barcode2 = QStringLiteral("98765432109876");
    satis.docNo = QStringLiteral("A-100");
    satis.receiptNr = QStringLiteral("EAR2026000000001");
    satis.ecrUid = QStringLiteral("ABCDEF123456XYZ");
    satis.extId = QStringLiteral("S000042");
    const int ref = int(Save(satis));
    Sale baska;
    // Built to be caught by mistake: as a LIKE pattern, 12_4%_67890123456 would match this
    // barcode, with X for the first underscore and a for the percent sign. The search must still
    // find nothing.
    baska.barcode = QStringLiteral("12X4a_67890123456");
    baska.barcode2 = QStringLiteral("11111111111111");
    Save(baska);

    // The modes of the look-up. The last one is the cash-box mode with another integrator, whose
    // address carries the id as a parameter and not at its end.
    enum Mod { Normal, Vuk, Kasa, KasaEntegrator3 };
    const struct
    {
        const char *name;
        Mod mod;
        const char *barkod;
        const char *belgeNo;
        bool bulunur;
    } cases[] = {
        {"receipt barcode, quotes and wildcards literal", Normal, "12'4%_67890123456", "", true},
        {"a wildcard matches nothing else", Normal, "12_4%_67890123456", "", false},
        {"14 characters: the second barcode", Normal, "98765432109876", "", true},
        {"14 characters never in the first barcode", Normal, "12'4%_67890123", "", false},
        {"document number", Normal, "", "A-100", true},
        {"a barcode makes the number no key", Normal, "0000000000000000", "A-100", false},
        {"receipt number only in the VUK modes", Normal, "", "EAR2026000000001", false},
        {"receipt number", Vuk, "", "EAR2026000000001", true},
        {"external id", Vuk, "S000042", "", true},
        {"external id only in the VUK modes", Normal, "S000042", "", false},
        {"e-receipt address", Kasa, "https://fis.example/q/ABCDEF123456XYZ", "", true},
        {"e-receipt address of integrator 3", KasaEntegrator3,
         "https://fis.example/q/Ticket?chb=T-9&extnum=ABCDEF123456XYZ", "", true},
        {"fiscal unique id", Kasa, "ABCDEF123456XYZ", "", true},
        {"its first 12 characters in the store", Kasa, "ABCDEF123456", "", true},
        {"fiscal unique id only in the cash-box mode", Normal, "ABCDEF123456XYZ", "", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case sets every mode value again, so nothing carries over from the row before. The
        // terminal id is the one named in the address of integrator 3.
        Session().Vuk507Modu = c.mod == Vuk;
        Session().CashBoxModu = c.mod == Kasa || c.mod == KasaEntegrator3;
        Session().CashBox.EntegratorTipi = c.mod == KasaEntegrator3 ? tetToken3 : tetToken1;
        Session().CashBox.TERMINALID = QStringLiteral("T-9");
        PublishSession();
        m_messages.Clear();
        const auto sonuc = Bul(QString::fromUtf8(c.barkod), QString::fromUtf8(c.belgeNo));
        // The head office holds nothing: a sale the store lacks is not found there either.
        EXPECT_EQ(sonuc, c.bulunur ? THizliIadeSonucu::Yuklendi : THizliIadeSonucu::Reddedildi);
        // The key is checked as well as the result, since the other sale in the store would also
        // count as loaded.
        EXPECT_EQ(Yuklenen(), c.bulunur ? ref : 0);
        EXPECT_EQ(m_messages.Texts(), c.bulunur ? QStringList{} : QStringList{kYok});
    }
}

TEST_P(QuickReturnLookup, OnlyCompletedSalesAreFoundAndTheNewestWins)
{
    // Takes the default barcode, which the completed sales below share. It must stay hidden now
    // and must not be chosen later either.
    Sale bekleyen;
    bekleyen.cancelled = 2;
    Save(bekleyen);
    Sale iptal;
    iptal.cancelled = 1;
    iptal.barcode = QStringLiteral("2222222222222222");
    Save(iptal);
    EXPECT_EQ(Bul(QStringLiteral("1234567890123456")), THizliIadeSonucu::Reddedildi);
    EXPECT_EQ(Bul(QStringLiteral("2222222222222222")), THizliIadeSonucu::Reddedildi);
    EXPECT_EQ(m_messages.Texts(), (QStringList{kYok, kYok}));

    Save(Sale());
    // Both completed sales have the same barcode and the same date, so the date cannot decide
    // between them; the one stored last is expected.
    const int yeni = int(Save(Sale()));
    EXPECT_EQ(Bul(QStringLiteral("1234567890123456")), THizliIadeSonucu::Yuklendi);
    EXPECT_EQ(Yuklenen(), yeni);

    // Both fields blank: nothing happens, nothing is said, the last load is gone.
    m_messages.Clear();
    // Spaces count as blank. The sale from the search before must be gone from the table,
    // otherwise it could be returned under an empty search.
    EXPECT_EQ(Bul(QStringLiteral("  "), QStringLiteral(" ")), THizliIadeSonucu::Bos);
    EXPECT_TRUE(m_messages.All().isEmpty());
    EXPECT_TRUE(m_iade->dxMemSatis.IsEmpty());
}

// Each case stores one sale and perhaps an earlier return, queues the cashier's answers and checks
// result, messages and calls. With ASKQUICKRTRN 0 an earlier return is ignored, with 1 it refuses
// the sale, with 2 the cashier decides.
TEST_P(QuickReturnLookup, TheRulesApplyInOrderWithTheirTexts)
{
    // From 25 February to 5 March 2026 is 8 days, one more than the limit of 7. The figures in the
    // text fix 5 March as the day the age is counted to.
    const QString gunSiniri =
        QStringLiteral("Yalnızca 7 gün içerisinde yapılan alışverişler iade edilebilir.\r\n"
                       "Alışveriş Tarihi : 25.02.2026\r\nGeçen Gün Sayısı : 8");
    const struct
    {
        const char *name;
        int satisTipi;
        int gunOnce;
        int sor; // ASKQUICKRTRN
        bool magazadaIade, merkezdeIade;
        // Answers are used up in the order of the questions. With returns on both sides the
        // store's question comes first and the head office's second.
        QList<int> cevaplar; // answers to the questions, in order
        bool yuklenir;
        QStringList mesajlar;
        // Zero shows that the look-up stopped early: after a refusal or a cancel for a return in
        // the store, the head office is no longer asked.
        int merkezSorusu; // how often the head office was asked for a return
    } cases[] = {
        {"a return is no sale",
         2,
         0,
         0,
         false,
         false,
         {},
         false,
         {QStringLiteral("Yanlızca belge tipi satış olan evraklar iade edilebilir.")},
         0},
        {"a wholesale return dispatch neither",
         7,
         0,
         0,
         false,
         false,
         {},
         false,
         {QStringLiteral("Yanlızca belge tipi satış olan evraklar iade edilebilir.")},
         0},
        {"exactly as old as the limit", 0, 7, 0, false, false, {}, true, {}, 0},
        {"a day older", 0, 8, 0, false, false, {}, false, {gunSiniri}, 0},
        {"no check for earlier returns", 0, 0, 0, true, true, {}, true, {}, 0},
        {"refused for a return in the store", 0, 0, 1, true, false, {}, false, {kTekrar}, 0},
        {"refused for a return at the head office", 0, 0, 1, false, true, {}, false, {kTekrar}, 1},
        {"asked and gone on", 0, 0, 2, true, false, {mrYes}, true, {kSoru}, 1},
        {"asked and stopped", 0, 0, 2, true, false, {mrCancel}, false, {kSoru}, 0},
        {"asked twice for returns on both sides",
         0,
         0,
         2,
         true,
         true,
         {mrYes, mrYes},
         true,
         {kSoru, kSoru},
         1},
        {"the head office's answer stops it",
         0,
         0,
         2,
         true,
         true,
         {mrYes, mrCancel},
         false,
         {kSoru, kSoru},
         1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case uses the default barcode, so the last sale has to go first, and with it any
        // return stored for it.
        ASSERT_TRUE(EngineTest::Store().Exec(QStringLiteral("DELETE FROM BV_STFICHE")));
        Session().QUICKRTRNDAYLIMIT = 7;
        Session().ASKQUICKRTRN = c.sor;
        PublishSession();
        Sale satis;
        satis.type = c.satisTipi;
        // Late in the evening, so that the age has to come from calendar dates. Counted in full
        // 24-hour spans, a sale from 23:59 eight days ago would be 7 days old for most of the day
        // and would pass the limit.
        satis.date = QDateTime(QDate(2026, 3, 5).addDays(-c.gunOnce), QTime(23, 59));
        Save(satis);
        if (c.magazadaIade) {
            Sale iade;
            iade.type = 2;
            // A barcode of its own keeps the return out of the search by the sale's barcode; it is
            // tied to the sale by the parent GUID alone.
            iade.barcode = QStringLiteral("9999999999999999");
            iade.parent = satis.guid;
            iade.cancelled = 1; // in any state
            Save(iade);
        }
        m_merkezdeIadeVar = c.merkezdeIade;
        m_iadeSorulari.clear();
        m_messages.Clear();
        for (int cevap : c.cevaplar)
            m_messages.Answer(cevap);
        EXPECT_EQ(Bul(satis.barcode),
                  c.yuklenir ? THizliIadeSonucu::Yuklendi : THizliIadeSonucu::Reddedildi);
        EXPECT_EQ(m_iade->dxMemSatis.IsEmpty(), !c.yuklenir);
        EXPECT_EQ(m_messages.Texts(), c.mesajlar);
        EXPECT_EQ(m_iadeSorulari.size(), c.merkezSorusu);
        if (!m_iadeSorulari.isEmpty()) {
            // The question must carry the GUID of the sale that was found, as the head office
            // knows a return by its parent.
            EXPECT_EQ(m_iadeSorulari.first(), satis.guid);
        }
    }
}

// One large sale brings the line types together, so that a single load shows which are kept, how
// they are ordered and how the amounts change. The checks then go through the sale rows, the
// serials, the payments and the values left in the session.
TEST_P(QuickReturnLookup, TheStoreLoadFillsTheTablesByLineType)
{
    // The VUK mode makes the load use the external id as the sale's number and take the line GUID
    // from RESERVEDTEXT.
    Session().Vuk507Modu = true;
    PublishSession();
    const QUuid cihazGuidi =
        QUuid::fromString(QStringLiteral("{0A1B2C3D-4E5F-4071-8293-A4B5C6D7E8F9}"));
    Sale satis;
    satis.card = QStringLiteral("C-77");
    satis.extId = QStringLiteral("S000042");
    satis.ecrUid = QStringLiteral("UID-1");
    // The order matters: a discount or charge belongs to the item line before it. The first
    // discount therefore goes to item 11, and the second, which follows the order line, must
    // disappear together with that line.
    satis.lines = {
        Line{stSatis,
             11,
             2,
             2,
             10.005,
             20,
             0,
             20.01,
             16.675,
             3.335,
             -1,
             qQNaN(),
             cihazGuidi.toString(QUuid::WithoutBraces),
             {"SN-1", "SN-2"}},
        Line{stSatirIndirimi, 0, 1, 1, 0, 20, 10, 2.005, 1.675, 0.335},
        Line{stSatirMasrafi, 0, 1, 1, 0, 8, 0, 1.5, 1.39, 0.11},
        Line{stSiparis, 12, 1, 1, 30, 10, 0, 30, 27.27, 2.73, -1, qQNaN(), {}, {"SN-9"}},
        Line{stSatirIndirimi, 0, 1, 1, 0, 10, 5, 1.5, 1.36, 0.14},
        Line{stSatis, 12, 0.75, 0.75, 40, 10, 0, 30, 27.27, 2.73},
        Line{stIptal, 13, 1, 1, 5, 10, 0, 5, 4.55, 0.45},
        Line{stSatis, 13, 0, 1, 5, 10, 0, 5, 4.55, 0.45}, // wholly cancelled
        Line{stBelgeIndirimi, 0, 1, 1, 0, 0, 5, 2.5, 2.2, 0.3},
        Line{stPuanIndirimi, 0, 1, 3, 1.5, 0, 2, 1, 0.9, 0.1},
        Line{stHediyeCekiIndirimi, 0, 1, 1, 0, 0, 4, 2, 1.8, 0.2},
        Line{stHediyeCekiIndirimi, 0, 1, 1, 0, 0, 6, 3, 2.7, 0.3},
        Line{stYuvarlamaIndirimi, 0, 1, 1, 0, 0, 0, 0.01, 0.01, 0},
    };
    // Three payments of type 6, the middle one without a serial number, for two gift cheque lines:
    // the blank one must be skipped, or the second cheque would get no number.
    satis.payments = {{0, QString()}, {6, QStringLiteral("HC-1")}, {1, QString()},
                      {6, QString()}, {6, QStringLiteral("HC-2")}, {0, QStringLiteral("N2")}};
    const int ref = int(Save(satis));

    ASSERT_EQ(Bul(satis.barcode), THizliIadeSonucu::Yuklendi);
    EXPECT_EQ(m_iade->iStFicheRef, ref);
    EXPECT_EQ(m_iade->guidParentControlGuid, satis.guid);
    EXPECT_EQ(m_iade->prv_strCustCardNo, QStringLiteral("C-77"));
    EXPECT_EQ(m_iade->prv_iFiyatNo, 3);
    EXPECT_EQ(m_iade->prv_iStfFicheType, 2);
    EXPECT_EQ(m_iade->prv_iDocState, 1);
    EXPECT_EQ(m_iade->strEXTID, QStringLiteral("S000042"));
    // The store's copy holds no returned amounts, so the load leaves this flag set; the
    // head-office mode expects it cleared.
    EXPECT_TRUE(m_iade->prv_boolBeforePostCalistirma) << "the quantity checks stay off";

    // The order line goes with its discount and serial; cancelled and rounding lines never come.
    EXPECT_EQ(Tipler(), (QList<int>{0, 2, 4, 0, 99, 10, 99, 13, 99, 15, 99, 15}));
    const struct
    {
        int row;
        // An empty {} expects a field without a value, not 0. In row 1 a discount of 2.005 is
        // stored as -2.01 and its VAT of 0.335 as -0.34, while the unrounded VAT keeps -0.335. The
        // unrounded currency value stays positive.
        QVariant name, rate, amount, price, currPrice, total, vat, vatNoRound, vatNoRoundDvz;
        // RELATEDLINENR counts rows from 1, so 1 points to row 0, and 0 means that the row belongs
        // to no item. Document discounts arrive already chosen, item lines and their discounts do
        // not.
        int related, chosen;
        QVariant remaining;
    } rows[] = {
        {0, "Ekmek", 20.0, 2.0, 10.005, 10.005, 20.01, 3.34, 3.335, 3.335, 0, 0, 2.0},
        {1, "Satır indirimi", 10.0, {}, {}, {}, -2.01, -0.34, -0.335, 0.335, 1, 0, {}},
        {2, "KOD4", 8.0, {}, {}, {}, 1.5, 0.11, 0.11, 0.11, 1, 0, {}},
        {3, "Peynir", 10.0, 0.75, 40.0, 40.0, 30.0, 2.73, 2.73, 2.73, 0, 0, 0.75},
        {5, "Belge indirimi", 5.0, {}, {}, {}, -2.5, -0.3, -0.3, 0.3, 0, 1, {}},
        {7, QString(), 2.0, 3.0, 1.5, 1.5, -1.0, -0.1, -0.1, 0.1, 0, 1, {}},
        {9, "Hediye çeki indirimi", 4.0, {}, {}, {}, -2.0, -0.2, -0.2, 0.2, 0, 1, {}},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.row);
        EXPECT_EQ(Alan(r.row, "ITEMNAME").toString(), r.name.toString());
        EXPECT_EQ(Alan(r.row, "RATE"), r.rate);
        EXPECT_EQ(Alan(r.row, "AMOUNT"), r.amount);
        EXPECT_EQ(Alan(r.row, "PRICE"), r.price);
        EXPECT_EQ(Alan(r.row, "CURRSELLPRICE"), r.currPrice);
        EXPECT_EQ(Alan(r.row, "TOTAL"), r.total);
        EXPECT_EQ(Alan(r.row, "VATAMNT"), r.vat);
        EXPECT_EQ(Alan(r.row, "VATAMNT_NOROUND"), r.vatNoRound);
        EXPECT_EQ(Alan(r.row, "VATAMNT_NOROUNDDVZ"), r.vatNoRoundDvz);
        EXPECT_EQ(Alan(r.row, "RELATEDLINENR").toInt(), r.related);
        EXPECT_EQ(Alan(r.row, "Sec").toInt(), r.chosen);
        EXPECT_EQ(Alan(r.row, "REMAMOUNT"), r.remaining);
        EXPECT_EQ(Alan(r.row, "RETURNAMOUNT"), r.remaining);
        // Without a value and not 0: the store does not know how much was returned, and these rows
        // have no line at the head office to refer to.
        EXPECT_FALSE(Alan(r.row, "RETAMOUNT").isValid());
        EXPECT_EQ(Alan(r.row, "CLNT_STLINEREF").toLongLong(), 0);
    }
    // The discount row carries the total of its item line, 20.01, beside its own amount.
    EXPECT_EQ(Alan(1, "RELATEDSTTOTAL").toDouble(), 20.01);
    EXPECT_EQ(Alan(0, "ITEMCODE").toString(), QStringLiteral("M11"));
    EXPECT_EQ(Alan(0, "CATEGORYCODE").toString(), QStringLiteral("G1"));
    EXPECT_EQ(Alan(0, "SPECODE5").toString(), QStringLiteral("K5"));
    EXPECT_EQ(Alan(0, "RYNCODE").toString(), QStringLiteral("R1"));
    EXPECT_EQ(Alan(0, "TESLIM").toInt(), 1);
    EXPECT_EQ(Alan(0, "iTartiliUrun").toInt(), 0);
    // Item 12 was stored with ITEMSTATUS 1, and the flag follows from that, not from the broken
    // amount of 0.75.
    EXPECT_EQ(Alan(3, "iTartiliUrun").toInt(), 1);
    // The VUK terminal's line GUID comes back; every other row gets a new one.
    EXPECT_EQ(Alan(0, "ECRGUID").toUuid(), cihazGuidi);
    // This line has no text to take a GUID from, so the load must make one; a null GUID here would
    // leave the row without an identity.
    EXPECT_FALSE(Alan(3, "ECRGUID").toUuid().isNull());
    EXPECT_NE(Alan(0, "GUID").toUuid(), Alan(3, "GUID").toUuid());
    // The gift cheques take the serial numbers of the payments that have one, in order.
    EXPECT_EQ(Alan(9, "strChequeNo").toString(), QStringLiteral("HC-1"));
    // Row 10 is the separator between the two cheques. HC-2 lands here although a payment without
    // a number stands between HC-1 and HC-2.
    EXPECT_EQ(Alan(11, "strChequeNo").toString(), QStringLiteral("HC-2"));

    // The item line's serials, tied to it by row and GUID; the order line's are gone.
    MemTable &sl = m_iade->dxMemSLTrans;
    // Three serials were stored, two on the item line and one on the order line. SN-9 has to go
    // with its line, or a serial would be left without a row.
    ASSERT_EQ(sl.RecordCount(), 2);
    // Serials refer to the record number of their row and not to its position, so the expected
    // value is read from the table.
    const int satirNo = m_iade->dxMemSatis.RecIdAt(0);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(sl.ValueAt(i, sl.FieldIndex("SERIALNO")).toString(),
                  QStringLiteral("SN-%1").arg(i + 1));
        EXPECT_EQ(sl.ValueAt(i, sl.FieldIndex("StlineSatirNo")).toInt(), satirNo);
        EXPECT_EQ(sl.ValueAt(i, sl.FieldIndex("ITEMREF")).toInt(), 11);
        EXPECT_EQ(sl.ValueAt(i, sl.FieldIndex("Sec")).toInt(), 0);
        EXPECT_EQ(sl.ValueAt(i, sl.FieldIndex("SatisGuid")).toUuid(), Alan(0, "GUID").toUuid());
    }

    MemTable &od = m_iade->dxMemParcaliOdeme;
    ASSERT_EQ(od.RecordCount(), 6);
    // Position 2 is the payment of type 1, the one Save stores in currency type 1. Its code comes
    // from the currency list by that type.
    EXPECT_EQ(od.ValueAt(2, od.FieldIndex("CURRCODE")).toString(), QStringLiteral("USD"));
    EXPECT_EQ(od.ValueAt(2, od.FieldIndex("CURRTOTAL")).toDouble(), 50.0);
    EXPECT_EQ(od.ValueAt(0, od.FieldIndex("SENDERP")).toInt(), 1);

    // What the device layer reads when it issues the return.
    const IadeEdilenSatisDegerleri &iade = Session().IadeEdilenSatis;
    // The checks below read the global session and not m_iade, because the load has to copy the
    // sale's identity there.
    EXPECT_EQ(iade.CONTROLGUID, satis.guid);
    EXPECT_EQ(iade.ECRUID, QStringLiteral("UID-1"));
    EXPECT_EQ(iade.ZNO, 17);
    EXPECT_EQ(iade.POINTAMOUNT, 4.5);
    EXPECT_EQ(iade.EXTID, QStringLiteral("S000042"));
    EXPECT_EQ(iade.DATE_, satis.date);
    EXPECT_EQ(VukHizliIadeDegerleri().strIadeEdilenSatisNo, QStringLiteral("S000042"));
    // The sale has two payments of type 0, PAY-0- and PAY-0-N2. The value of the later one is
    // expected to remain.
    EXPECT_EQ(VukHizliIadeDegerleri().strNakitOdemeId, QStringLiteral("PAY-0-N2"));
    EXPECT_EQ(VukHizliIadeDegerleri().strKartOdemeId, QStringLiteral("PAY-1-"));
}

// In this mode the sale comes from the head office, where each line also records what was already
// returned. The load has to work out what is left and bring discounts and charges to the item line
// they refer to.
TEST_P(QuickReturnLookup, HeadOfficeModeLoadsWhatIsLeftToReturn)
{
    Session().ASKQUICKRTRN = 3;
    PublishSession();
    Sale satis;
    satis.returnStatus = 1;
    // Three states of an item line: 2 of 5 returned, 1 of 1 returned, and no returned amount
    // stored, which must count as 0.
    satis.lines = {
        Line{stSatis, 11, 5, 5, 2, 20, 0, 10, 8.33, 1.67, -1, 2},
        Line{stSatis, 13, 1, 1, 7, 10, 0, 7, 6.36, 0.64, -1, 1},
        Line{stSatis, 12, 2, 2, 4, 10, 0, 8, 7.27, 0.73},
        // Stored after the later line, shown after its own item line.
        Line{stSatirIndirimi, 0, 1, 1, 0, 20, 10, 1, 0.83, 0.17, 0},
        Line{stSatirMasrafi, 0, 1, 1, 0.5, 8, 0, 0.5, 0.46, 0.04, 2},
        Line{stBelgeIndirimi, 0, 1, 1, 0, 0, 5, 1.25, 1.1, 0.15},
        Line{stPuanIndirimi, 0, 3, 1, 1.5, 0, 2, 1, 0.9, 0.1},
    };
    const int ref = int(Save(satis, true));
    // Save returns the header's key only, so the key of the first line is read here. This is the
    // one sale at the head office, and its first line has the smallest key.
    Query ilk(HeadOffice());
    ASSERT_TRUE(ilk.OpenSql(QStringLiteral("SELECT MIN(LOGICALREF) AS R FROM CLNT_STLINE")));
    const qint64 ilkSatir = ilk.FieldByName(QStringLiteral("R")).AsLargeInt();

    ASSERT_EQ(Bul(satis.barcode), THizliIadeSonucu::Yuklendi)
        << m_messages.Texts().join('|').toStdString();
    EXPECT_EQ(m_baglantiSorusu, 1);
    EXPECT_EQ(m_iade->iStFicheRef, ref);
    EXPECT_FALSE(m_iade->prv_boolBeforePostCalistirma) << "the quantity checks are on";
    // The discount stored fourth moves up behind item 11, and the charge stays behind item 12, the
    // third item line. Seven lines and two separators make nine rows.
    EXPECT_EQ(Tipler(), (QList<int>{0, 2, 0, 0, 4, 99, 10, 99, 13}));
    const struct
    {
        int row;
        QVariant name, amount, returned, remaining, price, currPrice, total;
        int related;
    } rows[] = {
        {0, "Ekmek", 5.0, 2.0, 3.0, 2.0, 2.0, 10.0, 0},
        {1, "Satır indirimi", {}, {}, {}, {}, 0.0, -1.0, 1},
        {2, "Zeytin", 1.0, 1.0, 0.0, 7.0, 7.0, 7.0, 0},
        {3, "Peynir", 2.0, 0.0, 2.0, 4.0, 4.0, 8.0, 0},
        {4, QString(), 1.0, 0.0, 1.0, 0.5, 0.5, 0.5, 4},
        {8, "Puandan gelen belge indirimi", {}, {}, {}, {}, 1.5, -1.0, 0},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.row);
        EXPECT_EQ(Alan(r.row, "ITEMNAME").toString(), r.name.toString());
        EXPECT_EQ(Alan(r.row, "AMOUNT"), r.amount);
        EXPECT_EQ(Alan(r.row, "RETAMOUNT"), r.returned);
        EXPECT_EQ(Alan(r.row, "REMAMOUNT"), r.remaining);
        EXPECT_EQ(Alan(r.row, "RETURNAMOUNT"), r.remaining);
        EXPECT_EQ(Alan(r.row, "PRICE"), r.price);
        EXPECT_EQ(Alan(r.row, "CURRSELLPRICE"), r.currPrice);
        EXPECT_EQ(Alan(r.row, "TOTAL"), r.total);
        // The table above gives the related row as a position counted from 1; it is turned into
        // that row's record number, because that is what the field holds. Position 4 is the row
        // with index 3.
        EXPECT_EQ(Alan(r.row, "RELATEDLINENR").toInt(),
                  r.related ? m_iade->dxMemSatis.RecIdAt(r.related - 1) : 0);
        EXPECT_FALSE(Alan(r.row, "VATAMNT_NOROUND").isValid()) << "nothing unrounded";
    }
    // The head office's line key is kept in the row, so that it still identifies the line it was
    // read from.
    EXPECT_EQ(Alan(0, "CLNT_STLINEREF").toLongLong(), ilkSatir);
    EXPECT_EQ(Alan(0, "ITEMCODE").toString(), QStringLiteral("M11"));
    EXPECT_EQ(Alan(0, "SPECODE").toString(), QString()) << "the store's codes only";
    EXPECT_EQ(Alan(3, "iTartiliUrun").toInt(), 1);
    EXPECT_EQ(Alan(5, "LINETYPE").toInt(), 99);
    EXPECT_EQ(m_iade->dxMemParcaliOdeme.RecordCount(), 1);
    // Save writes SENDERP 1 at the head office as well, yet the load from there leaves the field
    // without a value.
    EXPECT_FALSE(
        m_iade->dxMemParcaliOdeme.ValueAt(0, m_iade->dxMemParcaliOdeme.FieldIndex("SENDERP"))
            .isValid());
}

// Goes through the ways the head-office mode can say no, each with its own message and an empty
// sale table, and ends with the one mode that accepts a sale without lines.
TEST_P(QuickReturnLookup, HeadOfficeModeRefusals)
{
    Session().ASKQUICKRTRN = 3;
    PublishSession();
    Sale iadesiBitmis;
    // Status 2 stands for a sale returned in full. Status 1, used in the test before, still loads.
    iadesiBitmis.returnStatus = 2;
    Save(iadesiBitmis, true);
    Sale satirsiz;
    satirsiz.barcode = QStringLiteral("3333333333333333");
    satirsiz.lines.clear();
    Save(satirsiz, true);

    const struct
    {
        const char *name;
        bool erisilebilir;
        bool kasaModu;
        QString barkod;
        QString mesaj;
        int baglantiSorusu;
    } cases[] = {
        {"web service down: nothing is looked up", false, false, iadesiBitmis.barcode,
         QStringLiteral("Merkeze bağlantı kurulamadı."), 1},
        {"wholly returned", true, false, iadesiBitmis.barcode, kTekrar, 1},
        {"a sale without lines", true, false, satirsiz.barcode, kYok, 1},
        {"only in the store", true, false, QStringLiteral("1111111111111111"), kYok, 1},
    };
    // Stored in the store alone. That it is not found shows that this mode does not fall back on
    // the store.
    Sale magazada;
    magazada.barcode = QStringLiteral("1111111111111111");
    Save(magazada);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_merkezErisilebilir = c.erisilebilir;
        // Reset for each case, since the count must show exactly one check per look-up, also when
        // that check fails and the search ends there.
        m_baglantiSorusu = 0;
        m_messages.Clear();
        EXPECT_EQ(Bul(c.barkod), THizliIadeSonucu::Reddedildi);
        EXPECT_EQ(m_messages.Texts(), QStringList{c.mesaj});
        EXPECT_EQ(m_baglantiSorusu, c.baglantiSorusu);
        EXPECT_TRUE(m_iade->dxMemSatis.IsEmpty());
    }

    // In the cash-box mode a sale without lines is found.
    Session().CashBoxModu = true;
    PublishSession();
    EXPECT_EQ(Bul(satirsiz.barcode), THizliIadeSonucu::Yuklendi);
    // Found and loaded, yet with no rows. An empty sale table therefore does not prove a refusal
    // in this mode; the result value has to be looked at.
    EXPECT_TRUE(m_iade->dxMemSatis.IsEmpty());
}

// With ASKQUICKRTRN 1 the store is searched first, and a sale it lacks is read from the head
// office. Three look-ups follow for the same barcode: it loads, it is refused for a return, and it
// fails because the connection is gone.
TEST_P(QuickReturnLookup, TheStoreFallsBackOnTheHeadOfficeCopy)
{
    Session().ASKQUICKRTRN = 1;
    PublishSession();
    Sale satis;
    // Half a unit of 2 was already returned, so 1.5 must be left. This also shows that returned
    // amounts count in the fallback, not just in mode 3.
    satis.lines = {Line{stSatis, 11, 2, 2, 5, 20, 0, 10, 8.33, 1.67, -1, 0.5}};
    const int ref = int(Save(satis, true));

    ASSERT_EQ(Bul(satis.barcode), THizliIadeSonucu::Yuklendi)
        << m_messages.Texts().join('|').toStdString();
    EXPECT_EQ(m_baglantiSorusu, 0) << "no web-service check in this mode";
    EXPECT_TRUE(m_iadeSorulari.isEmpty()) << "the copy read over the open connection";
    EXPECT_EQ(m_iade->iStFicheRef, ref);
    EXPECT_GT(Alan(0, "CLNT_STLINEREF").toLongLong(), 0);
    EXPECT_EQ(Alan(0, "REMAMOUNT").toDouble(), 1.5);

    // A return recorded at the head office refuses it.
    Sale iade;
    iade.type = 2;
    iade.barcode = QStringLiteral("4444444444444444");
    // The parent GUID makes this row a return of the sale above. The same search, which loaded a
    // moment ago, must now refuse.
    iade.parent = satis.guid;
    Save(iade, true);
    m_messages.Clear();
    EXPECT_EQ(Bul(satis.barcode), THizliIadeSonucu::Reddedildi);
    EXPECT_EQ(m_messages.Texts(), QStringList{kTekrar});

    // The head office cannot be reached: its connection's error, nothing loaded.
    ConnectionSettings yok = HeadOffice().Settings();
    yok.server = QStringLiteral("psql:127.0.0.1:1");
    // Keeps the failed attempt short, so that the test does not sit through a longer connection
    // time-out.
    yok.connectTimeoutSeconds = 2;
    Session().MerkezBaglantiAyarlari = yok;
    m_messages.Clear();
    EXPECT_EQ(Bul(satis.barcode), THizliIadeSonucu::Reddedildi);
    ASSERT_EQ(m_messages.Texts().size(), 1);
    // A lost connection must not look like a missing sale: exactly one message, not empty and
    // different from the not-found text. The error's own wording is not fixed here.
    EXPECT_NE(m_messages.Texts().first(), kYok);
    EXPECT_FALSE(m_messages.Texts().first().isEmpty());
    EXPECT_TRUE(m_iade->dxMemSatis.IsEmpty());
}

// The counterpart to the test above: the sale is in the store, so the broken head-office
// connection must not stop the return.
TEST_P(QuickReturnLookup, TheStoreFindsItsSaleWhileTheHeadOfficeIsUnreachable)
{
    // A return only at the head office, which cannot say so: the sale loads.
    Session().ASKQUICKRTRN = 1;
    PublishSession();
    m_merkezdeIadeVar = false; // what the check form answers when the head office is gone
    ConnectionSettings yok = HeadOffice().Settings();
    yok.server = QStringLiteral("psql:127.0.0.1:1");
    Session().MerkezBaglantiAyarlari = yok;
    Sale satis;
    Save(satis);
    EXPECT_EQ(Bul(satis.barcode), THizliIadeSonucu::Yuklendi);
    // The question was still asked, once and for this sale. A no that really means no connection
    // lets the sale through without a message.
    EXPECT_EQ(m_iadeSorulari, QList<QUuid>{satis.guid});
    EXPECT_TRUE(m_messages.All().isEmpty());
}

RUVO_ENGINE_TEST_SUITE(QuickReturnLookup);
