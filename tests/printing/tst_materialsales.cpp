/*
 * Checks the item sales report from database rows to the printed page. Donem writes a small sales
 * period, Hazirla turns it into the rows of dxMemDocSummary, MalzemeListesi names the items of
 * those rows for the balance request, and BakiyeleriYaz puts the answer back into them. One test
 * reads the prepared rows, one feeds them a service answer directly, and one runs
 * MalzemeBazliSatisRaporuYazdir with its rights check, design chooser and printout. The tests
 * share the figures of Donem, so an amount changed there moves the expected values below.
 */
#include <QCheckBox>
#include <QListWidget>

#include "FakeIntegrationService.h"
#include "MaterialSalesReport.h"
#include "ModalHelpers.h"
#include "PrintingFixture.h"
#include "ServiceSoap.h"
#include "UserRights.h"
#include "UnitMaterialSalesRptFilter.h"
#include "UnitUserReportsList.h"
#include "report/ReportBuiltIn.h"

// The item-based sales report: lines of every document kind, state and
// activity with line and document discounts and surcharges spread over them,
// grouped by item or variant and barcode on both engines; the balances from
// the stand-in of the integration web service.
class MaterialSales : public PrintingTest
{
protected:
    // The service is started before its address is asked for, and the session is filled before
    // PublishSession. A failed ASSERT leaves SetUp at once, and GoogleTest then skips the test
    // body.
    void SetUp() override
    {
        PrintingTest::SetUp();
        BaskiEkranlariniKaydet();
        SessionValues &s = Session();
        s.YerelParaBirimiKodu = QStringLiteral("TL");
        // The same code stands on the promotion line in Donem and is passed to Hazirla; the split
        // between cashier and promotion discounts rests on the two agreeing.
        s.PROMODISCCODE = QStringLiteral("PRM");
        s.WHOUSE = 3;
        ASSERT_TRUE(m_service.Start());
        s.WEBSERVICEADDR = m_service.Address();
        PublishSession();
    }

    // Builds the statement from the map's keys, so columns and placeholders come from one loop and
    // stay in step: keys A and B give "(A,B) VALUES (:A,:B)". The values are bound by name.
    // Returns the new row's key, which callers use to tie lines to documents and discounts to
    // lines.
    qint64 Insert(const char *table, const QVariantMap &values)
    {
        QStringList columns, marks;
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            columns << it.key();
            marks << QLatin1Char(':') + it.key();
        }
        Query q(Store());
        const auto key =
            q.InsertReturningKey(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                     .arg(QLatin1String(table), columns.join(QLatin1Char(',')),
                                          marks.join(QLatin1Char(','))),
                                 values);
        // A function that returns a value cannot use ASSERT, so a failed insert is recorded here
        // and the key falls back to 0.
        EXPECT_TRUE(key.has_value()) << table << " " << q.LastError().toStdString();
        return key.value_or(0);
    }
    // Writes a document header and returns its key. The default day, 5 March 2026 at 10:00, lies
    // inside the period of Filtre. A non-zero `cancelled` keeps the document out of the report;
    // `net` is the total after discounts and surcharges, from which their rates are worked back.
    qint64 Belge(int type, double net, int cancelled = 0, int day = 5)
    {
        return Insert("BV_STFICHE", {{"TYPE_", type},
                                     {"NETTOTAL", net},
                                     {"CANCELLED", cancelled},
                                     {"KSCODE", "12"},
                                     {"CASHIERCODE", "7"},
                                     {"DATE_", QDateTime(QDate(2026, 3, day), QTime(10, 0))}});
    }
    // TOTAL is the plain amount times price, before any discount: 5 pieces at 10 give 50.
    // Discounts are separate rows written by Indirim. Variant 0 stands for an item sold without a
    // variant.
    qint64 Satir(qint64 doc, int lineType, int item, const char *barcode, double amount,
                 double price, int variant = 0)
    {
        return Insert("BV_STLINE", {{"STFICHEREF", doc},
                                    {"LINETYPE", lineType},
                                    {"ITEMREF", item},
                                    {"VARIANTREF", variant},
                                    {"BARCODE", barcode},
                                    {"AMOUNT", amount},
                                    {"NETAMOUNT", amount},
                                    {"PRICE", price},
                                    {"TOTAL", amount * price}});
    }
    // With `related` set, the row belongs to that one line; with 0 it applies to the whole
    // document and has to be spread over its lines. For a line discount the code tells a promotion
    // from a cashier's discount; for document discounts the line type does, 10 being the cashier's
    // and 11 the promotion's.
    void Indirim(qint64 doc, int lineType, double total, qint64 related = 0, double disc1 = 0,
                 const char *code = "")
    {
        Insert("BV_STLINE", {{"STFICHEREF", doc},
                             {"LINETYPE", lineType},
                             {"TOTAL", total},
                             {"RELATEDLINEREF", related},
                             {"DISC1", disc1},
                             {"DISC1CODE", code}});
    }

    // Two barcodes of one item, a variant of another, a cashier line discount
    // and a promotion one, document discounts, a surcharge, cancelled lines,
    // returns of two kinds, a waybill, a stock slip, cancelled and held
    // documents and a document of another day.
    void Donem()
    {
        // The code is stored with blanks around it, while the report is expected to show plain
        // "A1".
        Insert("BV_ITEMS",
               {{"ITEMREF", 1}, {"ITEMCODE", " A1 "}, {"ITEMNAME", "Çay"}, {"MARKCODE", "M1"}});
        Insert("BV_ITEMS",
               {{"ITEMREF", 2}, {"ITEMCODE", "B2"}, {"ITEMNAME", "Kahve"}, {"MARKCODE", "M2"}});
        // Lines sold with variant 21 appear under the variant's code and name, but keep the mark
        // code of item 2.
        Insert("BV_VARIANT", {{"ITEMREF", 2},
                              {"VARIANTREF", 21},
                              {"VARIANTCODE", "B2-K"},
                              {"VARIANTNAME", "Kahve Küçük"}});
        const qint64 d1 = Belge(0, 90);
        const qint64 l1 = Satir(d1, 0, 1, "111", 2, 10);
        Satir(d1, 0, 1, "112", 1, 10);
        Satir(d1, 1, 1, "111", 1, 10); // a cancelled line
        Indirim(d1, 2, 2, l1, 10);     // the cashier's 10 % on the first line
        Indirim(d1, 10, 10);           // a document discount: 10 % of 90 + 10
        Indirim(d1, 14, 5);            // a surcharge: 5 of 90 + 5
        // The line's 50 loses 5 to the promotion, then 5 / (45 + 5) = 10 % of the remaining 45,
        // which is 4.5. The promotion discount is thus 9.5 and the net 40.5.
        const qint64 d2 = Belge(0, 45);
        const qint64 l4 = Satir(d2, 0, 2, "221", 5, 10, 21);
        Indirim(d2, 2, 5, l4, 10, "PRM");        // a promotion's 10 % on the line
        Indirim(d2, 11, 5);                      // and on the document: 10 %
        // The retail return shows in the return columns alone (20 and 2 pieces) and does not lower
        // the net sales of barcode 111.
        Satir(Belge(2, 20), 0, 1, "111", 2, 10); // a retail return
        Satir(Belge(3, 10), 0, 1, "111", 1, 10); // a wholesale return counts as sold
        Satir(Belge(4, 30), 0, 1, "111", 3, 10); // a waybill's item line counts nowhere
        Satir(Belge(11, 70), 0, 1, "111", 7, 10);
        // These three must stay out: a cancelled document, a held one and one of the next day.
        // Their 100 pieces each make a leak plain, as barcode 111 would jump from 3 pieces to at
        // least 103.
        Satir(Belge(0, 100, 1), 0, 1, "111", 100, 10);
        Satir(Belge(0, 100, 2), 0, 1, "111", 100, 10);
        Satir(Belge(0, 100, 0, 6), 0, 1, "111", 100, 10);
    }
    // The period is the single day that Belge uses by default. Amounts are divided by `kur`, so 1
    // leaves them as they are. An empty `kasa` does not restrict the tills: the documents of till
    // 12 are found with it.
    TMalzemeRaporuFiltresi Filtre(double kur = 1, const QString &kasa = {}) const
    {
        return {QString(),
                kasa,
                QStringLiteral("TL"),
                QDateTime(QDate(2026, 3, 5), QTime(0, 0, 1, 1)),
                QDateTime(QDate(2026, 3, 5), QTime(23, 59, 59)),
                kur};
    }
    TSatisRaporuOrtami Ortam() const
    {
        TSatisRaporuOrtami o;
        o.YerelParaBirimiKodu = QStringLiteral("TL");
        return o;
    }
    static double V(const MemTable &t, int row, const char *field)
    {
        return t.NumberAt(row, t.FieldIndex(QString::fromLatin1(field)));
    }
    static QString T(const MemTable &t, int row, const char *field)
    {
        return t.ValueAt(row, t.FieldIndex(QString::fromLatin1(field))).toString();
    }

    // GoogleTest makes a new fixture for each test, so the recorded requests start from none every
    // time.
    FakeIntegrationService m_service;
};

TEST_P(MaterialSales, LinesAreSpreadAndGroupedByItemAndBarcode)
{
    Donem();
    TFormMaterialSalesReport form;
    ASSERT_TRUE(form.Hazirla(Store(), Filtre(), Ortam(), QStringLiteral("PRM")));
    const MemTable &t = form.dxMemDocSummary;
    ASSERT_EQ(t.RecordCount(), 3);
    // Rows are compared by position, so the order by code and barcode is checked too. For the
    // first row the gross of 30 is 20 sold plus the wholesale return of 10, and the net is 30 - 10
    // cancelled - 3.8 discount + 1.05 surcharge = 17.25. Amounts are rounded to two decimals; the
    // tight tolerance would not accept 1.0526.
    struct Row
    {
        const char *code, *name, *barcode, *mark;
        double gross, cancelled, qty, cancelledQty, netQty, ret, retQty, disc, cashier, promo,
            surcharge, net;
    } expected[] = {
        {"A1", "Çay", "111", "M1", 30, 10, 3, 1, 2, 20, 2, 3.8, 3.8, 0, 1.05, 17.25},
        {"A1", "Çay", "112", "M1", 10, 0, 1, 0, 1, 0, 0, 1, 1, 0, 0.53, 9.53},
        {"B2-K", "Kahve Küçük", "221", "M2", 50, 0, 5, 0, 5, 0, 0, 9.5, 0, 9.5, 0, 40.5},
    };
    for (int i = 0; i < 3; ++i) {
        const Row &e = expected[i];
        SCOPED_TRACE(std::string(e.code) + " " + e.barcode);
        EXPECT_EQ(T(t, i, "MALZEMEKODU"), QString::fromUtf8(e.code));
        EXPECT_EQ(T(t, i, "MALZEMEACIKLAMASI"), QString::fromUtf8(e.name));
        EXPECT_EQ(T(t, i, "BARKOD"), QString::fromUtf8(e.barcode));
        EXPECT_EQ(T(t, i, "MARKAKODU"), QString::fromUtf8(e.mark));
        EXPECT_NEAR(V(t, i, "BRUTSATISTUTAR"), e.gross, 1e-9);
        EXPECT_NEAR(V(t, i, "SATIRIPTALTUTAR"), e.cancelled, 1e-9);
        EXPECT_NEAR(V(t, i, "BRUTSATISMIKTARI"), e.qty, 1e-9);
        EXPECT_NEAR(V(t, i, "SATIRIPTALMIKTARI"), e.cancelledQty, 1e-9);
        EXPECT_NEAR(V(t, i, "NETSATISMIKTARI"), e.netQty, 1e-9);
        EXPECT_NEAR(V(t, i, "IADETUTARI"), e.ret, 1e-9);
        EXPECT_NEAR(V(t, i, "IADEMIKTARI"), e.retQty, 1e-9);
        EXPECT_NEAR(V(t, i, "INDIRIMTUTAR"), e.disc, 1e-9);
        EXPECT_NEAR(V(t, i, "KASIYER_INDIRIMTUTAR"), e.cashier, 1e-9);
        EXPECT_NEAR(V(t, i, "PROMOSYON_INDIRIMTUTAR"), e.promo, 1e-9);
        EXPECT_NEAR(V(t, i, "MASRAFTUTAR"), e.surcharge, 1e-9);
        EXPECT_NEAR(V(t, i, "NETSATISTUTAR"), e.net, 1e-9);
        // Hazirla alone leaves the balance at 0; it changes when BakiyeleriYaz gets an answer.
        EXPECT_EQ(V(t, i, "BAKIYE"), 0);
        EXPECT_EQ(T(t, i, "REPORTCURRCODE"), QStringLiteral("TL"));
    }
    // One item key per report row, repeats included: item 1 stands twice for its two barcodes, and
    // the variant row gives its item's key 2, not 21.
    EXPECT_EQ(form.MalzemeListesi(), QStringLiteral("1,1,2"));

    // Amounts in the reporting currency, quantities as they are; a till with
    // a quote in its code is bound and matches nothing.
    TFormMaterialSalesReport usd;
    // At a rate of 4 the gross 30 becomes 7.5 and the net 17.25 becomes 4.3125, rounded to 4.31.
    // The 3 pieces stay 3.
    ASSERT_TRUE(usd.Hazirla(Store(), Filtre(4), Ortam(), QStringLiteral("PRM")));
    EXPECT_NEAR(V(usd.dxMemDocSummary, 0, "BRUTSATISTUTAR"), 7.5, 1e-9);
    EXPECT_NEAR(V(usd.dxMemDocSummary, 0, "NETSATISTUTAR"), 4.31, 1e-9);
    EXPECT_NEAR(V(usd.dxMemDocSummary, 0, "BRUTSATISMIKTARI"), 3, 1e-9);
    TFormMaterialSalesReport none;
    ASSERT_TRUE(none.Hazirla(Store(), Filtre(1, QStringLiteral("1' OR '1'='1")), Ortam(),
                             QStringLiteral("PRM")));
    EXPECT_EQ(none.dxMemDocSummary.RecordCount(), 0);
    EXPECT_TRUE(none.MalzemeListesi().isEmpty());
    EXPECT_TRUE(m_messages.All().isEmpty());

    // Folded for a printer without Turkish letters; the built-in page.
    TSatisRaporuOrtami katla = Ortam();
    katla.Katla = true;
    TFormMaterialSalesReport folded;
    ASSERT_TRUE(folded.Hazirla(Store(), Filtre(), katla, QStringLiteral("PRM")));
    EXPECT_EQ(T(folded.dxMemDocSummary, 0, "MALZEMEACIKLAMASI"), QStringLiteral("Cay"));
    const TRaporTasarimi r = form.Rapor(Store(), false);
    const report::Pipeline *p = r.Veri.Find(QStringLiteral("Malzeme_Bazli_Rapor"));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->fields.size(), 23);
    EXPECT_EQ(p->rows.size(), 3);
    EXPECT_NE(r.Veri.Find(QStringLiteral("Fis_Basligi_Bilgileri")), nullptr);
    EXPECT_TRUE(r.Yerlesik.page.landscape);

    // A broken line table: its message and no report.
    ASSERT_TRUE(Store().Exec(QStringLiteral("DROP TABLE BV_STLINE")));
    TFormMaterialSalesReport broken;
    EXPECT_FALSE(broken.Hazirla(Store(), Filtre(), Ortam(), QStringLiteral("PRM")));
    EXPECT_EQ(m_messages.All().size(), 1);
}

// The phases build on each other, since requests and printouts are counted from the start of the
// test. After each phase the balance requests stand at 0, 1, 2, 2, 3, 3 and the printouts at 1, 2,
// 3, 4, 4, 4. A phase added or moved shifts the counts after it.
TEST_P(MaterialSales, TheBalancesComeFromTheServiceWhenAskedAndAllowed)
{
    Donem();
    // The rights row carries the same code as the session's cashier and must exist before
    // YetkileriYukle reads it. Here a string of zeros lets the report ask for balances, and the
    // string of ones set further down denies it.
    Insert("BV_USERS", {{"TYPE_", 2}, {"CODE", "7"}, {"AUTH", QString(30, QLatin1Char('0'))}});
    Session().CashierCode = QStringLiteral("7");
    YetkileriYukle(&Store());
    // A design with the balance column.
    Dizayn(23, QStringLiteral("Bakiyeli"), QByteArray(R"(<?xml version="1.0" encoding="UTF-8"?>
<report version="1" mainPipeline="Malzeme_Bazli_Rapor">
  <page width="210" height="297" marginLeft="10" marginTop="10" marginRight="10" marginBottom="10"/>
  <band type="detail" height="6">
    <text name="ad" pipeline="Malzeme_Bazli_Rapor" field="MALZEMEACIKLAMASI" x="0" y="0" width="60" height="5"/>
    <text name="net" pipeline="Malzeme_Bazli_Rapor" field="NETSATISTUTAR" format="#,0.00" x="60" y="0" width="40" height="5"/>
    <text name="bakiye" pipeline="Malzeme_Bazli_Rapor" field="BAKIYE" format="'B='#,0.00" x="100" y="0" width="40" height="5"/>
  </band>
</report>)"));
    // TOTAL and REEL_TOTAL differ on purpose: the printed "B=12,25" shows that the balance is
    // taken from REEL_TOTAL. STOCKREF 2 ties it to the Kahve row.
    m_service.SetDataSet(QStringLiteral("LogodanMalzemeBakiyeGetir"), QStringLiteral("Table"),
                         {QStringLiteral("AMBARNO"), QStringLiteral("AMBARACIKLAMASI"),
                          QStringLiteral("TOTAL"), QStringLiteral("REEL_TOTAL"),
                          QStringLiteral("STOCKREF")},
                         {{QStringLiteral("3"), QStringLiteral("Mağaza"), QStringLiteral("9"),
                           QStringLiteral("12,25"), QStringLiteral("2")}});
    // The chooser prints the chosen design at once: what reached the page.
    CtrlDurumunuSabitle(true);
    // The answer is set up before the call, because the chooser opens inside it and has to be
    // closed before the call can return. The first entry must be the design stored above, as later
    // checks look for its "B=" text.
    const auto run = [&](bool balances, int day = 5) {
        AnswerModalOf<TformUserReportsList>([&](TformUserReportsList *chooser) {
            chooser->lvRaporlar->item(0)->setSelected(true);
            Tap(chooser, "lblButtons_Tamam");
        });
        MalzemeBazliSatisRaporuYazdir({}, {}, QStringLiteral("TL"),
                                      QDateTime(QDate(2026, 3, day), QTime(0, 0)),
                                      QDateTime(QDate(2026, 3, day), QTime(23, 59)), 1, balances);
    };
    const auto calls = [&] {
        return m_service.RequestsFor(QStringLiteral("LogodanMalzemeBakiyeGetir"));
    };
    run(false);
    EXPECT_TRUE(calls().isEmpty());
    run(true);
    ASSERT_EQ(calls().size(), 1);
    EXPECT_EQ(calls().first().Parameter(QStringLiteral("fszItemRef")), QStringLiteral("1,1,2"));
    EXPECT_EQ(calls().first().Parameter(QStringLiteral("fszVariantRef")), QStringLiteral("0"));
    // No warehouse is passed to the print call; the 3 matches WHOUSE from SetUp.
    EXPECT_EQ(calls().first().Parameter(QStringLiteral("fszAmbar")), QStringLiteral("3"));
    QStringList printed = BasilanMetinler();
    ASSERT_EQ(printed.size(), 2);
    EXPECT_FALSE(printed.at(0).contains(QStringLiteral("B=12,25")));
    for (const char *text : {"Kahve Küçük", "17,25", "40,50", "B=12,25"})
        EXPECT_TRUE(printed.at(1).contains(QString::fromUtf8(text))) << text << "\n"
                                                                     << printed.at(1).toStdString();
    EXPECT_TRUE(m_messages.All().isEmpty());

    // An empty period still asks, with an empty list.
    run(true, 20);
    ASSERT_EQ(calls().size(), 2);
    EXPECT_EQ(calls().at(1).Parameter(QStringLiteral("fszItemRef")), QString());

    // The service down: the notice and the report without balances.
    m_service.SetMode(FakeIntegrationService::Mode::ProbeFalse);
    run(true);
    EXPECT_TRUE(m_messages.Saw(QStringLiteral("Merkeze bağlantı kurulamadı.")));
    ASSERT_EQ(BasilanMetinler().size(), 4);
    EXPECT_EQ(calls().size(), 2);

    // A fault of the balance call: its text, no report.
    m_service.SetMode(FakeIntegrationService::Mode::Normal);
    m_service.SetFault(QStringLiteral("LogodanMalzemeBakiyeGetir"), QStringLiteral("boom"));
    // The notice of the phase before is still held, and the check below expects exactly one text.
    m_messages.Clear();
    // Called directly and not through `run`, which would set up an answer for a chooser that must
    // not open here. The request itself does reach the service and is the third one counted.
    MalzemeBazliSatisRaporuYazdir({}, {}, QStringLiteral("TL"),
                                  QDateTime(QDate(2026, 3, 5), QTime(0, 0)),
                                  QDateTime(QDate(2026, 3, 5), QTime(23, 59)), 1, true);
    ASSERT_EQ(m_messages.Texts().size(), 1);
    EXPECT_TRUE(m_messages.Texts().constFirst().startsWith(QStringLiteral("Hata :")))
        << m_messages.Texts().constFirst().toStdString();
    EXPECT_EQ(BasilanMetinler().size(), 4);

    // The right denied: its message, nothing asked, no report.
    Query q(Store());
    // Changing the row is not enough: the rights were loaded at the start, so they are loaded
    // again before the next call.
    ASSERT_TRUE(q.ExecSql(QStringLiteral("UPDATE BV_USERS SET AUTH = :A"),
                          {{QStringLiteral("A"), QString(30, QLatin1Char('1'))}}));
    YetkileriYukle(&Store());
    m_messages.Clear();
    MalzemeBazliSatisRaporuYazdir({}, {}, QStringLiteral("TL"),
                                  QDateTime(QDate(2026, 3, 5), QTime(0, 0)),
                                  QDateTime(QDate(2026, 3, 5), QTime(23, 59)), 1, true);
    EXPECT_TRUE(m_messages.Saw(QStringLiteral("Bu işlem için yetkili değilsiniz.")));
    EXPECT_EQ(calls().size(), 3);
    EXPECT_EQ(BasilanMetinler().size(), 4);
}

// The balance rows: the last row of an item wins, either decimal separator,
// an item without a row keeps 0; a broken or empty answer gives none.
TEST_P(MaterialSales, TheBalanceAnswerSetsTheRowsOfItsItems)
{
    Donem();
    TFormMaterialSalesReport form;
    ASSERT_TRUE(form.Hazirla(Store(), Filtre(), Ortam(), QStringLiteral("PRM")));
    m_service.SetDataSet(QStringLiteral("LogodanMalzemeBakiyeGetir"), QStringLiteral("Table"),
                         {QStringLiteral("AMBARNO"), QStringLiteral("AMBARACIKLAMASI"),
                          QStringLiteral("TOTAL"), QStringLiteral("REEL_TOTAL"),
                          QStringLiteral("STOCKREF")},
                         {{QStringLiteral("3"), QStringLiteral("Mağaza"), QStringLiteral("9"),
                           QStringLiteral("8,5"), QStringLiteral("2")},
                          {QStringLiteral("3"), QStringLiteral("Mağaza"), QStringLiteral("9"),
                           QStringLiteral("12.25"), QStringLiteral("2")},
                          {QStringLiteral("3"), QStringLiteral("Mağaza"), QStringLiteral("1"),
                           QStringLiteral("4"), QStringLiteral("99")}});
    ServiceSoap service;
    const ServisSonucu<QByteArray> r = service.LogodanMalzemeBakiyeGetir(
        form.MalzemeListesi(), QStringLiteral("0"), QStringLiteral("3"));
    ASSERT_TRUE(r.Basarili) << r.HataMetni.toStdString();
    // The answer holds three rows, one of them for item 99, which no report row contains.
    EXPECT_EQ(form.BakiyeleriYaz(r.Yanit), 3);
    const MemTable &t = form.dxMemDocSummary;
    EXPECT_EQ(V(t, 0, "BAKIYE"), 0) << "an item without a balance row";
    EXPECT_DOUBLE_EQ(V(t, 2, "BAKIYE"), 12.25);
    // dxMemBakiye keeps the rows as they came, so the earlier 8.5 is still its first row although
    // the report shows the later 12.25.
    EXPECT_DOUBLE_EQ(V(form.dxMemBakiye, 0, "REEL_TOTAL"), 8.5);

    for (const char *broken : {"<x", ""}) {
        SCOPED_TRACE(broken);
        TFormMaterialSalesReport again;
        // A newly prepared form in each pass, so that a 0 cannot be mistaken for a balance left by
        // the pass before.
        ASSERT_TRUE(again.Hazirla(Store(), Filtre(), Ortam(), QStringLiteral("PRM")));
        EXPECT_EQ(again.BakiyeleriYaz(QByteArray(broken)), 0);
        EXPECT_EQ(V(again.dxMemDocSummary, 2, "BAKIYE"), 0);
    }
}

// TEST_P only describes the tests; they run once the suite is instantiated with its engine
// parameters.
RUVO_ENGINE_TEST_SUITE(MaterialSales);
