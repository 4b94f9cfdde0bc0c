/*
 * Checks the report data and the printed output of the installment agreement and of the customer's
 * installment statement. The fixture inserts one customer and one sale whose amounts, dates and
 * duplicate rows are chosen so that a wrong filter, join or sort order changes an expected value.
 * The first tests build a report from a sale or customer number and read its named pipelines
 * through two lookup helpers. The last two drive the modal dialogs and search the text of the
 * resulting PDFs. Dialog answers are registered before the call that opens the dialog, because
 * that call blocks.
 */
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

#include "AgreementForms.h"
#include "AmountWords.h"
#include "GridView.h"
#include "LabelButton.h"
#include "ModalHelpers.h"
#include "PrintMenu.h"
#include "PrintingFixture.h"
#include "RoutinesNumbers.h"
#include "RoutinesText.h"
#include "UnitAgreementPrint.h"
#include "UnitPrintMenu.h"
#include "UnitUserReportsList.h"
#include "memdata/MemTable.h"

// The installment agreement of a past sale and the installment statement of
// a customer: their pipelines on both engines, and their prints on the
// built-in layouts, read back from the PDFs.

namespace {

// Converts to std::string, which gtest can stream into a failure message.
std::string S(const QString &s)
{
    return s.toStdString();
}

// The bodies run once per database engine, so an expected value here has to hold on both.
class Agreement : public PrintingTest
{
protected:
    void SetUp() override
    {
        PrintingTest::SetUp();
        BaskiEkranlariniKaydet();
        // The amount writers have to be registered before a test asks for an amount in words; the
        // expected texts are computed through them as well.
        TutarYazicilariniKaydet();
        // K1 is also the code of the user and the cashier code of the sale that Satis() inserts.
        Session().CashierCode = QStringLiteral("K1");
    }

    // Midnight of a day in 2026; the fixed year keeps the expected dates independent of the day
    // the tests run.
    static QDateTime Gun(int month, int day)
    {
        return QDateTime(QDate(2026, month, day), QTime(0, 0));
    }

    // The customer with two references in slot 1, one in slot 2, none in
    // slot 3, and a reference of another kind.
    qint64 Musteri()
    {
        Insert("BV_CITY", {{"COUNTRYCODE", "TR"}, {"CODE", "34"}, {"NAME_", "İstanbul"}});
        Insert("BV_TOWN",
               {{"COUNTRYCODE", "TR"}, {"CITYCODE", "34"}, {"CODE", "KDK"}, {"NAME_", "Kadıköy"}});
        Insert("BV_CITY", {{"COUNTRYCODE", "TR"}, {"CODE", "06"}, {"NAME_", "Ankara"}});
        // The second address has a city but no town code, so CITYNAME2 resolves to Ankara while
        // TOWNNAME2 has to stay null.
        const qint64 c = Insert("BV_CUSTOMER", {{"CARDNO", "C100"},
                                                {"NAME_", "Ayşe"},
                                                {"SURNAME", "Öztürk"},
                                                {"ADDR", "Moda Cad. 5"},
                                                {"COUNTRYCODE", "TR"},
                                                {"CITYCODE", "34"},
                                                {"TOWNCODE", "KDK"},
                                                {"COUNTRYCODE2", "TR"},
                                                {"CITYCODE2", "06"},
                                                {"TCNO", "12345678901"},
                                                {"BIRTHDATE", Gun(1, 2)},
                                                {"JOB", "Öğretmen"}});
        Insert("BV_CUSREFERENCE", {{"CUSTOMERREF", c},
                                   {"TYPE_", 1},
                                   {"LINENR", 1},
                                   {"NAME", "Eski"},
                                   {"SURNAME", "Ref"}});
        // Same customer, kind and slot as the row before it; the later insert is the one the
        // report is expected to show.
        Insert("BV_CUSREFERENCE", {{"CUSTOMERREF", c},
                                   {"TYPE_", 1},
                                   {"LINENR", 1},
                                   {"NAME", "Yeni"},
                                   {"SURNAME", "Çelik"},
                                   {"MOBILETEL", "5551"}});
        Insert("BV_CUSREFERENCE", {{"CUSTOMERREF", c},
                                   {"TYPE_", 1},
                                   {"LINENR", 2},
                                   {"NAME", "İkinci"},
                                   {"SURNAME", "Kişi"}});
        // Kind 2 in slot 3: a query that ignored TYPE_ would show this row as the third reference.
        Insert("BV_CUSREFERENCE",
               {{"CUSTOMERREF", c}, {"TYPE_", 2}, {"LINENR", 3}, {"NAME", "Başka"}});
        return c;
    }

    // A sale of the customer: an item line, an order line, a cancel and a
    // discount; cash, a card with its bank account and an installment row;
    // three plan rows (two on one date), two installment lines, guarantors.
    qint64 Satis(const QString &card = QStringLiteral("C100"))
    {
        Insert("BV_USERS", {{"CODE", "K1"}, {"NAME", "Kasiyer Bir"}, {"TYPE_", 2}});
        Insert("BV_ITEMS", {{"ITEMREF", 7}, {"ITEMCODE", "M7"}, {"ITEMNAME", "Şeker"}});
        // A second row for item 7: a plain join on ITEMREF would print the sale line twice.
        Insert("BV_ITEMS", {{"ITEMREF", 7}, {"ITEMCODE", "M7"}, {"ITEMNAME", "Şeker (eski)"}});
        Insert("BV_ITEMS", {{"ITEMREF", 8}, {"ITEMCODE", "M8"}, {"ITEMNAME", "Buzdolabı"}});
        // CARDREF 3 is the value the card payment carries in BNACCREF, which is how that payment
        // gets the bank code BNK1.
        Insert("BV_CARDS", {{"TYPE_", 4}, {"CODE", "BNK1"}, {"NAME", "Ziraat"}, {"CARDREF", 3}});
        Insert("BV_HEADER", {{"TYPE_", 0}, {"EXP1", "BREVON MAĞAZA"}});
        Insert("BV_HEADER", {{"TYPE_", 2}, {"DESCRIPTION", "Teşekkürler"}});
        const qint64 f =
            Insert("BV_STFICHE", {{"TYPE_", 0},
                                  {"CANCELLED", 0},
                                  {"DATE_", QDateTime(QDate(2026, 3, 5), QTime(11, 0))},
                                  {"CUSTCARDNO", card},
                                  {"CASHIERCODE", "K1"},
                                  {"KSCODE", "01"},
                                  {"DOCNO", "BLG-1"},
                                  {"RECEIPTNR", "F-1"},
                                  {"FICHEBARCODE", "7001"},
                                  {"NETTOTAL", 1250.0}});
        // Splits a total that includes 20 percent tax: 1200 gives a base of 1000 and a tax of 200.
        const auto line = [&](int type, int item, double total) {
            Insert("BV_STLINE", {{"STFICHEREF", f},
                                 {"LINETYPE", type},
                                 {"ITEMREF", item},
                                 {"NETAMOUNT", 1.0},
                                 {"PRICE", total},
                                 {"TOTAL", total},
                                 {"VATMATRAH", total / 1.2},
                                 {"VATAMNT", total - total / 1.2},
                                 {"UNITCODE", "ADET"}});
        };
        line(0, 7, 50.0);
        line(3, 8, 1200.0);
        // This line and the next have kinds that must not appear among the agreement's item lines.
        line(1, 7, 50.0);
        line(2, 0, 5.0);
        Insert("BV_STPAYMENT", {{"STFICHEREF", f}, {"TYPE_", 0}, {"TOTAL", 100.0}});
        Insert("BV_STPAYMENT", {{"STFICHEREF", f}, {"TYPE_", 1}, {"TOTAL", 50.0}, {"BNACCREF", 3}});
        Insert("BV_STPAYMENT", {{"STFICHEREF", f}, {"TYPE_", 9000}, {"TOTAL", 1100.0}});
        // June is inserted before April, so the installment numbers come out right only if the
        // rows are sorted by due date.
        Insert("BV_PAYTRANS",
               {{"STFICHEREF", f}, {"CASHTYPE", 6}, {"TOTAL", 300.0}, {"DUEDATE", Gun(6, 5)}});
        Insert("BV_PAYTRANS",
               {{"STFICHEREF", f}, {"CASHTYPE", 6}, {"TOTAL", 400.0}, {"DUEDATE", Gun(4, 5)}});
        // Equal to the row before in date and amount; the two must stay separate installments and
        // not be merged.
        Insert("BV_PAYTRANS",
               {{"STFICHEREF", f}, {"CASHTYPE", 6}, {"TOTAL", 400.0}, {"DUEDATE", Gun(4, 5)}});
        // Another cash kind: counting it would make the installment total 1199 instead of 1100.
        Insert("BV_PAYTRANS",
               {{"STFICHEREF", f}, {"CASHTYPE", 1}, {"TOTAL", 99.0}, {"DUEDATE", Gun(3, 5)}});
        // May before April, again so that a missing sort shows.
        Insert("BV_INSTALLLINE", {{"STFICHEREF", f}, {"TOTAL", 550.0}, {"DUEDATE", Gun(5, 1)}});
        Insert("BV_INSTALLLINE", {{"STFICHEREF", f}, {"TOTAL", 550.0}, {"DUEDATE", Gun(4, 1)}});
        Insert("BV_STFICHERELATION",
               {{"STFICHEREF", f}, {"TYPE_", 1}, {"NAME_", "Kefil"}, {"SURNAME", "Şahin"}});
        // Not kind 1, so it must not be listed as a guarantor.
        Insert("BV_STFICHERELATION", {{"STFICHEREF", f}, {"TYPE_", 2}, {"NAME_", "Değil"}});
        return f;
    }

    // Looks a pipeline up by name. A missing one records a failure and gives a shared empty
    // pipeline, so the test goes on without dereferencing null. Keep the report in a local
    // variable for as long as the returned reference is used.
    static const report::Pipeline &P(const TRaporTasarimi &r, const char *name)
    {
        const report::Pipeline *p = r.Veri.Find(QLatin1String(name));
        EXPECT_NE(p, nullptr) << name;
        static const report::Pipeline bos;
        return p ? *p : bos;
    }
    // Reads one cell by field name. An unknown field fails the test, but a row past the end just
    // gives a null value, so assert the row count before relying on isNull().
    static QVariant V(const report::Pipeline &p, int row, const char *field)
    {
        const int f = p.FieldIndex(QLatin1String(field));
        EXPECT_GE(f, 0) << S(p.name) << "." << field;
        return row < p.rows.size() && f >= 0 ? p.rows.at(row).at(f) : QVariant();
    }

    // Installments as the installment operations screen holds them.
    static void Taksitler(MemTable &t,
                          std::initializer_list<std::tuple<int, double, double, int>> rows)
    {
        // Adds the columns itself, so it needs a fresh table. Each tuple is day, amount, paid and
        // state; the month goes up by one per row from January and the remainder is amount minus
        // paid. As a second row, {5, 200, 50, 2} falls on 5 February with 150 left.
        t.AddField(QStringLiteral("TAKSITTARIHI"), FieldType::DateTime);
        t.AddField(QStringLiteral("TUTAR"), FieldType::Float);
        t.AddField(QStringLiteral("ODENEN_TUTAR"), FieldType::Float);
        t.AddField(QStringLiteral("IADE_TUTAR"), FieldType::Float);
        t.AddField(QStringLiteral("KALAN_TUTAR"), FieldType::Float);
        t.AddField(QStringLiteral("FATURAFISNO"), FieldType::String, 20);
        t.AddField(QStringLiteral("DURUMU"), FieldType::Integer);
        // Opened even when no rows follow, which gives an empty but usable list.
        t.Open();
        int month = 1;
        for (const auto &[day, amount, paid, state] : rows)
            t.AppendRows(QList<QVariantList>{{Gun(month++, day), amount, paid, 0.0, amount - paid,
                                              QStringLiteral("F-1"), state}});
    }
};

} // namespace

// Checks the payment plan variant pipeline by pipeline, then builds the same sale again from the
// installment lines.
TEST_P(Agreement, ThePipelinesOfTheAgreement)
{
    Musteri();
    const qint64 f = Satis();
    const TRaporTasarimi r = SozlesmeRaporu(Store(), int(f), TTaksitKaynagi::OdemePlani, false);
    EXPECT_EQ(r.FormAdi, QStringLiteral("TformAgreementDesign"));
    EXPECT_FALSE(r.Yerlesik.bands.empty()) << "the built-in layout";

    const report::Pipeline &m = P(r, "Musteri_Bilgileri");
    EXPECT_EQ(m.fields.size(), 46 + 8);
    // These lines pin the field order: the first reference starts at index 19 and the second at
    // 28, so one reference takes nine fields.
    EXPECT_EQ(m.fields.at(19).name, QStringLiteral("REF_NAME"));
    EXPECT_EQ(m.fields.at(19).alias, QStringLiteral("Referans Adı"));
    EXPECT_EQ(m.fields.at(28).alias, QStringLiteral("2. Referans Adı"));
    EXPECT_EQ(m.fields.at(45).name, QStringLiteral("TOWNNAME2"));
    ASSERT_EQ(m.rows.size(), 1);
    EXPECT_EQ(V(m, 0, "NAME_").toString(), QStringLiteral("Ayşe"));
    EXPECT_EQ(V(m, 0, "REF_NAME").toString(), QStringLiteral("Yeni")) << "the newer of slot 1";
    EXPECT_EQ(V(m, 0, "REF_MOBILETEL").toString(), QStringLiteral("5551"));
    EXPECT_EQ(V(m, 0, "REF2_NAME").toString(), QStringLiteral("İkinci"));
    EXPECT_TRUE(V(m, 0, "REF3_NAME").isNull()) << "no reference of kind 1 in slot 3";
    EXPECT_EQ(V(m, 0, "CITYNAME").toString(), QStringLiteral("İstanbul"));
    EXPECT_EQ(V(m, 0, "TOWNNAME").toString(), QStringLiteral("Kadıköy"));
    EXPECT_EQ(V(m, 0, "CITYNAME2").toString(), QStringLiteral("Ankara"));
    EXPECT_TRUE(V(m, 0, "TOWNNAME2").isNull());
    EXPECT_EQ(V(m, 0, "JOB").toString(), QStringLiteral("Öğretmen"));

    const report::Pipeline &l = P(r, "Fis_Bilgileri");
    EXPECT_EQ(l.fields.size(), 19);
    // Four lines were inserted; the cancel and the discount drop out and the other two keep their
    // insert order.
    ASSERT_EQ(l.rows.size(), 2) << "sale and order lines, an item of two rows once";
    EXPECT_EQ(V(l, 0, "ITEMNAME").toString(), QStringLiteral("Şeker"));
    EXPECT_EQ(V(l, 1, "ITEMNAME").toString(), QStringLiteral("Buzdolabı"));
    EXPECT_DOUBLE_EQ(V(l, 1, "NETTOTAL").toDouble(), 1200.0);
    EXPECT_EQ(V(l, 0, "CASHIERNAME").toString(), QStringLiteral("Kasiyer Bir"));
    EXPECT_EQ(V(l, 0, "BELGE_NO").toString(), QStringLiteral("BLG-1"));
    EXPECT_EQ(V(l, 0, "BELGE_TUTARIYAZI").toString(), TutariDileGoreYaziyaCevir(1250.0));
    // The expected text above comes from the same function, so two empty strings would match; this
    // check rules that out.
    EXPECT_FALSE(V(l, 0, "BELGE_TUTARIYAZI").toString().isEmpty());

    const report::Pipeline &p = P(r, "Pesinat_Bilgileri");
    ASSERT_EQ(p.rows.size(), 3);
    EXPECT_EQ(V(p, 0, "PAYMENT_TYPE").toString(), QStringLiteral("Nakit"));
    EXPECT_EQ(V(p, 1, "PAYMENT_TYPE").toString(), QStringLiteral("Banka Kredi Kartı"));
    EXPECT_EQ(V(p, 1, "BNACCCODE").toString(), QStringLiteral("BNK1"));
    EXPECT_EQ(V(p, 2, "PAYMENT_TYPE").toString(), QString()) << "the installment row has no name";
    EXPECT_TRUE(V(p, 0, "BNACCCODE").isNull());
    // The sum of the three payments, 100 + 50 + 1100, is repeated on each row.
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(V(p, i, "SUMTOTAL").toDouble(), 1250.0) << i;
    EXPECT_EQ(V(p, 0, "SUMTOTALYAZI").toString(), TutariDileGoreYaziyaCevir(1250.0));

    const report::Pipeline &t = P(r, "Taksit_Bilgileri");
    ASSERT_EQ(t.rows.size(), 3) << "the plan rows of kind 6";
    const char *nos[] = {"1.Taksit", "2.Taksit", "3.Taksit"};
    // In due date order: the two April rows of 400, then the June row of 300.
    const double tutarlar[] = {400, 400, 300};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(V(t, i, "TAKSIT_NO").toString(), QString::fromLatin1(nos[i]));
        EXPECT_EQ(V(t, i, "LINENR").toLongLong(), i + 1);
        EXPECT_DOUBLE_EQ(V(t, i, "TOTAL").toDouble(), tutarlar[i]);
        EXPECT_DOUBLE_EQ(V(t, i, "TOPLAM_TAKSIT_TUTARI").toDouble(), 1100.0);
        EXPECT_EQ(V(t, i, "TOPLAM_TAKSIT_SAYISI").toInt(), 3);
    }
    EXPECT_EQ(V(t, 2, "DUEDATE").toDateTime().date(), QDate(2026, 6, 5));
    EXPECT_EQ(V(t, 0, "TOPLAM_TAKSIT_TUTARIYAZI").toString(), TutariDileGoreYaziyaCevir(1100.0));

    const report::Pipeline &k = P(r, "Satisa_Ozel_Kefil_Bilgileri");
    ASSERT_EQ(k.rows.size(), 1);
    EXPECT_EQ(V(k, 0, "SURNAME").toString(), QStringLiteral("Şahin"));
    // The header and footer texts come from the BV_HEADER rows of TYPE_ 0 and 2.
    EXPECT_EQ(V(P(r, "Fis_Basligi_Bilgileri"), 0, "EXP1").toString(),
              QStringLiteral("BREVON MAĞAZA"));
    EXPECT_EQ(V(P(r, "Fis_Sonu_Bilgileri"), 0, "DESCRIPTION").toString(),
              QStringLiteral("Teşekkürler"));

    // The installment sale screen's kind reads the installment lines.
    const TRaporTasarimi i =
        SozlesmeRaporu(Store(), int(f), TTaksitKaynagi::TaksitSatirlari, false);
    // Two rows instead of three show that the source changed, and the April row comes first
    // although May was inserted before it.
    const report::Pipeline &it = P(i, "Taksit_Bilgileri");
    ASSERT_EQ(it.rows.size(), 2);
    EXPECT_EQ(V(it, 0, "DUEDATE").toDateTime().date(), QDate(2026, 4, 1));
    EXPECT_DOUBLE_EQ(V(it, 1, "TOPLAM_TAKSIT_TUTARI").toDouble(), 1100.0);
    // Building the two reports must not raise a message; if one was raised, its text appears in
    // the failure.
    EXPECT_TRUE(m_messages.All().isEmpty()) << S(m_messages.Texts().join(QLatin1Char('|')));
}

TEST_P(Agreement, WithoutCustomerOrInstallmentsThosePipelinesAreEmpty)
{
    Musteri();
    // An empty card number and one that matches no customer must behave alike. Satis() runs twice,
    // so in the second round the item, cashier and header rows exist in duplicate and the sale
    // still has to give two lines.
    for (const QString &card : {QString(), QStringLiteral("YOK")}) {
        const qint64 f = Satis(card);
        Query q(Store());
        // Only the plan rows go. The installment lines stay, so the empty list also shows that the
        // payment plan kind does not fall back on them.
        ASSERT_TRUE(q.ExecSql(QStringLiteral("DELETE FROM BV_PAYTRANS WHERE STFICHEREF = :F"),
                              {{QStringLiteral("F"), f}}));
        const TRaporTasarimi r = SozlesmeRaporu(Store(), int(f), TTaksitKaynagi::OdemePlani, false);
        EXPECT_TRUE(P(r, "Musteri_Bilgileri").rows.isEmpty()) << S(card);
        EXPECT_TRUE(P(r, "Taksit_Bilgileri").rows.isEmpty()) << S(card);
        EXPECT_EQ(P(r, "Fis_Bilgileri").rows.size(), 2);
    }
    // A sale number that was never inserted. P() fails on a missing pipeline, so the loop below
    // proves that each one is present but has no rows.
    const TRaporTasarimi bos =
        SozlesmeRaporu(Store(), 987654, TTaksitKaynagi::TaksitSatirlari, false);
    for (const char *n : {"Musteri_Bilgileri", "Fis_Bilgileri", "Pesinat_Bilgileri",
                          "Taksit_Bilgileri", "Satisa_Ozel_Kefil_Bilgileri"})
        EXPECT_TRUE(P(bos, n).rows.isEmpty()) << n;
}

// The last argument asks for folding, which has to reach the customer, reference, item, payment,
// guarantor and amount texts alike.
TEST_P(Agreement, WithoutTurkishLettersTheTextsFold)
{
    Musteri();
    const qint64 f = Satis();
    const TRaporTasarimi r = SozlesmeRaporu(Store(), int(f), TTaksitKaynagi::OdemePlani, true);
    const report::Pipeline &m = P(r, "Musteri_Bilgileri");
    ASSERT_EQ(m.rows.size(), 1);
    EXPECT_EQ(V(m, 0, "NAME_").toString(), QStringLiteral("Ayse"));
    EXPECT_EQ(V(m, 0, "REF_SURNAME").toString(), QStringLiteral("Celik"));
    EXPECT_EQ(V(m, 0, "CITYNAME").toString(), QStringLiteral("Istanbul"));
    // A date field must come through the folding still as a date.
    EXPECT_EQ(V(m, 0, "BIRTHDATE").toDateTime().date(), QDate(2026, 1, 2));
    EXPECT_EQ(V(P(r, "Fis_Bilgileri"), 0, "ITEMNAME").toString(), QStringLiteral("Seker"));
    EXPECT_EQ(V(P(r, "Pesinat_Bilgileri"), 1, "PAYMENT_TYPE").toString(),
              QStringLiteral("Banka Kredi Karti"));
    EXPECT_EQ(V(P(r, "Satisa_Ozel_Kefil_Bilgileri"), 0, "SURNAME").toString(),
              QStringLiteral("Sahin"));
    const QString yazi = V(P(r, "Taksit_Bilgileri"), 0, "TOPLAM_TAKSIT_TUTARIYAZI").toString();
    EXPECT_EQ(yazi, TurkceKarakterleriDonustur(TutariDileGoreYaziyaCevir(1100.0)));
    // The expected value went through the same folding function, so this loop checks on its own
    // that no Turkish letter is left.
    for (const QChar c : yazi)
        EXPECT_FALSE(QStringLiteral("ÇÖÜĞİŞçöüğış").contains(c)) << S(yazi);
}

TEST_P(Agreement, TheStatementOfAllAndOfTheOpenInstallments)
{
    const qint64 c = Musteri();
    MemTable tumu, acik, bos;
    // Totals 100 + 200 + 300 + 50 = 650, paid 100 + 50 = 150, remaining 500.
    Taksitler(tumu, {{5, 100, 100, 1}, {5, 200, 50, 2}, {5, 300, 0, 3}, {5, 50, 0, 4}});
    // The same rows without the closed one: 550 in total, 50 paid, and still 500 remaining because
    // the closed row had nothing left.
    Taksitler(acik, {{5, 200, 50, 2}, {5, 300, 0, 3}, {5, 50, 0, 4}});
    Taksitler(bos, {});
    const TRaporTasarimi r = TaksitDokumuRaporu(Store(), int(c), tumu, acik, false);
    EXPECT_EQ(P(r, "Musteri_Bilgileri").rows.size(), 1);
    EXPECT_EQ(V(P(r, "Musteri_Bilgileri"), 0, "REF_NAME").toString(), QStringLiteral("Yeni"));
    const report::Pipeline &t = P(r, "Taksit_Bilgileri");
    const report::Pipeline &k = P(r, "Kalan_Taksit_Bilgileri");
    EXPECT_EQ(t.fields.size(), 19);
    ASSERT_EQ(t.rows.size(), 4);
    ASSERT_EQ(k.rows.size(), 3);
    // The names expected for states 1 to 3; state 4 has none and gives an empty text.
    const char *durumlar[] = {"Kapandı", "Yürürlükte", "Devam Ediyor", ""};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(V(t, i, "STATUS").toString(), QString::fromUtf8(durumlar[i])) << i;
        EXPECT_DOUBLE_EQ(V(t, i, "SUMMARYTOTAL").toDouble(), 650.0);
        EXPECT_DOUBLE_EQ(V(t, i, "SUMMARYPAID").toDouble(), 150.0);
        EXPECT_DOUBLE_EQ(V(t, i, "SUMMARYREMAIN").toDouble(), 500.0);
        EXPECT_EQ(V(t, i, "INSTALLMENTCNT").toInt(), 4);
    }
    EXPECT_EQ(V(t, 1, "DUEDATE").toDateTime().date(), QDate(2026, 2, 5));
    EXPECT_DOUBLE_EQ(V(t, 1, "TOTALREMAIN").toDouble(), 150.0);
    EXPECT_EQ(V(t, 1, "TOTALPAIDYAZI").toString(), TutariDileGoreYaziyaCevir(50.0));
    EXPECT_EQ(V(t, 0, "SUMMARYREMAINYAZI").toString(), TutariDileGoreYaziyaCevir(500.0));
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(V(k, i, "SUMMARYTOTAL").toDouble(), 550.0) << "its own table's sum";
        EXPECT_DOUBLE_EQ(V(k, i, "SUMMARYREMAIN").toDouble(), 500.0);
        EXPECT_EQ(V(k, i, "INSTALLMENTCNT").toInt(), 3);
    }
    EXPECT_EQ(tumu.RecordCount(), 4) << "the tables are only read";

    // All closed: the open list is empty; folded texts without Turkish letters.
    const TRaporTasarimi kapali = TaksitDokumuRaporu(Store(), int(c), tumu, bos, true);
    EXPECT_TRUE(P(kapali, "Kalan_Taksit_Bilgileri").rows.isEmpty());
    EXPECT_EQ(V(P(kapali, "Taksit_Bilgileri"), 1, "STATUS").toString(),
              QStringLiteral("Yururlukte"));
    EXPECT_EQ(V(P(kapali, "Musteri_Bilgileri"), 0, "SURNAME").toString(), QStringLiteral("Ozturk"));
    // An unknown customer: no customer row, the lists still fill.
    const TRaporTasarimi yok = TaksitDokumuRaporu(Store(), 999999, tumu, acik, false);
    EXPECT_TRUE(P(yok, "Musteri_Bilgileri").rows.isEmpty());
    EXPECT_EQ(P(yok, "Taksit_Bilgileri").rows.size(), 4);
}

// Prints one sale through the dialog for three screen kinds. The kind decides which installment
// table is read and whether there is a print at all.
TEST_P(Agreement, TheScreenPrintsTheAgreementByTheScreenKindOnTheBuiltInLayout)
{
    Musteri();
    Satis();
    // A design row without a template prints the form's own layout.
    Dizayn(5, QStringLiteral("Sözleşme"), QVariant(QMetaType(QMetaType::QByteArray)));
    // The amount tells the sources apart: 400,00 is a row of the payment plan, 550,00 a row of the
    // installment lines.
    const struct
    {
        TEkranTipi tip;
        const char *taksit;
        bool basilir;
    } cases[] = {{etNormalSatis, "400,00", true},
                 {etTaksitliSatis, "550,00", true},
                 {etKantinSatis, "", false}};
    // The list of printed texts grows over the rounds, so each count is compared with the one
    // before.
    int onceki = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.tip));
        bool seen = false;
        const auto checks = [&](TformLastDocPrint *form) {
            EXPECT_EQ(form->windowTitle(), QStringLiteral("Sözleşme Yazdır"));
            EXPECT_EQ(form->objectName(), QStringLiteral("formAgreementPrint"));
            EXPECT_FALSE(form->MemoAciklama->isVisible());
            EXPECT_EQ(form->qryLastDocuments.RecordCount(), 1);
            GridView *g = form->grdSonFisler;
            EXPECT_EQ(g->FieldOfColumn(7), QStringLiteral("NETTOTAL")) << "no display rate";
            // The barcode Satis() gave the sale; it is filled in before the confirming click,
            // which works on the chosen sale.
            form->edtFisBarkodu->setText(QStringLiteral("7001"));
        };
        // Registered before SozlesmeYazdir(), which does not return while its dialog is open.
        AnswerModalOf<TformLastDocPrint>([&](TformLastDocPrint *form) {
            seen = true;
            checks(form);
            form->lblButtons_TamamClick();
            // A dialog still open after the click is rejected, so that the modal call can return
            // and the loop can go on.
            if (form->isVisible())
                form->reject();
        });
        // True is expected for the canteen kind too, although it prints nothing.
        EXPECT_TRUE(TformAgreementPrint::SozlesmeYazdir(c.tip));
        // Without this, a dialog that never opened would leave its checks unrun and unnoticed.
        EXPECT_TRUE(seen);
        const QStringList texts = BasilanMetinler();
        ASSERT_EQ(texts.size(), onceki + (c.basilir ? 1 : 0));
        // With no new print, the last text would be that of the previous kind.
        if (!c.basilir)
            continue;
        const QString &t = texts.last();
        // The total 1.100,00 and its words hold for both sources, 400 + 400 + 300 and 550 + 550;
        // only the row amount differs per case.
        for (const QString &part :
             {QStringLiteral("Ayşe"), QStringLiteral("Öztürk"), QStringLiteral("Yeni"),
              QStringLiteral("1.Taksit"), QStringLiteral("2.Taksit"), QString::fromUtf8(c.taksit),
              QStringLiteral("1.100,00"), QStringLiteral("Kefil"),
              TutariDileGoreYaziyaCevir(1100.0).simplified().left(20)})
            EXPECT_TRUE(t.contains(part)) << S(part) << " in " << S(t);
        onceki = int(texts.size());
    }
}

TEST_P(Agreement, TheStatementPrintsFromThePrintMenu)
{
    const qint64 c = Musteri();
    Dizayn(15, QStringLiteral("Döküm"), QVariant(QMetaType(QMetaType::QByteArray)));
    MemTable taksitler;
    Taksitler(taksitler, {{5, 100, 100, 1}, {9, 250, 0, 2}});
    // Keeps the default menu environment and replaces just the installment screen, so the customer
    // and the table come from the test.
    TYazdirmaMenusuEkrani e = TformPrintMenu::VarsayilanEkran();
    // Hands out a pointer to the local table, which therefore has to outlive menu.exec().
    e.TaksitIslemleriEkrani = [&](int &musteri, const MemTable *&t) {
        musteri = int(c);
        t = &taksitler;
        return true;
    };
    TformPrintMenu menu(etTaksitliSatis, e);
    // Answers the menu itself; it has to be in place before exec() blocks.
    AnswerModalOf<TformPrintMenu>([](TformPrintMenu *m) { Tap(m, "lblMenu_TaksitDokumu"); });
    menu.exec();
    const QStringList texts = BasilanMetinler();
    ASSERT_EQ(texts.size(), 1);
    for (const char *part : {"Ayşe", "Kapandı", "Yürürlükte", "250,00", "Kalan Taksitler"})
        EXPECT_TRUE(texts.first().contains(QString::fromUtf8(part)))
            << part << " in " << S(texts.first());
    // The open row of 250 belongs to the full list and to the remaining one, while the closed row
    // belongs to the full list alone.
    EXPECT_EQ(texts.first().count(QStringLiteral("Yürürlükte")), 2) << "in both lists";
    // Picking out the remaining installments must not remove rows from the caller's table.
    EXPECT_EQ(taksitler.RecordCount(), 2);
}

// TEST_P bodies run only through an instantiation; this line supplies it for the engines.
RUVO_ENGINE_TEST_SUITE(Agreement);
