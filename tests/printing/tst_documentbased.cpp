/*
 * Fills a store with one day of sales documents and checks the list built from them, first as a
 * table and then through the report screen. Donem inserts the same documents for both tests, so
 * the expected rows, footer sums and spreadsheet lines all follow from its amounts. The screen
 * test runs in one sequence: a refused period, a good run, the preview of one row, then the
 * export. The export is read back with the external program xlsx2csv.
 */
#include <QDateEdit>
#include <QMenu>
#include <QTimeEdit>

#include "DocumentBasedReport.h"
#include "GridRowPainter.h"
#include "GridView.h"
#include "ModalHelpers.h"
#include "PrintingFixture.h"
#include "UnitDocumentBasedReport.h"
#include "UnitFicheLinesPreview.h"
#include "memdata/MemTable.h"

// The document-based sales list: every sales and return document of a period
// in every state, returns negative, payment names in the database's order,
// cancelled rows marked, the list sent to a spreadsheet and read back.
class DocumentBased : public PrintingTest
{
protected:
    // Column names and bind marks come from the same pass over the map, so they always pair up:
    // CARDNO and NAME_ give "(CARDNO,NAME_) VALUES (:CARDNO,:NAME_)". Keys become part of the SQL
    // text, while values are bound. Returns the new row's key, or 0 after recording a failure.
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
        // EXPECT and not ASSERT, because ASSERT can only be used in a function that returns void.
        EXPECT_TRUE(key.has_value()) << table << " " << q.LastError().toStdString();
        return key.value_or(0);
    }
    // The report total is half the net, and the discount of 1.5 and surcharge of 0.5 are the same
    // for all documents, so sums can be worked out from the net amounts and the row count. Net is
    // given as a positive number for returns too.
    qint64 Belge(int type, int cancelled, double net, int hour = 10, int day = 5)
    {
        return Insert("BV_STFICHE", {{"TYPE_", type},
                                     {"CANCELLED", cancelled},
                                     {"NETTOTAL", net},
                                     {"REPORTNETTOTAL", net / 2},
                                     {"TOTALDISCOUNTS", 1.5},
                                     {"TOTALSURCHARGE", 0.5},
                                     {"LOCALREPORTCURRTYPE", 1},
                                     {"CUSTCARDNO", "C1"},
                                     {"STOPTIME", "10:20:00"},
                                     {"CASHIERCODE", "7"},
                                     {"RECEIPTNR", "R1"},
                                     {"DATE_", QDateTime(QDate(2026, 3, day), QTime(hour, 0))}});
    }
    void Odeme(qint64 doc, int type)
    {
        Insert("BV_STPAYMENT", {{"STFICHEREF", doc}, {"TYPE_", type}, {"TOTAL", 1.0}});
    }
    // Inserts seven documents, of which five belong in the list. The stock slip and the one of the
    // day before carry 999 and 888, so a wrong inclusion stands out in the totals.
    void Donem()
    {
        Insert("BV_CUSTOMER", {{"CARDNO", "C1"}, {"NAME_", "Ali"}, {"SURNAME", "Veli"}});
        Insert("BV_CURRENCYLIST", {{"TYPE_", 1}, {"CURRTYPE", 1}, {"CURRCODE", "USD"}});
        const qint64 sale = Belge(0, 0, 100);
        // Type 0 occurs twice on purpose: payment names are listed once per payment, in insertion
        // order, and are not merged.
        for (int type : {0, 1, 0})
            Odeme(sale, type);
        // Stored as 25; the minus sign appears only when the list is read.
        Odeme(Belge(2, 0, 25), 0); // a return
        Belge(0, 1, 40);           // cancelled
        Belge(1, 2, 10);           // held
        const qint64 collected = Belge(4, 0, 60);
        Odeme(collected, 14); // an installment collection: no name
        // This type gives no name either, so the payment text of the document stays empty, without
        // a stray comma.
        Odeme(collected, 17);
        Belge(11, 0, 999);       // a stock slip
        Belge(0, 0, 888, 10, 4); // the day before
    }
    QDateTime Bas() const { return QDateTime(QDate(2026, 3, 5), QTime(0, 0)); }
    // The end is the last second of the day, so documents of the whole day fall inside the period.
    QDateTime Bit() const { return QDateTime(QDate(2026, 3, 5), QTime(23, 59, 59)); }
};

TEST_P(DocumentBased, EveryDocumentOfThePeriodWithItsPaymentNames)
{
    Donem();
    MemTable t;
    // The table needs its fields before rows can be read into it.
    BelgeBazliTablosunuKur(t);
    ASSERT_TRUE(BelgeBazliSatirlariOku(Store(), Bas(), Bit(), false, t));
    struct Row
    {
        int type;
        double net;
        int cancelled;
        const char *payments;
    };
    // Sorted by type; within a type in the database's order.
    const QList<Row> expected = {{0, 100, 0, "Nakit,Banka Kredi Kartı,Nakit"},
                                 {0, 40, 1, ""},
                                 {1, 10, 2, ""},
                                 {2, -25, 0, "Nakit"},
                                 {4, 60, 0, ""}};
    // Stops the test on a different count, since the loop uses the same index into the expected
    // rows.
    ASSERT_EQ(t.RecordCount(), expected.size());
    int i = 0;
    for (t.First(); !t.Eof(); t.Next(), ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(t.FieldByName(QStringLiteral("TYPE_")).AsInteger(), expected[i].type);
        EXPECT_DOUBLE_EQ(t.FieldByName(QStringLiteral("NETTOTAL")).AsFloat(), expected[i].net);
        // The report total takes the sign of the net: the return gives -25 and -12.5.
        EXPECT_DOUBLE_EQ(t.FieldByName(QStringLiteral("REPORTNETTOTAL")).AsFloat(),
                         expected[i].net / 2);
        EXPECT_DOUBLE_EQ(t.FieldByName(QStringLiteral("TOTALDISCOUNTS")).AsFloat(), 1.5)
            << "discounts keep their sign";
        EXPECT_EQ(t.FieldByName(QStringLiteral("CANCELLED")).AsInteger(), expected[i].cancelled);
        EXPECT_EQ(t.FieldByName(QStringLiteral("PAYMENTTYPES")).AsString(),
                  QString::fromUtf8(expected[i].payments));
        EXPECT_EQ(t.FieldByName(QStringLiteral("CUSTOMERNAMESURNAME")).AsString(),
                  QStringLiteral("Ali Veli"));
        EXPECT_EQ(t.FieldByName(QStringLiteral("CURRCODE")).AsString(), QStringLiteral("USD"));
        EXPECT_EQ(t.FieldByName(QStringLiteral("TIME_")).AsString(), QStringLiteral("10:20:00"));
        EXPECT_EQ(t.FieldByName(QStringLiteral("DATETEXT")).AsString(),
                  QStringLiteral("05.03.2026"));
    }
    EXPECT_TRUE(m_messages.All().isEmpty());
}

// The screen: a refused period, a run with its footer and marked rows, the
// preview of a row and the spreadsheet of the list.
TEST_P(DocumentBased, TheListShowsItsFooterPreviewsARowAndGoesToASpreadsheet)
{
    Donem();
    TformDocumentBasedReport form;
    form.show();
    QApplication::processEvents();
    EXPECT_EQ(form.tmSonSaat->time(), QTime(23, 59, 59));
    // Only the times are changed, so a start at 10:00 against an end at 9:00 is enough for the
    // refusal, although the message speaks of dates.
    form.tmIlkSaat->setTime(QTime(10, 0));
    form.tmSonSaat->setTime(QTime(9, 0));
    Tap(&form, "lblButtons_RaporAl");
    EXPECT_TRUE(
        m_messages.Saw(QStringLiteral("İlk tarih son tarihten küçük veya eşit olmalıdır.")));
    // The wait panel has to be closed on the refused path as well.
    EXPECT_EQ(m_panel.constLast(), QStringLiteral("kapandı"));
    EXPECT_EQ(form.dxMemLogView.RecordCount(), 0);

    form.tmIlkSaat->setTime(QTime(0, 0));
    form.tmSonSaat->setTime(QTime(23, 59, 59));
    Tap(&form, "lblButtons_RaporAl");
    ASSERT_EQ(form.dxMemLogView.RecordCount(), 5);
    // Sums over all five rows, cancelled and held ones included: net 100 + 40 + 10 - 25 + 60 =
    // 185, discounts 5 x 1.5 = 7.50, surcharges 5 x 0.5 = 2.50, report total 185 / 2 = 92.50.
    EXPECT_EQ(form.lblAltToplam->text(),
              QStringLiteral("Kayıt Sayısı: 5   İndirim Tutarı: 7,50   Masraf Tutarı: 2,50   "
                             "Net Tutar: 185,00   RD Tutar: 92,50"));
    auto *cizici = qobject_cast<TSatirCizici *>(form.grdBelgeler->itemDelegate());
    ASSERT_NE(cizici, nullptr);
    EXPECT_FALSE(cizici->IsaretliMi(form.dxMemLogView, 0));
    EXPECT_TRUE(cizici->IsaretliMi(form.dxMemLogView, 1)) << "the cancelled sale";
    // CANCELLED is 2 in this row. Only the value 1 of the row above is marked, so the test for it
    // cannot be "not zero".
    EXPECT_FALSE(cizici->IsaretliMi(form.dxMemLogView, 2)) << "a held document is not marked";

    // The row button opens the document's preview.
    int previewed = 0;
    // Has to be set up before the click, because the preview is modal and would otherwise wait for
    // a user.
    AnswerModalOf<TformFicheLinesPreview>([&](TformFicheLinesPreview *p) {
        previewed = p->iFisReferansi;
        p->reject();
    });
    // The button counts rows from 0 and SetRecNo from 1, so 3 and 4 mean the same record, the
    // return. The cursor moves only after the click, to read the expected key.
    cizici->DugmeTiklandi(3);
    form.dxMemLogView.SetRecNo(4);
    EXPECT_EQ(previewed, form.dxMemLogView.FieldByName(QStringLiteral("LOGICALREF")).AsInteger());

    // "Gönder" / "Excele Gönder" writes the list as the grid shows it.
    const QString sheet = m_folder.File(QStringLiteral("liste.xlsx"));
    // Replaces the file dialog with a fixed path, and the opening of the finished file with
    // nothing, so the export runs unattended.
    TfmBasicForm::Services().KayitDosyasiSec = [&](QWidget *, const QString &, const QString &) {
        return sheet;
    };
    TfmBasicForm::Services().DosyaAc = [](const QString &) {};
    form.grdBelgeler->setFocus();
    // The answer has to be waiting before the action runs and asks its question.
    m_messages.Answer(mrNo);
    form.ActionExceleGonderExecute();
    QProcess csv;
    csv.start(QStringLiteral("xlsx2csv"), {sheet});
    // Also fails when xlsx2csv is not installed, as a process that never started cannot finish.
    ASSERT_TRUE(csv.waitForFinished(60000));
    const QStringList lines =
        QString::fromUtf8(csv.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // One heading line and the five rows.
    ASSERT_EQ(lines.size(), 6) << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(lines.at(0).contains(QStringLiteral("Net Tutar")));
    // The payment names contain commas, so the CSV puts quotes around the cell.
    EXPECT_TRUE(lines.at(1).contains(QStringLiteral("\"Nakit,Banka Kredi Kartı,Nakit\"")))
        << lines.at(1).toStdString();
    EXPECT_TRUE(lines.at(4).contains(QStringLiteral("Perakende Satış İade Faturası")));
    EXPECT_TRUE(lines.at(4).contains(QStringLiteral("-25"))) << lines.at(4).toStdString();
}

RUVO_ENGINE_TEST_SUITE(DocumentBased);
