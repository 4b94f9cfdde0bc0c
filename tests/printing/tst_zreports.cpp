/*
 * Checks the Z, X, monthly, control tape and bank end-of-day reports against small hand-made data,
 * so that the expected figures can be traced to a few inserted rows. The Z and X tests fill the
 * store through Insert and its wrappers, mostly by way of Magaza, the shared data set. A test then
 * either builds a report in memory and reads single values with Deger, or registers a design made
 * by HerAlan, runs the print call and parses the PDF text with Sayfalar and Basilan. Closure
 * records are read back with Kapanislar. The tests share m_ortam as the settings, and a design
 * must be registered before the call that prints, or no PDF comes out.
 */
#include <QMap>
#include <QRegularExpression>

#include "../platform/report/ReportReaders.h"
#include "PrintRequests.h"
#include "PrintingFixture.h"
#include "UnitUserReportsList.h"
#include "ZReports.h"
#include "memdata/MemTable.h"

// The end-of-day prints from stored receipts: a store with several Z numbers
// of sales, returns, held, cancelled and stock documents; the reports' data
// read from their pipelines and, printed through a design that shows every
// field, back from the PDF.
class ZReports : public PrintingTest
{
protected:
    // An override replaces the base set-up, so that has to be called by name. The values set here
    // come back in the expectations, so changing one means changing the tests that look for it.
    void SetUp() override
    {
        PrintingTest::SetUp();
        BaskiEkranlariniKaydet();
        MaliRaporHizmetiniKur({});
        // Both codes are text but must read as whole numbers, because they are stored as 12 and 7
        // in the closure record; ZRaporuCalistir refuses to run otherwise.
        m_ortam.KSCODE = QStringLiteral("12");
        m_ortam.CashierCode = QStringLiteral("7");
        m_ortam.CashierName = QStringLiteral("Ayşe Kasiyer");
        m_ortam.BRANCH = 3;
        // Documents are dated 4 March by default, a day earlier, so a REPORTDATE of 05.03.2026
        // shows that the Z report takes its date from here and not from the documents.
        m_ortam.Bugun = QDate(2026, 3, 5);
        // ZNO 6 is the open Z: an X report covers 6, and a Z run without a number covers 5, the
        // one before it. No expectation here holds 40, so a report that took PBZNO for its Z
        // number would fail.
        Insert("BV_GENPARAMS", {{"ZNO", 6}, {"PBZNO", 40}});
        Insert("BV_HEADER", {{"TYPE_", 0}, {"EXP1", "MAĞAZA ŞUBE"}, {"EXP6", "ALTINCI"}});
        // The codes match the VATDEPCODE of the seeded lines, and the description comes back as
        // DESCR in the VAT pipeline, for example Tekstil for code 2.
        Insert("BV_DEPARTMENT", {{"CODE", "1"}, {"DESCRIPTION", "Gıda"}});
        Insert("BV_DEPARTMENT", {{"CODE", "2"}, {"DESCRIPTION", "Tekstil"}});
    }

    // Builds the statement from the map itself: one loop gives both the column names and the
    // placeholders, so the two lists can't fall out of step. The new key is returned for use as
    // STFICHEREF in child rows.
    qint64 Insert(const char *table, const SqlParams &values)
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
        // A non-fatal check, since GoogleTest's fatal assertions can't be used in a function that
        // returns a value. After a failure the test runs on with key 0.
        EXPECT_TRUE(key.has_value()) << table << " " << q.LastError().toStdString();
        return key.value_or(0);
    }

    // A document: its totals are VATMATRAH + VATAMNT = NETTOTAL.
    qint64 Belge(int zNo, int type, int cancelled, double matrah, double vat,
                 const QString &docNo = QString(), const QDateTime &date = {},
                 const QString &ecr = QString(), const QString &uid = QString())
    {
        // Each document carries the same discount of 1.0 and surcharge of 0.5, so a discount total
        // also tells how many documents were summed. An invalid date falls back to 4 March 2026,
        // 10:00.
        return Insert(
            "BV_STFICHE",
            {{"ZNO", zNo},
             {"TYPE_", type},
             {"CANCELLED", cancelled},
             {"VATMATRAH", matrah},
             {"VATAMNT", vat},
             {"NETTOTAL", matrah + vat},
             {"TOTALDISCOUNTS", 1.0},
             {"TOTALSURCHARGE", 0.5},
             {"DOCNO", docNo},
             {"ECRREGISTERCODE", ecr},
             {"ECRUID", uid},
             {"DATE_", date.isValid() ? date : QDateTime(QDate(2026, 3, 4), QTime(10, 0))}});
    }
    // Adds a line whose rate and department decide which VAT row it is summed into. Nothing here
    // ties the line amounts to those of the document, so the caller keeps them in step: 100 and 18
    // on the line for an invoice of 100 and 18.
    void Satir(qint64 doc, int lineType, double vat, const QString &dep, double matrah,
               double vatAmount, double total = 0)
    {
        Insert("BV_STLINE", {{"STFICHEREF", doc},
                             {"LINETYPE", lineType},
                             {"VAT", vat},
                             {"VATDEPCODE", dep},
                             {"VATMATRAH", matrah},
                             {"VATAMNT", vatAmount},
                             {"TOTAL", total}});
    }
    // Adds a payment, which belongs to a Z either through its document or, for till cash without
    // one, through its own ZNO. When zNo is left out it is an invalid QVariant, so an ordinary
    // payment carries no Z number of its own.
    void Odeme(qint64 doc, int type, double total, const QVariant &zNo = {})
    {
        Insert("BV_STPAYMENT",
               {{"STFICHEREF", doc}, {"TYPE_", type}, {"TOTAL", total}, {"ZNO", zNo}});
    }

    // Z 5: every kind of document. Z 4 and 6 hold other documents that only
    // the running totals see.
    void Magaza()
    {
        // Only this document and the dispatch below carry a register code. Those inserted later
        // have none, so ECR-NEW is found by looking for the newest filled code, not by reading the
        // last document.
        const qint64 fatura = Belge(5, 0, 0, 100, 18, QStringLiteral("B-0003"), {},
                                    QStringLiteral("ECR-OLD"), QStringLiteral("UID-3"));
        Satir(fatura, 0, 18, QStringLiteral("1"), 100, 18, 118);
        // Feeds ITEM_CANCELLED_TOTAL with 11.8. Its VAT of 1.8 must stay out of the 18 percent
        // row, which expects 18 and not 19.8.
        Satir(fatura, 1, 18, QStringLiteral("1"), 10, 1.8, 11.8); // a cancelled line
        // Cash of 100 and card of 18 add up to the invoice's 118, and so do the two installments
        // of 59.
        Odeme(fatura, 0, 100);
        Odeme(fatura, 1, 18);
        Insert("BV_INSTALLLINE", {{"STFICHEREF", fatura}, {"TOTAL", 59.0}});
        Insert("BV_INSTALLLINE", {{"STFICHEREF", fatura}, {"TOTAL", 59.0}});
        // Has the highest number although it is the second document inserted, so LASTDOCNO has to
        // compare numbers and can't take the newest row.
        const qint64 irsaliye = Belge(5, 4, 0, 50, 4, QStringLiteral("B-0007"), {},
                                      QStringLiteral("ECR-NEW"), QStringLiteral("UID-7"));
        Satir(irsaliye, 0, 8, QStringLiteral("2"), 50, 4);
        Odeme(irsaliye, 3, 54);
        const qint64 siparis = Belge(5, 8, 0, 20, 2, QStringLiteral("B-0005"));
        // This line type goes into the VAT sums as well: 20 and 2 make the 22 of the 10 percent
        // row.
        Satir(siparis, 4, 10, QStringLiteral("2"), 20, 2);
        Odeme(siparis, 4, 22);
        // Returns are reported beside the sales and not mixed into them: the 11.8 paid back in
        // cash shows up as CASHRETURNTOT and leaves CASH_ at 100.
        const qint64 iade = Belge(5, 2, 0, 10, 1.8, QStringLiteral("B-0004"));
        Satir(iade, 0, 18, QStringLiteral("1"), 10, 1.8);
        Odeme(iade, 0, 11.8);
        // Type 1 falls into the invoice group, where it gives the cancelled count of 1 and the
        // cancelled total of 30 + 3 = 33.
        Belge(5, 1, 1, 30, 3, QStringLiteral("B-0002")); // cancelled sale
        const qint64 bekleyen = Belge(5, 0, 2, 40, 4, QStringLiteral("B-0006"));
        // Installments of a held document don't count in the Z report, whose total is 59 + 59 =
        // 118 without this 7.
        Insert("BV_INSTALLLINE", {{"STFICHEREF", bekleyen}, {"TOTAL", 7.0}});
        Belge(5, 11, 0, 500, 50, QStringLiteral("B-0001")); // a stock slip: no group
        Odeme(0, 12, 25, 5);                                // till cash in and out
        Odeme(0, 13, 5, 5);
        // Cash of another Z: CASH_IN stays at 25 only if payments without a document are filtered
        // by their own ZNO.
        Odeme(0, 12, 999, 4);
        // Z 4 brings 1100 and Z 6 brings 220 to the running sales total, which makes 1514 with the
        // 194 of Z 5.
        const qint64 eski = Belge(4, 0, 0, 1000, 100);
        Satir(eski, 0, 10, QStringLiteral("1"), 1000, 100);
        const qint64 yeni = Belge(6, 0, 0, 200, 20);
        Satir(yeni, 0, 10, QStringLiteral("1"), 200, 20);
    }

    // Reads one value from a built report. A missing pipeline, row or field gives a marker text,
    // which is a valid QVariant, so a test that expects an invalid one can tell an empty value
    // from a field that doesn't exist.
    static QVariant Deger(const TRaporTasarimi &r, const QString &pipeline, const QString &field,
                          int row = 0)
    {
        const report::Pipeline *p = r.Veri.Find(pipeline);
        if (!p || row >= p->rows.size() || p->FieldIndex(field) < 0)
            return QStringLiteral("<none>");
        return p->rows.at(row).at(p->FieldIndex(field));
    }

    // Rows come in key order, so the last element is the record written last. TYPE_ 0 holds the
    // records of Z runs and 2 the cash box's closures. Column names are put in upper case, as
    // databases differ in the case they return, so the tests can look them up in capitals.
    QList<QVariantMap> Kapanislar(int type)
    {
        Query q(Store());
        EXPECT_TRUE(q.OpenSql(QStringLiteral("SELECT * FROM BV_CLOSURE WHERE TYPE_ = :T "
                                             "ORDER BY LOGICALREF"),
                              {{QStringLiteral("T"), type}}))
            << q.LastError().toStdString();
        QList<QVariantMap> rows;
        for (int r = 0; r < q.RecordCount(); ++r) {
            QVariantMap m;
            for (int c = 0; c < q.Fields().size(); ++c)
                m.insert(q.Fields().at(c).name.toUpper(), q.ValueAt(r, c));
            rows << m;
        }
        return rows;
    }

    // A design that prints every field of every pipeline as "[Pipeline]" and
    // "Pipeline.FIELD value" lines.
    static QByteArray HerAlan(const report::ReportData &data, const QString &main)
    {
        // Lays out one pipeline: a heading with its name in brackets, then a line per field, 4
        // units apart. With 3 fields the band is 16 high, with the heading at 0 and the fields at
        // 4, 8 and 12. The label ends at 95 and the value starts at 98, so the two stay apart in
        // the extracted text.
        const auto band = [](const report::Pipeline &p, const QString &inner) {
            QString s = QStringLiteral("<band type=\"detail\" height=\"%1\" stretch=\"true\">\n")
                            .arg(4 * (p.fields.size() + 1));
            s += QStringLiteral("<label name=\"h%1\" caption=\"[%1]\" x=\"0\" y=\"0\" "
                                "width=\"60\" height=\"4\" size=\"7\"/>\n")
                     .arg(p.name);
            for (int i = 0; i < p.fields.size(); ++i) {
                const QString f = p.fields[i].name;
                s += QStringLiteral("<label name=\"l%1_%2\" caption=\"%1.%2\" x=\"0\" y=\"%3\" "
                                    "width=\"95\" height=\"4\" size=\"7\"/>\n"
                                    "<text name=\"t%1_%2\" pipeline=\"%1\" field=\"%2\" x=\"98\" "
                                    "y=\"%3\" width=\"380\" height=\"4\" size=\"7\"/>\n")
                         .arg(p.name, f)
                         .arg(4 * (i + 1));
            }
            return s + inner + QStringLiteral("</band>\n");
        };
        // The caller must name a pipeline that exists in data, since the result is dereferenced
        // unchecked. It also needs a row at print time, because the other pipelines are subreports
        // inside its detail band.
        const report::Pipeline &m = *data.Find(main);
        QString subs;
        // Subreports start just below the last field line, each one unit lower than the one
        // before, so no two share a position. After a main pipeline with 3 fields they sit at 16,
        // 17, 18 and so on.
        int y = 4 * (m.fields.size() + 1);
        for (const report::Pipeline &p : data.Pipelines()) {
            if (p.name == main)
                continue;
            // The finished band goes in with the last arg(), because a later arg() would also
            // search the inserted text for place markers.
            subs += QStringLiteral("<subreport name=\"s%1\" pipeline=\"%1\" x=\"0\" y=\"%2\" "
                                   "width=\"480\">\n%3</subreport>\n")
                        .arg(p.name)
                        .arg(y++)
                        .arg(band(p, {}));
        }
        // The conversion to UTF-8 at the end has to agree with the encoding named in the XML
        // declaration.
        return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                               "<report version=\"1\" mainPipeline=\"%1\">\n"
                               "<page width=\"500\" height=\"5000\" marginLeft=\"5\" "
                               "marginTop=\"5\" marginRight=\"5\" marginBottom=\"5\" "
                               "roll=\"true\"/>\n")
                    .arg(main) +
                band(m, subs) + QStringLiteral("</report>\n"))
            .toUtf8();
    }

    // The printed rows of one pipeline, field by field.
    static QList<QMap<QString, QString>> Basilan(const QString &text, const QString &pipeline)
    {
        QList<QMap<QString, QString>> rows;
        // Group 1 is a bracketed heading or a label with a dot, group 2 the value without its
        // outer spaces. The line "Belgeler.ZNO    4" gives the key Belgeler.ZNO and the value 4,
        // and a label alone still matches with an empty value. Lines of another shape are skipped,
        // so a value that wraps keeps just its first line.
        static const QRegularExpression line(
            QStringLiteral("^\\s*(\\[\\w+\\]|\\w+\\.\\w+)(?:\\s+(.*?))?\\s*$"));
        for (const QString &l : text.split(QLatin1Char('\n'))) {
            const auto m = line.match(l);
            if (!m.hasMatch())
                continue;
            const QString key = m.captured(1);
            // A heading opens a new row, so the size of the result is the number of printed
            // records, and a pipeline without rows gives an empty list. The dot in the prefix test
            // below keeps out the fields of a pipeline whose name merely starts the same.
            if (key == QLatin1Char('[') + pipeline + QLatin1Char(']'))
                rows << QMap<QString, QString>();
            else if (key.startsWith(pipeline + QLatin1Char('.')) && !rows.isEmpty())
                rows.last().insert(key.mid(pipeline.size() + 1), m.captured(2));
        }
        return rows;
    }

    // The PDFs printed so far, as pdftotext lays them out (not simplified).
    QStringList Sayfalar() const
    {
        QStringList out;
        // Gives one string per file, so a report running over several pages is still one element.
        // Tests that take the last element count on Basilanlar listing the files in the order they
        // were printed.
        for (const QString &f : Basilanlar()) {
            QString error;
            // The -layout option keeps a label and its value on one text line, which Basilan
            // needs, and the final dash sends the text to standard output.
            out << RunReader(QStringLiteral("pdftotext"),
                             {QStringLiteral("-layout"), f, QStringLiteral("-")}, &error);
        }
        return out;
    }

    // The form is not filled with data here: its pipelines have their fields as soon as it is
    // constructed, and the design generator needs no more than that.
    void ZTasarimi()
    {
        TFormXZReport form;
        Dizayn(28, QStringLiteral("Z"), HerAlan(form.Rapor().Veri, QStringLiteral("Belgeler")));
    }

    // The settings handed to the report calls. Tests change the codes, the cash-box mode and the
    // Kasa data before calling; GoogleTest makes a new fixture object for each test, so no change
    // carries over.
    TZRaporOrtami m_ortam;
};

TEST_P(ZReports, DocumentGroupsOfOneZ)
{
    Magaza();
    TFormXZReport form;
    ASSERT_TRUE(form.Hazirla(Store(), 5, true, {}, m_ortam));
    const TRaporTasarimi &r = form.Rapor();
    const auto b = [&](const char *f) {
        return Deger(r, QStringLiteral("Belgeler"), QString::fromLatin1(f));
    };
    struct Case
    {
        const char *prefix;
        int count, cancelled;
        double total, vat, cancelledTotal, net;
    };
    // Invoices are group 0, dispatches 1, returns 2, orders 3.
    const Case cases[] = {{"INVS", 1, 1, 100, 18, 33, 118}, {"DISPATCH", 1, 0, 50, 4, 0, 54},
                          {"RTRN", 1, 0, 10, 1.8, 0, 11.8}, {"FICHE", 1, 0, 20, 2, 0, 22},
                          {"EINVS", 0, 0, 0, 0, 0, 0},      {"EAR", 0, 0, 0, 0, 0, 0}};
    // The total is the amount before VAT and the net includes it, as in 100 + 18 = 118 for
    // invoices. The last two groups have no document in the store, so zeros are expected.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.prefix);
        const QString p = QString::fromLatin1(c.prefix);
        const auto v = [&](const char *f) {
            return Deger(r, QStringLiteral("Belgeler"), p + QString::fromLatin1(f));
        };
        EXPECT_EQ(v("COUNT_").toInt(), c.count);
        EXPECT_EQ(v("CANCELLEDCOUNT_").toInt(), c.cancelled);
        EXPECT_DOUBLE_EQ(v("TOTAL").toDouble(), c.total);
        EXPECT_DOUBLE_EQ(v("VATTOTAL").toDouble(), c.vat);
        EXPECT_DOUBLE_EQ(v("CANCELLEDTOTAL_").toDouble(), c.cancelledTotal);
        EXPECT_DOUBLE_EQ(v("NETTOTAL").toDouble(), c.net);
        EXPECT_DOUBLE_EQ(v("SPCTOTAL").toDouble(), 0);
    }
    // The held document only waits; the stock slip is counted nowhere.
    EXPECT_EQ(b("WAITCOUNT_").toInt(), 1);
    // This is 40 + 4 from the held document, which the invoice count leaves out although its type
    // is that of an invoice.
    EXPECT_DOUBLE_EQ(b("WAITTOTAL").toDouble(), 44);
    // Invoice, dispatch and order make the 3; the return is neither counted here nor taken off the
    // 194 below.
    EXPECT_EQ(b("SALESCOUNT").toInt(), 3);
    EXPECT_DOUBLE_EQ(b("SALESSUMMARY").toDouble(), 118 + 54 + 22);
    EXPECT_DOUBLE_EQ(b("TOPLAM_TAKSIT_TUTARI").toDouble(), 118);
    EXPECT_EQ(b("ZNO").toInt(), 5);
    // The highest number of any state, the newest register code found.
    EXPECT_EQ(b("LASTDOCNO").toString(), QStringLiteral("B-0007"));
    EXPECT_EQ(b("LASTECRUID").toString(), QStringLiteral("UID-7"));
    EXPECT_EQ(b("ECRREGISTERCODE").toString(), QStringLiteral("ECR-NEW"));
    EXPECT_EQ(b("KSCODE").toString(), QStringLiteral("12"));
    EXPECT_EQ(b("CASHIERNAME").toString(), QStringLiteral("Ayşe Kasiyer"));
    EXPECT_EQ(b("REPORTDATE").toString(), QStringLiteral("05.03.2026 - 05.03.2026"));
    // Only the separator between the two dates is checked, not the dates.
    EXPECT_TRUE(b("SHAMSIREPORTDATE").toString().contains(QStringLiteral(" - ")));
    EXPECT_TRUE(b("ZREPDATE").toDateTime().isValid());
}

TEST_P(ZReports, TotalsPaymentsVatAndRunningTotals)
{
    Magaza();
    TFormXZReport form;
    ASSERT_TRUE(form.Hazirla(Store(), 5, true, {}, m_ortam));
    const TRaporTasarimi &r = form.Rapor();
    const auto g = [&](const char *f) {
        return Deger(r, QStringLiteral("Genel_Toplamlar"), QString::fromLatin1(f)).toDouble();
    };
    // The 3 and 1.5 come from the invoice, the dispatch and the order. The return, held, cancelled
    // and stock documents carry the same amounts and must stay out.
    EXPECT_DOUBLE_EQ(g("DISCOUNTS_TOTAL"), 3);
    EXPECT_DOUBLE_EQ(g("EXPENSE_TOTAL"), 1.5);
    EXPECT_DOUBLE_EQ(g("ITEM_CANCELLED_TOTAL"), 11.8);
    EXPECT_DOUBLE_EQ(g("DOC_CANCELLED_TOTAL"), 33);
    // Joins 11.8 for the cancelled line with 33 for the cancelled document.
    EXPECT_DOUBLE_EQ(g("TOTAL_CANCELLED_AMOUNT"), 44.8);
    EXPECT_DOUBLE_EQ(g("GIFTCARDTOTAL"), 0);

    const auto o = [&](const char *f) {
        return Deger(r, QStringLiteral("Odemeler"), QString::fromLatin1(f)).toDouble();
    };
    EXPECT_DOUBLE_EQ(o("CASH_"), 100);
    EXPECT_DOUBLE_EQ(o("CASHRETURNTOT"), 11.8);
    EXPECT_DOUBLE_EQ(o("BANKCARD_"), 18);
    EXPECT_DOUBLE_EQ(o("CUSTOMEREQUITY_"), 54);
    EXPECT_DOUBLE_EQ(o("POINT_"), 22);
    EXPECT_DOUBLE_EQ(o("CASH_IN"), 25);
    EXPECT_DOUBLE_EQ(o("CASH_OUT"), 5);
    // Cash put into the till adds to the payments and cash taken out lowers them: 194 + 25 - 5 =
    // 214. The cash return comes off only in the next figure, which gives 202.2.
    EXPECT_DOUBLE_EQ(o("PAYTOTAL"), 100 + 18 + 54 + 22 + 25 - 5);
    EXPECT_DOUBLE_EQ(o("RETURNDEDUCTEDTOT"), 100 + 18 + 54 + 22 + 25 - 5 - 11.8);

    const report::Pipeline *kdv = r.Veri.Find(QStringLiteral("KDV_Toplam_Bilgileri"));
    ASSERT_EQ(kdv->rows.size(), 3);
    const auto k = [&](int row, const char *f) {
        return Deger(r, QStringLiteral("KDV_Toplam_Bilgileri"), QString::fromLatin1(f), row);
    };
    // Ordered by rate: 8 (dispatch), 10 (order's surcharge line), 18 (invoice and return).
    EXPECT_DOUBLE_EQ(k(0, "VAT").toDouble(), 8);
    EXPECT_EQ(k(0, "DESCR").toString(), QStringLiteral("Tekstil"));
    EXPECT_DOUBLE_EQ(k(1, "SUMVATAMNTVATMATRAH").toDouble(), 22);
    EXPECT_DOUBLE_EQ(k(2, "VAT").toDouble(), 18);
    EXPECT_EQ(k(2, "VATDEPCODE").toInt(), 1);
    // Sales and returns share the row but have columns of their own, so SUMVATAMNT stays at 18
    // before returns, with 1.8 returned and 16.2 left.
    EXPECT_DOUBLE_EQ(k(2, "SUMVATAMNT").toDouble(), 18);
    EXPECT_DOUBLE_EQ(k(2, "RETSUMVATAMNT").toDouble(), 1.8);
    EXPECT_DOUBLE_EQ(k(2, "RETDEDSUMVATAMNT").toDouble(), 16.2);
    EXPECT_DOUBLE_EQ(k(2, "RETDEDSUMVATAMNTVATMATRAH").toDouble(), 118 - 11.8);

    // Every completed document of the store, the later Z's too.
    const auto c = [&](const char *f) {
        return Deger(r, QStringLiteral("Kumulatif_Toplamlar"), QString::fromLatin1(f)).toDouble();
    };
    EXPECT_DOUBLE_EQ(c("SALESSUMMARY"), 118 + 54 + 22 + 1100 + 220);
    EXPECT_DOUBLE_EQ(c("RETURNSUMMARY"), 11.8);
    // The VAT of the five completed sales in all three Z's gives 144; the return's 1.8 is not
    // taken off and the stock slip's 50 is not added.
    EXPECT_DOUBLE_EQ(c("SUMVATAMNT"), 18 + 4 + 2 + 100 + 20);

    const report::Pipeline *header = r.Veri.Find(QStringLiteral("Fis_Basligi_Bilgileri"));
    ASSERT_EQ(header->rows.size(), 1);
    EXPECT_EQ(Deger(r, QStringLiteral("Fis_Basligi_Bilgileri"), QStringLiteral("LINE1")).toString(),
              QStringLiteral("MAĞAZA ŞUBE"));
    EXPECT_TRUE(r.Veri.Find(QStringLiteral("YemekCekiOdemeleri"))->rows.isEmpty());
    // The number pins the list, so adding or dropping a pipeline means changing it here. Designs
    // refer to pipelines by name, which is why each has to exist even when it holds no rows.
    EXPECT_EQ(TFormXZReport::PipelineNames().size(), 10);
    for (const QString &name : TFormXZReport::PipelineNames())
        EXPECT_NE(r.Veri.Find(name), nullptr) << name.toStdString();
}

TEST_P(ZReports, ZWithoutDocumentsGivesZerosAndStillRecordsTheZ)
{
    // Default arguments ask for a new Z. With no document to read a number from, the recorded 5
    // has to come from the store's ZNO of 6 less one.
    ASSERT_EQ(ZRaporuCalistir(Store(), {}, m_ortam), QString());
    const auto rows = Kapanislar(0);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].value("ZNO").toInt(), 5);
    EXPECT_DOUBLE_EQ(rows[0].value("CASHAMNT").toDouble(), 0);
    EXPECT_EQ(rows[0].value("SALESCNT").toInt(), 0);
    TFormXZReport form;
    ASSERT_TRUE(form.Hazirla(Store(), 5, true, {}, m_ortam));
    const TRaporTasarimi &r = form.Rapor();
    // Invalid and not zero, as there is no document to give a number. The row itself exists, since
    // Deger's marker for a missing row would be valid.
    EXPECT_FALSE(Deger(r, QStringLiteral("Belgeler"), QStringLiteral("ZNO")).isValid());
    EXPECT_FALSE(Deger(r, QStringLiteral("Belgeler"), QStringLiteral("LASTDOCNO")).isValid());
    EXPECT_DOUBLE_EQ(Deger(r, QStringLiteral("Odemeler"), QStringLiteral("PAYTOTAL")).toDouble(),
                     0);
    EXPECT_TRUE(r.Veri.Find(QStringLiteral("KDV_Toplam_Bilgileri"))->rows.isEmpty());
    // No design of type 28: nothing printed, the record written all the same.
    EXPECT_TRUE(Basilanlar().isEmpty());
}

TEST_P(ZReports, NewZRecordsEveryColumnFromTheReport)
{
    Magaza();
    TZRaporArgumanlari a;
    a.strEMQNo = QStringLiteral("EMQ-1");
    a.strNKAKayitNo = QStringLiteral("NKA-9");
    a.dtAktivasyonTarihi = QDateTime(QDate(2025, 1, 2), QTime(8, 0));
    // Turns off the printing alone; the record is written all the same.
    a.boolYazdir = false;
    ASSERT_EQ(ZRaporuCalistir(Store(), a, m_ortam), QString());
    const auto rows = Kapanislar(0);
    ASSERT_EQ(rows.size(), 1);
    const QVariantMap &c = rows[0];
    // The columns mix two ranges. DOCSUMMARY 194 and the group figures cover Z 5, while
    // SALESSUMMARY 1514, SUMVATAMNT 144 and RETURNSUMMARY run over the whole store. The table's
    // names differ from those of the pipelines: CUSTOMERQUITY holds what the report calls
    // CUSTOMEREQUITY_, and DISPCNT what it calls DISPATCHCOUNT_.
    const QMap<QString, double> expected = {{"ZNO", 5},
                                            {"BRANCHCODE", 3},
                                            {"KSCODE", 12},
                                            {"CASHIERCODE", 7},
                                            {"DISCTOTAL", 3},
                                            {"DOCCANCELTOTAL", 33},
                                            {"ITMCANCELTOTAL", 11.8},
                                            {"TOTALCANCELAMNT", 44.8},
                                            {"INVCOUNT", 1},
                                            {"INVCANCELCNT", 1},
                                            {"INVTOTAL", 100},
                                            {"INVVATTOTAL", 18},
                                            {"INVCANCELTOTAL", 33},
                                            {"INVNETTOTAL", 118},
                                            {"DISPCNT", 1},
                                            {"DISPNETTOTAL", 54},
                                            {"RTRNCNT", 1},
                                            {"RTRNNETTOTAL", 11.8},
                                            {"FICHECNT", 1},
                                            {"FICHENETTOTAL", 22},
                                            {"DOCSUMMARY", 194},
                                            {"SALESCNT", 3},
                                            {"CASHAMNT", 100},
                                            {"CARDAMNT", 18},
                                            {"CUSTOMERQUITY", 54},
                                            {"POINTPYMNTAMNT", 22},
                                            {"CASHIN", 25},
                                            {"CASHOUT", 5},
                                            {"SUMVATAMNT", 144},
                                            {"SALESSUMMARY", 1514},
                                            {"RETURNSUMMARY", 11.8},
                                            {"ISSEND", 0},
                                            {"FIRSTDOCNUMBER", 0}};
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        EXPECT_DOUBLE_EQ(c.value(it.key()).toDouble(), it.value()) << it.key().toStdString();
    EXPECT_EQ(c.value("ECRREGISTERCODE").toString(), QStringLiteral("ECR-NEW"));
    EXPECT_EQ(c.value("LASTECRUID").toString(), QStringLiteral("UID-7"));
    EXPECT_EQ(c.value("EMQNO").toString(), QStringLiteral("EMQ-1"));
    EXPECT_EQ(c.value("NKAREGNO").toString(), QStringLiteral("NKA-9"));
    // No cash-box GUID was passed in, so the run has to make one itself.
    EXPECT_FALSE(GuidBosMu(c.value("CONTROLGUID").toString()));
    // Print off: nothing printed even with a design.
    EXPECT_TRUE(Basilanlar().isEmpty());
}

TEST_P(ZReports, ReprintWritesOnlyAMissingRecordAndCarriesTheCopyText)
{
    Magaza();
    ZTasarimi();
    TZRaporArgumanlari past;
    // A set number asks for an earlier Z again. The run looks for an existing closure record
    // first, or the second reprint below would leave two records for Z 4.
    past.iZNo = 4;
    ASSERT_EQ(ZRaporuCalistir(Store(), past, m_ortam), QString());
    ASSERT_EQ(Kapanislar(0).size(), 1); // Z 4 had no record
    EXPECT_EQ(Kapanislar(0)[0].value("ZNO").toInt(), 4);
    ASSERT_EQ(ZRaporuCalistir(Store(), past, m_ortam), QString());
    EXPECT_EQ(Kapanislar(0).size(), 1);

    const QStringList pages = Sayfalar();
    // Both runs print, whether or not they wrote a record.
    ASSERT_EQ(pages.size(), 2);
    for (const QString &page : pages) {
        const auto emq = Basilan(page, QStringLiteral("EMQ_Bilgileri"));
        ASSERT_EQ(emq.size(), 1);
        EXPECT_EQ(emq[0].value(QStringLiteral("KOPYAACIKLAMA")),
                  QStringLiteral("Z Rapor Kopyasıdır. Mali Kayıt Dışıdır."));
        const auto b = Basilan(page, QStringLiteral("Belgeler"));
        ASSERT_EQ(b.size(), 1);
        EXPECT_EQ(b[0].value(QStringLiteral("ZNO")), QStringLiteral("4"));
        EXPECT_EQ(b[0].value(QStringLiteral("INVSNETTOTAL")), QStringLiteral("1100"));
    }
    // A new Z prints no copy text.
    ASSERT_EQ(ZRaporuCalistir(Store(), {}, m_ortam), QString());
    const QStringList after = Sayfalar();
    ASSERT_EQ(after.size(), 3);
    const auto emq = Basilan(after.last(), QStringLiteral("EMQ_Bilgileri"));
    ASSERT_EQ(emq.size(), 1);
    EXPECT_EQ(emq[0].value(QStringLiteral("KOPYAACIKLAMA")), QString());
    // One record for the reprinted Z 4 and one for the new Z 5.
    EXPECT_EQ(Kapanislar(0).size(), 2);
}

TEST_P(ZReports, PrintedZShowsTheDaysFiguresInEveryPipeline)
{
    Magaza();
    ZTasarimi();
    ASSERT_EQ(ZRaporuCalistir(Store(), {}, m_ortam), QString());
    const QStringList pages = Sayfalar();
    ASSERT_EQ(pages.size(), 1);
    const QString &t = pages.first();
    SCOPED_TRACE(t.toStdString());
    const auto b = Basilan(t, QStringLiteral("Belgeler"));
    ASSERT_EQ(b.size(), 1);
    // Values read from the PDF are compared as text, so the number format counts too: 118 is
    // expected and not 118.00.
    EXPECT_EQ(b[0].value(QStringLiteral("ZNO")), QStringLiteral("5"));
    EXPECT_EQ(b[0].value(QStringLiteral("SALESCOUNT")), QStringLiteral("3"));
    EXPECT_EQ(b[0].value(QStringLiteral("INVSNETTOTAL")), QStringLiteral("118"));
    EXPECT_EQ(b[0].value(QStringLiteral("WAITCOUNT_")), QStringLiteral("1"));
    EXPECT_EQ(b[0].value(QStringLiteral("CASHIERNAME")), QStringLiteral("Ayşe Kasiyer"));
    const auto o = Basilan(t, QStringLiteral("Odemeler"));
    ASSERT_EQ(o.size(), 1);
    EXPECT_EQ(o[0].value(QStringLiteral("CASH_")), QStringLiteral("100"));
    EXPECT_EQ(Basilan(t, QStringLiteral("KDV_Toplam_Bilgileri")).size(), 3);
    const auto h = Basilan(t, QStringLiteral("Fis_Basligi_Bilgileri"));
    ASSERT_EQ(h.size(), 1);
    EXPECT_EQ(h[0].value(QStringLiteral("LINE1")), QStringLiteral("MAĞAZA ŞUBE"));
    EXPECT_EQ(h[0].value(QStringLiteral("LINE6")), QStringLiteral("ALTINCI"));
    // Outside cash-box mode the cash-box pipelines stay empty.
    EXPECT_TRUE(Basilan(t, QStringLiteral("Token_ZRaporBilgileri")).isEmpty());
    EXPECT_TRUE(Basilan(t, QStringLiteral("Token_FiscalBox")).isEmpty());
}

TEST_P(ZReports, XReportsTheOpenZAndWritesNothing)
{
    Magaza();
    TFormXZReport form;
    // The X report has a design type of its own, 27 and not 28, but its design is built from the
    // pipelines of the same form.
    Dizayn(27, QStringLiteral("X"), HerAlan(form.Rapor().Veri, QStringLiteral("Belgeler")));
    ASSERT_EQ(XRaporuCalistir(Store(), {}, m_ortam), QString());
    EXPECT_TRUE(Kapanislar(0).isEmpty());
    const QStringList pages = Sayfalar();
    ASSERT_EQ(pages.size(), 1);
    const auto b = Basilan(pages.first(), QStringLiteral("Belgeler"));
    ASSERT_EQ(b.size(), 1);
    // The X report takes ZNO as it stands, without the step back that a new Z makes. Z 6 has one
    // document of 200 + 20 = 220.
    EXPECT_EQ(b[0].value(QStringLiteral("ZNO")), QStringLiteral("6"));
    // Blank on an X report, while a Z report has a valid time here.
    EXPECT_EQ(b[0].value(QStringLiteral("ZREPDATE")), QString());
    EXPECT_EQ(b[0].value(QStringLiteral("INVSNETTOTAL")), QStringLiteral("220"));
}

TEST_P(ZReports, CashBoxZSharesTheGuidOfTheCashBoxClosure)
{
    Magaza();
    ZTasarimi();
    const QString guid = QStringLiteral("{11111111-2222-3333-4444-555555555555}");
    // The cash box's closure has to be in the table before the run that looks it up by GUID. Its
    // FICHECNT of 9 differs from the 1 that the Z's own record has in that column, so a printed 9
    // shows which row it came from.
    Insert("BV_CLOSURE", {{"TYPE_", 2},
                          {"ZNO", 5},
                          {"FICHECNT", 9},
                          {"LASTECRUID", "ZID-77"},
                          {"RECEIVEDMSG", "kabul"},
                          {"CONTROLGUID", guid}});
    m_ortam.CashBoxModu = true;
    m_ortam.Kasa.qr_code_url = QStringLiteral("https://qr.test/?id=");
    m_ortam.Kasa.company_name = QStringLiteral("Ruvo Ltd");
    TZRaporArgumanlari a;
    a.strCashBoxClosureGuid = guid;
    ASSERT_EQ(ZRaporuCalistir(Store(), a, m_ortam), QString());
    const auto own = Kapanislar(0);
    ASSERT_EQ(own.size(), 1);
    // Compared as QUuid and not as text, since a database may return the GUID in another letter
    // case or without braces.
    EXPECT_EQ(QUuid(own[0].value("CONTROLGUID").toString()), QUuid(guid));

    const QStringList pages = Sayfalar();
    ASSERT_EQ(pages.size(), 1);
    const auto token = Basilan(pages.first(), QStringLiteral("Token_ZRaporBilgileri"));
    ASSERT_EQ(token.size(), 1);
    EXPECT_EQ(token[0].value(QStringLiteral("FICHECNT")), QStringLiteral("9"));
    // The QR text is qr_code_url followed directly by the closure's LASTECRUID, so the setting has
    // to end exactly where the id belongs.
    EXPECT_EQ(token[0].value(QStringLiteral("TOKENQRCODE")),
              QStringLiteral("https://qr.test/?id=ZID-77"));
    // This pipeline is filled from m_ortam.Kasa, and its fields keep the lower-case names of the
    // members.
    const auto box = Basilan(pages.first(), QStringLiteral("Token_FiscalBox"));
    ASSERT_EQ(box.size(), 1);
    EXPECT_EQ(box[0].value(QStringLiteral("company_name")), QStringLiteral("Ruvo Ltd"));

    // Outside cash-box mode each Z gets a GUID of its own.
    m_ortam.CashBoxModu = false;
    TZRaporArgumanlari b;
    b.iZNo = 6;
    // The same GUID is passed in again, so a different one in the new record shows that it is
    // ignored when the mode is off.
    b.strCashBoxClosureGuid = guid;
    ASSERT_EQ(ZRaporuCalistir(Store(), b, m_ortam), QString());
    const auto both = Kapanislar(0);
    ASSERT_EQ(both.size(), 2);
    EXPECT_NE(QUuid(both[1].value("CONTROLGUID").toString()), QUuid(guid));
}

TEST_P(ZReports, CashBoxZWithoutClosurePrintsWithAnEmptyTokenPipeline)
{
    ZTasarimi();
    // The mode is on but there is no closure of TYPE_ 2, and the run must go on. The closure's
    // pipeline then has no row, while the cash box's own data, taken from the settings, still
    // gives one.
    m_ortam.CashBoxModu = true;
    ASSERT_EQ(ZRaporuCalistir(Store(), {}, m_ortam), QString());
    const QStringList pages = Sayfalar();
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(Basilan(pages.first(), QStringLiteral("Token_ZRaporBilgileri")).isEmpty());
    EXPECT_EQ(Basilan(pages.first(), QStringLiteral("Token_FiscalBox")).size(), 1);
}

TEST_P(ZReports, CodesThatAreNoWholeNumbersWriteNoRecord)
{
    Magaza();
    // With a design in place, an empty print list shows that the run was refused, not that there
    // was nothing to print with.
    ZTasarimi();
    struct Case
    {
        const char *ks, *cashier, *message;
    };
    const Case cases[] = {
        {"K01", "7", "Kasa kodu"}, {"12", "C7", "Kasiyer kodu"}, {"", "7", "Kasa kodu"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ks);
        // Cleared in each round, so that a message left by one case can't fail the next.
        m_messages.Clear();
        m_ortam.KSCODE = QString::fromLatin1(c.ks);
        m_ortam.CashierCode = QString::fromLatin1(c.cashier);
        const QString error = ZRaporuCalistir(Store(), {}, m_ortam);
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.message))) << error.toStdString();
        // Refused before any read; the caller shows the error.
        EXPECT_TRUE(m_messages.Texts().isEmpty())
            << m_messages.Texts().join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(KapanisKodlariGecerliMi(m_ortam.KSCODE, m_ortam.CashierCode));
    }
    EXPECT_TRUE(Kapanislar(0).isEmpty());
    EXPECT_TRUE(Basilanlar().isEmpty());
    // Blanks around a number are accepted.
    EXPECT_TRUE(KapanisKodlariGecerliMi(QStringLiteral(" 12 "), QStringLiteral("7")));
}

TEST_P(ZReports, FailingReadRecordsNothingAndPrintsNothing)
{
    Magaza();
    ZTasarimi();
    // The documents' read needs the installments.
    ASSERT_TRUE(Store().Exec(QStringLiteral("DROP TABLE BV_INSTALLLINE")));
    const QString error = ZRaporuCalistir(Store(), {}, m_ortam);
    EXPECT_FALSE(error.isEmpty());
    // A failed read is reported twice, as a message on screen and as the returned text, whereas a
    // refused code is only returned.
    EXPECT_TRUE(m_messages.Texts().join(QLatin1Char('|')).contains(QStringLiteral("Hata")))
        << m_messages.Texts().join(QLatin1Char('|')).toStdString();
    // The record must come after a successful read, or a failure would leave a closure with
    // missing figures that later counts as the Z's record.
    EXPECT_TRUE(Kapanislar(0).isEmpty());
    EXPECT_TRUE(Basilanlar().isEmpty());
}

TEST_P(ZReports, ThroughThePrintRequestsAndTheChecks)
{
    Magaza();
    // This path takes its codes from the session and not from m_ortam, so they have to be set here
    // as well.
    Session().KSCODE = QStringLiteral("12");
    Session().CashierCode = QStringLiteral("7");
    QString error;
    EXPECT_TRUE(ZRaporuYazdir({}, {}, {}, QDateTime(), {}, {}, 0, false, &error))
        << error.toStdString();
    ASSERT_EQ(Kapanislar(0).size(), 1);
    EXPECT_TRUE(ZKapanisKaydiVarMi(Store(), 5));
    // Documents alone don't make a Z closed: Z 4 has a sale but no closure record.
    EXPECT_FALSE(ZKapanisKaydiVarMi(Store(), 4));
    Session().KSCODE = QStringLiteral("K1");
    EXPECT_FALSE(ZRaporuYazdir({}, {}, {}, QDateTime(), {}, {}, 0, false, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(Kapanislar(0).size(), 1);

    // Held documents of the current Z, or an open receipt of any till, block a Z.
    EXPECT_FALSE(ZRaporuKapanmamisBelgeVarMi());
    // Nothing has blocked so far, because the held document of the data set is in Z 5 and the open
    // Z is 6. This receipt blocks although it belongs to till 99 and not to till 12.
    Insert("BV_TMPSTFICHE", {{"KSCODE", "99"}, {"TYPE_", 0}});
    EXPECT_TRUE(ZRaporuKapanmamisBelgeVarMi());

    struct GuidCase
    {
        const char *text;
        bool empty;
    };
    // One non-zero digit at either end is enough for a GUID to count as filled, so the check has
    // to look at the whole value.
    const GuidCase guids[] = {{"{00000000-0000-0000-0000-000000000000}", true},
                              {"{00000000-0000-0000-0000-000000000001}", false},
                              {"{10000000-0000-0000-0000-000000000000}", false},
                              {"", true}};
    for (const GuidCase &g : guids)
        EXPECT_EQ(GuidBosMu(QString::fromLatin1(g.text)), g.empty) << g.text;
    EXPECT_TRUE(GuidBosMu(QUuid()));
}

TEST_P(ZReports, MonthlyReportOneRowPerDayAndZ)
{
    // Only the dates go to the report, and the last day counts in full: 23:59 on 2 February is in,
    // 00:00 on 3 February is out.
    const QDateTime d1(QDate(2026, 2, 1), QTime(9, 0)), d2(QDate(2026, 2, 2), QTime(23, 59));
    Belge(3, 0, 0, 100, 18, {}, d1, QStringLiteral("ECR-1"));
    Belge(3, 2, 0, 10, 1, {}, d1);
    const qint64 held = Belge(3, 0, 2, 40, 4, {}, d2); // Z 3 runs over midnight
    // The monthly report does count the installments of a held document, unlike the Z report: this
    // 12 is expected in the second row.
    Insert("BV_INSTALLLINE", {{"STFICHEREF", held}, {"TOTAL", 12.0}});
    Belge(4, 11, 0, 70, 7, {}, d2); // stock only: a row all the same
    Belge(5, 4, 0, 60, 6, {}, QDateTime(QDate(2026, 2, 3), QTime(0, 0)));  // after the range
    Belge(2, 8, 0, 5, 1, {}, QDateTime(QDate(2026, 1, 31), QTime(23, 0))); // before it

    const TRaporTasarimi r = AylikZRaporu(Store(), d1.date(), d2.date(), m_ortam);
    const report::Pipeline *b = r.Veri.Find(QStringLiteral("Belgeler"));
    ASSERT_EQ(b->rows.size(), 3);
    const auto v = [&](int row, const char *f) {
        return Deger(r, QStringLiteral("Belgeler"), QString::fromLatin1(f), row);
    };
    struct Row
    {
        QDate date;
        int zNo, invs, rtrn;
        double saleNet, rdSaleNet, taksit;
    };
    // The return of 10 + 1 = 11 comes off the 118 in the second amount, which leaves 107. A day
    // and Z keeps its row even when its documents add nothing to the sales.
    const Row rows[] = {{d1.date(), 3, 1, 1, 118, 107, 0},
                        {d2.date(), 3, 0, 0, 0, 0, 12},
                        {d2.date(), 4, 0, 0, 0, 0, 0}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(v(i, "ONLYDATE").toDateTime().date(), rows[i].date);
        EXPECT_EQ(v(i, "ZNO").toInt(), rows[i].zNo);
        EXPECT_EQ(v(i, "INVSCOUNT_").toInt(), rows[i].invs);
        EXPECT_EQ(v(i, "RTRNCOUNT_").toInt(), rows[i].rtrn);
        EXPECT_DOUBLE_EQ(v(i, "SALENETTOTAL").toDouble(), rows[i].saleNet);
        EXPECT_DOUBLE_EQ(v(i, "RD_SALENETTOTAL").toDouble(), rows[i].rdSaleNet);
        EXPECT_DOUBLE_EQ(v(i, "TOPLAM_TAKSIT_TUTARI").toDouble(), rows[i].taksit);
        EXPECT_EQ(v(i, "REPORTDATE").toString(), QStringLiteral("01.02.2026 - 02.02.2026"));
        // Only one document carries a register code, yet each row shows it, so it is found for the
        // report as a whole and not per row.
        EXPECT_EQ(v(i, "ECRREGISTERCODE").toString(), QStringLiteral("ECR-1"));
    }
    const auto cum = [&](const char *p, const char *f) {
        return Deger(r, QString::fromLatin1(p), QString::fromLatin1(f)).toDouble();
    };
    // The general total ignores the range: it adds the dispatch of 66 after it and the order of 6
    // before it to the 118. The net figure takes off the return of 11, which gives 179.
    EXPECT_DOUBLE_EQ(cum("Genel_Kumulatif_Toplamlar", "SALESSUMMARY"), 118 + 66 + 6);
    EXPECT_DOUBLE_EQ(cum("Genel_Kumulatif_Toplamlar", "NETSALESSUMMARY"), 118 + 66 + 6 - 11);
    // The period-end total runs from the oldest document to the end of the range: 118 + 6 = 124,
    // without the dispatch of 3 February.
    EXPECT_DOUBLE_EQ(cum("Donem_Sonu_Kumulatif_Toplamlar", "SALESSUMMARY"), 118 + 6);
    EXPECT_DOUBLE_EQ(cum("Donem_Sonu_Kumulatif_Toplamlar", "RETURNSUMVATAMNT"), 1);

    // An empty range: no rows, the running totals all the same; printed.
    Dizayn(30, QStringLiteral("Aylık"),
           HerAlan(r.Veri, QStringLiteral("Genel_Kumulatif_Toplamlar")));
    // The design above hangs on the running totals and not on Belgeler, because Belgeler is empty
    // for this range and a main pipeline without rows would leave its subreports unprinted.
    ASSERT_EQ(AylikZRaporuCalistir(Store(), QDate(2025, 1, 1), QDate(2025, 1, 31), m_ortam),
              QString());
    const QStringList pages = Sayfalar();
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(Basilan(pages.first(), QStringLiteral("Genel_Kumulatif_Toplamlar")).size(), 1);
    EXPECT_TRUE(Basilan(pages.first(), QStringLiteral("Belgeler")).isEmpty());
    // value(0) gives an empty row instead of reading past the end if nothing was printed. The sum
    // is 0 because the range ends before the oldest document.
    EXPECT_EQ(Basilan(pages.first(), QStringLiteral("Donem_Sonu_Kumulatif_Toplamlar"))
                  .value(0)
                  .value(QStringLiteral("SALESSUMMARY")),
              QStringLiteral("0"));
}

TEST_P(ZReports, ControlTapeCopiesTheCashBoxTables)
{
    MemTable tape, data;
    tape.AddField(QStringLiteral("documents_quantity"), FieldType::Integer);
    tape.AddField(QStringLiteral("shift_number"), FieldType::Integer);
    tape.Open();
    tape.Append();
    tape.FieldByName(QStringLiteral("documents_quantity")).SetValue(2);
    tape.FieldByName(QStringLiteral("shift_number")).SetValue(14);
    tape.Post();
    data.AddField(QStringLiteral("type"), FieldType::String, 50);
    data.AddField(QStringLiteral("total_sum"), FieldType::Float);
    data.Open();
    // std::pair deduces const char * for both literals although their lengths differ, so the
    // braces form a list of one type. The texts hold letters outside Latin-1, hence fromUtf8
    // below.
    for (const auto &[type, sum] : {std::pair{"Satış", 12.5}, std::pair{"İade", 3.0}}) {
        data.Append();
        data.FieldByName(QStringLiteral("type")).SetValue(QString::fromUtf8(type));
        data.FieldByName(QStringLiteral("total_sum")).SetValue(sum);
        data.Post();
    }
    m_ortam.Kasa.cashbox_factory_number = QStringLiteral("CB-42");
    // Built first because the design needs the field names, and the two tape pipelines take theirs
    // from the tables passed in. The run below is then given a single header line in place of six.
    const TRaporTasarimi r = KontrolBandiRaporu(
        {QStringLiteral("BAŞLIK"), {}, {}, {}, {}, QStringLiteral("SON")}, &tape, &data, m_ortam);
    Dizayn(29, QStringLiteral("Bant"), HerAlan(r.Veri, QStringLiteral("Fis_Basligi_Bilgileri")));
    ASSERT_EQ(KontrolBandiCalistir({QStringLiteral("BAŞLIK")}, &tape, &data, m_ortam), QString());
    const QStringList pages = Sayfalar();
    ASSERT_EQ(pages.size(), 1);
    const QString &t = pages.first();
    const auto h = Basilan(t, QStringLiteral("Fis_Basligi_Bilgileri"));
    ASSERT_EQ(h.size(), 1);
    // The header pipeline calls its first line EXP1 here and carries the till, cashier and branch
    // codes; in the Z report the pipeline of the same name calls it LINE1.
    EXPECT_EQ(h[0].value(QStringLiteral("EXP1")), QStringLiteral("BAŞLIK"));
    EXPECT_EQ(h[0].value(QStringLiteral("KSCODE")), QStringLiteral("12"));
    EXPECT_EQ(h[0].value(QStringLiteral("CASHIERCODE")), QStringLiteral("7"));
    EXPECT_EQ(h[0].value(QStringLiteral("BRANCHCODE")), QStringLiteral("3"));
    const auto d = Basilan(t, QStringLiteral("ControlTapeData"));
    ASSERT_EQ(d.size(), 2);
    EXPECT_EQ(d[0].value(QStringLiteral("type")), QStringLiteral("Satış"));
    // Rows keep the order in which they were appended, and 3.0 prints as 3.
    EXPECT_EQ(d[1].value(QStringLiteral("total_sum")), QStringLiteral("3"));
    const auto th = Basilan(t, QStringLiteral("ControlTapeHeader"));
    ASSERT_EQ(th.size(), 1);
    EXPECT_EQ(th[0].value(QStringLiteral("shift_number")), QStringLiteral("14"));
    EXPECT_EQ(Basilan(t, QStringLiteral("Token_FiscalBox"))
                  .value(0)
                  .value(QStringLiteral("cashbox_factory_number")),
              QStringLiteral("CB-42"));

    // No documents: the header and identity still print.
    MemTable none;
    // The table has a field and is open but holds no records, so this is an empty table and not a
    // missing one.
    none.AddField(QStringLiteral("type"), FieldType::String, 50);
    none.Open();
    const TRaporTasarimi empty = KontrolBandiRaporu({}, &tape, &none, m_ortam);
    EXPECT_TRUE(empty.Veri.Find(QStringLiteral("ControlTapeData"))->rows.isEmpty());
    EXPECT_EQ(empty.Veri.Find(QStringLiteral("Fis_Basligi_Bilgileri"))->rows.size(), 1);
}

TEST_P(ZReports, BankEndOfDayKeepsThirtyThousandCharactersOverPages)
{
    QString text;
    // Each line has 25 characters with its line break, so the loop stops after 1200 lines at
    // exactly 30000, the last being SATIR 01199. The truncate below cuts something only if the
    // length of the line is changed.
    for (int i = 0; text.size() < 30000; ++i)
        text += QStringLiteral("SATIR %1 TOPLAM 12,50\n").arg(i, 5, 10, QLatin1Char('0'));
    text.truncate(30000);
    const TRaporTasarimi r = KrediKartiGunSonuRaporu(
        12, 7, 3, QDateTime(QDate(2026, 3, 5), QTime(23, 0)), text,
        {QStringLiteral("B1"), {}, {}, {}, {}, QStringLiteral("B6")}, QStringLiteral("ALT"));
    EXPECT_EQ(Deger(r, QStringLiteral("KrediKartGunsonu"), QStringLiteral("GELENMESAJ"))
                  .toString()
                  .size(),
              30000);
    EXPECT_EQ(Deger(r, QStringLiteral("Fis_Basligi_Bilgileri"), QStringLiteral("LINE6")).toString(),
              QStringLiteral("B6"));
    // LINE7 does exist as a field, or Deger's marker would come back; six header lines were passed
    // in, so it stays empty.
    EXPECT_EQ(Deger(r, QStringLiteral("Fis_Basligi_Bilgileri"), QStringLiteral("LINE7")).toString(),
              QString());
    EXPECT_EQ(Deger(r, QStringLiteral("Fis_Sonu_Bilgileri"), QStringLiteral("LINE1")).toString(),
              QStringLiteral("ALT"));
    EXPECT_FALSE(KrediKartiGunSonuBas(r)); // no design of type 16

    // The design prints the whole text, running over pages.
    const QByteArray xml = QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<report version="1" mainPipeline="KrediKartGunsonu">
  <page width="72.5" height="200" marginLeft="2" marginTop="2" marginRight="2" marginBottom="2"/>
  <band type="detail" height="10">
    <text name="tKs" pipeline="KrediKartGunsonu" field="KSCODE" x="0" y="0" width="30" height="4"/>
    <memo name="tMesaj" pipeline="KrediKartGunsonu" field="GELENMESAJ" x="0" y="5" width="68" height="4" stretch="true"/>
  </band>
</report>)")
                               .toUtf8();
    // The memo stretches beyond its height of 4, and the page has a fixed height of 200 instead of
    // being a roll, so the text has to break over several pages.
    Dizayn(16, QStringLiteral("Gün sonu"), xml);
    EXPECT_TRUE(KrediKartiGunSonuBas(r));
    const QStringList files = Basilanlar();
    ASSERT_EQ(files.size(), 1);
    const PrintedPdf pdf = ReadPdf(files.first());
    EXPECT_GT(pdf.pages.size(), 1);
    EXPECT_TRUE(pdf.All().contains(QStringLiteral("SATIR 00000")));
    // The text ends with a line break, so the last section is empty and -2 picks the last full
    // line. Finding its first 11 characters, SATIR 01199, shows that the end of the text was
    // printed too.
    EXPECT_TRUE(pdf.All().contains(text.section(QLatin1Char('\n'), -2, -2).left(11)))
        << text.section(QLatin1Char('\n'), -2, -2).toStdString();
}

// TEST_P only defines tests; GoogleTest runs them once their suite has been instantiated with
// parameters.
RUVO_ENGINE_TEST_SUITE(ZReports);
