/*
 * Stores receipts with their cheque, surcharge or gift card rows, calls the print routines and
 * compares the text of the resulting PDF jobs with those rows. The designs are generated on the
 * fly with just the fields a test looks at, so a field name found in a PDF also tells which design
 * was used. Routines that may open the design chooser run under a timer that answers it, which
 * lets a test state whether the chooser appeared at all. Other tests call the report builders
 * directly to look at rows and fields that the paper does not show.
 */
#include <QLabel>
#include <QListWidget>
#include <QTimer>

#include "DateUtils.h"
#include "LabelButton.h"
#include "PrintRequests.h"
#include "PrintingFixture.h"
#include "SlipForms.h"
#include "UnitUserReportsList.h"

// The gift card, gift cheque, till cash and surcharge slips: stored receipts,
// designs written as report templates, every job read back from its PDF.
class Slips : public PrintingTest
{
protected:
    // Till K01 and cashier C7 are the codes the receipt and cheque helpers below store as well.
    // The till cash slip takes no codes as arguments, so the ones it prints come from here.
    void SetUp() override
    {
        PrintingTest::SetUp();
        BaskiEkranlariniKaydet();
        Session().KSCODE = QStringLiteral("K01");
        Session().CashierCode = QStringLiteral("C7");
    }

    // Returns the first column of each row as text. A failing query is reported as a test failure.
    QStringList Rows(const QString &sql)
    {
        Query q(Store());
        EXPECT_TRUE(q.OpenSql(sql)) << q.LastError().toStdString();
        QStringList out;
        for (int r = 0; r < q.RecordCount(); ++r)
            out << q.ValueAt(r, 0).toString();
        return out;
    }

    // Receipts made here share number 4711, so counting that number in a printed text counts the
    // printed rows. Net 90 and discounts 10 are chosen so that the subtotal, 100, differs from
    // both.
    qint64 Fis(int type = 0)
    {
        return Insert("BV_STFICHE", {{"TYPE_", type},
                                     {"DOCSTATE", 1},
                                     {"DATE_", QDateTime(QDate(2026, 3, 21), QTime(10, 0))},
                                     {"FICHENO", 4711},
                                     {"DOCNO", "BLG-Ş1"},
                                     {"KSCODE", "K01"},
                                     {"CASHIERCODE", "C7"},
                                     {"CUSTCARDNO", "KART-1"},
                                     {"NETTOTAL", 90.0},
                                     {"TOTALDISCOUNTS", 10.0}});
    }

    // Adds a gift cheque to a receipt. Cheques share their table with other rows and are told
    // apart by TYPE_: 2 is a cheque, 0 earned points and 1 a gift card. Each cheque has its own
    // customer card, which may differ from the receipt's.
    qint64 Cek(qint64 fis, const QString &no, double amount, const QString &card,
               const QVariant &start, const QVariant &end, int giveType = 1)
    {
        return Insert("BV_PUANLINE", {{"STFICHEREF", fis},
                                      {"TYPE_", 2},
                                      {"CHEQUENO", no},
                                      {"PUANPRICE", amount},
                                      {"CUSTCARDNO", card},
                                      {"KSCODE", "K01"},
                                      {"CASHIERCODE", "C7"},
                                      {"STARTDATE", start},
                                      {"ENDDATE", end},
                                      {"GIVETYPE", giveType}});
    }

    // A template whose detail band prints the fields named, "NAME=value" each.
    static QByteArray Tasarim(const QString &pipeline, const QStringList &fields)
    {
        QString texts;
        int x = 0;
        // Each field takes a column 24 wide, a label above and its value below, both 22 wide so
        // that neighbours do not touch. The page grows with the columns: 8 fields end at 192 and
        // give a page width of 202, so long field lists still fit on one line.
        for (const QString &f : fields) {
            texts += QStringLiteral("    <label name=\"l%1\" caption=\"%1=\" x=\"%2\" y=\"0\" "
                                    "width=\"22\" height=\"5\"/>\n"
                                    "    <text name=\"t%1\" pipeline=\"%3\" field=\"%1\" x=\"%2\" "
                                    "y=\"5\" width=\"22\" height=\"5\"/>\n")
                         .arg(f)
                         .arg(x)
                         .arg(pipeline);
            x += 24;
        }
        // The generated labels are put in last, because each arg() call searches the whole text
        // built so far and would also replace markers inside text inserted earlier.
        return QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<report version="1" mainPipeline="%1">
  <page width="%2" height="200" marginLeft="2" marginTop="2" marginRight="2" marginBottom="2"/>
  <band type="detail" height="12">
%3  </band>
</report>)")
            .arg(pipeline)
            .arg(x + 10)
            .arg(texts)
            .toUtf8();
    }

    // Runs `print`; a list shown meanwhile is handed to `onList` (without one
    // it is left with "Vazgeç"). True when a list was shown.
    bool Calistir(const std::function<void()> &print,
                  std::function<void(TformUserReportsList *)> onList = {})
    {
        // A modal list keeps the print routine from returning, so it has to be answered from
        // inside its own event loop, and the timer does that. If no event loop runs during the
        // print, the timer does not fire and the result stays false.
        bool shown = false;
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *f = qobject_cast<TformUserReportsList *>(QApplication::activeModalWidget());
            // The flag is set before the handler is called, so later ticks cannot answer the same
            // list twice. The visibility test waits until the dialog is really on screen before
            // its buttons are used.
            if (shown || !f || !f->isVisible())
                return;
            shown = true;
            if (onList)
                onList(f);
            else
                f->lblButtons_VazgecClick();
        });
        poll.start();
        print();
        poll.stop();
        return shown;
    }
};

// Three cheques on one receipt must give three separate jobs, each with its own number, amount,
// customer and giving type. The validity dates are the exception: the second cheque is stored with
// May and June dates but prints those of the first.
TEST_P(Slips, EachGiftChequePrintsOnItsOwnWithTheFirstChequesDates)
{
    Insert("BV_CUSTOMER", {{"CARDNO", "KART-1"}, {"NAME_", "Ayşe"}, {"SURNAME", "Öztürk"}});
    Insert("BV_CUSTOMER", {{"CARDNO", "KART-2"}, {"NAME_", "Can"}, {"SURNAME", "Demir"}});
    const qint64 f = Fis();
    const QDateTime d1(QDate(2026, 3, 21), QTime(0, 0)), d2(QDate(2026, 4, 20), QTime(0, 0));
    Cek(f, "HC-001", 25, "KART-1", d1, d2, 0);
    // Card KART-9 has no customer record. The cheque must still print, with the name left empty,
    // so a missing customer does not drop the row.
    Cek(f, "HC-002", 50, "KART-2", QDateTime(QDate(2026, 5, 1), QTime(0, 0)),
        QDateTime(QDate(2026, 6, 1), QTime(0, 0)), 1);
    Cek(f, "HC-003", 75, "KART-9", d1, d2, 11);
    // Another receipt's cheque and a points row of this one stay out.
    Cek(Fis(), "HC-999", 5, "KART-1", d1, d2);
    Insert("BV_PUANLINE", {{"STFICHEREF", f}, {"TYPE_", 0}, {"PUAN", 3}, {"PUANPRICE", 1}});
    Dizayn(12, QStringLiteral("Çek"),
           Tasarim(QStringLiteral("Cek"),
                   {"CHEQUENO", "PUANPRICE", "CUSTNAME", "CUSTSURNAME", "GIVETYPE", "GIVETYPESTR",
                    "SHAMSISTARTDATE", "SHAMSIENDDATE"}));

    // The single design is used without a chooser, so the call can run outside Calistir().
    HediyeCekleriniYazdir(int(f));

    const QStringList texts = BasilanMetinler();
    ASSERT_EQ(texts.size(), 3) << texts.join(QLatin1Char('\n')).toStdString();
    const QString start = ShamsiTariheCevir(d1.date()), end = ShamsiTariheCevir(d2.date());
    // An empty text is contained in any text, so without this check the date comparisons below
    // would pass even if the conversion returned nothing.
    ASSERT_FALSE(start.isEmpty());
    struct Beklenen
    {
        const char *no, *amount, *name, *giveType;
    };
    const Beklenen cases[] = {{"HC-001", "25", "Ayşe Öztürk", "Yok"},
                              {"HC-002", "50", "Can Demir", "Reyon"},
                              {"HC-003", "75", "", "Grubun Malzemeleri"}};
    for (int i = 0; i < 3; ++i) {
        const QString t = texts.at(i);
        SCOPED_TRACE(t.toStdString());
        EXPECT_TRUE(t.contains(QString::fromLatin1(cases[i].no)));
        EXPECT_TRUE(t.contains(QString::fromLatin1(cases[i].amount)));
        EXPECT_TRUE(t.contains(QString::fromUtf8(cases[i].name)));
        EXPECT_TRUE(t.contains(QString::fromUtf8(cases[i].giveType)));
        EXPECT_TRUE(t.contains(start));
        EXPECT_TRUE(t.contains(end));
        // No job may mention another cheque's number, which would happen if one job carried the
        // rows of several cheques. HC-999 belongs to a different receipt and must not turn up at
        // all.
        for (const char *other : {"HC-001", "HC-002", "HC-003", "HC-999"})
            if (qstrcmp(other, cases[i].no) != 0) {
                EXPECT_FALSE(t.contains(QString::fromLatin1(other))) << other;
            }
    }
}

// With two designs the chooser opens, and a single choice has to hold for all cheques of the
// receipt. The design is selected by its name, so the test does not rely on the order of the list.
TEST_P(Slips, TheChosenChequeDesignPrintsEveryCheque)
{
    const qint64 f = Fis();
    Cek(f, "HC-A", 10, "KART-1", QVariant(), QVariant());
    Cek(f, "HC-B", 20, "KART-1", QVariant(), QVariant());
    Dizayn(12, QStringLiteral("Birinci"),
           Tasarim(QStringLiteral("Cek"), {"CHEQUENO", "GIVETYPESTR"}));
    Dizayn(12, QStringLiteral("İkinci"), Tasarim(QStringLiteral("Cek"), {"CHEQUENO", "PUANPRICE"}),
           QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    int listed = 0;
    const bool shown = Calistir([&] { HediyeCekleriniYazdir(int(f)); },
                                [&](TformUserReportsList *form) {
                                    listed = form->lvRaporlar->count();
                                    const auto found = form->lvRaporlar->findItems(
                                        QStringLiteral("Birinci"), Qt::MatchExactly);
                                    ASSERT_EQ(found.size(), 1);
                                    found.first()->setSelected(true);
                                    form->lblButtons_TamamClick();
                                });
    EXPECT_TRUE(shown);
    EXPECT_EQ(listed, 2);
    const QStringList texts = BasilanMetinler();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts.at(0).contains(QStringLiteral("HC-A")));
    EXPECT_TRUE(texts.at(1).contains(QStringLiteral("HC-B")));
    // The generated labels print their field names, so GIVETYPESTR identifies the first design and
    // PUANPRICE the second.
    for (const QString &t : texts) {
        EXPECT_TRUE(t.contains(QStringLiteral("GIVETYPESTR"))) << t.toStdString();
        EXPECT_FALSE(t.contains(QStringLiteral("PUANPRICE"))) << t.toStdString();
    }
}

// The last argument decides how the rows are split: false gives one report with both cheques as
// rows, true gives one report for each cheque. Here the first cheque has typed but null dates, so
// the solar date taken from it is empty in both rows.
TEST_P(Slips, GiftChequeDataOfTheWholeReceiptAndOfEachCheque)
{
    const qint64 f = Fis();
    Cek(f, "HC-1", 10, "KART-1", QVariant(QMetaType(QMetaType::QDateTime)),
        QVariant(QMetaType(QMetaType::QDateTime)));
    Cek(f, "HC-2", 20, "KART-1", QDateTime(QDate(2026, 3, 21), QTime(0, 0)),
        QDateTime(QDate(2026, 4, 20), QTime(0, 0)));
    const QList<TRaporTasarimi> hepsi = HediyeCekiRaporlari(Store(), int(f), false, false);
    ASSERT_EQ(hepsi.size(), 1);
    const report::Pipeline *p = hepsi.first().Veri.Find(QStringLiteral("Cek"));
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->rows.size(), 2);
    const int start = p->FieldIndex(QStringLiteral("SHAMSISTARTDATE"));
    const int own = p->FieldIndex(QStringLiteral("STARTDATE"));
    // The first cheque has no validity: both carry an empty solar text, the
    // second its own start date.
    EXPECT_EQ(p->rows.at(0).at(start).toString(), QString());
    EXPECT_EQ(p->rows.at(1).at(start).toString(), QString());
    EXPECT_TRUE(p->rows.at(1).at(own).toDateTime().isValid());
    EXPECT_EQ(p->rows.at(0).at(p->FieldIndex(QStringLiteral("GIVETYPE"))).toInt(), 1);
    EXPECT_EQ(p->rows.at(0).at(p->FieldIndex(QStringLiteral("GIVETYPESTR"))).toString(),
              QStringLiteral("Reyon"));

    // Split by cheque, the second report holds only its own row, which is what makes each cheque a
    // separate job.
    const QList<TRaporTasarimi> tek = HediyeCekiRaporlari(Store(), int(f), false, true);
    ASSERT_EQ(tek.size(), 2);
    EXPECT_EQ(tek.at(1).Veri.Find(QStringLiteral("Cek"))->rows.size(), 1);
}

// The session switch replaces Turkish letters in the customer's name on paper: Çiğdem becomes
// Cigdem and Işık becomes Isik. The apostrophe is kept, and the stored name must read as before
// once the print is done.
TEST_P(Slips, FoldedCustomerNamePrintsWithoutTurkishLettersAndStaysStored)
{
    Session().PrintTrSupportAcik = true;
    Insert("BV_CUSTOMER", {{"CARDNO", "KART-1"}, {"NAME_", "Çiğdem O'Neil"}, {"SURNAME", "Işık"}});
    const qint64 f = Fis();
    Cek(f, "HC-Ş", 15, "KART-1", QDateTime(QDate(2026, 3, 21), QTime(0, 0)),
        QDateTime(QDate(2026, 4, 20), QTime(0, 0)));
    Dizayn(12, QStringLiteral("Çek"),
           Tasarim(QStringLiteral("Cek"), {"CHEQUENO", "CUSTNAME", "CUSTSURNAME"}));

    HediyeCekleriniYazdir(int(f));

    const QStringList texts = BasilanMetinler();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts.first().contains(QStringLiteral("Cigdem O'Neil")))
        << texts.first().toStdString();
    EXPECT_TRUE(texts.first().contains(QStringLiteral("Isik")));
    // The cheque number is not among the folded fields.
    EXPECT_TRUE(texts.first().contains(QStringLiteral("HC-Ş")));
    Query q(Store());
    ASSERT_TRUE(q.OpenSql(QStringLiteral("SELECT NAME_ FROM BV_CUSTOMER WHERE CARDNO = 'KART-1'")));
    EXPECT_EQ(q.ValueAt(0, 0).toString(), QStringLiteral("Çiğdem O'Neil"));
}

// Each case lacks one thing the print needs, and the routine must then end quietly, without a list
// and without a job. A missing design counts too: the chooser is not opened empty, unlike for the
// till cash slip.
TEST_P(Slips, NothingPrintsWithoutChequesDesignOrReceipt)
{
    const qint64 bos = Fis();
    const qint64 f = Fis();
    Cek(f, "HC-1", 10, "KART-1", QVariant(), QVariant());
    struct Durum
    {
        const char *name;
        int ref;
        bool design;
    };
    const Durum cases[] = {{"receipt without cheques", int(bos), true},
                           {"unknown receipt", 999999, true},
                           {"no design of type 12", int(f), false}};
    for (const Durum &c : cases) {
        SCOPED_TRACE(c.name);
        Query del(Store());
        // Designs of the previous case are removed first. Otherwise the two from the second case
        // would still be there in the third, which has a cheque to print but must find no design.
        ASSERT_TRUE(del.ExecSql(QStringLiteral("DELETE FROM BV_DESIGN")));
        // Two designs: a list would be shown if the print went on.
        if (c.design) {
            Dizayn(12, QStringLiteral("Çek"), Tasarim(QStringLiteral("Cek"), {"CHEQUENO"}));
            Dizayn(12, QStringLiteral("Çek 2"), Tasarim(QStringLiteral("Cek"), {"PUANPRICE"}));
        }
        const bool shown = Calistir([&] { HediyeCekleriniYazdir(c.ref); });
        EXPECT_FALSE(shown);
        EXPECT_TRUE(Basilanlar().isEmpty());
    }
}

// Unlike the cheques, this slip opens the chooser even for a single design. Line type 4 is a
// surcharge on an item and type 14 one on the whole receipt; both must be printed, and the plain
// sale line must not.
TEST_P(Slips, SurchargeSlipListsItsOneDesignUnderMasrafAndPrintsBothLines)
{
    Insert("BV_ITEMS", {{"ITEMREF", 101}, {"ITEMCODE", "M101"}, {"ITEMNAME", "ELMA"}});
    Insert("BV_CARDS", {{"TYPE_", 5}, {"CODE", "MS1"}, {"NAME", "Nakliye"}});
    Insert("BV_CARDS", {{"TYPE_", 5}, {"CODE", "MS2"}, {"NAME", "Ambalaj"}});
    // A card of another type with the same code MS2. A lookup by code alone would also find this
    // one, print the name Satıcı and could double the row.
    Insert("BV_CARDS", {{"TYPE_", 3}, {"CODE", "MS2"}, {"NAME", "Satıcı"}});
    const qint64 f = Fis();
    Insert("BV_STLINE", {{"STFICHEREF", f}, {"LINETYPE", 0}, {"ITEMREF", 101}, {"TOTAL", 30.0}});
    Insert("BV_STLINE", {{"STFICHEREF", f},
                         {"LINETYPE", 4},
                         {"ITEMREF", 101},
                         {"DISC1CODE", "MS1"},
                         {"TOTAL", 4.5}});
    Insert("BV_STLINE",
           {{"STFICHEREF", f}, {"LINETYPE", 14}, {"DISC1CODE", "MS2"}, {"TOTAL", 7.25}});
    Dizayn(13, QStringLiteral("Masraf Fişi"),
           Tasarim(QStringLiteral("Masraf"),
                   {"ITEMCODE", "ITEMNAME", "SURCH_CODE", "SURCH_NAME", "FICHENO", "TOTAL"}));

    QString caption;
    int listed = 0;
    const bool shown = Calistir([&] { MasrafFisiYazdir(int(f)); },
                                [&](TformUserReportsList *form) {
                                    caption = form->lblInheritedMenuBar->text();
                                    listed = form->lvRaporlar->count();
                                    form->lvRaporlar->item(0)->setSelected(true);
                                    form->lblButtons_TamamClick();
                                });
    EXPECT_TRUE(shown);
    EXPECT_EQ(caption, QStringLiteral("Masraf"));
    EXPECT_EQ(listed, 1);
    const QStringList texts = BasilanMetinler();
    ASSERT_EQ(texts.size(), 1);
    const QString t = texts.first();
    SCOPED_TRACE(t.toStdString());
    EXPECT_TRUE(t.contains(QStringLiteral("M101")));
    EXPECT_TRUE(t.contains(QStringLiteral("Nakliye")));
    EXPECT_TRUE(t.contains(QStringLiteral("Ambalaj")));
    EXPECT_FALSE(t.contains(QStringLiteral("Satıcı")));
    // The receipt number is printed once per row, so two occurrences mean exactly the two
    // surcharge lines.
    EXPECT_EQ(t.count(QStringLiteral("4711")), 2);

    const TRaporTasarimi r = MasrafRaporu(Store(), int(f), false);
    const report::Pipeline *p = r.Veri.Find(QStringLiteral("Masraf"));
    ASSERT_EQ(p->rows.size(), 2);
    // The surcharge on the whole receipt has no item, so its item code and name are empty while
    // the row itself is kept.
    EXPECT_EQ(p->rows.at(1).at(p->FieldIndex(QStringLiteral("ITEMCODE"))).toString(), QString());
    EXPECT_EQ(p->rows.at(1).at(p->FieldIndex(QStringLiteral("ITEMNAME"))).toString(), QString());
}

// The routine returns false and opens no list in three situations. The order matters: the receipt
// that does have a surcharge line is tried before any design exists, and the two others
// afterwards, so each call fails for its own reason.
TEST_P(Slips, NoSurchargeSlipWithoutSurchargeLinesOrDesign)
{
    const qint64 plain = Fis();
    Insert("BV_STLINE", {{"STFICHEREF", plain}, {"LINETYPE", 0}, {"TOTAL", 30.0}});
    const qint64 f = Fis();
    Insert("BV_STLINE", {{"STFICHEREF", f}, {"LINETYPE", 14}, {"TOTAL", 2.0}});
    EXPECT_FALSE(Calistir([&] { EXPECT_FALSE(MasrafFisiYazdir(int(f))); }));
    Dizayn(13, QStringLiteral("Masraf Fişi"), Tasarim(QStringLiteral("Masraf"), {"TOTAL"}));
    EXPECT_FALSE(Calistir([&] { EXPECT_FALSE(MasrafFisiYazdir(int(plain))); }));
    EXPECT_FALSE(Calistir([&] { EXPECT_FALSE(MasrafFisiYazdir(999999)); }));
    EXPECT_TRUE(Basilanlar().isEmpty());
}

TEST_P(Slips, SurchargeFoldsOnlyItsListedFields)
{
    Session().PrintTrSupportAcik = true;
    Insert("BV_ITEMS", {{"ITEMREF", 5}, {"ITEMCODE", "ÇİĞ"}, {"ITEMNAME", "Şeker"}});
    Insert("BV_CARDS", {{"TYPE_", 5}, {"CODE", "MŞ"}, {"NAME", "Taşıma"}});
    const qint64 f = Fis();
    Insert(
        "BV_STLINE",
        {{"STFICHEREF", f}, {"LINETYPE", 4}, {"ITEMREF", 5}, {"DISC1CODE", "MŞ"}, {"TOTAL", 1.0}});
    // The pipeline is copied out here, because the report it belongs to is a temporary that is
    // destroyed at the end of this statement. Keeping a pointer instead would leave it dangling
    // for the checks below.
    const report::Pipeline p =
        *MasrafRaporu(Store(), int(f), true).Veri.Find(QStringLiteral("Masraf"));
    ASSERT_EQ(p.rows.size(), 1);
    const auto v = [&](const char *n) { return p.rows.at(0).at(p.FieldIndex(n)).toString(); };
    // Capitals fold as well, with both Ç and İ losing their marks: ÇİĞ becomes CIG. The document
    // number is folded here, whereas the cheque number on the cheque slip is not.
    EXPECT_EQ(v("ITEMCODE"), QStringLiteral("CIG"));
    EXPECT_EQ(v("ITEMNAME"), QStringLiteral("Seker"));
    EXPECT_EQ(v("SURCH_CODE"), QStringLiteral("MS"));
    EXPECT_EQ(v("SURCH_NAME"), QStringLiteral("Tasima"));
    EXPECT_EQ(v("DOCNO"), QStringLiteral("BLG-S1"));
}

// Kind 12 prints as cash in and kind 13 as cash out. A different kind, such as 7, still prints,
// but with an empty type text. Folding covers both the type and the explanation, so Çıkış turns
// into Cikis.
TEST_P(Slips, TillCashSlipKindsAndFolding)
{
    Dizayn(8, QStringLiteral("Kasa"),
           Tasarim(QStringLiteral("Kasa_Giris_Cikis_Fisleri"),
                   {"RecId", "KSCODE", "CASHIERCODE", "FICHETYPE", "TOTAL", "EXPLANATION"}));
    struct Durum
    {
        int kind;
        bool fold;
        const char *type, *explanation;
    };
    const Durum cases[] = {{12, false, "Kasa Nakit Giriş", "Açılış parası"},
                           {13, true, "Kasa Nakit Cikis", "Acilis parasi"},
                           {7, false, "", "Açılış parası"}};
    int n = 0;
    for (const Durum &c : cases) {
        SCOPED_TRACE(c.kind);
        Session().PrintTrSupportAcik = c.fold;
        KasaGirisCikisFisiYazdir(c.kind, QStringLiteral("Açılış parası"), 125.5);
        const QStringList texts = BasilanMetinler();
        // The printed texts add up over the loop, so each pass expects one more than the last and
        // looks at the newest. This also shows that every call prints exactly one job.
        ASSERT_EQ(texts.size(), ++n);
        const QString t = texts.last();
        SCOPED_TRACE(t.toStdString());
        if (*c.type) {
            EXPECT_TRUE(t.contains(QString::fromUtf8(c.type)));
        } else {
            EXPECT_FALSE(t.contains(QStringLiteral("Kasa Nakit")));
        }
        EXPECT_TRUE(t.contains(QString::fromUtf8(c.explanation)));
        // The amount is 125.5, but only its whole part is looked for, so the check does not depend
        // on how decimals are written.
        EXPECT_TRUE(t.contains(QStringLiteral("125")));
        EXPECT_TRUE(t.contains(QStringLiteral("K01")));
        EXPECT_TRUE(t.contains(QStringLiteral("C7")));
    }
    // Each step from y1 to y10 must have left a line in the log. The numbers are part of what is
    // checked, so renaming or dropping a step breaks this test.
    for (int i = 1; i <= 10; ++i)
        EXPECT_FALSE(LogSatirlari(QStringLiteral("y%1").arg(i)).isEmpty()) << i;
}

// With no design stored this routine still opens the chooser, with an empty list. The counter
// starts at -1 so that the expected 0 can only come from the list itself. Leaving with Vazgeç must
// print nothing.
TEST_P(Slips, TillCashSlipOpensTheChooserWithoutADesign)
{
    int listed = -1;
    const bool shown = Calistir([] { KasaGirisCikisFisiYazdir(12, QString(), 1); },
                                [&](TformUserReportsList *form) {
                                    listed = form->lvRaporlar->count();
                                    form->lblButtons_VazgecClick();
                                });
    EXPECT_TRUE(shown);
    EXPECT_EQ(listed, 0);
    EXPECT_TRUE(Basilanlar().isEmpty());
}

// Covers two slips that share design type 11: one for the sale, with a row for each points entry
// of the receipt, and one for a single gift card row, found by its own key.
TEST_P(Slips, GiftCardSaleSlipRowsAndTheRowSlip)
{
    Insert("BV_USERS", {{"CODE", "C7"}, {"NAME", "Ayşe Kasiyer"}, {"TYPE_", 2}});
    Insert("BV_PAYPLANS", {{"TYPE_", 1}, {"CODE", "PP3"}, {"DEFINITION_", "Üç Taksit"}});
    // Receipt type 8 is printed in words, as Toptan Satış Siparişi, and its state 1 as Kapalı, so
    // the checks below look for texts where the table holds numbers.
    const qint64 f = Fis(8);
    {
        Query q(Store());
        ASSERT_TRUE(q.ExecSql(QStringLiteral("UPDATE BV_STFICHE SET LOGOPAYPLANCODE = 'PP3' "
                                             "WHERE LOGICALREF = :R"),
                              {{QStringLiteral("R"), f}}));
    }
    // Two payment plan rows, and INSTALLMENTCNT is expected to be 2: it is their number, not their
    // sum.
    Insert("BV_PAYTRANS", {{"STFICHEREF", f}, {"TOTAL", 30.0}});
    Insert("BV_PAYTRANS", {{"STFICHEREF", f}, {"TOTAL", 60.0}});
    Insert("BV_PUANLINE", {{"STFICHEREF", f}, {"TYPE_", 0}, {"PUAN", 5}, {"PUANPRICE", 0.5}});
    Insert("BV_PUANLINE", {{"STFICHEREF", f}, {"TYPE_", 0}, {"PUAN", 7}, {"PUANPRICE", 0.7}});
    // The gift card row belongs to the same receipt but does not become a row of the sale slip,
    // which has two rows for three points entries. Its price of 33 shows up there as
    // POINTSPENDTOTAL instead.
    const qint64 kart = Insert("BV_PUANLINE", {{"STFICHEREF", f},
                                               {"TYPE_", 1},
                                               {"PUAN", 2},
                                               {"PUANPRICE", 33.0},
                                               {"KSCODE", "K01"},
                                               {"CASHIERCODE", "C7"},
                                               {"CUSTCARDNO", "GC-77"}});
    Session().DIVNAME = QStringLiteral("Merkez");

    // Without a design of type 11 neither slip opens the chooser.
    EXPECT_FALSE(Calistir([&] { EXPECT_FALSE(slips::HediyeKartiSatisFisiYazdir(int(f))); }));
    EXPECT_FALSE(Calistir([&] { EXPECT_FALSE(slips::HediyeKartiYazdir(int(kart))); }));

    Dizayn(11, QStringLiteral("Kart"),
           Tasarim(QStringLiteral("Fisler"),
                   {"TYPE_", "DOCSTATE", "POINTEARN", "SUBTOTAL", "CASHIERNAME", "INSTALLMENTCNT",
                    "PAYPLANDEF", "DIVNAME", "NETTOTAL", "CUSTCARDNO"}));
    EXPECT_TRUE(slips::HediyeKartiSatisFisiYazdir(int(f)));
    EXPECT_TRUE(slips::HediyeKartiYazdir(int(kart)));
    const QStringList texts = BasilanMetinler();
    ASSERT_EQ(texts.size(), 2);
    const QString sale = texts.at(0);
    SCOPED_TRACE(sale.toStdString());
    // The type text is printed once for each row, so two occurrences match the two points entries.
    EXPECT_EQ(sale.count(QStringLiteral("Toptan Satış Siparişi")), 2);
    EXPECT_TRUE(sale.contains(QStringLiteral("Kapalı")));
    EXPECT_TRUE(sale.contains(QStringLiteral("Ayşe Kasiyer")));
    EXPECT_TRUE(sale.contains(QStringLiteral("Üç Taksit")));
    EXPECT_TRUE(sale.contains(QStringLiteral("Merkez")));
    // The subtotal is not stored anywhere: it is the net 90 plus the discounts of 10.
    EXPECT_TRUE(sale.contains(QStringLiteral("100")));
    EXPECT_TRUE(sale.contains(QStringLiteral("KART-1")));
    const QString row = texts.at(1);
    EXPECT_TRUE(row.contains(QStringLiteral("GC-77"))) << row.toStdString();
    EXPECT_TRUE(row.contains(QStringLiteral("33")));
    // The slip of the single card takes its values from that row alone, so the receipt's type text
    // must be missing from it.
    EXPECT_FALSE(row.contains(QStringLiteral("Toptan")));

    const TRaporTasarimi r = HediyeKartiSatisFisiRaporu(Store(), int(f), false);
    const report::Pipeline *p = r.Veri.Find(QStringLiteral("Fisler"));
    ASSERT_EQ(p->rows.size(), 2);
    EXPECT_EQ(p->rows.at(0).at(p->FieldIndex(QStringLiteral("INSTALLMENTCNT"))).toInt(), 2);
    EXPECT_DOUBLE_EQ(p->rows.at(1).at(p->FieldIndex(QStringLiteral("POINTEARN"))).toDouble(), 7);
    EXPECT_DOUBLE_EQ(p->rows.at(1).at(p->FieldIndex(QStringLiteral("POINTSPENDTOTAL"))).toDouble(),
                     33);
    // Folded in the data handed to the print only.
    const TRaporTasarimi katli = HediyeKartiSatisFisiRaporu(Store(), int(f), true);
    const report::Pipeline *k = katli.Veri.Find(QStringLiteral("Fisler"));
    ASSERT_EQ(k->rows.size(), 2);
    const auto v = [&](const char *n) { return k->rows.at(0).at(k->FieldIndex(n)).toString(); };
    EXPECT_EQ(v("TYPE_"), QStringLiteral("Toptan Satis Siparisi"));
    EXPECT_EQ(v("DOCSTATE"), QStringLiteral("Kapali"));
    EXPECT_EQ(v("CASHIERNAME"), QStringLiteral("Ayse Kasiyer"));
    EXPECT_EQ(v("PAYPLANDEF"), QStringLiteral("Uc Taksit"));
    EXPECT_EQ(v("DOCNO"), QStringLiteral("BLG-S1"));
    // The folded names exist only in the report's data. The user record must still hold its
    // Turkish letters after both reports have been built.
    EXPECT_EQ(Rows(QStringLiteral("SELECT NAME FROM BV_USERS WHERE CODE = 'C7'")),
              QStringList{QStringLiteral("Ayşe Kasiyer")});

    // An unknown receipt gives a report whose pipeline exists but has no rows, so callers can test
    // for rows without first checking for the pipeline.
    EXPECT_TRUE(HediyeKartiSatisFisiRaporu(Store(), 999999, false)
                    .Veri.Find(QStringLiteral("Fisler"))
                    ->rows.isEmpty());
}

// The tests above take the database engine as their parameter, and without this instantiation
// GoogleTest would have no values to run them with.
RUVO_ENGINE_TEST_SUITE(Slips);
