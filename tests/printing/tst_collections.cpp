/*
 * Stores customers, documents and payments, turns them into receipt reports and compares these
 * cell by cell, then works the list, search and reprint dialogs on the same kind of data.
 * Documents reach their customer through the card number and their payments through the document
 * reference. Receipts without a document find the customer by a separate number, 77 in these
 * tests. SetUp registers the print screens and amount writers and fills the session values that
 * show up in the receipts. Dialog calls block, so their handlers are registered before the call
 * that opens them.
 */
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTimeEdit>

#include "AmountWords.h"
#include "GridView.h"
#include "ModalHelpers.h"
#include "PaymentReceipts.h"
#include "PrintingFixture.h"
#include "ProjectForms.h"
#include "ReceiptPrint.h"
#include "RoutinesForms.h"
#include "RoutinesNumbers.h"
#include "SolarDatePicker.h"
#include "UnitFicheLinesPreview.h"
#include "UnitKeyboard.h"
#include "UnitLastPaymentPrint.h"
#include "UnitPaymentPrint.h"
#include "UnitPaymentsList.h"
#include "UnitUserReportsList.h"
#include "memdata/MemTable.h"

// The collection receipts of a stored document, of a collection without a
// document and of an installment collection, their reprint screens and the
// payments list: pipelines on both engines, prints read back from the PDFs,
// the screens offscreen.

namespace {

std::string S(const QString &s)
{
    return s.toStdString();
}

class Collections : public PrintingTest
{
protected:
    // The base set-up runs first, since the registrations and session values build on it. The
    // branch name set here is expected back as ISYERIADI, and the cashier code matches the one
    // that Belge writes.
    void SetUp() override
    {
        PrintingTest::SetUp();
        BaskiEkranlariniKaydet();
        TutarYazicilariniKaydet();
        Session().DIVNAME = QStringLiteral("Kadıköy Şube");
        Session().CashierCode = QStringLiteral("K1");
        Session().AuthGroup = QStringLiteral("Z");
    }

    // C100 is the card number that Belge stores by default, and 77 is the reference passed to the
    // reports that have no document. JOB is filled so that its absence from the pipeline cannot be
    // put down to an empty column.
    qint64 Musteri()
    {
        return Insert("BV_CUSTOMER", {{"CARDNO", "C100"},
                                      {"NAME_", "Ayşe"},
                                      {"SURNAME", "Öztürk"},
                                      {"ADDR", "Moda Cad. 5"},
                                      {"HOMETEL", "2160001"},
                                      {"JOB", "Öğretmen"},
                                      {"LOGOCLREF", 77}});
    }

    // A document of the customer dated `when`, paid with `payments` (type, amount).
    qint64 Belge(const QDateTime &when, std::initializer_list<std::pair<int, double>> payments,
                 const SqlParams &more = {})
    {
        // Defaults for a document that the list accepts: type 0, not cancelled, with a known
        // customer.
        SqlParams v{{"TYPE_", 0},
                    {"CANCELLED", 0},
                    {"DATE_", when},
                    {"STOPTIME", when.time().toString(QStringLiteral("HH:mm:ss"))},
                    {"CUSTCARDNO", "C100"},
                    {"CASHIERCODE", "K1"},
                    {"DOCNO", "BLG-9"},
                    {"RECEIPTNR", "F-9"},
                    {"FICHEBARCODE", "9001"},
                    {"NETTOTAL", 250.0}};
        // Entries of `more` replace the defaults of the same name, so {"CANCELLED", 2} alone turns
        // this into a cancelled document.
        for (auto it = more.cbegin(); it != more.cend(); ++it)
            v.insert(it.key(), it.value());
        // The document goes in first because each payment row carries its reference.
        const qint64 f = Insert("BV_STFICHE", v);
        for (const auto &[type, amount] : payments)
            Insert("BV_STPAYMENT", {{"STFICHEREF", f}, {"TYPE_", type}, {"TOTAL", amount}});
        return f;
    }

    // Looks up a pipeline by name. An unknown name records a failure and gives an empty pipeline,
    // so the checks that follow can go on. The result normally refers into the report, which must
    // therefore outlive it.
    static const report::Pipeline &P(const TRaporTasarimi &r, const char *name)
    {
        const report::Pipeline *p = r.Veri.Find(QLatin1String(name));
        EXPECT_NE(p, nullptr) << name;
        // Static, because a reference to it is returned.
        static const report::Pipeline bos;
        return p ? *p : bos;
    }
    // Reads one cell. An unknown field records a failure, while a row past the end just gives an
    // invalid value; row must not be negative.
    static QVariant V(const report::Pipeline &p, int row, const char *field)
    {
        const int f = p.FieldIndex(QLatin1String(field));
        EXPECT_GE(f, 0) << S(p.name) << "." << field;
        return row < p.rows.size() && f >= 0 ? p.rows.at(row).at(f) : QVariant();
    }
    // One field of all rows as text, in row order, so that order, count and content are compared
    // at once.
    static QStringList Column(const report::Pipeline &p, const char *field)
    {
        QStringList out;
        for (int i = 0; i < p.rows.size(); ++i)
            out << V(p, i, field).toString();
        return out;
    }

    // A fixed day, so that expected dates do not depend on when the tests run.
    const QDateTime m_gun{QDate(2026, 3, 5), QTime(10, 30)};
};

} // namespace

TEST_P(Collections, TheReceiptOfAStoredDocument)
{
    Musteri();
    // Seven payments, several with codes that have no name in the receipt. Every one has to give a
    // row.
    const qint64 f =
        Belge(m_gun, {{0, 100}, {1, 50}, {14, 10}, {15, 20}, {9000, 30}, {13, 5}, {10000, 35}});
    const TRaporTasarimi r = BelgeOdemeMakbuzuRaporu(Store(), int(f), false);
    EXPECT_EQ(r.FormAdi, QStringLiteral("TformPaymentDesign"));
    EXPECT_EQ(r.Yerlesik.mainPipeline, QStringLiteral("Tahsilat_Bilgileri"));
    const report::Pipeline &m = P(r, "Musteri_Bilgileri");
    EXPECT_EQ(m.fields.size(), 19);
    ASSERT_EQ(m.rows.size(), 1);
    EXPECT_EQ(V(m, 0, "NAME_").toString(), QStringLiteral("Ayşe"));
    // The column is filled in the database but must not be available to a design.
    EXPECT_EQ(m.FieldIndex(QStringLiteral("JOB")), -1) << "read, not offered";

    const report::Pipeline &b = P(r, "Fis_Bilgileri");
    EXPECT_EQ(b.fields.size(), 9);
    ASSERT_EQ(b.rows.size(), 1);
    EXPECT_DOUBLE_EQ(V(b, 0, "BELGE_TUTARI").toDouble(), 250.0);
    EXPECT_EQ(V(b, 0, "BELGE_TARIHI").toDateTime(), m_gun);
    EXPECT_EQ(V(b, 0, "BELGE_NO").toString(), QStringLiteral("BLG-9"));
    EXPECT_EQ(V(b, 0, "RECEIPTNR").toString(), QStringLiteral("F-9"));
    EXPECT_EQ(V(b, 0, "ISYERIADI").toString(), QStringLiteral("Kadıköy Şube"));
    // A stored document has no collection number; the receipts built without a document fill this
    // field.
    EXPECT_TRUE(V(b, 0, "KASAISLEMNO").isNull());
    EXPECT_EQ(V(b, 0, "BELGE_TUTARIYAZI").toString(), TutariDileGoreYaziyaCevir(250.0));

    const report::Pipeline &t = P(r, "Tahsilat_Bilgileri");
    // In a document, code 0 is cash, 1 a bank card and 13 a cash withdrawal. Codes 14, 15, 9000
    // and 10000 keep their row and amount but have a blank name.
    EXPECT_EQ(Column(t, "PAYMENT_TYPE"),
              (QStringList{"Nakit", "Banka Kredi Kartı", "", "", "", "Kasa Nakit Çıkış", ""}));
    EXPECT_EQ(Column(t, "TOTAL"), (QStringList{"100", "50", "10", "20", "30", "5", "35"}));
    // No installments belong to this receipt, so the remaining count is 0 and the installment
    // pipeline below is empty.
    EXPECT_EQ(V(t, 0, "REMAININSCNT").toInt(), 0);
    EXPECT_EQ(V(t, 1, "TOTALYAZI").toString(), TutariDileGoreYaziyaCevir(50.0));
    EXPECT_TRUE(P(r, "Kalan_Taksit_Hareketleri").rows.isEmpty());

    // Without a known customer card the customer pipeline is empty.
    for (const char *card : {"", "YOK"}) {
        // One document with an empty card number and one with a number that no customer has.
        const qint64 g = Belge(m_gun, {{0, 1}}, {{"CUSTCARDNO", card}});
        EXPECT_TRUE(
            P(BelgeOdemeMakbuzuRaporu(Store(), int(g), false), "Musteri_Bilgileri").rows.isEmpty())
            << card;
    }
    // An unknown customer is an ordinary case and must not raise a message.
    EXPECT_TRUE(m_messages.All().isEmpty()) << S(m_messages.Texts().join(QLatin1Char('|')));
}

TEST_P(Collections, TheReceiptOfACollectionWithoutADocument)
{
    Musteri();
    // These codes differ from those of a document: here 4 is the bank card, and 1, which means a
    // card in a document, has no name.
    const struct
    {
        int kind;
        const char *name;
    } cases[] = {{0, "Nakit"}, {4, "Banka Kredi Kartı"}, {1, ""}, {2, ""}, {3, ""}};
    for (const auto &c : cases) {
        // The collection number contains an apostrophe, which would end a string if the value were
        // pasted into an SQL text. It has to come back unchanged.
        const TRaporTasarimi r =
            TahsilatMakbuzuRaporu(Store(), 77, c.kind, QStringLiteral("K'55"), 123.45,
                                  QStringLiteral("FB-1"), QStringLiteral("FN-1"), false);
        const report::Pipeline &t = P(r, "Tahsilat_Bilgileri");
        ASSERT_EQ(t.rows.size(), 1) << c.kind;
        EXPECT_EQ(V(t, 0, "PAYMENT_TYPE").toString(), QString::fromUtf8(c.name)) << c.kind;
        EXPECT_DOUBLE_EQ(V(t, 0, "TOTAL").toDouble(), 123.45);
        const report::Pipeline &b = P(r, "Fis_Bilgileri");
        EXPECT_EQ(V(b, 0, "KASAISLEMNO").toString(), QStringLiteral("K'55"));
        EXPECT_EQ(V(b, 0, "FATURA_BELGE_NO").toString(), QStringLiteral("FB-1"));
        EXPECT_EQ(V(b, 0, "RECEIPTNR").toString(), QStringLiteral("FN-1"));
        // There is no document behind this receipt, so its amount is 0 while the collected amount
        // stands in the payment row.
        EXPECT_DOUBLE_EQ(V(b, 0, "BELGE_TUTARI").toDouble(), 0.0);
        EXPECT_TRUE(V(b, 0, "BELGE_TARIHI").toDateTime().isValid()) << "the server's time";
        EXPECT_EQ(V(P(r, "Musteri_Bilgileri"), 0, "SURNAME").toString(), QStringLiteral("Öztürk"));
    }
    // 999 matches no customer. The report is still built with empty numbers, and just the customer
    // pipeline has no row.
    EXPECT_TRUE(P(TahsilatMakbuzuRaporu(Store(), 999, 0, {}, 1, {}, {}, false), "Musteri_Bilgileri")
                    .rows.isEmpty());
}

TEST_P(Collections, TheReceiptOfAnInstallmentCollection)
{
    Musteri();
    MemTable tahsilatlar;
    tahsilatlar.AddField(QStringLiteral("PAYMENTTYPE"), FieldType::Integer);
    tahsilatlar.AddField(QStringLiteral("TOTAL"), FieldType::Float);
    tahsilatlar.AddField(QStringLiteral("RECEIPTNR"), FieldType::String, 20);
    tahsilatlar.Open();
    // One row for each code from 1 to 8, with different receipt numbers, so that a dropped row can
    // be told from a renamed one.
    tahsilatlar.AppendRows(QList<QVariantList>{{1, 100.0, "M-1"},
                                               {3, 5.0, "M-2"},
                                               {2, 40.0, "M-3"},
                                               {4, 100.0, "M-4"},
                                               {5, 10.0, "M-5"},
                                               {6, 20.0, "M-6"},
                                               {7, 30.0, "M-7"},
                                               {8, 9.0, "M-8"}});
    // The third row is made current because the receipt takes its number from the current row, M-3
    // here.
    tahsilatlar.SetRecNo(3);
    MemTable taksitler;
    taksitler.AddField(QStringLiteral("TAKSITTARIHI"), FieldType::DateTime);
    for (const char *f : {"TUTAR", "ODENEN_TUTAR", "IADE_TUTAR", "KALAN_TUTAR"})
        taksitler.AddField(QLatin1String(f), FieldType::Float);
    taksitler.AddField(QStringLiteral("FATURAFISNO"), FieldType::String, 20);
    taksitler.AddField(QStringLiteral("DURUMU"), FieldType::Integer);
    taksitler.Open();
    // The last state, 9, has no name and shows how an unknown state is printed.
    taksitler.AppendRows(
        QList<QVariantList>{{m_gun, 100.0, 100.0, 0.0, 0.0, "F-1", 1},
                            {m_gun.addMonths(1), 100.0, 0.0, 0.0, 100.0, "F-1", 2},
                            {m_gun.addMonths(2), 100.0, 0.0, 0.0, 100.0, "F-1", 9}});

    const TRaporTasarimi r =
        TaksitTahsilatMakbuzuRaporu(Store(), 77, 2, tahsilatlar, 200.0, &taksitler, false);
    const report::Pipeline &t = P(r, "Tahsilat_Bilgileri");
    // Codes 3 and 8 are left out, so eight rows become six. Codes 1 and 4 are both cash, 2 and 5
    // both bank card, 6 is a transfer and 7 a customer's cheque.
    EXPECT_EQ(Column(t, "PAYMENT_TYPE"),
              (QStringList{"Nakit", "Banka Kredi Kartı", "Nakit", "Banka Kredi Kartı",
                           "Banka Havalesi", "Müşteri Çeki"}));
    EXPECT_EQ(Column(t, "TOTAL"), (QStringList{"100", "40", "100", "10", "20", "30"}));
    // The remaining count and total belong to the whole receipt and are repeated on each of the
    // six payment rows.
    EXPECT_EQ(Column(t, "REMAININSCNT"), QStringList(6, QStringLiteral("2")));
    EXPECT_EQ(Column(t, "REMAININSTOTAL"), QStringList(6, QStringLiteral("200")));
    EXPECT_EQ(V(P(r, "Fis_Bilgileri"), 0, "KASAISLEMNO").toString(), QStringLiteral("M-3"))
        << "the current collection row's number";
    const report::Pipeline &k = P(r, "Kalan_Taksit_Hareketleri");
    // States 1 and 2 have names. State 9 keeps its row with a blank name.
    EXPECT_EQ(Column(k, "DURUMU"), (QStringList{"Kapandı", "Yürürlükte", ""}));
    EXPECT_EQ(V(k, 1, "TAKSITTARIHI").toDateTime(), m_gun.addMonths(1));
    EXPECT_DOUBLE_EQ(V(k, 1, "KALAN_TUTAR").toDouble(), 100.0);
    EXPECT_EQ(tahsilatlar.RecNo(), 3) << "the caller's tables are only read";

    // Collection rows of other codes only: no row; no installments given.
    MemTable digerleri;
    // The structure is copied before the table is opened, and the rows of the source do not come
    // along.
    digerleri.CopyStructureFrom(tahsilatlar);
    digerleri.Open();
    digerleri.AppendRows(QList<QVariantList>{{3, 5.0, "X"}, {9, 1.0, "Y"}});
    // A null installment table is allowed and gives an empty pipeline.
    const TRaporTasarimi bos =
        TaksitTahsilatMakbuzuRaporu(Store(), 77, 0, digerleri, 0, nullptr, false);
    EXPECT_TRUE(P(bos, "Tahsilat_Bilgileri").rows.isEmpty());
    EXPECT_TRUE(P(bos, "Kalan_Taksit_Hareketleri").rows.isEmpty());

    // Without Turkish letters: the names, states and words fold, the
    // document's amount in words does not.
    const TRaporTasarimi katli =
        TaksitTahsilatMakbuzuRaporu(Store(), 77, 2, tahsilatlar, 200.0, &taksitler, true);
    const report::Pipeline &kt = P(katli, "Tahsilat_Bilgileri");
    EXPECT_EQ(V(kt, 5, "PAYMENT_TYPE").toString(), QStringLiteral("Musteri Ceki"));
    // The expected text is made by folding the amount in words, so the check does not depend on
    // the wording itself.
    EXPECT_EQ(V(kt, 0, "TOTALYAZI").toString(),
              TurkceKarakterleriDonustur(TutariDileGoreYaziyaCevir(100.0)));
    EXPECT_EQ(V(P(katli, "Kalan_Taksit_Hareketleri"), 1, "DURUMU").toString(),
              QStringLiteral("Yururlukte"));
    EXPECT_EQ(V(P(katli, "Fis_Bilgileri"), 0, "ISYERIADI").toString(),
              QStringLiteral("Kadikoy Sube"));
    EXPECT_EQ(V(P(katli, "Musteri_Bilgileri"), 0, "NAME_").toString(), QStringLiteral("Ayse"));
    // Code 2 in a document is the customer's cheque, the same name that code 7 has in an
    // installment collection.
    const qint64 f = Belge(m_gun, {{2, 10}});
    const TRaporTasarimi belge = BelgeOdemeMakbuzuRaporu(Store(), int(f), true);
    EXPECT_EQ(V(P(belge, "Fis_Bilgileri"), 0, "BELGE_TUTARIYAZI").toString(),
              TutariDileGoreYaziyaCevir(250.0))
        << "keeps its Turkish letters";
    EXPECT_EQ(V(P(belge, "Tahsilat_Bilgileri"), 0, "PAYMENT_TYPE").toString(),
              QStringLiteral("Musteri Ceki"));
}

TEST_P(Collections, ThePaymentsOfAPeriod)
{
    Musteri();
    const QDate gun(2026, 3, 5);
    // Three payments of one document, 100 + 100 + 50 = 250, stored before the earlier ones so that
    // the list has to sort by time.
    const qint64 uc =
        Belge(QDateTime(gun, QTime(14, 0)), {{0, 100}, {1, 100}, {14, 50}}, {{"NETTOTAL", 250.0}});
    // A document of another type without a customer card, for the type name and the null customer
    // name checked below.
    const qint64 sabah = Belge(QDateTime(gun, QTime(9, 0)), {{0, 70}},
                               {{"NETTOTAL", 70.0}, {"CUSTCARDNO", QString()}, {"TYPE_", 2}});
    // The period's ends are included; other documents are not listed.
    Belge(QDateTime(gun, QTime(0, 0)), {{0, 1}}, {{"NETTOTAL", 1.0}});
    Belge(QDateTime(gun, QTime(23, 59, 59)), {{0, 2}}, {{"NETTOTAL", 2.0}});
    // One second after the end of the period, so it must stay out.
    Belge(QDateTime(gun.addDays(1), QTime(0, 0)), {{0, 3}});
    // This row and the next two fall inside the period and are kept out by their cancel state or
    // by their type.
    Belge(QDateTime(gun, QTime(11, 0)), {{0, 4}}, {{"CANCELLED", 2}});
    Belge(QDateTime(gun, QTime(11, 0)), {{0, 5}}, {{"CANCELLED", 1}});
    Belge(QDateTime(gun, QTime(11, 0)), {{0, 6}}, {{"TYPE_", 8}});

    MemTable liste;
    ASSERT_TRUE(TahsilatListesiniOku(Store(), QDateTime(gun, QTime(0, 0)),
                                     QDateTime(gun, QTime(23, 59, 59)), liste));
    QStringList rows;
    double toplam = 0;
    // The table is walked with its own cursor: First, then Next until Eof.
    for (liste.First(); !liste.Eof(); liste.Next()) {
        rows << liste.FieldByName("TIME_").AsString() + QLatin1Char(' ') +
                    liste.FieldByName("PAYMENT_TYPE").AsString() + QLatin1Char(' ') +
                    liste.FieldByName("TOTAL").AsString();
        // NETTOTAL is the document's amount and is repeated on each of its payment rows.
        toplam += liste.FieldByName("NETTOTAL").AsFloat();
    }
    // Rows come in order of time. Code 14 has no name, which leaves two spaces between its time
    // and its amount.
    EXPECT_EQ(rows,
              (QStringList{"00:00:00 Nakit 1", "09:00:00 Nakit 70", "14:00:00 Nakit 100",
                           "14:00:00 Banka Kredi Kartı 100", "14:00:00  50", "23:59:59 Nakit 2"}));
    // 1 + 70 + 3 * 250 + 2 = 823, although the four listed documents together amount to 323.
    EXPECT_DOUBLE_EQ(toplam, 1 + 70 + 3 * 250 + 2) << "a document paid three times counts thrice";
    // Locate moves the cursor, and the field reads that follow apply to the row it found.
    ASSERT_TRUE(liste.Locate(QStringLiteral("LOGICALREF"), int(sabah)));
    EXPECT_EQ(liste.FieldByName("FISTIPI").AsString(),
              QStringLiteral("Perakende Satış İade Faturası"));
    // Without a customer the name is null, not an empty or blank text.
    EXPECT_TRUE(liste.FieldByName("CUSTOMERNAMESURNAME").IsNull());
    // DATE_ holds midnight of the day; the time of 09:00 is in TIME_.
    EXPECT_EQ(liste.FieldByName("DATE_").AsDateTime(), QDateTime(gun, QTime(0, 0)));
    // Three rows share this reference. The fields read here belong to the document, so it does not
    // matter which of them is found.
    ASSERT_TRUE(liste.Locate(QStringLiteral("LOGICALREF"), int(uc)));
    EXPECT_EQ(liste.FieldByName("CUSTOMERNAMESURNAME").AsString(), QStringLiteral("Ayşe Öztürk"));
    EXPECT_EQ(liste.FieldByName("CASHIERCODE").AsString(), QStringLiteral("K1"));
    EXPECT_EQ(liste.FieldByName("RECEIPTNR").AsString(), QStringLiteral("F-9"));

    // A period lacking an end and one whose ends are reversed are refused. The uyari flag tells
    // the two kinds apart: true for a blank date, false for the wrong order. Equal ends are
    // accepted.
    const struct
    {
        QDateTime ilk, son;
        const char *hata;
        bool uyari;
    } periods[] = {
        {{}, QDateTime(gun, QTime(9, 0)), "İlk tarih girilmelidir.", true},
        {QDateTime(gun, QTime(9, 0)), {}, "Son tarih girilmelidir.", true},
        {QDateTime(gun, QTime(10, 0)), QDateTime(gun, QTime(9, 0)),
         "İlk tarih son tarihten küçük veya eşit olmalıdır.", false},
        {QDateTime(gun, QTime(9, 0)), QDateTime(gun, QTime(9, 0)), "", false},
    };
    for (const auto &p : periods) {
        bool uyari = false;
        EXPECT_EQ(TahsilatDonemiHatasi(p.ilk, p.son, uyari), QString::fromUtf8(p.hata));
        // The flag is compared only when there is an error text to go with it.
        if (*p.hata) {
            EXPECT_EQ(uyari, p.uyari) << p.hata;
        }
    }
}

TEST_P(Collections, TheListScreenRefusesABadPeriodPrintsTheRowAndCloses)
{
    Musteri();
    // Dated with the test clock, because the screen opens with the period of the current day.
    const qint64 f = Belge(m_clock.Now(), {{0, 100}, {1, 150}});
    // The design row holds a typed null where the template would be, and the print still has to
    // show the receipt's data. As the only design of its type it prints without the chooser.
    Dizayn(3, QStringLiteral("Makbuz"), QVariant(QMetaType(QMetaType::QByteArray)));
    bool seen = false;
    // Kept apart from the handler below, because a failed ASSERT returns only from this lambda.
    // The handler can then still close the form, and the modal call does not hang.
    const auto checks = [&](TformPaymentsList *form) {
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Tahsilat Listesi"));
        EXPECT_EQ(form->dtIlkTarih->date(), m_clock.Now().date());
        EXPECT_EQ(form->tmIlkSaat->time(), QTime(0, 0));
        EXPECT_EQ(form->tmSonSaat->time(), QTime(23, 59, 59));
        EXPECT_EQ(form->dxMemLogView.RecordCount(), 0) << "empty until listed";
        // "Yazdır" on the empty list does nothing.
        form->lblButtons_YazdirClick();
        EXPECT_TRUE(form->isVisible());
        // 10:00 to 09:00 of one day.
        form->tmIlkSaat->setTime(QTime(10, 0));
        // The start time was moved to 10:00 just above, so the end now lies one hour before it.
        form->tmSonSaat->setTime(QTime(9, 0));
        form->lblButtons_ListeleClick();
        EXPECT_TRUE(
            m_messages.Saw(QStringLiteral("İlk tarih son tarihten küçük veya eşit olmalıdır.")));
        EXPECT_EQ(form->dxMemLogView.RecordCount(), 0);
        // The picker's minimum date counts as no date entered.
        form->dtIlkTarih->setDate(form->dtIlkTarih->minimumDate());
        form->lblButtons_ListeleClick();
        EXPECT_TRUE(m_messages.Saw(QStringLiteral("İlk tarih girilmelidir.")));
        // Brings back the full day before the list is read for real.
        form->dtIlkTarih->setDate(m_clock.Now().date());
        form->tmIlkSaat->setTime(QTime(0, 0));
        form->tmSonSaat->setTime(QTime(23, 59, 59));
        form->lblButtons_ListeleClick();
        // One row for each payment, so the single document gives two.
        ASSERT_EQ(form->dxMemLogView.RecordCount(), 2);
        EXPECT_EQ(form->findChild<QLabel *>(QStringLiteral("lblSatirSayisi"))->text(),
                  QStringLiteral("2"));
        // The document's 250,00 is added once for each of its two payment rows.
        EXPECT_EQ(form->findChild<QLabel *>(QStringLiteral("lblBelgeTutariToplami"))->text(),
                  QStringLiteral("500,00"));
        GridView *g = form->grdTahsilatlar;
        EXPECT_EQ(g->model()->headerData(g->model()->columnCount() - 1, Qt::Horizontal).toString(),
                  QStringLiteral("Önizleme"));
        // The row's preview, then its receipt.
        AnswerModalOf<TformFicheLinesPreview>([](TformFicheLinesPreview *p) {
            EXPECT_EQ(p->iFisReferansi > 0, true);
            p->reject();
        });
        // Opens the preview that the handler registered above closes. The list has to stay open
        // afterwards.
        form->OnizlemeClick();
        EXPECT_TRUE(form->isVisible());
        form->lblButtons_YazdirClick();
    };
    AnswerModalOf<TformPaymentsList>([&](TformPaymentsList *form) {
        seen = true;
        checks(form);
        // Printing normally closes the list. This keeps the test from hanging if it did not, or if
        // the checks ended early.
        if (form->isVisible())
            form->reject();
    });
    TformPaymentsList::TahsilatListesi();
    EXPECT_TRUE(seen);
    const QStringList texts = BasilanMetinler();
    ASSERT_EQ(texts.size(), 1);
    // The receipt covers the whole document: both payments are printed although a single list row
    // was current.
    for (const char *part : {"Ayşe", "Nakit", "100,00", "Banka Kredi Kartı", "150,00", "250,00"})
        EXPECT_TRUE(texts.first().contains(QString::fromUtf8(part)))
            << part << " in " << S(texts.first());
    (void)f;
}

TEST_P(Collections, TheSearchScreensPrintTheReceiptOfTheFoundDocument)
{
    Musteri();
    // Two different numbers are stored on purpose: the first screen finds the document by 12, the
    // reprint screen by F-12.
    Belge(m_clock.Now(), {{0, 40}}, {{"FICHENO", 12}, {"RECEIPTNR", "F-12"}});
    Dizayn(3, QStringLiteral("Makbuz"), QVariant(QMetaType(QMetaType::QByteArray)));

    // "Tahsilat Yazdır": the receipt number before the invoice number.
    bool seen = false;
    AnswerModalOf<TformPaymentPrint>([&](TformPaymentPrint *form) {
        seen = true;
        // The screen opens with the number of the last receipt already shown.
        EXPECT_EQ(form->edtSonFisNo->text(), QStringLiteral("12"));
        EXPECT_TRUE(form->frmKeyboard1->isVisible()) << "the keyboard is always shown";
        form->edtFaturaNo->setText(QStringLiteral("YOK"));
        // The search by this invoice number finds nothing; the message appears and the form stays
        // open for another try.
        form->lblButtons_TamamClick();
        EXPECT_TRUE(
            m_messages.Saw(QStringLiteral("Aranan fiş bulunamadı veya fiş başka kasaya ait.")));
        // The invoice number still holds the value that found nothing, so a hit here shows that
        // the receipt number is looked at first.
        form->edtFisNo->setText(QStringLiteral("12"));
        form->lblButtons_TamamClick();
        if (form->isVisible())
            form->reject();
    });
    EXPECT_TRUE(TformPaymentPrint::TahsilatYazdir());
    EXPECT_TRUE(seen);
    ASSERT_EQ(BasilanMetinler().size(), 1);
    EXPECT_TRUE(BasilanMetinler().first().contains(QStringLiteral("40,00")));

    // "Son Tahsilatlar" closes the search screen with the list.
    seen = false;
    // Both handlers are needed before the call, since the list opens on top of the search screen
    // while the second handler is still running.
    AnswerModalOf<TformPaymentsList>([](TformPaymentsList *list) { list->reject(); });
    AnswerModalOf<TformPaymentPrint>([&](TformPaymentPrint *form) {
        Tap(form, "lblButtons_SonTahsilatlar");
        // Read after the list has closed; the search screen has to be gone by then without a
        // reject of its own.
        seen = !form->isVisible();
        if (!seen)
            form->reject();
    });
    TformPaymentPrint::TahsilatYazdir();
    EXPECT_TRUE(seen);

    // The reprint screen turned to collections, opened by its class name.
    std::unique_ptr<QWidget> made(FormBulVeyaOlustur(QStringLiteral("TformLastPaymentPrint")));
    ASSERT_NE(made, nullptr);
    // The form is created by name as a plain QWidget, so its real type is checked before use.
    // `made` keeps the ownership and `form` just points to it.
    auto *form = qobject_cast<TformLastPaymentPrint *>(made.get());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Tahsilat Yazdır"));
    AnswerModalOf<TformLastPaymentPrint>([](TformLastPaymentPrint *f) {
        // This screen takes the document's receipt number, F-12, where the first one took 12.
        f->edtBelgeNo->setText(QStringLiteral("F-12"));
        f->lblButtons_TamamClick();
        if (f->isVisible())
            f->reject();
    });
    form->exec();
    // One print from the first search and one from this screen. The visit to the list in between
    // printed nothing.
    EXPECT_EQ(BasilanMetinler().size(), 2);
    EXPECT_EQ(BekleyenFisBaskiSayisi(), 0) << "no receipt copy";
}

TEST_P(Collections, TheListTakesItsPeriodFromTheSolarPickers)
{
    Musteri();
    Belge(m_clock.Now(), {{0, 100}});
    // Set before the form is opened, because it decides which pair of date pickers is shown.
    Session().CALENDARTYPE = 2;
    bool seen = false;
    const auto checks = [&](TformPaymentsList *form) {
        EXPECT_FALSE(form->dtIlkTarih->isVisible());
        EXPECT_TRUE(form->dtSolarIlkTarih->isVisible());
        // The solar picker starts on the current day; converted back, it must give the same
        // Gregorian date.
        EXPECT_EQ(form->dtSolarIlkTarih->ShamsiToGregorian(), m_clock.Now().date());
        form->lblButtons_ListeleClick();
        EXPECT_EQ(form->dxMemLogView.RecordCount(), 1);
        // An unreadable solar date is a blank one.
        form->dtSolarSonTarih->setText(QString());
        // The first date is still valid, so the message can only concern the last one.
        form->lblButtons_ListeleClick();
        EXPECT_TRUE(m_messages.Saw(QStringLiteral("Son tarih girilmelidir.")));
        // The row listed a moment ago is gone: a refused period leaves the list empty instead of
        // showing old rows.
        EXPECT_EQ(form->dxMemLogView.RecordCount(), 0);
    };
    // As in the other list test, the checks run in their own lambda so that the form is closed
    // whatever they find.
    AnswerModalOf<TformPaymentsList>([&](TformPaymentsList *form) {
        seen = true;
        checks(form);
        form->reject();
    });
    TformPaymentsList::TahsilatListesi();
    EXPECT_TRUE(seen);
}

RUVO_ENGINE_TEST_SUITE(Collections);
