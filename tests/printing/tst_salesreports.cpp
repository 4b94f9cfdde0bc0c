/*
 * Seeds a store with a known set of documents, payments and lines, then compares the amounts the
 * two sales reports produce with totals worked out by hand. Small insert helpers write the rows.
 * The general report is built from two connections, the store's own and a second one that SetUp
 * publishes as a global, while the salesman report takes the store alone. Some tests read the
 * resulting pipelines directly; others drive the dialogs and read the printed text. The rows, the
 * filter's period and the expected numbers depend on each other, so a change to a seeded amount
 * shifts several expectations.
 */
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QTimeEdit>

#include "Connections.h"
#include "GeneralSalesReport.h"
#include "ModalHelpers.h"
#include "PrintingFixture.h"
#include "UnitRBPreview.h"
#include "UnitSalesManRptFilter.h"
#include "UnitSalesRptFilter.h"
#include "UnitUserReportsList.h"
#include "db/Dialect.h"
#include "report/ReportBuiltIn.h"

// The general sales report and the salesman report: a store with every kind
// of document, state and payment in a period, read on both engines (the
// payments on a second connection), through the filter dialogs, the chooser
// and the preview, and back from the printed PDF.
class SalesReports : public PrintingTest
{
protected:
    // The base SetUp has to run first, because the second connection is opened with the settings
    // of the store it prepares. The session then gets till 12 and cashier 7, the same codes that
    // the insert helpers use by default, so rows written without explicit codes belong to the
    // session's own till.
    void SetUp() override
    {
        PrintingTest::SetUp();
        BaskiEkranlariniKaydet();
        SessionValues &s = Session();
        s.KSCODE = QStringLiteral("12");
        s.CashierCode = QStringLiteral("7");
        s.YerelParaBirimiTipi = 160;
        s.YerelParaBirimiKodu = QStringLiteral("TL");
        // The data module's second connection to the same store.
        QString error;
        m_second = Database::Connect(Store().Settings(), error);
        ASSERT_TRUE(m_second) << error.toStdString();
        SetFdConnection(m_second.get());
    }
    // The global connection pointer is cleared before the object behind it is destroyed, so
    // nothing can reach a dead connection in between. The store is torn down last, once the second
    // connection to it is closed.
    void TearDown() override
    {
        SetFdConnection(nullptr);
        m_second.reset();
        PrintingTest::TearDown();
    }
    Database &Store2() { return *m_second; }

    // Writes one row from a column-to-value map and returns its generated key. Each column name
    // doubles as the name of its bound placeholder, so values, Turkish text included, never enter
    // the SQL text. A failed insert is reported as a test failure and yields 0, and the test
    // carries on with that 0 as its key.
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
        EXPECT_TRUE(key.has_value()) << table << " " << q.LastError().toStdString();
        return key.value_or(0);
    }
    // The default moment, 3 March at 10:00, lies inside the period that Filtre() builds, so rows
    // that keep the default are counted.
    static QDateTime Gun(int day = 3, int hour = 10)
    {
        return QDateTime(QDate(2026, 3, day), QTime(hour, 0));
    }
    // Stores a document header whose net total is the tax base plus the VAT, for example 100 + 18
    // = 118. Discounts and surcharges go into their own columns and do not change that net total.
    // In the cancelled column 1 marks a cancelled document and 2 a waiting one, and the report
    // groups the two separately.
    qint64 Belge(int type, int cancelled, double matrah, double vat, int docState = 1,
                 double discounts = 0, double surcharge = 0, const QDateTime &date = Gun(),
                 const char *till = "12", const char *cashier = "7")
    {
        return Insert("BV_STFICHE", {{"TYPE_", type},
                                     {"CANCELLED", cancelled},
                                     {"DOCSTATE", docState},
                                     {"VATMATRAH", matrah},
                                     {"VATAMNT", vat},
                                     {"NETTOTAL", matrah + vat},
                                     {"TOTALDISCOUNTS", discounts},
                                     {"TOTALSURCHARGE", surcharge},
                                     {"KSCODE", till},
                                     {"CASHIERCODE", cashier},
                                     {"DATE_", date}});
    }
    // Stores one payment. It carries its own till and cashier, so a document of another till needs
    // the same codes passed here as well. Its date is the default moment whatever the date of the
    // document it refers to.
    void Odeme(qint64 doc, int type, double total, int bank = 0, int instReturn = 0,
               const char *till = "12", const char *cashier = "7")
    {
        Insert("BV_STPAYMENT", {{"STFICHEREF", doc},
                                {"TYPE_", type},
                                {"TOTAL", total},
                                {"BNACCREF", bank},
                                {"INSTRETURN", instReturn},
                                {"KSCODE", till},
                                {"CASHIERCODE", cashier},
                                {"DATE_", Gun()}});
    }
    // Stores one document line. Lines that adjust another line, such as its discount, point to it
    // through the related key, which is why callers keep the returned key. Document-wide rates
    // leave that key at 0 and pass a percentage in disc1 instead of an amount.
    qint64 Satir(qint64 doc, int lineType, double total, const QVariant &salesman = {},
                 qint64 related = 0, double disc1 = 0, double amount = 0, double matrah = 0,
                 double vat = 0)
    {
        return Insert("BV_STLINE", {{"STFICHEREF", doc},
                                    {"LINETYPE", lineType},
                                    {"TOTAL", total},
                                    {"SALESMANCODE", salesman},
                                    {"RELATEDLINEREF", related},
                                    {"DISC1", disc1},
                                    {"NETAMOUNT", amount},
                                    {"VATMATRAH", matrah},
                                    {"VATAMNT", vat}});
    }

    // The period's documents of every kind and state, their payments, the
    // till's own payments and the cash and card slips.
    void Donem()
    {
        Insert("BV_HEADER", {{"TYPE_", 0}, {"EXP1", "MAĞAZA ŞUBE"}, {"EXP2", "İKİNCİ"}});
        Insert("BV_CARDS",
               {{"TYPE_", 4}, {"CARDREF", 11}, {"CODE", "BNK.001"}, {"NAME", "Garanti Şube"}});
        // The plain sale: net 118, paid 100 in cash and 18 by card on account 11. Its two
        // installment rows add up to the 60 expected as INSTALLMENTTOTAL.
        const qint64 fatura = Belge(0, 0, 100, 18, 1, 5, 2);
        Odeme(fatura, 0, 100);
        Odeme(fatura, 1, 18, 11);
        Satir(fatura, 0, 120);
        Satir(fatura, 1, 10); // a cancelled line
        Insert("BV_INSTALLLINE", {{"STFICHEREF", fatura}, {"TOTAL", 30.0}});
        Insert("BV_INSTALLLINE", {{"STFICHEREF", fatura}, {"TOTAL", 30.0}});
        const qint64 irsaliye = Belge(4, 0, 50, 4, 0);
        Odeme(irsaliye, 10, 54);
        // The return supplies the refund figures. Its cash refunds 12 and 4 make CASHRETURN 16,
        // and the 4 flagged as an installment refund is also the whole of INSTRETURNTOTAL.
        const qint64 iade = Belge(2, 0, 20, 2, 0, 1, 0.5);
        Odeme(iade, 0, 12);
        Odeme(iade, 0, 4, 0, 1); // an installment refund
        Odeme(iade, 1, 10, 11);  // a bank-card refund
        Odeme(iade, 4, 1);
        // The type 4 payment of 2 on this cancelled document still counts: POINT_ is expected as
        // 3, which is this 2 plus the 1 on the return.
        const qint64 iptal = Belge(1, 1, 27, 3);
        Odeme(iptal, 4, 2);
        // A waiting document. Its 40 goes to WAITTOTAL and not to the invoice totals, and its
        // installment of 7 must stay out of the installment total, which is 60 and not 67.
        const qint64 bekleyen = Belge(0, 2, 36, 4);
        Insert("BV_INSTALLLINE", {{"STFICHEREF", bekleyen}, {"TOTAL", 7.0}});
        const qint64 siparis = Belge(8, 0, 10, 1, 0);
        Odeme(siparis, 11, 11);
        // Although it enters no document group, its discount of 9 does count in DISCOUNTS_TOTAL: 5
        // from the sale, 1 from the return and 9 from here make 15.
        Belge(11, 0, 450, 50, 1, 9); // a stock slip: in no group
        // Dated the day before the period starts. Its 999 would show up at once in the invoice
        // count and totals if the lower bound were not applied.
        Belge(0, 0, 900, 99, 1, 0, 0, QDateTime(QDate(2026, 2, 28), QTime(12, 0)));
        // The one document of another till and cashier. It makes the unfiltered figures differ
        // from the filtered ones: 318 against 118 for the net invoices, and 330 against 130 for
        // the cash.
        const qint64 baska = Belge(0, 0, 180, 20, 1, 0, 0, Gun(), "13", "8");
        Odeme(baska, 0, 200, 0, 0, "13", "8");
        // Payments with document key 0 belong to no document but still feed the totals. Type 14
        // adds its 30 to the cash, 100 + 200 + 30 = 330, and types 15 and 17 join the card total,
        // 18 + 60 + 8 = 86.
        for (const auto &[type, total] :
             {std::pair{12, 25.0}, {13, 5.0}, {14, 30.0}, {15, 60.0}, {16, 7.0}, {17, 8.0}})
            Odeme(0, type, total);
        // These slips keep the day in DATE_ at midnight and the hour as text in TIME, so the
        // period can be checked exactly only by using both. The slip of 2000 shows this: its DATE_
        // alone, midnight of 5 March, lies before the end at 14:30, but its 15:00 does not.
        const auto fis = [&](int type, int paymentType, double total, const QDate &date,
                             const char *time) {
            Insert("BV_CLFICHE", {{"TYPE_", type},
                                  {"PAYMENTTYPE", paymentType},
                                  {"TOTAL", total},
                                  {"KSCODE", "12"},
                                  {"CASHIERCODE", "7"},
                                  {"TIME", time},
                                  {"DATE_", QDateTime(date, QTime(0, 0))}});
        };
        fis(0, 1, 15, QDate(2026, 3, 3), "11:00:00");
        fis(0, 2, 8, QDate(2026, 3, 4), "09:30:00");
        fis(1, 1, 70, QDate(2026, 3, 5), "14:00:00");
        fis(0, 1, 1000, QDate(2026, 3, 1), "00:00:00"); // before the first moment
        fis(0, 1, 2000, QDate(2026, 3, 5), "15:00:00"); // after the last
    }

    // Builds the filter for 1 March 00:00:01.001 to 5 March 14:30. The arguments come as rate,
    // cashier, till, and an empty code means no restriction. Cashier and till are both strings, so
    // swapping them would compile and simply select other rows.
    TSatisRaporuFiltresi Filtre(double kur = 1, const QString &kasiyer = {},
                                const QString &kasa = {})
    {
        return {kasiyer,
                kasa,
                QStringLiteral("TL"),
                QDateTime(QDate(2026, 3, 1), QTime(0, 0, 1, 1)),
                QDateTime(QDate(2026, 3, 5), QTime(14, 30)),
                kur};
    }
    // The same till and local currency as SetUp puts into the session, handed over explicitly,
    // because Hazirla() receives its surroundings as an argument.
    TSatisRaporuOrtami Ortam() const
    {
        TSatisRaporuOrtami o;
        o.KSCODE = QStringLiteral("12");
        o.YerelParaBirimiTipi = 160;
        o.YerelParaBirimiKodu = QStringLiteral("TL");
        return o;
    }

    std::unique_ptr<Database> m_second;
};

// Totals are rounded to 2 decimals and other amounts to 6, after division by the rate. A zero or
// negative rate gives the SQL literal NULL instead of a division, and a blank expression gives
// empty text.
TEST(SqlRounding, TheConversionAndRoundingOfAnAmount)
{
    const Dialect lite(Backend::SQLite), pg(Backend::PostgreSQL);
    const struct
    {
        QString expression;
        bool total;
        double divisor;
        QString lite;
    } cases[] = {
        {QStringLiteral("STF.NETTOTAL"), true, 1, QStringLiteral("ROUND((STF.NETTOTAL / 1), 2)")},
        {QStringLiteral("X"), false, 32.5, QStringLiteral("ROUND((X / 32.5), 6)")},
        {QStringLiteral("X"), true, 0, QStringLiteral("NULL")},
        {QStringLiteral("X"), true, -2, QStringLiteral("NULL")},
        {QStringLiteral("  "), true, 1, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expression.toStdString());
        EXPECT_EQ(SqlYuvarlamaIfadesi(c.expression, c.total, c.divisor, lite), c.lite);
    }
    // PostgreSQL has the two-argument ROUND for NUMERIC but not for DOUBLE PRECISION, hence the
    // cast to NUMERIC before rounding. The outer cast turns the result back into a double.
    EXPECT_EQ(SqlYuvarlamaIfadesi(QStringLiteral("X"), true, 2, pg),
              QStringLiteral("CAST(ROUND(CAST(CAST((X / 2) AS DOUBLE PRECISION) AS NUMERIC), 2) "
                             "AS DOUBLE PRECISION)"));
}

// Checks one seeded period under three filters against a single table, so each row shows how a
// field reacts to the till and cashier filter and to the rate. Amounts halve at rate 2, while
// counts, account slips and the installment total stay as they are.
TEST_P(SalesReports, TheSevenReadsFillTheSixPipelines)
{
    Donem();
    struct Case
    {
        const char *pipeline;
        const char *field;
        double whole;  // every till and cashier, rate 1
        double mine;   // cashier 7 on till 12
        double halves; // every till, rate 2
    };
    // The derived totals can be traced through the table. PAYTOTAL is cash, card, customer cheque
    // and CUFFTOTAL_ plus cash in minus cash out: 330 + 86 + 7 + 130 + 25 - 5 = 573. The order
    // amount of 11 and the points of 3 are not part of it. For cashier 7 on till 12 the cash drops
    // to 130, and the total with it to 373.
    const Case cases[] = {
        {"Genel_Toplamlar", "DISCOUNTS_TOTAL", 15, 15, 7.5},
        {"Genel_Toplamlar", "EXPENSE_TOTAL", 2.5, 2.5, 1.25},
        {"Genel_Toplamlar", "DOC_CANCELLED_TOTAL", 30, 30, 15},
        {"Genel_Toplamlar", "ITEM_CANCELLED_TOTAL", 10, 10, 5},
        {"Genel_Toplamlar", "TOTAL_CANCELLED_AMOUNT", 40, 40, 20},
        {"Odemeler", "CASH_", 330, 130, 165},
        {"Odemeler", "CASHRETURN", 16, 16, 8},
        {"Odemeler", "BANKCARD_", 86, 86, 43},
        {"Odemeler", "BANKCARDRETURN", 10, 10, 5},
        {"Odemeler", "CUSTOMERCHECK_", 7, 7, 3.5},
        {"Odemeler", "CUFFTOTAL_", 130, 130, 65},
        {"Odemeler", "ORDCUFFTOTAL_", 11, 11, 5.5},
        {"Odemeler", "POINT_", 3, 3, 1.5},
        {"Odemeler", "CASH_IN", 25, 25, 12.5},
        {"Odemeler", "CASH_OUT", 5, 5, 2.5},
        {"Odemeler", "PAYTOTAL", 573, 373, 286.5},
        {"Odemeler", "RETURNDEDUCTEDTOT", 550, 350, 275},
        {"Odemeler", "INSTALLPAY_BANKTRANSFER", 8, 8, 4},
        // The slips stay in the local currency.
        {"Odemeler", "CASHTOTAL_RECEIPT", 15, 15, 15},
        {"Odemeler", "CASHTOTAL_PAYOUT", 8, 8, 8},
        {"Odemeler", "CREDITTOTAL_RECEIPT", 70, 70, 70},
        {"Iadeler", "CUFFRETURNTOTAL", 22, 22, 11},
        {"Iadeler", "INSTRETURNTOTAL", 4, 4, 2},
        {"Iadeler", "DISCRETURNTOTAL", 1, 1, 0.5},
        {"Iadeler", "EXPENSERETURNTOTAL", 0.5, 0.5, 0.25},
        {"Belgeler", "INVSCOUNT_", 2, 1, 2},
        {"Belgeler", "INVSCANCELLEDCOUNT_", 1, 1, 1},
        {"Belgeler", "INVSTOTAL", 280, 100, 140},
        {"Belgeler", "INVSNETTOTAL", 318, 118, 159},
        {"Belgeler", "INVSCANCELLEDTOTAL_", 30, 30, 15},
        {"Belgeler", "FCHSCOUNT_", 1, 1, 1},
        {"Belgeler", "FCHSVATTOTAL", 4, 4, 2},
        {"Belgeler", "RTRNNETTOTAL", 22, 22, 11},
        {"Belgeler", "ORDRNETTOTAL", 11, 11, 5.5},
        {"Belgeler", "WAITCOUNT_", 1, 1, 1},
        {"Belgeler", "WAITTOTAL", 40, 40, 20},
        // Installment plans of completed documents, not converted.
        {"Belgeler", "INSTALLMENTTOTAL", 60, 60, 60},
    };
    // A pointer to member picks the column of the table that belongs to each filter, so the loop
    // below needs no branch for each run.
    const struct
    {
        TSatisRaporuFiltresi filtre;
        double Case::*expected;
    } runs[] = {{Filtre(), &Case::whole},
                {Filtre(1, QStringLiteral("7"), QStringLiteral("12")), &Case::mine},
                {Filtre(2), &Case::halves}};
    for (const auto &run : runs) {
        SCOPED_TRACE(run.filtre.Kur);
        SCOPED_TRACE(run.filtre.KasaKodu.toStdString());
        TFormGeneralSalesReport form;
        QString hata;
        ASSERT_TRUE(form.Hazirla(Store(), Store2(), run.filtre, Ortam(), hata))
            << hata.toStdString();
        for (const Case &c : cases) {
            SCOPED_TRACE(c.field);
            EXPECT_DOUBLE_EQ(form.PipelineSatiri(QString::fromLatin1(c.pipeline))
                                 .value(QString::fromLatin1(c.field))
                                 .toDouble(),
                             c.*run.expected);
        }
        // The printed till is 12 even in the two runs whose filter names no till, whereas the
        // cashier is printed as the filter has it, empty when unfiltered. The period is shown to
        // the second, so the start's extra millisecond is not visible.
        const auto belgeler = form.PipelineSatiri(QStringLiteral("Belgeler"));
        EXPECT_EQ(belgeler.value(QStringLiteral("KSCODE")).toString(), QStringLiteral("12"));
        EXPECT_EQ(belgeler.value(QStringLiteral("CASHIERCODE")).toString(), run.filtre.KasiyerKodu);
        EXPECT_EQ(belgeler.value(QStringLiteral("REPORTDATE")).toString(),
                  QStringLiteral("01.03.2026 00:00:01 - 05.03.2026 14:30:00"));
        EXPECT_EQ(belgeler.value(QStringLiteral("RDCURRCODE")).toString(), QStringLiteral("TL"));
        EXPECT_EQ(form.PipelineSatiri(QStringLiteral("Odemeler"))
                      .value(QStringLiteral("LOCALCURRCODE"))
                      .toString(),
                  QStringLiteral("TL"));
        // Card refunds are listed by bank account. The period has one, 10 on the account with card
        // reference 11, which must appear under that card's code and be divided by the rate: 10,
        // or 5 at rate 2.
        const report::Pipeline *banka = form.Rapor().Veri.Find(QStringLiteral("BankaIadeDetayi"));
        ASSERT_EQ(banka->rows.size(), 1);
        EXPECT_EQ(banka->rows[0][0].toString(), QStringLiteral("BNK.001"));
        EXPECT_DOUBLE_EQ(banka->rows[0][2].toDouble(), 10 / run.filtre.Kur);
        EXPECT_EQ(form.PipelineSatiri(QStringLiteral("Fis_Basligi_Bilgileri"))
                      .value(QStringLiteral("EXP1"))
                      .toString(),
                  QStringLiteral("MAĞAZA ŞUBE"));
    }
    EXPECT_TRUE(m_messages.All().isEmpty());
}

// Runs on a store without the period's rows and pins each pipeline's field count and one alias,
// since saved designs refer to pipelines and fields by name. The aliases are compared exactly, so
// the trailing blank in one of them matters.
TEST_P(SalesReports, ThePipelinesCarryTheirFieldsAndAliasesOnly)
{
    TFormGeneralSalesReport form;
    QString hata;
    ASSERT_TRUE(form.Hazirla(Store(), Store2(), Filtre(), Ortam(), hata)) << hata.toStdString();
    const struct
    {
        const char *pipeline;
        int fields;
        const char *field;
        const char *alias;
    } cases[] = {{"Fis_Basligi_Bilgileri", 6, "EXP6", "Fiş Başlığı 6"},
                 {"Genel_Toplamlar", 5, "TOTAL_CANCELLED_AMOUNT", "Toplam İptal Tutarı "},
                 {"Belgeler", 29, "INSTALLMENTTOTAL", "Taksitli Satış Toplamı"},
                 {"Odemeler", 22, "CREDITTOTAL_RECEIPT", "Cari Hesap Kredi Tahsilat"},
                 {"BankaIadeDetayi", 3, "NAME", "Banka Hesap Açıklaması"},
                 {"Iadeler", 4, "EXPENSERETURNTOTAL", "Masraf İade Tutarı"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pipeline);
        const report::Pipeline *p = form.Rapor().Veri.Find(QString::fromLatin1(c.pipeline));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->fields.size(), c.fields);
        const int f = p->FieldIndex(QString::fromLatin1(c.field));
        ASSERT_GE(f, 0);
        EXPECT_EQ(p->fields.at(f).alias, QString::fromUtf8(c.alias));
    }
    // An empty period: zeros, and the main pipeline prints once.
    EXPECT_DOUBLE_EQ(form.PipelineSatiri(QStringLiteral("Odemeler"))
                         .value(QStringLiteral("PAYTOTAL"))
                         .toDouble(),
                     0);
    EXPECT_EQ(form.Rapor().Veri.Find(QStringLiteral("Fis_Basligi_Bilgileri"))->rows.size(), 1);
    EXPECT_EQ(form.PipelineSatiri(QStringLiteral("Belgeler")).value(QStringLiteral("INVSCOUNT_")),
              0);
}

// Codes containing quotes must act as plain values that match no row. Pasted into the SQL text
// they would either break the statement or widen the condition, and the period does hold invoices
// that would then be counted.
TEST_P(SalesReports, AQuotedTillCodeIsBoundAndAFailingPaymentsReadStopsTheReport)
{
    Donem();
    TFormGeneralSalesReport form;
    QString hata;
    ASSERT_TRUE(form.Hazirla(Store(), Store2(),
                             Filtre(1, QStringLiteral("7' OR '1'='1"), QStringLiteral("1'2")),
                             Ortam(), hata))
        << hata.toStdString();
    EXPECT_EQ(form.PipelineSatiri(QStringLiteral("Belgeler")).value(QStringLiteral("INVSCOUNT_")),
              0);
    EXPECT_TRUE(m_messages.All().isEmpty());

    // The payments are read on the second connection: a second connection to
    // a database without the store's tables fails that read alone.
    TestDatabase empty(GetParam());
    TFormGeneralSalesReport failing;
    EXPECT_FALSE(failing.Hazirla(Store(), empty.Db(), Filtre(), Ortam(), hata));
    EXPECT_FALSE(hata.isEmpty());

    // Through the routine: its message, no chooser.
    SetFdConnection(&empty.Db());
    Dizayn(6, QStringLiteral("Satış Raporu"),
           report::BuiltInLayoutXml(QStringLiteral("generalsales")));
    // Ctrl stands for printing without the preview, so a report that wrongly got through would
    // leave a printed job, and the last check would find it.
    CtrlDurumunuSabitle(true);
    GenelSatisRaporuYazdir(QString(), QString(), QStringLiteral("TL"), Filtre().Baslangic,
                           Filtre().Bitis, 1);
    // The global connection is put back before the next ASSERT, because a failing ASSERT leaves
    // the test at once and destroys the empty database the global would still point to.
    SetFdConnection(m_second.get());
    ASSERT_EQ(m_messages.All().size(), 1);
    EXPECT_TRUE(m_messages.All().constFirst().text.startsWith(QStringLiteral("Hata :")));
    EXPECT_TRUE(Basilanlar().isEmpty());
}

// Lines are grouped by the salesman on the line, and each expected figure can be recomputed from
// the rows below. S4 has a card but no sales, so three rows are expected for four cards.
TEST_P(SalesReports, TheSalesmanReportGroupsSalesAndReturnsBySalesman)
{
    Insert("BV_CARDS", {{"TYPE_", 3}, {"CODE", "S1"}, {"NAME", "Ali Satıcı"}});
    Insert("BV_CARDS", {{"TYPE_", 3}, {"CODE", "S2"}, {"NAME", "Veli"}});
    Insert("BV_CARDS", {{"TYPE_", 3}, {"CODE", "S3"}, {"NAME", "Ayşe"}});
    Insert("BV_CARDS", {{"TYPE_", 3}, {"CODE", "S4"}, {"NAME", "Boşta"}});
    const qint64 e1 = Belge(0, 0, 0, 0);
    // The main line of S1: total 100, quantity 2. The three lines after it refer to it by key and
    // carry no salesman, so their amounts reach S1 through this line: 20 cancelled, 10 discount, 5
    // surcharge.
    const qint64 l1 = Satir(e1, 0, 100, QStringLiteral("S1"), 0, 0, 2, 90, 10);
    Satir(e1, 1, 20, {}, l1);
    Satir(e1, 2, 10, {}, l1);
    Satir(e1, 4, 5, {}, l1);
    Satir(e1, 0, 50, QStringLiteral("S2"), 0, 0, 1, 45, 5);
    // Rates of the whole document, shared by its lines. For S1 the 10 % and 1 % apply to 100 - 10
    // = 90, giving 10 + 9 + 0.9 = 19.9 discount; the 4 % applies to 100 + 5 = 105, giving 5 + 4.2
    // = 9.2 surcharge. S2 has no line adjustments, so 50 gives 5.5 and 2.
    Satir(e1, 10, 0, {}, 0, 10);
    Satir(e1, 10, 0, {}, 0, 50); // only the first percentage counts
    Satir(e1, 12, 0, {}, 0, 1);
    Satir(e1, 14, 0, {}, 0, 4);
    // A return goes to its own columns and does not lower the quantity or the gross. Its discount
    // is 3 plus 20 % of 27, so 8.4, yet the document still counts in BELGESAYISI.
    const qint64 e2 = Belge(2, 0, 0, 0);
    const qint64 l3 = Satir(e2, 0, 30, QStringLiteral("S1"), 0, 0, 1, 27, 3);
    Satir(e2, 2, 3, {}, l3);
    Satir(e2, 10, 0, {}, 0, 20);
    // The cancelled and the waiting document carry conspicuous amounts, 999 and 888, so either one
    // leaking into the figures of S1 would be obvious.
    Satir(Belge(0, 1, 0, 0), 0, 999, QStringLiteral("S1"), 0, 0, 1, 999, 0);
    Satir(Belge(0, 2, 0, 0), 0, 888, QStringLiteral("S1"), 0, 0, 1, 888, 0);
    // Neither a blank salesman code nor one without a card gets a row.
    const qint64 e5 = Belge(0, 0, 0, 0);
    Satir(e5, 0, 77, QStringLiteral(""), 0, 0, 1, 70, 7);
    Satir(e5, 0, 66, QStringLiteral("ZZ"), 0, 0, 1, 60, 6);
    // Line type 3 counts as a sale, lifting S1 to gross 140 and quantity 3. Document type 6 counts
    // as a return, so S3 shows 10 returned and no sales.
    Satir(Belge(1, 0, 0, 0), 3, 40, QStringLiteral("S1"), 0, 0, 1, 36, 4);
    Satir(Belge(6, 0, 0, 0), 0, 10, QStringLiteral("S3"), 0, 0, 1, 9, 1);

    const QDateTime bas(QDate(2026, 3, 1), QTime(0, 0, 1, 1));
    const QDateTime bit(QDate(2026, 3, 5), QTime(23, 59, 59, 59));
    bool ok = false;
    TRaporTasarimi r = SatisElemaniRaporu(Store(), {}, {}, bas, bit, false, &ok);
    ASSERT_TRUE(ok);
    const report::Pipeline *p = r.Veri.Find(QStringLiteral("Fisler"));
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->rows.size(), 3);
    const auto v = [&](int row, const char *f) {
        return p->rows.at(row).at(p->FieldIndex(QString::fromLatin1(f))).toDouble();
    };
    // The average is the gross divided by the number of documents, returns included, rounded to 2
    // decimals: 140 / 3 = 46.67 for S1. The net is the gross plus the surcharge, 140 + 9.2 =
    // 149.2.
    struct Expected
    {
        const char *code;
        double qty, gross, cancel, disc, surch, net, ret, retDisc, docs, avg;
    } expected[] = {{"S1", 3, 140, 20, 19.9, 9.2, 149.2, 30, 8.4, 3, 46.67},
                    {"S2", 1, 50, 0, 5.5, 2, 52, 0, 0, 1, 50},
                    {"S3", 0, 0, 0, 0, 0, 0, 10, 0, 1, 0}};
    for (int i = 0; i < 3; ++i) {
        const Expected &e = expected[i];
        SCOPED_TRACE(e.code);
        EXPECT_EQ(p->rows.at(i).at(p->FieldIndex(QStringLiteral("SATICIKODU"))).toString(),
                  QString::fromLatin1(e.code));
        EXPECT_NEAR(v(i, "NETMIKTAR"), e.qty, 1e-9);
        EXPECT_NEAR(v(i, "BRUTTUTAR"), e.gross, 1e-9);
        EXPECT_NEAR(v(i, "IPTALTUTAR"), e.cancel, 1e-9);
        EXPECT_NEAR(v(i, "INDIRIMTUTAR"), e.disc, 1e-9);
        EXPECT_NEAR(v(i, "MASRAFTUTAR"), e.surch, 1e-9);
        EXPECT_NEAR(v(i, "NETTUTAR"), e.net, 1e-9);
        EXPECT_NEAR(v(i, "IADETUTAR"), e.ret, 1e-9);
        EXPECT_NEAR(v(i, "IADEINDIRIMTUTAR"), e.retDisc, 1e-9);
        EXPECT_EQ(v(i, "BELGESAYISI"), e.docs);
        EXPECT_NEAR(v(i, "BELGEORTALAMASI"), e.avg, 1e-9);
    }

    // The pointer p and the lambda v refer to data inside the first report, so neither may be used
    // once r is assigned again. Each later check looks the pipeline up anew.
    r = SatisElemaniRaporu(Store(), {}, QStringLiteral("S2"), bas, bit, false);
    ASSERT_EQ(r.Veri.Find(QStringLiteral("Fisler"))->rows.size(), 1);
    r = SatisElemaniRaporu(Store(), QStringLiteral("1'3"), QStringLiteral("S1' OR '1'='1"), bas,
                           bit, false, &ok);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(r.Veri.Find(QStringLiteral("Fisler"))->rows.isEmpty());
    r = SatisElemaniRaporu(Store(), {}, {}, bas.addYears(-1), bit.addYears(-1), true, &ok);
    EXPECT_TRUE(r.Veri.Find(QStringLiteral("Fisler"))->rows.isEmpty()) << "an empty period";
    // The last flag folds Turkish letters for printers without them, so the dotless ı of the
    // stored name comes out as i.
    r = SatisElemaniRaporu(Store(), {}, QStringLiteral("S1"), bas, bit, true);
    EXPECT_EQ(r.Veri.Find(QStringLiteral("Fisler"))->rows.at(0).at(1).toString(),
              QStringLiteral("Ali Satici"));
}

// The dialog's checks and defaults, then a run through the chooser and the
// preview; the dialog stays open for another run.
TEST_P(SalesReports, TheFilterDialogChecksThePeriodAndTheCashierAndStaysOpen)
{
    Donem();
    // Currency type 1 is USD with a rate of 2, and the session chooses type 1 as report currency
    // below. That is where the dialog's preset USD and 2,00 come from.
    Insert("BV_CURRENCYLIST", {{"TYPE_", 2}, {"CURRTYPE", 1}, {"CURRCODE", "USD"}});
    Insert("BV_EXCHANGE", {{"CURCODE", "USD"},
                           {"RATES1", 2.0},
                           {"EDATE", QDateTime(QDate(2026, 3, 1), QTime(0, 0))}});
    Insert("BV_USERS", {{"TYPE_", 2}, {"CODE", "7"}});
    Session().SALERDCURRTYPE = 1;
    Session().AuthGroup = QStringLiteral("K");
    Dizayn(6, QStringLiteral("Satış Raporu"),
           report::BuiltInLayoutXml(QStringLiteral("generalsales")));
    Dizayn(6, QStringLiteral("Satış Raporu 2"),
           report::BuiltInLayoutXml(QStringLiteral("generalsales")));

    TformSalesRptFilter form;
    form.show();
    QApplication::processEvents();
    EXPECT_EQ(form.tmIlkSaat->time().toString(QStringLiteral("HH:mm:ss")),
              QStringLiteral("00:00:01"));
    EXPECT_FALSE(form.edtKasaKodu->isEnabled());
    EXPECT_EQ(form.edtKasaKodu->text(), QStringLiteral("12"));
    EXPECT_EQ(form.edtKasiyerKodu->text(), QStringLiteral("7"));
    EXPECT_EQ(form.edtKasiyerKodu->maxLength(), 4);
    EXPECT_EQ(form.cmbDoviz->currentText(), QStringLiteral("USD"));
    EXPECT_EQ(form.currEdtKur->text(), QStringLiteral("2,00"));

    form.dtIlkTarih->setDate(QDate(2026, 3, 6));
    Tap(&form, "lblButtons_Tamam");
    EXPECT_TRUE(
        m_messages.Saw(QStringLiteral("İlk tarih son tarihten küçük veya eşit olmalıdır.")));
    form.dtIlkTarih->setDate(QDate(2026, 3, 1));
    // Clearing the group does not by itself unlock a dialog that is already open, so the cashier
    // field is enabled by hand before a code without a user record is entered.
    Session().AuthGroup = QString();
    form.edtKasiyerKodu->setEnabled(true);
    form.edtKasiyerKodu->setText(QStringLiteral("99"));
    m_messages.Clear();
    Tap(&form, "lblButtons_Tamam");
    EXPECT_TRUE(m_messages.Saw(QStringLiteral("Kasiyer kodu bulunamadı.")));
    EXPECT_TRUE(form.isVisible());

    // Empty codes mean all tills and cashiers, and the cashier check lets an empty code pass. The
    // till field may still be locked, but setText() works on a disabled field too.
    form.edtKasiyerKodu->setText(QString());
    form.edtKasaKodu->setText(QString());
    m_messages.Clear();
    bool previewed = false;
    // Modal dialogs block the call that opens them, so each answer is arranged before the tap that
    // brings its dialog up: the chooser's before the dialog's button, the preview's inside the
    // chooser's answer.
    AnswerModalOf<TformUserReportsList>([&](TformUserReportsList *chooser) {
        EXPECT_EQ(chooser->lvRaporlar->count(), 2);
        chooser->lvRaporlar->item(0)->setSelected(true);
        AnswerModalOf<TFormRBPreview>([&](TFormRBPreview *preview) {
            previewed = true;
            EXPECT_GE(preview->SayfaSayisi(), 1);
            preview->reject();
        });
        Tap(chooser, "lblButtons_Tamam");
    });
    Tap(&form, "lblButtons_Tamam");
    EXPECT_TRUE(previewed);
    EXPECT_TRUE(form.isVisible()) << "the dialog stays open";
    EXPECT_TRUE(m_messages.All().isEmpty())
        << m_messages.Texts().join(QLatin1Char('|')).toStdString();

    // With Ctrl held the chosen design prints: the day's cash in USD.
    CtrlDurumunuSabitle(true);
    AnswerModalOf<TformUserReportsList>([&](TformUserReportsList *chooser) {
        chooser->lvRaporlar->item(0)->setSelected(true);
        Tap(chooser, "lblButtons_Tamam");
    });
    Tap(&form, "lblButtons_Tamam");
    // The cash of all tills, 330, divided by the rate of 2 gives 165, so this one text proves that
    // both the cleared filter and the currency reached the print.
    const QStringList printed = BasilanMetinler();
    ASSERT_EQ(printed.size(), 1);
    EXPECT_TRUE(printed.constFirst().contains(QStringLiteral("Nakit *165,00")))
        << printed.constFirst().toStdString();
}

// This dialog has no cashier or currency, and the shared members for them are null, so code
// handling both dialogs has to test them before use. The end time carries 59 milliseconds, as
// QTime's fourth argument is milliseconds.
TEST_P(SalesReports, TheSalesmanDialogLocksOnlyTheTillAndFocusesTheSalesman)
{
    Session().AuthGroup = QStringLiteral("K");
    TformSalesManRptFilter form;
    form.show();
    QApplication::processEvents();
    EXPECT_EQ(form.edtKasiyerKodu, nullptr);
    EXPECT_EQ(form.cmbDoviz, nullptr);
    EXPECT_FALSE(form.edtKasaKodu->isEnabled());
    EXPECT_EQ(form.edtSaticiKodu->maxLength(), 25);
    EXPECT_TRUE(form.edtSaticiKodu->hasFocus());
    EXPECT_EQ(form.tmSonSaat->time(), QTime(23, 59, 59, 59));
}

// GoogleTest runs TEST_P bodies only for suites that are instantiated with parameters. SqlRounding
// is a plain TEST and does not depend on this line.
RUVO_ENGINE_TEST_SUITE(SalesReports);
